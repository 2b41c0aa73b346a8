/*
 * Collects the cells of one worksheet in a map keyed by row and column and prints them in that
 * order, one line a cell. Every stored cell passes one insertion step that checks the grid and the
 * cell count, while an empty text removes the cell instead. Day values become ISO text as they are
 * stored, so day 0 must be set before the first of them. The functions at the end do not touch the
 * sheet; they append UTF-8 to a string.
 */
#include "munkalap.h"

#include "olvaso.h"

#include <cmath>
#include <vector>

namespace tablazatolvaso {

namespace {

// The date is turned into a day number and back; one such as 30 February is refused when it does
// not return with the same month and day.
bool napRendben(int ev, int ho, int nap)
{
    if (ev < 1 || ev > 9999 || ho < 1 || ho > 12 || nap < 1) return false;
    int e2 = 0, h2 = 0, n2 = 0;
    NapDatuma(NapSorszam(ev, ho, nap), e2, h2, n2);
    return h2 == ho && n2 == nap;
}

// Tabs separate fields and line ends separate cells, so both are escaped, and the backslash too,
// to keep the escapes reversible.
void kiirSzoveg(std::FILE *ki, std::string_view s)
{
    for (char c : s) {
        switch (c) {
        case '\\': std::fputs("\\\\", ki); break;
        case '\t': std::fputs("\\t", ki); break;
        case '\n': std::fputs("\\n", ki); break;
        case '\r': std::fputs("\\r", ki); break;
        default: std::fputc(c, ki);
        }
    }
}

// "2026-12-15" or "2026-12-15 10:30:00" (a time of 0 is left out unless asked for).
std::string isoSzoveg(int ev, int ho, int nap, long long mp, bool idovel)
{
    char b[96];
    if (idovel || mp != 0)
        std::snprintf(b, sizeof b, "%04d-%02d-%02d %02lld:%02lld:%02lld", ev, ho, nap, mp / 3600, mp / 60 % 60, mp % 60);
    else
        std::snprintf(b, sizeof b, "%04d-%02d-%02d", ev, ho, nap);
    return b;
}

// On failure `ertek` may already hold the digits read so far.
bool szamjegyek(std::string_view s, std::size_t tol, std::size_t db, int &ertek)
{
    if (s.size() < tol + db) return false;
    ertek = 0;
    for (std::size_t i = tol; i < tol + db; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        ertek = ertek * 10 + (s[i] - '0');
    }
    return true;
}

} // namespace

void Munkalap::kezdonap(int ev, int ho, int nap)
{
    m_ev = ev;
    m_ho = ho;
    m_nap = nap;
}

void Munkalap::tesz(uint32_t sor, uint32_t oszlop, Cella c)
{
    // A cell outside the largest grid no spreadsheet program writes.
    if (sor > kMaxSor || oszlop > kMaxOszlop) throw Elutasitas{Serult};
    // The column limit fits in 16 bits, so keys are unique and sort by row, then column: row 2,
    // column 3 is 131075. Replacing a cell does not raise the count checked next.
    m_cellak[uint64_t(sor) << 16 | oszlop] = std::move(c);
    if (m_cellak.size() > kMaxCella) throw Elutasitas{TulNagy};
}

void Munkalap::szoveg(uint32_t sor, uint32_t oszlop, std::string s)
{
    if (s.empty()) ures(sor, oszlop);
    else tesz(sor, oszlop, {'T', 0, std::move(s)});
}

void Munkalap::szam(uint32_t sor, uint32_t oszlop, double v, const SzamFormatum &f)
{
    // The format is not asked to show an infinity or NaN; the overload called here refuses such a
    // value.
    szam(sor, oszlop, v, f.fajta(), std::isfinite(v) ? f.szoveg(v, NapSorszam(m_ev, m_ho, m_nap)) : std::nullopt);
}

void Munkalap::szam(uint32_t sor, uint32_t oszlop, double v, Formatum f, std::optional<std::string> mutatott)
{
    if (!std::isfinite(v)) throw Elutasitas{Serult};
    if (f == Formatum::Ido) {
        tesz(sor, oszlop, {'O', v, {}, std::move(mutatott)});
        return;
    }
    if (f == Formatum::Logikai) {
        logikai(sor, oszlop, v != 0);
        return;
    }
    // Day formats on huge values stay numbers, which also keeps the conversion to an integer below
    // in range.
    if (f == Formatum::Szam || std::fabs(v) > 3.0e6) {
        tesz(sor, oszlop, {'N', v, {}, std::move(mutatott)});
        return;
    }
    // A day number with the workbook's day 0; the time to the second.
    long long nap = static_cast<long long>(std::floor(v));
    // Rounding can reach a full day: 5.999999 gives 86400 seconds, which becomes day 6 at 0:00.
    // With floor, -0.25 is day -1 at 18:00.
    long long mp = std::llround((v - double(nap)) * 86400.0);
    if (mp >= 86400) {
        ++nap;
        mp -= 86400;
    }
    int ev = 0, ho = 0, n = 0;
    NapDatuma(NapSorszam(m_ev, m_ho, m_nap) + nap, ev, ho, n);
    if (ev < 1 || ev > 9999) {
        tesz(sor, oszlop, {'N', v, {}, std::move(mutatott)});
        return;
    }
    // A plain date drops its time, but a date with time prints even midnight. 46371.4375 gives
    // "2026-12-15 10:30:00" with the default day 0.
    tesz(sor, oszlop, {'D', 0, isoSzoveg(ev, ho, n, f == Formatum::DatumIdo ? mp : 0, f == Formatum::DatumIdo), std::move(mutatott)});
}

void Munkalap::logikai(uint32_t sor, uint32_t oszlop, bool b) { tesz(sor, oszlop, {'L', b ? 1.0 : 0.0, {}, std::nullopt}); }

void Munkalap::hiba(uint32_t sor, uint32_t oszlop, std::string kod) { tesz(sor, oszlop, {'H', 0, kod.empty() ? "#VALUE!" : std::move(kod), std::nullopt}); }

double Munkalap::napSzam(std::string_view iso) const
{
    int ev = 0, ho = 0, nap = 0, ora = 0, perc = 0, mp = 0;
    if (!szamjegyek(iso, 0, 4, ev) || iso[4] != '-' || !szamjegyek(iso, 5, 2, ho) || iso[7] != '-' || !szamjegyek(iso, 8, 2, nap) ||
        !napRendben(ev, ho, nap))
        throw Elutasitas{Serult};
    if (iso.size() > 10) {
        if (iso[10] != 'T' || !szamjegyek(iso, 11, 2, ora) || iso.size() < 16 || iso[13] != ':' || !szamjegyek(iso, 14, 2, perc) ||
            ora > 23 || perc > 59)
            throw Elutasitas{Serult};
        // Seconds may be missing and then count as 0.
        if (iso.size() > 16 && iso[16] == ':' && (!szamjegyek(iso, 17, 2, mp) || mp > 59)) throw Elutasitas{Serult};
    }
    // "2026-03-07T10:30:00" gives 46088.4375 with the default day 0, and 1462 less with 1 January
    // 1904.
    return double(NapSorszam(ev, ho, nap) - NapSorszam(m_ev, m_ho, m_nap)) + double(ora * 3600LL + perc * 60 + mp) / 86400.0;
}

void Munkalap::ures(uint32_t sor, uint32_t oszlop) { m_cellak.erase(uint64_t(sor) << 16 | oszlop); }

bool Munkalap::szovegE(uint32_t sor, uint32_t oszlop) const
{
    const auto it = m_cellak.find(uint64_t(sor) << 16 | oszlop);
    // A day does not count, though its ISO form is kept as text too.
    return it != m_cellak.end() && it->second.tipus == 'T';
}

void Munkalap::kiiras(std::FILE *ki) const
{
    if (!(m_ev == 1899 && m_ho == 12 && m_nap == 30)) std::fprintf(ki, "E\t%04d-%02d-%02d\n", m_ev, m_ho, m_nap);
    for (const auto &[kulcs, c] : m_cellak) {
        std::fprintf(ki, "%u\t%u\t%c\t", unsigned(kulcs >> 16), unsigned(kulcs & 0xFFFF), c.tipus);
        switch (c.tipus) {
        case 'N':
        // 17 significant digits let the exact double be read back.
        case 'O': std::fprintf(ki, "%.17g", c.szam); break;
        case 'L': std::fputc(c.szam != 0 ? '1' : '0', ki); break;
        default: kiirSzoveg(ki, c.szoveg);
        }
        if (c.mutatott) {
            std::fputc('\t', ki);
            kiirSzoveg(ki, *c.mutatott);
        }
        std::fputc('\n', ki);
    }
}

void KodpontHozza(std::string &ki, uint32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        ki += char(c);
    } else if (c < 0x800) {
        ki += char(0xC0 | (c >> 6));
        ki += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        ki += char(0xE0 | (c >> 12));
        ki += char(0x80 | ((c >> 6) & 0x3F));
        ki += char(0x80 | (c & 0x3F));
    } else {
        ki += char(0xF0 | (c >> 18));
        ki += char(0x80 | ((c >> 12) & 0x3F));
        ki += char(0x80 | ((c >> 6) & 0x3F));
        ki += char(0x80 | (c & 0x3F));
    }
}

void Utf16Hozza(std::string &ki, const unsigned char *p, std::size_t egysegek)
{
    for (std::size_t i = 0; i < egysegek; ++i) {
        uint32_t c = uint32_t(p[2 * i]) | uint32_t(p[2 * i + 1]) << 8;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < egysegek) {
            const uint32_t d = uint32_t(p[2 * i + 2]) | uint32_t(p[2 * i + 3]) << 8;
            if (d >= 0xDC00 && d <= 0xDFFF) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Without a matching second
                // half, only the first unit is consumed, and KodpontHozza replaces it.
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                ++i;
            }
        }
        KodpontHozza(ki, c);
    }
}

} // namespace tablazatolvaso
