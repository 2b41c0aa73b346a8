/*
 * Opens, creates, lists and drops the program's databases on two engines, PostgreSQL and embedded
 * SQLite, with functions that branch on motor(). An AdatModul carries the connection parameters
 * and the server, system and company connections. parameterekBeolvasasa must fill the parameters
 * first; AdatbazisMegnyitas then reaches the server, settles the password, opens or creates the
 * database and closes the server connection again. Many functions turn an engine error into false
 * or an empty result, some with a text for the user, while others let the exception through to
 * their caller.
 */
#include "adatbazis.h"
#include "naplo.h"
#include "kapcsolatnev.h"
#include "beallitasok.h"
#include "ora.h"
#include "szkriptek.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace zsk {

namespace {

// Qt identifies database connections by name, and adding one under a name in use replaces the
// earlier one, so every connection made here gets a name of its own.
QString ujQtNev(const char *szerep) { return EgyediKapcsolatNev(QString::fromLatin1(szerep)); }

QString gepiErtek(const QString &nev, const QString &alap = QString())
{
    return RegOlvasas(Hatokor::Gep, QString(), nev, alap);
}

// Removes the write-ahead log, its index and a rollback journal beside an
// embedded database file; false when one of them stays.
bool naplokTorlese(const QString &fajl)
{
    bool ok = true;
    for (const char *vege : {"-wal", "-shm", "-journal"}) {
        const QString f = fajl + QLatin1String(vege);
        // A missing file counts as done, and a failed removal does not stop the loop, so the
        // remaining files are still tried. For a file "x" these are "x-wal", "x-shm" and
        // "x-journal".
        if (QFileInfo::exists(f) && !QFile::remove(f)) ok = false;
    }
    return ok;
}

// Quoted identifier of a database name that ErvenyesAdatbazisNev accepted.
QString pgNev(const QString &nev)
{
    // The quotes also keep the letter case: PostgreSQL folds an unquoted name to lower case, and
    // the lookups by datname with the original spelling would then miss it.
    return u'"' + nev + u'"';
}

// The database settings the creation script gives a new database.
QStringList letrehozasSzkript(Motor motor, const QString &nev)
{
    QStringList szkript = Szkript(motor, QStringLiteral("ScriptAdatbazisLetrehozasUtan"));
    szkript.replaceInStrings(QStringLiteral("++ADATBAZISNEV++"), nev);
    return szkript;
}

// The server takes CREATE DATABASE and each setting after it one by one: a
// connection lost in between leaves a database without some of its settings.
// Such a database gets them when it is next opened (nothing when it does not exist).
void beallitasokPotlasa(Kapcsolat &szerver, const QString &nev)
{
    if (szerver.motor() != Motor::Postgres) return;
    // The outer joins give an existing database at least one row, with a NULL when it has no
    // settings, so an empty result means that there is no such database. setrole = 0 limits the
    // rows to settings that apply to every role.
    QSqlQuery q = szerver.lekerdezes(QStringLiteral("SELECT c FROM pg_database d LEFT JOIN pg_db_role_setting s ON s.setdatabase = d.oid AND s.setrole = 0 "
                                                    "LEFT JOIN LATERAL unnest(s.setconfig) c ON true WHERE d.datname = ?"),
                                     {nev});
    if (!q.next()) return;
    QSet<QString> meglevo;
    do {
        // An entry has the form name=value: "work_mem=64MB" yields "work_mem". Lower case on both
        // sides makes the later comparison independent of spelling.
        if (!q.value(0).isNull()) meglevo.insert(q.value(0).toString().section(u'=', 0, 0).toLower());
    } while (q.next());
    const QStringList szkript = letrehozasSzkript(szerver.motor(), nev);
    // Picks the setting's name out of a script line: "ALTER DATABASE x SET work_mem TO '64MB'"
    // gives "work_mem". Lines without such a part are passed over.
    static const QRegularExpression beallitas(QStringLiteral("\\bSET\\s+(\\w+)\\s+TO\\b"), QRegularExpression::CaseInsensitiveOption);
    // The first missing setting is enough to run the whole script, after which there is nothing
    // more to compare.
    for (const QString &sor : szkript) {
        const QRegularExpressionMatch m = beallitas.match(sor);
        if (m.hasMatch() && !meglevo.contains(m.captured(1).toLower())) {
            // Each statement sets one value; running them all again is harmless.
            ScriptFuttatas(szerver, szkript, false);
            return;
        }
    }
}

} // namespace

// Gives the connections their roles and names; connecting happens later, through
// SzerverKapcsolodas.
AdatModul::AdatModul()
    : m_szerver(std::make_unique<Kapcsolat>(KapcsolatSzerep::Szerver, ujQtNev("szerver")))
    , m_rendszer(std::make_unique<Kapcsolat>(KapcsolatSzerep::Rendszer, ujQtNev("rendszer")))
    , m_ceges(std::make_unique<Kapcsolat>(KapcsolatSzerep::Ceges, ujQtNev("ceges")))
{
}

AdatModul::~AdatModul() = default;

// The folder set for the machine wins; a missing or blank value falls back to the user's own data
// folder.
QString AlapAdatmappa()
{
    QString d = gepiErtek(Telepites::AdatokUtvonala()).trimmed();
    return d.isEmpty() ? FelhasznaloiAdatmappa() : d;
}

// Fills the parameters from the machine's settings, then lets the arguments override them. An
// argument counts when it is present, even if empty: an empty jelszo replaces the stored password,
// while nullopt keeps it.
void AdatModul::parameterekBeolvasasa(const QString &szamitogep, const std::optional<QString> &szerverSzoveg,
                                      const std::optional<QString> &felhasznalo, const std::optional<QString> &jelszo)
{
    adatok.szamitogep = szamitogep.toUpper();
    adatok.felhasznalo = gepiErtek(Telepites::SqlUser(), QStringLiteral("sa"));
    // "1" is what AdatbazisMegnyitas writes after the server took the earlier password, so the
    // next start begins with that one. A password stored under SqlPass takes precedence over both
    // defaults.
    const bool regi = gepiErtek(Telepites::OldSqlPass()) == u"1";
    const QString alapJelszo = gepiErtek(regi ? Telepites::KorabbiJelszo() : Telepites::AlapJelszo());
    adatok.jelszo = gepiErtek(Telepites::SqlPass(), alapJelszo);
    QString szerver = gepiErtek(Telepites::Adatforras()).toUpper();
    if (felhasznalo) adatok.felhasznalo = *felhasznalo;
    if (jelszo) adatok.jelszo = *jelszo;
    if (szerverSzoveg) szerver = szerverSzoveg->trimmed().toUpper();
    // Needs adatok.szamitogep, set at the top, because the server name is normalized against the
    // name of this computer.
    adatok.szerver = SzerverNormalizalas(szerver, adatok.szamitogep);
    adatok.adatmappa = AlapAdatmappa();
    adatok.szerepkor.clear();
    weboldal = gepiErtek(Telepites::Weboldal(), Telepites::WeboldalAlap());
    szerepkorok.be = gepiErtek(Telepites::Szerepkorok()).trimmed() == u"1";
    szerepkorok.elotag = gepiErtek(Telepites::SzerepkorElotag(), Telepites::SzerepkorElotagAlap()).trimmed();
}

// Chooses the list of likely causes from two facts: whether the server is on this computer, and
// whether an earlier start has already recorded which password works.
QString KapcsolodasiHibaSzoveg(const AdatModul &m, const QString &s)
{
    const QString nl = QStringLiteral("\r\n");
    QString t = QStringLiteral("Nem sikerült a kapcsolódás a kiszolgálóhoz (") + s + QStringLiteral(")!") + nl + nl
        + QStringLiteral("Lehetséges okok:") + nl;
    const QString zaro = QStringLiteral("További információk a Súgóban, illetve a ") + m.weboldal
        + QStringLiteral(" oldalon olvashatók!");
    const bool helyi = SzerverNormalizalas(s, m.adatok.szamitogep).helyi;
    // A firewall, a wrong computer name or a machine that is switched off can be the cause only
    // when the server is elsewhere.
    if (!helyi) {
        t += QStringLiteral("- a kiszolgáló tűzfala blokkolja a számítógép hálózaton keresztül történő kapcsolódását") + nl
            + QStringLiteral("- a kiszolgáló gép neve nem megfelelően lett megadva a telepítés során") + nl
            + QStringLiteral("- a kiszolgáló gép nincs bekapcsolva") + nl
            + QStringLiteral("- a kiszolgáló gépen az adatok tárolásához szükséges Microsoft SQL szerver nincs elindítva vagy nincs feltelepítve")
            + nl + nl + zaro;
    } else if (!gepiErtek(Telepites::OldSqlPass()).trimmed().isEmpty()) {
        // A non-empty OldSqlPass is left by a start that did reach the server, so this text speaks
        // of updates and restarts rather than of a server that was not installed.
        t += QStringLiteral("- az Ön gépe éppen Windows frissítést telepít és újraindítást igényel") + nl + nl
            + QStringLiteral("Lehetséges megoldások:") + nl
            + QStringLiteral("- Kattintson a program ikonjára jobb egér gombbal, majd válassza a Futtatás rendszergazdaként üzemmódot és nyomja meg az Igen gombot!")
            + nl
            + QStringLiteral("- Indítsa többször újra a számítógépet, illetve telepítse az összes Windows frissítést!\r\n") + nl
            + QStringLiteral("Amennyiben ezek után sem tudja elindítani a programot, akkor az adatok tárolásához szükséges Microsoft SQL szerver alkalmazás megsérült, hívja ügyfélszolgálatunkat a díjmentes helyreállításhoz!");
    } else {
        t += QStringLiteral("- az adatok tárolásához szükséges Microsoft SQL szerver nincs elindítva vagy nincs feltelepítve") + nl
            + QStringLiteral("- a Windows (vagy egyéb) tűzfal blokkolja a program indítását") + nl + nl + zaro;
    }
    return t;
}

void KapcsolodasiHibaUzenet(const AdatModul &m, const QString &szerver)
{
    Figyelmeztetes(KapcsolodasiHibaSzoveg(m, szerver));
}

// A blank cause adds nothing, so the message does not end in a label with no text after it.
static QString HibaOka(const QString &ok)
{
    return ok.trimmed().isEmpty() ? QString() : QStringLiteral("\r\n\r\nA hiba oka: ") + ok.trimmed();
}

// The server's message names the server and ignores adatbazis; the other two name the database.
// The company role leaves the switch and shares the return at the end, so the function has a
// result for any value of szerep.
QString KapcsolodasiHibaSzerepSzerint(const AdatModul &m, KapcsolatSzerep szerep, const QString &adatbazis, const QString &ok)
{
    switch (szerep) {
    case KapcsolatSzerep::Szerver: return KapcsolodasiHibaSzoveg(m, m.adatok.szerver.szoveg) + HibaOka(ok);
    case KapcsolatSzerep::Rendszer:
        return QStringLiteral("Nem sikerült a kapcsolódás a rendszeradatbázishoz (") + adatbazis + QStringLiteral(")!") + HibaOka(ok);
    case KapcsolatSzerep::Ceges: break;
    }
    return QStringLiteral("Nem sikerült a kapcsolódás az adatbázishoz (") + adatbazis + QStringLiteral(")!") + HibaOka(ok);
}

// Connects k with the given login and reports a failure in two independent ways: hiba receives the
// engine's text even when csendes suppresses the message box.
bool SzerverKapcsolodas(AdatModul &m, Kapcsolat &k, const QString &jelszo, const QString &felhasznalo,
                        bool csendes, const QString &adatbazis, QString *hiba)
{
    Homokora h;
    // The trial login goes into a copy, so a refused password leaves m.adatok as it was. The
    // caller stores the one that worked.
    KapcsolatAdatok a = m.adatok;
    a.jelszo = jelszo;
    a.felhasznalo = felhasznalo;
    QString ok;
    if (!k.kapcsolodas(a, adatbazis, &ok)) {
        if (hiba) *hiba = ok;
        // The documented text first, then what the engine said.
        if (!csendes) Figyelmeztetes(KapcsolodasiHibaSzerepSzerint(m, k.szerep(), adatbazis, ok));
        return false;
    }
    // Both engines take "." as the decimal separator in statement text.
    if (k.szerep() == KapcsolatSzerep::Szerver) m.szerverTizedesJel = u'.';
    return true;
}

// Works in two stages: settle the server password, then open nev on k, creating it if it is not
// there. r carries the outcome through both stages. True means that k is open and the accent check
// let the start go on; a refusal there gives false although the connection succeeded.
// parameterekBeolvasasa must have filled m.adatok before.
bool AdatbazisMegnyitas(AdatModul &m, Kapcsolat &k, const QString &nev, const AllapotSor &l)
{
    AllapotIras(l, QStringLiteral("Kapcsolódás a kiszolgálóhoz"));
    const QString master = QStringLiteral("master");
    bool r = false;
    const std::optional<QString> sqlPass = RegErtek(Hatokor::Gep, QString(), Telepites::SqlPass());
    const QString oldPass = gepiErtek(Telepites::OldSqlPass()).trimmed();
    // A workstation of per-user roles holds no password to probe with: the user's own is in the parameters.
    if ((sqlPass && !sqlPass->isEmpty()) || !oldPass.isEmpty() || m.szerepkorModban()) {
        // The password is already settled, so there is a single attempt and its failure is shown
        // at once.
        r = SzerverKapcsolodas(m, m.szerver(), m.adatok.jelszo, m.adatok.felhasznalo, false, master);
    } else {
        // First start after the installation: find which password the server takes.
        const QDateTime t0 = ora().most();
        // The tries that can be followed by another are quiet, so a run through several passwords
        // ends in one message at most.
        if (SzerverKapcsolodas(m, m.szerver(), m.adatok.jelszo, m.adatok.felhasznalo, true, master)) {
            RegIras(Hatokor::Gep, QString(), Telepites::OldSqlPass(), QStringLiteral("0"));
            // A slow failure ends the search: after more than 8640 ms the user gets the connection
            // message, while a refusal after, say, 200 ms moves on to the next password.
            r = true;
        } else if (t0.msecsTo(ora().most()) > 8640) {
            Figyelmeztetes(KapcsolodasiHibaSzoveg(m, m.adatok.szerver.szoveg));
            r = false;
        } else {
            const QString korabbi = gepiErtek(Telepites::KorabbiJelszo());
            if (SzerverKapcsolodas(m, m.szerver(), korabbi, m.adatok.felhasznalo, true, master)) {
                // Kept in the parameters because the loop below connects k with m.adatok.jelszo;
                // the recorded "1" makes parameterekBeolvasasa pick the same password at the next
                // start.
                m.adatok.jelszo = korabbi;
                RegIras(Hatokor::Gep, QString(), Telepites::OldSqlPass(), QStringLiteral("1"));
                r = true;
            } else {
                r = SzerverKapcsolodas(m, m.szerver(), QString(), m.adatok.felhasznalo, false, master);
                if (r) {
                    m.adatok.jelszo.clear();
                    RegIras(Hatokor::Gep, QString(), Telepites::SqlPass(), QString());
                }
            }
        }
    }

    // k may still be open on another database, and then the loop condition would be false at once
    // and nev would never be opened.
    k.bontas();
    const QString fajta = nev == RendszerAdatbazisNev() ? QStringLiteral("Rendszeradatbázis") : QStringLiteral("Céges adatbázis");
    // For a new database this takes two passes: the first fails to connect and creates it, the
    // second connects and leaves by the break. A failed creation sets r to false, which ends the
    // loop.
    while (!k.nyitva() && r) {
        AllapotIras(l, QStringLiteral("Kapcsolódás a ") + fajta + QStringLiteral("hoz"));
        // Has to come before k connects: PostgreSQL applies a database's settings when a session
        // starts, so a session already open would run without them.
        beallitasokPotlasa(m.szerver(), nev);
        QString ok;
        if (SzerverKapcsolodas(m, k, m.adatok.jelszo, m.adatok.felhasznalo, true, nev, &ok)) {
            r = EkezetVizsgalat(k);
            break;
        }
        // An existing database that cannot be opened (refused login, damaged
        // file) is not created again: the user learns why it did not open.
        if (AdatbazisLetezik(m.szerver(), nev) && !(m.reset && nev != RendszerAdatbazisNev())) {
            Figyelmeztetes(KapcsolodasiHibaSzerepSzerint(m, k.szerep(), nev, ok));
            r = false;
            break;
        }
        AllapotIras(l, fajta + QStringLiteral(" létrehozása"));
        // The embedded engine needs an existing data folder for its file; AdatUtvonal gives an
        // empty text when the folder is not there.
        if (m.szerver().motor() == Motor::Sqlite && AdatUtvonal(m.szerver()).trimmed().isEmpty()) {
            r = false;
            Figyelmeztetes(QStringLiteral("Nem sikerült a Microsoft SQL szerver adat útvonalának megállapítása!\r"
                                          "Ellenőrizze, hogy a Microsoft SQL szerver telepítése rendben megtörtént!"));
            break;
        }
        Homokora h;
        // If the user answers no, nothing is dropped, and AdatbazisLetrehozas then refuses a name
        // that still exists, which ends the loop with a message.
        if (m.reset && nev != RendszerAdatbazisNev()) {
            if (Kerdes(QStringLiteral("Biztos benne, hogy törölni kívánja ezt az adatbázist: ") + nev
                           + QStringLiteral("\r(Az adatbázisban lévő összes adat el fog veszni!)"),
                       QStringLiteral("Figyelem"), false))
                AdatbazisTorles(m.szerver(), nev);
        }
        QString letrehozasHiba;
        r = AdatbazisLetrehozas(m.szerver(), nev, &letrehozasHiba);
        if (!r) Figyelmeztetes(QStringLiteral("Nem sikerült a ") + fajta + QStringLiteral(" létrehozása!") + HibaOka(letrehozasHiba));
    }
    // The server connection serves the opening and creating alone, so it is closed whether r is
    // true or false.
    m.szerver().bontas();
    return r;
}

// Sends 'ő' to the engine and compares what comes back, which shows whether such letters survive
// the trip. False means that the user chose not to go on.
bool EkezetVizsgalat(Kapcsolat &k)
{
    const QString kulcs = QStringLiteral("Ékezet vizsgálat induláskor");
    if (RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), kulcs, QStringLiteral("1")) != u"1") return true;
    try {
        if (k.egyErtek(QStringLiteral("SELECT 'ő' AS test")).toString() == QStringLiteral("ő")) return true;
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        // A query that fails says nothing about the letters, so it does not hold up the start.
        return true;
    }
    if (Kerdes(QStringLiteral("A Windows \"non-Unicode\" területi beállítása nem magyar nyelvre van állítva, emiatt bizonyos ékezetek (pl. ő betű) nem lesznek megfelelők!\r"
                              "Javasoljuk, hogy a program futtatása előtt feltétlen állítsa át a Windows \"non-Unicode\" területi beállítását (is) magyar nyelvre!\r\r"
                              "Biztosan futtatni kivánja a programot a nem megfelelő ékezet beállításokkal?"),
               QStringLiteral("Figyelem"), false)) {
        // A yes is remembered for this user and the check is skipped from then on, so the question
        // does not return at each start.
        RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), kulcs, QStringLiteral("0"));
        return true;
    }
    return false;
}

namespace {

// A name a new company may not take: the system database, a name in CEGEK, or a
// database or file of that name already on the engine (any letter case: the
// names differ only by case on some engines and file systems).
bool foglaltNev(Kapcsolat &rendszer, const QString &nev)
{
    // This comparison needs no query, so it is made first.
    if (nev.compare(RendszerAdatbazisNev(), Qt::CaseInsensitive) == 0) return true;
    if (rendszer.egyErtek(QStringLiteral("SELECT count(ID) FROM CEGEK WHERE ADATBAZIS = ?"), {nev}).toLongLong() > 0) return true;
    if (rendszer.motor() == Motor::Postgres)
        return rendszer.egyErtek(QStringLiteral("SELECT 1 FROM pg_database WHERE lower(datname) = lower(?)"), {nev}).isValid();
    const QString fajl = QFileInfo(AdatbazisFajl(rendszer.adatok().adatmappa, nev)).fileName();
    const QDir mappa(rendszer.adatok().adatmappa);
    // Hidden and system files have to be asked for, since QDir leaves them out otherwise. A log
    // left behind without its database file also makes the name taken.
    for (const QString &f : mappa.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        // The database file itself or what the engine leaves beside it.
        for (const char *vege : {"", "-wal", "-shm", "-journal"})
            if (f.compare(fajl + QLatin1String(vege), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

} // namespace

// Keeps the first 15 unaccented letters and digits of the company's name: "Első Kassza" gives
// "ElsKassza", so the result is "zs_kasszak_ElsKassza", or "zs_kasszak_ElsKassza2" when that is
// taken. The name is free at the moment of the check but not reserved, so creation can still find
// it in use.
QString AdatbazisNevKepzes(Kapcsolat &rendszer, const QString &cegnev)
{
    QString alap;
    for (QChar c : cegnev) {
        if (alap.size() >= 15) break;
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')) alap += c;
    }
    // A name written entirely in other characters leaves nothing, and a random number from 0 to
    // 99998 stands in for it.
    if (alap.isEmpty()) alap = QStringLiteral("DB") + QString::number(QRandomGenerator::global()->bounded(99999));
    alap = QStringLiteral("zs_kasszak_") + alap;
    // The first candidate has no number and the second gets 2; the loop goes on until a name is
    // free.
    for (int i = 1;; ++i) {
        const QString nev = i == 1 ? alap : alap + QString::number(i);
        if (!foglaltNev(rendszer, nev)) return nev;
    }
}

// An empty result means that the folder is missing or, on the server, that the setting could not
// be read: PostgreSQL shows data_directory only to logins with sufficient rights.
QString AdatUtvonal(Kapcsolat &szerver)
{
    if (szerver.motor() == Motor::Sqlite) {
        const QString d = szerver.adatok().adatmappa;
        return QFileInfo(d).isDir() ? QDir(d).absolutePath() : QString();
    }
    try {
        return szerver.egyErtek(QStringLiteral("SELECT current_setting('data_directory')")).toString();
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        return QString();
    }
}

// Ends the other sessions of one database. True means that the request went through, not that the
// sessions are gone, because pg_terminate_backend without a waiting time returns at once. The
// embedded engine has no server sessions to end.
bool KapcsolatokBontasa(Kapcsolat &szerver, const QString &nev)
{
    if (szerver.motor() == Motor::Sqlite) return true;
    try {
        szerver.lekerdezes(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE datname = ? AND pid <> pg_backend_pid()"), {nev});
        return true;
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        return false;
    }
}

// Lists the client sessions on the given databases, leaving out this one and those in sajat.
// Engine errors are not caught here and reach the caller.
std::vector<MasikKapcsolat> MasikKapcsolatok(Kapcsolat &szerver, const QStringList &nevek, const QList<qint64> &sajat)
{
    std::vector<MasikKapcsolat> r;
    if (szerver.motor() == Motor::Sqlite) return r;
    for (const QString &n : nevek) {
        // A session over a local socket has no address and a client_port of -1, which is shown as
        // 'helyi gép'. With neither, the column is NULL and the text stays empty. The backend_type
        // condition leaves out the server's own workers, such as autovacuum.
        QSqlQuery q = szerver.lekerdezes(QStringLiteral("SELECT pid, usename, coalesce(host(client_addr), CASE WHEN client_port = -1 THEN 'helyi gép' END), "
                                                        "application_name FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid() "
                                                        "AND backend_type = 'client backend' ORDER BY backend_start"),
                                         {n});
        while (q.next()) {
            const qint64 pid = q.value(0).toLongLong();
            if (sajat.contains(pid)) continue;
            r.push_back({pid, n, q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
        }
    }
    return r;
}

// Unlike the version that takes a name, this one waits for each session to end and reports whether
// all of them did.
bool KapcsolatokBontasa(Kapcsolat &szerver, const QList<qint64> &pidek)
{
    if (szerver.motor() == Motor::Sqlite) return true;
    bool ok = true;
    for (const qint64 pid : pidek) {
        try {
            // Waits up to 5000 ms for the session. One that ended by itself makes
            // pg_terminate_backend return false, but the NOT EXISTS part then counts it as
            // success. The old ok stands on the right of &&, so the query runs for the remaining
            // sessions even after one has failed.
            ok = szerver.egyErtek(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 5000) "
                                                 "OR NOT EXISTS (SELECT 1 FROM pg_stat_activity WHERE pid = ?)"),
                                  {pid, pid})
                     .toBool()
                 && ok;
        } catch (const ZskHiba &) {
            KapcsolatVesztesTovabb();
            // A session of another login needs a right this one may lack.
            ok = false;
        }
    }
    return ok;
}

// 0 is no server process id, so it can stand for "no session" on the embedded engine or a closed
// connection.
qint64 MunkamenetAzonosito(Kapcsolat &k)
{
    if (k.motor() != Motor::Postgres || !k.nyitva()) return 0;
    return k.egyErtek(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
}

// Doubles as an existence test: the text is empty when there is no such database or the query
// fails. On the server the condition on pg_database gives no row for an unknown name.
QString AdatbazisVerzio(Kapcsolat &szerver, const QString &nev)
{
    try {
        if (szerver.motor() == Motor::Sqlite) {
            if (!ErvenyesAdatbazisNev(nev) || !QFileInfo::exists(AdatbazisFajl(szerver.adatok().adatmappa, nev))) return QString();
            return QStringLiteral("SQLite ") + szerver.egyErtek(QStringLiteral("SELECT sqlite_version()")).toString();
        }
        const QVariant v = szerver.egyErtek(QStringLiteral("SELECT current_setting('server_version_num') FROM pg_database WHERE datname = ?"), {nev});
        return v.isValid() ? QStringLiteral("PostgreSQL ") + v.toString() : QString();
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        return QString();
    }
}

bool FajlAdatbazisa(Kapcsolat &szerver, const QString &ut)
{
    if (szerver.motor() != Motor::Sqlite) return false;
    const QFileInfo fi(ut);
    if (!fi.exists()) return false;
    // The file must lie directly in the data folder, not in a subfolder, and the suffix is
    // compared with its letter case.
    return fi.absoluteDir() == QDir(szerver.adatok().adatmappa) && fi.suffix() == u"zskdb";
}

bool OsszesTablaTorlese(Kapcsolat &k)
{
    try {
        // Both engines can roll back dropped tables, and the commit is the last step, so an error
        // on the way leaves by the catch before anything is made final.
        Tranzakcio t(k);
        // The server's change log belongs to a role of its own: the login acts as it for the drop alone.
        NaploSzerepkorben(k, [&] {
            // PostgreSQL refuses to drop a table that views or foreign keys still depend on unless
            // CASCADE is given; SQLite has no such clause.
            const QString vege = k.motor() == Motor::Postgres ? QStringLiteral(" CASCADE") : QString();
            // The views over the tables go first: the embedded engine keeps a view whose table is gone.
            if (k.motor() == Motor::Sqlite) {
                // The names are collected first, so the query over sqlite_master has run to its
                // end before the drops change that same table.
                QStringList nezetek;
                QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'view'"));
                while (q.next()) nezetek << q.value(0).toString();
                for (const QString &n : nezetek) k.koteg(QStringLiteral("DROP VIEW ") + Azonosito(n));
            }
            for (const QString &tabla : k.tablak()) k.koteg(QStringLiteral("DROP TABLE ") + Azonosito(tabla) + vege);
        });
        // Nothing of the database is left: a log made for it later is its first.
        NaploJelTorles(k);
        t.jovahagyas();
        return true;
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        return false;
    }
}

// An invalid name counts as not existing. For the embedded engine the answer rests on the file
// alone and does not tell whether it can be opened; on the server a failed query throws.
bool AdatbazisLetezik(Kapcsolat &szerver, const QString &nev)
{
    if (!ErvenyesAdatbazisNev(nev)) return false;
    if (szerver.motor() == Motor::Sqlite) return QFileInfo::exists(AdatbazisFajl(szerver.adatok().adatmappa, nev));
    return szerver.egyErtek(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {nev}).isValid();
}

// Creates an empty database and applies its settings, but no tables. The name is checked first
// because both the file path and the quoted identifier are built from it.
bool AdatbazisLetrehozas(Kapcsolat &szerver, const QString &nev, QString *hiba)
{
    if (!ErvenyesAdatbazisNev(nev)) {
        if (hiba) *hiba = QStringLiteral("Érvénytelen adatbázisnév: ") + nev;
        return false;
    }
    const QStringList szkript = letrehozasSzkript(szerver.motor(), nev);
    if (szerver.motor() == Motor::Sqlite) {
        const QString fajl = AdatbazisFajl(szerver.adatok().adatmappa, nev);
        if (QFileInfo::exists(fajl)) {
            if (hiba) *hiba = QStringLiteral("Az adatbázis már létezik: ") + nev;
            return false;
        }
        // Logs left by an earlier file of this name belong to no database now;
        // the new file must never meet them.
        if (!naplokTorlese(fajl)) {
            if (hiba) *hiba = QStringLiteral("Egy korábbi adatbázis naplófájlja nem törölhető: ") + nev;
            return false;
        }
        {
            QFile f(fajl);
            // NewOnly makes the open fail if a file of this name appeared after the check above.
            // Creating it here also gives it its access rights before the engine writes to it. The
            // surrounding block closes the file before the connection opens it.
            if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly, kAdatFajlJogok)) {
                if (hiba) *hiba = f.errorString();
                return false;
            }
        }
        Kapcsolat uj(KapcsolatSzerep::Ceges, ujQtNev("letrehozas"));
        // Runs only after this function has created the file, so it cannot remove somebody else's.
        // The connection is closed first because Windows does not delete a file that is open.
        auto eltakaritas = [&] {
            uj.bontas();
            QFile::remove(fajl);
            naplokTorlese(fajl);
        };
        try {
            if (!uj.kapcsolodas(szerver.adatok(), nev, hiba)) {
                // A data folder that takes no writes is the storage's failure, not this creation's.
                if (!uj.taroloHiba().isEmpty()) throw AdatbazisHiba(uj.taroloHiba(), -1, false, true);
                eltakaritas();
                return false;
            }
            if (!ScriptFuttatas(uj, szkript, false, hiba)) {
                eltakaritas();
                return false;
            }
        } catch (...) {
            eltakaritas();
            throw;
        }
        return true;
    }
    try {
        // template0 is required because PostgreSQL accepts an encoding or collation different from
        // the template's only with it. The 'C' collation sorts by byte values, independent of the
        // server's language settings.
        szerver.koteg(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'").arg(pgNev(nev)));
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        if (hiba) *hiba = e.szoveg();
        return false;
    }
    // The script's first statement takes from every login of the server what
    // a new database gives them (connecting, temporary tables); a user's role
    // that slipped in before it is sent away, so no session of the installation's
    // users predates the privileges set on the database later.
    if (!ScriptFuttatas(szerver, szkript, false, hiba)) return false;
    try {
        // A login may end the sessions of roles it is a member of, and the pg_has_role condition
        // keeps to those; any other would raise an error and fail the whole statement. Sessions of
        // the current login itself are left alone.
        szerver.egyErtek(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid() "
                                        "AND usesysid <> (SELECT oid FROM pg_roles WHERE rolname = current_user) AND pg_has_role(usesysid, 'MEMBER')"),
                         {nev});
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        if (hiba) *hiba = e.szoveg();
        return false;
    }
    return true;
}

// True also when the database was not there to begin with, so repeating a drop does no harm.
bool AdatbazisTorles(Kapcsolat &szerver, const QString &nev)
{
    // The system database is never dropped as a company's, whatever a row says.
    if (!ErvenyesAdatbazisNev(nev) || nev.compare(RendszerAdatbazisNev(), Qt::CaseInsensitive) == 0) return false;
    if (szerver.motor() == Motor::Sqlite) {
        const QString fajl = AdatbazisFajl(szerver.adatok().adatmappa, nev);
        // The logs go only with their file: they may hold its last committed changes.
        if (!QFile::remove(fajl) && QFileInfo::exists(fajl)) return false;
        return naplokTorlese(fajl);
    }
    try {
        // PostgreSQL refuses to drop a database that has sessions on it, so those must be closed
        // beforehand, for example with KapcsolatokBontasa; otherwise the result is false.
        szerver.koteg(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(pgNev(nev)));
        return true;
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
        return false;
    }
}

} // namespace zsk
