#pragma once
// The small progress window of long steps: "Kis türelmét kérem...", a status
// line and a progress bar.

#include "db/uzenet.h"

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;

namespace zsk {

// While the window lives, a message or question of the steps it follows closes
// it first, so no progress line stands over a message; the next status line
// brings it back.
class TVarakozoForm : public QWidget {
    Q_OBJECT
public:
    explicit TVarakozoForm(QWidget *szulo = nullptr);
    ~TVarakozoForm() override;
    // The status line for the operations of the data store.
    AllapotSor allapotSor();
    void uzenet(const QString &szoveg);
    void folyamat(int ertek, int maximum);

private:
    class Felulet;
    QLabel *m_uzenet;
    QProgressBar *m_sav;
    std::unique_ptr<Felulet> m_felulet;
};

} // namespace zsk
