/*
 * Runs the chart screen: it gathers the year, breakdown, statistic and filter, has the series
 * computed, draws them with Qt Charts and places the marks itself. A change of what is read goes
 * through frissites, which fills m_adat and then calls rajzolas; a change of looks calls rajzolas
 * alone and reuses m_adat. rajzolas builds a new chart and lists its marks, and jelekIgazitas
 * positions them again whenever the plot area changes. Pictures for files, the clipboard and
 * printing first call elrendezes, so the layout is final when they are painted. The display
 * choices in m_b are loaded in the constructor and stored in done.
 */
#include "grafikonkimutform.h"

#include "grafikonkimutnyomtform.h"

#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "db/uzenet.h"
#include "reports/modalis.h"
#include "reports/szures.h"
#include "settings/ablakkeret.h"
#include "settings/ablakmeret.h"
#include "settings/mezok.h"
#include "settings/sugotemak.h"
#include "settings/szinsema.h"

#include "haviatlag.h"

#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QCursor>
#include <QtMath>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QPainterPath>
#include <QGraphicsSimpleTextItem>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QPieLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedBarSeries>
#include <QSvgGenerator>
#include <QToolButton>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace zsk {

namespace {

const QString kTorlesTipp = QStringLiteral("Kiválasztás törlése");

// The colours of the points of a one-series chart drawn point by point.
QColor PontSzin(int i)
{
    static const QColor szinek[] = {QColor(0x4f, 0x81, 0xbd), QColor(0xc0, 0x50, 0x4d), QColor(0x9b, 0xbb, 0x59), QColor(0x80, 0x64, 0xa2),
                                    QColor(0x4b, 0xac, 0xc6), QColor(0xf7, 0x96, 0x46), QColor(0x2c, 0x4d, 0x75), QColor(0x77, 0x2c, 0x2a),
                                    QColor(0x5f, 0x75, 0x30), QColor(0x4d, 0x3b, 0x62), QColor(0x27, 0x6a, 0x7c), QColor(0xb6, 0x57, 0x08)};
    // The colours repeat after twelve points, so point 12 looks like point 0; korRajzolas drops
    // the colour key above twelve points for that reason.
    return szinek[i % int(std::size(szinek))];
}

// Qt Charts draws no depth; "3D megjelenítés" shades every mark from light to
// dark across, which reads as a rounded surface.
QBrush Toltes(const QColor &c, bool haromD, bool fuggoleges = false)
{
    if (!haromD) return QBrush(c);
    // The gradient runs from 0 to 1 over the bounding box of the shape being filled, so one brush
    // suits bars and slices of any size. `fuggoleges` turns it from left-right to top-bottom.
    QLinearGradient g(0, 0, fuggoleges ? 0 : 1, fuggoleges ? 1 : 0);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(0.45, c);
    g.setColorAt(1, c.darker(160));
    return QBrush(g);
}

QString EvSzoveg(int evek)
{
    static const QStringList t = {QStringLiteral("Összehasonlítás kikapcsolása"), QStringLiteral("Előző tárgyév megjelenítése"),
                                  QStringLiteral("Előző 2 tárgyév megjelenítése"), QStringLiteral("Előző 3 tárgyév megjelenítése")};
    // The index is the number of earlier years and must be 0 to 3; 0 is the entry that switches
    // the comparison off.
    return t.at(evek);
}

QStringList Nevek(const std::vector<VillamElem> &l)
{
    QStringList r;
    for (const VillamElem &e : l) r << e.megnevezes;
    return r;
}

} // namespace

// ---- filter screen ----

TGrafikonSzuresForm::TGrafikonSzuresForm(Munkamenet &m, ForgalomSzures &sz, bool penztarValasztas, QWidget *szulo)
    : TKimutForgalomSzuresForm(m, sz, szulo)
{
    setObjectName(QStringLiteral("GrafikonSzuresForm"));
    cimBeallitas(QStringLiteral("Szűrés"));
    // The register's chart stays on its own desk and currency.
    if (!penztarValasztas) {
        listak().penztarDoboz()->setVisible(false);
        listak().penznemDoboz()->setVisible(false);
    }
}

// ---- chart screen ----

TGrafikonKimutForm::TGrafikonKimutForm(Munkamenet &m, const QString &mod, const QString &hivo, QWidget *szulo)
    : QDialog(szulo), m_m(m), m_mod(mod)
{
    setObjectName(QStringLiteral("GrafikonKimutForm"));
    QString cim = QStringLiteral("Grafikonos kimutatások");
    // A caller other than "MainForm" ties the chart to the desk of the session. Otherwise
    // m_penztarId stays empty, which lets the filter screen offer desks and currencies and makes
    // the computation take every desk the filter passes.
    if (hivo != QLatin1String("MainForm")) {
        m_penztarId = m.be.penztarId;
        cim += QStringLiteral(" (") + m.be.penztarNev + u')';
    }
    m_b = GrafikonBeallitas::betoltes(m_mod);
    m_szuresForm = new TGrafikonSzuresForm(m_m, m_sz, !m_penztarId, this);
    // The filter is brought to its cleared state before anything is read; szuresKikapcsolas later
    // returns to the same state by the same call.
    m_szuresForm->SzuresTorlese();
    felepites(cim);
    setMinimumWidth(1000);
    resize(1100, 680);
    AblakMeretBetoltes(this);
}

TGrafikonKimutForm::~TGrafikonKimutForm() = default;

void TGrafikonKimutForm::felepites(const QString &cim)
{
    setWindowTitle(cim);
    auto *fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);
    fo->addWidget(FejlecSav(this, cim, nullptr, [] { return SugoTema(Sugo::GrafikonKimut); }));
    fo->addWidget(FejlecCsik(this));

    auto *test = new QVBoxLayout;
    test->setContentsMargins(12, 8, 12, 8);
    auto *felso = new QHBoxLayout;
    // Adds a label, its box and a closing gap of 10 pixels to the top row. The buddy link lets the
    // label pass its focus to the box.
    auto combo = [&](const QString &felirat, const char *nev, const QStringList &elemek) {
        auto *l = new QLabel(felirat, this);
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(nev));
        c->addItems(elemek);
        l->setBuddy(c);
        felso->addWidget(l);
        felso->addWidget(c);
        felso->addSpacing(10);
        return c;
    };
    // The year box is empty until the first showEvent fills it, and frissites takes an empty box
    // as the sign that it is too early to read.
    m_ev = combo(QStringLiteral("Tárgyév:"), "EvCombo", {});
    m_ev->setMinimumWidth(80);
    m_evGomb = new QToolButton(this);
    m_evGomb->setObjectName(QStringLiteral("EvGomb"));
    m_evGomb->setText(QStringLiteral("..."));
    m_evGomb->setToolTip(QStringLiteral("További opciók [ Alt+T ]"));
    // The menu buttons have their keys; Enter moves past them from field to field.
    m_evGomb->setFocusPolicy(Qt::NoFocus);
    m_evMenu = new QMenu(m_evGomb);
    // The entry that switches the comparison off comes last in the menu, so position and value
    // differ. Each action therefore carries its number of years as data, and menuAllapot ticks by
    // that.
    for (int i : {1, 2, 3, 0}) {
        QAction *a = m_evMenu->addAction(EvSzoveg(i), this, [this, i] { osszehasonlitasBeallitas(i); });
        a->setCheckable(true);
        a->setData(i);
        m_evAkciok << a;
    }
    m_evGomb->setMenu(m_evMenu);
    m_evGomb->setPopupMode(QToolButton::InstantPopup);
    // The last item of the row is the gap that `combo` added, so inserting at count() - 1 puts the
    // button right beside the year box.
    felso->insertWidget(felso->count() - 1, m_evGomb);
    m_bontas = combo(QStringLiteral("Időszak:"), "BontasCombo", GrafikonBontasNevek());
    m_lista = combo(QStringLiteral("Kimutatás:"), "ListaCombo", GrafikonListaNevek());

    m_villamCimke = new QLabel(this);
    felso->addWidget(new QLabel(QStringLiteral("Villámszűrés:"), this));
    m_villamTipusGomb = new QToolButton(this);
    m_villamTipusGomb->setObjectName(QStringLiteral("VillamTipusGomb"));
    m_villamTipusGomb->setToolTip(QStringLiteral("Egyszerűsített szűrés típusa [ Ctrl+F4 ]"));
    m_villamTipusGomb->setFocusPolicy(Qt::NoFocus);
    m_villamMenu = new QMenu(m_villamTipusGomb);
    // A disabled action serves as the menu's caption. It is not put into m_villamAkciok, whose
    // indexes must match the values of VillamTipus.
    QAction *fejlec = m_villamMenu->addAction(QStringLiteral("Egyszerűsített szűrés típusa:"));
    fejlec->setEnabled(false);
    // This order must follow the enum, because menuAllapot ticks the action whose index equals
    // int(m_b.villam).
    for (VillamTipus t : {VillamTipus::Partner, VillamTipus::Jogcim, VillamTipus::Szoveg}) {
        QAction *a = m_villamMenu->addAction(VillamTipusNev(t) + QStringLiteral(" szerint"), this, [this, t] { villamTipusBeallitas(t); });
        a->setCheckable(true);
        m_villamAkciok << a;
    }
    m_villamTipusGomb->setMenu(m_villamMenu);
    m_villamTipusGomb->setPopupMode(QToolButton::InstantPopup);
    m_villamTipusGomb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    felso->addWidget(m_villamTipusGomb);
    m_villam = new TorzsKereso(this);
    m_villam->setObjectName(QStringLiteral("VillamSzures"));
    m_villam->setMinimumWidth(200);
    felso->addWidget(m_villam, 1);
    m_villamTorles = new QToolButton(this);
    m_villamTorles->setObjectName(QStringLiteral("VillamTorles"));
    m_villamTorles->setText(QStringLiteral("X"));
    m_villamTorles->setToolTip(kTorlesTipp);
    m_villamTorles->setFocusPolicy(Qt::NoFocus);
    felso->addWidget(m_villamTorles);
    test->addLayout(felso);

    auto *jelzo = new QHBoxLayout;
    m_szurtJel = new QLabel(SzurtListaFelirat(), this);
    m_szurtJel->setObjectName(QStringLiteral("SzurtFelirat"));
    m_szurtJel->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    m_szuresKiLink = new QLabel(QStringLiteral("Szűrés kikapcsolása"), this);
    m_szuresKiLink->setObjectName(QStringLiteral("SzuresKiLink"));
    m_szuresKiLink->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Link));
    m_szuresKiLink->setToolTip(QStringLiteral("Szűrés kikapcsolása [ Shift+F4 ]"));
    m_szuresKiLink->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter catches the release of the mouse button on it.
    m_szuresKiLink->installEventFilter(this);
    jelzo->addWidget(m_szurtJel);
    jelzo->addWidget(m_szuresKiLink);
    jelzo->addStretch(1);
    test->addLayout(jelzo);

    // An empty chart to begin with, so the view and m_grafikon are valid before the first drawing.
    // rajzolas replaces and deletes it.
    m_grafikon = new QChart;
    m_nezet = new QChartView(m_grafikon, this);
    m_nezet->setObjectName(QStringLiteral("GrafikonNezet"));
    m_nezet->setRenderHint(QPainter::Antialiasing);
    m_nezet->setFocusPolicy(Qt::NoFocus);
    m_nezet->setContextMenuPolicy(Qt::CustomContextMenu);
    // The short menu is built anew for each right click. exec returns once it is closed, and
    // deleteLater then frees it, so menus do not pile up on the dialog.
    connect(m_nezet, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu *menu = beallitasMenu(this, false);
        menu->exec(m_nezet->mapToGlobal(p));
        menu->deleteLater();
    });
    test->addWidget(m_nezet, 1);
    fo->addLayout(test, 1);

    auto *sav = new QFrame(this);
    sav->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Gombsor));
    auto *gombok = new QHBoxLayout(sav);
    gombok->setContentsMargins(12, 6, 12, 6);
    auto gomb = [&](const QString &felirat, const char *nev, const QString &billentyu, std::function<void()> f) {
        auto *b = new QPushButton(felirat, sav);
        b->setObjectName(QString::fromLatin1(nev));
        // Buttons in a dialog are auto-default unless told otherwise, and Enter in a field would
        // then press one of them.
        b->setAutoDefault(false);
        b->setToolTip(billentyu);
        gombok->addWidget(b);
        // The buttons that open a menu pass an empty function and get no click handler.
        if (f) connect(b, &QPushButton::clicked, this, std::move(f));
        return b;
    };
    gomb(QStringLiteral("Szűrés"), "SzuresGomb", QStringLiteral("F4"), [this] { szures(); });
    gomb(QStringLiteral("Frissítés"), "FrissitesGomb", QStringLiteral("F5"), [this] { frissites(); });
    gomb(QStringLiteral("Szűrés kikapcsolása"), "SzuresKiGomb", QStringLiteral("Shift+F4"), [this] { szuresKikapcsolas(); });
    gomb(QStringLiteral("Nyomtatás"), "NyomtatasGomb", QStringLiteral("F9"), [this] { nyomtatas(); });
    gomb(QStringLiteral("Exportálás"), "ExportGomb", QStringLiteral("Grafikon mentése képként [ Shift+F9 ]"), [this] { exportalas(); });
    QPushButton *nezet = gomb(QStringLiteral("Nézet"), "NezetGomb", QStringLiteral("Alt+N"), {});
    nezet->setMenu(beallitasMenu(nezet, true));
    QPushButton *egyeb = gomb(QStringLiteral("Egyéb"), "EgyebGomb", QStringLiteral("F12"), {});
    auto *egyebMenu = new QMenu(egyeb);
    egyebMenu->setObjectName(QStringLiteral("EgyebMenu"));
    MenuBillentyu(egyebMenu->addAction(QStringLiteral("Grafikon mentése képként"), this, [this] { exportalas(); }),
                  QKeySequence(Qt::SHIFT | Qt::Key_F9));
    MenuBillentyu(egyebMenu->addAction(QStringLiteral("Grafikon másolása vágólapra"), this, [this] { masolas(); }),
                  QKeySequence(Qt::CTRL | Qt::Key_C));
    egyebMenu->addSeparator();
    egyebMenu->addAction(QStringLiteral("Alapértelmezett beállítások visszaállítása"), this, [this] { alapertelmezes(); });
    egyeb->setMenu(egyebMenu);
    gombok->addStretch(1);
    gomb(QStringLiteral("Bezárás"), "BezarasGomb", QStringLiteral("Esc"), [this] { reject(); });
    fo->addWidget(sav);

    // The button tooltips only show the keys; these calls bind them. A new command with a key
    // needs both, and the same handler in each.
    auto rovid = [this](const QKeySequence &k, std::function<void()> f) { AblakBillentyu(this, k, std::move(f)); };
    rovid(QKeySequence(Qt::Key_F4), [this] { szures(); });
    rovid(QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { szuresKikapcsolas(); });
    rovid(QKeySequence(Qt::Key_F5), [this] { frissites(); });
    rovid(QKeySequence(Qt::Key_F9), [this] { nyomtatas(); });
    rovid(QKeySequence(Qt::SHIFT | Qt::Key_F9), [this] { exportalas(); });
    rovid(QKeySequence(Qt::CTRL | Qt::Key_C), [this] { masolas(); });
    rovid(QKeySequence(Qt::ALT | Qt::Key_N), [nezet] { nezet->showMenu(); });
    rovid(QKeySequence(Qt::Key_F12), [egyeb] { egyeb->showMenu(); });
    rovid(QKeySequence(Qt::ALT | Qt::Key_T), [this] { m_evGomb->showMenu(); });
    rovid(QKeySequence(Qt::CTRL | Qt::Key_F4), [this] { m_villamTipusGomb->showMenu(); });

    // Shared by the three boxes. While m_tolt is set the boxes are being filled by code, and
    // reacting would start a read for each step. Another statistic may call for another look-up
    // list, and villamToltes can drop the quick choice from m_sz, so it has to run before
    // frissites reads the filter.
    const auto valtozas = [this] {
        if (m_tolt) return;
        m_b.bontas = GrafikonBontas(m_bontas->currentIndex());
        const GrafikonLista elozo = m_b.lista;
        m_b.lista = GrafikonLista(m_lista->currentIndex());
        if (elozo != m_b.lista) villamToltes();
        frissites();
    };
    connect(m_ev, &QComboBox::currentIndexChanged, this, valtozas);
    connect(m_bontas, &QComboBox::currentIndexChanged, this, valtozas);
    connect(m_lista, &QComboBox::currentIndexChanged, this, valtozas);
    // `activated` comes from a choice by the user and not from setCurrentIndex, so setting the box
    // in code does not come back here.
    connect(m_villam, &QComboBox::activated, this, [this](int i) { villamValasztas(m_villam->itemText(i)); });
    // Typed text counts when it equals a listed name apart from case, and the list's spelling is
    // then used. An emptied box clears the quick filter; text that matches nothing leaves the
    // filter as it was.
    connect(m_villam->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        const QString s = m_villam->szoveg().trimmed();
        if (s.isEmpty()) {
            villamValasztas(QString());
            return;
        }
        for (const QString &n : std::as_const(m_villamNevek))
            if (n.compare(s, Qt::CaseInsensitive) == 0) {
                villamValasztas(n);
                return;
            }
    });
    connect(m_villamTorles, &QToolButton::clicked, this, [this] { villamValasztas(QString()); });
}

QMenu *TGrafikonKimutForm::beallitasMenu(QWidget *szulo, bool teljes)
{
    // `teljes` separates the menu of the view button, with point colours, series marks and series
    // colours, from the shorter right-click menu.
    auto *menu = new QMenu(szulo);
    menu->setObjectName(teljes ? QStringLiteral("NezetMenu") : QStringLiteral("GrafikonMenu"));
    // Filled on each opening, so every tick shows the state of the moment.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, teljes] {
        menu->clear();
        const auto jelolo = [](QAction *a, bool be) {
            a->setCheckable(true);
            a->setChecked(be);
            return a;
        };
        // The handlers here change m_b and redraw. None of them affects which vouchers are read,
        // so frissites is not needed.
        jelolo(menu->addAction(QStringLiteral("3D megjelenítés"), this, [this] { m_b.haromD = !m_b.haromD; rajzolas(); }), m_b.haromD);
        QMenu *tipus = menu->addMenu(QStringLiteral("Eredmény típusa"));
        jelolo(tipus->addAction(QStringLiteral("Érték"), this, [this] { m_b.ertekJel = true; rajzolas(); }), m_b.ertekJel);
        jelolo(tipus->addAction(QStringLiteral("Százalék"), this, [this] { m_b.ertekJel = false; rajzolas(); }), !m_b.ertekJel);
        QMenu *stilus = menu->addMenu(QStringLiteral("Stílus"));
        const std::pair<GrafikonStilus, QString> stilusok[] = {{GrafikonStilus::Oszlop, QStringLiteral("Oszlop")},
                                                               {GrafikonStilus::Vonal, QStringLiteral("Vonal")},
                                                               {GrafikonStilus::Terulet, QStringLiteral("Terület")},
                                                               {GrafikonStilus::Kor, QStringLiteral("Kör")}};
        for (const auto &[s, nev] : stilusok)
            jelolo(stilus->addAction(nev, this, [this, s = s] { stilusBeallitas(s); }), m_b.stilus == s);
        if (teljes) {
            jelolo(menu->addAction(QStringLiteral("Minden pont külön színnel"), this,
                                   [this] { m_b.pontonkentSzin = !m_b.pontonkentSzin; rajzolas(); }),
                   m_b.pontonkentSzin);
            QMenu *jelek = menu->addMenu(QStringLiteral("Értékek megjelenítése"));
            QMenu *szinek = menu->addMenu(QStringLiteral("Sorozatok színe"));
            // The entries are slots, not drawn series: with 2024 chosen, slot 0 is 2021 and slot 3
            // is 2024. All four can be set even when fewer years are shown.
            const int ev = m_ev->currentData().toInt();
            for (int s = 0; s < 4; ++s) {
                const QString nev = QString::number(ev - 3 + s) + QStringLiteral(". év");
                jelolo(jelek->addAction(nev, this, [this, s] { m_b.jelek[s] = !m_b.jelek[s]; rajzolas(); }), m_b.jelek[s]);
                QPixmap minta(16, 16);
                minta.fill(m_b.szinek[s]);
                szinek->addAction(QIcon(minta), nev + QStringLiteral("..."), this, [this, s, nev] {
                    const QColor c = QColorDialog::getColor(m_b.szinek[s], this, nev);
                    // A cancelled colour dialog returns an invalid colour, and the old one stays.
                    if (!c.isValid()) return;
                    m_b.szinek[s] = c;
                    rajzolas();
                });
            }
        }
        menu->addSeparator();
        menu->addAction(QStringLiteral("Alapértelmezett beállítások visszaállítása"), this, [this] { alapertelmezes(); });
    });
    return menu;
}

void TGrafikonKimutForm::showEvent(QShowEvent *e)
{
    // The scheme's colours first: the chart takes its background from them.
    SzinekBeallitasa(this);
    // The first loading happens here and not in the constructor. Spontaneous show events, such as
    // restoring a minimised window, are left out, and the filled year box keeps a later show from
    // loading again.
    if (!e->spontaneous() && m_ev->count() == 0) {
        // The first item added to an empty box becomes current and signals a change. Without the
        // flag a chart would be read for the earliest year before the current one is selected.
        m_tolt = true;
        const int most = ora().ma().year();
        QList<int> evek = HaviAtlagEvek(m_m.ceges(), most);
        // The current year must be in the list even when the query does not give it, or findData
        // would return -1 and leave no year selected.
        if (!evek.contains(most)) evek << most;
        std::sort(evek.begin(), evek.end());
        for (int ev : evek) m_ev->addItem(QString::number(ev), ev);
        m_ev->setCurrentIndex(m_ev->findData(most));
        m_tolt = false;
        // The boxes and the look-up list come first, since frissites builds its request from the
        // state they leave behind.
        vezerlokBeallitas();
        villamToltes();
        frissites();
    }
    if (!e->spontaneous()) {
        // eventFilter gets the keys of each field that Tab can reach, for moving on with Enter.
        // Showing the dialog again is harmless: Qt moves a filter that is already installed
        // instead of adding it twice.
        for (QWidget *w : findChildren<QWidget *>())
            if (w->focusPolicy() & Qt::TabFocus) w->installEventFilter(this);
    }
    QDialog::showEvent(e);
    m_ev->setFocus();
}

// Copies m_b into the boxes without starting a read; callers follow with frissites themselves.
void TGrafikonKimutForm::vezerlokBeallitas()
{
    m_tolt = true;
    m_bontas->setCurrentIndex(int(m_b.bontas));
    m_lista->setCurrentIndex(int(m_b.lista));
    m_tolt = false;
    menuAllapot();
}

// Brings the ticks and the quick filter's caption in line with m_b. Clicking a checkable action
// flips its own tick, so this must run even when the click changed nothing.
void TGrafikonKimutForm::menuAllapot()
{
    for (QAction *a : std::as_const(m_evAkciok)) a->setChecked(a->data().toInt() == m_b.osszehasonlitas);
    const int t = int(m_b.villam);
    for (int i = 0; i < m_villamAkciok.size(); ++i) m_villamAkciok[i]->setChecked(i == t);
    m_villamTipusGomb->setText(VillamTipusNev(m_b.villam) + u':');
}

void TGrafikonKimutForm::frissites()
{
    // Without a year there is nothing to ask for, and currentData would turn into year 0.
    if (m_ev->count() == 0) return;
    GrafikonKeres k;
    k.ev = m_ev->currentData().toInt();
    k.osszehasonlitas = m_b.osszehasonlitas;
    k.lista = m_b.lista;
    k.bontas = m_b.bontas;
    k.penztarId = m_penztarId;
    k.szures = m_sz;
    // The denied desks are asked for at each refresh and not kept, so a change of rights counts
    // from the next refresh.
    for (int id : TiltottPenztarLista(m_m.rendszer(), m_m.be.cegId, m_m.be.felhasznaloId)) k.tiltott << id;
    {
        // The inner block ends the life of `h` when the computation is done, before the drawing
        // starts.
        Homokora h;
        m_adat = GrafikonSzamitas(m_m.ceges(), k);
    }
    m_szurtJel->setVisible(m_adat.szurt);
    m_szurtJel->setToolTip(m_adat.leiras.join(u' '));
    m_szuresKiLink->setVisible(m_adat.szurt);
    rajzolas();
}

void TGrafikonKimutForm::rajzolas()
{
    // A new chart each time: Qt Charts leaves items of removed axes behind.
    auto *c = new QChart;
    c->setLocalizeNumbers(true);
    c->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    c->legend()->setAlignment(Qt::AlignRight);
    // The signal also comes on resizing, when the series move but the hand-placed marks would stay
    // behind.
    connect(c, &QChart::plotAreaChanged, this, [this] { jelekIgazitas(); });
    m_jelek.clear();   // the marks go with their chart
    m_oszlopok.clear();
    m_gyuruCimkek.clear();
    m_szeletJelek.clear();
    m_kulsoJelek.clear();
    m_kulsoPotlok.clear();   // children of the old chart
    QChart *regi = m_grafikon;
    // The view does not delete the chart it held before, so that is done here, after m_grafikon
    // already points to the new one. The mark lists were emptied above because they hold bare
    // pointers to items of the old chart.
    m_nezet->setChart(c);
    m_grafikon = c;
    delete regi;
    // The filter under the title, a line per item in the marks' size.
    QString cim = m_adat.cim.toHtmlEscaped();
    for (const QString &l : m_adat.cimSzures)
        cim += QStringLiteral("<br><span style=\"font-size:%1pt; font-weight:normal\">").arg(std::max(6.0, font().pointSizeF())) +
               l.toHtmlEscaped() + QStringLiteral("</span>");
    // The title is read as markup, which gives the filter lines their smaller size and is why the
    // texts are escaped while it is put together.
    c->setTitle(cim);
    QFont cf = c->titleFont();
    cf.setPointSize(12);
    cf.setBold(true);
    c->setTitleFont(cf);
    c->setBackgroundBrush(palette().window());
    c->setDropShadowEnabled(m_b.haromD);
    const auto &sorozatok = m_adat.sorozatok;
    const int n = int(sorozatok.size());
    // With no series the chart keeps its title and nothing else; the code below relies on front()
    // existing.
    if (n == 0) return;
    const bool kor = m_b.stilus == GrafikonStilus::Kor;
    QStringList kategoriak;
    // The labels come from the first series alone. The series must therefore have the same points
    // in the same order, which korRajzolas relies on too when it looks up point j in each year.
    for (const GrafikonPont &p : sorozatok.front().pontok) kategoriak << p.cimke;
    const auto osszes = [kor](const GrafikonSorozat &s) { return GrafikonJelAlap(s, kor); };
    const auto jelSzoveg = [&](const GrafikonSorozat &, const GrafikonPont &p, Penz ossz) {
        return GrafikonJelSzoveg(p.ertek, ossz, m_b.ertekJel, m_adat.egyseg, kor);
    };
    // Amounts are scaled whole numbers. They become doubles for drawing only, while texts and
    // shares are made from the exact amounts.
    const auto ertek = [](const GrafikonPont &p) { return double(p.ertek.egysegek()) / double(Penz::Skala); };
    // Colours per point make sense for one series; beside earlier years the colour has to tell the
    // year.
    const bool pontonkent = m_b.pontonkentSzin && n == 1;

    QFont jelBetu = font();
    jelBetu.setPointSizeF(std::max(6.0, font().pointSizeF() - 1));
    // Beside earlier years a mark takes its series' colour, so a moved one still tells whose it is.
    const auto jel = [&](QObject *sorozat, double x, double y, const QString &szoveg, int slot = -1) {
        auto *t = new QGraphicsSimpleTextItem(szoveg, c);
        t->setFont(jelBetu);
        if (slot >= 0 && n > 1) t->setBrush(m_b.szinek[slot].darker(160));
        t->setZValue(20);
        m_jelek.push_back({t, sorozat, QPointF(x, y)});
    };

    if (kor) {
        // A pie has no axes, so it branches off once the title and background are set.
        korRajzolas(jelBetu);
        return;
    }

    auto *xTengely = new QBarCategoryAxis;
    xTengely->append(kategoriak);
    xTengely->setTitleText(GrafikonBontasNevek().at(int(m_b.bontas)));
    auto *yTengely = new QValueAxis;
    yTengely->setTitleText(m_adat.tengelyCim);
    yTengely->setLabelFormat(QStringLiteral("%.0f"));
    // Both limits start from 0, so the zero line is on the axis even when all values lie on one
    // side of it.
    double min = 0, max = 0;
    for (const GrafikonSorozat &s : sorozatok)
        for (const GrafikonPont &p : s.pontok) {
            min = std::min(min, ertek(p));
            max = std::max(max, ertek(p));
        }
    // Whole-number ticks also for an empty or nearly empty chart.
    if (max - min < 5) max = min + 5;
    // A tenth of the span is left free for the marks. Values from 0 to 100 give 0 to 110, values
    // from -50 to 100 give -65 to 115, and applyNiceNumbers then rounds the ends outwards.
    const double tavol = (max - min) * 0.1;
    yTengely->setRange(min < 0 ? min - tavol : 0, max + tavol);
    yTengely->applyNiceNumbers();
    // The axes must belong to the chart before a series can be attached to them; in the same way
    // each series below is added first and attached afterwards.
    c->addAxis(xTengely, Qt::AlignBottom);
    c->addAxis(yTengely, Qt::AlignLeft);

    if (m_b.stilus == GrafikonStilus::Oszlop && pontonkent) {
        // One set per point, so every bar has its own colour.
        auto *bs = new QStackedBarSeries;
        const GrafikonSorozat &s = sorozatok.front();
        const Penz ossz = osszes(s);
        // Set j holds the value of point j and zeros elsewhere: for 5, 7 and 9 the second set is
        // 0, 7, 0. Stacking such sets leaves one full-width bar in each category.
        for (int j = 0; j < int(s.pontok.size()); ++j) {
            auto *set = new QBarSet(s.pontok[j].cimke);
            for (int x = 0; x < int(s.pontok.size()); ++x) *set << (x == j ? ertek(s.pontok[j]) : 0.0);
            set->setBrush(Toltes(PontSzin(j), m_b.haromD));
            set->setBorderColor(PontSzin(j).darker(130));
            bs->append(set);
        }
        bs->setBarWidth(0.7);
        c->addSeries(bs);
        bs->attachAxis(xTengely);
        bs->attachAxis(yTengely);
        // A single series is the chosen year and so uses slot 3.
        if (m_b.jelek[3])
            for (int j = 0; j < int(s.pontok.size()); ++j) jel(bs, j, ertek(s.pontok[j]), jelSzoveg(s, s.pontok[j], ossz));
        // The sets are named after the points, which already stand on the x axis, so a legend
        // would only repeat them.
        c->legend()->setVisible(false);
        jelekIgazitas();
        return;
    }
    if (m_b.stilus == GrafikonStilus::Oszlop) {
        auto *bs = new QBarSeries;
        const double szel = 0.8;
        bs->setBarWidth(szel);
        for (int i = 0; i < n; ++i) {
            const GrafikonSorozat &s = sorozatok[i];
            const int slot = GrafikonSlot(i, n);
            auto *set = new QBarSet(s.cim);
            for (const GrafikonPont &p : s.pontok) *set << ertek(p);
            set->setBrush(Toltes(m_b.szinek[slot], m_b.haromD));
            set->setBorderColor(m_b.szinek[slot].darker(130));
            bs->append(set);
        }
        c->addSeries(bs);
        bs->attachAxis(xTengely);
        bs->attachAxis(yTengely);
        // Category j spreads 0.4 to each side of j, shared evenly by the years. With two years the
        // bars start at j - 0.4 and j, each 0.4 wide, and their marks are centred at j - 0.2 and j
        // + 0.2.
        for (int i = 0; i < n; ++i) {
            const GrafikonSorozat &s = sorozatok[i];
            // Every bar keeps marks off it, the marks of other years too.
            for (int j = 0; j < int(s.pontok.size()); ++j)
                m_oszlopok.push_back({bs, j - szel / 2 + i * szel / n, szel / n, ertek(s.pontok[j])});
            if (!m_b.jelek[GrafikonSlot(i, n)]) continue;
            const Penz ossz = osszes(s);
            for (int j = 0; j < int(s.pontok.size()); ++j)
                jel(bs, j - szel / 2 + (i + 0.5) * szel / n, ertek(s.pontok[j]), jelSzoveg(s, s.pontok[j], ossz), GrafikonSlot(i, n));
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const GrafikonSorozat &s = sorozatok[i];
            const int slot = GrafikonSlot(i, n);
            auto *vonal = new QLineSeries;
            vonal->setName(s.cim);
            for (int j = 0; j < int(s.pontok.size()); ++j) vonal->append(j, ertek(s.pontok[j]));
            QAbstractSeries *sor = vonal;
            if (m_b.stilus == GrafikonStilus::Terulet) {
                // Filled between the values and zero, so a negative value reads as one.
                auto *nulla = new QLineSeries;
                for (int j = 0; j < int(s.pontok.size()); ++j) nulla->append(j, 0);
                auto *t = new QAreaSeries(vonal, nulla);
                vonal->setParent(t);   // the area does not own its boundaries
                nulla->setParent(t);
                t->setName(s.cim);
                QColor szin = m_b.szinek[slot];
                // With several years the areas overlap, and some transparency keeps the ones drawn
                // earlier visible.
                if (n > 1) szin.setAlpha(150);
                t->setBrush(Toltes(szin, m_b.haromD, true));
                t->setPen(QPen(m_b.szinek[slot].darker(130), 1.5));
                sor = t;
            } else {
                QPen toll(m_b.szinek[slot], m_b.haromD ? 4 : 2.5);
                vonal->setPen(toll);
                vonal->setPointsVisible(true);
            }
            c->addSeries(sor);
            sor->attachAxis(xTengely);
            sor->attachAxis(yTengely);
            // Switching off a year's marks hides the texts only; its line or area is drawn either
            // way.
            if (!m_b.jelek[slot]) continue;
            const Penz ossz = osszes(s);
            for (int j = 0; j < int(s.pontok.size()); ++j) jel(sor, j, ertek(s.pontok[j]), jelSzoveg(s, s.pontok[j], ossz), slot);
        }
    }
    c->legend()->setVisible(true);
    jelekIgazitas();
}

// The pie: the chosen year as the outer ring with its marks outside, earlier
// years as inner rings with their marks inside the slices where they fit. The
// legend names the rings by year and, with a colour per point, gives the key
// of the points once; every ring carries its year at the top.
void TGrafikonKimutForm::korRajzolas(const QFont &jelBetu)
{
    QChart *c = m_grafikon;
    const auto &sorozatok = m_adat.sorozatok;
    const int n = int(sorozatok.size());
    const int pontok = int(sorozatok.front().pontok.size());
    const auto ertek = [](const GrafikonPont &p) { return double(p.ertek.egysegek()) / double(Penz::Skala); };
    // Room around the pie for the outer marks and their arms, below the title too.
    const double kulso = 0.7;
    // Ring sizes are shares of the largest circle that fits. One year is a full disc out to 0.7.
    // With three years the hole is 0.2 and each ring about 0.167 thick, giving 0.2 to 0.367, 0.367
    // to 0.533 and 0.533 to 0.7.
    const double lyuk = n == 1 ? 0.0 : 0.2;
    const double lepes = (kulso - lyuk) / n;
    // More points than the palette has colours make no readable key.
    const bool pontKulcs = m_b.pontonkentSzin && pontok <= 12;
    // The names run from the inside out, as the series do from the oldest, so the series index
    // picks the name.
    static const QStringList gyuruNev2 = {QStringLiteral("belső gyűrű"), QStringLiteral("külső gyűrű")};
    static const QStringList gyuruNev3 = {QStringLiteral("belső gyűrű"), QStringLiteral("középső gyűrű"), QStringLiteral("külső gyűrű")};
    static const QStringList gyuruNev4 = {QStringLiteral("belső gyűrű"), QStringLiteral("3. gyűrű"), QStringLiteral("2. gyűrű"),
                                          QStringLiteral("külső gyűrű")};
    const QStringList &gyuruNevek = n == 2 ? gyuruNev2 : n == 3 ? gyuruNev3 : gyuruNev4;
    // A mark inside a slice of ring `i`, placed once the pie is laid out: the first text that fits.
    const auto szeletJel = [&](QPieSlice *sl, int i, const QStringList &szovegek, const QColor &hatter) {
        auto *t = new QGraphicsSimpleTextItem(c);
        t->setFont(jelBetu);
        t->setZValue(20);
        // White text on a dark slice, black on a light one, judged by the grey value of the plain
        // colour without its shading.
        t->setBrush(qGray(hatter.rgb()) < 140 ? Qt::white : Qt::black);
        m_szeletJelek.push_back({t, sl, lyuk + lepes * i, lyuk + lepes * (i + 1), szovegek});
    };

    // Filled from the outside in, but indexed like the series, so the legend loop below can look
    // up a ring by its year.
    std::vector<QPieSeries *> gyuruk(size_t(n), nullptr);
    // The outer ring first, so its legend entries lead.
    for (int i = n - 1; i >= 0; --i) {
        const GrafikonSorozat &s = sorozatok[i];
        const int slot = GrafikonSlot(i, n);
        const bool kulsoGyuru = i == n - 1;
        auto *ps = new QPieSeries;
        gyuruk[size_t(i)] = ps;
        ps->setName(s.cim);
        ps->setHoleSize(lyuk + lepes * i);
        ps->setPieSize(lyuk + lepes * (i + 1));
        // The base counts positive values only, the same ones that get a slice, so the percentages
        // agree with the angles.
        const Penz ossz = GrafikonJelAlap(s, true);
        // Legend carriers take no room: the years and the points missing from the outer ring.
        const auto jelolo = [&](const QString &felirat, const QBrush &ecset) {
            QPieSlice *sl = ps->append(felirat, 0.0);
            sl->setBrush(ecset);
            sl->setPen(Qt::NoPen);
            sl->setProperty("jelolo", true);
        };
        // The ring names are zero-valued slices of the outer ring, listed from the chosen year
        // back. They give the legend its coloured entries without taking any angle.
        if (kulsoGyuru && n > 1)
            for (int e = n - 1; e >= 0; --e)
                jelolo(sorozatok[e].cim + QStringLiteral(": ") + gyuruNevek.at(e), m_b.szinek[GrafikonSlot(e, n)]);
        for (int j = 0; j < pontok; ++j) {
            const GrafikonPont &p = s.pontok[j];
            const QColor szin = m_b.pontonkentSzin ? PontSzin(j) : m_b.szinek[slot];
            // Zero and negative values have no slice. If another year has a slice for this point,
            // the outer ring adds a legend carrier in its colour; otherwise that colour would
            // stand in an inner ring unexplained.
            if (p.ertek.egysegek() <= 0) {
                bool mashol = false;
                for (const GrafikonSorozat &m : sorozatok) mashol |= m.pontok[j].ertek.egysegek() > 0;
                if (kulsoGyuru && pontKulcs && mashol) jelolo(p.cimke, Toltes(szin, m_b.haromD, true));
                continue;
            }
            const QString jelSzoveg = GrafikonJelSzoveg(p.ertek, ossz, m_b.ertekJel, m_adat.egyseg, true);
            QPieSlice *sl = ps->append(p.cimke, ertek(p));
            sl->setBrush(Toltes(szin, m_b.haromD, true));
            sl->setBorderColor(Qt::white);
            // The properties carry what the label cannot: "cimke" is the name for the legend,
            // "tipp" the tooltip, and "jel" the mark as plain text, used for measuring it and by
            // jelek().
            sl->setProperty("cimke", p.cimke);
            sl->setProperty("tipp", s.cim + QStringLiteral(", ") + p.cimke + QStringLiteral(": ") + jelSzoveg);
            if (!m_b.jelek[slot]) continue;
            if (kulsoGyuru) {
                // The chart reads a slice's label as markup: "<0,1%" would vanish.
                sl->setProperty("jel", p.cimke + QStringLiteral(": ") + jelSzoveg);
                sl->setLabel((p.cimke + QStringLiteral(": ") + jelSzoveg).toHtmlEscaped());
                sl->setLabelFont(jelBetu);
                sl->setLabelVisible(true);
                m_kulsoJelek.push_back(sl);
                // The outer edge of the outermost ring as a share, which works out at 0.7.
                // jelekIgazitas multiplies it by the real radius.
                m_kulsoSugar = lyuk + lepes * (i + 1);
            } else {
                // The whole mark where it fits; otherwise with the colour key the
                // value (the colour tells the point), without it the point's name.
                szeletJel(sl, i, {p.cimke + QStringLiteral(": ") + jelSzoveg, pontKulcs ? jelSzoveg : p.cimke}, szin);
            }
        }
        bool vanErtek = false, vanNegativ = false;
        for (const GrafikonPont &p : s.pontok) {
            vanErtek |= p.ertek.egysegek() > 0;
            vanNegativ |= p.ertek.negativ();
        }
        if (!vanErtek) {
            // A year without a slice to draw keeps its place as a grey ring, said in words.
            const QString nincs = vanNegativ ? QStringLiteral("csak negatív érték") : QStringLiteral("nincs adat");
            const QColor szurke(228, 228, 228);
            // As the only slice with a value, 1.0 fills the whole ring whatever the number is. The
            // "ures" property keeps it out of the legend.
            QPieSlice *sl = ps->append(nincs, 1.0);
            sl->setBrush(szurke);
            sl->setBorderColor(Qt::white);
            sl->setProperty("ures", true);
            sl->setProperty("tipp", s.cim + QStringLiteral(": ") + nincs);
            szeletJel(sl, i, {nincs}, szurke);
        }
        connect(ps, &QPieSeries::hovered, this, [](QPieSlice *sl, bool be) {
            // Legend carriers have no tooltip text of their own, so they are treated like leaving
            // a slice.
            if (be && !sl->property("jelolo").toBool()) QToolTip::showText(QCursor::pos(), sl->property("tipp").toString());
            else QToolTip::hideText();
        });
        c->addSeries(ps);
        if (n > 1) {
            // The year at the top of its ring, on a tag in the year's colour.
            auto *doboz = new QGraphicsRectItem(c);
            auto *t = new QGraphicsSimpleTextItem(s.cim, doboz);
            t->setFont(jelBetu);
            const QRectF r = t->boundingRect().adjusted(-3, -1, 3, 1);
            // Box and text are laid out around the box's own origin, so setting the position of
            // the box later puts its centre on the ring. The shifts by 3 and 1 undo the padding
            // added to the text's rectangle.
            t->setPos(-r.width() / 2 + 3, -r.height() / 2 + 1);
            doboz->setRect(QRectF(-r.width() / 2, -r.height() / 2, r.width(), r.height()));
            doboz->setBrush(QColor(255, 255, 255, 230));
            doboz->setPen(QPen(m_b.szinek[slot].darker(120), 1.5));
            doboz->setZValue(25);
            // The radius kept for the tag is the middle of its ring, again as a share.
            m_gyuruCimkek.push_back({doboz, lyuk + lepes * (i + 0.5)});
        }
    }
    // Legend: the outer ring's entries only, the points by name (the value stands at the slice).
    QLegend *jm = c->legend();
    // The markers exist only after the series are in the chart, hence a pass of its own. Entries
    // of inner rings are hidden, and point entries show only when the colour key applies. The
    // label is replaced by the point's name, because the slice's label also holds the value.
    for (int i = 0; i < n; ++i)
        for (QLegendMarker *m : jm->markers(gyuruk[size_t(i)])) {
            QPieSlice *sl = static_cast<QPieLegendMarker *>(m)->slice();
            const bool jelolo = sl->property("jelolo").toBool();
            m->setVisible(i == n - 1 && (jelolo || pontKulcs) && !sl->property("ures").toBool());
            if (!jelolo) m->setLabel(sl->property("cimke").toString());
        }
    jm->setVisible(n > 1 || pontKulcs);
    jelekIgazitas();
}

// Places the marks listed by the drawing code for the present plot area. It can run any number of
// times on the same chart, so positions and visibility are set anew from the stored values, never
// adjusted from the last result.
void TGrafikonKimutForm::jelekIgazitas()
{
    // The plot area must be laid out before values map to places.
    if (m_jelek.empty() && m_gyuruCimkek.empty() && m_szeletJelek.empty() && m_kulsoJelek.empty()) return;
    if (QGraphicsLayout *l = m_grafikon->layout()) l->activate();
    // Marks of several series meeting at one place: the same text once, the
    // others moved off the ones already placed.
    // The points of lines are in the way of marks as well.
    std::vector<QRectF> helyek, pontok;
    const auto vonalas = [](QObject *s) { return s->inherits("QLineSeries") || s->inherits("QAreaSeries"); };
    for (const Jel &j : m_jelek)
        if (vonalas(j.sorozat)) {
            // A square of 10 pixels around each point of a line or area, so marks keep clear of
            // the points of other years too.
            const QPointF p = m_grafikon->mapToPosition(j.pont, static_cast<QAbstractSeries *>(j.sorozat));
            pontok.push_back(QRectF(p - QPointF(5, 5), QSizeF(10, 10)));
        }
    for (const Oszlop &o : m_oszlopok) {
        auto *s = static_cast<QAbstractSeries *>(o.sorozat);
        // The rectangle runs from the value to the zero line. A negative bar has its corners
        // swapped, which normalized() puts right, and the extra pixel above and below gives even a
        // zero bar some height to collide with.
        pontok.push_back(QRectF(m_grafikon->mapToPosition(QPointF(o.x, o.ertek), s), m_grafikon->mapToPosition(QPointF(o.x + o.szel, 0), s))
                             .normalized()
                             .adjusted(0, -1, 0, 1));
    }
    for (const Jel &j : m_jelek) {
        auto *s = static_cast<QAbstractSeries *>(j.sorozat);
        const QPointF p = m_grafikon->mapToPosition(j.pont, s);
        QRectF r = j.elem->boundingRect();
        // Marks of negative values hang below their point, the others stand above it, so a mark
        // does not start out on its own bar.
        const bool negativ = j.pont.y() < 0;
        const double tav = vonalas(j.sorozat) ? 6 : 2;
        r.moveTo(p.x() - r.width() / 2, negativ ? p.y() + tav : p.y() - r.height() - tav);
        // Moves the mark just past an obstacle, always away from its value. An obstacle with its
        // top at 100 puts a mark 12 high at 87, one pixel clear. Since a mark does not turn back,
        // the loop below comes to an end.
        const auto kikerul = [&](const QRectF &a) { r.moveTop(negativ ? a.bottom() + 1 : a.top() - r.height() - 1); };
        bool duplikat = false;
        // A shift can push the mark onto an obstacle already checked, so whole passes are repeated
        // until one finds no collision.
        for (bool utkozik = true; utkozik && !duplikat;) {
            utkozik = false;
            for (size_t h = 0; h < helyek.size(); ++h) {
                if (!helyek[h].intersects(r)) continue;
                // It counts as a duplicate when a visible mark has the same text and the centres
                // are less than a pixel apart; this one is then hidden instead of stacked.
                if (m_jelek[h].elem->isVisible() && m_jelek[h].elem->text() == j.elem->text() && std::abs(helyek[h].center().y() - r.center().y()) < 1
                    && std::abs(helyek[h].center().x() - r.center().x()) < 1) {
                    duplikat = true;
                    break;
                }
                kikerul(helyek[h]);
                utkozik = true;
            }
            for (const QRectF &a : pontok)
                if (!duplikat && a.intersects(r)) {
                    kikerul(a);
                    utkozik = true;
                }
        }
        j.elem->setVisible(!duplikat);
        j.elem->setPos(r.topLeft());
        // The list must keep one entry per mark, because index h is also used in m_jelek. A hidden
        // duplicate adds an empty rectangle, which intersects nothing.
        helyek.push_back(duplikat ? QRectF() : r);
    }
    if (m_gyuruCimkek.empty() && m_szeletJelek.empty() && m_kulsoJelek.empty()) return;
    // The pie stands in the middle of the plot area; its sizes are shares of the largest circle there.
    const QRectF t = m_grafikon->plotArea();
    const QPointF kozep = t.center();
    // Turns shares into pixels: a plot area of 600 by 400 gives a radius of 200, and the pie's
    // edge at 0.7 lies 140 from the centre.
    const double legnagyobb = std::min(t.width(), t.height()) / 2;
    kulsoJelekIgazitas(kozep, m_kulsoSugar * legnagyobb);
    // The year tags at the top of their rings; where a thin ring would put one
    // over another, it moves round its ring to the side.
    std::vector<QRectF> cimkeHelyek;
    // Angles are tried from the top outwards, alternating between the left and the right. If all
    // nine collide, the tag stays at the last one, 80 degrees. The tags are placed before the
    // marks inside the slices, which then have to avoid them.
    for (const GyuruCimke &g : m_gyuruCimkek) {
        const double r = g.sugar * legnagyobb;
        for (const double fok : {0.0, -20.0, 20.0, -40.0, 40.0, -60.0, 60.0, -80.0, 80.0}) {
            const double rad = qDegreesToRadians(fok);
            g.elem->setPos(kozep.x() + r * std::sin(rad), kozep.y() - r * std::cos(rad));
            const QRectF hely = g.elem->mapRectToParent(g.elem->boundingRect());
            if (std::none_of(cimkeHelyek.begin(), cimkeHelyek.end(), [&](const QRectF &c) { return c.intersects(hely.adjusted(-1, -1, 1, 1)); }))
                break;
        }
        cimkeHelyek.push_back(g.elem->mapRectToParent(g.elem->boundingRect()));
    }
    // A mark inside a slice: the texts in their order, each level with the page,
    // along the ring or along the radius, at the slice's middle or a quarter
    // of its way to either edge; the first that lies on the slice whole is shown.
    std::vector<QPolygonF> belsoHelyek;
    for (const SzeletJel &j : m_szeletJelek) {
        const double belso = j.belso * legnagyobb, kulso = j.kulso * legnagyobb, sugar = (belso + kulso) / 2;
        // Qt counts pie angles in degrees, clockwise from the top. The points tested below are
        // relative to the pie's centre.
        const double tol = j.szelet->startAngle(), ivHossz = j.szelet->angleSpan();
        // Tells whether a point lies on the slice with a pixel to spare at both arcs. atan2 takes
        // x and -y so that the angle starts at the top and grows clockwise: the point (10, 0) is
        // at 90 degrees. The angle is then raised by full turns until it is not below the slice's
        // start.
        const auto szeleten = [&](const QPointF &p) {
            const double r = std::hypot(p.x(), p.y());
            double f = qRadiansToDegrees(std::atan2(p.x(), -p.y()));
            while (f < tol) f += 360;
            return r >= belso + 1 && r <= kulso - 1 && f - tol <= ivHossz;
        };
        // Turns a text by half a circle where needed so it does not stand upside down. The result
        // lies between -90 and 90: 120 becomes -60, 200 becomes 20 and 300 becomes -60.
        const auto fordulat = [](double f) {
            f = std::fmod(f, 360.0);
            if (f < 0) f += 360;
            if (f > 270) return f - 360;
            if (f > 90) return f - 180;
            return f;
        };
        const QFontMetricsF fm(j.elem->font());
        QString valasztott;
        QPointF valasztottHely;
        double valasztottFordulat = 0;
        // One place: a share of the slice's angle, a way of setting the text.
        const auto probal = [&](const QString &sz, double resz, int mod) {
            const double w = fm.horizontalAdvance(sz), h = fm.height();
            const double fok = tol + ivHossz * resz;
            const double rad = qDegreesToRadians(fok);
            // Along the ring a text is straight while the ring bends: set as
            // close to the inner edge as it may, its ends clear the outer one best.
            const double r = mod == 3 ? belso + 1.5 + h / 2 : sugar;
            const QPointF hely(r * std::sin(rad), -r * std::cos(rad));
            const double fordit = mod == 0 ? 0.0 : mod == 2 ? fordulat(fok - 90) : fordulat(fok);
            const double fr = qDegreesToRadians(fordit), c = std::cos(fr), si = std::sin(fr);
            // Four corners and the middles of the four sides are tested. The corners alone would
            // miss a long side whose middle dips over the curved inner edge of the ring.
            QPolygonF pontok;
            for (const QPointF &d : {QPointF(-w / 2, -h / 2), QPointF(w / 2, -h / 2), QPointF(-w / 2, h / 2), QPointF(w / 2, h / 2),
                                     QPointF(0, -h / 2), QPointF(0, h / 2), QPointF(-w / 2, 0), QPointF(w / 2, 0)})
                pontok << hely + QPointF(d.x() * c - d.y() * si, d.x() * si + d.y() * c);
            if (!std::all_of(pontok.begin(), pontok.end(), szeleten)) return false;
            // Nor under a ring's year or another mark.
            const QPolygonF terulet = QPolygonF(pontok.mid(0, 2) << pontok[3] << pontok[2]).translated(kozep);
            for (const QRectF &f : cimkeHelyek)
                if (terulet.intersects(QPolygonF(f))) return false;
            for (const QPolygonF &f : belsoHelyek)
                if (terulet.intersects(f)) return false;
            valasztott = sz;
            valasztottHely = hely;
            valasztottFordulat = fordit;
            // The place taken blocks the slices that follow, so earlier entries of m_szeletJelek
            // have the first pick.
            belsoHelyek.push_back(terulet);
            return true;
        };
        // A lambda called on the spot, so that return leaves all three loops at once. A text gets
        // 3 places times 4 settings, twelve tries, before the next, shorter one has its turn.
        [&] {
            for (const QString &sz : j.szovegek)
                for (const double resz : {0.5, 0.25, 0.75})
                    for (int mod = 0; mod < 4; ++mod)
                        if (probal(sz, resz, mod)) return;
        }();
        // When nothing fitted the text is empty and the item hidden; a later run in a larger
        // window can show it again, as the candidates are kept in `szovegek`.
        j.elem->setText(valasztott);
        j.elem->setVisible(!valasztott.isEmpty());
        const QRectF r = j.elem->boundingRect();
        // Turning around the centre leaves the centre in place, so the position can be worked out
        // from the unturned rectangle.
        j.elem->setTransformOriginPoint(r.center());
        j.elem->setRotation(valasztottFordulat);
        j.elem->setPos(kozep + valasztottHely - QPointF(r.width() / 2, r.height() / 2));
    }
}

// The chart puts the mark of an outer slice at the end of an arm running out
// from the slice's middle, then along the text to the left or right. Marks of
// small neighbouring slices would be drawn over each other: the larger slices
// keep the short arm, a smaller one gets a longer arm where that clears the
// others; where no arm does, its mark is stacked beside the pie on its side,
// with a line of its own to the slice. Only where there is no room at all is
// a mark left off (its value stays in the tooltip).
void TGrafikonKimutForm::kulsoJelekIgazitas(QPointF kozep, double sugar)
{
    // Stacked marks of the previous run are removed first, since each run decides anew which
    // slices need one.
    for (QGraphicsItem *e : m_kulsoPotlok) delete e;
    m_kulsoPotlok.clear();
    if (m_kulsoJelek.empty() || sugar <= 0) return;
    std::vector<QPieSlice *> sorrend = m_kulsoJelek;
    // Larger slices choose first and so keep the short arm. The stable sort leaves equal slices in
    // their drawing order, which keeps the result the same from run to run.
    std::stable_sort(sorrend.begin(), sorrend.end(), [](QPieSlice *a, QPieSlice *b) { return a->angleSpan() > b->angleSpan(); });
    // Marks stay on the plot area's height, off the legend and off the pie.
    const QRectF terulet = m_grafikon->plotArea();
    // The whole width of the chart may be used, but only the height of the plot area, which keeps
    // marks off the title.
    const QRectF hely(m_grafikon->rect().left(), terulet.top(), m_grafikon->rect().width(), terulet.height());
    const QLegend *jm = m_grafikon->legend();
    const QRectF jelmagyarazat = jm->isVisible() ? jm->geometry() : QRectF();
    // Clamping the centre into the rectangle gives its nearest point to the pie. The mark is clear
    // when even that point lies more than 4 pixels outside the circle.
    const auto korTavol = [&](const QRectF &r) {
        const QPointF k(std::clamp(kozep.x(), r.left(), r.right()), std::clamp(kozep.y(), r.top(), r.bottom()));
        return std::hypot(k.x() - kozep.x(), k.y() - kozep.y()) > sugar + 4;
    };
    std::vector<QRectF> foglalt;
    // Marks need 2 pixels between them sideways and 1 above and below.
    const auto szabad = [&](const QRectF &r) {
        const QRectF tavol = r.adjusted(-2, -1, 2, 1);
        return std::none_of(foglalt.begin(), foglalt.end(), [&](const QRectF &f) { return f.intersects(tavol); });
    };
    const auto jo = [&](const QRectF &r) { return hely.contains(r) && !jelmagyarazat.intersects(r) && korTavol(r) && szabad(r); };
    for (QPieSlice *sl : sorrend) {
        const QFontMetricsF fm(sl->labelFont());
        // Measured from the plain text, because the slice's label holds the escaped form, in which
        // "<" takes four characters.
        const QString szoveg = sl->property("jel").toString();
        const QSizeF meret(fm.horizontalAdvance(szoveg), fm.height());
        double fok = std::fmod(sl->startAngle() + sl->angleSpan() / 2, 360.0);
        if (fok < 0) fok += 360;
        // The chart turns arms pointing straight down aside.
        if (fok > 170 && fok < 180) fok = 170;
        if (fok > 180 && fok < 190) fok = 190;
        const bool jobbra = fok < 180;
        const double rad = qDegreesToRadians(fok);
        const QPointF irany(std::sin(rad), -std::cos(rad));
        // Reckons where the chart will draw the label for a given arm factor, with the text
        // standing on the end of the arm. For a radius of 140 and a factor of 0.15 the arm ends
        // 140 * 1.15 + 5 = 166 pixels from the centre. The collision tests hold only as long as
        // this agrees with Qt's own drawing.
        const auto jelHelye = [&](double hossz) {
            const QPointF vege = kozep + irany * (sugar * (1 + hossz) + 5);
            return jobbra ? QRectF(QPointF(vege.x(), vege.y() - meret.height()), meret)
                          : QRectF(QPointF(vege.x() - meret.width(), vege.y() - meret.height()), meret);
        };
        double valasztott = -1;
        for (const double hossz : {0.15, 0.35, 0.55}) {
            if (jo(jelHelye(hossz))) {
                valasztott = hossz;
                break;
            }
        }
        // A mark that meets no other keeps the short arm even where it runs off the area.
        if (valasztott < 0 && szabad(jelHelye(0.15))) valasztott = 0.15;
        // Set in both directions, because a label hidden by an earlier run may have room now.
        sl->setLabelVisible(valasztott >= 0);
        if (valasztott >= 0) {
            sl->setLabelArmLengthFactor(valasztott);
            foglalt.push_back(jelHelye(valasztott));
            continue;
        }
        // Stacked: rows of the mark's height up and down from its own place,
        // each as close to the pie as the circle lets it.
        const QRectF alap = jelHelye(0.15);
        // A circle slightly larger than the pie that the stacked texts follow: 140 * 1.1 + 8 = 162
        // for a radius of 140.
        const double kor = sugar * 1.1 + 8;
        QRectF talalt;
        // Up to 40 rows are tried each way, the lower one first at each distance, since y grows
        // downwards.
        for (int k = 1; k <= 40 && talalt.isNull(); ++k)
            for (const int fel : {1, -1}) {
                const double alj = alap.bottom() + fel * k * (meret.height() + 2);
                // `dy` is the height above or below the centre of the text edge nearer to it, and
                // `dx` the half width of the circle at that height. With a circle of 162 and `dy`
                // 100, `dx` is about 127, and the text starts 10 pixels further out. Beyond the
                // circle `dx` is 0.
                const double dy = std::min(std::abs(alj - kozep.y()), std::abs(alj - meret.height() - kozep.y()));
                const double dx = dy < kor ? std::sqrt(kor * kor - dy * dy) : 0.0;
                const double x = jobbra ? kozep.x() + dx + 10 : kozep.x() - dx - 10 - meret.width();
                const QRectF r(QPointF(x, alj - meret.height()), meret);
                if (jo(r)) {
                    talalt = r;
                    break;
                }
            }
        // The label was switched off above and nothing replaces it, so the mark is left out.
        if (talalt.isNull()) continue;
        foglalt.push_back(talalt);
        auto *t = new QGraphicsSimpleTextItem(szoveg, m_grafikon);
        t->setFont(sl->labelFont());
        t->setBrush(sl->labelBrush());
        t->setPos(talalt.topLeft());
        t->setZValue(20);
        // The line from the slice's edge to the end of the underline, then along the text.
        QPainterPath vonal(kozep + irany * (sugar + 2));
        vonal.lineTo(jobbra ? talalt.bottomLeft() : talalt.bottomRight());
        vonal.lineTo(jobbra ? talalt.bottomRight() : talalt.bottomLeft());
        auto *v = new QGraphicsPathItem(vonal, m_grafikon);
        v->setPen(QPen(sl->labelBrush().color(), 1));
        // One layer below the text, so the line does not cross over it.
        v->setZValue(19);
        m_kulsoPotlok.push_back(t);
        m_kulsoPotlok.push_back(v);
    }
}

// Collects the mark texts as they are shown now, after a fresh layout. Outer pie marks come from
// two sources, the labels still visible on slices and the stacked replacements; a slice has at
// most one of them, so none is counted twice.
QStringList TGrafikonKimutForm::jelek() const
{
    elrendezes();
    QStringList r;
    for (const Jel &j : m_jelek)
        if (j.elem->isVisible()) r << j.elem->text();
    for (QAbstractSeries *s : m_grafikon->series())
        if (auto *ps = qobject_cast<QPieSeries *>(s))
            for (QPieSlice *sl : ps->slices())
                if (sl->isLabelVisible()) r << sl->property("jel").toString();
    for (QGraphicsItem *e : m_kulsoPotlok)
        if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(e)) r << t->text();
    for (const SzeletJel &j : m_szeletJelek)
        if (j.elem->isVisible()) r << j.elem->text();
    return r;
}

QStringList TGrafikonKimutForm::jelmagyarazat() const
{
    QStringList r;
    // The markers may still call themselves visible while the legend as a whole is hidden, so that
    // is asked first.
    if (!m_grafikon->legend()->isVisible()) return r;
    for (QLegendMarker *m : m_grafikon->legend()->markers())
        if (m->isVisible()) r << m->label();
    return r;
}

QStringList TGrafikonKimutForm::gyuruFeliratok() const
{
    QStringList r;
    // The stored item is the tag's box; the year itself is its child text.
    for (const GyuruCimke &g : m_gyuruCimkek)
        for (QGraphicsItem *e : g.elem->childItems())
            if (auto *t = dynamic_cast<QGraphicsSimpleTextItem *>(e)) r << t->text();
    return r;
}

void TGrafikonKimutForm::villamToltes()
{
    // Has to be worked out before m_villamListaTipus is overwritten below.
    const bool ujTabla = m_villamListaTipus != m_b.villam;
    std::vector<VillamElem> l = VillamLista(m_m.ceges(), m_b.villam, m_b.lista);
    m_villamNevek = Nevek(l);
    m_villamListaTipus = m_b.villam;
    m_villam->setElemek(m_villamNevek);
    m_villam->setMod(HelyiBeallitas(QStringLiteral("Törzs keresés módja"), QStringLiteral("AUTO+POPUP")));
    // The same name chosen again when the list comes from the same table.
    QString marad;
    if (!ujTabla)
        for (const QString &n : std::as_const(m_villamNevek))
            if (n.compare(m_villamNev, Qt::CaseInsensitive) == 0) marad = n;
    m_villam->setCurrentIndex(marad.isEmpty() ? -1 : int(m_villamNevek.indexOf(marad)));
    // The found name is used in the list's spelling. An empty `marad` clears the box, which
    // happens when the table changed or the new list no longer holds the name.
    m_villam->setSzoveg(marad);
    // If the choice was lost or its spelling changed, the filter has to follow, or it would go on
    // narrowing by a name the box does not show. No refresh is started here; that is left to the
    // callers.
    if (marad != m_villamNev) {
        VillamAlkalmazas(m_sz, m_b.villam, marad);
        m_villamNev = marad;
    }
    menuAllapot();
}

void TGrafikonKimutForm::villamValasztas(const QString &nev)
{
    // Choosing from the list can be followed by editingFinished with the same name. The second
    // call stops here and spares a read. The box is compared as well, so a differently typed
    // spelling is still put right.
    if (nev == m_villamNev && m_villam->szoveg() == nev) return;
    m_villamNev = nev;
    m_villam->setSzoveg(nev);
    VillamAlkalmazas(m_sz, m_b.villam, nev);
    frissites();
}

void TGrafikonKimutForm::villamTipusBeallitas(VillamTipus t)
{
    // Choosing the current type again changes nothing, but the click has flipped the action's
    // tick, which menuAllapot restores.
    if (t == m_b.villam) {
        menuAllapot();
        return;
    }
    // The name chosen under the previous type no longer narrows the chart.
    const bool volt = !m_villamNev.isEmpty();
    // Must come before m_b.villam changes: the old type tells which field of the filter to empty.
    if (volt) VillamAlkalmazas(m_sz, m_b.villam, QString());
    m_villamNev.clear();
    m_b.villam = t;
    villamToltes();
    // Without a chosen name the filter was not narrowed by it, so the chart stays as it is and the
    // read is spared.
    if (volt) frissites();
}

void TGrafikonKimutForm::stilusBeallitas(GrafikonStilus s)
{
    m_b.stilus = s;
    rajzolas();
}

void TGrafikonKimutForm::osszehasonlitasBeallitas(int evek)
{
    // The limit keeps the slot arithmetic valid, which has room for the chosen year and three
    // before it.
    m_b.osszehasonlitas = std::clamp(evek, 0, 3);
    menuAllapot();
    frissites();
}

void TGrafikonKimutForm::alapertelmezes()
{
    // Remembered because the next line replaces the whole of m_b, and the field of the old type
    // may still have to be emptied. The chosen year and the other filter fields are not part of
    // m_b and stay.
    const VillamTipus elozo = m_b.villam;
    m_b = GrafikonBeallitas();
    vezerlokBeallitas();
    if (elozo != m_b.villam) {
        if (!m_villamNev.isEmpty()) VillamAlkalmazas(m_sz, elozo, QString());
        m_villamNev.clear();
    }
    villamToltes();
    frissites();
}

void TGrafikonKimutForm::szures()
{
    if (modalisFelulet().dialogusFuttatas(*m_szuresForm) != QDialog::Accepted) return;
    // A field changed on the filter screen no longer matches the quick choice.
    const QString &mezo = m_b.villam == VillamTipus::Partner ? m_sz.nev : m_b.villam == VillamTipus::Jogcim ? m_sz.jogcim : m_sz.szoveg;
    // When the field and the quick choice differ, only the quick choice is dropped. m_sz stays as
    // the filter screen left it, so the chart follows what was entered there.
    if (mezo != m_villamNev) {
        m_villamNev.clear();
        m_villam->setCurrentIndex(-1);
        m_villam->setSzoveg(QString());
    }
    frissites();
}

void TGrafikonKimutForm::szuresKikapcsolas()
{
    // The form clears the filter itself, the quick filter's field included; what remains is to
    // empty the box and the remembered name to match.
    m_szuresForm->SzuresTorlese();
    m_villamNev.clear();
    m_villam->setCurrentIndex(-1);
    m_villam->setSzoveg(QString());
    frissites();
}

void TGrafikonKimutForm::elrendezes() const
{
    // The chart lays its items out from the event loop; a picture wants them in place now.
    QCoreApplication::sendPostedEvents();
    // User input is held back, so no click or key can change or close the chart while a picture is
    // being prepared.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The marks need a last placing once the pending layout is done. The cast is there because the
    // const picture and text methods come through here, though only chart items are moved.
    const_cast<TGrafikonKimutForm *>(this)->jelekIgazitas();
}

QImage TGrafikonKimutForm::kep(bool feherHatter, const QSize &meret) const
{
    elrendezes();
    // Without a valid size the picture is as large as the view.
    const QSize m = meret.isValid() ? meret : m_nezet->size();
    QImage kep(m, QImage::Format_ARGB32_Premultiplied);
    kep.fill(Qt::white);
    // On white paper the frame's shadow would be a grey smear: both go for the picture.
    const QBrush hatter = m_grafikon->backgroundBrush();
    const bool arnyek = m_grafikon->isDropShadowEnabled();
    if (feherHatter) {
        m_grafikon->setBackgroundBrush(Qt::white);
        m_grafikon->setDropShadowEnabled(false);
    }
    {
        // The block ends the painter before the image is returned; an image should not be handed
        // on while it is being painted.
        QPainter p(&kep);
        p.setRenderHint(QPainter::Antialiasing);
        // render keeps the proportions of the source, so a size of another shape leaves white
        // strips from the fill above.
        m_nezet->render(&p, QRectF(QPointF(0, 0), QSizeF(m)), m_nezet->viewport()->rect());
    }
    if (feherHatter) {
        m_grafikon->setBackgroundBrush(hatter);
        m_grafikon->setDropShadowEnabled(arnyek);
    }
    return kep;
}

bool TGrafikonKimutForm::kepMentes(const QString &fajl)
{
    // The extension alone decides: ".svg" in any case gives a vector drawing, everything else is
    // written as PNG.
    if (QFileInfo(fajl).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
        elrendezes();
        QSvgGenerator g;
        g.setFileName(fajl);
        g.setSize(m_nezet->viewport()->size());
        g.setViewBox(m_nezet->viewport()->rect());
        g.setTitle(m_adat.cim);
        QPainter p;
        // Fails when the file cannot be opened for writing, and exportalas turns the false into
        // its message.
        if (!p.begin(&g)) return false;
        m_nezet->render(&p, QRectF(m_nezet->viewport()->rect()), m_nezet->viewport()->rect());
        return p.end();
    }
    return kep().save(fajl, "PNG");
}

void TGrafikonKimutForm::exportalas()
{
    MentesKerdes k;
    k.cim = QStringLiteral("Grafikon mentése képként");
    k.mappa = LetezoMappa(HelyiBeallitas(QStringLiteral("Grafikon mentés mappa")));
    k.javasoltNev = QStringLiteral("grafikon.png");
    k.szuro = QStringLiteral("PNG kép (*.png);;SVG rajz (*.svg)");
    k.kiterjesztes = QStringLiteral("png");
    const QString fajl = modalisFelulet().mentesFajlnev(k);
    // An empty name means the question was cancelled, and the remembered folder stays as it was.
    if (fajl.isEmpty()) return;
    // The folder is stored before saving, so the next export opens there even if this one fails.
    RegIras(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Grafikon mentés mappa"), QFileInfo(fajl).absolutePath());
    bool ok = false;
    {
        Homokora h;
        ok = kepMentes(fajl);
    }
    if (!ok)
        Figyelmeztetes(QStringLiteral("A kért művelet nem lehetséges, mert a ") + fajl + QStringLiteral(" fájl nem hozható létre!\r") +
                       QStringLiteral("Ellenőrizze, hogy van írási jogosultsága a megadott mappában!"));
}

QImage TGrafikonKimutForm::nyomtatasiKep(bool feherHatter) const
{
    elrendezes();
    const QSize v = m_nezet->viewport()->size();
    // The longer side becomes 1600 with the view's proportions: 1000 by 500 gives 1600 by 800. A
    // view without a size falls back to 1600 by 1000.
    return kep(feherHatter, v.isEmpty() ? QSize(1600, 1000) : v.scaled(1600, 1600, Qt::KeepAspectRatio));
}

void TGrafikonKimutForm::masolas() { QApplication::clipboard()->setImage(kep()); }

void TGrafikonKimutForm::nyomtatas()
{
    // The print form gets a function instead of a finished picture, so it can ask for one with or
    // without the white background whenever it needs to. It lives on the stack and is gone when
    // the dialog returns.
    TGrafikonKimutNyomtForm f(m_m, [this](bool feher) { return nyomtatasiKep(feher); }, m_adat.cim, this);
    modalisFelulet().dialogusFuttatas(f);
}

bool TGrafikonKimutForm::eventFilter(QObject *o, QEvent *e)
{
    // Returning true ends the handling of the release, so the label does not see it.
    if (o == m_szuresKiLink && e->type() == QEvent::MouseButtonRelease) {
        szuresKikapcsolas();
        return true;
    }
    // Watched fields can sit in a window of their own, such as a popup; the check on window()
    // limits the Enter handling to fields of this dialog.
    if (m_m.enterNavigacio)
        if (auto *w = qobject_cast<QWidget *>(o); w && w->window() == this && EnterNavigacioBillentyu(w, e, [this] { focusNextChild(); }))
            return true;
    return QDialog::eventFilter(o, e);
}

void TGrafikonKimutForm::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F1:
        SugoMegnyitas(SugoTema(Sugo::GrafikonKimut));
        return;
    case Qt::Key_F10:
        // Nothing to confirm: F10 closes like "Bezárás", keeping the settings.
        accept();
        return;
    default:
        // Other keys go to QDialog, where Esc rejects the dialog and so also arrives in done.
        QDialog::keyPressEvent(e);
    }
}

// accept, reject and closing the window all end here, so the settings and the window size are
// saved in one place whichever way the screen is left.
void TGrafikonKimutForm::done(int r)
{
    m_b.mentes(m_mod);
    AblakMeretMentes(this);
    QDialog::done(r);
}

} // namespace zsk
