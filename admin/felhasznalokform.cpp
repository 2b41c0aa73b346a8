/*
 * Builds the account list window and routes its buttons, shortcuts, context menu and double click
 * into a few shared operations. The accounts go from the system connection into the model, and the
 * view's current index is the only selection: the operations on an existing account look it up
 * through aktualis(). An accepted edit or a deletion ends in frissites(), which reads the list
 * again and finds the row by account ID, because row numbers and row pointers do not survive a
 * reload. After a refused permission the constructor stops early and the widget pointers stay
 * null, so megnyithato() has to be checked before anything else is used.
 */
#include "felhasznalokform.h"
#include "felhasznalokmodform.h"
#include "jogosultsagokform.h"

#include "db/munkamenet.h"
#include "settings/ablakkeret.h"
#include "settings/ablakmeret.h"
#include "settings/letiltas.h"
#include "settings/listakereses.h"
#include "settings/sugotemak.h"
#include "settings/szinsema.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

namespace {
const QString kElrendezes = QStringLiteral("Felhasználói fiókok karbantartása");
} // namespace

TFelhasznalokForm::TFelhasznalokForm(Munkamenet &m, QWidget *szulo) : QDialog(szulo), m_m(m), m_modell(new FelhasznaloModell(this))
{
    setObjectName(QStringLiteral("FelhasznalokForm"));
    setWindowTitle(QStringLiteral("Felhasználói fiókok karbantartása"));
    // This check stands before any widget is built or any account is read. The zero timer fires
    // once the event loop runs, since a dialog cannot be closed from inside its own constructor.
    if (!FelhasznaloKezelesEngedelyezett(m.be)) {
        // Shown by mistake all the same, it closes at once without having read anything.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto *fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);
    fo->addWidget(FejlecSav(this, windowTitle(), nullptr, [] { return SugoTema(Sugo::Felhasznalok); }));
    fo->addWidget(FejlecCsik(this));

    auto *test = new QVBoxLayout;
    test->setContentsMargins(12, 10, 12, 10);
    auto *ks = new QHBoxLayout;
    ks->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    m_kereses = new QLineEdit(this);
    m_kereses->setObjectName(QStringLiteral("KeresesEdit"));
    m_kereses->setMaxLength(50);
    // textEdited fires for typing only, so text set by the program does not move the selection.
    // Without a current index column() is -1, hence the lower bound of 0. A search without a match
    // leaves the current row where it was.
    connect(m_kereses, &QLineEdit::textEdited, this, [this](const QString &s) {
        const int oszlop = std::max(0, m_lista->currentIndex().column());
        const int sor = m_modell->kereses(oszlop, s);
        if (sor >= 0) m_lista->setCurrentIndex(m_modell->index(sor, oszlop));
    });
    ks->addWidget(m_kereses);
    m_keresesInfo = new QLabel(this);
    m_keresesInfo->setObjectName(QStringLiteral("KeresesInfo"));
    ks->addWidget(m_keresesInfo, 1);
    test->addLayout(ks);

    m_lista = new QTableView(this);
    m_lista->setObjectName(QStringLiteral("FelhasznaloLista"));
    m_lista->setModel(m_modell);
    ListaNezetBeallitas(m_lista);
    // The selection model exists only after setModel(), so this connection has to follow it. The
    // model is given the account's ID, not the row number, so the highlight stays with the account
    // when sorting moves it.
    connect(m_lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        const FelhasznaloSor *s = m_modell->sor(i.row());
        m_modell->aktualisBeallitas(s ? s->id : 0);
    });
    m_keresesKezelo = new ListaKereses(m_lista, m_kereses, m_keresesInfo, this);
    m_keresesKezelo->modositas = [this] { modositas(); };
    m_keresesKezelo->belepes = [this] { keresesBelepes(); };
    // The header reports the logical column, so a click sorts by the right field even after the
    // columns were dragged into another order.
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logikai) { m_modell->sort(logikai); });
    connect(m_lista, &QTableView::doubleClicked, this, [this] {
        {
            // The inner block ends the life of `l` before the focus is set below.
            Letiltas l(m_lista);
            modositas();
        }
        m_lista->setFocus();
    });
    m_lista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lista, &QTableView::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        // The first entry is only a heading: it is the default action for its look and has no
        // slot, so choosing it does nothing.
        menu.setDefaultAction(menu.addAction(QStringLiteral("Felhasználóhoz kapcsolódó műveletek:")));
        MenuBillentyu(menu.addAction(QStringLiteral("Módosítás"), this, [this] { modositas(); }), QKeySequence(Qt::Key_Return));
        MenuBillentyu(menu.addAction(QStringLiteral("Törlés"), this, [this] { torles(); }), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        menu.addSeparator();
        MenuBillentyu(menu.addAction(QStringLiteral("Jogosultság"), this, [this] { jogosultsag(); }), QKeySequence(Qt::ALT | Qt::Key_J));
        // A table view reports the click in viewport coordinates, so the viewport does the
        // conversion; the view itself would be off by the header's size.
        menu.exec(m_lista->viewport()->mapToGlobal(p));
    });
    auto layoutMentes = [this] { GridParameterMentes(m_lista, kElrendezes); };
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionMoved, this, layoutMentes);
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionResized, this, layoutMentes);
    test->addWidget(m_lista, 1);
    fo->addLayout(test, 1);

    auto *gombsor = new QFrame(this);
    gombsor->setObjectName(QStringLiteral("gombsor"));
    gombsor->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Gombsor));
    auto *gl = new QHBoxLayout(gombsor);
    gl->setContentsMargins(12, 8, 12, 8);
    // Puts a button above the label naming its key and returns the button for connecting.
    // autoDefault is off because QDialog would otherwise let Enter press a button while the list
    // should have that key.
    auto gomb = [&](const char *felirat, const char *bill, const char *nev) {
        auto *o = new QVBoxLayout;
        auto *b = new QPushButton(QString::fromUtf8(felirat), gombsor);
        b->setObjectName(QString::fromLatin1(nev));
        b->setAutoDefault(false);
        auto *l = new QLabel(QString::fromLatin1(bill), gombsor);
        l->setAlignment(Qt::AlignHCenter);
        o->addWidget(b);
        o->addWidget(l);
        gl->addLayout(o);
        return b;
    };
    connect(gomb("Új fiók", "Ins", "UjGomb"), &QPushButton::clicked, this, [this] { uj(); });
    connect(gomb("Módosítás", "Enter", "ModositasGomb"), &QPushButton::clicked, this, [this] { modositas(); });
    connect(gomb("Törlés", "Ctrl+Del", "TorlesGomb"), &QPushButton::clicked, this, [this] { torles(); });
    connect(gomb("Jogosultság", "Alt+J", "JogosultsagGomb"), &QPushButton::clicked, this, [this] { jogosultsag(); });
    gl->addStretch();
    connect(gomb("Frissítés", "F5", "FrissitesGomb"), &QPushButton::clicked, this, [this] { frissites(); });
    connect(gomb("Bezárás", "Esc", "BezarasGomb"), &QPushButton::clicked, this, &QDialog::reject);
    fo->addWidget(gombsor);

    // Esc needs no entry, as QDialog rejects on it by itself. connect() stores its own copy of
    // each function, so the temporary list may go after the loop.
    for (auto [k, f] : std::initializer_list<std::pair<QKeySequence, std::function<void()>>>{
             {QKeySequence(Qt::Key_Insert), [this] { uj(); }},
             {QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { torles(); }},
             {QKeySequence(Qt::ALT | Qt::Key_J), [this] { jogosultsag(); }},
             {QKeySequence(Qt::Key_F5), [this] { frissites(); }}}) {
        auto *s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, f);
    }

    // The sizes are meant for 96 dpi and grow with the screen: at 144 dpi 601 x 510 becomes 901 x
    // 765. The minimum is also the starting size until AblakMeretBetoltes runs.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    setMinimumSize(int(601 * dpi / 96), int(510 * dpi / 96));
    resize(minimumSize());
    AblakMeretBetoltes(this);
    m_modell->betoltes(m_m.rendszer());
    for (int c = 0; c < m_modell->columnCount(); ++c)
        m_lista->setColumnWidth(c, m_modell->oszlopSzelesseg(c) * m_lista->fontMetrics().averageCharWidth() + 8);
    GridParameterBetoltes(m_lista, kElrendezes);
    if (m_modell->rowCount() > 0) m_lista->setCurrentIndex(m_modell->index(0, 0));
    m_lista->setFocus();
    // Set last, so done() stores the window size only for a window that was fully built.
    m_megnyithato = true;
}

// The pointer leads into the model's vector and is valid only until the next reload or sort.
// Without a current index the row is -1 and the result is null.
const FelhasznaloSor *TFelhasznalokForm::aktualis() const { return m_modell->sor(m_lista->currentIndex().row()); }

// The ID is taken before betoltes(), which replaces the rows `a` points into. If the account is no
// longer in the list, the first row becomes current; an empty list gets no current index.
void TFelhasznalokForm::frissites(int keresett)
{
    const FelhasznaloSor *a = aktualis();
    if (keresett == 0 && a) keresett = a->id;
    const int oszlop = std::max(0, m_lista->currentIndex().column());
    m_modell->betoltes(m_m.rendszer());
    const int sor = m_modell->sorAzonositobol(keresett);
    if (m_modell->rowCount() > 0) m_lista->setCurrentIndex(m_modell->index(std::max(0, sor), oszlop));
}

void TFelhasznalokForm::szerkeszto(int id)
{
    TFelhasznalokModForm f(m_m.rendszer(), id, m_m.be.felhasznaloId, m_m.enterNavigacio, this);
    f.kiszolgalo(m_m.modul);
    if (!f.megnyithato() || f.exec() != QDialog::Accepted) return;
    // For a new account the editor has its ID by now, so the list lands on the new row.
    frissites(f.felhasznaloId());
    // The first account beside a password-less administrator: the login window
    // shows from now on and would let anyone in as the administrator.
    if (id == 0 && RendszergazdaJelszoNelkul(m_m.rendszer(), f.felhasznaloId()) && Kerdes(RendszergazdaJelszoKerdes())) {
        TFelhasznalokModForm rg(m_m.rendszer(), 1, m_m.be.felhasznaloId, m_m.enterNavigacio, this);
        if (rg.megnyithato()) rg.exec();
    }
}

void TFelhasznalokForm::uj() { szerkeszto(0); }

void TFelhasznalokForm::modositas()
{
    const FelhasznaloSor *a = aktualis();
    // Without a current row the ID is 0, which opens the editor for a new account.
    szerkeszto(a ? a->id : 0);
}

void TFelhasznalokForm::torles()
{
    const FelhasznaloSor *a = aktualis();
    if (!a) return;
    // A copy, because aktualis() points into the model while the deletion still has a question to
    // show.
    const FelhasznaloSor sor = *a;
    if (!FelhasznaloTorles(m_m.rendszer(), sor, m_m.modul.szerepkorModban())) return;
    // The list moves to the neighbour of the deleted account.
    const int i = m_modell->sorAzonositobol(sor.id);
    // The model still holds the deleted row here, so its neighbour can be found. Of five rows,
    // deleting row 2 moves to row 3 and deleting row 4, the last, to row 3; a single row gives
    // index -1 and no neighbour.
    const FelhasznaloSor *szomszed = m_modell->sor(i + 1 < m_modell->rowCount() ? i + 1 : i - 1);
    frissites(szomszed ? szomszed->id : 0);
}

void TFelhasznalokForm::jogosultsag()
{
    const FelhasznaloSor *a = aktualis();
    if (!a || !JogosultsagNyithato(*a)) return;
    TJogosultsagokForm f(m_m, a->id, a->teljesNev, this);
    if (f.megnyithato()) f.exec();
}

void TFelhasznalokForm::keresesBelepes()
{
    const int oszlop = std::max(0, m_lista->currentIndex().column());
    // Sorting by the searched column brings equal beginnings next to each other. A list already
    // sorted by it keeps its direction, even a descending one. The ID is remembered because
    // sorting changes the row numbers.
    if (m_modell->mezo(oszlop) != m_modell->rendezoMezo()) {
        const int id = aktualis() ? aktualis()->id : 0;
        m_modell->rendezesOszlopra(oszlop, false);
        const int sor = m_modell->sorAzonositobol(id);
        if (sor >= 0) m_lista->setCurrentIndex(m_modell->index(sor, oszlop));
    }
    m_keresesInfo->setText(QStringLiteral("(Keresés ") + m_modell->oszlopCim(oszlop) + QStringLiteral(" szerint.)"));
}

void TFelhasznalokForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        SugoMegnyitas(SugoTema(Sugo::Felhasznalok));
        return;
    }
    // While a search is active Esc must not reach QDialog, which would close the window.
    if (e->key() == Qt::Key_Escape && m_keresesKezelo && m_keresesKezelo->aktiv()) return;
    QDialog::keyPressEvent(e);
}

void TFelhasznalokForm::showEvent(QShowEvent *e)
{
    SzinekBeallitasa(this);
    QDialog::showEvent(e);
}

void TFelhasznalokForm::done(int r)
{
    // Accepting and rejecting both pass through here, so one place stores the size. A refused
    // window must not overwrite the stored one.
    if (m_megnyithato) AblakMeretMentes(this);
    QDialog::done(r);
}

} // namespace zsk
