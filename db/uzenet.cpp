/*
 * Sends messages, questions and repaint requests to the surface that g_felulet points at. The
 * pointer starts at a static console object and falls back to it, so it is never null and callers
 * need no check.
 */
#include "uzenet.h"

#include <cstdio>

namespace zsk {

namespace {

// Without windows (command-line runs, early start-up) messages go to standard
// error and questions take their preselected answer.
class KonzolFelulet final : public UzenetFelulet {
public:
    void figyelmeztetes(const QString &szoveg, const QString &cim) override { ki(cim, szoveg); }
    void tajekoztatas(const QString &szoveg, const QString &cim) override { ki(cim, szoveg); }
    void hibauzenet(const QString &szoveg, const QString &cim) override { ki(cim, szoveg); }
    bool kerdes(const QString &szoveg, const QString &cim, bool igen) override
    {
        ki(cim, szoveg);
        return igen;
    }

private:
    static void ki(const QString &cim, const QString &szoveg)
    {
        // The converted byte arrays are temporaries that live until the call ends, so their
        // pointers must not be kept.
        std::fprintf(stderr, "%s: %s\n", cim.toLocal8Bit().constData(), szoveg.toLocal8Bit().constData());
    }
};

KonzolFelulet g_konzol;
UzenetFelulet *g_felulet = &g_konzol;

} // namespace

UzenetFelulet &uzenetFelulet() { return *g_felulet; }
// The surface is only borrowed: whoever installed it must pass nullptr or another surface before
// destroying it.
void UzenetFeluletBeallitas(UzenetFelulet *f) { g_felulet = f ? f : &g_konzol; }

void Figyelmeztetes(const QString &szoveg, const QString &cim) { g_felulet->figyelmeztetes(szoveg, cim); }
void Tajekoztatas(const QString &szoveg, const QString &cim) { g_felulet->tajekoztatas(szoveg, cim); }
void Hibauzenet(const QString &szoveg, const QString &cim) { g_felulet->hibauzenet(szoveg, cim); }
bool Kerdes(const QString &szoveg, const QString &cim, bool igen) { return g_felulet->kerdes(szoveg, cim, igen); }

void AllapotIras(const AllapotSor &sor, const QString &szoveg)
{
    // Calling an empty std::function throws, hence the test; the repaint happens either way.
    if (sor) sor(szoveg);
    g_felulet->frissites();
}

} // namespace zsk
