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

struct ArfolyamOszlop {
    QString kod;
    int egyseg = 1; // rates are quoted for this many units
};

struct ArfolyamNap {
    QDate datum;
    std::vector<double> ertekek; // per column as printed (per unit), 0: no rate
};

struct ArfolyamTabla {
    std::vector<ArfolyamOszlop> oszlopok;
    std::vector<ArfolyamNap> napok;
    bool hibasEgyseg = false; // a unit cell that is no whole number from 1 to 255
};

inline constexpr int ArfolyamMaxOszlop = 100;

// The page as the bank serves it (UTF-8, or windows-1250 of older copies).
ArfolyamTabla ArfolyamOldalErtelmezes(const QByteArray &oldal);

// The day of a date cell ("2024. január 2.", text after the day allowed); null when it is none.
QDate ArfolyamDatum(const QString &cella);
// A rate cell: blanks removed, decimal comma; 0 when it is no number ("-", empty).
double ArfolyamErtek(const QString &cella);

// The request address for a year and the asked currencies (in their order).
QString ArfolyamKeres(const QString &szerver, int ev, const QStringList &devizak);

} // namespace zsk
