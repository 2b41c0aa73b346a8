// Closing a desk: the screen's date links and period checks, the walk with its
// negative and limit refusals, renumbering and the stored date, reopening,
// a desk deleted meanwhile, and stores racing a closing.
#include "cashbook/bizonylat.h"
#include "cashbook/zaras.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "penztarkozos.h"

#include <QSqlQuery>
#include <atomic>
#include <cmath>
#include <thread>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Checks the closing of a desk from the form rules up to the whole screen. The rules for the dates
// and the walk over the vouchers are tested without a database, with amounts rounded here to whole
// stored units. PenztarZaras is then run on real desks: it walks the open vouchers, renumbers and
// stores the closed-until date, or leaves the desk as it was. An invalid date means reopening and
// skips the walk. ZarasFolyamat adds the questions, messages and report around it, and the last
// test lets a second connection store vouchers while the desk is being closed.
Penz p(double x) { return Penz::egysegekbol(qint64(std::llround(x * Penz::Skala))); }

} // namespace

TEST(ZarasUrlapTeszt, LeavingTheClosingDateSetsTheReportPeriod)
{
    ZarasUrlap u;
    u.zaras = QDate(2024, 3, 17);
    ZarasDatumElhagyas(u);
    // The report is proposed from the first of the month of the closing date up to that date.
    EXPECT_EQ(u.tol, QDate(2024, 3, 1));
    EXPECT_EQ(u.ig, QDate(2024, 3, 17));
    EXPECT_TRUE(u.jelentes);
    // An empty closing date means reopening, which has no period to report, so both dates and the
    // switch are cleared.
    u.zaras = QDate();
    ZarasDatumElhagyas(u);
    EXPECT_FALSE(u.tol.isValid());
    EXPECT_FALSE(u.ig.isValid());
    EXPECT_FALSE(u.jelentes);
}

TEST(ZarasUrlapTeszt, ReportPeriodChecksInOrder)
{
    const QDate z(2024, 3, 31);
    // The expected field is where the screen should put the user; Nincs with an empty text means
    // that the period is good.
    struct Eset {
        QDate tol, ig;
        ZarasMezo mezo;
        const char *uzenet;
    };
    // The first case lacks both dates and still reports the from date alone, so one fault is shown
    // at a time. The last two show that the period may end on the closing date and may be a single
    // day.
    const Eset esetek[] = {
        {{}, {}, ZarasMezo::Tol, "A pénztárjelentés nyomtatásához kérem, adja meg a dátum intervallum nyitó dátumát!"},
        {QDate(2024, 3, 1), {}, ZarasMezo::Ig, "A pénztárjelentés nyomtatásához kérem, adja meg a dátum intervallum záró dátumát!"},
        {QDate(2024, 3, 10), QDate(2024, 3, 9), ZarasMezo::Tol, "A dátum intervallum kezdő dátuma nem lehet nagyobb, mint az intervallum záró dátuma!"},
        {QDate(2024, 3, 1), QDate(2024, 4, 1), ZarasMezo::Ig, "A pénztárjelentés intervallumának záró dátuma nem lehet későbbi, mint a zárás dátuma!"},
        {QDate(2024, 3, 1), z, ZarasMezo::Nincs, ""},
        {z, z, ZarasMezo::Nincs, ""},
    };
    for (const Eset &e : esetek) {
        const ZarasHiba h = JelentesIdoszakEllenorzes({z, true, e.tol, e.ig});
        EXPECT_EQ(h.mezo, e.mezo) << e.uzenet;
        EXPECT_EQ(h.uzenet, QString::fromUtf8(e.uzenet));
    }
}

TEST(ZarasBejarasTeszt, NegativeAndLimitRules)
{
    const QDate d1(2024, 3, 1), d2(2024, 3, 2), d3(2024, 3, 3);
    // One voucher as the walk sees it. The rows come in date order, since a change of date is what
    // ends a day.
    struct Lepes {
        QDate datum;
        Penz be, ki;
        bool rontott = false;
    };
    // An empty limit means that the desk has none. The day is expected in the cases that go below
    // zero and stays invalid in the others.
    struct Eset {
        const char *nev;
        Penz kezdo, limit;
        int tizedesek;
        std::vector<Lepes> lepesek;
        ZarasBejaras::Allapot vart;
        QDate minuszNap;
    };
    const Penz limit = Penz::egeszbol(100000);
    // In the first case 10 - 5 - 6 = -1 on the third, and the 100 received later that same day
    // does not save it: below zero is judged after each voucher. The limit is judged by the day's
    // closing balance, so 100 001 - 1 = 100 000 passes. A shortfall of 0,004 is tolerated whatever
    // the decimals of the desk, while 0,01 is not.
    const std::vector<Eset> esetek = {
        {"minus one on the third", Penz::egeszbol(10), {}, 0, {{d1, {}, Penz::egeszbol(5)}, {d3, {}, Penz::egeszbol(6)}, {d3, Penz::egeszbol(100), {}}},
         ZarasBejaras::Minusz, d3},
        {"a rest below a hundredth on a two-decimal desk", {}, {}, 2, {{d1, {}, p(0.004)}}, ZarasBejaras::Folyik, {}},
        {"a rest below a hundredth on a four-decimal desk", {}, {}, 4, {{d1, {}, p(0.004)}}, ZarasBejaras::Folyik, {}},
        {"one hundredth below", {}, {}, 4, {{d1, {}, p(0.01)}}, ZarasBejaras::Minusz, d1},
        {"a spoiled expense counts for nothing", Penz::egeszbol(1), {}, 0, {{d1, {}, Penz::egeszbol(5), true}}, ZarasBejaras::Folyik, {}},
        {"above the limit within the day only", {}, limit, 0, {{d1, Penz::egeszbol(100001), {}}, {d1, {}, Penz::egeszbol(1)}, {d2, {}, Penz::egeszbol(1)}},
         ZarasBejaras::Folyik, {}},
        {"a day closing above the limit", {}, limit, 0, {{d1, Penz::egeszbol(100001), {}}, {d2, {}, Penz::egeszbol(1)}}, ZarasBejaras::Limit, {}},
        {"the last day closing above the limit", {}, limit, 0, {{d1, Penz::egeszbol(100001), {}}}, ZarasBejaras::Limit, {}},
        {"no limit", {}, {}, 0, {{d1, Penz::egeszbol(100001), {}}, {d2, {}, Penz::egeszbol(1)}}, ZarasBejaras::Folyik, {}},
        {"no vouchers, the start above the limit", Penz::egeszbol(100001), limit, 0, {}, ZarasBejaras::Limit, {}},
    };
    for (const Eset &e : esetek) {
        // A new walk for each case, as the balance and the result build up inside it.
        ZarasBejaras b(e.kezdo, e.limit, e.tizedesek);
        for (const Lepes &l : e.lepesek)
            if (!b.lepes(l.datum, l.be, l.ki, l.rontott)) break;
        // vege has to be called to judge the last day, since no later date comes to end it. That
        // is how a single voucher of 100 001 and an empty list starting above the limit are both
        // caught.
        EXPECT_EQ(b.vege(), e.vart) << e.nev;
        EXPECT_EQ(b.minuszNap(), e.minuszNap) << e.nev;
    }
}

class Zaras : public PenztarTeszt {
protected:
    // A desk that is not closed has NULL in the column, which arrives here as an invalid date.
    QDate lezart(int id)
    {
        return DatumErtek(c().egyErtek(QStringLiteral("SELECT LEZARTIDOSZAK FROM PENZTARAK WHERE ID = ?"), {id}));
    }
    // The change counter of the desk, not of a voucher. An unchanged value shows that a refused
    // closing did not write the desk's row.
    int buildno(int id) { return c().egyErtek(QStringLiteral("SELECT BUILDNO FROM PENZTARAK WHERE ID = ?"), {id}).toInt(); }
};
ZSK_MINDKET_MOTORON(Zaras);

TEST_P(Zaras, RefusalsOverThePeriodLeaveTheDeskAsItWas)
{
    // -1 on 3 March.
    const int minusz = penztar({.nev = QStringLiteral("Mínusz")});
    bizonylat(minusz, "B", QDate(2024, 3, 1), 10);
    // 10 - 11 = -1; the 100 of 5 March comes too late to help.
    bizonylat(minusz, "K", QDate(2024, 3, 3), 11);
    bizonylat(minusz, "B", QDate(2024, 3, 5), 100);
    // A day closing at 100 001 against a limit of 100 000.
    const int limit = penztar({.nev = QStringLiteral("Limit"), .maxNapi = 100000});
    bizonylat(limit, "B", QDate(2024, 3, 10), 100001);
    bizonylat(limit, "K", QDate(2024, 3, 11), 1);
    // Taken after the vouchers are stored, so the later comparison is about the closings alone.
    const int buildMinusz = buildno(minusz), buildLimit = buildno(limit);

    struct Eset {
        int penztar;
        QDate datum;
        ZarasEredmeny::Allapot vart;
    };
    // Each desk is tried at the end of the month and on the bad day itself, because the closing
    // date belongs to the period that is walked.
    const Eset esetek[] = {
        {minusz, QDate(2024, 3, 31), ZarasEredmeny::Minusz},
        {minusz, QDate(2024, 3, 3), ZarasEredmeny::Minusz},
        {limit, QDate(2024, 3, 31), ZarasEredmeny::Limit},
        {limit, QDate(2024, 3, 10), ZarasEredmeny::Limit},
    };
    for (const Eset &e : esetek) {
        const ZarasEredmeny z = PenztarZaras(c(), e.penztar, e.datum);
        EXPECT_EQ(z.allapot, e.vart) << e.datum.toString(Qt::ISODate).toStdString();
    }
    const ZarasEredmeny z = PenztarZaras(c(), minusz, QDate(2024, 3, 31));
    // The message ends with a carriage return and the day the walk stopped at.
    EXPECT_EQ(z.uzenet(), QStringLiteral("A zárás nem lehetséges, mert az egyenleg az alábbi napon mínuszba fordult:\r2024.03.03."));
    EXPECT_EQ(PenztarZaras(c(), limit, QDate(2024, 3, 31)).uzenet(),
              QStringLiteral("A zárás nem lehetséges, mert a zárni kívánt időszakban a pénztár napi záró egyenlege meghaladta "
                             "a pénztárhoz rendelt határértéket!"));
    EXPECT_FALSE(lezart(minusz).isValid());
    EXPECT_FALSE(lezart(limit).isValid());
    EXPECT_EQ(buildno(minusz), buildMinusz);
    EXPECT_EQ(buildno(limit), buildLimit);

    // Before the bad days the period is sound.
    EXPECT_EQ(PenztarZaras(c(), minusz, QDate(2024, 3, 2)).allapot, ZarasEredmeny::Rendben);
    // The walk goes no further than the closing date, so the bad day that comes next does not
    // matter.
    EXPECT_EQ(PenztarZaras(c(), limit, QDate(2024, 3, 9)).allapot, ZarasEredmeny::Rendben);
    EXPECT_EQ(lezart(limit), QDate(2024, 3, 9));
    // One step for the one closing that succeeded; the refused attempts before it added nothing.
    EXPECT_EQ(buildno(limit), buildLimit + 1);
}

TEST_P(Zaras, ClosingRenumbersStoresAndFreezesThePeriod)
{
    const int id = penztar({.nyito = 100});
    const qint64 a = bizonylat(id, "B", QDate(2024, 1, 10), 50);
    const qint64 b = bizonylat(id, "K", QDate(2024, 2, 1), 20);
    const qint64 k = bizonylat(id, "B", QDate(2024, 3, 1), 30);
    // A broken sequence after a store that went wrong somewhere else.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 4 WHERE PENZTARID = ?"), {id});
    // The numbers stand at 5, 6 and 7 at this point. They have to be put right before the date is
    // stored, because renumbering leaves a closed period alone and would keep 5 and 6 for good.
    const ZarasEredmeny z = PenztarZaras(c(), id, QDate(2024, 2, 15));
    ASSERT_EQ(z.allapot, ZarasEredmeny::Rendben);
    EXPECT_FALSE(z.feloldas);
    EXPECT_EQ(lezart(id), QDate(2024, 2, 15));
    EXPECT_EQ(sorszam(a), 1);
    EXPECT_EQ(sorszam(b), 2);
    // This voucher lies after the closing date and is renumbered all the same, following 2.
    EXPECT_EQ(sorszam(k), 3);

    // The closed period refuses new vouchers and deletion; after it the desk works on.
    Bizonylat uj;
    uj.tipus = QStringLiteral("B");
    // Exactly the closed-until date, the last day that must be refused.
    uj.datum = QDate(2024, 2, 15);
    uj.penztarId = id;
    uj.tetelek[0] = {QString(), QStringLiteral("Előleg"), QString(), Penz::egeszbol(5)};
    uj.osszesen = Penz::egeszbol(5);
    uj.arfolyam = 1;
    QString ok;
    // Stored as a new voucher. The refusal puts its reason into the last argument for the screen
    // to show.
    EXPECT_EQ(BizonylatMentes(c(), uj, std::nullopt, &ok), MentesEredmeny::Elutasitva);
    EXPECT_EQ(ok, QStringLiteral("A megadott dátum lezárt időszakot érint!\rKérem, adjon meg egy másik dátumot!"));
    // The voucher of 1 February is inside the closed period and stays; the one of 1 March is
    // behind it and can go.
    EXPECT_FALSE(BizonylatTorles(c(), b));
    EXPECT_TRUE(BizonylatTorles(c(), k));

    // An earlier date is taken: nothing to walk, the period shrinks.
    ASSERT_EQ(PenztarZaras(c(), id, QDate(2024, 1, 5)).allapot, ZarasEredmeny::Rendben);
    // The date moves back from 15 February, which opens the vouchers of 10 January and 1 February
    // again.
    EXPECT_EQ(lezart(id), QDate(2024, 1, 5));
}

TEST_P(Zaras, ReopeningChecksNothing)
{
    const int id = penztar({});
    bizonylat(id, "K", QDate(2024, 3, 3), 1);
    // Written by SQL because the closing itself would refuse this desk: the expense of 1 puts it
    // below zero on 3 March.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 3, 31), id});
    const int build = buildno(id);
    // The invalid date asks for reopening. It succeeds although the balance is below zero, and
    // counts as one change of the desk.
    const ZarasEredmeny z = PenztarZaras(c(), id, QDate());
    ASSERT_EQ(z.allapot, ZarasEredmeny::Rendben);
    EXPECT_TRUE(z.feloldas);
    EXPECT_FALSE(lezart(id).isValid());
    EXPECT_EQ(buildno(id), build + 1);
    EXPECT_EQ(ZarasSikerUzenet(true), QStringLiteral("A zárás feloldása sikeresen befejeződött!"));
    EXPECT_EQ(ZarasSikerUzenet(false), QStringLiteral("A zárás sikeresen befejeződött!"));
    // Built by hand to read the text of a failed write; the flag alone decides whether it speaks
    // of closing or reopening.
    ZarasEredmeny hiba;
    hiba.allapot = ZarasEredmeny::Tarolas;
    hiba.feloldas = true;
    EXPECT_EQ(hiba.uzenet(), QStringLiteral("A zárás feloldása során hiba lépett fel, a művelet nem sikerült!"));

    // A closing walks from the balance at the old closed-until date: the day it
    // names is the first open one that goes below zero.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 3, 31), id});
    bizonylat(id, "K", QDate(2024, 4, 2), 1);
    const ZarasEredmeny ujra = PenztarZaras(c(), id, QDate(2024, 4, 30));
    EXPECT_EQ(ujra.allapot, ZarasEredmeny::Minusz);
    // The balance is already -1 at the end of March and -2 after this expense. The walk judges the
    // open vouchers, so it names 2 April and not 3 March.
    EXPECT_EQ(ujra.minuszNap, QDate(2024, 4, 2));
}

TEST_P(Zaras, ScreenRulesAskAndReport)
{
    rendszerNyitas(*modul);
    Munkamenet mm(*modul);
    // The process takes the desk from the logged-in state, so the ids must be in place before
    // megnyitas.
    mm.be.felhasznaloId = 1;
    mm.be.cegId = 1;
    mm.be.penztarId = penztar({.nev = QStringLiteral("Házipénztár"), .nyito = 10});
    bizonylat(mm.be.penztarId, "K", QDate(2024, 3, 20), 5);
    ZarasFolyamat f(mm);
    ASSERT_TRUE(f.megnyitas());
    EXPECT_EQ(f.penztar().megnevezes, QStringLiteral("Házipénztár"));
    std::vector<std::pair<QDate, QDate>> jelentesek;
    // Collects the periods asked for instead of printing, so that the test can count the reports.
    f.jelentes = [&](const QDate &tol, const QDate &ig) { jelentesek.emplace_back(tol, ig); };

    // The form opens with the same dates that leaving the closing date field would set.
    ZarasUrlap u = f.kezdoUrlap(QDate(2024, 3, 7));
    EXPECT_EQ(u.zaras, QDate(2024, 3, 7));
    EXPECT_EQ(u.tol, QDate(2024, 3, 1));
    EXPECT_EQ(u.ig, QDate(2024, 3, 7));
    EXPECT_TRUE(u.jelentes);

    // A period check stops before the question; "No" stops before anything changes.
    ZarasMezo mezo{};
    // One day after the closing date. The answer list is still empty here, which is fine because
    // the question is not reached.
    u.ig = QDate(2024, 3, 8);
    EXPECT_FALSE(f.rendben(u, &mezo));
    EXPECT_EQ(mezo, ZarasMezo::Ig);
    u.ig = QDate(2024, 3, 7);
    // The answer to the next question. The recorded texts show one message from the period check
    // and one question from this second try.
    uzenetek.valaszok = {false};
    EXPECT_FALSE(f.rendben(u, &mezo));
    EXPECT_EQ(uzenetek.szovegek(),
              (QStringList{QStringLiteral("A pénztárjelentés intervallumának záró dátuma nem lehet későbbi, mint a zárás dátuma!"), ZarasKerdes()}));
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelmeztetés"));
    EXPECT_EQ(uzenetek.uzenetek[1].cim, QStringLiteral("Kérdés"));
    // The record grows from call to call, so it is emptied before each new step.
    uzenetek.torles();

    uzenetek.valaszok = {true};
    EXPECT_TRUE(f.rendben(u, &mezo));
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{ZarasKerdes(), QStringLiteral("A zárás sikeresen befejeződött!")}));
    EXPECT_EQ(uzenetek.uzenetek[1].cim, QStringLiteral("Információ"));
    ASSERT_EQ(jelentesek.size(), 1u);
    // The report gets the period of the form, not the closing date alone.
    EXPECT_EQ(jelentesek[0], std::make_pair(QDate(2024, 3, 1), QDate(2024, 3, 7)));
    uzenetek.torles();

    // A refusal of the walk points at the closing date.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET KIADAS = ? WHERE PENZTARID = ?"), {qint64(Penz::egeszbol(50).egysegek()), mm.be.penztarId});
    // With the expense raised to 50 the balance is 10 - 50 = -40 on 20 March. Both dates move on
    // so that the period check passes and the walk is reached.
    u.zaras = u.ig = QDate(2024, 3, 31);
    uzenetek.valaszok = {true};
    EXPECT_FALSE(f.rendben(u, &mezo));
    EXPECT_EQ(mezo, ZarasMezo::Zaras);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A zárás nem lehetséges, mert az egyenleg az alábbi napon mínuszba fordult:\r2024.03.20."));
    uzenetek.torles();

    // Reopening asks its own question, makes no report when switched off, and says so.
    u = {};
    // The form was emptied just before, so the closing date is invalid and this is a reopening.
    // The switch is set by hand because it must not depend on the default.
    u.jelentes = false;
    uzenetek.valaszok = {true};
    EXPECT_TRUE(f.rendben(u));
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{FeloldasKerdes(), QStringLiteral("A zárás feloldása sikeresen befejeződött!")}));
    // Still the one report of the first closing: the refused closing and the reopening made none.
    EXPECT_EQ(jelentesek.size(), 1u);
    uzenetek.torles();

    // A desk deleted by another workstation while the screen is open.
    c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE PENZTARID = ?"), {mm.be.penztarId});
    c().vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK WHERE ID = ?"), {mm.be.penztarId});
    uzenetek.valaszok = {true};
    // The process still holds the desk it read at the start, so the user is asked as usual and the
    // loss comes to light when the closing is carried out.
    EXPECT_FALSE(f.rendben(f.kezdoUrlap(QDate(2024, 3, 7))));
    EXPECT_EQ(uzenetek.szovegek().last(), PenztarTorolveUzenet());
    // Reopening skips the walk but still has to find the desk.
    EXPECT_EQ(PenztarZaras(c(), mm.be.penztarId, QDate()).allapot, ZarasEredmeny::PenztarTorolve);
    ZarasFolyamat g(mm);
    // A screen opened after the deletion stops at once.
    EXPECT_FALSE(g.megnyitas());
}

// Expenses stored into March from another workstation while the desk is being
// closed at the end of March: whatever the order, a closed March has passed the
// closing's checks with every voucher it holds.
TEST_P(Zaras, StoresRacingAClosingNeverBreakAClosedPeriod)
{
    const int id = penztar({.nyito = 100});
    const QDate vege(2024, 3, 31);
    // Read here, so that the other thread works from this copy and does not reach into the
    // fixture.
    const KapcsolatAdatok adat = adatok();
    constexpr int kKorok = 12;
    // Totals over all rounds, kept for the report at the end.
    int lezartKor = 0, elutasitott = 0;
    for (int kor = 0; kor < kKorok; ++kor) {
        // The round before may have left March closed. Without reopening, every store of this
        // round would be refused and there would be no race.
        ASSERT_EQ(PenztarZaras(c(), id, QDate()).allapot, ZarasEredmeny::Rendben);
        c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE PENZTARID = ?"), {id});
        // Holds the stores back until the other connection is up, so the time of connecting does
        // not decide the race.
        std::atomic<bool> indul{false};
        // The thread counts instead of asserting; the test reads the figures after join.
        std::atomic<int> hibak{0}, visszautasitva{0};
        std::thread tarolo([&] {
            // Made inside the thread, because a Qt database connection may be used only by the
            // thread that created it. The round in the name keeps the connections apart.
            Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_zaras_verseny_%1").arg(kor));
            if (!k.kapcsolodas(adat, QStringLiteral("zs_kasszak_Teszt"))) {
                ++hibak;
                return;
            }
            while (!indul.load()) std::this_thread::yield();
            // Together they take the balance of 100 below zero.
            for (int i = 0; i < 6; ++i) {
                Bizonylat b;
                b.penztarId = id;
                b.tipus = QStringLiteral("K");
                // The days shift with the round and stay between 1 and 17 March, well inside the
                // period being closed.
                b.datum = QDate(2024, 3, 1 + (kor + i) % 28);
                b.tetelek[0] = {QString(), QStringLiteral("Előleg"), QString(), Penz::egeszbol(30)};
                b.osszesen = Penz::egeszbol(30);
                b.arfolyam = 1;
                try {
                    const MentesEredmeny e = BizonylatMentes(k, b);
                    // A refusal is a proper outcome once March is closed. Other results apart from
                    // success count as errors.
                    if (e == MentesEredmeny::Elutasitva) ++visszautasitva;
                    else if (e != MentesEredmeny::Rendben) ++hibak;
                } catch (const ZskHiba &) {
                    // An exception leaving the thread function would end the whole program, so it
                    // is turned into a count.
                    ++hibak;
                }
            }
            k.bontas();
        });
        indul = true;
        // Give the first stores a head start in some rounds.
        if (kor % 3 == 1) std::this_thread::sleep_for(std::chrono::milliseconds(2 * kor));
        // Runs against the six stores. Rounds 1, 4, 7 and 10 start it at least 2, 8, 14 and 20 ms
        // later, so the closing meets different numbers of stored expenses.
        const ZarasEredmeny z = PenztarZaras(c(), id, vege);
        // Must come before the assertion below: that one leaves the function on failure, and
        // destroying a thread that is still joinable ends the program. It also makes the counters
        // final.
        tarolo.join();
        ASSERT_EQ(hibak.load(), 0);
        elutasitott += visszautasitva.load();

        // Walk what the closed period holds now, as the closing does.
        if (z.allapot == ZarasEredmeny::Rendben) {
            ++lezartKor;
            ASSERT_EQ(lezart(id), vege);
            // The same start of 100 and no limit, as the desk was made, so this walk judges as the
            // closing did.
            ZarasBejaras b(Penz::egeszbol(100), {}, 0);
            // Ordered by date and number, the order in which the balances are counted.
            QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT DATUM, BEVETEL, KIADAS FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM <= ? "
                                                        "ORDER BY DATUM, SORSZAM"),
                                         {id, vege});
            while (q.next() && b.lepes(DatumErtek(q.value(0)), Penz::egysegekbol(q.value(1).toLongLong()), Penz::egysegekbol(q.value(2).toLongLong()), false)) {
            }
            // Three expenses leave 10 and a fourth would make -20, so a closed March may hold
            // three at most. A store that slipped in after the walk would show up here.
            EXPECT_EQ(b.vege(), ZarasBejaras::Folyik) << "round " << kor;
            // Every store that came after the closing was refused.
            EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {id}).toInt(),
                      6 - visszautasitva.load());
        } else {
            // The desk has no limit, so going below zero is the one refusal that can happen.
            EXPECT_EQ(z.allapot, ZarasEredmeny::Minusz);
            EXPECT_FALSE(lezart(id).isValid());
            // March stayed open in this round, so there was no reason to refuse any of the six
            // stores.
            EXPECT_EQ(visszautasitva.load(), 0);
        }
    }
    // How the rounds went, for whoever reads the run's output.
    RecordProperty("lezart_korok", lezartKor);
    // How many rounds close depends on timing, so the figures are recorded and not checked.
    RecordProperty("elutasitott_tarolasok", elutasitott);
}
