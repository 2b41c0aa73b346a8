#pragma once
// What kind of value a formula of an .xls gives, read from its tokens: some
// writers (LibreOffice among them) keep a text result as the number 0 and no
// text, so a stored 0 can be taken only when the formula cannot give a text.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tablazatolvaso {

struct KepletTipus {
    // Every way to the result gives a number (a logical or error value counts
    // as one), unless one of `hivatkozasok` holds a text.
    bool szam = false;
    // Cells of this sheet (row, column) the result may be the value of.
    std::vector<std::pair<uint32_t, uint32_t>> hivatkozasok;
};

// The tokens of a formula of the cell at (sor, oszlop) (relative references of
// a shared formula are taken from there); BIFF8 or BIFF5 tokens. Anything it
// does not know for sure gives szam = false.
KepletTipus KepletTipusa(std::string_view tokenek, bool biff8, uint32_t sor, uint32_t oszlop);

// The cell a formula of a single token that points to a shared or array
// formula (ptgExp) names as the first cell of that formula.
bool KozosKepletHelye(std::string_view tokenek, uint32_t &sor, uint32_t &oszlop);

} // namespace tablazatolvaso
