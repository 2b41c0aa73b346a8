/*
 * Shows the choices for printing the register's list and starts the preview. The constructor loads
 * the stored choices into the controls, valasztas reads them back, and rendben stores them, builds
 * the report and opens the preview. The dialog only reads the register, so the printout follows
 * its current rows and filter.
 */
#include "bizonylatlistanyomtform.h"

#include "regiszter.h"

#include "db/munkamenet.h"
#include "reports/elokep.h"
#include "reports/nyomtatas.h"
#include "settings/sugotemak.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zsk {

// The session and the register are kept as references, so both must outlive the dialog.
TBizonylatlistanyomtForm::TBizonylatlistanyomtForm(Munkamenet &m, const Regiszter &r, QWidget *szulo)
    : AlapDialog(QStringLiteral("Bizonylat lista nyomtatása"), SugoTema(Sugo::ZsebkasszaBizonylatlista), szulo), m_m(m), m_r(r)
{
    setObjectName(QStringLiteral("BizonylatlistanyomtForm"));
    const BizonylatListaBeallitas b = BizonylatListaBeallitas::betoltes();
    auto *fo = new QVBoxLayout(torzs());
    fo->setContentsMargins(20, 14, 20, 14);
    fo->setSpacing(10);

    auto *tipus = new QGroupBox(QStringLiteral("Lista típusa:"), torzs());
    auto *tl = new QVBoxLayout(tipus);
    // The two radio buttons share a parent, so Qt makes them exclusive: checking one clears the
    // other.
    m_egyszeru = new QRadioButton(QStringLiteral("Egyszerű lista"), tipus);
    m_egyszeru->setObjectName(QStringLiteral("EgyszeruLista"));
    m_reszletes = new QRadioButton(QStringLiteral("Részletes lista"), tipus);
    m_reszletes->setObjectName(QStringLiteral("ReszletesLista"));
    (b.reszletes ? m_reszletes : m_egyszeru)->setChecked(true);
    tl->addWidget(m_egyszeru);
    tl->addWidget(m_reszletes);
    fo->addWidget(tipus);

    auto *tartalom = new QGroupBox(QStringLiteral("Tartalmi beállítások:"), torzs());
    auto *cl = new QVBoxLayout(tartalom);
    m_datum = new QCheckBox(QStringLiteral("Lista dátumának megjelenítése"), tartalom);
    m_datum->setObjectName(QStringLiteral("ListaDatum"));
    m_datum->setChecked(b.opciok.datum);
    cl->addWidget(m_datum);
    fo->addWidget(tartalom);

    auto *stilus = new QGroupBox(QStringLiteral("Stílus beállítások:"), torzs());
    auto *sl = new QVBoxLayout(stilus);
    m_racsozas = new QCheckBox(QStringLiteral("Sor segéd rácsozás"), stilus);
    m_racsozas->setObjectName(QStringLiteral("SorRacsozas"));
    m_racsozas->setChecked(b.opciok.racsozas);
    m_satirozas = new QCheckBox(QStringLiteral("Sor segéd satírozás"), stilus);
    m_satirozas->setObjectName(QStringLiteral("SorSatirozas"));
    m_satirozas->setChecked(b.opciok.satirozas);
    sl->addWidget(m_racsozas);
    sl->addWidget(m_satirozas);
    fo->addWidget(stilus);
    fo->addStretch(1);

    enterNavigacioBeallitas(m.enterNavigacio);
    setMinimumWidth(460);
    (b.reszletes ? m_reszletes : m_egyszeru)->setFocus();
}

BizonylatListaBeallitas TBizonylatlistanyomtForm::valasztas() const
{
    BizonylatListaBeallitas b;
    // One button is enough to read, because one of the pair is checked from the start and the
    // other is its opposite.
    b.reszletes = m_reszletes->isChecked();
    b.opciok.datum = m_datum->isChecked();
    b.opciok.racsozas = m_racsozas->isChecked();
    b.opciok.satirozas = m_satirozas->isChecked();
    return b;
}

void TBizonylatlistanyomtForm::rendben()
{
    const BizonylatListaBeallitas b = valasztas();
    // Stored before the preview opens, so the choices are kept even when nothing gets printed.
    b.mentes();
    // The report starts with an empty list and gets its real content from
    // BizonylatListaElokeszites on the next line.
    ListaRiport r(ListaLeiras{}, Tajolas::Fekvo);
    BizonylatListaElokeszites(r, m_r, b, m_m.ceges());
    BetutipusBeallitas(r, &m_m.ceges());
    // A false result leaves the dialog open, so the user can change the choices and try again.
    if (RiportElokep(r)) accept();
}

} // namespace zsk
