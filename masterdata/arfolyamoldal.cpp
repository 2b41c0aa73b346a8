/*
 * Turns the bytes of the bank's rate page into currencies, units and daily rates, and builds the
 * address that asks for the page. ArfolyamOldalErtelmezes() decodes the bytes, walks the tags once
 * to collect the header and body rows of the marked table, then reads the codes and units from the
 * header and the dates and values from the body. A missing or cut-off table or an unreadable unit
 * rejects the whole page with an error code, while smaller defects drop one column, row or cell
 * and leave a note. Column entries and daily values share one index, so a rejected column stays in
 * place with an empty code.
 */
#include "arfolyamoldal.h"

#include "db/szoveg.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>
#include <cmath>
#include <optional>

namespace zsk {

namespace {

// One cell of a table row: its tag ("TH"/"TD"), whether it carried a class, its text.
struct Cella {
    QString tag;
    // Whether a class attribute is present decides later which header cells count as currency
    // columns.
    bool osztaly = false;
    // Raw text with its character references; it is cleaned where it is used.
    QString szoveg;
};
struct Sor {
    std::vector<Cella> cellak;
};

// UTF-8 comes first because it is strict: accented text in a one-byte code page seldom forms valid
// UTF-8, so an error reliably sends it on to windows-1250. Latin-1 comes last as it accepts every
// byte and can't fail.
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
    // Replaced last, so that "&amp;nbsp;" becomes the literal text "&nbsp;" and not a space.
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"), Qt::CaseInsensitive);
    return s;
}

// The tag's name in upper case.
QString tagNev(const QString &tag)
{
    // A leading slash is skipped, so "/table" and "table" both give "TABLE"; the caller checks for
    // the slash itself.
    qsizetype i = 0;
    if (i < tag.size() && tag[i] == u'/') ++i;
    qsizetype j = i;
    while (j < tag.size() && (tag[j].isLetterOrNumber())) ++j;
    return tag.mid(i, j - i).toUpper();
}

// The value of the attribute `nev` of a tag (the text between "<" and ">");
// nullopt when the tag has no such attribute.
std::optional<QString> attributum(const QString &tag, QStringView nev)
{
    const qsizetype n = tag.size();
    qsizetype i = 0;
    while (i < n && !tag[i].isSpace() && tag[i] != u'/') ++i; // the tag's name
    while (i < n) {
        while (i < n && (tag[i].isSpace() || tag[i] == u'/')) ++i;
        const qsizetype a = i;
        while (i < n && !tag[i].isSpace() && tag[i] != u'=' && tag[i] != u'/') ++i;
        // No name could be read: the tag has ended or a stray "=" stands here. Without the break
        // the loop would never advance.
        if (i == a) break;
        const QStringView attr = QStringView(tag).mid(a, i - a);
        while (i < n && tag[i].isSpace()) ++i;
        // Stays empty for an attribute without a value, which is still found: the result is then
        // an empty string, not nullopt.
        QString ertek;
        if (i < n && tag[i] == u'=') {
            ++i;
            while (i < n && tag[i].isSpace()) ++i;
            // A quoted value may hold spaces and slashes and runs to the same quote mark, or to
            // the end of the tag if that is absent.
            if (i < n && (tag[i] == u'"' || tag[i] == u'\'')) {
                const QChar idezo = tag[i++];
                const qsizetype v = i;
                while (i < n && tag[i] != idezo) ++i;
                ertek = tag.mid(v, i - v);
                if (i < n) ++i;
            } else {
                const qsizetype v = i;
                while (i < n && !tag[i].isSpace()) ++i;
                ertek = tag.mid(v, i - v);
            }
        }
        if (attr.compare(nev, Qt::CaseInsensitive) == 0) return ertek;
    }
    return std::nullopt;
}

// The rate table is the one whose class list names "pricetable".
bool arfolyamTabla(const QString &tag)
{
    const auto osztaly = attributum(tag, u"class");
    if (!osztaly) return false;
    // Split into whole names, so "wide pricetable" matches but "pricetable2" does not.
    const QStringList nevek = osztaly->split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return nevek.contains(QStringLiteral("pricetable"), Qt::CaseInsensitive);
}

QString tiszta(const QString &s)
{
    QString t = entitasok(s);
    // Tabs are removed outright, not turned into spaces, so they don't split a word or number;
    // simplified() then reduces other white space to single spaces.
    t.remove(u'\t');
    t.replace(QChar(0x00A0), u' ');
    return t.simplified();
}

QString normalizalt(const QString &s) { return QLocale(QLocale::Hungarian).toUpper(tiszta(s)); }

bool penznemKod(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Z]{3}$"));
    return re.match(s).hasMatch();
}

// Ures is passed over silently, while Hibas leaves a note for the user.
enum class ErtekFajta { Ures, Szam, Hibas };

// A rate cell: empty or a dash means no rate that day; anything else must be a number.
ErtekFajta ertekCella(const QString &cella, double *v)
{
    QString s = entitasok(cella);
    // Spaces serve as thousands separators: "1 234,56" becomes "1234,56" here and "1234.56" after
    // the comma is replaced.
    s.remove(u' ');
    s.remove(QChar(0x00A0));
    s = s.trimmed();
    // Starts as true, so an empty cell, for which the loop doesn't run, also counts as having no
    // rate.
    bool kotojel = true;
    for (QChar c : s)
        if (c != u'-' && c != QChar(0x2013) && c != QChar(0x2014)) kotojel = false;
    if (kotojel) return ErtekFajta::Ures;
    s.replace(u',', u'.');
    bool ok = false;
    *v = s.toDouble(&ok);
    return ok && std::isfinite(*v) ? ErtekFajta::Szam : ErtekFajta::Hibas;
}

} // namespace

ArfolyamTabla ArfolyamOldalErtelmezes(const QByteArray &oldal)
{
    ArfolyamTabla t;
    const QString s = dekodolas(oldal);

    // Walk the markup: find the marked table, then collect its header and body rows.
    enum class Resz { Kivul, Tablaban, Fej, Torzs } resz = Resz::Kivul;
    // megvan is set at the start of the marked table and zart at its own end tag; together they
    // tell a page without the table from one cut off inside it.
    bool megvan = false, zart = false;
    std::vector<Sor> fej, torzs;
    // These point into the vectors being filled, so they would dangle after a reallocation. Each
    // added row or cell therefore sets its pointer anew, and a new row first clears the cell
    // pointer.
    Sor *sor = nullptr;
    Cella *cella = nullptr;
    int melyseg = 0; // nested tables inside the marked one are ignored
    qsizetype i = 0;
    const qsizetype n = s.size();
    // Adds the text between two tags to the open cell, so "<b>1</b>2" gives "12". Text outside a
    // cell is dropped.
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
        // The page breaks off inside a tag. The loop ends without zart, so a table that was
        // already found is reported as cut off.
        if (gt < 0) break;
        const QString tag = s.mid(lt + 1, gt - lt - 1);
        i = gt + 1;
        if (tag.startsWith(QStringLiteral("!--"))) {
            // Looks for the full end mark, since a comment may itself contain tags with ">". One
            // that is never closed swallows the rest of the page.
            const qsizetype veg = s.indexOf(QStringLiteral("-->"), lt + 4);
            i = veg < 0 ? n : veg + 3;
            continue;
        }
        const bool zaro = tag.startsWith(u'/');
        const QString nev = tagNev(tag);
        if (nev == u"SCRIPT" && !zaro) {
            // Script code may contain "<" or even table tags, so it is jumped over. The position
            // stays on the closing tag, which the next round reads like any other.
            const qsizetype veg = s.indexOf(QStringLiteral("</script"), i, Qt::CaseInsensitive);
            i = veg < 0 ? n : veg;
            continue;
        }
        if (!megvan) {
            if (nev == u"TABLE" && !zaro && arfolyamTabla(tag)) {
                megvan = true;
                resz = Resz::Tablaban;
            }
            continue;
        }
        if (nev == u"TABLE") {
            if (!zaro) {
                ++melyseg;
            } else if (melyseg > 0) {
                // Closes an inner table. Example: an inner start tag raises the depth to 1, its
                // end lowers it to 0, and the next end tag belongs to the marked table.
                --melyseg;
            } else {
                zart = true; // the end of the marked table: every row before it is whole
                break;
            }
            continue;
        }
        if (melyseg > 0) continue;
        if (nev == u"THEAD") {
            resz = zaro ? Resz::Tablaban : Resz::Fej;
            sor = nullptr;
            cella = nullptr;
        } else if (nev == u"TBODY") {
            resz = zaro ? Resz::Kivul : Resz::Torzs; // rows after the body are not rates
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
            } else {
                // Rows outside the header and body sections are not collected, and their cells are
                // ignored because sor is null.
                sor = nullptr;
            }
        } else if (nev == u"TH" || nev == u"TD") {
            if (zaro) {
                cella = nullptr;
            } else if (sor) {
                // Also starts a new cell when the previous one had no end tag, which HTML allows.
                sor->cellak.push_back({nev, attributum(tag, u"class").has_value(), QString()});
                cella = &sor->cellak.back();
            }
        } else if (nev == u"BR" && cella) {
            // Keeps words on two lines of a cell from running together.
            cella->szoveg += u' ';
        }
    }
    if (!megvan) {
        t.hiba = ArfolyamOldalHiba::NincsTabla;
        return t;
    }
    if (!zart) {
        t.hiba = ArfolyamOldalHiba::NemZart;
        return t;
    }

    // Header: rows that open with an empty header cell are counted; row 1 names
    // the currencies (its cells with a class), row 3 gives their units.
    std::vector<const Sor *> fejSorok;
    for (const Sor &r : fej)
        if (!r.cellak.empty() && r.cellak.front().tag == u"TH" && tiszta(r.cellak.front().szoveg).isEmpty()) fejSorok.push_back(&r);
    if (!fejSorok.empty()) {
        const Sor &r = *fejSorok.front();
        // Starts after the empty leading cell. Cells without a class are passed over, so the cell
        // number is stored with the column: currencies in cells 2 and 4 become columns 0 and 1.
        for (size_t c = 1; c < r.cellak.size(); ++c) {
            if (!r.cellak[c].osztaly) continue;
            if (int(t.oszlopok.size()) >= ArfolyamMaxOszlop) break;
            const QString kod = normalizalt(r.cellak[c].szoveg);
            if (!penznemKod(kod)) {
                // "Japán jen (JPY)" is no code; its first letters would name another currency.
                t.kihagyasok << QStringLiteral("Az árfolyamtáblázat \"%1\" fejlécű oszlopa nem pénznemkódot tartalmaz, ezért kimaradt!")
                                    .arg(tiszta(r.cellak[c].szoveg));
                // Kept as a placeholder with an empty code, which later steps skip; it still
                // counts towards the column limit and the required row length.
                t.oszlopok.push_back({QString(), 1, int(c)});
            } else {
                t.oszlopok.push_back({kod, 1, int(c)});
            }
        }
    }
    if (t.oszlopok.empty()) {
        t.hiba = ArfolyamOldalHiba::NincsTabla;
        return t;
    }
    // Without its unit a rate quoted per 100 would be stored a hundred times too high.
    const size_t kellCella = size_t(t.oszlopok.back().cella) + 1;
    // The columns are in cell order, so the last one sets the length needed: with the last
    // currency in cell 12, the unit row must have 13 cells.
    if (fejSorok.size() < 3 || fejSorok[2]->cellak.size() < kellCella) {
        t.hiba = ArfolyamOldalHiba::NincsEgyseg;
        return t;
    }
    for (ArfolyamOszlop &o : t.oszlopok) {
        if (o.kod.isEmpty()) continue;
        const QString szoveg = tiszta(fejSorok[2]->cellak[size_t(o.cella)].szoveg);
        bool ok = false;
        // Spaces are removed so that "1 000" reads as 1000.
        const int e = QString(szoveg).remove(u' ').toInt(&ok);
        // A unit that is no number rejects the page, whereas one outside the range below costs
        // only its own currency. No daily row has been read yet, so the result holds no rates.
        if (!ok) {
            t.hiba = ArfolyamOldalHiba::HibasEgyseg;
            t.hibasCella = szoveg;
            return t;
        }
        if (e < 1 || e > ArfolyamMaxEgyseg) {
            t.kihagyasok << QStringLiteral("A(z) %1 egysége (%2) nem 1 és %3 közötti szám, ezért a pénznem árfolyamai kimaradtak!")
                                .arg(o.kod).arg(e).arg(ArfolyamMaxEgyseg);
            o.kod.clear();
            continue;
        }
        o.egyseg = e;
    }

    for (const Sor &r : torzs) {
        if (r.cellak.empty()) continue;
        ArfolyamNap nap;
        nap.datum = ArfolyamDatum(normalizalt(r.cellak.front().szoveg));
        // One value per column entry, in the same order; 0 means no usable rate for that day.
        nap.ertekek.assign(t.oszlopok.size(), 0.0);
        if (nap.datum.isValid()) {
            const QString datum = nap.datum.toString(QStringLiteral("yyyy.MM.dd."));
            if (r.cellak.size() < kellCella) {
                // Cells would fall under other currencies.
                t.kihagyasok << QStringLiteral("A(z) %1 napi sor hiányos, ezért kimaradt!").arg(datum);
            } else {
                for (size_t c = 0; c < t.oszlopok.size(); ++c) {
                    const ArfolyamOszlop &o = t.oszlopok[c];
                    if (o.kod.isEmpty()) continue;
                    const QString &cellaSzoveg = r.cellak[size_t(o.cella)].szoveg;
                    double v = 0;
                    const ErtekFajta f = ertekCella(cellaSzoveg, &v);
                    if (f == ErtekFajta::Ures) continue;
                    // The limits apply to the rate of a single unit: 250 quoted for 100 units is
                    // checked as 2.5.
                    const double egy = v / o.egyseg;
                    if (f == ErtekFajta::Hibas || !(egy >= ArfolyamLegkisebb && egy <= ArfolyamLegnagyobb)) {
                        t.kihagyasok << QStringLiteral("A(z) %1 %2 napi árfolyama (\"%3\") érvénytelen, ezért kimaradt!")
                                            .arg(o.kod, datum, tiszta(cellaSzoveg));
                        continue;
                    }
                    // Stored as quoted, not divided; ArfolyamTarolas() divides by the unit when it
                    // inserts.
                    nap.ertekek[c] = v;
                }
            }
        }
        // A row is added even if its date is invalid or its cells were too few; it then carries
        // zeros, which the storing step skips.
        t.napok.push_back(std::move(nap));
    }
    return t;
}

// Reads dates such as "2024. JANUÁR 5., PÉNTEK": the first four characters give the year, the text
// from the seventh on holds the month and day, and the result is 5 January 2024. An invalid date
// is returned when a part can't be read.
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
    // Without a leading digit the text is empty and toInt() fails, so the row gets no date.
    const int d = nap.left(j).toInt(&ok);
    if (!ok) return QDate();
    // The fragments avoid the accented letters of the month names, so they are plain ASCII and
    // match whatever accent stands beside them: "RCIUS" finds "MÁRCIUS". Each must occur in one
    // month's name only, because the first hit wins.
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
    // A day the month doesn't have, such as 30 February, also gives an invalid date.
    return QDate(ev, ho, d);
}

// Reads one cell by the same cleaning as ertekCella(), but without telling the cases apart: "1
// 234,5" gives 1234.5, while a dash, an empty cell and faulty text all give 0.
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
    // Covers the full calendar year: for 2024 the range runs from 2024.01.01. to 2024.12.31.
    QString r = sz + QStringLiteral("/arfolyam-tablazat?deviza=rbCustom&datefrom=%1.01.01.&datetill=%1.12.31.&order=1").arg(ev);
    // The parameter is repeated once per currency; the brackets in its name are written already
    // percent-encoded, and the code is encoded here.
    for (const QString &d : devizak) r += QStringLiteral("&customdeviza%5B%5D=") + QString::fromLatin1(QUrl::toPercentEncoding(d));
    return r;
}

} // namespace zsk
