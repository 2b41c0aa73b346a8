/*
 * Keeps window sizes and list column layouts as text in the per-user settings and puts them back
 * on widgets. Each loading function has a saving counterpart that uses the same section and name,
 * so the two must change together. Columns are matched by field name, not by index, and their
 * widths are stored in characters, so a layout can still be applied after the model's column order
 * or the font changes.
 */
#include "ablakmeret.h"

#include "db/beallitasok.h"
#include "db/elrendezes.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>

namespace zsk {

void AblakMeretBetoltes(QWidget *ablak)
{
    const AblakMeret m = AblakMeretErtelmezes(
        RegOlvasas(Hatokor::Felhasznalo, Szakasz::AblakMeret(), ablak->objectName()));
    if (m.ures) return;
    if (m.maximalis) {
        ablak->setWindowState(ablak->windowState() | Qt::WindowMaximized);
        return;
    }
    ablak->setWindowState(ablak->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    // The minimum size wins over a smaller stored one; a missing width or height leaves that
    // dimension alone.
    if (m.szelesseg) ablak->resize(std::max(*m.szelesseg, ablak->minimumWidth()), ablak->height());
    if (m.magassag) ablak->resize(ablak->width(), std::max(*m.magassag, ablak->minimumHeight()));
}

void AblakMeretMentes(QWidget *ablak)
{
    const bool max = ablak->isMaximized();
    // A maximised window stores its normal size, not the size it fills.
    const QSize s = max ? ablak->normalGeometry().size() : ablak->size();
    RegIras(Hatokor::Felhasznalo, Szakasz::AblakMeret(), ablak->objectName(), AblakMeretSzoveg(max, s.width(), s.height()));
}

namespace {
QString mezoNev(const QAbstractItemModel *m, int oszlop)
{
    const QVariant v = m->headerData(oszlop, Qt::Horizontal, MezoNevSzerep);
    return v.isValid() ? v.toString() : m->headerData(oszlop, Qt::Horizontal, Qt::DisplayRole).toString();
}
} // namespace

QString GridParameterBetoltes(QTableView *lista, const QString &listaNev)
{
    const QString ertek = RegOlvasas(Hatokor::Felhasznalo, Szakasz::GridParameter(), listaNev);
    const QAbstractItemModel *m = lista->model();
    if (!m || ertek.isEmpty()) return ertek;
    QHeaderView *h = lista->horizontalHeader();
    const int karakter = std::max(1, lista->fontMetrics().averageCharWidth());
    for (const OszlopElrendezes &o : GridParameterErtelmezes(ertek)) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (mezoNev(m, c).compare(o.mezo, Qt::CaseInsensitive) != 0) continue;
            // A stored position past the last column is cut to it: 9 in a model of 5 columns
            // becomes 4.
            const int cel = std::min(o.pozicio, m->columnCount() - 1);
            h->moveSection(h->visualIndex(c), cel);
            if (o.szelesseg) h->resizeSection(c, *o.szelesseg * karakter + 8);
            break;
        }
    }
    return ertek;
}

void GridParameterMentes(QTableView *lista, const QString &listaNev)
{
    const QAbstractItemModel *m = lista->model();
    if (!m) return;
    QHeaderView *h = lista->horizontalHeader();
    const int karakter = std::max(1, lista->fontMetrics().averageCharWidth());
    std::vector<std::pair<QString, int>> oszlopok;
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (h->isSectionHidden(c)) continue;
        // Loading adds the 8 pixels back: at 7 pixels a character, 78 is stored as 10 and restored
        // as 78.
        oszlopok.emplace_back(mezoNev(m, c), std::max(1, (h->sectionSize(c) - 8) / karakter));
    }
    RegIras(Hatokor::Felhasznalo, Szakasz::GridParameter(), listaNev, GridParameterSzoveg(oszlopok));
}

} // namespace zsk
