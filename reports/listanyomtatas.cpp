#include "listanyomtatas.h"

#include "db/kapcsolat.h"
#include "elokep.h"
#include "modalis.h"
#include "nyomtatas.h"
#include "settings/sugotemak.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace zsk {

TListaNyomtOpcioForm::TListaNyomtOpcioForm(const QString &kulcsTorzs, QWidget *szulo)
    : AlapDialog(QStringLiteral("Lista nyomtatása"), SugoTema(Sugo::NyomtatasLista), szulo), m_kulcsTorzs(kulcsTorzs)
{
    setObjectName(QStringLiteral("ListaNyomtOpcioForm"));
    const ListaNyomtatasOpciok o = ListaNyomtatasOpciok::betoltes(kulcsTorzs);
    auto *fo = new QVBoxLayout(torzs());
    fo->setContentsMargins(16, 12, 16, 12);
    m_datum = new QCheckBox(QStringLiteral("Lista dátumának megjelenítése"), torzs());
    m_datum->setObjectName(QStringLiteral("ListaDatum"));
    m_datum->setChecked(o.datum);
    m_racsozas = new QCheckBox(QStringLiteral("Sor segéd rácsozás"), torzs());
    m_racsozas->setObjectName(QStringLiteral("SorRacsozas"));
    m_racsozas->setChecked(o.racsozas);
    m_satirozas = new QCheckBox(QStringLiteral("Sor segéd satírozás"), torzs());
    m_satirozas->setObjectName(QStringLiteral("SorSatirozas"));
    m_satirozas->setChecked(o.satirozas);
    for (QCheckBox *c : {m_datum, m_racsozas, m_satirozas}) fo->addWidget(c);
    fo->addStretch(1);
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
    opciok().mentes(m_kulcsTorzs);
    accept();
}

bool ListaNyomtatas(ListaRiport &r, const QString &torzs, Kapcsolat *ceges)
{
    {
        TListaNyomtOpcioForm d(torzs);
        if (modalisFelulet().dialogusFuttatas(d) != QDialog::Accepted) return false;
        r.opciok = d.opciok();
    }
    BetutipusBeallitas(r, ceges);
    if (r.beallitas.dokumentumNev.isEmpty()) r.beallitas.dokumentumNev = r.lista.cim;
    return RiportElokep(r);
}

} // namespace zsk
