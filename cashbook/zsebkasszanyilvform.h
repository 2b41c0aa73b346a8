#pragma once
// The register window: "Zsebkassza áttekintése".

#include "regiszter.h"
#include "regiszterszures.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace zsk {

struct Munkamenet;
class RegiszterModell;
class TZsebkasszaSzuresForm;

class TZsebkasszanyilvForm : public QDialog {
    Q_OBJECT
public:
    TZsebkasszanyilvForm(Munkamenet &m, QWidget *szulo = nullptr);
    ~TZsebkasszanyilvForm() override;

    // Shows the filter screen first; false when it was cancelled.
    bool szuresElore();
    // Builds the list and moves to `keresett` (0: the remembered voucher).
    void frissites(qint64 keresett = 0);

    Regiszter &regiszter() { return m_r; }
    RegiszterSzures &szures() { return m_szures; }
    QTableView *lista() const { return m_lista; }
    RegiszterModell &modell() { return *m_modell; }
    const RegiszterSor *kijelolt() const;

    void uj(const QString &tipus);
    void modositas();
    void masolas();
    void torlesVagyRontas();
    void szuresMegnyitas();
    void szuresKikapcsolas();
    void sorrendCsere(bool korabbra);
    void excelbe();
    // F9: the selected voucher through the preview.
    void bizonylatNyomtatas();
    // Every listed voucher through the voucher print screen.
    void listaBizonylatNyomtatas();
    // "Bizonylat lista": the list's print screen.
    void bizonylatLista();
    void rendezes(RO oszlop, bool csokkeno);
    // "Kimenő számlák (bevételek) beemelése" / "Bejövő számlák (kiadások) beemelése".
    void adatfogadas(bool kimeno);

    // Run after every change, e.g. to refresh the main window's balance.
    std::function<void()> valtozasUtan;
    // Waiting between numbering repairs; tests set a shorter one.
    std::function<void(int)> varakozas;

    // The cash report of the listed period ("Időszaki pénztárjelentés") or of one day ("Napi pénztárjelentés").
    void penztarJelentes(bool napi);
    // "Grafikonos kimutatások" of this desk.
    void grafikon();
    // Alt+T: "A bizonylat változástörténete" of the selected voucher.
    void tortenet();
    static QString TortenetFelirat();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void felepites();
    void oszlopokBeallitasa();
    void feliratok();
    void keresesBelepes();
    void sorrendMenu();
    bool szigoru() const;
    QString valtozat() const;
    void kimutatasokMenu();

    Munkamenet &m_m;
    Regiszter m_r;
    RegiszterSzures m_szures;
    RegiszterModell *m_modell = nullptr;
    TZsebkasszaSzuresForm *m_szuresForm = nullptr;
    QString m_valtozat;
    qint64 m_mutatando = 0;
    class ListaKereses *m_keresesKezelo = nullptr;

    QLabel *m_cim = nullptr;
    QLabel *m_sorrend = nullptr;
    QLabel *m_szurt = nullptr;
    QLabel *m_lezarva = nullptr;
    QLineEdit *m_kereses = nullptr;
    QLabel *m_keresesInfo = nullptr;
    QTableView *m_lista = nullptr;
    QLabel *m_nyitoCimke = nullptr, *m_nyito = nullptr;
    QLabel *m_zaroCimke = nullptr, *m_zaro = nullptr;
    QLabel *m_forgalom = nullptr;
    QLabel *m_kerekitesCimke = nullptr, *m_kerekites = nullptr;
    QPushButton *m_torles = nullptr;
    QPushButton *m_szuresKi = nullptr;
    QMenu *m_egyeb = nullptr;
};

} // namespace zsk
