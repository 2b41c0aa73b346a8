// The master record editor on both engines: desk rules, defaults, change
// counters, the rate mode of voucher entry, and the window offscreen.
#include "cashbook/bizonylat.h"
#include "db/rekord.h"
#include "masterdata/torzsmodform.h"
#include "masterdata/torzsszerk.h"
#include "settings/gepeles.h"
#include "settings/mezok.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// Exercises the master record editor at two levels: directly through TorzsSzerkeszto, and through
// its window with simulated keys. The direct tests follow one order, megnyitas to fill a
// TorzsAdat, changes to that copy, ellenorzes, then mentes, which ment wraps into a single call.
// Results are read back with SQL over the connection c(), and messages shown to the user are
// collected in uzenetek, so a test clears that list before the step whose messages it compares.
// The window tests press F10 and look at the dialog's result.
class Torzsszerk : public CegTeszt {
protected:
    // An id of 0 asks for a new record, any other id opens the stored row. The name ends up in the
    // window title, which is why the default gives "Új Pénztár rögzítése".
    TorzsSzerkeszto szerk(TorzsTabla t, qint64 id = 0, const QString &nev = QStringLiteral("Pénztár"))
    {
        return TorzsSzerkeszto(*mm, {t, id, nev});
    }
    // Opens, changes, validates and saves; the field of the refusal, or Nincs after saving.
    TorzsMezo ment(TorzsSzerkeszto &sz, const std::function<void(TorzsAdat &)> &allit)
    {
        // Every call opens the record afresh, so one editor can be passed in repeatedly and
        // changes from a refused attempt do not carry over. A failed open or save marks the test
        // as failed but does not stop it, and the value returned is still the one from ellenorzes.
        TorzsAdat a;
        EXPECT_TRUE(sz.megnyitas(a));
        allit(a);
        const TorzsMezo m = sz.ellenorzes(a);
        if (m == TorzsMezo::Nincs) {
            EXPECT_TRUE(sz.mentes(a));
        }
        return m;
    }
};
// Each TEST_P below runs once per database engine, so its SQL has to be valid on both of them.
ZSK_MINDKET_MOTORON(Torzsszerk);

TEST_P(Torzsszerk, NewDesksFollowTheirCurrency)
{
    auto sz = szerk(TorzsTabla::Penztarak);
    TorzsAdat a;
    ASSERT_TRUE(sz.megnyitas(a));
    EXPECT_EQ(sz.cim(), QStringLiteral("Új Pénztár rögzítése"));
    EXPECT_TRUE(a.kulonSorszam);
    EXPECT_EQ(a.cimletek, QStringLiteral("20000,10000,5000,2000,1000,500,200,100,50,20,10,5"));
    // Lower case on purpose: the euro denominations must be found whatever the case of the typed
    // code. The dependent fields change only when penznemValtozott is called after the assignment.
    a.penznem = QStringLiteral("eur");
    sz.penznemValtozott(a);
    EXPECT_EQ(a.cimletek, QStringLiteral("500,200,100,50,20,10,5,2,1,0.5,0.2,0.1,0.05,0.02,0.01"));
    EXPECT_TRUE(sz.valtopenzSzerkesztheto(a));
    EXPECT_TRUE(sz.baseLathato(a));
    // Set while the currency is still euro, where it may be edited. The switch to HUF must clear
    // the flag as well as lock it, or a forint desk would keep a setting its user could no longer
    // reach.
    a.valtopenz = true;
    a.penznem = QStringLiteral("HUF");
    sz.penznemValtozott(a);
    EXPECT_FALSE(a.valtopenz);
    EXPECT_FALSE(sz.valtopenzSzerkesztheto(a));
    EXPECT_FALSE(sz.baseLathato(a));
    // For a currency without a built-in list the denominations become empty instead of keeping
    // those of the previous currency.
    a.penznem = QStringLiteral("CHF");
    sz.penznemValtozott(a);
    EXPECT_TRUE(a.cimletek.isEmpty());

    // Opening balances on a forint desk end in 0 or 5; denominations lose their blanks.
    const struct { const char *nyito; bool jo; } esetek[] = {{"1232", false}, {"1235", true}, {"1230", true}};
    // Counts attempts, not saved desks. The refused 1232 uses up "Kassza 1", so 1235 is stored as
    // "Kassza 2" and 1230 as "Kassza 3"; the queries and the duplicate name below rely on this
    // numbering.
    int n = 0;
    for (const auto &e : esetek) {
        auto uj = szerk(TorzsTabla::Penztarak);
        uzenetek.torles();
        const TorzsMezo m = ment(uj, [&](TorzsAdat &d) {
            d.megnevezes = QStringLiteral("Kassza %1").arg(++n);
            d.nyito = *Penz::szovegbol(QString::fromLatin1(e.nyito));
            d.cimletek = QStringLiteral("1000, 500, 200");
        });
        EXPECT_EQ(m == TorzsMezo::Nincs, e.jo) << e.nyito;
        if (!e.jo) {
            EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("A nyitó egyenleg csak 0-val vagy 5-el végződő összeg lehet!"));
        }
    }
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT CIMLETEK FROM PENZTARAK WHERE MEGNEVEZES = 'Kassza 2'")).toString(), QStringLiteral("1000,500,200"));
    auto rossz = szerk(TorzsTabla::Penztarak);
    uzenetek.torles();
    // Both attempts use the same editor, since a refusal stores nothing and the record remains
    // new. The first has an unused name, so only the empty item between the commas can stop it.
    // The second differs from the stored "Kassza 2" only in letter case, which still counts as a
    // duplicate. The messages are cleared once, so both are compared together in order.
    EXPECT_EQ(ment(rossz, [](TorzsAdat &d) { d.megnevezes = QStringLiteral("Fő"); d.cimletek = QStringLiteral("100,,50"); }), TorzsMezo::Cimletek);
    EXPECT_EQ(ment(rossz, [](TorzsAdat &d) { d.megnevezes = QStringLiteral("kassza 2"); }), TorzsMezo::Megnevezes);
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("Hibás felsorolás! A vesszők között hiányzik a szám: \",,\""),
                                                QStringLiteral("Ilyen nevű pénztár már szerepel a nyilvántartásban!")}));
}

TEST_P(Torzsszerk, ADeskWithVouchersKeepsItsNumbering)
{
    const int id = c().egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK")).toInt();
    // One saved voucher is enough to lock the desk's numbering and currency. Its single item of
    // 100 equals the total of 100.
    Bizonylat b;
    b.tipus = QStringLiteral("K");
    b.datum = QDate(2024, 3, 1);
    b.penztarId = id;
    b.ugyfelnev = QStringLiteral("X");
    b.tetelek[0] = {QStringLiteral("1"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(100)};
    b.osszesen = Penz::egeszbol(100);
    ASSERT_EQ(BizonylatMentes(c(), b), MentesEredmeny::Rendben);

    auto sz = szerk(TorzsTabla::Penztarak, id);
    // Mixes changes a locked desk accepts, the name and the denominations, with four it does not:
    // currency, prefix, separate numbering and first income number. The save still succeeds, and
    // the locked fields silently keep their stored values.
    EXPECT_EQ(ment(sz, [](TorzsAdat &d) {
                  d.megnevezes = QStringLiteral("Kassza");
                  d.penznem = QStringLiteral("EUR");
                  d.elotag = QStringLiteral("X");
                  d.kulonSorszam = false;
                  d.indSorszamBev = QStringLiteral("5");
                  d.cimletek = QStringLiteral("100,50");
              }),
              TorzsMezo::Nincs);
    EXPECT_TRUE(sz.zarolt());
    QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT MEGNEVEZES, PENZNEM, ELOTAG, BKKULONSORSZAM, INDSORSZAMBEV, CIMLETEK, BUILDNO FROM PENZTARAK WHERE ID = ?"), {id});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Kassza"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Ft"));
    EXPECT_TRUE(q.value(2).toString().isEmpty());
    EXPECT_EQ(q.value(3).toInt(), 1);
    EXPECT_EQ(q.value(4).toInt(), 1);
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("100,50"));
    // Column 6 is BUILDNO, the change counter, which stands at 1 after this one save. Editors
    // compare it to notice that a row was changed since they opened it.
    EXPECT_EQ(q.value(6).toInt(), 1);
    // Ends the open read before the next editor writes over the same connection.
    q.finish();

    // Strict mode needs a balance that never goes below zero; the change of the opening balance is asked.
    auto szig = szerk(TorzsTabla::Penztarak, id);
    uzenetek.torles();
    // The refusal is reported on the name field although the strict flag caused it.
    EXPECT_EQ(ment(szig, [](TorzsAdat &d) { d.szigoru = true; }), TorzsMezo::Megnevezes);
    EXPECT_EQ(uzenetek.szovegek().value(0),
              QStringLiteral("Jelenleg nem állíthatja ezt a pénztárt Szigorú üzemmódba, mert a zsebkassza egyenlege egyik napon sem lehet mínuszban!"));
    uzenetek.torles();
    // Answers the question about the changed opening balance with yes, so the save can go on.
    uzenetek.valaszok = {true};
    // The flag is set again because ment reloads the record. Opening with 100 and paying out the
    // voucher's 100 leaves a lowest balance of 0, which strict mode allows.
    EXPECT_EQ(ment(szig, [](TorzsAdat &d) { d.szigoru = true; d.nyito = Penz::egeszbol(100); }), TorzsMezo::Nincs);
    EXPECT_TRUE(uzenetek.szovegek().value(0).startsWith(QStringLiteral("Figyelem! Ön megváltoztatta a nyitó egyenleg beállítását!")));
}

TEST_P(Torzsszerk, DefaultFlagsAndConcurrentEditors)
{
    // Saves a new title and returns the id it received. The yes queued beforehand answers a
    // question that may come up on the way, so the save is not held back by it.
    auto uj = [&](const char *nev, int felajanlas, bool alap) {
        auto sz = szerk(TorzsTabla::Jogcim, 0, QStringLiteral("Jogcím"));
        uzenetek.valaszok = {true};
        EXPECT_EQ(ment(sz, [&](TorzsAdat &d) {
                      d.megnevezes = QString::fromUtf8(nev);
                      d.felajanlas = felajanlas;
                      d.alapertelmezett = alap;
                  }),
                  TorzsMezo::Nincs);
        return sz.id();
    };
    // Clears the flags of the titles already in the table, so the list checked below can contain
    // only the three added here.
    c().vegrehajtas(QStringLiteral("UPDATE JOGCIM SET ALAPERTELMEZETT = NULL"));
    // felajanlas decides which defaults exclude each other. The title with 0 applies to both
    // directions and loses its flag to the later ones, while 2 and 1 cover different directions
    // and stay default side by side. Of the three, Bevétel and Kiadás remain.
    const qint64 m = uj("Mindkettő", 0, true);
    const qint64 k = uj("Kiadás", 2, true);
    Q_UNUSED(m);
    uj("Bevétel", 1, true);
    QStringList alapok;
    QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT MEGNEVEZES FROM JOGCIM WHERE ALAPERTELMEZETT = 'T' ORDER BY MEGNEVEZES"));
    while (q.next()) alapok << q.value(0).toString();
    EXPECT_EQ(alapok, (QStringList{QStringLiteral("Bevétel"), QStringLiteral("Kiadás")}));
    q.finish();

    // Two users edit the same title: the second save is refused.
    auto elso = szerk(TorzsTabla::Jogcim, k, QStringLiteral("Jogcím"));
    auto masodik = szerk(TorzsTabla::Jogcim, k, QStringLiteral("Jogcím"));
    TorzsAdat a1, a2;
    // Both editors load the row before either saves, so they start from the same state. The first
    // save makes the second copy outdated, and here ellenorzes already notices it, without a call
    // to mentes.
    ASSERT_TRUE(elso.megnyitas(a1));
    ASSERT_TRUE(masodik.megnyitas(a2));
    a1.megnevezes = QStringLiteral("Kiadás 1");
    ASSERT_EQ(elso.ellenorzes(a1), TorzsMezo::Nincs);
    ASSERT_TRUE(elso.mentes(a1));
    a2.megnevezes = QStringLiteral("Kiadás 2");
    uzenetek.torles();
    EXPECT_NE(masodik.ellenorzes(a2), TorzsMezo::Nincs);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!")});
    // A deleted row cannot be opened.
    c().vegrehajtas(QStringLiteral("DELETE FROM JOGCIM WHERE ID = ?"), {k});
    TorzsAdat a3;
    EXPECT_FALSE(szerk(TorzsTabla::Jogcim, k).megnyitas(a3));
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Ezt a tételt egy másik felhasználó törölte a rendszerből!"));
}

// Two workstations: the check passes on both, then both save. The second save
// finds the row changed (or gone) inside its own transaction and stores nothing.
TEST_P(Torzsszerk, SaveRechecksTheRowInsideItsTransaction)
{
    // A second module with its own connection to the same company database stands in for the other
    // workstation. Sharing c() would put both editors in one transaction scope and the recheck
    // would not be tested.
    AdatModul masikModul;
    masikModul.adatok = adatok();
    ASSERT_TRUE(masikModul.ceges().kapcsolodas(masikModul.adatok, QStringLiteral("zs_kasszak_Teszt")));
    Munkamenet masikMm(masikModul);
    masikMm.be = mm->be;
    const qint64 id = c().beszuras(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Kovács')"));
    const qint64 penztar = c().egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK")).toLongLong();
    // Partners and desks are both tried, each with the query that reads back its stored name.
    const struct { TorzsTabla tabla; qint64 id; const char *sql; } esetek[] = {
        {TorzsTabla::Ugyfel, id, "SELECT MEGNEVEZES FROM UGYFEL WHERE ID = ?"},
        {TorzsTabla::Penztarak, penztar, "SELECT MEGNEVEZES FROM PENZTARAK WHERE ID = ?"},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(TorzsTablaNev(e.tabla).toStdString());
        TorzsSzerkeszto itt(*mm, {e.tabla, e.id, QStringLiteral("x")});
        TorzsSzerkeszto ott(masikMm, {e.tabla, e.id, QStringLiteral("x")});
        TorzsAdat a, b;
        ASSERT_TRUE(itt.megnyitas(a));
        ASSERT_TRUE(ott.megnyitas(b));
        a.megnevezes = QStringLiteral("Itt");
        b.megnevezes = QStringLiteral("Ott");
        // Both checks must come before either save. If this one ran after ott had saved,
        // ellenorzes would refuse already and the recheck inside mentes would never be reached.
        ASSERT_EQ(itt.ellenorzes(a), TorzsMezo::Nincs);
        ASSERT_EQ(ott.ellenorzes(b), TorzsMezo::Nincs);
        ASSERT_TRUE(ott.mentes(b));
        uzenetek.torles();
        EXPECT_FALSE(itt.mentes(a));
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A tétel adatait egy másik felhasználó módosította, így a mentés nem lehetséges!")});
        EXPECT_EQ(c().egyErtek(QString::fromLatin1(e.sql), {e.id}).toString(), QStringLiteral("Ott"));
        // The refused save must also end its transaction, otherwise later work on this connection
        // would run inside it.
        EXPECT_FALSE(c().tranzakcioban());
    }
    // Deleted between the check and the save: reported, not "saved".
    TorzsSzerkeszto itt(*mm, {TorzsTabla::Ugyfel, id, QStringLiteral("Partner")});
    TorzsAdat a;
    ASSERT_TRUE(itt.megnyitas(a));
    a.megnevezes = QStringLiteral("Újra");
    ASSERT_EQ(itt.ellenorzes(a), TorzsMezo::Nincs);
    masikModul.ceges().vegrehajtas(QStringLiteral("DELETE FROM UGYFEL WHERE ID = ?"), {id});
    uzenetek.torles();
    EXPECT_FALSE(itt.mentes(a));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Ezt a tételt egy másik felhasználó kitörölte, így a mentés nem lehetséges!")});
    // The partner added above was the only one, so a count of 0 shows that the save did not bring
    // the deleted row back.
    EXPECT_EQ(RekordokSzama(c(), QStringLiteral("ID"), QStringLiteral("UGYFEL")), 0);
    masikModul.ceges().bontas();
}

TEST_P(Torzsszerk, RatesFromAVoucher)
{
    TorzsAdat a;
    uzenetek.torles();
    // Rates need a desk in a foreign currency. With none, the editor refuses at opening, before
    // any data is entered.
    EXPECT_FALSE(szerk(TorzsTabla::Arfolyam).megnyitas(a));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Árfolyam rögzítése előtt vigyen fel legalább egy valutás pénztárt!")});
    c().vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('Euró', 'EUR'), ('Dollár', 'USD')"));
    // The values after the name switch on the rate mode and pass the date, currency and rate in
    // advance. The "usd" given here is matched without letter case to the desk's "USD", so F10 can
    // save with no further typing.
    TTorzsModForm f(*mm, {TorzsTabla::Arfolyam, 0, QStringLiteral("árfolyam"), true, QDate(2024, 3, 4), QStringLiteral("usd"), 391.5});
    ASSERT_TRUE(f.megnyithato());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Új árfolyam rögzítése"));
    EXPECT_EQ(f.findChild<QComboBox *>(QStringLiteral("DevizaCombo"))->currentText(), QStringLiteral("USD"));
    f.show();
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(f.arfolyam(), 391.5);
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT ERTEK FROM ARFOLYAM WHERE DEVIZANEM = 'USD' AND DATUM = ?"), {QDate(2024, 3, 4)}).toDouble(), 391.5);
    // The same day again is refused.
    TTorzsModForm g(*mm, {TorzsTabla::Arfolyam, 0, QStringLiteral("árfolyam"), true, QDate(2024, 3, 4), QStringLiteral("USD"), 392});
    g.show();
    QTest::keyClick(&g, Qt::Key_F10);
    EXPECT_NE(g.result(), QDialog::Accepted);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A megadott dátummal ehhez a pénznemhez már rendelt árfolyamot!"));
}

// A stored rate keeps its currency when saved untouched: found without letter
// case among the desks' currencies, or, with no desk left, refused on saving.
TEST_P(Torzsszerk, SavingARateNeverChangesItsCurrency)
{
    // The desks spell their currencies in lower case while the rates below use capitals, so an
    // accidental rewrite of the stored code would show.
    c().vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('Euró', 'eur'), ('Dollár', 'usd')"));
    const QString be = QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?, ?, ?)");
    const qint64 usd = c().beszuras(be, {QStringLiteral("USD"), QDate(2024, 3, 4), 360.5});
    const qint64 chf = c().beszuras(be, {QStringLiteral("CHF"), QDate(2024, 3, 4), 400.0});
    const auto deviza = [&](qint64 id) {
        return c().egyErtek(QStringLiteral("SELECT DEVIZANEM FROM ARFOLYAM WHERE ID = ?"), {id}).toString();
    };
    {
        TTorzsModForm f(*mm, {TorzsTabla::Arfolyam, usd, QStringLiteral("Árfolyam")});
        f.show();
        EXPECT_EQ(f.findChild<QComboBox *>(QStringLiteral("DevizaCombo"))->currentText(), QStringLiteral("usd"));
        QTest::keyClick(&f, Qt::Key_F10);
        ASSERT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_EQ(deviza(usd), QStringLiteral("USD"));
    }
    {
        TTorzsModForm f(*mm, {TorzsTabla::Arfolyam, chf, QStringLiteral("Árfolyam")});
        f.show();
        // No desk uses CHF, yet the box still shows it rather than falling back to the first
        // listed currency, which a save would then have stored.
        EXPECT_EQ(f.findChild<QComboBox *>(QStringLiteral("DevizaCombo"))->currentText(), QStringLiteral("CHF"));
        uzenetek.torles();
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_NE(f.result(), QDialog::Accepted);
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Ezt a pénznemet időközben egy másik felhasználó törölte a rendszerből!")});
        EXPECT_EQ(deviza(chf), QStringLiteral("CHF"));
    }
    // Chosen by the user, another currency is taken as listed.
    TTorzsModForm f(*mm, {TorzsTabla::Arfolyam, usd, QStringLiteral("Árfolyam")});
    f.show();
    // Index 0 is "eur", and a real choice is stored in the desk's spelling. No euro rate exists
    // for that day, so the duplicate rule does not interfere.
    f.findChild<QComboBox *>(QStringLiteral("DevizaCombo"))->setCurrentIndex(0);
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(deviza(usd), QStringLiteral("eur"));
}

TEST_P(Torzsszerk, DeskWindowByKeyboard)
{
    TTorzsModForm f(*mm, {TorzsTabla::Penztarak, 0, QStringLiteral("Pénztár")});
    f.show();
    // Key and focus handling depends on an active window, so the test waits for activation before
    // typing.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto *penznem = f.findChild<QLineEdit *>(QStringLiteral("PenznemEdit"));
    auto *valto = f.findChild<QCheckBox *>(QStringLiteral("ValtopenzCheck"));
    auto *base = f.findChild<PenzEdit *>(QStringLiteral("NyitoBaseEdit"));
    EXPECT_FALSE(valto->isEnabled());
    // isVisibleTo asks whether the field would show when the form does, so the answer does not
    // depend on the form's own state.
    EXPECT_FALSE(base->isVisibleTo(&f));
    // Selecting the text first makes the typed code replace the preset currency instead of being
    // added to it.
    penznem->selectAll();
    QTest::keyClicks(penznem, QStringLiteral("eur"));
    EXPECT_TRUE(valto->isEnabled());
    EXPECT_TRUE(base->isVisibleTo(&f));
    EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("CimletekEdit"))->text(), QStringLiteral("500,200,100,50,20,10,5,2,1,0.5,0.2,0.1,0.05,0.02,0.01"));
    f.findChild<QLineEdit *>(QStringLiteral("PenztarNevEdit"))->setText(QStringLiteral("Euró kassza"));
    valto->setChecked(true);
    // Pictures are saved only when the variable names a folder. The engine's name in the file name
    // keeps the two runs from overwriting each other.
    if (const QByteArray kep = qgetenv("ZSK_KEPERNYOKEPEK"); !kep.isEmpty())
        f.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/penztar_") + MotorNev(motor()) + QStringLiteral(".png"));
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    // The form gives the new row's id after saving. The two decimals were never entered; they come
    // from the euro currency.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT TIZEDESEKSZAMA FROM PENZTARAK WHERE ID = ?"), {f.id()}).toInt(), 2);
}

// The drop-downs of every editor keep Esc and Enter of their open list to
// themselves, with Enter navigation or without: the editor stays open.
TEST_P(Torzsszerk, ADropDownsListKeepsEscAndEnter)
{
    // Without a foreign currency desk the rate editor would not open at all.
    c().vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('Euró', 'EUR'), ('Dollár', 'USD')"));
    // The number is how many drop-downs each editor must have. Comparing it with the count
    // returned by the helper keeps the test from passing when no list was tried. A new drop-down
    // in an editor means changing its number here.
    const std::pair<TorzsTabla, int> esetek[] = {{TorzsTabla::Penztarak, 2}, {TorzsTabla::Arfolyam, 1}, {TorzsTabla::Jogcim, 1}};
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter navigation" : "Tab navigation");
        // Set before the form is created, so the window is built under the navigation mode being
        // tested.
        mm->enterNavigacio = enter;
        for (const auto &[tabla, lenyilok] : esetek) {
            SCOPED_TRACE(TorzsTablaNev(tabla).toStdString());
            TTorzsModForm f(*mm, {tabla, 0, QStringLiteral("Próba")});
            ASSERT_TRUE(f.megnyithato());
            f.show();
            ASSERT_TRUE(Aktivalas(&f));
            EXPECT_EQ(LenyilokBillentyuvel(&f), lenyilok);
            EXPECT_NE(f.result(), int(QDialog::Accepted));
        }
    }
}

// The note of a refused key follows its field when the window's layout changes,
// and covers no other field.
TEST_P(Torzsszerk, TheNoteFollowsItsFieldAndCoversNoOther)
{
    TTorzsModForm f(*mm, {TorzsTabla::Penztarak, 0, QStringLiteral("Pénztár")});
    f.show();
    ASSERT_TRUE(Aktivalas(&f));
    auto *bev = f.findChild<QLineEdit *>(QStringLiteral("IndBevEdit"));
    bev->setFocus();
    bev->selectAll();
    // The digits are accepted and the letter is refused, which brings up the note.
    Billentyuzes(QStringLiteral("12a"));
    ASSERT_FALSE(GepelesElutasitas(bev).isEmpty());
    // Lets pending events run so that the note is in place before its position is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(JelzesHibaja(&f, bev), "");
    if (const QByteArray kep = qgetenv("ZSK_KEPERNYOKEPEK"); !kep.isEmpty())
        f.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/jelzes1_") + MotorNev(motor()) + QStringLiteral(".png"));
    // The currency typed into its field, reached with the mouse: the form grows.
    auto *penznem = f.findChild<QLineEdit *>(QStringLiteral("PenznemEdit"));
    QTest::mouseClick(penznem, Qt::LeftButton);
    penznem->selectAll();
    QTest::keyClicks(penznem, QStringLiteral("EUR"));
    // Confirms that the extra field appeared, so the layout really changed and the position check
    // below means something.
    ASSERT_TRUE(f.findChild<PenzEdit *>(QStringLiteral("NyitoBaseEdit"))->isVisibleTo(&f));
    // The note has to outlast the move to another field, or there would be nothing left to follow.
    ASSERT_FALSE(GepelesElutasitas(bev).isEmpty());
    // Gives the event loop time to lay out the grown form and move the note.
    QTest::qWait(50);
    EXPECT_EQ(JelzesHibaja(&f, bev), "");
    if (const QByteArray kep = qgetenv("ZSK_KEPERNYOKEPEK"); !kep.isEmpty())
        f.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/jelzes2_") + MotorNev(motor()) + QStringLiteral(".png"));
}
