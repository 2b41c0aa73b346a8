// The colour scheme and the layout memories on real widgets.
#include "db/beallitasok.h"
#include "settings/ablakmeret.h"
#include "settings/szinsema.h"
#include "tests/support/teszt.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

using namespace zsk;
using namespace zsk::teszt;

// AlapTeszt::SetUp points the settings at a new, empty folder for each test, so values written by
// one test are not seen by the next and the defaults can be checked.
class Szinek : public AlapTeszt {};

TEST_F(Szinek, DefaultsThenAChangedColourReachesTheNextWindow)
{
    const Szinsema alap = SzinsemaBetoltes();
    EXPECT_EQ(alap.szin(Szin::Ablak), QColor(0xDF, 0xE4, 0xF9));
    EXPECT_EQ(alap.szin(Szin::Ablakfejcsik), QColor(0xFF, 0x80, 0x00));
    EXPECT_EQ(alap.szin(Szin::Link), QColor(0x39, 0x6A, 0xC6));
    EXPECT_EQ(alap.szin(Szin::ListaNyomtatasBrush), QColor(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(alap.listaBetumeret, 8);
    // Red is the lowest byte of the number: 255 + 128 * 256 + 0 * 65536 = 33023.
    EXPECT_EQ(SzinSzamma(QColor(0xFF, 0x80, 0x00)), 33023u);

    RegIras(Hatokor::Felhasznalo, QStringLiteral("Színek"), QStringLiteral("Ablak"), QString::number(SzinSzamma(QColor(10, 20, 30))));
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Színek"), QStringLiteral("Gomb"), QStringLiteral("nem szám"));
    // Takes up the two values just written; it has to run before the window is coloured.
    SzinsemaFrissites();

    QWidget ablak;
    auto *fej = new QFrame(&ablak);
    fej->setObjectName(QStringLiteral("fejlec"));
    // The role is a dynamic property on the widget and must be set before the colouring call that
    // looks for it.
    fej->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Fejlec));
    auto *gomb = new QPushButton(QStringLiteral("&Mentés"), &ablak);
    auto *lista = new QTableView(&ablak);
    // One call on the parent, made once the children exist: the checks below expect it to reach
    // the frame, the button and the list.
    SzinekBeallitasa(&ablak);
    EXPECT_EQ(ablak.palette().color(QPalette::Window), QColor(10, 20, 30));
    EXPECT_TRUE(fej->styleSheet().contains(QStringLiteral("#ffffff")));
    // A value that does not parse falls back to its default.
    EXPECT_TRUE(gomb->styleSheet().contains(QColor(0xDF, 0xE4, 0xF9).name()));
    EXPECT_EQ(lista->font().pointSize(), 8);
}

TEST_F(Szinek, WindowSizeValuesOnAWindow)
{
    QWidget ablak;
    // The object name is the key under which the size is stored and found.
    ablak.setObjectName(QStringLiteral("TesztForm"));
    ablak.resize(500, 400);
    // The rows build on each other, as the same window is used throughout. "abc" changes nothing,
    // "800x" sets the width and keeps the height of 400, and "MAX" sets only the state, leaving
    // 1024 x 700 from the row before.
    const struct { const char *ertek; int w, h; bool max; } esetek[] = {
        {"abc", 500, 400, false},
        {"800x", 800, 400, false},
        {"1024x700", 1024, 700, false},
        {"MAX", 1024, 700, true},
    };
    for (const auto &e : esetek) {
        RegIras(Hatokor::Felhasznalo, QStringLiteral("AblakMeret"), QStringLiteral("TesztForm"), QString::fromLatin1(e.ertek));
        AblakMeretBetoltes(&ablak);
        EXPECT_EQ(ablak.width(), e.w) << e.ertek;
        EXPECT_EQ(ablak.height(), e.h) << e.ertek;
        EXPECT_EQ(ablak.windowState().testFlag(Qt::WindowMaximized), e.max) << e.ertek;
    }
    AblakMeretMentes(&ablak);
    // The last row already stored "MAX", so this shows that saving a maximised window does not
    // overwrite it with numbers.
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("AblakMeret"), QStringLiteral("TesztForm")), QStringLiteral("MAX"));
}

TEST_F(Szinek, ListLayoutMovesAndSizesColumns)
{
    QStandardItemModel m(1, 4);
    const QStringList mezok = {QStringLiteral("X"), QStringLiteral("B"), QStringLiteral("A"), QStringLiteral("Y")};
    // Columns are matched by this field name and not by their position in the model.
    for (int i = 0; i < mezok.size(); ++i) m.setHeaderData(i, Qt::Horizontal, mezok[i], MezoNevSzerep);
    QTableView t;
    t.setModel(&m);
    // Entries are name&width in display order. GONE matches no column but still uses up a place: A
    // goes to 0, place 1 is left to X, and B goes to 2, giving A, X, B, Y.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("GridParameter"), QStringLiteral("Lista"), QStringLiteral("A&10|GONE&5|B&7|"));
    EXPECT_EQ(GridParameterBetoltes(&t, QStringLiteral("Lista")), QStringLiteral("A&10|GONE&5|B&7|"));
    EXPECT_EQ(t.horizontalHeader()->visualIndex(2), 0);
    EXPECT_EQ(t.horizontalHeader()->visualIndex(1), 2);

    // Hides Y, which must then be missing from the saved text; the others are written in display
    // order, so it starts with A and X.
    t.horizontalHeader()->hideSection(3);
    GridParameterMentes(&t, QStringLiteral("Lista"));
    const QString mentett = RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("GridParameter"), QStringLiteral("Lista"));
    EXPECT_TRUE(mentett.startsWith(QStringLiteral("A&10|X&"))) << mentett.toStdString();
    EXPECT_FALSE(mentett.contains(QStringLiteral("Y&")));
}
