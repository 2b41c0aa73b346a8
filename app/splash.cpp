/*
 * Builds a small frameless window of fixed size, centred on the primary screen, with a title band,
 * a coloured stripe and a line for progress messages. The caller shows it and sends new texts
 * through uzenet while the start runs, when no event loop is there to repaint it.
 */
#include "splash.h"

#include "settings/szinsema.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zsk {

TSplashForm::TSplashForm(QWidget *szulo)
    : QWidget(szulo, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(440, 230);
    auto *fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);

    auto *fej = new QFrame(this);
    fej->setObjectName(QStringLiteral("SplashFej"));
    // The frames carry their colour role as a property, set before SzinekBeallitasa is given the
    // finished window below.
    fej->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Fejlec));
    auto *fejL = new QVBoxLayout(fej);
    auto *cim = new QLabel(QStringLiteral("Zsebkassza Standard"), fej);
    QFont f = cim->font();
    f.setPointSize(f.pointSize() + 9);
    f.setBold(true);
    cim->setFont(f);
    auto *alcim = new QLabel(QStringLiteral("zsebkassza program"), fej);
    fejL->addWidget(cim);
    fejL->addWidget(alcim);
    fo->addWidget(fej);

    auto *csik = new QFrame(this);
    csik->setFixedHeight(4);
    csik->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Csik));
    fo->addWidget(csik);

    auto *test = new QVBoxLayout;
    test->setContentsMargins(18, 16, 18, 16);
    auto *varj = new QLabel(QStringLiteral("Kérem várjon..."), this);
    m_uzenet = new QLabel(QStringLiteral("Program indítása folyamatban"), this);
    m_uzenet->setObjectName(QStringLiteral("UzenetLabel"));
    test->addWidget(varj);
    test->addWidget(m_uzenet);
    test->addStretch();
    fo->addLayout(test);

    // The selector names this window only; a bare border rule would be inherited by the labels and
    // frames inside as well.
    setStyleSheet(QStringLiteral("#SplashForm { border: 1px solid #8090b0; }"));
    SzinekBeallitasa(this);
    // Subtracting the window's own centre gives its top left corner: on a free area of 1920 by
    // 1040 that is (959, 519) less (219, 114), or (740, 405).
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TSplashForm::uzenet(const QString &szoveg)
{
    m_uzenet->setText(szoveg);
    // setText only schedules a repaint, which would wait for the event loop; this paints at once.
    m_uzenet->repaint();
}

QString TSplashForm::uzenetSzoveg() const { return m_uzenet->text(); }

} // namespace zsk
