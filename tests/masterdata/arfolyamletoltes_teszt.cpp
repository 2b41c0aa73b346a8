// The exchange-rate download on both engines: storing per unit, nothing twice,
// the messages of a manual run, silence of the automatic one, and the real
// download helper against a local web server.
#include "app/cegbelepes.h"
#include "cashbook/arfolyam.h"
#include "db/beallitasok.h"
#include "db/jogok.h"
#include "masterdata/arfolyamletoltes.h"
#include "tests/support/teszt.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Returns the raw bytes of a sample from the test data folder. A file that can't be opened gives
// an empty array, which MintaLetolto reports as a failed download, so a missing sample shows up as
// a failing check and not as a crash.
QByteArray minta(const char *nev)
{
    QFile f(QStringLiteral(ZSK_TESZT_ADAT "/") + QString::fromLatin1(nev));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hands over a prepared page as if downloaded, and remembers the addresses asked.
class MintaLetolto : public Letolto {
public:
    QByteArray oldal;
    QStringList cimek;
    // Records the address before deciding the outcome, so failed attempts count too and an empty
    // `cimek` proves that no download was even tried. The folder goes back unchanged in the
    // result, and nothing is written to disk.
    LetoltesEredmeny letoltes(const QString &cim, const QString &, const QString &mappa) override
    {
        cimek << cim;
        LetoltesEredmeny e;
        e.mappa = mappa;
        e.tartalom = oldal;
        // An empty page plays the part of a download that failed, so a freshly made object fails
        // until a test fills `oldal`.
        if (oldal.isEmpty()) e.hiba = LetoltesEredmeny::Letoltes;
        return e;
    }
};

// A one-page web server on 127.0.0.1 answering every request with `oldal`.
class HelyiSzerver : public QTcpServer {
public:
    QByteArray oldal;
    QList<QByteArray> keresek;
    HelyiSzerver()
    {
        // Port 0 lets the system pick a free port, so parallel runs don't collide. The test reads
        // the number back with serverPort() and checks isListening() itself, because a constructor
        // can't return the result of listen().
        listen(QHostAddress::LocalHost, 0);
        // The answers are sent from signal handlers in the thread that owns the server, so a page
        // goes out only while that thread processes events. Code that waits for the download there
        // must keep the event loop turning.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                // The socket is also the context object, so the handler is disconnected together
                // with it. `s` is captured by value because the loop variable changes with the
                // next connection.
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray keres = s->readAll();
                    // Keeps only the request line, such as "GET /path HTTP/1.1", so the tests can
                    // compare the address without depending on the headers.
                    keresek << keres.left(keres.indexOf('\r'));
                    // Content-Length has to count bytes. `oldal` is a byte array, so accented
                    // letters stored as two UTF-8 bytes are counted as two.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                             + QByteArray::number(oldal.size()) + "\r\n\r\n" + oldal);
                    // Closes only after the pending bytes are sent, which matches the "Connection:
                    // close" header.
                    s->disconnectFromHost();
                });
            }
        });
    }
};

// A page in the bank's form. `egysegek` empty: no units row.
QByteArray lap(const QStringList &kodok, const QStringList &egysegek, const QList<QStringList> &napok,
               const QString &nyito = QStringLiteral("<table class=\"pricetable\">"), const QString &vege = QStringLiteral("</tbody></table>"))
{
    // The first header cell is left empty because it stands above the date column. A full day row
    // therefore has one cell more than `kodok`: the date, then a rate for each code. `nyito` and
    // `vege` can be replaced to damage the opening tag or the end of the table.
    QString s = QStringLiteral("<html><body>\n") + nyito + QStringLiteral("\n<thead>\n<tr><th></th>");
    for (const QString &k : kodok) s += QStringLiteral("<th class=\"head\">") + k + QStringLiteral("</th>");
    s += QStringLiteral("</tr>\n<tr><th></th>");
    // The second header row holds currency names. The units come in the third row, so this row has
    // to be there even though its text is the same in each column.
    for (qsizetype i = 0; i < kodok.size(); ++i) s += QStringLiteral("<th>név</th>");
    s += QStringLiteral("</tr>\n");
    if (!egysegek.isEmpty()) {
        s += QStringLiteral("<tr><th></th>");
        // The units are written as given and not matched to the number of codes; passing two units
        // for three codes is how the short row is made.
        for (const QString &e : egysegek) s += QStringLiteral("<th class=\"unit\">") + e + QStringLiteral("</th>");
        s += QStringLiteral("</tr>\n");
    }
    s += QStringLiteral("</thead>\n<tbody>\n");
    for (const QStringList &nap : napok) {
        s += QStringLiteral("<tr>");
        // Rows are not padded either. A list with a value left out gives a row with too few cells,
        // which is what the "row with a cell missing" case needs.
        for (const QString &c : nap) s += QStringLiteral("<td>") + c + QStringLiteral("</td>");
        s += QStringLiteral("</tr>\n");
    }
    return (s + vege + QStringLiteral("\n</body></html>\n")).toUtf8();
}

// The stored rates as "CODE yyyy-MM-dd value", ordered.
QStringList tarolt(Kapcsolat &c)
{
    QStringList r;
    // The fixed order lets the tests compare the whole list with an expected one, whatever order
    // the rows were stored in.
    QSqlQuery q = c.lekerdezes(QStringLiteral("SELECT DEVIZANEM, DATUM, ERTEK FROM ARFOLYAM ORDER BY DEVIZANEM, DATUM"));
    // Ten significant digits hide the rounding noise of binary fractions: a rate of 241,37 for 100
    // units reads as 2.4137, and 378.5 gets no trailing zeros.
    while (q.next())
        r << q.value(0).toString() + u' ' + q.value(1).toDate().toString(Qt::ISODate) + u' ' + QString::number(q.value(2).toDouble(), 'g', 10);
    return r;
}

// A stand-in for the download helper: it notes its FILE argument and the mode of
// that file's folder in `naplo`, then runs `parancsok` ($f is the FILE argument).
void hamisNetkapo(const QString &programMappa, const QString &naplo, const QString &parancsok)
{
    QDir().mkpath(programMappa + QStringLiteral("/SSL"));
    QFile f(programMappa + QStringLiteral("/SSL/netkapo"));
    // ASSERT_TRUE leaves only this helper, not the test that called it, and it can be used here
    // because the function returns void.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The script finds the argument that starts with "FILE:" and strips that prefix. Its path
    // becomes the first line of the log, replacing the log of an earlier run, and the octal mode
    // of its folder is appended as the second. `parancsok` comes last so that its exit code
    // becomes that of the helper. Both texts are filled in by one arg() call, so a percent sign in
    // the commands is not taken for a placeholder.
    f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in FILE:*) f=\"${a#FILE:}\";; esac; done\n"
                           "echo \"$f\" > '%1'\nstat -c %a \"$(dirname \"$f\")\" >> '%1'\n%2\n")
                .arg(naplo, parancsok)
                .toUtf8());
    // Closed before anyone starts it: the content must be on disk, and Linux refuses to execute a
    // file that is still open for writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Common start of the messages that refuse a whole page; the reason follows after the carriage
// return.
const QString nemLehetseges = QStringLiteral("Az árfolyam frissítés a letöltött táblázat alapján nem lehetséges!\r");

} // namespace

// Each test gets its own program folder, where the download helper is looked for under
// SSL/netkapo. The session `mm`, the databases of `modul` and the collected messages in `uzenetek`
// are inherited.
class ArfolyamLetoltesek : public CegTeszt {
protected:
    void SetUp() override
    {
        CegTeszt::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before `mm` is used.
        if (IsSkipped() || HasFatalFailure()) return;
        mm->programMappa = ut(QStringLiteral("program"));
        QDir().mkpath(mm->programMappa);
    }
    // Adds desks that make a download possible. The lower case 'eur' and the extra forint desk are
    // deliberate input: the requested address must hold EUR in capitals and leave HUF out.
    void valutasPenztarak()
    {
        modul->ceges().vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('Euró', 'eur'), ('Jen', 'JPY'), ('Forint 2', 'HUF')"));
    }
};
ZSK_MINDKET_MOTORON(ArfolyamLetoltesek);

TEST_P(ArfolyamLetoltesek, RatesAreStoredPerUnitAndOnlyOnce)
{
    valutasPenztarak();
    MintaLetolto l;
    l.oldal = minta("mnb_sorok.htm");
    ASSERT_TRUE(ArfolyamLetoltesKezi(*mm, 2024, l));
    // Fatal on purpose, since the next line reads the first element.
    ASSERT_EQ(l.cimek.size(), 1);
    // %5B%5D is the encoded form of "[]", so the parameter repeats once for each currency. The
    // address ending here shows that HUF was not asked for.
    EXPECT_TRUE(l.cimek[0].endsWith(QStringLiteral("&customdeviza%5B%5D=EUR&customdeviza%5B%5D=JPY"))) << l.cimek[0].toStdString();
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az árfolyamok frissítése sikeresen befejeződött!")});
    Kapcsolat &c = modul->ceges();
    // Every currency of the page is stored, the ones of the desks and the others alike.
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt(), 4);
    // The stored value is for one unit. With a unit of 100, a quoted 241,37 becomes 241.37 / 100 =
    // 2.4137.
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(c, QStringLiteral("JPY"), false, QDate(2024, 1, 2)), 2.4137);
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(c, QStringLiteral("EUR"), false, QDate(2024, 5, 3)), 392.12);
    // On this day the euro has a rate and the yen has none. The lookup then gives exactly zero and
    // does not fall back to the yen rate of January.
    EXPECT_EQ(ArfolyamLekeres(c, QStringLiteral("JPY"), false, QDate(2024, 5, 3)), 0.0);
    EXPECT_FALSE(QFile::exists(QDir(mm->programMappa).filePath(QStringLiteral("arfolyam2024.htm"))));

    // The second run finds nothing new and says nothing.
    uzenetek.torles();
    // The same page is offered again, so false here means that nothing new was stored, not that
    // the download failed.
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt(), 4);
}

// The messages of the first six calls pile up in one list and are checked by position at the end.
// Four calls leave a message and the two silent ones leave none, so adding or moving a call shifts
// the indexes.
TEST_P(ArfolyamLetoltesek, ManualChecksAndFailures)
{
    MintaLetolto l;
    // Forint desks only: a warning by hand, no request either way.
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    EXPECT_FALSE(ArfolyamLetoltes(*mm, 2024, true, l));
    EXPECT_TRUE(l.cimek.isEmpty());
    valutasPenztarak();
    // Year 0 stands for no year chosen and has its own message.
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 0, l));
    // Nothing downloaded: the reasons with the address, unless silent.
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    EXPECT_FALSE(ArfolyamLetoltes(*mm, 2024, true, l));
    // A damaged unit row: the page is refused.
    l.oldal = "<table class=\"pricetable\"><thead><tr><th></th><th class=\"h\">EUR</th></tr><tr><th></th><th>x</th></tr>"
              "<tr><th></th><th class=\"u\">egy</th></tr></thead></table>";
    // The unit "egy" is not a number, so no rate on this page could be converted to one unit.
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    const QStringList sz = uzenetek.szovegek();
    ASSERT_EQ(sz.size(), 4);
    EXPECT_EQ(sz[0], QStringLiteral("A pénztárakhoz rendelt pénznemek között nem található külföldi valutanem, így az árfolyamok frissítése nem lehetséges!"));
    EXPECT_EQ(sz[1], QStringLiteral("Kérem, válassza ki a tárgyévet!"));
    EXPECT_TRUE(sz[2].startsWith(QStringLiteral("Az árfolyam frissítéshez szükséges fájl letöltése nem sikerült!\r\rLehetséges okok:\r")));
    // No address is set in this test, so the message has to show the built-in one, together with
    // its query.
    EXPECT_TRUE(sz[2].contains(QStringLiteral("- a weboldal (https://www.mnb.hu/arfolyam-tablazat?")));
    EXPECT_TRUE(sz[3].startsWith(QStringLiteral("Az árfolyam frissítés a letöltött táblázat alapján nem lehetséges!\rA ")));

    // Without the rate right nothing starts.
    const int felh = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('b', '', 'B')")));
    // The table lists denied functions, so inserting a row takes the right away. It applies to
    // company 1 and the new user, who becomes the current one on the next line.
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (1, ?, 'ARFOLYAM_UJ')"), {felh});
    mm->be.felhasznaloId = felh;
    uzenetek.torles();
    // The earlier calls already left addresses here, so the check below compares with this count
    // instead of zero.
    const int elotte = int(l.cimek.size());
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!")});
    EXPECT_EQ(l.cimek.size(), elotte);
}

TEST_P(ArfolyamLetoltesek, TheDownloadHelperFetchesFromALocalServer)
{
    const QString netkapo = QStringLiteral(ZSK_NETKAPO);
    // The helper is a separate program, so the test is skipped where it was not built.
    if (!QFile::exists(netkapo)) GTEST_SKIP() << "the download helper is not built";
    valutasPenztarak();
    HelyiSzerver sz;
    ASSERT_TRUE(sz.isListening());
    sz.oldal = minta("mnb_tomor.htm");
    modul->ceges().vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('Frank', 'CHF')"));
    // Points the download to the local server by overriding the bank's address; the port is known
    // only once the server listens.
    RegIras(Hatokor::Gep, QString(), QStringLiteral("MNB cím"), QStringLiteral("http://127.0.0.1:%1").arg(sz.serverPort()));
    QDir().mkpath(mm->programMappa + QStringLiteral("/SSL"));
    // QFile::copy does not overwrite, so the target must not exist yet. The helper has to sit
    // under SSL in the program folder given to NetkapoLetolto.
    ASSERT_TRUE(QFile::copy(netkapo, mm->programMappa + QStringLiteral("/SSL/netkapo")));
    NetkapoLetolto l(mm->programMappa);

    // The automatic trigger of the company entry fetches silently.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("ArfolyamImport"), AutomatikusArfolyamKulcs(1), QStringLiteral("1"));
    // The callback fixes the year at 2024, so the requested dates and the expected rates don't
    // depend on the day the test runs.
    ArfolyamIdozito idozito([&](Munkamenet &m) { ArfolyamLetoltes(m, 2024, true, l); });
    idozito.futtatas(*mm, true);
    ASSERT_EQ(sz.keresek.size(), 1);
    // Only the start is compared because the HTTP version follows. The range covers the whole
    // year, and the codes come in alphabetical order although the CHF desk was added last.
    EXPECT_TRUE(sz.keresek[0].startsWith("GET /arfolyam-tablazat?deviza=rbCustom&datefrom=2024.01.01.&datetill=2024.12.31.&order=1"
                                         "&customdeviza%5B%5D=CHF&customdeviza%5B%5D=EUR&customdeviza%5B%5D=JPY"))
        << sz.keresek[0].toStdString();
    EXPECT_EQ(modul->ceges().egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt(), 5);
    // No desk uses GBP and it was not in the request, yet its rate is stored because the page
    // contains it.
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(modul->ceges(), QStringLiteral("GBP"), false, QDate(2024, 3, 4)), 459.6);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_P(ArfolyamLetoltesek, DamagedPagesStoreNothingWrongAndSayWhy)
{
    valutasPenztarak();
    const QStringList kodok{QStringLiteral("EUR"), QStringLiteral("JPY"), QStringLiteral("USD")};
    const QStringList egysegek{QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("1")};
    // A date and three rates in the order of `kodok`, with decimal commas. With the units above
    // they should be stored as 378.5, 2.4137 and 344.98.
    const QStringList nap1{QStringLiteral("2024. január 2."), QStringLiteral("378,5"), QStringLiteral("241,37"), QStringLiteral("344,98")};
    const QStringList nap2{QStringLiteral("2024. január 3."), QStringLiteral("379,1"), QStringLiteral("242"), QStringLiteral("345,2")};
    const QString joEur = QStringLiteral("EUR 2024-01-02 378.5"), joUsd = QStringLiteral("USD 2024-01-02 344.98");
    const QString siker = QStringLiteral("Az árfolyamok frissítése sikeresen befejeződött!");
    // Heading of the list of skipped parts. It already ends with the first "- ", and further items
    // are joined with a carriage return and another "- ".
    const QString kihagyva = QStringLiteral("Az árfolyamtáblázat egyes adatai hibásak, ezeket a program nem rögzítette:\r- ");
    const QString egysegHiany = nemLehetseges
                                + QStringLiteral("A letöltött árfolyamtáblázatból hiányzik az egységek sora, vagy kevesebb egységet tartalmaz, "
                                                 "mint ahány pénznem szerepel benne, ezért a program egyetlen árfolyamot sem rögzített!");
    const QString ismeretlen = nemLehetseges + QStringLiteral("A letöltött oldal formátuma nem ismerhető fel: nem található rajta az árfolyamtáblázat!");
    // The page as a server that closed the connection early leaves it: cut inside a rate cell.
    QByteArray csonka = lap(kodok, egysegek, {nap1, nap2});
    // The cut leaves "37" of "379,1", which would still pass for a number. The complete row of
    // January 2 is lost too, because a table without its end is refused as a whole.
    csonka.truncate(csonka.indexOf("379,1") + 2);

    // The cases fall into two groups. A missing table, a cut page or an unusable units row refuses
    // the page, with one message and nothing stored. A fault limited to a column, a row or a cell
    // skips only that part: with a unit of 1000 for JPY, outside 1 to 255, EUR and USD are still
    // stored, and the list of skipped parts comes before the message of success.
    const struct {
        const char *nev;
        QByteArray oldal;
        QStringList tarolt;
        QStringList uzenetek;
    } esetek[] = {
        {"short units row", lap(kodok, {QStringLiteral("1"), QStringLiteral("100")}, {nap1}), {}, {egysegHiany}},
        {"missing units row", lap(kodok, {}, {nap1}), {}, {egysegHiany}},
        {"page cut off", csonka, {},
         {nemLehetseges + QStringLiteral("A letöltött árfolyamtáblázat csonka (az oldal a táblázat vége előtt megszakad), "
                                         "ezért a program egyetlen árfolyamot sem rögzített!")}},
        {"unit that is no number", lap(kodok, {QStringLiteral("1"), QStringLiteral("száz"), QStringLiteral("1")}, {nap1}), {},
         {nemLehetseges + QStringLiteral("A letöltött árfolyamtáblázat egységei között hibás érték szerepel (\"száz\"), "
                                         "ezért a program egyetlen árfolyamot sem rögzített!")}},
        {"unit 1000: that column only", lap(kodok, {QStringLiteral("1"), QStringLiteral("1000"), QStringLiteral("1")}, {nap1}),
         {joEur, joUsd},
         {kihagyva + QStringLiteral("A(z) JPY egysége (1000) nem 1 és 255 közötti szám, ezért a pénznem árfolyamai kimaradtak!"), siker}},
        {"header that is no currency code",
         lap({QStringLiteral("EUR"), QStringLiteral("Japán jen (JPY)"), QStringLiteral("USD")}, egysegek, {nap1}), {joEur, joUsd},
         {kihagyva + QStringLiteral("Az árfolyamtáblázat \"Japán jen (JPY)\" fejlécű oszlopa nem pénznemkódot tartalmaz, ezért kimaradt!"), siker}},
        {"pricetable in another attribute", lap(kodok, egysegek, {nap1}, QStringLiteral("<table class=\"arfolyam\" data-pricetable=\"1\">")),
         {}, {ismeretlen}},
        {"pricetable inside another class name", lap(kodok, egysegek, {nap1}, QStringLiteral("<table class=\"nopricetable-x\">")), {},
         {ismeretlen}},
        {"no rate table at all", "<html><body><p>Karbantartás miatt az oldal nem elérhető.</p></body></html>", {}, {ismeretlen}},
        {"zero, negative and absurd rates",
         lap(kodok, egysegek, {nap1, {QStringLiteral("2024. január 3."), QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("1e300")}}),
         {joEur, QStringLiteral("JPY 2024-01-02 2.4137"), joUsd},
         {kihagyva + QStringLiteral("A(z) EUR 2024.01.03. napi árfolyama (\"0\") érvénytelen, ezért kimaradt!\r"
                                    "- A(z) JPY 2024.01.03. napi árfolyama (\"-5\") érvénytelen, ezért kimaradt!\r"
                                    "- A(z) USD 2024.01.03. napi árfolyama (\"1e300\") érvénytelen, ezért kimaradt!"),
          siker}},
        {"row with a cell missing", lap(kodok, egysegek, {nap1, {QStringLiteral("2024. január 3."), QStringLiteral("379,1"), QStringLiteral("345,2")}}),
         {joEur, QStringLiteral("JPY 2024-01-02 2.4137"), joUsd},
         {kihagyva + QStringLiteral("A(z) 2024.01.03. napi sor hiányos, ezért kimaradt!"), siker}},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.nev);
        // Rates already stored are not stored again, so without emptying the table a case would be
        // judged by the rows of the one before it.
        c().vegrehajtas(QStringLiteral("DELETE FROM ARFOLYAM"));
        uzenetek.torles();
        MintaLetolto l;
        l.oldal = e.oldal;
        // The return value must be true exactly when something was stored, even if other parts of
        // the page were skipped.
        EXPECT_EQ(ArfolyamLetoltesKezi(*mm, 2024, l), !e.tarolt.isEmpty());
        EXPECT_EQ(tarolt(c()), e.tarolt);
        EXPECT_EQ(uzenetek.szovegek(), e.uzenetek);
        // The silent run stores the same and says nothing.
        c().vegrehajtas(QStringLiteral("DELETE FROM ARFOLYAM"));
        uzenetek.torles();
        // The table was emptied again, so the comparison below shows what the silent run itself
        // stored and not what the manual run left.
        ArfolyamLetoltes(*mm, 2024, true, l);
        EXPECT_EQ(tarolt(c()), e.tarolt);
        EXPECT_TRUE(uzenetek.uzenetek.empty());
    }
}

TEST_P(ArfolyamLetoltesek, OnlyTheHelpersOwnNewFileIsRead)
{
    valutasPenztarak();
    const QString mentes = ut(QStringLiteral("mentes"));
    QDir().mkpath(mentes);
    // Sets the folder for downloads, inside which the helper's own folder is expected to be
    // created.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("ArfolyamImport"), QStringLiteral("Mentés helye"), mentes);
    // Someone else's page at the name the download once used, with rates of their choosing.
    const QString regiNev = QDir(mentes).filePath(QStringLiteral("arfolyam2024.htm"));
    const QString hamisOldal = ut(QStringLiteral("hamis.htm")), joOldal = ut(QStringLiteral("jo.htm"));
    // 999 is a rate the good sample doesn't have. If this page were read, the EUR rate of January
    // 2 would be 999 instead of 378.5 or zero.
    const QByteArray hamis = lap({QStringLiteral("EUR")}, {QStringLiteral("1")}, {{QStringLiteral("2024. január 2."), QStringLiteral("999")}});
    // The false page is written twice: at the old name, and outside the download folder as the
    // source from which the first script copies it back.
    for (const auto &[fajl, tartalom] : {std::pair{hamisOldal, hamis}, std::pair{regiNev, hamis}, std::pair{joOldal, minta("mnb_sorok.htm")}}) {
        QFile f(fajl);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(tartalom);
    }
    const QString naplo = ut(QStringLiteral("netkapo.log"));
    // `tarolt` is the expected number of rows, and it also decides the expected return value, EUR
    // rate and message. Only exit code 0 together with a written file counts as a download.
    const struct {
        const char *nev;
        QString parancsok;
        int tarolt;
    } esetek[] = {
        // The planted file is put back while the helper runs, and the helper fails.
        {"planted while the helper fails", QStringLiteral("cp '%1' '%2'\nexit 1").arg(hamisOldal, regiNev), 0},
        // A file at the target is no download unless the helper says so.
        {"file written but the helper failed", QStringLiteral("cp '%1' \"$f\"\nexit 1").arg(joOldal), 0},
        {"helper ends well but wrote nothing", QStringLiteral("exit 0"), 0},
        {"a sound download", QStringLiteral("cp '%1' \"$f\"\nexit 0").arg(joOldal), 4},
    };
    for (const auto &e : esetek) {
        SCOPED_TRACE(e.nev);
        c().vegrehajtas(QStringLiteral("DELETE FROM ARFOLYAM"));
        uzenetek.torles();
        // Replaces the script of the previous case; its log is started afresh when the script
        // runs.
        hamisNetkapo(mm->programMappa, naplo, e.parancsok);
        NetkapoLetolto l(mm->programMappa);
        EXPECT_EQ(ArfolyamLetoltesKezi(*mm, 2024, l), e.tarolt > 0);
        EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt(), e.tarolt);
        EXPECT_EQ(ArfolyamLekeres(c(), QStringLiteral("EUR"), false, QDate(2024, 1, 2)), e.tarolt ? 378.5 : 0.0);
        // Both outcomes leave a message, and front() on the next line needs at least one.
        ASSERT_FALSE(uzenetek.uzenetek.empty());
        EXPECT_EQ(uzenetek.szovegek().front().startsWith(QStringLiteral("Az árfolyam frissítéshez szükséges fájl letöltése nem sikerült!")),
                  e.tarolt == 0);
        // The helper wrote into a new folder of this run that only this user may enter, gone afterwards.
        QFile n(naplo);
        // The log is written by the script, so being able to open it also shows that the helper
        // was really started.
        ASSERT_TRUE(n.open(QIODevice::ReadOnly));
        const QStringList sorok = QString::fromUtf8(n.readAll()).split(u'\n');
        ASSERT_GE(sorok.size(), 2);
        const QFileInfo cel(sorok[0]);
        EXPECT_EQ(cel.fileName(), QStringLiteral("arfolyam2024.htm"));
        // Dropping the last part of the path must give the download folder, so the new folder lies
        // directly inside it: /x/mentes/abc becomes /x/mentes.
        EXPECT_EQ(cel.absolutePath().section(u'/', 0, -2), mentes);
        EXPECT_NE(cel.absolutePath(), mentes);
        // 700 gives rights to the owner alone. The script has to measure it while it runs, because
        // the folder is gone by the time the test could look.
        EXPECT_EQ(sorok[1], QStringLiteral("700"));
        EXPECT_FALSE(QFileInfo::exists(cel.absolutePath()));
    }
    // The planted file was never touched either.
    QFile regi(regiNev);
    // Only the first script rewrites this file, and with the same bytes, so a later run that
    // deleted or overwrote it would be noticed here.
    ASSERT_TRUE(regi.open(QIODevice::ReadOnly));
    EXPECT_EQ(regi.readAll(), hamis);
}
