#pragma once
// Names, titles and texts typed on a voucher go into the master data by themselves.

#include <QString>

namespace zsk {

struct Munkamenet;

// `tabla`: UGYFEL, JOGCIM or SZOVEGTORZS. A new entry needs the right tabla_UJ,
// turning an entry of the other type into one for both needs tabla_MODOSIT.
// Every error is swallowed.
void TorzsAutomatikusFelvitel(Munkamenet &m, const QString &tabla, const QString &szoveg, const QString &tipus);

} // namespace zsk
