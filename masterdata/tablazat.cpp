#include "tablazat.h"

#include "db/ora.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QFileInfo>
#include <QRegularExpression>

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

// .xls: the cells as the reader process printed them.
class XlsTablazat final : public Tablazat {
public:
    void tesz(int sor, int oszlop, Cella c) { m_cellak.insert(qint64(sor) << 16 | oszlop, std::move(c)); }
    Cella cella(int sor, int oszlop) const override
    {
        if (sor < 1 || oszlop < 0 || oszlop > 0xFFFF) return Cella();
        return m_cellak.value(qint64(sor - 1) << 16 | oszlop);
    }

private:
    QHash<qint64, Cella> m_cellak;
};

QString &xlsOlvaso()
{
    static QString ut;
    return ut;
}

QString visszaalakitas(const QByteArray &b)
{
    QByteArray r;
    r.reserve(b.size());
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\\' && i + 1 < b.size()) {
            const char k = b[++i];
            r += k == 't' ? '\t' : k == 'n' ? '\n' : k == 'r' ? '\r' : k;
        } else {
            r += b[i];
        }
    }
    return QString::fromUtf8(r);
}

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
        // The .xls library is not trusted with outside files in this process.
        QString program = qEnvironmentVariable("ZSK_XLSOLVASO", xlsOlvaso());
        if (program.isEmpty()) program = QCoreApplication::applicationDirPath() + QStringLiteral("/xlsolvaso");
        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(program, {ut});
        if (!p.waitForStarted(10000)) return hibaval(QStringLiteral("Az XLS táblázatok olvasója nem indítható el!"));
        QByteArray kimenet;
        while (p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(1000);
            kimenet += p.readAllStandardOutput();
            if (kimenet.size() > TablazatMaxMeret * 4) {
                p.kill();
                p.waitForFinished(2000);
                return hibaval(QStringLiteral("A megadott táblázat túl nagy (legfeljebb 64 MB lehet)!"));
            }
        }
        kimenet += p.readAllStandardOutput();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() == 2) return hibaval(QStringLiteral("A táblázat sérült, ezért nem olvasható be!"));
        if (p.exitCode() == 3) return hibaval(QStringLiteral("A táblázat jelszóval védett, ezért nem olvasható be!"));
        if (p.exitCode() != 0) return hibaval(QStringLiteral("A táblázat nem tartalmaz munkalapot!"));
        auto t = std::make_unique<XlsTablazat>();
        for (const QByteArray &sor : kimenet.split('\n')) {
            const QList<QByteArray> r = sor.split('\t');
            if (r.size() != 4) continue;
            Cella c;
            const QString ertek = visszaalakitas(r[3]);
            if (r[2] == "N") {
                c.tipus = Cella::Szam;
                c.szam = ertek.toDouble();
                c.szoveg = szamSzoveg(c.szam);
            } else if (r[2] == "D") {
                const QDate d = QDate::fromString(ertek.left(10), Qt::ISODate);
                c.tipus = d.isValid() ? Cella::Datum : Cella::Szoveg;
                c.szam = d.isValid() ? NapSzam(d) : 0;
                c.szoveg = ertek;
            } else {
                c.tipus = Cella::Szoveg;
                c.szoveg = ertek;
            }
            t->tesz(r[0].toInt(), r[1].toInt(), std::move(c));
        }
        return t;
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

void TablazatXlsOlvasoBeallitas(const QString &program) { xlsOlvaso() = program; }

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
