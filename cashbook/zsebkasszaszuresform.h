#pragma once
// The filter window of the cash register ("Pénztárforgalom szűrése"). It edits
// the conditions the register owns; the register rebuilds its list from them.

#include "regiszterszures.h"

#include "settings/ablakkeret.h"

#include <QDate>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace zsk {

class DatumEdit;
class GyorsIdoszakMenu;
class PenzEdit;
class TorzsKereso;
struct Munkamenet;
struct Penztar;

class TZsebkasszaSzuresForm : public AlapDialog {
    Q_OBJECT
public:
    TZsebkasszaSzuresForm(Munkamenet &m, RegiszterSzures &szures, int tizedesek, const QString &penznem,
                          QWidget *szulo = nullptr);
    TZsebkasszaSzuresForm(Munkamenet &m, RegiszterSzures &szures, const Penztar &penztar, QWidget *szulo = nullptr);
    ~TZsebkasszaSzuresForm() override;

    // The user list from the system database (once) and the size of the window.
    void Init();
    // Every field to its cleared value, every user unticked.
    void SzuresTorlese();
    // The dates of the setting "Szűrés dátum intervallum" around `ma`.
    void InduloElsoalaphelyzet(const QDate &ma);
    // The desk whose amounts and rates the window filters (after a desk change).
    void penztarBeallitas(int tizedesek, const QString &penznem);
    // exec(): Accepted after "&Rendben".
    int mutat();

    bool felhasznalokLathatok() const;

    // Esc / "Mégse".
    void reject() override;

protected:
    void rendben() override;
    void showEvent(QShowEvent *e) override;

private:
    void felepites();
    void felhasznaloListaToltes();
    void torzsListakToltes();
    void betoltes(const RegiszterSzures &forras);
    void kiiras(RegiszterSzures &cel);
    void osszegKapcsolas(QCheckBox *kapcsolo, PenzEdit *tol, PenzEdit *ig);

    Munkamenet &m_m;
    RegiszterSzures &m_sz;
    // What was typed before "Mégse": shown at the next opening, applied only after "&Rendben".
    std::optional<RegiszterSzures> m_vazlat;
    int m_tizedesek = 0;
    QString m_penznem;
    bool m_inditva = false;
    QDate m_mutatottTol, m_mutatottIg;

    DatumEdit *m_tol = nullptr;
    DatumEdit *m_ig = nullptr;
    GyorsIdoszakMenu *m_idoszakMenu = nullptr;
    QLineEdit *m_sorszamTol = nullptr;
    QLineEdit *m_sorszamIg = nullptr;
    QComboBox *m_nevMod = nullptr;
    TorzsKereso *m_nev = nullptr;
    QComboBox *m_bizszamMod = nullptr;
    QLineEdit *m_bizszam = nullptr;
    QComboBox *m_jogcimMod = nullptr;
    TorzsKereso *m_jogcim = nullptr;
    QComboBox *m_szovegMod = nullptr;
    TorzsKereso *m_szoveg = nullptr;
    QSpinBox *m_mellTol = nullptr;
    QSpinBox *m_mellIg = nullptr;
    QCheckBox *m_bevetel = nullptr;
    PenzEdit *m_bevTol = nullptr;
    PenzEdit *m_bevIg = nullptr;
    QCheckBox *m_kiadas = nullptr;
    PenzEdit *m_kiaTol = nullptr;
    PenzEdit *m_kiaIg = nullptr;
    QComboBox *m_rontott = nullptr;
    QComboBox *m_arfolyam = nullptr;
    QGroupBox *m_felhCsoport = nullptr;
    QListWidget *m_felhasznalok = nullptr;
};

} // namespace zsk
