// Voucher entry: the rules of the screen on both engines, and the window driven
// by keys offscreen.
#include "cashbook/bizonylatszerk.h"
#include "cashbook/egyenleg.h"
#include "cashbook/zsebkasszaszerkform.h"
#include "db/beallitasok.h"
#include "db/ora.h"
#include "db/rekord.h"
#include "bizonylatrogzites.h"
#include "reports/elokep.h"
#include "tests/reports/modalis_rogzito.h"
#include "settings/datummezo.h"
#include "settings/gepeles.h"
#include "settings/mezok.h"
#include "tests/support/ablakok.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// Exercises voucher entry at two levels: through the editor object, with a form struct filled in
// code, and through the real window, driven by key events. Editor tests follow the order the
// editor expects: open, prepare the form, check it, save it, then run the step after saving.
// Window tests put text into the fields, press F10 and read the stored row back from PENZMOZGASOK.
// Both levels take the signed-in user and the desk from the fixture's session, today from its
// settable clock, and yes/no answers from a queue that has to be filled before the key or call
// that asks.
ZSK_MINDKET_MOTORON(Bizonylatrogzites);

// Follows one receipt of 1232 Ft from the empty form to the stored row, then an expense with the
// same partner. It pins that the typed amount and the rounded cash amount are kept apart, and that
// receipts and expenses are numbered separately.
TEST_P(Bizonylatrogzites, ForintReceiptIsRoundedAndNumbered)
{
    // The first value is the voucher's ID, where 0 means a new one; the last is the type, B for a
    // receipt and K for an expense.
    BizonylatSzerkeszto sz(*mm, {0, 0, QStringLiteral("B")});
    ASSERT_TRUE(sz.megnyitas());
    BizonylatUrlap u;
    ASSERT_TRUE(sz.elokeszites(u));
    EXPECT_EQ(sz.cim(), QStringLiteral("Új bevétel rögzítése"));
    EXPECT_EQ(u.datum, ora.ma());
    EXPECT_EQ(u.sorok[0].jogcim, QStringLiteral("Kimenő számla kiegy.")); // the default title of receipts
    EXPECT_EQ(u.arfolyam, 1.0);
    // This replaces the whole prepared form, including the default title and the rate of 1.0 read
    // above. The row stored further down is still expected to carry a rate of 1.
    u = kitoltott(1232);
    // Cash rounding works on the total, to a multiple of 5: 1232 becomes 1230 and the note shows
    // the difference of -2. A total such as 12345 stays as it is, which a later test relies on.
    const Osszesites o = sz.osszesites(u);
    EXPECT_EQ(o.osszesen, Penz::egeszbol(1230));
    EXPECT_EQ(o.kerekitesJegyzet, QStringLiteral("(Kerekítés: -2 Ft)"));
    EXPECT_EQ(sz.sorszamFelirat(u.datum), QStringLiteral("Sorszám: 2024-B00001"));
    // The note formats its amounts with the default locale, so the test fixes it to Hungarian and
    // takes the group separator from it instead of typing one. Only non-fatal checks may stand
    // before the reset to the C locale; a failing ASSERT would return early and leave the setting
    // to the tests that follow.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const QString cs = QLocale().groupSeparator();
    // The desk opens with 10000 and has no movement yet; the rounded 1230 is added, not the typed
    // 1232, giving 11230.
    EXPECT_EQ(sz.egyenlegJegyzet(u), QStringLiteral("napi záróegyenleg: 10") + cs + QStringLiteral("000 Ft, befizetés után: 11") + cs + QStringLiteral("230 Ft."));
    QLocale::setDefault(QLocale::c());
    // BizMezo::Nincs means that no field was found at fault. The collected messages are printed on
    // failure, as they name the rule that refused the form.
    ASSERT_EQ(sz.ellenorzes(u), BizMezo::Nincs) << uzenetek.szovegek().join(u'|').toStdString();
    ASSERT_TRUE(sz.mentes(u));
    sz.mentesUtan(u);
    QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT OSSZEG1, BEVETEL, KIADAS, SORSZAM, FELHASZNALONEV, ARFOLYAM FROM PENZMOZGASOK WHERE ID = ?"),
                                 {sz.utolsoMentett()});
    ASSERT_TRUE(q.next());
    // OSSZEG1 keeps the line as typed, 1232, while BEVETEL holds the rounded total, 1230, which is
    // what moves the balance. KIADAS stays 0 on a receipt.
    EXPECT_EQ(q.value(0).toLongLong(), Penz::egeszbol(1232).egysegek());
    EXPECT_EQ(q.value(1).toLongLong(), Penz::egeszbol(1230).egysegek());
    EXPECT_EQ(q.value(2).toLongLong(), 0);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_TRUE(q.value(4).isNull()); // the administrator records without a name
    EXPECT_EQ(q.value(5).toDouble(), 1.0);
    // The partner went into the master data, the last date was remembered.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT TIPUS FROM UGYFEL WHERE MEGNEVEZES = 'kovács béla'")).toString(), QStringLiteral("B"));
    // The date is remembered as a day number written as text, under a key supplied by the editor.
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), sz.utolsoDatumKulcs()), QString::number(NapSzam(ora.ma())));
    // 10000 opening balance plus the rounded 1230.
    EXPECT_EQ(EgyenlegDatumig(c(), foPenztar, Eddig::mind()), Penz::egeszbol(11230));

    // An expense with the same partner makes it valid for both types.
    BizonylatSzerkeszto k(*mm, {0, 0, QStringLiteral("K")});
    ASSERT_TRUE(k.megnyitas());
    BizonylatUrlap ku;
    ASSERT_TRUE(k.elokeszites(ku));
    // The filled form carries a receipt title, so the title is replaced with one for an expense.
    ku = kitoltott(500);
    ku.sorok[0].jogcim = QStringLiteral("Bérfizetés");
    ASSERT_EQ(k.ellenorzes(ku), BizMezo::Nincs);
    ASSERT_TRUE(k.mentes(ku));
    k.mentesUtan(ku);
    // The partner was stored as B by the receipt above; using it on an expense turns the same
    // record into M, valid for both types.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT TIPUS FROM UGYFEL WHERE MEGNEVEZES = 'Kovács Béla'")).toString(), QStringLiteral("M"));
    // Asked after the save, the label already shows the next free number. The expense took K00001
    // although B00001 exists, so each type counts on its own.
    EXPECT_EQ(k.sorszamFelirat(ku.datum), QStringLiteral("Sorszám: 2024-K00002"));
}

// Each case breaks one thing in an otherwise valid form and expects both the field to return to
// and the exact message. The later cases change the desk itself, so their order matters.
TEST_P(Bizonylatrogzites, ValidationOrderAndMessages)
{
    BizonylatSzerkeszto sz(*mm, {0, 0, QStringLiteral("B")});
    ASSERT_TRUE(sz.megnyitas());
    BizonylatUrlap u;
    ASSERT_TRUE(sz.elokeszites(u));
    // Starts from a valid 1000 Ft form, applies the given change and returns the refused field
    // with the first message. It uses the editor opened at the top of the test, so a desk changed
    // later is still compared with the state that editor loaded.
    const auto eset = [&](const std::function<void(BizonylatUrlap &)> &allit) {
        BizonylatUrlap v = kitoltott(1000);
        allit(v);
        // Without clearing, the first message would be the one left by an earlier case.
        uzenetek.torles();
        const BizMezo m = sz.ellenorzes(v);
        return std::make_pair(m, uzenetek.szovegek().value(0));
    };
    using P = std::pair<BizMezo, QString>;
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.datum = QDate(); }), P(BizMezo::Datum, QStringLiteral("Kérem, töltse ki a dátum mezőt!")));
    // A name made of spaces counts as empty.
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.ugyfel = QStringLiteral("  "); }), P(BizMezo::Ugyfel, QStringLiteral("Kérem, töltse ki a név mezőt!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.sorok[0].jogcim.clear(); }), P(BizMezo::Jogcim1, QStringLiteral("Kérem, töltse ki a jogcím mezőt!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.sorok[0].bizonylatszam.clear(); }),
              P(BizMezo::Bizonylatszam1, QStringLiteral("Kérem, töltse ki a bizonylatszám mezőt!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.sorok[0].osszeg = Penz::egeszbol(-5); }),
              P(BizMezo::Osszeg1, QStringLiteral("Az összeg nem lehet negatív szám!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.sorok[0].osszeg = Penz(); }), P(BizMezo::Osszeg1, QStringLiteral("Kérem, töltse ki az összeg mezőt!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.sorok[1].szoveg = QStringLiteral("csak szöveg"); }),
              P(BizMezo::Osszeg2, QStringLiteral("Kérem, töltse ki az összeg mezőt!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.sorok[1].osszeg = Penz::egeszbol(5); }),
              P(BizMezo::Jogcim2, QStringLiteral("Kérem, töltse ki a jogcím mezőt vagy hagyja a 2. sort üresen!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.sorok[2] = {QString(), QStringLiteral("Előleg"), QString(), Penz::egeszbol(5)}; }),
              P(BizMezo::Bizonylatszam3, QStringLiteral("Kérem, töltse ki a bizonylatszám mezőt vagy hagyja a 3. sort üresen!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.sorok[2] = {QStringLiteral("X"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(5)}; }),
              P(BizMezo::Osszeg2, QStringLiteral("Kérem, töltse ki a 2. sort, vagy hagyja a 3.sort üresen!")));
    // Both amounts are positive and pass on their own, but 1 + 1 = 2 rounds to 0, so only the
    // check on the rounded total can refuse this voucher.
    EXPECT_EQ(eset([](BizonylatUrlap &v) {
                  v.sorok[0].osszeg = Penz::egeszbol(1);
                  v.sorok[1] = {QStringLiteral("X"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(1)};
              }),
              P(BizMezo::Osszeg1, QStringLiteral("A bizonylat (kerekítés utáni) összesen értéke nem lehet 0!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.melleklet = -1; }),
              P(BizMezo::Melleklet, QStringLiteral("A mellékletek száma csak pozitív egész szám lehet!")));
    // Another year asks; No returns to the date.
    uzenetek.valaszok = {false};
    // The clock stands in 2024, so the last day of 2023 is enough to raise the question. It is a
    // question and not a refusal: the queued No is what makes the check return the date field.
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.datum = QDate(2023, 12, 31); }).first, BizMezo::Datum);
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg,
              QStringLiteral("Figyelem, a megadott dátum az aktuális tárgyévtől eltérő!\rBiztosan ezzel a dátummal szeretné rögzíteni a bizonylatot?"));
    // A closed period refuses the date.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ?"), {QDate(2024, 3, 1)});
    // Opened after the closing date was written, so that this editor works with the closed period.
    // 29 February 2024 is the day before 1 March and falls inside it.
    BizonylatSzerkeszto lezart(*mm, {0, 0, QStringLiteral("B")});
    ASSERT_TRUE(lezart.megnyitas());
    BizonylatUrlap lu = kitoltott(1000);
    lu.datum = QDate(2024, 2, 29);
    uzenetek.torles();
    EXPECT_EQ(lezart.ellenorzes(lu), BizMezo::Datum);
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("A megadott dátum lezárt időszakot érint!\rKérem, adjon meg egy másik dátumot!"));
    // The desk changed by someone else since the screen opened.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = NULL, BUILDNO = BUILDNO + 1"));
    uzenetek.torles();
    EXPECT_EQ(eset([](BizonylatUrlap &) {}).second,
              QStringLiteral("A beállításokat időközben egy másik felhasználó megváltoztatta, ezért a tétel rögzítése nem lehetséges! Kérem, zárja be az ablakot!"));
}

TEST_P(Bizonylatrogzites, PrintOfferAfterSaving)
{
    // The fixture turns the question off for the other tests, so it has to be switched on here.
    nyomtatasKerdes(true);
    std::vector<std::pair<qint64, bool>> nyomtatott;
    // Runs the full sequence for a voucher of 100 Ft and returns its ID. It uses EXPECT throughout
    // because a failing ASSERT returns without a value, which does not compile in a lambda that
    // returns one.
    auto mentes = [&](const char *tipus) {
        BizonylatSzerkeszto sz(*mm, {0, 0, QString::fromLatin1(tipus)});
        EXPECT_TRUE(sz.megnyitas());
        // The editor prints through this replaceable callback. The test records the voucher's ID
        // and whether the preview was asked for, so nothing reaches a printer.
        sz.nyomtatas = [&](qint64 id, bool elokep) { nyomtatott.emplace_back(id, elokep); };
        BizonylatUrlap u;
        EXPECT_TRUE(sz.elokeszites(u));
        u = kitoltott(100);
        EXPECT_EQ(sz.ellenorzes(u), BizMezo::Nincs) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_TRUE(sz.mentes(u));
        sz.mentesUtan(u);
        return sz.utolsoMentett();
    };
    const QString kerdes = QStringLiteral("Szeretné most kinyomtatni a pénztárbizonylatot?");
    // Yes prints the stored voucher, through the preview unless that is turned off; No prints nothing.
    uzenetek.valaszok = {true};
    // No preview setting has been written by this test yet, so this save also shows that the
    // preview is used by default.
    const qint64 elso = mentes("B");
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Nyomtatási előkép"), QStringLiteral("0"));
    uzenetek.valaszok = {true};
    const qint64 masodik = mentes("B");
    uzenetek.valaszok = {false};
    mentes("B");
    // The third voucher is absent because its question was answered No, although the question
    // itself was asked all three times.
    EXPECT_EQ(nyomtatott, (std::vector<std::pair<qint64, bool>>{{elso, true}, {masodik, false}}));
    EXPECT_EQ(uzenetek.szovegek().count(kerdes), 3);

    // No question when the user turned it off, nor without the right of the voucher's type.
    uzenetek.torles();
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Bizonylatnyomtatás kérdés"), QStringLiteral("0"));
    mentes("B");
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Bizonylatnyomtatás kérdés"), QStringLiteral("1"));
    // The table lists functions taken away from a user, so a row means that the right is missing.
    // The row is for user 2 in company 1, which is why the session switches to user 2 before the
    // expense is saved.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (1, 2, ?)"),
                                  {QStringLiteral("ZSEBKASSZABIZONYLAT_NYOMTATASK")});
    mm->be.felhasznaloId = 2;
    mentes("K");
    EXPECT_FALSE(uzenetek.szovegek().contains(kerdes));
    // Still the two prints from the first half: neither of the last two saves reached the
    // callback.
    EXPECT_EQ(nyomtatott.size(), 2u);
}

// Covers what differs from the forint desk: two decimals, no cash rounding, a visible rate. It
// then turns the same desk strict and checks the limits on date and balance.
TEST_P(Bizonylatrogzites, EuroDeskRatesAndStrictMode)
{
    const int eur = penztar({.nev = QStringLiteral("Euró"), .penznem = QStringLiteral("EUR"), .nyito = 100, .tizedesek = 2});
    // The session carries the desk's ID, currency and decimals, so it is switched before the
    // editor is created.
    valaszt(eur);
    // A rate is stored for today only. The prepared form therefore gets 391.5, while moving the
    // date back one day gives 0.0 further down, meaning that no rate was found.
    c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 391.5)"), {ora.ma()});
    BizonylatSzerkeszto sz(*mm, {0, 0, QStringLiteral("K")});
    ASSERT_TRUE(sz.megnyitas());
    BizonylatUrlap u;
    ASSERT_TRUE(sz.elokeszites(u));
    EXPECT_TRUE(sz.arfolyamMezo().lathato());
    EXPECT_EQ(u.arfolyam, 391.5);
    u = kitoltott(0);
    u.sorok[0].osszeg = *Penz::szovegbol(QStringLiteral("10,25"));
    u.sorok[1] = {QStringLiteral("X"), QStringLiteral("Előleg"), QString(), *Penz::szovegbol(QStringLiteral("0,10"))};
    const Osszesites o = sz.osszesites(u);
    // 10.25 + 0.10 = 10.35 is kept to the cent, so there is no rounding note either.
    EXPECT_EQ(o.osszesen, *Penz::szovegbol(QStringLiteral("10,35")));
    EXPECT_TRUE(o.kerekitesJegyzet.isEmpty());
    EXPECT_EQ(*sz.datumValtozott(ora.ma().addDays(-1), false), 0.0);
    // A rate of 0 stands for a missing one and is refused on a desk that needs a rate.
    u.arfolyam = 0;
    EXPECT_EQ(sz.ellenorzes(u), BizMezo::Arfolyam);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Kérem, adja meg az árfolyamot!"));

    // Strict mode: today only, never below zero.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 1 WHERE ID = ?"), {eur});
    // A second editor is opened after the update, because the strict setting has to be in the desk
    // data it loads.
    BizonylatSzerkeszto szig(*mm, {0, 0, QStringLiteral("K")});
    ASSERT_TRUE(szig.megnyitas());
    EXPECT_FALSE(szig.datumSzerkesztheto());
    BizonylatUrlap s;
    ASSERT_TRUE(szig.elokeszites(s));
    EXPECT_EQ(s.datum, ora.ma());
    s = kitoltott(150);
    // Filling the form replaced the prepared one and its rate. Without setting it again, the
    // missing rate could be refused instead of the balance.
    s.arfolyam = 391.5;
    uzenetek.torles();
    // The desk opened with 100, so an expense of 150 would leave -50. The refusal points to the
    // date field, not to the amount.
    EXPECT_EQ(szig.ellenorzes(s), BizMezo::Datum);
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("A zsebkassza egyenlege nem mehet mínuszba!"));
    // 100 - 50 leaves 50, so the same form passes once the amount fits.
    s.sorok[0].osszeg = Penz::egeszbol(50);
    uzenetek.torles();
    EXPECT_EQ(szig.ellenorzes(s), BizMezo::Nincs) << uzenetek.szovegek().join(u'|').toStdString();
}

// Opens a stored voucher, then changes and deletes its row behind the editor's back. The check
// compares the row with what was loaded, and tells a changed voucher from a deleted one.
TEST_P(Bizonylatrogzites, ModificationRefusedAfterAnotherUsersChange)
{
    const qint64 id = bizonylat(foPenztar, "B", QDate(2024, 3, 3), 1000);
    BizonylatSzerkeszto sz(*mm, {id, 0, QStringLiteral("B")});
    ASSERT_TRUE(sz.megnyitas());
    BizonylatUrlap u;
    ASSERT_TRUE(sz.elokeszites(u));
    EXPECT_EQ(sz.cim(), QStringLiteral("Bevétel módosítása"));
    EXPECT_EQ(u.sorok[0].osszeg, Penz::egeszbol(1000));
    // The note takes the voucher's own amount out of the day.
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const QString cs = QLocale().groupSeparator();
    // The day already contains this voucher's 1000. Counting it as well would give 11000 before
    // and 12000 after; taken out, the note reads 10000 and 11000.
    EXPECT_EQ(sz.egyenlegJegyzet(u), QStringLiteral("napi záróegyenleg: 10") + cs + QStringLiteral("000 Ft, befizetés után: 11") + cs + QStringLiteral("000 Ft."));
    QLocale::setDefault(QLocale::c());
    // Raising BUILDNO is what a save by another user looks like to the editor, even though no
    // other column differs.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET BUILDNO = BUILDNO + 1 WHERE ID = ?"), {id});
    EXPECT_EQ(sz.ellenorzes(u), BizMezo::Datum);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
    c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID = ?"), {id});
    EXPECT_EQ(sz.ellenorzes(u), BizMezo::Datum);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A tétel adatait egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
    BizonylatSzerkeszto torolt(*mm, {id, 0, QStringLiteral("B")});
    // Opening succeeds although the voucher is gone. The missing row is noticed when the form is
    // prepared, which returns false and shows its own message.
    ASSERT_TRUE(torolt.megnyitas());
    EXPECT_FALSE(torolt.elokeszites(u));
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Ezt a tételt egy másik felhasználó törölte a rendszerből!"));
}

// The screen's checks passed, then another workstation closed the period or
// spent the strict desk's cash: the save checks both again under the desk's lock.
TEST_P(Bizonylatrogzites, ClosedPeriodAndStrictModeAreRecheckedWhenSaving)
{
    // A second connection to the same company database, under its own name, plays the other
    // workstation.
    Kapcsolat masik(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_masik"));
    ASSERT_TRUE(masik.kapcsolodas(adatok(), QStringLiteral("zs_kasszak_Teszt")));
    BizonylatSzerkeszto sz(*mm, {0, 0, QStringLiteral("B")});
    ASSERT_TRUE(sz.megnyitas());
    BizonylatUrlap u;
    ASSERT_TRUE(sz.elokeszites(u));
    u = kitoltott(1000);
    u.datum = QDate(2024, 3, 5);
    ASSERT_EQ(sz.ellenorzes(u), BizMezo::Nincs) << uzenetek.szovegek().join(u'|').toStdString();
    // BUILDNO is left alone, so the refusal below has to come from the closing date and not from
    // the check for a changed desk. The voucher's 5 March lies before the new closing date of 6
    // March.
    masik.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 3, 6), foPenztar});
    uzenetek.torles();
    EXPECT_FALSE(sz.mentes(u));
    // Saving returns only success or failure; the field to return to is read separately
    // afterwards.
    EXPECT_EQ(sz.hibasMezo(), BizMezo::Datum);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A megadott dátum lezárt időszakot érint!\rKérem, adjon meg egy másik dátumot!")});
    EXPECT_EQ(RekordokSzama(c(), QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK")), 0);

    const int szigoru = penztar({.nev = QStringLiteral("Szigorú"), .nyito = 100});
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 1 WHERE ID = ?"), {szigoru});
    valaszt(szigoru);
    BizonylatSzerkeszto k(*mm, {0, 0, QStringLiteral("K")});
    ASSERT_TRUE(k.megnyitas());
    BizonylatUrlap ku;
    ASSERT_TRUE(k.elokeszites(ku));
    // The desk holds 100. Either expense of 60 fits alone and leaves 40, but both together would
    // leave -20, so whichever is saved second has to be refused.
    ku = kitoltott(60);
    ASSERT_EQ(k.ellenorzes(ku), BizMezo::Nincs) << uzenetek.szovegek().join(u'|').toStdString();
    Bizonylat ott;
    ott.tipus = QStringLiteral("K");
    ott.datum = ora.ma();
    ott.penztarId = szigoru;
    ott.ugyfelnev = QStringLiteral("Másik gép");
    ott.tetelek[0] = {QStringLiteral("SZ-9"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(60)};
    ott.osszesen = Penz::egeszbol(60);
    ott.arfolyam = 1;
    // Stored directly through the other connection, without an editor, between this editor's check
    // and its save.
    ASSERT_EQ(BizonylatMentes(masik, ott), MentesEredmeny::Rendben);
    uzenetek.torles();
    EXPECT_FALSE(k.mentes(ku));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A zsebkassza egyenlege nem mehet mínuszba!")});
    // 100 - 60 = 40 shows that only the other workstation's expense was booked.
    EXPECT_EQ(EgyenlegDatumig(c(), szigoru, Eddig::mind()), Penz::egeszbol(40));
    masik.bontas();
}

// Takes one receipt through the window: single-line and three-line layout, rounding note, saving
// with F10, the print offer with its preview, and at last the question on Esc.
TEST_P(Bizonylatrogzites, WindowByKeyboard)
{
    nyomtatasKerdes(true);
    TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
    ASSERT_TRUE(f.megnyithato());
    f.show();
    QApplication::setActiveWindow(&f);
    // Focus moves and focus events depend on the window being active, so the test waits for that
    // before it uses any field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Új bevétel rögzítése"));
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("SorszamLabel"))->text(), QStringLiteral("Sorszám: 2024-B00001"));
    EXPECT_FALSE(f.haromSoros());
    auto *ugyfel = f.findChild<TorzsKereso *>(QStringLiteral("UgyfelEdit"));
    ugyfel->setSzoveg(QStringLiteral("Nagy Péter"));
    // Fields whose names end in Egy belong to the single-line layout; the three-line layout has
    // its own set, such as Osszeg1.
    f.findChild<QLineEdit *>(QStringLiteral("Bizonylatszam1Egy"))->setText(QStringLiteral("B-1"));
    auto *osszeg = f.findChild<PenzEdit *>(QStringLiteral("Osszeg1Egy"));
    osszeg->setFocus();
    QTest::keyClicks(osszeg, QStringLiteral("1232"));
    // Moves the focus out of the amount before the rounding note is read.
    f.findChild<DatumEdit *>(QStringLiteral("DatumEdit"))->setFocus();
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("KerekitesJegyzet"))->text(), QStringLiteral("(Kerekítés: -2 Ft)"));
    // Alt+N shows three lines and back.
    QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(f.haromSoros());
    // The amount typed in the single-line field has to be carried over to the first line of the
    // other layout.
    EXPECT_EQ(f.findChild<PenzEdit *>(QStringLiteral("Osszeg1"))->penz(), Penz::egeszbol(1232));
    QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
    EXPECT_FALSE(f.haromSoros());
    // Pictures are written only when this variable names a folder. The engine's name is part of
    // the file name, so the two runs do not overwrite each other.
    if (const QByteArray kep = qgetenv("ZSK_KEPERNYOKEPEK"); !kep.isEmpty())
        f.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/bizonylat_") + MotorNev(motor()) + QStringLiteral(".png"));
    // After saving, printing is offered; Yes shows the stored voucher in the preview.
    ModalisRogzito modalis;
    QStringList elokepSzovegek;
    // The preview opens while the F10 key press is still being handled, so its handler must be in
    // place beforehand. It copies the texts of the first page and returns Rejected, which ends the
    // dialog.
    modalis.dialogusKezelok.push_back([&](QDialog &d) {
        if (auto *e = qobject_cast<TPreviewForm *>(&d); e && e->oldalakSzama() > 0) elokepSzovegek = e->oldalak().front().szovegek();
        return int(QDialog::Rejected);
    });
    uzenetek.valaszok = {true};
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    ASSERT_GT(f.utolsoMentett(), 0);
    EXPECT_TRUE(uzenetek.szovegek().contains(QStringLiteral("Szeretné most kinyomtatni a pénztárbizonylatot?")));
    EXPECT_EQ(modalis.dialogusok, QStringList{QStringLiteral("PreviewForm")});
    EXPECT_TRUE(elokepSzovegek.contains(QStringLiteral("No. 2024-B00001")));
    EXPECT_TRUE(elokepSzovegek.contains(QStringLiteral("Nagy Péter")));
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT BEVETEL FROM PENZMOZGASOK WHERE ID = ?"), {f.utolsoMentett()}).toLongLong(),
              Penz::egeszbol(1230).egysegek());

    // Esc on a new voucher asks first.
    TZsebkasszaszerkForm g(*mm, {0, 0, QStringLiteral("K")});
    g.show();
    uzenetek.torles();
    // The first Esc is answered No and leaves the window open, the second Yes and closes it.
    uzenetek.valaszok = {false, true};
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_TRUE(g.isVisible());
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("Biztos benne, hogy nem menti el az adatokat?"));
}

namespace {

// Fills the voucher window by keys: partner, document number and amount; the date as typed.
void kitolt(TZsebkasszaszerkForm &f, const QString &datum, const QString &osszeg)
{
    // The partner is set directly, without typing. No title is set at all: the callers rely on the
    // default one that a new voucher starts with.
    f.findChild<TorzsKereso *>(QStringLiteral("UgyfelEdit"))->setSzoveg(QStringLiteral("Nagy Péter"));
    f.findChild<QLineEdit *>(QStringLiteral("Bizonylatszam1Egy"))->setText(QStringLiteral("B-1"));
    auto *o = f.findChild<PenzEdit *>(QStringLiteral("Osszeg1Egy"));
    o->setFocus();
    // Selecting first makes the keys replace the old content, which matters when the same window
    // is filled again in continuous entry.
    o->selectAll();
    QTest::keyClicks(o, osszeg);
    auto *d = f.findChild<DatumEdit *>(QStringLiteral("DatumEdit"));
    d->setFocus();
    d->selectAll();
    // Empties the field so that the keys start from nothing. The focus stays in the date
    // afterwards, so an F10 that follows has to take up a date that was typed but not yet left.
    QTest::keyClick(d, Qt::Key_Delete);
    QTest::keyClicks(d, datum);
}

} // namespace

// Dates typed into the voucher window land on the day typed or are refused with
// the field's message; nothing is stored on another day.
TEST_P(Bizonylatrogzites, TypedDatesLandOnTheDayTypedOrAreRefused)
{
    // An empty expected date means that the text is refused with the given message. Missing parts
    // come from the clock at 7 March 2024: "03.01." becomes 1 March 2024 and "6" becomes 6 March
    // 2024.
    const struct { const char *gepelt; QDate vart; const char *uzenet; } esetek[] = {
        {"2024.03.05.", {2024, 3, 5}, nullptr},
        {"2024.3.5", {2024, 3, 5}, nullptr},
        {"20240305", {2024, 3, 5}, nullptr},
        {"2024-03-04", {2024, 3, 4}, nullptr},
        {"03.01.", {2024, 3, 1}, nullptr},
        {"0302", {2024, 3, 2}, nullptr},
        {"6", {2024, 3, 6}, nullptr},
        {"2023.12.31.", {2023, 12, 31}, nullptr},
        {"2024.12.10.", {}, "A dátum nem lehet későbbi a mai napnál (2024.03.07.)!"},
        {"2024.03.20.", {}, "A dátum nem lehet későbbi a mai napnál (2024.03.07.)!"},
        {"2024.02.30.", {}, "A megadott dátum nem létezik: „2024.02.30.”!"},
        {"1979.12.31.", {}, "A dátum nem lehet korábbi, mint 1980.01.01.!"},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.gepelt);
        TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        kitolt(f, QString::fromUtf8(e.gepelt), QStringLiteral("1000"));
        uzenetek.torles();
        // Only the 2023 row is accepted and asks about the year, so only there is an answer
        // queued.
        if (e.vart.isValid() && e.vart.year() != 2024) uzenetek.valaszok = {true}; // the other-year question
        const qint64 elotte = RekordokSzama(c(), QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK"));
        QTest::keyClick(&f, Qt::Key_F10);
        if (e.vart.isValid()) {
            ASSERT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
            EXPECT_EQ(DatumErtek(c().egyErtek(QStringLiteral("SELECT DATUM FROM PENZMOZGASOK WHERE ID = ?"), {f.utolsoMentett()})), e.vart);
            continue;
        }
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QString::fromUtf8(e.uzenet)});
        // The refused text stays in the field as typed, neither corrected nor replaced by another
        // date.
        EXPECT_EQ(f.findChild<DatumEdit *>(QStringLiteral("DatumEdit"))->text(), QString::fromUtf8(e.gepelt));
        EXPECT_EQ(RekordokSzama(c(), QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK")), elotte);
        // Esc asks before dropping the unsaved voucher; Yes closes this window before the next row
        // opens its own.
        uzenetek.valaszok = {true};
        QTest::keyClick(&f, Qt::Key_Escape);
    }
}

// A voucher dated after this computer's today (another workstation's clock, an
// import) keeps its date and number when it is opened and saved.
TEST_P(Bizonylatrogzites, FutureDatedVoucherKeepsItsDateWhenSaved)
{
    // This earlier voucher gives the one under test number 2, so a renumbering during the save
    // would show.
    bizonylat(foPenztar, "B", QDate(2024, 3, 5), 500);
    const qint64 id = bizonylat(foPenztar, "B", QDate(2024, 3, 20), 1000);
    ASSERT_EQ(sorszam(id), 2);
    TZsebkasszaszerkForm f(*mm, {id, 0, QStringLiteral("B")});
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto *d = f.findChild<DatumEdit *>(QStringLiteral("DatumEdit"));
    EXPECT_EQ(d->text(), QStringLiteral("2024.03.20."));
    // Leaving the field runs its handling on a date it would refuse if it were newly typed; the
    // untouched date has to survive that.
    QTest::keyClick(d, Qt::Key_Tab);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(DatumErtek(c().egyErtek(QStringLiteral("SELECT DATUM FROM PENZMOZGASOK WHERE ID = ?"), {id})), QDate(2024, 3, 20));
    EXPECT_EQ(sorszam(id), 2);
    // Moved by the user to another day after today, it is refused.
    BizonylatSzerkeszto sz(*mm, {id, 0, QStringLiteral("B")});
    ASSERT_TRUE(sz.megnyitas());
    BizonylatUrlap u;
    ASSERT_TRUE(sz.elokeszites(u));
    // Only the stored date is excused from the rule about today. 20 March passed above, but 21
    // March is a new date after 7 March and is refused.
    u.datum = QDate(2024, 3, 21);
    uzenetek.torles();
    EXPECT_EQ(sz.ellenorzes(u), BizMezo::Datum);
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("A dátum nem lehet későbbi a mai napnál (2024.03.07.)!"));
}

// Continuous entry goes on after midnight: the newest day is allowed without reopening.
TEST_P(Bizonylatrogzites, ContinuousEntryTakesTheNewDayAfterMidnight)
{
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Folyamatos rögzítés"), QStringLiteral("1"));
    TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    kitolt(f, QStringLiteral("2024.03.07."), QStringLiteral("1000"));
    QTest::keyClick(&f, Qt::Key_F10);
    // In continuous entry a successful save leaves the window open, so success is read from the
    // last saved ID and not from the dialog's result.
    ASSERT_TRUE(f.isVisible());
    const qint64 elso = f.utolsoMentett();
    ASSERT_GT(elso, 0);
    // The clock passes midnight while the same window stays open. A limit fixed at opening would
    // still be 7 March and would refuse the 8th.
    ora.ido = QDateTime(QDate(2024, 3, 8), QTime(0, 5));
    kitolt(f, QStringLiteral("2024.03.08."), QStringLiteral("2000"));
    QTest::keyClick(&f, Qt::Key_F10);
    // A refused save would leave the first voucher's ID in place, so a different ID proves that
    // the second one was stored.
    ASSERT_NE(f.utolsoMentett(), elso) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(DatumErtek(c().egyErtek(QStringLiteral("SELECT DATUM FROM PENZMOZGASOK WHERE ID = ?"), {f.utolsoMentett()})), QDate(2024, 3, 8));
    uzenetek.valaszok = {true};
    QTest::keyClick(&f, Qt::Key_Escape);
}

// Amounts as long as the field takes them are stored exactly, and come back
// exactly when the voucher is opened and saved again.
TEST_P(Bizonylatrogzites, LongAmountsRoundTripThroughTheWindow)
{
    const int eur = penztar({.nev = QStringLiteral("Euró"), .penznem = QStringLiteral("EUR"), .nyito = 100, .tizedesek = 2});
    c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 391.5)"), {ora.ma()});
    // A desk of 0 stands for the forint desk. The last two columns are the expected line amount
    // and the cash total; they differ only for 12345678901, which rounds to 12345678900.
    const struct { int penztar; const char *gepelt; const char *vart; const char *vartBevetel; } esetek[] = {
        {0, "1234567890", "1234567890", "1234567890"},
        {0, "12345678901", "12345678901", "12345678900"}, // cash rounding
        {eur, "1234567,89", "1234567,89", "1234567,89"},
        {eur, "12345678,90", "12345678,90", "12345678,90"},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.gepelt);
        valaszt(e.penztar ? e.penztar : foPenztar);
        const Penz vart = *Penz::szovegbol(QString::fromUtf8(e.vart));
        const Penz vartBevetel = *Penz::szovegbol(QString::fromUtf8(e.vartBevetel));
        qint64 id = 0;
        {
            TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
            f.show();
            QApplication::setActiveWindow(&f);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            kitolt(f, QStringLiteral("2024.03.07."), QString::fromUtf8(e.gepelt));
            QTest::keyClick(&f, Qt::Key_F10);
            ASSERT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
            id = f.utolsoMentett();
        }
        // Reads the line amount and the cash total in the smallest units. It is called after the
        // first save and again after the second, to show that saving unchanged alters neither.
        const auto osszegek = [&] {
            QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT OSSZEG1, BEVETEL FROM PENZMOZGASOK WHERE ID = ?"), {id});
            q.next();
            return std::make_pair(q.value(0).toLongLong(), q.value(1).toLongLong());
        };
        EXPECT_EQ(osszegek(), std::make_pair(qint64(vart.egysegek()), qint64(vartBevetel.egysegek())));
        TZsebkasszaszerkForm m(*mm, {id, 0, QStringLiteral("B")});
        m.show();
        QApplication::setActiveWindow(&m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
        // The reopened field has to show the typed amount, not the rounded one; otherwise the next
        // save would store the rounding as if it had been typed.
        EXPECT_EQ(m.findChild<PenzEdit *>(QStringLiteral("Osszeg1Egy"))->penz(), vart);
        QTest::keyClick(&m, Qt::Key_F10);
        ASSERT_EQ(m.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_EQ(osszegek(), std::make_pair(qint64(vart.egysegek()), qint64(vartBevetel.egysegek())));
    }
}

// Closed while a typed date or amount still has the focus: the fields' leave
// handling must not run on the half-destroyed window.
TEST_P(Bizonylatrogzites, ClosingWithTheFocusInAFieldIsSafe)
{
    for (const char *mezo : {"DatumEdit", "Osszeg1Egy"}) {
        SCOPED_TRACE(mezo);
        // Held by pointer so that the test picks the moment of destruction. The mode's type is
        // spelled out because make_unique cannot deduce it from a braced list.
        auto f = std::make_unique<TZsebkasszaszerkForm>(*mm, BizonylatSzerkeszto::Mod{0, 0, QStringLiteral("B")});
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        auto *w = f->findChild<QLineEdit *>(QString::fromLatin1(mezo));
        w->setFocus();
        w->selectAll();
        QTest::keyClicks(w, QStringLiteral("5"));
        // Destroys the window while the changed field still has the focus. There is no check after
        // it: surviving this line is the result.
        f.reset();
    }
}

// A whole voucher typed at full speed with Tab between the fields, in each of
// the three lookup modes, a partner picked by its first letters: every field is
// stored as typed or as the entry picked; an amount that lost a key is refused
// with its note and nothing is stored.
TEST_P(Bizonylatrogzites, AWholeVoucherTypedInOneGo)
{
    // In name order Nagy Éva follows Kovács Péter, so typing "Kov" and then the down key picks
    // her.
    c().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Kovács Péter'), ('M', 'Nagy Éva')"));
    c().vegrehajtas(QStringLiteral("INSERT INTO SZOVEGTORZS (TIPUS, MEGNEVEZES) VALUES ('M', 'Pénzfelvét bankból')"));
    const int eur = penztar({.nev = QStringLiteral("Euró"), .penznem = QStringLiteral("EUR"), .nyito = 100, .tizedesek = 2});
    // The rate belongs to 5 March, the date typed in the euro rows, and not to the clock's today.
    c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 391.5)"), {QDate(2024, 3, 5)});
    const QString tizedesjel = QStringLiteral("Tizedesjel nem írható: a pénztár összegei egész számok (0 tizedesjegy)!");
    const struct {
        const char *mod;
        bool euro;
        // Plain characters are typed and names in braces are keys: {Le} is the down key and
        // {S-Tab} is Shift+Tab. Euro rows need one more Tab between the amount and the
        // attachments, as the rate field is shown there.
        const char *gepelt; // from the date to the attachments
        const char *ugyfel, *jogcim, *szoveg, *osszeg;
        int melleklet;
        // Null means that the voucher is saved. Otherwise this is the expected note, with
        // "tizedesjel" standing for the longer text defined above.
        const char *elutasitas;
    } esetek[] = {
        {"AUTO+POPUP", false, "2024.03.05{Tab}Kov{Tab}Kp{Tab}BA-001{Tab}Pénzf{Tab}500000{Tab}2", "Kovács Péter", "Kp. felvét bankból",
         "Pénzfelvét bankból", "500000", 2, nullptr},
        {"AUTO", false, "2024.03.05{Tab}Kov{Tab}Kp{Tab}BA-001{Tab}Pénzf{Tab}500000{Tab}2", "Kovács Péter", "Kp. felvét bankból",
         "Pénzfelvét bankból", "500000", 2, nullptr},
        {"AUTO+POPUP", false, "2024.03.05{Tab}Kov{Le}{Tab}Kp{Tab}BA-002{Tab}{Tab}12345{Tab}3", "Nagy Éva", "Kp. felvét bankból", "",
         "12345", 3, nullptr},
        {"AUTO+POPUP", true, "2024.03.05{Tab}Kov{Tab}Kp{Tab}E-1{Tab}x{Tab}12,34{Tab}{Tab}4", "Kovács Péter", "Kp. felvét bankból", "x",
         "12,34", 4, nullptr},
        // F10 with a lookup's list open takes the entry as Tab would, then saves.
        {"AUTO+POPUP", false, "2024.03.05{Tab}Kov{Tab}Kp{Tab}BA-007{Tab}{Tab}500000{S-Tab}Pénzf", "Kovács Péter", "Kp. felvét bankból",
         "Pénzfelvét bankból", "500000", 0, nullptr},
        // Refused: the amount keeps what came before the refused key, nothing after it lands anywhere.
        {"AUTO+POPUP", false, "2024.03.05{Tab}Kov{Tab}Kp{Tab}BA-003{Tab}x{Tab}12345,50{Tab}2", "Kovács Péter", "Kp. felvét bankból", "x",
         "12345", 0, "tizedesjel"},
        {"AUTO", false, "2024.03.05{Tab}Kov{Tab}Kp{Tab}BA-004{Tab}x{Tab}12345.50{Tab}2", "Kovács Péter", "Kp. felvét bankból", "x",
         "12345", 0, "tizedesjel"},
        {"OFF", false, "2024.03.05{Tab}Kov{Tab}Kp{Tab}BA-005{Tab}x{Tab}12a3{Tab}2", "Kov", "Kp", "x", "12", 0,
         "Az összegbe csak számjegy írható!"},
        {"AUTO+POPUP", false, "2024.03.05{Tab}Kov{Tab}Kp{Tab}BA-006{Tab}x{Tab}1234567890123{Tab}2", "Kovács Péter", "Kp. felvét bankból",
         "x", "12345678901", 0, "Az összeg legfeljebb 11 számjegyű lehet!"},
        {"AUTO+POPUP", true, "2024.03.05{Tab}Kov{Tab}Kp{Tab}E-2{Tab}x{Tab}12,345{Tab}{Tab}2", "Kovács Péter", "Kp. felvét bankból", "x",
         "12,34", 0, "Legfeljebb 2 tizedesjegy írható: a pénztár összegei 2 tizedesjegyűek!"},
        // Last, as what they store becomes master data that the rows above would find.
        {"OFF", false, "2024.03.05{Tab}Kov{Tab}Kp{Tab}BA-001{Tab}Pénzf{Tab}500000{Tab}2", "Kov", "Kp", "Pénzf", "500000", 2, nullptr},
        {"OFF", false, "2024.03.05{Tab}Kovács Péter{Tab}Kp{Tab}BA-008{Tab}{Tab}500000{S-Tab}Pénzfe{F4}", "Kovács Péter", "Kp",
         "Pénzfelvét bankból", "500000", 0, nullptr},
        {"AUTO+POPUP", false, "2024.03.06{Tab}Partner 3{Tab}Kiadás jc{Tab}K-3{Tab}szoveg 333{Tab}9{Tab}1", "Partner 3", "Kiadás jc",
         "szoveg 333", "9", 1, nullptr},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(std::string(e.mod) + " " + e.gepelt);
        // Written before the window is created, so that its lookups start in this row's mode.
        RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Törzs keresés módja"), QString::fromLatin1(e.mod));
        valaszt(e.euro ? eur : foPenztar);
        TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
        f.show();
        ASSERT_TRUE(Aktivalas(&f));
        // The typed sequence starts with the date, so it would land in the wrong fields if the
        // focus began elsewhere.
        ASSERT_TRUE(f.findChild<DatumEdit *>(QStringLiteral("DatumEdit"))->hasFocus());
        uzenetek.torles();
        const qint64 elotte = RekordokSzama(c(), QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK"));
        Billentyuzes(QString::fromUtf8(e.gepelt) + QStringLiteral("{F10}"));
        const Penz osszeg = *Penz::szovegbol(QString::fromUtf8(e.osszeg));
        if (!e.elutasitas) {
            ASSERT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
            QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT DATUM, UGYFELNEV, JOGCIM1, BIZONYLATSZAM1, SZOVEG1, OSSZEG1, MELLEKLET "
                                                        "FROM PENZMOZGASOK WHERE ID = ?"),
                                         {f.utolsoMentett()});
            ASSERT_TRUE(q.next());
            const QString gepelt = QString::fromUtf8(e.gepelt);
            EXPECT_EQ(DatumErtek(q.value(0)), QDate::fromString(gepelt.left(10), QStringLiteral("yyyy.MM.dd")));
            EXPECT_EQ(q.value(1).toString(), QString::fromUtf8(e.ugyfel));
            EXPECT_EQ(q.value(2).toString(), QString::fromUtf8(e.jogcim));
            // Cut at {Tab}, the pieces are date, partner, title and document number, so piece 3 of
            // "2024.03.05{Tab}Kov{Tab}Kp{Tab}BA-001" is BA-001. The other key names do not disturb
            // the count.
            EXPECT_EQ(q.value(3).toString(), gepelt.section(QStringLiteral("{Tab}"), 3, 3));
            EXPECT_EQ(q.value(4).toString(), QString::fromUtf8(e.szoveg));
            // The line amount is stored as typed: the last row's 9 Ft stays 9 here, whatever the
            // rounded total is.
            EXPECT_EQ(q.value(5).toLongLong(), osszeg.egysegek());
            EXPECT_EQ(q.value(6).toInt(), e.melleklet);
            continue;
        }
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(RekordokSzama(c(), QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK")), elotte);
        const QString vart = e.elutasitas == std::string("tizedesjel") ? tizedesjel : QString::fromUtf8(e.elutasitas);
        ASSERT_EQ(uzenetek.szovegek().size(), 1);
        // The message starts with the field's own note, and further text follows after the line
        // break.
        EXPECT_TRUE(uzenetek.szovegek()[0].startsWith(vart + u'\r')) << uzenetek.szovegek()[0].toStdString();
        auto *o = f.findChild<PenzEdit *>(QStringLiteral("Osszeg1Egy"));
        EXPECT_TRUE(o->hasFocus());
        // The amount keeps what stood before the refused key: 12345 from "12345,50", or the first
        // 11 digits of a 13-digit number.
        EXPECT_EQ(o->penz(), osszeg);
        EXPECT_EQ(GepelesElutasitas(o), vart);
        EXPECT_EQ(f.findChild<TorzsKereso *>(QStringLiteral("UgyfelEdit"))->szoveg(), QString::fromUtf8(e.ugyfel));
        EXPECT_EQ(f.findChild<TorzsKereso *>(QStringLiteral("Jogcim1Egy"))->szoveg(), QString::fromUtf8(e.jogcim));
        // The sequence ends with a digit meant for the attachments. A 0 here shows that the Tab
        // did not leave the refusing amount and that the digit was not taken elsewhere.
        EXPECT_EQ(f.findChild<QSpinBox *>(QStringLiteral("MellekletEdit"))->value(), 0);
        uzenetek.valaszok = {true};
        Billentyuzes(QStringLiteral("{Esc}{Esc}")); // takes note of the refusal, then closes after the question
        EXPECT_FALSE(f.isVisible());
    }
}

// While the amount refuses a key, its kept text is not what would be saved: the
// balance note and the total show nothing for it, also after leaving the field
// or F10; once Esc took note of the refusal, they show the amount kept.
TEST_P(Bizonylatrogzites, TheBalanceNoteWaitsWhileTheAmountRefuses)
{
    TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
    f.show();
    ASSERT_TRUE(Aktivalas(&f));
    auto *egyenleg = f.findChild<QLabel *>(QStringLiteral("EgyenlegLabel"));
    auto *osszesen = f.findChild<QLabel *>(QStringLiteral("OsszesenLabel"));
    ASSERT_TRUE(egyenleg && osszesen);
    Billentyuzes(QStringLiteral("2024.03.05{Tab}Kovács{Tab}Kp{Tab}BA-1{Tab}x{Tab}12345,50"));
    auto *o = f.findChild<PenzEdit *>(QStringLiteral("Osszeg1Egy"));
    // The checks below mean something only while the amount is refusing, so the test stops here if
    // the comma was accepted.
    ASSERT_FALSE(GepelesElutasitas(o).isEmpty());
    EXPECT_EQ(egyenleg->text(), QString());
    EXPECT_EQ(osszesen->text(), QString());
    // Left with the mouse, and F10 with its message: still nothing for the cut amount.
    f.findChild<QLineEdit *>(QStringLiteral("Bizonylatszam1Egy"))->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(egyenleg->text(), QString());
    // The focus returns to the amount, so F10 is pressed from the refusing field itself.
    o->setFocus();
    Billentyuzes(QStringLiteral("{F10}"));
    ASSERT_EQ(uzenetek.szovegek().size(), 1);
    EXPECT_EQ(egyenleg->text(), QString());
    EXPECT_EQ(osszesen->text(), QString());
    Billentyuzes(QStringLiteral("{Esc}"));
    // The amount kept is 12345, already a multiple of 5, so nothing is rounded: 10000 + 12345 =
    // 22345.
    EXPECT_EQ(egyenleg->text(), QStringLiteral("napi záróegyenleg: ") + OsszegSzoveg(Penz::egeszbol(10000), 0, QStringLiteral("Ft"))
                                    + QStringLiteral(", befizetés után: ") + OsszegSzoveg(Penz::egeszbol(22345), 0, QStringLiteral("Ft")) + u'.');
    EXPECT_EQ(osszesen->text(), OsszegSzoveg(Penz::egeszbol(12345), 0, QStringLiteral("Ft")));
}
