#pragma once
// The program-wide handler of errors that no window handled. A lost server
// connection is answered by reconnecting and sending the user back to the
// main window; anything else is shown as an error.

#include <exception>
#include <functional>

namespace zsk {

class AdatModul;

class ProgramHibaKezelo {
public:
    explicit ProgramHibaKezelo(AdatModul &m) : m_modul(m) {}

    // Run after a successful reconnection: the desk list, the one-time
    // defaults and the info panel of the main window are reloaded.
    std::function<void()> helyreallitasUtan;
    // Ends the program when reconnecting failed.
    std::function<void()> leallitas;

    void kezel(std::exception_ptr hiba);

private:
    void kapcsolatHelyreallitas();
    AdatModul &m_modul;
};

} // namespace zsk
