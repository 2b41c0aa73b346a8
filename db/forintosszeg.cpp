/*
 * Adds up amount times rate products as whole numbers over a shared power of ten, so nothing is
 * rounded before the end. Each rate is first turned into a decimal mantissa and scale, with a
 * small per-thread cache in front of the conversion. Adding a product brings it and the running
 * sum to the larger of their scales. Reading the result divides that scale away in one rounding
 * step, and an overflow on the way throws.
 */
#include "forintosszeg.h"

#include "db/hiba.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zsk {

namespace {

// Far beyond any rate; keeps 10^skala x units inside 128 bits or the checks below throw.
constexpr int kMaxSkala = 30;

Egesz szorzat(Egesz a, Egesz b)
{
    Egesz r;
    if (SzorzatTulcsordul(a, b, r)) throw TulcsordulasHiba();
    return r;
}

Egesz osszead(Egesz a, Egesz b)
{
    Egesz r;
    if (OsszegTulcsordul(a, b, r)) throw TulcsordulasHiba();
    return r;
}

Egesz hatvany10(int n)
{
    Egesz r = 1;
    for (int i = 0; i < n; ++i) r = szorzat(r, 10);
    return r;
}

// The rate as m x 10^-skala with m a whole number of at most 15 digits.
void tizedesIras(double arfolyam, Egesz &m, int &skala)
{
    if (arfolyam == std::trunc(arfolyam) && std::fabs(arfolyam) < 1e15) {
        m = static_cast<long long>(arfolyam);
        skala = 0;
        return;
    }
    char jegyek[40];
    std::snprintf(jegyek, sizeof jegyek, "%.14e", arfolyam); // "-d.dddddddddddddde+XX"
    const char *p = jegyek;
    const bool negativ = *p == '-';
    if (negativ) ++p;
    long long mantissza = 0;
    int szamjegy = 0;
    // Skipping whatever is not a digit drops the decimal separator, whichever character the locale
    // prints.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') {
            mantissza = mantissza * 10 + (*p - '0');
            ++szamjegy;
        }
    const int kitevo = *p == 'e' ? std::atoi(p + 1) : 0;
    // For 391.25 the 15 digits are 391250000000000 with exponent 2, so the scale is 12; dropping
    // ten zeros below leaves 39125 with scale 2.
    skala = szamjegy - 1 - kitevo;
    while (mantissza != 0 && mantissza % 10 == 0 && skala > 0) {
        mantissza /= 10;
        --skala;
    }
    if (mantissza == 0) skala = 0;
    m = negativ ? -Egesz(mantissza) : Egesz(mantissza);
    if (skala < 0) {
        m = szorzat(m, hatvany10(-skala));
        skala = 0;
    }
    if (skala > kMaxSkala) throw TulcsordulasHiba();
}

// A list reads the same few rates over and over; the text form is the slow part.
void tizedes(double arfolyam, Egesz &m, int &skala)
{
    struct Elem {
        double arfolyam;
        Egesz m;
        int skala;
        bool ervenyes;
    };
    thread_local Elem tar[8] = {};
    thread_local unsigned kovetkezo = 0;
    for (const Elem &e : tar)
        if (e.ervenyes && e.arfolyam == arfolyam) {
            m = e.m;
            skala = e.skala;
            return;
        }
    tizedesIras(arfolyam, m, skala);
    // The oldest entry is overwritten in turn; a conversion that threw never gets here, so it is
    // not cached.
    tar[kovetkezo++ % 8] = {arfolyam, m, skala, true};
}

} // namespace

void ForintOsszeg::hozzaad(Penz osszeg, double arfolyam)
{
    if (!std::isfinite(arfolyam)) throw TulcsordulasHiba();
    Egesz m;
    int skala;
    tizedes(arfolyam, m, skala);
    Egesz tag = szorzat(Egesz(osszeg.egysegek()), m);
    // The scale only grows, so digits already summed are never cut off. Overflow throws before an
    // assignment, leaving the value of the sum as it was.
    if (skala > m_skala) {
        m_ertek = szorzat(m_ertek, hatvany10(skala - m_skala));
        m_skala = skala;
    } else {
        tag = szorzat(tag, hatvany10(m_skala - skala));
    }
    m_ertek = osszead(m_ertek, tag);
}

void ForintOsszeg::hozzaad(Penz forint)
{
    m_ertek = osszead(m_ertek, szorzat(Egesz(forint.egysegek()), hatvany10(m_skala)));
}

Penz ForintOsszeg::kerekitve(int tizedesek) const
{
    tizedesek = std::clamp(tizedesek, 0, 4);
    // Units of 10^-tizedesek forint.
    const Egesz oszto = hatvany10(m_skala + 4 - tizedesek);
    Egesz h = m_ertek / oszto;
    Egesz m = m_ertek % oszto;
    if (m < 0) m = -m;
    // Comparing with the rest of the divisor avoids doubling the remainder, which could overflow.
    // 2.5 forints is 25000 units: quotient 2, remainder 5000 of 10000, so 3. The sign comes from
    // the sum because the quotient of -0.5 is 0.
    if (m >= oszto - m) h += m_ertek < 0 ? -1 : 1;
    const std::optional<std::int64_t> egysegek = Int64Ertek(szorzat(h, hatvany10(4 - tizedesek)));
    if (!egysegek) throw TulcsordulasHiba();
    return Penz::egysegekbol(*egysegek);
}

Penz ForintOsszeg::egeszre() const { return kerekitve(0); }

Penz ForintOsszeg::penz() const { return kerekitve(4); }

Penz ForintOsszeg::egesz(Penz osszeg, double arfolyam)
{
    ForintOsszeg o;
    o.hozzaad(osszeg, arfolyam);
    return o.egeszre();
}

} // namespace zsk
