// The chart series on both engines: every statistic and breakdown against a
// plain computation over the same vouchers, the unit rule, the item-line
// filter, empty months, comparison years, titles and the quick filter.
#include "cashbook/grafikon.h"
#include "cashbook/penztar.h"
#include "reports/idoszak.h"
#include "penztarkozos.h"

#include <QRandomGenerator>
#include <cmath>
#include <map>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Stores vouchers straight into the table, asks GrafikonSzamitas for chart series and compares
// their points with amounts worked out in the test. The fixture's tetel writes each voucher to the
// database and also keeps it in m_vouchers, from which the large random test recomputes every
// series; the two must hold the same vouchers, so rows should go in through tetel only. Desks come
// first, because a voucher carries its desk's id. The other chart tests use a few vouchers with
// sums that can be checked by hand, and the last test covers units, titles and labels without a
// database.
struct Tetel {
    QString jogcim;
    Penz osszeg;
};

struct Voucher {
    int penztar;
    // 'B' is a receipt; any other letter is stored and counted as an expense, and the tests use
    // 'K'.
    char tipus;
    QDate datum;
    // Three lines at most: tetel fills three column groups and would drop a fourth, while osszesen
    // adds up all of them.
    std::vector<Tetel> tetelek;
    // Forint per unit of the desk's currency, 1.0 on a forint desk.
    double arfolyam;
    bool rontott;
    // The total stays in the desk's currency, unrounded; conversion and rounding are left to the
    // caller.
    Penz osszesen() const
    {
        Penz p;
        for (const Tetel &t : tetelek) p += t.osszeg;
        return p;
    }
};

// Whole units of whichever currency is meant: the EUR amounts below use it too.
Penz ft(qint64 n) { return Penz::egeszbol(n); }

} // namespace

namespace zsk {
// GoogleTest finds this through the namespace of Penz, so it has to stand in zsk. A failed
// comparison then prints the amount instead of raw bytes.
inline void PrintTo(const Penz &p, std::ostream *os) { *os << p.gepiSzoveg().toStdString(); }
} // namespace zsk

class Grafikon : public PenztarTeszt {
protected:
    void SetUp() override
    {
        PenztarTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Removes the desks left by the base set-up, so that a request without a desk sees only
        // those the test creates.
        c().vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK"));
    }
    int desk(const QString &nev, const QString &penznem, qint64 nyito = 0)
    {
        return penztar({.nev = nev, .penznem = penznem, .nyito = nyito, .tizedesek = ForintPenznem(penznem) ? 0 : 2});
    }
    void tetel(const Voucher &v)
    {
        const bool bev = v.tipus == 'B';
        const Penz o = v.osszesen();
        // One counter runs over all desks and types, which keeps the numbers distinct but does not
        // form real desk sequences. The total goes to the receipt or the expense column and the
        // other gets 0.
        QVariantList ertekek = {QString(QChar::fromLatin1(v.tipus)), ++m_sorszam, bev ? qint64(o.egysegek()) : qint64(0),
                                bev ? qint64(0) : qint64(o.egysegek()), v.datum, QStringLiteral("Kovács")};
        for (int n = 0; n < 3; ++n) {
            const bool van = n < int(v.tetelek.size());
            // A line the voucher does not have is stored with a NULL title and amount 0, though
            // its voucher number is still filled in.
            ertekek << QStringLiteral("SZ-%1").arg(m_sorszam) << (van ? QVariant(v.tetelek[n].jogcim) : SqlNull())
                    << (van ? qint64(v.tetelek[n].osszeg.egysegek()) : qint64(0));
        }
        ertekek << v.penztar << v.arfolyam << (v.rontott ? QVariant(QStringLiteral("T")) : SqlNull());
        // The values are bound by position: 6 head columns, 3 x 3 line columns and 3 closing ones
        // make 18. A change to the column list must be followed in the order of ertekek.
        c().beszuras(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, BEVETEL, KIADAS, DATUM, UGYFELNEV, "
                                    "BIZONYLATSZAM1, JOGCIM1, OSSZEG1, BIZONYLATSZAM2, JOGCIM2, OSSZEG2, BIZONYLATSZAM3, JOGCIM3, OSSZEG3, "
                                    "PENZTARID, ARFOLYAM, RONTOTT) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     ertekek);
        m_vouchers.push_back(v);
    }
    static std::vector<Penz> ertekek(const GrafikonSorozat &s)
    {
        std::vector<Penz> r;
        for (const GrafikonPont &p : s.pontok) r.push_back(p.ertek);
        return r;
    }
    int m_sorszam = 0;
    std::vector<Voucher> m_vouchers;
};

// Many vouchers over three years and two desks; every statistic and breakdown
// from the main window (converted to forint) and from the EUR desk's register
// compared with a sum written out plainly.
TEST_P(Grafikon, SorozatokEgyszeruSzamitassal)
{
    // The opening balances must not show up in any result of this test, as all its statistics are
    // turnovers or counts.
    const int ftDesk = desk(QStringLiteral("Házi"), QStringLiteral("Ft"), 50000);
    const int eurDesk = desk(QStringLiteral("Euró"), QStringLiteral("EUR"), 100);
    // The fixed seed gives the same 400 vouchers on both engines and in every run.
    QRandomGenerator g(21);
    const QStringList jogcimek = {QStringLiteral("Előleg"), QStringLiteral("Posta"), QStringLiteral("Bér")};
    Tranzakcio tr(c());
    for (int i = 0; i < 400; ++i) {
        Voucher v;
        v.penztar = i % 3 == 0 ? eurDesk : ftDesk;
        v.tipus = g.bounded(2) ? 'B' : 'K';
        // Offsets 0 to 1094 from 1 January 2022 end on 30 December 2024, so all dates fall in the
        // three years compared below.
        v.datum = QDate(2022, 1, 1).addDays(g.bounded(365 * 3));
        const int n = 1 + g.bounded(3);
        for (int t = 0; t < n; ++t)
            v.tetelek.push_back({jogcimek[g.bounded(3)], Penz::egysegekbol(qint64(g.bounded(1, 5000000)) * 100)});
        // EUR rates run from 380.00 to 409.99, so most products have a fraction to round.
        v.arfolyam = v.penztar == eurDesk ? 380.0 + g.bounded(3000) / 100.0 : 1.0;
        v.rontott = g.bounded(20) == 0;
        tetel(v);
    }
    tr.jovahagyas();

    const auto x = [](GrafikonBontas b, const QDate &d) {
        switch (b) {
        // Qt counts Monday as 1, the chart's axis as 2, so Sunday becomes 8.
        case GrafikonBontas::HetNapjai: return d.dayOfWeek() + 1;
        case GrafikonBontas::HonapNapjai: return d.day();
        case GrafikonBontas::Havi: return d.month();
        // May gives (5 - 1) / 3 + 1 = 2, the second quarter.
        case GrafikonBontas::Negyedeves: return (d.month() - 1) / 3 + 1;
        case GrafikonBontas::Eves: return d.year();
        }
        return 0;
    };
    // Plain: each item line (or voucher) converted and rounded on its own.
    const auto varhato = [&](GrafikonLista l, GrafikonBontas b, int ev, std::optional<int> csak, const QString &jogcim) {
        std::map<int, Penz> m;
        for (const Voucher &v : m_vouchers) {
            // Spoiled vouchers count nowhere, not even in the numbers of vouchers.
            if (v.rontott || (csak && v.penztar != *csak)) continue;
            // The yearly breakdown puts all years in one series, so the year asked for does not
            // narrow it.
            if (b != GrafikonBontas::Eves && v.datum.year() != ev) continue;
            const bool bev = v.tipus == 'B';
            if ((l == GrafikonLista::Bevetelek || l == GrafikonLista::BevetelDarab) && !bev) continue;
            if ((l == GrafikonLista::Kiadasok || l == GrafikonLista::KiadasDarab) && bev) continue;
            // Each voucher adds one whole unit whatever its amount; no title filter is applied
            // here, and no count case below uses one.
            if (DarabLista(l)) {
                m[x(b, v.datum)] += ft(1);
                continue;
            }
            // From a register the amount stays in the desk's currency and is rounded to whole
            // units; otherwise it is converted at the voucher's own rate.
            const auto valt = [&](Penz p) { return csak ? p.kerekitve(0) : ForintErtek(p, v.arfolyam); };
            Penz p;
            if (jogcim.isEmpty()) {
                p = valt(v.osszesen());
            } else {
                // With a title each matching line is rounded before the sum, without one the
                // voucher's total is rounded once. In a register two lines of 10.50 under the same
                // title give 11 + 11 = 22 here, but 21 as a whole voucher.
                for (const Tetel &t : v.tetelek)
                    if (t.jogcim == jogcim) p += valt(t.osszeg);
            }
            // The condition reads as (bev || l != Forgalom): an expense is subtracted in the
            // turnover alone and is positive in the list of expenses.
            m[x(b, v.datum)] += bev || l != GrafikonLista::Forgalom ? p : Penz() - p;
        }
        return m;
    };

    struct Eset { GrafikonLista lista; GrafikonBontas bontas; bool regiszter; QString jogcim; };
    // All five breakdowns and every statistic used in this test appear at least once; month-end
    // balances have a test of their own.
    const std::vector<Eset> esetek = {
        {GrafikonLista::Bevetelek, GrafikonBontas::Havi, false, {}},
        {GrafikonLista::Kiadasok, GrafikonBontas::HetNapjai, false, {}},
        {GrafikonLista::Forgalom, GrafikonBontas::HonapNapjai, false, {}},
        {GrafikonLista::Forgalom, GrafikonBontas::Negyedeves, true, {}},
        {GrafikonLista::Bevetelek, GrafikonBontas::Eves, true, {}},
        {GrafikonLista::BevetelDarab, GrafikonBontas::Havi, false, {}},
        {GrafikonLista::KiadasDarab, GrafikonBontas::Negyedeves, true, {}},
        {GrafikonLista::OsszesDarab, GrafikonBontas::Eves, false, {}},
        {GrafikonLista::Bevetelek, GrafikonBontas::Havi, false, QStringLiteral("Posta")},
        {GrafikonLista::Forgalom, GrafikonBontas::Havi, true, QStringLiteral("Bér")},
    };
    for (const Eset &e : esetek) {
        // The enum values index the name lists, so the lists must keep the order of the enums.
        SCOPED_TRACE((GrafikonListaNevek().at(int(e.lista)) + u'/' + GrafikonBontasNevek().at(int(e.bontas)) + u'/' + e.jogcim).toStdString());
        GrafikonKeres k;
        k.ev = 2024;
        // Two comparison years give three series, 2022 to 2024. The yearly breakdown already holds
        // every year and stays a single series.
        k.osszehasonlitas = e.bontas == GrafikonBontas::Eves ? 0 : 2;
        k.lista = e.lista;
        k.bontas = e.bontas;
        if (e.regiszter) k.penztarId = eurDesk;
        if (!e.jogcim.isEmpty()) VillamAlkalmazas(k.szures, VillamTipus::Jogcim, e.jogcim);
        const GrafikonAdat a = GrafikonSzamitas(c(), k);
        // Counts have their own unit. A register shows its desk's currency, and the main window
        // shows forint because desks of two currencies are present.
        EXPECT_EQ(a.egyseg, DarabLista(e.lista) ? u"db"_qs : e.regiszter ? u"EUR"_qs : u"Ft"_qs);
        ASSERT_EQ(a.sorozatok.size(), e.bontas == GrafikonBontas::Eves ? 1u : 3u);
        for (const GrafikonSorozat &s : a.sorozatok) {
            const std::map<int, Penz> m = varhato(e.lista, e.bontas, s.ev, k.penztarId, e.jogcim);
            for (const GrafikonPont &p : s.pontok) {
                // A slot without vouchers is absent from the plain sums, but its point in the
                // series must then be zero.
                const auto it = m.find(p.x);
                EXPECT_EQ(p.ertek, it == m.end() ? Penz() : it->second) << s.ev << " x=" << p.x;
            }
            if (e.bontas == GrafikonBontas::Eves) {
                // The loop above checks only the points that came back; comparing the sizes also
                // catches a year left out.
                EXPECT_EQ(s.pontok.size(), m.size());
            }
        }
    }
}

// The Part's own cases: a EUR desk's register in EUR, a forint and a EUR desk
// together in forint, an empty June at 0, two comparison years, an item-line
// title filter.
TEST_P(Grafikon, EgysegUresHonapOsszehasonlitasTetelSzures)
{
    const int ftDesk = desk(QStringLiteral("Házi"), QStringLiteral("Ft"));
    const int eurDesk = desk(QStringLiteral("Euró"), QStringLiteral("EUR"));
    // 10 + 3 = 13 EUR at a rate of 400: 13 in the desk's register, 5200 in forint, and 1200 for
    // the "Posta" line alone.
    tetel({eurDesk, 'B', QDate(2024, 5, 10), {{QStringLiteral("Előleg"), ft(10)}, {QStringLiteral("Posta"), ft(3)}}, 400.0, false});
    tetel({ftDesk, 'B', QDate(2024, 7, 1), {{QStringLiteral("Posta"), ft(1000)}}, 1.0, false});
    tetel({ftDesk, 'B', QDate(2022, 7, 2), {{QStringLiteral("Előleg"), ft(70)}}, 1.0, false});

    GrafikonKeres k;
    k.ev = 2024;
    k.lista = GrafikonLista::Bevetelek;
    k.penztarId = eurDesk;
    GrafikonAdat a = GrafikonSzamitas(c(), k);
    EXPECT_EQ(a.tengelyCim, u"Bevétel (EUR)"_qs);
    // Points are indexed from 0, so May is 4. The series of the requested year comes last, after
    // any comparison years.
    EXPECT_EQ(a.sorozatok.back().pontok[4].ertek, ft(13));

    // Without a desk the request covers both, and the unit changes from EUR to forint.
    k.penztarId.reset();
    k.osszehasonlitas = 2;
    a = GrafikonSzamitas(c(), k);
    EXPECT_EQ(a.tengelyCim, u"Bevétel (Ft)"_qs);
    ASSERT_EQ(a.sorozatok.size(), 3u);
    EXPECT_EQ(a.sorozatok[0].cim, u"2022. év"_qs);
    EXPECT_EQ(a.sorozatok[1].cim, u"2023. év"_qs);
    EXPECT_EQ(a.sorozatok[2].cim, u"2024. év"_qs);
    EXPECT_EQ(a.cim, u"Havi bevétel (2022-2024)"_qs);
    const GrafikonSorozat &s = a.sorozatok[2];
    ASSERT_EQ(s.pontok.size(), 12u);
    EXPECT_EQ(s.pontok[4].ertek, ft(5200));
    EXPECT_EQ(s.pontok[5].ertek, Penz());
    EXPECT_EQ(s.pontok[5].cimke, HonapNev(6, true));
    EXPECT_EQ(s.pontok[6].ertek, ft(1000));
    EXPECT_EQ(a.sorozatok[0].pontok[6].ertek, ft(70));

    VillamAlkalmazas(k.szures, VillamTipus::Jogcim, QStringLiteral("Posta"));
    a = GrafikonSzamitas(c(), k);
    EXPECT_TRUE(a.szurt);
    // Only the matching line of the May voucher remains: 3 x 400 = 1200. The voucher of July 2022
    // has no such line, so its month drops from 70 to zero.
    EXPECT_EQ(a.sorozatok[2].pontok[4].ertek, ft(1200));
    EXPECT_EQ(a.sorozatok[2].pontok[6].ertek, ft(1000));
    EXPECT_EQ(a.sorozatok[0].pontok[6].ertek, Penz());
    // The filter under the title without its closing mark; the balances are
    // not narrowed by a title, so theirs carries none.
    EXPECT_EQ(a.cimSzures, QStringList{u"a jogcím: \"Posta\""_qs});
    k.lista = GrafikonLista::Egyenlegek;
    a = GrafikonSzamitas(c(), k);
    // The flag tells that a filter is set, even where the statistic is not narrowed by it.
    EXPECT_TRUE(a.szurt);
    EXPECT_TRUE(a.cimSzures.isEmpty());
    k.lista = GrafikonLista::Bevetelek;
    // Applying the quick filter without a text takes it off again and puts the title's mode back
    // to its starting value.
    VillamAlkalmazas(k.szures, VillamTipus::Jogcim, QString());
    EXPECT_EQ(k.szures.jogcimMod, Kezdodik);
    EXPECT_FALSE(GrafikonSzamitas(c(), k).szurt);
}

// A foreign voucher counts with the forint value the register shows for it:
// its own product rounded to whole forints, exact, not the rounded sum of the
// day; from the register each voucher counts in whole units of the desk's
// currency, rounded on its own before the sum.
TEST_P(Grafikon, DevizaBizonylatForintErteke)
{
    // This desk has no vouchers but is needed: with EUR desks alone the main window would stay in
    // EUR and convert nothing.
    desk(QStringLiteral("Házi"), QStringLiteral("Ft"));
    const int eurDesk = desk(QStringLiteral("Euró"), QStringLiteral("EUR"));
    // Amounts are held in ten-thousandths, so a cent is 100 units and eur(100) is 1 EUR.
    const auto eur = [](qint64 centek) { return Penz::egysegekbol(centek * 100); };
    // Each case has a month to itself, so all can be stored together and read back from point
    // honap - 1.
    struct Eset { int honap; std::vector<Penz> osszegek; double arfolyam; bool regiszter; Penz varhato; };
    const Eset esetek[] = {
        // 400,50 + 400,50: 802 voucher by voucher, 801 from the day's sum.
        {1, {eur(100), eur(100)}, 400.5, false, ft(802)},
        // 20 681 844,5 exactly; a float product gives 20 681 844,4999...
        {2, {eur(7148000)}, 289.3375, false, ft(20681845)},
        // 10,50 + 10,50 EUR: 22 voucher by voucher, 21 from the day's sum;
        // 3 x 10,49: 30, not 31.
        {3, {eur(1050), eur(1050)}, 400.0, true, ft(22)},
        {4, {eur(1049), eur(1049), eur(1049)}, 400.0, true, ft(30)},
    };
    for (const Eset &e : esetek)
        for (const Penz &o : e.osszegek) tetel({eurDesk, 'B', QDate(2024, e.honap, 10), {{QStringLiteral("Előleg"), o}}, e.arfolyam, false});
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.honap);
        if (!e.regiszter) {
            // Checks the table's expected value against ForintErtek first, so a difference in the
            // chart below cannot come from a wrong expectation.
            Penz sajat;
            for (const Penz &o : e.osszegek) sajat += ForintErtek(o, e.arfolyam);
            EXPECT_EQ(sajat, e.varhato);
        }
        // All these vouchers are receipts, so receipts and turnover must agree.
        for (GrafikonLista l : {GrafikonLista::Bevetelek, GrafikonLista::Forgalom}) {
            GrafikonKeres k;
            k.ev = 2024;
            k.lista = l;
            if (e.regiszter) k.penztarId = eurDesk;
            EXPECT_EQ(GrafikonSzamitas(c(), k).sorozatok.back().pontok[size_t(e.honap - 1)].ertek, e.varhato);
            // The same through the item-line filter.
            VillamAlkalmazas(k.szures, VillamTipus::Jogcim, QStringLiteral("Előleg"));
            // Every voucher here has a single line, so filtering by its title must not change the
            // sum or its rounding.
            EXPECT_EQ(GrafikonSzamitas(c(), k).sorozatok.back().pontok[size_t(e.honap - 1)].ertek, e.varhato);
        }
    }
}

// Balances at the month ends: the opening balance plus the movements up to
// each end, the EUR desk at the rate of that day in the main window.
TEST_P(Grafikon, EgyenlegekHonapvegen)
{
    const int ftDesk = desk(QStringLiteral("Házi"), QStringLiteral("Ft"), 1000);
    desk(QStringLiteral("Euró"), QStringLiteral("EUR"), 10);
    // The leap day must still fall within the February balance.
    tetel({ftDesk, 'B', QDate(2024, 2, 29), {{QStringLiteral("Előleg"), ft(500)}}, 1.0, false});
    tetel({ftDesk, 'K', QDate(2024, 3, 1), {{QStringLiteral("Előleg"), ft(200)}}, 1.0, false});
    // Spoiled, so it must leave the March balance at 1000 + 500 - 200 = 1300.
    tetel({ftDesk, 'K', QDate(2024, 3, 2), {{QStringLiteral("Előleg"), ft(50)}}, 1.0, true});
    c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?,?,?)"), {u"EUR"_qs, QDate(2024, 1, 1), 400.0});
    c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?,?,?)"), {u"EUR"_qs, QDate(2024, 3, 15), 410.0});

    GrafikonKeres k;
    k.ev = 2024;
    k.lista = GrafikonLista::Egyenlegek;
    k.penztarId = ftDesk;
    GrafikonAdat a = GrafikonSzamitas(c(), k);
    EXPECT_EQ(a.tengelyCim, u"Egyenleg (Ft)"_qs);
    const std::vector<Penz> v = ertekek(a.sorozatok.back());
    EXPECT_EQ(v[0], ft(1000));
    EXPECT_EQ(v[1], ft(1500));
    EXPECT_EQ(v[2], ft(1300));
    // Balances carry over months without movements, where a turnover would show zero.
    EXPECT_EQ(v[11], ft(1300));

    k.penztarId.reset();
    k.bontas = GrafikonBontas::Negyedeves;
    a = GrafikonSzamitas(c(), k);
    // Every quarter ends after 15 March, so the 10 EUR are worth 4100 at the later rate in all
    // four; the January rate would give 4000.
    EXPECT_EQ(ertekek(a.sorozatok.back()), (std::vector<Penz>{ft(1300 + 4100), ft(1300 + 4100), ft(1300 + 4100), ft(1300 + 4100)}));
    EXPECT_EQ(GrafikonFordulonapok(GrafikonBontas::Havi, 2024)[1], QDate(2024, 2, 29));
    EXPECT_EQ(GrafikonFordulonapok(GrafikonBontas::Havi, 2023)[1], QDate(2023, 2, 28));
}

// A plain TEST, as these functions need neither a database nor an engine.
TEST(GrafikonSzoveg, EgysegCimekCimkek)
{
    // A single currency is kept as it is, forint or not; two different ones are brought to forint
    // with conversion, and with no currency there is no unit.
    struct { QStringList kodok; QString egyseg; bool valt; } esetek[] = {
        {{u"EUR"_qs, u"Ft"_qs}, u"Ft"_qs, true},
        {{u"HUF"_qs}, u"HUF"_qs, false},
        {{u"EUR"_qs}, u"EUR"_qs, false},
        {{u"EUR"_qs, u"USD"_qs}, u"Ft"_qs, true},
        {{}, QString(), false},
    };
    for (const auto &e : esetek) {
        const auto [egyseg, valt] = GrafikonEgyseg(e.kodok);
        EXPECT_EQ(egyseg, e.egyseg) << e.kodok.join(u',').toStdString();
        EXPECT_EQ(valt, e.valt) << e.kodok.join(u',').toStdString();
    }
    // The numbering matches the x values of the series: Monday is 2 and Sunday 8.
    EXPECT_EQ(GrafikonXCimke(GrafikonBontas::HetNapjai, 2), u"hétfő"_qs);
    EXPECT_EQ(GrafikonXCimke(GrafikonBontas::HetNapjai, 8), u"vasárnap"_qs);
    EXPECT_EQ(GrafikonXCimke(GrafikonBontas::Negyedeves, 3), u"3. negyedév"_qs);
    EXPECT_EQ(GrafikonXCimke(GrafikonBontas::HonapNapjai, 15), u"15. "_qs);
    EXPECT_EQ(GrafikonCim(GrafikonLista::Kiadasok, GrafikonBontas::HetNapjai, 2024, 0), u"Kiadás a hét napjai szerint (2024)"_qs);
    // The yearly title names no year, since that breakdown is not limited to the one asked for.
    EXPECT_EQ(GrafikonCim(GrafikonLista::Egyenlegek, GrafikonBontas::Eves, 2024, 0), u"Éves egyenleg"_qs);
    // One comparison year before 2024 makes the range start at 2023.
    EXPECT_EQ(GrafikonCim(GrafikonLista::OsszesDarab, GrafikonBontas::Negyedeves, 2024, 1),
              u"Összes bizonylat darabszáma negyedéves bontásban (2023-2024)"_qs);
    EXPECT_EQ(GrafikonTengelyCim(GrafikonLista::KiadasDarab, u"db"_qs), u"Bizonylatok (db)"_qs);
    // Thousands are grouped in both forms; the last argument decides whether the unit follows.
    EXPECT_EQ(GrafikonErtekSzoveg(ft(1234567), u"Ft"_qs, true), u"1 234 567 Ft"_qs);
    EXPECT_EQ(GrafikonErtekSzoveg(ft(1234), u"Ft"_qs, false), u"1 234"_qs);
}

// Registers the TEST_P cases above for both engines; they would not run without it.
ZSK_MINDKET_MOTORON(Grafikon);
