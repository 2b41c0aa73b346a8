// Voucher printing: the N vouchers of the register's list laid out in their
// copies and written to PDF, next to the limit: the same number of pages with
// the same texts and lines drawn straight through QPainter into a PDF.
// "csucsMB" is the process's peak resident memory while the print runs.
#include "peldaadat.h"

#include "cashbook/bizonylatnyomtatas.h"
#include "cashbook/regiszter.h"
#include "db/munkamenet.h"
#include "reports/nyomtatas.h"

#include "benchmain.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

using namespace zsk;

namespace {

// Resets the peak of the resident set (Linux); false where that is not possible.
bool csucsNullazas()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// VmHWM in megabytes.
double csucsMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &sor : f.readAll().split('\n'))
        if (sor.startsWith("VmHWM:")) return sor.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The register's list and the report of its vouchers, as the print screen makes it.
void riportKeszites(BizonylatRiport &rp, Kapcsolat &k, Kapcsolat &rendszer, const Regiszter &r)
{
    Bejelentkezes be;
    be.cegnev = QStringLiteral("Minta Kereskedelmi Kft.");
    BizonylatRiportElokeszites(rp, k, be, r.penztar());
    rp.beallitas.dokumentumNev = QStringLiteral("Pénztárbizonylat");
    rp.bizonylatok.reserve(size_t(r.darab()));
    BizonylatGyujto gy(rp, rendszer, r.penztar());
    for (int i = 0; i < r.darab(); ++i) gy.hozzaad(BizonylatRegiszterSorbol(r.sor(i), r.penztarId()));
    NyomtatoBeallitasBetoltes(rp);
}

} // namespace

static void BM_BizonylatokPdf(benchmark::State &state)
{
    PELDA(state.range(0));
    Regiszter r(k, penztar);
    if (!r.epites(RegiszterSzures{}, [](int) {})) {
        state.SkipWithError("register");
        return;
    }
    QTemporaryDir mappa;
    const QString fajl = mappa.filePath(QStringLiteral("bizonylatok.pdf"));
    int oldalak = 0;
    double csucs = 0;
    for (auto _ : state) {
        csucsNullazas();
        BizonylatRiport rp;
        riportKeszites(rp, k, pelda.modul().rendszer(), r);
        const std::vector<RiportOldal> lapok = rp.oldalak();
        oldalak = int(lapok.size());
        if (!PdfIras(lapok, rp.tajolas(), fajl, true, rp.beallitas.dokumentumNev, rp.papir())) state.SkipWithError("PDF");
        csucs = std::max(csucs, csucsMB());
    }
    state.counters["bizonylatok"] = r.darab();
    state.counters["oldalak"] = oldalak;
    state.counters["csucsMB"] = csucs;
}
BENCHMARK(BM_BizonylatokPdf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The limit: every page's texts (one font) and lines drawn in place, nothing laid out.
static void BM_BizonylatPdfLimit(benchmark::State &state)
{
    PELDA(state.range(0));
    Regiszter r(k, penztar);
    if (!r.epites(RegiszterSzures{}, [](int) {})) {
        state.SkipWithError("register");
        return;
    }
    struct Lap {
        QStringList szovegek;
        int vonalak = 0;
    };
    std::vector<Lap> lapok;
    {
        BizonylatRiport rp;
        riportKeszites(rp, k, pelda.modul().rendszer(), r);
        for (const RiportOldal &o : rp.oldalak()) {
            Lap l;
            for (const RiportElem &e : o.elemek) {
                if (e.fajta == RiportElem::Szoveg) l.szovegek << e.szoveg;
                else ++l.vonalak;
            }
            lapok.push_back(std::move(l));
        }
    }
    QTemporaryDir mappa;
    const QString fajl = mappa.filePath(QStringLiteral("hatar.pdf"));
    double csucs = 0;
    for (auto _ : state) {
        csucsNullazas();
        QPrinter ny(QPrinter::HighResolution);
        ny.setOutputFormat(QPrinter::PdfFormat);
        ny.setOutputFileName(fajl);
        ny.setFullPage(true);
        ny.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
        QPainter p(&ny);
        QFont f(PalatinoNev());
        f.setPointSizeF(9);
        p.setFont(f);
        const qreal mm = ny.resolution() / 25.4;
        bool elso = true;
        for (const Lap &l : lapok) {
            if (!elso) ny.newPage();
            elso = false;
            for (int i = 0; i < l.szovegek.size(); ++i)
                p.drawText(QPointF((10 + (i % 3) * 65) * mm, (10 + (i / 3 % 60) * 4.5) * mm), l.szovegek[i]);
            for (int i = 0; i < l.vonalak; ++i)
                p.drawLine(QPointF(10 * mm, (5 + i % 280) * mm), QPointF(200 * mm, (5 + i % 280) * mm));
        }
        p.end();
        csucs = std::max(csucs, csucsMB());
    }
    state.counters["oldalak"] = int(lapok.size());
    state.counters["csucsMB"] = csucs;
}
BENCHMARK(BM_BizonylatPdfLimit)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

ZSK_BENCH_MAIN(true)
