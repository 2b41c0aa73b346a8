/*
 * Turns the first worksheet of a spreadsheet file into tab-separated lines, and each failure into
 * an exit code. The leading bytes choose the path: FreeXL opens the file again by its name, while
 * liborcus works on the bytes already in memory. For an .ods, a walk over content.xml runs before
 * liborcus and leaves a map of column shifts and date results, which the printing loop consults
 * for each cell. The size check comes before the first printed line, and the line of the starting
 * day must come before the cells.
 */
#include "olvaso.h"

#include <freexl.h>
#include <ixion/address.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/sax_ns_parser.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/xml_namespace.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <fstream>
#include <map>
#include <new>
#include <sstream>
#include <vector>

namespace tablazatolvaso {

namespace {

// Cells printed at the most: a first worksheet larger than this is refused.
constexpr long long kMaxCella = 2'000'000;

// Tabs and line ends separate the fields and cells of the output, so a text holding one must not
// print it raw. The backslash is doubled as well, or a text holding a backslash and a "t" would
// read back as a tab.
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

// A workbook whose day numbers count from another day than 30 December 1899
// (Mac Excel's 1904 system, an .ods with its own null date) says so first.
void kiirKezdonap(std::FILE *ki, int ev, int ho, int nap)
{
    if (ev == 1899 && ho == 12 && nap == 30) return;
    std::fprintf(ki, "E\t%04d-%02d-%02d\n", ev, ho, nap);
}

// FreeXL keeps the workbook behind `h`, so each way out after the open has to close it.
int xls(const std::string &ut, std::FILE *ki)
{
    const void *h = nullptr;
    if (freexl_open(ut.c_str(), &h) != FREEXL_OK) {
        // The handle can be set even when the open fails, so it is released here too.
        if (h) freexl_close(h);
        return Serult;
    }
    unsigned int jelszo = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &jelszo) == FREEXL_OK && jelszo != FREEXL_BIFF_PLAIN) {
        freexl_close(h);
        return Jelszavas;
    }
    unsigned int sorok = 0;
    unsigned short oszlopok = 0;
    // Dimensions and cell values refer to the active worksheet, so the selection has to come
    // first.
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK || freexl_worksheet_dimensions(h, &sorok, &oszlopok) != FREEXL_OK) {
        freexl_close(h);
        return NincsMunkalap;
    }
    // Widened before the multiplication, as the product of the two unsigned values could wrap at
    // 32 bits. 10000 rows of 200 columns make exactly 2000000 and still pass.
    if (static_cast<long long>(sorok) * oszlopok > kMaxCella) {
        freexl_close(h);
        return TulNagy;
    }
    // Date cells come as days already; a plain number still counts from the workbook's own day 0.
    unsigned int datumRendszer = 0;
    if (freexl_get_info(h, FREEXL_BIFF_DATEMODE, &datumRendszer) == FREEXL_OK && datumRendszer == FREEXL_BIFF_DATEMODE_1904)
        kiirKezdonap(ki, 1904, 1, 1);
    for (unsigned int r = 0; r < sorok; ++r) {
        for (unsigned short c = 0; c < oszlopok; ++c) {
            FreeXL_CellValue v;
            // A cell that cannot be read is left out and the rest of the sheet still prints.
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
            switch (v.type) {
            case FREEXL_CELL_INT: std::fprintf(ki, "%u\t%u\tN\t%d\n", r, c, v.value.int_value); break;
            // 17 significant digits are enough to get the same double back.
            case FREEXL_CELL_DOUBLE: std::fprintf(ki, "%u\t%u\tN\t%.17g\n", r, c, v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME: {
                // A time alone names no day, so it goes out as text.
                const bool datum = v.type == FREEXL_CELL_DATE || v.type == FREEXL_CELL_DATETIME;
                std::fprintf(ki, "%u\t%u\t%c\t", r, c, datum ? 'D' : 'T');
                kiirSzoveg(ki, v.value.text_value ? v.value.text_value : "");
                std::fputc('\n', ki);
                break;
            }
            default: break;
            }
        }
    }
    freexl_close(h);
    return Olvasva;
}

// liborcus drops the covered cells of a merge in an .ods without counting
// them, so each cell after one lands a column to the left for every covered
// cell before it. The first sheet of content.xml is walked once more to learn
// how far liborcus's columns lie from the real ones, row by row.
const char kOdsTabla[] = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const char kOdsIroda[] = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
// Namespace ids are compared by address in the handler, so the parser has to be given these very
// arrays; nullptr ends the list.
const orcus::xmlns_id_t kOdsNevterek[] = {kOdsTabla, kOdsIroda, nullptr};

// From liborcus's column `kezdet` on, the real column is `eltolas` further right.
struct Eltolas {
    long long kezdet;
    long long eltolas;
};
// One entry stands for a whole run of repeated rows, keyed by its first row: row 4 repeated 3
// times has key 4 and `vege` 7. The shifts are in rising order of `kezdet`, and each replaces the
// one before it instead of adding to it.
struct SorEltolasok {
    long long vege; // the rows [key, vege) share the shifts
    std::vector<Eltolas> eltolasok;
};
using OszlopTerkep = std::map<long long, SorEltolasok>;
// The day (ISO) a date formula showed when saved, by real (row, column):
// liborcus does not pass such a formula's result on.
using KepletDatumok = std::map<std::pair<long long, long long>, std::string>;

// Handler for the namespace parser, which reports the attributes of an element before its start.
// They are therefore kept in members until start_element takes them. Two counters run along a row:
// m_oOszlop as liborcus counts, m_vOszlop as the sheet really lies. `oszlop` may be asked only
// after the whole walk.
class OdsOszlopok {
public:
    OszlopTerkep terkep;
    KepletDatumok kepletDatumok;
    bool ertelmetlen = false; // a count liborcus would read otherwise than we do

    void attribute(std::string_view, std::string_view) {}
    void attribute(const orcus::sax_ns_parser_attribute &a)
    {
        if (a.ns == kOdsIroda && a.name == "value-type") m_datumTipus = a.value == "date";
        // Only the day is kept: "2024-02-20T08:30:00" becomes "2024-02-20".
        if (a.ns == kOdsIroda && a.name == "date-value") m_datum = a.value.substr(0, 10);
        if (a.ns != kOdsTabla) return;
        // One member serves both counts, since a cell repeats over columns and a row over rows.
        if (a.name == "number-columns-repeated" || a.name == "number-rows-repeated") m_ismetles = szam(a.value);
        if (a.name == "formula") m_keplet = true;
    }
    void doctype(const orcus::sax::doctype_declaration &) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) {}
    void characters(std::string_view, bool) {}

    void start_element(const orcus::sax_ns_parser_element &e)
    {
        // The pending attributes are taken and reset before any return below, so those of a
        // skipped element cannot pass to the next one.
        const long long n = m_ismetles;
        const bool kepletDatum = m_keplet && m_datumTipus && isoNap(m_datum);
        const std::string datum = m_datum;
        m_ismetles = 1;
        m_keplet = m_datumTipus = false;
        m_datum.clear();
        // The tables inside dde-links are no worksheets; while m_dde is above 0 they are passed
        // over.
        if (e.ns == kOdsTabla && e.name == "dde-links") ++m_dde;
        if (e.ns != kOdsTabla || m_dde > 0) return;
        if (e.name == "table") {
            // m_lapok rises only for an outermost table, as the second half runs only when m_tabla
            // was 0. The first sheet finds it 0 and goes on; the second finds it 1 and sets
            // m_kesz, after which rows and cells are ignored.
            if (m_tabla++ == 0 && m_lapok++ > 0) m_kesz = true;
            if (m_tabla > 1 && !m_kesz) ertelmetlen = true; // a table inside the first sheet
            return;
        }
        if (m_kesz || m_tabla != 1) return;
        // szam gives -1 for a count it cannot read, so this catches that as well as a plain 0.
        if (n < 1) ertelmetlen = true;
        if (e.name == "table-row") {
            m_oOszlop = m_vOszlop = 0;
            m_sorIsmetles = n;
            m_eltolasok.clear();
        } else if (e.name == "table-cell") {
            const long long elteres = m_vOszlop - m_oOszlop;
            // A shift is noted only where it changes. For a cell, a covered cell repeated twice
            // and two more cells, the second cell stands at liborcus's column 1 and real column 3,
            // giving {1, 2}; the third has the same difference and adds nothing.
            if (elteres != (m_eltolasok.empty() ? 0 : m_eltolasok.back().eltolas)) m_eltolasok.push_back({m_oOszlop, elteres});
            // A repeated cell shows its date in each of its columns, so each gets an entry.
            if (kepletDatum && n > 0)
                for (long long i = 0; i < n && m_sorDatumok.size() < kMaxKepletDatum; ++i) m_sorDatumok.push_back({m_vOszlop + i, datum});
            m_oOszlop += n;
            m_vOszlop += n;
        } else if (e.name == "covered-table-cell") {
            m_vOszlop += n;
        }
    }
    void end_element(const orcus::sax_ns_parser_element &e)
    {
        m_ismetles = 1;
        if (e.ns != kOdsTabla) return;
        if (e.name == "dde-links") {
            --m_dde;
            return;
        }
        if (m_dde > 0) return;
        if (e.name == "table") {
            --m_tabla;
            return;
        }
        if (m_kesz || m_tabla != 1 || e.name != "table-row") return;
        // Rows without covered cells before a cell get no entry, and `oszlop` then returns the
        // column unchanged.
        if (!m_eltolasok.empty()) terkep[m_sor] = {m_sor + m_sorIsmetles, m_eltolasok};
        for (long long r = m_sor; r < m_sor + m_sorIsmetles && kepletDatumok.size() < kMaxKepletDatum; ++r)
            for (const auto &[oszlop, datum] : m_sorDatumok) kepletDatumok[{r, oszlop}] = datum;
        m_sorDatumok.clear();
        m_sor += m_sorIsmetles;
    }

    // The real column of liborcus's (row, column).
    long long oszlop(long long sor, long long oszlop) const
    {
        // upper_bound finds the first run starting after `sor`, so the one before it is the only
        // run that can hold the row. With key 4 and `vege` 7, row 6 is inside and row 7 is not.
        auto it = terkep.upper_bound(sor);
        if (it == terkep.begin()) return oszlop;
        --it;
        if (sor >= it->second.vege) return oszlop;
        long long e = 0;
        // The last shift starting at or before the column counts: with {1, 2}, column 0 stays 0
        // and column 1 becomes 3.
        for (const Eltolas &x : it->second.eltolasok) {
            if (x.kezdet > oszlop) break;
            e = x.eltolas;
        }
        return oszlop + e;
    }

private:
    // "2024-02-20": what the program takes as a date cell.
    static bool isoNap(std::string_view s)
    {
        if (s.size() != 10) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (i == 4 || i == 7 ? s[i] != '-' : (s[i] < '0' || s[i] > '9')) return false;
        return true;
    }
    static long long szam(std::string_view s)
    {
        // At most nine digits, so the sum cannot overflow; a sign, a space or an empty value gives
        // -1 too.
        if (s.empty() || s.size() > 9) return -1;
        long long v = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return -1;
            v = v * 10 + (c - '0');
        }
        return v;
    }

    static constexpr size_t kMaxKepletDatum = 1'000'000;

    long long m_ismetles = 1;
    bool m_keplet = false, m_datumTipus = false;
    std::string m_datum;
    std::vector<std::pair<long long, std::string>> m_sorDatumok;
    int m_dde = 0, m_tabla = 0, m_lapok = 0;
    bool m_kesz = false;
    long long m_sor = 0, m_sorIsmetles = 1, m_oOszlop = 0, m_vOszlop = 0;
    std::vector<Eltolas> m_eltolasok;
};

// False when content.xml cannot be walked or holds counts we would not read as liborcus does.
bool odsOszlopok(const std::string &tartalom, OdsOszlopok &o)
{
    orcus::zip_archive_stream_blob folyam(reinterpret_cast<const uint8_t *>(tartalom.data()), tartalom.size());
    orcus::zip_archive zip(&folyam);
    zip.load();
    std::vector<unsigned char> xml;
    if (!zip.read_file_entry("content.xml", xml)) return false;
    orcus::xmlns_repository tar;
    // Has to precede the parse, or the namespace comparisons in the handler would not match.
    tar.add_predefined_values(kOdsNevterek);
    orcus::xmlns_context cx = tar.create_context();
    orcus::sax_ns_parser<OdsOszlopok> p(reinterpret_cast<const char *>(xml.data()), xml.size(), cx, o);
    p.parse();
    return !o.ertelmetlen;
}

// An .xlsx of the 1904 date system (<workbookPr date1904="1"/>): liborcus passes
// its numbers on as they are and does not say which system they count in.
class Xlsx1904 {
public:
    bool igen = false;

    void attribute(std::string_view, std::string_view) {}
    void attribute(const orcus::sax_ns_parser_attribute &a)
    {
        // Noted on whichever element carries it; start_element uses it only for workbookPr and
        // clears it after each element.
        if (a.name == "date1904") m_ertek = a.value == "1" || a.value == "true";
    }
    void doctype(const orcus::sax::doctype_declaration &) {}
    void start_declaration(std::string_view) {}
    void end_declaration(std::string_view) {}
    void characters(std::string_view, bool) {}
    void start_element(const orcus::sax_ns_parser_element &e)
    {
        if (e.name == "workbookPr") igen = m_ertek;
        m_ertek = false;
    }
    void end_element(const orcus::sax_ns_parser_element &) {}

private:
    bool m_ertek = false;
};

bool xlsx1904(const std::string &tartalom)
{
    orcus::zip_archive_stream_blob folyam(reinterpret_cast<const uint8_t *>(tartalom.data()), tartalom.size());
    orcus::zip_archive zip(&folyam);
    zip.load();
    std::vector<unsigned char> xml;
    // Without this entry the workbook counts as one of the ordinary date system.
    if (!zip.read_file_entry("xl/workbook.xml", xml)) return false;
    orcus::xmlns_repository tar;
    orcus::xmlns_context cx = tar.create_context();
    Xlsx1904 h;
    orcus::sax_ns_parser<Xlsx1904> p(reinterpret_cast<const char *>(xml.data()), xml.size(), cx, h);
    p.parse();
    return h.igen;
}

int orcusOlvasas(const std::string &tartalom, std::FILE *ki)
{
    const orcus::format_t forma = orcus::detect(reinterpret_cast<const unsigned char *>(tartalom.data()), tartalom.size());
    orcus::spreadsheet::document doc(orcus::spreadsheet::range_size_t{1048576, 16384});
    orcus::spreadsheet::import_factory gyar(doc);
    // Stays empty for an .xlsx, so the loop below finds no shifts and no dates there.
    OdsOszlopok odsOszlop;
    if (forma == orcus::format_t::xlsx) {
        orcus::orcus_xlsx o(&gyar);
        o.read_stream(tartalom);
    } else if (forma == orcus::format_t::ods) {
        if (!odsOszlopok(tartalom, odsOszlop)) return Serult;
        orcus::orcus_ods o(&gyar);
        o.read_stream(tartalom);
    } else {
        return NemTablazat;
    }
    if (doc.get_sheet_count() == 0) return NincsMunkalap;
    const orcus::spreadsheet::sheet *lap = doc.get_sheet(0);
    const ixion::abs_range_t tart = lap->get_data_range();
    // An empty sheet is a successful read with no lines.
    if (!tart.valid()) return Olvasva;
    // Counted from A1, because the loops start there and not at the first used cell. A single
    // value in C1000000 counts as 3000000 cells and is refused.
    const long long cellak = static_cast<long long>(tart.last.row + 1) * (tart.last.column + 1);
    if (cellak > kMaxCella) return TulNagy;
    if (forma == orcus::format_t::xlsx) {
        if (xlsx1904(tartalom)) kiirKezdonap(ki, 1904, 1, 1);
    } else {
        // An .ods's dates come as days from its null date, which liborcus reads.
        const orcus::date_time_t kezdonap = doc.get_origin_date();
        kiirKezdonap(ki, kezdonap.year, kezdonap.month, kezdonap.day);
    }
    const ixion::model_context &cx = doc.get_model_context();
    for (int r = 0; r <= tart.last.row; ++r) {
        for (int c = 0; c <= tart.last.column; ++c) {
            // liborcus is asked with its own column `c`, while the output carries the real column
            // `o`.
            const ixion::abs_address_t a(0, r, c);
            const long long o = odsOszlop.oszlop(r, c);
            if (o > 16383) continue;
            // A date result goes first and skips the switch, so the cell prints one line only.
            if (const auto d = odsOszlop.kepletDatumok.find({r, o}); d != odsOszlop.kepletDatumok.end()) {
                std::fprintf(ki, "%d\t%lld\tD\t", r, o);
                kiirSzoveg(ki, d->second);
                std::fputc('\n', ki);
                continue;
            }
            switch (cx.get_celltype(a)) {
            case ixion::celltype_t::string:
                std::fprintf(ki, "%d\t%lld\tT\t", r, o);
                kiirSzoveg(ki, cx.get_string_value(a));
                std::fputc('\n', ki);
                break;
            case ixion::celltype_t::numeric: std::fprintf(ki, "%d\t%lld\tN\t%.17g\n", r, o, cx.get_numeric_value(a)); break;
            case ixion::celltype_t::boolean: std::fprintf(ki, "%d\t%lld\tN\t%d\n", r, o, cx.get_boolean_value(a) ? 1 : 0); break;
            case ixion::celltype_t::formula: {
                const ixion::formula_result e = cx.get_formula_result(a);
                // A result that is neither number nor text, such as an error, prints nothing.
                if (e.get_type() == ixion::formula_result::result_type::value) {
                    std::fprintf(ki, "%d\t%lld\tN\t%.17g\n", r, o, e.get_value());
                } else if (e.get_type() == ixion::formula_result::result_type::string) {
                    std::fprintf(ki, "%d\t%lld\tT\t", r, o);
                    kiirSzoveg(ki, e.get_string());
                    std::fputc('\n', ki);
                }
                break;
            }
            default: break;
            }
        }
    }
    return Olvasva;
}

} // namespace

int Olvasas(const std::string &ut, std::FILE *ki)
{
    try {
        std::ifstream be(ut, std::ios::binary);
        if (!be) return Serult;
        std::ostringstream ss;
        ss << be.rdbuf();
        const std::string tartalom = ss.str();
        // Signature of the compound file that holds an .xls. The next test is for a zip, which
        // both .xlsx and .ods are, so orcusOlvasas has to tell them apart.
        if (tartalom.size() >= 8 && tartalom.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0) return xls(ut, ki);
        if (tartalom.size() >= 4 && tartalom.compare(0, 4, "PK\x03\x04", 4) == 0) return orcusOlvasas(tartalom, ki);
        return NemTablazat;
    } catch (const std::bad_alloc &) {
        // Reaching the memory limit set in main shows up here as a failed allocation.
        return TulNagy;
    } catch (...) {
        // Whatever else the libraries throw ends here. Lines may have been printed by then, so the
        // exit code decides whether the output counts.
        return Serult;
    }
}

} // namespace tablazatolvaso
