// OpenDocument spreadsheets (.ods): the first table of content.xml, its rows
// and cells with their repeats and the cells covered by a merge, each cell by
// its value type (a formula's by its stored result) and its paragraphs.

#include "csomag.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace tablazatolvaso {

namespace {

// Throws instead of returning, so a malformed value at any depth ends the whole read; Olvasas
// returns the code before it prints a cell.
[[noreturn]] void serult() { throw Elutasitas{Serult}; }

constexpr std::string_view kTabla = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
constexpr std::string_view kIroda = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr std::string_view kSzoveg = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr std::string_view kStilus = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr std::string_view kAdatStilus = "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0";

// The whole text must be the number: "12a" stops from_chars before the end and is refused. It
// takes no leading '+', hence the removal.
double szam(std::string_view s)
{
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double d = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) serult();
    return d;
}

// "PT10H30M00S" (a duration, as a time of day is kept) -> days.
double idotartam(std::string_view s)
{
    bool negativ = false;
    if (!s.empty() && s.front() == '-') {
        negativ = true;
        s.remove_prefix(1);
    }
    if (s.empty() || s.front() != 'P') serult();
    s.remove_prefix(1);
    // Seconds are summed first and divided once at the end: "PT10H30M00S" gives 36000 + 1800 + 0 =
    // 37800, and 37800 / 86400 = 0.4375. Hours do not wrap at a day, so "PT36H" gives 1.5.
    double mp = 0;
    bool ido = false;
    while (!s.empty()) {
        if (s.front() == 'T') {
            ido = true;
            s.remove_prefix(1);
            continue;
        }
        std::size_t i = 0;
        while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) ++i;
        if (i == 0 || i == s.size()) serult();
        const double v = szam(s.substr(0, i));
        switch (s[i]) {
        case 'D': mp += v * 86400; break;
        case 'H': mp += v * 3600; break;
        case 'M':
            if (!ido) serult(); // months have no length in days
            mp += v * 60;
            break;
        case 'S': mp += v; break;
        default: serult();
        }
        s.remove_prefix(i + 1);
    }
    return (negativ ? -mp : mp) / 86400.0;
}

// The styles of the document, as far as they tell what a day cell shows: its
// date with the time, the date only, or the time only (number:date-style and
// number:time-style, through the cell styles that name them).
class Stilusok {
public:
    // A name in m_adat marks an open date or time style. While it is empty, hours and minutes are
    // passed over, so a style without a name leaves no trace.
    void kezdet(std::string_view ns, std::string_view nev, const std::vector<Jellemzo> &j)
    {
        if (ns == kAdatStilus && (nev == "date-style" || nev == "time-style")) {
            const std::string *n = JellemzoErteke(j, "name", kStilus);
            m_adat = n ? *n : std::string();
            m_datum = nev == "date-style";
            m_ido = nev == "time-style";
        } else if (ns == kAdatStilus && !m_adat.empty() && (nev == "hours" || nev == "minutes" || nev == "seconds" || nev == "am-pm")) {
            m_ido = true;
        } else if (ns == kStilus && nev == "style") {
            const std::string *n = JellemzoErteke(j, "name", kStilus), *csalad = JellemzoErteke(j, "family", kStilus);
            // Row, column and other families may use the same names as cell styles and would
            // overwrite them in m_cellak.
            if (!n || !csalad || *csalad != "table-cell") return;
            const std::string *adat = JellemzoErteke(j, "data-style-name", kStilus), *szulo = JellemzoErteke(j, "parent-style-name", kStilus);
            m_cellak[*n] = {adat ? *adat : std::string(), szulo ? *szulo : std::string()};
        }
    }
    void veg(std::string_view ns, std::string_view nev)
    {
        if (ns == kAdatStilus && (nev == "date-style" || nev == "time-style") && !m_adat.empty()) {
            m_adatok[m_adat] = m_datum ? (m_ido ? Formatum::DatumIdo : Formatum::Datum) : Formatum::Ido;
            m_adat.clear();
        }
    }
    void szoveg(std::string_view) {}

    // What a day shows in a cell of the cell style `nev`; nothing when its styles do not say.
    std::optional<Formatum> napFajta(const std::string &nev) const
    {
        std::string n = nev;
        // The nearest style that names a data style decides; a cell style without one passes the
        // question to its parent. The limit of 16 ends a chain that loops, such as two styles
        // naming each other as parent.
        for (int melyseg = 0; melyseg < 16; ++melyseg) {
            const auto it = m_cellak.find(n);
            if (it == m_cellak.end()) return std::nullopt;
            if (!it->second.first.empty()) {
                const auto a = m_adatok.find(it->second.first);
                return a == m_adatok.end() ? std::nullopt : std::optional<Formatum>(a->second);
            }
            n = it->second.second;
        }
        return std::nullopt;
    }

private:
    std::map<std::string, Formatum> m_adatok;
    std::map<std::string, std::pair<std::string, std::string>> m_cellak; // data style, parent style
    std::string m_adat;
    bool m_datum = false, m_ido = false;
};

// Goes from Elotte (styles are gathered) through Benne (the first sheet's cells) to Utana (nothing
// more is taken). A cell is collected in m_c between its start and its end, moves to m_sorCellak
// when it ends, and reaches m_lap when its row ends, because the row's repeat applies to all its
// cells.
class TartalomKezelo {
public:
    TartalomKezelo(Munkalap &lap, Stilusok &stilusok) : m_lap(lap), m_stilusok(stilusok) {}
    bool vanTablazat = false; // the document is a spreadsheet
    bool vanLap() const { return m_allapot != Allapot::Elotte; }

    void kezdet(std::string_view ns, std::string_view nev, const std::vector<Jellemzo> &j)
    {
        // Asked before the push below, after which the top of m_verem is this element itself.
        const bool szuloTablazat = !m_verem.empty() && m_verem.back() == Elem::Tablazat;
        // Every start pushes one entry and every end pops one, whatever the element, so
        // m_verem.size() is its depth. A return above this push would upset the depths kept in
        // m_tablaMelyseg, m_cellaMelyseg and m_bekezdesben.
        m_verem.push_back(Elem::Mas);
        if (ns == kIroda && nev == "spreadsheet") {
            m_verem.back() = Elem::Tablazat;
            vanTablazat = true;
            return;
        }
        if (ns == kTabla && nev == "null-date") {
            // The date is cut by position: "1904-01-01" has its year in characters 0 to 3, its
            // month in 5 and 6, its day in 8 and 9. A shorter value is passed over, one out of
            // range is refused.
            if (const std::string *d = JellemzoErteke(j, "date-value", kTabla); d && d->size() >= 10) {
                int ev = 0, ho = 0, nap = 0;
                if (std::from_chars(d->data(), d->data() + 4, ev).ec != std::errc() || std::from_chars(d->data() + 5, d->data() + 7, ho).ec != std::errc() ||
                    std::from_chars(d->data() + 8, d->data() + 10, nap).ec != std::errc() || ev < 1800 || ev > 2100 || ho < 1 || ho > 12 || nap < 1 ||
                    nap > 31)
                    serult();
                m_lap.kezdonap(ev, ho, nap);
            }
            return;
        }
        if (ns == kTabla && nev == "table") {
            // The first sheet: a table right in the spreadsheet; one within it is no sheet of ours.
            if (szuloTablazat && m_allapot == Allapot::Elotte) {
                m_allapot = Allapot::Benne;
                m_tablaMelyseg = m_verem.size();
            } else if (m_allapot == Allapot::Benne) {
                // Counts the tables open within the sheet; while it is above 0, their rows and
                // cells are not taken for the sheet's.
                ++m_belso;
            }
            return;
        }
        // content.xml has its automatic styles ahead of the body, so they are all in by the first
        // sheet. They join those of styles.xml in the same object.
        if (m_allapot == Allapot::Elotte) m_stilusok.kezdet(ns, nev, j);
        if (m_allapot != Allapot::Benne || m_belso > 0) return;
        if (m_cella) {
            cellaResz(ns, nev, j);
            return;
        }
        if (ns != kTabla) return;
        if (nev == "table-column") {
            // The style of the cells of these columns that name none.
            const uint32_t db = ismetles(j, "number-columns-repeated");
            const std::string *st = JellemzoErteke(j, "default-cell-style-name", kTabla);
            // Two elements with repeats 2 and 3 store the starts 0 and 2 and leave m_oszlopokEleje
            // at 5. An element without a style is stored too, with an empty name, or its columns
            // would fall to the style before it.
            if (m_oszlopokEleje <= Munkalap::kMaxOszlop) m_oszlopStilusok.push_back({m_oszlopokEleje, st ? *st : std::string()});
            m_oszlopokEleje += std::min<uint32_t>(db, Munkalap::kMaxOszlop + 1);
        } else if (nev == "table-row") {
            m_sorIsmetles = ismetles(j, "number-rows-repeated");
            m_oszlop = 0;
            m_sorCellak.clear();
        } else if (nev == "table-cell" || nev == "covered-table-cell") {
            // A covered cell takes its columns like any other; passing over it would shift the
            // cells after it to the left.
            m_cella = true;
            m_cellaMelyseg = m_verem.size();
            m_oszlopIsmetles = ismetles(j, "number-columns-repeated");
            const std::string *t = JellemzoErteke(j, "value-type", kIroda);
            m_c = {};
            m_c.tipus = t ? *t : std::string();
            // LibreOffice marks a formula's error beside the value type it keeps for other programs.
            for (const Jellemzo &x : j)
                if (x.nev == "value-type" && x.ertek == "error") m_c.hiba = true;
            for (const char *n : {"value", "date-value", "time-value", "boolean-value", "string-value"})
                if (const std::string *v = JellemzoErteke(j, n, kIroda)) {
                    m_c.ertek = *v;
                    // Kept apart from the text, since string-value="" is a value that is there and
                    // empty; tesz then writes it instead of the paragraphs.
                    m_c.vanErtek = true;
                }
            if (m_c.tipus == "date") {
                const std::string *st = JellemzoErteke(j, "style-name", kTabla);
                // The cell's own style goes before its column's. m_oszlop is still the cell's
                // first column here, as cellaVege moves it on only at the end.
                m_c.napFajta = m_stilusok.napFajta(st ? *st : oszlopStilus(m_oszlop));
            }
        }
    }

    void veg(std::string_view ns, std::string_view nev)
    {
        // Taken before the pop, so it equals the size kezdet saw after its push for the same
        // element.
        const std::size_t melyseg = m_verem.size();
        if (!m_verem.empty()) m_verem.pop_back();
        if (m_allapot == Allapot::Elotte) m_stilusok.veg(ns, nev);
        if (ns == kTabla && nev == "table" && m_allapot == Allapot::Benne) {
            if (m_belso > 0) --m_belso;
            else if (melyseg == m_tablaMelyseg) m_allapot = Allapot::Utana;
            return;
        }
        if (m_allapot != Allapot::Benne || m_belso > 0) return;
        if (m_cella) {
            if (melyseg == m_cellaMelyseg) {
                m_cella = false;
                cellaVege();
            } else if (m_kihagyas > 0) {
                // Undoes the starts counted by cellaResz one by one: a comment with one paragraph
                // goes 1, 2, 1, 0, and the cell's own text is taken again only after the comment
                // itself has ended.
                --m_kihagyas;
            } else if (ns == kSzoveg && (nev == "p" || nev == "h") && m_bekezdesben == melyseg) {
                m_bekezdesben = 0;
            }
            return;
        }
        if (ns == kTabla && nev == "table-row") sorVege();
    }

    void szoveg(std::string_view s)
    {
        // The blanks of a paragraph as they stand, as LibreOffice shows them.
        if (m_cella && m_bekezdesben != 0 && m_kihagyas == 0) m_c.szoveg += s;
    }

private:
    enum class Elem { Tablazat, Mas };
    enum class Allapot { Elotte, Benne, Utana };
    struct Cella {
        std::string tipus, ertek, szoveg;
        bool vanErtek = false, hiba = false;
        int bekezdesek = 0;
        std::optional<Formatum> napFajta; // of a day: what its style shows
    };

    const std::string &oszlopStilus(uint32_t oszlop) const
    {
        static const std::string alap = "Default";
        // upper_bound gives the first run that starts past the column, so the run before it holds
        // the column. With starts 0 and 2 and the end at 5, column 3 falls to the run from 2 and
        // column 5 to the default.
        auto it = std::upper_bound(m_oszlopStilusok.begin(), m_oszlopStilusok.end(), oszlop,
                                   [](uint32_t o, const std::pair<uint32_t, std::string> &x) { return o < x.first; });
        if (it == m_oszlopStilusok.begin() || oszlop >= m_oszlopokEleje) return alap;
        --it;
        return it->second.empty() ? alap : it->second;
    }

    static uint32_t ismetles(const std::vector<Jellemzo> &j, std::string_view nev)
    {
        const std::string *a = JellemzoErteke(j, nev, kTabla);
        if (!a) return 1;
        unsigned long long v = 0;
        const auto r = std::from_chars(a->data(), a->data() + a->size(), v);
        if (r.ec != std::errc() || r.ptr != a->data() + a->size() || v == 0 || v > Munkalap::kMaxSor + 1ULL) serult();
        return uint32_t(v);
    }

    void cellaResz(std::string_view ns, std::string_view nev, const std::vector<Jellemzo> &j)
    {
        // What is not the cell's text: a comment (office:annotation), a drawing
        // anchored to the cell or in its text (draw:*) with the text it holds.
        if (m_kihagyas > 0 || ns != kSzoveg) {
            ++m_kihagyas;
            return;
        }
        if ((nev == "p" || nev == "h") && m_bekezdesben == 0) {
            // Line breaks go between paragraphs, and an empty one counts: "a", "" and "b" give
            // "a\n\nb".
            if (m_c.bekezdesek++ > 0) m_c.szoveg += '\n';
            m_bekezdesben = m_verem.size();
            return;
        }
        if (m_bekezdesben == 0) return;
        if (nev == "s") {
            // text:s c="N": N blanks.
            uint32_t db = 1;
            if (const std::string *c = JellemzoErteke(j, "c", kSzoveg)) {
                const auto r = std::from_chars(c->data(), c->data() + c->size(), db);
                if (r.ec != std::errc() || db > 65535) serult();
            }
            m_c.szoveg.append(db, ' ');
        } else if (nev == "tab") {
            m_c.szoveg += '\t';
        } else if (nev == "line-break") {
            m_c.szoveg += '\n';
        }
    }

    void cellaVege()
    {
        m_bekezdesben = 0;
        m_kihagyas = 0;
        if (m_oszlop + uint64_t(m_oszlopIsmetles) > Munkalap::kMaxOszlop + 1ULL) {
            // Empty columns repeated to the end of the grid and past it are nothing.
            if (!m_c.tipus.empty() || !m_c.szoveg.empty()) serult();
            // One past the last column: a filled cell after this fails the check above, a further
            // empty one passes it.
            m_oszlop = Munkalap::kMaxOszlop + 1;
            return;
        }
        if (!m_c.tipus.empty() || !m_c.szoveg.empty())
            for (uint32_t k = 0; k < m_oszlopIsmetles; ++k) m_sorCellak.push_back({m_oszlop + k, m_c});
        m_oszlop += m_oszlopIsmetles;
    }

    void sorVege()
    {
        if (!m_sorCellak.empty()) {
            // Only a row with cells must fit the grid; an empty one repeated past the end is cut
            // by the min below. With m_sor 4 and a repeat of 3, rows 4, 5 and 6 are written and 7
            // is next.
            if (m_sor + uint64_t(m_sorIsmetles) > Munkalap::kMaxSor + 1ULL) serult();
            for (uint32_t r = m_sor; r < m_sor + m_sorIsmetles; ++r)
                for (const auto &[o, c] : m_sorCellak) tesz(r, o, c);
        }
        m_sor = uint32_t(std::min<uint64_t>(m_sor + uint64_t(m_sorIsmetles), Munkalap::kMaxSor + 1ULL));
        m_sorCellak.clear();
    }

    // What the cell shows of its value: its paragraphs, as the writing program put them.
    static std::optional<std::string> mutatott(const Cella &c) { return c.bekezdesek > 0 ? std::optional<std::string>(c.szoveg) : std::nullopt; }

    void tesz(uint32_t r, uint32_t o, const Cella &c)
    {
        const std::string &t = c.tipus;
        // Asked before the type, which for an error cell may still name a string or a number.
        if (c.hiba) {
            m_lap.hiba(r, o, c.szoveg);
        } else if (t == "float" || t == "percentage" || t == "currency") {
            if (!c.vanErtek) serult();
            m_lap.szam(r, o, szam(c.ertek), Formatum::Szam, mutatott(c));
        } else if (t == "date") {
            // As its style shows it: a day with its time, the day alone, the time alone.
            if (!c.vanErtek) serult();
            // Without a style the length decides: "2024-05-01" has 10 characters and is a day,
            // "2024-05-01T08:30:00" has 19 and carries a time.
            const Formatum f = c.napFajta.value_or(c.ertek.size() > 10 ? Formatum::DatumIdo : Formatum::Datum);
            m_lap.szam(r, o, m_lap.napSzam(c.ertek), f, mutatott(c));
        } else if (t == "time") {
            if (!c.vanErtek) serult();
            m_lap.szam(r, o, idotartam(c.ertek), Formatum::Ido, mutatott(c));
        } else if (t == "boolean") {
            if (!c.vanErtek) serult();
            m_lap.logikai(r, o, c.ertek == "true" || c.ertek == "1");
        } else if (t == "string" && c.vanErtek) {
            m_lap.szoveg(r, o, c.ertek);
        } else if (t == "string" || t.empty()) {
            m_lap.szoveg(r, o, c.szoveg);
        } else {
            serult();
        }
    }

    Munkalap &m_lap;
    std::vector<Elem> m_verem;
    Allapot m_allapot = Allapot::Elotte;
    std::size_t m_tablaMelyseg = 0;
    int m_belso = 0;
    uint32_t m_sor = 0, m_oszlop = 0, m_sorIsmetles = 1, m_oszlopIsmetles = 1;
    std::vector<std::pair<uint32_t, Cella>> m_sorCellak;
    bool m_cella = false;
    std::size_t m_cellaMelyseg = 0, m_bekezdesben = 0;
    int m_kihagyas = 0;
    Cella m_c;
    Stilusok &m_stilusok;
    // The columns of the sheet from their first (in order) and the cell style they give.
    std::vector<std::pair<uint32_t, std::string>> m_oszlopStilusok;
    uint32_t m_oszlopokEleje = 0;
};

} // namespace

void OdsOlvasas(const Csomag &cs, Munkalap &lap)
{
    // Asked first, because encrypted parts would not read as XML and the file would count as
    // damaged, not as locked.
    if (const auto jegyzek = cs.resz("META-INF/manifest.xml"); jegyzek && jegyzek->find("encryption-data") != std::string::npos)
        throw Elutasitas{Jelszavas};
    const auto tartalom = cs.resz("content.xml");
    if (!tartalom) serult();
    Stilusok stilusok;
    // Read before content.xml, since napFajta is asked during that pass and a cell style there may
    // have its parent here.
    if (const auto st = cs.resz("styles.xml")) XmlBejaras(*st, stilusok);
    TartalomKezelo h(lap, stilusok);
    XmlBejaras(*tartalom, h);
    // A text document with tables has no office:spreadsheet and ends here; a spreadsheet without a
    // sheet gets the other code.
    if (!h.vanTablazat) throw Elutasitas{NemTablazat};
    if (!h.vanLap()) throw Elutasitas{NincsMunkalap};
}

} // namespace tablazatolvaso
