#pragma once
// The register: the vouchers of one desk under the register's conditions, with
// the running balance, the daily-limit marks, the period totals and the
// continuity check of the numbering; and the deletion and spoiling of a listed
// voucher with their refusals. No widgets here.

#include "penztar.h"
#include "regiszterszures.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace zsk {

class Kapcsolat;

struct RegiszterSor {
    qint64 id = 0;
    QDate datum;
    QChar tipus;
    int sorszam = 0;
    QString ugyfelnev;
    std::array<QString, 3> bizonylatszam, jogcim, szoveg;
    std::array<Penz, 3> osszeg;
    Penz bevetel, kiadas;
    Penz kerekites;       // |receipt - expense| - the sum of the items
    Penz egyenleg;        // the running balance
    int melleklet = 0;
    bool rontott = false;
    bool limitJel = false; // the last voucher of a day closing above the limit
    QString felhasznalonev;
    int buildno = 0;
    double arfolyam = 0;
};

// The columns of the register, in the order of the voucher table.
enum class RO {
    Datum, CalcSorszam, Ugyfelnev, Jogcim1, Bizonylatszam1, Szoveg1, Bevetel, Kiadas, Egyenleg, Arfolyam, Kerekites, Melleklet,
    Osszeg1, Osszeg1Base, Jogcim2, Bizonylatszam2, Szoveg2, Osszeg2, Osszeg2Base, Jogcim3, Bizonylatszam3, Szoveg3, Osszeg3, Osszeg3Base,
    OsszegFullBase, Darab
};
inline constexpr int RegiszterOszlopDarab = int(RO::Darab);

struct RegiszterOszlop {
    RO azon;
    QString mezo;     // the field name ("DATUM"), also the key of the stored layout
    QString felirat;
    int szelesseg = 0;
    bool szamitott = false; // computed: not sortable, not searchable
};

// "SIMPLE" or "FULL", then "-KEREK" (forint desk) or "-ARFOLYAM" (rates recorded).
QString RegiszterValtozat(bool haromSoros, bool forint, bool arfolyamRogzites);
// The columns shown in a layout variant, in their default order.
std::vector<RegiszterOszlop> RegiszterOszlopok(const QString &valtozat);
const RegiszterOszlop &RegiszterOszlopLeiras(RO o);
// The value of a column: QString, QDate, Penz, int or double. The displayed
// number and the forint amounts are worked out here, from the desk's settings.
QVariant RegiszterErtek(const RegiszterSor &s, RO o, const Penztar &p);
// "2024-PT-K00017"
QString RegiszterSorszam(const RegiszterSor &s, const Penztar &p);

// Waits `ms` milliseconds while the events of the program go on (painting, timers), without user input.
void VarakozasEsemenyekkel(int ms);

// Why the order within a day cannot be changed on a desk numbering receipts and expenses apart.
QString NaponBeluliSorrendUzenet();

// The messages of the numbering repair that failed.
QString AtsorszamozasFigyelmeztetes();

class Regiszter {
public:
    Regiszter(Kapcsolat &k, int penztarId) : m_k(k), m_penztarId(penztarId) {}

    // Builds the list. False when the desk is gone. `varakozas` waits before a
    // repeated numbering repair (ms; by default with the events going on).
    // `figyelmeztetes` is set when the numbering stayed broken after three
    // repairs. Numbers inside the closed period are not checked: nothing may renumber them.
    bool epites(const RegiszterSzures &sz, const std::function<void(int)> &varakozas = {}, bool *figyelmeztetes = nullptr);

    const Penztar &penztar() const { return m_penztar; }
    int penztarId() const { return m_penztarId; }
    // The rows in date order.
    const std::vector<RegiszterSor> &sorok() const { return m_sorok; }
    // The display order: indexes into sorok().
    const std::vector<int> &sorrend() const { return m_sorrend; }
    const RegiszterSor &sor(int megjelenitett) const { return m_sorok[size_t(m_sorrend[size_t(megjelenitett)])]; }
    int darab() const { return int(m_sorok.size()); }
    // The displayed position of a voucher; -1 when not listed.
    int pozicio(qint64 id) const;
    QString sorszamSzoveg(const RegiszterSor &s) const { return RegiszterSorszam(s, m_penztar); }

    // Sorting keeps the running balances; DATUM sorts by date, (type,) number.
    void rendezes(RO oszlop, bool csokkeno);
    RO rendezoOszlop() const { return m_rendezo; }
    bool csokkeno() const { return m_csokkeno; }
    // "Sorrend:Név szerint csökkenő"
    QString rendezesFelirat() const;

    bool csakDatum() const { return m_csakDatum; }
    bool szurt() const { return m_szurt; }
    const QStringList &leiras() const { return m_leiras; }
    Penz nyito() const { return m_nyito; }
    Penz zaro() const { return m_zaro; }
    Penz bevetelOsszesen() const { return m_bevetel; }
    Penz kiadasOsszesen() const { return m_kiadas; }
    Penz kerekitesOsszesen() const { return m_kerekites; }
    QDate lezarva() const { return m_penztar.lezartIdoszak; }
    bool lezart(const RegiszterSor &s) const { return lezarva().isValid() && s.datum <= lezarva(); }
    // "Pénztár lezárva 2024.03.31.-ig!", empty when nothing is closed.
    QString lezarasFelirat() const;
    // Cash report preconditions on the built list: empty when it may be printed.
    QString jelentesAkadaly(const RegiszterSzures &sz) const;

private:
    void betoltes(const RegiszterFeltetel &f);
    bool egyenlegszamitas(const RegiszterSzures &sz);
    void osszesites();

    Kapcsolat &m_k;
    int m_penztarId;
    Penztar m_penztar;
    std::vector<RegiszterSor> m_sorok;
    std::vector<int> m_sorrend;
    RO m_rendezo = RO::Datum;
    bool m_csokkeno = false;
    bool m_csakDatum = true;
    bool m_szurt = false;
    QStringList m_leiras;
    Penz m_nyito, m_zaro, m_bevetel, m_kiadas, m_kerekites;
};

// What a deletion or a spoiling came to.
struct RegiszterMuvelet {
    enum Allapot { Rendben, Elutasitva, Megszakitva, Hiba } allapot = Rendben;
    QString uzenet; // shown as a warning unless Rendben or Megszakitva
};
// The question asked: (title, text) -> yes.
using Kerdezo = std::function<bool(const QString &cim, const QString &kerdes)>;

// Deletes a listed voucher and closes the gap of its sequence. `lezarva` is the
// closed-until date the list was built with.
RegiszterMuvelet RegiszterTorles(Kapcsolat &k, const Penztar &p, const RegiszterSor &s, const QDate &lezarva, const Kerdezo &kerdes);
// Spoils a listed voucher (strict mode); it keeps its number.
RegiszterMuvelet RegiszterRontas(Kapcsolat &k, const Penztar &p, const RegiszterSor &s, const QDate &lezarva, const Kerdezo &kerdes);

} // namespace zsk
