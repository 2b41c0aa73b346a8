#pragma once
// The small progress window of long steps: "Kis türelmét kérem...", a status
// line and a progress bar.

#include "db/uzenet.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace zsk {

class TVarakozoForm : public QWidget {
    Q_OBJECT
public:
    explicit TVarakozoForm(QWidget *szulo = nullptr);
    // The status line for the operations of the data store.
    AllapotSor allapotSor();
    void uzenet(const QString &szoveg);
    void folyamat(int ertek, int maximum);

private:
    QLabel *m_uzenet;
    QProgressBar *m_sav;
};

} // namespace zsk
