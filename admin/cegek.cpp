/*
 * Holds the list of companies read from CEGEK for display, keeps it sorted and searchable, and
 * deletes a company together with its database. Loading reads the rows in one query and then sorts
 * them again in memory, so painting, searching and marking the current company all work on the
 * same row order. Deletion does not touch the model: it works through the connections of the
 * AdatModul, so a caller that shows the list has to load it again afterwards.
 */
#include "cegek.h"

#include "db/magyar.h"
#include "db/szerepkorok.h"
#include "db/szoveg.h"
#include "settings/szinsema.h"
#include "settings/ablakmeret.h"

#include <QColor>
#include <QFont>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace zsk {

// Takes a real date-time value or a text. The formats have to match the whole text, so "2024-03-05
// 10:20:30.123" fails the first and fits the second, and a bare date becomes midnight. Null, empty
// or unreadable input gives an invalid value, which the list shows as an empty cell.
QDateTime IdopontErtek(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return {};
    for (const char *f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    return d.isValid() ? d : QDateTime::fromString(t, Qt::ISODate);
}

QString IdopontSzoveg(const QDateTime &t)
{
    return t.isValid() ? t.toString(RovidDatumFormatum() + QStringLiteral(" HH:mm:ss")) : QString();
}

QString CegekModell::mezo(int oszlop) { return oszlop == 0 ? QStringLiteral("CEGNEV") : QStringLiteral("UTOLSOMENTES"); }
QString CegekModell::cim(int oszlop) { return oszlop == 0 ? QStringLiteral("Cég neve") : QStringLiteral("Utolsó mentés dátuma"); }
int CegekModell::szelesseg(int oszlop) { return oszlop == 0 ? 48 : 23; }

void CegekModell::betoltes(Kapcsolat &rendszer)
{
    beginResetModel();
    m_sorok.clear();
    // A column name cannot be bound as a query parameter, so it goes into the text through
    // Azonosito().
    QSqlQuery q = rendszer.lekerdezes(QStringLiteral("SELECT * FROM CEGEK ORDER BY ") + Azonosito(m_rendezo)
                                      + (m_csokkeno ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    const QSqlRecord r = q.record();
    // QSqlRecord::indexOf ignores case, so these names fit whether the engine reports the columns
    // in capitals or not.
    const int iId = r.indexOf(QStringLiteral("id")), iNev = r.indexOf(QStringLiteral("cegnev")),
              iDb = r.indexOf(QStringLiteral("adatbazis")), iBuild = r.indexOf(QStringLiteral("buildno")),
              iMentes = r.indexOf(QStringLiteral("utolsomentes"));
    while (q.next()) {
        Sor s;
        s.ceg = {q.value(iId).toInt(), q.value(iNev).toString(), q.value(iDb).toString()};
        s.buildno = q.value(iBuild).toInt();
        s.utolsoMentes = IdopontErtek(q.value(iMentes));
        m_sorok.push_back(std::move(s));
    }
    endResetModel();
    // The engines put empty times at different ends; the list keeps one order on both.
    rendezes();
}

int CegekModell::sorAzonositobol(int id) const
{
    for (int i = 0; i < rowCount(); ++i)
        if (m_sorok[size_t(i)].ceg.id == id) return i;
    return -1;
}

std::vector<CegSor> CegekModell::cegek() const
{
    std::vector<CegSor> r;
    for (const Sor &s : m_sorok) r.push_back(s.ceg);
    return r;
}

// Compares with the displayed text, so the time column is searched in the form IdopontSzoveg()
// gives it. Case is ignored and only the beginning counts: "ko" finds "Kovács". Returns the first
// match in the present order, or -1.
int CegekModell::kereses(int oszlop, const QString &szoveg) const
{
    if (oszlop < 0 || oszlop >= columnCount() || szoveg.isEmpty()) return -1;
    const QString keresett = szoveg.toCaseFolded();
    for (int i = 0; i < rowCount(); ++i)
        if (data(index(i, oszlop), Qt::DisplayRole).toString().toCaseFolded().startsWith(keresett)) return i;
    return -1;
}

void CegekModell::aktualisBeallitas(int id)
{
    if (id == m_aktualis) return;
    // Looked up before m_aktualis changes, otherwise the old row would keep its colour on screen.
    // Either row may be -1 when its company is not in the list.
    const int regi = sorAzonositobol(m_aktualis);
    m_aktualis = id;
    for (int s : {regi, sorAzonositobol(id)})
        if (s >= 0) Q_EMIT dataChanged(index(s, 0), index(s, columnCount() - 1));
}

QVariant CegekModell::data(const QModelIndex &i, int szerep) const
{
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    const Sor &s = m_sorok[size_t(i.row())];
    // Id 0 means no current company. A scheme whose colour for this row is white gets no highlight
    // at all, so the view keeps its own colours.
    const bool kiemelt = m_aktualis != 0 && s.ceg.id == m_aktualis && AktualisSzinsema().szin(Szin::AktualisSor) != QColor(Qt::white);
    switch (szerep) {
    case Qt::DisplayRole: return i.column() == 0 ? s.ceg.cegnev : IdopontSzoveg(s.utolsoMentes);
    case Qt::BackgroundRole: return kiemelt ? QVariant(AktualisSzinsema().szin(Szin::AktualisSor)) : QVariant();
    // Black is set together with the background, so the palette's text colour does not end up on
    // the highlight.
    case Qt::ForegroundRole: return kiemelt ? QVariant(QColor(Qt::black)) : QVariant();
    default: return {};
    }
}

QVariant CegekModell::headerData(int s, Qt::Orientation o, int szerep) const
{
    if (o != Qt::Horizontal || s < 0 || s >= columnCount()) return QAbstractTableModel::headerData(s, o, szerep);
    switch (szerep) {
    case Qt::DisplayRole: return cim(s);
    case MezoNevSzerep: return mezo(s);
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    default: return {};
    }
}

// The direction Qt passes is ignored. Calling with the present column reverses the order, a new
// column starts ascending; to sort again without turning the order, rendezes() is the one to call.
void CegekModell::sort(int oszlop, Qt::SortOrder)
{
    if (oszlop < 0 || oszlop >= columnCount()) return;
    if (mezo(oszlop) == m_rendezo) m_csokkeno = !m_csokkeno;
    else {
        m_rendezo = mezo(oszlop);
        m_csokkeno = false;
    }
    rendezes();
}

void CegekModell::rendezes()
{
    Q_EMIT layoutAboutToBeChanged();
    const bool nev = m_rendezo == u"CEGNEV";
    const bool cs = m_csokkeno;
    std::stable_sort(m_sorok.begin(), m_sorok.end(), [&](const Sor &a, const Sor &b) {
        int c;
        if (nev) c = MagyarOsszehasonlitas(a.ceg.cegnev, b.ceg.cegnev);
        else if (a.utolsoMentes.isValid() != b.utolsoMentes.isValid()) c = a.utolsoMentes.isValid() ? 1 : -1;
        else c = a.utolsoMentes < b.utolsoMentes ? -1 : (b.utolsoMentes < a.utolsoMentes ? 1 : 0);
        // Both directions use a strict comparison, so equal rows give false either way, as
        // std::stable_sort requires, and they keep their order.
        return cs ? c > 0 : c < 0;
    });
    Q_EMIT layoutChanged();
}

bool CegTorles(AdatModul &m, const CegSor &ceg, int hasznaltCegId)
{
    if (ceg.id == 0) return false;
    if (ceg.id == hasznaltCegId) {
        Figyelmeztetes(QStringLiteral("Ez a cég nem törölhető, mert jelenleg is használatban van!"));
        return false;
    }
    if (!Kerdes(QStringLiteral("FIGYELEM! A CÉG TÖRLÉSÉVEL A CÉG ÖSSZES ADATA EL FOG VESZNI!\r"
                               "Biztos benne, hogy véglegesen törölni szeretné ezt a céget?"),
                QStringLiteral("Törlés")))
        return false;
    Homokora h;
    // The rows go in the same transaction as the database: they are committed
    // only once the database is gone, so a refused removal leaves the company
    // as it was, and a lost connection can at worst leave a database without
    // a company (never a company without its database, which the next entry
    // would recreate empty).
    Kapcsolat &r = m.rendszer();
    // Optional, so that the transaction can begin inside the try block and still live on until the
    // commit further down. On an error it is destroyed before the message appears.
    std::optional<Tranzakcio> t;
    try {
        t.emplace(r);
        r.vegrehajtas(QStringLiteral("DELETE FROM CEGEK WHERE ID = ?"), {ceg.id});
        r.vegrehajtas(QStringLiteral("DELETE FROM JOGOSULTSAGOK WHERE CEGID = ?"), {ceg.id});
    } catch (const AdatbazisHiba &) {
        KapcsolatVesztesTovabb();
        t.reset();
        Figyelmeztetes(QStringLiteral("Hiba történt a céges bejegyzések eltávolítása közben! A cég törlése nem sikerült!"));
        return false;
    }
    Kapcsolat &sz = m.szerver();
    // Dropping the database needs a connection of its own to "master", separate from the one whose
    // transaction is still open.
    bool ok = SzerverKapcsolodas(m, sz, m.adatok.jelszo, m.adatok.felhasznalo, true, QStringLiteral("master"));
    try {
        // If the database does not exist, ok stays true and the rows are still deleted, so a
        // company that has already lost its database can be removed from the list.
        if (ok && ErvenyesAdatbazisNev(ceg.adatbazis) && AdatbazisLetezik(sz, ceg.adatbazis)) {
            // Removed only when nobody else has it open, as the server refuses to drop a database in use.
            std::vector<CsereTetel> tetelek{{ceg.adatbazis, nullptr}};
            ok = AdatbazisCsere(sz, tetelek);
        }
    } catch (...) {
        // The server connection is closed on this path too, before the error travels on.
        sz.bontas();
        throw;
    }
    sz.bontas();
    if (!ok) {
        // Undone before the message, so the transaction is not held open while the window waits
        // for an answer.
        t->visszavonas();
        Figyelmeztetes(QStringLiteral("A cég adatbázisának eltávolítása a kiszolgálóról nem sikerült!\r"
                                      "(Ennek lehetséges oka, hogy az adatbázis épp használatban van!)"));
        return false;
    }
    try {
        t->jovahagyas();
    } catch (const AdatbazisHiba &) {
        KapcsolatVesztesTovabb();
        Figyelmeztetes(QStringLiteral("Hiba történt a céges bejegyzések eltávolítása közben! A cég törlése nem sikerült!"));
        return false;
    }
    // Runs only after the commit, so trouble with the roles cannot bring the company back.
    if (m.szerepkorModban()) {
        // The company's roles have nothing left to guard; one that stays is removed by the next setting of the rights.
        try {
            CegSzerepkoreiTorlese(r, m.szerepkorok.elotag, ceg.id);
        } catch (const ZskHiba &) {
            KapcsolatVesztesTovabb();
        }
    }
    return true;
}

} // namespace zsk
