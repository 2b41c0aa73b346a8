#include "tablazat.h"

#include "db/ora.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <freexl.h>
#include <orcus/format_detection.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <ixion/address.hpp>
#include <ixion/formula_result.hpp>
#include <ixion/model_context.hpp>

#include <cmath>

namespace zsk {

namespace {

QString szamSzoveg(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

// .xls through FreeXL.
class XlsTablazat final : public Tablazat {
public:
    explicit XlsTablazat(const void *h) : m_h(h)
    {
        unsigned int sorok = 0;
        unsigned short oszlopok = 0;
        if (freexl_worksheet_dimensions(m_h, &sorok, &oszlopok) == FREEXL_OK) {
            m_sorok = sorok;
            m_oszlopok = oszlopok;
        }
    }
    ~XlsTablazat() override { freexl_close(m_h); }

    Cella cella(int sor, int oszlop) const override
    {
        Cella c;
        if (sor < 1 || oszlop < 0 || unsigned(sor) > m_sorok || unsigned(oszlop) >= m_oszlopok) return c;
        FreeXL_CellValue v;
        if (freexl_get_cell_value(m_h, unsigned(sor - 1), static_cast<unsigned short>(oszlop), &v) != FREEXL_OK) return c;
        switch (v.type) {
        case FREEXL_CELL_INT:
            c.tipus = Cella::Szam;
            c.szam = v.value.int_value;
            c.szoveg = QString::number(v.value.int_value);
            break;
        case FREEXL_CELL_DOUBLE:
            c.tipus = Cella::Szam;
            c.szam = v.value.double_value;
            c.szoveg = szamSzoveg(c.szam);
            break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
            c.tipus = Cella::Szoveg;
            c.szoveg = QString::fromUtf8(v.value.text_value);
            break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME: {
            const QString s = QString::fromUtf8(v.value.text_value);
            const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
            c.tipus = d.isValid() ? Cella::Datum : Cella::Szoveg;
            c.szam = d.isValid() ? NapSzam(d) : 0;
            c.szoveg = s;
            break;
        }
        case FREEXL_CELL_TIME:
            c.tipus = Cella::Szoveg;
            c.szoveg = QString::fromUtf8(v.value.text_value);
            break;
        default:
            break;
        }
        return c;
    }

private:
    const void *m_h;
    unsigned int m_sorok = 0;
    unsigned short m_oszlopok = 0;
};

// .xlsx and .ods through liborcus.
class OrcusTablazat final : public Tablazat {
public:
    OrcusTablazat() : m_doc(orcus::spreadsheet::range_size_t{1048576, 16384}) {}
    orcus::spreadsheet::document &doc() { return m_doc; }

    Cella cella(int sor, int oszlop) const override
    {
        Cella c;
        if (sor < 1 || oszlop < 0 || m_doc.get_sheet_count() == 0) return c;
        const ixion::model_context &cx = m_doc.get_model_context();
        const ixion::abs_address_t a(0, sor - 1, oszlop);
        try {
            switch (cx.get_celltype(a)) {
            case ixion::celltype_t::string:
                c.tipus = Cella::Szoveg;
                c.szoveg = QString::fromUtf8(std::string(cx.get_string_value(a)));
                break;
            case ixion::celltype_t::numeric:
                c.tipus = Cella::Szam;
                c.szam = cx.get_numeric_value(a);
                c.szoveg = szamSzoveg(c.szam);
                break;
            case ixion::celltype_t::boolean:
                c.tipus = Cella::Szam;
                c.szam = cx.get_boolean_value(a) ? 1 : 0;
                c.szoveg = QString::number(c.szam);
                break;
            case ixion::celltype_t::formula: {
                const ixion::formula_result r = cx.get_formula_result(a);
                if (r.get_type() == ixion::formula_result::result_type::value) {
                    c.tipus = Cella::Szam;
                    c.szam = r.get_value();
                    c.szoveg = szamSzoveg(c.szam);
                } else if (r.get_type() == ixion::formula_result::result_type::string) {
                    c.tipus = Cella::Szoveg;
                    c.szoveg = QString::fromUtf8(r.get_string());
                }
                break;
            }
            default:
                break;
            }
        } catch (const std::exception &) {
            return Cella();
        }
        return c;
    }

private:
    orcus::spreadsheet::document m_doc;
};

QString nemTablazat() { return QStringLiteral("A megadott fájl nem olvasható táblázat (Excel XLS, XLSX vagy OpenDocument ODS)!"); }

} // namespace

std::unique_ptr<Tablazat> Tablazat::Megnyitas(const QString &ut, QString *hiba)
{
    auto hibaval = [hiba](const QString &s) -> std::unique_ptr<Tablazat> {
        if (hiba) *hiba = s;
        return nullptr;
    };
    QFile f(ut);
    if (!f.open(QIODevice::ReadOnly)) return hibaval(QStringLiteral("A táblázat nem nyitható meg: ") + f.errorString());
    if (f.size() == 0) return hibaval(QStringLiteral("A megadott fájl üres!"));
    if (f.size() > TablazatMaxMeret) return hibaval(QStringLiteral("A megadott táblázat túl nagy (legfeljebb 64 MB lehet)!"));
    const QByteArray eleje = f.read(8);
    f.close();

    if (eleje.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1"))) {
        const void *h = nullptr;
        const int r = freexl_open(QFile::encodeName(ut).constData(), &h);
        if (r != FREEXL_OK) {
            if (h) freexl_close(h);
            return hibaval(QStringLiteral("A táblázat sérült, ezért nem olvasható be!"));
        }
        unsigned int jelszo = 0;
        if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &jelszo) == FREEXL_OK && jelszo != FREEXL_BIFF_PLAIN) {
            freexl_close(h);
            return hibaval(QStringLiteral("A táblázat jelszóval védett, ezért nem olvasható be!"));
        }
        if (freexl_select_active_worksheet(h, 0) != FREEXL_OK) {
            freexl_close(h);
            return hibaval(QStringLiteral("A táblázat nem tartalmaz munkalapot!"));
        }
        return std::make_unique<XlsTablazat>(h);
    }
    if (!eleje.startsWith("PK\x03\x04")) return hibaval(nemTablazat());

    QFile z(ut);
    if (!z.open(QIODevice::ReadOnly)) return hibaval(QStringLiteral("A táblázat nem nyitható meg: ") + z.errorString());
    const QByteArray tartalom = z.readAll();
    try {
        const std::string_view sv(tartalom.constData(), size_t(tartalom.size()));
        const orcus::format_t forma = orcus::detect(reinterpret_cast<const unsigned char *>(tartalom.constData()), size_t(tartalom.size()));
        auto t = std::make_unique<OrcusTablazat>();
        orcus::spreadsheet::import_factory gyar(t->doc());
        if (forma == orcus::format_t::xlsx) {
            orcus::orcus_xlsx olvaso(&gyar);
            olvaso.read_stream(sv);
        } else if (forma == orcus::format_t::ods) {
            orcus::orcus_ods olvaso(&gyar);
            olvaso.read_stream(sv);
        } else {
            return hibaval(nemTablazat());
        }
        if (t->doc().get_sheet_count() == 0) return hibaval(QStringLiteral("A táblázat nem tartalmaz munkalapot!"));
        return t;
    } catch (const std::exception &) {
        return hibaval(QStringLiteral("A táblázat sérült, ezért nem olvasható be!"));
    }
}

Cella Tablazat::cella(const QString &nev) const
{
    const auto c = CellaCim(nev);
    return c ? cella(c->first, c->second) : Cella();
}

std::optional<std::pair<int, int>> CellaCim(const QString &nev)
{
    static const QRegularExpression re(QStringLiteral("^([A-Za-z]{1,3})([1-9][0-9]{0,6})$"));
    const auto m = re.match(nev.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    int oszlop = 0;
    for (QChar ch : m.captured(1).toUpper()) oszlop = oszlop * 26 + (ch.unicode() - u'A' + 1);
    return std::make_pair(m.captured(2).toInt(), oszlop - 1);
}

QString OszlopBetu(int oszlop)
{
    QString s;
    for (int n = oszlop + 1; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

} // namespace zsk
