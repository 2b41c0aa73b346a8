#pragma once
// The small print options screen that precedes the preview of a list, and the
// path of a list printout from there to the preview.

#include "listariport.h"
#include "settings/ablakkeret.h"

#include <functional>

class QCheckBox;

namespace zsk {

class Kapcsolat;

class TListaNyomtOpcioForm : public AlapDialog {
    Q_OBJECT
public:
    // `kulcsTorzs`: the stem of the settings keys of the list's report; a
    // list may give its own caption and help topic.
    explicit TListaNyomtOpcioForm(const QString &kulcsTorzs, QWidget *szulo = nullptr, const QString &cim = QString(),
                                  const QString &sugoTema = QString());
    ListaNyomtatasOpciok opciok() const;
    // The printout "&Rendben" runs with the chosen boxes; true when printed.
    void nyomtatasBeallitas(std::function<bool(const ListaNyomtatasOpciok &)> f) { m_nyomtatas = std::move(f); }
    // "&Rendben" (F10): stores the boxes, runs the printout, and closes when
    // it was printed (at once when there is none to run).
    void rendben() override;

private:
    QString m_kulcsTorzs;
    std::function<bool(const ListaNyomtatasOpciok &)> m_nyomtatas;
    QCheckBox *m_datum, *m_racsozas, *m_satirozas;
};

// Options screen, then the font rule, the document name, the stored printer
// settings and the preview. True when the list was printed.
bool ListaNyomtatas(ListaRiport &r, const QString &torzs, Kapcsolat *ceges = nullptr, const QString &cim = QString(),
                    const QString &sugoTema = QString());

} // namespace zsk
