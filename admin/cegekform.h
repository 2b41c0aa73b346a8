#pragma once
// The company list: "Cégek karbantartása".

#include "cegek.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;

namespace zsk {

class ListaKereses;

// A file dialog's question: save (with an overwrite prompt) or open (the file must exist).
struct FajlKerdes {
    bool mentes = true;
    QString cim;
    QString mappa;
    QString javasoltNev;
    QString szuro;          // Qt filter text
    QString kiterjesztes;   // default suffix without the dot
};

class TCegekForm : public QDialog {
    Q_OBJECT
public:
    explicit TCegekForm(Munkamenet &m, QWidget *szulo = nullptr);
    ~TCegekForm() override;

    CegekModell &modell() { return *m_modell; }
    QTableView *lista() const { return m_lista; }
    // The company of the current row; an empty row for an empty list.
    CegSor aktualis() const;

    void uj();
    void modositas();
    void torles();
    void mentes();
    void visszatoltes();
    // The installation moved to the other engine ("Áthelyezés").
    void athelyezes();
    // "Kiszolgálói jogok": from the shared login to a role per user, or every role and privilege set again.
    void kiszolgaloiJogok();
    // Reloads the list and moves to `keresett` (0: the current row's company).
    void frissites(int keresett = 0);

    // A restore replaced data the program holds open: it must end now.
    bool ujrainditas() const { return m_ujrainditas; }

    // Called after every (re)load with the number of companies.
    std::function<void(int)> listaBetoltve;
    // The company in use was renamed.
    std::function<void()> aktualisCegAtnevezve;
    // The file dialogs and the two-item menus; tests answer in the user's place.
    std::function<QString(const FajlKerdes &)> fajlValaszto;
    std::function<int(const QStringList &)> menuValaszto;   // -1: nothing chosen
    // Opens the move window; true when this computer was switched to the target. Tests answer here.
    std::function<bool()> athelyezesAblak;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void keresesBelepes();
    bool szerkeszto(int id);
    QString fajl(const FajlKerdes &k);
    int menu(const QStringList &tetelek, const QString &gombNev);

    Munkamenet &m_m;
    CegekModell *m_modell;
    QLineEdit *m_kereses = nullptr;
    QLabel *m_keresesInfo = nullptr;
    QTableView *m_lista = nullptr;
    ListaKereses *m_keresesKezelo = nullptr;
    bool m_ujrainditas = false;
    bool m_megjelent = false;
};

} // namespace zsk
