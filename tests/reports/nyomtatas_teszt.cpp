// The report layer and the output path: the demonstration list through to
// PDF (looked at with poppler), the layout rules, the stored printer
// settings, the font rule and the PDF export with its messages.
#include "db/beallitasok.h"
#include "db/kapcsolat.h"
#include "db/penz.h"
#include "reports/listanyomtatas.h"
#include "reports/listariport.h"
#include "reports/nyomtatas.h"
#include "reports/szures.h"
#include "tests/reports/idoszaktabla.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/reports/segito.h"
#include "tests/support/teszt.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Matched exactly against the fill colour of a page element, and with a tolerance (kozel) against
// pixels of the rendered PDF.
const QColor kSatir(0xDC, 0xDC, 0xDC);

// The demonstration list of four years: 76 rows, two pages, filtered by year.
std::unique_ptr<ListaRiport> mintaRiport()
{
    auto r = std::make_unique<ListaRiport>(IdoszakTablaLeiras(2023, 2026));
    r->darabFelirat = QStringLiteral("Időszakok száma: ") + QString::number(r->lista.sorok.size());
    r->sor1 = QStringLiteral("Minta Kereskedelmi Kft.");
    r->sor2 = QStringLiteral("1111 Budapest, Fő utca 1.");
    r->datum = QDate(2024, 3, 7);
    // The connection has to stand before f, which is built from it, so that it is also destroyed
    // after it.
    const Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_nyomtatas_teszt"));
    Feltetelek f(k);
    // The filter call both sets szurt and puts its wording into szuresLeiras, which the report
    // prints as "az év 2023 - 2026.".
    r->szurt = SzamTartomanySzures(f, r->szuresLeiras, QStringLiteral("2023"), QStringLiteral("az év"), QStringLiteral("EV"),
                                   QStringLiteral("2026"));
    // The description is closed last, once all conditions are in it; a further condition would
    // have to be added above this call.
    SzuresLeirasLezaras(r->szuresLeiras);
    return r;
}

// Adds up the differences of the three channels and lets 9 pass, since a rendered pixel may be off
// by a little: (217, 220, 223) against kSatir gives 3 + 0 + 3 = 6 and still counts as the same.
// Alpha is not looked at.
bool kozel(const QColor &a, const QColor &b) { return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 9; }

// Works on the laid-out page, not on a picture, so the colour must match exactly. The rectangles
// come in the order the report added them, and the shading check takes the first one as the
// topmost.
std::vector<QRectF> kitoltesek(const RiportOldal &o, const QColor &szin)
{
    std::vector<QRectF> r;
    for (const RiportElem &e : o.elemek)
        if (e.fajta == RiportElem::Kitoltes && e.szin == szin) r.push_back(e.hely);
    return r;
}

// Detail rows on a page: the texts of the year column.
int sorokSzama(const RiportOldal &o)
{
    // A year cell is known by its place and shape: left edge under 30 mm, four characters,
    // starting with "20". The date "2024.03.07." is too long to count. With a left margin of 30 mm
    // or more the count would be 0, so this suits only pages with a narrower margin and the year
    // in the first column.
    int n = 0;
    for (const RiportElem &e : o.elemek)
        if (e.fajta == RiportElem::Szoveg && e.hely.left() < 30 && e.szoveg.size() == 4 && e.szoveg.startsWith(QStringLiteral("20"))) ++n;
    return n;
}

// The text boxes holding exactly `s`, top to bottom.
std::vector<const RiportElem *> szovegek(const RiportOldal &o, const QString &s)
{
    // The pointers lead into o.elemek, so the page must outlive the result and must not be changed
    // while it is in use. Nothing is sorted here: the order is the one in which the report added
    // the boxes.
    std::vector<const RiportElem *> r;
    for (const RiportElem &e : o.elemek)
        if (e.fajta == RiportElem::Szoveg && e.szoveg == s) r.push_back(&e);
    return r;
}

} // namespace

// Adds nothing to AlapTeszt; the name groups the tests that look at laid-out pages and the PDF
// files written from them.
class RiportPdf : public AlapTeszt {};

TEST_F(RiportPdf, DemonstrationListToPdfWithPageNumbersShadingAccentsAndEmbeddedFonts)
{
    auto r = mintaRiport();
    const std::vector<RiportOldal> oldalak = r->oldalak();
    // An ASSERT and not an EXPECT, because the loop further down indexes both pages.
    ASSERT_EQ(oldalak.size(), 2u);
    const QString fajl = ut(QStringLiteral("idoszakok.pdf"));
    // The fourth argument asks for embedded fonts; the next test passes false for the other way of
    // writing.
    ASSERT_TRUE(PdfIras(oldalak, r->tajolas(), fajl, true, r->lista.cim));

    // Pages are counted from 1 in the PDF tools and from 0 in oldalak.
    const QString elso = PdfSzoveg(fajl, 1);
    const QString masodik = PdfSzoveg(fajl, 2);
    for (const char *s : {"Minta Kereskedelmi Kft.", "1111 Budapest, Fő utca 1.", "Gyakran használt időszakok", "2024.03.07.",
                          "Időszakok száma: 76", "Szűrőfeltételek:", "az év 2023 - 2026.", "hétfő", "csütörtök", "1/2 oldal"})
        EXPECT_TRUE(elso.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(masodik.contains(QStringLiteral("2/2 oldal")));
    EXPECT_TRUE(masodik.contains(QStringLiteral("Összesen:")));
    EXPECT_TRUE(masodik.contains(QStringLiteral("Megnevezés")));  // headings on every page
    EXPECT_FALSE(masodik.contains(QStringLiteral("Szűrőfeltételek:")));
    EXPECT_FALSE(elso.contains(QStringLiteral("Összesen:")));

    const auto betuk = PdfBetuk(fajl);
    // Without this an empty font list would let the loop below pass without checking anything.
    ASSERT_FALSE(betuk.empty());
    for (const auto &[nev, beagyazva] : betuk) {
        EXPECT_TRUE(beagyazva) << nev.toStdString();
        // Palatino Linotype is not installed here: TeX Gyre Pagella stands in.
        EXPECT_TRUE(nev.contains(QStringLiteral("Pagella"))) << nev.toStdString();
    }
    EXPECT_TRUE(uzenetek.uzenetek.empty());

    // Every second row of a page is shaded, the count starting again on each page.
    const qreal dpi = 150;
    // Compares the layout with the rendered picture: the shade rectangles in mm are taken from the
    // page, then the pixels at those places are read from the PDF.
    for (int lap = 1; lap <= 2; ++lap) {
        const RiportOldal &o = oldalak[size_t(lap - 1)];
        const QImage kep = PdfKep(fajl, lap, int(dpi), m_dir->path());
        ASSERT_FALSE(kep.isNull());
        const auto satirok = kitoltesek(o, kSatir);
        // 2023 and 2026 are the years the two pages begin with, so evek[1] is the second detail
        // row of the page. If the page break moved into another year, this choice would have to
        // follow.
        const auto evek = szovegek(o, lap == 1 ? QStringLiteral("2023") : QStringLiteral("2026"));
        ASSERT_GE(evek.size(), 2u);
        // The first shade belongs to the second row on both pages, which shows that the count does
        // not run on from page 1.
        EXPECT_DOUBLE_EQ(satirok.front().top(), evek[1]->hely.top()) << lap;
        for (const QRectF &s : satirok) {
            // 0.4 mm inside the left edge and half way down the row, to keep clear of the letters
            // and of the edges of the fill.
            const QPointF benne(s.left() + 0.4, s.center().y());
            // One row height higher is the row above, which must be white. This works because the
            // rows of this list are equally high.
            const QPointF felette(s.left() + 0.4, s.center().y() - s.height());
            // Page millimetres to pixels, 25.4 mm to the inch: at 150 dpi 10 mm becomes 59.05, cut
            // to pixel 59.
            auto pont = [&](QPointF mm) { return kep.pixelColor(int(mm.x() * dpi / 25.4), int(mm.y() * dpi / 25.4)); };
            EXPECT_TRUE(kozel(pont(benne), kSatir)) << lap << " " << s.top() << " " << pont(benne).name().toStdString();
            EXPECT_TRUE(kozel(pont(felette), Qt::white)) << lap << " " << s.top();
        }
        // Integer division: of 57 rows 28 are shaded, since an odd last row stays white.
        EXPECT_EQ(satirok.size(), size_t(sorokSzama(o) / 2)) << lap;
    }
}

TEST_F(RiportPdf, WithoutEmbeddingTheFontsAreOnlyNamed)
{
    auto r = mintaRiport();
    // Set directly on the report, so neither the stored font setting nor the check for installed
    // fonts plays a part here.
    r->betutipus = QStringLiteral("Times New Roman");
    r->lista.athuzott.assign(r->lista.sorok.size(), false);
    // Strike-out is a property of the font, so one struck row shows whether it brings a further
    // font into the file; the count of two below says it must not.
    r->lista.athuzott[1] = true;
    const QString fajl = ut(QStringLiteral("nevvel.pdf"));
    ASSERT_TRUE(PdfIras(r->oldalak(), r->tajolas(), fajl, false, r->lista.cim));
    const auto betuk = PdfBetuk(fajl);
    ASSERT_EQ(betuk.size(), 2u);
    for (const auto &[nev, beagyazva] : betuk) {
        EXPECT_FALSE(beagyazva) << nev.toStdString();
        EXPECT_TRUE(nev.startsWith(QStringLiteral("TimesNewRoman"))) << nev.toStdString();
    }
    const QString szoveg = PdfSzoveg(fajl);
    for (const char *s : {"Szűrőfeltételek:", "hétfő", "1/2 oldal", "2/2 oldal", "Gyakran használt időszakok", "Összesen:"})
        EXPECT_TRUE(szoveg.contains(QString::fromUtf8(s))) << s;
    // A file that only names its fonts must still be drawable; 40 dpi is enough to see that page 2
    // gives a picture.
    EXPECT_FALSE(PdfKep(fajl, 2, 40, m_dir->path()).isNull());
    // A missing folder is reported by the return value, and the folder is not created. Both ways
    // of writing are tried, with and without embedding.
    EXPECT_FALSE(PdfIras(r->oldalak(), r->tajolas(), ut(QStringLiteral("nincs/ilyen/mappa.pdf")), false, QString()));
    EXPECT_FALSE(PdfIras(r->oldalak(), r->tajolas(), ut(QStringLiteral("nincs/ilyen/mappa.pdf")), true, QString()));
}

TEST_F(RiportPdf, A5TurnedTextDashesAndItalicsAlikeInPreviewAndBothWriters)
{
    // The page is put together by hand, without a report, so that text, rotation and line style
    // are tested alone. Coordinates are in mm on a landscape A5 sheet, 210 by 148.
    RiportOldal o;
    QFont nagy(PalatinoNev());
    nagy.setPointSizeF(40);
    nagy.setBold(true);
    RiportElem &fordult = o.szoveg({40, 40, 130, 50}, QStringLiteral("LERONTVA"), nagy, Qt::AlignCenter);
    // Set through the returned reference at once, before another element is added to the page and
    // could move this one. Positive degrees lift the right end of the text.
    fordult.forgatas = 30;
    QFont dolt(PalatinoNev());
    dolt.setPointSizeF(12);
    dolt.setItalic(true);
    o.szoveg({20, 10, 170, 8}, QStringLiteral("*kettőszázötven egész ötven*"), dolt);
    o.vonal({10, 140}, {200, 140}, 0.3).stilus = Qt::DashLine;
    const std::vector<RiportOldal> lapok{o};

    // The ink of the turned word: its right end stands higher than its left end.
    struct Tinta { QRect doboz; int balY = 0, jobbY = 0; };
    // Measures dark pixels in a picture: their bounding box, and the mean height of the ink in the
    // left and the right eighth of that box. Picture rows count downwards, so the end that stands
    // higher has the smaller value. Preview and PDF go through the same measurement and can be
    // compared directly.
    auto tinta = [](const QImage &k, qreal dpi) {
        Tinta t;
        // Only the band from 30 to 100 mm is searched, at 60 dpi the rows 70 to 235. That leaves
        // out the italic line at 10 to 18 mm and the dashed line at 140 mm, which would otherwise
        // stretch the box.
        const int felso = int(30 * dpi / 25.4), also = int(100 * dpi / 25.4);
        for (int y = felso; y < also; ++y)
            for (int x = 0; x < k.width(); ++x)
                if (qGray(k.pixel(x, y)) < 128) t.doboz |= QRect(x, y, 1, 1);
        auto kozep = [&](int x0, int x1) {
            qint64 s = 0, n = 0;
            for (int y = felso; y < also; ++y)
                for (int x = x0; x < x1; ++x)
                    if (qGray(k.pixel(x, y)) < 128) s += y, ++n;
            // Without ink the mean is 0 instead of a division by zero. A blank picture then gives
            // 0 on both sides, and the check 0 + 10 < 0 fails as it should.
            return n ? int(s / n) : 0;
        };
        const int w = t.doboz.width() / 8;
        t.balY = kozep(t.doboz.left(), t.doboz.left() + w);
        t.jobbY = kozep(t.doboz.right() - w, t.doboz.right());
        return t;
    };
    const qreal dpi = 60;
    const Tinta elokep = tinta(OldalKep(o, Tajolas::Fekvo, dpi, Papir::A5), dpi);
    // The right end must be more than 10 pixels higher, at 60 dpi about 4 mm, so a word left level
    // does not pass.
    EXPECT_LT(elokep.jobbY + 10, elokep.balY);
    for (bool beagyazas : {true, false}) {
        const QString fajl = ut(beagyazas ? QStringLiteral("a5b.pdf") : QStringLiteral("a5n.pdf"));
        ASSERT_TRUE(PdfIras(lapok, Tajolas::Fekvo, fajl, beagyazas, QStringLiteral("A5"), Papir::A5));
        const QString info = Futtatas(QStringLiteral("pdfinfo"), {fajl});
        // pdfinfo gives points, 72 to the inch: 210 mm is 595.28 and 148 mm is 419.53. The pattern
        // also takes sizes rounded to 595 and 420.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +595(\\.\\d+)? x (419\\.5|420)")))) << info.toStdString();
        const QString szoveg = PdfSzoveg(fajl);
        EXPECT_TRUE(szoveg.contains(QStringLiteral("*kettőszázötven egész ötven*"))) << szoveg.toStdString();
        const Tinta pdf = tinta(PdfKep(fajl, 1, int(dpi), m_dir->path()), dpi);
        // Preview and file turn the word the same way, to within a few pixels (a
        // file without fonts is drawn by the reader's stand-in face).
        EXPECT_NEAR(pdf.doboz.center().x(), elokep.doboz.center().x(), 4) << beagyazas;
        EXPECT_NEAR(pdf.doboz.center().y(), elokep.doboz.center().y(), 4) << beagyazas;
        EXPECT_NEAR(pdf.doboz.height(), elokep.doboz.height(), 8) << beagyazas;
        EXPECT_LT(pdf.jobbY + 10, pdf.balY) << beagyazas;
    }
    // Looks at the file without embedded fonts, where the reader can tell the slanted face only by
    // the name, so the name must carry the style.
    bool doltNev = false;
    for (const auto &[nev, beagyazva] : PdfBetuk(ut(QStringLiteral("a5n.pdf")))) doltNev = doltNev || nev.endsWith(QStringLiteral("Italic"));
    EXPECT_TRUE(doltNev);
    EXPECT_EQ(PapirMeret(Tajolas::Allo, Papir::A5), QSizeF(148, 210));
}

TEST_F(RiportPdf, ListLayoutOptionsColoursTotalsAndMargins)
{
    auto r = mintaRiport();
    // Guide lines on, shading and printing date off; the loop below checks all three.
    r->opciok = {false, true, false};
    // Brought to the length of the row list before single rows are set. An invalid QColor leaves a
    // row without a colour of its own.
    r->lista.sorSzinek.assign(r->lista.sorok.size(), QColor());
    r->lista.sorSzinek[4] = QColor(Qt::yellow);
    r->lista.athuzott.assign(r->lista.sorok.size(), false);
    // Rows are indexed from 0, so this is the third row of the list, March 2023.
    r->lista.athuzott[2] = true;
    const std::vector<RiportOldal> oldalak = r->oldalak();
    ASSERT_EQ(oldalak.size(), 2u);
    int sorok = 0, racsok = 0;
    for (const RiportOldal &o : oldalak) {
        EXPECT_TRUE(kitoltesek(o, kSatir).empty());
        EXPECT_TRUE(szovegek(o, QStringLiteral("2024.03.07.")).empty());  // no printing date
        for (const RiportElem &e : o.elemek)
            if (e.fajta == RiportElem::Vonal && e.szin == QColor(0x80, 0x80, 0x80)) ++racsok;
        sorok += sorokSzama(o);
    }
    EXPECT_EQ(sorok, 76);
    EXPECT_EQ(racsok, 76);  // a guide line under every row
    // The colour of a single row is painted although the shading of every second row is off.
    EXPECT_EQ(kitoltesek(oldalak[0], QColor(Qt::yellow)).size(), 1u);
    // The fourth March, that of 2026, falls on the second page.
    const auto athuzott = szovegek(oldalak[0], QStringLiteral("Március"));
    ASSERT_EQ(athuzott.size(), 3u);  // March of 2023, 2024 and 2025; only the first is struck through
    EXPECT_TRUE(athuzott[0]->betu.strikeOut());
    EXPECT_FALSE(athuzott[1]->betu.strikeOut());
    EXPECT_FALSE(athuzott[2]->betu.strikeOut());
    const auto osszesen = szovegek(oldalak[1], QStringLiteral("Összesen:"));
    ASSERT_EQ(osszesen.size(), 1u);
    EXPECT_TRUE(osszesen[0]->betu.bold());
    // The years 2023 to 2026 have 3 * 365 + 366 = 1461 days, and the sum over the rows is four
    // times that, 5844, because the periods in the list overlap.
    EXPECT_EQ(szovegek(oldalak[1], QStringLiteral("5 844")).size(), 1u);  // total of days, grouped

    // Margins move everything; a landscape page is wider.
    r->beallitas.margok = {20, 20, 30, 25};
    const std::vector<RiportOldal> szukebb = r->oldalak();
    // The 1e-9 allows for rounding in the floating-point sums, not for a real overhang.
    for (const RiportElem &e : szukebb[0].elemek) {
        EXPECT_GE(e.hely.left(), 30 - 1e-9);
        EXPECT_LE(e.hely.right(), 210 - 25 + 1e-9);
        EXPECT_GE(e.hely.top(), 20 - 1e-9);
        EXPECT_LE(e.hely.bottom(), 297 - 20 + 1e-9);
    }
    ListaRiport fekvo(IdoszakTablaLeiras(2023, 2026), Tajolas::Fekvo);
    qreal jobb = 0;
    const std::vector<RiportOldal> fekvoOldalak = fekvo.oldalak();
    for (const RiportElem &e : fekvoOldalak[0].elemek) jobb = std::max(jobb, e.hely.right());
    // 7 mm is the right margin of a report whose stored settings were not loaded;
    // NyomtatoBeallitasBetoltes would give a landscape report 8.
    EXPECT_NEAR(jobb, 297 - 7, 1e-9);
}

TEST_F(RiportPdf, ALongFilterDescriptionGoesOnOverThePagesAboveTheFooter)
{
    auto r = mintaRiport();
    // Only the wording is replaced; szurt keeps its value from mintaRiport.
    r->szuresLeiras.clear();
    for (int i = 1; i <= 120; ++i) r->szuresLeiras << QStringLiteral("feltétel %1,").arg(i);
    const std::vector<RiportOldal> oldalak = r->oldalak();
    ASSERT_GE(oldalak.size(), 3u);
    int feltetelek = 0, sorok = 0;
    for (const RiportOldal &o : oldalak) {
        // The footer line is the lowest line of the page; nothing else reaches below it.
        qreal lab = 0;
        // The footer line is found by its position, as the line with the greatest top, so the
        // check needs no fixed page measure.
        for (const RiportElem &e : o.elemek)
            if (e.fajta == RiportElem::Vonal) lab = std::max(lab, e.hely.top());
        for (const RiportElem &e : o.elemek) {
            if (e.fajta == RiportElem::Szoveg && e.szoveg.startsWith(QStringLiteral("feltétel "))) ++feltetelek;
            // The page number ("1/3 oldal") is left out, as it stands below the footer line.
            if (e.fajta == RiportElem::Szoveg && !e.szoveg.endsWith(QStringLiteral(" oldal"))) {
                EXPECT_LE(e.hely.bottom(), lab + 1e-9) << e.szoveg.toStdString();
            }
        }
        sorok += sorokSzama(o);
    }
    // Exactly 120 over all pages: no condition is lost at a page break and none is printed twice.
    EXPECT_EQ(feltetelek, 120);
    EXPECT_EQ(sorok, 76);
    EXPECT_EQ(szovegek(oldalak[0], QStringLiteral("Szűrőfeltételek:")).size(), 1u);
    // The conditions come before the table and fill the first page, so the detail rows start
    // later, and still all 76 of them are there.
    EXPECT_EQ(sorokSzama(oldalak[0]), 0);
}

TEST_F(RiportPdf, CodesPrintSignBySign)
{
    // A hash as the paper and the file give it back: "ff" stays two letters, in its column and in the foot.
    ListaLeiras l;
    l.cim = QStringLiteral("Kódok");
    l.oszlopok = {ListaOszlop{QStringLiteral("NEV"), QStringLiteral("Név"), 20},
                  ListaOszlop{QStringLiteral("HASH"), QStringLiteral("Hash"), 30, Qt::AlignLeft, QString(), true, false, true}};
    // "koffein" has an "ff" in an ordinary column and is not checked. Many fonts draw "ff" as one
    // joined sign, which may come back from a PDF as something other than two letters; a code must
    // not suffer that.
    l.sorok = {{QStringLiteral("koffein"), QStringLiteral("00ff11ff22ffe3")}};
    ListaRiport r(l);
    // The foot text belongs to no column, so a column setting cannot cover it and it needs a check
    // of its own.
    r.labSzoveg = QStringLiteral("A napló feje: 1. sor, aaffbbffcc");
    const QString fajl = ut(QStringLiteral("kodok.pdf"));
    ASSERT_TRUE(PdfIras(r.oldalak(), r.tajolas(), fajl, true, l.cim));
    const QString szoveg = PdfSzoveg(fajl);
    EXPECT_TRUE(szoveg.contains(QStringLiteral("00ff11ff22ffe3"))) << szoveg.toStdString();
    EXPECT_TRUE(szoveg.contains(QStringLiteral("aaffbbffcc"))) << szoveg.toStdString();
}

// A text too wide for its column wraps within it, also a word without a
// blank, and its row grows (item lines under it move down with it); numbers
// keep their one line; a grown row is not split by a page break.
TEST_F(RiportPdf, LongTextsWrapWithinTheirColumnAndTheRowGrows)
{
    ListaLeiras l;
    l.cim = QStringLiteral("Bizonylatok listája");
    l.oszlopok = {{QStringLiteral("DATUM"), QStringLiteral("Dátum"), 11, Qt::AlignLeft, QStringLiteral("yyyy.mm.dd.")},
                  {QStringLiteral("UGYFELNEV"), QStringLiteral("Partner neve"), 24},
                  {QStringLiteral("SZOVEG1"), QStringLiteral("Szöveg"), 18},
                  {QStringLiteral("BEVETEL"), QStringLiteral("Bevétel"), 12, Qt::AlignRight, PenzFormatum(0)}};
    const QString hosszuNev = QStringLiteral("Nagyon Hosszú Nevű Kereskedelmi és Szolgáltató Korlátolt Felelősségű T");
    // Guards the test data: the checks below count on a name far too long for its column.
    ASSERT_EQ(hosszuNev.size(), 70);
    // 69 characters without a blank, so wrapping at blanks is not enough and the word itself has
    // to be broken.
    const QString szo = QStringLiteral("Cikkszám:") + QString(60, u'X');
    // The three remainders mix the cases: 20 rows get the long name, 12 the long word, 15 an item
    // line. Some rows have all of them, such as i = 37 (37 % 3 = 1, 37 % 5 = 2, 37 % 4 = 1). The
    // day 1 + i % 28 stays a valid date in March.
    for (int i = 0; i < 60; ++i) {
        const QString nev = i % 3 == 1 ? hosszuNev : QStringLiteral("Kovács Bt.");
        l.sorok.push_back(QVariantList{QDate(2024, 3, 1 + i % 28), nev, i % 5 == 2 ? szo : QStringLiteral("Áru"),
                                       QVariant::fromValue(Penz::egeszbol(1000 + i))});
        // alsoSorok runs parallel to sorok, so each row gets an entry, empty when it has no item
        // line; otherwise items would land under the wrong row.
        l.alsoSorok.push_back({});
        // Date and name stay empty in an item line, so it adds nothing to the row count and the
        // name column gathered below.
        if (i % 4 == 1) l.alsoSorok.back().push_back(QVariantList{QVariant(), QVariant(), QStringLiteral("második tétel"), QVariant::fromValue(Penz::egeszbol(5))});
    }
    ListaRiport r(l);
    const std::vector<RiportOldal> oldalak = r.oldalak();
    ASSERT_GE(oldalak.size(), 2u);
    QStringList nevOszlop;
    int sorok = 0;
    for (const RiportOldal &o : oldalak) {
        SzovegekHelyukon(o);
        EXPECT_FALSE(kitoltesek(o, kSatir).empty());
        const auto fej = szovegek(o, QStringLiteral("Partner neve"));
        // The heading must be on every page; its left edge also serves to find the name column in
        // the loop, hence the ASSERT.
        ASSERT_EQ(fej.size(), 1u);
        for (const RiportElem &e : o.elemek) {
            if (e.fajta != RiportElem::Szoveg) continue;
            // A cell belongs to the name column if it starts where the heading starts. Each line
            // of a wrapped name is a text box of its own and is gathered in reading order, across
            // pages too.
            if (qFuzzyCompare(e.hely.left(), fej[0]->hely.left()) && e.szoveg != fej[0]->szoveg) nevOszlop << e.szoveg;
            // Only detail rows carry a date, so this counts each row once, however high it has
            // grown.
            if (e.szoveg.startsWith(QStringLiteral("2024.03."))) ++sorok;
        }
    }
    EXPECT_EQ(sorok, 60);
    // The name column read down: every long name whole, over its lines.
    EXPECT_EQ(nevOszlop.join(u' ').count(hosszuNev), 20);
    EXPECT_GT(nevOszlop.size(), 60);
    // For looking at the result by eye: PDF and picture are written only when the variable names a
    // folder; a normal run skips this.
    if (const QString mappa = qEnvironmentVariable("ZSK_KEPEK_MAPPA"); !mappa.isEmpty()) {
        const QString f = mappa + QStringLiteral("/lista_hosszu_nev");
        ASSERT_TRUE(PdfIras(oldalak, r.tajolas(), f + QStringLiteral(".pdf"), true, QString()));
        PdfKep(f + QStringLiteral(".pdf"), 1, 110, mappa).save(f + QStringLiteral(".png"));
    }
}

TEST(Formazas, DisplayFormatsOfValues)
{
    // Each case is a value, a format and the expected text. Penz::egysegekbol counts
    // ten-thousandths, so 12345678 is 1234.5678 and prints as "1 234,57" with two decimals. A
    // percent format multiplies by 100, a date without a format gets the usual one, text ignores a
    // number format, and an empty value gives empty text.
    const struct { QVariant ertek; const char *formatum; const char *varhato; } esetek[] = {
        {QVariant::fromValue(Penz::egysegekbol(12345678)), "#,###0.00", "1 234,57"},
        {QVariant::fromValue(Penz::egysegekbol(-12345678)), "#,###0.0000", "-1 234,5678"},
        {QVariant::fromValue(Penz::egeszbol(1234567)), "#,###0\" Ft\"", "1 234 567 Ft"},
        {QVariant::fromValue(Penz::egeszbol(1500)), "#,###0.00 [$EUR]", "1 500,00 EUR"},
        {QVariant::fromValue(Penz::egeszbol(0)), "#,###0.00", "0,00"},
        {QVariant(qint64(1461)), "#,###0", "1 461"},
        {QVariant(999), "#,###0", "999"},
        {QVariant(2.5), "0.00", "2,50"},
        {QVariant(0.125), "0.0%", "12,5%"},
        {QVariant(QDate(2024, 3, 5)), "yyyy.mm.dd.", "2024.03.05."},
        {QVariant(QDate(2024, 3, 5)), "", "2024.03.05."},
        {QVariant(QStringLiteral("Bolt")), "#,###0", "Bolt"},
        {QVariant(), "#,###0", ""},
    };
    for (const auto &e : esetek)
        EXPECT_EQ(CellaSzoveg(e.ertek, QString::fromUtf8(e.formatum)), QString::fromUtf8(e.varhato)) << e.formatum;
    EXPECT_EQ(PenzFormatum(2), QStringLiteral("#,###0.00"));
    EXPECT_EQ(PenzFormatum(4), QStringLiteral("#,###0.0000"));
    EXPECT_EQ(PenzFormatum(0, true), QStringLiteral("#,###0\" Ft\""));
}

// Adds nothing to AlapTeszt; it groups the tests of stored settings, messages and the export
// dialog.
class Kimenet : public AlapTeszt {};

TEST_F(Kimenet, StoredPrinterSettingsPerOrientation)
{
    ListaRiport allo(ListaLeiras{});
    ListaRiport fekvo(ListaLeiras{}, Tajolas::Fekvo);
    // An odd value set beforehand shows that loading overwrites the number of copies: it must come
    // back as 1.
    allo.beallitas.peldany = 5;
    NyomtatoBeallitasBetoltes(allo);
    NyomtatoBeallitasBetoltes(fekvo);
    // With nothing stored the defaults apply, and they differ by orientation only at the sides: 7
    // mm upright, 8 mm landscape.
    EXPECT_EQ(allo.beallitas.margok, (Margok{8, 8, 7, 7}));
    EXPECT_EQ(fekvo.beallitas.margok, (Margok{8, 8, 8, 8}));
    EXPECT_EQ(allo.beallitas.peldany, 1);
    EXPECT_EQ(allo.beallitas.nyomtato, QStringLiteral("Default"));
    EXPECT_EQ(allo.beallitas.talca, QStringLiteral("Default"));
    EXPECT_FALSE(allo.beallitas.duplex);

    // Shortens the writing of a user-level value in the section "Beállítások".
    auto ir = [](const char *k, const char *v) {
        RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QString::fromUtf8(k), QString::fromUtf8(v));
    };
    ir("Nyomtató", "Irodai lézer");
    ir("Tálca", "Upper");
    ir("Duplex", "1");
    // Top and bottom margins have one key for both orientations, left and right have one for each;
    // so 12 reaches both reports, while 15 and 4 reach one each.
    ir("Margó felső", "12");
    // Not a number, so the bottom margin must keep its default of 8 instead of becoming 0.
    ir("Margó alsó", "kilenc");
    ir("Margó bal (FEKVO)", "15");
    ir("Margó jobb (ALLO)", "4");
    NyomtatoBeallitasBetoltes(allo);
    NyomtatoBeallitasBetoltes(fekvo);
    EXPECT_EQ(allo.beallitas.margok, (Margok{12, 8, 7, 4}));
    EXPECT_EQ(fekvo.beallitas.margok, (Margok{12, 8, 15, 8}));
    EXPECT_EQ(allo.beallitas.nyomtato, QStringLiteral("Irodai lézer"));
    EXPECT_EQ(allo.beallitas.talca, QStringLiteral("Upper"));
    EXPECT_TRUE(allo.beallitas.duplex);

    // Translates both ways between the stored name and the one shown. Case matters: "default" is
    // taken for an ordinary printer name and comes back unchanged.
    EXPECT_EQ(AlapertelmezettNev(QStringLiteral("Default")), QStringLiteral("Alapértelmezett"));
    EXPECT_EQ(AlapertelmezettNev(QStringLiteral("Alapértelmezett")), QStringLiteral("Default"));
    EXPECT_EQ(AlapertelmezettNev(QStringLiteral("default")), QStringLiteral("default"));
}

TEST_F(Kimenet, ReportFontRule)
{
    const struct { const char *beallitott; const char *betu; bool figyelmeztet; bool parameter; } esetek[] = {
        {nullptr, "Palatino Linotype", false, false},
        {"Palatino Linotype", "Palatino Linotype", false, false},
        {"Calibri", "Palatino Linotype", true, false},           // not installed here
        {"Times New Roman", "Times New Roman", false, true},     // through its metric alias
        {"DejaVu Sans", "DejaVu Sans", false, true},
    };
    // The stored font stays from one pass to the next, so the case without a setting (nullptr) has
    // to remain first in the table.
    for (const auto &e : esetek) {
        // Messages would pile up over the passes, and the check below counts them.
        uzenetek.torles();
        if (e.beallitott)
            RegIras(Hatokor::Felhasznalo, QStringLiteral("Nyomtatás"), QStringLiteral("Lista font name"), QString::fromUtf8(e.beallitott));
        ListaRiport r(ListaLeiras{});
        // An old entry shows what happens to the parameters: with another font the map is replaced
        // and holds only FontName, with Palatino the entry stays untouched.
        r.parameterek.insert(QStringLiteral("Régi"), QStringLiteral("x"));
        BetutipusBeallitas(r);
        EXPECT_EQ(r.betutipus, QString::fromUtf8(e.betu)) << e.beallitott;
        ASSERT_EQ(uzenetek.uzenetek.size(), e.figyelmeztet ? 1u : 0u) << e.beallitott;
        if (e.figyelmeztet) {
            EXPECT_EQ(uzenetek.uzenetek[0].szoveg, QStringLiteral("A beállításokban megadott Calibri betűtípus nincs telepítve ezen a gépen!\r"
                                                                 "A nyomtatáshoz használt helyettesítő betűtípus: Palatino Linotype"));
            EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelmeztetés"));
        }
        if (e.parameter) {
            EXPECT_EQ(r.parameterek, (QMap<QString, QString>{{QStringLiteral("FontName"), QString::fromUtf8(e.betu)}}));
            EXPECT_EQ(r.betu(9).family(), QString::fromUtf8(e.betu));
        } else {
            // Palatino leaves the layout as designed.
            EXPECT_EQ(r.parameterek.size(), 1) << e.beallitott;
        }
    }
}

TEST_F(Kimenet, PdfExportAsksSavesAndOffersToOpen)
{
    // The dots of the date are dropped from the suggested name and ".pdf" is added; signs such as
    // ":" and "/" become "_".
    EXPECT_EQ(PdfJavasoltNev(QStringLiteral("Pénztár egyenlegek (2024.03.31.)")), QStringLiteral("Pénztár egyenlegek (20240331).pdf"));
    EXPECT_EQ(PdfJavasoltNev(QStringLiteral("Forgalom 1: a/b")), QStringLiteral("Forgalom 1_ a_b.pdf"));

    // Stands in for the dialogs: it records each save question and answers from fajlnevek. While
    // that list is empty, the save dialog counts as cancelled.
    ModalisRogzito modal;
    auto r = mintaRiport();
    r->beallitas.dokumentumNev = QStringLiteral("Időszakok (2024.03.07.)");

    // Cancel in the save dialog: nothing written, nothing asked.
    EXPECT_FALSE(PdfKeszites(*r, r->beallitas.dokumentumNev));
    ASSERT_EQ(modal.mentesek.size(), 1u);
    // A reference into the recorded list, to be used before the next PdfKeszites call adds another
    // entry.
    const MentesKerdes &k = modal.mentesek[0];
    EXPECT_EQ(k.cim, QStringLiteral("PDF fájl nevének megadása"));
    EXPECT_EQ(k.javasoltNev, QStringLiteral("Időszakok (20240307).pdf"));
    EXPECT_EQ(k.szuro, QStringLiteral("PDF fájlok (*.pdf);;Minden fájl (*)"));
    EXPECT_EQ(k.kiterjesztes, QStringLiteral("pdf"));
    EXPECT_TRUE(k.felulirasKerdes);
    EXPECT_EQ(k.mappa, QDir::homePath());  // the stored "C:\" names no folder here
    EXPECT_TRUE(uzenetek.uzenetek.empty());

    // Written, folder remembered, opened on Yes.
    QDir().mkpath(ut(QStringLiteral("pdfek")));
    const QString fajl = ut(QStringLiteral("pdfek/idoszakok.pdf"));
    modal.fajlnevek = {fajl};
    // The answer to the question about opening the file; true stands for Yes.
    uzenetek.valaszok = {true};
    EXPECT_TRUE(PdfKeszites(*r, r->beallitas.dokumentumNev));
    EXPECT_TRUE(QFileInfo(fajl).size() > 1000);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Szeretné most megnyitni a PDF dokumentumot?")});
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Kérdés"));
    EXPECT_EQ(modal.megnyitott, QStringList{fajl});
    // Only the folder is remembered, with its closing slash and without the file name; the next
    // save dialog starts there.
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("PDF path")), ut(QStringLiteral("pdfek/")));
    modal.fajlnevek = {fajl};
    uzenetek.torles();
    uzenetek.valaszok = {true};
    // Opening now fails, but the file has been written, so the export still returns true and the
    // failure is told in a message after the question.
    modal.megnyithato = false;
    EXPECT_TRUE(PdfKeszites(*r, r->beallitas.dokumentumNev));
    EXPECT_EQ(modal.mentesek.back().mappa, ut(QStringLiteral("pdfek/")));
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("nem nyitható meg"));

    // A file that cannot be written.
    uzenetek.torles();
    // The folder does not exist, so writing fails. The exact list below also shows that opening is
    // not offered afterwards.
    modal.fajlnevek = {ut(QStringLiteral("nincs/ilyen.pdf"))};
    EXPECT_FALSE(PdfKeszites(*r, r->beallitas.dokumentumNev));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A PDF fájl mentése nem sikerült! Valószínűleg egy másik alkalmazás "
                                                              "is kapcsolódik a fájlhoz, vagy nincs jogosultsága a mentéshez!")});
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelmeztetés"));
}

TEST_F(Kimenet, PdfFontCheckWithEmbeddingOff)
{
    ModalisRogzito modal;
    // Must be stored before the exports, which read it to decide on embedding.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("PDF AutoEmbedFonts"), QStringLiteral("0"));

    // Times New Roman may go without embedding: no warning, fonts only named.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Nyomtatás"), QStringLiteral("Lista font name"), QStringLiteral("Times New Roman"));
    auto r = mintaRiport();
    // Takes the font just stored over into the report, so the setting has to be written first.
    BetutipusBeallitas(*r);
    const QString tnr = ut(QStringLiteral("tnr.pdf"));
    modal.fajlnevek = {tnr};
    uzenetek.valaszok = {false};
    ASSERT_TRUE(PdfKeszites(*r, r->lista.cim));
    EXPECT_EQ(uzenetek.uzenetek.size(), 1u);  // the question only
    for (const auto &[nev, beagyazva] : PdfBetuk(tnr)) EXPECT_FALSE(beagyazva) << nev.toStdString();

    // Any other font: warned once, the setting becomes "1", fonts embedded from then on.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Nyomtatás"), QStringLiteral("Lista font name"), QStringLiteral("DejaVu Sans"));
    auto masik = mintaRiport();
    BetutipusBeallitas(*masik);
    uzenetek.torles();
    const QString dejavu = ut(QStringLiteral("dejavu.pdf"));
    // Two exports follow, so two file names and two answers are laid ready.
    modal.fajlnevek = {dejavu, ut(QStringLiteral("dejavu2.pdf"))};
    uzenetek.valaszok = {false, false};
    ASSERT_TRUE(PdfKeszites(*masik, masik->lista.cim));
    ASSERT_TRUE(PdfKeszites(*masik, masik->lista.cim));
    // Warning, question, question: the first export warns, the second finds the setting already
    // changed and only asks.
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("Figyelem! A beágyazott betűk nélküli PDF készítés csak Palatino Linotype "
                                                               "és Times New Roman betűk esetén engedélyezett!\r"
                                                               "A megadott beállítás automatikusan felülbírálására került!"),
                                                QStringLiteral("Szeretné most megnyitni a PDF dokumentumot?"),
                                                QStringLiteral("Szeretné most megnyitni a PDF dokumentumot?")}));
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("PDF AutoEmbedFonts")), QStringLiteral("1"));
    // This is the file of the first export, so embedding takes hold in the very run that gives the
    // warning.
    const auto betuk = PdfBetuk(dejavu);
    ASSERT_FALSE(betuk.empty());
    for (const auto &[nev, beagyazva] : betuk) {
        EXPECT_TRUE(beagyazva) << nev.toStdString();
        EXPECT_TRUE(nev.contains(QStringLiteral("DejaVu"))) << nev.toStdString();
    }
}

TEST(Oldalvalasztas, PageSelectionsAndFooterText)
{
    // Page choices for a document of five pages: empty means all, an open end runs to the first or
    // last page, and a range reaching too far is cut, so "4-9" gives 4 and 5. What matches no page
    // or is no number gives an empty list.
    const struct { const char *v; QList<int> oldalak; } esetek[] = {
        {"", {1, 2, 3, 4, 5}}, {"4", {4}}, {"2-4", {2, 3, 4}}, {"3-", {3, 4, 5}}, {"-2", {1, 2}},
        {"4-9", {4, 5}}, {"7", {}}, {"x", {}},
    };
    for (const auto &e : esetek) EXPECT_EQ(OldalValasztasLista(QString::fromLatin1(e.v), 5), e.oldalak) << e.v;
    EXPECT_EQ(OldalSzamSzoveg(2, 5), QStringLiteral("2/5 oldal"));
    // A selection that holds no page of the document is refused, not printed whole.
    for (const char *v : {"9-", "5-3", "7", "x"})
        EXPECT_TRUE(OldalValasztasHiba(QString::fromLatin1(v), 5).contains(QStringLiteral("5 oldalból áll"))) << v;
    // An empty message means the choice is accepted; "4-9" passes because pages 4 and 5 exist.
    for (const char *v : {"", "4-9", "3-", "5"}) EXPECT_TRUE(OldalValasztasHiba(QString::fromLatin1(v), 5).isEmpty()) << v;
}

TEST(Nyomtatovalasztas, AGonePrinterGivesWayToTheDefaultOne)
{
    // Filled only when the printer is replaced. It is shared by the calls, so the isEmpty checks
    // also cover the calls before them and the replacing case has to come last.
    QString u;
    // The arguments are the wanted printer, the printers present, the name of the default one and
    // the place for the message.
    EXPECT_EQ(NyomtatoFeloldas(QStringLiteral("Iroda"), {QStringLiteral("Iroda")}, QStringLiteral("Iroda"), &u), QStringLiteral("Iroda"));
    EXPECT_EQ(NyomtatoFeloldas(QStringLiteral("Default"), {}, QString(), &u), QStringLiteral("Default"));
    EXPECT_TRUE(u.isEmpty());
    // Gone, and no default: the job keeps the name and fails with the surface's own message.
    EXPECT_EQ(NyomtatoFeloldas(QStringLiteral("Régi"), {QStringLiteral("Iroda")}, QString(), &u), QStringLiteral("Régi"));
    EXPECT_TRUE(u.isEmpty());
    // The result is the word "Default" and not the name of the default printer; that name appears
    // only in the message.
    EXPECT_EQ(NyomtatoFeloldas(QStringLiteral("Régi"), {QStringLiteral("Iroda")}, QStringLiteral("Iroda"), &u), QStringLiteral("Default"));
    EXPECT_EQ(u, QStringLiteral("A beállításokban megadott „Régi” nyomtató nem található ezen a gépen, ezért a nyomtatás az "
                                "alapértelmezett nyomtatóra („Iroda”) történik."));
}
