// Workbooks read through the reader process, cell by cell against what
// LibreOffice Calc shows of them (its CSV beside each, made by
// tests/masterdata/korpusz.sh), or refused whole.
#include "masterdata/tablazat.h"
#include "csomag.h"
#include "keplet.h"
#include "olvaso.h"
#include "szamformatum.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

using namespace zsk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret);

namespace {

QString korpusz(const QString &nev) { return QStringLiteral(ZSK_TESZT_ADAT "/korpusz/") + nev; }

const bool olvaso = [] {
    TablazatOlvasoBeallitas(QStringLiteral(ZSK_TABLAZATOLVASO_UT));
    return true;
}();

QByteArray tartalom(const QString &ut)
{
    QFile f(ut);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows of a CSV as LibreOffice writes it: commas, quotes doubled, line breaks inside quotes.
QList<QStringList> csvSorok(const QString &szoveg)
{
    QList<QStringList> sorok{{}};
    QString mezo;
    bool idezet = false;
    for (qsizetype i = 0; i < szoveg.size(); ++i) {
        const QChar c = szoveg[i];
        if (idezet) {
            if (c == u'"' && i + 1 < szoveg.size() && szoveg[i + 1] == u'"') mezo += c, ++i;
            else if (c == u'"') idezet = false;
            else mezo += c;
        } else if (c == u'"') {
            idezet = true;
        } else if (c == u',') {
            sorok.last() << mezo;
            mezo.clear();
        } else if (c == u'\n') {
            sorok.last() << mezo;
            mezo.clear();
            sorok.append(QStringList());
        } else {
            mezo += c;
        }
    }
    if (sorok.last().isEmpty()) sorok.removeLast();
    return sorok;
}

// Where the cell differs from what LibreOffice shows; empty when it reads alike.
// Numbers and days are shown by their number formats, texts as they are: the
// shown text must be the same to the character.
QString elteres(const Cella &c, const QString &lathato)
{
    if (c.tipus == Cella::Ures ? lathato.isEmpty() : c.mutatott && c.szoveg == lathato) return QString();
    return QStringLiteral("read %1 \"%2\" (%3), shown \"%4\"").arg(int(c.tipus)).arg(c.szoveg).arg(c.szam, 0, 'g', 17).arg(lathato);
}

} // namespace

TEST(Munkafuzetek, EveryCellReadsAsLibreOfficeShowsIt)
{
    // LibreOffice's own .xls keeps no text formula results (see below). Where
    // Excel and LibreOffice show a cell differently, Excel's view of the file it
    // would have written stands in `kiveve`: LibreOffice shows the logical values
    // of an .xls (BOOLERR and a formula's) as 1 and 0, Excel as IGAZ and HAMIS.
    const struct {
        const char *fajl, *csv;
        std::vector<std::pair<const char *, const char *>> kiveve;
    } esetek[] = {
        {"azonos.xls", "azonos.csv"},       {"azonos.xlsx", "azonos.csv"},       {"azonos.ods", "azonos.csv"},
        {"cellak.xlsx", "cellak.xlsx.csv"}, {"cellak.ods", "cellak.ods.csv"},    {"formazott.xls", "formazott.csv"},
        {"formazott.xlsx", "formazott.csv"}, {"formazott.ods", "formazott.csv"}, {"excel97.xls", "excel97.csv", {{"B5", "IGAZ"}, {"C6", "IGAZ"}}},
        {"excel95.xls", "excel95.csv"},     {"masprogram.xlsx", "masprogram.csv"},
        // Formulas filled down from row 14 (shared formulas in the .xls), results of 0 among them.
        {"kepletek.xls", "kepletek.csv"},   {"kepletek.xlsx", "kepletek.csv"},   {"kepletek.ods", "kepletek.csv"},
        {"szovegkeplet.xlsx", "szovegkeplet.csv"}, {"szovegkeplet.ods", "szovegkeplet.csv"},
        // Numbers as their formats show them: zeros in front, forints, percent, times, days, General.
        {"szamformatumok.xls", "szamformatumok.csv"}, {"szamformatumok.xlsx", "szamformatumok.csv"}, {"szamformatumok.ods", "szamformatumok.csv"},
        // Days with a time under formats that show the day, both, the time; blanks in texts.
        {"napok_szokozok.xls", "napok_szokozok.csv"}, {"napok_szokozok.xlsx", "napok_szokozok.csv"}, {"napok_szokozok.ods", "napok_szokozok.csv"},
        // Drawings anchored to cells and comments, with texts of their own.
        {"alakzat.xls", "alakzat.csv"},     {"alakzat.xlsx", "alakzat.csv"},     {"alakzat.ods", "alakzat.csv"},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.fajl);
        QString hiba;
        const auto t = Tablazat::Megnyitas(korpusz(QString::fromLatin1(e.fajl)), &hiba);
        ASSERT_TRUE(t) << hiba.toStdString();
        const QList<QStringList> sorok = csvSorok(QString::fromUtf8(tartalom(korpusz(QString::fromLatin1(e.csv)))));
        ASSERT_FALSE(sorok.isEmpty());
        qsizetype oszlopok = 0;
        for (const QStringList &s : sorok) oszlopok = std::max(oszlopok, s.size());
        QStringList hibak;
        // Two rows and columns past the shown ones, where nothing may be read either.
        for (int r = 1; r <= int(sorok.size()) + 2; ++r)
            for (int o = 0; o < int(oszlopok) + 2; ++o) {
                const QStringList *sor = r <= sorok.size() ? &sorok[r - 1] : nullptr;
                QString lathato = sor && o < sor->size() ? (*sor)[o] : QString();
                for (const auto &[cella, excel] : e.kiveve)
                    if (OszlopBetu(o) + QString::number(r) == QLatin1String(cella)) lathato = QString::fromUtf8(excel);
                const QString h = elteres(t->cella(r, o), lathato);
                if (!h.isEmpty()) hibak << OszlopBetu(o) + QString::number(r) + u' ' + h;
            }
        EXPECT_TRUE(hibak.isEmpty()) << hibak.join(u'\n').toStdString();
    }
}

TEST(Munkafuzetek, TheSameSheetReadsAlikeFromEveryFormat)
{
    // Each cell of the same kind, shown alike, of the same value (as LibreOffice
    // writes it: an .xlsx keeps 15 digits of it, an .ods 15 digits or fewer).
    for (const char *nev : {"azonos", "szamformatumok"}) {
        SCOPED_TRACE(nev);
        QString hiba;
        std::unique_ptr<Tablazat> t[3];
        for (int k = 0; k < 3; ++k) {
            t[k] = Tablazat::Megnyitas(korpusz(QString::fromLatin1(nev) + QString::fromLatin1(std::array{".xls", ".xlsx", ".ods"}[k])), &hiba);
            ASSERT_TRUE(t[k]) << hiba.toStdString();
        }
        for (int r = 1; r <= 25; ++r)
            for (int o = 0; o < 8; ++o)
                for (int k = 1; k < 3; ++k) {
                    const Cella a = t[0]->cella(r, o), b = t[k]->cella(r, o);
                    EXPECT_TRUE(a.tipus == b.tipus && a.szoveg == b.szoveg && std::fabs(a.szam - b.szam) <= 1e-14 * std::max(1.0, std::fabs(a.szam)) &&
                                a.mutatott == b.mutatott)
                        << OszlopBetu(o).toStdString() << r << ": " << a.szoveg.toStdString() << " / " << b.szoveg.toStdString();
                }
    }
    // The reader itself prints the same of them: a day with a time under a
    // format of the day alone is that day (an .ods once kept its time).
    auto kimenet = [](const QString &ut) {
        std::FILE *ki = std::tmpfile();
        EXPECT_EQ(tablazatolvaso::Olvasas(ut.toStdString(), ki), tablazatolvaso::Olvasva);
        std::rewind(ki);
        std::string s;
        for (int c; (c = std::fgetc(ki)) != EOF;) s += char(c);
        std::fclose(ki);
        return s;
    };
    const std::string napok = kimenet(korpusz(QStringLiteral("napok_szokozok.ods")));
    EXPECT_NE(napok.find("1\t1\tD\t2026-03-07\t2026.03.07.\n"), std::string::npos) << napok;
    EXPECT_EQ(kimenet(korpusz(QStringLiteral("napok_szokozok.xls"))), napok);
    EXPECT_EQ(kimenet(korpusz(QStringLiteral("napok_szokozok.xlsx"))), napok);

    QString hiba;
    const auto xls = Tablazat::Megnyitas(korpusz(QStringLiteral("azonos.xls")), &hiba);
    const auto xlsx = Tablazat::Megnyitas(korpusz(QStringLiteral("azonos.xlsx")), &hiba);
    ASSERT_TRUE(xls && xlsx) << hiba.toStdString();
    // An empty text cell after a full one is empty (an .xlsx once read the text before it there).
    EXPECT_EQ(xlsx->cella(QStringLiteral("E3")).tipus, Cella::Ures);
    const struct {
        const char *cella;
        Cella::Tipus tipus;
        const char *szoveg;
        double szam;
    } esetek[] = {
        {"A2", Cella::Datum, "2024.01.15.", 45306}, {"B2", Cella::Szoveg, "Őrült Űrhajó Kft.", 0}, {"C2", Cella::Szoveg, "00123", 0},
        {"D2", Cella::Szam, "700", 700},           {"F2", Cella::Szoveg, "IGAZ", 0},               {"A3", Cella::Datum, "2024.02.20.", 45342},
        {"D3", Cella::Szam, "12702,5", 12702.5},   {"F3", Cella::Szoveg, "HAMIS", 0},              {"D4", Cella::Hiba, "#DIV/0!", 0},
        {"A5", Cella::Szoveg, "2024.03.01", 0},    {"C5", Cella::Ures, "", 0},                     {"D5", Cella::Szam, "13402,5", 13402.5},
    };
    for (const auto &e : esetek) {
        const Cella c = xls->cella(QString::fromLatin1(e.cella));
        EXPECT_EQ(c.tipus, e.tipus) << e.cella;
        EXPECT_EQ(c.szoveg, QString::fromUtf8(e.szoveg)) << e.cella;
        EXPECT_EQ(c.szam, e.szam) << e.cella;
    }
}

TEST(Munkafuzetek, NumberFormatsShowAsLibreOfficeShowsThemInHungarian)
{
    // What LibreOffice Calc (Hungarian) showed of each in its CSV; nothing
    // where a format asks for another language or for other digits.
    using tablazatolvaso::SzamFormatum;
    const long long nulla = -25569; // 30 December 1899, in days from 1 January 1970
    const struct {
        const char *kod;
        double v;
        const char *lathato; // null: not shown here
    } esetek[] = {
        {"000000", 123, "000123"},
        {"#,##0.00\\ \"Ft\"", 1234.5, "1\u00A0234,50 Ft"},
        {"#,##0.00\\ [$Ft-40E]", 1234.5, "1\u00A0234,50 Ft"},
        {"[$-40E]#,##0.00", 1234.5, "1\u00A0234,50"},
        {"0.0%", 0.155, "15,5%"},
        {"0.00", 1.005, "1,01"},
        {"0.0", -0.001, "0,0"},
        {"#.##", 0.5, ",5"},
        {"0.#", 2, "2"},
        {"#,###", 0, ""},
        {"#,##0.00;(#,##0.00)", -1234.5, "(1\u00A0234,50)"},
        {"#,##0.00;-#,##0.00;\"nulla\"", 0, "nulla"},
        {"[>100]\"sok\";\"kevés\"", 50, "kevés"},
        {"[<0]0.0;0", -1.5, "1,5"},
        {"_-* #,##0.00\\ \"Ft\"_-;\\-* #,##0.00\\ \"Ft\"_-;_-* \"-\"??\\ \"Ft\"_-;_-@_-", 1234.5, " 1\u00A0234,50 Ft "},
        {"_-* #,##0.00\\ \"Ft\"_-;\\-* #,##0.00\\ \"Ft\"_-;_-* \"-\"??\\ \"Ft\"_-;_-@_-", 0, " -   Ft "},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"##0.0E+0", 46083.6, "46,1E+3"},
        {"0.0E-0", 123456, "1,2E5"},
        {"# ?/?", 3.25, "3 1/4"},
        {"# ?\?/?\?", 3.14159, "3 14/99"},
        {"# ?/?", 3, "3    "},
        {"000-000-0", 1234567, "123-456-7"},
        {"#,##0.0,,\"M\"", 1234567, "1,2M"},
        {"\"Tétel \"0", 5, "Tétel 5"},
        {"0 Ft", 5, "5 Ft"},
        {"[Blue]0.0", 5, "5,0"},
        {"@", 123, "123"},
        {"General", 1.0 / 3, "0,333333333333333"},
        {"General", 0.1 + 0.2, "0,3"},
        {"General", 1e-7, "0,0000001"},
        {"General", 1.5e-12, "1,5E-12"},
        {"General", 1e16, "1E+016"},
        {"General", 12345678901234567890.0, "1,23456789012346E+019"},
        {"General", 12345678901234, "12345678901234"},
        {"General;\"neg \"General", -1.5, "neg 1,5"},
        {"h:mm", 0.5, "12:00"},
        {"h:mm:ss", 0.6, "14:24:00"},
        {"h:mm:ss", 0.9999999884259259, "23:59:59"},
        {"[h]:mm", 1.5, "36:00"},
        {"[h]:mm", -1.25, "-30:00"},
        {"[mm]:ss", 2.75, "3960:00"},
        {"mm:ss.00", 0.5123, "17:42,72"},
        {"h:mm AM/PM", 0.75, "6:00 du."},
        {"hh:mm:ss AM/PM", 0.25, "06:00:00 de."},
        {"yyyy\\.mm\\.dd\\.\\ hh:mm", 46083.75, "2026.03.02. 18:00"},
        {"yyyy.mm.dd hh:mm:ss", 0.9999999, "1899.12.31 00:00:00"},
        {"yyyy.mm.dd", -1234.567, "1896.08.12"},
        {"[$-40E]yyyy\\.\\ mmmm\\ d\\.", 46083, "2026. március 2."},
        {"mmm d, yyyy", 46083, "III. 2, 2026"},
        {"mmmmm", 46083, "márc."},
        {"dddd", 46083, "hétfő"},
        {"ddd", 46083, "H"},
        {"m/d/yy", 46083, "3.2.26"},
        {"d-mmm-yy", 46083, "2-III.-26"},
        {"[$-F800]dddd, mmmm dd, yyyy", 46083, "2026. március 2., hétfő"},
        {"[$-409]mmmm d, yyyy;@", 46083, "March 2, 2026"},
        {"[$-407]#,##0.00", 1234.5, nullptr},
        {"[$-407]dd. mmmm yyyy", 46083, nullptr},
        {"[DBNum1]0", 5, nullptr},
    };
    for (const auto &e : esetek) {
        const auto s = SzamFormatum(e.kod).szoveg(e.v, nulla);
        if (e.lathato) {
            EXPECT_EQ(s.value_or("(none)"), std::string(e.lathato)) << e.kod << " " << e.v;
        } else {
            EXPECT_FALSE(s) << e.kod << " " << *s;
        }
    }
    // Built-in formats differ between the two formats as LibreOffice reads them.
    EXPECT_EQ(SzamFormatum::Beepitett(14, true)->szoveg(46083, nulla), "2026.03.02.");
    EXPECT_EQ(SzamFormatum::Beepitett(14, false)->szoveg(46083, nulla), "2026.03.02");
    EXPECT_EQ(SzamFormatum::Beepitett(22, false)->szoveg(46083.6, nulla), "2026.03.02 14:24");
    EXPECT_EQ(SzamFormatum::Beepitett(22, true)->szoveg(46083.6, nulla), "26-03-02 14:24");
    // What a format shows, by its first section.
    using tablazatolvaso::Formatum;
    const std::pair<const char *, Formatum> fajtak[] = {
        {"yyyy.mm.dd;@", Formatum::Datum},     {"[h]:mm", Formatum::Ido},         {"mm:ss", Formatum::Ido},
        {"dd.mm.yyyy hh:mm", Formatum::DatumIdo}, {"\"IGAZ\";\"IGAZ\";\"HAMIS\"", Formatum::Logikai}, {"0.00", Formatum::Szam},
        {"General", Formatum::Szam},           {"0\" perc\"", Formatum::Szam},
    };
    for (const auto &[kod, f] : fajtak) EXPECT_EQ(SzamFormatum(kod).fajta(), f) << kod;
}

TEST(Munkafuzetek, AStoredZeroIsANumberOnlyWhenTheFormulaCannotGiveAText)
{
    // Formulas of the cell B3 as LibreOffice writes them into an .xls (their
    // tokens), each with a stored result of 0: a number only when no way to
    // the result gives a text; a result that is a cell's value waits for that cell.
    using tablazatolvaso::KepletTipusa;
    const struct {
        const char *keplet, *tokenek;
        bool szam;
        std::vector<std::pair<uint32_t, uint32_t>> hivatkozasok;
        bool excel95 = false; // the tokens of Excel 5.0/95
    } esetek[] = {
        {"IF(A1>0;\"szöveg\";\"más\")", "44000000c01e00000d19020d00170600737af676656719080d001703006de1731908030042030100", false},
        {"IF(A1>5;A1*2;0)", "44000000c01e05000d19020d0044000000c01e02000519080a001e00001908030042030100", true},
        {"IF(A1>5;\"x\";0)", "44000000c01e05000d190208001701007819080a001e00001908030042030100", false},
        {"IF(AND(A1>0;A1<10);0;1)", "44000000c01e00000d44000000c01e0a000942022400190207001e000019080a001e01001908030042030100", true},
        {"IF(1;B1)", "1e01001902090024000001c01908030042020100", true, {{0, 1}}},
        {"IF(A1>0;TRIM(\" x \");\"y\")", "44000000c01e00000d19020d0017030020782041760019080b00170100791908030042030100", false},
        {"A2", "44010000c0", true, {{1, 0}}},
        {"CHOOSE(2;\"a\";0)", "1e02001904020006000e0015001701006119080a001e00001908030042036400", false},
        {"VLOOKUP(1;A1:B2;2;0)", "1e0100250000010000c001c01e02001e000042046600", false},
        {"HLOOKUP(1;A1:B2;2;0)", "1e0100250000010000c001c01e02001e000042046500", false},
        {"INDEX(A1:A2;2)", "250000010000c000c01e020042021d00", false},
        {"OFFSET(A1;1;0)", "1901000024000000c01e01001e000042034e00", false},
        {"INDIRECT(\"A2\")", "19010000170200413242019400", false},
        {"IFERROR(0;\"hiba\")", "23010000001e0000170400686962614203ff00", false},
        {"SUMIFS(A1:A3;A1:A3;\">5\")", "2301000000250000020000c000c0250000020000c000c01702003e354204ff00", false},
        {"TEXT(0;\"0\")", "1e000017010030413000", false},
        {"A2&\"\"", "44010000c017000008", false},
        {"Második!A1", "5a0000000000c0", false},
        {"SUM(A1:A3)-SUM(A1:A3)", "250000020000c000c019100000250000020000c000c01910000004", true},
        {"ROUND(A2;2)", "44010000c01e0200411b00", true},
        {"TODAY()-TODAY()", "1901000041dd0041dd0004", true},
        {"-A2", "44010000c013", true},
        {"A2%", "44010000c014", true},
        {"SUMIF(A1:A3;\">5\")", "250000020000c000c01702003e3542025901", true},
        {"COUNTIF(A1:A3;\">5\")", "250000020000c000c01702003e35415a01", true},
        {"LEN(\"\")", "170000412000", true},
        {"ISNUMBER(A1)*0", "44000000c04180001e000005", true},
        {"MAX(0;-1)", "1e00001e01001342020700", true},
        {"DATE(1899;12;30)", "1e6b071e0c001e1e00414100", true},
        {"SUMPRODUCT(A1:A2;A1:A2)*0", "650000010000c000c0650000010000c000c04202e4001e000005", true},
        // Of a shared formula: the cell to the left of this one; a shared IF of it.
        {"A3 (shared)", "4c0000ffc0", true, {{2, 0}}},
        {"IF(A3>1;A3;0) (shared)", "4c0000ffc01e01000d190209002c0000ffc019080a001e00001908030042030100", true, {{2, 0}}},
        // Cut short, a token not known: nothing is taken for sure.
        {"IF( cut", "44000000c01e05000d19020d0044", false},
        {"unknown token", "18010000", false},
        {"A2 (Excel 95)", "4401c000", true, {{1, 0}}, true},
        {"\"a\" (Excel 95)", "170161", false, {}, true},
        {"IF(A1>0;1;\"x\") (Excel 95)", "4400c0001e00000d190207001e0100190807001701781908030042030100", false, {}, true},
        {"IF(A1>0;1;2) (Excel 95)", "4400c0001e00000d190207001e0100190807001e02001908030042030100", true, {}, true},
    };
    for (const auto &e : esetek) {
        const QByteArray t = QByteArray::fromHex(e.tokenek);
        const tablazatolvaso::KepletTipus k = KepletTipusa(std::string_view(t.constData(), size_t(t.size())), !e.excel95, 2, 1);
        EXPECT_EQ(k.szam, e.szam) << e.keplet;
        if (k.szam) {
            EXPECT_EQ(k.hivatkozasok, e.hivatkozasok) << e.keplet;
        }
    }
}

TEST(Munkafuzetek, AFileThatCannotBeReadWholeIsRefusedWholeWithWhatToDo)
{
    const QString tanacs = QStringLiteral(
        "\rNyissa meg a táblázatot egy táblázatkezelőben (Excel, LibreOffice), mentse el Excel-munkafüzetként (.xlsx), és azt adja meg!");
    const QString serult = QStringLiteral("A táblázat sérült, ezért nem olvasható be!") + tanacs;
    const QString nemOrzott = QStringLiteral("A táblázat olyan adatot tartalmaz, amelyet a program nem tud hiánytalanul beolvasni "
                                             "(például egy képlet szöveges eredményét a fájl nem őrizte meg)!") +
                              tanacs;
    QTemporaryDir d;
    auto fajl = [&](const char *nev, const QByteArray &b) {
        QFile f(d.filePath(QString::fromLatin1(nev)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
        return f.fileName();
    };
    const QByteArray xls = tartalom(korpusz(QStringLiteral("excel97.xls")));
    const QByteArray xlsx = tartalom(korpusz(QStringLiteral("masprogram.xlsx")));
    QByteArray biff7 = xls;
    // The workbook's first record made that of an Excel 4.0 workbook inside the compound file.
    const qsizetype bof = xls.indexOf(QByteArray::fromHex("0908100000060500"));
    ASSERT_GT(bof, 0);
    biff7.replace(bof + 4, 2, QByteArray::fromHex("0004"));
    // Its code page record made the record of a workbook encrypted with a password to open.
    QByteArray jelszavas = xls;
    const qsizetype kodlap = xls.indexOf(QByteArray::fromHex("42000200b004"));
    ASSERT_GT(kodlap, bof);
    jelszavas.replace(kodlap, 2, QByteArray::fromHex("2f00"));
    const struct {
        QString ut;
        QString uzenet;
    } esetek[] = {
        // LibreOffice writes the result of a text formula into an .xls as the number 0.
        {korpusz(QStringLiteral("cellak.xls")), nemOrzott},
        // So it does for a text formula filled down (a shared formula).
        {korpusz(QStringLiteral("szovegkeplet.xls")), nemOrzott},
        {fajl("excel4.xls", QByteArray::fromHex("0904060000001000") + QByteArray(64, '\0')),
         QStringLiteral("A táblázat régi Excel-formátumú (Excel 4.0 vagy korábbi), ezt a program nem tudja beolvasni!") + tanacs},
        {fajl("excel4_belul.xls", biff7), QStringLiteral("A táblázat régi Excel-formátumú (Excel 4.0 vagy korábbi), ezt a program nem tudja beolvasni!") + tanacs},
        // A part of the package that stops inside an attribute value, which the XML parser once read on past.
        {QStringLiteral(ZSK_TESZT_ADAT "/orcus_idezet.xlsx"), serult},
        {fajl("fele.xls", xls.left(xls.size() / 2)), serult},
        {fajl("jelszavas.xls", jelszavas),
         QStringLiteral("A táblázat jelszóval védett, ezért nem olvasható be!\rNyissa meg a táblázatot egy táblázatkezelőben (Excel, LibreOffice) "
                        "a jelszavával, mentse el jelszó nélkül, és azt adja meg!")},
        {fajl("fele.xlsx", xlsx.left(xlsx.size() / 2)), serult},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.ut.toStdString());
        QString hiba;
        EXPECT_FALSE(Tablazat::Megnyitas(e.ut, &hiba));
        EXPECT_EQ(hiba, e.uzenet);
    }
}

TEST(Munkafuzetek, APartOfAPackageIsReadOnlyWhole)
{
    // Each from a buffer of its own size, so that a read past its end shows.
    struct Semmi {
        void kezdet(std::string_view, std::string_view, const std::vector<tablazatolvaso::Jellemzo> &) {}
        void veg(std::string_view, std::string_view) {}
        void szoveg(std::string_view) {}
    };
    const struct {
        const char *xml;
        bool olvasva;
    } esetek[] = {
        {"<?xml version=\"1.0\"?>\n<r a=\"x&amp;y\" b='&quot;'><c>t&amp;u</c><![CDATA[<]]></r>", true},
        {"<r/><!-- vége -->\r\n", true},
        // Cut inside markup: liborcus's parser would read on past the end.
        {"<a b=\"&quot;HAM", false},
        {"<r ", false},
        {"<r a=\"x\"", false},
        {"<r a=\"x>\"/>", true},
        {"<r a=\"x>", false},
        {"<r><![CDATA[x</r>", false},
        {"<r><!-- x </r>", false},
        {"<?xml version=\"1.0?><r/>", false},
        // Cut between elements, or more than one element: the parser would take it.
        {"<r><c>x</c>", false},
        {"<r>x", false},
        {"<r/><r/>", false},
        {"<r/>x", false},
        {"<r></r></r>", false},
        {"", false},
    };
    for (const auto &e : esetek) {
        const std::string_view x(e.xml);
        const std::unique_ptr<char[]> b(new char[x.size()]);
        std::copy(x.begin(), x.end(), b.get());
        Semmi h;
        bool olvasva = true;
        try {
            tablazatolvaso::XmlBejaras(std::string_view(b.get(), x.size()), h);
        } catch (...) {
            olvasva = false;
        }
        EXPECT_EQ(olvasva, e.olvasva) << e.xml;
    }
}

namespace {

// Runs the reader process on `ut`: its exit code and the most memory it held (kB).
std::pair<int, long> olvasoFutasa(const QString &ut)
{
    const QByteArray program(ZSK_TABLAZATOLVASO_UT), fajl = ut.toLocal8Bit();
    char *argv[] = {const_cast<char *>(program.constData()), const_cast<char *>(fajl.constData()), nullptr};
    posix_spawn_file_actions_t m;
    posix_spawn_file_actions_init(&m);
    posix_spawn_file_actions_addopen(&m, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int r = posix_spawn(&pid, argv[0], &m, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&m);
    if (r != 0) return {-1, 0};
    int allapot = 0;
    rusage h{};
    wait4(pid, &allapot, 0, &h);
    return {WIFEXITED(allapot) ? WEXITSTATUS(allapot) : -1, h.ru_maxrss};
}

} // namespace

TEST(Munkafuzetek, ADamagedFileThatClaimsMuchIsRefusedBeforeItTakesTheMemory)
{
    QTemporaryDir d;
    // A compound file of 4096-byte sectors, its allocation table in 109 of
    // them, whose directory chain runs into itself, and a stream that says it
    // is 4 GB long: read to its end it took gigabytes.
    QByteArray hurok(4096 * 111, '\0');
    auto u16 = [&](int i, uint16_t v) { hurok[i] = char(v), hurok[i + 1] = char(v >> 8); };
    auto u32 = [&](int i, uint32_t v) { u16(i, uint16_t(v)), u16(i + 2, uint16_t(v >> 16)); };
    hurok.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    u16(24, 0x3E), u16(26, 4), u16(28, 0xFFFE), u16(30, 12), u16(32, 6);
    u32(44, 109), u32(48, 109), u32(56, 4096), u32(60, 0xFFFFFFFE), u32(68, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i) u32(76 + 4 * i, uint32_t(i));
    for (int k = 0; k < 109 * 1024; ++k) u32(4096 + 4 * k, k < 109 ? 0xFFFFFFFD : k == 109 ? 109 : 0xFFFFFFFF);
    const int konyvtar = 4096 * 110;
    const QByteArray gyoker = QStringLiteral("Root Entry").toUtf8(), lap = QStringLiteral("Workbook").toUtf8();
    for (int i = 0; i < gyoker.size(); ++i) u16(konyvtar + 2 * i, uint16_t(gyoker[i]));
    u16(konyvtar + 64, uint16_t(2 * gyoker.size() + 2)), hurok[konyvtar + 66] = 5, u32(konyvtar + 68, 0xFFFFFFFF), u32(konyvtar + 72, 0xFFFFFFFF);
    u32(konyvtar + 76, 1), u32(konyvtar + 116, 0xFFFFFFFE);
    for (int i = 0; i < lap.size(); ++i) u16(konyvtar + 128 + 2 * i, uint16_t(lap[i]));
    u16(konyvtar + 192, uint16_t(2 * lap.size() + 2)), hurok[konyvtar + 194] = 2, u32(konyvtar + 196, 0xFFFFFFFF), u32(konyvtar + 200, 0xFFFFFFFF);
    u32(konyvtar + 204, 0xFFFFFFFF), u32(konyvtar + 244, 109), u32(konyvtar + 248, 0xFFFFFFF0);
    QFile f(d.filePath(QStringLiteral("hurok.xls")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(hurok);
    f.close();
    // An .xlsx whose part names a CRC it does not have.
    QByteArray crc = tartalom(korpusz(QStringLiteral("cellak.xlsx")));
    const qsizetype kozponti = crc.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(kozponti, 0);
    crc[kozponti + 16] = char(~crc[kozponti + 16]);
    QFile g(d.filePath(QStringLiteral("crc.xlsx")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(crc);
    g.close();
    const struct {
        QString ut;
        int kod;
    } esetek[] = {
        {f.fileName(), tablazatolvaso::Serult},
        // Found by fuzzing: parts of a few hundred bytes that say they unpack to 1.6 GB, or are 4 GB packed.
        {QStringLiteral(ZSK_TESZT_ADAT "/meret_hamis.xlsx"), tablazatolvaso::Serult},
        {QStringLiteral(ZSK_TESZT_ADAT "/tomoritett_hamis.xlsx"), tablazatolvaso::Serult},
        {g.fileName(), tablazatolvaso::Serult},
    };
    for (const auto &e : esetek) {
        const auto [kod, memoria] = olvasoFutasa(e.ut);
        EXPECT_EQ(kod, e.kod) << e.ut.toStdString();
        EXPECT_LT(memoria, 200 * 1024) << e.ut.toStdString();
    }
}

TEST(Munkafuzetek, CutOrFlippedFilesAreReadOrRefusedWithoutHarm)
{
    // The reader's core on every corpus workbook cut short and with bytes
    // changed: each ends with an exit code (the sanitizers watch the rest).
    for (const QString &nev : QDir(korpusz(QString())).entryList({QStringLiteral("*.xls"), QStringLiteral("*.xlsx"), QStringLiteral("*.ods")})) {
        SCOPED_TRACE(nev.toStdString());
        const QByteArray b = tartalom(korpusz(nev));
        ASSERT_FALSE(b.isEmpty());
        for (qsizetype hossz = 0; hossz <= b.size(); hossz += std::max<qsizetype>(1, b.size() / 40))
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(hossz)), 0);
        for (qsizetype i = 0; i < b.size(); i += std::max<qsizetype>(1, b.size() / 60)) {
            QByteArray m = b;
            m[i] = char(~m[i]);
            EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(m.constData()), size_t(m.size())), 0);
        }
    }
}
