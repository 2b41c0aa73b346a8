/*
 * Shows one master data category at a time: choosing a tree item runs kategoria, which loads the
 * model, sets the column widths and shows or hides the controls that belong to that category. The
 * buttons, shortcuts, context menu and search box lead to the same few methods, and these find
 * their table through aktualis() and their record through the list's current row. Changes are
 * written by the editor, the import, the rate download or TorzsTorles, and frissites then reads
 * the table again and picks the row to stand on. The constructor must have created every widget
 * before the first category is chosen, because kategoria touches most of them.
 */
#include "torzsfoform.h"
#include "arfolyamletoltes.h"
#include "torzsimportform.h"
#include "torzsmodform.h"

#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/ora.h"
#include "reports/excel.h"
#include "settings/ablakkeret.h"
#include "settings/ablakmeret.h"
#include "settings/letiltas.h"
#include "settings/listakereses.h"
#include "settings/szinsema.h"
#include "settings/varakozo.h"
#include "settings/sugotemak.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zsk {

namespace {
} // namespace

// The model has the dialog as its Qt parent and is deleted with it.
TTorzsfoForm::TTorzsfoForm(Munkamenet &m, QWidget *szulo) : QDialog(szulo), m_m(m), m_modell(new TorzsModell(this))
{
    setObjectName(QStringLiteral("TorzsfoForm"));
    setWindowTitle(QStringLiteral("Törzsadatok karbantartása"));
    auto *fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);

    // The lambda reads m_letoltesPanel, which is created further down, so it must not be called
    // before that. The visible panel is the sign that the rates are shown, and it selects their
    // help topic.
    auto *fej = FejlecSav(this, QString(), &m_cim, [this] {
        return m_letoltesPanel->isVisible() ? SugoTema(Sugo::TorzsadatArfolyam) : SugoTema(Sugo::Torzsadatok);
    });
    fo->addWidget(fej);
    fo->addWidget(FejlecCsik(this));

    auto *test = new QHBoxLayout;
    test->setContentsMargins(12, 10, 12, 10);
    auto *bal = new QVBoxLayout;
    bal->addWidget(new QLabel(QStringLiteral("Válasszon kategóriát!"), this));
    m_fa = new QTreeWidget(this);
    m_fa->setObjectName(QStringLiteral("KategoriaFa"));
    m_fa->setHeaderHidden(true);
    m_fa->setRootIsDecorated(false);
    // The tree keeps its width whatever the list beside it needs.
    m_fa->setFixedWidth(std::max(170, m_fa->fontMetrics().horizontalAdvance(QStringLiteral("Válasszon kategóriát!")) + 24));
    // Added in the order of TorzsKategoriak, so that the index of a tree item is also the index of
    // its category.
    for (const TorzsKategoria &k : TorzsKategoriak()) new QTreeWidgetItem(m_fa, {k.nev});
    connect(m_fa, &QTreeWidget::currentItemChanged, this, [this] { kategoria(m_fa->indexOfTopLevelItem(m_fa->currentItem())); });
    bal->addWidget(m_fa);
    test->addLayout(bal);

    auto *jobb = new QVBoxLayout;
    auto *ks = new QHBoxLayout;
    ks->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    m_kereses = new QLineEdit(this);
    m_kereses->setObjectName(QStringLiteral("KeresesEdit"));
    m_kereses->setMaxLength(50);
    // textEdited fires for the user's typing only, so clearing the box from code starts no search.
    // Without a match the current row stays where it is.
    connect(m_kereses, &QLineEdit::textEdited, this, [this](const QString &s) {
        // The search runs in the column of the current cell, or in the first one when the list has
        // no current cell.
        const int oszlop = m_lista->currentIndex().isValid() ? m_lista->currentIndex().column() : 0;
        const int sor = m_modell->kereses(oszlop, s);
        if (sor >= 0) m_lista->setCurrentIndex(m_modell->index(sor, oszlop));
    });
    ks->addWidget(m_kereses);
    m_keresesInfo = new QLabel(this);
    m_keresesInfo->setObjectName(QStringLiteral("KeresesInfo"));
    ks->addWidget(m_keresesInfo, 1);
    jobb->addLayout(ks);
    m_lista = new QTableView(this);
    m_lista->setObjectName(QStringLiteral("TorzsLista"));
    m_lista->setModel(m_modell);
    ListaNezetBeallitas(m_lista);
    m_lista->setWordWrap(true);
    // setModel gives the view a new selection model, so this connection has to come after it. An
    // invalid index has row -1, for which azonosito gives 0 and the colour is removed.
    connect(m_lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { m_modell->aktualisBeallitas(m_modell->azonosito(i.row())); });
    m_keresesKezelo = new ListaKereses(m_lista, m_kereses, m_keresesInfo, this);
    m_keresesKezelo->modositas = [this] { modositas(); };
    m_keresesKezelo->belepes = [this] { keresesBelepes(); };
    m_lista->setContextMenuPolicy(Qt::CustomContextMenu);
    // The header reports the logical index, which still names the right model column after the
    // user has moved columns.
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logikai) { m_modell->sort(logikai); });
    connect(m_lista, &QTableView::doubleClicked, this, [this] {
        {
            // The inner block ends the life of this object before the list gets the focus back.
            Letiltas l(m_lista);
            modositas();
        }
        m_lista->setFocus();
    });
    // The position arrives in viewport coordinates, hence the mapping through the viewport. The
    // first entry is only a bold title with no action connected.
    connect(m_lista, &QTableView::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        QAction *cim = menu.addAction(QStringLiteral("Tételhez kapcsolódó műveletek:"));
        QFont f = cim->font();
        f.setBold(true);
        cim->setFont(f);
        MenuBillentyu(menu.addAction(QStringLiteral("Módosítás"), this, [this] { modositas(); }), QKeySequence(Qt::Key_Return));
        MenuBillentyu(menu.addAction(QStringLiteral("Törlés"), this, [this] { torles(); }), QKeySequence(Qt::CTRL | Qt::Key_Delete));
        menu.exec(m_lista->viewport()->mapToGlobal(p));
    });
    // The key is put together at each call, so the one handler serves every category and files the
    // layout under the one shown at that moment.
    auto layoutMentes = [this] { GridParameterMentes(m_lista, QStringLiteral("Torzsadatok_") + aktualis().komponens); };
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionMoved, this, layoutMentes);
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionResized, this, layoutMentes);
    jobb->addWidget(m_lista, 1);

    m_letoltesPanel = new QGroupBox(QStringLiteral("Árfolyamok frissítése"), this);
    m_letoltesPanel->setObjectName(QStringLiteral("LetoltesPanel"));
    // Two rows: the button and the year, then the check box with its whole text.
    auto *lpFo = new QVBoxLayout(m_letoltesPanel);
    auto *lp = new QHBoxLayout;
    lpFo->addLayout(lp);
    auto *letolt = new QPushButton(QStringLiteral("MNB árfolyamok letöltése internetről"), m_letoltesPanel);
    letolt->setObjectName(QStringLiteral("LetoltesGomb"));
    connect(letolt, &QPushButton::clicked, this, [this] { rateLetoltes(); });
    lp->addWidget(letolt);
    lp->addSpacing(16);
    lp->addWidget(new QLabel(QStringLiteral("Tárgyév:"), m_letoltesPanel));
    m_ev = new QComboBox(m_letoltesPanel);
    m_ev->setObjectName(QStringLiteral("EvCombo"));
    const int ev = ora().ma().year();
    // Offers the current year and the two before it: in 2024 these are 2022, 2023 and 2024, and
    // index 2 selects 2024. The number is also stored as item data, which rateLetoltes reads.
    for (int e = ev - 2; e <= ev; ++e) m_ev->addItem(QString::number(e), e);
    m_ev->setCurrentIndex(2);
    lp->addWidget(m_ev);
    m_automata = new QCheckBox(QStringLiteral("A program indulásakor mindig automatikusan töltse le az árfolyamokat"), m_letoltesPanel);
    m_automata->setObjectName(QStringLiteral("AutomataCheck"));
    // The setting is kept per user and per company, as the company id is part of its name.
    // kategoria has to read it under the same name.
    connect(m_automata, &QCheckBox::toggled, this, [this](bool be) {
        RegIras(Hatokor::Felhasznalo, QStringLiteral("ArfolyamImport"), QStringLiteral("Automatikus arfolyam frissites CEG") + QString::number(m_m.be.cegId),
                be ? QStringLiteral("1") : QStringLiteral("0"));
    });
    lp->addStretch(1);
    lpFo->addWidget(m_automata);
    jobb->addWidget(m_letoltesPanel);
    test->addLayout(jobb, 1);
    fo->addLayout(test, 1);

    auto *gombsor = new QFrame(this);
    gombsor->setObjectName(QStringLiteral("gombsor"));
    gombsor->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Gombsor));
    auto *gl = new QHBoxLayout(gombsor);
    gl->setContentsMargins(12, 8, 12, 8);
    auto gomb = [&](const char *felirat, const char *bill, const char *nev, QLabel **cimke = nullptr) {
        auto *o = new QVBoxLayout;
        auto *b = new QPushButton(QString::fromUtf8(felirat), gombsor);
        b->setObjectName(QString::fromLatin1(nev));
        // A push button in a QDialog is auto-default unless told otherwise and could then be
        // pressed by Enter, the key shown under Módosítás.
        b->setAutoDefault(false);
        auto *l = new QLabel(QString::fromLatin1(bill), gombsor);
        l->setAlignment(Qt::AlignHCenter);
        o->addWidget(b);
        o->addWidget(l);
        gl->addLayout(o);
        if (cimke) *cimke = l;
        return b;
    };
    connect(gomb("Új tétel", "Ins", "UjGomb"), &QPushButton::clicked, this, [this] { uj(); });
    connect(gomb("Módosítás", "Enter", "ModositasGomb"), &QPushButton::clicked, this, [this] { modositas(); });
    connect(gomb("Törlés", "Ctrl+Del", "TorlesGomb"), &QPushButton::clicked, this, [this] { torles(); });
    m_excel = gomb("Excelbe ment", "Alt+X", "ExcelGomb", &m_excelCimke);
    connect(m_excel, &QPushButton::clicked, this, [this] {
        if (m_modell->rowCount() == 0 || !JogEllenorzes(m_m, Jog::Torzs(TorzsTablaNev(aktualis().tabla), QStringLiteral("EXCELEXPORT")))) return;
        // The current-row colour belongs to the screen, not to the file.
        m_modell->aktualisBeallitas(0);
        ListaExcelbe(m_lista, QStringLiteral("Törzsadatok - ") + aktualis().nev, std::nullopt, m_kereses);
        if (m_modell->rowCount() > 0) m_lista->setCurrentIndex(m_modell->index(0, 0));
        // Set by hand, because currentRowChanged stays silent when the first row was already the
        // current one, and the colour removed for the export would not return.
        m_modell->aktualisBeallitas(m_modell->azonosito(m_lista->currentIndex().row()));
    });
    m_import = gomb("Excel import", "Alt+I", "ImportGomb", &m_importCimke);
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (!JogEllenorzes(m_m, Jog::Torzs(TorzsTablaNev(aktualis().tabla), QStringLiteral("EXCELIMPORT")))) return;
        TTorzsImportForm f(m_m, aktualis().tabla, this);
        // Only an accepted import reloads the list; it then stands on the first row.
        if (f.exec() == QDialog::Accepted) {
            frissites();
            m_lista->setFocus();
        }
    });
    gl->addStretch();
    connect(gomb("Frissítés", "F5", "FrissitesGomb"), &QPushButton::clicked, this, [this] { frissites(m_modell->azonosito(m_lista->currentIndex().row())); });
    connect(gomb("Bezárás", "Esc", "BezarasGomb"), &QPushButton::clicked, this, &QDialog::reject);
    fo->addWidget(gombsor);

    // The two Excel shortcuts test visibility first, since click() also works on a hidden button
    // and would otherwise start an export or import in a category that offers none.
    for (auto [k, f] : std::initializer_list<std::pair<QKeySequence, std::function<void()>>>{
             {QKeySequence(Qt::Key_Insert), [this] { uj(); }},
             {QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { torles(); }},
             {QKeySequence(Qt::Key_F5), [this] { frissites(m_modell->azonosito(m_lista->currentIndex().row())); }},
             {QKeySequence(Qt::ALT | Qt::Key_X), [this] { if (m_excel->isVisible()) m_excel->click(); }},
             {QKeySequence(Qt::ALT | Qt::Key_I), [this] { if (m_import->isVisible()) m_import->click(); }}}) {
        auto *s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, f);
    }
    // The smallest size is given for 96 dpi and scaled to the screen: at 144 dpi 702 by 511
    // becomes 1053 by 766.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    setMinimumSize(int(702 * dpi / 96), int(511 * dpi / 96));
    resize(900, 600);
    AblakMeretBetoltes(this);
    // Enter moves on from the tree, the year and the check box when the user asked for it.
    for (QWidget *w : std::initializer_list<QWidget *>{m_fa, m_ev, m_automata}) w->installEventFilter(this);
    // Choosing the first item fires currentItemChanged and so loads the first category. It stands
    // near the end because kategoria needs the list, the panel and the buttons.
    m_fa->setCurrentItem(m_fa->topLevelItem(0));
    m_fa->setFocus();
}

bool TTorzsfoForm::eventFilter(QObject *o, QEvent *e)
{
    // The comparison with the three widgets comes before the cast, so the object is known to be a
    // QWidget when EnterNavigacioBillentyu receives it.
    if (m_m.enterNavigacio && (o == m_fa || o == m_ev || o == m_automata) && EnterNavigacioBillentyu(static_cast<QWidget *>(o), e, [this] { focusNextChild(); }))
        return true;
    return QDialog::eventFilter(o, e);
}

TTorzsfoForm::~TTorzsfoForm() = default;

// Indexed without a check: m_kategoria starts at 0 and takes a new value only in kategoria, after
// the range test.
const TorzsKategoria &TTorzsfoForm::aktualis() const { return TorzsKategoriak()[size_t(m_kategoria)]; }

// Loads and shows a category. Called directly, it leaves the tree's selection alone; the tree
// handler calls it with the index of the chosen item.
void TTorzsfoForm::kategoria(int index)
{
    // The tree handler passes -1 when no item is current.
    if (index < 0 || index >= int(TorzsKategoriak().size())) return;
    const TorzsKategoria &k = TorzsKategoriak()[size_t(index)];
    const bool arfolyam = k.tabla == TorzsTabla::Arfolyam;
    try {
        // The same flag serves as the direction: rates start with the newest date, the other
        // categories run by name in ascending order.
        m_modell->betoltes(m_m.ceges(), k.tabla, arfolyam ? QStringLiteral("DATUM") : QStringLiteral("MEGNEVEZES"), arfolyam);
    } catch (...) {
        // The list could not be read (a lost connection): the category shown stays current.
        const QSignalBlocker b(m_fa);
        // The tree has already moved to the new item. Its signals are blocked while it is set
        // back, or this would start another load over the failed connection.
        m_fa->setCurrentItem(m_fa->topLevelItem(m_kategoria));
        throw;
    }
    // Changed only after a successful load, so aktualis() keeps naming the category whose rows are
    // in the model.
    m_kategoria = index;
    m_letoltesPanel->setVisible(arfolyam);
    if (arfolyam) {
        // Without the blocker, setChecked would fire toggled and write the value just read back to
        // the settings.
        const QSignalBlocker b(m_automata);
        m_automata->setChecked(RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("ArfolyamImport"),
                                          QStringLiteral("Automatikus arfolyam frissites CEG") + QString::number(m_m.be.cegId), QStringLiteral("0")) == u"1");
    }
    // Wide enough for the bold title and the sort mark as well ("Pénznem" of the rates is short).
    QFont cimBetu = m_lista->horizontalHeader()->font();
    cimBetu.setBold(true);
    const QFontMetrics cimMeret(cimBetu);
    for (int c = 0; c < m_modell->columnCount(); ++c) {
        const TorzsOszlop &o = m_modell->oszlopok()[size_t(c)];
        // The width in characters is turned into pixels and the title sets the lower limit. With
        // an average character of 7 pixels, 52 characters give 372, while 8 give only 64, where
        // the title can be the wider one.
        m_lista->setColumnWidth(c, std::max(o.szelesseg * m_lista->fontMetrics().averageCharWidth() + 8, cimMeret.horizontalAdvance(o.cim) + 28));
    }
    GridParameterBetoltes(m_lista, QStringLiteral("Torzsadatok_") + k.komponens);
    for (QWidget *w : std::initializer_list<QWidget *>{m_excel, m_import, m_excelCimke, m_importCimke}) w->setVisible(k.excel);
    m_cim->setText(windowTitle() + QStringLiteral(" (") + k.nev + u')');
    // The reset left the view without a current cell, so this fires currentRowChanged and colours
    // the first row.
    if (m_modell->rowCount() > 0) m_lista->setCurrentIndex(m_modell->index(0, 0));
}

// Reads the table again in its present order and stands on the record with the given ID; with 0,
// or when that record is gone, on the first row.
void TTorzsfoForm::frissites(qint64 keresett)
{
    // Read before the load, because the model reset clears the current index and the column would
    // be lost.
    const int oszlop = m_lista->currentIndex().isValid() ? m_lista->currentIndex().column() : 0;
    m_modell->betoltes(m_m.ceges(), aktualis().tabla, m_modell->rendezoMezo(), m_modell->csokkeno());
    const int sor = keresett ? m_modell->sorAzonositobol(keresett) : 0;
    if (m_modell->rowCount() > 0) m_lista->setCurrentIndex(m_modell->index(std::max(0, sor), oszlop));
}

// Opens the editor for a record, or for a new one when the ID is 0. True means it was accepted;
// the list is then reloaded and stands on the ID the editor reports, which also finds a new item.
bool TTorzsfoForm::szerkeszto(qint64 id)
{
    TTorzsModForm f(m_m, {aktualis().tabla, id, aktualis().egyes}, this);
    if (!f.megnyithato()) return false;
    if (f.exec() != QDialog::Accepted) return false;
    frissites(f.id());
    return true;
}

void TTorzsfoForm::uj()
{
    if (!JogEllenorzes(m_m, Jog::Torzs(TorzsTablaNev(aktualis().tabla), QStringLiteral("UJ")))) return;
    szerkeszto(0);
}

void TTorzsfoForm::modositas()
{
    const int sor = m_lista->currentIndex().row();
    const qint64 id = m_modell->azonosito(sor);
    // The desk check needs a real record, so it is left out for an empty list, where the ID would
    // be 0.
    if (aktualis().tabla == TorzsTabla::Penztarak && m_modell->rowCount() > 0 && !JogEllenorzes(m_m, Jog::TiltottPenztar(int(id)))) return;
    if (!JogEllenorzes(m_m, Jog::Torzs(TorzsTablaNev(aktualis().tabla), QStringLiteral("MODOSIT")))) return;
    // With nothing to modify, the command adds an item instead, and uj checks its own right as
    // well.
    if (m_modell->rowCount() == 0) {
        uj();
        return;
    }
    szerkeszto(id);
}

void TTorzsfoForm::torles()
{
    const int sor = m_lista->currentIndex().row();
    // The model still holds the deleted row here, so the neighbour's ID can be taken from it
    // before the reload. The next row is preferred: of 5 rows, deleting row 1 moves to old row 2,
    // deleting row 4 to row 3. After the only row the ID is 0.
    if (TorzsTorles(m_m, *m_modell, sor)) frissites(m_modell->azonosito(sor + 1 < m_modell->rowCount() ? sor + 1 : sor - 1));
}

void TTorzsfoForm::rateLetoltes()
{
    // Declared at function level, so that a downloader created below lives until the download has
    // ended. One set through letoltoBeallitas is used as it is and not deleted here.
    std::unique_ptr<NetkapoLetolto> sajat;
    Letolto *l = m_letolto;
    if (!l) {
        sajat = std::make_unique<NetkapoLetolto>(m_m.programMappa);
        l = sajat.get();
    }
    TVarakozoForm varakozo(this);
    // The list is read again only when the download reports success.
    if (ArfolyamLetoltesKezi(m_m, m_ev->currentData().toInt(), *l, varakozo.allapotSor())) frissites();
}

// Prepares the search box for the column of the current cell, either closing it with a warning or
// sorting the list by that column.
void TTorzsfoForm::keresesBelepes()
{
    const int oszlop = m_lista->currentIndex().isValid() ? m_lista->currentIndex().column() : 0;
    if (oszlop < 0 || oszlop >= m_modell->columnCount()) return;
    const TorzsOszlop &o = m_modell->oszlopok()[size_t(oszlop)];
    // This return also protects the loop below: sort ignores calculated columns, so the loop would
    // never end for one.
    if (o.szamitott) {
        m_kereses->setReadOnly(true);
        m_kereses->clear();
        m_keresesInfo->setText(QStringLiteral("(FIGYELEM! A(z) ") + o.cim + QStringLiteral(" oszlopban a keresés funkció nem használható!)"));
        return;
    }
    // Undoes the lock that an earlier visit from a calculated column may have left.
    m_kereses->setReadOnly(false);
    // A list already sorted by this column keeps its direction. Otherwise one call is enough,
    // since sort starts a new column ascending.
    if (o.mezo != m_modell->rendezoMezo()) {
        while (m_modell->rendezoMezo() != o.mezo || m_modell->csokkeno()) m_modell->sort(oszlop);
    }
    m_keresesInfo->setText(QStringLiteral("(Keresés ") + o.cim + QStringLiteral(" szerint.)"));
}

void TTorzsfoForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        SugoMegnyitas(m_letoltesPanel->isVisible() ? SugoTema(Sugo::TorzsadatArfolyam) : SugoTema(Sugo::Torzsadatok));
        return;
    }
    // While a search is active Escape stops here; passed on, it would make QDialog close the
    // window.
    if (e->key() == Qt::Key_Escape && m_keresesKezelo->aktiv()) return;
    QDialog::keyPressEvent(e);
}

void TTorzsfoForm::showEvent(QShowEvent *e)
{
    SzinekBeallitasa(this);
    QDialog::showEvent(e);
}

void TTorzsfoForm::done(int r)
{
    // Accepting and rejecting a QDialog both end in done, so saving the size here covers either
    // way of closing.
    AblakMeretMentes(this);
    QDialog::done(r);
}

} // namespace zsk
