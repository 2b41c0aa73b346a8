// The program's date field, typed into as a bookkeeper types: the forms it
// takes, the refusals with their messages, the bounds, empty fields, the calendar.
#include "settings/ablakkeret.h"
#include "settings/datummezo.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// A window with the date field and a plain field below it. The second field gives Tab somewhere to
// go, so which of the two has the focus tells whether the date was accepted. Both fields are
// children of w and are destroyed with it.
struct Ablak {
    QWidget w;
    DatumEdit *datum;
    QLineEdit *kovetkezo;
    Ablak()
    {
        auto *l = new QVBoxLayout(&w);
        datum = new DatumEdit(&w);
        kovetkezo = new QLineEdit(&w);
        l->addWidget(datum);
        l->addWidget(kovetkezo);
        w.show();
        // Key focus exists only in the active window; without this the hasFocus() checks would
        // fail even where the field behaves well.
        QApplication::setActiveWindow(&w);
    }
};

} // namespace

// Fixes the clock at 14 May 2026, 10:00. The expected days and messages below are worked out from
// that day, so changing it means changing them too.
class DatumMezo : public AlapTeszt {
protected:
    void SetUp() override
    {
        AlapTeszt::SetUp();
        ora.ido = QDateTime(QDate(2026, 5, 14), QTime(10, 0));
        // The clock is handed over by address, so a test can move the time later just by writing
        // ora.ido.
        OraBeallitas(&ora);
    }
    // Types `szoveg` over the whole field and leaves it with Tab.
    void gepel(Ablak &a, const QString &szoveg)
    {
        a.datum->setFocus();
        a.datum->selectAll();
        // The Delete matters when szoveg is empty: no keys are then typed, and it alone empties
        // the field.
        QTest::keyClick(a.datum, Qt::Key_Delete);
        QTest::keyClicks(a.datum, szoveg);
        QTest::keyClick(a.datum, Qt::Key_Tab);
        QTest::qWait(1); // the refusal comes right after the focus moved
    }
    TesztOra ora;
};

TEST_F(DatumMezo, TypedFormsGiveTheirDayOrTheirRefusal)
{
    const QString kesobbi = QStringLiteral("A dátum nem lehet későbbi a mai napnál (2026.05.14.)!");
    // A null uzenet means the text is accepted and gives vart; otherwise the day is left invalid
    // and uzenet is the expected refusal. "kesobbi" and "olvashatatlan" are keys, replaced by the
    // full text in the loop. Missing parts come from the clock's day: "3" gives 2026.05.03. and
    // "0510" gives 2026.05.10. A completed day is not moved back to fit the bound: "1231" means
    // 2026.12.31. and is refused as later than today. "31" is a real day of May and so too late,
    // while "32" does not exist at all.
    const struct { const char *gepelt; QDate vart; const char *uzenet; } esetek[] = {
        {"2026.05.10.", {2026, 5, 10}, nullptr},
        {"2026.5.10", {2026, 5, 10}, nullptr},
        {"20260510", {2026, 5, 10}, nullptr},
        {"2026-05-10", {2026, 5, 10}, nullptr},
        {"2026/05/10", {2026, 5, 10}, nullptr},
        {"2026. 05. 10.", {2026, 5, 10}, nullptr},
        {"2025.12.31.", {2025, 12, 31}, nullptr},
        {"1980.01.01.", {1980, 1, 1}, nullptr},
        {"05.10.", {2026, 5, 10}, nullptr},
        {"5.10", {2026, 5, 10}, nullptr},
        {"0510", {2026, 5, 10}, nullptr},
        {"1231", {}, "kesobbi"},
        {"01.02", {2026, 1, 2}, nullptr},
        {"10", {2026, 5, 10}, nullptr},
        {"10.", {2026, 5, 10}, nullptr},
        {"3", {2026, 5, 3}, nullptr},
        {"14", {2026, 5, 14}, nullptr},
        {"2026.12.10.", {}, "kesobbi"},
        {"2026.12.20.", {}, "kesobbi"},
        {"31", {}, "kesobbi"},
        {"1979.12.31.", {}, "A dátum nem lehet korábbi, mint 1980.01.01.!"},
        {"2026.02.30.", {}, "A megadott dátum nem létezik: „2026.02.30.”!"},
        {"2026.13.01.", {}, "A megadott dátum nem létezik: „2026.13.01.”!"},
        {"0230", {}, "A megadott dátum nem létezik: „0230”!"},
        {"32", {}, "A megadott dátum nem létezik: „32”!"},
        {"26.05.10", {}, "olvashatatlan"},
        {"10.05.2026", {}, "olvashatatlan"},
        {"202605", {}, "olvashatatlan"},
        {"123", {}, "olvashatatlan"},
        {"2026.05.10.11", {}, "olvashatatlan"},
        {".05.10", {}, "olvashatatlan"},
        {"", {}, "Kérem, töltse ki a dátum mezőt!"},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.gepelt);
        // Each row gets its own window, so a refused text cannot affect the next row. The starting
        // day, 1 May, is not expected by any row, so a field that merely kept its old value would
        // fail.
        Ablak a;
        a.datum->setMaiFelsoHatar(QDate(1980, 1, 1));
        a.datum->setDatum(QDate(2026, 5, 1));
        // The message list belongs to the fixture and outlives the window, so the refusal of an
        // earlier row has to be cleared.
        uzenetek.torles();
        gepel(a, QString::fromUtf8(e.gepelt));
        if (!e.uzenet) {
            EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
            EXPECT_EQ(a.datum->datum(), e.vart);
            // An accepted short form is rewritten in full: "5.10" is shown as "2026.05.10.".
            EXPECT_EQ(a.datum->text(), e.vart.toString(QStringLiteral("yyyy.MM.dd.")));
            EXPECT_TRUE(a.kovetkezo->hasFocus());
            continue;
        }
        QString vart = QString::fromUtf8(e.uzenet);
        if (vart == u"kesobbi") vart = kesobbi;
        // This message quotes the typed text, so it has to be put together for each row.
        if (vart == u"olvashatatlan")
            vart = QStringLiteral("A megadott dátum nem értelmezhető: „") + QString::fromUtf8(e.gepelt)
                + QStringLiteral("”!\rKérem, a dátumot éééé.hh.nn. formában adja meg (például 2026.05.14.)!");
        // The whole list is compared, so a refusal reported twice fails as well.
        EXPECT_EQ(uzenetek.szovegek(), QStringList{vart});
        // Refused: the text stays as typed, the field keeps the focus, no day is read from it.
        EXPECT_EQ(a.datum->text(), QString::fromUtf8(e.gepelt));
        EXPECT_TRUE(a.datum->hasFocus());
        EXPECT_FALSE(a.datum->datum().isValid());
        EXPECT_FALSE(a.datum->ervenyes());
    }
}

TEST_F(DatumMezo, StoredDateOutsideTheBoundsIsKeptAndTheBoundMovesWithTheClock)
{
    Ablak a;
    a.datum->setMaiFelsoHatar(QDate(1980, 1, 1));
    // Another workstation's clock dated it ahead: shown, accepted and left as it is.
    a.datum->setDatum(QDate(2026, 12, 20));
    a.datum->setFocus();
    // Tab is pressed directly because gepel would delete the stored date and type it anew, which
    // is the other case, tested below.
    QTest::keyClick(a.datum, Qt::Key_Tab);
    QTest::qWait(1);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(a.datum->datum(), QDate(2026, 12, 20));
    EXPECT_EQ(a.datum->text(), QStringLiteral("2026.12.20."));
    // Typed, the same kind of date is refused.
    gepel(a, QStringLiteral("2026.12.19."));
    // value(0) gives an empty string when no message came, so the check fails cleanly instead of
    // reading past the list.
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("A dátum nem lehet későbbi a mai napnál (2026.05.14.)!"));
    // After midnight the bound is the new day, without reopening anything.
    uzenetek.torles();
    // Only the clock changes; setMaiFelsoHatar is not called again. Under the old bound of 14 May
    // the date typed next would be refused.
    ora.ido = QDateTime(QDate(2026, 5, 15), QTime(0, 5));
    gepel(a, QStringLiteral("2026.05.15."));
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(a.datum->datum(), QDate(2026, 5, 15));
    // A short form takes the month and year of the new day too.
    gepel(a, QStringLiteral("1"));
    EXPECT_EQ(a.datum->datum(), QDate(2026, 5, 1));
}

TEST_F(DatumMezo, EmptyFieldStaysEmptyOrBecomesToday)
{
    Ablak a;
    a.datum->setUresMezo(DatumEdit::UresMezo::Marad);
    a.datum->setDatum(QDate(2026, 5, 2));
    gepel(a, QString());
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_TRUE(a.datum->ures());
    EXPECT_FALSE(a.datum->datum().isValid());
    // An allowed empty field is valid although its datum() is not, so callers must ask ures() or
    // ervenyes() to tell it from a refused text.
    EXPECT_TRUE(a.datum->ervenyes());
    a.datum->setDatum(QDate(2026, 5, 2));
    a.datum->setFocus();
    a.datum->selectAll();
    QTest::keyClick(a.datum, Qt::Key_Delete);
    // Emptiness shows at once, before the field is left.
    EXPECT_TRUE(a.datum->ures());

    // The mode is switched while the field is empty; today's date is filled in only when gepel
    // leaves it with Tab.
    a.datum->setUresMezo(DatumEdit::UresMezo::Ma);
    gepel(a, QString());
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(a.datum->text(), QStringLiteral("2026.05.14."));
    EXPECT_EQ(a.datum->datum(), QDate(2026, 5, 14));
}

TEST_F(DatumMezo, CalendarOnF4AndAltDownAndTheArrowKeys)
{
    Ablak a;
    a.datum->setMaiFelsoHatar(QDate(1980, 1, 1));
    a.datum->setDatum(QDate(2026, 5, 10));
    a.datum->setFocus();
    QTest::keyClick(a.datum, Qt::Key_F4);
    ASSERT_NE(a.datum->naptar(), nullptr);
    // This pointer is used again after the calendar has closed and reopened, so the field has to
    // hide its popup and keep it, not delete it.
    QWidget *felugro = a.datum->naptar()->window();
    EXPECT_TRUE(felugro->isVisible());
    EXPECT_EQ(a.datum->naptar()->selectedDate(), QDate(2026, 5, 10));
    // The calendar has the same upper bound as typing: the clock's today.
    EXPECT_EQ(a.datum->naptar()->maximumDate(), QDate(2026, 5, 14));
    // Esc closes the calendar only; Enter takes its day.
    QTest::keyClick(a.datum->naptar(), Qt::Key_Escape);
    EXPECT_FALSE(felugro->isVisible());
    EXPECT_EQ(a.datum->text(), QStringLiteral("2026.05.10."));
    a.datum->setFocus();
    QTest::keyClick(a.datum, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(felugro->isVisible());
    a.datum->naptar()->setSelectedDate(QDate(2026, 4, 3));
    // The key goes to the calendar's inner widget that holds the focus, as a real key press would.
    QTest::keyClick(a.datum->naptar()->focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(felugro->isVisible());
    EXPECT_EQ(a.datum->datum(), QDate(2026, 4, 3));
    EXPECT_TRUE(a.datum->hasFocus());
    // Up and Down step a day, never past the bound.
    QTest::keyClick(a.datum, Qt::Key_Up);
    EXPECT_EQ(a.datum->datum(), QDate(2026, 4, 4));
    a.datum->setDatum(QDate(2026, 5, 14));
    QTest::keyClick(a.datum, Qt::Key_Up);
    // Already at the bound, so Up leaves the day unchanged.
    EXPECT_EQ(a.datum->datum(), QDate(2026, 5, 14));
    QTest::keyClick(a.datum, Qt::Key_Down);
    EXPECT_EQ(a.datum->datum(), QDate(2026, 5, 13));
}

// In a dialog with Enter navigation, Enter moves on from an accepted date and
// brings a refused one back with its message; F10 refuses it as well.
TEST_F(DatumMezo, EnterNavigationAndSaveInADialog)
{
    struct Dialogus : AlapDialog {
        Dialogus() : AlapDialog(QStringLiteral("Próba"), QString())
        {
            auto *l = new QVBoxLayout(torzs());
            datum = new DatumEdit(torzs());
            datum->setMaiFelsoHatar(QDate(1980, 1, 1));
            kovetkezo = new QLineEdit(torzs());
            l->addWidget(datum);
            l->addWidget(kovetkezo);
            enterNavigacioBeallitas(true);
        }
        // The dialog closes only if the date passes its check; a refusal leaves the window open
        // with the text still in the field.
        void rendben() override
        {
            if (datum->ellenorzes()) accept();
        }
        DatumEdit *datum;
        QLineEdit *kovetkezo;
    } d;
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.datum->setFocus();
    QTest::keyClicks(d.datum, QStringLiteral("2026.05.09."));
    QTest::keyClick(d.datum, Qt::Key_Return);
    QTest::qWait(1);
    EXPECT_TRUE(d.kovetkezo->hasFocus());
    EXPECT_EQ(d.datum->datum(), QDate(2026, 5, 9));
    d.datum->setFocus();
    // Nothing is selected by hand here: the keys must replace the accepted date when the field
    // gets the focus back, or the text checked below would hold both dates.
    QTest::keyClicks(d.datum, QStringLiteral("2026.12.10."));
    QTest::keyClick(d.datum, Qt::Key_Return);
    QTest::qWait(1);
    EXPECT_TRUE(d.datum->hasFocus());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A dátum nem lehet későbbi a mai napnál (2026.05.14.)!")});
    QTest::keyClick(&d, Qt::Key_F10);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.datum->text(), QStringLiteral("2026.12.10."));
    // One message from Enter and a second from F10: saving checks the text again even though it
    // was already refused.
    EXPECT_EQ(uzenetek.uzenetek.size(), 2u);
    // The field never lost the focus, so the refused text has to be selected before typing over
    // it.
    d.datum->selectAll();
    QTest::keyClicks(d.datum, QStringLiteral("12"));
    // The focus is still in the field, so "12" is read as 2026.05.12. by the save itself, without
    // leaving the field first.
    QTest::keyClick(&d, Qt::Key_F10);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.datum->datum(), QDate(2026, 5, 12));
}
