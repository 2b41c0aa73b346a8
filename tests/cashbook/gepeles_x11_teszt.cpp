// The voucher window typed into by the window system itself: a real X display
// with a window manager and `xdotool type`, where popups and the focus behave
// as on a bookkeeper's desk. Run by gepeles_x11.sh (xvfb-run, openbox).
// xdotool types accented letters by remapping a spare key for a moment, which
// this X server does not take; so the typed texts here are plain ASCII and the
// accented entries are picked by their first letters.
#include "bizonylatrogzites.h"
#include "cashbook/zsebkasszaszerkform.h"
#include "db/rekord.h"
#include "settings/gepeles.h"
#include "settings/mezok.h"
#include "tests/support/ablakok.h"

#include <QApplication>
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
