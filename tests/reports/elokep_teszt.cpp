// The preview, the printer settings dialog and the list print options on
// real widgets, offscreen; and the rules behind them on plain values.
#include "db/beallitasok.h"
#include "reports/elokep.h"
#include "reports/listanyomtatas.h"
#include "reports/nyomtbeall.h"
#include "settings/ablakkeret.h"
#include "tests/reports/idoszaktabla.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/reports/segito.h"
#include "tests/support/ablakok.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

using namespace zsk;
using namespace zsk::teszt;

namespace {

QString beallitas(const char *nev)
{
    return RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QString::fromUtf8(nev));
}

// Seeds a setting in the group that beallitas() reads. It has to run before RiportElokep(),
// because the stored zoom is what the preview is expected to start with.
void beallit(const char *nev, const char *ertek)
{
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QString::fromUtf8(nev), QString::fromUtf8(ertek));
}

// Shows the window and waits until it is active, which keyboard focus and shortcuts depend on.
// When the wait fails, the ASSERT leaves only this helper and not the calling test, so the caller
// carries on with the failure already recorded.
void aktival(QWidget &w)
{
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Sends one wheel event to the middle of the widget. The angle is in eighths of a degree, so 120
// is one notch of an ordinary wheel. sendEvent() delivers before it returns and takes no
// ownership, so the event can live on the stack and callers can check the effect at once.
void gorgetes(QWidget *w, int fok, Qt::KeyboardModifiers mod)
{
    const QPointF p(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(p, w->mapToGlobal(p), QPoint(), QPoint(0, fok), Qt::NoButton, mod, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(Szabalyok, ZoomStepsStopAtTheirLimits)
{
    // A row gives the mode, the percentage shown, the direction, whether the step is taken and the
    // percentage afterwards. The limit is tested against the value before the step: 495 is below
    // 500 and may go to 505, while 500 itself is refused. Downwards 15 may go to 5, but 10 is
    // refused.
    const struct { NagyitasMod mod; int aktualis; bool nagyit; bool valtozott; int utana; } esetek[] = {
        {NagyitasMod::Szazalek, 495, true, true, 505},
        {NagyitasMod::Szazalek, 505, true, false, 505},
        {NagyitasMod::Szazalek, 500, true, false, 500},
        {NagyitasMod::EgeszOldal, 63, true, true, 73},
        {NagyitasMod::Szazalek, 15, false, true, 5},
        {NagyitasMod::Szazalek, 10, false, false, 10},
        {NagyitasMod::Szaz, 100, false, true, 90},
    };
    for (const auto &e : esetek) {
        Nagyitas n{e.mod, e.aktualis};
        EXPECT_EQ(e.nagyit ? n.nagyit(e.aktualis) : n.kicsinyit(e.aktualis), e.valtozott) << e.aktualis;
        EXPECT_EQ(n.szazalek, e.utana) << e.aktualis;
        // A step taken from a fitted mode turns it into a plain percentage, as 63 in whole-page
        // mode becomes 73 in percentage mode; a refused step must leave the mode as it was.
        EXPECT_EQ(n.mod, e.valtozott ? NagyitasMod::Szazalek : e.mod) << e.aktualis;
    }
    const QSizeF a4(210, 297);
    // At 96 dpi the 210 mm width is 210 / 25.4 * 96 = 793.7 pixels, so a view 794 wide gives 100
    // percent. The view height of 500 plays no part in this mode.
    EXPECT_EQ((Nagyitas{NagyitasMod::OldalSzelesseg, 0}).tenyleges(a4, QSize(794, 500), 96), 100);
    // The 297 mm height is 1122.5 pixels at 96 dpi, and 562 / 1122.5 gives 50 percent. The width
    // alone would allow 100, so the smaller of the two ratios decides.
    EXPECT_EQ((Nagyitas{NagyitasMod::EgeszOldal, 0}).tenyleges(a4, QSize(794, 562), 96), 50);
}

TEST(Szabalyok, PrinterDialogFieldRules)
{
    NyomtatoBeallitas b;
    b.peldany = 3;
    b.margok = {8, 9, 7, 7};
    // Stored page selections and the fields they load into. An empty text means all pages, and
    // "3-" is a range with an open end. A single number loads as the current page, without
    // betoltes() being told which page is current.
    const struct { const char *valasztas; NyomtBeall::OldalMod mod; const char *tol; const char *ig; } betoltesek[] = {
        {"", NyomtBeall::Osszes, "", ""}, {"2", NyomtBeall::Aktualis, "", ""}, {"3-5", NyomtBeall::Resz, "3", "5"},
        {"3-", NyomtBeall::Resz, "3", ""},
    };
    for (const auto &e : betoltesek) {
        const NyomtBeall n = NyomtBeall::betoltes(b, QString::fromLatin1(e.valasztas));
        EXPECT_EQ(n.oldalMod, e.mod) << e.valasztas;
        EXPECT_EQ(n.tol, QString::fromLatin1(e.tol)) << e.valasztas;
        EXPECT_EQ(n.ig, QString::fromLatin1(e.ig)) << e.valasztas;
        EXPECT_EQ(n.peldany, QStringLiteral("3"));
        EXPECT_EQ(n.felso + u'/' + n.also, QStringLiteral("8/9"));
    }
    // What a field becomes when the user leaves it. Copies fall back to 1 for empty, non-numeric,
    // zero and negative input, and a negative margin becomes 0. A page number below 1 becomes 1,
    // but an empty one stays empty, because it marks an open end.
    const struct { QString (*szabaly)(const QString &); const char *be; const char *ki; } elhagyasok[] = {
        {&NyomtBeall::peldanyElhagyas, "0", "1"}, {&NyomtBeall::peldanyElhagyas, "", "1"}, {&NyomtBeall::peldanyElhagyas, "x", "1"},
        {&NyomtBeall::peldanyElhagyas, "-4", "1"}, {&NyomtBeall::peldanyElhagyas, "12", "12"},
        {&NyomtBeall::margoElhagyas, "-3", "0"}, {&NyomtBeall::margoElhagyas, "15", "15"},
        {&NyomtBeall::oldalElhagyas, "", ""}, {&NyomtBeall::oldalElhagyas, "0", "1"}, {&NyomtBeall::oldalElhagyas, "-2", "1"},
        {&NyomtBeall::oldalElhagyas, "7", "7"},
    };
    for (const auto &e : elhagyasok) EXPECT_EQ(e.szabaly(QString::fromLatin1(e.be)), QString::fromLatin1(e.ki)) << e.be;

    NyomtBeall n = NyomtBeall::betoltes(b, QStringLiteral("2"));
    n.duplexValtas(true);
    EXPECT_EQ(n.peldany, QStringLiteral("1"));
    EXPECT_FALSE(n.peldanyEngedelyezett);
    n.peldany = QStringLiteral("4");  // duplex always prints one copy
    EXPECT_EQ(n.eredmeny(b, 2).beallitas.peldany, 1);
    EXPECT_EQ(n.eredmeny(b, 2).oldalValasztas, QStringLiteral("2"));
    EXPECT_FALSE(n.eredmeny(b, 2).margoValtozott);
    n.duplexValtas(false);
    EXPECT_TRUE(n.peldanyEngedelyezett);

    n.oldalMod = NyomtBeall::Resz;
    n.tol = QStringLiteral("3");
    n.ig = QStringLiteral("0");  // counts as empty
    // megerosites() does more than answer: it also tidies the page choice, so it has to run before
    // eredmeny(). With both ends cleared below, it returns true and turns the range into all
    // pages, which gives an empty selection.
    EXPECT_TRUE(n.megerosites());
    EXPECT_EQ(n.eredmeny(b, 1).oldalValasztas, QStringLiteral("3-"));
    n.tol.clear();
    n.ig.clear();
    EXPECT_TRUE(n.megerosites());
    EXPECT_EQ(n.oldalMod, NyomtBeall::Osszes);
    EXPECT_EQ(n.eredmeny(b, 1).oldalValasztas, QString());

    n.margoValtozas();
    EXPECT_FALSE(n.oldalValasztasEngedelyezett);
    n.felso = QStringLiteral("12");
    const NyomtBeall::Eredmeny e = n.eredmeny(b, 1);
    EXPECT_TRUE(e.margoValtozott);
    EXPECT_EQ(e.beallitas.margok, (Margok{12, 9, 7, 7}));
}

// Fixture for the tests that open real windows. Because Elokep() hands out one shared preview,
// TearDown() removes it after each test, before the base class clears up, so that its zoom and
// page state do not reach the next test.
class Ablakok : public AlapTeszt {
protected:
    void TearDown() override
    {
        ElokepTorles();
        AlapTeszt::TearDown();
    }
    // Stands in for the user in modal dialogs. The tests queue one handler in dialogusKezelok for
    // each dialog they expect, in the order the dialogs open, and the handler's return value
    // serves as the dialog's result. Printouts and save questions are recorded in nyomtatasok and
    // mentesek.
    ModalisRogzito modal;
};

TEST_F(Ablakok, PrinterDialogMarginsQuestionAndPageRange)
{
    NyomtatoBeallitas b;
    b.margok = {8, 8, 7, 7};
    {
        TNyomtBeallForm d(b, QStringLiteral("2"));
        aktival(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Nyomtató beállítások"));
        auto *nyomtato = d.findChild<QComboBox *>(QStringLiteral("Nyomtato"));
        EXPECT_EQ(nyomtato->itemText(0), QStringLiteral("Alapértelmezett"));
        EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("AktualisOldal"))->isChecked());
        Kep(d, QStringLiteral("nyomtbeall"));
        // The open list of a drop-down keeps Esc and Enter to itself.
        EXPECT_GT(LenyilokBillentyuvel(&d), 0);

        auto *peldany = d.findChild<QLineEdit *>(QStringLiteral("Peldanyszam"));
        peldany->setText(QStringLiteral("3"));
        d.findChild<QComboBox *>(QStringLiteral("Duplex"))->setCurrentIndex(1);
        EXPECT_EQ(peldany->text(), QStringLiteral("1"));
        EXPECT_FALSE(peldany->isEnabled());

        auto *tol = d.findChild<QLineEdit *>(QStringLiteral("OldalTol"));
        tol->setFocus();
        // Typing into the field has to select the range option by itself. keyClicks() acts as real
        // typing: QLineEdit emits textEdited for it, which setText() would not do.
        QTest::keyClicks(tol, QStringLiteral("3"));
        EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("Resz"))->isChecked());
        QTest::keyClick(&d, Qt::Key_F10);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        const NyomtBeall::Eredmeny e = d.eredmeny(1);
        EXPECT_EQ(e.oldalValasztas, QStringLiteral("3-"));
        EXPECT_EQ(e.beallitas.peldany, 1);
        EXPECT_TRUE(e.beallitas.duplex);
        EXPECT_FALSE(e.margoValtozott);
    }
    {
        TNyomtBeallForm d(b, QStringLiteral("1-2"));
        aktival(d);
        // Setting 60 outright is accepted although the arrows stop at 50, so an extreme value can
        // reach the confirmation question. The bottom margin starts at 41, where 20 more steps
        // would give 61 and the limit of 50 shows.
        d.findChild<MargoMezo *>(QStringLiteral("FelsoMargo"))->setValue(60);
        auto *also = d.findChild<MargoMezo *>(QStringLiteral("AlsoMargo"));
        also->setValue(41);
        // New margins re-paginate: only all pages can be chosen.
        EXPECT_TRUE(d.findChild<QRadioButton *>(QStringLiteral("OsszesOldal"))->isChecked());
        EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("AktualisOldal"))->isEnabled());
        EXPECT_FALSE(d.findChild<QRadioButton *>(QStringLiteral("Resz"))->isEnabled());
        // The arrows stay within 1 to 50.
        also->stepBy(20);
        EXPECT_EQ(also->value(), 50);
        Kep(d, QStringLiteral("nyomtbeall_margo"));

        // The two answers are used up in order: the first F10 is answered with no and the dialog
        // stays open, then the click on the button below is answered with yes and the dialog is
        // accepted.
        uzenetek.valaszok = {false, true};
        QTest::keyClick(&d, Qt::Key_F10);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
        EXPECT_EQ(uzenetek.uzenetek[0].szoveg, QStringLiteral("A szélsőséges margó beállítás hibás nyomtatáshoz vezethet! "
                                                             "Biztos benne, hogy elfogadja a beállításokat?"));
        EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelmeztetés"));
        d.rendbenGomb()->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
        const NyomtBeall::Eredmeny e = d.eredmeny(1);
        EXPECT_TRUE(e.margoValtozott);
        EXPECT_EQ(e.beallitas.margok, (Margok{60, 50, 7, 7}));
        EXPECT_EQ(e.oldalValasztas, QString());
    }
}

TEST_F(Ablakok, PreviewButtonsKeysZoomPagesSettingsAndPrinting)
{
    // The zoom is stored separately for each orientation, and this key serves the list's default
    // one. Starting at 495 puts the preview one step from its upper limit.
    beallit("PreviewForm Zoomsetting (ALLO)", "zsPercentage");
    beallit("PreviewForm ZoomPercentage (ALLO)", "495");
    RegIras(Hatokor::Felhasznalo, QStringLiteral("AblakMeret"), QStringLiteral("PreviewForm"), QStringLiteral("1024x700"));
    ListaRiport r(IdoszakTablaLeiras(2023, 2026));
    r.beallitas.dokumentumNev = r.lista.cim;

    // Set at the very end of the handler. It shows that the preview really opened and that the
    // handler ran through, since otherwise its checks could be skipped without a failure.
    bool lefutott = false;
    modal.dialogusKezelok.push_back([&](QDialog &d) {
        auto &p = static_cast<TPreviewForm &>(d);
        aktival(p);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Nyomtatási előkép"));
        EXPECT_GE(p.minimumWidth(), 1024);
        QStringList feliratok;
        auto *sor = p.findChild<QWidget *>(QStringLiteral("Gombsor"));
        // Walks the layout so that the buttons come in the order they are shown. Items without a
        // widget, such as spacers, give a null pointer here and are passed over.
        for (int i = 0; i < sor->layout()->count(); ++i)
            if (auto *b = qobject_cast<QPushButton *>(sor->layout()->itemAt(i)->widget())) feliratok << b->text();
        EXPECT_EQ(feliratok, (QStringList{QStringLiteral("Első oldal"), QStringLiteral("Előre lapoz"), QStringLiteral("Hátra lapoz"),
                                          QStringLiteral("Utolsó oldal"), QStringLiteral("Igazít &hossz."), QStringLiteral("Igazít &szél."),
                                          QStringLiteral("Nagyítás"), QStringLiteral("Kicsinyítés"), QStringLiteral("&Beállítások"),
                                          QStringLiteral("&PDF készítés"), QStringLiteral("Nyomtatás"), QStringLiteral("Bezárás")}));
        auto *nyomtatas = p.findChild<QPushButton *>(QStringLiteral("Nyomtatas"));
        EXPECT_TRUE(nyomtatas->isDefault());
        EXPECT_EQ(QApplication::focusWidget(), nyomtatas);
        EXPECT_EQ(p.oldalakSzama(), 2);
        EXPECT_EQ(p.findChild<QLabel *>(QStringLiteral("OldalJelzo"))->text(), QStringLiteral("1/2 oldal"));

        // The numeric-pad keys: 495 -> 505, then no further.
        EXPECT_EQ(p.tenylegesNagyitas(), 495);
        QTest::keyClick(&p, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(p.tenylegesNagyitas(), 505);
        QTest::keyClick(&p, Qt::Key_Plus, Qt::KeypadModifier);
        EXPECT_EQ(p.tenylegesNagyitas(), 505);
        QTest::keyClick(&p, Qt::Key_Minus, Qt::KeypadModifier);
        EXPECT_EQ(p.tenylegesNagyitas(), 495);
        // Ctrl + wheel zooms; the wheel alone scrolls.
        QWidget *nezet = p.findChild<QScrollArea *>(QStringLiteral("Terulet"))->viewport();
        // The wheel goes to the scroll area's viewport, where a real one would arrive. One notch
        // down takes 495 to 485; the same notch without Ctrl must leave the zoom as it is.
        gorgetes(nezet, -120, Qt::ControlModifier);
        EXPECT_EQ(p.tenylegesNagyitas(), 485);
        gorgetes(nezet, -120, Qt::NoModifier);
        EXPECT_EQ(p.tenylegesNagyitas(), 485);
        QTest::keyClick(&p, Qt::Key_H, Qt::AltModifier);
        // A button reached by its Alt shortcut is pressed with an animated click, so the effect
        // comes a moment after keyClick() returns and has to be waited for. The same holds for
        // Alt+S, Alt+B and, in the last test, Alt+P.
        EXPECT_TRUE(Bekovetkezik([&] { return p.nagyitasAllapot().mod == NagyitasMod::EgeszOldal; }));
        EXPECT_LT(p.tenylegesNagyitas(), 200);
        Kep(p, QStringLiteral("elokep_egesz_oldal"));
        QTest::keyClick(&p, Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(Bekovetkezik([&] { return p.nagyitasAllapot().mod == NagyitasMod::OldalSzelesseg; }));

        QTest::keyClick(&p, Qt::Key_PageDown);
        EXPECT_EQ(p.aktualisOldal(), 2);
        QTest::keyClick(&p, Qt::Key_PageDown);
        EXPECT_EQ(p.aktualisOldal(), 2);
        QTest::keyClick(&p, Qt::Key_Home);
        EXPECT_EQ(p.aktualisOldal(), 1);
        QTest::keyClick(&p, Qt::Key_End);
        EXPECT_EQ(p.aktualisOldal(), 2);
        QTest::keyClick(&p, Qt::Key_PageUp);
        EXPECT_EQ(p.aktualisOldal(), 1);
        EXPECT_EQ(p.findChild<QLabel *>(QStringLiteral("OldalJelzo"))->text(), QStringLiteral("1/2 oldal"));
        Kep(p, QStringLiteral("elokep"));
        QStringList sugok;
        // The handler refers to the local list, so it is replaced with an empty one right after
        // the key press; left in place, it would outlive that list.
        SugoKezeloBeallitas([&](const QString &t) { sugok << t; });
        QTest::keyClick(&p, Qt::Key_F1);
        SugoKezeloBeallitas({});
        EXPECT_EQ(sugok, QStringList{QStringLiteral("nyomtatas_elokep.htm")});

        // "&Beállítások": pages from 2 on.
        modal.dialogusKezelok.push_back([](QDialog &b) {
            EXPECT_EQ(b.objectName(), QStringLiteral("NyomtBeallForm"));
            b.findChild<QLineEdit *>(QStringLiteral("OldalTol"))->setText(QStringLiteral("2"));
            b.findChild<QRadioButton *>(QStringLiteral("Resz"))->setChecked(true);
            static_cast<TNyomtBeallForm &>(b).rendben();
            return b.result();
        });
        QTest::keyClick(&p, Qt::Key_B, Qt::AltModifier);
        EXPECT_TRUE(Bekovetkezik([&] { return p.oldalValasztas() == QStringLiteral("2-"); }));

        QTest::keyClick(&p, Qt::Key_F9);
        lefutott = true;
        return p.result();
    });
    EXPECT_TRUE(RiportElokep(r));
    EXPECT_TRUE(lefutott);
    ASSERT_EQ(modal.nyomtatasok.size(), 1u);
    EXPECT_EQ(modal.nyomtatasok[0].oldalak, QList<int>{2});
    EXPECT_EQ(modal.nyomtatasok[0].oldalakSzama, 2);
    EXPECT_EQ(modal.nyomtatasok[0].beallitas.peldany, 1);
    EXPECT_EQ(modal.nyomtatasok[0].beallitas.dokumentumNev, QStringLiteral("Gyakran használt időszakok"));
    EXPECT_EQ(modal.dialogusok, (QStringList{QStringLiteral("PreviewForm"), QStringLiteral("NyomtBeallForm")}));
    // The zoom of the orientation is kept; the window size too.
    EXPECT_EQ(beallitas("PreviewForm Zoomsetting (ALLO)"), QStringLiteral("zsPageWidth"));
    // The last fixed percentage was 485, but the preview closes in page-width mode, and the stored
    // percentage is expected to keep its earlier 495.
    EXPECT_EQ(beallitas("PreviewForm ZoomPercentage (ALLO)"), QStringLiteral("495"));
    EXPECT_FALSE(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("AblakMeret"), QStringLiteral("PreviewForm")).isEmpty());
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_F(Ablakok, PreviewIsSharedAndStaysOpenWhenPrintingFails)
{
    beallit("PreviewForm Zoomsetting (FEKVO)", "zsWholePage");
    ListaRiport r(IdoszakTablaLeiras(2024, 2024), Tajolas::Fekvo);
    TPreviewForm *elso = nullptr;
    // With no printer the print button must report the error and leave the preview open and
    // usable, so the handler ends it with Escape and RiportElokep() returns false.
    modal.nyomtatoVan = false;
    modal.dialogusKezelok.push_back([&](QDialog &d) {
        auto &p = static_cast<TPreviewForm &>(d);
        elso = &p;
        aktival(p);
        EXPECT_EQ(p.nagyitasAllapot().mod, NagyitasMod::EgeszOldal);
        EXPECT_EQ(p.oldalakSzama(), 1);
        p.findChild<QPushButton *>(QStringLiteral("Nyomtatas"))->click();
        EXPECT_TRUE(p.isVisible());
        EXPECT_TRUE(p.findChild<QPushButton *>(QStringLiteral("Nyomtatas"))->isEnabled());
        QTest::keyClick(&p, Qt::Key_Escape);
        return p.result();
    });
    EXPECT_FALSE(RiportElokep(r));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("nincs nyomtató")});
    EXPECT_EQ(beallitas("PreviewForm Zoomsetting (FEKVO)"), QStringLiteral("zsWholePage"));
    EXPECT_EQ(beallitas("PreviewForm Zoomsetting (ALLO)"), QString());
    // Closing the preview does not destroy it. Elokep() returns the same object afterwards, so the
    // pointer kept by the handler can still be compared.
    EXPECT_EQ(&Elokep(), elso);
    // The first preview of a user opens maximised.
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("AblakMeret"), QStringLiteral("PreviewForm")), QStringLiteral("MAX"));
}

TEST_F(Ablakok, ListOptionsScreenStoresItsBoxesAndLeadsToThePreview)
{
    ListaRiport r(IdoszakTablaLeiras(2024, 2025));
    modal.dialogusKezelok.push_back([](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Lista nyomtatása"));
        auto *datum = d.findChild<QCheckBox *>(QStringLiteral("ListaDatum"));
        auto *racs = d.findChild<QCheckBox *>(QStringLiteral("SorRacsozas"));
        auto *satir = d.findChild<QCheckBox *>(QStringLiteral("SorSatirozas"));
        EXPECT_EQ(datum->text(), QStringLiteral("Lista dátumának megjelenítése"));
        EXPECT_EQ(racs->text(), QStringLiteral("Sor segéd rácsozás"));
        EXPECT_EQ(satir->text(), QStringLiteral("Sor segéd satírozás"));
        // The date under the content settings, the two row aids under the style settings.
        auto csoport = [](QWidget *w) {
            auto *g = qobject_cast<QGroupBox *>(w->parentWidget());
            return g ? g->title() : QString();
        };
        EXPECT_EQ(csoport(datum), QStringLiteral("Tartalmi beállítások:"));
        EXPECT_EQ(csoport(racs), QStringLiteral("Stílus beállítások:"));
        EXPECT_EQ(csoport(satir), QStringLiteral("Stílus beállítások:"));
        EXPECT_TRUE(datum->isChecked());
        EXPECT_FALSE(racs->isChecked());
        EXPECT_TRUE(satir->isChecked());
        // Both row aids are moved away from their defaults, so the stored 1 and 0 checked later
        // cannot be mere defaults. F10 opens the preview from inside this handler, and the handler
        // queued next runs before d.result() is read.
        racs->setChecked(true);
        satir->setChecked(false);
        aktival(d);
        Kep(d, QStringLiteral("lista_opciok"));
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    modal.dialogusKezelok.push_back([&](QDialog &d) {
        auto &p = static_cast<TPreviewForm &>(d);
        EXPECT_EQ(p.riport(), &r);
        EXPECT_EQ(p.oldalakSzama(), 1);
        p.nyomtatas();
        return p.result();
    });
    EXPECT_TRUE(ListaNyomtatas(r, QStringLiteral("Idoszakok")));
    EXPECT_EQ(r.opciok, (ListaNyomtatasOpciok{true, true, false}));
    EXPECT_EQ(r.beallitas.dokumentumNev, QStringLiteral("Gyakran használt időszakok"));
    auto olvas = [](const char *k) { return RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Nyomtatás"), QString::fromUtf8(k)); };
    EXPECT_EQ(olvas("Idoszakok_dátum"), QStringLiteral("1"));
    EXPECT_EQ(olvas("Idoszakok_rácsozás"), QStringLiteral("1"));
    EXPECT_EQ(olvas("Idoszakok_satírozás"), QStringLiteral("0"));
    EXPECT_EQ(ListaNyomtatasOpciok::betoltes(QStringLiteral("Idoszakok")), (ListaNyomtatasOpciok{true, true, false}));

    // Cancelling the options screen prints nothing and stores nothing new.
    modal.dialogusKezelok.push_back([](QDialog &d) {
        d.findChild<QCheckBox *>(QStringLiteral("ListaDatum"))->setChecked(false);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(ListaNyomtatas(r, QStringLiteral("Idoszakok")));
    EXPECT_EQ(olvas("Idoszakok_dátum"), QStringLiteral("1"));
    EXPECT_EQ(modal.nyomtatasok.size(), 1u);

    // A preview closed without printing leaves the options screen open for another try;
    // the printout closes it.
    modal.dialogusKezelok.push_back([&](QDialog &d) {
        // Handlers are queued just before the key press that opens their dialog. This one closes
        // the first preview without printing; the later one prints, and only then does the options
        // screen accept.
        modal.dialogusKezelok.push_back([](QDialog &) { return int(QDialog::Rejected); });
        QTest::keyClick(&d, Qt::Key_F10);
        EXPECT_NE(d.result(), int(QDialog::Accepted));
        d.findChild<QCheckBox *>(QStringLiteral("SorSatirozas"))->setChecked(true);
        modal.dialogusKezelok.push_back([](QDialog &p) {
            static_cast<TPreviewForm &>(p).nyomtatas();
            return p.result();
        });
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    EXPECT_TRUE(ListaNyomtatas(r, QStringLiteral("Idoszakok")));
    EXPECT_EQ(r.opciok, (ListaNyomtatasOpciok{true, true, true}));
    EXPECT_EQ(modal.nyomtatasok.size(), 2u);
}

TEST_F(Ablakok, DemonstrationPrintoutThroughTheWholePath)
{
    modal.dialogusKezelok.push_back([](QDialog &d) { static_cast<TListaNyomtOpcioForm &>(d).rendben(); return d.result(); });
    modal.dialogusKezelok.push_back([&](QDialog &d) {
        auto &p = static_cast<TPreviewForm &>(d);
        EXPECT_EQ(p.oldalakSzama(), 2);
        const QStringList elso = p.oldalak()[0].szovegek();
        EXPECT_TRUE(elso.contains(QStringLiteral("Szűrőfeltételek:")));
        EXPECT_TRUE(elso.contains(QStringLiteral("az év 2023 - 2026.")));
        EXPECT_TRUE(elso.contains(QStringLiteral("Időszakok száma: 76")));
        // "&PDF készítés" from the preview.
        modal.fajlnevek = {ut(QStringLiteral("bemutato.pdf"))};
        uzenetek.valaszok = {false};
        QTest::keyClick(&p, Qt::Key_P, Qt::AltModifier);
        // The button press is delayed and the question about opening the file follows the save, so
        // the wait ends only when the save is recorded and the queued answer has been used.
        // Rejecting the preview earlier would cut this short.
        EXPECT_TRUE(Bekovetkezik([&] { return !modal.mentesek.empty() && uzenetek.valaszok.empty(); }));
        p.reject();
        return p.result();
    });
    // The handler does not activate the preview itself, so the shared window is shown and made
    // active here, before the run, to let Alt+P reach its button.
    aktival(Elokep());
    EXPECT_FALSE(IdoszakTablaNyomtatas(2023, 2026));
    EXPECT_TRUE(PdfSzoveg(ut(QStringLiteral("bemutato.pdf"))).contains(QStringLiteral("2/2 oldal")));
    EXPECT_EQ(modal.mentesek.back().javasoltNev, QStringLiteral("Gyakran használt időszakok.pdf"));
}
