#include "mentes.h"
#include "kapcsolatnev.h"
#include "adatbazis.h"
#include "sqlitefuggvenyek.h"
#include "uzenet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>
#include <QVersionNumber>

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zsk {

namespace {

QString qtNev(const char *mire) { return EgyediKapcsolatNev(QStringLiteral("mentes_") + QString::fromLatin1(mire)); }

QString ideiglenesNev(char jel) { return IdeiglenesAdatbazisNev(jel); }

void hibaIras(QString *hiba, const QString &szoveg)
{
    if (hiba) *hiba = szoveg;
}

// BLAKE2b-256 over a stream of bytes.
class Osszegzo {
public:
    Osszegzo()
    {
        static const bool kesz = [] { return sodium_init() >= 0; }();
        Q_UNUSED(kesz);
        crypto_generichash_init(&m_allapot, nullptr, 0, crypto_generichash_BYTES);
    }
    void adat(const char *p, qint64 n) { crypto_generichash_update(&m_allapot, reinterpret_cast<const unsigned char *>(p), quint64(n)); }
    QString hex()
    {
        unsigned char o[crypto_generichash_BYTES];
        crypto_generichash_final(&m_allapot, o, sizeof o);
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(o), int(sizeof o)).toHex());
    }

private:
    crypto_generichash_state m_allapot;
};

sqlite3 *sqliteKezelo(Kapcsolat &k)
{
    const QSqlDatabase d = k.db();
    const QVariant v = d.driver() ? d.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

// Flushes a written file to the disk, so a rename publishes complete contents.
bool szinkron(const QString &ut)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(ut).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(ut);
    return true;
#endif
}

// Starts writing a written range out to the disk without waiting for it, so
// the flush before publishing finds little left to do.
void kiirasInditas(int fd, qint64 tol, qint64 hossz)
{
#ifdef Q_OS_LINUX
    if (fd >= 0) ::sync_file_range(fd, tol, hossz, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(fd);
    Q_UNUSED(tol);
    Q_UNUSED(hossz);
#endif
}

// While another component writes a file, starts the writing out of what is
// already there every few milliseconds.
class FolyamatosKiiras {
public:
    explicit FolyamatosKiiras(int fd)
        : m_szal([this, fd] {
              std::unique_lock z(m_mutex);
              while (!m_vege) {
                  m_jelzes.wait_for(z, std::chrono::milliseconds(20));
                  kiirasInditas(fd, 0, 0);
              }
          })
    {
    }
    ~FolyamatosKiiras()
    {
        {
            std::lock_guard z(m_mutex);
            m_vege = true;
        }
        m_jelzes.notify_one();
        m_szal.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_jelzes;
    bool m_vege = false;
    std::thread m_szal;
};

// What identifies a file's contents without reading them: a file replaced or
// written meanwhile differs.
struct FajlAllapot {
    qint64 eszkoz = -1, inode = -1, meret = -1, modositas = -1;
    bool operator==(const FajlAllapot &) const = default;
};

FajlAllapot fajlAllapot(const QString &fajl)
{
    FajlAllapot a;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(fajl).constData(), &st) != 0) return a;
    a.eszkoz = qint64(st.st_dev);
    a.inode = qint64(st.st_ino);
    a.meret = qint64(st.st_size);
    a.modositas = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#else
    const QFileInfo fi(fajl);
    if (!fi.exists()) return a;
    a.meret = fi.size();
    a.modositas = fi.lastModified().toMSecsSinceEpoch();
#endif
    return a;
}

// SQLite's structural check of an embedded backup file, run in a thread of its
// own on a read-only view of the file without locks (nobody writes a backup).
class SzerkezetEllenorzes {
public:
    explicit SzerkezetEllenorzes(const QString &fajl)
    {
        const QByteArray uri = "file:" + QUrl::toPercentEncoding(QFileInfo(fajl).absoluteFilePath(), "/") + "?mode=ro&immutable=1";
        if (sqlite3_open_v2(uri.constData(), &m_h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            m_eredmeny = std::async(std::launch::deferred, [h = m_h] { return QString::fromUtf8(h ? sqlite3_errmsg(h) : "sqlite3_open_v2"); });
            return;
        }
        SqliteFuggvenyekBeallitasa(m_h);
        m_eredmeny = std::async(std::launch::async, [h = m_h] {
            sqlite3_stmt *st = nullptr;
            int rc = sqlite3_prepare_v2(h, "PRAGMA quick_check", -1, &st, nullptr);
            if (rc == SQLITE_OK) rc = sqlite3_step(st);
            // The first line of the report: "ok" or the first fault found.
            const QString sor = rc == SQLITE_ROW ? QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)))
                                                 : QString::fromUtf8(sqlite3_errmsg(h));
            sqlite3_finalize(st);
            return sor;
        });
    }
    ~SzerkezetEllenorzes()
    {
        megszakitas();
        if (m_eredmeny.valid()) m_eredmeny.get();
        sqlite3_close(m_h);
    }
    // Ends a check whose outcome no longer matters.
    void megszakitas()
    {
        if (m_h) sqlite3_interrupt(m_h);
    }
    // Waits for the check: "ok" or what is wrong.
    QString eredmeny() { return m_eredmeny.get(); }

private:
    sqlite3 *m_h = nullptr;
    std::future<QString> m_eredmeny;
};

// Renames, replacing a file of the new name in one step.
bool atnevezes(const QString &regi, const QString &uj)
{
    return std::rename(QFile::encodeName(regi).constData(), QFile::encodeName(uj).constData()) == 0;
}

// --- The server engine's client programs ---

QString pgEszkoz(const QString &nev)
{
    const QString ut = QStandardPaths::findExecutable(nev);
    if (!ut.isEmpty()) return ut;
    // Debian keeps every installed version in a folder of its own.
    QDir d(QStringLiteral("/usr/lib/postgresql"));
    QStringList valtozatok = d.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(valtozatok.begin(), valtozatok.end(), [](const QString &a, const QString &b) {
        return QVersionNumber::fromString(a) > QVersionNumber::fromString(b);
    });
    for (const QString &v : valtozatok) {
        const QString p = d.filePath(v + QStringLiteral("/bin/") + nev);
        if (QFileInfo(p).isExecutable()) return p;
    }
    return QString();
}

QString pgpassMezo(QString s)
{
    s.replace(u'\\', QStringLiteral("\\\\"));
    s.replace(u':', QStringLiteral("\\:"));
    return s;
}

// Runs a client program with the installation's login. The password travels in
// a password file that only this user can read and that goes away afterwards.
bool pgFuttatas(const KapcsolatAdatok &a, const QString &eszkoz, const QStringList &parameterek, QString *hiba)
{
    const QString program = pgEszkoz(eszkoz);
    if (program.isEmpty()) {
        hibaIras(hiba, QStringLiteral("A PostgreSQL ügyfélprogram nem található: ") + eszkoz);
        return false;
    }
    QTemporaryFile jelszoFajl(QDir::tempPath() + QStringLiteral("/zsk-pgpass-XXXXXX"));
    if (!jelszoFajl.open()) {
        hibaIras(hiba, jelszoFajl.errorString());
        return false;
    }
    jelszoFajl.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    jelszoFajl.write((QStringLiteral("*:*:*:") + pgpassMezo(a.felhasznalo) + u':' + pgpassMezo(a.jelszo) + u'\n').toUtf8());
    jelszoFajl.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *v : {"PGPASSWORD", "PGSERVICE", "PGSERVICEFILE", "PGDATABASE", "PGOPTIONS"}) env.remove(QString::fromLatin1(v));
    env.insert(QStringLiteral("PGPASSFILE"), jelszoFajl.fileName());
    env.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    env.insert(QStringLiteral("PGAPPNAME"), QStringLiteral("Zsebkassza mentes"));
    // Everything the tools write comes in UTF-8, whatever the environment asks
    // for: the server's texts (and the dump itself) through the client encoding,
    // the tools' own messages in the user's language through a UTF-8 character type.
    env.insert(QStringLiteral("PGCLIENTENCODING"), QStringLiteral("UTF8"));
    const QString nyelv = env.value(QStringLiteral("LC_ALL"), env.value(QStringLiteral("LC_MESSAGES"), env.value(QStringLiteral("LANG"))));
    env.remove(QStringLiteral("LC_ALL"));
    if (!nyelv.isEmpty()) env.insert(QStringLiteral("LC_MESSAGES"), nyelv);
    env.insert(QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));

    QStringList p{QStringLiteral("--host=") + a.szerver.pgHoszt, QStringLiteral("--port=") + QString::number(a.szerver.pgPort),
                  QStringLiteral("--username=") + a.felhasznalo, QStringLiteral("--no-password")};
    // The administrator's login works as the installation owner, as the program's own connections do.
    if (!a.szerepkor.isEmpty()) p << QStringLiteral("--role=") + a.szerepkor;
    p += parameterek;
    QProcess proc;
    proc.setProcessEnvironment(env);
    proc.setStandardOutputFile(QProcess::nullDevice());
    proc.start(program, p);
    if (!proc.waitForStarted(30000)) {
        hibaIras(hiba, proc.errorString());
        return false;
    }
    QByteArray hibaKimenet;
    // The window keeps painting while the program works.
    while (!proc.waitForFinished(50)) {
        hibaKimenet += proc.readAllStandardError();
        if (proc.state() == QProcess::NotRunning) break;
        uzenetFelulet().frissites();
    }
    hibaKimenet += proc.readAllStandardError();
    if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0) {
        hibaIras(hiba, QString::fromUtf8(hibaKimenet).trimmed());
        return false;
    }
    return true;
}

// --- The embedded engine ---

// Writes all `n` bytes. A write the disk cuts short (full, or at the file size
// limit) reports no error of its own; the write of the rest then fails with
// the system's reason, which is what the user is told.
bool teljesIras(QFile &ki, const char *p, qint64 n, QString *hiba)
{
#ifdef Q_OS_UNIX
    while (n > 0) {
        const ssize_t irt = ::write(ki.handle(), p, size_t(n));
        if (irt < 0 && errno == EINTR) continue;
        if (irt <= 0) {
            hibaIras(hiba, irt < 0 ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("A lemezre nem írható több adat."));
            return false;
        }
        p += irt;
        n -= irt;
    }
    return true;
#else
    for (qint64 irt; n > 0; p += irt, n -= irt) {
        irt = ki.write(p, n);
        if (irt <= 0) {
            hibaIras(hiba, ki.errorString());
            return false;
        }
    }
    return true;
#endif
}

// Reads pieces from `olvas` (the bytes read, 0 at the end, -1 on a failure it
// has described) into the checksum, writing each into `ki` too when given.
// Two buffers: the checksum of one piece runs beside the write of it and the
// read of the next, one piece at a time and in order.
bool atolvasas(const std::function<qint64(char *, qint64)> &olvas, QFile *ki, Osszegzo &o, QString *hiba)
{
    QByteArray puffer[2] = {QByteArray(4 << 20, Qt::Uninitialized), QByteArray(4 << 20, Qt::Uninitialized)};
    std::future<void> osszegzes;
    const auto varakozas = [&] {
        if (osszegzes.valid()) osszegzes.get();
    };
    qint64 irva = 0;
    for (int i = 0;; i ^= 1) {
        const qint64 n = olvas(puffer[i].data(), puffer[i].size());
        varakozas();
        if (n < 0) return false;
        if (n == 0) return true;
        const char *p = puffer[i].constData();
        osszegzes = std::async(std::launch::async, [&o, p, n] { o.adat(p, n); });
        if (!ki) continue;
        if (!teljesIras(*ki, p, n, hiba)) {
            varakozas();
            return false;
        }
        kiirasInditas(ki->handle(), irva, n);
        irva += n;
    }
}

bool atolvasas(QFile &be, QFile *ki, Osszegzo &o, QString *hiba)
{
    return atolvasas(
        [&](char *p, qint64 n) {
            const qint64 r = be.read(p, n);
            if (r < 0) hibaIras(hiba, be.errorString());
            return r;
        },
        ki, o, hiba);
}

// Copies the database file as it lies on the disk into `tmp`, the checksum
// made on the way: the fast way, open while the write-ahead log can be emptied
// and nobody else writes. Nem when that cannot be had at once (a reader on an
// older state, a writer at work); nothing is written into `tmp` then.
enum class KozvetlenMasolat { Kesz, Nem, Hiba };

KozvetlenMasolat kozvetlenMasolas(sqlite3 *src, const QString &dbFajl, IdeiglenesFajl &tmp, Osszegzo &o, QString *hiba)
{
    // No waiting here: whatever stands in the way sends the copy the page-by-page way.
    sqlite3_busy_timeout(src, 0);
    if (sqlite3_wal_checkpoint_v2(src, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr) != SQLITE_OK) return KozvetlenMasolat::Nem;
    // The write lock keeps the file as it is until the copy is done.
    if (sqlite3_exec(src, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return KozvetlenMasolat::Nem;
    struct Visszagorgetes {
        sqlite3 *h;
        ~Visszagorgetes() { sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr); }
    } vg{src};
    // A writer between the emptying and the lock left the log in use: the file alone is not the database then.
    const QFileInfo naploFajl(dbFajl + QStringLiteral("-wal"));
    if (naploFajl.exists() && naploFajl.size() > 0) return KozvetlenMasolat::Nem;
    // Read through the engine's own handle: a second descriptor of the file,
    // once closed, would drop the engine's locks on it.
    sqlite3_file *f = nullptr;
    if (sqlite3_file_control(src, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK || !f || !f->pMethods) return KozvetlenMasolat::Nem;
    sqlite3_int64 meret = 0;
    if (f->pMethods->xFileSize(f, &meret) != SQLITE_OK || meret <= 0) return KozvetlenMasolat::Nem;

    QFile ki;
    if (!ki.open(tmp.leiro(), QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
        hibaIras(hiba, ki.errorString());
        return KozvetlenMasolat::Hiba;
    }
    sqlite3_int64 hol = 0;
    const auto olvas = [&](char *p, qint64 legfeljebb) -> qint64 {
        const int n = int(std::min<sqlite3_int64>(legfeljebb, meret - hol));
        if (n <= 0) return 0;
        if (f->pMethods->xRead(f, p, n, hol) != SQLITE_OK) {
            hibaIras(hiba, QStringLiteral("Az adatbázisfájl nem olvasható: ") + dbFajl);
            return -1;
        }
        hol += n;
        return n;
    };
    return atolvasas(olvas, &ki, o, hiba) ? KozvetlenMasolat::Kesz : KozvetlenMasolat::Hiba;
}

// The backup of an embedded database into `tmp` with its checksum.
bool sqliteMentes(const KapcsolatAdatok &a, const QString &nev, IdeiglenesFajl &tmp, QString *osszeg, QString *hiba)
{
    Kapcsolat forras(KapcsolatSzerep::Ceges, qtNev("forras"));
    if (!forras.kapcsolodas(a, nev, hiba)) return false;
    sqlite3 *src = sqliteKezelo(forras);
    if (!src) return false;

    {
        Osszegzo o;
        const KozvetlenMasolat k = kozvetlenMasolas(src, AdatbazisFajl(a.adatmappa, nev), tmp, o, hiba);
        if (k == KozvetlenMasolat::Hiba) return false;
        if (k == KozvetlenMasolat::Kesz) {
            forras.bontas();
            *osszeg = o.hex();
            if (!szinkron(tmp.ut())) {
                hibaIras(hiba, QStringLiteral("A fájl nem írható: ") + tmp.ut());
                return false;
            }
            return true;
        }
        // Back to the driver's own wait for the page-by-page copy.
        sqlite3_busy_timeout(src, 5000);
    }

    sqlite3 *dst = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(tmp.ut()).constData(), &dst, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
        // The copy is published only when complete, so it needs no journal of its own.
        && sqlite3_exec(dst, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
        ok = b != nullptr;
        if (b) {
            FolyamatosKiiras kiiras(tmp.leiro());
            // All pages in one step: one read transaction, one consistent state;
            // writers of the write-ahead log go on meanwhile.
            int rc;
            for (int kiserlet = 0; (rc = sqlite3_backup_step(b, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED; ++kiserlet) {
                if (kiserlet >= 100) break;
                QThread::msleep(50);
            }
            ok = rc == SQLITE_DONE;
            sqlite3_backup_finish(b);
        }
    }
    if (!ok) hibaIras(hiba, QString::fromUtf8(dst ? sqlite3_errmsg(dst) : "sqlite3_open_v2"));
    sqlite3_close(dst);
    forras.bontas();
    if (ok) {
        // The flush to the disk waits on the device and the checksum on the
        // processor: side by side.
        auto lemezre = std::async(std::launch::async, [ut = tmp.ut()] { return szinkron(ut); });
        *osszeg = FajlEllenorzoOsszeg(tmp.ut());
        const bool kiirva = lemezre.get();
        ok = !osszeg->isEmpty() && kiirva;
        if (!kiirva) hibaIras(hiba, QStringLiteral("A fájl nem írható: ") + tmp.ut());
    }
    return ok;
}

bool fajlMasolas(const QString &forras, const QString &cel, QString *osszeg, QString *hiba)
{
    Osszegzo o;
    QFile be(forras), ki(cel);
    if (!be.open(QIODevice::ReadOnly)) {
        hibaIras(hiba, be.errorString());
        return false;
    }
    if (!ki.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, kAdatFajlJogok)) {
        hibaIras(hiba, ki.errorString());
        return false;
    }
    if (!atolvasas(be, &ki, o, hiba)) return false;
    ki.close();
    if (osszeg) *osszeg = o.hex();
    return szinkron(cel);
}

void sqliteFajlokTorlese(const QString &fajl)
{
    for (const char *v : {"-wal", "-shm", "-journal"}) QFile::remove(fajl + QString::fromLatin1(v));
    QFile::remove(fajl);
}

bool sqliteBetoltes(const KapcsolatAdatok &a, const QString &fajl, const QString &jelzoTabla, const QString &vartOsszeg,
                    BetoltottMentes &eredmeny, QString *hiba)
{
    QString nev;
    do nev = ideiglenesNev('v');
    while (QFileInfo::exists(AdatbazisFajl(a.adatmappa, nev)));
    const QString ut = AdatbazisFajl(a.adatmappa, nev);
    // The checksum only proves the file is the one written; a company file that was
    // already damaged when it was backed up carries a matching checksum too. The
    // structural check reads the backup file while the copy is made from it; the
    // checksum of the copy proves both saw the same bytes, and the file must not
    // have changed under them.
    const FajlAllapot allapot = fajlAllapot(fajl);
    SzerkezetEllenorzes szerkezet(fajl);
    QString osszeg;
    if (!fajlMasolas(fajl, ut, &osszeg, hiba)) {
        szerkezet.megszakitas();
        sqliteFajlokTorlese(ut);
        return false;
    }
    eredmeny.atvetel(a, nev);
    // The copy is checked, not the file it came from: what is swapped in is what passed.
    if (!vartOsszeg.isEmpty() && osszeg.compare(vartOsszeg, Qt::CaseInsensitive) != 0) {
        szerkezet.megszakitas();
        hibaIras(hiba, QStringLiteral("A mentésállomány ellenőrzőösszege nem egyezik."));
        eredmeny.eldobas();
        return false;
    }
    const QString szerkezetSor = szerkezet.eredmeny();
    if (szerkezetSor != u"ok") {
        hibaIras(hiba, QStringLiteral("A mentésállomány sérült: ") + szerkezetSor);
        eredmeny.eldobas();
        return false;
    }
    if (fajlAllapot(fajl) != allapot) {
        hibaIras(hiba, QStringLiteral("A mentésállomány megváltozott a visszatöltés közben: ") + fajl);
        eredmeny.eldobas();
        return false;
    }
    Kapcsolat k(KapcsolatSzerep::Ceges, qtNev("ellenorzes"));
    if (!k.kapcsolodas(a, nev, hiba)) {
        eredmeny.eldobas();
        return false;
    }
    try {
        if (!k.tablaLetezik(jelzoTabla)) throw ZskHiba(QStringLiteral("A mentésállományból hiányzik a tábla: ") + jelzoTabla);
        // Out of the write-ahead log, so the file moves alone.
        k.koteg(QStringLiteral("PRAGMA journal_mode=DELETE"));
    } catch (const ZskHiba &e) {
        hibaIras(hiba, e.szoveg());
        k.bontas();
        eredmeny.eldobas();
        return false;
    }
    k.bontas();
    return true;
}

// A lock that keeps everybody else off an embedded database during the swap.
class SqliteZar {
public:
    ~SqliteZar() { sqlite3_close(m_h); }
    // False with `hasznalatban` when another connection has the file open.
    bool zarolas(const QString &fajl, bool *hasznalatban)
    {
        if (sqlite3_open_v2(QFile::encodeName(fajl).constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return true;
        sqlite3_busy_timeout(m_h, 2000);
        // Leaving the write-ahead log needs the file alone: it fails while any
        // other connection is open on it, and writes the log back first.
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(m_h, "PRAGMA journal_mode=DELETE", -1, &st, nullptr);
        QByteArray mod;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) mod = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
        const int alap = rc & 0xff;
        if (alap == SQLITE_BUSY || alap == SQLITE_LOCKED || (rc == SQLITE_ROW && mod != "delete")) {
            *hasznalatban = true;
            return false;
        }
        // A damaged file cannot be locked; it is replaced all the same.
        if (rc != SQLITE_ROW) return true;
        if (sqlite3_exec(m_h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            *hasznalatban = true;
            return false;
        }
        return true;
    }

private:
    sqlite3 *m_h = nullptr;
};

bool sqliteCsere(const KapcsolatAdatok &a, std::vector<CsereTetel> &tetelek, QString *hiba, bool *hasznalatban)
{
    std::vector<std::unique_ptr<SqliteZar>> zarak;
    for (const CsereTetel &t : tetelek) {
        const QString fajl = AdatbazisFajl(a.adatmappa, t.adatbazis);
        if (!QFileInfo::exists(fajl)) continue;
        auto z = std::make_unique<SqliteZar>();
        if (!z->zarolas(fajl, hasznalatban)) {
            hibaIras(hiba, QStringLiteral("Az adatbázist más is használja: ") + t.adatbazis);
            return false;
        }
        zarak.push_back(std::move(z));
    }
    std::vector<std::pair<QString, QString>> lepesek; // done renames, for undoing
    std::vector<QString> felrerakott;
    auto lepes = [&](const QString &honnan, const QString &hova) {
        if (!atnevezes(honnan, hova)) return false;
        lepesek.emplace_back(honnan, hova);
        return true;
    };
    bool ok = true;
    for (CsereTetel &t : tetelek) {
        const QString cel = AdatbazisFajl(a.adatmappa, t.adatbazis);
        if (QFileInfo::exists(cel)) {
            QString felre;
            do felre = AdatbazisFajl(a.adatmappa, ideiglenesNev('r'));
            while (QFileInfo::exists(felre));
            ok = lepes(cel, felre);
            for (const char *v : {"-wal", "-shm"})
                if (ok && QFileInfo::exists(cel + QString::fromLatin1(v))) ok = lepes(cel + QString::fromLatin1(v), felre + QString::fromLatin1(v));
            if (ok) felrerakott.push_back(felre);
        }
        if (ok && t.uj) ok = lepes(AdatbazisFajl(a.adatmappa, t.uj->nev()), cel);
        if (!ok) break;
    }
    if (!ok) {
        for (auto i = lepesek.rbegin(); i != lepesek.rend(); ++i) atnevezes(i->second, i->first);
        hibaIras(hiba, QStringLiteral("Az adatbázisfájl nem nevezhető át."));
        return false;
    }
    zarak.clear();
    for (const QString &f : felrerakott) sqliteFajlokTorlese(f);
    for (CsereTetel &t : tetelek)
        if (t.uj) t.uj->elengedes();
    return true;
}

// --- The server engine ---

bool pgMentes(const KapcsolatAdatok &a, const QString &nev, IdeiglenesFajl &tmp, QString *osszeg, QString *hiba)
{
    // The change log belongs to a role of its own, and its row policy applies to
    // the owner too (which reads every row through it): the dump reads the rows
    // as the policies let it, where without the option it would refuse the table.
    if (!pgFuttatas(a, QStringLiteral("pg_dump"),
                    {QStringLiteral("--format=custom"), QStringLiteral("--enable-row-security"), QStringLiteral("--file=") + tmp.ut(),
                     QStringLiteral("--dbname=") + nev},
                    hiba))
        return false;
    *osszeg = FajlEllenorzoOsszeg(tmp.ut());
    if (osszeg->isEmpty()) {
        hibaIras(hiba, QStringLiteral("A fájl nem olvasható: ") + tmp.ut());
        return false;
    }
    return true;
}

bool pgBetoltes(Kapcsolat &szerver, const QString &fajl, const QString &jelzoTabla, const QString &vartOsszeg, BetoltottMentes &eredmeny,
                QString *hiba)
{
    const KapcsolatAdatok &a = szerver.adatok();
    if (!vartOsszeg.isEmpty() && FajlEllenorzoOsszeg(fajl).compare(vartOsszeg, Qt::CaseInsensitive) != 0) {
        hibaIras(hiba, QStringLiteral("A mentésállomány ellenőrzőösszege nem egyezik."));
        return false;
    }
    // The archive's table of contents must read before anything is created.
    if (!pgFuttatas(a, QStringLiteral("pg_restore"), {QStringLiteral("--list"), fajl}, hiba)) return false;
    const QString nev = ideiglenesNev('v');
    if (!AdatbazisLetrehozas(szerver, nev, hiba)) return false;
    eredmeny.atvetel(a, nev);
    if (!pgFuttatas(a, QStringLiteral("pg_restore"),
                    {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"), QStringLiteral("--exit-on-error"),
                     QStringLiteral("--single-transaction"), QStringLiteral("--dbname=") + nev, fajl},
                    hiba)) {
        eredmeny.eldobas();
        return false;
    }
    Kapcsolat k(KapcsolatSzerep::Ceges, qtNev("ellenorzes"));
    bool ok = k.kapcsolodas(a, nev, hiba);
    try {
        if (ok && !k.tablaLetezik(jelzoTabla)) {
            hibaIras(hiba, QStringLiteral("A mentésállományból hiányzik a tábla: ") + jelzoTabla);
            ok = false;
        }
    } catch (const AdatbazisHiba &e) {
        hibaIras(hiba, e.szoveg());
        ok = false;
    }
    k.bontas();
    if (!ok) eredmeny.eldobas();
    return ok;
}

QString pgNev(const QString &nev)
{
    return u'"' + Azonosito(nev) + u'"';
}

bool pgCsere(Kapcsolat &szerver, std::vector<CsereTetel> &tetelek, QString *hiba, bool *hasznalatban)
{
    std::vector<QString> felrerakott;
    QString aktualis;
    try {
        // Renaming a database works inside a transaction: every name changes or none.
        Tranzakcio tr(szerver);
        for (const CsereTetel &t : tetelek) {
            aktualis = t.adatbazis;
            if (AdatbazisLetezik(szerver, t.adatbazis)) {
                const QString felre = ideiglenesNev('r');
                szerver.koteg(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pgNev(t.adatbazis), pgNev(felre)));
                felrerakott.push_back(felre);
            }
            if (t.uj) szerver.koteg(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(pgNev(t.uj->nev()), pgNev(t.adatbazis)));
        }
        tr.jovahagyas();
    } catch (const AdatbazisHiba &e) {
        if (e.kapcsolatMegszakadt()) throw;
        // 55006: the database is being accessed by other users.
        if (e.kod() == 55006) {
            *hasznalatban = true;
            hibaIras(hiba, QStringLiteral("Az adatbázist más is használja: ") + aktualis);
        } else {
            hibaIras(hiba, e.szoveg());
        }
        return false;
    }
    for (CsereTetel &t : tetelek)
        if (t.uj) t.uj->elengedes();
    for (const QString &f : felrerakott) {
        if (!AdatbazisTorles(szerver, f)) szerver.probal(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(pgNev(f)));
    }
    return true;
}

} // namespace

QString IdeiglenesAdatbazisNev(char jel)
{
    static const char betuk[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString n = QStringLiteral("zs_kasszak__") + QChar::fromLatin1(jel);
    for (int i = 0; i < 10; ++i) n += QChar::fromLatin1(betuk[QRandomGenerator::global()->bounded(36)]);
    return n;
}

MentesFormatum MentesFajlFormatum(const QString &fajl)
{
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly)) return MentesFormatum::Ismeretlen;
    const QByteArray fej = f.read(16);
    if (fej == QByteArray("SQLite format 3\0", 16)) return MentesFormatum::Sqlite;
    if (fej.startsWith("PGDMP")) return MentesFormatum::Postgres;
    return MentesFormatum::Ismeretlen;
}

QString MotorMegnevezes(Motor m)
{
    return m == Motor::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

QString MotorVerzio(Kapcsolat &k)
{
    if (k.motor() == Motor::Sqlite) return QStringLiteral("SQLite ") + QString::fromLatin1(sqlite3_libversion());
    try {
        return QStringLiteral("PostgreSQL ") + k.egyErtek(QStringLiteral("SELECT current_setting('server_version_num')")).toString();
    } catch (const AdatbazisHiba &e) {
        if (e.kapcsolatMegszakadt()) throw;
        return QString();
    }
}

QString FajlEllenorzoOsszeg(const QString &fajl)
{
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    Osszegzo o;
    return atolvasas(f, nullptr, o, nullptr) ? o.hex() : QString();
}

bool AdatbazisMentesFajlba(const KapcsolatAdatok &a, const QString &nev, const QString &cel, QString *ellenorzoOsszeg, QString *hiba,
                           const std::function<bool(const QString &)> &kozzetetelElott)
{
    if (!ErvenyesAdatbazisNev(nev)) {
        hibaIras(hiba, QStringLiteral("Érvénytelen adatbázisnév: ") + nev);
        return false;
    }
    Homokora h;
    IdeiglenesFajl tmp(cel);
    if (!tmp.nyitva()) {
        hibaIras(hiba, tmp.hiba());
        return false;
    }
    QString osszeg;
    const bool ok = a.szerver.motor == Motor::Sqlite ? sqliteMentes(a, nev, tmp, &osszeg, hiba) : pgMentes(a, nev, tmp, &osszeg, hiba);
    if (!ok) return false;
    if (ellenorzoOsszeg) *ellenorzoOsszeg = osszeg;
    if (kozzetetelElott && !kozzetetelElott(osszeg)) return false;
    if (!tmp.kozzetetel()) {
        hibaIras(hiba, tmp.hiba());
        return false;
    }
    return true;
}

IdeiglenesFajl::IdeiglenesFajl(const QString &cel) : m_cel(cel)
{
    const QFileInfo fi(cel);
    // Hidden and without the final extension: an interrupted write never looks like a finished file.
    m_fajl = std::make_unique<QTemporaryFile>(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    m_nyitva = m_fajl->open();
    if (!m_nyitva) m_hiba = m_fajl->errorString();
}

IdeiglenesFajl::~IdeiglenesFajl() = default;

QString IdeiglenesFajl::ut() const { return m_fajl->fileName(); }

int IdeiglenesFajl::leiro() const { return m_nyitva ? m_fajl->handle() : -1; }

bool IdeiglenesFajl::iras(const QByteArray &adat)
{
    if (!m_nyitva || m_fajl->write(adat) != adat.size()) {
        m_hiba = m_fajl->errorString();
        return false;
    }
    return true;
}

bool IdeiglenesFajl::lezaras()
{
    if (!m_nyitva) return false;
    if (m_lezarva) return true;
    if (!m_fajl->flush()) {
        m_hiba = m_fajl->errorString();
        return false;
    }
    m_fajl->close();
    if (!szinkron(m_fajl->fileName())) {
        m_hiba = QStringLiteral("A fájl nem írható: ") + m_cel;
        return false;
    }
    m_lezarva = true;
    return true;
}

bool IdeiglenesFajl::kozzetetel()
{
    if (!lezaras()) return false;
    if (!atnevezes(m_fajl->fileName(), m_cel)) {
        m_hiba = QStringLiteral("A fájl nem írható: ") + m_cel;
        return false;
    }
    m_fajl->setAutoRemove(false);
    m_nyitva = false;
    return true;
}

BetoltottMentes::~BetoltottMentes() { eldobas(); }

BetoltottMentes::BetoltottMentes(BetoltottMentes &&o) noexcept : m_adatok(std::move(o.m_adatok)), m_nev(std::move(o.m_nev))
{
    o.m_nev.clear();
}

BetoltottMentes &BetoltottMentes::operator=(BetoltottMentes &&o) noexcept
{
    if (this != &o) {
        eldobas();
        m_adatok = std::move(o.m_adatok);
        m_nev = std::move(o.m_nev);
        o.m_nev.clear();
    }
    return *this;
}

void BetoltottMentes::atvetel(const KapcsolatAdatok &a, const QString &nev)
{
    eldobas();
    m_adatok = a;
    m_nev = nev;
}

void BetoltottMentes::eldobas()
{
    if (m_nev.isEmpty()) return;
    const QString nev = m_nev;
    m_nev.clear();
    if (m_adatok.szerver.motor == Motor::Sqlite) {
        sqliteFajlokTorlese(AdatbazisFajl(m_adatok.adatmappa, nev));
        return;
    }
    try {
        Kapcsolat k(KapcsolatSzerep::Szerver, qtNev("eldobas"));
        if (k.kapcsolodas(m_adatok, QStringLiteral("master"))) AdatbazisTorles(k, nev);
    } catch (const std::exception &) {
        // Nothing more can be done here; the name shows it is no company's.
    }
}

bool MentesBetoltes(Kapcsolat &szerver, const QString &fajl, const QString &jelzoTabla, const QString &ellenorzoOsszeg,
                    BetoltottMentes &eredmeny, QString *hiba)
{
    eredmeny.eldobas();
    Homokora h;
    const Motor m = szerver.motor();
    if (MentesFajlFormatum(fajl) != MotorFormatuma(m)) {
        hibaIras(hiba, QStringLiteral("A fájl nem ") + MotorMegnevezes(m) + QStringLiteral(" mentés: ") + fajl);
        return false;
    }
    return m == Motor::Sqlite ? sqliteBetoltes(szerver.adatok(), fajl, jelzoTabla, ellenorzoOsszeg, eredmeny, hiba)
                              : pgBetoltes(szerver, fajl, jelzoTabla, ellenorzoOsszeg, eredmeny, hiba);
}

bool AdatbazisCsere(Kapcsolat &szerver, std::vector<CsereTetel> &tetelek, QString *hiba, bool *hasznalatban)
{
    bool sajat = false;
    if (!hasznalatban) hasznalatban = &sajat;
    *hasznalatban = false;
    for (const CsereTetel &t : tetelek) {
        if (!ErvenyesAdatbazisNev(t.adatbazis) || (t.uj && t.uj->ures())) {
            hibaIras(hiba, QStringLiteral("Érvénytelen csere: ") + t.adatbazis);
            return false;
        }
    }
    Homokora h;
    return szerver.motor() == Motor::Sqlite ? sqliteCsere(szerver.adatok(), tetelek, hiba, hasznalatban)
                                           : pgCsere(szerver, tetelek, hiba, hasznalatban);
}

} // namespace zsk
