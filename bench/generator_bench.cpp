// How long filling a company database takes; also keeps the generator honest.
#include "generator.h"

#include "db/adatbazis.h"
#include "db/sema.h"

#include "benchmain.h"

#include <QCoreApplication>
#include <QTemporaryDir>

using namespace zsk;

// Each pass fills a new, empty database, so earlier vouchers cannot affect the time. Creating it
// and its tables happens while the clock is paused.
static void BM_Generalas(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // Declared after dir, so it is destroyed first, before the directory holding its data is
        // removed.
        AdatModul m;
        m.adatok.szamitogep = QStringLiteral("BENCH");
        m.adatok.szerver = SzerverNormalizalas(QString(), m.adatok.szamitogep);
        m.adatok.adatmappa = dir.path();
        if (!AdatbazisMegnyitas(m, m.ceges(), QStringLiteral("zs_kasszak_Bench")) || !CegesTablakEllenorzese(m.ceges(), {}, true)) {
            state.SkipWithError("company database could not be created");
            return;
        }
        state.ResumeTiming();
        BizonylatGeneralas(m.ceges(), {.bizonylatok = int(state.range(0))});
    }
    // Counts vouchers over all passes, which makes the report show vouchers per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Generalas)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

ZSK_BENCH_MAIN(false)
