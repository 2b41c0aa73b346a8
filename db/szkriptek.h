#pragma once
// The script collection: named lists of lines per engine, batches separated by
// "GO" lines, and the runner that sends them.

#include "kapcsolat.h"

#include <QStringList>

namespace zsk {

// The lines of a named script for the engine; empty for an unknown name.
QStringList Szkript(Motor motor, const QString &nev);
// The names of all delivered scripts.
QStringList SzkriptNevek();

// Runs `sorok` on `k`: a line that equals "GO" after trimming sends the batch
// collected so far (an empty one too); lines after the last "GO" are never sent.
// With `tranzakcioban` all batches commit or none. True when every batch ran;
// false (with the error in `hiba`) when one failed. Inside a transaction the
// caller already holds the batches join it, and a failure throws, so that the
// caller's guard rolls back the whole of it.
bool ScriptFuttatas(Kapcsolat &k, const QStringList &sorok, bool tranzakcioban, QString *hiba = nullptr);

// Creates a table from its script and, when given, fills it with `feltoltes`,
// both in one transaction; warns "Nem sikerült a <tábla> tábla létrehozása!"
// on failure (then neither happened).
bool TablaLetrehozas(Kapcsolat &k, const QString &tabla, const QStringList &sorok, const QStringList &feltoltes = {});

} // namespace zsk
