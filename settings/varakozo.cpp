/*
 * Shows what a long step is doing in a small frameless window. The step calls uzenet for the text
 * and folyamat for the counts, and as it keeps the event loop waiting, each of them gets the
 * window repainted itself.
 */
#include "varakozo.h"
#include "szinsema.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace zsk {

TVarakozoForm::TVarakozoForm(QWidget *szulo)
    : QWidget(szulo, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("VarakozoForm"));
    setFixedSize(380, 110);
    auto *l = new QVBoxLayout(this);
    auto *cim = new QLabel(QStringLiteral("Kis türelmét kérem..."), this);
    QFont f = cim->font();
    f.setBold(true);
    cim->setFont(f);
    m_uzenet = new QLabel(this);
    m_uzenet->setObjectName(QStringLiteral("UzenetLabel"));
    m_sav = new QProgressBar(this);
    // A 0 to 0 range shows a busy bar until folyamat sets a maximum.
    m_sav->setRange(0, 0);
    l->addWidget(cim);
    l->addWidget(m_uzenet);
    l->addWidget(m_sav);
    setStyleSheet(QStringLiteral("#VarakozoForm { border: 1px solid #8090b0; }"));
    SzinekBeallitasa(this);
    if (const QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

AllapotSor TVarakozoForm::allapotSor()
{
    // Turns null when the window is deleted, so a callback that outlives it does nothing.
    QPointer<TVarakozoForm> en(this);
    return [en](const QString &s) {
        if (en) en->uzenet(s);
    };
}

void TVarakozoForm::uzenet(const QString &szoveg)
{
    if (!isVisible()) show();
    m_uzenet->setText(szoveg);
    m_uzenet->repaint();
}

void TVarakozoForm::folyamat(int ertek, int maximum)
{
    m_sav->setRange(0, maximum);
    m_sav->setValue(ertek);
    // Clicks and key presses stay queued meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace zsk
