// The voucher window typed into by the window system itself: a real X display
// with a window manager and `xdotool type`, where popups and the focus behave
// as on a bookkeeper's desk. Run by gepeles_x11.sh (xvfb-run, openbox).
// xdotool types accented letters by remapping a spare key for a moment, which
// this X server does not take; so the typed texts here are plain ASCII and the
// accented entries are picked by their first letters.
#include "bizonylatrogzites.h"
#include "cashbook/zsebkasszaszerkform.h"
#include "cashbook/zsebkasszaszuresform.h"
#include "cashbook/regiszterszures.h"
#include "db/rekord.h"
#include "settings/gepeles.h"
#include "settings/mezok.h"
#include "tests/support/ablakok.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

namespace {

class X11Gepeles : public Bizonylatrogzites {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != u"xcb") GTEST_SKIP() << "needs an X display (gepeles_x11.sh)";
        Bizonylatrogzites::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        c().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Kovács Péter'), ('M', 'Nagy Éva')"));
        c().vegrehajtas(QStringLiteral("INSERT INTO SZOVEGTORZS (TIPUS, MEGNEVEZES) VALUES ('M', 'Bankból felvett készpénz')"));
    }

    // xdotool, run while this program's event loop goes on. Its last keys may
    // still be on their way: the checks wait for what they expect, and keys
    // sent later come after them anyway.
    static void xdotool(const QStringList &argumentumok)
    {
        QProcess p;
        p.start(QStringLiteral("xdotool"), argumentumok);
        ASSERT_TRUE(p.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    static void gepel(const QString &szoveg) { xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), szoveg}); }
    static void kep(const QString &nev)
    {
        const QString mappa = qEnvironmentVariable("ZSK_KEPERNYOKEPEK");
        if (!mappa.isEmpty()) QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), mappa + u'/' + nev});
    }
    // Esc takes note of the refusal of `mezo`: it ends, and window `f` stays open.
    static void escTudomasul(const QWidget &f, const QWidget *mezo)
    {
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return GepelesElutasitas(mezo).isEmpty(); }, 5000));
        QTest::qWait(200);
        EXPECT_TRUE(f.isVisible());
    }
    void ablak(TZsebkasszaszerkForm &f)
    {
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 10000)) << "the window manager did not activate the window";
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == u"DatumEdit"; }, 5000));
    }
};
INSTANTIATE_TEST_SUITE_P(Motorok, X11Gepeles, ::testing::Values(Motor::Sqlite), MotorNevado());

} // namespace

// A whole voucher typed blind with Tab between the fields, the partner picked
// from the drop-down by its first letters: each field is stored as typed.
TEST_P(X11Gepeles, AWholeVoucherTypedWithTabs)
{
    TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
    ablak(f);
    gepel(QStringLiteral("2024.03.05\tKov\tKp\tBA-001\tBan\t500000\t2"));
    auto *melleklet = f.findChild<QSpinBox *>(QStringLiteral("MellekletEdit"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return melleklet->text() == u"2"; }, 5000));
    kep(QStringLiteral("x11_bizonylat.png"));
    xdotool({QStringLiteral("key"), QStringLiteral("F10")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 5000)) << uzenetek.szovegek().join(u'|').toStdString();
    ASSERT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT DATUM, UGYFELNEV, JOGCIM1, BIZONYLATSZAM1, SZOVEG1, OSSZEG1, MELLEKLET FROM PENZMOZGASOK WHERE ID = ?"),
                                 {f.utolsoMentett()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(DatumErtek(q.value(0)), QDate(2024, 3, 5));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Kovács Péter"));
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Kp. felvét bankból"));
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("BA-001"));
    EXPECT_EQ(q.value(4).toString(), QStringLiteral("Bankból felvett készpénz"));
    EXPECT_EQ(q.value(5).toLongLong(), Penz::egeszbol(500000).egysegek());
    EXPECT_EQ(q.value(6).toInt(), 2);
}

// "12345,50" on the forint desk: the comma is refused at the field with its
// note, nothing typed after it lands anywhere, and nothing is stored.
TEST_P(X11Gepeles, ACommaOnTheForintDeskIsRefused)
{
    TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
    ablak(f);
    gepel(QStringLiteral("2024.03.05\tKov\tKp\tBA-002\tx\t12345,50\t2"));
    xdotool({QStringLiteral("key"), QStringLiteral("F10")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !uzenetek.uzenetek.empty(); }, 5000)) << "F10 did not name the refusing field";
    auto *osszeg = f.findChild<PenzEdit *>(QStringLiteral("Osszeg1Egy"));
    EXPECT_TRUE(osszeg->hasFocus());
    EXPECT_EQ(osszeg->text(), QStringLiteral("12345"));
    EXPECT_EQ(GepelesElutasitas(osszeg), QStringLiteral("Tizedesjel nem írható: a pénztár összegei egész számok (0 tizedesjegy)!"));
    bool jelzes = false;
    for (const QLabel *j : f.findChildren<QLabel *>(QStringLiteral("GepelesJelzes"))) jelzes = jelzes || j->isVisible();
    EXPECT_TRUE(jelzes);
    kep(QStringLiteral("x11_elutasitas.png"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(RekordokSzama(c(), QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK")), 0);
    ASSERT_EQ(uzenetek.szovegek().size(), 1);
    EXPECT_TRUE(uzenetek.szovegek()[0].startsWith(GepelesElutasitas(osszeg)));
    // Esc takes note, Backspace and the right amount, then it saves.
    xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace"), QStringLiteral("BackSpace"),
             QStringLiteral("BackSpace"), QStringLiteral("BackSpace")});
    gepel(QStringLiteral("12345\t2"));
    xdotool({QStringLiteral("key"), QStringLiteral("F10")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 5000)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT OSSZEG1 FROM PENZMOZGASOK")).toLongLong(), Penz::egeszbol(12345).egysegek());
}

// The filter's plain drop-downs on the real display: Esc and Enter in an open
// list close the list alone, and a letter that begins no entry is refused with
// its note while the keys after it land nowhere.
TEST_P(X11Gepeles, TheFiltersDropDownsKeepTheirKeys)
{
    RegiszterSzures sz;
    TZsebkasszaSzuresForm f(*mm, sz, 0, QStringLiteral("Ft"));
    f.Init();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 10000)) << "the window manager did not activate the window";
    auto *mod = f.findChild<QComboBox *>(QStringLiteral("NevMod"));
    mod->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mod->hasFocus(); }, 5000));
    mod->setCurrentIndex(1);
    xdotool({QStringLiteral("key"), QStringLiteral("F4")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return mod->view()->isVisible(); }, 5000));
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mod->view()->isVisible(); }, 5000));
    QTest::qWait(200);
    ASSERT_TRUE(f.isVisible()) << "Esc in the list closed the window";
    xdotool({QStringLiteral("key"), QStringLiteral("F4"), QStringLiteral("Down"), QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mod->view()->isVisible() && mod->currentIndex() == 2; }, 5000));
    QTest::qWait(200);
    ASSERT_TRUE(f.isVisible()) << "Enter in the list confirmed the window";
    EXPECT_NE(f.result(), QDialog::Accepted);
    // "Kov" typed blind into the mode list: "K" takes "kezdődik:", "o" is refused, and so is Tab.
    gepel(QStringLiteral("Kov\tx"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !GepelesElutasitas(mod).isEmpty(); }, 5000));
    QTest::qWait(200);
    EXPECT_EQ(mod->currentIndex(), 0);
    EXPECT_TRUE(mod->hasFocus());
    EXPECT_EQ(f.findChild<TorzsKereso *>(QStringLiteral("Nev"))->szoveg(), QString());
    EXPECT_EQ(JelzesHibaja(&f, mod), "");
    kep(QStringLiteral("x11_szures.png"));
    escTudomasul(f, mod);
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 5000));
}

// A title longer than its field, typed with the lookup's list open: the list
// closes at the refused key, so the note is seen, and the keys after it land nowhere.
TEST_P(X11Gepeles, ARefusalClosesTheLookupsList)
{
    TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
    ablak(f);
    gepel(QStringLiteral("2024.03.05\tKov\t"));
    auto *jogcim = f.findChild<TorzsKereso *>(QStringLiteral("Jogcim1Egy"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return jogcim->hasFocus(); }, 5000));
    gepel(QStringLiteral("abcdefghijklmnopqrstuv\tx"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !GepelesElutasitas(jogcim).isEmpty(); }, 5000));
    QTest::qWait(300);
    EXPECT_FALSE(jogcim->view()->isVisible());
    EXPECT_EQ(jogcim->szoveg(), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_TRUE(jogcim->hasFocus());
    EXPECT_EQ(JelzesHibaja(&f, jogcim), "");
    kep(QStringLiteral("x11_jogcim.png"));
    escTudomasul(f, jogcim);
}
