#include "arfolyamoldal.h"

#include "db/szoveg.h"

#include <QLocale>
#include <QStringDecoder>
#include <QUrl>
#include <cmath>

namespace zsk {

namespace {

// One cell of a table row: its tag ("TH"/"TD"), whether it carried a class, its text.
struct Cella {
    QString tag;
    bool osztaly = false;
    QString szoveg;
};
struct Sor {
    std::vector<Cella> cellak;
};

QString dekodolas(const QByteArray &b)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8.decode(b);
    if (!utf8.hasError()) return s;
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid()) {
        s = cp1250.decode(b);
        if (!cp1250.hasError()) return s;
    }
    return QString::fromLatin1(b);
}

// Character references the bank's pages use in cells.
QString entitasok(QString s)
{
    if (!s.contains(u'&')) return s;
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "), Qt::CaseInsensitive);
    s.replace(QStringLiteral("&#160;"), QStringLiteral(" "));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    return s;
}

// The tag's name in upper case and whether its attributes hold `attr`.
QString tagNev(const QString &tag)
{
    qsizetype i = 0;
    if (i < tag.size() && tag[i] == u'/') ++i;
    qsizetype j = i;
    while (j < tag.size() && (tag[j].isLetterOrNumber())) ++j;
    return tag.mid(i, j - i).toUpper();
}

bool vanOsztaly(const QString &tag, const QString *tartalmaz = nullptr)
{
    const QString f = tag.toUpper();
    const qsizetype p = f.indexOf(QStringLiteral("CLASS"));
    if (p < 0) return false;
    if (!tartalmaz) return true;
    return f.indexOf(*tartalmaz, p) >= 0;
}

QString normalizalt(const QString &s)
{
    QString t = entitasok(s);
    t.remove(u'\t');
    return QLocale(QLocale::Hungarian).toUpper(t).simplified();
}

} // namespace

ArfolyamTabla ArfolyamOldalErtelmezes(const QByteArray &oldal)
{
    ArfolyamTabla t;
    const QString s = dekodolas(oldal);
    const QString pricetable = QStringLiteral("PRICETABLE");

    // Walk the markup: find the marked table, then collect its header and body rows.
    enum class Resz { Kivul, Tablaban, Fej, Torzs } resz = Resz::Kivul;
    std::vector<Sor> fej, torzs;
    Sor *sor = nullptr;
    Cella *cella = nullptr;
    int melyseg = 0; // nested tables inside the marked one are ignored
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto szovegHozza = [&](qsizetype a, qsizetype b) {
        if (cella && b > a) cella->szoveg += QStringView(s).mid(a, b - a);
    };
    while (i < n) {
        const qsizetype lt = s.indexOf(u'<', i);
        if (lt < 0) {
            szovegHozza(i, n);
            break;
        }
        szovegHozza(i, lt);
        const qsizetype gt = s.indexOf(u'>', lt + 1);
        if (gt < 0) break;
        const QString tag = s.mid(lt + 1, gt - lt - 1);
        i = gt + 1;
        if (tag.startsWith(QStringLiteral("!--"))) {
            const qsizetype veg = s.indexOf(QStringLiteral("-->"), lt + 4);
            i = veg < 0 ? n : veg + 3;
            continue;
        }
        const bool zaro = tag.startsWith(u'/');
        const QString nev = tagNev(tag);
        if (nev == u"SCRIPT" && !zaro) {
            const qsizetype veg = s.indexOf(QStringLiteral("</script"), i, Qt::CaseInsensitive);
            i = veg < 0 ? n : veg;
            continue;
        }
        if (resz == Resz::Kivul) {
            if (nev == u"TABLE" && !zaro && vanOsztaly(tag, &pricetable)) resz = Resz::Tablaban;
            continue;
        }
        if (nev == u"TABLE") {
            if (!zaro) ++melyseg;
            else if (melyseg > 0) --melyseg;
            else break; // the end of the marked table
            continue;
        }
        if (melyseg > 0) continue;
        if (nev == u"THEAD") {
            resz = zaro ? Resz::Tablaban : Resz::Fej;
            sor = nullptr;
            cella = nullptr;
        } else if (nev == u"TBODY") {
            if (zaro) break;
            resz = Resz::Torzs;
            sor = nullptr;
            cella = nullptr;
        } else if (nev == u"TR") {
            cella = nullptr;
            if (zaro) {
                sor = nullptr;
            } else if (resz == Resz::Fej) {
                fej.emplace_back();
                sor = &fej.back();
            } else if (resz == Resz::Torzs) {
                torzs.emplace_back();
                sor = &torzs.back();
            }
        } else if (nev == u"TH" || nev == u"TD") {
            if (zaro) {
                cella = nullptr;
            } else if (sor) {
                sor->cellak.push_back({nev, vanOsztaly(tag), QString()});
                cella = &sor->cellak.back();
            }
        } else if (nev == u"BR" && cella) {
            cella->szoveg += u' ';
        }
    }

    // Header: rows that open with an empty header cell are counted; row 1 names
    // the currencies (its cells with a class), row 3 gives their units.
    int fejSor = 0;
    for (const Sor &r : fej) {
        if (r.cellak.empty() || r.cellak.front().tag != u"TH" || !normalizalt(r.cellak.front().szoveg).isEmpty()) continue;
        ++fejSor;
        if (fejSor == 1) {
            for (size_t c = 1; c < r.cellak.size(); ++c) {
                if (!r.cellak[c].osztaly) continue;
                if (int(t.oszlopok.size()) >= ArfolyamMaxOszlop) break;
                t.oszlopok.push_back({normalizalt(r.cellak[c].szoveg), 1});
            }
        } else if (fejSor == 3) {
            for (size_t c = 0; c < t.oszlopok.size(); ++c) {
                const size_t cc = c + 1;
                if (cc >= r.cellak.size()) break;
                bool ok = false;
                const int e = normalizalt(r.cellak[cc].szoveg).remove(u' ').toInt(&ok);
                if (!ok || e < 1 || e > 255) {
                    t.hibasEgyseg = true;
                    return t;
                }
                t.oszlopok[c].egyseg = e;
            }
        }
    }
    if (t.oszlopok.empty()) return t;

    for (const Sor &r : torzs) {
        if (r.cellak.empty()) continue;
        ArfolyamNap nap;
        nap.datum = ArfolyamDatum(normalizalt(r.cellak.front().szoveg));
        nap.ertekek.assign(t.oszlopok.size(), 0.0);
        for (size_t c = 0; c < t.oszlopok.size() && c + 1 < r.cellak.size(); ++c) nap.ertekek[c] = ArfolyamErtek(r.cellak[c + 1].szoveg);
        t.napok.push_back(std::move(nap));
    }
    return t;
}

QDate ArfolyamDatum(const QString &be)
{
    const QString s = QLocale(QLocale::Hungarian).toUpper(be).simplified();
    bool ok = false;
    const int ev = s.left(4).toInt(&ok);
    if (!ok || s.size() < 6) return QDate();
    const QString maradek = s.mid(6);
    // The day follows the month name; further text after it (a weekday) is let go.
    QString nap = SzovegUtan(maradek, u' ');
    nap.remove(u'.');
    qsizetype j = 0;
    while (j < nap.size() && nap[j].isDigit()) ++j;
    const int d = nap.left(j).toInt(&ok);
    if (!ok) return QDate();
    static const struct { const char *jel; int ho; } honapok[] = {
        {"JANU", 1}, {"FEBRU", 2}, {"RCIUS", 3}, {"PRILIS", 4}, {"JUS", 5}, {"NIUS", 6}, {"LIUS", 7},
        {"AUGUSZTUS", 8}, {"SZEPTEMBER", 9}, {"OKT", 10}, {"NOVEMBER", 11}, {"DECEMBER", 12},
    };
    int ho = 0;
    for (const auto &h : honapok)
        if (maradek.contains(QString::fromLatin1(h.jel))) {
            ho = h.ho;
            break;
        }
    if (ho == 0) return QDate();
    return QDate(ev, ho, d);
}

double ArfolyamErtek(const QString &cella)
{
    QString s = entitasok(cella);
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    s = s.trimmed();
    s.replace(u',', u'.');
    bool ok = false;
    const double v = s.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString ArfolyamKeres(const QString &szerver, int ev, const QStringList &devizak)
{
    QString sz = szerver;
    while (sz.endsWith(u'/')) sz.chop(1);
    QString r = sz + QStringLiteral("/arfolyam-tablazat?deviza=rbCustom&datefrom=%1.01.01.&datetill=%1.12.31.&order=1").arg(ev);
    for (const QString &d : devizak) r += QStringLiteral("&customdeviza%5B%5D=") + QString::fromLatin1(QUrl::toPercentEncoding(d));
    return r;
}

} // namespace zsk
