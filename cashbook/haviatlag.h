#pragma once
// The monthly average of the company's daily closing balances in forint
// ("Napi záró egyenlegek havi átlaga"): every desk together, each voucher
// converted at its own recorded rate and rounded to whole forints.

#include "db/penz.h"
#include "reports/listaleiras.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace zsk {

class Kapcsolat;

// The years that have vouchers which are not spoiled, in order; the current
// year alone when there is none.
QList<int> HaviAtlagEvek(Kapcsolat &k, int aktualisEv);

// "Az alábbi valutás pénztárban 2024, illetve azelőtti időszakban ..." with the desk names.
QString ArfolyamHianyUzenet(const QStringList &penztarak, int ev);
inline QString HaviAtlagNincsAdatUzenet() { return QStringLiteral("Nincs a megadott tárgyévnek megfelelő adat!"); }

// The forint balance of a voucher: (receipt - expense) x rate in whole forints.
Penz BizonylatForintValtozas(Penz bevetel, Penz kiadas, double arfolyam);

// One month: the sum of its daily closing balances and its number of days.
struct HoAtlag {
    int honap = 0;
    Penz osszeg;
    int napok = 0;
    // The exact quotient rounded once to whole forints, halves away from zero.
    Penz atlag() const;
};

struct HaviAtlagEredmeny {
    enum Allapot { Rendben, ArfolyamHiany, NincsAdat } allapot = Rendben;
    QString uzenet;                 // the warning when not Rendben
    int ev = 0;
    Penz nyito;                     // balance at the end of the previous year, whole forints
    std::vector<Penz> napiZaro;     // one per calendar day of the year
    std::vector<HoAtlag> honapok;   // 1..12
};

// The whole computation for year `ev`: the rate check (any voucher that is
// not spoiled, dated up to the end of the year, without a rate blocks it),
// the year's vouchers, the opening balance, the day walk and the monthly
// averages.
HaviAtlagEredmeny HaviAtlagSzamitas(Kapcsolat &k, int ev);

// "2024. március"
QString HaviAtlagHonap(int ev, int honap);
// The report's list: month and average with " Ft".
ListaLeiras HaviAtlagLeiras(const HaviAtlagEredmeny &e);
// "( 2024.01.01. - 2024.12.31. )"
QString HaviAtlagIdoszak(int ev);

} // namespace zsk
