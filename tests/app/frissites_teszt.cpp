// The update check and the remote messages: the lines of the list as rules,
// then the whole check through the real download helper against a local web
// server on both engines, with the outside input at its worst.
#include "app/frissites.h"
#include "app/frissitesablak.h"
#include "app/splash.h"
#include "db/beallitasok.h"
#include "masterdata/letolto.h"
#include "tests/support/teszt.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

using namespace zsk;
using namespace zsk::teszt;

// The list rules are tried here with no server or database: rows of raw lines first, then message
// conditions, web addresses and the splitting of downloaded bytes into lines.
TEST(FrissitesLista, LinesOfTheList)
{
    // Which members count depends on the kind of line. The build is compared for Verzio rows only,
    // and the range, number, link and text for Uzenet rows only, so the zeros and empty strings of
    // Egyeb and Hibas rows are fillers.
    struct Eset {
        const char *sor;
        FrissitesSor::Tipus tipus;
        int build, min, max, szam;
        const char *link, *szoveg;
    };
    // The rows pin an order of decisions. The program number comes first, so a bad range after
    // SYSMSG:5 gives Egyeb while the same range after SYSMSG:7 gives Hibas. Too few fields also
    // give Egyeb, even for this program, and only a complete line with an unreadable number or
    // range is Hibas.
    const Eset esetek[] = {
        {"7|3.0.0.1500", FrissitesSor::Verzio, 1500, 0, 0, 0, "", ""},
        {"7|3.0.0.1501|", FrissitesSor::Verzio, 1501, 0, 0, 0, "", ""},
        {"3|3.0.0.9999", FrissitesSor::Egyeb, 0, 0, 0, 0, "", ""},         // another program
        {"7|", FrissitesSor::Egyeb, 0, 0, 0, 0, "", ""},                    // no version
        {"7", FrissitesSor::Egyeb, 0, 0, 0, 0, "", ""},
        {"7|3.0.0.x", FrissitesSor::Verzio, 0, 0, 0, 0, "", ""},            // build is no number: 0
        {"SYSMSG:7|1400-1500|NAVBEKOT_1|12|https://a.hu/b|Új szabály|", FrissitesSor::Uzenet, 0, 1400, 1500, 12, "https://a.hu/b", "Új szabály"},
        {"SYSMSG:7|1400-1500||13||Záró jel nélkül", FrissitesSor::Uzenet, 0, 1400, 1500, 13, "", ""},
        {"SYSMSG:7|1400-1500||14|", FrissitesSor::Egyeb, 0, 0, 0, 0, "", ""}, // fields missing
        {"SYSMSG:7|1400-15x0||15||Szöveg|", FrissitesSor::Hibas, 0, 0, 0, 0, "", ""},
        {"SYSMSG:7|1400||15||Szöveg|", FrissitesSor::Hibas, 0, 0, 0, 0, "", ""},
        {"SYSMSG:7|1400-1500||tizenöt||Szöveg|", FrissitesSor::Hibas, 0, 0, 0, 0, "", ""},
        {"SYSMSG:5|1400-15x0||15||Szöveg|", FrissitesSor::Egyeb, 0, 0, 0, 0, "", ""}, // another program's line is not read
        {"sysmsg:7|1400-1500||16||Szöveg|", FrissitesSor::Egyeb, 0, 0, 0, 0, "", ""},
    };
    for (const Eset &e : esetek) {
        // The checks below are shared by every row, so the trace is what tells which line failed.
        SCOPED_TRACE(e.sor);
        const FrissitesSor s = FrissitesSorErtelmezes(QString::fromUtf8(e.sor));
        EXPECT_EQ(s.tipus, e.tipus);
        if (s.tipus == FrissitesSor::Verzio) {
            EXPECT_EQ(s.build, e.build);
        }
        if (s.tipus == FrissitesSor::Uzenet) {
            EXPECT_EQ(s.minBuild, e.min);
            EXPECT_EQ(s.maxBuild, e.max);
            EXPECT_EQ(s.szam, e.szam);
            EXPECT_EQ(s.link, QString::fromUtf8(e.link));
            EXPECT_EQ(s.szoveg, QString::fromUtf8(e.szoveg));
        }
    }

    // The second argument says whether a NAV online user is set. An empty condition passes, and
    // every part must be known and true: NAVBEKOT_1 followed by an unknown word fails even when
    // the first half holds, and NAVBEKOT_1 with NAVBEKOT_0 can never hold together.
    EXPECT_TRUE(UzenetFeltetelek(QString(), false));
    EXPECT_TRUE(UzenetFeltetelek(QStringLiteral("NAVBEKOT_1"), true));
    EXPECT_FALSE(UzenetFeltetelek(QStringLiteral("NAVBEKOT_1"), false));
    EXPECT_TRUE(UzenetFeltetelek(QStringLiteral("NAVBEKOT_0"), false));
    EXPECT_FALSE(UzenetFeltetelek(QStringLiteral("NAVBEKOT_0"), true));
    EXPECT_FALSE(UzenetFeltetelek(QStringLiteral("NAVBEKOT_1;EGYEB"), true));
    EXPECT_FALSE(UzenetFeltetelek(QStringLiteral("NAVBEKOT_1 NAVBEKOT_0"), true));

    // Links come from a downloaded list, so only http and https addresses with a usable host may
    // reach the browser. The scheme is matched without regard to case.
    EXPECT_TRUE(WebCimMegnyithato(QStringLiteral("https://www.example.hu/a?b=1")));
    EXPECT_TRUE(WebCimMegnyithato(QStringLiteral("HTTP://example.hu")));
    // Each refused address breaks a different part of the rule: another scheme, no host after the
    // slashes, no scheme at all, or a space inside the host name.
    for (const char *c : {"", "ftp://example.hu/a", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.hu", "https://", "www.example.hu",
                          "http://exa mple.hu"})
        EXPECT_FALSE(WebCimMegnyithato(QString::fromLatin1(c))) << c;

    // Windows-1250 text reads right, CR LF ends lines, a line cut by the size limit is not read.
    const QByteArray ansi = "SYSMSG:7|1-2||1||\xC1rv\xEDzt\xFBr\xF5|\r\n7|3.0.0.1500\r\n7|3.0.0.15";
    // The second argument says that the data was cut. The unfinished last line would otherwise
    // read as a valid version with build 15 instead of 1500 or more, so it must be dropped, and
    // two of the three lines remain.
    const QStringList sorok = FrissitesListaSorai(ansi, true);
    ASSERT_EQ(sorok.size(), 2);
    // The bytes FB and F5 are ű and ő in Windows-1250 but û and õ in Latin-1, so this text tells
    // the two decodings apart.
    EXPECT_EQ(FrissitesSorErtelmezes(sorok[0]).szoveg, QStringLiteral("Árvíztűrő"));
    EXPECT_EQ(sorok[1], QStringLiteral("7|3.0.0.1500"));
    // Without the cut flag a last line that has no line end still counts.
    EXPECT_EQ(FrissitesListaSorai(QByteArray("a\nb")).size(), 2);
    QByteArray sok;
    // These lines belong to another program, so the cap applies to lines read and not to lines
    // that matter. The check needs FrissitesListaMaxSor to stay at or below 10000.
    for (int i = 0; i < 10000; ++i) sok += "3|1.0.0." + QByteArray::number(i) + '\n';
    EXPECT_EQ(FrissitesListaSorai(sok).size(), FrissitesListaMaxSor);
}

namespace {

// A web server on 127.0.0.1 answering every request with `oldal` (or 404).
class ListaSzerver : public QTcpServer {
public:
    // The body is read when a request is answered, so a test can change it between two checks
    // without restarting the server.
    QByteArray oldal;
    bool nincs = false;
    // Holds the first line of each request in order of arrival. Tests use its size to prove that a
    // check did or did not go out to the network.
    QList<QByteArray> keresek;
    ListaSzerver()
    {
        // Port 0 lets the system choose a free port, which keeps parallel test runs apart. SetUp
        // asks for the real number afterwards.
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray keres = s->readAll();
                    keresek << keres.left(keres.indexOf('\r'));
                    // A 404 answer goes out with an empty body, and the Content-Length below is
                    // taken from this array so that the two always agree.
                    const QByteArray torzs = nincs ? QByteArray() : oldal;
                    s->write(QByteArray(nincs ? "HTTP/1.1 404 Not Found" : "HTTP/1.1 200 OK")
                             + "\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " + QByteArray::number(torzs.size())
                             + "\r\n\r\n" + torzs);
                    // disconnectFromHost closes only after the waiting bytes are written. An abort
                    // here would cut off the 20 MB body of the worst-input test.
                    s->disconnectFromHost();
                });
                // The socket is still emitting its signal at this point, so it is deleted later
                // from the event loop and not at once.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
};

} // namespace

class Frissitesek : public CegTeszt {
protected:
    void SetUp() override
    {
        CegTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const QString netkapo = QStringLiteral(ZSK_NETKAPO);
        if (!QFile::exists(netkapo)) GTEST_SKIP() << "the download helper is not built";
        ASSERT_TRUE(szerver.isListening());
        mm->programMappa = ut(QStringLiteral("program"));
        QDir().mkpath(mm->programMappa + QStringLiteral("/SSL"));
        ASSERT_TRUE(QFile::copy(netkapo, mm->programMappa + QStringLiteral("/SSL/netkapo")));
        letolto = std::make_unique<NetkapoLetolto>(mm->programMappa);
        webcim = QStringLiteral("http://127.0.0.1:%1").arg(szerver.serverPort());
        RegIras(Hatokor::Gep, QString(), FrissitesTelepites::Webcim(), webcim + u'/');
        k.letolto = letolto.get();
        k.programBuild = 1456;
        k.bongeszo = [this](const QUrl &u) {
            megnyitott << u.toString();
            return bongeszoMukodik;
        };
        k.varakozas = [this](Letolto &, const QString &szoveg, const std::function<LetoltesEredmeny()> &letoltes) {
            varakozasok << szoveg;
            return letoltes();
        };
        // The message window: what it showed, and the scripted choices (to come again) in order.
        k.uzenetAblak = [this](const std::vector<Rendszeruzenet> &uj, const std::function<bool(const QUrl &)> &) {
            ablakok.push_back(uj);
            std::vector<bool> r;
            for (size_t i = 0; i < uj.size(); ++i) r.push_back(ujra.isEmpty() ? true : ujra.takeFirst());
            return r;
        };
    }
    // The texts of the messages of the last window.
    QStringList ablakSzovegek() const
    {
        QStringList r;
        if (!ablakok.empty())
            for (const Rendszeruzenet &u : ablakok.back()) r << RendszeruzenetSzoveg(u);
        return r;
    }
    bool futtat(bool automata, bool frissitesek, bool uzenetek) { return FrissitesKeresese(*mm, k, automata, frissitesek, uzenetek); }
    QString olvasott(int n)
    {
        return RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("Olvasott uzenet_%1").arg(n), QStringLiteral("0"));
    }
    QString letoltoOldal() const { return webcim + QStringLiteral("/frissites.php?programid=7"); }

    ListaSzerver szerver;
    std::unique_ptr<NetkapoLetolto> letolto;
    FrissitesKornyezet k;
    QString webcim;
    QStringList megnyitott;
    bool bongeszoMukodik = true;
    QStringList varakozasok;
    std::vector<std::vector<Rendszeruzenet>> ablakok;
    QList<bool> ujra;
};
ZSK_MINDKET_MOTORON(Frissitesek);

TEST_P(Frissitesek, VersionLines)
{
    // The first line has a far higher build but another program number. If it were counted, even
    // the automatic run would ask about an update.
    szerver.oldal = "3|3.0.0.9999\r\n7|3.0.0.1456\r\n";
    // The same build: nothing automatically, the information by hand.
    EXPECT_TRUE(futtat(true, true, true));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_TRUE(futtat(false, true, false));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Jelenleg Ön a program legfrissebb verzióját használja!")});
    // Two runs make two requests, so the list is fetched again each time.
    ASSERT_EQ(szerver.keresek.size(), 2);
    EXPECT_EQ(szerver.keresek[0], "GET /letoltes/frissitesek/!fajlinfo.txt HTTP/1.1");

    // A newer build: No leaves it, Yes warns and opens the download page.
    uzenetek.torles();
    szerver.oldal = "7|3.0.0.1457\n7|3.0.0.1458\n";
    // Answers are used up in order: No for the automatic run and Yes for the one by hand. The
    // warning before the installation is no question and takes none, which gives three boxes from
    // two answers.
    uzenetek.valaszok = {false, true};
    futtat(true, true, true);
    futtat(false, true, false);
    // The question names 1457 although 1458 follows it in the list, because the first version line
    // of the program decides.
    const QString kerdes = QStringLiteral("Figyelem!\r\rAz Internetről már letölthető a program új verziója (verziószám: 3.0.0.1457)!\r\r"
                                          "Kívánja most megnyitni a frissítés letöltésére szolgáló weboldalt?");
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{kerdes, kerdes, QStringLiteral("A frissítés telepítése előtt feltétlen lépjen ki a programból!")}));
    EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Frissítés"));
    EXPECT_EQ(megnyitott, QStringList{letoltoOldal()});

    // The download page may live elsewhere; a browser that does not start names the maker's site.
    RegIras(Hatokor::Gep, QString(), FrissitesTelepites::LetoltoOldal(), QStringLiteral("https://letoltes.example.hu/zsk"));
    // This clears the recorded boxes but not megnyitott, which is why the address is checked with
    // last() below.
    uzenetek.torles();
    uzenetek.valaszok = {true};
    bongeszoMukodik = false;
    mm->modul.weboldal = QStringLiteral("www.orbivantex.hu");
    futtat(false, true, false);
    EXPECT_EQ(megnyitott.last(), QStringLiteral("https://letoltes.example.hu/zsk/frissites.php?programid=7"));
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!\r"
                                                         "A frissítés letöltéséhez látogasson el honlapunkra:\rwww.orbivantex.hu"));
}

TEST_P(Frissitesek, MessagesForThisBuild)
{
    szerver.oldal = "SYSMSG:7|1400-1500||12||Fontos jogszabályváltozás!|\n"
                    "SYSMSG:7|1400-1500||13||Záró jel nélküli szöveg\n"
                    "SYSMSG:7|1400-1500||12||Ugyanaz a szám még egyszer|\n"
                    "SYSMSG:5|1400-1500||14||Másik program|\n"
                    "SYSMSG:7|1457-1600||15||Újabb verzióknak|\n";
    // Both new messages in one window; the first is to come again, the second not.
    ujra = {true, false};
    EXPECT_TRUE(futtat(true, false, true));
    ASSERT_EQ(ablakok.size(), 1u);
    EXPECT_EQ(ablakSzovegek(), (QStringList{QStringLiteral("Fontos jogszabályváltozás!"), QString()}));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(varakozasok, QStringList{QStringLiteral("Kapcsolódás (") + webcim + u')'});
    EXPECT_EQ(olvasott(12), QStringLiteral("0"));
    EXPECT_EQ(olvasott(13), QStringLiteral("1"));

    ujra = {false};
    futtat(true, false, true);
    EXPECT_EQ(ablakSzovegek(), QStringList{QStringLiteral("Fontos jogszabályváltozás!")});
    EXPECT_EQ(olvasott(12), QStringLiteral("1"));
    // Nothing new: no window.
    futtat(true, false, true);
    EXPECT_EQ(ablakok.size(), 2u);

    // Build 1501 is past the range of both.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("Olvasott uzenet_12"), QStringLiteral("0"));
    k.programBuild = 1501;
    futtat(true, false, true);
    EXPECT_EQ(ablakSzovegek(), QStringList{QStringLiteral("Újabb verzióknak")});

    // With messages off a manual check reads the version lines only.
    k.programBuild = 1456;
    ablakok.clear();
    szerver.oldal = "SYSMSG:7|1400-1500||20||Nem jelenik meg|\n7|3.0.0.1456\n";
    futtat(false, true, false);
    EXPECT_TRUE(ablakok.empty());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Jelenleg Ön a program legfrissebb verzióját használja!")});
}

TEST_P(Frissitesek, ManyMessagesInOneWindow)
{
    // A thousand messages, every one with a link to the same few pages: one
    // window, and each page opened once, the first FrissitesLinkMax only.
    QByteArray lista;
    for (int i = 1; i <= 1000; ++i)
        lista += "SYSMSG:7|1-9999||" + QByteArray::number(i) + "|https://a.example.hu/" + QByteArray::number(i % 5) + "|Üzenet "
               + QByteArray::number(i) + "|\n";
    szerver.oldal = lista;
    for (int i = 0; i < 1000; ++i) ujra << (i % 2 == 0);
    futtat(true, true, true);
    ASSERT_EQ(ablakok.size(), 1u);
    ASSERT_EQ(ablakok[0].size(), 1000u);
    EXPECT_EQ(ablakok[0][999].szoveg, QStringLiteral("Üzenet 1000"));
    EXPECT_EQ(RendszeruzenetSzoveg(ablakok[0][0]), QStringLiteral("Üzenet 1\r\rAz üzenet elolvasása után a program fel fogja navigálni erre "
                                                                   "az oldalra:\rhttps://a.example.hu/1"));
    // The window promises only the pages that open; it says so, and the others are left to a click.
    EXPECT_TRUE(ablakok[0][5].megnyilik);  // a.example.hu/1 again
    EXPECT_EQ(RendszeruzenetSzoveg(ablakok[0][3]), QStringLiteral("Üzenet 4\r\rEzt az oldalt a program nem nyitja meg, a linkre kattintva "
                                                                   "nyithatja meg:\rhttps://a.example.hu/4"));
    EXPECT_EQ(RendszeruzenetLinkTajekoztatas(ablakok[0]),
              QStringLiteral("Az üzenetek 5 különböző oldalra hivatkoznak. Az üzenetek elolvasása után a program ezek közül az első 3 oldalt "
                             "nyitja meg, a többit az üzenetnél lévő linkre kattintva nyithatja meg."));
    EXPECT_EQ(std::count_if(ablakok[0].begin(), ablakok[0].end(), [](const Rendszeruzenet &u) { return u.megnyilik; }), 600);
    EXPECT_EQ(megnyitott, (QStringList{QStringLiteral("https://a.example.hu/1"), QStringLiteral("https://a.example.hu/2"),
                                       QStringLiteral("https://a.example.hu/3")}));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(olvasott(1), QStringLiteral("0"));
    EXPECT_EQ(olvasott(2), QStringLiteral("1"));
    EXPECT_EQ(olvasott(1000), QStringLiteral("1"));

    // The odd ones come again; a browser that does not start is tried once, and one warning names the pages.
    bongeszoMukodik = false;
    megnyitott.clear();
    futtat(true, true, true);
    ASSERT_EQ(ablakok.size(), 2u);
    EXPECT_EQ(ablakok[1].size(), 500u);
    EXPECT_EQ(megnyitott, QStringList{QStringLiteral("https://a.example.hu/1")});
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!\r"
                                                              "Látogassa meg az alábbi linket:\rhttps://a.example.hu/1\r"
                                                              "https://a.example.hu/3\rhttps://a.example.hu/0")});
}

TEST_P(Frissitesek, ConditionsAndLinks)
{
    szerver.oldal = "SYSMSG:7|1-9999|NAVBEKOT_1|30|https://nav.example.hu/a|Bekötött|\n"
                    "SYSMSG:7|1-9999|NAVBEKOT_0|31|file:///etc/passwd|Nincs bekötve|\n"
                    "SYSMSG:7|1-9999|NAVBEKOT_1 MAS|32||Ismeretlen feltétel|\n";
    futtat(true, false, true);
    // No NAV online user: the second one; its link is not a web page, so it is neither offered nor opened.
    EXPECT_EQ(ablakSzovegek(), QStringList{QStringLiteral("Nincs bekötve")});
    EXPECT_TRUE(megnyitott.isEmpty());

    ASSERT_TRUE(BeallitasMentes(c(), QStringLiteral("NAVONLINE-USER"), QStringLiteral("felhasznalo1")));
    bongeszoMukodik = false;
    futtat(true, false, true);
    EXPECT_EQ(ablakSzovegek(), QStringList{QStringLiteral("Bekötött\r\rAz üzenet elolvasása után a program fel fogja navigálni erre "
                                                          "az oldalra:\rhttps://nav.example.hu/a")});
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!\r"
                                                              "Látogassa meg az alábbi linket:\rhttps://nav.example.hu/a")});
    EXPECT_EQ(megnyitott, QStringList{QStringLiteral("https://nav.example.hu/a")});
}

TEST_P(Frissitesek, OutsideInputAtItsWorst)
{
    QByteArray sok;
    for (int i = 0; i < 10000; ++i) sok += "7|3.0.0.1456\n";
    // 20 MB: the helper still takes it (its own limit is 20 MiB); the reading stops at its limit.
    QByteArray nagy = "7|3.0.0.1456\n" + QByteArray(20 * 1000 * 1000, 'x');
    QByteArray szemet(256 * 1024, '\0');
    QRandomGenerator g(42);
    for (char &b : szemet) b = char(g.bounded(256));
    const QByteArray rossz[] = {
        "7\n7|\nSYSMSG:7|\nSYSMSG:7|1400-1500|\n|||\n\n",
        "7|3.0.0.abc\n",
        "SYSMSG:7|ezer-1500||1||Szöveg|\n",
        sok,
        nagy,
        szemet,
        "SYSMSG:7|1-9999||40||" + QByteArray(9000, 'a') + "|\n", // a line past the length limit
    };
    // Nothing is said in an automatic run, whatever came.
    for (const QByteArray &b : rossz) {
        szerver.oldal = b;
        futtat(true, true, true);
        EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').left(200).toStdString();
        uzenetek.torles();
    }

    // By hand: many version lines ask once; a huge file is read only as far as the limit.
    for (const QByteArray &b : {sok, nagy}) {
        szerver.oldal = b;
        EXPECT_TRUE(futtat(false, true, false));
        EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Jelenleg Ön a program legfrissebb verzióját használja!")});
        uzenetek.torles();
    }
    // A build that is no number counts as 0, and the first version line of the program decides.
    szerver.oldal = "7|3.0.0.abc\n7|3.0.0.1456\n";
    EXPECT_TRUE(futtat(false, true, false));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Jelenleg Ön a program legfrissebb verzióját használja!")});
    uzenetek.torles();

    // By hand, a list that says nothing readable about this program says so, and offers the download page.
    const QString olvashatatlan = QStringLiteral("A letöltött frissítési lista nem olvasható, ezért nem állapítható meg, hogy elérhető-e a "
                                                 "program újabb verziója!\r\rKívánja megnyitni a frissítés letöltésére szolgáló weboldalt?");
    for (const QByteArray &b : {rossz[0], rossz[2], szemet, rossz[6]}) {
        szerver.oldal = b;
        uzenetek.valaszok = {false};
        futtat(false, true, false);
        ASSERT_EQ(uzenetek.szovegek(), QStringList{olvashatatlan});
        EXPECT_EQ(uzenetek.uzenetek[0].cim, QStringLiteral("Frissítés"));
        uzenetek.torles();
    }
    EXPECT_TRUE(megnyitott.isEmpty());
}

TEST_P(Frissitesek, NoListArrives)
{
    szerver.nincs = true;
    // A 404 answer counts as no list. The automatic run reports that through its result alone and
    // leaves the user undisturbed.
    EXPECT_FALSE(futtat(true, true, true));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    // By hand the user is offered the download page instead, and Yes leads through the same
    // warning and page as a newer version does.
    uzenetek.valaszok = {true};
    EXPECT_FALSE(futtat(false, true, false));
    EXPECT_EQ(uzenetek.szovegek(), (QStringList{QStringLiteral("Nem sikerült az Interneten keresztül történő kapcsolódás!\r\r"
                                                               "Kívánja megnyitni a frissítés letöltésére szolgáló weboldalt?"),
                                                QStringLiteral("A frissítés telepítése előtt feltétlen lépjen ki a programból!")}));
    EXPECT_EQ(megnyitott, QStringList{letoltoOldal()});
    // Without the maker's address nothing is fetched at all.
    RegIras(Hatokor::Gep, QString(), FrissitesTelepites::Webcim(), QStringLiteral("ftp://127.0.0.1"));
    const auto elotte = szerver.keresek.size();
    EXPECT_FALSE(futtat(true, true, true));
    EXPECT_EQ(szerver.keresek.size(), elotte);
}

namespace {

// Takes every connection and never answers.
class NemValaszoSzerver : public QTcpServer {
public:
    int kapcsolatok = 0;
    NemValaszoSzerver()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                ++kapcsolatok;
                connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
};

} // namespace

TEST_P(Frissitesek, ServerThatNeverAnswers)
{
    if (motor() != Motor::Sqlite) GTEST_SKIP() << "the wait does not touch the database";
    NemValaszoSzerver hallgato;
    ASSERT_TRUE(hallgato.isListening());
    RegIras(Hatokor::Gep, QString(), FrissitesTelepites::Webcim(), QStringLiteral("http://127.0.0.1:%1").arg(hallgato.serverPort()));
    // The program's own helper and wait window, as the version menu runs them.
    k.letolto = nullptr;
    k.varakozas = FrissitesVarakozas;
    int utemek = 0;
    QTimer utem;
    QObject::connect(&utem, &QTimer::timeout, [&utemek] { ++utemek; });
    utem.start(50);

    // Esc in the wait window ("Mégse"): the check ends at once, without a word.
    QString varakozoSzoveg;
    QTimer::singleShot(700, [&varakozoSzoveg] {
        if (auto *v = qobject_cast<TFrissitesVarakozoForm *>(QApplication::activeModalWidget())) {
            varakozoSzoveg = v->szoveg();
            QTest::keyClick(v, Qt::Key_Escape);
        }
    });
    QElapsedTimer ido;
    ido.start();
    EXPECT_FALSE(futtat(false, true, false));
    EXPECT_LT(ido.elapsed(), 5000);
    EXPECT_EQ(varakozoSzoveg, QStringLiteral("Kapcsolódás (http://127.0.0.1:%1)").arg(hallgato.serverPort()));
    // The program went on running while it waited.
    EXPECT_GE(utemek, 8);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(hallgato.kapcsolatok, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Left alone, the wait ends at the check's own limit, far below the downloads' minute;
    // by hand the connection is said to have failed.
    RegIras(Hatokor::Gep, QString(), QStringLiteral("Letöltés időkorlát"), QStringLiteral("60"));
    uzenetek.valaszok = {false};
    ido.restart();
    EXPECT_FALSE(futtat(false, true, false));
    EXPECT_GE(ido.elapsed(), (FrissitesIdokorlat - 1) * 1000);
    EXPECT_LT(ido.elapsed(), (FrissitesIdokorlat + 5) * 1000);
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nem sikerült az Interneten keresztül történő kapcsolódás!\r\r"
                                                              "Kívánja megnyitni a frissítés letöltésére szolgáló weboldalt?")});
}

TEST_P(Frissitesek, DailyContactOncePerDay)
{
    // The test clock stands on 7 March 2024, so the day cannot change during the test.
    // OraBeallitas receives its address, which is why moving o.ido later is enough to start a new
    // day.
    TesztOra o;
    OraBeallitas(&o);
    szerver.oldal = "7|3.0.0.1456\n";
    // Reads the stored day of the last contact afresh at each call.
    const auto nap = [] { return HelyiBeallitas(QStringLiteral("LastTryConnectToOrbivantex")); };
    // Both switches off: no contact, the day stays unwritten.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("Rendszeruzenetek engedelyezese"), QStringLiteral("0"));
    EXPECT_FALSE(NapiFrissitesKapcsolat(*mm, k));
    // If the day were written here, turning messages on later the same day would bring no contact
    // until tomorrow. The next step relies on this.
    EXPECT_TRUE(nap().isEmpty());
    EXPECT_TRUE(szerver.keresek.isEmpty());

    // Messages on: the first start of the day makes contact, the second does not.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("Rendszeruzenetek engedelyezese"), QStringLiteral("1"));
    QStringList allapot;
    EXPECT_TRUE(NapiFrissitesKapcsolat(*mm, k, [&allapot](const QString &s) { allapot << s; }));
    EXPECT_EQ(nap(), QString::number(NapSzam(QDate(2024, 3, 7))));
    EXPECT_EQ(allapot, QStringList{QStringLiteral("Kapcsolódás (") + webcim + u')'});
    EXPECT_EQ(szerver.keresek.size(), 1);
    // The stored day equals today, so the call returns false before any request is made.
    EXPECT_FALSE(NapiFrissitesKapcsolat(*mm, k));
    EXPECT_EQ(szerver.keresek.size(), 1);
    // The next day, with the update check on too: the automatic run stays silent on the same build.
    o.ido = o.ido.addDays(1);
    RegIras(Hatokor::Felhasznalo, QStringLiteral("Beállítások"), QStringLiteral("Frissítések keresése"), QStringLiteral("1"));
    EXPECT_TRUE(NapiFrissitesKapcsolat(*mm, k));
    // Both switches are on, yet the count grows by one only: a single download serves the version
    // lines and the messages.
    EXPECT_EQ(szerver.keresek.size(), 2);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}

TEST_F(AlapTeszt, VersionMenuSwitches)
{
    // With nothing stored the update check is off and the messages are on. Mind the directions:
    // the queries ask whether something is off, while the setters take true for on.
    EXPECT_TRUE(FrissitesekKeresesKikapcsolva());
    EXPECT_FALSE(RendszeruzenetekLetiltva());
    FrissitesekKereseseBeallitas(true);
    RendszeruzenetekBeallitas(false);
    EXPECT_FALSE(FrissitesekKeresesKikapcsolva());
    EXPECT_TRUE(RendszeruzenetekLetiltva());
    EXPECT_EQ(HelyiBeallitas(QStringLiteral("Frissítések keresése")), QStringLiteral("1"));
    FrissitesekKereseseBeallitas(false);
    RendszeruzenetekBeallitas(true);
    EXPECT_EQ(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("Rendszeruzenet"), QStringLiteral("Rendszeruzenetek engedelyezese")),
              QStringLiteral("1"));
    // Each setter shows one box, so four calls give four texts in call order. Only their
    // beginnings are compared.
    const QStringList sz = uzenetek.szovegek();
    ASSERT_EQ(sz.size(), 4);
    EXPECT_TRUE(sz[0].startsWith(QStringLiteral("Frissítések automatikus keresése bekapcsolva!\r")));
    EXPECT_TRUE(sz[1].startsWith(QStringLiteral("Távoli rendszerüzenetek letiltva!\rFIGYELEM!")));
    EXPECT_TRUE(sz[2].startsWith(QStringLiteral("Frissítések automatikus keresése kikapcsolva!\r")));
    EXPECT_TRUE(sz[3].startsWith(QStringLiteral("Távoli rendszerüzenetek engedélyezve!\r")));
    for (const Uzenet &u : uzenetek.uzenetek) EXPECT_EQ(u.cim, QStringLiteral("Információ"));
}

// A thousand messages, one a 4 000-character line without a blank, in one
// window that fits the screen, scrolls, and sets every choice at once.
TEST_F(AlapTeszt, MessageWindowFitsTheScreen)
{
    std::vector<Rendszeruzenet> uj;
    for (int i = 1; i <= 1000; ++i) uj.push_back({i, QStringLiteral("Üzenet %1").arg(i), {}});
    uj[1].szoveg = QString(4000, u'x');
    uj[2].szoveg = QStringLiteral("Fontos jogszabályváltozás lép életbe. ").repeated(100);
    uj[3].link = QStringLiteral("https://a.example.hu/") + QString(3000, u'a');
    TRendszeruzenetekForm f(uj);
    f.show();
    QCoreApplication::processEvents();
    const QRect kepernyo = f.screen()->availableGeometry();
    EXPECT_TRUE(kepernyo.contains(f.geometry())) << f.geometry().width() << 'x' << f.geometry().height();
    auto *gorgeto = f.findChild<QScrollArea *>(QStringLiteral("UzenetekGorgeto"));
    ASSERT_NE(gorgeto, nullptr);
    EXPECT_GT(gorgeto->verticalScrollBar()->maximum(), 0);
    const QList<QLabel *> szovegek = gorgeto->findChildren<QLabel *>(QStringLiteral("UzenetSzoveg"));
    ASSERT_EQ(szovegek.size(), 1000);
    const int sor = szovegek[0]->fontMetrics().lineSpacing();
    for (int i : {1, 2, 3}) {
        SCOPED_TRACE(i);
        // Wrapped within the list: no wider than what shows, as tall as its lines.
        EXPECT_LE(szovegek[i]->geometry().right(), gorgeto->viewport()->width());
        EXPECT_GT(szovegek[i]->height(), 10 * sor);
    }
    ASSERT_EQ(f.valasztok().size(), 1000u);
    f.findChild<QPushButton *>(QStringLiteral("InverzGomb"))->click();
    f.valasztok()[5]->setChecked(true);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    const std::vector<bool> ujra = f.ujra();
    EXPECT_EQ(std::count(ujra.begin(), ujra.end(), true), 1);
    EXPECT_TRUE(ujra[5]);
}

// Links past the ones the program opens are live in the window: the outside
// text around them stays text, a click opens the message's own address, and a
// browser that does not start says so. When every page opens nothing is added.
TEST_F(AlapTeszt, LinksLeftToTheUserAreLiveInTheWindow)
{
    std::vector<Rendszeruzenet> uj;
    for (int i = 1; i <= 5; ++i) uj.push_back({i, QStringLiteral("Üzenet %1").arg(i), QStringLiteral("https://a.example.hu/%1").arg(i)});
    uj.push_back({6, QStringLiteral("<b>Vastag</b> & <a href=\"file:///etc/passwd\">x</a>"), QStringLiteral("https://a.example.hu/6?a=1&b=2")});
    uj.push_back({7, QStringLiteral("Link nélkül"), {}});
    EXPECT_EQ(MegnyitandoLinkek(uj), (QStringList{QStringLiteral("https://a.example.hu/1"), QStringLiteral("https://a.example.hu/2"),
                                                 QStringLiteral("https://a.example.hu/3")}));
    QStringList megnyitott;
    bool mukodik = true;
    const auto bongeszo = [&](const QUrl &u) {
        megnyitott << u.toString();
        return mukodik;
    };
    QString tajekoztatas;
    QList<Qt::TextFormat> formak;
    QString hatodik;
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<TRendszeruzenetekForm *>(QApplication::activeModalWidget());
        if (!f) return;
        if (auto *t = f->findChild<QLabel *>(QStringLiteral("LinkTajekoztatas"))) tajekoztatas = t->text();
        const QList<QLabel *> szovegek = f->findChildren<QLabel *>(QStringLiteral("UzenetSzoveg"));
        for (QLabel *l : szovegek) formak << l->textFormat();
        if (szovegek.size() == 7) {
            hatodik = szovegek[5]->text();
            Q_EMIT szovegek[3]->linkActivated(QStringLiteral("https://mas.example.hu/"));
            mukodik = false;
            Q_EMIT szovegek[5]->linkActivated(QStringLiteral("https://mas.example.hu/"));
        }
        f->accept();
    });
    RendszeruzenetekMegjelenitese(uj, bongeszo);
    EXPECT_EQ(tajekoztatas, RendszeruzenetLinkTajekoztatas(uj));
    EXPECT_TRUE(tajekoztatas.startsWith(QStringLiteral("Az üzenetek 6 különböző oldalra hivatkoznak.")));
    EXPECT_EQ(formak, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText, Qt::PlainText, Qt::RichText, Qt::RichText, Qt::RichText,
                                             Qt::PlainText}));
    EXPECT_TRUE(hatodik.contains(QStringLiteral("&lt;b&gt;Vastag&lt;/b&gt; &amp; &lt;a href=&quot;file:")));
    EXPECT_TRUE(hatodik.contains(QStringLiteral("<a href=\"https://a.example.hu/6?a=1&amp;b=2\">")));
    EXPECT_EQ(hatodik.count(QStringLiteral("<a ")), 1);
    // Whatever the label reports, the message's own address opens.
    EXPECT_EQ(megnyitott, (QStringList{QStringLiteral("https://a.example.hu/4"), QStringLiteral("https://a.example.hu/6?a=1&b=2")}));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az internet böngésző alkalmazás automatikus megnyitása nem sikerült!\r"
                                                              "Látogassa meg az alábbi linket:\rhttps://a.example.hu/6?a=1&b=2")});

    uj.resize(3);
    MegnyitandoLinkek(uj);
    EXPECT_TRUE(RendszeruzenetLinkTajekoztatas(uj).isEmpty());
    TRendszeruzenetekForm f(uj);
    EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("LinkTajekoztatas")), nullptr);
}

namespace {

// A download that takes `ms` unless "Mégse" ends it.
class LassuLetolto : public Letolto {
public:
    QEventLoop hurok;
    bool megszakitva = false;
    LetoltesEredmeny letoltes(const QString &, const QString &, const QString &) override { return {}; }
    void megszakitas() override
    {
        megszakitva = true;
        hurok.quit();
    }
    LetoltesEredmeny var(int ms)
    {
        QTimer::singleShot(ms, &hurok, &QEventLoop::quit);
        hurok.exec();
        LetoltesEredmeny e;
        if (megszakitva) e.hiba = LetoltesEredmeny::Megszakitva;
        return e;
    }
};

// Counts the showings of the wait window.
class VarakozoFigyelo : public QObject {
public:
    int mutatva = 0;
    VarakozoFigyelo() { qApp->installEventFilter(this); }
    ~VarakozoFigyelo() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && qobject_cast<TFrissitesVarakozoForm *>(o)) ++mutatva;
        return false;
    }
};

} // namespace

// A quick answer shows no wait window; a slow one shows it after the delay,
// under the splash so that stays readable. Until it shows no input reaches the
// windows, as under it afterwards; then Esc ends the wait.
TEST_F(AlapTeszt, TheWaitWindowShowsOnlyForASlowAnswer)
{
    VarakozoFigyelo figyelo;
    LassuLetolto gyors;
    EXPECT_TRUE(FrissitesVarakozas(gyors, QStringLiteral("Kapcsolódás"), [&gyors] { return gyors.var(100); }).ok());
    EXPECT_EQ(figyelo.mutatva, 0);

    TSplashForm splash;
    splash.show();
    QLineEdit masik;
    masik.show();
    QCoreApplication::processEvents();
    LassuLetolto lassu;
    QRect hely;
    QString gepelt = QStringLiteral("-");
    QTimer::singleShot(FrissitesVarakozasKesleltetes / 3, [&masik] {
        masik.setFocus();
        QTest::keyClicks(&masik, QStringLiteral("abc"));
        QTest::mouseDClick(&masik, Qt::LeftButton);
    });
    QTimer::singleShot(FrissitesVarakozasKesleltetes + 400, [&] {
        gepelt = masik.text();
        if (auto *v = qobject_cast<TFrissitesVarakozoForm *>(QApplication::activeModalWidget())) {
            hely = v->frameGeometry();
            QTest::keyClick(v, Qt::Key_Escape);
        }
    });
    QElapsedTimer ido;
    ido.start();
    const LetoltesEredmeny e = FrissitesVarakozas(lassu, QStringLiteral("Kapcsolódás"), [&lassu] { return lassu.var(20000); });
    EXPECT_EQ(e.hiba, LetoltesEredmeny::Megszakitva);
    EXPECT_LT(ido.elapsed(), 5000);
    EXPECT_EQ(figyelo.mutatva, 1);
    EXPECT_EQ(gepelt, QString());
    ASSERT_FALSE(hely.isEmpty());
    EXPECT_FALSE(hely.intersects(splash.frameGeometry())) << hely.y() << ' ' << splash.frameGeometry().bottom();
    EXPECT_GT(hely.top(), splash.frameGeometry().bottom());
    EXPECT_TRUE(splash.screen()->availableGeometry().contains(hely));
    // Afterwards the program takes input again.
    QTest::keyClicks(&masik, QStringLiteral("x"));
    EXPECT_EQ(masik.text(), QStringLiteral("x"));
}
