#pragma once
// "Áthelyezés másik adatbázisba": the administrator moves the whole
// installation to a PostgreSQL server or back to the embedded engine.

#include "athelyezesparancs.h"
#include "settings/ablakkeret.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace zsk {

class TAthelyezesForm : public AlapDialog {
    Q_OBJECT
public:
    TAthelyezesForm(const KapcsolatAdatok &forras, bool enterNavigacio, QWidget *szulo = nullptr);

    // The machine-wide settings were switched to the target: the program must start again.
    bool atallitva() const { return m_atallitva; }
    // The target as typed.
    AthelyezesCel cel() const;

protected:
    void rendben() override;
    void reject() override;

private:
    void allapot(const AthelyezesAllapot &a);
    void celValtozott();

    KapcsolatAdatok m_forras;
    QLineEdit *m_szerver, *m_felhasznalo, *m_jelszo, *m_adatmappa;
    QLabel *m_cel, *m_adatbazis, *m_tabla;
    QProgressBar *m_folyamat;
    bool m_fut = false;
    bool m_atallitva = false;
};

} // namespace zsk
