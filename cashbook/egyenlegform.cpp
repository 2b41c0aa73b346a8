/*
 * Shows the desks' balances on a reference day, with a dialog that filters by desk and currency.
 * Both windows share the one EgyenlegSzures held by TEgyenlegForm: the dialog changes it, epites
 * reads it. Leaving the date field runs muveletElott, which takes a new valid day into m_nap, and
 * then frissites. epites computes m_e from m_nap and the filter, and the printout and the workbook
 * take their title and totals from that same m_e, so they go with the last build and not with a
 * date still being typed.
 */
#include "egyenlegform.h"

#include "kimutforgalomform.h"

#include "db/jogok.h"
#include "db/munkamenet.h"
#include "db/ora.h"
#include "db/szoveg.h"
#include "reports/excel.h"
#include "reports/listanyomtatas.h"
#include "reports/szuresgui.h"
#include "settings/ablakmeret.h"
#include "settings/datummezo.h"
#include "settings/sugotemak.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QTableView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>

namespace zsk {

// The filter is held by reference, so it must live as long as the dialog is in use.
TEgyenlegSzuresForm::TEgyenlegSzuresForm(Munkamenet &m, EgyenlegSzures &sz, QWidget *szulo)
    : AlapDialog(QStringLiteral("Pénztárkészlet lista szűrése"), SugoTema(Sugo::Szures), szulo), m_sz(sz)
{
    setObjectName(QStringLiteral("EgyenlegSzuresForm"));
    auto *fo = new QHBoxLayout(torzs());
    fo->setContentsMargins(18, 14, 18, 14);
    m_listak = new PenztarPenznemListak(m, m_sz, torzs(), QStringLiteral("Pénztárak szerinti szűrés"),
                                        QStringLiteral("Pénznem szerinti szűrés"));
    fo->addWidget(m_listak->penztarDoboz());
    fo->addWidget(m_listak->penznemDoboz());
    auto *ki = new QPushButton(QStringLiteral("Szűrés KI"), this);
    ki->setObjectName(QStringLiteral("SzuresKiGomb"));
    // Push buttons in a dialog are auto-default in Qt, so without this Enter could trigger the
    // clearing of the filter.
    ki->setAutoDefault(false);
    gombsor()->insertWidget(0, ki);
    gombsor()->insertWidget(1, new QLabel(QStringLiteral("[ Shift+F4 ]"), this));
    connect(ki, &QPushButton::clicked, this, [this] { SzuresTorlese(); });
    auto *shiftF4 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4), this);
    connect(shiftF4, &QShortcut::activated, this, [this] { SzuresTorlese(); });
    enterNavigacioBeallitas(m.enterNavigacio);
    resize(520, 360);
}

// Clears the shared filter at once, without waiting for OK. The lists are refilled afterwards
// because they work on the same filter object.
void TEgyenlegSzuresForm::SzuresTorlese()
{
    m_sz.torles();
    m_listak->visszatoltes();
}

void TEgyenlegSzuresForm::showEvent(QShowEvent *e)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; mutatas runs just for shows the program asked for.
    if (!e->spontaneous()) m_listak->mutatas();
    AlapDialog::showEvent(e);
}

void TEgyenlegSzuresForm::rendben()
{
    // The choices must be stored before accept, since the caller goes on with the filter as soon
    // as exec returns.
    m_listak->mentes();
    accept();
}

// ---- overview ----

TEgyenlegForm::TEgyenlegForm(Munkamenet &m, QWidget *szulo)
    : KimutatasAblak(m, QStringLiteral("Pénztár egyenlegek áttekintése"), SugoTema(Sugo::Egyenleg),
                     QStringLiteral("Penztar egyenlegek"), EgyenlegOszlopok(), int(EO::Id), szulo)
{
    setObjectName(QStringLiteral("EgyenlegForm"));
    setMinimumWidth(824);
    // The field is set to this same day below, so leaving it unchanged does not count as a new
    // day.
    m_nap = ora().ma();
    auto *cimke = new QLabel(QStringLiteral("Fordulónap:"), this);
    m_fordulonap = new DatumEdit(this);
    m_fordulonap->setObjectName(QStringLiteral("Fordulonap"));
    m_fordulonap->setMaiFelsoHatar(QDate(1980, 1, 1));
    m_fordulonap->setUresMezo(DatumEdit::UresMezo::Ma);
    m_fordulonap->setDatum(m_nap);
    m_fordulonap->installEventFilter(this);
    cimke->setBuddy(m_fordulonap);
    felsoSor()->insertWidget(0, cimke);
    felsoSor()->insertWidget(1, m_fordulonap);
    felsoSor()->insertSpacing(2, 24);
    m_szuresForm = new TEgyenlegSzuresForm(m_m, m_sz, this);
    m_szuresForm->SzuresTorlese();
    AblakMeretBetoltes(this);
}

// The field is a child widget and outlives this part of the object, so its late focus events must
// no longer be sent here.
TEgyenlegForm::~TEgyenlegForm() { m_fordulonap->removeEventFilter(this); }

// True means that m_nap has changed and the list has to be rebuilt. An emptied field becomes today
// first, so with m_nap already today it gives false.
bool TEgyenlegForm::muveletElott()
{
    // A refused day (after today, impossible) leaves the list on the last accepted one.
    if (!m_fordulonap->ervenyes()) return false;
    if (m_fordulonap->ures()) m_fordulonap->setDatum(ora().ma());
    if (m_fordulonap->datum() == m_nap) return false;
    m_nap = m_fordulonap->datum();
    return true;
}

bool TEgyenlegForm::mezokRendben() { return m_fordulonap->ellenorzes(); }

void TEgyenlegForm::fordulonapElhagyas()
{
    if (muveletElott()) frissites();
}

bool TEgyenlegForm::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_fordulonap) {
        if (e->type() == QEvent::FocusIn) m_belepeskor = m_fordulonap->datum();
        else if (e->type() == QEvent::FocusOut) fordulonapElhagyas();
    }
    // The focus events are only observed; they are passed on so that the field still handles them
    // itself.
    return KimutatasAblak::eventFilter(o, e);
}

KimutatasAblak::Eredmeny TEgyenlegForm::epites()
{
    QList<qint64> tiltott;
    // The desks barred to this user are read again at each build, so a change of rights shows at
    // the next refresh.
    for (int id : TiltottPenztarLista(m_m.rendszer(), m_m.be.cegId, m_m.be.felhasznaloId)) tiltott << id;
    m_e.epites(m_m.ceges(), m_nap, m_sz, tiltott);
    Eredmeny e;
    e.sorok = m_e.ertekek();
    e.leiras = m_e.leiras();
    e.szurt = m_e.szurt();
    e.cim = m_e.cim();
    // A total of balances has a meaning only in one currency, so this footer appears just when the
    // rows share one; the forint footer is filled in either case.
    if (!m_e.kozosPenznem().isEmpty())
        e.lablecek[int(EO::Egyenleg)] = CellaSzoveg(QVariant::fromValue(m_e.egyenlegOsszesen()), PenzFormatum(2)) + u' ' + m_e.kozosPenznem();
    e.lablecek[int(EO::EgyenlegBase)] = CellaSzoveg(QVariant::fromValue(m_e.forintOsszesen()), PenzFormatum(0, true));
    return e;
}

bool TEgyenlegForm::szuresAblak() { return m_szuresForm->exec() == QDialog::Accepted; }

void TEgyenlegForm::szuresTorles() { m_szuresForm->SzuresTorlese(); }

ListaLeiras TEgyenlegForm::nyomtatasLeiras() const { return EgyenlegNyomtatasLeiras(m_e, sorok()); }

QVariantList TEgyenlegForm::excelOsszesen() const
{
    return EgyenlegExcelOsszesen(m_e, lathatoSorrend(), int(sorok().size()));
}

void TEgyenlegForm::nyomtatasFuttatas()
{
    ListaRiport r(nyomtatasLeiras());
    ListaFejlecBetoltes(m_m.ceges(), r);
    // The printed day is m_nap, the day the rows were computed for, and the desk count comes from
    // the same result.
    r.darabFelirat = QStringLiteral("Fordulónap: ") + m_nap.toString(RovidDatumFormatum()) + QStringLiteral(" napon      ( ")
        + QString::number(m_e.sorok().size()) + QStringLiteral(" pénztár )");
    r.szurt = szurt();
    r.szuresLeiras = leiras();
    r.beallitas.dokumentumNev = m_e.cim();
    ListaNyomtatas(r, QStringLiteral("Egyenlegnyomtatás"), &m_m.ceges(), QStringLiteral("Pénztár egyenlegek nyomtatása"),
                   SugoTema(Sugo::EgyenlegNyomtatas));
}

void TEgyenlegForm::excelFuttatas()
{
    ListaExcelbe(lista(), FajlnevTisztitas(m_e.cim()).remove(u'.'), std::optional<QVariantList>(excelOsszesen()), keresoMezo());
}

} // namespace zsk
