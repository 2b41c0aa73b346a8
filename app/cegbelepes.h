#pragma once
// Entering a company: its database opened (created when missing) and checked,
// the default cash desk chosen, the company name line, the first-use hint, the
// administration links, the one-time defaults and the automatic rate fetch.

#include "db/munkamenet.h"

#include <functional>
#include <vector>

namespace zsk {

struct PenztarListaElem {
    int id = 0;
    QString megnevezes;
    QString penznem;
    int tizedesek = 0;
    bool alapertelmezett = false;
};

// The desks of the company by name; throws on a database error.
std::vector<PenztarListaElem> PenztarLista(Kapcsolat &ceges);
// The desk marked default, else the first by name; -1 for an empty list.
int AlapPenztarIndex(const std::vector<PenztarListaElem> &lista);

// "Cég neve" or "Cég neve (Teljes Név)" for a user who is not the administrator.
QString CegnevSor(const Bejelentkezes &be);
// Drops characters from the end (showing "...") until the text fits `hely` pixels.
QString CegnevIllesztes(const QString &szoveg, const std::function<int(const QString &)> &szelesseg, int hely);

inline QString ElsoInditasTippSzoveg()
{
    return QStringLiteral("Mielőtt megkezdené a program használatát, feltétlen tekintse át a törzsadatokat (pl. pénztárak jellemzői) és a beállításokat!");
}

// Which administration links the main window shows.
struct LinkLathatosag {
    bool cegekKarbantartasa = false;
    bool felhasznaloiFiokok = false;
    bool jelszoValtoztatas = false;
    bool naplo = false;
};
LinkLathatosag ModulFuggoEljaras(Munkamenet &m);

// The automatic fetch of the day's exchange rates with its retry counter.
class ArfolyamIdozito {
public:
    // `letoltes` fetches the current year's rates in automatic mode (silent); throws on failure.
    explicit ArfolyamIdozito(std::function<void(Munkamenet &)> letoltes) : m_letoltes(std::move(letoltes)) {}
    void ujCeg() { m_szamlalo = 0; }
    // `kenyszer` at company entry; not forced when the user opens a function.
    void futtatas(Munkamenet &m, bool kenyszer);
    int szamlalo() const { return m_szamlalo; }

private:
    std::function<void(Munkamenet &)> m_letoltes;
    int m_szamlalo = 0;
};
// The per-user switch of automatic rates for a company (section ArfolyamImport).
QString AutomatikusArfolyamKulcs(int cegId);

struct CegbelepesEredmeny {
    std::vector<PenztarListaElem> penztarak;
    bool elsoInditasTipp = false;
    LinkLathatosag linkek;
    bool pdfBeagyazas = true;
};

// On a server of per-user roles, for a user's own role: the company database
// carries the build of this program and its change log is whole as this
// program makes it, the users' grants with it (nothing is changed: a log
// missing, changed behind the program or not yet brought up to date is the
// administrator's entry's to mend). False after the message.
bool CegesAdatbazisNaprakesz(Kapcsolat &ceges);

// Enters the company whose ID is in the login state. False after its message.
bool Cegbelepes(Munkamenet &m, const AllapotSor &l, ArfolyamIdozito *idozito, CegbelepesEredmeny *eredmeny = nullptr);

// The link "Cég kiválasztása": the login screen in company mode (`cegValaszto`,
// true for OK with the choice in the login state), then the entry when another
// company was chosen. Hiba: the entry failed and the program ends.
enum class CegValtas { Marad, Valtott, Hiba };
CegValtas CegValtasa(Munkamenet &m, const std::function<bool(Munkamenet &)> &cegValaszto, const AllapotSor &l,
                     ArfolyamIdozito *idozito, CegbelepesEredmeny *eredmeny = nullptr);

// Opening the settings or the master data dismisses the first-use hint for good.
void ElsoInditasTippElrejtes(Munkamenet &m);

} // namespace zsk
