/*
 * Declares the dialog that joins the category tree, the list with its search box and the rate
 * download panel around one TorzsModell, with public commands that act on the category and row
 * currently shown.
 */
#pragma once
// The master data browser: "Törzsadatok karbantartása".

#include "torzsbongeszo.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace zsk {

class Letolto;

class TTorzsfoForm : public QDialog {
    Q_OBJECT
public:
    TTorzsfoForm(Munkamenet &m, QWidget *szulo = nullptr);
    ~TTorzsfoForm() override;
    // The categories by their order (0 Pénztárak .. 4 Szövegtörzs).
    void kategoria(int index);
    TorzsModell &modell() { return *m_modell; }
    QTableView *lista() const { return m_lista; }
    // The rate download of the panel; the program's download helper unless a test sets another.
    void letoltoBeallitas(Letolto *l) { m_letolto = l; }

    void uj();
    void modositas();
    void torles();
    void frissites(qint64 keresett = 0);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    const TorzsKategoria &aktualis() const;
    void keresesBelepes();
    void rateLetoltes();
    bool szerkeszto(qint64 id);

    Munkamenet &m_m;
    // Created in the constructor with the dialog as parent; the list view displays it but does not
    // own it.
    TorzsModell *m_modell;
    // Index into TorzsKategoriak; it changes only once the new category has been loaded.
    int m_kategoria = 0;
    // Not owned, so it must outlive its use here. While null, rateLetoltes creates a downloader
    // for each run.
    Letolto *m_letolto = nullptr;
    QLabel *m_cim = nullptr;
    QTreeWidget *m_fa = nullptr;
    QLineEdit *m_kereses = nullptr;
    QLabel *m_keresesInfo = nullptr;
    QTableView *m_lista = nullptr;
    QGroupBox *m_letoltesPanel = nullptr;
    QComboBox *m_ev = nullptr;
    QCheckBox *m_automata = nullptr;
    QPushButton *m_excel = nullptr;
    QPushButton *m_import = nullptr;
    QLabel *m_excelCimke = nullptr;
    QLabel *m_importCimke = nullptr;
    class ListaKereses *m_keresesKezelo = nullptr;
};

} // namespace zsk
