#pragma once
// The data of the chart screen without widgets: one statistic of the cash
// movements of a year broken down by weekday, day of month, month, quarter or
// year, beside the same series of up to three earlier years, with the unit,
// the titles and the quick filter.

#include "cashbook/kimutatas.h"
#include "db/penz.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zsk {

class Kapcsolat;

// "Kimutatás:" in its order.
enum class GrafikonLista { Bevetelek, Kiadasok, Forgalom, Egyenlegek, BevetelDarab, KiadasDarab, OsszesDarab };
// "Időszak:" in its order.
enum class GrafikonBontas { HetNapjai, HonapNapjai, Havi, Negyedeves, Eves };

const QStringList &GrafikonListaNevek();
const QStringList &GrafikonBontasNevek();
inline bool DarabLista(GrafikonLista l) { return l >= GrafikonLista::BevetelDarab; }

// What the chart reads. From the register `penztarId` is its desk and the
// amounts stay in its currency; from the main window (no desk) every desk
// passing the filter counts, converted to forint by the unit rule. Either way
// each voucher (or item line) counts in whole units, rounded on its own.
struct GrafikonKeres {
    int ev = 0;                       // the chosen year
    int osszehasonlitas = 0;          // earlier years beside it, 0..3
    GrafikonLista lista = GrafikonLista::Forgalom;
    GrafikonBontas bontas = GrafikonBontas::Havi;
    std::optional<int> penztarId;
    ForgalomSzures szures;
    QList<qint64> tiltott;            // desks denied to the user
};

struct GrafikonPont {
    int x = 0;
    QString cimke;
    Penz ertek;                       // whole units; counts as whole numbers
};

struct GrafikonSorozat {
    int ev = 0;
    QString cim;                      // "2024. év"
    std::vector<GrafikonPont> pontok;
};

struct GrafikonAdat {
    QString egyseg;                   // "Ft", "EUR", "db"
    bool atvaltva = false;            // foreign amounts converted by the voucher rates
    QString tengelyCim;               // "Bevétel (EUR)"
    QString cim;                      // the chart's title
    // The filter description under the title, a line per item, without the
    // closing '.'. The balances are narrowed by the desks and currencies only,
    // so only those stand under their title.
    QStringList cimSzures;
    std::vector<GrafikonSorozat> sorozatok;   // oldest first
    QStringList leiras;
    bool szurt = false;
};

// The unit of the main window's chart: a forint desk gives its code; a second
// foreign desk gives "Ft" when none was set; otherwise the first foreign code.
// `penznemek` in the order of their codes. Returns the unit and whether the
// amounts are converted.
std::pair<QString, bool> GrafikonEgyseg(const QStringList &penznemek);

// The x label: weekday names 2 (Monday) .. 8 (Sunday), abbreviated month
// names, "2. negyedév", "15. " for days and years.
QString GrafikonXCimke(GrafikonBontas b, int x);
// "2022-2024" or "2024".
QString GrafikonEvek(int ev, int osszehasonlitas);
QString GrafikonCim(GrafikonLista l, GrafikonBontas b, int ev, int osszehasonlitas);
QString GrafikonTengelyCim(GrafikonLista l, const QString &egyseg);
// "#,###0" with the unit behind for the pie.
QString GrafikonErtekSzoveg(Penz ertek, const QString &egyseg, bool kor);

// The period ends of the balances statistic in a year (empty for the weekday
// and day-of-month breakdowns, which have no period ends).
QList<QDate> GrafikonFordulonapok(GrafikonBontas b, int ev);

// The whole computation: one grouped read of the vouchers of every charted
// year, split into the series; balances at the period ends.
GrafikonAdat GrafikonSzamitas(Kapcsolat &k, const GrafikonKeres &keres);

// ---- quick filter ----

enum class VillamTipus { Partner, Jogcim, Szoveg };
// "PARTNER NEVE", "JOGCIM", anything else: text.
VillamTipus VillamTipusKulcsbol(const QString &kulcs);
QString VillamTipusKulcs(VillamTipus t);
// "Partner neve", "Jogcím", "Szöveg".
QString VillamTipusNev(VillamTipus t);

struct VillamElem {
    int id = 0;
    QString megnevezes;
};
// The look-up list of the type: receipt titles leave out the expense-only
// entries and the other way round.
std::vector<VillamElem> VillamLista(Kapcsolat &k, VillamTipus t, GrafikonLista lista);
// A chosen name goes into the filter's field of the type with "pontosan:"; a
// cleared choice empties it with "kezdődik:".
void VillamAlkalmazas(ForgalomSzures &sz, VillamTipus t, const QString &nev);

} // namespace zsk
