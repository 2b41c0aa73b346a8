#pragma once
// The local store (machine-wide and per-user values in named sections) and the
// company settings of the BEALLITASOK table.

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace zsk {

class Kapcsolat;

enum class Hatokor { Gep, Felhasznalo };

// Where the two scopes live: INI files under $XDG_CONFIG_DIRS (first entry,
// default /etc/xdg) and $XDG_CONFIG_HOME (default ~/.config), in
// ORBIVANTEX/KasszaKonyv.conf. Secret values (the SQL password and the
// installation's default passwords) sit in a file of their own beside it,
// KasszaKonyv.titok.conf, readable by its owner only.
QString BeallitasFajl(Hatokor h);
QString TitokFajl(Hatokor h);
bool TitkosKulcs(const QString &nev);

// The value, or `alap` when the section or the value is missing. Never creates anything.
QString RegOlvasas(Hatokor h, const QString &szakasz, const QString &nev, const QString &alap = QString());
// The value when it exists.
std::optional<QString> RegErtek(Hatokor h, const QString &szakasz, const QString &nev);
// Writes the value, creating the section when needed; true when the file took it.
bool RegIras(Hatokor h, const QString &szakasz, const QString &nev, const QString &ertek);
// Several values of one section with one write of each file (a thousand marks
// at once); true when the files took them.
bool RegIrasok(Hatokor h, const QString &szakasz, const std::vector<std::pair<QString, QString>> &ertekek);
// Removes the value; true when it is gone (or never was there).
bool RegTorles(Hatokor h, const QString &szakasz, const QString &nev);

// The company key of the first-use hint: the one company setting outside the
// settings window that every user writes (dismissing the hint).
inline QString ElsoIndulasKulcs() { return QStringLiteral("Elso indulas figyelmeztetes"); }

// Company settings (case-insensitive keys). A NULL value reads as empty text.
// Database errors propagate to the program-wide handler.
QString BeallitasOlvasas(Kapcsolat &k, const QString &kulcs, const QString &alap = QString());
// Inserts or updates; on failure warns "A beállítást (<kulcs>) nem sikerült elmenteni!".
bool BeallitasMentes(Kapcsolat &k, const QString &kulcs, const QString &ertek);
// Several company settings in one transaction: all of them are written or none.
// A failure warns as above for the key that failed; a lost connection goes on
// to the program-wide handler.
bool BeallitasokMentese(Kapcsolat &k, const std::vector<std::pair<QString, QString>> &ertekek);

// Section names used across the program.
namespace Szakasz {
inline QString Beallitasok() { return QStringLiteral("Beállítások"); }
inline QString Nyomtatas() { return QStringLiteral("Nyomtatás"); }
inline QString Szinek() { return QStringLiteral("Színek"); }
inline QString AblakMeret() { return QStringLiteral("AblakMeret"); }
inline QString GridParameter() { return QStringLiteral("GridParameter"); }
inline QString Running() { return QStringLiteral("Running"); }
inline QString Rendszeruzenet() { return QStringLiteral("Rendszeruzenet"); }
} // namespace Szakasz

// The program's folder in the user's data location
// (~/.local/share/ORBIVANTEX/Zsebkassza): the default data folder of the
// embedded engine.
QString FelhasznaloiAdatmappa();
// The default folder of the automatic backups ("Automatamentés útvonal"):
// "Automatikus mentés" in the folder above, the user's own; the program
// folder is not the user's to write.
QString AutomataMentesAlapMappa();

// A per-user value of the program's settings (section "Beállítások").
inline QString HelyiBeallitas(const QString &nev, const QString &alap = QString())
{
    return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), nev, alap);
}

} // namespace zsk
