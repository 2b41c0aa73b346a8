#pragma once
// Message boxes, questions, the busy pointer and screen refreshes go through one
// replaceable surface, so the rules below the windows can speak to the user and
// tests can answer in their place.

#include <QString>
#include <functional>

namespace zsk {

class UzenetFelulet {
public:
    virtual ~UzenetFelulet() = default;
    virtual void figyelmeztetes(const QString &szoveg, const QString &cim) = 0;
    virtual void tajekoztatas(const QString &szoveg, const QString &cim) = 0;
    virtual void hibauzenet(const QString &szoveg, const QString &cim) = 0;
    // Yes/No question; `igenAlapertelmezett` preselects Yes.
    virtual bool kerdes(const QString &szoveg, const QString &cim, bool igenAlapertelmezett) = 0;
    // Busy pointer on/off (nested calls count).
    virtual void homokora(bool /*be*/) {}
    // Lets the screen repaint between long steps.
    virtual void frissites() {}
};

// The surface in use; a console surface until the program installs its own.
UzenetFelulet &uzenetFelulet();
// Installs `f` (not owned); nullptr restores the console surface.
void UzenetFeluletBeallitas(UzenetFelulet *f);

void Figyelmeztetes(const QString &szoveg, const QString &cim = QStringLiteral("Figyelmeztetés"));
void Tajekoztatas(const QString &szoveg, const QString &cim = QStringLiteral("Információ"));
void Hibauzenet(const QString &szoveg, const QString &cim = QStringLiteral("Hibaüzenet"));
bool Kerdes(const QString &szoveg, const QString &cim = QStringLiteral("Kérdés"), bool igenAlapertelmezett = true);

// Busy pointer for the lifetime of the object.
class Homokora {
public:
    Homokora() { uzenetFelulet().homokora(true); }
    ~Homokora() { uzenetFelulet().homokora(false); }
    Homokora(const Homokora &) = delete;
    Homokora &operator=(const Homokora &) = delete;
};

// The status line of the splash screen or the progress window.
using AllapotSor = std::function<void(const QString &)>;
// Writes `szoveg` to the status line (if any) and lets the screen repaint.
void AllapotIras(const AllapotSor &sor, const QString &szoveg);

} // namespace zsk
