/*
 * Shows a small waiting window and keeps it from covering messages. Building the window puts its
 * nested surface in front of the current message surface; a message or question then hides the
 * window and goes on to the earlier surface. uzenet() shows the window again with the next status
 * line, and folyamat() moves the bar. Destroying the window puts the earlier surface back.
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

// The message surface in use while the window lives: each message or question
// goes to the earlier surface once the window is out of the way.
class TVarakozoForm::Felulet : public UzenetFelulet {
public:
    // The earlier surface is read before this one is installed; otherwise m_elozo would point to
    // this object and each message would call itself without end.
    explicit Felulet(TVarakozoForm *ablak) : m_ablak(ablak), m_elozo(&uzenetFelulet()) { UzenetFeluletBeallitas(this); }
    ~Felulet() override
    {
        // Restores only while this surface is still the current one, so a surface installed later
        // stays in place.
        if (&uzenetFelulet() == this) UzenetFeluletBeallitas(m_elozo);
    }
    void figyelmeztetes(const QString &s, const QString &c) override { elrejtes().figyelmeztetes(s, c); }
    void tajekoztatas(const QString &s, const QString &c) override { elrejtes().tajekoztatas(s, c); }
    void hibauzenet(const QString &s, const QString &c) override { elrejtes().hibauzenet(s, c); }
    bool kerdes(const QString &s, const QString &c, bool igen) override { return elrejtes().kerdes(s, c, igen); }
    void homokora(bool be) override { m_elozo->homokora(be); }
    void frissites() override { m_elozo->frissites(); }

private:
    UzenetFelulet &elrejtes()
    {
        if (m_ablak->isVisible()) m_ablak->hide();
        return *m_elozo;
    }
    TVarakozoForm *m_ablak;
    UzenetFelulet *m_elozo;
};

TVarakozoForm::~TVarakozoForm() = default;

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
    m_sav->setRange(0, 0);
    l->addWidget(cim);
    l->addWidget(m_uzenet);
    l->addWidget(m_sav);
    setStyleSheet(QStringLiteral("#VarakozoForm { border: 1px solid #8090b0; }"));
    SzinekBeallitasa(this);
    if (const QScreen *s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
    m_felulet = std::make_unique<Felulet>(this);
}

AllapotSor TVarakozoForm::allapotSor()
{
    // The callback may outlive the window; the QPointer is null by then and the line is dropped.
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
    // Lets the window redraw during a long step while clicks and keys wait, so they cannot start
    // another step in the middle.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace zsk
