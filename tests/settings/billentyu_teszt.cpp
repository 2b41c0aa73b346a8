// The keyboard as a bookkeeper uses it: Enter navigation over every kind of
// control, and the three modes of the master lookup fields, with real key events.
#include "settings/ablakkeret.h"
#include "settings/mezok.h"
#include "tests/support/teszt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

using namespace zsk;
using namespace zsk::teszt;

namespace {

class Billentyuk : public AlapTeszt {};

const QStringList kNevek = {QStringLiteral("Ábel Kft."), QStringLiteral("Kovács Béla"), QStringLiteral("Kovács és Társa"),
                            QStringLiteral("Nagy Éva")};

// Types `s` key by key; letters beyond ASCII come as the keyboard sends them, with their text.
void gepel(QWidget *w, const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() < 128) QTest::keyClick(w, char(c.unicode()));
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Where a key typed now goes: the open list of the box, or the box itself.
QWidget *cel(TorzsKereso *k) { return k->view()->isVisible() ? static_cast<QWidget *>(k->view()) : k; }

} // namespace

TEST_F(Billentyuk, EnterMovesOverEveryControlAndPressesButtons)
{
    AlapDialog d(QStringLiteral("Próba"), QString());
    auto *l = new QVBoxLayout(d.torzs());
    auto *szoveg = new QLineEdit(d.torzs());
    auto *jelolo = new QCheckBox(QStringLiteral("Jelölő"), d.torzs());
    auto *radio = new QRadioButton(QStringLiteral("Rádió"), d.torzs());
    auto *kereso = new TorzsKereso(d.torzs());
    kereso->setElemek(kNevek);
    auto *gomb = new QPushButton(QStringLiteral("Gomb"), d.torzs());
    gomb->setAutoDefault(false);
    for (QWidget *w : std::initializer_list<QWidget *>{szoveg, jelolo, radio, kereso, gomb}) l->addWidget(w);
    int megnyomva = 0;
    QObject::connect(gomb, &QPushButton::clicked, &d, [&megnyomva] { ++megnyomva; });
    d.enterNavigacioBeallitas(true);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    szoveg->setFocus();

    QTest::keyClick(szoveg, Qt::Key_Return);
    EXPECT_TRUE(jelolo->hasFocus());
    QTest::keyClick(jelolo, Qt::Key_Return);
    EXPECT_FALSE(jelolo->isChecked());
    EXPECT_TRUE(radio->hasFocus());
    QTest::keyClick(radio, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(kereso->hasFocus());
    QTest::keyClick(kereso, Qt::Key_Return);
    EXPECT_TRUE(gomb->hasFocus());
    QTest::keyClick(gomb, Qt::Key_Return);
    EXPECT_EQ(megnyomva, 1);
    EXPECT_TRUE(d.isVisible());
    // Space still ticks the box.
    jelolo->setFocus();
    QTest::keyClick(jelolo, Qt::Key_Space);
    EXPECT_TRUE(jelolo->isChecked());

    // Enter navigation off: Enter in a field presses "&Rendben".
    d.enterNavigacioBeallitas(false);
    szoveg->setFocus();
    QTest::keyClick(szoveg, Qt::Key_Return);
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

TEST_F(Billentyuk, OffLocatesWithoutCompleting)
{
    TorzsKereso k;
    k.setMod(QStringLiteral("OFF"));
    k.setElemek(kNevek);
    k.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
    gepel(&k, QStringLiteral("kov"));
    EXPECT_EQ(k.szoveg(), QStringLiteral("kov"));
    EXPECT_EQ(k.talalat(), 1);
    EXPECT_FALSE(k.view()->isVisible());
    // The list, once opened, stands on the located entry; the text stays.
    k.showPopup();
    EXPECT_EQ(k.view()->currentIndex().row(), 1);
    EXPECT_EQ(k.szoveg(), QStringLiteral("kov"));
    gepel(cel(&k), QStringLiteral("ács é"));
    EXPECT_EQ(k.view()->currentIndex().row(), 2);
    QTest::keyClick(cel(&k), Qt::Key_Escape);
    EXPECT_FALSE(k.view()->isVisible());
    EXPECT_EQ(k.szoveg(), QStringLiteral("kovács é"));
}

TEST_F(Billentyuk, AutoCompletesAndTheNextKeyTypesOverTheTail)
{
    TorzsKereso k;
    k.setMod(QStringLiteral("AUTO"));
    k.setElemek(kNevek);
    k.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
    gepel(&k, QStringLiteral("ko"));
    EXPECT_EQ(k.szoveg(), QStringLiteral("kovács Béla"));
    EXPECT_EQ(k.lineEdit()->selectedText(), QStringLiteral("vács Béla"));
    EXPECT_FALSE(k.view()->isVisible());
    gepel(&k, QStringLiteral("vács é"));
    EXPECT_EQ(k.szoveg(), QStringLiteral("kovács és Társa"));
    // Deleting never completes again.
    QTest::keyClick(&k, Qt::Key_Backspace);
    EXPECT_EQ(k.szoveg(), QStringLiteral("kovács é"));
    // A name not in the list is kept as typed.
    gepel(&k, QStringLiteral("x"));
    EXPECT_EQ(k.szoveg(), QStringLiteral("kovács éx"));
    EXPECT_EQ(k.talalat(), -1);
    // Accented capitals match their small letters.
    k.lineEdit()->clear();
    gepel(&k, QStringLiteral("á"));
    EXPECT_EQ(k.szoveg(), QStringLiteral("ábel Kft."));
}

TEST_F(Billentyuk, AutoPopupOpensTheListAtTheFirstKeyAndFollowsTheTyping)
{
    TorzsKereso k;
    k.setElemek(kNevek);
    EXPECT_EQ(k.mod(), QStringLiteral("AUTO+POPUP"));
    k.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&k));
    // Esc in the empty field opens nothing.
    QTest::keyClick(&k, Qt::Key_Escape);
    EXPECT_FALSE(k.view()->isVisible());

    QTest::keyClick(&k, Qt::Key_N);
    ASSERT_TRUE(k.view()->isVisible());
    EXPECT_EQ(k.szoveg(), QStringLiteral("nagy Éva"));
    EXPECT_EQ(k.view()->currentIndex().row(), 3);
    QTest::keyClick(cel(&k), Qt::Key_Backspace);
    QTest::keyClick(cel(&k), Qt::Key_Backspace);
    EXPECT_EQ(k.szoveg(), QString());
    gepel(cel(&k), QStringLiteral("kovács "));
    EXPECT_EQ(k.view()->currentIndex().row(), 1);
    QTest::keyClick(cel(&k), Qt::Key_Down);
    QTest::keyClick(cel(&k), Qt::Key_Return);
    EXPECT_FALSE(k.view()->isVisible());
    EXPECT_EQ(k.szoveg(), QStringLiteral("Kovács és Társa"));

    // A text the list does not hold stays as typed when the list is closed with Enter.
    k.lineEdit()->clear();
    gepel(&k, QStringLiteral("Zö"));
    ASSERT_TRUE(k.view()->isVisible());
    gepel(cel(&k), QStringLiteral("ld Kft."));
    QTest::keyClick(cel(&k), Qt::Key_Return);
    EXPECT_FALSE(k.view()->isVisible());
    EXPECT_EQ(k.szoveg(), QStringLiteral("Zöld Kft."));
}
