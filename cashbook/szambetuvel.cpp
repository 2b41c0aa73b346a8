#include "szambetuvel.h"

#include <cstdlib>
#include <limits>

namespace zsk {

namespace {

const char *const kEgyesek[] = {"nulla", "egy", "kettő", "három", "négy", "öt", "hat", "hét", "nyolc", "kilenc"};
const char *const kTizesek[] = {"", "tizen", "huszon", "harminc", "negyven", "ötven", "hatvan", "hetven", "nyolcvan", "kilencven"};

QString egyes(int d) { return QString::fromUtf8(kEgyesek[d]); }

// A group of three digits, 1..999.
QString haromJegy(int g)
{
    const int h = g / 100, t = g / 10 % 10, u = g % 10;
    QString r;
    if (h > 0) r = egyes(h) + QStringLiteral("száz");
    if (g < 10) return egyes(u);
    if (u == 0) {
        if (t == 1) r += QStringLiteral("tíz");
        else if (t == 2) r += QStringLiteral("húsz");
        else if (t > 0) r += QString::fromUtf8(kTizesek[t]);
    } else {
        r += QString::fromUtf8(kTizesek[t]) + egyes(u);
    }
    return r;
}

QString egeszBetuvel(std::int64_t n)
{
    const int e = int(n % 1000), t = int(n / 1000 % 1000), m = int(n / 1000000 % 1000), b = int(n / 1000000000 % 1000);
    QString r;
    if (b > 0) r = haromJegy(b) + QStringLiteral(" milliárd ");
    if (m > 0) r += haromJegy(m) + QStringLiteral("millió");
    if (t > 0) r += (m > 0 ? QStringLiteral("-") : QString()) + haromJegy(t) + QStringLiteral("ezer");
    if (e > 0) r += (m > 0 || t > 0 ? QStringLiteral("-") : QString()) + haromJegy(e);
    return r;
}

} // namespace

QString SzamBetuvel(Penz x)
{
    if (x.nulla()) return QStringLiteral("nulla");
    const std::int64_t egysegek = x.egysegek();
    // |minimum| does not fit: the lowest amount counts one unit less.
    const std::int64_t a = egysegek == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                                               : std::llabs(egysegek);
    const std::int64_t n = a / Penz::Skala;
    // The fraction in hundredths, halves to the even neighbour: 0..100.
    const std::int64_t maradek = a % Penz::Skala;
    std::int64_t f = maradek / 100;
    const std::int64_t tort = maradek % 100;
    if (tort > 50 || (tort == 50 && f % 2 == 1)) ++f;

    QString r = egeszBetuvel(n);
    // Exact milliárds leave the blank of " milliárd " at the end.
    if (r.endsWith(u' ')) r.chop(1);
    if (f > 0) r += QStringLiteral(" egész ") + egeszBetuvel(f);
    // Less than half a hundredth: nothing above would name it.
    return r.isEmpty() ? QStringLiteral("nulla") : r;
}

} // namespace zsk
