// Start-up to a usable main window, and the main window's balance refresh, on a
// company of N vouchers (embedded engine, offscreen).
#include "peldaadat.h"

#include "app/foablak.h"
#include "app/inditas.h"
#include "db/beallitasok.h"
#include "db/sema.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

using namespace zsk;

namespace {

// The installation of a computer whose only company is the sample database.
struct MintaTelepites {
    PeldaAdatbazis pelda;
    QTemporaryDir beallitasok;
    bool rendben = false;

    explicit MintaTelepites(int n) : pelda(n, 1)
    {
        if (!pelda.rendben()) return;
        qputenv("XDG_CONFIG_HOME", beallitasok.filePath(QStringLiteral("u")).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", beallitasok.filePath(QStringLiteral("g")).toLocal8Bit());
        RegIras(Hatokor::Gep, QString(), QStringLiteral("Adatok útvonala"), pelda.mappa());
        AdatModul m;
        m.adatok = pelda.modul().adatok;
        if (!AdatbazisMegnyitas(m, m.rendszer(), RendszerAdatbazisNev()) || !RendszerTablakEllenorzese(m.rendszer())) return;
        m.rendszer().vegrehajtas(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Mérés Kft.', 'zs_kasszak_Bench')"));
        pelda.modul().ceges().bontas();
        rendben = true;
    }
};

} // namespace

static void BM_InditasFoablakig(benchmark::State &state)
{
    MintaTelepites t(int(state.range(0)));
    if (!t.rendben) {
        state.SkipWithError("sample installation could not be made");
        return;
    }
    for (auto _ : state) {
        AdatModul modul;
        Munkamenet m(modul);
        Inditas ind(modul, {}, QString(), QStringLiteral("BENCH"));
        ArfolyamIdozito idozito({});
        CegbelepesEredmeny e;
        if (!ind.rendszerElokeszites({}) || !ind.belepes(m, {}, &idozito, &e)) {
            state.SkipWithError("start-up failed");
            return;
        }
        TMainForm f(m, idozito);
        f.cegBeallitas(e, false, ind.adatok().verzio);
        f.resize(1024, 700);
        f.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(f.egyenlegSzoveg());
    }
}
BENCHMARK(BM_InditasFoablakig)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_FoablakEgyenlegFrissites(benchmark::State &state)
{
    MintaTelepites t(int(state.range(0)));
    if (!t.rendben) {
        state.SkipWithError("sample installation could not be made");
        return;
    }
    AdatModul modul;
    Munkamenet m(modul);
    Inditas ind(modul, {}, QString(), QStringLiteral("BENCH"));
    ArfolyamIdozito idozito({});
    CegbelepesEredmeny e;
    if (!ind.rendszerElokeszites({}) || !ind.belepes(m, {}, &idozito, &e)) {
        state.SkipWithError("start-up failed");
        return;
    }
    TMainForm f(m, idozito);
    f.cegBeallitas(e, false, ind.adatok().verzio);
    for (auto _ : state) {
        f.egyenlegFrissites();
        benchmark::DoNotOptimize(f.egyenlegSzoveg());
    }
}
BENCHMARK(BM_FoablakEgyenlegFrissites)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
