#pragma once
// The colour scheme shared by every window: fifteen colours kept per user in
// the section "Színek" as 0x00BBGGRR numbers, loaded at start-up and applied
// to each window when it is shown.

#include <QColor>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

class QWidget;

namespace zsk {

enum class Szin {
    Ablak, Ablakfej, Ablakfejfelirat, Link, Ablakfejcsik, Gombsor, Gomb, Figyelemszin, AktualisSor,
    ZsebkasszaFigyelmeztetes, ZsebkasszaZaras, ZsebkasszaRontott, ListaNyomtatasBrush, BevetelBizonylatBrush,
    KiadasBizonylatBrush,
};
inline constexpr int SzinekSzama = 15;

struct SzinKulcs {
    Szin szin;
    const char *kulcs;   // value name in "Színek" (UTF-8)
    quint32 alap;        // default colour number
};
// The keys and their defaults, in the order of the settings window.
const std::array<SzinKulcs, SzinekSzama> &SzinKulcsok();

// 0x00BBGGRR number <-> colour.
QColor SzinSzambol(quint32 szam);
quint32 SzinSzamma(const QColor &c);

class Szinsema {
public:
    Szinsema(); // the defaults
    QColor szin(Szin s) const { return SzinSzambol(m_szamok[static_cast<int>(s)]); }
    quint32 szam(Szin s) const { return m_szamok[static_cast<int>(s)]; }
    void beallit(Szin s, quint32 szam) { m_szamok[static_cast<int>(s)] = szam; }
    int listaBetumeret = 8;

private:
    std::array<quint32, SzinekSzama> m_szamok;
};

// Reads the fifteen colours and the list font size ("Táblázat betűméret") from the local store.
Szinsema SzinsemaBetoltes();
// The scheme in memory for the whole run; reloaded after the settings window saves.
const Szinsema &AktualisSzinsema();
void SzinsemaFrissites();

// The roles a widget takes by its "zskSzerep" property.
namespace SzinSzerep {
inline constexpr const char *Tulajdonsag = "zskSzerep";
inline constexpr const char *Fejlec = "fejlec";             // header band
inline constexpr const char *FejlecFelirat = "fejlecfelirat";
inline constexpr const char *Csik = "csik";                 // stripe under the header
inline constexpr const char *Gombsor = "gombsor";           // button band at the bottom
inline constexpr const char *Link = "link";                 // link labels, help button text
inline constexpr const char *Figyelem = "figyelem";         // hint and warning boxes
inline constexpr const char *Gomb = "gomb";                 // rounded buttons
} // namespace SzinSzerep

// The current row of a list is drawn in "Aktuális sor" with black text, unless
// that colour is white; the selected cell keeps the system highlight either way.
std::optional<QColor> AktualisSorSzin(const Szinsema &sema = AktualisSzinsema());
// What a list model gives for the current row under `szerep` (background, text colour); empty otherwise.
QVariant AktualisSorAdat(int szerep, const Szinsema &sema = AktualisSzinsema());

// Applies the scheme to a window and everything in it.
void SzinekBeallitasa(QWidget *ablak, const Szinsema &sema = AktualisSzinsema());

} // namespace zsk
