/*
 * Numbers the vouchers of a desk in date order, one sequence per calendar year, or one per year
 * and type when the desk numbers receipts and expenses apart. A number is worked out from the last
 * voucher up to a date, and the shifting then opens or closes the gap around it in the stored
 * rows. Whole-desk renumbering and the swap of two neighbours run in their own transaction and
 * take the desk lock before they read what they rely on. The shared state is the voucher table
 * itself: each renumbered row also gets its BUILDNO raised. The continuity check and the text
 * format work on passed values alone.
 */
#include "sorszam.h"
#include "bizonylat.h"
#include "egyenleg.h"
#include "penztar.h"

#include "db/kapcsolat.h"
#include "db/naplo.h"
#include "db/rekord.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace zsk {

namespace {

bool kulonSorszamu(Kapcsolat &k, int penztarId)
{
    const QVariant v = k.egyErtek(QStringLiteral("SELECT BKKULONSORSZAM FROM PENZTARAK WHERE ID = ?"), {penztarId});
    // Without a valid value the desk counts as numbering receipts and expenses apart.
    return !v.isValid() || v.toInt() == 1;
}

// "year(DATUM) = Y" written so that the date index serves it.
QString evFeltetel() { return QStringLiteral(" AND DATUM >= ? AND DATUM <= ?"); }
// Binds the two placeholders of evFeltetel, so it has to be called at the point in the value list
// where that text stands in the SQL. For 2024 it adds 2024-01-01 and 2024-12-31, both inclusive.
void evErtekek(QVariantList &e, int ev) { e << QDate(ev, 1, 1) << QDate(ev, 12, 31); }

void sorszamEltolas(Kapcsolat &k, bool modositas, qint64 id, int ujSzam, int penztarId, const QString &tipus,
                    const QDate &regiDatum, const QDate &ujDatum, int regiSzam);

} // namespace

// The number the desk's very first voucher takes. With a common sequence the receipt start serves
// both types, which is why callers may pass an empty type then. A desk that can't be read starts
// at 1.
int KezdoSorszam(Kapcsolat &k, const QString &tipus, int penztarId)
{
    const auto p = PenztarOlvasas(k, penztarId);
    if (!p) return 1;
    return p->kulonSorszam && tipus != u"B" ? p->indSorszamKia : p->indSorszamBev;
}

// Gives the number that places a voucher last on its day: the last voucher up to and including
// `datum` decides. If that one is number 17 of 2024, another date in 2024 gets 18, while a date in
// 2025 gets 1.
int KovetkezoSorszam(Kapcsolat &k, const QString &tipus, int penztarId, const QDate &datum)
{
    const bool kulon = kulonSorszamu(k, penztarId);
    QString sql = QStringLiteral("SELECT SORSZAM, DATUM FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM <= ?");
    QVariantList e{penztarId, datum};
    if (kulon) {
        sql += QStringLiteral(" AND TIPUS = ?");
        e << tipus;
    }
    sql += QStringLiteral(" ORDER BY DATUM DESC, SORSZAM DESC LIMIT 1");
    QSqlQuery q = k.lekerdezes(sql, e);
    if (q.next()) return DatumErtek(q.value(1)).year() == datum.year() ? q.value(0).toInt() + 1 : 1;
    // No voucher of this type lies before the date, yet the other type may already have begun in
    // an earlier year. The start number belongs to the desk's first year only, so a first expense
    // in 2025 on a desk opened in 2024 gets 1.
    if (kulon) {
        const QDate elso = ElsoTetelDatuma(k, penztarId);
        if (elso.isValid() && elso.year() < datum.year()) return 1;
        return KezdoSorszam(k, tipus, penztarId);
    }
    return KezdoSorszam(k, QString(), penztarId);
}

// The number to store for a new voucher (null `regiDatum`) or a changed one. An unchanged date
// keeps the old number, so editing other data never moves a voucher within its day. The stored
// rows must not have been shifted yet, since the result is counted from them.
int MentendoSorszam(Kapcsolat &k, const QString &tipus, int penztarId, const QDate &datum, const QDate &regiDatum, int regiSzam)
{
    const bool modositas = regiDatum.isValid();
    if (modositas && datum == regiDatum) return regiSzam;
    // Example for the correction below: number 2 moves behind number 4 in the same year. The next
    // number would be 5, but the voucher's own place falls away, so it gets 4.
    int n = KovetkezoSorszam(k, tipus, penztarId, datum);
    // The voucher itself still holds a place before its new position.
    if (modositas && datum.year() == regiDatum.year() && datum > regiDatum) --n;
    return n;
}

void SorszamEltolas(Kapcsolat &k, bool modositas, qint64 id, int ujSzam, int penztarId, const QString &tipus,
                    const QDate &regiDatum, const QDate &ujDatum, int regiSzam)
{
    // The vouchers shifted make one row of the change log, not one each.
    NaploAtsorszamozas naplo(k);
    // No transaction is opened and no desk lock taken here, unlike in Atsorszamozas and
    // SorszamCsere. The log row is closed only when the shift returns without an exception.
    sorszamEltolas(k, modositas, id, ujSzam, penztarId, tipus, regiDatum, ujDatum, regiSzam);
    naplo.lezaras();
}

namespace {

// Makes room for a voucher at `ujSzam` and closes the gap it leaves at `regiSzam`, within the
// sequence of its year (and type). The voucher's own row isn't given its new number here.
void sorszamEltolas(Kapcsolat &k, bool modositas, qint64 id, int ujSzam, int penztarId, const QString &tipus,
                    const QDate &regiDatum, const QDate &ujDatum, int regiSzam)
{
    const bool kulon = kulonSorszamu(k, penztarId);
    // The type condition is appended last to both the text and the values, so the positional
    // placeholders stay matched whether or not it is added.
    auto tipusSzuro = [&](QString &sql, QVariantList &e) {
        if (kulon) {
            sql += QStringLiteral(" AND TIPUS = ?");
            e << tipus;
        }
    };
    // Opens a gap at `ujSzam`: that number and the higher ones of the year move up by one. The
    // voucher itself is left out by its ID, as it may already be stored with the number.
    auto ujHely = [&](int ev) {
        QString felt = QStringLiteral(" WHERE PENZTARID = ?") + evFeltetel() + QStringLiteral(" AND SORSZAM >= ? AND ID <> ?");
        QVariantList e{penztarId};
        evErtekek(e, ev);
        e << ujSzam << id;
        tipusSzuro(felt, e);
        // The day's voucher goes last: nothing after it to shift, and the
        // update (with the triggers it brings) is not even prepared.
        if (!k.egyErtek(QStringLiteral("SELECT 1 FROM PENZMOZGASOK") + felt + QStringLiteral(" LIMIT 1"), e).isValid()) return;
        // Raising BUILDNO makes lists read earlier count as outdated: SorszamCsere refuses a row
        // whose listed BUILDNO is lower than the stored one.
        k.vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 1, BUILDNO = BUILDNO + 1") + felt, e);
    };
    if (!modositas) {
        ujHely(ujDatum.year());
        return;
    }
    if (ujDatum == regiDatum) return;
    // Two separate sequences are touched: the old year closes up above `regiSzam`, then the new
    // year opens at `ujSzam`. The numbers of the two years can't be compared, so the range shift
    // further down would not fit.
    if (ujDatum.year() != regiDatum.year()) {
        QString sql = QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM - 1, BUILDNO = BUILDNO + 1 WHERE PENZTARID = ?") + evFeltetel()
            + QStringLiteral(" AND SORSZAM > ?");
        QVariantList e{penztarId};
        evErtekek(e, regiDatum.year());
        e << regiSzam;
        tipusSzuro(sql, e);
        k.vegrehajtas(sql, e);
        ujHely(ujDatum.year());
        return;
    }
    QString sql;
    QVariantList e{penztarId};
    evErtekek(e, ujDatum.year());
    // Only the vouchers between the two places move. From 5 to 2, numbers 2, 3 and 4 become 3, 4
    // and 5; in the other branch, from 2 to 4, numbers 3 and 4 become 2 and 3.
    if (ujDatum < regiDatum) {
        sql = QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + 1, BUILDNO = BUILDNO + 1 WHERE PENZTARID = ?") + evFeltetel()
            + QStringLiteral(" AND SORSZAM >= ? AND SORSZAM < ? AND ID <> ?");
    } else {
        sql = QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM - 1, BUILDNO = BUILDNO + 1 WHERE PENZTARID = ?") + evFeltetel()
            + QStringLiteral(" AND SORSZAM <= ? AND SORSZAM > ? AND ID <> ?");
    }
    // Both branches name the new number before the old one in their conditions, so one value order
    // serves both.
    e << ujSzam << regiSzam << id;
    tipusSzuro(sql, e);
    k.vegrehajtas(sql, e);
}

} // namespace

// Renumbers the desk's vouchers after the closed period without gaps, keeping their present order.
// False means that the desk is gone or the database reported an error; a desk without vouchers and
// closed period counts as success.
bool Atsorszamozas(Kapcsolat &k, int penztarId)
{
    try {
        Tranzakcio t(k);
        if (!PenztarZarolas(k, penztarId)) return false;
        const auto p = PenztarOlvasas(k, penztarId);
        if (!p) return false;
        const QDate elso = ElsoTetelDatuma(k, penztarId);
        QDate d = p->lezartIdoszak;
        // A closed period ending before the first voucher is disregarded. Closed until 2023-12-31
        // with a first voucher in 2024, the start numbers would otherwise be tied to 2023, and
        // 2024 would begin at 1.
        if (elso.isValid() && d.isValid() && elso > d) d = QDate();

        // Where each year's counters start: the year of the closed-until date
        // continues after it; without one the desk's first year takes the start numbers.
        int ev = 0, n = 1, b = 1, kk = 1;
        if (d.isValid()) {
            ev = d.year();
            if (p->kulonSorszam) {
                // The closed vouchers keep their numbers, so each counter goes on from the last
                // one up to `d`, or from 1 if that one is of an earlier year.
                b = KovetkezoSorszam(k, QStringLiteral("B"), penztarId, d);
                kk = KovetkezoSorszam(k, QStringLiteral("K"), penztarId, d);
            } else {
                n = KovetkezoSorszam(k, QString(), penztarId, d);
            }
        } else {
            if (!elso.isValid()) {
                t.jovahagyas();
                return true;
            }
            ev = elso.year();
            if (p->kulonSorszam) {
                b = p->indSorszamBev;
                kk = p->indSorszamKia;
            } else {
                n = p->indSorszamBev;
            }
        }
        const QString evKif = k.ev(QStringLiteral("DATUM"));
        const QString particio = p->kulonSorszam ? evKif + QStringLiteral(", TIPUS") : evKif;
        const QString sorrend = p->kulonSorszam ? QStringLiteral("DATUM, TIPUS, SORSZAM, ID") : QStringLiteral("DATUM, SORSZAM, ID");
        // Typed, or the server engine takes the two values for texts.
        const QString kezdet = p->kulonSorszam ? QStringLiteral("CASE WHEN TIPUS = 'B' THEN CAST(? AS INTEGER) ELSE CAST(? AS INTEGER) END")
                                               : QStringLiteral("?");
        // The new number is the start plus the row's place in its year minus 1: with year 2024 and
        // start 18, the first three rows get 18, 19 and 20, and those of 2025 begin at 1. Equal
        // numbers on one day are separated by ID. Rows already numbered right are left out, so
        // their BUILDNO stays.
        QString sql = QStringLiteral(
            "UPDATE PENZMOZGASOK SET SORSZAM = u.UJ, BUILDNO = PENZMOZGASOK.BUILDNO + 1 FROM ("
            "SELECT ID, CASE WHEN %1 = ? THEN %2 ELSE 1 END + ROW_NUMBER() OVER (PARTITION BY %3 ORDER BY %4) - 1 AS UJ "
            "FROM PENZMOZGASOK WHERE PENZTARID = ?%5) u "
            "WHERE PENZMOZGASOK.ID = u.ID AND PENZMOZGASOK.SORSZAM <> u.UJ")
                          .arg(evKif, kezdet, particio, sorrend, d.isValid() ? QStringLiteral(" AND DATUM > ?") : QString());
        // The values follow the placeholders in the finished text: start year, start number or
        // numbers, desk, then the closed-until date if there is one.
        QVariantList e{ev};
        if (p->kulonSorszam) e << b << kk;
        else e << n;
        e << penztarId;
        if (d.isValid()) e << d;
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

// Walks the rows with the counters expected next and stops at the first mismatch: 17, 18, 20 fails
// at 20, and a repeated number fails too. The rows must come in date order, and by number within a
// sequence. An empty list passes.
bool FolytonossagEllenorzes(const std::vector<SorszamSor> &sorok, bool kulonSorszam, bool vanKezdoDatum, int kezdoBev, int kezdoKia)
{
    int n = kezdoBev, b = kezdoBev, kk = kezdoKia;
    // A list beginning at a chosen date can't know what came before, so the first number found is
    // taken as right. A type with no row keeps its start number, which is then never compared.
    if (vanKezdoDatum && !sorok.empty()) {
        n = sorok.front().sorszam;
        for (const SorszamSor &s : sorok)
            if (s.tipus == u'B') { b = s.sorszam; break; }
        for (const SorszamSor &s : sorok)
            if (s.tipus == u'K') { kk = s.sorszam; break; }
    }
    int ev = sorok.empty() ? 0 : sorok.front().datum.year();
    for (const SorszamSor &s : sorok) {
        // This reset overrides the seeds above: a type whose first row falls in a later year is
        // still expected to begin at 1.
        if (s.datum.year() != ev) {
            n = b = kk = 1;
            ev = s.datum.year();
        }
        // A reference, so that the increment below advances the chosen counter and leaves the
        // others alone.
        int &szamlalo = !kulonSorszam ? n : (s.tipus == u'B' ? b : kk);
        if (s.sorszam != szamlalo) return false;
        ++szamlalo;
    }
    return true;
}

// Swaps a voucher with its neighbour in the sequence, within the same day only, so the date order
// of the numbers holds. Refusals come back as a message in the result.
CsereEredmeny SorszamCsere(Kapcsolat &k, int penztarId, qint64 id, int listazottBuildno, bool korabbra,
                           const std::function<bool(const QString &tipus)> &jogEllenorzes, bool csakDatumSzures)
{
    auto hiba = [](const QString &u) { return CsereEredmeny{false, u}; };
    const QString lezart = QStringLiteral("A kijelölt tétel lezárt időszakot érint, ezért sorszáma nem módosítható!");
    const QString torolve = QStringLiteral("A tételt időközben egy másik felhasználó törölte!");
    const QString valtozott = QStringLiteral("A tétel adatai időközben megváltoztak, ezért az átsorszámozás nem lehetséges!");
    // The checks that may ask or warn run before the lock is taken.
    auto p = PenztarOlvasas(k, penztarId);
    if (!p) return hiba(PenztarTorolveUzenet());
    if (p->szigoru) return hiba(SzigoruModFunkcioUzenet());
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DATUM, TIPUS, BUILDNO FROM PENZMOZGASOK WHERE ID = ?"), {id});
    if (!q.next()) return hiba(torolve);
    QDate datum = DatumErtek(q.value(0));
    const QString tipus = q.value(1).toString();
    const int buildno = q.value(2).toInt();
    // Releases the cursor before the permission callback and the transaction.
    q.finish();
    // A refused permission returns an empty message; without a callback the check is skipped.
    if (jogEllenorzes && !jogEllenorzes(tipus)) return hiba(QString());
    if (p->lezartIdoszak.isValid() && datum <= p->lezartIdoszak) return hiba(lezart);
    if (!csakDatumSzures)
        return hiba(QStringLiteral("A funkció használatához törölje a szűrő ablakban a dátumon kívül megadott egyéb szűrőfeltételeket!"));
    if (listazottBuildno < buildno) return hiba(valtozott);
    try {
        Tranzakcio t(k);
        // The desk's numbering lock first, as every other numbering change takes
        // it; then the voucher, its neighbour and the closed period as they are now.
        if (!PenztarZarolas(k, penztarId)) return hiba(PenztarTorolveUzenet());
        p = PenztarOlvasas(k, penztarId);
        if (!p) return hiba(PenztarTorolveUzenet());
        if (p->szigoru) return hiba(SzigoruModFunkcioUzenet());
        QSqlQuery u = k.lekerdezes(QStringLiteral("SELECT DATUM, SORSZAM, BUILDNO FROM PENZMOZGASOK WHERE ID = ?"), {id});
        if (!u.next()) return hiba(torolve);
        datum = DatumErtek(u.value(0));
        const int szam = u.value(1).toInt();
        if (listazottBuildno < u.value(2).toInt()) return hiba(valtozott);
        u.finish();
        if (p->lezartIdoszak.isValid() && datum <= p->lezartIdoszak) return hiba(lezart);
        QString sql = QStringLiteral("SELECT ID FROM PENZMOZGASOK WHERE PENZTARID = ? AND DATUM = ? AND SORSZAM = ?");
        // The neighbour must hold the adjacent number on the same date. If none does, the voucher
        // is already the first or last of its day.
        QVariantList e{penztarId, datum, korabbra ? szam - 1 : szam + 1};
        if (p->kulonSorszam) {
            sql += QStringLiteral(" AND TIPUS = ?");
            e << tipus;
        }
        const QVariant szomszed = k.egyErtek(sql + QStringLiteral(" LIMIT 1"), e);
        if (!szomszed.isValid())
            return hiba(korabbra ? QStringLiteral("A kijelölt tétel a napon belül már nem állítható korábbra az időrendi sorrendben!")
                                 : QStringLiteral("A kijelölt tétel a napon belül már nem állítható későbbre az időrendi sorrendben!"));
        // Both numbers in one statement: one renumbering in the change log.
        NaploAtsorszamozas naplo(k);
        // Moving number 7 earlier turns it into 6 and its neighbour 6 into 7; moving later
        // reverses the two signs.
        k.vegrehajtas(QStringLiteral("UPDATE PENZMOZGASOK SET SORSZAM = SORSZAM + CASE WHEN ID = ? THEN %1 ELSE %2 END, BUILDNO = BUILDNO + 1 "
                                     "WHERE ID = ? OR ID = ?")
                          .arg(korabbra ? -1 : 1)
                          .arg(korabbra ? 1 : -1),
                      {id, id, szomszed});
        naplo.lezaras();
        t.jovahagyas();
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        return hiba(QStringLiteral("Az átsorszámozás nem sikerült!\rNyomja meg a Frissítés gombot, majd szükség esetén ismételje meg a kívánt funkciót!"));
    }
    return CsereEredmeny{true, QString()};
}

// Pads to five digits without cutting longer numbers: 17 with no prefix in a common sequence gives
// "2024-00017", and 123456 gives "2024-123456".
QString SorszamFormatum(const QString &tipus, int szam, const QString &elotag, bool kulon, const QDate &datum)
{
    QString s = QString::number(datum.year()) + u'-';
    if (!elotag.isEmpty()) s += elotag + u'-';
    if (kulon) s += tipus;
    return s + QString::number(szam).rightJustified(5, u'0');
}

// Builds the same text as SorszamFormatum, as an SQL column named CALCSORSZAM. A change to one
// format has to be made in the other as well.
QString CalcSorszamKifejezes(const Kapcsolat &k, const QString &elotag, bool kulon, const QString &alias)
{
    // The prefix goes into the text only because the desk editor admits letters and digits alone; check it anyway.
    static const QRegularExpression jo(QStringLiteral("^[A-Za-z0-9]{0,3}$"));
    if (!jo.match(elotag).hasMatch()) throw ZskHiba(QStringLiteral("Érvénytelen sorszám előtag: ") + elotag);
    Azonosito(alias);
    const QString szam = QStringLiteral("CAST(%1.SORSZAM AS TEXT)").arg(alias);
    QString s = QStringLiteral("(CAST(%1 AS TEXT) || '-").arg(k.ev(alias + QStringLiteral(".DATUM")));
    // Closes the SQL literal opened with the year's hyphen: it becomes '-' alone, or '-PT-' with
    // the prefix PT.
    s += elotag.isEmpty() ? QStringLiteral("'") : elotag + QStringLiteral("-'");
    if (kulon) s += QStringLiteral(" || %1.TIPUS").arg(alias);
    // For 17 the padded text is '000017', and five characters from position 2 give '00017'.
    // Numbers of five or more digits are taken whole.
    s += QStringLiteral(" || CASE WHEN length(%1) >= 5 THEN %1 ELSE substr('0000' || %1, length(%1), 5) END) AS CALCSORSZAM").arg(szam);
    return s;
}

} // namespace zsk
