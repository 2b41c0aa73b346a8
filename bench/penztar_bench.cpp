// The cash book core on N vouchers of one desk over 10 years, each next to the
// engine's own limit for the same job.
#include "peldaadat.h"

#include "cashbook/bizonylat.h"
#include "cashbook/egyenleg.h"
#include "cashbook/penztar.h"
#include "cashbook/sorszam.h"
#include "cashbook/zaras.h"
#include "db/naplo.h"

#include "benchmain.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

using namespace zsk;

namespace {

// The desk's order of its vouchers.
QString sorrend(bool kulon) { return kulon ? QStringLiteral("DATUM, TIPUS, SORSZAM, ID") : QStringLiteral("DATUM, SORSZAM, ID"); }

// Every voucher of the desk one off: one row of the change log, as a renumbering.
void elcsuszas(Kapcsolat &k, int penztar)
{
    Tranzakcio t(k);
    NaploAtsorszamozas naplo(k);
    k.vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 1 WHERE PENZTARID = ?"), {penztar});
    naplo.lezaras();
    t.jovahagyas();
}

// The fastest single statement for renumbering a desk: numbers by a window function.
QString atsorszamozasSql(const Kapcsolat &k, bool kulon = true)
{
    return QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = u.UJ, BUILDNO = PENZMOZGASOK.BUILDNO + 1 FROM ("
                          "SELECT ID, ROW_NUMBER() OVER (PARTITION BY %1 ORDER BY %2) AS UJ "
                          "FROM PENZMOZGASOK WHERE PENZTARID = ?) u WHERE PENZMOZGASOK.ID = u.ID AND PENZMOZGASOK.SORSZAM <> u.UJ")
        .arg(k.ev(QStringLiteral("DATUM")) + (kulon ? QStringLiteral(", TIPUS") : QString()), sorrend(kulon));
}

QDate utolsoNap(Kapcsolat &k, int penztar)
{
    return DatumErtek(k.egyErtek(QStringLiteral("SELECT max(DATUM) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {penztar}));
}

// The closing's own work at the engine's best, through its own interface, in
// one transaction: the walk over every voucher up to the date in the desk's
// order (the running balance, below zero or over the day's limit), the
// renumbering in one statement and the stored date.
class ZarasLimit {
public:
    ZarasLimit(Kapcsolat &k, int penztar, const QDate &datum) : m_k(k)
    {
        const bool kulon = PenztarOlvasas(k, penztar)->kulonSorszam;
        const QByteArray p = QByteArray::number(penztar);
        const QByteArray d = datum.toString(Qt::ISODate).toUtf8();
        m_bejaras = "SELECT DATUM, BEVETEL, KIADAS, RONTOTT FROM PENZMOZGASOK WHERE PENZTARID = " + p + " AND DATUM <= '" + d + "' ORDER BY "
            + sorrend(kulon).toUtf8();
        m_atsorszamozas = atsorszamozasSql(k, kulon).replace(u'?', QString::fromLatin1(p)).toUtf8();
        m_lezaras = "UPDATE PENZTARAK SET BUILDNO = BUILDNO + 1, LEZARTIDOSZAK = '" + d + "' WHERE ID = " + p;
    }
    // False when a statement failed.
    bool operator()()
    {
        if (!NyersParancs(m_k, m_k.motor() == Motor::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN")) return false;
        Bejaras b;
        bool ok;
        if (m_k.motor() == Motor::Sqlite) {
            sqlite3_stmt *st = nullptr;
            ok = sqlite3_prepare_v2(m_k.nativSqlite(), m_bejaras.constData(), -1, &st, nullptr) == SQLITE_OK;
            int rc = SQLITE_DONE;
            while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
                b.lepes(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2),
                        sqlite3_column_type(st, 3) != SQLITE_NULL);
            ok = ok && rc == SQLITE_DONE;
            sqlite3_finalize(st);
        } else {
            PGresult *r = PQexec(m_k.nativPg(), m_bejaras.constData());
            ok = PQresultStatus(r) == PGRES_TUPLES_OK;
            for (int i = 0, n = ok ? PQntuples(r) : 0; i < n; ++i)
                b.lepes(PQgetvalue(r, i, 0), std::atoll(PQgetvalue(r, i, 1)), std::atoll(PQgetvalue(r, i, 2)), !PQgetisnull(r, i, 3));
            PQclear(r);
        }
        ok = ok && NyersParancs(m_k, m_atsorszamozas) && NyersParancs(m_k, m_lezaras);
        benchmark::DoNotOptimize(b.egyenleg);
        return NyersParancs(m_k, ok ? "COMMIT" : "ROLLBACK") && ok;
    }

private:
    // The balance at the end of each day, as the closing checks it.
    struct Bejaras {
        qint64 egyenleg = 0;
        qint64 napVege = 0;
        char nap[11] = {};
        bool minusz = false;
        void lepes(const char *datum, qint64 bevetel, qint64 kiadas, bool rontott)
        {
            if (std::strncmp(datum, nap, 10) != 0) {
                napVege = egyenleg;
                std::strncpy(nap, datum, 10);
            }
            if (!rontott) egyenleg += bevetel - kiadas;
            minusz = minusz || egyenleg / 100 < 0;
        }
    };
    Kapcsolat &m_k;
    QByteArray m_bejaras, m_atsorszamozas, m_lezaras;
};

} // namespace

static void BM_Atsorszamozas(benchmark::State &state)
{
    PELDA(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        elcsuszas(k, penztar);
        state.ResumeTiming();
        if (!Atsorszamozas(k, penztar)) state.SkipWithError("renumbering failed");
    }
}

// The fastest single statement for the same job.
static void BM_AtsorszamozasLimit(benchmark::State &state)
{
    PELDA(state.range(0));
    const QString sql = atsorszamozasSql(k);
    for (auto _ : state) {
        state.PauseTiming();
        elcsuszas(k, penztar);
        state.ResumeTiming();
        k.vegrehajtas(sql, {penztar});
    }
}

// Closing the whole desk (`limit`: the closing's limit) after every number was
// put one off; the desk is left open again afterwards.
void zarasok(benchmark::State &state, bool szerver, bool limit)
{
    MotorMinta minta(int(state.range(0)), szerver);
    if (!minta.rendben()) return state.SkipWithError(minta.hiany());
    Kapcsolat &k = minta.ceges();
    const int penztar = minta.penztar();
    const QDate utolso = utolsoNap(k, penztar);
    ZarasLimit nyers(k, penztar, utolso);
    for (auto _ : state) {
        state.PauseTiming();
        k.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = NULL WHERE ID = ?"), {penztar});
        elcsuszas(k, penztar);
        // The server keeps the old rows until a vacuum: each run starts from the same table.
        if (szerver) k.koteg(QStringLiteral("VACUUM PENZMOZGASOK"));
        state.ResumeTiming();
        const QString hiba = limit ? (nyers() ? QString() : QStringLiteral("closing failed")) : PenztarZaras(k, penztar, utolso).uzenet();
        if (!hiba.isEmpty()) {
            state.SkipWithError(hiba.toStdString().c_str());
            break;
        }
    }
    k.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = NULL WHERE ID = ?"), {penztar});
}

// The walk over every open voucher, the renumbering and the stored date in one
// transaction, against the same work at the engine's best.
static void BM_Zaras(benchmark::State &state) { zarasok(state, false, false); }
static void BM_ZarasLimit(benchmark::State &state) { zarasok(state, false, true); }
static void BM_ZarasPg(benchmark::State &state) { zarasok(state, true, false); }
static void BM_ZarasLimitPg(benchmark::State &state) { zarasok(state, true, true); }

static void BM_EgyenlegDatumig(benchmark::State &state)
{
    PELDA(state.range(0));
    Penz e;
    for (auto _ : state) benchmark::DoNotOptimize(e = EgyenlegDatumig(k, penztar, Eddig::datumig(QDate(2020, 1, 1))));
}

static void BM_MinuszbaFordul(benchmark::State &state)
{
    PELDA(state.range(0));
    for (auto _ : state)
        if (MinuszbaFordul(k, penztar, 0, Penz(), QDate())) state.SkipWithError("the generated desk went negative");
}

// One plain ordered read of the desk's vouchers: the engine's limit for walking them.
static void BM_ScanLimit(benchmark::State &state)
{
    PELDA(state.range(0));
    for (auto _ : state) {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ID, DATUM, TIPUS, SORSZAM, BEVETEL, KIADAS FROM PENZMOZGASOK "
                                                  "WHERE PENZTARID = ? ORDER BY DATUM, TIPUS, SORSZAM"), {penztar});
        qint64 s = 0;
        while (q.next()) s += q.value(4).toLongLong() - q.value(5).toLongLong();
        benchmark::DoNotOptimize(s);
    }
}

// A new voucher in the middle of a year that holds N/10 vouchers.
static void BM_UjBizonylatKozepre(benchmark::State &state)
{
    PELDA(state.range(0));
    for (auto _ : state) {
        Bizonylat b;
        b.tipus = QStringLiteral("K");
        b.datum = QDate(2020, 7, 1);
        b.penztarId = penztar;
        b.ugyfelnev = QStringLiteral("Mérés");
        b.tetelek[0] = {QStringLiteral("M-1"), QStringLiteral("Egyéb kp. kiadás"), QString(), Penz::egeszbol(10)};
        b.osszesen = Penz::egeszbol(10);
        b.arfolyam = 1;
        if (BizonylatMentes(k, b) != MentesEredmeny::Rendben) state.SkipWithError("store failed");
        state.PauseTiming();
        BizonylatTorles(k, b.id);
        state.ResumeTiming();
    }
}

#define MERETEK ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_Atsorszamozas) MERETEK;
BENCHMARK(BM_AtsorszamozasLimit) MERETEK;
BENCHMARK(BM_Zaras) MERETEK;
BENCHMARK(BM_ZarasLimit) MERETEK;
BENCHMARK(BM_ZarasPg) MERETEK;
BENCHMARK(BM_ZarasLimitPg) MERETEK;
BENCHMARK(BM_EgyenlegDatumig) MERETEK;
BENCHMARK(BM_MinuszbaFordul) MERETEK;
BENCHMARK(BM_ScanLimit) MERETEK;
BENCHMARK(BM_UjBizonylatKozepre) MERETEK;

ZSK_BENCH_MAIN(false)
