/*
 * Takes a list from its print options to the preview. The options screen fills its boxes from the
 * settings stored under the given stem; on confirmation it stores them again and hands them to a
 * callback. ListaNyomtatas supplies that callback, which completes the report and opens the
 * preview, and its result decides whether the options screen closes. The callback holds references
 * to the report and the arguments of ListaNyomtatas, so it is valid only while that function waits
 * for the dialog.
 */
#include "listanyomtatas.h"

#include "db/kapcsolat.h"
#include "elokep.h"
#include "modalis.h"
#include "nyomtatas.h"
#include "settings/sugotemak.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

namespace zsk {

TListaNyomtOpcioForm::TListaNyomtOpcioForm(const QString &kulcsTorzs, QWidget *szulo, const QString &cim, const QString &sugoTema)
    : AlapDialog(cim.isEmpty() ? QStringLiteral("Lista nyomtatása") : cim,
                 sugoTema.isEmpty() ? SugoTema(Sugo::NyomtatasLista) : sugoTema, szulo),
      m_kulcsTorzs(kulcsTorzs)
{
    setObjectName(QStringLiteral("ListaNyomtOpcioForm"));
    const ListaNyomtatasOpciok o = ListaNyomtatasOpciok::betoltes(kulcsTorzs);
    auto *fo = new QVBoxLayout(torzs());
    fo->setContentsMargins(20, 14, 20, 14);
    fo->setSpacing(10);

    auto *tartalom = new QGroupBox(QStringLiteral("Tartalmi beállítások:"), torzs());
    auto *cl = new QVBoxLayout(tartalom);
    m_datum = new QCheckBox(QStringLiteral("Lista dátumának megjelenítése"), tartalom);
    m_datum->setObjectName(QStringLiteral("ListaDatum"));
    m_datum->setChecked(o.datum);
    cl->addWidget(m_datum);
    fo->addWidget(tartalom);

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
    fo->addWidget(stilus);
    fo->addStretch(1);
    setMinimumWidth(360);
}

ListaNyomtatasOpciok TListaNyomtOpcioForm::opciok() const
{
    ListaNyomtatasOpciok o;
    o.datum = m_datum->isChecked();
    o.racsozas = m_racsozas->isChecked();
    o.satirozas = m_satirozas->isChecked();
    return o;
}

void TListaNyomtOpcioForm::rendben()
{
    // Stored before the printout runs, so the choice is kept even when the callback returns false
    // and the screen stays open.
    opciok().mentes(m_kulcsTorzs);
    // Without a printout to run the screen only gives its choice.
    if (!m_nyomtatas || m_nyomtatas(opciok())) accept();
}

bool ListaNyomtatas(ListaRiport &r, const QString &torzs, Kapcsolat *ceges, const QString &cim, const QString &sugoTema)
{
    TListaNyomtOpcioForm d(torzs, nullptr, cim, sugoTema);
    // The options screen stays open under the preview until the list is printed.
    d.nyomtatasBeallitas([&](const ListaNyomtatasOpciok &o) {
        // Runs on each confirmation, so another try after an unprinted preview takes the boxes as
        // they then stand and works on the same report object.
        r.opciok = o;
        BetutipusBeallitas(r, ceges);
        // A name set by the caller stays; only an empty one falls back to the title of the list.
        if (r.beallitas.dokumentumNev.isEmpty()) r.beallitas.dokumentumNev = r.lista.cim;
        return RiportElokep(r);
    });
    // The surface must return the dialog's own result code, since anything other than Accepted
    // counts as not printed.
    return modalisFelulet().dialogusFuttatas(d) == QDialog::Accepted;
}

} // namespace zsk
