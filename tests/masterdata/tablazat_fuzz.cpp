// Fuzz target of the spreadsheet reader process's core: any file must be read
// or refused with an exit code. Built by scripts/fuzz.sh with libFuzzer; the
// tests run it over the sample files. In the program the core runs in its own
// process with its memory capped, so library failures stay out of the program.
#include "olvaso.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret)
{
    static const std::string ut = "/tmp/zsk-tablazat-fuzz-" + std::to_string(getpid());
    static std::FILE *semmi = std::fopen("/dev/null", "w");
    if (std::FILE *f = std::fopen(ut.c_str(), "wb")) {
        std::fwrite(adat, 1, meret, f);
        std::fclose(f);
    }
    const int r = tablazatolvaso::Olvasas(ut, semmi);
    if (r < 0 || r > tablazatolvaso::NemTamogatott) __builtin_trap();
    return 0;
}
