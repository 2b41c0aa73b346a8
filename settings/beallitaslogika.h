#pragma once
// The rules of the settings window without widgets: the six categories with
// their rights and help topics, every key with its store and default, the
// choices of the drop-downs with their stored forms, loading a category's
// values and saving them with the checks of the window.

#include <QMap>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace zsk {

struct Munkamenet;

enum class BeallitasKategoria { Cimadatok, Altalanos, Bizonylat, Kezeles, Nyomtato, Szinek };

struct KategoriaAdat {
    BeallitasKategoria kategoria;
    QString felirat;   // the button's caption, also the header of its panel
    QString jog;       // the right that opens it
    QString sugoTema;  // help page of its panel
    bool ceges;        // kept in the company database (else per user)
};
const std::array<KategoriaAdat, 6> &BeallitasKategoriak();
const KategoriaAdat &KategoriaAdatai(BeallitasKategoria k);
// Help page of the start panel.
QString BeallitasokSugoTema();

// Where a key is kept: the company's BEALLITASOK or a per-user section.
struct BeallitasKulcs {
    BeallitasKategoria kategoria;
    QString kulcs;
    bool ceges;
    QString szakasz;   // per-user section; empty for company keys
    QString alap;      // default when nothing is stored
    int hossz = 0;     // longest text a field takes; 0: no text field
    bool szamjegyek = false; // a number field: digits only, at most `hossz` of them
};
// Every key the window edits, in the order of the panels. The default of
// "Automatamentés útvonal" is the one the backup at exit uses
// (`AutomataMentesAlapMappa`).
std::vector<BeallitasKulcs> BeallitasKulcsok();
std::vector<BeallitasKulcs> KategoriaKulcsai(BeallitasKategoria k);

// The company keys by the right of their category (the keys the right guards
// on the server, db/szerepkorok.h).
std::vector<std::pair<QString, QStringList>> CegesBeallitasokJogai();

// A drop-down: what it shows, what is stored for each line, and the line an
// unknown stored value selects.
struct Valasztek {
    QStringList feliratok;
    QStringList ertekek;
    int ismeretlen = 0;
    // The line of a stored value; numbers compare by value ("07" is 7).
    int index(const QString &tarolt) const;
    QString ertek(int index) const;
};

namespace Valasztekok {
const Valasztek &LapTipus();             // "Zsebkassza papírtípus"
const Valasztek &BizonylatokEgyLapon();  // "Bizonylatok száma egy lapon"
const Valasztek &Peldanyszam();          // the two copy counts
const Valasztek &Betutipus();            // "Bizonylat font name", "Lista font name"
const Valasztek &BizonylatFormatum();    // "Költségvetési szerv formátum"
const Valasztek &SzuresIdoszak();        // "Szűrés dátum intervallum"
const Valasztek &MentesFigyelmeztetes(); // "Mentés figyelmeztetés nap"
const Valasztek &AutomataMentes();       // "Automatamentés programból"
const Valasztek &MentesMegtartas();      // "Automatamentés max fájlok"
const Valasztek &DatumFelajanlas();      // "Dátum felajánlás"
const Valasztek &RogzitesiMod();         // "3 soros rögzítés"
const Valasztek &TorzsKereses();         // "Törzs keresés módja"
const Valasztek &PdfExport();            // "PDF AutoEmbedFonts"
const Valasztek &Duplex();               // "Duplex"
} // namespace Valasztekok

// The fonts offered for vouchers and lists; "Palatino Linotype" is the default.
const QStringList &BizonylatBetutipusok();

// "Automata törzsfelvitel": "NEV;", "JOGCIM;", "SZOVEG;" of the ticked boxes, in that order.
QString AutomataTorzsfelvitel(bool nev, bool jogcim, bool szoveg);
inline bool AutomataTorzsfelvitelben(const QString &ertek, const QString &elem) { return ertek.contains(elem); }

// The two voucher colours of "Színes nyomtatás".
inline constexpr quint32 SzinesBevetel = 235;
inline constexpr quint32 SzinesKiadas = 9532226;

// A number field (margins, font size): left empty it becomes "0".
QString SzamMezoErtek(const QString &szoveg);

// The values of a category: key -> stored text.
using BeallitasErtekek = QMap<QString, QString>;

// Reads the keys of a category from their stores, defaults where nothing is
// stored. A number field whose stored value is not a number it could hold
// ("-5", "abc", "123" for two digits) shows its default, never a part of it.
// Company keys need the company connection of `m`; errors go on to the caller.
BeallitasErtekek KategoriaBetoltes(Munkamenet &m, BeallitasKategoria k);

struct BeallitasMentesEredmeny {
    bool mentve = false;
    QString fokusz; // the key whose field takes the focus when nothing was saved
};
// The checks of "&Mentés", then every key of the category: company keys in one
// transaction, per-user values silently. With "A5" the count per page is "1".
// Afterwards the colours and the list font size are taken into memory and
// Enter navigation follows the new choice.
BeallitasMentesEredmeny KategoriaMentes(Munkamenet &m, BeallitasKategoria k, BeallitasErtekek ertekek);

} // namespace zsk
