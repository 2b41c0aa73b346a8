#pragma once
// The printout of the register's list ("Bizonylatok listája"): the simple list
// of one line per voucher, or the detailed one with the item lines, the
// rounding and the rate, with the four stored choices of its print screen.

#include "reports/listariport.h"

namespace zsk {

class Kapcsolat;
class Regiszter;

// The stem of the stored choices in section "Nyomtatás".
inline QString BizonylatListaTorzs() { return QStringLiteral("Bizonylatnyomtatás"); }

struct BizonylatListaBeallitas {
    bool reszletes = false;         // "Bizonylatnyomtatás_tipus": "E" simple, "R" detailed
    ListaNyomtatasOpciok opciok;    // "_dátum", "_rácsozás", "_satírozás"

    static BizonylatListaBeallitas betoltes();
    void mentes() const;
};

// The columns, rows, item lines, struck spoiled vouchers and totals of the
// register's list in its display order.
ListaLeiras BizonylatListaLeiras(const Regiszter &r, bool reszletes);

// The whole printout: the list, the desk and currency caption with the count,
// the filter descriptions, the company's header lines and the document name.
void BizonylatListaElokeszites(ListaRiport &riport, const Regiszter &r, const BizonylatListaBeallitas &b, Kapcsolat &ceges);

} // namespace zsk
