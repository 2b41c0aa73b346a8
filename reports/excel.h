#pragma once
// The workbook export of list screens (.xlsx, written by our own streaming
// writer: rows go out as they come, memory stays flat): one sheet
// "Munka1", the headings in row 1, typed values from row 2, the display
// formats as number formats, an optional emphasised totals row (where a text
// beginning with "=" is written as a formula).

#include "listaleiras.h"

#include <QString>
#include <optional>

class QTableView;
class QWidget;

namespace zsk {

enum class ExcelEredmeny { Rendben, KeszitesiHiba, MentesiHiba };

// Writes the list into `fajl`; an existing file is replaced.
ExcelEredmeny ListaExcelIras(const ListaLeiras &lista, const QString &fajl);
// The same with the rows taken from `sorok` one at a time (the columns and
// totals from `lista`); memory stays flat however long the list is.
ExcelEredmeny ListaExcelIras(const ListaLeiras &lista, const ListaSorForras &sorok, const QString &fajl);

// A display format as a workbook number format: literal words are quoted
// ("#,###0 Ft" -> "#,###0 \"Ft\""), "[$EUR]" and date formats stay.
QString ExcelFormatum(const QString &megjelenitesi);

// "Excelbe ment": nothing for an empty list; otherwise the save dialog in the
// folder of "XLS path", the file, the messages and the question whether to
// open it. The search panel, when given, is disabled meanwhile. True when the
// file was written.
bool ListaExcelbe(const ListaLeiras &lista, QWidget *keresoPanel = nullptr);
bool ListaExcelbe(const ListaLeiras &lista, const ListaSorForras &sorok, QWidget *keresoPanel = nullptr);
// The same for a list screen's view: its visible columns in display order and
// its rows (`osszesen` holds one value per model column), then the cursor
// back on the first row.
bool ListaExcelbe(QTableView *nezet, const QString &cim, const std::optional<QVariantList> &osszesen = std::nullopt,
                  QWidget *keresoPanel = nullptr);

} // namespace zsk
