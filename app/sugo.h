#pragma once
// The in-program help window: the topic page of a window from the help folder.

#include <QString>

class QWidget;

namespace zsk {

// Opens (or brings forward) the help window at `tema` from `sugoMappa`.
void SugoAblak(const QString &sugoMappa, const QString &tema, QWidget *szulo = nullptr);

} // namespace zsk
