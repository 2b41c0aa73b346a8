// The register's list on N vouchers of one desk over 10 years: one year and all
// years with running balances and the continuity check, next to one plain
// ordered read of the same vouchers through the program's query path, and to
// the limit: the same rows in the same order through the engine's own
// interface (every row, or the first screen's window with the totals).
#include "peldaadat.h"

#include "cashbook/egyenleg.h"
#include "cashbook/penztar.h"
#include "cashbook/regiszter.h"
#include "db/kapcsolat.h"

#include "benchmain.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sqlite3.h>

using namespace zsk;

namespace {

// range(1): 0 the last year of the data, 1 every year.
RegiszterSzures szures(Kapcsolat &k, int penztar, bool mind)
{
    RegiszterSzures sz;
    if (!mind) {
        const int ev = UtolsoTetelDatuma(k, penztar).year();
        sz.tol = QDate(ev, 1, 1);
        sz.ig = QDate(ev, 12, 31);
    }
    return sz;
}

// The register's columns and order, as its list reads them.
const char *const kOszlopok =
    "zk.ID, zk.TIPUS, zk.SORSZAM, zk.DATUM, zk.UGYFELNEV, "
    "zk.BIZONYLATSZAM1, zk.JOGCIM1, zk.SZOVEG1, zk.OSSZEG1, zk.BIZONYLATSZAM2, zk.JOGCIM2, zk.SZOVEG2, zk.OSSZEG2, "
    "zk.BIZONYLATSZAM3, zk.JOGCIM3, zk.SZOVEG3, zk.OSSZEG3, "
    "zk.BEVETEL, zk.KIADAS, zk.MELLEKLET, zk.RONTOTT, zk.FELHASZNALONEV, zk.BUILDNO, zk.ARFOLYAM";

// range(1) of the limits: 0 every row; else the first rows of that many, with the totals.
constexpr int kAblak = 100;

QByteArray nyersSql(Kapcsolat &k, int penztar, bool ablak)
{
    const bool kulon = PenztarOlvasas(k, penztar)->kulonSorszam;
    QByteArray sql = QByteArray("SELECT ") + kOszlopok + " FROM PENZMOZGASOK zk WHERE zk.PENZTARID = " + QByteArray::number(penztar)
        + (kulon ? " ORDER BY zk.DATUM, zk.TIPUS, zk.SORSZAM, zk.ID" : " ORDER BY zk.DATUM, zk.SORSZAM, zk.ID");
    if (ablak) sql += " LIMIT " + QByteArray::number(kAblak);
    return sql;
}

// The totals the register shows under the rows: count, receipts and expenses of the vouchers not spoiled.
QByteArray osszegSql(int penztar)
{
    return "SELECT count(*), sum(CASE WHEN RONTOTT IS NULL THEN BEVETEL ELSE 0 END), sum(CASE WHEN RONTOTT IS NULL THEN KIADAS ELSE 0 END) "
           "FROM PENZMOZGASOK WHERE PENZTARID = " + QByteArray::number(penztar);
}

// Every cell of the rows read as the engine gives it: numbers as numbers, texts as bytes.
qint64 sqliteOlvasas(sqlite3 *h, const QByteArray &sql, int *sorok)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) return -1;
    qint64 s = 0;
    *sorok = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: s += sqlite3_column_int64(st, i); break;
            case SQLITE_FLOAT: s += qint64(sqlite3_column_double(st, i)); break;
            case SQLITE_NULL: break;
            default: s += sqlite3_column_bytes(st, i) + (sqlite3_column_text(st, i) ? 1 : 0); break;
            }
        }
        ++*sorok;
    }
    sqlite3_finalize(st);
    return s;
}

qint64 pgOlvasas(PGconn *c, const QByteArray &sql, int *sorok)
{
    PGresult *r = PQexec(c, sql.constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        PQclear(r);
        return -1;
    }
    qint64 s = 0;
    *sorok = PQntuples(r);
    const int n = PQnfields(r);
    for (int sor = 0; sor < *sorok; ++sor)
        for (int i = 0; i < n; ++i)
            if (!PQgetisnull(r, sor, i)) s += PQgetlength(r, sor, i) + PQgetvalue(r, sor, i)[0];
    PQclear(r);
    return s;
}

} // namespace

static void BM_RegiszterEpites(benchmark::State &state)
{
    PELDA(state.range(0));
    const RegiszterSzures sz = szures(k, penztar, state.range(1) != 0);
    Regiszter r(k, penztar);
    bool figyelmeztetes = false;
    for (auto _ : state) {
        if (!r.epites(sz, [](int) {}, &figyelmeztetes) || figyelmeztetes) state.SkipWithError("build failed");
        benchmark::DoNotOptimize(r.zaro());
    }
    state.counters["sorok"] = r.darab();
}
BENCHMARK(BM_RegiszterEpites)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegiszterEpites)->Args({1000000, 1})->Unit(benchmark::kMillisecond);

// The same vouchers read once in date order, every column taken, through the
// program's own query path.
static void BM_RegiszterLimit(benchmark::State &state)
{
    PELDA(state.range(0));
    const RegiszterSzures sz = szures(k, penztar, state.range(1) != 0);
    QString sql = QStringLiteral("SELECT * FROM PENZMOZGASOK WHERE PENZTARID = ?");
    QVariantList e{penztar};
    if (sz.tol.isValid()) {
        sql += QStringLiteral(" AND DATUM >= ? AND DATUM <= ?");
        e << sz.tol << sz.ig;
    }
    sql += QStringLiteral(" ORDER BY DATUM, TIPUS, SORSZAM");
    int sorok = 0;
    for (auto _ : state) {
        QSqlQuery q = k.lekerdezes(sql, e);
        const int oszlopok = q.record().count();
        sorok = 0;
        while (q.next()) {
            for (int i = 0; i < oszlopok; ++i) benchmark::DoNotOptimize(q.value(i));
            ++sorok;
        }
    }
    state.counters["sorok"] = sorok;
}
BENCHMARK(BM_RegiszterLimit)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

namespace {

void nyersLimit(benchmark::State &state, bool szerver)
{
    MotorMinta minta(int(state.range(0)), szerver);
    if (!minta.rendben()) return state.SkipWithError(minta.hiany());
    Kapcsolat &k = minta.ceges();
    const bool ablak = state.range(1) != 0;
    const QByteArray sql = nyersSql(k, minta.penztar(), ablak);
    auto olvasas = [&](const QByteArray &s, int *sorok) { return szerver ? pgOlvasas(k.nativPg(), s, sorok) : sqliteOlvasas(k.nativSqlite(), s, sorok); };
    int sorok = 0, egy = 0;
    for (auto _ : state) {
        if (olvasas(sql, &sorok) < 0) return state.SkipWithError("read failed");
        if (ablak && olvasas(osszegSql(minta.penztar()), &egy) < 0) return state.SkipWithError("totals failed");
    }
    state.counters["sorok"] = sorok;
}

} // namespace

// The limit of the list over every year, on either engine.
static void BM_RegiszterNyersLimit(benchmark::State &state) { nyersLimit(state, false); }
static void BM_RegiszterNyersLimitPg(benchmark::State &state) { nyersLimit(state, true); }
BENCHMARK(BM_RegiszterNyersLimit)->ArgsProduct({{10000, 100000, 1000000}, {0, kAblak}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegiszterNyersLimitPg)->ArgsProduct({{10000, 100000, 1000000}, {0, kAblak}})->Unit(benchmark::kMillisecond);

ZSK_BENCH_MAIN(false)
