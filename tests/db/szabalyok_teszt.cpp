// Pure rules of the data store: literals and patterns, money, layouts, server
// texts and the Hungarian comparison. No database.
#include "db/egesz.h"
#include "db/elrendezes.h"
#include "db/forintosszeg.h"
#include "db/kapcsolat.h"
#include "db/magyar.h"
#include "db/penz.h"
#include "db/szoveg.h"
#include "tests/support/teszt.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace zsk;

// The expected texts pin two pattern dialects. SQLSzoveg builds text to be pasted into a statement
// and guards wildcards with brackets, while LikeMinta builds a value to be bound and guards them
// with a backslash. A change to one must not leak into the other.
TEST(Szoveg, SqlLiteralsAndPatterns)
{
    // The quote is doubled but no outer quotes are added, unlike SQLDatum below, whose result
    // already carries them.
    EXPECT_EQ(SQLSzoveg(QStringLiteral("O'Brien")), QStringLiteral("O''Brien"));
    // With true the user's own % and _ become [%] and [_], and * and ? become the wildcards % and
    // _. The replacements must not feed each other: a % made from * stays bare.
    EXPECT_EQ(SQLSzoveg(QStringLiteral("50%*_?"), true), QStringLiteral("50[%]%[_]_"));
    EXPECT_EQ(SQLSzoveg(QStringLiteral("a**b"), true), QStringLiteral("a*b"));
    EXPECT_EQ(SQLDatum(QDate(2023, 12, 31)), QStringLiteral("'12/31/2023'"));
    // The month comes first and nothing is padded, so 7 March 2024 is 3/7/2024 and not 03/07/2024.
    EXPECT_EQ(SQLDatum(QDate(2024, 3, 7)), QStringLiteral("'3/7/2024'"));
    EXPECT_EQ(SQLTizedes(QStringLiteral("12,5")), QStringLiteral("12.5"));

    // The bound form: the user's own %, _ and \ are literal, * ? ** keep their meaning.
    const struct { const char *be, *ki; } esetek[] = {
        {"50%*_?", "50\\%%\\__"}, {"a**b", "a*b"}, {"c:\\x", "c:\\\\x"}, {"O'Brien", "O'Brien"}, {"***", "*%"},
    };
    // Stars pair up from the left, so "***" is one literal star and then a wildcard: "*%". A bound
    // value needs no doubled quote, hence the unchanged O'Brien.
    for (const auto &e : esetek)
        EXPECT_EQ(LikeMinta(QString::fromUtf8(e.be)), QString::fromUtf8(e.ki)) << e.be;
}

TEST(Szoveg, SmallTextRules)
{
    EXPECT_EQ(VerzioBuild(QStringLiteral("3.0.0.1456")), 1456);
    // A last part that is not a number gives 0 rather than an error.
    EXPECT_EQ(VerzioBuild(QStringLiteral("3.0.0.x")), 0);
    // Eight different characters each turn into an underscore, but the tab vanishes without
    // leaving one and > stays as it is.
    EXPECT_EQ(FajlnevTisztitas(QStringLiteral("a\"b\\c/d|e<f:g*h?i\tj>k")), QStringLiteral("a_b_c_d_e_f_g_h_ij>k"));
    EXPECT_EQ(SzovegUtan(QStringLiteral("TILTOTT_PENZTARID|7"), u'|'), QStringLiteral("7"));
    // Without the separator the two helpers differ: SzovegUtan hands back the whole text,
    // SzovegElott an empty one.
    EXPECT_EQ(SzovegUtan(QStringLiteral("abc"), u'|'), QStringLiteral("abc"));
    EXPECT_EQ(SzovegElott(QStringLiteral("abc"), u'|'), QString());
    // The closing backslash stays on the folder, so a file name can be appended directly. A bare
    // file name has no folder and gives an empty text.
    EXPECT_EQ(MappaResz(QStringLiteral("C:\\Temp\\a.htm")), QStringLiteral("C:\\Temp\\"));
    EXPECT_EQ(MappaResz(QStringLiteral("a.htm")), QString());
    EXPECT_EQ(DatumSzamjegyek(QDate(2024, 3, 7)), QStringLiteral("20240307"));
}

TEST(Penz, ParsesExactlyAndRefusesWhatItCannotHold)
{
    // egysegek counts ten-thousandths: 1232 is 12320000 units and 0,0001 is 1. Comma and point
    // both serve as the decimal sign, and spaces between digits are skipped. A fifth decimal is
    // refused, not rounded away. The last two rows are INT64_MAX units and one unit more.
    const struct { const char *be; bool ok; qint64 egysegek; } esetek[] = {
        {"1232", true, 12320000},
        {"-1 232,50", true, -12325000},
        {"1232.5", true, 12325000},
        {"0,0001", true, 1},
        {"0,00001", false, 0},
        {"1,2,3", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"922337203685477,5807", true, INT64_MAX},
        {"922337203685477,5808", false, 0},
    };
    for (const auto &e : esetek) {
        const auto p = Penz::szovegbol(QString::fromUtf8(e.be));
        // has_value is checked fatally, so a wrong verdict ends the test at that row. The units
        // are compared only where a value exists.
        ASSERT_EQ(p.has_value(), e.ok) << e.be;
        if (p) {
            EXPECT_EQ(p->egysegek(), e.egysegek) << e.be;
        }
    }
}

TEST(Penz, RoundsHalfAwayFromZeroAndFormats)
{
    // The tie goes away from zero on both sides: 2,5 becomes 3 and -2,5 becomes -3, where plain
    // rounding up would give -2.
    EXPECT_EQ(Penz::szovegbol(QStringLiteral("2,5"))->kerekitve(0), Penz::egeszbol(3));
    EXPECT_EQ(Penz::szovegbol(QStringLiteral("-2,5"))->kerekitve(0), Penz::egeszbol(-3));
    // Only the dropped part 0,0045 counts, which is under half a cent. Rounding digit by digit
    // would first make 1,235 and then wrongly 1,24.
    EXPECT_EQ(Penz::szovegbol(QStringLiteral("1,2345"))->kerekitve(2), *Penz::szovegbol(QStringLiteral("1,23")));
    EXPECT_EQ(Penz::szovegbol(QStringLiteral("1234567,891"))->formazott(2, u',', u' '), QStringLiteral("1 234 567,89"));
    // Formatting rounds by the same rule as kerekitve, so -0,5 shown without decimals is -1 and
    // not 0.
    EXPECT_EQ(Penz::szovegbol(QStringLiteral("-0,5"))->formazott(0), QStringLiteral("-1"));
    // The machine form has a point and drops trailing zeros, whatever separators the user typed.
    EXPECT_EQ(Penz::szovegbol(QStringLiteral("12,50"))->gepiSzoveg(), QStringLiteral("12.5"));
    // 100 is 1000000 units; times 391.123456 that is 391123456 units, or 39112,3456. The amount is
    // scaled once, not twice.
    EXPECT_EQ(Penz::egeszbol(100).szorozva(391.123456).egysegek(), 391123456);
    EXPECT_THROW(Penz::egysegekbol(INT64_MAX) + Penz::egysegekbol(1), TulcsordulasHiba);
}

// Near the ends of the range every operation gives the exact value or throws; nothing wraps or goes blank.
TEST(Penz, LimitsThrowInsteadOfWrapping)
{
    // The two ends are not symmetric: max ends in ,5807 and min in ,5808, so min has no positive
    // counterpart.
    const Penz max = Penz::egysegekbol(INT64_MAX);
    const Penz min = Penz::egysegekbol(INT64_MIN);
    // 922337203685477,5807: rounding up to whole units leaves the range, rounding down does not.
    EXPECT_THROW(max.kerekitve(0), TulcsordulasHiba);
    // At three decimals the last digit 7 rounds up, from ,5807 to ,5810, which is 3 units past the
    // end. At two decimals the 07 is dropped instead, giving INT64_MAX - 7.
    EXPECT_THROW(max.kerekitve(3), TulcsordulasHiba);
    EXPECT_EQ(max.kerekitve(2), Penz::egysegekbol(INT64_MAX - 7));
    EXPECT_EQ(max.kerekitve(4), max);
    // INT64_MAX - 5807 is exactly 922337203685477 whole units. An already round amount must come
    // back unchanged, even though the next whole unit is out of range.
    EXPECT_EQ(Penz::egysegekbol(INT64_MAX - 5807).kerekitve(0), Penz::egysegekbol(INT64_MAX - 5807));
    // Rounding ,5808 away from zero leaves the range at the negative end as well. INT64_MIN + 5808
    // is the last whole amount there.
    EXPECT_THROW(min.kerekitve(0), TulcsordulasHiba);
    EXPECT_EQ(Penz::egysegekbol(INT64_MIN + 5808).kerekitve(0), Penz::egysegekbol(INT64_MIN + 5808));

    // A double cannot hold INT64_MAX; the nearest one is 2^63, one too many. These two lines
    // therefore fail if the amount itself is turned into a double on the way.
    EXPECT_EQ(max.szorozva(1.0), max);
    EXPECT_EQ(min.szorozva(1.0), min);
    EXPECT_THROW(max.szorozva(1.5), TulcsordulasHiba);
    EXPECT_THROW(min.szorozva(2.0), TulcsordulasHiba);
    // Here the amount is well inside the range and only the product leaves it: about 1e15 units
    // times 1e6 is 1e21, against a limit near 9.2e18.
    EXPECT_THROW(Penz::egeszbol(99999999999).szorozva(999999.0), TulcsordulasHiba);
    EXPECT_THROW(Penz::egeszbol(1).szorozva(std::numeric_limits<double>::infinity()), TulcsordulasHiba);
    // NaN compares false with everything, so a range check written as "too big or too small" would
    // let it through. It has to end in the same exception as an overflow.
    EXPECT_THROW(Penz::egeszbol(1).szorozva(std::numeric_limits<double>::quiet_NaN()), TulcsordulasHiba);
    EXPECT_THROW(-min, TulcsordulasHiba);
    EXPECT_THROW(min - Penz::egysegekbol(1), TulcsordulasHiba);
}

TEST(ForintOsszeg, RatesCountAsTheirDecimalsAndTheSumRoundsOnce)
{
    // The helper dereferences without a check, so it may only be given texts that szovegbol
    // accepts.
    const auto p = [](const char *s) { return *Penz::szovegbol(QString::fromLatin1(s)); };
    struct Tetel {
        const char *osszeg;
        double arfolyam;
    };
    // Each row is one sum: amounts with their rates, and the whole forints expected. Ties again go
    // away from zero, as 0.50 at rate 1 gives 1 and -0.50 gives -1. In the two-item row the
    // amounts add up to 5000, and 5000 times 387.3517 ends exactly on .5, so the smallest loss
    // before the final rounding would cost a forint.
    const struct {
        std::vector<Tetel> tetelek;
        qint64 forint;
    } esetek[] = {
        {{{"10.00", 390.45}}, 3905},  // 3904.5; the double 390.45 lies just below
        {{{"-10.00", 390.45}}, -3905},
        {{{"10.40", 390.55}}, 4062},  // 4061.72
        {{{"0.50", 1.0}}, 1},
        {{{"-0.50", 1.0}}, -1},
        // 1 936 758.5 exactly; the float sum of the two products is a hair below.
        {{{"4925.72", 387.3517}, {"74.28", 387.3517}}, 1936759},
        // Finer rates after coarser ones and back: the scales meet exactly.
        {{{"1", 0.5}, {"1", 0.0001}, {"1", 2.0}, {"1", -0.0001}}, 3},  // 2.5
        {{{"100", 1.0 / 3.0}}, 33},
        {{{"3", 1e12}}, 3000000000000},
    };
    for (const auto &e : esetek) {
        ForintOsszeg o;
        // Items only accumulate here. Rounding each one would turn 0.5 + 0.0001 + 2.0 - 0.0001
        // into 1 + 0 + 2 - 0, right by luck, but two items of 0.5 into 2 instead of 1.
        for (const Tetel &t : e.tetelek) o.hozzaad(p(t.osszeg), t.arfolyam);
        EXPECT_EQ(o.egeszre(), Penz::egeszbol(e.forint)) << e.tetelek.front().osszeg << " x " << e.tetelek.front().arfolyam;
    }
    ForintOsszeg o;
    o.hozzaad(p("10.41"), 390.5523); // 4065.649443
    // penz keeps four decimals where egeszre keeps none: 4065.649443 becomes 4065.6494.
    EXPECT_EQ(o.penz(), p("4065.6494"));
    // With no rate given the amount counts at rate 1, so the sum grows by exactly 0.0001.
    o.hozzaad(p("0.0001"));
    EXPECT_EQ(o.penz(), p("4065.6495"));
    // The one-item shortcut must agree with the first row of the table above.
    EXPECT_EQ(ForintOsszeg::egesz(p("10.00"), 390.45), Penz::egeszbol(3905));

    // A rate that is not a number is refused as soon as it is added, not when the sum is read.
    EXPECT_THROW(ForintOsszeg().hozzaad(Penz::egeszbol(1), std::numeric_limits<double>::quiet_NaN()), TulcsordulasHiba);
    ForintOsszeg nagy;
    // Adding must not throw here although the sum is already beyond what Penz can hold. Only
    // reading it as money does.
    nagy.hozzaad(Penz::egysegekbol(INT64_MAX), 1.5);
    EXPECT_THROW(nagy.egeszre(), TulcsordulasHiba);
}

TEST(Egesz, SixtyFourBitChecksReportWhatDoesNotFit)
{
    constexpr std::int64_t max = INT64_MAX, min = INT64_MIN;
    // An empty ki means that the operation must report overflow. The rows stand in pairs around a
    // limit: 3037000499 squared still fits and 3037000500 squared does not; 2^62 times -2 is
    // exactly min, while -2^62 times -2 is one past max.
    const struct {
        char muvelet;
        std::int64_t a, b;
        std::optional<std::int64_t> ki;
    } esetek[] = {
        {'+', max, 1, std::nullopt},
        {'+', max, -1, max - 1},
        {'+', min, -1, std::nullopt},
        {'+', min, max, -1},
        {'-', min, 1, std::nullopt},
        {'-', 0, min, std::nullopt},
        {'-', -1, max, min},
        {'-', max, -1, std::nullopt},
        {'*', 3037000499, 3037000499, 9223372030926249001},
        {'*', 3037000500, 3037000500, std::nullopt},
        {'*', min, -1, std::nullopt},
        {'*', min, 1, min},
        {'*', -1, min, std::nullopt},
        {'*', max, -1, -max},
        {'*', 4611686018427387904, -2, min},
        {'*', -4611686018427387904, -2, std::nullopt},
        {'*', 0, min, 0},
    };
    for (const auto &e : esetek) {
        std::int64_t r = 0;
        bool tul = false;
        switch (e.muvelet) {
        case '+': tul = OsszegTulcsordul(e.a, e.b, r); break;
        case '-': tul = KulonbsegTulcsordul(e.a, e.b, r); break;
        case '*': tul = SzorzatTulcsordul(e.a, e.b, r); break;
        }
        EXPECT_EQ(tul, !e.ki) << e.a << e.muvelet << e.b;
        // The result is compared only when no overflow is reported, so the content of r after an
        // overflow is not part of the contract tested here.
        if (e.ki && !tul) {
            EXPECT_EQ(r, *e.ki) << e.a << e.muvelet << e.b;
        }
    }
}

// The portable 128-bit integer and the compiler's own behave alike.
template <class E> class Egesz128Teszt : public ::testing::Test {
protected:
    // The decimal text of x, through / and %.
    static std::string szoveg(E x)
    {
        // The loop below yields no digit for zero, so it needs its own answer.
        if (x == E(0)) return "0";
        // The sign is taken once, before x shrinks to zero. x itself is never negated, because the
        // smallest value has no positive counterpart.
        const bool negativ = x < E(0);
        std::string r;
        for (; x != E(0); x = x / E(10)) {
            // The remainder takes the sign of x, so for -17 the digits come out as -7 and -1, and
            // each is turned positive by itself.
            const auto jegy = static_cast<std::int64_t>(x % E(10));
            r += char('0' + (negativ ? -jegy : jegy));
        }
        if (negativ) r += '-';
        // Digits arrive lowest first, with the minus sign last, so one reversal puts both in
        // place.
        std::reverse(r.begin(), r.end());
        return r;
    }
    // The value of a decimal text, through the checked operations.
    static E ertek(const char *s)
    {
        // A negative number is built downwards, by subtracting digits. Going up and negating at
        // the end would overflow on the smallest value, whose magnitude is one more than the
        // largest.
        const bool negativ = *s == '-';
        E x(0);
        for (s += negativ; *s; ++s) {
            E t;
            // t receives x times ten, then the digit step writes back into x. If the product
            // overflows, the digit step is skipped and x keeps its former value.
            const bool tul = SzorzatTulcsordul(x, E(10), t)
                || (negativ ? KulonbsegTulcsordul(t, E(*s - '0'), x) : OsszegTulcsordul(t, E(*s - '0'), x));
            EXPECT_FALSE(tul) << s;
        }
        return x;
    }
};
#if defined(__SIZEOF_INT128__)
using Egesz128Tipusok = ::testing::Types<Egesz128, BeepitettEgesz128>;
#else
using Egesz128Tipusok = ::testing::Types<Egesz128>;
#endif
// Every TYPED_TEST below runs once for each type in the list. Where the compiler has no 128-bit
// integer, only the portable type is tested.
TYPED_TEST_SUITE(Egesz128Teszt, Egesz128Tipusok);

TYPED_TEST(Egesz128Teszt, ExactOrReportedOverflowAtTheEnds)
{
    using E = TypeParam;
    // 2^127 - 1 and -2^127, the ends of the range. They are kept as text because C++ has no
    // literals this long.
    const char *max = "170141183460469231731687303715884105727";
    const char *min = "-170141183460469231731687303715884105728";
    const char *e30 = "1000000000000000000000000000000";
    const char *e64 = "18446744073709551616";
    // Products stand on both sides of the limit. 2^63 times 2^64 is 2^127 and overflows, yet with
    // a minus sign it is exactly min. 10^30 times 10^8 fits, and times 10^9 does not.
    const struct {
        const char *a;
        char muvelet;       // + - * checked; / % truncating; < > shifts by b
        const char *b, *ki; // nullptr: overflow
    } esetek[] = {
        {max, '+', "1", nullptr},
        {max, '+', "-1", "170141183460469231731687303715884105726"},
        {min, '+', "-1", nullptr},
        {min, '+', max, "-1"},
        {"18446744073709551615", '+', "1", e64},
        {"-18446744073709551616", '+', "1", "-18446744073709551615"},
        {min, '-', "1", nullptr},
        {"0", '-', min, nullptr},
        {"-1", '-', max, min},
        {e64, '-', "1", "18446744073709551615"},
        {"9223372036854775807", '*', "9223372036854775807", "85070591730234615847396907784232501249"},
        {"-9223372036854775808", '*', e64, min},
        {"9223372036854775808", '*', e64, nullptr},
        {"13043817825332782212", '*', "13043817825332782212", "170141183460469231722567801800623612944"},
        {"13043817825332782213", '*', "13043817825332782213", nullptr},
        {"-13043817825332782213", '*', "13043817825332782213", nullptr},
        {max, '*', "-1", "-170141183460469231731687303715884105727"},
        {min, '*', "-1", nullptr},
        {min, '*', "1", min},
        {e30, '*', "100000000", "100000000000000000000000000000000000000"},
        {e30, '*', "1000000000", nullptr},
        {"-1000000000", '*', "-1000000000000000000000000000000", nullptr},
        {"0", '*', min, "0"},
        {"-7", '/', "2", "-3"},
        {"-7", '%', "2", "-1"},
        {"7", '/', "-2", "-3"},
        {"7", '%', "-2", "1"},
        {min, '/', "10000000000000000000000000000000000", "-17014"},
        {min, '%', "10000000000000000000000000000000000", "-1183460469231731687303715884105728"},
        {max, '/', "3", "56713727820156410577229101238628035242"},
        {max, '%', "3", "1"},
        {max, '/', "18446744073709551615", "9223372036854775808"},
        {min, '%', "-18446744073709551615", "-9223372036854775808"},
        {"-5", '/', max, "0"},
        {"-5", '%', max, "-5"},
        {"1", '<', "127", min},
        {"3", '<', "64", "55340232221128654848"},
        {"55340232221128654848", '>', "65", "1"},
        {min, '>', "127", "-1"},
        {"-18446744073709551617", '>', "64", "-2"},
    };
    for (const auto &e : esetek) {
        const E a = this->ertek(e.a), b = this->ertek(e.b);
        E r(0);
        bool tul = false;
        switch (e.muvelet) {
        case '+': tul = OsszegTulcsordul(a, b, r); break;
        case '-': tul = KulonbsegTulcsordul(a, b, r); break;
        case '*': tul = SzorzatTulcsordul(a, b, r); break;
        case '/': r = a / b; break;
        // The remainder follows the sign of the dividend: -7 % 2 is -1 and 7 % -2 is 1, so that
        // quotient times divisor plus remainder gives back the dividend.
        case '%': r = a % b; break;
        case '<': r = a << int(static_cast<std::int64_t>(b)); break;
        // The right shift keeps the sign and rounds down, unlike the division: -(2^64 + 1) shifted
        // by 64 is -2, where dividing by 2^64 would give -1.
        case '>': r = a >> int(static_cast<std::int64_t>(b)); break;
        }
        // Division, remainder and shifts leave tul false, so their rows must always carry an
        // expected value.
        EXPECT_EQ(tul, !e.ki) << e.a << ' ' << e.muvelet << ' ' << e.b;
        if (e.ki && !tul) {
            EXPECT_EQ(this->szoveg(r), e.ki) << e.a << ' ' << e.muvelet << ' ' << e.b;
        }
    }
    // Narrowing gives the value at both ends of the 64-bit range and nothing one step beyond,
    // instead of cutting off the upper half.
    EXPECT_EQ(Int64Ertek(this->ertek("9223372036854775807")), INT64_MAX);
    EXPECT_EQ(Int64Ertek(this->ertek("-9223372036854775808")), INT64_MIN);
    EXPECT_EQ(Int64Ertek(this->ertek("9223372036854775808")), std::nullopt);
    EXPECT_EQ(Int64Ertek(this->ertek("-9223372036854775809")), std::nullopt);
}

// An amount times a rate, exact and rounded once: the same as the money type's
// product on every realistic magnitude.
TYPED_TEST(Egesz128Teszt, RoundedProductOfAnAmountAndARate)
{
    using E = TypeParam;
    const double nan = std::numeric_limits<double>::quiet_NaN(), vegtelen = std::numeric_limits<double>::infinity();
    // An empty ki stands for a product that does not fit or a rate that is not finite; even 0
    // times infinity has no value. A tiny product is no error: INT64_MAX times 1e-300 is 0.
    // INT64_MAX times 0.5 ends on .5 and rounds up to 2^62.
    const struct {
        std::int64_t a;
        double x;
        std::optional<std::int64_t> ki;
    } esetek[] = {
        {1, 0.5, 1},
        {-1, 0.5, -1},
        {3, 0.5, 2},
        {-3, 0.5, -2},
        {5, 0.1, 1}, // the double 0.1 lies above a tenth
        {1000000, 391.123456, 391123456},
        {12345, 0.0, 0},
        {INT64_MAX, 1.0, INT64_MAX},
        {INT64_MIN, 1.0, INT64_MIN},
        {INT64_MIN, -1.0, std::nullopt},
        {INT64_MAX, 0.5, 4611686018427387904},
        {std::int64_t(1) << 62, 2.0, std::nullopt},
        {-(std::int64_t(1) << 62), 2.0, INT64_MIN},
        {1, 1e300, std::nullopt},
        {INT64_MAX, 1e-300, 0},
        {1, nan, std::nullopt},
        {1, vegtelen, std::nullopt},
        {0, -vegtelen, std::nullopt},
    };
    for (const auto &e : esetek) EXPECT_EQ(KerekitettSzorzat<E>(e.a, e.x), e.ki) << e.a << " x " << e.x;

    const std::int64_t osszegek[] = {1, 9999, 12345678, 1000000000000, -987654321098765, 92233720368547, 4925720000};
    const double arfolyamok[] = {391.123456, 0.0001, 1.0 / 3.0, 387.3517, 1e-9,
                                 0.00392,    250.5,  1.5e-4,    -0.0001,  24000.75};
    for (std::int64_t a : osszegek)
        for (double x : arfolyamok) {
            const std::optional<std::int64_t> r = KerekitettSzorzat<E>(a, x);
            // The two report overflow differently: szorozva throws and KerekitettSzorzat returns
            // nothing. If the throw comes, the comparison in the try is never made and the handler
            // asks for the empty result. Of these pairs, -987654321098765 times 24000.75 takes
            // that path, at about -2.4e19.
            try {
                EXPECT_EQ(r, Penz::egysegekbol(a).szorozva(x).egysegek()) << a << " x " << x;
            } catch (const TulcsordulasHiba &) {
                EXPECT_EQ(r, std::nullopt) << a << " x " << x;
            }
        }
}

TEST(Elrendezes, WindowSizeValues)
{
    const AblakMeret max = AblakMeretErtelmezes(QStringLiteral("MAX"));
    EXPECT_TRUE(max.maximalis);
    // Unreadable text leaves every part unset, so the caller gets no size rather than a wrong one.
    const AblakMeret rossz = AblakMeretErtelmezes(QStringLiteral("abc"));
    EXPECT_FALSE(rossz.szelesseg || rossz.magassag || rossz.maximalis);
    // Width and height are read separately, so a missing height does not discard the width.
    const AblakMeret felig = AblakMeretErtelmezes(QStringLiteral("800x"));
    EXPECT_EQ(felig.szelesseg, 800);
    EXPECT_FALSE(felig.magassag);
    const AblakMeret jo = AblakMeretErtelmezes(QStringLiteral("1024x700"));
    EXPECT_EQ(jo.szelesseg, 1024);
    EXPECT_EQ(jo.magassag, 700);
    // An empty text has its own flag.
    EXPECT_TRUE(AblakMeretErtelmezes(QString()).ures);
    EXPECT_EQ(AblakMeretSzoveg(false, 1024, 700), QStringLiteral("1024x700"));
}

TEST(Elrendezes, ListLayoutKeepsPositionsOfMissingFields)
{
    std::vector<std::pair<QString, int>> sz;
    // GONE is not among the fields but still uses up its place, so B lands at index 2 and not 1.
    // It gets no entry in sz, which lists just A and B with their widths.
    const QStringList r = GridParameterAlkalmazas({QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("Y")},
                                                  QStringLiteral("A&10|GONE&5|B&7|"), &sz);
    EXPECT_EQ(r.indexOf(QStringLiteral("A")), 0);
    EXPECT_EQ(r.indexOf(QStringLiteral("B")), 2);
    ASSERT_EQ(sz.size(), 2u);
    EXPECT_EQ(sz[0], std::make_pair(QStringLiteral("A"), 10));
    // Every entry ends with a bar, the last one too. The reader also accepts a text without the
    // closing bar, as the next case shows.
    EXPECT_EQ(GridParameterSzoveg({{QStringLiteral("MEGNEVEZES"), 30}, {QStringLiteral("PENZNEM"), 5}}),
              QStringLiteral("MEGNEVEZES&30|PENZNEM&5|"));
    // A width that does not parse leaves the width alone but still places the field.
    const auto e = GridParameterErtelmezes(QStringLiteral("A&x|B"));
    ASSERT_EQ(e.size(), 2u);
    EXPECT_FALSE(e[0].szelesseg);
    EXPECT_EQ(e[1].pozicio, 1);
}

TEST(Szerver, NormalisesTheServerText)
{
    // The computer's name is passed in, so the result does not depend on the machine that runs the
    // test.
    const QString gep = QStringLiteral("MYPC");
    // The columns are the input, then the expected szoveg, gep, peldany, helyi and port. A numeric
    // instance is taken as the port (5433), and so is a number after a comma (INST,6543); SQL2 is
    // neither and leaves 5432. Two closing backslashes mean an empty instance and block the
    // default one.
    const struct { const char *be; const char *szoveg; const char *gep; const char *peldany; bool helyi; int port; } esetek[] = {
        {"", "MYPC\\ORBIVANTEX", "MYPC", "ORBIVANTEX", true, 5432},
        {"pc1", "PC1\\ORBIVANTEX", "PC1", "ORBIVANTEX", false, 5432},
        {"PC1\\SQL2", "PC1\\SQL2", "PC1", "SQL2", false, 5432},
        {"PC1\\\\", "PC1\\\\", "PC1", "", false, 5432},
        {"db.local\\5433", "DB.LOCAL\\5433", "DB.LOCAL", "5433", false, 5433},
        {"srv\\INST,6543", "SRV\\INST,6543", "SRV", "INST,6543", false, 6543},
        {"mypc\\x", "MYPC\\X", "MYPC", "X", true, 5432},
        // A host whose name only contains this computer's name is another computer.
        {"devmypc\\5432", "DEVMYPC\\5432", "DEVMYPC", "5432", false, 5432},
        {"mypc2", "MYPC2\\ORBIVANTEX", "MYPC2", "ORBIVANTEX", false, 5432},
        {"srv\\MYPC", "SRV\\MYPC", "SRV", "MYPC", false, 5432},
        {"MyPc\\\\", "MYPC\\\\", "MYPC", "", true, 5432},
    };
    for (const auto &e : esetek) {
        const SzerverCim c = SzerverNormalizalas(QString::fromUtf8(e.be), gep);
        EXPECT_EQ(c.szoveg, QString::fromUtf8(e.szoveg)) << e.be;
        EXPECT_EQ(c.gep, QString::fromUtf8(e.gep)) << e.be;
        EXPECT_EQ(c.peldany, QString::fromUtf8(e.peldany)) << e.be;
        EXPECT_EQ(c.helyi, e.helyi) << e.be;
        // The engine follows from the host alone: this computer means SQLite, any other
        // PostgreSQL, whatever instance or port was given.
        EXPECT_EQ(c.motor, e.helyi ? Motor::Sqlite : Motor::Postgres) << e.be;
        EXPECT_EQ(c.pgPort, e.port) << e.be;
    }
}

TEST(Magyar, ComparesWithoutCaseWithAccentsInHungarianOrder)
{
    EXPECT_EQ(MagyarOsszehasonlitas(u"KOVÁCS", u"kovács"), 0);
    EXPECT_EQ(MagyarOsszehasonlitas(u"ŐSZ", u"ősz"), 0);
    EXPECT_NE(MagyarOsszehasonlitas(u"Kovacs", u"Kovács"), 0);
    // cs is a letter of its own after c, so "csak" follows "cukor", although s comes before u.
    EXPECT_LT(MagyarOsszehasonlitas(u"cukor", u"csak"), 0);

    QStringList szavak = {QStringLiteral("zsák"), QStringLiteral("csak"), QStringLiteral("cukor"), QStringLiteral("ár"),
                          QStringLiteral("az"), QStringLiteral("öt"), QStringLiteral("ostor"), QStringLiteral("zab"),
                          QStringLiteral("Szél"), QStringLiteral("sör"), QStringLiteral("12"), QStringLiteral("gyár"),
                          QStringLiteral("gomba")};
    // Asking for less than zero makes equal words compare false both ways, as std::sort requires.
    std::sort(szavak.begin(), szavak.end(), [](const QString &a, const QString &b) { return MagyarOsszehasonlitas(a, b) < 0; });
    EXPECT_EQ(szavak.join(u' '), QStringLiteral("12 ár az cukor csak gomba gyár ostor öt sör Szél zab zsák"));
    // Long forms of digraphs: "asszony" is a-sz-sz-o-ny, so it sorts after "aszalt".
    EXPECT_GT(MagyarOsszehasonlitas(u"asszony", u"aszalt"), 0);
}

TEST(Magyar, KeysOrderAndMatchLikeTheComparison)
{
    // The list mixes pairs that differ only in case, only in accents or only in length, plus an
    // empty string and characters outside the Hungarian alphabet.
    const QStringList szavak = {QStringLiteral("zsák"), QStringLiteral("csak"), QStringLiteral("cukor"), QStringLiteral("ár"),
                                QStringLiteral("Ár"), QStringLiteral("ar"), QStringLiteral("az"), QStringLiteral("a"),
                                QStringLiteral("ŐSZ"), QStringLiteral("ősz"), QStringLiteral("osz"), QStringLiteral("asszony"),
                                QStringLiteral("aszalt"), QStringLiteral("Kovács Béla"), QStringLiteral("KOVÁCS BÉLA"),
                                QStringLiteral("Kovacs Bela"), QStringLiteral("Kovács"), QStringLiteral("12"), QStringLiteral("1 2"),
                                QStringLiteral("O'Brien"), QString(), QStringLiteral("日本")};
    // Only the sign is compared, since the two functions need not return numbers of the same size.
    auto elojel = [](int v) { return (v > 0) - (v < 0); };
    for (const QString &a : szavak)
        for (const QString &b : szavak) {
            // Every word meets every other and itself, in both orders. Words that compare equal,
            // such as ŐSZ and ősz, must therefore have identical key bytes.
            const QByteArray ka = MagyarKulcs(a), kb = MagyarKulcs(b);
            EXPECT_EQ(elojel(ka.compare(kb)), elojel(MagyarOsszehasonlitas(a, b))) << a.toStdString() << " / " << b.toStdString();
        }
}

TEST(Magyar, LikeIsCaseInsensitiveAndAccentSensitive)
{
    const QChar v(LikeVedo);
    EXPECT_TRUE(MagyarLike(u"kov%", u"KOVÁCS", v));
    EXPECT_TRUE(MagyarLike(u"%ÁCS", u"kovács", v));
    EXPECT_FALSE(MagyarLike(u"%acs", u"kovács", v));
    // The escaped % must match a real percent sign and the second one is the wildcard, so "50%
    // off" matches and "500 off" does not.
    EXPECT_TRUE(MagyarLike(u"50\\%%", u"50% off", v));
    EXPECT_FALSE(MagyarLike(u"50\\%%", u"500 off", v));
    EXPECT_TRUE(MagyarLike(u"a_c", u"abc", v));
    EXPECT_FALSE(MagyarLike(u"a\\_c", u"abc", v));
    EXPECT_TRUE(MagyarLike(u"%", u"", v));
}
