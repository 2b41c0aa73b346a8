#pragma once
// Permissions: everything is allowed unless a row of JOGOSULTSAGOK denies it
// for the company and the user. User 1 is never denied anything.

#include <QList>
#include <QString>

namespace zsk {

class Kapcsolat;
struct Munkamenet;

// The catalogue. Codes ending in B or K take the voucher type letter at run time.
namespace Jog {
inline QString CegBelepes() { return QStringLiteral("CEG_BELEPES"); }
inline QString ZsebkasszaBelep() { return QStringLiteral("ZSEBKASSZA_BELEP"); }
inline QString ZsebkasszaUj(const QString &t) { return QStringLiteral("ZSEBKASSZA_UJ") + t; }
inline QString ZsebkasszaModositas(const QString &t) { return QStringLiteral("ZSEBKASSZA_MODOSITAS") + t; }
inline QString ZsebkasszaTorol(const QString &t) { return QStringLiteral("ZSEBKASSZA_TOROL") + t; }
inline QString ZsebkasszaBizonylatNyomtatas(const QString &t) { return QStringLiteral("ZSEBKASSZABIZONYLAT_NYOMTATAS") + t; }
inline QString ZsebkasszaFogadas(const QString &t) { return QStringLiteral("ZSEBKASSZA_FOGADAS") + t; }
inline QString ZsebkasszaZaraskezeles() { return QStringLiteral("ZSEBKASSZA_ZARASKEZELES"); }
inline QString ZsebkasszalistaNyomtatas() { return QStringLiteral("ZSEBKASSZALISTA_NYOMTATAS"); }
inline QString ZsebkasszaJelentesnyomtatas() { return QStringLiteral("ZSEBKASSZA_JELENTESNYOMTATAS"); }
inline QString ZsebatlagNyomtatas() { return QStringLiteral("ZSEBATLAG_NYOMTATAS"); }
inline QString EgyenlegKimutatas() { return QStringLiteral("EGYENLEG_KIMUTATAS"); }
inline QString ForgalomOsszesito() { return QStringLiteral("FORGALOM_OSSZESITO"); }
inline QString GrafikonBelep() { return QStringLiteral("GRAFIKON_BELEP"); }
inline QString TiltottPenztar(int penztarId) { return QStringLiteral("TILTOTT_PENZTARID|") + QString::number(penztarId); }
// Master data: table + "_UJ", "_MODOSIT", "_TOROL", "_EXCELEXPORT", "_EXCELIMPORT"
// (UGYFEL, JOGCIM, SZOVEGTORZS; PENZTARAK and ARFOLYAM without the Excel pair).
inline QString Torzs(const QString &tabla, const QString &muvelet) { return tabla + u'_' + muvelet; }
inline QString ArfolyamUj() { return QStringLiteral("ARFOLYAM_UJ"); }
inline QString BeallitKezeles() { return QStringLiteral("BEALLIT_KEZELES"); }
inline QString BeallitCegescimadatok() { return QStringLiteral("BEALLIT_CEGESCIMADATOK"); }
inline QString BeallitAltalanos() { return QStringLiteral("BEALLIT_ALTALANOS"); }
inline QString BeallitSzinek() { return QStringLiteral("BEALLIT_SZINEK"); }
inline QString BeallitNyomtato() { return QStringLiteral("BEALLIT_NYOMTATO"); }
inline QString BeallitBizonylat() { return QStringLiteral("BEALLIT_BIZONYLAT"); }
inline QString JelszoModositas() { return QStringLiteral("JELSZO_MODOSITAS"); }
} // namespace Jog

// The check for a given company and user; when denied, the message unless `csendes`.
bool JogEllenorzesCeggel(Kapcsolat &rendszer, const QString &kod, int cegId, int felhasznaloId, bool csendes);
// The check for the current company and the signed-in user, with its message.
bool JogEllenorzes(Munkamenet &m, const QString &kod);
// The same without a message.
bool JogCsendes(Munkamenet &m, const QString &kod);

// The desks denied to the signed-in user in the current company, as an SQL list "(3,7)"; empty when none.
QString TiltottPenztarak(Munkamenet &m);
// The same as numbers, for bound conditions.
QList<int> TiltottPenztarLista(Kapcsolat &rendszer, int cegId, int felhasznaloId);

} // namespace zsk
