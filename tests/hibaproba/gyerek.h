#pragma once
// The child of the fault harness: it works on the company through the same
// plain classes the windows call (voucher entry, the register's deletion,
// spoiling and exchange, renumbering, closing, the data import's store step,
// the company backup), chosen pseudo-randomly, for as long as it lives, and
// reports on its pipe what each operation committed. A lost database goes to
// the program-wide handler, as in the program.

#include "kozos.h"

namespace zsk::hibaproba {

// Runs until killed; returns the exit code when the program ends by itself
// (3: the recovery of a lost connection failed, 4: the database could not be
// opened or read).
int GyerekFuttatas(const GyerekBeallitas &b);

} // namespace zsk::hibaproba
