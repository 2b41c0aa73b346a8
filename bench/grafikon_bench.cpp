// The chart series on 20 desks and N vouchers over 10 years: every month of
// the last year and its three earlier years for one statistic (the turnover,
// converted to forint), against one grouped read of the same four years.
#include "peldaadat.h"

#include "cashbook/grafikon.h"
#include "db/kapcsolat.h"
#include "db/szkriptek.h"

#include "benchmain.h"

#include <QSqlQuery>

using namespace zsk;

namespace {

constexpr int kPenztarak = 20;
constexpr int kEv = 2024;

#define GRAFIKON_PELDA(n)                                                      \
    PeldaAdatbazis pelda(int(n), kPenztarak);                                  \
    if (!pelda.rendben()) {                                                    \
        state.SkipWithError("sample database could not be made");              \
        return;                                                                \
    }                                                                          \
    Kapcsolat &k = pelda.ceges();                                              \
    ScriptFuttatas(k, Szkript(k.motor(), QStringLiteral("IndexekUpgrade")), false); \
    k.koteg(QStringLiteral("ANALYZE"));

} // namespace

static void BM_GrafikonAdat(benchmark::State &state)
{
    GRAFIKON_PELDA(state.range(0));
    GrafikonKeres keres;
    keres.ev = kEv;
    keres.osszehasonlitas = 3;
    keres.lista = GrafikonLista::Forgalom;
    keres.bontas = GrafikonBontas::Havi;
    GrafikonAdat a;
    for (auto _ : state) {
        a = GrafikonSzamitas(k, keres);
        benchmark::DoNotOptimize(a.sorozatok);
    }
    state.counters["sorozatok"] = double(a.sorozatok.size());
    state.counters["atvaltva"] = a.atvaltva ? 1 : 0;
}
BENCHMARK(BM_GrafikonAdat)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The limit: the same four years' valid vouchers summed per day in one read.
static void BM_GrafikonLimit(benchmark::State &state)
{
    GRAFIKON_PELDA(state.range(0));
    int sorok = 0;
    for (auto _ : state) {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DATUM, SUM(BEVETEL - KIADAS) FROM PENZMOZGASOK WHERE ID > 0 "
                                                  "AND (RONTOTT <> 'T' OR RONTOTT IS NULL) AND DATUM >= ? AND DATUM <= ? GROUP BY DATUM"),
                                   {QDate(kEv - 3, 1, 1), QDate(kEv, 12, 31)});
        sorok = 0;
        while (q.next()) {
            benchmark::DoNotOptimize(q.value(0));
            benchmark::DoNotOptimize(q.value(1));
            ++sorok;
        }
    }
    state.counters["napok"] = sorok;
}
BENCHMARK(BM_GrafikonLimit)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

ZSK_BENCH_MAIN(false)
