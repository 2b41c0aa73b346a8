// The master data browser offscreen: categories, sorting and search, deleting with its checks.
#include "cashbook/bizonylat.h"
#include "masterdata/torzsfoform.h"
#include "tests/support/modellellenor.h"
#include "tests/support/teszt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// Opens TTorzsfoForm on a company database, on both engines, and works it through its own methods:
// kategoria(), torles(), frissites() and the model behind its list. Test data goes in through SQL
// on c(), past the form, so frissites() has to follow before the list shows it. Answers to the
// form's questions are queued in uzenetek.valaszok before the call that asks them. The outcome is
// then read from three places: the last message in uzenetek, the rows of the model, and the tables
// themselves.
class Torzsfo : public CegTeszt {};
ZSK_MINDKET_MOTORON(Torzsfo);

TEST_P(Torzsfo, DeletingDesksAndTheirRates)
{
    TTorzsfoForm f(*mm);
    f.show();
    // The only desk is a default one: refused before any question.
    f.torles();
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Alapértelmezettnek kijelölt tétel biztonsági okokból nem törölhető!\r"
                                                         "Amennyiben mindenképp szeretné törölni ezt a tételt, úgy szüntesse meg az alapértelmezett kijelölést!"));
    // With the default mark gone the next attempt gets past the first check and reaches the rule
    // that one desk has to remain.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET ALAPERTELMEZETT = NULL"));
    f.frissites();
    f.torles();
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Ez a pénztár nem törölhető, mert legalább 1 pénztárnak kell szerepelnie a rendszerben!"));

    c().vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('A euró', 'EUR'), ('B euró', 'EUR')"));
    c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 390)"), {QDate(2024, 3, 1)});
    f.frissites();
    // The desk that was there from the start plus the two new ones.
    ASSERT_EQ(f.modell().rowCount(), 3);
    EXPECT_EQ(f.modell().data(f.modell().index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("A euró"));
    // One of two euro desks: the rates stay.
    uzenetek.valaszok = {true};
    f.lista()->setCurrentIndex(f.modell().index(0, 0));
    f.torles();
    // "B euró" still uses EUR, so the rate of that currency is still needed.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt(), 1);
    // A desk with vouchers is not deleted; the last euro desk takes its rates along.
    const int b = c().egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK WHERE MEGNEVEZES = 'B euró'")).toInt();
    Bizonylat v;
    v.penztarId = b;
    v.datum = QDate(2024, 3, 1);
    v.ugyfelnev = QStringLiteral("X");
    // One item of 1 and a total of 1, so that the items and osszesen agree.
    v.tetelek[0] = {QStringLiteral("1"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(1)};
    v.osszesen = Penz::egeszbol(1);
    ASSERT_EQ(BizonylatMentes(c(), v), MentesEredmeny::Rendben);
    f.frissites();
    uzenetek.valaszok = {true};
    // The row is looked up by the desk's ID, since positions shift when a desk is deleted or the
    // list is reloaded.
    f.lista()->setCurrentIndex(f.modell().index(f.modell().sorAzonositobol(b), 0));
    f.torles();
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Ez a tétel nem törölhető, mert a rendszerben hivatkozás történik rá!"));
    // Only the voucher goes. The desk list is unchanged, so "B euró" is still the current row and
    // torles() needs no new selection.
    c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK"));
    uzenetek.valaszok = {true};
    f.torles();
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt(), 0);
    EXPECT_EQ(f.modell().rowCount(), 1);
}

TEST_P(Torzsfo, CategoriesSortingAndSearch)
{
    c().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('B', 'Csizmadia'), ('K', 'Cukrász'), ('M', 'Ábel')"));
    TTorzsfoForm f(*mm);
    ModellEllenor ellenor(&f.modell());
    f.show();
    auto *excel = f.findChild<QPushButton *>(QStringLiteral("ExcelGomb"));
    EXPECT_FALSE(excel->isVisibleTo(&f));
    f.kategoria(1);
    EXPECT_FALSE(excel->isVisibleTo(&f));
    EXPECT_TRUE(f.findChild<QWidget *>(QStringLiteral("LetoltesPanel"))->isVisibleTo(&f));
    f.kategoria(2);
    EXPECT_TRUE(excel->isVisibleTo(&f));
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("fejlecCim"))->text(), QStringLiteral("Törzsadatok karbantartása (Partnerek)"));
    auto nevek = [&] {
        QStringList r;
        for (int i = 0; i < f.modell().rowCount(); ++i) r << f.modell().data(f.modell().index(i, 0), Qt::DisplayRole).toString();
        return r.join(u' ');
    };
    // Hungarian order: Cs is a letter of its own after C, so Cukrász precedes Csizmadia, and Á
    // belongs with A. Comparing character codes would give Csizmadia, Cukrász, Ábel.
    EXPECT_EQ(nevek(), QStringLiteral("Ábel Cukrász Csizmadia"));
    // The list is already ordered by this column, so sorting by it again turns the order round.
    f.modell().sort(0);
    EXPECT_EQ(nevek(), QStringLiteral("Csizmadia Cukrász Ábel"));
    // A calculated column neither sorts nor searches.
    f.modell().sort(1);
    EXPECT_EQ(nevek(), QStringLiteral("Csizmadia Cukrász Ábel"));
    // Row 0 is still Csizmadia, whose TIPUS is 'B'; the text is worked out from that.
    EXPECT_EQ(f.modell().data(f.modell().index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("bevételnél"));
    f.lista()->setCurrentIndex(f.modell().index(0, 1));
    auto *kereses = f.findChild<QLineEdit *>(QStringLiteral("KeresesEdit"));
    // A widget gets the focus only in the active window, and the hint depends on the search box
    // having it.
    QApplication::setActiveWindow(&f);
    kereses->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("KeresesInfo"))->text(),
              QStringLiteral("(FIGYELEM! A(z) Felajánlás helye oszlopban a keresés funkció nem használható!)"));
    EXPECT_TRUE(kereses->isReadOnly());
    // Searching the name column sorts by it and finds the row.
    EXPECT_EQ(f.modell().kereses(0, QStringLiteral("cu")), f.modell().sorAzonositobol(f.modell().azonosito(1)));
}
