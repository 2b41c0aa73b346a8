#pragma once
// The company editor window: "Új cég rögzítése" / "Cég módosítása".

#include "cegszerkeszto.h"

#include "settings/ablakkeret.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace zsk {

class TCegekModForm : public AlapDialog {
    Q_OBJECT
public:
    // `id` 0: a new company. `enterNavigacio`: Enter moves to the next field.
    TCegekModForm(AdatModul &m, int id, bool enterNavigacio, QWidget *szulo = nullptr);
    // The saved company's ID after OK.
    int cegId() const { return m_adatok.id; }
    // False when the company to modify was gone (the window closes by itself).
    bool betoltve() const { return m_betoltve; }

protected:
    void rendben() override;

private:
    void engedelyezes();

    CegSzerkeszto m_szerk;
    CegAdatok m_adatok;
    bool m_betoltve = true;
    QLineEdit *m_nev;
    QGroupBox *m_csoport = nullptr;
    QCheckBox *m_atvetel = nullptr;
    QComboBox *m_forras = nullptr;
    QCheckBox *m_penztarak = nullptr, *m_arfolyamok = nullptr, *m_ugyfel = nullptr, *m_jogcim = nullptr, *m_szoveg = nullptr,
              *m_beallitasok = nullptr;
};

} // namespace zsk
