/*
 * Shows the change log with its filter, check, printout and export, and a separate window with one
 * voucher's history. The log window holds one filter object that its filter screen edits by
 * reference: copied into the fields on show and back on accept, after which the list is built from
 * it. The filter also decides whether the company's or the system's database is read. A check asks
 * for heads typed from paper, tells its outcome and refreshes the list. The voucher history uses
 * no filter and reads its rows once, in its constructor.
 */
#include "naploform.h"

#include "db/beallitasok.h"
#include "db/hiba.h"
#include "db/kapcsolat.h"
#include "db/munkamenet.h"
#include "db/uzenet.h"
#include "reports/excel.h"
#include "reports/idoszak.h"
#include "reports/listanyomtatas.h"
#include "reports/szuresgui.h"
#include "settings/ablakmeret.h"
#include "settings/datummezo.h"
#include "settings/sugotemak.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace zsk {

namespace {

// The lists of a log; an unreadable log gives none, silently (the list itself says what went wrong).
TSzuresCsopArray felhasznaloListaOlvasas(Kapcsolat &k)
{
    try {
        return NaploFelhasznalok(k);
    } catch (const AdatbazisHiba &) {
        KapcsolatVesztesTovabb();
        return {};
    }
}

} // namespace

// ---- filter screen ----

TNaploSzuresForm::TNaploSzuresForm(Munkamenet &m, NaploSzures &sz, QWidget *szulo)
    : AlapDialog(QStringLiteral("Változásnapló szűrése"), SugoTema(Sugo::Naplo), szulo), m_m(m), m_sz(sz)
{
    setObjectName(QStringLiteral("NaploSzuresForm"));
    QWidget *t = torzs();
    auto *fo = new QHBoxLayout(t);
    fo->setContentsMargins(18, 14, 18, 14);
    fo->setSpacing(18);

    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    int sor = 0;
    g->addWidget(new QLabel(QStringLiteral("Napló:"), t), sor, 0);
    // Both radio buttons have the same parent, so Qt keeps them exclusive. That is why one
    // connection, to the toggled signal of m_rendszer, notices a change in either direction.
    m_ceg = new QRadioButton(QStringLiteral("A cég naplója (bizonylatok, törzsadatok, zárások)"), t);
    m_ceg->setObjectName(QStringLiteral("CegNaplo"));
    m_rendszer = new QRadioButton(QStringLiteral("A rendszer naplója (cégek, felhasználók, jogosultságok, bejelentkezések)"), t);
    m_rendszer->setObjectName(QStringLiteral("RendszerNaplo"));
    g->addWidget(m_ceg, sor++, 1, 1, 5);
    g->addWidget(m_rendszer, sor++, 1, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Időpont:"), t), sor, 0);
    m_tol = SzuresDatumMezo(t);
    m_tol->setObjectName(QStringLiteral("DatumTol"));
    m_ig = SzuresDatumMezo(t);
    m_ig->setObjectName(QStringLiteral("DatumIg"));
    g->addWidget(m_tol, sor, 1);
    g->addWidget(new QLabel(QStringLiteral("-tól"), t), sor, 2);
    g->addWidget(m_ig, sor, 3);
    g->addWidget(new QLabel(QStringLiteral("-ig"), t), sor, 4);
    m_idoszakMenu = new GyorsIdoszakMenu(this);
    g->addWidget(m_idoszakMenu->gomb(1, m_tol, m_ig, t), sor, 5);
    ++sor;
    g->setRowStretch(sor, 1);
    g->setColumnStretch(6, 1);
    fo->addLayout(g, 1);

    // The list widgets are created inside these calls and handed back through the pointers. They
    // must exist before betoltes() below, which puts ticks into them and may fire the toggled
    // signal that fills them.
    fo->addWidget(CsoportDoboz(QStringLiteral("Felhasználók"), QStringLiteral("Felhasznalok"), &m_felhasznalok, t));
    fo->addWidget(CsoportDoboz(QStringLiteral("Események"), QStringLiteral("Esemenyek"), &m_esemenyek, t));
    m_penztarDoboz = CsoportDoboz(QStringLiteral("Pénztárak"), QStringLiteral("Penztarak"), &m_penztarak, t);
    fo->addWidget(m_penztarDoboz);
    // The other log has other users, events and desks.
    connect(m_rendszer, &QRadioButton::toggled, this, [this] { listakToltese(); });

    QPushButton *ki = SzuresSegedGomb(QStringLiteral("Szűrés KI"), this, QStringLiteral("SzuresKiGomb"));
    gombsor()->insertWidget(0, ki);
    gombsor()->insertWidget(1, new QLabel(QStringLiteral("[ Shift+F4 ]"), this));
    connect(ki, &QPushButton::clicked, this, [this] { SzuresTorlese(); });
    auto *shiftF4 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4), this);
    connect(shiftF4, &QShortcut::activated, this, [this] { SzuresTorlese(); });
    // With the company's log chosen m_rendszer does not toggle here, so the lists stay unfilled
    // and the database is not read until the window is first shown.
    betoltes();
    enterNavigacioBeallitas(m_m.enterNavigacio);
}

TNaploSzuresForm::~TNaploSzuresForm()
{
    // Closing moves the focus out of the date fields; their handlers must not run on a half-destroyed window.
    m_tol->disconnect(this);
    m_ig->disconnect(this);
}

// Fills the three lists for the log whose button is checked. It runs on a change of log and on
// show, and works only when the lists are not filled yet or belong to the other log, so a repeated
// call costs no query.
void TNaploSzuresForm::listakToltese()
{
    const bool rendszer = m_rendszer->isChecked();
    if (m_listakKeszek && rendszer == m_listakRendszer) return;
    if (m_listakKeszek) {
        // Ticks of the other log mean nothing here.
        CsoportTorles(m_sz.felhasznalok);
        CsoportTorles(m_sz.esemenyek);
        CsoportTorles(m_sz.penztarak);
    }
    m_listakKeszek = true;
    m_listakRendszer = rendszer;
    Kapcsolat &k = rendszer ? m_m.rendszer() : m_m.ceges();
    // Entries kept across openings keep their ticks when the lists are the same.
    TSzuresCsopArray felhasznalok = felhasznaloListaOlvasas(k);
    // The users are read afresh, then take over the ticks by key. With A ticked and B not, a fresh
    // list of A, B and C comes out with A ticked and C unticked; a user no longer in the log drops
    // out together with the tick. After a change of log the old ticks were cleared above, so a
    // name found in both logs starts unticked.
    for (TSzuresCsopRecord &f : felhasznalok)
        for (const TSzuresCsopRecord &r : m_sz.felhasznalok)
            if (r.kulcs == f.kulcs) f.kijelolt = r.kijelolt;
    m_sz.felhasznalok = felhasznalok;
    if (m_sz.esemenyek.empty() || m_sz.esemenyek.size() != NaploEsemenyek(rendszer).size()) m_sz.esemenyek = NaploEsemenyek(rendszer);
    CsoportListaFeltoltes(m_felhasznalok, m_sz.felhasznalok);
    CsoportListaFeltoltes(m_esemenyek, m_sz.esemenyek);
    if (rendszer) {
        // The widget is emptied together with the filter's entries: its zero count is what makes
        // the branch below load the desks again when the company's log is chosen next.
        m_penztarak->clear();
        m_sz.penztarak.clear();
    } else if (m_penztarak->count() == 0) {
        PenztarListaToltes(m_m.ceges(), m_penztarak, m_sz.penztarak);
    }
    m_penztarDoboz->setEnabled(!rendszer);
    // The ticks are put back last, when the widgets have their rows for the log chosen.
    CsoportAllapotVisszatoltes(m_sz.felhasznalok, m_felhasznalok);
    CsoportAllapotVisszatoltes(m_sz.esemenyek, m_esemenyek);
    CsoportAllapotVisszatoltes(m_sz.penztarak, m_penztarak);
}

// Copies the filter to the screen. Setting the radio button first matters: if the log changes by
// it, listakToltese() runs at once within the call, and the ticks below then meet the lists of the
// right log.
void TNaploSzuresForm::betoltes()
{
    (m_sz.rendszer ? m_rendszer : m_ceg)->setChecked(true);
    m_tol->setDatum(m_sz.tol);
    m_ig->setDatum(m_sz.ig);
    CsoportAllapotVisszatoltes(m_sz.felhasznalok, m_felhasznalok);
    CsoportAllapotVisszatoltes(m_sz.esemenyek, m_esemenyek);
    CsoportAllapotVisszatoltes(m_sz.penztarak, m_penztarak);
}

// The opposite of betoltes(). Only rendben() calls it, so dates and a choice of log that were
// edited but not accepted do not reach the filter, and the next show replaces them on the screen.
void TNaploSzuresForm::kiiras()
{
    m_sz.rendszer = m_rendszer->isChecked();
    m_sz.tol = m_tol->datum();
    m_sz.ig = m_ig->datum();
    CsoportAllapotMentes(m_sz.felhasznalok, m_felhasznalok);
    CsoportAllapotMentes(m_sz.esemenyek, m_esemenyek);
    CsoportAllapotMentes(m_sz.penztarak, m_penztarak);
}

// Works on the filter itself and then redraws the fields, with no need for an accept. The log
// window relies on this when it clears the filter while this screen is closed.
void TNaploSzuresForm::SzuresTorlese()
{
    m_sz.torles();
    betoltes();
}

// Hands over the fields and the filter's dates together, so that screen and filter get the same
// period. Call it after SzuresTorlese(), which would empty the dates again.
void TNaploSzuresForm::InduloElsoalaphelyzet() { AlapIdoszakBeallitas(m_tol, m_ig, m_sz.tol, m_sz.ig); }

void TNaploSzuresForm::showEvent(QShowEvent *e)
{
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window; reloading then would throw away what the user has typed. On a real show betoltes()
    // goes first because listakToltese() reads the radio button it sets.
    if (!e->spontaneous()) {
        betoltes();
        listakToltese();
    }
    AlapDialog::showEvent(e);
    m_tol->setFocus();
}

// The check comes before kiiras(), so a refused date leaves the filter untouched and the window
// open. The second date is looked at only when the first has passed.
void TNaploSzuresForm::rendben()
{
    // A refused date is never read as another day, nor as no date at all.
    if (!m_tol->ellenorzes() || !m_ig->ellenorzes()) return;
    kiiras();
    accept();
}

// ---- the log window ----

TNaploForm::TNaploForm(Munkamenet &m, QWidget *szulo)
    : KimutatasAblak(m, QStringLiteral("Változásnapló"), SugoTema(Sugo::Naplo), QStringLiteral("Valtozasnaplo"), NaploOszlopok(),
                     int(NO::Sorszam), szulo)
{
    setObjectName(QStringLiteral("NaploForm"));
    m_szuresForm = new TNaploSzuresForm(m_m, m_sz, this);
    // Clearing must come before the default period: in the other order the first list would be
    // built without date limits.
    m_szuresForm->SzuresTorlese();
    m_szuresForm->InduloElsoalaphelyzet();
    auto *ellenor = new QPushButton(QStringLiteral("Napló ellenőrzése"), this);
    ellenor->setObjectName(QStringLiteral("EllenorzesGomb"));
    // In a dialog an auto-default push button is pressed by Enter; this one would start a check
    // when Enter was meant for something else.
    ellenor->setAutoDefault(false);
    ellenor->setToolTip(QStringLiteral("Alt+E: a napló sorainak és hash-láncának újraszámítása, összevetve a pénztárjelentéseken "
                                       "és a mentések mellett feljegyzett fejekkel"));
    felsoSor()->addWidget(ellenor);
    connect(ellenor, &QPushButton::clicked, this, [this] { ellenorzes(); });
    AblakBillentyu(this, QKeySequence(Qt::ALT | Qt::Key_E), [this] { ellenorzes(); });
    // The server's role and the client's address exist on the server engine only.
    if (m_m.ceges().motor() == Motor::Sqlite)
        for (NO o : {NO::Szerep, NO::Cim}) lista()->setColumnHidden(int(o), true);
    AblakMeretBetoltes(this);
}

// The list, the check and the head printed in the footer take their connection from here, so they
// concern the same log. The answer changes as soon as an accepted filter is written to m_sz.
Kapcsolat &TNaploForm::kapcsolat() { return m_sz.rendszer ? m_m.rendszer() : m_m.ceges(); }

// Reads the log by the current filter, then collects rows, filter text, the filtered flag and the
// title from m_lista. These describe the last build, so they may be fetched only after
// m_lista.epites().
KimutatasAblak::Eredmeny TNaploForm::epites()
{
    // The system's log gets an empty map instead of a query, since the desks are a table of the
    // company's database.
    const NaploPenztarak penztarak = m_sz.rendszer ? NaploPenztarak() : NaploPenztarakOlvasas(m_m.ceges());
    m_lista.epites(kapcsolat(), m_sz, penztarak);
    // The system's log names no desk.
    lista()->setColumnHidden(int(NO::Penztar), m_sz.rendszer);
    Eredmeny e;
    e.sorok = m_lista.ertekek();
    e.leiras = m_lista.leiras();
    e.szurt = m_lista.szurt();
    e.cim = m_lista.cim();
    return e;
}

// By the time exec() returns Accepted, rendben() has written the screen into m_sz, so the caller
// needs nothing more than this answer to rebuild the list.
bool TNaploForm::szuresAblak() { return m_szuresForm->exec() == QDialog::Accepted; }

void TNaploForm::szuresTorles() { m_szuresForm->SzuresTorlese(); }

TNaploFejekForm::TNaploFejekForm(QWidget *szulo) : AlapDialog(QStringLiteral("Napló ellenőrzése"), SugoTema(Sugo::Naplo), szulo)
{
    setObjectName(QStringLiteral("NaploFejekForm"));
    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(14, 10, 14, 10);
    auto *felirat = new QLabel(QStringLiteral("A kinyomtatott pénztárjelentések alján álló napló fejek (nem kötelező), soronként egy: a sor "
                                              "száma és a hash legalább %1 jegye, például:  1234: 9f86d081884c7d65\n"
                                              "A papíron álló fejet az sem tudja megváltoztatni, aki az adatbázishoz és a program "
                                              "fájljaihoz hozzáfér. Üresen hagyva a program a feljegyzett fejekkel veti össze a naplót.")
                                   .arg(NaploNyomtatottHashHossz()),
                               torzs());
    felirat->setWordWrap(true);
    l->addWidget(felirat);
    m_mezo = new QPlainTextEdit(torzs());
    m_mezo->setObjectName(QStringLiteral("FejekMezo"));
    // Tab would otherwise be typed into the text, and the keyboard could not leave the field with
    // it.
    m_mezo->setTabChangesFocus(true);
    l->addWidget(m_mezo, 1);
    resize(620, 300);
    m_mezo->setFocus();
}

// Accepts only when the typed text could be read as heads. On a refusal the reason is shown and
// the window stays open with the text as typed, to be corrected. The caller should use fejek()
// only after an accept.
void TNaploFejekForm::rendben()
{
    QString hiba;
    if (!NaploKeziFejek(m_mezo->toPlainText(), m_fejek, &hiba)) {
        Figyelmeztetes(hiba);
        m_mezo->setFocus();
        return;
    }
    accept();
}

// Leaving the window of heads stops here, before the log is touched. After that the result of the
// check is not needed: the called function tells it to the user itself, and the list is refreshed
// in either case.
void TNaploForm::ellenorzes()
{
    TNaploFejekForm fejek(this);
    if (fejek.exec() != QDialog::Accepted) return;
    // The backups of the folder last used are compared too.
    NaploEllenorzesUzenettel(kapcsolat(), HelyiBeallitas(QStringLiteral("Mentés path")),
                             m_sz.rendszer ? QStringLiteral("A rendszer naplójának ellenőrzése") : QStringLiteral("A cég naplójának ellenőrzése"),
                             fejek.fejek());
    // The check is a row of the log now.
    frissites();
}

// Picks the columns for paper and gives them their own widths. The descriptions and the row values
// are both indexed by NO, so that enumeration, NaploOszlopok() and NaploLista::ertekek() must keep
// the same order. With 16 hash digits the company's log on the Postgres engine adds up to 164
// characters; the system's log on the embedded engine, without role and desk, to 141.
ListaLeiras TNaploForm::nyomtatasLeiras() const
{
    const QList<ListaOszlop> o = NaploOszlopok();
    ListaLeiras l;
    l.cim = m_sz.rendszer ? QStringLiteral("A rendszer változásnaplója") : QStringLiteral("A cég változásnaplója");
    // The widths of the paper: every heading whole, the change takes what is left.
    QList<std::pair<NO, int>> oszlopok{{NO::Sorszam, 8}, {NO::Ido, 20}, {NO::Felhasznalo, 13}};
    // The server's role beside the program user: a name a workstation made up shows.
    if (m_m.ceges().motor() == Motor::Postgres) oszlopok.append({NO::Szerep, 11});
    oszlopok.append({{NO::Gep, 14}, {NO::Esemeny, 21}});
    if (!m_sz.rendszer) oszlopok.append({NO::Penztar, 12});
    // The row's hash (its first 16 digits) on the paper: a later rewriting of the row does not match it.
    oszlopok.append({{NO::Valtozas, 48}, {NO::Hash, NaploNyomtatottHashHossz() + 1}});
    for (const auto &[c, szelesseg] : oszlopok) {
        // A copy, so that the paper's width replaces only the one in this printout.
        ListaOszlop lo = o[int(c)];
        lo.szelesseg = szelesseg;
        l.oszlopok << lo;
    }
    for (const QVariantList &s : sorok()) {
        // The cells are collected by the same column list as the headings, so leaving out the role
        // or the desk shifts both alike. The hash is cut here and stays whole in the list.
        QVariantList sor;
        for (const auto &[c, szelesseg] : oszlopok) {
            Q_UNUSED(szelesseg);
            sor << (c == NO::Hash ? QVariant(s.value(int(c)).toString().left(NaploNyomtatottHashHossz())) : s.value(int(c)));
        }
        l.sorok.push_back(sor);
    }
    return l;
}

void TNaploForm::nyomtatasFuttatas()
{
    ListaRiport r(nyomtatasLeiras(), Tajolas::Fekvo);
    ListaFejlecBetoltes(m_m.ceges(), r);
    r.darabFelirat = QStringLiteral("( ") + QString::number(sorok().size()) + QStringLiteral(" sor )");
    r.szurt = szurt();
    r.szuresLeiras = leiras();
    r.beallitas.dokumentumNev = QStringLiteral("Változásnapló");
    r.betuMeret = 8.0;
    // The whole head under every page, whatever the filter shows.
    try {
        // Read at the moment of printing, so the head may be later than the last row listed,
        // either because of the filter or because the log has grown since the list was built. When
        // the handler below returns, printing goes on with the footer text left as it was.
        const NaploFej fej = NaploFejLekerdezes(kapcsolat());
        r.labSzoveg = QStringLiteral("A napló feje a nyomtatáskor: %1. sor, %2").arg(fej.sorszam).arg(fej.hash);
    } catch (const ZskHiba &) {
        KapcsolatVesztesTovabb();
    }
    ListaNyomtatas(r, QStringLiteral("Naplónyomtatás"), &m_m.ceges(), QStringLiteral("Változásnapló nyomtatása"), SugoTema(Sugo::Naplo));
}

// The export starts from the list on the screen, not from nyomtatasLeiras(), so the paper's widths
// and shortened hash play no part in it.
void TNaploForm::excelFuttatas() { ListaExcelbe(lista(), QStringLiteral("Változásnapló"), std::nullopt, keresoMezo()); }

// ---- the history of a voucher ----

TBizonylatTortenetForm::TBizonylatTortenetForm(Munkamenet &m, qint64 id, const QString &sorszam, QWidget *szulo)
    : AlapDialog(QStringLiteral("A bizonylat változástörténete (%1)").arg(sorszam), SugoTema(Sugo::Naplo), szulo)
{
    setObjectName(QStringLiteral("BizonylatTortenetForm"));
    // A window to read: Esc closes it, F10 too.
    rendbenGomb()->hide();
    // The label is looked up by its object name; if the frame has none so named, there is simply
    // nothing to hide.
    if (auto *f10 = findChild<QLabel *>(QStringLiteral("f10Cimke"))) f10->hide();
    megseGomb()->setText(QStringLiteral("Bezárás"));
    auto *l = new QVBoxLayout(torzs());
    l->setContentsMargins(12, 10, 12, 10);
    // Read once: a change recorded while the window is open appears only when it is opened again.
    // The desks are needed to turn ids into names and to know the decimals of the amounts.
    const std::vector<NaploSor> sorok = BizonylatTortenet(m.ceges(), id);
    const NaploPenztarak penztarak = NaploPenztarakOlvasas(m.ceges());
    auto *felirat = new QLabel(sorok.empty() ? QStringLiteral("A változásnapló ennek a bizonylatnak egyetlen változását sem tartalmazza "
                                                              "(a bizonylat a napló bevezetése előtt készült, és azóta nem változott).")
                                             : QStringLiteral("A bizonylat minden rögzítése, módosítása, rontása a változásnaplóból, "
                                                              "időrendben. (A sorszámok átsorszámozáskor történt változását a "
                                                              "Változásnapló ablak mutatja.)"),
                               torzs());
    felirat->setWordWrap(true);
    l->addWidget(felirat);
    // The six columns are fixed in several places: the headings, the order of the cells, the
    // hidden role (2), the tooltip (5) and the widths below. Change them together.
    m_lista = new QTableWidget(int(sorok.size()), 6, torzs());
    m_lista->setObjectName(QStringLiteral("TortenetLista"));
    m_lista->setHorizontalHeaderLabels({QStringLiteral("Időpont"), QStringLiteral("Felhasználó"), QStringLiteral("Szerepkör"),
                                        QStringLiteral("Munkaállomás"), QStringLiteral("Esemény"), QStringLiteral("Változás")});
    // The server names the role that signed in beside the program user the workstation gave.
    m_lista->setColumnHidden(2, m.ceges().motor() == Motor::Sqlite);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setWordWrap(true);
    m_lista->verticalHeader()->hide();
    for (int i = 0; i < int(sorok.size()); ++i) {
        const NaploSor &s = sorok[size_t(i)];
        const QString valtozas = NaploValtozas(s, penztarak);
        const QStringList cellak{NaploIdoSzoveg(s.ido), s.felhasznalo, s.szerep, s.gep, s.esemeny, valtozas};
        for (int c = 0; c < cellak.size(); ++c) {
            auto *cella = new QTableWidgetItem(cellak[c]);
            if (c == 5) cella->setToolTip(valtozas);
            m_lista->setItem(i, c, cella);
        }
    }
    QHeaderView *h = m_lista->horizontalHeader();
    // Widths are counted in digits of the current font, so they follow its size: with a digit 7
    // pixels wide the time column gets 140. The five set widths take 80 digits and the last column
    // stretches over the rest.
    const int betu = m_lista->fontMetrics().horizontalAdvance(u'0');
    h->resizeSection(0, betu * 20);
    h->resizeSection(1, betu * 14);
    h->resizeSection(2, betu * 12);
    h->resizeSection(3, betu * 14);
    h->resizeSection(4, betu * 20);
    h->setStretchLastSection(true);
    // The wrapped changes take their height at the width they get.
    connect(h, &QHeaderView::sectionResized, m_lista, [this] { m_lista->resizeRowsToContents(); });
    l->addWidget(m_lista, 1);
    // The rows are in the order of the log, so the last one is the newest. Without rows the index
    // would be -1.
    if (!sorok.empty()) m_lista->setCurrentCell(int(sorok.size()) - 1, 0);
    resize(980, 420);
    AblakMeretBetoltes(this);
}

void TBizonylatTortenetForm::showEvent(QShowEvent *e)
{
    AlapDialog::showEvent(e);
    // Heights are worked out again here because the column widths may have changed since the
    // constructor, and wrapped text needs the final width. Scrolling comes after, as the heights
    // decide where the bottom is.
    m_lista->resizeRowsToContents();
    if (m_lista->rowCount() > 0) m_lista->scrollToBottom();
}

} // namespace zsk
