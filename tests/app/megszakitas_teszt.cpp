// The database lost in the middle of every operation that has a failure message
// of its own. On the server engine the session is ended before each statement
// of the operation in turn, as a server restart would: the first thing the user
// hears is the lost-connection warning, the recovery succeeds, nothing is
// half-written and the operation works again. On the embedded engine the file
// is moved away instead, or the data folder stops taking writes (turned
// read-only, a failing disk): the message names the file and the cause.
//
// A new operation with a message of its own gets a row in one of the tables of
// operations below.

#include "admin/cegszerkeszto.h"
#include "admin/felhasznalok.h"
#include "admin/jogosultsagok.h"
#include "app/cegbelepes.h"
#include "app/hibakezelo.h"
#include "cashbook/bizonylat.h"
#include "cashbook/naplolista.h"
#include "cashbook/sorszam.h"
#include "db/beallitasok.h"
#include "db/naplo.h"
#include "db/penz.h"
#include "db/jogok.h"
#include "db/sema.h"
#include "db/szerepkorok.h"
#include "db/szkriptek.h"
#include "masterdata/adatimport.h"
#include "masterdata/arfolyamletoltes.h"
#include "masterdata/tablazat.h"
#include "masterdata/torzsimport.h"
#include "masterdata/torzsszerk.h"
#include "tests/support/fajlhiba.h"
#include "tests/support/teszt.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <cerrno>

using namespace zsk;
using namespace zsk::teszt;

namespace {

const QString kBeallitas = QStringLiteral("Elso indulas figyelmeztetes");

// The reader process of this build reads the workbooks; the embedded
// engine's files go through a layer that can refuse the writes.
const bool olvaso = [] {
    TablazatOlvasoBeallitas(QStringLiteral(ZSK_TABLAZATOLVASO_UT));
    FajlHibaTelepites();
    return true;
}();

// How the database is lost: the server restarted; the embedded file moved
// away; the embedded data folder refusing every write.
enum class Vagas { Szerver, Athelyezes, IrasHiba };

// Hands over a page of the bank as if it had been downloaded.
class OldalLetolto : public Letolto {
public:
    LetoltesEredmeny letoltes(const QString &, const QString &, const QString &mappa) override
    {
        LetoltesEredmeny e;
        e.mappa = mappa;
        e.tartalom = QByteArrayLiteral(
            "<html><body><table class=\"pricetable\"><thead>\n"
            "<tr><th></th><th class=\"head\">EUR</th><th class=\"head\">JPY</th></tr>\n"
            "<tr><th></th><th>euró</th><th>jen</th></tr>\n"
            "<tr><th></th><th class=\"unit\">1</th><th class=\"unit\">100</th></tr></thead>\n<tbody>\n"
            "<tr><td>2024. március 4.</td><td>390,5</td><td>241,37</td></tr>\n"
            "<tr><td>2024. március 5.</td><td>391,25</td><td>242,1</td></tr>\n"
            "</tbody></table></body></html>\n");
        return e;
    }
};

class Megszakitas;
struct Muvelet {
    const char *nev;
    // Brings the data to where the operation starts from; nothing is cut here.
    std::function<void(Megszakitas &)> alaphelyzet;
    // The operation as its window calls it.
    std::function<void(Megszakitas &)> futtatas;
    // What the operation writes, as text, in parts that are each written
    // whole or not at all (one part where the whole operation is one change).
    std::function<QStringList(Megszakitas &)> allapot;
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
        IrasHiba(0);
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
        // The change log starts afresh with them, so its state reads the same at every attempt.
        NaplotKezzelIr(c(), QStringLiteral("DELETE FROM NAPLO"));
        NaploEllenorzes(c(), false);
        return r;
    }
    // The change log: its rows and its last event.
    QString naplo()
    {
        return c().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO")).toString() + u' '
            + c().egyErtek(QStringLiteral("SELECT ESEMENY FROM NAPLO ORDER BY SORSZAM DESC LIMIT 1")).toString();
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

    // Removes every company but the test's own, with its database.
    void ujCegekTorlese()
    {
        QStringList nevek;
        {
            QSqlQuery q = modul->rendszer().lekerdezes(QStringLiteral("SELECT ADATBAZIS FROM CEGEK WHERE ID <> ?"), {cegId});
            while (q.next()) nevek << q.value(0).toString();
        }
        for (const QString &n : nevek) {
            if (motor() == Motor::Sqlite) {
                ASSERT_TRUE(AdatbazisTorles(modul->szerver(), n));
                continue;
            }
            // The sessions of a broken-off operation may still be ending.
            for (int kiserlet = 0;; ++kiserlet) {
                try {
                    vago->koteg(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(n));
                    break;
                } catch (const ZskHiba &) {
                    if (kiserlet >= 20) throw;
                    QThread::msleep(100);
                }
            }
        }
        modul->rendszer().vegrehajtas(QStringLiteral("DELETE FROM CEGEK WHERE ID <> ?"), {cegId});
    }
    // The companies by name, then each table a new company takes over (empty
    // text for an empty or missing table or database; the stamp of the new
    // database's own check is left out): each table is copied whole or not at all.
    QStringList ujCegAllapot()
    {
        QStringList r;
        QString adatbazis;
        {
            QStringList cegek;
            QSqlQuery q = modul->rendszer().lekerdezes(QStringLiteral("SELECT CEGNEV, ADATBAZIS FROM CEGEK ORDER BY ID"));
            while (q.next()) {
                cegek << q.value(0).toString();
                if (q.value(1).toString() != c().adatbazis()) adatbazis = q.value(1).toString();
            }
            r << cegek.join(u',');
        }
        const QStringList tablak = {QStringLiteral("PENZTARAK"), QStringLiteral("ARFOLYAM"), QStringLiteral("UGYFEL"),
                                    QStringLiteral("JOGCIM"), QStringLiteral("SZOVEGTORZS"), QStringLiteral("BEALLITASOK"),
                                    QStringLiteral("PENZMOZGASOK")};
        Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_uj_ceg"));
        const bool van = !adatbazis.isEmpty() && k.kapcsolodas(modul->adatok, adatbazis);
        for (const QString &t : tablak) {
            QStringList sorok;
            if (van && k.tablaLetezik(t)) {
                const QString sql = t == u"PENZTARAK" ? QStringLiteral("SELECT ID, MEGNEVEZES, LEZARTIDOSZAK FROM PENZTARAK ORDER BY ID")
                    : t == u"BEALLITASOK"             ? QStringLiteral("SELECT CIM, ERTEK FROM BEALLITASOK WHERE NOT (CIM = 'Build' AND ERTEK = '%1') "
                                                                       "ORDER BY CIM").arg(ProgramBuild())
                    : t == u"PENZMOZGASOK"            ? QStringLiteral("SELECT 'van'")
                                                      : QStringLiteral("SELECT count(*) FROM ") + t + QStringLiteral(" HAVING count(*) > 0");
                QSqlQuery q = k.lekerdezes(sql);
                while (q.next()) {
                    QStringList mezok;
                    for (int i = 0; i < q.record().count(); ++i) mezok << q.value(i).toString();
                    sorok << mezok.join(u' ');
                }
            }
            r << sorok.join(u'|');
        }
        return r;
    }
    // What a new company can take over from the test's company: two desks,
    // one with a closed period, a rate, names, titles, texts and settings.
    void forrasAdatok()
    {
        c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = ? WHERE ID = ?"), {QDate(2024, 1, 31), penztarId});
        if (!c().egyErtek(QStringLiteral("SELECT count(*) FROM ARFOLYAM")).toInt()) {
            c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 390.5)"), {QDate(2024, 3, 1)});
            c().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('U', 'Kovács Bt.')"));
            c().vegrehajtas(QStringLiteral("INSERT INTO SZOVEGTORZS (TIPUS, MEGNEVEZES) VALUES ('M', 'Irodaszer')"));
            BeallitasMentes(c(), QStringLiteral("Teszt beállítás"), QStringLiteral("igen"));
            // Unlike the stamp the new database's own check writes, so that a
            // stamp which travelled with the settings shows.
            c().vegrehajtas(QStringLiteral("UPDATE BEALLITASOK SET ERTEK = '1' WHERE CIM = 'Build'"));
        }
    }

    // The test's company as an older build left it: desks without opening
    // balances and with the old daily limit, 20-wide document numbers without
    // the user's name, no rates, partners, titles or texts, and stamp 14.
    void regiCegesAdatbazis()
    {
        Kapcsolat &k = c();
        ASSERT_TRUE(OsszesTablaTorlese(k));
        QStringList penztar = Szkript(k.motor(), QStringLiteral("CreateTablePenztarak"));
        penztar.removeIf([](const QString &s) { return s.contains(QStringLiteral("NYITOEGYENLEG")); });
        for (QString &s : penztar)
            if (s.contains(QStringLiteral("BUILDNO"))) s.remove(s.lastIndexOf(u','), 1);
        QStringList mozgas = Szkript(k.motor(), QStringLiteral("CreateTablePenzmozgasok"));
        mozgas.removeIf([](const QString &s) { return s.contains(QStringLiteral("FELHASZNALONEV")); });
        mozgas.replaceInStrings(QStringLiteral("(22)"), QStringLiteral("(20)"));
        mozgas.replaceInStrings(QStringLiteral("<= 22"), QStringLiteral("<= 20"));
        ASSERT_TRUE(ScriptFuttatas(k, Szkript(k.motor(), QStringLiteral("CreateTableBeallitasok")), true));
        ASSERT_TRUE(ScriptFuttatas(k, penztar, true));
        ASSERT_TRUE(ScriptFuttatas(k, mozgas, true));
        ASSERT_TRUE(BeallitasMentes(k, QStringLiteral("Build"), QStringLiteral("14")));
        penztarId = int(k.beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, MAXNAPIZARO) VALUES ('Régi', 'Ft', ?)"),
                                   {qint64(Penz::egeszbol(500000).egysegek())}));
        k.vegrehajtas(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, OSSZEG1, PENZTARID) "
                                     "VALUES ('B', 1, ?, 'Kovács', '12345678901234567890', 'Előleg', ?, ?)"),
                      {QDate(2010, 5, 1), qint64(Penz::egeszbol(1500).egysegek()), penztarId});
    }
    // Each step of the upgrade, as text.
    QStringList semaAllapot()
    {
        Kapcsolat &k = c();
        auto van = [&k](const char *tabla, const char *mezo) {
            return k.mezoLetezik(QString::fromLatin1(tabla), QString::fromLatin1(mezo)) ? QStringLiteral("van") : QString();
        };
        QStringList r;
        r << van("PENZTARAK", "NYITOEGYENLEG") + van("PENZTARAK", "NYITOEGYENLEGBASE");
        r << k.egyErtek(QStringLiteral("SELECT MAXNAPIZARO || ' ' || BUILDNO FROM PENZTARAK WHERE ID = ?"), {penztarId}).toString();
        r << QString::number(k.mezoHossz(QStringLiteral("PENZMOZGASOK"), QStringLiteral("BIZONYLATSZAM1")))
                + k.egyErtek(QStringLiteral("SELECT UGYFELNEV || BIZONYLATSZAM1 || OSSZEG1 FROM PENZMOZGASOK")).toString();
        r << van("PENZMOZGASOK", "FELHASZNALONEV");
        for (const char *t : {"ARFOLYAM", "SZOVEGTORZS", "UGYFEL"})
            r << (k.tablaLetezik(QString::fromLatin1(t)) ? QStringLiteral("van") : QString());
        r << (k.tablaLetezik(QStringLiteral("JOGCIM")) ? k.egyErtek(QStringLiteral("SELECT count(*) FROM JOGCIM")).toString() : QString());
        r << BeallitasOlvasas(k, QStringLiteral("Build"));
        return r;
    }
    // The partners as "name type default", by name.
    QStringList partnerek()
    {
        QStringList r;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT MEGNEVEZES, TIPUS, ALAPERTELMEZETT FROM UGYFEL ORDER BY ID"));
        while (q.next()) r << q.value(0).toString() + u' ' + q.value(1).toString() + u' ' + q.value(2).toString();
        return {r.join(u'|')};
    }
    // The stored rates as "code date value".
    QStringList arfolyamok()
    {
        QStringList r;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT DEVIZANEM, DATUM, ERTEK FROM ARFOLYAM ORDER BY DEVIZANEM, DATUM"));
        while (q.next()) r << q.value(0).toString() + u' ' + DatumErtek(q.value(1)).toString(Qt::ISODate) + u' ' + q.value(2).toString();
        return {r.join(u'|')};
    }

    // The vouchers, the partners, the titles and the texts, each whole or not at all.
    QStringList importAllapot()
    {
        auto nevek = [this](const char *tabla) {
            QStringList r;
            QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT MEGNEVEZES, TIPUS FROM %1 ORDER BY ID").arg(QString::fromLatin1(tabla)));
            while (q.next()) r << q.value(0).toString() + u' ' + q.value(1).toString();
            return r.join(u'|');
        };
        return {bizonylatok(), nevek("UGYFEL"), nevek("JOGCIM"), nevek("SZOVEGTORZS")};
    }
    // The test's company current again, and a second company to switch to.
    void cegValtasAlaphelyzet()
    {
        const QString sajat = QStringLiteral("zs_kasszak_Teszt");
        if (c().adatbazis() != sajat || !c().nyitva()) {
            ASSERT_TRUE(c().kapcsolodas(modul->adatok, sajat));
        }
        mm->be.cegId = cegId;
        mm->be.cegnev = QStringLiteral("Teszt Kft.");
        mm->be.adatbazis = sajat;
        mm->be.penztarId = penztarId;
        mm->be.penztarNev = QStringLiteral("Teszt");
        mm->be.penznem = QStringLiteral("Ft");
        mm->be.tizedesek = 0;
        if (masikCegId) return;
        const QString masik = QStringLiteral("zs_kasszak_Masik");
        Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_teszt_masik"));
        ASSERT_TRUE(AdatbazisMegnyitas(*modul, k, masik));
        ASSERT_TRUE(CegesTablakEllenorzese(k, {}, true));
        k.bontas();
        masikCegId = int(modul->rendszer().beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Másik Kft.', ?)"), {masik}));
    }
    // The current company as the main window and the company connection know it, as one.
    QStringList cegAllapot()
    {
        const Bejelentkezes &b = mm->be;
        return {QStringLiteral("%1 %2 %3 %4 %5 %6 %7 / %8")
                    .arg(b.cegId).arg(b.cegnev, b.adatbazis).arg(b.penztarId).arg(b.penztarNev, b.penznem).arg(b.tizedesek).arg(c().adatbazis())};
    }

    // Ends the database under the program before the `n`-th statement of the
    // operation (0: never) and counts the statements.
    void vagasBeallitas(int n, Vagas mod = Vagas::Szerver)
    {
        szamlalo = 0;
        vagva = false;
        Kapcsolat::utasitasElott = [this, n, mod](Kapcsolat &k, const QString &) {
            // Every connection of the program counts, also those an operation
            // opens for itself; the embedded engine's server connection has no
            // file to take away.
            if (&k == vago.get() || (motor() == Motor::Sqlite && k.fajl().isEmpty())) return;
            if (++szamlalo != n) return;
            vagva = true;
            if (mod == Vagas::IrasHiba) {
                zsk::teszt::IrasHiba(EROFS);
            } else if (motor() == Motor::Postgres) {
                // Every session of the program ends, as with a restarted server.
                vago->lekerdezes(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                                                "WHERE usename = current_user AND pid <> pg_backend_pid()"));
            } else {
                ASSERT_TRUE(QFile::rename(k.fajl(), k.fajl() + QStringLiteral(".el")));
                elvittFajl = k.fajl();
            }
        };
    }
    // The server's roles of the installation, once, and Kata, whose rights the operations change.
    void szerepkorAlaphelyzet()
    {
        if (kataId) return;
        kataId = TesztFiok(modul->rendszer(), QStringLiteral("kata"), QStringLiteral("Kiss Kata"), QStringLiteral("Kata-1"));
        TelepitesJogainakAlkalmazasa(adatok(), szerepkorElotag());
        modul->szerepkorok = {true, szerepkorElotag()};
        // The role of a denied desk comes with its first denial: here, before the operations are counted.
        modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"),
                                      {cegId, kataId, Jog::TiltottPenztar(penztarId)});
        TagsagokSzinkronizalasa(modul->rendszer(), szerepkorElotag(), cegId, kataId);
    }
    // Kata with every right in the company, on the server too.
    void teljesJogAlaphelyzet()
    {
        szerepkorAlaphelyzet();
        modul->rendszer().vegrehajtas(QStringLiteral("DELETE FROM JOGOSULTSAGOK WHERE FELHASZNALOID = ?"), {kataId});
        TagsagokSzinkronizalasa(modul->rendszer(), szerepkorElotag(), cegId, kataId);
    }
    // The roles `szerepkor` is a member of, among those of the installation.
    QString tagsagok(const QString &szerepkor)
    {
        QStringList r;
        QSqlQuery q = modul->rendszer().lekerdezes(QStringLiteral("SELECT g.rolname FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
                                                                  "JOIN pg_roles u ON u.oid = m.member WHERE u.rolname = ? ORDER BY 1"),
                                                   {szerepkor});
        while (q.next()) r << q.value(0).toString();
        return r.join(u',');
    }
    // Kata's rows of the company and the server's memberships that keep them, as one.
    QStringList jogAllapot()
    {
        QStringList r;
        QSqlQuery q = modul->rendszer().lekerdezes(QStringLiteral("SELECT LETILTOTTFUNKCIO FROM JOGOSULTSAGOK WHERE FELHASZNALOID = ? ORDER BY 1"),
                                                   {kataId});
        while (q.next()) r << q.value(0).toString();
        return {r.join(u',') + u'/' + tagsagok(FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("kata")))};
    }
    // A new account's row and its role, as one.
    QStringList fiokAllapot()
    {
        const QString sz = FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("toth"));
        const QVariant sor = modul->rendszer().egyErtek(QStringLiteral("SELECT SZEREPKOR FROM FELHASZNALOK WHERE LOGINNAME = 'toth'"));
        const bool szerepkor = modul->rendszer().egyErtek(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {sz}).isValid();
        return {sor.toString() + u'/' + (szerepkor ? tagsagok(sz) : QStringLiteral("nincs"))};
    }

    // Every operation with a message of its own, by the area it belongs to.
    static std::vector<Muvelet> bizonylatMuveletek();
    static std::vector<Muvelet> jogMuveletek();
    static std::vector<Muvelet> cegMuveletek();
    static std::vector<Muvelet> torzsMuveletek();
    static std::vector<Muvelet> belepesMuveletek();
    // Runs each operation uncut, then cut before each of its statements in turn.
    void vizsgalat(const std::vector<Muvelet> &muveletek);

    void fajlVissza()
    {
        if (!elvittFajl.isEmpty()) {
            ASSERT_TRUE(QFile::rename(elvittFajl + QStringLiteral(".el"), elvittFajl));
        }
        elvittFajl.clear();
    }

    int penztarId = 0;
    int cegId = 0;
    int masikCegId = 0;
    int kataId = 0;
    std::unique_ptr<Kapcsolat> vago;
    int szamlalo = 0;
    bool vagva = false;
    QString elvittFajl;
};


} // namespace

std::vector<Muvelet> Megszakitas::bizonylatMuveletek()
{
    return {
        {"settings value",
         [](Megszakitas &t) { t.c().vegrehajtas(QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM = ?"), {kBeallitas}); },
         [](Megszakitas &t) { BeallitasMentes(t.c(), kBeallitas, QStringLiteral("1")); },
         [](Megszakitas &t) { return QStringList{BeallitasOlvasas(t.c(), kBeallitas, QStringLiteral("nincs"))}; },
         true},
        {"new voucher before others",
         [](Megszakitas &t) { t.haromBizonylat(); },
         [](Megszakitas &t) {
             Bizonylat b = t.ujBizonylat(QDate(2024, 3, 4), 50);
             BizonylatMentes(t.c(), b);
         },
         [](Megszakitas &t) { return QStringList{t.bizonylatok(), t.naplo()}; }},
        {"voucher moved to a later day",
         [](Megszakitas &t) { t.haromBizonylat(); },
         [](Megszakitas &t) {
             auto b = BizonylatOlvasas(t.c(), t.azonosito(1));
             ASSERT_TRUE(b);
             const Eredeti e{b->datum, b->sorszam, b->buildno};
             b->datum = QDate(2024, 3, 6);
             BizonylatMentes(t.c(), *b, e);
         },
         [](Megszakitas &t) { return QStringList{t.bizonylatok(), t.naplo()}; }},
        {"voucher deleted",
         [](Megszakitas &t) { t.haromBizonylat(); },
         [](Megszakitas &t) { BizonylatTorles(t.c(), t.azonosito(1)); },
         [](Megszakitas &t) { return QStringList{t.bizonylatok(), t.naplo()}; }},
        {"renumbering",
         [](Megszakitas &t) {
             t.haromBizonylat();
             t.c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 5 WHERE SORSZAM > 1"));
         },
         [](Megszakitas &t) {
             if (!Atsorszamozas(t.c(), t.penztarId)) Figyelmeztetes(QStringLiteral("Az átsorszámozás nem sikerült!"));
         },
         [](Megszakitas &t) { return QStringList{t.bizonylatok(), t.naplo()}; }},
        {"exchange with the neighbour",
         [](Megszakitas &t) { t.haromBizonylat(); },
         [](Megszakitas &t) {
             const qint64 id = t.azonosito(2);
             const int buildno = t.c().egyErtek(QStringLiteral("SELECT BUILDNO FROM PENZMOZGASOK WHERE ID = ?"), {id}).toInt();
             const CsereEredmeny e = SorszamCsere(t.c(), t.penztarId, id, buildno, true, [](const QString &) { return true; }, true);
             if (!e.uzenet.isEmpty()) Figyelmeztetes(e.uzenet);
         },
         [](Megszakitas &t) { return QStringList{t.bizonylatok(), t.naplo()}; }},
        {"change log check",
         // A log that accounts for the data, or the check would rightly warn.
         [](Megszakitas &t) {
             t.haromBizonylat();
             NaploUjrakezdes(t.c(), false);
         },
         [](Megszakitas &t) { NaploEllenorzesUzenettel(t.c(), QString(), QStringLiteral("A cég naplójának ellenőrzése")); },
         [](Megszakitas &t) { return QStringList{t.naplo()}; }},
    };
}

std::vector<Muvelet> Megszakitas::cegMuveletek()
{
    return {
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
             return QStringList{t.modul->rendszer().egyErtek(QStringLiteral("SELECT CEGNEV FROM CEGEK WHERE ID = ?"), {t.cegId}).toString()};
         }},
        {"company created with every table taken over",
         [](Megszakitas &t) {
             t.forrasAdatok();
             t.ujCegekTorlese();
         },
         [](Megszakitas &t) {
             CegSzerkeszto sz(*t.modul);
             CegAdatok c{0, QStringLiteral("Új Cég Kft."), QString(), 0};
             sz.mentes(c, {.be = true, .forrasCegId = t.cegId, .penztarak = true, .arfolyamok = true, .ugyfel = true,
                           .jogcim = true, .szovegtorzs = true, .beallitasok = true});
         },
         [](Megszakitas &t) { return t.ujCegAllapot(); }},
        {"company created empty",
         [](Megszakitas &t) { t.ujCegekTorlese(); },
         [](Megszakitas &t) {
             CegSzerkeszto sz(*t.modul);
             CegAdatok c{0, QStringLiteral("Új Cég Kft."), QString(), 0};
             sz.mentes(c, {});
         },
         [](Megszakitas &t) { return t.ujCegAllapot(); }},
        {"schema upgrade",
         [](Megszakitas &t) { t.regiCegesAdatbazis(); },
         [](Megszakitas &t) { CegesTablakEllenorzese(t.c(), {}, true); },
         [](Megszakitas &t) { return t.semaAllapot(); }},
    };
}

std::vector<Muvelet> Megszakitas::torzsMuveletek()
{
    return {
        {"partner saved as the default",
         [](Megszakitas &t) {
             t.c().vegrehajtas(QStringLiteral("DELETE FROM UGYFEL"));
             t.c().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES, ALAPERTELMEZETT) VALUES ('B', 'Régi Partner', 'T')"));
         },
         [](Megszakitas &t) {
             TorzsSzerkeszto sz(*t.mm, {.tabla = TorzsTabla::Ugyfel, .egyesNev = QStringLiteral("Partner")});
             TorzsAdat a;
             ASSERT_TRUE(sz.megnyitas(a));
             a.megnevezes = QStringLiteral("Új Partner");
             a.felajanlas = 1;
             a.alapertelmezett = true;
             if (sz.ellenorzes(a) == TorzsMezo::Nincs) sz.mentes(a);
         },
         [](Megszakitas &t) { return t.partnerek(); }},
        {"names imported from a workbook",
         [](Megszakitas &t) { t.c().vegrehajtas(QStringLiteral("DELETE FROM UGYFEL")); },
         [](Megszakitas &t) {
             TorzsImport imp(*t.mm, TorzsTabla::Ugyfel);
             const QString fajl = QStringLiteral(ZSK_TESZT_ADAT "/nevek.xlsx");
             ASSERT_TRUE(imp.fajlEllenorzes(fajl).isEmpty());
             ASSERT_TRUE(imp.beolvasas({fajl, 2, 11, QStringLiteral("C"), 2}));
             imp.beemeles();
         },
         [](Megszakitas &t) { return t.partnerek(); }},
        {"invoices imported from a workbook as vouchers",
         [](Megszakitas &t) {
             for (const char *tabla : {"PENZMOZGASOK", "UGYFEL", "SZOVEGTORZS"})
                 t.c().vegrehajtas(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla));
             t.c().vegrehajtas(QStringLiteral("DELETE FROM JOGCIM WHERE MEGNEVEZES = ?"), {QStringLiteral("Kimenő számla kiegy.")});
             t.mm->be.penztarId = t.penztarId;
         },
         [](Megszakitas &t) {
             AdatImport imp(*t.mm, AdatImportMod::Kimeno);
             if (!imp.megnyitas()) return;
             const QString fajl = QStringLiteral(ZSK_TESZT_ADAT "/szamlak.xlsx");
             ASSERT_TRUE(imp.fajlEllenorzes(fajl).isEmpty());
             AdatImport::Beallitasok b;
             b.ut = fajl;
             b.elsoSor = 2;
             b.utolsoSor = 10;
             const std::pair<AdatOszlop, const char *> oszlopok[] = {
                 {AdatOszlop::Datum, "A"}, {AdatOszlop::Partner, "B"}, {AdatOszlop::Bizonylatszam, "C"}, {AdatOszlop::Brutto, "D"}, {AdatOszlop::Penznem, "E"}};
             for (const auto &[o, betu] : oszlopok) b.oszlop(o) = QString::fromLatin1(betu);
             if (imp.beolvasas(b)) imp.beemeles();
         },
         [](Megszakitas &t) { return t.importAllapot(); }},
        {"downloaded rates stored",
         [](Megszakitas &t) {
             t.c().vegrehajtas(QStringLiteral("DELETE FROM ARFOLYAM"));
             t.c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET PENZNEM = 'EUR' WHERE ID = ?"), {t.penztarId});
             t.c().vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, 390.5)"), {QDate(2024, 3, 4)});
         },
         [](Megszakitas &t) {
             OldalLetolto l;
             ArfolyamLetoltesKezi(*t.mm, 2024, l);
         },
         [](Megszakitas &t) { return t.arfolyamok(); }},
    };
}

std::vector<Muvelet> Megszakitas::belepesMuveletek()
{
    return {
        {"switch to another company",
         [](Megszakitas &t) { t.cegValtasAlaphelyzet(); },
         [](Megszakitas &t) {
             CegValtasa(*t.mm, [&t](Munkamenet &m) {
                 m.be.cegId = t.masikCegId;
                 return true;
             }, {}, nullptr);
         },
         [](Megszakitas &t) { return t.cegAllapot(); }},
    };
}

// On the server the rights and the accounts change together with the roles
// and memberships that keep them: whole or not at all.
std::vector<Muvelet> Megszakitas::jogMuveletek()
{
    return {
        {"rights saved with the server's memberships",
         [](Megszakitas &t) { t.teljesJogAlaphelyzet(); },
         [](Megszakitas &t) {
             JogosultsagSzerkeszto sz(*t.modul, t.kataId, t.cegId);
             sz.betoltes(t.cegId);
             sz.beallitas(Jog::Torzs(QStringLiteral("UGYFEL"), QStringLiteral("UJ")), false);
             for (size_t i = 0; i < sz.penztarak().size(); ++i)
                 if (sz.penztarak()[i].kulcs == QString::number(t.penztarId)) sz.penztarBeallitas(i, false);
             sz.mentes();
         },
         [](Megszakitas &t) { return t.jogAllapot(); }},
        {"company denied, with every right in it and the user's sessions there",
         [](Megszakitas &t) { t.teljesJogAlaphelyzet(); },
         [](Megszakitas &t) {
             JogosultsagSzerkeszto sz(*t.modul, t.kataId, t.cegId);
             sz.betoltes(t.cegId);
             sz.beallitas(Jog::CegBelepes(), false);
             sz.mentes();
         },
         [](Megszakitas &t) { return t.jogAllapot(); }},
        {"account saved with its role",
         [](Megszakitas &t) {
             t.szerepkorAlaphelyzet();
             const QVariant id = t.modul->rendszer().egyErtek(QStringLiteral("SELECT ID FROM FELHASZNALOK WHERE LOGINNAME = 'toth'"));
             if (id.isValid()) FelhasznaloSzerepkorTorlese(t.modul->rendszer(), id.toInt());
             t.modul->rendszer().vegrehajtas(QStringLiteral("DELETE FROM FELHASZNALOK WHERE LOGINNAME = 'toth'"));
         },
         [](Megszakitas &t) {
             FelhasznaloSzerkeszto sz(t.modul->rendszer(), 1);
             sz.kiszolgalo(*t.modul);
             if (!sz.betoltes(0)) return;
             FelhasznaloBevitel b = sz.kezdo();
             b.login = QStringLiteral("toth");
             b.teljesNev = QStringLiteral("Tóth Tamás");
             b.jelszo = b.jelszoIsmet = QStringLiteral("Tóth-1");
             sz.mentes(b);
         },
         [](Megszakitas &t) { return t.fiokAllapot(); }},
    };
}

void Megszakitas::vizsgalat(const std::vector<Muvelet> &muveletek)
{
    ProgramHibaKezelo h(*modul);
    bool leallt = false;
    h.leallitas = [&] { leallt = true; };
    KapcsolatHelyreallitoBeallitas([&h](Kapcsolat &k) { return h.ismetlesElott(k); });
    const QString figyelem = QStringLiteral("FIGYELEM! Megszakadt a hálózati kapcsolat a kiszolgálóval (");
    const QString helyreallt = QStringLiteral("A hálózati kapcsolat helyreállítása sikeresen befejeződött!");
    const QString nemFejezodott = QStringLiteral("A kapcsolat megszakadásakor folyamatban lévő művelet nem fejeződött be, "
                                                 "adatai nem lettek elmentve. Kérem, ismételje meg a műveletet!");

    for (const Muvelet &m : muveletek) {
        SCOPED_TRACE(m.nev);
        // Uncut: how many statements it runs, and what it leaves.
        m.alaphelyzet(*this);
        const QStringList elotte = m.allapot(*this);
        uzenetek.torles();
        vagasBeallitas(0);
        m.futtatas(*this);
        Kapcsolat::utasitasElott = nullptr;
        const int utasitasok = szamlalo;
        const QStringList utana = m.allapot(*this);
        // Only what the operation says on success, never a warning.
        const QStringList rendben = uzenetek.szovegek();
        for (const Uzenet &u : uzenetek.uzenetek) ASSERT_EQ(u.tipus, Uzenet::Tajekoztatas) << u.szoveg.toStdString();
        ASSERT_NE(elotte, utana);
        ASSERT_EQ(elotte.size(), utana.size());
        ASSERT_GT(utasitasok, 0);

        const std::vector<Vagas> modok = motor() == Motor::Postgres ? std::vector<Vagas>{Vagas::Szerver}
                                                                    : std::vector<Vagas>{Vagas::Athelyezes, Vagas::IrasHiba};
        for (Vagas mod : modok) {
        for (int n = 1; n <= utasitasok; ++n) {
            SCOPED_TRACE(n);
            SCOPED_TRACE(mod == Vagas::IrasHiba ? "writes refused" : "");
            m.alaphelyzet(*this);
            uzenetek.torles();
            vagasBeallitas(n, mod);
            try {
                m.futtatas(*this);
            } catch (...) {
                // What the application's event loop does with it.
                h.kezel(std::current_exception());
            }
            Kapcsolat::utasitasElott = nullptr;
            IrasHiba(0);
            ASSERT_TRUE(vagva);
            const QStringList sz = uzenetek.szovegek();
            const QString osszes = sz.join(u'|');
            if (mod == Vagas::Szerver) {
                ASSERT_FALSE(sz.isEmpty());
                EXPECT_TRUE(sz.first().startsWith(figyelem)) << osszes.toStdString();
                EXPECT_TRUE(sz.contains(helyreallt)) << osszes.toStdString();
                EXPECT_EQ(sz.contains(nemFejezodott), !m.ismetli) << osszes.toStdString();
            } else if (mod == Vagas::Athelyezes) {
                fajlVissza();
                ASSERT_FALSE(sz.isEmpty());
                EXPECT_EQ(uzenetek.uzenetek.size(), 1u) << osszes.toStdString();
                EXPECT_TRUE(sz.first().startsWith(QStringLiteral("Az adatbázisfájl nem használható:"))) << osszes.toStdString();
                EXPECT_TRUE(sz.first().contains(QStringLiteral("törölték, átnevezték vagy áthelyezték"))) << osszes.toStdString();
            } else if (!sz.isEmpty()) {
                // Nothing to say when nothing was written after the cut.
                EXPECT_EQ(uzenetek.uzenetek.size(), 1u) << osszes.toStdString();
                EXPECT_TRUE(sz.first().startsWith(QStringLiteral("Az adatbázisfájl nem használható:\r\n") + modul->adatok.adatmappa))
                    << osszes.toStdString();
                EXPECT_TRUE(sz.first().contains(QStringLiteral("\r\n\r\nA hiba oka: "))) << osszes.toStdString();
            }
            EXPECT_FALSE(leallt);
            const QStringList most = m.allapot(*this);
            ASSERT_EQ(most.size(), utana.size());
            if ((m.ismetli && mod == Vagas::Szerver) || (mod == Vagas::IrasHiba && sz.isEmpty())) {
                EXPECT_EQ(most, utana);
            } else {
                for (qsizetype i = 0; i < most.size(); ++i)
                    EXPECT_TRUE(most[i] == elotte[i] || most[i] == utana[i]) << i << ": " << most[i].toStdString();
            }
        }
        }

        // The next attempt works.
        m.alaphelyzet(*this);
        uzenetek.torles();
        m.futtatas(*this);
        EXPECT_EQ(uzenetek.szovegek(), rendben);
        EXPECT_EQ(m.allapot(*this), utana);
    }
}

TEST_P(Megszakitas, SettingsAndVouchers) { vizsgalat(bizonylatMuveletek()); }
TEST_P(Megszakitas, Companies) { vizsgalat(cegMuveletek()); }
TEST_P(Megszakitas, MasterData) { vizsgalat(torzsMuveletek()); }
TEST_P(Megszakitas, CompanyEntry) { vizsgalat(belepesMuveletek()); }
TEST_P(Megszakitas, ServerRights)
{
    if (motor() != Motor::Postgres) GTEST_SKIP() << "roles are the server engine's";
    vizsgalat(jogMuveletek());
}

ZSK_MINDKET_MOTORON(Megszakitas);
