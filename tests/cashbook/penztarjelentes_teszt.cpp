// The cash report: reading a desk's denominations, typed counts, the counted
// total against the closing balance, the automatic fill with a fixed random
// source, the vouchers of a period, and what the printed report says.
#include "cashbook/penztarjelentes.h"
#include "penztarkozos.h"
#include "tests/reports/segito.h"

#include <QLocale>
#include <algorithm>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Checks the cash report from the denominations up to the printed page. The plain tests build a
// PenztarJelentes from made-up data with the helpers here, while the database tests write
// vouchers, read a period with JelentesAdatOlvasas and pass the result on. PenztarjelentesRiport
// then turns the report into pages, whose texts, lines and fills are examined one by one. The
// default locale belongs to the whole process, so tests that compare formatted amounts set it to
// Hungarian first.
Penz e(qint64 x) { return Penz::egeszbol(x); }

// Amounts are written with the given decimals and without the thousands separator, so 20 000 can
// be compared as "20000" whatever character the locale groups with.
QStringList szovegek(const std::vector<Penz> &v, int tizedesek)
{
    QStringList r;
    for (Penz p : v) r << SzamSzoveg(p, tizedesek).replace(QLocale().groupSeparator(), QString());
    return r;
}

// A desk made in memory, without a database. Unless told otherwise it has the built-in forint
// denominations, twelve of them, as the counting test confirms.
Penztar forintPenztar(const QString &cimletek = AlapCimletek(QStringLiteral("Ft")))
{
    Penztar p;
    p.id = 1;
    p.megnevezes = QStringLiteral("Házipénztár");
    p.cimletek = cimletek;
    p.kulonSorszam = true;
    return p;
}

// A report whose closing balance is `zaro`.
PenztarJelentes jelentes(const Penztar &p, Penz zaro, const QDate &tol = QDate(2024, 1, 5), const QDate &ig = QDate(2024, 1, 5))
{
    PenztarJelentesAdat a;
    a.tol = tol;
    a.ig = ig;
    // There are no vouchers, so the opening balance is the closing balance too, and setting the
    // one sets the other.
    a.nyito = zaro;
    return PenztarJelentes(p, a);
}

// Plays back `elotte`, then `kor` over and over.
VeletlenForras sorozat(std::vector<int> elotte, std::vector<int> kor)
{
    // The counter is shared, because copies of the returned function have to go on from the same
    // place instead of each starting again.
    auto i = std::make_shared<size_t>(0);
    return [i, elotte = std::move(elotte), kor = std::move(kor)] {
        const size_t n = (*i)++;
        // With `elotte` {99, 0, 10, 99} and `kor` {0, 10}, calls 0 to 3 give the first list, then
        // call 4 gives 0, call 5 gives 10 and call 6 gives 0 again. `kor` must not be empty, as
        // its size is the divisor.
        return n < elotte.size() ? elotte[n] : kor[(n - elotte.size()) % kor.size()];
    };
}

} // namespace

TEST(Cimletek, ReadingTheDesksList)
{
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    struct Eset {
        const char *lista;
        int tizedesek;
        const char *vart;
    };
    // The result runs from the largest down, each value once: "500,200,500,200" gives 500 and 200.
    // Spaces inside a number are dropped, so " 20 000" is 20000. Pieces that are no number, zero,
    // negative or above 1 000 000 000 are left out without spoiling the rest.
    const Eset esetek[] = {
        {"20000,10000,5000", 0, "20000 10000 5000"},
        {" 5000 , 20 000,,10000, ", 0, "20000 10000 5000"},
        // "5,5" is two pieces at the comma: the same 5 twice.
        {"5,5", 0, "5"},
        {"abc,0,-100,1000000001,1000000000,100", 0, "1000000000 100"},
        {"500,200,500,200", 0, "500 200"},
        {"0.5,0.05,0.01,2", 2, "2,00 0,50 0,05 0,01"},
        // Below the desk's decimals a coin is nothing; 2.5 rounds to 3.
        {"0.4,2.5,1", 0, "3 1"},
        {"", 0, ""},
        {" , ,", 0, ""},
    };
    for (const Eset &x : esetek) {
        EXPECT_EQ(szovegek(CimletekOlvasas(QString::fromUtf8(x.lista), x.tizedesek), x.tizedesek).join(u' '), QString::fromUtf8(x.vart))
            << x.lista;
    }
}

TEST(Cimletek, TypedCounts)
{
    // A count is up to seven digits. Anything else counts as zero as a whole and is not cut to its
    // good part: "12345678" and "1a" both give 0, while spaces around the number and leading zeros
    // do no harm.
    const std::pair<const char *, int> esetek[] = {
        {"2", 2}, {" 12 ", 12}, {"", 0}, {"1234567", 1234567}, {"12345678", 0}, {"99999999", 0}, {"1a", 0}, {"-3", 0}, {"007", 7},
    };
    for (const auto &[szoveg, vart] : esetek) EXPECT_EQ(PenztarJelentes::darabErtelmezes(QString::fromLatin1(szoveg)), vart) << szoveg;
}

TEST(Cimletek, CountingAgainstTheClosingBalance)
{
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    PenztarJelentes j = jelentes(forintPenztar(), e(25000));
    ASSERT_EQ(j.cimletek().size(), 12u);
    EXPECT_FALSE(j.egyezik());
    // The first argument is the position in the list, largest first, so 0 would be 20 000. Two of
    // 10 000 make 20 000, and one of 5 000 then reaches the 25 000 of the closing balance.
    j.darabBeallitas(1, 2); // 10 000
    EXPECT_FALSE(j.egyezik());
    j.darabBeallitas(2, 1); // 5 000
    EXPECT_TRUE(j.egyezik());
    EXPECT_EQ(j.osszesenSzoveg().replace(QLocale().groupSeparator(), QStringLiteral(" ")), QStringLiteral("25 000 Ft"));
    EXPECT_EQ(j.zaroSor().replace(QLocale().groupSeparator(), QStringLiteral(" ")), QStringLiteral("Záró egyenleg (2024.01.05.): 25 000 Ft"));

    // A count that leaves the money range is shown as such, never as a match.
    PenztarJelentes nagy = jelentes(forintPenztar(QStringLiteral("1000000000")), e(1));
    // The largest count seven digits can give, times 1 000 000 000, is 9 999 999 000 000 000. The
    // total then has no value at all, and egyezik() has to say no instead of comparing.
    nagy.darabBeallitas(0, 9999999);
    EXPECT_FALSE(nagy.osszesen().has_value());
    EXPECT_FALSE(nagy.egyezik());
    EXPECT_EQ(nagy.osszesenSzoveg(), TulNagyOsszegSzoveg());
}

// Needs the fixture, unlike the plain tests above, for the recorded messages and the stored
// settings.
class CimletTarolas : public AlapTeszt {};

TEST_F(CimletTarolas, AutomaticFillFollowsTheRandomSource)
{
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // Shows the fill as "20000x1 10000x1" and so on, with the denominations that got no piece left
    // out.
    auto darabok = [](const PenztarJelentes &j) {
        QStringList r;
        for (const Cimlet &c : j.cimletek())
            if (c.darab) r << SzamSzoveg(c.cimlet, 0).replace(QLocale().groupSeparator(), QString()) + u'x' + QString::number(c.darab);
        return r.join(u' ');
    };
    // The skip check and the start-over check take turns: 0 then 99 never
    // skips and never starts over, which gives the fewest pieces.
    PenztarJelentes j = jelentes(forintPenztar(), e(37685));
    j.automatikusKitoltes(sorozat({}, {0, 99}));
    // 20 000 + 10 000 + 5 000 + 2 000 + 500 + 100 + 50 + 20 + 10 + 5 = 37 685, one piece of each.
    EXPECT_EQ(darabok(j), QStringLiteral("20000x1 10000x1 5000x1 2000x1 500x1 100x1 50x1 20x1 10x1 5x1"));
    EXPECT_TRUE(j.egyezik());
    // Passing 20 000 by twice, starting over after each piece.
    j.automatikusKitoltes(sorozat({99, 0, 10, 99}, {0, 10}));
    EXPECT_EQ(darabok(j), QStringLiteral("10000x3 5000x1 2000x1 500x1 100x1 50x1 20x1 10x1 5x1"));
    EXPECT_TRUE(j.egyezik());
    // Skipping every denomination it may: no source keeps the fill going for
    // ever, and the result still adds up.
    j.automatikusKitoltes(sorozat({}, {99}));
    EXPECT_TRUE(j.egyezik()) << darabok(j).toStdString();
    for (unsigned mag : {1u, 7u, 42u, 1234u}) {
        // Three numbers repeat against two kinds of check, so each number serves both in turn.
        // Seed 7, for example, gives 7, 59 and 77. The pieces are not compared here, just that
        // they add up to the closing balance.
        j.automatikusKitoltes(sorozat({}, {int(mag % 100), int(mag * 37 % 100), int(mag * 11 % 100)}));
        EXPECT_TRUE(j.egyezik()) << mag;
    }

    // 12 343 cannot be counted in forint notes and coins: 3 stays over and the
    // report is refused until it goes without the count.
    PenztarJelentes paratlan = jelentes(forintPenztar(), e(12343));
    paratlan.automatikusKitoltes(sorozat({}, {0, 99}));
    EXPECT_FALSE(paratlan.egyezik());
    EXPECT_EQ(paratlan.osszesen(), e(12340));
    // A refusal is a false result together with a message to the user. Once the count is switched
    // off the same mismatch no longer matters and rendben() accepts the report.
    EXPECT_FALSE(paratlan.rendben());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A címletezés alapján számolt összeg nem egyezik a pénztár záróegyenlegével!")});
    paratlan.beallitasok.cimletezesNelkul = true;
    paratlan.beallitasok.racsozas = true;
    EXPECT_TRUE(paratlan.rendben());
    // The switches were stored for the next report.
    const JelentesBeallitasok b = JelentesBeallitasok::betoltes();
    EXPECT_TRUE(b.cimletezesNelkul);
    EXPECT_TRUE(b.racsozas);
    EXPECT_TRUE(b.satirozas);
    EXPECT_FALSE(b.automatikus);
}

TEST(Jelentes, CaptionsAndIdentifier)
{
    // The identifier takes the last day, without leading zeros, and the number of days with both
    // ends counted. 1 December 2023 to 29 February 2024 is 31 + 31 + 29 = 91 days, hence N91.
    EXPECT_EQ(JelentesAzonosito(QDate(2024, 1, 5), QDate(2024, 1, 5)), QStringLiteral("2024-1-5-N1"));
    EXPECT_EQ(JelentesAzonosito(QDate(2024, 3, 1), QDate(2024, 3, 31)), QStringLiteral("2024-3-31-N31"));
    EXPECT_EQ(JelentesAzonosito(QDate(2023, 12, 1), QDate(2024, 2, 29)), QStringLiteral("2024-2-29-N91"));
    const Penztar p = forintPenztar();
    EXPECT_EQ(jelentes(p, {}).ablakCim(), QStringLiteral("Napi pénztárjelentés nyomtatása"));
    EXPECT_EQ(jelentes(p, {}, QDate(2024, 1, 1), QDate(2024, 1, 5)).ablakCim(), QStringLiteral("Időszaki pénztárjelentés nyomtatása"));
    PenztarJelentesAdat a;
    a.tol = a.ig = QDate(2024, 1, 5);
    // A single day counts as daily by itself, but this flag turns it into a period report. The
    // title changes and the document name then gives both dates, though they are equal.
    a.idoszaki = true;
    const PenztarJelentes egyNapIdoszaki(p, a);
    EXPECT_EQ(egyNapIdoszaki.ablakCim(), QStringLiteral("Időszaki pénztárjelentés nyomtatása"));
    EXPECT_EQ(JelentesDokumentumNev(egyNapIdoszaki), QStringLiteral("Időszaki pénztárjelentés - Házipénztár ( 2024.01.05. - 2024.01.05. )"));
    EXPECT_EQ(JelentesDokumentumNev(jelentes(p, {})), QStringLiteral("Napi pénztárjelentés - Házipénztár ( 2024.01.05. )"));
}

// No line of the layout is drawn twice: not under the headings, not above the
// summary, not at a page break, with and without guide lines and the cash
// count, for every length from an empty period to three pages.
TEST(Jelentes, NoDoubledLines)
{
    const Penztar p = forintPenztar();
    // Two switches in every combination with 81 lengths make 324 layouts, so a line doubled at one
    // particular row count is found too.
    for (const bool racs : {false, true})
        for (const bool nelkul : {false, true})
            for (int n = 0; n <= 80; ++n) {
                PenztarJelentesAdat a;
                a.tol = QDate(2024, 3, 1);
                a.ig = QDate(2024, 3, 31);
                for (int i = 0; i < n; ++i) {
                    JelentesSor s;
                    // Days wrap round after the 31st row, which keeps every date inside March. The
                    // dates of long reports therefore do not rise throughout.
                    s.datum = a.tol.addDays(i % 31);
                    s.tipus = u'B';
                    s.sorszam = i + 1;
                    s.calcSorszam = QStringLiteral("2024-B%1").arg(i + 1, 5, 10, QLatin1Char('0'));
                    s.ugyfelnev = QStringLiteral("Kovács");
                    s.bevetel = e(100);
                    // The balance has to be given by hand, as no database works it out here. Each
                    // row brings in 100 from an opening balance of nothing, so row 80 stands at 8
                    // 000.
                    s.egyenleg = e(100 * (i + 1));
                    a.sorok.push_back(s);
                }
                PenztarJelentes j(p, a);
                j.beallitasok.racsozas = racs;
                j.beallitasok.cimletezesNelkul = nelkul;
                const std::vector<RiportOldal> oldalak = PenztarjelentesRiport(j).oldalak();
                for (size_t lap = 0; lap < oldalak.size(); ++lap) {
                    // Collects the heights of the horizontal lines wider than 150, which are the
                    // ones that span the table. Short lines may lie close together and are not
                    // looked at.
                    std::vector<qreal> ys;
                    for (const RiportElem &el : oldalak[lap].elemek)
                        if (el.fajta == RiportElem::Vonal && el.hely.height() == 0 && el.hely.width() > 150) ys.push_back(el.hely.top());
                    // Elements come in the order they were drawn, not from top to bottom. Sorted,
                    // each line needs comparing with its neighbour alone, and a line drawn twice
                    // shows as a gap near 0.
                    std::sort(ys.begin(), ys.end());
                    for (size_t i = 1; i < ys.size(); ++i)
                        EXPECT_GE(ys[i] - ys[i - 1], 1.9) << "guide lines " << racs << ", no count " << nelkul << ", rows " << n << ", page " << lap + 1;
                }
            }
}

// A long partner name and a long text wrap within the name column, and the
// row grows with them, shading and all; nothing is cut with "…".
TEST(Jelentes, LongNamesWrapWithinTheirColumn)
{
    const QString hosszuNev = QStringLiteral("Nagyon Hosszú Nevű Kereskedelmi és Szolgáltató Korlátolt Felelősségű T");
    // Guards the test data: a name shortened by accident might fit on one line, and the test would
    // prove nothing.
    ASSERT_EQ(hosszuNev.size(), 70);
    PenztarJelentesAdat a;
    a.tol = QDate(2024, 3, 1);
    a.ig = QDate(2024, 3, 31);
    for (int i = 0; i < 40; ++i) {
        JelentesSor s;
        s.datum = a.tol.addDays(i % 31);
        s.tipus = u'B';
        s.sorszam = i + 1;
        s.calcSorszam = QStringLiteral("2024-B%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        // Odd rows get the long name, 20 of the 40, which is the number looked for at the end.
        // Every third row has a long text as well, so rows come with either, both or neither.
        s.ugyfelnev = i % 2 ? hosszuNev : QStringLiteral("Kovács");
        s.szoveg = {QStringLiteral("Irodaszer"), i % 3 == 0 ? QStringLiteral("Nyomtatópapír, tinta, borítékok és egyéb irodai kellékek") : QString(),
                    QString()};
        // Row 5 is odd, so the spoiled row is one with a long name and its marking has to cope
        // with the wrapping.
        s.rontott = i == 5;
        s.bevetel = e(100);
        s.egyenleg = e(100 * (i + 1));
        a.sorok.push_back(s);
    }
    PenztarJelentes j(forintPenztar(), a);
    PenztarjelentesRiport r(j);
    r.satirozasSzin = QColor(0xDC, 0xDC, 0xDC);
    const std::vector<RiportOldal> oldalak = r.oldalak();
    // At least two pages are needed, or no wrapped row would be tried near a page break.
    ASSERT_GE(oldalak.size(), 2u);
    QString nevek;
    int sorok = 0;
    for (const RiportOldal &o : oldalak) {
        SzovegekHelyukon(o);
        // The left edge of the name column is taken from its heading, page by page, in a pass of
        // its own, because the cells can be recognised only once it is known.
        qreal nevBal = -1;
        for (const RiportElem &el : o.elemek)
            if (el.fajta == RiportElem::Szoveg && el.szoveg == QStringLiteral("Név / Szöveg")) nevBal = el.hely.left();
        for (const RiportElem &el : o.elemek) {
            if (el.fajta != RiportElem::Szoveg) continue;
            if (el.szoveg.startsWith(QStringLiteral("2024-B"))) ++sorok;
            // The pieces of a wrapped name are put together again with spaces, and italic text in
            // the same column is left out. A name that lost a word or was cut would no longer be
            // found whole.
            if (qFuzzyCompare(el.hely.left(), nevBal) && !el.betu.italic()) nevek += u' ' + el.szoveg;
        }
    }
    EXPECT_EQ(sorok, 40);
    EXPECT_EQ(nevek.count(hosszuNev), 20);
    // Writes a PDF and a picture of its first page for looking at, only when the variable names a
    // folder. The test does not depend on it.
    if (const QString mappa = qEnvironmentVariable("ZSK_KEPEK_MAPPA"); !mappa.isEmpty()) {
        const QString f = mappa + QStringLiteral("/penztarjelentes_hosszu_nev");
        ASSERT_TRUE(PdfIras(oldalak, r.tajolas(), f + QStringLiteral(".pdf"), true, QString()));
        PdfKep(f + QStringLiteral(".pdf"), 1, 110, mappa).save(f + QStringLiteral(".png"));
    }
}

class JelentesAdat : public PenztarTeszt {};
ZSK_MINDKET_MOTORON(JelentesAdat);

TEST_P(JelentesAdat, ReportOfAPeriodWithItsBalancesSumsAndCount)
{
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    // The desk starts with 1 000, numbers receipts and expenses separately and has the prefix
    // "PT", which is why the numbers below look like "2024-PT-B00002".
    const int id = penztar({.nev = QStringLiteral("Házipénztár"), .kulon = true, .nyito = 1000, .elotag = QStringLiteral("PT")});
    // One day before the period, so it shows up in the opening balance, 1 000 + 300 = 1 300, and
    // not as a row. It also uses up the first receipt number. The voucher of 1 April must show in
    // neither.
    bizonylat(id, "B", QDate(2024, 2, 28), 300);
    bizonylat(id, "B", QDate(2024, 3, 1), 24000);
    const qint64 rontott = bizonylat(id, "K", QDate(2024, 3, 2), 700);
    bizonylat(id, "K", QDate(2024, 3, 2), 300);
    bizonylat(id, "B", QDate(2024, 3, 3), 1000);
    bizonylat(id, "B", QDate(2024, 4, 1), 5);
    // Spoiled after it was written, so it keeps its number K00001 and the next expense is K00002.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T' WHERE ID = ?"), {rontott});
    // The middle text is left empty on purpose: the report must print "Első; Harmadik" with one
    // separator and no gap.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SZOVEG1 = 'Első', SZOVEG2 = '', SZOVEG3 = 'Harmadik' WHERE PENZTARID = ? AND DATUM = ?"),
                    {id, QDate(2024, 3, 3)});
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET CIMLETEK = ? WHERE ID = ?"), {QStringLiteral("20000,10000,5000,1000"), id});
    // Read after the update above, otherwise the desk would still have its earlier denominations.
    Penztar p = *PenztarOlvasas(c(), id);

    const PenztarJelentesAdat a = JelentesAdatOlvasas(c(), p, QDate(2024, 3, 1), QDate(2024, 3, 31), true);
    EXPECT_EQ(a.nyito, e(1300));
    ASSERT_EQ(a.sorok.size(), 4u);
    QStringList egyenlegek;
    for (const JelentesSor &s : a.sorok) egyenlegek << s.calcSorszam + u'=' + SzamSzoveg(s.egyenleg, 0).replace(QLocale().groupSeparator(), QString());
    // Separate numbering: receipts before expenses within a day; the spoiled one carries the balance.
    EXPECT_EQ(egyenlegek.join(u' '), QStringLiteral("2024-PT-B00002=25300 2024-PT-K00001=25300 2024-PT-K00002=25000 2024-PT-B00003=26000"));

    PenztarJelentes j(p, a);
    EXPECT_EQ(j.zaro(), e(26000));
    // 20 000 + 5 000 + 1 000 = 26 000. Position 1 is left at zero, because the printed count has
    // to list 10 000 too, as "0 db".
    j.darabBeallitas(0, 1);
    j.darabBeallitas(2, 1);
    j.darabBeallitas(3, 1);
    ASSERT_TRUE(j.egyezik());
    PenztarjelentesRiport r(j);
    r.sor1 = QStringLiteral("Minta Kft.");
    r.sor2 = QStringLiteral("1111 Budapest, Fő utca 1.");
    r.verzio = QStringLiteral("3.0.0.1500");
    const std::vector<RiportOldal> o = r.oldalak();
    ASSERT_EQ(o.size(), 1u);
    // Joined with "|", so one search text checks that cells stand next to each other in the right
    // order.
    const QString t = o[0].szovegek().join(u'|').replace(QLocale().groupSeparator(), QStringLiteral(" "));
    // The sums leave out the spoiled expense: receipts 24 000 + 1 000 = 25 000 in two vouchers,
    // expenses 300 in one, a turnover of 24 700. With the opening 1 300 that makes the closing 26
    // 000.
    for (const char *resz : {"Minta Kft.|", "1111 Budapest, Fő utca 1.", "jelentés azonosító|2024-3-31-N31", "Időszaki pénztárjelentés|( 2024.03.01. - 2024.03.31. )",
                             "Házipénztár|pénznem|Ft", "Dátum|Sorszám|Név / Szöveg|Bevétel|Kiadás|Egyenleg",
                             "2024.03.02.|2024-PT-K00001|Kovács|RONTOTT TÉTEL|0|700|25 300", "Első; Harmadik|",
                             "Bevételi pénztárbizonylat:|2 db|25 000", "Kiadási pénztárbizonylat:|1 db|300", "Összesen:|3 db|24 700",
                             "Nyitó egyenleg:|1 300", "Időszaki forgalom:|24 700", "Záró egyenleg:|26 000",
                             "Záró egyenleg címletenként|Címlet|Darab|Összeg|20 000|1 db|20 000|10 000|0 db|0|5 000|1 db|5 000|1 000|1 db|1 000|26 000 Ft",
                             "Pénztáros", "Ellenőr", "Egyéb feljegyzések (pl. eltérés esetén többlet vagy hiány feltüntetése, stb.):",
                             "ORBIVANTEX Zsebkassza Standard 3.0.0.1500|1/1 oldal"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(resz))) << resz << "\n" << t.toStdString();

    // The spoiled row is struck through; every second row shaded; no guide lines.
    int athuzott = 0, satir = 0, vekony = 0;
    for (const RiportElem &el : o[0].elemek) {
        if (el.fajta == RiportElem::Szoveg && el.betu.strikeOut()) ++athuzott;
        if (el.fajta == RiportElem::Kitoltes) ++satir;
        if (el.fajta == RiportElem::Vonal && qFuzzyCompare(el.vastagsag, 0.1)) ++vekony;
    }
    // The seven texts of the spoiled row: date, number, name, the spoiled mark, 0, 700 and 25 300.
    // Any other number means that a cell was missed or a neighbouring row was struck through.
    EXPECT_EQ(athuzott, 7);
    EXPECT_EQ(satir, 2);
    EXPECT_EQ(vekony, 0);
    // The report is changed and `r` is not built again, so its next oldalak() call has to follow
    // the switches as they stand at that moment.
    j.beallitasok.satirozas = false;
    j.beallitasok.racsozas = true;
    j.beallitasok.cimletezesNelkul = true;
    satir = vekony = 0;
    const std::vector<RiportOldal> o2 = r.oldalak();
    for (const RiportElem &el : o2[0].elemek) {
        if (el.fajta == RiportElem::Kitoltes) ++satir;
        if (el.fajta == RiportElem::Vonal && qFuzzyCompare(el.vastagsag, 0.1)) ++vekony;
    }
    EXPECT_EQ(satir, 0);
    // Four thin lines with four rows on the page, where there were none before the switch.
    EXPECT_EQ(vekony, 4);
    EXPECT_FALSE(o2[0].szovegek().join(u'|').contains(QStringLiteral("címletenként")));

    // A day without vouchers: opening and closing balances equal, daily wording.
    const PenztarJelentes ures(p, JelentesAdatOlvasas(c(), p, QDate(2024, 3, 10), QDate(2024, 3, 10), false));
    EXPECT_EQ(ures.zaro(), e(26000));
    PenztarjelentesRiport ur(ures);
    const QString ut = ur.oldalak()[0].szovegek().join(u'|').replace(QLocale().groupSeparator(), QStringLiteral(" "));
    for (const char *resz : {"Napi pénztárjelentés|( 2024.03.10. )", "jelentés azonosító|2024-3-10-N1", "Összesen:|0 db|0", "Nyitó egyenleg:|26 000",
                             "Napi forgalom:|0", "Záró egyenleg:|26 000"})
        EXPECT_TRUE(ut.contains(QString::fromUtf8(resz))) << resz << "\n" << ut.toStdString();
}
