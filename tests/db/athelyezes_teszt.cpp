// Moving an installation between the embedded engine and the server: a round
// trip compared table by table, and every failure leaving the source as it was
// and nothing of the move on the target.
#include "bench/generator.h"
#include "db/athelyezes.h"
#include "db/naplo.h"
#include "db/sema.h"
#include "tests/support/teszt.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <map>

using namespace zsk;
using namespace zsk::teszt;

namespace {

using Tartalom = std::map<QString, QStringList>;

// One value as text both engines give alike (a timestamp of the embedded
// engine is its text, with a "T" or a space, with or without milliseconds).
QString ertekSzoveg(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 17);
    default: break;
    }
    QString s = v.toString();
    if (s.size() >= 19 && (s[10] == u'T' || s[10] == u' ') && s[4] == u'-' && s[13] == u':') {
        s[10] = u' ';
        if (s.size() == 19) s += QStringLiteral(".000");
    }
    return s;
}

// Every table of every database of an installation, each row as one text, in key order.
Tartalom tartalom(const KapcsolatAdatok &a)
{
    Tartalom t;
    QStringList nevek;
    {
        Kapcsolat r(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_tartalom_r"));
        if (!r.kapcsolodas(a, RendszerAdatbazisNev())) return t;
        nevek = TelepitesAdatbazisai(r);
    }
    for (const QString &nev : nevek) {
        Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("teszt_tartalom"));
        EXPECT_TRUE(k.kapcsolodas(a, nev)) << nev.toStdString();
        for (const QString &tabla : k.tablak()) {
            // The yearly totals are keyed by three columns; the log's rows of the moves themselves stand apart.
            QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT * FROM ") + Azonosito(tabla)
                                       + (tabla == u"PENZMOZGAS_EVOSSZEG" ? QStringLiteral(" ORDER BY 1, 2, 3")
                                          : tabla == u"NAPLO"            ? QStringLiteral(" WHERE ESEMENY <> 'Áthelyezés' ORDER BY 1")
                                                                         : QStringLiteral(" ORDER BY 1")));
            QStringList &sorok = t[nev + u'.' + tabla];
            while (q.next()) {
                QStringList s;
                for (int i = 0; i < q.record().count(); ++i) s << (q.isNull(i) ? QStringLiteral("<NULL>") : ertekSzoveg(q.value(i)));
                sorok << s.join(u'|');
            }
        }
    }
    return t;
}

// The head of the change log of every database of an installation before the
// rows of the moves at its end, each chain checked row by row; `athelyezesek`
// of those rows must end it, the last naming the engines it went between.
std::map<QString, NaploFej> naploFejek(const KapcsolatAdatok &a, int athelyezesek = 0, const QString &irany = QString())
{
    std::map<QString, NaploFej> r;
    QStringList nevek;
    {
        Kapcsolat k(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_naplo_r"));
        if (!k.kapcsolodas(a, RendszerAdatbazisNev())) return r;
        nevek = TelepitesAdatbazisai(k);
    }
    for (const QString &nev : nevek) {
        Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("teszt_naplo"));
        EXPECT_TRUE(k.kapcsolodas(a, nev)) << nev.toStdString();
        const NaploEllenorzesEredmeny e = NaploLancEllenorzes(k, {});
        EXPECT_TRUE(e.ep) << nev.toStdString() << ": " << NaploEllenorzesSzoveg(e).toStdString();
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ESEMENY, LEIRAS FROM NAPLO WHERE SORSZAM > ? ORDER BY SORSZAM"), {e.fej.sorszam - athelyezesek});
        for (int i = 0; i < athelyezesek; ++i) {
            EXPECT_TRUE(q.next()) << nev.toStdString();
            EXPECT_EQ(q.value(0).toString(), NaploEsemeny::Athelyezes()) << nev.toStdString();
            if (i == athelyezesek - 1) {
                EXPECT_TRUE(q.value(1).toString().startsWith(irany)) << q.value(1).toString().toStdString();
            }
        }
        r[nev] = {e.fej.sorszam - athelyezesek,
                  k.egyErtek(QStringLiteral("SELECT HASH FROM NAPLO WHERE SORSZAM = ?"), {e.fej.sorszam - athelyezesek}).toString()};
    }
    return r;
}

QStringList fajlok(const QString &mappa)
{
    return QDir(mappa).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// The server engine is the fixture's engine; the embedded installations live in folders of the test.
class AthelyezesTeszt : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        admin = std::make_unique<Kapcsolat>(KapcsolatSzerep::Szerver, QStringLiteral("teszt_admin"));
        ASSERT_TRUE(admin->kapcsolodas(pg(), QStringLiteral("postgres")));
    }
    void TearDown() override
    {
        Kapcsolat::utasitasElott = nullptr;
        admin.reset();
        MotorTeszt::TearDown();
    }

    KapcsolatAdatok pg() const { return adatok(); }
    KapcsolatAdatok beagyazott(const QString &mappa) const
    {
        KapcsolatAdatok a;
        a.szamitogep = QStringLiteral("TESZTGEP");
        a.szerver = SzerverNormalizalas(QString(), a.szamitogep);
        a.adatmappa = ut(mappa);
        return a;
    }

    // An installation with three companies (one with quotes and accents in its
    // name), users and rights, and vouchers with the values that are easy to get wrong.
    void telepites(const KapcsolatAdatok &a, int bizonylatok = 300)
    {
        AdatModul m;
        m.adatok = a;
        ASSERT_TRUE(AdatbazisMegnyitas(m, m.rendszer(), RendszerAdatbazisNev()));
        ASSERT_TRUE(RendszerTablakEllenorzese(m.rendszer()));
        Kapcsolat &r = m.rendszer();
        const QStringList cegek{QStringLiteral("Első Kft."), QStringLiteral("Kovács \"Öreg\" és Társa Bt.'"), QStringLiteral("Harmadik Zrt.")};
        for (int i = 0; i < cegek.size(); ++i) {
            const QString db = AdatbazisNevKepzes(r, cegek[i]);
            ASSERT_TRUE(AdatbazisMegnyitas(m, m.ceges(), db));
            ASSERT_TRUE(CegesTablakEllenorzese(m.ceges(), {}, true));
            const QVariant mentes = i == 1 ? QVariant(QDateTime(QDate(2025, 1, 31), QTime(23, 59, 58, 123))) : QVariant();
            const qint64 cegId = r.beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS, UTOLSOMENTES) VALUES (?, ?, ?)"), {cegek[i], db, mentes});
            GeneralasBeallitas g;
            g.bizonylatok = bizonylatok * (i + 1);
            g.penztarak = 2;
            g.kiindulas = 7u + unsigned(i);
            BizonylatGeneralas(m.ceges(), g);
            Kapcsolat &c = m.ceges();
            // The extremes of money, a text with the separators of COPY, an exchange rate no decimal shows exactly.
            c.beszuras(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, BEVETEL, KIADAS, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, "
                                      "SZOVEG1, OSSZEG1, PENZTARID, ARFOLYAM, RONTOTT) VALUES ('B', 99999, ?, 0, ?, ?, 'X-1', 'Egyéb', ?, ?, 1, ?, NULL)"),
                       {qint64(922337203685477580LL), QDate(2099, 12, 31), QStringLiteral("Őrült Ügyfél \\ \t tab"),
                        QStringLiteral("sor1\nsor2\r\\N"), qint64(-922337203685477580LL), 0.1 + 0.2});
            c.vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES ('EUR', ?, ?)"), {QDate(2024, 2, 29), 392.123456789012});
            c.vegrehajtas(QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('Próba', NULL)"));
            // A deleted last voucher: its key is not handed out again.
            const qint64 utolso = c.beszuras(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, "
                                                            "PENZTARID) VALUES ('K', 1, ?, 'x', 'x', 'x', 1)"),
                                             {QDate(2024, 1, 1)});
            c.vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID = ?"), {utolso});
            utolsoKulcs[db] = utolso;
            const qint64 f = r.beszuras(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES (?, ?, ?)"),
                                        {QStringLiteral("pénztáros%1").arg(i), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"),
                                         QStringLiteral("Pénztáros Éva")});
            r.vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, 'Zárás')"), {cegId, f});
        }
    }

    int pgAdatbazisok()
    {
        return admin->egyErtek(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname LIKE 'zs\\_kasszak\\_%'")).toInt();
    }

    // Ends the sessions on the database `k` is connected to before the statement
    // that starts with `eleje` and holds `resz`.
    void vagas(const QString &eleje, const QString &resz)
    {
        Kapcsolat::utasitasElott = [this, eleje, resz](Kapcsolat &k, const QString &sql) {
            if (vagva || !sql.startsWith(eleje) || !sql.contains(resz) || k.motor() != Motor::Postgres) return;
            vagva = true;
            admin->lekerdezes(QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity WHERE datname = ? AND pid <> pg_backend_pid()"),
                              {k.adatbazis()});
        };
    }

    std::unique_ptr<Kapcsolat> admin;
    std::map<QString, qint64> utolsoKulcs;
    bool vagva = false;
};

TEST_P(AthelyezesTeszt, OdaEsVisszaMindenTablaEgyezik)
{
    const KapcsolatAdatok forras = beagyazott(QStringLiteral("forras"));
    telepites(forras);
    // A backup's stamp as the embedded engine writes it.
    const auto mentesIdeje = [](const KapcsolatAdatok &a) {
        Kapcsolat r(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_mentes_ideje"));
        EXPECT_TRUE(r.kapcsolodas(a, RendszerAdatbazisNev()));
        QStringList s;
        QSqlQuery q = r.lekerdezes(QStringLiteral("SELECT UTOLSOMENTES FROM CEGEK WHERE UTOLSOMENTES IS NOT NULL ORDER BY ID"));
        while (q.next()) s << q.value(0).toString();
        return s;
    };
    {
        Kapcsolat r(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_mentes_ideje"));
        ASSERT_TRUE(r.kapcsolodas(forras, RendszerAdatbazisNev()));
        r.vegrehajtas(QStringLiteral("UPDATE CEGEK SET UTOLSOMENTES = '2027-01-04 14:45:07' WHERE CEGNEV = 'Első Kft.'"));
    }
    const Tartalom eredeti = tartalom(forras);
    // The system tables and the log, and per company seven tables, the log and the yearly totals (made afresh on the target).
    ASSERT_EQ(eredeti.size(), 4u + 3u * 9u);
    const std::map<QString, NaploFej> fejek = naploFejek(forras);
    for (const auto &[nev, fej] : fejek) EXPECT_GT(fej.sorszam, 0) << nev.toStdString();

    std::vector<AthelyezesAllapot> lepesek;
    AthelyezesEredmeny e = TelepitesAthelyezes(forras, pg(), false, [&](const AthelyezesAllapot &a) { lepesek.push_back(a); });
    ASSERT_TRUE(e.sikerult) << e.hiba.toStdString();
    EXPECT_EQ(e.adatbazisok.size(), 4);
    EXPECT_EQ(e.adatbazisok.first(), RendszerAdatbazisNev());
    EXPECT_EQ(tartalom(pg()), eredeti);
    EXPECT_EQ(tartalom(forras), eredeti);
    // Every change log arrived whole: the target's rows verify, go through the source's head, and the move is their next row.
    EXPECT_EQ(naploFejek(pg(), 1, QStringLiteral("SQLite → PostgreSQL")), fejek);
    EXPECT_EQ(pgAdatbazisok(), 4) << "no temporary database stays";
    // Progress names every database and table.
    EXPECT_TRUE(std::any_of(lepesek.begin(), lepesek.end(), [](const AthelyezesAllapot &a) {
        return a.tabla == u"PENZMOZGASOK" && a.lepes == u"ellenőrzés" && a.adatbazisSorszam == 4 && a.adatbazisokSzama == 4;
    }));

    const KapcsolatAdatok vissza = beagyazott(QStringLiteral("vissza"));
    e = TelepitesAthelyezes(pg(), vissza, false);
    ASSERT_TRUE(e.sikerult) << e.hiba.toStdString();
    EXPECT_EQ(tartalom(vissza), eredeti);
    EXPECT_EQ(naploFejek(vissza, 2, QStringLiteral("PostgreSQL → SQLite")), fejek);
    for (const QString &f : fajlok(vissza.adatmappa)) EXPECT_TRUE(f.endsWith(QStringLiteral(".zskdb"))) << f.toStdString();
    // Back home the stamps read as the engine writes them; a fraction of a second stays where there was one.
    EXPECT_EQ(mentesIdeje(vissza), (QStringList{QStringLiteral("2027-01-04 14:45:07"), QStringLiteral("2025-01-31 23:59:58.123")}));

    // The program opens the moved databases as its own, and new keys follow the source's counter.
    for (const auto &[a, athelyezesek] : {std::pair{pg(), 1}, std::pair{vissza, 2}}) {
        for (const auto &[db, kulcs] : utolsoKulcs) {
            AdatModul m;
            m.adatok = a;
            ASSERT_TRUE(AdatbazisMegnyitas(m, m.ceges(), db));
            ASSERT_TRUE(CegesTablakEllenorzese(m.ceges(), {}, true));
            EXPECT_EQ(m.ceges().beszuras(QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, "
                                                        "PENZTARID) VALUES ('K', 1, ?, 'y', 'y', 'y', 1)"),
                                         {QDate(2024, 1, 2)}),
                      kulcs + 1)
                << MotorNev(a.szerver.motor).toStdString() << " " << db.toStdString();
            // The moved log goes on: the new voucher's row follows the source's head and the rows of the moves.
            const NaploEllenorzesEredmeny n = NaploLancEllenorzes(m.ceges(), {{QStringLiteral("a forrás"), fejek.at(db)}});
            EXPECT_TRUE(n.ep) << NaploEllenorzesSzoveg(n).toStdString();
            EXPECT_EQ(n.fej.sorszam, fejek.at(db).sorszam + athelyezesek + 1);
            // Moved back, the files are this account's alone, as a first start makes them.
            if (a.szerver.motor == Motor::Sqlite) SajatFajlok(a.adatmappa);
        }
    }
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
}

TEST_P(AthelyezesTeszt, KanonikusErtekek)
{
    const struct { char fajta; const char *be; const char *ki; } esetek[] = {
        {'i', "-0042", "-42"}, {'i', "9223372036854775807", "9223372036854775807"}, {'i', "12a", nullptr},
        {'r', "0.30000000000000004", "0.30000000000000004"}, {'r', "392.12345678901200", "392.123456789012"}, {'r', "1e-300", "1e-300"},
        {'r', "Infinity", "Infinity"}, {'r', "x", nullptr},
        {'d', "2024-02-29", "2024-02-29"}, {'d', "2024-02-29T00:00:00", "2024-02-29"}, {'d', "2023-02-29", nullptr}, {'d', "2024.02.29", nullptr},
        {'t', "2025-01-31T23:59:58.123", "2025-01-31 23:59:58.123"}, {'t', "2025-01-31 23:59:58.120000", "2025-01-31 23:59:58.12"},
        {'t', "2025-01-31 23:59:58", "2025-01-31 23:59:58"}, {'t', "2025-01-31T23:59:58.000", "2025-01-31 23:59:58"},
        {'t', "2025-01-31T23:59:58Z", nullptr},
        {'s', "  Árvíztűrő\t", "  Árvíztűrő\t"},
    };
    for (const auto &c : esetek) {
        bool ok = false;
        const QByteArray ki = AthelyezesKanonikus(c.fajta, QByteArray(c.be), &ok);
        EXPECT_EQ(ok, c.ki != nullptr) << c.fajta << " " << c.be;
        if (c.ki) {
            EXPECT_EQ(ki, QByteArray(c.ki)) << c.fajta << " " << c.be;
        }
    }
}

// Refusals before anything is made: the target is untouched, the source too.
TEST_P(AthelyezesTeszt, ElutasitasokAKiszolgalon)
{
    const KapcsolatAdatok forras = beagyazott(QStringLiteral("forras"));
    telepites(forras, 20);
    const Tartalom eredeti = tartalom(forras);

    KapcsolatAdatok elerhetetlen = pg();
    elerhetetlen.szerver = SzerverNormalizalas(QStringLiteral("127.0.0.1\\1"), elerhetetlen.szamitogep);
    KapcsolatAdatok rosszJelszo = pg();
    rosszJelszo.jelszo = QStringLiteral("nem ez");
    KapcsolatAdatok korlatozott = pg();
    korlatozott.felhasznalo = QStringLiteral("zsk_teszt_korlatozott");
    {
        Kapcsolat k(KapcsolatSzerep::Szerver, QStringLiteral("teszt_korlatozott"));
        if (!k.kapcsolodas(korlatozott, QStringLiteral("postgres")))
            GTEST_SKIP() << "the login zsk_teszt_korlatozott (scripts/pg-teszt.sh) is missing from the test cluster";
    }
    const struct { const char *nev; KapcsolatAdatok cel; const char *uzenet; } esetek[] = {
        // The cause in words, the engine's text only as a detail line after it.
        {"unreachable", elerhetetlen, "nem érhető el. Ellenőrizze a kiszolgáló nevét, a portot és a hálózatot!\r\n\r\nA hiba oka: a kiszolgáló nem érhető el"},
        {"bad password", rosszJelszo, "nem fogadta el a bejelentkezést"},
        {"no CREATEDB", korlatozott, "nincs joga adatbázist létrehozni"},
    };
    for (const auto &c : esetek) {
        const AthelyezesEredmeny e = TelepitesAthelyezes(forras, c.cel, true);
        EXPECT_FALSE(e.sikerult) << c.nev;
        EXPECT_TRUE(e.hiba.contains(QString::fromUtf8(c.uzenet))) << c.nev << ": " << e.hiba.toStdString();
        EXPECT_EQ(pgAdatbazisok(), 0) << c.nev;
    }
    EXPECT_EQ(tartalom(forras), eredeti);
}

TEST_P(AthelyezesTeszt, MarLetezoTelepitesCsakMegerositessel)
{
    const KapcsolatAdatok forras = beagyazott(QStringLiteral("forras"));
    telepites(forras, 20);
    ASSERT_TRUE(TelepitesAthelyezes(forras, pg(), false).sikerult);
    // The target moves on by itself; a second move without confirmation leaves it so.
    {
        Kapcsolat r(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_r"));
        ASSERT_TRUE(r.kapcsolodas(pg(), RendszerAdatbazisNev()));
        r.vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET FULLNAME = 'A célon módosítva' WHERE ID = 1"));
    }
    const Tartalom celen = tartalom(pg());
    AthelyezesEredmeny e = TelepitesAthelyezes(forras, pg(), false);
    EXPECT_FALSE(e.sikerult);
    EXPECT_EQ(e.foglalt.size(), 4);
    EXPECT_TRUE(e.hiba.contains(QStringLiteral("megerősítés"))) << e.hiba.toStdString();
    EXPECT_EQ(tartalom(pg()), celen);

    // A login that may create databases but does not own these is refused before any copy.
    KapcsolatAdatok sa = pg();
    sa.felhasznalo = QStringLiteral("sa");
    {
        Kapcsolat k(KapcsolatSzerep::Szerver, QStringLiteral("teszt_sa"));
        if (!k.kapcsolodas(sa, QStringLiteral("postgres")))
            GTEST_SKIP() << "the login sa (scripts/pg-teszt.sh) is missing from the test cluster";
    }
    int allapotok = 0;
    e = TelepitesAthelyezes(forras, sa, true, [&](const AthelyezesAllapot &) { ++allapotok; });
    EXPECT_FALSE(e.sikerult);
    EXPECT_TRUE(e.hiba.contains(QStringLiteral("nem a tulajdonosa"))) << e.hiba.toStdString();
    EXPECT_TRUE(e.hiba.contains(RendszerAdatbazisNev())) << e.hiba.toStdString();
    EXPECT_EQ(allapotok, 0);
    EXPECT_EQ(pgAdatbazisok(), 4);
    EXPECT_EQ(tartalom(pg()), celen);

    // A workstation still signed in on the target is not cut off: the replacement is refused, naming the database.
    {
        Kapcsolat masik(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_masik"));
        ASSERT_TRUE(masik.kapcsolodas(pg(), RendszerAdatbazisNev()));
        masik.egyErtek(QStringLiteral("SELECT count(*) FROM CEGEK"));
        allapotok = 0;
        e = TelepitesAthelyezes(forras, pg(), true, [&](const AthelyezesAllapot &) { ++allapotok; });
        EXPECT_FALSE(e.sikerult);
        EXPECT_TRUE(e.hiba.contains(QStringLiteral("más munkaállomás vagy program használja")) && e.hiba.contains(RendszerAdatbazisNev() + u':'))
            << e.hiba.toStdString();
        EXPECT_EQ(allapotok, 0);
        EXPECT_EQ(masik.egyErtek(QStringLiteral("SELECT count(*) FROM CEGEK")).toInt(), 3) << "the session was left alone";
        EXPECT_EQ(pgAdatbazisok(), 4);
    }
    // Signed out (the server ends the session a moment after the client leaves), the source replaces it.
    for (int i = 0; i < 100 && admin->egyErtek(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname LIKE 'zs\\_kasszak\\_%'")).toInt() > 0; ++i)
        QThread::msleep(50);
    e = TelepitesAthelyezes(forras, pg(), true);
    ASSERT_TRUE(e.sikerult) << e.hiba.toStdString();
    EXPECT_EQ(tartalom(pg()), tartalom(forras));
    EXPECT_EQ(pgAdatbazisok(), 4);
}

TEST_P(AthelyezesTeszt, SerultForrasNemMegyAt)
{
    const KapcsolatAdatok forras = beagyazott(QStringLiteral("forras"));
    telepites(forras, 400);
    QString ceg;
    qint64 lap = 0;
    {
        Kapcsolat r(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_r"));
        ASSERT_TRUE(r.kapcsolodas(forras, RendszerAdatbazisNev()));
        ceg = TelepitesAdatbazisai(r).at(2);
        Kapcsolat c(KapcsolatSzerep::Ceges, QStringLiteral("teszt_c"));
        ASSERT_TRUE(c.kapcsolodas(forras, ceg));
        c.koteg(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // A page of the vouchers' date index: the engine's check reports it as a finding
        // (a damaged page of a table itself stops the check with an error).
        QSqlQuery q = c.lekerdezes(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'IX_PENZMOZGASOK_DATUM' AND pagetype = 'leaf' ORDER BY pageno"));
        QList<qint64> lapok;
        while (q.next()) lapok << q.value(0).toLongLong();
        ASSERT_GT(lapok.size(), 2);
        lap = lapok[lapok.size() / 2];
    }
    // Garbage over that page.
    QFile f(AdatbazisFajl(forras.adatmappa, ceg));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek((lap - 1) * 4096);
    f.write(QByteArray(4096, '\x5a'));
    f.close();

    const AthelyezesEredmeny e = TelepitesAthelyezes(forras, pg(), false);
    EXPECT_FALSE(e.sikerult);
    EXPECT_TRUE(e.hiba.contains(QStringLiteral("épségellenőrzésen")) && e.hiba.contains(ceg)) << e.hiba.toStdString();
    EXPECT_EQ(pgAdatbazisok(), 0);
}

// A copy that does not read back as it was read: the table is named, nothing stays.
TEST_P(AthelyezesTeszt, ElteroMasolatotNemFogadEl)
{
    const KapcsolatAdatok forras = beagyazott(QStringLiteral("forras"));
    telepites(forras, 20);
    for (const bool szerverre : {true, false}) {
        SCOPED_TRACE(szerverre ? "to the server" : "to the embedded engine");
        const KapcsolatAdatok cel = szerverre ? pg() : beagyazott(QStringLiteral("cel"));
        const KapcsolatAdatok honnan = szerverre ? forras : pg();
        if (!szerverre) {
            ASSERT_TRUE(TelepitesAthelyezes(forras, pg(), false).sikerult);
        }
        const int elotte = pgAdatbazisok();
        bool bent = false;
        // Just before the check reads the copy back, a row of it changes.
        Kapcsolat::utasitasElott = [&](Kapcsolat &k, const QString &sql) {
            if (bent || vagva || k.adatok().szerver.motor != cel.szerver.motor || !sql.contains(QStringLiteral("ARFOLYAM"))) return;
            if (!(sql.startsWith(QStringLiteral("COPY ARFOLYAM")) && sql.endsWith(QStringLiteral("TO STDOUT"))) && !sql.startsWith(QStringLiteral("SELECT")))
                return;
            if (k.motor() == Motor::Sqlite && k.tranzakcioban()) return;
            bent = true;
            vagva = k.vegrehajtas(QStringLiteral("UPDATE ARFOLYAM SET ERTEK = ERTEK + 1e-9")) > 0;
            bent = false;
        };
        const AthelyezesEredmeny e = TelepitesAthelyezes(honnan, cel, false);
        Kapcsolat::utasitasElott = nullptr;
        EXPECT_TRUE(vagva);
        vagva = false;
        EXPECT_FALSE(e.sikerult);
        EXPECT_TRUE(e.tabla.endsWith(QStringLiteral(".ARFOLYAM"))) << e.tabla.toStdString();
        EXPECT_TRUE(e.hiba.contains(QStringLiteral("ARFOLYAM táblájának másolata eltér"))) << e.hiba.toStdString();
        if (szerverre) {
            EXPECT_EQ(pgAdatbazisok(), 0);
        } else {
            EXPECT_TRUE(fajlok(cel.adatmappa).isEmpty()) << fajlok(cel.adatmappa).join(u',').toStdString();
        }
        EXPECT_EQ(pgAdatbazisok(), elotte);
    }
}

// The server session ends in the middle of the vouchers, in both directions:
// the move ends with its own message, naming the server, after the target was cleaned.
TEST_P(AthelyezesTeszt, MegszakadtKapcsolat)
{
    const KapcsolatAdatok forras = beagyazott(QStringLiteral("forras"));
    telepites(forras, 200);
    const Tartalom eredeti = tartalom(forras);

    vagas(QStringLiteral("COPY PENZMOZGASOK"), QStringLiteral("FROM STDIN"));
    AthelyezesEredmeny e = TelepitesAthelyezes(forras, pg(), false);
    EXPECT_TRUE(vagva);
    EXPECT_FALSE(e.sikerult);
    EXPECT_TRUE(e.kapcsolatMegszakadt);
    EXPECT_TRUE(e.hiba.contains(QStringLiteral("megszakadt a kapcsolat a cél (PostgreSQL")) && e.hiba.contains(QStringLiteral("nem maradt félkész")))
        << e.hiba.toStdString();
    EXPECT_EQ(pgAdatbazisok(), 0);
    EXPECT_EQ(tartalom(forras), eredeti);

    ASSERT_TRUE(TelepitesAthelyezes(forras, pg(), false).sikerult);
    const Tartalom szerveren = tartalom(pg());
    const KapcsolatAdatok cel = beagyazott(QStringLiteral("cel"));
    vagva = false;
    vagas(QStringLiteral("COPY PENZMOZGASOK"), QStringLiteral("TO STDOUT"));
    e = TelepitesAthelyezes(pg(), cel, false);
    EXPECT_TRUE(vagva);
    EXPECT_TRUE(e.kapcsolatMegszakadt);
    EXPECT_TRUE(e.hiba.contains(QStringLiteral("megszakadt a kapcsolat a forrás (PostgreSQL"))) << e.hiba.toStdString();
    EXPECT_TRUE(fajlok(cel.adatmappa).isEmpty()) << fajlok(cel.adatmappa).join(u',').toStdString();
    EXPECT_FALSE(QFileInfo::exists(cel.adatmappa)) << "the folder the move made goes with its files";
    Kapcsolat::utasitasElott = nullptr;
    EXPECT_EQ(tartalom(pg()), szerveren);
}

// A move back that fails takes away the folders it made for the target, never one that was there.
TEST_P(AthelyezesTeszt, SikertelenVisszahelyezesNemHagyMappat)
{
    KapcsolatAdatok jelszoNelkul = pg();
    jelszoNelkul.jelszo.clear();
    ASSERT_TRUE(QDir().mkpath(ut(QStringLiteral("hely/meglevo"))));
    const auto mappak = [&] {
        QStringList r;
        QDirIterator it(ut(QStringLiteral("hely")), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) r << QDir(ut(QStringLiteral("hely"))).relativeFilePath(it.next());
        return r;
    };
    for (const char *c : {"hely/uj/cel", "hely/meglevo", "hely/meglevo/uj"}) {
        const AthelyezesEredmeny e = TelepitesAthelyezes(jelszoNelkul, beagyazott(QString::fromUtf8(c)), false);
        EXPECT_FALSE(e.sikerult) << c;
        EXPECT_TRUE(e.hiba.contains(QStringLiteral("jelszót kér"))) << c << ": " << e.hiba.toStdString();
        EXPECT_EQ(mappak(), QStringList{QStringLiteral("meglevo")}) << c;
    }
}

// A company added while the move runs is in neither the company list nor the
// copied system database: the target is the source as it was when the move began.
TEST_P(AthelyezesTeszt, KozbenFelvettCegNemMegyAtFelig)
{
    const KapcsolatAdatok forras = beagyazott(QStringLiteral("forras"));
    telepites(forras, 10);
    const Tartalom eredeti = tartalom(forras);
    bool listaOlvasva = false, felveve = false;
    Kapcsolat::utasitasElott = [&](Kapcsolat &k, const QString &sql) {
        if (k.motor() == Motor::Sqlite && sql.contains(QStringLiteral("FROM CEGEK"))) listaOlvasva = true;
        // The next statement on the target, after the list was read: another workstation adds a company.
        if (!listaOlvasva || felveve || k.motor() != Motor::Postgres) return;
        felveve = true;
        Kapcsolat masik(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_masik"));
        ASSERT_TRUE(masik.kapcsolodas(forras, RendszerAdatbazisNev()));
        masik.vegrehajtas(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('Közben Kft.', 'zs_kasszak_Kozben')"));
    };
    const AthelyezesEredmeny e = TelepitesAthelyezes(forras, pg(), false);
    Kapcsolat::utasitasElott = nullptr;
    ASSERT_TRUE(felveve);
    ASSERT_TRUE(e.sikerult) << e.hiba.toStdString();
    EXPECT_EQ(tartalom(pg()), eredeti);
}

// The embedded target's disk fills up half-way (a small file system mounted
// for the test): the message says so, nothing of the move stays on it.
TEST_P(AthelyezesTeszt, BeteltLemezABeepitettCelon)
{
    const KapcsolatAdatok forras = beagyazott(QStringLiteral("forras"));
    telepites(forras, 400);
    ASSERT_TRUE(TelepitesAthelyezes(forras, pg(), false).sikerult);
    const Tartalom szerveren = tartalom(pg());

    const KapcsolatAdatok cel = beagyazott(QStringLiteral("kicsi"));
    ASSERT_TRUE(QDir().mkpath(cel.adatmappa));
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), QStringLiteral("size=600k"),
                                          QStringLiteral("tmpfs"), cel.adatmappa});
    if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
        GTEST_SKIP() << "mounting a small file system needs root: " << mount.readAllStandardError().toStdString();
    struct Leszereles {
        QString hely;
        ~Leszereles() { QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), hely}); }
    } leszereles{cel.adatmappa};

    int adatbazisok = 0;
    const AthelyezesEredmeny e = TelepitesAthelyezes(pg(), cel, false, [&](const AthelyezesAllapot &a) { adatbazisok = qMax(adatbazisok, a.adatbazisSorszam); });
    EXPECT_FALSE(e.sikerult);
    EXPECT_GT(adatbazisok, 1) << "the disk should fill with a company, not at the start";
    EXPECT_TRUE(e.hiba.contains(QStringLiteral("betelt a lemez")) && e.hiba.contains(QStringLiteral("a célon nem maradt félkész adatbázis")))
        << e.hiba.toStdString();
    EXPECT_TRUE(fajlok(cel.adatmappa).isEmpty()) << fajlok(cel.adatmappa).join(u',').toStdString();
    EXPECT_EQ(tartalom(pg()), szerveren);
}

// Another program with the embedded files open stops the move; this program's own connections do not.
TEST_P(AthelyezesTeszt, MasikProgramHasznaljaAForrast)
{
    const KapcsolatAdatok forras = beagyazott(QStringLiteral("forras"));
    telepites(forras, 10);
    Kapcsolat sajat(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_sajat"));
    ASSERT_TRUE(sajat.kapcsolodas(forras, RendszerAdatbazisNev()));
    sajat.egyErtek(QStringLiteral("SELECT count(*) FROM CEGEK"));
    EXPECT_TRUE(MasikProgramHasznalja(forras.adatmappa, {RendszerAdatbazisNev()}).isEmpty());

    // Another program: opens the database, reads, and waits.
    QProcess masik;
    masik.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import sqlite3, sys, time\n"
                                                                               "c = sqlite3.connect(sys.argv[1])\n"
                                                                               "c.execute('SELECT count(*) FROM sqlite_master').fetchall()\n"
                                                                               "print('kesz', flush=True)\n"
                                                                               "time.sleep(30)\n"),
                                            AdatbazisFajl(forras.adatmappa, RendszerAdatbazisNev())});
    if (!masik.waitForStarted(10000)) GTEST_SKIP() << "python3 is needed as the other program";
    ASSERT_TRUE(masik.waitForReadyRead(10000)) << masik.readAllStandardError().toStdString();
    const QStringList foglalt = MasikProgramHasznalja(forras.adatmappa, {RendszerAdatbazisNev()});
    const AthelyezesEredmeny e = TelepitesAthelyezes(forras, pg(), false);
    masik.kill();
    masik.waitForFinished();
    EXPECT_EQ(foglalt, QStringList{RendszerAdatbazisNev()});
    EXPECT_FALSE(e.sikerult);
    EXPECT_TRUE(e.hiba.contains(QStringLiteral("másik futó program használja"))) << e.hiba.toStdString();
    EXPECT_EQ(pgAdatbazisok(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kiszolgalo, AthelyezesTeszt, ::testing::Values(Motor::Postgres), MotorNevado());
