// The database lost in the middle of every operation that has a failure message
// of its own. On the server engine the session is ended before each statement
// of the operation in turn, as a server restart would: the first thing the user
// hears is the lost-connection warning, the recovery succeeds, nothing is
// half-written and the operation works again. On the embedded engine the file
// is moved away instead: the message names the file and the cause.
//
// A new operation with a message of its own gets a row in Megszakitas::muveletek().

#include "admin/cegszerkeszto.h"
#include "app/hibakezelo.h"
#include "cashbook/bizonylat.h"
#include "cashbook/sorszam.h"
#include "db/beallitasok.h"
#include "tests/support/teszt.h"

#include <QFile>
#include <QSqlQuery>

using namespace zsk;
using namespace zsk::teszt;

namespace {

const QString kBeallitas = QStringLiteral("Elso indulas figyelmeztetes");

class Megszakitas;
struct Muvelet {
    const char *nev;
    // Brings the data to where the operation starts from; nothing is cut here.
    std::function<void(Megszakitas &)> alaphelyzet;
    // The operation as its window calls it.
    std::function<void(Megszakitas &)> futtatas;
    // What the operation writes, as text.
    std::function<QString(Megszakitas &)> allapot;
    // Safe to repeat: it repeats itself after the recovery instead of being lost.
    bool ismetli = false;
};

class Megszakitas : public CegTeszt {
protected:
    void SetUp() override
    {
        CegTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        penztarId = int(c().beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, BKKULONSORSZAM, INDSORSZAMBEV, "
                                                    "INDSORSZAMKIA, NYITOEGYENLEG, NYITOEGYENLEGBASE, MAXNAPIZARO, ELOTAG) "
                                                    "VALUES ('Teszt', 'Ft', 0, 0, 1, 1, 0, 0, 0, '')")));
        cegId = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Teszt Kft.', ?)"),
                                               {c().adatbazis()}));
        if (motor() == Motor::Postgres) {
            vago = std::make_unique<Kapcsolat>(KapcsolatSzerep::Szerver, QStringLiteral("zsk_teszt_vago"));
            ASSERT_TRUE(vago->kapcsolodas(adatok(), QStringLiteral("master")));
        }
    }
    void TearDown() override
    {
        Kapcsolat::utasitasElott = nullptr;
        KapcsolatHelyreallitoBeallitas({});
        vago.reset();
        CegTeszt::TearDown();
    }

    Bizonylat ujBizonylat(const QDate &d, qint64 osszeg)
    {
        Bizonylat b;
        b.tipus = QStringLiteral("K");
        b.datum = d;
        b.penztarId = penztarId;
        b.ugyfelnev = QStringLiteral("Kovács");
        b.tetelek[0] = {QStringLiteral("SZ-1"), QStringLiteral("Anyag"), QString(), Penz::egeszbol(osszeg)};
        b.osszesen = Penz::egeszbol(osszeg);
        return b;
    }
    // Three vouchers of one day, numbered 1 to 3 in the order of their ids.
    std::vector<qint64> haromBizonylat()
    {
        c().vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK"));
        std::vector<qint64> r;
        for (qint64 osszeg : {100, 200, 300}) {
            Bizonylat b = ujBizonylat(QDate(2024, 3, 5), osszeg);
            EXPECT_EQ(BizonylatMentes(c(), b), MentesEredmeny::Rendben);
            r.push_back(b.id);
        }
        return r;
    }
    qint64 azonosito(int sorszam)
    {
        return c().egyErtek(QStringLiteral("SELECT ID FROM PENZMOZGASOK WHERE SORSZAM = ?"), {sorszam}).toLongLong();
    }
    // The vouchers as "date number amount" in id order.
    QString bizonylatok()
    {
        QStringList r;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT DATUM, SORSZAM, OSSZEG1 FROM PENZMOZGASOK ORDER BY ID"));
        while (q.next()) r << DatumErtek(q.value(0)).toString(Qt::ISODate) + u' ' + q.value(1).toString() + u' ' + q.value(2).toString();
        return r.join(u'|');
    }

    // Ends the database under the program before the `n`-th statement of the
    // operation (0: never) and counts the statements.
    void vagasBeallitas(int n)
    {
        szamlalo = 0;
        vagva = false;
        Kapcsolat::utasitasElott = [this, n](Kapcsolat &k, const QString &) {
            if (&k != &modul->rendszer() && &k != &modul->ceges()) return;
            if (++szamlalo != n) return;
            vagva = true;
            if (motor() == Motor::Postgres) {
                // Every session of the program ends, as with a restarted server.
                vago->lekerdezes(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                                "WHERE datname IN (?, ?) AND pid <> pg_backend_pid()"),
                                 {RendszerAdatbazisNev(), modul->ceges().adatbazis()});
            } else {
                ASSERT_TRUE(QFile::rename(k.fajl(), k.fajl() + QStringLiteral(".el")));
                elvittFajl = k.fajl();
            }
        };
    }
    // Every operation with a message of its own.
    static std::vector<Muvelet> muveletek();

    void fajlVissza()
    {
        if (!elvittFajl.isEmpty()) {
            ASSERT_TRUE(QFile::rename(elvittFajl + QStringLiteral(".el"), elvittFajl));
        }
        elvittFajl.clear();
    }

    int penztarId = 0;
    int cegId = 0;
    std::unique_ptr<Kapcsolat> vago;
    int szamlalo = 0;
    bool vagva = false;
    QString elvittFajl;
};


} // namespace

std::vector<Muvelet> Megszakitas::muveletek()
{
    return {
        {"settings value",
         [](Megszakitas &t) { t.c().vegrehajtas(QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM = ?"), {kBeallitas}); },
         [](Megszakitas &t) { BeallitasMentes(t.c(), kBeallitas, QStringLiteral("1")); },
         [](Megszakitas &t) { return BeallitasOlvasas(t.c(), kBeallitas, QStringLiteral("nincs")); },
         true},
        {"new voucher before others",
         [](Megszakitas &t) { t.haromBizonylat(); },
         [](Megszakitas &t) {
             Bizonylat b = t.ujBizonylat(QDate(2024, 3, 4), 50);
             BizonylatMentes(t.c(), b);
         },
         [](Megszakitas &t) { return t.bizonylatok(); }},
        {"voucher moved to a later day",
         [](Megszakitas &t) { t.haromBizonylat(); },
         [](Megszakitas &t) {
             auto b = BizonylatOlvasas(t.c(), t.azonosito(1));
             ASSERT_TRUE(b);
             const Eredeti e{b->datum, b->sorszam, b->buildno};
             b->datum = QDate(2024, 3, 6);
             BizonylatMentes(t.c(), *b, e);
         },
         [](Megszakitas &t) { return t.bizonylatok(); }},
        {"voucher deleted",
         [](Megszakitas &t) { t.haromBizonylat(); },
         [](Megszakitas &t) { BizonylatTorles(t.c(), t.azonosito(1)); },
         [](Megszakitas &t) { return t.bizonylatok(); }},
        {"renumbering",
         [](Megszakitas &t) {
             t.haromBizonylat();
             t.c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 5 WHERE SORSZAM > 1"));
         },
         [](Megszakitas &t) {
             if (!Atsorszamozas(t.c(), t.penztarId)) Figyelmeztetes(QStringLiteral("Az átsorszámozás nem sikerült!"));
         },
         [](Megszakitas &t) { return t.bizonylatok(); }},
        {"exchange with the neighbour",
         [](Megszakitas &t) { t.haromBizonylat(); },
         [](Megszakitas &t) {
             const qint64 id = t.azonosito(2);
             const int buildno = t.c().egyErtek(QStringLiteral("SELECT BUILDNO FROM PENZMOZGASOK WHERE ID = ?"), {id}).toInt();
             const CsereEredmeny e = SorszamCsere(t.c(), t.penztarId, id, buildno, true, [](const QString &) { return true; }, true);
             if (!e.uzenet.isEmpty()) Figyelmeztetes(e.uzenet);
         },
         [](Megszakitas &t) { return t.bizonylatok(); }},
        {"company renamed",
         [](Megszakitas &t) {
             t.modul->rendszer().vegrehajtas(QStringLiteral("UPDATE CEGEK SET CEGNEV = 'Teszt Kft.' WHERE ID = ?"), {t.cegId});
         },
         [](Megszakitas &t) {
             CegSzerkeszto sz(*t.modul);
             auto c = sz.betoltes(t.cegId);
             ASSERT_TRUE(c);
             c->cegnev = QStringLiteral("Új Név Kft.");
             sz.mentes(*c, {});
         },
         [](Megszakitas &t) {
             return t.modul->rendszer().egyErtek(QStringLiteral("SELECT CEGNEV FROM CEGEK WHERE ID = ?"), {t.cegId}).toString();
         }},
    };
}

TEST_P(Megszakitas, EveryOperationCutAtEachStatement)
{
    ProgramHibaKezelo h(*modul);
    bool leallt = false;
    h.leallitas = [&] { leallt = true; };
    KapcsolatHelyreallitoBeallitas([&h](Kapcsolat &k) { return h.ismetlesElott(k); });
    const QString figyelem = QStringLiteral("FIGYELEM! Megszakadt a hálózati kapcsolat a kiszolgálóval (");
    const QString helyreallt = QStringLiteral("A hálózati kapcsolat helyreállítása sikeresen befejeződött!");
    const QString nemFejezodott = QStringLiteral("A kapcsolat megszakadásakor folyamatban lévő művelet nem fejeződött be, "
                                                 "adatai nem lettek elmentve. Kérem, ismételje meg a műveletet!");

    for (const Muvelet &m : muveletek()) {
        SCOPED_TRACE(m.nev);
        // Uncut: how many statements it runs, and what it leaves.
        m.alaphelyzet(*this);
        const QString elotte = m.allapot(*this);
        uzenetek.torles();
        vagasBeallitas(0);
        m.futtatas(*this);
        Kapcsolat::utasitasElott = nullptr;
        const int utasitasok = szamlalo;
        const QString utana = m.allapot(*this);
        ASSERT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
        ASSERT_NE(elotte, utana);
        ASSERT_GT(utasitasok, 0);

        for (int n = 1; n <= utasitasok; ++n) {
            SCOPED_TRACE(n);
            m.alaphelyzet(*this);
            uzenetek.torles();
            vagasBeallitas(n);
            try {
                m.futtatas(*this);
            } catch (...) {
                // What the application's event loop does with it.
                h.kezel(std::current_exception());
            }
            Kapcsolat::utasitasElott = nullptr;
            ASSERT_TRUE(vagva);
            const QStringList sz = uzenetek.szovegek();
            ASSERT_FALSE(sz.isEmpty());
            if (motor() == Motor::Postgres) {
                EXPECT_TRUE(sz.first().startsWith(figyelem)) << sz.join(u'|').toStdString();
                EXPECT_TRUE(sz.contains(helyreallt)) << sz.join(u'|').toStdString();
                EXPECT_EQ(sz.contains(nemFejezodott), !m.ismetli) << sz.join(u'|').toStdString();
            } else {
                fajlVissza();
                EXPECT_EQ(uzenetek.uzenetek.size(), 1u) << sz.join(u'|').toStdString();
                EXPECT_TRUE(sz.first().startsWith(QStringLiteral("Az adatbázisfájl nem használható:"))) << sz.join(u'|').toStdString();
                EXPECT_TRUE(sz.first().contains(QStringLiteral("törölték, átnevezték vagy áthelyezték"))) << sz.join(u'|').toStdString();
            }
            EXPECT_FALSE(leallt);
            const QString most = m.allapot(*this);
            if (m.ismetli && motor() == Motor::Postgres) EXPECT_EQ(most, utana);
            else EXPECT_TRUE(most == elotte || most == utana) << most.toStdString();
        }

        // The next attempt works.
        m.alaphelyzet(*this);
        uzenetek.torles();
        m.futtatas(*this);
        EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_EQ(m.allapot(*this), utana);
    }
}

ZSK_MINDKET_MOTORON(Megszakitas);
