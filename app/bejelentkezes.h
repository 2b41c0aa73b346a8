#pragma once
// Signing in and choosing the company: the rules of the login screen in its
// two modes, without widgets.

#include "db/munkamenet.h"

#include <optional>
#include <vector>

namespace zsk {

struct Fiok {
    int id = 0;
    QString login;
    QString teljesNev;
    QString jelszo; // stored form
};

// The accounts that are not retired ("-DELETED-" in the login name).
std::vector<Fiok> AktivFiokok(Kapcsolat &rendszer);
// The single account with an empty password, signed in without a screen.
std::optional<Fiok> KepernyoNelkuliFiok(const std::vector<Fiok> &fiokok);
// The account whose login and password match; a plain stored password of an
// earlier installation is replaced by its hash form. nullopt for a missing
// account and a wrong password alike.
std::optional<Fiok> FiokEllenorzes(Kapcsolat &rendszer, const QString &login, const QString &jelszo);
// The companies the user may enter, by name: (ID, CEGNEV).
std::vector<std::pair<int, QString>> BelephetoCegek(Kapcsolat &rendszer, int felhasznaloId);

// On a server of per-user roles: connects the system connection as the role
// of `login` with `jelszo`, which the server checks, and reads the account of
// the role; the administrator's connections then work as the installation
// owner, and the system database is checked and its privileges applied. The
// parameters of the run take the user's login. nullopt after its message
// ("A felhasználónév és jelszó páros nem megfelelő!" for a refused login).
std::optional<Fiok> SzerepkorosBelepes(Munkamenet &m, const QString &login, const QString &jelszo);

enum class BejelentkezesMod { Felhasznalo, Ceg };

// The login screen's OK and initial values.
class BejelentkezesLogika {
public:
    BejelentkezesLogika(Munkamenet &m, BejelentkezesMod mod) : m_m(m), m_mod(mod) {}
    BejelentkezesMod mod() const { return m_mod; }
    QString cim() const;
    // The login name offered: the last one used ("Rendszergazda" at first).
    QString kezdoLogin() const;
    // The company preselected: the last one entered, when the user may enter it; 0 otherwise.
    int kezdoCeg(const std::vector<std::pair<int, QString>> &cegek) const;
    // User mode OK: true signs the user in (login state filled, last login stored);
    // false has shown "A felhasználónév és jelszó páros nem megfelelő!".
    bool felhasznaloRendben(const QString &login, const QString &jelszo);
    // Company mode OK: true makes `cegId` the chosen company and stores it.
    bool cegRendben(int cegId);

private:
    Munkamenet &m_m;
    BejelentkezesMod m_mod;
};

} // namespace zsk
