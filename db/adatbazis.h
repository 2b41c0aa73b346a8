#pragma once
// The data module: the three long-lived connections (server, system, company),
// the connection parameters, and the database lifecycle: opening with creation
// on the spot, naming company databases, and the server-level operations the
// company administration needs.

#include "kapcsolat.h"
#include "uzenet.h"

#include <QStringList>
#include <memory>

namespace zsk {

// Installation values (machine-wide scope, no section).
namespace Telepites {
inline QString ProgramUtvonala() { return QStringLiteral("Program útvonala"); }
inline QString SqlUser() { return QStringLiteral("SQLUSER"); }
inline QString SqlPass() { return QStringLiteral("SQLPASS"); }
inline QString OldSqlPass() { return QStringLiteral("OLDSQLPASS"); }
inline QString Adatforras() { return QStringLiteral("Adatforrás"); }
inline QString AdatokUtvonala() { return QStringLiteral("Adatok útvonala"); }
inline QString AlapJelszo() { return QStringLiteral("Alapértelmezett SQL jelszó"); }
inline QString KorabbiJelszo() { return QStringLiteral("Korábbi SQL jelszó"); }
inline QString Weboldal() { return QStringLiteral("Weboldal"); }
inline QString WeboldalAlap() { return QStringLiteral("www.orbivantex.hu"); }
// "1": on a server every user signs in with a login (role) of their own.
inline QString Szerepkorok() { return QStringLiteral("Kiszolgálói szerepkörök"); }
// The installation's part of the server's role names.
inline QString SzerepkorElotag() { return QStringLiteral("Szerepkör előtag"); }
inline QString SzerepkorElotagAlap() { return QStringLiteral("zsk"); }
} // namespace Telepites

// How the workstation signs in to a server: with the installation's shared
// login (SQLUSER/SQLPASS, the way of earlier installations) or with each
// user's own role, whose name the program makes from the prefix and the
// login name typed.
struct SzerepkorBeallitas {
    bool be = false;
    QString elotag = Telepites::SzerepkorElotagAlap();
};

class AdatModul {
public:
    AdatModul();
    ~AdatModul();
    AdatModul(const AdatModul &) = delete;
    AdatModul &operator=(const AdatModul &) = delete;

    KapcsolatAdatok adatok;          // current connection parameters
    SzerepkorBeallitas szerepkorok;  // the server login of the workstation
    bool reset = false;              // -RESET was given
    QString weboldal = Telepites::WeboldalAlap();
    QChar szerverTizedesJel = u'.';
    QStringList commonSqlMemo;       // scratch script built at run time

    Kapcsolat &szerver() { return *m_szerver; }
    Kapcsolat &rendszer() { return *m_rendszer; }
    Kapcsolat &ceges() { return *m_ceges; }

    // Each user signs in to the server with a role of their own.
    bool szerepkorModban() const { return szerepkorok.be && adatok.szerver.motor == Motor::Postgres; }

    // Reads the installation values and the switches into `adatok`.
    // `szerverSzoveg`, `felhasznalo`, `jelszo`: the switches' values, if given.
    void parameterekBeolvasasa(const QString &szamitogep, const std::optional<QString> &szerverSzoveg,
                               const std::optional<QString> &felhasznalo, const std::optional<QString> &jelszo);

private:
    std::unique_ptr<Kapcsolat> m_szerver, m_rendszer, m_ceges;
};

// The embedded engine's data folder: the installation value, else the user's
// application data folder.
QString AlapAdatmappa();

// Closes `k`, connects it to `adatbazis` with the given login; on failure and
// not `csendes` shows the message for that connection.
bool SzerverKapcsolodas(AdatModul &m, Kapcsolat &k, const QString &jelszo, const QString &felhasznalo,
                        bool csendes, const QString &adatbazis, QString *hiba = nullptr);
// The server failure message for the server text.
QString KapcsolodasiHibaSzoveg(const AdatModul &m, const QString &szerver);
void KapcsolodasiHibaUzenet(const AdatModul &m, const QString &szerver);
// The failure message of a connection of that kind to `adatbazis`, with the engine's reason `ok`.
QString KapcsolodasiHibaSzerepSzerint(const AdatModul &m, KapcsolatSzerep szerep, const QString &adatbazis, const QString &ok);

// Connects `k` to `nev`, creating the database when it cannot be opened.
bool AdatbazisMegnyitas(AdatModul &m, Kapcsolat &k, const QString &nev, const AllapotSor &l = {});
// The accent check; false when the user chose to stop.
bool EkezetVizsgalat(Kapcsolat &k);
// "zs_kasszak_" + up to 15 ASCII letters and digits of the name, made unique:
// never the system database, a name in CEGEK or a database or file that
// already exists on the engine (letter case ignored).
QString AdatbazisNevKepzes(Kapcsolat &rendszer, const QString &cegnev);
// The data folder of the engine; empty on failure.
QString AdatUtvonal(Kapcsolat &szerver);
// Ends the other sessions of a database.
bool KapcsolatokBontasa(Kapcsolat &szerver, const QString &nev);

// A session of another program or workstation on a database of the server.
struct MasikKapcsolat {
    qint64 pid = 0;
    QString adatbazis;
    QString felhasznalo;   // the server login
    QString cim;           // the workstation's address, "helyi gép" over the local socket; empty where the server hides it
    QString program;       // the name the program gave itself ("Zsebkassza GEP2")
};
// The client sessions on the databases `nevek`, apart from this connection's
// and the sessions `sajat`; none on the embedded engine, which cannot see them.
std::vector<MasikKapcsolat> MasikKapcsolatok(Kapcsolat &szerver, const QStringList &nevek, const QList<qint64> &sajat = {});
// Ends the sessions `pidek`, waiting a few seconds for each to go; a session
// already gone counts as ended. False when one stays.
bool KapcsolatokBontasa(Kapcsolat &szerver, const QList<qint64> &pidek);
// The server's id of the connection's session; 0 when it is closed or embedded.
qint64 MunkamenetAzonosito(Kapcsolat &k);
// The engine's version text of a database; empty when there is no such database.
QString AdatbazisVerzio(Kapcsolat &szerver, const QString &nev);
// True when the file is a database in use (an error also counts as true).
bool FajlAdatbazisa(Kapcsolat &szerver, const QString &ut);
// Drops every table (and view) of the connection's database in one transaction.
bool OsszesTablaTorlese(Kapcsolat &k);

// Whether a database exists, and the two engine operations behind CREATE and DROP
// DATABASE. The system database is never dropped.
bool AdatbazisLetezik(Kapcsolat &szerver, const QString &nev);
bool AdatbazisLetrehozas(Kapcsolat &szerver, const QString &nev, QString *hiba = nullptr);
bool AdatbazisTorles(Kapcsolat &szerver, const QString &nev);

} // namespace zsk
