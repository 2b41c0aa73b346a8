// The cash book core on N vouchers of one desk over 10 years, each next to the
// engine's own limit for the same job.
#include "peldaadat.h"

#include "cashbook/bizonylat.h"
#include "cashbook/egyenleg.h"
#include "cashbook/sorszam.h"
#include "cashbook/zaras.h"
#include "db/naplo.h"

#include "benchmain.h"

#include <QCoreApplication>
#include <QSqlQuery>

using namespace zsk;

namespace {

// Every voucher of the desk one off: one row of the change log, as a renumbering.
void elcsuszas(Kapcsolat &k, int penztar)
{
    Tranzakcio t(k);
    NaploAtsorszamozas naplo(k);
    k.vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 1 WHERE PENZTARID = ?"), {penztar});
    naplo.lezaras();
    t.jovahagyas();
}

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

// The fastest single statement for the same job: numbers by a window function.
static void BM_AtsorszamozasLimit(benchmark::State &state)
{
    PELDA(state.range(0));
    const QString ev = k.ev(QStringLiteral("DATUM"));
    const QString sql = QStringLiteral(
        "UPDATE PENZMOZGASOK SET SORSZAM = u.UJ, BUILDNO = PENZMOZGASOK.BUILDNO + 1 FROM ("
        "SELECT ID, ROW_NUMBER() OVER (PARTITION BY %1, TIPUS ORDER BY DATUM, TIPUS, SORSZAM, ID) AS UJ "
        "FROM PENZMOZGASOK WHERE PENZTARID = ?) u WHERE PENZMOZGASOK.ID = u.ID AND PENZMOZGASOK.SORSZAM <> u.UJ").arg(ev);
    for (auto _ : state) {
        state.PauseTiming();
        elcsuszas(k, penztar);
        state.ResumeTiming();
        k.vegrehajtas(sql, {penztar});
    }
}

// Closing the whole desk: the walk over every open voucher, the renumbering
// and the stored date in one transaction. Against BM_AtsorszamozasLimit.
static void BM_Zaras(benchmark::State &state)
{
    PELDA(state.range(0));
    const QDate utolso = DatumErtek(k.egyErtek(QStringLiteral("SELECT max(DATUM) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {penztar}));
    for (auto _ : state) {
        state.PauseTiming();
        k.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = NULL WHERE ID = ?"), {penztar});
        elcsuszas(k, penztar);
        state.ResumeTiming();
        const ZarasEredmeny e = PenztarZaras(k, penztar, utolso);
        if (e.allapot != ZarasEredmeny::Rendben) state.SkipWithError("closing refused");
    }
}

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
BENCHMARK(BM_EgyenlegDatumig) MERETEK;
BENCHMARK(BM_MinuszbaFordul) MERETEK;
BENCHMARK(BM_ScanLimit) MERETEK;
BENCHMARK(BM_UjBizonylatKozepre) MERETEK;

ZSK_BENCH_MAIN(false)
