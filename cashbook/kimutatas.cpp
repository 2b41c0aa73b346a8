/*
 * Computes two summaries of the cash desks, the turnover of a period and the balances on a day,
 * and turns them into list rows, totals, workbook formulas and printouts. In both, epites() builds
 * the filter conditions, runs one query, sorts the rows by name and then derives the common
 * currency and the totals; the other methods read that stored result, so epites() has to run
 * first. Rows travel as QVariantLists whose positions follow the FO and EO enums, which the column
 * lists must match. Sorting and searching work on these generic rows and know nothing of the
 * summary they came from.
 */
#include "kimutatas.h"

#include "penztar.h"

#include "db/ertek.h"
#include "db/forintosszeg.h"
#include "db/kapcsolat.h"
#include "db/magyar.h"
#include "db/szoveg.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace zsk {

namespace {

// Lists the numeric types that may be compared with each other as doubles, so that an int cell and
// a double cell still sort by value.
bool szam(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

QString penztarSzam(int n) { return QString::number(n) + QStringLiteral(" pénztár"); }

} // namespace

// Returns -1, 0 or 1. Two empty cells are equal, which a sort needs for a consistent order.
// Amounts are compared as Penz just when both sides hold one; pairs that fit none of the typed
// branches, such as a number beside a text, end in the text comparison.
int ErtekOsszehasonlitas(const QVariant &a, const QVariant &b)
{
    const bool au = !a.isValid() || a.isNull();
    const bool bu = !b.isValid() || b.isNull();
    if (au || bu) return au == bu ? 0 : (au ? -1 : 1);
    const int t = a.metaType().id();
    if (t == qMetaTypeId<Penz>() && b.metaType().id() == t) {
        const Penz x = a.value<Penz>(), y = b.value<Penz>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (t == QMetaType::QDate) {
        const QDate x = a.toDate(), y = b.toDate();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (szam(a) && szam(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    return MagyarOsszehasonlitas(a.toString(), b.toString());
}

// Rows that compare equal keep their earlier order in both directions, since descending tests c >
// 0 and does not reverse the result. Sorting by name and then by currency therefore leaves the
// names in order within each currency. A row too short for the column yields an invalid value and
// counts as empty.
void SorokRendezese(std::vector<QVariantList> &sorok, int oszlop, bool csokkeno)
{
    std::stable_sort(sorok.begin(), sorok.end(), [&](const QVariantList &x, const QVariantList &y) {
        const int c = ErtekOsszehasonlitas(x.value(oszlop), y.value(oszlop));
        return csokkeno ? c > 0 : c < 0;
    });
}

int SorKereses(const std::vector<QVariantList> &sorok, int oszlop, const QString &formatum, const QString &minta)
{
    // Every text begins with the empty string, so without this check an empty search would match
    // the first row.
    if (minta.isEmpty()) return -1;
    for (size_t i = 0; i < sorok.size(); ++i) {
        // Compares the formatted text, so the user types what the cell shows and not the stored
        // value. The scan follows the present row order, so the hit depends on the sorting.
        if (CellaSzoveg(sorok[i].value(oszlop), formatum).startsWith(minta, Qt::CaseInsensitive)) return int(i);
    }
    return -1;
}

// For "HUF" and "huf" the result is "HUF"; for "HUF" and "EUR" it is empty. Callers take an empty
// result as the sign that amounts must not be added together.
QString KozosPenznem(const QStringList &penznemek)
{
    if (penznemek.isEmpty()) return {};
    const QString elso = penznemek.first();
    for (const QString &p : penznemek)
        if (p.compare(elso, Qt::CaseInsensitive) != 0) return {};
    return elso;
}

QString ExcelOszlopBetu(int oszlop)
{
    QString s;
    // Letters count from 1 to 26 without a zero digit, hence the n - 1 in both places. For column
    // 27, n is 28: 27 % 26 = 1 gives B, then n becomes 27 / 26 = 1 and gives A in front, so the
    // result is "AB". Column 25 gives "Z" and stops, because 25 / 26 is 0.
    for (int n = oszlop + 1; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

Penz ForintErtek(Penz osszeg, double arfolyam)
{
    // An infinite or NaN rate has no meaningful product, so the value becomes zero before any
    // rounding to an integer amount.
    if (!std::isfinite(arfolyam)) return Penz();
    // One rounding, straight to whole forints.
    return ForintOsszeg::egesz(osszeg, arfolyam);
}

void PenztarPenznemSzures::torles()
{
    CsoportTorles(penztarak);
    CsoportTorles(penznemek);
}

bool PenztarPenznemFeltetelek(Feltetelek &f, QStringList &leiras, const PenztarPenznemSzures &sz, const QList<qint64> &tiltott)
{
    // The denied desks go with the desk condition alone; the currency group has no such
    // restriction.
    bool szurt = CsoportSzures(f, leiras, sz.penztarak, PenztarCimke(), QStringLiteral("p.id"), tiltott);
    // The |= operator always evaluates its right side. A short-circuiting || would skip the
    // currency condition whenever the desk group already filters.
    szurt |= CsoportSzures(f, leiras, sz.penznemek, QStringLiteral("a pénztár pénzneme"), QStringLiteral("p.penznem"));
    return szurt;
}

// ---- turnover ----

void ForgalomSzures::torles()
{
    // Assigning a fresh object would also empty the two check lists, so they are copied out first
    // and put back afterwards. The base torles() then handles them on its own terms.
    const PenztarPenznemSzures listak = *this;
    *this = ForgalomSzures();
    static_cast<PenztarPenznemSzures &>(*this) = listak;
    PenztarPenznemSzures::torles();
}

QList<ListaOszlop> ForgalomOszlopok()
{
    const QString penz = PenzFormatum(2);
    // The order must be that of the FO enum, because row values and column settings are both
    // looked up by FO position.
    QList<ListaOszlop> o = {
        {QStringLiteral("ID"), QStringLiteral("ID"), 6, Qt::AlignRight, QString(), false},
        {QStringLiteral("MEGNEVEZES"), QStringLiteral("Pénztár neve"), 43, Qt::AlignLeft, QString()},
        {QStringLiteral("SUMBEVETEL"), QStringLiteral("Bevétel"), 18, Qt::AlignRight, penz},
        {QStringLiteral("SUMKIADAS"), QStringLiteral("Kiadás"), 18, Qt::AlignRight, penz},
        {QStringLiteral("SUMFORGALOM"), QStringLiteral("Időszaki forgalom"), 18, Qt::AlignRight, penz},
        {QStringLiteral("PENZNEM"), QStringLiteral("Pénznem"), 3, Qt::AlignHCenter, QString()},
    };
    return o;
}

// Replaces the whole stored result: rows, filter description, common currency and totals. The
// conditions on vouchers (pm) are gathered in f and those on desks (p) in pf, as each set can
// refer only to the table visible where it is inserted.
void ForgalomOsszesito::epites(Kapcsolat &k, const ForgalomSzures &sz, const QList<qint64> &tiltott)
{
    // The vouchers' conditions go into the per-desk sums, the desks' own
    // after them: one grouped pass over the vouchers, then the desk rows.
    Feltetelek f(k), pf(k);
    QStringList leiras;
    bool szurt = DatumTartomanySzures(f, leiras, QStringLiteral("pm.datum"), QStringLiteral("a dátum"), sz.ig, sz.tol);
    szurt |= SzovegSzures(f, leiras, sz.nev, QStringLiteral("a név"), QStringLiteral("pm.ugyfelnev"), sz.nevMod);
    szurt |= HaromOszlopSzovegSzures(f, leiras, sz.bizonylatszam, QStringLiteral("a bizonylatszám"), QStringLiteral("pm.bizonylatszam"),
                                     sz.bizonylatszamMod);
    szurt |= HaromOszlopSzovegSzures(f, leiras, sz.jogcim, QStringLiteral("a jogcím"), QStringLiteral("pm.jogcim"), sz.jogcimMod);
    szurt |= HaromOszlopSzovegSzures(f, leiras, sz.szoveg, QStringLiteral("a szöveg"), QStringLiteral("pm.szoveg"), sz.szovegMod);
    szurt |= PenztarPenznemFeltetelek(pf, leiras, sz, tiltott);
    SzuresLeirasLezaras(leiras);

    // Spoiled vouchers never count; a desk without a counted voucher has no row.
    const QString sql = QStringLiteral("SELECT p.ID, p.MEGNEVEZES, p.PENZNEM, s.BEV, s.KIA FROM PENZTARAK p JOIN\n"
                                       "(SELECT pm.PENZTARID, CAST(sum(pm.BEVETEL) AS BIGINT) AS BEV, CAST(sum(pm.KIADAS) AS BIGINT) AS KIA\n"
                                       "FROM PENZMOZGASOK pm WHERE pm.RONTOTT IS NULL\n")
        + f.sql() + QStringLiteral("\nGROUP BY pm.PENZTARID) s ON s.PENZTARID = p.ID\nWHERE p.ID > 0\n") + pf.sql();
    // Values are bound by position, so they must follow the text of the query: the voucher
    // conditions stand in the inner SELECT, ahead of the desk conditions.
    QVariantList ertekek = f.ertekek();
    ertekek += pf.ertekek();
    std::vector<ForgalomSor> sorok;
    QSqlQuery q = k.lekerdezes(sql, ertekek);
    while (q.next()) {
        ForgalomSor s;
        s.id = q.value(0).toInt();
        s.megnevezes = q.value(1).toString();
        s.penznem = q.value(2).toString();
        // The sums arrive as whole numbers of Penz units and are turned back into amounts without
        // passing through floating point.
        s.bevetel = Penz::egysegekbol(EgeszErtek(q.value(3)));
        s.kiadas = Penz::egysegekbol(EgeszErtek(q.value(4)));
        sorok.push_back(std::move(s));
    }
    std::sort(sorok.begin(), sorok.end(), [](const ForgalomSor &a, const ForgalomSor &b) {
        return MagyarOsszehasonlitas(a.megnevezes, b.megnevezes) < 0;
    });
    // The members change after all rows are read, so an exception during the query leaves the
    // previous result whole.
    m_sorok = std::move(sorok);
    m_leiras = leiras;
    m_szurt = szurt;

    QStringList penznemek;
    for (const ForgalomSor &s : m_sorok) penznemek << s.penznem;
    m_kozos = KozosPenznem(penznemek);
    // Reset first, because epites() can run again on the same object. With mixed currencies the
    // loop is skipped and both totals stay zero; osszesenSor() then returns no row.
    m_bevetel = m_kiadas = Penz();
    if (!m_kozos.isEmpty()) {
        for (const ForgalomSor &s : m_sorok) {
            m_bevetel += s.bevetel;
            m_kiadas += s.kiadas;
        }
    }
}

// Each row is laid out in FO order, with the turnover computed on the spot as receipts minus
// expenses.
std::vector<QVariantList> ForgalomOsszesito::ertekek() const
{
    std::vector<QVariantList> r;
    r.reserve(m_sorok.size());
    for (const ForgalomSor &s : m_sorok)
        r.push_back({s.id, s.megnevezes, QVariant::fromValue(s.bevetel), QVariant::fromValue(s.kiadas), QVariant::fromValue(s.forgalom()),
                     s.penznem});
    return r;
}

std::optional<QVariantList> ForgalomOsszesito::osszesenSor() const
{
    if (m_kozos.isEmpty()) return std::nullopt;
    // Starts with one invalid value per field, so the ID, name and currency cells of the totals
    // row stay empty.
    QVariantList r(int(FO::Darab));
    r[int(FO::SumBevetel)] = QVariant::fromValue(m_bevetel);
    r[int(FO::SumKiadas)] = QVariant::fromValue(m_kiadas);
    r[int(FO::SumForgalom)] = QVariant::fromValue(m_bevetel - m_kiadas);
    return r;
}

QString ForgalomOsszesito::cim() const
{
    return QStringLiteral("Pénztár forgalom összesítő (") + penztarSzam(int(m_sorok.size())) + u')';
}

ListaLeiras ForgalomNyomtatasLeiras(const ForgalomOsszesito &o, const std::vector<QVariantList> &sorrend)
{
    const QList<ListaOszlop> f = ForgalomOszlopok();
    ListaLeiras l;
    l.cim = QStringLiteral("Pénztár forgalom összesítő");
    // Picks and reorders the fields for paper: the currency moves next to the desk name and the ID
    // is left out. Headers, cells and the totals band all have to follow this sequence.
    const int oszlopok[] = {int(FO::Megnevezes), int(FO::Penznem), int(FO::SumBevetel), int(FO::SumKiadas), int(FO::SumForgalom)};
    for (int c : oszlopok) l.oszlopok << f[c];
    // These indexes are positions in the printed sequence, not FO values: 1 is the currency here,
    // while FO has the name there.
    l.oszlopok[0].szelesseg = 36;
    l.oszlopok[1].szelesseg = 7;
    for (const QVariantList &s : sorrend) {
        QVariantList sor;
        for (int c : oszlopok) sor << s.value(c);
        l.sorok.push_back(sor);
    }
    if (!o.kozosPenznem().isEmpty()) {
        l.osszesen = QVariantList{QStringLiteral("Összesen:"), o.kozosPenznem(), QVariant::fromValue(o.bevetelOsszesen()),
                                  QVariant::fromValue(o.kiadasOsszesen()), QVariant::fromValue(o.bevetelOsszesen() - o.kiadasOsszesen())};
    }
    return l;
}

// ---- balances ----

QList<ListaOszlop> EgyenlegOszlopok()
{
    // Must stay in EO order, since ertekek() and the printout address columns by EO position.
    QList<ListaOszlop> o = {
        {QStringLiteral("MEGNEVEZES"), QStringLiteral("Pénztár neve"), 36, Qt::AlignLeft, QString()},
        {QStringLiteral("EGYENLEG"), QStringLiteral("Pénztár egyenleg"), 18, Qt::AlignRight, PenzFormatum(2)},
        {QStringLiteral("PENZNEM"), QStringLiteral("Pénznem"), 3, Qt::AlignHCenter, QString()},
        {QStringLiteral("CALCARFOLYAM"), QStringLiteral("Árfolyam"), 10, Qt::AlignRight, PenzFormatum(4)},
        {QStringLiteral("ARFOLYAMDATUM"), QStringLiteral("Árfolyam dátuma"), 17, Qt::AlignHCenter, QStringLiteral("yyyy.mm.dd.")},
        {QStringLiteral("EGYENLEGBASE"), QStringLiteral("Átszámolt érték"), 18, Qt::AlignRight, PenzFormatum(0, true)},
        {QStringLiteral("LEZARTIDOSZAK"), QStringLiteral("Pénztár lezárva"), 17, Qt::AlignHCenter, QStringLiteral("yyyy.mm.dd.")},
        {QStringLiteral("ID"), QStringLiteral("ID"), 6, Qt::AlignRight, QString(), false},
        {QStringLiteral("TIZEDESEKSZAMA"), QStringLiteral("Tizedesek"), 3, Qt::AlignRight, QString(), false},
    };
    return o;
}

// The order of the tests matters. A forint desk returns its balance without needing a rate. A
// foreign desk with no rate or rate 0 whose balance equals the opening one takes the stored
// opening forint value; movements that cancel out count as unchanged too. With a changed balance
// and no rate the product is 0. A balance of 100 at a rate of 395.5 gives 39550.
Penz EgyenlegForintban(const EgyenlegAttekintesSor &s)
{
    if (ForintPenznem(s.penznem)) return s.egyenleg;
    const double arfolyam = s.arfolyam.value_or(0.0);
    if (arfolyam == 0.0 && s.egyenleg == s.nyito) return s.nyitoBase;
    return ForintErtek(s.egyenleg, arfolyam);
}

void EgyenlegAttekintes::epites(Kapcsolat &k, const QDate &fordulonap, const EgyenlegSzures &sz, const QList<qint64> &tiltott)
{
    Feltetelek f(k);
    QStringList leiras;
    const bool szurt = PenztarPenznemFeltetelek(f, leiras, sz, tiltott);
    SzuresLeirasLezaras(leiras);

    // The balance and the latest rate on or before the day, per desk; every desk appears.
    const QString sql = QStringLiteral(
        "SELECT p.ID, p.MEGNEVEZES, p.PENZNEM, p.TIZEDESEKSZAMA, p.LEZARTIDOSZAK, p.NYITOEGYENLEG, p.NYITOEGYENLEGBASE,\n"
        " (SELECT CAST(sum(pm.BEVETEL - pm.KIADAS) AS BIGINT) FROM PENZMOZGASOK pm WHERE pm.PENZTARID = p.ID AND pm.RONTOTT IS NULL AND pm.DATUM <= ?),\n"
        " (SELECT a1.DATUM FROM ARFOLYAM a1 WHERE a1.DEVIZANEM = p.PENZNEM AND a1.DATUM <= ? ORDER BY a1.DATUM DESC LIMIT 1),\n"
        " (SELECT a2.ERTEK FROM ARFOLYAM a2 WHERE a2.DEVIZANEM = p.PENZNEM AND a2.DATUM <= ? ORDER BY a2.DATUM DESC LIMIT 1)\n"
        "FROM PENZTARAK p WHERE p.ID > 0\n") + f.sql();
    // The day is bound three times, for the voucher sum, the rate date and the rate. These
    // placeholders stand in the select list, so they precede the filter's values.
    QVariantList ertekek{fordulonap, fordulonap, fordulonap};
    ertekek += f.ertekek();
    std::vector<EgyenlegAttekintesSor> sorok;
    QSqlQuery q = k.lekerdezes(sql, ertekek);
    while (q.next()) {
        EgyenlegAttekintesSor s;
        s.id = q.value(0).toInt();
        s.megnevezes = q.value(1).toString();
        s.penznem = q.value(2).toString();
        s.tizedesek = q.value(3).toInt();
        s.lezart = DatumErtek(q.value(4));
        s.nyito = Penz::egysegekbol(EgeszErtek(q.value(5)));
        s.nyitoBase = Penz::egysegekbol(EgeszErtek(q.value(6)));
        s.egyenleg = s.nyito + Penz::egysegekbol(EgeszErtek(q.value(7)));
        s.arfolyamDatum = DatumErtek(q.value(8));
        // A missing rate leaves the optional empty, so the list can show a blank cell instead of
        // 0.
        if (!q.value(9).isNull()) s.arfolyam = q.value(9).toDouble();
        // Needs the currency, the balance, both opening values and the rate, so it comes after
        // they are filled in.
        s.egyenlegBase = EgyenlegForintban(s);
        sorok.push_back(std::move(s));
    }
    std::sort(sorok.begin(), sorok.end(), [](const EgyenlegAttekintesSor &a, const EgyenlegAttekintesSor &b) {
        return MagyarOsszehasonlitas(a.megnevezes, b.megnevezes) < 0;
    });
    m_sorok = std::move(sorok);
    m_leiras = leiras;
    m_szurt = szurt;
    m_nap = fordulonap;

    QStringList penznemek;
    for (const EgyenlegAttekintesSor &s : m_sorok) penznemek << s.penznem;
    m_kozos = KozosPenznem(penznemek);
    m_egyenleg = m_forint = Penz();
    // Forint values can be added whatever the desks' currencies are; the balances themselves are
    // summed just when the currency is common.
    for (const EgyenlegAttekintesSor &s : m_sorok) {
        if (!m_kozos.isEmpty()) m_egyenleg += s.egyenleg;
        m_forint += s.egyenlegBase;
    }
}

std::vector<QVariantList> EgyenlegAttekintes::ertekek() const
{
    std::vector<QVariantList> r;
    r.reserve(m_sorok.size());
    for (const EgyenlegAttekintesSor &s : m_sorok) {
        // A missing rate or date becomes an invalid QVariant, which ErtekOsszehasonlitas() places
        // before the filled cells.
        r.push_back({s.megnevezes, QVariant::fromValue(s.egyenleg), s.penznem, s.arfolyam ? QVariant(*s.arfolyam) : QVariant(),
                     s.arfolyamDatum.isValid() ? QVariant(s.arfolyamDatum) : QVariant(), QVariant::fromValue(s.egyenlegBase),
                     s.lezart.isValid() ? QVariant(s.lezart) : QVariant(), s.id, s.tizedesek});
    }
    return r;
}

QString EgyenlegAttekintes::cim() const
{
    return QStringLiteral("Pénztár egyenlegek (") + m_nap.toString(RovidDatumFormatum()) + u')';
}

QVariantList EgyenlegExcelOsszesen(const EgyenlegAttekintes &e, const QList<int> &irasiSorrend, int adatSorok)
{
    QVariantList r(int(EO::Darab));
    // Finds where the field stands among the written columns, which gives its letter; a field that
    // is not written gets no formula. The data begin in row 2, so three rows with the field in
    // sixth place give "=SUM(F2:F4)". The result is stored by EO field, not by written position.
    auto keplet = [&](EO mezo, Penz osszeg) {
        const int hely = irasiSorrend.indexOf(int(mezo));
        if (hely < 0) return;
        const QString b = ExcelOszlopBetu(hely);
        r[int(mezo)] = QVariant::fromValue(ExcelKeplet{QStringLiteral("=SUM(%1%2:%1%3)").arg(b).arg(2).arg(adatSorok + 1), osszeg});
    };
    keplet(EO::EgyenlegBase, e.forintOsszesen());
    if (!e.kozosPenznem().isEmpty()) keplet(EO::Egyenleg, e.egyenlegOsszesen());
    return r;
}

ListaLeiras EgyenlegNyomtatasLeiras(const EgyenlegAttekintes &e, const std::vector<QVariantList> &sorrend)
{
    const QList<ListaOszlop> f = EgyenlegOszlopok();
    ListaLeiras l;
    l.cim = QStringLiteral("Pénztár egyenlegek");
    // All later indexes into l.oszlopok and the totals row o are positions in this array, so a
    // change here means renumbering them: 1 is the balance, 2 the currency and 5 the forint value.
    const int oszlopok[] = {int(EO::Megnevezes), int(EO::Egyenleg), int(EO::Penznem), int(EO::Arfolyam), int(EO::ArfolyamDatum),
                            int(EO::EgyenlegBase), int(EO::Lezart)};
    for (int c : oszlopok) l.oszlopok << f[c];
    l.oszlopok[0].szelesseg = 22;
    l.oszlopok[1].cim = QStringLiteral("Egyenleg");
    l.oszlopok[1].szelesseg = 14;
    l.oszlopok[2].cim = QStringLiteral("Pénzn.");
    l.oszlopok[2].szelesseg = 6;
    l.oszlopok[3].szelesseg = 10;
    l.oszlopok[4].szelesseg = 16;
    l.oszlopok[5].szelesseg = 15;
    l.oszlopok[6].szelesseg = 15;
    for (const QVariantList &s : sorrend) {
        QVariantList sor;
        for (int c : oszlopok) sor << s.value(c);
        l.sorok.push_back(sor);
    }
    // With a common currency the balance total stands beside the forint
    // total; otherwise only the forint total.
    QVariantList o(int(std::size(oszlopok)));
    // Positions left untouched stay invalid, so the rate and the dates have no total.
    o[0] = QStringLiteral("Összesen:");
    if (!e.kozosPenznem().isEmpty()) {
        o[1] = QVariant::fromValue(e.egyenlegOsszesen());
        o[2] = e.kozosPenznem();
    }
    o[5] = QVariant::fromValue(e.forintOsszesen());
    l.osszesen = o;
    return l;
}

} // namespace zsk
