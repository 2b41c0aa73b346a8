/*
 * Carries the accounts, companies and denials recorded in the system database over into PostgreSQL
 * roles, memberships, grants and row policies. An account has a login role; a company has one
 * NOLOGIN role per function right, and the login roles are made members of these or taken out of
 * them. Roles belong to the whole server, while the rights scripts act inside one database, so the
 * roles are made first and the scripts that name them run afterwards. A script leaves a stamp in
 * its database, and the ...Rendben checks build the same script again just to compare that stamp.
 * TelepitesJogainakAlkalmazasa goes through the whole sequence: accounts, companies and the system
 * script in one transaction, then the company databases one after another.
 */
#include "szerepkorok.h"

#include "beallitasok.h"
#include "jelszo.h"
#include "jogok.h"
#include "kapcsolatnev.h"
#include "naplo.h"
#include "szkriptek.h"
#include "szoveg.h"
#include "uzenet.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

#include <libpq-fe.h>

namespace zsk {

namespace {

// A login name containing this mark, in upper or lower case, belongs to a retired account;
// TelepitesJogainakAlkalmazasa drops the role of such an account instead of setting it up.
const QString kTorolt = QStringLiteral("-DELETED-");

// Holds which setting keys each right code governs. The static is built empty at the first call,
// and CegesBeallitasJogokBeallitas replaces its whole content.
BeallitasJogok &beallitasJogok()
{
    static BeallitasJogok j;
    return j;
}

// Prefix "abc" and company 1 give "abc_c1". Whoever searches role names by this must add the
// underscore, or company 1 would also find the roles of company 12 ("abc_c12_...").
QString cegElotag(const QString &elotag, int cegId) { return elotag + QStringLiteral("_c") + QString::number(cegId); }

// The prefix goes into role names and is put unquoted into the system script, so the functions
// that change roles refuse a bad one here before they build any statement.
void elotagEllenorzes(const QString &elotag)
{
    if (!SzerepkorElotagErvenyes(elotag))
        throw ZskHiba(QStringLiteral("A szerepkörök előtagja (%1) érvénytelen: kisbetűvel kezdődjön, és legfeljebb 16 kisbetűből vagy számjegyből álljon!")
                          .arg(elotag));
}

bool szerepkorLetezik(Kapcsolat &k, const QString &nev)
{
    return k.egyErtek(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {nev}).isValid();
}

// CREATE ROLE has no IF NOT EXISTS in PostgreSQL, so the catalogue is asked first. Roles are
// server-wide: one made over any database's connection is found from all the others.
void csoportLetrehozas(Kapcsolat &k, const QString &nev)
{
    if (!szerepkorLetezik(k, nev)) k.koteg(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(IdezettAzonosito(nev)));
}

// The roles `tag` is a direct member of whose names begin with `eleje`.
QSet<QString> tagsagok(Kapcsolat &k, const QString &tag, const QString &eleje)
{
    QSet<QString> r;
    // starts_with compares literally. With LIKE the underscores in the role names would act as
    // wildcards.
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT g.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                                              "JOIN pg_roles u ON u.oid = m.member WHERE u.rolname = ? AND starts_with(g.rolname, ?)"),
                               {tag, eleje});
    while (q.next()) r.insert(q.value(0).toString());
    return r;
}

// The full name serves as the prefix to narrow the query, but longer names can begin with it too
// ("abc_c1_tp2" also brings "abc_c1_tp21"), so the exact match is decided on the returned set.
bool tagja(Kapcsolat &k, const QString &tag, const QString &csoport)
{
    return tagsagok(k, tag, csoport).contains(csoport);
}

// Brings the membership to the wanted state and sends nothing when it is already so, which lets
// callers repeat it freely.
void tagsag(Kapcsolat &k, const QString &tag, const QString &csoport, bool legyen)
{
    const bool van = tagja(k, tag, csoport);
    if (legyen && !van) k.koteg(QStringLiteral("GRANT %1 TO %2").arg(IdezettAzonosito(csoport), IdezettAzonosito(tag)));
    if (!legyen && van) k.koteg(QStringLiteral("REVOKE %1 FROM %2").arg(IdezettAzonosito(csoport), IdezettAzonosito(tag)));
}

// Turns the false result of ScriptFuttatas into an exception, so a caller with a failed script
// does not get as far as its jovahagyas().
void szkript(Kapcsolat &k, const QStringList &sorok)
{
    QString hiba;
    if (!ScriptFuttatas(k, sorok, true, &hiba)) throw ZskHiba(hiba);
}

void cegSzerepkoreiLetrehozasa(Kapcsolat &k, const QString &elotag, int cegId)
{
    // One query fetches every role name of the company, instead of one lookup for each code in the
    // loop below.
    const QSet<QString> meglevo = [&] {
        QSet<QString> r;
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT rolname FROM pg_roles WHERE starts_with(rolname, ?)"), {cegElotag(elotag, cegId) + u'_'});
        while (q.next()) r.insert(q.value(0).toString());
        return r;
    }();
    for (const QString &kod : SzerverJogKodok()) {
        const QString nev = CegJogSzerepkor(elotag, cegId, kod);
        if (!meglevo.contains(nev)) k.koteg(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(IdezettAzonosito(nev)));
    }
}

// Makes an SQL literal for places where no parameter can be bound, such as script text and COMMENT
// ON ROLE. Quotes are doubled: O'Neil becomes 'O''Neil'.
QString sqlSzoveg(const QString &s)
{
    QString r = s;
    r.replace(u'\'', QStringLiteral("''"));
    return u'\'' + r + u'\'';
}

// A rights script with its stamp (`++BELYEG++`): the hash of its text with every
// name in place, so a change of the rules or the prefix is noticed.
QStringList belyegzett(QStringList s, const QString &azonosito, QString *belyeg)
{
    // The hash is taken while ++BELYEG++ still stands in the text, because a stamp cannot contain
    // its own hash. Both applying and checking must therefore hash at this same point. The first
    // 16 hex digits are kept, so company 3 with prefix "abc" is stamped "abc|3|" and those 16
    // digits.
    const QByteArray h = QCryptographicHash::hash(s.join(u'\n').toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    *belyeg = azonosito + u'|' + QString::fromLatin1(h);
    s.replaceInStrings(QStringLiteral("++BELYEG++"), *belyeg);
    return s;
}

// The company database's script with every name in place.
QStringList cegesSzkript(const QString &adatbazis, const QString &elotag, int cegId, QString *belyeg)
{
    // The name is put into the script as plain text, so it must pass the check before any
    // replacement is made.
    if (!ErvenyesAdatbazisNev(adatbazis)) throw ZskHiba(QStringLiteral("Érvénytelen adatbázisnév: ") + adatbazis);
    QStringList szerepkorok;
    for (const QString &kod : SzerverJogKodok()) szerepkorok << IdezettAzonosito(CegJogSzerepkor(elotag, cegId, kod));
    QStringList ag;
    // Each right code with keys becomes one branch of a CASE. Code X with keys A and B gives WHEN
    // ... IN ('A', 'B') THEN public.ZSK_JOG('X'). A code without keys is left out, because an
    // empty IN () is a syntax error.
    for (const auto &[kod, kulcsok] : beallitasJogok()) {
        QStringList k;
        for (const QString &kulcs : kulcsok) k << sqlSzoveg(kulcs);
        if (!k.isEmpty()) ag << QStringLiteral("WHEN (KULCS COLLATE public.hu_ci) IN (%1) THEN public.ZSK_JOG(%2)").arg(k.join(QStringLiteral(", ")), sqlSzoveg(kod));
    }
    QStringList s = Szkript(Motor::Postgres, QStringLiteral("JogokCeges"));
    s.replaceInStrings(QStringLiteral("++ADATBAZISNEV++"), adatbazis);
    s.replaceInStrings(QStringLiteral("++CSOPORT++"), FelhasznalokCsoport(elotag));
    s.replaceInStrings(QStringLiteral("++SZEREPKOROK++"), szerepkorok.join(QStringLiteral(", ")));
    s.replaceInStrings(QStringLiteral("++BEALLITASJOGOK++"), ag.join(QStringLiteral("\n        ")));
    s.replaceInStrings(QStringLiteral("++ELSOINDULAS++"), sqlSzoveg(ElsoIndulasKulcs()));
    s.replaceInStrings(QStringLiteral("++C++"), cegElotag(elotag, cegId));
    return belyegzett(s, QStringLiteral("%1|%2").arg(elotag).arg(cegId), belyeg);
}

// The stamp's identifier ends in "rendszer" where a company's has its number, so the stamps of the
// two kinds of script cannot be equal.
QStringList rendszerSzkript(const QString &adatbazis, const QString &elotag, QString *belyeg)
{
    if (!ErvenyesAdatbazisNev(adatbazis)) throw ZskHiba(QStringLiteral("Érvénytelen adatbázisnév: ") + adatbazis);
    QStringList s = Szkript(Motor::Postgres, QStringLiteral("JogokRendszer"));
    s.replaceInStrings(QStringLiteral("++ADATBAZISNEV++"), adatbazis);
    s.replaceInStrings(QStringLiteral("++ELOTAG++"), elotag);
    s.replaceInStrings(QStringLiteral("++CSOPORT++"), FelhasznalokCsoport(elotag));
    return belyegzett(s, elotag + QStringLiteral("|rendszer"), belyeg);
}

// The script on the owner's connection, in the caller's transaction; a lock
// that did not come in time is told as such.
void jogokSzkriptje(Kapcsolat &k, const QStringList &s)
{
    // SET LOCAL lasts until the end of the transaction and has no effect outside one, so the
    // caller must have opened its Tranzakcio already. The limit then holds for every statement of
    // the script.
    k.koteg(QStringLiteral("SET LOCAL lock_timeout = '%1s'").arg(kZarolasVarakozas));
    try {
        // The change log's grants and policy are given as the role that owns it.
        NaploSzerepkorben(k, [&] { szkript(k, s); });
    } catch (const AdatbazisHiba &e) {
        // Only a lock timeout is reworded into a message naming the database; every other database
        // error goes on unchanged.
        if (!ZarolasIdotullepes(e)) throw;
        throw ZskHiba(ZarolasIdotullepesUzenet(k.adatbazis(), QStringLiteral("jogosultságainak beállításához")));
    }
}

// The stamp of the script in force on `k`, its row security on `rlsTablak`,
// no connecting for PUBLIC, and `szerepkor` reading `olvasottTabla`.
bool jogokRendben(Kapcsolat &k, const QString &belyeg, const QStringList &rlsTablak, const QString &szerepkor, const QString &olvasottTabla)
{
    // Calling a function that does not exist is an error in PostgreSQL, not a false answer, so its
    // presence is checked before ZSK_JOGOK() is called at the end. A database that never had the
    // script is thus simply reported as not in order.
    if (!k.egyErtek(QStringLiteral("SELECT 1 FROM pg_proc WHERE proname = 'zsk_jogok' AND pronamespace = 'public'::regnamespace")).isValid())
        return false;
    // A table made again since (the yearly totals) comes without its policy, a
    // database put back by hand without its privileges.
    QStringList oidok;
    // The cast to regclass raises an error for a table that does not exist, so the tables listed
    // by the callers must be there. The names are lowered because PostgreSQL folds unquoted names
    // to lower case.
    for (const QString &t : rlsTablak) oidok << QStringLiteral("'%1'::regclass").arg(Azonosito(t).toLower());
    // bool_and makes one table without row security enough to fail the check.
    const QVariant rls = k.egyErtek(QStringLiteral("SELECT bool_and(relrowsecurity) FROM pg_class WHERE oid IN (%1)").arg(oidok.join(u',')));
    // has_table_privilege raises an error when given an unknown role, so the CASE asks for the
    // role's existence first and answers false without it.
    const QVariant jogok = k.egyErtek(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_roles WHERE rolname = ?) "
                                                     "THEN NOT has_database_privilege('public', current_database(), 'CONNECT') "
                                                     "AND has_table_privilege(?, ?, 'SELECT') ELSE false END"),
                                      {szerepkor, szerepkor, olvasottTabla.toLower()});
    return rls.toBool() && jogok.toBool() && k.egyErtek(QStringLiteral("SELECT ZSK_JOGOK()")).toString() == belyeg;
}

// The change log's grants and row policy for the users of a company (`belepes`,
// the role of its entry right), where the database has a log: a log made anew
// or brought up to date since the rights were set comes without them.
bool naploJogokRendben(Kapcsolat &k, const QString &belepes)
{
    if (!k.tablaLetezik(QStringLiteral("NAPLO"))) return true;
    // to_regprocedure and to_regclass give NULL for a missing object instead of an error. In the
    // query below a NULL, or no row at all, ends as false through toBool().
    if (k.egyErtek(QStringLiteral("SELECT to_regprocedure('public.naplo_fej()') IS NULL")).toBool()) return false;
    return k
        .egyErtek(QStringLiteral("SELECT c.relrowsecurity AND has_table_privilege(?, c.oid, 'SELECT') "
                                 "AND has_table_privilege(?, to_regclass('public.naplo_uj'), 'INSERT') "
                                 "AND has_function_privilege(?, to_regprocedure('public.naplo_fej()'), 'EXECUTE') "
                                 "FROM pg_class c WHERE c.oid = to_regclass('public.naplo')"),
                  {belepes, belepes, belepes})
        .toBool();
}

// The login of `a` as the installation owner: itself, or a member of it that takes it.
KapcsolatAdatok tulajdonoskent(Kapcsolat &k, KapcsolatAdatok a)
{
    const QString tulajdonos = TelepitesTulajdonosa(k);
    if (tulajdonos.isEmpty()) throw ZskHiba(QStringLiteral("A kiszolgálón nincs rendszeradatbázis."));
    const QString en = k.egyErtek(QStringLiteral("SELECT current_user")).toString();
    if (en != tulajdonos) {
        // MEMBER accepts membership held through other roles as well as direct membership.
        if (!k.egyErtek(QStringLiteral("SELECT pg_has_role(current_user, ?, 'MEMBER')"), {tulajdonos}).toBool())
            throw ZskHiba(QStringLiteral("A(z) %1 bejelentkezés nem a telepítés adatbázisainak tulajdonosa (%2), ezért a jogokat nem állíthatja be.")
                              .arg(en, tulajdonos));
        // From here the session on `k` acts as the owner, so what it creates belongs to the owner.
        // The role is also noted in the returned data, so that connections opened later with it
        // can take the same role.
        k.koteg(QStringLiteral("SET ROLE ") + IdezettAzonosito(tulajdonos));
        a.szerepkor = tulajdonos;
    }
    // Asked after SET ROLE on purpose: CREATEROLE is an attribute of the role itself and is not
    // inherited through membership, so what counts is whether the owner has it, not the login.
    if (!k.egyErtek(QStringLiteral("SELECT rolcreaterole OR rolsuper FROM pg_roles WHERE rolname = current_user")).toBool())
        throw ZskHiba(QStringLiteral("A telepítés tulajdonosának (%1) nincs joga szerepköröket létrehozni a kiszolgálón. "
                                     "A kiszolgáló rendszergazdája adja meg a CREATEROLE jogot (ALTER ROLE %1 CREATEROLE)!").arg(tulajdonos));
    return a;
}

// A connection of the client library to any database of the server with the
// login of `a` (and its role taken): the databases outside the installation
// (postgres, template1) have none of the program's collations to expect.
PGconn *nyersKapcsolat(const KapcsolatAdatok &a, const QString &adatbazis)
{
    // libpq receives bare pointers, so the converted texts need named variables that live until
    // the connecting call returns.
    const QByteArray hoszt = a.szerver.pgHoszt.toUtf8(), port = QByteArray::number(a.szerver.pgPort), db = adatbazis.toUtf8(),
                     felhasznalo = a.felhasznalo.toUtf8(), jelszo = a.jelszo.toUtf8();
    const char *kulcsok[] = {"host", "port", "dbname", "user", "password", "connect_timeout", nullptr};
    const char *ertekek[] = {hoszt.constData(), port.constData(), db.constData(), felhasznalo.constData(), jelszo.constData(), "10", nullptr};
    // The 0 makes libpq take dbname as a plain name and never as a connection string. The result
    // may be a failed connection, which still has to be released with PQfinish. SET ROLE is not
    // done here; nyersParancs sends it itself.
    return PQconnectdbParams(kulcsok, ertekek, 0);
}

// Runs the statements on `adatbazis` outside the installation's connections, in one transaction; false when they did not.
bool nyersParancs(const KapcsolatAdatok &a, const QString &adatbazis, const QStringList &utasitasok)
{
    PGconn *c = nyersKapcsolat(a, adatbazis);
    bool ok = c && PQstatus(c) == CONNECTION_OK;
    // After the first failure this does nothing more, so COMMIT is skipped too. PQfinish then
    // closes the session with its transaction open and the server rolls it back: either all the
    // statements take effect or none.
    const auto futtat = [&](const QString &s) {
        if (!ok) return;
        PGresult *r = PQexec(c, s.toUtf8().constData());
        ok = r && (PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK);
        PQclear(r);
    };
    if (!a.szerepkor.isEmpty()) futtat(QStringLiteral("SET ROLE ") + IdezettAzonosito(a.szerepkor));
    futtat(QStringLiteral("BEGIN"));
    for (const QString &s : utasitasok) futtat(s);
    futtat(QStringLiteral("COMMIT"));
    if (c) PQfinish(c);
    return ok;
}

// Drops a role the installation made, with what it may have left on the
// server: a user can make large objects and default privileges of her role
// (or of a role she belongs to) in any database she may connect to, and the
// role then cannot be dropped. In every database where the shared catalogue
// shows it owning or holding something, its objects go to the owner and its
// privileges go; a database the owner cannot clean is named and the role
// stays. Empty when dropped (or never there), else the reason. Inside the
// caller's transaction a failure undoes only this.
QString szerepkorEldobasa(Kapcsolat &rendszer, const QString &nev)
{
    // The shared catalogue refers to roles by oid, so the oid is needed below. A role that does
    // not exist counts as dropped, which lets a deletion be repeated.
    const QVariant oid = rendszer.egyErtek(QStringLiteral("SELECT oid FROM pg_roles WHERE rolname = ?"), {nev});
    if (!oid.isValid()) return QString();
    // The order of the cleaning statements matters. Large objects are unlinked before REASSIGN
    // OWNED could hand them to the owner, and DROP OWNED comes last because it drops whatever the
    // role still owns; after the reassignment mainly privileges are left for it.
    const QString tulajdonos = TelepitesTulajdonosa(rendszer);
    // Large objects are never the program's: they go with the role (to the owner they would only take up room).
    // What else it owns goes to the owner, and its privileges go.
    const QStringList takaritas = {
        QStringLiteral("SELECT count(pg_catalog.lo_unlink(l.oid)) FROM pg_catalog.pg_largeobject_metadata l "
                       "WHERE l.lomowner = (SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname = %1)").arg(sqlSzoveg(nev)),
        QStringLiteral("REASSIGN OWNED BY %1 TO %2").arg(IdezettAzonosito(nev), IdezettAzonosito(tulajdonos)),
        QStringLiteral("DROP OWNED BY %1").arg(IdezettAzonosito(nev)),
    };
    QStringList maradt;
    {
        // pg_shdepend records, database by database, what depends on a role. The current database
        // is left out because it is cleaned further down over `rendszer` itself, within the
        // caller's transaction.
        QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT DISTINCT d.datname FROM pg_shdepend s JOIN pg_database d ON d.oid = s.dbid "
                                                         "WHERE s.refclassid = 'pg_authid'::regclass AND s.refobjid = CAST(? AS oid) "
                                                         "AND d.datname <> current_database() ORDER BY 1"),
                                          {oid});
        while (q.next()) maradt << q.value(0).toString();
    }
    // The predicate does the work: it cleans each database and removes from the list those where
    // that succeeded, leaving the ones to be named. The cleaning runs and commits on connections
    // of its own, so a later rollback by the caller does not bring back what it removed.
    maradt.erase(std::remove_if(maradt.begin(), maradt.end(), [&](const QString &db) { return nyersParancs(rendszer.adatok(), db, takaritas); }),
                 maradt.end());
    const auto nemTorolheto = [&](const QStringList &hol) {
        return QStringLiteral("A(z) %1 szerepkör nem törölhető, mert a kiszolgáló ezen adatbázisaiban még objektumok vagy jogosultságok "
                              "tartoznak hozzá, amelyeket a telepítés tulajdonosa (%2) nem tud eltávolítani: %3. A kiszolgáló rendszergazdája "
                              "futtassa ezekben: REASSIGN OWNED BY \"%1\" TO \"%2\"; DROP OWNED BY \"%1\"; majd ismételje meg a műveletet!")
            .arg(nev, tulajdonos, hol.join(QStringLiteral(", ")));
    };
    // PostgreSQL refuses to drop a role while anything in any database depends on it, so nothing
    // is tried in the current database when another one could not be cleaned.
    if (!maradt.isEmpty()) return nemTorolheto(maradt);
    // A failed statement makes the rest of a PostgreSQL transaction unusable. Going back to the
    // savepoint keeps the caller's earlier work and lets it go on to the next role.
    const bool belul = rendszer.tranzakcioban();
    try {
        if (belul) rendszer.koteg(QStringLiteral("SAVEPOINT zsk_szerepkor"));
        for (const QString &u : takaritas) rendszer.koteg(u);
        rendszer.koteg(QStringLiteral("DROP ROLE %1").arg(IdezettAzonosito(nev)));
        if (belul) rendszer.koteg(QStringLiteral("RELEASE SAVEPOINT zsk_szerepkor"));
    } catch (const AdatbazisHiba &e) {
        // With the connection gone there is no savepoint to return to, so the error is passed on
        // instead of being turned into a reason.
        if (e.kapcsolatMegszakadt()) throw;
        if (belul) rendszer.koteg(QStringLiteral("ROLLBACK TO SAVEPOINT zsk_szerepkor"));
        return nemTorolheto({rendszer.adatbazis()}) + QStringLiteral("\r\n") + e.szoveg();
    }
    return QString();
}

} // namespace

// Accepts 1 to 16 characters: "abc" and "a1" pass, while an empty prefix, "Abc", "1a" and "a_b" do
// not. Since no underscore is allowed, the search for "abc_u_" cannot catch the roles of an
// installation with the prefix "abc2".
bool SzerepkorElotagErvenyes(const QString &elotag)
{
    static const QRegularExpression re(QStringLiteral("^[a-z][a-z0-9]{0,15}$"));
    return re.match(elotag).hasMatch();
}

// The name has a readable part of at most 20 ASCII letters and digits, lowered, and 10 hex digits
// of a hash of the whole login. "Kiss.Éva" with prefix "abc" gives "abc_u_kissva_" and the digits;
// "kissva" has the same readable part, and the hash tells them apart. The longest name is 16 + 3 +
// 20 + 1 + 10 = 50 characters, within PostgreSQL's limit of 63 bytes, beyond which names are cut.
QString FelhasznaloSzerepkor(const QString &elotag, const QString &login)
{
    QString ascii;
    for (const QChar c : login) {
        if (ascii.size() >= 20) break;
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z')) ascii += c;
        else if (u >= u'A' && u <= u'Z') ascii += QChar(u + (u'a' - u'A'));
    }
    // Normalizing and case folding come before hashing, so a login typed in other case, or with
    // its accents as separate characters, leads to the same role.
    const QByteArray h = QCryptographicHash::hash(login.normalized(QString::NormalizationForm_C).toCaseFolded().toUtf8(), QCryptographicHash::Sha256);
    return elotag + QStringLiteral("_u_") + ascii + u'_' + QString::fromLatin1(h.toHex().left(10));
}

QString FelhasznalokCsoport(const QString &elotag) { return elotag + QStringLiteral("_felhasznalok"); }

QString CegJogSzerepkor(const QString &elotag, int cegId, const QString &kod) { return cegElotag(elotag, cegId) + u'_' + kod.toLower(); }

// Company 3 and desk 7 give "abc_c3_tp7". Membership in this role means a denial, the opposite of
// the roles from CegJogSzerepkor.
QString PenztarTiltasSzerepkor(const QString &elotag, int cegId, int penztarId)
{
    return cegElotag(elotag, cegId) + QStringLiteral("_tp") + QString::number(penztarId);
}

// The rights that have a role on the server, 31 codes in all: 1 for entry, 8 for the two voucher
// types, 1 for closing, 12 and 6 for the master tables and 3 for settings. The same list drives
// the creation of the roles, the script's role list and the membership sync, so a code added here
// reaches all three.
const QStringList &SzerverJogKodok()
{
    static const QStringList k = [] {
        QStringList r{Jog::CegBelepes()};
        for (const QString &t : {QStringLiteral("B"), QStringLiteral("K")})
            r << Jog::ZsebkasszaUj(t) << Jog::ZsebkasszaModositas(t) << Jog::ZsebkasszaTorol(t) << Jog::ZsebkasszaFogadas(t);
        r << Jog::ZsebkasszaZaraskezeles();
        for (const char *tabla : {"UGYFEL", "JOGCIM", "SZOVEGTORZS"})
            for (const char *m : {"UJ", "MODOSIT", "TOROL", "EXCELIMPORT"}) r << Jog::Torzs(QString::fromLatin1(tabla), QString::fromLatin1(m));
        for (const char *tabla : {"PENZTARAK", "ARFOLYAM"})
            for (const char *m : {"UJ", "MODOSIT", "TOROL"}) r << Jog::Torzs(QString::fromLatin1(tabla), QString::fromLatin1(m));
        r << Jog::BeallitCegescimadatok() << Jog::BeallitAltalanos() << Jog::BeallitBizonylat();
        return r;
    }();
    return k;
}

// The map is written into the company script, so it has to be set before a company's rights are
// applied or checked. A check made with another map compares against a differently built script.
void CegesBeallitasJogokBeallitas(BeallitasJogok jogok) { beallitasJogok() = std::move(jogok); }

// The answer is the owner of the database `k` is connected to, so the callers that want the
// installation's owner pass the system connection.
QString TelepitesTulajdonosa(Kapcsolat &k)
{
    return k.egyErtek(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = current_database()")).toString();
}

// The prefix check and the building of the script can both throw, so they come before the
// transaction is opened. The users' group must exist before the script that names it runs.
void RendszerJogokAlkalmazasa(Kapcsolat &rendszer, const QString &elotag)
{
    elotagEllenorzes(elotag);
    QString belyeg;
    const QStringList s = rendszerSzkript(rendszer.adatbazis(), elotag, &belyeg);
    Tranzakcio t(rendszer);
    csoportLetrehozas(rendszer, FelhasznalokCsoport(elotag));
    jogokSzkriptje(rendszer, s);
    t.jovahagyas();
}

// The script is built only for its stamp and nothing is changed. A bad prefix gives false here,
// where applying the rights would throw.
bool RendszerJogokRendben(Kapcsolat &rendszer, const QString &elotag)
{
    if (!SzerepkorElotagErvenyes(elotag)) return false;
    QString belyeg;
    rendszerSzkript(rendszer.adatbazis(), elotag, &belyeg);
    return jogokRendben(rendszer, belyeg, {QStringLiteral("JOGOSULTSAGOK"), QStringLiteral("CEGEK")}, FelhasznalokCsoport(elotag),
                        QStringLiteral("JOGOSULTSAGOK"));
}

// The company's roles can be made over its own database's connection because roles are
// server-wide. They have to exist before the script grants anything to them.
void CegesJogokAlkalmazasa(Kapcsolat &ceges, const QString &elotag, int cegId)
{
    elotagEllenorzes(elotag);
    QString belyeg;
    const QStringList s = cegesSzkript(ceges.adatbazis(), elotag, cegId, &belyeg);
    Tranzakcio t(ceges);
    csoportLetrehozas(ceges, FelhasznalokCsoport(elotag));
    cegSzerepkoreiLetrehozasa(ceges, elotag, cegId);
    jogokSzkriptje(ceges, s);
    t.jovahagyas();
}

// The company's entry role stands in for its users: if it can read PENZMOZGAS_EVOSSZEG and has its
// log privileges, the grants are taken to be in place. The log is looked at last, only when the
// stamp and row security already match.
bool CegesJogokRendben(Kapcsolat &ceges, const QString &elotag, int cegId)
{
    if (!SzerepkorElotagErvenyes(elotag)) return false;
    QString belyeg;
    cegesSzkript(ceges.adatbazis(), elotag, cegId, &belyeg);
    const QString belepes = CegJogSzerepkor(elotag, cegId, Jog::CegBelepes());
    return jogokRendben(ceges, belyeg, {QStringLiteral("PENZMOZGASOK"), QStringLiteral("PENZMOZGAS_EVOSSZEG"), QStringLiteral("PENZTARAK")}, belepes,
                        QStringLiteral("PENZMOZGAS_EVOSSZEG"))
        && naploJogokRendben(ceges, belepes);
}

// Applies the rights only when the check fails, or without checking when `mindenkepp` is set. A
// ZskHiba such as a lock timeout becomes a warning and a false result.
bool CegesJogokFrissitese(Kapcsolat &ceges, const QString &elotag, int cegId, bool mindenkepp)
{
    try {
        if (mindenkepp || !CegesJogokRendben(ceges, elotag, cegId)) CegesJogokAlkalmazasa(ceges, elotag, cegId);
        return true;
    } catch (const ZskHiba &e) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("A cég jogosultságainak beállítása a kiszolgálón nem sikerült, a felhasználók nem érhetik el az adatait!\r\n")
                       + e.szoveg());
        return false;
    }
}

void TagsagokSzinkronizalasa(Kapcsolat &rendszer, const QString &elotag, int cegId, int felhasznaloId)
{
    // The administrator is never denied anything: it works as the owner.
    if (felhasznaloId == 1) return;
    const QString tag = rendszer.egyErtek(QStringLiteral("SELECT SZEREPKOR FROM FELHASZNALOK WHERE ID = ?"), {felhasznaloId}).toString();
    // An account without a recorded role, or whose role is not on this server, has nothing to
    // synchronize.
    if (tag.isEmpty() || !szerepkorLetezik(rendszer, tag)) return;
    QSet<QString> tiltott;
    QSet<int> tiltottPenztar;
    {
        // The rows of JOGOSULTSAGOK are denials, so a user without any row for the company has
        // every right in it.
        QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT LETILTOTTFUNKCIO FROM JOGOSULTSAGOK WHERE CEGID = ? AND FELHASZNALOID = ?"),
                                          {cegId, felhasznaloId});
        while (q.next()) {
            const QString kod = q.value(0).toString().toUpper();
            // The added separator lets codes without one be split the same way.
            // "TILTOTT_PENZTARID|7" puts 7 among the denied desks, a number that is not a positive
            // integer is ignored, and any other code is a denied function right.
            if (SzovegElott(kod + u'|', u'|') == u"TILTOTT_PENZTARID") {
                bool ok = false;
                const int id = SzovegUtan(kod, u'|').toInt(&ok);
                if (ok && id > 0) tiltottPenztar.insert(id);
            } else {
                tiltott.insert(kod);
            }
        }
    }
    // This one read covers both the function-right roles and the desk-denial roles of the company,
    // and both loops below compare against it.
    const QSet<QString> van = tagsagok(rendszer, tag, cegElotag(elotag, cegId) + u'_');
    // A company denied takes every function right in it too: a session opened before keeps no privilege there.
    const bool belephet = !tiltott.contains(Jog::CegBelepes().toUpper());
    for (const QString &kod : SzerverJogKodok()) {
        const QString cs = CegJogSzerepkor(elotag, cegId, kod);
        // Denied codes were stored in upper case, so the code is raised before the lookup. A user
        // denied one function keeps the other 30 roles; one denied entry loses all 31.
        const bool legyen = belephet && !tiltott.contains(kod.toUpper());
        if (legyen && !van.contains(cs)) {
            csoportLetrehozas(rendszer, cs);
            rendszer.koteg(QStringLiteral("GRANT %1 TO %2").arg(IdezettAzonosito(cs), IdezettAzonosito(tag)));
        } else if (!legyen && van.contains(cs)) {
            rendszer.koteg(QStringLiteral("REVOKE %1 FROM %2").arg(IdezettAzonosito(cs), IdezettAzonosito(tag)));
        }
    }
    // Here a denial is granted, not revoked. With desks 2 and 5 denied and the user in the roles
    // of 2 and 7, the role of 5 is granted now and the role of 7 is revoked at the end. A desk's
    // role is made when it is first denied to somebody.
    QSet<QString> pentarSzerepkorok;
    for (const int id : tiltottPenztar) {
        const QString cs = PenztarTiltasSzerepkor(elotag, cegId, id);
        pentarSzerepkorok.insert(cs);
        if (van.contains(cs)) continue;
        csoportLetrehozas(rendszer, cs);
        rendszer.koteg(QStringLiteral("GRANT %1 TO %2").arg(IdezettAzonosito(cs), IdezettAzonosito(tag)));
    }
    // The roles in `van` include the function rights, which were settled above, so only names
    // ending in _tp and digits may be revoked here.
    static const QRegularExpression penztarSzerepkor(QStringLiteral("_tp[0-9]+$"));
    for (const QString &cs : van)
        if (penztarSzerepkor.match(cs).hasMatch() && cs.startsWith(cegElotag(elotag, cegId) + QStringLiteral("_tp")) && !pentarSzerepkorok.contains(cs))
            rendszer.koteg(QStringLiteral("REVOKE %1 FROM %2").arg(IdezettAzonosito(cs), IdezettAzonosito(tag)));
}

// Ends only the user's sessions in this company's database; those in other databases go on. Each
// one is given up to 5000 ms to finish. The membership condition passes over sessions the current
// role may not end, which would otherwise make the query fail.
void CegMunkamenetekBefejezese(Kapcsolat &rendszer, int cegId, int felhasznaloId)
{
    const QString tag = rendszer.egyErtek(QStringLiteral("SELECT SZEREPKOR FROM FELHASZNALOK WHERE ID = ?"), {felhasznaloId}).toString();
    const QString adatbazis = rendszer.egyErtek(QStringLiteral("SELECT ADATBAZIS FROM CEGEK WHERE ID = ?"), {cegId}).toString();
    if (tag.isEmpty() || adatbazis.isEmpty()) return;
    // The owner is a member of every user's role, so it may end their sessions.
    rendszer.egyErtek(QStringLiteral("SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity WHERE usename = ? AND datname = ? "
                                     "AND pg_has_role(current_user, usesysid, 'MEMBER')"),
                      {tag, adatbazis});
}

// Makes the company's roles first and then sets the memberships of every account but the
// administrator. TelepitesJogainakAlkalmazasa calls this inside its own transaction, so the
// Tranzakcio here can be a nested one.
void CegSzerepkorei(Kapcsolat &rendszer, const QString &elotag, int cegId)
{
    elotagEllenorzes(elotag);
    Tranzakcio t(rendszer);
    cegSzerepkoreiLetrehozasa(rendszer, elotag, cegId);
    // The IDs are collected before the loop because the synchronization runs its own queries on
    // the same connection.
    QList<int> felhasznalok;
    {
        QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT ID FROM FELHASZNALOK WHERE ID <> 1 AND SZEREPKOR IS NOT NULL ORDER BY ID"));
        while (q.next()) felhasznalok << q.value(0).toInt();
    }
    for (const int id : felhasznalok) TagsagokSzinkronizalasa(rendszer, elotag, cegId, id);
    t.jovahagyas();
}

// The prefix finds both the function-right and the desk-denial roles. A role that cannot be
// dropped does not stop the rest; its reason goes into the returned list, which is empty when all
// are gone.
QStringList CegSzerepkoreiTorlese(Kapcsolat &rendszer, const QString &elotag, int cegId)
{
    QStringList nevek;
    {
        QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT rolname FROM pg_roles WHERE starts_with(rolname, ?)"), {cegElotag(elotag, cegId) + u'_'});
        while (q.next()) nevek << q.value(0).toString();
    }
    QStringList maradt;
    // Despite its name, `ok` holds the reason for a failure, and empty means the role was dropped.
    for (const QString &n : nevek)
        if (const QString ok = szerepkorEldobasa(rendszer, n); !ok.isEmpty()) maradt << ok;
    return maradt;
}

// Gives account `id` the role that belongs to `login` and records it in SZEREPKOR. The result is
// true only when a new role was created, not when one was renamed or found. It opens no
// transaction of its own, so role changes and the record stay together only if the caller has one
// open.
bool FelhasznaloSzerepkorBeallitasa(Kapcsolat &rendszer, const QString &elotag, int id, const QString &login,
                                    const std::optional<QString> &szerverJelszo, bool csakUjnak)
{
    elotagEllenorzes(elotag);
    const QString uj = FelhasznaloSzerepkor(elotag, login);
    // Logins differing only in case lead to the same role name. Two accounts sharing a role would
    // share password and rights, so this is refused before anything is changed.
    if (rendszer.egyErtek(QStringLiteral("SELECT 1 FROM FELHASZNALOK WHERE SZEREPKOR = ? AND ID <> ?"), {uj, id}).isValid())
        throw ZskHiba(QStringLiteral("A(z) %1 felhasználónév kiszolgálói szerepköre egy másik fiókéval egyezik; válasszon más felhasználónevet!").arg(login));
    const QString regi = rendszer.egyErtek(QStringLiteral("SELECT SZEREPKOR FROM FELHASZNALOK WHERE ID = ?"), {id}).toString();
    const QString csoport = FelhasznalokCsoport(elotag);
    csoportLetrehozas(rendszer, csoport);
    // Only a role of this installation is renamed: a copied row may name one of another server.
    const bool sajatRegi = !regi.isEmpty() && regi != uj && regi.startsWith(elotag + QStringLiteral("_u_")) && szerepkorLetezik(rendszer, regi);
    // There are four cases. If the new name is free, the account's own old role is renamed to it,
    // or a role is created when there is no such old one. If the new name is already on the
    // server, that role is taken over and the own old role, if any, is dropped. An unchanged login
    // falls into the last case without an old role to drop.
    bool letrehozva = false;
    if (!szerepkorLetezik(rendszer, uj)) {
        // The password verifier of the role survives the rename.
        if (sajatRegi) {
            rendszer.koteg(QStringLiteral("ALTER ROLE %1 RENAME TO %2").arg(IdezettAzonosito(regi), IdezettAzonosito(uj)));
        } else {
            rendszer.koteg(QStringLiteral("CREATE ROLE %1 LOGIN NOCREATEDB NOCREATEROLE INHERIT").arg(IdezettAzonosito(uj)));
            letrehozva = true;
        }
    } else if (sajatRegi) {
        if (const QString ok = szerepkorEldobasa(rendszer, regi); !ok.isEmpty()) throw ZskHiba(ok);
    }
    // Done in every case, since a role found on the server may not be in the group yet.
    tagsag(rendszer, uj, csoport, true);
    const QString tulajdonos = TelepitesTulajdonosa(rendszer);
    // The membership goes one way for the administrator and the other way for everyone else;
    // PostgreSQL refuses circular memberships, so the two must not be mixed for one role. Nor can
    // a role be a member of itself, hence the comparison with `uj`.
    if (!tulajdonos.isEmpty() && tulajdonos != uj) {
        // The administrator works as the owner; the owner may end the others' sessions (a restore, a move).
        if (id == 1) tagsag(rendszer, uj, tulajdonos, true);
        else tagsag(rendszer, tulajdonos, uj, true);
    }
    // No value leaves the password alone, an empty one removes it and any other is set. With
    // `csakUjnak` this happens only to a role created just now, so a renamed or existing role
    // keeps its password.
    if (szerverJelszo && (letrehozva || !csakUjnak)) {
        if (szerverJelszo->isEmpty()) {
            rendszer.koteg(QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD NULL").arg(IdezettAzonosito(uj)));
        } else {
            // ALTER ROLE takes no bound parameters, so the value is written into the statement. A
            // quote or backslash could change where the literal ends, and such a value is treated
            // as damaged.
            if (!SzerverJelszoForma(*szerverJelszo) || szerverJelszo->contains(u'\'') || szerverJelszo->contains(u'\\'))
                throw ZskHiba(QStringLiteral("A(z) %1 felhasználó tárolt kiszolgálói jelszava sérült.").arg(login));
            rendszer.koteg(QStringLiteral("ALTER ROLE %1 LOGIN PASSWORD '%2'").arg(IdezettAzonosito(uj), *szerverJelszo));
        }
    }
    // What the role's vouchers carry as their recorder, kept where every company database's rules read it
    // and only a role manager writes it: the login name, none for the administrator.
    const QString teljesNev = rendszer.egyErtek(QStringLiteral("SELECT FULLNAME FROM FELHASZNALOK WHERE ID = ?"), {id}).toString();
    // The login is appended only in the second branch: full name RENDSZERGAZDA gives
    // "zsebkassza-rogzito", while login "anna" gives "zsebkassza-rogzito:anna". The administrator
    // is recognized here by full name, not by ID 1 as elsewhere.
    rendszer.koteg(QStringLiteral("COMMENT ON ROLE %1 IS %2")
                       .arg(IdezettAzonosito(uj), sqlSzoveg(teljesNev.toUpper() == u"RENDSZERGAZDA" ? QStringLiteral("zsebkassza-rogzito")
                                                                                                : QStringLiteral("zsebkassza-rogzito:") + login)));
    if (regi != uj) rendszer.vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET SZEREPKOR = ? WHERE ID = ?"), {uj, id});
    return letrehozva;
}

// Only the role is dropped; SZEREPKOR keeps its name, and clearing it after an empty result is
// left to the caller.
QString FelhasznaloSzerepkorTorlese(Kapcsolat &rendszer, int id)
{
    const QString sz = rendszer.egyErtek(QStringLiteral("SELECT SZEREPKOR FROM FELHASZNALOK WHERE ID = ?"), {id}).toString();
    return sz.isEmpty() ? QString() : szerepkorEldobasa(rendszer, sz);
}

// `fizikai` translates a recorded database name into the one to connect to, and without it the
// names are used as they are. Roles that could not be dropped, damaged passwords and accounts
// without one are collected in the result; other failures throw.
TelepitesJogEredmeny TelepitesJogainakAlkalmazasa(const KapcsolatAdatok &a, const QString &elotag, TelepitesJogMod mod,
                                                  const std::function<QString(const QString &)> &fizikai)
{
    // In Frissites mode the roles of vanished accounts and companies are removed, and the same
    // flag is passed on as `csakUjnak`.
    const bool takaritas = mod == TelepitesJogMod::Frissites;
    elotagEllenorzes(elotag);
    if (a.szerver.motor != Motor::Postgres) throw ZskHiba(QStringLiteral("Szerepkörök csak PostgreSQL kiszolgálón vannak."));
    const auto nev = [&fizikai](const QString &n) { return fizikai ? fizikai(n) : n; };
    TelepitesJogEredmeny e;
    Kapcsolat rendszer(KapcsolatSzerep::Rendszer, EgyediKapcsolatNev(QStringLiteral("jogok")));
    QString hiba;
    if (!rendszer.kapcsolodas(a, nev(RendszerAdatbazisNev()), &hiba))
        throw ZskHiba(QStringLiteral("A rendszeradatbázis nem nyitható meg: ") + hiba.trimmed());
    // `t` carries the owner's role when the login had to take it, and the company databases below
    // are opened with it.
    const KapcsolatAdatok t = tulajdonoskent(rendszer, a);
    std::vector<std::pair<int, QString>> cegek;
    {
        Tranzakcio tr(rendszer);
        const QString csoport = FelhasznalokCsoport(elotag);
        csoportLetrehozas(rendszer, csoport);
        struct Fiok {
            int id;
            QString login;
            QVariant szerverJelszo;
        };
        std::vector<Fiok> fiokok;
        {
            QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT ID, LOGINNAME, SZERVERJELSZO FROM FELHASZNALOK ORDER BY ID"));
            while (q.next()) fiokok.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2)});
        }
        QSet<QString> elo;
        for (const Fiok &f : fiokok) {
            // SZEREPKOR is cleared only when the role was really dropped. A role that stayed
            // remains on record, so the next run tries it again.
            if (f.login.contains(kTorolt, Qt::CaseInsensitive)) {
                // A retired account never signs in.
                if (const QString ok = FelhasznaloSzerepkorTorlese(rendszer, f.id); !ok.isEmpty()) e.maradt << ok;
                else rendszer.vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET SZEREPKOR = NULL WHERE ID = ?"), {f.id});
                continue;
            }
            // A password the records do not hold, or hold damaged, is left as the role has it (a new role has none);
            // setting the rights again gives a password only to a role it makes, so one the user changed on the
            // server stays hers. A move gives every role the records' password.
            const QString jelszo = f.szerverJelszo.isNull() ? QString() : f.szerverJelszo.toString();
            const bool serult = !jelszo.isEmpty() && !SzerverJelszoForma(jelszo);
            // Missing and damaged passwords are both passed as no value, which leaves the role's
            // password untouched; the lists below report them separately.
            FelhasznaloSzerepkorBeallitasa(rendszer, elotag, f.id, f.login, jelszo.isEmpty() || serult ? std::nullopt : std::optional<QString>(jelszo),
                                           takaritas);
            if (serult) e.serult << f.login;
            else if (jelszo.isEmpty()) e.jelszoNelkul << f.login;
            if (f.id == 1) e.rendszergazda = FelhasznaloSzerepkor(elotag, f.login);
            elo.insert(FelhasznaloSzerepkor(elotag, f.login));
        }
        // Roles of accounts that are gone.
        QStringList arva;
        // A role that begins with the prefix and "_u_" but was not met among the accounts above is
        // an orphan. The names are collected first because dropping a role runs further queries on
        // this connection.
        if (takaritas) {
            QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT rolname FROM pg_roles WHERE starts_with(rolname, ?)"), {elotag + QStringLiteral("_u_")});
            while (q.next())
                if (!elo.contains(q.value(0).toString())) arva << q.value(0).toString();
        }
        for (const QString &n : arva)
            if (const QString ok = szerepkorEldobasa(rendszer, n); !ok.isEmpty()) e.maradt << ok;
        {
            QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT ID, ADATBAZIS FROM CEGEK ORDER BY ID"));
            while (q.next()) cegek.emplace_back(q.value(0).toInt(), q.value(1).toString());
        }
        QSet<int> cegIdk;
        for (const auto &[id, adatbazis] : cegek) {
            cegIdk.insert(id);
            CegSzerepkorei(rendszer, elotag, id);
        }
        // Roles of companies that are gone.
        static const QRegularExpression cegSzerepkor(QStringLiteral("^[a-z0-9]+_c([0-9]+)_"));
        // The company number is read back from the role name: "abc_c12_..." gives 12. A set is
        // used because one company has many roles.
        QSet<int> arvaCeg;
        if (takaritas) {
            QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT rolname FROM pg_roles WHERE starts_with(rolname, ?)"), {elotag + QStringLiteral("_c")});
            while (q.next()) {
                const auto m = cegSzerepkor.match(q.value(0).toString());
                if (m.hasMatch() && !cegIdk.contains(m.captured(1).toInt())) arvaCeg.insert(m.captured(1).toInt());
            }
        }
        for (const int id : arvaCeg) e.maradt << CegSzerepkoreiTorlese(rendszer, elotag, id);
        RendszerJogokAlkalmazasa(rendszer, elotag);
        tr.jovahagyas();
    }
    // Only now are the roles committed; the company databases are separate sessions, which could
    // not see them earlier. Each company commits on its own, so if the third cannot be opened the
    // first two keep their new rights.
    for (const auto &[id, adatbazis] : cegek) {
        Kapcsolat ceges(KapcsolatSzerep::Ceges, EgyediKapcsolatNev(QStringLiteral("jogok")));
        if (!ceges.kapcsolodas(t, nev(adatbazis), &hiba))
            throw ZskHiba(QStringLiteral("A(z) %1 adatbázis nem nyitható meg: %2").arg(adatbazis, hiba.trimmed()));
        CegesJogokAlkalmazasa(ceges, elotag, id);
    }
    return e;
}

// Changes nothing; it returns an empty text when the move can go ahead and otherwise a message for
// the user. The target login must be able to create roles, and account 1 must have a stored
// password in the server's form.
QString SzerepkorokAthelyezhetok(Kapcsolat &celSzerver, Kapcsolat &forrasRendszer)
{
    if (!celSzerver.egyErtek(QStringLiteral("SELECT rolcreaterole OR rolsuper FROM pg_roles WHERE rolname = current_user")).toBool())
        return QStringLiteral("A(z) %1 bejelentkezésnek nincs joga szerepköröket létrehozni a cél kiszolgálón, pedig ott minden felhasználó saját "
                              "szerepkörrel jelentkezik be. Adja meg a CREATEROLE jogot, vagy válasszon másik bejelentkezést!")
            .arg(celSzerver.adatok().felhasznalo);
    const QVariant v = forrasRendszer.egyErtek(QStringLiteral("SELECT SZERVERJELSZO FROM FELHASZNALOK WHERE ID = 1"));
    if (!v.isValid() || v.isNull() || !SzerverJelszoForma(v.toString()))
        return QStringLiteral("A kiszolgálón a Rendszergazda csak jelszóval jelentkezhet be, de a fiókjának még nincs jelszava a kiszolgáló "
                              "formájában. Adjon jelszót a Rendszergazda fióknak (Felhasználói fiókok), majd ismételje meg az áthelyezést!");
    return QString();
}

// With a NULL password the role can no longer sign in by password, but its members can still take
// it with SET ROLE, and sessions already open go on.
void KozosJelszoVisszavonasa(Kapcsolat &k, const QString &tulajdonos)
{
    k.koteg(QStringLiteral("ALTER ROLE %1 PASSWORD NULL").arg(IdezettAzonosito(tulajdonos)));
}

// True only when the connection failed and the server had asked for a password. An unreachable
// server gives false as well, so false does not mean that the login was accepted.
bool BejelentkezesElutasitva(const KapcsolatAdatok &a, const QString &adatbazis)
{
    if (a.szerver.motor != Motor::Postgres) return false;
    PGconn *c = nyersKapcsolat(a, adatbazis);
    if (!c) return false;
    const bool elutasitva = PQstatus(c) != CONNECTION_OK && (PQconnectionNeedsPassword(c) || PQconnectionUsedPassword(c));
    // The state is read before this call because PQfinish frees the connection.
    PQfinish(c);
    return elutasitva;
}

} // namespace zsk
