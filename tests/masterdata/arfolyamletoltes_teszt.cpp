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
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

using namespace zsk;
using namespace zsk::teszt;

namespace {

QByteArray minta(const char *nev)
{
    QFile f(QStringLiteral(ZSK_TESZT_ADAT "/") + QString::fromLatin1(nev));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a prepared page where the helper would, and remembers the addresses asked.
class MintaLetolto : public Letolto {
public:
    QByteArray oldal;
    QStringList cimek;
    void letoltes(const QString &cim, const QString &fajl) override
    {
        cimek << cim;
        if (oldal.isEmpty()) return;
        QFile f(fajl);
        if (f.open(QIODevice::WriteOnly)) f.write(oldal);
    }
};

// A one-page web server on 127.0.0.1 answering every request with `oldal`.
class HelyiSzerver : public QTcpServer {
public:
    QByteArray oldal;
    QList<QByteArray> keresek;
    HelyiSzerver()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray keres = s->readAll();
                    keresek << keres.left(keres.indexOf('\r'));
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                             + QByteArray::number(oldal.size()) + "\r\n\r\n" + oldal);
                    s->disconnectFromHost();
                });
            }
        });
    }
};

} // namespace

class ArfolyamLetoltesek : public CegTeszt {
protected:
    void SetUp() override
    {
        CegTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mm->programMappa = ut(QStringLiteral("program"));
        QDir().mkpath(mm->programMappa);
    }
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
    ASSERT_EQ(l.cimek.size(), 1);
    EXPECT_TRUE(l.cimek[0].endsWith(QStringLiteral("&customdeviza%5B%5D=EUR&customdeviza%5B%5D=JPY"))) << l.cimek[0].toStdString();
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Az árfolyamok frissítése sikeresen befejeződött!")});
    Kapcsolat &c = modul->ceges();
    // Every currency of the page is stored, the ones of the desks and the others alike.
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt(), 4);
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(c, QStringLiteral("JPY"), false, QDate(2024, 1, 2)), 2.4137);
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(c, QStringLiteral("EUR"), false, QDate(2024, 5, 3)), 392.12);
    EXPECT_EQ(ArfolyamLekeres(c, QStringLiteral("JPY"), false, QDate(2024, 5, 3)), 0.0);
    EXPECT_FALSE(QFile::exists(QDir(mm->programMappa).filePath(QStringLiteral("arfolyam2024.htm"))));

    // The second run finds nothing new and says nothing.
    uzenetek.torles();
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    EXPECT_TRUE(uzenetek.uzenetek.empty());
    EXPECT_EQ(c.egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt(), 4);
}

TEST_P(ArfolyamLetoltesek, ManualChecksAndFailures)
{
    MintaLetolto l;
    // Forint desks only: a warning by hand, no request either way.
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    EXPECT_FALSE(ArfolyamLetoltes(*mm, 2024, true, l));
    EXPECT_TRUE(l.cimek.isEmpty());
    valutasPenztarak();
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 0, l));
    // Nothing downloaded: the reasons with the address, unless silent.
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    EXPECT_FALSE(ArfolyamLetoltes(*mm, 2024, true, l));
    // A damaged unit row: the page is refused.
    l.oldal = "<table class=\"pricetable\"><thead><tr><th></th><th class=\"h\">EUR</th></tr><tr><th></th><th>x</th></tr>"
              "<tr><th></th><th class=\"u\">egy</th></tr></thead></table>";
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    const QStringList sz = uzenetek.szovegek();
    ASSERT_EQ(sz.size(), 4);
    EXPECT_EQ(sz[0], QStringLiteral("A pénztárakhoz rendelt pénznemek között nem található külföldi valutanem, így az árfolyamok frissítése nem lehetséges!"));
    EXPECT_EQ(sz[1], QStringLiteral("Kérem, válassza ki a tárgyévet!"));
    EXPECT_TRUE(sz[2].startsWith(QStringLiteral("Az árfolyam frissítéshez szükséges fájl letöltése nem sikerült!\r\rLehetséges okok:\r")));
    EXPECT_TRUE(sz[2].contains(QStringLiteral("- a weboldal (https://www.mnb.hu/arfolyam-tablazat?")));
    EXPECT_TRUE(sz[3].startsWith(QStringLiteral("Az árfolyam frissítés a letöltött táblázat alapján nem lehetséges!\rA ")));

    // Without the rate right nothing starts.
    const int felh = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('b', '', 'B')")));
    modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (1, ?, 'ARFOLYAM_UJ')"), {felh});
    mm->be.felhasznaloId = felh;
    uzenetek.torles();
    const int elotte = int(l.cimek.size());
    EXPECT_FALSE(ArfolyamLetoltesKezi(*mm, 2024, l));
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!")});
    EXPECT_EQ(l.cimek.size(), elotte);
}

TEST_P(ArfolyamLetoltesek, TheDownloadHelperFetchesFromALocalServer)
{
    const QString netkapo = QStringLiteral(ZSK_NETKAPO);
    if (!QFile::exists(netkapo)) GTEST_SKIP() << "the download helper is not built";
    valutasPenztarak();
    HelyiSzerver sz;
    ASSERT_TRUE(sz.isListening());
    sz.oldal = minta("mnb_tomor.htm");
    modul->ceges().vegrehajtas(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM) VALUES ('Frank', 'CHF')"));
    RegIras(Hatokor::Gep, QString(), QStringLiteral("MNB cím"), QStringLiteral("http://127.0.0.1:%1").arg(sz.serverPort()));
    QDir().mkpath(mm->programMappa + QStringLiteral("/SSL"));
    ASSERT_TRUE(QFile::copy(netkapo, mm->programMappa + QStringLiteral("/SSL/netkapo")));
    NetkapoLetolto l(mm->programMappa);

    // The automatic trigger of the company entry fetches silently.
    RegIras(Hatokor::Felhasznalo, QStringLiteral("ArfolyamImport"), AutomatikusArfolyamKulcs(1), QStringLiteral("1"));
    ArfolyamIdozito idozito([&](Munkamenet &m) { ArfolyamLetoltes(m, 2024, true, l); });
    idozito.futtatas(*mm, true);
    ASSERT_EQ(sz.keresek.size(), 1);
    EXPECT_TRUE(sz.keresek[0].startsWith("GET /arfolyam-tablazat?deviza=rbCustom&datefrom=2024.01.01.&datetill=2024.12.31.&order=1"
                                         "&customdeviza%5B%5D=CHF&customdeviza%5B%5D=EUR&customdeviza%5B%5D=JPY"))
        << sz.keresek[0].toStdString();
    EXPECT_EQ(modul->ceges().egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt(), 5);
    EXPECT_DOUBLE_EQ(ArfolyamLekeres(modul->ceges(), QStringLiteral("GBP"), false, QDate(2024, 3, 4)), 459.6);
    EXPECT_TRUE(uzenetek.uzenetek.empty());
}
