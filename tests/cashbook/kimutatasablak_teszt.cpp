// The summary windows offscreen, driven by keys: the turnover summary with its
// filter, search, sorting, workbook and printout; the balances overview with
// its reference day; the restriction of a user to the allowed desks; the
// monthly average screen with its report and warning.
#include "cashbook/egyenlegform.h"
#include "cashbook/haviatlagform.h"
#include "cashbook/kimutforgalomform.h"
#include "db/beallitasok.h"
#include "db/kapcsolat.h"
#include "reports/elokep.h"
#include "reports/listanyomtatas.h"
#include "reports/szuresgui.h"
#include "settings/datummezo.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/support/modellellenor.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace zsk;
using namespace zsk::teszt;

// Drives the summary windows offscreen against a small ledger that SetUp rebuilds before each
// test, and reads the results back from the model, the footer, the saved workbook and the preview
// pages. SetUp fixes the clock and the locale, then writes three desks and four vouchers straight
// into the tables; the totals the tests expect are worked out from these, so a changed amount or
// date there shifts them. Modal windows are answered in two ways: modalis queues a callback before
// the call that opens the window, while a ModalisRogzito is loaded beforehand with file names and
// dialog handlers in the order they will be needed.
class OsszegzesAblak : public CegTeszt {
protected:
    void SetUp() override
    {
        CegTeszt::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // asked here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Today comes from this clock, which lets the tests expect fixed days for the reference
        // day and the year 2024 as the default period.
        OraBeallitas(&ora);
        // Set before a window is built, since widgets take the default locale when they are
        // constructed; olvas also asks the default locale for its group separator.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        // A desk already in the table would appear as a further row, and the tests count on
        // exactly the three inserted below.
        c().vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK"));
        bolt = desk(QStringLiteral("Bolt"), QStringLiteral("Ft"), 10000);
        kozp = desk(QStringLiteral("Központi"), QStringLiteral("Ft"));
        valuta = desk(QStringLiteral("Valuta"), QStringLiteral("EUR"));
        // The balances that follow from these four vouchers: Bolt 10 000 + 1 000 - 300 = 10 700,
        // Központi 200, and Valuta 10.40 EUR x 390.55 = 4 061.72, which is 4 062 in whole forints.
        tetel(bolt, 'B', QDate(2024, 1, 10), Penz::egeszbol(1000));
        tetel(bolt, 'K', QDate(2024, 2, 1), Penz::egeszbol(300));
        tetel(kozp, 'B', QDate(2023, 12, 31), Penz::egeszbol(200));
        tetel(valuta, 'B', QDate(2024, 3, 1), *Penz::szovegbol(QStringLiteral("10.40")), 390.55);
        // The rate table holds the same 390.55 that the euro voucher carries, so the forint value
        // does not depend on which of the two is read.
        c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 390.55)"), {QDate(2024, 3, 1)});
    }
    // Returns the ID of the new desk. The opening balance is given in whole currency units and
    // stored in the units of Penz; the same number goes into the currency column and the base
    // column, which fits the forint desk and the two desks that open with zero.
    int desk(const QString &nev, const QString &penznem, qint64 nyito = 0)
    {
        const qint64 n = Penz::egeszbol(nyito).egysegek();
        return int(c().beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, NYITOEGYENLEG, NYITOEGYENLEGBASE) "
                                               "VALUES (?,?,?,?,?)"),
                                {nev, penznem, penznem == u"Ft" ? 0 : 2, n, n}));
    }
    // Writes the voucher directly, without the numbering of the program: m_sorszam runs on across
    // all desks, so Valuta's only voucher in SetUp has number 4. 'B' puts the amount into BEVETEL
    // and any other letter into KIADAS, with zero in the other column; OSSZEG1 gets the amount in
    // both cases. An arfolyam of 0 stands for a voucher without a rate.
    void tetel(int penztarId, char tipus, const QDate &d, Penz osszeg, double arfolyam = 1.0)
    {
        const bool bev = tipus == 'B';
        c().beszuras(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, BEVETEL, KIADAS, DATUM, UGYFELNEV, BIZONYLATSZAM1, "
                                    "JOGCIM1, OSSZEG1, PENZTARID, ARFOLYAM) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                     {QString(QChar::fromLatin1(tipus)), ++m_sorszam, bev ? qint64(osszeg.egysegek()) : qint64(0),
                      bev ? qint64(0) : qint64(osszeg.egysegek()), d, QStringLiteral("Kovács"), QStringLiteral("SZ-1"),
                      QStringLiteral("Előleg"), qint64(osszeg.egysegek()), penztarId, arfolyam});
    }
    void mutat(QWidget &f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        // Keyboard focus exists only in the active window, so keys and hasFocus checks have to
        // wait for this. A failure here returns from mutat alone, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Runs `teendo` on the modal window that `kivalto` opens.
    static void modalis(const std::function<void()> &kivalto, const std::function<void(QWidget *)> &teendo)
    {
        bool futott = false;
        // The call in kivalto does not return while the modal window is open, so the callback is
        // queued first and runs from the window's own event loop. It must end by closing the
        // window, otherwise kivalto never comes back.
        QTimer::singleShot(0, [&] {
            QWidget *d = QApplication::activeModalWidget();
            EXPECT_NE(d, nullptr);
            if (d) teendo(d);
            futott = true;
        });
        kivalto();
        // Fails when kivalto returned without running an event loop, in which case the checks
        // inside teendo were not made at all.
        EXPECT_TRUE(futott);
    }
    // Typing as the keyboard does, accented letters too.
    static void gepel(QWidget *w, const QString &szoveg)
    {
        for (const QChar ch : szoveg) {
            // Qt's key codes below 0x100 equal the Latin-1 code of the capital letter: "ö" becomes
            // "Ö", 0xD6, which is a valid key. "ő" becomes U+0150, beyond that range, so it is
            // sent as an unknown key; the letter itself still arrives through the event's text.
            const char16_t u = ch.toUpper().unicode();
            const int kulcs = u < 0x100 ? int(u) : int(Qt::Key_unknown);
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(kulcs), QString(ch), Qt::NoModifier);
        }
    }
    // Turns the no-break space and the locale's group separator into plain spaces, so that
    // expected amounts can be written as "1 200,00 Ft".
    static QString olvas(QString s) { return s.replace(QChar(0x00A0), u' ').replace(QLocale().groupSeparator(), QStringLiteral(" ")); }
    // The names come in the order of the rows, so a comparison with this list checks the sorting
    // as well as which desks are present.
    static QStringList nevek(const KimutatasAblak &f)
    {
        QStringList r;
        for (int i = 0; i < f.modell().rowCount(); ++i) r << f.modell().index(i, 0).siblingAtColumn(int(FO::Megnevezes)).data().toString();
        return r;
    }
    // "&Rendben" on the print options: the preview opens over them.
    static int nyomtatasOpciok(QDialog &d)
    {
        // The cast is unchecked, so this handler has to stand in the queue at the place where the
        // print options open. The preview's handler runs inside this call, before the result is
        // read.
        static_cast<TListaNyomtOpcioForm &>(d).rendben();
        return d.result();
    }
    // Where pictures and PDF files go when asked for.
    static QString kepMappa() { return QString::fromLocal8Bit(qgetenv("ZSK_KEPERNYOKEPEK")); }
    // The preview's pages: their texts, and a PDF when pictures are asked for.
    std::function<int(QDialog &)> elokep(QStringList *szovegek, const QString &nev)
    {
        // The handler runs later, when the preview opens, and holds only a copy of the pointer:
        // the list must outlive it. Texts are appended, so a test that prints twice has to empty
        // the list in between.
        return [=, this](QDialog &d) {
            auto &p = static_cast<TPreviewForm &>(d);
            for (const RiportOldal &o : p.oldalak()) *szovegek << o.szovegek();
            // Written only when the environment variable names a folder. The engine's name is part
            // of the file name, which keeps the runs on the two engines from overwriting each
            // other's PDF.
            if (!kepMappa().isEmpty())
                PdfIras(p.oldalak(), p.riport()->tajolas(), kepMappa() + u'/' + nev + u'_' + MotorNev(motor()) + QStringLiteral(".pdf"),
                        true, nev);
            return int(QDialog::Rejected);
        };
    }
    static QString munkalap(const QString &fajl)
    {
        QProcess p;
        // An xlsx file is a zip archive, and "unzip -p" writes the named member to standard
        // output. The program has to be on the path; if it cannot start, the text is empty and the
        // checks for cell values fail.
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), fajl, QStringLiteral("xl/worksheets/sheet1.xml")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    TesztOra ora; // 7 March 2024
    // IDs of the desks, also the keys by which the tests find rows in the models.
    int bolt = 0, kozp = 0, valuta = 0;
    int m_sorszam = 0;
};
ZSK_MINDKET_MOTORON(OsszegzesAblak);

TEST_P(OsszegzesAblak, TurnoverFilterSearchSortAndOutputs)
{
    // "Nincs dátum szűrés": the summary opens over all dates.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Szűrés dátum intervallum"), QStringLiteral("-"));
    TKimutForgalomForm f(*mm);
    ModellEllenor ellenor(&f.modell());
    f.frissites();
    mutat(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pénztár forgalom összesítő (3 pénztár)"));
    EXPECT_EQ(nevek(f), (QStringList{QStringLiteral("Bolt"), QStringLiteral("Központi"), QStringLiteral("Valuta")}));
    EXPECT_FALSE(f.findChild<QLabel *>(QStringLiteral("SzurtFelirat"))->isVisible());
    EXPECT_TRUE(f.lablec(int(FO::SumBevetel)).isEmpty()); // two currencies

    // F4: tick "Ft" in the currencies with the keyboard, confirm with F10.
    modalis([&] { QTest::keyClick(f.lista(), Qt::Key_F4); },
            [](QWidget *d) {
                auto *l = d->findChild<QListWidget *>(QStringLiteral("PenznemekLista"));
                ASSERT_NE(l, nullptr);
                // Two entries for three desks: "Ft" is listed once although Bolt and Központi
                // share it.
                ASSERT_EQ(l->count(), 2);
                const QList<QListWidgetItem *> ft = l->findItems(QStringLiteral("Ft"), Qt::MatchExactly);
                ASSERT_EQ(ft.size(), 1);
                l->setFocus();
                l->setCurrentItem(ft.first());
                QTest::keyClick(l, Qt::Key_Space);
                QTest::keyClick(d, Qt::Key_F10);
            });
    EXPECT_EQ(nevek(f), (QStringList{QStringLiteral("Bolt"), QStringLiteral("Központi")}));
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("SzurtFelirat"))->isVisible());
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("SzuresKiLink"))->isVisible());
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("SzurtFelirat"))->toolTip(),
              QStringLiteral("Szűrőfeltételek:\na pénztár pénzneme \"Ft\".\n"));
    // Receipts are 1 000 + 200 = 1 200 and turnover is 1 200 - 300 = 900. Bolt's opening 10 000 is
    // in neither, and the totals appear now because a single currency is left.
    EXPECT_EQ(olvas(f.lablec(int(FO::SumBevetel))), QStringLiteral("1 200,00 Ft"));
    EXPECT_EQ(olvas(f.lablec(int(FO::SumForgalom))), QStringLiteral("900,00 Ft"));
    if (!kepMappa().isEmpty()) f.grab().save(kepMappa() + QStringLiteral("/forgalom_") + MotorNev(motor()) + QStringLiteral(".png"));
    // The marker stands clear of the order caption and of the link after it, whichever order is shown.
    const auto kulonAllnak = [&f] {
        // A new caption changes the layout only when pending events are processed; read before
        // that, the geometry could still be the old one.
        QCoreApplication::processEvents();
        const QRect sorrend = f.findChild<QLabel *>(QStringLiteral("SorrendFelirat"))->geometry();
        const QRect jel = f.findChild<QLabel *>(QStringLiteral("SzurtFelirat"))->geometry();
        const QRect link = f.findChild<QLabel *>(QStringLiteral("SzuresKiLink"))->geometry();
        EXPECT_GE(jel.left() - sorrend.right(), 8) << f.findChild<QLabel *>(QStringLiteral("SorrendFelirat"))->text().toStdString();
        EXPECT_GE(link.left() - jel.right(), 4);
    };
    kulonAllnak();
    f.rendezes(int(FO::SumForgalom), true);
    kulonAllnak();

    // Typing in the list searches the sort column; Esc goes back without closing.
    QApplication::setActiveWindow(&f);
    // The filter window had taken the activation, and the focus checks below hold only in an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.lista()->setFocus();
    auto *kereses = f.findChild<QLineEdit *>(QStringLiteral("KeresesEdit"));
    // The first letter is sent to the list, which passes it on and moves the focus to the search
    // field. The second therefore goes to the field itself, and together they must read "kö".
    QTest::keyClick(f.lista(), Qt::Key_K);
    EXPECT_TRUE(kereses->hasFocus());
    gepel(kereses, QStringLiteral("ö"));
    EXPECT_EQ(kereses->text(), QStringLiteral("kö"));
    EXPECT_EQ(f.modell().kulcs(f.lista()->currentIndex().row()), kozp);
    QTest::keyClick(kereses, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.lista()->hasFocus());

    // F5 keeps the row even when the order changes: "Bevétel" descending by two clicks on its title.
    QHeaderView *h = f.lista()->horizontalHeader();
    // The title is found from the column's position in the viewport, 5 pixels in from its left
    // edge, so the click hits it even when the header is scrolled. The header's viewport, not the
    // header, receives mouse events.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(int(FO::SumBevetel)) + 5, 5));
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(int(FO::SumBevetel)) + 5, 5));
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("SorrendFelirat"))->text(), QStringLiteral("Bevétel szerint csökkenő"));
    EXPECT_EQ(nevek(f), (QStringList{QStringLiteral("Bolt"), QStringLiteral("Központi")}));
    // Written straight to the database, so the window learns of it only on F5. Központi rises from
    // 200 to 5 200 and passes Bolt's 1 000, which swaps the two rows.
    tetel(kozp, 'B', QDate(2024, 4, 4), Penz::egeszbol(5000));
    QTest::keyClick(f.lista(), Qt::Key_F5);
    EXPECT_EQ(nevek(f), (QStringList{QStringLiteral("Központi"), QStringLiteral("Bolt")}));
    // Checked by key and not by row number, because the row selected by the search has moved from
    // second to first place.
    EXPECT_EQ(f.modell().kulcs(f.lista()->currentIndex().row()), kozp);

    // Alt+X: the totals row under the money columns.
    ModalisRogzito rog;
    QTemporaryDir dir;
    // The file name and the answer are laid out before the key is pressed, because the whole
    // export runs inside the key event and is over when keyClick returns.
    rog.fajlnevek = {dir.filePath(QStringLiteral("forgalom.xlsx"))};
    uzenetek.valaszok = {false};
    QTest::keyClick(f.lista(), Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(rog.mentesek.size(), 1u);
    EXPECT_EQ(rog.mentesek[0].javasoltNev, QStringLiteral("Pénztár forgalom összesítő.xlsx"));
    const QString lap = munkalap(dir.filePath(QStringLiteral("forgalom.xlsx")));
    EXPECT_TRUE(lap.contains(QStringLiteral("<v>6200</v>"))) << lap.toStdString(); // 1 000 + 5 200 receipts

    // F9: the options, then the preview with the title, count, filter and totals.
    QStringList szovegek;
    rog.dialogusKezelok.clear();
    // The handlers stand in the order in which the dialogs open: first the options, then the
    // preview.
    rog.dialogusKezelok.push_back(nyomtatasOpciok);
    rog.dialogusKezelok.push_back(elokep(&szovegek, QStringLiteral("forgalom")));
    QTest::keyClick(f.lista(), Qt::Key_F9);
    EXPECT_TRUE(rog.dialogusok.contains(QStringLiteral("ListaNyomtOpcioForm")));
    EXPECT_TRUE(szovegek.contains(QStringLiteral("Pénztár forgalom összesítő"))) << szovegek.join(u'|').toStdString();
    EXPECT_TRUE(szovegek.contains(QStringLiteral("( 2 pénztár )")));
    EXPECT_TRUE(szovegek.contains(QStringLiteral("Összesen:")));
    EXPECT_TRUE(szovegek.join(u'|').contains(QStringLiteral("a pénztár pénzneme \"Ft\".")));

    // Shift+F4 clears the filter: all desks again, no totals.
    QTest::keyClick(f.lista(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(f.modell().rowCount(), 3);
    EXPECT_FALSE(f.findChild<QLabel *>(QStringLiteral("SzurtFelirat"))->isVisible());
    EXPECT_TRUE(f.lablec(int(FO::SumBevetel)).isEmpty());
    // The handler appends, so without this the "Összesen:" of the first printout would still be in
    // the list and fail the check below.
    szovegek.clear();
    rog.dialogusKezelok.push_back(nyomtatasOpciok);
    rog.dialogusKezelok.push_back(elokep(&szovegek, QStringLiteral("forgalom_vegyes")));
    QTest::keyClick(f.lista(), Qt::Key_F9);
    EXPECT_FALSE(szovegek.contains(QStringLiteral("Összesen:")));

    // In the list Esc closes the window, whereas in the search field it only led back to the list.
    QTest::keyClick(f.lista(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_P(OsszegzesAblak, FilterFirstOpensOnlyOnConfirmationWithTheDefaultPeriod)
{
    TKimutForgalomForm f(*mm);
    // With no period set by the test, the filter starts with the whole calendar year of the fixed
    // day, 7 March 2024, and not just the part up to that day.
    EXPECT_EQ(f.szuresAllapot().tol, QDate(2024, 1, 1));
    EXPECT_EQ(f.szuresAllapot().ig, QDate(2024, 12, 31));
    // The result tells whether the filter was confirmed: false after Esc, true after F10. Filling
    // the list is left to the caller, hence the separate frissites further down.
    modalis([&] { EXPECT_FALSE(f.szuresElore()); }, [](QWidget *d) { QTest::keyClick(d, Qt::Key_Escape); });
    modalis([&] { EXPECT_TRUE(f.szuresElore()); },
            [](QWidget *d) {
                auto *nev = d->findChild<QComboBox *>(QStringLiteral("Nev"));
                nev->setFocus();
                gepel(nev, QStringLiteral("Kovács"));
                QTest::keyClick(d, Qt::Key_F10);
            });
    f.frissites();
    // 2024 only: Központi's voucher is of 2023.
    EXPECT_EQ(nevek(f), (QStringList{QStringLiteral("Bolt"), QStringLiteral("Valuta")}));
    // Each condition has its own line and the period stands first, so the name is looked for at
    // the end.
    EXPECT_EQ(f.osszesito().leiras().last(), QStringLiteral("a név: \"Kovács\"."));
}

// The period typed in the filter screen as a bookkeeper types it; an
// impossible day keeps the screen open with its message and changes nothing.
TEST_P(OsszegzesAblak, TurnoverPeriodIsTypedInTheFilter)
{
    TKimutForgalomForm f(*mm);
    f.frissites();
    mutat(f);
    // The date fields open already filled with the default period, so the old content is deleted
    // first; typed characters would otherwise mix with it.
    const auto beir = [](QWidget *d, const char *nev, const QString &szoveg) {
        auto *m = d->findChild<DatumEdit *>(QString::fromLatin1(nev));
        m->setFocus();
        m->selectAll();
        QTest::keyClick(m, Qt::Key_Delete);
        QTest::keyClicks(m, szoveg);
    };
    modalis([&] { QTest::keyClick(f.lista(), Qt::Key_F4); },
            [&](QWidget *d) {
                beir(d, "DatumTol", QStringLiteral("2023.12.31"));
                // February 2024 has 29 days, so the 30th is missing even in this leap year.
                beir(d, "DatumIg", QStringLiteral("2024.02.30"));
                QTest::keyClick(d, Qt::Key_F10);
                EXPECT_TRUE(d->isVisible());
                ASSERT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A megadott dátum nem létezik: „2024.02.30”!")});
                // The refused F10 has not reached the filter of the window: its end is still the
                // default, not an empty or half-read date.
                EXPECT_EQ(f.szuresAllapot().ig, QDate(2024, 12, 31));
                // Four digits are read as month and day, and the year is filled in: "0131" gives
                // 31 January 2024.
                beir(d, "DatumIg", QStringLiteral("0131"));
                QTest::keyClick(d, Qt::Key_F10);
                EXPECT_FALSE(d->isVisible());
            });
    EXPECT_EQ(f.szuresAllapot().tol, QDate(2023, 12, 31));
    EXPECT_EQ(f.szuresAllapot().ig, QDate(2024, 1, 31));
    // Bolt's expense of 1 February and the euro voucher of March fall outside.
    EXPECT_EQ(nevek(f), (QStringList{QStringLiteral("Bolt"), QStringLiteral("Központi")}));
    // Bolt's 1 000 and Központi's 200. With the expense of 300 outside the period, the turnover
    // equals the receipts.
    EXPECT_EQ(olvas(f.lablec(int(FO::SumForgalom))), QStringLiteral("1 200,00 Ft"));
    EXPECT_EQ(f.osszesito().leiras().first(), QStringLiteral("a dátum 2023.12.31. - 2024.01.31."));
}

TEST_P(OsszegzesAblak, BalancesFollowTheReferenceDay)
{
    TEgyenlegForm f(*mm);
    f.frissites();
    mutat(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pénztár egyenlegek (2024.03.07.)"));
    EXPECT_EQ(f.modell().rowCount(), 3);
    // Balances in forint and euro cannot be added, so this column has no total; the base column is
    // in forints for every desk and has one.
    EXPECT_TRUE(f.lablec(int(EO::Egyenleg)).isEmpty());
    EXPECT_EQ(olvas(f.lablec(int(EO::EgyenlegBase))), QStringLiteral("14 962 Ft")); // 10 700 + 200 + 4 062
    if (!kepMappa().isEmpty()) f.grab().save(kepMappa() + QStringLiteral("/egyenleg_") + MotorNev(motor()) + QStringLiteral(".png"));

    // Typing an earlier day and leaving the field rebuilds.
    DatumEdit *nap = f.fordulonapMezo();
    nap->setFocus();
    nap->selectAll();
    QTest::keyClicks(nap, QStringLiteral("2024.01.31"));
    QTest::keyClick(nap, Qt::Key_Tab);
    EXPECT_EQ(f.fordulonap(), QDate(2024, 1, 31));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pénztár egyenlegek (2024.01.31.)"));
    // Finds the row by its key on every call, since a rebuild may replace the rows or move them.
    // The desk has to be in the list, because a missing key gives -1.
    const auto boltSor = [&] { return f.modell().sorok()[size_t(f.modell().sorKulcsbol(bolt))]; };
    // The opening 10 000 and the receipt of 10 January; the expense of 300 on 1 February comes
    // after the reference day.
    EXPECT_EQ(boltSor()[int(EO::Egyenleg)].value<Penz>(), Penz::egeszbol(11000));

    // The same day again does not rebuild: a new voucher stays unseen until F5.
    tetel(bolt, 'B', QDate(2024, 1, 5), Penz::egeszbol(1));
    nap->setFocus();
    f.lista()->setFocus();
    EXPECT_EQ(boltSor()[int(EO::Egyenleg)].value<Penz>(), Penz::egeszbol(11000));
    QTest::keyClick(f.lista(), Qt::Key_F5);
    EXPECT_EQ(boltSor()[int(EO::Egyenleg)].value<Penz>(), Penz::egeszbol(11001));

    // An emptied field becomes today when left; days after today cannot be typed.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    nap->setFocus();
    nap->selectAll();
    QTest::keyClick(nap, Qt::Key_Delete);
    EXPECT_TRUE(nap->ures());
    f.lista()->setFocus();
    EXPECT_EQ(f.fordulonap(), QDate(2024, 3, 7));
    EXPECT_EQ(nap->felsoHatar(), QDate(2024, 3, 7));

    // A day after today is refused: F5 names it and the list stays on today.
    nap->setFocus();
    nap->selectAll();
    QTest::keyClicks(nap, QStringLiteral("2024.03.08"));
    f.lista()->setFocus();
    // Leaving the field with the refused day does not move the reference day. The message list,
    // compared after F5, holds one message in all, so leaving and refreshing do not both report
    // it.
    EXPECT_EQ(f.fordulonap(), QDate(2024, 3, 7));
    QTest::keyClick(f.lista(), Qt::Key_F5);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A dátum nem lehet későbbi a mai napnál (2024.03.07.)!")});
    EXPECT_TRUE(nap->hasFocus());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pénztár egyenlegek (2024.03.07.)"));
    uzenetek.torles();
    // The caret still stands after the last typed character, so Backspace removes the "8" and the
    // field reads 2024.03.07 again. Otherwise the refused day would still be there when the
    // workbook and the printout are made.
    QTest::keyClick(nap, Qt::Key_Backspace);
    QTest::keyClicks(nap, QStringLiteral("7"));
    f.lista()->setFocus();

    // The workbook: the proposed name loses the points; the forint column summed by formula.
    ModalisRogzito rog;
    QTemporaryDir dir;
    rog.fajlnevek = {dir.filePath(QStringLiteral("egyenleg.xlsx"))};
    uzenetek.valaszok = {false};
    QTest::keyClick(f.lista(), Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(rog.mentesek.size(), 1u);
    EXPECT_EQ(rog.mentesek[0].javasoltNev, QStringLiteral("Pénztár egyenlegek (20240307).xlsx"));
    const QString lap = munkalap(dir.filePath(QStringLiteral("egyenleg.xlsx")));
    // The forint total is the formula's saved result too.
    Penz forintban;
    // Added up from the model instead of being written as a number, so that it follows the rows as
    // shown, including the 1 forint added to Bolt in this test.
    for (const auto &sor : f.modell().sorok()) forintban += sor[int(EO::EgyenlegBase)].value<Penz>();
    EXPECT_FALSE(forintban.nulla());
    // Row 1 holds the titles and the three desks fill rows 2 to 4, hence F2:F4. The saved value
    // matters to readers that do not recalculate formulas, so it has to agree with the sum of the
    // model.
    EXPECT_TRUE(lap.contains(QStringLiteral("<f>SUM(F2:F4)</f><v>%1</v>").arg(forintban.gepiSzoveg()))) << lap.toStdString();
    EXPECT_FALSE(lap.contains(QStringLiteral("SUM(B2"))) << lap.toStdString();

    QStringList szovegek;
    rog.dialogusKezelok.push_back(nyomtatasOpciok);
    rog.dialogusKezelok.push_back(elokep(&szovegek, QStringLiteral("egyenleg")));
    QTest::keyClick(f.lista(), Qt::Key_F9);
    EXPECT_TRUE(szovegek.contains(QStringLiteral("Pénztár egyenlegek"))) << szovegek.join(u'|').toStdString();
    EXPECT_TRUE(szovegek.contains(QStringLiteral("Összesen:")));
    EXPECT_TRUE(szovegek.join(u'|').contains(QStringLiteral("Fordulónap: 2024.03.07. napon")));
}

TEST_P(OsszegzesAblak, ARestrictedUserSeesOnlyTheAllowedDesks)
{
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kiss', '', 'Kiss Anna')"));
    const int kiss = modul->rendszer().egyErtek(QStringLiteral("SELECT ID FROM FELHASZNALOK WHERE LOGINNAME = 'kiss'")).toInt();
    // Rights are stored as prohibitions: one row names a forbidden desk by its ID after the bar,
    // for one user in one company. Desks without such a row stay allowed.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"),
                                  {mm->be.cegId, kiss, QStringLiteral("TILTOTT_PENZTARID|%1").arg(bolt)});
    // The user is changed before the windows are constructed, so both are built with the
    // restriction in force.
    mm->be.felhasznaloId = kiss;
    mm->be.teljesNev = QStringLiteral("Kiss Anna");

    TKimutForgalomForm f(*mm);
    // Null dates lift the default period of 2024. With it, Központi, whose only voucher is of
    // 2023, would drop out and the description would gain a line about dates.
    f.szuresAllapot().tol = QDate();
    f.szuresAllapot().ig = QDate();
    modalis([&] { EXPECT_TRUE(f.szuresElore()); },
            [](QWidget *d) {
                // A restricted user cannot choose desks here: the group is disabled, and the
                // restriction is applied without it.
                EXPECT_FALSE(d->findChild<QGroupBox *>(QStringLiteral("Penztarak"))->isEnabled());
                QTest::keyClick(d, Qt::Key_F10);
            });
    f.frissites();
    EXPECT_EQ(nevek(f), (QStringList{QStringLiteral("Központi"), QStringLiteral("Valuta")}));
    EXPECT_EQ(f.osszesito().leiras(), QStringList{QStringLiteral("csak a kezelésre jogosult pénztárak.")});

    TEgyenlegForm e(*mm);
    e.frissites();
    EXPECT_EQ(e.modell().rowCount(), 2);
    // A key that is not in the model gives -1, so the forbidden desk is truly missing from the
    // data and not just hidden.
    EXPECT_EQ(e.modell().sorKulcsbol(bolt), -1);
    // This window is never shown, so isVisible would be false in any case; isVisibleTo tells
    // whether the label would appear together with it.
    EXPECT_TRUE(e.findChild<QLabel *>(QStringLiteral("SzurtFelirat"))->isVisibleTo(&e));
}

TEST_P(OsszegzesAblak, MonthlyAverageReportAndItsWarning)
{
    THaviAtlagForm f(*mm);
    mutat(f);
    QComboBox *ev = f.evLista();
    ASSERT_EQ(ev->count(), 2);
    EXPECT_EQ(ev->currentText(), QStringLiteral("2024"));
    // 2023 by keyboard, then F10: the preview shows the twelve months.
    ev->setFocus();
    // The years stand in ascending order with the latest chosen, so one step up leads from 2024 to
    // 2023.
    QTest::keyClick(ev, Qt::Key_Up);
    EXPECT_EQ(ev->currentText(), QStringLiteral("2023"));
    ModalisRogzito rog;
    QStringList szovegek;
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ORBIVANTEX Zsebkassza Standard"));
    // A single handler is enough, as this report opens its preview without the print options
    // before it.
    rog.dialogusKezelok.push_back(elokep(&szovegek, QStringLiteral("haviatlag")));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(szovegek.contains(QStringLiteral("Napi záró egyenlegek havi átlaga"))) << szovegek.join(u'|').toStdString();
    EXPECT_TRUE(szovegek.contains(QStringLiteral("( 2023.01.01. - 2023.12.31. )")));
    // December is the month whose average is checked below: 310 200 / 31 = 10 006.45, which the
    // result holds as 10 006.
    EXPECT_TRUE(szovegek.contains(QStringLiteral("2023. december")));
    EXPECT_TRUE(szovegek.contains(QStringLiteral("ORBIVANTEX Zsebkassza Standard"))); // the foot, beside "1/1 oldal"
    EXPECT_TRUE(szovegek.contains(QStringLiteral("1/1 oldal")));
    // The opening 10 000 of Bolt; 200 from 31 December.
    EXPECT_EQ(f.eredmeny().honapok[11].atlag(), Penz::egeszbol(10006)); // (30 x 10 000 + 10 200) / 31
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), QStringLiteral("Haviátlag_satírozás")), QStringLiteral("1"));

    // A euro voucher without a rate blocks the report.
    tetel(valuta, 'B', QDate(2022, 1, 1), Penz::egeszbol(1), 0.0);
    // The voucher is of 2022 although the year on screen is 2023: earlier vouchers are part of the
    // balance carried into the year, so a missing rate there blocks the report as well. The list
    // is emptied so that it can prove no preview was opened.
    szovegek.clear();
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(szovegek.isEmpty());
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg, QStringLiteral("Az alábbi valutás pénztárban 2023, illetve azelőtti időszakban egy vagy "
                                                          "több tételhez nem lett árfolyam megadva!\r\rValuta\r"));
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelmeztetés"));
}
