// The data store on both engines: opening and creating databases, the schema
// check and its upgrades, the collation, bound values and the script runner.
#include "db/beallitasok.h"
#include "db/penz.h"
#include "db/rekord.h"
#include "db/sema.h"
#include "db/szkriptek.h"
#include "db/szoveg.h"
#include "tests/support/teszt.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Every row of every table as text, to prove that a run changed nothing.
QString tartalom(Kapcsolat &k)
{
    QString s;
    for (const QString &t : k.tablak()) {
        s += t + u'\n';
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(Azonosito(t)));
        while (q.next()) {
            for (int i = 0; i < q.record().count(); ++i) s += q.value(i).toString() + u'|';
            s += u'\n';
        }
    }
    return s;
}

QStringList oszlop(Kapcsolat &k, const QString &sql, const QVariantList &ertekek = {})
{
    QStringList r;
    QSqlQuery q = k.lekerdezes(sql, ertekek);
    while (q.next()) r << q.value(0).toString();
    return r;
}

QStringList indexek(Kapcsolat &k)
{
    const QString sql = k.motor() == Motor::Sqlite
        ? QStringLiteral("SELECT upper(name) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'PENZMOZGASOK' AND name NOT LIKE 'sqlite%' ORDER BY 1")
        : QStringLiteral("SELECT upper(indexname) FROM pg_indexes WHERE tablename = 'penzmozgasok' AND indexname LIKE 'ix%' ORDER BY 1");
    return oszlop(k, sql);
}

} // namespace

class Adatbazis : public MotorTeszt {};
ZSK_MINDKET_MOTORON(Adatbazis);

TEST_P(Adatbazis, SystemDatabaseIsCreatedWithTheAdministrator)
{
    rendszerNyitas(*modul);
    Kapcsolat &r = modul->rendszer();
    EXPECT_EQ(r.tablak(), (QStringList{QStringLiteral("CEGEK"), QStringLiteral("FELHASZNALOK"), QStringLiteral("JOGOSULTSAGOK")}));
    EXPECT_EQ(oszlop(r, QStringLiteral("SELECT LOGINNAME || '/' || PASSWORD || '/' || FULLNAME FROM FELHASZNALOK")),
              QStringList{QStringLiteral("Rendszergazda//Rendszergazda")});
    EXPECT_GE(r.mezoHossz(QStringLiteral("FELHASZNALOK"), QStringLiteral("PASSWORD")), 128);
    EXPECT_FALSE(modul->szerver().nyitva());

    // A second start opens the same database and adds nothing.
    const QString elotte = tartalom(r);
    AdatModul masik;
    masik.adatok = adatok();
    rendszerNyitas(masik);
    EXPECT_EQ(tartalom(masik.rendszer()), elotte);
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
}

TEST_P(Adatbazis, CompanyDatabaseGetsTablesRowsIndexesAndStamp)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    EXPECT_EQ(c.tablak(), (QStringList{QStringLiteral("ARFOLYAM"), QStringLiteral("BEALLITASOK"), QStringLiteral("JOGCIM"),
                                       QStringLiteral("PENZMOZGASOK"), QStringLiteral("PENZTARAK"), QStringLiteral("SZOVEGTORZS"),
                                       QStringLiteral("UGYFEL")}));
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
    cegNyitas(*modul, QStringLiteral("zs_kasszak_Ures"), false);
    EXPECT_EQ(RekordokSzama(modul->ceges(), QStringLiteral("ID"), QStringLiteral("PENZTARAK")), 0);
    EXPECT_EQ(RekordokSzama(modul->ceges(), QStringLiteral("ID"), QStringLiteral("JOGCIM")), 0);
    EXPECT_TRUE(TablaLetezik(modul->ceges(), QStringLiteral("penzmozgasok")));
}

TEST_P(Adatbazis, NewerDatabaseIsRefusedBeforeAnythingIsTouched)
{
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->ceges(), QStringLiteral("zs_kasszak_Ujabb")));
    Kapcsolat &c = modul->ceges();
    ASSERT_TRUE(ScriptFuttatas(c, Szkript(c.motor(), QStringLiteral("CreateTableBeallitasok")), true));
    ASSERT_TRUE(BeallitasMentes(c, QStringLiteral("Build"), QString::number(ProgramBuild() + 1)));
    EXPECT_FALSE(CegesTablakEllenorzese(c, {}, true));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az adatbázis verziója frissebb, mint a program verziója, ezért a belépés nem lehetséges!\rKérem, frissítse a programot!")});
    EXPECT_EQ(c.tablak(), QStringList{QStringLiteral("BEALLITASOK")});
}

// An older company database: 20-wide document numbers, no FELHASZNALONEV, no
// opening balances, a stamp that decides whether the 500000 daily limits go.
TEST_P(Adatbazis, OlderDatabasesAreUpgraded)
{
    const struct { int belyeg; qint64 vartLimit; int vartBuildno; } esetek[] = {
        {14, 0, 1},
        {15, 500000, 0},
        {-1, 500000, 0},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.belyeg);
        const QString nev = QStringLiteral("zs_kasszak_Regi%1").arg(e.belyeg < 0 ? 0 : e.belyeg);
        ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->ceges(), nev));
        Kapcsolat &c = modul->ceges();
        QStringList penztar = Szkript(c.motor(), QStringLiteral("CreateTablePenztarak"));
        penztar.removeIf([](const QString &s) { return s.contains(QStringLiteral("NYITOEGYENLEG")); });
        for (QString &s : penztar)
            if (s.contains(QStringLiteral("BUILDNO"))) s.remove(s.lastIndexOf(u','), 1);
        QStringList mozgas = Szkript(c.motor(), QStringLiteral("CreateTablePenzmozgasok"));
        mozgas.removeIf([](const QString &s) { return s.contains(QStringLiteral("FELHASZNALONEV")); });
        mozgas.replaceInStrings(QStringLiteral("(22)"), QStringLiteral("(20)"));
        mozgas.replaceInStrings(QStringLiteral("<= 22"), QStringLiteral("<= 20"));
        ASSERT_TRUE(ScriptFuttatas(c, Szkript(c.motor(), QStringLiteral("CreateTableBeallitasok")), true));
        ASSERT_TRUE(ScriptFuttatas(c, penztar, true));
        ASSERT_TRUE(ScriptFuttatas(c, mozgas, true));
        ASSERT_EQ(c.mezoHossz(QStringLiteral("PENZMOZGASOK"), QStringLiteral("BIZONYLATSZAM1")), 20);
        if (e.belyeg >= 0) {
            ASSERT_TRUE(BeallitasMentes(c, QStringLiteral("Build"), QString::number(e.belyeg)));
        }
        c.vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, MAXNAPIZARO) VALUES ('Régi', 'Ft', ?)"),
                      {qint64(Penz::egeszbol(500000).egysegek())});
        c.vegrehajtas(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, OSSZEG1, PENZTARID) "
                                     "VALUES ('B', 1, ?, 'Kovács', '12345678901234567890', 'Előleg', ?, 1)"),
                      {QDate(2010, 5, 1), qint64(Penz::egeszbol(1500).egysegek())});

        ASSERT_TRUE(CegesTablakEllenorzese(c, {}, true)) << uzenetek.szovegek().join(u'|').toStdString();
        for (const char *m : {"BIZONYLATSZAM1", "BIZONYLATSZAM2", "BIZONYLATSZAM3"})
            EXPECT_EQ(c.mezoHossz(QStringLiteral("PENZMOZGASOK"), QString::fromLatin1(m)), 22) << m;
        EXPECT_TRUE(c.mezoLetezik(QStringLiteral("PENZMOZGASOK"), QStringLiteral("FELHASZNALONEV")));
        EXPECT_TRUE(c.mezoLetezik(QStringLiteral("PENZTARAK"), QStringLiteral("NYITOEGYENLEGBASE")));
        EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT MAXNAPIZARO FROM PENZTARAK WHERE MEGNEVEZES = 'Régi'")).toLongLong(),
                  Penz::egeszbol(e.vartLimit).egysegek());
        EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT BUILDNO FROM PENZTARAK WHERE MEGNEVEZES = 'Régi'")).toInt(), e.vartBuildno);
        EXPECT_EQ(oszlop(c, QStringLiteral("SELECT UGYFELNEV || BIZONYLATSZAM1 || OSSZEG1 FROM PENZMOZGASOK")),
                  QStringList{QStringLiteral("Kovács1234567890123456789015000000")});
        // The wider column takes 22 characters now; the key counter survived the rebuild.
        c.vegrehajtas(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, PENZTARID) "
                                     "VALUES ('K', 2, ?, 'X', '1234567890123456789012', 'Előleg', 1)"),
                      {QDate(2010, 5, 2)});
        EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT max(ID) FROM PENZMOZGASOK")).toInt(), 2);
        EXPECT_EQ(indexek(c).size(), 5);
        EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("Build")), QString::number(ProgramBuild()));
        EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
    }
}

TEST_P(Adatbazis, TextsCompareWithoutCaseInHungarianOrder)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    const QString be = QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', ?)");
    c.vegrehajtas(be, {QStringLiteral("KOVÁCS")});
    EXPECT_THROW(c.vegrehajtas(be, {QStringLiteral("kovács")}), AdatbazisHiba);
    c.vegrehajtas(be, {QStringLiteral("Kovacs")});
    for (const char *n : {"csak", "cukor", "zsák", "zab", "Ödön", "Oszkár", "ág", "az"})
        c.vegrehajtas(be, {QString::fromUtf8(n)});
    EXPECT_EQ(oszlop(c, QStringLiteral("SELECT MEGNEVEZES FROM UGYFEL ORDER BY MEGNEVEZES")).join(u' '),
              QStringLiteral("ág az cukor csak Kovacs KOVÁCS Oszkár Ödön zab zsák"));
    EXPECT_EQ(oszlop(c, QStringLiteral("SELECT MEGNEVEZES FROM UGYFEL WHERE MEGNEVEZES = ?"), {QStringLiteral("kovács")}),
              QStringList{QStringLiteral("KOVÁCS")});

    // The user's patterns reach the database as parameters only.
    const QString keres = QStringLiteral("SELECT MEGNEVEZES FROM UGYFEL WHERE ") + c.like(QStringLiteral("MEGNEVEZES"))
        + QStringLiteral(" ORDER BY MEGNEVEZES");
    for (const char *n : {"50%_x*", "50%_xyz", "500_x", "a*b", "axb", "O'Brien", "x;--DROP TABLE UGYFEL"})
        c.vegrehajtas(be, {QString::fromUtf8(n)});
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
    const QString furcsa = QStringLiteral("a'b%c_d*e;--\\ő");
    const qint64 id = c.beszuras(QStringLiteral("INSERT INTO SZOVEGTORZS (TIPUS, MEGNEVEZES) VALUES ('B', ?)"), {furcsa});
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT MEGNEVEZES FROM SZOVEGTORZS WHERE ID = ?"), {id}).toString(), furcsa);
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT MEGNEVEZES FROM SZOVEGTORZS WHERE MEGNEVEZES = ?"), {furcsa}).toString(), furcsa);
    // Widths are enforced on both engines.
    EXPECT_THROW(c.vegrehajtas(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('B', ?)"), {QString(21, u'x')}),
                 AdatbazisHiba);
    c.vegrehajtas(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('B', ?)"), {QString(20, u'ő')});
    // One rate per currency and day.
    const QString arf = QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?, ?, ?)");
    c.vegrehajtas(arf, {QStringLiteral("EUR"), QDate(2024, 3, 7), 391.1235});
    EXPECT_THROW(c.vegrehajtas(arf, {QStringLiteral("eur"), QDate(2024, 3, 7), 392.0}), AdatbazisHiba);
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT DATUM FROM ARFOLYAM")).toDate(), QDate(2024, 3, 7));
    EXPECT_DOUBLE_EQ(c.egyErtek(QStringLiteral("SELECT ERTEK FROM ARFOLYAM")).toDouble(), 391.1235);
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
    EXPECT_FALSE(ScriptFuttatas(c, sorok, false));
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("a")), QStringLiteral("go"));
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("c"), QStringLiteral("nincs")), QStringLiteral("nincs"));

    const QStringList jo = {QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('d', '1')"), QStringLiteral("GO"),
                            QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('e', '2')")};
    EXPECT_TRUE(ScriptFuttatas(c, jo, false));
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("e"), QStringLiteral("nincs")), QStringLiteral("nincs"));

    // A failing batch inside a transaction leaves nothing behind.
    const QStringList hibas = {QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('f', '1')"), QStringLiteral("GO"),
                               QStringLiteral("INSERT INTO NINCSILYEN (X) VALUES (1)"), QStringLiteral("GO")};
    EXPECT_FALSE(ScriptFuttatas(c, hibas, true));
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("f"), QStringLiteral("nincs")), QStringLiteral("nincs"));

    // The titles are one batch: all or nothing.
    c.vegrehajtas(QStringLiteral("DELETE FROM JOGCIM"));
    c.vegrehajtas(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('M', 'Előleg')"));
    EXPECT_FALSE(ScriptFuttatas(c, Szkript(c.motor(), QStringLiteral("FeltoltesJogcim")), true));
    EXPECT_EQ(RekordokSzama(c, QStringLiteral("ID"), QStringLiteral("JOGCIM")), 1);

    // A failed table creation warns, and the table does not exist afterwards.
    EXPECT_FALSE(TablaLetrehozas(c, QStringLiteral("ROSSZ"), {QStringLiteral("CREATE TABLE ROSSZ (A integer)"), QStringLiteral("GO"),
                                                              QStringLiteral("CREATE TABLE ROSSZ (A integer)"), QStringLiteral("GO")}));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nem sikerült a ROSSZ tábla létrehozása!")});
    EXPECT_FALSE(TablaLetezik(c, QStringLiteral("ROSSZ")));
    // A second run of the index script succeeds and creates nothing new.
    EXPECT_TRUE(ScriptFuttatas(c, Szkript(c.motor(), QStringLiteral("IndexekUpgrade")), false));
    EXPECT_EQ(indexek(c).size(), 5);
}

TEST_P(Adatbazis, RowHelpersAndChangeCounters)
{
    rendszerNyitas(*modul);
    Kapcsolat &r = modul->rendszer();
    const QString be = QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES (?, ?)");
    const qint64 id = r.beszuras(be, {QStringLiteral("Kovács és Társa Kft."), QStringLiteral("zs_kasszak_KovcssTrsaKft")});
    EXPECT_THROW(r.vegrehajtas(be, {QStringLiteral("KOVÁCS ÉS TÁRSA KFT."), QStringLiteral("x")}), AdatbazisHiba);
    EXPECT_THROW(r.vegrehajtas(be, {QStringLiteral("Másik"), QStringLiteral("ZS_KASSZAK_KOVCSSTRSAKFT")}), AdatbazisHiba);

    EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("Kovács és Társa Kft.")), QStringLiteral("zs_kasszak_KovcssTrsaKft2"));
    EXPECT_EQ(AdatbazisNevKepzes(r, QStringLiteral("Abcdefghijklmnopqrstu")), QStringLiteral("zs_kasszak_Abcdefghijklmno"));
    EXPECT_TRUE(AdatbazisNevKepzes(r, QStringLiteral("Ő Ű É!")).contains(QRegularExpression(QStringLiteral("^zs_kasszak_DB\\d+$"))));

    EXPECT_TRUE(RekordLetezik(r, id, QStringLiteral("CEGEK"), QStringLiteral("ID")));
    EXPECT_FALSE(RekordLetezik(r, 0, QStringLiteral("NINCSILYEN"), QStringLiteral("ID")));
    EXPECT_EQ(RekordokSzama(r, QStringLiteral("ID"), QStringLiteral("CEGEK"), r.like(QStringLiteral("CEGNEV")), {QStringLiteral("%")}), 1);
    EXPECT_EQ(CegnevLekerdezes(r, id), QStringLiteral("Kovács és Társa Kft."));
    EXPECT_EQ(CegnevLekerdezes(r, 999), QString());
    EXPECT_EQ(TeljesNev(r, QStringLiteral("rendszergazda")), QStringLiteral("Rendszergazda"));
    EXPECT_EQ(TeljesNev(r, QStringLiteral("senki")), QStringLiteral("senki"));
    EXPECT_THROW(RekordLetezik(r, 1, QStringLiteral("CEGEK; DROP TABLE CEGEK"), QStringLiteral("ID")), ZskHiba);

    r.vegrehajtas(QStringLiteral("UPDATE CEGEK SET BUILDNO = 5 WHERE ID = ?"), {id});
    int uj = 0;
    EXPECT_EQ(ValtozasEllenorzes(r, QStringLiteral("CEGEK"), id, 5, &uj), Valtozas::Rendben);
    EXPECT_EQ(uj, 6);
    r.vegrehajtas(QStringLiteral("UPDATE CEGEK SET BUILDNO = BUILDNO + 1 WHERE ID = ?"), {id});
    EXPECT_EQ(ValtozasEllenorzes(r, QStringLiteral("CEGEK"), id, 5), Valtozas::Modositva);
    r.vegrehajtas(QStringLiteral("DELETE FROM CEGEK WHERE ID = ?"), {id});
    EXPECT_EQ(ValtozasEllenorzes(r, QStringLiteral("CEGEK"), id, 6), Valtozas::Torolve);
    EXPECT_EQ(BuildnoLekerdezes(r, id, QStringLiteral("CEGEK")), -1);
}

TEST_P(Adatbazis, CompanySettingsInsertThenUpdateAnyCase)
{
    cegNyitas(*modul);
    Kapcsolat &c = modul->ceges();
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("CEG_ADOSZAM"), QStringLiteral("alap")), QStringLiteral("alap"));
    ASSERT_TRUE(BeallitasMentes(c, QStringLiteral("CEG_ADOSZAM"), QStringLiteral("12345678-1-42")));
    ASSERT_TRUE(BeallitasMentes(c, QStringLiteral("ceg_adoszam"), QStringLiteral("87654321-2-13")));
    EXPECT_EQ(RekordokSzama(c, QStringLiteral("CIM"), QStringLiteral("BEALLITASOK"), QStringLiteral("CIM = ?"), {QStringLiteral("Ceg_Adoszam")}), 1);
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("CEG_ADOSZAM")), QStringLiteral("87654321-2-13"));
    c.vegrehajtas(QStringLiteral("INSERT INTO BEALLITASOK (CIM) VALUES ('ures')"));
    EXPECT_EQ(BeallitasOlvasas(c, QStringLiteral("ures"), QStringLiteral("x")), QString());
    EXPECT_FALSE(BeallitasMentes(c, QStringLiteral("hosszu"), QString(256, u'x')));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A beállítást (hosszu) nem sikerült elmenteni!")});
}

TEST_P(Adatbazis, ResetAsksBeforeRecreatingACompanyDatabase)
{
    modul->reset = true;
    uzenetek.valaszok = {true};
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->ceges(), QStringLiteral("zs_kasszak_Reset")));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg, QStringLiteral("Biztos benne, hogy törölni kívánja ezt az adatbázist: zs_kasszak_Reset\r"
                                                          "(Az adatbázisban lévő összes adat el fog veszni!)"));
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelem"));
    EXPECT_FALSE(uzenetek.uzenetek[0].igenAlap);
    // The system database is never offered for deletion.
    uzenetek.torles();
    rendszerNyitas(*modul);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_P(Adatbazis, FirstStartFindsThePasswordTheServerTakes)
{
    const QString joJelszo = modul->adatok.jelszo;
    if (motor() == Motor::Sqlite) {
        // The embedded engine takes any login: the first attempt succeeds.
        ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->rendszer(), RendszerAdatbazisNev()));
        EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("OLDSQLPASS")), QStringLiteral("0"));
        return;
    }
    // Only the earlier default password works.
    RegIras(Hatokor::Gep, QString(), QStringLiteral("Korábbi SQL jelszó"), joJelszo);
    modul->adatok.jelszo = QStringLiteral("rossz");
    ASSERT_TRUE(AdatbazisMegnyitas(*modul, modul->rendszer(), RendszerAdatbazisNev())) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("OLDSQLPASS")), QStringLiteral("1"));
    EXPECT_EQ(modul->adatok.jelszo, joJelszo);

    // Once OLDSQLPASS exists, one attempt only, with the server message on failure.
    AdatModul masik;
    masik.adatok = adatok();
    masik.adatok.jelszo = QStringLiteral("rossz");
    EXPECT_FALSE(AdatbazisMegnyitas(masik, masik.rendszer(), RendszerAdatbazisNev()));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.startsWith(QStringLiteral("Nem sikerült a kapcsolódás a kiszolgálóhoz (")));
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("- a kiszolgáló gép nincs bekapcsolva")));
}

TEST_P(Adatbazis, SlowFirstFailureShowsTheMessageAtOnce)
{
    if (motor() == Motor::Sqlite) GTEST_SKIP() << "the embedded engine does not fail to connect";
    // A clock that jumps 9 seconds at every reading.
    struct UgroOra : Ora {
        QDateTime most() const override { return t = t.addSecs(9); }
        mutable QDateTime t = QDateTime(QDate(2024, 1, 1), QTime(8, 0));
    } o;
    OraBeallitas(&o);
    RegIras(Hatokor::Gep, QString(), QStringLiteral("Korábbi SQL jelszó"), modul->adatok.jelszo);
    modul->adatok.jelszo = QStringLiteral("rossz");
    EXPECT_FALSE(AdatbazisMegnyitas(*modul, modul->rendszer(), RendszerAdatbazisNev()));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.startsWith(QStringLiteral("Nem sikerült a kapcsolódás a kiszolgálóhoz (")));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("OLDSQLPASS"), QStringLiteral("nincs")), QStringLiteral("nincs"));
}

TEST_P(Adatbazis, ServerLevelOperations)
{
    cegNyitas(*modul, QStringLiteral("zs_kasszak_Muvelet"));
    Kapcsolat &sz = modul->szerver();
    ASSERT_TRUE(SzerverKapcsolodas(*modul, sz, modul->adatok.jelszo, modul->adatok.felhasznalo, false, QStringLiteral("master")));
    EXPECT_FALSE(AdatUtvonal(sz).isEmpty() && motor() == Motor::Sqlite);
    EXPECT_FALSE(AdatbazisVerzio(sz, QStringLiteral("zs_kasszak_Muvelet")).isEmpty());
    EXPECT_TRUE(AdatbazisVerzio(sz, QStringLiteral("zs_kasszak_Nincs")).isEmpty());
    EXPECT_TRUE(AdatbazisLetezik(sz, QStringLiteral("zs_kasszak_Muvelet")));
    EXPECT_FALSE(AdatbazisLetezik(sz, QStringLiteral("x\"; DROP")));

    EXPECT_TRUE(OsszesTablaTorlese(modul->ceges()));
    EXPECT_TRUE(modul->ceges().tablak().isEmpty());
    modul->ceges().bontas();
    EXPECT_TRUE(KapcsolatokBontasa(sz, QStringLiteral("zs_kasszak_Muvelet")));
    EXPECT_TRUE(AdatbazisTorles(sz, QStringLiteral("zs_kasszak_Muvelet")));
    EXPECT_FALSE(AdatbazisLetezik(sz, QStringLiteral("zs_kasszak_Muvelet")));
}
