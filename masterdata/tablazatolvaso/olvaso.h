#pragma once
// The reading of a spreadsheet file's first worksheet, for the reader process.

#include <cstdio>
#include <string>

namespace tablazatolvaso {

enum Kilepes {
    Olvasva = 0,
    Parameter = 1,
    Serult = 2,
    Jelszavas = 3,
    NincsMunkalap = 4,
    NemTablazat = 5,
    TulNagy = 6,
    RegiFormatum = 7,  // an Excel format older than Excel 5.0/95
    NemTamogatott = 8, // a part of the file the reader does not know how to read whole
};

// Prints the cells of `ut` to `ki` (see main.cpp for the form); the exit code.
// Nothing is printed unless the whole first worksheet was read.
int Olvasas(const std::string &ut, std::FILE *ki);

} // namespace tablazatolvaso
