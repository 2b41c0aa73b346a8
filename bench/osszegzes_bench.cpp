// The summaries on 20 desks and N vouchers over 10 years: the turnover per
// desk and the balances on a day against one plain grouped sum over the same
// rows, and the monthly average of one year against one ordered read of that
// year's vouchers.
#include "peldaadat.h"

#include "cashbook/haviatlag.h"
#include "cashbook/kimutatas.h"
#include "db/kapcsolat.h"
#include "db/sema.h"
#include "db/szkriptek.h"

#include "benchmain.h"

#include <QSqlQuery>

using namespace zsk;

namespace {

constexpr int kPenztarak = 20;
const QDate kElso(2015, 1, 1);
const QDate kUtolso(2024, 12, 31);

// The data with a rate on the first day of every month for the foreign currencies.
#define OSSZEGZES_PELDA(n)                                                                                      \
    PeldaAdatbazis pelda(int(n), kPenztarak);                                                                   \
    if (!pelda.rendben()) {                                                                                     \
        state.SkipWithError("sample database could not be made");                                               \
        return;                                                                                                 \
    }                                                                                                           \
    Kapcsolat &k = pelda.ceges();                                                                               \
    elokeszites(k);

// The indexes and yearly totals the schema check keeps (the cached data may be
// older than them) and a rate on the first day of every month for the foreign currencies.
void elokeszites(Kapcsolat &k)
{
    ScriptFuttatas(k, Szkript(k.motor(), QStringLiteral("IndexekUpgrade")), false);
    EvOsszegEllenorzes(k);
    k.koteg(QStringLiteral("ANALYZE"));
    Tranzakcio t(k);
    for (QDate d = kElso; d <= kUtolso; d = d.addMonths(1)) {
        k.vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, ?)"), {d, 380.0 + d.month()});
        k.vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('USD', ?, ?)"), {d, 340.0 + d.month()});
    }
    t.jovahagyas();
}

// range(1): 0 every date, 1 the last year.
void idoszak(int64_t mod, QDate &tol, QDate &ig)
{
    if (mod == 1) {
        tol = QDate(kUtolso.year(), 1, 1);
        ig = kUtolso;
    }
}

int olvasas(QSqlQuery &q)
{
    int sorok = 0;
    while (q.next()) {
        for (int i = 0; i < 3; ++i) benchmark::DoNotOptimize(q.value(i));
        ++sorok;
    }
    return sorok;
}

} // namespace

static void BM_ForgalomOsszesito(benchmark::State &state)
{
    OSSZEGZES_PELDA(state.range(0));
    ForgalomSzures sz;
    idoszak(state.range(1), sz.tol, sz.ig);
    ForgalomOsszesito o;
    for (auto _ : state) {
        o.epites(k, sz, {});
        benchmark::DoNotOptimize(o.bevetelOsszesen());
    }
    state.counters["penztarak"] = double(o.sorok().size());
}
BENCHMARK(BM_ForgalomOsszesito)->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The limit of both: one grouped sum per desk over the same vouchers.
static void BM_ForgalomLimit(benchmark::State &state)
{
    OSSZEGZES_PELDA(state.range(0));
    QDate tol, ig;
    idoszak(state.range(1), tol, ig);
    QString sql = QStringLiteral("SELECT PENZTARID, sum(BEVETEL), sum(KIADAS) FROM PENZMOZGASOK WHERE RONTOTT IS NULL");
    QVariantList e;
    if (tol.isValid()) {
        sql += QStringLiteral(" AND DATUM >= ? AND DATUM <= ?");
        e << tol << ig;
    }
    sql += QStringLiteral(" GROUP BY PENZTARID");
    int sorok = 0;
    for (auto _ : state) {
        QSqlQuery q = k.lekerdezes(sql, e);
        sorok = olvasas(q);
    }
    state.counters["penztarak"] = sorok;
}
BENCHMARK(BM_ForgalomLimit)->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})->Unit(benchmark::kMillisecond);

// Every desk's balance and rate on the last day of the data.
static void BM_EgyenlegAttekintes(benchmark::State &state)
{
    OSSZEGZES_PELDA(state.range(0));
    EgyenlegAttekintes e;
    for (auto _ : state) {
        e.epites(k, kUtolso, {}, {});
        benchmark::DoNotOptimize(e.forintOsszesen());
    }
    state.counters["penztarak"] = double(e.sorok().size());
}
BENCHMARK(BM_EgyenlegAttekintes)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The monthly average of the last year.
static void BM_HaviAtlag(benchmark::State &state)
{
    OSSZEGZES_PELDA(state.range(0));
    HaviAtlagEredmeny e;
    for (auto _ : state) {
        e = HaviAtlagSzamitas(k, kUtolso.year());
        if (e.allapot != HaviAtlagEredmeny::Rendben) state.SkipWithError("no average");
        benchmark::DoNotOptimize(e.honapok);
    }
}
BENCHMARK(BM_HaviAtlag)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The limit: the year's vouchers read once in date order, the columns the average needs.
static void BM_EvOlvasasLimit(benchmark::State &state)
{
    OSSZEGZES_PELDA(state.range(0));
    int sorok = 0;
    for (auto _ : state) {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DATUM, BEVETEL, KIADAS, ARFOLYAM FROM PENZMOZGASOK WHERE RONTOTT IS NULL "
                                                  "AND DATUM >= ? AND DATUM <= ? ORDER BY DATUM"),
                                   {QDate(kUtolso.year(), 1, 1), kUtolso});
        sorok = 0;
        while (q.next()) {
            for (int i = 0; i < 4; ++i) benchmark::DoNotOptimize(q.value(i));
            ++sorok;
        }
    }
    state.counters["sorok"] = sorok;
}
BENCHMARK(BM_EvOlvasasLimit)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

ZSK_BENCH_MAIN(false)
