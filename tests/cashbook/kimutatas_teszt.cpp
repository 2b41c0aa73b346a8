// The summaries on both engines: turnover per desk with its filters and
// common-currency totals, balances on a reference day with rates and forint
// values, and the monthly average of the daily closing balances.
#include "cashbook/haviatlag.h"
#include "cashbook/kimutatas.h"
#include "cashbook/penztar.h"
#include "db/forintosszeg.h"
#include "db/rekord.h"
#include "db/sema.h"
#include "penztarkozos.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <algorithm>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Runs the cash-desk summaries against a database and compares them with known amounts. The
// fixture clears the desk table; each test then adds its own desks, vouchers and rates with the
// helpers, builds a summary or calls the monthly average, and checks rows, totals, description
// texts and the totals meant for print or workbook. Several tests add vouchers between two
// calculations, so the expected numbers depend on the order of the steps. One test changes
// vouchers at random and holds the stored yearly totals against a fresh sum. The last one checks
// sorting, search and rounding rules without a database.
Penz ft(qint64 n) { return Penz::egeszbol(n); }
// For amounts with a fraction, taken from text so that no binary double comes in between. The
// literal must parse, because the result is dereferenced at once.
Penz penz(const char *s) { return *Penz::szovegbol(QString::fromLatin1(s)); }

} // namespace

class Kimutatas : public PenztarTeszt {
protected:
    void SetUp() override
    {
        PenztarTeszt::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that call, so without this
        // check the DELETE would still run after a failed preparation.
        if (IsSkipped() || HasFatalFailure()) return;
        // The tests count rows and add totals over all desks, so only the desks they create
        // themselves may be in the table.
        c().vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK"));
    }
    // Returns the ID of the new desk. nyitoBase is the opening balance in whole forints; the
    // default -1 leaves that column as penztar() made it, while 0 is written as a real zero.
    // Forint desks get no decimals, the others two.
    int desk(const QString &nev, const QString &penznem, qint64 nyito = 0, qint64 nyitoBase = -1)
    {
        const int id = penztar({.nev = nev, .penznem = penznem, .nyito = nyito, .tizedesek = ForintPenznem(penznem) ? 0 : 2});
        if (nyitoBase >= 0)
            c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET NYITOEGYENLEGBASE = ? WHERE ID = ?"), {qint64(ft(nyitoBase).egysegek()), id});
        return id;
    }
    // A voucher written straight into the table, so amounts, rates and spoiling are free.
    qint64 tetel(int penztarId, char tipus, const QDate &d, Penz osszeg, double arfolyam = 1.0, bool rontott = false,
                 const QString &ugyfel = QStringLiteral("Kovács"))
    {
        // 'B' puts the amount into BEVETEL and any other type into KIADAS, with 0 in the opposite
        // column, so BEVETEL - KIADAS is the signed change of the desk.
        const bool bev = tipus == 'B';
        // A braced list is evaluated from left to right, so ++m_sorszam runs before the "SZ-" text
        // is made and both hold the same number. A valid voucher has NULL in RONTOTT, a spoiled
        // one 'T'. The ID returned lets the random test change or delete the voucher later.
        return c().beszuras(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, BEVETEL, KIADAS, DATUM, UGYFELNEV, BIZONYLATSZAM1, "
                                           "JOGCIM1, OSSZEG1, PENZTARID, ARFOLYAM, RONTOTT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                            {QString(QChar::fromLatin1(tipus)), ++m_sorszam, bev ? qint64(osszeg.egysegek()) : qint64(0),
                             bev ? qint64(0) : qint64(osszeg.egysegek()), d, ugyfel, QStringLiteral("SZ-%1").arg(m_sorszam),
                             QStringLiteral("Előleg"), qint64(osszeg.egysegek()), penztarId, arfolyam,
                             rontott ? QVariant(QStringLiteral("T")) : SqlNull()});
    }
    void arfolyam(const QString &deviza, const QDate &d, double ertek)
    {
        c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?,?,?)"), {deviza, d, ertek});
    }
    // Marks the entry with this key in the caller's list and leaves the other ticks alone, so
    // calls add up to a multiple selection. A key that is not in the list changes nothing.
    static void tick(TSzuresCsopArray &t, const QString &kulcs)
    {
        for (TSzuresCsopRecord &r : t)
            if (r.kulcs == kulcs) r.kijelolt = true;
    }
    // Makes the choices of a filter list with none ticked; tick() then selects among them.
    static TSzuresCsopArray lista(std::initializer_list<std::pair<QString, QString>> elemek)
    {
        TSzuresCsopArray t;
        for (const auto &[k, n] : elemek) t.push_back({k, n, false});
        return t;
    }
    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // selection.
    static QStringList nevek(const ForgalomOsszesito &o)
    {
        QStringList r;
        for (const ForgalomSor &s : o.sorok()) r << s.megnevezes;
        return r;
    }
    // GoogleTest makes a new fixture object for each test, so the numbering starts again at 1
    // every time.
    int m_sorszam = 0;
};
ZSK_MINDKET_MOTORON(Kimutatas);

TEST_P(Kimutatas, TurnoverCountsValidVouchersPerDeskAndTotalsOnlyInOneCurrency)
{
    const int bolt = desk(QStringLiteral("Bolt"), QStringLiteral("Ft"));
    const int kozp = desk(QStringLiteral("Központi"), QStringLiteral("HUF"));
    const int valuta = desk(QStringLiteral("Valuta"), QStringLiteral("EUR"));
    // An opening balance alone is no turnover: this desk has no voucher and must be missing from
    // the rows.
    desk(QStringLiteral("Üres"), QStringLiteral("Ft"), 5000);
    tetel(bolt, 'B', QDate(2024, 1, 10), ft(1000));
    // The fraction must survive on a forint desk: 1000 - 300.25 gives the 699.75 expected below.
    tetel(bolt, 'K', QDate(2024, 2, 1), penz("300.25"));
    tetel(bolt, 'B', QDate(2024, 2, 2), ft(5000), 1.0, true); // spoiled
    tetel(kozp, 'B', QDate(2023, 12, 31), ft(200));
    tetel(valuta, 'B', QDate(2024, 3, 1), penz("10.40"), 390.55);

    // Over all dates: three desks, two currencies, so no grand total anywhere.
    ForgalomOsszesito o;
    ForgalomSzures sz;
    o.epites(c(), sz, {});
    EXPECT_EQ(nevek(o), (QStringList{QStringLiteral("Bolt"), QStringLiteral("Központi"), QStringLiteral("Valuta")}));
    EXPECT_EQ(o.sorok()[0].bevetel, ft(1000));
    EXPECT_EQ(o.sorok()[0].kiadas, penz("300.25"));
    EXPECT_EQ(o.sorok()[0].forgalom(), penz("699.75"));
    EXPECT_EQ(o.cim(), QStringLiteral("Pénztár forgalom összesítő (3 pénztár)"));
    EXPECT_FALSE(o.szurt());
    EXPECT_TRUE(o.kozosPenznem().isEmpty());
    // Without a common currency the sum stays an empty amount instead of mixing forints with
    // euros.
    EXPECT_EQ(o.bevetelOsszesen(), Penz());
    EXPECT_FALSE(o.osszesenSor().has_value());
    EXPECT_FALSE(ForgalomNyomtatasLeiras(o, o.ertekek()).osszesen.has_value());

    // 2024 and the forint desks ticked: the desk whose only voucher is in 2023 is missing.
    sz.tol = QDate(2024, 1, 1);
    sz.ig = QDate(2024, 12, 31);
    sz.penznemek = lista({{QStringLiteral("Ft"), QStringLiteral("Ft")}, {QStringLiteral("HUF"), QStringLiteral("HUF")},
                          {QStringLiteral("EUR"), QStringLiteral("EUR")}});
    // "Ft" and "HUF" are separate keys, so both need a tick to select all the forint desks. The
    // period then removes Központi, which leaves one currency, and only because of that do the
    // totals appear.
    tick(sz.penznemek, QStringLiteral("Ft"));
    tick(sz.penznemek, QStringLiteral("HUF"));
    o.epites(c(), sz, {});
    EXPECT_EQ(nevek(o), QStringList{QStringLiteral("Bolt")});
    EXPECT_TRUE(o.szurt());
    // Each condition is a line of its own; a comma ends those that are followed by another and a
    // full stop ends the last.
    EXPECT_EQ(o.leiras(), (QStringList{QStringLiteral("a dátum 2024.01.01. - 2024.12.31.,"),
                                       QStringLiteral("a pénztár pénzneme \"Ft\", \"HUF\".")}));
    EXPECT_EQ(o.kozosPenznem(), QStringLiteral("Ft"));
    EXPECT_EQ(o.bevetelOsszesen(), ft(1000));
    EXPECT_EQ(o.kiadasOsszesen(), penz("300.25"));
    const ListaLeiras l = ForgalomNyomtatasLeiras(o, o.ertekek());
    ASSERT_TRUE(l.osszesen.has_value());
    EXPECT_EQ(l.osszesen->at(0).toString(), QStringLiteral("Összesen:"));
    EXPECT_EQ(l.osszesen->at(4).value<Penz>(), penz("699.75"));
    EXPECT_EQ(o.osszesenSor()->at(int(FO::SumForgalom)).value<Penz>(), penz("699.75"));

    // Text conditions reach the vouchers through bound values.
    ForgalomSzures nev;
    // This new filter has no dates, so the 2023 voucher of Központi counts again and all three
    // desks match through the default customer name Kovács.
    nev.nev = QStringLiteral("Kov*");
    nev.nevMod = Kezdodik;
    // The apostrophe would end a quoted SQL text if the name were pasted into the statement.
    tetel(kozp, 'K', QDate(2024, 5, 5), ft(10), 1.0, false, QStringLiteral("O'Brien"));
    o.epites(c(), nev, {});
    EXPECT_EQ(o.sorok().size(), 3u);
    nev.nev = QStringLiteral("O'Brien");
    nev.nevMod = Pontosan;
    o.epites(c(), nev, {});
    EXPECT_EQ(nevek(o), QStringList{QStringLiteral("Központi")});
    // Only the matching voucher is added up: the 200 of income that the same desk has under Kovács
    // stays out.
    EXPECT_EQ(o.sorok()[0].kiadas, ft(10));
}

TEST_P(Kimutatas, TurnoverCurrenciesDifferingInCaseShareTotalsAndDeniedDesksAreLeftOut)
{
    const int a = desk(QStringLiteral("Alfa"), QStringLiteral("huf"));
    const int b = desk(QStringLiteral("Béta"), QStringLiteral("HUF"));
    const int g = desk(QStringLiteral("Gamma"), QStringLiteral("HUF"));
    tetel(a, 'B', QDate(2024, 1, 1), ft(100));
    tetel(b, 'B', QDate(2024, 1, 1), ft(20));
    tetel(g, 'K', QDate(2024, 1, 1), ft(3));

    ForgalomOsszesito o;
    ForgalomSzures sz;
    o.epites(c(), sz, {});
    // The spelling reported is that of the first row: Alfa holds "huf", the other two "HUF".
    EXPECT_EQ(o.kozosPenznem(), QStringLiteral("huf"));
    EXPECT_EQ(o.bevetelOsszesen(), ft(120));
    EXPECT_EQ(o.kiadasOsszesen(), ft(3));

    // Gamma is denied: ticking it changes nothing.
    sz.penztarak = lista({{QString::number(a), QStringLiteral("Alfa")}, {QString::number(g), QStringLiteral("Gamma")}});
    // With Gamma denied no effective tick remains. Alfa is in the list but not ticked, and yet
    // both permitted desks are shown, so a selection emptied by the denial must count as no
    // selection, and the description must not name Gamma.
    tick(sz.penztarak, QString::number(g));
    o.epites(c(), sz, {g});
    EXPECT_EQ(nevek(o), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Béta")}));
    EXPECT_EQ(o.leiras(), QStringList{QStringLiteral("csak a kezelésre jogosult pénztárak.")});
    EXPECT_TRUE(o.szurt());
    // Without the denial the tick selects.
    o.epites(c(), sz, {});
    EXPECT_EQ(nevek(o), QStringList{QStringLiteral("Gamma")});
    EXPECT_EQ(o.leiras(), QStringList{QStringLiteral("a pénztár neve \"Gamma\".")});
}

TEST_P(Kimutatas, BalancesOnTheReferenceDayWithTheLatestRate)
{
    const int forint = desk(QStringLiteral("Forint"), QStringLiteral("Ft"), 10000);
    // The opening balance is given both in pounds and in forints, because without a rate the
    // forint value cannot be worked out from the 100 GBP.
    const int fontNyito = desk(QStringLiteral("Font nyitó"), QStringLiteral("GBP"), 100, 39000);
    const int euro = desk(QStringLiteral("Euró"), QStringLiteral("EUR"), 0, 0);
    const int dollar = desk(QStringLiteral("Dollár"), QStringLiteral("USD"), 0, 0);
    tetel(euro, 'B', QDate(2024, 3, 31), penz("10.40"), 390.55);  // on the day: counts
    tetel(euro, 'B', QDate(2024, 4, 1), ft(1000), 390.55);          // after: does not
    tetel(euro, 'K', QDate(2024, 3, 1), ft(5), 390.0, true);        // spoiled
    // With a movement but no rate up to the reference day, this desk shows that the forint value
    // becomes 0 and does not borrow the rate of the following day.
    tetel(dollar, 'B', QDate(2024, 1, 2), ft(50), 0.0);
    arfolyam(QStringLiteral("EUR"), QDate(2024, 3, 29), 390.55);
    arfolyam(QStringLiteral("EUR"), QDate(2024, 4, 1), 401.0);     // after the day: ignored
    arfolyam(QStringLiteral("USD"), QDate(2024, 4, 1), 350.0);

    EgyenlegAttekintes e;
    e.epites(c(), QDate(2024, 3, 31), {}, {});
    EXPECT_EQ(e.cim(), QStringLiteral("Pénztár egyenlegek (2024.03.31.)"));
    // Must be fatal: the checks after it look rows up by desk, and operator[] of the map would
    // create an empty row for a missing one.
    ASSERT_EQ(e.sorok().size(), 4u);
    std::map<int, EgyenlegAttekintesSor> s;
    // Keyed by desk ID, so the checks below do not depend on the order of the rows.
    for (const EgyenlegAttekintesSor &r : e.sorok()) s[r.id] = r;
    EXPECT_EQ(s[forint].egyenleg, ft(10000));
    EXPECT_EQ(s[forint].egyenlegBase, ft(10000));
    EXPECT_FALSE(s[forint].arfolyam.has_value());
    // No movement and no rate: the opening forint balance.
    EXPECT_EQ(s[fontNyito].egyenleg, ft(100));
    EXPECT_EQ(s[fontNyito].egyenlegBase, ft(39000));
    // 10.40 EUR at the rate of 29 March, 390.55: 4061.72 rounds to 4062.
    EXPECT_EQ(s[euro].egyenleg, penz("10.40"));
    ASSERT_TRUE(s[euro].arfolyam.has_value());
    EXPECT_DOUBLE_EQ(*s[euro].arfolyam, 390.55);
    EXPECT_EQ(s[euro].arfolyamDatum, QDate(2024, 3, 29));
    EXPECT_EQ(s[euro].egyenlegBase, ft(4062));
    EXPECT_EQ(s[euro].tizedesek, 2);
    // Movements but no rate up to the day: 0 Ft.
    EXPECT_EQ(s[dollar].egyenleg, ft(50));
    EXPECT_EQ(s[dollar].egyenlegBase, Penz());
    // Three currencies: only the forint total.
    EXPECT_TRUE(e.kozosPenznem().isEmpty());
    // The dollar desk adds 0 here, so the total is 10 000 + 39 000 + 4 062 = 53 062.
    EXPECT_EQ(e.forintOsszesen(), ft(10000 + 39000 + 4062));
    EXPECT_EQ(e.egyenlegOsszesen(), Penz());
    const ListaLeiras l = EgyenlegNyomtatasLeiras(e, e.ertekek());
    // The totals row exists because the forint column can be added up, but the balance cell in it
    // stays invalid while the currencies differ.
    ASSERT_TRUE(l.osszesen.has_value());
    EXPECT_FALSE(l.osszesen->at(1).isValid());
    EXPECT_EQ(l.osszesen->at(5).value<Penz>(), ft(53062));
    // The workbook sums the forint column by formula, wherever it stands, with the total as the formula's saved result.
    const QVariantList x = EgyenlegExcelOsszesen(e, {int(EO::Megnevezes), int(EO::Egyenleg), int(EO::EgyenlegBase)}, 4);
    EXPECT_EQ(x[int(EO::EgyenlegBase)].value<ExcelKeplet>().keplet, QStringLiteral("=SUM(C2:C5)"));
    EXPECT_EQ(x[int(EO::EgyenlegBase)].value<ExcelKeplet>().eredmeny, ft(53062));
    EXPECT_FALSE(x[int(EO::Egyenleg)].isValid());

    // A later day takes the later vouchers and rates; the euro desk alone has a total.
    EgyenlegSzures sz;
    sz.penznemek = lista({{QStringLiteral("EUR"), QStringLiteral("EUR")}});
    tick(sz.penznemek, QStringLiteral("EUR"));
    // The day itself is included for vouchers and rates alike: 10.40 + 1000 = 1010.40, and the
    // spoiled 5 stays out. The rate is the 401 of the rate table, not the 390.55 stored with the
    // vouchers.
    e.epites(c(), QDate(2024, 4, 1), sz, {});
    ASSERT_EQ(e.sorok().size(), 1u);
    EXPECT_EQ(e.kozosPenznem(), QStringLiteral("EUR"));
    EXPECT_EQ(e.egyenlegOsszesen(), penz("1010.40"));
    EXPECT_EQ(e.forintOsszesen(), ForintErtek(penz("1010.40"), 401.0));
    EXPECT_EQ(e.forintOsszesen(), ft(405170)); // 1010.40 x 401 = 405 170.4
    // With the balance column first and a single row, the range shrinks to one cell. Here the
    // balance gets a formula too, since only one currency is left.
    const ExcelKeplet k = EgyenlegExcelOsszesen(e, {int(EO::Egyenleg), int(EO::EgyenlegBase)}, 1)[int(EO::Egyenleg)].value<ExcelKeplet>();
    EXPECT_EQ(k.keplet, QStringLiteral("=SUM(A2:A2)"));
    EXPECT_EQ(k.eredmeny, penz("1010.40"));
    EXPECT_EQ(e.leiras(), QStringList{QStringLiteral("a pénztár pénzneme \"EUR\".")});
    // Denied desks are left out.
    e.epites(c(), QDate(2024, 4, 1), {}, {forint, dollar});
    // The pound and euro desks remain.
    EXPECT_EQ(e.sorok().size(), 2u);
}

TEST_P(Kimutatas, MonthlyAverageOfASingleVoucherAndALeapFebruary)
{
    const int h = desk(QStringLiteral("Ház"), QStringLiteral("Ft"));
    // The 1 000 is in the desk from 15 to 31 March, the day of the voucher included, which makes
    // 17 closing balances.
    tetel(h, 'B', QDate(2023, 3, 15), ft(1000));
    tetel(h, 'B', QDate(2023, 6, 1), ft(999999), 1.0, true); // spoiled: nowhere
    HaviAtlagEredmeny e = HaviAtlagSzamitas(c(), 2023);
    ASSERT_EQ(e.allapot, HaviAtlagEredmeny::Rendben);
    EXPECT_EQ(e.nyito, Penz());
    ASSERT_EQ(e.honapok.size(), 12u);
    // There is one closing balance for each day of the year, days without a voucher too; the leap
    // year below has 366.
    EXPECT_EQ(e.napiZaro.size(), 365u);
    EXPECT_EQ(e.honapok[0].atlag(), Penz());
    EXPECT_EQ(e.honapok[1].atlag(), Penz());
    EXPECT_EQ(e.honapok[2].osszeg, ft(17 * 1000));
    EXPECT_EQ(e.honapok[2].napok, 31);
    EXPECT_EQ(e.honapok[2].atlag(), ft(548)); // 17 000 / 31 = 548.39
    // The months are indexed from 0, so this runs from April to December. The balance is carried
    // on unchanged, and the spoiled voucher of June would show up here.
    for (int m = 3; m < 12; ++m) EXPECT_EQ(e.honapok[size_t(m)].atlag(), ft(1000)) << m;
    EXPECT_EQ(HaviAtlagLeiras(e).sorok[2].at(0).toString(), QStringLiteral("2023. március"));

    // 2024: the opening balance carries 1 000; a voucher on 15 February of a leap year.
    tetel(h, 'K', QDate(2024, 2, 15), ft(290));
    e = HaviAtlagSzamitas(c(), 2024);
    ASSERT_EQ(e.allapot, HaviAtlagEredmeny::Rendben);
    EXPECT_EQ(e.nyito, ft(1000));
    EXPECT_EQ(e.napiZaro.size(), 366u);
    EXPECT_EQ(e.honapok[1].napok, 29);
    // The first 14 days close at 1 000 and the 15 days from the 15th on at 1 000 - 290 = 710.
    EXPECT_EQ(e.honapok[1].osszeg, ft(14 * 1000 + 15 * 710));
    EXPECT_EQ(e.honapok[1].atlag(), ft(850)); // 24 650 / 29 = 850
    EXPECT_EQ(e.honapok[11].atlag(), ft(710));
    // The years come from the vouchers, in rising order; the 2030 passed in does not join the
    // list.
    EXPECT_EQ(HaviAtlagEvek(c(), 2030), (QList<int>{2023, 2024}));

    // No voucher in the year.
    e = HaviAtlagSzamitas(c(), 2025);
    // The 710 carried over from 2024 is not enough: a year counts as having data only through a
    // voucher of its own.
    EXPECT_EQ(e.allapot, HaviAtlagEredmeny::NincsAdat);
    EXPECT_EQ(e.uzenet, QStringLiteral("Nincs a megadott tárgyévnek megfelelő adat!"));
}

TEST_P(Kimutatas, MonthlyAverageConvertsEachVoucherAndAMissingRateBlocks)
{
    // The opening balance of 500 is given only as a forint value, and that is what the average
    // starts from.
    const int h = desk(QStringLiteral("Ház"), QStringLiteral("Ft"), 0, 500);
    const int eur = desk(QStringLiteral("Euró"), QStringLiteral("EUR"), 0, 0);
    // Before the year: 10 EUR at 390.555 gives 3905.55 and rounds once with the opening 500.
    tetel(eur, 'B', QDate(2022, 6, 1), ft(10), 390.555);
    tetel(eur, 'B', QDate(2023, 1, 1), penz("10.40"), 390.55);
    // Half a forint on purpose: the voucher is converted by itself and changes the closing balance
    // by a whole forint.
    tetel(h, 'K', QDate(2023, 1, 1), penz("0.50"));
    HaviAtlagEredmeny e = HaviAtlagSzamitas(c(), 2023);
    ASSERT_EQ(e.allapot, HaviAtlagEredmeny::Rendben) << e.uzenet.toStdString();
    // 500 + 3 905.55 = 4 405.55, which rounds to 4 406.
    EXPECT_EQ(e.nyito, ft(4406));
    // 4 062 for the euro voucher, -1 for 0.50 Ft (halves away from zero).
    EXPECT_EQ(e.napiZaro[0], ft(4406 + 4062 - 1));
    EXPECT_EQ(BizonylatForintValtozas(Penz(), penz("0.50"), 1.0), ft(-1));

    // Exactly half a forint over two earlier euro vouchers: 5 000 EUR x 387.3517 =
    // 1 936 758.5, which a float sum of the products leaves a hair below.
    tetel(eur, 'B', QDate(2021, 7, 1), penz("4925.72"), 387.3517);
    tetel(eur, 'B', QDate(2021, 7, 2), penz("74.28"), 387.3517);
    e = HaviAtlagSzamitas(c(), 2022);
    EXPECT_EQ(e.nyito, ft(500 + 1936759));
    e = HaviAtlagSzamitas(c(), 2023);
    // The exact sum is 1 941 164.05. Rounding the two parts first would give 4 406 + 1 936 759 = 1
    // 941 165, one forint too many.
    EXPECT_EQ(e.nyito, ft(1941164)); // 4 405.55 + 1 936 758.5
    // In the year, each voucher rounds on its own: 10 EUR x 390.45 is 3 904.5.
    tetel(eur, 'K', QDate(2023, 1, 2), ft(10), 390.45);
    e = HaviAtlagSzamitas(c(), 2023);
    // The expense of 3 904.5 becomes 3 905, as halves go away from zero. Index 1 is 2 January, the
    // day after the two vouchers behind napiZaro[0].
    EXPECT_EQ(e.napiZaro[1], e.napiZaro[0] - ft(3905));

    // A foreign voucher without a rate in an earlier year blocks 2023.
    const int usd = desk(QStringLiteral("Dollár"), QStringLiteral("USD"), 0, 0);
    // A rate of 0 stands for a missing one. The voucher is from 2021, but it would enter the
    // opening balance of 2023, so that year cannot be calculated either.
    tetel(usd, 'B', QDate(2021, 5, 5), ft(1), 0.0);
    e = HaviAtlagSzamitas(c(), 2023);
    EXPECT_EQ(e.allapot, HaviAtlagEredmeny::ArfolyamHiany);
    EXPECT_EQ(e.uzenet, QStringLiteral("Az alábbi valutás pénztárban 2023, illetve azelőtti időszakban egy vagy több tételhez "
                                       "nem lett árfolyam megadva!\r\rDollár\r"));
    // One in the year itself too: both desks, by name.
    tetel(eur, 'B', QDate(2023, 12, 31), ft(1), 0.0);
    // The desks are listed by name, each closed by a carriage return, whichever year the missing
    // rate belongs to.
    EXPECT_TRUE(HaviAtlagSzamitas(c(), 2023).uzenet.endsWith(QStringLiteral("!\r\rDollár\rEuró\r")));
    // With two desks the sentence changes to the plural, "pénztárakban".
    EXPECT_TRUE(ArfolyamHianyUzenet({QStringLiteral("A"), QStringLiteral("B")}, 2023).startsWith(QStringLiteral("Az alábbi valutás pénztárakban 2023,")));
    // A spoiled one does not block.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T' WHERE ARFOLYAM = 0"));
    // Both vouchers without a rate are now spoiled, so neither is left to block the year.
    EXPECT_EQ(HaviAtlagSzamitas(c(), 2023).allapot, HaviAtlagEredmeny::Rendben);
}

// The yearly totals the triggers keep, after every kind of change a voucher
// can go through, against a fresh grouping of the vouchers; and the opening
// balance of every year against an exact sum of the earlier vouchers.
TEST_P(Kimutatas, YearlyTotalsAndOpeningBalancesFollowEveryVoucherChange)
{
    // Only the first desk has an opening forint value; the 250 returns in the expected opening
    // balance of every year.
    const int penztarak[] = {desk(QStringLiteral("Ház"), QStringLiteral("Ft"), 0, 250), desk(QStringLiteral("Euró"), QStringLiteral("EUR"), 0, 0),
                             desk(QStringLiteral("Dollár"), QStringLiteral("USD"), 0, 0)};
    // Most of these rates have no exact binary form, so a total formed from rounded products could
    // drift from the exact one.
    const double ratak[] = {1.0, 390.555, 387.3517, 0.1, 401.25};
    // The fixed seed repeats the same steps from run to run, so a failure at a given step can be
    // reproduced.
    QRandomGenerator g(20);
    auto penztar = [&] { return penztarak[g.bounded(3)]; };
    // 2190 possible days from 1 January 2019 end on 29 December 2024, so 2025 never gets a
    // voucher.
    auto datum = [&] { return QDate(2019, 1, 1).addDays(g.bounded(6 * 365)); };
    auto osszeg = [&] { return qint64(g.bounded(quint64(1), quint64(20'000'000'000))); };
    auto rata = [&] { return ratak[g.bounded(5)]; };
    std::vector<qint64> idk;
    // Needs at least one stored ID; lepes calls it only when the list is not empty.
    auto melyik = [&] { return idk[size_t(g.bounded(int(idk.size())))]; };

    // Turns each row of five columns into one text, so two result sets can be compared as lists.
    // With 17 significant digits different double values give different texts, so rates cannot be
    // merged by formatting.
    auto sorok = [&](const QString &sql) {
        QStringList r;
        QSqlQuery q = c().lekerdezes(sql);
        while (q.next())
            r << QStringLiteral("%1/%2/%3/%4/%5").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble(), 0, 'g', 17)
                     .arg(q.value(3).toLongLong()).arg(q.value(4).toLongLong());
        return r;
    };
    // Compares the stored totals with the vouchers as they are now, then checks the monthly
    // average for each year. Both queries sort by desk, year and rate, so the lists match line by
    // line. A group whose last valid voucher has gone must also disappear from the totals, while
    // one that merely sums to zero must stay with its count.
    auto egyezik = [&](const QString &mikor) {
        SCOPED_TRACE(mikor.toStdString());
        const QStringList teljes = sorok(QStringLiteral("SELECT PENZTARID, %1, ARFOLYAM, CAST(sum(BEVETEL - KIADAS) AS BIGINT), count(*) "
                                                        "FROM PENZMOZGASOK WHERE RONTOTT IS NULL GROUP BY 1, 2, 3 ORDER BY 1, 2, 3")
                                             .arg(c().ev(QStringLiteral("DATUM"))));
        EXPECT_EQ(sorok(QStringLiteral("SELECT PENZTARID, EV, ARFOLYAM, OSSZEG, DARAB FROM PENZMOZGAS_EVOSSZEG ORDER BY 1, 2, 3")), teljes);
        QList<int> evek;
        // 2025 is included as a year without vouchers, which must give NincsAdat even though
        // earlier years have some.
        for (int ev = 2019; ev <= 2025; ++ev) {
            ForintOsszeg vart;
            vart.hozzaad(Penz::egeszbol(250));
            bool vanAzEvben = false;
            QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT BEVETEL - KIADAS, ARFOLYAM, DATUM FROM PENZMOZGASOK WHERE RONTOTT IS NULL "
                                                        "AND DATUM <= ?"),
                                         {QDate(ev, 12, 31)});
            while (q.next()) {
                // A voucher of the year itself only proves that the year has data; the earlier
                // ones make up the opening balance, each with its own rate. The sum stays exact
                // until egeszre() rounds it once.
                if (DatumErtek(q.value(2)).year() == ev) vanAzEvben = true;
                else vart.hozzaad(Penz::egysegekbol(q.value(0).toLongLong()), q.value(1).toDouble());
            }
            if (vanAzEvben) evek << ev;
            const HaviAtlagEredmeny e = HaviAtlagSzamitas(c(), ev);
            // A failed ASSERT leaves only this lambda, which is why the step loop asks for
            // HasFatalFailure() itself.
            ASSERT_EQ(e.allapot, vanAzEvben ? HaviAtlagEredmeny::Rendben : HaviAtlagEredmeny::NincsAdat) << ev;
            if (vanAzEvben) {
                EXPECT_EQ(e.nyito, vart.egeszre()) << ev;
            }
        }
        if (!evek.isEmpty()) {
            EXPECT_EQ(HaviAtlagEvek(c(), 2030), evek);
        }
    };

    // One random change to the vouchers. With no voucher left it must insert, since the other
    // cases need an existing ID or row. The ten values make an insert twice as likely as any other
    // case.
    auto lepes = [&] {
        const int mit = idk.empty() ? 0 : g.bounded(10);
        const qint64 id = idk.empty() ? 0 : melyik();
        switch (mit) {
        case 0:
        case 1:
            idk.push_back(tetel(penztar(), g.bounded(2) ? 'B' : 'K', datum(), Penz::egysegekbol(osszeg()), rata(), g.bounded(8) == 0));
            break;
        case 2: // a whole edit, as the voucher screen stores it
            // Desk, year and rate may all change at once, so the old group must lose the voucher
            // and the new one gain it. Both amount columns are filled, so the net amount can be
            // negative.
            c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET DATUM = ?, PENZTARID = ?, BEVETEL = ?, KIADAS = ?, ARFOLYAM = ? WHERE ID = ?"),
                            {datum(), penztar(), osszeg(), osszeg(), rata(), id});
            break;
        // The new date may fall in the same year or in another one, so the voucher may stay in its
        // group or move to another.
        case 3: c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET DATUM = ? WHERE ID = ?"), {datum(), id}); break;
        case 4: c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET PENZTARID = ? WHERE ID = ?"), {penztar(), id}); break;
        case 5: c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET KIADAS = ? WHERE ID = ?"), {osszeg(), id}); break;
        case 6: // one rate for many vouchers at once
            // A single statement changes many rows, possibly from several years and rates, so the
            // totals must follow each row and not just one per statement.
            c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET ARFOLYAM = ? WHERE PENZTARID = ? AND DATUM < ?"), {rata(), penztar(), datum()});
            break;
        case 7:
            // Switches both ways: a voucher marked as spoiled leaves its total, and one made valid
            // again returns to it.
            c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = CASE WHEN RONTOTT IS NULL THEN 'T' ELSE NULL END WHERE ID = ?"), {id});
            break;
        case 8:
            c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID = ?"), {id});
            // The ID must leave the list together with the row, or later steps would aim at a
            // voucher that no longer exists.
            idk.erase(std::find(idk.begin(), idk.end(), id));
            break;
        default: // renumbering touches no total
            c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 1, BUILDNO = BUILDNO + 1 WHERE PENZTARID = ?"), {penztar()});
            break;
        }
    };

    for (int i = 1; i <= 240; ++i) {
        lepes();
        // A full comparison is costly, so it runs after every 40th step, six times in 240.
        if (i % 40 == 0) egyezik(QStringLiteral("step %1").arg(i));
        if (HasFatalFailure()) return;
    }
    {
        // A transaction that rolls back leaves the totals as they were.
        const std::vector<qint64> elotte = idk;
        Tranzakcio t(c());
        for (int i = 0; i < 30; ++i) lepes();
        t.visszavonas();
        // The rollback brings deleted vouchers back and removes the new ones, so the list of IDs
        // must go back as well.
        idk = elotte;
    }
    egyezik(QStringLiteral("rolled back"));

    // A sum beyond the exact range fails the write instead of leaving a wrong total.
    const QDate d(2020, 2, 2);
    // One such amount still fits in a signed 64-bit integer, but two make 10^19, above its limit
    // of about 9.22 x 10^18. The rate 7 is not in ratak, so the vouchers have a group of their own
    // and the DELETE below removes nothing else.
    tetel(penztarak[0], 'B', d, Penz::egysegekbol(5'000'000'000'000'000'000), 7.0);
    EXPECT_THROW(tetel(penztarak[0], 'B', d, Penz::egysegekbol(5'000'000'000'000'000'000), 7.0), AdatbazisHiba);
    c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ARFOLYAM = 7"));
    egyezik(QStringLiteral("overflow refused"));

    // A missing trigger: the check makes the totals afresh from the vouchers.
    c().koteg(c().motor() == Motor::Sqlite ? QStringLiteral("DROP TRIGGER TR_PENZMOZGAS_EVOSSZEG_MOD")
                                           : QStringLiteral("DROP TRIGGER TR_PENZMOZGAS_EVOSSZEG ON PENZMOZGASOK"));
    // With the trigger gone this change of date does not reach the totals, so they can be right
    // again only if EvOsszegEllenorzes() rebuilds them.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET DATUM = ? WHERE ID = ?"), {QDate(2019, 1, 1), idk.front()});
    EvOsszegEllenorzes(c());
    egyezik(QStringLiteral("rebuilt"));

    // Emptying the voucher table empties the totals (the server's quick form too).
    c().koteg(c().motor() == Motor::Sqlite ? QStringLiteral("DELETE FROM PENZMOZGASOK") : QStringLiteral("TRUNCATE PENZMOZGASOK"));
    EXPECT_EQ(RekordokSzama(c(), QStringLiteral("EV"), QStringLiteral("PENZMOZGAS_EVOSSZEG")), 0);
}

TEST(KimutatasSzabaly, SortingSearchAndColumnLetters)
{
    // The rows mix texts, amounts and dates, with one date missing, so each column tests another
    // kind of comparison. The sorts work on the same list in place, and the searches further down
    // expect the order left by the last one.
    std::vector<QVariantList> sorok = {{QStringLiteral("Zsák"), QVariant::fromValue(Penz::egeszbol(5)), QDate(2024, 1, 2)},
                                       {QStringLiteral("Csoki"), QVariant::fromValue(Penz::egeszbol(-7)), QVariant()},
                                       {QStringLiteral("cukor"), QVariant::fromValue(Penz::egeszbol(12)), QDate(2023, 1, 1)}};
    SorokRendezese(sorok, 0, false);
    EXPECT_EQ(sorok[0][0].toString(), QStringLiteral("cukor")); // "cs" is a letter after "c"
    EXPECT_EQ(sorok[2][0].toString(), QStringLiteral("Zsák"));
    // The last argument asks for falling order, which puts 12 before 5 and -7.
    SorokRendezese(sorok, 1, true);
    EXPECT_EQ(sorok[0][1].value<Penz>(), Penz::egeszbol(12));
    SorokRendezese(sorok, 2, false);
    // A missing date comes before every real one in rising order. The rows now stand as Csoki,
    // cukor, Zsák.
    EXPECT_FALSE(sorok[0][2].isValid());
    // The search looks at the beginning of the text, ignores case and returns the index of the
    // row.
    EXPECT_EQ(SorKereses(sorok, 0, QString(), QStringLiteral("zs")), 2);
    // An amount is compared as displayed: with two decimals 12 becomes "12,00", which begins with
    // "12,".
    EXPECT_EQ(SorKereses(sorok, 1, PenzFormatum(2), QStringLiteral("12,")), 1);
    EXPECT_EQ(SorKereses(sorok, 0, QString(), QStringLiteral("x")), -1);
    EXPECT_EQ(ExcelOszlopBetu(0), QStringLiteral("A"));
    EXPECT_EQ(ExcelOszlopBetu(25), QStringLiteral("Z"));
    EXPECT_EQ(ExcelOszlopBetu(26), QStringLiteral("AA"));
    // Columns count from 0 and there is no zero digit: 26 to 51 are AA to AZ, so 52 is BA.
    EXPECT_EQ(ExcelOszlopBetu(52), QStringLiteral("BA"));
    EXPECT_EQ(KozosPenznem({QStringLiteral("huf"), QStringLiteral("HUF")}), QStringLiteral("huf"));
    // Only a difference in case is overlooked; "Ft" and "HUF" do not count as the same currency
    // here.
    EXPECT_EQ(KozosPenznem({QStringLiteral("Ft"), QStringLiteral("HUF")}), QString());
    EXPECT_EQ(ForintErtek(*Penz::szovegbol(QStringLiteral("10.40")), 390.55), Penz::egeszbol(4062));
    // A half goes away from zero on the negative side too: -0.5 becomes -1, not 0.
    EXPECT_EQ(ForintErtek(*Penz::szovegbol(QStringLiteral("-0.5")), 1.0), Penz::egeszbol(-1));
    EXPECT_EQ((HoAtlag{1, Penz::egeszbol(-31 * 10 - 16), 31}.atlag()), Penz::egeszbol(-11)); // -10.52 rounds to -11
}
