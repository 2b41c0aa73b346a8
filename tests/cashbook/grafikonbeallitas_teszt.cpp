// The chart screen's stored settings, the texts of its marks and the place of
// the picture on the printed page.
#include "cashbook/grafikonbeallitas.h"
#include "db/beallitasok.h"
#include "settings/szinsema.h"
#include "tests/support/teszt.h"

using namespace zsk;
using namespace zsk::teszt;

namespace {
// Checks how chart settings survive a trip through the settings store, how the text of a mark is
// built from a value and a total, and where a picture lands on a page. The settings test goes from
// the defaults to a changed copy, saves it, reads the raw texts back, loads it again and finally
// plants texts of its own before another load. Its blocks build on each other and must keep their
// order. The mark and picture tests are tables of inputs with expected results and touch no stored
// setting.
QString olvas(const QString &nev) { return RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Grafikon"), nev); }
// Writes past mentes(), so a test can plant a text that the class itself would not store.
void ir(const QString &nev, const QString &e) { RegIras(Hatokor::Felhasznalo, QStringLiteral("Grafikon"), nev, e); }
} // namespace

using GrafikonBeallitasTeszt = AlapTeszt;

TEST_F(GrafikonBeallitasTeszt, DefaultsStoredKeysAndUnknownValues)
{
    // This load comes before any write in the test and needs a store without these keys, since the
    // checks below expect the defaults.
    const GrafikonBeallitas a = GrafikonBeallitas::betoltes(QStringLiteral("NORMAL"));
    EXPECT_EQ(a.lista, GrafikonLista::Forgalom);
    EXPECT_EQ(a.bontas, GrafikonBontas::Havi);
    EXPECT_TRUE(a.haromD);
    EXPECT_TRUE(a.ertekJel);
    EXPECT_EQ(a.stilus, GrafikonStilus::Oszlop);
    EXPECT_TRUE(a.pontonkentSzin);
    EXPECT_EQ(a.villam, VillamTipus::Jogcim);
    EXPECT_EQ(a.osszehasonlitas, 0);
    // The number at the end of the line is the colour as stored, with red in the lowest byte:
    // green 128 gives 128 x 256 = 32768, and red 255 with green 255 gives 255 + 65280 = 65535.
    EXPECT_EQ(a.szinek[0], QColor(0, 128, 0));     // 32768
    EXPECT_EQ(a.szinek[1], QColor(255, 255, 0));   // 65535
    EXPECT_EQ(a.szinek[2], QColor(255, 0, 255));   // 16711935
    EXPECT_EQ(a.szinek[3], QColor(128, 0, 128));   // 8388736

    // The copy keeps szinek[3] at its default, which is why 8388736 is expected in the store
    // below. The list, breakdown, style, filter, comparison and first colour set here differ from
    // the defaults above, so a key lost on the way would show after the reload.
    GrafikonBeallitas b = a;
    b.lista = GrafikonLista::Bevetelek;
    b.bontas = GrafikonBontas::Negyedeves;
    b.haromD = false;
    b.ertekJel = false;
    b.stilus = GrafikonStilus::Kor;
    b.pontonkentSzin = false;
    b.villam = VillamTipus::Partner;
    b.osszehasonlitas = 2;
    b.szinek[0] = QColor(255, 0, 0);
    b.jelek[1] = false;
    b.mentes(QStringLiteral("NORMAL"));
    // The keys and texts as the store holds them.
    EXPECT_EQ(olvas(QStringLiteral("Lista NORMAL")), QStringLiteral("Bevételek"));
    EXPECT_EQ(olvas(QStringLiteral("Bontás NORMAL")), QStringLiteral("Negyedéves"));
    EXPECT_EQ(olvas(QStringLiteral("3D NORMAL")), QStringLiteral("0"));
    EXPECT_EQ(olvas(QStringLiteral("Mark NORMAL")), QStringLiteral("smsPercent"));
    EXPECT_EQ(olvas(QStringLiteral("Stilus NORMAL")), QStringLiteral("KOR"));
    EXPECT_EQ(olvas(QStringLiteral("ColorEachPoint NORMAL")), QStringLiteral("0"));
    EXPECT_EQ(olvas(QStringLiteral("Villamszures NORMAL")), QStringLiteral("PARTNER NEVE"));
    // The number is stored as a text: 2 becomes "Targyev-2".
    EXPECT_EQ(olvas(QStringLiteral("Hason targyevek NORMAL")), QStringLiteral("Targyev-2"));
    // The colour keys carry no mode name, unlike the other keys read here, so all modes share one
    // set of colours. szinek[0] belongs to "Targyev-3" and szinek[3] to "Targyev".
    EXPECT_EQ(olvas(QStringLiteral("Targyev-3 Color")), QStringLiteral("255"));
    EXPECT_EQ(olvas(QStringLiteral("Targyev Color")), QStringLiteral("8388736"));
    EXPECT_EQ(olvas(QStringLiteral("Targyev-2 MarkOn NORMAL")), QStringLiteral("0"));

    const GrafikonBeallitas c = GrafikonBeallitas::betoltes(QStringLiteral("NORMAL"));
    EXPECT_EQ(c.lista, b.lista);
    EXPECT_EQ(c.bontas, b.bontas);
    EXPECT_EQ(c.stilus, b.stilus);
    EXPECT_EQ(c.villam, b.villam);
    EXPECT_EQ(c.osszehasonlitas, 2);
    EXPECT_FALSE(c.haromD || c.ertekJel || c.pontonkentSzin || c.jelek[1]);
    EXPECT_EQ(c.szinek[0], QColor(255, 0, 0));
    // Another mode keeps its own values.
    EXPECT_EQ(GrafikonBeallitas::betoltes(QStringLiteral("MASIK")).lista, GrafikonLista::Forgalom);

    // Values the program never wrote: the defaults, or "text" for the quick filter.
    ir(QStringLiteral("Lista NORMAL"), QStringLiteral("Ismeretlen"));
    ir(QStringLiteral("Stilus NORMAL"), QStringLiteral("PONT"));
    ir(QStringLiteral("Villamszures NORMAL"), QStringLiteral("BARMI"));
    ir(QStringLiteral("Hason targyevek NORMAL"), QStringLiteral("Targyev-9"));
    // Replaces the saved 255 with a text that is no number. The load must then give the default
    // green, not the earlier red.
    ir(QStringLiteral("Targyev-3 Color"), QStringLiteral("zöld"));
    const GrafikonBeallitas d = GrafikonBeallitas::betoltes(QStringLiteral("NORMAL"));
    EXPECT_EQ(d.lista, GrafikonLista::Forgalom);
    EXPECT_EQ(d.stilus, GrafikonStilus::Oszlop);
    EXPECT_EQ(d.villam, VillamTipus::Szoveg);
    EXPECT_EQ(d.osszehasonlitas, 0);
    EXPECT_EQ(d.szinek[0], QColor(0, 128, 0));
}

TEST(GrafikonJel, ValuesAndShares)
{
    // Turns the no-break spaces of the formatted numbers into plain ones, so the expected texts
    // can be ordinary literals.
    const auto sz = [](QString s) { return s.replace(QChar(0x00A0), u' '); };
    // With ertekJel set the text is the value itself, so those cases can pass a total of 0, and
    // kor adds the currency. Otherwise it is a share: 25 of 200 is 12,5%. The limits work on the
    // rounded result: 5 of 400010 is 0.00125% and would round to 0,0%, while 400005 of 400010 is
    // 99.99875% and would round to 100,0%.
    struct Eset {
        qint64 ertek, osszes;
        bool ertekJel;
        bool kor;
        const char *vart;
    } esetek[] = {
        {1234567, 0, true, false, "1 234 567"},
        {1234567, 0, true, true, "1 234 567 EUR"},
        {-4500, 0, true, false, "-4 500"},
        {0, 0, true, false, "0"},
        {25, 200, false, false, "12,5%"},
        {-50, 200, false, true, "-25,0%"},
        {10, 0, false, false, "0%"},
        // A sliver and a share just short of the whole are not shown as 0,0% and 100,0%.
        {5, 400010, false, true, "<0,1%"},
        {-5, 400010, false, false, ">-0,1%"},
        {400005, 400010, false, true, ">99,9%"},
        {400010, 400010, false, true, "100,0%"},
    };
    for (const Eset &e : esetek)
        EXPECT_EQ(sz(GrafikonJelSzoveg(Penz::egeszbol(e.ertek), Penz::egeszbol(e.osszes), e.ertekJel, QStringLiteral("EUR"), e.kor)),
                  QString::fromUtf8(e.vart))
            << e.ertek;

    // Mixed signs: the pie's shares are of the slices drawn, the others of the absolute sum.
    GrafikonSorozat sor;
    for (qint64 u : {1000000, -205000, 0})
        sor.pontok.push_back({0, QString(), Penz::egysegekbol(u)});
    // For the pie the base is 1000000, so -205000 gives -20,5%. For the other charts it is 1000000
    // + 205000 = 1205000, which gives 83,0% and -17,0%.
    struct SorEset {
        bool kor;
        const char *vart[3];
    } sorEsetek[] = {
        {true, {"100,0%", "-20,5%", "0,0%"}},
        {false, {"83,0%", "-17,0%", "0,0%"}},
    };
    for (const SorEset &e : sorEsetek) {
        const Penz alap = GrafikonJelAlap(sor, e.kor);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(GrafikonJelSzoveg(sor.pontok[i].ertek, alap, false, QStringLiteral("EUR"), e.kor), QString::fromUtf8(e.vart[i]))
                << e.kor << ' ' << i;
    }
}

TEST(GrafikonKep, PlaceOnThePage)
{
    const QSizeF a4fekvo(297, 210);
    // The margins come in the order left, right, top, bottom. With 15 on each side the area is 267
    // x 180 mm, and 266 x 179 after the 1 mm; a 2:1 picture then takes 266 x 133. In the tall
    // cases the area is 266 x 199, the height fills up, and centring moves only the left edge,
    // from 10 to 93.25.
    struct Eset {
        QSizeF kep;
        double bal, jobb, felso, also;
        bool kozepre;
        QRectF vart;
    } esetek[] = {
        // Wide picture: the width of the area less 1 mm, at the top left corner.
        {{1600, 800}, 15, 15, 15, 15, false, {15, 15, 266, 133}},
        // Centred: the spare height split above and below.
        {{1600, 800}, 15, 15, 15, 15, true, {15, 15 + (179 - 133) / 2.0, 266, 133}},
        // Tall picture: the height decides.
        {{500, 1000}, 10, 20, 5, 5, false, {10, 5, 99.5, 199}},
        {{500, 1000}, 10, 20, 5, 5, true, {10 + (266 - 99.5) / 2, 5, 99.5, 199}},
    };
    for (const Eset &e : esetek) {
        const QRectF r = GrafikonKepHelye(a4fekvo, e.bal, e.jobb, e.felso, e.also, e.kep, e.kozepre);
        EXPECT_NEAR(r.left(), e.vart.left(), 0.01);
        EXPECT_NEAR(r.top(), e.vart.top(), 0.01);
        EXPECT_NEAR(r.width(), e.vart.width(), 0.01);
        EXPECT_NEAR(r.height(), e.vart.height(), 0.01);
    }
}
