/*
 * Shows the company list in a dialog and runs the work on a chosen company from it: create, edit,
 * delete, back up, restore, move, and the server rights. Buttons, shortcuts and the list's own
 * signals lead to the same handful of methods; these ask the user, call the functions that do the
 * work, then reload through frissites, which also puts the current row back. The current row of
 * the table is the shared state: aktualis reads the company from it. Where the program cannot go
 * on with its open data, m_ujrainditas is set before reject, so the caller can read it once the
 * dialog has ended.
 */
#include "cegekform.h"
#include "athelyezesform.h"
#include "cegekmodform.h"
#include "kiszolgalojogok.h"

#include "db/rekord.h"
#include "settings/ablakkeret.h"
#include "settings/ablakmeret.h"
#include "settings/letiltas.h"
#include "settings/listakereses.h"
#include "settings/sugotemak.h"
#include "settings/szinsema.h"
#include "settings/varakozo.h"

#include <QCursor>
#include <QFileDialog>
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
#include <QVBoxLayout>

namespace zsk {

namespace {

// Key of the stored column layout. Saving and loading must use the same text, so changing it loses
// sight of the layouts users already have.
const QString kLista = QStringLiteral("Cégek karbantartása V2");
const QString kSugo = SugoTema(Sugo::Cegek);

} // namespace

// The order of the steps matters: the model and view come first, then the signals, then the stored
// layout, and last the first load. The widgets and the model are children of the dialog, so Qt
// deletes them with it.
TCegekForm::TCegekForm(Munkamenet &m, QWidget *szulo) : QDialog(szulo), m_m(m), m_modell(new CegekModell(this))
{
    setObjectName(QStringLiteral("CegekForm"));
    setWindowTitle(QStringLiteral("Cégek karbantartása"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *fo = new QVBoxLayout(this);
    fo->setContentsMargins(0, 0, 0, 0);
    fo->setSpacing(0);
    QLabel *cim = nullptr;
    fo->addWidget(FejlecSav(this, windowTitle(), &cim, [] { return kSugo; }));
    fo->addWidget(FejlecCsik(this));

    auto *test = new QVBoxLayout;
    test->setContentsMargins(12, 10, 12, 10);
    auto *ks = new QHBoxLayout;
    ks->addWidget(new QLabel(QStringLiteral("Keresés:"), this));
    m_kereses = new QLineEdit(this);
    m_kereses->setObjectName(QStringLiteral("KeresesEdit"));
    m_kereses->setMaxLength(50);
    // textEdited fires only for the user's typing, not for setText, so code may change the field
    // without moving the list. The search runs in the current cell's column, or in column 0 when
    // there is no current cell; without a match the current row stays.
    connect(m_kereses, &QLineEdit::textEdited, this, [this](const QString &s) {
        const int oszlop = m_lista->currentIndex().isValid() ? m_lista->currentIndex().column() : 0;
        const int sor = m_modell->kereses(oszlop, s);
        if (sor >= 0) m_lista->setCurrentIndex(m_modell->index(sor, oszlop));
    });
    ks->addWidget(m_kereses);
    m_keresesInfo = new QLabel(this);
    m_keresesInfo->setObjectName(QStringLiteral("KeresesInfo"));
    ks->addWidget(m_keresesInfo, 1);
    test->addLayout(ks);

    m_lista = new QTableView(this);
    m_lista->setObjectName(QStringLiteral("CegekLista"));
    m_lista->setModel(m_modell);
    ListaNezetBeallitas(m_lista);
    m_lista->verticalHeader()->setDefaultSectionSize(m_lista->fontMetrics().height() + 8);
    // Widths are given in characters and turned into pixels: 20 characters at an average of 7
    // pixels give 20 * 7 + 8 = 148. This runs before sectionResized is connected below, so these
    // defaults are not saved over the user's stored layout.
    for (int c = 0; c < m_modell->columnCount(); ++c)
        m_lista->setColumnWidth(c, CegekModell::szelesseg(c) * m_lista->fontMetrics().averageCharWidth() + 8);
    m_keresesKezelo = new ListaKereses(m_lista, m_kereses, m_keresesInfo, this);
    m_keresesKezelo->modositas = [this] { modositas(); };
    m_keresesKezelo->belepes = [this] { keresesBelepes(); };
    // Sorting moves companies to other row numbers, so the ID is taken before it and the row
    // looked up again after it. An invalid current index has column -1, which std::max turns into
    // column 0.
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int oszlop) {
        const int id = m_modell->id(m_lista->currentIndex().row());
        m_modell->sort(oszlop);
        const int sor = m_modell->sorAzonositobol(id);
        if (sor >= 0) m_lista->setCurrentIndex(m_modell->index(sor, std::max(0, m_lista->currentIndex().column())));
    });
    connect(m_lista, &QTableView::doubleClicked, this, [this] { modositas(); });
    // setModel creates the view's selection model, so this connection has to come after it.
    // Another setModel call would bring a new selection model and leave this connection on the old
    // one.
    connect(m_lista->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) { m_modell->aktualisBeallitas(m_modell->id(i.row())); });
    // Each move or resize of a column saves the layout at once, so nothing is left to save when
    // the dialog closes.
    auto layoutMentes = [this] { GridParameterMentes(m_lista, kLista); };
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionMoved, this, layoutMentes);
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionResized, this, layoutMentes);
    test->addWidget(m_lista, 1);
    fo->addLayout(test, 1);

    auto *gombsor = new QFrame(this);
    gombsor->setObjectName(QStringLiteral("gombsor"));
    gombsor->setProperty(SzinSzerep::Tulajdonsag, QByteArray(SzinSzerep::Gombsor));
    auto *gl = new QHBoxLayout(gombsor);
    gl->setContentsMargins(12, 8, 12, 8);
    // Builds a button with its key written underneath and returns it for connecting. The label is
    // only text: the key itself works through the shortcuts below or the dialog's key handling.
    // `nev` becomes the object name, by which menu() finds the button it opens under, so the two
    // must agree.
    auto gomb = [&](const char *felirat, const char *bill, const char *nev) {
        auto *o = new QVBoxLayout;
        auto *b = new QPushButton(QString::fromUtf8(felirat), gombsor);
        b->setObjectName(QString::fromLatin1(nev));
        // The scheme's rounded buttons pad the caption by 14 pixels a side; the whole caption stays readable.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 2 * 14 + 6);
        // In a QDialog push buttons are auto-default, and Enter in the search field or the list
        // could press one of them.
        b->setAutoDefault(false);
        auto *l = new QLabel(QString::fromLatin1(bill), gombsor);
        l->setAlignment(Qt::AlignHCenter);
        o->addWidget(b);
        o->addWidget(l);
        gl->addLayout(o);
        return b;
    };
    connect(gomb("Új cég", "Ins", "UjGomb"), &QPushButton::clicked, this, [this] { uj(); });
    connect(gomb("Módosítás", "Enter", "ModositasGomb"), &QPushButton::clicked, this, [this] { modositas(); });
    connect(gomb("Törlés", "Ctrl+Del", "TorlesGomb"), &QPushButton::clicked, this, [this] { torles(); });
    gl->addSpacing(16);
    connect(gomb("Mentés", "Alt+M", "MentesGomb"), &QPushButton::clicked, this, [this] { mentes(); });
    connect(gomb("Visszatöltés", "Alt+V", "VisszatoltesGomb"), &QPushButton::clicked, this, [this] { visszatoltes(); });
    gl->addSpacing(16);
    connect(gomb("Áthelyezés", "Alt+H", "AthelyezesGomb"), &QPushButton::clicked, this, [this] { athelyezes(); });
    // On a server: every user's own login and the rights on the server itself.
    if (KiszolgaloiJogokElerheto(m_m))
        connect(gomb("Kiszolgálói jogok", "Alt+J", "KiszolgaloiJogokGomb"), &QPushButton::clicked, this, [this] { kiszolgaloiJogok(); });
    gl->addStretch();
    connect(gomb("Frissítés", "F5", "FrissitesGomb"), &QPushButton::clicked, this, [this] { frissites(); });
    connect(gomb("Bezárás", "Esc", "BezarasGomb"), &QPushButton::clicked, this, &QDialog::reject);
    fo->addWidget(gombsor);

    // Each shortcut calls the same method as its button. Alt+J is registered even when its button
    // was not created, which is why kiszolgaloiJogok checks the availability again.
    for (auto [k, f] : std::initializer_list<std::pair<QKeySequence, std::function<void()>>>{
             {QKeySequence(Qt::Key_Insert), [this] { uj(); }},
             {QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { torles(); }},
             {QKeySequence(Qt::ALT | Qt::Key_M), [this] { mentes(); }},
             {QKeySequence(Qt::ALT | Qt::Key_V), [this] { visszatoltes(); }},
             {QKeySequence(Qt::ALT | Qt::Key_H), [this] { athelyezes(); }},
             {QKeySequence(Qt::ALT | Qt::Key_J), [this] { kiszolgaloiJogok(); }},
             {QKeySequence(Qt::Key_F5), [this] { frissites(); }}}) {
        auto *s = new QShortcut(k, this);
        connect(s, &QShortcut::activated, this, f);
    }

    // The minimum is given for 96 dpi and scaled to the screen: at 120 dpi 661 x 510 becomes 826 x
    // 637, fractions cut off. Without a screen 96 is assumed.
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    setMinimumSize(int(661 * dpi / 96), int(510 * dpi / 96));
    // The default size comes first, so that a stored one loaded on the next line can replace it.
    resize(760, 560);
    AblakMeretBetoltes(this);
    GridParameterBetoltes(m_lista, kLista);
    // The list opens on the company in use; if it is not in the list, the first row becomes
    // current.
    frissites(m_m.be.cegId);
    m_lista->setFocus();
}

TCegekForm::~TCegekForm() = default;

// Without a current row the row number is -1, for which the model gives null. The result is a
// copy, so callers can keep it while a reload replaces the model's rows.
CegSor TCegekForm::aktualis() const
{
    const CegekModell::Sor *s = m_modell->sor(m_lista->currentIndex().row());
    return s ? s->ceg : CegSor{};
}

// The column and the company's ID are read before loading, because afterwards the same row number
// may belong to another company. A company that is no longer there gives row -1, which becomes row
// 0; an empty list gets no current row. The listener is told the count in either case, 0 included.
void TCegekForm::frissites(int keresett)
{
    const int oszlop = m_lista->currentIndex().isValid() ? m_lista->currentIndex().column() : 0;
    if (keresett == 0) keresett = aktualis().id;
    m_modell->betoltes(m_m.rendszer());
    const int sor = m_modell->sorAzonositobol(keresett);
    if (m_modell->rowCount() > 0) m_lista->setCurrentIndex(m_modell->index(std::max(0, sor), oszlop));
    if (listaBetoltve) listaBetoltve(m_modell->rowCount());
}

// Runs the editor for one company, 0 meaning a new one, and returns true only after an OK.
bool TCegekForm::szerkeszto(int id)
{
    TCegekModForm f(m_m.modul, id, m_m.enterNavigacio, this);
    // The company was gone when the editor tried to read it. The window is still run so that it
    // can finish by itself, and the reload then brings the list up to date.
    if (!f.betoltve()) {
        f.exec();
        frissites();
        return false;
    }
    if (f.exec() != QDialog::Accepted) return false;
    // The ID comes from the editor, not from the parameter: for a new company `id` is 0 and only
    // the form knows the number it was saved under.
    frissites(f.cegId());
    // The session holds its own copy of the name of the company in use. It is read again from the
    // database, then the log's context and the listener follow, in this order, so both find the
    // new name. This happens after each OK on that company, even if the name stayed the same.
    if (f.cegId() == m_m.be.cegId) {
        m_m.be.cegnev = CegnevLekerdezes(m_m.rendszer(), f.cegId());
        NaploKornyezetFrissites(m_m);
        if (aktualisCegAtnevezve) aktualisCegAtnevezve();
    }
    return true;
}

void TCegekForm::uj() { szerkeszto(0); }

void TCegekForm::modositas()
{
    // On an empty list there is nothing to modify, so the command starts a new company instead.
    if (m_modell->rowCount() == 0) {
        uj();
        return;
    }
    szerkeszto(aktualis().id);
}

void TCegekForm::torles()
{
    if (m_modell->rowCount() == 0) return;
    // The row number is taken before the deletion, and the model is not reloaded until frissites,
    // so the neighbours can still be looked up by it.
    const int sor = m_lista->currentIndex().row();
    if (!CegTorles(m_m.modul, aktualis(), m_m.be.cegId)) return;
    // The next company becomes current, or the previous one if the last row was deleted: with 5
    // rows, deleting row 1 moves to row 2's company, deleting row 4 to row 3's. With a single row
    // the index is -1 and the ID 0; frissites then looks for the deleted company, does not find it
    // and falls back to the first row, if there is one.
    frissites(m_modell->id(sor + 1 < m_modell->rowCount() ? sor + 1 : sor - 1));
}

// Returns the chosen path, or an empty string when the user cancels; the callers treat empty as an
// interrupted operation.
QString TCegekForm::fajl(const FajlKerdes &k)
{
    if (fajlValaszto) return fajlValaszto(k);
    QFileDialog d(this, k.cim, k.mappa, k.szuro);
    d.setObjectName(QStringLiteral("FajlDialogus"));
    d.setAcceptMode(k.mentes ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(k.mentes ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    d.setDefaultSuffix(k.kiterjesztes);
    if (!k.javasoltNev.isEmpty()) d.selectFile(k.javasoltNev);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().constFirst();
}

// Returns the index of the chosen item within `tetelek`, or -1 if the menu was closed without a
// choice. The list must not be empty, since its first item is made the default.
int TCegekForm::menu(const QStringList &tetelek, const QString &gombNev)
{
    if (menuValaszto) return menuValaszto(tetelek);
    QMenu mn(this);
    mn.setObjectName(QStringLiteral("ValasztoMenu"));
    for (const QString &t : tetelek) mn.addAction(t);
    mn.setDefaultAction(mn.actions().constFirst());
    mn.setActiveAction(mn.actions().constFirst());
    // Under the button the menu belongs to, also when a key opened it.
    const QWidget *gomb = findChild<QPushButton *>(gombNev);
    const QPoint hely = gomb ? gomb->mapToGlobal(QPoint(0, gomb->height())) : QCursor::pos();
    const QAction *a = mn.exec(hely, mn.actions().constFirst());
    // Actions were added in the order of `tetelek`, so an action's position is also the item's
    // index. The cast is needed only because indexOf takes a non-const pointer.
    return a ? int(mn.actions().indexOf(const_cast<QAction *>(a))) : -1;
}

void TCegekForm::mentes()
{
    if (m_modell->rowCount() == 0) return;
    // With a single company there is no choice to offer: the whole system is saved, which contains
    // that company too. Otherwise the menu decides, item 0 for the selected company and item 1 for
    // everything.
    bool rendszer = m_modell->rowCount() == 1;
    if (!rendszer) {
        const int v = menu({QStringLiteral("Kiválasztott cég adatainak elmentése"), QStringLiteral("Aktuális rendszerállapot (összes cég) elmentése")},
                           QStringLiteral("MentesGomb"));
        if (v < 0) return;
        rendszer = v == 1;
    }
    if (!rendszer) {
        const CegSor c = aktualis();
        if (!Kerdes(QStringLiteral("FIGYELEM!\r\rÖn a(z) ") + c.cegnev + QStringLiteral(" adatainak elmentésére készül!") + QStringLiteral("\r\r")
                        + QStringLiteral("Biztos benne, hogy szeretné elindítani a mentési folyamatot?"),
                    QStringLiteral("Figyelem")))
            return;
        const QString f = fajl({true, QStringLiteral("Mentés helye"), MentesUtvonal(), CegMentesJavasoltNev(c.cegnev),
                                QStringLiteral("Összes cégadat mentés fájl (*.grm)"), QStringLiteral("grm")});
        if (f.isEmpty()) {
            Tajekoztatas(QStringLiteral("Mentési folyamat megszakítva!"));
            return;
        }
        // The folder is remembered before the backup runs, so the next file dialog opens there
        // even if this backup fails.
        MentesUtvonalMentes(f);
        bool ok;
        {
            // The inner block ends the lock before the message below is shown. With the last
            // argument false the backup reports its errors itself, so a false result needs no
            // message here.
            Letiltas l(this);
            ok = AdatbazisMentes(m_m.modul, f, false, c.id, false);
        }
        if (ok) {
            Tajekoztatas(QStringLiteral("A mentés sikeresen befejeződött!"));
            // A successful company backup raises BUILDNO and sets UTOLSOMENTES in the company
            // table, so the rows in memory are out of date.
            frissites();
        }
        return;
    }
    if (!Kerdes(QStringLiteral("FIGYELEM!\r\rÖn a teljes rendszer elmentésére készül!\r"
                               "A teljes mentés magába foglalja az összes cég adatainak, valamint a rendszeradatbázis tartalmának mentését is!\r\r"
                               "A későbbi teljes visszatöltéshez a mentés folyamán létrehozott összes fájlra szükség lesz!\r\r"
                               "Biztos benne, hogy szeretné elindítani a mentési folyamatot?"),
                QStringLiteral("Figyelem")))
        return;
    const QString f = fajl({true, QStringLiteral("Mentés helye"), MentesUtvonal(), RendszerMentesJavasoltNev(),
                            QStringLiteral("Összes rendszermentés fájl (*.grs)"), QStringLiteral("grs")});
    if (f.isEmpty()) {
        Tajekoztatas(QStringLiteral("Mentési folyamat megszakítva!"));
        return;
    }
    MentesUtvonalMentes(f);
    // The companies to save are taken from the model, so it is reloaded first: one added on
    // another workstation since the last load would be left out of the set.
    frissites();
    bool ok;
    {
        Letiltas l(this);
        TVarakozoForm varakozo(this);
        varakozo.show();
        // Progress is reported before each company and once after the system file: 0, 1, 2 and
        // finally 3 of 3 for three companies.
        ok = RendszerMentes(m_m.modul, f, m_modell->cegek(), [&varakozo](int e, int max) { varakozo.folyamat(e, max); });
    }
    if (ok) {
        Tajekoztatas(QStringLiteral("A mentés sikeresen befejeződött!"));
        frissites();
    }
}

void TCegekForm::visszatoltes()
{
    // The menu appears for an empty list as well, because restoring a whole system needs no
    // existing company. Only the single-company branch needs a row, as its target.
    const int v = menu({QStringLiteral("Kiválasztott cég adatainak visszatöltése"), QStringLiteral("Korábbi rendszerállapot (összes cég) helyreállítása")},
                     QStringLiteral("VisszatoltesGomb"));
    if (v < 0) return;
    if (v == 0) {
        if (m_modell->rowCount() == 0) return;
        // This company's database is the one replaced, whatever database name the backup carries.
        // If the backup holds a different company name, VisszatoltesEllenorzes asks once more.
        const CegSor c = aktualis();
        if (!Kerdes(QStringLiteral("FIGYELEM!\r\rÖn a(z) ") + c.cegnev
                        + QStringLiteral(" adatainak fájlból történő visszatöltésére készül! A visszatöltés során a jelenlegi adatok felülírásra kerülnek!")
                        + QStringLiteral("\r\rAz adatok visszatöltését akkor ajánlott elindítani, amikor más felhasználók nem használják a programot ebbe a cégbe bejelentkezve!")
                        + QStringLiteral("\r\r") + QStringLiteral("Biztos benne, hogy szeretné felülírni az eddigi adatokat?"),
                    QStringLiteral("Figyelem")))
            return;
        // The filter also accepts ._grm names; InfoFajlUt looks for their information file under
        // ._gri, so x._grm goes with x._gri.
        const QString f = fajl({false, QStringLiteral("Visszatölteni kívánt állomány megadása"), MentesUtvonal(), QString(),
                                QStringLiteral("Összes cégadat mentés fájl (*.grm *._grm)"), QStringLiteral("grm")});
        if (f.isEmpty()) {
            Tajekoztatas(QStringLiteral("Visszatöltési folyamat megszakítva!"));
            return;
        }
        MentesUtvonalMentes(f);
        // For the company in use the restore has to close the program's own connection before the
        // swap, and a success then ends the dialog with a restart.
        const bool hasznalt = c.id == m_m.be.cegId;
        bool ok;
        {
            Letiltas l(this);
            ok = AdatbazisVisszatoltes(m_m.modul, f, c, hasznalt);
        }
        // The restore shows its own messages and reconnects the company in use if the swap fails,
        // so the dialog can simply stay open.
        if (!ok) return;
        Tajekoztatas(QStringLiteral("A visszatöltés sikeresen befejeződött!"));
        if (hasznalt) {
            Tajekoztatas(QStringLiteral("A visszatöltés után a program azonnali újraindítása szükséges!"));
            m_ujrainditas = true;
            reject();
            return;
        }
        frissites();
        return;
    }
    if (!Kerdes(QStringLiteral("FIGYELEM!\r\rÖn egy korábbi rendszerállapot helyreállítására készül!\r"
                               "A korábbi rendszerállapot helyreállításával a jelenlegi adatok az összes cégben el fognak veszni!")
                    + QStringLiteral("\r\rKérjük a visszatöltést csak akkor indítsa el, ha más felhasználók jelenleg nem használják a programot!")
                    + QStringLiteral("\r\r")
                    + QStringLiteral("Biztos benne, hogy szeretné felülírni az eddigi összes adatot a korábbi rendszerállapot szerint?"),
                QStringLiteral("Figyelem")))
        return;
    const QString f = fajl({false, QStringLiteral("Visszatölteni kívánt állomány megadása"), MentesUtvonal(), QString(),
                            QStringLiteral("Összes rendszermentés fájl (*.grs)"), QStringLiteral("grs")});
    if (f.isEmpty()) {
        Tajekoztatas(QStringLiteral("Visszatöltési folyamat megszakítva!"));
        return;
    }
    MentesUtvonalMentes(f);
    bool ok;
    {
        Letiltas l(this);
        TVarakozoForm varakozo(this);
        ok = RendszerVisszatoltes(m_m.modul, f, varakozo.allapotSor(), [&varakozo](int e, int max) { varakozo.folyamat(e, max); });
    }
    if (ok) Tajekoztatas(QStringLiteral("A visszatöltés sikeresen befejeződött!"));
    // The connections decide, not `ok`. RendszerVisszatoltes closes both before the swap and opens
    // them again only if the swap is refused or fails. A restart therefore follows a successful
    // swap, and also a failed one after which reconnecting did not work; a restore stopped earlier
    // leaves both open and only reloads the list.
    if (!m_m.rendszer().nyitva() || !m_m.ceges().nyitva()) {
        Tajekoztatas(QStringLiteral("A visszatöltés után a program azonnali újraindítása szükséges!"));
        m_ujrainditas = true;
        reject();
        return;
    }
    frissites();
}

void TCegekForm::athelyezes()
{
    // Tells whether this computer now works on the target. If not, the window stays open and
    // nothing else changes here.
    bool atallitva;
    if (athelyezesAblak) {
        atallitva = athelyezesAblak();
    } else {
        TAthelyezesForm f(m_m.modul.adatok, m_m.enterNavigacio, this);
        f.exec();
        atallitva = f.atallitva();
    }
    if (atallitva) {
        // This computer works on the target from now on: the program starts again.
        m_ujrainditas = true;
        reject();
    }
}

void TCegekForm::kiszolgaloiJogok()
{
    if (!KiszolgaloiJogokElerheto(m_m)) return;
    // The question belongs to the first changeover only. Once the program is in role mode, the
    // call goes ahead without asking.
    if (!m_m.modul.szerepkorModban()
        && !Kerdes(QStringLiteral("Az átállás után minden felhasználó a saját kiszolgálói szerepkörével jelentkezik be, a jogosultságokat a kiszolgáló "
                                  "is érvényesíti, a közös bejelentkezés jelszava pedig megszűnik.\r\n\r\n"
                                  "Az átállás idejére minden más munkaállomáson lépjenek ki a programból!\r\n\r\nIndulhat az átállás?"),
                   QStringLiteral("Kiszolgálói jogok"), false))
        return;
    KiszolgaloiJogokEredmeny e;
    {
        Letiltas l(this);
        Homokora h;
        e = SzerepkorokBevezetese(m_m);
    }
    if (e.ok) Tajekoztatas(e.uzenet);
    else Figyelmeztetes(e.uzenet);
    // Checked apart from `ok`, so the restart can follow a warning as well as a success.
    if (e.kilepes) {
        // The program's connections hold the shared login, which opens nothing any more.
        m_ujrainditas = true;
        reject();
    }
}

// Prepares the list for a search in the current column: it is sorted by that column and the label
// names it. If the list is already sorted by it, the order stays, descending too.
void TCegekForm::keresesBelepes()
{
    const int oszlop = m_lista->currentIndex().isValid() ? m_lista->currentIndex().column() : 0;
    if (oszlop < 0 || oszlop >= m_modell->columnCount()) return;
    if (CegekModell::mezo(oszlop) != m_modell->rendezoMezo()) {
        // The company's ID is kept across the sorting. One sort on a new column gives ascending
        // order, so the loop normally runs once; its condition also covers a sort that toggled to
        // descending.
        const int id = aktualis().id;
        while (m_modell->rendezoMezo() != CegekModell::mezo(oszlop) || m_modell->csokkeno()) m_modell->sort(oszlop);
        const int sor = m_modell->sorAzonositobol(id);
        if (sor >= 0) m_lista->setCurrentIndex(m_modell->index(sor, oszlop));
    }
    m_keresesInfo->setText(QStringLiteral("(Keresés ") + CegekModell::cim(oszlop) + QStringLiteral(" szerint.)"));
}

void TCegekForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        SugoMegnyitas(kSugo);
        return;
    }
    // While the search is active Esc must not reach QDialog, which would close the whole window.
    if (e->key() == Qt::Key_Escape && m_keresesKezelo->aktiv()) return;
    QDialog::keyPressEvent(e);
}

void TCegekForm::showEvent(QShowEvent *e)
{
    // The first load ran before the caller could listen.
    if (!m_megjelent && listaBetoltve) listaBetoltve(m_modell->rowCount());
    // From here on frissites alone reports the count, so showing the window again does not report
    // it twice.
    m_megjelent = true;
    SzinekBeallitasa(this);
    // It opens wide enough for every caption of the button row, the server's button too.
    if (layout()) {
        // The colour scheme set just above can change the space the buttons need, so the layout is
        // recalculated before its minimum is read. A window of 760 with a need of 812 grows to
        // 812; a wider one keeps its width, and the height does not change.
        layout()->activate();
        const int kell = layout()->minimumSize().width();
        if (width() < kell) resize(kell, height());
    }
    QDialog::showEvent(e);
}

// accept and reject both end in done, so the window size is saved on each way out, including the
// reject before a restart.
void TCegekForm::done(int r)
{
    AblakMeretMentes(this);
    QDialog::done(r);
}

} // namespace zsk
