#include "listanyomtatas.h"

#include "db/kapcsolat.h"
#include "db/szoveg.h"
#include "elokep.h"
#include "idoszak.h"
#include "modalis.h"
#include "nyomtatas.h"
#include "szures.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace zsk {

TListaNyomtOpcioForm::TListaNyomtOpcioForm(const QString &kulcsTorzs, QWidget *szulo, const QString &cim, const QString &sugoTema)
    : AlapDialog(cim.isEmpty() ? QStringLiteral("Lista nyomtatása") : cim,
                 sugoTema.isEmpty() ? QStringLiteral("nyomtatas_lista.htm") : sugoTema, szulo),
      m_kulcsTorzs(kulcsTorzs)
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

bool ListaNyomtatas(ListaRiport &r, const QString &torzs, Kapcsolat *ceges, const QString &cim, const QString &sugoTema)
{
    {
        TListaNyomtOpcioForm d(torzs, nullptr, cim, sugoTema);
        if (modalisFelulet().dialogusFuttatas(d) != QDialog::Accepted) return false;
        r.opciok = d.opciok();
    }
    BetutipusBeallitas(r, ceges);
    if (r.beallitas.dokumentumNev.isEmpty()) r.beallitas.dokumentumNev = r.lista.cim;
    return RiportElokep(r);
}

ListaLeiras IdoszakTablaLeiras(int tolEv, int igEv)
{
    ListaLeiras l;
    l.cim = QStringLiteral("Gyakran használt időszakok");
    l.oszlopok = {
        {QStringLiteral("EV"), QStringLiteral("Év"), 5, Qt::AlignHCenter, QString()},
        {QStringLiteral("KOD"), QStringLiteral("Kód"), 6, Qt::AlignLeft, QString()},
        {QStringLiteral("MEGNEVEZES"), QStringLiteral("Megnevezés"), 16, Qt::AlignLeft, QString()},
        {QStringLiteral("TOL"), QStringLiteral("Kezdete"), 11, Qt::AlignHCenter, QStringLiteral("yyyy.mm.dd.")},
        {QStringLiteral("IG"), QStringLiteral("Vége"), 11, Qt::AlignHCenter, QStringLiteral("yyyy.mm.dd.")},
        {QStringLiteral("UTOLSONAP"), QStringLiteral("Utolsó nap"), 12, Qt::AlignLeft, QString()},
        {QStringLiteral("NAPOK"), QStringLiteral("Napok száma"), 10, Qt::AlignRight, QStringLiteral("#,###0")},
    };
    qint64 napok = 0;
    for (int ev = tolEv; ev <= igEv; ++ev) {
        for (const GyorsIdoszak &g : GyorsIdoszakok()) {
            QDate tol(ev, 1, 1), ig;
            IdoszakHatarok(tol, ig, QString::fromLatin1(g.nev));
            const qint64 hossz = tol.daysTo(ig) + 1;
            napok += hossz;
            l.sorok.push_back({ev, SzovegUtan(QString::fromLatin1(g.nev), u'_'), QString::fromUtf8(g.felirat), tol, ig,
                               NapNev(ig.dayOfWeek() % 7 + 1), hossz});
        }
    }
    l.osszesen = QVariantList{QVariant(), QVariant(), QStringLiteral("Összesen:"), QVariant(), QVariant(), QVariant(), napok};
    return l;
}

bool IdoszakTablaNyomtatas(int tolEv, int igEv)
{
    ListaRiport r(IdoszakTablaLeiras(tolEv, igEv));
    r.darabFelirat = QStringLiteral("Időszakok száma: ") + QString::number(r.lista.sorok.size());
    // The years chosen print as a filter, through the same builder a filter screen uses.
    const Kapcsolat nevtelen(KapcsolatSzerep::Ceges, QStringLiteral("zsk_idoszaktabla"));
    Feltetelek f(nevtelen);
    r.szurt = SzamTartomanySzures(f, r.szuresLeiras, QString::number(tolEv), QStringLiteral("az év"), QStringLiteral("EV"),
                                  QString::number(igEv));
    SzuresLeirasLezaras(r.szuresLeiras);
    return ListaNyomtatas(r, QStringLiteral("Idoszakok"));
}

} // namespace zsk
