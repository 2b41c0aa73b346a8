// The database lost under a window, through real events and the program's own
// application object: the operation whose step was cut writes nothing more,
// the recovery speaks once, and the window stays usable for the next attempt.
// On the server engine every session of the program ends before the first
// statement of the action; on the embedded engine that statement's file is
// moved away.

#include "admin/cegekmodform.h"
#include "admin/cegszerkeszto.h"
#include "app/alkalmazas.h"
#include "app/cegbelepes.h"
#include "app/foablak.h"
#include "app/hibakezelo.h"
#include "cashbook/zsebkasszaszerkform.h"
#include "db/beallitasok.h"
#include "db/rekord.h"
#include "settings/mezok.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// The lost connection travels as an exception from the window's handler
// through Qt's event delivery to the application object. Qt's widget code has
// no cleanup for exceptions, so what its frames held (a mouse event's point,
// the weak reference of a guarded pointer) stays allocated; that is Qt's, not
// the program's.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QMutableEventPoint::detach\n"
           "leak:QSinglePointEvent::QSinglePointEvent\n";
}
// Qt's frames keep no frame pointers: the suppressions above need the full stacks.
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

const bool sajatAlkalmazas = [] {
    alkalmazasKeszito = [](int &argc, char **argv) -> QApplication * { return new ZskAlkalmazas(argc, argv); };
    return true;
}();

ZskAlkalmazas &alkalmazas() { return *static_cast<ZskAlkalmazas *>(QCoreApplication::instance()); }

const QString kFigyelem = QStringLiteral("FIGYELEM! Megszakadt a hálózati kapcsolat a kiszolgálóval (");
const QString kHelyreallt = QStringLiteral("A hálózati kapcsolat helyreállítása sikeresen befejeződött!");
const QString kNemFejezodott = QStringLiteral("A kapcsolat megszakadásakor folyamatban lévő művelet nem fejeződött be, "
                                              "adatai nem lettek elmentve. Kérem, ismételje meg a műveletet!");
const QString kZarjaBe = QStringLiteral("A munka folytatásához kérem, feltétlen zárja be a program minden ablakát és lépjen vissza a program főképernyőjére!");

class MegszakitasAblak : public CegTeszt {
protected:
    void SetUp() override
    {
        CegTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        OraBeallitas(&ora);
        kezelo = std::make_unique<ProgramHibaKezelo>(*modul);
        kezelo->leallitas = [this] { leallt = true; };
        HibakezelesBeallitas(alkalmazas(), *kezelo);
        if (motor() == Motor::Postgres) {
            vago = std::make_unique<Kapcsolat>(KapcsolatSzerep::Szerver, QStringLiteral("zsk_teszt_vago"));
            ASSERT_TRUE(vago->kapcsolodas(adatok(), QStringLiteral("master")));
        }
    }
    void TearDown() override
    {
        Kapcsolat::utasitasElott = nullptr;
        fajlVissza();
        KapcsolatHelyreallitoBeallitas({});
        alkalmazas().hibakezelo = nullptr;
        vago.reset();
        kezelo.reset();
        CegTeszt::TearDown();
    }

    // The next statement of the program, on any of its connections or on
    // those `hol` picks, finds the database gone.
    void vagas(std::function<bool(Kapcsolat &)> hol = {})
    {
        vagasHol = std::move(hol);
        elesitve = true;
        Kapcsolat::utasitasElott = [this](Kapcsolat &k, const QString &) {
            if (!elesitve || &k == vago.get() || (motor() == Motor::Sqlite && k.fajl().isEmpty())) return;
            if (vagasHol && !vagasHol(k)) return;
            elesitve = false;
            if (motor() == Motor::Postgres) {
                vago->lekerdezes(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                                "WHERE usename = current_user AND pid <> pg_backend_pid()"));
            } else {
                ASSERT_TRUE(QFile::rename(k.fajl(), k.fajl() + QStringLiteral(".el")));
                elvittFajl = k.fajl();
            }
        };
    }
    void fajlVissza()
    {
        if (!elvittFajl.isEmpty()) {
            EXPECT_TRUE(QFile::rename(elvittFajl + QStringLiteral(".el"), elvittFajl));
        }
        elvittFajl.clear();
    }
    // What the user was told about the cut: the recovery once on the server
    // engine, the file's message once on the embedded one. The file comes back.
    void vagasUzenetei()
    {
        EXPECT_FALSE(elesitve) << "the cut did not come";
        elesitve = false;
        const QStringList sz = uzenetek.szovegek();
        if (motor() == Motor::Postgres) {
            ASSERT_EQ(sz.size(), 4) << sz.join(u'|').toStdString();
            EXPECT_TRUE(sz[0].startsWith(kFigyelem)) << sz[0].toStdString();
            EXPECT_EQ(sz.mid(1), (QStringList{kHelyreallt, kNemFejezodott, kZarjaBe}));
        } else {
            ASSERT_EQ(sz.size(), 1) << sz.join(u'|').toStdString();
            EXPECT_TRUE(sz[0].startsWith(QStringLiteral("Az adatbázisfájl nem használható:"))) << sz[0].toStdString();
        }
        EXPECT_FALSE(leallt);
        fajlVissza();
        uzenetek.torles();
    }

    int cegekSzama() { return modul->rendszer().egyErtek(QStringLiteral("SELECT count(*) FROM CEGEK")).toInt(); }
    // The test's company gets its row, so that it can be entered and left.
    int sajatCeg()
    {
        return int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Teszt Kft.', ?)"),
                                              {c().adatbazis()}));
    }

    TesztOra ora;
    std::unique_ptr<ProgramHibaKezelo> kezelo;
    bool leallt = false;
    std::unique_ptr<Kapcsolat> vago;
    bool elesitve = false;
    std::function<bool(Kapcsolat &)> vagasHol;
    QString elvittFajl;
};

} // namespace

// F10 in the voucher window with the cursor in the amount: leaving the field
// asks for the balance, which is the step the cut hits. The save behind it
// must not go on after the user heard that it did not complete.
TEST_P(MegszakitasAblak, VoucherSaveCutWhileLeavingTheAmount)
{
    mm->be.penztarId = c().egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK WHERE MEGNEVEZES = 'Főpénztár'")).toInt();
    mm->be.penztarNev = QStringLiteral("Főpénztár");
    mm->be.penznem = QStringLiteral("Ft");
    // Saving offers the print: a save that went on would ask it.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Bizonylatnyomtatás kérdés"), QStringLiteral("1"));
    auto darab = [this] { return RekordokSzama(c(), QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK")); };

    TZsebkasszaszerkForm f(*mm, {0, 0, QStringLiteral("B")});
    ASSERT_TRUE(f.megnyithato());
    f.show();
    ASSERT_TRUE(Aktivalas(&f));
    f.findChild<TorzsKereso *>(QStringLiteral("UgyfelEdit"))->setSzoveg(QStringLiteral("Kiss Péter"));
    f.findChild<QLineEdit *>(QStringLiteral("Bizonylatszam1Egy"))->setText(QStringLiteral("SZ-001"));
    auto *osszeg = f.findChild<PenzEdit *>(QStringLiteral("Osszeg1Egy"));
    osszeg->setFocus();
    QTest::keyClicks(osszeg, QStringLiteral("5000"));
    ASSERT_TRUE(osszeg->hasFocus());

    uzenetek.torles();
    vagas();
    QTest::keyClick(&f, Qt::Key_F10);
    vagasUzenetei();
    EXPECT_EQ(darab(), 0);
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(f.result(), QDialog::Accepted);

    // The next F10 saves the voucher once.
    uzenetek.valaszok = {false};
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Szeretné most kinyomtatni a pénztárbizonylatot?")});
    EXPECT_EQ(darab(), 1);
}

// A new company's F10: the dialog is disabled while the company is made. After
// the cut it is enabled again, no company was recorded, and F10 makes one.
TEST_P(MegszakitasAblak, CompanyDialogUsableAfterTheCut)
{
    sajatCeg();
    const int elotte = cegekSzama();
    TCegekModForm f(*modul, 0, true);
    f.show();
    ASSERT_TRUE(Aktivalas(&f));
    auto *nev = f.findChild<QLineEdit *>(QStringLiteral("CegnevEdit"));
    nev->setFocus();
    QTest::keyClicks(nev, QStringLiteral("Masodik Bt"));

    uzenetek.torles();
    vagas();
    QTest::keyClick(&f, Qt::Key_F10);
    vagasUzenetei();
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(cegekSzama(), elotte);

    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(cegekSzama(), elotte + 1);
}

// "Cég kiválasztása" cut before the other company's database opens, and in that
// database once the company connection moved there: the main window is usable
// again and the old company stays current, with the company connection on its
// database; the next switch works.
TEST_P(MegszakitasAblak, CompanySwitchLeavesTheOldCompanyCurrent)
{
    const int regi = sajatCeg();
    const QString regiAdatbazis = c().adatbazis();
    CegSzerkeszto sz(*modul);
    CegAdatok masik{0, QStringLiteral("Másik Kft."), QString(), 0};
    ASSERT_TRUE(sz.mentes(masik, {}));
    ASSERT_TRUE(c().kapcsolodas(modul->adatok, regiAdatbazis));
    mm->be.cegId = regi;
    CegbelepesEredmeny belepes;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr, &belepes));
    ArfolyamIdozito idozito{{}};
    TMainForm f(*mm, idozito);
    f.cegBeallitas(belepes, true, QStringLiteral("3.0.0.1500"));
    f.show();
    ASSERT_TRUE(Aktivalas(&f));
    auto *link = f.findChild<QLabel *>(QStringLiteral("CegValasztasLink"));
    ASSERT_TRUE(link && link->isVisible());

    const struct {
        const char *nev;
        std::function<bool(Kapcsolat &)> hol;
    } esetek[] = {
        {"before the other database", {}},
        {"in the other database", [&masik](Kapcsolat &k) { return k.adatbazis() == masik.adatbazis; }},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.nev);
        f.cegValaszto = [&](Munkamenet &m) {
            m.be.cegId = masik.id;
            vagas(e.hol);
            return true;
        };
        uzenetek.torles();
        QTest::mouseClick(link, Qt::LeftButton);
        vagasUzenetei();
        EXPECT_TRUE(f.isEnabled());
        EXPECT_EQ(mm->be.cegId, regi);
        EXPECT_EQ(mm->be.adatbazis, regiAdatbazis);
        EXPECT_EQ(c().adatbazis(), regiAdatbazis);
        EXPECT_TRUE(c().egyErtek(QStringLiteral("SELECT count(*) FROM PENZTARAK")).toInt() > 0);
    }

    f.cegValaszto = [&](Munkamenet &m) {
        m.be.cegId = masik.id;
        return true;
    };
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(mm->be.cegId, masik.id) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(c().adatbazis(), masik.adatbazis);
}

// Before the main window exists: a loss that ends the start is told as the
// end of the start, and a recovery inside a start-up window does not send the
// user back to a main window.
TEST_P(MegszakitasAblak, StartUpLossHasNoMainWindowToGoBackTo)
{
    const auto vesztes = std::make_exception_ptr(AdatbazisHiba(QStringLiteral("server closed the connection"), -1, true));
    kezelo->inditas = true;
    uzenetek.torles();
    kezelo->inditasiHiba(vesztes);
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(uzenetek.szovegek()[0].startsWith(kFigyelem));
    EXPECT_TRUE(uzenetek.szovegek()[0].endsWith(QStringLiteral("A program indítása nem fejeződött be, a program leáll. "
                                                               "Kérem, indítsa el újra a programot!")));
    uzenetek.torles();
    kezelo->kezel(vesztes);
    const QStringList sz = uzenetek.szovegek();
    ASSERT_EQ(sz.size(), 3) << sz.join(u'|').toStdString();
    EXPECT_EQ(sz.mid(1), (QStringList{kHelyreallt, kNemFejezodott}));
    EXPECT_FALSE(leallt);
}

ZSK_MINDKET_MOTORON(MegszakitasAblak);
