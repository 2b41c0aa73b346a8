/*
 * Signs a user in and then admits them to a company. felhasznaloRendben either compares the
 * password with the stored one over the existing system connection or, with per-user roles on, has
 * SzerepkorosBelepes open that connection as the user's own role, so that the server judges the
 * password. On success it puts the account into the session's m_m.be, which cegRendben reads, so
 * the company step must come second. SzerepkorosBelepes also leaves its sign-in data in the
 * module's adatok for the run's other connections.
 */
#include "bejelentkezes.h"

#include "db/beallitasok.h"
#include "db/jelszo.h"
#include "db/jogok.h"
#include "db/naplo.h"
#include "db/sema.h"
#include "db/szerepkorok.h"

#include <QSqlQuery>

namespace zsk {

namespace {
// A LIKE pattern: a login name with "-DELETED-" anywhere in it counts as retired, so
// "anna-DELETED-3" is skipped and "anna" is kept.
const QString kTorolt = QStringLiteral("%-DELETED-%");
} // namespace

std::vector<Fiok> AktivFiokok(Kapcsolat &rendszer)
{
    std::vector<Fiok> r;
    QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT ID, LOGINNAME, FULLNAME, PASSWORD FROM FELHASZNALOK WHERE NOT ")
                                          + rendszer.like(QStringLiteral("LOGINNAME")) + QStringLiteral(" ORDER BY ID"),
                                      {kTorolt});
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

std::optional<Fiok> KepernyoNelkuliFiok(const std::vector<Fiok> &fiokok)
{
    // The login screen can be left out only when there is nobody to choose between and no password
    // to ask for. A second account or a stored password brings it back, and an empty list gives no
    // account.
    if (fiokok.size() == 1 && fiokok.front().jelszo.isEmpty()) return fiokok.front();
    return std::nullopt;
}

std::optional<Fiok> FiokEllenorzes(Kapcsolat &rendszer, const QString &login, const QString &jelszo)
{
    // The placeholder inside like() comes before the one for the name, so the pattern has to be
    // bound first.
    QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT ID, LOGINNAME, FULLNAME, PASSWORD, SZERVERJELSZO FROM FELHASZNALOK WHERE NOT ")
                                          + rendszer.like(QStringLiteral("LOGINNAME")) + QStringLiteral(" AND LOGINNAME = ?"),
                                      {kTorolt, login});
    if (!q.next()) {
        JelszoUresEllenorzes(jelszo);
        return std::nullopt;
    }
    Fiok f{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    const bool szerverJelszoNincs = q.value(4).isNull() || q.value(4).toString().isEmpty();
    // The row's values are copied out before this, because finish() releases them. It also closes
    // the SELECT before the UPDATE below runs on the same connection.
    q.finish();
    const JelszoEgyezes e = JelszoEllenorzes(f.jelszo, jelszo);
    if (e == JelszoEgyezes::Nem) return std::nullopt;
    if (e == JelszoEgyezes::IgenCsere || (szerverJelszoNincs && !jelszo.isEmpty())) {
        // The plain value of an earlier installation gives way to the hash form,
        // and a password set before the server's form was kept gets it now, so
        // a move to a server can give the account's role the same password. A
        // failure keeps the old values.
        try {
            // When only the server's form was missing, the stored hash is written back unchanged
            // and SZERVERJELSZO alone gets a new value.
            const QString uj = e == JelszoEgyezes::IgenCsere ? JelszoTarolt(jelszo) : f.jelszo;
            rendszer.vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET PASSWORD = ?, SZERVERJELSZO = ?, BUILDNO = BUILDNO + 1 WHERE ID = ?"),
                                 {uj, SzerverJelszoKivonat(jelszo), f.id});
            // Set only after the UPDATE has succeeded, so after a failure the returned account
            // still holds what the database holds.
            f.jelszo = uj;
        } catch (const ZskHiba &) {
            KapcsolatVesztesTovabb();
        }
    }
    return f;
}

std::optional<Fiok> SzerepkorosBelepes(Munkamenet &m, const QString &login, const QString &jelszo)
{
    AdatModul &mod = m.modul;
    Kapcsolat &r = mod.rendszer();
    // Unknown, retired and wrongly typed accounts all get this one message, so the answer does not
    // tell which it was. The connection is closed first, so no session stays open behind the
    // message.
    const auto elutasitva = [&r]() -> std::optional<Fiok> {
        r.bontas();
        Figyelmeztetes(QStringLiteral("A felhasználónév és jelszó páros nem megfelelő!"));
        return std::nullopt;
    };
    const QString elotag = mod.szerepkorok.elotag;
    if (!SzerepkorElotagErvenyes(elotag)) {
        Figyelmeztetes(QStringLiteral("A gép \"%1\" beállítása (%2) érvénytelen: kisbetűvel kezdődjön, és legfeljebb 16 kisbetűből vagy "
                                      "számjegyből álljon! Kérje a rendszergazda segítségét.")
                           .arg(Telepites::SzerepkorElotag(), elotag));
        return std::nullopt;
    }
    if (login.isEmpty() || login.contains(QStringLiteral("-DELETED-"), Qt::CaseInsensitive)) return elutasitva();
    // Every connection of the run signs in as this user.
    mod.adatok.felhasznalo = FelhasznaloSzerepkor(elotag, login);
    mod.adatok.jelszo = jelszo;
    // An earlier attempt in the same run may have left the owner's role here, for example an
    // administrator sign-in that failed at the second connection. Without clearing it the next
    // user would connect with that role.
    mod.adatok.szerepkor.clear();
    QString ok;
    if (!SzerverKapcsolodas(mod, r, jelszo, mod.adatok.felhasznalo, true, RendszerAdatbazisNev(), &ok)) {
        // A password or name turned down by the server gets the common refusal; other failures,
        // such as an unreachable server, are reported with their own cause.
        if (BejelentkezesElutasitva(mod.adatok, RendszerAdatbazisNev())) return elutasitva();
        Figyelmeztetes(KapcsolodasiHibaSzerepSzerint(mod, KapcsolatSzerep::Rendszer, RendszerAdatbazisNev(), ok));
        return std::nullopt;
    }
    if (!EkezetVizsgalat(r)) {
        r.bontas();
        return std::nullopt;
    }
    // The account is found by the role the server has accepted, not by the typed name.
    // session_user stays the login role even when another role is set, and the "C" collation
    // compares the names exactly.
    QSqlQuery q = r.lekerdezes(QStringLiteral("SELECT ID, LOGINNAME, FULLNAME FROM FELHASZNALOK WHERE (SZEREPKOR COLLATE \"C\") = session_user AND NOT ")
                                   + r.like(QStringLiteral("LOGINNAME")),
                               {kTorolt});
    // A role that still exists on the server but belongs to no live account is refused like a
    // wrong password.
    if (!q.next()) return elutasitva();
    Fiok f{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), QString()};
    q.finish();
    if (f.id != 1) return f;
    // The administrator works as the owner of the installation.
    const QString tulajdonos = TelepitesTulajdonosa(r);
    // An empty owner is tested first because pg_has_role raises an error for a role that does not
    // exist. 'MEMBER' accepts indirect membership too.
    if (tulajdonos.isEmpty() || !r.egyErtek(QStringLiteral("SELECT pg_has_role(session_user, ?, 'MEMBER')"), {tulajdonos}).toBool()) {
        r.bontas();
        Figyelmeztetes(QStringLiteral("A Rendszergazda kiszolgálói szerepköre (%1) nem tagja a telepítés tulajdonosának (%2), így az adatbázisokat nem "
                                      "kezelheti. A kiszolgáló rendszergazdája adja meg: GRANT \"%2\" TO \"%1\"")
                           .arg(mod.adatok.felhasznalo, tulajdonos));
        return std::nullopt;
    }
    // Stored before connecting again, since the connection takes its role from adatok. The first
    // connection ran without the owner's role, which was not known until it could be queried.
    mod.adatok.szerepkor = tulajdonos;
    if (!r.kapcsolodas(mod.adatok, RendszerAdatbazisNev(), &ok)) {
        Figyelmeztetes(KapcsolodasiHibaSzerepSzerint(mod, KapcsolatSzerep::Rendszer, RendszerAdatbazisNev(), ok));
        return std::nullopt;
    }
    if (!RendszerTablakEllenorzese(r)) {
        r.bontas();
        return std::nullopt;
    }
    try {
        // The rights are applied only when the check finds them out of order. A failure only
        // warns, and the administrator is signed in all the same.
        if (!RendszerJogokRendben(r, elotag)) RendszerJogokAlkalmazasa(r, elotag);
    } catch (const ZskHiba &e) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("A rendszeradatbázis jogosultságainak beállítása a kiszolgálón nem sikerült!\r\n") + e.szoveg());
    }
    return f;
}

std::vector<std::pair<int, QString>> BelephetoCegek(Kapcsolat &rendszer, int felhasznaloId)
{
    // The user ID is bound twice, once for the administrator test and once for the denials. With
    // companies 2, 3 and 5 and a denial for company 3, user 7 gets 2 and 5, while user 1 gets all
    // three.
    std::vector<std::pair<int, QString>> r;
    // The administrator (ID 1) is never denied anything, whatever rows the rights table holds.
    QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT c.ID, c.CEGNEV FROM CEGEK c WHERE ? = 1 OR c.ID NOT IN "
                                                     "(SELECT j.CEGID FROM JOGOSULTSAGOK j WHERE j.FELHASZNALOID = ? AND j.LETILTOTTFUNKCIO = ?) "
                                                     "ORDER BY c.CEGNEV"),
                                      {felhasznaloId, felhasznaloId, Jog::CegBelepes()});
    while (q.next()) r.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return r;
}

QString BejelentkezesLogika::cim() const
{
    return m_mod == BejelentkezesMod::Felhasznalo ? QStringLiteral("Bejelentkezés") : QStringLiteral("Cég kiválasztása");
}

QString BejelentkezesLogika::kezdoLogin() const
{
    return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Legutolsó felhasználó"), QStringLiteral("Rendszergazda"));
}

int BejelentkezesLogika::kezdoCeg(const std::vector<std::pair<int, QString>> &cegek) const
{
    // The remembered company counts only if it is still on offer: with 4 stored and a list of 2
    // and 5 the result is 0, the value cegRendben treats as no choice. Text that is not a number
    // also reads as 0.
    const int utolso = RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Legutolsó cég"), QStringLiteral("0")).toInt();
    for (const auto &c : cegek)
        if (c.first == utolso) return utolso;
    return 0;
}

bool BejelentkezesLogika::felhasznaloRendben(const QString &login, const QString &jelszo)
{
    std::optional<Fiok> f;
    if (m_m.modul.szerepkorModban()) {
        // The server checks the password: the login screen never sees a stored one.
        // A refusal leaves no session to write it into the log with; the server's
        // own log records it (log_connections).
        f = SzerepkorosBelepes(m_m, login, jelszo);
        // SzerepkorosBelepes has already shown its message, so going on to the common refusal
        // below would show a second one.
        if (!f) return false;
    } else {
        f = FiokEllenorzes(m_m.rendszer(), login, jelszo);
    }
    if (!f) {
        // The refusal goes into the system's log with the name as typed (the password never).
        try {
            // The typed name is cut to 30 characters. If the entry cannot be written, the sign-in
            // is still refused in the same way.
            NaploIras(m_m.rendszer(), {NaploEsemeny::SikertelenBejelentkezes(), QStringLiteral("Megadott felhasználónév: ") + login.left(30),
                                       QString(), QStringLiteral("FELHASZNALOK")});
        } catch (const ZskHiba &) {
            KapcsolatVesztesTovabb();
        }
        Figyelmeztetes(QStringLiteral("A felhasználónév és jelszó páros nem megfelelő!"));
        return false;
    }
    m_m.be.felhasznaloId = f->id;
    m_m.be.login = f->login;
    m_m.be.teljesNev = f->teljesNev;
    // Called after the three account fields are set, because it works from the session passed to
    // it.
    NaploKornyezetFrissites(m_m);
    // The name is kept as typed, and kezdoLogin offers it the next time.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Legutolsó felhasználó"), login);
    return true;
}

bool BejelentkezesLogika::cegRendben(int cegId)
{
    if (cegId == 0) {
        Figyelmeztetes(QStringLiteral("Kérem, válasszon ki egy céget!"));
        return false;
    }
    // Needs the account ID set by felhasznaloRendben. The right is asked for again here, as it may
    // have been withdrawn since the list was read, and a refusal leaves the session's company and
    // the remembered one as they were.
    if (!JogEllenorzesCeggel(m_m.rendszer(), Jog::CegBelepes(), cegId, m_m.be.felhasznaloId, false)) return false;
    m_m.be.cegId = cegId;
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Legutolsó cég"), QString::number(cegId));
    return true;
}

} // namespace zsk
