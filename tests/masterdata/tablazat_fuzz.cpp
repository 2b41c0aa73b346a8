// Fuzz target of the spreadsheet reader: any file must open or be refused without a crash.
// Built by scripts/fuzz.sh with libFuzzer; the tests run it over the sample files.
#include "masterdata/tablazat.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *adat, size_t meret)
{
    // Both readers take files by path.
    static const QString ut = QDir::temp().filePath(QStringLiteral("zsk-tablazat-fuzz-%1").arg(getpid()));
    {
        QFile f(ut);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char *>(adat), qint64(meret));
    }
    QString hiba;
    if (const auto t = zsk::Tablazat::Megnyitas(ut, &hiba)) {
        for (int sor = 1; sor <= 20; ++sor)
            for (int oszlop = 0; oszlop < 6; ++oszlop) (void)t->cella(sor, oszlop);
        (void)t->cella(QStringLiteral("IV65536"));
    } else if (hiba.isEmpty()) {
        __builtin_trap();
    }
    return 0;
}
