// The rights editor: how stored denials are shown, copied and written back,
// desks of another company through a second connection, the two mends (desks
// that cannot be read, another administrator's save), and the window by keys.
#include "admin/cegszerkeszto.h"
#include "admin/jogosultsagokform.h"
#include "db/jogok.h"
#include "db/rekord.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// Checks that the rights editor turns stored denial rows into ticks and back, a missing row
// meaning that the right is allowed. SetUp builds the shared scene: two companies, two accounts
// and a session signed in to Alfa. A case typically plants rows with tilt, loads the editor or
// opens the form for one account, changes ticks, saves, and reads the table with sorok.
// tiltottDobozok gives the editor's unsaved state instead. Messages collect in uzenetek, which
// also holds the prepared answers to questions and is cleared where only new texts matter.
class Jogosultsagok : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A fatal failure or a skip in the base SetUp only returns from that function, so it is
        // tested here before modul is dereferenced.
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        CegSzerkeszto sz(*modul);
        alfa = {0, QStringLiteral("Alfa Kft."), QString(), 0};
        beta = {0, QStringLiteral("Béta Bt."), QString(), 0};
        // Both companies start with ID 0. Saving fills in the ID and the database name that the
        // rest of SetUp relies on, so the saves come before the connections.
        ASSERT_TRUE(sz.mentes(alfa, {}));
        ASSERT_TRUE(sz.mentes(beta, {}));
        // Alfa is the signed-in company with two desks; Béta has one of its own.
        ASSERT_TRUE(modul->ceges().kapcsolodas(modul->adatok, alfa.adatbazis));
        // The new company already holds one desk, so this insert makes two. The ID is kept because
        // a desk denial is stored by ID, not by name.
        alfaValuta = int(modul->ceges().beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('Alfa valuta', 'EUR')")));
        {
            // The second connection lives only inside this block, and the company connection of
            // modul stays on Alfa.
            Kapcsolat b(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_beta"));
            ASSERT_TRUE(b.kapcsolodas(modul->adatok, beta.adatbazis));
            // No WHERE is needed, as Béta has a single desk; for the same reason the next query
            // takes its ID without a condition.
            b.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET MEGNEVEZES = 'Béta pénztár'"));
            betaPenztar = b.egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK")).toInt();
        }
        kiss = felhasznalo(QStringLiteral("kiss"), QStringLiteral("Kiss Anna"));
        nagy = felhasznalo(QStringLiteral("nagy"), QStringLiteral("Nagy Béla"));
        mm = std::make_unique<Munkamenet>(*modul);
        // The session is filled by hand instead of through the login screen. The window cases take
        // it, while the editor itself needs only modul.
        mm->be.felhasznaloId = 1;
        mm->be.teljesNev = QStringLiteral("Rendszergazda");
        mm->be.cegId = alfa.id;
    }
    Kapcsolat &r() { return modul->rendszer(); }
    int felhasznalo(const QString &login, const QString &nev)
    {
        // Returns the ID of the new row. The password is stored empty, since no case here signs in
        // with these accounts.
        return int(r().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES (?, '', ?)"), {login, nev}));
    }
    // Writes a denial straight into the table, past the editor, so a case can also plant what the
    // editor itself would not write, such as a lower-case code or one without a box.
    void tilt(int ceg, int felh, const QString &kod)
    {
        r().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"), {ceg, felh, kod});
    }
    // The stored rows of (company, user), sorted.
    QStringList sorok(int ceg, int felh)
    {
        QStringList s;
        QSqlQuery q = r().lekerdezes(QStringLiteral("SELECT LETILTOTTFUNKCIO FROM JOGOSULTSAGOK WHERE CEGID = ? AND FELHASZNALOID = ?"), {ceg, felh});
        while (q.next()) s << q.value(0).toString();
        // The query has no ORDER BY, so sorting makes the result comparable. Expected lists must
        // be in the same string order, for example GRAFIKON_BELEP before TILTOTT_PENZTARID|5.
        s.sort();
        return s;
    }
    // Lists what is unticked in the editor: rights by code in catalogue order, then desks by name.
    // It is not sorted, so ZSEBKASSZA_UJK comes before UGYFEL_TOROL in an expected list, unlike in
    // sorok.
    QStringList tiltottDobozok(const JogosultsagSzerkeszto &sz)
    {
        QStringList s;
        for (const QString &k : JogKodok())
            if (!sz.engedelyezett(k)) s << k;
        for (const JogPenztar &p : sz.penztarak())
            if (!p.kijelolt) s << p.nev;
        return s;
    }
    CegAdatok alfa, beta;
    // Row IDs, 0 until SetUp has inserted the rows.
    int alfaValuta = 0, betaPenztar = 0, kiss = 0, nagy = 0;
    std::unique_ptr<Munkamenet> mm;
};
ZSK_MINDKET_MOTORON(Jogosultsagok);

TEST_P(Jogosultsagok, CatalogueHasEveryCodeOnce)
{
    const QStringList &k = JogKodok();
    // The sum is 46; a code added to the catalogue needs one of the terms raised.
    EXPECT_EQ(k.size(), 1 + 12 + 6 + 15 + 6 + 3 + 3);
    // A set drops duplicates, so equal sizes prove that no code occurs twice.
    EXPECT_EQ(QSet<QString>(k.begin(), k.end()).size(), k.size());
    for (const char *kod : {"CEG_BELEPES", "ZSEBKASSZA_UJK", "ZSEBKASSZABIZONYLAT_NYOMTATASB", "ZSEBKASSZA_FOGADASK", "ZSEBATLAG_NYOMTATAS",
                            "SZOVEGTORZS_EXCELIMPORT", "BEALLIT_BIZONYLAT", "PENZTARAK_TOROL", "ARFOLYAM_MODOSIT"})
        EXPECT_TRUE(k.contains(QString::fromLatin1(kod))) << kod;
    // The password right has no box in this editor. The cases below store it under company 0 and
    // expect saves to leave it alone.
    EXPECT_FALSE(k.contains(Jog::JelszoModositas()));
}

TEST_P(Jogosultsagok, NoRowsShowsEverythingAllowedAndSavingWritesNothing)
{
    // This row is a control: it must neither show up as an unticked box nor be removed by the
    // saves.
    tilt(0, kiss, Jog::JelszoModositas());
    JogosultsagSzerkeszto sz(*modul, kiss, alfa.id);
    sz.betoltes(alfa.id);
    EXPECT_TRUE(tiltottDobozok(sz).isEmpty());
    ASSERT_EQ(sz.penztarak().size(), 2u);
    // The desk inserted last stands at index 0, so the list does not follow the order of
    // insertion. Other cases address desks by this index.
    EXPECT_EQ(sz.penztarak()[0].nev, QStringLiteral("Alfa valuta"));
    EXPECT_FALSE(sz.valtozott());
    // Saving an unchanged editor succeeds and adds no row, since only denials are stored.
    ASSERT_TRUE(sz.mentes());
    EXPECT_TRUE(sorok(alfa.id, kiss).isEmpty());
    // Unticking the company entry writes that one row for that company only; company 0 stays.
    sz.beallitas(Jog::CegBelepes(), false);
    EXPECT_TRUE(sz.valtozott());
    ASSERT_TRUE(sz.mentes());
    EXPECT_EQ(sorok(alfa.id, kiss), QStringList{QStringLiteral("CEG_BELEPES")});
    EXPECT_TRUE(sorok(beta.id, kiss).isEmpty());
    EXPECT_EQ(sorok(0, kiss), QStringList{Jog::JelszoModositas()});
    // Successful saves for a company whose desks can be read are silent.
    EXPECT_TRUE(uzenetek.szovegek().isEmpty()) << uzenetek.szovegek().join(u'|').toStdString();
}

// Every company deleted meanwhile: nothing loaded, and saving must not write
// company 0, where the company-independent rows live.
TEST_P(Jogosultsagok, WithoutAnyCompanyNothingIsSaved)
{
    tilt(0, kiss, Jog::JelszoModositas());
    r().vegrehajtas(QStringLiteral("DELETE FROM CEGEK"));
    // Alfa's old ID is passed although its row is gone, so the ID alone must not count as a
    // selected company.
    JogosultsagSzerkeszto sz(*modul, kiss, alfa.id);
    EXPECT_TRUE(sz.cegek().empty());
    sz.beallitas(Jog::CegBelepes(), false);
    EXPECT_FALSE(sz.mentes());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nincs kiválasztott cég, így a jogosultságok nem menthetők el!")});
    EXPECT_EQ(sorok(0, kiss), QStringList{Jog::JelszoModositas()});
    TJogosultsagokForm f(*mm, kiss, QStringLiteral("Kiss Anna"));
    // The window still opens in this state, but its OK button is disabled, so the refusal in
    // mentes is a second barrier.
    ASSERT_TRUE(f.megnyithato());
    EXPECT_FALSE(f.rendbenGomb()->isEnabled());
}

TEST_P(Jogosultsagok, StoredDenialsShowAndAreWrittenBack)
{
    // Stored in lower case to show that codes are matched without regard to case; the save below
    // writes it back as ZSEBKASSZA_UJK.
    tilt(alfa.id, kiss, QStringLiteral("zsebkassza_ujk"));
    tilt(alfa.id, kiss, Jog::TiltottPenztar(alfaValuta));
    tilt(alfa.id, kiss, QStringLiteral("REGI_KOD_DOBOZ_NELKUL"));
    tilt(beta.id, kiss, Jog::GrafikonBelep());
    tilt(0, kiss, Jog::JelszoModositas());
    JogosultsagSzerkeszto sz(*modul, kiss, alfa.id);
    sz.betoltes(alfa.id);
    EXPECT_EQ(tiltottDobozok(sz), (QStringList{QStringLiteral("ZSEBKASSZA_UJK"), QStringLiteral("Alfa valuta")}));
    sz.beallitas(QStringLiteral("UGYFEL_TOROL"), false);
    // Desks are set by their index in the list, not by ID: 0 is Alfa valuta, so 1 is the other
    // desk, whose ID is read into fo below.
    sz.penztarBeallitas(1, false);
    ASSERT_TRUE(sz.mentes());
    const int fo = modul->ceges().egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK WHERE MEGNEVEZES <> 'Alfa valuta'")).toInt();
    // A code without a box is dropped; other companies and company 0 are untouched.
    QStringList vart{Jog::TiltottPenztar(alfaValuta), Jog::TiltottPenztar(fo), QStringLiteral("UGYFEL_TOROL"), QStringLiteral("ZSEBKASSZA_UJK")};
    // The desk codes contain IDs known only at run time and sort as text, where 10 comes before 9,
    // so the order cannot be written down in advance.
    vart.sort();
    EXPECT_EQ(sorok(alfa.id, kiss), vart);
    EXPECT_EQ(sorok(beta.id, kiss), QStringList{Jog::GrafikonBelep()});
    EXPECT_EQ(sorok(0, kiss), QStringList{Jog::JelszoModositas()});
    // TiltottPenztarLista must find both desks in what the editor has written.
    EXPECT_EQ(TiltottPenztarLista(r(), alfa.id, kiss).size(), 2);

    // "Teljes jog", "Mind kijelöl", "Inverz".
    sz.inverz();
    // Inverting touches the desks only: both were unticked and are now ticked, while the two
    // denied rights stay.
    EXPECT_EQ(tiltottDobozok(sz), (QStringList{QStringLiteral("ZSEBKASSZA_UJK"), QStringLiteral("UGYFEL_TOROL")}));
    sz.penztarBeallitas(0, false);
    sz.mindKijelol();
    // The two left are the rights again; the desk unticked just before has been ticked by
    // mindKijelol.
    EXPECT_EQ(tiltottDobozok(sz).size(), 2);
    sz.teljesJog();
    EXPECT_TRUE(tiltottDobozok(sz).isEmpty());
    ASSERT_TRUE(sz.mentes());
    // Full rights are stored as no rows at all.
    EXPECT_TRUE(sorok(alfa.id, kiss).isEmpty());
}

// Follows one editor from Alfa to Béta, back, and to Béta again, to show under which company a
// pending change is saved.
TEST_P(Jogosultsagok, AnotherCompanysDesksComeThroughASecondConnection)
{
    tilt(beta.id, kiss, Jog::TiltottPenztar(betaPenztar));
    JogosultsagSzerkeszto sz(*modul, kiss, alfa.id);
    sz.betoltes(alfa.id);
    // Switching without changes asks nothing.
    ASSERT_TRUE(sz.cegValasztas(beta.id));
    ASSERT_EQ(sz.penztarak().size(), 1u);
    EXPECT_EQ(sz.penztarak()[0].nev, QStringLiteral("Béta pénztár"));
    EXPECT_FALSE(sz.penztarak()[0].kijelolt);
    EXPECT_TRUE(sz.penztarakOlvashatok());
    // The company connection still stands on the signed-in company.
    EXPECT_EQ(modul->ceges().adatbazis(), alfa.adatbazis);

    // Changes and a switch: No discards them, Yes saves them first.
    sz.beallitas(Jog::ZsebkasszaBelep(), false);
    // The first answer is No, so the ZsebkasszaBelep change must vanish; the switch itself still
    // goes through and returns true.
    uzenetek.valaszok = {false};
    ASSERT_TRUE(sz.cegValasztas(alfa.id));
    EXPECT_EQ(uzenetek.uzenetek.back().cim, QStringLiteral("Figyelem, az adatok megváltoztak!"));
    EXPECT_EQ(uzenetek.uzenetek.back().szoveg, QStringLiteral("Szeretné elmenteni az eddig megadott beállításokat?"));
    // Béta keeps only the desk row planted at the start.
    EXPECT_EQ(sorok(beta.id, kiss), QStringList{Jog::TiltottPenztar(betaPenztar)});
    EXPECT_TRUE(sorok(alfa.id, kiss).isEmpty());
    sz.beallitas(Jog::EgyenlegKimutatas(), false);
    uzenetek.valaszok = {true};
    ASSERT_TRUE(sz.cegValasztas(beta.id));
    // With Yes the change is stored under Alfa, the company being left, not under Béta, which is
    // selected afterwards.
    EXPECT_EQ(sorok(alfa.id, kiss), QStringList{Jog::EgyenlegKimutatas()});
    EXPECT_EQ(sz.cegId(), beta.id);
    EXPECT_FALSE(sz.valtozott());
}

// The planted rows all differ, so the result tells where a copied denial came from: nagy has one
// right and one desk denied in both companies, kiss only BeallitSzinek in Alfa.
TEST_P(Jogosultsagok, CopyingBringsDesksOnlyWithinTheLoadedCompany)
{
    tilt(beta.id, nagy, Jog::ZsebkasszaUj(QStringLiteral("K")));
    tilt(beta.id, nagy, Jog::TiltottPenztar(betaPenztar));
    tilt(alfa.id, nagy, Jog::TiltottPenztar(alfaValuta));
    tilt(alfa.id, nagy, Jog::ForgalomOsszesito());
    tilt(alfa.id, kiss, Jog::BeallitSzinek());
    JogosultsagSzerkeszto sz(*modul, kiss, alfa.id);
    sz.betoltes(alfa.id);
    // A source user or company of 0 means that none is chosen; each call gives its own message and
    // leaves the ticks alone.
    EXPECT_FALSE(sz.masolas(0, beta.id));
    EXPECT_FALSE(sz.masolas(nagy, 0));
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("Kérem, adja meg annak a felhasználónak a nevét, akinek a jogosultságait át szeretné venni!"),
                                                QStringLiteral("Kérem, válassza ki azt a céget, melyből a jogosultságokat át szeretné venni!")}));
    EXPECT_FALSE(sz.valtozott());
    ASSERT_TRUE(sz.masolas(nagy, beta.id));
    // The copy replaces rather than merges: the BeallitSzinek denial of kiss is gone. Béta's desk
    // denial does not come over, as its ID belongs to another company's database.
    EXPECT_EQ(tiltottDobozok(sz), QStringList{QStringLiteral("ZSEBKASSZA_UJK")});
    EXPECT_TRUE(sz.valtozott());
    // Nothing is stored until saving.
    EXPECT_EQ(sorok(alfa.id, kiss), QStringList{Jog::BeallitSzinek()});
    ASSERT_TRUE(sz.masolas(nagy, alfa.id));
    // Source and loaded company are now both Alfa, so the ID means the same desk and its denial is
    // copied too. ZSEBKASSZA_UJK from the first copy is replaced.
    EXPECT_EQ(tiltottDobozok(sz), (QStringList{QStringLiteral("FORGALOM_OSSZESITO"), QStringLiteral("Alfa valuta")}));
    ASSERT_TRUE(sz.mentes());
    EXPECT_EQ(sorok(alfa.id, kiss), (QStringList{QStringLiteral("FORGALOM_OSSZESITO"), Jog::TiltottPenztar(alfaValuta)}));
    // The sources of a copy: no administrator, no retired account.
    r().vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET LOGINNAME = 'nagy-DELETED-1' WHERE ID = ?"), {nagy});
    // Kiss stays in the list although the editor is open for that very account, so its own rights
    // in another company can be copied.
    const auto forrasok = sz.forrasFelhasznalok();
    ASSERT_EQ(forrasok.size(), 1u);
    EXPECT_EQ(forrasok[0].nev, QStringLiteral("Kiss Anna"));
}

TEST_P(Jogosultsagok, CopyFromAnotherCompanyKeepsTheDeskTicks)
{
    // Desks are not taken over: a copy from another company must not grant a desk denied here.
    tilt(alfa.id, kiss, Jog::TiltottPenztar(alfaValuta));
    tilt(beta.id, nagy, Jog::ZsebkasszaUj(QStringLiteral("K")));
    JogosultsagSzerkeszto sz(*modul, kiss, alfa.id);
    sz.betoltes(alfa.id);
    ASSERT_TRUE(sz.masolas(nagy, beta.id));
    // The right comes from Béta, while the Alfa valuta denial planted for kiss stays as it was.
    EXPECT_EQ(tiltottDobozok(sz), (QStringList{QStringLiteral("ZSEBKASSZA_UJK"), QStringLiteral("Alfa valuta")}));
}

TEST_P(Jogosultsagok, UnreachableCompanyKeepsItsDeskDenials)
{
    // Inserted directly rather than through CegSzerkeszto, so that the company points to a
    // database that does not exist and connecting fails.
    const int gamma = int(r().beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Gamma Zrt.', 'zs_kasszak_nincsilyen')")));
    tilt(gamma, kiss, QStringLiteral("TILTOTT_PENZTARID|5"));
    tilt(gamma, kiss, Jog::ZsebkasszaUj(QStringLiteral("B")));
    JogosultsagSzerkeszto sz(*modul, kiss, alfa.id);
    sz.betoltes(gamma);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Kapcsolathiba miatt a pénztárra vonatkozó beállítás betöltése nem sikerült!")});
    EXPECT_TRUE(sz.penztarak().empty());
    EXPECT_FALSE(sz.penztarakOlvashatok());
    // The rights still load, since their rows are in the system database; only the desk part is
    // lost.
    EXPECT_EQ(tiltottDobozok(sz), QStringList{QStringLiteral("ZSEBKASSZA_UJB")});
    sz.teljesJog();
    sz.beallitas(Jog::GrafikonBelep(), false);
    uzenetek.torles();
    ASSERT_TRUE(sz.mentes());
    // teljesJog cleared ZSEBKASSZA_UJB, yet the desk row survives: with no desk list loaded, the
    // editor cannot tell whether desk 5 was meant to be allowed. Dropping the row would grant it
    // unnoticed.
    EXPECT_EQ(sorok(gamma, kiss), (QStringList{QStringLiteral("GRAFIKON_BELEP"), QStringLiteral("TILTOTT_PENZTARID|5")}));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    // The save counts as successful, so its single message is information, not an error.
    EXPECT_EQ(uzenetek.uzenetek[0].tipus, Uzenet::Tajekoztatas);
    // The next save from the same screen is not taken for another administrator's.
    sz.beallitas(Jog::GrafikonBelep(), true);
    ASSERT_TRUE(sz.mentes());
    // With GRAFIKON_BELEP allowed again, the row that the editor could not show is the only one
    // left.
    EXPECT_EQ(sorok(gamma, kiss), QStringList{QStringLiteral("TILTOTT_PENZTARID|5")});
}

TEST_P(Jogosultsagok, AnotherAdministratorsSaveIsNotOverwritten)
{
    // Both editors must load before either saves; the conflict arises because the rows that one
    // has seen are no longer those in the table.
    JogosultsagSzerkeszto a(*modul, kiss, alfa.id);
    JogosultsagSzerkeszto b(*modul, kiss, alfa.id);
    a.betoltes(alfa.id);
    b.betoltes(alfa.id);
    b.beallitas(Jog::ZsebkasszaUj(QStringLiteral("K")), false);
    ASSERT_TRUE(b.mentes());
    a.beallitas(Jog::GrafikonBelep(), false);
    EXPECT_FALSE(a.mentes());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A felhasználó jogosultságait időközben egy másik felhasználó módosította, így a mentés nem lehetséges!\r"
                                                              "A friss beállítások megtekintéséhez nyissa meg újra a jogosultságokat!")});
    EXPECT_EQ(sorok(alfa.id, kiss), QStringList{QStringLiteral("ZSEBKASSZA_UJK")});
    // The refused change stays in the editor, still marked as unsaved.
    EXPECT_TRUE(a.valtozott());
    // Loading again shows the other save and lets this one through.
    a.betoltes(alfa.id);
    a.beallitas(Jog::GrafikonBelep(), false);
    ASSERT_TRUE(a.mentes());
    EXPECT_EQ(sorok(alfa.id, kiss), (QStringList{QStringLiteral("GRAFIKON_BELEP"), QStringLiteral("ZSEBKASSZA_UJK")}));
    // An account deleted meanwhile gets no orphan rows.
    r().vegrehajtas(QStringLiteral("DELETE FROM FELHASZNALOK WHERE ID = ?"), {nagy});
    JogosultsagSzerkeszto c(*modul, nagy, alfa.id);
    c.betoltes(alfa.id);
    c.beallitas(Jog::CegBelepes(), false);
    // Only what the save says matters here, so earlier messages are dropped first.
    uzenetek.torles();
    EXPECT_FALSE(c.mentes());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Ezt a felhasználói fiókot egy másik felhasználó törölte a rendszerből!")});
    EXPECT_TRUE(sorok(alfa.id, nagy).isEmpty());
    // A failing statement leaves the rows as they were and says so.
    r().koteg(QStringLiteral("ALTER TABLE JOGOSULTSAGOK RENAME TO JOGOSULTSAGOK_EL"));
    uzenetek.torles();
    EXPECT_FALSE(a.mentes());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Hiba történt a jogosultságok elmentése közben! A beállítások nem lettek elmentve!")});
    // The old name must be back before sorok runs, as it reads the same table.
    r().koteg(QStringLiteral("ALTER TABLE JOGOSULTSAGOK_EL RENAME TO JOGOSULTSAGOK"));
    EXPECT_EQ(sorok(alfa.id, kiss).size(), 2);
}

// One long session in which each step builds on the one before, so the order of the keys matters:
// edits on Alfa, a switch to Béta without saving, then a save there.
TEST_P(Jogosultsagok, WindowByKeys)
{
    tilt(alfa.id, kiss, Jog::ZsebkasszaBelep());
    mm->enterNavigacio = false;
    TJogosultsagokForm f(*mm, kiss, QStringLiteral("Kiss Anna"));
    f.show();
    // The focus checks and key shortcuts below need the window to be active.
    ASSERT_TRUE(Aktivalas(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Jogosultságok"));
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("fejlecCim"))->text(), QStringLiteral("Jogosultságok (Kiss Anna)"));
    auto *fulek = f.findChild<QTabWidget *>(QStringLiteral("Fulek"));
    EXPECT_EQ(fulek->tabText(0), QStringLiteral("Főbb funkciók [ Alt+F ]"));
    EXPECT_EQ(fulek->currentIndex(), 0);
    auto *ceg = f.findChild<QComboBox *>(QStringLiteral("CegCombo"));
    EXPECT_TRUE(ceg->hasFocus());
    EXPECT_EQ(ceg->currentText(), QStringLiteral("Alfa Kft."));
    // Two accounts and two companies to copy from: nothing preset.
    EXPECT_TRUE(f.findChild<QGroupBox *>(QStringLiteral("MasolasCsoport"))->isVisible());
    EXPECT_EQ(f.findChild<QComboBox *>(QStringLiteral("ForrasFelhasznaloCombo"))->currentIndex(), -1);
    EXPECT_FALSE(f.doboz(QStringLiteral("ZSEBKASSZA_BELEP"))->isChecked());
    EXPECT_TRUE(f.doboz(QStringLiteral("ZSEBKASSZA_UJK"))->isChecked());
    EXPECT_EQ(f.doboz(QStringLiteral("ZSEBKASSZA_UJK"))->text(), QString());
    EXPECT_EQ(f.doboz(QStringLiteral("ARFOLYAM_TOROL"))->text(), QStringLiteral("Tétel törlése"));

    // Space on a box and on a desk, Alt+B to the second tab, Alt+T gives everything back.
    QCheckBox *ujk = f.doboz(QStringLiteral("ZSEBKASSZA_UJK"));
    ujk->setFocus();
    QTest::keyClick(ujk, Qt::Key_Space);
    EXPECT_FALSE(ujk->isChecked());
    auto *lista = f.findChild<QListWidget *>(QStringLiteral("PenztarLista"));
    ASSERT_EQ(lista->count(), 2);
    lista->setFocus();
    // Space toggles the current item, so a row must be made current first.
    lista->setCurrentRow(0);
    QTest::keyClick(lista, Qt::Key_Space);
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Unchecked);
    QTest::keyClick(&f, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(fulek->currentIndex(), 1);
    QTest::keyClick(&f, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(fulek->currentIndex(), 0);
    f.findChild<QPushButton *>(QStringLiteral("InverzGomb"))->click();
    // Row 0 was unticked by Space and row 1 was still ticked, so the inversion swaps the two.
    EXPECT_EQ(lista->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(lista->item(1)->checkState(), Qt::Unchecked);

    // Another company with unsaved changes: answered No, nothing is written.
    uzenetek.valaszok = {false};
    ceg->setFocus();
    // One step down in the combo box selects the next company and starts the switch at once, along
    // with its question.
    QTest::keyClick(ceg, Qt::Key_Down);
    EXPECT_EQ(ceg->currentText(), QStringLiteral("Béta Bt."));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Szeretné elmenteni az eddig megadott beállításokat?")});
    // Only the planted row remains; the unticked ZSEBKASSZA_UJK and the desk change were never
    // stored.
    EXPECT_EQ(sorok(alfa.id, kiss), QStringList{QStringLiteral("ZSEBKASSZA_BELEP")});
    // The same list widget is refilled, so lista stays usable, but its row 0 is now a desk of
    // Béta.
    ASSERT_EQ(lista->count(), 1);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("Béta pénztár"));
    // This right is denied in Alfa only, so its box is ticked again for Béta.
    EXPECT_TRUE(f.doboz(QStringLiteral("ZSEBKASSZA_BELEP"))->isChecked());

    // Béta: no company entry and one desk denied, saved with F10.
    QCheckBox *belepes = f.doboz(QStringLiteral("CEG_BELEPES"));
    belepes->setFocus();
    QTest::keyClick(belepes, Qt::Key_Space);
    lista->setFocus();
    lista->setCurrentRow(0);
    QTest::keyClick(lista, Qt::Key_Space);
    // F10 is sent to the window rather than to the focused list; it saves and closes in one step.
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(sorok(beta.id, kiss), (QStringList{QStringLiteral("CEG_BELEPES"), Jog::TiltottPenztar(betaPenztar)}));
    // The save under Béta leaves the Alfa row alone.
    EXPECT_EQ(sorok(alfa.id, kiss), QStringList{QStringLiteral("ZSEBKASSZA_BELEP")});
}

TEST_P(Jogosultsagok, OneAccountAndOneCompanyHideTheCopyGroup)
{
    // The rows are deleted before the form is built, because the combo boxes are already filled
    // and preset when the constructor returns.
    r().vegrehajtas(QStringLiteral("DELETE FROM FELHASZNALOK WHERE ID = ?"), {nagy});
    r().vegrehajtas(QStringLiteral("DELETE FROM CEGEK WHERE ID = ?"), {beta.id});
    tilt(alfa.id, kiss, Jog::CegBelepes());
    TJogosultsagokForm f(*mm, kiss, QStringLiteral("Kiss Anna"));
    auto *felh = f.findChild<QComboBox *>(QStringLiteral("ForrasFelhasznaloCombo"));
    EXPECT_EQ(felh->currentText(), QStringLiteral("Kiss Anna"));
    EXPECT_FALSE(felh->isEnabled());
    EXPECT_FALSE(f.findChild<QComboBox *>(QStringLiteral("ForrasCegCombo"))->isEnabled());
    // isVisibleTo asks whether the group would show along with the window. isVisible would be
    // false here in either case, as the window is not shown yet.
    EXPECT_FALSE(f.findChild<QGroupBox *>(QStringLiteral("MasolasCsoport"))->isVisibleTo(&f));
    EXPECT_FALSE(f.doboz(QStringLiteral("CEG_BELEPES"))->isChecked());
    // Teljes jog by its mnemonic, then Esc: nothing is stored.
    f.show();
    ASSERT_TRUE(Aktivalas(&f));
    QTest::keyClick(&f, Qt::Key_T, Qt::AltModifier);
    // A mnemonic clicks the button a moment later, as it shows the press.
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f.doboz(QStringLiteral("CEG_BELEPES"))->isChecked(); }, 2000));
    // A change is pending at this point, so Esc is shown to drop it, not merely to close an
    // unchanged window.
    EXPECT_TRUE(f.szerkeszto().valtozott());
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(sorok(alfa.id, kiss), QStringList{QStringLiteral("CEG_BELEPES")});
}
