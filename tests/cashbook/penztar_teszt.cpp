// Desk rules: home currency, rounding, display, denominations, the settings row.
#include "cashbook/penztar.h"
#include "penztarkozos.h"

#include <QLocale>

using namespace zsk;
using namespace zsk::teszt;

// ForintPenznem compares the whole text and ignores case. Blanks are not trimmed, so "HUF " is
// refused, and so is the single letter "F".
TEST(PenztarSzabalyok, HomeCurrencyAndRounding)
{
    for (const char *kod : {"Ft", "ft", "FT", "huf", "HUF"}) EXPECT_TRUE(ForintPenznem(QString::fromLatin1(kod))) << kod;
    for (const char *kod : {"HUF ", "EUR", "", "F"}) EXPECT_FALSE(ForintPenznem(QString::fromLatin1(kod))) << kod;

    // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3, while 2.4999 still falls to 2.
    // The second argument is the number of decimals kept.
    EXPECT_EQ(Kerekites(2.5, 0), 3);
    EXPECT_EQ(Kerekites(-2.5, 0), -3);
    EXPECT_EQ(Kerekites(2.4999, 0), 2);
    EXPECT_DOUBLE_EQ(Kerekites(391.123456, 4), 391.1235);

    // Cash amounts go to the nearest multiple of 5: 1237 lies 2 above 1235 and 3 below 1240, so it
    // becomes 1235. The midpoint 2.5 goes up to 5, and negative amounts mirror the positive ones.
    const struct { const char *be; qint64 ki; } kp[] = {
        {"1231", 1230}, {"1233", 1235}, {"1237", 1235}, {"1238", 1240}, {"-1238", -1240},
        {"2.5", 5}, {"-3", -5}, {"7", 5}, {"12", 10}, {"1235", 1235}, {"1230", 1230}, {"0", 0},
    };
    for (const auto &e : kp)
        EXPECT_EQ(KeszpenzKerekites(*Penz::szovegbol(QString::fromLatin1(e.be))), Penz::egeszbol(e.ki)) << e.be;
}

TEST(PenztarSzabalyok, DisplayOfAmounts)
{
    // The display functions follow the default locale, which is shared by the whole process, so it
    // is set here and put back to C at the end. The group separator is read from the locale too,
    // because Hungarian does not use an ordinary space.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const QString csoport = QLocale().groupSeparator();
    EXPECT_EQ(OsszegSzoveg(*Penz::szovegbol(QStringLiteral("1234,5")), 2, QStringLiteral("EUR")),
              QStringLiteral("1") + csoport + QStringLiteral("234,50 EUR"));
    EXPECT_EQ(ForintSzoveg(Penz::egeszbol(12345)), QStringLiteral("12") + csoport + QStringLiteral("345 Ft"));
    EXPECT_EQ(ArfolyamSzoveg(391.123456), QStringLiteral("391,1235"));
    QLocale::setDefault(QLocale::c());
}

TEST(PenztarSzabalyok, DenominationLists)
{
    EXPECT_EQ(AlapCimletek(QStringLiteral("huf")), QStringLiteral("20000,10000,5000,2000,1000,500,200,100,50,20,10,5"));
    // The built-in lists use a decimal point whatever the locale, because the comma already
    // separates the items.
    EXPECT_EQ(AlapCimletek(QStringLiteral("eur")), QStringLiteral("500,200,100,50,20,10,5,2,1,0.5,0.2,0.1,0.05,0.02,0.01"));
    EXPECT_TRUE(AlapCimletek(QStringLiteral("CHF")).isEmpty());

    // An empty list of messages means the input was accepted; the version without blanks arrives
    // through the out parameter.
    QString tiszta;
    EXPECT_TRUE(CimletEllenorzes(QStringLiteral(" 100, 50 ,20 "), false, &tiszta).isEmpty());
    EXPECT_EQ(tiszta, QStringLiteral("100,50,20"));
    // Several messages for one input are joined with '|': "100;50a" reports ";" and "a"
    // separately. "100,0.5" appears twice to show that the flag alone decides whether a decimal
    // point is allowed.
    const struct { const char *lista; bool valto; const char *uzenet; } esetek[] = {
        {"100;50a", false, "A címletek felsorolása nem megengedett karaktert tartalmaz: \";\"|A címletek felsorolása nem megengedett karaktert tartalmaz: \"a\""},
        {"100,0.5", false, "Nem használhat tizedespontot a címletek felsorolásánál, mert a váltópénz kezelése nincs engedélyezve!"},
        {",100", true, "A címletek felsorolása nem kezdődhet és nem végződhet vesszővel vagy ponttal!"},
        {"100.", true, "A címletek felsorolása nem kezdődhet és nem végződhet vesszővel vagy ponttal!"},
        {"100,,50", true, "Hibás felsorolás! A vesszők között hiányzik a szám: \",,\""},
        {"0..5", true, "Hibás tizedesjel megadás! A tizedesjel duplán szerepel: \"..\""},
        {"1,.5", true, "Hibás tizedesjel megadás: \",.\""},
        {"1.,5", true, "Hibás tizedesjel megadás: \".,\""},
        {"100,0.5", true, ""},
    };
    for (const auto &e : esetek)
        EXPECT_EQ(CimletEllenorzes(QString::fromUtf8(e.lista), e.valto).join(u'|'), QString::fromUtf8(e.uzenet)) << e.lista;
}

class Penztarak : public PenztarTeszt {};
ZSK_MINDKET_MOTORON(Penztarak);

TEST_P(Penztarak, SettingsRowAndItsReaders)
{
    const int id = penztar({.nev = QStringLiteral("Valuta"), .penznem = QStringLiteral("EUR"), .kulon = true, .indBev = 5, .nyito = 100, .tizedesek = 2});
    // The fixture's INSERT does not write this column, so it is set afterwards, and before
    // betoltes reads the row.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 3, 31), id});
    PenztarBeallitas b;
    // A failed load has to end the test here, since b.sor() is dereferenced below.
    ASSERT_TRUE(b.betoltes(c(), id, false));
    EXPECT_EQ(b.szoveg(QStringLiteral("penznem")), QStringLiteral("EUR"));
    EXPECT_EQ(b.egesz(QStringLiteral("INDSORSZAMBEV")), 5);
    EXPECT_TRUE(b.logikai(QStringLiteral("BKKULONSORSZAM")));
    EXPECT_EQ(b.datum(QStringLiteral("LEZARTIDOSZAK")), QDate(2024, 3, 31));
    EXPECT_EQ(b.penz(QStringLiteral("NYITOEGYENLEG")), Penz::egeszbol(100));
    EXPECT_EQ(b.sor()->tizedesek, 2);
    EXPECT_FALSE(b.datum(QStringLiteral("NINCS"), QDate(2000, 1, 1)).isNull());

    // With the row gone, both loads fail. The silent one (true) runs first, so the message list
    // can be checked while still empty; the second (false) must then add exactly one message.
    c().vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK WHERE ID = ?"), {id});
    EXPECT_FALSE(b.betoltes(c(), id, true));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_TRUE(b.logikai(QStringLiteral("BKKULONSORSZAM"), true));
    EXPECT_FALSE(b.betoltes(c(), id, false));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("FIGYELEM! A pénztárra vonatkozó beállítások nem elérhetők! A pénztárt időközben egy másik felhasználó kitörölte!")});
}

TEST_P(Penztarak, StrictModeNeedsABalanceThatNeverGoesNegative)
{
    // Opening at 100 and paying out 80 leaves 20. Tried with an opening balance of 50, the same
    // voucher would take the desk to -30, so strict mode is refused.
    const int id = penztar({.nyito = 100});
    bizonylat(id, "K", QDate(2024, 3, 1), 80);
    const auto p = PenztarOlvasas(c(), id);
    EXPECT_TRUE(SzigoruModBeallithato(c(), *p, Penz::egeszbol(100)));
    EXPECT_FALSE(SzigoruModBeallithato(c(), *p, Penz::egeszbol(50)));

    // Today's date is passed in, which keeps the result independent of the clock. An empty text
    // means the voucher may be stored.
    const QDate ma(2024, 3, 5);
    EXPECT_TRUE(SzigoruUjBizonylatEllenorzes(c(), *p, ma, Penz::egeszbol(10), ma).isEmpty());
    EXPECT_EQ(SzigoruUjBizonylatEllenorzes(c(), *p, ma, Penz::egeszbol(-1), ma), QStringLiteral("A zsebkassza egyenlege nem mehet mínuszba!"));
    // 4 March is later than the last voucher of 1 March but is still refused, because it differs
    // from today.
    EXPECT_EQ(SzigoruUjBizonylatEllenorzes(c(), *p, QDate(2024, 3, 4), Penz::egeszbol(10), ma),
              QStringLiteral("Szigorú üzemmódban a dátum nem térhet el az aktuális dátumtól (2024.03.05.),\rilletve nem lehet korábbi az időben utolsó tétel dátumánál (2024.03.01.)!"));
}
