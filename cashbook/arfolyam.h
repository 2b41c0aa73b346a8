#pragma once
// Exchange rates of foreign-currency desks: the lookup of a day's rate and the
// rules of the voucher's rate field.

#include "db/penz.h"

#include <QDate>
#include <QString>

namespace zsk {

class Kapcsolat;

// The rate of `devizanem` for `datum`: exactly that day, or the latest on or
// before it (`legkesobbEddig`); a null date takes the latest of all. Forint
// gives 1 without a query; no rate gives 0. Rounded to 4 decimals.
double ArfolyamLekeres(Kapcsolat &k, const QString &devizanem, bool legkesobbEddig, const QDate &datum);

// The company setting "Árfolyamok rögzítése": "1" (default) records rates on vouchers.
bool ArfolyamRogzitesBekapcsolva(Kapcsolat &k);

// Highest rate that can be entered.
inline constexpr double ArfolyamMaximum = 999999.0;

// The rate field of voucher entry, without widgets.
class ArfolyamMezo {
public:
    ArfolyamMezo(const QString &penznem, bool rogzitesBekapcsolva, bool ujArfolyamJog);

    // The field, its label, its button and the forint equivalent are shown.
    bool lathato() const { return m_lathato; }
    bool forintPenztar() const { return m_forint; }
    // "EUR árfolyam:"
    QString cimke() const;

    // The rate after the voucher date changed (and once when a new voucher opens).
    double datumValtozott(Kapcsolat &k, const QDate &datum) const;
    // Leaving the field: whether the rate entry dialog opens (`belepeskor`: the
    // value when the field was entered).
    bool dialogusKell(double belepeskor, double most) const;
    // "(12 345 Ft)", empty while the rate is 0.
    QString forintEgyenertek(double arfolyam, Penz osszesen) const;
    // The rate stored with the voucher: 1 on forint desks.
    double mentendo(double arfolyam) const { return m_forint ? 1.0 : arfolyam; }
    // The check before saving; empty when the rate may be stored.
    QString mentesElottiHiba(double arfolyam) const;

private:
    QString m_penznem;
    bool m_forint;
    bool m_lathato;
    bool m_jog;
};

} // namespace zsk
