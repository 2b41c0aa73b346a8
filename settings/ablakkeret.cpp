/*
 * Provides the common dialog frame together with the help, shortcut, Enter-key and
 * screen-placement functions it is built from. The OK button and F10 both pass the check for
 * refused typing before the virtual rendben() runs, so a subclass puts its saving there. One help
 * handler serves the whole program, while the Enter setting is kept per window as a property that
 * other controls can query. Showing a dialog hooks its controls for Enter, applies the colours and
 * then fits the window to the screen, in that order.
 */
#include "ablakkeret.h"
#include "gepeles.h"
#include "szinsema.h"

#include "db/uzenet.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace zsk {

namespace {
// The handler is created at first use, so it exists however early it is asked for. The returned
// reference serves for both setting and calling it.
std::function<void(const QString &)> &sugoKezelo()
{
    static std::function<void(const QString &)> k;
    return k;
}
} // namespace

// Install the handler before building windows: FejlecSav looks only once, at construction, whether
// help is available. An empty function turns help off.
void SugoKezeloBeallitas(std::function<void(const QString &tema)> kezelo) { sugoKezelo() = std::move(kezelo); }
bool SugoElerheto() { return static_cast<bool>(sugoKezelo()); }

void SugoMegnyitas(const QString &tema)
{
    if (sugoKezelo()) sugoKezelo()(tema);
}

void MenuBillentyu(QAction *a, const QKeySequence &billentyu)
{
    a->setShortcut(billentyu);
    // With the narrow context the item does not compete for the key with a window shortcut on the
    // same key, which Qt would treat as ambiguous.
    a->setShortcutContext(Qt::WidgetShortcut);
    a->setShortcutVisibleInContextMenu(true);
}

void AblakBillentyu(QWidget *ablak, const QKeySequence &billentyu, std::function<void()> f)
{
    // The window owns the shortcut and is also the context of the connection, so `f` is not called
    // after the window is gone.
    auto *s = new QShortcut(billentyu, ablak);
    s->setContext(Qt::WindowShortcut);
    QObject::connect(s, &QShortcut::activated, ablak, std::move(f));
}

// Works on the outer rectangle, client area plus frame, and returns the client area. Example: free
// area 1920x1040 at 0,0, frame 8 left, 31 top, 8 right and 8 below, client 1900x1030 at 100,100.
// The height shrinks to 1040-31-8 = 1001, the outer right edge 2007 moves back by 88 to 1919 and
// the bottom 1108 by 69 to 1039, giving 1900x1001 at 12,31.
QRect KepernyonTartottHely(const QRect &kliens, const QMargins &keret, const QRect &szabad, const QSize &minimum)
{
    QRect r = kliens;
    const int szelMax = szabad.width() - keret.left() - keret.right();
    const int magMax = szabad.height() - keret.top() - keret.bottom();
    // The minimum is applied last, so it wins over the free area; such a window may still stick
    // out on the right or below.
    r.setWidth(std::max(minimum.width(), std::min(r.width(), szelMax)));
    r.setHeight(std::max(minimum.height(), std::min(r.height(), magMax)));
    const QRect kulso = r.marginsAdded(keret);
    int dx = 0, dy = 0;
    // The right edge is corrected first and the left one afterwards with that shift included, so
    // the left edge wins when both cannot fit.
    if (kulso.right() > szabad.right()) dx = szabad.right() - kulso.right();
    if (kulso.left() + dx < szabad.left()) dx = szabad.left() - kulso.left();
    if (kulso.bottom() > szabad.bottom()) dy = szabad.bottom() - kulso.bottom();
    // The title bar wins over the bottom edge.
    if (kulso.top() + dy < szabad.top()) dy = szabad.top() - kulso.top();
    return r.translated(dx, dy);
}

void KepernyonTartas(QWidget *ablak)
{
    const QScreen *kepernyo = ablak->screen();
    if (!kepernyo) return;
    // The frame's thickness on each side is the distance between the outer and the client
    // rectangle; all four are zero while the window has no frame.
    auto keretje = [](const QWidget *w) {
        const QRect k = w->frameGeometry(), b = w->geometry();
        return QMargins(b.left() - k.left(), b.top() - k.top(), k.right() - b.right(), k.bottom() - b.bottom());
    };
    QMargins keret = keretje(ablak);
    if (keret.isNull()) {
        // Not framed yet: the parent's frame, else that of any window on show.
        std::vector<const QWidget *> masok;
        // The parent's window goes first because the search below takes the first frame it finds.
        if (ablak->parentWidget()) masok.push_back(ablak->parentWidget()->window());
        for (const QWidget *w : QApplication::topLevelWidgets())
            if (w != ablak && w->isVisible()) masok.push_back(w);
        // If none of them has a frame, the margins end up zero and the client area alone is
        // fitted.
        for (const QWidget *w : masok)
            if (!(keret = keretje(w)).isNull()) break;
    }
    const QRect hely = KepernyonTartottHely(ablak->geometry(), keret, kepernyo->availableGeometry(), ablak->minimumSize());
    // A window that already fits is left alone, without a needless move or resize.
    if (hely != ablak->geometry()) ablak->setGeometry(hely);
}

QFrame *FejlecCsik(QWidget *szulo, int magassag)
{
    auto *csik = new QFrame(szulo);
    csik->setObjectName(QStringLiteral("fejlecCsik"));
    csik->setFixedHeight(magassag);
    csik->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Csik));
    return csik;
}

QFrame *FejlecSav(QWidget *szulo, const QString &felirat, QLabel **cim, std::function<QString()> sugoTema)
{
    auto *fej = new QFrame(szulo);
    fej->setObjectName(QStringLiteral("fejlec"));
    fej->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Fejlec));
    auto *fejL = new QHBoxLayout(fej);
    fejL->setContentsMargins(16, 10, 16, 10);
    auto *c = new QLabel(felirat, fej);
    c->setObjectName(QStringLiteral("fejlecCim"));
    QFont f = c->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    c->setFont(f);
    fejL->addWidget(c);
    fejL->addStretch();
    auto *sugo = new QPushButton(QStringLiteral("Segítség [F1]"), fej);
    sugo->setObjectName(QStringLiteral("sugoGomb"));
    sugo->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Link));
    sugo->setToolTip(QStringLiteral("Segítség az ablak használatához"));
    // The link takes no focus by click or Tab, so it also stays out of the Enter navigation set up
    // in AlapDialog::showEvent.
    sugo->setFocusPolicy(Qt::NoFocus);
    sugo->setCursor(Qt::PointingHandCursor);
    QObject::connect(sugo, &QPushButton::clicked, fej, [sugoTema] { SugoMegnyitas(sugoTema()); });
    if (!SugoElerheto()) {
        // Until the help pages are installed the link stays visibly unavailable.
        sugo->setEnabled(false);
        sugo->setToolTip(QStringLiteral("A súgó ebben a változatban még nem érhető el."));
    }
    fejL->addWidget(sugo);
    if (cim) *cim = c;
    return fej;
}

// Stacks header, stripe, body and button band without gaps. Subclasses put their controls into
// torzs(), which has no layout yet.
AlapDialog::AlapDialog(const QString &cim, const QString &sugoTema, QWidget *szulo)
    : QDialog(szulo), m_sugoTema(sugoTema)
{
    setWindowTitle(cim);
    setModal(true);
    auto *fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);

    // The topic is read at the moment of the click, so a later sugoTemaBeallitas takes effect on
    // the link too.
    auto *fej = FejlecSav(this, cim, &m_cim, [this] { return m_sugoTema; });
    if (sugoTema.isEmpty()) fej->findChild<QPushButton *>(QStringLiteral("sugoGomb"))->hide();
    fo->addWidget(fej);

    fo->addWidget(FejlecCsik(this));

    m_torzs = new QWidget(this);
    m_torzs->setObjectName(QStringLiteral("torzs"));
    // Only the body has a stretch factor, so it takes the extra height when the dialog grows.
    fo->addWidget(m_torzs, 1);

    auto *gombsor = new QFrame(this);
    gombsor->setObjectName(QStringLiteral("gombsor"));
    gombsor->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Gombsor));
    m_gombsorElrendezes = new QHBoxLayout(gombsor);
    m_gombsorElrendezes->setContentsMargins(16, 8, 16, 8);
    // The leading stretch pushes the buttons to the right; a control meant for the left side has
    // to be inserted before it.
    m_gombsorElrendezes->addStretch();
    m_rendben = new QPushButton(QStringLiteral("&Rendben"), gombsor);
    m_rendben->setObjectName(QStringLiteral("rendbenGomb"));
    auto *f10 = new QLabel(QStringLiteral("[ F10 ]"), gombsor);
    f10->setObjectName(QStringLiteral("f10Cimke"));
    m_megse = new QPushButton(QStringLiteral("Mégse"), gombsor);
    m_megse->setObjectName(QStringLiteral("megseGomb"));
    auto *esc = new QLabel(QStringLiteral("[ Esc ]"), gombsor);
    m_gombsorElrendezes->addWidget(m_rendben);
    m_gombsorElrendezes->addWidget(f10);
    m_gombsorElrendezes->addSpacing(12);
    m_gombsorElrendezes->addWidget(m_megse);
    m_gombsorElrendezes->addWidget(esc);
    fo->addWidget(gombsor);

    connect(m_rendben, &QPushButton::clicked, this, [this] { rendbenKerelem(); });
    connect(m_megse, &QPushButton::clicked, this, &QDialog::reject);
    // Has to come after both buttons are created, since it sets their default behaviour.
    enterNavigacioBeallitas(false);
    GepelesOrTelepites();
}

void AlapDialog::cimBeallitas(const QString &cim)
{
    setWindowTitle(cim);
    m_cim->setText(cim);
}

void AlapDialog::enterNavigacioBeallitas(bool be)
{
    m_enterNavigacio = be;
    // The property repeats the member for code that knows only a control:
    // EnterNavigacioBekapcsolva reads it from the control's window.
    setProperty("zskEnterNavigacio", be);
    // Auto-default would let a focused button take over Enter, so it is off in both modes; only
    // the explicit default of OK changes.
    m_rendben->setAutoDefault(false);
    m_megse->setAutoDefault(false);
    m_rendben->setDefault(!be);
}

// Runs at every show. Installing the same filter object again does not make it run twice, so
// repeated shows do no harm.
void AlapDialog::showEvent(QShowEvent *e)
{
    // Every control the keyboard reaches takes part in Enter navigation, also
    // the ones added after construction.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() & Qt::TabFocus) w->installEventFilter(this);
    SzinekBeallitasa(this);
    // The colours' style sheets change the sizes: the window takes its final
    // size before it is placed, and is placed wholly on the screen.
    if (layout()) layout()->activate();
    // QDialog may position the dialog itself while being shown, so the fit to the screen comes
    // after it.
    QDialog::showEvent(e);
    KepernyonTartas(this);
}

bool EnterNavigacioBillentyu(QWidget *w, QEvent *e, const std::function<void()> &tovabb)
{
    if (e->type() != QEvent::KeyPress) return false;
    auto *k = static_cast<QKeyEvent *>(e);
    // Enter on the numeric pad arrives with the keypad modifier, which is therefore ignored; with
    // Ctrl, Shift or Alt the key is left to the control.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Multi-line texts keep Enter for a new line.
    if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) return false;
    // A button does what it says; every other control hands over to the next one.
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w))) {
        // A disabled button is not pressed, but the key still counts as taken and goes no further.
        if (b->isEnabled()) b->click();
        return true;
    }
    tovabb();
    return true;
}

// A null control, or a window that never set the property, gives false.
bool EnterNavigacioBekapcsolva(const QWidget *w) { return w && w->window()->property("zskEnterNavigacio").toBool(); }

bool AlapDialog::gepelesRendben()
{
    QWidget *m = ElutasitoMezo(this);
    if (!m) return true;
    Figyelmeztetes(ElutasitoMezoUzenet(m));
    m->setFocus(Qt::OtherFocusReason);
    return false;
}

void AlapDialog::rendbenKerelem()
{
    // A field that lost a typed key is never saved as it stands.
    if (gepelesRendben()) rendben();
}

bool AlapDialog::eventFilter(QObject *o, QEvent *e)
{
    // The filter also sits on controls of child windows, as findChildren goes all the way down;
    // the window check keeps their Enter from moving the focus in this dialog.
    if (m_enterNavigacio)
        if (auto *w = qobject_cast<QWidget *>(o); w && w->window() == this && EnterNavigacioBillentyu(w, e, [this] { focusNextChild(); }))
            return true;
    return QDialog::eventFilter(o, e);
}

void AlapDialog::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F10:
        if (!gepelesRendben()) return;
        // Moving the focus to OK makes the edited field handle its loss of focus before rendben()
        // reads the values.
        m_rendben->setFocus();
        rendben();
        return;
    case Qt::Key_F1:
        SugoMegnyitas(m_sugoTema);
        return;
    default:
        // Esc is among the keys passed on here, and QDialog answers it with reject().
        QDialog::keyPressEvent(e);
    }
}

} // namespace zsk
