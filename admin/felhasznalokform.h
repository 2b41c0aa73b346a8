#pragma once
// The account list: "Felhasználói fiókok karbantartása".

#include "felhasznalok.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;

namespace zsk {

struct Munkamenet;

class TFelhasznalokForm : public QDialog {
    Q_OBJECT
public:
    // Refused (not to be shown) unless the administrator is signed in.
    TFelhasznalokForm(Munkamenet &m, QWidget *szulo = nullptr);
    bool megnyithato() const { return m_megnyithato; }
    FelhasznaloModell &modell() { return *m_modell; }
    QTableView *lista() const { return m_lista; }

    void uj();
    void modositas();
    void torles();
    void jogosultsag();
    // Reads the list again and moves to `keresett` (0: the current account), keeping the column.
    void frissites(int keresett = 0);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    const FelhasznaloSor *aktualis() const;
    void szerkeszto(int id);
    void keresesBelepes();

    Munkamenet &m_m;
    FelhasznaloModell *m_modell;
    QLineEdit *m_kereses = nullptr;
    QLabel *m_keresesInfo = nullptr;
    QTableView *m_lista = nullptr;
    class ListaKereses *m_keresesKezelo = nullptr;
    bool m_megnyithato = false;
};

} // namespace zsk
