/*
 * Serves the cells, headers, row colours and totals of a built register to a table view and to the
 * export. The model copies no rows: each request goes through the display order of the shared
 * `Regiszter`, so `ujratoltes` has to follow a build or a sort before the view reads again. A
 * column index is the numeric value of `RO`, which ties the cells, the headers and the totals row
 * to one enum order. The current voucher is remembered by id rather than by row, so it stays
 * marked after sorting.
 */
#include "regisztermodell.h"

#include "reports/listaleiras.h"
#include "settings/ablakmeret.h"
#include "settings/szinsema.h"

#include <QColor>

namespace zsk {

namespace {

// Amounts in the desk's own currency, shown with its decimals; the forint columns are told apart
// by `alapOszlop`.
bool penzOszlop(RO o)
{
    switch (o) {
    case RO::Bevetel: case RO::Kiadas: case RO::Egyenleg: case RO::Kerekites:
    case RO::Osszeg1: case RO::Osszeg2: case RO::Osszeg3:
        return true;
    default:
        return false;
    }
}

bool alapOszlop(RO o) { return o == RO::Osszeg1Base || o == RO::Osszeg2Base || o == RO::Osszeg3Base || o == RO::OsszegFullBase; }

} // namespace

QString RegiszterModell::szoveg(const RegiszterSor &s, RO o) const
{
    const Penztar &p = m_r.penztar();
    if (penzOszlop(o)) return OsszegSzoveg(RegiszterErtek(s, o, m_r.penztar()).value<Penz>(), p.tizedesek, p.penznem);
    if (alapOszlop(o)) {
        const QVariant v = RegiszterErtek(s, o, m_r.penztar());
        // An invalid value carries no amount to format, so a fixed text takes its place; a valid
        // one is rounded to whole forints.
        return v.isValid() ? ForintSzoveg(v.value<Penz>().kerekitve(0)) : TulNagyOsszegSzoveg();
    }
    switch (o) {
    case RO::Datum: return s.datum.toString(QStringLiteral("yyyy.MM.dd."));
    case RO::Arfolyam: return ArfolyamSzoveg(s.arfolyam);
    case RO::Melleklet: return QString::number(s.melleklet);
    default: return RegiszterErtek(s, o, m_r.penztar()).toString();
    }
}

QString RegiszterModell::formatum(RO o) const
{
    const Penztar &p = m_r.penztar();
    // The currency goes into a bracketed suffix: a desk in EUR gets " [$EUR]" after the number
    // pattern.
    if (penzOszlop(o)) return PenzFormatum(p.tizedesek) + QStringLiteral(" [$") + p.penznem + u']';
    if (alapOszlop(o)) return PenzFormatum(0) + QStringLiteral(" [$Ft]");
    if (o == RO::Arfolyam) return QStringLiteral("#,###0.0000");
    if (o == RO::Datum) return QStringLiteral("yyyy.mm.dd.");
    return {};
}

QVariant RegiszterModell::data(const QModelIndex &i, int szerep) const
{
    // The row bound keeps `sor` from indexing past the display order when a view still holds an
    // index of a longer list.
    if (!i.isValid() || i.row() >= m_r.darab()) return {};
    const RegiszterSor &s = m_r.sor(i.row());
    const RO o = RO(i.column());
    switch (szerep) {
    case Qt::DisplayRole: return szoveg(s, o);
    case Qt::EditRole: return RegiszterErtek(s, o, m_r.penztar());
    case Qt::TextAlignmentRole:
        if (o == RO::Datum || o == RO::Melleklet) return int(Qt::AlignCenter);
        if (penzOszlop(o) || alapOszlop(o) || o == RO::Arfolyam) return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const Szinsema &sz = AktualisSzinsema();
        // The first match wins: current row, closed period, spoiled, then warning. With the desk
        // closed until 2024.03.31, a spoiled voucher of 2024.03.15 therefore gets the closing
        // colour, not the spoiled one.
        if (m_aktualis != 0 && s.id == m_aktualis)
            if (QVariant v = AktualisSorAdat(szerep, sz); v.isValid()) return v;
        if (m_r.lezart(s)) return sz.szin(Szin::ZsebkasszaZaras);
        if (s.rontott) return sz.szin(Szin::ZsebkasszaRontott);
        if (s.egyenleg.negativ() || s.limitJel) return sz.szin(Szin::ZsebkasszaFigyelmeztetes);
        return {};
    }
    case Qt::ForegroundRole:
        if (m_aktualis != 0 && s.id == m_aktualis) return AktualisSorAdat(szerep);
        return {};
    default: return {};
    }
}

QVariant RegiszterModell::headerData(int oszlop, Qt::Orientation o, int szerep) const
{
    if (o != Qt::Horizontal || oszlop < 0 || oszlop >= RegiszterOszlopDarab) return QAbstractTableModel::headerData(oszlop, o, szerep);
    const RegiszterOszlop &l = RegiszterOszlopLeiras(RO(oszlop));
    switch (szerep) {
    case Qt::DisplayRole: {
        const bool full = m_valtozat.startsWith(QLatin1String("FULL"));
        if (full && (l.azon == RO::Jogcim1 || l.azon == RO::Bizonylatszam1 || l.azon == RO::Szoveg1)) return l.felirat + QStringLiteral(" (1)");
        return l.felirat;
    }
    case MezoNevSzerep: return l.mezo;
    case FormatumSzerep: return formatum(l.azon);
    case SzamitottSzerep: return l.szamitott;
    case SzelessegSzerep: return l.szelesseg;
    default: return {};
    }
}

void RegiszterModell::ujratoltes()
{
    // Nothing happens between the two calls because the register has already changed; the reset
    // makes views drop their old indexes and read everything again.
    beginResetModel();
    endResetModel();
}

void RegiszterModell::aktualisBeallitas(qint64 id)
{
    if (id == m_aktualis) return;
    // Both positions are looked up so that just the old and the new row are repainted; an id that
    // is not listed gives -1 and is skipped.
    const int regi = m_r.pozicio(m_aktualis);
    m_aktualis = id;
    const int uj = m_r.pozicio(id);
    for (int sor : {regi, uj})
        if (sor >= 0) Q_EMIT dataChanged(index(sor, 0), index(sor, RegiszterOszlopDarab - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

int RegiszterModell::kereses(RO oszlop, const QString &minta) const
{
    // Amounts are grouped with non-breaking blanks; the typed "1 234" means the same.
    const auto egysegesit = [](QString s) { return s.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' '); };
    const QString keresett = egysegesit(minta);
    // Every text starts with an empty string, so without this the first row would always be found.
    if (keresett.isEmpty()) return -1;
    // Digits alone in the number column are the voucher's own number, without
    // year, prefix and padding: "17" finds 2024-PT-K00017.
    bool szam = false;
    if (oszlop == RO::CalcSorszam) keresett.toInt(&szam);
    for (int i = 0; i < m_r.darab(); ++i) {
        const RegiszterSor &s = m_r.sor(i);
        // The match is a prefix, so "17" also stops at voucher 170 if that is displayed earlier.
        // Digits too large for an int leave `szam` false and are compared with the full displayed
        // number.
        if (szam ? QString::number(s.sorszam).startsWith(keresett) : egysegesit(szoveg(s, oszlop)).startsWith(keresett, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QVariantList RegiszterModell::osszesenSor() const
{
    QVariantList e;
    for (int c = 0; c < RegiszterOszlopDarab; ++c) {
        switch (RO(c)) {
        case RO::Bevetel: e << QVariant::fromValue(m_r.bevetelOsszesen()); break;
        case RO::Kiadas: e << QVariant::fromValue(m_r.kiadasOsszesen()); break;
        // The net movement of the listed vouchers, without the opening balance: receipts of 5 000
        // and expenses of 2 000 give 3 000, whatever the desk held before.
        case RO::Egyenleg: e << QVariant::fromValue(m_r.bevetelOsszesen() - m_r.kiadasOsszesen()); break;
        case RO::Kerekites: e << QVariant::fromValue(m_r.kerekitesOsszesen()); break;
        // Columns without a total get an empty value, so that each position still matches its
        // column.
        default: e << QVariant(); break;
        }
    }
    return e;
}

} // namespace zsk
