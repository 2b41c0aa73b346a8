// The login screen driven by keys, offscreen.
#include "app/bejelentkezesform.h"
#include "admin/cegszerkeszto.h"
#include "db/jelszo.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// Drives the login form by keys in its two modes, signing in with a name and password and picking
// a company. SetUp opens the system database through modul, and each case builds its own
// Munkamenet. An accepted F10 puts the result into the session's be, where the cases read it back,
// while a refused one leaves a message and no result.
class BejelentkezesAblak : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
    }
};
ZSK_MINDKET_MOTORON(BejelentkezesAblak);

TEST_P(BejelentkezesAblak, UserModeByKeyboard)
{
    // The password goes in through JelszoTarolt, so the row holds it in its stored form, not as
    // typed.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kiss', ?, 'Kiss Anna')"),
                                  {JelszoTarolt(QStringLiteral("jo"))});
    Munkamenet m(*modul);
    // Lets Return move the focus in the step below.
    m.enterNavigacio = true;
    BejelentkezesForm f(m, BejelentkezesMod::Felhasznalo);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Bejelentkezés"));
    auto *login = f.findChild<QLineEdit *>(QStringLiteral("FelhasznaloEdit"));
    auto *jelszo = f.findChild<QLineEdit *>(QStringLiteral("JelszoEdit"));
    EXPECT_EQ(login->text(), QStringLiteral("Rendszergazda"));
    EXPECT_EQ(jelszo->echoMode(), QLineEdit::Password);
    EXPECT_EQ(login->maxLength(), 30);

    login->setText(QStringLiteral("kiss"));
    jelszo->setText(QStringLiteral("rossz"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(f.isVisible());
    // A wrong password keeps the form open and puts the focus back on the login name, where the
    // Return step begins.
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A felhasználónév és jelszó páros nem megfelelő!")});
    EXPECT_TRUE(login->hasFocus());

    // Enter moves from the login name to the password, then on; F10 signs in.
    QTest::keyClick(login, Qt::Key_Return);
    EXPECT_TRUE(jelszo->hasFocus());
    jelszo->setText(QStringLiteral("jo"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(m.be.teljesNev, QStringLiteral("Kiss Anna"));

    // Esc cancels.
    BejelentkezesForm g(m, BejelentkezesMod::Felhasznalo);
    g.show();
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_EQ(g.result(), QDialog::Rejected);
}

TEST_P(BejelentkezesAblak, CompanyModeListsTheAllowedCompanies)
{
    CegSzerkeszto sz(*modul);
    CegAdatok a{0, QStringLiteral("Alfa"), QString(), 0}, b{0, QStringLiteral("Béta"), QString(), 0};
    ASSERT_TRUE(sz.mentes(a, {}));
    ASSERT_TRUE(sz.mentes(b, {}));
    Munkamenet m(*modul);
    // The user is set by hand, which skips the user mode; only the company is left to choose.
    m.be.felhasznaloId = 1;
    BejelentkezesForm f(m, BejelentkezesMod::Ceg);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Cég kiválasztása"));
    auto *lista = f.findChild<QListWidget *>(QStringLiteral("CegekLista"));
    ASSERT_EQ(lista->count(), 2);
    // Nothing is preselected on this first visit, so F10 has no choice to accept.
    EXPECT_TRUE(lista->selectedItems().isEmpty());
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Kérem, válasszon ki egy céget!")});
    lista->setCurrentRow(1);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Row 1 is Béta, whose ID was filled in by the save above.
    EXPECT_EQ(m.be.cegId, b.id);
    // The last company is preselected next time.
    BejelentkezesForm g(m, BejelentkezesMod::Ceg);
    // The form is never shown: the selection is already in place when the constructor returns.
    EXPECT_EQ(g.findChild<QListWidget *>(QStringLiteral("CegekLista"))->selectedItems().value(0)->text(), QStringLiteral("Béta"));
}
