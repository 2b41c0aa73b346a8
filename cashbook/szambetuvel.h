#pragma once
// The amount of a voucher in Hungarian words, as the voucher prints it
// between two asterisks.

#include "db/penz.h"

#include <QString>

namespace zsk {

// "egyezer-kettőszázharminc", "kettőmillió-ötszáz", "egy milliárd négy",
// "tizenkettő egész ötven". The sign is dropped; hundredths are rounded half
// to even; parts above the milliárds are dropped. An amount without whole
// part starts with the blank of " egész ".
QString SzamBetuvel(Penz x);

} // namespace zsk
