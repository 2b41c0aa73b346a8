// Excel 97-2003 (BIFF8) and Excel 5.0/95 (BIFF5) workbooks: the compound file
// that holds the workbook stream, then the cell records of the first
// worksheet, with the shared strings, number formats, date system and the
// stored results of formulas.

#include "xls.h"

#include "keplet.h"
#include "munkalap.h"
#include "olvaso.h"

#include <cctype>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tablazatolvaso {

namespace {

[[noreturn]] void serult() { throw Elutasitas{Serult}; }

uint16_t u16(std::string_view b, std::size_t i)
{
    if (i + 2 > b.size()) serult();
    return uint16_t(uint8_t(b[i]) | uint8_t(b[i + 1]) << 8);
}

uint32_t u32(std::string_view b, std::size_t i)
{
    if (i + 4 > b.size()) serult();
    return uint32_t(uint8_t(b[i])) | uint32_t(uint8_t(b[i + 1])) << 8 | uint32_t(uint8_t(b[i + 2])) << 16 | uint32_t(uint8_t(b[i + 3])) << 24;
}

double f64(std::string_view b, std::size_t i)
{
    if (i + 8 > b.size()) serult();
    uint64_t v = 0;
    for (int k = 7; k >= 0; --k) v = v << 8 | uint8_t(b[i + std::size_t(k)]);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

// The compound file (OLE2 structured storage) that wraps the workbook stream.
class OsszetettFajl {
public:
    explicit OsszetettFajl(std::string_view f) : m_f(f)
    {
        if (f.size() < 512 || u16(f, 28) != 0xFFFE) serult();
        const unsigned eltolas = u16(f, 30);
        if (eltolas != 9 && eltolas != 12) serult();
        m_szektor = std::size_t(1) << eltolas;
        if (u16(f, 32) != 6) serult();
        m_kisHatar = u32(f, 56);

        // The sectors of the allocation table: 109 in the header, the rest in a chain of their own.
        std::vector<uint32_t> fatSzektorok;
        const uint32_t fatDb = u32(f, 44);
        const std::size_t maxSzektor = f.size() / m_szektor + 1;
        if (fatDb > maxSzektor) serult();
        for (std::size_t i = 0; i < 109 && fatSzektorok.size() < fatDb; ++i) fatSzektorok.push_back(u32(f, 76 + 4 * i));
        uint32_t difat = u32(f, 68);
        for (std::size_t lepes = 0; fatSzektorok.size() < fatDb; ++lepes) {
            if (difat >= maxSzektor || lepes > maxSzektor) serult();
            const std::string_view s = szektor(difat);
            for (std::size_t i = 0; i + 1 < m_szektor / 4 && fatSzektorok.size() < fatDb; ++i) fatSzektorok.push_back(u32(s, 4 * i));
            difat = u32(s, m_szektor - 4);
        }
        for (uint32_t sz : fatSzektorok) {
            const std::string_view s = szektor(sz);
            for (std::size_t i = 0; i < m_szektor / 4; ++i) m_fat.push_back(u32(s, 4 * i));
        }

        m_konyvtar = lanc(m_fat, u32(f, 48), std::nullopt, false);
        if (m_konyvtar.size() < 128) serult();
        const std::size_t gyoker = 0;
        if (uint8_t(m_konyvtar[gyoker + 66]) != 5) serult();
        m_kisFat.clear();
        if (u32(f, 60) < 0xFFFFFFFA) {
            const std::string kisFat = lanc(m_fat, u32(f, 60), std::nullopt, false);
            for (std::size_t i = 0; i + 4 <= kisFat.size(); i += 4) m_kisFat.push_back(u32(kisFat, i));
        }
        const uint32_t kisKezdet = u32(m_konyvtar, gyoker + 116);
        if (kisKezdet < 0xFFFFFFFA) m_kisFolyam = lanc(m_fat, kisKezdet, u32(m_konyvtar, gyoker + 120), false);
    }

    // A stream directly in the root storage, by name (letter case ignored).
    std::optional<std::string> folyam(std::string_view nev) const
    {
        std::vector<uint32_t> tennivalo{u32(m_konyvtar, 76)};
        std::vector<bool> latott(m_konyvtar.size() / 128);
        while (!tennivalo.empty()) {
            const uint32_t i = tennivalo.back();
            tennivalo.pop_back();
            if (i >= latott.size() || latott[i]) continue;
            latott[i] = true;
            const std::size_t e = std::size_t(i) * 128;
            tennivalo.push_back(u32(m_konyvtar, e + 68));
            tennivalo.push_back(u32(m_konyvtar, e + 72));
            if (uint8_t(m_konyvtar[e + 66]) != 2 || !nevEgyezik(e, nev)) continue;
            const uint32_t meret = u32(m_konyvtar, e + 120);
            const uint32_t kezdet = u32(m_konyvtar, e + 116);
            if (meret == 0) return std::string();
            if (meret < m_kisHatar) return lanc(m_kisFat, kezdet, meret, true);
            return lanc(m_fat, kezdet, meret, false);
        }
        return std::nullopt;
    }

private:
    std::string_view szektor(uint32_t i) const
    {
        const std::size_t kezdet = (std::size_t(i) + 1) * m_szektor;
        if (kezdet >= m_f.size()) serult();
        return m_f.substr(kezdet, m_szektor);
    }

    bool nevEgyezik(std::size_t e, std::string_view nev) const
    {
        const std::size_t hossz = u16(m_konyvtar, e + 64);
        if (hossz != (nev.size() + 1) * 2) return false;
        for (std::size_t k = 0; k < nev.size(); ++k) {
            const uint16_t c = u16(m_konyvtar, e + 2 * k);
            if (c > 0x7F || std::tolower(c) != std::tolower(static_cast<unsigned char>(nev[k]))) return false;
        }
        return true;
    }

    // The sectors of a chain, joined; `meret` bytes of them when given. A chain
    // runs through each sector of the file (or of the mini stream) once at the most.
    std::string lanc(const std::vector<uint32_t> &tabla, uint32_t kezdet, std::optional<uint32_t> meret, bool kicsi) const
    {
        const std::size_t szektorok = kicsi ? m_kisFolyam.size() / 64 : m_f.size() / m_szektor;
        if (meret && *meret > szektorok * (kicsi ? 64 : m_szektor)) serult();
        std::string ki;
        uint32_t i = kezdet;
        for (std::size_t lepes = 0; i != 0xFFFFFFFE; ++lepes) {
            if (i >= tabla.size() || lepes >= szektorok) serult();
            if (meret && ki.size() >= *meret) break;
            if (kicsi) {
                const std::size_t k = std::size_t(i) * 64;
                if (k + 64 > m_kisFolyam.size()) serult();
                ki.append(m_kisFolyam, k, 64);
            } else {
                ki.append(szektor(i));
            }
            i = tabla[i];
        }
        if (meret) {
            if (ki.size() < *meret) serult();
            ki.resize(*meret);
        }
        return ki;
    }

    std::string_view m_f;
    std::size_t m_szektor = 512;
    uint32_t m_kisHatar = 4096;
    std::vector<uint32_t> m_fat, m_kisFat;
    std::string m_konyvtar, m_kisFolyam;
};

// A record with the CONTINUE records after it: the pieces a long text runs on in.
struct Rekord {
    uint16_t tipus = 0;
    std::string_view adat;
    std::vector<std::string_view> folytatasok;
};

class RekordOlvaso {
public:
    explicit RekordOlvaso(std::string_view folyam, std::size_t pos = 0) : m_f(folyam), m_pos(pos) {}
    bool kovetkezo(Rekord &r)
    {
        if (m_pos >= m_f.size()) return false;
        r.tipus = u16(m_f, m_pos);
        r.adat = darab();
        r.folytatasok.clear();
        while (m_pos + 4 <= m_f.size() && u16(m_f, m_pos) == 0x003C) r.folytatasok.push_back(darab());
        return true;
    }

private:
    std::string_view darab()
    {
        const std::size_t hossz = u16(m_f, m_pos + 2);
        if (m_pos + 4 + hossz > m_f.size()) serult();
        const std::string_view d = m_f.substr(m_pos + 4, hossz);
        m_pos += 4 + hossz;
        return d;
    }
    std::string_view m_f;
    std::size_t m_pos;
};

// Text of a BIFF5 workbook in its code page.
class Kodlap {
public:
    void beallitas(uint16_t kodlap) { m_kodlap = kodlap; }
    std::string utf8(std::string_view b) const
    {
        std::string ki;
        bool ascii = true;
        for (char c : b) ascii = ascii && uint8_t(c) < 0x80;
        if (ascii) return std::string(b);
        if (m_kodlap == 1200) {
            Utf16Hozza(ki, reinterpret_cast<const unsigned char *>(b.data()), b.size() / 2);
            return ki;
        }
        const std::string nev = m_kodlap == 10000 || m_kodlap == 32768 ? "MACINTOSH"
                              : m_kodlap == 32769 || m_kodlap == 0   ? "CP1252"
                                                                     : "CP" + std::to_string(m_kodlap);
        iconv_t cd = iconv_open("UTF-8", nev.c_str());
        if (cd == iconv_t(-1)) throw Elutasitas{NemTamogatott};
        std::string be(b);
        ki.resize(be.size() * 4 + 4);
        char *bp = be.data(), *kp = ki.data();
        std::size_t bm = be.size(), km = ki.size();
        const std::size_t r = iconv(cd, &bp, &bm, &kp, &km);
        iconv_close(cd);
        if (r == std::size_t(-1)) serult();
        ki.resize(ki.size() - km);
        return ki;
    }

private:
    uint16_t m_kodlap = 1252;
};

// Reads across a record and its CONTINUE records: BIFF8's texts (whose
// characters, when cut by a record's end, go on after a byte of flags) and
// the bytes after them.
class Darabolvaso {
public:
    explicit Darabolvaso(const Rekord &r, std::size_t pos = 0)
    {
        m_reszek.push_back(r.adat);
        m_reszek.insert(m_reszek.end(), r.folytatasok.begin(), r.folytatasok.end());
        m_pos = pos;
    }
    bool vege()
    {
        while (m_resz < m_reszek.size() && m_pos >= m_reszek[m_resz].size()) {
            ++m_resz;
            m_pos = 0;
        }
        return m_resz >= m_reszek.size();
    }
    uint8_t bajt()
    {
        if (vege()) serult();
        return uint8_t(m_reszek[m_resz][m_pos++]);
    }
    uint16_t u16be()
    {
        const uint16_t a = bajt();
        return uint16_t(a | bajt() << 8);
    }
    uint32_t u32be()
    {
        const uint32_t a = u16be();
        return a | uint32_t(u16be()) << 16;
    }
    void ugras(std::size_t n)
    {
        while (n > 0) {
            if (vege()) serult();
            const std::size_t itt = std::min(n, m_reszek[m_resz].size() - m_pos);
            m_pos += itt;
            n -= itt;
        }
    }
    // A BIFF8 text (XLUnicodeString, or with its runs and phonetic part the
    // XLUnicodeRichExtendedString of the shared strings); the count of its characters is `hossz8` bytes long.
    std::string szoveg(bool hossz16, bool gazdag)
    {
        std::size_t db = hossz16 ? u16be() : bajt();
        uint8_t jelzo = bajt();
        std::size_t futasok = 0, kiegeszites = 0;
        if (gazdag && (jelzo & 0x08)) futasok = u16be();
        if (gazdag && (jelzo & 0x04)) kiegeszites = u32be();
        std::string ki;
        while (db > 0) {
            if (m_resz < m_reszek.size() && m_pos >= m_reszek[m_resz].size()) {
                // The characters go on in the next record, after a byte of flags.
                if (vege()) serult();
                jelzo = bajt();
            }
            if (vege()) serult();
            const std::string_view r = m_reszek[m_resz];
            const std::size_t szeles = (jelzo & 0x01) ? 2 : 1;
            const std::size_t itt = std::min(db, (r.size() - m_pos) / szeles);
            if (itt == 0) serult();
            const auto *p = reinterpret_cast<const unsigned char *>(r.data() + m_pos);
            if (szeles == 2) Utf16Hozza(ki, p, itt);
            else
                for (std::size_t k = 0; k < itt; ++k) KodpontHozza(ki, p[k]);
            m_pos += itt * szeles;
            db -= itt;
        }
        ugras(futasok * 4 + kiegeszites);
        return ki;
    }

private:
    std::vector<std::string_view> m_reszek;
    std::size_t m_resz = 0, m_pos = 0;
};

double rkErtek(uint32_t rk)
{
    double v;
    if (rk & 0x02) {
        v = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bitek = uint64_t(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&v, &bitek, sizeof v);
    }
    return (rk & 0x01) ? v / 100.0 : v;
}

std::string hibaSzoveg(uint8_t kod)
{
    switch (kod) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#VALUE!";
    }
}

class Munkafuzet {
public:
    Munkafuzet(std::string_view folyam, Munkalap &lap) : m_f(folyam), m_lap(lap) {}

    void olvasas()
    {
        RekordOlvaso r(m_f);
        Rekord rek;
        if (!r.kovetkezo(rek)) serult();
        bof(rek, 0x0005, true);
        std::optional<uint32_t> elsoLap;
        bool volt = false;
        while (r.kovetkezo(rek)) {
            switch (rek.tipus) {
            case 0x000A: volt = true; break; // EOF
            case 0x002F: throw Elutasitas{Jelszavas};
            case 0x0042: m_kodlap.beallitas(u16(rek.adat, 0)); break;
            case 0x0022:
                if (u16(rek.adat, 0) == 1) m_lap.kezdonap1904();
                break;
            case 0x041E: formatum(rek); break;
            case 0x00E0: m_xf.push_back(u16(rek.adat, 2)); break;
            case 0x0085:
                // The sheets in their order: the first worksheet is read.
                if (!elsoLap && (u16(rek.adat, 4) >> 8) == 0) elsoLap = u32(rek.adat, 0);
                break;
            case 0x00FC: sst(rek); break;
            default: break;
            }
            if (volt) break;
        }
        if (!volt) serult();
        if (!elsoLap) throw Elutasitas{NincsMunkalap};
        if (*elsoLap >= m_f.size()) serult();
        munkalap(*elsoLap);
    }

private:
    // BOF: the version and the kind of substream.
    void bof(const Rekord &rek, uint16_t fajta, bool munkafuzet)
    {
        if (rek.tipus == 0x0009 || rek.tipus == 0x0209 || rek.tipus == 0x0409) throw Elutasitas{RegiFormatum};
        if (rek.tipus != 0x0809) serult();
        if (munkafuzet) {
            const uint16_t verzio = u16(rek.adat, 0);
            if (verzio == 0x0600) m_biff8 = true;
            else if (verzio == 0x0500) m_biff8 = false;
            else if (verzio < 0x0500) throw Elutasitas{RegiFormatum};
            else throw Elutasitas{NemTamogatott};
        }
        if (u16(rek.adat, 2) != fajta) {
            if (munkafuzet) throw Elutasitas{NemTamogatott};
            serult();
        }
    }

    std::string szoveg(const Rekord &rek, std::size_t pos, bool hossz16)
    {
        if (m_biff8) {
            Darabolvaso d(rek, pos);
            return d.szoveg(hossz16, false);
        }
        const std::size_t hossz = hossz16 ? u16(rek.adat, pos) : uint8_t(rek.adat.at(pos));
        const std::size_t kezdet = pos + (hossz16 ? 2 : 1);
        if (kezdet + hossz > rek.adat.size()) serult();
        return m_kodlap.utf8(rek.adat.substr(kezdet, hossz));
    }

    void formatum(const Rekord &rek)
    {
        const uint16_t azonosito = u16(rek.adat, 0);
        m_formatumok[azonosito] = std::make_shared<const SzamFormatum>(szoveg(rek, 2, m_biff8));
    }

    void sst(const Rekord &rek)
    {
        Darabolvaso d(rek, 8);
        const uint32_t db = u32(rek.adat, 4);
        m_sst.reserve(std::min<uint32_t>(db, 1u << 16));
        // Some writers count more strings than they write: the ones there are count.
        while (m_sst.size() < db && !d.vege()) m_sst.push_back(d.szoveg(true, true));
    }

    // The number format of a cell style: written in the file, or built in.
    const SzamFormatum &xfFormatum(uint16_t xf)
    {
        if (xf >= m_xf.size()) return SzamFormatum::Altalanos();
        const uint16_t azonosito = m_xf[xf];
        auto &f = m_formatumok[azonosito];
        if (!f) f = SzamFormatum::Beepitett(azonosito, true);
        return *f;
    }

    void munkalap(uint32_t pos)
    {
        RekordOlvaso r(m_f, pos);
        Rekord rek;
        if (!r.kovetkezo(rek)) serult();
        bof(rek, 0x0010, false);
        int melyseg = 1;
        // A formula whose text result follows in a STRING record.
        std::optional<std::pair<uint16_t, uint16_t>> szovegKeplet;
        // The cells whose formula results of 0 are numbers only if these cells hold no text.
        std::vector<std::pair<uint32_t, uint32_t>> hivatkozasok;
        // Results of 0 of cells whose formula is a shared or array one: (cell, its first cell).
        std::vector<std::pair<std::pair<uint32_t, uint32_t>, std::pair<uint32_t, uint32_t>>> kozosNullak;
        // The tokens of shared and array formulas by their first cell.
        std::map<std::pair<uint32_t, uint32_t>, std::string_view> kozosKepletek;
        // A stored 0 is taken only when the formula gives no text.
        auto nulla = [&](uint32_t sor, uint32_t oszlop, std::string_view tokenek) {
            const KepletTipus k = KepletTipusa(tokenek, m_biff8, sor, oszlop);
            // A text the file did not keep: what the spreadsheet shows cannot be read from it.
            if (!k.szam) throw Elutasitas{NemTamogatott};
            hivatkozasok.insert(hivatkozasok.end(), k.hivatkozasok.begin(), k.hivatkozasok.end());
        };
        while (melyseg > 0 && r.kovetkezo(rek)) {
            const std::string_view a = rek.adat;
            if (rek.tipus == 0x0809) {
                ++melyseg;
                continue;
            }
            if (rek.tipus == 0x000A) {
                --melyseg;
                continue;
            }
            if (melyseg > 1) continue; // a chart inside the sheet
            switch (rek.tipus) {
            case 0x00FD: { // LABELSST
                if (!m_biff8) serult();
                const uint32_t i = u32(a, 6);
                if (i >= m_sst.size()) serult();
                m_lap.szoveg(u16(a, 0), u16(a, 2), m_sst[i]);
                break;
            }
            case 0x0204: // LABEL
            case 0x00D6: // RSTRING
                m_lap.szoveg(u16(a, 0), u16(a, 2), szoveg(rek, 6, true));
                break;
            case 0x0203: m_lap.szam(u16(a, 0), u16(a, 2), f64(a, 6), xfFormatum(u16(a, 4))); break; // NUMBER
            case 0x027E: m_lap.szam(u16(a, 0), u16(a, 2), rkErtek(u32(a, 6)), xfFormatum(u16(a, 4))); break;
            case 0x00BD: { // MULRK
                if (a.size() < 6 || (a.size() - 6) % 6 != 0) serult();
                const uint16_t sor = u16(a, 0), elso = u16(a, 2);
                for (std::size_t k = 0; k < (a.size() - 6) / 6; ++k)
                    m_lap.szam(sor, uint32_t(elso + k), rkErtek(u32(a, 4 + 6 * k + 2)), xfFormatum(u16(a, 4 + 6 * k)));
                break;
            }
            case 0x0205: { // BOOLERR
                if (a.size() < 8) serult();
                if (a[7]) m_lap.hiba(u16(a, 0), u16(a, 2), hibaSzoveg(uint8_t(a[6])));
                else m_lap.logikai(u16(a, 0), u16(a, 2), a[6] != 0);
                break;
            }
            case 0x0006: { // FORMULA: its stored result
                const uint16_t sor = u16(a, 0), oszlop = u16(a, 2);
                szovegKeplet.reset();
                if (u16(a, 12) != 0xFFFF) {
                    const double v = f64(a, 6);
                    if (v == 0) {
                        if (a.size() < 22 || 22 + std::size_t(u16(a, 20)) > a.size()) serult();
                        const std::string_view tokenek = a.substr(22, u16(a, 20));
                        uint32_t es = 0, eo = 0;
                        if (KozosKepletHelye(tokenek, es, eo)) kozosNullak.push_back({{sor, oszlop}, {es, eo}});
                        else nulla(sor, oszlop, tokenek);
                    }
                    m_lap.szam(sor, oszlop, v, xfFormatum(u16(a, 4)));
                    break;
                }
                switch (uint8_t(a[6])) {
                case 0: szovegKeplet = {sor, oszlop}; break;
                case 1: m_lap.logikai(sor, oszlop, a[8] != 0); break;
                case 2: m_lap.hiba(sor, oszlop, hibaSzoveg(uint8_t(a[8]))); break;
                case 3: m_lap.ures(sor, oszlop); break;
                default: serult();
                }
                continue;
            }
            case 0x0207: // STRING: the text a formula gave
                if (szovegKeplet) m_lap.szoveg(szovegKeplet->first, szovegKeplet->second, szoveg(rek, 0, true));
                break;
            case 0x04BC: // SHRFMLA and ARRAY (after the formula of their first cell), TABLE may stand between a formula and its text
            case 0x0221: {
                // The range (first row, last row, first column, last column), then the tokens.
                const std::size_t eleje = rek.tipus == 0x04BC ? 8 : 12;
                if (a.size() < eleje + 2 || eleje + 2 + std::size_t(u16(a, eleje)) > a.size()) serult();
                kozosKepletek[{u16(a, 0), uint8_t(a[4])}] = a.substr(eleje + 2, u16(a, eleje));
                continue;
            }
            case 0x0236: continue;
            default: break;
            }
            szovegKeplet.reset();
        }
        if (melyseg > 0) serult();
        for (const auto &[cella, elso] : kozosNullak) {
            const auto it = kozosKepletek.find(elso);
            if (it == kozosKepletek.end()) throw Elutasitas{NemTamogatott}; // a table, or a formula not in the file
            nulla(cella.first, cella.second, it->second);
        }
        for (const auto &[rs, ro] : hivatkozasok)
            if (m_lap.szovegE(rs, ro)) throw Elutasitas{NemTamogatott};
    }

    std::string_view m_f;
    Munkalap &m_lap;
    bool m_biff8 = true;
    Kodlap m_kodlap;
    std::vector<std::string> m_sst;
    std::vector<uint16_t> m_xf;
    std::map<uint16_t, std::shared_ptr<const SzamFormatum>> m_formatumok;
};

} // namespace

void XlsOlvasas(std::string_view fajl, Munkalap &lap)
{
    const OsszetettFajl cf(fajl);
    // An .xlsx with a password to open is a compound file of its encrypted parts.
    if (cf.folyam("EncryptionInfo") || cf.folyam("EncryptedPackage")) throw Elutasitas{Jelszavas};
    std::optional<std::string> folyam = cf.folyam("Workbook");
    if (!folyam) folyam = cf.folyam("Book");
    if (!folyam) throw Elutasitas{NemTablazat};
    Munkafuzet(*folyam, lap).olvasas();
}

} // namespace tablazatolvaso
