// The change log on both engines: the canonical hash, the rows the triggers
// write with who and where, a chain changed behind the program's back found
// with the row that breaks, and on the server what a program role may do.
#include "db/adatbazis.h"
#include "db/beallitasok.h"
#include "db/jelszo.h"
#include "db/naplo.h"
#include "db/sema.h"
#include "tests/support/teszt.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QUuid>

#include <sqlite3.h>

using namespace zsk;
using namespace zsk::teszt;

namespace {

// Two rows whose hashes were worked out by hand from the definition (SHA-256
// of the previous hash and of the hex SHA-256 of the length-prefixed fields).
NaploSor elsoMinta()
{
    // Only some fields are set. The ones left empty (szerep, cim, leiras, elotte) still take a
    // place in the hashed content as "0:", so this sample also pins down how empty values count.
    // The accented letters are there because lengths are counted in UTF-8 bytes.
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
    // Fills what the first sample leaves empty (szerep, cim, leiras) and leaves out what that one
    // has. The negative penztarId and the colon inside leiras check that a sign and the separator
    // itself go through the length prefixes unharmed.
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

// Kept as literals, not computed, so any change to the field order, the prefixes or the chaining
// shows up here. The second value depends on the first: it is the hash of the second sample with
// kElsoHash as the previous hash.
const QString kElsoHash = QStringLiteral("c256917ccef14826ffc8cee37526531c91defd92748f7b649b10d3078b910b92");
const QString kMasodikHash = QStringLiteral("ff011b9a54d371a93d135e3faa2496a8067ec1a5113e69f805855b933fc3839c");

} // namespace

TEST(NaploHash, CanonicalContentAndChainAsDefined)
{
    // The content is each field as "length:value" with nothing between them, the length in bytes:
    // "GÉP-1" has five letters but six bytes, hence "6:GÉP-1", and "Próba Kft." gives 11. Changing
    // this format would make every log already written fail its check.
    const NaploSor a = elsoMinta();
    EXPECT_EQ(QString::fromUtf8(NaploTartalom(a)),
              QStringLiteral("1:123:2024-03-07 10:00:00.0006:kovacs0:0:6:GÉP-111:Próba Kft.22:Bizonylat rögzítése12:PENZMOZGASOK1:71:10:0:"
                             "36:{\"id\":7,\"ugyfelnev\":\"Árvíztűrő\"}"));
    EXPECT_EQ(NaploHashSzamitas(NaploKezdoHash(), a), kElsoHash);
    EXPECT_EQ(NaploHashSzamitas(kElsoHash, masodikMinta()), kMasodikHash);
    // A field's bytes moving into its neighbour changes the content.
    NaploSor b = a;
    // Joined without lengths, "kovac" and "s" would read the same as "kovacs" and an empty role.
    // With them the content is "5:kovac1:s" instead of "6:kovacs0:", so the hashes differ.
    b.felhasznalo = QStringLiteral("kovac");
    b.szerep = QStringLiteral("s");
    EXPECT_NE(NaploHashSzamitas(NaploKezdoHash(), b), kElsoHash);
}

// Runs each test on a freshly opened company database of the engine given as the parameter.
// Opening it already writes rows to the log, so tests count from the present number of rows or
// from the head, and do not assume an empty NAPLO.
class Naplo : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked about here; otherwise the company would be opened on an engine that isn't
        // ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // Who and where are set before the company is opened, because the opening itself writes
        // the first rows of the log.
        NaploKornyezetBeallitas({QStringLiteral("kovacs"), QStringLiteral("PÉNZTÁR-GÉP"), QStringLiteral("Próba Kft.")});
        cegNyitas(*modul);
    }
    void TearDown() override
    {
        // The environment is set through a free function and would outlive the fixture, so it is
        // emptied for the tests that follow. This runs after a skipped SetUp too.
        NaploKornyezetBeallitas({});
        MotorTeszt::TearDown();
    }
    Kapcsolat &c() { return modul->ceges(); }
    qint64 sorok() { return c().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO")).toLongLong(); }
    // Reads one row by its number, with the column list and the reader taken from the log's own
    // code so that they stay in step. A number without a row gives a default NaploSor, so a
    // missing row shows as a failed comparison in the test and not as a crash.
    NaploSor sor(qint64 n)
    {
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT %1 FROM NAPLO WHERE SORSZAM = ?").arg(NaploOszlopLista()), {n});
        return q.next() ? NaploSorLekerdezesbol(q) : NaploSor();
    }
    // Changes the log itself, as someone working behind the program would. A plain UPDATE or
    // DELETE on NAPLO through vegrehajtas() throws, so tests that damage the log have to come this
    // way.
    void kezzel(const QString &sql, const QVariantList &ertekek = {}) { NaplotKezzelIr(c(), sql, ertekek); }
    void partnerek(int n)
    {
        // Each insert also makes the trigger write one row, so partnerek(n) lengthens the log by
        // n. Zero is allowed and does nothing.
        for (int i = 0; i < n; ++i)
            c().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', ?)"), {QStringLiteral("Partner %1").arg(++m_partner)});
    }
    // Runs on across calls within one test, so names don't repeat: partnerek(5) and then
    // partnerek(2) give Partner 1 to Partner 7.
    int m_partner = 0;
};
ZSK_MINDKET_MOTORON(Naplo);

TEST_P(Naplo, TheEngineHashesAsTheProgramDoes)
{
    // The engine's own function over the same fields gives the same hash.
    const NaploSor a = elsoMinta();
    // Fifteen values: the previous hash, then the fourteen fields in the order of the canonical
    // content. The order of the bound list below must match it exactly. On the server the three
    // whole numbers are cast so that their types fit the function's parameters.
    const QString sql = motor() == Motor::Sqlite
        ? QStringLiteral("SELECT NAPLO_HASH(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        : QStringLiteral("SELECT naplo_hash(?, CAST(? AS bigint), ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS bigint), CAST(? AS integer), ?, ?, ?)");
    QString hash;
    const auto szamitas = [&] {
        // The result goes out through the captured variable because the server's branch runs this
        // lambda inside NaploSzerepkent. If it never ran, hash would stay empty and the comparison
        // at the end would fail.
        hash = c().egyErtek(sql, {NaploKezdoHash(), a.sorszam, a.ido, a.felhasznalo, a.szerep, a.cim, a.gep, a.ceg, a.esemeny, a.tabla,
                                  a.azonosito, a.penztarId, a.leiras, a.elotte, a.utana})
                   .toString();
    };
    // On the server the function is the log's role's alone.
    if (motor() == Motor::Sqlite) szamitas();
    else NaploSzerepkent(c(), szamitas);
    EXPECT_EQ(hash, kElsoHash);
}

TEST_P(Naplo, TriggersWriteEveryChangeWithWhoAndWhere)
{
    // The count serves as the last number too: numbers start at 1 and have no gaps, so with 20
    // rows before, the three changes below are rows 21, 22 and 23.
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
        // Sixty seconds either way leaves room for a slow run but not for a mistake in the time
        // zone: taking the UTC text for local time would be off by whole hours wherever local time
        // isn't UTC.
        EXPECT_LT(std::abs(NaploIdo(s.ido).secsTo(QDateTime::currentDateTime())), 60) << s.ido.toStdString();
        if (motor() == Motor::Postgres) {
            // Only the server has a login and a client address to record, so the role and the
            // address are checked there alone.
            EXPECT_EQ(s.szerep, qEnvironmentVariable("ZSK_TESZT_PG_USER"));
            EXPECT_FALSE(s.cim.isEmpty());
        }
    }
    const auto json = [](const QString &s) { return QJsonDocument::fromJson(s.toUtf8()).object(); };
    // An insert has no state before it and a delete none after it; only a change fills both ELOTTE
    // and UTANA. The states are JSON objects whose keys are the column names in lower case.
    EXPECT_TRUE(uj.elotte.isEmpty());
    EXPECT_EQ(json(uj.utana).value(QStringLiteral("megnevezes")).toString(), QStringLiteral("Bérleti díj"));
    EXPECT_EQ(json(mod.elotte).value(QStringLiteral("megnevezes")).toString(), QStringLiteral("Bérleti díj"));
    EXPECT_EQ(json(mod.utana).value(QStringLiteral("megnevezes")).toString(), QStringLiteral("bérleti díj"));
    EXPECT_EQ(json(mod.utana).keys().size(), 5);
    EXPECT_TRUE(tor.utana.isEmpty());

    // The log's rows stay as written, whoever asks.
    for (const char *sql : {"UPDATE NAPLO SET LEIRAS = 'x' WHERE SORSZAM = 1", "DELETE FROM NAPLO WHERE SORSZAM = 1"})
        EXPECT_THROW(c().vegrehajtas(QString::fromLatin1(sql)), AdatbazisHiba) << sql;
    // With no known heads given, only the chain is judged. It runs after the two refused
    // statements, so it also shows that they left nothing behind, and the check itself adds no
    // row: its count equals the count taken afterwards.
    const NaploEllenorzesEredmeny e = NaploLancEllenorzes(c(), {});
    EXPECT_TRUE(e.ep) << e.hibaOka.toStdString();
    EXPECT_EQ(e.fej, NaploFejLekerdezes(c()));
    EXPECT_EQ(e.sorok, sorok());
}

// A password changes in the system's log as a fact only: neither of its
// stored forms (the program's hash, the server's verifier) is there, and a
// change of either is told.
TEST_P(Naplo, APasswordChangeIsLoggedWithoutItsForms)
{
    // The accounts live in the system's database, which has a NAPLO of its own; the rows counted
    // below are that log's and not the company's.
    rendszerNyitas(*modul);
    Kapcsolat &r = modul->rendszer();
    const int id = TesztFiok(r, QStringLiteral("kata"), QStringLiteral("Kiss Kata"), QStringLiteral("Első-jelszó1"));
    const qint64 elotte = r.egyErtek(QStringLiteral("SELECT max(SORSZAM) FROM NAPLO")).toLongLong();
    const QString uj = QStringLiteral("Második-jelszó2");
    // The first statement changes both stored forms, the second only the server's verifier. Each
    // must give exactly one row that says "módosítva" for the password, which makes the two rows
    // counted below.
    r.vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET PASSWORD = ?, SZERVERJELSZO = ?, BUILDNO = BUILDNO + 1 WHERE ID = ?"),
                  {JelszoTarolt(uj), SzerverJelszoKivonat(uj), id});
    r.vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET SZERVERJELSZO = ? WHERE ID = ?"), {SzerverJelszoKivonat(uj), id});
    QSqlQuery q = r.lekerdezes(QStringLiteral("SELECT ESEMENY, UTANA FROM NAPLO WHERE SORSZAM > ? ORDER BY SORSZAM"), {elotte});
    int sorok = 0;
    while (q.next()) {
        ++sorok;
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("Felhasználó módosítása"));
        EXPECT_EQ(QJsonDocument::fromJson(q.value(1).toString().toUtf8()).object().value(QStringLiteral("jelszo")).toString(), QStringLiteral("módosítva"));
    }
    EXPECT_EQ(sorok, 2);
    EXPECT_EQ(r.egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE TABLA = 'FELHASZNALOK'")).toLongLong(), 4) << "the administrator's row, Kata's, two changes";
    // Looks for the marks that the encoded forms carry in their text, "argon2" in the program's
    // hash and "SCRAM-SHA-256" in the server's verifier, in the states before and after, over the
    // whole log and not just the rows of this change.
    EXPECT_EQ(r.egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE ELOTTE || UTANA LIKE '%argon2%' OR ELOTTE || UTANA LIKE '%SCRAM-SHA-256%'"))
                  .toLongLong(),
              0);
    // The log holds only a word in place of the password, so the comparison of the data with the
    // log must not take that for a difference.
    EXPECT_EQ(NaploEgyeztetes(r).elteresek, 0);
}

TEST_P(Naplo, ARowChangedBehindTheProgramIsNamed)
{
    partnerek(6);
    const NaploFej fej = NaploFejLekerdezes(c());
    ASSERT_GE(fej.sorszam, 6);
    // Three rows follow the target, so the check has to name the row that was altered and not
    // simply the last one.
    const qint64 cel = fej.sorszam - 3;
    // Only UTANA is changed and the stored HASH stays, so the row's content no longer gives its
    // own hash. That is what the check finds, without any head known from outside; hence
    // fejSzerint is false below.
    kezzel(QStringLiteral("UPDATE NAPLO SET UTANA = ? WHERE SORSZAM = ?"), {QStringLiteral("{\"megnevezes\":\"Hamis\"}"), cel});
    NaploEllenorzesEredmeny e = NaploLancEllenorzes(c(), {});
    EXPECT_FALSE(e.ep);
    EXPECT_FALSE(e.fejSzerint);
    EXPECT_EQ(e.elsoHibas, cel);
    ASSERT_TRUE(e.hibasSor.has_value());
    // The event was not touched by the change, so it shows that hibasSor really holds the row of
    // that number.
    EXPECT_EQ(e.hibasSor->esemeny, QStringLiteral("Partner felvétele"));
    EXPECT_TRUE(NaploEllenorzesSzoveg(e).contains(QStringLiteral("Az első hibás sor: %1.").arg(cel)));
}

TEST_P(Naplo, ARewrittenOrShortenedChainIsFoundByTheHeadsKnown)
{
    partnerek(5);
    // The head is taken after five partners and two more are added, so it names a row inside the
    // chain. A known head must hold for a log that has grown since.
    const NaploFej nyomtatott = NaploFejLekerdezes(c());
    partnerek(2);
    const std::vector<IsmertFej> fejek{{QStringLiteral("A pénztárjelentés"), nyomtatott}};
    ASSERT_TRUE(NaploLancEllenorzes(c(), fejek).ep) << NaploEllenorzesSzoveg(NaploLancEllenorzes(c(), fejek)).toStdString();

    // Row 3 rewritten and every hash after it made anew: the chain alone verifies.
    const qint64 cel = 3;
    NaploSor s = sor(cel);
    s.leiras = QStringLiteral("átírva");
    // The chain is picked up from the row before the target, whose hash is still the original one.
    QString elozo = sor(cel - 1).hash;
    const qint64 utolso = NaploFejLekerdezes(c()).sorszam;
    // From row 3 to the end, each row is hashed over the new hash of the row before it and written
    // back. Row 3 comes from the altered copy, the others are read as they stand. Skipping any row
    // would leave a break that the chain check finds by itself, and the test would no longer show
    // what the heads are for.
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
    // The rewritten row is 3, but the head can only tell that the hash at its own number is
    // different. So the first faulty row is the head's number, with the row present (megvan) and
    // its hash not equal (egyezik).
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
        // Two heads with the number 0: only the one with the starting hash is true. The other, all
        // "f", shows that number 0 is not accepted without looking at its hash.
        NaploFej fej;
        bool ep;
    } esetek[] = {{{0, NaploKezdoHash()}, true}, {{0, QString(64, u'f')}, false}};
    // The lengths are partners added on top of the rows the opening wrote, so both heads are tried
    // on the log as opened and again after it has grown by three.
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
    // The same head is left in two places: recorded on this computer, and in the "fej" of a backup
    // row in the log. The backup's information file is named but does not exist, so it adds
    // nothing and exactly two heads come back.
    NaploFejRogzites(c(), QStringLiteral("Pénztárjelentés 2024-3-7-N1"), f);
    NaploIras(c(), {NaploEsemeny::Mentes(), QStringLiteral("x.grm"),
                    QStringLiteral("{\"fej\":\"%1\",\"info\":\"%2\"}").arg(NaploFejSzoveg(f), ut(QStringLiteral("nincs.gri")))});
    const std::vector<IsmertFej> fejek = NaploIsmertFejek(c());
    ASSERT_EQ(fejek.size(), 2u);
    for (const IsmertFej &i : fejek) EXPECT_EQ(i.fej, f);
    const qint64 elotte = sorok();
    // Unlike NaploLancEllenorzes, this one gathers the known heads itself and then writes its
    // result to the log as one row, hence the count of elotte + 1.
    const NaploEllenorzesEredmeny e = NaploEllenorzesFuttatas(c());
    EXPECT_TRUE(e.ep) << e.hibaOka.toStdString();
    ASSERT_EQ(sorok(), elotte + 1);
    EXPECT_EQ(sor(elotte + 1).esemeny, NaploEsemeny::Ellenorzes());
    EXPECT_TRUE(NaploNaprakesz(c(), false));
}

TEST_P(Naplo, HeadsOfAnotherLogOfTheSameNameAreNotCompared)
{
    partnerek(2);
    const NaploFej regi = NaploFejLekerdezes(c());
    const QString regiAzonosito = NaploAzonosito(c());
    NaploFejRogzites(c(), QStringLiteral("Pénztárjelentés"), regi);
    // A backup's information file of that log, and one of a program that named no log's identity.
    auto info = [&](const QString &fajl, const QString &azonosito) {
        QFile f(ut(fajl));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QString t = QStringLiteral("[Mentés információ]\nAdatbázis eredeti neve=%1\n%2=%3\n").arg(c().adatbazis(), NaploFejKulcs(), NaploFejSzoveg(regi));
        if (!azonosito.isEmpty()) t += NaploAzonositoKulcs() + u'=' + azonosito + u'\n';
        f.write(t.toUtf8());
    };
    info(QStringLiteral("regi.gri"), regiAzonosito);
    // One head from this computer's record and one from the file; both belong to the present log.
    ASSERT_EQ(NaploIsmertFejek(c(), m_dir->path()).size(), 2u);

    // The database made anew under the same name (here or in another installation): its log is another one.
    ASSERT_TRUE(OsszesTablaTorlese(c()));
    ASSERT_TRUE(CegesTablakEllenorzese(c(), {}, true));
    partnerek(1);
    EXPECT_NE(NaploAzonosito(c()), regiAzonosito);
    // Both old heads still carry this database's name, but the identity they were stored with is
    // that of the former log. Compared with the new chain they would report a fault where there is
    // none, so they have to be left out.
    EXPECT_TRUE(NaploIsmertFejek(c(), m_dir->path()).empty());
    EXPECT_TRUE(NaploEllenorzesFuttatas(c(), m_dir->path()).ep);
    // A file that names no identity is taken by the database's name, as before.
    info(QStringLiteral("nevtelen.gri"), QString());
    EXPECT_EQ(NaploIsmertFejek(c(), m_dir->path()).size(), 1u);
}

TEST_P(Naplo, ANewLogBeginsWithItsIdentityAndTheStateOfTheData)
{
    // The desk and the titles the new company got came before the log's triggers: the log begins with them.
    const NaploSor elso = sor(1);
    EXPECT_EQ(elso.esemeny, NaploEsemeny::Indulas());
    EXPECT_EQ(elso.tabla, QStringLiteral("NAPLO"));
    const QJsonObject o = QJsonDocument::fromJson(elso.utana.toUtf8()).object();
    // An unreadable text gives a null QUuid, so this checks that the identity is there and is well
    // formed.
    EXPECT_FALSE(QUuid::fromString(o.value(QStringLiteral("azonosito")).toString()).isNull()) << elso.utana.toStdString();
    // False because this database never had a log before; a log made anew in place of a lost one
    // has true here.
    EXPECT_FALSE(o.value(QStringLiteral("hianyzott")).toBool());
    // The log is known by its first row, which that random identity makes its own.
    EXPECT_EQ(NaploAzonosito(c()), elso.hash);
    // One row for each row of every followed table, right after the first.
    const QJsonObject tablak = o.value(QStringLiteral("kezdo_allapot")).toObject();
    // A table without rows has its key as well, with 0, so the number of keys equals the number of
    // followed tables.
    EXPECT_EQ(tablak.keys().size(), NaploKovetettTablak(false).size());
    qint64 adatSorok = 0;
    for (const QString &t : tablak.keys()) {
        const qint64 n = tablak.value(t).toInteger();
        EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE ESEMENY = ? AND TABLA = ?"), {NaploEsemeny::KezdoAllapot(), t}).toLongLong(), n)
            << t.toStdString();
        adatSorok += n;
    }
    EXPECT_GT(tablak.value(QStringLiteral("JOGCIM")).toInteger(), 0);
    EXPECT_EQ(tablak.value(QStringLiteral("PENZTARAK")).toInteger(), 1);
    // The starting rows are adatSorok in number and the last has the number adatSorok + 1, so they
    // fill every number from 2 on with nothing between: ten rows of data would be rows 2 to 11.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT max(SORSZAM) FROM NAPLO WHERE ESEMENY = ?"), {NaploEsemeny::KezdoAllapot()}).toLongLong(), adatSorok + 1);
    // Each told as its trigger tells a change: the desk's state before its first change is its starting state, byte for byte.
    const qint64 desk = c().egyErtek(QStringLiteral("SELECT min(ID) FROM PENZTARAK")).toLongLong();
    const QString kezdo =
        c().egyErtek(QStringLiteral("SELECT UTANA FROM NAPLO WHERE ESEMENY = ? AND TABLA = 'PENZTARAK' AND AZONOSITO = ?"), {NaploEsemeny::KezdoAllapot(), desk})
            .toString();
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET MEGNEVEZES = 'Kassza', BUILDNO = BUILDNO + 1 WHERE ID = ?"), {desk});
    // The starting state and the trigger's ELOTTE are compared as text and not as parsed JSON.
    // Both have to build it with the same order and spacing.
    EXPECT_EQ(sor(NaploFejLekerdezes(c()).sorszam).elotte, kezdo);
    EXPECT_TRUE(NaploLancEllenorzes(c(), {}).ep);
}

TEST_P(Naplo, ATriggerGoneBehindTheProgramIsMadeAnewWithARowAndAWarning)
{
    // What the owner of the tables can do to them without touching the log itself; on the
    // embedded engine also a trigger of his own that writes rows through the log's function.
    const QStringList esetek = motor() == Motor::Sqlite
        ? QStringList{QStringLiteral("CREATE TRIGGER T_HAMIS AFTER UPDATE ON UGYFEL BEGIN "
                                     "SELECT NAPLO_IR('Bizonylat törlése', 'PENZMOZGASOK', 1, 1, '', '', ''); END"),
                      QStringLiteral("DROP TRIGGER TR_NAPLO_UGYFEL_MOD")}
        : QStringList{QStringLiteral("DROP TRIGGER tr_naplo ON UGYFEL"), QStringLiteral("ALTER TABLE UGYFEL DISABLE TRIGGER tr_naplo"),
                      QStringLiteral("CREATE OR REPLACE FUNCTION semmi() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NULL; END $$; "
                                     "DROP TRIGGER tr_naplo ON UGYFEL; CREATE TRIGGER tr_naplo AFTER INSERT OR UPDATE OR DELETE ON UGYFEL "
                                     "FOR EACH ROW EXECUTE FUNCTION semmi()")};
    // Runs parallel to esetek: nevek[i] is what the repair row of case i must name. A new case
    // needs its entry here too.
    const QStringList nevek = motor() == Motor::Sqlite ? QStringList{QStringLiteral("T_HAMIS"), QStringLiteral("TR_NAPLO_UGYFEL_MOD")}
                                                       : QStringList(esetek.size(), QStringLiteral("tr_naplo (UGYFEL)"));
    partnerek(1);
    for (qsizetype i = 0; i < esetek.size(); ++i) {
        const QString &eset = esetek[i];
        c().koteg(eset);
        // A change made while the trigger is damaged. The repair brings the trigger back but not
        // the row that was never written, which is why the final check still finds a difference.
        c().vegrehajtas(QStringLiteral("UPDATE UGYFEL SET MEGNEVEZES = MEGNEVEZES || 'x', BUILDNO = BUILDNO + 1"));
        // Emptied before each opening, so the single message counted below comes from this opening
        // and not from an earlier round.
        uzenetek.torles();
        ASSERT_TRUE(CegesTablakEllenorzese(c(), {}, true)) << eset.toStdString();
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << eset.toStdString() << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("változásnaplójának követése hiányos volt")));
        // The repair is the last thing the opening writes, so its row is the head of the log.
        const NaploSor s = sor(NaploFejLekerdezes(c()).sorszam);
        EXPECT_EQ(s.esemeny, NaploEsemeny::Helyreallitas()) << eset.toStdString();
        EXPECT_TRUE(s.leiras.contains(nevek[i])) << s.leiras.toStdString();
        // Made anew: the next opening finds nothing to say.
        EXPECT_TRUE(NaploNaprakesz(c(), false));
        uzenetek.torles();
        ASSERT_TRUE(CegesTablakEllenorzese(c(), {}, true));
        EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
    }
    // The planted trigger is gone with the repair.
    if (motor() == Motor::Sqlite) {
        EXPECT_FALSE(c().egyErtek(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'T_HAMIS'")).isValid());
    }
    // The check names the repairs, and the partners changed meanwhile.
    const NaploEllenorzesEredmeny e = NaploEllenorzesFuttatas(c());
    EXPECT_FALSE(e.ep);
    // One repair per case, two on the embedded engine and three on the server, but one difference:
    // it is the same single partner that was changed each time, and it counts once.
    EXPECT_EQ(e.helyreallitasok.size(), esetek.size());
    EXPECT_EQ(e.egyeztetes->elteresek, 1);
}

TEST_P(Naplo, ALogGoneFromTheDatabaseStartsAnewAndSaysSo)
{
    partnerek(3);
    const QString regi = NaploAzonosito(c());
    // Gone with whatever pointed at it, as someone holding the file or the owner's password could leave it.
    if (motor() == Motor::Sqlite) {
        QStringList triggerek;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'TR_NAPLO_%'"));
        while (q.next()) triggerek << q.value(0).toString();
        // Lets go of the finished query before the triggers are dropped. SQLite refuses to drop
        // things while a statement is still open on the connection, which is also why the names
        // are collected first.
        q = QSqlQuery();
        for (const QString &t : triggerek) c().koteg(QStringLiteral("DROP TRIGGER ") + t);
        c().koteg(QStringLiteral("DROP VIEW NAPLO_UJ"));
    }
    if (motor() == Motor::Sqlite) {
        kezzel(QStringLiteral("DROP TABLE NAPLO"));
    } else {
        // On the server the log belongs to its own role, so only that role can drop it. CASCADE
        // takes along what depends on the table; the triggers on the followed tables are then
        // dropped by name, if they are still there.
        NaploSzerepkent(c(), [&] { c().koteg(QStringLiteral("DROP TABLE NAPLO CASCADE")); });
        for (const QString &t : NaploKovetettTablak(false)) c().koteg(QStringLiteral("DROP TRIGGER IF EXISTS tr_naplo ON ") + t);
    }
    // Changed while no log exists at all. The new log takes the data as it finds them for its
    // starting state, so this change can't show as a difference later; only the note of the lost
    // log tells of it.
    c().vegrehajtas(QStringLiteral("UPDATE UGYFEL SET MEGNEVEZES = MEGNEVEZES || ' átírva', BUILDNO = BUILDNO + 1"));
    uzenetek.torles();
    ASSERT_TRUE(CegesTablakEllenorzese(c(), {}, true));
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("változásnaplója (NAPLO tábla) hiányzott")));
    const NaploSor elso = sor(1);
    EXPECT_EQ(elso.esemeny, NaploEsemeny::Indulas());
    // This flag in the first row is what later checks go by. The row stays in the chain, so the
    // loss is told at every check and not only at the opening that found it.
    EXPECT_TRUE(QJsonDocument::fromJson(elso.utana.toUtf8()).object().value(QStringLiteral("hianyzott")).toBool());
    EXPECT_NE(NaploAzonosito(c()), regi);
    // The new log accounts for the data as they are now, but every check says what was lost.
    const NaploEllenorzesEredmeny e = NaploEllenorzesFuttatas(c());
    EXPECT_FALSE(e.ep);
    EXPECT_EQ(e.egyeztetes->elteresek, 0);
    EXPECT_TRUE(NaploEllenorzesSzoveg(e).startsWith(QStringLiteral("A napló hiányos!"))) << NaploEllenorzesSzoveg(e).toStdString();
    EXPECT_TRUE(NaploEllenorzesSzoveg(e).contains(QStringLiteral("a korábbi napló hiányzott"))) << NaploEllenorzesSzoveg(e).toStdString();
}

TEST_P(Naplo, TheCheckFindsWhatChangedWithoutARowOfTheLog)
{
    partnerek(3);
    ASSERT_TRUE(BeallitasMentes(c(), QStringLiteral("Lista 1.sor"), QStringLiteral("Próba Kft.")));
    NaploEllenorzesEredmeny e = NaploEllenorzesFuttatas(c());
    ASSERT_TRUE(e.ep) << NaploEllenorzesSzoveg(e).toStdString();
    ASSERT_TRUE(e.egyeztetes.has_value());
    EXPECT_TRUE(NaploEllenorzesSzoveg(e).contains(QStringLiteral("Az adatok mostani állapota egyezik a naplóval.")));

    // The owner of the tables writes past the log's triggers and puts them back as they were: the schema check sees nothing.
    auto naploNelkul = [&](const QString &tabla, const QString &sql, const QVariantList &ertekek = {}) {
        if (motor() == Motor::Sqlite) {
            QStringList triggerek;
            QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?"), {tabla});
            QStringList nevek;
            while (q.next()) {
                nevek << q.value(0).toString();
                triggerek << q.value(1).toString();
            }
            // The SELECT on sqlite_master must be closed before the DROP statements, or SQLite
            // would refuse them.
            q = QSqlQuery();
            for (const QString &n : nevek) c().koteg(QStringLiteral("DROP TRIGGER ") + n);
            c().vegrehajtas(sql, ertekek);
            for (const QString &t : triggerek) c().koteg(t);
        } else {
            c().koteg(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER tr_naplo").arg(tabla));
            c().vegrehajtas(sql, ertekek);
            c().koteg(QStringLiteral("ALTER TABLE %1 ENABLE TRIGGER tr_naplo").arg(tabla));
        }
    };
    const qint64 modositott = c().egyErtek(QStringLiteral("SELECT min(ID) FROM UGYFEL")).toLongLong();
    const qint64 torolt = c().egyErtek(QStringLiteral("SELECT max(ID) FROM UGYFEL")).toLongLong();
    naploNelkul(QStringLiteral("UGYFEL"), QStringLiteral("UPDATE UGYFEL SET MEGNEVEZES = 'Hamis név' WHERE ID = ?"), {modositott});
    naploNelkul(QStringLiteral("UGYFEL"), QStringLiteral("DELETE FROM UGYFEL WHERE ID = ?"), {torolt});
    naploNelkul(QStringLiteral("UGYFEL"), QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Csempészett')"));
    naploNelkul(QStringLiteral("BEALLITASOK"), QStringLiteral("UPDATE BEALLITASOK SET ERTEK = 'Más Kft.' WHERE CIM = 'Lista 1.sor'"));
    // Read after the insert, so it is the smuggled partner's ID. The test needs it to differ from
    // the deleted one; if the ID were used again, the two changes would melt into one difference
    // and the count of four would not come out.
    const qint64 uj = c().egyErtek(QStringLiteral("SELECT max(ID) FROM UGYFEL")).toLongLong();
    EXPECT_TRUE(NaploNaprakesz(c(), false));
    EXPECT_TRUE(NaploLancEllenorzes(c(), {}).ep);

    e = NaploEllenorzesFuttatas(c());
    EXPECT_FALSE(e.ep);
    // Zero means that no row of the log is at fault; ep is false only because of the comparison
    // with the data.
    EXPECT_EQ(e.elsoHibas, 0);
    ASSERT_TRUE(e.egyeztetes.has_value());
    // Three partners (changed, deleted, inserted) and one setting. Partners are named by their ID,
    // settings by their title.
    EXPECT_EQ(e.egyeztetes->elteresek, 4);
    QStringList talalt;
    for (const NaploElteres &p : e.egyeztetes->peldak) talalt << p.tabla + u' ' + p.kulcs;
    // Both lists are sorted so that the order in which the check finds the differences does not
    // matter.
    talalt.sort();
    QStringList vart{QStringLiteral("BEALLITASOK Lista 1.sor"), QStringLiteral("UGYFEL %1").arg(modositott), QStringLiteral("UGYFEL %1").arg(torolt),
                     QStringLiteral("UGYFEL %1").arg(uj)};
    vart.sort();
    EXPECT_EQ(talalt, vart);
    const QString szoveg = NaploEllenorzesSzoveg(e);
    // The chain is whole: what is wrong is the data, and the heading says so.
    EXPECT_TRUE(szoveg.startsWith(QStringLiteral("A napló nem számol el minden adattal!"))) << szoveg.toStdString();
    for (const QString &resz : {QStringLiteral("partner (ID %1): eltér attól, amit a napló utoljára").arg(modositott),
                                QStringLiteral("partner (ID %1): a naplóban nincs sora").arg(uj),
                                QStringLiteral("partner (ID %1): a napló szerint megvan").arg(torolt), QStringLiteral("beállítás („Lista 1.sor”)")})
        EXPECT_TRUE(szoveg.contains(resz)) << resz.toStdString() << '\n' << szoveg.toStdString();
    // The check's own row says so.
    EXPECT_EQ(sor(NaploFejLekerdezes(c()).sorszam).leiras, QStringLiteral("A napló nem számol el minden adattal."));
}

TEST_P(Naplo, TheProgramWritesOnlyItsOwnEventsDirectly)
{
    // What a voucher, a desk, a user or a right went through only the triggers tell.
    const qint64 elotte = sorok();
    // The log's upkeep (restores, repairs, moves, renumberings) is no event of the view either.
    for (const QString &e : {QStringLiteral("Bizonylat módosítása"), QStringLiteral("Felhasználó létrehozása"), QStringLiteral("Jogosultság tiltása"),
                             QStringLiteral("mentés"), QString(), NaploEsemeny::Visszatoltes(), NaploEsemeny::Helyreallitas(),
                             NaploEsemeny::Athelyezes(), NaploEsemeny::Atsorszamozas(), NaploEsemeny::Indulas()})
        EXPECT_THROW(NaploIras(c(), {e, QStringLiteral("hamis"), QStringLiteral("{\"id\":1}"), QStringLiteral("PENZMOZGASOK"), 1, 1}), AdatbazisHiba)
            << e.toStdString();
    EXPECT_EQ(sorok(), elotte);
    for (const QString &e : NaploKozvetlenEsemenyek()) NaploIras(c(), {e, QStringLiteral("próba")});
    EXPECT_EQ(sorok(), elotte + qint64(NaploKozvetlenEsemenyek().size()));

    // A head a row names must be a row of this log: a made-up one never reaches the check.
    const NaploFej fej = NaploFejLekerdezes(c());
    // Only the first digit is changed, to another valid one, so the made-up head is still well
    // formed. It has to be refused by comparison with the row and not for its shape.
    QString masHash = fej.hash;
    masHash[0] = masHash[0] == u'0' ? u'1' : u'0';
    const struct {
        const char *kulcs;
        QString ertek;
        bool jo;
    } esetek[] = {
        {"fej", NaploFejSzoveg(fej), true},
        {"ellenorzott_fej", NaploFejSzoveg(fej), true},
        {"fej", NaploFejSzoveg({0, NaploKezdoHash()}), true},
        {"fej", QString(), true},
        {"fej", NaploFejSzoveg({fej.sorszam, masHash}), false},
        {"ellenorzott_fej", NaploFejSzoveg({fej.sorszam, masHash}), false},
        {"fej", NaploFejSzoveg({fej.sorszam + 5, fej.hash}), false},
        {"fej", QStringLiteral("%1:%2").arg(fej.sorszam).arg(fej.hash.toUpper()), false},
        {"fej", QStringLiteral("hamis"), false},
    };
    for (const QString &e : NaploKozvetlenEsemenyek()) {
        // The good cases come first and add four rows for the first event, so the head at sorszam
        // + 5 then names a row that does not exist yet. For later events that row does exist, and
        // the head is refused because its hash is another one.
        for (const auto &eset : esetek) {
            const QString utana = QString::fromUtf8(QJsonDocument(QJsonObject{{QLatin1String(eset.kulcs), eset.ertek}}).toJson(QJsonDocument::Compact));
            if (eset.jo) {
                EXPECT_NO_THROW(NaploIras(c(), {e, QStringLiteral("próba"), utana})) << e.toStdString() << ' ' << utana.toStdString();
            } else {
                EXPECT_THROW(NaploIras(c(), {e, QStringLiteral("hamis"), utana}), AdatbazisHiba) << e.toStdString() << ' ' << utana.toStdString();
            }
        }
        // UTANA that is not whole JSON is refused too, and not written as if it named no head.
        EXPECT_THROW(NaploIras(c(), {e, QStringLiteral("hamis"), QStringLiteral("{\"fej\":")}), AdatbazisHiba) << e.toStdString();
    }
    EXPECT_TRUE(NaploLancEllenorzes(c(), {}).ep);
}

// The log's role follows the installation's prefix: the owner hands the log
// of the old prefix's role to the new one, silently, and is a member of
// neither afterwards.
TEST_P(Naplo, TheLogsRoleFollowsTheInstallationsPrefix)
{
    if (motor() != Motor::Postgres) GTEST_SKIP() << "roles are the server's";
    const QString regi = NaploTulajdonos();
    const NaploFej fej = NaploFejLekerdezes(c());
    // Changes the stored prefix that the role's name is made from. NaploTulajdonos() reads it at
    // each call, so the old name has to be saved before this line.
    RegIras(Hatokor::Gep, QString(), Telepites::SzerepkorElotag(), szerepkorElotag() + u'b');
    const QString uj = NaploTulajdonos();
    EXPECT_EQ(uj, szerepkorElotag() + QStringLiteral("b_naplo"));
    // The table still belongs to the old role, so the log counts as not up to date until the next
    // opening hands it over.
    EXPECT_FALSE(NaploNaprakesz(c(), false));
    uzenetek.torles();
    ASSERT_TRUE(CegesTablakEllenorzese(c(), {}, true)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(NaploNaprakesz(c(), false));
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = to_regclass('naplo')")).toString(), uj);
    // Asks for both roles, since the owner has to act for each during the handover. The tests'
    // login must be an ordinary one here: the server reports a superuser as a member of every
    // role.
    for (const QString &szerep : {regi, uj})
        EXPECT_FALSE(c().egyErtek(QStringLiteral("SELECT pg_has_role(current_user, ?, 'MEMBER')"), {szerep}).toBool()) << szerep.toStdString();
    // The handover writes no row: the head is the same as before, number and hash alike.
    EXPECT_EQ(NaploFejLekerdezes(c()), fej);
    EXPECT_TRUE(NaploLancEllenorzes(c(), {{QStringLiteral("előtte"), fej}}).ep);
}

TEST_P(Naplo, AnOlderInstallationsLoginThatMayOnlyCreateDatabasesIsToldWhatToAskFor)
{
    if (motor() != Motor::Postgres) GTEST_SKIP() << "roles are the server's";
    const QString login = QStringLiteral("zsk_teszt_regi");
    const QString nev = QStringLiteral("zs_kasszak_regi_telepites");
    Kapcsolat &sz = modul->szerver();
    ASSERT_TRUE(sz.kapcsolodas(adatok(), QStringLiteral("postgres")));
    KapcsolatAdatok a = adatok();
    a.felhasznalo = login;
    a.jelszo = QStringLiteral("regi_pw");
    // Runs before the test for what a broken run left behind, and again after it. The order
    // matters: being a member of the login lets the tests' user drop its database, and a role that
    // still owns a database can't be dropped. Each step may fail, as on the first run nothing
    // exists yet.
    auto takaritas = [&] {
        sz.probal(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(login));
        sz.probal(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(nev));
        sz.probal(QStringLiteral("DROP ROLE IF EXISTS %1").arg(login));
    };
    takaritas();
    // As the program before the log asked for: the right to create databases, nothing more.
    sz.koteg(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB PASSWORD 'regi_pw'").arg(login));
    {
        Kapcsolat regi(KapcsolatSzerep::Szerver, QStringLiteral("zsk_regi_szerver"));
        ASSERT_TRUE(regi.kapcsolodas(a, QStringLiteral("postgres")));
        // Created through the old login's own connection, so that login becomes the owner of the
        // database, as in a real older installation.
        regi.koteg(QStringLiteral("CREATE DATABASE %1").arg(nev));
    }
    {
        // The block ends this connection before the second attempt opens one under the same name.
        Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_regi_ceg"));
        ASSERT_TRUE(k.kapcsolodas(a, nev));
        uzenetek.torles();
        EXPECT_FALSE(CegesTablakEllenorzese(k, {}, true));
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
        const QString t = uzenetek.uzenetek[0].szoveg;
        for (const QString &resz : {QStringLiteral("„zsk_teszt_regi” kiszolgálói bejelentkezésnek nincs joga a változásnapló saját szerepkörét (%1)").arg(NaploTulajdonos()),
                                    QStringLiteral("GRANT %1 TO \"zsk_teszt_regi\" WITH ADMIN OPTION;").arg(NaploTulajdonos()),
                                    QStringLiteral("„zs_kasszak_regi_telepites”")})
            EXPECT_TRUE(t.contains(resz)) << resz.toStdString() << '\n' << t.toStdString();
        // The user gets an explanation with the statement to run, not the server's own error text.
        EXPECT_FALSE(t.contains(QStringLiteral("permission denied"))) << t.toStdString();
        // The refused attempt must not leave a log without its role behind; the second attempt
        // starts from no NAPLO at all.
        EXPECT_FALSE(k.tablaLetezik(QStringLiteral("NAPLO")));
    }
    // Granted as the message says, the same login sets the log up.
    sz.koteg(QStringLiteral("GRANT %1 TO %2 WITH ADMIN OPTION").arg(NaploTulajdonos(), login));
    {
        Kapcsolat k(KapcsolatSzerep::Ceges, QStringLiteral("zsk_regi_ceg"));
        ASSERT_TRUE(k.kapcsolodas(a, nev));
        uzenetek.torles();
        EXPECT_TRUE(CegesTablakEllenorzese(k, {}, true)) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_TRUE(NaploNaprakesz(k, false));
    }
    takaritas();
}

namespace {
// A clock that moves on at every reading.
class LepoOra : public Ora {
public:
    // No two readings are equal. If the time were read once for the row and once more for its
    // hash, the two would be a millisecond apart and the chain check would fail at that row.
    QDateTime most() const override { return m_ido = m_ido.addMSecs(1); }
private:
    // Mutable because most() is const and still has to move the time on.
    mutable QDateTime m_ido = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
};
} // namespace

TEST_P(Naplo, TheTimeStoredIsTheTimeHashed)
{
    LepoOra o;
    OraBeallitas(&o);
    partnerek(5);
    // The program's clock points at a local object, so it must be put back before o goes out of
    // scope.
    OraBeallitas(nullptr);
    const NaploEllenorzesEredmeny e = NaploLancEllenorzes(c(), {});
    EXPECT_TRUE(e.ep) << NaploEllenorzesSzoveg(e).toStdString();
}
