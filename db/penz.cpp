/*
 * Does the checked arithmetic, rounding and text conversion of amounts in whole 1/10000 units.
 * Where a result could leave the 64-bit range it is tested first: parsing answers nullopt, the
 * calculations throw TulcsordulasHiba. Rounding to fewer decimals and formatting share one integer
 * division, so a rounded amount and a displayed one agree.
 */
#include "penz.h"
#include "hiba.h"

#include <cmath>
#include <limits>

namespace zsk {

namespace {

std::int64_t kerekitOsztas(std::int64_t ertek, std::int64_t oszto)
{
    // Half away from zero.
    std::int64_t h = ertek / oszto;
    // The remainder carries the sign of ertek, so its size is compared. With oszto 100, -12345
    // gives h = -123 and m = 45 and stays; -12350 gives m = 50 and becomes -124.
    std::int64_t m = ertek % oszto;
    if (m < 0) m = -m;
    if (m * 2 >= oszto) h += (ertek < 0 ? -1 : 1);
    return h;
}

constexpr std::int64_t hatvany10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

} // namespace

std::optional<Penz> Penz::szovegbol(const QString &szoveg)
{
    QString s;
    s.reserve(szoveg.size());
    for (QChar c : szoveg) {
        if (c.isSpace() || c == QChar(0x00A0) || c == QChar(0x202F)) continue;
        s.append(c);
    }
    if (s.isEmpty()) return std::nullopt;
    bool neg = false;
    int i = 0;
    if (s[0] == u'-' || s[0] == u'+') { neg = s[0] == u'-'; i = 1; }
    if (i >= s.size()) return std::nullopt;

    unsigned __int128 egesz = 0;
    std::int64_t tort = 0;
    int tortJegyek = 0;
    bool voltJel = false, voltJegy = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u',' || c == u'.') {
            if (voltJel) return std::nullopt;
            voltJel = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        voltJegy = true;
        const int d = c.unicode() - u'0';
        if (!voltJel) {
            egesz = egesz * 10 + static_cast<unsigned>(d);
            // Stops a long digit string before egesz itself can overflow. The bound is one unit
            // loose; the exact range test comes after the sign is known.
            if (egesz > static_cast<unsigned __int128>(std::numeric_limits<std::int64_t>::max() / Skala) + 1)
                return std::nullopt;
        } else {
            if (++tortJegyek > 4) return std::nullopt;
            tort = tort * 10 + d;
        }
    }
    // A lone sign or decimal mark is refused, while "5," and ",5" are accepted.
    if (!voltJegy) return std::nullopt;
    // Pads the fraction to four digits: "1232.5" leaves tort = 5 with one digit, so it becomes
    // 5000 and osszes is 12325000.
    tort *= hatvany10(4 - tortJegyek);
    const __int128 osszes = static_cast<__int128>(egesz) * Skala + tort;
    const __int128 ertek = neg ? -osszes : osszes;
    // Tested with the sign applied, because the negative side reaches one unit further than the
    // positive.
    if (ertek > std::numeric_limits<std::int64_t>::max() || ertek < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return egysegekbol(static_cast<std::int64_t>(ertek));
}

Penz Penz::szorozva(double tenyezo) const
{
    if (!std::isfinite(tenyezo)) throw TulcsordulasHiba();
    // The factor scales the unit count directly: 1 unit times 2.5 gives 3 units, -1 unit gives -3.
    const long double r = std::roundl(static_cast<long double>(m_e) * static_cast<long double>(tenyezo));
    // 2^63 itself is exactly representable and already out of range.
    if (!(r < static_cast<long double>(std::numeric_limits<std::int64_t>::max()) + 1.0L)
        || r < static_cast<long double>(std::numeric_limits<std::int64_t>::min()))
        throw TulcsordulasHiba();
    return egysegekbol(static_cast<std::int64_t>(r));
}

Penz Penz::kerekitve(int tizedesek) const
{
    if (tizedesek >= 4) return *this;
    if (tizedesek < 0) tizedesek = 0;
    const std::int64_t oszto = hatvany10(4 - tizedesek);
    std::int64_t r;
    // Rounding up can pass the limit: the largest amount ends in 5807 units, so rounding it to
    // whole units no longer fits.
    if (__builtin_mul_overflow(kerekitOsztas(m_e, oszto), oszto, &r)) throw TulcsordulasHiba();
    return egysegekbol(r);
}

QString Penz::gepiSzoveg() const
{
    QString s = formazott(4, u'.');
    // Zeros are cut only back to the decimal mark, so 100.0000 becomes 100 and not 1.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    return s;
}

QString Penz::formazott(int tizedesek, QChar jel, QChar csoport) const
{
    if (tizedesek < 0) tizedesek = 0;
    if (tizedesek > 4) tizedesek = 4;
    const std::int64_t oszto = hatvany10(4 - tizedesek);
    const __int128 k = kerekitOsztas(m_e, oszto);
    // The sign comes from the rounded value, so -40 units with two decimals print as "0,00"
    // without a minus.
    const bool neg = k < 0;
    unsigned __int128 a = neg ? static_cast<unsigned __int128>(-k) : static_cast<unsigned __int128>(k);
    const std::int64_t tortOszto = hatvany10(tizedesek);
    const auto egeszR = static_cast<unsigned long long>(a / tortOszto);
    const auto tortR = static_cast<unsigned long long>(a % tortOszto);

    QString eg = QString::number(egeszR);
    if (!csoport.isNull()) {
        // Works from the right, so an insertion does not shift the positions still to come:
        // 1234567 is split at 4, then at 1.
        for (qsizetype p = eg.size() - 3; p > 0; p -= 3) eg.insert(p, csoport);
    }
    QString s = neg ? QStringLiteral("-") + eg : eg;
    if (tizedesek > 0) {
        s += jel;
        s += QString::number(tortR).rightJustified(tizedesek, u'0');
    }
    return s;
}

Penz Penz::operator-() const
{
    // The smallest 64-bit value has no positive counterpart.
    if (m_e == std::numeric_limits<std::int64_t>::min()) throw TulcsordulasHiba();
    return egysegekbol(-m_e);
}

Penz &Penz::operator+=(Penz p)
{
    std::int64_t r;
    // The sum goes to r first, so a throw leaves the amount unchanged.
    if (__builtin_add_overflow(m_e, p.m_e, &r)) throw TulcsordulasHiba();
    m_e = r;
    return *this;
}

Penz &Penz::operator-=(Penz p)
{
    std::int64_t r;
    if (__builtin_sub_overflow(m_e, p.m_e, &r)) throw TulcsordulasHiba();
    m_e = r;
    return *this;
}

} // namespace zsk
