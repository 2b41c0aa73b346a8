#pragma once
// Reading spreadsheet files: cells of the first worksheet by name (such as C7),
// from .xls (FreeXL) and .xlsx / .ods (liborcus), recognised by their content.
// The libraries run in a reader process of their own (tablazatolvaso).

#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace zsk {

struct Cella {
    enum Tipus { Ures, Szoveg, Szam, Datum } tipus = Ures;
    QString szoveg;  // the cell as text (numbers without a needless ".0")
    double szam = 0; // numbers; dates as day numbers since 30 December 1899
};

class Tablazat {
public:
    virtual ~Tablazat() = default;
    // Opens the file; nullptr with a Hungarian message in `hiba` when it is no
    // readable spreadsheet (damaged, encrypted, empty, too large, another format).
    static std::unique_ptr<Tablazat> Megnyitas(const QString &ut, QString *hiba);
    // Row from 1, column from 0 (A = 0), of the first worksheet.
    virtual Cella cella(int sor, int oszlop) const = 0;
    // By name: "C7"; an empty cell for a name that is none.
    Cella cella(const QString &nev) const;
};

// "C7" -> (7, 2); nullopt for anything else.
std::optional<std::pair<int, int>> CellaCim(const QString &nev);
// 0 -> "A", 25 -> "Z", 26 -> "AA", 255 -> "IV".
QString OszlopBetu(int oszlop);

// The reader process (default: "tablazatolvaso" beside the program; ZSK_TABLAZATOLVASO overrides).
void TablazatOlvasoBeallitas(const QString &program);

// The largest file the reader takes.
inline constexpr qint64 TablazatMaxMeret = 64LL * 1024 * 1024;

} // namespace zsk
