#pragma once
// The checks the parent runs on the databases after each kill, each written
// from the rules themselves rather than from the program's code. Each returns
// the faults it found, one text per fault; empty when all is well.

#include <QStringList>

namespace zsk {
class Kapcsolat;
}

namespace zsk::hibaproba {

// The embedded engine's structural check of the database file; nothing on the server engine.
QStringList FajlEpsege(Kapcsolat &k);

// Every desk's numbers run on without a gap or a repeat per year (and per type
// where the desk numbers receipts and expenses apart), in the order of date
// and number, spoiled vouchers included. The year of the desk's first voucher
// starts at the desk's start numbers, every later year at 1. (Deleting the
// whole first year, or a voucher before it, leaves a year on the other start
// until the register renumbers; the child never does either.)
QStringList SorszamHezagok(Kapcsolat &ceges);

// The yearly totals (PENZMOZGAS_EVOSSZEG) against a fresh sum of the vouchers
// that are not spoiled, per desk, year and rate.
QStringList EvesOsszegElteresek(Kapcsolat &ceges);

// The change log's chain, whole and agreeing with every head it knows, and the
// data agreeing with the last state the log told of each record: empty when
// all is well. The log's own check.
QStringList NaploLancHibak(Kapcsolat &k);
// Whether this build keeps a change log at all.
bool VanNaplo();

} // namespace zsk::hibaproba
