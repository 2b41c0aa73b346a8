// Reading spreadsheets and importing names from them, on both engines.
#include "masterdata/tablazat.h"
#include "masterdata/torzsimport.h"
#include "masterdata/torzsimportform.h"
#include "tests/support/teszt.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QSqlQuery>

using namespace zsk;
using namespace zsk::teszt;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret);

namespace {
QString minta(const char *nev) { return QStringLiteral(ZSK_TESZT_ADAT "/") + QString::fromLatin1(nev); }
// The .xls reader process of this build.
const bool olvaso = [] {
    TablazatOlvasoBeallitas(QStringLiteral(ZSK_TABLAZATOLVASO_UT));
    return true;
}();
} // namespace

TEST(Tablazatok, CellsByNameFromXlsAndXlsx)
{
    for (const char *fajl : {"nevek.xls", "nevek.xlsx"}) {
        SCOPED_TRACE(fajl);
        QString hiba;
        const auto t = Tablazat::Megnyitas(minta(fajl), &hiba);
        ASSERT_TRUE(t) << hiba.toStdString();
        EXPECT_EQ(t->cella(QStringLiteral("C2")).szoveg, QStringLiteral("Kovács Béla"));
        EXPECT_EQ(t->cella(QStringLiteral("c7")).szoveg, QStringLiteral("O'Brien *%_?"));
        EXPECT_EQ(t->cella(QStringLiteral("C8")).tipus, Cella::Szam);
        EXPECT_EQ(t->cella(QStringLiteral("C8")).szoveg, QStringLiteral("12345"));
        EXPECT_EQ(t->cella(QStringLiteral("C5")).tipus, Cella::Ures);
        EXPECT_EQ(t->cella(QStringLiteral("A3")).szam, 1234.5);
        // A date is its day number (7 March 2024).
        EXPECT_EQ(int(t->cella(QStringLiteral("A2")).szam), 45358);
        EXPECT_EQ(t->cella(QStringLiteral("Z999")).tipus, Cella::Ures);
        EXPECT_EQ(t->cella(QStringLiteral("nem cella")).tipus, Cella::Ures);
    }
    // The fuzz entry keeps working on the sample files.
    for (const char *n : {"nevek.xls", "nevek.xlsx", "mnb_sorok.htm"}) {
        QFile f(minta(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size())), 0);
    }
    EXPECT_EQ(OszlopBetu(0), QStringLiteral("A"));
    EXPECT_EQ(OszlopBetu(26), QStringLiteral("AA"));
    EXPECT_EQ(OszlopBetu(255), QStringLiteral("IV"));
    EXPECT_EQ(CellaCim(QStringLiteral("IV10")), std::make_pair(10, 255));
}

TEST(Tablazatok, WhatIsNoSpreadsheetIsRefused)
{
    QTemporaryDir d;
    auto fajl = [&](const char *nev, const QByteArray &tartalom) {
        QFile f(d.filePath(QString::fromLatin1(nev)));
        f.open(QIODevice::WriteOnly);
        f.write(tartalom);
        return f.fileName();
    };
    const struct { QString ut; const char *uzenet; } esetek[] = {
        {fajl("ures.xls", QByteArray()), "A megadott fájl üres!"},
        {fajl("szoveg.xls", "nem táblázat"), "A megadott fájl nem olvasható táblázat (Excel XLS, XLSX vagy OpenDocument ODS)!"},
        {fajl("serult.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, 'x')), "A táblázat sérült, ezért nem olvasható be!"},
        {fajl("serult.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(300, '\0')), nullptr},
        // Found by fuzzing: a small .xlsx that makes the library ask for gigabytes.
        {minta("nagy_orcus.xlsx"), nullptr},
        {d.filePath(QStringLiteral("nincs.xls")), nullptr},
        // A file found by fuzzing that breaks the .xls library: its reader process fails, the program goes on.
        {minta("serult_freexl.xls"), "A táblázat sérült, ezért nem olvasható be!"},
    };
    for (const auto &e : esetek) {
        QString hiba;
        EXPECT_FALSE(Tablazat::Megnyitas(e.ut, &hiba)) << e.ut.toStdString();
        EXPECT_FALSE(hiba.isEmpty());
        if (e.uzenet) {
            EXPECT_EQ(hiba, QString::fromUtf8(e.uzenet));
        }
    }
}

class Nevimport : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cegNyitas(*modul);
        mm = std::make_unique<Munkamenet>(*modul);
    }
    std::unique_ptr<Munkamenet> mm;
};
ZSK_MINDKET_MOTORON(Nevimport);

TEST_P(Nevimport, ReadsLogsAndImportsEachNameOnce)
{
    for (const char *fajl : {"nevek.xls", "nevek.xlsx"}) {
        SCOPED_TRACE(fajl);
        modul->ceges().vegrehajtas(QStringLiteral("DELETE FROM JOGCIM"));
        modul->ceges().vegrehajtas(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('B', 'tóth bt.')"));
        TorzsImport imp(*mm, TorzsTabla::Jogcim);
        EXPECT_EQ(imp.cim(), QStringLiteral("Jogcímek beemelése Excel-ből"));
        EXPECT_TRUE(imp.fajlEllenorzes(minta(fajl)).isEmpty());
        EXPECT_EQ(imp.oszlopEllenorzes(QString()), QStringLiteral("Kérem, adja meg az oszlop betűjelét!"));
        TorzsImport::Beallitasok b{minta(fajl), 2, 11, QStringLiteral("C"), 2};
        QStringList haladas;
        ASSERT_TRUE(imp.beolvasas(b, [&](const QString &s) { haladas << s; }));
        EXPECT_EQ(haladas.last(), QStringLiteral("Sorok beolvasása kész (10 db)"));
        EXPECT_EQ(imp.naplo(), (QStringList{QStringLiteral("Kihagyott cella (C4): a tartományban duplán szereplő megnevezés!"),
                                            QStringLiteral("Hibás cella (C5): hiányzó/érvénytelen megnevezés!"),
                                            QStringLiteral("A táblázat 5. sora hiba miatt kihagyva!"),
                                            QStringLiteral("Csonkított cella (C6): 20 betűnél hosszabb megnevezés!"),
                                            QStringLiteral("Hibás cella (C10): hiányzó/érvénytelen megnevezés!"),
                                            QStringLiteral("A táblázat 10. sora hiba miatt kihagyva!")}));
        QStringList nevek;
        for (const auto &s : imp.elonezet()) nevek << s.megnevezes + u'/' + s.tipus;
        EXPECT_EQ(nevek, (QStringList{QStringLiteral("12345/K"), QStringLiteral("Ez egy nagyon hosszú/K"), QStringLiteral("Kovács Béla/K"),
                                      QStringLiteral("Nagy Péter/K"), QStringLiteral("O'Brien *%_?/K"), QStringLiteral("Szabó Ilona/K"),
                                      QStringLiteral("Tóth Bt./K")}));
        // "Tóth Bt." is there already in other letter case: six new names, and none the second time.
        EXPECT_EQ(imp.beemeles(), 6);
        EXPECT_EQ(imp.beemeles(), 0);
        EXPECT_EQ(modul->ceges().egyErtek(QStringLiteral("SELECT count(*) FROM JOGCIM")).toInt(), 7);
        EXPECT_EQ(modul->ceges().egyErtek(QStringLiteral("SELECT MEGNEVEZES FROM JOGCIM WHERE ") + modul->ceges().like(QStringLiteral("MEGNEVEZES")), {QStringLiteral("O%")}).toString(), QStringLiteral("O'Brien *%_?"));
    }
    // A range that ends before it starts reads nothing.
    TorzsImport imp(*mm, TorzsTabla::Ugyfel);
    ASSERT_TRUE(imp.beolvasas({minta("nevek.xls"), 5, 4, QStringLiteral("C"), 0}));
    EXPECT_TRUE(imp.elonezet().empty());
    EXPECT_EQ(imp.beemeles(), -1);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!"));
}

TEST_P(Nevimport, WizardByKeyboard)
{
    TTorzsImportForm f(*mm, TorzsTabla::Ugyfel);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Partnerek beemelése Excel-ből"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.lap(), 0);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Kérem, adja meg, hogy mely Excel fájl adatait szeretné beemelni!"));
    f.fajlBeallitas(minta("nevek.xlsx"));
    f.findChild<QLineEdit *>(QStringLiteral("UtolsoSorEdit"))->setText(QStringLiteral("4"));
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.lap(), 1);
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Kérem, adja meg az oszlop betűjelét!"));
    f.findChild<QComboBox *>(QStringLiteral("OszlopCombo"))->setCurrentText(QStringLiteral("C"));
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.lap(), 2); // the duplicate in row 4 was logged
    uzenetek.valaszok = {true, true};
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.lap(), 3);
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("Haladas4"))->text(), QStringLiteral("2 sor megtekintése:"));
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Az adatok beemelése befejeződött!"));
    EXPECT_EQ(modul->ceges().egyErtek(QStringLiteral("SELECT count(*) FROM UGYFEL")).toInt(), 2);
    // The settings are remembered for the next time.
    TTorzsImportForm g(*mm, TorzsTabla::Ugyfel);
    EXPECT_EQ(g.findChild<QComboBox *>(QStringLiteral("OszlopCombo"))->currentText(), QStringLiteral("C"));
    EXPECT_EQ(g.findChild<QLineEdit *>(QStringLiteral("UtolsoSorEdit"))->text(), QStringLiteral("4"));
}
