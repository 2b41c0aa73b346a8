/*
 * Holds the one current clock, falling back to a built-in system clock, and converts dates to day
 * numbers and back.
 */
#include "ora.h"

namespace zsk {

namespace {
Ora g_rendszerOra;
Ora *g_ora = &g_rendszerOra;
// Day 0, so 1 January 1900 is day 2.
const QDate kNullaNap(1899, 12, 30);
} // namespace

Ora &ora() { return *g_ora; }
void OraBeallitas(Ora *o) { g_ora = o ? o : &g_rendszerOra; }

int NapSzam(const QDate &d) { return static_cast<int>(kNullaNap.daysTo(d)); }
QDate NapSzambol(int napSzam) { return kNullaNap.addDays(napSzam); }

} // namespace zsk
