#pragma once
// The printer settings dialog of the preview. The choices apply to the
// printout on show only; nothing is stored.

#include "nyomtatas.h"
#include "settings/ablakkeret.h"

#include <QSpinBox>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace zsk {

// A margin field: two digits, the arrows step between 1 and 50.
class MargoMezo : public QSpinBox {
    Q_OBJECT
public:
    explicit MargoMezo(QWidget *szulo = nullptr);
    void stepBy(int lepes) override;
};

class TNyomtBeallForm : public AlapDialog {
    Q_OBJECT
public:
    TNyomtBeallForm(const NyomtatoBeallitas &b, const QString &oldalValasztas, QWidget *szulo = nullptr);

    // "&Rendben" (F10): the rules of confirming; accepts when they allow.
    void rendben() override;
    // The choices on the report's setup, after OK.
    NyomtBeall::Eredmeny eredmeny(int aktualisOldal) const;
    const NyomtBeall &adatok() const { return m_adat; }

private:
    void mezokbol();
    void mezokbe();
    void talcakToltese();

    NyomtatoBeallitas m_eredeti;
    NyomtBeall m_adat;
    bool m_betoltes = false;

    QComboBox *m_nyomtato, *m_talca, *m_duplex;
    QLineEdit *m_peldany, *m_tol, *m_ig;
    QRadioButton *m_osszes, *m_aktualis, *m_resz;
    MargoMezo *m_felso, *m_also;
};

} // namespace zsk
