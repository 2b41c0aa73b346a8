/*
 * Builds the main window in code and leads from it to the cash book, master data, settings and
 * administration forms. felepites creates the widgets once, and cegBeallitas fills them from the
 * login state and the result of a company entry, at the start and again after a switch. Buttons
 * act through signals, while the header links are plain labels whose clicks eventFilter sorts by
 * object name. Most functions follow one pattern: check the right, give the rate timer an unforced
 * run, open a modal form, then refresh the balance. The current desk lives in the shared
 * Munkamenet, and the combo box only mirrors it.
 */
#include "foablak.h"
#include "foablaklogika.h"
#include "kilepes.h"
#include "frissites.h"

#include "admin/cegekform.h"
#include "cashbook/egyenlegform.h"
#include "cashbook/grafikonkimutform.h"
#include "cashbook/haviatlagform.h"
#include "cashbook/kimutforgalomform.h"
#include "cashbook/naploform.h"
#include "cashbook/zsebkasszanyilvform.h"
#include "cashbook/zsebkasszaszerkform.h"
#include "admin/felhasznalokform.h"
#include "admin/felhasznalokmodform.h"
#include "cashbook/zsebkasszazarasform.h"
#include "masterdata/torzsfoform.h"
#include "reports/modalis.h"
#include "db/beallitasok.h"
#include "db/jogok.h"
#include "settings/ablakkeret.h"
#include "settings/ablakmeret.h"
#include "settings/letiltas.h"
#include "settings/beallitasfoform.h"
#include "settings/szinsema.h"
#include "settings/varakozo.h"
#include "settings/sugotemak.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace zsk {

namespace {

// The label does nothing by itself: the caller must install the window as its event filter, and
// `nev` must be one of the names eventFilter compares.
QLabel *link(const QString &szoveg, const QString &nev, QWidget *szulo)
{
    auto *l = new QLabel(szoveg, szulo);
    l->setObjectName(nev);
    l->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Link));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

// The header links, right-aligned; what does not fit on one line goes on to
// the next, so no link is ever cut at the window's smallest width.
class LinkSor : public QLayout {
public:
    explicit LinkSor(int koz) { setSpacing(koz); setContentsMargins(0, 0, 0, 0); }
    // A layout owns its items but not the widgets in them; the loop ends when takeAt returns null
    // for the empty list.
    ~LinkSor() override
    {
        while (QLayoutItem *i = takeAt(0)) delete i;
    }
    void addItem(QLayoutItem *i) override { m_elemek.append(i); }
    int count() const override { return int(m_elemek.size()); }
    // value() gives null for an index past the end, which is how Qt's own walks over a layout find
    // their stop.
    QLayoutItem *itemAt(int i) const override { return m_elemek.value(i); }
    QLayoutItem *takeAt(int i) override { return i >= 0 && i < m_elemek.size() ? m_elemek.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    // Makes the surrounding layout ask heightForWidth, so the header grows taller when the links
    // wrap on a narrower window.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return elrendezes(QRect(0, 0, w, 0), false); }
    // The widest single link and the tallest one: the row may shrink until each link has a line of
    // its own, but no further.
    QSize minimumSize() const override
    {
        QSize s;
        for (QLayoutItem *i : m_elemek)
            if (!i->isEmpty()) s = s.expandedTo(i->minimumSize());
        return s;
    }
    // The size wished for is everything on one line; hidden links are empty items and take neither
    // width nor spacing.
    QSize sizeHint() const override
    {
        int w = 0, h = 0;
        for (QLayoutItem *i : m_elemek) {
            if (i->isEmpty()) continue;
            w += (w > 0 ? spacing() : 0) + i->sizeHint().width();
            h = std::max(h, i->sizeHint().height());
        }
        return {w, h};
    }
    void setGeometry(const QRect &r) override
    {
        QLayout::setGeometry(r);
        elrendezes(r, true);
    }

private:
    // Lines filled in order, each laid right-aligned; the height they take.
    int elrendezes(const QRect &r, bool helyez) const
    {
        QList<QList<QLayoutItem *>> sorok(1);
        int w = 0;
        for (QLayoutItem *i : m_elemek) {
            if (i->isEmpty()) continue;
            const int iw = i->sizeHint().width();
            // A link wider than the whole row still goes onto an empty line, so no empty line is
            // ever left before it.
            if (!sorok.last().isEmpty() && w + spacing() + iw > r.width()) {
                sorok.append(QList<QLayoutItem *>());
                w = 0;
            }
            w += (sorok.last().isEmpty() ? 0 : spacing()) + iw;
            sorok.last().append(i);
        }
        int y = r.y();
        for (const QList<QLayoutItem *> &sor : sorok) {
            // Starting one spacing below zero cancels the gap counted before the first link.
            int sw = -spacing(), sh = 0;
            for (QLayoutItem *i : sor) {
                sw += spacing() + i->sizeHint().width();
                sh = std::max(sh, i->sizeHint().height());
            }
            // QRect::right() is the last pixel inside, hence the 1. In a row 300 wide starting at
            // 0, a line of 234 begins at 66 and ends flush with the right edge.
            int x = r.right() + 1 - sw;
            for (QLayoutItem *i : sor) {
                // Lower links are centred on the height of their line.
                if (helyez) i->setGeometry(QRect(QPoint(x, y + (sh - i->sizeHint().height()) / 2), i->sizeHint()));
                x += i->sizeHint().width() + spacing();
            }
            y += sh + 2;
        }
        // Takes back the 2 pixels added after the last line: lines of 20 and 18 give 40, and a row
        // without visible links gives 0.
        return y - r.y() - 2;
    }
    QList<QLayoutItem *> m_elemek;
};

} // namespace

TMainForm::TMainForm(Munkamenet &m, ArfolyamIdozito &idozito, QWidget *szulo)
    : QMainWindow(szulo), m_m(m), m_idozito(idozito)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("ORBIVANTEX Zsebkassza Standard"));
    setMinimumSize(800, 600);
    // Only the frame is built here; version, company name, desks and links get their content from
    // cegBeallitas.
    felepites();
}

// Created without a parent, which it gets once the layout it is put in belongs to a widget.
// felepites finds the button again by `nev`.
QPushButton *TMainForm::gomb(const QString &felirat, const QString &billentyu, const QString &nev)
{
    auto *b = new QPushButton(felirat);
    b->setObjectName(nev);
    b->setMinimumHeight(34);
    b->setToolTip(billentyu);
    return b;
}

void TMainForm::nemElerheto(QWidget *w)
{
    w->setEnabled(false);
    w->setToolTip(NemElerhetoTipp());
}

void TMainForm::felepites()
{
    auto *kozep = new QWidget(this);
    auto *fo = new QVBoxLayout(kozep);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);

    // Header band.
    auto *fej = new QFrame(kozep);
    fej->setObjectName(QStringLiteral("fejlec"));
    fej->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Fejlec));
    auto *fejL = new QGridLayout(fej);
    fejL->setContentsMargins(18, 10, 18, 10);
    m_cim = new QLabel(QStringLiteral("ORBIVANTEX Zsebkassza Standard"), fej);
    m_cim->setObjectName(QStringLiteral("CimLabel"));
    QFont f = m_cim->font();
    // Scaled from the current font, so the title follows the size set for the application.
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    m_cim->setFont(f);
    auto *verzioSor = new QHBoxLayout;
    verzioSor->addWidget(new QLabel(QStringLiteral("Verziószám:"), fej));
    m_verzio = link(QString(), QStringLiteral("VerzioLink"), fej);
    m_verzio->installEventFilter(this);
    verzioSor->addWidget(m_verzio);
    verzioSor->addSpacing(12);
    auto *nevjegyLink = link(QStringLiteral("Névjegy"), QStringLiteral("NevjegyLink"), fej);
    nevjegyLink->installEventFilter(this);
    verzioSor->addWidget(nevjegyLink);
    verzioSor->addStretch();
    fejL->addWidget(m_cim, 0, 0);
    fejL->addLayout(verzioSor, 1, 0);

    // The links, right to left; only the visible ones take place.
    auto *linkSor = new LinkSor(14);
    m_jelszo = link(QStringLiteral("Jelszó megváltoztatása"), QStringLiteral("JelszoLink"), fej);
    m_felhasznaloiFiokok = link(QStringLiteral("Felhasználói fiókok"), QStringLiteral("FelhasznaloiFiokokLink"), fej);
    m_cegekKarbantartasa = link(QStringLiteral("Cégek karbantartása"), QStringLiteral("CegekKarbantartasaLink"), fej);
    m_naplo = link(QStringLiteral("Változásnapló"), QStringLiteral("NaploLink"), fej);
    m_cegValasztas = link(QStringLiteral("Cég kiválasztása"), QStringLiteral("CegValasztasLink"), fej);
    // The order here is the order on screen from left to right, with the help button last. Each
    // label needs the event filter, otherwise its click goes nowhere.
    for (QLabel *l : {m_jelszo, m_felhasznaloiFiokok, m_naplo, m_cegekKarbantartasa, m_cegValasztas}) {
        linkSor->addWidget(l);
        l->installEventFilter(this);
    }
    auto *sugo = new QPushButton(QStringLiteral("Segítség [F1]"), fej);
    sugo->setObjectName(QStringLiteral("sugoGomb"));
    sugo->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Link));
    sugo->setToolTip(QStringLiteral("Segítség az ablak használatához"));
    sugo->setFocusPolicy(Qt::NoFocus);
    sugo->setCursor(Qt::PointingHandCursor);
    connect(sugo, &QPushButton::clicked, this, [] { SugoMegnyitas(SugoTema(Sugo::Fokepernyo)); });
    linkSor->addWidget(sugo);
    fejL->addLayout(linkSor, 0, 1);
    m_cegnev = new QLabel(fej);
    m_cegnev->setObjectName(QStringLiteral("CegnevLabel"));
    QFont cf = m_cegnev->font();
    cf.setPointSizeF(cf.pointSizeF() * 1.3);
    cf.setBold(true);
    m_cegnev->setFont(cf);
    m_cegnev->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The width of the name must not count in the layout: a long company name would otherwise
    // widen its column instead of being shortened to the room there is.
    m_cegnev->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fejL->addWidget(m_cegnev, 1, 1);
    fejL->setColumnStretch(0, 1);
    fejL->setColumnStretch(1, 1);
    fo->addWidget(fej);
    // The company name is fitted whenever the header changes width.
    fej->installEventFilter(this);

    fo->addWidget(FejlecCsik(kozep, 5));

    // The client area: background picture, hint and info panel on it.
    auto *terulet = new QWidget(kozep);
    terulet->setObjectName(QStringLiteral("Terulet"));
    // The picture label stays out of the layout below, so the hint and the panel can lie over it;
    // its geometry is set by hand in hatterkepBetoltes and resizeEvent.
    m_hatter = new QLabel(terulet);
    m_hatter->setObjectName(QStringLiteral("HatterKep"));
    m_hatter->setScaledContents(true);
    m_hatter->setContextMenuPolicy(Qt::CustomContextMenu);
    m_hatter->installEventFilter(this);
    connect(m_hatter, &QLabel::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Háttérkép megváltoztatása"), this, [this] { hatterkepValasztas(); });
        menu.exec(m_hatter->mapToGlobal(p));
    });
    auto *tl = new QVBoxLayout(terulet);
    tl->setContentsMargins(24, 20, 24, 20);
    m_tipp = new QLabel(ElsoInditasTippSzoveg(), terulet);
    m_tipp->setObjectName(QStringLiteral("ElsoInditasTipp"));
    m_tipp->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    m_tipp->setWordWrap(true);
    m_tipp->setFixedWidth(520);
    // A wrapped label's height depends on its width, so the height is worked out for the fixed 520
    // pixels, with 16 more for air.
    m_tipp->setMinimumHeight(m_tipp->heightForWidth(520) + 16);
    m_tipp->hide();
    tl->addWidget(m_tipp, 0, Qt::AlignLeft);
    tl->addStretch();

    auto *info = new QFrame(terulet);
    info->setObjectName(QStringLiteral("InfoPanel"));
    // The selector limits the border to this frame; a bare rule would pass it on to the widgets
    // inside.
    info->setStyleSheet(QStringLiteral("#InfoPanel { border: 1px solid #8090b0; border-radius: 6px; }"));
    info->setAutoFillBackground(true);
    auto *il = new QVBoxLayout(info);
    il->setContentsMargins(0, 0, 0, 10);
    auto *infoFej = new QFrame(info);
    infoFej->setObjectName(QStringLiteral("InfoFej"));
    infoFej->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Fejlec));
    auto *ifl = new QHBoxLayout(infoFej);
    auto *infoCim = new QLabel(QStringLiteral("Pénztár kiválasztása"), infoFej);
    QFont bf = infoCim->font();
    bf.setBold(true);
    infoCim->setFont(bf);
    ifl->addWidget(infoCim);
    ifl->addStretch();
    auto *frissitesLink = link(QStringLiteral("Frissítés"), QStringLiteral("FrissitesLink"), infoFej);
    frissitesLink->installEventFilter(this);
    ifl->addWidget(frissitesLink);
    il->addWidget(infoFej);
    auto *infoCsik = new QFrame(info);
    infoCsik->setFixedHeight(3);
    infoCsik->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Csik));
    il->addWidget(infoCsik);
    auto *itest = new QGridLayout;
    itest->setContentsMargins(12, 6, 12, 0);
    m_penztarak = new QComboBox(info);
    m_penztarak->setObjectName(QStringLiteral("PenztarCombo"));
    m_penztarak->setMaxVisibleItems(8);
    m_penztarak->setMinimumWidth(260);
    // activated comes only from a choice by the user. Clearing, filling and setting the index in
    // cegBeallitas and frissites do not fire it, so refilling the list cannot change the desk by
    // accident.
    connect(m_penztarak, &QComboBox::activated, this, [this](int i) { penztarValtozott(i); });
    itest->addWidget(m_penztarak, 0, 0, 1, 2);
    itest->addWidget(new QLabel(QStringLiteral("Aktuális egyenleg:"), info), 1, 0);
    m_egyenleg = new QLabel(info);
    m_egyenleg->setObjectName(QStringLiteral("EgyenlegLabel"));
    QFont ef = m_egyenleg->font();
    ef.setPointSizeF(ef.pointSizeF() * 1.4);
    ef.setBold(true);
    m_egyenleg->setFont(ef);
    itest->addWidget(m_egyenleg, 1, 1, Qt::AlignRight);
    il->addLayout(itest);
    info->setMaximumWidth(440);
    tl->addWidget(info, 0, Qt::AlignRight | Qt::AlignBottom);
    fo->addWidget(terulet, 1);

    // Button bar.
    auto *gombsor = new QFrame(kozep);
    gombsor->setObjectName(QStringLiteral("gombsor"));
    gombsor->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Gombsor));
    auto *gl = new QHBoxLayout(gombsor);
    gl->setContentsMargins(14, 10, 14, 10);
    gl->setSpacing(8);
    struct Gomb {
        const char *felirat, *billentyu, *nev;
    };
    // The ampersand in a label makes the Alt key work, and the second text only shows it. Two
    // entries have none: Zsebkassza gets its Alt+H from a shortcut below, and Kilépés its Esc from
    // keyPressEvent. The names are what the lookups after the loop search for.
    const Gomb gombok[] = {
        {"&Bevétel", "Alt+B", "BevetelGomb"},         {"&Kiadás", "Alt+K", "KiadasGomb"},
        {"Zsebkassza", "Alt+H", "ZsebkasszaGomb"},    {"&Zárás", "Alt+Z", "ZarasGomb"},
        {"&Törzsadatok", "Alt+T", "TorzsadatokGomb"}, {"B&eállítások", "Alt+E", "BeallitasokGomb"},
        {"Ö&sszegzés", "Alt+S", "OsszegzesGomb"},     {"Kilépés", "Esc", "KilepesGomb"},
    };
    for (const Gomb &g : gombok) {
        auto *b = gomb(QString::fromUtf8(g.felirat), QString::fromLatin1(g.billentyu), QString::fromLatin1(g.nev));
        auto *oszlop = new QVBoxLayout;
        oszlop->setSpacing(2);
        oszlop->addWidget(b);
        auto *bl = new QLabel(QString::fromLatin1(g.billentyu), gombsor);
        bl->setAlignment(Qt::AlignHCenter);
        oszlop->addWidget(bl);
        gl->addLayout(oszlop, 1);
    }
    fo->addWidget(gombsor);
    setCentralWidget(kozep);

    // The buttons came under the window when their columns joined the bar's layout, so the lookups
    // by name have to follow the loop. A renamed button must be renamed here too.
    connect(findChild<QPushButton *>(QStringLiteral("BevetelGomb")), &QPushButton::clicked, this, [this] { ujBizonylat(QStringLiteral("B")); });
    connect(findChild<QPushButton *>(QStringLiteral("KiadasGomb")), &QPushButton::clicked, this, [this] { ujBizonylat(QStringLiteral("K")); });
    connect(findChild<QPushButton *>(QStringLiteral("KilepesGomb")), &QPushButton::clicked, this, &QWidget::close);
    auto *altH = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_H), this);
    // Going through click() keeps the shortcut equal to the button: a disabled button ignores
    // both.
    connect(altH, &QShortcut::activated, this, [this] { findChild<QPushButton *>(QStringLiteral("ZsebkasszaGomb"))->click(); });
    connect(findChild<QPushButton *>(QStringLiteral("ZsebkasszaGomb")), &QPushButton::clicked, this, [this] { regiszter(); });
    connect(findChild<QPushButton *>(QStringLiteral("ZarasGomb")), &QPushButton::clicked, this, [this] {
        if (!PenztarFunkcioEngedelyezett(m_m, Jog::ZsebkasszaZaraskezeles())) return;
        TZsebkasszaZarasForm f(m_m, this);
        // The balance is read again even when the form could not be opened or was left without a
        // change.
        if (f.megnyithato()) f.exec();
        egyenlegFrissites();
    });
    connect(findChild<QPushButton *>(QStringLiteral("BeallitasokGomb")), &QPushButton::clicked, this, [this] { beallitasok(); });
    connect(findChild<QPushButton *>(QStringLiteral("TorzsadatokGomb")), &QPushButton::clicked, this, [this] {
        tippElrejtes();
        m_idozito.futtatas(m_m, false);
        TTorzsfoForm f(m_m, this);
        f.exec();
        // The desks themselves may have been renamed, added or deleted in there, so the whole list
        // is read again and not just the balance.
        frissites();
    });

    m_osszegzes = new QMenu(this);
    m_osszegzes->setObjectName(QStringLiteral("OsszegzesMenu"));
    for (const char *t : {"Pénztár forgalom összesítő", "Pénztár egyenlegek áttekintése", "-", "Grafikonos kimutatások", "-",
                          "Napi záró egyenlegek havi átlaga"}) {
        if (qstrcmp(t, "-") == 0) {
            m_osszegzes->addSeparator();
            continue;
        }
        m_osszegzes->addAction(QString::fromUtf8(t));
    }
    // The separators count as actions too, so the entries stand at 0, 1, 3 and 5, with separators
    // at 2 and 4. An entry inserted above shifts the indexes used below.
    const QList<QAction *> osszegzes = m_osszegzes->actions();
    connect(osszegzes[0], &QAction::triggered, this, [this] { osszegzesMegnyitas<TKimutForgalomForm>(Jog::ForgalomOsszesito()); });
    connect(osszegzes[1], &QAction::triggered, this, [this] { osszegzesMegnyitas<TEgyenlegForm>(Jog::EgyenlegKimutatas()); });
    connect(osszegzes[3], &QAction::triggered, this, [this] {
        if (!JogEllenorzes(m_m, Jog::GrafikonBelep())) return;
        TGrafikonKimutForm f(m_m, QStringLiteral("NORMAL"), QStringLiteral("MainForm"), this);
        modalisFelulet().dialogusFuttatas(f);
    });
    connect(osszegzes[5], &QAction::triggered, this, [this] {
        if (!JogEllenorzes(m_m, Jog::ZsebatlagNyomtatas())) return;
        THaviAtlagForm f(m_m, this);
        f.exec();
    });
    m_osszegzes->setToolTipsVisible(true);
    connect(findChild<QPushButton *>(QStringLiteral("OsszegzesGomb")), &QPushButton::clicked, this, [this] {
        // The unforced rate run comes once before the menu opens, so the summary forms it leads to
        // do not call it themselves.
        m_idozito.futtatas(m_m, false);
        m_osszegzes->exec(QCursor::pos());
    });
}

// Expects a finished company entry: the name line and the current desk are read from the login
// state, while the links, the hint and the list of desks come from `e`.
void TMainForm::cegBeallitas(const CegbelepesEredmeny &e, bool cegValasztasLathato, const QString &verzio)
{
    m_verzio->setText(verzio);
    m_cegnevTeljes = CegnevSor(m_m.be);
    m_cegnev->setToolTip(m_cegnevTeljes);
    m_cegValasztas->setVisible(cegValasztasLathato);
    m_cegekKarbantartasa->setVisible(e.linkek.cegekKarbantartasa);
    m_felhasznaloiFiokok->setVisible(e.linkek.felhasznaloiFiokok);
    m_naplo->setVisible(e.linkek.naplo);
    m_jelszo->setVisible(e.linkek.jelszoValtoztatas);
    m_tipp->setVisible(e.elsoInditasTipp);
    // From here on tippElrejtes may write to the company's database, which this entry has opened.
    m_tippElrejtheto = true;
    m_penztarak->clear();
    // The desk's ID travels as item data, so the code finds desks by ID and not by name or
    // position.
    for (const PenztarListaElem &p : e.penztarak) m_penztarak->addItem(p.megnevezes, p.id);
    m_penztarak->setCurrentIndex(m_penztarak->findData(m_m.be.penztarId));
    cegnevIllesztes();
    egyenlegFrissites();
}

void TMainForm::frissites()
{
    // The current desk is kept by its ID, since its place may move when names change. With desks
    // 4, 7 and 9 listed and 7 current, index 1 is selected again; if 7 is gone, the first desk is
    // selected and made current.
    const int id = m_m.be.penztarId;
    m_penztarak->clear();
    for (const PenztarListaElem &p : PenztarLista(m_m.ceges())) m_penztarak->addItem(p.megnevezes, p.id);
    const int i = m_penztarak->findData(id);
    m_penztarak->setCurrentIndex(i >= 0 ? i : 0);
    // Selecting in the combo box alone would leave the login state on the missing desk, because
    // setCurrentIndex does not reach penztarValtozott. An empty list leaves the state as it is.
    if (i < 0 && m_penztarak->count() > 0) PenztarValasztas(m_m, m_penztarak->currentData().toInt());
    egyenlegFrissites();
}

void TMainForm::egyenlegFrissites()
{
    // While a wait cursor is up the old balance stays on screen, and the text catches up at the
    // next call.
    if (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor) return;
    m_egyenleg->setText(EgyenlegSor(m_m));
}

QString TMainForm::egyenlegSzoveg() const { return m_egyenleg->text(); }

void TMainForm::penztarValtozott(int index)
{
    const int id = m_penztarak->itemData(index).toInt();
    // Choosing the same desk again changes nothing in the state but still reads the balance anew.
    if (id != m_m.be.penztarId) PenztarValasztas(m_m, id);
    egyenlegFrissites();
}

void TMainForm::ujBizonylat(const QString &tipus)
{
    // The right depends on the type, B from the income button and K from the expense button, so a
    // user may have one without the other.
    if (!PenztarFunkcioEngedelyezett(m_m, Jog::ZsebkasszaUj(tipus))) return;
    m_idozito.futtatas(m_m, false);
    TZsebkasszaszerkForm f(m_m, {0, 0, tipus}, this);
    // Called by the form while it is still open, so the balance behind it follows each save. The
    // lambda holds this window, which outlives the form on the stack.
    f.mentesUtan = [this] { egyenlegFrissites(); };
    if (f.megnyithato()) f.exec();
    egyenlegFrissites();
}

void TMainForm::naplo()
{
    TNaploForm f(m_m, this);
    // When the filter is to come first, false from it drops the form before any rows are loaded.
    if (SzuresElobb() && !f.szuresElore()) return;
    f.frissites();
    f.exec();
}

void TMainForm::felhasznaloiFiokok()
{
    TFelhasznalokForm f(m_m, this);
    if (f.megnyithato()) f.exec();
}

void TMainForm::jelszoValtoztatas()
{
    // A denial given since the link was shown still counts.
    if (!JogEllenorzesCeggel(m_m.rendszer(), Jog::JelszoModositas(), 0, m_m.be.felhasznaloId, false)) return;
    // Both IDs are the signed-in user's own: this way in leads to no other account.
    TFelhasznalokModForm f(m_m.rendszer(), m_m.be.felhasznaloId, m_m.be.felhasznaloId, m_m.enterNavigacio, this);
    f.kiszolgalo(m_m.modul);
    if (f.megnyithato()) f.exec();
}

void TMainForm::regiszter()
{
    if (!PenztarFunkcioEngedelyezett(m_m, Jog::ZsebkasszaBelep())) return;
    m_idozito.futtatas(m_m, false);
    TZsebkasszanyilvForm f(m_m, this);
    // The register reports its changes through this while it is open, and the refresh at the end
    // covers the rest.
    f.valtozasUtan = [this] { egyenlegFrissites(); };
    if (SzuresElobb() && !f.szuresElore()) return;
    f.frissites();
    f.exec();
    egyenlegFrissites();
}

// The window type needs a constructor taking the session and a parent, plus szuresElore, frissites
// and exec. As the body stands in the .cpp, the template can only be used for forms opened from
// here.
template <class Ablak> void TMainForm::osszegzesMegnyitas(const QString &jog)
{
    if (!JogEllenorzes(m_m, jog)) return;
    Ablak f(m_m, this);
    if (SzuresElobb() && !f.szuresElore()) return;
    f.frissites();
    f.exec();
}

void TMainForm::cegnevIllesztes()
{
    // The line ends at the header's right margin; it may reach 20 pixels short of the title line.
    const QFontMetrics fm(m_cegnev->font());
    const QWidget *fej = m_cegnev->parentWidget();
    // Uses the width of the title's text, not of its label, which the column stretch makes wider.
    // The point is mapped into the header, so the left margin is already counted.
    const int cimJobb = m_cim->mapTo(fej, QPoint(m_cim->sizeHint().width(), 0)).x();
    // With a header 1000 wide, a right margin of 18 and a title ending at 400, 562 pixels remain.
    // A negative rest becomes 0, which leaves only the dots.
    const int hely = std::max(0, fej->width() - fej->layout()->contentsMargins().right() - cimJobb - 20);
    // Always starts from the full name, so a wider window brings back characters dropped earlier.
    m_cegnev->setText(CegnevIllesztes(m_cegnevTeljes, [&fm](const QString &s) { return fm.horizontalAdvance(s); }, hely));
}

void TMainForm::hatterkepBetoltes()
{
    QPixmap kep;
    // The function that tries a path loads straight into `kep`, so the picture need not be read a
    // second time. If nothing could be loaded, `kep` stays null and the label is hidden below.
    m_hatterUt = HatterkepUtvonal(m_m.programMappa, [&kep](const QString &ut) { return kep.load(ut); });
    m_hatter->setPixmap(kep);
    m_hatter->setVisible(!kep.isNull());
    m_hatter->setGeometry(m_hatter->parentWidget()->rect());
    // Puts the picture behind its siblings; otherwise it could cover the hint and the info panel.
    m_hatter->lower();
}

void TMainForm::hatterkepValasztas()
{
    const QString ut = QFileDialog::getOpenFileName(this, QStringLiteral("Háttérkép választása"), QString(),
                                                    QStringLiteral("Összes kép (*.gif *.jpg *.bmp);;CompuServe GIF Image (*.gif);;"
                                                                   "JPEG Image File (*.jpg);;Bitmaps (*.bmp)"));
    if (ut.isEmpty()) return;
    QPixmap kep;
    // The path is stored only after the picture has loaded, so an unreadable file changes neither
    // the setting nor the screen.
    if (!kep.load(ut)) return;
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Háttérkép"), ut);
    m_hatter->setPixmap(kep);
    m_hatter->show();
}

void TMainForm::cegekKarbantartasa()
{
    TCegekForm f(m_m, this);
    // With a single company there is nothing to choose, so the link follows the number of
    // companies each time the form loads its list.
    f.listaBetoltve = [this](int db) { m_cegValasztas->setVisible(db > 1); };
    // The full name is rebuilt from the login state and fitted again; setting the label alone
    // would be undone by the next resize.
    f.aktualisCegAtnevezve = [this] {
        m_cegnevTeljes = CegnevSor(m_m.be);
        m_cegnev->setToolTip(m_cegnevTeljes);
        cegnevIllesztes();
    };
    f.exec();
    // A restore replaced the databases this run holds open.
    if (f.ujrainditas()) QCoreApplication::exit(0);
}

void TMainForm::cegValtas()
{
    // Comes before the chooser, while the login state still names the company being left and its
    // database is open. It therefore runs also when the user then stays.
    Automatamentes(m_m, m_m.be.cegId);
    CegbelepesEredmeny e;
    CegValtas v;
    {
        TVarakozoForm varakozo(this);
        Letiltas l(this);
        v = CegValtasa(m_m, cegValaszto, varakozo.allapotSor(), &m_idozito, &e);
    }
    if (v == CegValtas::Hiba) {
        // Only asks the event loop to stop; the return keeps the rest from working on a company
        // that was not entered.
        QCoreApplication::exit(1);
        return;
    }
    // Link visibility and version text do not depend on the company, so the values now on screen
    // are handed back in.
    if (v == CegValtas::Valtott) cegBeallitas(e, m_cegValasztas->isVisible(), m_verzio->text());
    raise();
    activateWindow();
}

void TMainForm::nevjegy()
{
    QDialog d(this);
    d.setObjectName(QStringLiteral("NevjegyForm"));
    d.setWindowTitle(QStringLiteral("Névjegy"));
    auto *l = new QVBoxLayout(&d);
    auto *cim = new QLabel(QStringLiteral("ORBIVANTEX Zsebkassza Standard"), &d);
    QFont f = cim->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    cim->setFont(f);
    l->addWidget(cim);
    l->addWidget(new QLabel(QStringLiteral("Verziószám: ") + m_verzio->text(), &d));
    // Reads a value stored for the machine, with the second text as the default when there is
    // none.
    const auto gep = [](const char *k, const char *alap) {
        return RegOlvasas(Hatokor::Gep, QString(), QString::fromUtf8(k), QString::fromUtf8(alap));
    };
    auto *csoport = new QFrame(&d);
    auto *cl = new QGridLayout(csoport);
    cl->addWidget(new QLabel(QStringLiteral("A programot készítette"), csoport), 0, 0, 1, 2);
    cl->addWidget(new QLabel(gep("Készítő neve", "ORBIVANTEX"), csoport), 1, 0, 1, 2);
    cl->addWidget(new QLabel(QStringLiteral("Cím:"), csoport), 2, 0);
    cl->addWidget(new QLabel(gep("Készítő címe", ""), csoport), 2, 1);
    const QString ugyfelszolgalat = gep("Ügyfélszolgálat címe", "");
    const QString email = gep("Készítő e-mail címe", "");
    const QString web = gep("Weboldal", "www.orbivantex.hu");
    // fromUserInput also accepts a bare host name and adds the scheme, which a plain QUrl would
    // not.
    auto nyit = [](const QString &url) { QDesktopServices::openUrl(QUrl::fromUserInput(url)); };
    // The href is only a marker that makes the text clickable; the handler ignores it and opens
    // the captured value. The lambdas copy their strings, and an empty support or e-mail address
    // does nothing.
    auto *usz = new QLabel(QStringLiteral("<a href=\"u\">Kattintson erre a linkre!</a>"), csoport);
    connect(usz, &QLabel::linkActivated, &d, [=] { if (!ugyfelszolgalat.isEmpty()) nyit(ugyfelszolgalat); });
    cl->addWidget(new QLabel(QStringLiteral("Ügyfélszolgálat:"), csoport), 3, 0);
    cl->addWidget(usz, 3, 1);
    // The stored value goes into rich text, so it is escaped to be shown as it is and not read as
    // markup.
    auto *em = new QLabel(QStringLiteral("<a href=\"m\">%1</a>").arg(email.toHtmlEscaped()), csoport);
    connect(em, &QLabel::linkActivated, &d, [=] { if (!email.isEmpty()) QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + email)); });
    cl->addWidget(new QLabel(QStringLiteral("E-mail cím:"), csoport), 4, 0);
    cl->addWidget(em, 4, 1);
    auto *wl = new QLabel(QStringLiteral("<a href=\"w\">%1</a>").arg(web.toHtmlEscaped()), csoport);
    connect(wl, &QLabel::linkActivated, &d, [=] { nyit(web); });
    cl->addWidget(new QLabel(QStringLiteral("Weboldal:"), csoport), 5, 0);
    cl->addWidget(wl, 5, 1);
    l->addWidget(csoport);
    auto *bezar = new QPushButton(QStringLiteral("Bezárás"), &d);
    connect(bezar, &QPushButton::clicked, &d, &QDialog::accept);
    l->addWidget(bezar, 0, Qt::AlignRight);
    SzinekBeallitasa(&d);
    d.exec();
}

void TMainForm::beallitasok()
{
    tippElrejtes();
    TBeallitasFoForm f(m_m, this);
    f.exec();
}

// Called for a new menu at each click, so every switch offers the opposite of its present state.
void TMainForm::verzioMenuFeltoltes(QMenu *menu)
{
    menu->addAction(QStringLiteral("Új verzió keresése az Interneten"), this, [this] {
        const FrissitesKornyezet sajat;
        FrissitesKeresese(m_m, frissitesKornyezet ? *frissitesKornyezet : sajat, false, true, false);
    });
    if (FrissitesekKeresesKikapcsolva())
        menu->addAction(QStringLiteral("Frissítések automatikus keresésének bekapcsolása"), this, [] { FrissitesekKereseseBeallitas(true); });
    else
        menu->addAction(QStringLiteral("Frissítések automatikus keresésének kikapcsolása"), this, [] { FrissitesekKereseseBeallitas(false); });
    if (RendszeruzenetekLetiltva())
        menu->addAction(QStringLiteral("Távoli rendszerüzenetek engedélyezése"), this, [] { RendszeruzenetekBeallitas(true); });
    else
        menu->addAction(QStringLiteral("Távoli rendszerüzenetek letiltása"), this, [] { RendszeruzenetekBeallitas(false); });
}

void TMainForm::tippElrejtes()
{
    // cegBeallitas sets the flag. It is not cleared here, so later calls store the same value
    // again, which changes nothing.
    if (!m_tippElrejtheto) return;
    ElsoInditasTippElrejtes(m_m);
    m_tipp->hide();
}

bool TMainForm::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        // The filter also sees the background picture; its name matches none of the links, so a
        // release on it falls through.
        auto *l = qobject_cast<QLabel *>(o);
        // A disabled link must stay dead, although its events could still pass through here.
        if (l && l->isEnabled()) {
            const QString n = l->objectName();
            if (n == u"NevjegyLink") nevjegy();
            else if (n == u"FrissitesLink") frissites();
            else if (n == u"CegValasztasLink") cegValtas();
            else if (n == u"FelhasznaloiFiokokLink") felhasznaloiFiokok();
            else if (n == u"JelszoLink") jelszoValtoztatas();
            else if (n == u"CegekKarbantartasaLink") cegekKarbantartasa();
            else if (n == u"NaploLink") naplo();
            else if (n == u"VerzioLink") {
                QMenu menu(this);
                menu.setObjectName(QStringLiteral("VerzioMenu"));
                verzioMenuFeltoltes(&menu);
                menu.exec(QCursor::pos());
            }
        }
    } else if (o == m_hatter && e->type() == QEvent::MouseButtonDblClick) {
        hatterkepValasztas();
    } else if (e->type() == QEvent::Resize && m_cegnev && o == m_cegnev->parentWidget()) {
        cegnevIllesztes();
    }
    // The event is passed on in every case, so the labels still get their own handling after the
    // action has run.
    return QMainWindow::eventFilter(o, e);
}

void TMainForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        SugoMegnyitas(SugoTema(Sugo::Fokepernyo));
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        // Goes through closeEvent, so Esc asks and saves just like the exit button.
        close();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TMainForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Shown again after hiding or minimizing, the window must not reload the picture or reset the
    // sizes, so the rest runs once.
    if (!m_elsoMegjelenes) return;
    m_elsoMegjelenes = false;
    SzinekBeallitasa(this);
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    // 900 pixels at 96 dpi, scaled with the screen: 120 dpi gives 1125, and 72 dpi would give 675,
    // so the floor of 800 applies.
    setMinimumWidth(std::max(800, int(std::lround(900.0 * dpi / 96.0))));
    hatterkepBetoltes();
    // Put off until the event loop runs again, when the layout has given the header its real
    // width; measured right now, the name could be cut for the wrong one.
    QTimer::singleShot(0, this, [this] { cegnevIllesztes(); });
}

void TMainForm::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // No layout moves the picture, so it is stretched here to the client area after each change of
    // the window's size.
    if (m_hatter && m_hatter->parentWidget()) m_hatter->setGeometry(m_hatter->parentWidget()->rect());
}

void TMainForm::closeEvent(QCloseEvent *e)
{
    // The save hook runs only after the user has agreed to leave, and false from it keeps the
    // window open. Without a hook the agreement alone is enough.
    if (!KilepesJovahagyva() || (kilepesMentes && !kilepesMentes(m_m))) {
        e->ignore();
        return;
    }
    // Reached only when the window really closes, so a refused exit stores no size.
    AblakMeretMentes(this);
    QMainWindow::closeEvent(e);
}

} // namespace zsk
