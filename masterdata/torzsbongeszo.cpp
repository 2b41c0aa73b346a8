/*
 * Loads one master data table into memory, shows it as a sortable, searchable list and deletes
 * rows from it. TorzsOszlopok ties each category to its columns, and betoltes builds a query whose
 * upper-case field names match them. After that, data, kereses and sort work on the rows held in
 * m_sorok and do not ask the database again. TorzsTorles takes the id, default mark and currency
 * from the loaded row, runs its checks and deletes in one transaction; it leaves the model as it
 * is, so the caller has to reload the list.
 */
#include "torzsbongeszo.h"

#include "db/jogok.h"
#include "db/magyar.h"
#include "db/rekord.h"
#include "settings/ablakmeret.h"
#include "settings/szinsema.h"

#include <QFont>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace zsk {

// Built at the first call and kept until the program ends, so references to the entries stay
// valid. The last flag is true just for the three name tables that TorzsImport has texts for.
const std::vector<TorzsKategoria> &TorzsKategoriak()
{
    static const std::vector<TorzsKategoria> k = {
        {QStringLiteral("Pénztárak"), QStringLiteral("Pénztár"), TorzsTabla::Penztarak, QStringLiteral("PenztarakQ"), false},
        {QStringLiteral("Árfolyamok"), QStringLiteral("Árfolyam"), TorzsTabla::Arfolyam, QStringLiteral("ArfolyamQ"), false},
        {QStringLiteral("Partnerek"), QStringLiteral("Partner"), TorzsTabla::Ugyfel, QStringLiteral("UgyfelQ"), true},
        {QStringLiteral("Jogcímek"), QStringLiteral("Jogcím"), TorzsTabla::Jogcim, QStringLiteral("JogcimQ"), true},
        {QStringLiteral("Szövegtörzs"), QStringLiteral("Szöveg"), TorzsTabla::Szovegtorzs, QStringLiteral("SzovegtorzsQ"), true},
    };
    return k;
}

// `mezo` is the key into the rows of betoltes, which are stored under upper-case names, so a name
// in lower case here would show an empty column. The CALC... names must equal the aliases in that
// query, and their `szamitott` flag keeps sort() away from them.
std::vector<TorzsOszlop> TorzsOszlopok(TorzsTabla t)
{
    const Qt::Alignment bal = Qt::AlignLeft | Qt::AlignVCenter, kozep = Qt::AlignHCenter | Qt::AlignVCenter,
                        jobb = Qt::AlignRight | Qt::AlignVCenter;
    switch (t) {
    case TorzsTabla::Penztarak:
        return {{QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés"), 50, bal, false, {}},
                {QStringLiteral("PENZNEM"), QStringLiteral("Pénznem"), 10, kozep, false, {}},
                {QStringLiteral("CALCSZIGORU"), QStringLiteral("Szigorú mód"), 14, kozep, true, {}}};
    case TorzsTabla::Arfolyam:
        return {{QStringLiteral("DATUM"), QStringLiteral("Dátum"), 52, kozep, false, QStringLiteral("yyyy.mm.dd.")},
                {QStringLiteral("DEVIZANEM"), QStringLiteral("Pénznem"), 8, kozep, false, {}},
                {QStringLiteral("ERTEK"), QStringLiteral("Árfolyam"), 13, jobb, false, QStringLiteral("#,###0.0000")}};
    case TorzsTabla::Ugyfel:
        return {{QStringLiteral("MEGNEVEZES"), QStringLiteral("Partner neve"), 52, bal, false, {}},
                {QStringLiteral("CALCTIPUS"), QStringLiteral("Felajánlás helye"), 23, kozep, true, {}}};
    case TorzsTabla::Jogcim:
        return {{QStringLiteral("MEGNEVEZES"), QStringLiteral("Jogcím neve"), 52, bal, false, {}},
                {QStringLiteral("CALCTIPUS"), QStringLiteral("Felajánlás helye"), 23, kozep, true, {}}};
    case TorzsTabla::Szovegtorzs:
        return {{QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés"), 52, bal, false, {}},
                {QStringLiteral("CALCTIPUS"), QStringLiteral("Felajánlás helye"), 23, kozep, true, {}}};
    }
    return {};
}

namespace {
// Applied to each value while loading, so display and sorting both work on what DatumErtek gives
// for a date and need no parsing of their own.
QVariant normalizalt(const QString &mezo, const QVariant &v)
{
    if (mezo == u"DATUM") return DatumErtek(v);
    return v;
}
// Gives -1, 0 or 1. One text operand is enough for the Hungarian text comparison; dates compare as
// dates, and the rest as numbers, so 9.5 comes before 10.25, which a text comparison would
// reverse.
int osszehasonlit(const QVariant &a, const QVariant &b)
{
    if (a.metaType().id() == QMetaType::QString || b.metaType().id() == QMetaType::QString)
        return MagyarOsszehasonlitas(a.toString(), b.toString());
    if (a.metaType().id() == QMetaType::QDate) return a.toDate() < b.toDate() ? -1 : a.toDate() > b.toDate() ? 1 : 0;
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}
} // namespace

// `rendezo` becomes part of the SQL text and cannot be a bound parameter, so it passes through
// Azonosito first. The same checked name is kept in m_rendezo, which lets a later click on that
// title toggle the direction.
void TorzsModell::betoltes(Kapcsolat &k, TorzsTabla t, const QString &rendezo, bool csokkeno)
{
    // Read whole before the model changes: a failed read (a lost connection)
    // leaves the list as it was.
    const QString rendezoMezo = Azonosito(rendezo);
    QString sql = QStringLiteral("SELECT *");
    // The readable texts are made by the query, so the model treats them as ordinary fields. For
    // the name tables, a TIPUS other than 'B' or 'K', null included, reads as offered at both.
    if (t == TorzsTabla::Penztarak) sql += QStringLiteral(", (CASE WHEN SZIGORUMOD = 1 THEN 'Bekapcsolva' ELSE 'Kikapcsolva' END) AS CALCSZIGORU");
    else if (t != TorzsTabla::Arfolyam)
        sql += QStringLiteral(", (CASE WHEN TIPUS = 'B' THEN 'bevételnél' ELSE CASE WHEN TIPUS = 'K' THEN 'kiadásnál' ELSE 'bevételnél és kiadásnál' END END) AS CALCTIPUS");
    sql += QStringLiteral(" FROM ") + TorzsTablaNev(t) + QStringLiteral(" ORDER BY ") + rendezoMezo + (csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    // Many currencies can share a day; the second key gives them a fixed order within it,
    // ascending even when the dates descend.
    if (t == TorzsTabla::Arfolyam && rendezoMezo == u"DATUM") sql += QStringLiteral(", DEVIZANEM ASC");
    std::vector<QVariantMap> sorok;
    QSqlQuery q = k.lekerdezes(sql);
    while (q.next()) {
        QVariantMap s;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
            const QString mezo = r.fieldName(i).toUpper();
            s.insert(mezo, normalizalt(mezo, q.value(i)));
        }
        sorok.push_back(std::move(s));
    }
    beginResetModel();
    m_tabla = t;
    m_oszlopok = TorzsOszlopok(t);
    m_rendezo = rendezoMezo;
    m_csokkeno = csokkeno;
    m_sorok = std::move(sorok);
    endResetModel();
}

// 0 stands for a row outside the list; aktualisBeallitas likewise uses 0 for no current row.
qint64 TorzsModell::azonosito(int sor) const { return sor >= 0 && sor < rowCount() ? m_sorok[size_t(sor)].value(QStringLiteral("ID")).toLongLong() : 0; }
bool TorzsModell::alapertelmezett(int sor) const
{
    return sor >= 0 && sor < rowCount() && m_sorok[size_t(sor)].value(QStringLiteral("ALAPERTELMEZETT")).toString().trimmed() == u"T";
}
QString TorzsModell::penznem(int sor) const { return sor >= 0 && sor < rowCount() ? m_sorok[size_t(sor)].value(QStringLiteral("PENZNEM")).toString() : QString(); }

int TorzsModell::sorAzonositobol(qint64 id) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (azonosito(i) == id) return i;
    return -1;
}

// Compares with the displayed text, not the stored value, so a rate's date is found by typing
// "2024.03" as it is seen. The first match depends on the current sort order; an empty text
// matches nothing.
int TorzsModell::kereses(int oszlop, const QString &szoveg) const
{
    if (oszlop < 0 || oszlop >= columnCount() || szoveg.isEmpty()) return -1;
    const QString mezo = m_oszlopok[size_t(oszlop)].mezo;
    const QString keresett = szoveg.toCaseFolded();
    for (int i = 0; i < rowCount(); ++i)
        if (data(index(i, oszlop), Qt::DisplayRole).toString().toCaseFolded().startsWith(keresett)) return i;
    Q_UNUSED(mezo);
    return -1;
}

QVariant TorzsModell::data(const QModelIndex &i, int szerep) const
{
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    const TorzsOszlop &o = m_oszlopok[size_t(i.column())];
    const QVariant v = m_sorok[size_t(i.row())].value(o.mezo);
    switch (szerep) {
    case Qt::DisplayRole:
        if (o.mezo == u"DATUM") return v.toDate().toString(QStringLiteral("yyyy.MM.dd."));
        if (o.mezo == u"ERTEK") return QLocale().toString(v.toDouble(), 'f', 4);
        return v.toString();
    case Qt::EditRole: return v;
    case Qt::TextAlignmentRole: return QVariant::fromValue(o.igazitas);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        return m_aktualis != 0 && azonosito(i.row()) == m_aktualis ? AktualisSorAdat(szerep) : QVariant();
    case Qt::FontRole:
        if (alapertelmezett(i.row())) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default: return {};
    }
}

// The old row is looked up before m_aktualis is overwritten, as both rows must be repainted. An id
// that is not in the list gives -1 and sends no signal for it.
void TorzsModell::aktualisBeallitas(qint64 id)
{
    if (id == m_aktualis) return;
    const int regi = sorAzonositobol(m_aktualis);
    m_aktualis = id;
    for (int sor : {regi, sorAzonositobol(id)})
        if (sor >= 0) Q_EMIT dataChanged(index(sor, 0), index(sor, columnCount() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

QVariant TorzsModell::headerData(int s, Qt::Orientation o, int szerep) const
{
    if (o != Qt::Horizontal || s < 0 || s >= columnCount()) return QAbstractTableModel::headerData(s, o, szerep);
    const TorzsOszlop &c = m_oszlopok[size_t(s)];
    switch (szerep) {
    case Qt::DisplayRole: return c.cim;
    case MezoNevSzerep: return c.mezo;
    case Qt::UserRole + 102: return c.formatum;       // display format of the export
    case Qt::UserRole + 103: return c.szamitott;      // calculated
    case Qt::UserRole + 104: return c.szelesseg;      // width in characters
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    default: return {};
    }
}

// The order passed in is ignored; the direction lives in m_csokkeno. With the list ascending by
// MEGNEVEZES, a click on that title makes it descending, and a click on PENZNEM then starts
// ascending again.
void TorzsModell::sort(int oszlop, Qt::SortOrder)
{
    if (oszlop < 0 || oszlop >= columnCount() || m_oszlopok[size_t(oszlop)].szamitott) return;
    const QString mezo = m_oszlopok[size_t(oszlop)].mezo;
    if (mezo == m_rendezo) m_csokkeno = !m_csokkeno;
    else {
        m_rendezo = mezo;
        m_csokkeno = false;
    }
    rendezes();
}

void TorzsModell::rendezes()
{
    Q_EMIT layoutAboutToBeChanged();
    const QString mezo = m_rendezo;
    const bool cs = m_csokkeno;
    // Stable, so equal rows keep their previous order: sorting by date and then by currency leaves
    // the dates ordered within each currency. Equal values must give false in both directions, as
    // the sort needs a strict order.
    std::stable_sort(m_sorok.begin(), m_sorok.end(), [&](const QVariantMap &a, const QVariantMap &b) {
        const int c = osszehasonlit(a.value(mezo), b.value(mezo));
        return cs ? c > 0 : c < 0;
    });
    Q_EMIT layoutChanged();
}

// False covers a refusal, a "no" to the question and a database error alike. Rights come first,
// then the default mark and the last remaining desk, so the user is not asked about a row that
// these rule out.
bool TorzsTorles(Munkamenet &m, const TorzsModell &modell, int sor)
{
    if (modell.rowCount() == 0 || sor < 0) return false;
    const TorzsTabla t = modell.tabla();
    const QString tabla = TorzsTablaNev(t);
    const qint64 id = modell.azonosito(sor);
    Kapcsolat &k = m.ceges();
    if (t == TorzsTabla::Penztarak && !JogEllenorzes(m, Jog::TiltottPenztar(int(id)))) return false;
    if (!JogEllenorzes(m, Jog::Torzs(tabla, QStringLiteral("TOROL")))) return false;
    if (modell.alapertelmezett(sor)) {
        Figyelmeztetes(QStringLiteral("Alapértelmezettnek kijelölt tétel biztonsági okokból nem törölhető!\r"
                                      "Amennyiben mindenképp szeretné törölni ezt a tételt, úgy szüntesse meg az alapértelmezett kijelölést!"));
        return false;
    }
    if (t == TorzsTabla::Penztarak && RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("PENZTARAK")) <= 1) {
        Figyelmeztetes(QStringLiteral("Ez a pénztár nem törölhető, mert legalább 1 pénztárnak kell szerepelnie a rendszerben!"));
        return false;
    }
    if (!Kerdes(QStringLiteral("Biztos benne, hogy véglegesen törölni szeretné ezt a tételt?"), QStringLiteral("Törlés"))) return false;
    if (t == TorzsTabla::Penztarak && RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("PENZMOZGASOK"), QStringLiteral("PENZTARID = ?"), {id}) > 0) {
        Figyelmeztetes(QStringLiteral("Ez a tétel nem törölhető, mert a rendszerben hivatkozás történik rá!"));
        return false;
    }
    try {
        // A desk and, with its currency's last desk, that currency's rates go together.
        Tranzakcio tr(k);
        // The default mark is tested again in the statement, because the model may be older than
        // the database. A row marked meanwhile, or already gone, gives 0 and ends without a
        // commit.
        if (k.vegrehajtas(QStringLiteral("DELETE FROM %1 WHERE ALAPERTELMEZETT IS NULL AND ID = ?").arg(tabla), {id}) == 0) return false;
        if (t == TorzsTabla::Penztarak) {
            // The currency comes from the model, since the row itself is deleted by now. The count
            // runs after the delete: with two EUR desks it finds 1 and the rates stay; with the
            // last one it finds 0 and they go.
            const QString penznem = modell.penznem(sor);
            if (RekordokSzama(k, QStringLiteral("ID"), QStringLiteral("PENZTARAK"), QStringLiteral("PENZNEM = ?"), {penznem}) == 0)
                k.vegrehajtas(QStringLiteral("DELETE FROM ARFOLYAM WHERE DEVIZANEM = ?"), {penznem});
        }
        tr.jovahagyas();
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        return false;
    }
    return true;
}

} // namespace zsk
