#pragma once
// Voucher printing: the screen that prints every voucher of the register's
// list ("Pénztárbizonylat nyomtatás") and the print of one stored voucher
// without the screen (after saving, F9 in the register).

#include "bizonylatnyomtatas.h"

#include "settings/ablakkeret.h"

class QComboBox;
class QLineEdit;

namespace zsk {

struct Munkamenet;
class Regiszter;

// Prints the stored voucher `id`: through the preview when `elokep`, else on
// the printer of the settings (the preview too when the machine has no
// printer). A voucher deleted meanwhile gives the warning and false.
bool SzimplaBizonylatNyomtatas(Munkamenet &m, qint64 id, bool elokep);

// Prepares and shows the vouchers in the preview; true when they were printed.
bool BizonylatokElokepe(Munkamenet &m, BizonylatRiport &r);

// A copy field when it is left: empty becomes "1".
QString PeldanyMezoElhagyas(const QString &s);

class TZsebkasszanyomtForm : public AlapDialog {
    Q_OBJECT
public:
    // The vouchers of the register's list, in its order.
    TZsebkasszanyomtForm(Munkamenet &m, const Regiszter &r, QWidget *szulo = nullptr);

    // The company settings with the choices of the screen.
    BizonylatNyomtatasBeallitas valasztas() const;
    // The report "&Rendben" hands to the preview; built on demand.
    void riportKeszites(BizonylatRiport &r) const;

protected:
    // "&Rendben" (F10): every listed voucher through the preview; closes when printed.
    void rendben() override;

private:
    Munkamenet &m_m;
    const Regiszter &m_r;
    BizonylatNyomtatasBeallitas m_beallitas;
    QComboBox *m_lap = nullptr;
    QLineEdit *m_bevetel = nullptr;
    QLineEdit *m_kiadas = nullptr;
};

} // namespace zsk
