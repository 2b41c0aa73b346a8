// The register's filter window offscreen: starting dates, quick periods, the
// one-day mode, OK and Cancel, the amount switches and the user list.
#include "cashbook/zsebkasszaszuresform.h"
#include "db/beallitasok.h"
#include "db/kapcsolat.h"
#include "reports/szuresgui.h"
#include "settings/gepeles.h"
#include "settings/mezok.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace zsk;
using namespace zsk::teszt;

// Windows built by ablak() read and write the fixture's sz. A test can therefore change sz between
// two showings and check there what OK, Cancel or clearing did.
class SzuresAblak : public CegTeszt {
protected:
    void SetUp() override
    {
        CegTeszt::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that call, so it has to be
        // asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Starting dates, quick periods and the one-day mode count from this clock, so the
        // expected dates below are fixed ones.
        OraBeallitas(&ora);
    }
    // Init() runs before the window is handed out, but the window is not shown yet. The defaults
    // describe a forint desk without decimals; the test owns the result.
    std::unique_ptr<TZsebkasszaSzuresForm> ablak(const QString &penznem = QStringLiteral("Ft"), int tizedesek = 0)
    {
        auto f = std::make_unique<TZsebkasszaSzuresForm>(*mm, sz, tizedesek, penznem);
        f->Init();
        return f;
    }
    // Focus checks and key presses need an active window. ASSERT returns from this helper only,
    // which is also why it has to be void.
    void mutat(TZsebkasszaSzuresForm &f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Adds a user beside the administrator. The user list appears once there are two, so tests
    // call this before they build the window that should show it.
    void masodikFelhasznalo()
    {
        modul->rendszer().vegrehajtas(
            QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kiss', '', 'Kiss Anna')"));
    }
    // findChild gives null when no child has both this name and this type, so the object names in
    // the form and in these tests have to change together.
    template <class T> T *w(TZsebkasszaSzuresForm &f, const char *nev) { return f.findChild<T *>(QString::fromLatin1(nev)); }
    void kep(TZsebkasszaSzuresForm &f, const QString &nev)
    {
        // Pictures are saved only when the variable names a folder. The engine's name is part of
        // the file name, so the runs on the two engines do not overwrite each other.
        if (const QByteArray k = qgetenv("ZSK_KEPERNYOKEPEK"); !k.isEmpty())
            f.grab().save(QString::fromLocal8Bit(k) + u'/' + nev + u'_' + MotorNev(motor()) + QStringLiteral(".png"));
    }
    TesztOra ora; // 7 March 2024
    // Outlives the windows, which are local to the tests, so results can still be read after a
    // window has closed.
    RegiszterSzures sz;
};
ZSK_MINDKET_MOTORON(SzuresAblak);

TEST_P(SzuresAblak, StartingDatesFollowTheSetting)
{
    struct Eset {
        const char *beallitas; // nullptr: never set
        QDate tol, ig;
    };
    // The row that writes no setting has to come first: a value written by one row stays for the
    // next. With the clock on 7 March 2024 "HO" gives 1 to 31 March, and "-" gives two invalid
    // dates, meaning no condition.
    const Eset esetek[] = {
        {nullptr, QDate(2024, 1, 1), QDate(2024, 12, 31)},
        {"HO", QDate(2024, 3, 1), QDate(2024, 3, 31)},
        {"NAP", QDate(2024, 3, 7), QDate(2024, 3, 7)},
        {"-", QDate(), QDate()},
    };
    for (const Eset &e : esetek) {
        if (e.beallitas)
            RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Szűrés dátum intervallum"),
                    QString::fromLatin1(e.beallitas));
        auto f = ablak();
        // The window is new in every round but sz is shared, so the dates of the previous row are
        // cleared first.
        f->SzuresTorlese();
        f->InduloElsoalaphelyzet(ora.ma());
        EXPECT_EQ(sz.tol, e.tol) << e.beallitas;
        EXPECT_EQ(sz.ig, e.ig) << e.beallitas;
        // The starting dates must reach both the conditions and the date fields, without the
        // window being shown or accepted.
        EXPECT_EQ(w<DatumEdit>(*f, "DatumTol")->datum(), e.tol);
        EXPECT_EQ(w<DatumEdit>(*f, "DatumIg")->datum(), e.ig);
    }
}

TEST_P(SzuresAblak, OkWritesEveryFieldAndClearingResetsThem)
{
    masodikFelhasznalo();
    auto f = ablak(QStringLiteral("EUR"), 2);
    mutat(*f);
    ASSERT_TRUE(f->felhasznalokLathatok());
    EXPECT_TRUE(w<QComboBox>(*f, "ArfolyamAllapot")->isEnabled());
    w<DatumEdit>(*f, "DatumTol")->setDatum(QDate(2024, 2, 1));
    w<DatumEdit>(*f, "DatumIg")->setDatum(QDate(2024, 2, 29));
    // A key the field cannot take is refused where it is typed; Esc takes note of it.
    QTest::keyClicks(w<QLineEdit>(*f, "SorszamTol"), QStringLiteral("12345678"));
    EXPECT_EQ(GepelesElutasitas(w<QLineEdit>(*f, "SorszamTol")), QStringLiteral("Ebbe a mezőbe legfeljebb 5 karakter írható!"));
    QTest::keyClick(w<QLineEdit>(*f, "SorszamTol"), Qt::Key_Escape);
    w<QLineEdit>(*f, "SorszamIg")->setText(QStringLiteral("40"));
    w<QComboBox>(*f, "NevMod")->setCurrentIndex(Tartalmazza);
    w<TorzsKereso>(*f, "Nev")->setSzoveg(QStringLiteral("Kovács"));
    w<QComboBox>(*f, "BizonylatszamMod")->setCurrentIndex(Pontosan);
    w<QLineEdit>(*f, "Bizonylatszam")->setText(QStringLiteral("SZ-1"));
    w<QComboBox>(*f, "JogcimMod")->setCurrentIndex(Kezdodik);
    w<TorzsKereso>(*f, "Jogcim")->setSzoveg(QStringLiteral("Előleg"));
    w<QComboBox>(*f, "SzovegMod")->setCurrentIndex(Tartalmazza);
    w<TorzsKereso>(*f, "Szoveg")->setSzoveg(QStringLiteral("posta"));
    w<QSpinBox>(*f, "MellekletTol")->setValue(1);
    w<QSpinBox>(*f, "MellekletIg")->setValue(3);
    w<QCheckBox>(*f, "Kiadas")->setChecked(true);
    auto *kiaTol = w<PenzEdit>(*f, "KiadasTol");
    kiaTol->setFocus();
    QTest::keyClicks(kiaTol, QStringLiteral("10,255"));
    EXPECT_EQ(GepelesElutasitas(kiaTol), QStringLiteral("Legfeljebb 2 tizedesjegy írható: a pénztár összegei 2 tizedesjegyűek!"));
    QTest::keyClick(kiaTol, Qt::Key_Escape);
    w<PenzEdit>(*f, "KiadasIg")->setPenz(Penz::egeszbol(500));
    w<QComboBox>(*f, "RontottAllapot")->setCurrentIndex(1);
    w<QComboBox>(*f, "ArfolyamAllapot")->setCurrentIndex(0);
    w<QListWidget>(*f, "FelhasznaloLista")->item(1)->setCheckState(Qt::Checked);
    kep(*f, QStringLiteral("regiszter_szures"));
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(f->result(), QDialog::Accepted);

    EXPECT_EQ(sz.tol, QDate(2024, 2, 1));
    EXPECT_EQ(sz.ig, QDate(2024, 2, 29));
    EXPECT_EQ(sz.sorszamTol, QStringLiteral("12345")); // five digits at most
    EXPECT_EQ(sz.sorszamIg, QStringLiteral("40"));
    EXPECT_EQ(sz.nevMod, Tartalmazza);
    EXPECT_EQ(sz.nev, QStringLiteral("Kovács"));
    EXPECT_EQ(sz.bizonylatszamMod, Pontosan);
    EXPECT_EQ(sz.bizonylatszam, QStringLiteral("SZ-1"));
    EXPECT_EQ(sz.jogcimMod, Kezdodik);
    EXPECT_EQ(sz.jogcim, QStringLiteral("Előleg"));
    EXPECT_EQ(sz.szovegMod, Tartalmazza);
    EXPECT_EQ(sz.szoveg, QStringLiteral("posta"));
    EXPECT_EQ(sz.mellekletTol, 1);
    EXPECT_EQ(sz.mellekletIg, 3);
    EXPECT_FALSE(sz.bevetel);
    EXPECT_TRUE(sz.kiadas);
    EXPECT_EQ(sz.kiadasTol, *Penz::szovegbol(QStringLiteral("10,25"))); // the desk's two decimals
    EXPECT_EQ(sz.kiadasIg, Penz::egeszbol(500));
    EXPECT_EQ(sz.rontott, RontottAllapot::CsakErvenyes);
    EXPECT_EQ(sz.arfolyam, ArfolyamAllapot::CsakArfolyammal);
    ASSERT_EQ(sz.felhasznalok.size(), 2u);
    EXPECT_FALSE(sz.felhasznalok[0].kijelolt);
    EXPECT_TRUE(sz.felhasznalok[1].kijelolt);

    // Shown again with the same conditions, "Szűrés KI" (Shift+F4) clears the window and keeps it open.
    mutat(*f);
    EXPECT_EQ(w<QListWidget>(*f, "FelhasznaloLista")->item(1)->checkState(), Qt::Checked);
    QTest::keyClick(f.get(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(w<DatumEdit>(*f, "DatumTol")->ures());
    EXPECT_TRUE(w<QLineEdit>(*f, "SorszamTol")->text().isEmpty());
    EXPECT_EQ(w<QComboBox>(*f, "NevMod")->currentText(), QStringLiteral("pontosan:"));
    EXPECT_EQ(w<QComboBox>(*f, "BizonylatszamMod")->currentText(), QStringLiteral("kezdődik:"));
    EXPECT_TRUE(w<TorzsKereso>(*f, "Nev")->szoveg().isEmpty());
    EXPECT_EQ(w<QSpinBox>(*f, "MellekletIg")->value(), 0);
    EXPECT_FALSE(w<QCheckBox>(*f, "Kiadas")->isChecked());
    EXPECT_FALSE(w<PenzEdit>(*f, "KiadasIg")->isEnabled());
    EXPECT_EQ(w<QComboBox>(*f, "RontottAllapot")->currentIndex(), 2);
    EXPECT_EQ(w<QListWidget>(*f, "FelhasznaloLista")->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(sz.felhasznalok[1].kijelolt);
}

TEST_P(SzuresAblak, CancelAppliesNothingAndKeepsTheTypedValuesForTheNextOpening)
{
    // Set before the window is shown, so that Cancel has known dates to leave alone and the next
    // showing has dates to restore.
    sz.tol = QDate(2024, 1, 1);
    sz.ig = QDate(2024, 12, 31);
    auto f = ablak();
    mutat(*f);
    EXPECT_FALSE(w<QComboBox>(*f, "ArfolyamAllapot")->isEnabled()); // forint desk
    EXPECT_FALSE(f->felhasznalokLathatok()); // the administrator alone
    w<DatumEdit>(*f, "DatumTol")->setDatum(QDate(2024, 5, 1));
    w<DatumEdit>(*f, "DatumIg")->setDatum(QDate(2024, 5, 31));
    w<TorzsKereso>(*f, "Nev")->setSzoveg(QStringLiteral("Nagy"));
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_EQ(f->result(), QDialog::Rejected);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(sz.tol, QDate(2024, 1, 1));
    EXPECT_EQ(sz.ig, QDate(2024, 12, 31));
    EXPECT_TRUE(sz.nev.isEmpty());
    // The next opening shows the name typed before, with the list's dates; "&Rendben" applies it.
    mutat(*f);
    EXPECT_EQ(w<TorzsKereso>(*f, "Nev")->szoveg(), QStringLiteral("Nagy"));
    // The typed 1 May is gone, as the dates are taken from sz at every showing, while the
    // cancelled name is still there.
    EXPECT_EQ(w<DatumEdit>(*f, "DatumTol")->datum(), QDate(2024, 1, 1));
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(sz.nev, QStringLiteral("Nagy"));
    // "Szűrés kikapcsolása" forgets the typed values too.
    mutat(*f);
    w<TorzsKereso>(*f, "Nev")->setSzoveg(QStringLiteral("Kiss"));
    QTest::keyClick(f.get(), Qt::Key_Escape);
    // By now sz holds "Nagy" and the window remembers the cancelled "Kiss". An empty name at the
    // next showing proves that both were dropped.
    f->SzuresTorlese();
    mutat(*f);
    EXPECT_TRUE(w<TorzsKereso>(*f, "Nev")->szoveg().isEmpty());
    f->reject();
}

TEST_P(SzuresAblak, QuickPeriodAndOneDayMode)
{
    auto f = ablak();
    f->InduloElsoalaphelyzet(ora.ma());
    mutat(*f);
    auto *tol = w<DatumEdit>(*f, "DatumTol");
    auto *ig = w<DatumEdit>(*f, "DatumIg");
    EXPECT_TRUE(tol->hasFocus());
    w<QToolButton>(*f, "DatumGomb1")->click();
    auto *menu = f->findChild<GyorsIdoszakMenu *>();
    menu->findChild<QAction *>(QStringLiteral("DatumPopup_N2"))->trigger();
    // Triggering an action from code does not close the popup as a mouse click would, so it is
    // closed by hand.
    menu->close();
    // The chosen action fills both fields with the second quarter of the clock's year.
    EXPECT_EQ(tol->datum(), QDate(2024, 4, 1));
    EXPECT_EQ(ig->datum(), QDate(2024, 6, 30));
    // Outside the one-day mode leaving the from date leaves the to date alone.
    tol->setDatum(QDate(2024, 5, 5));
    QTest::keyClick(tol, Qt::Key_Return); // Enter moves on
    EXPECT_FALSE(tol->hasFocus());
    EXPECT_EQ(ig->datum(), QDate(2024, 6, 30));
    f->reject();

    // The one-day mode clears the conditions, shows today and keeps the two dates together.
    sz.egyNapos = true;
    // Set while the window is hidden: the mode is looked at on showing, and the name is there to
    // be seen cleared.
    sz.nev = QStringLiteral("Kovács");
    mutat(*f);
    EXPECT_EQ(tol->datum(), ora.ma());
    EXPECT_EQ(ig->datum(), ora.ma());
    EXPECT_TRUE(w<TorzsKereso>(*f, "Nev")->szoveg().isEmpty());
    tol->setFocus();
    tol->setDatum(QDate(2024, 5, 5));
    QTest::keyClick(tol, Qt::Key_Return); // Enter moves on
    // Leaving the from date carries it over to the to date: 5 May in both, where the ordinary mode
    // above kept 30 June.
    EXPECT_EQ(ig->datum(), QDate(2024, 5, 5));
}

TEST_P(SzuresAblak, AmountSwitchesAndUserList)
{
    // Built while the administrator is the only user, so it has no user list and gives the narrow
    // width to compare with.
    auto egy = ablak();
    masodikFelhasznalo();
    // Conditions of its own, so the two windows do not share sz.
    RegiszterSzures masik;
    TZsebkasszaSzuresForm f(*mm, masik, 0, QStringLiteral("Ft"));
    f.Init();
    mutat(f);
    EXPECT_TRUE(f.felhasznalokLathatok());
    EXPECT_GT(f.width(), egy->width());
    auto *lista = w<QListWidget>(f, "FelhasznaloLista");
    ASSERT_EQ(lista->count(), 2);
    QStringList nevek = {lista->item(0)->text(), lista->item(1)->text()};
    // Sorted because the order of the list is not under test. Capitals come before small letters
    // here, so "Rendszergazda" precedes "kiss".
    nevek.sort();
    EXPECT_EQ(nevek, (QStringList{QStringLiteral("Rendszergazda"), QStringLiteral("kiss (Kiss Anna)")}));
    w<QPushButton>(f, "MindKijelolGomb")->click();
    lista->item(0)->setCheckState(Qt::Unchecked);
    // Ticking everybody and unticking the first gives off, on; inverting gives on, off. An
    // inversion that did nothing would fail both checks.
    w<QPushButton>(f, "InverzGomb")->click();
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);

    auto *bevetel = w<QCheckBox>(f, "Bevetel");
    auto *bevTol = w<PenzEdit>(f, "BevetelTol");
    EXPECT_FALSE(bevTol->isEnabled());
    bevetel->setFocus();
    // The switch is turned with the Space key, as a user without a mouse would do it.
    QTest::keyClick(bevetel, Qt::Key_Space);
    ASSERT_TRUE(bevTol->isEnabled());
    bevTol->setPenz(Penz::egeszbol(100));
    w<PenzEdit>(f, "BevetelIg")->setPenz(Penz::egeszbol(200));
    QTest::keyClick(bevetel, Qt::Key_Space);
    EXPECT_FALSE(bevTol->isEnabled());
    // Switching off also empties the fields: the 100 and 200 must not stay behind as hidden
    // conditions.
    EXPECT_TRUE(bevTol->penz().nulla());
    EXPECT_TRUE(w<PenzEdit>(f, "BevetelIg")->penz().nulla());
}

// Typed filter dates are taken as typed; an impossible one keeps the window open
// with its message; an emptied one means no date condition.
TEST_P(SzuresAblak, TypedDatesAreTakenAsTyped)
{
    auto f = ablak();
    f->InduloElsoalaphelyzet(ora.ma());
    mutat(*f);
    auto *tol = w<DatumEdit>(*f, "DatumTol");
    auto *ig = w<DatumEdit>(*f, "DatumIg");
    // Replaces the content through key presses, so the field sees real typing. An empty text
    // leaves the field empty.
    const auto gepel = [](DatumEdit *d, const QString &s) {
        d->setFocus();
        d->selectAll();
        QTest::keyClick(d, Qt::Key_Delete);
        QTest::keyClicks(d, s);
    };
    gepel(tol, QStringLiteral("2026.12.10."));
    // Eight digits without dots are as good as the dotted form above.
    gepel(ig, QStringLiteral("20261231"));
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(sz.tol, QDate(2026, 12, 10));
    EXPECT_EQ(sz.ig, QDate(2026, 12, 31));

    mutat(*f);
    gepel(tol, QStringLiteral("2024.02.30."));
    gepel(ig, QString());
    // Earlier messages are dropped, so the comparison below sees just the one caused by 30
    // February.
    uzenetek.torles();
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A megadott dátum nem létezik: „2024.02.30.”!")});
    EXPECT_TRUE(tol->hasFocus());
    // Month and day alone take the year of the test clock: "3.1" becomes 1 March 2024.
    gepel(tol, QStringLiteral("3.1"));
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_EQ(sz.tol, QDate(2024, 3, 1));
    EXPECT_FALSE(sz.ig.isValid());
}

// The filter typed at full speed: a partner and a title picked from their open
// lists by the first letters, Tab moving on to the next fields, in each lookup mode.
TEST_P(SzuresAblak, TypedWithTabsThroughTheLookups)
{
    c().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Kovács Péter'), ('M', 'Nagy Éva')"));
    const struct { const char *mod, *nev, *jogcim; } esetek[] = {
        {"AUTO+POPUP", "Kovács Péter", "Kp. felvét bankból"}, {"AUTO", "Kovács Péter", "Kp. felvét bankból"}, {"OFF", "Kov", "Kp"}};
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.mod);
        RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Törzs keresés módja"), QString::fromLatin1(e.mod));
        auto f = ablak();
        mutat(*f);
        f->SzuresTorlese();
        w<TorzsKereso>(*f, "Nev")->setFocus();
        // Partner, document number mode, document number, title mode, title, text mode, text.
        Billentyuzes(QStringLiteral("Kov{Tab}{Tab}SZ-1{Tab}{Tab}Kp{Tab}{Tab}posta{F10}"));
        ASSERT_EQ(f->result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_EQ(sz.nev, QString::fromUtf8(e.nev));
        EXPECT_EQ(sz.bizonylatszam, QStringLiteral("SZ-1"));
        EXPECT_EQ(sz.jogcim, QString::fromUtf8(e.jogcim));
        EXPECT_EQ(sz.szoveg, QStringLiteral("posta"));
    }
}

// The mode lists and the state boxes keep Esc and Enter of their open list to
// themselves, with Enter navigation or without: the filter stays open, unchanged.
TEST_P(SzuresAblak, ADropDownsListKeepsEscAndEnter)
{
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter navigation" : "Tab navigation");
        mm->enterNavigacio = enter;
        auto f = ablak(QStringLiteral("EUR"), 2);
        mutat(*f);
        EXPECT_EQ(LenyilokBillentyuvel(f.get()), 6);
        EXPECT_NE(f->result(), int(QDialog::Accepted));
    }
}

// A refusal ends with its window, also closed with the mouse: the reopened
// filter shows the kept text without the note and takes keys.
TEST_P(SzuresAblak, ARefusalEndsWithTheWindow)
{
    auto f = ablak();
    mutat(*f);
    auto *sorszam = w<QLineEdit>(*f, "SorszamTol");
    sorszam->setFocus();
    Billentyuzes(QStringLiteral("1a"));
    ASSERT_FALSE(GepelesElutasitas(sorszam).isEmpty());
    QTest::mouseClick(f->megseGomb(), Qt::LeftButton);
    ASSERT_FALSE(f->isVisible());
    EXPECT_EQ(ElutasitoMezo(f.get()), nullptr);
    mutat(*f);
    EXPECT_EQ(sorszam->text(), QStringLiteral("1"));
    EXPECT_EQ(GepelesElutasitas(sorszam), QString());
    for (const QWidget *j : f->findChildren<QWidget *>(QStringLiteral("GepelesJelzes"))) EXPECT_FALSE(j->isVisible());
    sorszam->setFocus();
    sorszam->end(false);
    Billentyuzes(QStringLiteral("2{Tab}3"));
    EXPECT_EQ(sorszam->text(), QStringLiteral("12"));
    EXPECT_EQ(w<QLineEdit>(*f, "SorszamIg")->text(), QStringLiteral("3"));
}

// A letter that begins no entry of a mode list is refused there with its note,
// and the keys after it land nowhere: the partner typed blind after Tab does
// not change the mode and lose its letters. Esc takes note; then it goes on.
TEST_P(SzuresAblak, AModeListRefusesALetterThatBeginsNoEntry)
{
    auto f = ablak();
    mutat(*f);
    auto *mod = w<QComboBox>(*f, "NevMod");
    auto *nev = w<TorzsKereso>(*f, "Nev");
    mod->setCurrentIndex(Pontosan);
    w<QLineEdit>(*f, "SorszamIg")->setFocus();
    Billentyuzes(QStringLiteral("{Tab}Kov{Tab}x"));
    EXPECT_TRUE(mod->hasFocus());
    EXPECT_EQ(mod->currentIndex(), int(Kezdodik));
    EXPECT_EQ(GepelesElutasitas(mod), QStringLiteral("A listában nincs „Ko” kezdetű tétel!"));
    EXPECT_EQ(JelzesHibaja(f.get(), mod), "");
    kep(*f, QStringLiteral("modlista"));
    EXPECT_EQ(nev->szoveg(), QString());
    Billentyuzes(QStringLiteral("{Esc}{Tab}Kovács{F10}"));
    ASSERT_EQ(f->result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(sz.nevMod, Kezdodik);
    EXPECT_EQ(sz.nev, QStringLiteral("Kovács"));
}

// A title longer than its field typed with the lookup's list open: the list
// closes and the note is seen; the filter has no free room around the field,
// so the note stands beside the window and covers none of its fields.
TEST_P(SzuresAblak, TheNoteOfAFullLookupCoversNoField)
{
    auto f = ablak();
    mutat(*f);
    auto *jogcim = w<TorzsKereso>(*f, "Jogcim");
    jogcim->setFocus();
    Billentyuzes(QStringLiteral("Kp"));
    ASSERT_TRUE(jogcim->view()->isVisible());
    Billentyuzes(QStringLiteral("abcdefghijklmnopqrstuv{Tab}x"));
    EXPECT_EQ(GepelesElutasitas(jogcim), QStringLiteral("Ebbe a mezőbe legfeljebb 20 karakter írható!"));
    EXPECT_FALSE(jogcim->view()->isVisible());
    EXPECT_EQ(JelzesHibaja(f.get(), jogcim), "");
    Billentyuzes(QStringLiteral("{Esc}"));
    EXPECT_EQ(JelzesHibaja(f.get(), jogcim), "no note shown");
    EXPECT_TRUE(f->isVisible());
}
