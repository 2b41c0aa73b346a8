#pragma once
// Row operations used by every subsystem, and the change-counter discipline
// that keeps two workstations from overwriting each other's changes.

#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

namespace zsk {

class Kapcsolat;

// True when `tabla` has a row whose `mezo` equals n; false at once for n == 0.
bool RekordLetezik(Kapcsolat &k, qint64 n, const QString &tabla, const QString &mezo);
// count(mezo) of the table, with an optional condition written by the program
// (its values as bound parameters).
qint64 RekordokSzama(Kapcsolat &k, const QString &mezo, const QString &tabla,
                     const QString &feltetel = QString(), const QVariantList &ertekek = {});
// The change counter of a row; for BEALLITASOK the stored build. -1 when there is no row.
int BuildnoLekerdezes(Kapcsolat &k, qint64 azonosito, const QString &tabla);
// Drops a connection-local temporary table if it exists; an empty name sends nothing.
void TempTablaTorles(Kapcsolat &k, const QString &nev);
// The company name, empty when there is no such company (system connection).
QString CegnevLekerdezes(Kapcsolat &rendszer, qint64 cegId);
// The full name of a login; the login itself when there is no row or the query fails.
QString TeljesNev(Kapcsolat &rendszer, const QString &login);

// Statements over many rows: the rows go in pieces of a few fixed sizes, the
// largest first, so that a connection keeps those few texts prepared.
// `darab(tol, meret)` for each piece of the `n` items, in order.
void Darabolas(int n, const std::function<void(int tol, int meret)> &darab);
// "?, ?, ?": `n` placeholders.
QString Helyek(int n);
// `eleje` + " VALUES (...), (...)" + `vege` for every row of `sorok` (each with
// as many values as the first), in their order. `haladas` hears how many are in.
void TobbSorosBeszuras(Kapcsolat &k, const QString &eleje, const std::vector<QVariantList> &sorok, const QString &vege = QString(),
                       const std::function<void(int kesz)> &haladas = {});

// The check an editor makes just before it saves a row it has shown.
enum class Valtozas { Rendben, Torolve, Modositva };
// Compares the copy's counter with the row's; on Rendben `ujBuildno` gets current + 1.
// A new row (id 0) is always Rendben with counter 0.
Valtozas ValtozasEllenorzes(Kapcsolat &k, const QString &tabla, qint64 azonosito, int masolatBuildno,
                            int *ujBuildno = nullptr);

} // namespace zsk
