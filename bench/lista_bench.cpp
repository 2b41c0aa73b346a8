// The register's list of N vouchers (every year of one desk) written out: as a
// workbook through the export of the list screens, next to the limit of
// writing the same cells as plain CSV text; and as a printout to PDF.
// Target at N = 100 000: the workbook under 150 MB peak memory and within 3x
// of the CSV time.
#include "peldaadat.h"

#include "cashbook/regiszter.h"
#include "cashbook/regisztermodell.h"
#include "reports/excel.h"
#include "reports/listariport.h"

#include "benchmain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

using namespace zsk;

namespace {

// The peak resident memory of the process is measured from here (Linux).
void csucsNullazas()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

double csucsMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &sor : f.readAll().split('\n'))
        if (sor.startsWith("VmHWM:")) return sor.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The built register of every year and its list model, as the register window holds them.
struct RegiszterLista {
    Regiszter r;
    RegiszterModell m{r};
    bool rendben = false;
    RegiszterLista(Kapcsolat &k, int penztar) : r(k, penztar)
    {
        bool figyelmeztetes = false;
        rendben = r.epites(RegiszterSzures{}, [](int) {}, &figyelmeztetes) && !figyelmeztetes;
        m.valtozatBeallitas(QStringLiteral("SIMPLE-KEREK"));
    }
    ListaLeiras fej() const
    {
        ListaLeiras l = ListaFejModellbol(m, nullptr, QStringLiteral("Pénztárforgalom - ") + r.penztar().megnevezes);
        // The register's own columns of its simple forint variant.
        QList<ListaOszlop> lathato;
        const std::vector<RegiszterOszlop> v = RegiszterOszlopok(QStringLiteral("SIMPLE-KEREK"));
        for (int c = 0; c < l.oszlopok.size(); ++c)
            l.oszlopok[c].lathato = std::any_of(v.begin(), v.end(), [c](const RegiszterOszlop &o) { return int(o.azon) == c; });
        l.osszesen = m.osszesenSor();
        return l;
    }
};

} // namespace

static void BM_ListaExcelbe(benchmark::State &state)
{
    PELDA(state.range(0));
    RegiszterLista l(k, penztar);
    if (!l.rendben) {
        state.SkipWithError("register build failed");
        return;
    }
    QTemporaryDir mappa;
    const QString fajl = mappa.filePath(QStringLiteral("lista.xlsx"));
    const ListaLeiras fej = l.fej();
    csucsNullazas();
    for (auto _ : state) {
        if (ListaExcelIras(fej, ListaSorokModellbol(l.m), fajl) != ExcelEredmeny::Rendben) state.SkipWithError("workbook");
    }
    state.counters["csucs_MB"] = csucsMB();
    state.counters["fajl_MB"] = double(QFile(fajl).size()) / (1024.0 * 1024.0);
    state.counters["sorok"] = l.r.darab();
}
BENCHMARK(BM_ListaExcelbe)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The limit: the same cells, taken from the same model, written as CSV text.
static void BM_ListaCsvLimit(benchmark::State &state)
{
    PELDA(state.range(0));
    RegiszterLista l(k, penztar);
    if (!l.rendben) {
        state.SkipWithError("register build failed");
        return;
    }
    QTemporaryDir mappa;
    const QString fajl = mappa.filePath(QStringLiteral("lista.csv"));
    const ListaLeiras fej = l.fej();
    const QList<int> lathato = fej.lathatoOszlopok();
    csucsNullazas();
    for (auto _ : state) {
        QFile f(fajl);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("csv");
            return;
        }
        QTextStream ki(&f);
        const ListaSorForras forras = ListaSorokModellbol(l.m);
        QVariantList sor;
        QColor szin;
        for (size_t s = 0; s < forras.darab; ++s) {
            forras.sor(s, sor, szin);
            for (int i = 0; i < lathato.size(); ++i) {
                const QVariant &v = sor[lathato[i]];
                if (i) ki << ';';
                if (v.metaType().id() == qMetaTypeId<Penz>()) ki << v.value<Penz>().formazott(4, u'.');
                else ki << v.toString();
            }
            ki << '\n';
        }
    }
    state.counters["csucs_MB"] = csucsMB();
    state.counters["sorok"] = l.r.darab();
}
BENCHMARK(BM_ListaCsvLimit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The register's list printed to PDF through the report layer (3 000 vouchers, about 50 pages).
static void BM_ListaPdfbe(benchmark::State &state)
{
    PELDA(3000);
    RegiszterLista l(k, penztar);
    if (!l.rendben) {
        state.SkipWithError("register build failed");
        return;
    }
    const bool beagyazas = state.range(0) != 0;
    QTemporaryDir mappa;
    const QString fajl = mappa.filePath(QStringLiteral("lista.pdf"));
    int oldalak = 0;
    for (auto _ : state) {
        ListaRiport r(ListaLeirasModellbol(l.m), Tajolas::Fekvo);
        r.lista.cim = QStringLiteral("Pénztárforgalom - ") + l.r.penztar().megnevezes;
        const ListaLeiras f = l.fej();
        for (int c = 0; c < r.lista.oszlopok.size(); ++c) r.lista.oszlopok[c].lathato = f.oszlopok[c].lathato;
        r.lista.osszesen = f.osszesen;
        r.darabFelirat = QStringLiteral("Tételek száma: ") + QString::number(r.lista.sorok.size());
        const std::vector<RiportOldal> lapok = r.oldalak();
        oldalak = int(lapok.size());
        if (!PdfIras(lapok, r.tajolas(), fajl, beagyazas, r.lista.cim)) state.SkipWithError("PDF");
    }
    state.counters["oldalak"] = oldalak;
}
BENCHMARK(BM_ListaPdfbe)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

ZSK_BENCH_MAIN(true)
