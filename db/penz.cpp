/*
 * Reads, rounds, multiplies and prints money amounts held as a signed 64-bit count of
 * ten-thousandths. Both kerekitve and formazott cut digits off through kerekitOsztas, so a stored
 * rounding and a printed one agree. Arithmetic that leaves the range throws TulcsordulasHiba,
 * while text that cannot be read as an amount gives nullopt. The machine form is the four-decimal
 * form with its trailing zeros taken off.
 */
#include "penz.h"
#include "egesz.h"
#include "hiba.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace zsk {

namespace {

// The divisor must be positive; callers pass 1 to 10000, so m * 2 cannot overflow. With 100,
// -12350 gives -123 and remainder 50, which doubled reaches 100, so the result is -124; -12345
// stays at -123.
std::int64_t kerekitOsztas(std::int64_t ertek, std::int64_t oszto)
{
    // Half away from zero.
    std::int64_t h = ertek / oszto;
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

    // The loop below keeps egesz * Skala + tort below 2^64.
    std::uint64_t egesz = 0;
    std::int64_t tort = 0;
    int tortJegyek = 0;
    bool voltJel = false, voltJegy = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u',' || c == u'.') {
            // A second mark of either kind is refused, but a single "1.232" is read as a decimal
            // and gives 12320 units.
            if (voltJel) return std::nullopt;
            voltJel = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        voltJegy = true;
        const int d = c.unicode() - u'0';
        if (!voltJel) {
            egesz = egesz * 10 + static_cast<unsigned>(d);
            if (egesz > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / Skala) + 1)
                return std::nullopt;
        } else {
            if (++tortJegyek > 4) return std::nullopt;
            tort = tort * 10 + d;
        }
    }
    if (!voltJegy) return std::nullopt;
    // Brings the decimals to four places: "5" after the mark becomes 5000, "05" becomes 500.
    tort *= hatvany10(4 - tortJegyek);
    const std::uint64_t osszes = egesz * Skala + static_cast<std::uint64_t>(tort);
    // The magnitude may reach 2^63 - 1, or 2^63 when negative.
    const std::uint64_t hatar = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (neg ? 1 : 0);
    if (osszes > hatar) return std::nullopt;
    // The negation wraps in unsigned arithmetic, so a magnitude of 2^63 becomes the smallest
    // signed value without a signed overflow.
    return egysegekbol(static_cast<std::int64_t>(neg ? 0 - osszes : osszes));
}

Penz Penz::szorozva(double tenyezo) const
{
    if (!std::isfinite(tenyezo)) throw TulcsordulasHiba();
#if defined(ZSK_HORDOZHATO_EGESZ) || LDBL_MANT_DIG < 64
    // Without an extended long double the product is made exactly.
    const std::optional<std::int64_t> pontos = KerekitettSzorzat<Egesz>(m_e, tenyezo);
    if (!pontos) throw TulcsordulasHiba();
    return egysegekbol(*pontos);
#else
    const long double r = std::roundl(static_cast<long double>(m_e) * static_cast<long double>(tenyezo));
    // 2^63 itself is exactly representable and already out of range.
    if (!(r < static_cast<long double>(std::numeric_limits<std::int64_t>::max()) + 1.0L)
        || r < static_cast<long double>(std::numeric_limits<std::int64_t>::min()))
        throw TulcsordulasHiba();
    return egysegekbol(static_cast<std::int64_t>(r));
#endif
}

Penz Penz::kerekitve(int tizedesek) const
{
    if (tizedesek >= 4) return *this;
    if (tizedesek < 0) tizedesek = 0;
    const std::int64_t oszto = hatvany10(4 - tizedesek);
    std::int64_t r;
    // Next to the limit, rounding up can leave the range when the quotient is scaled back, hence
    // the checked product. 12345 units at two decimals become 123, then 12300.
    if (SzorzatTulcsordul(kerekitOsztas(m_e, oszto), oszto, r)) throw TulcsordulasHiba();
    return egysegekbol(r);
}

QString Penz::gepiSzoveg() const
{
    QString s = formazott(4, u'.');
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
    const std::int64_t k = kerekitOsztas(m_e, oszto);
    // The sign comes from the rounded value: -40 units at two decimals round to 0 and print
    // without a minus.
    const bool neg = k < 0;
    // At four decimals k may be the smallest 64-bit value, which has no positive counterpart, so
    // the magnitude is taken unsigned.
    const std::uint64_t a = neg ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
    const std::int64_t tortOszto = hatvany10(tizedesek);
    const auto egeszR = static_cast<unsigned long long>(a / static_cast<std::uint64_t>(tortOszto));
    const auto tortR = static_cast<unsigned long long>(a % static_cast<std::uint64_t>(tortOszto));

    QString eg = QString::number(egeszR);
    if (!csoport.isNull()) {
        // Works from the right so that earlier insertions do not shift later positions: "1234567"
        // is split at 4, then at 1. Stopping at 0 avoids a leading separator.
        for (qsizetype p = eg.size() - 3; p > 0; p -= 3) eg.insert(p, csoport);
    }
    QString s = neg ? QStringLiteral("-") + eg : eg;
    if (tizedesek > 0) {
        s += jel;
        // Keeps the leading zeros of the fraction: a remainder of 5 at two decimals is "05".
        s += QString::number(tortR).rightJustified(tizedesek, u'0');
    }
    return s;
}

Penz Penz::operator-() const
{
    if (m_e == std::numeric_limits<std::int64_t>::min()) throw TulcsordulasHiba();
    return egysegekbol(-m_e);
}

Penz &Penz::operator+=(Penz p)
{
    std::int64_t r;
    // The sum goes to a local first, so the amount keeps its old value when this throws.
    if (OsszegTulcsordul(m_e, p.m_e, r)) throw TulcsordulasHiba();
    m_e = r;
    return *this;
}

Penz &Penz::operator-=(Penz p)
{
    std::int64_t r;
    if (KulonbsegTulcsordul(m_e, p.m_e, r)) throw TulcsordulasHiba();
    m_e = r;
    return *this;
}

} // namespace zsk
