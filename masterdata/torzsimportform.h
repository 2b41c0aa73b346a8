/*
 * Declares the wizard window, whose overrides pass the steps of TImportVarazslo on to one
 * TorzsImport.
 */
#pragma once
// The four-step wizard that takes names from a spreadsheet into a master list.

#include "importvarazslo.h"
#include "torzsimport.h"

class QComboBox;
class QListWidget;

namespace zsk {

class TTorzsImportForm : public TImportVarazslo {
    Q_OBJECT
public:
    TTorzsImportForm(Munkamenet &m, TorzsTabla tabla, QWidget *szulo = nullptr);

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

private:
    TorzsImport::Beallitasok beallitasok() const;

    // Keeps the workbook, log and preview between the pages, so it has to live as long as the
    // window.
    TorzsImport m_imp;
    // The widgets are owned by their Qt parents; these pointers are set in the constructor and
    // must not be deleted here.
    QComboBox *m_oszlop = nullptr;
    QComboBox *m_felajanlas = nullptr;
    QListWidget *m_elonezet = nullptr;
};

} // namespace zsk
