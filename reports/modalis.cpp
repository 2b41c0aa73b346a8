/*
 * Carries out the modal and system-facing steps of printing: asking for a file name, running a
 * dialog, sending pages to a printer and opening a file. Callers reach them through
 * modalisFelulet, which gives the installed replacement or else the built-in object. Printer and
 * paper source names are resolved by shared helpers, so the names listed for a choice are the ones
 * the print job understands.
 */
#include "modalis.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

namespace zsk {

namespace {

ModalisFelulet g_valodi;
ModalisFelulet *g_aktualis = nullptr;

// Used in both directions: printing looks up the source by its name, and the listing turns
// supported sources into names. A renamed entry would no longer match stored settings.
struct ForrasNev { QPrinter::PaperSource forras; const char *nev; };
constexpr ForrasNev kForrasok[] = {
    {QPrinter::Auto, "Auto"}, {QPrinter::Upper, "Upper"}, {QPrinter::Lower, "Lower"},
    {QPrinter::Middle, "Middle"}, {QPrinter::Manual, "Manual"}, {QPrinter::Envelope, "Envelope"},
    {QPrinter::EnvelopeManual, "EnvelopeManual"}, {QPrinter::Tractor, "Tractor"},
    {QPrinter::SmallFormat, "SmallFormat"}, {QPrinter::LargeFormat, "LargeFormat"},
    {QPrinter::LargeCapacity, "LargeCapacity"}, {QPrinter::Cassette, "Cassette"},
    {QPrinter::FormSource, "FormSource"},
};

// An empty name and "Default" both mean the system's default printer. The result is null when no
// such printer exists, so callers must test it.
QPrinterInfo nyomtatoInfo(const QString &nev)
{
    if (nev.isEmpty() || nev == QLatin1String("Default")) return QPrinterInfo::defaultPrinter();
    return QPrinterInfo::printerInfo(nev);
}

} // namespace

ModalisFelulet &modalisFelulet() { return g_aktualis ? *g_aktualis : g_valodi; }
// The pointer is only borrowed, so the installed object must stay alive until it is replaced or
// reset with nullptr.
void ModalisFeluletBeallitas(ModalisFelulet *f) { g_aktualis = f; }

QString ModalisFelulet::mentesFajlnev(const MentesKerdes &k)
{
    QFileDialog d(nullptr, k.cim, QDir(k.mappa).filePath(k.javasoltNev), k.szuro);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix(k.kiterjesztes);
    if (!k.felulirasKerdes) d.setOption(QFileDialog::DontConfirmOverwrite, true);
    // Accepting a file in a folder that does not exist runs the dialog again; cancelling leaves
    // the loop and gives an empty name.
    while (d.exec() == QDialog::Accepted) {
        const QStringList f = d.selectedFiles();
        if (f.isEmpty()) break;
        // The folder must exist; the dialog stays open otherwise.
        if (QFileInfo(f.first()).dir().exists()) return f.first();
    }
    return {};
}

int ModalisFelulet::dialogusFuttatas(QDialog &d) { return d.exec(); }

bool ModalisFelulet::nyomtatas(const NyomtatasiFeladat &f, QString *hiba)
{
    const QPrinterInfo info = nyomtatoInfo(f.beallitas.nyomtato);
    if (info.isNull()) {
        if (hiba) *hiba = QStringLiteral("Nincs elérhető nyomtató! A nyomtatvány a „PDF készítés” gombbal PDF fájlba menthető.");
        return false;
    }
    QPrinter ny(info, QPrinter::HighResolution);
    ny.setDocName(f.beallitas.dokumentumNev);
    // A count of 0 becomes 1 and 5000 becomes 999.
    ny.setCopyCount(std::clamp(f.beallitas.peldany, 1, 999));
    ny.setDuplex(f.beallitas.duplex ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
    // A name not in the table, such as "Default", matches nothing and leaves the printer's own
    // source in place.
    for (const ForrasNev &fn : kForrasok)
        if (f.beallitas.talca == QLatin1String(fn.nev)) ny.setPaperSource(fn.forras);
    QList<int> lapok = f.oldalSzamok;
    if (f.oldalak && lapok.isEmpty())
        for (int i = 1; i <= int(f.oldalak->size()); ++i) lapok << i;
    // Two pages in three copies become 1, 2, 1, 2, 1, 2, so each copy comes out complete. The
    // count is set to 1 only after the loop, which still reads it, and must be set so that the
    // copies are not multiplied again.
    if (ny.copyCount() > 1 && !ny.supportsMultipleCopies()) {
        // A printer that cannot repeat a job gets the copies one after the other.
        const QList<int> egy = lapok;
        for (int i = 1; i < ny.copyCount(); ++i) lapok += egy;
        ny.setCopyCount(1);
    }
    // A job without pages takes the same failure path as an error while printing.
    if (!f.oldalak || !OldalakNyomtatasa(ny, *f.oldalak, f.tajolas, lapok, f.papir)) {
        if (hiba) *hiba = QStringLiteral("A nyomtatás nem sikerült: ") + info.printerName();
        return false;
    }
    return true;
}

bool ModalisFelulet::megnyitas(const QString &fajl, QString *hiba)
{
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(fajl))) return true;
    if (hiba) *hiba = QStringLiteral("A fájlhoz nincs társítva megnyitó alkalmazás: ") + fajl;
    return false;
}

QStringList NyomtatokListaja()
{
    return QPrinterInfo::availablePrinterNames();
}

QStringList TalcakListaja(const QString &nyomtato)
{
    QStringList r{QStringLiteral("Default")};
#if defined(Q_OS_WIN)
    const QPrinterInfo info = nyomtatoInfo(nyomtato);
    // An unknown printer still offers "Default", so the list is not empty.
    if (info.isNull()) return r;
    QPrinter ny(info);
    for (QPrinter::PaperSource s : ny.supportedPaperSources()) {
        // Sources missing from the table are left out, as is Auto, whose role "Default" already
        // fills.
        for (const ForrasNev &fn : kForrasok)
            if (fn.forras == s && fn.forras != QPrinter::Auto) r << QString::fromLatin1(fn.nev);
    }
    r.removeDuplicates();
#else
    // Qt names the paper sources of a printer only on Windows; elsewhere the
    // printer's own default source is used.
    Q_UNUSED(nyomtato);
#endif
    return r;
}

QString LetezoMappa(const QString &tarolt)
{
    // A path that names a file is refused as well, because only an existing folder passes.
    if (!tarolt.isEmpty() && QFileInfo(tarolt).isDir()) return tarolt;
    return QDir::homePath();
}

} // namespace zsk
