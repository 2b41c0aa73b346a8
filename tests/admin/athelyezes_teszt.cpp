// The move to the other engine from the administrator's window (typed and
// confirmed from the keyboard) and from the command line.
#include "admin/athelyezesform.h"
#include "admin/cegszerkeszto.h"
#include "db/beallitasok.h"
#include "db/jelszo.h"
#include "db/sema.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace zsk;
using namespace zsk::teszt;

// Each test starts from a local source in its own folder with three companies and two accounts,
// and moves it to the server that adatok() describes. The source is `forras`; the helpers below
// look at the target through connections of their own, so they see what the move really left there
// and not what the window reports.
class AthelyezesAblakTeszt : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the source is built.
        if (IsSkipped() || HasFatalFailure()) return;
        // Parancssor passes this same computer name to AthelyezesParancs, so both ways of moving
        // see the source on the same machine.
        forras.szamitogep = QStringLiteral("TESZTGEP");
        forras.szerver = SzerverNormalizalas(QString(), forras.szamitogep);
        forras.adatmappa = ut(QStringLiteral("forras"));
        AdatModul m;
        m.adatok = forras;
        ASSERT_TRUE(AdatbazisMegnyitas(m, m.rendszer(), RendszerAdatbazisNev()));
        ASSERT_TRUE(RendszerTablakEllenorzese(m.rendszer()));
        // Three companies and the system database make the 4 databases that the tests count after
        // a move. The second name carries accented letters and double quotes, so the moved data is
        // not plain ASCII.
        for (const char *n : {"Alfa Kft.", "Béta \"B\" Bt.", "Gamma Zrt."}) {
            CegSzerkeszto sz(m);
            CegAdatok c{0, QString::fromUtf8(n), QString(), 0};
            ASSERT_TRUE(sz.mentes(c, {}));
        }
        // On the server the administrator signs in with a password only.
        m.rendszer().vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET PASSWORD = ?, SZERVERJELSZO = ? WHERE ID = 1"),
                                 {JelszoTarolt(kAdminJelszo), SzerverJelszoKivonat(kAdminJelszo)});
        // A second, ordinary account, so that the roles made on the target can be checked for
        // someone other than the administrator.
        TesztFiok(m.rendszer(), QStringLiteral("kata"), QStringLiteral("Kiss Kata"), QStringLiteral("Kata-jelszó1"));
        szerverSzoveg = PgSzerverSzoveg();
    }
    void TearDown() override
    {
        // The hook is static and its lambda refers to local variables of the test. When an ASSERT
        // leaves the test early, it is still set, and a statement run by the base TearDown would
        // reach variables that are gone.
        Kapcsolat::utasitasElott = nullptr;
        MotorTeszt::TearDown();
    }
    int pgAdatbazisok()
    {
        // Connects to the database postgres, which is there even when the move has made nothing
        // yet. A failed connection is an EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        Kapcsolat k(KapcsolatSzerep::Szerver, QStringLiteral("teszt_szamlalo"));
        EXPECT_TRUE(k.kapcsolodas(adatok(), QStringLiteral("postgres")));
        // The backslash makes LIKE take the underscore literally; a bare one would match any
        // character.
        return k.egyErtek(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname LIKE 'zs\\_kasszak\\_%'")).toInt();
    }
    // The target's system database opens with the role of `login`.
    bool szerepkorralBelep(const QString &login, const QString &jelszo)
    {
        Kapcsolat k(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_szerepkor"));
        return k.kapcsolodas(SzerepkorosAdatok(adatok(), szerepkorElotag(), login, jelszo), RendszerAdatbazisNev());
    }
    // One plain text for both sides: SetUp stores the two forms derived from it, and the tests
    // sign in with it or put the server's form back.
    static inline const QString kAdminJelszo = QStringLiteral("Admin#3");
    KapcsolatAdatok forras;
    QString szerverSzoveg;
};

// The steps build on each other in one window: no password, a wrong password, then a move that
// succeeds, and after that a second window against the filled target. The database count follows
// them, 0 after the refusals and 4 after the move, so a step cannot be taken out or reordered
// alone.
TEST_P(AthelyezesAblakTeszt, BegepeltCelraAthelyezEsAtallit)
{
    {
        // The successful try further down leaves the login field empty and types the password of
        // adatok(). That needs the login sa with the same password on the test cluster, so the
        // test is skipped before any window opens if it cannot sign in.
        KapcsolatAdatok sa = adatok();
        sa.felhasznalo = QStringLiteral("sa");
        Kapcsolat k(KapcsolatSzerep::Szerver, QStringLiteral("teszt_sa"));
        if (!k.kapcsolodas(sa, QStringLiteral("postgres")))
            GTEST_SKIP() << "the login sa (scripts/pg-teszt.sh) is missing from the test cluster";
    }
    TAthelyezesForm f(forras, false);
    f.show();
    // Key presses and hasFocus() depend on the window being active, so the test stops here if it
    // is not.
    ASSERT_TRUE(Aktivalas(&f));
    // findChild() gives null when no child has the name, and the pointers are used unchecked
    // below; renaming a field in the window therefore breaks this test.
    auto *szerver = f.findChild<QLineEdit *>(QStringLiteral("SzerverEdit"));
    auto *felh = f.findChild<QLineEdit *>(QStringLiteral("FelhasznaloEdit"));
    auto *jelszo = f.findChild<QLineEdit *>(QStringLiteral("JelszoEdit"));
    // The embedded target's folder is asked only while the server text names this computer.
    EXPECT_TRUE(f.findChild<QLineEdit *>(QStringLiteral("AdatmappaEdit"))->isEnabled());
    Gepeles(szerver, szerverSzoveg);
    EXPECT_FALSE(f.findChild<QLineEdit *>(QStringLiteral("AdatmappaEdit"))->isEnabled());
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("CelCimke"))->text().contains(QStringLiteral("PostgreSQL")));
    Gepeles(felh, adatok().felhasznalo);

    // No password typed: the server asks for one, and the message says where it goes.
    uzenetek.valaszok = {true};
    QTest::keyClick(&f, Qt::Key_F10);
    // The first box is the question that the queued answer accepts, the second is the refusal.
    // ASSERT is needed because the next lines index the second one.
    ASSERT_EQ(uzenetek.uzenetek.size(), 2u);
    EXPECT_TRUE(uzenetek.uzenetek[1].szoveg.contains(QStringLiteral("jelszót kér a(z) %1 bejelentkezéshez, de a cél jelszava nincs megadva")
                                                         .arg(adatok().felhasznalo)))
        << uzenetek.uzenetek[1].szoveg.toStdString();
    EXPECT_TRUE(uzenetek.uzenetek[1].szoveg.endsWith(QStringLiteral("Írja be a cél jelszavát a Jelszó: mezőbe!")));
    // A missing password must not be reported as a server that cannot be reached.
    EXPECT_FALSE(uzenetek.uzenetek[1].szoveg.contains(QStringLiteral("nem érhető el")));
    EXPECT_TRUE(jelszo->hasFocus());
    // The recorder keeps adding up, so it is emptied before the next try; otherwise the box count
    // would include the two from this one.
    uzenetek.torles();

    Gepeles(jelszo, QStringLiteral("rossz"));
    EXPECT_EQ(jelszo->echoMode(), QLineEdit::Password);

    // A refused login: the message says so and the window stays for another try.
    uzenetek.valaszok = {true};
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(uzenetek.uzenetek.size(), 2u);
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("más munkaállomáson")));
    EXPECT_TRUE(uzenetek.uzenetek[1].szoveg.contains(QStringLiteral("nem fogadta el a bejelentkezést")));
    EXPECT_TRUE(f.isVisible());
    // A login refused by the server must leave nothing behind on it.
    EXPECT_EQ(pgAdatbazisok(), 0);

    // An empty login moves with the default one, and that is what the switch stores.
    felh->selectAll();
    QTest::keyClick(felh, Qt::Key_Backspace);
    // The old text is selected first so that typing replaces "rossz" instead of adding to it.
    jelszo->selectAll();
    Gepeles(jelszo, adatok().jelszo);
    uzenetek.torles();
    // The first answer starts the move and the second accepts the switch to the target. With
    // {true, false} on an empty target, as in MegszakadtKapcsolatAzAblakban, the move is done but
    // the window stays open.
    uzenetek.valaszok = {true, true};
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(f.atallitva());
    // The system database and one for each of the three companies.
    EXPECT_EQ(pgAdatbazisok(), 4);
    // The server text is stored in upper case, whatever case was typed.
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), Telepites::Adatforras()), szerverSzoveg.toUpper());
    // On the server every user signs in with a role of their own: no password stays on this computer.
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), Telepites::Szerepkorok()), QStringLiteral("1"));
    // The entry itself has to be missing; one that is present but empty would fail here.
    EXPECT_FALSE(RegErtek(Hatokor::Gep, QString(), Telepites::SqlPass()).has_value());
    // Searches the raw bytes of both files, so a password written under any other key is found as
    // well. A file that does not open counts as holding none.
    for (const QString &fajl : {BeallitasFajl(Hatokor::Gep), TitokFajl(Hatokor::Gep)}) {
        QFile f(fajl);
        EXPECT_FALSE(f.open(QIODevice::ReadOnly) && f.readAll().contains(adatok().jelszo.toUtf8())) << fajl.toStdString();
    }
    // The move made the roles: each account signs in with its own password, and only with that.
    EXPECT_TRUE(szerepkorralBelep(QStringLiteral("Rendszergazda"), kAdminJelszo));
    // The account was created as "kata" and signs in as "KATA", so the case of the login does not
    // matter. The next line gives the right account somebody else's password and has to fail.
    EXPECT_TRUE(szerepkorralBelep(QStringLiteral("KATA"), QStringLiteral("Kata-jelszó1")));
    EXPECT_FALSE(szerepkorralBelep(QStringLiteral("kata"), kAdminJelszo));

    // Once more: the target holds the installation; answering "Nem" leaves it, with no second box to say so.
    TAthelyezesForm g(forras, false);
    g.show();
    ASSERT_TRUE(Aktivalas(&g));
    Gepeles(g.findChild<QLineEdit *>(QStringLiteral("SzerverEdit")), szerverSzoveg);
    Gepeles(g.findChild<QLineEdit *>(QStringLiteral("FelhasznaloEdit")), adatok().felhasznalo);
    Gepeles(g.findChild<QLineEdit *>(QStringLiteral("JelszoEdit")), adatok().jelszo);
    uzenetek.torles();
    // This target is already filled, so the second question is now about replacing it, and the
    // queued false declines that.
    uzenetek.valaszok = {true, false};
    QTest::keyClick(&g, Qt::Key_F10);
    ASSERT_EQ(uzenetek.uzenetek.size(), 2u) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(uzenetek.uzenetek[1].szoveg.contains(QStringLiteral("Lecseréli")));
    // "Yes" must not be the preselected answer, since accepting means replacing the installation
    // on the target.
    EXPECT_FALSE(uzenetek.uzenetek[1].igenAlap);
    EXPECT_EQ(g.findChild<QLabel *>(QStringLiteral("AdatbazisCimke"))->text(), QStringLiteral("Az áthelyezés nem történt meg."));
    EXPECT_EQ(pgAdatbazisok(), 4);
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(g.result(), QDialog::Rejected);
}

// The target's session ends half-way through the vouchers: the window says the move
// stopped, naming the target, the progress line ends and the window takes another try.
TEST_P(AthelyezesAblakTeszt, MegszakadtKapcsolatAzAblakban)
{
    // Opened before the hook is set and on the database postgres, so this session is not among
    // those that the hook ends.
    Kapcsolat admin(KapcsolatSzerep::Szerver, QStringLiteral("teszt_admin"));
    ASSERT_TRUE(admin.kapcsolodas(adatok(), QStringLiteral("postgres")));
    bool vagva = false;
    Kapcsolat::utasitasElott = [&](Kapcsolat &k, const QString &sql) {
        // Acts once, on the first COPY that loads PENZMOZGASOK into a PostgreSQL connection. FROM
        // STDIN keeps out a COPY that reads the table.
        if (vagva || k.motor() != Motor::Postgres || !sql.startsWith(QStringLiteral("COPY PENZMOZGASOK")) || !sql.contains(QStringLiteral("FROM STDIN")))
            return;
        // Set before the query below, because that is a statement too and could come back into
        // this hook; the flag makes such a call return at once.
        vagva = true;
        // Ends the other sessions of the database that is being filled. The second argument makes
        // the server wait up to 5000 ms for each to be gone, so the COPY that follows meets a
        // closed connection and not one still closing.
        admin.lekerdezes(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()"),
                         {k.adatbazis()});
    };
    TAthelyezesForm f(forras, false);
    f.show();
    ASSERT_TRUE(Aktivalas(&f));
    Gepeles(f.findChild<QLineEdit *>(QStringLiteral("SzerverEdit")), szerverSzoveg);
    Gepeles(f.findChild<QLineEdit *>(QStringLiteral("FelhasznaloEdit")), adatok().felhasznalo);
    Gepeles(f.findChild<QLineEdit *>(QStringLiteral("JelszoEdit")), adatok().jelszo);
    uzenetek.valaszok = {true};
    QTest::keyClick(&f, Qt::Key_F10);
    // Taken off before the second try, which has to run undisturbed.
    Kapcsolat::utasitasElott = nullptr;
    // If this fails, no matching COPY came by and nothing was cut, so the checks below say nothing
    // about the window.
    EXPECT_TRUE(vagva);
    ASSERT_EQ(uzenetek.uzenetek.size(), 2u) << uzenetek.szovegek().join(u'|').toStdString();
    const QString &u = uzenetek.uzenetek[1].szoveg;
    EXPECT_EQ(uzenetek.uzenetek[1].tipus, Uzenet::Figyelmeztetes);
    EXPECT_TRUE(u.startsWith(QStringLiteral("Az áthelyezés leállt, mert megszakadt a kapcsolat a cél (PostgreSQL")) && u.contains(QStringLiteral("A forrás változatlan, a célon nem maradt félkész adatbázis."))
                && u.contains(QStringLiteral("A hiba oka: megszakadt a kapcsolat a kiszolgálóval.")))
        << u.toStdString();
    // The COPY was running inside one of the counted databases, so zero means that what had been
    // made before the break was dropped again.
    EXPECT_EQ(pgAdatbazisok(), 0);
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("AdatbazisCimke"))->text(), QStringLiteral("Az áthelyezés leállt: megszakadt a kapcsolat."));
    const QString tabla = f.findChild<QLabel *>(QStringLiteral("TablaCimke"))->text();
    // The label keeps the database and table where the copying ended, in the form
    // zs_kasszak_….PENZMOZGASOK.
    EXPECT_TRUE(tabla.startsWith(QStringLiteral("Itt állt le: zs_kasszak_")) && tabla.endsWith(QStringLiteral(".PENZMOZGASOK"))) << tabla.toStdString();
    EXPECT_FALSE(f.findChild<QProgressBar *>(QStringLiteral("Folyamatjelzo"))->isTextVisible());
    EXPECT_TRUE(f.findChild<QLineEdit *>(QStringLiteral("SzerverEdit"))->isEnabled());
    EXPECT_TRUE(f.findChild<QLineEdit *>(QStringLiteral("JelszoEdit"))->isEnabled());
    EXPECT_FALSE(f.atallitva());

    // Another try goes through from the same window.
    uzenetek.torles();
    // Nothing was left on the target, so no question about replacing comes up; the false declines
    // the switch, and the window stays open until Escape.
    uzenetek.valaszok = {true, false};
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("TablaCimke"))->text(), QStringLiteral("Minden tábla egyezik a forrással.")) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(pgAdatbazisok(), 4);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

// Checks the exit codes along with the texts: 2 for wrong usage, 1 for a move that failed or was
// refused, 3 for a target that already holds an installation, 0 for success. The runs share one
// source, one target and the stored settings, so their order matters: the target is empty up to
// the first 0 and filled after it.
TEST_P(AthelyezesAblakTeszt, Parancssor)
{
    QString kimenet, hibak;
    QTextStream ki(&kimenet), hiba(&hibak);
    const QString jelszoFajl = ut(QStringLiteral("jelszo.txt"));
    {
        QFile f(jelszoFajl);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file ends with a line break, as an editor would leave it. The run that succeeds with
        // this file shows that the break is not taken as part of the password.
        f.write(adatok().jelszo.toUtf8() + "\n");
    }
    // Names no password, so each run adds its own way of giving one, or none.
    const QStringList alap{QStringLiteral("--forras-adatmappa"), forras.adatmappa, QStringLiteral("--cel"), szerverSzoveg,
                           QStringLiteral("--cel-felhasznalo"), adatok().felhasznalo};
    // Empties both texts first, so a check sees the output of its own run. The extra arguments
    // come after `alap`, and a switch given again there takes the place of the earlier one, as the
    // last run does with --cel.
    auto futtatas = [&](const QStringList &tobbi) {
        kimenet.clear();
        hibak.clear();
        return AthelyezesParancs(alap + tobbi, QStringLiteral("TESZTGEP"), ki, hiba);
    };

    // Wrong usage: a password in the clear, a file others can read, nothing named.
    QFile::setPermissions(jelszoFajl, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // Each row holds the extra arguments and a part of the error text they must produce. The row
    // with the password file is refused because the file was just made readable for others.
    const struct { QStringList argumentumok; const char *uzenet; } rossz[] = {
        {{QStringLiteral("--cel-jelszo"), QStringLiteral("titok")}, "parancssorban megadni; használja a cél jelszavához a --cel-jelszo-valtozo vagy a --cel-jelszo-fajl kapcsolót!"},
        {{QStringLiteral("--cel-jelszo=titok")}, "parancssorban"},
        {{QStringLiteral("--forras-jelszo"), QStringLiteral("titok")}, "használja a forrás jelszavához a --forras-jelszo-valtozo vagy a --forras-jelszo-fajl kapcsolót!"},
        {{QStringLiteral("-Ptitok")}, "a --cel-jelszo-valtozo vagy a --cel-jelszo-fajl, a forrás jelszavához a --forras-jelszo-valtozo"},
        {{QStringLiteral("--cel-jelszo-fajl"), jelszoFajl}, "más felhasználók is olvashatják"},
        {{QStringLiteral("--cel-jelszo-valtozo"), QStringLiteral("ZSK_NINCS_ILYEN_VALTOZO")}, "nincs beállítva"},
        {{QStringLiteral("--ismeretlen")}, "Ismeretlen kapcsoló"},
        // A switch where the server should be names no server.
        {{QStringLiteral("--cel"), QStringLiteral("--cel-adatmappa"), QStringLiteral("x")}, "Hiányzik a(z) --cel kapcsoló értéke"},
    };
    for (const auto &c : rossz) {
        EXPECT_EQ(futtatas(c.argumentumok), 2) << c.argumentumok.join(u' ').toStdString();
        EXPECT_TRUE(hibak.contains(QString::fromUtf8(c.uzenet))) << hibak.toStdString();
        // The error names the switch but must not repeat the password that came with it.
        EXPECT_FALSE(hibak.contains(QStringLiteral("titok")));
    }
    EXPECT_EQ(pgAdatbazisok(), 0);

    // No password at all: the target's server asks for one; the message says so and how to give it.
    qunsetenv("ZSK_CEL_JELSZO");
    // The arguments are well formed this time, so the code is 1 and not 2: the failure comes from
    // the target's server.
    EXPECT_EQ(futtatas({}), 1);
    EXPECT_TRUE(hibak.contains(QStringLiteral("jelszót kér")) && hibak.contains(QStringLiteral("ZSK_CEL_JELSZO"))
                && hibak.contains(QStringLiteral("--cel-jelszo-fajl FAJL")))
        << hibak.toStdString();
    EXPECT_FALSE(hibak.contains(QStringLiteral("nem érhető el"))) << hibak.toStdString();

    // The same file, now readable by its owner alone, is accepted from here on.
    QFile::setPermissions(jelszoFajl, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        // Without the administrator's password in the server's form nobody could manage the target: refused at once.
        AdatModul m;
        m.adatok = forras;
        ASSERT_TRUE(AdatbazisMegnyitas(m, m.rendszer(), RendszerAdatbazisNev()));
        m.rendszer().vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET SZERVERJELSZO = NULL WHERE ID = 1"));
        EXPECT_EQ(futtatas({QStringLiteral("--cel-jelszo-fajl"), jelszoFajl}), 1);
        EXPECT_TRUE(hibak.contains(QStringLiteral("jelszót a Rendszergazda fióknak"))) << hibak.toStdString();
        // The refusal comes before any database is made on the target.
        EXPECT_EQ(pgAdatbazisok(), 0);
        // Puts the administrator's value back, since the next run has to succeed from this same
        // source.
        m.rendszer().vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET SZERVERJELSZO = ? WHERE ID = 1"), {SzerverJelszoKivonat(kAdminJelszo)});
    }
    EXPECT_EQ(futtatas({QStringLiteral("--cel-jelszo-fajl"), jelszoFajl}), 0) << hibak.toStdString();
    EXPECT_TRUE(kimenet.contains(QStringLiteral("PENZMOZGASOK – ellenőrzés"))) << kimenet.toStdString();
    // The counter runs from 1 to 4, the system database and three companies, and must not begin
    // with 0.
    EXPECT_TRUE(kimenet.contains(QStringLiteral("(1/4) – épségellenőrzés")) && !kimenet.contains(QStringLiteral("(0/"))) << kimenet.toStdString();
    EXPECT_TRUE(kimenet.contains(QStringLiteral("Az áthelyezés sikeres")));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), Telepites::Adatforras()), QString()) << "switched only when asked";
    EXPECT_EQ(pgAdatbazisok(), 4);

    // The target holds it now: refused with its own code, then replaced when asked, from the environment's password.
    EXPECT_EQ(futtatas({QStringLiteral("--cel-jelszo-fajl"), jelszoFajl}), 3);
    qputenv("ZSK_CEL_JELSZO", adatok().jelszo.toUtf8());
    EXPECT_EQ(futtatas({QStringLiteral("--csere"), QStringLiteral("--atallitas")}), 0) << hibak.toStdString();
    // The variable belongs to the whole process and would otherwise stay set for the runs and
    // tests that follow.
    qunsetenv("ZSK_CEL_JELSZO");
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), Telepites::Adatforras()), szerverSzoveg.toUpper());
    EXPECT_EQ(pgAdatbazisok(), 4);

    // Back from the server with no password for it: the source's switches are named.
    RegIras(Hatokor::Gep, QString(), Telepites::SqlPass(), QString());
    // The repeated --cel with an empty value makes the target local, in the folder "vissza".
    // `alap` names no source server, so the one stored by the switch above is used, and its
    // password was emptied on the line before.
    EXPECT_EQ(futtatas({QStringLiteral("--cel"), QString(), QStringLiteral("--cel-adatmappa"), ut(QStringLiteral("vissza"))}), 1);
    EXPECT_TRUE(hibak.contains(QStringLiteral("A forrás kiszolgáló")) && hibak.contains(QStringLiteral("jelszót kér"))
                && hibak.contains(QStringLiteral("--forras-jelszo-fajl FAJL")))
        << hibak.toStdString();
    EXPECT_FALSE(QFileInfo::exists(ut(QStringLiteral("vissza")))) << "the folder the failed move made is gone";
}

// The tests count databases in pg_database and cut a COPY, so PostgreSQL is the one target engine
// they can run with.
INSTANTIATE_TEST_SUITE_P(Kiszolgalo, AthelyezesAblakTeszt, ::testing::Values(Motor::Postgres), MotorNevado());
