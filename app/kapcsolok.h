#pragma once
// The command-line switches of the program.

#include <QString>
#include <QStringList>
#include <optional>

namespace zsk {

// The environment variable that gives the server password for one run, in
// place of SQLPASS; the command line would show it to every user of the computer.
inline constexpr char kJelszoValtozo[] = "ZSK_SQLPASS";

struct Kapcsolok {
    bool reset = false;                 // -RESET
    std::optional<QString> felhasznalo; // -U
    std::optional<QString> jelszo;      // ZSK_SQLPASS; never the command line
    std::optional<QString> szerver;     // -S (trimmed, upper case)
    bool parancssoriJelszo = false;     // -P was given: the run is refused
};

// Each argument on its own, the first fitting rule wins, letter case of the
// switch ignored; other arguments are ignored. `argumentumok` without the
// program name; `kornyezetiJelszo` the value of ZSK_SQLPASS when it is set.
Kapcsolok KapcsolokErtelmezese(const QStringList &argumentumok, const std::optional<QString> &kornyezetiJelszo = std::nullopt);

// ZSK_SQLPASS when it is set, taken out of the environment so that no helper
// program the run starts inherits it.
std::optional<QString> KornyezetiJelszoAtvetele();

// Why -P is refused and what works instead: the variable and the secret file.
QString ParancssoriJelszoUzenet(const QString &titokFajl);

} // namespace zsk
