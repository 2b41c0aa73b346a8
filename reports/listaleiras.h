#pragma once
// The plain description of a list that the printout and the workbook export
// both take: columns with field name, caption, width, alignment and display
// format; rows of typed values; an optional totals row; optional row colours
// and struck-through rows. Every list screen can fill one, also from its model.

#include "db/penz.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemModel;
class QTableView;

namespace zsk {

struct ListaOszlop {
    QString mezo;                               // field name
    QString cim;                                // display name
    int szelesseg = 10;                         // in characters
    Qt::Alignment igazitas = Qt::AlignLeft;     // left, right or centre
    QString formatum;                           // display format, e.g. "#,###0.00", "yyyy.mm.dd."
    bool lathato = true;
    bool szamitott = false;                     // calculated: not sortable
    bool kod = false;                           // a code read sign by sign (a hash): printed with KodBetu
};

// A totals cell of the workbook as a formula, with the total it gives stored
// as its result for the readers that show saved results without recalculating.
struct ExcelKeplet {
    QString keplet; // "=SUM(F2:F6)"
    Penz eredmeny;
};

struct ListaLeiras {
    QString cim;                                // title, proposed file name
    QList<ListaOszlop> oszlopok;
    // One value per column: QString, int/qint64/double, zsk::Penz, QDate,
    // QDateTime, bool, or a null QVariant for an empty cell.
    std::vector<QVariantList> sorok;
    std::optional<QVariantList> osszesen;       // totals row, emphasised (an ExcelKeplet there is a formula)
    std::vector<QColor> sorSzinek;              // per row; an invalid colour is none
    std::vector<bool> athuzott;                 // per row: printed struck through
    // Per row: further lines printed under it, one value per column, sharing
    // its shading and strike and kept on its page (item lines of a voucher).
    std::vector<std::vector<QVariantList>> alsoSorok;

    QColor sorSzin(size_t sor) const { return sor < sorSzinek.size() ? sorSzinek[sor] : QColor(); }
    bool athuzva(size_t sor) const { return sor < athuzott.size() && athuzott[sor]; }
    size_t alsoSorDarab(size_t sor) const { return sor < alsoSorok.size() ? alsoSorok[sor].size() : 0; }
    // The visible columns' indexes in order.
    QList<int> lathatoOszlopok() const;
};

// Header roles a list model may answer besides DisplayRole and the field name
// (MezoNevSzerep of settings/ablakmeret.h).
inline constexpr int FormatumSzerep = Qt::UserRole + 102;   // display format
inline constexpr int SzamitottSzerep = Qt::UserRole + 103;  // bool: calculated field
inline constexpr int SzelessegSzerep = Qt::UserRole + 104;  // width in characters

// The rows of a list handed over one at a time, so a long list is written
// without a copy of it: `sor` fills the values (one per column of the list,
// in its order) and the row colour (invalid for none) of row `index`.
struct ListaSorForras {
    size_t darab = 0;
    std::function<void(size_t index, QVariantList &ertekek, QColor &szin)> sor;
};
// The rows a filled description holds.
ListaSorForras ListaSorai(const ListaLeiras &l);

// The columns of a model as ListaLeirasModellbol takes them (no rows), and its
// rows as a source over the same columns.
ListaLeiras ListaFejModellbol(const QAbstractItemModel &modell, const QTableView *nezet = nullptr, const QString &cim = QString());
ListaSorForras ListaSorokModellbol(const QAbstractItemModel &modell, const QTableView *nezet = nullptr);

// The description of a model: the visible columns of `nezet` (all columns
// without a view) in display order, values from EditRole (DisplayRole when
// empty), alignment from TextAlignmentRole, row colour from BackgroundRole of
// the first column, struck-through rows from a strike-out FontRole.
ListaLeiras ListaLeirasModellbol(const QAbstractItemModel &modell, const QTableView *nezet = nullptr,
                                 const QString &cim = QString());

// The text of a value in a display format, the way the printout shows it:
// numbers grouped by blanks with a decimal comma ("#,###0.00" -> "1 234,50"),
// literal text and "[$EUR]" kept, dates in a date format ("yyyy.mm.dd.").
QString CellaSzoveg(const QVariant &ertek, const QString &formatum);

// The money display format with `tizedesek` decimals: "#,###0" plus a point
// and as many zeros; base-currency amounts carry " Ft".
QString PenzFormatum(int tizedesek, bool forint = false);

} // namespace zsk

Q_DECLARE_METATYPE(zsk::ExcelKeplet)
