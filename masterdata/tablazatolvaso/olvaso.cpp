#include "olvaso.h"

#include <freexl.h>
#include <ixion/address.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>

#include <fstream>
#include <new>
#include <sstream>

namespace tablazatolvaso {

namespace {

// Cells printed at the most: a first worksheet larger than this is refused.
constexpr long long kMaxCella = 2'000'000;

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

int xls(const std::string &ut, std::FILE *ki)
{
    const void *h = nullptr;
    if (freexl_open(ut.c_str(), &h) != FREEXL_OK) {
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
    if (freexl_select_active_worksheet(h, 0) != FREEXL_OK || freexl_worksheet_dimensions(h, &sorok, &oszlopok) != FREEXL_OK) {
        freexl_close(h);
        return NincsMunkalap;
    }
    if (static_cast<long long>(sorok) * oszlopok > kMaxCella) {
        freexl_close(h);
        return TulNagy;
    }
    for (unsigned int r = 0; r < sorok; ++r) {
        for (unsigned short c = 0; c < oszlopok; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
            switch (v.type) {
            case FREEXL_CELL_INT: std::fprintf(ki, "%u\t%u\tN\t%d\n", r, c, v.value.int_value); break;
            case FREEXL_CELL_DOUBLE: std::fprintf(ki, "%u\t%u\tN\t%.17g\n", r, c, v.value.double_value); break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME: {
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

int orcusOlvasas(const std::string &tartalom, std::FILE *ki)
{
    const orcus::format_t forma = orcus::detect(reinterpret_cast<const unsigned char *>(tartalom.data()), tartalom.size());
    orcus::spreadsheet::document doc(orcus::spreadsheet::range_size_t{1048576, 16384});
    orcus::spreadsheet::import_factory gyar(doc);
    if (forma == orcus::format_t::xlsx) {
        orcus::orcus_xlsx o(&gyar);
        o.read_stream(tartalom);
    } else if (forma == orcus::format_t::ods) {
        orcus::orcus_ods o(&gyar);
        o.read_stream(tartalom);
    } else {
        return NemTablazat;
    }
    if (doc.get_sheet_count() == 0) return NincsMunkalap;
    const orcus::spreadsheet::sheet *lap = doc.get_sheet(0);
    const ixion::abs_range_t tart = lap->get_data_range();
    if (!tart.valid()) return Olvasva;
    const long long cellak = static_cast<long long>(tart.last.row + 1) * (tart.last.column + 1);
    if (cellak > kMaxCella) return TulNagy;
    const ixion::model_context &cx = doc.get_model_context();
    for (int r = 0; r <= tart.last.row; ++r) {
        for (int c = 0; c <= tart.last.column; ++c) {
            const ixion::abs_address_t a(0, r, c);
            switch (cx.get_celltype(a)) {
            case ixion::celltype_t::string:
                std::fprintf(ki, "%d\t%d\tT\t", r, c);
                kiirSzoveg(ki, cx.get_string_value(a));
                std::fputc('\n', ki);
                break;
            case ixion::celltype_t::numeric: std::fprintf(ki, "%d\t%d\tN\t%.17g\n", r, c, cx.get_numeric_value(a)); break;
            case ixion::celltype_t::boolean: std::fprintf(ki, "%d\t%d\tN\t%d\n", r, c, cx.get_boolean_value(a) ? 1 : 0); break;
            case ixion::celltype_t::formula: {
                const ixion::formula_result e = cx.get_formula_result(a);
                if (e.get_type() == ixion::formula_result::result_type::value) {
                    std::fprintf(ki, "%d\t%d\tN\t%.17g\n", r, c, e.get_value());
                } else if (e.get_type() == ixion::formula_result::result_type::string) {
                    std::fprintf(ki, "%d\t%d\tT\t", r, c);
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
        if (tartalom.size() >= 8 && tartalom.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0) return xls(ut, ki);
        if (tartalom.size() >= 4 && tartalom.compare(0, 4, "PK\x03\x04", 4) == 0) return orcusOlvasas(tartalom, ki);
        return NemTablazat;
    } catch (const std::bad_alloc &) {
        return TulNagy;
    } catch (...) {
        return Serult;
    }
}

} // namespace tablazatolvaso
