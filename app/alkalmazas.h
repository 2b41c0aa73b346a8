#pragma once
// The application object: every error that leaves an event handler reaches the
// program-wide handler instead of ending the program.

#include <QApplication>
#include <functional>
#include <memory>
#include <vector>

class QTranslator;

namespace zsk {

class AdatbazisHiba;
class ProgramHibaKezelo;

// An event that an event loop hands out starts a user operation; the events
// sent while it runs (a focus change, a shown window, a shortcut) belong to it.
// A modal window's loop starts operations of its own. A lost database found
// anywhere inside an operation breaks the whole operation: the rest of it
// can no longer reach the database, and the recovery runs once control goes
// back to an event loop, so the user never hears that an operation did not
// complete while it goes on.
class ZskAlkalmazas : public QApplication {
public:
    ZskAlkalmazas(int &argc, char **argv);
    bool notify(QObject *cel, QEvent *esemeny) override;
    std::function<void(std::exception_ptr)> hibakezelo;
    // A lost database was found and its recovery has not run yet.
    bool vesztesFuggoben() const { return m_fuggo != nullptr; }

private:
    struct Muvelet {
        int szint; // the event loop level it started in
        std::shared_ptr<const AdatbazisHiba> vesztes;
    };
    void hibaKezeles(std::exception_ptr hiba);
    void fuggoKezeles();
    void muveletAllapot();

    std::vector<Muvelet> m_muveletek;
    std::exception_ptr m_fuggo;
    bool m_helyreallitas = false;
};

// Hands the errors of `app` to `kezelo`, and lets an operation that repeats
// itself after a recovery (a settings value) recover only when no loss is
// waiting for its own recovery already.
void HibakezelesBeallitas(ZskAlkalmazas &app, ProgramHibaKezelo &kezelo);

// Qt's own texts (file, print and colour dialogs, the edit menu of text fields)
// in Hungarian, from Qt's translations folder; false when they are not installed.
bool QtForditasTelepites(QCoreApplication &app, QTranslator &forditas);

} // namespace zsk
