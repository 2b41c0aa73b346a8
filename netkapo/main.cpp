// netkapo: fetches one web address into one file for the main program.
// The caller waits for the process and takes exit code 0 (Letoltve) as the only
// success; the file is created new, never over one that exists. Network and file
// errors end silently with another code; only wrong arguments are reported.

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "letoltes.h"
#include "parameterek.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

enum Kilepes { Letoltve = 0, NincsFajl = 1, Parameterhiba = 2 };

// There is no window to show a warning in; standard error takes its place.
void Figyelem(const char* szoveg)
{
    std::fputs(szoveg, stderr);
    std::fputs("\n", stderr);
}

int Futtatas(const std::vector<std::string>& argumentumok)
{
    using namespace netkapo;

    if (argumentumok.empty()) {
        Figyelem("Ez az alkalmazás önállóan nem futtatható!");
        return Parameterhiba;
    }
    const Parameterek p = ArgumentumokFeldolgozasa(argumentumok);
    if (HibasParameterezes(p)) {
        Figyelem("Hibás paraméterezés!");
        return Parameterhiba;
    }
    std::string torzs;
    if (!Letoltes(p, torzs) || torzs.empty())
        return NincsFajl;
    return FajlIras(p.fajl, torzs) ? Letoltve : NincsFajl;
}

}  // namespace

#ifdef _WIN32
// Wide arguments keep accented paths intact; everything inside works on UTF-8.
int wmain(int argc, wchar_t** argv)
{
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> argumentumok;
    for (int i = 1; i < argc; ++i) {
        const int hossz = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, nullptr, 0, nullptr, nullptr);
        std::string s(hossz > 0 ? static_cast<size_t>(hossz) : 1u, '\0');
        if (hossz > 0)
            WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, s.data(), hossz, nullptr, nullptr);
        s.resize(s.size() - 1);
        argumentumok.push_back(std::move(s));
    }
#else
int main(int argc, char** argv)
{
    std::vector<std::string> argumentumok(argv + 1, argv + argc);
#endif
    try {
        return Futtatas(argumentumok);
    } catch (const std::exception&) {
        // Out of memory and the like: no file, like any other failure.
        return NincsFajl;
    }
}
