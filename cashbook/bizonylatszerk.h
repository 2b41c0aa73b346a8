#pragma once
// The rules of the voucher entry screen, without widgets: what it offers, how
// it sums and rounds, the balance note and the number forecast, the validation
// in its fixed order, storing and the steps after it.

#include "arfolyam.h"
#include "bizonylat.h"
#include "penztar.h"

#include "db/munkamenet.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zsk {

// The earliest date a voucher may be given.
inline QDate BizonylatLegkorabbiDatum() { return QDate(1980, 1, 1); }

// The local key of the date of the last new voucher stored for a company and desk:
// "Utoljára rögzített dátum CÉGID<c> PÉNZTÁRID+<p>" (section "Beállítások").
QString UtolsoDatumKulcs(int cegId, int penztarId);

// The fields of the screen, for focus after a refusal.
enum class BizMezo {
    Nincs, Datum, Ugyfel,
    Jogcim1, Bizonylatszam1, Szoveg1, Osszeg1,
    Jogcim2, Bizonylatszam2, Szoveg2, Osszeg2,
    Jogcim3, Bizonylatszam3, Szoveg3, Osszeg3,
    Arfolyam, Melleklet,
};
BizMezo SorMezo(int sor, int oszlop); // sor 0..2; oszlop 0 title, 1 document number, 2 text, 3 amount

// What the screen holds.
struct BizonylatUrlap {
    QDate datum;
    QString ugyfel;
    std::array<BizonylatTetel, 3> sorok;
    double arfolyam = 0;
    int melleklet = 0;
};

// One entry of a master lookup list.
struct TorzsElem {
    QString tipus;
    QString megnevezes;
    bool alapertelmezett = false;
};
// The entries offered for a voucher type: type "M" and the type itself, by name.
std::vector<TorzsElem> TorzsLista(Kapcsolat &k, const QString &tabla, const QString &tipus);

struct Osszesites {
    Penz osszeg;       // the sum of the lines
    Penz osszesen;     // after cash rounding on forint desks
    Penz kerekites;    // osszesen - osszeg (forint desks)
    QString kerekitesJegyzet; // "(Kerekítés: -2 Ft)", empty when there is none
};

class BizonylatSzerkeszto {
public:
    struct Mod {
        qint64 modositando = 0; // voucher to modify
        qint64 masolando = 0;   // voucher to copy from
        QString tipus = QStringLiteral("B");
    };
    BizonylatSzerkeszto(Munkamenet &m, Mod mod);

    // Opening: the desk's settings, the empty-desk hint, the rights and settings.
    // False when the desk is gone (its warning has been shown).
    bool megnyitas();
    // Prepares the screen for the mode (again after each save in continuous
    // mode). False when the voucher to modify is gone (warned; close with Cancel).
    bool elokeszites(BizonylatUrlap &u);

    const Mod &mod() const { return m_mod; }
    bool modositas() const { return m_mod.modositando != 0; }
    bool bevetel() const { return m_mod.tipus == u"B"; }
    QString cim() const;
    QString datumCimke() const;
    QString ugyfelCimke() const;
    const Penztar &penztar() const { return *m_penztar; }
    const ArfolyamMezo &arfolyamMezo() const { return *m_arfolyam; }
    bool datumSzerkesztheto() const { return !m_penztar->szigoru; }
    bool nezetValthato() const { return m_nezetValthato; }
    bool folyamatos() const { return m_folyamatos; }
    QString keresesMod() const { return m_keresesMod; }
    const std::vector<TorzsElem> &ugyfelek() const { return m_ugyfelek; }
    const std::vector<TorzsElem> &jogcimek() const { return m_jogcimek; }
    const std::vector<TorzsElem> &szovegek() const { return m_szovegek; }

    // Whether the screen starts with three lines for these values.
    bool haromSorKell(const BizonylatUrlap &u) const;
    // Switching from three lines to one loses lines 2 and 3: true when it may go
    // on (asked when they hold anything), and the lines are cleared.
    bool egySorosraValtas(BizonylatUrlap &u) const;
    QDate datumFelajanlas() const;

    Osszesites osszesites(const BizonylatUrlap &u) const;
    // "napi záróegyenleg: 10 000 Ft, befizetés után: 11 230 Ft."
    QString egyenlegJegyzet(const BizonylatUrlap &u) const;
    Penz egyenlegUtana(const BizonylatUrlap &u) const;
    // The number the voucher would get now, and its label "Sorszám: 2024-B00001".
    int sorszamElorejelzes(const QDate &datum) const;
    QString sorszamFelirat(const QDate &datum) const;
    // The date field was left with a changed date: the new rate (for a new voucher
    // or a modification whose date was set before).
    std::optional<double> datumValtozott(const QDate &datum, bool elozoUres) const;

    // The validation steps 2 to 18; the first refusal with its field (already shown).
    BizMezo ellenorzes(BizonylatUrlap &u);
    // Stores the voucher with its number; false after the save-error message.
    bool mentes(BizonylatUrlap &u);
    // The field a refused save points at (the date after a rule refused under the lock).
    BizMezo hibasMezo() const { return m_hibasMezo; }
    // The steps after a successful save (last date, master entries, the offer
    // to print, daily limit).
    void mentesUtan(const BizonylatUrlap &u);
    // Prints the stored voucher (id, through the preview); the window sets it.
    std::function<void(qint64 id, bool elokep)> nyomtatas;
    qint64 utolsoMentett() const { return m_utolso; }

    // Closing: a new voucher asks first; true when the screen may close.
    bool bezarhato() const;

    // The key of the remembered last date: "Utoljára rögzített dátum CÉGID<c> PÉNZTÁRID+<p>".
    QString utolsoDatumKulcs() const;

private:
    bool penztarBeallitasokMegvaltoztak();

    Munkamenet &m_m;
    Mod m_mod;
    std::optional<Penztar> m_penztar;
    std::optional<ArfolyamMezo> m_arfolyam;
    int m_penztarBuildno = 0;
    bool m_arfolyamRogzites = true;
    bool m_folyamatos = false;
    bool m_folyamatosUzenet = false;
    bool m_nezetValthato = true;
    bool m_evFigyelmeztetes = true;
    QString m_keresesMod;
    QString m_datumFelajanlas;
    QString m_automataTorzs;
    std::vector<TorzsElem> m_ugyfelek, m_jogcimek, m_szovegek;
    std::optional<Bizonylat> m_eredeti; // the voucher being modified, as loaded
    qint64 m_utolso = 0;
    BizMezo m_hibasMezo = BizMezo::Nincs;
};

} // namespace zsk
