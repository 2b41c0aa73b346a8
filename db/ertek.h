#pragma once
// Values read from query results, alike on both engines.

#include <QVariant>

namespace zsk {

// A whole number read from a result, such as a sum of 64-bit columns: the engines
// answer with integers, numeric text or reals. 0 for NULL.
qint64 EgeszErtek(const QVariant &v);

} // namespace zsk
