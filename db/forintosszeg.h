#pragma once
// Forint values of foreign amounts without binary error: a rate counts as the
// decimal it was entered as (the 15 significant digits a double holds, as the
// server engine's numeric reads it), every product and the sum stay exact, and
// only the result is rounded, halves away from zero. A float sum can land a
// hair below a half forint and round the wrong way.

#include "db/egesz.h"
#include "db/penz.h"

namespace zsk {

class ForintOsszeg {
public:
    // Adds osszeg x arfolyam. Throws TulcsordulasHiba when the rate is not
    // finite or the sum leaves the exact range.
    void hozzaad(Penz osszeg, double arfolyam);
    // Adds a forint amount (rate 1).
    void hozzaad(Penz forint);

    // The sum in whole forints, halves away from zero.
    Penz egeszre() const;
    // The sum to the money type's fourth decimal, halves away from zero.
    Penz penz() const;
    // The sum to `tizedesek` decimals (0..4), halves away from zero: one rounding.
    Penz kerekitve(int tizedesek) const;

    // One product rounded to whole forints.
    static Penz egesz(Penz osszeg, double arfolyam);

private:
    // The sum is m_ertek / 10^m_skala units of 1/10000.
    Egesz m_ertek = 0;
    int m_skala = 0;
};

} // namespace zsk
