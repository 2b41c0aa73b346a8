/*
 * Sorts the raw argument list into the text fields of a Parameterek and turns those texts into
 * usable settings. ArgumentumokFeldolgozasa stores the values without judging them;
 * HibasParameterezes, TlsValasztas and Idokorlat look at them later. These three trim through
 * Levagas first, so a value made only of blanks counts as missing.
 */
#include "parameterek.h"

#include <cctype>
#include <charconv>

namespace netkapo {

namespace {

std::string NagyBetus(std::string_view s)
{
    std::string eredmeny(s);
    // Bytes of UTF-8 letters can be negative as char, and toupper is undefined for those, hence
    // the cast to unsigned char.
    for (char& c : eredmeny)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return eredmeny;
}

// Callers put each value between double quotes; the command-line parser normally removes
// them, but a caller that hands the quotes over literally must still reach the same path.
std::string IdezojelekNelkul(std::string_view s)
{
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"')
        s = s.substr(1, s.size() - 2);
    return std::string(s);
}

}  // namespace

std::string Levagas(std::string_view szoveg)
{
    auto ures = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!szoveg.empty() && ures(szoveg.front()))
        szoveg.remove_prefix(1);
    while (!szoveg.empty() && ures(szoveg.back()))
        szoveg.remove_suffix(1);
    return std::string(szoveg);
}

Parameterek ArgumentumokFeldolgozasa(const std::vector<std::string>& argumentumok)
{
    Parameterek p;
    for (const std::string& arg : argumentumok) {
        // Only the first colon separates: FILE:C:\a.txt gives the name FILE and the value
        // C:\a.txt.
        const auto kettospont = arg.find(':');
        if (kettospont == std::string::npos)
            continue;
        const std::string nev = NagyBetus(std::string_view(arg).substr(0, kettospont));
        std::string ertek = IdezojelekNelkul(std::string_view(arg).substr(kettospont + 1));
        if (nev == "URL")
            p.url = std::move(ertek);
        else if (nev == "FILE")
            p.fajl = std::move(ertek);
        else if (nev == "TLS")
            p.tls = std::move(ertek);
        else if (nev == "CONNECTTIMEOUT")
            p.kapcsolodasiIdokorlat = std::move(ertek);
        else if (nev == "TIMEOUT")
            p.teljesIdokorlat = std::move(ertek);
        else if (nev == "CAFILE")
            p.caFajl = std::move(ertek);
    }
    return p;
}

bool HibasParameterezes(const Parameterek& p)
{
    return Levagas(p.url).empty() && Levagas(p.fajl).empty();
}

TlsVerzio TlsValasztas(const std::string& ertek)
{
    const std::string v = Levagas(ertek);
    if (v.empty())
        return TlsVerzio::Alapertelmezett;
    if (v == "1.2" || v == "1_2")
        return TlsVerzio::Tls12;
    if (v == "1.1" || v == "1_1")
        return TlsVerzio::Tls11;
    return TlsVerzio::Tls10;
}

int Idokorlat(const std::string& ertek, int alapertek)
{
    const std::string v = Levagas(ertek);
    int masodperc = 0;
    const auto [vege, hiba] = std::from_chars(v.data(), v.data() + v.size(), masodperc);
    // from_chars stops at the first character that is not a digit without reporting an error, so
    // "15s" yields 15 with vege before the end; the last test rejects it. Overflow arrives in
    // hiba.
    if (v.empty() || hiba != std::errc() || vege != v.data() + v.size())
        return alapertek;
    if (masodperc < 1 || masodperc > LegnagyobbIdokorlat)
        return alapertek;
    return masodperc;
}

}  // namespace netkapo
