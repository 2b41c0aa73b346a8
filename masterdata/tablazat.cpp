/*
 * Turns a spreadsheet file into an in-memory grid of cells by running a reader process and parsing
 * the tab-separated lines it prints. `futtatas` checks the file's size and first bytes, gathers
 * the output in a local event loop, and maps time-outs, signals and exit codes to messages. What
 * remains goes through `kimenetErtelmezes`, which fills a KiirtTablazat or has the whole output
 * refused. TablazatForras keeps the result together with its path for later calls. Rows count from
 * 0 in the output and in the store, but from 1 in the public `cella`.
 */
#include "tablazat.h"

#include "db/ora.h"

#include <QCoreApplication>
#include <QDate>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

#include <cmath>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace zsk {

namespace {

// The cells as the reader process printed them.
class KiirtTablazat final : public Tablazat {
public:
    // False when the cell was there already.
    bool tesz(int sor, int oszlop, Cella c)
    {
        // Row in the upper bits, column in the low 16: row index 6, column 2 gives 6 * 65536 + 2 =
        // 393218. Columns end at 16383, so they cannot run into the row bits.
        const qint64 kulcs = qint64(sor) << 16 | oszlop;
        if (m_cellak.contains(kulcs)) return false;
        m_cellak.insert(kulcs, std::move(c));
        return true;
    }
    qsizetype darab() const { return m_cellak.size(); }
    bool ures() const override { return m_cellak.isEmpty(); }
    int napEltolas() const override { return m_napEltolas; }
    void napEltolasBeallitas(int n) { m_napEltolas = n; }
    Cella cella(int sor, int oszlop) const override
    {
        // The column bound keeps a larger value from spilling into the row bits and finding
        // another row's cell. The row is shifted by one: C7 is asked for as row 7 and stored as
        // row 6. A cell that was not printed comes back as a default Cella, of type Ures.
        if (sor < 1 || oszlop < 0 || oszlop > 0xFFFF) return Cella();
        return m_cellak.value(qint64(sor - 1) << 16 | oszlop);
    }

private:
    QHash<qint64, Cella> m_cellak;
    int m_napEltolas = 0;
};

struct OlvasoBeallitas {
    QString program;
    TablazatKorlatok korlatok;
};
// One setting for the whole process. `futtatas` takes a copy at its start, so a change made during
// a read counts from the next one.
OlvasoBeallitas &olvaso()
{
    static OlvasoBeallitas b;
    return b;
}

// The largest row and column index the reader may print (the .xlsx grid).
constexpr int MaxSor = 1048575;
// Both limits are indexes from 0, so the last row is number 1048576 and the last column is XFD.
constexpr int MaxOszlop = 16383;

// A whole number of at most 7 digits, nothing else, up to `max`.
bool indexOlvasas(QByteArrayView b, int max, int *ertek)
{
    // Seven digits reach 9999999 at most, so the sum below cannot overflow an int. `ertek` is also
    // written when the value is over `max`; callers must go by the returned bool.
    if (b.isEmpty() || b.size() > 7) return false;
    int v = 0;
    for (char c : b) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *ertek = v;
    return v <= max;
}

// Undoes the escapes that let a text hold tabs and line ends inside a line-based format: the four
// characters a, \, t, b become a, tab, b. A bare carriage return, an unknown escape or a backslash
// at the very end makes the text invalid.
bool szovegOlvasas(QByteArrayView b, QString *ki)
{
    QByteArray r;
    r.reserve(b.size());
    for (qsizetype i = 0; i < b.size(); ++i) {
        const char c = b[i];
        if (c == '\r') return false;
        if (c != '\\') {
            r += c;
            continue;
        }
        if (++i == b.size()) return false;
        switch (b[i]) {
        case '\\': r += '\\'; break;
        case 't': r += '\t'; break;
        case 'n': r += '\n'; break;
        case 'r': r += '\r'; break;
        default: return false;
        }
    }
    // Decoded after the escapes are undone, over the whole text at once; invalid UTF-8 fails the
    // cell instead of leaving replacement characters in it.
    QStringDecoder utf8(QStringDecoder::Utf8);
    *ki = utf8.decode(r);
    return !utf8.hasError();
}

bool szamOlvasas(QByteArrayView b, double *v)
{
    if (b.isEmpty()) return false;
    for (char c : b)
        if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
    bool ok = false;
    *v = b.toByteArray().toDouble(&ok);
    return ok && std::isfinite(*v);
}

enum class Kimenet { Rendben, Hibas, TulNagy };

// The reader's output is taken only in its exact form: one cell a line, every
// line ended, four fields (five for a number, day or time: the text it shows),
// known types, numbers and dates that read, each cell once.
Kimenet kimenetErtelmezes(const QByteArray &k, KiirtTablazat &t)
{
    static const QRegularExpression datumMinta(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}( (\\d{2}):(\\d{2}):(\\d{2}))?$"));
    // A missing last line end means the output was cut off. Empty output passes and gives a grid
    // without cells.
    if (!k.isEmpty() && !k.endsWith('\n')) return Kimenet::Hibas;
    qsizetype eleje = 0;
    // The workbook's own day 0, when it is not 30 December 1899: first line only.
    if (k.startsWith("E\t")) {
        const qsizetype veg = k.indexOf('\n');
        // The search for the line end cannot fail here, as the output is known to end with one.
        // The value starts after the two characters "E" and tab.
        const QString ertek = QString::fromLatin1(QByteArrayView(k).sliced(2, veg - 2));
        static const QRegularExpression napMinta(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        const QDate d = napMinta.match(ertek).hasMatch() ? QDate::fromString(ertek, Qt::ISODate) : QDate();
        if (!d.isValid() || d.year() < 1800 || d.year() > 2100) return Kimenet::Hibas;
        // A first line with 1904-01-01 gives an offset of 1462.
        t.napEltolasBeallitas(NapSzam(d));
        eleje = veg + 1;
    }
    while (eleje < k.size()) {
        const qsizetype veg = k.indexOf('\n', eleje);
        const QByteArrayView sor = QByteArrayView(k).sliced(eleje, veg - eleje);
        eleje = veg + 1;
        QByteArrayView mezok[5];
        qsizetype m = 0, p = 0;
        // `m` ends as the number of tabs found, four at most, and so as the index of the last
        // field. A line "6, 2, T, abc" with tabs between has three, leaving "abc" in `mezok[3]`; a
        // number with its shown text has four, with the text in `mezok[4]`.
        for (; m < 4; ++m) {
            const qsizetype tab = sor.indexOf('\t', p);
            if (tab < 0) break;
            mezok[m] = sor.sliced(p, tab - p);
            p = tab + 1;
        }
        if (m < 3) return Kimenet::Hibas;
        mezok[m] = sor.sliced(p);
        // With four tabs already used up, another one here would mean a sixth field.
        if (mezok[m].contains('\t')) return Kimenet::Hibas;
        int r = 0, o = 0;
        if (!indexOlvasas(mezok[0], MaxSor, &r) || !indexOlvasas(mezok[1], MaxOszlop, &o) || mezok[2].size() != 1) return Kimenet::Hibas;
        const char tipus = mezok[2][0];
        // The shown text of a number, day or time; without it the cell has none that can be used.
        const bool mutatottal = m == 4;
        if (mutatottal && tipus != 'N' && tipus != 'D' && tipus != 'O') return Kimenet::Hibas;
        Cella c;
        if (tipus == 'N' || tipus == 'D' || tipus == 'O') {
            // Without a fifth field `mutatott` becomes false and `szoveg` stays empty, while the
            // number itself is still kept. An empty fifth field is different: it counts as shown,
            // with empty text.
            c.mutatott = mutatottal && szovegOlvasas(mezok[4], &c.szoveg);
            if (mutatottal && !c.mutatott) return Kimenet::Hibas;
        }
        switch (tipus) {
        case 'N':
        case 'O': // a time of day, in days
            if (!szamOlvasas(mezok[3], &c.szam)) return Kimenet::Hibas;
            c.tipus = Cella::Szam;
            break;
        case 'D': {
            const QString ertek = QString::fromLatin1(mezok[3]);
            const QRegularExpressionMatch m = datumMinta.match(ertek);
            if (!m.hasMatch()) return Kimenet::Hibas;
            // The pattern checks the shape alone; the conversion is what refuses a day such as
            // 2026-02-30.
            const QDate d = QDate::fromString(ertek.left(10), Qt::ISODate);
            if (!d.isValid()) return Kimenet::Hibas;
            // The time part is optional and its ranges are checked, but `szam` gets the day number
            // alone.
            if (m.hasCaptured(1) && (m.captured(2).toInt() > 23 || m.captured(3).toInt() > 59 || m.captured(4).toInt() > 59)) return Kimenet::Hibas;
            c.tipus = Cella::Datum;
            c.szam = NapSzam(d);
            break;
        }
        // Logical values become ordinary texts here, so later code meets them as Szoveg and not as
        // a type of their own.
        case 'L':
            if (mezok[3] != "0" && mezok[3] != "1") return Kimenet::Hibas;
            c.tipus = Cella::Szoveg;
            c.szoveg = mezok[3] == "1" ? QStringLiteral("IGAZ") : QStringLiteral("HAMIS");
            break;
        case 'H':
            if (!szovegOlvasas(mezok[3], &c.szoveg)) return Kimenet::Hibas;
            c.tipus = Cella::Hiba;
            break;
        case 'T':
            if (!szovegOlvasas(mezok[3], &c.szoveg)) return Kimenet::Hibas;
            c.tipus = Cella::Szoveg;
            break;
        default: return Kimenet::Hibas;
        }
        if (!t.tesz(r, o, std::move(c))) return Kimenet::Hibas;
        // Checked after each cell, so an oversized output stops the parsing as soon as the limit
        // is passed.
        if (t.darab() > TablazatMaxCella) return Kimenet::TulNagy;
    }
    return Kimenet::Rendben;
}

QString nemTablazat() { return QStringLiteral("A megadott fájl nem olvasható táblázat (Excel XLS, XLSX vagy OpenDocument ODS)!"); }
// What the user can do with a workbook that a spreadsheet program opens but this reader cannot read whole.
QString xlsxTanacs()
{
    return QStringLiteral("\rNyissa meg a táblázatot egy táblázatkezelőben (Excel, LibreOffice), mentse el Excel-munkafüzetként (.xlsx), "
                          "és azt adja meg!");
}
QString serult() { return QStringLiteral("A táblázat sérült, ezért nem olvasható be!") + xlsxTanacs(); }
QString regiFormatum() { return QStringLiteral("A táblázat régi Excel-formátumú (Excel 4.0 vagy korábbi), ezt a program nem tudja beolvasni!") + xlsxTanacs(); }
QString tulNagy() { return QStringLiteral("A megadott táblázat túl nagy (legfeljebb 64 MB lehet)!"); }

} // namespace

void TablazatOlvasoBeallitas(const QString &program, TablazatKorlatok korlatok) { olvaso() = {program, korlatok}; }

std::unique_ptr<Tablazat> Tablazat::Megnyitas(const QString &ut, QString *hiba)
{
    // This reader object is local, so no caller can cancel the read; code that needs a cancel
    // button uses a TablazatOlvasas of its own.
    TablazatOlvasas o;
    return o.futtatas(ut, hiba);
}

TablazatOlvasas::TablazatOlvasas() = default;
TablazatOlvasas::~TablazatOlvasas() = default;

void TablazatOlvasas::megszakitas()
{
    // Outside the wait both pointers are null and the call does nothing, so a late click is
    // harmless to the next read.
    if (!m_hurok) return;
    m_megszakitva = true;
    if (m_folyamat) m_folyamat->kill();
    m_hurok->quit();
}

std::unique_ptr<Tablazat> TablazatOlvasas::futtatas(const QString &ut, QString *hiba)
{
    m_megszakitva = false;
    if (hiba) hiba->clear();
    // Gives every failing exit the same shape: the message goes to `hiba` if the caller passed
    // one, and the result is null.
    auto hibaval = [hiba](const QString &s) -> std::unique_ptr<Tablazat> {
        if (hiba) *hiba = s;
        return nullptr;
    };
    // The loop below handles user input, so a second call on the same object can arrive while the
    // first still waits; it would overwrite the pointers the first one relies on.
    if (m_hurok) return hibaval(QStringLiteral("A táblázat beolvasása már folyamatban van!"));
    QFile f(ut);
    if (!f.open(QIODevice::ReadOnly)) return hibaval(QStringLiteral("A táblázat nem nyitható meg: ") + f.errorString());
    if (f.size() == 0)
        return hibaval(QStringLiteral("A megadott fájl üres!\rEllenőrizze, hogy a táblázat fájlját adta-e meg; ha a táblázatkezelő megnyitja, "
                                      "mentse el újra Excel-munkafüzetként (.xlsx), és azt adja meg!"));
    if (f.size() > TablazatMaxMeret) return hibaval(tulNagy());
    // Eight bytes cover the longer of the two signatures tested below. The old formats are tested
    // first, since they match neither signature and would otherwise get the general message.
    const QByteArray eleje = f.read(8);
    f.close();
    // Excel 2.x to 4.0 files begin with their first record.
    if (eleje.size() >= 4 && eleje[0] == '\x09' && (eleje[1] == '\x00' || eleje[1] == '\x02' || eleje[1] == '\x04') && eleje[3] == '\x00')
        return hibaval(regiFormatum());
    if (!eleje.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")) && !eleje.startsWith("PK\x03\x04")) return hibaval(nemTablazat());

    // The spreadsheet libraries are not trusted with outside files in this
    // process: a reader process of their own, with its memory and processor
    // time capped, does the work, and the program does not wait for it forever.
    const OlvasoBeallitas be = olvaso();
    // The environment variable wins over the configured program. If it is set but empty, the
    // configured one is passed over too and the reader beside the program is used.
    QString program = qEnvironmentVariable("ZSK_TABLAZATOLVASO", be.program);
    if (program.isEmpty()) program = QCoreApplication::applicationDirPath() + QStringLiteral("/tablazatolvaso");
    QProcess p;
    p.setProgram(program);
    p.setArguments({ut});
    // What a failing library prints is of no use to the user.
    p.setStandardErrorFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    const rlim_t cpu = rlim_t(std::max(1, be.korlatok.processzor));
    // Runs in the child between fork and exec: setrlimit only.
    p.setChildProcessModifier([cpu] {
        // The soft limit sends SIGXCPU and the hard one, two seconds later, SIGKILL: with the
        // default, at 60 and 62 seconds. This is why both signals are read as too much processor
        // time further down.
        const rlimit r{cpu, cpu + 2};
        setrlimit(RLIMIT_CPU, &r);
    });
#endif
    QByteArray kimenet;
    bool tulSok = false, idoTullepes = false;
    QEventLoop hurok;
    QObject::connect(&p, &QProcess::readyReadStandardOutput, &hurok, [&] {
        kimenet += p.readAllStandardOutput();
        // Four times the file limit, 256 MB of text, is the most that is gathered. The kill leads
        // to `finished`, which ends the loop.
        if (kimenet.size() > TablazatMaxMeret * 4) {
            tulSok = true;
            p.kill();
        }
    });
    QObject::connect(&p, &QProcess::finished, &hurok, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &hurok, [&hurok](QProcess::ProcessError e) {
        // Other errors, such as a crash, are followed by `finished`; a failed start is not, so it
        // has to end the loop itself.
        if (e == QProcess::FailedToStart) hurok.quit();
    });
    QTimer ora;
    ora.setSingleShot(true);
    QObject::connect(&ora, &QTimer::timeout, &hurok, [&] {
        idoTullepes = true;
        p.kill();
        hurok.quit();
    });
    p.start();
    // If the start has failed already, its signal came before the loop ran and quitting had no
    // effect, so entering the loop would leave just the timer to end it.
    if (p.state() != QProcess::NotRunning) {
        ora.start(std::chrono::seconds(std::max(1, be.korlatok.varakozas)));
        m_hurok = &hurok;
        m_folyamat = &p;
        hurok.exec();
        // Cleared straight after the wait, because both point at locals of this call and `fut()`
        // reads `m_hurok`.
        m_hurok = nullptr;
        m_folyamat = nullptr;
    }
    ora.stop();
    // After a cancel or a time-out the killed reader may not have ended yet; it gets up to two
    // seconds to do so before the QProcess is destroyed.
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(2000);
    }
    // The cancel, time-out and size flags come before the exit status, because each of them kills
    // the reader: SIGKILL would otherwise be reported as too much processor time. On a cancel
    // `hiba` stays empty, which is how the caller tells it from a failure.
    if (m_megszakitva) return nullptr;
    if (p.error() == QProcess::FailedToStart) return hibaval(QStringLiteral("A táblázatok olvasója nem indítható el!"));
    if (idoTullepes)
        return hibaval(QStringLiteral("A táblázat olvasója %1 másodperc alatt sem végzett, ezért a program leállította!")
                           .arg(be.korlatok.varakozas));
    if (tulSok) return hibaval(tulNagy());
    // Picks up what arrived after the last ready signal; without it the end of the output could be
    // missing.
    kimenet += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit) {
#ifdef Q_OS_UNIX
        // A crashed process's code is the signal that ended it.
        if (p.exitCode() == SIGXCPU || p.exitCode() == SIGKILL)
            return hibaval(QStringLiteral("A táblázat olvasása túl sok gépidőt igényelt (több mint %1 másodpercet), "
                                          "ezért a program leállította!")
                               .arg(be.korlatok.processzor));
#endif
        return hibaval(serult());
    }
    // The exit code is the reader's verdict on the workbook. Codes not listed here count as a
    // damaged file.
    switch (p.exitCode()) {
    case 0: break;
    case 3:
        return hibaval(QStringLiteral("A táblázat jelszóval védett, ezért nem olvasható be!\rNyissa meg a táblázatot egy táblázatkezelőben "
                                      "(Excel, LibreOffice) a jelszavával, mentse el jelszó nélkül, és azt adja meg!"));
    case 4: return hibaval(QStringLiteral("A táblázat nem tartalmaz munkalapot!"));
    case 5: return hibaval(nemTablazat());
    case 6: return hibaval(tulNagy());
    case 7: return hibaval(regiFormatum());
    case 8:
        return hibaval(QStringLiteral("A táblázat olyan adatot tartalmaz, amelyet a program nem tud hiánytalanul beolvasni "
                                      "(például egy képlet szöveges eredményét a fájl nem őrizte meg)!") + xlsxTanacs());
    default: return hibaval(serult());
    }
    // The grid is handed out after the whole output was accepted; on any other result it is
    // destroyed with the cells already placed in it.
    auto t = std::make_unique<KiirtTablazat>();
    switch (kimenetErtelmezes(kimenet, *t)) {
    case Kimenet::Rendben: return t;
    case Kimenet::TulNagy: return hibaval(tulNagy());
    case Kimenet::Hibas: break;
    }
    return hibaval(QStringLiteral("A táblázat olvasója érvénytelen adatot adott vissza, ezért a táblázat nem olvasható be!"));
}

QString TablazatForras::megnyitas(const QString &ut, TablazatOlvasas *olvasas)
{
    // The earlier workbook is dropped before anything is checked, so after a failure or a cancel
    // none is held and `tablazat` cannot return old data.
    m_tablazat.reset();
    m_ut.clear();
    if (ut.trimmed().isEmpty()) return QStringLiteral("Kérem, adja meg, hogy mely Excel fájl adatait szeretné beemelni!");
    // Any spreadsheet the reader knows is taken, whatever its name ends in.
    TablazatOlvasas sajat;
    QString hiba;
    m_tablazat = (olvasas ? *olvasas : sajat).futtatas(ut, &hiba);
    if (m_tablazat) m_ut = ut;
    return hiba;
}

// Returns the held workbook when the path is the same string, and leaves `hiba` untouched then.
// Otherwise it reads anew; a failed read clears `m_ut`, so the next call tries again. The pointer
// stays owned by this object and is valid until the next `megnyitas` or a call with another path.
const Tablazat *TablazatForras::tablazat(const QString &ut, QString *hiba)
{
    if (!m_tablazat || m_ut != ut) {
        QString h;
        m_tablazat = Tablazat::Megnyitas(ut, &h);
        m_ut = m_tablazat ? ut : QString();
        if (hiba) *hiba = h;
    }
    return m_tablazat.get();
}

Cella Tablazat::cella(const QString &nev) const
{
    const auto c = CellaCim(nev);
    return c ? cella(c->first, c->second) : Cella();
}

// Takes one to three letters and a row without leading zeros, in either case and with spaces
// around it: " c7 " is good, "C07" and "A0" are not. The name may still lie beyond the grid, where
// `cella` finds nothing.
std::optional<std::pair<int, int>> CellaCim(const QString &nev)
{
    static const QRegularExpression re(QStringLiteral("^([A-Za-z]{1,3})([1-9][0-9]{0,6})$"));
    const auto m = re.match(nev.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    int oszlop = 0;
    // Letters are digits from 1 to 26 in base 26: "IV" is 9 * 26 + 22 = 256, and one less gives
    // the index 255.
    for (QChar ch : m.captured(1).toUpper()) oszlop = oszlop * 26 + (ch.unicode() - u'A' + 1);
    return std::make_pair(m.captured(2).toInt(), oszlop - 1);
}

QString OszlopBetu(int oszlop)
{
    QString s;
    // The reverse of `CellaCim`. As there is no zero digit, one is taken off before each remainder
    // and division: 255 starts as n = 256, 255 % 26 = 21 gives V, then n = 9 gives I, so "IV". A
    // column of -1 gives an empty string.
    for (int n = oszlop + 1; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

} // namespace zsk
