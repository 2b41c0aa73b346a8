// Signing in, permissions, choosing and entering a company, on both engines.
#include "app/bejelentkezes.h"
#include "app/cegbelepes.h"
#include "app/inditas.h"
#include "admin/cegszerkeszto.h"
#include "db/beallitasok.h"
#include "db/jelszo.h"
#include "db/jogok.h"
#include "db/naplo.h"
#include "tests/support/teszt.h"

#include <QSqlQuery>

using namespace zsk;
using namespace zsk::teszt;

// Runs the way from sign-in through rights and company choice to an entered company against a real
// database, and checks the outcome in the session, the message list, the settings and the tables.
// SetUp opens the system database and then builds the session that the tests share with the
// helpers. The helpers put accounts, companies and denials into that database, so a test sets up
// its rows first and starts the program logic afterwards. Windows are replaced by callbacks which
// record that they were asked for and answer in the user's place.
class Belepes : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so without
        // this check the lines below would go on with a module that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        mm = std::make_unique<Munkamenet>(*modul);
    }
    Kapcsolat &r() { return modul->rendszer(); }
    // The password goes into the column exactly as given, so a test can store a hash, an old plain
    // text or an empty string. Returns the new row's ID.
    int felhasznalo(const QString &login, const QString &jelszoTarolt, const QString &teljes)
    {
        return int(r().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES (?, ?, ?)"),
                                {login, jelszoTarolt, teljes}));
    }
    // Goes through the company editor instead of a bare INSERT, so the company comes with what
    // entering it needs. The id starts at 0 and is filled in by the save. EXPECT is used because
    // googletest's fatal assertions do not compile in a function that returns a value.
    int ceg(const QString &nev)
    {
        CegSzerkeszto sz(*modul);
        CegAdatok c{0, nev, QString(), 0};
        EXPECT_TRUE(sz.mentes(c, {}));
        return c.id;
    }
    // Writes one denial row: rights are granted unless such a row takes them away. Neither the
    // company nor the code is checked here, so tests can use company numbers that were not
    // created.
    void tilt(int cegId, int felh, const QString &kod)
    {
        r().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"), {cegId, felh, kod});
    }
    // The start-up from sign-in to the entered company, with scripted windows.
    bool indul(Munkamenet &m, QStringList *ablakNaplo, const std::function<bool(Munkamenet &, BejelentkezesMod)> &bej = {})
    {
        Inditas ind(*modul, {}, QString(), QStringLiteral("TESZTGEP"));
        InditasAblakok a;
        a.bejelentkezes = [&](Munkamenet &mm2, BejelentkezesMod mod) {
            *ablakNaplo << (mod == BejelentkezesMod::Felhasznalo ? QStringLiteral("bejelentkezes") : QStringLiteral("cegvalasztas"));
            return bej ? bej(mm2, mod) : false;
        };
        a.elsoCeg = [&](Munkamenet &) {
            *ablakNaplo << QStringLiteral("elsoCeg");
            return ceg(QStringLiteral("Első Kft."));
        };
        CegbelepesEredmeny e;
        return ind.belepes(m, a, nullptr, &e);
    }
    // Held by pointer because the session needs the module, which is ready after the base SetUp
    // has run.
    std::unique_ptr<Munkamenet> mm;
};
// The TEST_P bodies below run once for each engine through this instantiation.
ZSK_MINDKET_MOTORON(Belepes);

// The one account is the administrator with an empty password, so no sign-in window is expected;
// with no company yet, the start-up asks for the first one.
TEST_P(Belepes, FreshInstallationLeadsTheAdministratorToTheFirstCompany)
{
    QStringList naplo;
    ASSERT_TRUE(indul(*mm, &naplo)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(naplo, QStringList{QStringLiteral("elsoCeg")});
    EXPECT_EQ(mm->be.login, QStringLiteral("Rendszergazda"));
    EXPECT_EQ(mm->be.cegnev, QStringLiteral("Első Kft."));
    EXPECT_EQ(mm->be.penztarNev, QStringLiteral("Főpénztár"));
    EXPECT_EQ(mm->ceges().egyErtek(QStringLiteral("SELECT count(*) FROM JOGCIM")).toInt(), 8);

    // The next start enters the only company directly.
    Munkamenet masodik(*modul);
    // The log still holds "elsoCeg" from the first start and would spoil the check for no windows.
    naplo.clear();
    ASSERT_TRUE(indul(masodik, &naplo));
    EXPECT_TRUE(naplo.isEmpty());
    EXPECT_EQ(masodik.be.cegId, mm->be.cegId);
}

// A second account beside the administrator is enough to bring up the sign-in window. With a
// single company, no company window follows.
TEST_P(Belepes, TwoAccountsNeedTheLoginScreen)
{
    ceg(QStringLiteral("Egy Kft."));
    const int kiss = felhasznalo(QStringLiteral("kiss"), JelszoTarolt(QStringLiteral("Titok-ő1")), QStringLiteral("Kiss Anna"));
    QStringList naplo;
    // All three attempts happen within one opening of the window, which is why the window log has
    // one entry; the last attempt decides the result.
    bool ok = indul(*mm, &naplo, [&](Munkamenet &m, BejelentkezesMod) {
        BejelentkezesLogika l(m, BejelentkezesMod::Felhasznalo);
        // The password differs in the case of its first letter alone: a hashed password is
        // compared exactly, while the login name below is accepted as "KISS".
        EXPECT_FALSE(l.felhasznaloRendben(QStringLiteral("kiss"), QStringLiteral("titok-ő1")));
        EXPECT_FALSE(l.felhasznaloRendben(QStringLiteral("senki"), QStringLiteral("Titok-ő1")));
        return l.felhasznaloRendben(QStringLiteral("KISS"), QStringLiteral("Titok-ő1"));
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(naplo, QStringList{QStringLiteral("bejelentkezes")});
    EXPECT_EQ(mm->be.felhasznaloId, kiss);
    // A wrong password and an unknown name give the same text, so the message does not tell
    // whether the account exists.
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("A felhasználónév és jelszó páros nem megfelelő!"),
                                                QStringLiteral("A felhasználónév és jelszó páros nem megfelelő!")}));
    // The name is remembered as it was typed, "KISS", whereas the log's environment further down
    // has the stored form, "kiss".
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Legutolsó felhasználó")), QStringLiteral("KISS"));
    // Both refusals are in the system's log with the name typed, never the password; the sign-in names who works now.
    QStringList elutasitott;
    // Both text columns are joined before comparing, so a password turning up in either one would
    // break the equality.
    QSqlQuery q = r().lekerdezes(QStringLiteral("SELECT LEIRAS, UTANA FROM NAPLO WHERE ESEMENY = ? ORDER BY SORSZAM"),
                                 {NaploEsemeny::SikertelenBejelentkezes()});
    while (q.next()) elutasitott << q.value(0).toString() + q.value(1).toString();
    // Assigning an empty query releases the finished result set before the connection is used for
    // the next statements.
    q = QSqlQuery();
    EXPECT_EQ(elutasitott, (QStringList{QStringLiteral("Megadott felhasználónév: kiss"), QStringLiteral("Megadott felhasználónév: senki")}));
    EXPECT_EQ(NaploKornyezetLekerdezes().felhasznalo, QStringLiteral("kiss"));
    const QString tarolt = r().egyErtek(QStringLiteral("SELECT PASSWORD FROM FELHASZNALOK WHERE ID = ?"), {kiss}).toString();
    EXPECT_TRUE(tarolt.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(tarolt.contains(QStringLiteral("Titok")));
    // The administrator, with an empty password, signs in with an empty field.
    EXPECT_TRUE(FiokEllenorzes(r(), QStringLiteral("Rendszergazda"), QString()).has_value());
    EXPECT_FALSE(FiokEllenorzes(r(), QStringLiteral("Rendszergazda"), QStringLiteral("x")).has_value());
    // Cancelling the screen ends the start-up.
    Munkamenet masik(*modul);
    // No callback is passed, so the sign-in window answers false.
    EXPECT_FALSE(indul(masik, &naplo));
}

// A password stored as plain text is compared without regard to case once, and the successful
// sign-in replaces it with a hash of what was typed. Here "Alma" is stored and "ALMA" typed, so
// from then on "ALMA" is accepted and "alma" is refused.
TEST_P(Belepes, PlainPasswordsOfAnEarlierInstallation)
{
    const int regi = felhasznalo(QStringLiteral("regi"), QStringLiteral("Alma"), QStringLiteral("Régi Úr"));
    const int torolt = felhasznalo(QStringLiteral("x-DELETED-1"), QString(), QStringLiteral("Volt"));
    Q_UNUSED(torolt);
    ASSERT_TRUE(FiokEllenorzes(r(), QStringLiteral("regi"), QStringLiteral("ALMA")).has_value());
    const QString tarolt = r().egyErtek(QStringLiteral("SELECT PASSWORD FROM FELHASZNALOK WHERE ID = ?"), {regi}).toString();
    EXPECT_TRUE(JelszoHashForma(tarolt));
    // The row was inserted without a BUILDNO; after the password has been rewritten it reads 1.
    EXPECT_EQ(r().egyErtek(QStringLiteral("SELECT BUILDNO FROM FELHASZNALOK WHERE ID = ?"), {regi}).toInt(), 1);
    // Now the exact password is needed.
    EXPECT_TRUE(FiokEllenorzes(r(), QStringLiteral("regi"), QStringLiteral("ALMA")).has_value());
    EXPECT_FALSE(FiokEllenorzes(r(), QStringLiteral("regi"), QStringLiteral("alma")).has_value());
    // This row has an empty password, and an empty field would match it; the deleted mark in the
    // login name is what keeps it out.
    EXPECT_FALSE(FiokEllenorzes(r(), QStringLiteral("x-DELETED-1"), QString()).has_value());
    // Three rows are in the table: the administrator, "regi" and the deleted one, which is not
    // counted.
    EXPECT_EQ(AktivFiokok(r()).size(), 2u);
}

// Every way a sign-in can go costs the same one Argon2id verification, so the
// answer time shows nothing about the account: missing, empty, plain or hashed
// password, right or wrong.
TEST_P(Belepes, EverySignInPathRunsOneVerification)
{
    felhasznalo(QStringLiteral("ures"), QString(), QStringLiteral("Üres"));
    felhasznalo(QStringLiteral("sima"), QStringLiteral("Körte"), QStringLiteral("Sima"));
    felhasznalo(QStringLiteral("hash"), JelszoTarolt(QStringLiteral("Szilva")), QStringLiteral("Hash"));
    // The order matters for "sima": its wrong password must come before the right one, because the
    // successful sign-in turns the plain text into a hash and the plain path could not be tried
    // afterwards.
    const struct { const char *login, *jelszo; bool ok; } esetek[] = {
        {"senki", "x", false}, {"ures", "x", false}, {"ures", "", true},  {"sima", "x", false},
        {"hash", "x", false},  {"hash", "Szilva", true}, {"sima", "körte", true},
    };
    for (const auto &e : esetek) {
        // Names the failing case as login/password, since the checks in the loop share the same
        // lines.
        SCOPED_TRACE(e.login + std::string("/") + e.jelszo);
        // The counter keeps running across sign-ins, so the difference is what belongs to this
        // one. Rewriting a plain password after success must not add to it either.
        const quint64 elotte = JelszoEllenorzesekSzama();
        EXPECT_EQ(FiokEllenorzes(r(), QString::fromUtf8(e.login), QString::fromUtf8(e.jelszo)).has_value(), e.ok);
        EXPECT_EQ(JelszoEllenorzesekSzama() - elotte, 1u);
    }
}

// Covers how a denial row is matched by user, company and code, and when a refusal shows a
// message.
TEST_P(Belepes, PermissionChecks)
{
    const int felh = felhasznalo(QStringLiteral("kovacs"), QString(), QStringLiteral("Kovács Béla"));
    tilt(5, felh, QStringLiteral("ZSEBKASSZA_UJB"));
    // The same denial again in lower case: a duplicate that differs in case must not disturb the
    // check.
    tilt(5, felh, QStringLiteral("zsebkassza_ujb"));
    // Company 0 is a value of its own and not a wildcard: this row refuses the password change
    // when asked with 0 but leaves it allowed for company 5.
    tilt(0, felh, QStringLiteral("JELSZO_MODOSITAS"));
    // A row against user 1, the administrator, which the first check below expects to have no
    // effect.
    tilt(5, 1, QStringLiteral("ZSEBKASSZA_UJB"));
    tilt(5, felh, QStringLiteral("TILTOTT_PENZTARID|7"));
    tilt(5, felh, QStringLiteral("TILTOTT_PENZTARID|3"));
    tilt(5, felh, QStringLiteral("TILTOTT_PENZTARID|12"));

    EXPECT_TRUE(JogEllenorzesCeggel(r(), Jog::ZsebkasszaUj(QStringLiteral("B")), 5, 1, false));
    EXPECT_TRUE(JogEllenorzesCeggel(r(), Jog::ZsebkasszaUj(QStringLiteral("B")), 6, felh, false));
    EXPECT_TRUE(JogEllenorzesCeggel(r(), Jog::JelszoModositas(), 5, felh, false));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    // The last argument asks for a silent check: the right is refused, yet the message list stays
    // empty.
    EXPECT_FALSE(JogEllenorzesCeggel(r(), Jog::JelszoModositas(), 0, felh, true));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_FALSE(JogEllenorzesCeggel(r(), Jog::ZsebkasszaUj(QStringLiteral("B")), 5, felh, false));
    EXPECT_FALSE(JogEllenorzesCeggel(r(), Jog::TiltottPenztar(12), 5, felh, false));
    // A denied cash desk has its own text; other rights share the general one. The silent refusal
    // above adds nothing here.
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"),
                                                QStringLiteral("Nincs jogosultsága a kiválasztott pénztár kezeléséhez!")}));

    mm->be.felhasznaloId = felh;
    mm->be.cegId = 5;
    // The numbers come from the part of the code after the bar and stand in the order the rows
    // were inserted, 7, 3, 12, not sorted. The result is a bracketed list, and it is an empty
    // string, without brackets, when nothing is denied.
    EXPECT_EQ(TiltottPenztarak(*mm), QStringLiteral("(7,3,12)"));
    mm->be.cegId = 6;
    EXPECT_TRUE(TiltottPenztarak(*mm).isEmpty());

    const auto lista = FelhasznaloLista(r(), false);
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0], std::make_pair(QStringLiteral("kovacs"), QStringLiteral("Kovács Béla")));
    // The pair is login name and full name, but for the administrator the first half is the text
    // "NULL".
    EXPECT_EQ(lista[1], std::make_pair(QStringLiteral("NULL"), QStringLiteral("Rendszergazda")));
    // With true, the second half joins the login name and the full name into one display text.
    EXPECT_EQ(FelhasznaloLista(r(), true)[0].second, QStringLiteral("kovacs (Kovács Béla)"));
}

TEST_P(Belepes, CompanyChoiceFollowsTheEntryRights)
{
    const int a = ceg(QStringLiteral("Alfa Kft."));
    const int b = ceg(QStringLiteral("Béta Bt."));
    const int felh = felhasznalo(QStringLiteral("nagy"), QString(), QStringLiteral("Nagy Éva"));
    felhasznalo(QStringLiteral("masik"), JelszoTarolt(QStringLiteral("x")), QStringLiteral("Másik"));
    // Plays the user in both windows: signs in as "nagy" with an empty password, then first tries
    // to go on with no company chosen (0), which is refused with a message, and then picks b.
    auto nagyKent = [&](Munkamenet &m, BejelentkezesMod mod) {
        if (mod == BejelentkezesMod::Felhasznalo) return BejelentkezesLogika(m, mod).felhasznaloRendben(QStringLiteral("nagy"), QString());
        BejelentkezesLogika l(m, mod);
        EXPECT_FALSE(l.cegRendben(0));
        return l.cegRendben(b);
    };
    QStringList naplo;
    ASSERT_TRUE(indul(*mm, &naplo, nagyKent));
    EXPECT_EQ(naplo, (QStringList{QStringLiteral("bejelentkezes"), QStringLiteral("cegvalasztas")}));
    EXPECT_EQ(mm->be.cegnev, QStringLiteral("Béta Bt."));
    EXPECT_EQ(mm->be.penztarNev, QStringLiteral("Főpénztár"));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Kérem, válasszon ki egy céget!")});
    // The chosen company's ID is stored as text and serves as the preselection next time.
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Legutolsó cég")), QString::number(b));

    // A denied company disappears from the list; the last one preselects nothing then.
    tilt(b, felh, QStringLiteral("CEG_BELEPES"));
    EXPECT_EQ(BelephetoCegek(r(), felh).size(), 1u);
    // A row denying the administrator hides nothing from the administrator.
    tilt(b, 1, QStringLiteral("CEG_BELEPES"));
    EXPECT_EQ(BelephetoCegek(r(), 1).size(), 2u);
    // The remembered company is b, which is no longer in the user's list, so the result is 0,
    // meaning no selection.
    EXPECT_EQ(BejelentkezesLogika(*mm, BejelentkezesMod::Ceg).kezdoCeg(BelephetoCegek(r(), felh)), 0);
    uzenetek.torles();
    mm->be.felhasznaloId = felh;
    // The right is checked again at the choice itself, so an ID that did not come from the
    // filtered list is refused too.
    EXPECT_FALSE(BejelentkezesLogika(*mm, BejelentkezesMod::Ceg).cegRendben(b));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!")});

    // Denied everywhere: the start-up ends.
    tilt(a, felh, QStringLiteral("CEG_BELEPES"));
    uzenetek.torles();
    Munkamenet m2(*modul);
    naplo.clear();
    EXPECT_FALSE(indul(m2, &naplo, nagyKent));
    // This is the single message, so the company window did not open: nagyKent would have added
    // the "choose a company" text there.
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nincs jogosultsága belépni a programba!")});
}

// Entry works from the company ID in the session and fills in the rest: company name, desk,
// currency and database. The test repeats it while changing the data underneath.
TEST_P(Belepes, EnteringACompany)
{
    const int id = ceg(QStringLiteral("Gamma Zrt."));
    // Filled in by hand in place of a sign-in, since Cegbelepes takes the user and the company
    // from here.
    mm->be.felhasznaloId = 1;
    mm->be.teljesNev = QStringLiteral("Rendszergazda");
    mm->be.cegId = id;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr));
    Kapcsolat &c = mm->ceges();
    // Desks without a default: the first by name; a default one wins.
    c.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET ALAPERTELMEZETT = NULL"));
    // Together with the desk made with the company there are now three: Aréna, Bolt and Főpénztár.
    // Aréna comes first by name and brings its currency, EUR, with it.
    c.vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('Bolt', 'Ft'), ('Aréna', 'EUR')"));
    CegbelepesEredmeny e;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr, &e));
    EXPECT_EQ(mm->be.penztarNev, QStringLiteral("Aréna"));
    EXPECT_EQ(mm->be.penznem, QStringLiteral("EUR"));
    EXPECT_TRUE(e.elsoInditasTipp);
    EXPECT_TRUE(e.linkek.cegekKarbantartasa);
    EXPECT_EQ(e.penztarak.size(), 3u);
    c.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET ALAPERTELMEZETT = 'T' WHERE MEGNEVEZES = 'Bolt'"));
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr));
    EXPECT_EQ(mm->be.penztarNev, QStringLiteral("Bolt"));

    // All desks deleted: the check at entry gives the company its default desk again.
    mm->ceges().vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK"));
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr));
    EXPECT_EQ(mm->be.penztarNev, QStringLiteral("Főpénztár"));
    // With no desks there is no valid index, so callers get -1.
    EXPECT_EQ(AlapPenztarIndex({}), -1);

    // A deleted database is made anew, with its desk and titles.
    mm->ceges().bontas();
    // The server connection goes to "master" because the database to be dropped must not be the
    // one in use.
    ASSERT_TRUE(SzerverKapcsolodas(*modul, modul->szerver(), modul->adatok.jelszo, modul->adatok.felhasznalo, false, QStringLiteral("master")));
    ASSERT_TRUE(AdatbazisTorles(modul->szerver(), mm->be.adatbazis));
    // Closed again so that the entry below starts without this connection and has to find its own
    // way to the server.
    modul->szerver().bontas();
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr));
    EXPECT_EQ(mm->be.penztarNev, QStringLiteral("Főpénztár"));
    // No company has this ID, so the entry fails with a message instead of making a database,
    // unlike the case above where the company's row was still there.
    mm->be.cegId = 999;
    uzenetek.torles();
    EXPECT_FALSE(Cegbelepes(*mm, {}, nullptr));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A céges adatbázis nem található!")});

    // Company name line and its fitting.
    Bejelentkezes be;
    be.cegnev = QStringLiteral("Gamma Zrt.");
    be.teljesNev = QStringLiteral("Kiss Anna");
    EXPECT_EQ(CegnevSor(be), QStringLiteral("Gamma Zrt. (Kiss Anna)"));
    // The administrator's name is left out of the line, and the different capital G shows that the
    // comparison ignores case.
    be.teljesNev = QStringLiteral("RendszerGazda");
    EXPECT_EQ(CegnevSor(be), QStringLiteral("Gamma Zrt."));
    const auto hossz = [](const QString &s) { return int(s.size()) * 10; };
    EXPECT_EQ(CegnevIllesztes(QStringLiteral("Gamma Zrt."), hossz, 100), QStringLiteral("Gamma Zrt."));
    EXPECT_EQ(CegnevIllesztes(QStringLiteral("Gamma Zrt."), hossz, 80), QStringLiteral("Gamma..."));
}

TEST_P(Belepes, SwitchingCompaniesAndTheFirstUseHint)
{
    const int a = ceg(QStringLiteral("Alfa"));
    const int b = ceg(QStringLiteral("Béta"));
    mm->be.felhasznaloId = 1;
    mm->be.teljesNev = QStringLiteral("Rendszergazda");
    mm->be.cegId = a;
    CegbelepesEredmeny e;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr, &e));
    EXPECT_TRUE(e.elsoInditasTipp);
    // Hiding is remembered outside the session's entry result, so the next entry to the same
    // company comes back without the hint.
    ElsoInditasTippElrejtes(*mm);
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr, &e));
    EXPECT_FALSE(e.elsoInditasTipp);

    // Builds a callback for the company window that picks the given ID. The ID is captured by
    // value because the callback runs after valaszt has returned.
    auto valaszt = [](int id) { return [id](Munkamenet &m) { return BejelentkezesLogika(m, BejelentkezesMod::Ceg).cegRendben(id); }; };
    // Choosing the company already open counts as staying, the same as cancelling the window in
    // the next check.
    EXPECT_EQ(CegValtasa(*mm, valaszt(a), {}, nullptr), CegValtas::Marad);
    EXPECT_EQ(CegValtasa(*mm, [](Munkamenet &) { return false; }, {}, nullptr), CegValtas::Marad);
    EXPECT_EQ(mm->be.cegId, a);
    ASSERT_EQ(CegValtasa(*mm, valaszt(b), {}, nullptr, &e), CegValtas::Valtott);
    EXPECT_EQ(mm->be.cegnev, QStringLiteral("Béta"));
    EXPECT_TRUE(e.elsoInditasTipp); // a company of its own
    // The company's row is gone: the entry fails and the program must end.
    modul->rendszer().vegrehajtas(QStringLiteral("DELETE FROM CEGEK WHERE ID = ?"), {a});
    // Sets the ID directly instead of going through cegRendben, so the choice succeeds and it is
    // the entry that fails.
    EXPECT_EQ(CegValtasa(*mm, [a](Munkamenet &m) { m.be.cegId = a; return true; }, {}, nullptr), CegValtas::Hiba);
}

// A fetch that leaves no rate for today starts a counter of tries, and the counter together with
// the time of day decides when the next call fetches again.
TEST_P(Belepes, AutomaticRatesAndTheirRetryCounter)
{
    const int id = ceg(QStringLiteral("Delta Kft."));
    mm->be.felhasznaloId = 1;
    mm->be.cegId = id;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr));
    TesztOra ora;
    // The time now comes from the test's own clock, so the steps below can jump between hours
    // without waiting.
    OraBeallitas(&ora);
    int letoltesek = 0;
    bool beirja = false;
    // Whether a fetch succeeded is judged by the rate row in the company's database. The callback
    // counts the calls and writes that row when beirja is set, so both outcomes can be played.
    ArfolyamIdozito idozito([&](Munkamenet &m) {
        ++letoltesek;
        if (beirja)
            m.ceges().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 390)"), {ora.ma()});
    });
    auto ido = [&](int o, int p) { ora.ido = QDateTime(QDate(2024, 3, 7), QTime(o, p)); }; // a Thursday

    // Switched off for the company: nothing happens.
    ido(9, 0);
    idozito.futtatas(*mm, true);
    EXPECT_EQ(letoltesek, 0);

    // The switch is kept per company, with the company's ID going into the key.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("ArfolyamImport"), AutomatikusArfolyamKulcs(id), QStringLiteral("1"));
    idozito.futtatas(*mm, true); // entry at 9:00, no rate for today yet
    EXPECT_EQ(letoltesek, 1);
    EXPECT_EQ(idozito.szamlalo(), 1);
    idozito.futtatas(*mm, false); // 9:00: too early for a retry
    EXPECT_EQ(letoltesek, 1);
    ido(11, 50);
    idozito.futtatas(*mm, false); // the 11:45 retry, still nothing
    EXPECT_EQ(letoltesek, 2);
    EXPECT_EQ(idozito.szamlalo(), 2);
    ido(11, 55);
    idozito.futtatas(*mm, false); // counter 2: waits for noon
    EXPECT_EQ(letoltesek, 2);
    ido(12, 0);
    idozito.futtatas(*mm, false); // the last try; the counter ends
    EXPECT_EQ(letoltesek, 3);
    EXPECT_EQ(idozito.szamlalo(), 0);
    // Still 12:00, but the counter is back at 0, so further calls do not fetch.
    idozito.futtatas(*mm, false);
    EXPECT_EQ(letoltesek, 3);

    // Today's rate arrives with the entry fetch: nothing is pending.
    beirja = true;
    ido(8, 0);
    // Makes the timer start afresh, as for a newly entered company, before the entry call.
    idozito.ujCeg();
    idozito.futtatas(*mm, true);
    EXPECT_EQ(idozito.szamlalo(), 0);
    // A denied rate right stops it.
    const int felh = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('b', '', 'B')")));
    tilt(id, felh, QStringLiteral("ARFOLYAM_UJ"));
    mm->be.felhasznaloId = felh;
    idozito.futtatas(*mm, true);
    // Three fetches from the first round and one from the 8:00 entry make four; the call for the
    // denied user adds none.
    EXPECT_EQ(letoltesek, 4);
    // The refusal stays silent, since the user did not ask for this fetch.
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}
