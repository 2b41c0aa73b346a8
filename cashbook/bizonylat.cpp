/*
 * Reads, saves, bulk-inserts and deletes cash vouchers in PENZMOZGASOK while keeping each desk's
 * numbering consistent. Both saving and deleting lock the desk row first and only then read what
 * they decide on, so the checks hold until the transaction ends. A save goes through change
 * counter, desk rules, number, row and shift of the other numbers, in that order. One value list
 * feeds the single insert, the update and the bulk insert, so the column order of those statements
 * must match it.
 */
#include "bizonylat.h"
#include "egyenleg.h"
#include "penztar.h"
#include "sorszam.h"

#include "db/kapcsolat.h"
#include "db/naplo.h"
#include "db/ora.h"
#include "db/rekord.h"

#include <QSqlQuery>

namespace zsk {

namespace {

// BizonylatOlvasas reads these columns by position, so moving or inserting a name here means
// changing its indexes too.
const QString kMezok = QStringLiteral(
    "ID, TIPUS, SORSZAM, DATUM, UGYFELNEV, BIZONYLATSZAM1, JOGCIM1, SZOVEG1, OSSZEG1, BIZONYLATSZAM2, JOGCIM2, SZOVEG2, OSSZEG2, "
    "BIZONYLATSZAM3, JOGCIM3, SZOVEG3, OSSZEG3, BEVETEL, KIADAS, MELLEKLET, RONTOTT, FELHASZNALONEV, BUILDNO, PENZTARID, ARFOLYAM");

// These 24 columns stand in the order of the values from ertekek(); ID is left out because the
// database assigns it.
const QString kBeszuras = QStringLiteral("INSERT INTO PENZMOZGASOK (TIPUS, SORSZAM, DATUM, UGYFELNEV, "
                                         "BIZONYLATSZAM1, JOGCIM1, SZOVEG1, OSSZEG1, BIZONYLATSZAM2, JOGCIM2, SZOVEG2, OSSZEG2, "
                                         "BIZONYLATSZAM3, JOGCIM3, SZOVEG3, OSSZEG3, BEVETEL, KIADAS, MELLEKLET, RONTOTT, FELHASZNALONEV, "
                                         "BUILDNO, PENZTARID, ARFOLYAM)");

// Only a truly empty string becomes NULL; a string of spaces is stored as it is.
QVariant nullHaUres(const QString &s)
{
    return s.isEmpty() ? SqlNull() : QVariant(s);
}

// Gives the 24 values as they stand in `b` at the time of the call, so the number and change
// counter must be set before it.
QVariantList ertekek(const Bizonylat &b)
{
    QVariantList e{b.tipus, b.sorszam, b.datum, b.ugyfelnev};
    for (size_t i = 0; i < 3; ++i) {
        const BizonylatTetel &t = b.tetelek[i];
        // The first item's voucher number and title are stored even when empty, while items two
        // and three get NULL there.
        if (i == 0) e << t.bizonylatszam << t.jogcim;
        else e << nullHaUres(t.bizonylatszam) << nullHaUres(t.jogcim);
        e << nullHaUres(t.szoveg) << qint64(t.osszeg.egysegek());
    }
    // The total goes to one side and the other gets 0: an expense of 1000 units is stored as
    // BEVETEL 0, KIADAS 1000.
    e << qint64(b.bevetel() ? b.osszesen.egysegek() : 0) << qint64(b.bevetel() ? 0 : b.osszesen.egysegek()) << b.melleklet
      << (b.rontott ? QVariant(QStringLiteral("T")) : SqlNull()) << nullHaUres(b.felhasznalonev)
      << b.buildno << b.penztarId << b.arfolyam;
    return e;
}

} // namespace

std::optional<Bizonylat> BizonylatOlvasas(Kapcsolat &k, qint64 id)
{
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT %1 FROM PENZMOZGASOK WHERE ID = ?").arg(kMezok), {id});
    if (!q.next()) return std::nullopt;
    Bizonylat b;
    b.id = q.value(0).toLongLong();
    b.tipus = q.value(1).toString();
    b.sorszam = q.value(2).toInt();
    b.datum = DatumErtek(q.value(3));
    b.ugyfelnev = q.value(4).toString();
    // Each item takes four columns from index 5, so the third (i = 2) reads 13 to 16 and BEVETEL
    // follows at 17.
    for (int i = 0; i < 3; ++i) {
        b.tetelek[size_t(i)].bizonylatszam = q.value(5 + i * 4).toString();
        b.tetelek[size_t(i)].jogcim = q.value(6 + i * 4).toString();
        b.tetelek[size_t(i)].szoveg = q.value(7 + i * 4).toString();
        b.tetelek[size_t(i)].osszeg = Penz::egysegekbol(q.value(8 + i * 4).toLongLong());
    }
    // bevetel() looks at `tipus`, which therefore has to be filled before this line picks the
    // column.
    b.osszesen = Penz::egysegekbol(b.bevetel() ? q.value(17).toLongLong() : q.value(18).toLongLong());
    b.melleklet = q.value(19).toInt();
    b.rontott = q.value(20).toString() == u"T";
    b.felhasznalonev = q.value(21).toString();
    b.buildno = q.value(22).toInt();
    b.penztarId = q.value(23).toInt();
    b.arfolyam = q.value(24).toDouble();
    return b;
}

// The locking clause is added to the SELECT itself, so one query both takes the lock and tells
// whether the desk exists.
bool PenztarZarolas(Kapcsolat &k, int penztarId)
{
    // One writer at a time changes numbers on a desk: the desk row is locked
    // until the transaction ends (the embedded engine holds its write lock already).
    return k.egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK WHERE ID = ?") + k.zarolas(), {penztarId}).isValid();
}

namespace {

// The desk's closed period and strict mode, as they are under the lock.
QString szabalyEllenorzes(Kapcsolat &k, const Bizonylat &b, const std::optional<Eredeti> &eredeti)
{
    const auto p = PenztarOlvasas(k, b.penztarId);
    if (!p) return PenztarTorolveUzenet();
    const QDate lezart = p->lezartIdoszak;
    if (lezart.isValid()) {
        // The closing date itself counts as closed. With a closing on 31 March, a voucher stored
        // on 15 March cannot be moved to April, and the next check keeps one stored in April from
        // being moved into March.
        if (eredeti && eredeti->datum <= lezart)
            return QStringLiteral("Ez a tétel lezárt időszakot érint, így semmilyen adata nem módosítható!");
        if (b.datum <= lezart) return QStringLiteral("A megadott dátum lezárt időszakot érint!\rKérem, adjon meg egy másik dátumot!");
    }
    if (p->szigoru) {
        if (eredeti) return QStringLiteral("Szigorú üzemmódban a módosítás nem lehetséges!");
        // The new voucher is not in the table yet, so its amount is added to or taken from the
        // balance up to its date before the strict check.
        const Penz elotte = EgyenlegDatumig(k, b.penztarId, Eddig::datumig(b.datum));
        return SzigoruUjBizonylatEllenorzes(k, *p, b.datum, b.bevetel() ? elotte + b.osszesen : elotte - b.osszesen, ora().ma());
    }
    return QString();
}

} // namespace

MentesEredmeny BizonylatMentes(Kapcsolat &k, Bizonylat &b, const std::optional<Eredeti> &eredeti, QString *elutasitas)
{
    Tranzakcio t(k);
    // Every refusal in this function returns before the first write, so it leaves no changed row
    // behind.
    if (!PenztarZarolas(k, b.penztarId)) return MentesEredmeny::PenztarTorolve;
    if (eredeti) {
        const QVariant most = k.egyErtek(QStringLiteral("SELECT BUILDNO FROM PENZMOZGASOK WHERE ID = ?") + k.zarolas(), {b.id});
        if (!most.isValid()) return MentesEredmeny::Torolve;
        // If the voucher was loaded at counter 4 and the row now holds 5, somebody changed or
        // renumbered it in between and the save is refused; if both are 4, it is stored with 5.
        if (eredeti->buildno < most.toInt()) return MentesEredmeny::Modositva;
        b.buildno = most.toInt() + 1;
    } else {
        b.buildno = 0;
    }
    // Two saves that each passed the screen's checks must not together break them.
    if (const QString h = szabalyEllenorzes(k, b, eredeti); !h.isEmpty()) {
        if (elutasitas) *elutasitas = h;
        return MentesEredmeny::Elutasitva;
    }
    // The number must be settled before ertekek() copies it into the value list. A new voucher
    // passes a null date and 0 as its old place.
    b.sorszam = MentendoSorszam(k, b.tipus, b.penztarId, b.datum, eredeti ? eredeti->datum : QDate(), eredeti ? eredeti->sorszam : 0);
    const QVariantList e = ertekek(b);
    if (eredeti) {
        // The row's ID follows the 24 column values as the 25th, for the WHERE clause.
        QVariantList m = e;
        m << b.id;
        k.vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET TIPUS = ?, SORSZAM = ?, DATUM = ?, UGYFELNEV = ?, "
                                     "BIZONYLATSZAM1 = ?, JOGCIM1 = ?, SZOVEG1 = ?, OSSZEG1 = ?, BIZONYLATSZAM2 = ?, JOGCIM2 = ?, SZOVEG2 = ?, OSSZEG2 = ?, "
                                     "BIZONYLATSZAM3 = ?, JOGCIM3 = ?, SZOVEG3 = ?, OSSZEG3 = ?, BEVETEL = ?, KIADAS = ?, MELLEKLET = ?, RONTOTT = ?, "
                                     "FELHASZNALONEV = ?, BUILDNO = ?, PENZTARID = ?, ARFOLYAM = ? WHERE ID = ?"),
                      m);
    } else {
        b.id = k.beszuras(kBeszuras + QStringLiteral(" VALUES (?,?,?,?, ?,?,?,?, ?,?,?,?, ?,?,?,?, ?,?,?,?,?, ?,?,?)"), e);
    }
    // Runs after the row is written because a new voucher gets its ID only from the insert.
    SorszamEltolas(k, eredeti.has_value(), b.id, b.sorszam, b.penztarId, b.tipus, eredeti ? eredeti->datum : QDate(), b.datum,
                   eredeti ? eredeti->sorszam : 0);
    t.jovahagyas();
    return MentesEredmeny::Rendben;
}

// Numbers and change counters are stored just as given, without the checks of BizonylatMentes, and
// the new IDs are not handed back.
void UjBizonylatokBeszurasa(Kapcsolat &k, const std::vector<Bizonylat> &bizonylatok, const std::function<void(int)> &haladas)
{
    std::vector<QVariantList> sorok;
    sorok.reserve(bizonylatok.size());
    for (const Bizonylat &b : bizonylatok) sorok.push_back(ertekek(b));
    TobbSorosBeszuras(k, kBeszuras, sorok, QString(), haladas);
}

bool BizonylatTorles(Kapcsolat &k, qint64 id)
{
    try {
        Tranzakcio t(k);
        // This read comes before the lock and serves only to find which desk to lock; the voucher
        // is read again afterwards.
        const QVariant penztar = k.egyErtek(QStringLiteral("SELECT PENZTARID FROM PENZMOZGASOK WHERE ID = ?"), {id});
        if (!penztar.isValid()) return false;
        // The desk first, then the voucher as it is under the lock: a delete
        // or save that went before may have moved its number.
        PenztarZarolas(k, penztar.toInt());
        const auto b = BizonylatOlvasas(k, id);
        if (!b) return false;
        // A closing that went before may have closed its day.
        if (const auto p = PenztarOlvasas(k, b->penztarId); p && p->lezartIdoszak.isValid() && b->datum <= p->lezartIdoszak)
            return false;
        k.vegrehajtas(QStringLiteral("DELETE FROM PENZMOZGASOK WHERE ID = ?"), {id});
        // Numbers are closed up within the voucher's calendar year: deleting 5 out of 1 to 8 turns
        // 6, 7, 8 into 5, 6, 7. Raising BUILDNO makes a save that loaded one of these vouchers
        // earlier end in Modositva instead of writing back the old number.
        QString sql = QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM - 1, BUILDNO = BUILDNO + 1 "
                                     "WHERE PENZTARID = ? AND DATUM >= ? AND DATUM <= ?");
        QVariantList e{b->penztarId, QDate(b->datum.year(), 1, 1), QDate(b->datum.year(), 12, 31)};
        const QVariant kulon = k.egyErtek(QStringLiteral("SELECT BKKULONSORSZAM FROM PENZTARAK WHERE ID = ?"), {b->penztarId});
        // With separate sequences for receipts and expenses, only the deleted voucher's type
        // moves; a missing setting is treated the same way.
        if (!kulon.isValid() || kulon.toInt() == 1) {
            sql += QStringLiteral(" AND TIPUS = ?");
            e << b->tipus;
        }
        sql += QStringLiteral(" AND SORSZAM > ?");
        e << b->sorszam;
        // The renumbering log encloses just the UPDATE and is closed before the commit, so it
        // belongs to the same transaction.
        NaploAtsorszamozas naplo(k);
        k.vegrehajtas(sql, e);
        naplo.lezaras();
        t.jovahagyas();
        return true;
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        return false;
    }
}

} // namespace zsk
