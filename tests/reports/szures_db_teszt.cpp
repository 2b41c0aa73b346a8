// The conditions the filter toolkit builds, run against a company database on
// both engines, and the group lists filled from it.
#include "db/kapcsolat.h"
#include "db/munkamenet.h"
#include "db/penz.h"
#include "reports/szures.h"
#include "reports/szuresgui.h"
#include "tests/support/teszt.h"

#include <QListWidget>
#include <QSqlQuery>

using namespace zsk;
using namespace zsk::teszt;

// Runs the filter conditions against stored rows and compares the partner names that come back.
// SetUp fills three cash desks and nine vouchers, the tests collect conditions in a Feltetelek,
// and partnerek() appends them to one fixed join. The expected lists depend on the exact dates,
// amounts and order of the seed rows, so changing one voucher can shift several tests. The last
// test leaves the vouchers aside and checks that the list widget and its array are filled
// together.
class SzuresDb : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip in the base SetUp returns only from that function, so the flag is tested here
        // before a database is touched.
        if (IsSkipped()) return;
        cegNyitas(*modul);
        Kapcsolat &k = modul->ceges();
        // Removes the desks already in the table, since the list test expects exactly three in
        // known positions.
        k.vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK"));
        auto penztar = [&](const char *nev, const char *penznem) {
            return k.beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES (?, ?)"),
                              {QString::fromUtf8(nev), QString::fromLatin1(penznem)});
        };
        kozponti = penztar("Központi", "HUF");
        bolt = penztar("Bolt", "EUR");
        harmadik = penztar("Zsámbék", "HUF");
        int sorszam = 0;
        // Numbers the vouchers 1 to 9 in call order, the order in which partnerek() returns them.
        // JOGCIM1 is the same in each row and JOGCIM3 is not given, so only JOGCIM2 tells the rows
        // apart.
        auto bizonylat = [&](const char *partner, qint64 penztar, const QDate &datum, qint64 bevetel, const char *jogcim2,
                             const QVariant &felhasznalo) {
            k.vegrehajtas(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, "
                                         "JOGCIM2, BEVETEL, PENZTARID, FELHASZNALONEV) VALUES ('B', ?, ?, ?, 'BT-1', 'Áru', ?, ?, ?, ?)"),
                          {++sorszam, datum, QString::fromUtf8(partner), QString::fromUtf8(jogcim2), bevetel, penztar, felhasznalo});
        };
        const QVariant senki;  // NULL: vouchers of the administrator carry no user name
        // The names differ by single characters, so a wildcard that leaks through brings in an
        // extra row. For "50%_x*" an active _ would also match "50%bxyz", and an active % would
        // match "50a_xyz".
        bizonylat("50%_xyz", kozponti, QDate(2024, 1, 5), 10000, "Posta", QStringLiteral("anna"));
        // Amounts are stored in ten-thousandths: 10005000 is 1000.5, and the 10004999 of the next
        // voucher is one unit below it.
        bizonylat("50%_x", kozponti, QDate(2024, 1, 31), 10005000, "", QStringLiteral("anna"));
        bizonylat("50a_xyz", bolt, QDate(2024, 2, 1), 10004999, "posta", senki);
        bizonylat("50%bxyz", bolt, QDate(2024, 2, 2), 0, "", senki);
        bizonylat("O'Brien Kft.", harmadik, QDate(2024, 3, 1), 0, "Postaköltség", QStringLiteral("bela"));
        bizonylat("xa*by", harmadik, QDate(2024, 3, 2), 0, "", QStringLiteral("bela"));
        bizonylat("xaqqb", harmadik, QDate(2024, 3, 3), 0, "", QStringLiteral("bela"));
        bizonylat("Árvíztűrő Bt.", kozponti, QDate(2024, 3, 4), 0, "", QStringLiteral("bela"));
        bizonylat("Arvizturo", kozponti, QDate(2024, 3, 5), 0, "", QStringLiteral("bela"));
    }

    // The partner names the conditions select, in voucher order.
    QStringList partnerek(const Feltetelek &f)
    {
        // The join condition stands first because the condition lines begin with AND and need a
        // WHERE to continue. The aliases pm and p are the prefixes the tests write before column
        // names. Values are bound by position, so their order must follow the ? marks.
        QStringList r;
        QSqlQuery q = modul->ceges().lekerdezes(
            QStringLiteral("SELECT pm.UGYFELNEV FROM PENZMOZGASOK pm, PENZTARAK p WHERE p.ID = pm.PENZTARID\n") + f.sql()
                + QStringLiteral("\nORDER BY pm.SORSZAM"),
            f.ertekek());
        while (q.next()) r << q.value(0).toString();
        return r;
    }

    qint64 kozponti = 0, bolt = 0, harmadik = 0;
};
ZSK_MINDKET_MOTORON(SzuresDb);

TEST_P(SzuresDb, TextFiltersMatchWildcardsLiterallyAndQuotesSafely)
{
    Kapcsolat &k = modul->ceges();
    // In "50?_x" the ? takes exactly one character, so "50%_x" and "50a_xyz" fit, while "50%bxyz"
    // fails at the literal _. A doubled star means a real one: "a**b" finds "xa*by" but not
    // "xaqqb". In Pontosan mode it is compared as typed, so it finds nothing.
    const struct { const char *szoveg; int mod; bool harom; QStringList varhato; } esetek[] = {
        // "*" is any text; the typed % and _ match only themselves.
        {"50%_x*", Kezdodik, false, {QStringLiteral("50%_xyz"), QStringLiteral("50%_x")}},
        {"50?_x", Kezdodik, false, {QStringLiteral("50%_xyz"), QStringLiteral("50%_x"), QStringLiteral("50a_xyz")}},
        {"a**b", Tartalmazza, false, {QStringLiteral("xa*by")}},
        {"a**b", Pontosan, false, {}},
        {"O'Brien Kft.", Pontosan, false, {QStringLiteral("O'Brien Kft.")}},
        {"o'b", Kezdodik, false, {QStringLiteral("O'Brien Kft.")}},
        // Case does not count, accents do.
        {"árvíz", Kezdodik, false, {QStringLiteral("Árvíztűrő Bt.")}},
        {"ARVIZ", Kezdodik, false, {QStringLiteral("Arvizturo")}},
        {"posta", Pontosan, true, {QStringLiteral("50%_xyz"), QStringLiteral("50a_xyz")}},
        {"posta", Kezdodik, true, {QStringLiteral("50%_xyz"), QStringLiteral("50a_xyz"), QStringLiteral("O'Brien Kft.")}},
        {"költ", Tartalmazza, true, {QStringLiteral("O'Brien Kft.")}},
    };
    for (const auto &e : esetek) {
        Feltetelek f(k);
        QStringList l;
        const QString szoveg = QString::fromUtf8(e.szoveg);
        // pm.JOGCIM is only a stem: the builder adds 1, 2 and 3 and joins the columns with OR, so
        // a hit in JOGCIM2 is enough.
        ASSERT_TRUE(e.harom ? HaromOszlopSzovegSzures(f, l, szoveg, QStringLiteral("a jogcím"), QStringLiteral("pm.JOGCIM"), e.mod)
                            : SzovegSzures(f, l, szoveg, QStringLiteral("a partner neve"), QStringLiteral("pm.UGYFELNEV"), e.mod));
        EXPECT_EQ(partnerek(f), e.varhato) << e.szoveg << " " << e.mod;
        // The text never becomes part of the statement.
        EXPECT_FALSE(f.sql().contains(szoveg)) << e.szoveg;
    }
}

TEST_P(SzuresDb, RangesAndGroupsSelectTheirRows)
{
    Kapcsolat &k = modul->ceges();
    {
        Feltetelek f(k);
        QStringList l;
        // The upper date comes before the lower one in this call. It is inclusive: the voucher of
        // 31 January stays, that of 1 February goes.
        ASSERT_TRUE(DatumTartomanySzures(f, l, QStringLiteral("pm.DATUM"), QStringLiteral("a dátum"), QDate(2024, 1, 31), QDate()));
        EXPECT_EQ(partnerek(f), (QStringList{QStringLiteral("50%_xyz"), QStringLiteral("50%_x")}));
        // Added to the same f, so the date limit still holds. Of the two vouchers left, 10000
        // drops out and 10005000, equal to the limit, stays.
        ASSERT_TRUE(SzamTartomanySzures(f, l, QStringLiteral("1 000,5"), QStringLiteral("a bevétel"), QStringLiteral("pm.BEVETEL"),
                                        QString(), SzamFajta::Penz));
        EXPECT_EQ(partnerek(f), QStringList{QStringLiteral("50%_x")});
    }
    {
        Feltetelek f(k);
        QStringList l;
        ASSERT_TRUE(SzamTartomanySzures(f, l, QStringLiteral("2"), QStringLiteral("a sorszám"), QStringLiteral("pm.SORSZAM"), QStringLiteral("3")));
        EXPECT_EQ(partnerek(f), (QStringList{QStringLiteral("50%_x"), QStringLiteral("50a_xyz")}));
    }
    TSzuresCsopArray penztarak = {{QString::number(kozponti), QStringLiteral("Központi"), false},
                                  {QString::number(bolt), QStringLiteral("Bolt"), true},
                                  {QString::number(harmadik), QStringLiteral("Zsámbék"), true}};
    {
        Feltetelek f(k);
        QStringList l;
        // The ticked desks alone would give vouchers 3 to 7; the dates from 2 February to 2 March
        // cut off 3 and 7.
        ASSERT_TRUE(CsoportSzures(f, l, penztarak, QStringLiteral("a pénztár neve"), QStringLiteral("p.ID")));
        ASSERT_TRUE(DatumTartomanySzures(f, l, QStringLiteral("pm.DATUM"), QStringLiteral("a dátum"), QDate(2024, 3, 2), QDate(2024, 2, 2)));
        EXPECT_EQ(partnerek(f), (QStringList{QStringLiteral("50%bxyz"), QStringLiteral("O'Brien Kft."), QStringLiteral("xa*by")}));
    }
    {
        // A user with denied desks sees the others only, whatever is ticked.
        rendszerNyitas(*modul);
        // One row for each denied desk, its ID after the | sign. The rows hold for company 3 and
        // user 7, the pair set in m.be below.
        for (qint64 id : {bolt, harmadik})
            modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"),
                                          {3, 7, QStringLiteral("TILTOTT_PENZTARID|%1").arg(id)});
        Munkamenet m(*modul);
        m.be.cegId = 3;
        m.be.felhasznaloId = 7;
        Feltetelek f(k);
        QStringList l;
        // Központi is not ticked, yet its vouchers 1, 2, 8 and 9 are the result, because the
        // denied list replaces the ticks.
        ASSERT_TRUE(CsoportSzures(m, f, l, penztarak, QStringLiteral("a pénztár neve"), QStringLiteral("p.ID")));
        EXPECT_EQ(partnerek(f), (QStringList{QStringLiteral("50%_xyz"), QStringLiteral("50%_x"), QStringLiteral("Árvíztűrő Bt."),
                                             QStringLiteral("Arvizturo")}));
        EXPECT_EQ(l, QStringList{QStringLiteral("csak a kezelésre jogosult pénztárak,")});
        // Another company of the same user denies nothing here.
        m.be.cegId = 4;
        Feltetelek g(k);
        ASSERT_TRUE(CsoportSzures(m, g, l, penztarak, QStringLiteral("a pénztár neve"), QStringLiteral("p.ID")));
        EXPECT_EQ(partnerek(g).size(), 5);  // the ticked Bolt and Zsámbék
    }
    {
        // The key NULL selects vouchers 3 and 4, which have no user name. ANNA must find the
        // stored "anna", so case is ignored here too.
        TSzuresCsopArray felhasznalok = {{QStringLiteral("NULL"), QStringLiteral("Rendszergazda"), true},
                                         {QStringLiteral("ANNA"), QStringLiteral("Kiss Anna"), true},
                                         {QStringLiteral("bela"), QStringLiteral("Nagy Béla"), false}};
        Feltetelek f(k);
        QStringList l;
        ASSERT_TRUE(CsoportSzures(f, l, felhasznalok, QStringLiteral("a rögzítő"), QStringLiteral("pm.FELHASZNALONEV")));
        EXPECT_EQ(partnerek(f), (QStringList{QStringLiteral("50%_xyz"), QStringLiteral("50%_x"), QStringLiteral("50a_xyz"),
                                             QStringLiteral("50%bxyz")}));
    }
}

TEST_P(SzuresDb, GroupListsLoadTickAndFailQuietly)
{
    Kapcsolat &k = modul->ceges();
    QListWidget lista;
    TSzuresCsopArray tomb;
    // Array and widget are filled in the same order, by name: Bolt comes before Központi although
    // it was inserted later.
    PenztarListaToltes(k, &lista, tomb);
    ASSERT_EQ(tomb.size(), 3u);
    EXPECT_EQ(tomb[0].nev, QStringLiteral("Bolt"));
    EXPECT_EQ(tomb[1].kulcs, QString::number(kozponti));
    EXPECT_EQ(tomb[2].nev, QStringLiteral("Zsámbék"));
    ASSERT_EQ(lista.count(), 3);
    EXPECT_EQ(lista.item(1)->text(), QStringLiteral("Központi"));

    MindKijelol(&lista);
    lista.item(1)->setCheckState(Qt::Unchecked);
    // Saves on, off, on into the array. Inverting changes only the widget, to off, on, off, so the
    // restore below can bring the saved ticks back.
    CsoportAllapotMentes(tomb, &lista);
    EXPECT_TRUE(tomb[0].kijelolt && !tomb[1].kijelolt && tomb[2].kijelolt);
    InverzKijelol(&lista);
    EXPECT_EQ(lista.item(1)->checkState(), Qt::Checked);
    CsoportAllapotVisszatoltes(tomb, &lista);
    EXPECT_EQ(lista.item(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(lista.item(2)->checkState(), Qt::Checked);

    // The last argument fills the ? of the condition. The two HUF desks come with the higher ID
    // first, then the entry "(Üres)" with key 0 as the third.
    CsoportListaToltes(k, QStringLiteral("PENZTARAK"), QStringLiteral("PENZNEM = ?"), true, &lista, tomb,
                       QStringLiteral("MEGNEVEZES"), QStringLiteral("ID"), QStringLiteral("ID DESC"), {QStringLiteral("HUF")});
    ASSERT_EQ(tomb.size(), 3u);
    EXPECT_EQ(tomb[0].nev, QStringLiteral("Zsámbék"));
    EXPECT_EQ(tomb[2].kulcs, QStringLiteral("0"));
    EXPECT_EQ(lista.item(2)->text(), QStringLiteral("(Üres)"));

    PenznemListaToltes(k, &lista, tomb);
    ASSERT_EQ(tomb.size(), 2u);
    EXPECT_EQ(tomb[0].kulcs, QStringLiteral("EUR"));
    EXPECT_EQ(tomb[1].nev, QStringLiteral("HUF"));

    // A statement that fails leaves the list empty and says nothing.
    CsoportListaToltes(k, QStringLiteral("NINCSILYEN"), QString(), true, &lista, tomb, QStringLiteral("NEV"), QStringLiteral("ID"), QString());
    EXPECT_TRUE(tomb.empty());
    EXPECT_EQ(lista.count(), 0);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}
