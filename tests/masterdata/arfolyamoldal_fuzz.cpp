// Fuzz target of the exchange-rate page reader: any bytes must parse without a crash.
// Built by scripts/fuzz.sh with libFuzzer; the tests run it over the sample pages.
#include "masterdata/arfolyamoldal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret)
{
    const auto t = zsk::ArfolyamOldalErtelmezes(QByteArray(reinterpret_cast<const char *>(adat), qsizetype(meret)));
    for (const auto &nap : t.napok)
        if (nap.ertekek.size() != t.oszlopok.size()) __builtin_trap();
    if (t.oszlopok.size() > size_t(zsk::ArfolyamMaxOszlop)) __builtin_trap();
    return 0;
}
