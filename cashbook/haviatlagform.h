#pragma once
// "Napi záró egyenlegek havi átlaga": the year, the print options and the report.

#include "haviatlag.h"

#include "settings/ablakkeret.h"

class QCheckBox;
class QComboBox;

namespace zsk {

struct Munkamenet;

class THaviAtlagForm : public AlapDialog {
    Q_OBJECT
public:
    explicit THaviAtlagForm(Munkamenet &m, QWidget *szulo = nullptr);

    QComboBox *evLista() const { return m_ev; }
    // The last computation.
    const HaviAtlagEredmeny &eredmeny() const { return m_eredmeny; }
    // The report of the last computation, as the preview gets it.
    ListaLeiras riportLeiras() const { return HaviAtlagLeiras(m_eredmeny); }

protected:
    // "&Rendben": stores the options, computes, previews; the screen stays open.
    void rendben() override;
    void showEvent(QShowEvent *e) override;

private:
    Munkamenet &m_m;
    QComboBox *m_ev;
    QCheckBox *m_datum, *m_racsozas, *m_satirozas;
    HaviAtlagEredmeny m_eredmeny;
    bool m_fut = false;
};

} // namespace zsk
