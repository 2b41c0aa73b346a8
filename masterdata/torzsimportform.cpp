/*
 * Builds the column page and the preview page of the import wizard and connects the base class to
 * TorzsImport. The overrides gather the widgets' values with beallitasok, hand them to m_imp and
 * show what it returns. The same m_imp serves all the steps: the preview that beolvasas leaves in
 * it is what elonezetFrissites lists and beemeles stores.
 */
#include "torzsimportform.h"

#include "db/uzenet.h"
#include "settings/sugotemak.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace zsk {

// The base class gets an empty title because m_imp, which knows the title, is constructed only
// after it.
TTorzsImportForm::TTorzsImportForm(Munkamenet &m, TorzsTabla tabla, QWidget *szulo)
    : TImportVarazslo(QString(), SugoTema(Sugo::TorzsadatImport), szulo), m_imp(m, tabla)
{
    setObjectName(QStringLiteral("TorzsImportForm"));
    cimBeallitas(m_imp.cim());

    // 2. The column and the offering place.
    QWidget *l2 = lapWidget(1);
    QVBoxLayout *v2 = masodikLap();
    v2->addWidget(new QLabel(QStringLiteral("Adja meg, hogy a táblázat melyik oszlopában található a beemelni kívánt adat:"), l2));
    auto *os = new QHBoxLayout;
    os->addWidget(new QLabel(m_imp.oszlopCimke(), l2));
    m_oszlop = new QComboBox(l2);
    m_oszlop->setObjectName(QStringLiteral("OszlopCombo"));
    m_oszlop->addItems(TorzsImport::oszlopBetuk());
    os->addWidget(m_oszlop);
    os->addWidget(new QLabel(QStringLiteral("oszlopban"), l2));
    os->addStretch();
    v2->addLayout(os);
    v2->addWidget(new QLabel(QStringLiteral("A beemelni kívánt adatokat milyen típusú pénzmozgáshoz kívánja hozzárendelni?"), l2));
    auto *f2 = new QFormLayout;
    m_felajanlas = new QComboBox(l2);
    m_felajanlas->setObjectName(QStringLiteral("FelajanlasCombo"));
    // The order of the items is the offering code: index 0, 1 and 2 are stored as M, B and K by
    // FelajanlasTipus.
    m_felajanlas->addItems({QStringLiteral("Bevétel és kiadás esetén is látható"), QStringLiteral("Csak bevétel esetén látható"),
                            QStringLiteral("Csak kiadás esetén látható")});
    f2->addRow(QStringLiteral("Felajánlás helye:"), m_felajanlas);
    v2->addLayout(f2);
    v2->addStretch();

    // 4. The preview.
    QWidget *l4 = lapWidget(3);
    negyedikLap()->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(m_imp.elonezetCim()), l4));
    m_elonezet = new QListWidget(l4);
    m_elonezet->setObjectName(QStringLiteral("ElonezetLista"));
    negyedikLap()->addWidget(m_elonezet, 1);

    const TorzsImport::Beallitasok b = m_imp.betoltes();
    sorokBeallitasa(b.elsoSor, b.utolsoSor);
    // findText gives -1 for an unknown letter, which becomes index 0, the empty item.
    m_oszlop->setCurrentIndex(std::max(0, m_oszlop->findText(b.oszlop)));
    m_felajanlas->setCurrentIndex(b.felajanlas);
    setMinimumSize(720, 480);
    enterNavigacioBeallitas(m.enterNavigacio);
    inditas();
}

TorzsImport::Beallitasok TTorzsImportForm::beallitasok() const
{
    // The values follow the field order of Beallitasok, so a field added there has to be added at
    // the same place here.
    return {fajl(), elsoSor(), utolsoSor(), m_oszlop->currentText(), m_felajanlas->currentIndex()};
}

QString TTorzsImportForm::fajlOlvasas(const QString &ut, TablazatOlvasas &o) { return m_imp.fajlEllenorzes(ut, &o); }

QWidget *TTorzsImportForm::masodikLapFokusz() { return m_oszlop; }

bool TTorzsImportForm::beallitasokMentese()
{
    const QString h = m_imp.oszlopEllenorzes(m_oszlop->currentText());
    if (!h.isEmpty()) {
        Figyelmeztetes(h);
        m_oszlop->setFocus();
        return false;
    }
    m_imp.mentes(beallitasok());
    return true;
}

bool TTorzsImportForm::beolvasas(const Haladas &haladas) { return m_imp.beolvasas(beallitasok(), haladas); }

int TTorzsImportForm::elonezetFrissites()
{
    // Without this a second read would append its names to those of the first.
    m_elonezet->clear();
    for (const auto &s : m_imp.elonezet()) m_elonezet->addItem(s.megnevezes);
    return int(m_imp.elonezet().size());
}

QString TTorzsImportForm::beemelesKerdes() const
{
    return QStringLiteral("Biztos benne, hogy a táblázatban szereplő adatokat szeretné beemelni a nyilvántartásba?\r"
                          "(Figyelem: A művelet nem visszavonható!)");
}

// An import that adds 0 rows because the names were already stored still counts as success; only
// -1 is a failure.
bool TTorzsImportForm::beemeles(const Haladas &haladas) { return m_imp.beemeles(haladas) >= 0; }

} // namespace zsk
