// A list of 50 pages (3 002 rows) laid out and written to PDF, with the fonts
// embedded and only named.
#include "reports/listanyomtatas.h"
#include "reports/listariport.h"

#include "benchmain.h"

#include <QTemporaryDir>

namespace {

void ListaPdfbe(benchmark::State &allapot)
{
    const bool beagyazas = allapot.range(0) != 0;
    QTemporaryDir mappa;
    const QString fajl = mappa.filePath(QStringLiteral("lista.pdf"));
    int oldalak = 0;
    for (auto _ : allapot) {
        // 158 years of the period table.
        zsk::ListaRiport r(zsk::IdoszakTablaLeiras(1980, 2137));
        r.darabFelirat = QStringLiteral("Időszakok száma: ") + QString::number(r.lista.sorok.size());
        const std::vector<zsk::RiportOldal> lapok = r.oldalak();
        oldalak = int(lapok.size());
        if (!zsk::PdfIras(lapok, r.tajolas(), fajl, beagyazas, r.lista.cim)) allapot.SkipWithError("PDF");
    }
    allapot.counters["oldalak"] = oldalak;
}
BENCHMARK(ListaPdfbe)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

ZSK_BENCH_MAIN(true)
