/*
 * Shows a dialog with a year list and three print options, computes the monthly averages for the
 * chosen year and opens the preview. The constructor sets the options from what is stored under
 * kTorzs, and the first show fills the years. On confirmation rendben() saves the options, puts
 * the computation into m_eredmeny and builds the report from that member, so the computation has
 * to come before riportLeiras().
 */
#include "haviatlagform.h"

#include "db/munkamenet.h"
#include "db/ora.h"
#include "db/uzenet.h"
#include "reports/elokep.h"
#include "reports/listariport.h"
#include "reports/nyomtatas.h"
#include "settings/sugotemak.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

namespace zsk {

namespace {
const QString kTorzs = QStringLiteral("Haviátlag");
}

THaviAtlagForm::THaviAtlagForm(Munkamenet &m, QWidget *szulo)
    : AlapDialog(QStringLiteral("Napi záró egyenlegek havi átlaga"), SugoTema(Sugo::HaviAtlag), szulo), m_m(m)
{
    setObjectName(QStringLiteral("HaviAtlagForm"));
    auto *fo = new QVBoxLayout(torzs());
    fo->setContentsMargins(18, 14, 18, 14);
    auto *evSor = new QGridLayout;
    auto *evCimke = new QLabel(QStringLiteral("Tárgyév megadása:"), torzs());
    m_ev = new QComboBox(torzs());
    m_ev->setObjectName(QStringLiteral("TargyevCombo"));
    evCimke->setBuddy(m_ev);
    evSor->addWidget(evCimke, 0, 0);
    evSor->addWidget(m_ev, 0, 1);
    evSor->setColumnStretch(2, 1);
    fo->addLayout(evSor);

    const ListaNyomtatasOpciok o = ListaNyomtatasOpciok::betoltes(kTorzs);
    auto *tartalom = new QGroupBox(QStringLiteral("Tartalmi beállítások:"), torzs());
    auto *tl = new QVBoxLayout(tartalom);
    m_datum = new QCheckBox(QStringLiteral("Lista dátumának megjelenítése"), tartalom);
    m_datum->setObjectName(QStringLiteral("ListaDatum"));
    m_datum->setChecked(o.datum);
    tl->addWidget(m_datum);
    auto *stilus = new QGroupBox(QStringLiteral("Stílus beállítások:"), torzs());
    auto *sl = new QVBoxLayout(stilus);
    m_racsozas = new QCheckBox(QStringLiteral("Sor segéd rácsozás"), stilus);
    m_racsozas->setObjectName(QStringLiteral("SorRacsozas"));
    m_racsozas->setToolTip(QStringLiteral("Minden sort vízszintes vonallal különít el egymástól."));
    m_racsozas->setChecked(o.racsozas);
    m_satirozas = new QCheckBox(QStringLiteral("Sor segéd satírozás"), stilus);
    m_satirozas->setObjectName(QStringLiteral("SorSatirozas"));
    m_satirozas->setToolTip(QStringLiteral("Minden második sort halvány szürke színnel jelez."));
    m_satirozas->setChecked(o.satirozas);
    sl->addWidget(m_racsozas);
    sl->addWidget(m_satirozas);
    fo->addWidget(tartalom);
    fo->addWidget(stilus);
    fo->addStretch(1);
    enterNavigacioBeallitas(m.enterNavigacio);
    resize(460, 300);
}

void THaviAtlagForm::showEvent(QShowEvent *e)
{
    // Spontaneous show events come from the window system, for example when a minimised window
    // returns. The count check keeps the year chosen earlier when the dialog is shown again,
    // instead of adding the years twice.
    if (!e->spontaneous() && m_ev->count() == 0) {
        for (int ev : HaviAtlagEvek(m_m.ceges(), ora().ma().year())) m_ev->addItem(QString::number(ev), ev);
        // Preselects the last year of the list; with no years the index is -1, which means no
        // selection.
        m_ev->setCurrentIndex(m_ev->count() - 1);
    }
    AlapDialog::showEvent(e);
    m_ev->setFocus();
}

void THaviAtlagForm::rendben()
{
    // A nested event loop, such as that of a modal window, can deliver a second press while the
    // first call is still on the stack; that press is dropped here.
    if (m_fut) return;
    m_fut = true;
    // The destructor clears m_fut on each way out, the early return after a failed computation
    // included, so the next press works again.
    struct Vege {
        bool &f;
        ~Vege() { f = false; }
    } vege{m_fut};

    ListaNyomtatasOpciok o;
    o.datum = m_datum->isChecked();
    o.racsozas = m_racsozas->isChecked();
    o.satirozas = m_satirozas->isChecked();
    // Saved before the computation, so the choices are kept even when it ends with a message.
    o.mentes(kTorzs);

    const int ev = m_ev->currentData().toInt();
    {
        Homokora h;
        m_eredmeny = HaviAtlagSzamitas(m_m.ceges(), ev);
    }
    if (m_eredmeny.allapot != HaviAtlagEredmeny::Rendben) {
        Figyelmeztetes(m_eredmeny.uzenet);
        return;
    }
    ListaRiport r(riportLeiras());
    ListaFejlecBetoltes(m_m.ceges(), r);
    r.opciok = o;
    r.darabFelirat = HaviAtlagIdoszak(ev);
    // The main window's title line, which the program sets as its display name.
    r.labSzoveg = QGuiApplication::applicationDisplayName();
    BetutipusBeallitas(r, &m_m.ceges());
    r.beallitas.dokumentumNev = QStringLiteral("Napi záró egyenlegek havi átlaga");
    RiportElokep(r);
}

} // namespace zsk
