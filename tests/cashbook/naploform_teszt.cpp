// The change log's windows offscreen, driven by keys: a voucher's history from
// the register (Alt+T), the administrator's log window with its filter, its
// printout and workbook, and the check that names a broken row.
#include "cashbook/naploform.h"
#include "cashbook/regisztermodell.h"
#include "cashbook/zsebkasszanyilvform.h"
#include "db/beallitasok.h"
#include "db/naplo.h"
#include "penztarkozos.h"
#include "reports/elokep.h"
#include "reports/listanyomtatas.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/reports/segito.h"
#include "tests/support/ablakok.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// Opens the change log's windows on a small book and works them by key presses, as a user would.
// SetUp writes two desks and two vouchers as the administrator, then changes one voucher as
// another user, so the log holds rows from two people. The test parameter is the database engine,
// and expectations that differ between engines branch on GetParam(). A modal window is handled by
// a function given to ModalisAblakban before the key that opens it, since that key press has to
// find its handler waiting. The form is activated again before later keys.
class NaploAblak : public PenztarTeszt {
protected:
    void SetUp() override
    {
        // The base goes first, because the rest needs its database connection. A skip or a fatal
        // failure in there leaves the base method alone, so it has to be asked about here, or the
        // lines below would run without a database.
        PenztarTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mm = rendszergazda(ora);
        mm->be.cegnev = QStringLiteral("Próba Kft.");
        // The name, workstation and company for the log come from this environment. It is
        // refreshed before the first desk is written, so the early rows carry the administrator's
        // name, which the history test expects in its first row.
        NaploKornyezetFrissites(*mm);
        mm->be.penztarId = penztar({.nev = QStringLiteral("Házipénztár")});
        masik = penztar({.nev = QStringLiteral("Bolt")});
        id = bizonylat(mm->be.penztarId, "B", QDate(2024, 3, 5), 1200);
        // This voucher belongs to the other desk, so that a filter on "Házipénztár" has a voucher
        // row to leave out.
        bizonylat(masik, "K", QDate(2024, 3, 6), 300);
        // The voucher changed by another user on another workstation.
        NaploKornyezetBeallitas({QStringLiteral("kovacs"), QStringLiteral("MASIK-GEP"), mm->be.cegnev});
        auto b = BizonylatOlvasas(c(), id);
        // Date, number and buildno are taken before the edit, because the save wants them beside
        // the changed voucher as the state it was read in.
        const Eredeti e{b->datum, b->sorszam, b->buildno};
        b->ugyfelnev = QStringLiteral("Új Név Kft.");
        // The single item and the total move together, 1200 to 1500, so the voucher still adds up.
        // The history is later expected to list both, once as income and once as the amount of
        // item 1.
        b->tetelek[0].osszeg = b->osszesen = Penz::egeszbol(1500);
        EXPECT_EQ(BizonylatMentes(c(), *b, e), MentesEredmeny::Rendben);
        // Back to the administrator, so that whatever the tests do themselves does not go under
        // "kovacs".
        NaploKornyezetFrissites(*mm);
    }
    void TearDown() override
    {
        // Undone before the base's own clean-up, in the reverse order of SetUp. The clock is reset
        // while the member `ora` still exists, as members are destroyed after TearDown.
        NaploKornyezetBeallitas({});
        OraBeallitas(nullptr);
        PenztarTeszt::TearDown();
    }
    // ASSERT_TRUE needs a function that returns void, hence a helper without a result.
    static void mutat(QWidget &f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        // Activation arrives through the event loop, so it has to be waited for. Focus and key
        // presses in the tests count on an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Reads one column from top to bottom as displayed text, so a comparison with a list checks
    // the order of the rows as well as their content.
    static QStringList oszlop(const KimutatasAblak &f, NO o)
    {
        QStringList r;
        for (int i = 0; i < f.modell().rowCount(); ++i) r << f.modell().index(i, int(o)).data().toString();
        return r;
    }
    TesztOra ora; // 7 March 2024
    // Made from `ora` in SetUp and declared after it, so it is destroyed first.
    std::unique_ptr<Munkamenet> mm;
    int masik = 0;
    // The voucher with two rows in the log, its creation and its change; both come up in its
    // history.
    qint64 id = 0;
};
ZSK_MINDKET_MOTORON(NaploAblak);

TEST_P(NaploAblak, AltTInTheRegisterShowsTheVouchersHistory)
{
    TZsebkasszanyilvForm f(*mm);
    f.varakozas = [](int) {};
    f.frissites();
    mutat(f);
    // The key is named where the action is offered.
    auto *menu = f.findChild<QAction *>(QStringLiteral("TortenetMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->toolTip().startsWith(QStringLiteral("Alt+T")));
    // The position is asked after frissites() and turned into a model index, so the history opened
    // is that of voucher `id` whatever order the register shows.
    f.lista()->setCurrentIndex(f.modell().index(f.regiszter().pozicio(id), 0));
    f.lista()->setFocus();

    // The expectations sit inside the handler, so if the window never opened none of them would
    // run and the test would pass. This flag, checked after the key press, rules that out.
    bool latta = false;
    ModalisAblakban(QStringLiteral("BizonylatTortenetForm"), [&](QWidget *w) {
        latta = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("A bizonylat változástörténete (2024-00001)"));
        auto *l = w->findChild<QTableWidget *>(QStringLiteral("TortenetLista"));
        ASSERT_NE(l, nullptr);
        // One row for the creation and one for the change, the oldest first.
        ASSERT_EQ(l->rowCount(), 2);
        EXPECT_EQ(l->item(0, 4)->text(), QStringLiteral("Bizonylat rögzítése"));
        EXPECT_EQ(l->item(0, 1)->text(), QStringLiteral("Rendszergazda"));
        EXPECT_TRUE(l->item(0, 5)->text().contains(QStringLiteral("Név: „Kovács”"))) << l->item(0, 5)->text().toStdString();
        EXPECT_EQ(l->item(1, 4)->text(), QStringLiteral("Bizonylat módosítása"));
        EXPECT_EQ(l->item(1, 1)->text(), QStringLiteral("kovacs"));
        EXPECT_EQ(l->item(1, 3)->text(), QStringLiteral("MASIK-GEP"));
        // The server's own word on who signed in stands beside the name the workstation gave.
        EXPECT_EQ(l->isColumnHidden(2), GetParam() == Motor::Sqlite);
        if (GetParam() == Motor::Postgres) {
            EXPECT_EQ(l->item(1, 2)->text(), qEnvironmentVariable("ZSK_TESZT_PG_USER"));
        }
        // The embedded engine takes the program's clock, the server its own.
        if (GetParam() == Motor::Sqlite) {
            EXPECT_EQ(l->item(1, 0)->text(), QStringLiteral("2024.03.07. 10:00:00"));
        }
        // Only what changed, in the desk's display.
        const QString v = l->item(1, 5)->text().replace(QLocale().groupSeparator(), QStringLiteral(" "));
        EXPECT_EQ(v, QStringLiteral("Név: „Kovács” → „Új Név Kft.”; Bevétel: 1 200 → 1 500; Összeg (1): 1 200 → 1 500"));
        // A picture is saved only when the variable names a folder. The engine's name is part of
        // the file name, so the runs on the two engines don't overwrite each other's picture.
        if (const QByteArray k = qgetenv("ZSK_KEPERNYOKEPEK"); !k.isEmpty())
            w->grab().save(QString::fromLocal8Bit(k) + QStringLiteral("/tortenet_") + MotorNev(motor()) + QStringLiteral(".png"));
        // Closes the modal window, which lets the Alt+T key press below return.
        QTest::keyClick(w, Qt::Key_Escape);
    });
    QTest::keyClick(f.lista(), Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(latta);
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
}

TEST_P(NaploAblak, TheLogWindowFiltersPrintsExportsAndChecks)
{
    // "Nincs dátum szűrés": the server stamps the rows with its own clock, not the test's.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Szűrés dátum intervallum"), QStringLiteral("-"));
    TNaploForm f(*mm);
    f.frissites();
    mutat(f);
    // Every row: the desks' and the vouchers' creation among them.
    const QStringList esemenyek = oszlop(f, NO::Esemeny);
    // One for each voucher, in both desks. The change made by "kovacs" is a different event and
    // does not count here.
    EXPECT_EQ(esemenyek.count(QStringLiteral("Bizonylat rögzítése")), 2);
    EXPECT_EQ(esemenyek.count(QStringLiteral("Pénztár létrehozása")), 2);

    // F4: only vouchers of "Házipénztár", ticked with the keyboard.
    ModalisAblakban(QStringLiteral("NaploSzuresForm"), [](QWidget *d) {
        // Ticks an entry the way a user does, by making it current and pressing Space. The entry
        // must match exactly once, which also guards the first() below.
        auto jelol = [d](const char *lista, const QString &elem) {
            auto *l = d->findChild<QListWidget *>(QString::fromLatin1(lista));
            ASSERT_NE(l, nullptr);
            const QList<QListWidgetItem *> t = l->findItems(elem, Qt::MatchExactly);
            ASSERT_EQ(t.size(), 1) << elem.toStdString();
            l->setFocus();
            l->setCurrentItem(t.first());
            QTest::keyClick(l, Qt::Key_Space);
        };
        jelol("PenztarakLista", QStringLiteral("Házipénztár"));
        // Two events ticked in one list let either through, while the desk has to match too.
        // Without the desk there would be three rows, two creations and a change; with it the
        // creation in "Bolt" drops out and two remain.
        jelol("EsemenyekLista", QStringLiteral("Bizonylat rögzítése"));
        jelol("EsemenyekLista", QStringLiteral("Bizonylat módosítása"));
        QTest::keyClick(d, Qt::Key_F10);
    });
    QTest::keyClick(f.lista(), Qt::Key_F4);
    // The modal window took the activation away. The form has to get it back before the next key
    // press.
    ASSERT_TRUE(Aktivalas(&f));
    EXPECT_EQ(oszlop(f, NO::Esemeny), (QStringList{QStringLiteral("Bizonylat rögzítése"), QStringLiteral("Bizonylat módosítása")}));
    EXPECT_EQ(oszlop(f, NO::Felhasznalo), (QStringList{QStringLiteral("Rendszergazda"), QStringLiteral("kovacs")}));
    EXPECT_EQ(oszlop(f, NO::Penztar), (QStringList{QStringLiteral("Házipénztár"), QStringLiteral("Házipénztár")}));
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("SzurtFelirat"))->isVisible());
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("A cég változásnaplója (2 sor)")));

    // F9: the printout in the list's columns with the filter's description, and from the preview a PDF file.
    ModalisRogzito rog;
    QStringList lapok;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("naplo.pdf"));
    // The answers are laid out before F9: the file name for the PDF, and a "no" to the question
    // whether to open it, so no viewer is started.
    rog.fajlnevek = {pdf};
    uzenetek.valaszok = {false};
    // The handlers are queued in the order the dialogs come up, print options first and preview
    // second. Each casts to the form it expects, so the order has to hold.
    rog.dialogusKezelok.push_back([](QDialog &d) {
        static_cast<TListaNyomtOpcioForm &>(d).rendben();
        return d.result();
    });
    rog.dialogusKezelok.push_back([&lapok](QDialog &d) {
        auto &elokep = static_cast<TPreviewForm &>(d);
        // The texts are collected while the preview is open, then joined with "|", so that a
        // search for "kovacs|MASIK-GEP" also proves that the two cells follow each other.
        for (const RiportOldal &o : elokep.oldalak()) lapok << o.szovegek();
        elokep.pdfKeszites();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(f.lista(), Qt::Key_F9);
    ASSERT_TRUE(Aktivalas(&f));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Szeretné most megnyitni a PDF dokumentumot?")});
    const QString nyomtatott = lapok.join(u'|');
    // The server engine has one more column, the role that signed in, just as the history window
    // shows it there and hides it on the embedded engine.
    const char *fejlec = GetParam() == Motor::Sqlite ? "Sorszám|Időpont|Felhasználó|Munkaállomás|Esemény|Pénztár|Változás|Hash"
                                                     : "Sorszám|Időpont|Felhasználó|Szerepkör|Munkaállomás|Esemény|Pénztár|Változás|Hash";
    for (const char *resz : {"A cég változásnaplója", fejlec, GetParam() == Motor::Sqlite ? "kovacs|MASIK-GEP" : "kovacs|zsk_teszt|MASIK-GEP",
                             "az esemény \"Bizonylat rögzítése\", \"Bizonylat módosítása\"", "a pénztár \"Házipénztár\"."})
        EXPECT_TRUE(nyomtatott.contains(QString::fromUtf8(resz))) << resz << "\n" << nyomtatott.toStdString();
    // Each row's hash begins on the paper, the whole head under the page.
    const NaploSor modositas = BizonylatTortenet(c(), id).back();
    EXPECT_TRUE(nyomtatott.contains(u'|' + modositas.hash.left(16) + u'|')) << nyomtatott.toStdString();
    // Read after the printing, so the match would fail if the printout itself had added a row to
    // the log.
    const NaploFej fej = NaploFejLekerdezes(c());
    EXPECT_TRUE(nyomtatott.contains(QStringLiteral("A napló feje a nyomtatáskor: %1. sor, %2").arg(fej.sorszam).arg(fej.hash)))
        << nyomtatott.toStdString();
    // The file holds what the preview showed, every hash as it is.
    if (const QString t = PdfSzoveg(pdf); !t.isEmpty()) {
        EXPECT_TRUE(t.contains(QStringLiteral("A napló feje a nyomtatáskor: %1. sor, %2").arg(fej.sorszam).arg(fej.hash))) << t.toStdString();
        EXPECT_TRUE(t.contains(modositas.hash.left(16))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("MASIK-GEP"))) << t.toStdString();
    } else {
        EXPECT_TRUE(QFileInfo(pdf).size() > 0);
    }

    // Alt+X: the rows as shown, hashes included.
    const QString xlsx = dir.filePath(QStringLiteral("naplo.xlsx"));
    rog.fajlnevek = {xlsx};
    uzenetek.valaszok = {false};
    QTest::keyClick(f.lista(), Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(Aktivalas(&f));
    QProcess p;
    // A workbook is a zip archive, and a cell's text may stand in the shared strings or in the
    // sheet itself. Both parts are written to standard output and searched together.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/worksheets/sheet1.xml")});
    p.waitForFinished();
    const QString munkalap = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(munkalap.contains(QStringLiteral("MASIK-GEP")));
    // The workbook is held to the whole hash, where the paper shows 16 digits in a row.
    EXPECT_TRUE(munkalap.contains(BizonylatTortenet(c(), id).back().hash)) << munkalap.toStdString();

    // Alt+E: the check of a whole log, then of one rewritten behind the program's back; no head typed in.
    const auto ellenorzes = [&](Uzenet::Tipus tipus, const QString &resz) {
        // Cleared first, so that the single message counted below is the one of this check.
        uzenetek.torles();
        ModalisAblakban(QStringLiteral("NaploFejekForm"), [](QWidget *d) { QTest::keyClick(d, Qt::Key_F10); });
        ASSERT_TRUE(Aktivalas(&f));
        QTest::keyClick(f.lista(), Qt::Key_E, Qt::AltModifier);
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
        EXPECT_EQ(uzenetek.uzenetek[0].tipus, tipus);
        EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("A cég naplójának ellenőrzése"));
        EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(resz)) << uzenetek.uzenetek[0].szoveg.toStdString();
    };
    ellenorzes(Uzenet::Tajekoztatas, QStringLiteral("A napló ép."));
    // The row is changed directly in the table while its stored hash stays as it was. This comes
    // after the printout and the export, because from here on the log remains broken.
    NaplotKezzelIr(c(), QStringLiteral("UPDATE NAPLO SET UTANA = '{}' WHERE SORSZAM = 3"));
    ellenorzes(Uzenet::Figyelmeztetes, QStringLiteral("Az első hibás sor: 3."));

    // The system's log: the filter switches the lists with it.
    ModalisAblakban(QStringLiteral("NaploSzuresForm"), [](QWidget *d) {
        auto *r = d->findChild<QRadioButton *>(QStringLiteral("RendszerNaplo"));
        r->setFocus();
        QTest::keyClick(r, Qt::Key_Space);
        // The lists follow the radio button at once, before F10 accepts the filter: desks are
        // disabled and the events become those of the system's log.
        EXPECT_FALSE(d->findChild<QWidget *>(QStringLiteral("Penztarak"))->isEnabled());
        EXPECT_TRUE(d->findChild<QListWidget *>(QStringLiteral("EsemenyekLista"))->findItems(QStringLiteral("Sikertelen bejelentkezés"), Qt::MatchExactly).size() == 1);
        QTest::keyClick(d, Qt::Key_F10);
    });
    ASSERT_TRUE(Aktivalas(&f));
    QTest::keyClick(f.lista(), Qt::Key_F4);
    EXPECT_TRUE(f.windowTitle().startsWith(QStringLiteral("A rendszer változásnaplója")));
}

TEST_P(NaploAblak, TheCheckComparesHeadsTypedFromThePrintedReport)
{
    TNaploForm f(*mm);
    f.frissites();
    mutat(f);
    const NaploFej fej = NaploFejLekerdezes(c());
    // As the paper shows it: thousands grouped, the hash cut after its first digits.
    const QString papir = QStringLiteral("Változásnapló: %1. sor, %2…").arg(QLocale(QLocale::Hungarian).toString(fej.sorszam), fej.hash.left(20));
    QString rossz = fej.hash.left(16);
    // Changes the last of the 16 digits whatever it was: "0" becomes "1", anything else becomes
    // "0". The other 15 stay right, so one wrong digit has to be enough for a warning.
    rossz[15] = rossz[15] == u'0' ? u'1' : u'0';
    const struct {
        QString gepelt;
        bool ep;
    } esetek[] = {{papir, true}, {QStringLiteral("%1: %2").arg(fej.sorszam).arg(rossz), false}};
    for (const auto &e : esetek) {
        uzenetek.torles();
        ASSERT_TRUE(Aktivalas(&f));
        bool latta = false;
        ModalisAblakban(QStringLiteral("NaploFejekForm"), [&](QWidget *d) {
            latta = true;
            auto *mezo = d->findChild<QPlainTextEdit *>(QStringLiteral("FejekMezo"));
            ASSERT_NE(mezo, nullptr);
            ASSERT_TRUE(mezo->hasFocus());
            // A line that names no head is refused where it was typed.
            QTest::keyClicks(mezo, QStringLiteral("12 abc"));
            // "12 abc" has a number but no hash. F10 must leave the window open with one message,
            // which is then cleared so that the count after the check starts from nothing.
            QTest::keyClick(d, Qt::Key_F10);
            EXPECT_TRUE(d->isVisible());
            ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
            EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.startsWith(QStringLiteral("A(z) 1. sor nem olvasható napló fejként: „12 abc”")));
            uzenetek.torles();
            mezo->clear();
            Gepeles(mezo, e.gepelt);
            QTest::keyClick(d, Qt::Key_F10);
        });
        QTest::keyClick(f.lista(), Qt::Key_E, Qt::AltModifier);
        EXPECT_TRUE(latta);
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
        const QString szoveg = uzenetek.uzenetek[0].szoveg;
        EXPECT_EQ(uzenetek.uzenetek[0].tipus, e.ep ? Uzenet::Tajekoztatas : Uzenet::Figyelmeztetes) << szoveg.toStdString();
        if (!e.ep) {
            // The warning has to name the typed head by its row number, so the user can tell which
            // line of several did not match.
            EXPECT_TRUE(szoveg.contains(QStringLiteral("Kézzel megadott fej (%1. sor").arg(fej.sorszam))) << szoveg.toStdString();
            EXPECT_TRUE(szoveg.contains(QStringLiteral("legkésőbb a(z)"))) << szoveg.toStdString();
        }
    }
    // Esc: no check at all.
    uzenetek.torles();
    // The last row number before Esc. The same number afterwards shows that a cancelled check
    // leaves nothing in the log, just as it shows no message.
    const qint64 sorok = NaploFejLekerdezes(c()).sorszam;
    ASSERT_TRUE(Aktivalas(&f));
    ModalisAblakban(QStringLiteral("NaploFejekForm"), [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); });
    QTest::keyClick(f.lista(), Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(NaploFejLekerdezes(c()).sorszam, sorok);
}
