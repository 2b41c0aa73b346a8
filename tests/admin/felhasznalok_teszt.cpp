// User accounts: the editor's checks and saving, the password placeholder,
// deleting with the rights, and the two windows driven by keys.
#include "admin/felhasznalokform.h"
#include "admin/felhasznalokmodform.h"
#include "admin/jogosultsagokform.h"
#include "app/bejelentkezes.h"
#include "db/beallitasok.h"
#include "db/jelszo.h"
#include "db/jogok.h"
#include "db/rekord.h"
#include "settings/szinsema.h"
#include "tests/support/ablakok.h"
#include "tests/support/modellellenor.h"
#include "tests/support/teszt.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

namespace {
using Mezo = FelhasznaloSzerkeszto::Mezo;
}

// Shared fixture for the tests below, which run as value-parameterised tests. Each test starts
// with three account rows: the administrator with ID 1, an active account "kiss" with a password,
// and one retired account. The program's messages are collected in uzenetek, and questions are
// answered from uzenetek.valaszok in the order queued, so a test sets its answers before the step
// that asks and clears the list before the step whose messages it compares.
class Felhasznalok : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip or fatal failure inside the base SetUp ends only that function, so it has to be
        // asked for here before modul is used.
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        kiss = ujFiok(QStringLiteral("kiss"), QStringLiteral("Kiss Anna"), QStringLiteral("titok"));
        // Written straight to the table because the editor refuses a login with this marker. The
        // row stays through the tests as a retired account that must neither be listed nor counted
        // as active.
        r().vegrehajtas(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('nagy-DELETED-1', '', 'Nagy Béla')"));
        uzenetek.torles();
    }
    Kapcsolat &r() { return modul->rendszer(); }
    // Creates an account the way the administrator would: the editor gets 1 as the signed-in user,
    // and loading ID 0 starts a new record. The default password goes in as an empty string, not
    // as nullopt, so it means "no password" and not "unchanged". The checks are EXPECT because a
    // function that returns a value cannot use ASSERT.
    int ujFiok(const QString &login, const QString &nev, const QString &jelszo = QString())
    {
        FelhasznaloSzerkeszto sz(r(), 1);
        EXPECT_TRUE(sz.betoltes(0));
        EXPECT_TRUE(sz.mentes({login, nev, jelszo, jelszo, true}).ok) << uzenetek.szovegek().join(u'|').toStdString();
        return sz.id();
    }
    // A row in JOGOSULTSAGOK is a denial, so 0 means the right is granted. Without a code the rows
    // of the user are counted across the companies; with a code only those under CEGID 0, where
    // the password right is kept.
    int jogSorok(int felh, const QString &kod = QString())
    {
        return int(RekordokSzama(r(), QStringLiteral("ID"), QStringLiteral("JOGOSULTSAGOK"),
                                 kod.isEmpty() ? QStringLiteral("FELHASZNALOID = ?") : QStringLiteral("FELHASZNALOID = ? AND LETILTOTTFUNKCIO = ? AND CEGID = 0"),
                                 kod.isEmpty() ? QVariantList{felh} : QVariantList{felh, kod}));
    }
    // Signing in through the real account check shows that a stored password works, without the
    // tests having to know how it is stored.
    bool belep(const QString &login, const QString &jelszo) { return FiokEllenorzes(r(), login, jelszo).has_value(); }
    int kiss = 0;
};
ZSK_MINDKET_MOTORON(Felhasznalok);

TEST_P(Felhasznalok, ChecksInOrderWithTheirFields)
{
    // One refused save. In j1 and j2 nullopt stands for a password field the user has not touched,
    // while an empty string stands for one that was emptied; mezo is the field that must get the
    // focus.
    struct Eset {
        const char *login;
        const char *nev;
        std::optional<QString> j1, j2;
        const char *uzenet;
        Mezo mezo;
    };
    const QString x = QStringLiteral("x");
    // The order of the checks shows in rows that break several rules at once. The first has a
    // blank login, a blank name and two different passwords, yet only the login is reported. The
    // passwords differ by case alone in "x" and "X", and an untouched field does not match an
    // emptied one. " KISS " collides with "kiss" after trimming and ignoring case, and
    // "NAGY-deleted-1" is stopped by the forbidden marker although such a row exists.
    const Eset esetek[] = {
        {"   ", "  ", x, QStringLiteral("y"), "Kérem, adja meg a felhasználó bejelentkezési nevét!", Mezo::Login},
        {"pal-DELETED-", "Pál", x, x, "A megadott felhasználónév nem megengedett!", Mezo::Login},
        {"pal-deleted-2", "Pál", x, x, "A megadott felhasználónév nem megengedett!", Mezo::Login},
        {"pal", "   ", x, x, "Kérem, adja meg a felhasználó teljes nevét (vezeték- és keresztnév)!", Mezo::TeljesNev},
        {"pal", "  rendszerGAZDA ", x, x, "A teljes névhez nem adhatja meg a Rendszergazda szót!", Mezo::TeljesNev},
        {"pal", "Pál", x, QStringLiteral("X"), "A két jelszó mező tartalma nem egyezik!", Mezo::JelszoIsmet},
        {"pal", "Pál", std::nullopt, QString(), "A két jelszó mező tartalma nem egyezik!", Mezo::JelszoIsmet},
        {" KISS ", "Kiss Anna", x, x, "Ilyen felhasználónév már szerepel a nyilvántartásban!", Mezo::Login},
        {"NAGY-deleted-1", "Nagy Béla", x, x, "A megadott felhasználónév nem megengedett!", Mezo::Login},
    };
    for (const Eset &e : esetek) {
        FelhasznaloSzerkeszto sz(r(), 1);
        ASSERT_TRUE(sz.betoltes(0));
        // Cleared in each round, so the comparison with a one-element list also proves that the
        // save stops at its first failed check.
        uzenetek.torles();
        const auto er = sz.mentes({QString::fromUtf8(e.login), QString::fromUtf8(e.nev), e.j1, e.j2, true});
        EXPECT_FALSE(er.ok) << e.login;
        EXPECT_EQ(er.fokusz, e.mezo) << e.login;
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QString::fromUtf8(e.uzenet)}) << e.login;
        EXPECT_EQ(uzenetek.uzenetek.front().cim, QStringLiteral("Figyelmeztetés"));
    }
    // Administrator, kiss and the retired account: none of the nine refused saves left a row
    // behind.
    EXPECT_EQ(RekordokSzama(r(), QStringLiteral("ID"), QStringLiteral("FELHASZNALOK")), 3);

    // Limits with accents and blanks: stored trimmed; a different accent is another name.
    const QString login30 = QStringLiteral("Árvíztűrő tükörfúrógép Őzéké").leftJustified(30, u'ű');
    // The 16 characters are padded with 34 accented letters to 50, as the login above goes from 28
    // to 30. Accented letters take two bytes in UTF-8, so a limit counted in bytes would be
    // exceeded here while one counted in characters is not.
    const QString nev50 = QString(QStringLiteral("Öveges Ünige Éva")).leftJustified(50, u'á');
    // With the blanks the login is 33 and the name 53 characters long, so the values fit only if
    // they are trimmed before they are stored.
    const int a = ujFiok(QStringLiteral("  ") + login30 + QStringLiteral(" "), QStringLiteral(" ") + nev50 + QStringLiteral("  "));
    EXPECT_EQ(r().egyErtek(QStringLiteral("SELECT LOGINNAME FROM FELHASZNALOK WHERE ID = ?"), {a}).toString(), login30);
    EXPECT_EQ(r().egyErtek(QStringLiteral("SELECT FULLNAME FROM FELHASZNALOK WHERE ID = ?"), {a}).toString(), nev50);
    EXPECT_GT(ujFiok(QStringLiteral("kíss"), QStringLiteral("Kíss Anna")), 0);
    // The administrator's own account keeps its full name.
    FelhasznaloSzerkeszto admin(r(), 1);
    ASSERT_TRUE(admin.betoltes(1));
    // Empty names would fail the first check on another account. They pass here because the names
    // of this row are not editable, and the two nullopts leave the password alone.
    EXPECT_TRUE(admin.mentes({QString(), QString(), std::nullopt, std::nullopt, true}).ok);
    // A longer name than the column holds is refused by the database on both engines.
    FelhasznaloSzerkeszto hosszu(r(), 1);
    ASSERT_TRUE(hosszu.betoltes(0));
    uzenetek.torles();
    // The login has 31 characters, one more than the value stored above. It passes the editor's
    // own checks, so the refusal surfaces as the general save error and not as a message about a
    // field.
    EXPECT_FALSE(hosszu.mentes({login30 + u'x', QStringLiteral("Hosszú"), QString(), QString(), true}).ok);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az adatok mentése során hiba lépett fel, így az adatok nem lettek elmentve!")});
}

TEST_P(Felhasznalok, PasswordPlaceholderChangeCounterAndPasswordRight)
{
    // An empty password is allowed, stored empty, and signs in with an empty field.
    const int ures = ujFiok(QStringLiteral("ures"), QStringLiteral("Üres Jelszó"));
    EXPECT_EQ(r().egyErtek(QStringLiteral("SELECT PASSWORD FROM FELHASZNALOK WHERE ID = ?"), {ures}).toString(), QString());
    EXPECT_TRUE(belep(QStringLiteral("ures"), QString()));

    FelhasznaloSzerkeszto sz(r(), 1);
    ASSERT_TRUE(sz.betoltes(kiss));
    EXPECT_EQ(sz.cim(), QStringLiteral("Felhasználói fiók módosítása"));
    // Loading does not hand out a stored password; a missing value tells the window to show its
    // placeholder, and the same missing value given back to the save means "keep it".
    EXPECT_FALSE(sz.kezdo().jelszo.has_value());
    EXPECT_TRUE(sz.kezdo().szabadonModosithat);
    EXPECT_TRUE(sz.nevekSzerkeszthetok());
    // Untouched password fields keep the password; the counter goes up by one.
    ASSERT_TRUE(sz.mentes({QStringLiteral("kiss"), QStringLiteral("Kiss Anna Mária"), std::nullopt, std::nullopt, false}).ok);
    EXPECT_TRUE(belep(QStringLiteral("kiss"), QStringLiteral("titok")));
    EXPECT_EQ(BuildnoLekerdezes(r(), kiss, QStringLiteral("FELHASZNALOK")), 1);
    // The last argument of the save was false, which is written as one denial row; the save with
    // true further down removes it again.
    EXPECT_EQ(jogSorok(kiss, Jog::JelszoModositas()), 1);
    // The same editor saves a second time without loading again, so a successful save must also
    // bring its own copy of the change counter up to date. Otherwise it would take its own earlier
    // change for someone else's.
    ASSERT_TRUE(sz.mentes({QStringLiteral("kiss"), QStringLiteral("Kiss Anna"), QStringLiteral("új titok"), QStringLiteral("új titok"), true}).ok);
    // What is stored must have the form of a hash, not the typed text.
    EXPECT_TRUE(JelszoHashForma(r().egyErtek(QStringLiteral("SELECT PASSWORD FROM FELHASZNALOK WHERE ID = ?"), {kiss}).toString()));
    EXPECT_TRUE(belep(QStringLiteral("kiss"), QStringLiteral("új titok")));
    EXPECT_EQ(jogSorok(kiss, Jog::JelszoModositas()), 0);

    // Another workstation changed, then deleted the account while this editor was open.
    FelhasznaloSzerkeszto masik(r(), 1);
    ASSERT_TRUE(masik.betoltes(kiss));
    ASSERT_TRUE(sz.mentes({QStringLiteral("kiss"), QStringLiteral("Kiss A."), std::nullopt, std::nullopt, true}).ok);
    // Three refusals follow, and their messages are compared together at the end in this order:
    // saving over a newer change, saving a deleted account, loading a deleted account. The last
    // two have different texts.
    uzenetek.torles();
    EXPECT_FALSE(masik.mentes({QStringLiteral("kiss"), QStringLiteral("Régi"), std::nullopt, std::nullopt, true}).ok);
    r().vegrehajtas(QStringLiteral("DELETE FROM FELHASZNALOK WHERE ID = ?"), {kiss});
    EXPECT_FALSE(sz.mentes({QStringLiteral("kiss"), QStringLiteral("Kiss"), std::nullopt, std::nullopt, true}).ok);
    EXPECT_FALSE(masik.betoltes(kiss));
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("A felhasználói fiók adatait egy másik felhasználó módosította, így a mentés nem lehetséges!"),
                                                QStringLiteral("Ezt a felhasználói fiókot egy másik felhasználó kitörölte, így a mentés nem lehetséges!"),
                                                QStringLiteral("Ezt a felhasználói fiókot egy másik felhasználó törölte a rendszerből!")}));
}

TEST_P(Felhasznalok, OnlyTheAdministratorNamesAccountsAndGrantsTheRight)
{
    const int toth = ujFiok(QStringLiteral("toth"), QStringLiteral("Tóth Ede"), QStringLiteral("a"));
    // The user's own password change: names stay, the right is neither shown nor touched.
    FelhasznaloSzerkeszto sajat(r(), toth);
    // The second constructor argument is the signed-in user. Here it equals the loaded account and
    // is not 1, which is the case of a user changing their own password.
    ASSERT_TRUE(sajat.betoltes(toth));
    EXPECT_FALSE(sajat.nevekSzerkeszthetok());
    EXPECT_FALSE(sajat.jogLathato());
    EXPECT_TRUE(sajat.kezdo().szabadonModosithat);
    // The full name given here would be refused if it were checked. The save succeeds and the
    // stored names stay as they were, so name fields that are not editable are ignored and not
    // rejected. The false for the right is ignored too: no denial row appears below.
    ASSERT_TRUE(sajat.mentes({QStringLiteral("hacker"), QStringLiteral("Rendszergazda"), QStringLiteral("b"), QStringLiteral("b"), false}).ok);
    EXPECT_EQ(r().egyErtek(QStringLiteral("SELECT LOGINNAME || '/' || FULLNAME FROM FELHASZNALOK WHERE ID = ?"), {toth}).toString(),
              QStringLiteral("toth/Tóth Ede"));
    EXPECT_TRUE(belep(QStringLiteral("toth"), QStringLiteral("b")));
    EXPECT_EQ(jogSorok(toth, Jog::JelszoModositas()), 0);
    // Denied by the administrator while the editor is open: the save reads the right again and refuses.
    r().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (0, ?, ?)"), {toth, Jog::JelszoModositas()});
    uzenetek.torles();
    EXPECT_FALSE(sajat.mentes({QString(), QString(), QStringLiteral("c"), QStringLiteral("c"), true}).ok);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!")});
    EXPECT_TRUE(belep(QStringLiteral("toth"), QStringLiteral("b")));
    // The counter still stands at 1 from the first password change, so the refused save did not
    // touch the row.
    EXPECT_EQ(BuildnoLekerdezes(r(), toth, QStringLiteral("FELHASZNALOK")), 1);
    // A fresh editor reads the denial on loading, whereas the one above was loaded before the
    // denial was inserted.
    FelhasznaloSzerkeszto ujra(r(), toth);
    ASSERT_TRUE(ujra.betoltes(toth));
    EXPECT_FALSE(ujra.kezdo().szabadonModosithat);
    // The administrator still sets that user's password.
    FelhasznaloSzerkeszto adminTothon(r(), 1);
    ASSERT_TRUE(adminTothon.betoltes(toth));
    // Passing false keeps the denial in place; it binds the user, not the administrator who sets
    // the password for them.
    ASSERT_TRUE(adminTothon.mentes({QStringLiteral("toth"), QStringLiteral("Tóth Ede"), QStringLiteral("d"), QStringLiteral("d"), false}).ok);
    EXPECT_TRUE(belep(QStringLiteral("toth"), QStringLiteral("d")));
    // The administrator's own row: only the password.
    FelhasznaloSzerkeszto admin(r(), 1);
    ASSERT_TRUE(admin.betoltes(1));
    EXPECT_FALSE(admin.nevekSzerkeszthetok());
    EXPECT_TRUE(admin.kezdo().szabadonModosithat);
}

// The account list and the rights editor check for themselves who is signed in.
TEST_P(Felhasznalok, OnlyTheAdministratorOpensTheListAndTheRights)
{
    struct Eset {
        int id;
        const char *nev;
        bool engedelyezett;
    };
    // Both the ID and the name must fit, with the name compared regardless of case. The account
    // kiss under the administrator's name fails on the ID, ID 1 under another name fails on the
    // name, and 0 with an empty name is a session with nobody signed in.
    for (const Eset &e : {Eset{1, "Rendszergazda", true}, Eset{1, "RENDSZERGAZDA", true}, Eset{kiss, "Kiss Anna", false},
                          Eset{kiss, "Rendszergazda", false}, Eset{1, "Kiss Anna", false}, Eset{0, "", false}}) {
        Bejelentkezes be;
        be.felhasznaloId = e.id;
        be.teljesNev = QString::fromUtf8(e.nev);
        uzenetek.torles();
        EXPECT_EQ(FelhasznaloKezelesEngedelyezett(be), e.engedelyezett) << e.id << ' ' << e.nev;
        EXPECT_EQ(uzenetek.szovegek(), e.engedelyezett ? QStringList() : QStringList{QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!")});
    }
    Munkamenet m(*modul);
    m.be.felhasznaloId = kiss;
    m.be.teljesNev = QStringLiteral("Kiss Anna");
    TFelhasznalokForm lista(m);
    // The window can be constructed without the right, but it reports that it must not be opened
    // and its model stays empty, so no account data is loaded for this user.
    EXPECT_FALSE(lista.megnyithato());
    EXPECT_EQ(lista.modell().rowCount(), 0);
    TJogosultsagokForm jogok(m, kiss, QStringLiteral("Kiss Anna"));
    EXPECT_FALSE(jogok.megnyithato());
    // The same session object is switched to the administrator, and a new window is built because
    // the refused one was constructed under the earlier user.
    m.be.felhasznaloId = 1;
    m.be.teljesNev = QStringLiteral("Rendszergazda");
    EXPECT_TRUE(TFelhasznalokForm(m).megnyithato());
}

TEST_P(Felhasznalok, DeletingTakesEveryRightAlong)
{
    const int masik = ujFiok(QStringLiteral("masik"), QStringLiteral("Másik Márta"));
    // Two users times three companies gives six rows, three for each user. Company 0 carries the
    // password right and companies 3 and 7 the right to enter the company, so the deletion has to
    // reach beyond a single CEGID.
    for (int ceg : {0, 3, 7})
        for (int felh : {kiss, masik})
            r().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"),
                            {ceg, felh, ceg == 0 ? Jog::JelszoModositas() : Jog::CegBelepes()});
    // Refused before any question is asked: the message list below has no question ahead of this
    // refusal, and no answer has been queued yet.
    EXPECT_FALSE(FelhasznaloTorles(r(), {1, QStringLiteral("Rendszergazda"), QStringLiteral("Rendszergazda")}));
    EXPECT_FALSE(JogosultsagNyithato({1, QStringLiteral("RENDSZERGAZDA"), QStringLiteral("Rendszergazda")}));
    // The first deletion gets No and must leave the account's three denial rows; the second gets
    // Yes.
    uzenetek.valaszok = {false, true};
    EXPECT_FALSE(FelhasznaloTorles(r(), {kiss, QStringLiteral("kiss"), QString()}));
    EXPECT_EQ(jogSorok(kiss), 3);
    EXPECT_TRUE(FelhasznaloTorles(r(), {kiss, QStringLiteral("kiss"), QString()}));
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("A Rendszergazda felhasználói fiók nem törölhető!"),
                                                QStringLiteral("A Rendszergazda jogosultságai nem korlátozhatóak!"),
                                                QStringLiteral("Biztos benne, hogy törölni szeretné ezt a felhasználói fiókot?"),
                                                QStringLiteral("Biztos benne, hogy törölni szeretné ezt a felhasználói fiókot?")}));
    EXPECT_EQ(uzenetek.uzenetek[2].cim, QStringLiteral("Törlés"));
    EXPECT_FALSE(RekordLetezik(r(), kiss, QStringLiteral("FELHASZNALOK"), QStringLiteral("ID")));
    // Counted without a code, so rows left behind under companies 3 or 7 would show up here as
    // well.
    EXPECT_EQ(jogSorok(kiss), 0);
    EXPECT_EQ(jogSorok(masik), 3);
    // Vouchers keep the recorder's name as text, so nothing else refers to the account.
    EXPECT_TRUE(RekordLetezik(r(), masik, QStringLiteral("FELHASZNALOK"), QStringLiteral("ID")));
}

TEST_P(Felhasznalok, ListWindowByKeys)
{
    ujFiok(QStringLiteral("abel"), QStringLiteral("Ábel Zoltán"));
    // In Hungarian "cs" is a letter of its own that follows "c", so Cukor comes before Csizmadia.
    // A plain character comparison would put them the other way round and would also push Ábel to
    // the end.
    ujFiok(QStringLiteral("csaba"), QStringLiteral("Csizmadia Csaba"));
    ujFiok(QStringLiteral("cukor"), QStringLiteral("Cukor Cecília"));
    Munkamenet m(*modul);
    m.be.felhasznaloId = 1;
    m.be.teljesNev = QStringLiteral("Rendszergazda");
    m.enterNavigacio = true;
    TFelhasznalokForm f(m);
    // Declared after the window, so it is destroyed before the model it was given.
    ModellEllenor ellenor(&f.modell());
    f.show();
    // Qt gives keyboard focus only within the active window, so the focus checks and key steps
    // below would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto nevek = [&] {
        QStringList s;
        for (int i = 0; i < f.modell().rowCount(); ++i) s << f.modell().sor(i)->teljesNev;
        return s.join(u',');
    };
    // Retired accounts are not listed; full names in Hungarian order.
    EXPECT_EQ(nevek(), QStringLiteral("Ábel Zoltán,Cukor Cecília,Csizmadia Csaba,Kiss Anna,Rendszergazda"));
    EXPECT_EQ(f.lista()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Bejelentkezési név"));
    QTableView *l = f.lista();
    // A title click sorts; a second one turns the order round.
    const QPoint fejlec = l->horizontalHeader()->rect().topLeft() + QPoint(l->horizontalHeader()->sectionPosition(1) + 5, 5);
    // The event goes to the viewport because that is the part of a header view that receives the
    // mouse. The list already stands in full name order, so this one click on the full name column
    // turns it round.
    QTest::mouseClick(l->horizontalHeader()->viewport(), Qt::LeftButton, {}, fejlec);
    EXPECT_EQ(nevek(), QStringLiteral("Rendszergazda,Kiss Anna,Csizmadia Csaba,Cukor Cecília,Ábel Zoltán"));
    // Typing in the login column searches it, sorted by it.
    l->setFocus();
    // The column of the current cell decides which field is searched, so it is moved to the login
    // column before typing.
    l->setCurrentIndex(f.modell().index(0, 0));
    auto *kereses = f.findChild<QLineEdit *>(QStringLiteral("KeresesEdit"));
    // The letter typed in the list must not be lost: it opens the search, takes the focus there
    // and is the first letter of "cs". The next letter is therefore sent to the search field. The
    // full "cs" leads to csaba, since cukor does not begin with it.
    QTest::keyClick(l, Qt::Key_C);
    EXPECT_TRUE(kereses->hasFocus());
    QTest::keyClicks(kereses, QStringLiteral("s"));
    EXPECT_EQ(kereses->text(), QStringLiteral("cs"));
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("KeresesInfo"))->text(), QStringLiteral("(Keresés Bejelentkezési név szerint.)"));
    EXPECT_EQ(f.modell().rendezoMezo(), QStringLiteral("LOGINNAME"));
    EXPECT_EQ(f.modell().sor(l->currentIndex().row())->login, QStringLiteral("csaba"));
    // From the search field Esc only goes back to the list; the Esc at the end of the test,
    // pressed in the list itself, closes the window.
    QTest::keyClick(kereses, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(l->hasFocus());
    QTest::keyClick(l, Qt::Key_End);
    EXPECT_EQ(f.modell().sor(l->currentIndex().row())->login, QStringLiteral("Rendszergazda"));
    // The current row takes the scheme's colour, the others none.
    EXPECT_EQ(f.modell().data(l->currentIndex(), Qt::BackgroundRole), AktualisSorAdat(Qt::BackgroundRole));
    EXPECT_FALSE(f.modell().data(f.modell().index(0, 0), Qt::BackgroundRole).isValid());

    // Ins: a new account typed field by field with Enter, F10 saves; the list stands on it.
    ModalisAblakban(QStringLiteral("FelhasznalokModForm"), [](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Új felhasználói fiók rögzítése"));
        EXPECT_EQ(d->findChild<QLabel *>(QStringLiteral("fejlecCim"))->text(), QStringLiteral("Új felhasználói fiók rögzítése"));
        auto *login = d->findChild<QLineEdit *>(QStringLiteral("LoginEdit"));
        EXPECT_TRUE(login->hasFocus());
        // The blanks are typed on purpose: the account is found below as "dobos".
        QTest::keyClicks(login, QStringLiteral("  dobos "));
        QTest::keyClick(login, Qt::Key_Return);
        // The focused widget is asked for again after each Enter, so the typing follows the real
        // path of the focus and a wrong field order shows up.
        QWidget *nev = QApplication::focusWidget();
        EXPECT_EQ(nev->objectName(), QStringLiteral("TeljesNevEdit"));
        Gepeles(nev, QStringLiteral("Dobos Dóra"));
        QTest::keyClick(nev, Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dob1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("JelszoIsmetEdit"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dob1"));
        auto *jog = d->findChild<QCheckBox *>(QStringLiteral("SzabadonCheck"));
        EXPECT_TRUE(jog->isVisible());
        EXPECT_TRUE(jog->isChecked());
        jog->setFocus();
        // The box starts checked, so Space clears it, and the save must then write the one denial
        // row counted below.
        QTest::keyClick(jog, Qt::Key_Space);
        QTest::keyClick(d, Qt::Key_F10);
    });
    // The modal editor runs inside this key press, so the script that drives it has to be
    // registered beforehand.
    QTest::keyClick(l, Qt::Key_Insert);
    ASSERT_TRUE(Aktivalas(&f));
    EXPECT_TRUE(uzenetek.szovegek().isEmpty()) << uzenetek.szovegek().join(u'|').toStdString();
    // The id is copied out of this row before the deletions, because the second one takes the row
    // out of the model.
    const FelhasznaloSor *uj = f.modell().sor(l->currentIndex().row());
    ASSERT_NE(uj, nullptr);
    EXPECT_EQ(uj->login, QStringLiteral("dobos"));
    EXPECT_TRUE(belep(QStringLiteral("dobos"), QStringLiteral("dob1")));
    EXPECT_EQ(jogSorok(uj->id, Jog::JelszoModositas()), 1);

    // Ctrl+Del after a No and a Yes; the list moves to a neighbour.
    const int dobos = uj->id;
    uzenetek.valaszok = {false, true};
    QTest::keyClick(l, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(RekordLetezik(r(), dobos, QStringLiteral("FELHASZNALOK"), QStringLiteral("ID")));
    QTest::keyClick(l, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_FALSE(RekordLetezik(r(), dobos, QStringLiteral("FELHASZNALOK"), QStringLiteral("ID")));
    // Back to the five accounts the list began with; an id that is no longer listed gives row -1.
    EXPECT_EQ(f.modell().rowCount(), 5);
    EXPECT_EQ(f.modell().sorAzonositobol(dobos), -1);
    ASSERT_NE(f.modell().sor(l->currentIndex().row()), nullptr);

    // The administrator's rights are not opened; a column move is remembered.
    l->setCurrentIndex(f.modell().index(f.modell().sorAzonositobol(1), 0));
    uzenetek.torles();
    QTest::keyClick(l, Qt::Key_J, Qt::AltModifier);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A Rendszergazda jogosultságai nem korlátozhatóak!")});
    // The move puts the full name first, and the stored layout, kept under the window's title,
    // must begin with that column while the window is still open.
    l->horizontalHeader()->moveSection(0, 1);
    EXPECT_TRUE(RegOlvasas(Hatokor::Felhasznalo, Szakasz::GridParameter(), QStringLiteral("Felhasználói fiókok karbantartása"))
                    .startsWith(QStringLiteral("FULLNAME&")));
    QTest::keyClick(l, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_P(Felhasznalok, EditorPlaceholderCannotMixWithATypedPassword)
{
    // The first kiss is the account being edited and the second the signed-in user. It is
    // therefore the user's own password change, with the login disabled and the right's check box
    // hidden.
    TFelhasznalokModForm f(r(), kiss, kiss, false);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Felhasználói fiók módosítása"));
    auto *login = f.findChild<QLineEdit *>(QStringLiteral("LoginEdit"));
    auto *j1 = f.findChild<JelszoMezo *>(QStringLiteral("JelszoEdit"));
    auto *j2 = f.findChild<JelszoMezo *>(QStringLiteral("JelszoIsmetEdit"));
    EXPECT_FALSE(login->isEnabled());
    EXPECT_FALSE(f.findChild<QCheckBox *>(QStringLiteral("SzabadonCheck"))->isVisibleTo(&f));
    EXPECT_EQ(login->text(), QStringLiteral("kiss"));
    EXPECT_TRUE(j1->helyettesit());
    // The placeholder is real text in a masked field, so text() is not empty although nothing was
    // typed. Tests and callers need jelszo() to learn what the user entered.
    EXPECT_FALSE(j1->text().isEmpty());
    EXPECT_EQ(j1->echoMode(), QLineEdit::Password);
    // A middle-click paste lands beside the placeholder: the pasted text stays, the placeholder goes.
    j2->setText(j2->text() + QStringLiteral("xy"));
    // setText does not emit textEdited, which Qt reserves for changes made by the user, so the
    // signal is sent by hand to imitate the paste.
    Q_EMIT j2->textEdited(j2->text());
    EXPECT_EQ(j2->jelszo(), QStringLiteral("xy"));
    // Puts the placeholder back, because the Backspace step further down has to start from it.
    j2->helyettesites();
    // Typing replaces the placeholder; Backspace removes it at once.
    QTest::keyClicks(j1, QStringLiteral("ab"));
    EXPECT_EQ(j1->jelszo(), QStringLiteral("ab"));
    // Undo takes back the typing but never brings the placeholder back as a password.
    for (int i = 0; i < 4; ++i) QTest::keyClick(j1, Qt::Key_Z, Qt::ControlModifier);
    // Two letters were typed and undo is pressed four times, so it also runs past the typing. The
    // field must then count as empty.
    EXPECT_EQ(j1->jelszo(), QString());
    QTest::keyClicks(j1, QStringLiteral("ab"));
    QTest::keyClick(j2, Qt::Key_Backspace);
    EXPECT_EQ(j2->jelszo(), QString());
    // The first field holds "ab" and the second was emptied by one Backspace, so the save reports
    // a mismatch, moves the focus to the repeat field and leaves the window open for correction.
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A két jelszó mező tartalma nem egyezik!")});
    EXPECT_TRUE(j2->hasFocus());
    EXPECT_TRUE(f.isVisible());
    QTest::keyClicks(j2, QStringLiteral("ab"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_TRUE(belep(QStringLiteral("kiss"), QStringLiteral("ab")));

    // An account deleted meanwhile: the editor says so and closes by itself.
    r().vegrehajtas(QStringLiteral("DELETE FROM FELHASZNALOK WHERE ID = ?"), {kiss});
    uzenetek.torles();
    TFelhasznalokModForm g(r(), kiss, 1, false);
    EXPECT_FALSE(g.megnyithato());
    // The failed load has already given its message, so exec must return at once without repeating
    // it; the list below holds it exactly once.
    EXPECT_EQ(g.exec(), QDialog::Rejected);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Ezt a felhasználói fiókot egy másik felhasználó törölte a rendszerből!")});
}

// The first account beside an administrator without a password: the question,
// and on Yes the administrator's own editor, where only the password is typed.
// Later accounts, or an administrator with a password, ask nothing.
TEST_P(Felhasznalok, FirstOtherAccountOffersTheAdministratorsPassword)
{
    // Leaves the administrator and the retired account, so the account entered below is the first
    // active one beside the administrator.
    r().vegrehajtas(QStringLiteral("DELETE FROM FELHASZNALOK WHERE ID = ?"), {kiss});
    Munkamenet m(*modul);
    m.be.felhasznaloId = 1;
    m.be.teljesNev = QStringLiteral("Rendszergazda");
    TFelhasznalokForm f(m);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Shows that the second script really ran; without it, an editor that never opened would pass
    // its checks unnoticed.
    bool megnyilt = false;
    uzenetek.valaszok = {true};
    ModalisAblakban(QStringLiteral("FelhasznalokModForm"), [&](QWidget *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Új felhasználói fiók rögzítése"));
        QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("LoginEdit")), QStringLiteral("elso"));
        Gepeles(d->findChild<QLineEdit *>(QStringLiteral("TeljesNevEdit")), QStringLiteral("Első Pénztáros"));
        // Both editors carry the same object name, so the script for the administrator's window is
        // registered only after F10 has saved the first one.
        QTest::keyClick(d, Qt::Key_F10);
        // Then the administrator's own editor.
        ModalisAblakban(QStringLiteral("FelhasznalokModForm"), [&](QWidget *rg) {
            megnyilt = true;
            EXPECT_EQ(rg->windowTitle(), QStringLiteral("Felhasználói fiók módosítása"));
            EXPECT_FALSE(rg->findChild<QLineEdit *>(QStringLiteral("LoginEdit"))->isEnabled());
            EXPECT_EQ(rg->findChild<QLineEdit *>(QStringLiteral("LoginEdit"))->text(), QStringLiteral("Rendszergazda"));
            QTest::keyClicks(rg->findChild<QLineEdit *>(QStringLiteral("JelszoEdit")), QStringLiteral("rg-titok"));
            QTest::keyClicks(rg->findChild<QLineEdit *>(QStringLiteral("JelszoIsmetEdit")), QStringLiteral("rg-titok"));
            QTest::keyClick(rg, Qt::Key_F10);
        });
    });
    QTest::keyClick(f.lista(), Qt::Key_Insert);
    ASSERT_TRUE(Aktivalas(&f));
    // An ASSERT, because the next lines index the first message. Just one is expected: the
    // question, with no refusal from either save.
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg, RendszergazdaJelszoKerdes());
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Kérdés"));
    EXPECT_TRUE(megnyilt);
    EXPECT_TRUE(belep(QStringLiteral("Rendszergazda"), QStringLiteral("rg-titok")));
    EXPECT_FALSE(belep(QStringLiteral("Rendszergazda"), QString()));

    // The rule: the first active account beside the administrator, whose password is empty.
    const int elso = FiokEllenorzes(r(), QStringLiteral("elso"), QString())->id;
    EXPECT_FALSE(RendszergazdaJelszoNelkul(r(), elso));   // the administrator has one now
    // Emptying the password restores one half of the rule, so the same account that was refused a
    // line earlier now qualifies.
    r().vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET PASSWORD = '' WHERE ID = 1"));
    EXPECT_TRUE(RendszergazdaJelszoNelkul(r(), elso));    // a retired account does not count
    // The administrator's own row is not an account beside the administrator, even with an empty
    // password.
    EXPECT_FALSE(RendszergazdaJelszoNelkul(r(), 1));
    const int masodik = ujFiok(QStringLiteral("masodik"), QStringLiteral("Második"));
    // The administrator's password is still empty here; the answer is no because elso already
    // exists as an active account.
    EXPECT_FALSE(RendszergazdaJelszoNelkul(r(), masodik));
}
