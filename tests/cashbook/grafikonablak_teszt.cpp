// The chart screen offscreen, driven by keys: the fields with Enter moving
// between them, the stored settings, the register's desk in its currency,
// the quick filter, every style with its marks, the image file, the clipboard
// and the page of the printout. With ZSK_KEPERNYOKEPEK set the pictures of
// every style and the printed page are written there.
#include "cashbook/grafikonkimutform.h"
#include "cashbook/grafikonkimutnyomtform.h"
#include "db/beallitasok.h"
#include "db/kapcsolat.h"
#include "settings/mezok.h"
#include "tests/reports/modalis_rogzito.h"
#include "tests/support/teszt.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

using namespace zsk;
using namespace zsk::teszt;

class GrafikonAblak : public CegTeszt {
protected:
    void SetUp() override
    {
        CegTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        OraBeallitas(&ora);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        c().vegrehajtas(QStringLiteral("DELETE FROM PENZTARAK"));
        bolt = desk(QStringLiteral("Bolt"), QStringLiteral("Ft"));
        valuta = desk(QStringLiteral("Valuta"), QStringLiteral("EUR"));
        c().vegrehajtas(QStringLiteral("DELETE FROM JOGCIM WHERE ID > 0"));
        c().beszuras(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('B', 'Előleg')"));
        c().beszuras(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('K', 'Posta')"));
        tetel(bolt, 'B', QDate(2024, 1, 10), 1000, QStringLiteral("Előleg"));
        tetel(bolt, 'B', QDate(2024, 5, 2), 500, QStringLiteral("Posta"));
        tetel(bolt, 'K', QDate(2024, 2, 1), 300, QStringLiteral("Posta"));
        tetel(bolt, 'B', QDate(2022, 4, 1), 700, QStringLiteral("Előleg"));
        tetel(valuta, 'B', QDate(2024, 3, 1), 10, QStringLiteral("Előleg"), 400.0);
        tetel(valuta, 'B', QDate(2024, 7, 1), 20, QStringLiteral("Előleg"), 390.0);
        mm->enterNavigacio = true;
    }
    int desk(const QString &nev, const QString &penznem)
    {
        return int(c().beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, NYITOEGYENLEG, NYITOEGYENLEGBASE) "
                                               "VALUES (?,?,?,0,0)"),
                                {nev, penznem, penznem == u"Ft" ? 0 : 2}));
    }
    void tetel(int penztarId, char tipus, const QDate &d, qint64 osszeg, const QString &jogcim, double arfolyam = 1.0)
    {
        const bool bev = tipus == 'B';
        const qint64 e = Penz::egeszbol(osszeg).egysegek();
        c().beszuras(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, BEVETEL, KIADAS, DATUM, UGYFELNEV, BIZONYLATSZAM1, "
                                    "JOGCIM1, OSSZEG1, PENZTARID, ARFOLYAM) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                     {QString(QChar::fromLatin1(tipus)), ++m_sorszam, bev ? e : qint64(0), bev ? qint64(0) : e, d,
                      QStringLiteral("Kovács"), QStringLiteral("SZ-1"), jogcim, e, penztarId, arfolyam});
    }
    void mutat(QWidget &f)
    {
        f.show();
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // The window at 1000×560 on the receipts.
    void bevetelek(TGrafikonKimutForm &f)
    {
        mutat(f);
        f.resize(1000, 560);
        QTest::keyClick(f.listaCombo(), Qt::Key_Up);
        QTest::keyClick(f.listaCombo(), Qt::Key_Up);
        ASSERT_EQ(f.listaCombo()->currentText(), QStringLiteral("Bevételek"));
    }
    static std::vector<qint64> ertekek(const GrafikonSorozat &s)
    {
        std::vector<qint64> r;
        for (const GrafikonPont &p : s.pontok) r.push_back(p.ertek.egysegek() / Penz::Skala);
        return r;
    }
    // Typing as the keyboard does, accented letters too.
    static void gepel(QWidget *w, const QString &szoveg)
    {
        for (const QChar ch : szoveg) {
            const char16_t u = ch.toUpper().unicode();
            const int kulcs = u < 0x100 ? int(u) : int(Qt::Key_unknown);
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(kulcs), QString(ch), Qt::NoModifier);
        }
    }
    static QString olvas(QString s) { return s.replace(QChar(0x00A0), u' '); }
    static QString kepMappa() { return QString::fromLocal8Bit(qgetenv("ZSK_KEPERNYOKEPEK")); }
    TesztOra ora; // 7 March 2024
    int bolt = 0, valuta = 0;
    int m_sorszam = 0;
};
ZSK_MINDKET_MOTORON(GrafikonAblak);

TEST_P(GrafikonAblak, FieldsByKeysSettingsKeptAndComparison)
{
    {
        TGrafikonKimutForm f(*mm, QStringLiteral("NORMAL"), QStringLiteral("MainForm"));
        mutat(f);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Grafikonos kimutatások"));
        EXPECT_EQ(f.evCombo()->currentText(), QStringLiteral("2024"));
        EXPECT_EQ(f.listaCombo()->currentText(), QStringLiteral("Időszaki forgalom"));
        // A forint and a EUR desk: everything in forint by the voucher rates.
        EXPECT_EQ(f.adat().tengelyCim, QStringLiteral("Forgalom (Ft)"));
        ASSERT_EQ(f.adat().sorozatok.size(), 1u);
        EXPECT_EQ(ertekek(f.adat().sorozatok[0]), (std::vector<qint64>{1000, -300, 4000, 0, 500, 0, 7800, 0, 0, 0, 0, 0}));

        // Enter moves from the year to the breakdown, the arrows choose.
        ASSERT_EQ(QApplication::focusWidget(), f.evCombo());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.bontasCombo());
        QTest::keyClick(f.bontasCombo(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f.listaCombo());
        QTest::keyClick(f.listaCombo(), Qt::Key_Up);
        QTest::keyClick(f.listaCombo(), Qt::Key_Up);
        EXPECT_EQ(f.listaCombo()->currentText(), QStringLiteral("Bevételek"));
        EXPECT_EQ(f.adat().cim, QStringLiteral("Negyedéves bevétel (2024)"));
        EXPECT_EQ(f.adat().tengelyCim, QStringLiteral("Bevétel (Ft)"));
        EXPECT_EQ(ertekek(f.adat().sorozatok[0]), (std::vector<qint64>{5000, 500, 7800, 0}));

        // Two earlier years beside it.
        f.osszehasonlitasBeallitas(2);
        ASSERT_EQ(f.adat().sorozatok.size(), 3u);
        EXPECT_EQ(f.adat().sorozatok[0].cim, QStringLiteral("2022. év"));
        EXPECT_EQ(f.adat().sorozatok[1].cim, QStringLiteral("2023. év"));
        EXPECT_EQ(f.adat().sorozatok[2].cim, QStringLiteral("2024. év"));
        EXPECT_EQ(f.adat().cim, QStringLiteral("Negyedéves bevétel (2022-2024)"));
        EXPECT_EQ(ertekek(f.adat().sorozatok[0]), (std::vector<qint64>{0, 700, 0, 0}));
        EXPECT_EQ(f.grafikon()->series().size(), 1); // one bar series, three sets
        f.stilusBeallitas(GrafikonStilus::Vonal);
        EXPECT_EQ(f.grafikon()->series().size(), 3);
        // Equal marks of the years at one place are shown once.
        const auto jelek = [&f] {
            QStringList r;
            for (const QString &j : f.jelek()) r << olvas(j);
            return r;
        };
        EXPECT_EQ(jelek(), (QStringList{u"0"_qs, u"700"_qs, u"0"_qs, u"0"_qs, u"0"_qs, u"5 000"_qs, u"500"_qs, u"7 800"_qs}));
        // The pie: a ring per year named in the legend and on the ring, the
        // points' colour key once, the outer ring's marks outside, the inner
        // ones inside their slices.
        f.stilusBeallitas(GrafikonStilus::Kor);
        EXPECT_EQ(f.jelmagyarazat(), (QStringList{u"2024. év: külső gyűrű"_qs, u"2023. év: középső gyűrű"_qs, u"2022. év: belső gyűrű"_qs,
                                                  u"1. negyedév"_qs, u"2. negyedév"_qs, u"3. negyedév"_qs}));
        EXPECT_EQ(f.gyuruFeliratok(), (QStringList{u"2024. év"_qs, u"2023. év"_qs, u"2022. év"_qs}));
        // 2023 has no receipts: its ring stays, grey, and says so.
        EXPECT_EQ(jelek(), (QStringList{u"1. negyedév: 5 000 Ft"_qs, u"2. negyedév: 500 Ft"_qs, u"3. negyedév: 7 800 Ft"_qs, u"nincs adat"_qs,
                                        u"2. negyedév: 700 Ft"_qs}));
        if (!kepMappa().isEmpty()) f.kep().save(kepMappa() + QStringLiteral("/grafikon_kor_evek_") + MotorNev(motor()) + QStringLiteral(".png"));
        f.stilusBeallitas(GrafikonStilus::Vonal);
        QTest::keyClick(&f, Qt::Key_Escape);
        EXPECT_FALSE(f.isVisible());
    }
    const auto ertek = [](const char *nev) { return RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Grafikon"), QString::fromUtf8(nev)); };
    EXPECT_EQ(ertek("Lista NORMAL"), QStringLiteral("Bevételek"));
    EXPECT_EQ(ertek("Bontás NORMAL"), QStringLiteral("Negyedéves"));
    EXPECT_EQ(ertek("Hason targyevek NORMAL"), QStringLiteral("Targyev-2"));
    EXPECT_EQ(ertek("Stilus NORMAL"), QStringLiteral("VONAL"));

    // Opened again: the stored choices; the defaults entry brings back the table's defaults.
    TGrafikonKimutForm f(*mm, QStringLiteral("NORMAL"), QStringLiteral("MainForm"));
    mutat(f);
    EXPECT_EQ(f.listaCombo()->currentText(), QStringLiteral("Bevételek"));
    EXPECT_EQ(f.bontasCombo()->currentText(), QStringLiteral("Negyedéves"));
    EXPECT_EQ(f.adat().sorozatok.size(), 3u);
    f.alapertelmezes();
    EXPECT_EQ(f.listaCombo()->currentText(), QStringLiteral("Időszaki forgalom"));
    EXPECT_EQ(f.bontasCombo()->currentText(), QStringLiteral("Havi"));
    EXPECT_EQ(f.adat().sorozatok.size(), 1u);
    EXPECT_EQ(f.beallitas().stilus, GrafikonStilus::Oszlop);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(ertek("Stilus NORMAL"), QStringLiteral("OSZLOP"));
}

TEST_P(GrafikonAblak, MarksOfTinyNeighbouringSlicesStayApart)
{
    // Four months of a few forints beside thousands: their slices are slivers side by side.
    for (int ho = 8; ho <= 11; ++ho) tetel(bolt, 'B', QDate(2024, ho, 1), 5, QStringLiteral("Előleg"));
    TGrafikonKimutForm f(*mm, QStringLiteral("NORMAL"), QStringLiteral("MainForm"));
    ASSERT_NO_FATAL_FAILURE(bevetelek(f));
    f.stilusBeallitas(GrafikonStilus::Kor);
    f.kep();
    auto *ps = qobject_cast<QPieSeries *>(f.grafikon()->series().value(0));
    ASSERT_TRUE(ps);
    // Every sliver's mark is shown: at the end of an arm of a length of its
    // own, or stacked beside the pie.
    std::vector<double> karok;
    int karon = 0;
    for (QPieSlice *sl : ps->slices()) {
        if (!sl->label().contains(u"5 Ft") || !sl->isLabelVisible()) continue;
        ++karon;
        for (double k : karok) EXPECT_NE(k, sl->labelArmLengthFactor()) << sl->label().toStdString();
        karok.push_back(sl->labelArmLengthFactor());
    }
    EXPECT_GE(karon, 1);
    QStringList kicsik;
    for (const QString &j : f.jelek())
        if (olvas(j).endsWith(u": 5 Ft")) kicsik << olvas(j);
    kicsik.sort();
    EXPECT_EQ(kicsik, (QStringList{u"aug.: 5 Ft"_qs, u"nov.: 5 Ft"_qs, u"okt.: 5 Ft"_qs, u"szept.: 5 Ft"_qs}));
    // The large slices keep their marks on the short arm.
    for (QPieSlice *sl : ps->slices())
        if (sl->label().contains(u"7 800")) {
            EXPECT_TRUE(sl->isLabelVisible());
            EXPECT_EQ(sl->labelArmLengthFactor(), 0.15);
        }
    if (!kepMappa().isEmpty()) f.kep().save(kepMappa() + QStringLiteral("/grafikon_kor_kicsik_") + MotorNev(motor()) + QStringLiteral(".png"));
    // In percent the slivers read "<0,1%"; the chart reads a slice's label as markup.
    auto *nezet = f.findChild<QMenu *>(QStringLiteral("NezetMenu"));
    ASSERT_TRUE(nezet);
    Q_EMIT nezet->aboutToShow();
    for (QAction *a : nezet->findChildren<QAction *>())
        if (a->text() == u"Százalék") a->trigger();
    ps = qobject_cast<QPieSeries *>(f.grafikon()->series().value(0));
    ASSERT_TRUE(ps);
    QStringList latott;
    for (QPieSlice *sl : ps->slices()) latott << olvas(QTextDocumentFragment::fromHtml(sl->label()).toPlainText());
    EXPECT_TRUE(latott.contains(u"aug.: <0,1%"_qs)) << latott.join(u'|').toStdString();
    EXPECT_TRUE(f.jelek().contains(u"aug.: <0,1%"_qs)) << f.jelek().join(u'|').toStdString();

    // The turnover over three years: February 2024 is negative, 2023 has nothing.
    QTest::keyClick(f.listaCombo(), Qt::Key_Down);
    QTest::keyClick(f.listaCombo(), Qt::Key_Down);
    ASSERT_EQ(f.listaCombo()->currentText(), QStringLiteral("Időszaki forgalom"));
    f.osszehasonlitasBeallitas(2);
    EXPECT_TRUE(f.jelek().contains(QStringLiteral("nincs adat")));
    if (!kepMappa().isEmpty()) f.kep().save(kepMappa() + QStringLiteral("/grafikon_kor_forgalom_") + MotorNev(motor()) + QStringLiteral(".png"));
    f.stilusBeallitas(GrafikonStilus::Terulet);
    if (!kepMappa().isEmpty()) f.kep().save(kepMappa() + QStringLiteral("/grafikon_terulet_forgalom_") + MotorNev(motor()) + QStringLiteral(".png"));
    f.stilusBeallitas(GrafikonStilus::Oszlop);
    if (!kepMappa().isEmpty()) f.kep().save(kepMappa() + QStringLiteral("/grafikon_oszlop_forgalom_") + MotorNev(motor()) + QStringLiteral(".png"));
}

TEST_P(GrafikonAblak, InnerRingsCarryTheirValues)
{
    for (const auto &[d, o] : std::vector<std::pair<QDate, qint64>>{{QDate(2023, 1, 5), 100000}, {QDate(2023, 3, 5), 50000},
                                                                    {QDate(2023, 7, 5), 30000}, {QDate(2023, 10, 5), 20000},
                                                                    {QDate(2022, 2, 5), 100000}, {QDate(2022, 6, 5), 60000}})
        tetel(bolt, 'B', d, o, QStringLiteral("Előleg"));
    TGrafikonKimutForm f(*mm, QStringLiteral("NORMAL"), QStringLiteral("MainForm"));
    ASSERT_NO_FATAL_FAILURE(bevetelek(f));
    f.osszehasonlitasBeallitas(2);
    f.stilusBeallitas(GrafikonStilus::Kor);
    // The inner rings are thin: their values go along the ring where they do not fit level.
    const QStringList kulso{u"jan.: 1 000 Ft"_qs, u"márc.: 4 000 Ft"_qs, u"máj.: 500 Ft"_qs, u"júl.: 7 800 Ft"_qs};
    QStringList belso;
    for (const QString &j : f.jelek())
        if (!kulso.contains(olvas(j))) belso << olvas(j).section(u':', -1).trimmed();
    belso.sort();
    // October's 20 000 Ft of 2023 is an eighth of a thin ring: no room for its text.
    EXPECT_EQ(belso, (QStringList{u"100 000 Ft"_qs, u"100 000 Ft"_qs, u"30 000 Ft"_qs, u"50 000 Ft"_qs, u"60 000 Ft"_qs}));
    if (!kepMappa().isEmpty()) f.kep().save(kepMappa() + QStringLiteral("/grafikon_kor_belso_") + MotorNev(motor()) + QStringLiteral(".png"));
    // Four rings in a small window: the year tags keep clear of each other.
    f.osszehasonlitasBeallitas(3);
    f.resize(1000, 520);
    EXPECT_EQ(f.gyuruFeliratok().size(), 4);
    if (!kepMappa().isEmpty()) f.kep().save(kepMappa() + QStringLiteral("/grafikon_kor_kicsi_ablak_") + MotorNev(motor()) + QStringLiteral(".png"));
}

// The register's EUR desk: its amounts in EUR, June empty, every style with
// its marks, the image files, the clipboard and the printed page.
TEST_P(GrafikonAblak, RegisterDeskStylesExportAndPrint)
{
    mm->be.penztarId = valuta;
    mm->be.penztarNev = QStringLiteral("Valuta");
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Grafikon"), QStringLiteral("Lista NORMAL"), QStringLiteral("Bevételek"));
    ModalisRogzito modalis;
    TGrafikonKimutForm f(*mm, QStringLiteral("NORMAL"), QStringLiteral("ZsebkasszanyilvForm"));
    f.resize(1100, 680);
    mutat(f);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Grafikonos kimutatások (Valuta)"));
    EXPECT_EQ(f.adat().tengelyCim, QStringLiteral("Bevétel (EUR)"));
    EXPECT_EQ(ertekek(f.adat().sorozatok[0]), (std::vector<qint64>{0, 0, 10, 0, 0, 0, 20, 0, 0, 0, 0, 0}));

    const struct {
        GrafikonStilus stilus;
        const char *nev;
        std::vector<const char *> jelek;
    } stilusok[] = {
        {GrafikonStilus::Oszlop, "oszlop", {"0", "0", "10", "0", "0", "0", "20", "0", "0", "0", "0", "0"}},
        {GrafikonStilus::Vonal, "vonal", {"0", "0", "10", "0", "0", "0", "20", "0", "0", "0", "0", "0"}},
        {GrafikonStilus::Terulet, "terulet", {"0", "0", "10", "0", "0", "0", "20", "0", "0", "0", "0", "0"}},
        {GrafikonStilus::Kor, "kor", {"márc.: 10 EUR", "júl.: 20 EUR"}},
    };
    for (const auto &s : stilusok) {
        f.stilusBeallitas(s.stilus);
        QStringList jelek, vart;
        for (const QString &j : f.jelek()) jelek << olvas(j);
        for (const char *j : s.jelek) vart << QString::fromUtf8(j);
        EXPECT_EQ(jelek, vart) << s.nev;
        const QImage k = f.kep();
        EXPECT_FALSE(k.isNull());
        // The print picture keeps the view's shape: its last row is the chart, not a white band.
        const QImage ny = f.nyomtatasiKep(false);
        EXPECT_NEAR(double(ny.width()) / ny.height(), double(k.width()) / k.height(), 0.01) << s.nev;
        bool feherSor = true;
        for (int x = 0; x < ny.width() && feherSor; ++x) feherSor = ny.pixel(x, ny.height() - 1) == qRgb(255, 255, 255);
        EXPECT_FALSE(feherSor) << s.nev;
        // "Háttérszín eltávolítása": white, and no shadow of the frame along the edges.
        const QImage feher = f.nyomtatasiKep(true);
        int szurke = 0;
        for (int x = 0; x < feher.width(); ++x)
            for (int y : {feher.height() - 1, feher.height() - 4}) szurke += feher.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(szurke, 0) << s.nev;
        if (!kepMappa().isEmpty()) k.save(kepMappa() + QStringLiteral("/grafikon_") + QString::fromLatin1(s.nev) + u'_' + MotorNev(motor()) + QStringLiteral(".png"));
    }
    f.stilusBeallitas(GrafikonStilus::Oszlop);

    // Shift+F9 asks for the file; PNG and SVG by the name's ending.
    QTemporaryDir d;
    const QString png = d.filePath(QStringLiteral("grafikon.png")), svg = d.filePath(QStringLiteral("grafikon.svg"));
    modalis.fajlnevek = {png, svg};
    QTest::keyClick(&f, Qt::Key_F9, Qt::ShiftModifier);
    f.exportalas();
    ASSERT_EQ(modalis.mentesek.size(), 2u);
    EXPECT_EQ(modalis.mentesek[0].cim, QStringLiteral("Grafikon mentése képként"));
    QImage beolvasott(png);
    EXPECT_EQ(beolvasott.size(), f.kep().size());
    QFile sf(svg);
    ASSERT_TRUE(sf.open(QIODevice::ReadOnly));
    const QByteArray svgTartalom = sf.readAll();
    EXPECT_TRUE(svgTartalom.contains("<svg"));
    EXPECT_TRUE(svgTartalom.contains("Havi bev"));
    if (!kepMappa().isEmpty()) QFile::copy(png, kepMappa() + QStringLiteral("/grafikon_export_") + MotorNev(motor()) + QStringLiteral(".png"));

    // Ctrl+C puts the picture on the clipboard.
    QApplication::clipboard()->clear();
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->image().size(), f.kep().size());

    // F9: the print dialog with the chart alone on a landscape page within 15 mm margins.
    const QString pdf = d.filePath(QStringLiteral("grafikon.pdf"));
    modalis.fajlnevek = {pdf};
    modalis.dialogusKezelok.push_back([&](QDialog &dd) {
        auto &p = static_cast<TGrafikonKimutNyomtForm &>(dd);
        EXPECT_EQ(p.tajolas(), Tajolas::Fekvo);
        EXPECT_TRUE(QFile::exists(p.atmenetiFajl()));
        EXPECT_TRUE(p.atmenetiFajl().contains(QStringLiteral("tmpgraf")));
        EXPECT_EQ(p.oldalak().size(), 1u);
        if (p.oldalak().empty()) return int(QDialog::Rejected);
        const RiportElem &e = p.oldalak()[0].elemek.at(0);
        EXPECT_EQ(e.fajta, RiportElem::Kep);
        EXPECT_GE(e.hely.left(), 15);
        EXPECT_GE(e.hely.top(), 15);
        EXPECT_LE(e.hely.right(), 297 - 15);
        EXPECT_LE(e.hely.bottom(), 210 - 15);
        // A wider margin redraws the page.
        auto *bal = p.findChild<QSpinBox *>(QStringLiteral("MargoBal"));
        bal->selectAll();
        QTest::keyClicks(bal, QStringLiteral("40"));
        EXPECT_NEAR(p.oldalak()[0].elemek.at(0).hely.left(), 40, 0.01);
        EXPECT_TRUE(p.pdfKeszites());
        QTest::keyClick(&p, Qt::Key_F10);
        return p.result();
    });
    QTest::keyClick(&f, Qt::Key_F9);
    EXPECT_EQ(modalis.dialogusok, QStringList{QStringLiteral("GrafikonKimutNyomtForm")});
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(modalis.nyomtatasok.size(), 1u);
    EXPECT_EQ(modalis.nyomtatasok[0].oldalakSzama, 1);
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, Szakasz::Nyomtatas(), QStringLiteral("Grafikon margó bal")), QStringLiteral("40"));
    if (!kepMappa().isEmpty()) QFile::copy(pdf, kepMappa() + QStringLiteral("/grafikon_nyomtatas_") + MotorNev(motor()) + QStringLiteral(".pdf"));
}

// The quick filter typed in: the title filter narrows the chart to the
// matching item lines; the clear button takes it off.
TEST_P(GrafikonAblak, QuickFilterByKeys)
{
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Grafikon"), QStringLiteral("Lista NORMAL"), QStringLiteral("Bevételek"));
    TGrafikonKimutForm f(*mm, QStringLiteral("NORMAL"), QStringLiteral("MainForm"));
    mutat(f);
    EXPECT_EQ(f.villamMezo()->count(), 1); // receipts leave out the expense-only title
    f.villamMezo()->setFocus();
    gepel(f.villamMezo()->lineEdit(), QStringLiteral("Előleg"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f.szuresAllapot().jogcim, QStringLiteral("Előleg"));
    EXPECT_EQ(f.szuresAllapot().jogcimMod, int(Pontosan));
    EXPECT_TRUE(f.adat().szurt);
    EXPECT_TRUE(f.findChild<QLabel *>(QStringLiteral("SzurtFelirat"))->isVisible());
    EXPECT_EQ(ertekek(f.adat().sorozatok[0]), (std::vector<qint64>{1000, 0, 4000, 0, 0, 0, 7800, 0, 0, 0, 0, 0}));
    f.findChild<QToolButton *>(QStringLiteral("VillamTorles"))->click();
    EXPECT_TRUE(f.szuresAllapot().jogcim.isEmpty());
    EXPECT_FALSE(f.adat().szurt);
    EXPECT_EQ(ertekek(f.adat().sorozatok[0]), (std::vector<qint64>{1000, 0, 4000, 0, 500, 0, 7800, 0, 0, 0, 0, 0}));
}
