#pragma once
// Names, titles and texts typed on a voucher go into the master data by themselves.

#include <QString>

#include <utility>
#include <vector>

namespace zsk {

struct Munkamenet;

// `tabla`: UGYFEL, JOGCIM or SZOVEGTORZS. A new entry needs the right tabla_UJ,
// turning an entry of the other type into one for both needs tabla_MODOSIT.
// Every error is swallowed.
void TorzsAutomatikusFelvitel(Munkamenet &m, const QString &tabla, const QString &szoveg, const QString &tipus);
// The same for many (text, type) pairs in the order they came, with a few
// statements for all: texts that compare equal are one entry, added as the
// first of them came.
void TorzsAutomatikusFelvitelek(Munkamenet &m, const QString &tabla, const std::vector<std::pair<QString, QString>> &szovegek);

} // namespace zsk
