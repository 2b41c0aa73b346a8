// The company list window driven from the keyboard: positioning, sorting and
// search, delete with its refusals, backup and restore through the menus and
// file dialogs (answered by the test).
#include "admin/cegekform.h"
#include "admin/cegszerkeszto.h"
#include "db/beallitasok.h"
#include "db/naplo.h"
#include "db/rekord.h"
#include "tests/support/ablakok.h"
#include "tests/support/modellellenor.h"
#include "tests/support/teszt.h"

#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// The fixture seeds three companies with Béta Bt. as the one in use, and ablak() builds the window
// with its file dialogs and menus replaced by answer queues. A test fills the queues before a key
// press and reads the recorded questions, menus and messages after it. The lambdas capture the
// fixture, which outlives the window held in the test body.
class CegekFormTeszt : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before modul is used.
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        // The names are deliberately not in alphabetical order: the list must show Alfa, Béta,
        // Gamma, which the order of creation, Gamma, Alfa, Béta, would not give.
        for (const char *n : {"Gamma Zrt.", "Alfa Kft.", "Béta Bt."}) {
            CegSzerkeszto sz(*modul);
            CegAdatok c{0, QString::fromUtf8(n), QString(), 0};
            ASSERT_TRUE(sz.mentes(c, {}));
            // The id and the database name are read back from c after the save; the tests reach
            // the companies through these two maps.
            ids[QString::fromUtf8(n)] = c.id;
            adatbazis[QString::fromUtf8(n)] = c.adatbazis;
        }
        mm = std::make_unique<Munkamenet>(*modul);
        mm->be.felhasznaloId = 1;
        mm->be.teljesNev = QStringLiteral("Rendszergazda");
        // The session data and the open company connection below must name the same company: the
        // window stands on this row when it opens, refuses to delete it and asks for a restart
        // after restoring it.
        mm->be.cegId = ids[QStringLiteral("Béta Bt.")];
        mm->be.cegnev = QStringLiteral("Béta Bt.");
        cegNyitas(*modul, adatbazis[QStringLiteral("Béta Bt.")], false);
        mappa = ut(QStringLiteral("mentes"));
        QDir().mkpath(mappa);
    }
    // The window with the file dialogs and menus answered from the lists below.
    std::unique_ptr<TCegekForm> ablak()
    {
        auto f = std::make_unique<TCegekForm>(*mm);
        ellenor = std::make_unique<ModellEllenor>(&f->modell());
        // Each question is recorded and takes the next prepared path. With the queue empty the
        // answer is a null string, which the window treats as a cancelled dialog.
        f->fajlValaszto = [this](const FajlKerdes &k) {
            kerdesek.push_back(k);
            const QString v = fajlValaszok.empty() ? QString() : fajlValaszok.front();
            if (!fajlValaszok.empty()) fajlValaszok.pop_front();
            return v;
        };
        // The answer is the index of the chosen item, 0 being the first; -1 stands for a menu
        // closed without a choice and is what an empty queue gives.
        f->menuValaszto = [this](const QStringList &t) {
            menuk << t.join(u'|');
            const int v = menuValaszok.empty() ? -1 : menuValaszok.front();
            if (!menuValaszok.empty()) menuValaszok.pop_front();
            return v;
        };
        // Set before show(), because the number of loaded rows is expected to be known as soon as
        // ablak() returns.
        f->listaBetoltve = [this](int db) { betoltve = db; };
        f->show();
        // EXPECT is used because the ASSERT macros need a function returning void, and this one
        // returns the window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }
    QStringList nevek(TCegekForm &f)
    {
        QStringList r;
        // Names are taken in the order of the model's rows, so the result shows the current
        // sorting and not the order in the database.
        for (int i = 0; i < f.modell().rowCount(); ++i) r << f.modell().sor(i)->ceg.cegnev;
        return r;
    }
    std::unique_ptr<Munkamenet> mm;
    std::unique_ptr<ModellEllenor> ellenor;
    std::map<QString, int> ids;
    std::map<QString, QString> adatbazis;
    QString mappa;
    // Not cleared between the steps of a test; a later step looks at back() for its own question.
    std::vector<FajlKerdes> kerdesek;
    std::deque<QString> fajlValaszok;
    QStringList menuk;
    std::deque<int> menuValaszok;
    // Starts at -1 so that a list that was never loaded differs from one loaded with 0 rows.
    int betoltve = -1;
};
// Alt+H opens the move; a computer switched to the target ends the list for the restart, one that stays keeps it open.
TEST_P(CegekFormTeszt, AthelyezesAltH)
{
    auto f = ablak();
    // Qt matches a window's shortcuts while that window is active, so the activation is asserted
    // before the first Alt key.
    ASSERT_TRUE(Aktivalas(f.get()));
    int hivas = 0;
    bool atallitva = false;
    // Takes the place of the move dialog. Its result says whether the computer was switched to the
    // target: false on the first press keeps the list open, true on the second closes it with
    // ujrainditas() set.
    f->athelyezesAblak = [&] {
        ++hivas;
        return atallitva;
    };
    QTest::keyClick(f.get(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(hivas, 1);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->ujrainditas());
    atallitva = true;
    QTest::keyClick(f.get(), Qt::Key_H, Qt::AltModifier);
    EXPECT_EQ(hivas, 2);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->ujrainditas());
}

// Alt+J, only on a server: the step to a role per user asks first, and refuses while the administrator has no password.
TEST_P(CegekFormTeszt, KiszolgaloiJogokAltJ)
{
    auto f = ablak();
    ASSERT_TRUE(Aktivalas(f.get()));
    const bool kiszolgalo = motor() == Motor::Postgres;
    // Comparing two booleans checks both directions: the button exists on the server and is absent
    // on the embedded engine.
    EXPECT_EQ(f->findChild<QPushButton *>(QStringLiteral("KiszolgaloiJogokGomb")) != nullptr, kiszolgalo);
    uzenetek.valaszok = {false};
    QTest::keyClick(f.get(), Qt::Key_J, Qt::AltModifier);
    if (!kiszolgalo) {
        EXPECT_TRUE(uzenetek.uzenetek.empty());
        return;
    }
    // After a No there is the question alone; nothing may follow it.
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_EQ(uzenetek.uzenetek[0].tipus, Uzenet::Kerdes);
    EXPECT_FALSE(uzenetek.uzenetek[0].igenAlap);
    uzenetek.torles();
    uzenetek.valaszok = {true};
    QTest::keyClick(f.get(), Qt::Key_J, Qt::AltModifier);
    // After a Yes the question is followed by the refusal, so two messages are expected and the
    // warning is at index 1.
    ASSERT_EQ(uzenetek.uzenetek.size(), 2u) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(uzenetek.uzenetek[1].tipus, Uzenet::Figyelmeztetes);
    EXPECT_TRUE(uzenetek.uzenetek[1].szoveg.contains(QStringLiteral("adjon jelszót a Rendszergazda fióknak")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->ujrainditas());
    // No role of the rights was made; the change log's own role comes with the databases.
    EXPECT_FALSE(modul->rendszer()
                     .egyErtek(QStringLiteral("SELECT 1 FROM pg_roles WHERE starts_with(rolname, ?) AND rolname <> ?"), {szerepkorElotag(), NaploTulajdonos()})
                     .isValid());
}

// Parameterised tests are expanded when the test program starts, so the tests written below this
// line run on both engines too.
ZSK_MINDKET_MOTORON(CegekFormTeszt);

TEST_P(CegekFormTeszt, OpensOnTheCompanyInUseSortsAndSearches)
{
    auto f = ablak();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cégek karbantartása"));
    EXPECT_EQ(f->minimumWidth(), 661);
    EXPECT_EQ(nevek(*f), (QStringList{QStringLiteral("Alfa Kft."), QStringLiteral("Béta Bt."), QStringLiteral("Gamma Zrt.")}));
    EXPECT_EQ(f->aktualis().cegnev, QStringLiteral("Béta Bt."));
    EXPECT_EQ(betoltve, 3);
    EXPECT_EQ(f->modell().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Cég neve"));
    EXPECT_EQ(f->modell().headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Utolsó mentés dátuma"));

    // The title toggles the direction; the current row stays.
    f->lista()->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(nevek(*f).first(), QStringLiteral("Gamma Zrt."));
    EXPECT_EQ(f->aktualis().cegnev, QStringLiteral("Béta Bt."));
    // Typing in the list searches the column of the current cell; it becomes the sort column, ascending.
    f->lista()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(f->modell().rendezoMezo(), QStringLiteral("UTOLSOMENTES"));
    f->lista()->setFocus();
    // The sort column is now the date of the last backup, but the current cell is still in the
    // name column, so the "g" searches names: the order returns to ascending names with Alfa
    // first, and the row moves to Gamma.
    QTest::keyClicks(f->lista(), QStringLiteral("g"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("KeresesEdit"))->text(), QStringLiteral("g"));
    EXPECT_EQ(nevek(*f).first(), QStringLiteral("Alfa Kft."));
    EXPECT_EQ(f->aktualis().cegnev, QStringLiteral("Gamma Zrt."));
    // The Escape must end the search only; the check at the end that the window is still visible
    // would fail if it reached the window and closed it.
    QTest::keyClick(f->findChild<QLineEdit *>(QStringLiteral("KeresesEdit")), Qt::Key_Escape);
    QTest::keyClick(f->lista(), Qt::Key_Home);
    EXPECT_EQ(f->aktualis().cegnev, QStringLiteral("Alfa Kft."));
    EXPECT_TRUE(f->isVisible());
}

TEST_P(CegekFormTeszt, DeleteRefusesTheCompanyInUseThenRemovesTheDatabase)
{
    auto f = ablak();
    // A freshly opened window stands on Béta, the company in use, so this delete is refused at
    // once and the refusal is the only message.
    QTest::keyClick(f->lista(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Ez a cég nem törölhető, mert jelenleg is használatban van!")});

    const QString gamma = adatbazis[QStringLiteral("Gamma Zrt.")];
    // Gives Gamma a row of rights, so that the count of 0 at the end shows the delete clearing the
    // company's rows in the system database as well.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, 2, 'X')"),
                                  {ids[QStringLiteral("Gamma Zrt.")]});
    // Gamma is the last name in ascending order, so End selects it.
    QTest::keyClick(f->lista(), Qt::Key_End);
    uzenetek.torles();
    uzenetek.valaszok = {false};
    QTest::keyClick(f->lista(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(uzenetek.uzenetek.at(0).cim, QStringLiteral("Törlés"));
    EXPECT_EQ(nevek(*f).size(), 3);

    // In use by another connection: the database stays and so does the row.
    {
        // Lives in its own block so that it is closed before the final attempt, which has to
        // succeed.
        Kapcsolat masik(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_masik"));
        ASSERT_TRUE(masik.kapcsolodas(modul->adatok, gamma));
        // SQLite opens the file lazily; a first query makes sure this connection really uses the
        // database.
        masik.egyErtek(QStringLiteral("SELECT count(*) FROM PENZTARAK"));
        uzenetek.torles();
        uzenetek.valaszok = {true};
        QTest::keyClick(f->lista(), Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A cég adatbázisának eltávolítása a kiszolgálóról nem sikerült!\r"
                                                              "(Ennek lehetséges oka, hogy az adatbázis épp használatban van!)"));
        EXPECT_EQ(nevek(*f).size(), 3);
    }
    uzenetek.valaszok = {true};
    QTest::keyClick(f->lista(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(nevek(*f), (QStringList{QStringLiteral("Alfa Kft."), QStringLiteral("Béta Bt.")}));
    // Gamma was the last row, so the selection falls back to the row now at the end, Béta.
    EXPECT_EQ(f->aktualis().cegnev, QStringLiteral("Béta Bt."));
    EXPECT_EQ(betoltve, 2);
    EXPECT_FALSE(AdatbazisLetezik(modul->ceges(), gamma));
    EXPECT_EQ(RekordokSzama(modul->rendszer(), QStringLiteral("ID"), QStringLiteral("JOGOSULTSAGOK")), 0);
}

TEST_P(CegekFormTeszt, BackupAndRestoreFromTheKeyboard)
{
    auto f = ablak();
    const QString fajl = mappa + QStringLiteral("/beta.grm");
    // Alt+M: the company backup of the current row.
    menuValaszok = {0};
    uzenetek.valaszok = {true};
    fajlValaszok = {fajl};
    QTest::keyClick(f.get(), Qt::Key_M, Qt::AltModifier);
    ASSERT_EQ(kerdesek.size(), 1u);
    EXPECT_EQ(kerdesek[0].cim, QStringLiteral("Mentés helye"));
    // The two dots are right: one ends the company name "Béta Bt." and the other begins the
    // extension.
    EXPECT_EQ(kerdesek[0].javasoltNev, QStringLiteral("mentés_zs_kasszak_Béta Bt..grm"));
    EXPECT_EQ(menuk, QStringList{QStringLiteral("Kiválasztott cég adatainak elmentése|Aktuális rendszerállapot (összes cég) elmentése")});
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("FIGYELEM!\r\rÖn a(z) Béta Bt. adatainak elmentésére készül!\r\r"
                                                               "Biztos benne, hogy szeretné elindítani a mentési folyamatot?"),
                                                QStringLiteral("A mentés sikeresen befejeződött!")}));
    EXPECT_TRUE(QFile::exists(fajl));
    // Row 1 is Béta and column 1 the date of the last backup; it was empty before, so the list
    // must have been refreshed after the stamp.
    EXPECT_FALSE(f->modell().data(f->modell().index(1, 1), Qt::DisplayRole).toString().isEmpty());
    EXPECT_EQ(HelyiBeallitas(QStringLiteral("Mentés path")), mappa);

    // A cancelled file dialog.
    uzenetek.torles();
    // No path is queued this time; the first backup used up the only one, so the file dialog
    // answers as cancelled.
    menuValaszok = {0};
    uzenetek.valaszok = {true};
    QTest::keyClick(f.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Mentési folyamat megszakítva!"));

    // Alt+V: restoring the company in use ends the program.
    modul->ceges().vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK"));
    // The desks were deleted just above, so the count of 1 at the end can only come from the
    // backup.
    uzenetek.torles();
    menuValaszok = {0};
    uzenetek.valaszok = {true};
    fajlValaszok = {fajl};
    QTest::keyClick(f.get(), Qt::Key_V, Qt::AltModifier);
    EXPECT_FALSE(kerdesek.back().mentes);
    EXPECT_EQ(kerdesek.back().cim, QStringLiteral("Visszatölteni kívánt állomány megadása"));
    // The first message is the question before the restore; mid(1) leaves the two that follow it.
    EXPECT_EQ(uzenetek.szovegek().mid(1), (QStringList{QStringLiteral("A visszatöltés sikeresen befejeződött!"),
                                                       QStringLiteral("A visszatöltés után a program azonnali újraindítása szükséges!")}));
    EXPECT_TRUE(f->ujrainditas());
    EXPECT_FALSE(f->isVisible());
    // Restoring the company in use closes the program's own company connection, so the result is
    // read through a new one.
    Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_ellenorzes"));
    ASSERT_TRUE(k.kapcsolodas(modul->adatok, adatbazis[QStringLiteral("Béta Bt.")]));
    EXPECT_EQ(RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("PENZTARAK")), 1);
}

TEST_P(CegekFormTeszt, WithOneCompanyTheBackupIsTheWholeInstallation)
{
    // Only the rows in CEGEK go, not the databases; with Béta alone in the list there is nothing
    // to choose, so no menu may appear.
    for (const char *n : {"Alfa Kft.", "Gamma Zrt."}) {
        modul->rendszer().vegrehajtas(QStringLiteral("DELETE FROM CEGEK WHERE ID = ?"), {ids[QString::fromUtf8(n)]});
    }
    auto f = ablak();
    uzenetek.valaszok = {true};
    fajlValaszok = {mappa + u'/' + RendszerMentesJavasoltNev()};
    QTest::keyClick(f.get(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(menuk.isEmpty());
    EXPECT_EQ(kerdesek.at(0).javasoltNev, RendszerMentesJavasoltNev());
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A mentés sikeresen befejeződött!"));
    QStringList fajlok = QDir(mappa).entryList(QDir::Files);
    // Two files for the installation, the list and its information file, and two for Béta, the
    // backup and its information file.
    EXPECT_EQ(fajlok.size(), 4) << fajlok.join(u'|').toStdString();
}

// A failing installation backup: the progress window is gone before each
// message, and the list is usable again afterwards.
TEST_P(CegekFormTeszt, FailedInstallationBackupClosesTheProgressWindowFirst)
{
    auto f = ablak();
    // A plain file stands where the path needs a folder, so nothing can be created below it,
    // whatever rights the account has.
    QFile fal(ut(QStringLiteral("fal")));
    ASSERT_TRUE(fal.open(QIODevice::WriteOnly));
    fal.close();
    // The progress window is made inside the backup and the test has no pointer to it, so it is
    // looked up by object name among the top-level windows.
    const auto folyamatLathato = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("VarakozoForm") && w->isVisible()) return true;
        return false;
    };
    std::vector<bool> latszott;
    bool latszottKozben = false;
    uzenetek.megjelenes = [&](const Uzenet &u) {
        // The question comes before the backup starts; only the messages after it are sampled, two
        // of them here: the error itself and the notice that the process was broken off.
        if (u.tipus != Uzenet::Kerdes) latszott.push_back(folyamatLathato());
    };
    menuValaszok = {1};
    uzenetek.valaszok = {true};
    fajlValaszok = {ut(QStringLiteral("fal/") + RendszerMentesJavasoltNev())};
    // The window shows while the companies are backed up.
    QTimer figyelo;
    // keyClick returns only when the whole backup is over, so the window has to be seen from
    // within: the zero timer fires whenever events are processed, and one sighting is enough to
    // keep the flag true.
    QObject::connect(&figyelo, &QTimer::timeout, [&] { latszottKozben = latszottKozben || folyamatLathato(); });
    figyelo.start(0);
    QTest::keyClick(f.get(), Qt::Key_M, Qt::AltModifier);
    figyelo.stop();
    // The handler refers to local variables of this test, so it is taken off before they go out of
    // scope.
    uzenetek.megjelenes = nullptr;
    ASSERT_EQ(latszott.size(), 2u) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(latszottKozben);
    EXPECT_EQ(latszott, (std::vector<bool>{false, false}));
    EXPECT_TRUE(uzenetek.szovegek().last().startsWith(QStringLiteral("A felmerült hiba miatt a mentési folyamat meg lett szakítva!")));
    EXPECT_FALSE(folyamatLathato());
    EXPECT_TRUE(f->isEnabled());
}
