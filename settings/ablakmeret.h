#pragma once
// Window sizes and list column layouts kept in the local store, applied to widgets.

#include <QString>
#include <Qt>

class QWidget;
class QTableView;

namespace zsk {

// The role of horizontal header data that names a list column's field.
inline constexpr int MezoNevSzerep = Qt::UserRole + 100;

// Restores / stores the size of a window under its object name (section AblakMeret).
void AblakMeretBetoltes(QWidget *ablak);
void AblakMeretMentes(QWidget *ablak);

// Moves and sizes the columns of `lista` as stored under `listaNev`; returns the stored text.
QString GridParameterBetoltes(QTableView *lista, const QString &listaNev);
// Stores the visible columns in display order with their widths in characters.
void GridParameterMentes(QTableView *lista, const QString &listaNev);

} // namespace zsk
