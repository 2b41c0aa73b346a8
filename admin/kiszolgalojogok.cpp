/*
 * Moves an installation from one shared server login to a role per user, and sets those roles and
 * privileges again later. SzerepkorokBevezetese runs all its checks before it changes anything;
 * then it applies the rights, withdraws the shared password, ends the sessions that still use it,
 * switches this computer's settings and asks for the program to exit. Where per-user roles are
 * already on, it hands over to SzerepkorokFrissitese, which only applies the rights. Both answer
 * with a KiszolgaloiJogokEredmeny, whose text also names the accounts that cannot sign in yet.
 */
#include "kiszolgalojogok.h"

#include "db/athelyezes.h"
#include "db/beallitasok.h"
#include "db/jelszo.h"
#include "db/szerepkorok.h"

#include <QSqlQuery>

namespace zsk {

namespace {

const QString nl = QStringLiteral("\r\n");

// The server sessions of this run's own connections.
QStringList sajatMunkamenetek(Munkamenet &m)
{
    // A closed connection has no server process to ask about, so only the open ones are queried.
    // The process IDs stay text because the callers join them with commas into a single query
    // parameter.
    QStringList sajat;
    for (Kapcsolat *k : {&m.modul.szerver(), &m.rendszer(), &m.ceges()})
        if (k->nyitva()) sajat << k->egyErtek(QStringLiteral("SELECT pg_backend_pid()")).toString();
    return sajat;
}

// Who else works on the installation's databases: "database: address (login)" lines.
QStringList masMunkamenetek(Munkamenet &m)
{
    // Both lists travel as one comma-joined value and are split again by string_to_array. The
    // backend_type condition leaves out the server's own background processes, and a session
    // without a client address, one over a local socket, is shown as "helyi gép".
    const QStringList sajat = sajatMunkamenetek(m);
    const QStringList nevek = TelepitesAdatbazisai(m.rendszer());
    QStringList r;
    QSqlQuery q = m.rendszer().lekerdezes(QStringLiteral("SELECT datname, coalesce(host(client_addr), 'helyi gép'), usename FROM pg_stat_activity "
                                                         "WHERE datname = ANY (string_to_array(?, ',')) AND backend_type = 'client backend' "
                                                         "AND pid <> ALL (CAST(string_to_array(?, ',') AS integer[])) ORDER BY 1, 2"),
                                          {nevek.join(u','), sajat.join(u',')});
    while (q.next()) r << QStringLiteral("%1: %2 (%3)").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    // Several sessions of one login from one address to one database give the same line, and the
    // message needs it only once.
    r.removeDuplicates();
    return r;
}

// The accounts that cannot sign in yet and the roles that stayed; empty when there are none.
QString fiokokSzovege(const TelepitesJogEredmeny &j)
{
    // Each part starts with two line breaks, so the result can be appended to any message as it is
    // and adds nothing when all three lists are empty.
    QString t;
    if (!j.jelszoNelkul.isEmpty())
        t += nl + nl + QStringLiteral("Ezeknek a fiókoknak még nincs jelszava a kiszolgálón, ezért csak azután léphetnek be, hogy a Felhasználói fiókok "
                                      "ablakban jelszót kapnak: ")
            + j.jelszoNelkul.join(QStringLiteral(", "));
    if (!j.serult.isEmpty())
        t += nl + nl + QStringLiteral("Ezeknek a fiókoknak a tárolt kiszolgálói jelszava sérült, ezért a szerepkörük jelszavát a program nem "
                                      "állította be; adjon nekik új jelszót a Felhasználói fiókok ablakban: ")
            + j.serult.join(QStringLiteral(", "));
    for (const QString &m : j.maradt) t += nl + nl + m;
    return t;
}

} // namespace

bool KiszolgaloiJogokElerheto(const Munkamenet &m)
{
    return m.modul.adatok.szerver.motor == Motor::Postgres && m.be.felhasznaloId == 1 && m.be.rendszergazda();
}

QString MunkaallomasTeendok(const QString &elotag, const TelepitesJogEredmeny &fiokok)
{
    QString t = QStringLiteral("Teendők minden munkaállomáson:") + nl
        + QStringLiteral("- a gépszintű beállításokban (KasszaKonyv.conf, [General] szakasz) legyen: Kiszolgálói szerepkörök=1");
    if (elotag != Telepites::SzerepkorElotagAlap()) t += QStringLiteral(" és Szerepkör előtag=") + elotag;
    t += nl + QStringLiteral("- a KasszaKonyv.titok.conf fájlból törölje az SQLPASS sort: a munkaállomásokon nem marad kiszolgálói jelszó") + nl
        + QStringLiteral("- a felhasználók a programban megszokott felhasználónevükkel és jelszavukkal lépnek be.");
    return t + fiokokSzovege(fiokok);
}

bool SzerepkorosGepBeallitas(const QString &elotag)
{
    // Both writes are done before the return line, and RegTorles stands first in its condition, so
    // all three steps are tried even when an earlier one fails. The result is true only if all of
    // them succeeded.
    const bool be = RegIras(Hatokor::Gep, QString(), Telepites::Szerepkorok(), QStringLiteral("1"));
    const bool elo = RegIras(Hatokor::Gep, QString(), Telepites::SzerepkorElotag(), elotag);
    return RegTorles(Hatokor::Gep, QString(), Telepites::SqlPass()) && be && elo;
}

KiszolgaloiJogokEredmeny SzerepkorokBevezetese(Munkamenet &m)
{
    KiszolgaloiJogokEredmeny e;
    if (!KiszolgaloiJogokElerheto(m)) {
        e.uzenet = QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!");
        return e;
    }
    // With per-user roles already on there is no shared login to give up. The refresh leaves
    // kilepes false, so the program goes on running.
    if (m.modul.szerepkorModban()) return SzerepkorokFrissitese(m.modul);
    const QString elotag = m.modul.szerepkorok.elotag;
    if (!SzerepkorElotagErvenyes(elotag)) {
        e.uzenet = QStringLiteral("A gép \"%1\" beállítása (%2) érvénytelen: kisbetűvel kezdődjön, és legfeljebb 16 kisbetűből vagy számjegyből álljon!")
                       .arg(Telepites::SzerepkorElotag(), elotag);
        return e;
    }
    Kapcsolat &r = m.rendszer();
    {
        // The administrator must be able to sign in after the switch, so both forms of the
        // password are checked first: an empty PASSWORD, or a SZERVERJELSZO that is NULL or not in
        // the server's form, stops here. The braces end the query before further statements run on
        // the same connection.
        QSqlQuery q = r.lekerdezes(QStringLiteral("SELECT PASSWORD, SZERVERJELSZO FROM FELHASZNALOK WHERE ID = 1"));
        const bool van = q.next();
        if (!van || q.value(0).toString().isEmpty()) {
            e.uzenet = QStringLiteral("A kiszolgálóra csak jelszóval lehet belépni: az átállás előtt adjon jelszót a Rendszergazda fióknak a "
                                      "Felhasználói fiókok ablakban!");
            return e;
        }
        if (q.value(1).isNull() || !SzerverJelszoForma(q.value(1).toString())) {
            e.uzenet = QStringLiteral("A Rendszergazda jelszavát a program még nem tárolta a kiszolgáló formájában. Adja meg újra a jelszót a "
                                      "Felhasználói fiókok ablakban, majd ismételje meg az átállást!");
            return e;
        }
    }
    // Looked up before the first change, so a refusal here can truthfully say that nothing was
    // altered.
    const QStringList masok = masMunkamenetek(m);
    if (!masok.isEmpty()) {
        e.uzenet = QStringLiteral("Az átállás idejére minden más munkaállomáson lépjenek ki a programból! Most ezek használják az adatbázisokat:")
            + nl + masok.join(nl) + nl + nl + QStringLiteral("Semmi sem változott.");
        return e;
    }
    const QString tulajdonos = TelepitesTulajdonosa(r);
    // The later withdrawal takes the owner's password away, which is ruled out for a superuser, so
    // such an installation has to get an owner of its own first.
    if (r.egyErtek(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = ?"), {tulajdonos}).toBool()) {
        e.uzenet = QStringLiteral("A telepítés adatbázisainak tulajdonosa (%1) a kiszolgáló főfelhasználója, akinek a jelszava nem vonható vissza. "
                                  "Helyezze át a telepítést egy külön tulajdonosra (CREATEDB és CREATEROLE joggal), majd ismételje meg az átállást!")
                       .arg(tulajdonos);
        return e;
    }
    // Declared outside the try block because the closing message needs the accounts found while
    // the rights were set.
    TelepitesJogEredmeny j;
    try {
        // The roles come before the withdrawal: if this step throws, the shared password still
        // works and the workstations sign in as before.
        j = TelepitesJogainakAlkalmazasa(m.modul.adatok, elotag);
        // PostgreSQL checks a password only at sign-in, so this run's open connections survive the
        // withdrawal. They are also left out of the termination that follows, which would
        // otherwise cut the connection it runs on. The 5000 is the time in milliseconds to wait
        // for each session to end.
        KozosJelszoVisszavonasa(r, tulajdonos);
        // A workstation that signed in with the shared login after the check above keeps no session:
        // its password opens nothing from now on, and what is still open of it is ended.
        r.egyErtek(QStringLiteral("SELECT count(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity WHERE usename = ? "
                                  "AND backend_type = 'client backend' AND pid <> ALL (CAST(string_to_array(?, ',') AS integer[]))"),
                   {tulajdonos, sajatMunkamenetek(m).join(u',')});
    } catch (const ZskHiba &h) {
        KapcsolatVesztesTovabb();
        e.uzenet = QStringLiteral("A kiszolgálói jogok beállítása nem sikerült, a közös bejelentkezés változatlanul működik.") + nl + h.szoveg();
        return e;
    }
    // Switched only after the server is ready, since otherwise a failure above would leave this
    // computer expecting roles that do not exist. A failure here does not undo the switch: ok
    // stays true and the message asks for the settings to be changed by hand.
    const bool gep = SzerepkorosGepBeallitas(elotag);
    e.ok = true;
    e.kilepes = true;
    e.uzenet = QStringLiteral("A kiszolgálói jogok beállítása befejeződött: minden felhasználó a saját szerepkörével jelentkezik be, és a "
                              "jogosultságokat a kiszolgáló is érvényesíti. A közös bejelentkezés (%1) jelszava megszűnt, a munkaállomásokon "
                              "tárolt példányai semmit sem nyitnak meg.")
                   .arg(tulajdonos)
        + nl + nl + MunkaallomasTeendok(elotag, j);

    if (!gep)
        e.uzenet += nl + nl + QStringLiteral("Ennek a gépnek a beállításait a program nem tudta átírni (nincs írási joga a gépszintű beállítások "
                                             "fájljához): állítsa át a fentiek szerint!");
    e.uzenet += nl + nl + QStringLiteral("A program most kilép; indítsa újra, és lépjen be a Rendszergazda jelszavával.");
    return e;
}

KiszolgaloiJogokEredmeny SzerepkorokFrissitese(AdatModul &m)
{
    KiszolgaloiJogokEredmeny e;
    if (!m.szerepkorModban()) {
        e.uzenet = QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!");
        return e;
    }
    try {
        // No password is withdrawn and no session ended here, so it can be repeated while others
        // work. If it throws, ok keeps its false and the message carries the reason.
        const TelepitesJogEredmeny j = TelepitesJogainakAlkalmazasa(m.adatok, m.szerepkorok.elotag);
        e.ok = true;
        e.uzenet = QStringLiteral("A kiszolgálói szerepkörök és jogosultságok beállítása rendben befejeződött.") + fiokokSzovege(j);
    } catch (const ZskHiba &h) {
        KapcsolatVesztesTovabb();
        e.uzenet = QStringLiteral("A kiszolgálói szerepkörök és jogosultságok beállítása nem sikerült!") + nl + h.szoveg();
    }
    return e;
}

} // namespace zsk
