/*
 * Picks a reader by the first bytes of the content, not by the file's name, and turns the outcome
 * into an exit code. A ZIP package goes through csomagOlvasas, which looks at its parts to tell
 * the kinds apart. The readers fill one Munkalap, and a refusal thrown on the way is caught in
 * Olvasas.
 */
#include "olvaso.h"

#include "csomag.h"
#include "munkalap.h"
#include "xls.h"

#include <fstream>
#include <new>
#include <sstream>

namespace tablazatolvaso {

namespace {

int csomagOlvasas(const std::string &tartalom, Munkalap &lap)
{
    const Csomag cs(tartalom);
    if (const auto mime = cs.resz("mimetype")) {
        if (mime->find("opendocument.spreadsheet") == std::string::npos) return NemTablazat;
        OdsOlvasas(cs, lap);
        return Olvasva;
    }
    if (const auto tipusok = cs.resz("[Content_Types].xml")) {
        if (tipusok->find("spreadsheetml") == std::string::npos && tipusok->find("ms-excel") == std::string::npos) return NemTablazat;
        XlsxOlvasas(cs, lap);
        return Olvasva;
    }
    // With neither a mimetype nor a content types part, content.xml alone still marks an
    // OpenDocument package.
    if (cs.resz("content.xml")) {
        OdsOlvasas(cs, lap);
        return Olvasva;
    }
    return NemTablazat;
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
        Munkalap lap;
        int r = NemTablazat;
        if (tartalom.size() >= 8 && tartalom.compare(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) == 0) {
            XlsOlvasas(tartalom, lap);
            r = Olvasva;
        } else if (tartalom.size() >= 4 && tartalom.compare(0, 4, "PK\x03\x04", 4) == 0) {
            r = csomagOlvasas(tartalom, lap);
        } else if (tartalom.size() >= 4 && tartalom[0] == '\x09' && (tartalom[1] == '\x00' || tartalom[1] == '\x02' || tartalom[1] == '\x04') &&
                   tartalom[3] == '\x00') {
            // The BOF record of an Excel 2.x, 3.0 or 4.0 file.
            return RegiFormatum;
        }
        if (r != Olvasva) return r;
        // Printing waits until the reader has returned, as output already written could not be
        // taken back after a throw.
        lap.kiiras(ki);
        return Olvasva;
    } catch (const Elutasitas &e) {
        return e.kod;
    } catch (const std::bad_alloc &) {
        // Told apart from the catch-all, which would report a damaged file.
        return TulNagy;
    } catch (...) {
        return Serult;
    }
}

} // namespace tablazatolvaso
