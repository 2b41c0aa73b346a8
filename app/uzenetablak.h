#pragma once
// Message boxes and questions as modal windows.

#include "db/uzenet.h"

#include <QMetaObject>

class QWidget;

namespace zsk {

// A text as a window shows it: "\r" line breaks as the screen's, and a chance
// to break after every KepernyoSzakasz characters (as a reader sees them:
// a letter with its marks, a pair of surrogates) of a run without blanks (a
// long address), so no line runs past the window's edge. For display only.
inline constexpr int KepernyoSzakasz = 50;
QString KepernyoSzoveg(const QString &s);

// While it lives, a text copied to the clipboard (from a selection of such a
// text) loses those break chances again.
class VagolapTisztitas {
public:
    VagolapTisztitas();
    ~VagolapTisztitas();
    VagolapTisztitas(const VagolapTisztitas &) = delete;
    VagolapTisztitas &operator=(const VagolapTisztitas &) = delete;

private:
    QMetaObject::Connection m_kapcsolat;
};

class AblakFelulet final : public UzenetFelulet {
public:
    void figyelmeztetes(const QString &szoveg, const QString &cim) override;
    void tajekoztatas(const QString &szoveg, const QString &cim) override;
    void hibauzenet(const QString &szoveg, const QString &cim) override;
    bool kerdes(const QString &szoveg, const QString &cim, bool igenAlapertelmezett) override;
    void homokora(bool be) override;
    void frissites() override;

private:
    // Depth of nested homokora(true) calls: the cursor changes only between 0 and 1.
    int m_homokora = 0;
};

} // namespace zsk
