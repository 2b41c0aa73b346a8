#include "munkalap.h"

#include "olvaso.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace tablazatolvaso {

namespace {

// Days since 1 January 1970 of a day of the proleptic Gregorian calendar, and back.
long long napokbol(int ev, int ho, int nap)
{
    ev -= ho <= 2;
    const long long era = (ev >= 0 ? ev : ev - 399) / 400;
    const unsigned yoe = unsigned(ev - era * 400);
    const unsigned doy = unsigned((153 * (ho + (ho > 2 ? -3 : 9)) + 2) / 5 + nap - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void naprol(long long z, int &ev, int &ho, int &nap)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    nap = int(doy - (153 * mp + 2) / 5 + 1);
    ho = int(mp < 10 ? mp + 3 : mp - 9);
    ev = int(yoe + era * 400 + (ho <= 2));
}

bool napRendben(int ev, int ho, int nap)
{
    if (ev < 1 || ev > 9999 || ho < 1 || ho > 12 || nap < 1) return false;
    int e2 = 0, h2 = 0, n2 = 0;
    naprol(napokbol(ev, ho, nap), e2, h2, n2);
    return h2 == ho && n2 == nap;
}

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
    m_cellak[uint64_t(sor) << 16 | oszlop] = std::move(c);
    if (m_cellak.size() > kMaxCella) throw Elutasitas{TulNagy};
}

void Munkalap::szoveg(uint32_t sor, uint32_t oszlop, std::string s)
{
    if (s.empty()) ures(sor, oszlop);
    else tesz(sor, oszlop, {'T', 0, std::move(s)});
}

void Munkalap::szam(uint32_t sor, uint32_t oszlop, double v, Formatum f)
{
    if (!std::isfinite(v)) throw Elutasitas{Serult};
    if (f == Formatum::Ido) {
        tesz(sor, oszlop, {'O', v, {}});
        return;
    }
    if (f == Formatum::Logikai) {
        logikai(sor, oszlop, v != 0);
        return;
    }
    if (f == Formatum::Szam || std::fabs(v) > 3.0e6) {
        tesz(sor, oszlop, {'N', v, {}});
        return;
    }
    // A day number with the workbook's day 0; the time to the second.
    long long nap = static_cast<long long>(std::floor(v));
    long long mp = std::llround((v - double(nap)) * 86400.0);
    if (mp >= 86400) {
        ++nap;
        mp -= 86400;
    }
    int ev = 0, ho = 0, n = 0;
    naprol(napokbol(m_ev, m_ho, m_nap) + nap, ev, ho, n);
    if (ev < 1 || ev > 9999) {
        tesz(sor, oszlop, {'N', v, {}});
        return;
    }
    tesz(sor, oszlop, {'D', 0, isoSzoveg(ev, ho, n, f == Formatum::DatumIdo ? mp : 0, f == Formatum::DatumIdo)});
}

void Munkalap::logikai(uint32_t sor, uint32_t oszlop, bool b) { tesz(sor, oszlop, {'L', b ? 1.0 : 0.0, {}}); }

void Munkalap::hiba(uint32_t sor, uint32_t oszlop, std::string kod) { tesz(sor, oszlop, {'H', 0, kod.empty() ? "#VALUE!" : std::move(kod)}); }

void Munkalap::isoDatum(uint32_t sor, uint32_t oszlop, std::string_view iso, std::optional<Formatum> f)
{
    int ev = 0, ho = 0, nap = 0, ora = 0, perc = 0, mp = 0;
    if (!szamjegyek(iso, 0, 4, ev) || iso[4] != '-' || !szamjegyek(iso, 5, 2, ho) || iso[7] != '-' || !szamjegyek(iso, 8, 2, nap) ||
        !napRendben(ev, ho, nap))
        throw Elutasitas{Serult};
    if (iso.size() > 10) {
        if (iso[10] != 'T' || !szamjegyek(iso, 11, 2, ora) || iso.size() < 16 || iso[13] != ':' || !szamjegyek(iso, 14, 2, perc) ||
            ora > 23 || perc > 59)
            throw Elutasitas{Serult};
        if (iso.size() > 16 && iso[16] == ':' && (!szamjegyek(iso, 17, 2, mp) || mp > 59)) throw Elutasitas{Serult};
    }
    const long long masodperc = ora * 3600LL + perc * 60 + mp;
    if (f) {
        szam(sor, oszlop, double(napokbol(ev, ho, nap) - napokbol(m_ev, m_ho, m_nap)) + double(masodperc) / 86400.0, *f);
        return;
    }
    tesz(sor, oszlop, {'D', 0, isoSzoveg(ev, ho, nap, masodperc, false)});
}

void Munkalap::ures(uint32_t sor, uint32_t oszlop) { m_cellak.erase(uint64_t(sor) << 16 | oszlop); }

bool Munkalap::szovegE(uint32_t sor, uint32_t oszlop) const
{
    const auto it = m_cellak.find(uint64_t(sor) << 16 | oszlop);
    return it != m_cellak.end() && it->second.tipus == 'T';
}

void Munkalap::kiiras(std::FILE *ki) const
{
    if (!(m_ev == 1899 && m_ho == 12 && m_nap == 30)) std::fprintf(ki, "E\t%04d-%02d-%02d\n", m_ev, m_ho, m_nap);
    for (const auto &[kulcs, c] : m_cellak) {
        std::fprintf(ki, "%u\t%u\t%c\t", unsigned(kulcs >> 16), unsigned(kulcs & 0xFFFF), c.tipus);
        switch (c.tipus) {
        case 'N':
        case 'O': std::fprintf(ki, "%.17g", c.szam); break;
        case 'L': std::fputc(c.szam != 0 ? '1' : '0', ki); break;
        default: kiirSzoveg(ki, c.szoveg);
        }
        std::fputc('\n', ki);
    }
}

namespace {

// "\"IGAZ\";\"IGAZ\";\"HAMIS\"": three sections of a text each, the first two alike.
bool logikaiFormatum(std::string_view kod)
{
    std::vector<std::string_view> reszek;
    std::size_t kezdet = 0;
    bool idezet = false;
    for (std::size_t i = 0; i <= kod.size(); ++i) {
        if (i < kod.size() && kod[i] == '"') idezet = !idezet;
        if (i == kod.size() || (kod[i] == ';' && !idezet)) {
            std::string_view r = kod.substr(kezdet, i - kezdet);
            while (!r.empty() && r.front() == '[') {
                const std::size_t veg = r.find(']');
                if (veg == std::string_view::npos) return false;
                r.remove_prefix(veg + 1);
            }
            if (r.size() < 3 || r.front() != '"' || r.back() != '"' || r.substr(1, r.size() - 2).find('"') != std::string_view::npos) return false;
            reszek.push_back(r);
            kezdet = i + 1;
        }
    }
    return reszek.size() == 3 && reszek[0] == reszek[1] && reszek[0] != reszek[2];
}

} // namespace

Formatum FormatumKodbol(std::string_view kod)
{
    if (logikaiFormatum(kod)) return Formatum::Logikai;
    bool datum = false, ido = false, honap = false;
    std::string kicsi;
    for (char c : kod.substr(0, 16)) kicsi += char(std::tolower(static_cast<unsigned char>(c)));
    if (kicsi == "general" || kicsi == "standard" || kicsi == "@") return Formatum::Szam;
    for (std::size_t i = 0; i < kod.size(); ++i) {
        const char c = kod[i];
        if (c == ';') break;
        if (c == '"') {
            const std::size_t veg = kod.find('"', i + 1);
            if (veg == std::string_view::npos) break;
            i = veg;
            continue;
        }
        if (c == '\\' || c == '_' || c == '*') {
            ++i;
            continue;
        }
        if (c == '[') {
            const std::size_t veg = kod.find(']', i + 1);
            if (veg == std::string_view::npos) break;
            // [h], [mm], [ss]: hours, minutes or seconds elapsed.
            const std::string_view belul = kod.substr(i + 1, veg - i - 1);
            if (!belul.empty() && belul.find_first_not_of("hHmMsS") == std::string_view::npos) ido = true;
            i = veg;
            continue;
        }
        switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'y':
        case 'd': datum = true; break;
        case 'h':
        case 's': ido = true; break;
        case 'm': honap = true; break;
        default: break;
        }
    }
    // An "m" is the minute beside hours or seconds, the month otherwise.
    if (honap && !ido) datum = true;
    if (datum) return ido ? Formatum::DatumIdo : Formatum::Datum;
    return ido ? Formatum::Ido : Formatum::Szam;
}

Formatum BeepitettFormatum(unsigned azonosito)
{
    if ((azonosito >= 14 && azonosito <= 17) || (azonosito >= 27 && azonosito <= 31) || azonosito == 36 || (azonosito >= 50 && azonosito <= 54) ||
        azonosito == 57 || azonosito == 58)
        return Formatum::Datum;
    if (azonosito == 22) return Formatum::DatumIdo;
    if ((azonosito >= 18 && azonosito <= 21) || (azonosito >= 32 && azonosito <= 35) || (azonosito >= 45 && azonosito <= 47) || azonosito == 55 ||
        azonosito == 56)
        return Formatum::Ido;
    return Formatum::Szam;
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
                c = 0x10000 + ((c - 0xD800) << 10) + (d - 0xDC00);
                ++i;
            }
        }
        KodpontHozza(ki, c);
    }
}

} // namespace tablazatolvaso
