#pragma once
// The closing window: "Pénztár zárása".

#include "zaras.h"

#include "settings/ablakkeret.h"

class QCheckBox;
class QLabel;

namespace zsk {

class DatumEdit;

class TZsebkasszaZarasForm : public AlapDialog {
    Q_OBJECT
public:
    TZsebkasszaZarasForm(Munkamenet &m, QWidget *szulo = nullptr);
    ~TZsebkasszaZarasForm() override;
    // False when the desk is gone (warned); exec() then returns Rejected at once.
    bool megnyithato() const { return m_megnyithato; }

    ZarasUrlap urlap() const;
    ZarasFolyamat &folyamat() { return m_folyamat; }

protected:
    void rendben() override;
    void showEvent(QShowEvent *e) override;

private:
    void felepites();
    void urlapba(const ZarasUrlap &u);
    void zarasElhagyva();
    void jelentesValtas(bool be);

    Munkamenet &m_m;
    ZarasFolyamat m_folyamat;
    bool m_megnyithato = false;

    DatumEdit *m_zaras = nullptr;
    QCheckBox *m_jelentes = nullptr;
    DatumEdit *m_tol = nullptr;
    DatumEdit *m_ig = nullptr;
};

// The cash report of a period after closing: the report right (with its
// message), the vouchers of the period with running balances, the report screen
// for a periodic report.
void PenztarJelentesMeghivasa(Munkamenet &m, const QDate &tol, const QDate &ig, QWidget *szulo = nullptr);

} // namespace zsk
