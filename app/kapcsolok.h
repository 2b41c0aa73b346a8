#pragma once
// The command-line switches of the program.

#include <QString>
#include <QStringList>
#include <optional>

namespace zsk {

struct Kapcsolok {
    bool reset = false;                 // -RESET
    std::optional<QString> felhasznalo; // -U
    std::optional<QString> jelszo;      // -P
    std::optional<QString> szerver;     // -S (trimmed, upper case)
};

// Each argument on its own, the first fitting rule wins, letter case of the
// switch ignored; other arguments are ignored. `argumentumok` without the program name.
Kapcsolok KapcsolokErtelmezese(const QStringList &argumentumok);

} // namespace zsk
