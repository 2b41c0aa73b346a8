#pragma once
// The wizard that takes settled invoices from a workbook as vouchers of the
// current desk ("Kimenő számlák (bevételek) beemelése", "Bejövő számlák
// (kiadások) beemelése").

#include "adatimport.h"
#include "importvarazslo.h"

#include <array>

class QCheckBox;
class QComboBox;
class QTableView;

namespace zsk {

class AdatImportModell;

class TAdatImportForm : public TImportVarazslo {
    Q_OBJECT
public:
    TAdatImportForm(Munkamenet &m, AdatImportMod mod, QWidget *szulo = nullptr);
    ~TAdatImportForm() override;
    // False when the desk is gone or in strict mode (warned): do not show it.
    bool megnyithato() const { return m_megnyithato; }
    QComboBox *oszlopLista(AdatOszlop o) const { return m_oszlopok[size_t(o)]; }
    QTableView *elonezet() const { return m_elonezet; }

protected:
    QString fajlOlvasas(const QString &ut, TablazatOlvasas &o) override;
    QString utolsoMappa() const override { return m_imp.utolsoMappa(); }
    void mappaMentes(const QString &fajl) override { m_imp.mappaMentes(fajl); }
    QWidget *masodikLapFokusz() override;
    bool beallitasokMentese() override;
    bool beolvasas(const Haladas &haladas) override;
    QStringList naplo() const override { return m_imp.naplo(); }
    int elonezetFrissites() override;
    QString beemelesKerdes() const override;
    bool beemeles(const Haladas &haladas) override;
    void lapValtas(int lap) override;

private:
    AdatImport::Beallitasok beallitasok() const;

    AdatImport m_imp;
    bool m_megnyithato = false;
    bool m_maximalt = false;
    std::array<QComboBox *, AdatOszlopDarab> m_oszlopok{};
    QCheckBox *m_kihagyas = nullptr;
    QCheckBox *m_arfolyamBovites = nullptr;
    QTableView *m_elonezet = nullptr;
    AdatImportModell *m_modell = nullptr;
};

} // namespace zsk
