// Typing into the program's fields at full speed: a key a field cannot take is
// refused where it was typed, with its note, and no key after it lands in this
// field or the next one until the user corrects the field or presses Esc.
#include "settings/ablakkeret.h"
#include "settings/datummezo.h"
#include "settings/gepeles.h"
#include "settings/mezok.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Every kind of field, each followed by the same next field.
struct Ablak : AlapDialog {
    Ablak() : AlapDialog(QStringLiteral("Próba"), QString())
    {
        auto *l = new QVBoxLayout(torzs());
        forint = new PenzEdit(torzs());
        euro = new PenzEdit(torzs());
        euro->setTizedesek(2);
        arfolyam = new ArfolyamEdit(torzs());
        datum = new DatumEdit(torzs());
        datum->setUresMezo(DatumEdit::UresMezo::Marad);
        rovid = new QLineEdit(torzs());
        rovid->setMaxLength(5);
        szamjegyek = new QLineEdit(torzs());
        szamjegyek->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), szamjegyek));
        darab = new QSpinBox(torzs());
        darab->setRange(0, 999);
        lenyilo = new QComboBox(torzs());
        lenyilo->addItems({QStringLiteral("pontosan:"), QStringLiteral("kezdődik:"), QStringLiteral("tartalmazza:")});
        kovetkezo = new QLineEdit(torzs());
        const std::pair<QWidget *, const char *> mezok[] = {{forint, "forint"}, {euro, "euro"},         {arfolyam, "arfolyam"}, {datum, "datum"},
                                                            {rovid, "rovid"},   {szamjegyek, "szamjegyek"}, {darab, "darab"},       {lenyilo, "lenyilo"},
                                                            {kovetkezo, "kovetkezo"}};
        for (const auto &[w, nev] : mezok) {
            w->setObjectName(QString::fromLatin1(nev));
            l->addWidget(w);
        }
        // As wide as a dialog of the program: room for a note in the button band.
        resize(900, sizeHint().height());
    }
    // The field that follows `w` is `kovetkezo`: Tab order made for each case.
    void sorrend(QWidget *w) { setTabOrder(w, kovetkezo); }
    QString jelzes() const
    {
        for (const QLabel *j : findChildren<QLabel *>(QStringLiteral("GepelesJelzes")))
            if (j->isVisible()) return j->text().section(u'\n', 0, 0);
        return QString();
    }
    PenzEdit *forint, *euro;
    ArfolyamEdit *arfolyam;
    DatumEdit *datum;
    QLineEdit *rovid, *szamjegyek, *kovetkezo;
    QSpinBox *darab;
    QComboBox *lenyilo;
};

QString szoveg(QWidget *w)
{
    if (auto *s = qobject_cast<QSpinBox *>(w)) return s->text();
    if (auto *c = qobject_cast<QComboBox *>(w)) return c->currentText();
    return static_cast<QLineEdit *>(w)->text();
}

} // namespace

class Gepeles : public AlapTeszt {
protected:
    void SetUp() override
    {
        AlapTeszt::SetUp();
        a = std::make_unique<Ablak>();
        a->enterNavigacioBeallitas(true);
        a->show();
        ASSERT_TRUE(Aktivalas(a.get()));
    }
    std::unique_ptr<Ablak> a;
};

// What each field keeps of a whole entry typed with Tab and the next field's
// text after it: a refused key stops the typing in the field, with the note.
TEST_F(Gepeles, ARefusedKeyStopsTheTypingWhereItWasTyped)
{
    const struct { const char *mezo, *gepelt, *marad, *jelzes; } esetek[] = {
        {"forint", "12345,50", "12345", "Tizedesjel nem írható: a pénztár összegei egész számok (0 tizedesjegy)!"},
        {"forint", "12345.50", "12345", "Tizedesjel nem írható: a pénztár összegei egész számok (0 tizedesjegy)!"},
        {"forint", "12a3", "12", "Az összegbe csak számjegy írható!"},
        {"forint", "1234567890123", "12345678901", "Az összeg legfeljebb 11 számjegyű lehet!"},
        {"euro", "12,345", "12,34", "Legfeljebb 2 tizedesjegy írható: a pénztár összegei 2 tizedesjegyűek!"},
        {"euro", "12,3,4", "12,3", "Az összegben csak egy tizedesjel lehet!"},
        {"euro", "1x", "1", "Az összegbe csak számjegy és tizedesvessző írható!"},
        {"euro", "123456789,12", "123456789,1", "Az összeg legfeljebb 11 jegyű lehet, a tizedesjellel együtt!"},
        {"arfolyam", "-391", "", "Az árfolyam nem lehet negatív!"},
        {"arfolyam", "391,12345", "391,1234", "Az árfolyam legfeljebb 6 egész és 4 tizedesjegyű lehet (legfeljebb 999999,9999)!"},
        {"datum", "2026a.05.10", "2026", "A dátumba csak számjegy és elválasztójel (. - / vagy szóköz) írható!"},
        {"rovid", "abcdef", "abcde", "Ebbe a mezőbe legfeljebb 5 karakter írható!"},
        {"szamjegyek", "12a3", "12", "Ebbe a mezőbe csak számjegy írható!"},
        {"darab", "12a", "12", "Ebbe a mezőbe csak 0 és 999 közötti egész szám írható!"},
        {"darab", "1234", "123", "Ebbe a mezőbe csak 0 és 999 közötti egész szám írható!"},
        // A drop-down takes the letters that begin an entry.
        {"lenyilo", "Kov", "kezdődik:", "A listában nincs „Ko” kezdetű tétel!"},
        {"lenyilo", "x", "pontosan:", "A listában nincs „x” kezdetű tétel!"},
        {"lenyilo", "{F4}x", "pontosan:", "A listában nincs „x” kezdetű tétel!"},
        // Taken whole: the next field gets what follows Tab.
        {"forint", "12345", "12 345", nullptr},
        {"euro", "-12,34", "-12.34", nullptr},
        {"arfolyam", "391,5", "391,5", nullptr},
        {"rovid", "abcde", "abcde", nullptr},
        {"darab", "999", "999", nullptr},
        {"lenyilo", "ta", "tartalmazza:", nullptr},
        {"lenyilo", "kk", "kezdődik:", nullptr},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.gepelt);
        QWidget *mezo = a->findChild<QWidget *>(QString::fromLatin1(e.mezo));
        ASSERT_TRUE(mezo);
        a->sorrend(mezo);
        a->kovetkezo->clear();
        mezo->setFocus();
        if (auto *le = qobject_cast<QLineEdit *>(mezo)) le->clear();
        else if (auto *c = qobject_cast<QComboBox *>(mezo)) {
            // The keys of the row before are no longer part of the drop-down's search.
            c->setCurrentIndex(0);
            QTest::qWait(QApplication::keyboardInputInterval() + 50);
        }
        else static_cast<QSpinBox *>(mezo)->clear();
        // The offscreen platform hands the activation to a drop-down's list shown before, even once it closed.
        if (QApplication::activeWindow() != a.get()) {
            ASSERT_TRUE(Aktivalas(a.get()));
        }
        mezo->setFocus();
        Billentyuzes(QString::fromUtf8(e.gepelt) + QStringLiteral("{Tab}Tovább{Enter}"));
        if (!e.jelzes) {
            EXPECT_EQ(szoveg(mezo), QString::fromUtf8(e.marad));
            EXPECT_EQ(a->kovetkezo->text(), QStringLiteral("Tovább"));
            EXPECT_TRUE(GepelesElutasitas(mezo).isEmpty());
            continue;
        }
        EXPECT_EQ(szoveg(mezo), QString::fromUtf8(e.marad));
        EXPECT_TRUE(mezo->hasFocus());
        EXPECT_EQ(a->kovetkezo->text(), QString());
        EXPECT_EQ(GepelesElutasitas(mezo), QString::fromUtf8(e.jelzes));
        EXPECT_EQ(a->jelzes(), QString::fromUtf8(e.jelzes));
        EXPECT_EQ(JelzesHibaja(a.get(), mezo), "");
        // Esc takes note: the field takes keys again, the window stays open.
        Billentyuzes(QStringLiteral("{Esc}"));
        EXPECT_TRUE(a->isVisible());
        EXPECT_TRUE(GepelesElutasitas(mezo).isEmpty());
        EXPECT_EQ(a->jelzes(), QString());
        EXPECT_EQ(szoveg(mezo), QString::fromUtf8(e.marad));
    }
}

// While a field refuses, saving names it, shortcuts and Enter do nothing; a
// correction ends the refusal and the typing goes on.
TEST_F(Gepeles, SavingNamesTheRefusingFieldAndACorrectionEndsTheRefusal)
{
    int gyorsbillentyu = 0;
    AblakBillentyu(a.get(), QKeySequence(Qt::ALT | Qt::Key_N), [&] { ++gyorsbillentyu; });
    a->sorrend(a->forint);
    a->forint->setFocus();
    Billentyuzes(QStringLiteral("12345,50"));
    QTest::keyClick(BillentyuCel(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(gyorsbillentyu, 0);
    Billentyuzes(QStringLiteral("{F10}"));
    EXPECT_TRUE(a->isVisible());
    EXPECT_NE(a->result(), int(QDialog::Accepted));
    ASSERT_EQ(uzenetek.szovegek().size(), 1);
    EXPECT_TRUE(uzenetek.szovegek()[0].startsWith(QStringLiteral("Tizedesjel nem írható: a pénztár összegei egész számok (0 tizedesjegy)!\r")));
    EXPECT_TRUE(a->forint->hasFocus());
    EXPECT_EQ(a->forint->text(), QStringLiteral("12345"));
    // Backspace corrects, and what is typed after it counts.
    Billentyuzes(QStringLiteral("{BS}9{Tab}x"));
    EXPECT_EQ(a->forint->penz(), Penz::egeszbol(12349));
    EXPECT_EQ(a->kovetkezo->text(), QStringLiteral("x"));
    QTest::keyClick(BillentyuCel(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(gyorsbillentyu, 1);
    Billentyuzes(QStringLiteral("{F10}"));
    EXPECT_EQ(a->result(), int(QDialog::Accepted));
}

// Any correcting key ends the refusal, also one that changes nothing (Backspace
// in an empty field or at the start, Delete at the end, undo with nothing to
// undo); and a text typed over a selection is judged on the text it makes.
TEST_F(Gepeles, ACorrectingKeyEndsTheRefusalEvenWhenItChangesNothing)
{
    // The field holds `kezdo` (set by the window: nothing to undo), the cursor at its end.
    const struct { const char *kezdo, *gepelt, *marad; } esetek[] = {
        {"", "a{BS}5", "5"},           {"", "a{Del}5", "5"},      {"12", "a{Home}{BS}5", "512"},
        {"12", "a{Del}3", "123"},      {"12", "a{C-z}3", "123"},  {"12", "a{BS}3", "13"},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.gepelt);
        a->sorrend(a->szamjegyek);
        a->kovetkezo->clear();
        a->szamjegyek->setText(QString::fromUtf8(e.kezdo));
        a->szamjegyek->setFocus();
        a->szamjegyek->end(false);
        Billentyuzes(QString::fromUtf8(e.gepelt) + QStringLiteral("{Tab}Tovább"));
        EXPECT_EQ(a->szamjegyek->text(), QString::fromUtf8(e.marad));
        EXPECT_EQ(a->kovetkezo->text(), QStringLiteral("Tovább"));
        EXPECT_EQ(a->jelzes(), QString());
    }

    // Back from the message of F10 the field shows its text selected: the right
    // amount typed over it is taken, a wrong key over it is refused again.
    a->sorrend(a->forint);
    a->kovetkezo->clear();
    a->forint->clear();
    a->forint->setFocus();
    Billentyuzes(QStringLiteral("12345,50{F10}"));
    ASSERT_EQ(uzenetek.szovegek().size(), 1);
    a->forint->selectAll();
    Billentyuzes(QStringLiteral("x"));
    EXPECT_EQ(a->forint->text(), QStringLiteral("12345"));
    EXPECT_EQ(GepelesElutasitas(a->forint), QStringLiteral("Az összegbe csak számjegy írható!"));
    a->forint->selectAll();
    Billentyuzes(QStringLiteral("12346{Tab}Tovább"));
    EXPECT_EQ(a->forint->penz(), Penz::egeszbol(12346));
    EXPECT_EQ(a->kovetkezo->text(), QStringLiteral("Tovább"));
}

// A field that refused a key and was left with the mouse keeps its text as it
// stands; a window reset (the program filling it anew) ends the refusal.
TEST_F(Gepeles, LeavingARefusingFieldKeepsItsText)
{
    a->datum->setFocus();
    Billentyuzes(QStringLiteral("2026.05.1x"));
    a->kovetkezo->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(a->datum->text(), QStringLiteral("2026.05.1"));
    EXPECT_EQ(a->jelzes(), QStringLiteral("A dátumba csak számjegy és elválasztójel (. - / vagy szóköz) írható!"));
    EXPECT_EQ(ElutasitoMezo(a.get()), a->datum);
    QCoreApplication::processEvents();
    a->datum->setDatum(QDate(2026, 5, 1));
    EXPECT_EQ(ElutasitoMezo(a.get()), nullptr);
    EXPECT_EQ(a->jelzes(), QString());
}

// The open list of a plain drop-down keeps the key that closes it (Esc, Enter
// choosing an entry) to itself, with Enter navigation or without.
TEST_F(Gepeles, APlainDropDownsListKeepsTheKeyThatClosesIt)
{
    for (const bool enter : {false, true}) {
        a->enterNavigacioBeallitas(enter);
        EXPECT_EQ(LenyilokBillentyuvel(a.get()), 1);
        EXPECT_NE(a->result(), int(QDialog::Accepted));
    }
}

// Tab and F10 in the open list of a plain drop-down take the highlighted entry
// as Enter does, close the list, and then move on or confirm the window.
TEST_F(Gepeles, TabAndF10InAPlainDropDownsListTakeTheEntry)
{
    a->sorrend(a->lenyilo);
    a->lenyilo->setCurrentIndex(0);
    a->lenyilo->setFocus();
    Billentyuzes(QStringLiteral("{F4}{Le}{Tab}tovább"));
    EXPECT_FALSE(a->lenyilo->view()->isVisible());
    EXPECT_EQ(a->lenyilo->currentIndex(), 1);
    EXPECT_EQ(a->kovetkezo->text(), QStringLiteral("tovább"));
    a->lenyilo->setFocus();
    Billentyuzes(QStringLiteral("{F4}{Le}{F10}"));
    EXPECT_FALSE(a->lenyilo->view()->isVisible());
    EXPECT_EQ(a->lenyilo->currentIndex(), 2);
    EXPECT_EQ(a->result(), int(QDialog::Accepted));
}
