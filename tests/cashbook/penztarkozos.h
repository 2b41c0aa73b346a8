#pragma once
// A company database with desks and vouchers made through the cash book's own operations.

#include "cashbook/bizonylat.h"
#include "db/kapcsolat.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "tests/support/teszt.h"

#include <QLocale>
#include <memory>

namespace zsk::teszt {

class PenztarTeszt : public MotorTeszt {
protected:
    void SetUp() override
    {
        MotorTeszt::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cegNyitas(*modul);
    }
    Kapcsolat &c() { return modul->ceges(); }
    // The checked system database and the administrator signed in to company 1,
    // with the test's clock and Hungarian number forms: where the window tests start.
    std::unique_ptr<Munkamenet> rendszergazda(Ora &ora)
    {
        rendszerNyitas(*modul);
        OraBeallitas(&ora);
        QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
        auto m = std::make_unique<Munkamenet>(*modul);
        m->be.felhasznaloId = 1;
        m->be.teljesNev = m->be.login = QStringLiteral("Rendszergazda");
        m->be.cegId = 1;
        return m;
    }

    // Callers use designated initialisers, which must follow the order of declaration; moving a
    // field can stop tests from compiling.
    struct UjPenztar {
        QString nev = QStringLiteral("Teszt");
        QString penznem = QStringLiteral("Ft");
        bool kulon = false;
        int indBev = 1;
        int indKia = 1;
        qint64 nyito = 0;       // whole units
        qint64 maxNapi = 0;
        int tizedesek = 0;
        QString elotag;
    };
    int penztar(const UjPenztar &p)
    {
        // The ten values must stay in the order of the column list. The opening amount goes into
        // both balance columns without conversion, also for a foreign currency.
        return int(c().beszuras(QStringLiteral("INSERT INTO PENZTARAK (MEGNEVEZES, PENZNEM, TIZEDESEKSZAMA, BKKULONSORSZAM, INDSORSZAMBEV, "
                                               "INDSORSZAMKIA, NYITOEGYENLEG, NYITOEGYENLEGBASE, MAXNAPIZARO, ELOTAG) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                                {p.nev, p.penznem, p.tizedesek, p.kulon ? 1 : 0, p.indBev, p.indKia,
                                 qint64(Penz::egeszbol(p.nyito).egysegek()), qint64(Penz::egeszbol(p.nyito).egysegek()),
                                 qint64(Penz::egeszbol(p.maxNapi).egysegek()), p.elotag}));
    }
    // Stores a new voucher through the cash book; returns its id.
    qint64 bizonylat(int penztarId, const char *tipus, const QDate &d, qint64 osszeg, double arfolyam = 1.0)
    {
        Bizonylat b;
        b.tipus = QString::fromLatin1(tipus);
        b.datum = d;
        b.penztarId = penztarId;
        b.ugyfelnev = QStringLiteral("Kovács");
        b.tetelek[0] = {QStringLiteral("SZ-1"), QStringLiteral("Előleg"), QString(), Penz::egeszbol(osszeg)};
        b.osszesen = Penz::egeszbol(osszeg);
        b.arfolyam = arfolyam;
        // EXPECT is used because ASSERT cannot return from a function with a result. After a
        // failed save the test therefore goes on with whatever id b holds.
        EXPECT_EQ(BizonylatMentes(c(), b), MentesEredmeny::Rendben);
        return b.id;
    }
    int sorszam(qint64 id) { return c().egyErtek(QStringLiteral("SELECT SORSZAM FROM PENZMOZGASOK WHERE ID = ?"), {id}).toInt(); }
    // "date:type:number" of a desk's vouchers in date order.
    QStringList sorrend(int penztarId)
    {
        QStringList r;
        QSqlQuery q = c().lekerdezes(QStringLiteral("SELECT DATUM, TIPUS, SORSZAM FROM PENZMOZGASOK WHERE PENZTARID = ? ORDER BY DATUM, TIPUS, SORSZAM"),
                                     {penztarId});
        while (q.next()) {
            // An expense numbered 1 on 1 March reads "0301:K1". Within a day B sorts before K.
            r << DatumErtek(q.value(0)).toString(QStringLiteral("MMdd")) + u':' + q.value(1).toString() + q.value(2).toString();
        }
        return r;
    }
};

} // namespace zsk::teszt
