#pragma once
// The four-step wizard that takes names from a spreadsheet into a master list.

#include "torzsimport.h"

#include "settings/ablakkeret.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;

namespace zsk {

class TablazatOlvasasSav;

class TTorzsImportForm : public AlapDialog {
    Q_OBJECT
public:
    TTorzsImportForm(Munkamenet &m, TorzsTabla tabla, QWidget *szulo = nullptr);
    int lap() const;
    // The file chosen on page 1 (the browse dialog sets it; tests may too).
    void fajlBeallitas(const QString &ut);
    // The strip shown while the workbook is read.
    TablazatOlvasasSav *olvasasSav() const { return m_sav; }

protected:
    void rendben() override; // "&Tovább"
    void reject() override;

private:
    void vissza();
    void tallozas();
    TorzsImport::Beallitasok beallitasok() const;
    void lapra(int lap);
    void elonezetFrissites();

    TorzsImport m_imp;
    bool m_elfoglalt = false;
    QStackedWidget *m_lapok = nullptr;
    QPushButton *m_vissza = nullptr;
    QPushButton *m_tallozas = nullptr;
    TablazatOlvasasSav *m_sav = nullptr;
    QLineEdit *m_fajl = nullptr;
    QLineEdit *m_elso = nullptr;
    QLineEdit *m_utolso = nullptr;
    QComboBox *m_oszlop = nullptr;
    QComboBox *m_felajanlas = nullptr;
    QPlainTextEdit *m_naplo = nullptr;
    QLabel *m_haladas3 = nullptr;
    QLabel *m_haladas4 = nullptr;
    QListWidget *m_elonezet = nullptr;
};

} // namespace zsk
