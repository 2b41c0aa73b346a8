// The register's list on N vouchers of one desk over 10 years: one year and all
// years with running balances and the continuity check, next to one plain
// ordered read of the same vouchers.
#include "peldaadat.h"

#include "cashbook/egyenleg.h"
#include "cashbook/regiszter.h"

#include "benchmain.h"

#include <QSqlQuery>
#include <QSqlRecord>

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

// The limit: the same vouchers read once in date order, every column taken.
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

ZSK_BENCH_MAIN(false)
