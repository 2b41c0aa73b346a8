// Numbering on both engines: new numbers, shifting on store, move and delete,
// renumbering, the continuity check, the exchange within a day, the number form.
#include "cashbook/egyenleg.h"
#include "cashbook/sorszam.h"
#include "penztarkozos.h"

using namespace zsk;
using namespace zsk::teszt;

// Stores vouchers on desks made for each test, then reads the numbers back from PENZMOZGASOK with
// sorszam() or sorrend(), so the checks see what the database holds and not what a save returned.
// Sequences are broken on purpose by direct UPDATE statements, which pass by the cash book's own
// shifting, and Atsorszamozas() or SorszamCsere() has to cope with the result. Dates decide the
// numbers, so the order in which a test stores its vouchers matters as much as their dates. The
// continuity check works on plain lists and runs without a database.
class Sorszamok : public PenztarTeszt {
protected:
    // Moves a voucher as an editor would: read it, change the date, save it with its former state
    // beside it. The read result is dereferenced unchecked, so the id must belong to a stored
    // voucher.
    MentesEredmeny athelyez(qint64 id, const QDate &uj)
    {
        auto b = BizonylatOlvasas(c(), id);
        // Taken before the date changes. Built one line later it would carry the new date, and the
        // save could not tell which year and place the voucher is leaving.
        const Eredeti e{b->datum, b->sorszam, b->buildno};
        b->datum = uj;
        return BizonylatMentes(c(), *b, e);
    }
};
ZSK_MINDKET_MOTORON(Sorszamok);

TEST_P(Sorszamok, StartNumbersApplyOnlyInTheFirstYear)
{
    // Receipts and expenses share one run here. The May receipt opens 2023 at 100, the expense of
    // January 2024 gets 1, and the backdated April receipt takes 100 and pushes May to 101. The
    // 2024 number must not move with it.
    const int id = penztar({.indBev = 100});
    const qint64 maj = bizonylat(id, "B", QDate(2023, 5, 10), 10);
    EXPECT_EQ(sorszam(maj), 100);
    const qint64 jan = bizonylat(id, "K", QDate(2024, 1, 2), 1);
    EXPECT_EQ(sorszam(jan), 1);
    const qint64 apr = bizonylat(id, "B", QDate(2023, 4, 1), 10);
    EXPECT_EQ(sorszam(apr), 100);
    EXPECT_EQ(sorszam(maj), 101);
    EXPECT_EQ(sorszam(jan), 1);

    // Separate numbering: an expense in a later year than the desk's first voucher starts at 1.
    const int kulon = penztar({.nev = QStringLiteral("Külön"), .kulon = true, .indBev = 10, .indKia = 20});
    // The desk has no voucher yet, so there is no first year to compare with and the start number
    // applies to the date asked.
    EXPECT_EQ(KovetkezoSorszam(c(), QStringLiteral("K"), kulon, QDate(2023, 1, 1)), 20);
    bizonylat(kulon, "B", QDate(2023, 6, 1), 5);
    // The receipt of June 2023 fixes the desk's first year for expenses too: 2024 starts at 1,
    // while 2023 still offers 20 because no expense has used it.
    EXPECT_EQ(KovetkezoSorszam(c(), QStringLiteral("K"), kulon, QDate(2024, 2, 1)), 1);
    EXPECT_EQ(KovetkezoSorszam(c(), QStringLiteral("K"), kulon, QDate(2023, 7, 1)), 20);
    EXPECT_EQ(KezdoSorszam(c(), QStringLiteral("K"), kulon), 20);
    EXPECT_EQ(KezdoSorszam(c(), QStringLiteral("B"), kulon), 10);
    EXPECT_EQ(KezdoSorszam(c(), QString(), kulon), 20); // anything but "B" counts as an expense
}

TEST_P(Sorszamok, StoringMovingAndDeletingShiftTheOthers)
{
    const int id = penztar({});
    std::vector<qint64> v;
    // The receipts of 1 to 7 March get 1 to 7, so v[i] starts out with number i + 1.
    for (int i = 1; i <= 7; ++i) v.push_back(bizonylat(id, "B", QDate(2024, 3, i), 10));
    // A new voucher on the last day goes last; one on an earlier day takes the place after that day.
    EXPECT_EQ(KovetkezoSorszam(c(), QStringLiteral("B"), id, QDate(2024, 3, 7)), 8);
    // 4 March already holds number 4, so the expense goes behind it as 5. v[4] goes from 5 to 6
    // and v[6] from 7 to 8.
    const qint64 uj = bizonylat(id, "K", QDate(2024, 3, 4), 10);
    EXPECT_EQ(sorszam(uj), 5);
    EXPECT_EQ(sorszam(v[4]), 6);
    EXPECT_EQ(sorszam(v[6]), 8);

    // Voucher 3 moved after voucher 8 of the year: it takes 8, the ones between move up.
    ASSERT_EQ(athelyez(v[2], QDate(2024, 3, 20)), MentesEredmeny::Rendben);
    // Eight vouchers in the year, so the last place is 8. Leaving place 3 pulls numbers 4 to 8
    // down by one: v[3] gets 3 and v[6] gets 7.
    EXPECT_EQ(sorszam(v[2]), 8);
    EXPECT_EQ(sorszam(v[3]), 3);
    EXPECT_EQ(sorszam(v[6]), 7);
    // Moved back to an earlier date.
    ASSERT_EQ(athelyez(v[2], QDate(2024, 3, 2)), MentesEredmeny::Rendben);
    // 2 March already holds number 2, so the returning voucher lands on 3 and what follows is
    // pushed up again.
    EXPECT_EQ(sorszam(v[2]), 3);
    EXPECT_EQ(sorszam(v[6]), 8);
    // Into another year: the old year closes its gap, the new one opens one.
    const qint64 regi = bizonylat(id, "B", QDate(2025, 1, 5), 10);
    // regi was number 1 of 2025 until this earlier date came in. In 2024 the remaining seven
    // vouchers close up to 1 to 7.
    ASSERT_EQ(athelyez(v[0], QDate(2025, 1, 1)), MentesEredmeny::Rendben);
    EXPECT_EQ(sorszam(v[0]), 1);
    EXPECT_EQ(sorszam(regi), 2);
    EXPECT_EQ(sorszam(v[1]), 1);
    // Deleting voucher 4 of the year leaves a gap-free run.
    ASSERT_TRUE(BizonylatTorles(c(), v[4]));
    // v[4] held 5, so the receipts of 6 and 7 March drop to 5 and 6. sorrend() prints no year: the
    // last two entries belong to 2025, which the deletion leaves alone.
    EXPECT_EQ(sorrend(id).join(u' '), QStringLiteral("0302:B1 0302:B2 0304:B3 0304:K4 0306:B5 0307:B6 0101:B1 0105:B2"));
    // The row is gone, so a second deletion reports false and shifts nothing.
    EXPECT_FALSE(BizonylatTorles(c(), v[4]));

    // A voucher changed or deleted by someone else is refused.
    auto b = BizonylatOlvasas(c(), v[5]);
    const Eredeti e{b->datum, b->sorszam, b->buildno};
    // Raising BUILDNO stands for a save by another user. The state kept in e is then out of date,
    // and the save has to refuse instead of overwriting.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET BUILDNO = BUILDNO + 1 WHERE ID = ?"), {v[5]});
    EXPECT_EQ(BizonylatMentes(c(), *b, e), MentesEredmeny::Modositva);
    c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID = ?"), {v[5]});
    EXPECT_EQ(BizonylatMentes(c(), *b, e), MentesEredmeny::Torolve);
    // Saved without a former state, so it counts as a new voucher and the missing row no longer
    // matters. What refuses it is the desk id, which no desk has.
    b->penztarId = 9999;
    EXPECT_EQ(BizonylatMentes(c(), *b), MentesEredmeny::PenztarTorolve);
}

TEST_P(Sorszamok, SeparateNumberingKeepsTypesApart)
{
    const int id = penztar({.kulon = true});
    const qint64 b1 = bizonylat(id, "B", QDate(2024, 3, 2), 10);
    const qint64 k1 = bizonylat(id, "K", QDate(2024, 3, 2), 1);
    // The backdated receipt takes 1 and pushes b1 to 2. k1 keeps 1 although it lies on a later
    // date than b0, because it is of the other type. Deleting b0 must likewise pull back b1 alone.
    const qint64 b0 = bizonylat(id, "B", QDate(2024, 3, 1), 10);
    EXPECT_EQ(sorszam(b0), 1);
    EXPECT_EQ(sorszam(b1), 2);
    EXPECT_EQ(sorszam(k1), 1);
    ASSERT_TRUE(BizonylatTorles(c(), b0));
    EXPECT_EQ(sorszam(b1), 1);
    EXPECT_EQ(sorszam(k1), 1);
}

TEST_P(Sorszamok, RenumberingRespectsTheClosedPeriod)
{
    const int id = penztar({.indBev = 50});
    // 26 to 31 December, numbered 50 to 55.
    for (int i = 1; i <= 6; ++i) bizonylat(id, "B", QDate(2023, 12, 25 + i), 10);
    // Break the sequence: everything off by one, one duplicate.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 1 WHERE PENZTARID = ?"), {id});
    ASSERT_TRUE(Atsorszamozas(c(), id));
    EXPECT_EQ(sorrend(id).join(u' '), QStringLiteral("1226:B50 1227:B51 1228:B52 1229:B53 1230:B54 1231:B55"));

    // The new year starts at 1 in spite of the desk's start number 50, so these four hold 1 to 4.
    for (int i = 1; i <= 4; ++i) bizonylat(id, "B", QDate(2024, 1, i), 10);
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 1, 2), id});
    // A pair of equal numbers inside the closed period. Renumbering has to leave even these as
    // they are.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = 90 WHERE PENZTARID = ? AND DATUM <= ?"), {id, QDate(2023, 12, 27)});
    // 3 and 4 January go from 3 and 4 to 8 and 9. The last closed number of the year is 2, so
    // renumbering must bring them back to 3 and 4.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 5 WHERE PENZTARID = ? AND DATUM > ?"), {id, QDate(2024, 1, 2)});
    // BUILDNO rises when a voucher is rewritten, so the sum over the desk shows how many rows a
    // renumbering touched.
    const int buildElotte = c().egyErtek(QStringLiteral("SELECT sum(BUILDNO) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {id}).toInt();
    ASSERT_TRUE(Atsorszamozas(c(), id));
    // The closed period keeps its numbers; after it the year continues from the last number up to that date.
    EXPECT_EQ(sorrend(id).join(u' '),
              QStringLiteral("1226:B90 1227:B90 1228:B52 1229:B53 1230:B54 1231:B55 0101:B1 0102:B2 0103:B3 0104:B4"));
    // Two more: 3 and 4 January, once each. Rows whose number was already right are not written,
    // which the second run below confirms with an unchanged sum.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT sum(BUILDNO) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {id}).toInt(), buildElotte + 2);
    // Nothing to do: nothing changes.
    ASSERT_TRUE(Atsorszamozas(c(), id));
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT sum(BUILDNO) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {id}).toInt(), buildElotte + 2);
}

TEST_P(Sorszamok, RenumberingKeepsTheTypesOfSeparateNumberingApart)
{
    // Expenses keep the default start of 1. After the shift by 7 the receipts hold 27 to 29 and
    // the expenses 8 to 10, and each type must return to its own start.
    const int id = penztar({.kulon = true, .indBev = 20});
    for (int i = 1; i <= 3; ++i) {
        bizonylat(id, "B", QDate(2024, 3, i), 10);
        bizonylat(id, "K", QDate(2024, 3, i), 1);
    }
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 7 WHERE PENZTARID = ?"), {id});
    ASSERT_TRUE(Atsorszamozas(c(), id));
    EXPECT_EQ(sorrend(id).join(u' '), QStringLiteral("0301:B20 0301:K1 0302:B21 0302:K2 0303:B22 0303:K3"));
}

TEST_P(Sorszamok, RenumberingKeepsTypesApart)
{
    // Receipts from 10, expenses from 20 in the desk's first year; each type counts on its own.
    const int id = penztar({.kulon = true, .indBev = 10, .indKia = 20});
    bizonylat(id, "B", QDate(2023, 12, 30), 10);
    bizonylat(id, "K", QDate(2023, 12, 30), 1);
    bizonylat(id, "K", QDate(2023, 12, 31), 1);
    bizonylat(id, "B", QDate(2024, 1, 2), 10);
    bizonylat(id, "K", QDate(2024, 1, 3), 1);
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 3 WHERE PENZTARID = ?"), {id});
    ASSERT_TRUE(Atsorszamozas(c(), id));
    // Both counters restart with the year: the receipts go 10, then 1, and the expenses 20, 21,
    // then 1.
    EXPECT_EQ(sorrend(id).join(u' '), QStringLiteral("1230:B10 1230:K20 1231:K21 0102:B1 0103:K1"));
}

TEST(Folytonossag, ChecksTheListedRun)
{
    // The arguments after the rows are separate numbering, whether the run may begin at any
    // number, and the start numbers of receipts and expenses. That is why a run from 17 passes
    // with the second flag set, while a lone 1 fails against a start of 100. Later rows must
    // follow on without gap or repeat, per type when numbering is separate.
    auto s = [](int y, int m, int d, char t, int n) { return SorszamSor{QDate(y, m, d), QChar::fromLatin1(t), n}; };
    EXPECT_TRUE(FolytonossagEllenorzes({s(2023, 12, 30, 'B', 100), s(2023, 12, 31, 'K', 101), s(2024, 1, 1, 'B', 1)}, false, false, 100, 1));
    EXPECT_FALSE(FolytonossagEllenorzes({s(2023, 12, 30, 'B', 1)}, false, false, 100, 1));
    EXPECT_TRUE(FolytonossagEllenorzes({s(2024, 3, 1, 'B', 17), s(2024, 3, 2, 'K', 18)}, false, true, 1, 1));
    EXPECT_FALSE(FolytonossagEllenorzes({s(2024, 3, 1, 'B', 17), s(2024, 3, 2, 'K', 17)}, false, true, 1, 1));
    EXPECT_TRUE(FolytonossagEllenorzes({s(2024, 3, 1, 'B', 4), s(2024, 3, 1, 'K', 9), s(2024, 3, 2, 'B', 5), s(2024, 3, 2, 'K', 10)}, true, true, 1, 1));
    EXPECT_FALSE(FolytonossagEllenorzes({s(2024, 3, 1, 'B', 1), s(2024, 3, 1, 'K', 1), s(2024, 3, 2, 'K', 3)}, true, false, 1, 1));
    EXPECT_TRUE(FolytonossagEllenorzes({}, true, false, 1, 1));
}

TEST_P(Sorszamok, ExchangeWithinADay)
{
    const int id = penztar({});
    const qint64 a = bizonylat(id, "B", QDate(2024, 3, 1), 10);
    const qint64 b = bizonylat(id, "K", QDate(2024, 3, 1), 5);
    const qint64 kovetkezo = bizonylat(id, "B", QDate(2024, 3, 2), 10);
    // Read afresh for each call, so that a refusal comes from the rule under test and not from an
    // outdated BUILDNO.
    auto buildno = [&](qint64 x) { return c().egyErtek(QStringLiteral("SELECT BUILDNO FROM PENZMOZGASOK WHERE ID = ?"), {x}).toInt(); };
    auto jog = [](const QString &) { return true; };

    EXPECT_EQ(SorszamCsere(c(), id, a, buildno(a), true, jog, true).uzenet,
              QStringLiteral("A kijelölt tétel a napon belül már nem állítható korábbra az időrendi sorrendben!"));
    // Number 2 stands right before it, but on the day before. An exchange stays within one day, or
    // numbers would no longer follow the dates.
    EXPECT_EQ(SorszamCsere(c(), id, kovetkezo, buildno(kovetkezo), true, jog, true).uzenet,
              QStringLiteral("A kijelölt tétel a napon belül már nem állítható korábbra az időrendi sorrendben!"));
    EXPECT_EQ(SorszamCsere(c(), id, b, buildno(b), false, jog, true).uzenet,
              QStringLiteral("A kijelölt tétel a napon belül már nem állítható későbbre az időrendi sorrendben!"));
    EXPECT_EQ(SorszamCsere(c(), id, b, buildno(b) - 1, true, jog, true).uzenet,
              QStringLiteral("A tétel adatai időközben megváltoztak, ezért az átsorszámozás nem lehetséges!"));
    EXPECT_EQ(SorszamCsere(c(), id, b, buildno(b), true, jog, false).uzenet,
              QStringLiteral("A funkció használatához törölje a szűrő ablakban a dátumon kívül megadott egyéb szűrőfeltételeket!"));
    // The right is asked by voucher type, and b is an expense. This refusal carries no text,
    // unlike the others.
    const CsereEredmeny nincsJog = SorszamCsere(c(), id, b, buildno(b), true, [](const QString &t) { return t != u"K"; }, true);
    EXPECT_FALSE(nincsJog.ok);
    EXPECT_TRUE(nincsJog.uzenet.isEmpty());

    // b goes from 2 to 1 and a from 1 to 2. From here on a is the later one, so the refusals below
    // cannot come from its place in the day.
    ASSERT_TRUE(SorszamCsere(c(), id, b, buildno(b), true, jog, true).ok);
    EXPECT_EQ(sorszam(b), 1);
    EXPECT_EQ(sorszam(a), 2);
    EXPECT_EQ(SorszamCsere(c(), id, 424242, 0, true, jog, true).uzenet, QStringLiteral("A tételt időközben egy másik felhasználó törölte!"));

    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 3, 1), id});
    EXPECT_EQ(SorszamCsere(c(), id, a, buildno(a), true, jog, true).uzenet,
              QStringLiteral("A kijelölt tétel lezárt időszakot érint, ezért sorszáma nem módosítható!"));
    // The period is still closed, so this also fixes the order of the checks: strict mode is
    // reported first.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 1 WHERE ID = ?"), {id});
    EXPECT_EQ(SorszamCsere(c(), id, a, buildno(a), true, jog, true).uzenet,
              QStringLiteral("Ez a funkció addig nem elérhető, amíg a zsebkasszat szigorú üzemmódban használja!"));
}

TEST_P(Sorszamok, NumberForms)
{
    const QDate d(2024, 5, 1);
    // The type letter appears with separate numbering, the prefix when there is one. The number is
    // padded to five digits, and a longer one is kept whole.
    EXPECT_EQ(SorszamFormatum(QStringLiteral("K"), 17, QStringLiteral("PT"), true, d), QStringLiteral("2024-PT-K00017"));
    EXPECT_EQ(SorszamFormatum(QStringLiteral("B"), 17, QString(), false, d), QStringLiteral("2024-00017"));
    EXPECT_EQ(SorszamFormatum(QStringLiteral("B"), 3, QString(), true, d), QStringLiteral("2024-B00003"));
    EXPECT_EQ(SorszamFormatum(QStringLiteral("B"), 123456, QString(), false, d), QStringLiteral("2024-123456"));

    // The SQL column gives the same text.
    const int id = penztar({});
    const qint64 v = bizonylat(id, "K", d, 10);
    // Lengths below, at and above the padding width, since padding in SQL could cut a sixth digit
    // that the C++ form keeps.
    for (int szam : {17, 1, 12345, 123456}) {
        c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = ? WHERE ID = ?"), {szam, v});
        for (const auto &[elotag, kulon] : {std::pair{QStringLiteral("PT"), true}, std::pair{QString(), false}}) {
            const QString sql = QStringLiteral("SELECT %1 FROM PENZMOZGASOK zk WHERE zk.ID = ?").arg(CalcSorszamKifejezes(c(), elotag, kulon));
            EXPECT_EQ(c().egyErtek(sql, {v}).toString(), SorszamFormatum(QStringLiteral("K"), szam, elotag, kulon, d)) << szam;
        }
    }
    // The expression becomes part of the SQL text, where a quote in the prefix would end the
    // literal. It has to throw instead.
    EXPECT_THROW(CalcSorszamKifejezes(c(), QStringLiteral("A'-"), false), ZskHiba);
}
