#include "egesz.h"

namespace zsk {

namespace {

// Unsigned 128-bit values for the magnitudes.
struct Elojeltelen {
    std::uint64_t felso = 0, also = 0;
};

// The full product of two 64-bit numbers.
Elojeltelen szorzat64(std::uint64_t a, std::uint64_t b)
{
    constexpr std::uint64_t fel = 0xffffffffu;
    const std::uint64_t a0 = a & fel, a1 = a >> 32, b0 = b & fel, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t kozep = (p00 >> 32) + (p01 & fel) + (p10 & fel);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (kozep >> 32), (kozep << 32) | (p00 & fel)};
}

// The magnitude of a, 2^127 for the smallest value included.
Elojeltelen abszolut(Egesz128 a)
{
    const Egesz128 m = a.negativ() ? -a : a;
    return {static_cast<std::uint64_t>(static_cast<std::int64_t>(m >> 64)),
            static_cast<std::uint64_t>(static_cast<std::int64_t>(m))};
}

Egesz128 elojeles(Elojeltelen m, bool negativ)
{
    const Egesz128 e = Egesz128::reszekbol(m.felso, m.also);
    return negativ ? -e : e;
}

bool kisebb(Elojeltelen a, Elojeltelen b) { return a.felso != b.felso ? a.felso < b.felso : a.also < b.also; }

// n / d and n % d of magnitudes, d not 0.
void osztas(Elojeltelen n, Elojeltelen d, Elojeltelen &h, Elojeltelen &m)
{
    if (n.felso == 0 && d.felso == 0) {
        h = {0, n.also / d.also};
        m = {0, n.also % d.also};
        return;
    }
    h = {};
    m = {};
    for (int i = 127; i >= 0; --i) {
        m = {(m.felso << 1) | (m.also >> 63), (m.also << 1) | (((i >= 64 ? n.felso >> (i - 64) : n.also >> i)) & 1)};
        if (!kisebb(m, d)) {
            const std::uint64_t also = m.also - d.also;
            m = {m.felso - d.felso - (m.also < d.also ? 1 : 0), also};
            if (i >= 64) h.felso |= std::uint64_t(1) << (i - 64);
            else h.also |= std::uint64_t(1) << i;
        }
    }
}

} // namespace

Egesz128 operator*(Egesz128 a, Egesz128 b)
{
    // Two's complement: the low 128 bits of the product do not depend on the signs.
    const Elojeltelen p = szorzat64(a.m_also, b.m_also);
    return Egesz128::reszekbol(p.felso + a.m_also * b.m_felso + a.m_felso * b.m_also, p.also);
}

Egesz128 operator/(Egesz128 a, Egesz128 b)
{
    Elojeltelen h, m;
    osztas(abszolut(a), abszolut(b), h, m);
    return elojeles(h, a.negativ() != b.negativ());
}

Egesz128 operator%(Egesz128 a, Egesz128 b)
{
    Elojeltelen h, m;
    osztas(abszolut(a), abszolut(b), h, m);
    return elojeles(m, a.negativ());
}

bool OsszegTulcsordul(Egesz128 a, Egesz128 b, Egesz128 &r)
{
    r = a + b;
    return a.negativ() == b.negativ() && r.negativ() != a.negativ();
}

bool KulonbsegTulcsordul(Egesz128 a, Egesz128 b, Egesz128 &r)
{
    r = a - b;
    return a.negativ() != b.negativ() && r.negativ() != a.negativ();
}

bool SzorzatTulcsordul(Egesz128 a, Egesz128 b, Egesz128 &r)
{
    const Elojeltelen x = abszolut(a), y = abszolut(b);
    if (x.felso != 0 && y.felso != 0) return true;
    Elojeltelen p = szorzat64(x.also, y.also);
    // At most one of the high halves is not 0; its product with the other low
    // half adds to the high half of the result.
    const Elojeltelen kereszt = szorzat64(x.felso | y.felso, x.felso != 0 ? y.also : x.also);
    if (kereszt.felso != 0) return true;
    p.felso += kereszt.also;
    if (p.felso < kereszt.also) return true;
    const bool negativ = a.negativ() != b.negativ() && (p.felso != 0 || p.also != 0);
    // 2^127 - 1 at most, 2^127 when negative.
    const std::uint64_t hatar = std::uint64_t(1) << 63;
    if (p.felso > hatar || (p.felso == hatar && (!negativ || p.also != 0))) return true;
    r = elojeles(p, negativ);
    return false;
}

} // namespace zsk
