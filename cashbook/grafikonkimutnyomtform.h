#pragma once
// "Grafikon nyomtatás beállítása": the chart alone on a page, with printer,
// bin, copies, margins, orientation, centring and background removal, a
// preview of the page, printing and PDF.

#include "reports/riport.h"
#include "settings/ablakkeret.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace zsk {

struct Munkamenet;

// The page of the chart: the picture within the margins, as the print rule places it.
RiportOldal GrafikonOldal(const QImage &kep, Tajolas t, const Margok &m, bool kozepre);

class TGrafikonKimutNyomtForm : public AlapDialog {
    Q_OBJECT
public:
    // `kepKeszito(feherHatter)` draws the chart.
    TGrafikonKimutNyomtForm(Munkamenet &m, std::function<QImage(bool)> kepKeszito, const QString &cim, QWidget *szulo = nullptr);
    ~TGrafikonKimutNyomtForm() override;

    // The page as it stands; empty when the picture could not be made.
    const std::vector<RiportOldal> &oldalak() const { return m_oldalak; }
    Tajolas tajolas() const;
    Margok margok() const;
    // "PDF": the page into a file.
    bool pdfKeszites();
    // The temporary picture of the last preparation.
    QString atmenetiFajl() const { return m_fajl; }

protected:
    // "&Nyomtatás": stores the choices and prints.
    void rendben() override;

private:
    void kepKeszites();
    void elokep();
    void mentes() const;

    Munkamenet &m_m;
    std::function<QImage(bool)> m_kepKeszito;
    QString m_cim;
    QString m_fajl;
    QImage m_kep;
    std::vector<RiportOldal> m_oldalak;
    QComboBox *m_nyomtato, *m_talca;
    QSpinBox *m_peldany, *m_bal, *m_jobb, *m_felso, *m_also;
    QRadioButton *m_allo, *m_fekvo;
    QCheckBox *m_kozepre, *m_hatter;
    QLabel *m_elokep;
};

} // namespace zsk
