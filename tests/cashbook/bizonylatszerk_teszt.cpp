// Voucher entry: the rules of the screen on both engines, and the window driven
// by keys offscreen.
#include "cashbook/bizonylatszerk.h"
#include "cashbook/egyenleg.h"
#include "cashbook/zsebkasszaszerkform.h"
#include "db/beallitasok.h"
#include "db/ora.h"
#include "penztarkozos.h"
#include "reports/elokep.h"
#include "tests/reports/modalis_rogzito.h"
#include "settings/mezok.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

class Bizonylatrogzites : public PenztarTeszt {
protected:
    void SetUp() override
    {
        PenztarTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        OraBeallitas(&ora);
        mm = std::make_unique<Munkamenet>(*modul);
        mm->be.felhasznaloId = 1;
        mm->be.teljesNev = QStringLiteral("Rendszergazda");
        mm->be.login = QStringLiteral("Rendszergazda");
        mm->be.cegId = 1;
        foPenztar = c().egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK WHERE MEGNEVEZES = 'Főpénztár'")).toInt();
        valaszt(foPenztar);
        // The desk has an opening balance, so no hint about it.
        c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET NYITOEGYENLEG = ?, NYITOEGYENLEGBASE = ?"),
                        {qint64(Penz::egeszbol(10000).egysegek()), qint64(Penz::egeszbol(10000).egysegek())});
    }
    void valaszt(int id)
    {
        const auto p = PenztarOlvasas(c(), id);
        mm->be.penztarId = id;
        mm->be.penztarNev = p->megnevezes;
        mm->be.penznem = p->penznem;
        mm->be.tizedesek = p->tizedesek;
    }
    BizonylatUrlap kitoltott(qint64 osszeg)
    {
        BizonylatUrlap u;
        u.datum = ora.ma();
        u.ugyfel = QStringLiteral("Kovács Béla");
        u.sorok[0] = {QStringLiteral("SZ-1"), QStringLiteral("Egyéb kp. bevét"), QString(), Penz::egeszbol(osszeg)};
        return u;
    }
    TesztOra ora;
    std::unique_ptr<Munkamenet> mm;
    int foPenztar = 0;
};
ZSK_MINDKET_MOTORON(Bizonylatrogzites);

TEST_P(Bizonylatrogzites, ForintReceiptIsRoundedAndNumbered)
{
    BizonylatSzerkeszto sz(*mm, {0, 0, QStringLiteral("B")});
    ASSERT_TRUE(sz.megnyitas());
    BizonylatUrlap u;
    ASSERT_TRUE(sz.elokeszites(u));
    EXPECT_EQ(sz.cim(), QStringLiteral("Új bevétel rögzítése"));
    EXPECT_EQ(u.datum, ora.ma());
    EXPECT_EQ(u.sorok[0].jogcim, QStringLiteral("Kimenő számla kiegy.")); // the default title of receipts
    EXPECT_EQ(u.arfolyam, 1.0);
    u = kitoltott(1232);
    const Osszesites o = sz.osszesites(u);
    EXPECT_EQ(o.osszesen, Penz::egeszbol(1230));
    EXPECT_EQ(o.kerekitesJegyzet, QStringLiteral("(Kerekítés: -2 Ft)"));
    EXPECT_EQ(sz.sorszamFelirat(u.datum), QStringLiteral("Sorszám: 2024-B00001"));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    const QString cs = QLocale().groupSeparator();
    EXPECT_EQ(sz.egyenlegJegyzet(u), QStringLiteral("napi záróegyenleg: 10") + cs + QStringLiteral("000 Ft, befizetés után: 11") + cs + QStringLiteral("230 Ft."));
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(sz.ellenorzes(u), BizMezo::Nincs) << uzenetek.szovegek().join(u'|').toStdString();
    ASSERT_TRUE(sz.mentes(u));
    sz.mentesUtan(u);
    QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT OSSZEG1, BEVETEL, KIADAS, SORSZAM, FELHASZNALONEV, ARFOLYAM FROM PENZMOZGASOK WHERE ID = ?"),
                                 {sz.utolsoMentett()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toLongLong(), Penz::egeszbol(1232).egysegek());
    EXPECT_EQ(q.value(1).toLongLong(), Penz::egeszbol(1230).egysegek());
    EXPECT_EQ(q.value(2).toLongLong(), 0);
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_TRUE(q.value(4).isNull()); // the administrator records without a name
    EXPECT_EQ(q.value(5).toDouble(), 1.0);
    // The partner went into the master data, the last date was remembered.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT TIPUS FROM UGYFEL WHERE MEGNEVEZES = 'kovács béla'")).toString(), QStringLiteral("B"));
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), sz.utolsoDatumKulcs()), QString::number(NapSzam(ora.ma())));
    EXPECT_EQ(EgyenlegDatumig(c(), foPenztar, Eddig::mind()), Penz::egeszbol(11230));

    // An expense with the same partner makes it valid for both types.
    BizonylatSzerkeszto k(*mm, {0, 0, QStringLiteral("K")});
    ASSERT_TRUE(k.megnyitas());
    BizonylatUrlap ku;
    ASSERT_TRUE(k.elokeszites(ku));
    ku = kitoltott(500);
    ku.sorok[0].jogcim = QStringLiteral("Bérfizetés");
    ASSERT_EQ(k.ellenorzes(ku), BizMezo::Nincs);
    ASSERT_TRUE(k.mentes(ku));
    k.mentesUtan(ku);
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT TIPUS FROM UGYFEL WHERE MEGNEVEZES = 'Kovács Béla'")).toString(), QStringLiteral("M"));
    EXPECT_EQ(k.sorszamFelirat(ku.datum), QStringLiteral("Sorszám: 2024-K00002"));
}

TEST_P(Bizonylatrogzites, ValidationOrderAndMessages)
{
    BizonylatSzerkeszto sz(*mm, {0, 0, QStringLiteral("B")});
    ASSERT_TRUE(sz.megnyitas());
    BizonylatUrlap u;
    ASSERT_TRUE(sz.elokeszites(u));
    const auto eset = [&](const std::function<void(BizonylatUrlap &)> &allit) {
        BizonylatUrlap v = kitoltott(1000);
        allit(v);
        uzenetek.torles();
        const BizMezo m = sz.ellenorzes(v);
        return std::make_pair(m, uzenetek.szovegek().value(0));
    };
    using P = std::pair<BizMezo, QString>;
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.datum = QDate(); }), P(BizMezo::Datum, QStringLiteral("Kérem, töltse ki a dátum mezőt!")));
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
    EXPECT_EQ(eset([](BizonylatUrlap &v) {
                  v.sorok[0].osszeg = Penz::egeszbol(1);
                  v.sorok[1] = {QStringLiteral("X"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(1)};
              }),
              P(BizMezo::Osszeg1, QStringLiteral("A bizonylat (kerekítés utáni) összesen értéke nem lehet 0!")));
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.melleklet = -1; }),
              P(BizMezo::Melleklet, QStringLiteral("A mellékletek száma csak pozitív egész szám lehet!")));
    // Another year asks; No returns to the date.
    uzenetek.valaszok = {false};
    EXPECT_EQ(eset([](BizonylatUrlap &v) { v.datum = QDate(2023, 12, 31); }).first, BizMezo::Datum);
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg,
              QStringLiteral("Figyelem, a megadott dátum az aktuális tárgyévtől eltérő!\rBiztosan ezzel a dátummal szeretné rögzíteni a bizonylatot?"));
    // A closed period refuses the date.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ?"), {QDate(2024, 3, 1)});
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
    std::vector<std::pair<qint64, bool>> nyomtatott;
    auto mentes = [&](const char *tipus) {
        BizonylatSzerkeszto sz(*mm, {0, 0, QString::fromLatin1(tipus)});
        EXPECT_TRUE(sz.megnyitas());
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
    const qint64 elso = mentes("B");
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Nyomtatási előkép"), QStringLiteral("0"));
    uzenetek.valaszok = {true};
    const qint64 masodik = mentes("B");
    uzenetek.valaszok = {false};
    mentes("B");
    EXPECT_EQ(nyomtatott, (std::vector<std::pair<qint64, bool>>{{elso, true}, {masodik, false}}));
    EXPECT_EQ(uzenetek.szovegek().count(kerdes), 3);

    // No question when the user turned it off, nor without the right of the voucher's type.
    uzenetek.torles();
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Bizonylatnyomtatás kérdés"), QStringLiteral("0"));
    mentes("B");
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Bizonylatnyomtatás kérdés"), QStringLiteral("1"));
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (1, 2, ?)"),
                                  {QStringLiteral("ZSEBKASSZABIZONYLAT_NYOMTATASK")});
    mm->be.felhasznaloId = 2;
    mentes("K");
    EXPECT_FALSE(uzenetek.szovegek().contains(kerdes));
    EXPECT_EQ(nyomtatott.size(), 2u);
}

TEST_P(Bizonylatrogzites, EuroDeskRatesAndStrictMode)
{
    const int eur = penztar({.nev = QStringLiteral("Euró"), .penznem = QStringLiteral("EUR"), .nyito = 100, .tizedesek = 2});
    valaszt(eur);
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
    EXPECT_EQ(o.osszesen, *Penz::szovegbol(QStringLiteral("10,35")));
    EXPECT_TRUE(o.kerekitesJegyzet.isEmpty());
    EXPECT_EQ(*sz.datumValtozott(ora.ma().addDays(-1), false), 0.0);
    u.arfolyam = 0;
    EXPECT_EQ(sz.ellenorzes(u), BizMezo::Arfolyam);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Kérem, adja meg az árfolyamot!"));

    // Strict mode: today only, never below zero.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 1 WHERE ID = ?"), {eur});
    BizonylatSzerkeszto szig(*mm, {0, 0, QStringLiteral("K")});
    ASSERT_TRUE(szig.megnyitas());
    EXPECT_FALSE(szig.datumSzerkesztheto());
    BizonylatUrlap s;
    ASSERT_TRUE(szig.elokeszites(s));
    EXPECT_EQ(s.datum, ora.ma());
    s = kitoltott(150);
    s.arfolyam = 391.5;
    uzenetek.torles();
    EXPECT_EQ(szig.ellenorzes(s), BizMezo::Datum);
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("A zsebkassza egyenlege nem mehet mínuszba!"));
    s.sorok[0].osszeg = Penz::egeszbol(50);
    uzenetek.torles();
    EXPECT_EQ(szig.ellenorzes(s), BizMezo::Nincs) << uzenetek.szovegek().join(u'|').toStdString();
}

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
    EXPECT_EQ(sz.egyenlegJegyzet(u), QStringLiteral("napi záróegyenleg: 10") + cs + QStringLiteral("000 Ft, befizetés után: 11") + cs + QStringLiteral("000 Ft."));
    QLocale::setDefault(QLocale::c());
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET BUILDNO = BUILDNO + 1 WHERE ID = ?"), {id});
    EXPECT_EQ(sz.ellenorzes(u), BizMezo::Datum);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
    c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID = ?"), {id});
    EXPECT_EQ(sz.ellenorzes(u), BizMezo::Datum);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A tétel adatait egy másik felhasználó kitörölte, így a mentés nem lehetséges!"));
    BizonylatSzerkeszto torolt(*mm, {id, 0, QStringLiteral("B")});
    ASSERT_TRUE(torolt.megnyitas());
    EXPECT_FALSE(torolt.elokeszites(u));
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Ezt a tételt egy másik felhasználó törölte a rendszerből!"));
}

TEST_P(Bizonylatrogzites, WindowByKeyboard)
{
    TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
    ASSERT_TRUE(f.megnyithato());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Új bevétel rögzítése"));
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("SorszamLabel"))->text(), QStringLiteral("Sorszám: 2024-B00001"));
    EXPECT_FALSE(f.haromSoros());
    auto *ugyfel = f.findChild<TorzsKereso *>(QStringLiteral("UgyfelEdit"));
    ugyfel->setSzoveg(QStringLiteral("Nagy Péter"));
    f.findChild<QLineEdit *>(QStringLiteral("Bizonylatszam1Egy"))->setText(QStringLiteral("B-1"));
    auto *osszeg = f.findChild<PenzEdit *>(QStringLiteral("Osszeg1Egy"));
    osszeg->setFocus();
    QTest::keyClicks(osszeg, QStringLiteral("1232"));
    f.findChild<QDateEdit *>(QStringLiteral("DatumEdit"))->setFocus();
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("KerekitesJegyzet"))->text(), QStringLiteral("(Kerekítés: -2 Ft)"));
    // Alt+N shows three lines and back.
    QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(f.haromSoros());
    EXPECT_EQ(f.findChild<PenzEdit *>(QStringLiteral("Osszeg1"))->penz(), Penz::egeszbol(1232));
    QTest::keyClick(&f, Qt::Key_N, Qt::AltModifier);
    EXPECT_FALSE(f.haromSoros());
    if (const QByteArray kep = qgetenv("ZSK_KEPERNYOKEPEK"); !kep.isEmpty())
        f.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/bizonylat_") + MotorNev(motor()) + QStringLiteral(".png"));
    // After saving, printing is offered; Yes shows the stored voucher in the preview.
    ModalisRogzito modalis;
    QStringList elokepSzovegek;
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
    uzenetek.valaszok = {false, true};
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_TRUE(g.isVisible());
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("Biztos benne, hogy nem menti el az adatokat?"));
}
