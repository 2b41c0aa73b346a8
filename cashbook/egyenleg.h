#pragma once
// Balances, computed on demand by the database: the opening balance plus the
// receipts minus the expenses of the vouchers that are not spoiled.

#include "db/penz.h"

#include <QDate>
#include <QString>

namespace zsk {

class Kapcsolat;

// Which vouchers a balance takes.
struct Eddig {
    enum Mod { Mind, CsakNyito, Datumig } mod = Mind;
    QDate datum;
    static Eddig mind() { return {}; }
    static Eddig csakNyito() { return {CsakNyito, {}}; }
    static Eddig datumig(const QDate &d) { return {Datumig, d}; }
};

// The balance of a desk in its currency (penztarId >= 1), or of all desks in
// forint (penztarId < 1): amounts times their recorded rates, opening balances
// in forint.
Penz EgyenlegDatumig(Kapcsolat &k, int penztarId, Eddig eddig);

// True when the desk's balance would be negative at any point from `datum` on
// (null date: from the opening), with `valtozas` added at the start of that day
// and the voucher `kizart` (0: none) left out.
bool MinuszbaFordul(Kapcsolat &k, int penztarId, qint64 kizart, Penz valtozas, const QDate &datum);

// The dates of the desk's earliest and latest voucher (spoiled ones count); null without vouchers.
QDate ElsoTetelDatuma(Kapcsolat &k, int penztarId);
QDate UtolsoTetelDatuma(Kapcsolat &k, int penztarId);

// The daily closing limit warning after a voucher dated `datum` was stored;
// empty when the limit is off or not exceeded. `ma` is today.
QString NapiLimitSzoveg(Kapcsolat &k, int penztarId, const QDate &datum, const QDate &ma);
// Shows it when due.
void NapiLimitFigyelmeztetes(Kapcsolat &k, int penztarId, const QDate &datum, const QDate &ma);

} // namespace zsk
