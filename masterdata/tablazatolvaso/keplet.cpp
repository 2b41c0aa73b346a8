// The tokens of a formula are in reverse Polish order: each operand is pushed,
// each operator and function takes its arguments off the stack and pushes its
// result. Walking them with the kind of each value instead of the value gives
// the kinds the result can have; IF and CHOOSE give any of their branches.

#include "keplet.h"

#include <algorithm>

namespace tablazatolvaso {

namespace {

// A value on the stack: what it can be.
struct Ertek {
    bool szoveg = false;
    bool ismeretlen = false;
    std::vector<std::pair<uint32_t, uint32_t>> hivatkozasok;

    static Ertek szam() { return {}; }
    static Ertek szovegE() { return {true, false, {}}; }
    static Ertek barmi() { return {false, true, {}}; }
    void hozza(const Ertek &e)
    {
        szoveg = szoveg || e.szoveg;
        ismeretlen = ismeretlen || e.ismeretlen;
        hivatkozasok.insert(hivatkozasok.end(), e.hivatkozasok.begin(), e.hivatkozasok.end());
    }
};

// What a built-in function gives: a number, a text, one of its branches (IF,
// CHOOSE), or anything (a lookup gives what it finds).
enum class Ad { Szam, Szoveg, Ag, Barmi };

struct Fuggveny {
    uint16_t szam;
    int8_t parameterek; // of a function called with a fixed count; -1 for a count given with the call
    Ad ad;
};

// The functions whose kind of result is known, by their number in the file.
constexpr Fuggveny kFuggvenyek[] = {
    {0, -1, Ad::Szam},    // COUNT
    {1, -1, Ad::Ag},      // IF
    {2, 1, Ad::Szam},     // ISNA
    {3, 1, Ad::Szam},     // ISERROR
    {4, -1, Ad::Szam},    // SUM
    {5, -1, Ad::Szam},    // AVERAGE
    {6, -1, Ad::Szam},    // MIN
    {7, -1, Ad::Szam},    // MAX
    {8, -1, Ad::Szam},    // ROW
    {9, -1, Ad::Szam},    // COLUMN
    {10, 0, Ad::Szam},    // NA
    {11, -1, Ad::Szam},   // NPV
    {12, -1, Ad::Szam},   // STDEV
    {13, -1, Ad::Szoveg}, // DOLLAR
    {14, -1, Ad::Szoveg}, // FIXED
    {15, 1, Ad::Szam},    // SIN
    {16, 1, Ad::Szam},    // COS
    {17, 1, Ad::Szam},    // TAN
    {18, 1, Ad::Szam},    // ATAN
    {19, 0, Ad::Szam},    // PI
    {20, 1, Ad::Szam},    // SQRT
    {21, 1, Ad::Szam},    // EXP
    {22, 1, Ad::Szam},    // LN
    {23, 1, Ad::Szam},    // LOG10
    {24, 1, Ad::Szam},    // ABS
    {25, 1, Ad::Szam},    // INT
    {26, 1, Ad::Szam},    // SIGN
    {27, 2, Ad::Szam},    // ROUND
    {28, -1, Ad::Barmi},  // LOOKUP
    {29, -1, Ad::Barmi},  // INDEX
    {30, 2, Ad::Szoveg},  // REPT
    {31, 3, Ad::Szoveg},  // MID
    {32, 1, Ad::Szam},    // LEN
    {33, 1, Ad::Szam},    // VALUE
    {34, 0, Ad::Szam},    // TRUE
    {35, 0, Ad::Szam},    // FALSE
    {36, -1, Ad::Szam},   // AND
    {37, -1, Ad::Szam},   // OR
    {38, 1, Ad::Szam},    // NOT
    {39, 2, Ad::Szam},    // MOD
    {46, -1, Ad::Szam},   // VAR
    {48, 2, Ad::Szoveg},  // TEXT
    {56, -1, Ad::Szam},   // PV
    {57, -1, Ad::Szam},   // FV
    {58, -1, Ad::Szam},   // NPER
    {59, -1, Ad::Szam},   // PMT
    {60, -1, Ad::Szam},   // RATE
    {62, -1, Ad::Szam},   // IRR
    {63, 0, Ad::Szam},    // RAND
    {64, -1, Ad::Szam},   // MATCH
    {65, 3, Ad::Szam},    // DATE
    {66, 3, Ad::Szam},    // TIME
    {67, 1, Ad::Szam},    // DAY
    {68, 1, Ad::Szam},    // MONTH
    {69, 1, Ad::Szam},    // YEAR
    {70, -1, Ad::Szam},   // WEEKDAY
    {71, 1, Ad::Szam},    // HOUR
    {72, 1, Ad::Szam},    // MINUTE
    {73, 1, Ad::Szam},    // SECOND
    {74, 0, Ad::Szam},    // NOW
    {76, 1, Ad::Szam},    // ROWS
    {77, 1, Ad::Szam},    // COLUMNS
    {78, -1, Ad::Barmi},  // OFFSET
    {82, -1, Ad::Szam},   // SEARCH
    {97, 2, Ad::Szam},    // ATAN2
    {98, 1, Ad::Szam},    // ASIN
    {99, 1, Ad::Szam},    // ACOS
    {100, -1, Ad::Ag},    // CHOOSE
    {101, -1, Ad::Barmi}, // HLOOKUP
    {102, -1, Ad::Barmi}, // VLOOKUP
    {109, -1, Ad::Szam},  // LOG
    {111, 1, Ad::Szoveg}, // CHAR
    {112, 1, Ad::Szoveg}, // LOWER
    {113, 1, Ad::Szoveg}, // UPPER
    {114, 1, Ad::Szoveg}, // PROPER
    {115, -1, Ad::Szoveg}, // LEFT
    {116, -1, Ad::Szoveg}, // RIGHT
    {117, 2, Ad::Szam},    // EXACT
    {118, 1, Ad::Szoveg},  // TRIM
    {119, 4, Ad::Szoveg},  // REPLACE
    {120, -1, Ad::Szoveg}, // SUBSTITUTE
    {121, 1, Ad::Szam},    // CODE
    {124, -1, Ad::Szam},   // FIND
    {126, 1, Ad::Szam},    // ISERR
    {127, 1, Ad::Szam},    // ISTEXT
    {128, 1, Ad::Szam},    // ISNUMBER
    {129, 1, Ad::Szam},    // ISBLANK
    {130, 1, Ad::Szoveg},  // T
    {131, 1, Ad::Szam},    // N
    {140, 1, Ad::Szam},    // DATEVALUE
    {141, 1, Ad::Szam},    // TIMEVALUE
    {162, 1, Ad::Szoveg},  // CLEAN
    {169, -1, Ad::Szam},   // COUNTA
    {183, -1, Ad::Szam},   // PRODUCT
    {184, 1, Ad::Szam},    // FACT
    {190, 1, Ad::Szam},    // ISNONTEXT
    {193, -1, Ad::Szam},   // STDEVP
    {194, -1, Ad::Szam},   // VARP
    {197, -1, Ad::Szam},   // TRUNC
    {198, 1, Ad::Szam},    // ISLOGICAL
    {212, 2, Ad::Szam},    // ROUNDUP
    {213, 2, Ad::Szam},    // ROUNDDOWN
    {216, -1, Ad::Szam},   // RANK
    {219, -1, Ad::Szoveg}, // ADDRESS
    {220, -1, Ad::Szam},   // DAYS360
    {221, 0, Ad::Szam},    // TODAY
    {227, -1, Ad::Szam},   // MEDIAN
    {228, -1, Ad::Szam},   // SUMPRODUCT
    {285, 2, Ad::Szam},    // FLOOR
    {288, 2, Ad::Szam},    // CEILING
    {336, -1, Ad::Szoveg}, // CONCATENATE
    {337, 2, Ad::Szam},    // POWER
    {344, -1, Ad::Szam},   // SUBTOTAL
    {345, -1, Ad::Szam},   // SUMIF
    {346, 2, Ad::Szam},    // COUNTIF
    {347, 1, Ad::Szam},    // COUNTBLANK
    {354, -1, Ad::Szoveg}, // ROMAN
};

const Fuggveny *fuggveny(uint16_t szam)
{
    for (const Fuggveny &f : kFuggvenyek)
        if (f.szam == szam) return &f;
    return nullptr;
}

uint16_t u16(std::string_view b, std::size_t i) { return uint16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8); }

// The bytes after the first one of a token whose size does not depend on its
// content (0 for operators), or -1 for a token not read here.
int tokenMeret(uint8_t ptg, bool biff8)
{
    if (ptg == 0x01 || ptg == 0x02) return 4;
    if (ptg >= 0x03 && ptg <= 0x16) return 0;
    if (ptg == 0x1C || ptg == 0x1D) return 1;
    if (ptg == 0x1E) return 2;
    if (ptg == 0x1F) return 8;
    if (ptg < 0x20) return -1;
    // Operands and functions, in three classes (reference, value, array) of the same layout.
    static constexpr int8_t biff8Meret[32] = {7, 2, 3, 4, 4, 8, 6, 6, 6, 2, 4, 8, 4, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 6, 6, 10, 6, 10, -1, -1};
    static constexpr int8_t biff5Meret[32] = {7, 2, 3, 14, 3, 6, 6, 6, 6, 2, 3, 6, 3, 6, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 24, 17, 20, 17, 20, -1, -1};
    return (biff8 ? biff8Meret : biff5Meret)[ptg & 0x1F];
}

} // namespace

bool KozosKepletHelye(std::string_view t, uint32_t &sor, uint32_t &oszlop)
{
    if (t.size() != 5 || uint8_t(t[0]) != 0x01) return false;
    sor = u16(t, 1);
    oszlop = u16(t, 3);
    return true;
}

KepletTipus KepletTipusa(std::string_view t, bool biff8, uint32_t sor, uint32_t oszlop)
{
    std::vector<Ertek> verem;
    auto levesz = [&](std::size_t db, std::vector<Ertek> *ki) {
        if (verem.size() < db) return false;
        if (ki) ki->assign(std::make_move_iterator(verem.end() - std::ptrdiff_t(db)), std::make_move_iterator(verem.end()));
        verem.resize(verem.size() - db);
        return true;
    };
    const KepletTipus ismeretlen;
    std::size_t i = 0;
    while (i < t.size()) {
        const uint8_t ptg = uint8_t(t[i]);
        std::size_t meret = 0;
        if (ptg == 0x17) { // a text constant
            if (i + 2 > t.size()) return ismeretlen;
            const std::size_t db = uint8_t(t[i + 1]);
            if (biff8) {
                if (i + 3 > t.size()) return ismeretlen;
                meret = 2 + db * ((t[i + 2] & 1) ? 2 : 1);
            } else {
                meret = 1 + db;
            }
        } else if (ptg == 0x19) { // attributes of the tokens around it
            if (i + 4 > t.size()) return ismeretlen;
            meret = 3 + ((uint8_t(t[i + 1]) & 0x04) ? 2 * (std::size_t(u16(t, i + 2)) + 1) : 0);
        } else {
            const int m = tokenMeret(ptg, biff8);
            if (m < 0) return ismeretlen;
            meret = std::size_t(m);
        }
        if (i + 1 + meret > t.size()) return ismeretlen;
        const std::string_view adat = t.substr(i + 1, meret);
        i += 1 + meret;

        const uint8_t alap = ptg < 0x20 ? ptg : uint8_t((ptg & 0x1F) | 0x20);
        std::vector<Ertek> args;
        switch (alap) {
        case 0x03: // + - * / ^
        case 0x04:
        case 0x05:
        case 0x06:
        case 0x07:
        case 0x09: // < <= = >= > <>: a logical value
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x0E:
            if (!levesz(2, nullptr)) return ismeretlen;
            verem.push_back(Ertek::szam());
            break;
        case 0x08: // &
            if (!levesz(2, nullptr)) return ismeretlen;
            verem.push_back(Ertek::szovegE());
            break;
        case 0x0F: // ranges: intersection, union, range
        case 0x10:
        case 0x11:
            if (!levesz(2, nullptr)) return ismeretlen;
            verem.push_back(Ertek::barmi());
            break;
        case 0x12: // unary + - %
        case 0x13:
        case 0x14:
            if (!levesz(1, nullptr)) return ismeretlen;
            verem.push_back(Ertek::szam());
            break;
        case 0x15: break; // parentheses
        case 0x16: verem.push_back(Ertek::barmi()); break; // a missing argument
        case 0x17: verem.push_back(Ertek::szovegE()); break;
        case 0x19:
            // SUM of one argument; the others (jumps of IF and CHOOSE, spaces, volatile) change no value.
            if (uint8_t(adat[0]) & 0x10) {
                if (!levesz(1, nullptr)) return ismeretlen;
                verem.push_back(Ertek::szam());
            }
            break;
        case 0x1C: // an error, a logical value, numbers
        case 0x1D:
        case 0x1E:
        case 0x1F: verem.push_back(Ertek::szam()); break;
        case 0x21: // a function with its fixed count of arguments
        case 0x22: { // with the count given
            const uint16_t szam = alap == 0x21 ? u16(adat, 0) : u16(adat, 1);
            if (alap == 0x22 && (szam & 0x8000)) return ismeretlen; // a macro command
            const Fuggveny *f = fuggveny(szam & 0x7FFF);
            std::size_t db = 0;
            if (alap == 0x22) db = uint8_t(adat[0]) & 0x7F;
            else if (f && f->parameterek >= 0) db = std::size_t(f->parameterek);
            else return ismeretlen;
            if (!levesz(db, &args)) return ismeretlen;
            Ertek e = Ertek::barmi();
            if (f && f->ad == Ad::Szam) e = Ertek::szam();
            else if (f && f->ad == Ad::Szoveg) e = Ertek::szovegE();
            else if (f && f->ad == Ad::Ag && db >= 2) {
                // IF(c; a; b): a or b (FALSE without b); CHOOSE(n; a; b; ...): any of them.
                e = args[1];
                for (std::size_t k = 2; k < db; ++k) e.hozza(args[k]);
            }
            verem.push_back(std::move(e));
            break;
        }
        case 0x24: { // a cell of this sheet
            Ertek e;
            e.hivatkozasok.push_back(biff8 ? std::pair<uint32_t, uint32_t>{u16(adat, 0), u16(adat, 2) & 0x3FFFu}
                                           : std::pair<uint32_t, uint32_t>{u16(adat, 0) & 0x3FFFu, uint8_t(adat[2])});
            verem.push_back(std::move(e));
            break;
        }
        case 0x2C: { // a cell relative to this one (in a shared formula)
            if (!biff8) return ismeretlen;
            const uint16_t s = u16(adat, 0), o = u16(adat, 2);
            const long long r = (o & 0x8000) ? (long long)sor + int16_t(s) : s;
            const long long c = (o & 0x4000) ? (long long)oszlop + int8_t(o & 0xFF) : (o & 0x3FFF);
            if (r < 0 || c < 0) return ismeretlen;
            Ertek e;
            e.hivatkozasok.push_back({uint32_t(r), uint32_t(c)});
            verem.push_back(std::move(e));
            break;
        }
        case 0x26: // the ranges computed by the tokens after these
        case 0x27:
        case 0x28:
        case 0x29: break;
        case 0x20: // an array, a name, ranges, cells of other sheets, references gone
        case 0x23:
        case 0x25:
        case 0x2A:
        case 0x2B:
        case 0x2D:
        case 0x39:
        case 0x3A:
        case 0x3B:
        case 0x3C:
        case 0x3D: verem.push_back(Ertek::barmi()); break;
        default: return ismeretlen; // a shared or array formula, a table, anything else
        }
    }
    if (verem.size() != 1 || verem[0].szoveg || verem[0].ismeretlen) return ismeretlen;
    KepletTipus k;
    k.szam = true;
    k.hivatkozasok = std::move(verem[0].hivatkozasok);
    return k;
}

} // namespace tablazatolvaso
