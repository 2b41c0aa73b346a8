#pragma once
// The small print options screen that precedes the preview of a list, and the
// path of a list printout from there to the preview.

#include "listariport.h"
#include "settings/ablakkeret.h"

class QCheckBox;

namespace zsk {

class Kapcsolat;

class TListaNyomtOpcioForm : public AlapDialog {
    Q_OBJECT
public:
    // `kulcsTorzs`: the stem of the settings keys of the list's report.
    explicit TListaNyomtOpcioForm(const QString &kulcsTorzs, QWidget *szulo = nullptr);
    ListaNyomtatasOpciok opciok() const;
    // "&Rendben" (F10): stores the boxes and accepts.
    void rendben() override;

private:
    QString m_kulcsTorzs;
    QCheckBox *m_datum, *m_racsozas, *m_satirozas;
};

// Options screen, then the font rule, the document name, the stored printer
// settings and the preview. True when the list was printed.
bool ListaNyomtatas(ListaRiport &r, const QString &torzs, Kapcsolat *ceges = nullptr);

} // namespace zsk
