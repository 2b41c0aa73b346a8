#pragma once
// Reading the central bank's exchange-rate table page: the currency columns
// with their units from the header, then one row per day with the rate of
// each currency.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace zsk {

// Why a page gives no rates at all. A page that fails stores nothing.
enum class ArfolyamOldalHiba {
    Nincs,
    NincsTabla,  // no marked table with currency columns: the page format is not recognised
    NemZart,     // the marked table does not end: the page was cut off
    NincsEgyseg, // the units row is missing or has fewer cells than there are currencies
    HibasEgyseg, // a unit cell that is no whole number
};

struct ArfolyamOszlop {
    QString kod;    // empty: the column was refused (its reason is in `kihagyasok`)
    int egyseg = 1; // rates are quoted for this many units
    int cella = 0;  // position of the column's cells in a row
};

struct ArfolyamNap {
    QDate datum;
    std::vector<double> ertekek; // per column as printed (for `egyseg` units), 0: no rate
};

struct ArfolyamTabla {
    std::vector<ArfolyamOszlop> oszlopok;
    std::vector<ArfolyamNap> napok;
    ArfolyamOldalHiba hiba = ArfolyamOldalHiba::Nincs;
    QString hibasCella; // the unit cell of HibasEgyseg
    // Columns, rows and cells left out of an otherwise sound page, one Hungarian line each.
    QStringList kihagyasok;
};

inline constexpr int ArfolyamMaxOszlop = 100;
inline constexpr int ArfolyamMaxEgyseg = 255;
// Forints for one unit of a currency that a rate may give; anything outside is a damaged cell.
inline constexpr double ArfolyamLegkisebb = 0.0001;
inline constexpr double ArfolyamLegnagyobb = 100000.0;

// The page as the bank serves it (UTF-8, or windows-1250 of older copies).
ArfolyamTabla ArfolyamOldalErtelmezes(const QByteArray &oldal);

// The day of a date cell ("2024. január 2.", text after the day allowed); null when it is none.
QDate ArfolyamDatum(const QString &cella);
// A rate cell: blanks removed, decimal comma; 0 when it is no number ("-", empty).
double ArfolyamErtek(const QString &cella);

// The request address for a year and the asked currencies (in their order).
QString ArfolyamKeres(const QString &szerver, int ev, const QStringList &devizak);

} // namespace zsk
