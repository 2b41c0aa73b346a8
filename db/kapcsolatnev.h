#pragma once
#include <QString>

namespace zsk {

// A connection name no other connection of the process has: "zsk_<mire>_<n>".
QString EgyediKapcsolatNev(const QString &mire);

} // namespace zsk
