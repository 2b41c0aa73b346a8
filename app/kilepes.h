#pragma once
// Leaving the program or the company: the automatic backup of the current
// company into dated files, keeping the newest few, and the reminder of an
// old backup.

#include "db/beallitasok.h"
#include "db/munkamenet.h"

#include <QDate>
#include <functional>

namespace zsk {

// The per-user settings of the automatic backup and the reminder, with their defaults.
namespace KilepesBeallitas {
inline QString Mod() { return QStringLiteral("Automatamentés programból"); }         // "1": 0 off, 1 daily, 2 every time
inline QString Utvonal() { return QStringLiteral("Automatamentés útvonal"); }
inline QString MaxFajlok() { return QStringLiteral("Automatamentés max fájlok"); }   // "5"; 0 or less keeps all
inline QString FigyelmeztetesNap() { return QStringLiteral("Mentés figyelmeztetés nap"); } // "7"; 0 or less never
} // namespace KilepesBeallitas

// The folder of the automatic backups: the stored one, else the default
// (`AutomataMentesAlapMappa`, db/beallitasok.h).
QString AutomataMentesMappa();
// "automata_mentés_zs_kasszak_" + the first 50 characters made file-name safe + "_" + the day's digits
// (+ "_" + `cegId` when given, for a company whose name part an earlier company has too) + ".grm".
QString AutomataMentesFajlnev(const QString &cegnev, const QDate &nap, int cegId = 0);

// Whether this computer keeps the automatic backups: the embedded engine's
// databases are always here; a PostgreSQL server only when it runs on this
// computer (no host, a socket folder, a loopback address or this computer's
// own name). Elsewhere every workstation would copy the shared databases at
// every exit.
bool MentesKiszolgalon(const KapcsolatAdatok &a);

// The automatic backup of a company; never shows anything and never fails the caller.
void Automatamentes(Munkamenet &m, int cegId);

// The reminder of an old backup. True when the administrator asked to open
// the company list instead of leaving.
bool MentesEmlekezteto(Munkamenet &m);

// The steps of leaving after the exit question: the automatic backup, then the
// reminder. False keeps the program open; `cegekMegnyitasa` has then been
// run to open the company list.
bool KilepesMentes(Munkamenet &m, const std::function<void()> &cegekMegnyitasa);

} // namespace zsk
