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
} // namespace NaploEsemeny

// The events the program may write itself (`NaploIras`, the view NAPLO_UJ);
// the view refuses every other, so a change of the data is told by the
// triggers alone.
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

// Makes the table, the view the program writes through and the triggers when
// they are missing or not this program's, in one transaction (or the
// caller's). On the server the log belongs to a role of its own that signs in
// nowhere; the triggers write through its functions, and the login gets
// reading only. Throws on a database error.
void NaploEllenorzes(Kapcsolat &k, bool rendszer);
// Whether everything of the log is in place as this program makes it.
bool NaploNaprakesz(Kapcsolat &k, bool rendszer);

// Server engine: what a role of the program may do with the log: read it and
// write events through its view, nothing else (no update, delete, truncate).
// `szerep` is a role name of the program's own or CURRENT_USER. The caller
// needs the right to manage roles; the one place where the log's grants are
// given. Throws on a database error. Nothing on the embedded engine.
void NaploJogokBeallitasa(Kapcsolat &k, const QString &szerep);
// The role that owns the log on the server.
inline QString NaploTulajdonos() { return QStringLiteral("zsk_naplo"); }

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

// A head the check compares with: where it comes from, in words, and its value.
struct IsmertFej {
    QString forras;
    NaploFej fej;
};

// Heads kept on this computer (the user's settings) per database, the last ones
// of printed cash reports and backups.
void NaploFejRogzites(const QString &adatbazis, const QString &forras, const NaploFej &f);
std::vector<IsmertFej> NaploRogzitettFejek(const QString &adatbazis);
// The head and the database named in a backup's information file.
struct InfoFajlFej {
    QString adatbazis;
    NaploFej fej;
};
std::optional<InfoFajlFej> NaploFejInfoFajlbol(const QString &griFajl);

// Every head known for the database of `k`: those the log itself recorded
// (printed cash reports, backups, restores), the information files of those
// backups and of the backups in `mentesMappa`, and those kept on this computer.
std::vector<IsmertFej> NaploIsmertFejek(Kapcsolat &k, const QString &mentesMappa = QString());

struct NaploFejEredmeny {
    IsmertFej ismert;
    bool megvan = false;  // the log has a row of that number
    bool egyezik = false; // and its hash is the head's
};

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
};

// Recomputes the chain row by row and compares it with the heads given.
// Throws on a database error.
NaploEllenorzesEredmeny NaploLancEllenorzes(Kapcsolat &k, const std::vector<IsmertFej> &fejek);
// The outcome in words for the user.
QString NaploEllenorzesSzoveg(const NaploEllenorzesEredmeny &e);

// "Napló ellenőrzése": the check against every known head, its outcome written
// into the log as an event of its own. Throws on a database error.
NaploEllenorzesEredmeny NaploEllenorzesFuttatas(Kapcsolat &k, const QString &mentesMappa = QString());

// Part of the schema check: when the last event of the log is a restore, the
// chain is checked against the heads known (the restored backup's among
// them), the outcome shown when it is not whole, and the check logged.
// Throws on a database error.
void NaploVisszatoltesUtan(Kapcsolat &k);

// The embedded engine's functions of the log (hash, time, who and where), set
// on every connection with the others.
void NaploSqliteFuggvenyekBeallitasa(sqlite3 *h);

} // namespace zsk
