#pragma once
// Reading spreadsheet files: cells of the first worksheet by name (such as C7),
// from .xls, .xlsx and .ods, recognised by their content, each cell as the
// spreadsheet program shows it. The reading runs in a process of its own
// (tablazatolvaso), with a limit on its processor time and on the time the
// program waits for it; a file it cannot read whole is refused whole.

#include <QString>
#include <memory>
#include <optional>
#include <utility>

class QEventLoop;
class QProcess;

namespace zsk {

struct Cella {
    // Hiba: an error value (#DIV/0!...) or a formula the file keeps no result of.
    enum Tipus { Ures, Szoveg, Szam, Datum, Hiba } tipus = Ures;
    // The cell as text, as the spreadsheet shows it in Hungarian: a number or
    // a date by its number format ("000123", "1 234,50 Ft", "15,5%",
    // "2026. március 2.", "36:00"), IGAZ and HAMIS; the error's code.
    QString szoveg;
    double szam = 0; // numbers (a time of day as a part of a day); dates as day numbers since 30 December 1899 (numbers as the workbook counts, see napEltolas)
    // False for a number or date whose shown form the reader could not tell (a
    // format in another language or calendar): `szoveg` is empty, and the cell
    // cannot stand where a text is needed.
    bool mutatott = true;
};

class Tablazat {
public:
    virtual ~Tablazat() = default;
    // Opens the file and waits for the reader while the windows keep painting;
    // nullptr with a Hungarian message in `hiba` when it is no readable
    // spreadsheet (damaged, encrypted, empty, too large, another format, or the
    // reader went over its limits).
    static std::unique_ptr<Tablazat> Megnyitas(const QString &ut, QString *hiba);
    // Row from 1, column from 0 (A = 0), of the first worksheet.
    virtual Cella cella(int sor, int oszlop) const = 0;
    // The first worksheet holds no cell at all.
    virtual bool ures() const = 0;
    // Days to add to a plain number of a date column for a day number since
    // 30 December 1899: 1462 for a workbook of the 1904 date system.
    virtual int napEltolas() const { return 0; }
    // By name: "C7"; an empty cell for a name that is none.
    Cella cella(const QString &nev) const;
};

// One read of a workbook by the reader process. `futtatas` returns when the
// reader is done, went over a limit, or `megszakitas` was called (from a
// button, say: the event loop runs, user input included, while it waits).
class TablazatOlvasas {
public:
    TablazatOlvasas();
    ~TablazatOlvasas();
    TablazatOlvasas(const TablazatOlvasas &) = delete;
    TablazatOlvasas &operator=(const TablazatOlvasas &) = delete;

    // nullptr on failure (message in `hiba`) or when cancelled (`hiba` empty).
    std::unique_ptr<Tablazat> futtatas(const QString &ut, QString *hiba);
    void megszakitas();
    bool fut() const { return m_hurok != nullptr; }
    bool megszakitva() const { return m_megszakitva; }

private:
    QEventLoop *m_hurok = nullptr;
    QProcess *m_folyamat = nullptr;
    bool m_megszakitva = false;
};

// The workbook an import wizard reads on its first page, kept for the read of
// its rows, so the file is read once per pass.
class TablazatForras {
public:
    // Reads `ut` through `olvasas` (a read of its own when null). The message
    // to show; empty when it was read, or when the read was cancelled.
    QString megnyitas(const QString &ut, TablazatOlvasas *olvasas = nullptr);
    // The workbook of `ut`: the one read on the first page, or read now;
    // nullptr with the message in `hiba`.
    const Tablazat *tablazat(const QString &ut, QString *hiba);

private:
    std::unique_ptr<Tablazat> m_tablazat;
    QString m_ut;
};

// "C7" -> (7, 2); nullopt for anything else.
std::optional<std::pair<int, int>> CellaCim(const QString &nev);
// 0 -> "A", 25 -> "Z", 26 -> "AA", 255 -> "IV".
QString OszlopBetu(int oszlop);

// The limits of one read: processor seconds of the reader, and seconds the program waits for it.
struct TablazatKorlatok {
    int processzor = 60;
    int varakozas = 120;
};

// The reader process (default: "tablazatolvaso" beside the program; ZSK_TABLAZATOLVASO
// overrides) and its limits.
void TablazatOlvasoBeallitas(const QString &program, TablazatKorlatok korlatok = {});

// The largest file the reader takes.
inline constexpr qint64 TablazatMaxMeret = 64LL * 1024 * 1024;
// The most cells of a first worksheet (the reader refuses larger ones).
inline constexpr qint64 TablazatMaxCella = 2'000'000;

} // namespace zsk
