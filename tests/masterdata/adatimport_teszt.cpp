// Settled invoices from a workbook as vouchers: the checks of every cell, the
// files that cannot be read, the store with its numbering and refusals, and
// the wizard opened from the register, on both engines.
#include "cashbook/penztar.h"
#include "cashbook/torzsauto.h"
#include "cashbook/zsebkasszanyilvform.h"
#include "db/beallitasok.h"
#include "masterdata/adatimport.h"
#include "masterdata/adatimportform.h"
#include "masterdata/tablazat.h"
#include "tests/cashbook/penztarkozos.h"
#include "tests/support/modellellenor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace zsk;
using namespace zsk::teszt;

namespace {
// The data directory is a string literal joined with "/" at compile time, so only the name is
// converted at run time. It goes through Latin-1, so accented letters outside that set cannot be
// used in a test file's name.
QString minta(const char *nev) { return QStringLiteral(ZSK_TESZT_ADAT "/") + QString::fromLatin1(nev); }
// Initialised at namespace scope, so the lambda points the program at the real reader before main
// starts and before a test can open a workbook. The returned value exists just to give the
// constant something to hold; the call is what matters.
const bool olvaso = [] {
    TablazatOlvasoBeallitas(QStringLiteral(ZSK_TABLAZATOLVASO_UT));
    return true;
}();

// A stand-in reader for the length of a test: a script that prints `kimenet`
// (the reader's own output form) or runs `parancsok`.
class HamisOlvaso {
public:
    // Writes a small shell script into a directory of its own and makes it the program's reader.
    // With `parancsok` empty the script prints `kimenet` whatever file it is asked to read;
    // otherwise it runs the commands and `kimenet` is never printed. The limits are handed over in
    // the same call, so a test can shorten them for its own reader.
    explicit HamisOlvaso(const QByteArray &kimenet, const QString &parancsok = QString(), TablazatKorlatok k = {})
    {
        // The output goes through a file and cat rather than into the script itself, so tabs,
        // quotes and accented letters need no shell quoting.
        QFile ki(m_dir.filePath(QStringLiteral("kimenet")));
        if (ki.open(QIODevice::WriteOnly)) ki.write(kimenet);
        // Closing flushes the buffered bytes; the script reads this file from another process,
        // which would otherwise see it short or empty.
        ki.close();
        const QString program = m_dir.filePath(QStringLiteral("olvaso.sh"));
        QFile f(program);
        if (f.open(QIODevice::WriteOnly))
            f.write((QStringLiteral("#!/bin/sh\n") + (parancsok.isEmpty() ? QStringLiteral("cat '%1'\n").arg(ki.fileName()) : parancsok + u'\n')).toUtf8());
        f.close();
        // A newly written file is not executable, and without the owner's execute bit the script
        // could not be started as a program.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The reader setting is global to the process, so two of these objects must not overlap:
        // the first one destroyed would switch the other's test back to the real reader.
        TablazatOlvasoBeallitas(program, k);
    }
    // Puts the real reader back for whatever runs next. The destructor's body runs before m_dir is
    // destroyed, so the setting is already changed when the script's directory is deleted.
    ~HamisOlvaso() { TablazatOlvasoBeallitas(QStringLiteral(ZSK_TABLAZATOLVASO_UT)); }

private:
    // Holds both the script and its output, and deletes them when the object goes, so the object
    // has to outlive the last read made through it.
    QTemporaryDir m_dir;
};

// Cells by name ("B2" -> "T\tKovács") as the reader prints them.
QByteArray kiiras(const std::map<QString, QString> &cellak)
{
    // Each cell becomes a line of zero-based row, zero-based column and the typed value, parted by
    // tabs: "B2" with "T\tX" gives "1\t1\tT\tX". The map sorts by name, so with several rows the
    // cells come out column by column (A2, A3, B2, B3), not row by row.
    QByteArray r;
    for (const auto &[nev, ertek] : cellak) {
        // A null text means that the cell does not exist, so it gets no line at all. An empty text
        // that is not null would still be written.
        if (ertek.isNull()) continue;
        // The result is used without a check, so the names given here have to be valid cell names.
        const auto c = CellaCim(nev);
        // The value is filled in last, so a percent sign with a digit inside it is not taken for a
        // place still to be filled.
        r += QStringLiteral("%1\t%2\t%3\n").arg(c->first - 1).arg(c->second).arg(ertek).toUtf8();
    }
    return r;
}
} // namespace

// Shared ground of the import tests: a session whose clock stands still, a forint desk with an
// opening balance and a euro desk with two decimals. Tests choose the desk an import goes to by
// setting mm->be.penztarId before they create the AdatImport, and then read the vouchers back by
// SQL.
class AdatImportTeszt : public PenztarTeszt {
protected:
    void SetUp() override
    {
        PenztarTeszt::SetUp();
        // A skip or fatal failure in the base class returns from its own SetUp but not from this
        // one, so it is checked here before the session and the desks are created.
        if (IsSkipped() || HasFatalFailure()) return;
        mm = rendszergazda(ora);
        forint = penztar({.nev = QStringLiteral("Házipénztár"), .nyito = 100000});
        euro = penztar({.nev = QStringLiteral("Euró"), .penznem = QStringLiteral("EUR"), .tizedesek = 2});
        // The forint desk is the default target; a test that wants another one overwrites this
        // before making its import.
        mm->be.penztarId = forint;
    }
    void TearDown() override
    {
        // The clock is a member of this fixture, so the program's clock setting is cleared while
        // that member still exists, and before the base class takes down its part.
        OraBeallitas(nullptr);
        PenztarTeszt::TearDown();
    }
    // Columns A to D mapped to the required fields, and the given others.
    static AdatImport::Beallitasok beallitas(const QString &ut, int elso, int utolso, const std::vector<std::pair<AdatOszlop, const char *>> &tobbi = {})
    {
        // Row numbers are those of the sheet, counted from 1 with both ends included: 2 and 2 read
        // a single row, 2 and 10 read nine. The extra columns are set after the four required
        // ones, so a pair naming a required column would replace its letter.
        AdatImport::Beallitasok b;
        b.ut = ut;
        b.elsoSor = elso;
        b.utolsoSor = utolso;
        b.oszlop(AdatOszlop::Datum) = QStringLiteral("A");
        b.oszlop(AdatOszlop::Partner) = QStringLiteral("B");
        b.oszlop(AdatOszlop::Bizonylatszam) = QStringLiteral("C");
        b.oszlop(AdatOszlop::Brutto) = QStringLiteral("D");
        for (const auto &[o, betu] : tobbi) b.oszlop(o) = QString::fromLatin1(betu);
        return b;
    }
    int darab(int penztarId)
    {
        return c().egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {penztarId}).toInt();
    }
    // "date type number partner amount receipt expense" of a desk's vouchers in date order.
    QStringList tarolt(int penztarId)
    {
        // Amounts are stored as whole units and turned back to text here. OSSZEG1 is the exact
        // amount of the first item, while BEVETEL and KIADAS hold the total after cash rounding,
        // so "12702 12700/0" is a receipt of 12702 rounded to 12700.
        QStringList r;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT DATUM, TIPUS, SORSZAM, UGYFELNEV, OSSZEG1, BEVETEL, KIADAS FROM PENZMOZGASOK "
                                                    "WHERE PENZTARID = ? ORDER BY DATUM, TIPUS, SORSZAM"),
                                     {penztarId});
        while (q.next())
            r << QStringLiteral("%1 %2%3 %4 %5 %6/%7")
                     .arg(DatumErtek(q.value(0)).toString(QStringLiteral("MMdd")), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          Penz::egysegekbol(q.value(4).toLongLong()).gepiSzoveg(), Penz::egysegekbol(q.value(5).toLongLong()).gepiSzoveg(),
                          Penz::egysegekbol(q.value(6).toLongLong()).gepiSzoveg());
        return r;
    }
    static QStringList elonezet(const AdatImport &imp)
    {
        // Renders a preview row as one line, so that a test compares type, amount, texts,
        // attachments and rate at once. The amount has no sign, as the type letter carries it: in
        // KIMENO a cell of -1000 shows as "K 1000". Ten significant digits print a rate of 1 as
        // "1" and 390.1235 in full.
        QStringList r;
        for (const auto &s : imp.elonezet())
            r << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                     .arg(s.datum.toString(QStringLiteral("MMdd")), s.tipus, s.osszeg.gepiSzoveg(), s.ugyfelnev, s.bizonylatszam, s.jogcim, s.szoveg)
                     .arg(s.melleklet)
                     .arg(QString::number(s.arfolyam, 'g', 10));
        return r;
    }
    TesztOra ora; // 7 March 2024
    // A pointer because the session cannot be made together with the fixture: SetUp creates it
    // once the base class has its part ready.
    std::unique_ptr<Munkamenet> mm;
    int forint = 0;
    int euro = 0;
};
ZSK_MINDKET_MOTORON(AdatImportTeszt);

TEST_P(AdatImportTeszt, EachCellIsCheckedAndLogged)
{
    // These are one letter longer than the fields they go into (100, 22 and 20), so cutting them
    // must drop exactly one letter. They are named variables because the table below keeps bare
    // pointers into them, which have to stay valid until the loop ends.
    const std::string hosszu101 = "T\t" + std::string(101, 'n');
    const std::string hosszu23 = "T\t" + std::string(23, 's');
    const std::string hosszu21 = "T\t" + std::string(21, 'j');
    // A row with a faulty cell leaves at least two lines in the log: one for the cell, then this
    // one for the row. A zero amount is not a cell fault, so it leaves just the row's line below.
    const QString kihagyva = QStringLiteral("A táblázat 2. sora hiba miatt kihagyva!");
    const QString nulla = QStringLiteral("A táblázat 2. sora 0-ás összeg miatt kihagyva!");
    // The end of a preview line when nothing optional is mapped in KIMENO: the default title, the
    // default text, one attachment and a rate of 1.
    const QString alap = QStringLiteral("Kimenő számla kiegy. kimenő számla kiegyenlítése 1 1");
    // Row 2 of a workbook whose columns are A date, B partner, C number, D amount,
    // E title, F text, G attachments, H currency, I rate; a null text leaves a cell out.
    const struct Eset {
        const char *nev;
        std::vector<std::pair<const char *, const char *>> cellak; // null: no such cell
        // The whole log in order, not a selection, so an extra line fails the case as surely as a
        // missing one.
        QStringList naplo;
        QString sor; // the preview row; empty: skipped
        AdatImportMod mod = AdatImportMod::Kimeno;
        // Chooses the euro desk. It keeps two decimals, so 12.345 becomes 12.35 there, while the
        // forint desk turns 1234.5 into 1235.
        bool deviza = false;
        // Optional columns mapped for this case. Being unmapped differs from being mapped to an
        // empty cell: unmapped fields take their defaults, but once mapped, an empty title or
        // currency drops the row, an empty text stays blank, and an empty attachment count becomes
        // 0 with a line in the log.
        std::vector<std::pair<AdatOszlop, const char *>> oszlopok = {};
    } esetek[] = {
        {"date cell", {}, {}, QStringLiteral("0215 B 1000 Kovács SZ-1 ") + alap},
        {"date as a day number", {{"A2", "N\t45337"}}, {}, QStringLiteral("0215 B 1000 Kovács SZ-1 ") + alap},
        {"date as a day number with a time", {{"A2", "N\t45337.75"}}, {}, QStringLiteral("0215 B 1000 Kovács SZ-1 ") + alap},
        {"date as text", {{"A2", "T\t2024.02.15."}}, {QStringLiteral("Hibás cella (A2): hiányzó/érvénytelen dátum!"), kihagyva}, {}},
        {"date missing", {{"A2", nullptr}}, {QStringLiteral("Hibás cella (A2): hiányzó/érvénytelen dátum!"), kihagyva}, {}},
        {"date in the future", {{"A2", "D\t2024-03-08"}}, {QStringLiteral("Hibás cella (A2): jövőbeli dátum!"), kihagyva}, {}},
        {"date today", {{"A2", "D\t2024-03-07"}}, {}, QStringLiteral("0307 B 1000 Kovács SZ-1 ") + alap},
        {"date before 1980", {{"A2", "D\t1979-12-31"}}, {QStringLiteral("Hibás cella (A2): hiányzó/érvénytelen dátum!"), kihagyva}, {}},
        {"date beyond any calendar", {{"A2", "N\t1e12"}}, {QStringLiteral("Hibás cella (A2): hiányzó/érvénytelen dátum!"), kihagyva}, {}},
        {"negative amount in KIMENO is an expense", {{"D2", "N\t-1000"}}, {},
         QStringLiteral("0215 K 1000 Kovács SZ-1 ") + alap},
        {"negative amount in BEJOVO is a receipt", {{"D2", "N\t-1000"}}, {},
         QStringLiteral("0215 B 1000 Kovács SZ-1 Bejövő számla kiegy. bejövő számla kiegyenlítése 1 1"), AdatImportMod::Bejovo},
        {"amount with decimals, rounded to the desk", {{"D2", "N\t1234.5"}}, {}, QStringLiteral("0215 B 1235 Kovács SZ-1 ") + alap},
        {"amount as text with a comma", {{"D2", "T\t1234,5"}}, {QStringLiteral("Hibás cella (D2): érvénytelen bruttó összeg!"), kihagyva}, {}},
        {"amount as text with a point", {{"D2", "T\t1.234"}}, {QStringLiteral("Hibás cella (D2): érvénytelen bruttó összeg!"), kihagyva}, {}},
        {"amount beyond money", {{"D2", "N\t1e300"}}, {QStringLiteral("Hibás cella (D2): érvénytelen bruttó összeg!"), kihagyva}, {}},
        {"amount 0", {{"D2", "N\t0"}}, {nulla}, {}},
        {"amount that cash rounding makes 0", {{"D2", "N\t2"}}, {nulla}, {}},
        {"partner longer than its field", {{"B2", hosszu101.c_str()}},
         {QStringLiteral("Csonkított cella (B2): 100 betűnél hosszabb név!")}, QStringLiteral("0215 B 1000 %1 SZ-1 ").arg(QString(100, u'n')) + alap},
        {"partner blank", {{"B2", "T\t  "}}, {QStringLiteral("Hibás cella (B2): hiányzó név!"), kihagyva}, {}},
        {"number longer than its field", {{"C2", hosszu23.c_str()}},
         {QStringLiteral("Csonkított cella (C2): 22 betűnél hosszabb bizonylatszám!")}, QStringLiteral("0215 B 1000 Kovács %1 ").arg(QString(22, u's')) + alap},
        {"number as a number, as its format shows it", {{"C2", "N\t123\t000123"}}, {}, QStringLiteral("0215 B 1000 Kovács 000123 ") + alap},
        {"number whose shown form the reader could not tell", {{"C2", "N\t12345"}},
         {QStringLiteral("Hibás cella (C2): hiányzó/érvénytelen bizonylatszám!"), kihagyva}, {}},
        {"number missing", {{"C2", nullptr}}, {QStringLiteral("Hibás cella (C2): hiányzó bizonylatszám!"), kihagyva}, {}},
        {"title and text from their columns", {{"E2", "T\tÁrubevétel"}, {"F2", "T\tmárciusi számla"}}, {},
         QStringLiteral("0215 B 1000 Kovács SZ-1 Árubevétel márciusi számla 1 1"), AdatImportMod::Kimeno, false,
         {{AdatOszlop::Jogcim, "E"}, {AdatOszlop::Szoveg, "F"}}},
        {"title longer than its field", {{"E2", hosszu21.c_str()}}, {QStringLiteral("Csonkított cella (E2): 20 betűnél hosszabb jogcím!")},
         QStringLiteral("0215 B 1000 Kovács SZ-1 %1 kimenő számla kiegyenlítése 1 1").arg(QString(20, u'j')), AdatImportMod::Kimeno, false,
         {{AdatOszlop::Jogcim, "E"}}},
        {"title mapped but empty", {}, {QStringLiteral("Hibás cella (E2): hiányzó jogcím!"), kihagyva}, {}, AdatImportMod::Kimeno, false,
         {{AdatOszlop::Jogcim, "E"}}},
        {"text mapped but empty", {}, {}, QStringLiteral("0215 B 1000 Kovács SZ-1 Kimenő számla kiegy.  1 1"), AdatImportMod::Kimeno, false,
         {{AdatOszlop::Szoveg, "F"}}},
        {"attachments", {{"G2", "N\t3"}}, {}, QStringLiteral("0215 B 1000 Kovács SZ-1 Kimenő számla kiegy. kimenő számla kiegyenlítése 3 1"),
         AdatImportMod::Kimeno, false, {{AdatOszlop::Melleklet, "G"}}},
        {"attachments not whole", {{"G2", "N\t1.5"}}, {QStringLiteral("Hibás cella (G2): érvénytelen mellékletszám meghatározás")},
         QStringLiteral("0215 B 1000 Kovács SZ-1 Kimenő számla kiegy. kimenő számla kiegyenlítése 0 1"), AdatImportMod::Kimeno, false,
         {{AdatOszlop::Melleklet, "G"}}},
        {"attachments over 999", {{"G2", "T\t1000"}}, {QStringLiteral("Hibás cella (G2): érvénytelen mellékletszám meghatározás")},
         QStringLiteral("0215 B 1000 Kovács SZ-1 Kimenő számla kiegy. kimenő számla kiegyenlítése 0 1"), AdatImportMod::Kimeno, false,
         {{AdatOszlop::Melleklet, "G"}}},
        {"attachments mapped but empty", {}, {QStringLiteral("Hibás cella (G2): érvénytelen mellékletszám meghatározás")},
         QStringLiteral("0215 B 1000 Kovács SZ-1 Kimenő számla kiegy. kimenő számla kiegyenlítése 0 1"), AdatImportMod::Kimeno, false,
         {{AdatOszlop::Melleklet, "G"}}},
        {"currency HUF on a forint desk", {{"H2", "T\thuf"}}, {}, QStringLiteral("0215 B 1000 Kovács SZ-1 ") + alap, AdatImportMod::Kimeno, false,
         {{AdatOszlop::Penznem, "H"}}},
        {"currency of another desk", {{"H2", "T\tEUR"}}, {QStringLiteral("A táblázat 2. sora eltérő pénznem miatt kihagyva!")}, {},
         AdatImportMod::Kimeno, false, {{AdatOszlop::Penznem, "H"}}},
        {"currency empty", {}, {QStringLiteral("A táblázat 2. sora eltérő pénznem miatt kihagyva!")}, {}, AdatImportMod::Kimeno, false,
         {{AdatOszlop::Penznem, "H"}}},
        {"rate on a foreign desk, rounded to 4 decimals", {{"D2", "N\t12.345"}, {"H2", "T\teur"}, {"I2", "N\t390.123456"}}, {},
         QStringLiteral("0215 B 12.35 Kovács SZ-1 Kimenő számla kiegy. kimenő számla kiegyenlítése 1 390.1235"), AdatImportMod::Kimeno, true,
         {{AdatOszlop::Penznem, "H"}, {AdatOszlop::Arfolyam, "I"}}},
        {"rate negative", {{"I2", "N\t-390"}}, {QStringLiteral("Hibás cella (I2): érvénytelen árfolyam")},
         QStringLiteral("0215 B 1000 Kovács SZ-1 Kimenő számla kiegy. kimenő számla kiegyenlítése 1 0"), AdatImportMod::Kimeno, true,
         {{AdatOszlop::Arfolyam, "I"}}},
        {"rate as text", {{"I2", "T\t390,5"}}, {QStringLiteral("Hibás cella (I2): érvénytelen árfolyam!")},
         QStringLiteral("0215 B 1000 Kovács SZ-1 Kimenő számla kiegy. kimenő számla kiegyenlítése 1 0"), AdatImportMod::Kimeno, true,
         {{AdatOszlop::Arfolyam, "I"}}},
    };
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.nev);
        // A row that passes all the checks. A case names just the cells it changes, so what the
        // log then says comes from those cells. The date is 15 February 2024, which a day-number
        // cell gives as 45337; a fraction such as .75 is a time of day and is dropped.
        std::map<QString, QString> cellak{{QStringLiteral("A2"), QStringLiteral("D\t2024-02-15")},
                                          {QStringLiteral("B2"), QStringLiteral("T\tKovács")},
                                          {QStringLiteral("C2"), QStringLiteral("T\tSZ-1")},
                                          {QStringLiteral("D2"), QStringLiteral("N\t1000")}};
        // A null pointer in the table turns into a null text, which kiiras leaves out, so the case
        // removes that cell from the row instead of emptying it.
        for (const auto &[nev, ertek] : e.cellak) cellak[QString::fromLatin1(nev)] = ertek ? QString::fromUtf8(ertek) : QString();
        // Lives until the end of the round, so the next case starts with a script of its own. The
        // workbook named below is a real file, but its content plays no part, since the script
        // ignores its arguments.
        HamisOlvaso o(kiiras(cellak));
        mm->be.penztarId = e.deviza ? euro : forint;
        AdatImport imp(*mm, e.mod);
        // An import goes through fixed steps: open, check the file, read the rows, and where
        // wanted store them. The steps are asserted because the log and preview say nothing useful
        // after a failed one.
        ASSERT_TRUE(imp.megnyitas());
        ASSERT_EQ(imp.fajlEllenorzes(minta("nevek.xlsx")), QString());
        ASSERT_TRUE(imp.beolvasas(beallitas(minta("nevek.xlsx"), 2, 2, e.oszlopok)));
        EXPECT_EQ(imp.naplo(), e.naplo);
        // The preview holds the amount before cash rounding, yet rounding already decides whether
        // a row is kept: 1235 stays as it is, while 2 would become 0 in cash and the row is
        // skipped as a zero amount.
        EXPECT_EQ(elonezet(imp), e.sor.isEmpty() ? QStringList() : QStringList{e.sor});
    }
    // Checked once after all the cases: faults in cells go to the log and never raise a message
    // box.
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_P(AdatImportTeszt, FilesThatCannotBeReadGetAClearMessage)
{
    QTemporaryDir d;
    // Plain text under an .xls name, so the case shows that the content decides and not the
    // extension.
    QFile szoveg(d.filePath(QStringLiteral("szamlak.xls")));
    ASSERT_TRUE(szoveg.open(QIODevice::WriteOnly));
    szoveg.write("Kovács;SZ-1;1000\n");
    // Flushes the text to disk, as the real reader opens the file from outside this process.
    szoveg.close();
    const struct {
        const char *nev;
        QString ut;
        QString parancsok; // of a stand-in reader; empty: the real one
        // Processor seconds first, elapsed seconds second. A sleeping script uses next to no
        // processor time, so with {60, 1} it can only hit the elapsed limit; a busy loop with {1,
        // 60} uses up its processor second long before a minute has passed. The sleep is started
        // with exec so that it replaces the shell, and stopping the reader stops the sleep as
        // well.
        TablazatKorlatok korlatok;
        // The exact text that the check returns, not a message box; the \r in it parts the lines
        // of the message.
        const char *uzenet;
    } esetek[] = {
        {"no file chosen", QString(), {}, {}, "Kérem, adja meg, hogy mely Excel fájl adatait szeretné beemelni!"},
        {"not a workbook", szoveg.fileName(), {}, {}, "A megadott fájl nem olvasható táblázat (Excel XLS, XLSX vagy OpenDocument ODS)!"},
        {"first sheet empty (.xls)", minta("ures_elso_lap.xls"), {}, {},
         "A táblázat első munkalapja üres!\rA beemelni kívánt adatokat a táblázat első munkalapján kell elhelyezni!"},
        {"first sheet empty (.xlsx)", minta("ures_elso_lap.xlsx"), {}, {},
         "A táblázat első munkalapja üres!\rA beemelni kívánt adatokat a táblázat első munkalapján kell elhelyezni!"},
        {"reader crashes", minta("szamlak.xls"), QStringLiteral("kill -SEGV $$"), {}, "A táblázat sérült, ezért nem olvasható be!\rNyissa meg a táblázatot egy táblázatkezelőben (Excel, LibreOffice), mentse el Excel-munkafüzetként (.xlsx), és azt adja meg!"},
        {"reader over its time", minta("szamlak.xls"), QStringLiteral("exec sleep 60"), {60, 1},
         "A táblázat olvasója 1 másodperc alatt sem végzett, ezért a program leállította!"},
        {"reader over its processor time", minta("szamlak.xls"), QStringLiteral("while :; do :; done"), {1, 60},
         "A táblázat olvasása túl sok gépidőt igényelt (több mint 1 másodpercet), ezért a program leállította!"},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.nev);
        // Filled just for the cases with commands, so the others meet the real reader. Leaving the
        // round destroys it, which puts the real reader back before the next case.
        std::optional<HamisOlvaso> o;
        if (!e.parancsok.isEmpty()) o.emplace(QByteArray(), e.parancsok, e.korlatok);
        AdatImport imp(*mm, AdatImportMod::Kimeno);
        ASSERT_TRUE(imp.megnyitas());
        EXPECT_EQ(imp.fajlEllenorzes(e.ut), QString::fromUtf8(e.uzenet));
    }
}

TEST_P(AdatImportTeszt, AWorkbookWrittenByASpreadsheetProgramImportsOnceWithItsNumbers)
{
    // szamlak.* were saved by LibreOffice Calc from szamlak.fods: a date cell, a day
    // number, a date and an amount by formula, a date typed as text, a merged
    // partner and number, a zero, a future date, another currency, an amount typed as text.
    bizonylat(forint, "B", QDate(2024, 1, 10), 500);
    // The id is kept to follow this voucher through the import. It is the desk's third by date
    // beforehand, and three imported rows are dated earlier, so it must end up as number 6.
    const qint64 kesobbi = bizonylat(forint, "B", QDate(2024, 3, 1), 50);
    bizonylat(forint, "K", QDate(2024, 2, 1), 200);
    // Rows 5 to 10 in sheet order. Some of these lines are picked by their index further down (2,
    // 7 and 8), so a line added or removed here moves those too.
    const QStringList naplo{
        QStringLiteral("Hibás cella (A5): hiányzó/érvénytelen dátum!"), QStringLiteral("A táblázat 5. sora hiba miatt kihagyva!"),
        QStringLiteral("Hibás cella (C6): hiányzó bizonylatszám!"), QStringLiteral("A táblázat 6. sora hiba miatt kihagyva!"),
        QStringLiteral("A táblázat 7. sora 0-ás összeg miatt kihagyva!"), QStringLiteral("Hibás cella (A8): jövőbeli dátum!"),
        QStringLiteral("A táblázat 8. sora hiba miatt kihagyva!"), QStringLiteral("A táblázat 9. sora eltérő pénznem miatt kihagyva!"),
        QStringLiteral("Hibás cella (D10): érvénytelen bruttó összeg!"), QStringLiteral("A táblázat 10. sora hiba miatt kihagyva!")};
    const QString alap = QStringLiteral(" Kimenő számla kiegy. kimenő számla kiegyenlítése 1 1");
    const QStringList sorok{QStringLiteral("0115 B 12702 Kovács Béla SZ-2024/001") + alap, QStringLiteral("0215 K 5000 Tóth Bt. SZ-002") + alap,
                            QStringLiteral("0220 B 1235 Nagy Péter SZ-003") + alap};
    {
        AdatImport imp(*mm, AdatImportMod::Kimeno);
        ASSERT_TRUE(imp.megnyitas());
        ASSERT_EQ(imp.fajlEllenorzes(minta("szamlak.xlsx")), QString());
        ASSERT_TRUE(imp.beolvasas(beallitas(minta("szamlak.xlsx"), 2, 10, {{AdatOszlop::Penznem, "E"}})));
        EXPECT_EQ(imp.naplo(), naplo);
        EXPECT_EQ(elonezet(imp), sorok);
        // The result is the number of vouchers stored, here the three rows of the preview; the
        // second round below shows the refusal, which is -1.
        EXPECT_EQ(imp.beemeles(), 3);
    }
    // The same invoices saved again, in every format: nothing is stored the second
    // time, and every row has its line in the log (the date formula of row 4
    // too). The cells after the merged partner and number keep their columns in each.
    for (const char *fajl : {"szamlak.xlsx", "szamlak.xls", "szamlak.ods"}) {
        SCOPED_TRACE(fajl);
        AdatImport imp(*mm, AdatImportMod::Kimeno);
        ASSERT_TRUE(imp.megnyitas());
        ASSERT_EQ(imp.fajlEllenorzes(minta(fajl)), QString());
        ASSERT_TRUE(imp.beolvasas(beallitas(minta(fajl), 2, 10, {{AdatOszlop::Penznem, "E"}})));
        // Rows already stored are dropped while reading and not at the store, so the preview is
        // empty before anything is written. The vouchers came from the .xlsx, so the other two
        // formats must give the same date, partner, number and amount to be recognised.
        EXPECT_TRUE(imp.elonezet().empty());
        for (int r = 2; r <= 10; ++r)
            EXPECT_TRUE(std::any_of(imp.naplo().begin(), imp.naplo().end(), [r](const QString &s) {
                return s.startsWith(QStringLiteral("A táblázat %1. sora ").arg(r));
            })) << r;
        for (int r = 2; r <= 4; ++r)
            EXPECT_TRUE(imp.naplo().contains(QStringLiteral("A táblázat %1. sora kihagyva: már van ilyen tétel rögzítve!").arg(r))) << r;
        // Row 6 has its partner and number merged, so C6 is reported as missing. Finding the
        // currency fault of row 9 and the amount fault of D10 as well shows that the cells still
        // sit in their own columns in this format.
        for (const QString &s : {naplo[2], naplo[7], naplo[8]}) EXPECT_TRUE(imp.naplo().contains(s)) << s.toStdString();
        // With nothing to store the call writes no voucher, tells the user why and returns -1,
        // which keeps this apart from a count.
        EXPECT_EQ(imp.beemeles(), -1);
        EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("A táblázat egyetlen beemelhető sort sem tartalmaz!"));
    }
    // Numbered like hand-entered vouchers: gap-free in the desk's one sequence, the later ones shifted;
    // the receipt keeps the exact amount in its item and the cash-rounded one as its total.
    EXPECT_EQ(tarolt(forint), (QStringList{QStringLiteral("0110 B1 Kovács 500 500/0"), QStringLiteral("0115 B2 Kovács Béla 12702 12700/0"),
                                           QStringLiteral("0201 K3 Kovács 200 0/200"), QStringLiteral("0215 K4 Tóth Bt. 5000 0/5000"),
                                           QStringLiteral("0220 B5 Nagy Péter 1235 1235/0"), QStringLiteral("0301 B6 Kovács 50 50/0")}));
    EXPECT_EQ(sorszam(kesobbi), 6);
    // The master lists have the new names with the voucher's type; the date of the last one is remembered.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT TIPUS FROM UGYFEL WHERE MEGNEVEZES = ?"), {QStringLiteral("Tóth Bt.")}).toString(), QStringLiteral("K"));
    EXPECT_TRUE(c().egyErtek(QStringLiteral("SELECT 1 FROM JOGCIM WHERE MEGNEVEZES = ?"), {QStringLiteral("Kimenő számla kiegy.")}).isValid());
    // The remembered date is that of the last imported row, 20 February, although the desk also
    // has a voucher of 1 March. It is kept for each desk under its own key, as a day number.
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Utoljára rögzített dátum CÉGID1 PÉNZTÁRID+%1").arg(forint)),
              QString::number(NapSzam(QDate(2024, 2, 20))));
}

TEST_P(AdatImportTeszt, TheSameInvoicesSavedInEachFormatImportAlike)
{
    // korpusz/azonos.* were saved by LibreOffice Calc from azonos.fods: an amount by
    // formula, an empty title after a full one, an error value, a day typed as
    // text, a merged partner; its later sheets are not read.
    const QStringList naplo{
        QStringLiteral("Hibás cella (E3): hiányzó jogcím!"), QStringLiteral("A táblázat 3. sora hiba miatt kihagyva!"),
        QStringLiteral("Hibás cella (A4): hiányzó/érvénytelen dátum!"), QStringLiteral("Hibás cella (B4): hiányzó név!"),
        QStringLiteral("Hibás cella (D4): érvénytelen bruttó összeg!"), QStringLiteral("A táblázat 4. sora hiba miatt kihagyva!"),
        QStringLiteral("Hibás cella (A5): hiányzó/érvénytelen dátum!"), QStringLiteral("Hibás cella (C5): hiányzó bizonylatszám!"),
        QStringLiteral("Hibás cella (E5): hiányzó jogcím!"), QStringLiteral("A táblázat 5. sora hiba miatt kihagyva!")};
    for (const char *fajl : {"azonos.xls", "azonos.xlsx", "azonos.ods"}) {
        SCOPED_TRACE(fajl);
        const QString ut = minta("korpusz/") + QString::fromLatin1(fajl);
        AdatImport imp(*mm, AdatImportMod::Kimeno);
        ASSERT_TRUE(imp.megnyitas());
        ASSERT_EQ(imp.fajlEllenorzes(ut), QString());
        ASSERT_TRUE(imp.beolvasas(beallitas(ut, 2, 5, {{AdatOszlop::Jogcim, "E"}})));
        EXPECT_EQ(imp.naplo(), naplo);
        // The sole good row. Its number has to come through as 00123, with the leading zeros the
        // sheet shows, whichever format it was read from.
        EXPECT_EQ(elonezet(imp), QStringList{QStringLiteral("0115 B 700 Őrült Űrhajó Kft. 00123 Áru kimenő számla kiegyenlítése 1 1")});
    }
}

TEST_P(AdatImportTeszt, AWorkbookOfThe1904DateSystemKeepsItsDays)
{
    // datum1904.* were saved by LibreOffice Calc from datum1904.fods, whose days
    // count from 1 January 1904 (as older Mac Excel's do): a date cell, the same
    // system's day number of 15 February 2024, a date by formula.
    const QStringList napok{QStringLiteral("2024-01-15"), QStringLiteral("2024-01-20"), QStringLiteral("2024-02-15")};
    for (const char *fajl : {"datum1904.xlsx", "datum1904.ods", "datum1904.xls"}) {
        SCOPED_TRACE(fajl);
        AdatImport imp(*mm, AdatImportMod::Kimeno);
        ASSERT_TRUE(imp.megnyitas());
        ASSERT_EQ(imp.fajlEllenorzes(minta(fajl)), QString());
        // These sheets have no heading, so reading starts at row 1.
        ASSERT_TRUE(imp.beolvasas(beallitas(minta(fajl), 1, 3)));
        QStringList kapott;
        for (const auto &s : imp.elonezet()) kapott << s.datum.toString(Qt::ISODate);
        // ISO dates sort as text in calendar order, so the comparison does not depend on the order
        // in which the preview lists the rows.
        kapott.sort();
        EXPECT_EQ(kapott, napok);
    }
}

TEST_P(AdatImportTeszt, AReadOfTheLastXlsRowTakesEveryRow)
{
    // 65 536 rows, the most an .xls holds: all zero but the last.
    QByteArray kimenet;
    // Rows count from 0 in the reader's output but from 1 in the sheet, so the loop's 65535 is row
    // 65536, and the invoice number carries the sheet's row. Only that row has an amount, 700; if
    // the last row were lost, the preview would be empty.
    for (int r = 0; r < 65536; ++r)
        kimenet += QStringLiteral("%1\t0\tD\t2024-02-15\n%1\t1\tT\tKovács\n%1\t2\tT\tSZ-%2\n%1\t3\tN\t%3\n").arg(r).arg(r + 1).arg(r == 65535 ? 700 : 0).toUtf8();
    HamisOlvaso o(kimenet);
    AdatImport imp(*mm, AdatImportMod::Bejovo);
    ASSERT_TRUE(imp.megnyitas());
    ASSERT_EQ(imp.fajlEllenorzes(minta("nevek.xlsx")), QString());
    QStringList haladas;
    // The callback receives the progress texts in turn; the last one, checked below, has to name
    // the full count.
    ASSERT_TRUE(imp.beolvasas(beallitas(minta("nevek.xlsx"), 1, 65536), [&](const QString &s) { haladas << s; }));
    // One line for each zero row, 65535 in all, ending with the row just before the last.
    EXPECT_EQ(imp.naplo().size(), 65535);
    EXPECT_EQ(imp.naplo().last(), QStringLiteral("A táblázat 65535. sora 0-ás összeg miatt kihagyva!"));
    ASSERT_EQ(imp.elonezet().size(), 1u);
    // The row number kept in the preview counts from 1, and the invoice number beside it shows
    // that the cells belong to that same row.
    EXPECT_EQ(imp.elonezet().front().sor, 65536);
    EXPECT_EQ(imp.elonezet().front().bizonylatszam, QStringLiteral("SZ-65536"));
    EXPECT_EQ(haladas.last(), QStringLiteral("Sorok beolvasása kész (65536 db)"));
}

TEST_P(AdatImportTeszt, ADeskChangedAfterTheReadStoresNothing)
{
    const QByteArray kimenet = kiiras({{QStringLiteral("A2"), QStringLiteral("D\t2024-02-15")}, {QStringLiteral("B2"), QStringLiteral("T\tKovács")},
                                       {QStringLiteral("C2"), QStringLiteral("T\tSZ-1")}, {QStringLiteral("D2"), QStringLiteral("N\t1000")},
                                       {QStringLiteral("A3"), QStringLiteral("D\t2024-03-01")}, {QStringLiteral("B3"), QStringLiteral("T\tNagy")},
                                       {QStringLiteral("C3"), QStringLiteral("T\tSZ-2")}, {QStringLiteral("D3"), QStringLiteral("N\t-300")}});
    const struct {
        const char *nev;
        // The column of PENZTARAK to change after the read. It is placed into the statement's
        // text, as a column name cannot be a bound value, and also serves as the name of the desk
        // made for the case.
        const char *valtozas;
        QVariant ertek;
        const char *uzenet;
    } esetek[] = {
        {"period closed up to the first row", "LEZARTIDOSZAK", QDate(2024, 2, 15),
         "Az adatok beemelése nem lehetséges, mert az importálni kívánt tétel(ek) dátuma lezárt időszakot érint!"},
        {"strict mode switched on", "SZIGORUMOD", 1, "Az adatok beemelése nem lehetséges, mert a zsebkassza Szigorú üzemmódba van állítva!"},
        {"currency changed", "PENZNEM", QStringLiteral("HUF"), "Az adatok beemelése nem lehetséges, mert a zsebkassza beállításai időközben megváltoztak!"},
        {"decimals changed", "TIZEDESEKSZAMA", 2, "Az adatok beemelése nem lehetséges, mert a zsebkassza beállításai időközben megváltoztak!"},
    };
    // One script serves all the rounds and the import after the loop, so it is declared outside
    // them.
    HamisOlvaso o(kimenet);
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.nev);
        // A new desk for each case, so a closed period or strict mode set in one round cannot
        // cause the refusal in the next.
        const int p = penztar({.nev = QString::fromLatin1(e.valtozas)});
        mm->be.penztarId = p;
        AdatImport imp(*mm, AdatImportMod::Kimeno);
        ASSERT_TRUE(imp.megnyitas());
        ASSERT_EQ(imp.fajlEllenorzes(minta("nevek.xlsx")), QString());
        ASSERT_TRUE(imp.beolvasas(beallitas(minta("nevek.xlsx"), 2, 3)));
        ASSERT_EQ(imp.elonezet().size(), 2u);
        // Changed by SQL behind the import's back, after the preview is complete. The store can
        // notice it only by reading the desk again, which is what happens when someone else alters
        // the desk while the preview is open.
        c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET %1 = ? WHERE ID = ?").arg(QString::fromLatin1(e.valtozas)), {e.ertek, p});
        // Clears earlier messages so that the comparison below can demand exactly one.
        uzenetek.torles();
        EXPECT_EQ(imp.beemeles(), -1);
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QString::fromUtf8(e.uzenet)});
        EXPECT_EQ(darab(p), 0);
    }
    // A period closed before the first row leaves the import alone.
    const int p = penztar({.nev = QStringLiteral("Lezárt február eleje"), .kulon = true});
    mm->be.penztarId = p;
    AdatImport imp(*mm, AdatImportMod::Kimeno);
    ASSERT_TRUE(imp.megnyitas());
    ASSERT_EQ(imp.fajlEllenorzes(minta("nevek.xlsx")), QString());
    ASSERT_TRUE(imp.beolvasas(beallitas(minta("nevek.xlsx"), 2, 3)));
    // The closing date itself counts as closed: the first row is of 15 February, so closing up to
    // the 15th refused the batch above, while closing up to the 14th lets both rows in.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 2, 14), p});
    EXPECT_EQ(imp.beemeles(), 2);
    EXPECT_EQ(tarolt(p), (QStringList{QStringLiteral("0215 B1 Kovács 1000 1000/0"), QStringLiteral("0301 K1 Nagy 300 0/300")}));
}

// The store numbers a batch in one pass exactly as saving its vouchers one by
// one would: the same numbers and change counters, the later vouchers shifted
// alike. A desk whose numbers of a year do not run in date order is stored
// voucher by voucher, which gives the same by definition.
TEST_P(AdatImportTeszt, OnePassStoreNumbersAsSavingOneByOneWould)
{
    // A voucher the desk has before the import. A number other than 0 is forced on it afterwards,
    // which is how the cases get gaps, repeated numbers and numbers running against the dates.
    struct Meglevo {
        const char *tipus;
        QDate datum;
        int szam = 0; // 0: as the save numbered it
    };
    struct Uj {
        QDate datum;
        int osszeg; // negative: an expense
    };
    // In the first case the voucher of 1 March is the desk's third, and four new ones are dated
    // earlier (15 January, 1 February and two on 20 February), so it has to become number 7. The
    // row of December 2023 belongs to another year's numbers and does not push it.
    const struct Eset {
        const char *nev;
        // Receipts and expenses numbered in two sequences instead of one shared one; the two
        // numbers below are where each sequence starts.
        bool kulon;
        int indBev, indKia;
        std::vector<Meglevo> meglevok;
        std::vector<Uj> ujak;
        // Whether the batch may be numbered in one pass. One disordered year is enough to rule it
        // out for the whole batch, as the last case shows with 2023 out of order and 2024 in
        // order.
        bool egyben; // stored in one pass
    } esetek[] = {
        {"into a year with later vouchers, days shared", false, 1, 1,
         {{"B", QDate(2024, 1, 10)}, {"K", QDate(2024, 2, 1)}, {"B", QDate(2024, 3, 1)}, {"K", QDate(2024, 3, 5)}},
         {{QDate(2024, 1, 15), 1000}, {QDate(2024, 2, 1), -300}, {QDate(2024, 2, 20), 500}, {QDate(2024, 2, 20), 600},
          {QDate(2024, 3, 6), 700}, {QDate(2023, 12, 30), 800}},
         true},
        {"numbered apart with start numbers, an empty desk, two years", true, 5, 7, {},
         {{QDate(2023, 11, 2), -100}, {QDate(2024, 1, 5), 100}, {QDate(2024, 1, 5), -200}, {QDate(2024, 2, 1), 300}}, true},
        {"numbered apart, the desk's vouchers in a later year", true, 3, 1, {{"B", QDate(2024, 2, 1)}, {"K", QDate(2024, 2, 2)}},
         {{QDate(2023, 6, 1), 100}, {QDate(2024, 1, 15), 200}, {QDate(2024, 2, 1), -50}}, true},
        {"a gap in the numbers stays", false, 1, 1, {{"B", QDate(2024, 1, 10), 1}, {"B", QDate(2024, 2, 1), 3}, {"K", QDate(2024, 3, 1), 4}},
         {{QDate(2024, 1, 15), 100}, {QDate(2024, 2, 1), 200}}, true},
        {"numbers against the dates", false, 1, 1, {{"B", QDate(2024, 1, 10), 2}, {"B", QDate(2024, 2, 1), 1}},
         {{QDate(2024, 1, 15), 100}, {QDate(2024, 2, 5), 200}}, false},
        {"one number twice", true, 1, 1, {{"B", QDate(2024, 1, 10), 1}, {"B", QDate(2024, 2, 1), 2}, {"B", QDate(2024, 2, 2), 2}},
         {{QDate(2024, 1, 15), 100}}, false},
        {"an earlier year out of order, the later one in order", false, 1, 1,
         {{"B", QDate(2023, 1, 10), 2}, {"B", QDate(2023, 2, 1), 1}, {"B", QDate(2024, 1, 10)}},
         {{QDate(2023, 1, 20), 100}, {QDate(2024, 1, 5), 200}}, false},
    };
    // "date type number change-counter partner number amount" of a desk's vouchers, as stored.
    auto sorok = [&](int p) {
        // Listed in the order of storing, so a different order of the inserts fails too. The ids
        // themselves are left out, since the two desks share a table and can never have the same
        // ones. The change counter is included because equal numbers alone would hide a voucher
        // that was rewritten more or fewer times.
        QStringList r;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT DATUM, TIPUS, SORSZAM, BUILDNO, UGYFELNEV, BIZONYLATSZAM1, OSSZEG1, BEVETEL, KIADAS "
                                                    "FROM PENZMOZGASOK WHERE PENZTARID = ? ORDER BY ID"),
                                     {p});
        while (q.next()) {
            QStringList m{DatumErtek(q.value(0)).toString(Qt::ISODate)};
            // The date is already in, so this takes the remaining eight of the nine selected
            // columns; the bound has to follow the column list.
            for (int i = 1; i < 9; ++i) m << q.value(i).toString();
            r << m.join(u' ');
        }
        return r;
    };
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.nev);
        int egyben = 0, egyenkent = 0;
        std::map<QString, QString> cellak;
        // Data starts at row 2, so index i goes to row i + 2. Partner and number contain the
        // index, so no two rows look like the same invoice and a swapped pair shows in the
        // comparison.
        for (size_t i = 0; i < e.ujak.size(); ++i) {
            const QString r = QString::number(i + 2);
            cellak[QStringLiteral("A") + r] = QStringLiteral("D\t") + e.ujak[i].datum.toString(Qt::ISODate);
            cellak[QStringLiteral("B") + r] = QStringLiteral("T\tPartner %1").arg(i);
            cellak[QStringLiteral("C") + r] = QStringLiteral("T\tSZ-%1").arg(i);
            cellak[QStringLiteral("D") + r] = QStringLiteral("N\t%1").arg(e.ujak[i].osszeg);
        }
        HamisOlvaso o(kiiras(cellak));
        // Twin desks with the same settings and the same starting vouchers: the first receives the
        // import, the second the same rows saved singly.
        int penztarak[2];
        for (int &p : penztarak) {
            // The loop variables are references into their arrays, so subtracting the array's
            // start gives the index, and the case and twin numbers make each desk's name unique.
            p = penztar({.nev = QStringLiteral("Pénztár %1/%2").arg(&e - esetek).arg(&p - penztarak), .kulon = e.kulon, .indBev = e.indBev,
                         .indKia = e.indKia});
            for (const Meglevo &m : e.meglevok) {
                const qint64 id = bizonylat(p, m.tipus, m.datum, 100);
                // Written past the normal save, which would not give such numbers by itself.
                if (m.szam) c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = ? WHERE ID = ?"), {m.szam, id});
            }
        }
        mm->be.penztarId = penztarak[0];
        AdatImport imp(*mm, AdatImportMod::Kimeno);
        ASSERT_TRUE(imp.megnyitas());
        ASSERT_EQ(imp.fajlEllenorzes(minta("nevek.xlsx")), QString());
        ASSERT_TRUE(imp.beolvasas(beallitas(minta("nevek.xlsx"), 2, int(e.ujak.size()) + 1)));
        ASSERT_EQ(imp.elonezet().size(), e.ujak.size());
        // Called before each statement, so the inserts can be told apart: a single save ends with
        // RETURNING ID, while the one-pass store's insert does not. It is set after the twin desks
        // are filled, so their vouchers are not counted.
        Kapcsolat::utasitasElott = [&](Kapcsolat &, const QString &sql) {
            if (sql.startsWith(QStringLiteral("INSERT INTO PENZMOZGASOK"))) ++(sql.endsWith(QStringLiteral("RETURNING ID")) ? egyenkent : egyben);
        };
        EXPECT_EQ(imp.beemeles(), int(e.ujak.size()));
        // The hook is static but captures this round's counters by reference, so it has to be
        // cleared before they go. That is why the check above is an EXPECT: an ASSERT would leave
        // the test with the hook still set.
        Kapcsolat::utasitasElott = nullptr;
        // Together the two checks demand that one way was used and the other not at all, so a
        // batch split between them fails as well.
        EXPECT_EQ(egyben > 0, e.egyben);
        EXPECT_EQ(egyenkent > 0, !e.egyben);
        // The same rows saved one by one on the twin desk.
        for (const AdatImportSor &s : imp.elonezet()) {
            Bizonylat b;
            b.tipus = s.tipus;
            b.datum = s.datum;
            b.ugyfelnev = s.ugyfelnev;
            b.tetelek[0] = {s.bizonylatszam, s.jogcim, s.szoveg, s.osszeg};
            // The item keeps the exact amount and the total is rounded for cash, as the import is
            // expected to do; passing the exact amount as the total would make the desks differ at
            // amounts cash cannot pay.
            b.osszesen = KeszpenzKerekites(s.osszeg);
            b.melleklet = s.melleklet;
            b.penztarId = penztarak[1];
            b.arfolyam = s.arfolyam;
            ASSERT_EQ(BizonylatMentes(c(), b), MentesEredmeny::Rendben);
        }
        EXPECT_EQ(sorok(penztarak[0]), sorok(penztarak[1]));
    }
}

// The master lists take a batch's texts as saving them one at a time would:
// texts equal but for letter case are one entry, a second type makes an entry
// one for both, blanks are left out.
TEST_P(AdatImportTeszt, MasterListsTakeABatchAsOneAtATime)
{
    // Three starting entries, one of each type; M stands for an entry used for both receipts and
    // expenses. The first pair is spelled out so that the type of the list can be deduced.
    for (const auto &[nev, tipus] : {std::pair{"Kovács", "B"}, {"Nagy", "M"}, {"Tóth", "K"}})
        c().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES (?, ?)"), {QString::fromLatin1(tipus), QString::fromUtf8(nev)});
    std::vector<std::pair<QString, QString>> szovegek;
    for (const auto &[nev, tipus] : {std::pair{"KOVÁCS", "K"}, {"Kovács", "B"}, {"Új Kft.", "B"}, {"új kft.", "K"}, {"Tóth", "K"},
                                     {"Nagy", "B"}, {"  ", "B"}, {"Másik", "K"}, {"Másik", "K"}, {"Harmadik", "B"}, {"HARMADIK", "B"}})
        szovegek.emplace_back(QString::fromUtf8(nev), QString::fromLatin1(tipus));
    // In the order they were added (the server engine's ids go on after a rollback).
    auto lista = [&] {
        QStringList r;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT TIPUS, MEGNEVEZES, BUILDNO FROM UGYFEL ORDER BY ID"));
        while (q.next()) r << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()}.join(u' ');
        return r;
    };
    // The trailing number is the change counter. An entry of type B that meets K becomes M and
    // counts one change; one that is already M, or meets its own type again, stays as it was. The
    // first spelling is the one kept, so a later text differing in case can change the type but
    // not the name.
    const QStringList vart{QStringLiteral("M Kovács 1"), QStringLiteral("M Nagy 0"), QStringLiteral("K Tóth 0"),
                           QStringLiteral("M Új Kft. 1"), QStringLiteral("K Másik 0"), QStringLiteral("B Harmadik 0")};
    {
        // Never committed, so leaving the block undoes these additions. The batch call below then
        // starts from the same three entries, and both ways can be held to the same expected list.
        Tranzakcio t(c());
        for (const auto &[szoveg, tipus] : szovegek) TorzsAutomatikusFelvitel(*mm, QStringLiteral("UGYFEL"), szoveg, tipus);
        EXPECT_EQ(lista(), vart);
    }
    TorzsAutomatikusFelvitelek(*mm, QStringLiteral("UGYFEL"), szovegek);
    EXPECT_EQ(lista(), vart);
}

TEST_P(AdatImportTeszt, TheRegisterRefusesAStrictDeskAndTheWizardGoesByKeyboard)
{
    // From the register: a desk in strict mode never shows the wizard.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 1 WHERE ID = ?"), {forint});
    {
        TZsebkasszanyilvForm r(*mm);
        r.adatfogadas(true);
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az adatok beemelése nem lehetséges, mert a zsebkassza Szigorú üzemmódba van állítva!")});
    }
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 0 WHERE ID = ?"), {forint});
    // Drops the refusal, so that the messages checked later are the wizard's own.
    uzenetek.torles();

    TAdatImportForm f(*mm, AdatImportMod::Bejovo);
    // Attached while the preview is still empty, so the filling of the model happens under its
    // eyes; declared after the form, so it is destroyed before the model it watches.
    ModellEllenor ellenor(f.elonezet()->model());
    ASSERT_TRUE(f.megnyithato());
    f.show();
    // Key presses and the focus checks below depend on the window being active, so the test waits
    // for that before typing.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Bejövő számlák (kiadások) beemelése"));
    // The rate column is only for foreign-currency desks.
    EXPECT_FALSE(f.oszlopLista(AdatOszlop::Arfolyam)->isVisible());
    EXPECT_FALSE(f.findChild<QCheckBox *>(QStringLiteral("ArfolyamBovitesCheck"))->isVisible());
    f.fajlBeallitas(minta("szamlak.xlsx"));
    auto *utolso = f.findChild<QLineEdit *>(QStringLiteral("UtolsoSorEdit"));
    utolso->setFocus();
    // Typing replaces a selected text but would be added to an unselected one. The last row
    // becomes 4, which leaves out the faulty rows 5 to 10 of this workbook; the log page has
    // nothing to show, and the wizard goes from page 1 straight to page 3.
    utolso->selectAll();
    QTest::keyClicks(utolso, QStringLiteral("4"));
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.lap(), 1);
    // The required columns are asked for in the order of the page.
    for (const auto &[o, betu] : {std::pair{AdatOszlop::Datum, "A"}, {AdatOszlop::Partner, "B"}, {AdatOszlop::Bizonylatszam, "C"}, {AdatOszlop::Brutto, "D"}}) {
        uzenetek.torles();
        // Pressed while this column is still empty: the wizard stays on the page, gives one
        // message and moves the focus to the missing field. The letter typed next fills it, so the
        // following round is stopped by the next required column.
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_EQ(f.lap(), 1);
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Kérem, adja meg az oszlop betűjelét!")});
        EXPECT_TRUE(f.oszlopLista(o)->hasFocus());
        QTest::keyClicks(f.oszlopLista(o), QString::fromLatin1(betu));
        EXPECT_EQ(f.oszlopLista(o)->currentText(), QString::fromLatin1(betu));
    }
    uzenetek.torles();
    QTest::keyClick(&f, Qt::Key_F10);
    // Nothing to log: straight on to the preview, window maximised.
    ASSERT_EQ(f.lap(), 3);
    EXPECT_TRUE(f.isMaximized());
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("Haladas4"))->text(), QStringLiteral("3 sor megtekintése:"));
    // The preview shows the sign as it stands in the sheet, even though in BEJOVO this negative
    // row will be stored as a receipt. The locale's group separator may be a special space, so it
    // is replaced by a plain one before comparing.
    EXPECT_EQ(f.elonezet()->model()->data(f.elonezet()->model()->index(1, 3)).toString().replace(QLocale().groupSeparator(), QStringLiteral(" ")), QStringLiteral("-5 000 Ft"));
    // The prepared answer to the confirmation question that F10 raises; with it the store runs and
    // the form closes as accepted.
    uzenetek.valaszok = {true};
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("Biztos benne, hogy a táblázatban szereplő adatokat szeretné új tételként beemelni?\r"
                                                               "(Figyelem: A művelet nem visszavonható!)"),
                                                QStringLiteral("Az adatok beemelése befejeződött!")}));
    // In BEJOVO the outgoing invoices are expenses, the credit note a receipt.
    EXPECT_EQ(tarolt(forint), (QStringList{QStringLiteral("0115 K1 Kovács Béla 12702 0/12700"), QStringLiteral("0215 B2 Tóth Bt. 5000 5000/0"),
                                           QStringLiteral("0220 K3 Nagy Péter 1235 0/1235")}));
    // The mapping is kept for the mode, not for the other.
    TAdatImportForm g(*mm, AdatImportMod::Bejovo);
    // A new form for the same mode starts with the letters and last row used before, while the
    // other mode's form below starts empty, so the two kinds of invoice can come from sheets laid
    // out differently.
    EXPECT_EQ(g.oszlopLista(AdatOszlop::Brutto)->currentText(), QStringLiteral("D"));
    EXPECT_EQ(g.findChild<QLineEdit *>(QStringLiteral("UtolsoSorEdit"))->text(), QStringLiteral("4"));
    TAdatImportForm h(*mm, AdatImportMod::Kimeno);
    EXPECT_EQ(h.oszlopLista(AdatOszlop::Brutto)->currentText(), QString());
}
