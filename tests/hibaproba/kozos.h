#pragma once
// What the parent and the child of the fault harness share: the company they
// work on, how the child is started, and the messages it sends.
//
// The child sends one JSON object a line on its report pipe:
//   {"t":"indul"}                      connected, the state read
//   {"t":"kezd","n":7,"muvelet":..., "szabad":[tables]}
//                                      operation 7 begins; "szabad" names the
//                                      tables it may change outside a
//                                      transaction (best-effort single statements)
//   {"t":"elo","n":7,"valt":{...}}     right before a COMMIT: what that commit
//                                      changes, read inside its transaction
//   {"t":"jova","n":7}                 that COMMIT returned
//   {"t":"vissza","n":7}               that COMMIT failed and was rolled back
//   {"t":"vege","n":7,"valt":{...},"uzenetek":[...],"bizonytalan":false}
//                                      operation 7 ended: what changed besides
//                                      the confirmed commits, and what the
//                                      program said. "bizonytalan": a commit
//                                      whose outcome the program cannot know (the
//                                      connection or the disk went at COMMIT);
//                                      "valt" then tells what the database holds.
//   {"t":"mentes","n":7,"fajl":...,"osszeg":...}  a backup written
//   {"t":"atsorszamozando","penztar":2}
//                                      the desk's first year moves: its numbers
//                                      wait for the register's renumbering
//                                      until the same message with 0 follows
//   {"t":"leall"}                      the program ends (recovery failed)
// A line is reported only once it arrived whole.

#include "db/kapcsolat.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

namespace zsk::hibaproba {

// "Today" for both: the vouchers lie before it, the strict desk books on it.
inline QDate Ma() { return QDate(2025, 6, 30); }

inline QString CegNev() { return QStringLiteral("Hibapróba Kft."); }
inline QString CegAdatbazis() { return QStringLiteral("zs_kasszak_Hibaproba"); }

// The names the child types; the master lists hold each of them for both types.
const QStringList &Partnerek();
const QStringList &Jogcimek(bool bevetel);
const QStringList &Szovegek();

// How a child is started.
struct GyerekBeallitas {
    KapcsolatAdatok adatok;
    int cegId = 0;
    QString mentesMappa;   // backups
    QString munkaMappa;    // the workbooks of the imports
    QString tablazatolvaso;
    quint32 mag = 1;       // the child's pseudo-random sequence
    int futas = 0;         // the run's number, in the names it gives
    int cso = -1;          // the report pipe's descriptor
    // A kill point of the child's own (see Pont below); empty: none.
    QString pont;
};
QJsonObject BeallitasJson(const GyerekBeallitas &b);
GyerekBeallitas BeallitasJsonbol(const QJsonObject &o);

// Where the child kills itself:
//   utasitas:N         before its N-th statement
//   jovahagyas:N       right before its N-th COMMIT is sent
//   jovahagyas-utan:N  right after its N-th COMMIT returned, before it is reported
//   szoveg:TEXT:N      before the N-th statement whose text contains TEXT
struct Pont {
    enum Fajta { Nincs, Utasitas, Jovahagyas, JovahagyasUtan, Szoveg } fajta = Nincs;
    int n = 0;
    QString szoveg;
};
// nullopt when the text names no point.
std::optional<Pont> PontOlvasas(const QString &s);

} // namespace zsk::hibaproba
