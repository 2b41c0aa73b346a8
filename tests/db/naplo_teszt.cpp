// The change log on both engines: the canonical hash, the rows the triggers
// write with who and where, a chain changed behind the program's back found
// with the row that breaks, and on the server what a program role may do.
#include "db/naplo.h"
#include "db/sema.h"
#include "tests/support/teszt.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

#include <sqlite3.h>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Two rows whose hashes were worked out by hand from the definition (SHA-256
// of the previous hash and of the hex SHA-256 of the length-prefixed fields).
NaploSor elsoMinta()
{
    NaploSor s;
    s.sorszam = 1;
    s.ido = QStringLiteral("2024-03-07 10:00:00.000");
    s.felhasznalo = QStringLiteral("kovacs");
    s.gep = QStringLiteral("GÉP-1");
    s.ceg = QStringLiteral("Próba Kft.");
    s.esemeny = QStringLiteral("Bizonylat rögzítése");
    s.tabla = QStringLiteral("PENZMOZGASOK");
    s.azonosito = 7;
    s.penztarId = 1;
    s.utana = QStringLiteral("{\"id\":7,\"ugyfelnev\":\"Árvíztűrő\"}");
    return s;
}

NaploSor masodikMinta()
{
    NaploSor s;
    s.sorszam = 2;
    s.ido = QStringLiteral("2024-03-07 10:00:01.000");
    s.szerep = QStringLiteral("zsk");
    s.cim = QStringLiteral("127.0.0.1");
    s.esemeny = QStringLiteral("Mentés");
    s.penztarId = -3;
    s.leiras = QStringLiteral("x:y");
    return s;
}

const QString kElsoHash = QStringLiteral("c256917ccef14826ffc8cee37526531c91defd92748f7b649b10d3078b910b92");
const QString kMasodikHash = QStringLiteral("ff011b9a54d371a93d135e3faa2496a8067ec1a5113e69f805855b933fc3839c");

} // namespace

TEST(NaploHash, CanonicalContentAndChainAsDefined)
{
    const NaploSor a = elsoMinta();
    EXPECT_EQ(QString::fromUtf8(NaploTartalom(a)),
              QStringLiteral("1:123:2024-03-07 10:00:00.0006:kovacs0:0:6:GÉP-111:Próba Kft.22:Bizonylat rögzítése12:PENZMOZGASOK1:71:10:0:"
                             "36:{\"id\":7,\"ugyfelnev\":\"Árvíztűrő\"}"));
    EXPECT_EQ(NaploHashSzamitas(NaploKezdoHash(), a), kElsoHash);
    EXPECT_EQ(NaploHashSzamitas(kElsoHash, masodikMinta()), kMasodikHash);
    // A field's bytes moving into its neighbour changes the content.
    NaploSor b = a;
    b.felhasznalo = QStringLiteral("kovac");
    b.szerep = QStringLiteral("s");
    EXPECT_NE(NaploHashSzamitas(NaploKezdoHash(), b), kElsoHash);
}

class Naplo : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        NaploKornyezetBeallitas({QStringLiteral("kovacs"), QStringLiteral("PÉNZTÁR-GÉP"), QStringLiteral("Próba Kft.")});
        cegNyitas(*modul);
    }
    void TearDown() override
    {
        NaploKornyezetBeallitas({});
        MotorTeszt::TearDown();
    }
    Kapcsolat &c() { return modul->ceges(); }
    qint64 sorok() { return c().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO")).toLongLong(); }
    NaploSor sor(qint64 n)
    {
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT %1 FROM NAPLO WHERE SORSZAM = ?").arg(NaploOszlopLista()), {n});
        return q.next() ? NaploSorLekerdezesbol(q) : NaploSor();
    }
    void kezzel(const QString &sql, const QVariantList &ertekek = {}) { NaplotKezzelIr(c(), sql, ertekek); }
    void partnerek(int n)
    {
        for (int i = 0; i < n; ++i)
            c().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', ?)"), {QStringLiteral("Partner %1").arg(++m_partner)});
    }
    int m_partner = 0;
};
ZSK_MINDKET_MOTORON(Naplo);

TEST_P(Naplo, TheEngineHashesAsTheProgramDoes)
{
    // The engine's own function over the same fields gives the same hash.
    const NaploSor a = elsoMinta();
    const QString sql = motor() == Motor::Sqlite
        ? QStringLiteral("SELECT NAPLO_HASH(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        : QStringLiteral("SELECT naplo_hash(?, CAST(? AS bigint), ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS bigint), CAST(? AS integer), ?, ?, ?)");
    EXPECT_EQ(c().egyErtek(sql, {NaploKezdoHash(), a.sorszam, a.ido, a.felhasznalo, a.szerep, a.cim, a.gep, a.ceg, a.esemeny, a.tabla,
                                 a.azonosito, a.penztarId, a.leiras, a.elotte, a.utana})
                  .toString(),
              kElsoHash);
}

TEST_P(Naplo, TriggersWriteEveryChangeWithWhoAndWhere)
{
    const qint64 elotte = sorok();
    const qint64 id = c().beszuras(QStringLiteral("INSERT INTO JOGCIM (TIPUS, MEGNEVEZES) VALUES ('B', 'Bérleti díj')"));
    c().vegrehajtas(QStringLiteral("UPDATE JOGCIM SET MEGNEVEZES = 'bérleti díj', BUILDNO = BUILDNO + 1 WHERE ID = ?"), {id});
    c().vegrehajtas(QStringLiteral("DELETE FROM JOGCIM WHERE ID = ?"), {id});
    ASSERT_EQ(sorok(), elotte + 3);

    const NaploSor uj = sor(elotte + 1), mod = sor(elotte + 2), tor = sor(elotte + 3);
    EXPECT_EQ(uj.esemeny, QStringLiteral("Jogcím felvétele"));
    // A change of letter case alone is a change.
    EXPECT_EQ(mod.esemeny, QStringLiteral("Jogcím módosítása"));
    EXPECT_EQ(tor.esemeny, QStringLiteral("Jogcím törlése"));
    for (const NaploSor &s : {uj, mod, tor}) {
        EXPECT_EQ(s.tabla, QStringLiteral("JOGCIM"));
        EXPECT_EQ(s.azonosito, id);
        EXPECT_EQ(s.felhasznalo, QStringLiteral("kovacs"));
        EXPECT_EQ(s.gep, QStringLiteral("PÉNZTÁR-GÉP"));
        EXPECT_EQ(s.ceg, QStringLiteral("Próba Kft."));
        // UTC in one fixed form on both engines; shown in local time.
        static const QRegularExpression utc(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z$"));
        EXPECT_TRUE(utc.match(s.ido).hasMatch()) << s.ido.toStdString();
        EXPECT_LT(std::abs(NaploIdo(s.ido).secsTo(QDateTime::currentDateTime())), 60) << s.ido.toStdString();
        if (motor() == Motor::Postgres) {
            EXPECT_EQ(s.szerep, qEnvironmentVariable("ZSK_TESZT_PG_USER"));
            EXPECT_FALSE(s.cim.isEmpty());
        }
    }
    const auto json = [](const QString &s) { return QJsonDocument::fromJson(s.toUtf8()).object(); };
    EXPECT_TRUE(uj.elotte.isEmpty());
    EXPECT_EQ(json(uj.utana).value(QStringLiteral("megnevezes")).toString(), QStringLiteral("Bérleti díj"));
    EXPECT_EQ(json(mod.elotte).value(QStringLiteral("megnevezes")).toString(), QStringLiteral("Bérleti díj"));
    EXPECT_EQ(json(mod.utana).value(QStringLiteral("megnevezes")).toString(), QStringLiteral("bérleti díj"));
    EXPECT_EQ(json(mod.utana).keys().size(), 5);
    EXPECT_TRUE(tor.utana.isEmpty());

    // The log's rows stay as written, whoever asks.
    for (const char *sql : {"UPDATE NAPLO SET LEIRAS = 'x' WHERE SORSZAM = 1", "DELETE FROM NAPLO WHERE SORSZAM = 1"})
        EXPECT_THROW(c().vegrehajtas(QString::fromLatin1(sql)), AdatbazisHiba) << sql;
    const NaploEllenorzesEredmeny e = NaploLancEllenorzes(c(), {});
    EXPECT_TRUE(e.ep) << e.hibaOka.toStdString();
    EXPECT_EQ(e.fej, NaploFejLekerdezes(c()));
    EXPECT_EQ(e.sorok, sorok());
}

TEST_P(Naplo, ARowChangedBehindTheProgramIsNamed)
{
    partnerek(6);
    const NaploFej fej = NaploFejLekerdezes(c());
    ASSERT_GE(fej.sorszam, 6);
    const qint64 cel = fej.sorszam - 3;
    kezzel(QStringLiteral("UPDATE NAPLO SET UTANA = ? WHERE SORSZAM = ?"), {QStringLiteral("{\"megnevezes\":\"Hamis\"}"), cel});
    NaploEllenorzesEredmeny e = NaploLancEllenorzes(c(), {});
    EXPECT_FALSE(e.ep);
    EXPECT_FALSE(e.fejSzerint);
    EXPECT_EQ(e.elsoHibas, cel);
    ASSERT_TRUE(e.hibasSor.has_value());
    EXPECT_EQ(e.hibasSor->esemeny, QStringLiteral("Partner felvétele"));
    EXPECT_TRUE(NaploEllenorzesSzoveg(e).contains(QStringLiteral("Az első hibás sor: %1.").arg(cel)));
}

TEST_P(Naplo, ARewrittenOrShortenedChainIsFoundByTheHeadsKnown)
{
    partnerek(5);
    const NaploFej nyomtatott = NaploFejLekerdezes(c());
    partnerek(2);
    const std::vector<IsmertFej> fejek{{QStringLiteral("A pénztárjelentés"), nyomtatott}};
    ASSERT_TRUE(NaploLancEllenorzes(c(), fejek).ep) << NaploEllenorzesSzoveg(NaploLancEllenorzes(c(), fejek)).toStdString();

    // Row 3 rewritten and every hash after it made anew: the chain alone verifies.
    const qint64 cel = 3;
    NaploSor s = sor(cel);
    s.leiras = QStringLiteral("átírva");
    QString elozo = sor(cel - 1).hash;
    const qint64 utolso = NaploFejLekerdezes(c()).sorszam;
    for (qint64 n = cel; n <= utolso; ++n) {
        NaploSor r = n == cel ? s : sor(n);
        r.hash = NaploHashSzamitas(elozo, r);
        kezzel(QStringLiteral("UPDATE NAPLO SET LEIRAS = ?, HASH = ? WHERE SORSZAM = ?"), {r.leiras, r.hash, n});
        elozo = r.hash;
    }
    EXPECT_TRUE(NaploLancEllenorzes(c(), {}).ep);
    NaploEllenorzesEredmeny e = NaploLancEllenorzes(c(), fejek);
    EXPECT_FALSE(e.ep);
    EXPECT_TRUE(e.fejSzerint);
    EXPECT_EQ(e.elsoHibas, nyomtatott.sorszam);
    ASSERT_EQ(e.fejek.size(), 1u);
    EXPECT_TRUE(e.fejek[0].megvan);
    EXPECT_FALSE(e.fejek[0].egyezik);

    // The last rows removed: the head names a row the log no longer has.
    kezzel(QStringLiteral("DELETE FROM NAPLO WHERE SORSZAM >= ?"), {nyomtatott.sorszam - 1});
    e = NaploLancEllenorzes(c(), fejek);
    EXPECT_FALSE(e.ep);
    EXPECT_EQ(e.elsoHibas, nyomtatott.sorszam - 1);
    EXPECT_FALSE(e.fejek[0].megvan);
}

TEST_P(Naplo, TheHeadOfAnEmptyLogStandsBeforeEveryChain)
{
    // A backup of a log without rows records "0:000...": true of the log at any length later.
    const struct {
        NaploFej fej;
        bool ep;
    } esetek[] = {{{0, NaploKezdoHash()}, true}, {{0, QString(64, u'f')}, false}};
    for (int hossz : {0, 3}) {
        partnerek(hossz);
        for (const auto &e : esetek) {
            const NaploEllenorzesEredmeny r = NaploLancEllenorzes(c(), {{QStringLiteral("Mentés"), e.fej}});
            EXPECT_EQ(r.ep, e.ep) << hossz << ' ' << NaploFejSzoveg(e.fej).toStdString() << '\n' << NaploEllenorzesSzoveg(r).toStdString();
        }
    }
}

TEST_P(Naplo, TheCheckIsLoggedAndHeadsComeFromTheLogAndThisComputer)
{
    partnerek(2);
    const NaploFej f = NaploFejLekerdezes(c());
    NaploFejRogzites(c().adatbazis(), QStringLiteral("Pénztárjelentés 2024-3-7-N1"), f);
    NaploIras(c(), {NaploEsemeny::Mentes(), QStringLiteral("x.grm"),
                    QStringLiteral("{\"fej\":\"%1\",\"info\":\"%2\"}").arg(NaploFejSzoveg(f), ut(QStringLiteral("nincs.gri")))});
    const std::vector<IsmertFej> fejek = NaploIsmertFejek(c());
    ASSERT_EQ(fejek.size(), 2u);
    for (const IsmertFej &i : fejek) EXPECT_EQ(i.fej, f);
    const qint64 elotte = sorok();
    const NaploEllenorzesEredmeny e = NaploEllenorzesFuttatas(c());
    EXPECT_TRUE(e.ep) << e.hibaOka.toStdString();
    ASSERT_EQ(sorok(), elotte + 1);
    EXPECT_EQ(sor(elotte + 1).esemeny, NaploEsemeny::Ellenorzes());
    EXPECT_TRUE(NaploNaprakesz(c(), false));
}

TEST_P(Naplo, TheProgramWritesOnlyItsOwnEventsDirectly)
{
    // What a voucher, a desk, a user or a right went through only the triggers tell.
    const qint64 elotte = sorok();
    for (const QString &e : {QStringLiteral("Bizonylat módosítása"), QStringLiteral("Felhasználó létrehozása"), QStringLiteral("Jogosultság tiltása"),
                             QStringLiteral("mentés"), QString()})
        EXPECT_THROW(NaploIras(c(), {e, QStringLiteral("hamis"), QStringLiteral("{\"id\":1}"), QStringLiteral("PENZMOZGASOK"), 1, 1}), AdatbazisHiba)
            << e.toStdString();
    EXPECT_EQ(sorok(), elotte);
    for (const QString &e : NaploKozvetlenEsemenyek()) NaploIras(c(), {e, QStringLiteral("próba")});
    EXPECT_EQ(sorok(), elotte + qint64(NaploKozvetlenEsemenyek().size()));
    EXPECT_TRUE(NaploLancEllenorzes(c(), {}).ep);
}

TEST_P(Naplo, AProgramRoleWritesThroughTheLogButCannotRewriteIt)
{
    if (motor() != Motor::Postgres) GTEST_SKIP() << "roles are the server's";
    const QString szerep = QStringLiteral("zsk_naplo_proba_iro");
    Kapcsolat &sz = modul->szerver();
    ASSERT_TRUE(sz.kapcsolodas(adatok(), QStringLiteral("postgres")));
    sz.probal(QStringLiteral("DROP OWNED BY %1").arg(szerep));
    sz.probal(QStringLiteral("DROP ROLE IF EXISTS %1").arg(szerep));
    sz.koteg(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'proba_pw'").arg(szerep));
    c().koteg(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE ON UGYFEL, PENZMOZGASOK TO %1").arg(szerep));
    c().koteg(QStringLiteral("GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO %1").arg(szerep));
    NaploJogokBeallitasa(c(), szerep);

    KapcsolatAdatok a = adatok();
    a.felhasznalo = szerep;
    a.jelszo = QStringLiteral("proba_pw");
    {
        Kapcsolat iro(KapcsolatSzerep::Ceges, QStringLiteral("zsk_naplo_proba"));
        ASSERT_TRUE(iro.kapcsolodas(a, c().adatbazis()));
        iro.vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Szerepből')"));
        EXPECT_EQ(iro.egyErtek(QStringLiteral("SELECT SZEREP FROM NAPLO ORDER BY SORSZAM DESC LIMIT 1")).toString(), szerep);
        for (const char *sql : {"UPDATE NAPLO SET LEIRAS = 'x'", "DELETE FROM NAPLO", "TRUNCATE NAPLO",
                                "INSERT INTO NAPLO SELECT * FROM NAPLO", "ALTER TABLE NAPLO DISABLE TRIGGER ALL"})
            EXPECT_FALSE(iro.probal(QString::fromLatin1(sql))) << sql;
        // What it may write goes through the log's own functions.
        NaploIras(iro, {NaploEsemeny::Mentes(), QStringLiteral("próba")});
        iro.bontas();
    }
    EXPECT_TRUE(NaploLancEllenorzes(c(), {}).ep);
    // The login that set it up is no member of the log's role any more.
    EXPECT_FALSE(c().egyErtek(QStringLiteral("SELECT pg_has_role(current_user, 'zsk_naplo', 'MEMBER')")).toBool());
    // What the log's role granted only it can take back.
    c().koteg(QStringLiteral("GRANT zsk_naplo TO CURRENT_USER"));
    c().koteg(QStringLiteral("SET ROLE zsk_naplo"));
    c().koteg(QStringLiteral("REVOKE ALL ON NAPLO, NAPLO_UJ FROM %1").arg(szerep));
    c().koteg(QStringLiteral("RESET ROLE"));
    c().koteg(QStringLiteral("REVOKE zsk_naplo FROM CURRENT_USER"));
    c().koteg(QStringLiteral("REVOKE ALL ON UGYFEL, PENZMOZGASOK FROM %1").arg(szerep));
    c().koteg(QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA public FROM %1").arg(szerep));
    EXPECT_TRUE(sz.probal(QStringLiteral("DROP ROLE %1").arg(szerep)));
}

namespace {
// A clock that moves on at every reading.
class LepoOra : public Ora {
public:
    QDateTime most() const override { return m_ido = m_ido.addMSecs(1); }
private:
    mutable QDateTime m_ido = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
};
} // namespace

TEST_P(Naplo, TheTimeStoredIsTheTimeHashed)
{
    LepoOra o;
    OraBeallitas(&o);
    partnerek(5);
    OraBeallitas(nullptr);
    const NaploEllenorzesEredmeny e = NaploLancEllenorzes(c(), {});
    EXPECT_TRUE(e.ep) << NaploEllenorzesSzoveg(e).toStdString();
}
