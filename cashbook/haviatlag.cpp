#include "haviatlag.h"

#include "db/kapcsolat.h"
#include "db/szoveg.h"
#include "reports/idoszak.h"

#include <QSqlQuery>
#include <cmath>

namespace zsk {

namespace {

qint64 egesz(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n;
    return static_cast<qint64>(std::llround(v.toDouble()));
}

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
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DISTINCT %1 AS EVEK FROM PENZMOZGASOK WHERE RONTOTT IS NULL ORDER BY EVEK")
                                   .arg(k.ev(QStringLiteral("DATUM"))));
    while (q.next()) r << q.value(0).toInt();
    if (r.isEmpty()) r << aktualisEv;
    return r;
}

QStringList ArfolyamNelkuliPenztarak(Kapcsolat &k, const QDate &ig)
{
    QStringList r;
    QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT DISTINCT p.MEGNEVEZES FROM PENZMOZGASOK pm, PENZTARAK p WHERE p.ID = pm.PENZTARID "
                                              "AND pm.RONTOTT IS NULL AND pm.ARFOLYAM = 0 AND pm.DATUM <= ? ORDER BY p.MEGNEVEZES"),
                               {ig});
    while (q.next()) r << q.value(0).toString();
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

Penz BizonylatForintValtozas(Penz bevetel, Penz kiadas, double arfolyam)
{
    const long double forint = static_cast<long double>((bevetel - kiadas).egysegek()) * static_cast<long double>(arfolyam) / Penz::Skala;
    return Penz::egeszbol(static_cast<std::int64_t>(std::roundl(forint)));
}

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

    const QStringList nincsArfolyam = ArfolyamNelkuliPenztarak(k, ig);
    if (!nincsArfolyam.isEmpty()) {
        e.allapot = HaviAtlagEredmeny::ArfolyamHiany;
        e.uzenet = ArfolyamHianyUzenet(nincsArfolyam, ev);
        return e;
    }

    // The opening balance: the forint opening balances and every earlier
    // voucher at its rate, summed per rate and rounded once.
    long double nyito = static_cast<long double>(
        egesz(k.egyErtek(QStringLiteral("SELECT CAST(sum(NYITOEGYENLEGBASE) AS BIGINT) FROM PENZTARAK"))));
    {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ARFOLYAM, CAST(sum(BEVETEL - KIADAS) AS BIGINT) FROM PENZMOZGASOK "
                                                  "WHERE RONTOTT IS NULL AND DATUM < ? GROUP BY ARFOLYAM"),
                                   {tol});
        while (q.next()) nyito += static_cast<long double>(egesz(q.value(1))) * static_cast<long double>(q.value(0).toDouble());
    }
    e.nyito = Penz::egeszbol(static_cast<std::int64_t>(std::roundl(nyito / Penz::Skala)));

    // The year's vouchers in date order; the last query on the connection
    // while it is read.
    QSqlQuery ev_ = k.lekerdezes(QStringLiteral("SELECT DATUM, BEVETEL, KIADAS, ARFOLYAM FROM PENZMOZGASOK WHERE RONTOTT IS NULL "
                                                "AND DATUM >= ? AND DATUM <= ? ORDER BY DATUM"),
                                 {tol, ig});
    if (!ev_.next()) {
        e.allapot = HaviAtlagEredmeny::NincsAdat;
        e.uzenet = HaviAtlagNincsAdatUzenet();
        e.nyito = Penz();
        return e;
    }

    // The day walk: every day gets the balance after its own vouchers.
    const int napok = int(tol.daysTo(ig)) + 1;
    e.napiZaro.assign(size_t(napok), Penz());
    Penz b = e.nyito;
    bool van = true;
    QDate kov = DatumErtek(ev_.value(0));
    for (int i = 0; i < napok; ++i) {
        const QDate nap = tol.addDays(i);
        while (van && kov == nap) {
            b += BizonylatForintValtozas(Penz::egysegekbol(egesz(ev_.value(1))), Penz::egysegekbol(egesz(ev_.value(2))),
                                         ev_.value(3).toDouble());
            van = ev_.next();
            if (van) kov = DatumErtek(ev_.value(0));
        }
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
