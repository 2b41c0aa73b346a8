#pragma once
// What the readers of the zipped XML formats (.xlsx, .ods) share: the parts of
// the package, and an XML walk whose handler sees an element with its attributes.

#include "munkalap.h"
#include "olvaso.h"

#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tablazatolvaso {

class Csomag {
public:
    // The largest part read (its declared size unpacked): a sheet of the most
    // cells the reader takes, with room to spare; a part that claims more is refused before it is unpacked.
    static constexpr std::size_t kMaxResz = std::size_t(256) << 20;

    explicit Csomag(std::string_view tartalom);
    // A part by its name in the package; nullopt when there is none. A part
    // whose size or checksum does not hold is damaged.
    std::optional<std::string> resz(std::string_view nev) const;

private:
    struct Bejegyzes {
        uint32_t modszer = 0, crc = 0, tomoritett = 0, meret = 0;
        int db = 0;
    };
    std::map<std::string, Bejegyzes, std::less<>> m_bejegyzesek;
    std::size_t m_fajlMeret = 0;
    orcus::zip_archive_stream_blob m_folyam;
    orcus::zip_archive m_zip;
};

// An attribute of the element being opened: its namespace (as the XML names
// it), its local name and value.
struct Jellemzo {
    std::string_view nevter;
    std::string nev;
    std::string ertek;
};

// The part is one element, from its start tag to its end tag, with only a
// declaration, comments, processing instructions and blanks around it, and every
// tag, comment, CDATA section and processing instruction in it ends. (liborcus's
// parser reads on past the end of a part that stops inside one of them, and
// takes one that stops between elements for whole.)
bool XmlEgesz(std::string_view xml);

// Walks `xml` and calls h.kezdet(namespace, name, attributes), h.veg(namespace, name), h.szoveg(text);
// a part that is not whole is damaged.
template <typename Kezelo>
void XmlBejaras(std::string_view xml, Kezelo &h)
{
    struct Atado : orcus::sax_ns_handler {
        Kezelo &h;
        std::vector<Jellemzo> jellemzok;
        explicit Atado(Kezelo &k) : h(k) {}
        void attribute(std::string_view, std::string_view) {}
        void attribute(const orcus::sax_ns_parser_attribute &a)
        {
            jellemzok.push_back({a.ns ? std::string_view(a.ns) : std::string_view(), std::string(a.name), std::string(a.value)});
        }
        void start_element(const orcus::sax_ns_parser_element &e)
        {
            h.kezdet(e.ns ? std::string_view(e.ns) : std::string_view(), e.name, jellemzok);
            jellemzok.clear();
        }
        void end_element(const orcus::sax_ns_parser_element &e) { h.veg(e.ns ? std::string_view(e.ns) : std::string_view(), e.name); }
        void characters(std::string_view s, bool) { h.szoveg(s); }
    };
    if (!XmlEgesz(xml)) throw Elutasitas{Serult};
    orcus::xmlns_repository tar;
    orcus::xmlns_context cx = tar.create_context();
    Atado a(h);
    orcus::sax_ns_parser<Atado> p(xml.data(), xml.size(), cx, a);
    p.parse();
}

inline const std::string *JellemzoErteke(const std::vector<Jellemzo> &j, std::string_view nev, std::string_view nevter = {})
{
    for (const Jellemzo &x : j)
        if (x.nev == nev && (nevter.empty() || x.nevter == nevter)) return &x.ertek;
    return nullptr;
}

void XlsxOlvasas(const Csomag &csomag, Munkalap &lap);
void OdsOlvasas(const Csomag &csomag, Munkalap &lap);

} // namespace tablazatolvaso
