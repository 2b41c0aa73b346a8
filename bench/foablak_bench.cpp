// Start-up to a usable main window, and the main window's balance refresh, on a
// company of N vouchers (embedded engine, offscreen).
#include "peldaadat.h"

#include "app/foablak.h"
#include "app/inditas.h"
#include "cashbook/zsebkasszanyilvform.h"
#include "db/beallitasok.h"
#include "db/sema.h"

#include "benchmain.h"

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

// Start-up as far as a filled main window; false when it failed.
bool indulas(AdatModul &modul, Munkamenet &m, ArfolyamIdozito &idozito, std::unique_ptr<TMainForm> &f)
{
    Inditas ind(modul, {}, QString(), QStringLiteral("BENCH"));
    CegbelepesEredmeny e;
    if (!ind.rendszerElokeszites({}) || !ind.belepes(m, {}, &idozito, &e)) return false;
    f = std::make_unique<TMainForm>(m, idozito);
    f->cegBeallitas(e, false, ind.adatok().verzio);
    return true;
}

// A sample installation started up to its main window, outside the timing.
struct FutoProgram {
    MintaTelepites t;
    AdatModul modul;
    Munkamenet m{modul};
    ArfolyamIdozito idozito{{}};
    std::unique_ptr<TMainForm> f;
    const char *hiba = nullptr;

    explicit FutoProgram(int n) : t(n)
    {
        if (!t.rendben) hiba = "sample installation could not be made";
        else if (!indulas(modul, m, idozito, f)) hiba = "start-up failed";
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
        ArfolyamIdozito idozito({});
        std::unique_ptr<TMainForm> f;
        if (!indulas(modul, m, idozito, f)) {
            state.SkipWithError("start-up failed");
            return;
        }
        f->resize(1024, 700);
        f->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(f->egyenlegSzoveg());
    }
}
BENCHMARK(BM_InditasFoablakig)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_FoablakEgyenlegFrissites(benchmark::State &state)
{
    FutoProgram p(int(state.range(0)));
    if (p.hiba) {
        state.SkipWithError(p.hiba);
        return;
    }
    TMainForm *f = p.f.get();
    for (auto _ : state) {
        f->egyenlegFrissites();
        benchmark::DoNotOptimize(f->egyenlegSzoveg());
    }
}
BENCHMARK(BM_FoablakEgyenlegFrissites)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// From pressing "Zsebkassza" to the register showing the desk's list of every
// year (the filter cleared), after a start-up outside the timing.
static void BM_RegiszterAblak(benchmark::State &state)
{
    FutoProgram p(int(state.range(0)));
    if (p.hiba) {
        state.SkipWithError(p.hiba);
        return;
    }
    Munkamenet &m = p.m;
    TMainForm *f = p.f.get();
    int sorok = 0;
    for (auto _ : state) {
        TZsebkasszanyilvForm r(m, f);
        r.varakozas = [](int) {};
        r.szures().tol = QDate();
        r.szures().ig = QDate();
        r.frissites();
        r.resize(1024, 700);
        r.show();
        QCoreApplication::processEvents();
        sorok = r.regiszter().darab();
    }
    state.counters["sorok"] = sorok;
}
BENCHMARK(BM_RegiszterAblak)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

ZSK_BENCH_MAIN(true)
