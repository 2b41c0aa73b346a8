// The company backup and restore on a company of N vouchers, next to a plain
// copy of the same database file and to the limit: the copy flushed to the
// disk with the same checksum made of it, as the backup does. The embedded engine always; the server
// engine as well when a PostgreSQL server is named (ZSK_TESZT_PG_* as for the
// tests), its sample companies kept on the server between runs.
#include "peldaadat.h"
#include "generator.h"

#include "admin/cegmentes.h"
#include "db/mentes.h"
#include "db/sema.h"

#include "benchmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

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

// The server engine's sample with its system database.
std::unique_ptr<AdatModul> pgMinta(int n, int *cegId, QString *adatbazis)
{
    auto m = PgPeldaAdatbazis(n, adatbazis);
    if (!m) return nullptr;
    m->ceges().bontas();
    *cegId = rendszerElokeszites(*m, *adatbazis);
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

// The limit: the database file copied by the kernel, its checksum (BLAKE2b-256,
// the backup's) made beside the copy from the same file, the copy flushed to the disk.
static void BM_MentesLimit(benchmark::State &state)
{
    SqliteMinta minta(int(state.range(0)));
    if (!minta.rendben() || sodium_init() < 0) return state.SkipWithError("sample database could not be made");
    const QString forras = AdatbazisFajl(minta.pelda.mappa(), kCeg);
    QTemporaryDir cel;
    const QString fajl = cel.filePath(QStringLiteral("masolat.zskdb"));
    QString osszeg;
    for (auto _ : state) {
        QFile::remove(fajl);
        const int be = ::open(QFile::encodeName(forras).constData(), O_RDONLY | O_CLOEXEC);
        const int ki = ::open(QFile::encodeName(fajl).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        struct stat st {};
        if (be < 0 || ki < 0 || ::fstat(be, &st) != 0) return state.SkipWithError("files not opened");
        const size_t meret = size_t(st.st_size);
        auto ellenorzes = std::async(std::launch::async, [be, meret] {
            void *p = ::mmap(nullptr, meret, PROT_READ, MAP_PRIVATE, be, 0);
            if (p == MAP_FAILED) return QString();
            ::madvise(p, meret, MADV_SEQUENTIAL);
            unsigned char o[crypto_generichash_BYTES];
            crypto_generichash(o, sizeof o, static_cast<const unsigned char *>(p), meret, nullptr, 0);
            ::munmap(p, meret);
            return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(o), int(sizeof o)).toHex());
        });
        loff_t hol = 0;
        while (size_t(hol) < meret)
            if (::copy_file_range(be, &hol, ki, nullptr, meret - size_t(hol), 0) <= 0) break;
        const bool ok = size_t(hol) == meret && ::fsync(ki) == 0;
        osszeg = ellenorzes.get();
        ::close(ki);
        ::close(be);
        if (!ok || osszeg.isEmpty()) return state.SkipWithError("copy failed");
    }
    // The same checksum as the backup's of the same bytes.
    if (osszeg != FajlEllenorzoOsszeg(fajl)) state.SkipWithError("checksums differ");
    state.counters["MB"] = double(fajlMeret(forras)) / 1e6;
}
BENCHMARK(BM_MentesLimit)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
