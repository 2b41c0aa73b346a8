#pragma once
// The cells of a first worksheet as the readers of the three formats find
// them, printed in the reader's output form (see main.cpp), and what the
// readers share: day numbers, number formats, text encodings.

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tablazatolvaso {

// Thrown by a reader: the exit code (olvaso.h) the file ends with.
struct Elutasitas {
    int kod;
};

// How a number format shows a number: as it is, as a day, a day and a time, a
// time of day, or as a logical value (how LibreOffice keeps one outside .ods).
enum class Formatum { Szam, Datum, DatumIdo, Ido, Logikai };

class Munkalap {
public:
    // The cells printed at the most: a first worksheet of more is refused.
    static constexpr std::size_t kMaxCella = 2'000'000;
    static constexpr uint32_t kMaxSor = 1048575;
    static constexpr uint32_t kMaxOszlop = 16383;

    // The day that day number 0 is (30 December 1899 unless a workbook says otherwise).
    void kezdonap(int ev, int ho, int nap);
    void kezdonap1904() { kezdonap(1904, 1, 1); }

    // A later cell at the same place takes the place of the earlier one; an
    // empty text is an empty cell.
    void szoveg(uint32_t sor, uint32_t oszlop, std::string s);
    void szam(uint32_t sor, uint32_t oszlop, double v, Formatum f = Formatum::Szam);
    void logikai(uint32_t sor, uint32_t oszlop, bool b);
    void hiba(uint32_t sor, uint32_t oszlop, std::string kod);
    // A day (and time) given as ISO text, as an .ods keeps it: "2026-03-07" or
    // "2026-03-07T10:30:00"; with a number format (an .xlsx's t="d" cell) shown by it.
    void isoDatum(uint32_t sor, uint32_t oszlop, std::string_view iso, std::optional<Formatum> f = std::nullopt);
    void ures(uint32_t sor, uint32_t oszlop);
    // The cell holds a text.
    bool szovegE(uint32_t sor, uint32_t oszlop) const;

    void kiiras(std::FILE *ki) const;

private:
    struct Cella {
        char tipus; // T, N, D, O, L, H as printed
        double szam = 0;
        std::string szoveg;
    };
    void tesz(uint32_t sor, uint32_t oszlop, Cella c);

    std::map<uint64_t, Cella> m_cellak;
    int m_ev = 1899, m_ho = 12, m_nap = 30;
};

// The first section of a number format code (Excel's notation): does it show a day, a time, both?
Formatum FormatumKodbol(std::string_view kod);
// Excel's built-in number formats that are not written into the file (.xls and .xlsx share the numbers).
Formatum BeepitettFormatum(unsigned azonosito);

// UTF-16LE code units to UTF-8; a lone surrogate becomes U+FFFD.
void Utf16Hozza(std::string &ki, const unsigned char *p, std::size_t egysegek);
// One code point to UTF-8.
void KodpontHozza(std::string &ki, uint32_t c);

} // namespace tablazatolvaso
