// The register window offscreen: the list and its figures, deletion and the
// refusals of modify in free mode, spoiling in strict mode, sorting by a
// heading and the incremental search.
#include "cashbook/regisztermodell.h"
#include "cashbook/zsebkasszanyilvform.h"
#include "penztarkozos.h"
#include "reports/elokep.h"
#include "reports/listaleiras.h"
#include "settings/szinsema.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/support/modellellenor.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

// Drives a real register window against a freshly filled cash desk, once per database engine, and
// compares what the user would see with hand-computed figures. SetUp books three vouchers, ablak()
// opens the window on them, valaszt() picks one, and the tests then send keys and clicks and read
// labels, the model and the recorded messages. The message recorder is shared by a whole test, so
// it is emptied between steps whose messages are counted. Changes written straight by SQL reach an
// open window only through frissites().
class RegiszterAblak : public PenztarTeszt {
protected:
    void SetUp() override
    {
        PenztarTeszt::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be asked for here before the desk is used.
        if (IsSkipped() || HasFatalFailure()) return;
        mm = rendszergazda(ora);
        mm->be.penztarId = penztar({.nev = QStringLiteral("Házipénztár"), .nyito = 1000});
        // With the opening 1000 the running balances in date order are 1500, 1300 and 1350; the
        // expected amounts below rest on these.
        bevetel = bizonylat(mm->be.penztarId, "B", QDate(2024, 1, 10), 500);
        kiadas = bizonylat(mm->be.penztarId, "K", QDate(2024, 2, 1), 200);
        harmadik = bizonylat(mm->be.penztarId, "B", QDate(2024, 3, 1), 50);
    }
    std::unique_ptr<TZsebkasszanyilvForm> ablak()
    {
        auto f = std::make_unique<TZsebkasszanyilvForm>(*mm);
        // The checker is attached before the first frissites(), so it is there for the initial
        // fill too. As a fixture member it outlives the window returned to the test.
        ellenor = std::make_unique<ModellEllenor>(&f->modell());
        f->varakozas = [](int) {};
        f->frissites();
        f->show();
        QApplication::setActiveWindow(f.get());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // Selects by voucher id, not by row, so it holds under any sorting. A failed ASSERT leaves
    // only this helper; the calling test goes on.
    void valaszt(TZsebkasszanyilvForm &f, qint64 id)
    {
        const int sor = f.regiszter().pozicio(id);
        ASSERT_GE(sor, 0);
        f.lista()->setCurrentIndex(f.modell().index(sor, 0));
        f.lista()->setFocus();
    }
    // Amounts as the user reads them, with a plain blank for the group separator.
    static QString olvas(QString s) { return s.replace(QLocale().groupSeparator(), QStringLiteral(" ")); }
    // Finds a child by object name and type, and gives null when either differs. Callers use the
    // result directly, so the names here must follow the form's.
    template <class T> T *w(TZsebkasszanyilvForm &f, const char *nev) { return f.findChild<T *>(QString::fromLatin1(nev)); }
    TesztOra ora; // 7 March 2024
    std::unique_ptr<Munkamenet> mm;
    std::unique_ptr<ModellEllenor> ellenor;
    qint64 bevetel = 0, kiadas = 0, harmadik = 0;
};
ZSK_MINDKET_MOTORON(RegiszterAblak);

TEST_P(RegiszterAblak, ListFiguresAndDeletionInFreeMode)
{
    auto f = ablak();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Zsebkassza áttekintése - Házipénztár (3 tétel)"));
    EXPECT_EQ(olvas(w<QLabel>(*f, "NyitoErtek")->text()), QStringLiteral("1 000 Ft"));
    // 1000 + 500 - 200 + 50.
    EXPECT_EQ(olvas(w<QLabel>(*f, "ZaroErtek")->text()), QStringLiteral("1 350 Ft"));
    EXPECT_TRUE(w<QLabel>(*f, "NyitoErtek")->isVisible());
    EXPECT_EQ(w<QPushButton>(*f, "TorlesGomb")->text(), QStringLiteral("Törlés"));
    // Row 1 is the expense of 1 February: 1000 + 500 - 200.
    EXPECT_EQ(olvas(f->modell().data(f->modell().index(1, int(RO::Egyenleg))).toString()), QStringLiteral("1 300 Ft"));
    // Pictures are saved only when the variable names a folder; the engine's name in the file
    // keeps the two runs from overwriting each other.
    if (const QByteArray k = qgetenv("ZSK_KEPERNYOKEPEK"); !k.isEmpty())
        f->grab().save(QString::fromLocal8Bit(k) + QStringLiteral("/regiszter_") + MotorNev(motor()) + QStringLiteral(".png"));

    // A spoiled voucher and one in the closed period cannot be modified.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T' WHERE ID = ?"), {harmadik});
    // The period closed to 31 January takes in the receipt of 10 January but not the spoiled
    // voucher of 1 March, so each refusal below has one cause.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 1, 31), mm->be.penztarId});
    f->frissites();
    EXPECT_EQ(w<QLabel>(*f, "LezarvaFelirat")->text(), QStringLiteral("Pénztár lezárva 2024.01.31.-ig!"));
    valaszt(*f, harmadik);
    QTest::keyClick(f->lista(), Qt::Key_Return);
    valaszt(*f, bevetel);
    QTest::keyClick(f->lista(), Qt::Key_Return);
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("Lerontott tételt nem lehet módosítani, csak törölni!"),
                                                QStringLiteral("A kijelölt tétel lezárt időszakot érint, ezért nem módosítható!")}));
    uzenetek.torles();

    // Ctrl+Del asks first; No keeps the voucher, Yes deletes it.
    valaszt(*f, kiadas);
    // The answers are taken in order, one per question: No for the first Ctrl+Del, Yes for the
    // second.
    uzenetek.valaszok = {false, true};
    QTest::keyClick(f->lista(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->regiszter().darab(), 3);
    QTest::keyClick(f->lista(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(uzenetek.uzenetek.size(), 2u);
    EXPECT_EQ(uzenetek.uzenetek[1].cim, QStringLiteral("Törlés (2024-00002)"));
    EXPECT_EQ(f->regiszter().darab(), 2);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Zsebkassza áttekintése - Házipénztár (2 tétel)"));
    // The deleted expense was number 2, so the later voucher has moved down to close the gap.
    EXPECT_EQ(sorszam(harmadik), 2);
}

TEST_P(RegiszterAblak, StrictModeSpoilsInsteadOfDeleting)
{
    // Set before the window is opened, which then shows the strict mode's button from the start.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 1 WHERE ID = ?"), {mm->be.penztarId});
    auto f = ablak();
    EXPECT_EQ(w<QPushButton>(*f, "TorlesGomb")->text(), QStringLiteral("Rontás"));
    valaszt(*f, kiadas);
    QTest::keyClick(f->lista(), Qt::Key_Return);
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_EQ(uzenetek.uzenetek[0].szoveg, SzigoruModFunkcioUzenet());
    uzenetek.torles();

    uzenetek.valaszok = {true};
    QTest::keyClick(f->lista(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(uzenetek.uzenetek.at(0).cim, QStringLiteral("Rontás (2024-00002)"));
    ASSERT_EQ(f->regiszter().darab(), 3);
    EXPECT_TRUE(f->regiszter().sor(f->regiszter().pozicio(kiadas)).rontott);
    // The spoiled 200 no longer counts: 1000 + 500 + 50.
    EXPECT_EQ(olvas(w<QLabel>(*f, "ZaroErtek")->text()), QStringLiteral("1 550 Ft"));

    // What the workbook export takes from the list: formats with the currency,
    // the spoiled colour, and the totals without the spoiled voucher.
    const ListaLeiras l = ListaLeirasModellbol(f->modell(), f->lista());
    QStringList formatumok;
    // Each visible column becomes one "field=format" text, so a failed check can print them all.
    for (int c : l.lathatoOszlopok()) formatumok << l.oszlopok[c].mezo + u'=' + l.oszlopok[c].formatum;
    EXPECT_TRUE(formatumok.contains(QStringLiteral("BEVETEL=#,###0 [$Ft]"))) << formatumok.join(u' ').toStdString();
    EXPECT_TRUE(formatumok.contains(QStringLiteral("DATUM=yyyy.mm.dd.")));
    EXPECT_EQ(l.sorSzin(size_t(f->regiszter().pozicio(kiadas))), AktualisSzinsema().szin(Szin::ZsebkasszaRontott));
    const QVariantList osszesen = f->modell().osszesenSor();
    EXPECT_EQ(osszesen[int(RO::Bevetel)].value<Penz>(), Penz::egeszbol(550));
    // The only expense is the spoiled one, so its total is zero.
    EXPECT_EQ(osszesen[int(RO::Kiadas)].value<Penz>(), Penz());
}

TEST_P(RegiszterAblak, HeadingSortsAndTypingSearchesTheSortColumn)
{
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET UGYFELNEV = CASE WHEN ID = ? THEN 'Zsolt' WHEN ID = ? THEN 'Anna' ELSE 'Máté' END"),
                    {bevetel, kiadas});
    auto f = ablak();
    QHeaderView *h = f->lista()->horizontalHeader();
    // A point just inside the column's left edge, in viewport coordinates; the clicks therefore go
    // to the header's viewport.
    const int nevX = h->sectionViewportPosition(int(RO::Ugyfelnev)) + 5;
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(nevX, h->height() / 2));
    EXPECT_EQ(w<QLabel>(*f, "SorrendFelirat")->text(), QStringLiteral("Sorrend:Név szerint növekvő"));
    EXPECT_EQ(f->regiszter().sor(0).id, kiadas);
    // A second click on the same heading turns the order round: Zsolt, Máté, Anna.
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(nevX, h->height() / 2));
    EXPECT_EQ(f->regiszter().sor(0).id, bevetel);
    EXPECT_EQ(olvas(f->modell().data(f->modell().index(0, int(RO::Egyenleg))).toString()), QStringLiteral("1 500 Ft"));

    // Typing in the Név column sorts it ascending and finds the row.
    f->lista()->setCurrentIndex(f->modell().index(0, int(RO::Ugyfelnev)));
    f->lista()->setFocus();
    QTest::keyClicks(f->lista(), QStringLiteral("M"));
    auto *kereses = w<QLineEdit>(*f, "KeresesEdit");
    EXPECT_TRUE(kereses->hasFocus());
    EXPECT_EQ(w<QLabel>(*f, "KeresesInfo")->text(), QStringLiteral("(Keresés Név szerint.)"));
    // The second click had left the column descending; typing put it back to ascending.
    EXPECT_FALSE(f->regiszter().csokkeno());
    EXPECT_EQ(f->kijelolt()->id, harmadik);
    // Esc leaves the search field and does not close the window.
    QTest::keyClick(kereses, Qt::Key_Escape);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->lista()->hasFocus());

    // The number and the balance columns sort and search like the others:
    // digits find a voucher by its own number, "1 3" an amount grouped by a non-breaking blank.
    f->lista()->setCurrentIndex(f->modell().index(0, int(RO::CalcSorszam)));
    QTest::keyClicks(f->lista(), QStringLiteral("2"));
    EXPECT_EQ(w<QLabel>(*f, "KeresesInfo")->text(), QStringLiteral("(Keresés Sorszám szerint.)"));
    EXPECT_EQ(f->regiszter().rendezoOszlop(), RO::CalcSorszam);
    // Voucher titles read like 2024-00002, so matching the year would not tell the vouchers apart;
    // the number itself is compared.
    EXPECT_EQ(f->kijelolt()->sorszam, 2);
    QTest::keyClick(kereses, Qt::Key_Return);
    f->lista()->setCurrentIndex(f->modell().index(0, int(RO::Egyenleg)));
    QTest::keyClicks(f->lista(), QStringLiteral("1 3"));
    EXPECT_EQ(f->regiszter().rendezoOszlop(), RO::Egyenleg);
    // Both 1 300 and 1 350 begin with "1 3"; the first in ascending order is taken.
    EXPECT_EQ(f->kijelolt()->id, kiadas);
    // The expense keeps its date-order balance of 1 300 at the top of the list; counting from the
    // first row would give 800.
    EXPECT_EQ(f->regiszter().sor(0).id, kiadas); // 1 300, 1 350, 1 500
    QTest::keyClick(kereses, Qt::Key_Return);
    // A blank starts the search as well.
    QTest::keyClick(f->lista(), Qt::Key_Space);
    EXPECT_TRUE(kereses->hasFocus());
    // Only the blank is there, nothing of the earlier "1 3".
    EXPECT_EQ(kereses->text(), QStringLiteral(" "));
}

TEST_P(RegiszterAblak, PrintingVouchersAndTheList)
{
    auto f = ablak();
    ModalisRogzito modalis;
    QString dokumentum;
    // This handler serves the first dialog opened and casts it to the preview, so F9 must come
    // before any other dialog. Rejected closes the preview again.
    modalis.dialogusKezelok.push_back([&](QDialog &d) {
        dokumentum = static_cast<TPreviewForm &>(d).riport()->beallitas.dokumentumNev;
        return int(QDialog::Rejected);
    });
    // F9: the selected voucher through the preview.
    valaszt(*f, kiadas);
    QTest::keyClick(f->lista(), Qt::Key_F9);
    EXPECT_EQ(dokumentum, QStringLiteral("Kiadási pénztárbizonylat (2024-00002)"));
    EXPECT_TRUE(uzenetek.uzenetek.empty());

    // Without the expense printing right: the refusal, nothing shown.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (1, 2, ?)"),
                                  {QStringLiteral("ZSEBKASSZABIZONYLAT_NYOMTATASK")});
    // The row just added bars user 2 from printing expenses, as the table lists forbidden
    // functions; the session now becomes that user.
    mm->be.felhasznaloId = 2;
    mm->be.teljesNev = QStringLiteral("Kiss Anna");
    QTest::keyClick(f->lista(), Qt::Key_F9);
    EXPECT_EQ(uzenetek.uzenetek.size(), 1u);
    // Still the one preview from the first F9.
    EXPECT_EQ(modalis.dialogusok.size(), 1);

    // Every listed voucher needs both rights, unless the filter lists receipts only.
    uzenetek.torles();
    f->listaBizonylatNyomtatas();
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A megadott szűrőfeltételek alapján a nyomtatáshoz nincs jogosultsága!")});
    f->szures().bevetel = true;
    f->frissites();
    // The receipts of 500 and 50 remain, so the missing expense right no longer matters.
    ASSERT_EQ(f->regiszter().darab(), 2);
    f->listaBizonylatNyomtatas();
    // value() gives an empty text when no second dialog came up, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(modalis.dialogusok.value(1), QStringLiteral("ZsebkasszanyomtForm"));

    // "Bizonylat lista" opens its print screen.
    f->bizonylatLista();
    EXPECT_EQ(modalis.dialogusok.value(2), QStringLiteral("BizonylatlistanyomtForm"));
}
