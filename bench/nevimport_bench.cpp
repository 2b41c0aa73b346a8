// The name import's read of N rows from a workbook (the reader process, then the
// names checked, cleaned and sorted), next to the reader process alone on the
// same workbook. Target: BM_NevImport within 3x of BM_NevImportLimit at N = 50 000.
#include "masterdata/tablazat.h"
#include "masterdata/torzsimport.h"

#include "benchmain.h"

#include <QTemporaryDir>
#include <map>
#include <xlsxwriter.h>

using namespace zsk;

namespace {

// A workbook of `n` partner names in column C from row 2, as a bookkeeper's list
// looks: now and then a name again in capitals, or with a blank at its end.
QString munkafuzet(int n)
{
    static QTemporaryDir dir;
    static std::map<int, QString> kesz;
    if (const auto it = kesz.find(n); it != kesz.end()) return it->second;
    const QString ut = dir.filePath(QStringLiteral("nevek%1.xlsx").arg(n));
    const QByteArray u = ut.toUtf8();
    lxw_workbook *wb = workbook_new(u.constData());
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    worksheet_write_string(ws, 0, 2, "Partner neve", nullptr);
    static const char *const formak[] = {"Kft.", "Bt.", "Zrt.", "e.v."};
    for (int i = 0; i < n; ++i) {
        QString nev = i % 10 == 9 ? QStringLiteral("Ügyfél %1 %2").arg(i - 5, 6, 10, QLatin1Char('0')).arg(QString::fromLatin1(formak[(i - 5) % 4])).toUpper()
                                  : QStringLiteral("Ügyfél %1 %2").arg(i, 6, 10, QLatin1Char('0')).arg(QString::fromLatin1(formak[i % 4]));
        if (i % 7 == 3) nev += u' ';
        worksheet_write_string(ws, lxw_row_t(i + 1), 2, nev.toUtf8().constData(), nullptr);
    }
    if (workbook_close(wb) != LXW_NO_ERROR) return QString();
    kesz[n] = ut;
    return ut;
}

void olvasoBeallitas() { TablazatOlvasoBeallitas(QStringLiteral(ZSK_TABLAZATOLVASO_UT)); }

} // namespace

static void BM_NevImport(benchmark::State &state)
{
    olvasoBeallitas();
    const int n = int(state.range(0));
    const QString ut = munkafuzet(n);
    AdatModul modul;
    Munkamenet m(modul);
    size_t sorok = 0;
    for (auto _ : state) {
        TorzsImport imp(m, TorzsTabla::Ugyfel);
        if (!imp.fajlEllenorzes(ut).isEmpty() || !imp.beolvasas({ut, 2, n + 1, QStringLiteral("C"), 0})) {
            state.SkipWithError("read failed");
            return;
        }
        sorok = imp.elonezet().size();
    }
    state.counters["nevek"] = double(sorok);
}
BENCHMARK(BM_NevImport)->Arg(2000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: the same workbook read by the reader process into cells, nothing more.
static void BM_NevImportLimit(benchmark::State &state)
{
    olvasoBeallitas();
    const QString ut = munkafuzet(int(state.range(0)));
    for (auto _ : state) {
        QString hiba;
        const auto t = Tablazat::Megnyitas(ut, &hiba);
        if (!t) {
            state.SkipWithError("read failed");
            return;
        }
        benchmark::DoNotOptimize(t.get());
    }
}
BENCHMARK(BM_NevImportLimit)->Arg(2000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

ZSK_BENCH_MAIN(false)
