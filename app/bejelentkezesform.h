#pragma once
// The login screen: user mode (login name and password) and company mode (company list).

#include "bejelentkezes.h"

#include "settings/ablakkeret.h"

class QLineEdit;
class QListWidget;

namespace zsk {

class BejelentkezesForm : public AlapDialog {
    Q_OBJECT
public:
    BejelentkezesForm(Munkamenet &m, BejelentkezesMod mod, QWidget *szulo = nullptr);
    BejelentkezesMod mod() const { return m_logika.mod(); }

protected:
    void rendben() override;

private:
    Munkamenet &m_m;
    BejelentkezesLogika m_logika;
    QLineEdit *m_login = nullptr;
    QLineEdit *m_jelszo = nullptr;
    QListWidget *m_cegek = nullptr;
};

} // namespace zsk
