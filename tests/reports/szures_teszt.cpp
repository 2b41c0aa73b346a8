// The filter toolkit without a database: periods, names, the exact condition
// and description texts, the quick-period menu and the sort menu.
#include "db/beallitasok.h"
#include "db/kapcsolat.h"
#include "reports/idoszak.h"
#include "reports/szures.h"
#include "reports/szuresgui.h"
#include "tests/support/teszt.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Checks the parts of the filter toolkit that need no stored data. The condition builders share
// one pattern: they get a Feltetelek and a description list, add SQL lines, bound values and one
// readable item, and return whether they added anything. The tests compare these texts exactly, so
// even a changed blank in a condition fails them. Period tests run on a fixed clock because a
// missing date falls back to today, and menu tests trigger the actions directly.
QDate d(int y, int m, int n) { return QDate(y, m, n); }

// A connection that is never opened: the builders only ask it for the LIKE form.
struct Nevtelen {
    Kapcsolat k{KapcsolatSzerep::Ceges, QStringLiteral("zsk_szures_teszt")};
};

} // namespace

// For tests that depend on the current day: today is Thursday, 7 March 2024.
class Idoszak : public AlapTeszt {
protected:
    // A member and not a local of SetUp, because OraBeallitas gets its address and the clock must
    // still exist while the test body runs.
    TesztOra orank;
    void SetUp() override
    {
        AlapTeszt::SetUp();
        orank.ido = QDateTime(d(2024, 3, 7), QTime(10, 0));
        OraBeallitas(&orank);
    }
};

TEST_F(Idoszak, PeriodBounds)
{
    // ref goes in as the from-date; tol and ig must come out. For a numbered month, quarter or
    // half only the year of ref counts: HO11 with 1 January 2024 gives November 2024. HO alone
    // takes the month of ref, and HET the Monday to Sunday around it, so 31 December 2024 gives a
    // week ending on 5 January 2025. February follows the Gregorian rule: 28 days in 1900, 29 in
    // 2000. The DatumPopup_ prefix is accepted, so the object name of a menu action works as a
    // code.
    const struct { const char *kod; QDate ref, tol, ig; } esetek[] = {
        {"HO02", d(2024, 7, 10), d(2024, 2, 1), d(2024, 2, 29)},
        {"HO02", d(2023, 7, 10), d(2023, 2, 1), d(2023, 2, 28)},
        {"HO02", d(1900, 5, 5), d(1900, 2, 1), d(1900, 2, 28)},
        {"HO02", d(2000, 5, 5), d(2000, 2, 1), d(2000, 2, 29)},
        {"HO11", d(2024, 1, 1), d(2024, 11, 1), d(2024, 11, 30)},
        {"HO", d(2024, 4, 15), d(2024, 4, 1), d(2024, 4, 30)},
        {"DatumPopup_HO03", d(2022, 7, 10), d(2022, 3, 1), d(2022, 3, 31)},
        {"HET", d(2024, 3, 10), d(2024, 3, 4), d(2024, 3, 10)},   // Sunday
        {"HET", d(2024, 3, 11), d(2024, 3, 11), d(2024, 3, 17)},  // Monday
        {"HET", d(2024, 12, 31), d(2024, 12, 30), d(2025, 1, 5)},
        {"NAP", d(2024, 5, 6), d(2024, 5, 6), d(2024, 5, 6)},
        {"EV", d(2021, 6, 6), d(2021, 1, 1), d(2021, 12, 31)},
        {"F1", d(2021, 9, 6), d(2021, 1, 1), d(2021, 6, 30)},
        {"F2", d(2021, 1, 6), d(2021, 7, 1), d(2021, 12, 31)},
        {"N2", d(2021, 1, 6), d(2021, 4, 1), d(2021, 6, 30)},
        {"N4", d(2021, 1, 6), d(2021, 10, 1), d(2021, 12, 31)},
        // No reference: today (2024-03-07 on the test clock).
        {"N3", QDate(), d(2024, 7, 1), d(2024, 9, 30)},
        {"HET", QDate(), d(2024, 3, 4), d(2024, 3, 10)},
    };
    for (const auto &e : esetek) {
        // tol is both input and output: it carries the reference day in and the first day of the
        // period out, so a caller that still needs the reference must keep a copy.
        QDate tol = e.ref, ig;
        EXPECT_TRUE(IdoszakHatarok(tol, ig, QString::fromLatin1(e.kod))) << e.kod;
        EXPECT_EQ(tol, e.tol) << e.kod << " " << e.ref.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(ig, e.ig) << e.kod << " " << e.ref.toString(Qt::ISODate).toStdString();
    }
    // Unknown codes leave both dates alone; "-" keeps an empty from-date empty.
    for (const char *kod : {"-", "HO13", "HOxx", "XY", ""}) {
        // ig starts with a date so that an overwrite would show; tol starts empty and must not
        // turn into today.
        QDate tol, ig = d(2020, 1, 1);
        EXPECT_FALSE(IdoszakHatarok(tol, ig, QString::fromLatin1(kod))) << kod;
        EXPECT_FALSE(tol.isValid()) << kod;
        EXPECT_EQ(ig, d(2020, 1, 1)) << kod;
    }
}

TEST_F(Idoszak, DefaultPeriodComesFromTheSetting)
{
    QDate tol, ig;
    AlapIdoszak(tol, ig);
    EXPECT_EQ(tol, d(2024, 1, 1));
    EXPECT_EQ(ig, d(2024, 12, 31));
    // The dates of the first call are still in tol and ig. IdoszakHatarok leaves both alone for
    // "-", so AlapIdoszak has to empty them itself.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Szűrés dátum intervallum"), QStringLiteral("-"));
    AlapIdoszak(tol, ig);
    EXPECT_FALSE(tol.isValid());
    EXPECT_FALSE(ig.isValid());
    // Both dates are empty at this point, so the week is the one around today, 7 March, and starts
    // on Monday, 4 March.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Szűrés dátum intervallum"), QStringLiteral("HET"));
    AlapIdoszak(tol, ig);
    EXPECT_EQ(tol, d(2024, 3, 4));
}

TEST(Nevek, MonthsAndWeekdays)
{
    const QStringList honapok = {QStringLiteral("január"), QStringLiteral("február"), QStringLiteral("március"),
                                 QStringLiteral("április"), QStringLiteral("május"), QStringLiteral("június"),
                                 QStringLiteral("július"), QStringLiteral("augusztus"), QStringLiteral("szeptember"),
                                 QStringLiteral("október"), QStringLiteral("november"), QStringLiteral("december")};
    const QStringList rovid = {QStringLiteral("jan."), QStringLiteral("febr."), QStringLiteral("márc."),
                               QStringLiteral("ápr."), QStringLiteral("máj."), QStringLiteral("jún."),
                               QStringLiteral("júl."), QStringLiteral("aug."), QStringLiteral("szept."),
                               QStringLiteral("okt."), QStringLiteral("nov."), QStringLiteral("dec.")};
    for (int i = 1; i <= 12; ++i) {
        EXPECT_EQ(HonapNev(i), honapok[i - 1]);
        EXPECT_EQ(HonapNev(i, true), rovid[i - 1]);
    }
    EXPECT_EQ(HonapNev(0), QString());
    EXPECT_EQ(HonapNev(13, true), QString());
    // Day 1 is Sunday, 7 is Saturday and 8 is Sunday again. A Qt weekday plus one therefore works
    // for the whole week: Sunday is 7 there and becomes 8.
    const QStringList napok = {QStringLiteral("vasárnap"), QStringLiteral("hétfő"), QStringLiteral("kedd"),
                               QStringLiteral("szerda"), QStringLiteral("csütörtök"), QStringLiteral("péntek"),
                               QStringLiteral("szombat"), QStringLiteral("vasárnap")};
    for (int i = 1; i <= 8; ++i) EXPECT_EQ(NapNev(i), napok[i - 1]);
    EXPECT_EQ(NapNev(0), QString());
    EXPECT_EQ(NapNev(9), QString());
}

TEST_F(Idoszak, QuickPeriodMenuFillsThePairOfItsTag)
{
    QWidget ablak;
    auto *tol1 = SzuresDatumMezo(&ablak);
    auto *ig1 = SzuresDatumMezo(&ablak);
    auto *tol2 = SzuresDatumMezo(&ablak);
    auto *ig2 = SzuresDatumMezo(&ablak);
    auto *menu = new GyorsIdoszakMenu(&ablak);
    // One menu serves both date pairs; the number given to gomb() is the tag under which a pair is
    // found later.
    QToolButton *g1 = menu->gomb(1, tol1, ig1, &ablak);
    menu->gomb(2, tol2, ig2, &ablak);
    EXPECT_EQ(g1->toolTip(), QStringLiteral("Gyakran használt időszakok"));

    QStringList nevek, feliratok;
    for (QAction *a : menu->actions()) {
        nevek << a->objectName();
        feliratok << a->text();
    }
    // 12 months, 4 quarters, 2 halves and the year. A separator would count as an action too, so
    // there is none.
    EXPECT_EQ(nevek.size(), 19);
    EXPECT_EQ(nevek.first(), QStringLiteral("DatumPopup_HO01"));
    EXPECT_EQ(nevek.mid(12), (QStringList{QStringLiteral("DatumPopup_N1"), QStringLiteral("DatumPopup_N2"),
                                          QStringLiteral("DatumPopup_N3"), QStringLiteral("DatumPopup_N4"),
                                          QStringLiteral("DatumPopup_F1"), QStringLiteral("DatumPopup_F2"),
                                          QStringLiteral("DatumPopup_EV")}));
    EXPECT_EQ(feliratok.mid(9, 6), (QStringList{QStringLiteral("Október"), QStringLiteral("November"),
                                                QStringLiteral("December"), QStringLiteral("1. negyedév"),
                                                QStringLiteral("2. negyedév"), QStringLiteral("3. negyedév")}));
    EXPECT_EQ(feliratok.mid(16), (QStringList{QStringLiteral("1. félév"), QStringLiteral("2. félév"), QStringLiteral("Teljes év")}));

    // Empty from-date: the current year. A from-date already entered gives its year.
    menu->setProperty("tag", 2);
    menu->findChild<QAction *>(QStringLiteral("DatumPopup_N2"))->trigger();
    EXPECT_EQ(tol2->datum(), d(2024, 4, 1));
    EXPECT_EQ(ig2->datum(), d(2024, 6, 30));
    EXPECT_TRUE(tol1->ures());
    // Only the year of the from-date matters: 20 August 2019 with February gives 1 to 28 February
    // 2019, not the 29 days of the clock's 2024.
    tol1->setDatum(d(2019, 8, 20));
    menu->setProperty("tag", 1);
    menu->findChild<QAction *>(QStringLiteral("DatumPopup_HO02"))->trigger();
    EXPECT_EQ(tol1->datum(), d(2019, 2, 1));
    EXPECT_EQ(ig1->datum(), d(2019, 2, 28));
    // A tag with no pair does nothing.
    menu->setProperty("tag", 3);
    // Falling back to the first pair would show as 1 January 2019.
    menu->findChild<QAction *>(QStringLiteral("DatumPopup_EV"))->trigger();
    EXPECT_EQ(tol1->datum(), d(2019, 2, 1));
}

TEST(DatumMezoTeszt, EmptyReadsAsNullAndDeleteEmpties)
{
    QWidget ablak;
    DatumEdit &m = *SzuresDatumMezo(&ablak);
    EXPECT_TRUE(m.ures());
    // An empty field gives an invalid QDate, which is what the date builder takes as no limit.
    EXPECT_FALSE(m.datum().isValid());
    m.setDatum(d(2024, 3, 5));
    EXPECT_EQ(m.datum(), d(2024, 3, 5));
    EXPECT_EQ(m.text(), QStringLiteral("2024.03.05."));
    m.selectAll();
    QTest::keyClick(&m, Qt::Key_Delete);
    EXPECT_TRUE(m.ures());
}

TEST(Feltetel, NumberDateAndTextBuildersGiveTheirLinesValuesAndItems)
{
    Nevtelen n;
    // One case: epit calls a builder, the other fields are what it must leave behind. The values
    // stand in the order of the ? marks in the lines, since they are bound by position.
    struct Eset {
        const char *nev;
        std::function<bool(Feltetelek &, QStringList &)> epit;
        QStringList sorok;
        QVariantList ertekek;
        QString tetel;  // empty: nothing added
    };
    // In the SQL the escape character is a single backslash; the doubling is only C++ spelling.
    const QString likeSz = QStringLiteral(" LIKE ? ESCAPE '\\'");
    // A blank number is no limit, and one that cannot be read is dropped as well. Money is bound
    // in ten-thousandths, so "1 000,5" becomes 10005000, while the description keeps the typed
    // form. In LIKE texts * becomes %, ? becomes _, ** a plain star, and a typed % or _ gets a
    // backslash: "a**b?" as a contained text gives %a*b_%, and "50%_x*" as a beginning gives
    // 50\%\_x%%, its last % added by the mode. Pontosan compares with = and binds the text
    // unchanged. Three columns need the value three times.
    const std::vector<Eset> esetek = {
        {"number from", [](auto &f, auto &l) { return SzamTartomanySzures(f, l, QStringLiteral("5"), QStringLiteral("a sorszám"), QStringLiteral("SORSZAM"), QString()); },
         {QStringLiteral(" AND SORSZAM>=?")}, {qint64(5)}, QStringLiteral("a sorszám nagyobb egyenlő, mint 5,")},
        {"number to", [](auto &f, auto &l) { return SzamTartomanySzures(f, l, QStringLiteral("  "), QStringLiteral("a sorszám"), QStringLiteral("SORSZAM"), QStringLiteral(" 12 ")); },
         {QStringLiteral(" AND SORSZAM<=?")}, {qint64(12)}, QStringLiteral("a sorszám kisebb egyenlő, mint 12,")},
        {"number both", [](auto &f, auto &l) { return SzamTartomanySzures(f, l, QStringLiteral("5"), QStringLiteral("a sorszám"), QStringLiteral("SORSZAM"), QStringLiteral("12")); },
         {QStringLiteral(" AND SORSZAM>=?"), QStringLiteral(" AND SORSZAM<=?")}, {qint64(5), qint64(12)}, QStringLiteral("a sorszám 5 - 12,")},
        {"number not a number", [](auto &f, auto &l) { return SzamTartomanySzures(f, l, QStringLiteral("5'; --"), QStringLiteral("a sorszám"), QStringLiteral("SORSZAM"), QStringLiteral("x")); },
         {}, {}, QString()},
        {"money", [](auto &f, auto &l) { return SzamTartomanySzures(f, l, QStringLiteral("1 000,5"), QStringLiteral("a bevétel"), QStringLiteral("pm.BEVETEL"), QString(), SzamFajta::Penz); },
         {QStringLiteral(" AND pm.BEVETEL>=?")}, {qint64(10005000)}, QStringLiteral("a bevétel nagyobb egyenlő, mint 1 000,5,")},
        {"date to only", [](auto &f, auto &l) { return DatumTartomanySzures(f, l, QStringLiteral("DATUM"), QStringLiteral("a dátum"), d(2024, 1, 31), QDate()); },
         {QStringLiteral(" AND DATUM<=?")}, {d(2024, 1, 31)}, QStringLiteral("a dátum 2024.01.31. dátumig,")},
        {"date both", [](auto &f, auto &l) { return DatumTartomanySzures(f, l, QStringLiteral("DATUM"), QStringLiteral("a dátum"), d(2024, 1, 31), d(2024, 1, 1)); },
         {QStringLiteral(" AND DATUM>=?"), QStringLiteral(" AND DATUM<=?")}, {d(2024, 1, 1), d(2024, 1, 31)}, QStringLiteral("a dátum 2024.01.01. - 2024.01.31.,")},
        {"date none", [](auto &f, auto &l) { return DatumTartomanySzures(f, l, QStringLiteral("DATUM"), QStringLiteral("a dátum"), QDate(), QDate()); },
         {}, {}, QString()},
        {"begins", [](auto &f, auto &l) { return SzovegSzures(f, l, QStringLiteral("50%_x*"), QStringLiteral("a partner neve"), QStringLiteral("UGYFELNEV"), Kezdodik); },
         {QStringLiteral(" AND UGYFELNEV") + likeSz}, {QStringLiteral("50\\%\\_x%%")}, QStringLiteral("a partner neve \"50%_x*\" részlettel kezdődik,")},
        {"exact with apostrophe", [](auto &f, auto &l) { return SzovegSzures(f, l, QStringLiteral("O'Brien a**b"), QStringLiteral("a partner neve"), QStringLiteral("UGYFELNEV"), Pontosan); },
         {QStringLiteral(" AND UGYFELNEV = ?")}, {QStringLiteral("O'Brien a**b")}, QStringLiteral("a partner neve: \"O'Brien a**b\",")},
        {"contains", [](auto &f, auto &l) { return SzovegSzures(f, l, QStringLiteral("a**b?"), QStringLiteral("a szöveg"), QStringLiteral("SZOVEG1"), Tartalmazza); },
         {QStringLiteral(" AND SZOVEG1") + likeSz}, {QStringLiteral("%a*b_%")}, QStringLiteral("a szöveg \"a**b?\" részletet tartalmazza,")},
        {"blanks are a text", [](auto &f, auto &l) { return SzovegSzures(f, l, QStringLiteral(" "), QStringLiteral("a szöveg"), QStringLiteral("SZOVEG1"), Pontosan); },
         {QStringLiteral(" AND SZOVEG1 = ?")}, {QStringLiteral(" ")}, QStringLiteral("a szöveg: \" \",")},
        {"empty text", [](auto &f, auto &l) { return SzovegSzures(f, l, QString(), QStringLiteral("a szöveg"), QStringLiteral("SZOVEG1"), Pontosan); },
         {}, {}, QString()},
        {"unknown mode", [](auto &f, auto &l) { return SzovegSzures(f, l, QStringLiteral("x"), QStringLiteral("a szöveg"), QStringLiteral("SZOVEG1"), 3); },
         {}, {}, QString()},
        {"three columns begins", [](auto &f, auto &l) { return HaromOszlopSzovegSzures(f, l, QStringLiteral("BT-"), QStringLiteral("a bizonylatszám"), QStringLiteral("BIZONYLATSZAM"), Kezdodik); },
         {QStringLiteral(" AND (BIZONYLATSZAM1") + likeSz + QStringLiteral(" OR BIZONYLATSZAM2") + likeSz + QStringLiteral(" OR BIZONYLATSZAM3") + likeSz + u')'},
         {QStringLiteral("BT-%"), QStringLiteral("BT-%"), QStringLiteral("BT-%")}, QStringLiteral("a bizonylatszám \"BT-\" részlettel kezdődik,")},
        {"three columns exact", [](auto &f, auto &l) { return HaromOszlopSzovegSzures(f, l, QStringLiteral("Posta"), QStringLiteral("a jogcím"), QStringLiteral("pm.JOGCIM"), Pontosan); },
         {QStringLiteral(" AND (pm.JOGCIM1 = ? OR pm.JOGCIM2 = ? OR pm.JOGCIM3 = ?)")},
         {QStringLiteral("Posta"), QStringLiteral("Posta"), QStringLiteral("Posta")}, QStringLiteral("a jogcím: \"Posta\",")},
    };
    for (const Eset &e : esetek) {
        Feltetelek f(n.k);
        // The list already holds an item of an earlier filter, so the comparison shows that a
        // builder appends its own and that one returning false leaves the list as it was.
        QStringList leiras{QStringLiteral("előző,")};
        const bool lett = e.epit(f, leiras);
        EXPECT_EQ(lett, !e.tetel.isEmpty()) << e.nev;
        EXPECT_EQ(f.sorok(), e.sorok) << e.nev;
        EXPECT_EQ(f.ertekek(), e.ertekek) << e.nev;
        QStringList varhato{QStringLiteral("előző,")};
        if (!e.tetel.isEmpty()) varhato << e.tetel;
        EXPECT_EQ(leiras, varhato) << e.nev;
    }
    // Columns are the program's own names only.
    Feltetelek f(n.k);
    QStringList l;
    // A column name becomes part of the statement and cannot be bound like a value, so it is
    // checked instead: one prefix as in pm.JOGCIM passes, while further SQL or a second dot
    // throws.
    EXPECT_THROW(SzovegSzures(f, l, QStringLiteral("x"), QStringLiteral("c"), QStringLiteral("NEV; DROP TABLE X"), Kezdodik), ZskHiba);
    EXPECT_THROW(SzamTartomanySzures(f, l, QStringLiteral("1"), QStringLiteral("c"), QStringLiteral("a.b.c"), QString()), ZskHiba);
}

TEST(Feltetel, GroupConditionLinesAndDeniedDesks)
{
    Nevtelen n;
    // The unticked desk stands between the two ticked ones, so OR has to be placed by the ticked
    // entries and not by array position.
    TSzuresCsopArray penztarak = {{QStringLiteral("1"), QStringLiteral("Központi"), true},
                                  {QStringLiteral("3"), QStringLiteral("Kassza 3"), false},
                                  {QStringLiteral("2"), QStringLiteral("Bolt"), true}};
    {
        Feltetelek f(n.k);
        QStringList l;
        ASSERT_TRUE(CsoportSzures(f, l, penztarak, QStringLiteral("a pénztár neve"), QStringLiteral("p.id")));
        EXPECT_EQ(f.sorok(), (QStringList{QStringLiteral(" AND ("), QStringLiteral("p.id = ? OR"), QStringLiteral("p.id = ? "),
                                          QStringLiteral(")")}));
        EXPECT_EQ(f.ertekek(), (QVariantList{QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_EQ(l, QStringList{QStringLiteral("a pénztár neve \"Központi\", \"Bolt\",")});
    }
    {
        // The key NULL asks for rows without a value.
        TSzuresCsopArray felhasznalok = {{QStringLiteral("NULL"), QStringLiteral("Rendszergazda"), true},
                                         {QStringLiteral("anna"), QStringLiteral("Kiss Anna"), false}};
        Feltetelek f(n.k);
        QStringList l;
        ASSERT_TRUE(CsoportSzures(f, l, felhasznalok, QStringLiteral("a rögzítő"), QStringLiteral("FELHASZNALONEV")));
        // In SQL a comparison with NULL by = is never true, hence the separate form. It has no ?
        // mark, so no value may be added for it.
        EXPECT_EQ(f.sorok(), (QStringList{QStringLiteral(" AND ("), QStringLiteral("FELHASZNALONEV is NULL "), QStringLiteral(")")}));
        EXPECT_TRUE(f.ertekek().isEmpty());
        EXPECT_EQ(l, QStringList{QStringLiteral("a rögzítő \"Rendszergazda\",")});
        CsoportTorles(felhasznalok);
        EXPECT_FALSE(CsoportSzures(f, l, felhasznalok, QStringLiteral("a rögzítő"), QStringLiteral("FELHASZNALONEV")));
        // The three lines are those of the first call; the call without ticks added nothing.
        EXPECT_EQ(f.sorok().size(), 3);
    }
    {
        // Denied desks win over the ticks, also when nothing is ticked.
        const QList<qint64> tiltott = PenztarAzonositok(QStringLiteral("(3,7)"));
        EXPECT_EQ(tiltott, (QList<qint64>{3, 7}));
        EXPECT_TRUE(PenztarAzonositok(QString()).isEmpty());
        TSzuresCsopArray ures = penztarak;
        CsoportTorles(ures);
        for (const TSzuresCsopArray *t : {&penztarak, &ures}) {
            Feltetelek f(n.k);
            QStringList l;
            ASSERT_TRUE(CsoportSzures(f, l, *t, QStringLiteral("a pénztár neve"), QStringLiteral("p.id"), tiltott));
            // Both arrays give the same line, built from the denied IDs alone: desk 7 is excluded
            // although the array does not contain it. These IDs are bound as numbers, while the
            // ticked keys above are bound as text.
            EXPECT_EQ(f.sorok(), QStringList{QStringLiteral(" AND (p.id not in (?,?) ) ")});
            EXPECT_EQ(f.ertekek(), (QVariantList{qint64(3), qint64(7)}));
            EXPECT_EQ(l, QStringList{QStringLiteral("csak a kezelésre jogosult pénztárak,")});
        }
        // Only the cash desk label looks at the denied list.
        Feltetelek f(n.k);
        QStringList l;
        // With this label and column the denied IDs are ignored, and as nothing is ticked, no
        // condition is added.
        EXPECT_FALSE(CsoportSzures(f, l, ures, QStringLiteral("a pénznem"), QStringLiteral("p.PENZNEM"), tiltott));
    }
}

TEST(Feltetel, FinishingTheDescription)
{
    Nevtelen n;
    Feltetelek f(n.k);
    QStringList l;
    SzovegSzures(f, l, QStringLiteral("Bolt"), QStringLiteral("a partner neve"), QStringLiteral("UGYFELNEV"), Pontosan);
    // The upper date comes first among the arguments and is empty here, so the item describes a
    // from-date only.
    DatumTartomanySzures(f, l, QStringLiteral("DATUM"), QStringLiteral("a dátum"), QDate(), d(2024, 3, 1));
    // Turns the comma at the end of the last item into a period and leaves the commas before it.
    // It belongs after the last builder call, because a later item would follow a closed sentence.
    SzuresLeirasLezaras(l);
    EXPECT_EQ(l, (QStringList{QStringLiteral("a partner neve: \"Bolt\","), QStringLiteral("a dátum 2024.03.01. dátumtól.")}));
    QStringList pontos{QStringLiteral("a partner neve: \"Bolt\",")};
    SzuresLeirasLezaras(pontos);
    EXPECT_EQ(pontos.last(), QStringLiteral("a partner neve: \"Bolt\"."));
    // A period already stands before the comma, so only the comma goes: "stb.," becomes "stb." and
    // does not end in two periods.
    QStringList pontra{QStringLiteral("a megjegyzés: stb.,")};
    SzuresLeirasLezaras(pontra);
    EXPECT_EQ(pontra.last(), QStringLiteral("a megjegyzés: stb."));
    QStringList ures;
    SzuresLeirasLezaras(ures);
    EXPECT_TRUE(ures.isEmpty());
    // The tip is a heading and then one line for each item, with a line break after the last one
    // too.
    EXPECT_EQ(SzuresJelzoTipp(l), QStringLiteral("Szűrőfeltételek:\na partner neve: \"Bolt\",\na dátum 2024.03.01. dátumtól.\n"));
}

TEST(Rendezes, MenuItemsClicksAndColumnTitles)
{
    // ID has false as its sixth value and SUMFORGALOM has true as its seventh; neither of them
    // gets menu items below.
    QList<ListaOszlop> oszlopok;
    oszlopok << ListaOszlop{QStringLiteral("MEGNEVEZES"), QStringLiteral("Pénztár neve")}
             << ListaOszlop{QStringLiteral("ID"), QStringLiteral("Azonosító"), 5, Qt::AlignRight, QString(), false}
             << ListaOszlop{QStringLiteral("SUMFORGALOM"), QStringLiteral("Időszaki forgalom"), 18, Qt::AlignRight, QString(), true, true}
             << ListaOszlop{QStringLiteral("PENZNEM"), QStringLiteral("Pénznem")};
    QMenu menu;
    Rendezes kapott;
    // The current column is given in small letters and still matches PENZNEM; with DESC the tick
    // falls on the fourth item. The callback passes the chosen action to RendezesValasztas, which
    // reads column and direction back from it.
    RendezesMenu(&menu, oszlopok, QStringLiteral("penznem"), [&](QAction *a) { kapott = RendezesValasztas(a); }, QStringLiteral("DESC"));
    QStringList feliratok;
    QList<bool> pipak;
    for (QAction *a : menu.actions()) {
        feliratok << a->text();
        pipak << a->isChecked();
    }
    EXPECT_EQ(feliratok, (QStringList{QStringLiteral("Pénztár neve (növekvő)"), QStringLiteral("Pénztár neve (csökkenő)"),
                                      QStringLiteral("Pénznem (növekvő)"), QStringLiteral("Pénznem (csökkenő)")}));
    EXPECT_EQ(pipak, (QList<bool>{false, false, false, true}));
    // A column has two neighbouring items, ascending first, so position 1 is the first column
    // descending and position 2 the next one ascending.
    menu.actions().at(1)->trigger();
    EXPECT_EQ(kapott, (Rendezes{QStringLiteral("MEGNEVEZES"), QStringLiteral("DESC")}));
    menu.actions().at(2)->trigger();
    EXPECT_EQ(kapott, (Rendezes{QStringLiteral("PENZNEM"), QStringLiteral("ASC")}));

    QList<ListaOszlop> sok;
    // Two directions for 200 columns would need 400 items; the menu stops at 255.
    for (int i = 0; i < 200; ++i) sok << ListaOszlop{QStringLiteral("M%1").arg(i), QStringLiteral("M%1").arg(i)};
    RendezesMenu(&menu, sok, QString(), {}, QStringLiteral("ASC"));
    EXPECT_EQ(menu.actions().size(), 255);

    // A click on the current column turns its direction round, and a click on another one starts
    // ascending. SUMFORGALOM cannot be sorted by, so a click on it returns the order unchanged.
    const Rendezes akt{QStringLiteral("MEGNEVEZES"), QStringLiteral("ASC")};
    EXPECT_EQ(RendezesOszlopKattintas(akt, oszlopok[0]), (Rendezes{QStringLiteral("MEGNEVEZES"), QStringLiteral("DESC")}));
    EXPECT_EQ(RendezesOszlopKattintas({QStringLiteral("MEGNEVEZES"), QStringLiteral("DESC")}, oszlopok[0]), akt);
    EXPECT_EQ(RendezesOszlopKattintas(akt, oszlopok[3]), (Rendezes{QStringLiteral("PENZNEM"), QStringLiteral("ASC")}));
    EXPECT_EQ(RendezesOszlopKattintas(akt, oszlopok[2]), akt);
    EXPECT_EQ(RendezesFelirat(QStringLiteral("Pénztár neve"), QStringLiteral("DESC")), QStringLiteral("Pénztár neve szerint csökkenő"));
    EXPECT_EQ(RendezesFelirat(QStringLiteral("Pénznem"), QStringLiteral("ASC")), QStringLiteral("Pénznem szerint növekvő"));
}
