// Start-up: switches, the way to a ready system database on both engines, the
// environment checks and the program-wide error handler.
#include "app/hibakezelo.h"
#include "app/inditas.h"
#include "app/kepernyo.h"
#include "app/kapcsolok.h"
#include "app/splash.h"
#include "db/beallitasok.h"
#include "db/sema.h"
#include "tests/support/teszt.h"

#include <QSqlQuery>

using namespace zsk;
using namespace zsk::teszt;

// Plain tests feed fixed values to the switch parser and the screen checks, while the
// parameterised ones run start-up and error handling against a database engine. Those get their
// connection data, temporary paths and recorded messages from the base fixture, so most assertions
// compare progress lines or message texts, in the order the user would meet them. Start-up reads
// its settings from stored installation values, which must therefore be written before it runs.
// The error tests hand exceptions straight to the handler and observe its messages and callbacks.
TEST(Kapcsolok, EachArgumentOnItsOwn)
{
    // The server name is trimmed and upper-cased while the user name keeps its case. Arguments
    // that match no switch, here valami and -x, are passed over without spoiling the others.
    const Kapcsolok k = KapcsolokErtelmezese({QStringLiteral("-reset"), QStringLiteral("-Ujohn"), QStringLiteral("-S pc1\\inst "),
                                              QStringLiteral("valami"), QStringLiteral("-x")},
                                             QStringLiteral("a b"));
    EXPECT_TRUE(k.reset);
    EXPECT_EQ(k.felhasznalo, QStringLiteral("john"));
    EXPECT_EQ(k.jelszo, QStringLiteral("a b"));
    EXPECT_FALSE(k.parancssoriJelszo);
    EXPECT_EQ(k.szerver, QStringLiteral("PC1\\INST"));
    // Switch letters match in either case, and -RESETX shows that reset is recognised by its
    // beginning, not by the whole word.
    const Kapcsolok u = KapcsolokErtelmezese({QStringLiteral("-RESETX"), QStringLiteral("-u"), QStringLiteral("-Uma")});
    EXPECT_TRUE(u.reset);
    EXPECT_EQ(u.felhasznalo, QStringLiteral("ma")); // the last one wins
    // Without the leading dash the word is not a switch.
    EXPECT_FALSE(KapcsolokErtelmezese({QStringLiteral("reset")}).reset);
}

// A password on the command line is refused, empty or in any letter case,
// and never taken; the environment's goes out of the environment once read.
TEST(Kapcsolok, PasswordOnlyFromTheEnvironment)
{
    for (const QString &p : {QStringLiteral("-Ptitok"), QStringLiteral("-p"), QStringLiteral("-P")}) {
        const Kapcsolok k = KapcsolokErtelmezese({QStringLiteral("-Sdb\\5432"), p}, QStringLiteral("kornyezet"));
        EXPECT_TRUE(k.parancssoriJelszo) << p.toStdString();
        EXPECT_EQ(k.jelszo, QStringLiteral("kornyezet"));
    }
    const QString u = ParancssoriJelszoUzenet(QStringLiteral("/etc/xdg/ORBIVANTEX/KasszaKonyv.titok.conf"));
    EXPECT_TRUE(u.contains(QStringLiteral("ZSK_SQLPASS"))) << u.toStdString();
    EXPECT_TRUE(u.contains(QStringLiteral("/etc/xdg/ORBIVANTEX/KasszaKonyv.titok.conf"))) << u.toStdString();

    qputenv(kJelszoValtozo, "pa,ss; 1");
    EXPECT_EQ(KornyezetiJelszoAtvetele(), QStringLiteral("pa,ss; 1"));
    EXPECT_FALSE(qEnvironmentVariableIsSet(kJelszoValtozo));
    // The first call removed the variable, so a second one finds nothing and returns nullopt
    // instead of the old password.
    EXPECT_EQ(KornyezetiJelszoAtvetele(), std::nullopt);
    qputenv(kJelszoValtozo, "");
    EXPECT_EQ(KornyezetiJelszoAtvetele(), QString());
}

TEST(Kepernyo, ResolutionDensityAndDateFormatChecks)
{
    // The 1024x600 minimum grows with density: at 120 DPI the factor is 120/96 = 1.25, giving
    // 1280x750. A height of 720 falls short of 750, hence one warning.
    EXPECT_EQ(KepernyoFigyelmeztetesek(QSize(1280, 720), 120, true, true).size(), 1);
    EXPECT_TRUE(KepernyoFigyelmeztetesek(QSize(1280, 720), 120, true, true)[0].contains(QStringLiteral("96 DPI-s")));
    EXPECT_TRUE(KepernyoFigyelmeztetesek(QSize(1281, 751), 120, true, true).isEmpty());
    EXPECT_TRUE(KepernyoFigyelmeztetesek(QSize(1000, 700), 96, true, true)[0].contains(QStringLiteral("legalább 1024x600")));
    // With both flags false even a screen far below the limit gives no warning.
    EXPECT_TRUE(KepernyoFigyelmeztetesek(QSize(1000, 500), 144, false, false).isEmpty());
    // Exactly the minimum size is accepted, so the limit is inclusive.
    EXPECT_TRUE(KepernyoFigyelmeztetesek(QSize(1024, 600), 96, true, true).isEmpty());
    EXPECT_FALSE(DatumFormatumEltero(QStringLiteral("yyyy.MM.dd.")));
    EXPECT_TRUE(DatumFormatumEltero(QStringLiteral("M/d/yy")));
    // 1350 is 900 scaled by 144/96 = 1.5.
    EXPECT_EQ(FoablakMinSzelesseg(144), 1350);
}

class Inditasok : public MotorTeszt {
protected:
    // The installation values a real installation would have for this engine.
    void telepites()
    {
        const KapcsolatAdatok a = adatok();
        RegIras(Hatokor::Gep, QString(), QStringLiteral("Adatok útvonala"), a.adatmappa);
        // Only the server engine needs a source, user and password; the embedded one gets by with
        // the data folder written above.
        if (motor() == Motor::Postgres) {
            RegIras(Hatokor::Gep, QString(), QStringLiteral("Adatforrás"), a.szerver.szoveg);
            RegIras(Hatokor::Gep, QString(), QStringLiteral("SQLUSER"), a.felhasznalo);
            RegIras(Hatokor::Gep, QString(), QStringLiteral("SQLPASS"), a.jelszo);
        }
    }
};
ZSK_MINDKET_MOTORON(Inditasok);

TEST_P(Inditasok, FreshInstallationEndsWithAReadySystemDatabase)
{
    telepites();
    TSplashForm splash;
    EXPECT_EQ(splash.uzenetSzoveg(), QStringLiteral("Program indítása folyamatban"));
    QStringList sorok;
    AdatModul m;
    // The callback both records each line and forwards it to the splash window. It captures locals
    // by reference, so they must outlive the start-up object.
    Inditas ind(m, [&](const QString &s) { sorok << s; splash.uzenet(s); }, ut(QStringLiteral("program")), QStringLiteral("TesztGep"));
    ASSERT_TRUE(ind.rendszerElokeszites({})) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(m.adatok.szerver.motor, motor());
    EXPECT_EQ(ind.adatok().programMappa, ut(QStringLiteral("program")));
    // The system database connection appears twice because the first attempt finds no database; it
    // is created and then connected to again.
    EXPECT_EQ(sorok.mid(0, 5), (QStringList{QStringLiteral("Képek és színek betöltése"), QStringLiteral("Kapcsolódás a kiszolgálóhoz"),
                                            QStringLiteral("Kapcsolódás a Rendszeradatbázishoz"), QStringLiteral("Rendszeradatbázis létrehozása"),
                                            QStringLiteral("Kapcsolódás a Rendszeradatbázishoz")}));
    EXPECT_TRUE(sorok.contains(QStringLiteral("Rendszergazda felhasználó rögzítése")));
    EXPECT_EQ(m.rendszer().egyErtek(QStringLiteral("SELECT FULLNAME FROM FELHASZNALOK WHERE ID = 1")).toString(), QStringLiteral("Rendszergazda"));
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();

    // The second start finds everything in place.
    sorok.clear();
    // A new module carries over no state from the first run, so only what was stored on disk or on
    // the server can make this start shorter. The list was emptied first, or the creation line of
    // the first run would still be found below.
    AdatModul m2;
    Inditas ind2(m2, [&](const QString &s) { sorok << s; }, QString(), QStringLiteral("TesztGep"));
    ASSERT_TRUE(ind2.rendszerElokeszites({}));
    EXPECT_FALSE(sorok.contains(QStringLiteral("Rendszeradatbázis létrehozása")));
}

TEST_P(Inditasok, ErrorsThatNoWindowHandled)
{
    ProgramHibaKezelo h(*modul);
    h.kezel(std::make_exception_ptr(ZskHiba(QStringLiteral("valami"))));
    // The false argument marks an error that did not break the connection, so the handler only
    // reports it and starts no recovery. The code 42 ends up on a second line of the text.
    h.kezel(std::make_exception_ptr(AdatbazisHiba(QStringLiteral("rossz"), 42, false)));
    ASSERT_EQ(uzenetek.uzenetek.size(), 2u);
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Hibaüzenet"));
    EXPECT_EQ(uzenetek.uzenetek[1].szoveg, QStringLiteral("rossz\rOLE error code: 42"));
}

TEST_P(Inditasok, LostServerConnectionIsRecovered)
{
    if (motor() == Motor::Sqlite) GTEST_SKIP() << "the embedded engine has no connection to lose";
    rendszerNyitas(*modul);
    cegNyitas(*modul);
    int frissitve = 0;
    bool leallt = false;
    ProgramHibaKezelo h(*modul);
    h.helyreallitasUtan = [&] { ++frissitve; };
    // The stop callback only sets a flag, which lets the test process live on to check it.
    h.leallitas = [&] { leallt = true; };

    // Another session ends this one, as a server restart would.
    auto elvag = [&] {
        // The cut needs a connection of its own, opened on another database, so that the filter on
        // the system database name does not make the session end itself.
        Kapcsolat sz(KapcsolatSzerep::Szerver, QStringLiteral("zsk_teszt_vago"));
        // A failed ASSERT here leaves only the lambda, not the test.
        ASSERT_TRUE(sz.kapcsolodas(adatok(), QStringLiteral("master")));
        sz.lekerdezes(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ?"),
                      {RendszerAdatbazisNev()});
    };
    elvag();
    try {
        modul->rendszer().egyErtek(QStringLiteral("SELECT count(*) FROM CEGEK"));
        FAIL() << "the statement should have failed";
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.kapcsolatMegszakadt());
        // The current exception exists only inside the catch block, so the handler must be called
        // here.
        h.kezel(std::current_exception());
    }
    // This stops the test before the indexing below could run past the end. The fourth message is
    // counted but its text is not checked.
    ASSERT_EQ(uzenetek.uzenetek.size(), 4u) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.startsWith(QStringLiteral("FIGYELEM! Megszakadt a hálózati kapcsolat a kiszolgálóval (")));
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("- a kiszolgáló gépen adatbázis visszatöltés történik")));
    EXPECT_EQ(uzenetek.uzenetek[1].szoveg, QStringLiteral("A hálózati kapcsolat helyreállítása sikeresen befejeződött!"));
    // The statement that was cut did not complete, and the user is told so.
    EXPECT_TRUE(uzenetek.uzenetek[2].szoveg.startsWith(QStringLiteral("A kapcsolat megszakadásakor folyamatban lévő művelet nem fejeződött be")));
    EXPECT_EQ(frissitve, 1);
    // The statement that failed above now succeeds on the same module, so recovery replaced the
    // broken connection in place.
    EXPECT_EQ(modul->rendszer().egyErtek(QStringLiteral("SELECT count(*) FROM CEGEK")).toInt(), 0);
    EXPECT_TRUE(modul->ceges().nyitva());

    // When reconnecting fails, the program ends.
    uzenetek.torles();
    elvag();
    // The wrong password goes into the module's data and into the system connection's own copy, so
    // that a reconnect has no valid one to use.
    modul->adatok.jelszo = QStringLiteral("rossz");
    KapcsolatAdatok rossz = modul->rendszer().adatok();
    rossz.jelszo = QStringLiteral("rossz");
    modul->rendszer().bontas();
    // This also proves that the server really checks passwords. If it accepted any, recovery would
    // succeed and the rest of the test would mean nothing.
    ASSERT_FALSE(modul->rendszer().kapcsolodas(rossz, RendszerAdatbazisNev()));
    // The true argument marks the connection as lost, which is what sends the handler into
    // recovery; no real statement has to fail for that.
    h.kezel(std::make_exception_ptr(AdatbazisHiba(QStringLiteral("server closed the connection"), 0, true)));
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A hálózati kapcsolat helyreállítása nem sikerült, a program leáll!"));
    EXPECT_TRUE(leallt);
}
