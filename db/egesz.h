#pragma once
// Checked whole-number arithmetic under the money types: 64-bit sums,
// differences and products that report an overflow instead of wrapping, and a
// signed 128-bit integer for exact sums of products. The compiler's own
// 128-bit integer serves where it has one; with ZSK_HORDOZHATO_EGESZ (and on a
// compiler without one) the class Egesz128 stands in, and the 64-bit checks
// use no compiler built-ins.

#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>

namespace zsk {

// r = a + b, a - b, a * b; true when the exact result does not fit (r is then
// of no use).
#if defined(__GNUC__) && !defined(ZSK_HORDOZHATO_EGESZ)
inline bool OsszegTulcsordul(std::int64_t a, std::int64_t b, std::int64_t &r)
{
    return __builtin_add_overflow(a, b, &r);
}
inline bool KulonbsegTulcsordul(std::int64_t a, std::int64_t b, std::int64_t &r)
{
    return __builtin_sub_overflow(a, b, &r);
}
inline bool SzorzatTulcsordul(std::int64_t a, std::int64_t b, std::int64_t &r)
{
    return __builtin_mul_overflow(a, b, &r);
}
#else
namespace egesz64 {
constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
} // namespace egesz64

inline bool OsszegTulcsordul(std::int64_t a, std::int64_t b, std::int64_t &r)
{
    using namespace egesz64;
    if ((b > 0 && a > max - b) || (b < 0 && a < min - b)) return true;
    r = a + b;
    return false;
}

inline bool KulonbsegTulcsordul(std::int64_t a, std::int64_t b, std::int64_t &r)
{
    using namespace egesz64;
    if ((b < 0 && a > max + b) || (b > 0 && a < min + b)) return true;
    r = a - b;
    return false;
}

inline bool SzorzatTulcsordul(std::int64_t a, std::int64_t b, std::int64_t &r)
{
    using namespace egesz64;
    if (a > 0 ? (b > 0 ? a > max / b : b < min / a) : (b > 0 ? a < min / b : a != 0 && b < max / a)) return true;
    r = a * b;
    return false;
}
#endif

// A signed 128-bit integer in two's complement, made of two 64-bit halves. It
// behaves as the compiler's 128-bit integer: +, -, * wrap, / and % truncate
// towards zero (the divisor must not be 0), >> keeps the sign; the checked
// operations below report what does not fit.
class Egesz128 {
public:
    constexpr Egesz128() = default;
    template <std::signed_integral I>
    constexpr Egesz128(I v)
        : m_also(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))), m_felso(v < 0 ? ~std::uint64_t(0) : 0)
    {
        static_assert(sizeof(I) <= sizeof(std::int64_t), "a wider integer would lose its high half");
    }
    static constexpr Egesz128 reszekbol(std::uint64_t felso, std::uint64_t also)
    {
        Egesz128 e;
        e.m_felso = felso;
        e.m_also = also;
        return e;
    }

    // The low 64 bits, as a cast of the built-in type gives them.
    explicit constexpr operator std::int64_t() const { return static_cast<std::int64_t>(m_also); }
    constexpr bool negativ() const { return (m_felso >> 63) != 0; }

    friend constexpr Egesz128 operator+(Egesz128 a, Egesz128 b)
    {
        const std::uint64_t also = a.m_also + b.m_also;
        return reszekbol(a.m_felso + b.m_felso + (also < a.m_also ? 1 : 0), also);
    }
    friend constexpr Egesz128 operator-(Egesz128 a)
    {
        return reszekbol(~a.m_felso + (a.m_also == 0 ? 1 : 0), ~a.m_also + 1);
    }
    friend constexpr Egesz128 operator-(Egesz128 a, Egesz128 b) { return a + -b; }
    friend Egesz128 operator*(Egesz128 a, Egesz128 b);
    friend Egesz128 operator/(Egesz128 a, Egesz128 b);
    friend Egesz128 operator%(Egesz128 a, Egesz128 b);
    friend constexpr Egesz128 operator<<(Egesz128 a, int n)
    {
        if (n == 0) return a;
        if (n >= 64) return reszekbol(a.m_also << (n - 64), 0);
        return reszekbol((a.m_felso << n) | (a.m_also >> (64 - n)), a.m_also << n);
    }
    friend constexpr Egesz128 operator>>(Egesz128 a, int n)
    {
        const auto felso = static_cast<std::int64_t>(a.m_felso);
        if (n == 0) return a;
        if (n >= 64)
            return reszekbol(static_cast<std::uint64_t>(felso >> 63), static_cast<std::uint64_t>(felso >> (n - 64)));
        return reszekbol(static_cast<std::uint64_t>(felso >> n), (a.m_also >> n) | (a.m_felso << (64 - n)));
    }
    Egesz128 &operator+=(Egesz128 b) { return *this = *this + b; }
    Egesz128 &operator-=(Egesz128 b) { return *this = *this - b; }

    friend constexpr bool operator==(Egesz128 a, Egesz128 b) = default;
    friend constexpr std::strong_ordering operator<=>(Egesz128 a, Egesz128 b)
    {
        if (a.m_felso != b.m_felso)
            return static_cast<std::int64_t>(a.m_felso) <=> static_cast<std::int64_t>(b.m_felso);
        return a.m_also <=> b.m_also;
    }

    friend bool OsszegTulcsordul(Egesz128 a, Egesz128 b, Egesz128 &r);
    friend bool KulonbsegTulcsordul(Egesz128 a, Egesz128 b, Egesz128 &r);
    friend bool SzorzatTulcsordul(Egesz128 a, Egesz128 b, Egesz128 &r);

private:
    std::uint64_t m_also = 0;
    std::uint64_t m_felso = 0;
};

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 BeepitettEgesz128;
inline bool OsszegTulcsordul(BeepitettEgesz128 a, BeepitettEgesz128 b, BeepitettEgesz128 &r)
{
    return __builtin_add_overflow(a, b, &r);
}
inline bool KulonbsegTulcsordul(BeepitettEgesz128 a, BeepitettEgesz128 b, BeepitettEgesz128 &r)
{
    return __builtin_sub_overflow(a, b, &r);
}
inline bool SzorzatTulcsordul(BeepitettEgesz128 a, BeepitettEgesz128 b, BeepitettEgesz128 &r)
{
    return __builtin_mul_overflow(a, b, &r);
}
#endif

// The 128-bit integer of the money arithmetic.
#if defined(__SIZEOF_INT128__) && !defined(ZSK_HORDOZHATO_EGESZ)
using Egesz = BeepitettEgesz128;
#else
using Egesz = Egesz128;
#endif

// e as a 64-bit integer, nullopt when it does not fit.
template <class E> std::optional<std::int64_t> Int64Ertek(E e)
{
    if (e > E(std::numeric_limits<std::int64_t>::max()) || e < E(std::numeric_limits<std::int64_t>::min()))
        return std::nullopt;
    return static_cast<std::int64_t>(e);
}

// a x x exactly, rounded half away from zero to a whole number; nullopt when x
// is not finite or the result does not fit in 64 bits. The double is m x 2^k
// with m of 53 bits, so the product a x m needs at most 116 bits of E.
template <class E> std::optional<std::int64_t> KerekitettSzorzat(std::int64_t a, double x)
{
    if (!std::isfinite(x)) return std::nullopt;
    if (a == 0 || x == 0) return 0;
    int k = 0;
    const double tort = std::frexp(x, &k); // x = tort x 2^k, 0.5 <= |tort| < 1
    const auto m = static_cast<std::int64_t>(std::ldexp(tort, 53));
    k -= 53;
    const E p = E(a) * E(m);
    const bool negativ = p < E(0);
    E abszolut = negativ ? -p : p; // below 2^116
    // The largest magnitude the result may have: 2^63 - 1, or 2^63 when negative.
    const E hatar = E(std::numeric_limits<std::int64_t>::max()) + E(negativ ? 1 : 0);
    if (k >= 0) {
        if (k >= 64) return std::nullopt;
        if (abszolut > (hatar >> k)) return std::nullopt;
        abszolut = abszolut << k;
    } else if (-k >= 118) {
        return 0; // the product is below one half
    } else {
        const int s = -k;
        const E maradek = abszolut - ((abszolut >> s) << s);
        abszolut = abszolut >> s;
        if (maradek >= (E(1) << (s - 1))) abszolut += E(1);
        if (abszolut > hatar) return std::nullopt;
    }
    return static_cast<std::int64_t>(negativ ? -abszolut : abszolut);
}

} // namespace zsk
