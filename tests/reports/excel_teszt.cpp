// The workbook export: the file read back with liborcus (types, formats,
// emphasis, colours) and through the program's own import, the format
// conversion, the export's dialog and messages, and a list screen's model as
// its input.
#include "db/beallitasok.h"
#include "db/penz.h"
#include "reports/excel.h"
#include "settings/ablakmeret.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/reports/segito.h"
#include "tests/support/teszt.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <sstream>

#include <cstdio>

#include "olvaso.h"

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>

using namespace zsk;
using namespace zsk::teszt;
namespace ss = orcus::spreadsheet;

namespace {

// A workbook as a spreadsheet reader sees it: liborcus reads the sheet (names,
// types, values); the formats of the cells are looked up in the package's
// style part, which the reader's model does not hand out by cell.
class Munkafuzet {
public:
    // Builds the lookup tables once, so the accessors only search them. Values and types come from
    // liborcus; the style of a cell is joined later in xf(), from the style list and the
    // cell-to-style map, so the two calls at the end may run in either order. The unzip program
    // must be available.
    explicit Munkafuzet(const QString &fajl)
    {
        // The document is sized to the full grid of an xlsx sheet, 1048576 rows by 16384 columns.
        // The factory and the reader refer to it, so it has to be declared first and live longest.
        ss::document doc(ss::range_size_t{1048576, 16384});
        ss::import_factory gyar(doc);
        orcus::orcus_xlsx olvaso(&gyar);
        olvaso.read_file(fajl.toStdString());
        lapok = doc.get_sheet_count();
        lapNev = QString::fromStdString(std::string(doc.get_sheet_name(0)));
        std::ostringstream ki;
        doc.dump_check(ki);
        // "Munka1/1/2:numeric:1234.5678"
        static const QRegularExpression sor(QStringLiteral("^[^/]+/(\\d+)/(\\d+):(\\w+):(.*)$"));
        for (const QString &s : QString::fromStdString(ki.str()).split(u'\n', Qt::SkipEmptyParts)) {
            const auto m = sor.match(s);
            if (!m.hasMatch()) continue;
            // Texts are dumped in double quotes with inner quotes escaped, so the outer pair is
            // cut off and the escaped ones are turned back into plain quotes; other types are kept
            // as written.
            QString ertek = m.captured(4);
            if (m.captured(3) == QLatin1String("string"))
                ertek = ertek.mid(1, ertek.size() - 2).replace(QStringLiteral("\\\""), QStringLiteral("\""));
            m_cellak.insert({m.captured(1).toInt(), m.captured(2).toInt()}, {m.captured(3), ertek});
        }
        stilusok(Futtatas(QStringLiteral("unzip"), {QStringLiteral("-p"), fajl, QStringLiteral("xl/styles.xml")}));
        lap(Futtatas(QStringLiteral("unzip"), {QStringLiteral("-p"), fajl, QStringLiteral("xl/worksheets/sheet1.xml")}));
    }

    // "string", "numeric", "boolean"; empty for an empty cell.
    QString tipus(int sor, int oszlop) const { return m_cellak.value({sor, oszlop}).first; }
    QString szoveg(int sor, int oszlop) const { return m_cellak.value({sor, oszlop}).second; }
    // A missing cell or one that is not a number also gives 0 here, so a test that needs to tell
    // an empty cell from a zero has to ask tipus() as well.
    double szam(int sor, int oszlop) const { return m_cellak.value({sor, oszlop}).second.toDouble(); }
    QString szamFormatum(int sor, int oszlop) const { return xf(sor, oszlop).formatum; }
    bool felkover(int sor, int oszlop) const { return xf(sor, oszlop).felkover; }
    QColor hatter(int sor, int oszlop) const { return xf(sor, oszlop).hatter; }
    QString igazitas(int sor, int oszlop) const { return xf(sor, oszlop).igazitas; }

    size_t lapok = 0;
    QString lapNev;

private:
    // The parts of a cell style that the tests look at. The defaults mean no number format, no
    // alignment, not bold, and an invalid colour for no fill.
    struct Xf {
        QString formatum, igazitas;
        bool felkover = false;
        QColor hatter;
    };
    // A cell that the sheet does not list gets index -1, for which QList::value() returns a
    // default Xf instead of reading outside the list.
    Xf xf(int sor, int oszlop) const { return m_xfek.value(m_cellaXf.value({sor, oszlop}, -1)); }

    // Reads the style part in one pass. Number formats, fonts and fills are collected first and
    // the cell styles resolve their ids against them at once, so this relies on those sections
    // standing before cellXfs, as the format orders them.
    void stilusok(const QString &xml)
    {
        QMap<int, QString> formatumok;
        QList<bool> betuk;
        // Fills and fonts are kept in file order, because the styles refer to them by position. A
        // colour such as FFFFC0C0 has its alpha first; dropping two digits gives #FFC0C0.
        QList<QColor> kitoltesek;
        QXmlStreamReader r(xml);
        // The section being read. The same element names also turn up elsewhere, xf in
        // cellStyleXfs for example, and counting those would shift the positions that cells use as
        // style numbers.
        QString resz;
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement) continue;
            const auto a = r.attributes();
            const QStringView nev = r.name();
            // Only formats written out in the file are listed; a style using a built-in number
            // finds nothing here and ends with an empty format.
            if (nev == u"numFmt") formatumok.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            else if (nev == u"fonts" || nev == u"fills" || nev == u"cellXfs" || nev == u"cellStyleXfs") resz = nev.toString();
            else if (nev == u"font" && resz == QLatin1String("fonts")) betuk << false;
            else if (nev == u"b" && resz == QLatin1String("fonts")) betuk.last() = true;
            else if (nev == u"fill") kitoltesek << QColor();
            else if (nev == u"fgColor" && resz == QLatin1String("fills")) kitoltesek.last() = QColor(u'#' + a.value(QLatin1String("rgb")).mid(2).toString());
            else if (nev == u"xf" && resz == QLatin1String("cellXfs")) {
                Xf x;
                x.formatum = formatumok.value(a.value(QLatin1String("numFmtId")).toInt());
                x.felkover = betuk.value(a.value(QLatin1String("fontId")).toInt());
                x.hatter = kitoltesek.value(a.value(QLatin1String("fillId")).toInt());
                m_xfek << x;
            } else if (nev == u"alignment" && resz == QLatin1String("cellXfs")) {
                // The alignment element is a child of xf, so it belongs to the style added last.
                m_xfek.last().igazitas = a.value(QLatin1String("horizontal")).toString();
            }
        }
    }

    void lap(const QString &xml)
    {
        QXmlStreamReader r(xml);
        static const QRegularExpression cim(QStringLiteral("^([A-Z]+)(\\d+)$"));
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement || r.name() != u"c") continue;
            const auto m = cim.match(r.attributes().value(QLatin1String("r")).toString());
            int oszlop = 0;
            // Letters count in base 26 with A as 1: BA gives 2 * 26 + 1 = 53, which is column 52
            // when counted from 0.
            for (QChar c : m.captured(1)) oszlop = oszlop * 26 + (c.unicode() - u'A' + 1);
            m_cellaXf.insert({m.captured(2).toInt() - 1, oszlop - 1}, r.attributes().value(QLatin1String("s")).toInt());
        }
    }

    QMap<std::pair<int, int>, std::pair<QString, QString>> m_cellak;
    QMap<std::pair<int, int>, int> m_cellaXf;
    QList<Xf> m_xfek;
};

// The first sheet as the program's own import reads it: "row:column" (from 0)
// -> "T:text" or "N:number".
QMap<QString, QString> importalt(const QString &fajl)
{
    QMap<QString, QString> r;
    std::FILE *ki = std::tmpfile();
    if (!ki) return r;
    const int kod = tablazatolvaso::Olvasas(fajl.toStdString(), ki);
    EXPECT_EQ(kod, tablazatolvaso::Olvasva);
    // The reader leaves the stream at its end. Moving back to the start is also required by C
    // between writing and reading one stream.
    std::rewind(ki);
    QByteArray szoveg;
    char b[4096];
    for (size_t n; (n = std::fread(b, 1, sizeof b, ki)) > 0;) szoveg.append(b, qsizetype(n));
    std::fclose(ki);
    for (const QByteArray &sor : szoveg.split('\n')) {
        const QList<QByteArray> m = sor.split('\t');
        // An output line holds row, column, kind and value, separated by tabs; shorter lines, like
        // the empty piece after the last line break, are dropped. Tabs and line breaks inside a
        // text arrive written as backslash sequences, so they do not upset the split.
        if (m.size() >= 4) r.insert(QString::fromUtf8(m[0] + ':' + m[1]), QString::fromUtf8(m[2] + ':' + m[3]));
    }
    return r;
}

// Days since 1899-12-30, as a workbook keeps dates.
double excelNap(const QDate &d) { return double(QDate(1899, 12, 30).daysTo(d)); }

// The list most of the export checks start from. The seventh column is hidden by its last field,
// so the flag in the eighth is written to the seventh column of the sheet. The rows and the totals
// still carry an entry for the hidden column.
ListaLeiras mintaLista()
{
    ListaLeiras l;
    l.cim = QStringLiteral("Pénztár forgalom");
    l.oszlopok = {
        {QStringLiteral("MEGNEVEZES"), QStringLiteral("Pénztár neve"), 30, Qt::AlignLeft, QString()},
        {QStringLiteral("DATUM"), QStringLiteral("Dátum"), 11, Qt::AlignHCenter, QStringLiteral("yyyy.mm.dd.")},
        {QStringLiteral("BEVETEL"), QStringLiteral("Bevétel"), 18, Qt::AlignRight, QStringLiteral("#,###0.00")},
        {QStringLiteral("FORINT"), QStringLiteral("Forintban"), 18, Qt::AlignRight, QStringLiteral("#,###0 Ft")},
        {QStringLiteral("VALUTA"), QStringLiteral("Valuta"), 18, Qt::AlignRight, QStringLiteral("#,###0.00 [$EUR]")},
        {QStringLiteral("DB"), QStringLiteral("Darab"), 6, Qt::AlignRight, QString()},
        {QStringLiteral("REJTETT"), QStringLiteral("Rejtett"), 6, Qt::AlignLeft, QString(), false},
        {QStringLiteral("RONTOTT"), QStringLiteral("Rontott"), 6, Qt::AlignHCenter, QString()},
    };
    // egysegekbol() takes ten-thousandths, so 12345678 is 1234.5678 and 15000 is 1.5, while
    // egeszbol() takes whole units.
    l.sorok.push_back({QStringLiteral("Központi"), QDate(2024, 3, 5), QVariant::fromValue(Penz::egysegekbol(12345678)),
                       QVariant::fromValue(Penz::egeszbol(400000)), QVariant::fromValue(Penz::egysegekbol(15000)), 3,
                       QStringLiteral("x"), false});
    // This row holds the awkward cases: quotes, an ampersand and angle brackets, a negative amount
    // of -0.5, a null value, and zeros.
    l.sorok.push_back({QStringLiteral("Bolt \"Ősz\" & Űr <kft>"), QDate(2023, 12, 31), QVariant::fromValue(Penz::egysegekbol(-5000)),
                       QVariant(), QVariant::fromValue(Penz()), qint64(0), QStringLiteral("y"), true});
    l.sorSzinek = {QColor(), QColor(0xFF, 0xC0, 0xC0)};
    // The third value is the true sum of its column: 12345678 - 5000 = 12340678, or 1234.0678.
    l.osszesen = QVariantList{QStringLiteral("Összesen:"), QVariant(), QVariant::fromValue(Penz::egysegekbol(12340678)),
                              QVariant::fromValue(Penz::egeszbol(400000)), QVariant(), 3, QVariant(), QVariant()};
    return l;
}

} // namespace

class Excel : public AlapTeszt {
protected:
    ModalisRogzito modal;
};

TEST_F(Excel, WorkbookKeepsTypesFormatsEmphasisAndColours)
{
    const QString fajl = ut(QStringLiteral("forgalom.xlsx"));
    ASSERT_EQ(ListaExcelIras(mintaLista(), fajl), ExcelEredmeny::Rendben);
    Munkafuzet m(fajl);
    ASSERT_EQ(m.lapok, 1u);
    EXPECT_EQ(m.lapNev, QStringLiteral("Munka1"));

    // Row 1: the visible headings in order, emphasised; the hidden column is left out.
    const QStringList fejlec = {QStringLiteral("Pénztár neve"), QStringLiteral("Dátum"), QStringLiteral("Bevétel"), QStringLiteral("Forintban"),
                                QStringLiteral("Valuta"), QStringLiteral("Darab"), QStringLiteral("Rontott")};
    for (int c = 0; c < fejlec.size(); ++c) {
        EXPECT_EQ(m.szoveg(0, c), fejlec[c]);
        EXPECT_TRUE(m.felkover(0, c)) << c;
    }
    EXPECT_EQ(m.tipus(0, 7), QString());

    EXPECT_EQ(m.szoveg(1, 0), QStringLiteral("Központi"));
    EXPECT_EQ(m.szoveg(2, 0), QStringLiteral("Bolt \"Ősz\" & Űr <kft>"));
    EXPECT_EQ(m.tipus(1, 1), QStringLiteral("numeric"));
    EXPECT_EQ(m.szam(1, 1), excelNap(QDate(2024, 3, 5)));
    EXPECT_EQ(m.szamFormatum(1, 1), QStringLiteral("yyyy.mm.dd."));
    EXPECT_EQ(m.igazitas(1, 1), QStringLiteral("center"));
    EXPECT_EQ(m.tipus(1, 2), QStringLiteral("numeric"));
    EXPECT_DOUBLE_EQ(m.szam(1, 2), 1234.5678);
    EXPECT_DOUBLE_EQ(m.szam(2, 2), -0.5);
    EXPECT_EQ(m.szamFormatum(1, 2), QStringLiteral("#,###0.00"));
    EXPECT_EQ(m.igazitas(1, 2), QStringLiteral("right"));
    EXPECT_EQ(m.igazitas(1, 0), QStringLiteral("left"));
    EXPECT_DOUBLE_EQ(m.szam(1, 3), 400000.0);
    // The unit text Ft is put in quotes on the way out, because bare letters in a number format
    // may be read as format codes.
    EXPECT_EQ(m.szamFormatum(1, 3), QStringLiteral("#,###0 \"Ft\""));
    // The null value of the second row must leave the cell empty and not become 0.
    EXPECT_EQ(m.tipus(2, 3), QString());
    EXPECT_DOUBLE_EQ(m.szam(1, 4), 1.5);
    EXPECT_EQ(m.szamFormatum(1, 4), QStringLiteral("#,###0.00 [$EUR]"));
    EXPECT_EQ(m.tipus(1, 5), QStringLiteral("numeric"));
    EXPECT_EQ(m.szam(1, 5), 3.0);
    EXPECT_EQ(m.tipus(2, 6), QStringLiteral("boolean"));
    EXPECT_FALSE(m.felkover(1, 2));

    // A coloured row keeps its colour in every cell; the totals row follows at once, emphasised.
    EXPECT_EQ(m.hatter(2, 0), QColor(0xFF, 0xC0, 0xC0));
    EXPECT_EQ(m.hatter(2, 5), QColor(0xFF, 0xC0, 0xC0));
    EXPECT_FALSE(m.hatter(1, 0).isValid());
    EXPECT_EQ(m.szoveg(3, 0), QStringLiteral("Összesen:"));
    EXPECT_DOUBLE_EQ(m.szam(3, 2), 1234.0678);
    EXPECT_TRUE(m.felkover(3, 0));
    EXPECT_TRUE(m.felkover(3, 2));
    EXPECT_EQ(m.szamFormatum(3, 2), QStringLiteral("#,###0.00"));
    EXPECT_EQ(m.tipus(4, 0), QString());
}

TEST_F(Excel, ManyColumnsGoPastZ)
{
    ListaLeiras l;
    l.cim = QStringLiteral("Széles");
    QVariantList sor;
    // 55 columns reach past both Z (position 25) and AZ (position 51), where the column letters
    // grow or carry. A cell holds ten times its column position, so a shifted column would show.
    for (int i = 0; i < 55; ++i) {
        l.oszlopok << ListaOszlop{QStringLiteral("M%1").arg(i), QStringLiteral("Oszlop %1").arg(i)};
        sor << i * 10;
    }
    l.sorok.push_back(sor);
    const QString fajl = ut(QStringLiteral("szeles.xlsx"));
    ASSERT_EQ(ListaExcelIras(l, fajl), ExcelEredmeny::Rendben);
    Munkafuzet m(fajl);
    EXPECT_EQ(m.szoveg(0, 26), QStringLiteral("Oszlop 26"));  // AA
    EXPECT_EQ(m.szam(1, 52), 520.0);                          // BA
    EXPECT_EQ(m.szam(1, 54), 540.0);
}

TEST_F(Excel, ATotalsFormulaKeepsItsTotalAsTheSavedResult)
{
    // Viewers that do not recalculate show the saved result: the total, not 0.
    ListaLeiras l;
    l.cim = QStringLiteral("Egyenlegek");
    l.oszlopok = {ListaOszlop{QStringLiteral("NEV"), QStringLiteral("Név")}, ListaOszlop{QStringLiteral("OSSZEG"), QStringLiteral("Összeg")}};
    l.sorok = {{QStringLiteral("Főpénztár"), QVariant::fromValue(Penz::egeszbol(50000))}, {QStringLiteral("Bolt"), QVariant::fromValue(Penz::egeszbol(3062))}};
    // The formula travels with its result, 50000 + 3062 = 53062. The data stand in rows 2 and 3
    // under the heading, and the leading equals sign is dropped in the file.
    l.osszesen = QVariantList{QStringLiteral("Összesen:"), QVariant::fromValue(ExcelKeplet{QStringLiteral("=SUM(B2:B3)"), Penz::egeszbol(53062)})};
    const QString fajl = ut(QStringLiteral("egyenleg.xlsx"));
    ASSERT_EQ(ListaExcelIras(l, fajl), ExcelEredmeny::Rendben);
    const QString lap = Futtatas(QStringLiteral("unzip"), {QStringLiteral("-p"), fajl, QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(lap.contains(QStringLiteral("<f>SUM(B2:B3)</f><v>53062</v>"))) << lap.toStdString();
}

TEST_F(Excel, ALongListIsStreamedRowByRow)
{
    // Rows come from a source one at a time, in order, each once; the writer keeps none of them.
    constexpr size_t Sorok = 20000;
    ListaLeiras l;
    l.cim = QStringLiteral("Hosszú");
    l.oszlopok = {ListaOszlop{QStringLiteral("NEV"), QStringLiteral("Név")}, ListaOszlop{QStringLiteral("OSSZEG"), QStringLiteral("Összeg")}};
    l.osszesen = QVariantList{QStringLiteral("Összesen:"), QVariant::fromValue(Penz::egeszbol(qint64(Sorok)))};
    ListaSorForras f;
    f.darab = Sorok;
    size_t kert = 0;
    // The writer hands over the row and the colour to be filled. Both are set on each call, since
    // a yellow left from the first row could otherwise reach later ones.
    f.sor = [&kert](size_t i, QVariantList &sor, QColor &szin) {
        EXPECT_EQ(i, kert++); // in order, each once
        sor = {QStringLiteral("Név %1").arg(i + 1), QVariant::fromValue(Penz::egeszbol(1))};
        szin = i == 0 ? QColor(Qt::yellow) : QColor();
    };
    const QString fajl = ut(QStringLiteral("hosszu.xlsx"));
    ASSERT_EQ(ListaExcelIras(l, f, fajl), ExcelEredmeny::Rendben);
    // Catches an export that stops before the last row, which the check inside the source cannot
    // see.
    EXPECT_EQ(kert, Sorok);
    Munkafuzet m(fajl);
    EXPECT_EQ(m.szoveg(1, 0), QStringLiteral("Név 1"));
    EXPECT_EQ(m.hatter(1, 0), QColor(Qt::yellow));
    EXPECT_FALSE(m.hatter(2, 0).isValid());
    // The heading takes row 0, so the last of the 20000 rows stands at position 20000 and the
    // totals one below it.
    EXPECT_EQ(m.szoveg(int(Sorok), 0), QStringLiteral("Név 20000"));
    EXPECT_EQ(m.szam(int(Sorok), 1), 1.0);
    EXPECT_EQ(m.szoveg(int(Sorok) + 1, 0), QStringLiteral("Összesen:"));
    EXPECT_EQ(m.szam(int(Sorok) + 1, 1), double(Sorok));
    EXPECT_TRUE(m.felkover(int(Sorok) + 1, 1));
}

TEST_F(Excel, TextsAndFormulasReadBackThroughTheImport)
{
    // Texts as typed, markup and all; what XML cannot carry goes in the
    // workbook's own escapes, which readers of the format decode.
    const struct { const char *ertek; const char *import; const char *xml; } esetek[] = {
        {"Bolt \"Ősz\" & Űr <kft>", nullptr, "Bolt &quot;Ősz&quot; &amp; Űr &lt;kft&gt;"},
        {"  két szóköz elöl", nullptr, "<t xml:space=\"preserve\">  két szóköz elöl</t>"},
        {"hátul ", nullptr, "<t xml:space=\"preserve\">hátul </t>"},
        {"sor\nmásik\ttab", "sor\\nmásik\\ttab", nullptr},
        {"\xF0\x9F\x92\xB6 Ft", nullptr, nullptr},
        {"csengő\x07vége", nullptr, "csengő_x0007_vége"},
        {"szó_x0041_szerint", nullptr, "szó_x005F_x0041_szerint"},
    };
    ListaLeiras l;
    l.cim = QStringLiteral("Szövegek");
    l.oszlopok = {ListaOszlop{QStringLiteral("SZOVEG"), QStringLiteral("Szöveg"), 30},
                  ListaOszlop{QStringLiteral("OSSZEG"), QStringLiteral("Összeg"), 12, Qt::AlignRight, QStringLiteral("#,###0.00")}};
    // A null import text means that the value should come back as it was typed, and a null xml
    // text that nothing special is looked for in the file. The amount of 25000 ten-thousandths
    // reads back as 2.5.
    for (const auto &e : esetek) l.sorok.push_back({QString::fromUtf8(e.ertek), QVariant::fromValue(Penz::egysegekbol(25000))});
    // Seven texts give 8, which serves twice: as the last data row counted from 1, so the formula
    // is SUM(B2:B8), and as the position of the totals row counted from 0.
    const int osszesenSor = int(std::size(esetek)) + 1;
    l.osszesen = QVariantList{QStringLiteral("Összesen:"), QStringLiteral("=SUM(B2:B%1)").arg(osszesenSor)};
    const QString fajl = ut(QStringLiteral("szovegek.xlsx"));
    ASSERT_EQ(ListaExcelIras(l, fajl), ExcelEredmeny::Rendben);

    // Every entry of the package is whole (checksums included).
    EXPECT_TRUE(Futtatas(QStringLiteral("unzip"), {QStringLiteral("-t"), fajl}).contains(QStringLiteral("No errors detected")));
    const QString sst = Futtatas(QStringLiteral("unzip"), {QStringLiteral("-p"), fajl, QStringLiteral("xl/sharedStrings.xml")});
    // Running the parser to the end shows that the shared texts are well-formed, with the markup
    // and control characters among them.
    QXmlStreamReader xml(sst);
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();

    const QMap<QString, QString> cellak = importalt(fajl);
    EXPECT_EQ(cellak.value(QStringLiteral("0:0")), QStringLiteral("T:Szöveg"));
    for (int i = 0; i < int(std::size(esetek)); ++i) {
        const auto &e = esetek[i];
        if (e.xml) {
            EXPECT_TRUE(sst.contains(QString::fromUtf8(e.xml))) << e.xml;
        }
        // The reader leaves the escapes as they are; the texts without them come back whole.
        if (!e.xml || QByteArray(e.xml).contains("<t")) {
            EXPECT_EQ(cellak.value(QStringLiteral("%1:0").arg(i + 1)), QStringLiteral("T:") + QString::fromUtf8(e.import ? e.import : e.ertek))
                << e.ertek;
        }
        EXPECT_EQ(cellak.value(QStringLiteral("%1:1").arg(i + 1)), QStringLiteral("N:2.5"));
    }
    EXPECT_EQ(cellak.value(QStringLiteral("%1:0").arg(osszesenSor)), QStringLiteral("T:Összesen:"));
    // The total is left to the spreadsheet program to compute: a formula without a stored result.
    const QString lap = Futtatas(QStringLiteral("unzip"), {QStringLiteral("-p"), fajl, QStringLiteral("xl/worksheets/sheet1.xml")});
    // The closing tag of the cell directly after the formula shows that no stored value was
    // written. A formula given as plain text has none, unlike one passed in an ExcelKeplet.
    EXPECT_TRUE(lap.contains(QStringLiteral("<f>SUM(B2:B%1)</f></c>").arg(osszesenSor))) << lap.right(300).toStdString();
}

TEST_F(Excel, DatesAsTheWorkbookCountsThem)
{
    // The workbook's day count knows a 29 February 1900, so the first two months are one day less.
    const struct { QVariant ertek; double nap; } esetek[] = {
        {QDate(1900, 1, 1), 1}, {QDate(1900, 2, 28), 59}, {QDate(1900, 3, 1), 61}, {QDate(2024, 3, 5), 45356},
        {QDateTime(QDate(2024, 3, 5), QTime(18, 0)), 45356.75},
    };
    ListaLeiras l;
    l.cim = QStringLiteral("Dátumok");
    l.oszlopok = {ListaOszlop{QStringLiteral("DATUM"), QStringLiteral("Dátum"), 11, Qt::AlignHCenter, QStringLiteral("yyyy.mm.dd.")},
                  ListaOszlop{QStringLiteral("IDO"), QStringLiteral("Időpont")}};
    // The same value goes into both columns, once where a date format is set and once where none
    // is, and both must give the same day number.
    for (const auto &e : esetek) l.sorok.push_back({e.ertek, e.ertek});
    l.sorok.push_back({QDate(), QDateTime()});
    const QString fajl = ut(QStringLiteral("datumok.xlsx"));
    ASSERT_EQ(ListaExcelIras(l, fajl), ExcelEredmeny::Rendben);
    Munkafuzet m(fajl);
    for (int i = 0; i < int(std::size(esetek)); ++i) {
        // 1 January 1900 is 1 and 28 February is 59, but 1 March is 61, since the workbook gives
        // 60 to the extra day. A time is the fraction of a day: 18:00 is 0.75. excelNap() counts
        // real days from its base and so agrees only from March 1900 on.
        EXPECT_DOUBLE_EQ(m.szam(i + 1, 0), esetek[i].nap) << i;
        EXPECT_DOUBLE_EQ(m.szam(i + 1, 1), esetek[i].nap) << i;
        EXPECT_EQ(m.szamFormatum(i + 1, 1), QStringLiteral("yyyy.mm.dd.")) << i;  // a date column without a date format
    }
    // An invalid date is an empty cell.
    EXPECT_EQ(m.tipus(int(std::size(esetek)) + 1, 0), QString());
    EXPECT_EQ(m.tipus(int(std::size(esetek)) + 1, 1), QString());
}

TEST_F(Excel, AFailedExportLeavesTheFileItReplaces)
{
    const QString fajl = ut(QStringLiteral("forgalom.xlsx"));
    ASSERT_EQ(ListaExcelIras(mintaLista(), fajl), ExcelEredmeny::Rendben);
    QFile f(fajl);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The whole content is kept for comparison, as a failed export must not change a single byte
    // of the file already there. The file is closed before the next export, so that it is not held
    // open while that one runs.
    const QByteArray elotte = f.readAll();
    f.close();
    ListaLeiras hosszu = mintaLista();
    hosszu.sorok[1][0] = QString(32768, u'x');  // one over what a cell takes
    EXPECT_EQ(ListaExcelIras(hosszu, fajl), ExcelEredmeny::KeszitesiHiba);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), elotte);
    // The longest text a cell takes is written.
    hosszu.sorok[1][0] = QString(32767, u'x');
    EXPECT_EQ(ListaExcelIras(hosszu, fajl), ExcelEredmeny::Rendben);
    EXPECT_EQ(Munkafuzet(fajl).szoveg(2, 0).size(), 32767);
}

TEST(ExcelFormatumok, DisplayFormatsBecomeNumberFormats)
{
    // Letters standing bare are units and get quotes, one word at a time, so HUF/EUR becomes two
    // quoted words around the slash. Parts already in quotes, in square brackets or after a
    // backslash stay as they are, and date letters are left alone because they are format codes.
    const struct { const char *be; const char *ki; } esetek[] = {
        {"", ""}, {"#,###0.00", "#,###0.00"}, {"#,###0 Ft", "#,###0 \"Ft\""}, {"#,###0\" Ft\"", "#,###0\" Ft\""},
        {"#,###0.00 [$EUR]", "#,###0.00 [$EUR]"}, {"[$EUR] #,##0.00", "[$EUR] #,##0.00"}, {"yyyy.mm.dd.", "yyyy.mm.dd."},
        {"0.0000 HUF/EUR", "0.0000 \"HUF\"/\"EUR\""}, {"#,##0\\ Ft", "#,##0\\ \"Ft\""},
    };
    for (const auto &e : esetek) EXPECT_EQ(ExcelFormatum(QString::fromUtf8(e.be)), QString::fromUtf8(e.ki)) << e.be;
}

TEST_F(Excel, ExportDialogMessagesAndQuestion)
{
    // An empty list: nothing at all.
    ListaLeiras ures = mintaLista();
    ures.sorok.clear();
    EXPECT_FALSE(ListaExcelbe(ures));
    EXPECT_TRUE(modal.mentesek.empty());

    // Passed along with the list to check that the export leaves it enabled when it returns.
    QLineEdit kereso;
    const QString fajl = ut(QStringLiteral("forgalom.xlsx"));
    modal.fajlnevek = {fajl};
    uzenetek.valaszok = {true};
    ASSERT_TRUE(ListaExcelbe(mintaLista(), &kereso));
    ASSERT_EQ(modal.mentesek.size(), 1u);
    const MentesKerdes &k = modal.mentesek[0];
    EXPECT_EQ(k.cim, QStringLiteral("Fájlnév megadása"));
    EXPECT_EQ(k.javasoltNev, QStringLiteral("Pénztár forgalom.xlsx"));
    EXPECT_EQ(k.szuro, QStringLiteral("Excel fájlok (*.xlsx)"));
    EXPECT_EQ(k.kiterjesztes, QStringLiteral("xlsx"));
    // The save dialog must not ask about replacing a file; the second export below overwrites
    // without a question.
    EXPECT_FALSE(k.felulirasKerdes);
    EXPECT_TRUE(QFileInfo::exists(fajl));
    EXPECT_TRUE(kereso.isEnabled());
    EXPECT_EQ(uzenetek.homokoraSzint, 0);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Szeretné most megnyitni az XLS táblázatot?")});
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Kérdés"));
    EXPECT_EQ(modal.megnyitott, QStringList{fajl});
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("XLS path")), ut(QString()) + u'/');

    // The same name again: replaced without a question; then the next dialog opens in the stored folder.
    uzenetek.torles();
    modal.fajlnevek = {fajl};
    uzenetek.valaszok = {false};
    ASSERT_TRUE(ListaExcelbe(mintaLista()));
    EXPECT_EQ(modal.mentesek.back().mappa, ut(QString()) + u'/');
    EXPECT_EQ(modal.megnyitott.size(), 1);

    uzenetek.torles();
    // The folder does not exist, so the file cannot be written; this has its own message,
    // different from the one for content that does not fit.
    modal.fajlnevek = {ut(QStringLiteral("nincs/forgalom.xlsx"))};
    EXPECT_FALSE(ListaExcelbe(mintaLista()));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az Excel fájl mentése nem sikerült! Valószínűleg egy másik alkalmazás "
                                                              "is kapcsolódik a fájlhoz, vagy nincs jogosultsága a mentéshez!")});
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelmeztetés"));

    // A cell text longer than a workbook takes.
    uzenetek.torles();
    ListaLeiras hosszu = mintaLista();
    // 40000 characters exceed the 32767 a cell takes. The export must fail without leaving a
    // partial file under the chosen name.
    hosszu.sorok[0][0] = QString(40000, u'x');
    const QString hosszuFajl = ut(QStringLiteral("hosszu.xlsx"));
    modal.fajlnevek = {hosszuFajl};
    EXPECT_FALSE(ListaExcelbe(hosszu));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Hiba történt az Excel fájl elkészítése közben!")});
    EXPECT_FALSE(QFileInfo::exists(hosszuFajl));

    // Cancel.
    uzenetek.torles();
    // No file name is queued this time, which acts as a cancelled save dialog: the result is false
    // and no message appears.
    EXPECT_FALSE(ListaExcelbe(mintaLista()));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_F(Excel, ListScreenModelInDisplayOrderWithTotals)
{
    QStandardItemModel modell(3, 4);
    const char *cimek[] = {"Azonosító", "Pénztár neve", "Egyenleg", "Pénznem"};
    const char *mezok[] = {"ID", "MEGNEVEZES", "EGYENLEG", "PENZNEM"};
    for (int c = 0; c < 4; ++c) {
        modell.setHeaderData(c, Qt::Horizontal, QString::fromUtf8(cimek[c]));
        // The same header section answers under several roles: the default one holds the visible
        // heading, this one the field name, and two more below hold the number format and the
        // width.
        modell.setHeaderData(c, Qt::Horizontal, QString::fromLatin1(mezok[c]), MezoNevSzerep);
    }
    modell.setHeaderData(2, Qt::Horizontal, QStringLiteral("#,###0.00"), FormatumSzerep);
    modell.setHeaderData(1, Qt::Horizontal, 25, SzelessegSzerep);
    const char *nevek[] = {"Központi", "Bolt", "Zsámbék"};
    for (int r = 0; r < 3; ++r) {
        modell.setData(modell.index(r, 0), r + 1, Qt::EditRole);
        modell.setData(modell.index(r, 1), QString::fromUtf8(nevek[r]), Qt::EditRole);
        modell.setData(modell.index(r, 2), QVariant::fromValue(Penz::egeszbol(100 * (r + 1))), Qt::EditRole);
        // The vertical part of the alignment is set too, and the list description is expected to
        // keep only the horizontal part.
        modell.setData(modell.index(r, 2), int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
        modell.setData(modell.index(r, 3), QStringLiteral("HUF"), Qt::EditRole);
    }
    QFont athuzott;
    athuzott.setStrikeOut(true);
    // A list model answers these for every cell of its row.
    for (int c = 0; c < 4; ++c) {
        modell.setData(modell.index(1, c), athuzott, Qt::FontRole);
        modell.setData(modell.index(2, c), QBrush(QColor(0xC0, 0xFF, 0xC0)), Qt::BackgroundRole);
    }

    QTableView nezet;
    nezet.setModel(&modell);
    nezet.setColumnHidden(0, true);
    // moveSection() works on shown positions: the currency goes from 3 to 1. With the ID column
    // hidden the order becomes currency, name, balance.
    nezet.horizontalHeader()->moveSection(3, 1);  // Pénznem before the name
    // The cursor is put on the last row so that the later check for row 0 shows the export really
    // moved it.
    nezet.setCurrentIndex(modell.index(2, 1));

    const ListaLeiras l = ListaLeirasModellbol(modell, &nezet, QStringLiteral("Egyenlegek"));
    ASSERT_EQ(l.oszlopok.size(), 3);
    EXPECT_EQ(l.oszlopok[0].mezo, QStringLiteral("PENZNEM"));
    EXPECT_EQ(l.oszlopok[1].szelesseg, 25);
    EXPECT_EQ(l.oszlopok[2].formatum, QStringLiteral("#,###0.00"));
    EXPECT_EQ(l.oszlopok[2].igazitas, Qt::AlignRight);
    EXPECT_TRUE(l.athuzva(1));
    EXPECT_EQ(l.sorSzin(2), QColor(0xC0, 0xFF, 0xC0));

    const QString fajl = ut(QStringLiteral("egyenlegek.xlsx"));
    modal.fajlnevek = {fajl};
    uzenetek.valaszok = {false};
    // Totals are given in the model's column order, hidden column included, and not in the shown
    // order. The sum is 100 + 200 + 300 = 600.
    const QVariantList osszesen{QVariant(), QStringLiteral("Összesen:"), QVariant::fromValue(Penz::egeszbol(600)), QVariant()};
    ASSERT_TRUE(ListaExcelbe(&nezet, QStringLiteral("Egyenlegek"), osszesen));
    EXPECT_EQ(nezet.currentIndex().row(), 0);
    EXPECT_EQ(modal.mentesek[0].javasoltNev, QStringLiteral("Egyenlegek.xlsx"));
    Munkafuzet m(fajl);
    EXPECT_EQ(m.szoveg(0, 0), QStringLiteral("Pénznem"));
    EXPECT_EQ(m.szoveg(0, 1), QStringLiteral("Pénztár neve"));
    EXPECT_EQ(m.szoveg(3, 1), QStringLiteral("Zsámbék"));
    EXPECT_EQ(m.szam(3, 2), 300.0);
    EXPECT_EQ(m.hatter(3, 1), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_EQ(m.szoveg(4, 1), QStringLiteral("Összesen:"));
    EXPECT_EQ(m.szam(4, 2), 600.0);
    EXPECT_TRUE(m.felkover(4, 2));
}
