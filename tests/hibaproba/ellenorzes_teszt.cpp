// The fault harness's checks hold to faults planted on purpose: each finds
// the kind it is there for, and a sound company passes them all.

#include "allapot.h"
#include "ellenorzes.h"

#include "bench/generator.h"
#include "db/kapcsolat.h"
#include "tests/support/teszt.h"

#include <QFile>
#include <QSqlQuery>

#include <functional>

namespace zsk::teszt {
namespace {

using hibaproba::Allapot;
using hibaproba::Elteres;
using hibaproba::Valtozas;

// What the child reported against what the database holds.
TEST(Osszevetes, TellsLostExtraChangedAndPartialCommitsApart)
{
    // The lasting state all the cases start from. UGYFEL is there for the cases where a table may
    // change outside a transaction.
    Allapot modell;
    modell.tablak[QStringLiteral("PENZMOZGASOK")] = {{QStringLiteral("1"), QStringLiteral("a")}, {QStringLiteral("2"), QStringLiteral("b")}};
    modell.tablak[QStringLiteral("UGYFEL")] = {{QStringLiteral("1"), QStringLiteral("Kovács")}};
    // The commit under way: voucher 2 changed, voucher 3 new.
    const Valtozas fuggo{{QStringLiteral("PENZMOZGASOK"), {{QStringLiteral("2"), QStringLiteral("b2")}, {QStringLiteral("3"), QStringLiteral("c")}}}};
    // Plants one row in a state: a value adds or replaces it, nullopt removes it.
    const auto sor = [](Allapot &a, const char *tabla, const char *kulcs, std::optional<QString> ertek) {
        auto &t = a.tablak[QString::fromLatin1(tabla)];
        if (ertek) t[QString::fromLatin1(kulcs)] = *ertek;
        else t.erase(QString::fromLatin1(kulcs));
    };
    // The flags choose the arguments of Osszevetes: whether a commit is under way, whether it had
    // returned, and whether UGYFEL may change on its own. An empty `vart` means no difference may
    // be reported.
    struct Eset {
        const char *nev;
        std::function<void(Allapot &)> valtozas;
        bool fuggoben = false, visszatert = false, szabad = false;
        std::vector<Elteres::Fajta> vart;
    };
    // With the commit under way, voucher 2 goes from "b" to "b2" and voucher 3 appears as "c".
    // Finding "c" beside the old "b" is a commit in part, while "d" fits neither the state before
    // nor the one after and counts as an extra row. A commit that returned but is absent gives one
    // Elveszett for the whole, not one for each of its two rows.
    const Eset esetek[] = {
        {"as reported", [](Allapot &) {}, false, false, false, {}},
        {"a row gone", [&](Allapot &a) { sor(a, "PENZMOZGASOK", "1", std::nullopt); }, false, false, false, {Elteres::Elveszett}},
        {"a row nobody committed", [&](Allapot &a) { sor(a, "PENZMOZGASOK", "9", QStringLiteral("x")); }, false, false, false, {Elteres::Tobblet}},
        {"a row changed", [&](Allapot &a) { sor(a, "PENZMOZGASOK", "1", QStringLiteral("a2")); }, false, false, false, {Elteres::Mas}},
        {"the commit under way wholly there", [&](Allapot &a) { sor(a, "PENZMOZGASOK", "2", QStringLiteral("b2")); sor(a, "PENZMOZGASOK", "3", QStringLiteral("c")); },
         true, false, false, {}},
        {"the commit under way not there", [](Allapot &) {}, true, false, false, {}},
        {"a commit that returned not there", [](Allapot &) {}, true, true, false, {Elteres::Elveszett}},
        {"the commit under way in part", [&](Allapot &a) { sor(a, "PENZMOZGASOK", "3", QStringLiteral("c")); }, true, false, false, {Elteres::Reszleges}},
        {"a row of the commit under way otherwise", [&](Allapot &a) { sor(a, "PENZMOZGASOK", "3", QStringLiteral("d")); }, true, false, false,
         {Elteres::Tobblet}},
        {"a master entry added on its own", [&](Allapot &a) { sor(a, "UGYFEL", "2", QStringLiteral("Nagy")); }, false, false, true, {}},
        {"a master entry gone on its own", [&](Allapot &a) { sor(a, "UGYFEL", "1", std::nullopt); }, false, false, true, {Elteres::Elveszett}},
        {"a master entry added by nobody", [&](Allapot &a) { sor(a, "UGYFEL", "2", QStringLiteral("Nagy")); }, false, false, false, {Elteres::Tobblet}},
    };
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.nev);
        Allapot most = modell;
        e.valtozas(most);
        std::vector<Elteres::Fajta> talalt;
        for (const Elteres &t : hibaproba::Osszevetes(modell, e.fuggoben ? fuggo : Valtozas(), e.visszatert,
                                                       e.szabad ? QStringList{QStringLiteral("UGYFEL")} : QStringList(), most))
            talalt.push_back(t.fajta);
        // The whole list is compared, so a second report of the same fault fails the case as well
        // as a wrong kind.
        EXPECT_EQ(talalt, e.vart);
    }
}

// Gives each test a generated company with two desks and vouchers from 2022 on. The tests rely on
// the first desk numbering receipts and expenses apart and the second numbering them together.
class Ellenorzesek : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so without
        // this line the setup would go on without what the base was to prepare.
        if (IsSkipped() || HasFatalFailure()) return;
        cegNyitas(*modul);
        penztarak = BizonylatGeneralas(c(), {.bizonylatok = 150, .evek = 3, .kezdoEv = 2022, .penztarak = 2, .kiindulas = 11});
    }
    Kapcsolat &c() { return modul->ceges(); }
    std::vector<GeneraltPenztar> penztarak;
};

// Each planted fault, in a transaction of its own that is rolled back: the
// numbering and the totals as the rules have them, not as the program keeps them.
TEST_P(Ellenorzesek, PlantedFaultsAreFoundAndASoundCompanyPasses)
{
    // The untouched company must pass first; otherwise a fault found later could not be put down
    // to the planted change.
    EXPECT_EQ(hibaproba::SorszamHezagok(c()), QStringList());
    EXPECT_EQ(hibaproba::EvesOsszegElteresek(c()), QStringList());
    EXPECT_EQ(hibaproba::FajlEpsege(c()), QStringList());

    // The middle year of the desk that numbers both types in one sequence.
    ASSERT_FALSE(penztarak[1].kulonSorszam);
    // 2023 has a year before it, so its numbers must start at 1 whatever the desk's start numbers
    // are.
    const int p = penztarak[1].id;
    const int ev = 2023;
    std::vector<qint64> v;
    {
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT ID FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM >= ? AND DATUM <= ? ORDER BY DATUM, SORSZAM"),
                                     {p, QDate(ev, 1, 1), QDate(ev, 12, 31)});
        while (q.next()) v.push_back(q.value(0).toLongLong());
    }
    ASSERT_GE(v.size(), 3u);
    const auto datum = [&](qint64 id) { return DatumErtek(c().egyErtek(QStringLiteral("SELECT DATUM FROM PENZMOZGASOK WHERE ID = ?"), {id})); };
    // Within one day the check sorts by number, so swapping the first and last numbers of a year
    // that lay on a single day would go unnoticed.
    ASSERT_NE(datum(v.front()), datum(v.back()));
    // The desk's id is written into the text and only the two dates stay as placeholders, matching
    // the two values in `evErtekek`.
    const QString evFeltetel = QStringLiteral(" WHERE PENZTARID = %1 AND DATUM >= ? AND DATUM <= ?").arg(p);
    const QVariantList evErtekek{QDate(ev, 1, 1), QDate(ev, 12, 31)};

    struct Eset {
        const char *nev;
        QString sql;
        QVariantList ertekek;
        bool sorszam;      // the numbering's fault, else the totals'
        QString vart;
    };
    // In a year of 25 vouchers, the skipped number turns 25 into 26 after 24, and the repeat turns
    // it into 24 after 24. Adding 99 to the whole year keeps every step at one, so only the start
    // is wrong, 100 instead of 1. The two start number cases change the desk's settings and leave
    // the vouchers alone, which makes the existing 1 the wrong start. The year 2031 has no
    // vouchers, so the total inserted there has nothing to match.
    const Eset esetek[] = {
        {"a number skipped", QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 1 WHERE ID = ?"), {v.back()}, true,
         QStringLiteral("desk %1, %2: %3").arg(p).arg(ev).arg(v.size() + 1)},
        {"a number twice", QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM - 1 WHERE ID = ?"), {v.back()}, true,
         QStringLiteral("follows %1 on").arg(v.size() - 1)},
        {"numbers against the dates",
         QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = CASE WHEN ID = ? THEN %1 ELSE 1 END WHERE ID IN (?, ?)").arg(v.size()),
         {v.front(), v.front(), v.back()}, true, QStringLiteral("desk %1, %2: starts at %3").arg(p).arg(ev).arg(v.size())},
        {"a later year on the start number", QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 99") + evFeltetel, evErtekek, true,
         QStringLiteral("desk %1, %2: starts at 100").arg(p).arg(ev)},
        {"the first year not on the start number", QStringLiteral("UPDATE PENZTARAK SET INDSORSZAMBEV = 10 WHERE ID = ?"), {p}, true,
         QStringLiteral("desk %1, 2022: starts at 1").arg(p)},
        {"expenses numbered apart off their start",
         QStringLiteral("UPDATE PENZTARAK SET INDSORSZAMKIA = 5 WHERE ID = ?"), {penztarak[0].id}, true,
         QStringLiteral("desk %1, 2022 K: starts at 1").arg(penztarak[0].id)},
        {"a stored total off", QStringLiteral("UPDATE PENZMOZGAS_EVOSSZEG SET OSSZEG = OSSZEG + 1 WHERE PENZTARID = ? AND EV = ?"), {p, ev}, false,
         QStringLiteral("desk %1, %2").arg(p).arg(ev)},
        {"a stored total missing", QStringLiteral("DELETE FROM PENZMOZGAS_EVOSSZEG WHERE PENZTARID = ? AND EV = ?"), {p, ev}, false,
         QStringLiteral("stored none")},
        {"a total of no vouchers",
         QStringLiteral("INSERT INTO PENZMOZGAS_EVOSSZEG (PENZTARID, EV, ARFOLYAM, OSSZEG, DARAB) VALUES (?, 2031, 1, 500, 1)"), {p}, false,
         QStringLiteral("vouchers none")},
    };
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.nev);
        // Opened afresh for each case and never committed, so a fault does not carry over into the
        // next one. The checks use the same connection and therefore see the uncommitted change.
        Tranzakcio t(c());
        c().vegrehajtas(e.sql, e.ertekek);
        const QStringList hezagok = hibaproba::SorszamHezagok(c());
        const QStringList osszegek = hibaproba::EvesOsszegElteresek(c());
        const QStringList &talalt = e.sorszam ? hezagok : osszegek;
        EXPECT_TRUE(talalt.join(u'\n').contains(e.vart)) << talalt.join(u'\n').toStdString() << "\nexpected: " << e.vart.toStdString();
        // The other check must stay silent: the totals are not computed from SORSZAM or the start
        // numbers, nor the numbering from PENZMOZGAS_EVOSSZEG.
        EXPECT_TRUE((e.sorszam ? osszegek : hezagok).isEmpty());
    }
    // Clean results here show that the rollbacks took back every planted fault.
    EXPECT_EQ(hibaproba::SorszamHezagok(c()), QStringList());
    EXPECT_EQ(hibaproba::EvesOsszegElteresek(c()), QStringList());
}

// The change log: a row rewritten past its guards breaks the chain there; a
// voucher changed with the log's triggers off leaves the chain whole and the
// data unaccounted for. Both count as damage.
TEST_P(Ellenorzesek, ALogRewrittenAndAChangePastTheLogAreFound)
{
    EXPECT_EQ(hibaproba::NaploLancHibak(c()), QStringList());
    const qint64 id = c().egyErtek(QStringLiteral("SELECT min(ID) FROM PENZMOZGASOK")).toLongLong();
    {
        // Both engines undo schema changes with the transaction, so the rollback brings the
        // trigger back along with the customer's name.
        Tranzakcio t(c());
        if (motor() == Motor::Sqlite) c().koteg(QStringLiteral("DROP TRIGGER TR_NAPLO_PENZMOZGASOK_MOD"));
        else c().koteg(QStringLiteral("ALTER TABLE PENZMOZGASOK DISABLE TRIGGER tr_naplo"));
        c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET UGYFELNEV = 'Átírt' WHERE ID = ?"), {id});
        const QStringList hibak = hibaproba::NaploLancHibak(c());
        // One text naming the voucher's ID means that only the comparison of the data spoke up; a
        // broken chain would have added a text of its own.
        ASSERT_EQ(hibak.size(), 1) << hibak.join(u'\n').toStdString();
        EXPECT_TRUE(hibak[0].contains(QStringLiteral("(ID %1)").arg(id))) << hibak[0].toStdString();
    }
    EXPECT_EQ(hibaproba::NaploLancHibak(c()), QStringList());
    // This change is not taken back within the test, so it has to come after the checks that
    // expect a clean log.
    NaplotKezzelIr(c(), QStringLiteral("UPDATE NAPLO SET LEIRAS = 'átírva' WHERE SORSZAM = 3"));
    const QStringList hibak = hibaproba::NaploLancHibak(c());
    // Here the chain is what fails, at the rewritten row 3. The vouchers were not touched, so the
    // comparison of the data adds nothing.
    ASSERT_EQ(hibak.size(), 1) << hibak.join(u'\n').toStdString();
    EXPECT_TRUE(hibak[0].contains(QStringLiteral("Az első hibás sor: 3."))) << hibak[0].toStdString();
}

// A page of the embedded file overwritten behind the engine's back.
TEST_P(Ellenorzesek, DamagedFileIsFound)
{
    // FajlEpsege returns an empty list on the other engine, so the expectation at the end could
    // not hold there.
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the embedded engine's file";
    // The path, page size and root page are all read while the connection is still open, as the
    // file is written only after it closes.
    const QString fajl = c().fajl();
    const int lap = c().egyErtek(QStringLiteral("PRAGMA page_size")).toInt();
    const int gyoker = c().egyErtek(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'PENZMOZGASOK' LIMIT 1")).toInt();
    // Page 1 holds the file header and the schema, and damage there could keep the file from
    // opening at all. A query without a result would give 0, which is refused too.
    ASSERT_GT(gyoker, 1);
    // Moves the pages still in the write-ahead log into the main file and empties the log; a newer
    // copy of the page left there could hide the damage.
    c().koteg(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    c().bontas();
    {
        QFile f(fajl);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Pages count from 1: with 4096-byte pages and root page 5 the write begins at 4 * 4096 +
        // 8 = 16392. Skipping 8 bytes leaves the page's type in place and hits the cell pointers
        // behind it. The cast keeps the product from overflowing an int in a large file.
        ASSERT_TRUE(f.seek(qint64(gyoker - 1) * lap + 8));
        f.write(QByteArray(64, '\x5a'));
    }
    // A new connection reads the page from the disk, with nothing cached from before the damage.
    Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_serult"));
    ASSERT_TRUE(k.kapcsolodas(adatok(), QStringLiteral("zs_kasszak_Teszt")));
    EXPECT_FALSE(hibaproba::FajlEpsege(k).isEmpty());
}

ZSK_MINDKET_MOTORON(Ellenorzesek);

} // namespace
} // namespace zsk::teszt
