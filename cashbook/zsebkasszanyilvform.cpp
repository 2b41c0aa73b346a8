/*
 * Shows the vouchers of one cash desk in a sortable, searchable, filterable table and starts the
 * work done on them: entry, editing, copying, deletion, reordering, import, printing and reports.
 * The register m_r holds the rows and figures, m_modell presents them to the table, and m_szures
 * carries the filter from the filter form to the register. The constructor only builds the window;
 * the list stays unfilled until frissites() runs. Actions that change vouchers end in frissites(),
 * which rebuilds the register, reloads the model, then sets columns, captions and selection in
 * that order.
 */
#include "zsebkasszanyilvform.h"
#include "naploform.h"

#include "arfolyam.h"
#include "bizonylatlistanyomtform.h"
#include "grafikonkimutform.h"
#include "penztarjelentesform.h"
#include "regisztermodell.h"
#include "sorszam.h"
#include "zsebkasszanyomtform.h"
#include "zsebkasszaszerkform.h"
#include "zsebkasszaszuresform.h"

#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "db/uzenet.h"
#include "masterdata/adatimportform.h"
#include "reports/excel.h"
#include "reports/modalis.h"
#include "settings/ablakkeret.h"
#include "settings/ablakmeret.h"
#include "settings/listakereses.h"
#include "settings/szinsema.h"
#include "settings/varakozo.h"
#include "settings/sugotemak.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zsk {

// The order of the steps matters. The model must exist before felepites() hands it to the table,
// and kimutatasokMenu() looks up a button that felepites() creates. AblakMeretBetoltes() comes
// last, after the default size of 1100 by 640 has been set.
TZsebkasszanyilvForm::TZsebkasszanyilvForm(Munkamenet &m, QWidget *szulo)
    : QDialog(szulo), m_m(m), m_r(m.ceges(), m.be.penztarId)
{
    setObjectName(QStringLiteral("ZsebkasszanyilvForm"));
    m_modell = new RegiszterModell(m_r, this);
    felepites();
    // When the desk cannot be read, the filter form gets an empty Penztar instead and the window
    // still opens.
    const auto p = PenztarOlvasas(m.ceges(), m.be.penztarId);
    m_szuresForm = new TZsebkasszaSzuresForm(m_m, m_szures, p.value_or(Penztar{}), this);
    m_szuresForm->Init();
    // Clearing comes before the starting values, which depend on today's date. The other way round
    // the clearing would run over values just set.
    m_szuresForm->SzuresTorlese();
    m_szuresForm->InduloElsoalaphelyzet(ora().ma());
    kimutatasokMenu();
    AblakMeretBetoltes(this);
}

TZsebkasszanyilvForm::~TZsebkasszanyilvForm() = default;

// Builds all widgets, menus and keys once. Nothing here depends on loaded rows; the texts that do
// are filled in later by feliratok().
void TZsebkasszanyilvForm::felepites()
{
    setWindowTitle(QStringLiteral("Zsebkassza áttekintése"));
    auto *fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);
    // FejlecSav gets the address of m_cim. feliratok() writes the title through that pointer
    // without a null test, so it must be set from here on.
    fo->addWidget(FejlecSav(this, QStringLiteral("Zsebkassza áttekintése"), &m_cim, [] { return SugoTema(Sugo::Zsebkassza); }));
    fo->addWidget(FejlecCsik(this));

    auto *test = new QVBoxLayout;
    test->setContentsMargins(12, 8, 12, 8);
    auto *felso = new QHBoxLayout;
    m_sorrend = new QLabel(this);
    m_sorrend->setObjectName(QStringLiteral("SorrendFelirat"));
    m_sorrend->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Link));
    m_sorrend->setCursor(Qt::PointingHandCursor);
    m_sorrend->setToolTip(QStringLiteral("A sorrend kiválasztása"));
    // A QLabel has no click signal, so eventFilter() watches this label and opens the order menu.
    m_sorrend->installEventFilter(this);
    felso->addWidget(m_sorrend);
    m_szurt = new QLabel(SzurtListaFelirat(), this);
    m_szurt->setObjectName(QStringLiteral("SzurtFelirat"));
    m_szurt->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Figyelem));
    // Its room stays when it is hidden, so the list does not jump.
    QSizePolicy szp = m_szurt->sizePolicy();
    szp.setRetainSizeWhenHidden(true);
    m_szurt->setSizePolicy(szp);
    felso->addSpacing(12);
    felso->addWidget(m_szurt);
    felso->addSpacing(12);
    m_lezarva = new QLabel(this);
    m_lezarva->setObjectName(QStringLiteral("LezarvaFelirat"));
    felso->addWidget(m_lezarva);
    felso->addStretch(1);
    felso->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    m_kereses = new QLineEdit(this);
    m_kereses->setObjectName(QStringLiteral("KeresesEdit"));
    m_kereses->setMaxLength(100);
    m_kereses->setMaximumWidth(220);
    // textEdited fires for typing only, not for setText(). The search runs in the column the list
    // is sorted by, and a negative row means no match, which leaves the selection where it was.
    connect(m_kereses, &QLineEdit::textEdited, this, [this](const QString &s) {
        const int sor = m_modell->kereses(m_r.rendezoOszlop(), s);
        if (sor >= 0) m_lista->setCurrentIndex(m_modell->index(sor, int(m_r.rendezoOszlop())));
    });
    felso->addWidget(m_kereses);
    m_keresesInfo = new QLabel(this);
    m_keresesInfo->setObjectName(QStringLiteral("KeresesInfo"));
    // As wide as its longest text, so the search field stays where it is.
    int infoSzelesseg = m_keresesInfo->fontMetrics().horizontalAdvance(ListaKereses::alapInfo());
    // Measures the notice for each column, the " (1)" included, and keeps the widest.
    // keresesBelepes() later writes these notices into the label.
    for (int c = 0; c < RegiszterOszlopDarab; ++c)
        infoSzelesseg = std::max(infoSzelesseg, m_keresesInfo->fontMetrics().horizontalAdvance(
                                                    QStringLiteral("(Keresés ") + RegiszterOszlopLeiras(RO(c)).felirat + QStringLiteral(" (1) szerint.)")));
    m_keresesInfo->setFixedWidth(infoSzelesseg + 8);
    felso->addWidget(m_keresesInfo);
    test->addLayout(felso);

    m_lista = new QTableView(this);
    m_lista->setObjectName(QStringLiteral("RegiszterLista"));
    m_lista->setModel(m_modell);
    ListaNezetBeallitas(m_lista);
    m_lista->setWordWrap(false);
    m_lista->verticalHeader()->setDefaultSectionSize(m_lista->fontMetrics().height() + 6);
    m_lista->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lista->verticalHeader()->hide();
    // The handler ties the list, the search field and the notice label together. It calls back
    // into this window through the two functions set below, so both belong to its setup.
    m_keresesKezelo = new ListaKereses(m_lista, m_kereses, m_keresesInfo, this);
    m_keresesKezelo->modositas = [this] { modositas(); };
    m_keresesKezelo->belepes = [this] { keresesBelepes(); };
    m_lista->setContextMenuPolicy(Qt::CustomContextMenu);
    // Logical header indexes are the RO values, so moving columns on the screen does not upset the
    // cast. Computed columns cannot be sorted. A click on the sorting column turns the direction
    // round, and a click on another column starts ascending: a first click on a new column gives
    // ascending, a second descending, a third ascending again.
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logikai) {
        const RO o = RO(logikai);
        if (RegiszterOszlopLeiras(o).szamitott) return;
        rendezes(o, o == m_r.rendezoOszlop() ? !m_r.csokkeno() : false);
    });
    connect(m_lista, &QTableView::doubleClicked, this, [this] { modositas(); });
    // Setting a model gives the view a new selection model, so this connection has to come after
    // setModel(). The model is told the voucher's id, not its row, and 0 stands for no current
    // voucher.
    connect(m_lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &i) {
        m_modell->aktualisBeallitas(i.isValid() ? m_r.sor(i.row()).id : 0);
    });
    // Saves the column layout under a key that contains the variant, so each variant keeps its own
    // widths and order. An empty m_valtozat blocks saving: that is the state before the first
    // layout and while oszlopokBeallitasa() moves and resizes sections, when these same signals
    // fire.
    auto layoutMentes = [this] {
        if (!m_valtozat.isEmpty()) GridParameterMentes(m_lista, QStringLiteral("Zsebkassza V2 ") + m_valtozat);
    };
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionMoved, this, layoutMentes);
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionResized, this, layoutMentes);
    connect(m_lista, &QTableView::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        QAction *cim = menu.addAction(QStringLiteral("Pénztárbizonylathoz kapcsolódó műveletek:"));
        QFont f = cim->font();
        f.setBold(true);
        cim->setFont(f);
        MenuBillentyu(menu.addAction(QStringLiteral("Módosítás"), this, [this] { modositas(); }), QKeySequence(Qt::Key_Return));
        MenuBillentyu(menu.addAction(QStringLiteral("Másolás"), this, [this] { masolas(); }), QKeySequence(Qt::CTRL | Qt::Key_Insert));
        MenuBillentyu(menu.addAction(szigoru() ? QStringLiteral("Rontás") : QStringLiteral("Törlés"), this, [this] { torlesVagyRontas(); }),
                      QKeySequence(Qt::CTRL | Qt::Key_Delete));
        MenuBillentyu(menu.addAction(QStringLiteral("Pénztárbizonylat nyomtatása"), this, [this] { bizonylatNyomtatas(); }),
                      QKeySequence(Qt::Key_F9));
        // The two reordering entries are offered here only when the desk has no separate numbering
        // and is not in strict mode. The menu is built anew at each opening, so it follows the
        // desk's present settings.
        if (!m_r.penztar().kulonSorszam && !szigoru()) {
            MenuBillentyu(menu.addAction(QStringLiteral("Időrendben eggyel korábbi"), this, [this] { sorrendCsere(true); }),
                          QKeySequence(Qt::CTRL | Qt::Key_PageUp));
            MenuBillentyu(menu.addAction(QStringLiteral("Időrendben eggyel későbbi"), this, [this] { sorrendCsere(false); }),
                          QKeySequence(Qt::CTRL | Qt::Key_PageDown));
        }
        MenuBillentyu(menu.addAction(TortenetFelirat(), this, [this] { tortenet(); }), QKeySequence(Qt::ALT | Qt::Key_T));
        menu.exec(m_lista->viewport()->mapToGlobal(p));
    });
    test->addWidget(m_lista, 1);

    // Period figures.
    auto *osszeg = new QGridLayout;
    auto cimke = [this](const QString &s) { return new QLabel(s, this); };
    // Value labels are bold and carry an object name by which they can be found. Their texts come
    // from feliratok().
    auto ertek = [this](const char *nev) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nev));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    m_nyitoCimke = cimke(QStringLiteral("Időszak nyitó:"));
    m_nyito = ertek("NyitoErtek");
    m_zaroCimke = cimke(QStringLiteral("Időszak záró:"));
    m_zaro = ertek("ZaroErtek");
    m_forgalom = ertek("ForgalomErtek");
    m_kerekitesCimke = cimke(QStringLiteral("Kerekítés:"));
    m_kerekites = ertek("KerekitesErtek");
    osszeg->addWidget(m_nyitoCimke, 0, 0);
    osszeg->addWidget(m_nyito, 0, 1);
    osszeg->addWidget(cimke(QStringLiteral("Időszak bevétel, kiadás, összesen:")), 0, 3);
    osszeg->addWidget(m_forgalom, 0, 4);
    osszeg->addWidget(m_zaroCimke, 1, 0);
    osszeg->addWidget(m_zaro, 1, 1);
    osszeg->addWidget(m_kerekitesCimke, 1, 3);
    osszeg->addWidget(m_kerekites, 1, 4);
    osszeg->setHorizontalSpacing(10);
    // Column 2 holds no widget and is just a gap between the two groups of figures. Column 5 is
    // empty too and takes the spare width, so the figures stay on the left.
    osszeg->setColumnMinimumWidth(2, 30);
    osszeg->setColumnStretch(5, 1);
    test->addLayout(osszeg);
    fo->addLayout(test, 1);

    // Buttons.
    auto *sav = new QFrame(this);
    sav->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Gombsor));
    auto *gombok = new QHBoxLayout(sav);
    gombok->setContentsMargins(12, 6, 12, 6);
    auto gomb = [&](const QString &felirat, const char *nev, const QString &billentyu) {
        auto *b = new QPushButton(felirat, sav);
        b->setObjectName(QString::fromLatin1(nev));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press one of them. Here Enter is meant for editing the selected voucher.
        b->setAutoDefault(false);
        b->setToolTip(billentyu);
        gombok->addWidget(b);
        return b;
    };
    auto *uj = gomb(QStringLiteral("Új tétel"), "UjGomb", QStringLiteral("Ins"));
    auto *ujMenu = new QMenu(uj);
    // The local button uj hides the method of the same name, so the call needs this->.
    MenuBillentyu(ujMenu->addAction(QStringLiteral("Új bevétel rögzítése"), this, [this] { this->uj(QStringLiteral("B")); }),
                  QKeySequence(Qt::ALT | Qt::Key_B));
    MenuBillentyu(ujMenu->addAction(QStringLiteral("Új kiadás rögzítése"), this, [this] { this->uj(QStringLiteral("K")); }),
                  QKeySequence(Qt::ALT | Qt::Key_K));
    uj->setMenu(ujMenu);
    connect(gomb(QStringLiteral("Módosítás"), "ModositasGomb", QStringLiteral("Enter")), &QPushButton::clicked, this, [this] { modositas(); });
    connect(gomb(QStringLiteral("Másolás"), "MasolasGomb", QStringLiteral("Ctrl+Ins")), &QPushButton::clicked, this, [this] { masolas(); });
    m_torles = gomb(QStringLiteral("Törlés"), "TorlesGomb", QStringLiteral("Ctrl+Del"));
    connect(m_torles, &QPushButton::clicked, this, [this] { torlesVagyRontas(); });
    connect(gomb(QStringLiteral("Szűrés"), "SzuresGomb", QStringLiteral("F4")), &QPushButton::clicked, this, [this] { szuresMegnyitas(); });
    m_szuresKi = gomb(QStringLiteral("Szűrés kikapcsolása"), "SzuresKiGomb", QStringLiteral("Shift+F4"));
    connect(m_szuresKi, &QPushButton::clicked, this, [this] { szuresKikapcsolas(); });
    connect(gomb(QStringLiteral("Frissítés"), "FrissitesGomb", QStringLiteral("F5")), &QPushButton::clicked, this, [this] { frissites(); });
    auto *nyomtatas = gomb(QStringLiteral("Nyomtatás"), "NyomtatasGomb", QStringLiteral("Alt+N"));
    auto *nyomtatasMenu = new QMenu(nyomtatas);
    nyomtatasMenu->setObjectName(QStringLiteral("NyomtatasMenu"));
    MenuBillentyu(nyomtatasMenu->addAction(QStringLiteral("Kiválasztott pénztárbizonylat nyomtatása"), this, [this] { bizonylatNyomtatas(); }),
                  QKeySequence(Qt::Key_F9));
    nyomtatasMenu->addAction(QStringLiteral("Táblázatban látható pénztárbizonylatok nyomtatása"), this, [this] { listaBizonylatNyomtatas(); });
    nyomtatas->setMenu(nyomtatasMenu);
    // The button gets its menu in kimutatasokMenu(), which finds it by this object name. The two
    // must be changed together.
    auto *kimutatasok = gomb(QStringLiteral("Kimutatások"), "KimutatasokGomb", QStringLiteral("Alt+U"));
    auto *egyeb = gomb(QStringLiteral("Egyéb"), "EgyebGomb", QStringLiteral("F12"));
    m_egyeb = new QMenu(egyeb);
    QMenu *sorrendMenu = m_egyeb->addMenu(QStringLiteral("Napon belüli sorrend állítása"));
    MenuBillentyu(sorrendMenu->addAction(QStringLiteral("Időrendben eggyel korábbi"), this, [this] { sorrendCsere(true); }),
                  QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    MenuBillentyu(sorrendMenu->addAction(QStringLiteral("Időrendben eggyel későbbi"), this, [this] { sorrendCsere(false); }),
                  QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    QAction *tortenetMenu = m_egyeb->addAction(TortenetFelirat(), this, [this] { tortenet(); });
    tortenetMenu->setObjectName(QStringLiteral("TortenetMenu"));
    tortenetMenu->setToolTip(QStringLiteral("Alt+T: a kijelölt bizonylat minden rögzítése, módosítása, rontása, törlése a változásnaplóból"));
    MenuBillentyu(tortenetMenu, QKeySequence(Qt::ALT | Qt::Key_T));
    m_egyeb->setToolTipsVisible(true);
    QMenu *fogadas = m_egyeb->addMenu(QStringLiteral("Adatfogadás külső rendszerből"));
    fogadas->addAction(QStringLiteral("Kimenő számlák (bevételek) beemelése"), this, [this] { adatfogadas(true); });
    fogadas->addAction(QStringLiteral("Bejövő számlák (kiadások) beemelése"), this, [this] { adatfogadas(false); });
    egyeb->setMenu(m_egyeb);
    connect(gomb(QStringLiteral("Excelbe ment"), "ExcelGomb", QStringLiteral("Alt+X")), &QPushButton::clicked, this, [this] { excelbe(); });
    gombok->addStretch(1);
    connect(gomb(QStringLiteral("Bezárás"), "BezarasGomb", QStringLiteral("Esc")), &QPushButton::clicked, this, [this] { reject(); });
    fo->addWidget(sav);

    // Window-wide keys. They repeat the keys shown in the tooltips and menu entries above, so a
    // changed key has to be changed in both places. Buttons with a menu open it by showMenu(),
    // while the rest call the same methods as the clicks do. The keys of the cash reports are
    // added in kimutatasokMenu().
    auto rovid = [this](const QKeySequence &k, std::function<void()> f) { AblakBillentyu(this, k, std::move(f)); };
    rovid(QKeySequence(Qt::Key_Insert), [uj] { uj->showMenu(); });
    rovid(QKeySequence(Qt::ALT | Qt::Key_B), [this] { this->uj(QStringLiteral("B")); });
    rovid(QKeySequence(Qt::ALT | Qt::Key_K), [this] { this->uj(QStringLiteral("K")); });
    rovid(QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { masolas(); });
    rovid(QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { torlesVagyRontas(); });
    rovid(QKeySequence(Qt::Key_F4), [this] { szuresMegnyitas(); });
    rovid(QKeySequence(Qt::SHIFT | Qt::Key_F4), [this] { szuresKikapcsolas(); });
    rovid(QKeySequence(Qt::Key_F5), [this] { frissites(); });
    rovid(QKeySequence(Qt::Key_F12), [egyeb] { egyeb->showMenu(); });
    rovid(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { sorrendCsere(true); });
    rovid(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { sorrendCsere(false); });
    rovid(QKeySequence(Qt::ALT | Qt::Key_X), [this] { excelbe(); });
    rovid(QKeySequence(Qt::Key_F9), [this] { bizonylatNyomtatas(); });
    rovid(QKeySequence(Qt::ALT | Qt::Key_N), [nyomtatas] { nyomtatas->showMenu(); });
    rovid(QKeySequence(Qt::ALT | Qt::Key_U), [kimutatasok] { kimutatasok->showMenu(); });
    rovid(QKeySequence(Qt::ALT | Qt::Key_T), [this] { tortenet(); });
    resize(1100, 640);
}

// Strict mode of the desk. It turns deletion into spoiling in torlesVagyRontas() and in the
// captions, and it makes modositas() refuse.
bool TZsebkasszanyilvForm::szigoru() const { return m_r.penztar().szigoru; }

QString TZsebkasszanyilvForm::TortenetFelirat() { return QStringLiteral("A bizonylat változástörténete"); }

// Opens the change history of the selected voucher, and does nothing without a selection. The list
// is not refreshed afterwards.
void TZsebkasszanyilvForm::tortenet()
{
    const RegiszterSor *s = kijelolt();
    if (!s) return;
    TBizonylatTortenetForm f(m_m, s->id, RegiszterSorszam(*s, m_r.penztar()), this);
    f.exec();
}

// Names the column set from three things: the local three-line entry setting ("0" when not set),
// whether the desk's currency is forint, and whether exchange rates are recorded. All three are
// looked up at each call, so a changed setting takes effect at the next frissites(). The result
// also becomes part of the key of the saved layout.
QString TZsebkasszanyilvForm::valtozat() const
{
    const Penztar &p = m_r.penztar();
    return RegiszterValtozat(HelyiBeallitas(QStringLiteral("3 soros rögzítés"), QStringLiteral("0")) == u"1", ForintPenznem(p.penznem),
                             ArfolyamRogzitesBekapcsolva(m_m.ceges()));
}

// Returns a pointer into the register's own rows, or null when nothing is selected or the current
// row lies beyond the register's count. Use it only until the rows are rebuilt or sorted; code
// that needs the voucher after frissites() or rendezes() keeps its id or a copy.
const RegiszterSor *TZsebkasszanyilvForm::kijelolt() const
{
    const QModelIndex i = m_lista->currentIndex();
    if (!i.isValid() || i.row() >= m_r.darab()) return nullptr;
    return &m_r.sor(i.row());
}

// Only runs the filter form. The list is not rebuilt here, so the caller follows a true result
// with frissites().
bool TZsebkasszanyilvForm::szuresElore()
{
    if (m_szuresForm->exec() != QDialog::Accepted) return false;
    return true;
}

// Picks the voucher to return to in this order: the id passed in, the selected voucher, then the
// id remembered from an earlier call. The choice is stored in m_mutatando at once, so it survives
// a rebuild that leaves nothing selected.
void TZsebkasszanyilvForm::frissites(qint64 keresett)
{
    if (keresett == 0) {
        if (const RegiszterSor *s = kijelolt()) keresett = s->id;
        else keresett = m_mutatando;
    }
    m_mutatando = keresett;
    // Read before the reload so the cursor can return to the same column. An invalid index has
    // column -1, which becomes 0.
    const int oszlop = std::max(0, m_lista->currentIndex().column());
    bool figyelmeztetes = false;
    bool megvan = false;
    {
        // The waiting window lives only inside this block, so it is gone before any of the
        // messages below appears.
        TVarakozoForm var(this);
        megvan = m_r.epites(m_szures, varakozas, &figyelmeztetes);
    }
    if (!megvan) {
        Figyelmeztetes(PenztarTorolveUzenet());
        return;
    }
    // The model is reloaded first, because the columns, the captions and the row lookup below all
    // work on the new content. The renumbering warning waits until the list is filled.
    m_modell->ujratoltes();
    oszlopokBeallitasa();
    feliratok();
    if (figyelmeztetes) Figyelmeztetes(AtsorszamozasFigyelmeztetes());
    // A voucher that is not in the list, for example because it is filtered out, has a negative
    // position. The cursor then goes to the end where the highest sort values are: row 0 when
    // descending, the last row when ascending, so row 11 of 12. With an empty list the position
    // stays negative and nothing is selected.
    int sor = m_r.pozicio(keresett);
    if (sor < 0 && m_r.darab() > 0) sor = m_r.csokkeno() ? 0 : m_r.darab() - 1;
    if (sor >= 0) {
        m_lista->setCurrentIndex(m_modell->index(sor, oszlop));
        m_lista->scrollTo(m_modell->index(sor, oszlop));
    }
}

// Lays out the columns for the present variant. With an unchanged variant it stops early, so a
// plain refresh keeps the widths and order the user has set.
void TZsebkasszanyilvForm::oszlopokBeallitasa()
{
    const QString v = valtozat();
    m_modell->valtozatBeallitas(v);
    if (v == m_valtozat) return;
    m_valtozat.clear(); // no saving while the layout is set up
    QHeaderView *h = m_lista->horizontalHeader();
    const std::vector<RegiszterOszlop> lathato = RegiszterOszlopok(v);
    const int betu = m_lista->fontMetrics().horizontalAdvance(u'0');
    // All columns are hidden first, then the wanted ones are shown and moved to places 0, 1, 2 and
    // so on. Columns with logical numbers 0, 2 and 5 end up side by side at 0, 1 and 2, with the
    // hidden ones behind them.
    for (int c = 0; c < RegiszterOszlopDarab; ++c) h->setSectionHidden(c, true);
    int hely = 0;
    for (const RegiszterOszlop &o : lathato) {
        const int c = int(o.azon);
        h->setSectionHidden(c, false);
        h->moveSection(h->visualIndex(c), hely++);
        // The width is the larger of the caption plus 16 pixels and the content width, counted in
        // digits with a minimum of 3, plus 12. With 7-pixel digits and a width of 10 the content
        // needs 82, so a 90-pixel caption wins with 106.
        const int felirat = m_lista->fontMetrics().horizontalAdvance(o.felirat) + 16;
        h->resizeSection(c, std::max(felirat, betu * std::max(o.szelesseg, 3) + 12));
    }
    // The saved layout is loaded over the defaults set above. Only then is m_valtozat filled in,
    // which allows saving again.
    GridParameterBetoltes(m_lista, QStringLiteral("Zsebkassza V2 ") + v);
    m_valtozat = v;
}

// Copies the register's figures and state into the labels. It has to run after each rebuild, since
// the labels do not follow the register by themselves.
void TZsebkasszanyilvForm::feliratok()
{
    const Penztar &p = m_r.penztar();
    const QString cim = QStringLiteral("Zsebkassza áttekintése - ") + p.megnevezes + QStringLiteral(" (") + QString::number(m_r.darab())
        + QStringLiteral(" tétel)");
    setWindowTitle(cim);
    m_cim->setText(cim);
    m_sorrend->setText(m_r.rendezesFelirat());
    m_szurt->setVisible(m_r.szurt());
    m_szurt->setToolTip(QStringLiteral("Szűrőfeltételek:\n") + m_r.leiras().join(u'\n'));
    m_szuresKi->setEnabled(m_r.szurt());
    m_lezarva->setText(m_r.lezarasFelirat());
    m_torles->setText(szigoru() ? QStringLiteral("Rontás") : QStringLiteral("Törlés"));
    // The opening and closing figures are shown only while csakDatum() holds. Their texts are set
    // either way, so they are right when the labels reappear.
    const bool datum = m_r.csakDatum();
    m_nyitoCimke->setVisible(datum);
    m_nyito->setVisible(datum);
    m_zaroCimke->setVisible(datum);
    m_zaro->setVisible(datum);
    m_nyito->setText(OsszegSzoveg(m_r.nyito(), p.tizedesek, p.penznem));
    m_zaro->setText(OsszegSzoveg(m_r.zaro(), p.tizedesek, p.penznem));
    // Three figures in one label: income, expense and their difference, so 500 and 200 are
    // followed by 300.
    m_forgalom->setText(OsszegSzoveg(m_r.bevetelOsszesen(), p.tizedesek, p.penznem) + QStringLiteral("   ")
                        + OsszegSzoveg(m_r.kiadasOsszesen(), p.tizedesek, p.penznem) + QStringLiteral("   ")
                        + OsszegSzoveg(m_r.bevetelOsszesen() - m_r.kiadasOsszesen(), p.tizedesek, p.penznem));
    const bool forint = ForintPenznem(p.penznem);
    m_kerekitesCimke->setVisible(forint);
    m_kerekites->setVisible(forint);
    m_kerekites->setText(OsszegSzoveg(m_r.kerekitesOsszesen(), p.tizedesek, p.penznem));
}

// Sorts the register without rebuilding it, so neither the filter nor the totals change. The
// voucher's id and the column are taken beforehand, because the same voucher usually stands in
// another row afterwards. If the id is not found, no row is selected here.
void TZsebkasszanyilvForm::rendezes(RO oszlop, bool csokkeno)
{
    const qint64 id = kijelolt() ? kijelolt()->id : 0;
    const int c = std::max(0, m_lista->currentIndex().column());
    m_r.rendezes(oszlop, csokkeno);
    m_modell->ujratoltes();
    m_sorrend->setText(m_r.rendezesFelirat());
    const int sor = m_r.pozicio(id);
    if (sor >= 0) {
        m_lista->setCurrentIndex(m_modell->index(sor, c));
        m_lista->scrollTo(m_modell->index(sor, c));
    }
}

// Offers both directions for each sortable column of the present variant. The captions come from
// the model, so they match the header above the list.
void TZsebkasszanyilvForm::sorrendMenu()
{
    QMenu menu(this);
    for (const RegiszterOszlop &o : RegiszterOszlopok(m_valtozat)) {
        if (o.szamitott) continue;
        const QString felirat = m_modell->headerData(int(o.azon), Qt::Horizontal, Qt::DisplayRole).toString();
        for (const bool csokkeno : {false, true}) {
            // o is captured by value because it refers to an element of a temporary list that is
            // gone by the time menu.exec() runs the action.
            QAction *a = menu.addAction(felirat + (csokkeno ? QStringLiteral(" (csökkenő)") : QStringLiteral(" (növekvő)")), this,
                                        [this, o, csokkeno] { rendezes(o.azon, csokkeno); });
            // The order in force is ticked.
            a->setCheckable(true);
            a->setChecked(o.azon == m_r.rendezoOszlop() && csokkeno == m_r.csokkeno());
        }
    }
    menu.exec(m_sorrend->mapToGlobal(QPoint(0, m_sorrend->height())));
}

// Enters a new voucher of the given type, "B" for income or "K" for expense. In the form's
// arguments the first number is the voucher to edit and the second the one to copy, so two zeros
// mean an empty new one. The refresh runs even when the form did not open; an id of 0 makes it
// keep the selection.
void TZsebkasszanyilvForm::uj(const QString &tipus)
{
    if (!JogEllenorzes(m_m, Jog::ZsebkasszaUj(tipus))) return;
    TZsebkasszaszerkForm f(m_m, {0, 0, tipus}, this);
    // valtozasUtan may be unset, and calling an empty std::function throws, hence the test.
    f.mentesUtan = [this] { if (valtozasUtan) valtozasUtan(); };
    if (f.megnyithato()) f.exec();
    frissites(f.utolsoMentett());
}

// The refusals come in a fixed order: strict mode, missing right, closed period, spoiled voucher.
// The first that applies is the only one reported.
void TZsebkasszanyilvForm::modositas()
{
    const RegiszterSor *s = kijelolt();
    if (!s) return;
    if (szigoru()) {
        Figyelmeztetes(SzigoruModFunkcioUzenet());
        return;
    }
    if (!JogEllenorzes(m_m, Jog::ZsebkasszaModositas(QString(s->tipus)))) return;
    if (m_r.lezart(*s)) {
        Figyelmeztetes(QStringLiteral("A kijelölt tétel lezárt időszakot érint, ezért nem módosítható!"));
        return;
    }
    if (s->rontott) {
        Figyelmeztetes(QStringLiteral("Lerontott tételt nem lehet módosítani, csak törölni!"));
        return;
    }
    // The id is kept because the refresh after the form rebuilds the rows that s points into.
    const qint64 id = s->id;
    TZsebkasszaszerkForm f(m_m, {id, 0, QString(s->tipus)}, this);
    f.mentesUtan = [this] { if (valtozasUtan) valtozasUtan(); };
    if (f.megnyithato()) f.exec();
    frissites(id);
}

// A copy is a new voucher, so it asks for the right to create one, not to modify. That is also why
// strict mode, a closed period or a spoiled source does not stop it here. The type is taken over
// from the source.
void TZsebkasszanyilvForm::masolas()
{
    const RegiszterSor *s = kijelolt();
    if (!s) return;
    if (!JogEllenorzes(m_m, Jog::ZsebkasszaUj(QString(s->tipus)))) return;
    TZsebkasszaszerkForm f(m_m, {0, s->id, QString(s->tipus)}, this);
    f.mentesUtan = [this] { if (valtozasUtan) valtozasUtan(); };
    if (f.megnyithato()) f.exec();
    frissites(f.utolsoMentett());
}

// Spoils the voucher in strict mode and deletes it otherwise. The right to delete is needed for
// both.
void TZsebkasszanyilvForm::torlesVagyRontas()
{
    const RegiszterSor *s = kijelolt();
    if (!s) return;
    if (!JogEllenorzes(m_m, Jog::ZsebkasszaTorol(QString(s->tipus)))) return;
    // A copy of the row, since sor.id is still needed after frissites() has replaced the rows.
    const RegiszterSor sor = *s;
    // The callback receives the title first, while Kerdes() takes the text first, so the arguments
    // are swapped here.
    const Kerdezo kerdes = [](const QString &cim, const QString &szoveg) { return Kerdes(szoveg, cim, false); };
    const RegiszterMuvelet e = szigoru() ? RegiszterRontas(m_m.ceges(), m_r.penztar(), sor, m_r.lezarva(), kerdes)
                                         : RegiszterTorles(m_m.ceges(), m_r.penztar(), sor, m_r.lezarva(), kerdes);
    // A cancelled question ends silently and a refusal ends after its message. Any other result
    // that is not Rendben shows its message too, but goes on to the refresh.
    if (e.allapot == RegiszterMuvelet::Megszakitva) return;
    if (e.allapot != RegiszterMuvelet::Rendben) {
        Figyelmeztetes(e.uzenet);
        if (e.allapot == RegiszterMuvelet::Elutasitva) return;
    }
    if (valtozasUtan) valtozasUtan();
    // After a deletion the cursor stays where the voucher was.
    const int hely = m_lista->currentIndex().row();
    frissites(sor.id);
    // When the voucher is gone, frissites() has put the cursor at one end of the list, and this
    // moves it back. Deleting row 4 of 10 selects row 4 again, and deleting row 9, the last, gives
    // clamp(9, 0, 8) = 8. The test for an empty list is needed because clamp must not get an upper
    // limit of -1.
    if (m_r.pozicio(sor.id) < 0 && m_r.darab() > 0)
        m_lista->setCurrentIndex(m_modell->index(std::clamp(hely, 0, m_r.darab() - 1), std::max(0, m_lista->currentIndex().column())));
}

// Moves the selected voucher one place earlier or later. A desk with separate numbering is refused
// at once. The right to modify is asked from inside SorszamCsere(), for the type it passes to the
// callback. A message may come with either result, but only a successful swap refreshes the list.
void TZsebkasszanyilvForm::sorrendCsere(bool korabbra)
{
    const RegiszterSor *s = kijelolt();
    if (!s) return;
    if (m_r.penztar().kulonSorszam) {
        Figyelmeztetes(NaponBeluliSorrendUzenet());
        return;
    }
    const qint64 id = s->id;
    const CsereEredmeny e = SorszamCsere(m_m.ceges(), m_r.penztarId(), id, s->buildno, korabbra,
                                         [this](const QString &t) { return JogEllenorzes(m_m, Jog::ZsebkasszaModositas(t)); },
                                         m_r.csakDatum());
    if (!e.uzenet.isEmpty()) Figyelmeztetes(e.uzenet);
    if (e.ok) frissites(id);
}

// Imports outgoing invoices as income ("B") or incoming ones as expense ("K"), each with its own
// right. The change callback runs once, after the import form is accepted.
void TZsebkasszanyilvForm::adatfogadas(bool kimeno)
{
    if (!JogEllenorzes(m_m, Jog::ZsebkasszaFogadas(kimeno ? QStringLiteral("B") : QStringLiteral("K")))) return;
    TAdatImportForm f(m_m, kimeno ? AdatImportMod::Kimeno : AdatImportMod::Bejovo, this);
    if (!f.megnyithato() || f.exec() != QDialog::Accepted) return;
    if (valtozasUtan) valtozasUtan();
    frissites();
}

// Cancelling leaves the list as it is. On acceptance frissites() builds it from m_szures.
void TZsebkasszanyilvForm::szuresMegnyitas()
{
    if (m_szuresForm->exec() == QDialog::Accepted) frissites();
}

// Clears the filter without the date-based starting values that the constructor sets after its own
// clearing.
void TZsebkasszanyilvForm::szuresKikapcsolas()
{
    m_szuresForm->SzuresTorlese();
    frissites();
}

void TZsebkasszanyilvForm::excelbe()
{
    if (!JogEllenorzes(m_m, Jog::ZsebkasszalistaNyomtatas())) return;
    // The current-row colour belongs to the screen, not to the file.
    const qint64 aktualis = kijelolt() ? kijelolt()->id : 0;
    m_modell->aktualisBeallitas(0);
    ListaExcelbe(m_lista, QStringLiteral("Pénztárforgalom - ") + m_r.penztar().megnevezes, m_modell->osszesenSor(), m_kereses);
    m_modell->aktualisBeallitas(aktualis);
}

void TZsebkasszanyilvForm::bizonylatNyomtatas()
{
    const RegiszterSor *s = kijelolt();
    if (!s) return;
    if (!JogEllenorzes(m_m, Jog::ZsebkasszaBizonylatNyomtatas(QString(s->tipus)))) return;
    // The stored row is printed, so a voucher deleted on another workstation is caught.
    SzimplaBizonylatNyomtatas(m_m, s->id, true);
}

// Prints all listed vouchers, so the rights for both types are looked up quietly and weighed
// together with the filter. The result is one reason for refusal, or an empty text when printing
// may go on.
void TZsebkasszanyilvForm::listaBizonylatNyomtatas()
{
    if (m_r.darab() == 0) return;
    const QString akadaly = ListaBizonylatNyomtatasAkadaly(JogCsendes(m_m, Jog::ZsebkasszaBizonylatNyomtatas(QStringLiteral("B"))),
                                                           JogCsendes(m_m, Jog::ZsebkasszaBizonylatNyomtatas(QStringLiteral("K"))),
                                                           m_szures);
    if (!akadaly.isEmpty()) {
        Figyelmeztetes(akadaly);
        return;
    }
    TZsebkasszanyomtForm f(m_m, m_r, this);
    modalisFelulet().dialogusFuttatas(f);
}

void TZsebkasszanyilvForm::bizonylatLista()
{
    if (!JogEllenorzes(m_m, Jog::ZsebkasszalistaNyomtatas())) return;
    if (m_r.darab() == 0) return;
    TBizonylatlistanyomtForm f(m_m, m_r, this);
    modalisFelulet().dialogusFuttatas(f);
}

// Fills the report button made by felepites(). findChild() returns null for an unknown name and
// the result is used untested, so the object name must match.
void TZsebkasszanyilvForm::kimutatasokMenu()
{
    auto *gomb = findChild<QPushButton *>(QStringLiteral("KimutatasokGomb"));
    gomb->setEnabled(true);
    gomb->setToolTip(QStringLiteral("Alt+U"));
    auto *menu = new QMenu(gomb);
    menu->setObjectName(QStringLiteral("KimutatasokMenu"));
    menu->setToolTipsVisible(true);
    MenuBillentyu(menu->addAction(QStringLiteral("Időszaki pénztárjelentés"), this, [this] { penztarJelentes(false); }),
                  QKeySequence(Qt::SHIFT | Qt::Key_F9));
    MenuBillentyu(menu->addAction(QStringLiteral("Napi pénztárjelentés"), this, [this] { penztarJelentes(true); }),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9));
    menu->addAction(QStringLiteral("Grafikonos kimutatások"), this, [this] { grafikon(); });
    menu->addAction(QStringLiteral("Bizonylat lista"), this, [this] { bizonylatLista(); });
    gomb->setMenu(menu);
    auto rovid = [this](const QKeySequence &k, std::function<void()> f) { AblakBillentyu(this, k, std::move(f)); };
    rovid(QKeySequence(Qt::SHIFT | Qt::Key_F9), [this] { penztarJelentes(false); });
    rovid(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9), [this] { penztarJelentes(true); });
}

void TZsebkasszanyilvForm::grafikon()
{
    if (!JogEllenorzes(m_m, Jog::GrafikonBelep())) return;
    // The register's desk only, in its own currency.
    TGrafikonKimutForm f(m_m, QStringLiteral("NORMAL"), QStringLiteral("ZsebkasszanyilvForm"), this);
    modalisFelulet().dialogusFuttatas(f);
}

// The daily report needs a filter of exactly one day. A range from the 1st to the 31st, or one
// without a start date, first opens the filter form; if both ends are the 5th, it goes straight
// on.
void TZsebkasszanyilvForm::penztarJelentes(bool napi)
{
    if (!JogEllenorzes(m_m, Jog::ZsebkasszaJelentesnyomtatas())) return;
    // PDF output counts as an installed printer, so there is always one.
    if (napi && (!m_szures.tol.isValid() || m_szures.tol != m_szures.ig)) {
        Figyelmeztetes(QStringLiteral("A napi pénztárjelentés nyomtatásához először szűrje be a listát a kívánt napra!"));
        // The flag is on only while the filter form runs. It is taken back before the result is
        // looked at, so a cancelled form does not leave it set for the next ordinary filtering.
        m_szures.egyNapos = true;
        const int r = modalisFelulet().dialogusFuttatas(*m_szuresForm);
        m_szures.egyNapos = false;
        if (r != QDialog::Accepted) return;
        // The report takes its data from the register, so the new filter has to be loaded into it
        // first.
        frissites();
    }
    if (const QString akadaly = m_r.jelentesAkadaly(m_szures); !akadaly.isEmpty()) {
        Figyelmeztetes(akadaly);
        return;
    }
    TPenztarjelentesForm f(m_m, JelentesAdatRegiszterbol(m_r, m_szures.tol, m_szures.ig, !napi), this);
    if (f.megnyithato()) modalisFelulet().dialogusFuttatas(f);
}

// Prepares the search for the column the cursor is in. A computed column cannot be searched, so
// the field becomes read-only and the notice says why.
void TZsebkasszanyilvForm::keresesBelepes()
{
    const int c = std::max(0, m_lista->currentIndex().column());
    const RO o = RO(c);
    const QString felirat = m_modell->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    if (RegiszterOszlopLeiras(o).szamitott) {
        m_keresesInfo->setText(QStringLiteral("(FIGYELEM! A(z) ") + felirat + QStringLiteral(" oszlopban a keresés funkció nem használható!)"));
        m_kereses->setReadOnly(true);
        return;
    }
    // Undoes the read-only state left by an earlier visit to a computed column. The search works
    // in the sorting column, so the list is sorted ascending by this one unless it already is.
    m_kereses->setReadOnly(false);
    if (o != m_r.rendezoOszlop() || m_r.csokkeno()) rendezes(o, false);
    m_keresesInfo->setText(QStringLiteral("(Keresés ") + felirat + QStringLiteral(" szerint.)"));
}

// Opens the order menu when the mouse button is released over the order label. Returning true ends
// the handling of that event; everything else goes to QDialog.
bool TZsebkasszanyilvForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_sorrend && e->type() == QEvent::MouseButtonRelease) {
        sorrendMenu();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TZsebkasszanyilvForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        SugoMegnyitas(SugoTema(Sugo::Zsebkassza));
        return;
    }
    // QDialog closes the window on Esc. While the search handler is active the key is swallowed
    // here, so it does not close the register as well.
    if (e->key() == Qt::Key_Escape && m_keresesKezelo->aktiv()) return;
    QDialog::keyPressEvent(e);
}

void TZsebkasszanyilvForm::showEvent(QShowEvent *e)
{
    SzinekBeallitasa(this);
    QDialog::showEvent(e);
    // Scrolled before the window had its size the last row would stand under the scroll bar.
    QTimer::singleShot(0, this, [this] {
        if (m_lista->currentIndex().isValid()) m_lista->scrollTo(m_lista->currentIndex());
    });
    m_lista->setFocus();
}

// accept() and reject() both end here, so the window size is saved whichever way the dialog is
// closed.
void TZsebkasszanyilvForm::done(int r)
{
    AblakMeretMentes(this);
    QDialog::done(r);
}

} // namespace zsk
