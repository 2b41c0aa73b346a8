#include "magyar.h"

#include <QHash>
#include <QVarLengthArray>

namespace zsk {

namespace {

// Primary weights of the Hungarian alphabet. Letters that differ only by an
// acute or double acute accent share the primary weight and differ on the
// secondary level (a/á, e/é, i/í, o/ó, ö/ő, u/ú, ü/ű).
enum : int {
    SulyUres = 0,
    SulyTerkoz = 100,   // blanks
    SulyJel = 200,      // punctuation and symbols (by code point)
    SulySzam = 100000,  // digits
    SulyBetu = 200000,  // letters
    SulyEgyeb = 300000, // other scripts (by code point)
};

struct Elem {
    int elso;    // primary weight
    int masodik; // secondary weight (accents)
};

// Alphabet positions; digraphs are given their own slots after the base letter.
int betuSuly(const QString &betu)
{
    static const QHash<QString, int> sulyok = [] {
        static const char *const abc[] = {
            "a", "b", "c", "cs", "d", "dz", "dzs", "e", "f", "g", "gy", "h", "i", "j", "k", "l", "ly",
            "m", "n", "ny", "o", "ö", "p", "q", "r", "s", "sz", "t", "ty", "u", "ü", "v", "w", "x",
            "y", "z", "zs"};
        QHash<QString, int> h;
        for (int i = 0; i < int(std::size(abc)); ++i) h.insert(QString::fromUtf8(abc[i]), SulyBetu + i * 10);
        return h;
    }();
    return sulyok.value(betu, -1);
}

struct Alap {
    QChar betu;   // base letter for the primary level
    int ekezet;   // secondary weight
};

// Reduces a lower-case character to its base letter and an accent weight.
Alap alapBetu(QChar c)
{
    switch (c.unicode()) {
    case u'á': return {u'a', 1};
    case u'é': return {u'e', 1};
    case u'í': return {u'i', 1};
    case u'ó': return {u'o', 1};
    case u'ö': return {QChar(u'ö'), 0};
    case u'ő': return {QChar(u'ö'), 1};
    case u'ú': return {u'u', 1};
    case u'ü': return {QChar(u'ü'), 0};
    case u'ű': return {QChar(u'ü'), 1};
    default: break;
    }
    if (c.unicode() < 0x80) return {c, 0};
    // Other accented Latin letters: the base letter of the canonical
    // decomposition, the marks as the secondary weight.
    const QString d = QString(c).normalized(QString::NormalizationForm_D);
    if (d.size() > 1 && d[0].unicode() < 0x80 && d[0].isLetter()) {
        int w = 0;
        for (int i = 1; i < d.size(); ++i) w = w * 7 + d[i].unicode();
        return {d[0], 2 + (w % 100000)};
    }
    return {c, 0};
}

using Elemek = QVarLengthArray<Elem, 64>;

Elemek elemekre(QStringView s)
{
    QString kis;
    kis.reserve(s.size());
    for (QChar c : s) kis.append(c.toLower());

    Elemek e;
    const qsizetype n = kis.size();
    auto alapok = [&](qsizetype i) { return alapBetu(kis[i]); };
    auto alapSzoveg = [&](qsizetype i, qsizetype db) {
        QString r;
        for (qsizetype k = 0; k < db; ++k) r.append(alapok(i + k).betu);
        return r;
    };
    auto ekezetek = [&](qsizetype i, qsizetype db) {
        int w = 0;
        for (qsizetype k = 0; k < db; ++k) w = w * 3 + alapok(i + k).ekezet;
        return w;
    };

    for (qsizetype i = 0; i < n;) {
        const QChar c = kis[i];
        if (c.isLetter()) {
            // Long forms of the digraphs ("ssz" = "sz" + "sz", "ddzs" = "dzs" + "dzs").
            if (i + 3 < n && alapSzoveg(i, 4) == u"ddzs") {
                const int w = betuSuly(QStringLiteral("dzs"));
                e.append({w, 0});
                e.append({w, 0});
                i += 4;
                continue;
            }
            if (i + 2 < n) {
                const QString h = alapSzoveg(i, 3);
                if (h == u"dzs") { e.append({betuSuly(h), ekezetek(i, 3)}); i += 3; continue; }
                if (h[0] == h[1] && h[0] != u'd') {
                    const QString di = h.mid(1);
                    const int w = betuSuly(di);
                    if (w >= 0 && di.size() == 2) {
                        e.append({w, 0});
                        e.append({w, 0});
                        i += 3;
                        continue;
                    }
                }
                if (h == u"ddz") {
                    const int w = betuSuly(QStringLiteral("dz"));
                    e.append({w, 0});
                    e.append({w, 0});
                    i += 3;
                    continue;
                }
            }
            if (i + 1 < n) {
                const QString di = alapSzoveg(i, 2);
                const int w = betuSuly(di);
                if (w >= 0 && di.size() == 2) { e.append({w, ekezetek(i, 2)}); i += 2; continue; }
            }
            const Alap a = alapok(i);
            int w = betuSuly(QString(a.betu));
            if (w < 0) w = SulyEgyeb + a.betu.unicode();
            e.append({w, a.ekezet});
            ++i;
            continue;
        }
        if (c.isDigit()) e.append({SulySzam + c.digitValue(), 0});
        else if (c.isSpace()) e.append({SulyTerkoz + int(c.unicode() % 100), 0});
        else if (c.unicode() < 0x80 || c.isPunct() || c.isSymbol())
            e.append({SulyJel + c.unicode(), 0});
        else e.append({SulyEgyeb + c.unicode(), 0});
        ++i;
    }
    return e;
}

} // namespace

int MagyarOsszehasonlitas(QStringView a, QStringView b)
{
    const Elemek ea = elemekre(a);
    const Elemek eb = elemekre(b);
    const qsizetype n = std::min(ea.size(), eb.size());
    for (qsizetype i = 0; i < n; ++i)
        if (ea[i].elso != eb[i].elso) return ea[i].elso < eb[i].elso ? -1 : 1;
    if (ea.size() != eb.size()) return ea.size() < eb.size() ? -1 : 1;
    for (qsizetype i = 0; i < n; ++i)
        if (ea[i].masodik != eb[i].masodik) return ea[i].masodik < eb[i].masodik ? -1 : 1;
    return 0;
}

QByteArray MagyarKulcs(QStringView s)
{
    // Primary weights first (a leading 1 byte each, so that a shorter text sorts
    // before its longer continuation at the 0 separator), then the accents.
    const Elemek e = elemekre(s);
    QByteArray k;
    k.reserve(e.size() * 7 + 1);
    for (const Elem &x : e) {
        k += char(1);
        k += char((x.elso >> 16) & 0xFF);
        k += char((x.elso >> 8) & 0xFF);
        k += char(x.elso & 0xFF);
    }
    k += char(0);
    for (const Elem &x : e) {
        k += char((x.masodik >> 16) & 0xFF);
        k += char((x.masodik >> 8) & 0xFF);
        k += char(x.masodik & 0xFF);
    }
    return k;
}

bool MagyarLike(QStringView minta, QStringView szoveg, QChar vedo)
{
    // Iterative matcher with one backtrack point per '%', on case-folded characters.
    const QString p = minta.toString().toCaseFolded();
    const QString s = szoveg.toString().toCaseFolded();
    qsizetype pi = 0, si = 0;
    qsizetype csillagP = -1, csillagS = 0;
    while (si < s.size()) {
        if (pi < p.size()) {
            QChar pc = p[pi];
            if (!vedo.isNull() && pc == vedo && pi + 1 < p.size()) {
                if (p[pi + 1] == s[si]) { pi += 2; ++si; continue; }
            } else if (pc == u'%') {
                csillagP = pi++;
                csillagS = si;
                continue;
            } else if (pc == u'_' || pc == s[si]) {
                ++pi;
                ++si;
                continue;
            }
        }
        if (csillagP < 0) return false;
        pi = csillagP + 1;
        si = ++csillagS;
    }
    while (pi < p.size() && p[pi] == u'%') ++pi;
    return pi == p.size();
}

int MagyarRendezesVerzio()
{
    return kMagyarSzabalyVerzio * 1000 + int(QChar::currentUnicodeVersion());
}

} // namespace zsk
