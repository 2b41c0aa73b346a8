#pragma once
// The schema check run at every opening of the system or a company database:
// missing tables are created, older tables upgraded, initial rows written, and
// company databases stamped with the build of the program that checked them.

#include "uzenet.h"

#include <QString>

namespace zsk {

class Kapcsolat;

// The program's build number (the last number of its version).
int ProgramBuild();
QString ProgramVerzio();

// Width of FELHASZNALOK.PASSWORD: an Argon2id string needs at most 128 characters.
inline constexpr int JelszoMezoHossz = 255;

bool TablaLetezik(Kapcsolat &k, const QString &tabla);
bool MezoLetezik(Kapcsolat &k, const QString &tabla, const QString &mezo);
int MezoHossz(Kapcsolat &k, const QString &tabla, const QString &mezo);

bool RendszerTablakEllenorzese(Kapcsolat &k, const AllapotSor &l = {});
// `feltoltes`: the new database receives the initial rows (default desk, titles).
bool CegesTablakEllenorzese(Kapcsolat &k, const AllapotSor &l, bool feltoltes, int programBuild = ProgramBuild());

// The totals per desk, year and rate of the vouchers that are not spoiled
// (PENZMOZGAS_EVOSSZEG), kept by triggers on PENZMOZGASOK. When the table or
// a trigger is missing (an older database, a rebuilt voucher table, a copy
// without them) it is made afresh from the vouchers in one transaction, or
// joins the caller's. Throws on a database error.
void EvOsszegEllenorzes(Kapcsolat &k);

// The default cash desk "Főpénztár" in forint.
void AlapPenztarBeszurasa(Kapcsolat &k);

} // namespace zsk
