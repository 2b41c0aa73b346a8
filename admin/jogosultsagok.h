#pragma once
// The rights editor's rules, without widgets. Rights are stored negatively: the
// screen ticks every allowed function and cash desk of one company for one
// user, and saving writes one JOGOSULTSAGOK row per unticked box. The
// company-independent rows (company 0) are never touched here.

#include "db/adatbazis.h"

#include <QSet>
#include <memory>
#include <vector>

namespace zsk {

// One box of the editor: its permission code and caption. The boxes of the
// voucher grid have no caption of their own; they sit in a row and a column.
struct JogDoboz {
    QString kod;
    QString felirat;
    QString racsSor;     // grid row caption, empty outside the grid
    int racsOszlop = -1; // 0 "Bevétel", 1 "Kiadás"
};

struct JogCsoport {
    QString nev;
    int ful; // 0 "&Főbb funkciók [ Alt+F ]", 1 "Törzsadatok, &beállítások [ Alt+B ]"
    std::vector<JogDoboz> dobozok;
};

// Every group of the two tabs with its boxes, in screen order (the cash desks
// are not among them).
const std::vector<JogCsoport> &JogCsoportok();
// The rows and columns of the voucher grid.
const QStringList &ZsebkasszaRacsSorok();
const QStringList &ZsebkasszaRacsOszlopok();
// Every code that has a box, "CEG_BELEPES" included.
const QStringList &JogKodok();

// One cash desk of the chosen company: key = its ID as text, ticked = allowed.
struct JogPenztar {
    QString kulcs;
    QString nev;
    bool kijelolt = true;
};

class JogosultsagSzerkeszto {
public:
    // `felhasznaloId`: the account whose rights are edited. The signed-in
    // company's desks are read through the company connection of `m`.
    JogosultsagSzerkeszto(AdatModul &m, int felhasznaloId, int aktualisCegId);
    ~JogosultsagSzerkeszto();
    JogosultsagSzerkeszto(const JogosultsagSzerkeszto &) = delete;
    JogosultsagSzerkeszto &operator=(const JogosultsagSzerkeszto &) = delete;

    struct Valasztek {
        int id;
        QString nev;
        QString adatbazis;
    };
    // All companies by name; the accounts a copy may come from (not the
    // administrator, not retired) by full name.
    std::vector<Valasztek> cegek();
    std::vector<Valasztek> forrasFelhasznalok();

    // Loads the rights of (company, user): every box ticked, then the stored
    // denials unticked. A desk list that cannot be read warns and stays empty.
    void betoltes(int cegId);
    // The chooser moved to another company: asks about unsaved changes (Yes
    // saves). False when the chooser must go back to the loaded company.
    bool cegValasztas(int cegId);
    // "&Átvét": the rights of (source company, source user) onto the screen;
    // cash desks only when the source company is the loaded one.
    bool masolas(int forrasFelhasznaloId, int forrasCegId);
    // Saves in one transaction; false after its message (nothing written),
    // also when no company has been loaded.
    bool mentes();

    int cegId() const { return m_cegId; }
    bool valtozott() const { return m_valtozott; }
    void valtozas() { m_valtozott = true; }
    bool engedelyezett(const QString &kod) const { return !m_tiltott.contains(kod.toUpper()); }
    void beallitas(const QString &kod, bool engedelyezett);
    const std::vector<JogPenztar> &penztarak() const { return m_penztarak; }
    void penztarBeallitas(size_t i, bool kijelolt);
    // False when the desks of the loaded company could not be read; their
    // stored denials are then kept by the save.
    bool penztarakOlvashatok() const { return m_penztarakOlvashatok; }

    // "&Teljes jog", "Mind kijelöl", "Inverz".
    void teljesJog();
    void mindKijelol();
    void inverz();

private:
    void penztarakOlvasasa(int cegId);
    QStringList tarolt(int cegId, int felhasznaloId);
    void alkalmazas(const QStringList &kodok, bool penztarakkal);

    AdatModul &m_m;
    int m_felhasznalo;
    int m_aktualisCeg;
    int m_cegId = 0;
    bool m_valtozott = false;
    QSet<QString> m_tiltott; // unticked function codes, upper case
    std::vector<JogPenztar> m_penztarak;
    bool m_penztarakOlvashatok = true;
    QStringList m_betoltott; // the stored rows as read at load, to notice another administrator's save
    std::unique_ptr<Kapcsolat> m_masodik;
};

} // namespace zsk
