/*
 * Shows a summary as a sortable, searchable table in a dialog and passes the same rows on to the
 * printout and the workbook. A derived class supplies the rows, captions and footers through
 * epites(); the private betoltes() sorts them, hands them to the table model, refreshes everything
 * around the list and picks the current row. Refreshing, filtering and clearing the filter all end
 * in that one path, while sorting reorders the rows the model already holds. A model reset loses
 * the view's current cell, so the window remembers a row by its key and looks it up again
 * afterwards. The constructor only builds the widgets: epites() is pure virtual there, so the
 * first rows arrive with a later call.
 */
#include "kimutatasablak.h"

#include "kimutatas.h"

#include "db/uzenet.h"
#include "reports/szures.h"
#include "reports/szuresgui.h"
#include "settings/ablakkeret.h"
#include "settings/ablakmeret.h"
#include "settings/listakereses.h"
#include "settings/szinsema.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace zsk {

// ---- model ----

KimutatasModell::KimutatasModell(QList<ListaOszlop> oszlopok, int kulcsOszlop, QObject *szulo)
    : QAbstractTableModel(szulo), m_oszlopok(std::move(oszlopok)), m_kulcsOszlop(kulcsOszlop)
{
}

// Replaces all rows in one reset. The painted row is forgotten too, because its number would point
// at some other row of the new list; the caller has to choose a current row again.
void KimutatasModell::betoltes(std::vector<QVariantList> sorok)
{
    beginResetModel();
    m_sorok = std::move(sorok);
    m_aktualis = -1;
    endResetModel();
}

// Reorders the rows with a full reset, so the view drops its current cell.
// KimutatasAblak::rendezes() saves the key beforehand and restores the row afterwards.
void KimutatasModell::rendezes(int oszlop, bool csokkeno)
{
    beginResetModel();
    SorokRendezese(m_sorok, oszlop, csokkeno);
    m_aktualis = -1;
    endResetModel();
}

// The key of a row, or 0 when the row does not exist. An invalid model index has row -1, so
// callers may pass the current row unchecked; betoltes() reads 0 as "no row to find again".
qint64 KimutatasModell::kulcs(int sor) const
{
    if (sor < 0 || sor >= int(m_sorok.size())) return 0;
    return m_sorok[size_t(sor)].value(m_kulcsOszlop).toLongLong();
}

// Linear search from the top: the first row with the key wins, and -1 means that the row is no
// longer in the list.
int KimutatasModell::sorKulcsbol(qint64 k) const
{
    for (size_t i = 0; i < m_sorok.size(); ++i)
        if (m_sorok[i].value(m_kulcsOszlop).toLongLong() == k) return int(i);
    return -1;
}

// Passes the column's display format along, so the typed text is compared with what the user sees
// and not with the raw value.
int KimutatasModell::kereses(int oszlop, const QString &minta) const
{
    if (oszlop < 0 || oszlop >= m_oszlopok.size()) return -1;
    return SorKereses(m_sorok, oszlop, m_oszlopok[oszlop].formatum, minta);
}

// Moves the row colour to `sor`, or removes it with -1. Only the old and the new row are announced
// as changed, and only for the two colour roles; the range check skips -1 on either side.
void KimutatasModell::aktualisBeallitas(int sor)
{
    const int regi = m_aktualis;
    m_aktualis = sor;
    for (int s : {regi, sor})
        if (s >= 0 && s < rowCount()) Q_EMIT dataChanged(index(s, 0), index(s, columnCount() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

QVariant KimutatasModell::data(const QModelIndex &i, int szerep) const
{
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount()) return {};
    // at() needs a value for every column, so each row must be at least as long as the column
    // list.
    const QVariant &v = m_sorok[size_t(i.row())].at(i.column());
    const ListaOszlop &o = m_oszlopok[i.column()];
    switch (szerep) {
    case Qt::DisplayRole:
        return CellaSzoveg(v, o.formatum);
    case Qt::EditRole:
        // The typed value without formatting, for callers that need the number or date itself.
        return v;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(o.igazitas | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (i.row() != m_aktualis) return {};
        const QColor sz = AktualisSzinsema().szin(Szin::AktualisSor);
        // White in the colour scheme means that the row is not marked at all, so the view's normal
        // colours stay. With any other colour the text is forced to black.
        if (sz == QColor(Qt::white)) return {};
        return szerep == Qt::BackgroundRole ? QVariant(sz) : QVariant(QColor(Qt::black));
    }
    default:
        return {};
    }
}

QVariant KimutatasModell::headerData(int oszlop, Qt::Orientation o, int szerep) const
{
    // Besides caption and alignment, the extra roles hand out the field name, format, computed
    // flag and width, so these can be read through the model's header alone. Vertical headers and
    // unknown columns go to the base class.
    if (o != Qt::Horizontal || oszlop < 0 || oszlop >= m_oszlopok.size()) return QAbstractTableModel::headerData(oszlop, o, szerep);
    const ListaOszlop &l = m_oszlopok[oszlop];
    switch (szerep) {
    case Qt::DisplayRole: return l.cim;
    case MezoNevSzerep: return l.mezo;
    case FormatumSzerep: return l.formatum;
    case SzamitottSzerep: return l.szamitott;
    case SzelessegSzerep: return l.szelesseg;
    case Qt::TextAlignmentRole: return QVariant::fromValue(l.igazitas | Qt::AlignVCenter);
    default: return {};
    }
}

// ---- window ----

KimutatasAblak::KimutatasAblak(Munkamenet &m, const QString &cim, const QString &sugoTema, const QString &listaNev,
                               QList<ListaOszlop> oszlopok, int kulcsOszlop, QWidget *szulo)
    : QDialog(szulo), m_m(m), m_sugoTema(sugoTema), m_listaNev(listaNev)
{
    // The list starts sorted by MEGNEVEZES, or by the first column when there is no such field.
    // This has to be settled before the column list is moved into the model below, which leaves
    // `oszlopok` without usable content.
    m_rendezo = 0;
    for (int i = 0; i < oszlopok.size(); ++i)
        if (oszlopok[i].mezo == u"MEGNEVEZES") m_rendezo = i;
    m_modell = new KimutatasModell(std::move(oszlopok), kulcsOszlop, this);
    felepites(cim);
}

KimutatasAblak::~KimutatasAblak() = default;

void KimutatasAblak::felepites(const QString &cim)
{
    setWindowTitle(cim);
    auto *fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);
    fo->addWidget(FejlecSav(this, cim, &m_cim, [this] { return m_sugoTema; }));
    fo->addWidget(FejlecCsik(this));

    auto *test = new QVBoxLayout;
    test->setContentsMargins(12, 8, 12, 8);
    // The window's own layout has no spacing; these rows keep their captions apart.
    m_felso = new QHBoxLayout;
    m_felso->setSpacing(6);
    m_felso->addWidget(new QLabel(QStringLiteral("Sorrend:"), this));
    m_sorrend = new QLabel(this);
    m_sorrend->setObjectName(QStringLiteral("SorrendFelirat"));
    m_sorrend->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Link));
    m_sorrend->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal; eventFilter() turns the mouse release into one.
    m_sorrend->installEventFilter(this);
    m_felso->addWidget(m_sorrend);
    m_szurtJel = new QLabel(SzurtListaFelirat(), this);
    m_szurtJel->setObjectName(QStringLiteral("SzurtFelirat"));
    m_szurtJel->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    m_felso->addSpacing(12);
    m_felso->addWidget(m_szurtJel);
    m_szuresKiLink = new QLabel(QStringLiteral("Szűrés kikapcsolása"), this);
    m_szuresKiLink->setObjectName(QStringLiteral("SzuresKiLink"));
    m_szuresKiLink->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Link));
    m_szuresKiLink->setToolTip(QStringLiteral("Szűrés kikapcsolása [ Shift+F4 ]"));
    m_szuresKiLink->setCursor(Qt::PointingHandCursor);
    m_szuresKiLink->installEventFilter(this);
    m_felso->addWidget(m_szuresKiLink);
    m_felso->addStretch(1);
    test->addLayout(m_felso);

    auto *kereso = new QHBoxLayout;
    kereso->setSpacing(6);
    kereso->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    m_kereses = new QLineEdit(this);
    m_kereses->setObjectName(QStringLiteral("KeresesEdit"));
    m_kereses->setMaxLength(50);
    m_kereses->setMaximumWidth(220);
    // textEdited fires for typing only, not when the program sets the text. The search looks in
    // the sort column, and without a match the current row stays where it is.
    connect(m_kereses, &QLineEdit::textEdited, this, [this](const QString &s) {
        const int sor = m_modell->kereses(m_rendezo, s);
        if (sor >= 0) m_lista->setCurrentIndex(m_modell->index(sor, m_rendezo));
    });
    kereso->addWidget(m_kereses);
    m_keresesInfo = new QLabel(this);
    m_keresesInfo->setObjectName(QStringLiteral("KeresesInfo"));
    kereso->addWidget(m_keresesInfo, 1);
    test->addLayout(kereso);

    m_lista = new QTableView(this);
    m_lista->setObjectName(QStringLiteral("KimutatasLista"));
    m_lista->setModel(m_modell);
    ListaNezetBeallitas(m_lista);
    m_lista->setWordWrap(false);
    m_lista->verticalHeader()->setDefaultSectionSize(m_lista->fontMetrics().height() + 6);
    m_lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lista->verticalHeader()->hide();
    QHeaderView *h = m_lista->horizontalHeader();
    const int betu = m_lista->fontMetrics().horizontalAdvance(u'0');
    for (int c = 0; c < m_modell->columnCount(); ++c) {
        const ListaOszlop &o = m_modell->oszlopok()[c];
        h->setSectionHidden(c, !o.lathato);
        // The wider of caption and content wins. With a digit 7 pixels wide, a width of 10
        // characters gives 82 pixels, and a caption of 90 pixels gives 106, so the column becomes
        // 106 wide. Fewer than 3 characters count as 3.
        const int felirat = m_lista->fontMetrics().horizontalAdvance(o.cim) + 16;
        h->resizeSection(c, std::max(felirat, betu * std::max(o.szelesseg, 3) + 12));
    }
    m_keresesKezelo = new ListaKereses(m_lista, m_kereses, m_keresesInfo, this);
    m_keresesKezelo->belepes = [this] { keresesBelepes(); };
    // A click on the sort column reverses the direction, a click on another column starts
    // ascending. Computed columns cannot be sorted.
    connect(h, &QHeaderView::sectionClicked, this, [this](int c) {
        if (m_modell->oszlopok()[c].szamitott) return;
        rendezes(c, c == m_rendezo ? !m_csokkeno : false);
    });
    // Connected after setModel(), since setting a model gives the view a new selection model and a
    // connection to the former one would stay silent.
    connect(m_lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { m_modell->aktualisBeallitas(i.isValid() ? i.row() : -1); });
    // Saves the column layout after each move or resize, but only once betoltes() has read the
    // stored one. Without the flag, the default widths, or the signals sent while the stored
    // layout is being applied, would be written back over it.
    auto elrendezes = [this] {
        if (m_elrendezesKesz) GridParameterMentes(m_lista, m_listaNev);
        lablecIgazitas();
    };
    connect(h, &QHeaderView::sectionMoved, this, elrendezes);
    connect(h, &QHeaderView::sectionResized, this, elrendezes);
    connect(m_lista->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { lablecIgazitas(); });
    test->addWidget(m_lista, 1);

    // The footers stand under their columns.
    m_lablec = new QWidget(this);
    m_lablec->setObjectName(QStringLiteral("Lablec"));
    m_lablec->setFixedHeight(m_lista->fontMetrics().height() + 8);
    // One label per column, keyed by the logical column number, so a total stays with its column
    // when the user moves it. The labels are in no layout; lablecIgazitas() places them by hand.
    for (int c = 0; c < m_modell->columnCount(); ++c) {
        auto *l = new QLabel(m_lablec);
        l->setObjectName(QStringLiteral("Lablec_") + m_modell->oszlopok()[c].mezo);
        l->setAlignment(m_modell->oszlopok()[c].igazitas | Qt::AlignVCenter);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        m_lablecek.insert(c, l);
    }
    test->addWidget(m_lablec);
    fo->addLayout(test, 1);

    auto *sav = new QFrame(this);
    sav->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Gombsor));
    auto *gombok = new QHBoxLayout(sav);
    gombok->setContentsMargins(12, 6, 12, 6);
    auto gomb = [&](const QString &felirat, const char *nev, const QString &billentyu, std::function<void()> f) {
        auto *b = new QPushButton(felirat, sav);
        b->setObjectName(QString::fromLatin1(nev));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
        // search field would then press one of them.
        b->setAutoDefault(false);
        b->setToolTip(billentyu);
        gombok->addWidget(b);
        connect(b, &QPushButton::clicked, this, std::move(f));
        return b;
    };
    gomb(QStringLiteral("Szűrés"), "SzuresGomb", QStringLiteral("F4"), [this] { szures(); });
    gomb(QStringLiteral("Frissítés"), "FrissitesGomb", QStringLiteral("F5"), [this] { frissites(); });
    gomb(QStringLiteral("Szűrés kikapcsolása"), "SzuresKiGomb", QStringLiteral("Shift+F4"), [this] { szuresKikapcsolas(); });
    gomb(QStringLiteral("Nyomtatás"), "NyomtatasGomb", QStringLiteral("F9"), [this] { nyomtatas(); });
    gomb(QStringLiteral("Excelbe ment"), "ExcelGomb", QStringLiteral("Alt+X"), [this] { excelbe(); });
    gombok->addStretch(1);
    gomb(QStringLiteral("Bezárás"), "BezarasGomb", QStringLiteral("Esc"), [this] { reject(); });
    fo->addWidget(sav);

    auto rovid = [this](const QKeySequence &k, std::function<void()> f) { AblakBillentyu(this, k, std::move(f)); };
    rovid(QKeySequence(Qt::Key_F4), [this] { szures(); });
    rovid(QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { szuresKikapcsolas(); });
    rovid(QKeySequence(Qt::Key_F5), [this] { frissites(); });
    rovid(QKeySequence(Qt::Key_F9), [this] { nyomtatas(); });
    rovid(QKeySequence(Qt::ALT | Qt::Key_X), [this] { excelbe(); });
    // Wide enough for every column at first; the stored size wins afterwards.
    int szelesseg = 0;
    // Hidden columns do not count. Visible widths of 900 give a window 960 wide; 500 would give
    // 560 and is raised to 700, and nothing opens wider than 1240.
    for (int c = 0; c < m_modell->columnCount(); ++c)
        if (!h->isSectionHidden(c)) szelesseg += h->sectionSize(c);
    resize(std::clamp(szelesseg + 60, 700, 1240), 560);
}

const std::vector<QVariantList> &KimutatasAblak::sorok() const { return m_modell->sorok(); }

// Walks the header by visual position and returns logical column numbers, so the result follows
// columns the user has moved.
QList<int> KimutatasAblak::lathatoSorrend() const
{
    QList<int> r;
    const QHeaderView *h = m_lista->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c)) r << c;
    }
    return r;
}

// A column number without a label yields a null pointer from the map, and from here an empty text.
QString KimutatasAblak::lablec(int oszlop) const
{
    const QLabel *l = m_lablecek.value(oszlop);
    return l ? l->text() : QString();
}

// The one way new rows reach the screen. `kulcs` names the row to return to; with 0, or when that
// row is gone, the first row becomes current, and an empty list gets none.
void KimutatasAblak::betoltes(qint64 kulcs)
{
    // Read before the reset, which invalidates the current index. Without a current cell the
    // column is -1 and becomes 0.
    const int oszlop = std::max(0, m_lista->currentIndex().column());
    Eredmeny e;
    {
        // The wait cursor object lives for the build only. Nothing on the screen has changed yet,
        // so an exception from epites() leaves the previous list standing.
        Homokora h;
        e = epites();
    }
    // Sorted before the model receives the rows, so the view is reset once and the user's chosen
    // order survives a refresh.
    SorokRendezese(e.sorok, m_rendezo, m_csokkeno);
    m_modell->betoltes(std::move(e.sorok));
    // Done at the first load only; later loads must not undo changes to the columns. The flag is
    // set after the restore, so the signals of the restore itself save nothing.
    if (!m_elrendezesKesz) {
        GridParameterBetoltes(m_lista, m_listaNev);
        m_elrendezesKesz = true;
    }
    m_sorrend->setText(RendezesFelirat(m_modell->oszlopok()[m_rendezo].cim, m_csokkeno ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    setWindowTitle(e.cim);
    m_cim->setText(e.cim);
    m_leiras = e.leiras;
    m_szurt = e.szurt;
    m_szurtJel->setVisible(e.szurt);
    m_szurtJel->setToolTip(e.szurt ? SzuresJelzoTipp(e.leiras) : QString());
    m_szuresKiLink->setVisible(e.szurt);
    // A column missing from the result gets an empty text, which wipes a total left from the
    // previous build.
    for (auto it = m_lablecek.begin(); it != m_lablecek.end(); ++it) it.value()->setText(e.lablecek.value(it.key()));
    lablecIgazitas();
    int sor = kulcs != 0 ? m_modell->sorKulcsbol(kulcs) : -1;
    if (sor < 0 && m_modell->rowCount() > 0) sor = 0;
    if (sor >= 0) {
        // If the remembered column is hidden, the sort column takes its place.
        const QModelIndex i = m_modell->index(sor, m_lista->horizontalHeader()->isSectionHidden(oszlop) ? m_rendezo : oszlop);
        m_lista->setCurrentIndex(i);
        m_lista->scrollTo(i);
    }
}

// The result of muveletElott() is ignored here, since the list is rebuilt in any case; the call
// still lets the derived window take over a pending change first.
void KimutatasAblak::frissites()
{
    if (!mezokRendben()) return;
    muveletElott();
    betoltes(m_modell->kulcs(m_lista->currentIndex().row()));
}

// Cancelling the filter screen leaves the list as it is.
void KimutatasAblak::szures()
{
    if (szuresAblak()) betoltes(0);
}

void KimutatasAblak::szuresKikapcsolas()
{
    szuresTorles();
    betoltes(0);
}

bool KimutatasAblak::szuresElore() { return szuresAblak(); }

// Rebuilds only when muveletElott() reports a pending change, so the printout matches the fields
// on the screen. An empty list is not printed. The row colour is taken off for the run and set
// again from the view's current row.
void KimutatasAblak::nyomtatas()
{
    if (!mezokRendben()) return;
    if (muveletElott()) betoltes(m_modell->kulcs(m_lista->currentIndex().row()));
    if (m_modell->rowCount() == 0) return;
    m_modell->aktualisBeallitas(-1);
    nyomtatasFuttatas();
    m_modell->aktualisBeallitas(m_lista->currentIndex().row());
}

void KimutatasAblak::excelbe()
{
    if (!mezokRendben()) return;
    if (muveletElott()) betoltes(m_modell->kulcs(m_lista->currentIndex().row()));
    if (m_modell->rowCount() == 0) return;
    // The current-row colour belongs to the screen, not to the file.
    m_modell->aktualisBeallitas(-1);
    excelFuttatas();
    m_modell->aktualisBeallitas(m_lista->currentIndex().row());
}

// Sorts without a new query. Key and column are read before the model is reset, then the same
// record is made current at its new place, so the user stays on it.
void KimutatasAblak::rendezes(int oszlop, bool csokkeno)
{
    const qint64 kulcs = m_modell->kulcs(m_lista->currentIndex().row());
    const int c = std::max(0, m_lista->currentIndex().column());
    m_rendezo = oszlop;
    m_csokkeno = csokkeno;
    m_modell->rendezes(oszlop, csokkeno);
    m_sorrend->setText(RendezesFelirat(m_modell->oszlopok()[oszlop].cim, csokkeno ? QStringLiteral("DESC") : QStringLiteral("ASC")));
    const int sor = m_modell->sorKulcsbol(kulcs);
    if (sor >= 0) {
        m_lista->setCurrentIndex(m_modell->index(sor, c));
        m_lista->scrollTo(m_modell->index(sor, c));
    }
}

// Called when the user enters the search. The search works in the sort column, so the list is
// first sorted ascending by the current column if it was sorted by another. On a computed column
// the field turns read-only, until the search is entered again from a searchable one.
void KimutatasAblak::keresesBelepes()
{
    const int c = std::max(0, m_lista->currentIndex().column());
    const ListaOszlop &o = m_modell->oszlopok()[c];
    if (o.szamitott) {
        m_keresesInfo->setText(QStringLiteral("(FIGYELEM! A(z) ") + o.cim + QStringLiteral(" oszlopban a keresés funkció nem használható!)"));
        m_kereses->setReadOnly(true);
        return;
    }
    m_kereses->setReadOnly(false);
    if (c != m_rendezo) rendezes(c, false);
    m_keresesInfo->setText(QStringLiteral("(Keresés ") + o.cim + QStringLiteral(" szerint.)"));
}

void KimutatasAblak::sorrendMenu()
{
    QMenu menu(this);
    RendezesMenu(&menu, m_modell->oszlopok(), m_modell->oszlopok()[m_rendezo].mezo,
                 [this](QAction *a) {
                     // The menu knows fields by name, so the choice is translated back into a
                     // column number before sorting.
                     const Rendezes r = RendezesValasztas(a);
                     for (int c = 0; c < m_modell->columnCount(); ++c)
                         if (m_modell->oszlopok()[c].mezo == r.mezo) rendezes(c, r.irany == u"DESC");
                 },
                 m_csokkeno ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    menu.exec(m_sorrend->mapToGlobal(QPoint(0, m_sorrend->height())));
}

// Lays each footer under its column. With list and footer band both at x 12 and a frame of 1, a
// column at viewport position 100 and 80 wide gets a label at 105, 72 wide. Scrolled right by 30,
// the column stands at 70 and the label at 75. It has to run after every change of widths, order,
// scrolling or window size.
void KimutatasAblak::lablecIgazitas()
{
    const QHeaderView *h = m_lista->horizontalHeader();
    const int eltolas = m_lista->geometry().x() - m_lablec->geometry().x() + m_lista->frameWidth();
    for (auto it = m_lablecek.begin(); it != m_lablecek.end(); ++it) {
        const int c = it.key();
        QLabel *l = it.value();
        if (h->isSectionHidden(c)) {
            l->hide();
            continue;
        }
        // A column narrower than 8 pixels would give a negative width, hence the lower bound of 0.
        l->setGeometry(eltolas + h->sectionViewportPosition(c) + 4, 0, std::max(0, h->sectionSize(c) - 8), m_lablec->height());
        l->show();
    }
}

// Serves the two link labels that installed this filter; returning true ends the event there,
// everything else goes on to QDialog.
bool KimutatasAblak::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (o == m_sorrend) {
            sorrendMenu();
            return true;
        }
        if (o == m_szuresKiLink) {
            szuresKikapcsolas();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void KimutatasAblak::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        SugoMegnyitas(m_sugoTema);
        return;
    }
    // QDialog would close the window on Esc. While the search is active the key stops here.
    if (e->key() == Qt::Key_Escape && m_keresesKezelo->aktiv()) return;
    QDialog::keyPressEvent(e);
}

void KimutatasAblak::showEvent(QShowEvent *e)
{
    SzinekBeallitasa(this);
    // The current row has its own colour in the model; the selected cell keeps the system's highlight.
    QPalette lp = m_lista->palette();
    lp.setColor(QPalette::Highlight, QApplication::palette().color(QPalette::Highlight));
    lp.setColor(QPalette::HighlightedText, QApplication::palette().color(QPalette::HighlightedText));
    m_lista->setPalette(lp);
    QDialog::showEvent(e);
    // Showing the window can settle its layout, so the footers are aligned again with the final
    // positions.
    lablecIgazitas();
    m_lista->setFocus();
}

void KimutatasAblak::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    lablecIgazitas();
}

// accept() and reject() both end here, and so do Esc and the title bar's close button through
// reject(), so the size is saved whichever way the window closes.
void KimutatasAblak::done(int r)
{
    AblakMeretMentes(this);
    QDialog::done(r);
}

} // namespace zsk
