// tablazatolvaso: reads the first worksheet of a spreadsheet file (.xls with
// FreeXL, .xlsx and .ods with liborcus) and prints its cells. It runs as a
// process of its own, with its memory capped, so that a damaged or crafted
// file that upsets a library cannot take the program with it.
//
// Output, one cell a line: row TAB column TAB type TAB value, rows and columns
// from 0; type T text, N number, D date (ISO day); in the value "\\", "\t",
// "\n" and "\r" are escaped. A workbook that counts its day numbers from
// another day than 30 December 1899 starts with one line: E TAB that day
// (ISO). Exit codes: see olvaso.h.

#include "olvaso.h"

#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc != 2) return tablazatolvaso::Parameter;
    // A file that asks for more memory than this is taken as too large.
    // (Not under the address sanitizer, which reserves far more address space up front.)
#if !defined(__SANITIZE_ADDRESS__)
    const rlimit korlat{rlim_t(2048) << 20, rlim_t(2048) << 20};
    setrlimit(RLIMIT_AS, &korlat);
#endif
    const int r = tablazatolvaso::Olvasas(argv[1], stdout);
    return std::fflush(stdout) == 0 ? r : tablazatolvaso::Serult;
}
