/*
 * Puts modal message boxes and a nested wait cursor behind the UzenetFelulet interface.
 */
#pragma once
// Message boxes and questions as modal windows.

#include "db/uzenet.h"

class QWidget;

namespace zsk {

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
