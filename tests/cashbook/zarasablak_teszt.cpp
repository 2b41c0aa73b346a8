// The closing and cash report windows offscreen, typed into as a bookkeeper
// does: the closing date and its report period, reopening, counting notes
// until the footer turns green, the printed report as PDF, and the register's
// daily report asking for its day first.
#include "cashbook/penztarjelentesform.h"
#include "cashbook/zsebkasszanyilvform.h"
#include "cashbook/zsebkasszazarasform.h"
#include "db/naplo.h"
#include "db/ora.h"
#include "penztarkozos.h"
#include "reports/elokep.h"
#include "settings/datummezo.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/reports/segito.h"
#include "tests/support/modellellenor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// Drives the closing window, the cash report window and the register with key presses, then checks
// widgets, messages and database rows. Each test starts from one desk whose balance comes to 25
// 000 Ft. Modal dialogs and questions would block the key press that opens them, so their handlers
// and answers are queued beforehand in ModalisRogzito and uzenetek.valaszok, and are used up in
// order. Whatever a test wants to know about a modal dialog has to be copied out inside its
// handler.
class ZarasAblak : public PenztarTeszt {
protected:
    void SetUp() override
    {
        PenztarTeszt::SetUp();
        // The same check in the base class leaves the base SetUp() alone. Without it here, a
        // skipped engine would go on to use a database that was not opened.
        if (IsSkipped() || HasFatalFailure()) return;
        mm = rendszergazda(ora);
        mm->be.penztarId = penztar({.nev = QStringLiteral("Házipénztár"), .nyito = 1000});
        c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET CIMLETEK = ? WHERE ID = ?"), {AlapCimletek(QStringLiteral("Ft")), mm->be.penztarId});
        // 1 000 opening + 24 000 − 500 + 500 = 25 000. The two vouchers of 5 March cancel out, so
        // that day opens and closes with the same amount.
        bizonylat(mm->be.penztarId, "B", QDate(2024, 3, 1), 24000);
        bizonylat(mm->be.penztarId, "K", QDate(2024, 3, 5), 500);
        bizonylat(mm->be.penztarId, "B", QDate(2024, 3, 5), 500);
    }
    void TearDown() override
    {
        // The random source is static and would stay in force for the tests that follow.
        TPenztarjelentesForm::veletlenForrasBeallitas({});
        PenztarTeszt::TearDown();
    }
    // Finds a widget by object name and type. It gives null when either does not match, and most
    // callers use the result at once.
    template <class T> static T *w(QWidget &f, const char *nev) { return f.findChild<T *>(QString::fromLatin1(nev)); }
    // Replaces the text of a field and leaves it. Backspace is needed because an empty s types
    // nothing and would keep the old text. Tab matters because the closing window updates its
    // period when the date field is left.
    static void beir(QLineEdit *e, const QString &s)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, s);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // A count typed into the current row: the first key opens the editor.
    static void darab(QTableView *lista, const QString &s)
    {
        // s must not be empty. The first key goes to the list. The editor it opens then has the
        // focus, so the remaining digits and Return are sent to whichever widget is focused.
        QTest::keyClick(lista, s.at(0).toLatin1());
        QTest::keyClicks(QApplication::focusWidget(), s.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Reads the closing date from the database, not from the window. An open desk gives an invalid
    // date.
    QDate lezart()
    {
        return DatumErtek(c().egyErtek(QStringLiteral("SELECT LEZARTIDOSZAK FROM PENZTARAK WHERE ID = ?"), {mm->be.penztarId}));
    }
    // rendszergazda() passes its address to OraBeallitas(), so it is a member and not a local of
    // SetUp(): the windows ask for the time during the whole test.
    TesztOra ora; // 7 March 2024
    std::unique_ptr<Munkamenet> mm;
};
ZSK_MINDKET_MOTORON(ZarasAblak);

TEST_P(ZarasAblak, ClosingDateLeadsTheReportPeriodAndClosingOpensTheReport)
{
    ModalisRogzito modalis;
    QString jelentesCim, jelentesZaro;
    // Notes what the report window shows, then rejects it so that nothing is printed. The group
    // separator of the locale is replaced by a plain space to compare with an ordinary literal.
    modalis.dialogusKezelok.push_back([&](QDialog &d) {
        jelentesCim = d.windowTitle();
        jelentesZaro = w<QLabel>(d, "ZaroEgyenlegLabel")->text().replace(QLocale().groupSeparator(), QStringLiteral(" "));
        return int(QDialog::Rejected);
    });
    TZsebkasszaZarasForm f(*mm);
    ASSERT_TRUE(f.megnyithato());
    f.show();
    // Focus is checked below, and QApplication::focusWidget() is meaningful only once the window
    // is active.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto *zaras = w<DatumEdit>(f, "ZarasDatum");
    auto *tol = w<DatumEdit>(f, "JelentesTol");
    auto *ig = w<DatumEdit>(f, "JelentesIg");
    auto *kapcsolo = w<QCheckBox>(f, "JelentesKapcsolo");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pénztár zárása"));
    EXPECT_EQ(w<QLabel>(f, "PenztarNevLabel")->text(), QStringLiteral("PÉNZTÁR NEVE: Házipénztár"));
    EXPECT_EQ(QApplication::focusWidget(), zaras);
    // The test clock's day is offered for closing, and the report period begins with the first of
    // that month.
    EXPECT_EQ(zaras->datum(), QDate(2024, 3, 7));
    EXPECT_EQ(tol->datum(), QDate(2024, 3, 1));
    EXPECT_TRUE(kapcsolo->isChecked());
    Kep(f, QStringLiteral("zaras"));

    // Leaving the closing date moves the report period; a date after today is refused.
    beir(zaras, QStringLiteral("2024.02.20"));
    // The period follows the closing date: from the first day of its month to the date itself.
    EXPECT_EQ(tol->datum(), QDate(2024, 2, 1));
    EXPECT_EQ(ig->datum(), QDate(2024, 2, 20));
    // One day after the test clock's today. The refused date must not reach the period, which
    // stays at 20 February.
    beir(zaras, QStringLiteral("2024.03.08"));
    EXPECT_FALSE(zaras->ervenyes());
    EXPECT_EQ(ig->datum(), QDate(2024, 2, 20));
    // Drops what was recorded so far, so that the exact list compared after F10 starts empty.
    uzenetek.torles();
    // Emptied: no period, the report switched off and its dates disabled.
    beir(zaras, QString());
    EXPECT_FALSE(kapcsolo->isChecked());
    EXPECT_FALSE(tol->isEnabled());
    EXPECT_FALSE(tol->datum().isValid());
    beir(zaras, QStringLiteral("2024.03.06"));
    // Typing a date again does not switch the report back on. Space toggles the box, so finding it
    // checked afterwards also shows that it was off.
    QTest::keyClick(kapcsolo, Qt::Key_Space);
    ASSERT_TRUE(kapcsolo->isChecked());
    EXPECT_TRUE(ig->isEnabled());
    EXPECT_EQ(tol->datum(), QDate(2024, 3, 1));

    // F10: the question, closing, its success text, then the periodic report of March to the 6th.
    uzenetek.valaszok = {true};
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{ZarasKerdes(), QStringLiteral("A zárás sikeresen befejeződött!")}));
    // The handler rejected the report, yet the closing window is accepted: the closing is already
    // stored and does not depend on printing.
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(lezart(), QDate(2024, 3, 6));
    EXPECT_EQ(modalis.dialogusok, QStringList{QStringLiteral("PenztarjelentesForm")});
    EXPECT_EQ(jelentesCim, QStringLiteral("Időszaki pénztárjelentés nyomtatása"));
    // All three vouchers fall on or before 6 March, so the full 25 000 is the closing balance.
    EXPECT_EQ(jelentesZaro, QStringLiteral("Záró egyenleg (2024.03.06.): 25 000 Ft"));
}

TEST_P(ZarasAblak, ReopeningWithAnEmptyDate)
{
    // Stored before the window is built, so that it finds a closed desk to reopen.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 3, 5), mm->be.penztarId});
    ModalisRogzito modalis;
    TZsebkasszaZarasForm f(*mm);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    beir(w<DatumEdit>(f, "ZarasDatum"), QString());
    // The first F10 is answered no: the date stays and the window remains open for the second,
    // which is answered yes.
    uzenetek.valaszok = {false, true};
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(lezart(), QDate(2024, 3, 5));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{FeloldasKerdes(), FeloldasKerdes(), QStringLiteral("A zárás feloldása sikeresen befejeződött!")}));
    EXPECT_FALSE(lezart().isValid());
    // An empty date leaves no period to report on, so reopening ends without the report window.
    EXPECT_TRUE(modalis.dialogusok.isEmpty());
}

TEST_P(ZarasAblak, CountingTurnsTheFooterGreenAndPrints)
{
    const Penztar p = *PenztarOlvasas(c(), mm->be.penztarId);
    ModalisRogzito modalis;
    TPenztarjelentesForm f(*mm, JelentesAdatOlvasas(c(), p, QDate(2024, 3, 1), QDate(2024, 3, 7), true));
    ModellEllenor ellenor(f.lista()->model());
    ASSERT_TRUE(f.megnyithato());
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Időszaki pénztárjelentés nyomtatása"));
    QTableView *lista = f.lista();
    auto *lablec = w<QLabel>(f, "OsszesenLabel");
    EXPECT_EQ(QApplication::focusWidget(), lista);
    EXPECT_FALSE(lablec->property("egyezik").toBool());

    // A count of 8 characters or more is nothing.
    lista->setCurrentIndex(lista->model()->index(0, 1));
    // Exactly 8 characters, the shortest count that is dropped. The row keeps 0, but Enter still
    // moves on.
    darab(lista, QStringLiteral("12345678"));
    EXPECT_EQ(f.jelentes().cimletek()[0].darab, 0);
    // Enter stores and moves down: 2 × 10 000, then 1 × 5 000.
    EXPECT_EQ(lista->currentIndex().row(), 1);
    // Typed without choosing a row: the previous Enter left the cursor on the 10 000 row. 2 × 10
    // 000 = 20 000 is still 5 000 short, so the footer must not turn yet.
    darab(lista, QStringLiteral("2"));
    EXPECT_EQ(lista->model()->index(1, 1).data().toString(), QStringLiteral("2 db"));
    EXPECT_FALSE(lablec->property("egyezik").toBool());
    // F10 before the count matches is refused.
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{PenztarJelentes::elteresUzenet()});
    EXPECT_TRUE(modalis.dialogusok.isEmpty());
    lista->setCurrentIndex(lista->model()->index(2, 1));
    // The list needs the focus back after the message, or the digit would not open an editor.
    lista->setFocus();
    darab(lista, QStringLiteral("1"));
    // 2 × 10 000 + 1 × 5 000 = 25 000, the closing balance.
    EXPECT_TRUE(lablec->property("egyezik").toBool());
    EXPECT_EQ(lablec->text().replace(QLocale().groupSeparator(), QStringLiteral(" ")), QStringLiteral("25 000 Ft"));
    EXPECT_EQ(lablec->palette().color(QPalette::Window).green(), 0xf0);
    Kep(f, QStringLiteral("penztarjelentes"));

    // The report as printed: a PDF looked at as text (and kept as a picture when asked).
    PenztarjelentesRiport r(f.jelentes());
    r.sor1 = QStringLiteral("Minta Kereskedelmi Kft.");
    r.sor2 = QStringLiteral("1111 Budapest, Fő utca 1.");
    r.verzio = QStringLiteral("3.0.0.1500");
    const QString pdf = ut(QStringLiteral("jelentes.pdf"));
    ASSERT_TRUE(PdfIras(r.oldalak(), r.tajolas(), pdf, true, JelentesDokumentumNev(f.jelentes())));
    const QString szoveg = PdfSzoveg(pdf);
    // The contents are checked only when text could be read from the PDF; the writing itself was
    // asserted above.
    if (!szoveg.isEmpty()) {
        for (const char *resz : {"Időszaki pénztárjelentés", "2024-3-7-N7", "Záró egyenleg címletenként", "Nyitó egyenleg:", "ORBIVANTEX Zsebkassza Standard"})
            EXPECT_TRUE(szoveg.contains(QString::fromUtf8(resz))) << resz;
    }
    if (const QString mappa = qEnvironmentVariable("ZSK_KEPEK_MAPPA"); !mappa.isEmpty()) PdfKep(pdf, 1, 110, mappa).save(mappa + QStringLiteral("/penztarjelentes_pdf.png"));

    // A PDF made in the preview, then "Bezárás": nothing was printed, so the
    // window stays for another try; printing closes it.
    const QString pdf2 = ut(QStringLiteral("jelentes2.pdf"));
    // The file name handed over when the first preview asks where to save its PDF.
    modalis.fajlnevek.push_back(pdf2);
    // Two handlers for two presses of F10: the first preview makes a PDF and is rejected, the
    // second prints and returns its own result. The casts rely on this order, and the list of
    // dialog names further down confirms that both were previews.
    modalis.dialogusKezelok.push_back([](QDialog &d) {
        static_cast<TPreviewForm &>(d).pdfKeszites();
        return int(QDialog::Rejected);
    });
    modalis.dialogusKezelok.push_back([](QDialog &d) {
        static_cast<TPreviewForm &>(d).nyomtatas();
        return d.result();
    });
    uzenetek.torles();
    uzenetek.valaszok = {false};
    // Read before F10, because making the PDF adds a log row and moves the head. The report can
    // only show the head that stood before its own row.
    const NaploFej fej = NaploFejLekerdezes(c());
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(QFile::exists(pdf2));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Szeretné most megnyitni a PDF dokumentumot?")});
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(f.result(), QDialog::Accepted);
    // The report carries the change log's head; the file left the program as a printed copy does: logged.
    if (const QString t = PdfSzoveg(pdf2); !t.isEmpty()) {
        EXPECT_TRUE(t.contains(QStringLiteral("Változásnapló: %1. sor").arg(fej.sorszam))) << t.toStdString();
        EXPECT_TRUE(t.contains(fej.hash)) << t.toStdString();
    }
    const NaploFej pdfUtan = NaploFejLekerdezes(c());
    // One row for the PDF. This newer head is the one the printed copy will carry.
    EXPECT_EQ(pdfUtan.sorszam, fej.sorszam + 1);
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT ESEMENY FROM NAPLO ORDER BY SORSZAM DESC LIMIT 1")).toString(), NaploEsemeny::Penztarjelentes());
    EXPECT_TRUE(c().egyErtek(QStringLiteral("SELECT LEIRAS FROM NAPLO ORDER BY SORSZAM DESC LIMIT 1")).toString().endsWith(
        QStringLiteral("(PDF fájl: %1)").arg(QDir::toNativeSeparators(pdf2))));
    QTest::keyClick(&f, Qt::Key_F10);
    // Still the one question about opening the PDF: printing asked nothing more.
    EXPECT_EQ(uzenetek.szovegek().size(), 1);
    EXPECT_EQ(modalis.dialogusok, (QStringList{QStringLiteral("PreviewForm"), QStringLiteral("PreviewForm")}));
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.isVisible());
    // Printed: the head printed is a head the log's check knows, here and on this computer, for the file and the paper.
    // The paper was made after the file's row, so it shows the head with that row.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT ESEMENY FROM NAPLO ORDER BY SORSZAM DESC LIMIT 1")).toString(), NaploEsemeny::Penztarjelentes());
    EXPECT_TRUE(c().egyErtek(QStringLiteral("SELECT LEIRAS FROM NAPLO ORDER BY SORSZAM DESC LIMIT 1")).toString().endsWith(QStringLiteral("(nyomtatás)")));
    const std::vector<IsmertFej> ismert = NaploIsmertFejek(c());
    // Two heads were given out, fej with the file and pdfUtan with the paper, and each is kept in
    // two places: 2 × 2 = 4.
    ASSERT_EQ(ismert.size(), 4u);
    EXPECT_EQ(std::count_if(ismert.begin(), ismert.end(), [&](const IsmertFej &i) { return i.fej == fej; }), 2);
    EXPECT_EQ(std::count_if(ismert.begin(), ismert.end(), [&](const IsmertFej &i) { return i.fej == pdfUtan; }), 2);
}

TEST_P(ZarasAblak, AutomaticFillAndADeskWithoutDenominations)
{
    const Penztar p = *PenztarOlvasas(c(), mm->be.penztarId);
    // 5 March alone, with the last argument false for a daily report. The balance to be counted is
    // 25 000.
    const PenztarJelentesAdat a = JelentesAdatOlvasas(c(), p, QDate(2024, 3, 5), QDate(2024, 3, 5), false);
    // Gives 0, 99, 0, 99 and so on in place of random numbers, so the fill comes out the same on
    // each run: one note in the first row and one in the third.
    TPenztarjelentesForm::veletlenForrasBeallitas([n = 0]() mutable { return (n++ % 2) ? 99 : 0; });
    {
        TPenztarjelentesForm f(*mm, a);
        f.show();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Napi pénztárjelentés nyomtatása"));
        QTest::keyClick(w<QCheckBox>(f, "AutomatikusKapcsolo"), Qt::Key_Space);
        EXPECT_TRUE(w<QLabel>(f, "OsszesenLabel")->property("egyezik").toBool());
        EXPECT_EQ(f.jelentes().cimletek()[0].darab, 1);
        EXPECT_EQ(f.jelentes().cimletek()[2].darab, 1);
    }
    // A list with a separator but no denomination in it. The data in a was read before this
    // change, so the window has to look up the desk's denominations itself.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET CIMLETEK = ' , ' WHERE ID = ?"), {mm->be.penztarId});
    // The automatic fill chosen last time: shown off here, and kept for the other desks.
    JelentesBeallitasok tarolt;
    tarolt.automatikus = true;
    tarolt.mentes();
    TPenztarjelentesForm f(*mm, a);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_TRUE(w<QWidget>(f, "NincsCimletPanel")->isVisible());
    EXPECT_FALSE(w<QCheckBox>(f, "AutomatikusKapcsolo")->isEnabled());
    // The stored setting says on, but there is nothing to fill, so the box is shown off and
    // locked. The switch for a report without denominations is forced on in the same way.
    EXPECT_FALSE(w<QCheckBox>(f, "AutomatikusKapcsolo")->isChecked());
    EXPECT_TRUE(w<QCheckBox>(f, "CimletezesNelkulKapcsolo")->isChecked());
    EXPECT_FALSE(w<QCheckBox>(f, "CimletezesNelkulKapcsolo")->isEnabled());
    // With no list to type into, the focus goes to the button that starts the report.
    EXPECT_EQ(QApplication::focusWidget(), f.rendbenGomb());
    Kep(f, QStringLiteral("penztarjelentes_cimletek_nelkul"));
    ModalisRogzito modalis;
    // Stands for a preview that ended in printing, which lets the report window close as accepted.
    modalis.dialogusKezelok.push_back([](QDialog &) { return int(QDialog::Accepted); });
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The forced state must not be written back on acceptance, or one desk without denominations
    // would switch the fill off for the rest.
    EXPECT_TRUE(JelentesBeallitasok::betoltes().automatikus);
}

TEST_P(ZarasAblak, RegisterDailyReportAsksForTheDayFirst)
{
    ModalisRogzito modalis;
    // The filter in its one-day mode: 5 March typed in, F10 at once.
    modalis.dialogusKezelok.push_back([](QDialog &d) {
        d.show();
        auto *tol = w<DatumEdit>(d, "DatumTol");
        tol->selectAll();
        // Unlike beir(), no Tab follows: F10 has to take the date from a field that was not left.
        QTest::keyClicks(tol, QStringLiteral("2024.03.05"));
        QTest::keyClick(&d, Qt::Key_F10);
        return d.result();
    });
    QString cim;
    // Second in the queue, because the filter comes up before the report.
    modalis.dialogusKezelok.push_back([&](QDialog &d) {
        cim = d.windowTitle();
        return int(QDialog::Rejected);
    });
    TZsebkasszanyilvForm r(*mm);
    // Replaces the register's waiting with a call that returns at once, so the test does not stand
    // still.
    r.varakozas = [](int) {};
    r.frissites();
    r.show();
    r.penztarJelentes(true);
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("A napi pénztárjelentés nyomtatásához először szűrje be a listát a kívánt napra!"));
    EXPECT_EQ(modalis.dialogusok, (QStringList{QStringLiteral("ZsebkasszaSzuresForm"), QStringLiteral("PenztarjelentesForm")}));
    EXPECT_EQ(cim, QStringLiteral("Napi pénztárjelentés nyomtatása"));
    // The filter stays in force after the report: the list holds the two vouchers of 5 March.
    EXPECT_EQ(r.regiszter().darab(), 2);

    // A day gone below zero is not reported.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET KIADAS = ? WHERE KIADAS > 0"), {qint64(Penz::egeszbol(99999).egysegek())});
    uzenetek.torles();
    // The UPDATE went past the register, whose rows have to be read again before the balance is
    // judged.
    r.frissites();
    r.penztarJelentes(false);
    EXPECT_EQ(uzenetek.szovegek().value(0), QStringLiteral("A pénztárjelentés nem nyomtatható, mert a zsebkassza egyenlege mínuszba fordult!"));
    // The same two dialogs as before: the refusal comes before any window opens.
    EXPECT_EQ(modalis.dialogusok.size(), 2);
}
