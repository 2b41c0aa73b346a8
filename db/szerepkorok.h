#pragma once
// The rights on the server itself. Every user of an installation on a
// PostgreSQL server signs in with a role of their own, whose name the program
// makes from the installation's prefix and the login name; the server checks
// the password and keeps what the rights editor denies:
//
//  - "<prefix>_felhasznalok": every user's role is a member; it may connect to
//    the system database and read what the program reads there;
//  - "<prefix>_c<company>_<code>": one role per company and per function the
//    server enforces; membership means allowed (rows of JOGOSULTSAGOK are
//    denials, so a user is a member unless denied), and the privileges of the
//    company database are granted to these roles;
//  - "<prefix>_c<company>_tp<desk>": membership means the desk is denied; the
//    row-level policies of the company database hide its rows.
//
// Role memberships live in the server's shared catalogue, so the rights editor
// changes them in the same transaction as JOGOSULTSAGOK. The privileges of the
// databases themselves come from two scripts (JogokRendszer, JogokCeges),
// applied by the installation owner. The administrator's role is a member of
// the installation owner and works as it (SET ROLE).

#include "adatbazis.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace zsk {

// A prefix the program can put into role names: a lower-case letter, then up to
// 15 lower-case letters or digits.
bool SzerepkorElotagErvenyes(const QString &elotag);

// The role of a login name: prefix + "_u_" + its ASCII letters and digits in
// lower case (at most 20) + "_" + 10 hexadecimal digits of a hash of the name
// with its letter case folded, so the name typed in any letter case signs in
// to the same role and no typed text reaches a statement unchecked.
QString FelhasznaloSzerepkor(const QString &elotag, const QString &login);
QString FelhasznalokCsoport(const QString &elotag);
QString CegJogSzerepkor(const QString &elotag, int cegId, const QString &kod);
QString PenztarTiltasSzerepkor(const QString &elotag, int cegId, int penztarId);

// The permission codes the server enforces, each with a role per company.
const QStringList &SzerverJogKodok();

// The company settings keys by the right that guards them ("BEALLIT_..."
// codes); the application installs them, the settings window defines them.
using BeallitasJogok = std::vector<std::pair<QString, QStringList>>;
void CegesBeallitasJogokBeallitas(BeallitasJogok jogok);

// The installation owner: the owner of the database of `k`, a connection to
// the system database.
QString TelepitesTulajdonosa(Kapcsolat &k);

// The privileges of the system database for the installation's users. Runs
// as the owner, in the caller's transaction when there is one.
void RendszerJogokAlkalmazasa(Kapcsolat &rendszer, const QString &elotag);
// Whether the system database carries the privileges of this program version
// for this prefix: the administrator's sign-in applies them only when not, so
// it takes no table lock a user's open transaction could hold up. The rights'
// statements wait a few seconds for a lock, then give up with a message that
// says so.
bool RendszerJogokRendben(Kapcsolat &rendszer, const QString &elotag);
// The company's roles (created when missing) and the privileges, row policies
// and rule trigger of its database, on a connection to it as the owner.
void CegesJogokAlkalmazasa(Kapcsolat &ceges, const QString &elotag, int cegId);
// Whether the company database carries the privileges of this program version
// for this prefix and company.
bool CegesJogokRendben(Kapcsolat &ceges, const QString &elotag, int cegId);
// The two above for the administrator's work on a company database: applied
// when not in place (or `mindenkepp`); a failure is told (the users could not
// reach the data) and false comes back.
bool CegesJogokFrissitese(Kapcsolat &ceges, const QString &elotag, int cegId, bool mindenkepp = false);

// Gives the user's role the memberships that JOGOSULTSAGOK leaves it in the
// company (on the system connection, as the owner): none of the function
// rights while the company itself is denied.
void TagsagokSzinkronizalasa(Kapcsolat &rendszer, const QString &elotag, int cegId, int felhasznaloId);
// Ends the user's sessions on the company's database (a denial of the company,
// once committed: connecting is checked only when a session begins).
void CegMunkamenetekBefejezese(Kapcsolat &rendszer, int cegId, int felhasznaloId);
// The company's roles and every user's memberships in them.
void CegSzerepkorei(Kapcsolat &rendszer, const QString &elotag, int cegId);
// Drops the roles of a company that is gone; the reasons of those that stay.
// A role goes with what it owned or held in any database of the server (its
// objects to the owner, its privileges dropped); a database the owner cannot
// clean is named in the reason.
QStringList CegSzerepkoreiTorlese(Kapcsolat &rendszer, const QString &elotag, int cegId);

// Makes the account's role agree with its row: created when missing, renamed
// when the login name changed, a member of the users' group; with a value,
// its password set to the verifier (empty: no password, the role cannot sign
// in), with `csakUjnak` only when the role is made here. The row's SZEREPKOR
// is written. The administrator's role becomes a member of the owner. True
// when the role was made.
bool FelhasznaloSzerepkorBeallitasa(Kapcsolat &rendszer, const QString &elotag, int id, const QString &login,
                                    const std::optional<QString> &szerverJelszo, bool csakUjnak = false);
// Drops the account's role (before its row goes), as above; empty when it is
// gone, else the reason it stays (nothing else of it changed).
QString FelhasznaloSzerepkorTorlese(Kapcsolat &rendszer, int id);

struct TelepitesJogEredmeny {
    // Accounts whose role has no password yet (an empty one, or one set before
    // the program kept the server's form): the administrator gives them one.
    QStringList jelszoNelkul;
    // The administrator's role.
    QString rendszergazda;
    // Roles of accounts and companies that are gone but could not be dropped, each with the reason.
    QStringList maradt;
    // Accounts whose stored server password is damaged: their role's password was left as it is.
    QStringList serult;
};
enum class TelepitesJogMod {
    // Setting the rights again: roles of accounts and companies that are gone
    // are dropped; a password is given only to a role made now (a user may have
    // changed hers on the server, and the records cannot tell).
    Frissites,
    // A move: nothing is dropped, and every role gets the records' password.
    Athelyezes,
};
// Every role and privilege of the installation on `a`'s server, as its owner
// (or a member of it): the users' roles, every company's roles and
// memberships, the privileges of the system database and of each company
// database, as `mod` says. An account with a damaged stored password is
// skipped and named, not the end of it. Repeating it changes nothing. Throws
// ZskHiba with the reason. `fizikai` gives the name a database has on the
// server now (a move works under temporary names until the end).
TelepitesJogEredmeny TelepitesJogainakAlkalmazasa(const KapcsolatAdatok &a, const QString &elotag, TelepitesJogMod mod = TelepitesJogMod::Frissites,
                                                  const std::function<QString(const QString &)> &fizikai = {});
// The target of a move may take the installation's roles: its login may
// create roles, and the administrator has a password in the server's form.
// Empty when so, else the reason.
QString SzerepkorokAthelyezhetok(Kapcsolat &celSzerver, Kapcsolat &forrasRendszer);

// The shared login of the earlier installation stops signing in with its
// password: the copies on the workstations open nothing any more.
void KozosJelszoVisszavonasa(Kapcsolat &k, const QString &tulajdonos);

// After a failed connection: the server took the attempt as far as the
// password and refused it (a wrong login name or password, a role without a
// password, or no right to the database), rather than being out of reach.
bool BejelentkezesElutasitva(const KapcsolatAdatok &a, const QString &adatbazis);

} // namespace zsk
