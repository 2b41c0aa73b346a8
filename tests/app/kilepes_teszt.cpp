// Leaving the program: the automatic backup's modes, name and retention, the
// computers that make it, the backup reminder, and the main window's exit and
// company switch running them.
#include "admin/cegek.h"
#include "admin/cegmentes.h"
#include "admin/cegszerkeszto.h"
#include "app/foablak.h"
#include "app/kilepes.h"
#include "db/beallitasok.h"
#include "tests/support/teszt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSysInfo>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// Each test starts with a saved company, an administrator logged in to it and a fixed clock, so
// file names and reminder dates can be worked out exactly.
class KilepesTeszt : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        CegSzerkeszto sz(*modul);
        // The slash and the colon cannot stay in a file name, which tests the cleaning of the
        // name. The ID starts as 0 and is filled in by the save, so it can be used for the login
        // below.
        CegAdatok c{0, QStringLiteral("Minta/Kft: Ár"), QString(), 0};
        ASSERT_TRUE(sz.mentes(c, {}));
        mm = std::make_unique<Munkamenet>(*modul);
        mm->be.felhasznaloId = 1;
        mm->be.teljesNev = QStringLiteral("Rendszergazda");
        mm->be.cegId = c.id;
        mm->be.cegnev = c.cegnev;
        ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr, &eredmeny));
        OraBeallitas(&ora);
    }
    void beallitas(const QString &kulcs, const QString &ertek) { RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), kulcs, ertek); }
    // Counts back from the test clock, not from a fixed day. Once ora moves on by a day, the file
    // that was fajl(0) is reached as fajl(1).
    QString fajl(int napElotte) const
    {
        return QDir(AutomataMentesMappa()).filePath(AutomataMentesFajlnev(mm->be.cegnev, ora.ma().addDays(-napElotte)));
    }
    QDateTime utolsoMentes()
    {
        return IdopontErtek(modul->rendszer().egyErtek(QStringLiteral("SELECT UTOLSOMENTES FROM CEGEK WHERE ID = ?"), {mm->be.cegId}));
    }
    // An invalid time is stored as NULL, which stands for a company that was never backed up.
    void utolsoMentesBeallitas(const QDateTime &t)
    {
        modul->rendszer().vegrehajtas(QStringLiteral("UPDATE CEGEK SET UTOLSOMENTES = ? WHERE ID = ?"),
                                      {t.isValid() ? QVariant(t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : SqlNull(), mm->be.cegId});
    }
    std::unique_ptr<Munkamenet> mm;
    // Kept from the login because the main window test hands it to cegBeallitas.
    CegbelepesEredmeny eredmeny;
    TesztOra ora;
};
ZSK_MINDKET_MOTORON(KilepesTeszt);

TEST(KilepesNevek, FileNameAndTheComputersThatKeepBackups)
{
    EXPECT_EQ(AutomataMentesFajlnev(QStringLiteral("Minta/Kft: Ár"), QDate(2024, 3, 7)),
              QStringLiteral("automata_mentés_zs_kasszak_Minta_Kft_ Ár_20240307.grm"));
    // A name of 60 letters is cut to 50, while the date and the extension stay whole.
    EXPECT_EQ(AutomataMentesFajlnev(QString(60, u'a'), QDate(2024, 3, 7)),
              QStringLiteral("automata_mentés_zs_kasszak_") + QString(50, u'a') + QStringLiteral("_20240307.grm"));
    // The text is normalised with GEP as this computer's name. An empty server, GEP, localhost and
    // the loopback address all mean this computer, and an instance or port after the backslash
    // changes nothing.
    const struct {
        const char *szerver;
        bool kiszolgalon;
    } esetek[] = {{"", true}, {"GEP", true}, {"GEP\\ORBIVANTEX", true}, {"LOCALHOST\\5432", true}, {"127.0.0.1\\5433", true},
                  {"DBSZERVER", false}, {"10.0.0.5\\5432", false}};
    for (const auto &e : esetek) {
        KapcsolatAdatok a;
        a.szerver = SzerverNormalizalas(QString::fromLatin1(e.szerver), QStringLiteral("GEP"));
        EXPECT_EQ(MentesKiszolgalon(a), e.kiszolgalon) << e.szerver;
    }
    // A PostgreSQL server reached without a host, through a socket folder, by a
    // loopback address or by this computer's own name runs here.
    const QString sajat = QSysInfo::machineHostName();
    // The computer's own name matches in any case and with a domain after it, but not with a
    // letter put in front, so a search for the name anywhere in the host would be wrong.
    const struct {
        QString hoszt;
        bool kiszolgalon;
    } pg[] = {{QString(), true}, {QStringLiteral("/var/run/postgresql"), true}, {QStringLiteral("localhost"), true},
              {QStringLiteral("127.0.0.1"), true}, {QStringLiteral("::1"), true}, {sajat, true}, {sajat.toUpper(), true},
              {sajat + QStringLiteral(".ceg.local"), true}, {QStringLiteral("x") + sajat, false}, {QStringLiteral("dbszerver"), false},
              {QStringLiteral("10.0.0.5"), false}};
    for (const auto &e : pg) {
        KapcsolatAdatok a;
        a.szerver.motor = Motor::Postgres;
        a.szerver.pgHoszt = e.hoszt;
        EXPECT_EQ(MentesKiszolgalon(a), e.kiszolgalon) << e.hoszt.toStdString();
    }
    EXPECT_EQ(AutomataMentesFajlnev(QStringLiteral("Minta/Kft: Ár"), QDate(2024, 3, 7), 12),
              QStringLiteral("automata_mentés_zs_kasszak_Minta_Kft_ Ár_20240307_12.grm"));
    EXPECT_TRUE(AutomataMentesAlapMappa().endsWith(QStringLiteral("/Automatikus mentés")));
}

TEST_P(KilepesTeszt, ModeOneMakesOneFileADayModeTwoOverwrites)
{
    // No mode has been stored yet, so this also shows that mode 1 is the default.
    Automatamentes(*mm, mm->be.cegId);
    ASSERT_TRUE(QFile::exists(fajl(0))) << fajl(0).toStdString();
    EXPECT_TRUE(QFile::exists(InfoFajlUt(fajl(0))));
    EXPECT_EQ(QFileInfo(fajl(0)).absolutePath(), AutomataMentesAlapMappa());
    EXPECT_EQ(utolsoMentes(), ora.ido);
    EXPECT_TRUE(uzenetek.uzenetek.empty());

    // Later the same day: mode 1 leaves today's file alone, mode 2 makes it again.
    ora.ido = ora.ido.addSecs(3600);
    Automatamentes(*mm, mm->be.cegId);
    // The stored time is still that of the first run, an hour ago, which proves that no second
    // backup was made.
    EXPECT_EQ(utolsoMentes(), ora.ido.addSecs(-3600));
    beallitas(KilepesBeallitas::Mod(), QStringLiteral("2"));
    Automatamentes(*mm, mm->be.cegId);
    EXPECT_EQ(utolsoMentes(), ora.ido);

    // Mode 0: nothing the next day; a folder that cannot be made stops it silently.
    ora.ido = ora.ido.addDays(1);
    beallitas(KilepesBeallitas::Mod(), QStringLiteral("0"));
    Automatamentes(*mm, mm->be.cegId);
    EXPECT_FALSE(QFile::exists(fajl(0)));
    beallitas(KilepesBeallitas::Mod(), QStringLiteral("1"));
    // The clock has moved, so fajl(1) is the backup made yesterday. A folder cannot be created
    // below a file, which makes this path fail on any system.
    beallitas(KilepesBeallitas::Utvonal(), fajl(1) + QStringLiteral("/belul"));
    Automatamentes(*mm, mm->be.cegId);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(utolsoMentes(), ora.ido.addDays(-1));
}

TEST_P(KilepesTeszt, TheNewestFilesAreKeptWithTheirInformationFiles)
{
    QDir().mkpath(AutomataMentesMappa());
    // The files are empty because the clean-up goes by their names. The missing days 3, 6 and 7
    // show whether it counts files or days.
    for (int nap : {1, 2, 4, 5, 8, 30, 400}) {
        for (const QString &f : {fajl(nap), InfoFajlUt(fajl(nap))}) {
            QFile k(f);
            ASSERT_TRUE(k.open(QIODevice::WriteOnly));
        }
    }
    Automatamentes(*mm, mm->be.cegId);
    // With today's backup there are eight files, and the five newest (0, 1, 2, 4 and 5) stay, so
    // gaps use up no place. Days 8 and 30 go, while the file from 400 days ago is left alone.
    for (int nap : {0, 1, 2, 4, 5, 400}) {
        EXPECT_TRUE(QFile::exists(fajl(nap))) << nap;
        EXPECT_TRUE(QFile::exists(InfoFajlUt(fajl(nap)))) << nap;
    }
    for (int nap : {8, 30}) {
        EXPECT_FALSE(QFile::exists(fajl(nap))) << nap;
        EXPECT_FALSE(QFile::exists(InfoFajlUt(fajl(nap)))) << nap;
    }
    // 0 keeps them all.
    beallitas(KilepesBeallitas::MaxFajlok(), QStringLiteral("0"));
    // After this step the former fajl(5) is fajl(6). The six files that survived and the new one
    // make the seven counted below.
    ora.ido = ora.ido.addDays(1);
    Automatamentes(*mm, mm->be.cegId);
    EXPECT_TRUE(QFile::exists(fajl(6)));
    EXPECT_EQ(QDir(AutomataMentesMappa()).entryList({QStringLiteral("*.grm")}).size(), 7);
}

TEST_P(KilepesTeszt, ACompanyWhoseNameCleansAlikeKeepsFilesOfItsOwn)
{
    // "Minta_Kft: Ár" and "Minta/Kft: Ár" give the same name part: the later company adds its ID.
    CegSzerkeszto sz(*modul);
    CegAdatok masik{0, QStringLiteral("Minta_Kft: Ár"), QString(), 0};
    ASSERT_TRUE(sz.mentes(masik, {}));
    // The company with the higher ID is the one that adds it to the name, so the test is
    // meaningful only in this order.
    ASSERT_GT(masik.id, mm->be.cegId);
    QDir().mkpath(AutomataMentesMappa());
    for (int nap = 1; nap <= 5; ++nap) {
        QFile k(fajl(nap));
        ASSERT_TRUE(k.open(QIODevice::WriteOnly));
    }
    // The five plain files belong to the first company. If they were counted here, today's new
    // file would push out the oldest of them.
    Automatamentes(*mm, masik.id);
    const QString sajat = QDir(AutomataMentesMappa()).filePath(AutomataMentesFajlnev(masik.cegnev, ora.ma(), masik.id));
    EXPECT_TRUE(QFile::exists(sajat));
    EXPECT_TRUE(QFile::exists(InfoFajlUt(sajat)));
    EXPECT_FALSE(QFile::exists(fajl(0)));
    for (int nap = 1; nap <= 5; ++nap) EXPECT_TRUE(QFile::exists(fajl(nap))) << nap; // not counted as its own
    // The first company still makes today's plain file and counts only its own.
    Automatamentes(*mm, mm->be.cegId);
    EXPECT_TRUE(QFile::exists(fajl(0)));
    // Today's file makes six plain ones, so the oldest goes. The file carrying the other company's
    // ID is neither counted nor deleted.
    EXPECT_FALSE(QFile::exists(fajl(5)));
    EXPECT_TRUE(QFile::exists(fajl(4)));
    EXPECT_TRUE(QFile::exists(sajat));
}

TEST_P(KilepesTeszt, TheReminderComesAtSevenDaysNotAtSix)
{
    // With the automatic backup off, nothing renews the stored time before the reminder looks at
    // it. The callback that adds a failure proves that the backup window is not opened.
    beallitas(KilepesBeallitas::Mod(), QStringLiteral("0"));
    utolsoMentesBeallitas(ora.ido.addDays(-6));
    EXPECT_TRUE(KilepesMentes(*mm, [] { ADD_FAILURE(); }));
    EXPECT_TRUE(uzenetek.uzenetek.empty());

    // This is 29 February 15:00 against 7 March 10:00, less than seven full days. The reminder
    // still comes, so calendar days are counted and not hours.
    const QDateTime het = ora.ido.addDays(-7).addSecs(5 * 3600);
    utolsoMentesBeallitas(het);
    bool megnyitva = false;
    uzenetek.valaszok = {true};
    // False means that the exit must stop, here because the user chose to open the backup window.
    // After No the result is true and the exit goes on.
    EXPECT_FALSE(KilepesMentes(*mm, [&] { megnyitva = true; }));
    EXPECT_TRUE(megnyitva);
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_EQ(uzenetek.uzenetek[0].tipus, Uzenet::Kerdes);
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Kérdés"));
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg,
              QStringLiteral("A programból történő kilépés előtt készítsen adatairól biztonsági mentést!\r"
                             "A mentésállomány alapján a jelenlegi állapot a későbbiekben bármikor visszaállítható!"
                             "\r\rAz utolsó mentés dátuma: 2024.02.29. 15:00:00\r\rKívánja megnyitni a mentés elkészítésére szolgáló ablakot?"));
    uzenetek.torles();
    uzenetek.valaszok = {false};
    EXPECT_TRUE(KilepesMentes(*mm, [] { ADD_FAILURE(); }));

    // Another user, never backed up: a warning without the date.
    utolsoMentesBeallitas(QDateTime());
    // The user ID stays 1 and only the full name changes, so it is the name that makes someone the
    // administrator here. Others get a warning without a question, and the exit is not held up.
    mm->be.teljesNev = QStringLiteral("Kiss Anna");
    uzenetek.torles();
    EXPECT_TRUE(KilepesMentes(*mm, {}));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Értesítse a Rendszergazdát, hogy készítsen biztonsági mentést a program adatairól!\r"
                                                              "A mentésállomány alapján a jelenlegi állapot a későbbiekben bármikor visszaállítható!")});
    // Switched off.
    beallitas(KilepesBeallitas::FigyelmeztetesNap(), QStringLiteral("0"));
    uzenetek.torles();
    // The company still has no backup at all, yet a limit of 0 days silences the reminder
    // completely.
    EXPECT_TRUE(KilepesMentes(*mm, {}));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_P(KilepesTeszt, OffTheServerNoAutomaticBackupAndTheAdministratorIsSentThere)
{
    // The connections stay open; only the computer the server text names changes.
    modul->adatok.szerver = SzerverNormalizalas(QStringLiteral("DBSZERVER\\5432"), modul->adatok.szamitogep);
    // The mode is at its default, so a backup would be made on the server. Here not even the
    // folder appears, and the exit is still allowed.
    EXPECT_TRUE(KilepesMentes(*mm, [] { ADD_FAILURE(); }));
    EXPECT_FALSE(QDir(AutomataMentesMappa()).exists());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("DBSZERVER nevű kiszolgáló gépre bejelentkezve készítsen biztonsági mentést a program adatairól!\r"
                                                              "A mentésállomány alapján a jelenlegi állapot a későbbiekben bármikor visszaállítható!")});
}

TEST_P(KilepesTeszt, TheMainWindowRunsThemOnExitAndOnTheCompanySwitch)
{
    // The window is given this timer, so the timer is declared first and outlives it.
    ArfolyamIdozito idozito{{}};
    TMainForm f(*mm, idozito);
    f.cegBeallitas(eredmeny, true, QStringLiteral("3.0.0.1500"));
    int hivasok = 0;
    // Replaces the real exit steps: the first call refuses and the second allows. Two Yes answers
    // are therefore needed before the window closes.
    f.kilepesMentes = [&](Munkamenet &) { return ++hivasok > 1; };
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // "Nem" to the exit question backs nothing up; after "Igen" the steps run and may keep the program open.
    uzenetek.valaszok = {false};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(hivasok, 0);
    uzenetek.valaszok = {true, true};
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(hivasok, 2);

    // The switch backs the company up before the choice, even when nothing is chosen.
    f.show();
    // False stands for a choice that was cancelled, so the backup cannot depend on a company
    // having been picked.
    f.cegValaszto = [](Munkamenet &) { return false; };
    QTest::mouseClick(f.findChild<QLabel *>(QStringLiteral("CegValasztasLink")), Qt::LeftButton);
    // The replaced exit steps write no file, so this one must come from the company switch itself.
    EXPECT_TRUE(QFile::exists(fajl(0)));
}
