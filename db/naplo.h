#pragma once
// The change log of a database (table NAPLO): one row per event, written in
// the same transaction as the change. The triggers of the audited tables
// write every change of their rows with all columns before and after; the
// program writes the events only it sees (a refused sign-in, a backup, a
// restore, a check, a printed cash report, and on the embedded engine the
// summary of a renumbering). Nobody updates or deletes a row of it.
//
// Each row carries a hash of its own content and of the row before it, so a
// row changed, left out or put in afterwards breaks the chain from there on;
// a chain rewritten from some row to its end is found by the heads printed on
// the cash reports and written beside the backups.
//
// The content of a row, the same on both engines (a moved database keeps its
// chain): the fields SORSZAM, IDO, FELHASZNALO, SZEREP, CIM, GEP, CEG,
// ESEMENY, TABLA, AZONOSITO, PENZTARID, LEIRAS, ELOTTE, UTANA in this order,
// each as its UTF-8 bytes preceded by their count in decimal and a colon;
// whole numbers are written in decimal with a leading minus sign when
// negative and no leading zeros. The row's HASH is the lower-case hexadecimal
// SHA-256 of the previous row's HASH followed by the lower-case hexadecimal
// SHA-256 of the content (128 ASCII characters); before the first row stands
// a HASH of 64 zeros. SORSZAM runs from 1 without gaps. IDO is the moment in
// UTC as "yyyy-MM-ddTHH:mm:ss.zzzZ" (24 characters) on both engines; rows of
// the first form ("yyyy-MM-dd HH:mm:ss.zzz", local time of whoever wrote it)
// verify as they stand, since a row's hash covers its text, whatever it is.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

struct sqlite3;
class QSqlQuery;

namespace zsk {

class Kapcsolat;

// Who works where: every row written on any connection of the process takes
// it. The program sets it at sign-in and company entry.
struct NaploKornyezet {
    QString felhasznalo;  // the program user's login name
    QString gep;          // the workstation's name
    QString ceg;          // the company in use
};
void NaploKornyezetBeallitas(const NaploKornyezet &k);
NaploKornyezet NaploKornyezetLekerdezes();
// Rises with every change, so a server connection passes the new one on.
int NaploKornyezetGeneracio();

// The event names the program writes itself (the triggers name theirs).
namespace NaploEsemeny {
inline QString Atsorszamozas() { return QStringLiteral("Átsorszámozás"); }
inline QString SikertelenBejelentkezes() { return QStringLiteral("Sikertelen bejelentkezés"); }
inline QString Mentes() { return QStringLiteral("Mentés"); }
inline QString Visszatoltes() { return QStringLiteral("Visszatöltés"); }
inline QString Ellenorzes() { return QStringLiteral("Napló ellenőrzése"); }
inline QString Penztarjelentes() { return QStringLiteral("Pénztárjelentés nyomtatása"); }
// The first row of a log, with the log's identity, and after it one row for
// each row the followed tables held then.
inline QString Indulas() { return QStringLiteral("Napló indítása"); }
inline QString KezdoAllapot() { return QStringLiteral("Kezdő állapot"); }
// The schema check found the log's triggers missing or changed and made them anew.
inline QString Helyreallitas() { return QStringLiteral("A napló követése helyreállítva"); }
// The database moved here from the other engine, its log with it.
inline QString Athelyezes() { return QStringLiteral("Áthelyezés"); }
} // namespace NaploEsemeny

// The events any login that works with the data may write (`NaploIras`, the
// view NAPLO_UJ); the view refuses every other, so a change of the data is told
// by the triggers alone, and the log's upkeep by `NaploSajatIras` alone. A head
// such a row names ("fej", "ellenorzott_fej" in its details) must be a row of
// this log.
const QStringList &NaploKozvetlenEsemenyek();

// Every event name the log of a company or of the system database can hold, in
// the order the log window offers them.
QStringList NaploEsemenyNevek(bool rendszer);

// One row of the log.
struct NaploSor {
    qint64 sorszam = 0;
    QString ido;          // "yyyy-MM-ddTHH:mm:ss.zzzZ", UTC
    QString felhasznalo;
    QString szerep;       // server engine: the role of the session
    QString cim;          // server engine: the client's address
    QString gep;
    QString ceg;
    QString esemeny;
    QString tabla;        // the table of the row touched
    qint64 azonosito = 0; // its ID
    int penztarId = 0;
    QString leiras;
    QString elotte;       // the row before, as JSON; empty for a new row
    QString utana;        // the row after, as JSON; empty for a deleted row
    QString hash;
};

// The time of a row in local time (either form), and as the screens show it
// ("2024.03.05. 10:22:11"); the text itself when it is neither form.
QDateTime NaploIdo(const QString &ido);
QString NaploIdoSzoveg(const QString &ido);
// The start of a local day as a bound for IDO.
QString NaploIdoKorlat(const QDate &nap);

// The columns of a row in the order of NaploSor, for a SELECT, and the row
// read from a query that selected them.
const QString &NaploOszlopLista();
NaploSor NaploSorLekerdezesbol(const QSqlQuery &q);

// The hash of 64 zeros before the first row.
const QString &NaploKezdoHash();
// The canonical content of a row (see above) and its HASH after `elozo`.
QByteArray NaploTartalom(const NaploSor &s);
QString NaploHashSzamitas(const QString &elozo, const NaploSor &s);

// The tables whose rows the log follows.
const QStringList &NaploKovetettTablak(bool rendszer);

// What the schema check found of the log and what it did.
struct NaploJavitas {
    enum Allapot {
        Rendben,       // in place (or only its mark set)
        Letrehozva,    // a new log, its first rows the state of the data
        Frissitve,     // an older program's, or of tables the check itself rebuilt
        Helyreallitva, // triggers missing, switched off or changed behind the program: made anew, a row says so
    } allapot = Rendben;
    bool hianyzott = false; // the log's table was gone from a database that had one
    QStringList hibak;      // what was wrong, when repaired
};
// Makes the table, the view the program writes through and the triggers when
// they are missing or not this program's, in one transaction (or the
// caller's). A new log begins with a row "Napló indítása" (the log's
// identity) and one "Kezdő állapot" row for each row the followed tables
// hold. On the server the log belongs to a role of its own that signs in
// nowhere; the triggers write through its functions, and the login gets
// reading only. `tablakValtoztak`: the caller has just changed the followed
// tables (an upgrade, a table made anew), so their triggers are expected to
// differ. Throws on a database error.
NaploJavitas NaploEllenorzes(Kapcsolat &k, bool rendszer, bool tablakValtoztak = false);
// The followed tables' columns as they stand (names, types, widths), to tell
// whether a step of the schema check changed them.
QString NaploTablaAllapot(Kapcsolat &k, bool rendszer);
// The warning a missing log or a repair deserves; empty when neither.
QString NaploJavitasSzoveg(const NaploJavitas &j, const QString &adatbazis);
// The log's identity: the hash of its first row, which for a log of this
// program carries an identity drawn at random, so no two logs share it; a
// restore of an older backup keeps it. Empty for a log without rows.
QString NaploAzonosito(Kapcsolat &k);
// Forgets that the database had a log: its tables are all gone, it starts anew.
void NaploJelTorles(Kapcsolat &k);
// Whether everything of the log is in place as this program makes it.
bool NaploNaprakesz(Kapcsolat &k, bool rendszer);

// Server engine: the role that owns the log, its view and its functions, and
// signs in nowhere: "<prefix>_naplo", the prefix being the installation's
// (the machine-wide "Szerepkör előtag"), so "zsk_naplo" by default. The
// installation's owner makes it with the log and acts as it only for the
// log's upkeep; what the users may do with the log the rights scripts of the
// databases give. Throws ZskHiba when the prefix is not one the program takes.
QString NaploTulajdonos();
// Server engine: `munka` with the role that owns the log now taken (its own
// role, or the installation's owner where a restore gave the log back to it),
// in one transaction (or the caller's); the login is no member of it
// afterwards unless it was before. The caller administers that role (the
// installation's owner does). Nothing is taken where there is no log, nor on
// the embedded engine.
void NaploSzerepkorben(Kapcsolat &k, const std::function<void()> &munka);

// An event the program writes itself, in the caller's transaction when one is open.
struct NaploBejegyzes {
    QString esemeny;
    QString leiras;
    QString utana;        // details as JSON
    QString tabla;
    qint64 azonosito = 0;
    int penztarId = 0;
};
void NaploIras(Kapcsolat &k, const NaploBejegyzes &b);
// A row of the log's own upkeep (a restore, a repair of its triggers, a move,
// a renumbering's summary on the embedded engine), written past the view: on
// the server as the log's own role, so only a login that administers that role
// (the installation's owner) can; the view takes none of these events.
void NaploSajatIras(Kapcsolat &k, const NaploBejegyzes &b);

// Around statements that change voucher numbers only: the vouchers shifted do
// not get a row each, the renumbering gets one per desk, with the years, the
// numbers it covers and the count. The server writes that row itself for each
// such statement; the embedded engine collects what its triggers saw and
// `lezaras` writes it, inside the transaction.
class NaploAtsorszamozas {
public:
    explicit NaploAtsorszamozas(Kapcsolat &k);
    ~NaploAtsorszamozas();
    NaploAtsorszamozas(const NaploAtsorszamozas &) = delete;
    NaploAtsorszamozas &operator=(const NaploAtsorszamozas &) = delete;
    void lezaras();

private:
    Kapcsolat &m_k;
    sqlite3 *m_h = nullptr;
    bool m_sajat = false;
};

// The chain's head: its last row's number and hash (0 and zeros when empty).
struct NaploFej {
    qint64 sorszam = 0;
    QString hash;
    bool operator==(const NaploFej &) const = default;
};
NaploFej NaploFejLekerdezes(Kapcsolat &k);
// How many leading digits of a hash the printouts show, and the fewest a head
// typed in from paper must give: 64 bits, more than anyone can match by trying.
constexpr int NaploNyomtatottHashHossz() { return 16; }
// "1234:9f86d0..." and back.
QString NaploFejSzoveg(const NaploFej &f);
std::optional<NaploFej> NaploFejOlvasas(const QString &szoveg);
// The key of the head in a backup's information file (section "Mentés információ").
inline QString NaploFejKulcs() { return QStringLiteral("Napló fej"); }

// Heads typed in from printed cash reports, one a line: the row's number and
// at least the hash's first NaploNyomtatottHashHossz() digits, as the paper
// shows them ("Változásnapló: 1 234. sor, 9f86d081…", "1234: 9f86d081884c7d65");
// spaces inside the number and the hash are left out, empty lines skipped.
// False with the line and the reason in `hiba`.
struct IsmertFej;
bool NaploKeziFejek(const QString &szoveg, std::vector<IsmertFej> &fejek, QString *hiba);

// A head the check compares with: where it comes from, in words, and its value.
struct IsmertFej {
    QString forras;
    NaploFej fej;         // a head typed in may give the hash's beginning only
    enum Fajta { Naplo, InfoFajl, Gep, Kezi } fajta = Naplo; // recorded by the log, a backup's file, this computer, typed from paper
    // Not compared: a restore replaced the chain beyond its point after this
    // head had been made ("a napló 41. sorában feljegyzett visszatöltés óta ...").
    QString visszavonva;
    // For a head that disagrees: a restore it may be older than.
    QString megjegyzes;
};

// Heads kept on this computer (the user's settings) per log, keyed by the
// database's name and the log's identity, so a database of the same name
// elsewhere or made anew shares none: the last ones of printed cash reports
// and backups.
void NaploFejRogzites(Kapcsolat &k, const QString &forras, const NaploFej &f);
std::vector<IsmertFej> NaploRogzitettFejek(Kapcsolat &k);
// The key of the log's identity in a backup's information file.
inline QString NaploAzonositoKulcs() { return QStringLiteral("Napló azonosító"); }
// The head, the database and the log's identity (empty in an older file) named
// in a backup's information file.
struct InfoFajlFej {
    QString adatbazis;
    NaploFej fej;
    QString azonosito;
};
std::optional<InfoFajlFej> NaploFejInfoFajlbol(const QString &griFajl);

// Every head known for the database of `k`: those the log itself recorded
// (printed cash reports, backups, restores), the information files of those
// backups and of the backups in `mentesMappa` (of this database's name and,
// when the file tells it, of this log's identity), those kept on this computer,
// and `kezi` (typed in from paper). A head a restore of the log retired (one
// beyond the restored point that was known when the restore replaced the
// chain) is marked so; a typed head never is.
std::vector<IsmertFej> NaploIsmertFejek(Kapcsolat &k, const QString &mentesMappa = QString(), const std::vector<IsmertFej> &kezi = {});

// The restore's row, written into the loaded backup `betoltott` (when it has
// a log) before it takes the place of database `elozo` (null when there is
// none): the backup's file and its head as its information file gives it,
// the head the loaded log has, the head the replaced database had, and every
// head known then beyond the restored point (the information files in
// `mentesMappak`, this computer's), which belonged to the chain it replaces:
// retired, kept for the record, no longer compared. Throws on a database error.
void NaploVisszatoltesIras(Kapcsolat &betoltott, Kapcsolat *elozo, const QString &fajl, const QString &infoFajl,
                           const QStringList &mentesMappak);

struct NaploFejEredmeny {
    IsmertFej ismert;
    bool megvan = false;  // the log has a row of that number
    bool egyezik = false; // and its hash is the head's
};

// A record of a followed table whose current state the log cannot account
// for: none of its rows names it, or its last one tells other values, or tells
// its deletion; or a record the log holds is gone without its deletion.
struct NaploElteres {
    QString tabla;
    QString kulcs;        // the record's ID, a setting's name
    qint64 sorszam = 0;   // the last row of the log about it; 0 when none
    QString ok;
};
struct NaploEgyeztetesEredmeny {
    qint64 elteresek = 0;
    std::vector<NaploElteres> peldak; // the first ten
};
// Every record of the followed tables against the last state the log told of
// it (a voucher's number and stamp aside, which a renumbering shifts with one
// row per desk; a company's backup time, which the backup's row tells). Reads
// in one snapshot. Throws on a database error.
NaploEgyeztetesEredmeny NaploEgyeztetes(Kapcsolat &k);
// "bizonylat (ID 12): eltér attól, amit a napló utoljára (a(z) 40. sorban) feljegyzett"
QString NaploElteresSzoveg(const NaploElteres &e);

struct NaploEllenorzesEredmeny {
    bool ep = true;
    qint64 sorok = 0;
    NaploFej fej;
    // The first row where the chain breaks; 0 when none. With `fejSzerint` the
    // rows verify one after the other, but a head says the log was rewritten
    // at this row or before it.
    qint64 elsoHibas = 0;
    bool fejSzerint = false;
    QString hibaOka;
    std::optional<NaploSor> hibasSor;
    std::vector<NaploFejEredmeny> fejek;
    // The full check only: the data against the log, a log begun anew because
    // the one before was gone, and the rows of repairs of its triggers.
    std::optional<NaploEgyeztetesEredmeny> egyeztetes;
    bool ujraindult = false;
    QStringList helyreallitasok;
};

// Recomputes the chain row by row and compares it with the heads given.
// Throws on a database error.
NaploEllenorzesEredmeny NaploLancEllenorzes(Kapcsolat &k, const std::vector<IsmertFej> &fejek);
// The outcome in words for the user.
QString NaploEllenorzesSzoveg(const NaploEllenorzesEredmeny &e);

// "Napló ellenőrzése": the chain against every known head and the heads typed
// in (`kezi`), the data against the log; whole only when all of it agrees.
// Its outcome is written into the log as an event of its own. Throws on a
// database error.
NaploEllenorzesEredmeny NaploEllenorzesFuttatas(Kapcsolat &k, const QString &mentesMappa = QString(), const std::vector<IsmertFej> &kezi = {});

// Part of the schema check: when the last event of the log is a restore, the
// chain is checked against the heads known (the restored backup's among
// them), the outcome shown when it is not whole, and the check logged.
// Throws on a database error.
void NaploVisszatoltesUtan(Kapcsolat &k);

// The embedded engine's functions of the log (hash, time, who and where), set
// on every connection with the others.
void NaploSqliteFuggvenyekBeallitasa(sqlite3 *h);

} // namespace zsk
