// netkapo: command-line arguments of the download helper.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netkapo {

enum class TlsVerzio { Alapertelmezett, Tls10, Tls11, Tls12 };

// Defaults chosen so that a stuck server can never keep the caller waiting for ever.
inline constexpr int AlapKapcsolodasiIdokorlat = 15;  // seconds, connection set-up
inline constexpr int AlapTeljesIdokorlat = 60;        // seconds, the whole request
inline constexpr int LegnagyobbIdokorlat = 3600;

struct Parameterek {
    std::string url;   // URL:  as given (last one wins)
    std::string fajl;  // FILE: as given
    std::string tls;   // TLS:
    std::string kapcsolodasiIdokorlat;  // CONNECTTIMEOUT: seconds
    std::string teljesIdokorlat;        // TIMEOUT: seconds
    std::string caFajl;                 // CAFILE: extra trusted authorities (PEM)
};

// Every argument is name + ":" + value; the name is the text before the first colon,
// compared in upper case. Unknown names and arguments without a colon are ignored,
// a repeated name keeps its last value.
Parameterek ArgumentumokFeldolgozasa(const std::vector<std::string>& argumentumok);

// Whitespace and control characters cut from both ends.
std::string Levagas(std::string_view szoveg);

// True when neither an address nor a file name was given.
bool HibasParameterezes(const Parameterek& p);

TlsVerzio TlsValasztas(const std::string& ertek);

// A whole number of seconds from 1 to LegnagyobbIdokorlat; anything else gives the default.
int Idokorlat(const std::string& ertek, int alapertek);

}  // namespace netkapo
