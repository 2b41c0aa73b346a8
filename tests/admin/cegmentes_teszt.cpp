// Company and installation backups: round trips compared row for row on both
// engines, the information file, and every bad input refused before anything changes.
#include "admin/cegek.h"
#include "admin/cegmentes.h"
#include "admin/cegszerkeszto.h"
#include "bench/generator.h"
#include "db/naplo.h"
#include "db/rekord.h"
#include "db/sema.h"
#include "db/szoveg.h"
#include "tests/support/teszt.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>
#include <sys/resource.h>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Every table of a database, each row as one text, in key order; the change
// log, which takes a row for the backup and the restore themselves, on its own.
using Tartalom = std::map<QString, QStringList>;

// Two results compare with ==, which catches a missing table, a missing or added row and any
// changed column. With the rows in key order, the order in which the engine stores them after a
// restore makes no difference.
Tartalom tartalom(Kapcsolat &k)
{
    Tartalom t;
    for (const QString &tabla : k.tablak()) {
        // SQLite's internal tables hold its own bookkeeping and not data of the program.
        if (tabla.startsWith(QStringLiteral("SQLITE")) || tabla == u"NAPLO") continue;
        // The yearly totals are keyed by three columns.
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT * FROM ") + Azonosito(tabla) + (tabla == u"PENZMOZGAS_EVOSSZEG" ? QStringLiteral(" ORDER BY 1, 2, 3") : QStringLiteral(" ORDER BY 1")));
        // The entry is made even when the table has no rows, so an empty table still differs from
        // a missing one.
        QStringList &sorok = t[tabla];
        while (q.next()) {
            QStringList s;
            // A NULL read as text would be empty, just like an empty string; the marker keeps the
            // two apart, so a restore that turns one into the other is noticed.
            for (int i = 0; i < q.record().count(); ++i) s << (q.isNull(i) ? QStringLiteral("<NULL>") : q.value(i).toString());
            sorok << s.join(u'|');
        }
    }
    return t;
}

// The files of a folder, relative names, hidden ones too.
QStringList fajlok(const QString &mappa)
{
    QStringList r;
    QDirIterator it(mappa, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(mappa).relativeFilePath(it.next());
    // QDirIterator promises no order, and the lists are compared element by element.
    r.sort();
    return r;
}

} // namespace

// Each test builds its companies with ceg(), takes snapshots with tartalomDb() and adatbazisok(),
// runs a backup or restore and compares with the snapshots again. The helper connections are
// short-lived on purpose, because a restore refuses or asks while another connection has the
// database open.
class CegMentesTeszt : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        mentesMappa = ut(QStringLiteral("mentések"));
        QDir().mkpath(mentesMappa);
    }
    // A company with its database and `n` vouchers over two years on two desks.
    CegSor ceg(const QString &nev, int n, std::uint32_t kiindulas = 1)
    {
        CegSzerkeszto sz(*modul);
        CegAdatok c{0, nev, QString(), 0};
        EXPECT_TRUE(sz.mentes(c, {})) << uzenetek.szovegek().join(u'|').toStdString();
        // Closed when the function returns, so the new company is not in use when the test starts
        // its backup or restore.
        auto k = kapcsolat(c.adatbazis);
        // Tests with several companies give each its own kiindulas, so their vouchers are not the
        // same data under different names.
        BizonylatGeneralas(*k, {.bizonylatok = n, .evek = 2, .kezdoEv = 2023, .penztarak = 2, .kiindulas = kiindulas});
        // A partner named after the company, such as "Alfa partnere", makes the contents of two
        // companies differ even in this table.
        k->vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('B', ?)"), {nev + QStringLiteral(" partnere")});
        return {c.id, c.cegnev, c.adatbazis};
    }
    std::unique_ptr<Kapcsolat> kapcsolat(const QString &adatbazis)
    {
        // The counter makes each connection name unique, so that several can be open on one
        // database at once, as the test with a reader beside a writer needs.
        auto k = std::make_unique<Kapcsolat>(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_%1_%2").arg(adatbazis).arg(++m_sorszam));
        EXPECT_TRUE(k->kapcsolodas(modul->adatok, adatbazis));
        return k;
    }
    // The connection is gone by the time the snapshot is returned, so taking one never keeps the
    // database busy for the step that follows.
    Tartalom tartalomDb(const QString &adatbazis)
    {
        auto k = kapcsolat(adatbazis);
        return tartalom(*k);
    }
    // The databases of the program that exist now (files or server databases).
    QStringList adatbazisok()
    {
        QStringList r;
        if (motor() == Motor::Sqlite) {
            // On the embedded engine every file of the data folder is listed, so a leftover
            // temporary or side file shows up as a difference too.
            for (const QString &f : fajlok(modul->adatok.adatmappa)) r << f;
        } else {
            Kapcsolat k(KapcsolatSzerep::Szerver, QStringLiteral("zsk_teszt_lista"));
            EXPECT_TRUE(k.kapcsolodas(modul->adatok, QStringLiteral("master")));
            // An underscore in LIKE matches any character; the backslash makes it literal, so that
            // only names beginning with zs_kasszak_ are listed.
            QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'zs\\_kasszak\\_%' ORDER BY datname"));
            while (q.next()) r << q.value(0).toString();
        }
        // The server sorts by its own collation, while the expected lists are sorted by
        // QStringList; sorting here puts both in the same order.
        r.sort();
        return r;
    }
    QString mentesMappa;
    int m_sorszam = 0;
};
ZSK_MINDKET_MOTORON(CegMentesTeszt);

// File names need neither a database nor an engine, so this is a plain test outside the fixture.
TEST(CegMentesNevek, FileNamesAndTheInformationFilePath)
{
    // 120 characters with "/", ":" and accents: cut to 50, the signs made safe, the accents kept.
    const QString nev = QStringLiteral("Árvíztűrő/Tükörfúró: Kft.") + QString(95, u'x');
    // Guards the input: the readable part has 25 characters and 95 are added, with an accented
    // letter counting as one.
    ASSERT_EQ(nev.size(), 120);
    const QString resz = MentesNevResz(nev);
    EXPECT_EQ(resz.size(), 50);
    EXPECT_TRUE(resz.startsWith(QStringLiteral("Árvíztűrő_Tükörfúró_ Kft.")));
    EXPECT_EQ(CegMentesJavasoltNev(QStringLiteral("A/B")), QStringLiteral("mentés_zs_kasszak_A_B.grm"));
    EXPECT_EQ(RendszerMentesCegFajlnev(QStringLiteral("A:B"), QStringLiteral("_20240307")), QStringLiteral("mentés_zs_kasszak_A_B_20240307.grm"));
    EXPECT_EQ(InfoFajlUt(QStringLiteral("/m/x.grm")), QStringLiteral("/m/x.gri"));
    EXPECT_EQ(InfoFajlUt(QStringLiteral("/m/x.grs")), QStringLiteral("/m/x.gri"));
    // The extension here is "_GRM": its three letters become "gri" whatever their case, and the
    // underscore before them stays.
    EXPECT_EQ(InfoFajlUt(QStringLiteral("/m/x._GRM")), QStringLiteral("/m/x._gri"));
}

TEST(CegMentesNevek, RestoreFailureNamesANewerEngineOnlyWhenItIsNewer)
{
    // The text common to the three cases; what varies is the extra cause about the version,
    // appended to it.
    const QString alap = QStringLiteral("A fájl (f.grm) visszatöltése során hiba lépett fel!\r\rLehetséges okok:\r"
                                        "- más felhasználó is használja a felülírni kívánt adatbázist\r- a mentésállomány megsérült");
    // With the backup's version unknown it cannot be ruled out that it is newer, so the cause is
    // listed in general words, without numbers.
    EXPECT_EQ(VisszatoltesHibaSzoveg(QStringLiteral("f.grm"), QString(), QStringLiteral("SQLite 3.40.1")),
              alap + QStringLiteral("\r- a mentésállomány SQL verziója újabb, mint a jelenleg használt SQL szerver verziója"));
    EXPECT_EQ(VisszatoltesHibaSzoveg(QStringLiteral("f.grm"), QStringLiteral("SQLite 3.45.0"), QStringLiteral("SQLite 3.40.1")),
              alap + QStringLiteral("\r- a mentésállomány SQL verziója újabb (SQLite 3.45.0), mint a jelenleg használt SQL szerver verziója (SQLite 3.40.1)"));
    // Here 150018 is lower than 160002, so the backup is the older one and the version is not
    // offered as a cause.
    EXPECT_EQ(VisszatoltesHibaSzoveg(QStringLiteral("f.grm"), QStringLiteral("PostgreSQL 150018"), QStringLiteral("PostgreSQL 160002")), alap);
}

TEST_P(CegMentesTeszt, CompanyRoundTripComparesEveryTable)
{
    const CegSor a = ceg(QStringLiteral("Alfa Kft."), 400, 1);
    const CegSor b = ceg(QStringLiteral("Béta Bt."), 50, 2);
    const Tartalom eredeti = tartalomDb(a.adatbazis);
    // Makes sure the comparison has something to compare: an empty table would pass any round
    // trip.
    ASSERT_EQ(eredeti.at(QStringLiteral("PENZMOZGASOK")).size(), 400);
    const QString fajl = mentesMappa + u'/' + CegMentesJavasoltNev(a.cegnev);
    // With a fixed clock the stamp in CEGEK and the date in the information file can be compared
    // with exact values, 2024.03.07. 10:00:00.
    auto ora = std::make_unique<TesztOra>();
    OraBeallitas(ora.get());

    ASSERT_TRUE(AdatbazisMentes(*modul, fajl, false, a.id, false)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    // Only the backup and its information file; nothing temporary left.
    EXPECT_EQ(fajlok(mentesMappa), (QStringList{QStringLiteral("mentés_zs_kasszak_Alfa Kft..gri"), QStringLiteral("mentés_zs_kasszak_Alfa Kft..grm")}));
    EXPECT_EQ(MentesFajlFormatum(fajl), MotorFormatuma(motor()));
    // The stamp goes to this company only.
    QSqlQuery q = modul->rendszer().lekerdezes(QStringLiteral("SELECT ID, BUILDNO, UTOLSOMENTES FROM CEGEK ORDER BY ID"));
    ASSERT_TRUE(q.next());
    // The first row by ID is Alfa, created first: its build number went from 0 to 1 and it has the
    // time of the backup. The second, Béta, must still have 0 and no date.
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(IdopontErtek(q.value(2)), QDateTime(QDate(2024, 3, 7), QTime(10, 0)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(1).toInt(), 0);
    EXPECT_FALSE(IdopontErtek(q.value(2)).isValid());
    // Drops the result that was not read to its end; on SQLite an unfinished SELECT keeps a read
    // lock on the system database.
    q = QSqlQuery();

    // The information file: its sections and keys in their order, the engine among them.
    QFile gri(InfoFajlUt(fajl));
    ASSERT_TRUE(gri.open(QIODevice::ReadOnly));
    QStringList kulcsok;
    // The part before the first equals sign is the key; a section heading has no such sign and is
    // kept whole, so both are checked in one list.
    for (const QString &s : QString::fromUtf8(gri.readAll()).split(u'\n', Qt::SkipEmptyParts)) kulcsok << s.section(u'=', 0, 0);
    EXPECT_EQ(kulcsok, (QStringList{QStringLiteral("[Mentés információ]"), QStringLiteral("Program típus"), QStringLiteral("Program neve"),
                                    QStringLiteral("Program verzió"), QStringLiteral("Mentett cég neve"), QStringLiteral("Adatbázis eredeti neve"),
                                    QStringLiteral("Adatbázis motor"), QStringLiteral("Mentés dátuma"), QStringLiteral("Ellenőrzőösszeg"),
                                    QStringLiteral("Napló fej"), QStringLiteral("Napló azonosító"), QStringLiteral("[SQL Version]"),
                                    QStringLiteral("Master db version"), QStringLiteral("DB version")}));
    const auto info = MentesInfoOlvasas(InfoFajlUt(fajl));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->programTipus, QStringLiteral("Z2"));
    EXPECT_EQ(info->programVerzio, ProgramVerzio());
    EXPECT_EQ(info->cegnev, a.cegnev);
    EXPECT_EQ(info->eredetiNev, a.adatbazis);
    EXPECT_EQ(info->motor, MotorMegnevezes(motor()));
    EXPECT_EQ(info->datum, QStringLiteral("2024.03.07. 10:00:00"));
    // The checksum is computed again from the file on disk, so it must describe the finished
    // backup under its final name.
    EXPECT_EQ(info->ellenorzoOsszeg, FajlEllenorzoOsszeg(fajl));
    EXPECT_EQ(info->ellenorzoOsszeg.size(), 64);
    EXPECT_FALSE(info->masterVerzio.isEmpty());
    // The head of the log as the backup began; the backup itself is the next row of the log.
    const auto fej = NaploFejInfoFajlbol(InfoFajlUt(fajl));
    ASSERT_TRUE(fej);
    EXPECT_EQ(fej->adatbazis, a.adatbazis);
    // The head must lie beyond 400, the number of vouchers generated for this company.
    EXPECT_GT(fej->fej.sorszam, 400);
    {
        auto k = kapcsolat(a.adatbazis);
        const NaploFej most = NaploFejLekerdezes(*k);
        // If the information file names head H, the log now ends at H + 1, and that row is the
        // backup's own event. The backup therefore describes the log as it was before that row.
        EXPECT_EQ(most.sorszam, fej->fej.sorszam + 1);
        EXPECT_EQ(k->egyErtek(QStringLiteral("SELECT ESEMENY FROM NAPLO WHERE SORSZAM = ?"), {most.sorszam}).toString(), NaploEsemeny::Mentes());
        // Heads the check compares with: the backup's row, its information file, this computer's note.
        EXPECT_EQ(NaploIsmertFejek(*k).size(), 3u);
    }

    // A user deletes vouchers and renames a partner; the restore brings back every row.
    {
        auto k = kapcsolat(a.adatbazis);
        // Deleted rows and a changed row are two different kinds of damage; the comparison after
        // the restore must find neither.
        k->vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID % 3 = 0"));
        k->vegrehajtas(QStringLiteral("UPDATE UGYFEL SET MEGNEVEZES = 'Átírt' WHERE ID = 1"));
    }
    // Compared again after the restore: a temporary database or file left behind, or a changed
    // name, would alter this list.
    const QStringList dbElotte = adatbazisok();
    ASSERT_TRUE(AdatbazisVisszatoltes(*modul, fajl, a, false)) << uzenetek.szovegek().join(u'|').toStdString();
    // Compared inside EXPECT_TRUE, so a mismatch fails without printing two complete databases.
    EXPECT_TRUE(tartalomDb(a.adatbazis) == eredeti);
    EXPECT_EQ(adatbazisok(), dbElotte);
    // The restored log is the backup's with the restore after it; the next opening checks it and says so in the log.
    {
        auto k = kapcsolat(a.adatbazis);
        // The backup brought the log up to head H, and the restore adds one row. The number equals
        // the one the backup's own row had before, but that row belonged to the replaced database
        // and is gone.
        EXPECT_EQ(NaploFejLekerdezes(*k).sorszam, fej->fej.sorszam + 1);
        ASSERT_TRUE(CegesTablakEllenorzese(*k, {}, true)) << uzenetek.szovegek().join(u'|').toStdString();
        // On the server the restore brought the log back owned by the login: the check gave it back to its own role.
        EXPECT_TRUE(NaploNaprakesz(*k, false));
        // Reads what came after head H: first the restore with the path of the file, then the
        // check. Descriptions are cut to 10 characters, which is exactly the length of "A napló
        // ép".
        QSqlQuery n = k->lekerdezes(QStringLiteral("SELECT ESEMENY, LEIRAS FROM NAPLO WHERE SORSZAM > ? ORDER BY SORSZAM"), {fej->fej.sorszam});
        QStringList esemenyek;
        while (n.next()) esemenyek << n.value(0).toString() + u':' + n.value(1).toString().left(10);
        EXPECT_EQ(esemenyek, (QStringList{NaploEsemeny::Visszatoltes() + u':' + QDir::toNativeSeparators(fajl).left(10),
                                          NaploEsemeny::Ellenorzes() + QStringLiteral(":A napló ép")}));
        EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
    }

    // Restoring the company in use: its connection is let go and stays closed for the restart.
    const Tartalom bEredeti = tartalomDb(b.adatbazis);
    const QString bFajl = mentesMappa + QStringLiteral("/b.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, bFajl, false, b.id, true));
    // The temporary connection ends with this statement, so it cannot hinder the restore that
    // follows.
    kapcsolat(b.adatbazis)->vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK"));
    cegNyitas(*modul, b.adatbazis, false);
    ASSERT_TRUE(AdatbazisVisszatoltes(*modul, bFajl, b, true)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_FALSE(modul->ceges().nyitva());
    EXPECT_TRUE(tartalomDb(b.adatbazis) == bEredeti);
    EXPECT_EQ(adatbazisok(), dbElotte);
    // Two backups with their information files; the restores have added nothing to the folder.
    EXPECT_EQ(fajlok(mentesMappa).size(), 4);
}

TEST_P(CegMentesTeszt, ARestoredLogThatDoesNotVerifyIsNamedAtTheNextOpening)
{
    const CegSor a = ceg(QStringLiteral("Alfa"), 20, 1);
    // Rewrites the content of row 5 past the normal logging, so the chain no longer fits from that
    // row on. It happens before the backup, so the backup file itself is sound and its checksum
    // matches.
    NaplotKezzelIr(*kapcsolat(a.adatbazis), QStringLiteral("UPDATE NAPLO SET UTANA = '{}' WHERE SORSZAM = 5"));
    const QString fajl = mentesMappa + QStringLiteral("/a.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, fajl, false, a.id, true));
    ASSERT_TRUE(AdatbazisVisszatoltes(*modul, fajl, a, false)) << uzenetek.szovegek().join(u'|').toStdString();
    // The company still opens; the user is told where the log breaks.
    auto k = kapcsolat(a.adatbazis);
    // The opening reports success even though the log is broken; the finding reaches the user as a
    // message and does not lock the company.
    ASSERT_TRUE(CegesTablakEllenorzese(*k, {}, true));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.startsWith(QStringLiteral("A visszatöltött adatbázis (%1) naplója nem ép!").arg(a.adatbazis)));
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("Az első hibás sor: 5.")));
    // Once checked, the next opening says nothing.
    uzenetek.torles();
    // The check belongs to the first opening after a restore. With it done, the same broken log
    // brings no second message.
    ASSERT_TRUE(CegesTablakEllenorzese(*k, {}, true));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_P(CegMentesTeszt, AnOlderBackupRestoredRetiresTheHeadsOfTheChainItReplaced)
{
    const CegSor a = ceg(QStringLiteral("Alfa"), 30, 1);
    // Each insert moves the head of the log forward, which gives the two backups and the report
    // different heads.
    auto partner = [&](const QString &nev) {
        kapcsolat(a.adatbazis)->vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', ?)"), {nev});
    };
    // The order of events matters: first backup, Munka 1, the report's head, Munka 2, second
    // backup. Restoring the first one takes the log back to before everything that follows it.
    const QString elso = mentesMappa + QStringLiteral("/1.grm"), masodik = mentesMappa + QStringLiteral("/2.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, elso, false, a.id, true));
    partner(QStringLiteral("Munka 1"));
    // A cash report printed meanwhile: its head kept on this computer.
    NaploFejRogzites(*kapcsolat(a.adatbazis), QStringLiteral("Pénztárjelentés"), NaploFejLekerdezes(*kapcsolat(a.adatbazis)));
    partner(QStringLiteral("Munka 2"));
    ASSERT_TRUE(AdatbazisMentes(*modul, masodik, false, a.id, true));
    // The head of the chain that the restore is about to replace, taken after the second backup
    // and so including its row.
    const NaploFej elotte = NaploFejLekerdezes(*kapcsolat(a.adatbazis));
    const auto elsoFej = NaploFejInfoFajlbol(InfoFajlUt(elso));
    ASSERT_TRUE(elsoFej);

    ASSERT_TRUE(AdatbazisVisszatoltes(*modul, elso, a, false)) << uzenetek.szovegek().join(u'|').toStdString();
    // The next start: the check after the restore is quiet, the row of the restore says what it replaced.
    auto k = kapcsolat(a.adatbazis);
    ASSERT_TRUE(CegesTablakEllenorzese(*k, {}, true));
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
    // The row of the restore carries JSON: elozo_fej is the head that was replaced, fej the head
    // that was restored, and visszavont lists the heads that no longer belong to the chain.
    const QJsonObject r = QJsonDocument::fromJson(
                              k->egyErtek(QStringLiteral("SELECT UTANA FROM NAPLO WHERE ESEMENY = ? ORDER BY SORSZAM DESC LIMIT 1"), {NaploEsemeny::Visszatoltes()})
                                  .toString()
                                  .toUtf8())
                              .object();
    EXPECT_EQ(r.value(QStringLiteral("elozo_fej")).toString(), NaploFejSzoveg(elotte));
    EXPECT_EQ(r.value(QStringLiteral("fej")).toString(), NaploFejSzoveg(elsoFej->fej));
    // Beyond the restored point: the report's head and the second backup's (its file and this computer's note of it).
    EXPECT_EQ(r.value(QStringLiteral("visszavont")).toArray().size(), 2) << QJsonDocument(r).toJson().toStdString();

    // Work goes on; every check passes, the heads of the chain replaced kept and named, not compared.
    k->vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Munka 3')"));
    // Run twice, because a check must not change the outcome of the next one.
    for (int i = 0; i < 2; ++i) {
        const NaploEllenorzesEredmeny e = NaploEllenorzesFuttatas(*k, mentesMappa);
        EXPECT_TRUE(e.ep) << NaploEllenorzesSzoveg(e).toStdString();
        int visszavont = 0;
        // Each comparison adds 0 or 1, so the sum is the number of known heads marked as retired.
        for (const NaploFejEredmeny &f : e.fejek) visszavont += !f.ismert.visszavonva.isEmpty();
        // Three here against two in the row of the restore: the second backup's head is known from
        // its information file and from this computer's note, and the report's head is the third.
        EXPECT_EQ(visszavont, 3) << NaploEllenorzesSzoveg(e).toStdString();
        EXPECT_TRUE(NaploEllenorzesSzoveg(e).contains(QStringLiteral("Egy visszatöltés óta nem a lánchoz tartozó")));
    }
    // A head typed in from the report's paper is never retired.
    const NaploEllenorzesEredmeny papir = NaploEllenorzesFuttatas(*k, mentesMappa, {{QStringLiteral("Pénztárjelentés (papír)"), elotte, IsmertFej::Kezi}});
    EXPECT_FALSE(papir.ep);
    EXPECT_TRUE(NaploEllenorzesSzoveg(papir).contains(QStringLiteral("visszatöltés előttről való"))) << NaploEllenorzesSzoveg(papir).toStdString();

    // A row the restored backup brought, changed afterwards: found.
    NaplotKezzelIr(*k, QStringLiteral("UPDATE NAPLO SET LEIRAS = 'x' WHERE SORSZAM = 3"));
    const NaploEllenorzesEredmeny e = NaploEllenorzesFuttatas(*k, mentesMappa);
    EXPECT_FALSE(e.ep);
    // Row 3 came with the restored backup, so the check must cover the restored part as well as
    // the rows written since.
    EXPECT_EQ(e.elsoHibas, 3);
}

TEST_P(CegMentesTeszt, RestoringAnotherCompanysBackupAsksNamingIt)
{
    const CegSor a = ceg(QStringLiteral("Alfa"), 20, 1);
    const CegSor b = ceg(QStringLiteral("Béta"), 30, 2);
    const QString fajl = mentesMappa + QStringLiteral("/a.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, fajl, false, a.id, true));
    const Tartalom bEredeti = tartalomDb(b.adatbazis);
    // A No must leave Béta as it was, with the question as the only message.
    uzenetek.valaszok = {false};
    EXPECT_FALSE(AdatbazisVisszatoltes(*modul, fajl, b, false));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg,
              QStringLiteral("Figyelem! A mentésállomány \"Alfa\" adatait tartalmazza!\rBiztos folytatni kívánja az adatok visszatöltését?"));
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelem"));
    EXPECT_TRUE(tartalomDb(b.adatbazis) == bEredeti);
    uzenetek.valaszok = {true};
    ASSERT_TRUE(AdatbazisVisszatoltes(*modul, fajl, b, false));
    // After a Yes, Béta's database holds Alfa's rows. Alfa has not been touched since its backup,
    // so its present content serves as the expected value.
    EXPECT_TRUE(tartalomDb(b.adatbazis) == tartalomDb(a.adatbazis));
}

TEST_P(CegMentesTeszt, BadBackupsAreRefusedBeforeAnythingChanges)
{
    const CegSor a = ceg(QStringLiteral("Alfa"), 60, 1);
    const QString jo = mentesMappa + QStringLiteral("/jo.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, jo, false, a.id, true));
    // The content of a good backup and of its information file is kept in memory; each bad case
    // below is made from these by one change.
    QFile gf(InfoFajlUt(jo));
    ASSERT_TRUE(gf.open(QIODevice::ReadOnly));
    const QString joInfo = QString::fromUtf8(gf.readAll());
    gf.close();
    QFile mf(jo);
    ASSERT_TRUE(mf.open(QIODevice::ReadOnly));
    const QByteArray joMentes = mf.readAll();
    mf.close();
    const QString masikMotor = MotorMegnevezes(motor() == Motor::Sqlite ? Motor::Postgres : Motor::Sqlite);

    // A user's later work that a refused restore must keep.
    kapcsolat(a.adatbazis)->vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID % 2 = 0"));
    // This state differs from the backup, so a restore that went through in spite of the error
    // would show in the comparison.
    const Tartalom jelenlegi = tartalomDb(a.adatbazis);
    const QStringList dbElotte = adatbazisok();

    // One bad pair of files with the message expected for it. The two placeholders are filled in
    // by the loop, where the paths are known.
    struct Eset {
        const char *nev;
        QByteArray mentes;   // the backup file's content
        QString info;        // the information file's text; empty: none
        QString uzenet;      // %1: the backup's path, %2: the information file's path
    };
    // The first five parts between the \r signs are the message, the empty line, the heading of
    // the causes and two causes. The version cause and the details after them are cut off, since
    // they vary from case to case.
    const QString hibaUzenet = VisszatoltesHibaSzoveg(QStringLiteral("%1"), QString(), QString()).section(u'\r', 0, 4);
    // A company file damaged before it was backed up: the backup's checksum matches what was written.
    const qsizetype serultHely = (joMentes.size() / 2) / 4096 * 4096;
    // Overwrites a stretch beginning on a 4096-byte boundary near the middle, keeping the length.
    // In a file of 10000 bytes the place is 5000 / 4096 * 4096 = 4096, and the smaller of 4096 and
    // a quarter of the file, 2500 bytes, is replaced.
    const QByteArray serult = QByteArray(joMentes).replace(serultHely, std::min<qsizetype>(4096, joMentes.size() / 4), QByteArray(std::min<qsizetype>(4096, joMentes.size() / 4), '\x5a'));
    QString serultInfo;
    {
        const QString ut = mentesMappa + QStringLiteral("/serult.tmp");
        QFile sf(ut);
        ASSERT_TRUE(sf.open(QIODevice::WriteOnly));
        sf.write(serult);
        sf.close();
        // Puts the damaged file's checksum in place of the good one, so the comparison of
        // checksums passes and the damage has to be found in the content itself.
        serultInfo = QString(joInfo).replace(FajlEllenorzoOsszeg(jo), FajlEllenorzoOsszeg(ut));
        QFile::remove(ut);
        // If the replacement had found nothing, this would be one more case of a wrong checksum
        // and would test nothing new.
        ASSERT_NE(serultInfo, joInfo);
    }
    // The first cases are wrong by their information file, the later ones by their content. Two
    // cases drop a line on purpose: without the engine's line the engine must be told from the
    // file's leading bytes, and without the checksum line the truncation must be found by reading
    // the file.
    const std::vector<Eset> esetek{
        {"no information file", joMentes, QString(),
         QStringLiteral("A mentésállományt kísérő GRI kiterjesztésű információs fájl hiányzik vagy érvénytelen!\r(%2)")},
        {"another program type", joMentes, QString(joInfo).replace(QStringLiteral("Program típus=Z2"), QStringLiteral("Program típus=Z1")),
         QStringLiteral("A mentésállomány (%1) nem kompatilibis ezzel a programmal!")},
        {"a newer build", joMentes, QString(joInfo).replace(ProgramVerzio(), QStringLiteral("3.0.0.%1").arg(ProgramBuild() + 1)),
         QStringLiteral("A mentésállomány (%1) nem tölthető be, mert a program egy frissebb verziójával készült!")},
        {"the other engine", joMentes, QString(joInfo).replace(MotorMegnevezes(motor()), masikMotor),
         QStringLiteral("A mentésállomány (%1) nem tölthető be, mert más adatbázis-kezelővel (") + masikMotor + QStringLiteral(") készült!")},
        {"the other engine's file", motor() == Motor::Sqlite ? QByteArray("PGDMP\x01\x0e\x00", 8) : QByteArray("SQLite format 3\0\x10\x00", 18),
         QString(joInfo).remove(QStringLiteral("Adatbázis motor=") + MotorMegnevezes(motor()) + u'\n'),
         QStringLiteral("A mentésállomány (%1) nem tölthető be, mert más adatbázis-kezelővel (") + masikMotor + QStringLiteral(") készült!")},
        {"truncated half-way", joMentes.left(joMentes.size() / 2), joInfo, hibaUzenet},
        {"truncated, without a checksum", joMentes.left(joMentes.size() / 2),
         QString(joInfo).remove(QRegularExpression(QStringLiteral("Ellenőrzőösszeg=[^\n]*\n"))), hibaUzenet},
        {"one byte changed in the middle", QByteArray(joMentes).replace(joMentes.size() / 2, 1, QByteArray(1, char(joMentes[joMentes.size() / 2] ^ 0x20))),
         joInfo, hibaUzenet},
        {"not a backup at all", QByteArray("nem mentés"), joInfo, hibaUzenet},
        {"damaged before the backup, with a matching checksum", serult, serultInfo, hibaUzenet},
    };
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.nev);
        const QString p = mentesMappa + QStringLiteral("/rossz.grm");
        // The same name serves all cases; without this the case that needs no information file
        // could find the one of an earlier run of the loop.
        QFile::remove(InfoFajlUt(p));
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(e.mentes);
        f.close();
        if (!e.info.isEmpty()) {
            // The file closes at the end of this block, so its text is on disk before the restore
            // reads it.
            QFile g(InfoFajlUt(p));
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(e.info.toUtf8());
        }
        uzenetek.torles();
        EXPECT_FALSE(AdatbazisVisszatoltes(*modul, p, a, false));
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
        // Only the first five parts are compared, the same cut as in hibaUzenet; shorter messages
        // have fewer parts and are compared whole.
        EXPECT_EQ(uzenetek.uzenetek[0].szoveg.section(u'\r', 0, 4), QString(e.uzenet).replace(QStringLiteral("%1"), p).replace(QStringLiteral("%2"), InfoFajlUt(p)));
        // A wrong checksum is named after the possible causes.
        if (QByteArray(e.nev) == "truncated half-way" || QByteArray(e.nev) == "one byte changed in the middle") {
            EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.endsWith(QStringLiteral("\r\rRészletek: A mentésállomány ellenőrzőösszege nem egyezik.")))
                << uzenetek.uzenetek[0].szoveg.toStdString();
        }
        EXPECT_TRUE(tartalomDb(a.adatbazis) == jelenlegi);
        EXPECT_EQ(adatbazisok(), dbElotte);
    }

    // Another connection open on the company: refused, the data stay. The
    // server names it and asks first; the embedded engine cannot see it.
    {
        auto masik = kapcsolat(a.adatbazis);
        // The query makes sure the second connection really has the database open, also on SQLite,
        // which opens files lazily.
        ASSERT_EQ(masik->egyErtek(QStringLiteral("SELECT count(*) FROM PENZTARAK")).toInt(), 2);
        uzenetek.torles();
        // Only the server asks a question here, so only there is an answer prepared.
        if (motor() == Motor::Postgres) uzenetek.valaszok = {false};
        EXPECT_FALSE(AdatbazisVisszatoltes(*modul, jo, a, false));
        if (motor() == Motor::Postgres) {
            ASSERT_EQ(uzenetek.uzenetek.size(), 2u) << uzenetek.szovegek().join(u'|').toStdString();
            EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(adatok().felhasznalo + QStringLiteral(" felhasználó, 127.0.0.1")))
                << uzenetek.uzenetek[0].szoveg.toStdString();
            EXPECT_TRUE(uzenetek.uzenetek[1].szoveg.startsWith(QStringLiteral("A visszatöltés nem történt meg")));
            EXPECT_EQ(masik->egyErtek(QStringLiteral("SELECT count(*) FROM PENZTARAK")).toInt(), 2) << "not cut off";
        } else {
            ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
            // The same version is given for the backup and the engine, so the expected text has no
            // cause about a newer version and goes straight to the detail with the database in
            // use.
            EXPECT_EQ(uzenetek.uzenetek[0].szoveg,
                      VisszatoltesHibaSzoveg(jo, QStringLiteral("SQLite 3.40.1"), QStringLiteral("SQLite 3.40.1"),
                                             QStringLiteral("Az adatbázist más is használja: ") + a.adatbazis));
        }
    }
    EXPECT_TRUE(tartalomDb(a.adatbazis) == jelenlegi);
    EXPECT_EQ(adatbazisok(), dbElotte);
}

TEST_P(CegMentesTeszt, AFolderThatCannotTakeTheBackupLeavesNothingBehind)
{
    const CegSor a = ceg(QStringLiteral("Alfa"), 3000, 1);
    // A folder path that runs through a file.
    QFile fal(ut(QStringLiteral("fal")));
    ASSERT_TRUE(fal.open(QIODevice::WriteOnly));
    fal.close();
    // The parent of this path is a plain file, so no file can be created there on either engine.
    // The information file is the one named in the message.
    const QString rossz = ut(QStringLiteral("fal/a.grm"));
    EXPECT_FALSE(AdatbazisMentes(*modul, rossz, false, a.id, false));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Hiba történt a mentés információs fájl (") + InfoFajlUt(rossz)
                                               + QStringLiteral(") létrehozása közben!\rEllenőrizze, hogy valóban van-e írási jogosultsága a megadott könyvtárban!")});

    // A full disk: no file may grow beyond half of the backup while it runs.
    // The write that reaches the limit is cut short without an error; only the
    // write of the rest says why.
    const QString fajl = mentesMappa + QStringLiteral("/a.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, fajl, false, a.id, true));
    // The bytes of the earlier backup serve twice: their length sets the limit for the next run,
    // and their content must be found unchanged at the end.
    const QByteArray regi = [&] { QFile f(fajl); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const QStringList elotte = fajlok(mentesMappa);
    uzenetek.torles();
    // The limit applies to this process and is inherited by programs it starts, so it reaches
    // pg_dump as well as the embedded engine's own writing.
    rlimit eredeti{};
    getrlimit(RLIMIT_FSIZE, &eredeti);
    // Going over the limit raises SIGXFSZ, which by default ends the process. When it is ignored,
    // the write fails with EFBIG instead, and that is the error the backup has to report.
    auto regiJelzes = std::signal(SIGXFSZ, SIG_IGN);
    rlimit kicsi = eredeti;
    // For a backup of 400000 bytes this is 200000. Only the soft limit is lowered, so the process
    // may raise it again afterwards.
    kicsi.rlim_cur = rlim_t(regi.size() / 2);
    setrlimit(RLIMIT_FSIZE, &kicsi);
    const bool ok = AdatbazisMentes(*modul, fajl, false, a.id, false);
    // The limit and the signal handling are put back before the first check, because a failed
    // ASSERT returns at once and would leave them in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &eredeti);
    std::signal(SIGXFSZ, regiJelzes);
    EXPECT_FALSE(ok);
    // The possible causes, then what the engine actually said.
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    const QStringList sorok = uzenetek.uzenetek[0].szoveg.split(QStringLiteral("\r\r"));
    // The empty lines split the message into three: what failed, the possible causes, and the
    // details with the system's reason.
    ASSERT_EQ(sorok.size(), 3) << uzenetek.uzenetek[0].szoveg.toStdString();
    EXPECT_EQ(sorok[0] + QStringLiteral("\r\r") + sorok[1],
              QStringLiteral("A Alfa adatainak mentése során hiba lépett fel, a mentés nem sikerült!\r\rLehetséges okok:\r"
                             "- korlátozott jogosultságú rendszermappákba (pl. Program Files, Programfájlok mappák) nem lehet mentést készíteni"));
    // The system's own reason, on the embedded engine as the whole detail.
    const QString oka = QString::fromLocal8Bit(std::strerror(EFBIG));
    if (motor() == Motor::Postgres) {
        EXPECT_TRUE(sorok[2].startsWith(QStringLiteral("Részletek: pg_dump")) && sorok[2].endsWith(oka)) << sorok[2].toStdString();
    } else {
        EXPECT_EQ(sorok[2], QStringLiteral("Részletek: ") + oka);
    }
    // The earlier backup of that name is untouched and nothing temporary remains.
    EXPECT_EQ(fajlok(mentesMappa), elotte);
    QFile f(fajl);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), regi);
}

TEST_P(CegMentesTeszt, BackupWhileOthersReadAndWriteHoldsEveryCommittedRow)
{
    const CegSor a = ceg(QStringLiteral("Alfa"), 300, 1);
    // One workstation reads inside a transaction begun earlier; another saves
    // meanwhile. The backup cannot wait for the reader and must hold the save.
    auto olvaso = kapcsolat(a.adatbazis);
    auto iro = kapcsolat(a.adatbazis);
    olvaso->koteg(QStringLiteral("BEGIN"));
    // A plain BEGIN takes no snapshot yet; this first SELECT fixes what the reader sees, before
    // the two changes below are saved.
    QSqlQuery q = olvaso->lekerdezes(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK"));
    ASSERT_TRUE(q.next());
    iro->vegrehajtas(QStringLiteral("UPDATE UGYFEL SET MEGNEVEZES = 'Mentés közben' WHERE ID = 1"));
    iro->vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID % 5 = 0"));
    const QString fajl = mentesMappa + QStringLiteral("/a.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, fajl, false, a.id, false)) << uzenetek.szovegek().join(u'|').toStdString();
    // The reader's result is let go before its transaction is closed.
    q = QSqlQuery();
    olvaso->koteg(QStringLiteral("COMMIT"));
    // Both connections must be gone before the restores below, which would otherwise find the
    // database in use.
    olvaso.reset();
    iro.reset();
    const Tartalom mentett = tartalomDb(a.adatbazis);
    // 300 vouchers less those with an ID divisible by 5, which are 60, leaves 240.
    EXPECT_EQ(mentett.at(QStringLiteral("PENZMOZGASOK")).size(), 240);

    // Nobody else at work: the backup holds the same.
    const QString fajl2 = mentesMappa + QStringLiteral("/a2.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, fajl2, false, a.id, false));
    // The vouchers are emptied before each restore, so each of the two files has to bring back the
    // 240 rows by itself. The first was made beside an open reader, the second with nobody else
    // connected.
    for (const QString &f : {fajl, fajl2}) {
        kapcsolat(a.adatbazis)->vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK"));
        ASSERT_TRUE(AdatbazisVisszatoltes(*modul, f, a, false)) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_TRUE(tartalomDb(a.adatbazis) == mentett) << f.toStdString();
    }
}

TEST_P(CegMentesTeszt, ABackupKeepsItsNameUntilItsInformationFileIsReady)
{
    const CegSor a = ceg(QStringLiteral("Alfa"), 50, 1);
    const QString fajl = mentesMappa + QStringLiteral("/a.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, fajl, false, a.id, true));
    const QByteArray regi = [&] { QFile f(fajl); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const QStringList elotte = fajlok(mentesMappa);
    // Changes the data so that a new backup would have other bytes than the earlier one; the
    // comparison at the end would notice if it took its place.
    kapcsolat(a.adatbazis)->vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID % 2 = 0"));
    // The information file could not be written: the new backup never takes the name.
    QString kapott;
    // The last argument is called with the checksum of the new backup, and its result decides
    // whether the file may take the final name. False stands for an information file that could
    // not be written.
    EXPECT_FALSE(AdatbazisMentesFajlba(modul->adatok, a.adatbazis, fajl, nullptr, nullptr, [&](const QString &o) {
        kapott = o;
        return false;
    }));
    // A checksum of full length shows that the backup was complete when it was asked about, so the
    // refusal comes at the last step and not from an earlier failure.
    EXPECT_EQ(kapott.size(), 64);
    EXPECT_EQ(fajlok(mentesMappa), elotte);
    QFile f(fajl);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), regi);
}

// The server going away while pg_dump works takes the program's own sessions
// too: that is the connection lost, for the program-wide handler to recover,
// not a failed backup of its own with the list of possible causes.
TEST_P(CegMentesTeszt, ServerGoneDuringTheBackupIsTheConnectionLost)
{
    if (motor() != Motor::Postgres) GTEST_SKIP() << "the embedded engine has no server to lose";
    const CegSor a = ceg(QStringLiteral("Alfa"), 50, 1);
    // pg_dump waits for this lock until the sessions end.
    auto zar = kapcsolat(a.adatbazis);
    // An exclusive lock conflicts even with the light lock pg_dump takes on each table, so the
    // backup stands still here for as long as this transaction is open.
    zar->koteg(QStringLiteral("BEGIN; LOCK TABLE PENZMOZGASOK IN ACCESS EXCLUSIVE MODE"));
    // Connected in advance and to another database, so that it can end the other sessions in the
    // middle of the backup.
    Kapcsolat vago(KapcsolatSzerep::Szerver, QStringLiteral("zsk_teszt_vago"));
    ASSERT_TRUE(vago.kapcsolodas(adatok(), QStringLiteral("master")));
    // The session that holds the lock is left out of the cut; if it ended too, pg_dump could get
    // the table before its own session is ended.
    const qint64 zarolo = MunkamenetAzonosito(*zar);
    struct Vago : UzenetRogzito {
        std::function<void()> vagas;
        void frissites() override
        {
            // frissites() runs while the backup waits and may run many times. std::exchange
            // empties the function before calling it, so the sessions are cut exactly once, even
            // if the call leads back here.
            if (auto v = std::exchange(vagas, nullptr)) v();
        }
    } felulet;
    felulet.vagas = [&] {
        // Ends every session of this user except the one asking and the one holding the lock:
        // pg_dump's and the program's own. The second argument waits up to 5000 milliseconds for
        // each to be gone.
        vago.lekerdezes(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE usename = current_user "
                                       "AND pid <> pg_backend_pid() AND pid <> ?"),
                        {zarolo});
    };
    UzenetFeluletBeallitas(&felulet);
    const QString fajl = mentesMappa + QStringLiteral("/a.grm");
    bool elveszett = false;
    // A lost connection must come out as an exception for the caller; a return value of false
    // would mean an ordinary failed backup.
    try {
        AdatbazisMentes(*modul, fajl, false, a.id, false);
    } catch (const AdatbazisHiba &e) {
        elveszett = e.kapcsolatMegszakadt();
    }
    // felulet is local to this test, so the fixture's recorder goes back in its place before it is
    // destroyed.
    UzenetFeluletBeallitas(&uzenetek);
    // The function is empty only if it was taken out and run, which proves the cut happened during
    // the backup.
    EXPECT_FALSE(felulet.vagas);
    EXPECT_TRUE(elveszett);
    EXPECT_TRUE(felulet.uzenetek.empty()) << felulet.szovegek().join(u'|').toStdString();
    EXPECT_EQ(fajlok(mentesMappa), QStringList());
}

TEST_P(CegMentesTeszt, InstallationRoundTripWithThreeCompanies)
{
    // The slash in the third name cannot stand in a file name; its files are expected with an
    // underscore, as Gamma_Delta.
    std::vector<CegSor> cegek{ceg(QStringLiteral("Alfa"), 120, 1), ceg(QStringLiteral("Béta"), 80, 2), ceg(QStringLiteral("Gamma/Delta"), 40, 3)};
    std::map<QString, Tartalom> eredeti;
    for (const CegSor &c : cegek) eredeti[c.adatbazis] = tartalomDb(c.adatbazis);
    auto ora = std::make_unique<TesztOra>();
    OraBeallitas(ora.get());
    const QString grs = mentesMappa + u'/' + RendszerMentesJavasoltNev();
    std::vector<std::pair<int, int>> lepesek;
    ASSERT_TRUE(RendszerMentes(*modul, grs, cegek, [&](int e, int m) { lepesek.emplace_back(e, m); }))
        << uzenetek.szovegek().join(u'|').toStdString();
    // The list of companies is saved last, with the stamps of their backups.
    const Tartalom rendszerEredeti = tartalom(modul->rendszer());
    // The progress ends at its total, 3 of 3, one step for each company.
    EXPECT_EQ(lepesek.back(), std::make_pair(3, 3));
    EXPECT_EQ(fajlok(mentesMappa),
              (QStringList{QStringLiteral("ORBIVANTEX Zsebkassza Standard rendszerállomány mentés.gri"),
                           QStringLiteral("ORBIVANTEX Zsebkassza Standard rendszerállomány mentés.grs"),
                           QStringLiteral("mentés_zs_kasszak_Alfa_20240307.gri"), QStringLiteral("mentés_zs_kasszak_Alfa_20240307.grm"),
                           QStringLiteral("mentés_zs_kasszak_Béta_20240307.gri"), QStringLiteral("mentés_zs_kasszak_Béta_20240307.grm"),
                           QStringLiteral("mentés_zs_kasszak_Gamma_Delta_20240307.gri"), QStringLiteral("mentés_zs_kasszak_Gamma_Delta_20240307.grm")}));
    const auto info = MentesInfoOlvasas(InfoFajlUt(grs));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->rendszer);
    EXPECT_EQ(info->eredetiNev, RendszerAdatbazisNev());
    // The list file names the companies' files in the order in which the companies were passed;
    // the restore finds them through these entries.
    EXPECT_EQ(info->cegFajlok, (QStringList{QStringLiteral("mentés_zs_kasszak_Alfa_20240307.grm"), QStringLiteral("mentés_zs_kasszak_Béta_20240307.grm"),
                                            QStringLiteral("mentés_zs_kasszak_Gamma_Delta_20240307.grm")}));

    // Afterwards: vouchers deleted everywhere, a company renamed, a fourth one made.
    for (const CegSor &c : cegek) kapcsolat(c.adatbazis)->vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID % 4 = 1"));
    modul->rendszer().vegrehajtas(QStringLiteral("UPDATE CEGEK SET CEGNEV = 'Átnevezett' WHERE ID = ?"), {cegek[1].id});
    // Made after the backup, so the restored list does not know it. The list of databases checked
    // at the end has no place for it, so the restore must remove its database too.
    const CegSor negyedik = ceg(QStringLiteral("Negyedik"), 10, 4);
    // Puts one of the companies in use, so that the restore has to close the program's own
    // connection to it.
    cegNyitas(*modul, cegek[0].adatbazis, false);

    std::vector<QString> lepesSzovegek;
    ASSERT_TRUE(RendszerVisszatoltes(*modul, grs, [&](const QString &s) { lepesSzovegek.push_back(s); }))
        << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(lepesSzovegek.front(), QStringLiteral("Kapcsolódás a kiszolgálóhoz"));
    // After a successful restore both of the program's connections stay closed; the checks that
    // follow open their own.
    EXPECT_FALSE(modul->rendszer().nyitva());
    EXPECT_FALSE(modul->ceges().nyitva());
    for (const CegSor &c : cegek) EXPECT_TRUE(tartalomDb(c.adatbazis) == eredeti[c.adatbazis]) << c.cegnev.toStdString();
    EXPECT_TRUE(tartalomDb(RendszerAdatbazisNev()) == rendszerEredeti);
    QStringList vart{RendszerAdatbazisNev()};
    for (const CegSor &c : cegek) vart << c.adatbazis;
    // On the embedded engine the databases are files with this extension. An exact match of the
    // list also means that no side file or temporary copy is left next to them.
    if (motor() == Motor::Sqlite)
        for (QString &v : vart) v += QStringLiteral(".zskdb");
    vart.sort();
    EXPECT_EQ(adatbazisok(), vart) << negyedik.adatbazis.toStdString();
    // The restored files are this account's alone.
    if (motor() == Motor::Sqlite) SajatFajlok(modul->adatok.adatmappa);
}

TEST_P(CegMentesTeszt, AnInstallationBackupBrokenOffNeverLooksComplete)
{
    std::vector<CegSor> cegek{ceg(QStringLiteral("Alfa"), 30, 1), ceg(QStringLiteral("Béta"), 30, 2)};
    auto ora = std::make_unique<TesztOra>();
    OraBeallitas(ora.get());
    const QString grs = mentesMappa + QStringLiteral("/teljes.grs");
    ASSERT_TRUE(RendszerMentes(*modul, grs, cegek));
    // Later the same day the second company's file cannot be written: a folder stands in its place.
    const QString beta = mentesMappa + QStringLiteral("/mentés_zs_kasszak_Béta_20240307.grm");
    ASSERT_TRUE(QFile::remove(beta));
    ASSERT_TRUE(QFile::remove(InfoFajlUt(beta)));
    // A folder under the backup's own name cannot be replaced by a file, so the second company
    // fails while the first has already been written.
    ASSERT_TRUE(QDir().mkdir(beta));
    uzenetek.torles();
    EXPECT_FALSE(RendszerMentes(*modul, grs, cegek));
    // The first message is the error of the company itself; the second, at index 1, is the notice
    // for the whole run.
    EXPECT_EQ(uzenetek.szovegek().value(1), QStringLiteral("A felmerült hiba miatt a mentési folyamat meg lett szakítva!\r"
                                                            "Hárítsa el a problémát, majd indítsa el újra a teljes rendszer lementését!"));
    // The first company's file is new now: no list may pair it with the old set, and nothing temporary is left.
    EXPECT_EQ(fajlok(mentesMappa), (QStringList{QStringLiteral("mentés_zs_kasszak_Alfa_20240307.gri"), QStringLiteral("mentés_zs_kasszak_Alfa_20240307.grm")}));

    // A set of another day under the same list name: this run touches none of its files, so it stays whole.
    ASSERT_TRUE(QDir(beta).removeRecursively());
    ASSERT_TRUE(RendszerMentes(*modul, grs, cegek));
    // One day later the companies' files get names ending in _20240308, so the new run does not
    // write over those of the day before.
    ora->ido = ora->ido.addDays(1);
    const QString beta2 = mentesMappa + QStringLiteral("/mentés_zs_kasszak_Béta_20240308.grm");
    ASSERT_TRUE(QDir().mkdir(beta2));
    const QStringList elotte = fajlok(mentesMappa);
    EXPECT_FALSE(RendszerMentes(*modul, grs, cegek));
    QStringList utana = fajlok(mentesMappa);
    // Alfa comes before the failure, so its files of the second day are in place; with them taken
    // out, the folder must be exactly as it was before the run.
    utana.removeAll(QStringLiteral("mentés_zs_kasszak_Alfa_20240308.gri"));
    utana.removeAll(QStringLiteral("mentés_zs_kasszak_Alfa_20240308.grm"));
    EXPECT_EQ(utana, elotte);
    // Without this the comparison above would also pass if the list file had been missing from the
    // start.
    EXPECT_TRUE(elotte.contains(QStringLiteral("teljes.grs")));
}

TEST_P(CegMentesTeszt, BadInstallationBackupsDropNothing)
{
    std::vector<CegSor> cegek{ceg(QStringLiteral("Alfa"), 30, 1), ceg(QStringLiteral("Béta"), 30, 2)};
    const QString grs = mentesMappa + QStringLiteral("/teljes.grs");
    ASSERT_TRUE(RendszerMentes(*modul, grs, cegek));
    QFile gf(InfoFajlUt(grs));
    ASSERT_TRUE(gf.open(QIODevice::ReadOnly));
    const QString joInfo = QString::fromUtf8(gf.readAll());
    gf.close();
    std::map<QString, Tartalom> elotte;
    for (const CegSor &c : cegek) {
        // Moves the present data away from the backup, so that any company restored by mistake
        // would differ from its snapshot.
        kapcsolat(c.adatbazis)->vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID < 5"));
        elotte[c.adatbazis] = tartalomDb(c.adatbazis);
    }
    const Tartalom rendszerElotte = tartalom(modul->rendszer());
    const QStringList dbElotte = adatbazisok();
    // The clock is not fixed in this test, so the date at the end of the file name is computed
    // from the program's own clock.
    const QString betaFajl = mentesMappa + u'/' + RendszerMentesCegFajlnev(QStringLiteral("Béta"), u'_' + DatumSzamjegyek(ora().ma()));
    QFile beta(betaFajl);
    ASSERT_TRUE(beta.open(QIODevice::ReadOnly));
    // Kept so that the file can be damaged for one case and put back for the next.
    const QByteArray betaJo = beta.readAll();
    beta.close();

    auto infoIras = [&](const QString &szoveg) {
        QFile g(InfoFajlUt(grs));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly | QIODevice::Truncate));
        g.write(szoveg.toUtf8());
    };
    // The steps shared by the refused cases: the restore must fail with the expected text, the
    // system connection must still be open, and the system data, both companies and the list of
    // databases must be as before.
    auto ellenoriz = [&](const QString &vart) {
        uzenetek.torles();
        EXPECT_FALSE(RendszerVisszatoltes(*modul, grs));
        EXPECT_EQ(uzenetek.szovegek().join(u'|').section(u'\r', 0, 4), vart);
        EXPECT_TRUE(modul->rendszer().nyitva());
        EXPECT_TRUE(tartalom(modul->rendszer()) == rendszerElotte);
        for (const CegSor &c : cegek) EXPECT_TRUE(tartalomDb(c.adatbazis) == elotte[c.adatbazis]);
        EXPECT_EQ(adatbazisok(), dbElotte);
    };
    {
        SCOPED_TRACE("empty company list");
        QString i = joInfo;
        // Removes the Fajl1 and Fajl2 entries, leaving a valid information file that lists no
        // company.
        i.replace(QRegularExpression(QStringLiteral("Fajl\\d=[^\n]*\n")), QString());
        infoIras(i);
        ellenoriz(QStringLiteral("A mentésállomány (") + grs
                  + QStringLiteral(") nem tölthető be, mert a cégmentés fájlneveinek felsorolására vonatkozó bejegyzés hiányos!"));
    }
    {
        SCOPED_TRACE("a listed file is missing");
        // Puts extra letters in front of the second file's name, so the entry is complete but
        // points to a file that does not exist.
        infoIras(QString(joInfo).replace(QStringLiteral("Fajl2="), QStringLiteral("Fajl2=nincs_ilyen")));
        ellenoriz(QStringLiteral("A mentésállomány (") + mentesMappa + QStringLiteral("/nincs_ilyen") + QFileInfo(betaFajl).fileName()
                  + QStringLiteral(") nem található!"));
    }
    {
        SCOPED_TRACE("the last company file is damaged");
        // The case before this one left a changed information file, so the good one is written
        // back first.
        infoIras(joInfo);
        ASSERT_TRUE(beta.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The damaged file is the last on the list while Alfa's is good. Alfa must be unchanged
        // all the same, so every file has to be checked before the first database is replaced.
        beta.write(betaJo.left(betaJo.size() * 2 / 3));
        beta.close();
        ellenoriz(VisszatoltesHibaSzoveg(betaFajl, QString(), QString()).section(u'\r', 0, 4));
    }
    {
        SCOPED_TRACE("the current company list cannot be read");
        ASSERT_TRUE(beta.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Béta's backup is made whole again, so that the unreadable company list is the only thing
        // wrong in this case.
        beta.write(betaJo);
        beta.close();
        modul->rendszer().vegrehajtas(QStringLiteral("ALTER TABLE ") + Azonosito(QStringLiteral("CEGEK")) + QStringLiteral(" RENAME TO ")
                                      + Azonosito(QStringLiteral("CEGEK_RAKTAR")));
        // A snapshot of its own, because the renamed table already makes the system database
        // differ from rendszerElotte; for the same reason the shared ellenoriz steps do not fit
        // here.
        const Tartalom rendszerMost = tartalom(modul->rendszer());
        uzenetek.torles();
        EXPECT_FALSE(RendszerVisszatoltes(*modul, grs));
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A jelenlegi cégek listája (CEGEK tábla) nem olvasható, ezért a visszatöltés nem "
                                                                  "folytatható!\rA jelenlegi adatok változatlanok maradtak.")});
        EXPECT_TRUE(tartalom(modul->rendszer()) == rendszerMost);
        for (const CegSor &c : cegek) EXPECT_TRUE(tartalomDb(c.adatbazis) == elotte[c.adatbazis]);
        EXPECT_EQ(adatbazisok(), dbElotte);
    }
}

// The server's tools speak UTF-8 whatever encoding the environment asks for: a
// failed restore's details keep their accents. The check below passes in the
// company's own database and fails in the restore's temporary one.
TEST_P(CegMentesTeszt, ServerToolDetailsKeepTheirAccents)
{
    if (motor() != Motor::Postgres) GTEST_SKIP() << "the server's client programs";
    const CegSor a = ceg(QStringLiteral("Ügyfél Kft."), 5, 1);
    // The check is true unless the database name begins with zs_kasszak and two underscores, the
    // form of the temporary name. The inserted row is needed because a CHECK is evaluated for
    // rows, not when the table is created.
    kapcsolat(a.adatbazis)->koteg(QStringLiteral(
        "CREATE FUNCTION eredeti_helyen() RETURNS boolean LANGUAGE sql STABLE AS $$ SELECT current_database() NOT LIKE 'zs\\_kasszak\\_\\_%' $$;"
        "CREATE TABLE \"ügyfélnapló\" (\"érték\" integer CHECK (eredeti_helyen()));"
        "INSERT INTO \"ügyfélnapló\" VALUES (1)"));
    // The destructor clears the variable however the test ends, also when an ASSERT returns early.
    // Programs started in the meantime inherit it.
    struct Kornyezet {
        Kornyezet() { qputenv("PGCLIENTENCODING", "LATIN2"); }
        ~Kornyezet() { qunsetenv("PGCLIENTENCODING"); }
    } latin2;
    const QString fajl = mentesMappa + QStringLiteral("/ugyfel.grm");
    ASSERT_TRUE(AdatbazisMentes(*modul, fajl, false, a.id, true));
    uzenetek.torles();
    EXPECT_FALSE(AdatbazisVisszatoltes(*modul, fajl, a, false));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    const QString u = uzenetek.uzenetek[0].szoveg;
    // The accented table name must arrive letter for letter in the details; the replacement
    // character excluded below is what Qt puts in for bytes that are not valid UTF-8.
    EXPECT_TRUE(u.contains(QStringLiteral("\r\rRészletek: ")) && u.contains(QStringLiteral("\"ügyfélnapló\""))) << u.toStdString();
    EXPECT_FALSE(u.contains(QChar::ReplacementCharacter)) << u.toStdString();
}

// An installation restore while another workstation has a company open: the
// server names that workstation's connection and ends it only on Yes; a No,
// like the embedded engine (which cannot see it), leaves everything as it was.
TEST_P(CegMentesTeszt, InstallationRestoreAsksBeforeEndingAnotherWorkstation)
{
    const std::vector<CegSor> cegek{ceg(QStringLiteral("Alfa"), 40, 1), ceg(QStringLiteral("Béta"), 40, 2)};
    auto ora = std::make_unique<TesztOra>();
    OraBeallitas(ora.get());
    const QString grs = mentesMappa + u'/' + RendszerMentesJavasoltNev();
    ASSERT_TRUE(RendszerMentes(*modul, grs, cegek)) << uzenetek.szovegek().join(u'|').toStdString();
    // Béta is emptied after the backup, so its vouchers tell the two outcomes apart: 0 after a
    // refusal, 40 after a restore.
    kapcsolat(cegek[1].adatbazis)->vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK"));
    const Tartalom utana = tartalomDb(cegek[1].adatbazis);
    // The program itself has Alfa open. Its own connection must not be listed among the others,
    // which the check for ": Alfa" relies on.
    cegNyitas(*modul, cegek[0].adatbazis, false);

    // The other workstation works in Béta.
    auto masik = kapcsolat(cegek[1].adatbazis);
    uzenetek.torles();
    // The embedded engine asks nothing, so an answer is prepared only for the server.
    if (motor() == Motor::Postgres) uzenetek.valaszok = {false};
    EXPECT_FALSE(RendszerVisszatoltes(*modul, grs));
    if (motor() == Motor::Postgres) {
        ASSERT_EQ(uzenetek.uzenetek.size(), 2u) << uzenetek.szovegek().join(u'|').toStdString();
        const Uzenet &k = uzenetek.uzenetek[0];
        EXPECT_EQ(k.tipus, Uzenet::Kerdes);
        EXPECT_FALSE(k.igenAlap);
        EXPECT_TRUE(k.szoveg.contains(QStringLiteral("- ") + adatok().felhasznalo + QStringLiteral(" felhasználó, 127.0.0.1 (Zsebkassza TESZTGEP): Béta")))
            << k.szoveg.toStdString();
        EXPECT_FALSE(k.szoveg.contains(QStringLiteral(": Alfa"))) << "the program's own connection is not another's";
        EXPECT_EQ(uzenetek.uzenetek[1].szoveg, QStringLiteral("A visszatöltés nem történt meg, a jelenlegi adatok változatlanok maradtak.\r"
                                                             "Lépjenek ki a programból a többi munkaállomáson, majd indítsa el újra a visszatöltést!"));
    } else {
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.endsWith(QStringLiteral("Részletek: Az adatbázist más is használja: ") + cegek[1].adatbazis))
            << uzenetek.uzenetek[0].szoveg.toStdString();
    }
    // Nothing changed, the other workstation goes on, this one too.
    EXPECT_EQ(masik->egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK")).toInt(), 0);
    // After the refusal the system and the company connection must both be usable, so that work
    // can go on without a restart.
    EXPECT_TRUE(modul->rendszer().nyitva());
    EXPECT_TRUE(modul->ceges().nyitva());
    EXPECT_TRUE(tartalomDb(cegek[1].adatbazis) == utana);
    // The rest is about ending a connection on the server; the embedded engine has refused and has
    // no further choice to offer.
    if (motor() != Motor::Postgres) return;

    // Yes: that connection ends and the restore goes through.
    uzenetek.torles();
    uzenetek.valaszok = {true};
    ASSERT_TRUE(RendszerVisszatoltes(*modul, grs)) << uzenetek.szovegek().join(u'|').toStdString();
    // The question is the only message; a restore that succeeds reports nothing through this
    // channel.
    EXPECT_EQ(uzenetek.uzenetek.size(), 1u);
    // The other workstation's session was ended by the server, so its next query throws instead of
    // reading the restored data.
    EXPECT_THROW(masik->egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK")), AdatbazisHiba);
    EXPECT_EQ(tartalomDb(cegek[1].adatbazis).at(QStringLiteral("PENZMOZGASOK")).size(), 40);
}
