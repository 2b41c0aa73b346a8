// Reading spreadsheets and importing names from them, on both engines.
#include "masterdata/tablazat.h"
#include "masterdata/tablazatsav.h"
#include "masterdata/torzsimport.h"
#include "masterdata/torzsimportform.h"
#include "tests/support/teszt.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QSqlQuery>

using namespace zsk;
using namespace zsk::teszt;

// Checks the way from a spreadsheet file to names in the database, one layer at a time.
// Tablazat::Megnyitas runs a separate reader process and turns its text output into cells;
// TorzsImport takes one column of a row range from them, cleans the names, logs what it drops or
// changes and keeps a preview, which beemeles() then stores; TTorzsImportForm leads the user
// through the same steps. The reader's path and limits are one setting for the whole program, so a
// HamisOlvaso has to live as long as the reads it is meant to serve. The Tablazatok tests need no
// database, while the Nevimport tests run on both engines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret);

namespace {
// ZSK_TESZT_ADAT is joined to the "/" at compile time, so it has to be a string literal. The name
// is taken as Latin-1, so keep sample file names to plain ASCII.
QString minta(const char *nev) { return QStringLiteral(ZSK_TESZT_ADAT "/") + QString::fromLatin1(nev); }
// The .xls reader process of this build.
const bool olvaso = [] {
    TablazatOlvasoBeallitas(QStringLiteral(ZSK_TABLAZATOLVASO_UT));
    return true;
}();

// A stand-in reader for the length of a test: a shell script that notes each
// start in `inditasok` and then runs `parancsok`; the real reader comes back after.
class HamisOlvaso {
public:
    // The whole script is built by one arg() call with two values, so a % sign inside parancsok is
    // not taken for another placeholder. The limits k go into the program-wide setting together
    // with the script's path.
    explicit HamisOlvaso(const QString &parancsok, TablazatKorlatok k = {})
    {
        const QString program = m_dir.filePath(QStringLiteral("olvaso.sh"));
        QFile f(program);
        if (f.open(QIODevice::WriteOnly)) f.write(QStringLiteral("#!/bin/sh\necho x >> '%1'\n%2\n").arg(inditasok(), parancsok).toUtf8());
        // Closing writes out the buffered text, and Linux refuses to execute a file that is still
        // open for writing.
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        TablazatOlvasoBeallitas(program, k);
    }
    // Prints `kimenet` as its output and ends with `kod`.
    static QString kiiras(QTemporaryDir &d, const QByteArray &kimenet, int kod = 0)
    {
        // Numbers the files, so several outputs can share one directory without overwriting each
        // other.
        static int n = 0;
        const QString fajl = d.filePath(QStringLiteral("kimenet%1").arg(++n));
        QFile f(fajl);
        if (f.open(QIODevice::WriteOnly)) f.write(kimenet);
        // The bytes go through a file and cat instead of the script's text, so tabs, backslashes
        // and invalid UTF-8 arrive unchanged. The directory d has to outlive the read, which is
        // why the tests declare it before the HamisOlvaso.
        return QStringLiteral("cat '%1'\nexit %2").arg(fajl).arg(kod);
    }
    // Called without limits, as at program start, so the limits of one test do not reach the next.
    ~HamisOlvaso() { TablazatOlvasoBeallitas(QStringLiteral(ZSK_TABLAZATOLVASO_UT)); }
    QString inditasok() const { return m_dir.filePath(QStringLiteral("inditasok")); }
    int inditasSzam() const
    {
        // The script appends one line per start, so the line count is the number of starts;
        // without the file there was no start, which gives 0.
        QFile f(inditasok());
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }

private:
    QTemporaryDir m_dir;
};

// The message expected for reader output that breaks the line format.
const QString ervenytelen = QStringLiteral("A táblázat olvasója érvénytelen adatot adott vissza, ezért a táblázat nem olvasható be!");
} // namespace

TEST(Tablazatok, CellsByNameFromXlsAndXlsx)
{
    for (const char *fajl : {"nevek.xls", "nevek.xlsx"}) {
        SCOPED_TRACE(fajl);
        QString hiba;
        const auto t = Tablazat::Megnyitas(minta(fajl), &hiba);
        ASSERT_TRUE(t) << hiba.toStdString();
        EXPECT_EQ(t->cella(QStringLiteral("C2")).szoveg, QStringLiteral("Kovács Béla"));
        // The cell name is in lower case on purpose: the column letter is accepted in either case.
        EXPECT_EQ(t->cella(QStringLiteral("c7")).szoveg, QStringLiteral("O'Brien *%_?"));
        EXPECT_EQ(t->cella(QStringLiteral("C8")).tipus, Cella::Szam);
        EXPECT_EQ(t->cella(QStringLiteral("C8")).szoveg, QStringLiteral("12345"));
        EXPECT_EQ(t->cella(QStringLiteral("C5")).tipus, Cella::Ures);
        EXPECT_EQ(t->cella(QStringLiteral("A3")).szam, 1234.5);
        // A date is its day number (7 March 2024).
        EXPECT_EQ(int(t->cella(QStringLiteral("A2")).szam), 45358);
        // A cell outside the data and a text that is no cell name both give an empty cell, so
        // callers need no check of their own.
        EXPECT_EQ(t->cella(QStringLiteral("Z999")).tipus, Cella::Ures);
        EXPECT_EQ(t->cella(QStringLiteral("nem cella")).tipus, Cella::Ures);
    }
    // The fuzz entry keeps working on the sample files.
    for (const char *n : {"nevek.xls", "nevek.xlsx", "mnb_sorok.htm"}) {
        QFile f(minta(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        // The entry returns 0 for input it has dealt with, whether or not that was a spreadsheet;
        // a crash would end the test program here.
        EXPECT_EQ(LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(b.constData()), size_t(b.size())), 0);
    }
    EXPECT_EQ(OszlopBetu(0), QStringLiteral("A"));
    EXPECT_EQ(OszlopBetu(26), QStringLiteral("AA"));
    EXPECT_EQ(OszlopBetu(255), QStringLiteral("IV"));
    // The pair is the row as written in the name, from 1, and the column from 0.
    EXPECT_EQ(CellaCim(QStringLiteral("IV10")), std::make_pair(10, 255));
}

TEST(Tablazatok, CellsAfterAMergedCellOfAnOdsKeepTheirColumn)
{
    // osszevont.ods, saved by LibreOffice from osszevont.fods: B1:C2 merged, a
    // cell repeated over E1:F1, A3:B3 merged; its second sheet is not read.
    QString hiba;
    const auto t = Tablazat::Megnyitas(minta("osszevont.ods"), &hiba);
    ASSERT_TRUE(t) << hiba.toStdString();
    // Cells hidden by a merge are expected empty but still take up their column. If C1 were passed
    // over, "D1" would turn up in C1 and everything after it in that row one column too far left.
    const struct {
        const char *cella;
        const char *szoveg;
    } esetek[] = {{"A1", "A1"}, {"B1", "B1-C2"}, {"C1", ""}, {"D1", "D1"}, {"E1", "EF1"}, {"F1", "EF1"}, {"G1", "7"}, {"H1", ""},
                  {"A2", "A2"}, {"B2", ""},      {"C2", ""}, {"D2", "D2"}, {"A3", "A3-B3"}, {"B3", ""},  {"C3", ""},  {"D3", "Kiss Anna"}};
    for (const auto &e : esetek)
        EXPECT_EQ(t->cella(QString::fromLatin1(e.cella)).szoveg, QString::fromUtf8(e.szoveg)) << e.cella;
}

TEST(Tablazatok, WhatIsNoSpreadsheetIsRefused)
{
    QTemporaryDir d;
    // The QFile closes as the lambda returns, so the bytes are on disk before the path is opened
    // for reading.
    auto fajl = [&](const char *nev, const QByteArray &tartalom) {
        QFile f(d.filePath(QString::fromLatin1(nev)));
        f.open(QIODevice::WriteOnly);
        f.write(tartalom);
        return f.fileName();
    };
    // A null uzenet asks only for a refusal with some message, without fixing its text. The
    // content counts, not the file extension: szoveg.xls is refused as no table at all, serult.xls
    // as a damaged one.
    const struct { QString ut; const char *uzenet; } esetek[] = {
        {fajl("ures.xls", QByteArray()), "A megadott fájl üres!\rEllenőrizze, hogy a táblázat fájlját adta-e meg; ha a táblázatkezelő megnyitja, "
                                          "mentse el újra Excel-munkafüzetként (.xlsx), és azt adja meg!"},
        {fajl("szoveg.xls", "nem táblázat"), "A megadott fájl nem olvasható táblázat (Excel XLS, XLSX vagy OpenDocument ODS)!"},
        {fajl("serult.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, 'x')), "A táblázat sérült, ezért nem olvasható be!\rNyissa meg a táblázatot egy táblázatkezelőben (Excel, LibreOffice), mentse el Excel-munkafüzetként (.xlsx), és azt adja meg!"},
        {fajl("serult.xlsx", QByteArray("PK\x03\x04", 4) + QByteArray(300, '\0')), nullptr},
        // Found by fuzzing: a small damaged .xlsx that once made a library ask for gigabytes.
        {minta("nagy_orcus.xlsx"), nullptr},
        {d.filePath(QStringLiteral("nincs.xls")), nullptr},
        // A damaged .xls found by fuzzing.
        {minta("serult_freexl.xls"), "A táblázat sérült, ezért nem olvasható be!\rNyissa meg a táblázatot egy táblázatkezelőben (Excel, LibreOffice), mentse el Excel-munkafüzetként (.xlsx), és azt adja meg!"},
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

TEST(Tablazatok, ReaderOutputIsTakenOnlyInItsExactForm)
{
    QTemporaryDir d;
    {
        // One line per cell: row, column, type, value and, for N and D, an optional shown text,
        // separated by tabs. Row and column count from 0, so "1, 2" is C2. Tabs, line breaks and
        // backslashes inside a value are escaped, which makes the first value "Kov", a tab, "ács"
        // and one backslash.
        HamisOlvaso o(HamisOlvaso::kiiras(d, "1\t2\tT\tKov\\tács\\\\\n2\t0\tN\t-12.5e1\n2\t1\tD\t2024-03-07\t2024. március 7.\n"
                                             "3\t1\tD\t2024-03-07 10:30:00\n3\t2\tN\t123\t000123\n"));
        QString hiba;
        const auto t = Tablazat::Megnyitas(minta("nevek.xlsx"), &hiba);
        ASSERT_TRUE(t) << hiba.toStdString();
        EXPECT_EQ(t->cella(QStringLiteral("C2")).szoveg, QStringLiteral("Kov\tács\\"));
        // -12.5e1 is -12.5 * 10: exponents are allowed in a number.
        EXPECT_EQ(t->cella(QStringLiteral("A3")).szam, -125.0);
        EXPECT_EQ(t->cella(QStringLiteral("B3")).tipus, Cella::Datum);
        EXPECT_EQ(t->cella(QStringLiteral("B3")).szoveg, QStringLiteral("2024. március 7."));
        // 10:30 adds a fraction of a day, 10.5 / 24 = 0.4375, which the cast to int drops.
        EXPECT_EQ(int(t->cella(QStringLiteral("B4")).szam), 45358);
        // A number's shown text when the reader gives it; without it the cell has none to use.
        EXPECT_EQ(t->cella(QStringLiteral("C4")).szoveg, QStringLiteral("000123"));
        EXPECT_TRUE(t->cella(QStringLiteral("C4")).mutatott);
        EXPECT_FALSE(t->cella(QStringLiteral("A3")).mutatott);
        EXPECT_EQ(t->cella(QStringLiteral("A3")).szoveg, QString());
    }
    // The records with a null uzenet expect the message in ervenytelen. They cover a missing final
    // line break, too few or too many fields, signs and spaces before numbers, unknown types and
    // escapes, a number too large for a double, a date without leading zeros, a raw carriage
    // return, invalid UTF-8 and the same cell given twice. Row 1048576 and column 16384 lie just
    // past an .xlsx sheet, whose last ones are 1048575 and 16383 when counted from 0.
    const struct {
        QByteArray kimenet;
        int kod;
        const char *uzenet;
    } esetek[] = {
        {"0\t2\tT\tcut", 0, nullptr},
        {"0\t2\tT\n", 0, nullptr},
        {"0\t2\tT\tx\ty\n", 0, nullptr},
        {"0\t2\tN\t1\t1\t1\n", 0, nullptr},
        {"0\t2\tN\t1\tbad\\q\n", 0, nullptr},
        {"\n", 0, nullptr},
        {"-1\t2\tT\tx\n", 0, nullptr},
        {"+1\t2\tT\tx\n", 0, nullptr},
        {"0\t16384\tT\tx\n", 0, nullptr},
        {"1048576\t0\tT\tx\n", 0, nullptr},
        {"0\t2\tX\tx\n", 0, nullptr},
        {"0\t2\tTT\tx\n", 0, nullptr},
        {"0\t2\tN\tabc\n", 0, nullptr},
        {"0\t2\tN\t1e999\n", 0, nullptr},
        {"0\t2\tN\t 1\n", 0, nullptr},
        {"0\t2\tD\t2024-3-7\n", 0, nullptr},
        {"0\t2\tT\tbad\\q\n", 0, nullptr},
        {"0\t2\tT\tend\\\n", 0, nullptr},
        {"0\t2\tT\ta\rb\n", 0, nullptr},
        {"0\t2\tT\t\xff\xfe\n", 0, nullptr},
        {"0\t2\tT\ta\n0\t2\tT\tb\n", 0, nullptr},
        // A sound output counts only with the reader's exit code 0.
        {"0\t2\tT\ta\n", 2, "A táblázat sérült, ezért nem olvasható be!\rNyissa meg a táblázatot egy táblázatkezelőben (Excel, LibreOffice), mentse el Excel-munkafüzetként (.xlsx), és azt adja meg!"},
        {"0\t2\tT\ta\n", 3, "A táblázat jelszóval védett, ezért nem olvasható be!\rNyissa meg a táblázatot egy táblázatkezelőben (Excel, LibreOffice) "
                             "a jelszavával, mentse el jelszó nélkül, és azt adja meg!"},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.kimenet.toStdString());
        // A new script per record; the real reader is set again at the end of each round. The
        // workbook named below has to exist, but its content plays no part, as the script never
        // looks at it.
        HamisOlvaso o(HamisOlvaso::kiiras(d, e.kimenet, e.kod));
        QString hiba;
        EXPECT_FALSE(Tablazat::Megnyitas(minta("nevek.xlsx"), &hiba));
        EXPECT_EQ(hiba, e.uzenet ? QString::fromUtf8(e.uzenet) : ervenytelen);
    }
}

TEST(Tablazatok, AReaderOverItsLimitsIsEndedWithAMessageWhileEventsGoOn)
{
    // The program keeps handling events while it waits: a timer keeps ticking.
    int utesek = 0;
    QTimer ora;
    QObject::connect(&ora, &QTimer::timeout, &ora, [&] { ++utesek; });
    // At 50 ms a wait of one second gives about 20 ticks, so the 10 asked for below leave room for
    // a slow machine.
    ora.start(50);
    // The first limit is processor time, the second elapsed time, both in seconds. A sleeping
    // process uses almost no processor time, so only the second can end it, while the busy loop
    // runs into the first. The exec puts sleep in the shell's place; otherwise ending the shell
    // could leave the sleep running.
    const struct {
        const char *nev;
        QString parancsok;
        TablazatKorlatok korlatok;
        const char *uzenet;
    } esetek[] = {
        {"hangs", QStringLiteral("exec sleep 60"), {60, 1}, "A táblázat olvasója 1 másodperc alatt sem végzett, ezért a program leállította!"},
        {"spins", QStringLiteral("while :; do :; done"), {1, 60},
         "A táblázat olvasása túl sok gépidőt igényelt (több mint 1 másodpercet), ezért a program leállította!"},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.nev);
        HamisOlvaso o(e.parancsok, e.korlatok);
        utesek = 0;
        QElapsedTimer t;
        t.start();
        QString hiba;
        EXPECT_FALSE(Tablazat::Megnyitas(minta("nevek.xlsx"), &hiba));
        EXPECT_EQ(hiba, QString::fromUtf8(e.uzenet));
        // Far less than the 60 seconds of the sleep and of the other limit, so it was the
        // one-second limit that ended the read.
        EXPECT_LT(t.elapsed(), 15000);
        EXPECT_GE(utesek, 10);
    }
    // A cancel ends the wait at once, without a message.
    HamisOlvaso o(QStringLiteral("exec sleep 60"));
    TablazatOlvasas olvasas;
    // Has to be set before futtatas(), which returns only when the read is over; the timer fires
    // because events are handled during the wait.
    QTimer::singleShot(300, &ora, [&] { olvasas.megszakitas(); });
    QElapsedTimer t;
    t.start();
    // Starts with a text, so an empty hiba afterwards proves that the read cleared it.
    QString hiba = QStringLiteral("x");
    EXPECT_FALSE(olvasas.futtatas(minta("nevek.xlsx"), &hiba));
    EXPECT_TRUE(olvasas.megszakitva());
    EXPECT_TRUE(hiba.isEmpty());
    EXPECT_LT(t.elapsed(), 5000);
}

// Gives each test an open company and a Munkamenet on it, on the engine the test is run for.
class Nevimport : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip or a fatal failure in the base's SetUp() returns only from that function, so
        // without this check the lines below would use a modul that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        cegNyitas(*modul);
        mm = std::make_unique<Munkamenet>(*modul);
    }
    // A member of the derived class, so it is destroyed before the members of the base it was
    // built from.
    std::unique_ptr<Munkamenet> mm;
};
ZSK_MINDKET_MOTORON(Nevimport);

TEST_P(Nevimport, ReadsLogsAndImportsEachNameOnce)
{
    for (const char *fajl : {"nevek.xls", "nevek.xlsx"}) {
        SCOPED_TRACE(fajl);
        // Both rounds use the same table, so it is emptied first; otherwise the second file would
        // find its names already stored.
        modul->ceges().vegrehajtas(QStringLiteral("DELETE FROM JOGCIM"));
        modul->ceges().vegrehajtas(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('B', 'tóth bt.')"));
        TorzsImport imp(*mm, TorzsTabla::Jogcim);
        EXPECT_EQ(imp.cim(), QStringLiteral("Jogcímek beemelése Excel-ből"));
        EXPECT_TRUE(imp.fajlEllenorzes(minta(fajl)).isEmpty());
        EXPECT_EQ(imp.oszlopEllenorzes(QString()), QStringLiteral("Kérem, adja meg az oszlop betűjelét!"));
        // Both ends of the range count: rows 2 to 11 are 10 rows.
        TorzsImport::Beallitasok b{minta(fajl), 2, 11, QStringLiteral("C"), 2};
        QStringList haladas;
        ASSERT_TRUE(imp.beolvasas(b, [&](const QString &s) { haladas << s; }));
        EXPECT_EQ(haladas.last(), QStringLiteral("Sorok beolvasása kész (10 db)"));
        // The log follows the rows. A missing name costs the whole row and gets a second line
        // saying so, a duplicate is left out with one line, and a name that is too long is kept
        // but cut: "Ez egy nagyon hosszú" is exactly 20 characters.
        EXPECT_EQ(imp.naplo(), (QStringList{QStringLiteral("Kihagyott cella (C4): a tartományban duplán szereplő megnevezés!"),
                                            QStringLiteral("Hibás cella (C5): hiányzó/érvénytelen megnevezés!"),
                                            QStringLiteral("A táblázat 5. sora hiba miatt kihagyva!"),
                                            QStringLiteral("Csonkított cella (C6): 20 betűnél hosszabb megnevezés!"),
                                            QStringLiteral("Hibás cella (C10): hiányzó/érvénytelen megnevezés!"),
                                            QStringLiteral("A táblázat 10. sora hiba miatt kihagyva!")}));
        QStringList nevek;
        for (const auto &s : imp.elonezet()) nevek << s.megnevezes + u'/' + s.tipus;
        // Of the 10 rows C4, C5 and C10 drop out, which leaves 7. The preview is in name order,
        // not in row order, and the number in C8 counts as a name.
        EXPECT_EQ(nevek, (QStringList{QStringLiteral("12345/K"), QStringLiteral("Ez egy nagyon hosszú/K"), QStringLiteral("Kovács Béla/K"),
                                      QStringLiteral("Nagy Péter/K"), QStringLiteral("O'Brien *%_?/K"), QStringLiteral("Szabó Ilona/K"),
                                      QStringLiteral("Tóth Bt./K")}));
        // "Tóth Bt." is there already in other letter case: six new names, and none the second time.
        EXPECT_EQ(imp.beemeles(), 6);
        EXPECT_EQ(imp.beemeles(), 0);
        EXPECT_EQ(modul->ceges().egyErtek(QStringLiteral("SELECT count(*) FROM JOGCIM")).toInt(), 7);
        // The apostrophe and the wildcard characters of the name are stored as they stand; the
        // pattern is bound as a parameter.
        EXPECT_EQ(modul->ceges().egyErtek(QStringLiteral("SELECT MEGNEVEZES FROM JOGCIM WHERE ") + modul->ceges().like(QStringLiteral("MEGNEVEZES")), {QStringLiteral("O%")}).toString(), QStringLiteral("O'Brien *%_?"));
    }
    // A range that ends before it starts reads nothing.
    TorzsImport imp(*mm, TorzsTabla::Ugyfel);
    ASSERT_TRUE(imp.beolvasas({minta("nevek.xls"), 5, 4, QStringLiteral("C"), 0}));
    EXPECT_TRUE(imp.elonezet().empty());
    // -1 means there was nothing to import and comes with a message, unlike the 0 above, where the
    // names were there but already stored.
    EXPECT_EQ(imp.beemeles(), -1);
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!"));
}

TEST_P(Nevimport, AnOdsWithMergedCellsGivesTheNamesOfItsColumn)
{
    TorzsImport imp(*mm, TorzsTabla::Ugyfel);
    ASSERT_TRUE(imp.fajlEllenorzes(minta("osszevont.ods")).isEmpty());
    ASSERT_TRUE(imp.beolvasas({minta("osszevont.ods"), 1, 3, QStringLiteral("D"), 0}));
    QStringList nevek;
    for (const auto &s : imp.elonezet()) nevek << s.megnevezes;
    EXPECT_EQ(nevek, (QStringList{QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("Kiss Anna")}));
    // Merged cells elsewhere in the sheet leave no trace in the log of column D.
    EXPECT_TRUE(imp.naplo().isEmpty()) << imp.naplo().join(u'\n').toStdString();
}

TEST_P(Nevimport, NamesReadAlikeFromEachFormat)
{
    // korpusz/azonos.*: the partners of column B, one cell empty, one merged over C.
    for (const char *fajl : {"azonos.xls", "azonos.xlsx", "azonos.ods"}) {
        SCOPED_TRACE(fajl);
        TorzsImport imp(*mm, TorzsTabla::Ugyfel);
        const QString ut = minta("korpusz/") + QString::fromLatin1(fajl);
        ASSERT_TRUE(imp.fajlEllenorzes(ut).isEmpty());
        ASSERT_TRUE(imp.beolvasas({ut, 2, 5, QStringLiteral("B"), 0}));
        QStringList nevek;
        for (const auto &s : imp.elonezet()) nevek << s.megnevezes;
        EXPECT_EQ(nevek, (QStringList{QStringLiteral("Kovács Béla"), QStringLiteral("Őrült Űrhajó Kft."), QStringLiteral("Összevont név és szám")}));
        EXPECT_EQ(imp.naplo(), (QStringList{QStringLiteral("Hibás cella (B4): hiányzó/érvénytelen megnevezés!"),
                                            QStringLiteral("A táblázat 4. sora hiba miatt kihagyva!")}));
        // The error value of column D is no name either.
        ASSERT_TRUE(imp.beolvasas({ut, 4, 4, QStringLiteral("D"), 0}));
        // The same object had three names in its preview before this read, so an empty one also
        // shows that a new read replaces the old result.
        EXPECT_TRUE(imp.elonezet().empty());
    }
}

TEST_P(Nevimport, WizardByKeyboard)
{
    TTorzsImportForm f(*mm, TorzsTabla::Ugyfel);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Partnerek beemelése Excel-ből"));
    QTest::keyClick(&f, Qt::Key_F10);
    // Without a file the wizard stays on its first page and says what is missing.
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
    // The log page appears because there is something to show on it.
    ASSERT_EQ(f.lap(), 2); // the duplicate in row 4 was logged
    // Queued beforehand, because the questions come up and are answered inside the key clicks that
    // follow.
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

TEST_P(Nevimport, NamesAreCleanedLikeTheEditorDoesBeforeTheyAreCompared)
{
    // Stored in lower case, so that the import has to recognise it despite the different letter
    // case.
    modul->ceges().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'kovács')"));
    QTemporaryDir d;
    // The script's rows 1 to 9 are the sheet's rows 2 to 10.
    HamisOlvaso o(HamisOlvaso::kiiras(d, "1\t2\tT\tKovács \n2\t2\tT\t Kovács\n3\t2\tT\tNagy\\nPéter\n4\t2\tT\tNagy Péter\n"
                                         "5\t2\tT\tKOVÁCS\n6\t2\tT\tKovacs\n7\t2\tT\t\\t \\r\\n\n8\t2\tT\tSzabó\\r\\nIlona \n"
                                         "9\t2\tT\tTóth\\tBt.\n"));
    TorzsImport imp(*mm, TorzsTabla::Ugyfel);
    ASSERT_TRUE(imp.fajlEllenorzes(minta("nevek.xlsx")).isEmpty());
    ASSERT_TRUE(imp.beolvasas({minta("nevek.xlsx"), 2, 10, QStringLiteral("C"), 0}));
    const QString javitott = QStringLiteral(
        "Javított cella (C%1): a megnevezés széléről a szóközök, belsejéből a sortörések és tabulátorok eltávolítva!");
    // Cleaning comes before comparing, so C3 is first logged as corrected and then as a duplicate.
    // C6 differs from C2 only in letter case and is a duplicate too, while "Kovacs" without the
    // accent is another name. C8 holds nothing but white space and counts as missing, with no line
    // about a correction.
    EXPECT_EQ(imp.naplo(), (QStringList{javitott.arg(2), javitott.arg(3), QStringLiteral("Kihagyott cella (C3): a tartományban duplán szereplő megnevezés!"),
                                        javitott.arg(4), QStringLiteral("Kihagyott cella (C5): a tartományban duplán szereplő megnevezés!"),
                                        QStringLiteral("Kihagyott cella (C6): a tartományban duplán szereplő megnevezés!"),
                                        QStringLiteral("Hibás cella (C8): hiányzó/érvénytelen megnevezés!"),
                                        QStringLiteral("A táblázat 8. sora hiba miatt kihagyva!"), javitott.arg(9), javitott.arg(10)}));
    QStringList nevek;
    for (const auto &s : imp.elonezet()) nevek << s.megnevezes;
    // Nine rows less three duplicates and one missing name. A line break becomes a space, and the
    // CR LF pair in C9 just one: "Szabó Ilona".
    EXPECT_EQ(nevek, (QStringList{QStringLiteral("Kovacs"), QStringLiteral("Kovács"), QStringLiteral("Nagy Péter"), QStringLiteral("Szabó Ilona"),
                                  QStringLiteral("Tóth Bt.")}));
    // "Kovács" is there already in other letter case: four new partners, each stored clean.
    EXPECT_EQ(imp.beemeles(), 4);
    QStringList tarolt;
    QSqlQuery q = modul->ceges().lekerdezes(QStringLiteral("SELECT MEGNEVEZES FROM UGYFEL ORDER BY MEGNEVEZES"));
    while (q.next()) tarolt << q.value(0).toString();
    EXPECT_EQ(tarolt, (QStringList{QStringLiteral("Kovacs"), QStringLiteral("kovács"), QStringLiteral("Nagy Péter"), QStringLiteral("Szabó Ilona"),
                                   QStringLiteral("Tóth Bt.")}));
    // The workbook was read once, on page 1.
    EXPECT_EQ(o.inditasSzam(), 1);
}

TEST_P(Nevimport, TheWizardStaysLiveWhileTheWorkbookIsReadAndCanCancelIt)
{
    // Three seconds of elapsed time: long enough for a cancel after 300 ms to come clearly first,
    // short enough to wait out once at the end.
    HamisOlvaso o(QStringLiteral("exec sleep 60"), {60, 3});
    TTorzsImportForm f(*mm, TorzsTabla::Ugyfel);
    f.show();
    f.fajlBeallitas(minta("nevek.xlsx"));
    auto *megszakitas = f.findChild<QPushButton *>(QStringLiteral("MegszakitasGomb"));
    auto *tovabb = f.rendbenGomb();
    ASSERT_TRUE(megszakitas);
    EXPECT_FALSE(f.olvasasSav()->isVisible());
    // While the reader runs: the strip shows, only its button works; the button, then Esc, ends the read.
    for (const bool gombbal : {true, false}) {
        SCOPED_TRACE(gombbal ? "button" : "Esc");
        bool latszott = false, tiltva = false;
        // Set before F10, because that key click returns only when the read is over. The states
        // exist only during the read, so they are noted here and checked afterwards.
        QTimer::singleShot(300, &f, [&] {
            latszott = f.olvasasSav()->isVisible() && megszakitas->isEnabled();
            tiltva = !tovabb->isEnabled() && !f.megseGomb()->isEnabled();
            if (gombbal) QTest::mouseClick(megszakitas, Qt::LeftButton);
            else QTest::keyClick(&f, Qt::Key_Escape);
        });
        QElapsedTimer t;
        t.start();
        QTest::keyClick(&f, Qt::Key_F10);
        // Below the 3 second limit, so it was the cancel that ended the read.
        EXPECT_LT(t.elapsed(), 2500);
        EXPECT_TRUE(latszott);
        EXPECT_TRUE(tiltva);
        EXPECT_EQ(f.lap(), 0);
        // Esc during a read ends only the read; the wizard itself stays open.
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(f.olvasasSav()->isVisible());
        EXPECT_TRUE(tovabb->isEnabled());
        EXPECT_TRUE(uzenetek.uzenetek.empty());
    }
    // Left alone, the read ends at its limit with a message, and the wizard stays on page 1.
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.lap(), 0);
    // The whole list is compared, so this is the only message of the test: the two cancelled reads
    // gave none.
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A táblázat olvasója 3 másodperc alatt sem végzett, ezért a program leállította!")});
    // Two cancelled reads and one that ran out of time: an unfinished read is not kept, so each
    // F10 starts the reader afresh.
    EXPECT_EQ(o.inditasSzam(), 3);
}
