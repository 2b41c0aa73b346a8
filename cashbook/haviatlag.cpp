#include "haviatlag.h"

#include "db/ertek.h"
#include "db/forintosszeg.h"
#include "db/kapcsolat.h"
#include "db/magyar.h"
#include "db/szoveg.h"
#include "reports/idoszak.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace zsk {

namespace {

// Half away from zero.
qint64 kerekitettHanyados(qint64 osztando, qint64 oszto)
{
    qint64 h = osztando / oszto;
    qint64 m = osztando % oszto;
    if (m < 0) m = -m;
    if (m * 2 >= oszto) h += osztando < 0 ? -1 : 1;
    return h;
}

} // namespace

QList<int> HaviAtlagEvek(Kapcsolat &k, int aktualisEv)
{
    QList<int> r;
    // A year has a row in the totals while it has a voucher that is not spoiled.
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DISTINCT EV FROM PENZMOZGAS_EVOSSZEG ORDER BY EV"));
    while (q.next()) r << q.value(0).toInt();
    if (r.isEmpty()) r << aktualisEv;
    return r;
}

QString ArfolyamHianyUzenet(const QStringList &penztarak, int ev)
{
    QString s = QStringLiteral("Az alábbi valutás ") + (penztarak.size() == 1 ? QStringLiteral("pénztárban") : QStringLiteral("pénztárakban"))
        + u' ' + QString::number(ev)
        + QStringLiteral(", illetve azelőtti időszakban egy vagy több tételhez nem lett árfolyam megadva!\r\r");
    for (const QString &p : penztarak) s += p + u'\r';
    return s;
}

Penz BizonylatForintValtozas(Penz bevetel, Penz kiadas, double arfolyam) { return ForintOsszeg::egesz(bevetel - kiadas, arfolyam); }

Penz HoAtlag::atlag() const
{
    if (napok <= 0) return Penz();
    return Penz::egeszbol(kerekitettHanyados(osszeg.egysegek(), qint64(napok) * Penz::Skala));
}

HaviAtlagEredmeny HaviAtlagSzamitas(Kapcsolat &k, int ev)
{
    HaviAtlagEredmeny e;
    e.ev = ev;
    const QDate tol(ev, 1, 1), ig(ev, 12, 31);
    // The opening balance, the rate check and the year's vouchers must see the
    // same vouchers even while another workstation saves.
    Pillanatkep pk(k);

    // The opening balance: the forint opening balances plus every earlier
    // voucher at its rate, exact and rounded once (ForintOsszeg), so both
    // engines give the same forint. The earlier years come from the totals per
    // desk, year and rate that the triggers keep (the same integer sums a read
    // of the vouchers gives); vouchers without a rate are counted.
    QSet<int> nincsArfolyam;
    const Penz alap = Penz::egysegekbol(EgeszErtek(k.egyErtek(QStringLiteral("SELECT CAST(sum(NYITOEGYENLEGBASE) AS BIGINT) FROM PENZTARAK"))));
    bool hianyos = false;
    if (k.motor() == Motor::Sqlite) {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT FORINTOSSZEG(OSSZEG, ARFOLYAM, ?), count(CASE WHEN ARFOLYAM = 0 THEN 1 END) "
                                                  "FROM PENZMOZGAS_EVOSSZEG WHERE EV < ?"),
                                   {qlonglong(alap.egysegek()), ev});
        if (q.next() && !q.value(0).isNull()) e.nyito = Penz::egysegekbol(EgeszErtek(q.value(0)));
        else e.nyito = ForintOsszeg::egesz(alap, 1.0);
        hianyos = EgeszErtek(q.value(1)) > 0;
    } else {
        // The products are added up exactly here.
        ForintOsszeg nyito;
        nyito.hozzaad(alap);
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ARFOLYAM, CAST(sum(OSSZEG) AS BIGINT) FROM PENZMOZGAS_EVOSSZEG "
                                                  "WHERE EV < ? GROUP BY ARFOLYAM"),
                                   {ev});
        while (q.next()) {
            const double arfolyam = q.value(0).toDouble();
            if (arfolyam == 0.0) hianyos = true;
            nyito.hozzaad(Penz::egysegekbol(EgeszErtek(q.value(1))), arfolyam);
        }
        e.nyito = nyito.egeszre();
    }
    if (hianyos) {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DISTINCT PENZTARID FROM PENZMOZGAS_EVOSSZEG WHERE ARFOLYAM = 0 AND EV < ?"), {ev});
        while (q.next()) nincsArfolyam.insert(q.value(0).toInt());
    }

    // The year's vouchers in date order.
    struct Tetel {
        QDate datum;
        Penz valtozas;
    };
    std::vector<Tetel> tetelek;
    {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DATUM, BEVETEL, KIADAS, ARFOLYAM, PENZTARID FROM PENZMOZGASOK WHERE RONTOTT IS NULL "
                                                  "AND DATUM >= ? AND DATUM <= ? ORDER BY DATUM"),
                                   {tol, ig});
        while (q.next()) {
            const double arfolyam = q.value(3).toDouble();
            if (arfolyam == 0.0) nincsArfolyam.insert(q.value(4).toInt());
            tetelek.push_back({DatumErtek(q.value(0)),
                               BizonylatForintValtozas(Penz::egysegekbol(EgeszErtek(q.value(1))), Penz::egysegekbol(EgeszErtek(q.value(2))), arfolyam)});
        }
    }

    if (!nincsArfolyam.isEmpty()) {
        QStringList nevek;
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ID, MEGNEVEZES FROM PENZTARAK"));
        while (q.next())
            if (nincsArfolyam.contains(q.value(0).toInt())) nevek << q.value(1).toString();
        std::sort(nevek.begin(), nevek.end(), [](const QString &x, const QString &y) { return MagyarOsszehasonlitas(x, y) < 0; });
        e = HaviAtlagEredmeny();
        e.ev = ev;
        e.allapot = HaviAtlagEredmeny::ArfolyamHiany;
        e.uzenet = ArfolyamHianyUzenet(nevek, ev);
        return e;
    }
    if (tetelek.empty()) {
        e = HaviAtlagEredmeny();
        e.ev = ev;
        e.allapot = HaviAtlagEredmeny::NincsAdat;
        e.uzenet = HaviAtlagNincsAdatUzenet();
        return e;
    }

    // The day walk: every day gets the balance after its own vouchers.
    const int napok = int(tol.daysTo(ig)) + 1;
    e.napiZaro.assign(size_t(napok), Penz());
    Penz b = e.nyito;
    size_t t = 0;
    for (int i = 0; i < napok; ++i) {
        const QDate nap = tol.addDays(i);
        for (; t < tetelek.size() && tetelek[t].datum == nap; ++t) b += tetelek[t].valtozas;
        e.napiZaro[size_t(i)] = b;
    }

    for (int h = 1; h <= 12; ++h) e.honapok.push_back({h, Penz(), 0});
    for (int i = 0; i < napok; ++i) {
        HoAtlag &h = e.honapok[size_t(tol.addDays(i).month() - 1)];
        h.osszeg += e.napiZaro[size_t(i)];
        ++h.napok;
    }
    return e;
}

QString HaviAtlagHonap(int ev, int honap) { return QString::number(ev) + QStringLiteral(". ") + HonapNev(honap); }

QString HaviAtlagIdoszak(int ev)
{
    return QStringLiteral("( ") + QDate(ev, 1, 1).toString(RovidDatumFormatum()) + QStringLiteral(" - ")
        + QDate(ev, 12, 31).toString(RovidDatumFormatum()) + QStringLiteral(" )");
}

ListaLeiras HaviAtlagLeiras(const HaviAtlagEredmeny &e)
{
    ListaLeiras l;
    l.cim = QStringLiteral("Napi záró egyenlegek havi átlaga");
    l.oszlopok = {
        {QStringLiteral("HONAP"), QStringLiteral("Hónap"), 30, Qt::AlignLeft, QString()},
        {QStringLiteral("HAVIATLAG"), QStringLiteral("Átlag napi záró egyenleg"), 30, Qt::AlignRight, PenzFormatum(0, true)},
    };
    for (const HoAtlag &h : e.honapok) l.sorok.push_back({HaviAtlagHonap(e.ev, h.honap), QVariant::fromValue(h.atlag())});
    return l;
}

} // namespace zsk
