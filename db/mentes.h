#pragma once
// Backups of one database as a file of this computer, on either engine. The
// embedded engine copies its database file as it lies on the disk when the
// write-ahead log can be emptied at once (holding the write lock meanwhile),
// and otherwise page by page with SQLite's online backup, so other
// connections may go on working; the server engine
// runs pg_dump (custom format) and pg_restore of the PostgreSQL client with the
// installation's login, the password handed over in a password file readable
// by its owner only.
//
// A backup file appears under its name only when it is complete. A restore
// first loads the file under a temporary database name and checks it; only a
// good copy is then swapped in for the current database.

#include "kapcsolat.h"

#include <QTemporaryFile>

#include <functional>
#include <memory>
#include <vector>

namespace zsk {

enum class MentesFormatum { Ismeretlen, Sqlite, Postgres };
// The engine whose backup the file is, read from its first bytes.
MentesFormatum MentesFajlFormatum(const QString &fajl);
inline MentesFormatum MotorFormatuma(Motor m) { return m == Motor::Sqlite ? MentesFormatum::Sqlite : MentesFormatum::Postgres; }
// "SQLite" / "PostgreSQL".
QString MotorMegnevezes(Motor m);

// The engine's own version ("SQLite 3.40.1", "PostgreSQL 150018"); empty on failure.
QString MotorVerzio(Kapcsolat &k);

// A database name no company gets (AdatbazisNevKepzes never makes "__"):
// "zs_kasszak__" + `jel` + ten random letters and digits.
QString IdeiglenesAdatbazisNev(char jel);

// The checksum of a file (BLAKE2b-256, hex); empty when it cannot be read.
QString FajlEllenorzoOsszeg(const QString &fajl);

// Writes a backup of database `nev` into `cel`, replacing a file of that name
// only when the new one is complete. Nothing is left behind on failure.
// `ellenorzoOsszeg` receives the checksum of the written file.
// `kozzetetelElott` is called with the checksum once the file is complete on
// the disk and just before it takes its name; false from it stops the backup
// with nothing published.
bool AdatbazisMentesFajlba(const KapcsolatAdatok &a, const QString &nev, const QString &cel, QString *ellenorzoOsszeg = nullptr,
                           QString *hiba = nullptr, const std::function<bool(const QString &)> &kozzetetelElott = {});

// A file written under a temporary, hidden name beside its final place: it
// takes its name only at `kozzetetel`, and is removed if that never comes.
class IdeiglenesFajl {
public:
    explicit IdeiglenesFajl(const QString &cel);
    ~IdeiglenesFajl();
    IdeiglenesFajl(const IdeiglenesFajl &) = delete;
    IdeiglenesFajl &operator=(const IdeiglenesFajl &) = delete;

    // False when the folder did not take the file.
    bool nyitva() const { return m_nyitva; }
    const QString &hiba() const { return m_hiba; }
    QString ut() const;
    // The open file's descriptor, for the engine writing into it by its name.
    int leiro() const;
    bool iras(const QByteArray &adat);
    // Closes the file and flushes it to the disk; nothing more can be written.
    bool lezaras();
    // Flushes the file to the disk and gives it its final name, replacing an older file.
    bool kozzetetel();

private:
    QString m_cel;
    std::unique_ptr<QTemporaryFile> m_fajl;
    bool m_nyitva = false;
    bool m_lezarva = false;
    QString m_hiba;
};

// A backup loaded into a database of a temporary name, not yet in use. It is
// dropped again when the object goes away without having been swapped in.
class BetoltottMentes {
public:
    BetoltottMentes() = default;
    ~BetoltottMentes();
    BetoltottMentes(BetoltottMentes &&o) noexcept;
    BetoltottMentes &operator=(BetoltottMentes &&o) noexcept;
    BetoltottMentes(const BetoltottMentes &) = delete;
    BetoltottMentes &operator=(const BetoltottMentes &) = delete;

    bool ures() const { return m_nev.isEmpty(); }
    const QString &nev() const { return m_nev; }
    // Drops the temporary database now.
    void eldobas();
    // Takes charge of the temporary database `nev`.
    void atvetel(const KapcsolatAdatok &a, const QString &nev);
    // The database has got its final name: nothing to drop any more.
    void elengedes() { m_nev.clear(); }

private:
    KapcsolatAdatok m_adatok;
    QString m_nev;
};

// Checks the backup file and loads it under a temporary name. The file must
// match `ellenorzoOsszeg`, the checksum taken when it was written (when not
// empty). Embedded engine: a copy in the data folder, its checksum taken as it
// is copied while SQLite's structural check reads the file; server engine:
// `pg_restore --list` first, then a new database filled by pg_restore in one
// transaction.
// The loaded database must hold the table `jelzoTabla` (CEGEK for the system
// database, PENZMOZGASOK for a company). `szerver` is the engine's
// administrative connection, open.
bool MentesBetoltes(Kapcsolat &szerver, const QString &fajl, const QString &jelzoTabla, const QString &ellenorzoOsszeg,
                    BetoltottMentes &eredmeny, QString *hiba = nullptr);

// One database of a swap: `uj` takes the place of `adatbazis`; without `uj`
// the database is removed. A database another session has open refuses the
// swap; the caller ends such sessions first, once the user agreed.
struct CsereTetel {
    QString adatbazis;
    BetoltottMentes *uj = nullptr;
};

// Swaps the loaded backups in. Either every database changes or none does
// (`hasznalatban` tells when another connection held one of them); the
// replaced databases are removed afterwards.
bool AdatbazisCsere(Kapcsolat &szerver, std::vector<CsereTetel> &tetelek, QString *hiba = nullptr, bool *hasznalatban = nullptr);

} // namespace zsk
