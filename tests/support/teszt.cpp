/*
 * Gives the database tests their surroundings and takes them down again. MotorTeszt::SetUp makes a
 * temporary folder, clears leftovers from the PostgreSQL cluster and builds a module with a role
 * prefix of its own; CegTeszt::SetUp then opens the system database, the company one and a session
 * on top. The server's address comes from PgSzerverSzoveg, which takes hold of the cluster before
 * it answers, so no cleaning starts on a cluster another test program holds. The free functions
 * between them change the NAPLO table past its guards, add accounts and check file modes.
 */
#include "teszt.h"

#include "db/beallitasok.h"
#include "db/jelszo.h"
#include "db/naplo.h"
#include "db/sema.h"
#include "db/szerepkorok.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QThread>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace zsk::teszt {

namespace {

// The variables belong to the whole process and TearDown leaves them set; the next SetUp points
// them at its own folder.
void helyiTaroloBeallitas(const QTemporaryDir &d)
{
    qputenv("XDG_CONFIG_HOME", d.filePath(QStringLiteral("felhasznalo")).toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", d.filePath(QStringLiteral("gep")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", d.filePath(QStringLiteral("adat")).toLocal8Bit());
}

// Drops every database of the program on the test cluster.
void pgTakaritas(const KapcsolatAdatok &a)
{
    Kapcsolat k(KapcsolatSzerep::Szerver, QStringLiteral("zsk_teszt_takaritas"));
    QString hiba;
    if (!k.kapcsolodas(a, QStringLiteral("master"), &hiba)) {
        ADD_FAILURE() << "PostgreSQL test cluster not reachable: " << hiba.toStdString();
        return;
    }
    QStringList nevek;
    {
        // An underscore alone matches any character in LIKE, so it is escaped: zs_kasszak_x is
        // listed, zsxkasszak_x is not. The names are collected and the query is gone before the
        // first drop.
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'zs\\_kasszak\\_%'"));
        while (q.next()) nevek << q.value(0).toString();
    }
    // A maintenance worker of the server may still be in a database for a moment;
    // it cannot be ended from here, so the drop is tried again shortly.
    for (const QString &n : nevek) {
        // FORCE ends the sessions still open in the database, which would otherwise make the drop
        // fail.
        const QString sql = QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(n);
        for (int kiserlet = 0;; ++kiserlet) {
            try {
                k.koteg(sql);
                break;
            } catch (const ZskHiba &) {
                // Attempts 0 to 20 make 21 tries with 20 pauses of 100 ms, about two seconds; the
                // last error then goes on to the caller.
                if (kiserlet >= 20) throw;
                QThread::msleep(100);
            }
        }
    }
}

// The port of the cluster CTest gave this entry (CTEST_RESOURCE_GROUP_0_PG is
// "id:<port>,slots:1"), else ZSK_TESZT_PG_PORT.
QString pgPortKivalasztas()
{
    static const QRegularExpression kiosztas(QStringLiteral("^id:([0-9]+),"));
    // With the group set to "pg", "id:5433,slots:1" gives 5433. Another group, or a text that does
    // not match, falls through to the variable below.
    if (qEnvironmentVariable("CTEST_RESOURCE_GROUP_0") == QStringLiteral("pg")) {
        const QRegularExpressionMatch m = kiosztas.match(qEnvironmentVariable("CTEST_RESOURCE_GROUP_0_PG"));
        if (m.hasMatch()) return m.captured(1);
    }
    return qEnvironmentVariable("ZSK_TESZT_PG_PORT", QStringLiteral("5432"));
}

// Drops the roles the tests made (prefix "zskt"); the databases holding their privileges go first.
void pgSzerepkorTakaritas(const KapcsolatAdatok &a)
{
    Kapcsolat k(KapcsolatSzerep::Szerver, QStringLiteral("zsk_teszt_szerepkorok"));
    if (!k.kapcsolodas(a, QStringLiteral("master"))) return;
    QStringList nevek;
    {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT rolname FROM pg_roles WHERE starts_with(rolname, 'zskt') ORDER BY rolname"));
        while (q.next()) nevek << q.value(0).toString();
    }
    // Without such roles the databases stay too, until the next SetUp on PostgreSQL calls
    // pgTakaritas itself.
    if (nevek.isEmpty()) return;
    k.bontas();
    pgTakaritas(a);
    if (!k.kapcsolodas(a, QStringLiteral("master"))) return;
    // A test that failed half-way may have left a role's large objects in the maintenance database.
    for (const QString &n : nevek) k.probal(QStringLiteral("DROP OWNED BY ") + IdezettAzonosito(n));
    // PostgreSQL refuses to drop a role that still owns something or holds a privilege in any
    // database, hence the databases and DROP OWNED before this.
    for (const QString &n : nevek) k.koteg(QStringLiteral("DROP ROLE IF EXISTS ") + IdezettAzonosito(n));
}

} // namespace

QString PgSzerverSzoveg()
{
    // Chosen at the first call and kept; it must stand before the lock, whose file name contains
    // it.
    static const QString port = pgPortKivalasztas();
    // Two programs on one cluster would drop each other's databases, end each
    // other's sessions and miscount databases. A program that finds the cluster
    // taken waits for it, and holds it until it ends.
    static const std::unique_ptr<QLockFile> zar = [] {
        auto z = std::make_unique<QLockFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("zsk-teszt-pg-%1.lock").arg(port)));
        // Zero keeps the lock from going stale by age; by default Qt takes one older than 30
        // seconds for abandoned, and a test program may run longer.
        z->setStaleLockTime(0);
        // Tried without waiting first, so that the reason is printed before lock() blocks without
        // a time limit.
        if (!z->tryLock(0)) {
            std::fprintf(stderr,
                         "Waiting for the PostgreSQL test cluster on port %s, another test program works on it\n",
                         qPrintable(port));
            z->lock();
        }
        return z;
    }();
    return qEnvironmentVariable("ZSK_TESZT_PG_HOST") + u'\\' + port;
}

// SET LOCAL ends with the transaction, so the role does not outlive it even when `munka` throws
// and RESET ROLE is not reached.
void NaploSzerepkent(Kapcsolat &k, const std::function<void()> &munka)
{
    NaploSzerepkorben(k, [&] {
        k.koteg(QStringLiteral("SET LOCAL ROLE %1").arg(NaploTulajdonos()));
        munka();
        k.koteg(QStringLiteral("RESET ROLE"));
    });
}

void NaplotKezzelIr(Kapcsolat &k, const QString &sql, const QVariantList &ertekek)
{
    if (k.motor() == Motor::Sqlite) {
        // The guards go for the statement and come back as they were, as whoever holds the file would leave them.
        QStringList orok;
        {
            // sqlite_master keeps the CREATE TRIGGER text, so running it again restores each guard
            // word for word. A guard that was missing is not in the list and is not made.
            QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'trigger' "
                                                      "AND name IN ('TR_NAPLO_VEDELEM_MOD', 'TR_NAPLO_VEDELEM_TORLES')"));
            while (q.next()) orok << q.value(0).toString();
        }
        k.koteg(QStringLiteral("DROP TRIGGER IF EXISTS TR_NAPLO_VEDELEM_MOD"));
        k.koteg(QStringLiteral("DROP TRIGGER IF EXISTS TR_NAPLO_VEDELEM_TORLES"));
        k.vegrehajtas(sql, ertekek);
        // The statement may have dropped or renamed the table itself; a trigger cannot be created
        // on a table that is gone.
        if (k.tablaLetezik(QStringLiteral("NAPLO")))
            for (const QString &o : orok) k.koteg(o);
        return;
    }
    NaploSzerepkent(k, [&] {
        k.koteg(QStringLiteral("ALTER TABLE NAPLO DISABLE TRIGGER tr_naplo_vedelem"));
        k.vegrehajtas(sql, ertekek);
        k.koteg(QStringLiteral("ALTER TABLE NAPLO ENABLE TRIGGER tr_naplo_vedelem"));
    });
}

void NaploUjrakezdes(Kapcsolat &k, bool rendszer)
{
    if (k.motor() == Motor::Sqlite) {
        k.koteg(QStringLiteral("DROP TABLE NAPLO"));
    } else {
        NaploSzerepkent(k, [&] { k.koteg(QStringLiteral("DROP TABLE NAPLO CASCADE")); });
    }
    NaploJelTorles(k);
    NaploEllenorzes(k, rendszer);
}

int TesztFiok(Kapcsolat &rendszer, const QString &login, const QString &teljesNev, const QString &jelszo)
{
    // The values follow the columns, password before full name, unlike the parameters. An empty
    // password still gets a PASSWORD value, but SZERVERJELSZO becomes NULL.
    return int(rendszer.beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME, SZERVERJELSZO) VALUES (?, ?, ?, ?)"),
                                 {login, JelszoTarolt(jelszo), teljesNev, jelszo.isEmpty() ? SqlNull() : QVariant(SzerverJelszoKivonat(jelszo))}));
}

KapcsolatAdatok SzerepkorosAdatok(KapcsolatAdatok a, const QString &elotag, const QString &login, const QString &jelszo)
{
    a.felhasznalo = FelhasznaloSzerepkor(elotag, login);
    a.jelszo = jelszo;
    a.szerepkor.clear();
    return a;
}

// A variable that is set but empty counts as not configured.
bool PgBeallitva() { return !qEnvironmentVariableIsEmpty("ZSK_TESZT_PG_HOST"); }

QString MotorNev(Motor m) { return m == Motor::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL"); }

void AlapTeszt::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    helyiTaroloBeallitas(*m_dir);
    UzenetFeluletBeallitas(&uzenetek);
}

// The message surface points into this test object, so it is unset before the object goes; a clock
// set by the test must not reach the next one.
void AlapTeszt::TearDown()
{
    UzenetFeluletBeallitas(nullptr);
    OraBeallitas(nullptr);
}

int FajlMod(const QString &ut)
{
    struct stat st {};
    if (::stat(QFile::encodeName(ut).constData(), &st) != 0) return -1;
    // Drops the file type and keeps the special bits: 0100600 gives 0600, while a setuid file
    // gives 04600 and fails a comparison with 0600.
    return int(st.st_mode & 07777);
}

void SajatFajlok(const QString &adatmappa)
{
    EXPECT_EQ(FajlMod(adatmappa), 0700) << std::oct << FajlMod(adatmappa) << " " << adatmappa.toStdString();
    // The trailing star also takes in the files SQLite puts beside a database, such as those
    // ending in -wal or -journal.
    const QStringList f = QDir(adatmappa).entryList({QStringLiteral("*.zskdb*")}, QDir::Files | QDir::Hidden);
    EXPECT_FALSE(f.isEmpty()) << adatmappa.toStdString();
    for (const QString &n : f) EXPECT_EQ(FajlMod(QDir(adatmappa).filePath(n)), 0600) << std::oct << FajlMod(QDir(adatmappa).filePath(n)) << " " << n.toStdString();
}

// On PostgreSQL this may wait for the cluster, through PgSzerverSzoveg. It needs m_dir on either
// engine.
KapcsolatAdatok MotorTeszt::adatok() const
{
    KapcsolatAdatok a;
    a.szamitogep = QStringLiteral("TESZTGEP");
    a.adatmappa = m_dir->filePath(QStringLiteral("adatok"));
    if (motor() == Motor::Sqlite) {
        a.szerver = SzerverNormalizalas(QString(), a.szamitogep);
    } else {
        a.szerver = SzerverNormalizalas(PgSzerverSzoveg(), a.szamitogep);
        a.felhasznalo = qEnvironmentVariable("ZSK_TESZT_PG_USER");
        a.jelszo = qEnvironmentVariable("ZSK_TESZT_PG_PASS");
    }
    return a;
}

void MotorTeszt::SetUp()
{
    if (motor() == Motor::Postgres && !PgBeallitva()) GTEST_SKIP() << "PostgreSQL is not configured (ZSK_TESZT_PG_HOST)";
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    helyiTaroloBeallitas(*m_dir);
    UzenetFeluletBeallitas(&uzenetek);
    m_elotag = QStringLiteral("zskt");
    // Adds six letters from a to z, as 0 gives a and 25 gives z. Roles are shared by the whole
    // cluster, and the fixed "zskt" in front is what pgSzerepkorTakaritas searches for.
    for (int i = 0; i < 6; ++i) m_elotag += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    RegIras(Hatokor::Gep, QString(), Telepites::SzerepkorElotag(), m_elotag);
    if (motor() == Motor::Postgres) {
        pgTakaritas(adatok());
        pgSzerepkorTakaritas(adatok());
    }
    modul = std::make_unique<AdatModul>();
    modul->adatok = adatok();
    // The same prefix as the one stored by RegIras above; the two must agree.
    modul->szerepkorok.elotag = m_elotag;
}

void MotorTeszt::TearDown()
{
    modul.reset();
    // TearDown also runs after a skipped SetUp, where m_dir is null; PgBeallitva keeps adatok()
    // from being called then.
    if (motor() == Motor::Postgres && PgBeallitva()) pgSzerepkorTakaritas(adatok());
    UzenetFeluletBeallitas(nullptr);
    OraBeallitas(nullptr);
}

// A failed ASSERT returns from this function only; a caller that must stop has to look at
// HasFatalFailure itself.
void MotorTeszt::rendszerNyitas(AdatModul &m)
{
    ASSERT_TRUE(AdatbazisMegnyitas(m, m.rendszer(), RendszerAdatbazisNev())) << uzenetek.szovegek().join(u'|').toStdString();
    ASSERT_TRUE(RendszerTablakEllenorzese(m.rendszer())) << uzenetek.szovegek().join(u'|').toStdString();
}

void MotorTeszt::cegNyitas(AdatModul &m, const QString &nev, bool feltoltes)
{
    ASSERT_TRUE(AdatbazisMegnyitas(m, m.ceges(), nev)) << uzenetek.szovegek().join(u'|').toStdString();
    ASSERT_TRUE(CegesTablakEllenorzese(m.ceges(), {}, feltoltes)) << uzenetek.szovegek().join(u'|').toStdString();
}

void CegTeszt::SetUp()
{
    MotorTeszt::SetUp();
    // A skip or a fatal failure in the base SetUp merely returns from it, so without this line the
    // databases would be opened on a module that was never made.
    if (IsSkipped() || HasFatalFailure()) return;
    rendszerNyitas(*modul);
    cegNyitas(*modul);
    mm = std::make_unique<Munkamenet>(*modul);
    // No login takes place: the session's user and company are written in directly, both with
    // number 1.
    mm->be.felhasznaloId = 1;
    mm->be.teljesNev = QStringLiteral("Rendszergazda");
    mm->be.login = QStringLiteral("Rendszergazda");
    mm->be.cegId = 1;
}

} // namespace zsk::teszt
