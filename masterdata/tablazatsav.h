#pragma once
// The busy strip of the import wizards while the reader process reads a
// workbook: what is happening, a running bar and "Megszakítás". The window
// keeps painting meanwhile; the rest of it is disabled, and Esc or the button
// ends the read.

#include "tablazat.h"

#include <QWidget>
#include <functional>
#include <vector>

class QLabel;
class QPushButton;

namespace zsk {

class TablazatOlvasasSav : public QWidget {
    Q_OBJECT
public:
    explicit TablazatOlvasasSav(QWidget *szulo = nullptr);
    // The read the strip's button stops; `munka` reads through it.
    TablazatOlvasas &olvasas() { return m_olvasas; }
    // Shows the strip, disables `tiltott`, runs `munka`, and puts all back.
    void futtatas(const std::vector<QWidget *> &tiltott, const std::function<void()> &munka);
    bool fut() const { return m_fut; }
    void megszakitas() { m_olvasas.megszakitas(); }
    QPushButton *megszakitasGomb() const { return m_gomb; }

private:
    TablazatOlvasas m_olvasas;
    QLabel *m_szoveg;
    QPushButton *m_gomb;
    bool m_fut = false;
};

} // namespace zsk
