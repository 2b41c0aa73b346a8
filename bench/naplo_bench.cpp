// The change log's cost: a voucher saved with its row of the log against the
// same save without the log, and the check of a million rows of the log
// against reading the same rows through the engine's own interface.
#include "peldaadat.h"

#include "cashbook/bizonylat.h"
#include "db/naplo.h"

#include "benchmain.h"

#include <QSqlQuery>

#include <sqlite3.h>

using namespace zsk;

namespace {

// The same database without the log: the triggers that write it are gone.
void naploNelkul(Kapcsolat &k)
{
    QStringList triggerek;
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND substr(name, 1, 9) = 'TR_NAPLO_' "
                                              "AND tbl_name <> 'NAPLO' AND tbl_name <> 'NAPLO_UJ'"));
    while (q.next()) triggerek << q.value(0).toString();
    q = QSqlQuery();
    for (const QString &t : triggerek) k.koteg(QStringLiteral("DROP TRIGGER ") + Azonosito(t));
}

// A voucher of the day after the desk's last one, as the bookkeeper records the day's vouchers.
void mentesek(benchmark::State &state, bool naploval)
{
    PELDA(state.range(0));
    if (naploval) NaploEllenorzes(k, false);
    else naploNelkul(k);
    const QDate nap = DatumErtek(k.egyErtek(QStringLiteral("SELECT max(DATUM) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {penztar})).addDays(1);
    const qint64 naploElotte = k.egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO")).toLongLong();
    for (auto _ : state) {
        Bizonylat b;
        b.tipus = QStringLiteral("B");
        b.datum = nap;
        b.penztarId = penztar;
        b.ugyfelnev = QStringLiteral("Mérés Kft.");
        b.tetelek[0] = {QStringLiteral("M-1"), QStringLiteral("Egyéb kp. bevét"), QStringLiteral("Mérés"), Penz::egeszbol(1000)};
        b.osszesen = Penz::egeszbol(1000);
        b.arfolyam = 1;
        if (BizonylatMentes(k, b) != MentesEredmeny::Rendben) state.SkipWithError("store failed");
    }
    const qint64 naploUtana = k.egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO")).toLongLong();
    if (naploUtana - naploElotte != (naploval ? qint64(state.iterations()) : 0)) state.SkipWithError("the log did not take one row per save");
}

} // namespace

static void BM_BizonylatMentes(benchmark::State &state) { mentesek(state, false); }
static void BM_BizonylatMentesNaploval(benchmark::State &state) { mentesek(state, true); }

// The chain recomputed row by row, every row read, hashed twice and compared.
static void BM_NaploEllenorzes(benchmark::State &state)
{
    PeldaAdatbazis pelda(int(state.range(0)), 3, true);
    if (!pelda.rendben()) {
        state.SkipWithError("sample database could not be made");
        return;
    }
    for (auto _ : state) {
        const NaploEllenorzesEredmeny e = NaploLancEllenorzes(pelda.ceges(), {});
        if (!e.ep || e.sorok < state.range(0)) state.SkipWithError("the chain did not verify");
    }
}

// The same rows read through the engine's C interface, every field touched: the limit.
static void BM_NaploOlvasasLimit(benchmark::State &state)
{
    PeldaAdatbazis pelda(int(state.range(0)), 3, true);
    if (!pelda.rendben()) {
        state.SkipWithError("sample database could not be made");
        return;
    }
    sqlite3 *h = pelda.ceges().nativSqlite();
    const char *sql = "SELECT SORSZAM, IDO, FELHASZNALO, SZEREP, CIM, GEP, CEG, ESEMENY, TABLA, AZONOSITO, PENZTARID, LEIRAS, ELOTTE, UTANA, HASH "
                      "FROM NAPLO ORDER BY SORSZAM";
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) state.SkipWithError("prepare failed");
        qint64 sorok = 0, bajtok = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++sorok;
            bajtok += sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 9) + sqlite3_column_int64(st, 10);
            for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14}) {
                const unsigned char *p = sqlite3_column_text(st, i);
                const int n = sqlite3_column_bytes(st, i);
                bajtok += n + (p && n ? p[n - 1] : 0);
            }
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bajtok);
        if (sorok < state.range(0)) state.SkipWithError("rows missing");
    }
}

BENCHMARK(BM_BizonylatMentes)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BizonylatMentesNaploval)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_NaploEllenorzes)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NaploOlvasasLimit)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

ZSK_BENCH_MAIN(false)
