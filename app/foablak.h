#pragma once
// The main window: company, user and current cash desk with its balance, and
// the buttons, menu and links that open every function.

#include "cegbelepes.h"

#include <QMainWindow>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace zsk {

struct FrissitesKornyezet;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    TMainForm(Munkamenet &m, ArfolyamIdozito &idozito, QWidget *szulo = nullptr);

    // Fills the window after a company entry.
    void cegBeallitas(const CegbelepesEredmeny &e, bool cegValasztasLathato, const QString &verzio);
    // "Frissítés": the desk list again, the current desk kept, the balance refreshed.
    void frissites();
    void egyenlegFrissites();
    QString egyenlegSzoveg() const;

    // The opening actions, also for tests and shortcuts.
    void ujBizonylat(const QString &tipus);
    // "Felhasználói fiókok" and "Jelszó megváltoztatása".
    void felhasznaloiFiokok();
    void jelszoValtoztatas();

    // Opens the company switch (the login screen in company mode); set by the program.
    std::function<bool(Munkamenet &)> cegValaszto;
    // The steps of leaving after the question: the automatic backup and the
    // backup reminder. False keeps the program open. Empty until the company
    // backup is part of the program.
    std::function<bool(Munkamenet &)> kilepesMentes;
    // The download helper and browser of the update check; the program's own when not set.
    const FrissitesKornyezet *frissitesKornyezet = nullptr;
    // The items of the version link's menu as they stand now.
    void verzioMenuFeltoltes(QMenu *menu);
    // "B&eállítások": the first-use hint goes, the settings window opens.
    void beallitasok();

    // The company list ("Cégek karbantartása"); a restore there may end the program.
    void cegekKarbantartasa();
    // "Változásnapló": the company's and the system's change log, for the administrator.
    void naplo();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void felepites();
    QPushButton *gomb(const QString &felirat, const QString &billentyu, const QString &nev);
    void nemElerheto(QWidget *w);
    void regiszter();
    // A summary of the "Ö&sszegzés" menu: its right, the filter first when asked for, then the list.
    template <class Ablak> void osszegzesMegnyitas(const QString &jog);
    void cegnevIllesztes();
    void hatterkepBetoltes();
    void hatterkepValasztas();
    void penztarValtozott(int index);
    void cegValtas();
    void nevjegy();
    void tippElrejtes();

    Munkamenet &m_m;
    ArfolyamIdozito &m_idozito;
    bool m_tippElrejtheto = false;
    bool m_elsoMegjelenes = true;
    QString m_cegnevTeljes;
    QString m_hatterUt;
    QLabel *m_cim = nullptr;
    QLabel *m_verzio = nullptr;
    QLabel *m_cegnev = nullptr;
    QLabel *m_cegValasztas = nullptr;
    QLabel *m_cegekKarbantartasa = nullptr;
    QLabel *m_felhasznaloiFiokok = nullptr;
    QLabel *m_naplo = nullptr;
    QLabel *m_jelszo = nullptr;
    QLabel *m_hatter = nullptr;
    QLabel *m_tipp = nullptr;
    QComboBox *m_penztarak = nullptr;
    QLabel *m_egyenleg = nullptr;
    QMenu *m_osszegzes = nullptr;
};

} // namespace zsk
