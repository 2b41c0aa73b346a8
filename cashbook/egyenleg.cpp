/*
 * Balances come straight from the database: EgyenlegDatumig adds the net of the unspoiled vouchers
 * to the opening amount. MinuszbaFordul starts from such a balance and scans the later vouchers
 * for a point below zero, and NapiLimitSzoveg compares one with the desk's closing limit. Nothing
 * is kept between calls, so a result reflects the rows the connection sees at that moment.
 */
#include "egyenleg.h"

#include "db/ertek.h"
#include "db/kapcsolat.h"
#include "db/uzenet.h"

#include <QSqlQuery>
#include <cmath>

namespace zsk {

Penz EgyenlegDatumig(Kapcsolat &k, int penztarId, Eddig eddig)
{
    const bool egy = penztarId >= 1;
    qint64 nyito = 0;
    if (egy) nyito = EgeszErtek(k.egyErtek(QStringLiteral("SELECT NYITOEGYENLEG FROM PENZTARAK WHERE ID = ?"), {penztarId}));
    else nyito = EgeszErtek(k.egyErtek(QStringLiteral("SELECT CAST(sum(NYITOEGYENLEGBASE) AS BIGINT) FROM PENZTARAK")));
    if (eddig.mod == Eddig::CsakNyito) return Penz::egysegekbol(nyito);

    // Over all desks the products with the rate are summed first and rounded once, so the total
    // can differ from vouchers rounded one by one.
    QString sql = egy ? QStringLiteral("SELECT CAST(sum(BEVETEL - KIADAS) AS BIGINT) FROM PENZMOZGASOK WHERE RONTOTT IS NULL AND PENZTARID = ?")
                      : QStringLiteral("SELECT CAST(round(sum((BEVETEL - KIADAS) * ARFOLYAM)) AS BIGINT) FROM PENZMOZGASOK WHERE RONTOTT IS NULL");
    QVariantList ertekek;
    if (egy) ertekek << penztarId;
    if (eddig.mod == Eddig::Datumig) {
        sql += QStringLiteral(" AND DATUM <= ?");
        ertekek << eddig.datum;
    }
    return Penz::egysegekbol(nyito) + Penz::egysegekbol(EgeszErtek(k.egyErtek(sql, ertekek)));
}

bool MinuszbaFordul(Kapcsolat &k, int penztarId, qint64 kizart, Penz valtozas, const QDate &datum)
{
    // The start is the close of the day before, so the change counts ahead of the day's own
    // vouchers: for 10 March the sum runs through 9 March.
    const Penz kezdo = (datum.isValid() ? EgyenlegDatumig(k, penztarId, Eddig::datumig(datum.addDays(-1)))
                                        : EgyenlegDatumig(k, penztarId, Eddig::csakNyito()))
        + valtozas;
    if (kezdo.negativ()) return true;
    const QVariant kulon = k.egyErtek(QStringLiteral("SELECT BKKULONSORSZAM FROM PENZTARAK WHERE ID = ?"), {penztarId});
    // A missing value counts as 1. TIPUS then sorts before the number, which puts a day's 'B' rows
    // ahead of its 'K' rows.
    const bool kulonSorszam = !kulon.isValid() || kulon.toInt() == 1;

    // The running balance in the engine: the first point below zero ends the scan.
    QString belso = QStringLiteral("SELECT sum(BEVETEL - KIADAS) OVER (ORDER BY DATUM, %1 SORSZAM, ID ROWS UNBOUNDED PRECEDING) AS FUTO "
                                   "FROM PENZMOZGASOK WHERE PENZTARID = ? AND RONTOTT IS NULL")
                        .arg(kulonSorszam ? QStringLiteral("TIPUS,") : QString());
    QVariantList ertekek{penztarId};
    if (kizart > 0) {
        belso += QStringLiteral(" AND ID <> ?");
        ertekek << kizart;
    }
    if (datum.isValid()) {
        belso += QStringLiteral(" AND DATUM >= ?");
        ertekek << datum;
    }
    // The window sum starts from zero, so the starting balance moves to the other side: with 500
    // units at the start, the scan looks for a sum below -500.
    ertekek << qint64(-kezdo.egysegek());
    return k.egyErtek(QStringLiteral("SELECT 1 FROM (%1) f WHERE FUTO < ? LIMIT 1").arg(belso), ertekek).isValid();
}

QDate ElsoTetelDatuma(Kapcsolat &k, int penztarId)
{
    return DatumErtek(k.egyErtek(QStringLiteral("SELECT min(DATUM) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {penztarId}));
}

QDate UtolsoTetelDatuma(Kapcsolat &k, int penztarId)
{
    return DatumErtek(k.egyErtek(QStringLiteral("SELECT max(DATUM) FROM PENZMOZGASOK WHERE PENZTARID = ?"), {penztarId}));
}

QString NapiLimitSzoveg(Kapcsolat &k, int penztarId, const QDate &datum, const QDate &ma)
{
    const Penz limit = Penz::egysegekbol(EgeszErtek(k.egyErtek(QStringLiteral("SELECT MAXNAPIZARO FROM PENZTARAK WHERE ID = ?"), {penztarId})));
    if (!(limit > Penz())) return QString();
    // A balance equal to the limit gives no warning.
    if (!(limit < EgyenlegDatumig(k, penztarId, Eddig::datumig(datum)))) return QString();
    QString t = QStringLiteral("FIGYELEM! A pénztár napi záró egyenlege meghaladta a pénztárhoz rendelt határértéket!");
    if (datum == ma)
        t += QStringLiteral("\rLegkésőbb a nap végén vételezze ki a pénztárból a felesleges készpénz mennyiséget és fizesse be azt a cég bankszámlájára!");
    return t;
}

void NapiLimitFigyelmeztetes(Kapcsolat &k, int penztarId, const QDate &datum, const QDate &ma)
{
    const QString t = NapiLimitSzoveg(k, penztarId, datum, ma);
    if (!t.isEmpty()) Figyelmeztetes(t);
}

} // namespace zsk
