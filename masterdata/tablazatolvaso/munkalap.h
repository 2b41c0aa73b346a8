#pragma once
// The cells of a first worksheet as the readers of the three formats find
// them, printed in the reader's output form (see main.cpp), and what the
// readers share: day numbers, text encodings.

#include "szamformatum.h"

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
    // A number with its number format, which tells what it is and how it is shown.
    void szam(uint32_t sor, uint32_t oszlop, double v, const SzamFormatum &f = SzamFormatum::Altalanos());
    // A number of a kind, with the text the file shows of it (nothing when it has none).
    void szam(uint32_t sor, uint32_t oszlop, double v, Formatum f, std::optional<std::string> mutatott);
    void logikai(uint32_t sor, uint32_t oszlop, bool b);
    void hiba(uint32_t sor, uint32_t oszlop, std::string kod);
    void ures(uint32_t sor, uint32_t oszlop);
    // The day number of a day (and time) given as ISO text, as an .ods keeps it:
    // "2026-03-07" or "2026-03-07T10:30:00"; a text that is none is damage.
    double napSzam(std::string_view iso) const;
    // The cell holds a text.
    bool szovegE(uint32_t sor, uint32_t oszlop) const;

    void kiiras(std::FILE *ki) const;

private:
    struct Cella {
        char tipus; // T, N, D, O, L, H as printed
        double szam = 0;
        std::string szoveg; // a text; of a day its ISO form
        std::optional<std::string> mutatott; // of N, D, O: as the spreadsheet shows it
    };
    void tesz(uint32_t sor, uint32_t oszlop, Cella c);

    std::map<uint64_t, Cella> m_cellak;
    int m_ev = 1899, m_ho = 12, m_nap = 30;
};

// UTF-16LE code units to UTF-8; a lone surrogate becomes U+FFFD.
void Utf16Hozza(std::string &ki, const unsigned char *p, std::size_t egysegek);
// One code point to UTF-8.
void KodpontHozza(std::string &ki, uint32_t c);

} // namespace tablazatolvaso
