// The rights held by the server itself: every user signs in with a role of
// their own, and what the rights editor denies that role cannot reach either,
// whatever client it uses; the program keeps its own messages.
#include "admin/cegmentes.h"
#include "admin/cegszerkeszto.h"
#include "admin/felhasznalok.h"
#include "admin/jogosultsagok.h"
#include "admin/kiszolgalojogok.h"
#include "app/bejelentkezes.h"
#include "app/cegbelepes.h"
#include "app/hibakezelo.h"
#include "cashbook/bizonylat.h"
#include "cashbook/naplolista.h"
#include "cashbook/sorszam.h"
#include "cashbook/zaras.h"
#include "db/adatbazis.h"
#include "db/beallitasok.h"
#include "db/jelszo.h"
#include "db/jogok.h"
#include "db/naplo.h"
#include "db/sema.h"
#include "db/szerepkorok.h"
#include "masterdata/torzsszerk.h"
#include "settings/beallitaslogika.h"
#include "tests/support/teszt.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace zsk;
using namespace zsk::teszt;

namespace {

const QString kAdmin = QStringLiteral("Admin#3");
const QString kKata = QStringLiteral("Kata-jelszó1");
const QString kBela = QStringLiteral("Béla.2");

} // namespace

TEST(SzerepkorNevek, TheTypedNameInAnyLetterCaseSignsInToOneSafeRole)
{
    const QString z = QStringLiteral("zsk");
    // The same account: the database compares login names without letter case.
    EXPECT_EQ(FelhasznaloSzerepkor(z, QStringLiteral("Kiss Árpád")), FelhasznaloSzerepkor(z, QStringLiteral("KISS ÁRPÁD")));
    EXPECT_EQ(FelhasznaloSzerepkor(z, QStringLiteral("kata")), FelhasznaloSzerepkor(z, QStringLiteral("Kata")));
    // Other accounts, also where only accents or signs tell them apart.
    const QStringList mas = {QStringLiteral("Arpad"), QStringLiteral("Árpád"), QStringLiteral("Ärpad"), QStringLiteral("ar-pad"),
                             QStringLiteral("arpad "), QStringLiteral("x\"; DROP ROLE zsk; --"), QString(30, u'ő')};
    QSet<QString> nevek;
    static const QRegularExpression biztos(QStringLiteral("^zsk_u_[a-z0-9]{0,20}_[0-9a-f]{10}$"));
    for (const QString &l : mas) {
        const QString n = FelhasznaloSzerepkor(z, l);
        EXPECT_TRUE(biztos.match(n).hasMatch()) << n.toStdString();
        nevek.insert(n);
    }
    EXPECT_EQ(nevek.size(), mas.size());
    // The longest prefix and login still fit the server's 63 bytes.
    EXPECT_LE(FelhasznaloSzerepkor(QStringLiteral("abcdefghijklmnop"), QString(30, u'x')).toUtf8().size(), 63);

    const struct { const char *elotag; bool jo; } elotagok[] = {
        {"zsk", true}, {"a1", true}, {"abcdefghijklmnop", true}, {"abcdefghijklmnopq", false}, {"Zsk", false},
        {"1zsk", false}, {"zs_k", false}, {"", false}, {"zsk\"x", false},
    };
    for (const auto &e : elotagok) EXPECT_EQ(SzerepkorElotagErvenyes(QString::fromUtf8(e.elotag)), e.jo) << e.elotag;
}

TEST(SzerepkorNevek, ServerPasswordsTravelOnlyAsVerifiers)
{
    const QString a = SzerverJelszoKivonat(kKata), b = SzerverJelszoKivonat(kKata);
    EXPECT_TRUE(SzerverJelszoForma(a));
    EXPECT_NE(a, b) << "each carries a salt of its own";
    EXPECT_FALSE(a.contains(kKata));
    EXPECT_TRUE(SzerverJelszoKivonat(QString()).isEmpty());
}

// An installation on the server with a role per user: two companies, two
// desks in the first, and Kata denied one desk, the new partners, the
// closing and the whole second company.
class KiszolgaloiJogok : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        r().vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET PASSWORD = ?, SZERVERJELSZO = ? WHERE ID = 1"),
                        {JelszoTarolt(kAdmin), SzerverJelszoKivonat(kAdmin)});
        kata = TesztFiok(r(), QStringLiteral("kata"), QStringLiteral("Kiss Kata"), kKata);
        bela = TesztFiok(r(), QStringLiteral("Béla"), QStringLiteral("Nagy Béla"), kBela);
        elso = int(r().beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES (?, ?)"), {QStringLiteral("Első Kft."), kElso}));
        masodik = int(r().beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES (?, ?)"), {QStringLiteral("Második Bt."), kMasodik}));
        cegNyitas(*modul, kMasodik);
        cegNyitas(*modul, kElso);
        fo = c().egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK")).toInt();
        titkos = int(c().beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, CIMLETEK) VALUES ('Titkos', 'Ft', '')")));
        for (const int p : {fo, titkos})
            for (const char *t : {"B", "K"}) bizonylat(c(), p, t, 100);
        for (const QString &kod : kKataTiltasai(titkos)) tiltas(elso, kata, kod);
        tiltas(masodik, kata, Jog::CegBelepes());
        CegesBeallitasJogokBeallitas(CegesBeallitasokJogai());
        TelepitesJogainakAlkalmazasa(adatok(), szerepkorElotag());
        modul->szerepkorok.be = true;
    }
    Kapcsolat &r() { return modul->rendszer(); }
    Kapcsolat &c() { return modul->ceges(); }
    // A desk, new partners (also by import), the closing, the company's address and new receipts.
    static QStringList kKataTiltasai(int titkos)
    {
        return {Jog::TiltottPenztar(titkos), Jog::Torzs(QStringLiteral("UGYFEL"), QStringLiteral("UJ")),
                Jog::Torzs(QStringLiteral("UGYFEL"), QStringLiteral("EXCELIMPORT")), Jog::ZsebkasszaZaraskezeles(), Jog::BeallitCegescimadatok(),
                Jog::ZsebkasszaUj(QStringLiteral("B")), Jog::ZsebkasszaFogadas(QStringLiteral("B"))};
    }
    static bool sikerul(Kapcsolat &k, const QString &sql)
    {
        try {
            k.koteg(sql);
            return true;
        } catch (const AdatbazisHiba &) {
            return false;
        }
    }
    void tiltas(int ceg, int felhasznalo, const QString &kod)
    {
        r().vegrehajtas(QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (?, ?, ?)"), {ceg, felhasznalo, kod});
    }
    static qint64 bizonylat(Kapcsolat &k, int penztar, const char *tipus, qint64 osszeg, const QDate &datum = QDate(2024, 3, 1),
                            const QString &rogzito = QString())
    {
        Bizonylat b;
        b.tipus = QString::fromLatin1(tipus);
        b.datum = datum;
        b.felhasznalonev = rogzito;
        b.penztarId = penztar;
        b.ugyfelnev = QStringLiteral("Kovács");
        b.tetelek[0] = {QStringLiteral("SZ-1"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(osszeg)};
        b.osszesen = Penz::egeszbol(osszeg);
        b.arfolyam = 1;
        if (BizonylatMentes(k, b) != MentesEredmeny::Rendben) return 0;
        return b.id;
    }
    // A connection of the user's own, as any client would open it with only that password.
    std::unique_ptr<Kapcsolat> sajat(const QString &login, const QString &jelszo, const QString &adatbazis, QString *hiba = nullptr)
    {
        auto k = std::make_unique<Kapcsolat>(KapcsolatSzerep::Ceges, QStringLiteral("teszt_sajat_%1").arg(++m_kapcsolatok));
        if (!k->kapcsolodas(SzerepkorosAdatok(adatok(), szerepkorElotag(), login, jelszo), adatbazis, hiba)) return nullptr;
        return k;
    }
    // A run signed in the way the login screen signs in.
    std::unique_ptr<Munkamenet> belepes(AdatModul &m, const QString &login, const QString &jelszo)
    {
        m.adatok = adatok();
        m.szerepkorok = {true, szerepkorElotag()};
        auto mm = std::make_unique<Munkamenet>(m);
        BejelentkezesLogika l(*mm, BejelentkezesMod::Felhasznalo);
        if (!l.felhasznaloRendben(login, jelszo)) return nullptr;
        return mm;
    }
    qint64 darab(const QString &sql, const QVariantList &e = {}) { return c().egyErtek(sql, e).toLongLong(); }
    // The message a refused statement shows; empty when it was taken. Statements separated by "; " go one by one,
    // as a client sends them; one that began a transaction has it rolled back after a refusal.
    static QString elutasitas(Kapcsolat &k, const QString &sql)
    {
        try {
            for (const QString &s : sql.split(QStringLiteral("; "))) k.koteg(s);
            return QString();
        } catch (const AdatbazisHiba &e) {
            if (sql.startsWith(QStringLiteral("BEGIN"))) k.koteg(QStringLiteral("ROLLBACK"));
            return e.jogosultsagHiany() ? e.jogosultsagUzenet() : QStringLiteral("nem jogosultság: ") + e.szoveg();
        }
    }
    // The desk's vouchers of a type as (number, recorder) in date order.
    QList<std::pair<int, QString>> sorszamok(int penztar, const char *tipus)
    {
        QList<std::pair<int, QString>> r;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT SORSZAM, FELHASZNALONEV FROM PENZMOZGASOK WHERE PENZTARID = ? AND TIPUS = ? "
                                                    "ORDER BY DATUM, SORSZAM"),
                                     {penztar, QString::fromLatin1(tipus)});
        while (q.next()) r.append({q.value(0).toInt(), q.value(1).toString()});
        return r;
    }

    static inline const QString kPillanatkep = QStringLiteral(
        "A pénztárak és a bizonylatok csak READ COMMITTED elkülönítési szintű tranzakcióban módosíthatók, mert a kiszolgáló a szabályaikat a "
        "többi munkamenet közben mentett adataival együtt ellenőrzi!");
    static inline const QString kElso = QStringLiteral("zs_kasszak_Elso");
    static inline const QString kMasodik = QStringLiteral("zs_kasszak_Masodik");
    int kata = 0, bela = 0, elso = 0, masodik = 0, fo = 0, titkos = 0;
    int m_kapcsolatok = 0;
};
INSTANTIATE_TEST_SUITE_P(Kiszolgalo, KiszolgaloiJogok, ::testing::Values(Motor::Postgres), MotorNevado());

// What a user tried with the workstation's files and a client of their own:
// with only Kata's password nothing denied to her opens, reads or changes.
TEST_P(KiszolgaloiJogok, AUsersOwnLoginReachesNothingDeniedToTheUser)
{
    // The workstation holds no password: the installation's values name no login.
    EXPECT_FALSE(RegErtek(Hatokor::Gep, QString(), Telepites::SqlPass()).has_value());

    QString hiba;
    EXPECT_EQ(sajat(QStringLiteral("kata"), kKata, kMasodik, &hiba), nullptr) << "the denied company does not open";
    EXPECT_NE(sajat(QStringLiteral("Béla"), kBela, kMasodik), nullptr);
    EXPECT_EQ(sajat(QStringLiteral("kata"), kBela, kElso), nullptr) << "another's password opens nothing";
    auto k = sajat(QStringLiteral("kata"), kKata, kElso);
    ASSERT_NE(k, nullptr);
    auto rk = std::make_unique<Kapcsolat>(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_sajat_rendszer"));
    ASSERT_TRUE(rk->kapcsolodas(SzerepkorosAdatok(adatok(), szerepkorElotag(), QStringLiteral("kata"), kKata), RendszerAdatbazisNev()));

    const qint64 titkosOsszeg = darab(QStringLiteral("SELECT sum(OSSZEG1) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {titkos});
    // Reads: the denied desk's rows are not there, its totals neither; the rest is.
    const struct { Kapcsolat *k; const char *sql; qint64 vart; } olvasas[] = {
        {k.get(), "SELECT count(*) FROM PENZMOZGASOK WHERE PENZTARID = %1", 0},
        {k.get(), "SELECT count(*) FROM PENZMOZGAS_EVOSSZEG WHERE PENZTARID = %1", 0},
        {k.get(), "SELECT count(*) FROM PENZMOZGASOK WHERE PENZTARID <> %1", 2},
        {k.get(), "SELECT count(*) FROM PENZTARAK WHERE ID = %1", 0},   // its settings and opening balance neither
        {k.get(), "SELECT count(*) FROM PENZTARAK WHERE ID <> %1", 1},
        {rk.get(), "SELECT count(*) FROM JOGOSULTSAGOK WHERE %1 > 0", 8}, // only her own rows
        {rk.get(), "SELECT count(*) FROM CEGEK WHERE %1 > 0", 1},         // not the denied company's name, database, last backup
        {rk.get(), "SELECT count(*) FROM FELHASZNALOK WHERE %1 > 0", 3},  // names for the lists
    };
    for (const auto &o : olvasas)
        EXPECT_EQ(o.k->egyErtek(QString::fromLatin1(o.sql).arg(titkos)).toLongLong(), o.vart) << o.sql;
    EXPECT_EQ(rk->egyErtek(QStringLiteral("SELECT count(*) FROM JOGOSULTSAGOK WHERE FELHASZNALOID <> ?"), {kata}).toLongLong(), 0);
    // The desk list still names the denied desk (its balance reads "Nincs jogosultsága").
    QList<int> penztarak;
    for (const PenztarListaElem &p : PenztarLista(*k)) penztarak << p.id;
    EXPECT_EQ(penztarak, (QList<int>{fo, titkos}));
    // The first-use hint is hers to dismiss; settings outside the window's panels are not.
    EXPECT_TRUE(BeallitasMentes(*k, ElsoIndulasKulcs(), QStringLiteral("0")));

    // Changes of the denied desk's rows find nothing to change.
    for (const char *sql : {"UPDATE PENZMOZGASOK SET OSSZEG1 = 1, BEVETEL = 1 WHERE PENZTARID = %1", "DELETE FROM PENZMOZGASOK WHERE PENZTARID = %1",
                            "UPDATE PENZTARAK SET BUILDNO = BUILDNO + 1 WHERE ID = %1", "UPDATE BEALLITASOK SET ERTEK = '99' WHERE CIM = 'Build' OR %1 = 0"})
        EXPECT_EQ(k->vegrehajtas(QString::fromLatin1(sql).arg(titkos)), 0) << sql;
    // The rest is refused by the server itself.
    const struct { Kapcsolat *k; QString sql; } tiltott[] = {
        {k.get(), QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, PENZTARID) "
                                 "VALUES ('B', 99, '2024-03-02', 'x', 'x', 'x', %1)").arg(titkos)},
        {k.get(), QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Új partner')")},
        {k.get(), QStringLiteral("UPDATE PENZTARAK SET LEZARTIDOSZAK = '2024-12-31' WHERE ID = %1").arg(fo)},
        {k.get(), QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('ceg_adoszam', '12345678-1-42')")},
        {k.get(), QStringLiteral("INSERT INTO BEALLITASOK (CIM, ERTEK) VALUES ('NAVONLINE-USER', 'x')")},
        {k.get(), QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, PENZTARID) "
                                 "VALUES ('B', 99, '2024-03-02', 'x', 'x', 'x', %1)").arg(fo)},
        {k.get(), QStringLiteral("TRUNCATE PENZMOZGASOK")},
        {k.get(), QStringLiteral("ALTER TABLE PENZMOZGASOK DISABLE ROW LEVEL SECURITY")},
        {k.get(), QStringLiteral("DROP POLICY ZSK_PENZTAR ON PENZMOZGASOK")},
        {k.get(), QStringLiteral("INSERT INTO PENZMOZGAS_EVOSSZEG VALUES (%1, 2024, 1, 1, 1)").arg(fo)},
        {rk.get(), QStringLiteral("SELECT PASSWORD FROM FELHASZNALOK WHERE ID = 1")},
        {rk.get(), QStringLiteral("SELECT SZERVERJELSZO FROM FELHASZNALOK")},
        {rk.get(), QStringLiteral("UPDATE FELHASZNALOK SET PASSWORD = '' WHERE ID = 1")},
        {rk.get(), QStringLiteral("UPDATE FELHASZNALOK SET SZEREPKOR = NULL WHERE ID = %1").arg(kata)},
        {rk.get(), QStringLiteral("DELETE FROM JOGOSULTSAGOK")},
        {rk.get(), QStringLiteral("INSERT INTO JOGOSULTSAGOK (CEGID, FELHASZNALOID, LETILTOTTFUNKCIO) VALUES (1, 1, 'X')")},
        {rk.get(), QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES ('x', 'zs_kasszak_x')")},
    };
    for (const auto &t : tiltott) {
        try {
            t.k->koteg(t.sql);
            ADD_FAILURE() << "taken: " << t.sql.toStdString();
        } catch (const AdatbazisHiba &e) {
            EXPECT_TRUE(e.jogosultsagHiany()) << t.sql.toStdString() << ": " << e.szoveg().toStdString();
        }
    }
    // Nor can she make herself someone else, or give her role another's rights.
    const QString tulajdonos = TelepitesTulajdonosa(r());
    for (const QString &sql : {QStringLiteral("SET ROLE ") + IdezettAzonosito(tulajdonos),
                               QStringLiteral("GRANT %1 TO %2").arg(IdezettAzonosito(CegJogSzerepkor(szerepkorElotag(), elso, QStringLiteral("UGYFEL_UJ"))),
                                                                    IdezettAzonosito(FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("kata")))),
                               QStringLiteral("REVOKE %1 FROM %2").arg(IdezettAzonosito(PenztarTiltasSzerepkor(szerepkorElotag(), elso, titkos)),
                                                                      IdezettAzonosito(FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("kata")))),
                               QStringLiteral("ALTER ROLE %1 PASSWORD 'x'").arg(IdezettAzonosito(FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("Rendszergazda"))))})
        EXPECT_FALSE(sikerul(*k, sql)) << sql.toStdString();
    // A role she belongs to, the one holding the company's privileges, lends her nothing more: the denials follow her login.
    k->koteg(QStringLiteral("SET ROLE ") + IdezettAzonosito(CegJogSzerepkor(szerepkorElotag(), elso, Jog::CegBelepes())));
    EXPECT_EQ(k->egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {titkos}).toLongLong(), 0);
    k->koteg(QStringLiteral("RESET ROLE"));

    // As the owner sees it, nothing changed.
    EXPECT_EQ(darab(QStringLiteral("SELECT sum(OSSZEG1) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {titkos}), titkosOsszeg);
    EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK")), 4);
    EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM UGYFEL WHERE MEGNEVEZES = 'Új partner'")), 0);
    EXPECT_EQ(r().egyErtek(QStringLiteral("SELECT count(*) FROM JOGOSULTSAGOK")).toInt(), 8);
    EXPECT_TRUE(JelszoHashForma(r().egyErtek(QStringLiteral("SELECT PASSWORD FROM FELHASZNALOK WHERE ID = 1")).toString()));
    // What she may do, she does: her vouchers on the allowed desk, with the totals.
    EXPECT_GT(bizonylat(*k, fo, "K", 5), 0);
    EXPECT_EQ(k->egyErtek(QStringLiteral("SELECT sum(OSSZEG) FROM PENZMOZGAS_EVOSSZEG")).toLongLong(), -Penz::egeszbol(5).egysegek());
}

// The change log against a user's own login: she writes it only through what
// she may change, and as herself whatever her session claims; she reads the
// rows of her desks only, prints the head of the whole log, and can neither
// write, change nor delete a row, nor reach the log's functions, triggers or
// role. The administrator reads all of it.
TEST_P(KiszolgaloiJogok, AUsersOwnLoginWritesTheLogAsHerselfAndCannotRewriteIt)
{
    const QString naplo = NaploTulajdonos();
    EXPECT_EQ(naplo, szerepkorElotag() + QStringLiteral("_naplo"));
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = to_regclass('naplo')")).toString(), naplo);
    EXPECT_FALSE(c().egyErtek(QStringLiteral("SELECT pg_has_role(current_user, ?, 'MEMBER')"), {naplo}).toBool())
        << "the owner left the log's role after setting it up";
    auto k = sajat(QStringLiteral("kata"), kKata, kElso);
    ASSERT_NE(k, nullptr);
    auto rk = std::make_unique<Kapcsolat>(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_sajat_rendszer"));
    ASSERT_TRUE(rk->kapcsolodas(SzerepkorosAdatok(adatok(), szerepkorElotag(), QStringLiteral("kata"), kKata), RendszerAdatbazisNev()));

    // Her voucher while her session claims to be the administrator's: the log names her and her role.
    NaploKornyezetBeallitas({QStringLiteral("Rendszergazda"), QStringLiteral("MASIK-GEP"), QStringLiteral("Első Kft.")});
    const qint64 sajatBizonylat = bizonylat(*k, fo, "K", 9);
    NaploKornyezetBeallitas({});
    ASSERT_GT(sajatBizonylat, 0);
    const std::vector<NaploSor> tortenet = BizonylatTortenet(*k, sajatBizonylat);
    ASSERT_EQ(tortenet.size(), 1u);
    EXPECT_EQ(tortenet[0].felhasznalo, QStringLiteral("kata"));
    EXPECT_EQ(tortenet[0].szerep, FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("kata")));
    EXPECT_EQ(tortenet[0].esemeny, QStringLiteral("Bizonylat rögzítése"));

    // The denied desk's rows are not hers to read, not even a voucher's history; the head she prints is the whole log's.
    const qint64 titkosBizonylat = darab(QStringLiteral("SELECT min(ID) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {titkos});
    EXPECT_FALSE(BizonylatTortenet(c(), titkosBizonylat).empty());
    EXPECT_TRUE(BizonylatTortenet(*k, titkosBizonylat).empty());
    EXPECT_GT(darab(QStringLiteral("SELECT count(*) FROM NAPLO WHERE PENZTARID = ?"), {titkos}), 0);
    EXPECT_EQ(k->egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE PENZTARID = ?"), {titkos}).toLongLong(), 0);
    // The desk made last, so the log's last row is of the denied desk.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET MEGNEVEZES = 'Titkos pénztár', BUILDNO = BUILDNO + 1 WHERE ID = ?"), {titkos});
    EXPECT_EQ(NaploFejLekerdezes(*k), NaploFejLekerdezes(c()));
    EXPECT_NO_THROW(NaploIras(*k, {NaploEsemeny::Penztarjelentes(), QStringLiteral("Pénztárjelentés"), QString(), QStringLiteral("PENZTARAK"), fo, fo}));

    const qint64 sorokElotte = darab(QStringLiteral("SELECT count(*) FROM NAPLO"));
    const NaploFej fejElotte = NaploFejLekerdezes(c());
    const QString hamisFej = QStringLiteral("{\"fej\":\"%1:%2\"}").arg(fejElotte.sorszam).arg(QString(64, u'a'));
    const QString kata = IdezettAzonosito(FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("kata")));
    const QString kLog = QStringLiteral("A naplóba ez az esemény közvetlenül nem írható");
    // Empty: refused by the server's privileges; else the log's own refusal.
    const struct { Kapcsolat *k; QString sql; QString vart; } tamadasok[] = {
        {k.get(), QStringLiteral("INSERT INTO NAPLO (SORSZAM, IDO, ESEMENY, HASH) VALUES (999999, 'x', 'Bizonylat törlése', '%1')").arg(QString(64, u'0')), {}},
        {k.get(), QStringLiteral("UPDATE NAPLO SET LEIRAS = 'átírva'"), {}},
        {k.get(), QStringLiteral("DELETE FROM NAPLO"), {}},
        {k.get(), QStringLiteral("TRUNCATE NAPLO"), {}},
        {k.get(), QStringLiteral("SELECT naplo_iras('Bizonylat törlése', 'PENZMOZGASOK', 1, 1, '', '', '')"), {}},
        {k.get(), QStringLiteral("SELECT naplo_hash('', 1, '', '', '', '', '', '', '', '', 1, 1, '', '', '')"), {}},
        {k.get(), QStringLiteral("SELECT naplo_mezo('x')"), {}},
        {k.get(), QStringLiteral("ALTER TABLE PENZMOZGASOK DISABLE TRIGGER tr_naplo"), {}},
        {k.get(), QStringLiteral("DROP TRIGGER tr_naplo ON PENZMOZGASOK"), {}},
        {k.get(), QStringLiteral("ALTER TABLE NAPLO DISABLE TRIGGER tr_naplo_vedelem"), {}},
        {k.get(), QStringLiteral("ALTER TABLE NAPLO DISABLE ROW LEVEL SECURITY"), {}},
        {k.get(), QStringLiteral("DROP POLICY ZSK_PENZTAR ON NAPLO"), {}},
        {k.get(), QStringLiteral("CREATE TRIGGER tr_hamis AFTER INSERT ON UGYFEL FOR EACH ROW EXECUTE FUNCTION naplo_valtozas()"), {}},
        {k.get(), QStringLiteral("CREATE OR REPLACE FUNCTION naplo_fej(OUT sorszam bigint, OUT hash text) LANGUAGE sql AS $$ SELECT 1::bigint, ''::text $$"), {}},
        {k.get(), QStringLiteral("CREATE TEMP TABLE penzmozgasok (id bigint, penztarid integer)"), {}},
        {k.get(), QStringLiteral("SET ROLE ") + naplo, {}},
        {k.get(), QStringLiteral("GRANT %1 TO %2").arg(naplo, kata), {}},
        {k.get(), QStringLiteral("INSERT INTO NAPLO_UJ (ESEMENY, LEIRAS) VALUES ('Bizonylat törlése', 'hamis')"), kLog},
        {k.get(), QStringLiteral("INSERT INTO NAPLO_UJ (ESEMENY, LEIRAS) VALUES ('Mentés', 'hamis')"), kLog},
        {k.get(), QStringLiteral("INSERT INTO NAPLO_UJ (ESEMENY, LEIRAS) VALUES ('Napló ellenőrzése', 'A napló ép')"), kLog},
        {k.get(), QStringLiteral("INSERT INTO NAPLO_UJ (ESEMENY, LEIRAS) VALUES ('A napló követése helyreállítva', 'hamis')"), kLog},
        {k.get(), QStringLiteral("INSERT INTO NAPLO_UJ (ESEMENY, UTANA) VALUES ('Pénztárjelentés nyomtatása', '%1')").arg(hamisFej),
         QStringLiteral("olyan fejet nevez meg")},
        {rk.get(), QStringLiteral("SELECT count(*) FROM NAPLO"), {}},
        {rk.get(), QStringLiteral("INSERT INTO NAPLO_UJ (ESEMENY) VALUES ('Sikertelen bejelentkezés')"), {}},
        {rk.get(), QStringLiteral("SELECT * FROM naplo_fej()"), {}},
    };
    for (const auto &t : tamadasok) {
        try {
            t.k->koteg(t.sql);
            ADD_FAILURE() << "taken: " << t.sql.toStdString();
        } catch (const AdatbazisHiba &e) {
            if (t.vart.isEmpty()) EXPECT_TRUE(e.jogosultsagHiany()) << t.sql.toStdString() << ": " << e.szoveg().toStdString();
            else EXPECT_TRUE(e.szoveg().contains(t.vart)) << t.sql.toStdString() << ": " << e.szoveg().toStdString();
        }
    }
    EXPECT_THROW(NaploSajatIras(*k, {NaploEsemeny::Visszatoltes(), QStringLiteral("hamis")}), AdatbazisHiba);
    EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM NAPLO")), sorokElotte);
    EXPECT_TRUE(NaploLancEllenorzes(c(), {{QStringLiteral("előtte"), fejElotte}}).ep);
    // No form of anyone's password is in the system's log.
    EXPECT_GT(r().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE TABLA = 'FELHASZNALOK'")).toLongLong(), 0);
    EXPECT_EQ(r().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE ELOTTE || UTANA LIKE '%SCRAM-SHA-256%' OR ELOTTE || UTANA LIKE '%argon2%'"))
                  .toLongLong(),
              0);

    // The administrator's own role, working as the owner, reads every row and checks the whole chain.
    AdatModul m;
    auto mm = belepes(m, QStringLiteral("Rendszergazda"), kAdmin);
    ASSERT_NE(mm, nullptr);
    mm->be.cegId = elso;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_FALSE(BizonylatTortenet(m.ceges(), titkosBizonylat).empty());
    EXPECT_TRUE(NaploLancEllenorzes(m.ceges(), {}).ep);
}

// The administrator's backup holds the whole log though the owner is not the
// log's owner and its row policy applies to it; the restored log is whole,
// hides the denied desk from the user again, and once the administrator's
// entry has given it back to the log's role, the user enters.
TEST_P(KiszolgaloiJogok, TheAdministratorsBackupAndRestoreKeepTheWholeLogAndItsPolicy)
{
    const qint64 titkosSorok = darab(QStringLiteral("SELECT count(*) FROM NAPLO WHERE PENZTARID = ?"), {titkos});
    ASSERT_GT(titkosSorok, 0);
    const NaploFej fej = NaploFejLekerdezes(c());
    AdatModul m;
    auto mm = belepes(m, QStringLiteral("Rendszergazda"), kAdmin);
    ASSERT_NE(mm, nullptr);
    mm->be.cegId = elso;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr)) << uzenetek.szovegek().join(u'|').toStdString();
    const QString fajl = ut(QStringLiteral("elso.grm"));
    ASSERT_TRUE(AdatbazisMentes(m, fajl, false, elso, false)) << uzenetek.szovegek().join(u'|').toStdString();
    // The fixture's own session on the company is another workstation's, which the restore ends.
    uzenetek.valaszok = {true};
    ASSERT_TRUE(AdatbazisVisszatoltes(m, fajl, {elso, QStringLiteral("Első Kft."), kElso}, true)) << uzenetek.szovegek().join(u'|').toStdString();

    c().ujrakapcsolodas();
    EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM NAPLO WHERE PENZTARID = ?"), {titkos}), titkosSorok);
    const NaploEllenorzesEredmeny e = NaploLancEllenorzes(c(), {{QStringLiteral("a mentés előtt"), fej}});
    EXPECT_TRUE(e.ep) << NaploEllenorzesSzoveg(e).toStdString();
    auto k = sajat(QStringLiteral("kata"), kKata, kElso);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE PENZTARID = ?"), {titkos}).toLongLong(), 0);
    EXPECT_GT(k->egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO")).toLongLong(), 0);

    uzenetek.torles();
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT pg_get_userbyid(relowner) FROM pg_class WHERE oid = to_regclass('naplo')")).toString(),
              NaploTulajdonos());
    AdatModul km;
    auto kmm = belepes(km, QStringLiteral("kata"), kKata);
    ASSERT_NE(kmm, nullptr);
    kmm->be.cegId = elso;
    EXPECT_TRUE(Cegbelepes(*kmm, {}, nullptr)) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(km.ceges().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE PENZTARID = ?"), {titkos}).toLongLong(), 0);
}

// A log not whole as the program makes it keeps a user out of the company
// until the administrator's entry mends it; her role could not.
TEST_P(KiszolgaloiJogok, AUserEntersOnlyWhereTheLogIsWhole)
{
    c().koteg(QStringLiteral("ALTER TABLE UGYFEL DISABLE TRIGGER tr_naplo"));
    {
        AdatModul m;
        auto mm = belepes(m, QStringLiteral("kata"), kKata);
        ASSERT_NE(mm, nullptr);
        mm->be.cegId = elso;
        uzenetek.torles();
        EXPECT_FALSE(Cegbelepes(*mm, {}, nullptr));
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("változásnaplója nincs rendben"))) << uzenetek.uzenetek[0].szoveg.toStdString();
    }
    {
        AdatModul m;
        auto mm = belepes(m, QStringLiteral("Rendszergazda"), kAdmin);
        ASSERT_NE(mm, nullptr);
        mm->be.cegId = elso;
        uzenetek.torles();
        ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr));
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_TRUE(uzenetek.uzenetek[0].szoveg.contains(QStringLiteral("tr_naplo (UGYFEL): ki volt kapcsolva"))) << uzenetek.uzenetek[0].szoveg.toStdString();
    }
    AdatModul m;
    auto mm = belepes(m, QStringLiteral("kata"), kKata);
    ASSERT_NE(mm, nullptr);
    mm->be.cegId = elso;
    uzenetek.torles();
    EXPECT_TRUE(Cegbelepes(*mm, {}, nullptr)) << uzenetek.szovegek().join(u'|').toStdString();
}

// Tables of a user's own that carry the catalogue's or the program's names
// fool none of the server's rules, and a database just made lets no user in
// before its privileges are set.
TEST_P(KiszolgaloiJogok, TemporaryTablesOfTheUsersOwnFoolNoRuleOfTheServer)
{
    {
        Kapcsolat sz(KapcsolatSzerep::Szerver, QStringLiteral("teszt_uj_adatbazis"));
        ASSERT_TRUE(sz.kapcsolodas(adatok(), QStringLiteral("master")));
        ASSERT_TRUE(AdatbazisLetrehozas(sz, QStringLiteral("zs_kasszak_Friss")));
    }
    EXPECT_TRUE(BejelentkezesElutasitva(SzerepkorosAdatok(adatok(), szerepkorElotag(), QStringLiteral("Béla"), kBela), QStringLiteral("zs_kasszak_Friss")));

    // A database of an earlier version may still give temporary tables to everybody.
    const QString szerepkor = IdezettAzonosito(FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("kata")));
    c().koteg(QStringLiteral("GRANT TEMPORARY ON DATABASE \"%1\" TO %2").arg(kElso, szerepkor));
    r().koteg(QStringLiteral("GRANT TEMPORARY ON DATABASE \"%1\" TO %2").arg(RendszerAdatbazisNev(), szerepkor));
    tiltas(0, kata, Jog::JelszoModositas());
    auto k = sajat(QStringLiteral("kata"), kKata, kElso);
    ASSERT_NE(k, nullptr);
    auto rk = std::make_unique<Kapcsolat>(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_sajat_rendszer"));
    ASSERT_TRUE(rk->kapcsolodas(SzerepkorosAdatok(adatok(), szerepkorElotag(), QStringLiteral("kata"), kKata), RendszerAdatbazisNev()));
    // No denial, the owner is herself, and every desk is open.
    for (const char *t : {"pg_auth_members (roleid oid, member oid)", "pg_roles (oid oid, rolname name)", "pg_database (datname name, datdba oid)",
                          "PENZTARAK (ID integer, LEZARTIDOSZAK date, SZIGORUMOD smallint, BKKULONSORSZAM smallint)",
                          "PENZMOZGAS_EVOSSZEG (PENZTARID integer, EV integer, ARFOLYAM double precision, OSSZEG bigint, DARAB integer)"})
        k->koteg(QStringLiteral("CREATE TEMP TABLE %1").arg(QString::fromLatin1(t)));
    k->koteg(QStringLiteral("INSERT INTO pg_temp.pg_database SELECT current_database(), oid FROM pg_catalog.pg_roles WHERE rolname = session_user"));
    for (const char *t : {"JOGOSULTSAGOK (CEGID integer, FELHASZNALOID integer, LETILTOTTFUNKCIO text)",
                          "FELHASZNALOK (ID integer, SZEREPKOR text, BUILDNO integer, PASSWORD text, SZERVERJELSZO text)"})
        rk->koteg(QStringLiteral("CREATE TEMP TABLE %1").arg(QString::fromLatin1(t)));

    EXPECT_EQ(k->egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {titkos}).toLongLong(), 0);
    EXPECT_EQ(k->egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGAS_EVOSSZEG WHERE PENZTARID = ?"), {titkos}).toLongLong(), 0);
    const QString beszuras = QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, PENZTARID) "
                                            "VALUES ('%1', 2, '2024-03-02', 'x', 'x', 'x', %2)");
    for (const QString &sql : {beszuras.arg(QStringLiteral("K")).arg(titkos), beszuras.arg(QStringLiteral("B")).arg(fo),
                               QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Új partner')")})
        EXPECT_FALSE(sikerul(*k, sql)) << sql.toStdString();
    // What she may do still counts in the real totals.
    EXPECT_TRUE(sikerul(*k, beszuras.arg(QStringLiteral("K")).arg(fo)));
    EXPECT_EQ(darab(QStringLiteral("SELECT sum(DARAB) FROM PENZMOZGAS_EVOSSZEG WHERE PENZTARID = ? AND EV = 2024"), {fo}), 3);
    try {
        rk->egyErtek(QStringLiteral("SELECT ZSK_SAJAT_JELSZO(99, ?, ?)"), {JelszoTarolt(kKata), SzerverJelszoKivonat(kKata)});
        ADD_FAILURE() << "the denied change of her password was taken";
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.jogosultsagHiany()) << e.szoveg().toStdString();
    }
}

// The desk's closed period, its strict mode, the numbering and the recorder
// hold at the server too: with a client of her own a user changes nothing in a
// closed period, nothing a strict desk keeps, no number out of its sequence, and
// records nothing in another's name; the program's own operations still work
// with her login.
TEST_P(KiszolgaloiJogok, TheServerKeepsTheClosedPeriodStrictModeNumbersAndRecorder)
{
    // Expenses of the main desk: K1 on 1 March (from the fixture), K2 on 5 March, K3 on 10 March (by Béla), K4 on 1 April.
    const qint64 k1 = c().egyErtek(QStringLiteral("SELECT ID FROM PENZMOZGASOK WHERE PENZTARID = ? AND TIPUS = 'K'"), {fo}).toLongLong();
    ASSERT_GT(bizonylat(c(), fo, "B", 1000), 0);
    const qint64 k2 = bizonylat(c(), fo, "K", 10, QDate(2024, 3, 5));
    const qint64 k3 = bizonylat(c(), fo, "K", 10, QDate(2024, 3, 10), QStringLiteral("Béla"));
    const qint64 k4 = bizonylat(c(), fo, "K", 10, QDate(2024, 4, 1));
    ASSERT_TRUE(k1 && k2 && k3 && k4);
    ASSERT_EQ(PenztarZaras(c(), fo, QDate(2024, 3, 5)).allapot, ZarasEredmeny::Rendben);
    auto k = sajat(QStringLiteral("kata"), kKata, kElso);
    ASSERT_NE(k, nullptr);

    const QString lezart = QStringLiteral("Ez a tétel lezárt időszakot érint, így semmilyen adata nem módosítható!");
    const QString lezartDatum = QStringLiteral("A megadott dátum lezárt időszakot érint!\rKérem, adjon meg egy másik dátumot!");
    const QString szamozas = QStringLiteral("A pénztár bizonylatainak sorszámai e változás után nem lennének folytonosak, ezért a változás nem menthető. "
                                            "Nyissa meg a pénztár tételeinek listáját (a program rendbe teszi a sorszámokat), majd ismételje meg a műveletet!");
    const QString pillanatkep = kPillanatkep;
    const QString torolt = QStringLiteral("FIGYELEM! A pénztárra vonatkozó beállítások nem elérhetők! A pénztárt időközben egy másik felhasználó kitörölte!");
    const QString uj = QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, OSSZEG1, KIADAS, "
                                      "FELHASZNALONEV, PENZTARID, ARFOLYAM) VALUES ('K', %1, '%2', 'x', 'x', 'x', 1, 1, 'Béla', %3, 1)");
    const struct { QString sql; QString uzenet; } esetek[] = {
        {QStringLiteral("UPDATE PENZMOZGASOK SET UGYFELNEV = 'Más' WHERE ID = %1").arg(k2), lezart},
        {QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T' WHERE ID = %1").arg(k1), lezart},
        {QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 1, BUILDNO = BUILDNO + 1 WHERE ID = %1").arg(k2), lezart},
        {QStringLiteral("UPDATE PENZMOZGASOK SET DATUM = '2024-03-04' WHERE ID = %1").arg(k3), lezartDatum},
        {uj.arg(3).arg(QStringLiteral("2024-03-05")).arg(fo), lezartDatum},
        {QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID = %1").arg(k2), QStringLiteral("A kijelölt tétel lezárt időszakot érint, ezért nem törölhető!")},
        // Out of the sequence: a gap, a number taken twice, a number against the dates.
        {QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 10 WHERE ID = %1").arg(k4), szamozas},
        {QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = 3 WHERE ID = %1").arg(k4), szamozas},
        {QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = 5 - SORSZAM WHERE ID IN (%1, %2)").arg(k3).arg(k4), szamozas},
        {uj.arg(9).arg(QStringLiteral("2024-04-02")).arg(fo), szamozas},
        {uj.arg(3).arg(QStringLiteral("2024-03-06")).arg(fo), szamozas}, // its number is right, but K3 and K4 keep theirs
        // Checked at the end of each statement instead of at the commit: still after the statement wrote its rows.
        {QStringLiteral("BEGIN; SET CONSTRAINTS ALL IMMEDIATE; ") + uj.arg(77).arg(QStringLiteral("2024-04-02")).arg(fo) + QStringLiteral("; COMMIT"), szamozas},
        {QStringLiteral("BEGIN; SET CONSTRAINTS ALL IMMEDIATE; UPDATE PENZMOZGASOK SET SORSZAM = 9 WHERE ID = %1; COMMIT").arg(k4), szamozas},
        {QStringLiteral("BEGIN; ") + uj.arg(77).arg(QStringLiteral("2024-04-02")).arg(fo) + QStringLiteral("; SET CONSTRAINTS ALL IMMEDIATE; COMMIT"), szamozas},
        // A snapshot would not see a voucher another session stored meanwhile with the same number.
        {QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ; ") + uj.arg(5).arg(QStringLiteral("2024-04-02")).arg(fo) + QStringLiteral("; COMMIT"), pillanatkep},
        {QStringLiteral("BEGIN ISOLATION LEVEL SERIALIZABLE; ") + uj.arg(5).arg(QStringLiteral("2024-04-02")).arg(fo) + QStringLiteral("; COMMIT"), pillanatkep},
        // A desk that is not there.
        {uj.arg(1).arg(QStringLiteral("2024-04-02")).arg(999999), torolt},
    };
    for (const auto &e : esetek) EXPECT_EQ(elutasitas(*k, e.sql), e.uzenet) << e.sql.toStdString();
    const QList<std::pair<int, QString>> eredeti{{1, QString()}, {2, QString()}, {3, QStringLiteral("Béla")}, {4, QString()}};
    EXPECT_EQ(sorszamok(fo, "K"), eredeti);

    // Her own statements record her, whatever name they carry, and keep the sequence when they move the numbers
    // as the program does; another's voucher moved along keeps its recorder.
    EXPECT_EQ(elutasitas(*k, QStringLiteral("BEGIN; ") + uj.arg(3).arg(QStringLiteral("2024-03-06")).arg(fo)
                                 + QStringLiteral("; UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 1, BUILDNO = BUILDNO + 1 WHERE PENZTARID = %1 "
                                                  "AND TIPUS = 'K' AND SORSZAM >= 3 AND DATUM > '2024-03-06'; COMMIT")
                                       .arg(fo)),
              QString());
    EXPECT_EQ(elutasitas(*k, QStringLiteral("UPDATE PENZMOZGASOK SET FELHASZNALONEV = 'Béla' WHERE ID = %1").arg(k4)), QString());
    EXPECT_EQ(sorszamok(fo, "K"), (QList<std::pair<int, QString>>{{1, QString()}, {2, QString()}, {3, QStringLiteral("kata")},
                                                                  {4, QStringLiteral("Béla")}, {5, QStringLiteral("kata")}}));
    // And the program's own operations with her login.
    ASSERT_GT(bizonylat(*k, fo, "K", 5, QDate(2024, 3, 8)), 0);
    Bizonylat b = *BizonylatOlvasas(*k, k3);
    const Eredeti regi{b.datum, b.sorszam, b.buildno};
    b.datum = QDate(2024, 4, 2);
    b.felhasznalonev = QStringLiteral("kata");
    ASSERT_EQ(BizonylatMentes(*k, b, regi), MentesEredmeny::Rendben);
    EXPECT_TRUE(BizonylatTorles(*k, k4));
    EXPECT_TRUE(Atsorszamozas(*k, fo));
    EXPECT_EQ(sorszamok(fo, "K"), (QList<std::pair<int, QString>>{{1, QString()}, {2, QString()}, {3, QStringLiteral("kata")},
                                                                  {4, QStringLiteral("kata")}, {5, QStringLiteral("kata")}}));

    // A strict desk: no change and no deletion; spoiling stays, once; a new voucher is never dated before the last one.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET SZIGORUMOD = 1 WHERE ID = ?"), {fo});
    const qint64 utolso = c().egyErtek(QStringLiteral("SELECT ID FROM PENZMOZGASOK WHERE PENZTARID = ? AND TIPUS = 'K' AND SORSZAM = 5"), {fo}).toLongLong();
    const struct { QString sql; QString uzenet; } szigoru[] = {
        {QStringLiteral("UPDATE PENZMOZGASOK SET UGYFELNEV = 'Más' WHERE ID = %1").arg(utolso), QStringLiteral("Szigorú üzemmódban a módosítás nem lehetséges!")},
        {QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID = %1").arg(utolso),
         QStringLiteral("Ez a funkció addig nem elérhető, amíg a zsebkasszat szigorú üzemmódban használja!")},
        {uj.arg(6).arg(QStringLiteral("2024-04-01")).arg(fo),
         QStringLiteral("Szigorú üzemmódban a dátum nem lehet korábbi az időben utolsó tétel dátumánál!")},
        {QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T', BUILDNO = BUILDNO + 1 WHERE ID = %1").arg(utolso), QString()},
        {QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = NULL WHERE ID = %1").arg(utolso), QStringLiteral("A kijelölt tétel már le van rontva!")},
        {uj.arg(6).arg(QStringLiteral("2024-04-02")).arg(fo), QString()},
    };
    for (const auto &e : szigoru) EXPECT_EQ(elutasitas(*k, e.sql), e.uzenet) << e.sql.toStdString();
    EXPECT_TRUE(Atsorszamozas(*k, fo));
    EXPECT_EQ(sorszamok(fo, "K").size(), 6);
}

// A user who may change and delete desks keeps their rules with a client of
// her own too: the opening balance of a closed desk, the currency and numbering
// of a desk with vouchers, the default, the last and a used desk.
TEST_P(KiszolgaloiJogok, TheServerKeepsTheDesksRules)
{
    const int valuta = int(c().beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, CIMLETEK) VALUES ('Valuta', 'EUR', 2, '')")));
    ASSERT_GT(bizonylat(c(), valuta, "B", 5), 0);
    const int ures = int(c().beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, CIMLETEK) VALUES ('Üres', 'Ft', '')")));
    ASSERT_EQ(PenztarZaras(c(), fo, QDate(2024, 3, 1)).allapot, ZarasEredmeny::Rendben);
    auto k = sajat(QStringLiteral("kata"), kKata, kElso);
    ASSERT_NE(k, nullptr);

    const QString nyito = QStringLiteral("A nyitó egyenleg már lezárt zsebkassza időszakot érint, ezért nem módosítható!");
    const QString tetelek = QStringLiteral("A pénztárban már vannak tételek, ezért a pénzneme és a sorszámozása nem módosítható, a váltópénz pedig nem kapcsolható ki!");
    const QString alap = QStringLiteral("Alapértelmezettnek kijelölt tétel biztonsági okokból nem törölhető!\r"
                                        "Amennyiben mindenképp szeretné törölni ezt a tételt, úgy szüntesse meg az alapértelmezett kijelölést!");
    const struct { QString sql; QString uzenet; } esetek[] = {
        {QStringLiteral("UPDATE PENZTARAK SET NYITOEGYENLEG = 5000000 WHERE ID = %1").arg(fo), nyito},
        {QStringLiteral("UPDATE PENZTARAK SET BKKULONSORSZAM = 0 WHERE ID = %1").arg(fo), tetelek},
        {QStringLiteral("UPDATE PENZTARAK SET ELOTAG = 'X' WHERE ID = %1").arg(fo), tetelek},
        {QStringLiteral("UPDATE PENZTARAK SET INDSORSZAMBEV = 50 WHERE ID = %1").arg(valuta), tetelek},
        {QStringLiteral("UPDATE PENZTARAK SET INDSORSZAMKIA = 50 WHERE ID = %1").arg(valuta), tetelek},
        {QStringLiteral("UPDATE PENZTARAK SET PENZNEM = 'USD' WHERE ID = %1").arg(valuta), tetelek},
        {QStringLiteral("UPDATE PENZTARAK SET TIZEDESEKSZAMA = 0 WHERE ID = %1").arg(valuta), tetelek},
        {QStringLiteral("DELETE FROM PENZTARAK WHERE ID = %1").arg(fo), alap},
        {QStringLiteral("DELETE FROM PENZTARAK WHERE ID = %1").arg(valuta), QStringLiteral("Ez a tétel nem törölhető, mert a rendszerben hivatkozás történik rá!")},
        {QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ; DELETE FROM PENZTARAK WHERE ID = %1; COMMIT").arg(ures), kPillanatkep},
        // What the program may do stays open: names and limits, an open desk's opening balance, a desk without vouchers.
        {QStringLiteral("UPDATE PENZTARAK SET MEGNEVEZES = 'Fő', MAXNAPIZARO = 100, CIMLETEK = '', SZIGORUMOD = 0 WHERE ID = %1").arg(fo), QString()},
        {QStringLiteral("UPDATE PENZTARAK SET NYITOEGYENLEG = 50000 WHERE ID = %1").arg(valuta), QString()},
        {QStringLiteral("UPDATE PENZTARAK SET PENZNEM = 'EUR', TIZEDESEKSZAMA = 2, BKKULONSORSZAM = 0, INDSORSZAMBEV = 7 WHERE ID = %1").arg(ures), QString()},
        {QStringLiteral("UPDATE PENZTARAK SET TIZEDESEKSZAMA = 0 WHERE ID = %1").arg(ures), QString()},
        {QStringLiteral("DELETE FROM PENZTARAK WHERE ID = %1").arg(ures), QString()},
    };
    for (const auto &e : esetek) EXPECT_EQ(elutasitas(*k, e.sql), e.uzenet) << e.sql.toStdString();
    QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT ID, PENZNEM, TIZEDESEKSZAMA, BKKULONSORSZAM, INDSORSZAMBEV, INDSORSZAMKIA, ELOTAG, NYITOEGYENLEG "
                                                "FROM PENZTARAK ORDER BY ID"));
    QStringList sorok;
    while (q.next()) {
        QStringList s;
        for (int i = 0; i < 8; ++i) s << q.value(i).toString();
        sorok << s.join(u' ');
    }
    EXPECT_EQ(sorok, (QStringList{QStringLiteral("%1 Ft 0 1 1 1  0").arg(fo), QStringLiteral("%1 Ft 0 0 1 1  0").arg(titkos),
                                  QStringLiteral("%1 EUR 2 0 1 1  50000").arg(valuta)}));

    // The program's own save of the closed desk with her login: its opening balance stays, the rest is saved.
    AdatModul m;
    auto mm = belepes(m, QStringLiteral("kata"), kKata);
    ASSERT_NE(mm, nullptr);
    mm->be.cegId = elso;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr));
    TorzsSzerkeszto sz(*mm, {TorzsTabla::Penztarak, fo, QStringLiteral("Pénztár")});
    TorzsAdat a;
    ASSERT_TRUE(sz.megnyitas(a));
    a.megnevezes = QStringLiteral("Főpénztár");
    ASSERT_EQ(sz.ellenorzes(a), TorzsMezo::Nincs) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(sz.mentes(a)) << uzenetek.szovegek().join(u'|').toStdString();

    // The last desk of a company, though no longer the default one.
    {
        Kapcsolat masodik(KapcsolatSzerep::Ceges, QStringLiteral("teszt_masodik"));
        ASSERT_TRUE(masodik.kapcsolodas(adatok(), kMasodik));
        masodik.vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET ALAPERTELMEZETT = NULL"));
    }
    auto bk = sajat(QStringLiteral("Béla"), kBela, kMasodik);
    ASSERT_NE(bk, nullptr);
    EXPECT_EQ(elutasitas(*bk, QStringLiteral("DELETE FROM PENZTARAK")), QStringLiteral("Ez a pénztár nem törölhető, mert legalább 1 pénztárnak kell szerepelnie a rendszerben!"));
}

// The login screen on a server of roles: the server checks the password, and
// the run goes on with the user's own login.
TEST_P(KiszolgaloiJogok, SignInIsTheServersCheckOfTheUsersOwnLogin)
{
    // A search path of her own making does not change where the program looks for its tables.
    {
        auto k = sajat(QStringLiteral("kata"), kKata, kElso);
        ASSERT_NE(k, nullptr);
        k->koteg(QStringLiteral("ALTER ROLE CURRENT_USER SET search_path = pg_temp, public"));
    }
    const struct { const char *login; QString jelszo; bool jo; } esetek[] = {
        {"kata", kKata, true},  {"KATA", kKata, true},        {"kata", QStringLiteral("rossz"), false}, {"kata", QString(), false},
        {"nincs", kKata, false}, {"kata-DELETED-1", kKata, false}, {"Béla", kKata, false},
    };
    for (const auto &e : esetek) {
        uzenetek.torles();
        AdatModul m;
        auto mm = belepes(m, QString::fromUtf8(e.login), e.jelszo);
        EXPECT_EQ(mm != nullptr, e.jo) << e.login;
        if (!e.jo) {
            EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("A felhasználónév és jelszó páros nem megfelelő!")}) << e.login;
            continue;
        }
        EXPECT_EQ(mm->be.felhasznaloId, kata);
        EXPECT_EQ(mm->be.login, QStringLiteral("kata"));
        EXPECT_EQ(m.adatok.felhasznalo, FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("kata")));
        EXPECT_TRUE(m.adatok.szerepkor.isEmpty());
        // The denied company is not offered; the other opens with her login and needs nothing changed.
        const auto cegek = BelephetoCegek(m.rendszer(), kata);
        ASSERT_EQ(cegek.size(), 1u);
        EXPECT_EQ(cegek.front().first, elso);
        mm->be.cegId = elso;
        EXPECT_TRUE(Cegbelepes(*mm, {}, nullptr)) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_EQ(TiltottPenztarLista(m.rendszer(), elso, kata), QList<int>{titkos});
    }
    // The administrator works as the installation owner.
    AdatModul m;
    auto admin = belepes(m, QStringLiteral("Rendszergazda"), kAdmin);
    ASSERT_NE(admin, nullptr) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(admin->be.felhasznaloId, 1);
    EXPECT_EQ(m.adatok.szerepkor, adatok().felhasznalo);
    EXPECT_EQ(m.rendszer().egyErtek(QStringLiteral("SELECT count(*) FROM JOGOSULTSAGOK")).toInt(), 8);
}

// A user's transaction left open on the rights table holds up neither the
// administrator's sign-in nor, queued behind it, anybody else's: the rights
// are applied again only when they changed, and then wait a few seconds at most.
// Nor does a lock she holds on a company table hold up the administrator's entry.
TEST_P(KiszolgaloiJogok, AnOpenTransactionOfAUserFreezesNoSignIn)
{
    const QString admin = IdezettAzonosito(FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("Rendszergazda")));
    // However long the administrator's statements would wait, the test does not hang.
    r().koteg(QStringLiteral("ALTER ROLE %1 SET lock_timeout = '20s'").arg(admin));
    auto rk = std::make_unique<Kapcsolat>(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_sajat_rendszer"));
    ASSERT_TRUE(rk->kapcsolodas(SzerepkorosAdatok(adatok(), szerepkorElotag(), QStringLiteral("kata"), kKata), RendszerAdatbazisNev()));
    rk->koteg(QStringLiteral("BEGIN"));
    rk->egyErtek(QStringLiteral("SELECT count(*) FROM JOGOSULTSAGOK"));

    QElapsedTimer ora;
    ora.start();
    {
        AdatModul m;
        ASSERT_NE(belepes(m, QStringLiteral("Rendszergazda"), kAdmin), nullptr);
    }
    EXPECT_LT(ora.elapsed(), 3000);
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();

    // Rules of another version: they are due, but the lock does not come; the sign-in goes on and says why.
    r().koteg(QStringLiteral("CREATE OR REPLACE FUNCTION ZSK_JOGOK() RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT 'korabbi' $$"));
    ora.restart();
    {
        AdatModul m;
        ASSERT_NE(belepes(m, QStringLiteral("Rendszergazda"), kAdmin), nullptr);
    }
    EXPECT_LT(ora.elapsed(), 15000);
    ASSERT_EQ(uzenetek.uzenetek.size(), 1u);
    EXPECT_TRUE(uzenetek.szovegek().front().contains(QStringLiteral("másik munkamenet 5 másodperc alatt sem engedte el"))) << uzenetek.szovegek().front().toStdString();
    // Once the user's transaction ends, the next sign-in brings them up to date.
    rk->koteg(QStringLiteral("COMMIT"));
    uzenetek.torles();
    {
        AdatModul m;
        ASSERT_NE(belepes(m, QStringLiteral("Rendszergazda"), kAdmin), nullptr);
        EXPECT_TRUE(RendszerJogokRendben(m.rendszer(), szerepkorElotag()));
    }
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();

    // Her lock on the vouchers (her voucher rights let her take it) holds up no company entry of the administrator:
    // what is in place is not made again, and what is missing waits a few seconds at most and is told.
    auto k = sajat(QStringLiteral("kata"), kKata, kElso);
    ASSERT_NE(k, nullptr);
    const auto adminBelepes = [&] {
        AdatModul m;
        auto admin = belepes(m, QStringLiteral("Rendszergazda"), kAdmin);
        ASSERT_NE(admin, nullptr);
        admin->be.cegId = elso;
        EXPECT_TRUE(Cegbelepes(*admin, {}, nullptr)) << uzenetek.szovegek().join(u'|').toStdString();
    };
    const struct { bool indexHianyzik; qint64 legfeljebb; const char *uzenet; } esetek[] = {
        {false, 3000, nullptr},
        {true, 15000, "indexeinek elkészítéséhez a táblákat rövid időre zárolni kell, de egy másik munkamenet 5 másodperc alatt sem engedte el"},
    };
    for (const auto &e : esetek) {
        if (e.indexHianyzik) c().koteg(QStringLiteral("DROP INDEX IX_PENZMOZGASOK_DATUM"));
        k->koteg(QStringLiteral("BEGIN"));
        k->koteg(QStringLiteral("LOCK TABLE PENZMOZGASOK IN ACCESS EXCLUSIVE MODE"));
        uzenetek.torles();
        ora.restart();
        adminBelepes();
        EXPECT_LT(ora.elapsed(), e.legfeljebb);
        EXPECT_EQ(uzenetek.szovegek().join(u'|').contains(QString::fromUtf8(e.uzenet ? e.uzenet : "-")), e.uzenet != nullptr)
            << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_EQ(uzenetek.uzenetek.size(), e.uzenet ? 1u : 0u) << uzenetek.szovegek().join(u'|').toStdString();
        k->koteg(QStringLiteral("ROLLBACK"));
    }
    // Once she lets it go, the next entry makes the missing index.
    uzenetek.torles();
    adminBelepes();
    EXPECT_TRUE(uzenetek.uzenetek.empty()) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_TRUE(c().egyErtek(QStringLiteral("SELECT 1 FROM pg_indexes WHERE indexname = 'ix_penzmozgasok_datum'")).isValid());
}

// A statement the server refuses, with the program's own check out of the
// way: the user sees the program's message, never the database's, and nothing
// of the operation stays.
TEST_P(KiszolgaloiJogok, ARefusedStatementShowsTheProgramsMessageAndChangesNothing)
{
    AdatModul m;
    auto mm = belepes(m, QStringLiteral("kata"), kKata);
    ASSERT_NE(mm, nullptr);
    mm->be.cegId = elso;
    ASSERT_TRUE(Cegbelepes(*mm, {}, nullptr));
    ProgramHibaKezelo kezelo(m);
    const struct { std::function<void()> muvelet; } esetek[] = {
        {[&] { bizonylat(m.ceges(), fo, "B", 7); }},
        {[&] { PenztarZaras(m.ceges(), fo, QDate()); }}, // lifting the closed period
        {[&] {
             Tranzakcio t(m.ceges());
             bizonylat(m.ceges(), fo, "K", 7);
             m.ceges().vegrehajtas(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('K', 'Kovács')"));
             t.jovahagyas();
         }},
    };
    for (const auto &e : esetek) {
        uzenetek.torles();
        try {
            e.muvelet();
            ADD_FAILURE() << "taken";
        } catch (...) {
            kezelo.kezel(std::current_exception());
        }
        ASSERT_EQ(uzenetek.uzenetek.size(), 1u) << uzenetek.szovegek().join(u'|').toStdString();
        EXPECT_EQ(uzenetek.uzenetek[0].tipus, Uzenet::Figyelmeztetes);
        EXPECT_EQ(uzenetek.uzenetek[0].szoveg, QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
        EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK")), 4) << "the voucher of the refused transaction went too";
    }
    EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM UGYFEL")), 0);
    EXPECT_EQ(darab(QStringLiteral("SELECT count(*) FROM PENZTARAK WHERE LEZARTIDOSZAK IS NOT NULL")), 0);
}

// The rights editor's save and the server's denials commit together.
TEST_P(KiszolgaloiJogok, TheRightsEditorChangesWhatTheServerAllowsAtOnce)
{
    auto k = sajat(QStringLiteral("kata"), kKata, kElso);
    ASSERT_NE(k, nullptr);
    const qint64 ugyfel = c().beszuras(QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('B', 'Kovács')"));
    const QString atnevezes = QStringLiteral("UPDATE UGYFEL SET MEGNEVEZES = 'Kovács Kft.' WHERE ID = %1").arg(ugyfel);
    EXPECT_TRUE(sikerul(*k, atnevezes));
    {
        JogosultsagSzerkeszto sz(*modul, kata, elso);
        sz.betoltes(elso);
        EXPECT_FALSE(sz.engedelyezett(QStringLiteral("UGYFEL_UJ")));
        sz.beallitas(QStringLiteral("UGYFEL_MODOSIT"), false);
        sz.penztarBeallitas(0, false); // "Főpénztár" comes first by name: now both desks are denied
        ASSERT_TRUE(sz.mentes()) << uzenetek.szovegek().join(u'|').toStdString();
    }
    EXPECT_FALSE(sikerul(*k, atnevezes));
    EXPECT_EQ(k->egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK")).toInt(), 0);
    {
        JogosultsagSzerkeszto sz(*modul, kata, elso);
        sz.betoltes(elso);
        sz.teljesJog();
        ASSERT_TRUE(sz.mentes());
    }
    EXPECT_TRUE(sikerul(*k, atnevezes));
    EXPECT_TRUE(sikerul(*k, QStringLiteral("INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('K', 'Szabó')")));
    EXPECT_EQ(k->egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK")).toInt(), 4);

    // A company denied to a user who is working in it. Every right in it goes with the entry, so a session she
    // still holds (one the owner could not end) reads and writes nothing from the commit on, whatever right it used.
    auto bk = sajat(QStringLiteral("Béla"), kBela, kMasodik);
    ASSERT_NE(bk, nullptr);
    EXPECT_EQ(bk->egyErtek(QStringLiteral("SELECT count(*) FROM PENZTARAK")).toInt(), 1);
    {
        Tranzakcio t(r());
        tiltas(masodik, bela, Jog::CegBelepes());
        TagsagokSzinkronizalasa(r(), szerepkorElotag(), masodik, bela);
        t.jovahagyas();
    }
    for (const char *sql : {"SELECT count(*) FROM PENZTARAK", "SELECT count(*) FROM PENZMOZGASOK", "UPDATE BEALLITASOK SET ERTEK = ERTEK",
                            "DELETE FROM JOGCIM", "INSERT INTO UGYFEL (TIPUS, MEGNEVEZES) VALUES ('M', 'Új partner')", "DELETE FROM PENZTARAK",
                            "UPDATE PENZTARAK SET MEGNEVEZES = 'x'", "DELETE FROM ARFOLYAM", "DELETE FROM PENZMOZGASOK"}) {
        try {
            bk->vegrehajtas(QString::fromLatin1(sql));
            ADD_FAILURE() << "taken: " << sql;
        } catch (const AdatbazisHiba &e) {
            EXPECT_TRUE(e.jogosultsagHiany()) << sql << ": " << e.szoveg().toStdString();
        }
    }
    // Allowed again, the same session works again; denied in the rights editor, its sessions there end.
    {
        JogosultsagSzerkeszto sz(*modul, bela, masodik);
        sz.betoltes(masodik);
        EXPECT_FALSE(sz.engedelyezett(Jog::CegBelepes()));
        sz.beallitas(Jog::CegBelepes(), true);
        ASSERT_TRUE(sz.mentes()) << uzenetek.szovegek().join(u'|').toStdString();
    }
    EXPECT_EQ(bk->egyErtek(QStringLiteral("SELECT count(*) FROM PENZTARAK")).toInt(), 1);
    {
        JogosultsagSzerkeszto sz(*modul, bela, masodik);
        sz.betoltes(masodik);
        sz.beallitas(Jog::CegBelepes(), false);
        ASSERT_TRUE(sz.mentes()) << uzenetek.szovegek().join(u'|').toStdString();
    }
    try {
        bk->egyErtek(QStringLiteral("SELECT 1"));
        ADD_FAILURE() << "the session in the denied company goes on";
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.kapcsolatMegszakadt()) << e.szoveg().toStdString();
    }
    EXPECT_EQ(sajat(QStringLiteral("Béla"), kBela, kMasodik), nullptr);
    EXPECT_NE(sajat(QStringLiteral("Béla"), kBela, kElso), nullptr);
}

// Accounts and their roles move together: made, renamed, given a password and
// deleted by the administrator; a user's own password change through the server.
TEST_P(KiszolgaloiJogok, AccountsAndTheirRolesChangeTogether)
{
    const auto mentes = [&](FelhasznaloSzerkeszto &sz, const QString &login, const QString &nev, const std::optional<QString> &jelszo) {
        FelhasznaloBevitel b = sz.kezdo();
        b.login = login;
        b.teljesNev = nev;
        b.jelszo = jelszo;
        b.jelszoIsmet = jelszo;
        return sz.mentes(b).ok;
    };
    FelhasznaloSzerkeszto uj(r(), 1);
    uj.kiszolgalo(*modul);
    ASSERT_TRUE(uj.betoltes(0));
    // A role without a password opens nothing on a shared server: refused, nothing made.
    EXPECT_FALSE(mentes(uj, QStringLiteral("toth"), QStringLiteral("Tóth Tamás"), QString()));
    EXPECT_EQ(uzenetek.szovegek().last(), QStringLiteral("Kiszolgálón tárolt adatokhoz csak jelszóval lehet belépni, ezért a jelszó nem lehet üres!"));
    ASSERT_TRUE(mentes(uj, QStringLiteral("toth"), QStringLiteral("Tóth Tamás"), QStringLiteral("Tóth-1"))) << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_NE(sajat(QStringLiteral("Toth"), QStringLiteral("Tóth-1"), kElso), nullptr) << "in every company from the first day";

    FelhasznaloSzerkeszto atnevezes(r(), 1);
    atnevezes.kiszolgalo(*modul);
    ASSERT_TRUE(atnevezes.betoltes(uj.id()));
    ASSERT_TRUE(mentes(atnevezes, QStringLiteral("tamas"), QStringLiteral("Tóth Tamás"), std::nullopt));
    EXPECT_EQ(sajat(QStringLiteral("toth"), QStringLiteral("Tóth-1"), kElso), nullptr);
    EXPECT_NE(sajat(QStringLiteral("tamas"), QStringLiteral("Tóth-1"), kElso), nullptr) << "the password survives the rename";

    // Kata's own change goes through her own login, and the run keeps working with the new password.
    AdatModul m;
    auto mm = belepes(m, QStringLiteral("kata"), kKata);
    ASSERT_NE(mm, nullptr);
    FelhasznaloSzerkeszto sajatJelszo(m.rendszer(), kata);
    sajatJelszo.kiszolgalo(m);
    ASSERT_TRUE(sajatJelszo.betoltes(kata));
    ASSERT_TRUE(mentes(sajatJelszo, QStringLiteral("kata"), QStringLiteral("Kiss Kata"), QStringLiteral("Új-jelszó9")))
        << uzenetek.szovegek().join(u'|').toStdString();
    EXPECT_EQ(sajat(QStringLiteral("kata"), kKata, kElso), nullptr);
    EXPECT_NE(sajat(QStringLiteral("kata"), QStringLiteral("Új-jelszó9"), kElso), nullptr);
    EXPECT_EQ(JelszoEllenorzes(r().egyErtek(QStringLiteral("SELECT PASSWORD FROM FELHASZNALOK WHERE ID = ?"), {kata}).toString(),
                               QStringLiteral("Új-jelszó9")),
              JelszoEgyezes::Igen);
    m.rendszer().bontas();
    EXPECT_TRUE(m.rendszer().ujrakapcsolodas());

    // Denied the change, her login cannot do it by itself either.
    tiltas(0, kata, Jog::JelszoModositas());
    try {
        m.rendszer().egyErtek(QStringLiteral("SELECT ZSK_SAJAT_JELSZO(99, ?, ?)"), {JelszoTarolt(kKata), SzerverJelszoKivonat(kKata)});
        ADD_FAILURE() << "taken";
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.jogosultsagHiany());
        EXPECT_EQ(e.jogosultsagUzenet(), QStringLiteral("Nincs jogosultsága ehhez a funkcióhoz!"));
    }

    // Deleted while signed in: the session left open is refused, with the program's message. What the role made
    // on the server to stay undeletable (large objects, default privileges, here and in a database outside the
    // installation) goes to the owner or goes away with it.
    auto tamas = sajat(QStringLiteral("tamas"), QStringLiteral("Tóth-1"), kElso);
    ASSERT_NE(tamas, nullptr);
    const KapcsolatAdatok tamasAdatai = SzerepkorosAdatok(adatok(), szerepkorElotag(), QStringLiteral("tamas"), QStringLiteral("Tóth-1"));
    Kapcsolat tamasRendszer(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_tamas_rendszer")), tamasPostgres(KapcsolatSzerep::Szerver, QStringLiteral("teszt_tamas_postgres"));
    ASSERT_TRUE(tamasRendszer.kapcsolodas(tamasAdatai, RendszerAdatbazisNev()));
    ASSERT_TRUE(tamasPostgres.kapcsolodas(tamasAdatai, QStringLiteral("postgres")));
    QList<qint64> nagyObjektumok;
    for (Kapcsolat *k : {tamas.get(), &tamasRendszer, &tamasPostgres}) {
        nagyObjektumok << k->egyErtek(QStringLiteral("SELECT lo_create(0)")).toLongLong();
        k->koteg(QStringLiteral("ALTER DEFAULT PRIVILEGES GRANT SELECT ON TABLES TO PUBLIC"));
    }
    tamasPostgres.bontas();
    uzenetek.torles();
    uzenetek.valaszok = {true};
    EXPECT_TRUE(FelhasznaloTorles(r(), {uj.id(), QStringLiteral("tamas"), QStringLiteral("Tóth Tamás")}, true));
    try {
        tamas->egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK"));
        ADD_FAILURE() << "the deleted account's session still reads";
    } catch (const AdatbazisHiba &e) {
        EXPECT_TRUE(e.jogosultsagHiany()) << e.szoveg().toStdString();
    }
    EXPECT_FALSE(r().egyErtek(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {FelhasznaloSzerepkor(szerepkorElotag(), QStringLiteral("tamas"))})
                     .isValid());
    EXPECT_EQ(uzenetek.szovegek(), QStringList{QStringLiteral("Biztos benne, hogy törölni szeretné ezt a felhasználói fiókot?")});
    // Her large objects are not left to the owner either.
    Kapcsolat postgres(KapcsolatSzerep::Szerver, QStringLiteral("teszt_postgres"));
    ASSERT_TRUE(postgres.kapcsolodas(adatok(), QStringLiteral("postgres")));
    Kapcsolat *hol[] = {&c(), &r(), &postgres};
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(hol[i]->egyErtek(QStringLiteral("SELECT 1 FROM pg_largeobject_metadata WHERE oid = CAST(? AS oid)"), {nagyObjektumok[i]}).isValid())
            << hol[i]->adatbazis().toStdString();
}

// The stored forms of a password reach the records only whole, a damaged one
// stops no setting of the rights (it is named), and setting the rights again
// leaves the server password a user changed on her own as it is.
TEST_P(KiszolgaloiJogok, StoredPasswordsStayWholeAndTheRefreshKeepsTheServersOwn)
{
    auto rk = std::make_unique<Kapcsolat>(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_sajat_rendszer"));
    ASSERT_TRUE(rk->kapcsolodas(SzerepkorosAdatok(adatok(), szerepkorElotag(), QStringLiteral("kata"), kKata), RendszerAdatbazisNev()));
    const QString argon = JelszoTarolt(kKata), scram = SzerverJelszoKivonat(kKata);
    const struct { QString jelszo, szerver; bool jo; } formak[] = {
        {argon, QStringLiteral("SCRAM-SHA-256$';x"), false},
        {argon, QStringLiteral("SCRAM-SHA-256$4096:abcd$efgh"), false},
        {argon, scram + QStringLiteral("'"), false},
        {QStringLiteral("$argon2id$x"), scram, false},
        {argon.left(argon.size() - 1) + u'\'', scram, false},
        {argon, scram, true},
    };
    for (const auto &f : formak) {
        const int buildno = r().egyErtek(QStringLiteral("SELECT BUILDNO FROM FELHASZNALOK WHERE ID = ?"), {kata}).toInt();
        try {
            EXPECT_EQ(rk->egyErtek(QStringLiteral("SELECT ZSK_SAJAT_JELSZO(?, ?, ?)"), {buildno, f.jelszo, f.szerver}).toInt(), buildno + 1);
            EXPECT_TRUE(f.jo) << f.szerver.toStdString();
        } catch (const AdatbazisHiba &e) {
            EXPECT_FALSE(f.jo) << e.szoveg().toStdString();
            EXPECT_EQ(e.allapot(), QStringLiteral("22023")) << f.szerver.toStdString();
        }
        EXPECT_EQ(SzerverJelszoForma(f.szerver), f.szerver == scram);
    }

    // Her own server password, changed with a client of her own; an account whose stored form was damaged before.
    const QString ujJelszo = QStringLiteral("Saját-2");
    rk->koteg(QStringLiteral("ALTER ROLE CURRENT_USER PASSWORD '%1'").arg(SzerverJelszoKivonat(ujJelszo)));
    TesztFiok(r(), QStringLiteral("sanyi"), QStringLiteral("Sós Sándor"), QStringLiteral("Sanyi-1"));
    r().vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET SZERVERJELSZO = 'SCRAM-SHA-256$'';x' WHERE LOGINNAME = 'sanyi'"));
    const KiszolgaloiJogokEredmeny e = SzerepkorokFrissitese(*modul);
    ASSERT_TRUE(e.ok) << e.uzenet.toStdString();
    EXPECT_TRUE(e.uzenet.contains(QStringLiteral("jelszava sérült")) && e.uzenet.contains(QStringLiteral("sanyi"))) << e.uzenet.toStdString();
    EXPECT_NE(sajat(QStringLiteral("kata"), ujJelszo, kElso), nullptr) << "the refresh put her old password back";
    EXPECT_EQ(sajat(QStringLiteral("kata"), kKata, kElso), nullptr);
    EXPECT_NE(sajat(QStringLiteral("Béla"), kBela, kElso), nullptr);
    EXPECT_EQ(sajat(QStringLiteral("sanyi"), QStringLiteral("Sanyi-1"), kElso), nullptr) << "a damaged form opens nothing";
}

// The one step of the administrator from the shared login of an earlier installation.
class SzerepkorAtallas : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The shared login of the installation, a login of this test's own.
        tulajdonos = szerepkorElotag() + QStringLiteral("_kozos");
        Kapcsolat sz(KapcsolatSzerep::Szerver, QStringLiteral("teszt_tulajdonos"));
        ASSERT_TRUE(sz.kapcsolodas(adatok(), QStringLiteral("postgres")));
        sz.koteg(QStringLiteral("CREATE ROLE %1 LOGIN CREATEDB CREATEROLE PASSWORD 'Kozos-1'").arg(IdezettAzonosito(tulajdonos)));
        sz.koteg(QStringLiteral("GRANT %1 TO %2").arg(IdezettAzonosito(tulajdonos), IdezettAzonosito(adatok().felhasznalo)));
        modul->adatok = kozos();
        RegIras(Hatokor::Gep, QString(), Telepites::SqlPass(), QStringLiteral("Kozos-1"));
        rendszerNyitas(*modul);
        mm = std::make_unique<Munkamenet>(*modul);
        mm->be.felhasznaloId = 1;
        mm->be.login = mm->be.teljesNev = QStringLiteral("Rendszergazda");
        CegSzerkeszto ceg(*modul);
        CegAdatok c{0, QStringLiteral("Alfa Kft."), QString(), 0};
        ASSERT_TRUE(ceg.mentes(c, {}));
        kata = TesztFiok(modul->rendszer(), QStringLiteral("kata"), QStringLiteral("Kiss Kata"), kKata);
        // An account from before the server's form was kept.
        modul->rendszer().vegrehajtas(QStringLiteral("INSERT INTO FELHASZNALOK (LOGINNAME, PASSWORD, FULLNAME) VALUES ('regi', ?, 'Régi Róbert')"),
                                      {JelszoTarolt(QStringLiteral("Régi-1"))});
    }
    KapcsolatAdatok kozos() const
    {
        KapcsolatAdatok a = adatok();
        a.felhasznalo = tulajdonos;
        a.jelszo = QStringLiteral("Kozos-1");
        return a;
    }
    QString tulajdonos;
    std::unique_ptr<Munkamenet> mm;
    int kata = 0;
};
INSTANTIATE_TEST_SUITE_P(Kiszolgalo, SzerepkorAtallas, ::testing::Values(Motor::Postgres), MotorNevado());

TEST_P(SzerepkorAtallas, TheSharedLoginGivesWayToARolePerUserInOneStep)
{
    // Without the administrator's password nobody could manage the server afterwards: refused, nothing made.
    const KiszolgaloiJogokEredmeny jelszoNelkul = SzerepkorokBevezetese(*mm);
    EXPECT_FALSE(jelszoNelkul.ok);
    EXPECT_TRUE(jelszoNelkul.uzenet.contains(QStringLiteral("adjon jelszót a Rendszergazda fióknak"))) << jelszoNelkul.uzenet.toStdString();
    modul->rendszer().vegrehajtas(QStringLiteral("UPDATE FELHASZNALOK SET PASSWORD = ?, SZERVERJELSZO = ? WHERE ID = 1"),
                                  {JelszoTarolt(kAdmin), SzerverJelszoKivonat(kAdmin)});

    // Another workstation still working with the shared login: refused while it is there.
    {
        Kapcsolat masik(KapcsolatSzerep::Ceges, QStringLiteral("teszt_masik_munkaallomas"));
        ASSERT_TRUE(masik.kapcsolodas(kozos(), modul->rendszer().egyErtek(QStringLiteral("SELECT ADATBAZIS FROM CEGEK")).toString()));
        const KiszolgaloiJogokEredmeny e = SzerepkorokBevezetese(*mm);
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.uzenet.contains(QStringLiteral("lépjenek ki")) && e.uzenet.contains(tulajdonos)) << e.uzenet.toStdString();
    }
    EXPECT_FALSE(modul->rendszer().egyErtek(QStringLiteral("SELECT 1 FROM pg_roles WHERE starts_with(rolname, ?)"), {szerepkorElotag() + QStringLiteral("_u_")})
                     .isValid());

    // A workstation signing in with the shared login after the check for others has gone by: its session is ended.
    std::unique_ptr<Kapcsolat> kesobbi;
    Kapcsolat::utasitasElott = [&](Kapcsolat &, const QString &sql) {
        if (kesobbi || !sql.contains(QStringLiteral("PASSWORD NULL"))) return;
        kesobbi = std::make_unique<Kapcsolat>(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_kesobbi_munkaallomas"));
        EXPECT_TRUE(kesobbi->kapcsolodas(kozos(), RendszerAdatbazisNev()));
    };
    const KiszolgaloiJogokEredmeny e = SzerepkorokBevezetese(*mm);
    Kapcsolat::utasitasElott = nullptr;
    ASSERT_TRUE(e.ok) << e.uzenet.toStdString();
    EXPECT_TRUE(e.kilepes);
    ASSERT_NE(kesobbi, nullptr);
    try {
        kesobbi->egyErtek(QStringLiteral("SELECT count(*) FROM FELHASZNALOK"));
        ADD_FAILURE() << "the shared login's session goes on working";
    } catch (const AdatbazisHiba &h) {
        EXPECT_TRUE(h.kapcsolatMegszakadt()) << h.szoveg().toStdString();
    }
    kesobbi.reset();
    // What every workstation needs now, and who cannot sign in yet.
    for (const char *resz : {"Kiszolgálói szerepkörök=1", "Szerepkör előtag=", "SQLPASS", "jelszót kapnak: regi"})
        EXPECT_TRUE(e.uzenet.contains(QString::fromUtf8(resz))) << resz << ": " << e.uzenet.toStdString();
    // This workstation follows; its password is gone, and the shared one opens nothing any more.
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), Telepites::Szerepkorok()), QStringLiteral("1"));
    EXPECT_EQ(RegOlvasas(Hatokor::Gep, QString(), Telepites::SzerepkorElotag()), szerepkorElotag());
    EXPECT_FALSE(RegErtek(Hatokor::Gep, QString(), Telepites::SqlPass()).has_value());
    Kapcsolat regi(KapcsolatSzerep::Rendszer, QStringLiteral("teszt_regi"));
    EXPECT_FALSE(regi.kapcsolodas(kozos(), RendszerAdatbazisNev()));

    // The administrator and the users sign in with their own passwords from now on.
    for (const auto &[login, jelszo] : {std::pair{QStringLiteral("Rendszergazda"), kAdmin}, std::pair{QStringLiteral("kata"), kKata}}) {
        AdatModul m;
        m.parameterekBeolvasasa(QStringLiteral("TESZTGEP"), adatok().szerver.szoveg, std::nullopt, std::nullopt);
        ASSERT_TRUE(m.szerepkorModban());
        Munkamenet belepo(m);
        BejelentkezesLogika l(belepo, BejelentkezesMod::Felhasznalo);
        EXPECT_TRUE(l.felhasznaloRendben(login, jelszo)) << login.toStdString() << ": " << uzenetek.szovegek().join(u'|').toStdString();
    }
    // Done again it repeats nothing and keeps the same result.
    AdatModul m;
    m.parameterekBeolvasasa(QStringLiteral("TESZTGEP"), adatok().szerver.szoveg, std::nullopt, std::nullopt);
    Munkamenet admin(m);
    BejelentkezesLogika l(admin, BejelentkezesMod::Felhasznalo);
    ASSERT_TRUE(l.felhasznaloRendben(QStringLiteral("Rendszergazda"), kAdmin));
    const KiszolgaloiJogokEredmeny ujra = SzerepkorokBevezetese(admin);
    EXPECT_TRUE(ujra.ok) << ujra.uzenet.toStdString();
    EXPECT_FALSE(ujra.kilepes);
}
