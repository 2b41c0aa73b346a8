#pragma once
// The voucher entry's fixture: the administrator signed in to company 1 (`mm`)
// on the forint desk "Főpénztár", which has an opening balance; the clock on
// 7 March 2024; no print offer after saving.

#include "cashbook/bizonylatszerk.h"
#include "db/beallitasok.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "penztarkozos.h"

#include <memory>

namespace zsk::teszt {

class Bizonylatrogzites : public PenztarTeszt {
protected:
    void SetUp() override
    {
        PenztarTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        rendszerNyitas(*modul);
        OraBeallitas(&ora);
        mm = std::make_unique<Munkamenet>(*modul);
        mm->be.felhasznaloId = 1;
        mm->be.teljesNev = QStringLiteral("Rendszergazda");
        mm->be.login = QStringLiteral("Rendszergazda");
        mm->be.cegId = 1;
        foPenztar = c().egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK WHERE MEGNEVEZES = 'Főpénztár'")).toInt();
        valaszt(foPenztar);
        // The desk has an opening balance, so no hint about it.
        c().vegrehajtas(QStringLiteral("UPDATE PENZTARAK SET NYITOEGYENLEG = ?, NYITOEGYENLEGBASE = ?"),
                        {qint64(Penz::egeszbol(10000).egysegek()), qint64(Penz::egeszbol(10000).egysegek())});
        // Saving offers the print; the tests of the offer turn it back on.
        nyomtatasKerdes(false);
    }
    void nyomtatasKerdes(bool be)
    {
        RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Bizonylatnyomtatás kérdés"), be ? QStringLiteral("1") : QStringLiteral("0"));
    }
    void valaszt(int id)
    {
        const auto p = PenztarOlvasas(c(), id);
        mm->be.penztarId = id;
        mm->be.penztarNev = p->megnevezes;
        mm->be.penznem = p->penznem;
        mm->be.tizedesek = p->tizedesek;
    }
    BizonylatUrlap kitoltott(qint64 osszeg)
    {
        BizonylatUrlap u;
        u.datum = ora.ma();
        u.ugyfel = QStringLiteral("Kovács Béla");
        u.sorok[0] = {QStringLiteral("SZ-1"), QStringLiteral("Egyéb kp. bevét"), QString(), Penz::egeszbol(osszeg)};
        return u;
    }
    TesztOra ora;
    std::unique_ptr<Munkamenet> mm;
    int foPenztar = 0;
};

} // namespace zsk::teszt
