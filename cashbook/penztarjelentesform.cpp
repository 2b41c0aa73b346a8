/*
 * Runs the window where the user enters a desk's cash count, sees it checked against the closing
 * balance and goes on to the report preview. Grid, footer and automatic fill share the counts of
 * one PenztarJelentes object, so no copy has to be kept in step. A typed count goes from the
 * editor through setData into that object, and the model's signal then repaints the footer. The
 * constructor has to find the desk before anything is built, since the widgets read from that
 * object. On OK the switches are read back first, then the rules decide, and only then is the
 * report put together.
 */
#include "penztarjelentesform.h"

#include "db/beallitasok.h"
#include "db/naplo.h"
#include "db/munkamenet.h"
#include "db/sema.h"
#include "reports/elokep.h"
#include "reports/nyomtatas.h"
#include "settings/ablakmeret.h"
#include "settings/listakereses.h"
#include "settings/sugotemak.h"
#include "settings/szinsema.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

namespace {

// One source for the whole process, empty until veletlenForrasBeallitas sets it; while it is
// empty, automatikusValtas takes the clock-seeded source instead.
VeletlenForras &veletlenForras()
{
    static VeletlenForras f;
    return f;
}

// The count editor: digits only; Enter stores the count and the window moves on.
class DarabDelegalt : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Optional. It runs after the editor has stored its text and closed, so the callback is free
    // to move the current cell.
    std::function<void()> enterUtan;

    QWidget *createEditor(QWidget *szulo, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(szulo);
        e->setObjectName(QStringLiteral("DarabEdit"));
        // A sign or a separator cannot be typed, but the length is not limited here:
        // darabErtelmezes deals with counts that are too long.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return e;
    }
    void setEditorData(QWidget *e, const QModelIndex &i) const override
    {
        // The edit role gives the bare number; the display text carries " db" and would not be
        // digits only. The cast relies on createEditor making nothing but line edits.
        static_cast<QLineEdit *>(e)->setText(i.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *e, QAbstractItemModel *m, const QModelIndex &i) const override
    {
        m->setData(i, static_cast<QLineEdit *>(e)->text(), Qt::EditRole);
    }
    // The view installs the delegate as event filter on its editor, so `o` is the line edit being
    // typed in.
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(ev)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                auto *e = static_cast<QWidget *>(o);
                // The commit has to come before the close: it makes the view call setModelData,
                // which still reads the text from the editor.
                Q_EMIT commitData(e);
                Q_EMIT closeEditor(e, QAbstractItemDelegate::NoHint);
                if (enterUtan) enterUtan();
                // The key is used up here, so the base delegate does not commit and close a second
                // time.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(o, ev);
    }
};

const QColor kPirosHatter(0xff, 0xd0, 0xd0), kPirosSzoveg(0xa0, 0x00, 0x00);
const QColor kZoldHatter(0xd0, 0xf0, 0xd0), kZoldSzoveg(0x00, 0x70, 0x00);

} // namespace

// The cells of a table have no children, so a valid parent has no rows; the same holds for the
// columns.
int CimletModell::rowCount(const QModelIndex &p) const { return p.isValid() ? 0 : int(m_j.cimletek().size()); }

int CimletModell::columnCount(const QModelIndex &p) const { return p.isValid() ? 0 : 3; }

QVariant CimletModell::data(const QModelIndex &i, int szerep) const
{
    if (!i.isValid() || i.row() >= rowCount()) return {};
    const Cimlet &c = m_j.cimletek()[size_t(i.row())];
    const int tizedesek = m_j.penztar().tizedesek;
    switch (szerep) {
    case Qt::DisplayRole:
        switch (i.column()) {
        case 0: return SzamSzoveg(c.cimlet, tizedesek);
        case 1: return SzamSzoveg(Penz::egeszbol(c.darab), 0) + QStringLiteral(" db");
        // The amount is worked out on each call and not stored, so it follows the count by itself:
        // 3 pieces of 20 000 show 60 000. A product beyond the money range shows a text in place
        // of a number.
        case 2: {
            const auto t = CimletSzorzat(c.cimlet, c.darab);
            return t ? SzamSzoveg(*t, tizedesek) : TulNagyOsszegSzoveg();
        }
        }
        break;
    case Qt::EditRole:
        if (i.column() == 1) return QString::number(c.darab);
        break;
    case Qt::TextAlignmentRole: return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The fixed light grey goes with the fixed black text below; changing only one of them
        // could make the denominations hard to read under some palettes.
        if (i.column() == 0) return QColor(0xe4, 0xe4, 0xe4);
        break;
    case Qt::ForegroundRole:
        if (i.column() == 0) return QColor(Qt::black);
        break;
    }
    return {};
}

// Only the count column takes input. The text is turned into a number by the rules object, so
// "12345678", being 8 characters long, is stored as 0.
bool CimletModell::setData(const QModelIndex &i, const QVariant &ertek, int szerep)
{
    if (!i.isValid() || i.column() != 1 || szerep != Qt::EditRole) return false;
    m_j.darabBeallitas(i.row(), PenztarJelentes::darabErtelmezes(ertek.toString()));
    // Column 2 is announced along with the count because its amount is derived from it.
    Q_EMIT dataChanged(index(i.row(), 1), index(i.row(), 2));
    Q_EMIT darabValtozott();
    return true;
}

Qt::ItemFlags CimletModell::flags(const QModelIndex &i) const
{
    if (!i.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (i.column() == 1) f |= Qt::ItemIsEditable;
    return f;
}

QVariant CimletModell::headerData(int s, Qt::Orientation o, int szerep) const
{
    if (o != Qt::Horizontal || szerep != Qt::DisplayRole) return QAbstractTableModel::headerData(s, o, szerep);
    switch (s) {
    case 0: return QStringLiteral("Címlet");
    case 1: return QStringLiteral("Darab");
    case 2: return QStringLiteral("Összeg");
    }
    return {};
}

// For counts changed behind the model's back. A reset drops the view's current cell and does not
// emit darabValtozott, so the caller has to select a cell and refresh the footer itself.
void CimletModell::ujratoltes()
{
    beginResetModel();
    endResetModel();
}

// Applies to windows already open too, from their next automatic fill; an empty function brings
// back the clock-seeded source.
void TPenztarjelentesForm::veletlenForrasBeallitas(VeletlenForras f) { veletlenForras() = std::move(f); }

TPenztarjelentesForm::TPenztarjelentesForm(Munkamenet &m, PenztarJelentesAdat adat, QWidget *szulo)
    : AlapDialog(QString(), SugoTema(Sugo::Penztarjelentes), szulo), m_m(m)
{
    setObjectName(QStringLiteral("PenztarjelentesForm"));
    PenztarBeallitas b;
    if (!b.betoltes(m.ceges(), m.be.penztarId, false)) {
        // A dialog cannot be ended before its event loop runs, so the rejection waits for the
        // first turn of the loop. m_j stays null on this path, which is why the destructor and
        // showEvent look at m_megnyithato first.
        QTimer::singleShot(0, this, [this] { QDialog::reject(); });
        return;
    }
    m_j = std::make_unique<PenztarJelentes>(*b.sor(), std::move(adat));
    cimBeallitas(m_j->ablakCim());
    felepites();
    enterNavigacioBeallitas(m_m.enterNavigacio);
    // Comes after felepites, whose closing resize would otherwise overwrite the stored size.
    AblakMeretBetoltes(this);
    m_megnyithato = true;
}

TPenztarjelentesForm::~TPenztarjelentesForm()
{
    // A window that was never built has no size worth keeping, and saving it would replace the
    // user's own.
    if (m_megnyithato) AblakMeretMentes(this);
}

// Builds the widgets, then restores the switches, then connects the signals; the order of the last
// two matters, as noted below.
void TPenztarjelentesForm::felepites()
{
    auto *fo = new QVBoxLayout(torzs());
    fo->setContentsMargins(18, 12, 18, 12);
    fo->setSpacing(8);
    fo->addWidget(new QLabel(QStringLiteral("Kérem, adja meg a címletek darabszámát!"), torzs()));
    auto *zaro = new QLabel(m_j->zaroSor(), torzs());
    zaro->setObjectName(QStringLiteral("ZaroEgyenlegLabel"));
    QFont vastag = zaro->font();
    vastag.setBold(true);
    zaro->setFont(vastag);
    fo->addWidget(zaro);

    // Page 0 is the count grid, page 1 the notice for a desk without denominations.
    m_racs = new QStackedWidget(torzs());
    auto *racsLap = new QWidget(m_racs);
    auto *rl = new QVBoxLayout(racsLap);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(0);
    m_modell = new CimletModell(*m_j, this);
    m_lista = new QTableView(racsLap);
    m_lista->setObjectName(QStringLiteral("CimletLista"));
    m_lista->setModel(m_modell);
    ListaNezetBeallitas(m_lista);
    // Set after ListaNezetBeallitas so that these choices have the last word: the count is entered
    // cell by cell, not by whole rows.
    m_lista->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
    m_lista->verticalHeader()->hide();
    m_lista->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto *delegalt = new DarabDelegalt(m_lista);
    delegalt->enterUtan = [this] {
        const QModelIndex i = m_lista->currentIndex();
        // On the last row the selection stays where it is.
        if (i.isValid() && i.row() + 1 < m_modell->rowCount()) m_lista->setCurrentIndex(m_modell->index(i.row() + 1, 1));
    };
    m_lista->setItemDelegateForColumn(1, delegalt);
    // Catches Enter while no editor is open; the delegate sees the key only inside its editor.
    m_lista->installEventFilter(this);
    rl->addWidget(m_lista, 1);
    auto *lablec = new QHBoxLayout;
    lablec->setContentsMargins(0, 0, 0, 0);
    lablec->addStretch(2);
    m_osszesen = new QLabel(racsLap);
    m_osszesen->setObjectName(QStringLiteral("OsszesenLabel"));
    m_osszesen->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_osszesen->setFont(vastag);
    // Without this the background colour set in lablecFrissites would not be painted.
    m_osszesen->setAutoFillBackground(true);
    m_osszesen->setContentsMargins(8, 3, 8, 3);
    lablec->addWidget(m_osszesen, 1);
    rl->addLayout(lablec);
    m_racs->addWidget(racsLap);

    auto *panel = new QLabel(QStringLiteral("<b>FIGYELEM!</b><br>")
                                 + QStringLiteral("A címletezés funkció jelenleg nem elérhető, mert a pénztár beállításainál nem sorolta fel "
                                                  "a kezelni kívánt címleteket!")
                                       .toHtmlEscaped(),
                             m_racs);
    panel->setObjectName(QStringLiteral("NincsCimletPanel"));
    panel->setWordWrap(true);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    panel->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    m_racs->addWidget(panel);
    fo->addWidget(m_racs, 1);

    auto *egyeb = new QGroupBox(QStringLiteral("Egyéb beállítások:"), torzs());
    auto *el = new QVBoxLayout(egyeb);
    auto kapcsolo = [egyeb, el](const char *felirat, const char *nev) {
        auto *c = new QCheckBox(QString::fromUtf8(felirat), egyeb);
        c->setObjectName(QString::fromLatin1(nev));
        el->addWidget(c);
        return c;
    };
    m_automatikus = kapcsolo("A program töltse ki automatikusan a címletezés táblázatot", "AutomatikusKapcsolo");
    m_nelkul = kapcsolo("Pénztárjelentés nyomtatása címletezés nélkül", "CimletezesNelkulKapcsolo");
    m_racsozas = kapcsolo("Sor segéd rácsozás", "RacsozasKapcsolo");
    m_satirozas = kapcsolo("Sor segéd satírozás", "SatirozasKapcsolo");
    fo->addWidget(egyeb);

    // The switches as the user left them last time.
    m_j->beallitasok = JelentesBeallitasok::betoltes();
    const JelentesBeallitasok &b = m_j->beallitasok;
    m_nelkul->setChecked(b.cimletezesNelkul);
    m_racsozas->setChecked(b.racsozas);
    m_satirozas->setChecked(b.satirozas);
    m_automatikus->setChecked(b.automatikus);
    if (!m_j->vanCimlet()) {
        // Nothing to fill: shown off whatever the stored choice, which stays for the other desks.
        m_racs->setCurrentIndex(1);
        m_automatikus->setChecked(false);
        m_automatikus->setEnabled(false);
        m_nelkul->setChecked(true);
        m_nelkul->setEnabled(false);
    } else if (b.automatikus) {
        // Called by hand because the toggled signal is not connected yet, so setChecked above has
        // filled nothing.
        automatikusValtas(true);
    }
    // Connected only now, so that restoring the stored switches does not start a fill.
    connect(m_automatikus, &QCheckBox::toggled, this, [this](bool be) { automatikusValtas(be); });
    connect(m_modell, &CimletModell::darabValtozott, this, [this] { lablecFrissites(); });
    lablecFrissites();
    // The first count is current from the start, so typing a digit opens its editor at once.
    if (m_modell->rowCount() > 0) m_lista->setCurrentIndex(m_modell->index(0, 1));
    resize(560, 600);
}

// Has to run after each change of the counts. The result is also kept as a property of the label,
// readable without looking at the colours.
void TPenztarjelentesForm::lablecFrissites()
{
    const bool egyezik = m_j->egyezik();
    m_osszesen->setText(m_j->osszesenSzoveg());
    m_osszesen->setProperty("egyezik", egyezik);
    QPalette p = m_osszesen->palette();
    p.setColor(QPalette::Window, egyezik ? kZoldHatter : kPirosHatter);
    p.setColor(QPalette::WindowText, egyezik ? kZoldSzoveg : kPirosSzoveg);
    m_osszesen->setPalette(p);
}

void TPenztarjelentesForm::automatikusValtas(bool be)
{
    // Switching the fill off leaves the counts as they are, for the user to correct by hand.
    if (!be || !m_j->vanCimlet()) return;
    m_j->automatikusKitoltes(veletlenForras() ? veletlenForras() : OraVeletlen());
    m_modell->ujratoltes();
    lablecFrissites();
    // The reset has cleared the current cell; row 0 exists because a desk without denominations
    // has returned above.
    m_lista->setCurrentIndex(m_modell->index(0, 1));
}

// Has to run before the rules' rendben, which stores the switches when the report may be printed.
void TPenztarjelentesForm::kapcsolokBeolvasasa()
{
    JelentesBeallitasok &b = m_j->beallitasok;
    // Forced on for a desk without denominations: the user's own choice is kept for the others.
    if (m_j->vanCimlet()) {
        b.cimletezesNelkul = m_nelkul->isChecked();
        b.automatikus = m_automatikus->isChecked();
    }
    b.racsozas = m_racsozas->isChecked();
    b.satirozas = m_satirozas->isChecked();
}

void TPenztarjelentesForm::rendben()
{
    kapcsolokBeolvasasa();
    if (!m_j->rendben()) {
        // The mismatch warning has been shown by now; the focus goes back to the counts to be
        // corrected.
        if (m_j->vanCimlet()) m_lista->setFocus();
        return;
    }
    // The report keeps a reference to the rules object, so it must not outlive this window; the
    // local variable ensures that.
    PenztarjelentesRiport r(*m_j);
    r.sor1 = BeallitasOlvasas(m_m.ceges(), QStringLiteral("Lista 1.sor"));
    r.sor2 = BeallitasOlvasas(m_m.ceges(), QStringLiteral("Lista 2.sor"));
    r.verzio = ProgramVerzio();
    // Read once and used twice, for the printed text and for the log event. A second query at
    // printing time could return a newer head than the one on the paper.
    const NaploFej fej = NaploFejLekerdezes(m_m.ceges());
    r.naploFej = JelentesNaploFejSzoveg(fej);
    BetutipusBeallitas(r);
    r.beallitas.dokumentumNev = JelentesDokumentumNev(*m_j);
    // Every copy that leaves the program, on paper or in a PDF file, is in the log with the head it shows.
    r.kiadva = [this, fej](const QString &hogyan) { JelentesNyomtatasNaplozas(m_m.ceges(), *m_j, fej, hogyan); };
    // Printed: the window has done its work; otherwise it stays for another try.
    if (RiportElokep(r)) accept();
}

// On the last row the key is not used up and goes on to the base dialog: with 5 denominations, row
// 4 fails the test 4 + 1 < 5.
bool TPenztarjelentesForm::eventFilter(QObject *o, QEvent *e)
{
    // Enter on a count moves to the next row, as after typing one (an open
    // editor has the focus and its own Enter handling).
    if (o == m_lista && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            const QModelIndex i = m_lista->currentIndex();
            if (i.isValid() && i.row() + 1 < m_modell->rowCount()) {
                m_lista->setCurrentIndex(m_modell->index(i.row() + 1, 1));
                return true;
            }
        }
    }
    return AlapDialog::eventFilter(o, e);
}

void TPenztarjelentesForm::showEvent(QShowEvent *e)
{
    AlapDialog::showEvent(e);
    if (!m_megnyithato) return;
    // With nothing to count, or with the counts filled in already, the next step is the OK button;
    // otherwise it is the grid.
    if (!m_j->vanCimlet() || m_automatikus->isChecked()) rendbenGomb()->setFocus();
    else m_lista->setFocus();
}

} // namespace zsk
