#pragma once
// The rules of moving the installation to the other engine, shared by the
// administrator's window and the command-line form: where the target is, and
// switching this computer's connection settings to it afterwards.

#include "db/athelyezes.h"

#include <QStringList>
#include <QTextStream>

namespace zsk {

// The target as the administrator gives it, in the form of the installation's
// own connection settings.
struct AthelyezesCel {
    QString szerver;      // server text ("" or this computer: the embedded engine)
    QString felhasznalo;  // login on the server engine
    QString jelszo;       // never shown, never logged
    QString adatmappa;    // embedded engine: the data folder (default: the installation's)
};

// The connection parameters of the target for a source of this computer.
KapcsolatAdatok AthelyezesCelAdatok(const KapcsolatAdatok &forras, const AthelyezesCel &cel);

// Writes the machine-wide "Adatforrás" so this computer works on the target:
// on a server, per-user roles and no stored password; for the embedded engine
// SQLUSER, SQLPASS and "Adatok útvonala". The login stored is the one the move
// connected with (`hasznalt`), not the typed text: an empty field means the
// default login, not the system user.
void AdatforrasAtallitas(const AthelyezesCel &cel, const KapcsolatAdatok &hasznalt);
// The prefix of the roles a move to a server makes: this computer's setting.
QString AthelyezesSzerepkorElotag();

// The progress line of one step ("zs_kasszak_x (2/4): PENZMOZGASOK – másolás, 50000 sor").
QString AthelyezesAllapotSzoveg(const AthelyezesAllapot &a);

// The command-line form. `argumentumok` without the program name; the
// environment is read for passwords. Writes progress to `ki`, errors to `hiba`.
// Exit codes: 0 moved, 1 failed, 2 wrong usage, 3 the target already holds
// the installation (and --csere was not given).
int AthelyezesParancs(const QStringList &argumentumok, const QString &szamitogep, QTextStream &ki, QTextStream &hiba);

// The text of --help.
QString AthelyezesParancsSugo();

} // namespace zsk
