#pragma once
// The program-wide handler of errors that no window handled. A lost server
// connection is answered by reconnecting and sending the user back to the
// main window; a statement the server refused for want of the user's right
// shows the program's "Nincs jogosultsága…" message; anything else is shown
// as an error.

#include "db/kapcsolat.h"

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
    // An error that ends the start of the program, before the main window
    // exists: a lost connection is told as such, without a recovery that
    // would send the user back to a main window the program never shows.
    void inditasiHiba(std::exception_ptr hiba);

    // The program is starting: no main window to go back to yet, so a
    // recovery in a start-up window lets the user repeat the step there.
    bool inditas = false;

    // The recovery asked for by an operation that repeats itself afterwards
    // (KapcsolatHelyreallitas): only for the system or company connection,
    // never inside a transaction, whose owner must hear of the failure, and
    // never in an operation that a loss broke already.
    Helyreallitas ismetlesElott(Kapcsolat &k);

private:
    // The lost-connection warning up to its last line.
    QString vesztesSzoveg() const;
    // `megszakadt`: an operation was broken off; after a successful recovery
    // the user is told it did not complete.
    bool kapcsolatHelyreallitas(bool megszakadt);
    AdatModul &m_modul;
};

} // namespace zsk
