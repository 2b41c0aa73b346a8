#pragma once
// The print screen of the register's list: "Bizonylat lista nyomtatása".

#include "bizonylatlista.h"

#include "settings/ablakkeret.h"

class QCheckBox;
class QRadioButton;

namespace zsk {

struct Munkamenet;
class Regiszter;

class TBizonylatlistanyomtForm : public AlapDialog {
    Q_OBJECT
public:
    TBizonylatlistanyomtForm(Munkamenet &m, const Regiszter &r, QWidget *szulo = nullptr);

    BizonylatListaBeallitas valasztas() const;

protected:
    // "&Rendben" (F10): stores the four choices and shows the list in the
    // preview; closes when it was printed.
    void rendben() override;

private:
    Munkamenet &m_m;
    const Regiszter &m_r;
    QRadioButton *m_egyszeru = nullptr;
    QRadioButton *m_reszletes = nullptr;
    QCheckBox *m_datum = nullptr;
    QCheckBox *m_racsozas = nullptr;
    QCheckBox *m_satirozas = nullptr;
};

} // namespace zsk
