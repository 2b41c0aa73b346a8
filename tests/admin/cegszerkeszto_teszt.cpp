// The company editor: validation, saving, new databases with or without copied tables.
#include "admin/cegekmodform.h"
#include "admin/cegszerkeszto.h"
#include "db/beallitasok.h"
#include "db/rekord.h"
#include "tests/support/teszt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

using namespace zsk;
using namespace zsk::teszt;

// The tests save companies through CegSzerkeszto or its window, then check the outcome in the
// databases with direct SQL and in uzenetek, which gathers the messages shown. uj creates a
// company and nyit opens the database that came with it, so a test can alter a source company,
// copy it and look into the copy. Messages pile up over a test, so an exact comparison needs
// either uzenetek.torles() beforehand or a start where nothing has been said yet.
class Cegszerk : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that method alone, so it has to
        // be asked for here before the system database is opened through modul.
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
    }
    // Saves a new company, marked by id 0, and returns the record as mentes left it. mentes
    // changes its argument: callers rely on the trimmed name, the id and the database name it
    // filled in. A refused save does not stop the test; the messages shown are printed with the
    // failure.
    CegAdatok uj(const QString &nev, const CegMasolas &m = {})
    {
        CegSzerkeszto sz(*modul);
        CegAdatok c{0, nev, QString(), 0};
        EXPECT_TRUE(sz.mentes(c, m)) << uzenetek.szovegek().join(u'|').toStdString();
        return c;
    }
    // Opens a company database on its own connection.
    std::unique_ptr<Kapcsolat> nyit(const QString &adatbazis)
    {
        // The connection name contains the database name, so a source and its copy can be open
        // side by side. Two live connections to the same database would ask for the same name. The
        // caller owns the connection.
        auto k = std::make_unique<Kapcsolat>(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_") + adatbazis);
        EXPECT_TRUE(k->kapcsolodas(modul->adatok, adatbazis));
        return k;
    }
    // Returns the first column of the result as text, NULL as an empty string, in the order the
    // query gives. A query that may return several rows needs an ORDER BY for a stable comparison.
    QStringList oszlop(Kapcsolat &k, const QString &sql)
    {
        QStringList r;
        QSqlQuery q = k.lekerdezes(sql);
        while (q.next()) r << q.value(0).toString();
        return r;
    }
};
ZSK_MINDKET_MOTORON(Cegszerk);

TEST_P(Cegszerk, ValidationAndRenaming)
{
    CegSzerkeszto sz(*modul);
    // The fields are id, name, database and buildno. A name of three blanks is empty once trimmed
    // and is refused as such.
    CegAdatok c{0, QStringLiteral("   "), QString(), 0};
    EXPECT_FALSE(sz.mentes(c, {}));
    const CegAdatok elso = uj(QStringLiteral("  Kovács és Társa Kft.  "));
    EXPECT_EQ(elso.cegnev, QStringLiteral("Kovács és Társa Kft."));
    // The database name is a prefix plus the company name without blanks, accented letters and the
    // full stop: "Kovács és Társa Kft." leaves Kovcs, s, Trsa and Kft, joined as KovcssTrsaKft.
    EXPECT_EQ(elso.adatbazis, QStringLiteral("zs_kasszak_KovcssTrsaKft"));
    // Differs from the stored name in case alone, accented letters included. SQLite's built-in
    // case folding covers plain ASCII letters, so a simple comparison in SQL would let this name
    // through there.
    CegAdatok masik{0, QStringLiteral("KOVÁCS ÉS TÁRSA KFT."), QString(), 0};
    EXPECT_FALSE(sz.mentes(masik, {}));
    CegAdatok arf{0, QStringLiteral("Új"), QString(), 0};
    // Rates are requested without desks. The save is refused before a company is entered, which
    // the count of one CEGEK row below confirms.
    EXPECT_FALSE(sz.mentes(arf, {.be = true, .forrasCegId = elso.id, .arfolyamok = true}));
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("Kérem, adja meg a cég nevét!"), QStringLiteral("Ilyen cégnév már szerepel a nyilvántartásban!"),
                                                QStringLiteral("Az árfolyamok átvétele csak a pénztárak átvételével együtt lehetséges!")}));
    EXPECT_EQ(RekordokSzama(modul->rendszer(), QStringLiteral("ID"), QStringLiteral("CEGEK")), 1);

    // Renaming keeps the database; someone else's change is refused.
    auto c2 = sz.betoltes(elso.id);
    ASSERT_TRUE(c2);
    c2->cegnev = QStringLiteral("Kovács Kft.");
    ASSERT_TRUE(sz.mentes(*c2, {}));
    EXPECT_EQ(sz.betoltes(elso.id)->adatbazis, QStringLiteral("zs_kasszak_KovcssTrsaKft"));
    EXPECT_EQ(sz.betoltes(elso.id)->buildno, 1);
    CegAdatok regi = *c2;
    // The rename took the row to buildno 1. A record still carrying 0 stands for one read before
    // the rename, and its save would undo that change.
    regi.buildno = 0;
    uzenetek.torles();
    EXPECT_FALSE(sz.mentes(regi, {}));
    // With the row gone, mentes has to tell a deleted company from a changed one, and betoltes
    // returns an empty optional with a message of its own.
    modul->rendszer().vegrehajtas(QStringLiteral("DELETE FROM CEGEK WHERE ID = ?"), {elso.id});
    EXPECT_FALSE(sz.mentes(*c2, {}));
    EXPECT_FALSE(sz.betoltes(elso.id));
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("A cég adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"),
                                                QStringLiteral("Ezt a céget egy másik felhasználó kitörölte, így a mentés nem lehetséges!"),
                                                QStringLiteral("Ezt a céget egy másik felhasználó törölte a rendszerből!")}));
}

// Another workstation renames the company in a transaction of its own while
// this one saves: the save waits for it and then refuses, never overwrites.
TEST_P(Cegszerk, SaveRacingAnotherWorkstationIsRefused)
{
    const CegAdatok c = uj(QStringLiteral("Verseny Kft."));
    uzenetek.torles();
    Kapcsolat masik(KapcsolatSzerep::Rendszer, QStringLiteral("zsk_teszt_masik"));
    ASSERT_TRUE(masik.kapcsolodas(modul->adatok, RendszerAdatbazisNev()));
    // The update stays uncommitted until jovahagyas below, so the other save runs into a held lock
    // and not into a finished change.
    masik.tranzakcioKezdes();
    masik.vegrehajtas(QStringLiteral("UPDATE CEGEK SET CEGNEV = 'Másik Kft.', BUILDNO = BUILDNO + 1 WHERE ID = ?"), {c.id});
    // -1 means the thread has not finished, -2 that it could not connect, 0 a refused save and 1 a
    // successful one. Expecting exactly 0 keeps a failed connection from passing as a refusal.
    std::atomic<int> eredmeny{-1};
    std::thread mento([&] {
        // A Qt database connection belongs to the thread that opened it, so the thread builds its
        // own AdatModul and shares just the connection settings.
        AdatModul m;
        m.adatok = modul->adatok;
        if (!m.rendszer().kapcsolodas(m.adatok, RendszerAdatbazisNev())) {
            eredmeny = -2;
            return;
        }
        CegSzerkeszto sz(m);
        // This copy carries the buildno from before the other workstation's update, so the
        // counters differ once that update is committed.
        CegAdatok sajat = c;
        sajat.cegnev = QStringLiteral("Saját Kft.");
        eredmeny = sz.mentes(sajat, {}) ? 1 : 0;
    });
    // The save must be waiting for the other transaction before that one commits.
    if (motor() == Motor::Postgres) {
        // Polls until some lock request is waiting, at most 200 times with 50 ms between, about
        // ten seconds. After that the test goes on regardless and the final checks decide.
        for (int i = 0; i < 200 && modul->rendszer().egyErtek(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")).toInt() == 0; ++i)
            QThread::msleep(50);
    } else {
        // SQLite has no view that lists waiting locks, so a fixed pause gives the thread time to
        // reach its save.
        QThread::msleep(700);
    }
    // The commit has to come before the join: the thread may be waiting for this very transaction,
    // and joining first would leave both sides waiting.
    masik.jovahagyas();
    mento.join();
    masik.bontas();
    EXPECT_EQ(eredmeny.load(), 0);
    EXPECT_EQ(modul->rendszer().egyErtek(QStringLiteral("SELECT CEGNEV FROM CEGEK WHERE ID = ?"), {c.id}).toString(), QStringLiteral("Másik Kft."));
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("A cég adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"));
}

// A source deleted meanwhile, and closed periods that could not be cleared in
// the copy, are both said; neither passes in silence.
TEST_P(Cegszerk, CopyingReportsAGoneSourceAndClosedPeriodsLeftBehind)
{
    const CegAdatok forras = uj(QStringLiteral("Forrás"));
    // Removes the row in CEGEK but leaves the company's own database in place, which is why nyit
    // can still open it further down.
    modul->rendszer().vegrehajtas(QStringLiteral("DELETE FROM CEGEK WHERE ID = ?"), {forras.id});
    uzenetek.torles();
    CegSzerkeszto sz(*modul);
    CegAdatok c{0, QStringLiteral("Másolat"), QString(), 0};
    // The save still succeeds: the new company is entered, and just the copying is dropped, with a
    // message.
    EXPECT_TRUE(sz.mentes(c, {.be = true, .forrasCegId = forras.id, .penztarak = true}));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az adatok átvételének forrásául választott céget időközben egy másik felhasználó "
                                                              "törölte, így az adatok átvétele nem lehetséges!\rAz új cég adatbázisa az első "
                                                              "belépéskor jön létre.")});

    // A copy whose closed periods cannot be cleared loses the copied desks.
    auto k = nyit(forras.adatbazis);
    // Has to run before the trigger below exists, because that trigger would refuse this update
    // too.
    k->vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ?"), {QDate(2024, 1, 31)});
    if (motor() == Motor::Sqlite) {
        // The trigger makes the database itself reject updates of desks while deletes still pass,
        // which the fallback of removing the desks depends on. PostgreSQL needs a separate
        // function for the trigger body.
        k->koteg(QStringLiteral("CREATE TRIGGER TILTO BEFORE UPDATE ON PENZTARAK BEGIN SELECT RAISE(ABORT, 'tiltva'); END"));
    } else {
        k->koteg(QStringLiteral("CREATE FUNCTION tilto() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'tiltva'; END $$"));
        k->koteg(QStringLiteral("CREATE TRIGGER tilto BEFORE UPDATE ON PENZTARAK FOR EACH ROW EXECUTE FUNCTION tilto()"));
    }
    uzenetek.torles();
    // Called directly, with the source's database in the role of the copy. It reports failure and
    // leaves no desks behind, since desks with a closed period must not stay in a new company.
    EXPECT_FALSE(LezartIdoszakokTorlese(*k));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A pénztárak lezárt időszakának törlése az új cégben nem sikerült, ezért a pénztárak "
                                                              "(és az árfolyamok) nem lettek átvéve!")});
    EXPECT_EQ(RekordokSzama(*k, QStringLiteral("ID"), QStringLiteral("PENZTARAK")), 0);
}

TEST_P(Cegszerk, CopyingKeepsDeskIdsAndDropsWhatMustNotTravel)
{
    const CegAdatok forras = uj(QStringLiteral("Forrás"));
    {
        // The inner block destroys this connection before the copying starts. PENZTARAK already
        // holds desk 1, so the six inserts below take the ids 2 to 7.
        auto f = nyit(forras.adatbazis);
        // Desks 1, 4 and 7 (2, 3, 5, 6 deleted), a closed period, rates, settings with a build stamp.
        for (int i = 2; i <= 7; ++i)
            f->vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, LEZARTIDOSZAK) VALUES (?, 'EUR', ?)"),
                           {QStringLiteral("Pénztár %1").arg(i), QDate(2024, 1, 31)});
        f->vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK WHERE ID IN (2, 3, 5, 6)"));
        // A counter other than 0, so the check on the copy can tell a reset buildno from one
        // carried over.
        f->vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET BUILDNO = 9"));
        f->vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 391.5)"), {QDate(2024, 3, 1)});
        f->vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Partner Kft.')"));
        f->vegrehajtas(QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('CEG_ADOSZAM', '123')"));
    }
    const CegAdatok masolat = uj(QStringLiteral("Másolat"), {.be = true, .forrasCegId = forras.id, .penztarak = true, .arfolyamok = true,
                                                              .ugyfel = true, .beallitasok = true});
    auto m = nyit(masolat.adatbazis);
    // Ids are kept with their gaps; renumbering on the way would give 1, 2, 3.
    EXPECT_EQ(oszlop(*m, QStringLiteral("SELECT ID FROM PENZTARAK ORDER BY ID")), (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("7")}));
    EXPECT_EQ(m->egyErtek(QStringLiteral("SELECT count(*) FROM PENZTARAK WHERE LEZARTIDOSZAK IS NOT NULL OR BUILDNO <> 0")).toInt(), 0);
    EXPECT_EQ(oszlop(*m, QStringLiteral("SELECT DEVIZANEM FROM ARFOLYAM")), QStringList{QStringLiteral("EUR")});
    EXPECT_EQ(oszlop(*m, QStringLiteral("SELECT MEGNEVEZES FROM UGYFEL")), QStringList{QStringLiteral("Partner Kft.")});
    // Titles were not ticked and a copied company gets no initial rows.
    EXPECT_EQ(m->egyErtek(QStringLiteral("SELECT count(*) FROM JOGCIM")).toInt(), 0);
    EXPECT_EQ(BeallitasOlvasas(*m, QStringLiteral("CEG_ADOSZAM")), QStringLiteral("123"));
    // The last argument is what comes back when the key is not there, so "nincs" shows that the
    // build stamp stayed behind although other settings were copied.
    EXPECT_EQ(BeallitasOlvasas(*m, QStringLiteral("Build"), QStringLiteral("nincs")), QStringLiteral("nincs"));
    // New desks continue after the copied keys.
    EXPECT_EQ(m->beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('Új', 'Ft')")), 8);
}

TEST_P(Cegszerk, ADifferentStructureIsRefusedAndTheTargetStaysEmpty)
{
    const CegAdatok forras = uj(QStringLiteral("Forrás"));
    {
        auto f = nyit(forras.adatbazis);
        // Gives the table a row to lose, so the count of 0 in the copy has a meaning. The extra
        // column then makes the two structures differ.
        f->vegrehajtas(QStringLiteral("INSERT INTO SZOVEGTORZS (TIPUS, MEGNEVEZES) VALUES ('B', 'Régi szöveg')"));
        f->koteg(QStringLiteral("ALTER TABLE SZOVEGTORZS ADD EXTRA integer NULL"));
    }
    // uj expects the save to succeed, so a refused table costs a message and its own contents, not
    // the new company.
    const CegAdatok masolat = uj(QStringLiteral("Másolat"), {.be = true, .forrasCegId = forras.id, .jogcim = true, .szovegtorzs = true});
    EXPECT_EQ(uzenetek.szovegek(),
              QStringList{QStringLiteral("Az átvenni kívánt SZOVEGTORZS tábla adatstruktúrája elavult vagy nem megfelelő, ezért annak tartalma nem vehető át!")});
    auto m = nyit(masolat.adatbazis);
    EXPECT_EQ(m->egyErtek(QStringLiteral("SELECT count(*) FROM SZOVEGTORZS")).toInt(), 0);
    // Refusal goes table by table. A copied company gets no initial rows of its own, so these 8
    // titles must have come from the source.
    EXPECT_EQ(m->egyErtek(QStringLiteral("SELECT count(*) FROM JOGCIM")).toInt(), 8);
}

TEST_P(Cegszerk, EditorWindowCreatesACompany)
{
    TCegekModForm elso(*modul, 0, false);
    EXPECT_EQ(elso.windowTitle(), QStringLiteral("Új cég rögzítése"));
    EXPECT_EQ(elso.findChild<QCheckBox *>(QStringLiteral("AtvetelCheck")), nullptr); // the first company copies nothing
    elso.show();
    QTest::keyClicks(elso.findChild<QLineEdit *>(QStringLiteral("CegnevEdit")), QStringLiteral("Ablak Kft."));
    QTest::keyClick(&elso, Qt::Key_F10);
    EXPECT_EQ(elso.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    // Fatal, because the last window of this test is opened with this id, and 0 would open an
    // editor for a new company instead.
    ASSERT_GT(elso.cegId(), 0);

    // One company exists by now, so the same window offers copying. The box for desks stays
    // disabled until the main copying box is ticked.
    TCegekModForm masodik(*modul, 0, false);
    auto *atvetel = masodik.findChild<QCheckBox *>(QStringLiteral("AtvetelCheck"));
    ASSERT_NE(atvetel, nullptr);
    auto *penztarak = masodik.findChild<QCheckBox *>(QStringLiteral("PenztarakCheck"));
    EXPECT_FALSE(penztarak->isEnabled());
    atvetel->setChecked(true);
    EXPECT_TRUE(penztarak->isEnabled());
    masodik.show();
    // F10 with the name left empty goes through the same check as a direct save, and the dialog is
    // not accepted.
    QTest::keyClick(&masodik, Qt::Key_F10);
    EXPECT_NE(masodik.result(), QDialog::Accepted);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Kérem, adja meg a cég nevét!"));

    TCegekModForm modosit(*modul, elso.cegId(), false);
    EXPECT_EQ(modosit.windowTitle(), QStringLiteral("Cég módosítása"));
    EXPECT_EQ(modosit.findChild<QLineEdit *>(QStringLiteral("CegnevEdit"))->text(), QStringLiteral("Ablak Kft."));
}
