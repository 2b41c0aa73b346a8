// The change log of the cash book on both engines: a voucher's life in its
// rows, every renumbering as one row however many vouchers it shifts, the
// closing, and the chain whole after all of it.
#include "cashbook/naplolista.h"
#include "cashbook/sorszam.h"
#include "cashbook/zaras.h"
#include "db/beallitasok.h"
#include "db/naplo.h"
#include "penztarkozos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace zsk;
using namespace zsk::teszt;

// Makes changes to vouchers, desks and settings, then reads the rows these left in NAPLO. Log rows
// are numbered from 1 without gaps, so a test notes the row count n beforehand and finds the first
// new event at n + 1. Some changes go through the program's functions and others through plain
// SQL, and both kinds have to leave their rows. Each test ends with epLanc, which checks the chain
// and compares the records with the log.
class CegNaplo : public PenztarTeszt {
protected:
    qint64 sorok() { return c().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO")).toLongLong(); }
    // The events from row `tol` on, in order.
    QStringList esemenyek(qint64 tol)
    {
        QStringList r;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT ESEMENY FROM NAPLO WHERE SORSZAM >= ? ORDER BY SORSZAM"), {tol});
        while (q.next()) r << q.value(0).toString();
        return r;
    }
    QJsonObject json(qint64 sorszam, const char *oszlop)
    {
        // A column name cannot be bound as a parameter, so it is placed into the text; the callers
        // pass fixed names. NULL or anything that is not a JSON object gives an empty object, on
        // which the value checks fail.
        const QString sql = QStringLiteral("SELECT %1 FROM NAPLO WHERE SORSZAM = ?").arg(QString::fromLatin1(oszlop));
        return QJsonDocument::fromJson(c().egyErtek(sql, {sorszam}).toString().toUtf8()).object();
    }
    // The chain whole, and every record as the log last told it: nothing changed past it.
    void epLanc()
    {
        const NaploEllenorzesEredmeny e = NaploLancEllenorzes(c(), {});
        EXPECT_TRUE(e.ep) << NaploEllenorzesSzoveg(e).toStdString();
        // The number of rows examined has to match the table, otherwise a check that stopped early
        // could pass for a whole chain.
        EXPECT_EQ(e.sorok, sorok());
        const NaploEgyeztetesEredmeny egy = NaploEgyeztetes(c());
        EXPECT_EQ(egy.elteresek, 0) << (egy.peldak.empty() ? std::string() : NaploElteresSzoveg(egy.peldak[0]).toStdString());
    }
};
ZSK_MINDKET_MOTORON(CegNaplo);

TEST_P(CegNaplo, AVouchersLifeWithEveryColumnBeforeAndAfter)
{
    const int p = penztar({});
    const qint64 kezdet = sorok() + 1;
    const qint64 id = bizonylat(p, "B", QDate(2024, 3, 5), 1200);
    auto b = BizonylatOlvasas(c(), id);
    // Taken before the voucher is edited: the save receives the date, number and build number as
    // they were read, beside the new content.
    const Eredeti e{b->datum, b->sorszam, b->buildno};
    b->ugyfelnev = QStringLiteral("Új Név Kft.");
    // The item and the total change together, so the voucher still adds up.
    b->tetelek[0].osszeg = b->osszesen = Penz::egeszbol(1500);
    ASSERT_EQ(BizonylatMentes(c(), *b, e), MentesEredmeny::Rendben);
    // Plain SQL, yet it must be logged as well, and as a spoiling instead of an ordinary
    // modification, because RONTOTT turns to 'T'.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET RONTOTT = 'T', BUILDNO = BUILDNO + 1 WHERE ID = ?"), {id});
    ASSERT_TRUE(BizonylatTorles(c(), id));

    EXPECT_EQ(esemenyek(kezdet), (QStringList{QStringLiteral("Bizonylat rögzítése"), QStringLiteral("Bizonylat módosítása"),
                                              QStringLiteral("Bizonylat rontása"), QStringLiteral("Bizonylat törlése")}));
    // The four events stand at kezdet to kezdet + 3. ELOTTE is the record before the change and
    // UTANA the record after it; amounts in them are in the units of Penz, not in forints.
    const QJsonObject uj = json(kezdet, "UTANA");
    // A column added to the logged record, or lost from it, shows up in this count.
    EXPECT_EQ(uj.keys().size(), 25);
    EXPECT_EQ(uj.value(QStringLiteral("ugyfelnev")).toString(), QStringLiteral("Kovács"));
    EXPECT_EQ(uj.value(QStringLiteral("bevetel")).toInteger(), Penz::egeszbol(1200).egysegek());
    EXPECT_EQ(uj.value(QStringLiteral("datum")).toString(), QStringLiteral("2024-03-05"));
    // The whole record is compared: what the modification found must be exactly what the recording
    // left, with nothing changed in between.
    EXPECT_EQ(json(kezdet + 1, "ELOTTE"), uj);
    EXPECT_EQ(json(kezdet + 1, "UTANA").value(QStringLiteral("ugyfelnev")).toString(), QStringLiteral("Új Név Kft."));
    EXPECT_EQ(json(kezdet + 3, "ELOTTE").value(QStringLiteral("rontott")).toString(), QStringLiteral("T"));
    // All four rows carry the voucher's and the desk's ID, the deletion too, so the history can
    // still be found when the voucher is gone.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT count(*) FROM NAPLO WHERE SORSZAM >= ? AND AZONOSITO = ? AND PENZTARID = ?"), {kezdet, id, p})
                  .toInt(),
              4);
    epLanc();
}

TEST_P(CegNaplo, ARenumberingIsOneRowHoweverManyItShifts)
{
    const int p = penztar({});
    std::vector<qint64> v;
    // The days run from 1 to 28 April and then start again, so v[28] falls on 1 April beside v[0],
    // and v[29] on 2 April beside v[1]. The exchange within a day further down needs such a pair.
    for (int i = 0; i < 30; ++i) v.push_back(bizonylat(p, "B", QDate(2024, 4, 1 + i % 28), 10));
    // A voucher dated before them all: its own row and one for the thirty shifted.
    qint64 n = sorok();
    bizonylat(p, "K", QDate(2024, 1, 2), 5);
    EXPECT_EQ(esemenyek(n + 1), (QStringList{QStringLiteral("Bizonylat rögzítése"), NaploEsemeny::Atsorszamozas()}));
    const QJsonObject atsz = json(n + 2, "UTANA");
    EXPECT_EQ(atsz.value(QStringLiteral("penztarid")).toInt(), p);
    // The entry for a year gives the count, the new range in tol and ig, and the old one in
    // regi_tol and regi_ig: the January voucher takes number 1 and moves 1-30 to 2-31.
    const QJsonObject ev = atsz.value(QStringLiteral("evek")).toArray().at(0).toObject();
    EXPECT_EQ(ev.value(QStringLiteral("ev")).toInt(), 2024);
    EXPECT_EQ(ev.value(QStringLiteral("darab")).toInt(), 30);
    EXPECT_EQ(ev.value(QStringLiteral("tol")).toInt(), 2);
    EXPECT_EQ(ev.value(QStringLiteral("ig")).toInt(), 31);
    EXPECT_EQ(ev.value(QStringLiteral("regi_tol")).toInt(), 1);
    EXPECT_EQ(ev.value(QStringLiteral("regi_ig")).toInt(), 30);
    // Which way and how far: the numbers before and after.
    EXPECT_EQ(c().egyErtek(QStringLiteral("SELECT LEIRAS FROM NAPLO WHERE SORSZAM = ?"), {n + 2}).toString(),
              QStringLiteral("2024. év: 30 bizonylat, 1–30. → 2–31. sorszám (+1)"));

    // Deleting the first closes the gap: again two rows, the later ones one back.
    n = sorok();
    // v[0] had number 2, right after the January voucher, so the 29 behind it move back by one.
    ASSERT_TRUE(BizonylatTorles(c(), v[0]));
    EXPECT_EQ(sorok(), n + 2);
    EXPECT_TRUE(c().egyErtek(QStringLiteral("SELECT LEIRAS FROM NAPLO WHERE SORSZAM = ?"), {n + 2}).toString().endsWith(QStringLiteral("sorszám (-1)")));

    // Numbers broken behind the program's back, then renumbered: one row for the repair.
    c().vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 5, BUILDNO = BUILDNO + 1 WHERE PENZTARID = ?"), {p});
    // Counted only after the numbers were spoiled, so that rows logged for that UPDATE are not
    // taken for the repair.
    n = sorok();
    ASSERT_TRUE(Atsorszamozas(c(), p));
    EXPECT_EQ(esemenyek(n + 1), QStringList{NaploEsemeny::Atsorszamozas()});
    // Thirty again: the thirty of April and the one of January, less the deleted one.
    EXPECT_EQ(json(n + 1, "UTANA").value(QStringLiteral("evek")).toArray().at(0).toObject().value(QStringLiteral("darab")).toInt(), 30);

    // The exchange of two within a day: one row.
    n = sorok();
    // Read afresh, since the UPDATE above has raised it after the voucher was created.
    const int buildno = c().egyErtek(QStringLiteral("SELECT BUILDNO FROM PENZMOZGASOK WHERE ID = ?"), {v[29]}).toInt();
    const CsereEredmeny cs = SorszamCsere(c(), p, v[29], buildno, true, {}, true);
    ASSERT_TRUE(cs.ok) << cs.uzenet.toStdString();
    EXPECT_EQ(esemenyek(n + 1), QStringList{NaploEsemeny::Atsorszamozas()});
    // Two numbers exchanged: one moved up, one down.
    const QString csere = c().egyErtek(QStringLiteral("SELECT LEIRAS FROM NAPLO WHERE SORSZAM = ?"), {n + 1}).toString();
    EXPECT_TRUE(csere.contains(QStringLiteral(" 2 bizonylat, ")) && csere.endsWith(QStringLiteral("sorszám (-1…+1)"))) << csere.toStdString();

    // One voucher shifted: its number, not a range of one.
    n = sorok();
    bizonylat(p, "B", QDate(2024, 4, 27), 10);
    // Row n + 1 is the recording itself, n + 2 the renumbering. Only the voucher of 28 April lies
    // after the new one, so it alone moves, from 30 to 31.
    const QString egy = c().egyErtek(QStringLiteral("SELECT LEIRAS FROM NAPLO WHERE SORSZAM = ?"), {n + 2}).toString();
    const auto m = QRegularExpression(QStringLiteral("^2024\\. év: 1 bizonylat, (\\d+)\\. → (\\d+)\\. sorszám \\(\\+1\\)$")).match(egy);
    ASSERT_TRUE(m.hasMatch()) << egy.toStdString();
    EXPECT_EQ(m.captured(2).toInt(), m.captured(1).toInt() + 1);
    epLanc();
}

TEST_P(CegNaplo, ClosingAndReopeningAreEventsOfTheirOwn)
{
    const int p = penztar({});
    bizonylat(p, "B", QDate(2024, 2, 1), 100);
    qint64 n = sorok();
    ASSERT_EQ(PenztarZaras(c(), p, QDate(2024, 2, 28)).allapot, ZarasEredmeny::Rendben);
    EXPECT_EQ(esemenyek(n + 1), QStringList{QStringLiteral("Pénztár zárása")});
    // Only the first ten characters are compared, the date, whatever may follow it in the stored
    // value.
    EXPECT_EQ(json(n + 1, "UTANA").value(QStringLiteral("lezartidoszak")).toString().left(10), QStringLiteral("2024-02-28"));
    n = sorok();
    // A null date lifts the closing, through the same function that sets it.
    ASSERT_EQ(PenztarZaras(c(), p, QDate()).allapot, ZarasEredmeny::Rendben);
    EXPECT_EQ(esemenyek(n + 1), QStringList{QStringLiteral("Zárás feloldása")});
    // Any other change of the desk is a modification.
    c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET MEGNEVEZES = 'Másik', BUILDNO = BUILDNO + 1 WHERE ID = ?"), {p});
    // n was taken before the reopening, which is row n + 1, so the renaming is at n + 2.
    EXPECT_EQ(esemenyek(n + 2), QStringList{QStringLiteral("Pénztár módosítása")});
    epLanc();
}

TEST_P(CegNaplo, ASettingOfTheCompanyIsLoggedByItsNameWhenItChanges)
{
    const qint64 n = sorok();
    ASSERT_TRUE(BeallitasMentes(c(), QStringLiteral("Lista 1.sor"), QStringLiteral("Próba Kft.")));
    ASSERT_TRUE(BeallitasMentes(c(), QStringLiteral("Lista 1.sor"), QStringLiteral("Próba Kft.")));
    ASSERT_TRUE(BeallitasMentes(c(), QStringLiteral("Lista 1.sor"), QStringLiteral("Próba Bt.")));
    c().vegrehajtas(QStringLiteral("DELETE FROM BEALLITASOK WHERE CIM = ?"), {QStringLiteral("Lista 1.sor")});
    // A value written again as it was is no change.
    EXPECT_EQ(esemenyek(n + 1), (QStringList{QStringLiteral("Beállítás felvétele"), QStringLiteral("Beállítás módosítása"),
                                            QStringLiteral("Beállítás törlése")}));
    // NaploOszlopLista supplies the columns that NaploSorLekerdezesbol reads from the query. Row n
    // + 2 is the modification, because the repeated save in between left no row.
    QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT %1 FROM NAPLO WHERE SORSZAM = ?").arg(NaploOszlopLista()), {n + 2});
    ASSERT_TRUE(q.next());
    const NaploSor mod = NaploSorLekerdezesbol(q);
    EXPECT_EQ(mod.tabla, QStringLiteral("BEALLITASOK"));
    EXPECT_EQ(mod.leiras, QStringLiteral("Lista 1.sor"));
    // The text names the setting first, then the changed field with its old and new value.
    EXPECT_EQ(NaploValtozas(mod, {}), QStringLiteral("Lista 1.sor; Érték: „Próba Kft.” → „Próba Bt.”"));
    epLanc();
}
