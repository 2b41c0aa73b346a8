#pragma once
// One database connection of the program on either engine: the embedded engine
// (SQLite, one file per database in the data folder) or the server engine
// (PostgreSQL). Every value travels as a bound parameter; statement texts come
// only from the program's own constants.

#include "hiba.h"

#include <QDate>
#include <QFileDevice>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3;
struct pg_conn;

namespace zsk {

enum class Motor { Sqlite, Postgres };

// The normalised server text and what it names.
struct SzerverCim {
    QString szoveg;     // e.g. "PC1\ORBIVANTEX"
    QString gep;        // host part
    QString peldany;    // instance part, may be empty
    bool helyi = false; // the host part is this computer's name: embedded engine
    Motor motor = Motor::Sqlite;
    QString pgHoszt;    // server engine: host and port
    int pgPort = 5432;
};

// Normalises the server text: empty -> computer + "\ORBIVANTEX"; no backslash ->
// "\ORBIVANTEX" appended; two trailing backslashes -> the host's default instance.
// A server on this computer is the embedded engine; any other host is PostgreSQL
// on that host, the instance part may carry the port ("HOST\5433",
// "HOST\INST,5433" or "HOST\INST:5433").
SzerverCim SzerverNormalizalas(const QString &szerver, const QString &szamitogep);

struct KapcsolatAdatok {
    QString szamitogep;                  // this computer's name in upper case
    SzerverCim szerver;
    QString felhasznalo = QStringLiteral("sa");
    QString jelszo;                      // never shown, never logged
    QString adatmappa;                   // embedded engine: the data folder
    // Server engine: the role every connection takes right after signing in
    // (SET ROLE), so that what it makes belongs to that role. The
    // administrator's own login takes the installation owner this way.
    QString szerepkor;
};

enum class KapcsolatSzerep { Szerver, Rendszer, Ceges };

inline const QString &RendszerAdatbazisNev()
{
    static const QString n = QStringLiteral("zs_kasszak_rendszer");
    return n;
}

// A database name the program may put into statements that cannot bind it.
bool ErvenyesAdatbazisNev(const QString &nev);
// The file of an embedded database in the data folder.
QString AdatbazisFajl(const QString &adatmappa, const QString &nev);
// The embedded engine's files are for their owner alone: the data folder, when
// the program makes it, 0700; every database file 0600 (the engine gives its
// -wal and -shm files the mode of their database).
inline constexpr QFileDevice::Permissions kAdatFajlJogok = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kAdatMappaJogok = kAdatFajlJogok | QFileDevice::ExeOwner;
// Makes the data folder (its parents as usual) unless it exists.
bool AdatmappaLetrehozas(const QString &adatmappa);
// Files and folders of earlier builds: takes from the database file `fajl`
// (when given) and its -wal and -shm what others may do, and so from the data
// folder when it is the program's default one in the user's data location.
void AdatFajlJogokSzukitese(const QString &adatmappa, const QString &fajl);

class Kapcsolat {
public:
    Kapcsolat(KapcsolatSzerep szerep, const QString &qtNev);
    ~Kapcsolat();
    Kapcsolat(const Kapcsolat &) = delete;
    Kapcsolat &operator=(const Kapcsolat &) = delete;

    KapcsolatSzerep szerep() const { return m_szerep; }
    // Closes, then connects to `adatbazis` (the server role ignores the name and
    // opens the administrative connection). An embedded database that has no
    // file is not created here: the caller decides.
    bool kapcsolodas(const KapcsolatAdatok &adatok, const QString &adatbazis, QString *hiba = nullptr);
    bool ujrakapcsolodas(QString *hiba = nullptr);
    // The password of the login changed on the server: reconnecting uses the new one.
    void jelszoFrissites(const QString &jelszo) { m_adatok.jelszo = jelszo; }
    // After a failed connect of an embedded database whose storage failed
    // (no writes taken, no room): the message naming the file and the cause.
    const QString &taroloHiba() const { return m_taroloHiba; }
    void bontas();
    bool nyitva() const;

    Motor motor() const { return m_adatok.szerver.motor; }
    const QString &adatbazis() const { return m_adatbazis; }
    const KapcsolatAdatok &adatok() const { return m_adatok; }
    QSqlDatabase db() const { return QSqlDatabase::database(m_qtNev, false); }

    // Statement helpers: an error throws AdatbazisHiba. Queries and changes
    // (SELECT, INSERT, UPDATE, DELETE, WITH) are prepared once per connection
    // and run again by their text (the server engine: those with values); the
    // rows come whole into the returned query, so the statement is free again
    // at once, also while the caller still reads them.
    QSqlQuery lekerdezes(const QString &sql, const QVariantList &ertekek = {});
    int vegrehajtas(const QString &sql, const QVariantList &ertekek = {});
    // First column of the first row; invalid QVariant when there is no row.
    QVariant egyErtek(const QString &sql, const QVariantList &ertekek = {});
    // Runs an INSERT and returns the new row's ID (RETURNING ID).
    qint64 beszuras(const QString &sql, const QVariantList &ertekek = {});
    // One batch of script text, possibly several statements, no parameters.
    void koteg(const QString &szoveg);
    // A statement prepared once and run for many rows (a table copy). Each run
    // counts as a statement of its own; the values are bound as they are, so a
    // NULL that is copied stays NULL.
    QSqlQuery elokeszites(const QString &sql);
    void futtatas(QSqlQuery &q, const QVariantList &ertekek);
    // Like vegrehajtas, but reports failure instead of throwing.
    bool probal(const QString &sql, const QVariantList &ertekek = {}, QString *hiba = nullptr);

    // Write transactions. The embedded engine takes the write lock at the start,
    // so two writers wait for each other instead of failing halfway.
    void tranzakcioKezdes();
    void jovahagyas();
    void visszavonas() noexcept;
    bool tranzakcioban() const { return m_tranzakcio; }

    // Catalogue questions.
    bool tablaLetezik(const QString &tabla);
    bool mezoLetezik(const QString &tabla, const QString &mezo);
    // Declared width of a text column; -1 when unknown.
    int mezoHossz(const QString &tabla, const QString &mezo);
    QStringList tablak();
    QStringList mezok(const QString &tabla);

    // The LIKE comparison of a column with one bound pattern (see LikeMinta).
    QString like(const QString &oszlop) const;
    // The calendar year of a date column as a whole number.
    QString ev(const QString &oszlop) const;
    // " FOR UPDATE" where the engine locks rows read in a transaction; SQLite
    // already holds the write lock from the start of the transaction.
    QString zarolas() const;

    [[noreturn]] void hibaDobas(const QSqlError &e, const QString &sql) const;

    // The file of an embedded database; empty on the server engine.
    QString fajl() const;

    // The engine's own handle, for bulk work inside db/; null on the other engine.
    sqlite3 *nativSqlite() const;
    pg_conn *nativPg() const;

    // Called before every statement with the connection and the statement text.
    // Tests use it to end the server session in the middle of an operation.
    static std::function<void(Kapcsolat &, const QString &)> utasitasElott;

    // How many prepared statements a connection keeps; the least recently
    // used one goes first.
    static constexpr int kTaroltUtasitasok = 64;

private:
    class UtasitasTar;
    // Runs a statement of the store, preparing it first when it is not there.
    QSqlQuery taroltFuttatas(const QString &sql, const QVariantList &ertekek);

    bool beallitas(QString *hiba);
    bool kapcsolatElveszett() const;
    // Before each statement: an embedded database whose file was removed or
    // moved since it was opened would take the writes into a file nobody sees.
    void fajlEllenorzes() const;
    [[noreturn]] void sqliteHibaDobas(int kod, const QString &szoveg) const;
    void utasitasKezdes(const QString &sql);
    // Passes who works where (the log's environment) to a server session that has not got it yet.
    void naploKornyezetAtadas();
    // Reads the rest of a result, so that a failing row throws here.
    void sorokBeolvasasa(QSqlQuery &q) const;

    KapcsolatSzerep m_szerep;
    QString m_qtNev;
    QString m_adatbazis;
    KapcsolatAdatok m_adatok;
    bool m_tranzakcio = false;
    QString m_taroloHiba;
    std::unique_ptr<UtasitasTar> m_utasitasok;
    int m_naploGeneracio = 0;
};

// Commits explicitly; every other way out rolls back. Inside a transaction
// already open on the connection it joins that one and leaves the end to it.
class Tranzakcio {
public:
    explicit Tranzakcio(Kapcsolat &k) : m_k(k), m_kulso(k.tranzakcioban())
    {
        if (!m_kulso) m_k.tranzakcioKezdes();
    }
    ~Tranzakcio() { if (!m_kesz && !m_kulso) m_k.visszavonas(); }
    void jovahagyas()
    {
        if (!m_kulso) m_k.jovahagyas();
        m_kesz = true;
    }
    // Rolls back at once, e.g. before a message is shown (a joined outer
    // transaction is left to its owner).
    void visszavonas()
    {
        if (!m_kesz && !m_kulso) m_k.visszavonas();
        m_kesz = true;
    }
    Tranzakcio(const Tranzakcio &) = delete;
    Tranzakcio &operator=(const Tranzakcio &) = delete;
private:
    Kapcsolat &m_k;
    bool m_kulso;
    bool m_kesz = false;
};

// A read snapshot: every table of the database as of one moment, for reads
// that must agree with each other while other workstations write. Nothing is
// written inside it; leaving it ends the read transaction. Inside a
// transaction already open on the connection it reads in that one.
class Pillanatkep {
public:
    explicit Pillanatkep(Kapcsolat &k);
    ~Pillanatkep();
    Pillanatkep(const Pillanatkep &) = delete;
    Pillanatkep &operator=(const Pillanatkep &) = delete;
private:
    Kapcsolat &m_k;
    bool m_nyitva = false;
};

// The administrator's work on the tables themselves (the schema, the rights)
// waits this long for a table another session holds, so that a transaction a
// user left open (or a lock she took) never freezes it, nor, queued behind it,
// everybody else's work.
inline constexpr int kZarolasVarakozas = 5;
// The server gave up waiting for such a lock (lock_not_available).
bool ZarolasIdotullepes(const AdatbazisHiba &e);
// What the administrator is told then: `munka` says what the locks were for
// ("jogosultságainak beállításához").
QString ZarolasIdotullepesUzenet(const QString &adatbazis, const QString &munka);
// Until `vege()` every statement on `k` (server engine) waits
// kZarolasVarakozas seconds for a lock at most; then the session's own value
// holds again. `vege()` throws as any statement does; left without it (a
// failure on the way), the value is put back quietly.
class ZarolasVarakozas {
public:
    explicit ZarolasVarakozas(Kapcsolat &k);
    ~ZarolasVarakozas();
    void vege();
    ZarolasVarakozas(const ZarolasVarakozas &) = delete;
    ZarolasVarakozas &operator=(const ZarolasVarakozas &) = delete;
private:
    Kapcsolat &m_k;
    QString m_elozo;
};

// A date column's value: the server engine gives a date, the embedded one ISO
// text. Null for NULL and anything unreadable.
QDate DatumErtek(const QVariant &v);

// The value that stores NULL. A text value is never NULL: an empty text is stored as empty text.
inline QVariant SqlNull() { return QVariant(); }

// The message of an embedded database whose file cannot be used: the file,
// the cause in plain words, and what the user can do.
QString TaroloHibaSzoveg(const QString &fajl, const QString &ok, const QString &teendo);

// The program-wide recovery of a lost server connection, for an operation that
// is safe to repeat and repeats itself once the connections are back (a
// settings value). The application installs it; the connection `k` must be
// one it reopens, and no transaction may be open on the connections.
enum class Helyreallitas { Nincs, Sikerult, Sikertelen };
using KapcsolatHelyreallito = std::function<Helyreallitas(Kapcsolat &k)>;
void KapcsolatHelyreallitoBeallitas(KapcsolatHelyreallito f);
// Nincs when nothing is installed or it cannot help here: the caller passes
// the error on. Sikertelen: the recovery was tried and said so; the program ends.
Helyreallitas KapcsolatHelyreallitas(Kapcsolat &k);

// The loss of the database that broke the running user operation. The
// application sets it for as long as that operation goes on, null otherwise:
// every further statement of the operation, on any connection, throws this
// loss again, so nothing more of it is written after the user was told that
// it did not complete (a window's handler goes on after a nested event such
// as a focus change swallowed the loss).
void MegszakadtMuveletBeallitas(std::shared_ptr<const AdatbazisHiba> hiba);
const AdatbazisHiba *MegszakadtMuvelet();

// Checks that an identifier (table, column) is one of the program's own plain names.
const QString &Azonosito(const QString &nev);
// A server-engine name (a role read from the catalogue) quoted for a statement
// that cannot bind it.
QString IdezettAzonosito(const QString &nev);

} // namespace zsk
