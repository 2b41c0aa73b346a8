// Several workstations storing vouchers of one desk at the same moment: every
// sequence stays gap-free and unique.
#include "cashbook/bizonylat.h"
#include "cashbook/sorszam.h"
#include "db/naplo.h"
#include "db/szerepkorok.h"
#include "penztarkozos.h"

#include <QSqlQuery>
#include <array>
#include <atomic>
#include <map>
#include <random>
#include <thread>

using namespace zsk;
using namespace zsk::teszt;

// Races several threads, each on its own database connection, against shared desks, then reads the
// tables back through the fixture's own connection once every thread is joined. The scenarios sit
// in member methods and the TEST_P bodies just call them, so the derived fixture repeats the same
// races with other sign-ins by overriding munkaallomasok. The desks are created before the threads
// start, and the threads share no more than desk ids, connection parameters and atomic counters.
// Sequences are checked only after the joins, by walking the rows in number order and counting
// along.
class Egyideju : public PenztarTeszt {
protected:
    // The connection parameters of each workstation.
    virtual std::vector<KapcsolatAdatok> munkaallomasok(int db) const { return std::vector<KapcsolatAdatok>(size_t(db), adatok()); }
    // Each scenario asks munkaallomasok for one entry per thread and indexes the result by thread
    // number, so an override must return at least as many entries as it is asked for.
    void mentesekVersenye();
    void modositasokVersenye();
    void szigoruPenztarVersenye();
};
ZSK_MINDKET_MOTORON(Egyideju);

// The same on a server where the workstations sign in as two ordinary users,
// each with a role of their own: the row policies and the rule trigger are
// in the way of every statement, and the desk's lock still serialises them.
class EgyidejuSzerepkorokkal : public Egyideju {
protected:
    // The order matters: the system database is opened first, then the company row and both
    // accounts are written, and the rights are applied last, with all of these in place.
    void SetUp() override
    {
        Egyideju::SetUp();
        // A skip or fatal failure in the base set-up returns from that call alone; without this
        // line the rest would run on a half-built fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        // The database name must be the one the threads later pass to kapcsolodas.
        modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Teszt', 'zs_kasszak_Teszt')"));
        for (const auto &[login, jelszo] : kFelhasznalok) TesztFiok(modul->rendszer(), login, login, jelszo);
        TelepitesJogainakAlkalmazasa(adatok(), szerepkorElotag());
    }
    std::vector<KapcsolatAdatok> munkaallomasok(int db) const override
    {
        std::vector<KapcsolatAdatok> r;
        for (int i = 0; i < db; ++i) {
            // Sign-ins alternate: of six threads 0, 2 and 4 get the first user and 1, 3 and 5 the
            // second, so the same login also competes with itself.
            const auto &[login, jelszo] = kFelhasznalok[size_t(i % 2)];
            r.push_back(SzerepkorosAdatok(adatok(), szerepkorElotag(), login, jelszo));
        }
        return r;
    }
    // SetUp creates the accounts from these pairs and munkaallomasok signs in with them. The i % 2
    // there relies on there being two.
    static inline const std::array<std::pair<QString, QString>, 2> kFelhasznalok{
        {{QStringLiteral("anna"), QStringLiteral("Anna-1")}, {QStringLiteral("Béla"), QStringLiteral("Béla-2")}}};
};
// GoogleTest instantiates each fixture class separately, so the derived one needs its own line; it
// names Postgres alone, as SQLite has no roles to sign in with.
INSTANTIATE_TEST_SUITE_P(Kiszolgalo, EgyidejuSzerepkorokkal, ::testing::Values(Motor::Postgres), MotorNevado());

// A TEST_P belongs to the fixture it names and is not inherited by derived ones, hence every
// scenario is listed once per fixture.
TEST_P(Egyideju, ConcurrentSavesKeepSequencesGapFree) { mentesekVersenye(); }
TEST_P(EgyidejuSzerepkorokkal, ConcurrentSavesKeepSequencesGapFree) { mentesekVersenye(); }
TEST_P(Egyideju, DeletesMovesAndExchangesRacingSavesKeepSequences) { modositasokVersenye(); }
TEST_P(EgyidejuSzerepkorokkal, DeletesMovesAndExchangesRacingSavesKeepSequences) { modositasokVersenye(); }
TEST_P(Egyideju, StrictDeskNeverGoesBelowZeroUnderConcurrentExpenses) { szigoruPenztarVersenye(); }
TEST_P(EgyidejuSzerepkorokkal, StrictDeskNeverGoesBelowZeroUnderConcurrentExpenses) { szigoruPenztarVersenye(); }

void Egyideju::mentesekVersenye()
{
    const int folyo = penztar({.nev = QStringLiteral("Folyó")});
    const int kulon = penztar({.nev = QStringLiteral("Külön"), .kulon = true});
    constexpr int kSzalak = 6;
    constexpr int kMentes = 25;
    const std::vector<KapcsolatAdatok> a = munkaallomasok(kSzalak);
    // Threads count their failures here instead of asserting: a fatal assertion would only leave
    // the lambda, not the test.
    std::atomic<int> hibak{0};
    std::vector<std::thread> szalak;
    for (int sz = 0; sz < kSzalak; ++sz) {
        // The thread number is captured by value because the loop changes it while threads are
        // starting. Everything else is captured by reference, which holds because all threads are
        // joined before these locals go away.
        szalak.emplace_back([&, sz] {
            // Each workstation has its own connection.
            Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_egyideju_%1").arg(sz));
            if (!k.kapcsolodas(a[size_t(sz)], QStringLiteral("zs_kasszak_Teszt"))) {
                ++hibak;
                return;
            }
            // A fixed seed per thread makes each workstation draw the same vouchers in every run;
            // only the interleaving differs.
            std::mt19937 r(1234u + unsigned(sz));
            for (int i = 0; i < kMentes; ++i) {
                Bizonylat b;
                b.penztarId = (i % 2) ? folyo : kulon;
                b.tipus = (r() % 2) ? QStringLiteral("B") : QStringLiteral("K");
                // Days stop at 28 so that every month accepts them. The dates come in random order
                // over two years, so a save often lands before vouchers already stored, and the
                // numbers must still follow the dates.
                b.datum = QDate(2023 + int(r() % 2), 1 + int(r() % 12), 1 + int(r() % 28));
                b.ugyfelnev = QStringLiteral("Szál %1").arg(sz);
                b.tetelek[0] = {QStringLiteral("X"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(10)};
                b.osszesen = Penz::egeszbol(10);
                b.arfolyam = 1;
                // An exception that escaped the thread function would end the whole program, so it
                // is turned into a count.
                try {
                    if (BizonylatMentes(k, b) != MentesEredmeny::Rendben) ++hibak;
                } catch (const ZskHiba &) {
                    ++hibak;
                }
            }
            k.bontas();
        });
    }
    for (auto &t : szalak) t.join();
    // Fatal, because the row counts below are right only if every save succeeded.
    ASSERT_EQ(hibak.load(), 0);

    for (const int id : {folyo, kulon}) {
        const bool kulonSz = id == kulon;
        // ORDER BY 1 sorts by the year expression. The type joins the sort only where receipts and
        // expenses are numbered apart; otherwise both share one run of numbers.
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT %1, TIPUS, SORSZAM, DATUM FROM PENZMOZGASOK WHERE PENZTARID = ? ORDER BY 1, %2 SORSZAM")
                                         .arg(c().ev(QStringLiteral("DATUM")), kulonSz ? QStringLiteral("TIPUS,") : QString()),
                                     {id});
        std::map<std::pair<int, QString>, int> vart;
        std::map<std::pair<int, QString>, QDate> utolsoDatum;
        int db = 0;
        while (q.next()) {
            const auto kulcs = std::make_pair(q.value(0).toInt(), kulonSz ? q.value(1).toString() : QString());
            // A new key starts from 0, so the first number expected is 1. Stored numbers 1, 2, 4
            // fail at the third row, where 3 is expected, and so do 1, 2, 2: one comparison finds
            // both gaps and doubles.
            const int v = ++vart[kulcs];
            ASSERT_EQ(q.value(2).toInt(), v) << "desk " << id << " year " << kulcs.first;
            // Numbers follow the dates.
            const QDate d = DatumErtek(q.value(3));
            // The first row of a key is compared with a null QDate, which sorts before every valid
            // date. Equal dates are allowed.
            ASSERT_GE(d, utolsoDatum[kulcs]);
            utolsoDatum[kulcs] = d;
            ++db;
        }
        // Odd saves go to the continuous desk, even ones to the separate one.
        EXPECT_EQ(db, kSzalak * (id == folyo ? kMentes / 2 : kMentes - kMentes / 2));
    }
    // The workstations appended to the change log one at a time: one unbroken chain, a row for every save.
    const NaploEllenorzesEredmeny n = NaploLancEllenorzes(c(), {});
    EXPECT_TRUE(n.ep) << NaploEllenorzesSzoveg(n).toStdString();
    // Exactly 6 x 25 = 150, so a save logged twice fails as well as one not logged.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE ESEMENY = 'Bizonylat rögzítése'")).toInt(), kSzalak * kMentes);
}

namespace {

// Every desk's sequences gap-free per year (and type when numbered apart), in date order.
void SorozatEllenorzes(Kapcsolat &c, int penztarId, bool kulon)
{
    // No row count is checked here, since random deletes leave no fixed total. A failed ASSERT
    // returns from this helper only, so the caller still checks its other desk.
    QSqlQuery q = c.lekerdezes(QStringLiteral("SELECT %1, TIPUS, SORSZAM, DATUM FROM PENZMOZGASOK WHERE PENZTARID = ? ORDER BY 1, %2 SORSZAM")
                                   .arg(c.ev(QStringLiteral("DATUM")), kulon ? QStringLiteral("TIPUS,") : QString()),
                               {penztarId});
    std::map<std::pair<int, QString>, int> vart;
    std::map<std::pair<int, QString>, QDate> utolsoDatum;
    while (q.next()) {
        const auto kulcs = std::make_pair(q.value(0).toInt(), kulon ? q.value(1).toString() : QString());
        ASSERT_EQ(q.value(2).toInt(), ++vart[kulcs]) << "desk " << penztarId << " year " << kulcs.first;
        const QDate d = DatumErtek(q.value(3));
        ASSERT_GE(d, utolsoDatum[kulcs]) << "desk " << penztarId;
        utolsoDatum[kulcs] = d;
    }
}

} // namespace

// Saves, deletes, date moves and exchanges of several workstations on the same
// desks at once: each takes the desk's numbering lock first and reads its
// voucher again under it, so no number is lost, doubled or out of date order.
void Egyideju::modositasokVersenye()
{
    const int folyo = penztar({.nev = QStringLiteral("Folyó")});
    const int kulon = penztar({.nev = QStringLiteral("Külön"), .kulon = true});
    // Gives each desk 15 vouchers to begin with, so that deletes, moves and exchanges find
    // something from the first step.
    for (int i = 0; i < 30; ++i) bizonylat(i % 2 ? folyo : kulon, i % 3 ? "B" : "K", QDate(2024, 1 + i % 6, 1 + i % 5), 10);
    constexpr int kSzalak = 5;
    constexpr int kLepes = 40;
    const std::vector<KapcsolatAdatok> a = munkaallomasok(kSzalak);
    std::atomic<int> hibak{0};
    std::vector<std::thread> szalak;
    for (int sz = 0; sz < kSzalak; ++sz) {
        szalak.emplace_back([&, sz] {
            Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_verseny_%1").arg(sz));
            if (!k.kapcsolodas(a[size_t(sz)], QStringLiteral("zs_kasszak_Teszt"))) {
                ++hibak;
                return;
            }
            std::mt19937 r(777u + unsigned(sz));
            // Picks one of the first 20 vouchers by id, without any lock, so it may be changed or
            // gone by the time it is used. When the offset passes the last row the result is 0 and
            // the caller skips the step.
            auto veletlen = [&](int penztarId) -> qint64 {
                const QVariant v = k.egyErtek(QStringLiteral("SELECT ID FROM PENZMOZGASOK WHERE PENZTARID = ? ORDER BY ID LIMIT 1 OFFSET ?"),
                                              {penztarId, int(r() % 20)});
                return v.isValid() ? v.toLongLong() : 0;
            };
            for (int i = 0; i < kLepes; ++i) {
                const int p = (r() % 2) ? folyo : kulon;
                // Only 30 different dates are possible, so the threads keep meeting on the same
                // days and in the same sequences.
                const QDate d(2024, 1 + int(r() % 6), 1 + int(r() % 5));
                try {
                    switch (r() % 4) {
                    case 0: {
                        Bizonylat b;
                        b.penztarId = p;
                        b.tipus = (r() % 2) ? QStringLiteral("B") : QStringLiteral("K");
                        b.datum = d;
                        b.ugyfelnev = QStringLiteral("Szál %1").arg(sz);
                        b.tetelek[0] = {QStringLiteral("X"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(10)};
                        b.osszesen = Penz::egeszbol(10);
                        b.arfolyam = 1;
                        // A new voucher has no earlier state to conflict with, so anything but
                        // success is an error. The other branches ignore their results, because
                        // losing the race to another thread is a normal outcome there.
                        if (BizonylatMentes(k, b) != MentesEredmeny::Rendben) ++hibak;
                        break;
                    }
                    case 1:
                        if (const qint64 id = veletlen(p)) BizonylatTorles(k, id);
                        break;
                    case 2:
                        if (const qint64 id = veletlen(p)) {
                            if (auto b = BizonylatOlvasas(k, id)) {
                                // Must be taken before the date is changed: it carries the date,
                                // number and build number as read, against which the save can
                                // notice another workstation's change.
                                const Eredeti e{b->datum, b->sorszam, b->buildno};
                                b->datum = d;
                                BizonylatMentes(k, *b, e); // refused when another changed it meanwhile
                            }
                        }
                        break;
                    default:
                        if (const qint64 id = veletlen(p)) {
                            const QVariant bn = k.egyErtek(QStringLiteral("SELECT BUILDNO FROM PENZMOZGASOK WHERE ID = ?"), {id});
                            // The voucher may have been deleted since its id was picked; then no
                            // build number comes back and there is nothing to exchange.
                            if (bn.isValid()) SorszamCsere(k, p, id, bn.toInt(), r() % 2, {}, true);
                        }
                        break;
                    }
                } catch (const ZskHiba &e) {
                    ADD_FAILURE() << e.szoveg().toStdString();
                    ++hibak;
                }
            }
            k.bontas();
        });
    }
    for (auto &t : szalak) t.join();
    // Not fatal, so the sequences are still examined after an error.
    EXPECT_EQ(hibak.load(), 0);
    // The last argument must agree with how the desk was created, as it decides whether the type
    // is part of the key.
    SorozatEllenorzes(c(), folyo, false);
    SorozatEllenorzes(c(), kulon, true);
}

// Two expenses saved at once on a strict desk: the balance check runs under the
// desk's lock, so they cannot together take the day below zero.
void Egyideju::szigoruPenztarVersenye()
{
    TesztOra ora;
    // The clock stands on the day of the vouchers, so the outcome does not depend on when the test
    // is run.
    ora.ido = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
    OraBeallitas(&ora);
    const int p = penztar({.nev = QStringLiteral("Szigorú"), .nyito = 100});
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 1 WHERE ID = ?"), {p});
    constexpr int kSzalak = 4;
    const std::vector<KapcsolatAdatok> a = munkaallomasok(kSzalak);
    std::atomic<int> rendben{0}, elutasitva{0};
    std::vector<std::thread> szalak;
    for (int sz = 0; sz < kSzalak; ++sz) {
        szalak.emplace_back([&, sz] {
            Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_szigoru_%1").arg(sz));
            // A thread that cannot connect raises neither counter, and the refusals then fall
            // short of the three expected below.
            if (!k.kapcsolodas(a[size_t(sz)], QStringLiteral("zs_kasszak_Teszt"))) return;
            Bizonylat b;
            b.penztarId = p;
            b.tipus = QStringLiteral("K");
            b.datum = QDate(2024, 3, 7);
            b.ugyfelnev = QStringLiteral("Szál %1").arg(sz);
            // The desk opens at 100: the first expense leaves 40 and a second would leave -20, so
            // exactly one of the four fits.
            b.tetelek[0] = {QStringLiteral("X"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(60)};
            b.osszesen = Penz::egeszbol(60);
            b.arfolyam = 1;
            QString uzenet;
            const MentesEredmeny e = BizonylatMentes(k, b, std::nullopt, &uzenet);
            if (e == MentesEredmeny::Rendben) ++rendben;
            // The text is compared too, so a refusal for some other reason is not counted.
            if (e == MentesEredmeny::Elutasitva && uzenet == u"A zsebkassza egyenlege nem mehet mínuszba!") ++elutasitva;
            k.bontas();
        });
    }
    for (auto &t : szalak) t.join();
    EXPECT_EQ(rendben.load(), 1);
    EXPECT_EQ(elutasitva.load(), kSzalak - 1);
    // Confirms from the table that the refused saves stored nothing: one expense of 60, not 120 or
    // more.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT sum(KIADAS) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {p}).toLongLong(),
              Penz::egeszbol(60).egysegek());
}
