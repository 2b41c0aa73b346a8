#include "tablazat.h"

#include "db/ora.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

#include <cmath>

namespace zsk {

namespace {

QString szamSzoveg(double v)
{
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', 15);
}

// The cells as the reader process printed them.
class KiirtTablazat final : public Tablazat {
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

QString &olvasoProgram()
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

QString nemTablazat() { return QStringLiteral("A megadott fájl nem olvasható táblázat (Excel XLS, XLSX vagy OpenDocument ODS)!"); }
QString serult() { return QStringLiteral("A táblázat sérült, ezért nem olvasható be!"); }
QString tulNagy() { return QStringLiteral("A megadott táblázat túl nagy (legfeljebb 64 MB lehet)!"); }

} // namespace

void TablazatOlvasoBeallitas(const QString &program) { olvasoProgram() = program; }

std::unique_ptr<Tablazat> Tablazat::Megnyitas(const QString &ut, QString *hiba)
{
    auto hibaval = [hiba](const QString &s) -> std::unique_ptr<Tablazat> {
        if (hiba) *hiba = s;
        return nullptr;
    };
    QFile f(ut);
    if (!f.open(QIODevice::ReadOnly)) return hibaval(QStringLiteral("A táblázat nem nyitható meg: ") + f.errorString());
    if (f.size() == 0) return hibaval(QStringLiteral("A megadott fájl üres!"));
    if (f.size() > TablazatMaxMeret) return hibaval(tulNagy());
    const QByteArray eleje = f.read(8);
    f.close();
    if (!eleje.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")) && !eleje.startsWith("PK\x03\x04")) return hibaval(nemTablazat());

    // The spreadsheet libraries are not trusted with outside files in this
    // process: a reader process of their own, with its memory capped, does the work.
    QString program = qEnvironmentVariable("ZSK_TABLAZATOLVASO", olvasoProgram());
    if (program.isEmpty()) program = QCoreApplication::applicationDirPath() + QStringLiteral("/tablazatolvaso");
    QProcess p;
    p.start(program, {ut});
    if (!p.waitForStarted(10000)) return hibaval(QStringLiteral("A táblázatok olvasója nem indítható el!"));
    QByteArray kimenet;
    while (p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(1000);
        kimenet += p.readAllStandardOutput();
        if (kimenet.size() > TablazatMaxMeret * 4) {
            p.kill();
            p.waitForFinished(2000);
            return hibaval(tulNagy());
        }
    }
    kimenet += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit) return hibaval(serult());
    switch (p.exitCode()) {
    case 0: break;
    case 3: return hibaval(QStringLiteral("A táblázat jelszóval védett, ezért nem olvasható be!"));
    case 4: return hibaval(QStringLiteral("A táblázat nem tartalmaz munkalapot!"));
    case 5: return hibaval(nemTablazat());
    case 6: return hibaval(tulNagy());
    default: return hibaval(serult());
    }
    auto t = std::make_unique<KiirtTablazat>();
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
