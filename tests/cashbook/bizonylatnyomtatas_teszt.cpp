// Voucher printing: bands, copies and paper; the texts of a band in order with
// their colours; rounding, rate, spoiled and public-sector vouchers; long
// values in their boxes; the deleted voucher; the print screen by keys; and the
// PDF pages turned into pictures for a person to look at.
#include "cashbook/bizonylatnyomtatas.h"
#include "cashbook/zsebkasszanyomtform.h"
#include "cashbook/regiszter.h"
#include "db/beallitasok.h"
#include "penztarkozos.h"
#include "settings/gepeles.h"
#include "reports/elokep.h"
#include "reports/nyomtatas.h"
#include "settings/szinsema.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/reports/segito.h"
#include "tests/support/ablakok.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// The texts of the elements inside `sav`, in drawing order.
QStringList savSzovegek(const RiportOldal &o, const QRectF &sav)
{
    // A text counts as inside the band when the centre of its box lies there, so a box that
    // reaches slightly over the band's edge is still found.
    QStringList r;
    for (const RiportElem &e : o.elemek)
        if (e.fajta == RiportElem::Szoveg && sav.contains(e.hely.center())) r << e.szoveg;
    return r;
}

// `vart` appears in `szovegek` in this order (other texts may stand between).
::testing::AssertionResult sorrendben(const QStringList &szovegek, const QStringList &vart)
{
    // The search goes forward only and each match is used up, so a text expected twice must stand
    // there twice, as "1 230" does for the amount and the total. For "a", "b" expected in "b", "a"
    // the match of "a" leaves nothing behind it, and the message names "b".
    qsizetype i = 0;
    for (const QString &v : vart) {
        while (i < szovegek.size() && szovegek[i] != v) ++i;
        if (i == szovegek.size()) return ::testing::AssertionFailure() << "missing or out of order: " << v.toStdString();
        ++i;
    }
    return ::testing::AssertionSuccess();
}

const RiportElem *szovegElem(const RiportOldal &o, const QString &s)
{
    // Gives the first element with exactly this text, or nullptr. The pointer leads into the page,
    // so the page must outlive its use.
    for (const RiportElem &e : o.elemek)
        if (e.fajta == RiportElem::Szoveg && e.szoveg == s) return &e;
    return nullptr;
}

// Puts a plain blank in place of the locale's group separator, so that expected texts such as "1
// 230" can be written with an ordinary one. It works only while the default locale is the one the
// report wrote with.
QString csoport(QString s) { return s.replace(QLocale().groupSeparator(), QStringLiteral(" ")); }

} // namespace

// Fixture with a forint desk that opens with 100 000 and has the prefix "HP", and a euro desk with
// two decimals. A test saves vouchers with ment, changes settings with beallit, and then builds
// the report with riport, so a setting has to be stored before riport is called.
class BizonylatNyomtatasTeszt : public PenztarTeszt {
protected:
    void SetUp() override
    {
        PenztarTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mm = rendszergazda(ora);
        mm->be.cegnev = QStringLiteral("Minta Kereskedelmi Kft.");
        ft = penztar({.nev = QStringLiteral("Házipénztár"), .kulon = true, .nyito = 100000, .elotag = QStringLiteral("HP")});
        eur = penztar({.nev = QStringLiteral("Valutapénztár"), .penznem = QStringLiteral("EUR"), .nyito = 5000, .tizedesek = 2});
        mm->be.penztarId = ft;
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        PenztarTeszt::TearDown();
    }
    // The voucher comes by value, so the save writes its id into the copy, and the caller can
    // change the original and store it again as another voucher.
    qint64 ment(Bizonylat b)
    {
        EXPECT_EQ(BizonylatMentes(c(), b), MentesEredmeny::Rendben);
        return b.id;
    }
    // A receipt of the forint desk: items 1 000 and 232, total rounded to 1 230.
    Bizonylat kerekitett()
    {
        Bizonylat b;
        b.tipus = QStringLiteral("B");
        b.datum = QDate(2024, 3, 7);
        b.penztarId = ft;
        b.ugyfelnev = QStringLiteral("Kovács Béla");
        b.tetelek[0] = {QStringLiteral("SZ-2024/117"), QStringLiteral("Áruértékesítés"), QStringLiteral("Március havi bérleti díj"), Penz::egeszbol(1000)};
        b.tetelek[1] = {QStringLiteral("SZ-2024/118"), QStringLiteral("Egyéb kp. bevét"), QStringLiteral("Kulcsmásolás"), Penz::egeszbol(232)};
        b.osszesen = Penz::egeszbol(1230);
        b.melleklet = 2;
        b.arfolyam = 1;
        return b;
    }
    // One item and an equal total, so there is no rounding. An arfolyam of 0 stands for a rate
    // that was not recorded.
    Bizonylat kiadas(int penztarId, qint64 osszeg, double arfolyam)
    {
        Bizonylat b;
        b.tipus = QStringLiteral("K");
        b.datum = QDate(2024, 3, 7);
        b.penztarId = penztarId;
        b.ugyfelnev = QStringLiteral("Szabó Éva");
        b.tetelek[0] = {QStringLiteral("E-55"), QStringLiteral("Utazási költség"), QStringLiteral("Kiküldetés Bécsbe"), Penz::egeszbol(osszeg)};
        b.osszesen = Penz::egeszbol(osszeg);
        b.arfolyam = arfolyam;
        return b;
    }
    // The report of stored vouchers as the print prepares it.
    std::unique_ptr<BizonylatRiport> riport(const QList<qint64> &idk)
    {
        auto r = std::make_unique<BizonylatRiport>();
        // The desk of the first voucher sets up the report for the whole list, so idk must not be
        // empty and its vouchers should belong to one desk.
        const auto b0 = BizonylatOlvasas(c(), idk.first());
        const auto p = PenztarOlvasas(c(), b0->penztarId);
        BizonylatRiportElokeszites(*r, c(), mm->be, *p);
        BizonylatGyujto gy(*r, modul->rendszer(), *p);
        for (qint64 id : idk) gy.hozzaad(*BizonylatOlvasas(c(), id));
        NyomtatoBeallitasBetoltes(*r);
        return r;
    }
    void beallit(const char *kulcs, const char *ertek) { BeallitasMentes(c(), QString::fromUtf8(kulcs), QString::fromUtf8(ertek)); }
    // Keeps the PDF and its first page as a picture in $ZSK_KEPEK_MAPPA.
    void kep(BizonylatRiport &r, const QString &nev)
    {
        const QString mappa = qEnvironmentVariable("ZSK_KEPEK_MAPPA");
        if (mappa.isEmpty()) return;
        const QString fajl = mappa + u'/' + nev + u'_' + MotorNev(motor()) + QStringLiteral(".pdf");
        ASSERT_TRUE(PdfIras(r.oldalak(), r.tajolas(), fajl, true, nev, r.papir()));
        PdfKep(fajl, 1, 110, mappa).save(mappa + u'/' + nev + u'_' + MotorNev(motor()) + QStringLiteral(".png"));
    }

    TesztOra ora;
    std::unique_ptr<Munkamenet> mm;
    int ft = 0, eur = 0;
};
ZSK_MINDKET_MOTORON(BizonylatNyomtatasTeszt);

TEST_P(BizonylatNyomtatasTeszt, CopiesBandsAndPaper)
{
    const qint64 bev = ment(kerekitett());
    const qint64 kia = ment(kiadas(ft, 5000, 1));

    // Three receipt copies fill one A4 page; the cutting line under the first two bands only.
    auto r = riport({bev});
    // With no top margin, band n, counted from 0, starts at n * 99 mm, and three of them fill the
    // sheet: 3 * 99 = 297. The rectangles below count on this.
    EXPECT_EQ(r->beallitas.margok.felso, 0);
    std::vector<RiportOldal> lapok = r->oldalak();
    ASSERT_EQ(lapok.size(), 1u);
    const qreal szel = 210.0 - r->beallitas.margok.bal - r->beallitas.margok.jobb;
    // The rectangle starts 7 mm from the left and is one band high. The three bands must hold the
    // same texts in the same order, so the copies do not differ.
    const QStringList elso = savSzovegek(lapok[0], {7, 0, szel, 99});
    EXPECT_TRUE(elso.contains(QStringLiteral("BEVÉTELI PÉNZTÁRBIZONYLAT")));
    EXPECT_EQ(savSzovegek(lapok[0], {7, 99, szel, 99}), elso);
    EXPECT_EQ(savSzovegek(lapok[0], {7, 198, szel, 99}), elso);
    QList<qreal> vagas;
    for (const RiportElem &e : lapok[0].elemek)
        if (e.fajta == RiportElem::Vonal && e.stilus == Qt::DashLine) vagas << e.hely.top();
    // The cutting lines are picked out by their dashed style. None may stand at 297, the lower
    // edge of the sheet.
    EXPECT_EQ(vagas, (QList<qreal>{99, 198}));
    // Everything else keeps off the outer 4.5 mm that printers cannot reach.
    for (const RiportElem &e : lapok[0].elemek)
        if (e.stilus != Qt::DashLine) {
            EXPECT_TRUE(e.hely.top() >= 4.5 && e.hely.bottom() <= 297 - 4.5) << e.szoveg.toStdString();
        }

    // Two expense copies fill two thirds of it.
    r = riport({kia});
    lapok = r->oldalak();
    ASSERT_EQ(lapok.size(), 1u);
    EXPECT_FALSE(savSzovegek(lapok[0], {7, 99, szel, 99}).isEmpty());
    EXPECT_TRUE(savSzovegek(lapok[0], {7, 198, szel, 99}).isEmpty());
    // Two expense copies leave one band free, too few for the three receipt copies, which
    // therefore go to a second sheet.
    EXPECT_EQ(riport({kia, bev})->oldalak().size(), 2u);

    // The copy counts and one stretched band per page come from the company settings.
    beallit("Zsebkassza bevételi példány", "1");
    beallit("Bizonylatok száma egy lapon", "1");
    r = riport({bev, kia});
    lapok = r->oldalak();
    EXPECT_EQ(lapok.size(), 3u);
    for (const RiportOldal &o : lapok)
        for (const RiportElem &e : o.elemek) EXPECT_NE(e.stilus, Qt::DashLine);

    // A5 landscape: the band centred 24 mm from the top, one voucher per page, no cutting line.
    beallit("Zsebkassza papírtípus", "A5");
    // The settings stored above still hold in this test. Receipts stay at one copy, but the
    // voucher here is an expense, whose two copies make two A5 pages.
    r = riport({kia});
    EXPECT_EQ(r->papir(), Papir::A5);
    EXPECT_EQ(r->tajolas(), Tajolas::Fekvo);
    EXPECT_EQ(PapirMeret(r->tajolas(), r->papir()), QSizeF(210, 148));
    EXPECT_EQ(r->beallitas.margok.felso, 24);
    lapok = r->oldalak();
    ASSERT_EQ(lapok.size(), 2u);
    for (const RiportElem &e : lapok[0].elemek) {
        // The band takes 24 to 123 mm of the 148 mm height, which leaves 25 mm under it.
        EXPECT_GE(e.hely.top(), 24.0);
        EXPECT_LE(e.hely.bottom(), 24.0 + 99.0);
        EXPECT_NE(e.stilus, Qt::DashLine);
    }
    EXPECT_EQ(BizonylatNyomtatasBeallitas::betoltes(c()).papir, Papir::A5);
    // A count of 0 gives way to the default in the second argument, and a leading blank before the
    // number does no harm.
    EXPECT_EQ(PeldanySzam(QStringLiteral("0"), 3), 3);
    EXPECT_EQ(PeldanySzam(QStringLiteral(" 7"), 3), 7);
}

// Printing every listed voucher three to a page: the copies of one voucher
// stay on one sheet; more copies than a sheet holds start on a sheet of their own.
TEST_P(BizonylatNyomtatasTeszt, CopiesOfOneVoucherStayOnOneSheet)
{
    struct Eset {
        const char *bevetel, *kiadas;  // copies
        const char *tipusok;           // the vouchers in list order
        const char *lapok;             // each band by voucher (a, b, ...), "." empty, "|" between sheets
    };
    // How to read a line: with 3 receipt and 2 expense copies, "KB" prints the expense as "aa",
    // and the free band stays empty because "bbb" needs three. With 5 receipt copies no sheet can
    // hold them together, so they start on a fresh sheet and run on to the next: "aa.|bbb|bb.".
    const Eset esetek[] = {
        {"3", "2", "KB", "aa.|bbb"},
        {"3", "2", "KK", "aa.|bb."},
        {"3", "2", "BKK", "aaa|bb.|cc."},
        {"1", "2", "BKB", "abb|c.."},
        {"2", "1", "BKB", "aab|cc."},
        {"1", "1", "BBBB", "abc|d.."},
        {"5", "2", "KB", "aa.|bbb|bb."},
        {"5", "2", "B", "aaa|aa."},
    };
    const qreal szel = 210.0 - 14.0;
    for (const Eset &e : esetek) {
        SCOPED_TRACE(std::string(e.bevetel) + "/" + e.kiadas + " " + e.tipusok);
        beallit("Zsebkassza bevételi példány", e.bevetel);
        beallit("Zsebkassza kiadási példány", e.kiadas);
        // Vouchers of earlier cases stay in the database, but the report gets only the ids
        // collected here, and the letters come from the order in which numbers appear, so the
        // growing serial numbers do not matter.
        QList<qint64> idk;
        for (const char *t = e.tipusok; *t; ++t) idk << ment(*t == 'B' ? kerekitett() : kiadas(ft, 500, 1));
        const auto r = riport(idk);
        ASSERT_EQ(r->savokOldalankent(), 3);
        // szamok keeps the voucher numbers of the whole report, not of one sheet, so a voucher
        // that runs over to the next sheet keeps its letter: the fourth copy of voucher b is again
        // "b".
        QStringList szamok, lapok;
        for (const RiportOldal &o : r->oldalak()) {
            QString lap;
            for (int sav = 0; sav < 3; ++sav) {
                QString szam;
                for (const QString &t : savSzovegek(o, {7, sav * 99.0, szel, 99}))
                    if (t.startsWith(QStringLiteral("No. "))) szam = t;
                // A band with no "No. " text holds no voucher and is written as ".", so gaps and
                // their places are compared as well.
                if (szam.isEmpty()) {
                    lap += u'.';
                    continue;
                }
                if (!szamok.contains(szam)) szamok << szam;
                lap += QChar(char16_t(u'a' + szamok.indexOf(szam)));
            }
            lapok << lap;
        }
        EXPECT_EQ(lapok.join(u'|'), QString::fromLatin1(e.lapok));
    }
}

TEST_P(BizonylatNyomtatasTeszt, ReceiptTextsInOrderWithTheirColours)
{
    // The voucher stores the login name "kiss", and the print is expected to show the full name
    // "Kiss Anna", so the user must be in the table.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('kiss', '', 'Kiss Anna')"));
    Bizonylat b = kerekitett();
    b.felhasznalonev = QStringLiteral("kiss");
    const qint64 id = ment(b);
    beallit("Keszito nyomtatása a bizonylaton", "1");
    // The stored number has red in its lowest byte: 0x00000080 becomes QColor(0x80, 0, 0), not
    // blue. The reset to 0 and the second refresh come before oldalak() is asked for, yet the dark
    // red is still expected, so the report keeps the colours it was built with.
    RegIras(Hatokor::Felhasznalo, Szakasz::Szinek(), QStringLiteral("Bevétel bizonylat brush"), QString::number(0x00000080));
    SzinsemaFrissites();
    auto r = riport({id});
    RegIras(Hatokor::Felhasznalo, Szakasz::Szinek(), QStringLiteral("Bevétel bizonylat brush"), QStringLiteral("0"));
    SzinsemaFrissites();
    const std::vector<RiportOldal> lapok = r->oldalak();
    ASSERT_FALSE(lapok.empty());
    QStringList szovegek = savSzovegek(lapok[0], {0, 0, 210, 99});
    for (QString &s : szovegek) s = csoport(s);
    EXPECT_TRUE(sorrendben(szovegek, {
        QStringLiteral("Minta Kereskedelmi Kft."), QStringLiteral("No. 2024-HP-B00001"), QStringLiteral("Házipénztár"),
        QStringLiteral("Pénznem:"), QStringLiteral("Ft"), QStringLiteral("BEVÉTELI PÉNZTÁRBIZONYLAT"),
        QStringLiteral("Összeg befizetőjének neve:"), QStringLiteral("Kovács Béla"), QStringLiteral("Kelt:"), QStringLiteral("2024.03.07."),
        QStringLiteral("Befizetett összeg:"), QStringLiteral("1 230"), QStringLiteral("Összeg szöveggel:"),
        QStringLiteral("*egyezer-kettőszázharminc*"), QStringLiteral("Kp. forg. jogcím"), QStringLiteral("Bizonylatszám"),
        QStringLiteral("Kontírsz."), QStringLiteral("Szöveg"), QStringLiteral("Összeg (Ft)"), QStringLiteral("Áruértékesítés"),
        QStringLiteral("SZ-2024/117"), QStringLiteral("Március havi bérleti díj"), QStringLiteral("1 000"),
        QStringLiteral("Egyéb kp. bevét"), QStringLiteral("SZ-2024/118"), QStringLiteral("Kulcsmásolás"), QStringLiteral("232"),
        QStringLiteral("Összesen:"), QStringLiteral("1 230"), QStringLiteral("Kerekítés:"), QStringLiteral("-2"),
        QStringLiteral("Melléklet (db):"), QStringLiteral("2"), QStringLiteral("Kiállító:"), QStringLiteral("Könyvelő:"),
        QStringLiteral("Ellenőr:"), QStringLiteral("Pénztáros:"), QStringLiteral("Utalványozó:"), QStringLiteral("bélyegző helye"),
        QStringLiteral("Befizető aláírása, személyi azonosító száma"), QStringLiteral("Kiss Anna"),
        QStringLiteral("ORBIVANTEX Zsebkassza Standard ") + QStringLiteral(ZSK_VERZIO)}));
    EXPECT_FALSE(szovegek.contains(QStringLiteral("Árfolyam:")));
    EXPECT_FALSE(szovegek.contains(QStringLiteral("LERONTVA")));

    // The voucher's colour on its texts, black for the words, the currency, the rounding and the user.
    const QColor sotetVoros(0x80, 0, 0);
    for (const char *s : {"BEVÉTELI PÉNZTÁRBIZONYLAT", "Kovács Béla", "Kerekítés:", "Kiállító:", "bélyegző helye"})
        EXPECT_EQ(szovegElem(lapok[0], QString::fromUtf8(s))->szin, sotetVoros) << s;
    for (const char *s : {"*egyezer-kettőszázharminc*", "Ft", "-2", "Kiss Anna"})
        EXPECT_EQ(szovegElem(lapok[0], QString::fromUtf8(s))->szin, QColor(Qt::black)) << s;
    EXPECT_EQ(szovegElem(lapok[0], QStringLiteral("BEVÉTELI PÉNZTÁRBIZONYLAT"))->betu.pointSizeF(), 14.0);
    EXPECT_EQ(BizonylatDokumentumNev(r->bizonylatok[0].b, r->bizonylatok[0].sorszam),
              QStringLiteral("Bevételi pénztárbizonylat (2024-HP-B00001)"));

    // Without rounding there is no rounding line.
    Bizonylat pontos = kerekitett();
    pontos.tetelek[1].osszeg = Penz::egeszbol(230);
    EXPECT_FALSE(riport({ment(pontos)})->oldalak()[0].szovegek().contains(QStringLiteral("Kerekítés:")));
    kep(*r, QStringLiteral("bevetel"));
}

TEST_P(BizonylatNyomtatasTeszt, ExpenseRateSpoiledAndPublicSectorForm)
{
    mm->be.penztarId = eur;
    // A rate of 0 (rates not recorded) prints no rate, even when rates are to be printed.
    auto r = riport({ment(kiadas(eur, 120, 0))});
    QStringList szovegek = r->oldalak()[0].szovegek();
    EXPECT_FALSE(szovegek.contains(QStringLiteral("Árfolyam:")));
    EXPECT_FALSE(szovegek.contains(QStringLiteral("Kerekítés:")));
    EXPECT_TRUE(szovegek.contains(QStringLiteral("120,00")));
    EXPECT_TRUE(szovegek.contains(QStringLiteral("*egyszázhúsz*")));

    Bizonylat b = kiadas(eur, 250, 391.5);
    // Penz::egeszbol takes whole units, so the half comes from a text. On a desk with two decimals
    // 250.5 is 250 and 50 hundredths, and the words read it that way: "kettőszázötven egész
    // ötven", not "öt".
    b.tetelek[0].osszeg = *Penz::szovegbol(QStringLiteral("250.5"));
    b.osszesen = b.tetelek[0].osszeg;
    const qint64 arfolyamos = ment(b);
    r = riport({arfolyamos});
    szovegek = r->oldalak()[0].szovegek();
    EXPECT_TRUE(sorrendben(szovegek, {QStringLiteral("KIADÁSI PÉNZTÁRBIZONYLAT"), QStringLiteral("Összeg átvevőjének neve:"),
                                      QStringLiteral("Átvett összeg:"), QStringLiteral("250,50"),
                                      QStringLiteral("*kettőszázötven egész ötven*"), QStringLiteral("Összeg (EUR)"),
                                      QStringLiteral("Árfolyam:"), QStringLiteral("391,5000"),
                                      QStringLiteral("Átvevő aláírása, személyi azonosító száma")}));
    kep(*r, QStringLiteral("kiadas"));
    beallit("Árfolyamok nyomtatása", "0");
    EXPECT_FALSE(riport({arfolyamos})->oldalak()[0].szovegek().contains(QStringLiteral("Árfolyam:")));

    // Spoiled: "LERONTVA" in 72 point silver letters, turned across the amount area.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T' WHERE ID = ?"), {arfolyamos});
    r = riport({arfolyamos});
    const std::vector<RiportOldal> lapok = r->oldalak();
    const RiportElem *lerontva = szovegElem(lapok[0], QStringLiteral("LERONTVA"));
    ASSERT_NE(lerontva, nullptr);
    EXPECT_EQ(lerontva->betu.pointSizeF(), 72.0);
    EXPECT_EQ(lerontva->szin, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_NE(lerontva->forgatas, 0.0);
    kep(*r, QStringLiteral("rontott"));

    // The public-sector form.
    beallit("Költségvetési szerv formátum", "1");
    beallit("Árfolyamok nyomtatása", "1");
    r = riport({ment(kiadas(eur, 80, 390))});
    szovegek = r->oldalak()[0].szovegek();
    EXPECT_TRUE(sorrendben(szovegek, {QStringLiteral("Kiadási pénztárbizonylat költségvetési szervek részére"), QStringLiteral("Érvényesítő:"),
                                      QStringLiteral("Könyvelő:"), QStringLiteral("Ellenőr (ellenjegyző:)"), QStringLiteral("Pénztáros:"),
                                      QStringLiteral("Utalványozó:")}));
    // This form has "Érvényesítő:" among its signatures and no "Kiállító:"; its longer title is
    // set in 11 points, where the receipt's title has 14.
    EXPECT_FALSE(szovegek.contains(QStringLiteral("Kiállító:")));
    EXPECT_EQ(szovegElem(r->oldalak()[0], QStringLiteral("Kiadási pénztárbizonylat költségvetési szervek részére"))->betu.pointSizeF(), 11.0);
    kep(*r, QStringLiteral("koltsegvetesi"));
}

TEST_P(BizonylatNyomtatasTeszt, LongValuesFitTheirBoxes)
{
    const QString nev = QStringLiteral("Árvíztűrő Tükörfúrógép Őrző-védő és Ügyfélszolgálati Korlátolt Felelősségű Társaság Győr-Moson-Sopro");
    ASSERT_EQ(nev.size(), 100);
    const QString szoveg = QString(QStringLiteral("Őszi üzemanyag-elszámolás és gépjármű-fenntartás ")).repeated(2).left(100);
    mm->be.cegnev = QStringLiteral("Nagyon Hosszú Nevű Őrző-Védő Szolgáltató és Kereskedelmi Betéti Társaság Magyarországi Fióktelepe");
    // Two decimals make the same amount three characters longer, "999 999 999 999,00", so the
    // boxes are tried with both kinds of desk.
    for (int tizedesek : {0, 2}) {
        const int p = penztar({.nev = QStringLiteral("Nagy %1").arg(tizedesek), .penznem = QStringLiteral("HUF"), .tizedesek = tizedesek});
        Bizonylat b;
        b.tipus = QStringLiteral("B");
        b.datum = QDate(2024, 3, 7);
        b.penztarId = p;
        b.ugyfelnev = nev;
        for (BizonylatTetel &t : b.tetelek)
            t = {QStringLiteral("BSZ-2024/000123456-XYZ"), QStringLiteral("Tőkeemelés befizetés"), szoveg, Penz::egeszbol(333333333333)};
        ASSERT_EQ(b.tetelek[0].bizonylatszam.size(), 22);
        b.osszesen = Penz::egeszbol(999999999999);
        b.melleklet = 999;
        auto r = riport({ment(b)});
        const std::vector<RiportOldal> lapok = r->oldalak();
        // The first band, widened by 0.01 mm on each side so that rounding of the coordinates does
        // not put a text that touches the edge outside.
        const QRectF sav(r->beallitas.margok.bal - 0.01, -0.01, 210 - r->beallitas.margok.bal - r->beallitas.margok.jobb + 0.02, 99.02);
        QString minden;
        for (const RiportElem &e : lapok[0].elemek) {
            // The centre picks the texts of the first copy; the whole box is then held against the
            // band, and the measured width against the box. Text may shrink to make this true,
            // though not under 5 points, and may not be cut short with an ellipsis.
            if (e.fajta != RiportElem::Szoveg || !sav.contains(e.hely.center())) continue;
            if (e.szoveg != QLatin1String("LERONTVA")) {
                EXPECT_TRUE(sav.contains(e.hely)) << e.szoveg.toStdString();
                EXPECT_LE(SzovegSzelesseg(e.betu, e.szoveg), e.hely.width() + 0.05) << e.szoveg.toStdString();
                EXPECT_GE(e.betu.pointSizeF(), 5.0) << e.szoveg.toStdString();
            }
            EXPECT_FALSE(e.szoveg.contains(u'…')) << e.szoveg.toStdString();
            minden += e.szoveg + u' ';
        }
        // No two texts share a spot: wrapped lines stand apart, labels beside their values.
        std::vector<const RiportElem *> szovegek;
        for (const RiportElem &e : lapok[0].elemek)
            if (e.fajta == RiportElem::Szoveg && e.forgatas == 0 && sav.contains(e.hely.center())) szovegek.push_back(&e);
        // Each pair is compared once. One box of the pair is shrunk by 0.01 mm on every side, so
        // boxes that merely touch do not count as overlapping.
        for (size_t i = 0; i < szovegek.size(); ++i)
            for (size_t j = i + 1; j < szovegek.size(); ++j)
                EXPECT_FALSE(szovegek[i]->hely.adjusted(0.01, 0.01, -0.01, -0.01).intersects(szovegek[j]->hely))
                    << szovegek[i]->szoveg.toStdString() << " / " << szovegek[j]->szoveg.toStdString();
        minden = csoport(minden);
        // Wrapped lines join again without their blanks.
        auto tomor = [](QString s) { return s.remove(u' '); };
        EXPECT_TRUE(tomor(minden).contains(tomor(nev))) << minden.toStdString();
        EXPECT_TRUE(tomor(minden).contains(tomor(mm->be.cegnev)));
        EXPECT_TRUE(tomor(minden).contains(tomor(szoveg)));
        EXPECT_TRUE(minden.contains(QStringLiteral("BSZ-2024/000123456-XYZ")));
        // The blank after the last 9 is the one added when the texts were joined. It shows that
        // the amount ends there, without decimals, on the desk that has none.
        EXPECT_TRUE(minden.contains(tizedesek ? QStringLiteral("999 999 999 999,00") : QStringLiteral("999 999 999 999 ")));
        EXPECT_TRUE(minden.contains(QStringLiteral("kilencszázkilencvenkilenc milliárd")));
        kep(*r, QStringLiteral("hosszu_%1").arg(tizedesek));
    }
}

TEST_P(BizonylatNyomtatasTeszt, DeletedVoucherWarnsAndPrintsNothing)
{
    ModalisRogzito modalis;
    // The voucher is saved and then deleted, so its id was valid once but finds nothing when the
    // print asks for it. The function has to stop before the preview: it returns false after one
    // message.
    const qint64 id = ment(kerekitett());
    ASSERT_TRUE(BizonylatTorles(c(), id));
    EXPECT_FALSE(SzimplaBizonylatNyomtatas(*mm, id, true));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A nyomtatás nem lehetséges, mert a pénztárbizonylat nem található!")});
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Figyelmeztetés"));
    EXPECT_TRUE(modalis.dialogusok.isEmpty());
    EXPECT_TRUE(modalis.nyomtatasok.empty());
}

TEST_P(BizonylatNyomtatasTeszt, WithoutPrinterPreviewAndPdfStillWork)
{
    ModalisRogzito modalis;
    modalis.nyomtatoVan = false;
    const QString fajl = ut(QStringLiteral("bizonylat.pdf"));
    modalis.fajlnevek.push_back(fajl);
    uzenetek.valaszok = {false};  // do not open the PDF
    QString dokumentum;
    int oldalak = 0;
    // The handler plays the user in the preview: it makes the PDF under the queued file name, then
    // tries to print, then closes with Rejected. The title and page count are copied out, as they
    // are checked after the preview has gone.
    modalis.dialogusKezelok.push_back([&](QDialog &d) {
        auto &e = static_cast<TPreviewForm &>(d);
        dokumentum = e.riport()->beallitas.dokumentumNev;
        oldalak = e.oldalakSzama();
        e.pdfKeszites();
        e.nyomtatas();  // no printer: a message, and the preview stays
        return int(QDialog::Rejected);
    });
    const qint64 id = ment(kerekitett());
    // The result is true even though the preview ended with Rejected; the deleted voucher above
    // gives false. It tells that the voucher could be shown, not that it was printed.
    EXPECT_TRUE(SzimplaBizonylatNyomtatas(*mm, id, true));
    EXPECT_EQ(dokumentum, QStringLiteral("Bevételi pénztárbizonylat (2024-HP-B00001)"));
    EXPECT_EQ(oldalak, 1);
    EXPECT_EQ(modalis.mentesek.at(0).javasoltNev, QStringLiteral("Bevételi pénztárbizonylat (2024-HP-B00001).pdf"));
    const QString szoveg = PdfSzoveg(fajl);
    EXPECT_TRUE(szoveg.contains(QStringLiteral("BEVÉTELI PÉNZTÁRBIZONYLAT"))) << szoveg.toStdString();
    EXPECT_TRUE(szoveg.contains(QStringLiteral("*egyezer-kettőszázharminc*")));
    EXPECT_TRUE(uzenetek.szovegek().contains(QStringLiteral("nincs nyomtató")));
    // The one attempt to print reached the printing surface with the voucher's page.
    ASSERT_EQ(modalis.nyomtatasok.size(), 1u);
    EXPECT_EQ(modalis.nyomtatasok[0].oldalakSzama, 1);
}

TEST_P(BizonylatNyomtatasTeszt, PrintScreenByKeyboard)
{
    ment(kerekitett());
    ment(kiadas(ft, 5000, 1));
    Regiszter reg(c(), ft);
    ASSERT_TRUE(reg.epites(RegiszterSzures{}, [](int) {}));
    ASSERT_EQ(reg.darab(), 2);

    TZsebkasszanyomtForm f(*mm, reg);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pénztárbizonylat nyomtatás"));
    auto *lap = f.findChild<QComboBox *>(QStringLiteral("LapTipus"));
    auto *bev = f.findChild<QLineEdit *>(QStringLiteral("BevetelPeldany"));
    auto *kia = f.findChild<QLineEdit *>(QStringLiteral("KiadasPeldany"));
    EXPECT_EQ(lap->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(bev->text(), QStringLiteral("3"));
    EXPECT_EQ(kia->text(), QStringLiteral("2"));
    // The open list of the paper keeps Esc and Enter to itself.
    EXPECT_EQ(LenyilokBillentyuvel(&f), 1);
    // A5 by the arrow key; the 0 is refused where it is typed, an emptied field becomes 1.
    lap->setFocus();
    QTest::keyClick(lap, Qt::Key_Down);
    EXPECT_EQ(lap->currentText(), QStringLiteral("A5"));
    bev->setFocus();
    bev->selectAll();
    // The 0 is refused at once, although it would have replaced the selected 3: the text stays "3"
    // and a message appears. Esc takes the message away here and does not close the screen, and
    // the 3 is still selected, so the next "4" replaces it instead of giving "34".
    QTest::keyClicks(bev, QStringLiteral("0"));
    EXPECT_EQ(bev->text(), QStringLiteral("3"));
    EXPECT_EQ(GepelesElutasitas(bev), QStringLiteral("A példányszám 1 és 9 közötti szám lehet!"));
    QTest::keyClick(bev, Qt::Key_Escape);
    QTest::keyClicks(bev, QStringLiteral("4"));
    EXPECT_EQ(bev->text(), QStringLiteral("4"));
    kia->setFocus();
    kia->selectAll();
    QTest::keyClick(kia, Qt::Key_Backspace);
    // The empty field is corrected when the focus leaves it, so Tab has to come before the check.
    QTest::keyClick(kia, Qt::Key_Tab);
    EXPECT_EQ(kia->text(), QStringLiteral("1"));
    Kep(f, QStringLiteral("zsebkasszanyomt_") + MotorNev(motor()));

    // F10: every listed voucher in the preview, 4 + 1 copies on A5; the screen stays when nothing was printed.
    ModalisRogzito modalis;
    int oldalak = 0;
    QString dokumentum;
    // First answer: the preview is closed without printing, which must leave the screen open with
    // its choices. A5 takes one voucher to a page, so 4 receipt copies and 1 expense copy make 5
    // pages.
    modalis.dialogusKezelok.push_back([&](QDialog &d) {
        auto &e = static_cast<TPreviewForm &>(d);
        oldalak = e.oldalakSzama();
        dokumentum = e.riport()->beallitas.dokumentumNev;
        return int(QDialog::Rejected);
    });
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(oldalak, 5);
    EXPECT_EQ(dokumentum, QStringLiteral("Pénztárbizonylat"));
    EXPECT_TRUE(f.isVisible());
    // The choices are not stored.
    EXPECT_EQ(BizonylatNyomtatasBeallitas::betoltes(c()).papir, Papir::A4);
    // Printed: the screen closes.
    modalis.dialogusKezelok.push_back([](QDialog &d) {
        // nyomtatas() sets the preview's result, which is passed on unchanged, so the screen
        // learns from the code itself that printing took place.
        static_cast<TPreviewForm &>(d).nyomtatas();
        return d.result();
    });
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    ASSERT_EQ(modalis.nyomtatasok.size(), 1u);
    // Five pages again: the copies and the paper chosen before the first preview are still in
    // force for the second.
    EXPECT_EQ(modalis.nyomtatasok[0].oldalakSzama, 5);

    TZsebkasszanyomtForm g(*mm, reg);
    g.show();
    QTest::keyClick(&g, Qt::Key_Escape);
    EXPECT_FALSE(g.isVisible());
    EXPECT_EQ(g.result(), QDialog::Rejected);
}

// No database is needed, so this is a plain TEST outside the fixture. An empty result means that
// printing is allowed; otherwise the function gives the message to show.
TEST(BizonylatNyomtatasJog, RightsForTheWholeList)
{
    RegiszterSzures mind, csakBevetel, csakKiadas;
    csakBevetel.bevetel = true;
    csakKiadas.kiadas = true;
    const QString tiltva = QStringLiteral("A megadott szűrőfeltételek alapján a nyomtatáshoz nincs jogosultsága!");
    // A filter with neither kind set lists both receipts and expenses, so it needs both rights; a
    // filter on one kind needs the right for that kind and no other. Having neither right is
    // refused even for a list of one kind.
    const struct { bool b, k; const RegiszterSzures *sz; bool szabad; } esetek[] = {
        {true, true, &mind, true},        {false, true, &mind, false},       {true, false, &mind, false},
        {false, true, &csakKiadas, true}, {true, false, &csakKiadas, false}, {true, false, &csakBevetel, true},
        {false, true, &csakBevetel, false}, {false, false, &csakKiadas, false},
    };
    for (const auto &e : esetek)
        EXPECT_EQ(ListaBizonylatNyomtatasAkadaly(e.b, e.k, *e.sz), e.szabad ? QString() : tiltva) << e.b << e.k << (e.sz - &mind);
}
