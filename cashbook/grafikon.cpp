/*
 * Turns vouchers and desk balances into chart data: titles, axis texts, and one series of points
 * for each compared year. GrafikonSzamitas does the main work: it picks the desks, settles the
 * unit and whether to convert, then collects amounts into a year and position table that becomes
 * the series. The unit has to be known before the SQL and the axis title are built, since both
 * depend on it. Balances are asked for day by day, while turnover and counts come from one query
 * grouped by date. The last functions serve a quick filter, which offers master names and writes
 * the chosen one into the same filter that the calculation reads.
 */
#include "grafikon.h"

#include "arfolyam.h"
#include "egyenleg.h"
#include "haviatlag.h"
#include "penztar.h"

#include "db/ertek.h"
#include "db/kapcsolat.h"
#include "db/ora.h"
#include "reports/idoszak.h"
#include "reports/listaleiras.h"

#include <QSqlQuery>
#include <cmath>
#include <map>

namespace zsk {

namespace {

// The horizontal position of a date. For quarters, integer division groups the months: March gives
// 5 / 3 = 1, April 6 / 3 = 2, December 14 / 3 = 4. The results must stay inside the range
// xTartomany gives, because the series are filled only from positions in that range.
int xErtek(GrafikonBontas b, const QDate &d)
{
    switch (b) {
    case GrafikonBontas::HetNapjai: return d.dayOfWeek() + 1;   // Monday 2 .. Sunday 8
    case GrafikonBontas::HonapNapjai: return d.day();
    case GrafikonBontas::Havi: return d.month();
    case GrafikonBontas::Negyedeves: return (d.month() + 2) / 3;
    case GrafikonBontas::Eves: return d.year();
    }
    return 0;
}

// The fixed x range of a breakdown; none for years.
std::pair<int, int> xTartomany(GrafikonBontas b)
{
    switch (b) {
    case GrafikonBontas::HetNapjai: return {2, 8};
    case GrafikonBontas::HonapNapjai: return {1, 31};
    case GrafikonBontas::Havi: return {1, 12};
    case GrafikonBontas::Negyedeves: return {1, 4};
    case GrafikonBontas::Eves: break;
    }
    // An upper end below the lower one makes an empty range, so a loop over it runs no times. The
    // yearly breakdown takes its points from the collected data instead.
    return {0, -1};
}

// The lower-case noun for titles. GrafikonCim deals with the count lists before calling this, so
// from there the default branch stands for balances alone.
QString szo(GrafikonLista l)
{
    switch (l) {
    case GrafikonLista::Bevetelek: return QStringLiteral("bevétel");
    case GrafikonLista::Kiadasok: return QStringLiteral("kiadás");
    case GrafikonLista::Forgalom: return QStringLiteral("forgalom");
    default: return QStringLiteral("egyenleg");
    }
}

QString nagyKezdo(const QString &s) { return s.isEmpty() ? s : s.left(1).toUpper() + s.mid(1); }

// Whole units of an amount column, each voucher (or item line) rounded on its
// own, halves away from zero, before anything is summed; converted, the amount
// times the voucher's rate, the product exact: the same forint the register and
// the summaries give for that voucher. The server reads the rate as the numeric
// it was entered as; the embedded engine has the program's own function, since
// a float product can fall a hair short of a half.
QString egeszKifejezes(const Kapcsolat &k, const QString &osszeg, bool atvaltva)
{
    // The cast to numeric keeps the fraction until ROUND sees it: a stored 25000 becomes 2.5 and
    // then 3. The column alias sz is fixed here, so the text fits only a statement that names the
    // voucher table sz.
    if (k.motor() == Motor::Postgres)
        return QStringLiteral("ROUND(CAST(") + osszeg + QStringLiteral(" AS numeric)") +
               (atvaltva ? QStringLiteral(" * CAST(sz.ARFOLYAM AS numeric)") : QString()) + QStringLiteral(" / 10000)");
    return QStringLiteral("FORINTERTEK(") + osszeg + (atvaltva ? QStringLiteral(", sz.ARFOLYAM)") : QStringLiteral(", 1)"));
}

// The condition on item line n of the title, text and number filters, with its values.
bool tetelFeltetel(const Kapcsolat &k, const ForgalomSzures &sz, int n, QString &sql, QVariantList &ertekek)
{
    Feltetelek f(k);
    QStringList l;
    const QString sn = QString::number(n);
    SzovegSzures(f, l, sz.bizonylatszam, QString(), QStringLiteral("sz.BIZONYLATSZAM") + sn, sz.bizonylatszamMod);
    SzovegSzures(f, l, sz.jogcim, QString(), QStringLiteral("sz.JOGCIM") + sn, sz.jogcimMod);
    SzovegSzures(f, l, sz.szoveg, QString(), QStringLiteral("sz.SZOVEG") + sn, sz.szovegMod);
    // Without a condition the outputs stay untouched and the caller must skip the line.
    if (f.ures()) return false;
    QStringList reszek;
    // Cuts the five characters of the leading " AND ", so that the pieces can be joined again
    // inside a CASE WHEN.
    for (QString s : f.sorok()) reszek << s.mid(5);   // each begins with " AND "
    sql = reszek.join(QStringLiteral(" AND "));
    ertekek += f.ertekek();
    return true;
}

} // namespace

// Callers index this list with the numeric value of GrafikonLista, so its order must follow the
// enum. VillamLista also searches these names for words, so rewording one can change which master
// entries are offered.
const QStringList &GrafikonListaNevek()
{
    static const QStringList n = {QStringLiteral("Bevételek"), QStringLiteral("Kiadások"), QStringLiteral("Időszaki forgalom"),
                                  QStringLiteral("Egyenlegek"), QStringLiteral("Bevételi bizonylatok darabszáma"),
                                  QStringLiteral("Kiadási bizonylatok darabszáma"), QStringLiteral("Összes bizonylat darabszáma")};
    return n;
}

const QStringList &GrafikonBontasNevek()
{
    static const QStringList n = {QStringLiteral("Hét napjai"), QStringLiteral("Hónap napjai"), QStringLiteral("Havi"),
                                  QStringLiteral("Negyedéves"), QStringLiteral("Éves")};
    return n;
}

// Chooses the common unit and tells whether foreign amounts must be converted. A single EUR desk
// stays in EUR without conversion; EUR and USD together give "Ft" with conversion; a forint desk
// beside a EUR desk gives the forint desk's own code with conversion. An empty list gives an empty
// unit.
std::pair<QString, bool> GrafikonEgyseg(const QStringList &penznemek)
{
    QString egyseg, elsoDeviza;
    bool vanDeviza = false;
    for (const QString &p : penznemek) {
        if (ForintPenznem(p)) {
            egyseg = p;
        } else if (!vanDeviza) {
            vanDeviza = true;
            elsoDeviza = p;
        } else if (egyseg.isEmpty()) {
            egyseg = QStringLiteral("Ft");
        }
    }
    if (egyseg.isEmpty()) return {elsoDeviza, false};
    return {egyseg, vanDeviza};
}

// Takes positions as xErtek numbers them, so the days of the week arrive as 2 to 8, not 1 to 7.
QString GrafikonXCimke(GrafikonBontas b, int x)
{
    switch (b) {
    case GrafikonBontas::HetNapjai: return NapNev(x);
    case GrafikonBontas::Havi: return HonapNev(x, true);
    case GrafikonBontas::Negyedeves: return QString::number(x) + QStringLiteral(". negyedév");
    case GrafikonBontas::HonapNapjai:
    case GrafikonBontas::Eves: return QString::number(x) + QStringLiteral(". ");
    }
    return {};
}

// The second argument is how many earlier years are compared, not a year: 2024 with 2 gives
// "2022-2024", and 2024 with 0 gives "2024".
QString GrafikonEvek(int ev, int osszehasonlitas)
{
    if (osszehasonlitas <= 0) return QString::number(ev);
    return QString::number(ev - osszehasonlitas) + u'-' + QString::number(ev);
}

// Count lists put their full list name first and the breakdown after it, while amount lists build
// the title around the noun from szo. The yearly titles leave out the years, because that chart is
// not limited to the chosen one.
QString GrafikonCim(GrafikonLista l, GrafikonBontas b, int ev, int osszehasonlitas)
{
    const QString evek = QStringLiteral(" (") + GrafikonEvek(ev, osszehasonlitas) + u')';
    if (DarabLista(l)) {
        const QString nev = GrafikonListaNevek().at(int(l));
        switch (b) {
        case GrafikonBontas::Havi: return nev + QStringLiteral(" havi bontásban") + evek;
        case GrafikonBontas::Negyedeves: return nev + QStringLiteral(" negyedéves bontásban") + evek;
        case GrafikonBontas::HonapNapjai: return nev + QStringLiteral(" a hónap napjai szerint") + evek;
        case GrafikonBontas::HetNapjai: return nev + QStringLiteral(" a hét napjai szerint") + evek;
        case GrafikonBontas::Eves: return nev + QStringLiteral(" éves bontásban");
        }
    }
    const QString w = szo(l);
    switch (b) {
    case GrafikonBontas::Havi: return QStringLiteral("Havi ") + w + evek;
    case GrafikonBontas::Negyedeves: return QStringLiteral("Negyedéves ") + w + evek;
    case GrafikonBontas::HonapNapjai: return nagyKezdo(w) + QStringLiteral(" a hónap napjai szerint") + evek;
    case GrafikonBontas::HetNapjai: return nagyKezdo(w) + QStringLiteral(" a hét napjai szerint") + evek;
    case GrafikonBontas::Eves: return QStringLiteral("Éves ") + w;
    }
    return {};
}

QString GrafikonTengelyCim(GrafikonLista l, const QString &egyseg)
{
    switch (l) {
    case GrafikonLista::Bevetelek: return QStringLiteral("Bevétel (") + egyseg + u')';
    case GrafikonLista::Kiadasok: return QStringLiteral("Kiadás (") + egyseg + u')';
    case GrafikonLista::Forgalom: return QStringLiteral("Forgalom (") + egyseg + u')';
    case GrafikonLista::Egyenlegek: return QStringLiteral("Egyenleg (") + egyseg + u')';
    default: return QStringLiteral("Bizonylatok (db)");
    }
}

// Rounds to whole units for display only; the point keeps its own value. The unit is added only
// when kor is set.
QString GrafikonErtekSzoveg(Penz ertek, const QString &egyseg, bool kor)
{
    const QString s = CellaSzoveg(QVariant::fromValue(ertek.kerekitve(0)), QStringLiteral("#,###0"));
    return kor ? s + u' ' + egyseg : s;
}

// The last day of a period is found by going to the first day of the next month and one day back,
// which also handles leap years: 2024-02-01 leads to 2024-03-01 and then 2024-02-29. Breakdowns by
// weekday or day of the month have no period end and give an empty list.
QList<QDate> GrafikonFordulonapok(GrafikonBontas b, int ev)
{
    QList<QDate> r;
    if (b == GrafikonBontas::Havi) {
        for (int h = 1; h <= 12; ++h) r << QDate(ev, h, 1).addMonths(1).addDays(-1);
    } else if (b == GrafikonBontas::Negyedeves) {
        for (int h = 3; h <= 12; h += 3) r << QDate(ev, h, 1).addMonths(1).addDays(-1);
    } else if (b == GrafikonBontas::Eves) {
        r << QDate(ev, 12, 31);
    }
    return r;
}

GrafikonAdat GrafikonSzamitas(Kapcsolat &k, const GrafikonKeres &keres)
{
    GrafikonAdat a;
    const ForgalomSzures &sz = keres.szures;
    // At most three earlier years are compared, so a chart has one to four series.
    const int kh = std::clamp(keres.osszehasonlitas, 0, 3);
    const bool eves = keres.bontas == GrafikonBontas::Eves;

    // The desks charted, by their currency codes.
    // The voucher filters describe themselves first, the desks' lists after them.
    QStringList leiras;
    bool szurt = false;
    {
        // These conditions serve only to produce the descriptions and the filtered flag. The ones
        // that reach the voucher query are built again further down, where the line filters may
        // have to go elsewhere.
        Feltetelek tmp(k);
        szurt |= DatumTartomanySzures(tmp, leiras, QStringLiteral("sz.DATUM"), QStringLiteral("a dátum"), sz.ig, sz.tol);
        szurt |= SzovegSzures(tmp, leiras, sz.nev, QStringLiteral("a név"), QStringLiteral("sz.UGYFELNEV"), sz.nevMod);
        szurt |= HaromOszlopSzovegSzures(tmp, leiras, sz.bizonylatszam, QStringLiteral("a bizonylatszám"),
                                         QStringLiteral("sz.BIZONYLATSZAM"), sz.bizonylatszamMod);
        szurt |= HaromOszlopSzovegSzures(tmp, leiras, sz.jogcim, QStringLiteral("a jogcím"), QStringLiteral("sz.JOGCIM"), sz.jogcimMod);
        szurt |= HaromOszlopSzovegSzures(tmp, leiras, sz.szoveg, QStringLiteral("a szöveg"), QStringLiteral("sz.SZOVEG"), sz.szovegMod);
    }
    // Marks where the desk descriptions begin. Balances ignore the voucher filters, so their title
    // takes only the part from here on.
    const qsizetype penztarLeirasTol = leiras.size();
    struct Asztal { int id; QString penznem; };
    std::vector<Asztal> asztalok;
    Feltetelek pf(k);
    // A fixed desk is charted in its own currency, so no common unit is sought. If the desk is not
    // found, the list stays empty and no voucher query is run.
    if (keres.penztarId) {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT ID, PENZNEM FROM PENZTARAK WHERE ID = ?"), {*keres.penztarId});
        if (q.next()) asztalok.push_back({q.value(0).toInt(), q.value(1).toString()});
        a.egyseg = asztalok.empty() ? QString() : asztalok.front().penznem;
    } else {
        szurt |= PenztarPenznemFeltetelek(pf, leiras, sz, keres.tiltott);
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT p.ID, p.PENZNEM FROM PENZTARAK p WHERE p.ID > 0\n") + pf.sql() +
                                       QStringLiteral("\nORDER BY p.PENZNEM, p.ID"),
                                   pf.ertekek());
        QStringList kodok;
        while (q.next()) {
            asztalok.push_back({q.value(0).toInt(), q.value(1).toString()});
            kodok << asztalok.back().penznem;
        }
        std::tie(a.egyseg, a.atvaltva) = GrafikonEgyseg(kodok);
    }
    // Counts have no currency. This must come before the axis title is made and before the SQL
    // expression is chosen.
    if (DarabLista(keres.lista)) {
        a.egyseg = QStringLiteral("db");
        a.atvaltva = false;
    }
    a.cimSzures = keres.lista == GrafikonLista::Egyenlegek ? leiras.mid(penztarLeirasTol) : leiras;
    SzuresLeirasLezaras(leiras);
    SzuresLeirasLezaras(a.cimSzures);
    // Removes one closing full stop and then any spaces before it, from the title's copy only; the
    // full description keeps its ending.
    if (!a.cimSzures.isEmpty()) {
        QString &u = a.cimSzures.last();
        if (u.endsWith(u'.')) u.chop(1);
        while (u.endsWith(u' ')) u.chop(1);
    }
    a.leiras = leiras;
    a.szurt = szurt;
    a.tengelyCim = GrafikonTengelyCim(keres.lista, a.egyseg);
    a.cim = GrafikonCim(keres.lista, keres.bontas, keres.ev, eves ? 0 : kh);

    // The years: every series of the comparison; "Éves" is one series over
    // every year.
    QList<int> evek;
    // With 2024 and two earlier years the list is 2022, 2023, 2024. The yearly breakdown uses the
    // chosen year merely as the key of its single series.
    if (eves) evek << keres.ev;
    else for (int y = keres.ev - kh; y <= keres.ev; ++y) evek << y;

    std::map<int, std::map<int, Penz>> ertek;   // year -> x -> value
    // Adds to what is already at the position, so several desks or dates add up. By quarters,
    // 2023-05-10 goes to year 2023, position 2; in the yearly breakdown it goes under the chosen
    // year at position 2023.
    const auto hozzaad = [&](const QDate &d, Penz p) {
        const int ev = eves ? keres.ev : d.year();
        ertek[ev][xErtek(keres.bontas, d)] += p;
    };

    if (keres.lista == GrafikonLista::Egyenlegek) {
        // Balances at the period ends, each desk in its currency or in forint
        // at the rate valid on that day.
        QList<QDate> napok;
        if (eves) {
            const QList<int> lista = HaviAtlagEvek(k, ora().ma().year());
            for (int y = lista.isEmpty() ? keres.ev : lista.first(); y <= std::max(keres.ev, ora().ma().year()); ++y)
                napok << QDate(y, 12, 31);
        } else {
            for (int y : evek) napok += GrafikonFordulonapok(keres.bontas, y);
        }
        // Asks for one balance per desk and day, so the cost grows quickly: three desks, monthly,
        // over four years make 144 balance calls.
        for (const Asztal &as : asztalok) {
            const bool valt = a.atvaltva && !ForintPenznem(as.penznem);
            for (const QDate &d : napok) {
                Penz e = EgyenlegDatumig(k, as.id, Eddig::datumig(d));
                if (valt) e = ForintErtek(e, ArfolyamLekeres(k, as.penznem, true, d));
                hozzaad(d, e);
            }
        }
    } else if (!asztalok.empty()) {
        Feltetelek f(k);
        QStringList l;
        QVariantList kifErtekek;
        QString kif;
        const bool darab = DarabLista(keres.lista);
        // With a line filter, an amount list must sum the matching lines rather than whole
        // vouchers. Counts still count whole vouchers, so their line filters stay in the WHERE
        // part.
        const bool tetelSzures = !darab && (!sz.bizonylatszam.isEmpty() || !sz.jogcim.isEmpty() || !sz.szoveg.isEmpty());
        if (darab) {
            kif = QStringLiteral("COUNT(sz.ID)");
        } else {
            QString bev, kia;
            if (tetelSzures) {
                // Only the matching item lines count, each rounded on its own.
                QStringList reszek;
                for (int n = 1; n <= 3; ++n) {
                    QString c;
                    if (!tetelFeltetel(k, sz, n, c, kifErtekek)) continue;
                    const QString o = QStringLiteral("CASE WHEN ") + c + QStringLiteral(" THEN sz.OSSZEG") + QString::number(n) +
                                      QStringLiteral(" ELSE 0 END");
                    // The values of the condition were bound once, so the amount text with its
                    // placeholders may appear only once in the expression built from it.
                    reszek << egeszKifejezes(k, o, a.atvaltva);
                }
                const QString tetelek = u'(' + reszek.join(QStringLiteral(" + ")) + u')';
                // The line amounts sit in the same columns for both voucher types, so the sign has
                // to come from the type: matching lines of 500 on a receipt and 200 on an expense
                // give 300.
                if (keres.lista == GrafikonLista::Forgalom)
                    kif = QStringLiteral("SUM(CASE WHEN sz.TIPUS = 'B' THEN 1 ELSE -1 END * ") + tetelek + u')';
                else
                    kif = QStringLiteral("SUM") + tetelek;
            } else {
                bev = egeszKifejezes(k, QStringLiteral("sz.BEVETEL"), a.atvaltva);
                kia = egeszKifejezes(k, QStringLiteral("sz.KIADAS"), a.atvaltva);
                if (keres.lista == GrafikonLista::Bevetelek) kif = QStringLiteral("SUM(") + bev + u')';
                else if (keres.lista == GrafikonLista::Kiadasok) kif = QStringLiteral("SUM(") + kia + u')';
                else kif = QStringLiteral("SUM(") + bev + QStringLiteral(" - ") + kia + u')';
            }
        }

        if (keres.penztarId) f.hozzaad(QStringLiteral(" AND sz.PENZTARID = ?"), {*keres.penztarId});
        // Comparing NULL with 'T' gives neither true nor false, so without the second test
        // vouchers with no mark would drop out.
        f.hozzaad(QStringLiteral(" AND (sz.RONTOTT <> 'T' OR sz.RONTOTT IS NULL)"));
        if (keres.lista == GrafikonLista::Bevetelek || keres.lista == GrafikonLista::BevetelDarab)
            f.hozzaad(QStringLiteral(" AND sz.TIPUS = 'B'"));
        else if (keres.lista == GrafikonLista::Kiadasok || keres.lista == GrafikonLista::KiadasDarab)
            f.hozzaad(QStringLiteral(" AND sz.TIPUS = 'K'"));
        if (!eves) {
            f.hozzaad(QStringLiteral(" AND sz.DATUM >= ?"), {QDate(evek.first(), 1, 1)});
            f.hozzaad(QStringLiteral(" AND sz.DATUM <= ?"), {QDate(evek.last(), 12, 31)});
        }
        {
            DatumTartomanySzures(f, l, QStringLiteral("sz.DATUM"), QStringLiteral("a dátum"), sz.ig, sz.tol);
            SzovegSzures(f, l, sz.nev, QStringLiteral("a név"), QStringLiteral("sz.UGYFELNEV"), sz.nevMod);
            // When lines are filtered one by one, the conditions are already inside the sum.
            // Vouchers without a matching line then stay in the result and add 0.
            if (!tetelSzures) {
                HaromOszlopSzovegSzures(f, l, sz.bizonylatszam, QString(), QStringLiteral("sz.BIZONYLATSZAM"), sz.bizonylatszamMod);
                HaromOszlopSzovegSzures(f, l, sz.jogcim, QString(), QStringLiteral("sz.JOGCIM"), sz.jogcimMod);
                HaromOszlopSzovegSzures(f, l, sz.szoveg, QString(), QStringLiteral("sz.SZOVEG"), sz.szovegMod);
            }
        }
        // Groups by plain date and leaves weeks, months and quarters to hozzaad, so the statement
        // needs no date functions of either engine. The desk table is joined as p because the desk
        // conditions in pf are written for that alias.
        const QString sql = QStringLiteral("SELECT sz.DATUM, ") + kif +
                            QStringLiteral(" FROM PENZMOZGASOK sz JOIN PENZTARAK p ON p.ID = sz.PENZTARID\nWHERE sz.ID > 0\n") + f.sql() +
                            (keres.penztarId ? QString() : u'\n' + pf.sql()) + QStringLiteral("\nGROUP BY sz.DATUM");
        // The values must follow the order of the placeholders in the text: the sum expression,
        // then the voucher conditions, then the desk conditions.
        QVariantList ertekek = kifErtekek;
        ertekek += f.ertekek();
        if (!keres.penztarId) ertekek += pf.ertekek();
        QSqlQuery q = k.lekerdezes(sql, ertekek);
        while (q.next()) {
            // The query gives whole units or a count, and both travel on as Penz, so a count of 7
            // becomes the value 7.
            const qint64 n = EgeszErtek(q.value(1));
            hozzaad(DatumErtek(q.value(0)), Penz::egeszbol(n));
        }
    }

    // The series; fixed ranges show every position, empty ones as 0.
    const auto [tol, ig] = xTartomany(keres.bontas);
    for (int y : evek) {
        GrafikonSorozat s;
        s.ev = y;
        s.cim = QString::number(y) + QStringLiteral(". év");
        // Indexing creates an empty table for a year without data, so that year still gets its
        // series.
        const std::map<int, Penz> &m = ertek[y];
        if (eves) {
            // Only years that have data get a point, in ascending order because the map is sorted
            // by its key.
            for (const auto &[x, p] : m) s.pontok.push_back({x, GrafikonXCimke(keres.bontas, x), p});
        } else {
            for (int x = tol; x <= ig; ++x) {
                const auto it = m.find(x);
                s.pontok.push_back({x, GrafikonXCimke(keres.bontas, x), it == m.end() ? Penz() : it->second});
            }
        }
        a.sorozatok.push_back(std::move(s));
    }
    return a;
}

// Any key that is not recognised, an empty one included, falls back to the text type.
// VillamTipusKulcs is the reverse, and its three keys convert back to the type they came from.
VillamTipus VillamTipusKulcsbol(const QString &kulcs)
{
    if (kulcs == QLatin1String("PARTNER NEVE")) return VillamTipus::Partner;
    if (kulcs == QLatin1String("JOGCIM")) return VillamTipus::Jogcim;
    return VillamTipus::Szoveg;
}

QString VillamTipusKulcs(VillamTipus t)
{
    switch (t) {
    case VillamTipus::Partner: return QStringLiteral("PARTNER NEVE");
    case VillamTipus::Jogcim: return QStringLiteral("JOGCIM");
    case VillamTipus::Szoveg: break;
    }
    return QStringLiteral("SZOVEG");
}

QString VillamTipusNev(VillamTipus t)
{
    switch (t) {
    case VillamTipus::Partner: return QStringLiteral("Partner neve");
    case VillamTipus::Jogcim: return QStringLiteral("Jogcím");
    case VillamTipus::Szoveg: break;
    }
    return QStringLiteral("Szöveg");
}

std::vector<VillamElem> VillamLista(Kapcsolat &k, VillamTipus t, GrafikonLista lista)
{
    QString sql = QStringLiteral("SELECT ID, MEGNEVEZES FROM ");
    sql += t == VillamTipus::Partner ? QStringLiteral("UGYFEL") : t == VillamTipus::Jogcim ? QStringLiteral("JOGCIM") : QStringLiteral("SZOVEGTORZS");
    sql += QStringLiteral(" WHERE ID > 0");
    const QString nev = GrafikonListaNevek().at(int(lista)).toUpper();
    // The upper-cased list name decides, so the receipt count list is narrowed just like the
    // receipt amounts. Excluding the opposite type, rather than asking for the own one, keeps
    // entries of type "M". Turnover, balances and the count of all vouchers leave the list whole.
    if (nev.contains(QStringLiteral("BEVÉTEL"))) sql += QStringLiteral(" AND TIPUS <> 'K'");
    else if (nev.contains(QStringLiteral("KIADÁS"))) sql += QStringLiteral(" AND TIPUS <> 'B'");
    sql += QStringLiteral(" ORDER BY MEGNEVEZES");
    std::vector<VillamElem> r;
    QSqlQuery q = k.lekerdezes(sql);
    while (q.next()) r.push_back({q.value(0).toInt(), q.value(1).toString()});
    return r;
}

// Changes only the field and mode that belong to the type; the other filters stay as they were. A
// chosen name must match exactly, while an empty name clears the text and puts the mode back to
// Kezdodik.
void VillamAlkalmazas(ForgalomSzures &sz, VillamTipus t, const QString &nev)
{
    QString *mezo = t == VillamTipus::Partner ? &sz.nev : t == VillamTipus::Jogcim ? &sz.jogcim : &sz.szoveg;
    int *mod = t == VillamTipus::Partner ? &sz.nevMod : t == VillamTipus::Jogcim ? &sz.jogcimMod : &sz.szovegMod;
    *mezo = nev;
    *mod = nev.isEmpty() ? Kezdodik : Pontosan;
}

} // namespace zsk
