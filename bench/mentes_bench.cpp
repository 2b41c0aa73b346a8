// The company backup and restore on a company of N vouchers, next to a plain
// copy of the same database file. The embedded engine always; the server
// engine as well when a PostgreSQL server is named (ZSK_TESZT_PG_* as for the
// tests), its sample companies kept on the server between runs.
#include "peldaadat.h"
#include "generator.h"

#include "admin/cegmentes.h"
#include "db/sema.h"

#include "benchmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace zsk;

namespace {

// Must be spelled the same as kNev in peldaadat.cpp: the path of the sample's file is built from
// it, and so is the ADATBAZIS value by which the system row is found.
const QString kCeg = QStringLiteral("zs_kasszak_Bench");

// The system database beside the sample company, with the company's row; its ID.
int rendszerElokeszites(AdatModul &m, const QString &adatbazis)
{
    // An ID of 0 means failure, and both samples test for an ID above 0.
    if (!AdatbazisMegnyitas(m, m.rendszer(), RendszerAdatbazisNev()) || !RendszerTablakEllenorzese(m.rendszer())) return 0;
    // Looked up before inserting, because the server's system database outlives a run: a second
    // run finds the row of the first and adds no duplicate.
    const QVariant id = m.rendszer().egyErtek(QStringLiteral("SELECT ID FROM CEGEK WHERE ADATBAZIS = ?"), {adatbazis});
    if (id.isValid()) return id.toInt();
    // The name put together here is built again in the CegSor of the restore benchmarks, so the
    // two must change together.
    return int(m.rendszer().beszuras(QStringLiteral("INSERT INTO CEGEK (CEGNEV, ADATBAZIS) VALUES (?, ?)"),
                                     {QStringLiteral("Mérés ") + adatbazis, adatbazis}));
}

// A missing file gives 0, not an error, so a counter of 0 MB points to a file that was not
// written.
qint64 fajlMeret(const QString &f) { return QFileInfo(f).size(); }

// The embedded sample of N vouchers with its system database.
struct SqliteMinta {
    PeldaAdatbazis pelda;
    int cegId = 0;
    // Either step failing leaves cegId at 0, so rendben() answers for the generated data and the
    // system row together.
    explicit SqliteMinta(int n) : pelda(n, 1)
    {
        if (!pelda.rendben()) return;
        // The company connection is closed before any timing, so the sample itself does not hold
        // the database open while its file is copied, saved or replaced.
        pelda.ceges().bontas();
        cegId = rendszerElokeszites(pelda.modul(), kCeg);
    }
    bool rendben() const { return cegId > 0; }
};

// The server engine's sample: zs_kasszak_benchpg<N>, made once and kept.
std::unique_ptr<AdatModul> pgMinta(int n, int *cegId, QString *adatbazis)
{
    // Without a host the result is null and the server benchmarks skip themselves.
    if (qEnvironmentVariableIsEmpty("ZSK_TESZT_PG_HOST")) return nullptr;
    auto m = std::make_unique<AdatModul>();
    m->adatok.szamitogep = QStringLiteral("BENCH");
    // Host and port are joined by a backslash: "localhost" with no port named becomes
    // "localhost\5432" before it is normalised.
    m->adatok.szerver = SzerverNormalizalas(qEnvironmentVariable("ZSK_TESZT_PG_HOST") + u'\\' + qEnvironmentVariable("ZSK_TESZT_PG_PORT", QStringLiteral("5432")),
                                           m->adatok.szamitogep);
    m->adatok.felhasznalo = qEnvironmentVariable("ZSK_TESZT_PG_USER");
    m->adatok.jelszo = qEnvironmentVariable("ZSK_TESZT_PG_PASS");
    *adatbazis = QStringLiteral("zs_kasszak_benchpg%1").arg(n);
    if (!AdatbazisMegnyitas(*m, m->ceges(), *adatbazis) || !CegesTablakEllenorzese(m->ceges(), {}, true)) return nullptr;
    // The row count decides whether the kept sample is still usable. With n = 10 000 and 4 000
    // rows left by a broken run, all are deleted and 10 000 generated anew; with exactly 10 000
    // nothing is generated, so a change in the generator does not reach a sample already on the
    // server.
    if (m->ceges().egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK")).toInt() != n) {
        m->ceges().koteg(QStringLiteral("DELETE FROM PENZMOZGASOK"));
        BizonylatGeneralas(m->ceges(), {.bizonylatok = n, .evek = 10, .kezdoEv = 2015, .penztarak = 1});
        // Clears out the rows just deleted and refreshes the planner's statistics. PostgreSQL
        // refuses VACUUM inside a transaction block, so this cannot be moved into one.
        m->ceges().koteg(QStringLiteral("VACUUM ANALYZE"));
    }
    m->ceges().bontas();
    *cegId = rendszerElokeszites(*m, *adatbazis);
    // The move has to be written out: a conditional expression does not move a local by itself,
    // and a unique_ptr cannot be copied.
    return *cegId > 0 ? std::move(m) : nullptr;
}

} // namespace

// The limit: the database file copied as it is.
static void BM_FajlMasolasLimit(benchmark::State &state)
{
    // Built ahead of the loop, so generating and opening the sample is not part of the measured
    // time.
    SqliteMinta minta(int(state.range(0)));
    if (!minta.rendben()) return state.SkipWithError("sample database could not be made");
    const QString forras = AdatbazisFajl(minta.pelda.mappa(), kCeg);
    QTemporaryDir cel;
    const QString fajl = cel.filePath(QStringLiteral("masolat.zskdb"));
    for (auto _ : state) {
        // QFile::copy does not overwrite, so the last pass's copy has to go first or the second
        // pass would fail. The removal is inside the measured time.
        QFile::remove(fajl);
        if (!QFile::copy(forras, fajl)) state.SkipWithError("copy failed");
    }
    // Decimal megabytes: 25 000 000 bytes are shown as 25.
    state.counters["MB"] = double(fajlMeret(forras)) / 1e6;
}
BENCHMARK(BM_FajlMasolasLimit)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The company backup with its information file and stamp.
static void BM_CegMentes(benchmark::State &state)
{
    SqliteMinta minta(int(state.range(0)));
    if (!minta.rendben()) return state.SkipWithError("sample database could not be made");
    QTemporaryDir cel;
    const QString fajl = cel.filePath(QStringLiteral("mentés.grm"));
    // Each pass saves under the same name, so from the second one on the target already exists.
    for (auto _ : state)
        if (!AdatbazisMentes(minta.pelda.modul(), fajl, false, minta.cegId, true)) state.SkipWithError("backup failed");
    // The size of the backup, not of the database, so it need not match the figure of
    // BM_FajlMasolasLimit.
    state.counters["MB"] = double(fajlMeret(fajl)) / 1e6;
}
BENCHMARK(BM_CegMentes)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The company restore: the checks, a checked copy under a temporary name, the swap.
static void BM_CegVisszatoltes(benchmark::State &state)
{
    SqliteMinta minta(int(state.range(0)));
    if (!minta.rendben()) return state.SkipWithError("sample database could not be made");
    QTemporaryDir cel;
    const QString fajl = cel.filePath(QStringLiteral("mentés.grm"));
    // One backup made outside the loop serves every pass, so only the restore is timed.
    if (!AdatbazisMentes(minta.pelda.modul(), fajl, false, minta.cegId, true)) return state.SkipWithError("backup failed");
    // Describes the same company as the row in CEGEK: its ID, "Mérés zs_kasszak_Bench" and the
    // database name.
    const CegSor ceg{minta.cegId, QStringLiteral("Mérés ") + kCeg, kCeg};
    for (auto _ : state)
        if (!AdatbazisVisszatoltes(minta.pelda.modul(), fajl, ceg, false)) state.SkipWithError("restore failed");
}
BENCHMARK(BM_CegVisszatoltes)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_CegMentesPg(benchmark::State &state)
{
    int cegId = 0;
    QString adatbazis;
    // The first run at a size may spend long generating here, but that is before the loop and not
    // measured.
    auto m = pgMinta(int(state.range(0)), &cegId, &adatbazis);
    if (!m) return state.SkipWithError("no PostgreSQL server (ZSK_TESZT_PG_HOST)");
    QTemporaryDir cel;
    const QString fajl = cel.filePath(QStringLiteral("mentés.grm"));
    for (auto _ : state)
        if (!AdatbazisMentes(*m, fajl, false, cegId, true)) state.SkipWithError("backup failed");
    state.counters["MB"] = double(fajlMeret(fajl)) / 1e6;
}
BENCHMARK(BM_CegMentesPg)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

static void BM_CegVisszatoltesPg(benchmark::State &state)
{
    int cegId = 0;
    QString adatbazis;
    auto m = pgMinta(int(state.range(0)), &cegId, &adatbazis);
    if (!m) return state.SkipWithError("no PostgreSQL server (ZSK_TESZT_PG_HOST)");
    QTemporaryDir cel;
    const QString fajl = cel.filePath(QStringLiteral("mentés.grm"));
    // Taken from the kept sample itself, so the restores below put the database's own contents
    // back and not some other data.
    if (!AdatbazisMentes(*m, fajl, false, cegId, true)) return state.SkipWithError("backup failed");
    const CegSor ceg{cegId, QStringLiteral("Mérés ") + adatbazis, adatbazis};
    for (auto _ : state)
        if (!AdatbazisVisszatoltes(*m, fajl, ceg, false)) state.SkipWithError("restore failed");
}
BENCHMARK(BM_CegVisszatoltesPg)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

ZSK_BENCH_MAIN(false)
