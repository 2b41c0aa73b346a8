// Reading the bank's rate table page.
#include "masterdata/arfolyamoldal.h"
#include "tests/support/teszt.h"

#include <QDir>
#include <QFile>

using namespace zsk;

// Feeds stored sample pages and markup built inside the tests to the rate page parser and compares
// the table it hands back: an error code, the currency columns, and a list of days whose values
// line up with those columns by index. An unreadable sample comes back from the loader as empty
// bytes, so it shows up as failed expectations in the test that asked for it. The last test also
// passes the samples to the fuzz entry point, which has no header and is therefore declared here
// by hand.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret);

namespace {
// ZSK_TESZT_ADAT has to be a string literal, because the compiler joins it with the slash before
// QStringLiteral sees it.
QByteArray minta(const char *nev)
{
    QFile f(QStringLiteral(ZSK_TESZT_ADAT "/") + QString::fromLatin1(nev));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(ArfolyamOldal, OneTagPerLine)
{
    // The error code and the list of skipped things are checked before the cells, so a page that
    // was half read fails with the skipped texts printed.
    const ArfolyamTabla t = ArfolyamOldalErtelmezes(minta("mnb_sorok.htm"));
    EXPECT_EQ(t.hiba, ArfolyamOldalHiba::Nincs);
    EXPECT_TRUE(t.kihagyasok.isEmpty()) << t.kihagyasok.join(u'|').toStdString();
    ASSERT_EQ(t.oszlopok.size(), 3u);
    EXPECT_EQ(t.oszlopok[1].kod, QStringLiteral("JPY"));
    // The unit says how many of the currency one rate is for; here a rate in the JPY column is the
    // price of 100.
    EXPECT_EQ(t.oszlopok[1].egyseg, 100);
    // ASSERT and not EXPECT, since the lines below index into the list and a shorter one would be
    // read past its end.
    ASSERT_EQ(t.napok.size(), 4u);
    EXPECT_EQ(t.napok[0].datum, QDate(2024, 1, 2));
    EXPECT_DOUBLE_EQ(t.napok[0].ertekek[0], 378.5);
    EXPECT_EQ(t.napok[1].datum, QDate(2024, 5, 3));
    // A day without a rate for a currency still holds a value for that column, and that value is
    // 0.0. Leaving it out would shift the later columns of the day.
    EXPECT_EQ(t.napok[1].ertekek[1], 0.0);
    EXPECT_EQ(t.napok[1].ertekek[2], 0.0);
    // A row whose date cannot be read stays in the list with an invalid QDate, so callers have to
    // test the date before using the day. That is why four days are expected above.
    EXPECT_FALSE(t.napok[2].datum.isValid()); // 30 February
    EXPECT_FALSE(t.napok[3].datum.isValid()); // no month name
}

TEST(ArfolyamOldal, PageAsServedWithAttributesAndSeveralCellsPerLine)
{
    const ArfolyamTabla t = ArfolyamOldalErtelmezes(minta("mnb_tomor.htm"));
    EXPECT_EQ(t.hiba, ArfolyamOldalHiba::Nincs);
    EXPECT_TRUE(t.kihagyasok.isEmpty()) << t.kihagyasok.join(u'|').toStdString();
    ASSERT_EQ(t.oszlopok.size(), 2u);
    EXPECT_EQ(t.oszlopok[0].kod, QStringLiteral("CHF"));
    ASSERT_EQ(t.napok.size(), 3u);
    EXPECT_EQ(t.napok[0].datum, QDate(2024, 3, 4));
    EXPECT_DOUBLE_EQ(t.napok[0].ertekek[1], 459.6);
    EXPECT_EQ(t.napok[1].datum, QDate(2024, 7, 1));
    EXPECT_EQ(t.napok[2].datum, QDate(2024, 12, 31));
    EXPECT_EQ(t.napok[2].ertekek[1], 0.0);
}

TEST(ArfolyamOldal, CellRulesAndTheRequest)
{
    // Each entry holds the text as it stands on the page, then the year, month and day it must
    // give. The last one has a weekday after the date, which the reader must ignore.
    const struct { const char *be; int e, h, n; } datumok[] = {
        {"2024. január 2.", 2024, 1, 2}, {"2024. február 29.", 2024, 2, 29}, {"2023. március 15.", 2023, 3, 15},
        {"2024. április 2.", 2024, 4, 2}, {"2024. május 31.", 2024, 5, 31}, {"2024. június 3.", 2024, 6, 3},
        {"2024. július 1.", 2024, 7, 1}, {"2024. augusztus 20.", 2024, 8, 20}, {"2024. szeptember 9.", 2024, 9, 9},
        {"2024. október 23.", 2024, 10, 23}, {"2024. november 4.", 2024, 11, 4}, {"2024. december 2., hétfő", 2024, 12, 2},
    };
    for (const auto &d : datumok) EXPECT_EQ(ArfolyamDatum(QString::fromUtf8(d.be)), QDate(d.e, d.h, d.n)) << d.be;
    // Each text fails in one place: nothing at all, no month, a year that is no number, no day, a
    // day that is no number, and a day missing from the calendar. 2024 is a leap year, so 29
    // February passes above while the 30th is refused here.
    for (const char *rossz : {"", "2024", "abcd. május 1.", "2024. május", "2024. május x.", "2024. február 30."})
        EXPECT_FALSE(ArfolyamDatum(QString::fromUtf8(rossz)).isValid()) << rossz;
    // Spaces go both at the edges and between the thousands, and the comma is the decimal sign.
    EXPECT_DOUBLE_EQ(ArfolyamErtek(QStringLiteral(" 1 234,56 ")), 1234.56);
    EXPECT_EQ(ArfolyamErtek(QStringLiteral("-")), 0.0);
    EXPECT_EQ(ArfolyamErtek(QStringLiteral("n/a")), 0.0);
    // The request covers the whole year, 1 January to 31 December, and repeats the customdeviza[]
    // parameter for each currency in the order of the list. The brackets travel percent-encoded.
    EXPECT_EQ(ArfolyamKeres(QStringLiteral("https://www.mnb.hu/"), 2024, {QStringLiteral("EUR"), QStringLiteral("USD")}),
              QStringLiteral("https://www.mnb.hu/arfolyam-tablazat?deviza=rbCustom&datefrom=2024.01.01.&datetill=2024.12.31.&order=1"
                             "&customdeviza%5B%5D=EUR&customdeviza%5B%5D=USD"));
}

TEST(ArfolyamOldal, BrokenPagesGiveNothingAndNoCrash)
{
    // No row marked by an empty first header cell: no columns, no known format.
    EXPECT_EQ(ArfolyamOldalErtelmezes("<table class=\"pricetable\"><thead><tr><th class=\"h\">EUR</th></tr></thead>"
                                      "<tbody><tr><td>2024. május 2.</td><td>390</td></tr></tbody></table>")
                  .hiba,
              ArfolyamOldalHiba::NincsTabla);
    // The header row has its empty first cell here, but the table lacks the pricetable class, and
    // that alone makes it unknown.
    EXPECT_EQ(ArfolyamOldalErtelmezes("<table><thead><tr><th></th><th class=\"h\">EUR</th></tr></thead></table>").hiba, ArfolyamOldalHiba::NincsTabla);
    // The class attribute names the table, with any letter case, quoting and other class names beside it.
    for (const char *nyito : {"<table class=pricetable>", "<TABLE CLASS='x PriceTable y'>", "<table id=\"a\" class = \"pricetable\">"}) {
        // The header has three rows: currency codes, a second row that is not checked here, and
        // units. The body row then gives one day, so the opening tag is all that differs between
        // the turns.
        const QByteArray o = QByteArray(nyito) + "<thead><tr><th></th><th class=\"h\">EUR</th></tr><tr><th></th><th>x</th></tr>"
                                                 "<tr><th></th><th class=\"u\">1</th></tr></thead><tbody><tr><td>2024. május 2.</td><td>390</td></tr></tbody></table>";
        const ArfolyamTabla t = ArfolyamOldalErtelmezes(o);
        EXPECT_EQ(t.hiba, ArfolyamOldalHiba::Nincs) << nyito;
        ASSERT_EQ(t.napok.size(), 1u) << nyito;
        EXPECT_EQ(t.napok[0].ertekek[0], 390.0);
    }
    // A unit that is no whole number spoils the page.
    const ArfolyamTabla e = ArfolyamOldalErtelmezes("<table class=\"pricetable\"><thead><tr><th></th><th class=\"h\">EUR</th></tr><tr><th></th><th>x</th></tr>"
                                                    "<tr><th></th><th class=\"u\">egy</th></tr></thead></table>");
    EXPECT_EQ(e.hiba, ArfolyamOldalHiba::HibasEgyseg);
    // The text of the offending cell is kept beside the error code.
    EXPECT_EQ(e.hibasCella, QStringLiteral("egy"));
    // 101 currency columns: the first 100 are read.
    QByteArray sok = "<table class=\"pricetable\"><thead><tr><th></th>";
    // The two letters count in base 26 so that the codes differ: column 0 is CAA, column 26 is
    // CAB, and column 100 is CWD (100 = 3 * 26 + 22).
    for (int i = 0; i < 101; ++i) sok += "<th class=\"h\">C" + QByteArray(1, char('A' + i % 26)) + QByteArray(1, char('A' + i / 26)) + "</th>";
    sok += "</tr><tr><th></th></tr><tr><th></th>";
    for (int i = 0; i < 101; ++i) sok += "<th>1</th>";
    sok += "</tr></thead><tbody><tr><td>2024. május 2.</td>";
    for (int i = 0; i < 101; ++i) sok += "<td>1</td>";
    sok += "</tr></tbody></table>";
    const ArfolyamTabla t = ArfolyamOldalErtelmezes(sok);
    EXPECT_EQ(t.hiba, ArfolyamOldalHiba::Nincs);
    EXPECT_EQ(t.oszlopok.size(), 100u);
    ASSERT_EQ(t.napok.size(), 1u);
    // The day's values are cut at the same column as the header, which keeps the two lists equally
    // long; the fuzz entry point traps when they differ.
    EXPECT_EQ(t.napok[0].ertekek.size(), 100u);
    EXPECT_EQ(t.napok[0].ertekek[99], 1.0);
    // Truncated markup, stray brackets, a rate row with no cells: refused, never a crash.
    for (const char *rossz : {"<table class=\"pricetable\"><thead><tr><th></th><th class", "<<<>>><table class=pricetable><tbody><tr></tr>",
                              "<table class=\"pricetable\"><thead><tr><th></th><th class=\"h\">EUR</th></tr></thead><tbody><tr><td>"})
        EXPECT_EQ(ArfolyamOldalErtelmezes(rossz).hiba, ArfolyamOldalHiba::NemZart) << rossz;
    for (const char *n : {"mnb_sorok.htm", "mnb_tomor.htm"}) {
        const QByteArray b = minta(n);
        // The return value is 0 on any normal end. A broken rule ends the process inside the call
        // instead.
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size())), 0);
    }
}
