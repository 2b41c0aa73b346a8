#pragma once
// Moving a whole installation (the system database and every company database)
// from one engine to the other. The target databases are made by the target
// engine's own schema scripts under temporary names, the rows are copied table
// by table with their keys (the server engine takes them through COPY), and the
// copy is read back and compared with the source: per table the row count and
// an order-independent checksum of every value in one canonical text form.
// Only a copy that matches everywhere takes the databases' names; any failure
// removes what was made on the target. The source is only read, each database
// in one snapshot.

#include "szerepkorok.h"
#include "kapcsolat.h"

#include <QStringList>
#include <functional>

namespace zsk {

// Where the move stands, for the progress display.
struct AthelyezesAllapot {
    QString adatbazis;          // the database being moved
    QString tabla;              // empty while the database is being prepared or checked
    QString lepes;              // what happens, in words ("másolás", "ellenőrzés")
    int adatbazisSorszam = 0;   // 1-based
    int adatbazisokSzama = 0;
    qint64 sorok = 0;           // rows of the table done so far
};
using AthelyezesJelzo = std::function<void(const AthelyezesAllapot &)>;

struct AthelyezesEredmeny {
    bool sikerult = false;
    // The user's message on failure: what went wrong, on which database and table.
    QString hiba;
    // The failing table as "database.TABLE", when a table was at fault.
    QString tabla;
    // The target already holds databases of this installation (`foglalt`);
    // nothing was touched, the move may be repeated with replacing confirmed.
    QStringList foglalt;
    // The databases moved, the system database first.
    QStringList adatbazisok;
    // The move stopped because a connection of its own (source or target) was
    // lost; `hiba` says so. The program's own connections are not the move's.
    bool kapcsolatMegszakadt = false;
    // A server target: accounts whose role got no password there (none kept, or a damaged one).
    TelepitesJogEredmeny szerepkorok;
    // The server of this side asked for a password and was given none; the
    // caller adds how its user gives one.
    enum class Oldal { Nincs, Forras, Cel };
    Oldal hianyzoJelszo = Oldal::Nincs;
};

// The databases of the installation whose system database `rendszer` is: the
// system database and every company's database.
QStringList TelepitesAdatbazisai(Kapcsolat &rendszer);

// The embedded databases of `nevek` in the data folder that another running
// program has open (detected through the locks of the write-ahead log index).
QStringList MasikProgramHasznalja(const QString &adatmappa, const QStringList &nevek);

// The canonical text of one value for the comparison, exposed for tests:
// kind 'i' whole number, 'r' double, 'd' date, 't' timestamp, 's' text.
QByteArray AthelyezesKanonikus(char fajta, const QByteArray &ertek, bool *ok = nullptr);

// Moves the installation from `forras` to `cel` (engine, server, login and,
// for the embedded engine, the data folder). With `csere` the databases of
// this installation that the target already holds are replaced (only after the
// whole copy checked out); without it their presence stops the move before
// anything is made. Every failure, a lost connection to either side included,
// ends in the result after the target has been cleaned up: the move works on
// connections of its own, so their loss is the move's to report. On a server
// target with `szerepkorElotag` every user gets a role of their own there,
// with the password the installation keeps in the server's form, and the
// rights are set on the server before the databases take their names.
AthelyezesEredmeny TelepitesAthelyezes(const KapcsolatAdatok &forras, const KapcsolatAdatok &cel, bool csere,
                                       const AthelyezesJelzo &jelzo = {}, const QString &szerepkorElotag = {});

} // namespace zsk
