// The printed list of the register: the simple and the detailed layout with
// item lines, rounding and rate, struck spoiled vouchers, totals, the filter
// descriptions, and the print screen with its four stored choices by keys.
#include "cashbook/bizonylatlista.h"
#include "cashbook/bizonylatlistanyomtform.h"
#include "cashbook/regiszter.h"
#include "db/beallitasok.h"
#include "penztarkozos.h"
#include "reports/elokep.h"
#include "reports/listaleiras.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/reports/segito.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <optional>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// The cells of a list row as printed, with a plain blank as group separator.
QStringList cellak(const ListaLeiras &l, const QVariantList &sor)
{
    // Only visible columns are walked, so a position in the result counts printed columns, and the
    // tests cut the list by that count: mid(7) starts at "Bevétel", after the seven columns from
    // "Dátum" to "Mell.". A row shorter than the column list gives null values for the missing
    // cells instead of an index past its end.
    QStringList r;
    for (int c : l.lathatoOszlopok())
        r << CellaSzoveg(c < sor.size() ? sor[c] : QVariant(), l.oszlopok[c].formatum).replace(QChar(0xA0), u' ');
    return r;
}

QStringList feliratok(const ListaLeiras &l)
{
    QStringList r;
    for (int c : l.lathatoOszlopok()) r << l.oszlopok[c].cim;
    return r;
}

} // namespace

// Fixture whose cash desk opens with 10 000 and gets four vouchers: +1 230, +500, -500 and a
// spoiled +100. The balances that the tests expect follow from these, 11 230, then 11 730, then 11
// 230 again, so changing an amount here changes the expected texts below.
class BizonylatListaTeszt : public PenztarTeszt {
protected:
    void SetUp() override
    {
        PenztarTeszt::SetUp();
        // A skip or a fatal failure in the base SetUp only ends that function, so control comes
        // back here; without this return the lines below would use a module that may not have been
        // set up.
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        OraBeallitas(&ora);
        // The expected texts hold Hungarian digit groups and decimal commas. The default locale
        // belongs to the whole process, which is why TearDown puts the C locale back for the tests
        // that follow.
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        mm = std::make_unique<Munkamenet>(*modul);
        mm->be.felhasznaloId = 1;
        mm->be.teljesNev = QStringLiteral("Rendszergazda");
        mm->be.cegId = 1;
        ft = penztar({.nev = QStringLiteral("Házipénztár"), .nyito = 10000});
        mm->be.penztarId = ft;
        // Items 1 232 rounded to 1 230; one exact item; an expense of two items; a spoiled receipt.
        kerekitett = tetel("B", QDate(2024, 1, 5), {1232}, 1230);
        egyszeru = tetel("B", QDate(2024, 1, 6), {500}, 500);
        ketTetel = tetel("K", QDate(2024, 1, 7), {300, 200}, 500);
        rontott = tetel("B", QDate(2024, 1, 8), {100}, 100);
        // The voucher is saved as an ordinary receipt and then marked in the table itself. The
        // tests build their Regiszter after SetUp, so they read it as spoiled.
        c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T' WHERE ID = ?"), {rontott});
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        PenztarTeszt::TearDown();
    }
    // Saves one voucher and returns its id. The total comes separately from the items, so the
    // caller sets the rounding: {1232} with 1230 leaves -2. A penztarId of 0 stands for the
    // fixture's desk, and the partner's name is made from the day, "Partner 5" for 5 January.
    qint64 tetel(const char *tipus, const QDate &d, std::initializer_list<qint64> osszegek, qint64 osszesen, int penztarId = 0,
                 double arfolyam = 1)
    {
        Bizonylat b;
        b.tipus = QString::fromLatin1(tipus);
        b.datum = d;
        b.penztarId = penztarId ? penztarId : ft;
        b.ugyfelnev = QStringLiteral("Partner %1").arg(d.day());
        // Items fill b.tetelek from the first place on, with texts numbered from 1, so osszegek
        // must not hold more amounts than a voucher has item places. An amount of 0 still takes
        // its place: {100, 0, 50} puts 50 into the third one.
        size_t i = 0;
        for (qint64 o : osszegek) {
            b.tetelek[i] = {QStringLiteral("D-%1").arg(i + 1), QStringLiteral("Jogcím %1").arg(i + 1), QStringLiteral("Szöveg %1").arg(i + 1),
                            Penz::egeszbol(o)};
            ++i;
        }
        b.osszesen = Penz::egeszbol(osszesen);
        b.arfolyam = arfolyam;
        // EXPECT is needed here, as the fatal ASSERT form can stand only in a function that
        // returns void. The id is read after the save because nothing before it gives the voucher
        // one.
        EXPECT_EQ(BizonylatMentes(c(), b), MentesEredmeny::Rendben);
        return b.id;
    }
    TesztOra ora;
    std::unique_ptr<Munkamenet> mm;
    int ft = 0;
    qint64 kerekitett = 0, egyszeru = 0, ketTetel = 0, rontott = 0;
};
ZSK_MINDKET_MOTORON(BizonylatListaTeszt);

TEST_P(BizonylatListaTeszt, SimpleAndDetailedLayouts)
{
    Regiszter r(c(), ft);
    ASSERT_TRUE(r.epites(RegiszterSzures{}, [](int) {}));
    ASSERT_EQ(r.darab(), 4);

    const ListaLeiras egy = BizonylatListaLeiras(r, false);
    EXPECT_EQ(feliratok(egy), (QStringList{QStringLiteral("Dátum"), QStringLiteral("Sorszám"), QStringLiteral("Partner neve"),
                                           QStringLiteral("Jogcím"), QStringLiteral("Bizonylatszám"), QStringLiteral("Szöveg"),
                                           QStringLiteral("Mell."), QStringLiteral("Bevétel"), QStringLiteral("Kiadás"),
                                           QStringLiteral("Egyenleg")}));
    EXPECT_EQ(cellak(egy, egy.sorok[0]), (QStringList{QStringLiteral("2024.01.05."), QStringLiteral("2024-00001"), QStringLiteral("Partner 5"),
                                                      QStringLiteral("Jogcím 1"), QStringLiteral("D-1"), QStringLiteral("Szöveg 1"),
                                                      QStringLiteral("0"), QStringLiteral("1 230"), QString(), QStringLiteral("11 230")}));
    // The third voucher is the expense: "Bevétel" stays empty, and the balance is 10 000 + 1 230 +
    // 500 - 500 = 11 230.
    EXPECT_EQ(cellak(egy, egy.sorok[2]).mid(7), (QStringList{QString(), QStringLiteral("500"), QStringLiteral("11 230")}));
    EXPECT_TRUE(egy.alsoSorok.empty());
    EXPECT_EQ(egy.athuzott, (std::vector<bool>{false, false, false, true}));
    // Totals without the spoiled voucher, and their difference.
    EXPECT_EQ(cellak(egy, *egy.osszesen).mid(5), (QStringList{QStringLiteral("Összesen:"), QString(), QStringLiteral("1 730"),
                                                             QStringLiteral("500"), QStringLiteral("1 230")}));

    const ListaLeiras resz = BizonylatListaLeiras(r, true);
    EXPECT_EQ(feliratok(resz).last(), QStringLiteral("Ker."));
    // Items 1 232: the item on line 1, then the total 1 230 with -2 under "Ker.".
    EXPECT_EQ(cellak(resz, resz.sorok[0]).mid(7), (QStringList{QStringLiteral("1 232"), QString(), QString(), QString()}));
    // alsoSorok holds, for the row of the same index, the lines printed under it. The first line
    // shows the item's own 1 232 with no balance; the balance and the rounding, 1 230 - 1 232 =
    // -2, wait for the total line.
    ASSERT_EQ(resz.alsoSorok[0].size(), 1u);
    EXPECT_EQ(cellak(resz, resz.alsoSorok[0][0]).mid(7), (QStringList{QStringLiteral("1 230"), QString(), QStringLiteral("11 230"),
                                                                     QStringLiteral("-2")}));
    // One item without rounding: only the total.
    EXPECT_TRUE(resz.alsoSorok[1].empty());
    EXPECT_EQ(cellak(resz, resz.sorok[1]).mid(7), (QStringList{QStringLiteral("500"), QString(), QStringLiteral("11 730"), QString()}));
    // Two expense items: each in the expense column, then the total.
    ASSERT_EQ(resz.alsoSorok[2].size(), 2u);
    EXPECT_EQ(cellak(resz, resz.sorok[2]).mid(8, 1), QStringList{QStringLiteral("300")});
    EXPECT_EQ(cellak(resz, resz.alsoSorok[2][0]).mid(3), (QStringList{QStringLiteral("Jogcím 2"), QStringLiteral("D-2"),
                                                                     QStringLiteral("Szöveg 2"), QString(), QString(),
                                                                     QStringLiteral("200"), QString(), QString()}));
    EXPECT_EQ(cellak(resz, resz.alsoSorok[2][1]).mid(8, 2), (QStringList{QStringLiteral("500"), QStringLiteral("11 230")}));
    EXPECT_EQ(cellak(resz, *resz.osszesen).last(), QStringLiteral("-2"));
}

TEST_P(BizonylatListaTeszt, ThirdItemLineWithTheSecondEmpty)
{
    // Data taken over from elsewhere may leave line 2 empty and fill line 3.
    const int masik = penztar({.nev = QStringLiteral("Másik"), .penznem = QStringLiteral("HUF")});
    tetel("B", QDate(2024, 3, 1), {100, 0, 50}, 150, masik);
    Regiszter r(c(), masik);
    ASSERT_TRUE(r.epites(RegiszterSzures{}, [](int) {}));
    const ListaLeiras resz = BizonylatListaLeiras(r, true);
    // Two lines follow the first: item 3 and the total. The item with amount 0 gets no line
    // although tetel gave it texts, so the list must not stop at the first empty item.
    ASSERT_EQ(resz.alsoSorok[0].size(), 2u);
    EXPECT_EQ(cellak(resz, resz.sorok[0]).mid(7, 1), QStringList{QStringLiteral("100")});
    EXPECT_EQ(cellak(resz, resz.alsoSorok[0][0]).mid(3, 5), (QStringList{QStringLiteral("Jogcím 3"), QStringLiteral("D-3"),
                                                                        QStringLiteral("Szöveg 3"), QString(), QStringLiteral("50")}));
    EXPECT_EQ(cellak(resz, resz.alsoSorok[0][1]).mid(7, 1), QStringList{QStringLiteral("150")});
}

TEST_P(BizonylatListaTeszt, RatesFiltersAndThePrintout)
{
    const int eur = penztar({.nev = QStringLiteral("Euró"), .penznem = QStringLiteral("EUR"), .nyito = 100, .tizedesek = 2});
    tetel("K", QDate(2024, 2, 1), {40}, 40, eur, 391.5);
    tetel("K", QDate(2024, 2, 2), {10}, 10, eur, 0);
    Regiszter r(c(), eur);
    ASSERT_TRUE(r.epites(RegiszterSzures{}, [](int) {}));
    // The simple list of a euro desk prints no rate; the detailed one under a voucher with a rate.
    ListaRiport egy(ListaLeiras{}, Tajolas::Fekvo);
    BizonylatListaElokeszites(egy, r, {}, c());
    const std::vector<RiportOldal> lapok = egy.oldalak();
    ASSERT_EQ(lapok.size(), 1u);
    const QStringList szovegek = lapok[0].szovegek();
    for (const QString &s : szovegek) EXPECT_FALSE(s.startsWith(QStringLiteral("Árfolyam"))) << s.toStdString();
    EXPECT_TRUE(szovegek.contains(QStringLiteral("Bizonylatok listája")));
    EXPECT_TRUE(szovegek.contains(QStringLiteral("Euró     Kimutatás pénzneme: EUR     ( 2 tétel )")));
    EXPECT_TRUE(szovegek.contains(QStringLiteral("1/1 oldal")));
    EXPECT_FALSE(szovegek.contains(QStringLiteral("Szűrőfeltételek:")));
    EXPECT_EQ(egy.beallitas.dokumentumNev, QStringLiteral("Bizonylatok listája (Euró)"));
    const ListaLeiras resz = BizonylatListaLeiras(r, true);
    // The column is still in the list but marked hidden, so the test asks for its flag; cellak and
    // feliratok would leave it out.
    EXPECT_FALSE(resz.oszlopok.last().lathato);  // no "Ker." on a euro desk
    ASSERT_EQ(resz.alsoSorok[0].size(), 1u);
    EXPECT_EQ(resz.alsoSorok[0][0][2].toString(), QStringLiteral("Árfolyam: 391,5000"));
    EXPECT_TRUE(resz.alsoSorok[1].empty());

    // A filtered list prints its conditions, one per line.
    RegiszterSzures sz;
    // Both vouchers are expenses dated 1 February or later, so this filter drops neither. szurt()
    // is true all the same, since it goes by the conditions and not by what they removed, and the
    // from-date takes in its own day: the voucher of 1 February still prints its rate.
    sz.kiadas = true;
    sz.tol = QDate(2024, 2, 1);
    ASSERT_TRUE(r.epites(sz, [](int) {}));
    ASSERT_TRUE(r.szurt());
    ListaRiport szurt(ListaLeiras{}, Tajolas::Fekvo);
    BizonylatListaBeallitas b;
    b.reszletes = true;
    BizonylatListaElokeszites(szurt, r, b, c());
    const QStringList sz2 = szurt.oldalak()[0].szovegek();
    const qsizetype hol = sz2.indexOf(QStringLiteral("Szűrőfeltételek:"));
    ASSERT_GE(hol, 0);
    EXPECT_EQ(sz2.mid(hol + 1, r.leiras().size()), r.leiras());
    EXPECT_TRUE(sz2.contains(QStringLiteral("Árfolyam: 391,5000")));
    // Pictures are made only when the environment variable names a folder. The engine's name is
    // part of the file name, so a run on the other engine does not overwrite them.
    if (const QString mappa = qEnvironmentVariable("ZSK_KEPEK_MAPPA"); !mappa.isEmpty()) {
        for (const auto &[nev, riport] : {std::pair{"egyszeru", &egy}, std::pair{"euro", &szurt}}) {
            const QString f = mappa + QStringLiteral("/lista_%1_").arg(QLatin1String(nev)) + MotorNev(motor());
            ASSERT_TRUE(PdfIras(riport->oldalak(), riport->tajolas(), f + QStringLiteral(".pdf"), true, QString()));
            PdfKep(f + QStringLiteral(".pdf"), 1, 110, mappa).save(f + QStringLiteral(".png"));
        }
    }
}

TEST_P(BizonylatListaTeszt, ALongPartnerNameWrapsWithinItsColumn)
{
    const QString nev = QStringLiteral("Nagyon Hosszú Nevű Kereskedelmi és Szolgáltató Korlátolt Felelősségű T");
    ASSERT_EQ(nev.size(), 70);
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET UGYFELNEV = ? WHERE ID = ?"), {nev, ketTetel});
    Regiszter r(c(), ft);
    ASSERT_TRUE(r.epites(RegiszterSzures{}, [](int) {}));
    for (const bool reszletes : {false, true}) {
        SCOPED_TRACE(reszletes);
        ListaRiport lista(ListaLeiras{}, Tajolas::Fekvo);
        BizonylatListaBeallitas b;
        b.reszletes = reszletes;
        BizonylatListaElokeszites(lista, r, b, c());
        const std::vector<RiportOldal> lapok = lista.oldalak();
        ASSERT_EQ(lapok.size(), 1u);
        SzovegekHelyukon(lapok[0]);
        // The name read down its column, whole; the item lines of the voucher stay under it.
        QStringList oszlop;
        qreal bal = -1, nevAlja = 0, tetelTeteje = 1e9;
        // Two passes are needed: the heading's left edge marks the column, and the second pass
        // keeps the texts that start there and are part of the name. That leaves out the heading
        // itself and the other partners, such as "Partner 5".
        for (const RiportElem &e : lapok[0].elemek)
            if (e.fajta == RiportElem::Szoveg && e.szoveg == QStringLiteral("Partner neve")) bal = e.hely.left();
        for (const RiportElem &e : lapok[0].elemek) {
            if (e.fajta != RiportElem::Szoveg) continue;
            if (qFuzzyCompare(e.hely.left(), bal) && nev.contains(e.szoveg)) {
                oszlop << e.szoveg;
                nevAlja = std::max(nevAlja, e.hely.center().y());
            }
            if (e.szoveg == QStringLiteral("Jogcím 2")) tetelTeteje = e.hely.center().y();
        }
        // The pieces joined by a blank must give the name back, so lines break at blanks alone,
        // nothing is lost, and they come in reading order.
        EXPECT_EQ(oszlop.join(u' '), nev);
        EXPECT_GT(oszlop.size(), 1);
        if (reszletes) {
            // "Jogcím 2" marks the line under the long name, because ketTetel is the voucher with
            // a second item. Both heights are centres of text boxes, so the item must lie below
            // the centre of the name's lowest line.
            EXPECT_GT(tetelTeteje, nevAlja);
        }
        if (const QString mappa = qEnvironmentVariable("ZSK_KEPEK_MAPPA"); !mappa.isEmpty()) {
            const QString f = mappa + QStringLiteral("/lista_hosszu_partner_%1_").arg(reszletes) + MotorNev(motor());
            ASSERT_TRUE(PdfIras(lapok, lista.tajolas(), f + QStringLiteral(".pdf"), true, QString()));
            PdfKep(f + QStringLiteral(".pdf"), 1, 110, mappa).save(f + QStringLiteral(".png"));
        }
    }
}

TEST_P(BizonylatListaTeszt, PrintScreenStoresItsChoices)
{
    Regiszter r(c(), ft);
    ASSERT_TRUE(r.epites(RegiszterSzures{}, [](int) {}));
    TBizonylatlistanyomtForm f(*mm, r);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Bizonylat lista nyomtatása"));
    auto *egyszeru = f.findChild<QRadioButton *>(QStringLiteral("EgyszeruLista"));
    auto *racs = f.findChild<QCheckBox *>(QStringLiteral("SorRacsozas"));
    // The defaults: simple list, date, no guide lines, shading.
    EXPECT_TRUE(egyszeru->isChecked());
    EXPECT_TRUE(f.findChild<QCheckBox *>(QStringLiteral("ListaDatum"))->isChecked());
    EXPECT_FALSE(racs->isChecked());
    EXPECT_TRUE(f.findChild<QCheckBox *>(QStringLiteral("SorSatirozas"))->isChecked());
    // The arrow key moves to "Részletes lista"; Space ticks the guide lines.
    egyszeru->setFocus();
    QTest::keyClick(egyszeru, Qt::Key_Down);
    EXPECT_TRUE(f.findChild<QRadioButton *>(QStringLiteral("ReszletesLista"))->isChecked());
    racs->setFocus();
    QTest::keyClick(racs, Qt::Key_Space);
    EXPECT_TRUE(racs->isChecked());
    Kep(f, QStringLiteral("bizonylatlistanyomt_") + MotorNev(motor()));

    ModalisRogzito modalis;
    // The report lives only while the window prints: what it holds is read here.
    std::optional<bool> racsozas;
    QStringList szovegek;
    // The handler runs while the F10 key click below is still being handled, so its results are
    // ready when keyClick returns. The cast to TPreviewForm relies on the preview being the first
    // dialog opened. Returning Rejected stands for closing the preview without printing.
    modalis.dialogusKezelok.push_back([&](QDialog &d) {
        auto &e = static_cast<TPreviewForm &>(d);
        if (const auto *latott = dynamic_cast<ListaRiport *>(e.riport())) racsozas = latott->opciok.racsozas;
        for (const RiportOldal &o : e.oldalak()) szovegek += o.szovegek();
        if (const QString mappa = qEnvironmentVariable("ZSK_KEPEK_MAPPA"); !mappa.isEmpty()) {
            const QString fajl = mappa + QStringLiteral("/lista_forint_") + MotorNev(motor()) + QStringLiteral(".pdf");
            PdfIras(e.oldalak(), Tajolas::Fekvo, fajl, true, QString());
            PdfKep(fajl, 1, 110, mappa).save(mappa + QStringLiteral("/lista_forint_") + MotorNev(motor()) + QStringLiteral(".png"));
        }
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&f, Qt::Key_F10);
    // An empty value would mean that no preview came or that it held another kind of report, which
    // a plain false could not tell apart from guide lines switched off.
    ASSERT_TRUE(racsozas.has_value());
    EXPECT_TRUE(*racsozas);
    EXPECT_TRUE(szovegek.contains(QStringLiteral("Ker.")));
    EXPECT_TRUE(f.isVisible());  // not printed: the screen stays for another attempt
    auto ertek = [](const char *kulcs) {
        return RegOlvasas(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), QStringLiteral("Bizonylatnyomtatás") + QString::fromUtf8(kulcs));
    };
    // The choices are stored although nothing was printed: "R" for the detailed list, "1" for a
    // ticked box. The keys have accented letters, hence fromUtf8 in ertek.
    EXPECT_EQ(ertek("_tipus"), QStringLiteral("R"));
    EXPECT_EQ(ertek("_dátum"), QStringLiteral("1"));
    EXPECT_EQ(ertek("_rácsozás"), QStringLiteral("1"));
    EXPECT_EQ(ertek("_satírozás"), QStringLiteral("1"));
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());

    // The next opening starts from the stored choices.
    TBizonylatlistanyomtForm g(*mm, r);
    EXPECT_TRUE(g.valasztas().reszletes);
    EXPECT_TRUE(g.valasztas().opciok.racsozas);
}
