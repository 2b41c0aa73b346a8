// The register on both engines: running balances and period figures, the
// daily-limit marks, the conditions, the continuity repair, sorting, and the
// deletion and spoiling of listed vouchers.
#include "cashbook/regiszter.h"
#include "penztarkozos.h"

using namespace zsk;
using namespace zsk::teszt;

// Builds the register of one desk from a filter and checks what the list shows and what the build
// writes back. A test makes a desk and its vouchers through the fixture, bends rows with plain SQL
// where it needs a state that the normal store would not give, then calls epites and reads the
// rows. A Regiszter keeps the rows of its last build, so a change in the database shows in it
// after another epites. A list filtered by dates alone may repair stored numbers during the build;
// other conditions switch that off. The last tests need no desk: they check the column sets and
// the forint values directly.
class Regiszterek : public PenztarTeszt {
protected:
    // Sets the two dates and nothing else, so a list built from it counts as filtered by dates
    // alone and the continuity repair may run. Tests that need more add their conditions to the
    // copy they get.
    static RegiszterSzures ev(int e)
    {
        RegiszterSzures sz;
        sz.tol = QDate(e, 1, 1);
        sz.ig = QDate(e, 12, 31);
        return sz;
    }
    // Joins the balances in the present row order, so one comparison covers both the values and
    // the sorting. The fraction is dropped, which is enough for tests that store whole amounts.
    static std::string egyenlegek(const Regiszter &r)
    {
        QStringList l;
        for (int i = 0; i < r.darab(); ++i) l << QString::number(r.sor(i).egyenleg.egeszResz());
        return l.join(u' ').toStdString();
    }
    // Reads the numbers as the list shows them, year included; sorszam takes a voucher id instead
    // and so checks the stored number apart from the list.
    static std::string szamok(const Regiszter &r)
    {
        QStringList l;
        for (int i = 0; i < r.darab(); ++i) l << r.sorszamSzoveg(r.sor(i));
        return l.join(u' ').toStdString();
    }
    // Says yes to whatever is asked, so the outcome of a deletion or spoiling depends on its own
    // checks and not on the user's answer.
    static bool igen(const QString &, const QString &) { return true; }
};
ZSK_MINDKET_MOTORON(Regiszterek);

TEST_P(Regiszterek, DateFilteredListStartsAtTheBalanceBeforeThePeriod)
{
    const int p = penztar({.nyito = 1000});
    bizonylat(p, "B", QDate(2023, 12, 30), 500);
    bizonylat(p, "B", QDate(2024, 1, 5), 200);
    const qint64 kiadas = bizonylat(p, "K", QDate(2024, 1, 6), 300);
    bizonylat(p, "B", QDate(2024, 1, 6), 50);
    // The flag is set by SQL, past the question and the checks of RegiszterRontas, because this
    // test is about how the build treats a voucher that is already spoiled.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T' WHERE ID = ?"), {kiadas});

    Regiszter r(c(), p);
    ASSERT_TRUE(r.epites(ev(2024)));
    EXPECT_TRUE(r.csakDatum());
    // 1000 of opening balance plus the 500 received on 30 December 2023.
    EXPECT_EQ(r.nyito(), Penz::egeszbol(1500));
    // The spoiled expense carries the unchanged balance and stays out of the totals.
    EXPECT_EQ(egyenlegek(r), "1700 1700 1750");
    EXPECT_EQ(r.zaro(), Penz::egeszbol(1750));
    // 200 + 50 of the year; the 500 of December is part of the opening figure and must not be
    // counted again as a receipt.
    EXPECT_EQ(r.bevetelOsszesen(), Penz::egeszbol(250));
    EXPECT_EQ(r.kiadasOsszesen(), Penz());

    // Without a from date the list starts at the opening balance.
    RegiszterSzures mind;
    ASSERT_TRUE(r.epites(mind));
    // The December receipt is now a row of its own, so the start falls back to 1000 while the
    // closing figure stays 1000 + 500 + 200 + 50 = 1750.
    EXPECT_EQ(r.nyito(), Penz::egeszbol(1000));
    EXPECT_EQ(r.darab(), 4);
    EXPECT_EQ(r.zaro(), Penz::egeszbol(1750));
}

TEST_P(Regiszterek, NameFilterSumsOnlyTheListedVouchersAndRepairsNothing)
{
    const int p = penztar({.nyito = 1000});
    bizonylat(p, "B", QDate(2024, 2, 1), 100);
    const qint64 b = bizonylat(p, "B", QDate(2024, 2, 2), 40);
    // The name gives the filter something to find, and number 7 after number 1 makes a gap that
    // the build could repair.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET UGYFELNEV = 'Nagy Éva', SORSZAM = 7 WHERE ID = ?"), {b});

    RegiszterSzures sz = ev(2024);
    sz.nev = QStringLiteral("nagy");
    sz.nevMod = Kezdodik;
    Regiszter r(c(), p);
    ASSERT_TRUE(r.epites(sz));
    EXPECT_FALSE(r.csakDatum());
    EXPECT_TRUE(r.szurt());
    // The balance counts up from zero over the listed rows: 40, not the desk's real 1000 + 100 +
    // 40 = 1140.
    EXPECT_EQ(egyenlegek(r), "40");
    EXPECT_EQ(r.nyito(), Penz());
    EXPECT_EQ(sorszam(b), 7) << "no numbering repair on a list filtered by more than dates";

    // The same list filtered by dates alone repairs the gap.
    ASSERT_TRUE(r.epites(ev(2024)));
    // The repair went into the database as well: this reads the voucher by its id, the next check
    // reads the list.
    EXPECT_EQ(sorszam(b), 2);
    EXPECT_EQ(szamok(r), "2024-00001 2024-00002");
}

TEST_P(Regiszterek, ConditionsSelectTheRightVouchers)
{
    const int p = penztar({.penznem = QStringLiteral("EUR"), .tizedesek = 2});
    // The last argument is the rate. This receipt has one, the two vouchers stored with 0 count as
    // having none, which gives the 1 and 2 of the rate cases.
    bizonylat(p, "B", QDate(2024, 3, 1), 100, 390.5);
    const qint64 k1 = bizonylat(p, "K", QDate(2024, 3, 2), 30, 0);
    bizonylat(p, "B", QDate(2024, 3, 3), 5, 0);
    // Only the expense gets a user name and attachments. The other two keep no user name and are
    // found by the administrator case through the word NULL.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET FELHASZNALONEV = 'anna', MELLEKLET = 2 WHERE ID = ?"), {k1});

    // A case changes a filter that already holds the dates of 2024 and names the number of
    // vouchers that must remain.
    struct Eset {
        const char *nev;
        std::function<void(RegiszterSzures &)> beallit;
        int darab;
    };
    // The three vouchers are receipt 100, expense 30 and receipt 5, numbered 1 to 3. A receipt
    // range from 50 therefore keeps one of the two receipts, and a number range from 2 keeps the
    // last two vouchers.
    const std::vector<Eset> esetek = {
        {"receipts only", [](RegiszterSzures &s) { s.bevetel = true; }, 2},
        {"expenses only", [](RegiszterSzures &s) { s.kiadas = true; }, 1},
        {"both switches: no type condition", [](RegiszterSzures &s) { s.bevetel = s.kiadas = true; }, 3},
        {"receipt range", [](RegiszterSzures &s) { s.bevetel = true; s.bevetelTol = Penz::egeszbol(50); }, 1},
        {"with rate", [](RegiszterSzures &s) { s.arfolyam = ArfolyamAllapot::CsakArfolyammal; }, 1},
        {"without rate", [](RegiszterSzures &s) { s.arfolyam = ArfolyamAllapot::CsakArfolyamNelkul; }, 2},
        {"attachments 1..3", [](RegiszterSzures &s) { s.mellekletTol = 1; s.mellekletIg = 3; }, 1},
        {"number range", [](RegiszterSzures &s) { s.sorszamTol = QStringLiteral("2"); }, 2},
        {"user anna", [](RegiszterSzures &s) { s.felhasznalok = {{QStringLiteral("anna"), QStringLiteral("Anna"), true}}; }, 1},
        {"administrator (no user name)", [](RegiszterSzures &s) { s.felhasznalok = {{QStringLiteral("NULL"), QStringLiteral("Rendszergazda"), true}}; }, 2},
        {"title contains", [](RegiszterSzures &s) { s.jogcim = QStringLiteral("lőle"); s.jogcimMod = Tartalmazza; }, 3},
    };
    Regiszter r(c(), p);
    for (const Eset &e : esetek) {
        // A fresh filter for each case, so that the conditions of one do not narrow the next.
        RegiszterSzures sz = ev(2024);
        e.beallit(sz);
        ASSERT_TRUE(r.epites(sz)) << e.nev;
        EXPECT_EQ(r.darab(), e.darab) << e.nev;
        // Both type switches together exclude nothing, so that list still counts as filtered by
        // dates alone. The check finds this case by the start of its name: renaming it breaks the
        // test.
        EXPECT_EQ(r.csakDatum(), std::string_view(e.nev).starts_with("both")) << e.nev;
    }
}

TEST_P(Regiszterek, DayAboveTheLimitIsMarkedOnItsLastVoucher)
{
    const int p = penztar({.nyito = 0, .maxNapi = 500000});
    bizonylat(p, "B", QDate(2024, 4, 1), 300000);
    // 300 000 + 200 001 = 500 001 closes the day one forint above the limit of 500 000.
    const qint64 utolso = bizonylat(p, "B", QDate(2024, 4, 1), 200001);
    bizonylat(p, "K", QDate(2024, 4, 2), 1);

    Regiszter r(c(), p);
    RegiszterSzures sz = ev(2024);
    ASSERT_TRUE(r.epites(sz));
    ASSERT_EQ(r.darab(), 3);
    // The day is judged by its closing balance, so its earlier voucher carries no mark although
    // the day as a whole is above the limit.
    EXPECT_FALSE(r.sor(0).limitJel);
    EXPECT_TRUE(r.sor(1).limitJel);
    EXPECT_EQ(r.sor(1).id, utolso);
    EXPECT_FALSE(r.sor(2).limitJel) << "500 000 at the end of the second day is not above the limit";
    // A non-empty text from jelentesAkadaly means that the report may not be made; here it names
    // the limit.
    EXPECT_TRUE(r.jelentesAkadaly(sz).contains(QStringLiteral("határértéket")));

    // A name filter drops the limit; the open-ended period is refused for the cash report.
    RegiszterSzures nyitott;
    nyitott.ig = QDate(2024, 12, 31);
    ASSERT_TRUE(r.epites(nyitott));
    // The day above the limit is still in this list, yet the answer is about the missing from
    // date.
    EXPECT_EQ(r.jelentesAkadaly(nyitott), QStringLiteral("A funkció használatához szűrje be a listát tól-ig dátumra!"));
}

TEST_P(Regiszterek, SortingKeepsTheRunningBalances)
{
    const int p = penztar({});
    const qint64 a = bizonylat(p, "B", QDate(2024, 5, 1), 10);
    const qint64 b = bizonylat(p, "B", QDate(2024, 5, 2), 20);
    const qint64 cc = bizonylat(p, "K", QDate(2024, 5, 3), 5);
    // There is no WHERE, so every voucher in the table gets a name; the expense falls to the ELSE
    // branch and becomes Béla.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET UGYFELNEV = CASE WHEN ID = ? THEN 'Ábel' WHEN ID = ? THEN 'Zoltán' ELSE 'Béla' END"),
                    {a, b});

    Regiszter r(c(), p);
    ASSERT_TRUE(r.epites(ev(2024)));
    // The second argument asks for descending order, so the rows must come as Zoltán, Béla, Ábel.
    r.rendezes(RO::Ugyfelnev, true);
    EXPECT_EQ(r.rendezesFelirat(), QStringLiteral("Sorrend:Név szerint csökkenő"));
    ASSERT_EQ(r.darab(), 3);
    EXPECT_EQ(r.sor(0).id, b);
    EXPECT_EQ(r.sor(1).id, cc);
    EXPECT_EQ(r.sor(2).id, a) << "Á sorts with A, before B";
    // Each row takes along the balance it had in date order, 10, 30 and 25 for the three days.
    // Adding up again in the sorted order would give other figures.
    EXPECT_EQ(egyenlegek(r), "30 25 10");
    // The closing balance belongs to the last voucher by date, which now stands in the middle row.
    EXPECT_EQ(r.zaro(), Penz::egeszbol(25));
    // The balance and the number are stored columns of the list: they sort too.
    r.rendezes(RO::Egyenleg, false);
    EXPECT_EQ(r.rendezoOszlop(), RO::Egyenleg);
    // Ascending by balance the rows are the first, the third and the second voucher by date.
    EXPECT_EQ(egyenlegek(r), "10 25 30");
    r.rendezes(RO::CalcSorszam, true);
    EXPECT_EQ(r.sor(0).id, cc); // 2024-00003 first
    // Rebuilding keeps the chosen order.
    r.rendezes(RO::Ugyfelnev, true);
    ASSERT_TRUE(r.epites(ev(2024)));
    // In date order the voucher of 10 would be first, so finding Zoltán here shows that the build
    // sorted again by itself.
    EXPECT_EQ(r.sor(0).id, b);
}

TEST_P(Regiszterek, DeletingTheFirstVoucherOfAYearRenumbersTheRest)
{
    const int p = penztar({});
    const qint64 elso = bizonylat(p, "B", QDate(2024, 1, 2), 10);
    bizonylat(p, "B", QDate(2024, 1, 3), 10);
    bizonylat(p, "K", QDate(2024, 1, 4), 5);
    Regiszter r(c(), p);
    ASSERT_TRUE(r.epites(ev(2024)));

    QString kerdesCim;
    // The question is answered with yes and its title is kept, to see which voucher the user was
    // asked about.
    const RegiszterMuvelet e = RegiszterTorles(c(), r.penztar(), r.sor(0), r.lezarva(), [&](const QString &cim, const QString &) {
        kerdesCim = cim;
        return true;
    });
    EXPECT_EQ(e.allapot, RegiszterMuvelet::Rendben) << e.uzenet.toStdString();
    // The title shows the number from before the deletion; afterwards the same number belongs to
    // the next voucher.
    EXPECT_EQ(kerdesCim, QStringLiteral("Törlés (2024-00001)"));
    // The list still holds the deleted row until it is built again, and the next checks need the
    // new numbers.
    ASSERT_TRUE(r.epites(ev(2024)));
    EXPECT_EQ(szamok(r), "2024-00001 2024-00002");
    // An id that is not in the list gives -1.
    EXPECT_EQ(r.pozicio(elso), -1);

    // Gone meanwhile; in the closed period; in strict mode.
    RegiszterSor regi;
    // A row put together by hand, standing for a list that was built before the voucher was
    // deleted. The deletion has to look the id up in the database to notice.
    regi.id = elso;
    regi.datum = QDate(2024, 1, 2);
    EXPECT_EQ(RegiszterTorles(c(), r.penztar(), regi, r.lezarva(), igen).uzenet, QStringLiteral("A tételt időközben egy másik felhasználó törölte!"));
    // The first row is now the voucher of 3 January, so closing on that same day also checks that
    // the closed-until date belongs to the closed period.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 1, 3), p});
    EXPECT_EQ(RegiszterTorles(c(), r.penztar(), r.sor(0), r.lezarva(), igen).uzenet,
              QStringLiteral("A kijelölt tétel lezárt időszakot érint, ezért nem törölhető!"))
        << "the closed-until date is read again before writing";
    // The closed-until date is cleared in the same step, so strict mode alone can be the reason
    // for the refusal below.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = NULL, SZIGORUMOD = 1 WHERE ID = ?"), {p});
    EXPECT_EQ(RegiszterTorles(c(), r.penztar(), r.sor(1), r.lezarva(), igen).allapot, RegiszterMuvelet::Elutasitva);
    EXPECT_EQ(r.darab(), 2);
}

TEST_P(Regiszterek, SpoilingAReceiptThatLaterExpensesNeedIsRefused)
{
    const int p = penztar({});
    bizonylat(p, "B", QDate(2024, 6, 1), 100);
    bizonylat(p, "K", QDate(2024, 6, 2), 80);
    Regiszter r(c(), p);
    ASSERT_TRUE(r.epites(ev(2024)));
    // Without the receipt of 100 the expense of 80 on the next day would take the balance to -80.
    const RegiszterMuvelet bev = RegiszterRontas(c(), r.penztar(), r.sor(0), r.lezarva(), igen);
    EXPECT_EQ(bev.uzenet, QStringLiteral("A tétel nem rontható le, mert lerontás esetén a későbbiekben az egyenleg mínuszba fordulna!"));

    // Spoiling an expense can only raise the later balances, so nothing stands in its way; the
    // desk then closes at 100 instead of 20.
    const RegiszterMuvelet kia = RegiszterRontas(c(), r.penztar(), r.sor(1), r.lezarva(), igen);
    EXPECT_EQ(kia.allapot, RegiszterMuvelet::Rendben);
    ASSERT_TRUE(r.epites(ev(2024)));
    EXPECT_TRUE(r.sor(1).rontott);
    EXPECT_EQ(r.sorszamSzoveg(r.sor(1)), QStringLiteral("2024-00002")) << "a spoiled voucher keeps its number";
    EXPECT_EQ(r.zaro(), Penz::egeszbol(100));
    EXPECT_EQ(RegiszterRontas(c(), r.penztar(), r.sor(1), r.lezarva(), igen).uzenet, QStringLiteral("A kijelölt tétel már le van rontva!"));
}

TEST_P(Regiszterek, AnotherConnectionsOutOfOrderVoucherIsRepairedByTheBuild)
{
    const int p = penztar({});
    bizonylat(p, "B", QDate(2024, 7, 1), 10);
    bizonylat(p, "B", QDate(2024, 7, 3), 10);
    // Another workstation stored a voucher dated between them with a number
    // taken at the same time as someone else's.
    Kapcsolat masik(KapcsolatSzerep::Ceges, QStringLiteral("zsk_regiszter_masik"));
    ASSERT_TRUE(masik.kapcsolodas(adatok(), QStringLiteral("zs_kasszak_Teszt")));
    // The SQL goes around BizonylatMentes, which would have shifted the others. Number 2 now
    // stands on both 2 and 3 July. Amounts are stored in ten-thousandths, so 50000 is 5.
    masik.vegrehajtas(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, BEVETEL, KIADAS, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, "
                                     "OSSZEG1, PENZTARID) VALUES ('B', 2, 50000, 0, ?, 'X', '', '', 50000, ?)"),
                      {QDate(2024, 7, 2), p});
    masik.bontas();

    Regiszter r(c(), p);
    // Starts as true, so false afterwards proves that the build set it.
    bool figyelmeztetes = true;
    ASSERT_TRUE(r.epites(ev(2024), [](int) {}, &figyelmeztetes));
    EXPECT_FALSE(figyelmeztetes);
    EXPECT_EQ(szamok(r), "2024-00001 2024-00002 2024-00003");
    // The stored rows follow the dates too: the voucher of 2 July keeps 2 and the one of 3 July
    // moves on to 3.
    EXPECT_EQ(sorrend(p).join(u' ').toStdString(), "0701:B1 0702:B2 0703:B3");
}

TEST_P(Regiszterek, AGapInsideTheClosedPeriodIsNeitherRepairedNorWarnedAbout)
{
    const int p = penztar({});
    bizonylat(p, "B", QDate(2024, 1, 5), 10);
    const qint64 torolt = bizonylat(p, "B", QDate(2024, 1, 10), 10);
    bizonylat(p, "B", QDate(2024, 1, 20), 10);
    const qint64 feb = bizonylat(p, "B", QDate(2024, 2, 5), 10);
    // Number 2 went missing before January was closed; nothing may renumber January now.
    c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID = ?"), {torolt});
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 1, 31), p});

    Regiszter r(c(), p);
    // Counts the calls of the function handed to epites. It must stay 0: a gap that may not be
    // repaired is no reason to call it.
    int varakozasok = 0;
    bool figyelmeztetes = true;
    ASSERT_TRUE(r.epites(ev(2024), [&varakozasok](int) { ++varakozasok; }, &figyelmeztetes));
    EXPECT_FALSE(figyelmeztetes);
    EXPECT_EQ(varakozasok, 0);
    // The run goes on from 3, the last number in the closed January, and not from the two vouchers
    // left there.
    EXPECT_EQ(sorszam(feb), 4);

    // After the closed period the counters go on from its last number: a gap there is repaired.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = 7 WHERE ID = ?"), {feb});
    ASSERT_TRUE(r.epites(ev(2024), [&varakozasok](int) { ++varakozasok; }, &figyelmeztetes));
    EXPECT_FALSE(figyelmeztetes);
    // 7 becomes 3 + 1 = 4, while January keeps its 1 and 3.
    EXPECT_EQ(sorszam(feb), 4);
    EXPECT_EQ(szamok(r), "2024-00001 2024-00003 2024-00004");
}

TEST(RegiszterValtozatok, ColumnsFollowTheVariant)
{
    struct Eset {
        // The first flag chooses between SIMPLE and FULL. A forint desk gets the rounding variant
        // even when the rate flag is set, as the first case shows.
        bool harom, forint, arfolyam;
        const char *valtozat;
        std::vector<const char *> mezok;
    };
    const std::vector<Eset> esetek = {
        {false, true, true, "SIMPLE-KEREK",
         {"DATUM", "CALCSORSZAM", "UGYFELNEV", "JOGCIM1", "BIZONYLATSZAM1", "SZOVEG1", "BEVETEL", "KIADAS", "EGYENLEG", "KEREKITES", "MELLEKLET"}},
        {false, false, true, "SIMPLE-ARFOLYAM",
         {"DATUM", "CALCSORSZAM", "UGYFELNEV", "JOGCIM1", "BIZONYLATSZAM1", "SZOVEG1", "BEVETEL", "KIADAS", "EGYENLEG", "ARFOLYAM",
          "OSSZEGFULLBASE", "MELLEKLET"}},
        {false, false, false, "SIMPLE",
         {"DATUM", "CALCSORSZAM", "UGYFELNEV", "JOGCIM1", "BIZONYLATSZAM1", "SZOVEG1", "BEVETEL", "KIADAS", "EGYENLEG", "MELLEKLET"}},
        {true, false, true, "FULL-ARFOLYAM",
         {"DATUM", "CALCSORSZAM", "UGYFELNEV", "JOGCIM1", "BIZONYLATSZAM1", "SZOVEG1", "BEVETEL", "KIADAS", "EGYENLEG", "ARFOLYAM",
          "OSSZEG1", "OSSZEG1BASE", "JOGCIM2", "BIZONYLATSZAM2", "SZOVEG2", "OSSZEG2", "OSSZEG2BASE", "JOGCIM3", "BIZONYLATSZAM3",
          "SZOVEG3", "OSSZEG3", "OSSZEG3BASE", "MELLEKLET"}},
    };
    for (const Eset &e : esetek) {
        const QString v = RegiszterValtozat(e.harom, e.forint, e.arfolyam);
        EXPECT_EQ(v, QString::fromLatin1(e.valtozat));
        // The field names are compared as whole lists, so a column in the wrong place fails just
        // like a missing one.
        QStringList kapott, vart;
        for (const RegiszterOszlop &o : RegiszterOszlopok(v)) kapott << o.mezo;
        for (const char *m : e.mezok) vart << QString::fromLatin1(m);
        EXPECT_EQ(kapott, vart) << e.valtozat;
    }
    // With three items on a voucher the headings need the item's number to tell them apart.
    EXPECT_EQ(RegiszterOszlopok(QStringLiteral("FULL-KEREK"))[3].felirat, QStringLiteral("Jogcím (1)"));
}

TEST(RegiszterErtekek, ForintValueBeyondTheRangeIsNoValueNeverZero)
{
    RegiszterSor s;
    // The first item times 999 999 is about 10^17 forints, or 10^21 in stored units, far beyond a
    // 64-bit integer. The second item gives 999 999 and still fits.
    s.osszeg = {Penz::egeszbol(99999999999), Penz::egeszbol(1), Penz()};
    s.arfolyam = 999999;
    const Penztar p;
    EXPECT_FALSE(RegiszterErtek(s, RO::Osszeg1Base, p).isValid());
    EXPECT_FALSE(RegiszterErtek(s, RO::OsszegFullBase, p).isValid());
    // An item out of range spoils its own value and the total, but not the values of the other
    // items.
    EXPECT_EQ(RegiszterErtek(s, RO::Osszeg2Base, p).value<Penz>(), Penz::egeszbol(999999));
    s.arfolyam = 2;
    // With a rate of 2 the total fits again: (99 999 999 999 + 1) x 2.
    EXPECT_EQ(RegiszterErtek(s, RO::OsszegFullBase, p).value<Penz>(), Penz::egeszbol(200000000000));
}

TEST(RegiszterErtekek, ForintValueIsRoundedOnceFromTheExactProduct)
{
    // 2,9999 x 0,5 = 1,49995 Ft: whole forints give 1, not 2 by way of 1,5000.
    RegiszterSor s;
    s.osszeg = {Penz::egysegekbol(29999), Penz(), Penz()};
    s.arfolyam = 0.5;
    Penztar p;
    EXPECT_EQ(RegiszterErtek(s, RO::OsszegFullBase, p).value<Penz>(), Penz::egeszbol(1));
    // The item's forint value follows the decimals of the desk: with none, 1,49995 gives 1; with
    // four it gives 1,5000, which is 15000 units.
    p.tizedesek = 0;
    EXPECT_EQ(RegiszterErtek(s, RO::Osszeg1Base, p).value<Penz>(), Penz::egeszbol(1));
    p.tizedesek = 4;
    EXPECT_EQ(RegiszterErtek(s, RO::Osszeg1Base, p).value<Penz>(), Penz::egysegekbol(15000));
}
