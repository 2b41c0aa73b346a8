#include "csomag.h"

#include <array>

namespace tablazatolvaso {

namespace {

uint32_t crc32(const unsigned char *p, std::size_t n)
{
    static const auto tabla = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) c = tabla[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

uint32_t le(std::string_view b, std::size_t i, int bajtok)
{
    if (i + std::size_t(bajtok) > b.size()) throw Elutasitas{Serult};
    uint32_t v = 0;
    for (int k = bajtok - 1; k >= 0; --k) v = v << 8 | uint8_t(b[i + std::size_t(k)]);
    return v;
}

} // namespace

Csomag::Csomag(std::string_view t)
    : m_fajlMeret(t.size()), m_folyam(reinterpret_cast<const uint8_t *>(t.data()), t.size()), m_zip(&m_folyam)
{
    // The central directory, from its end record (the last one, within the
    // longest comment from the end), as the archive reader finds it too.
    const std::size_t tol = t.size() > 22 + 65535 ? t.size() - 22 - 65535 : 0;
    std::size_t veg = t.size() >= 22 ? t.rfind(std::string_view("PK\x05\x06", 4)) : std::string_view::npos;
    if (veg == std::string_view::npos || veg < tol) throw Elutasitas{Serult};
    const uint32_t db = le(t, veg + 10, 2), kezdet = le(t, veg + 16, 4);
    std::size_t p = kezdet;
    for (uint32_t i = 0; i < db; ++i) {
        if (le(t, p, 4) != 0x02014b50) throw Elutasitas{Serult};
        const uint32_t nevHossz = le(t, p + 28, 2);
        if (p + 46 + nevHossz > t.size()) throw Elutasitas{Serult};
        Bejegyzes &b = m_bejegyzesek[std::string(t.substr(p + 46, nevHossz))];
        b = {le(t, p + 10, 2), le(t, p + 16, 4), le(t, p + 20, 4), le(t, p + 24, 4), b.db + 1};
        p += 46 + nevHossz + le(t, p + 30, 2) + le(t, p + 32, 2);
    }
    m_zip.load();
}

std::optional<std::string> Csomag::resz(std::string_view nev) const
{
    const auto it = m_bejegyzesek.find(nev);
    if (it == m_bejegyzesek.end()) return std::nullopt;
    const Bejegyzes &b = it->second;
    // Two parts of a name, or one that says it is larger than it can be: more
    // packed bytes than the file has, more unpacked ones than deflate makes of
    // them (at most 1032 to 1), or a stored part whose two sizes differ.
    if (b.db > 1 || b.tomoritett > m_fajlMeret || (b.modszer == 0 && b.meret != b.tomoritett) ||
        uint64_t(b.meret) > uint64_t(b.tomoritett) * 1032 + 64)
        throw Elutasitas{Serult};
    if (b.meret > kMaxResz) throw Elutasitas{TulNagy};
    std::vector<unsigned char> v;
    if (!m_zip.read_file_entry(nev, v)) throw Elutasitas{Serult};
    // The archive reader ends what it unpacked with a 0 of its own.
    if (v.size() == std::size_t(b.meret) + 1 && v.back() == 0) v.pop_back();
    if (v.size() != b.meret || crc32(v.data(), v.size()) != b.crc) throw Elutasitas{Serult};
    return std::string(v.begin(), v.end());
}

bool XmlEgesz(std::string_view x)
{
    constexpr std::size_t nincs = std::string_view::npos;
    // Just past the first `vege` from `tol`; quoted values skipped when `idezetek`.
    auto zaras = [&](std::size_t tol, std::string_view vege, bool idezetek) {
        if (!idezetek) {
            const std::size_t z = x.find(vege, tol);
            return z == nincs ? nincs : z + vege.size();
        }
        for (std::size_t k = tol; k < x.size();) {
            const char c = x[k];
            if (c == '"' || c == '\'') {
                const std::size_t z = x.find(c, k + 1);
                if (z == nincs) return nincs;
                k = z + 1;
            } else if (x.compare(k, vege.size(), vege) == 0) {
                return k + vege.size();
            } else {
                ++k;
            }
        }
        return nincs;
    };
    auto ures = [&](std::size_t tol, std::size_t ig) {
        for (std::size_t k = tol; k < ig; ++k)
            if (uint8_t(x[k]) > ' ') return false;
        return true;
    };
    std::size_t i = x.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    long long melyseg = 0;
    bool voltGyoker = false;
    for (std::size_t kov; (kov = x.find('<', i)) != nincs;) {
        // Text only inside the root element.
        if (melyseg == 0 && !ures(i, kov)) return false;
        std::size_t veg;
        if (x.compare(kov, 4, "<!--") == 0) {
            veg = zaras(kov + 4, "-->", false);
        } else if (x.compare(kov, 9, "<![CDATA[") == 0) {
            if (melyseg == 0) return false;
            veg = zaras(kov + 9, "]]>", false);
        } else if (x.compare(kov, 2, "<?") == 0) {
            veg = zaras(kov + 2, "?>", true);
        } else if (x.compare(kov, 2, "<!") == 0) {
            if (voltGyoker) return false;
            veg = zaras(kov + 2, ">", true);
        } else {
            veg = zaras(kov + 1, ">", true);
            if (veg == nincs) return false;
            if (x[kov + 1] == '/') {
                if (--melyseg < 0) return false;
            } else if (x[veg - 2] != '/') {
                if (melyseg++ == 0 && voltGyoker) return false;
                voltGyoker = true;
            } else {
                if (melyseg == 0 && voltGyoker) return false;
                voltGyoker = true;
            }
        }
        if (veg == nincs) return false;
        i = veg;
    }
    return voltGyoker && melyseg == 0 && ures(i, x.size());
}

} // namespace tablazatolvaso
