// Office Open XML workbooks (.xlsx): the workbook part names the sheets in
// their order, the shared strings and the styles; the first worksheet's cells
// carry their shown value (a formula's its stored result), their type and style.

#include "csomag.h"

#include <charconv>
#include <map>

namespace tablazatolvaso {

namespace {

// Because it never returns, callers may use a pointer or value right after testing it, with no
// else branch.
[[noreturn]] void serult() { throw Elutasitas{Serult}; }

// Trims XML white space at both ends and then requires the whole rest to be digits: " 12 " gives
// 12, while "12a", "-1", an empty text and a number too large for the type give false. On "12a" v
// has already become 12, so v counts only when the result is true.
bool egesz(std::string_view s, unsigned long long &v)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The format's escapes of characters XML cannot carry: "_x000D_" is a carriage
// return, "_x005F_" an underscore. A line break kept as CR LF is one line break,
// as spreadsheet programs show it.
std::string kibontas(std::string s)
{
    if (s.find("_x") == std::string::npos && s.find('\r') == std::string::npos) return s;
    std::string ki;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Drops the CR of a CR LF pair; the LF is copied in the next round. A lone CR stays.
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
        // The same pair with its CR escaped. Adding 6, plus the loop's own step, skips the seven
        // characters of the escape, so the LF comes next. This has to precede the general decoding
        // below, which would put the CR into the text.
        if (s.compare(i, 8, "_x000D_\n") == 0 || s.compare(i, 8, "_x000d_\n") == 0) {
            i += 6;
            continue;
        }
        // Four hex digits must fill the gap between the underscores, so "_x12G4_" stays as it is.
        // Decoding goes on after the closing underscore: "_x005F_x0041_" becomes the literal text
        // "_x0041_", not "A".
        if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
            unsigned v = 0;
            const auto r = std::from_chars(s.data() + i + 2, s.data() + i + 6, v, 16);
            if (r.ec == std::errc() && r.ptr == s.data() + i + 6) {
                KodpontHozza(ki, v);
                i += 6;
                continue;
            }
        }
        ki += s[i];
    }
    return ki;
}

// The part a relationship points to: relative to the folder of its source part, or from the root.
std::string cel(std::string_view forras, std::string_view cel)
{
    // Path segments kept as a stack: source "xl/workbook.xml" with target "../docProps/a.xml"
    // pushes "xl", pops it at "..", and ends as "docProps/a.xml".
    std::vector<std::string> reszek;
    std::string_view alap;
    // An absolute target leaves the base folder empty. Either way the result has no leading slash:
    // "/xl/styles.xml" gives "xl/styles.xml".
    if (!cel.empty() && cel.front() == '/') {
        cel.remove_prefix(1);
    } else {
        const std::size_t per = forras.rfind('/');
        alap = per == std::string_view::npos ? std::string_view() : forras.substr(0, per);
    }
    auto darabol = [&](std::string_view s) {
        while (!s.empty()) {
            const std::size_t p = s.find('/');
            const std::string_view d = s.substr(0, p);
            if (d == "..") {
                // At the root ".." is ignored, so a target cannot climb above the package.
                if (!reszek.empty()) reszek.pop_back();
            } else if (!d.empty() && d != ".") {
                reszek.emplace_back(d);
            }
            if (p == std::string_view::npos) break;
            s.remove_prefix(p + 1);
        }
    };
    darabol(alap);
    darabol(cel);
    std::string ki;
    for (const std::string &d : reszek) ki += (ki.empty() ? "" : "/") + d;
    return ki;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name, standing for the package
// itself, gives "_rels/.rels".
std::string kapcsolatokResze(std::string_view resz)
{
    const std::size_t per = resz.rfind('/');
    if (per == std::string_view::npos) return "_rels/" + std::string(resz) + ".rels";
    return std::string(resz.substr(0, per)) + "/_rels/" + std::string(resz.substr(per + 1)) + ".rels";
}

// A part's relationships: id -> (type, target part).
std::map<std::string, std::pair<std::string, std::string>> kapcsolatok(const Csomag &cs, std::string_view resz)
{
    struct K {
        std::string_view resz;
        std::map<std::string, std::pair<std::string, std::string>> ki;
        void kezdet(std::string_view, std::string_view nev, const std::vector<Jellemzo> &j)
        {
            if (nev != "Relationship") return;
            const std::string *id = JellemzoErteke(j, "Id"), *tipus = JellemzoErteke(j, "Type"), *c = JellemzoErteke(j, "Target"),
                              *mod = JellemzoErteke(j, "TargetMode");
            // An external target is no part of the package, and an entry lacking one of the three
            // attributes cannot be followed; both are left out.
            if (!id || !tipus || !c || (mod && *mod == "External")) return;
            // The target is resolved against the part that owns the relationships, not against the
            // .rels part. A repeated id keeps the last entry.
            ki[*id] = {*tipus, cel(resz, *c)};
        }
        void veg(std::string_view, std::string_view) {}
        void szoveg(std::string_view) {}
    } k{resz, {}};
    // Without a relationships part the map is simply empty; XlsxOlvasas then refuses the file for
    // want of a workbook or a worksheet.
    if (const auto xml = cs.resz(kapcsolatokResze(resz))) XmlBejaras(*xml, k);
    return k.ki;
}

// Only the ending is compared, as the transitional and strict variants of the format begin their
// type URIs differently. The size test keeps the subtraction from wrapping on a short type.
bool tipusVege(const std::string &tipus, std::string_view vege)
{
    return tipus.size() >= vege.size() && tipus.compare(tipus.size() - vege.size(), vege.size(), vege) == 0;
}

// The texts of <si> (or <is>) with their runs; the phonetic guide (<rPh>) is no part of the text.
class SzovegGyujto {
public:
    // The caller forwards the elements inside one entry. Text is kept only within <t> outside
    // <rPh>, and the runs add up: <t>Al</t> and <t>ma</t> in two runs give "Alma".
    void kezdet(std::string_view nev)
    {
        if (nev == "rPh") ++m_fonetikus;
        if (nev == "t" && m_fonetikus == 0) m_t = true;
    }
    void veg(std::string_view nev)
    {
        if (nev == "rPh") --m_fonetikus;
        if (nev == "t") m_t = false;
    }
    void szoveg(std::string_view s)
    {
        if (m_t) m_szoveg += s;
    }
    // Hands over the text and resets the collector, so a call whose result is dropped serves as a
    // plain reset. Escapes are decoded only here, on the joined text, so one split between pieces
    // is still recognised.
    std::string kivetel()
    {
        std::string s = kibontas(std::move(m_szoveg));
        m_szoveg.clear();
        m_t = false;
        m_fonetikus = 0;
        return s;
    }

private:
    std::string m_szoveg;
    bool m_t = false;
    int m_fonetikus = 0;
};

// Cells refer to these texts by position, so each <si> has to add exactly one entry, even when it
// is empty.
std::vector<std::string> megosztottSzovegek(const Csomag &cs, const std::string &resz)
{
    struct K {
        std::vector<std::string> ki;
        SzovegGyujto gy;
        bool si = false;
        void kezdet(std::string_view, std::string_view nev, const std::vector<Jellemzo> &)
        {
            if (nev == "si") {
                // Each entry starts afresh: an empty one is an empty text.
                gy.kivetel();
                si = true;
            } else if (si) {
                gy.kezdet(nev);
            }
        }
        void veg(std::string_view, std::string_view nev)
        {
            if (nev == "si") {
                ki.push_back(gy.kivetel());
                si = false;
            } else if (si) {
                gy.veg(nev);
            }
        }
        void szoveg(std::string_view s)
        {
            if (si) gy.szoveg(s);
        }
    } k;
    // A workbook may have no shared strings at all, but a relationship naming a part that cannot
    // be fetched means a damaged file.
    if (resz.empty()) return {};
    const auto xml = cs.resz(resz);
    if (!xml) serult();
    XmlBejaras(*xml, k);
    // A member is not moved implicitly on return; without the explicit move the whole table would
    // be copied.
    return std::move(k.ki);
}

// The number format of each cell style (<cellXfs>), in their order.
std::vector<std::shared_ptr<const SzamFormatum>> stilusok(const Csomag &cs, const std::string &resz)
{
    // Format codes and style ids are only collected during the walk and matched after it, so their
    // order in the part does not matter.
    struct K {
        std::map<unsigned long long, std::shared_ptr<const SzamFormatum>> formatumok;
        std::vector<unsigned long long> xfek;
        // <xf> also occurs in <cellStyleXfs>; counting those would shift the positions that cells
        // refer to.
        bool cellXfs = false;
        void kezdet(std::string_view, std::string_view nev, const std::vector<Jellemzo> &j)
        {
            unsigned long long id = 0;
            const std::string *a = JellemzoErteke(j, "numFmtId");
            if (nev == "numFmt") {
                const std::string *kod = JellemzoErteke(j, "formatCode");
                if (a && kod && egesz(*a, id)) formatumok[id] = std::make_shared<const SzamFormatum>(*kod);
            } else if (nev == "cellXfs") {
                cellXfs = true;
            } else if (nev == "xf" && cellXfs) {
                // An absent or unreadable id still adds an entry, with 0, to keep the later styles
                // in place.
                xfek.push_back(a && egesz(*a, id) ? id : 0);
            }
        }
        void veg(std::string_view, std::string_view nev)
        {
            if (nev == "cellXfs") cellXfs = false;
        }
        void szoveg(std::string_view) {}
    } k;
    std::vector<std::shared_ptr<const SzamFormatum>> ki;
    if (resz.empty()) return ki;
    const auto xml = cs.resz(resz);
    // Unlike the shared strings, missing styles are not fatal: LapKezelo falls back to the general
    // format when a style index is not in the list.
    if (!xml) return ki;
    XmlBejaras(*xml, k);
    for (unsigned long long id : k.xfek) {
        const auto it = k.formatumok.find(id);
        // A format defined in the workbook wins over the built-in one of the same number. Ids from
        // 1000 up become 0 before the cast, so a huge id cannot be narrowed into some other valid
        // number.
        ki.push_back(it != k.formatumok.end() ? it->second : SzamFormatum::Beepitett(id < 1000 ? unsigned(id) : 0, false));
    }
    return ki;
}

// "B7" -> column 1, row 6; false for anything else.
bool cellaCim(std::string_view s, uint32_t &sor, uint32_t &oszlop)
{
    // Letters are read in base 26 with A as 1, so "AB12" gives 1 * 26 + 2 = 28 and 12, that is
    // column 27, row 11. At most three letters are taken; a fourth then fails as a non-digit. The
    // outputs are written only on success.
    std::size_t i = 0;
    uint32_t o = 0, r = 0;
    while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z' && i < 3) o = o * 26 + uint32_t(s[i++] - 'A' + 1);
    if (o == 0 || i == s.size()) return false;
    for (; i < s.size(); ++i) {
        // Testing r before the multiplication keeps it at 100,000,009 or less, well within 32
        // bits.
        if (s[i] < '0' || s[i] > '9' || r > 10'000'000) return false;
        r = r * 10 + uint32_t(s[i] - '0');
    }
    if (r == 0) return false;
    sor = r - 1;
    oszlop = o - 1;
    return true;
}

// Turns the walk over a worksheet into calls on the Munkalap. <c> sets position, type and format,
// the elements inside it supply the content, and cella() stores the cell at </c>, when all of it
// is known. The texts and styles are held by reference and must outlive the handler.
class LapKezelo {
public:
    LapKezelo(Munkalap &lap, const std::vector<std::string> &sst, const std::vector<std::shared_ptr<const SzamFormatum>> &stilusok)
        : m_lap(lap), m_sst(sst), m_stilusok(stilusok)
    {
    }

    void kezdet(std::string_view, std::string_view nev, const std::vector<Jellemzo> &j)
    {
        if (nev == "sheetData") {
            m_adatok = true;
            return;
        }
        if (!m_adatok) return;
        if (nev == "row") {
            unsigned long long r = 0;
            const std::string *a = JellemzoErteke(j, "r");
            if (a) {
                // Rows count from 1 in the file and from 0 here. The ULL constant makes the sum
                // wide enough not to wrap.
                if (!egesz(*a, r) || r == 0 || r > Munkalap::kMaxSor + 1ULL) serult();
                m_sor = uint32_t(r - 1);
            } else {
                // A row without a number follows the previous one; m_voltSor tells the first row,
                // which gets 0.
                m_sor = m_voltSor ? m_sor + 1 : 0;
            }
            m_voltSor = true;
            m_oszlop = -1;
        } else if (nev == "c") {
            // Without an address the cell stands right of the previous one: after "C5" comes
            // column 3, which is D. An address overrides both row and column.
            uint32_t sor = m_sor, oszlop = uint32_t(m_oszlop + 1);
            if (const std::string *a = JellemzoErteke(j, "r"))
                if (!cellaCim(*a, sor, oszlop)) serult();
            m_cSor = sor;
            m_cOszlop = oszlop;
            m_oszlop = oszlop;
            const std::string *t = JellemzoErteke(j, "t");
            m_tipus = t ? *t : "n";
            m_formatum = &SzamFormatum::Altalanos();
            unsigned long long s = 0;
            // A missing, unreadable or out-of-range style index leaves the general format set
            // above.
            if (const std::string *a = JellemzoErteke(j, "s"); a && egesz(*a, s) && s < m_stilusok.size()) m_formatum = m_stilusok[s].get();
            m_c = true;
            m_v = m_f = m_vVolt = m_is = false;
            m_ertek.clear();
            m_inline.kivetel();
        } else if (m_c && nev == "v") {
            m_v = m_vVolt = true;
        } else if (m_c && nev == "f") {
            m_f = true;
        } else if (m_c && nev == "is") {
            m_is = true;
        } else if (m_is) {
            m_inline.kezdet(nev);
        }
    }

    void veg(std::string_view, std::string_view nev)
    {
        if (nev == "sheetData") m_adatok = false;
        if (!m_c) return;
        if (nev == "v") m_v = false;
        else if (nev == "is") m_is = false;
        else if (m_is) m_inline.veg(nev);
        else if (nev == "c") cella();
    }

    void szoveg(std::string_view s)
    {
        // Text may arrive in pieces, so it is appended. A formula's own text falls under neither
        // flag and is dropped.
        if (m_v) m_ertek += s;
        else if (m_is) m_inline.szoveg(s);
    }

private:
    void cella()
    {
        m_c = false;
        const uint32_t r = m_cSor, o = m_cOszlop;
        // Tested before m_vVolt, because an inline text stands in <is>; without a <v> the cell
        // would otherwise be taken for empty.
        if (m_tipus == "inlineStr") {
            m_lap.szoveg(r, o, m_inline.kivetel());
            return;
        }
        if (!m_vVolt) {
            // A formula the writing program left without its result: what it shows is not known.
            if (m_f) m_lap.hiba(r, o, {});
            else m_lap.ures(r, o);
            return;
        }
        if (m_tipus == "s") {
            unsigned long long i = 0;
            if (!egesz(m_ertek, i) || i >= m_sst.size()) serult();
            // Shared texts were decoded when collected. Decoding again would turn the literal
            // "_x0041_" into "A"; the "str" value below is still raw, so it is decoded there.
            m_lap.szoveg(r, o, m_sst[i]);
        } else if (m_tipus == "str") {
            m_lap.szoveg(r, o, kibontas(m_ertek));
        } else if (m_tipus == "b") {
            m_lap.logikai(r, o, m_ertek == "1" || m_ertek == "true");
        } else if (m_tipus == "e") {
            m_lap.hiba(r, o, m_ertek);
        } else if (m_tipus == "d") {
            // A date written as text becomes a day number first, and is then stored like any
            // number with the cell's format.
            if (m_ertek.empty()) m_lap.ures(r, o);
            else m_lap.szam(r, o, m_lap.napSzam(m_ertek), *m_formatum);
        } else if (m_tipus == "n") {
            std::string_view v = m_ertek;
            while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
            while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
            if (v.empty()) {
                m_lap.ures(r, o);
                return;
            }
            // std::from_chars accepts no leading plus sign and skips no spaces, hence the
            // trimming. It reads a decimal point whatever the locale.
            if (v.front() == '+') v.remove_prefix(1);
            double d = 0;
            const auto e = std::from_chars(v.data(), v.data() + v.size(), d);
            // Trailing characters and values outside the range of double, such as "1E999", refuse
            // the whole file.
            if (e.ec != std::errc() || e.ptr != v.data() + v.size()) serult();
            m_lap.szam(r, o, d, *m_formatum);
        } else {
            serult();
        }
    }

    Munkalap &m_lap;
    const std::vector<std::string> &m_sst;
    const std::vector<std::shared_ptr<const SzamFormatum>> &m_stilusok;
    bool m_adatok = false, m_voltSor = false;
    uint32_t m_sor = 0;
    // Signed and wider than the column type, so that -1 can mean "no cell yet in this row".
    long long m_oszlop = -1;
    bool m_c = false, m_v = false, m_f = false, m_vVolt = false, m_is = false;
    uint32_t m_cSor = 0, m_cOszlop = 0;
    std::string m_tipus, m_ertek;
    const SzamFormatum *m_formatum = &SzamFormatum::Altalanos();
    SzovegGyujto m_inline;
};

} // namespace

// Follows the relationships from the package to the workbook and on to the first worksheet. Shared
// strings and styles are loaded before the sheet is walked, since its cells are resolved against
// them at once.
void XlsxOlvasas(const Csomag &cs, Munkalap &lap)
{
    // The workbook part, as the package names it.
    std::string munkafuzet;
    for (const auto &[id, k] : kapcsolatok(cs, ""))
        if (tipusVege(k.first, "/officeDocument")) munkafuzet = k.second;
    // No workbook relationship means this is some other kind of package; a workbook that is named
    // but cannot be fetched means a damaged one.
    if (munkafuzet.empty()) throw Elutasitas{NemTablazat};
    const auto xml = cs.resz(munkafuzet);
    if (!xml) serult();

    // The sheets in their order, and the date system.
    struct K {
        std::vector<std::string> lapok;
        bool datum1904 = false;
        void kezdet(std::string_view, std::string_view nev, const std::vector<Jellemzo> &j)
        {
            if (nev == "workbookPr") {
                const std::string *a = JellemzoErteke(j, "date1904");
                datum1904 = a && (*a == "1" || *a == "true");
            } else if (nev == "sheet") {
                // This is the key into the workbook's relationships, looked up below; a sheet
                // without it keeps its place with an empty id.
                const std::string *id = JellemzoErteke(j, "id");
                lapok.push_back(id ? *id : std::string());
            }
        }
        void veg(std::string_view, std::string_view) {}
        void szoveg(std::string_view) {}
    } k;
    XmlBejaras(*xml, k);
    // Set before any cell is read, because date cells are converted while the sheet is being
    // walked.
    if (k.datum1904) lap.kezdonap1904();

    const auto kapcs = kapcsolatok(cs, munkafuzet);
    std::string sstResz, stilusResz, lapResz;
    for (const auto &[id, x] : kapcs) {
        if (tipusVege(x.first, "/sharedStrings")) sstResz = x.second;
        if (tipusVege(x.first, "/styles")) stilusResz = x.second;
    }
    // The first sheet that is a worksheet (not a chart or a dialog).
    for (const std::string &id : k.lapok) {
        const auto it = kapcs.find(id);
        if (it != kapcs.end() && tipusVege(it->second.first, "/worksheet")) {
            lapResz = it->second.second;
            break;
        }
    }
    if (lapResz.empty()) throw Elutasitas{NincsMunkalap};
    const std::vector<std::string> sst = megosztottSzovegek(cs, sstResz);
    const std::vector<std::shared_ptr<const SzamFormatum>> st = stilusok(cs, stilusResz);
    const auto lapXml = cs.resz(lapResz);
    if (!lapXml) serult();
    LapKezelo h(lap, sst, st);
    XmlBejaras(*lapXml, h);
}

} // namespace tablazatolvaso
