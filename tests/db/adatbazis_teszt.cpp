// The data store on both engines: opening and creating databases, the schema
// check and its upgrades, the collation, bound values and the script runner.
#include "db/beallitasok.h"
#include "db/forintosszeg.h"
#include "db/magyar.h"
#include "db/penz.h"
#include "db/rekord.h"
#include "db/sema.h"
#include "db/szkriptek.h"
#include "db/szoveg.h"
#include "tests/support/fajlhiba.h"
#include "tests/support/teszt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// The embedded engine's files go through a layer that can fail them.
const bool fajlReteg = [] {
    // Runs while the program's static objects are set up, before main and so before a test opens a
    // database. The returned value just gives the variable something to hold.
    FajlHibaTelepites();
    return true;
}();

// Every row of every table as text, to prove that a run changed nothing.
QString tartalom(Kapcsolat &k)
{
    // Two snapshots are compared as plain text, so the table name, the field ends and the row ends
    // are marked in it.
    QString s;
    for (const QString &t : k.tablak()) {
        s += t + u'\n';
        // A table name cannot be a bound value, so it goes into the statement through Azonosito.
        // Ordering by the first column keeps the snapshot independent of the order in which the
        // engine stores rows.
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(Azonosito(t)));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) s += q.value(i).toString() + u'|';
            s += u'\n';
        }
    }
    return s;
}

// The first column of the result as texts, in the order the statement gives, so that results
// compare with a QStringList.
QStringList oszlop(Kapcsolat &k, const QString &sql, const QVariantList &ertekek = {})
{
    QStringList r;
    QSqlQuery q = k.lekerdezes(sql, ertekek);
    while (q.next()) r << q.value(0).toString();
    return r;
}

// The Hungarian comparison the other way round: an earlier order of the texts.
int forditottRendezes(void *, int n1, const void *s1, int n2, const void *s2)
{
    // SQLite passes lengths with texts that need not end in a zero, hence n1 and n2. Negating
    // swaps smaller and larger but leaves equal texts equal, so it is still a valid order.
    return -MagyarOsszehasonlitas(QString::fromUtf8(static_cast<const char *>(s1), n1), QString::fromUtf8(static_cast<const char *>(s2), n2));
}

// The indexes of the voucher table in capitals, so that one list fits both engines. The filters
// drop the indexes the engines make themselves, such as those behind primary keys.
QStringList indexek(Kapcsolat &k)
{
    const QString sql = k.motor() == Motor::Sqlite
        ? QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'PENZMOZGASOK' AND name NOT LIKE 'sqlite%' ORDER BY 1")
        : QStringLiteral("SELECT upper(indexname) FROM pg_indexes WHERE tablename = 'penzmozgasok' AND indexname LIKE 'ix%' ORDER BY 1");
    return oszlop(k, sql);
}

// The server ends the session `pid` (its pg_backend_pid()), as an administrator or a restart would.
void munkamenetVege(AdatModul &m, const QVariant &pid)
{
    Kapcsolat &sz = m.szerver();
    ASSERT_TRUE(SzerverKapcsolodas(m, sz, m.adatok.jelszo, m.adatok.felhasznalo, false, QStringLiteral("master")));
    sz.egyErtek(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid});
    sz.bontas();
}

} // namespace

// Empty on purpose of use: it gives these tests a suite name, while everything they need comes
// from MotorTeszt.
class Adatbazis : public MotorTeszt {};
ZSK_MINDKET_MOTORON(Adatbazis);

TEST_P(Adatbazis, SystemDatabaseIsCreatedWithTheAdministrator)
{
    rendszerNyitas(*modul);
    Kapcsolat &r = modul->rendszer();
    EXPECT_EQ(r.tablak(),
              (QStringList{QStringLiteral("CEGEK"), QStringLiteral("FELHASZNALOK"), QStringLiteral("JOGOSULTSAGOK"), QStringLiteral("NAPLO")}));
    EXPECT_EQ(oszlop(r, QStringLiteral("SELECT LOGINNAME || '/' || PASSWORD || '/' || FULLNAME FROM FELHASZNALOK")),
              QStringList{QStringLiteral("Rendszergazda//Rendszergazda")});
    EXPECT_GE(r.mezoHossz(QStringLiteral("FELHASZNALOK"), QStringLiteral("PASSWORD")), 128);
    EXPECT_FALSE(modul->szerver().nyitva());
    if (motor() == Motor::Sqlite) {
        // The first start makes the data folder and the file for this account alone, its logs too.
        const QString fajl = AdatbazisFajl(modul->adatok.adatmappa, RendszerAdatbazisNev());
        EXPECT_TRUE(QFile::exists(fajl + QStringLiteral("-wal")));
        EXPECT_TRUE(QFile::exists(fajl + QStringLiteral("-shm")));
        SajatFajlok(modul->adatok.adatmappa);
    }

    // A second start opens the same database and adds nothing.
    const QString elotte = tartalom(r);
    AdatModul masik;
    masik.adatok = adatok();
    rendszerNyitas(masik);
    EXPECT_EQ(tartalom(masik.rendszer()), elotte);
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
}

TEST_P(Adatbazis, FilesOfEarlierBuildsBecomeTheOwnersOnOpening)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the embedded engine's folder and files";
    // Earlier builds left the folder 0755 and the files 0644. A folder the
    // administrator chose keeps its mode; its files are tightened all the same.
    const struct { const char *nev; QString mappa; int mappaMod; } esetek[] = {
        {"default folder", FelhasznaloiAdatmappa(), 0700},
        {"chosen folder", ut(QStringLiteral("valasztott")), 0755},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.nev);
        KapcsolatAdatok a = adatok();
        a.adatmappa = e.mappa;
        const QString fajl = AdatbazisFajl(a.adatmappa, RendszerAdatbazisNev());
        const QStringList fajlok{fajl, fajl + QStringLiteral("-wal"), fajl + QStringLiteral("-shm")};
        const auto regiJogok = [&] {
            ASSERT_EQ(::chmod(QFile::encodeName(a.adatmappa).constData(), 0755), 0);
            for (const QString &f : fajlok) {
                if (QFile::exists(f)) {
                    ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0644), 0);
                }
            }
        };
        // A start of the program on the folder, and the modes while it runs.
        const auto inditas = [&](bool ellenorzes) {
            AdatModul m;
            m.adatok = a;
            rendszerNyitas(m);
            if (!ellenorzes) return;
            EXPECT_EQ(FajlMod(a.adatmappa), e.mappaMod) << std::oct << FajlMod(a.adatmappa);
            for (const QString &f : fajlok) EXPECT_EQ(FajlMod(f), 0600) << std::oct << FajlMod(f) << " " << f.toStdString();
        };
        inditas(false);
        // Another workstation keeps the logs open while this one starts.
        {
            Kapcsolat masik(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_masik"));
            ASSERT_TRUE(masik.kapcsolodas(a, RendszerAdatbazisNev()));
            masik.egyErtek(QStringLiteral("SELECT count(*) FROM CEGEK"));
            ASSERT_TRUE(QFile::exists(fajlok[1]) && QFile::exists(fajlok[2]));
            regiJogok();
            inditas(true);
        }
        // Alone: the logs the engine makes anew take the tightened file's mode.
        ASSERT_FALSE(QFile::exists(fajlok[1]));
        regiJogok();
        inditas(true);
    }
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
}

TEST_P(Adatbazis, CompanyDatabaseGetsTablesRowsIndexesAndStamp)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    QStringList tablak = c.tablak();
    tablak.sort();
    EXPECT_EQ(tablak, (QStringList{QStringLiteral("ARFOLYAM"), QStringLiteral("BEALLITASOK"), QStringLiteral("JOGCIM"), QStringLiteral("NAPLO"),
                                   QStringLiteral("PENZMOZGASOK"), QStringLiteral("PENZMOZGAS_EVOSSZEG"), QStringLiteral("PENZTARAK"),
                                   QStringLiteral("SZOVEGTORZS"), QStringLiteral("UGYFEL")}));
    EXPECT_EQ(oszlop(c, QStringLiteral("SELECT MEGNEVEZES || '/' || PENZNEM || '/' || CIMLETEK || '/' || ALAPERTELMEZETT || '/' || "
                                       "BKKULONSORSZAM || '/' || MAXNAPIZARO FROM PENZTARAK")),
              QStringList{QStringLiteral("Főpénztár/Ft/20000,10000,5000,2000,1000,500,200,100,50,20,10,5/T/1/0")});
    EXPECT_EQ(oszlop(c, QStringLiteral("SELECT TIPUS || MEGNEVEZES || coalesce(ALAPERTELMEZETT, '-') FROM JOGCIM ORDER BY ID")),
              (QStringList{QStringLiteral("BEgyéb kp. bevét-"), QStringLiteral("BKp. felvét bankból-"), QStringLiteral("BKimenő számla kiegy.T"),
                           QStringLiteral("KEgyéb kp. kiadás-"), QStringLiteral("KBérfizetés-"), QStringLiteral("KBejövő számla kiegy.T"),
                           QStringLiteral("MKölcsön-"), QStringLiteral("MElőleg-")}));
    // The three indexes of the record layout, one for walking a desk in date
    // order, one that carries the amounts for the company-wide sums by date.
    EXPECT_EQ(indexek(c), (QStringList{QStringLiteral("IX_PENZMOZGASOK_DATUM"), QStringLiteral("IX_PENZMOZGASOK_DATUM_OSSZEG"),
                                       QStringLiteral("IX_PENZMOZGASOK_PENZTARID"),
                                       QStringLiteral("IX_PENZMOZGASOK_PENZTARID_DATUM"), QStringLiteral("IX_PENZMOZGASOK_SORSZAM")}));
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("build")), QString::number(ProgramBuild()));

    // The same build again: nothing is written.
    const QString elotte = tartalom(c);
    ASSERT_TRUE(CegesTablakEllenorzese(c, {}, true));
    EXPECT_EQ(tartalom(c), elotte);
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
}

TEST_P(Adatbazis, WithoutTheFillFlagTablesStayEmpty)
{
    // The last argument turns off the starting rows; the tables are created all the same.
    cegNyitas(*modul, QStringLiteral("zs_kasszak_Ures"), false);
    EXPECT_EQ(RekordokSzama(modul->ceges(), QStringLiteral("ID"), QStringLiteral("PENZTARAK")), 0);
    EXPECT_EQ(RekordokSzama(modul->ceges(), QStringLiteral("ID"), QStringLiteral("JOGCIM")), 0);
    // The name is given in small letters here, and the table has to be found whichever way the
    // engine stores its name.
    EXPECT_TRUE(TablaLetezik(modul->ceges(), QStringLiteral("penzmozgasok")));
}

TEST_P(Adatbazis, NewerDatabaseIsRefusedBeforeAnythingIsTouched)
{
    // Opening alone creates no company tables, so the test decides what the database contains
    // before the schema check runs.
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->ceges(), QStringLiteral("zs_kasszak_Ujabb")));
    Kapcsolat &c = modul->ceges();
    ASSERT_TRUE(ScriptFuttatas(c, Szkript(c.motor(), QStringLiteral("CreateTableBeallitasok")), true));
    // One build ahead of the program is enough to be refused.
    ASSERT_TRUE(BeallitasMentes(c, QStringLiteral("Build"), QString::number(ProgramBuild() + 1)));
    EXPECT_FALSE(CegesTablakEllenorzese(c, {}, true));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az adatbázis verziója frissebb, mint a program verziója, ezért a belépés nem lehetséges!\rKérem, frissítse a programot!")});
    // The check stops before creating a table: the settings table made by hand is still alone.
    EXPECT_EQ(c.tablak(), QStringList{QStringLiteral("BEALLITASOK")});
}

// An older company database: 20-wide document numbers, no FELHASZNALONEV, no
// opening balances, a stamp that decides whether the 500000 daily limits go.
TEST_P(Adatbazis, OlderDatabasesAreUpgraded)
{
    // A stamp of 14 clears the limit and raises the desk's BUILDNO from 0 to 1. A stamp of 15
    // leaves both alone, and so does a database with no stamp at all, written here as -1.
    const struct { int belyeg; qint64 vartLimit; int vartBuildno; } esetek[] = {
        {14, 0, 1},
        {15, 500000, 0},
        {-1, 500000, 0},
    };
    for (const auto &e : esetek) {
        // Names the stamp in a failure message, as all three rounds run through the same lines.
        SCOPED_TRACE(e.belyeg);
        // Every round gets a database of its own: Regi14, Regi15 and Regi0.
        const QString nev = QStringLiteral("zs_kasszak_Regi%1").arg(e.belyeg < 0 ? 0 : e.belyeg);
        ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->ceges(), nev));
        Kapcsolat &c = modul->ceges();
        // The old layout is derived from the current script by taking out what came later, so
        // columns that have not changed need no second copy here.
        QStringList penztar = Szkript(c.motor(), QStringLiteral("CreateTablePenztarak"));
        penztar.removeIf([](const QString &s) { return s.contains(QStringLiteral("NYITOEGYENLEG")); });
        // With the opening balances gone BUILDNO is the last column, and the comma behind it would
        // be a syntax error.
        for (QString &s : penztar)
            if (s.contains(QStringLiteral("BUILDNO"))) s.remove(s.lastIndexOf(u','), 1);
        QStringList mozgas = Szkript(c.motor(), QStringLiteral("CreateTablePenzmozgasok"));
        mozgas.removeIf([](const QString &s) { return s.contains(QStringLiteral("FELHASZNALONEV")); });
        // The width can stand in the column type or in a length check, so both spellings are put
        // back to 20.
        mozgas.replaceInStrings(QStringLiteral("(22)"), QStringLiteral("(20)"));
        mozgas.replaceInStrings(QStringLiteral("<= 22"), QStringLiteral("<= 20"));
        ASSERT_TRUE(ScriptFuttatas(c, Szkript(c.motor(), QStringLiteral("CreateTableBeallitasok")), true));
        ASSERT_TRUE(ScriptFuttatas(c, penztar, true));
        ASSERT_TRUE(ScriptFuttatas(c, mozgas, true));
        // Proves that the text replacements took effect. Had they matched nothing, the upgrade
        // would have had nothing to widen and the test would pass for no reason.
        ASSERT_EQ(c.mezoHossz(QStringLiteral("PENZMOZGASOK"), QStringLiteral("BIZONYLATSZAM1")), 20);
        if (e.belyeg >= 0) {
            ASSERT_TRUE(BeallitasMentes(c, QStringLiteral("Build"), QString::number(e.belyeg)));
        }
        // Amounts are stored in units of a ten-thousandth, so 500000 becomes 5000000000. That is
        // beyond 32 bits, hence qint64.
        c.vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, MAXNAPIZARO) VALUES ('Régi', 'Ft', ?)"),
                      {qint64(Penz::egeszbol(500000).egysegek())});
        // The document number fills the old width of 20 exactly, so a rebuild that cut it would
        // show. The voucher belongs to desk 1, the row inserted just before.
        c.vegrehajtas(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, OSSZEG1, BEVETEL, PENZTARID) "
                                     "VALUES ('B', 1, ?, 'Kovács', '12345678901234567890', 'Előleg', ?, ?, 1)"),
                      {QDate(2010, 5, 1), qint64(Penz::egeszbol(1500).egysegek()), qint64(Penz::egeszbol(1500).egysegek())});

        ASSERT_TRUE(CegesTablakEllenorzese(c, {}, true)) << uzenetek.szovegek().join(u'|').toStdString();
        for (const char *m : {"BIZONYLATSZAM1", "BIZONYLATSZAM2", "BIZONYLATSZAM3"})
            EXPECT_EQ(c.mezoHossz(QStringLiteral("PENZMOZGASOK"), QString::fromLatin1(m)), 22) << m;
        EXPECT_TRUE(c.mezoLetezik(QStringLiteral("PENZMOZGASOK"), QStringLiteral("FELHASZNALONEV")));
        EXPECT_TRUE(c.mezoLetezik(QStringLiteral("PENZTARAK"), QStringLiteral("NYITOEGYENLEGBASE")));
        // The limit goes to 0 for stamp 14 and stays at 500000 for the other two cases.
        EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT MAXNAPIZARO FROM PENZTARAK WHERE MEGNEVEZES = 'Régi'")).toLongLong(),
                  Penz::egeszbol(e.vartLimit).egysegek());
        // A cleared limit counts as a change of the row, so anyone holding the old BUILDNO can
        // notice it.
        EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT BUILDNO FROM PENZTARAK WHERE MEGNEVEZES = 'Régi'")).toInt(), e.vartBuildno);
        // Name, number and amount run together: after the 20 digits comes 15000000, which is 1500
        // in ten-thousandths.
        EXPECT_EQ(oszlop(c, QStringLiteral("SELECT UGYFELNEV || BIZONYLATSZAM1 || OSSZEG1 FROM PENZMOZGASOK")),
                  QStringList{QStringLiteral("Kovács1234567890123456789015000000")});
        // The wider column takes 22 characters now; the key counter survived the rebuild.
        c.vegrehajtas(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, PENZTARID) "
                                     "VALUES ('K', 2, ?, 'X', '1234567890123456789012', 'Előleg', 1)"),
                      {QDate(2010, 5, 2)});
        // Widening may copy the table, and a counter restarted at 1 would collide with the old
        // voucher. The new row has to get 2.
        EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT max(ID) FROM PENZMOZGASOK")).toInt(), 2);
        // The yearly totals were made from the old vouchers and follow the new one.
        EXPECT_EQ(oszlop(c, QStringLiteral("SELECT EV || '/' || PENZTARID || '/' || OSSZEG || '/' || DARAB FROM PENZMOZGAS_EVOSSZEG")),
                  QStringList{QStringLiteral("2010/1/15000000/2")});
        // The widened columns still compare in Hungarian without letter case.
        c.vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET BIZONYLATSZAM1 = 'ab-ő', BIZONYLATSZAM2 = 'Cs-2', BIZONYLATSZAM3 = 'ny-3' WHERE ID = 2"));
        // Each column is asked in the opposite letter case. A rebuild that lost the collation
        // would find no row.
        EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK WHERE BIZONYLATSZAM1 = 'AB-Ő' AND BIZONYLATSZAM2 = 'CS-2' "
                                            "AND BIZONYLATSZAM3 = 'NY-3'")).toInt(), 1);
        // The server can also be asked directly which collation the columns carry; the embedded
        // engine is covered by the query above.
        if (c.motor() == Motor::Postgres) {
            EXPECT_EQ(oszlop(c, QStringLiteral("SELECT collation_name FROM information_schema.columns WHERE table_name = 'penzmozgasok' "
                                               "AND column_name LIKE 'bizonylatszam%' ORDER BY column_name")),
                      (QStringList{QStringLiteral("hu_ci"), QStringLiteral("hu_ci"), QStringLiteral("hu_ci")}));
        }
        // Indexes go with a rebuilt table, so the five of a new database have to be there again.
        EXPECT_EQ(indexek(c).size(), 5);
        EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("Build")), QString::number(ProgramBuild()));
        EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
    }
}

// A system database from before the hashed passwords: PASSWORD was 50 wide.
TEST_P(Adatbazis, OlderSystemDatabaseGetsTheWidePasswordColumn)
{
    // Just opened, without the schema check, so that the old user table can be put in first.
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->rendszer(), RendszerAdatbazisNev()));
    Kapcsolat &r = modul->rendszer();
    QStringList felh = Szkript(r.motor(), QStringLiteral("CreateTableRendszerFelhasznalok"));
    // The width is replaced in the type and, below, in the length check, so the script makes a 50
    // wide column on both engines.
    felh.replaceInStrings(QStringLiteral("PASSWORD VARCHAR(255)"), QStringLiteral("PASSWORD VARCHAR(50)"), Qt::CaseInsensitive);
    felh.replaceInStrings(QStringLiteral("length(PASSWORD) <= 255"), QStringLiteral("length(PASSWORD) <= 50"));
    ASSERT_TRUE(ScriptFuttatas(r, felh, true));
    ASSERT_EQ(r.mezoHossz(QStringLiteral("FELHASZNALOK"), QStringLiteral("PASSWORD")), 50);
    // An existing password that has to come through the widening unchanged.
    r.vegrehajtas(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('Rendszergazda', 'régi', 'Rendszergazda')"));

    ASSERT_TRUE(RendszerTablakEllenorzese(r)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(r.mezoHossz(QStringLiteral("FELHASZNALOK"), QStringLiteral("PASSWORD")), JelszoMezoHossz);
    // One hit shows two things: the row was carried over, and the widened column still compares
    // without letter case.
    EXPECT_EQ(r.egyErtek(QStringLiteral("SELECT count(*) FROM FELHASZNALOK WHERE PASSWORD = 'RÉGI'")).toInt(), 1);
    if (r.motor() == Motor::Postgres) {
        EXPECT_EQ(r.egyErtek(QStringLiteral("SELECT collation_name FROM information_schema.columns WHERE table_name = 'felhasznalok' "
                                            "AND column_name = 'password'")).toString(),
                  QStringLiteral("hu_ci"));
    }
}

TEST_P(Adatbazis, TextsCompareWithoutCaseInHungarianOrder)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    const QString be = QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', ?)");
    c.vegrehajtas(be, {QStringLiteral("KOVÁCS")});
    // The unique index uses the same comparison, so a name that differs in letter case alone is a
    // duplicate.
    EXPECT_THROW(c.vegrehajtas(be, {QStringLiteral("kovács")}), AdatbazisHiba);
    // An accent does make a different name, so this one is accepted beside KOVÁCS.
    c.vegrehajtas(be, {QStringLiteral("Kovacs")});
    for (const char *n : {"csak", "cukor", "zsák", "zab", "Ödön", "Oszkár", "ág", "az"})
        c.vegrehajtas(be, {QString::fromUtf8(n)});
    // "cs" and "zs" are letters of their own after c and z, so cukor precedes csak and zab
    // precedes zsák. Ö follows o, so Oszkár precedes Ödön. Á ranks with a unless nothing else
    // differs: ág precedes az, yet Kovacs precedes KOVÁCS.
    EXPECT_EQ(oszlop(c, QStringLiteral("SELECT MEGNEVEZES FROM UGYFEL ORDER BY MEGNEVEZES")).join(u' '),
              QStringLiteral("ág az cukor csak Kovacs KOVÁCS Oszkár Ödön zab zsák"));
    EXPECT_EQ(oszlop(c, QStringLiteral("SELECT MEGNEVEZES FROM UGYFEL WHERE MEGNEVEZES = ?"), {QStringLiteral("kovács")}),
              QStringList{QStringLiteral("KOVÁCS")});

    // The user's patterns reach the database as parameters only.
    const QString keres = QStringLiteral("SELECT MEGNEVEZES FROM UGYFEL WHERE ") + c.like(QStringLiteral("MEGNEVEZES"))
        + QStringLiteral(" ORDER BY MEGNEVEZES");
    // Names holding the database's own wildcards, the user's wildcards, a quote and a comment
    // mark, each with a near neighbour or a pattern that would expose wrong escaping.
    for (const char *n : {"50%_x*", "50%_xyz", "500_x", "a*b", "axb", "O'Brien", "x;--DROP TABLE UGYFEL"})
        c.vegrehajtas(be, {QString::fromUtf8(n)});
    // The user writes * for any text and ? for one character, and a doubled star means a real one:
    // "a**b" finds "a*b" but not "axb". Percent and underscore have no special meaning, so
    // "50%_x*" must not find "500_x".
    const struct { const char *minta; const char *talalat; } esetek[] = {
        {"kov*", "Kovacs KOVÁCS"},
        {"*ÁCS", "KOVÁCS"},
        {"50%_x*", "50%_x* 50%_xyz"},
        {"a**b", "a*b"},
        {"a?b", "a*b axb"},
        {"o'b*", "O'Brien"},
        {"*;--*", "x;--DROP TABLE UGYFEL"},
        {"ZS*", "zsák"},
    };
    for (const auto &e : esetek)
        EXPECT_EQ(oszlop(c, keres, {LikeMinta(QString::fromUtf8(e.minta))}).join(u' '), QString::fromUtf8(e.talalat)) << e.minta;
}

TEST_P(Adatbazis, BoundValuesRoundTripAndWidthsHold)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    // Quote, wildcards, semicolon, comment mark, backslash and an accented letter: whatever could
    // be mistaken for part of a statement if it were pasted into the text.
    const QString furcsa = QStringLiteral("a'b%c_d*e;--\\ő");
    const qint64 id = c.beszuras(QStringLiteral("INSERT INTO SZOVEGTORZS (TIPUS, MEGNEVEZES) VALUES ('B', ?)"), {furcsa});
    // Read back by key first, then by the text itself, so the value is tried both as stored data
    // and as a condition.
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT MEGNEVEZES FROM SZOVEGTORZS WHERE ID = ?"), {id}).toString(), furcsa);
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT MEGNEVEZES FROM SZOVEGTORZS WHERE MEGNEVEZES = ?"), {furcsa}).toString(), furcsa);
    // Widths are enforced on both engines.
    EXPECT_THROW(c.vegrehajtas(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('B', ?)"), {QString(21, u'x')}),
                 AdatbazisHiba);
    // Twenty characters fit although ő takes two bytes in UTF-8: the width counts characters, not
    // bytes.
    c.vegrehajtas(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('B', ?)"), {QString(20, u'ő')});
    // One rate per currency and day.
    const QString arf = QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?, ?, ?)");
    c.vegrehajtas(arf, {QStringLiteral("EUR"), QDate(2024, 3, 7), 391.1235});
    // "eur" is the same currency as "EUR" to the unique index, so a second rate for that day is
    // refused.
    EXPECT_THROW(c.vegrehajtas(arf, {QStringLiteral("eur"), QDate(2024, 3, 7), 392.0}), AdatbazisHiba);
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT DATUM FROM ARFOLYAM")).toDate(), QDate(2024, 3, 7));
    EXPECT_DOUBLE_EQ(c.egyErtek(QStringLiteral("SELECT ERTEK FROM ARFOLYAM")).toDouble(), 391.1235);
}

TEST_P(Adatbazis, EmbeddedForintSumIsExactOverManyRatesAndHugeParts)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the server engine sums numerics exactly itself";
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    // One amount and its rate in each row. Being temporary, the table belongs to this connection
    // and leaves no trace in the company file.
    c.koteg(QStringLiteral("CREATE TEMP TABLE T (O BIGINT, A REAL)"));
    const QString osszeg = QStringLiteral("SELECT FORINTOSSZEG(O, A, ?) FROM T");
    // The sum starts from this base, the half unit, which is stored as 5000.
    const qint64 alap = Penz::szovegbol(QStringLiteral("0.50"))->egysegek();
    EXPECT_TRUE(c.egyErtek(osszeg, {alap}).isNull()); // no rows

    // More rates than the function keeps apart, and parts beyond 64 bits on one rate.
    ForintOsszeg varhato;
    // The expected figure is built beside the table from the same base and the same pairs, and is
    // turned into whole forints once, at the end.
    varhato.hozzaad(Penz::egysegekbol(alap));
    // Puts a pair into the table and into the expected sum together, so the two cannot drift
    // apart.
    const auto sor = [&](qint64 o, double a) {
        c.vegrehajtas(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {o, a});
        varhato.hozzaad(Penz::egysegekbol(o), a);
    };
    // Forty rows over twenty rates, 380.0 to 380.2223, each used twice.
    for (int i = 0; i < 40; ++i) sor(12345 + i * 7, 380.0 + (i % 20) * 0.0117);
    // Twice 6000000000000000000 passes the 64-bit limit of about 9.22 * 10^18, but at a rate of
    // 0.0001 the result, about 1.2 * 10^15, fits again. The intermediate sum has to be wider than
    // the result.
    sor(Q_INT64_C(6000000000000000000), 0.0001);
    sor(Q_INT64_C(6000000000000000000), 0.0001);
    // A negative part on the same rate must be taken off the large sum without losing digits.
    sor(Q_INT64_C(-5000), 0.0001);
    EXPECT_EQ(c.egyErtek(osszeg, {alap}).toLongLong(), varhato.egeszre().egysegek());

    // A whole sum beyond the money type is an error, never a wrapped figure.
    sor(Q_INT64_C(6000000000000000000), 1.0);
    // At a rate of 1.0 the two parts give 1.2 * 10^19, which no longer fits in the result either.
    sor(Q_INT64_C(6000000000000000000), 1.0);
    EXPECT_THROW(c.egyErtek(osszeg, {alap}), AdatbazisHiba);
}

TEST_P(Adatbazis, ScriptRunnerSplitsOnGoOnly)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    // "go" in lower case stays inside the batch; lines after the last GO are not sent.
    const QStringList sorok = {
        QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('a', 'go')"),
        QStringLiteral("  GO  "),
        QStringLiteral("GO"),
        QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('b',"),
        QStringLiteral("go"),
        QStringLiteral(")"),
        QStringLiteral("GO"),
        QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('c', 'never')"),
    };
    // The second batch contains the line "go" between its brackets and fails, so the run reports
    // false. No transaction was asked for, which is why the first batch stays.
    EXPECT_FALSE(ScriptFuttatas(c, sorok, false));
    // The separator was accepted with blanks around it, and the empty batch between two GO lines
    // did no harm.
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("a")), QStringLiteral("go"));
    // The line for 'c' has no GO after it, so it was not sent.
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("c"), QStringLiteral("nincs")), QStringLiteral("nincs"));

    const QStringList jo = {QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('d', '1')"), QStringLiteral("GO"),
                            QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('e', '2')")};
    // Success although the last line was left out: text after the last GO is not counted as an
    // error.
    EXPECT_TRUE(ScriptFuttatas(c, jo, false));
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("e"), QStringLiteral("nincs")), QStringLiteral("nincs"));

    // A failing batch inside a transaction leaves nothing behind.
    const QStringList hibas = {QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('f', '1')"), QStringLiteral("GO"),
                               QStringLiteral("INSERT INTO NINCSILYEN (X) VALUES (1)"), QStringLiteral("GO")};
    // The same kind of failure with a transaction asked for: the good first batch is undone
    // together with the bad second one.
    EXPECT_FALSE(ScriptFuttatas(c, hibas, true));
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("f"), QStringLiteral("nincs")), QStringLiteral("nincs"));

    // The titles are one batch: all or nothing.
    c.vegrehajtas(QStringLiteral("DELETE FROM JOGCIM"));
    // This row is also among the starting titles, so the unique index makes their batch fail.
    c.vegrehajtas(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('M', 'Előleg')"));
    EXPECT_FALSE(ScriptFuttatas(c, Szkript(c.motor(), QStringLiteral("FeltoltesJogcim")), true));
    // The one row is the one put in by hand; none of the titles ahead of the duplicate was kept.
    EXPECT_EQ(RekordokSzama(c, QStringLiteral("ID"), QStringLiteral("JOGCIM")), 1);

    // A failed table creation warns, and the table does not exist afterwards.
    EXPECT_FALSE(TablaLetrehozas(c, QStringLiteral("ROSSZ"), {QStringLiteral("CREATE TABLE ROSSZ (A integer)"), QStringLiteral("GO"),
                                                              QStringLiteral("CREATE TABLE ROSSZ (A integer)"), QStringLiteral("GO")}));
    // The first CREATE succeeds and the second hits the existing table, so the creation as a whole
    // counts as failed.
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nem sikerült a ROSSZ tábla létrehozása!")});
    EXPECT_FALSE(TablaLetezik(c, QStringLiteral("ROSSZ")));
    // A second run of the index script succeeds and creates nothing new.
    EXPECT_TRUE(ScriptFuttatas(c, Szkript(c.motor(), QStringLiteral("IndexekUpgrade")), false));
    // Still five: the script can run on a database that has its indexes already.
    EXPECT_EQ(indexek(c).size(), 5);
}

// Inside the caller's transaction the script runner joins it: its batches
// commit with the caller, and a failure reaches the caller, whose guard rolls
// back everything, never half of it.
TEST_P(Adatbazis, ScriptRunnerJoinsTheCallersTransaction)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    const QString be = QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES (?, '1')");
    const QStringList jo = {QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('szkript', '1')"), QStringLiteral("GO")};
    const QStringList hibas = {QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('hibas', '1')"), QStringLiteral("GO"),
                               QStringLiteral("INSERT INTO NINCSILYEN (X) VALUES (1)"), QStringLiteral("GO")};
    // "nincs" stands for a missing row. The stored value is '1', so the two cannot be confused.
    auto van = [&c](const char *cim) { return BeallitasOlvasas(c, QString::fromLatin1(cim), QStringLiteral("nincs")) != u"nincs"; };
    {
        Tranzakcio t(c);
        c.vegrehajtas(be, {QStringLiteral("elotte")});
        // A transaction of its own is requested, but one is open already, so the batches run
        // inside that one.
        ASSERT_TRUE(ScriptFuttatas(c, jo, true));
        // The runner must not have committed on the caller's behalf.
        EXPECT_TRUE(c.tranzakcioban());
        c.vegrehajtas(be, {QStringLiteral("utana")});
        t.jovahagyas();
    }
    EXPECT_TRUE(van("elotte") && van("szkript") && van("utana"));
    // Whether or not a transaction was requested, the outcome inside the caller's one has to be
    // the same.
    for (const bool sajat : {true, false}) {
        SCOPED_TRACE(sajat);
        {
            Tranzakcio t(c);
            c.vegrehajtas(be, {QStringLiteral("kulso")});
            // Inside a caller's transaction the failure is thrown, not returned as false, so that
            // the caller cannot go on and commit half of the work.
            EXPECT_THROW(ScriptFuttatas(c, hibas, sajat), AdatbazisHiba);
        }
        // Checked after the block has ended: the guard left it without jovahagyas(), and that is
        // what rolls back.
        EXPECT_FALSE(c.tranzakcioban());
        // The caller's own row, written before the script, is gone together with the script's
        // rows.
        EXPECT_FALSE(van("kulso"));
        EXPECT_FALSE(van("hibas"));
    }
    // On its own it still rolls back and reports.
    QString hiba;
    // With no outer transaction the runner returns false again and hands over the cause through
    // the last argument.
    EXPECT_FALSE(ScriptFuttatas(c, hibas, true, &hiba));
    EXPECT_FALSE(hiba.isEmpty());
    EXPECT_FALSE(van("hibas"));
    if (c.motor() == Motor::Postgres) {
        // A statement the caller let fail breaks the server's transaction: its commit says so.
        Tranzakcio t(c);
        c.vegrehajtas(be, {QStringLiteral("torott")});
        // probal() returns false where vegrehajtas() would throw, so the caller can go on without
        // noticing that the server has given up the transaction.
        EXPECT_FALSE(c.probal(QStringLiteral("INSERT INTO NINCSILYEN (X) VALUES (1)")));
        // PostgreSQL answers a COMMIT in such a transaction with a rollback and no error, so
        // jovahagyas() has to turn that into one, or the lost row would pass for saved.
        EXPECT_THROW(t.jovahagyas(), AdatbazisHiba);
        EXPECT_FALSE(c.tranzakcioban());
        EXPECT_FALSE(van("torott"));
    }
}

// A new company's title table comes with its titles or not at all.
TEST_P(Adatbazis, TitleTableIsCreatedTogetherWithItsTitles)
{
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->ceges(), QStringLiteral("zs_kasszak_Jogcim")));
    Kapcsolat &c = modul->ceges();
    QStringList rosszFeltoltes = Szkript(c.motor(), QStringLiteral("FeltoltesJogcim"));
    // The real titles run first and the faulty statement comes after them, so the failure strikes
    // when both the table and its rows exist.
    rosszFeltoltes << QStringLiteral("INSERT INTO JOGCIM (NINCSILYEN) VALUES (1)") << QStringLiteral("GO");
    EXPECT_FALSE(TablaLetrehozas(c, QStringLiteral("JOGCIM"), Szkript(c.motor(), QStringLiteral("CreateTableJogcim")), rosszFeltoltes));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nem sikerült a JOGCIM tábla létrehozása!")});
    // Had the empty table stayed, a later check would find it present and have no reason to fill
    // it.
    EXPECT_FALSE(TablaLetezik(c, QStringLiteral("JOGCIM")));
    uzenetek.torles();
    // The same database, opened once and spoiled once, is then completed by the ordinary check
    // with its eight titles.
    ASSERT_TRUE(CegesTablakEllenorzese(c, {}, true)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(RekordokSzama(c, QStringLiteral("ID"), QStringLiteral("JOGCIM")), 8);
}

TEST_P(Adatbazis, RowHelpersAndChangeCounters)
{
    rendszerNyitas(*modul);
    Kapcsolat &r = modul->rendszer();
    const QString be = QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES (?, ?)");
    const qint64 id = r.beszuras(be, {QStringLiteral("Kovács és Társa Kft."), QStringLiteral("zs_kasszak_KovcssTrsaKft")});
    // Company names are unique without regard to letter case.
    EXPECT_THROW(r.vegrehajtas(be, {QStringLiteral("KOVÁCS ÉS TÁRSA KFT."), QStringLiteral("x")}), AdatbazisHiba);
    // So are database names: two companies must not end up on one database because the names
    // differ in case.
    EXPECT_THROW(r.vegrehajtas(be, {QStringLiteral("Másik"), QStringLiteral("ZS_KASSZAK_KOVCSSTRSAKFT")}), AdatbazisHiba);

    // Accented letters, blanks and the dot are left out, which gives KovcssTrsaKft. That name
    // belongs to the company inserted above, so a 2 is added.
    EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("Kovács és Társa Kft.")), QStringLiteral("zs_kasszak_KovcssTrsaKft2"));
    // The part after the prefix is cut at fifteen characters: of a to u, a to o remain.
    EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("Abcdefghijklmnopqrstu")), QStringLiteral("zs_kasszak_Abcdefghijklmno"));
    // Nothing usable is left of this name, so "DB" and a number take its place. The number is not
    // fixed, hence the pattern.
    EXPECT_TRUE(AdatbazisNevKepzes(r, QStringLiteral("Ő Ű É!")).contains(QRegularExpression(QStringLiteral("^zs_kasszak_DB\\d+$"))));

    EXPECT_TRUE(RekordLetezik(r, id, QStringLiteral("CEGEK"), QStringLiteral("ID")));
    // An ID of 0 means no record and is answered without a query. The table does not exist, so
    // asking the database would have failed.
    EXPECT_FALSE(RekordLetezik(r, 0, QStringLiteral("NINCSILYEN"), QStringLiteral("ID")));
    EXPECT_EQ(RekordokSzama(r, QStringLiteral("ID"), QStringLiteral("CEGEK"), r.like(QStringLiteral("CEGNEV")), {QStringLiteral("%")}), 1);
    EXPECT_EQ(CegnevLekerdezes(r, id), QStringLiteral("Kovács és Társa Kft."));
    // An unknown company gives an empty name, not an error.
    EXPECT_EQ(CegnevLekerdezes(r, 999), QString());
    EXPECT_EQ(TeljesNev(r, QStringLiteral("rendszergazda")), QStringLiteral("Rendszergazda"));
    // An unknown login is returned as it came, so there is always something to display.
    EXPECT_EQ(TeljesNev(r, QStringLiteral("senki")), QStringLiteral("senki"));
    // Table names go into the statement as text, so one that is not a plain identifier is refused
    // before it gets there.
    EXPECT_THROW(RekordLetezik(r, 1, QStringLiteral("CEGEK; DROP TABLE CEGEK"), QStringLiteral("ID")), ZskHiba);

    // BUILDNO works as a change counter: a window remembers the value it loaded and compares it
    // before saving.
    r.vegrehajtas(QStringLiteral("UPDATE CEGEK SET BUILDNO = 5 WHERE ID = ?"), {id});
    int uj = 0;
    EXPECT_EQ(ValtozasEllenorzes(r, QStringLiteral("CEGEK"), id, 5, &uj), Valtozas::Rendben);
    // When nothing has changed, the value to store with the save is handed back: one above the 5
    // that was read.
    EXPECT_EQ(uj, 6);
    r.vegrehajtas(QStringLiteral("UPDATE CEGEK SET BUILDNO = BUILDNO + 1 WHERE ID = ?"), {id});
    // Someone else's save has made it 6, so a window that still holds 5 is told of the change.
    EXPECT_EQ(ValtozasEllenorzes(r, QStringLiteral("CEGEK"), id, 5), Valtozas::Modositva);
    r.vegrehajtas(QStringLiteral("DELETE FROM CEGEK WHERE ID = ?"), {id});
    EXPECT_EQ(ValtozasEllenorzes(r, QStringLiteral("CEGEK"), id, 6), Valtozas::Torolve);
    // -1 stands for a row that is gone, as real counters in these tests start from 0.
    EXPECT_EQ(BuildnoLekerdezes(r, id, QStringLiteral("CEGEK")), -1);
}

// A company named after the system database, or after a database or file left
// behind, gets a name of its own; the system database is never dropped.
TEST_P(Adatbazis, CompanyDatabaseNamesAvoidTheSystemAndLeftovers)
{
    rendszerNyitas(*modul);
    Kapcsolat &r = modul->rendszer();
    // The plain name would be that of the system database itself, so it counts as taken although
    // no company uses it.
    EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("rendszer")), QStringLiteral("zs_kasszak_rendszer2"));
    EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("Rendszer Kft")), QStringLiteral("zs_kasszak_RendszerKft"));
    // Letter case does not make the name free, but the spelling given by the user is kept in the
    // result.
    EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("RENDSZER")), QStringLiteral("zs_kasszak_RENDSZER2"));

    Kapcsolat &sz = modul->szerver();
    // Creating and dropping databases goes through a connection to "master", apart from the
    // company and system connections.
    ASSERT_TRUE(SzerverKapcsolodas(*modul, sz, modul->adatok.jelszo, modul->adatok.felhasznalo, false, QStringLiteral("master")));
    ASSERT_TRUE(AdatbazisLetrehozas(sz, QStringLiteral("zs_kasszak_Maradek")));
    // The leftover database belongs to no row of CEGEK, so looking at the company list alone would
    // have missed it.
    EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("maradek")), QStringLiteral("zs_kasszak_maradek2"));
    if (motor() == Motor::Sqlite) {
        // A write-ahead log whose database file is gone counts as taken as well.
        QFile wal(AdatbazisFajl(modul->adatok.adatmappa, QStringLiteral("zs_kasszak_Arva")) + QStringLiteral("-wal"));
        ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
        wal.close();
        // The accented first letter is dropped, which leaves "rva", and that does not meet the
        // leftover log.
        EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("Árva")), QStringLiteral("zs_kasszak_rva"));
        EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("Arva")), QStringLiteral("zs_kasszak_Arva2"));
    }
    // Dropping the system database is refused by name in any letter case, and the check below
    // finds it still there.
    EXPECT_FALSE(AdatbazisTorles(sz, QStringLiteral("ZS_KASSZAK_RENDSZER")));
    EXPECT_FALSE(AdatbazisTorles(sz, RendszerAdatbazisNev()));
    EXPECT_TRUE(AdatbazisLetezik(sz, RendszerAdatbazisNev()));
    // The server connection was opened by this test, so it is closed here as well.
    sz.bontas();
}

TEST_P(Adatbazis, CompanySettingsInsertThenUpdateAnyCase)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("CEG_ADOSZAM"), QStringLiteral("alap")), QStringLiteral("alap"));
    ASSERT_TRUE(BeallitasMentes(c, QStringLiteral("CEG_ADOSZAM"), QStringLiteral("12345678-1-42")));
    ASSERT_TRUE(BeallitasMentes(c, QStringLiteral("ceg_adoszam"), QStringLiteral("87654321-2-13")));
    // The second save, in another letter case, has to update the first row and not add a second
    // one.
    EXPECT_EQ(RekordokSzama(c, QStringLiteral("CIM"), QStringLiteral("BEALLITASOK"), QStringLiteral("CIM = ?"), {QStringLiteral("Ceg_Adoszam")}), 1);
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("CEG_ADOSZAM")), QStringLiteral("87654321-2-13"));
    c.vegrehajtas(QStringLiteral("INSERT INTO BEALLITASOK (CIM) VALUES ('ures')"));
    // The default is for a missing row. A row whose value is null reads as empty text, so "x" must
    // not come back.
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("ures"), QStringLiteral("x")), QString());
    // One character beyond the 255 the column takes: the save returns false and tells the user
    // which setting was not stored.
    EXPECT_FALSE(BeallitasMentes(c, QStringLiteral("hosszu"), QString(256, u'x')));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A beállítást (hosszu) nem sikerült elmenteni!")});
}

TEST_P(Adatbazis, ResetAsksBeforeRecreatingACompanyDatabase)
{
    modul->reset = true;
    // Answers for the questions are queued in advance; this one agrees to the deletion.
    uzenetek.valaszok = {true};
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->ceges(), QStringLiteral("zs_kasszak_Reset")));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg, QStringLiteral("Biztos benne, hogy törölni kívánja ezt az adatbázist: zs_kasszak_Reset\r"
                                                          "(Az adatbázisban lévő összes adat el fog veszni!)"));
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelem"));
    // "No" is the preselected button, so a hasty Enter does not delete a company.
    EXPECT_FALSE(uzenetek.uzenetek[0].igenAlap);
    // The system database is never offered for deletion.
    uzenetek.torles();
    // The reset flag is still on here, so silence means that the system database is exempt and not
    // that the flag was dropped.
    rendszerNyitas(*modul);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_P(Adatbazis, FirstStartFindsThePasswordTheServerTakes)
{
    // Kept aside because the module's copy is spoiled below and has to be found again by the
    // program.
    const QString joJelszo = modul->adatok.jelszo;
    if (motor() == Motor::Sqlite) {
        // The embedded engine takes any login: the first attempt succeeds.
        ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->rendszer(), RendszerAdatbazisNev()));
        // "0" records that the current password was the right one.
        EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("OLDSQLPASS")), QStringLiteral("0"));
        return;
    }
    // Only the earlier default password works.
    RegIras(Hatokor::Gep, QString(), QStringLiteral("Korábbi SQL jelszó"), joJelszo);
    modul->adatok.jelszo = QStringLiteral("rossz");
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->rendszer(), RendszerAdatbazisNev())) << uzenetek.szovegek().join(u'|').toStdString();
    // "1" records that the earlier password was the one accepted.
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("OLDSQLPASS")), QStringLiteral("1"));
    // The module takes over the password that worked, so its later connections use it from the
    // start.
    EXPECT_EQ(modul->adatok.jelszo, joJelszo);

    // Once OLDSQLPASS exists, one attempt only, with the server message on failure.
    AdatModul masik;
    masik.adatok = adatok();
    masik.adatok.jelszo = QStringLiteral("rossz");
    // The earlier password would still work, but the choice has been recorded, so it is not tried
    // again.
    EXPECT_FALSE(AdatbazisMegnyitas(masik, masik.rendszer(), RendszerAdatbazisNev()));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.startsWith(QStringLiteral("Nem sikerült a kapcsolódás a kiszolgálóhoz (")));
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("- a kiszolgáló gép nincs bekapcsolva")));
}

TEST_P(Adatbazis, ConnectionMessagesKeepTheirTextAndTellTheCause)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the embedded engine's folder and files";
    // A damaged company file is reported as a failed connection with the engine's words, not as a failed creation.
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->rendszer(), RendszerAdatbazisNev()));
    {
        QFile f(AdatbazisFajl(modul->adatok.adatmappa, QStringLiteral("zs_kasszak_Serult")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes that are no database header: the file exists, but the engine cannot read it.
        f.write(QByteArray(4096, 'x'));
    }
    uzenetek.torles();
    EXPECT_FALSE(AdatbazisMegnyitas(*modul, modul->ceges(), QStringLiteral("zs_kasszak_Serult")));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    const QString serult = uzenetek.uzenetek[0].szoveg;
    EXPECT_TRUE(serult.startsWith(QStringLiteral("Nem sikerült a kapcsolódás az adatbázishoz (zs_kasszak_Serult)!\r\n\r\nA hiba oka: ")))
        << serult.toStdString();
    // A damaged file must not be described as one that could not be created, or the user would
    // look for the trouble in the wrong place.
    EXPECT_FALSE(serult.contains(QStringLiteral("létrehozása")));

    // A data folder that cannot be made: the server message, then the folder.
    QFile akadaly(ut(QStringLiteral("fajl")));
    // An ordinary file stands where the path "fajl/adat" needs a folder, so the folder cannot be
    // made, whatever rights the process has.
    ASSERT_TRUE(akadaly.open(QIODevice::WriteOnly));
    akadaly.close();
    AdatModul masik;
    masik.adatok = adatok();
    masik.adatok.adatmappa = ut(QStringLiteral("fajl/adat"));
    uzenetek.torles();
    EXPECT_FALSE(AdatbazisMegnyitas(masik, masik.rendszer(), RendszerAdatbazisNev()));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    const QString mappa = uzenetek.uzenetek[0].szoveg;
    EXPECT_TRUE(mappa.startsWith(QStringLiteral("Nem sikerült a kapcsolódás a kiszolgálóhoz (")));
    // The cause closes the message and carries the full path, so the user sees which folder is
    // meant.
    EXPECT_TRUE(mappa.endsWith(QStringLiteral("A hiba oka: Az adatmappa nem érhető el: ") + masik.adatok.adatmappa)) << mappa.toStdString();
}

TEST_P(Adatbazis, SlowFirstFailureShowsTheMessageAtOnce)
{
    if (motor() == Motor::Sqlite) GTEST_SKIP() << "the embedded engine does not fail to connect";
    // A clock that jumps 9 seconds at every reading.
    struct UgroOra : Ora {
        // Any two readings lie at least 9 seconds apart, so a single failed attempt looks slow.
        // The member is mutable because the reading is a const method.
        QDateTime most() const override { return t = t.addSecs(9); }
        mutable QDateTime t = QDateTime(QDate(2024, 1, 1), QTime(8, 0));
    } o;
    OraBeallitas(&o);
    // The earlier password would work, so a second attempt would succeed and be noticed. The
    // expected failure shows that none was made.
    RegIras(Hatokor::Gep, QString(), QStringLiteral("Korábbi SQL jelszó"), modul->adatok.jelszo);
    modul->adatok.jelszo = QStringLiteral("rossz");
    EXPECT_FALSE(AdatbazisMegnyitas(*modul, modul->rendszer(), RendszerAdatbazisNev()));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.startsWith(QStringLiteral("Nem sikerült a kapcsolódás a kiszolgálóhoz (")));
    // Nothing was recorded, so the next start counts as a first one and may still try both
    // passwords.
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("OLDSQLPASS"), QStringLiteral("nincs")), QStringLiteral("nincs"));
}

TEST_P(Adatbazis, ServerLevelOperations)
{
    cegNyitas(*modul, QStringLiteral("zs_kasszak_Muvelet"));
    Kapcsolat &sz = modul->szerver();
    ASSERT_TRUE(SzerverKapcsolodas(*modul, sz, modul->adatok.jelszo, modul->adatok.felhasznalo, false, QStringLiteral("master")));
    // The embedded engine must name its data folder; on the server an empty answer is accepted.
    EXPECT_FALSE(AdatUtvonal(sz).isEmpty() && motor() == Motor::Sqlite);
    EXPECT_FALSE(AdatbazisVerzio(sz, QStringLiteral("zs_kasszak_Muvelet")).isEmpty());
    // An unknown database gives an empty version, not an error.
    EXPECT_TRUE(AdatbazisVerzio(sz, QStringLiteral("zs_kasszak_Nincs")).isEmpty());
    EXPECT_TRUE(AdatbazisLetezik(sz, QStringLiteral("zs_kasszak_Muvelet")));
    // The name is treated as data: one with a quote in it is simply not found.
    EXPECT_FALSE(AdatbazisLetezik(sz, QStringLiteral("x\"; DROP")));

    EXPECT_TRUE(OsszesTablaTorlese(modul->ceges()));
    EXPECT_TRUE(modul->ceges().tablak().isEmpty());
    // The company connection is closed before the drop, as a server refuses to drop a database
    // that is in use.
    modul->ceges().bontas();
    EXPECT_TRUE(KapcsolatokBontasa(sz, QStringLiteral("zs_kasszak_Muvelet")));
    EXPECT_TRUE(AdatbazisTorles(sz, QStringLiteral("zs_kasszak_Muvelet")));
    EXPECT_FALSE(AdatbazisLetezik(sz, QStringLiteral("zs_kasszak_Muvelet")));
}

// A new database file never meets the logs an earlier file of that name left.
TEST_P(Adatbazis, NewFileIgnoresLogsLeftByAnEarlierFile)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "only the embedded engine keeps logs beside its files";
    Kapcsolat &sz = modul->szerver();
    ASSERT_TRUE(SzerverKapcsolodas(*modul, sz, modul->adatok.jelszo, modul->adatok.felhasznalo, false, QStringLiteral("master")));
    const QString nev = QStringLiteral("zs_kasszak_Naplo");
    const QString fajl = AdatbazisFajl(modul->adatok.adatmappa, nev);
    {
        // The earlier file: a committed table still only in its write-ahead log.
        ASSERT_TRUE(AdatbazisLetrehozas(sz, nev));
        // A connection with a name of its own, separate from the module's, so that it can be
        // closed here without touching the others.
        Kapcsolat regi(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_regi"));
        ASSERT_TRUE(regi.kapcsolodas(adatok(), nev));
        // Without automatic checkpoints the new table stays in the log and is not moved into the
        // main file.
        regi.koteg(QStringLiteral("PRAGMA wal_autocheckpoint = 0"));
        regi.koteg(QStringLiteral("CREATE TABLE REGI (X INTEGER)"));
        regi.koteg(QStringLiteral("INSERT INTO REGI VALUES (42)"));
        // Copied while the connection is open: when the last one closes, SQLite moves the log into
        // the file and deletes it.
        for (const char *v : {"-wal", "-shm"}) {
            // QFile::copy does not overwrite, so an older copy has to go first.
            QFile::remove(ut(QStringLiteral("mentett") + QLatin1String(v)));
            ASSERT_TRUE(QFile::copy(fajl + QLatin1String(v), ut(QStringLiteral("mentett") + QLatin1String(v))));
        }
        regi.bontas();
    }
    ASSERT_TRUE(QFile::remove(fajl));
    // The saved logs go back beside the missing file. SQLite would otherwise replay them into the
    // next file of this name.
    for (const char *v : {"-wal", "-shm"}) {
        QFile::remove(fajl + QLatin1String(v));
        ASSERT_TRUE(QFile::copy(ut(QStringLiteral("mentett") + QLatin1String(v)), fajl + QLatin1String(v)));
    }
    QFile naplo(fajl + QStringLiteral("-journal"));
    ASSERT_TRUE(naplo.open(QIODevice::WriteOnly));
    // A rollback journal with meaningless content, as a second kind of leftover.
    naplo.write(QByteArray(4096, 'x'));
    naplo.close();

    ASSERT_TRUE(AdatbazisLetrehozas(sz, nev));
    EXPECT_FALSE(QFileInfo::exists(fajl + QStringLiteral("-journal")));
    Kapcsolat uj(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_uj"));
    ASSERT_TRUE(uj.kapcsolodas(adatok(), nev));
    // The table lived in the old log alone, so finding it would mean that the log had been read
    // into the new file.
    EXPECT_FALSE(uj.tablaLetezik(QStringLiteral("REGI")));
    EXPECT_EQ(uj.egyErtek(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    uj.bontas();
    sz.bontas();
}

// Indexes built by another version of the comparison are rebuilt when the
// database is opened, once, and the database remembers the version.
TEST_P(Adatbazis, TextIndexesAreRebuiltWhenTheComparisonChanges)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the server engine versions its own collations";
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    // The version of the Hungarian comparison is kept in the file's user_version.
    EXPECT_EQ(c.egyErtek(QStringLiteral("PRAGMA user_version")).toInt(), MagyarRendezesVerzio());
    c.vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Zsolt'), ('M', 'Csaba'), ('M', 'Ödön'), ('M', 'ábel')"));
    // Closed so that the raw handle below can rewrite the indexes undisturbed.
    c.bontas();
    {
        sqlite3 *h = nullptr;
        ASSERT_EQ(sqlite3_open(AdatbazisFajl(modul->adatok.adatmappa, QStringLiteral("zs_kasszak_Teszt")).toUtf8().constData(), &h), SQLITE_OK);
        // Registers the reversed order under the name the columns use, so the indexes can be
        // rebuilt wrongly without changing the schema.
        sqlite3_create_collation(h, "HU", SQLITE_UTF8, nullptr, forditottRendezes);
        // REINDEX HU rebuilds the indexes that use this collation, now in reverse. The changed
        // user_version marks them as the work of another version.
        EXPECT_EQ(sqlite3_exec(h, "REINDEX HU; PRAGMA user_version = 1", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
    }
    ASSERT_TRUE(c.kapcsolodas(adatok(), QStringLiteral("zs_kasszak_Teszt")));
    // The integrity check also compares index order with the current collation, so an index left
    // reversed would not give "ok".
    EXPECT_EQ(c.egyErtek(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(c.egyErtek(QStringLiteral("PRAGMA user_version")).toInt(), MagyarRendezesVerzio());
    // The unique indexes find their rows again.
    EXPECT_THROW(c.vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'ÖDÖN')")), AdatbazisHiba);
    // A search in a wrongly ordered index can miss an existing row, and the duplicate would then
    // get in. The refusal shows that the index works again.
    EXPECT_THROW(c.vegrehajtas(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('M', 'ELŐLEG')")), AdatbazisHiba);
}

// A failing statement is an error of its own; only a connection the server
// dropped counts as lost (the program-wide handler reconnects only then).
TEST_P(Adatbazis, OnlyADroppedConnectionCountsAsLost)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    try {
        c.vegrehajtas(QStringLiteral("INSERT INTO NINCSILYEN (X) VALUES (1)"));
        ADD_FAILURE() << "no error";
    } catch (const AdatbazisHiba &e) {
        EXPECT_FALSE(e.kapcsolatMegszakadt()) << e.szoveg().toStdString();
    }
    if (motor() != Motor::Postgres) return;
    ASSERT_NO_FATAL_FAILURE(munkamenetVege(*modul, c.egyErtek(QStringLiteral("SELECT pg_backend_pid()"))));
    try {
        c.egyErtek(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "no error";
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.kapcsolatMegszakadt()) << e.szoveg().toStdString();
    }
}

// The rows of a query are all there while they are read: another statement on
// the same connection, or the server dropping the connection meanwhile, never
// ends them early as if there were no more.
TEST_P(Adatbazis, RowsBeingReadAreNeverCutShortQuietly)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    const QString sorok = c.motor() == Motor::Postgres
        ? QStringLiteral("SELECT generate_series(1, ?)")
        : QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) SELECT n FROM s");
    {
        QSqlQuery q = c.lekerdezes(sorok, {5});
        int n = 0;
        while (q.next()) {
            c.egyErtek(QStringLiteral("SELECT 1"));
            ++n;
        }
        EXPECT_EQ(n, 5);
    }
    if (motor() != Motor::Postgres) return;
    // More rows than the connection's buffers hold at once.
    const int sok = 300000;
    const QVariant pid = c.egyErtek(QStringLiteral("SELECT pg_backend_pid()"));
    QSqlQuery q = c.lekerdezes(sorok, {sok});
    ASSERT_TRUE(q.next());
    ASSERT_NO_FATAL_FAILURE(munkamenetVege(*modul, pid));
    int n = 1;
    while (q.next()) ++n;
    EXPECT_EQ(n, sok);
    EXPECT_FALSE(q.lastError().isValid()) << q.lastError().text().toStdString();
}

// The prepared statements the connection holds: how many, and how often the
// one whose text contains `jel` ran (-1: none such).
struct Elokeszitettek {
    int darab = 0;
    int futasok = -1;
};

Elokeszitettek elokeszitettek(Kapcsolat &k, const char *jel)
{
    Elokeszitettek e;
    if (k.motor() == Motor::Sqlite) {
        for (sqlite3_stmt *st = sqlite3_next_stmt(k.nativSqlite(), nullptr); st; st = sqlite3_next_stmt(k.nativSqlite(), st)) {
            ++e.darab;
            if (std::strstr(sqlite3_sql(st), jel)) e.futasok = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0);
        }
        return e;
    }
    // Without values: run as it is, so it is not one of them.
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT statement, generic_plans + custom_plans FROM pg_prepared_statements"));
    while (q.next()) {
        ++e.darab;
        if (q.value(0).toString().contains(QLatin1String(jel))) e.futasok = q.value(1).toInt();
    }
    return e;
}

// The same text is prepared once and runs again; the rows of one run stay
// whole while the statement serves the next, in and out of transactions; the
// store keeps a bounded number of statements.
TEST_P(Adatbazis, StatementsArePreparedOnceAndTheirRowsStayWithTheCaller)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    const QString plusz = QStringLiteral("SELECT ? + 1 AS UJRAFUTAS");
    for (int i = 0; i < 50; ++i) ASSERT_EQ(c.egyErtek(plusz, {i}).toInt(), i + 1);
    EXPECT_EQ(elokeszitettek(c, "UJRAFUTAS").futasok, 50);

    // The values: how many rows, and what the second column multiplies by.
    const QString sorok = c.motor() == Motor::Postgres
        ? QStringLiteral("SELECT s.n, s.n * m.x FROM generate_series(1, ?) AS s(n), (SELECT CAST(? AS INTEGER) AS x) AS m")
        : QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) SELECT n, n * ? FROM s");
    auto olvas = [](QSqlQuery &q) {
        QStringList r;
        while (q.next()) r << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(q.value(1).toInt());
        return r.join(u' ');
    };
    for (const bool tranzakcioban : {false, true}) {
        std::optional<Tranzakcio> t;
        if (tranzakcioban) t.emplace(c);
        QSqlQuery a = c.lekerdezes(sorok, {3, 10});
        ASSERT_TRUE(a.next());
        QSqlQuery b = c.lekerdezes(sorok, {2, 100});
        EXPECT_EQ(olvas(b), QStringLiteral("1:100 2:200"));
        // The first one goes on where it was, and can go back.
        EXPECT_EQ(olvas(a), QStringLiteral("2:20 3:30"));
        EXPECT_TRUE(a.first());
        EXPECT_EQ(a.value(1).toInt(), 10);
        EXPECT_EQ(a.record().count(), 2);
        EXPECT_EQ(c.vegrehajtas(QStringLiteral("UPDATE BEALLITASOK SET ERTEK = ERTEK WHERE CIM <> ?"), {QStringLiteral("-")}),
                  c.egyErtek(QStringLiteral("SELECT count(*) FROM BEALLITASOK")).toInt());
        if (t) t->jovahagyas();
    }

    for (int i = 0; i < Kapcsolat::kTaroltUtasitasok + 10; ++i) c.egyErtek(QStringLiteral("SELECT ? + %1").arg(i), {1});
    EXPECT_EQ(elokeszitettek(c, "UJRAFUTAS").darab, Kapcsolat::kTaroltUtasitasok);
    EXPECT_EQ(elokeszitettek(c, "UJRAFUTAS").futasok, -1);
    EXPECT_EQ(c.egyErtek(plusz, {1}).toInt(), 2);
    EXPECT_EQ(elokeszitettek(c, "UJRAFUTAS").darab, Kapcsolat::kTaroltUtasitasok);
}

// A stored statement gives what the database holds now: after a change of a
// table by this connection or another, after a transaction that prepared it
// was rolled back, and after a run of it failed, inside a transaction too.
TEST_P(Adatbazis, StoredStatementsFollowSchemaChangesTransactionsAndFailures)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    c.koteg(QStringLiteral("CREATE TABLE PROBA (ID INTEGER PRIMARY KEY, A VARCHAR(10))"));
    const QString be = QStringLiteral("INSERT INTO PROBA (ID, A) VALUES (?, ?)");
    const QString sor = QStringLiteral("SELECT * FROM PROBA WHERE ID = ?");
    c.vegrehajtas(be, {1, QStringLiteral("egy")});
    EXPECT_EQ(c.lekerdezes(sor, {1}).record().count(), 2);
    c.koteg(QStringLiteral("ALTER TABLE PROBA ADD COLUMN B INTEGER"));
    EXPECT_EQ(c.lekerdezes(sor, {1}).record().count(), 3);
    {
        Kapcsolat masik(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_masik"));
        ASSERT_TRUE(masik.kapcsolodas(adatok(), c.adatbazis()));
        masik.koteg(QStringLiteral("ALTER TABLE PROBA ADD COLUMN C INTEGER"));
        masik.vegrehajtas(QStringLiteral("UPDATE PROBA SET C = ? WHERE ID = ?"), {7, 1});
    }
    QSqlQuery q = c.lekerdezes(sor, {1});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.record().count(), 4);
    EXPECT_EQ(q.value(QStringLiteral("C")).toInt(), 7);

    const QString modositas = QStringLiteral("UPDATE PROBA SET A = ? WHERE ID = ?");
    {
        Tranzakcio t(c);
        c.vegrehajtas(modositas, {QStringLiteral("kettő"), 1});
    }
    EXPECT_EQ(c.vegrehajtas(modositas, {QStringLiteral("három"), 1}), 1);
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT A FROM PROBA WHERE ID = ?"), {1}).toString(), QStringLiteral("három"));

    EXPECT_THROW(c.vegrehajtas(be, {1, QStringLiteral("kétszer")}), AdatbazisHiba);
    c.vegrehajtas(be, {2, QStringLiteral("kettő")});
    {
        Tranzakcio t(c);
        EXPECT_THROW(c.vegrehajtas(be, {2, QStringLiteral("kétszer")}), AdatbazisHiba);
    }
    EXPECT_FALSE(c.tranzakcioban());
    {
        Tranzakcio t(c);
        c.vegrehajtas(be, {3, QStringLiteral("három")});
        t.jovahagyas();
    }
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM PROBA")).toInt(), 3);
}

// A lost or reopened connection starts with no statements and prepares them anew.
TEST_P(Adatbazis, StoredStatementsAreMadeAnewAfterTheConnectionIsBack)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    const QString plusz = QStringLiteral("SELECT ? + 1 AS UJRAFUTAS");
    EXPECT_EQ(c.egyErtek(plusz, {1}).toInt(), 2);
    if (motor() == Motor::Postgres) {
        ASSERT_NO_FATAL_FAILURE(munkamenetVege(*modul, c.egyErtek(QStringLiteral("SELECT pg_backend_pid()"))));
        try {
            c.egyErtek(plusz, {2});
            ADD_FAILURE() << "no error";
        } catch (const AdatbazisHiba &e) {
            EXPECT_TRUE(e.kapcsolatMegszakadt()) << e.szoveg().toStdString();
        }
    }
    ASSERT_TRUE(c.ujrakapcsolodas());
    EXPECT_EQ(elokeszitettek(c, "UJRAFUTAS").darab, 0);
    EXPECT_EQ(c.egyErtek(plusz, {2}).toInt(), 3);
    EXPECT_EQ(c.egyErtek(plusz, {3}).toInt(), 4);
    EXPECT_EQ(elokeszitettek(c, "UJRAFUTAS").futasok, 2);
}

// Writes into a full disk in one transaction: it must fail with the file and
// the cause named.
static void TeleLemezIrasa(Kapcsolat &c, bool kapcsolatMegszakadtKell)
{
    try {
        Tranzakcio t(c);
        // An existing row is changed first, so a transaction kept in part would show in the
        // settings as well as in the filler table.
        c.vegrehajtas(QStringLiteral("UPDATE BEALLITASOK SET ERTEK = 'x'"));
        // A hundred blobs of 100000 bytes make about 10 MB, more than either caller leaves room
        // for.
        for (int i = 0; i < 100; ++i) c.vegrehajtas(QStringLiteral("INSERT INTO TOLTES (X) VALUES (zeroblob(100000))"));
        t.jovahagyas();
        ADD_FAILURE() << "the disk never filled";
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.taroloHiba());
        // Checked when the caller asks for it; false means that either answer is accepted.
        if (kapcsolatMegszakadtKell) {
            EXPECT_TRUE(e.kapcsolatMegszakadt());
        }
        EXPECT_TRUE(e.szoveg().contains(QDir::toNativeSeparators(c.fajl()))) << e.szoveg().toStdString();
        EXPECT_TRUE(e.szoveg().contains(QStringLiteral("betelt a lemez"))) << e.szoveg().toStdString();
    }
}

TEST_P(Adatbazis, FullDiskIsReportedWithTheFileAndNothingIsLost)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the server engine reports its own disk";
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    c.koteg(QStringLiteral("CREATE TABLE TOLTES (X BLOB)"));
    // One small row from before the failure, to be counted again afterwards.
    c.vegrehajtas(QStringLiteral("INSERT INTO TOLTES (X) VALUES (zeroblob(1000))"));
    // The file may not grow: as a disk with no room left.
    c.koteg(QStringLiteral("PRAGMA max_page_count = %1").arg(c.egyErtek(QStringLiteral("PRAGMA page_count")).toInt()));
    // The page limit was set to the present size, so the first new page fails with the error of a
    // full disk.
    TeleLemezIrasa(c, true);
    EXPECT_FALSE(c.tranzakcioban());

    // Room again: the company opens complete, with nothing of the failed change.
    ASSERT_TRUE(c.ujrakapcsolodas());
    // The page limit belongs to the connection and not to the file, so reconnecting has lifted it.
    // The one row is the one from before the failure.
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM TOLTES")).toInt(), 1);
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM BEALLITASOK WHERE ERTEK = 'x'")).toInt(), 0);
    c.vegrehajtas(QStringLiteral("INSERT INTO TOLTES (X) VALUES (zeroblob(100000))"));
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM TOLTES")).toInt(), 2);
}

// The database file and its log made read-only under the running program (an
// administrator's immutable flag, which binds root as well): the failed commit
// names the file and that cause rather than a disk error, nothing of the change
// stays, and once the files are writable again the company takes changes.
TEST_P(Adatbazis, FileMadeReadOnlyUnderTheProgramIsNamedAsSuch)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the embedded engine's file";
    if (::geteuid() != 0) GTEST_SKIP() << "the immutable flag needs root";
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    c.vegrehajtas(QStringLiteral("UPDATE BEALLITASOK SET ERTEK = 'a'"));
    const auto csakOlvashato = [&](bool be) {
        QProcess p;
        p.start(QStringLiteral("chattr"), {be ? QStringLiteral("+i") : QStringLiteral("-i"), c.fajl(), c.fajl() + QStringLiteral("-wal")});
        return p.waitForFinished() && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    if (!csakOlvashato(true)) GTEST_SKIP() << "the file system takes no immutable flag";
    struct Visszaallitas {
        std::function<bool(bool)> f;
        ~Visszaallitas() { f(false); }
    } visszaallitas{csakOlvashato};
    try {
        Tranzakcio t(c);
        c.vegrehajtas(QStringLiteral("UPDATE BEALLITASOK SET ERTEK = 'x'"));
        t.jovahagyas();
        ADD_FAILURE() << "the write went through";
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.taroloHiba());
        EXPECT_TRUE(e.szoveg().contains(QDir::toNativeSeparators(c.fajl()))) << e.szoveg().toStdString();
        EXPECT_TRUE(e.szoveg().contains(QStringLiteral("a fájl vagy a fájlrendszer csak olvasható"))) << e.szoveg().toStdString();
    }
    EXPECT_FALSE(c.tranzakcioban());

    ASSERT_TRUE(csakOlvashato(false));
    ASSERT_TRUE(c.ujrakapcsolodas());
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM BEALLITASOK WHERE ERTEK = 'x'")).toInt(), 0);
    c.vegrehajtas(QStringLiteral("UPDATE BEALLITASOK SET ERTEK = 'y'"));
    EXPECT_GT(c.egyErtek(QStringLiteral("SELECT count(*) FROM BEALLITASOK WHERE ERTEK = 'y'")).toInt(), 0);
}

// A read of the file that fails half-way through the rows is an error naming
// the file and the cause, never a shorter list taken for the whole.
TEST_P(Adatbazis, ReadErrorHalfWayIsAnErrorNotTheEndOfTheRows)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the embedded engine's file";
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    c.koteg(QStringLiteral("CREATE TABLE SOROK (ID INTEGER PRIMARY KEY, X TEXT)"));
    {
        // Some 400 kB of text over 2000 rows, spread across many pages, so that reading them takes
        // many separate reads of the file.
        Tranzakcio t(c);
        for (int i = 1; i <= 2000; ++i) c.vegrehajtas(QStringLiteral("INSERT INTO SOROK (ID, X) VALUES (?, ?)"), {i, QString(200, u'x')});
        t.jovahagyas();
    }
    // A connection of its own has none of the pages yet: it reads them all from the file.
    Kapcsolat olvaso(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_olvaso"));
    ASSERT_TRUE(olvaso.kapcsolodas(adatok(), c.adatbazis()));
    // Armed after the connection is open, so the failure strikes while the rows are read and not
    // during the opening.
    OlvasasHiba(20, EIO);
    int n = 0;
    try {
        // Inside the try block because the error may come from the query itself as well as from
        // next().
        QSqlQuery q = olvaso.lekerdezes(QStringLiteral("SELECT ID, X FROM SOROK ORDER BY ID"));
        while (q.next()) ++n;
        // Reading ended without an exception: exactly the short list that must not be taken for
        // the whole.
        ADD_FAILURE() << "the rows ended quietly after " << n;
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.taroloHiba());
        EXPECT_TRUE(e.szoveg().contains(QDir::toNativeSeparators(olvaso.fajl()))) << e.szoveg().toStdString();
        EXPECT_TRUE(e.szoveg().contains(QStringLiteral("a lemez írási vagy olvasási hibát jelzett"))) << e.szoveg().toStdString();
    }
    // The fault is shared by the file layer, so it is switched off before the next read.
    OlvasasHiba(0, 0);
    // The same connection then reads all 2000 rows: a read error does not spoil it for good.
    EXPECT_EQ(oszlop(olvaso, QStringLiteral("SELECT ID FROM SOROK ORDER BY ID")).size(), 2000);
}

// A database whose creation was cut off right after the server made it, before
// its settings, gets them when it is next opened.
TEST_P(Adatbazis, DatabaseCutOffBeforeItsSettingsGetsThemAtTheNextOpen)
{
    if (motor() != Motor::Postgres) GTEST_SKIP() << "the server engine's database settings";
    const QString nev = QStringLiteral("zs_kasszak_Felbe");
    Kapcsolat &sz = modul->szerver();
    ASSERT_TRUE(SzerverKapcsolodas(*modul, sz, modul->adatok.jelszo, modul->adatok.felhasznalo, false, QStringLiteral("master")));
    Kapcsolat vago(KapcsolatSzerep::Szerver, QStringLiteral("zsk_teszt_vago"));
    ASSERT_TRUE(vago.kapcsolodas(adatok(), QStringLiteral("master")));
    auto beallitasok = [&] {
        return oszlop(vago, QStringLiteral("SELECT c FROM pg_db_role_setting s JOIN pg_database d ON d.oid = s.setdatabase, "
                                           "unnest(s.setconfig) c WHERE d.datname = ? AND s.setrole = 0 ORDER BY 1"),
                      {nev});
    };
    const QVariant pid = sz.egyErtek(QStringLiteral("SELECT pg_backend_pid()"));
    int utasitas = 0;
    // The server session ends before the second setting (after the database, its privileges and the first
    // setting): the database and its first setting are there.
    Kapcsolat::utasitasElott = [&](Kapcsolat &k, const QString &) {
        if (&k == &sz && ++utasitas == 4) vago.egyErtek(QStringLiteral("SELECT pg_terminate_backend(?, 5000)"), {pid});
    };
    try {
        AdatbazisLetrehozas(sz, nev);
        ADD_FAILURE() << "not cut";
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.kapcsolatMegszakadt()) << e.szoveg().toStdString();
    }
    Kapcsolat::utasitasElott = nullptr;
    EXPECT_EQ(beallitasok(), QStringList{QStringLiteral("client_encoding=UTF8")});

    Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_felbe"));
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, k, nev)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(beallitasok(), (QStringList{QStringLiteral("DateStyle=ISO, YMD"), QStringLiteral("client_encoding=UTF8"),
                                          QStringLiteral("default_transaction_isolation=read committed"),
                                          QStringLiteral("standard_conforming_strings=on")}));
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
    k.bontas();
}

// The data folder on a file system that fills up: the message names the file
// and the cause, nothing of the change stays, and once there is room again the
// company opens complete and takes changes.
TEST_P(Adatbazis, FullFileSystemUnderTheDataFolder)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the server engine reports its own disk";
    const QString mappa = modul->adatok.adatmappa;
    // The folder has to exist before the small file system can be mounted on it, and the mount has
    // to come before the databases are opened.
    ASSERT_TRUE(QDir().mkpath(mappa));
    // A small file system of this process's own, gone with it.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("tmpfs", QFile::encodeName(mappa).constData(), "tmpfs", 0, "size=3m") != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    // Takes the mount off on every way out of the test, a failed ASSERT included. MNT_DETACH works
    // even if a file there is still open.
    struct Leszereles {
        QByteArray ut;
        ~Leszereles() { umount2(ut.constData(), MNT_DETACH); }
    } leszereles{QFile::encodeName(mappa)};

    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    c.koteg(QStringLiteral("CREATE TABLE TOLTES (X BLOB)"));
    c.vegrehajtas(QStringLiteral("INSERT INTO TOLTES (X) VALUES (zeroblob(1000))"));
    // Taken before the disk fills, to be compared with the content after the failed change.
    const QString elotte = tartalom(c);
    // Everything else fills the disk.
    QFile kitolto(QDir(mappa).filePath(QStringLiteral("kitolto")));
    ASSERT_TRUE(kitolto.open(QIODevice::WriteOnly));
    const QByteArray darab(64 * 1024, 'x');
    // Flushed after every piece, as a full disk shows when the buffer is written out. The loop
    // ends at the first write or flush that fails.
    while (kitolto.write(darab) == darab.size() && kitolto.flush()) {}
    kitolto.close();

    // The connection may or may not count as lost here, so that is left open; the storage error,
    // the file and the cause are still required.
    TeleLemezIrasa(c, false);
    EXPECT_FALSE(c.tranzakcioban());

    // Room again: the company opens as a company entry opens it, complete.
    ASSERT_TRUE(QFile::remove(kitolto.fileName()));
    // Closed first, so that the next opening starts from the file on the disk and not from what
    // the connection remembers.
    modul->ceges().bontas();
    cegNyitas(*modul);
    EXPECT_EQ(c.egyErtek(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    // The same content as before means that neither the changed settings nor a part of the filler
    // rows was kept.
    EXPECT_EQ(tartalom(c), elotte);
    c.vegrehajtas(QStringLiteral("INSERT INTO TOLTES (X) VALUES (zeroblob(100000))"));
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM TOLTES")).toInt(), 2);
    // Both connections have files under the mounted folder, so they are closed before the guard
    // takes it off.
    modul->ceges().bontas();
    modul->rendszer().bontas();
}
