// xlsolvaso: reads the first worksheet of an .xls file with FreeXL and prints
// its cells. It runs as a process of its own, so that a damaged or crafted file
// that upsets the library cannot take the program with it.
//
// Output, one cell a line: row TAB column TAB type TAB value, rows and columns
// from 0; type T text, N number, D date (ISO day); in the value "\\", "\t" and
// "\n" are escaped. Exit codes: 0 read, 2 damaged, 3 password protected,
// 4 no worksheet, 1 wrong arguments.

#include <freexl.h>

#include <cstdio>
#include <string>

namespace {

void kiir(const char *s)
{
    for (; *s; ++s) {
        switch (*s) {
        case '\\': std::fputs("\\\\", stdout); break;
        case '\t': std::fputs("\\t", stdout); break;
        case '\n': std::fputs("\\n", stdout); break;
        case '\r': std::fputs("\\r", stdout); break;
        default: std::fputc(*s, stdout);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) return 1;
    const void *h = nullptr;
    if (freexl_open(argv[1], &h) != FREEXL_OK) {
        if (h) freexl_close(h);
        return 2;
    }
    unsigned int jelszo = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &jelszo) == FREEXL_OK && jelszo != FREEXL_BIFF_PLAIN) {
        freexl_close(h);
        return 3;
    }
    unsigned int sorok = 0;
    unsigned short oszlopok = 0;
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK || freexl_worksheet_dimensions(h, &sorok, &oszlopok) != FREEXL_OK) {
        freexl_close(h);
        return 4;
    }
    for (unsigned int r = 0; r < sorok; ++r) {
        for (unsigned short c = 0; c < oszlopok; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
            switch (v.type) {
            case FREEXL_CELL_INT:
                std::printf("%u\t%u\tN\t%d\n", r, c, v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                std::printf("%u\t%u\tN\t%.17g\n", r, c, v.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
                std::printf("%u\t%u\tT\t", r, c);
                kiir(v.value.text_value ? v.value.text_value : "");
                std::fputc('\n', stdout);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                std::printf("%u\t%u\tD\t", r, c);
                kiir(v.value.text_value ? v.value.text_value : "");
                std::fputc('\n', stdout);
                break;
            default:
                break;
            }
        }
    }
    freexl_close(h);
    return std::fflush(stdout) == 0 ? 0 : 2;
}
