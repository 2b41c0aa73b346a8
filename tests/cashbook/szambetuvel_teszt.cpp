// The amount in words: the examples of the voucher and the edge cases of the
// grouping, the hundredths and the sign.
#include "cashbook/szambetuvel.h"

#include <gtest/gtest.h>

using namespace zsk;

namespace {
Penz p(const char *s) { return *Penz::szovegbol(QString::fromUtf8(s)); }
} // namespace

TEST(SzamBetuvel, WordsOfAmounts)
{
    const struct { const char *osszeg; const char *szoveg; } esetek[] = {
        {"0", "nulla"},
        {"1", "egy"},
        {"10", "tíz"},
        {"11", "tizenegy"},
        {"20", "húsz"},
        {"21", "huszonegy"},
        {"30", "harminc"},
        {"99", "kilencvenkilenc"},
        {"100", "egyszáz"},
        {"101", "egyszázegy"},
        {"200", "kettőszáz"},
        {"345", "háromszáznegyvenöt"},
        {"1000", "egyezer"},
        {"1001", "egyezer-egy"},
        {"1230", "egyezer-kettőszázharminc"},
        {"2500", "kettőezer-ötszáz"},
        {"12345", "tizenkettőezer-háromszáznegyvenöt"},
        {"100010", "egyszázezer-tíz"},
        {"1000000", "egymillió"},
        {"2000500", "kettőmillió-ötszáz"},
        {"3000020", "hárommillió-húsz"},
        {"7040000", "hétmillió-negyvenezer"},
        {"1002003004", "egy milliárd kettőmillió-háromezer-négy"},
        {"1000000004", "egy milliárd négy"},
        {"5000000000", "öt milliárd"},
        {"1000000000.5", "egy milliárd egész ötven"},
        {"999999999999", "kilencszázkilencvenkilenc milliárd kilencszázkilencvenkilencmillió-kilencszázkilencvenkilencezer-"
                         "kilencszázkilencvenkilenc"},
        // Parts above the milliárds are dropped.
        {"1000000000007", "hét"},
        {"12.5", "tizenkettő egész ötven"},
        {"0.25", " egész huszonöt"},
        {"1.01", "egy egész egy"},
        {"-250", "kettőszázötven"},
        {"-0.5", " egész ötven"},
        // Halves of hundredths go to the even neighbour.
        {"0.125", " egész tizenkettő"},
        {"0.135", " egész tizennégy"},
        {"0.1251", " egész tizenhárom"},
        {"0.995", " egész egyszáz"},
        {"2.9951", "kettő egész egyszáz"},
        // Less than half a hundredth has no words of its own.
        {"0.004", "nulla"},
    };
    for (const auto &e : esetek) EXPECT_EQ(SzamBetuvel(p(e.osszeg)), QString::fromUtf8(e.szoveg)) << e.osszeg;
}

TEST(SzamBetuvel, LimitsOfTheMoneyType)
{
    // The largest amounts of the type: the milliárds and below, never a crash.
    EXPECT_EQ(SzamBetuvel(Penz::egysegekbol(std::numeric_limits<std::int64_t>::max())),
              QStringLiteral("háromszázharminchét milliárd kettőszázhárommillió-hatszáznyolcvanötezer-négyszázhetvenhét egész ötvennyolc"));
    EXPECT_FALSE(SzamBetuvel(Penz::egysegekbol(std::numeric_limits<std::int64_t>::min())).isEmpty());
}
