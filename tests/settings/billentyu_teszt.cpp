// The keyboard as a bookkeeper uses it: Enter navigation over every kind of
// control, and the three modes of the master lookup fields, with real key events.
#include "settings/ablakkeret.h"
#include "settings/gepeles.h"
#include "settings/mezok.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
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

namespace {

// A lookup between two text fields, typed into as a keyboard delivers keys.
struct KeresoAblak : AlapDialog {
    explicit KeresoAblak(const QString &mod) : AlapDialog(QStringLiteral("Próba"), QString())
    {
        auto *l = new QVBoxLayout(torzs());
        elozo = new QLineEdit(torzs());
        kereso = new TorzsKereso(torzs());
        kereso->setMod(mod);
        kereso->setElemek(kNevek);
        kovetkezo = new QLineEdit(torzs());
        for (QWidget *w : std::initializer_list<QWidget *>{elozo, kereso, kovetkezo}) l->addWidget(w);
    }
    QLineEdit *elozo, *kovetkezo;
    TorzsKereso *kereso;
};

} // namespace

// Tab, Shift+Tab and Enter under Enter navigation take what the open list
// highlights (or the text as typed), close it and move on, in every mode; the
// keys typed after them land in the next field. F10 takes the entry likewise
// and confirms the window. Esc closes the list first.
TEST_F(Billentyuk, TabAndEnterTakeTheEntryAndMoveOnInEveryMode)
{
    const struct {
        const char *mod, *gepelt, *kereso, *elozo, *kovetkezo;
        bool rendben = false; // the window was confirmed
    } esetek[] = {
        {"AUTO+POPUP", "na{Tab}tovább", "Nagy Éva", "", "tovább"},
        {"AUTO+POPUP", "kovács é{Tab}tovább", "Kovács és Társa", "", "tovább"},
        {"AUTO+POPUP", "Zöld Kft.{Tab}tovább", "Zöld Kft.", "", "tovább"},
        {"AUTO+POPUP", "Kov{Le}{Tab}tovább", "Kovács és Társa", "", "tovább"},
        {"AUTO+POPUP", "Kov{Del}{Tab}tovább", "Kov", "", "tovább"},
        {"AUTO+POPUP", "Kov{Esc}{Tab}tovább", "Kov", "", "tovább"},
        {"AUTO+POPUP", "Nag{S-Tab}vissza", "Nagy Éva", "vissza", ""},
        {"AUTO+POPUP", "Nag{Enter}tovább", "Nagy Éva", "", "tovább"},
        {"AUTO", "kov{Tab}tovább", "Kovács Béla", "", "tovább"},
        {"AUTO", "kov{Enter}tovább", "Kovács Béla", "", "tovább"},
        {"AUTO", "Na{A-Le}{Esc}{Tab}tovább", "Na", "", "tovább"},
        {"AUTO", "Na{F4}{Esc}{Tab}tovább", "Na", "", "tovább"},
        {"AUTO", "Na{A-Le}{Le}{Esc}{Tab}tovább", "Na", "", "tovább"},
        {"OFF", "kov{Tab}tovább", "kov", "", "tovább"},
        {"OFF", "kov{F4}{Tab}tovább", "Kovács Béla", "", "tovább"},
        {"OFF", "kov{F4}{Esc}{Tab}tovább", "kov", "", "tovább"},
        {"AUTO+POPUP", "Nag{F10}", "Nagy Éva", "", "", true},
        {"AUTO+POPUP", "Kov{Le}{F10}", "Kovács és Társa", "", "", true},
        {"AUTO+POPUP", "Zöld{F10}", "Zöld", "", "", true},
        {"AUTO", "Nag{A-Le}{F10}", "Nagy Éva", "", "", true},
        {"OFF", "kov{F4}{F10}", "Kovács Béla", "", "", true},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(std::string(e.mod) + " " + e.gepelt);
        KeresoAblak a(QString::fromLatin1(e.mod));
        a.enterNavigacioBeallitas(true);
        a.show();
        ASSERT_TRUE(Aktivalas(&a));
        a.kereso->setFocus();
        Billentyuzes(QString::fromUtf8(e.gepelt));
        EXPECT_FALSE(a.kereso->view()->isVisible());
        EXPECT_EQ(a.kereso->szoveg(), QString::fromUtf8(e.kereso));
        EXPECT_EQ(a.elozo->text(), QString::fromUtf8(e.elozo));
        EXPECT_EQ(a.kovetkezo->text(), QString::fromUtf8(e.kovetkezo));
        EXPECT_EQ(a.isVisible(), !e.rendben);
        EXPECT_EQ(a.result() == QDialog::Accepted, e.rendben);
    }

    // Without Enter navigation, Enter in the open list takes the entry and stays;
    // the next Enter presses the window's button.
    KeresoAblak a(QStringLiteral("AUTO+POPUP"));
    a.show();
    ASSERT_TRUE(Aktivalas(&a));
    a.kereso->setFocus();
    Billentyuzes(QStringLiteral("Nag{Enter}"));
    EXPECT_FALSE(a.kereso->view()->isVisible());
    EXPECT_TRUE(a.kereso->hasFocus());
    EXPECT_EQ(a.kereso->szoveg(), QStringLiteral("Nagy Éva"));
    EXPECT_TRUE(a.isVisible());
    Billentyuzes(QStringLiteral("{Enter}"));
    EXPECT_EQ(a.result(), int(QDialog::Accepted));
}

// A name longer than the field takes is refused at the lookup too, the list open
// or not: Tab does not carry the rest of the typing into the next field. The
// list closes at the refusal, so the note is not hidden under it, and the first
// Esc takes note of it.
TEST_F(Billentyuk, ALookupRefusesKeysBeyondItsLimit)
{
    KeresoAblak a(QStringLiteral("AUTO+POPUP"));
    a.kereso->setMaxHossz(6);
    a.enterNavigacioBeallitas(true);
    a.show();
    ASSERT_TRUE(Aktivalas(&a));
    a.kereso->setFocus();
    Billentyuzes(QStringLiteral("Zö"));
    ASSERT_TRUE(a.kereso->view()->isVisible());
    Billentyuzes(QStringLiteral("ld Kft.{Tab}tovább"));
    EXPECT_EQ(a.kereso->szoveg(), QStringLiteral("Zöld K"));
    EXPECT_EQ(GepelesElutasitas(a.kereso), QStringLiteral("Ebbe a mezőbe legfeljebb 6 karakter írható!"));
    EXPECT_EQ(a.kovetkezo->text(), QString());
    EXPECT_FALSE(a.kereso->view()->isVisible());
    const auto *jelzes = a.findChild<QLabel *>(QStringLiteral("GepelesJelzes"));
    ASSERT_TRUE(jelzes);
    EXPECT_TRUE(jelzes->isVisible());
    Billentyuzes(QStringLiteral("{Esc}"));
    EXPECT_TRUE(a.isVisible());
    EXPECT_EQ(GepelesElutasitas(a.kereso), QString());
    Billentyuzes(QStringLiteral("{Tab}tovább"));
    EXPECT_EQ(a.kereso->szoveg(), QStringLiteral("Zöld K"));
    EXPECT_EQ(a.kovetkezo->text(), QStringLiteral("tovább"));
}
