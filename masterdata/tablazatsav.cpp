/*
 * Builds the busy strip and keeps it on show while a read runs. `futtatas` locks the given
 * widgets, shows the strip and calls `munka` in place; the button only asks the read to stop, and
 * the window is restored once `munka` returns.
 */
#include "tablazatsav.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace zsk {

TablazatOlvasasSav::TablazatOlvasasSav(QWidget *szulo) : QWidget(szulo)
{
    setObjectName(QStringLiteral("OlvasasSav"));
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 6, 0, 0);
    m_szoveg = new QLabel(QStringLiteral("A táblázat beolvasása folyamatban, kis türelmét kérem..."), this);
    m_szoveg->setObjectName(QStringLiteral("OlvasasSzoveg"));
    auto *sav = new QProgressBar(this);
    // An empty range makes the bar run without showing a share done.
    sav->setRange(0, 0);
    sav->setTextVisible(false);
    sav->setMaximumWidth(160);
    m_gomb = new QPushButton(QStringLiteral("Megszakítás"), this);
    m_gomb->setObjectName(QStringLiteral("MegszakitasGomb"));
    m_gomb->setCursor(Qt::ArrowCursor);
    l->addWidget(m_szoveg, 1);
    l->addWidget(sav);
    l->addWidget(m_gomb);
    connect(m_gomb, &QPushButton::clicked, this, [this] { m_olvasas.megszakitas(); });
    hide();
}

void TablazatOlvasasSav::futtatas(const std::vector<QWidget *> &tiltott, const std::function<void()> &munka)
{
    // Puts the window back however `munka` ends.
    struct Visszaallitas {
        // The destructor does the restoring, so it also happens when `munka` throws. QPointer
        // turns null if a widget is deleted meanwhile.
        TablazatOlvasasSav *sav;
        std::vector<QPointer<QWidget>> tiltva;
        ~Visszaallitas()
        {
            sav->m_fut = false;
            sav->hide();
            sav->window()->unsetCursor();
            for (const auto &w : tiltva)
                if (w) w->setEnabled(true);
        }
    } v{this, {}};
    // Widgets already disabled are not noted, so they stay disabled afterwards.
    for (QWidget *w : tiltott)
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            v.tiltva.emplace_back(w);
        }
    // The window shows it is busy; the strip's button keeps the ordinary pointer.
    window()->setCursor(Qt::BusyCursor);
    m_fut = true;
    show();
    m_gomb->setFocus();
    munka();
}

} // namespace zsk
