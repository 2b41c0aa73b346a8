/*
 * Collects the filter of the cash desk turnover summary, builds the summary with it and passes the
 * result to the list, the printout and the workbook. One ForgalomSzures object belongs to the
 * summary window; the filter dialog and its check lists hold references to it and so must not
 * outlive it. The dialog copies the filter into its fields when shown and back when confirmed, and
 * the window's epites() reads it for each build. The built summary stays in the window, because
 * printing and exporting take their rows count and totals from it later.
 */
#include "kimutforgalomform.h"

#include "db/beallitasok.h"
#include "db/hiba.h"
#include "db/jogok.h"
#include "db/kapcsolat.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "reports/excel.h"
#include "reports/idoszak.h"
#include "reports/listanyomtatas.h"
#include "reports/szuresgui.h"
#include "settings/ablakmeret.h"
#include "settings/datummezo.h"
#include "settings/sugotemak.h"
#include "settings/mezok.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSqlQuery>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace zsk {

namespace {

// The index of the chosen item is stored as the match mode itself, so the order of SzovegModok()
// has to agree with the mode constants used in ForgalomSzures.
QComboBox *ModValaszto(QWidget *sz, const QString &nev)
{
    auto *c = new QComboBox(sz);
    c->setObjectName(nev);
    c->addItems(SzovegModok());
    return c;
}

// The names of a master table for its look-up field; nothing when it cannot be read.
QStringList TorzsNevek(Kapcsolat &k, const QString &tabla)
{
    QStringList r;
    try {
        QSqlQuery q = k.lekerdezes(QStringLiteral("SELECT MEGNEVEZES FROM %1 ORDER BY MEGNEVEZES").arg(Azonosito(tabla)));
        while (q.next()) r << q.value(0).toString();
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        // Names read before the failure are dropped as well: the look-up field gets the complete
        // list or none.
        r.clear();
    }
    return r;
}

// Widens the ids to qint64, the type the filter conditions expect.
QList<qint64> Tiltottak(Munkamenet &m)
{
    QList<qint64> r;
    for (int id : TiltottPenztarLista(m.rendszer(), m.be.cegId, m.be.felhasznaloId)) r << id;
    return r;
}

} // namespace

// ---- check lists ----

PenztarPenznemListak::PenztarPenznemListak(Munkamenet &m, PenztarPenznemSzures &sz, QWidget *szulo, const QString &penztarCim,
                                           const QString &penznemCim)
    : QObject(szulo), m_m(m), m_sz(sz)
{
    // Only the boxes are made here; the lists inside stay empty until mutatas() runs.
    m_penztarDoboz = CsoportDoboz(penztarCim, QStringLiteral("Penztarak"), &m_penztarak, szulo);
    m_penznemDoboz = CsoportDoboz(penznemCim, QStringLiteral("Penznemek"), &m_penznemek, szulo);
}

// Prepares the lists for showing. Each list is read from the database while it is still empty and
// kept for later openings, whereas the user's denied desks are looked up every time. The ticks
// come last, since they need the items to be there.
void PenztarPenznemListak::mutatas()
{
    if (m_penztarak->count() == 0) PenztarListaToltes(m_m.ceges(), m_penztarak, m_sz.penztarak);
    if (m_penznemek->count() == 0) PenznemListaToltes(m_m.ceges(), m_penznemek, m_sz.penznemek);
    m_penztarDoboz->setEnabled(TiltottPenztarLista(m_m.rendszer(), m_m.be.cegId, m_m.be.felhasznaloId).isEmpty());
    visszatoltes();
}

void PenztarPenznemListak::mentes()
{
    CsoportAllapotMentes(m_sz.penztarak, m_penztarak);
    CsoportAllapotMentes(m_sz.penznemek, m_penznemek);
}

void PenztarPenznemListak::visszatoltes()
{
    CsoportAllapotVisszatoltes(m_sz.penztarak, m_penztarak);
    CsoportAllapotVisszatoltes(m_sz.penznemek, m_penznemek);
}

// ---- filter screen ----

TKimutForgalomSzuresForm::TKimutForgalomSzuresForm(Munkamenet &m, ForgalomSzures &sz, QWidget *szulo)
    : AlapDialog(QStringLiteral("Pénztárforgalom szűrése"), SugoTema(Sugo::Szures), szulo), m_m(m), m_sz(sz)
{
    setObjectName(QStringLiteral("KimutForgalomSzuresForm"));
    QWidget *t = torzs();
    auto *fo = new QHBoxLayout(t);
    fo->setContentsMargins(18, 14, 18, 14);
    fo->setSpacing(18);

    auto *g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    // Names of the grid columns, shared by the date row and the text rows so that their fields
    // line up.
    enum { Cimke = 0, Tol = 1, TolJel = 2, Ig = 3, IgJel = 4, Gomb = 5, Vege = 6 };
    int sor = 0;
    // Captures `sor` by reference, so each ++sor below moves the following captions and fields one
    // row down.
    auto cimke = [&](const QString &s) { g->addWidget(new QLabel(s, t), sor, Cimke); };
    // The look-up mode is a setting of the user and applies to all three look-up fields;
    // AUTO+POPUP is used when none is stored.
    const QString keresesMod = RegOlvasas(Hatokor::Felhasznalo, Szakasz::Beallitasok(), QStringLiteral("Törzs keresés módja"),
                                          QStringLiteral("AUTO+POPUP"));
    auto kereso = [&](const QString &nev, int hossz) {
        auto *k = new TorzsKereso(t);
        k->setObjectName(nev);
        k->setMaxHossz(hossz);
        k->setMod(keresesMod);
        k->setMinimumWidth(260);
        return k;
    };
    auto szovegSor = [&](QComboBox *mod, QWidget *mezo) {
        g->addWidget(mod, sor, Tol);
        // The field covers the columns from TolJel to Vege: 6 - 2 + 1 = 5 of them, the same
        // stretch in which the date row puts its second date and the period button.
        g->addWidget(mezo, sor, TolJel, 1, Vege - TolJel + 1);
    };

    cimke(QStringLiteral("Dátum:"));
    m_tol = SzuresDatumMezo(t);
    m_tol->setObjectName(QStringLiteral("DatumTol"));
    m_ig = SzuresDatumMezo(t);
    m_ig->setObjectName(QStringLiteral("DatumIg"));
    g->addWidget(m_tol, sor, Tol);
    g->addWidget(new QLabel(QStringLiteral("-tól"), t), sor, TolJel);
    g->addWidget(m_ig, sor, Ig);
    g->addWidget(new QLabel(QStringLiteral("-ig"), t), sor, IgJel);
    m_idoszakMenu = new GyorsIdoszakMenu(this);
    g->addWidget(m_idoszakMenu->gomb(1, m_tol, m_ig, t), sor, Gomb);
    ++sor;

    cimke(QStringLiteral("Partner neve:"));
    m_nevMod = ModValaszto(t, QStringLiteral("NevMod"));
    m_nev = kereso(QStringLiteral("Nev"), 100);
    szovegSor(m_nevMod, m_nev);
    ++sor;

    cimke(QStringLiteral("Bizonylatszám:"));
    m_bizszamMod = ModValaszto(t, QStringLiteral("BizonylatszamMod"));
    m_bizszam = new QLineEdit(t);
    m_bizszam->setObjectName(QStringLiteral("Bizonylatszam"));
    m_bizszam->setMaxLength(22);
    szovegSor(m_bizszamMod, m_bizszam);
    ++sor;

    cimke(QStringLiteral("Jogcím:"));
    m_jogcimMod = ModValaszto(t, QStringLiteral("JogcimMod"));
    m_jogcim = kereso(QStringLiteral("Jogcim"), 20);
    szovegSor(m_jogcimMod, m_jogcim);
    ++sor;

    cimke(QStringLiteral("Szöveg:"));
    m_szovegMod = ModValaszto(t, QStringLiteral("SzovegMod"));
    m_szoveg = kereso(QStringLiteral("Szoveg"), 100);
    szovegSor(m_szovegMod, m_szoveg);
    ++sor;
    // The last column and the row below the last field take the spare room, which keeps the fields
    // together at the top left.
    g->setColumnStretch(Vege, 1);
    g->setRowStretch(sor, 1);
    fo->addLayout(g, 1);

    // Has to exist before betoltes() is called below, which restores the ticks through it.
    m_listak = new PenztarPenznemListak(m, m_sz, t, QStringLiteral("Pénztárak"), QStringLiteral("Pénznemek"));
    fo->addWidget(m_listak->penztarDoboz());
    fo->addWidget(m_listak->penznemDoboz());

    QPushButton *ki = SzuresSegedGomb(QStringLiteral("Szűrés KI"), this, QStringLiteral("SzuresKiGomb"));
    gombsor()->insertWidget(0, ki);
    gombsor()->insertWidget(1, new QLabel(QStringLiteral("[ Shift+F4 ]"), this));
    connect(ki, &QPushButton::clicked, this, [this] { SzuresTorlese(); });
    auto *shiftF4 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4), this);
    connect(shiftF4, &QShortcut::activated, this, [this] { SzuresTorlese(); });
    betoltes();
    enterNavigacioBeallitas(m_m.enterNavigacio);
}

TKimutForgalomSzuresForm::~TKimutForgalomSzuresForm()
{
    // Closing moves the focus out of the date fields; their handlers must not run on a half-destroyed window.
    m_tol->disconnect(this);
    m_ig->disconnect(this);
}

// The counterpart of kiiras(): a new filter field has to be added to both, or it is lost between
// two openings. The mode boxes are set by index.
void TKimutForgalomSzuresForm::betoltes()
{
    m_tol->setDatum(m_sz.tol);
    m_ig->setDatum(m_sz.ig);
    m_nevMod->setCurrentIndex(m_sz.nevMod);
    m_nev->setSzoveg(m_sz.nev);
    m_bizszamMod->setCurrentIndex(m_sz.bizonylatszamMod);
    m_bizszam->setText(m_sz.bizonylatszam);
    m_jogcimMod->setCurrentIndex(m_sz.jogcimMod);
    m_jogcim->setSzoveg(m_sz.jogcim);
    m_szovegMod->setCurrentIndex(m_sz.szovegMod);
    m_szoveg->setSzoveg(m_sz.szoveg);
    m_listak->visszatoltes();
}

// Writes into the filter shared with the summary window, so the next build uses the values.
// rendben() calls it only after both dates have been accepted.
void TKimutForgalomSzuresForm::kiiras()
{
    m_sz.tol = m_tol->datum();
    m_sz.ig = m_ig->datum();
    m_sz.nevMod = m_nevMod->currentIndex();
    m_sz.nev = m_nev->szoveg();
    m_sz.bizonylatszamMod = m_bizszamMod->currentIndex();
    m_sz.bizonylatszam = m_bizszam->text();
    m_sz.jogcimMod = m_jogcimMod->currentIndex();
    m_sz.jogcim = m_jogcim->szoveg();
    m_sz.szovegMod = m_szovegMod->currentIndex();
    m_sz.szoveg = m_szoveg->szoveg();
    m_listak->mentes();
}

// Clears the shared filter itself and then reloads the fields from it. It works without the dialog
// being open too, which is how the summary window switches its filter off.
void TKimutForgalomSzuresForm::SzuresTorlese()
{
    m_sz.torles();
    betoltes();
}

// Gives the default period to the date fields and to the filter bounds together, so that the first
// build can use it without the dialog having been opened.
void TKimutForgalomSzuresForm::InduloElsoalaphelyzet() { AlapIdoszakBeallitas(m_tol, m_ig, m_sz.tol, m_sz.ig); }

void TKimutForgalomSzuresForm::showEvent(QShowEvent *e)
{
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Reloading then would throw away what the user has typed.
    if (!e->spontaneous()) {
        Kapcsolat &k = m_m.ceges();
        // Read at each opening, so names added in the meantime are offered.
        m_nev->setElemek(TorzsNevek(k, QStringLiteral("UGYFEL")));
        m_jogcim->setElemek(TorzsNevek(k, QStringLiteral("JOGCIM")));
        m_szoveg->setElemek(TorzsNevek(k, QStringLiteral("SZOVEGTORZS")));
        // The dialog object is reused, so this also discards entries left from an opening that was
        // cancelled.
        betoltes();
        // Comes after betoltes() because at the first opening the check lists are filled only
        // here; mutatas() then sets their ticks itself.
        m_listak->mutatas();
    }
    AlapDialog::showEvent(e);
    m_tol->setFocus();
}

// Stores the fields and closes with Accepted, which szuresAblak() reports as true and which leads
// to a new build. If either date is refused, the dialog stays open and the filter is untouched;
// the second date is not checked while the first one is wrong.
void TKimutForgalomSzuresForm::rendben()
{
    // A refused date is never read as another day, nor as no date at all.
    if (!m_tol->ellenorzes() || !m_ig->ellenorzes()) return;
    kiiras();
    accept();
}

// ---- summary screen ----

TKimutForgalomForm::TKimutForgalomForm(Munkamenet &m, QWidget *szulo)
    : KimutatasAblak(m, QStringLiteral("Pénztár forgalom összesítő"), SugoTema(Sugo::KimutForgalom),
                     QStringLiteral("Penztar forgalom osszesito"), ForgalomOszlopok(), int(FO::Id), szulo)
{
    setObjectName(QStringLiteral("KimutForgalomForm"));
    setMinimumWidth(700);
    // Created once and kept as a child of the window, so every opening works on the same m_sz.
    m_szuresForm = new TKimutForgalomSzuresForm(m_m, m_sz, this);
    // Clearing comes before the default period; in the reverse order it would remove the dates
    // again.
    m_szuresForm->SzuresTorlese();
    m_szuresForm->InduloElsoalaphelyzet();
    // Runs after the base constructor has computed a width from the columns, so that a stored size
    // can replace it.
    AblakMeretBetoltes(this);
}

// Builds into the member m_o and copies out what the frame shows. The denied desks are looked up
// for each build, not remembered.
KimutatasAblak::Eredmeny TKimutForgalomForm::epites()
{
    m_o.epites(m_m.ceges(), m_sz, Tiltottak(m_m));
    Eredmeny e;
    e.sorok = m_o.ertekek();
    e.leiras = m_o.leiras();
    e.szurt = m_o.szurt();
    e.cim = m_o.cim();
    // Sums of different currencies would mean nothing, so without a common one no footer is set
    // and the frame blanks the old texts. With receipts of 1500 and expenses of 400, both in HUF,
    // the turnover footer shows 1100, and each of the three ends in HUF.
    if (!m_o.kozosPenznem().isEmpty()) {
        const QString p = u' ' + m_o.kozosPenznem();
        const QString f = PenzFormatum(2);
        e.lablecek[int(FO::SumBevetel)] = CellaSzoveg(QVariant::fromValue(m_o.bevetelOsszesen()), f) + p;
        e.lablecek[int(FO::SumKiadas)] = CellaSzoveg(QVariant::fromValue(m_o.kiadasOsszesen()), f) + p;
        e.lablecek[int(FO::SumForgalom)] = CellaSzoveg(QVariant::fromValue(m_o.bevetelOsszesen() - m_o.kiadasOsszesen()), f) + p;
    }
    return e;
}

bool TKimutForgalomForm::szuresAblak() { return m_szuresForm->exec() == QDialog::Accepted; }

void TKimutForgalomForm::szuresTorles() { m_szuresForm->SzuresTorlese(); }

// Takes the totals from m_o but the rows from the model, so the printout follows the order the
// user sorted on the screen.
ListaLeiras TKimutForgalomForm::nyomtatasLeiras() const { return ForgalomNyomtatasLeiras(m_o, sorok()); }

void TKimutForgalomForm::nyomtatasFuttatas()
{
    ListaRiport r(nyomtatasLeiras());
    ListaFejlecBetoltes(m_m.ceges(), r);
    // The count is that of the desks in the last build: three rows give "( 3 pénztár )".
    r.darabFelirat = QStringLiteral("( ") + QString::number(m_o.sorok().size()) + QStringLiteral(" pénztár )");
    // The marker and the description were saved with the last build, so they describe the printed
    // rows even if the filter has changed since.
    r.szurt = szurt();
    r.szuresLeiras = leiras();
    r.beallitas.dokumentumNev = QStringLiteral("Pénztár forgalom összesítő");
    ListaNyomtatas(r, QStringLiteral("Forgalomnyomtatás"), &m_m.ceges(), QStringLiteral("Pénztár forgalom összesítő nyomtatása"),
                   SugoTema(Sugo::KimutForgalomNyomtatas));
}

void TKimutForgalomForm::excelFuttatas()
{
    // The totals row is optional: osszesenSor() returns none when the desks have different
    // currencies.
    ListaExcelbe(lista(), QStringLiteral("Pénztár forgalom összesítő"), m_o.osszesenSor(), keresoMezo());
}

} // namespace zsk
