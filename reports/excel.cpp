/*
 * Writes a list into an .xlsx workbook of one sheet and offers to open it. The ListaExcelbe
 * overloads talk to the user, and ListaExcelIras does the writing by driving a Csomag in fixed
 * order: kezdes, fejlec, sor for each data row, sor for the totals if there are any, befejezes.
 * Csomag turns values into cell XML and asks Stilusok for the number of each cell's look; the
 * looks gathered that way are written last. Text cells carry only an index into the shared string
 * table, which grows alongside the sheet. The first failure stops the export and selects the
 * message shown.
 */
#include "excel.h"

#include "db/beallitasok.h"
#include "db/penz.h"
#include "db/szoveg.h"
#include "db/uzenet.h"
#include "modalis.h"
#include "settings/letiltas.h"
#include "zipiro.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

namespace zsk {

namespace {

// Looks for a y or d outside quotes and brackets. "yyyy.mm.dd." is a date format, while 0 "db" and
// [Red]0 are not, because their d is quoted or in brackets. Hours and minutes alone, as in hh:mm,
// do not count as a date.
bool datumFormatum(const QString &f)
{
    bool idezet = false, zarojel = false;
    for (QChar c : f) {
        if (c == u'"') idezet = !idezet;
        else if (c == u'[') zarojel = true;
        else if (c == u']') zarojel = false;
        else if (!idezet && !zarojel && (c.toLower() == u'y' || c.toLower() == u'd')) return true;
    }
    return false;
}

// The kind of row decides font, border and number format in Stilusok::uj, and whether
// Csomag::cella takes a text for a formula.
enum class Sor { Fejlec, Adat, Osszesen };

// Texts into the package: UTF-8 with markup escaped. Characters XML cannot
// carry are written as _xHHHH_, as workbook readers decode them, and a
// literal "_xHHHH_" keeps its underscore the same way.
void szovegIras(std::string &ki, QStringView sz)
{
    // Takes one UTF-16 unit and always writes four digits: 0x1F becomes _x001F_.
    auto hex4 = [&ki](unsigned c) {
        static const char jegyek[] = "0123456789ABCDEF";
        const char b[] = {'_', 'x', jegyek[(c >> 12) & 15], jegyek[(c >> 8) & 15], jegyek[(c >> 4) & 15], jegyek[c & 15], '_'};
        ki.append(b, sizeof b);
    };
    // isxdigit is defined only for values of an unsigned char, so anything beyond ASCII is swapped
    // for a g, which is no hexadecimal digit.
    auto hexa = [](QChar c) { return isxdigit(c.unicode() < 0x80 ? c.unicode() : 'g') != 0; };
    const qsizetype n = sz.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = sz[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case u'&': ki += "&amp;"; break;
            case u'<': ki += "&lt;"; break;
            case u'>': ki += "&gt;"; break;
            case u'"': ki += "&quot;"; break;
            case u'_':
                // The text _x0041_ would be read back as A, so it is written as _x005F_x0041_. The
                // test i + 6 < n keeps the whole seven-character pattern inside the text.
                if (i + 6 < n && sz[i + 1] == u'x' && hexa(sz[i + 2]) && hexa(sz[i + 3]) && hexa(sz[i + 4]) && hexa(sz[i + 5])
                    && sz[i + 6] == u'_')
                    hex4(c);
                else
                    ki += '_';
                break;
            default:
                // Tab, line feed and carriage return are the only characters below 0x20 that XML
                // 1.0 allows.
                if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') hex4(c);
                else ki += char(c);
            }
        } else if (c < 0x800) {
            // Two bytes: é, U+00E9, becomes C3 A9.
            ki += char(0xC0 | (c >> 6));
            ki += char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && sz[i + 1].isLowSurrogate()) {
            // A surrogate pair forms one character of four bytes, and the ++i consumes its second
            // half. U+1F600 becomes F0 9F 98 80.
            const char32_t u = QChar::surrogateToUcs4(c, sz[++i].unicode());
            ki += char(0xF0 | (u >> 18));
            ki += char(0x80 | ((u >> 12) & 0x3F));
            ki += char(0x80 | ((u >> 6) & 0x3F));
            ki += char(0x80 | (u & 0x3F));
        } else if (QChar::isSurrogate(c) || c >= 0xFFFE) {
            // Half a surrogate pair, U+FFFE and U+FFFF are not XML characters, and one of them
            // written raw would make the part unreadable.
            hex4(c);
        } else {
            ki += char(0xE0 | (c >> 12));
            ki += char(0x80 | ((c >> 6) & 0x3F));
            ki += char(0x80 | (c & 0x3F));
        }
    }
}

// to_chars gives the shortest text that reads back as the same double, and ignores the locale. A
// decimal comma would not be a valid number in the sheet.
void szamIras(std::string &ki, double d)
{
    char b[40];
    const auto r = std::to_chars(b, b + sizeof b, d);
    ki.append(b, r.ptr);
}

void egeszIras(std::string &ki, qint64 n)
{
    // The longest qint64, with its sign, takes 20 characters, so the conversion cannot run out of
    // room.
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, n);
    ki.append(b, r.ptr);
}

// Days since 1899-12-30 with the time as a fraction; the workbook's day count
// holds a 29 February 1900 that never was, so the first two months are one less.
double excelDatum(const QDate &d, const QTime &t = QTime(0, 0))
{
    qint64 nap = QDate(1899, 12, 30).daysTo(d);
    // 1900-01-01 lies 2 days after the base and becomes 1, and 1900-02-28 goes from 60 to 59. From
    // 1900-03-01, which is 61, the two counts agree.
    if (nap > 0 && nap < 61) --nap;
    // Noon adds 43200000 / 86400000 = 0.5.
    return double(nap) + (t.isValid() ? t.msecsSinceStartOfDay() / 86400000.0 : 0.0);
}

// 0 -> "A", 26 -> "AA".
std::string oszlopBetu(int i)
{
    std::string r;
    // The letters have no zero digit, hence the i - 1 in each step. For 27 the loop starts at 28,
    // puts down B, goes on with 27 / 26 = 1, puts A before it and ends with "AB".
    for (++i; i > 0; i = (i - 1) / 26) r.insert(r.begin(), char('A' + (i - 1) % 26));
    return r;
}

// The cell formats of the sheet, made once per column, kind of row and
// background colour, and the style part that lists them.
class Stilusok {
public:
    // Keeps references to the list and the column selection, so both must outlive this object.
    Stilusok(const ListaLeiras &l, const QList<int> &oszlopok) : m_l(l), m_o(oszlopok), m_utolso(size_t(oszlopok.size()))
    {
        // This entry has to exist before the first call of uj, which starts its search one place
        // behind the beginning.
        m_xfek.push_back(Xf{});
    }

    // Gives the index of a cell's look within cellXfs. Runs of equal cells are answered from the
    // column's last result, changing colours from the hash, and only a new combination reaches uj.
    int xf(int i, Sor sor, const QColor &szin, bool datum)
    {
        // Asked for every cell: the last answer of the column first, then a number key.
        const quint64 kulcs = (quint64(sor) << 28) | (quint64(datum) << 26) | (quint64(szin.isValid()) << 25)
                            | (szin.isValid() ? quint64(szin.rgb() & 0xFFFFFF) : 0);
        Utolso &u = m_utolso[size_t(i)];
        if (u.xf >= 0 && u.kulcs == kulcs) return u.xf;
        // The column goes into the upper 32 bits, which kulcs never reaches.
        const quint64 teljes = (quint64(quint32(i)) << 32) | kulcs;
        int r = m_cache.value(teljes, -1);
        if (r < 0) {
            r = uj(i, sor, szin, datum);
            m_cache.insert(teljes, r);
        }
        u = Utolso{kulcs, r};
        return r;
    }

    // To be called after the last cell, because formats, fills and looks are still being collected
    // until then. The cells already refer to them by position, so the order of the lists must not
    // change.
    std::string xml() const
    {
        std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        if (!m_formatumok.isEmpty()) {
            s += "<numFmts count=\"" + std::to_string(m_formatumok.size()) + "\">";
            for (qsizetype f = 0; f < m_formatumok.size(); ++f) {
                // The same sum as in uj: the first collected format is 164, the next 165.
                s += "<numFmt numFmtId=\"" + std::to_string(ElsoFormatum + f) + "\" formatCode=\"";
                szovegIras(s, m_formatumok[f]);
                s += "\"/>";
            }
            s += "</numFmts>";
        }
        s += "<fonts count=\"2\">"
             "<font><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
             "<font><b/><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
             "</fonts>";
        // The file format reserves the first two fills for these patterns, so the collected
        // colours start at fillId 2, as uj counts them.
        s += "<fills count=\"" + std::to_string(2 + m_kitoltesek.size()) + "\">"
             "<fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>";
        for (QRgb k : m_kitoltesek) {
            char b[16];
            // The leading FF is full opacity; the masked colour adds six digits.
            std::snprintf(b, sizeof b, "FF%06X", unsigned(k & 0xFFFFFF));
            s += std::string("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"") + b + "\"/><bgColor indexed=\"64\"/></patternFill></fill>";
        }
        // The order of these three borders is the meaning of Xf::keret, so the two must change
        // together.
        s += "</fills><borders count=\"3\">"
             "<border><left/><right/><top/><bottom/><diagonal/></border>"
             "<border><left/><right/><top/><bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border>"
             "<border><left/><right/><top style=\"thin\"><color auto=\"1\"/></top><bottom/><diagonal/></border>"
             "</borders>"
             "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
        s += "<cellXfs count=\"" + std::to_string(m_xfek.size()) + "\">";
        static const char *const igazitasok[] = {"left", "center", "right"};
        for (size_t x = 0; x < m_xfek.size(); ++x) {
            const Xf &f = m_xfek[x];
            s += "<xf numFmtId=\"" + std::to_string(f.formatum) + "\" fontId=\"" + (f.felkover ? "1" : "0") + "\" fillId=\""
               + std::to_string(f.kitoltes) + "\" borderId=\"" + std::to_string(f.keret) + "\" xfId=\"0\"";
            if (f.formatum) s += " applyNumberFormat=\"1\"";
            if (f.felkover) s += " applyFont=\"1\"";
            if (f.kitoltes) s += " applyFill=\"1\"";
            if (f.keret) s += " applyBorder=\"1\"";
            if (x == 0) {
                s += "/>";
                continue;
            }
            s += std::string(" applyAlignment=\"1\"><alignment horizontal=\"") + igazitasok[f.igazitas] + "\"/></xf>";
        }
        s += "</cellXfs>"
             "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
             "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";
        return s;
    }

private:
    static constexpr int ElsoFormatum = 164; // the first number format of a workbook's own

    // One entry of cellXfs. The defaulted comparison covers all fields, so a newly added field
    // automatically keeps differing looks apart; it must then also be written in xml.
    struct Xf {
        int igazitas = 0;  // left, center, right
        int formatum = 0;  // numFmtId; 0 is General
        bool felkover = false;
        int kitoltes = 0;  // fillId
        int keret = 0;     // borderId: none, line below, line above
        bool operator==(const Xf &) const = default;
    };
    struct Utolso {
        quint64 kulcs = 0;
        // -1 marks a column not asked for yet. The key cannot do that, because 0 is a real key: a
        // header cell without colour.
        int xf = -1;
    };

    // Builds the look for a new combination and returns its index. Here i is the position on the
    // sheet, and m_o translates it into the index of the list's column.
    int uj(int i, Sor sor, const QColor &szin, bool datum)
    {
        const ListaOszlop &o = m_l.oszlopok[m_o[i]];
        const Qt::Alignment a = o.igazitas & Qt::AlignHorizontal_Mask;
        Xf f;
        f.igazitas = a.testFlag(Qt::AlignRight) ? 2 : a.testFlag(Qt::AlignHCenter) ? 1 : 0;
        // Headings are text, so they take no number format.
        if (sor != Sor::Fejlec) {
            QString nf = ExcelFormatum(o.formatum);
            // Dates are stored as day counts. Under a column format without y or d the reader
            // would see a bare number, so a fixed date pattern takes its place.
            if (datum && !datumFormatum(nf)) nf = QStringLiteral("yyyy.mm.dd.");
            if (!nf.isEmpty()) {
                qsizetype k = m_formatumok.indexOf(nf);
                if (k < 0) {
                    k = m_formatumok.size();
                    m_formatumok << nf;
                }
                f.formatum = ElsoFormatum + int(k);
            }
        }
        f.felkover = sor != Sor::Adat;
        f.keret = sor == Sor::Fejlec ? 1 : sor == Sor::Osszesen ? 2 : 0;
        if (szin.isValid()) {
            // The alpha byte is dropped, so colours differing only in transparency share one fill.
            const QRgb k = szin.rgb() & 0xFFFFFF;
            auto it = std::find(m_kitoltesek.begin(), m_kitoltesek.end(), k);
            if (it == m_kitoltesek.end()) it = m_kitoltesek.insert(m_kitoltesek.end(), k);
            // The first colour becomes fill 2, behind the two reserved ones.
            f.kitoltes = 2 + int(it - m_kitoltesek.begin());
        }
        // Equal looks share one entry; the first one is the workbook's default
        // look and names no alignment.
        const auto it = std::find(m_xfek.begin() + 1, m_xfek.end(), f);
        if (it != m_xfek.end()) return int(it - m_xfek.begin());
        m_xfek.push_back(f);
        return int(m_xfek.size() - 1);
    }

    const ListaLeiras &m_l;
    const QList<int> &m_o;
    std::vector<Utolso> m_utolso;
    QHash<quint64, int> m_cache;
    std::vector<Xf> m_xfek;
    QStringList m_formatumok;
    std::vector<QRgb> m_kitoltesek;
};

// The package written as it goes: the sheet straight into its zip entry, its
// texts into the shared string part compressed aside in memory (a few bytes a
// row), the small parts at the end. Texts are not looked up for repeats, so
// memory stays flat; the string table allows repeated entries.
class Csomag {
public:
    // Tartalom stands for content that does not fit a worksheet or fails in the text compressor,
    // Mentes for a failed write to the package. ListaExcelIras turns them into the two error
    // results.
    enum class Hiba { Nincs, Tartalom, Mentes };

    Csomag(QIODevice &fajl, const ListaLeiras &l, const QList<int> &oszlopok)
        : m_zip(fajl, Szint), m_stilus(l, oszlopok),
          m_sst([this](const char *p, size_t n) { m_sstAdat.append(p, qsizetype(n)); return true; }, Szint)
    {
        for (int i = 0; i < oszlopok.size(); ++i) m_betuk.push_back(oszlopBetu(i));
        // The size is checked only after a whole row, so the text runs somewhat past Puffer; the
        // extra room avoids most regrowth.
        m_lap.reserve(Puffer + 4096);
        m_sstPuffer.reserve(Puffer + 4096);
    }

    // Opens the sheet's entry and writes everything that stands before the rows. sorok counts the
    // heading and the totals too, and must be known now because the dimension comes before the
    // data.
    bool kezdes(const ListaLeiras &l, const QList<int> &oszlopok, size_t sorok)
    {
        if (oszlopok.size() > MaxOszlop || sorok > size_t(MaxSor)) return tartalomHiba();
        if (!m_zip.bejegyzes("xl/worksheets/sheet1.xml")) return mentesHiba();
        m_lap = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
        if (!oszlopok.isEmpty()) {
            // Three columns and ten rows give A1:C10.
            m_lap += "<dimension ref=\"A1:" + m_betuk.back() + std::to_string(std::max<size_t>(sorok, 1)) + "\"/>";
        }
        m_lap += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                 "<sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!oszlopok.isEmpty()) {
            m_lap += "<cols>";
            for (int i = 0; i < oszlopok.size(); ++i) {
                // Characters to the stored width: digits of 7 pixels plus 5 pixels of margin.
                const int karakter = std::max(4, l.oszlopok[oszlopok[i]].szelesseg) + 2;
                const double szelesseg = std::trunc((karakter * 7.0 + 5.0) / 7.0 * 256.0) / 256.0;
                m_lap += "<col min=\"" + std::to_string(i + 1) + "\" max=\"" + std::to_string(i + 1) + "\" width=\"";
                szamIras(m_lap, szelesseg);
                m_lap += "\" customWidth=\"1\"/>";
            }
            m_lap += "</cols>";
        }
        m_lap += "<sheetData>";
        // No count is given in the table's head, since the number of texts is known only after the
        // last row.
        m_sstPuffer = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        return true;
    }

    // Writes one row. The values are indexed by list column, and oszlopok picks the visible ones
    // in display order, so callers pass the row with all its columns.
    bool sor(const QVariantList &ertekek, const QList<int> &oszlopok, Sor tipus, const QColor &szin)
    {
        // Counted before use because sheet rows start at 1.
        ++m_sor;
        m_lap += "<row r=\"";
        egeszIras(m_lap, m_sor);
        m_lap += "\">";
        for (int i = 0; i < oszlopok.size(); ++i) {
            const int c = oszlopok[i];
            // A row with fewer values than columns gets empty cells at its end.
            if (!cella(i, c < ertekek.size() ? ertekek[c] : QVariant(), tipus, szin)) return false;
        }
        m_lap += "</row>";
        return uritesHaKell();
    }

    bool fejlec(const ListaLeiras &l, const QList<int> &oszlopok)
    {
        // Titles of all the columns, hidden ones included, because sor selects by list index.
        QVariantList cimek;
        cimek.reserve(l.oszlopok.size());
        for (const ListaOszlop &o : l.oszlopok) cimek << o.cim;
        return sor(cimek, oszlopok, Sor::Fejlec, QColor());
    }

    // Closes the sheet, adds the shared strings and then the small parts. The sheet's entry must
    // end before another begins, and the string compressor must be finished before its data is put
    // into the package.
    bool befejezes()
    {
        m_lap += "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/></worksheet>";
        m_sstPuffer += "</sst>";
        if (!m_zip.iras(m_lap) || !m_zip.bejegyzesVege()) return mentesHiba();
        if (!m_sst.iras(m_sstPuffer) || !m_sst.vege()) return tartalomHiba();
        if (!m_zip.tomoritett("xl/sharedStrings.xml", m_sst, m_sstAdat)) return mentesHiba();
        m_sstAdat.clear();
        const std::string fej = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
        // Taken in UTC, so the ISO text ends in Z and states its time zone.
        const std::string most = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString();
        // The parts find each other by name and id: r:id rId1 in workbook.xml must match the
        // sheet's entry in workbook.xml.rels, and each part needs a content type. fullCalcOnLoad
        // asks the reader to calculate the formulas on opening. The chain stops at the first
        // failed write, and closing the package comes last.
        const bool ok =
            m_zip.teljes("[Content_Types].xml",
                         fej + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                               "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
                               "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                               "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                               "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                               "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                               "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                               "</Types>")
            && m_zip.teljes("_rels/.rels",
                            fej + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                  "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
                                  "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
                                  "</Relationships>")
            && m_zip.teljes("docProps/app.xml",
                            fej + "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
                                  "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
                                  "<Application>Zsebkassza</Application></Properties>")
            && m_zip.teljes("docProps/core.xml",
                            fej + "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                                  "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                                  "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
                                  "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + most + "</dcterms:created>"
                                  "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + most + "</dcterms:modified>"
                                  "</cp:coreProperties>")
            && m_zip.teljes("xl/workbook.xml",
                            fej + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                  "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                  "<workbookPr/><bookViews><workbookView/></bookViews>"
                                  "<sheets><sheet name=\"Munka1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                                  "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>")
            && m_zip.teljes("xl/_rels/workbook.xml.rels",
                            fej + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                  "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                                  "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>"
                                  "</Relationships>")
            && m_zip.teljes("xl/styles.xml", m_stilus.xml()) && m_zip.lezaras();
        return ok || mentesHiba();
    }

    Hiba hiba() const { return m_hiba; }

private:
    static constexpr int Szint = 1;              // fastest deflate: the sheet is very repetitive anyway
    static constexpr size_t Puffer = 256 * 1024; // text gathered before it is compressed
    static constexpr int MaxOszlop = 16384;      // the limits of a worksheet
    static constexpr qint64 MaxSor = 1048576;
    // The longest text a cell may hold. A longer one fails the export instead of being cut.
    static constexpr qsizetype MaxSzoveg = 32767;

    // Like mentesHiba, returns false so that callers can pass it straight on, and records only the
    // first cause.
    bool tartalomHiba()
    {
        if (m_hiba == Hiba::Nincs) m_hiba = Hiba::Tartalom;
        return false;
    }
    bool mentesHiba()
    {
        if (m_hiba == Hiba::Nincs) m_hiba = Hiba::Mentes;
        return false;
    }

    // Runs after each row and hands over a buffer once it reaches Puffer. The two fill at
    // different speeds, so each is tested separately; clear keeps the reserved memory for the next
    // round.
    bool uritesHaKell()
    {
        if (m_lap.size() >= Puffer) {
            if (!m_zip.iras(m_lap)) return mentesHiba();
            m_lap.clear();
        }
        if (m_sstPuffer.size() >= Puffer) {
            if (!m_sst.iras(m_sstPuffer)) return tartalomHiba();
            m_sstPuffer.clear();
        }
        return true;
    }

    // Writes the start of a cell with its address and style, B5 for column 1 in row 5, and leaves
    // the tag open. The caller adds its own attributes and must close it.
    void cim(int i, int stilus)
    {
        m_lap += "<c r=\"";
        m_lap += m_betuk[size_t(i)];
        egeszIras(m_lap, m_sor);
        m_lap += "\" s=\"";
        egeszIras(m_lap, stilus);
        m_lap += '"';
    }

    void szam(int i, int stilus, double d)
    {
        // Infinity and NaN cannot be written as a cell number; the cell stays empty but keeps its
        // look.
        if (!std::isfinite(d)) return ures(i, stilus);
        cim(i, stilus);
        m_lap += "><v>";
        szamIras(m_lap, d);
        m_lap += "</v></c>";
    }

    void ures(int i, int stilus)
    {
        cim(i, stilus);
        m_lap += "/>";
    }

    bool szoveg(int i, int stilus, QStringView sz)
    {
        // Tested before anything is written, so that the cell and the string table stay in step.
        if (sz.size() > MaxSzoveg) return tartalomHiba();
        cim(i, stilus);
        m_lap += " t=\"s\"><v>";
        // The index is the place of the text appended just below. The first text is 0, and each
        // index taken needs exactly one table entry.
        egeszIras(m_lap, m_sstDarab++);
        m_lap += "</v></c>";
        // Spaces at the ends are kept only when asked for.
        const bool megtart = !sz.isEmpty() && (sz.front().isSpace() || sz.back().isSpace());
        m_sstPuffer += megtart ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        szovegIras(m_sstPuffer, sz);
        m_sstPuffer += "</t></si>";
        return true;
    }

    // Writes one value according to its exact QVariant type; the casts of constData are valid only
    // under the matching type test. The result is false only for a text that is too long.
    bool cella(int i, const QVariant &v, Sor sor, const QColor &szin)
    {
        // An empty cell is written only if it shows something, a background or the line above the
        // totals. Others may be left out because each cell names its own address.
        auto semmi = [&] {
            if (szin.isValid() || sor == Sor::Osszesen) ures(i, m_stilus.xf(i, sor, szin, false));
            return true;
        };
        if (!v.isValid() || v.isNull()) return semmi();
        const int t = v.metaType().id();
        if (t == QMetaType::QString) {
            const QString &s = *static_cast<const QString *>(v.constData());
            // The totals row is the program's own: a text beginning with "=" there is a formula.
            if (sor == Sor::Osszesen && s.startsWith(u'=')) {
                cim(i, m_stilus.xf(i, sor, szin, false));
                m_lap += "><f>";
                // The formula element takes the text without its equals sign: =SUM(B2:B9) is
                // stored as SUM(B2:B9).
                szovegIras(m_lap, QStringView(s).mid(1));
                m_lap += "</f></c>";
                return true;
            }
            // In the heading and the data rows a text beginning with "=" also ends up here and
            // stays text.
            return szoveg(i, m_stilus.xf(i, sor, szin, false), s);
        }
        // A formula with the total it gives saved as its result, for readers that do not recalculate.
        if (t == qMetaTypeId<ExcelKeplet>()) {
            const ExcelKeplet &k = *static_cast<const ExcelKeplet *>(v.constData());
            cim(i, m_stilus.xf(i, sor, szin, false));
            m_lap += "><f>";
            // The formula may come with or without its equals sign.
            szovegIras(m_lap, QStringView(k.keplet).mid(k.keplet.startsWith(u'=') ? 1 : 0));
            m_lap += "</f><v>";
            m_lap += k.eredmeny.gepiSzoveg().toStdString();
            m_lap += "</v></c>";
            return true;
        }
        if (t == qMetaTypeId<Penz>()) {
            // Goes out as a number, so that formulas can add it up; the column's format gives it
            // its look.
            szam(i, m_stilus.xf(i, sor, szin, false), static_cast<const Penz *>(v.constData())->kozelitoErtek());
            return true;
        }
        if (t == QMetaType::QDate) {
            const QDate &d = *static_cast<const QDate *>(v.constData());
            if (!d.isValid()) return semmi();
            // The true asks xf for a date format, without which the day count itself would appear.
            szam(i, m_stilus.xf(i, sor, szin, true), excelDatum(d));
            return true;
        }
        if (t == QMetaType::QDateTime) {
            const QDateTime &dt = *static_cast<const QDateTime *>(v.constData());
            if (!dt.isValid()) return semmi();
            // The date and time are taken as the value itself shows them, since a sheet knows no
            // time zones.
            szam(i, m_stilus.xf(i, sor, szin, true), excelDatum(dt.date(), dt.time()));
            return true;
        }
        if (t == QMetaType::Bool) {
            cim(i, m_stilus.xf(i, sor, szin, false));
            m_lap += v.toBool() ? " t=\"b\"><v>1</v></c>" : " t=\"b\"><v>0</v></c>";
            return true;
        }
        if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt || t == QMetaType::ULongLong
            || t == QMetaType::Double || t == QMetaType::Float || t == QMetaType::Short || t == QMetaType::Long) {
            // Sheet numbers are doubles, so whole numbers beyond 2^53 may lose their last digits.
            szam(i, m_stilus.xf(i, sor, szin, false), v.toDouble());
            return true;
        }
        // Other types appear as QVariant converts them to text, which is an empty text where it
        // knows no conversion.
        return szoveg(i, m_stilus.xf(i, sor, szin, false), v.toString());
    }

    ZipIro m_zip;
    Stilusok m_stilus;
    Tomorito m_sst;
    QByteArray m_sstAdat;
    // Uncompressed text of the sheet and of the string table, waiting to reach Puffer.
    std::string m_lap, m_sstPuffer;
    std::vector<std::string> m_betuk;
    // m_sor is the number of the row last begun, counted from 1; m_sstDarab is the index of the
    // next text, counted from 0.
    qint64 m_sor = 0, m_sstDarab = 0;
    Hiba m_hiba = Hiba::Nincs;
};
} // namespace

// Puts quotes round bare letters so that a workbook takes them literally: 0 db becomes 0 "db".
// Date formats pass unchanged, because their letters are codes.
QString ExcelFormatum(const QString &m)
{
    if (m.isEmpty() || datumFormatum(m)) return m;
    QString r;
    QString szo;
    // Ends the word collected so far. It must run before anything else is appended, or the word
    // would land behind the character that follows it.
    auto lezar = [&] {
        if (!szo.isEmpty()) r += u'"' + szo + u'"';
        szo.clear();
    };
    for (qsizetype i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == u'"' || c == u'[') {
            lezar();
            const QChar zaro = c == u'"' ? u'"' : u']';
            const qsizetype vege = m.indexOf(zaro, i + 1);
            // Without a closing sign the rest of the format is copied as it stands. Setting i to v
            // lets the loop go on behind the closing sign.
            const qsizetype v = vege < 0 ? m.size() - 1 : vege;
            r += m.mid(i, v - i + 1);
            i = v;
        } else if (c == u'\\' && i + 1 < m.size()) {
            lezar();
            // The backslash already makes the next character literal, so the pair is copied whole
            // and not quoted again.
            r += m.mid(i, 2);
            ++i;
        } else if (c.isLetter()) {
            szo += c;
        } else {
            lezar();
            r += c;
        }
    }
    lezar();
    return r;
}

ExcelEredmeny ListaExcelIras(const ListaLeiras &l, const QString &fajl) { return ListaExcelIras(l, ListaSorai(l), fajl); }

ExcelEredmeny ListaExcelIras(const ListaLeiras &l, const ListaSorForras &forras, const QString &fajl)
{
    // Written beside the target and put in its place at the end: a failed
    // export leaves an existing file as it was.
    QSaveFile f(fajl);
    if (!f.open(QIODevice::WriteOnly)) return ExcelEredmeny::MentesiHiba;
    const QList<int> oszlopok = l.lathatoOszlopok();
    // cs refers to f, l and oszlopok until it is destroyed, so they have to be declared before it.
    Csomag cs(f, l, oszlopok);
    // Heading, data and totals: 8 rows with totals make 10. The heading is tried only if the start
    // succeeded.
    bool ok = cs.kezdes(l, oszlopok, 1 + forras.darab + (l.osszesen ? 1 : 0)) && cs.fejlec(l, oszlopok);
    QVariantList sor;
    QColor szin;
    for (size_t s = 0; ok && s < forras.darab; ++s) {
        forras.sor(s, sor, szin);
        ok = cs.sor(sor, oszlopok, Sor::Adat, szin);
    }
    if (ok && l.osszesen) ok = cs.sor(*l.osszesen, oszlopok, Sor::Osszesen, QColor());
    ok = ok && cs.befejezes();
    if (!ok) {
        // Drops the temporary file, so the target is not touched.
        f.cancelWriting();
        return cs.hiba() == Csomag::Hiba::Mentes ? ExcelEredmeny::MentesiHiba : ExcelEredmeny::KeszitesiHiba;
    }
    // Only commit puts the file in place. It also fails if an earlier write went wrong or the
    // target cannot be replaced.
    return f.commit() ? ExcelEredmeny::Rendben : ExcelEredmeny::MentesiHiba;
}

bool ListaExcelbe(const ListaLeiras &l, QWidget *keresoPanel) { return ListaExcelbe(l, ListaSorai(l), keresoPanel); }

// True means that the file was written, even if opening it fails afterwards. False covers an empty
// list, a cancelled file dialog and a failed export; only the last of these shows a message.
bool ListaExcelbe(const ListaLeiras &l, const ListaSorForras &forras, QWidget *keresoPanel)
{
    if (forras.darab == 0) return false;
    MentesKerdes k;
    k.cim = QStringLiteral("Fájlnév megadása");
    k.mappa = LetezoMappa(RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("XLS path"), QStringLiteral("C:\\")));
    k.javasoltNev = FajlnevTisztitas(l.cim) + QStringLiteral(".xlsx");
    k.szuro = QStringLiteral("Excel fájlok (*.xlsx)");
    k.kiterjesztes = QStringLiteral("xlsx");
    k.felulirasKerdes = false;
    const QString fajl = modalisFelulet().mentesFajlnev(k);
    if (fajl.isEmpty()) return false;
    // Remembered as soon as it is chosen, so the next export starts there even if this one fails.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("XLS path"), MappaResz(fajl));

    ExcelEredmeny e;
    {
        // Both objects end with the block, before a message or question can appear.
        Letiltas panel(keresoPanel);
        Homokora h;
        e = ListaExcelIras(l, forras, fajl);
    }
    switch (e) {
    case ExcelEredmeny::MentesiHiba:
        Figyelmeztetes(QStringLiteral("Az Excel fájl mentése nem sikerült! Valószínűleg egy másik alkalmazás is kapcsolódik "
                                      "a fájlhoz, vagy nincs jogosultsága a mentéshez!"));
        return false;
    case ExcelEredmeny::KeszitesiHiba:
        Figyelmeztetes(QStringLiteral("Hiba történt az Excel fájl elkészítése közben!"));
        return false;
    case ExcelEredmeny::Rendben:
        break;
    }
    if (Kerdes(QStringLiteral("Szeretné most megnyitni az XLS táblázatot?"), QStringLiteral("Kérdés"))) {
        QString hiba;
        if (!modalisFelulet().megnyitas(fajl, &hiba)) Figyelmeztetes(hiba);
    }
    return true;
}

bool ListaExcelbe(QTableView *nezet, const QString &cim, const std::optional<QVariantList> &osszesen, QWidget *keresoPanel)
{
    if (!nezet || !nezet->model()) return false;
    // The rows are read from the model while the file is written.
    ListaLeiras l = ListaFejModellbol(*nezet->model(), nezet, cim);
    if (osszesen) {
        // The totals come per model column; the list holds the visible ones in display order.
        const QHeaderView *h = nezet->horizontalHeader();
        // Walks the columns in display order. If the header shows model columns 2, 0, 1 and column
        // 0 is hidden, the totals become those of 2 and 1.
        QVariantList sor;
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            // Totals shorter than the model are filled up with empty values, keeping the later
            // columns in place.
            if (!h->isSectionHidden(c)) sor << (c < osszesen->size() ? osszesen->at(c) : QVariant());
        }
        l.osszesen = sor;
    }
    const bool ok = ListaExcelbe(l, ListaSorokModellbol(*nezet->model(), nezet), keresoPanel);
    // Moves to the first row whatever the outcome, keeping the current column. Without a current
    // cell the column is -1, which max turns into 0.
    if (nezet->model()->rowCount() > 0)
        nezet->setCurrentIndex(nezet->model()->index(0, std::max(0, nezet->currentIndex().column())));
    return ok;
}

} // namespace zsk
