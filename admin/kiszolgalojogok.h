#pragma once
// The rights on the server, from the administrator's side: the one step that
// takes an installation of the shared login (SQLUSER/SQLPASS on every
// workstation) to a role per user, and the setting again of every role and
// privilege (after a restore, or to repair them). The roles themselves are
// db/szerepkorok.h.

#include "db/munkamenet.h"
#include "db/szerepkorok.h"

#include <QStringList>

namespace zsk {

struct KiszolgaloiJogokEredmeny {
    bool ok = false;
    // The program ends: its connections hold the shared login, which signs in no more.
    bool kilepes = false;
    QString uzenet;
};

// The step is offered: the installation is on a server and the administrator is signed in.
bool KiszolgaloiJogokElerheto(const Munkamenet &m);

// From the shared login to a role per user: every account's role (with the
// password the installation keeps in the server's form), every company's
// roles and memberships, the privileges of every database; then the shared
// login's password is removed and this computer's settings are switched.
// Refused, with nothing changed, while another workstation works on the
// databases or the administrator has no password yet.
KiszolgaloiJogokEredmeny SzerepkorokBevezetese(Munkamenet &m);
// Every role and privilege set again (per-user roles already on), by the
// administrator: from the company list, and after a restore, whose databases
// come back without the server's privileges.
KiszolgaloiJogokEredmeny SzerepkorokFrissitese(AdatModul &m);

// What every workstation needs now, for the administrator to pass on.
// `fiokok`: the accounts that cannot sign in yet and why, as the setting of the rights found them.
QString MunkaallomasTeendok(const QString &elotag, const TelepitesJogEredmeny &fiokok = {});

// This computer's machine-wide settings for per-user roles with `elotag`; the
// stored password (SQLPASS) goes. False when the settings file took nothing.
bool SzerepkorosGepBeallitas(const QString &elotag);

} // namespace zsk
