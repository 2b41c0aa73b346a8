/*
 * Supplies the program's own windows to the update check and runs the two of them. A fetch runs
 * inside a wait function that shuts out the user's input at once, shows a modal window only if a
 * timer fires before the fetch returns, and turns the closing of that window into a cancel of the
 * helper. The timer, the window and the cancel work only while the fetch itself processes events,
 * as nothing here runs a loop for them. New messages go into one dialog run to its end, and the
 * state of its check boxes comes back in the order of the messages.
 */
#include "frissitesablak.h"

#include "db/sema.h"
#include "settings/sugotemak.h"
#include "settings/szinsema.h"
#include "uzenetablak.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

// The build number has no initialiser in its declaration, so it must be set here; the helper
// pointer keeps its null. A caller may replace each field afterwards.
FrissitesKornyezet::FrissitesKornyezet()
    : bongeszo([](const QUrl &u) { return QDesktopServices::openUrl(u); }),
      varakozas(FrissitesVarakozas),
      uzenetAblak(RendszeruzenetekMegjelenitese),
      programBuild(ProgramBuild())
{
}

TFrissitesVarakozoForm::TFrissitesVarakozoForm(const QString &szoveg, QWidget *szulo) : QDialog(szulo)
{
    setObjectName(QStringLiteral("FrissitesVarakozoForm"));
    setWindowTitle(QStringLiteral("Frissítés"));
    // The window is opened with show(), not exec(), so it is modal only because of this line; the
    // fetch goes on in the caller meanwhile.
    setWindowModality(Qt::ApplicationModal);
    auto *l = new QVBoxLayout(this);
    auto *cim = new QLabel(QStringLiteral("Kis türelmét kérem..."), this);
    QFont f = cim->font();
    f.setBold(true);
    cim->setFont(f);
    m_szoveg = new QLabel(KepernyoSzoveg(szoveg), this);
    m_szoveg->setObjectName(QStringLiteral("UzenetLabel"));
    m_szoveg->setWordWrap(true);
    auto *sav = new QProgressBar(this);
    // An empty range makes the bar a moving busy sign, since the progress of the fetch is not
    // known.
    sav->setRange(0, 0);
    sav->setTextVisible(false);
    auto *gombok = new QHBoxLayout;
    gombok->addStretch();
    auto *megse = new QPushButton(QStringLiteral("Mégse"), this);
    megse->setObjectName(QStringLiteral("megseGomb"));
    // Otherwise Enter in the dialog could press the button and end the fetch.
    megse->setAutoDefault(false);
    gombok->addWidget(megse);
    gombok->addWidget(new QLabel(QStringLiteral("[ Esc ]"), this));
    l->addWidget(cim);
    l->addWidget(m_szoveg);
    l->addWidget(sav);
    l->addLayout(gombok);
    connect(megse, &QPushButton::clicked, this, &QDialog::reject);
    setFixedWidth(420);
    SzinekBeallitasa(this);
}

QString TFrissitesVarakozoForm::szoveg() const { return m_szoveg->text(); }

namespace {

// While it lives the user's input (keys, the mouse, a window's close button)
// reaches no window, as under a modal one; the program's own events go on.
class BemenetTiltas : public QObject {
public:
    // Installed on the application, the filter sees the events of every object of the main thread
    // before their receivers do.
    BemenetTiltas() { qApp->installEventFilter(this); }
    ~BemenetTiltas() override { feloldas(); }
    BemenetTiltas(const BemenetTiltas &) = delete;
    BemenetTiltas &operator=(const BemenetTiltas &) = delete;
    // Called by the timer when the wait window takes over and again by the destructor; the flag
    // makes the second call harmless.
    void feloldas()
    {
        if (m_be) qApp->removeEventFilter(this);
        m_be = false;
    }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Only events that come from the window system are spontaneous. Timers, repaints asked for
        // by the program and its own close() calls must pass, or the fetch would stall.
        if (!e->spontaneous()) return false;
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Taken, so no shortcut of a window under it runs either.
            e->accept();
            return true;
        case QEvent::Close:
            // A close event starts out accepted, so swallowing it alone would still let the window
            // close; ignoring it keeps the window open.
            e->ignore();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
        }
    }

private:
    bool m_be = true;
};

} // namespace

// Tries below the splash, then above it, and otherwise leaves the position to Qt. It must run
// before show(), and the size is settled first because the placing counts with it.
void VarakozoAblakHelye(QWidget &ablak)
{
    ablak.adjustSize();
    const QWidget *splash = nullptr;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() == Qt::SplashScreen) splash = w;
    if (!splash || !splash->screen()) return;
    const QRect szabad = splash->screen()->availableGeometry();
    const QRect s = splash->frameGeometry();
    // move() places the frame; until the window manager has drawn it, its
    // title bar and borders are taken to add this much.
    const int keret = 32;
    const int magas = ablak.height() + keret;
    QPoint hely(s.center().x() - ablak.width() / 2, s.bottom() + 1 + 12);
    // With a splash from 300 to 599 and a window 150 high, the place needed is 182 and y is 612.
    // That ends at 794, which fits a screen whose bottom is 1079; with a bottom of 767 the window
    // goes above, to 300 - 12 - 182 = 106.
    if (hely.y() + magas > szabad.bottom()) hely.setY(s.top() - 12 - magas);
    if (hely.y() < szabad.top()) return;
    // Keeps the window between the screen's sides. The inner max matters when the window is wider
    // than the screen: the upper bound would fall below the lower one, which std::clamp does not
    // allow.
    hely.setX(std::clamp(hely.x(), szabad.left(), std::max(szabad.left(), szabad.right() + 1 - ablak.width())));
    ablak.move(hely);
}

LetoltesEredmeny FrissitesVarakozas(Letolto &l, const QString &szoveg, const std::function<LetoltesEredmeny()> &letoltes)
{
    TFrissitesVarakozoForm f(szoveg, QApplication::activeWindow());
    // Over the window the pointer says the program works and still takes a click.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The button, Esc and the title bar's close all end in rejected. The window then hides, but
    // this function returns only when the fetch itself comes back, with whatever result the
    // cancelled helper gives.
    const auto kapcsolat = QObject::connect(&f, &QDialog::rejected, &f, [&l] { l.megszakitas(); });
    // A quick answer shows no window at all.
    BemenetTiltas tiltas;
    QTimer kesleltetes;
    kesleltetes.setSingleShot(true);
    QObject::connect(&kesleltetes, &QTimer::timeout, &f, [&f, &tiltas] {
        // The order leaves no gap: the window is placed, then shown, and only when its modality
        // holds back the other windows is the filter lifted, which also lets the click on its
        // button through.
        VarakozoAblakHelye(f);
        f.show();
        tiltas.feloldas();
    });
    kesleltetes.start(FrissitesVarakozasKesleltetes);
    const LetoltesEredmeny e = letoltes();
    // From here neither a late timeout may show the window nor a late close cancel a helper that
    // has finished. The window disappears with the local object at the return.
    kesleltetes.stop();
    QObject::disconnect(kapcsolat);
    QApplication::restoreOverrideCursor();
    return e;
}

TRendszeruzenetekForm::TRendszeruzenetekForm(const std::vector<Rendszeruzenet> &uzenetek, QWidget *szulo)
    : AlapDialog(QStringLiteral("Rendszerüzenet"), SugoTema(Sugo::Fokepernyo), szulo)
{
    setObjectName(QStringLiteral("RendszeruzenetekForm"));
    megseGomb()->hide();
    // The "[ Esc ]" beside it: Esc closes the window like "&Rendben".
    if (QLayoutItem *esc = gombsor()->itemAt(gombsor()->count() - 1); esc && esc->widget()) esc->widget()->hide();

    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(12, 8, 12, 8);
    if (const QString t = RendszeruzenetLinkTajekoztatas(uzenetek); !t.isEmpty()) {
        auto *tajekoztatas = new QLabel(t, torzs());
        tajekoztatas->setObjectName(QStringLiteral("LinkTajekoztatas"));
        tajekoztatas->setTextFormat(Qt::PlainText);
        tajekoztatas->setWordWrap(true);
        l->addWidget(tajekoztatas);
    }
    auto *gorgeto = new QScrollArea(torzs());
    gorgeto->setObjectName(QStringLiteral("UzenetekGorgeto"));
    gorgeto->setWidgetResizable(true);
    gorgeto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gorgeto->setFrameShape(QFrame::NoFrame);
    auto *lista = new QWidget(gorgeto);
    auto *ll = new QVBoxLayout(lista);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->setSpacing(8);
    m_valasztok.reserve(uzenetek.size());
    for (const Rendszeruzenet &u : uzenetek) {
        auto *doboz = new QFrame(lista);
        doboz->setFrameShape(QFrame::StyledPanel);
        auto *dl = new QVBoxLayout(doboz);
        auto *szoveg = new QLabel(doboz);
        szoveg->setObjectName(QStringLiteral("UzenetSzoveg"));
        szoveg->setWordWrap(true);
        const QString teljes = RendszeruzenetSzoveg(u);
        if (u.link.isEmpty() || u.megnyilik) {
            // Outside text: never markup.
            szoveg->setTextFormat(Qt::PlainText);
            szoveg->setText(KepernyoSzoveg(teljes));
            szoveg->setTextInteractionFlags(Qt::TextSelectableByMouse);
        } else {
            // The outside text escaped, its address the only link: a click
            // (or Tab and Enter) opens the message's own address.
            const QString elotte = teljes.chopped(u.link.size());
            szoveg->setTextFormat(Qt::RichText);
            szoveg->setText(QStringLiteral("<div style=\"white-space: pre-wrap\">") + KepernyoSzoveg(elotte).toHtmlEscaped()
                            + QStringLiteral("<a href=\"") + u.link.toHtmlEscaped() + QStringLiteral("\">")
                            + KepernyoSzoveg(u.link).toHtmlEscaped() + QStringLiteral("</a></div>"));
            szoveg->setTextInteractionFlags(Qt::TextBrowserInteraction);
            // With this off, the label reports the click instead of opening the page, and the
            // signal carries it to the browser function of the caller. The lambda holds its own
            // copy of the address.
            szoveg->setOpenExternalLinks(false);
            connect(szoveg, &QLabel::linkActivated, this, [this, link = u.link] { Q_EMIT linkKattintas(link); });
        }
        auto *valaszto = new QCheckBox(RendszeruzenetKerdes(), doboz);
        // A message comes again unless the user clears its box, so closing the window untouched
        // loses none.
        valaszto->setChecked(true);
        dl->addWidget(szoveg);
        dl->addWidget(valaszto);
        ll->addWidget(doboz);
        // The boxes belong to their frames; the vector only points to them. Its order must stay
        // that of the messages, as ujra() answers by position.
        m_valasztok.push_back(valaszto);
    }
    ll->addStretch(1);
    gorgeto->setWidget(lista);
    l->addWidget(gorgeto, 1);

    if (uzenetek.size() > 1) {
        auto *mind = new QPushButton(QStringLiteral("Mind kijelöl"), this);
        mind->setObjectName(QStringLiteral("MindKijelolGomb"));
        auto *inverz = new QPushButton(QStringLiteral("Inverz"), this);
        inverz->setObjectName(QStringLiteral("InverzGomb"));
        inverz->setToolTip(QStringLiteral("Fordított kijelölés"));
        connect(mind, &QPushButton::clicked, this, [this] {
            for (QCheckBox *c : m_valasztok) c->setChecked(true);
        });
        connect(inverz, &QPushButton::clicked, this, [this] {
            for (QCheckBox *c : m_valasztok) c->setChecked(!c->isChecked());
        });
        // Indexes 0 to 3 put the count, a gap and the two buttons before what the base dialog
        // already has in the row.
        gombsor()->insertWidget(0, new QLabel(QStringLiteral("Üzenetek: %1").arg(uzenetek.size()), this));
        gombsor()->insertSpacing(1, 16);
        gombsor()->insertWidget(2, mind);
        gombsor()->insertWidget(3, inverz);
    }

    // As wide as a text reads well, as tall as the messages need, and always
    // within the screen with the title bar on it.
    const QRect kepernyo = (szulo && szulo->screen() ? szulo->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const int szel = std::min(720, kepernyo.width() - 40);
    // The margins take 12 on both sides, and the scroll bar's width is set aside even if it stays
    // hidden, so the wrapped text is not measured too short.
    const int listaSzel = szel - 24 - gorgeto->verticalScrollBar()->sizeHint().width();
    const int listaMag = ll->hasHeightForWidth() ? ll->heightForWidth(listaSzel) : ll->sizeHint().height();
    const int keret = sizeHint().height() - gorgeto->sizeHint().height();
    // The frame is all the dialog needs besides the list. A list of 300 with a frame of 120 gives
    // 428; on a screen 1080 high a long list stops at 864 and scrolls, and a very short one still
    // gets 200.
    const int mag = std::min(listaMag + keret + 8, kepernyo.height() * 4 / 5);
    resize(szel, std::max(mag, 200));
    move(kepernyo.center() - QPoint(width() / 2, height() / 2));
    // If the focus started on a check box, a stray Space would clear the choice of a message.
    rendbenGomb()->setFocus();
}

std::vector<bool> TRendszeruzenetekForm::ujra() const
{
    std::vector<bool> r;
    r.reserve(m_valasztok.size());
    for (const QCheckBox *c : m_valasztok) r.push_back(c->isChecked());
    return r;
}

// Blocks until the window closes, so the browser function can be held by reference. The choices
// are read while the form still exists, and the override cursor is a stack, so the restore brings
// back the one set before.
std::vector<bool> RendszeruzenetekMegjelenitese(const std::vector<Rendszeruzenet> &uzenetek, const std::function<bool(const QUrl &)> &bongeszo)
{
    TRendszeruzenetekForm f(uzenetek, QApplication::activeWindow());
    QObject::connect(&f, &TRendszeruzenetekForm::linkKattintas, &f, [&bongeszo](const QString &link) { LinkekMegnyitasa(bongeszo, {link}); });
    // While it shows the pointer is the normal arrow.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    VagolapTisztitas v;
    f.exec();
    QApplication::restoreOverrideCursor();
    return f.ujra();
}

} // namespace zsk
