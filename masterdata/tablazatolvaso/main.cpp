// tablazatolvaso: reads the first worksheet of a spreadsheet file (.xls of
// Excel 97-2003 and 5.0/95, .xlsx, .ods) and prints its cells, each as the
// spreadsheet program shows it. It runs as a process of its own, with its
// memory capped, so that a damaged or crafted file cannot take the program
// with it. A file it cannot read whole gives no cells, only its exit code.
//
// Output, one cell a line: row TAB column TAB type TAB value, rows and columns
// from 0. Types: T text; N number; D a day by its number format, "2026-12-15"
// or "2026-12-15 10:30:00"; O a time of day (the part of a day, as a number);
// L a logical value, 1 or 0; H an error value ("#DIV/0!"; "#VALUE!" also for a
// formula the file keeps no result of). N, D and O have a fifth field: the text
// the spreadsheet shows of the value ("000123", "2026. március 2."), left out
// when it cannot be told. In texts "\\", "\t", "\n" and "\r" are escaped. A workbook that counts its day numbers from another day than 30
// December 1899 starts with one line: E TAB that day (ISO). Exit codes: see olvaso.h.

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
