// The main window offscreen: the balance line, the desk denial, the links.
#include "admin/cegszerkeszto.h"
#include "app/bejelentkezes.h"
#include "db/jelszo.h"
#include "app/foablak.h"
#include "app/foablaklogika.h"
#include "app/frissites.h"
#include "cashbook/bizonylat.h"
#include "db/beallitasok.h"
#include "db/jogok.h"
#include "masterdata/letolto.h"
#include "settings/beallitasfoform.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace zsk;
using namespace zsk::teszt;

// Drives a TMainForm from outside, finding its widgets by object name and checking labels,
// visibility, stored settings and the recorded messages. SetUp saves a company, puts user 1 into a
// session and runs Cegbelepes; the result, which carries the desks and the links, reaches the form
// through cegBeallitas before its widgets are used. The form works on the same session object, so
// a test can switch the user by writing to mm->be and see the effect at the next refresh or click.
// A modal window blocks the call that opens it, so whatever closes it has to be in place before
// the click.
class Foablak : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so without
        // this check the lines below would go on to use a module that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        CegSzerkeszto sz(*modul);
        // The id starts as 0 and is read back from c once the save is done, so the save has to
        // come before the session is given its company.
        CegAdatok c{0, QStringLiteral("Minta Kft."), QString(), 0};
        ASSERT_TRUE(sz.mentes(c, {}));
        mm = std::make_unique<Munkamenet>(*modul);
        mm->be.felhasznaloId = 1;
        mm->be.teljesNev = QStringLiteral("Rendszergazda");
        mm->be.cegId = c.id;
        ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr, &eredmeny));
        // Amounts are expected in Hungarian form, with a decimal comma and a group separator. The
        // default locale belongs to the whole process, which is why TearDown sets it back.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        MotorTeszt::TearDown();
    }
    std::unique_ptr<Munkamenet> mm;
    CegbelepesEredmeny eredmeny;
    ArfolyamIdozito idozito{{}};
};
ZSK_MINDKET_MOTORON(Foablak);

TEST_P(Foablak, BalanceLineAndDeskDenial)
{
    Kapcsolat &c = mm->ceges();
    // The balance column takes the integer units of the money type, so the text 1234,5 is parsed
    // first; the label later shows it with the two decimals of the desk, as 1 234,50 EUR.
    const int eur = int(c.beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, NYITOEGYENLEG) VALUES ('Valuta', 'EUR', 2, ?)"),
                                   {qint64(Penz::szovegbol(QStringLiteral("1234,5"))->egysegek())}));
    // The separator is taken from the locale because it need not be an ordinary space; a space
    // typed into the expected text could fail to match.
    const QString cs = QLocale().groupSeparator();
    TMainForm f(*mm, idozito);
    f.cegBeallitas(eredmeny, false, QStringLiteral("3.0.0.1500"));
    f.show();
    EXPECT_EQ(f.egyenlegSzoveg(), QStringLiteral("0 Ft"));
    // isVisibleTo tells whether the label would show together with the form, so it is not affected
    // by whether the form itself is on screen.
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("CegekKarbantartasaLink"))->isVisibleTo(&f));
    EXPECT_FALSE(f.findChild<QLabel *>(QStringLiteral("JelszoLink"))->isVisibleTo(&f));
    EXPECT_TRUE(f.findChild<QPushButton *>(QStringLiteral("ZarasGomb"))->isEnabled());
    EXPECT_TRUE(f.findChild<QPushButton *>(QStringLiteral("BeallitasokGomb"))->isEnabled());

    // The EUR desk was inserted after the login that filled eredmeny, so the combo can offer it
    // only after a refresh: the company's own desk and this one make two.
    f.frissites();
    auto *combo = f.findChild<QComboBox *>(QStringLiteral("PenztarCombo"));
    ASSERT_EQ(combo->count(), 2);
    combo->setCurrentIndex(combo->findData(eur));
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
    // signal is sent by hand to make the form switch desks.
    Q_EMIT combo->activated(combo->currentIndex());
    EXPECT_EQ(mm->be.penztarId, eur);
    EXPECT_EQ(f.egyenlegSzoveg(), QStringLiteral("1") + cs + QStringLiteral("234,50 EUR"));

    // Another user, denied this desk.
    const int felh = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kiss', '', 'Kiss Anna')")));
    // The denial is one row for this company, this user and the key built from the desk's id; the
    // other desk is not touched by it.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"),
                                  {mm->be.cegId, felh, Jog::TiltottPenztar(eur)});
    // The user is swapped inside the live session with no new login, so the refresh below has to
    // check the right again for the desk that is still selected.
    mm->be.felhasznaloId = felh;
    mm->be.teljesNev = QStringLiteral("Kiss Anna");
    f.egyenlegFrissites();
    EXPECT_EQ(f.egyenlegSzoveg(), QStringLiteral("Nincs jogosultsága"));
    uzenetek.torles();
    f.findChild<QPushButton *>(QStringLiteral("BevetelGomb"))->click();
    f.findChild<QPushButton *>(QStringLiteral("KiadasGomb"))->click();
    // One refusal for each of the two buttons; the list was cleared just before, so nothing
    // earlier is counted.
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("Nincs jogosultsága a kiválasztott pénztár kezeléséhez!"),
                                                QStringLiteral("Nincs jogosultsága a kiválasztott pénztár kezeléséhez!")}));
    // A stored balance of the other desk still shows.
    bool ok = PenztarValasztas(*mm, eredmeny.penztarak.front().id);
    ASSERT_TRUE(ok);
    f.egyenlegFrissites();
    EXPECT_EQ(f.egyenlegSzoveg(), QStringLiteral("0 Ft"));
}

TEST_P(Foablak, LinksForAnOrdinaryUser)
{
    const int felh = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kiss', '', 'Kiss Anna')")));
    mm->be.felhasznaloId = felh;
    mm->be.teljesNev = QStringLiteral("Kiss Anna");
    CegbelepesEredmeny e;
    // A second login as the new user is needed because the fixture's eredmeny was worked out for
    // the administrator and would give the wrong links.
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr, &e));
    TMainForm f(*mm, idozito);
    f.cegBeallitas(e, true, QStringLiteral("3.0.0.1500"));
    EXPECT_FALSE(f.findChild<QLabel *>(QStringLiteral("CegekKarbantartasaLink"))->isVisibleTo(&f));
    EXPECT_FALSE(f.findChild<QLabel *>(QStringLiteral("FelhasznaloiFiokokLink"))->isVisibleTo(&f));
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("JelszoLink"))->isVisibleTo(&f));
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("CegValasztasLink"))->isVisibleTo(&f));
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("CegnevLabel"))->toolTip(), QStringLiteral("Minta Kft. (Kiss Anna)"));
    // The picture is made only when the variable names a folder. When it is unset the array is
    // empty, and the test ends without showing the window.
    if (const QByteArray kep = qgetenv("ZSK_KEPERNYOKEPEK"); !kep.isEmpty()) {
        f.resize(1024, 600);
        f.show();
        f.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/foablak.png"));
    }
}

// Every link readable, none over another, at the smallest width the window
// allows and at a wide one (where they keep to one line).
TEST_P(Foablak, HeaderLinksWholeAtTheSmallestWidth)
{
    CegbelepesEredmeny e = eredmeny;
    // The four optional links are switched on together to get the most crowded header, on a copy
    // so that the fixture's result stays as the login left it.
    e.linkek.cegekKarbantartasa = e.linkek.felhasznaloiFiokok = e.linkek.jelszoValtoztatas = e.linkek.naplo = true;
    TMainForm f(*mm, idozito);
    f.cegBeallitas(e, true, QStringLiteral("3.0.0.1500"));
    f.show();
    // The first entry also serves as the reference height when the wide header is checked for a
    // single line.
    QList<QWidget *> linkek;
    for (const char *nev : {"JelszoLink", "FelhasznaloiFiokokLink", "NaploLink", "CegekKarbantartasaLink", "CegValasztasLink", "sugoGomb"})
        linkek.append(f.findChild<QWidget *>(QString::fromLatin1(nev)));
    const QWidget *fej = f.findChild<QWidget *>(QStringLiteral("fejlec"));
    const QWidget *cim = f.findChild<QWidget *>(QStringLiteral("CimLabel"));
    for (const int szelesseg : {f.minimumWidth(), 1600}) {
        SCOPED_TRACE(szelesseg);
        f.resize(szelesseg, 700);
        // The resize takes full effect on the children once the layout events have run; positions
        // read earlier could belong to the previous width.
        QApplication::processEvents();
        if (const QByteArray kep = qgetenv("ZSK_KEPERNYOKEPEK"); !kep.isEmpty() && szelesseg == f.minimumWidth())
            f.grab().save(QString::fromLocal8Bit(kep) + QStringLiteral("/foablak-linkek.png"));
        // Positions are mapped into the header because the widgets may have different parents. The
        // title counts with its size hint, the room its text needs, and not with the size the
        // layout happened to give it.
        const QRect cimTeglalap(cim->mapTo(fej, QPoint()), cim->sizeHint());
        for (int i = 0; i < linkek.size(); ++i) {
            const QWidget *l = linkek[i];
            ASSERT_TRUE(l->isVisible()) << l->objectName().toStdString();
            const QRect g(l->mapTo(fej, QPoint()), l->size());
            // A link narrower than its size hint would have its text cut off.
            EXPECT_GE(g.width(), l->sizeHint().width()) << l->objectName().toStdString();
            EXPECT_TRUE(fej->rect().contains(g)) << l->objectName().toStdString();
            EXPECT_FALSE(g.intersects(cimTeglalap)) << l->objectName().toStdString();
            // Comparing only with the earlier entries tests each pair once: six widgets give
            // 0+1+2+3+4+5 = 15 pairs at each width.
            for (int j = 0; j < i; ++j) EXPECT_FALSE(g.intersects(QRect(linkek[j]->mapTo(fej, QPoint()), linkek[j]->size())));
            // At the smallest width the links may wrap onto more lines, so equal heights are
            // required only at 1600.
            if (szelesseg == 1600) {
                EXPECT_EQ(l->y(), linkek[0]->y()) << l->objectName().toStdString();
            }
        }
    }
}

TEST_P(Foablak, ExitAsksFirstAndTheHintStaysUntilMasterDataOrSettings)
{
    TMainForm f(*mm, idozito);
    CegbelepesEredmeny e = eredmeny;
    e.elsoInditasTipp = true;
    f.cegBeallitas(e, false, QStringLiteral("3.0.0.1500"));
    f.show();
    const QString kerdes = QStringLiteral("Biztos benne, hogy ki szeretne lépni a programból?");

    // The register leaves the first-use hint in place.
    // Closes the window the button opens as soon as it is shown.
    const auto bezaras = [] {
        // The click that follows does not return while its dialog is open, so the closing has to
        // come from a timer running inside the dialog's own event loop. It looks every 20 ms,
        // ignores ticks when no dialog is active, and after closing one removes itself with
        // deleteLater, since it is still inside its own signal.
        auto *t = new QTimer;
        t->setInterval(20);
        QObject::connect(t, &QTimer::timeout, t, [t] {
            if (QWidget *w = QApplication::activeModalWidget(); w && qobject_cast<QDialog *>(w)) {
                w->close();
                t->deleteLater();
            }
        });
        t->start();
    };
    bezaras();
    f.findChild<QPushButton *>(QStringLiteral("ZsebkasszaGomb"))->click();
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("ElsoInditasTipp"))->isVisibleTo(&f));
    bezaras();
    f.findChild<QPushButton *>(QStringLiteral("TorzsadatokGomb"))->click();
    // Unlike the register above, opening the master data takes the hint away.
    EXPECT_FALSE(f.findChild<QLabel *>(QStringLiteral("ElsoInditasTipp"))->isVisibleTo(&f));

    // Esc asks; "Nem" keeps the program open, and so does a backup step that says no.
    uzenetek.torles();
    // The answers to the coming questions are set in advance; false stands for "Nem".
    uzenetek.valaszok = {false};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg, kerdes);
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Kilépés"));
    int mentesek = 0;
    // The counter is raised before it is compared, so the first call gives 1 > 1, false, and holds
    // the program open, while the second gives 2 > 1, true, and lets it close. The count also
    // proves that the step runs only after a "yes": it is still 1 after the first attempt.
    f.kilepesMentes = [&mentesek](Munkamenet &) { return ++mentesek > 1; };
    uzenetek.valaszok = {true};
    f.findChild<QPushButton *>(QStringLiteral("KilepesGomb"))->click();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(mentesek, 1);
    uzenetek.valaszok = {true};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(mentesek, 2);

    // "Program kilépéskor üzenet" = "0": no question.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Program kilépéskor üzenet"), QStringLiteral("0"));
    // Closing only hid the form, so the same object can be shown again for the case without a
    // question. The backup hook is still set, but a further call would give 3 > 1 and could not
    // keep the window open.
    f.show();
    uzenetek.torles();
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_P(Foablak, PasswordChangeThroughTheLink)
{
    // The password is stored in the form JelszoTarolt makes, because this test later checks both
    // the old and the new one through FiokEllenorzes.
    const int felh = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kiss', ?, 'Kiss Anna')"),
                                                    {JelszoTarolt(QStringLiteral("régi"))}));
    mm->be.felhasznaloId = felh;
    mm->be.teljesNev = QStringLiteral("Kiss Anna");
    CegbelepesEredmeny e;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr, &e));
    TMainForm f(*mm, idozito);
    f.cegBeallitas(e, true, QStringLiteral("3.0.0.1500"));
    f.show();
    // The test goes on only when the window is active; if that does not happen within the waiting
    // time, the assertion ends it here.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto *link = f.findChild<QLabel *>(QStringLiteral("JelszoLink"));
    ASSERT_TRUE(link->isEnabled());
    // Only the password fields can be changed; the new password is typed twice.
    ModalisAblakban(QStringLiteral("FelhasznalokModForm"), [](QWidget *d) {
        auto *login = d->findChild<QLineEdit *>(QStringLiteral("LoginEdit"));
        EXPECT_EQ(login->text(), QStringLiteral("kiss"));
        EXPECT_FALSE(login->isEnabled());
        EXPECT_FALSE(d->findChild<QLineEdit *>(QStringLiteral("TeljesNevEdit"))->isEnabled());
        EXPECT_FALSE(d->findChild<QWidget *>(QStringLiteral("SzabadonCheck"))->isVisible());
        Gepeles(d->findChild<QLineEdit *>(QStringLiteral("JelszoEdit")), QStringLiteral("Új jelszó 1"));
        Gepeles(d->findChild<QLineEdit *>(QStringLiteral("JelszoIsmetEdit")), QStringLiteral("Új jelszó 1"));
        QTest::keyClick(d, Qt::Key_F10);
    });
    // Returns only after the handler registered above has filled in the window and pressed F10, so
    // the checks below see the finished change.
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_TRUE(uzenetek.szovegek().isEmpty()) << uzenetek.szovegek().join(u'|').toStdString();
    // Both directions are checked: the old password must stop working, not just the new one start.
    EXPECT_FALSE(FiokEllenorzes(modul->rendszer(), QStringLiteral("kiss"), QStringLiteral("régi")));
    EXPECT_TRUE(FiokEllenorzes(modul->rendszer(), QStringLiteral("kiss"), QStringLiteral("Új jelszó 1")));

    // A denial given since the link was shown refuses the change with the general message.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (0, ?, 'JELSZO_MODOSITAS')"), {felh});
    // Called directly, so the check inside the method is tested whatever state the link is in.
    f.jelszoValtoztatas();
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!")});
}

TEST_P(Foablak, AccountsLinkForTheAdministrator)
{
    TMainForm f(*mm, idozito);
    f.cegBeallitas(eredmeny, false, QStringLiteral("3.0.0.1500"));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto *link = f.findChild<QLabel *>(QStringLiteral("FelhasznaloiFiokokLink"));
    ASSERT_TRUE(link->isVisible());
    ASSERT_TRUE(link->isEnabled());
    QString cim;
    // The title is copied only if a window of this name appears, so an empty cim afterwards would
    // mean that the link opened nothing. Esc closes the window and lets the click below return.
    ModalisAblakban(QStringLiteral("FelhasznalokForm"), [&cim](QWidget *d) {
        cim = d->windowTitle();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(cim, QStringLiteral("Felhasználói fiókok karbantartása"));
}

TEST_P(Foablak, ClosingButtonOpensTheClosingOrRefusesWithoutTheRight)
{
    TMainForm f(*mm, idozito);
    f.cegBeallitas(eredmeny, false, QStringLiteral("3.0.0.1500"));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto *gomb = f.findChild<QPushButton *>(QStringLiteral("ZarasGomb"));
    ASSERT_TRUE(gomb->isEnabled());
    QString cim;
    QTimer *ablak = ModalisAblakban(QStringLiteral("ZsebkasszaZarasForm"), [&cim](QWidget *d) {
        cim = d->windowTitle();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(gomb, Qt::LeftButton);
    EXPECT_EQ(cim, QStringLiteral("Pénztár zárása"));
    // The watcher is removed before the second half sets up its own for the same window name; both
    // write to cim.
    delete ablak;

    // A user denied the closing gets the message and no window.
    const int felh = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kiss', '', 'Kiss Anna')")));
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"),
                                  {mm->be.cegId, felh, Jog::ZsebkasszaZaraskezeles()});
    mm->be.felhasznaloId = felh;
    mm->be.teljesNev = QStringLiteral("Kiss Anna");
    // Has to be emptied, or the title from the first half would look like a window opened for the
    // denied user.
    cim.clear();
    // No window is expected, yet a watcher is set: should one open, it is closed instead of
    // blocking the test, and the filled cim makes the check fail.
    ablak = ModalisAblakban(QStringLiteral("ZsebkasszaZarasForm"), [&cim](QWidget *d) {
        cim = d->windowTitle();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    uzenetek.torles();
    QTest::mouseClick(gomb, Qt::LeftButton);
    delete ablak;
    EXPECT_TRUE(cim.isEmpty());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!")});
}

// The summary menu's chart runs through the program's modal surface, as from the register.
TEST_P(Foablak, ChartFromTheSummaryMenu)
{
    TMainForm f(*mm, idozito);
    f.cegBeallitas(eredmeny, false, QStringLiteral("3.0.0.1500"));
    ModalisRogzito modalis;
    QString cim;
    // The handler receives the dialog through the recorder and gives the result itself, so no one
    // has to close a window; Rejected is what the caller gets back.
    modalis.dialogusKezelok.push_back([&cim](QDialog &d) {
        cim = d.windowTitle();
        return int(QDialog::Rejected);
    });
    auto *menu = f.findChild<QMenu *>(QStringLiteral("OsszegzesMenu"));
    ASSERT_NE(menu, nullptr);
    // The action is found by its text. If none matched, nothing would be triggered and the empty
    // list of recorded dialogs would fail the check below.
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Grafikonos kimutatások")) a->trigger();
    EXPECT_EQ(modalis.dialogusok, QStringList{QStringLiteral("GrafikonKimutForm")});
    EXPECT_EQ(cim, QStringLiteral("Grafikonos kimutatások"));
}

TEST_P(Foablak, SettingsButtonDismissesTheHintAndOpensTheSettings)
{
    TMainForm f(*mm, idozito);
    f.cegBeallitas(eredmeny, false, QStringLiteral("3.0.0.1500"));
    f.show();
    auto *tipp = f.findChild<QLabel *>(QStringLiteral("ElsoInditasTipp"));
    ASSERT_TRUE(tipp->isVisibleTo(&f));
    auto *gomb = f.findChild<QPushButton *>(QStringLiteral("BeallitasokGomb"));
    ASSERT_TRUE(gomb->isEnabled());
    bool megnyilt = false;
    // Queued before the click, the zero timer fires once the settings dialog runs its event loop,
    // and rejecting the dialog there lets click() return. If another window is active the cast
    // gives null and megnyilt stays false.
    QTimer::singleShot(0, &f, [&megnyilt] {
        if (auto *b = qobject_cast<TBeallitasFoForm *>(QApplication::activeModalWidget())) {
            megnyilt = true;
            b->reject();
        }
    });
    gomb->click();
    EXPECT_TRUE(megnyilt);
    EXPECT_FALSE(tipp->isVisibleTo(&f));
    // The dismissal is also stored in the company's database as "0", not just applied to the
    // label.
    EXPECT_EQ(BeallitasOlvasas(mm->ceges(), QStringLiteral("Elso indulas figyelmeztetes")), QStringLiteral("0"));
}

namespace {
// Gives a prepared update list as the download helper would.
class ListaLetolto : public Letolto {
public:
    QByteArray lista;
    QStringList cimek;
    // Records the address asked for and ignores the other arguments. Only the content is set; the
    // rest of the result keeps its defaults, which have to count as a successful download.
    LetoltesEredmeny letoltes(const QString &cim, const QString &, const QString &) override
    {
        cimek << cim;
        LetoltesEredmeny e;
        e.tartalom = lista;
        return e;
    }
};
} // namespace

TEST_P(Foablak, VersionMenu)
{
    RegIras(Hatokor::Gep, QString(), FrissitesTelepites::Webcim(), QStringLiteral("https://frissites.example.hu"));
    ListaLetolto l;
    // The version line carries the program's own build, 1500, so there is nothing newer. The
    // message covers builds 1 to 9999 and would therefore fit; it is there to show that a search
    // by hand passes over it.
    l.lista = "7|3.0.0.1500\nSYSMSG:7|1-9999||1||Nem olvassa|\n";
    FrissitesKornyezet k;
    k.letolto = &l;
    k.programBuild = 1500;
    TMainForm f(*mm, idozito);
    // The form is given a pointer, so k, and the l it points to, must outlive it; declaring both
    // before the form ensures that.
    f.frissitesKornyezet = &k;
    f.cegBeallitas(eredmeny, false, QStringLiteral("3.0.0.1500"));
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("VerzioLink"))->text(), QStringLiteral("3.0.0.1500"));
    // Fills a new menu at each call, because the texts depend on the switches at the moment of
    // filling.
    const auto elemek = [&f] {
        QMenu m;
        f.verzioMenuFeltoltes(&m);
        QStringList r;
        for (QAction *a : m.actions()) r << a->text();
        return r;
    };
    EXPECT_EQ(elemek(), (QStringList{QStringLiteral("Új verzió keresése az Interneten"),
                                     QStringLiteral("Frissítések automatikus keresésének bekapcsolása"),
                                     QStringLiteral("Távoli rendszerüzenetek letiltása")}));
    QMenu m;
    f.verzioMenuFeltoltes(&m);
    // Entries 1 and 2 are the two switches. Triggering them changes the stored state, which the
    // next elemek() shows with the opposite wording.
    m.actions()[1]->trigger();
    m.actions()[2]->trigger();
    EXPECT_EQ(elemek(), (QStringList{QStringLiteral("Új verzió keresése az Interneten"),
                                     QStringLiteral("Frissítések automatikus keresésének kikapcsolása"),
                                     QStringLiteral("Távoli rendszerüzenetek engedélyezése")}));
    // The search by hand reads the version lines only.
    uzenetek.torles();
    m.actions()[0]->trigger();
    // One address in the list means one download: the stored site followed by the fixed path of
    // the list.
    EXPECT_EQ(l.cimek, QStringList{QStringLiteral("https://frissites.example.hu/letoltes/frissitesek/!fajlinfo.txt")});
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Jelenleg Ön a program legfrissebb verzióját használja!")});
}
