#include "kapcsolat.h"
#include "beallitasok.h"
#include "egesz.h"
#include "ertek.h"
#include "forintosszeg.h"
#include "hiba.h"
#include "kapcsolatnev.h"
#include "magyar.h"
#include "naplo.h"
#include "sqlitefuggvenyek.h"
#include "szoveg.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlField>
#include <QSqlResult>
#include <QVarLengthArray>
#include <cmath>
#include <list>
#include <utility>
#include <vector>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <cstdint>
#include <optional>

namespace zsk {

namespace {

const QString kAlapPeldany = QStringLiteral("ORBIVANTEX");

sqlite3 *sqliteKezelo(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3 *const *>(v.data());
}

PGconn *pgKezelo(const QSqlDatabase &db)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    // Qt 6 names the type after the struct behind libpq's typedef.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0)) return nullptr;
    return *static_cast<PGconn *const *>(v.data());
}

int huOsszehasonlitas(void *, int n1, const void *s1, int n2, const void *s2)
{
    const QString a = QString::fromUtf8(static_cast<const char *>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char *>(s2), n2);
    return MagyarOsszehasonlitas(a, b);
}

void huLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto *minta = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const auto *szoveg = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    if (!minta || !szoveg) { sqlite3_result_null(ctx); return; }
    QChar vedo;
    if (argc == 3) {
        const auto *v = reinterpret_cast<const char *>(sqlite3_value_text(argv[2]));
        const QString vs = v ? QString::fromUtf8(v) : QString();
        if (vs.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        vedo = vs[0];
    }
    sqlite3_result_int(ctx, MagyarLike(QString::fromUtf8(minta), QString::fromUtf8(szoveg), vedo) ? 1 : 0);
}

// FORINTOSSZEG(osszeg, arfolyam, kezdo): kezdo + the sum of osszeg x arfolyam in
// whole forints, exact and rounded once (ForintOsszeg). One pass over the rows;
// a GROUP BY on the rate would sort them all first. The amounts are summed per
// rate as whole numbers (a few rates recur), the products only at the end.
// NULL over no rows.
struct ForintAggregatum {
    static constexpr int kRatak = 16;
    ForintOsszeg osszeg;
    double arfolyamok[kRatak];
    std::int64_t reszek[kRatak];
    int db;
    int utolso;
    bool kezdve;
    bool hiba;

    void kiurites()
    {
        for (int i = 0; i < db; ++i) osszeg.hozzaad(Penz::egysegekbol(reszek[i]), arfolyamok[i]);
        db = 0;
        utolso = 0;
    }
    void hozzaad(std::int64_t egysegek, double arfolyam)
    {
        int i = utolso;
        if (i >= db || arfolyamok[i] != arfolyam) {
            for (i = 0; i < db && arfolyamok[i] != arfolyam; ++i) {}
            if (i == db) {
                if (db == kRatak) kiurites();
                i = db++;
                arfolyamok[i] = arfolyam;
                reszek[i] = 0;
            }
            utolso = i;
        }
        std::int64_t uj;
        if (OsszegTulcsordul(reszek[i], egysegek, uj)) {
            // The part so far goes into the exact sum.
            osszeg.hozzaad(Penz::egysegekbol(reszek[i]), arfolyam);
            uj = egysegek;
        }
        reszek[i] = uj;
    }
};

// SQLite's context memory is aligned for 8 bytes only; the sum is a 128-bit integer.
ForintAggregatum *forintAggregatum(sqlite3_context *ctx, bool letrehoz)
{
    constexpr std::size_t igazitas = alignof(ForintAggregatum);
    void *nyers = sqlite3_aggregate_context(ctx, letrehoz ? int(sizeof(ForintAggregatum) + igazitas) : 0);
    if (!nyers) return nullptr;
    const auto cim = (reinterpret_cast<std::uintptr_t>(nyers) + igazitas - 1) & ~std::uintptr_t(igazitas - 1);
    return reinterpret_cast<ForintAggregatum *>(cim);
}

void forintOsszegLepes(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The memory comes zeroed on the first row.
    ForintAggregatum *a = forintAggregatum(ctx, true);
    if (!a) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    if (a->hiba || sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) return;
    try {
        if (!a->kezdve) {
            new (&a->osszeg) ForintOsszeg();
            a->kezdve = true;
            if (sqlite3_value_type(argv[2]) != SQLITE_NULL) a->osszeg.hozzaad(Penz::egysegekbol(sqlite3_value_int64(argv[2])));
        }
        a->hozzaad(sqlite3_value_int64(argv[0]), sqlite3_value_double(argv[1]));
    } catch (const TulcsordulasHiba &) {
        a->hiba = true;
        sqlite3_result_error(ctx, "FORINTOSSZEG: integer overflow", -1);
    }
}

void forintOsszegVeg(sqlite3_context *ctx)
{
    ForintAggregatum *a = forintAggregatum(ctx, false);
    if (!a || !a->kezdve) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        if (a->hiba) throw TulcsordulasHiba();
        a->kiurites();
        sqlite3_result_int64(ctx, a->osszeg.egeszre().egysegek());
    } catch (const TulcsordulasHiba &) {
        sqlite3_result_error(ctx, "FORINTOSSZEG: integer overflow", -1);
    }
}

// FORINTERTEK(osszeg, arfolyam): one voucher's forint value, osszeg x arfolyam
// exact and rounded to whole forints (ForintOsszeg::egesz), as the register and
// the summaries compute it in the program; a float product can land a hair
// below a half forint. NULL when either is NULL.
void forintErtek(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        const Penz p = ForintOsszeg::egesz(Penz::egysegekbol(sqlite3_value_int64(argv[0])), sqlite3_value_double(argv[1]));
        sqlite3_result_int64(ctx, p.egysegek() / Penz::Skala);
    } catch (const TulcsordulasHiba &) {
        sqlite3_result_error(ctx, "FORINTERTEK: integer overflow", -1);
    }
}

// The indexes over texts are ordered by the Hungarian comparison of the program
// that wrote them. The database keeps the comparison's version (user_version);
// when it differs the indexes are rebuilt once, under the write lock, so that a
// change of the rules or of Qt's Unicode tables never leaves an index out of order.
bool rendezesVerzioEllenorzes(const QSqlDatabase &d, QString *hiba)
{
    const int verzio = MagyarRendezesVerzio();
    QSqlQuery q(d);
    auto tarolt = [&q]() -> int { return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1; };
    auto hibas = [&](const QSqlQuery &h) {
        if (hiba) *hiba = h.lastError().text();
        return false;
    };
    const int most = tarolt();
    if (most == -1) return hibas(q);
    if (most == verzio) return true;
    q.finish();
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) return hibas(q);
    // Another connection may have rebuilt them while this one waited for the lock.
    const int ujra = tarolt();
    q.finish();
    if (ujra != verzio
        && (ujra == -1 || !q.exec(QStringLiteral("REINDEX HU")) || !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(verzio)))) {
        const bool ok = hibas(q);
        QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
        return ok;
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        const bool ok = hibas(q);
        QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
        return ok;
    }
    return true;
}

// Why an embedded database's file cannot be used, in plain words, and what
// the user can do about it; nothing when the failure is the statement's own.
struct TaroloOk {
    QString ok, teendo;
};

TaroloOk athelyezettFajl()
{
    return {QStringLiteral("a fájlt vagy a mappáját a program futása közben törölték, átnevezték vagy áthelyezték"),
            QStringLiteral("Lépjen ki a programból, állítsa vissza az adatbázisfájlt a helyére (szükség esetén a legutóbbi mentésből), "
                           "majd indítsa újra a programot!")};
}

std::optional<TaroloOk> taroloOk(int kiterjesztett, int rendszerHiba)
{
    const TaroloOk tele{QStringLiteral("betelt a lemez, nincs elég szabad hely a fájl bővítéséhez"),
                        QStringLiteral("Szabadítson fel helyet a lemezen, majd ismételje meg a műveletet!")};
    const TaroloOk csakOlvashato{QStringLiteral("a fájl vagy a fájlrendszer csak olvasható, vagy nincs hozzá írási jogosultság"),
                                 QStringLiteral("Állítsa vissza az írási jogosultságot, majd ismételje meg a műveletet!")};
    const TaroloOk lemezHiba{QStringLiteral("a lemez írási vagy olvasási hibát jelzett"),
                             QStringLiteral("Ellenőrizze a lemezt, majd ismételje meg a műveletet!")};
    const TaroloOk serult{QStringLiteral("a fájl sérült, nem érvényes adatbázis"),
                          QStringLiteral("Lépjen ki a programból, és állítsa vissza az adatbázist a legutóbbi mentésből!")};
    const int elsodleges = kiterjesztett & 0xff;
    if (kiterjesztett == SQLITE_READONLY_DBMOVED) return athelyezettFajl();
    if (kiterjesztett == SQLITE_IOERR_NOMEM) return std::nullopt;
    switch (elsodleges) {
    case SQLITE_FULL: case SQLITE_IOERR: case SQLITE_READONLY: case SQLITE_CANTOPEN:
        break;
    case SQLITE_CORRUPT: case SQLITE_NOTADB:
        return serult;
    default:
        return std::nullopt;
    }
    // What the operating system said is the more precise cause.
    switch (rendszerHiba) {
    case ENOSPC: return tele;
#ifdef EDQUOT
    case EDQUOT:
        return TaroloOk{QStringLiteral("elfogyott a felhasználó lemezkvótája"), tele.teendo};
#endif
    case EROFS: case EACCES: case EPERM: return csakOlvashato;
    case ENOENT: return athelyezettFajl();
    case EIO: return lemezHiba;
    default: break;
    }
    switch (elsodleges) {
    case SQLITE_FULL: return tele;
    case SQLITE_READONLY: return csakOlvashato;
    case SQLITE_CANTOPEN:
        return TaroloOk{QStringLiteral("a fájl nem nyitható meg (nem létezik, vagy nem érhető el)"), athelyezettFajl().teendo};
    default: return lemezHiba;
    }
}

// The engine does not pass on the system's reason for every failed write (a
// failed commit comes without it): the file system itself tells whether it
// turned read-only or has no room left, and the file and its write-ahead log
// whether they may still be written (a file made read-only under the running
// program, which its open descriptor alone would not tell).
std::optional<TaroloOk> fajlrendszerOk(const QString &fajl)
{
    struct statvfs s;
    if (fajl.isEmpty() || statvfs(QFile::encodeName(QFileInfo(fajl).absolutePath()).constData(), &s) != 0) return std::nullopt;
    if (s.f_flag & ST_RDONLY) return taroloOk(SQLITE_READONLY, EROFS);
    if (s.f_bavail == 0) return taroloOk(SQLITE_FULL, ENOSPC);
    for (const QString &f : {fajl, fajl + QStringLiteral("-wal")}) {
        const QByteArray ut = QFile::encodeName(f);
        if (::access(ut.constData(), F_OK) == 0 && ::access(ut.constData(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
            return taroloOk(SQLITE_READONLY, errno);
    }
    return std::nullopt;
}

bool athelyezve(sqlite3 *h)
{
    int igen = 0;
    return h && sqlite3_file_control(h, "main", SQLITE_FCNTL_HAS_MOVED, &igen) == SQLITE_OK && igen != 0;
}

// A disk error without the system's reason, made precise by the file system.
std::optional<TaroloOk> pontositva(std::optional<TaroloOk> ok, sqlite3 *h, int kod, const QString &fajl)
{
    if (ok && (kod & 0xff) == SQLITE_IOERR && (!h || sqlite3_system_errno(h) == 0) && !athelyezve(h)) {
        if (const auto f = fajlrendszerOk(fajl)) return f;
    }
    return ok;
}

// The storage cause of the last failure on the handle, if it was one.
std::optional<TaroloOk> utolsoTaroloOk(sqlite3 *h)
{
    if (!h) return std::nullopt;
    if (athelyezve(h)) return athelyezettFajl();
    return taroloOk(sqlite3_extended_errcode(h), sqlite3_system_errno(h));
}

QString pgKapcsolatNev(const QString &adatbazis)
{
    // Server-engine names are kept in their letter case, always quoted.
    return adatbazis;
}

KapcsolatHelyreallito &helyreallito()
{
    static KapcsolatHelyreallito f;
    return f;
}

std::shared_ptr<const AdatbazisHiba> &megszakadtMuvelet()
{
    static std::shared_ptr<const AdatbazisHiba> h;
    return h;
}

// Statements worth keeping prepared: queries and changes of rows. Schema
// changes, settings and transaction control run as they come.
bool tarolhato(const QString &sql)
{
    qsizetype i = 0;
    while (i < sql.size() && (sql[i].isSpace() || sql[i] == u'(')) ++i;
    qsizetype j = i;
    while (j < sql.size() && sql[j].isLetter()) ++j;
    const QStringView szo = QStringView(sql).mid(i, j - i);
    for (const char *k : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"})
        if (szo.compare(QLatin1String(k), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A text that may change a table's columns: the server engine refuses to run
// a statement prepared before that once its rows would change shape.
bool semaValtozas(const QString &sql)
{
    static const QRegularExpression re(QStringLiteral("\\b(CREATE|ALTER|DROP)\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// The rows of one run of a stored statement, all there when it ran: the
// caller reads them while the statement serves the next caller.
class Sorok : public QSqlResult {
public:
    Sorok(const QSqlDriver *driver, const QString &sql, bool select, QSqlRecord rekord, int sorok, int erintett)
        : QSqlResult(driver), m_rekord(std::move(rekord)), m_sorok(sorok), m_erintett(erintett)
    {
        setQuery(sql);
        setSelect(select);
        setActive(true);
    }

protected:
    // Goes to row `i`, one of the rows.
    virtual bool sorra(int i) = 0;
    bool reset(const QString &) override { return false; }
    bool fetch(int i) override
    {
        if (i < 0 || i >= m_sorok || !sorra(i)) return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(m_sorok - 1); }
    int size() override { return isSelect() ? m_sorok : -1; }
    int numRowsAffected() override { return m_erintett; }
    QSqlRecord record() const override { return m_rekord; }

    const QSqlRecord m_rekord;
    const int m_sorok;
    const int m_erintett;
};

// The embedded engine's rows, taken over cell by cell as the statement stepped.
class KeszSorok final : public Sorok {
public:
    KeszSorok(const QSqlDriver *driver, const QString &sql, bool select, const QSqlRecord &rekord, QList<QVariant> cellak, int erintett)
        : Sorok(driver, sql, select, rekord, rekord.count() > 0 ? int(cellak.size() / rekord.count()) : 0, erintett),
          m_cellak(std::move(cellak))
    {
    }

protected:
    bool sorra(int) override { return true; }
    QVariant data(int i) override
    {
        const int oszlopok = int(m_rekord.count());
        if (i < 0 || i >= oszlopok || at() < 0 || at() >= m_sorok) return QVariant();
        return m_cellak.at(qsizetype(at()) * oszlopok + i);
    }
    bool isNull(int i) override { return data(i).isNull(); }

private:
    const QList<QVariant> m_cellak;
};

// The server engine's rows: they stay in the driver's result and are read as
// they are asked for. The statement is lent to them until they go; then its
// result is freed and the statement serves again.
class KolcsonSorok final : public Sorok {
public:
    KolcsonSorok(const QSqlDriver *driver, const QString &sql, std::shared_ptr<QSqlQuery> q, const QSqlRecord &rekord)
        : Sorok(driver, sql, q->isSelect(), rekord, q->isSelect() ? q->size() : 0, q->numRowsAffected()), m_q(std::move(q))
    {
    }
    ~KolcsonSorok() override
    {
        // Rows outliving their connection (a sign-in that connects again) ask
        // nothing of a driver that is closed or gone.
        const QSqlDriver *d = m_q->driver();
        if (d && d->isOpen()) m_q->nextResult();
    }

protected:
    bool sorra(int i) override { return m_q->seek(i); }
    QVariant data(int i) override { return m_q->value(i); }
    bool isNull(int i) override { return m_q->isNull(i); }

private:
    const std::shared_ptr<QSqlQuery> m_q;
};

} // namespace

// The statements prepared on one connection, by their text, the most recently
// used first: the embedded engine's own statements, the server engine's
// through its driver. A server statement dropped from the store (it is full,
// or the server found the statement stale) is released only once the
// connection can take that: the server refuses everything inside a
// transaction a failed statement broke, the release of a statement too.
class Kapcsolat::UtasitasTar {
public:
    struct Utasitas {
        QString sql;
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> st{nullptr, sqlite3_finalize};
        std::shared_ptr<QSqlQuery> q;
        // The columns, kept while the statement keeps its shape: the server
        // engine's never changes; the embedded engine prepares a statement
        // anew by itself after a schema change (counted in `valtozat`).
        QSqlRecord rekord;
        int valtozat = -1;
        bool fut = false;
        // The server engine's rows of the last run hold a share of it while they are read.
        bool foglalt() const { return fut || q.use_count() > 1; }
    };

    // The stored statement of this text, now the most recently used; null when
    // there is none, or it is busy (a caller inside a caller, or rows of it
    // still read).
    Utasitas *keres(const QString &sql)
    {
        const auto it = m_index.constFind(sql);
        if (it == m_index.cend() || (*it)->foglalt()) return nullptr;
        m_sorok.splice(m_sorok.begin(), m_sorok, *it);
        return &m_sorok.front();
    }
    bool van(const QString &sql) const { return m_index.contains(sql); }
    Utasitas &berakas(Utasitas u)
    {
        m_sorok.push_front(std::move(u));
        m_index.insert(m_sorok.front().sql, m_sorok.begin());
        while (m_sorok.size() > size_t(kTaroltUtasitasok) && !m_sorok.back().fut) kidobas(std::prev(m_sorok.end()));
        return m_sorok.front();
    }
    void elvetes(const QString &sql)
    {
        const auto it = m_index.constFind(sql);
        if (it != m_index.cend()) kidobas(*it);
    }
    // Every statement not running now.
    void urites()
    {
        for (auto it = m_sorok.begin(); it != m_sorok.end();) {
            const auto kov = std::next(it);
            if (!it->fut) kidobas(it);
            it = kov;
        }
    }
    void elvetettekLezarasa() { m_elvetett.clear(); }
    // The embedded engine's before its file is closed; the server engine's once
    // its driver is gone, so that a closed or lost connection is asked nothing.
    void mindTorlese()
    {
        m_elvetett.clear();
        m_index.clear();
        m_sorok.clear();
    }

private:
    void kidobas(std::list<Utasitas>::iterator it)
    {
        m_index.remove(it->sql);
        if (it->q) m_elvetett.push_back(std::move(it->q));
        m_sorok.erase(it);
    }

    std::list<Utasitas> m_sorok;
    QHash<QString, std::list<Utasitas>::iterator> m_index;
    std::vector<std::shared_ptr<QSqlQuery>> m_elvetett;
};

std::function<void(Kapcsolat &, const QString &)> Kapcsolat::utasitasElott;

QString TaroloHibaSzoveg(const QString &fajl, const QString &ok, const QString &teendo)
{
    const QString nl = QStringLiteral("\r\n");
    return QStringLiteral("Az adatbázisfájl nem használható:") + nl + QDir::toNativeSeparators(fajl) + nl + nl
        + QStringLiteral("A hiba oka: ") + ok + u'.' + nl + nl
        + QStringLiteral("A folyamatban lévő művelet nem fejeződött be. ") + teendo;
}

void KapcsolatHelyreallitoBeallitas(KapcsolatHelyreallito f)
{
    helyreallito() = std::move(f);
}

Helyreallitas KapcsolatHelyreallitas(Kapcsolat &k)
{
    return helyreallito() ? helyreallito()(k) : Helyreallitas::Nincs;
}

void MegszakadtMuveletBeallitas(std::shared_ptr<const AdatbazisHiba> hiba)
{
    megszakadtMuvelet() = std::move(hiba);
}

const AdatbazisHiba *MegszakadtMuvelet()
{
    return megszakadtMuvelet().get();
}

qint64 EgeszErtek(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n;
    return static_cast<qint64>(std::llround(v.toDouble()));
}

QString EgyediKapcsolatNev(const QString &mire)
{
    static QAtomicInt szamlalo;
    return QStringLiteral("zsk_%1_%2").arg(mire).arg(szamlalo.fetchAndAddRelaxed(1));
}

Pillanatkep::Pillanatkep(Kapcsolat &k) : m_k(k)
{
    if (k.tranzakcioban()) return;
    const bool sqlite = k.motor() == Motor::Sqlite;
    k.koteg(sqlite ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    m_nyitva = true;
    try {
        // The snapshot is taken by the first read.
        k.egyErtek(sqlite ? QStringLiteral("SELECT count(*) FROM sqlite_master") : QStringLiteral("SELECT 1"));
    } catch (...) {
        // A constructor that fails runs no destructor: the read transaction ends
        // here, or the connection would stay inside it after the loss is mended.
        try {
            k.koteg(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // A lost connection ended it already.
        }
        throw;
    }
}

Pillanatkep::~Pillanatkep()
{
    if (!m_nyitva) return;
    try {
        m_k.koteg(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // Nothing was written; a lost connection ended the snapshot already.
    }
}

bool ZarolasIdotullepes(const AdatbazisHiba &e) { return e.allapot() == u"55P03"; }

QString ZarolasIdotullepesUzenet(const QString &adatbazis, const QString &munka)
{
    return QStringLiteral("A(z) %1 adatbázis %2 a táblákat rövid időre zárolni kell, de egy másik munkamenet %3 másodperc alatt sem engedte el "
                          "őket (például egy nyitva hagyott tranzakció). Próbálja újra később! A kiszolgáló rendszergazdája a pg_stat_activity "
                          "nézetben látja, melyik munkamenet tartja őket.")
        .arg(adatbazis, munka)
        .arg(kZarolasVarakozas);
}

ZarolasVarakozas::ZarolasVarakozas(Kapcsolat &k) : m_k(k)
{
    if (k.motor() != Motor::Postgres) return;
    const QString elozo = k.egyErtek(QStringLiteral("SELECT current_setting('lock_timeout')")).toString();
    k.koteg(QStringLiteral("SET lock_timeout = '%1s'").arg(kZarolasVarakozas));
    m_elozo = elozo;
}

void ZarolasVarakozas::vege()
{
    if (m_elozo.isEmpty()) return;
    const QString elozo = std::exchange(m_elozo, QString());
    m_k.egyErtek(QStringLiteral("SELECT set_config('lock_timeout', ?, false)"), {elozo});
}

ZarolasVarakozas::~ZarolasVarakozas()
{
    try {
        vege();
    } catch (...) {
        // Already on the way out of a failure: a lost session took the value with it, a transaction that broke
        // takes it back with its rollback.
    }
}

QDate DatumErtek(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) return QDate();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString t = v.toString();
    // "yyyy-MM-dd" read by hand: lists read many thousands of these.
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
        auto szam = [&t](int tol, int db) {
            int n = 0;
            for (int i = tol; i < tol + db; ++i) {
                const char16_t c = t[i].unicode();
                if (c < u'0' || c > u'9') return -1;
                n = n * 10 + (c - u'0');
            }
            return n;
        };
        const int ev = szam(0, 4), ho = szam(5, 2), nap = szam(8, 2);
        if (ev >= 0 && ho >= 0 && nap >= 0) return QDate(ev, ho, nap); // invalid parts give a null date
    }
    return QDate::fromString(t.left(10), Qt::ISODate);
}

bool ErvenyesAdatbazisNev(const QString &nev)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    return re.match(nev).hasMatch();
}

QString AdatbazisFajl(const QString &adatmappa, const QString &nev)
{
    return QDir(adatmappa).filePath(nev + QStringLiteral(".zskdb"));
}

bool AdatmappaLetrehozas(const QString &adatmappa)
{
    const QFileInfo fi(adatmappa);
    if (fi.isDir()) return true;
    if (!QDir().mkpath(fi.absolutePath())) return false;
    // Another program may have made it meanwhile.
    return QDir().mkdir(fi.absoluteFilePath(), kAdatMappaJogok) || QFileInfo(adatmappa).isDir();
}

namespace {

// Gives a file or folder the mode `mod` when it grants the group or the others
// anything. One of another account's stays as it is: the system refuses.
void sajatJogok(const QString &ut, mode_t mod)
{
#ifdef Q_OS_UNIX
    const QByteArray n = QFile::encodeName(ut);
    struct stat st {};
    if (::stat(n.constData(), &st) == 0 && (st.st_mode & 077)) ::chmod(n.constData(), mod);
#else
    Q_UNUSED(ut);
    Q_UNUSED(mod);
#endif
}

} // namespace

void AdatFajlJogokSzukitese(const QString &adatmappa, const QString &fajl)
{
    // Earlier builds made them for everyone to read. A folder chosen in the
    // settings may be shared on purpose: only the program's own one is closed.
    if (QDir::cleanPath(QFileInfo(adatmappa).absoluteFilePath()) == QDir::cleanPath(QFileInfo(FelhasznaloiAdatmappa()).absoluteFilePath()))
        sajatJogok(adatmappa, 0700);
    if (fajl.isEmpty()) return;
    // The engine gives the logs it makes the mode of their database.
    sajatJogok(fajl, 0600);
    for (const char *v : {"-wal", "-shm"}) sajatJogok(fajl + QString::fromLatin1(v), 0600);
}

const QString &Azonosito(const QString &nev)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(nev).hasMatch())
        throw ZskHiba(QStringLiteral("Érvénytelen azonosító: ") + nev);
    return nev;
}

QString IdezettAzonosito(const QString &nev)
{
    QString n = nev;
    n.replace(u'"', QStringLiteral("\"\""));
    return u'"' + n + u'"';
}

SzerverCim SzerverNormalizalas(const QString &szerver, const QString &szamitogep)
{
    SzerverCim c;
    QString s = szerver.trimmed().toUpper();
    const QString gep = szamitogep.toUpper();
    if (s.isEmpty()) s = gep + u'\\' + kAlapPeldany;
    else if (!s.contains(u'\\')) s += u'\\' + kAlapPeldany;
    c.szoveg = s;
    if (s.endsWith(QStringLiteral("\\\\"))) {
        c.szoveg = s;
        c.gep = s.left(s.size() - 2);
        c.peldany.clear();
    } else {
        const qsizetype p = s.indexOf(u'\\');
        c.gep = s.left(p);
        c.peldany = s.mid(p + 1);
    }
    // Only this computer's own name means the embedded engine; a host whose name
    // merely contains it ("DEVVM" on "VM") is another computer.
    c.helyi = !gep.isEmpty() && c.gep.compare(gep, Qt::CaseInsensitive) == 0;
    c.motor = c.helyi ? Motor::Sqlite : Motor::Postgres;
    c.pgHoszt = c.gep.toLower();
    c.pgPort = 5432;
    // The port: the whole instance part, or the digits after its last "," or ":".
    static const QRegularExpression portRe(QStringLiteral("(?:^|[,:])(\\d{1,5})$"));
    const auto m = portRe.match(c.peldany);
    if (m.hasMatch()) {
        const int p = m.captured(1).toInt();
        if (p > 0 && p < 65536) c.pgPort = p;
    }
    return c;
}

Kapcsolat::Kapcsolat(KapcsolatSzerep szerep, const QString &qtNev)
    : m_szerep(szerep), m_qtNev(qtNev), m_utasitasok(std::make_unique<UtasitasTar>())
{
}

Kapcsolat::~Kapcsolat()
{
    bontas();
    if (QSqlDatabase::contains(m_qtNev)) QSqlDatabase::removeDatabase(m_qtNev);
}

bool Kapcsolat::nyitva() const
{
    return QSqlDatabase::contains(m_qtNev) && db().isOpen();
}

void Kapcsolat::bontas()
{
    m_tranzakcio = false;
    if (m_adatok.szerver.motor == Motor::Sqlite) m_utasitasok->mindTorlese();
    if (QSqlDatabase::contains(m_qtNev)) {
        {
            QSqlDatabase d = db();
            if (d.isOpen()) d.close();
        }
        QSqlDatabase::removeDatabase(m_qtNev);
    }
    m_utasitasok->mindTorlese();
}

void SqliteFuggvenyekBeallitasa(sqlite3 *h)
{
    sqlite3_create_collation(h, "HU", SQLITE_UTF8, nullptr, huOsszehasonlitas);
    sqlite3_create_function(h, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, huLike, nullptr, nullptr);
    sqlite3_create_function(h, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, huLike, nullptr, nullptr);
    sqlite3_create_function(h, "FORINTOSSZEG", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, forintOsszegLepes, forintOsszegVeg);
    sqlite3_create_function(h, "FORINTERTEK", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, forintErtek, nullptr, nullptr);
    NaploSqliteFuggvenyekBeallitasa(h);
}

bool Kapcsolat::kapcsolodas(const KapcsolatAdatok &adatok, const QString &adatbazis, QString *hiba)
{
    bontas();
    m_naploGeneracio = 0;
    m_taroloHiba.clear();
    m_adatok = adatok;
    m_adatbazis = adatbazis;

    if (adatok.szerver.motor == Motor::Sqlite) {
        QString fajl;
        if (m_szerep == KapcsolatSzerep::Szerver) {
            // The "server" of the embedded engine is its data folder.
            if (adatok.adatmappa.trimmed().isEmpty() || !AdatmappaLetrehozas(adatok.adatmappa)
                || !QFileInfo(adatok.adatmappa).isWritable()) {
                if (hiba) *hiba = QStringLiteral("Az adatmappa nem érhető el: ") + adatok.adatmappa;
                return false;
            }
            AdatFajlJogokSzukitese(adatok.adatmappa, QString());
            fajl = QStringLiteral(":memory:");
        } else {
            if (!ErvenyesAdatbazisNev(adatbazis)) {
                if (hiba) *hiba = QStringLiteral("Érvénytelen adatbázisnév: ") + adatbazis;
                return false;
            }
            fajl = AdatbazisFajl(adatok.adatmappa, adatbazis);
            if (!QFileInfo::exists(fajl)) {
                if (hiba) *hiba = QStringLiteral("Az adatbázis nem létezik: ") + adatbazis;
                return false;
            }
            AdatFajlJogokSzukitese(adatok.adatmappa, fajl);
        }
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_qtNev);
        d.setDatabaseName(fajl);
        d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!d.open()) {
            if (hiba) *hiba = d.lastError().text();
            d = QSqlDatabase();
            bontas();
            return false;
        }
    } else {
        QString nev = m_szerep == KapcsolatSzerep::Szerver ? QStringLiteral("postgres") : adatbazis;
        if (m_szerep != KapcsolatSzerep::Szerver && !ErvenyesAdatbazisNev(nev)) {
            if (hiba) *hiba = QStringLiteral("Érvénytelen adatbázisnév: ") + nev;
            return false;
        }
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_qtNev);
        d.setHostName(adatok.szerver.pgHoszt);
        d.setPort(adatok.szerver.pgPort);
        d.setDatabaseName(pgKapcsolatNev(nev));
        d.setUserName(adatok.felhasznalo);
        d.setPassword(adatok.jelszo);
        QString appNev = QStringLiteral("Zsebkassza ") + adatok.szamitogep;
        appNev.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")));
        d.setConnectOptions(QStringLiteral("connect_timeout=10;application_name='%1'").arg(appNev.left(60)));
        if (!d.open()) {
            if (hiba) *hiba = d.lastError().text();
            d = QSqlDatabase();
            bontas();
            return false;
        }
    }
    if (!beallitas(hiba)) {
        // An embedded file that cannot be set up for the storage's sake (no
        // writes taken, no room) is told as such, with the file and the cause.
        if (motor() == Motor::Sqlite && !fajl().isEmpty()) {
            sqlite3 *h = sqliteKezelo(db());
            const std::optional<TaroloOk> ok = pontositva(utolsoTaroloOk(h), h, h ? sqlite3_extended_errcode(h) : 0, fajl());
            if (ok) m_taroloHiba = TaroloHibaSzoveg(fajl(), ok->ok, ok->teendo);
        }
        bontas();
        return false;
    }
    return true;
}

bool Kapcsolat::ujrakapcsolodas(QString *hiba)
{
    const KapcsolatAdatok a = m_adatok;
    const QString n = m_adatbazis;
    return kapcsolodas(a, n, hiba);
}

bool Kapcsolat::beallitas(QString *hiba)
{
    QSqlDatabase d = db();
    if (motor() == Motor::Sqlite) {
        sqlite3 *h = sqliteKezelo(d);
        if (!h) {
            if (hiba) *hiba = QStringLiteral("SQLite kezelő nem érhető el.");
            return false;
        }
        SqliteFuggvenyekBeallitasa(h);
        if (m_szerep != KapcsolatSzerep::Szerver) {
            QSqlQuery q(d);
            for (const char *p : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=OFF"}) {
                if (!q.exec(QString::fromLatin1(p))) {
                    if (hiba) *hiba = q.lastError().text();
                    return false;
                }
            }
            if (!rendezesVerzioEllenorzes(d, hiba)) return false;
        }
        return true;
    }
    QSqlQuery q(d);
    q.exec(QStringLiteral("SET client_min_messages = warning"));
    // The program's tables are in public, whatever search path the role was given (a user may set her own), and
    // temporary tables come last.
    if (!q.exec(QStringLiteral("SET search_path = public, pg_temp"))) {
        if (hiba) *hiba = q.lastError().text();
        return false;
    }
    if (!m_adatok.szerepkor.isEmpty() && !q.exec(QStringLiteral("SET ROLE ") + IdezettAzonosito(m_adatok.szerepkor))) {
        if (hiba) *hiba = q.lastError().text();
        return false;
    }
    if (m_szerep == KapcsolatSzerep::Szerver) return true;
    // The collations every text column uses: hu_ci compares without letter case
    // and sorts in Hungarian order; hu_det is its deterministic twin for LIKE.
    const struct { const char *nev; const char *sql; } koll[] = {
        {"hu_ci", "CREATE COLLATION IF NOT EXISTS hu_ci (provider = icu, locale = 'hu-u-ks-level2', deterministic = false)"},
        {"hu_det", "CREATE COLLATION IF NOT EXISTS hu_det (provider = icu, locale = 'hu')"},
    };
    for (const auto &k : koll) {
        q.prepare(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = ? AND collnamespace = 'public'::regnamespace"));
        q.addBindValue(QString::fromLatin1(k.nev));
        if (q.exec() && q.next()) continue;
        if (!q.exec(QString::fromLatin1(k.sql))) {
            // Another workstation may have created it at the same moment.
            q.prepare(QStringLiteral("SELECT 1 FROM pg_collation WHERE collname = ?"));
            q.addBindValue(QString::fromLatin1(k.nev));
            if (!(q.exec() && q.next())) {
                if (hiba) *hiba = q.lastError().text();
                return false;
            }
        }
    }
    return true;
}

bool Kapcsolat::kapcsolatElveszett() const
{
    if (motor() != Motor::Postgres || !QSqlDatabase::contains(m_qtNev)) return false;
    PGconn *c = pgKezelo(db());
    return !c || PQstatus(c) == CONNECTION_BAD;
}

sqlite3 *Kapcsolat::nativSqlite() const
{
    return QSqlDatabase::contains(m_qtNev) ? zsk::sqliteKezelo(db()) : nullptr;
}

pg_conn *Kapcsolat::nativPg() const
{
    return QSqlDatabase::contains(m_qtNev) ? zsk::pgKezelo(db()) : nullptr;
}

QString Kapcsolat::fajl() const
{
    if (motor() != Motor::Sqlite || m_szerep == KapcsolatSzerep::Szerver || m_adatbazis.isEmpty()) return QString();
    return AdatbazisFajl(m_adatok.adatmappa, m_adatbazis);
}

void Kapcsolat::fajlEllenorzes() const
{
    if (fajl().isEmpty()) return;
    if (athelyezve(sqliteKezelo(db()))) sqliteHibaDobas(SQLITE_READONLY_DBMOVED, QString());
}

void Kapcsolat::sqliteHibaDobas(int kod, const QString &szoveg) const
{
    sqlite3 *h = sqliteKezelo(db());
    std::optional<TaroloOk> ok = utolsoTaroloOk(h);
    // The handle may have moved on; the code the statement failed with still tells.
    if (!ok && !athelyezve(h)) ok = taroloOk(kod, 0);
    ok = pontositva(ok, h, kod, fajl());
    if (ok && !fajl().isEmpty()) throw AdatbazisHiba(TaroloHibaSzoveg(fajl(), ok->ok, ok->teendo), kod, false, true);
    throw AdatbazisHiba(szoveg, kod, false);
}

void Kapcsolat::utasitasKezdes(const QString &sql)
{
    // A rollback writes nothing to the file and must always run, or the
    // connection would stay inside the broken transaction.
    const bool visszavonas = sql == QLatin1String("ROLLBACK");
    if (!visszavonas)
        if (const AdatbazisHiba *h = MegszakadtMuvelet()) throw *h;
    if (!visszavonas) naploKornyezetAtadas();
    if (utasitasElott) utasitasElott(*this, sql);
    if (!visszavonas) fajlEllenorzes();
}

void Kapcsolat::naploKornyezetAtadas()
{
    // The server's triggers read who works where from the session's settings.
    // They are set between transactions only: a rollback would take them back.
    if (motor() != Motor::Postgres || m_szerep == KapcsolatSzerep::Szerver) return;
    const int generacio = NaploKornyezetGeneracio();
    if (generacio == m_naploGeneracio) return;
    PGconn *c = pgKezelo(db());
    if (!c || PQtransactionStatus(c) != PQTRANS_IDLE) return;
    const NaploKornyezet nk = NaploKornyezetLekerdezes();
    const QString sql = QStringLiteral("SELECT set_config('zsk.felhasznalo', ?, false), set_config('zsk.gep', ?, false), "
                                       "set_config('zsk.ceg', ?, false)");
    if (utasitasElott) utasitasElott(*this, sql);
    QSqlQuery q(db());
    if (!q.prepare(sql)) hibaDobas(q.lastError(), sql);
    q.addBindValue(nk.felhasznalo.isNull() ? QStringLiteral("") : nk.felhasznalo);
    q.addBindValue(nk.gep.isNull() ? QStringLiteral("") : nk.gep);
    q.addBindValue(nk.ceg.isNull() ? QStringLiteral("") : nk.ceg);
    if (!q.exec()) hibaDobas(q.lastError(), sql);
    m_naploGeneracio = generacio;
}

void Kapcsolat::hibaDobas(const QSqlError &e, const QString &sql) const
{
    Q_UNUSED(sql);
    bool ok = false;
    int kod = e.nativeErrorCode().toInt(&ok);
    if (!ok) kod = static_cast<int>(e.type());
    QString szoveg = e.databaseText().trimmed();
    if (szoveg.isEmpty()) szoveg = e.text();
    if (motor() == Motor::Sqlite) sqliteHibaDobas(kod, szoveg);
    // The server ending the session (classes 08 and 57P) is a lost connection
    // even while libpq still reports the connection as open.
    const QString allapot = e.nativeErrorCode();
    const bool elveszett = kapcsolatElveszett()
        || (motor() == Motor::Postgres && (allapot.startsWith(QStringLiteral("08")) || allapot.startsWith(QStringLiteral("57P"))));
    AdatbazisHiba h(szoveg, kod, elveszett);
    if (motor() == Motor::Postgres) h.allapotBeallitas(allapot);
    // 42501 on a database of the installation: the login of the signed-in user
    // has no right to this. On the administrative connection it is the server
    // operation's own answer (a setting only a superuser may read).
    // The class ZS is the program's own rules kept by the server, with their own texts.
    if (motor() == Motor::Postgres && m_szerep != KapcsolatSzerep::Szerver && (allapot == u"42501" || allapot.startsWith(QStringLiteral("ZS"))))
        h.jogosultsagHianyJelzes(allapot.startsWith(QStringLiteral("ZS")));
    throw h;
}

namespace {

// Qt binds a null text as NULL; the program means an empty text by it.
QVariant kotottErtek(const QVariant &v)
{
    if (v.metaType().id() == QMetaType::QString && static_cast<const QString *>(v.constData())->isNull()) return QStringLiteral("");
    return v;
}

// The column type the embedded engine's driver gives a declared type; none
// for a column that is an expression.
QMetaType sqliteOszlopTipus(const char *deklaralt)
{
    if (!deklaralt || !*deklaralt) return QMetaType();
    const QByteArray t = QByteArray(deklaralt).toLower();
    if (t == "integer" || t == "int") return QMetaType::fromType<int>();
    if (t == "double" || t == "float" || t == "real" || t.startsWith("numeric")) return QMetaType::fromType<double>();
    if (t == "blob") return QMetaType::fromType<QByteArray>();
    if (t == "boolean" || t == "bool") return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

// The columns of a statement: names, types and tables as the driver gives them.
QSqlRecord sqliteRekord(sqlite3_stmt *st)
{
    QSqlRecord r;
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        const char *tabla = sqlite3_column_table_name(st, i);
        r.append(QSqlField(QString::fromUtf8(sqlite3_column_name(st, i)).remove(u'"'), sqliteOszlopTipus(sqlite3_column_decltype(st, i)),
                           tabla ? QString::fromUtf8(tabla).remove(u'"') : QString()));
    }
    return r;
}

// One cell as the embedded engine's driver reads it.
QVariant sqliteErtek(sqlite3_stmt *st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: return QByteArray(static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
    default: return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
    }
}

// A bound value that stores NULL, as the drivers tell it.
bool nullErtek(const QVariant &v)
{
    if (v.isNull()) return true;
    switch (v.metaType().id()) {
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDate: return v.toDate().isNull();
    case QMetaType::QTime: return v.toTime().isNull();
    case QMetaType::QDateTime: return v.toDateTime().isNull();
    default: return false;
    }
}

} // namespace

QSqlQuery Kapcsolat::taroltFuttatas(const QString &sql, const QVariantList &ertekek)
{
    QSqlDatabase d = db();
    UtasitasTar &tar = *m_utasitasok;
    const bool pg = motor() == Motor::Postgres;
    sqlite3 *h = pg ? nullptr : sqliteKezelo(d);
    PGconn *c = pg ? pgKezelo(d) : nullptr;
    const auto tranzakcioAllapot = [c] { return c ? PQtransactionStatus(c) : PQTRANS_UNKNOWN; };
    const auto lezaras = [&] {
        if (tranzakcioAllapot() == PQTRANS_IDLE || tranzakcioAllapot() == PQTRANS_INTRANS) tar.elvetettekLezarasa();
    };
    if (pg) lezaras();
    struct Futas {
        UtasitasTar::Utasitas &u;
        explicit Futas(UtasitasTar::Utasitas &x) : u(x) { u.fut = true; }
        ~Futas() { u.fut = false; }
    };
    for (int kiserlet = 0;; ++kiserlet) {
        UtasitasTar::Utasitas *u = tar.keres(sql);
        std::optional<UtasitasTar::Utasitas> egyszeri;
        if (!u) {
            UtasitasTar::Utasitas uj;
            uj.sql = sql;
            if (pg) {
                uj.q = std::make_shared<QSqlQuery>(d);
                // The rows come whole with the statement.
                uj.q->setForwardOnly(false);
                if (!uj.q->prepare(sql)) hibaDobas(uj.q->lastError(), sql);
            } else {
                const QByteArray utf8 = sql.toUtf8();
                sqlite3_stmt *st = nullptr;
                const char *maradek = nullptr;
                const int rc = sqlite3_prepare_v3(h, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &st, &maradek);
                uj.st.reset(st);
                if (rc != SQLITE_OK) sqliteHibaDobas(rc, QString::fromUtf8(sqlite3_errmsg(h)));
                if (!st || (maradek && !QByteArray(maradek).trimmed().isEmpty()))
                    throw AdatbazisHiba(QStringLiteral("Egy utasításban csak egy SQL parancs futhat."), SQLITE_MISUSE, false);
            }
            if (tar.van(sql)) {
                u = &egyszeri.emplace(std::move(uj));
            } else {
                u = &tar.berakas(std::move(uj));
                if (pg) lezaras();
            }
        }
        if (!pg) {
            Futas f(*u);
            sqlite3_stmt *st = u->st.get();
            if (sqlite3_bind_parameter_count(st) != ertekek.size())
                throw AdatbazisHiba(QStringLiteral("A paraméterek száma nem egyezik: ") + sql, SQLITE_RANGE, false);
            // The values the statement reads until its bindings are cleared:
            // texts where they lie, other values made texts of kept here.
            QVarLengthArray<QVariant, 32> kotottak;
            QVarLengthArray<QByteArray, 8> szovegek;
            kotottak.reserve(ertekek.size());
            struct Torles {
                sqlite3_stmt *st;
                ~Torles()
                {
                    sqlite3_reset(st);
                    sqlite3_clear_bindings(st);
                }
            } torles{st};
            for (int i = 0; i < int(ertekek.size()); ++i) {
                kotottak.append(kotottErtek(ertekek[i]));
                const QVariant &v = kotottak.back();
                int rc;
                if (nullErtek(v)) {
                    rc = sqlite3_bind_null(st, i + 1);
                } else {
                    switch (v.metaType().id()) {
                    case QMetaType::Int:
                    case QMetaType::Bool: rc = sqlite3_bind_int(st, i + 1, v.toInt()); break;
                    case QMetaType::UInt:
                    case QMetaType::LongLong: rc = sqlite3_bind_int64(st, i + 1, v.toLongLong()); break;
                    case QMetaType::Double: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
                    case QMetaType::QByteArray: {
                        const auto *b = static_cast<const QByteArray *>(v.constData());
                        rc = sqlite3_bind_blob(st, i + 1, b->constData(), int(b->size()), SQLITE_STATIC);
                        break;
                    }
                    case QMetaType::QString: {
                        const auto *t = static_cast<const QString *>(v.constData());
                        rc = sqlite3_bind_text16(st, i + 1, t->utf16(), int(t->size() * 2), SQLITE_STATIC);
                        break;
                    }
                    default: {
                        const QString t = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs)
                            : v.metaType().id() == QMetaType::QTime                 ? v.toTime().toString(QStringLiteral("hh:mm:ss.zzz"))
                                                                                    : v.toString();
                        szovegek.append(t.toUtf8());
                        rc = sqlite3_bind_text(st, i + 1, szovegek.back().constData(), int(szovegek.back().size()), SQLITE_STATIC);
                        break;
                    }
                    }
                }
                if (rc != SQLITE_OK) sqliteHibaDobas(rc, QString::fromUtf8(sqlite3_errmsg(h)));
            }
            QList<QVariant> cellak;
            int rc = sqlite3_step(st);
            const int oszlopok = sqlite3_column_count(st);
            for (; rc == SQLITE_ROW; rc = sqlite3_step(st))
                for (int i = 0; i < oszlopok; ++i) cellak.append(sqliteErtek(st, i));
            if (rc != SQLITE_DONE) {
                const QString szoveg = QString::fromUtf8(sqlite3_errmsg(h));
                sqliteHibaDobas(rc, szoveg);
            }
            const int valtozat = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
            if (u->valtozat != valtozat || u->rekord.count() != oszlopok) {
                u->rekord = sqliteRekord(st);
                u->valtozat = valtozat;
            }
            return QSqlQuery(new KeszSorok(d.driver(), sql, oszlopok > 0, u->rekord, std::move(cellak), sqlite3_changes(h)));
        }

        QSqlError hiba;
        {
            Futas f(*u);
            QSqlQuery &q = *u->q;
            for (qsizetype i = 0; i < ertekek.size(); ++i) q.bindValue(int(i), kotottErtek(ertekek[i]));
            if (!q.exec()) hiba = q.lastError();
        }
        if (!hiba.isValid()) {
            const QSqlQuery &q = *u->q;
            if (q.isSelect() && u->valtozat < 0) {
                u->rekord = q.record();
                u->valtozat = 0;
            }
            return QSqlQuery(new KolcsonSorok(d.driver(), sql, u->q, q.isSelect() ? u->rekord : QSqlRecord()));
        }
        // A plan made before another connection changed the columns of a
        // table, or a statement the session no longer has: prepared anew, and
        // run again where no transaction was broken by it.
        const QString allapot = hiba.nativeErrorCode();
        if (allapot == u"0A000" || allapot == u"26000") {
            if (!egyszeri) tar.elvetes(sql);
            if (kiserlet == 0 && tranzakcioAllapot() == PQTRANS_IDLE) continue;
        }
        hibaDobas(hiba, sql);
    }
}

QSqlQuery Kapcsolat::lekerdezes(const QString &sql, const QVariantList &ertekek)
{
    QSqlDatabase d = db();
    if (!d.isOpen()) throw AdatbazisHiba(QStringLiteral("Nincs kapcsolat az adatbázissal."), -1, motor() == Motor::Postgres);
    utasitasKezdes(sql);
    if (tarolhato(sql) && (motor() == Motor::Sqlite || !ertekek.isEmpty())) return taroltFuttatas(sql, ertekek);
    if (motor() == Motor::Postgres && semaValtozas(sql)) m_utasitasok->urites();
    QSqlQuery q(d);
    // Both drivers would read a forward-only result row by row, and a failure
    // half-way (a connection lost, a read error of the file) would end the
    // rows quietly as if there were no more: a short list shown as complete.
    // The rows come whole with the statement, so any failure is its own error.
    q.setForwardOnly(false);
    if (ertekek.isEmpty()) {
        // Without values the text goes as it is: the server engine cannot
        // prepare statements such as ALTER TABLE.
        if (!q.exec(sql)) hibaDobas(q.lastError(), sql);
        sorokBeolvasasa(q);
        return q;
    }
    if (!q.prepare(sql)) hibaDobas(q.lastError(), sql);
    for (const QVariant &v : ertekek) q.addBindValue(kotottErtek(v));
    if (!q.exec()) hibaDobas(q.lastError(), sql);
    sorokBeolvasasa(q);
    return q;
}

void Kapcsolat::sorokBeolvasasa(QSqlQuery &q) const
{
    // The server engine's driver has every row once the statement ran; the
    // embedded engine steps through them here, and a step that fails is an error.
    if (motor() != Motor::Sqlite || !q.isSelect()) return;
    q.last();
    if (q.lastError().isValid()) hibaDobas(q.lastError(), q.lastQuery());
    q.seek(-1);
}

QSqlQuery Kapcsolat::elokeszites(const QString &sql)
{
    QSqlDatabase d = db();
    if (!d.isOpen()) throw AdatbazisHiba(QStringLiteral("Nincs kapcsolat az adatbázissal."), -1, motor() == Motor::Postgres);
    utasitasKezdes(sql);
    QSqlQuery q(d);
    q.setForwardOnly(false);
    if (!q.prepare(sql)) hibaDobas(q.lastError(), sql);
    return q;
}

void Kapcsolat::futtatas(QSqlQuery &q, const QVariantList &ertekek)
{
    if (!db().isOpen()) throw AdatbazisHiba(QStringLiteral("Nincs kapcsolat az adatbázissal."), -1, motor() == Motor::Postgres);
    utasitasKezdes(q.lastQuery());
    for (qsizetype i = 0; i < ertekek.size(); ++i) q.bindValue(int(i), ertekek[i]);
    if (!q.exec()) hibaDobas(q.lastError(), q.lastQuery());
    sorokBeolvasasa(q);
}

int Kapcsolat::vegrehajtas(const QString &sql, const QVariantList &ertekek)
{
    QSqlQuery q = lekerdezes(sql, ertekek);
    return q.numRowsAffected();
}

QVariant Kapcsolat::egyErtek(const QString &sql, const QVariantList &ertekek)
{
    QSqlQuery q = lekerdezes(sql, ertekek);
    if (!q.next()) return {};
    QVariant v = q.value(0);
    if (!v.isValid()) v = QVariant(QMetaType::fromType<QString>());
    return v;
}

qint64 Kapcsolat::beszuras(const QString &sql, const QVariantList &ertekek)
{
    QSqlQuery q = lekerdezes(sql + QStringLiteral(" RETURNING ID"), ertekek);
    if (!q.next()) throw AdatbazisHiba(QStringLiteral("A beszúrt sor azonosítója nem érkezett meg."), -1, false);
    return q.value(0).toLongLong();
}

void Kapcsolat::koteg(const QString &szoveg)
{
    QSqlDatabase d = db();
    if (!d.isOpen()) throw AdatbazisHiba(QStringLiteral("Nincs kapcsolat az adatbázissal."), -1, motor() == Motor::Postgres);
    utasitasKezdes(szoveg);
    if (motor() == Motor::Postgres) {
        if (semaValtozas(szoveg)) m_utasitasok->urites();
        // A batch without parameters may hold several statements.
        QSqlQuery q(d);
        if (!q.exec(szoveg)) hibaDobas(q.lastError(), szoveg);
        return;
    }
    sqlite3 *h = sqliteKezelo(d);
    const QByteArray utf8 = szoveg.toUtf8();
    const char *p = utf8.constData();
    const char *vege = p + utf8.size();
    while (p < vege) {
        sqlite3_stmt *st = nullptr;
        const char *maradek = nullptr;
        int rc = sqlite3_prepare_v2(h, p, int(vege - p), &st, &maradek);
        if (rc != SQLITE_OK) sqliteHibaDobas(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)));
        if (st) {
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
            if (rc != SQLITE_DONE) {
                const QString e = QString::fromUtf8(sqlite3_errmsg(h));
                const int kiterjesztett = sqlite3_extended_errcode(h);
                sqlite3_finalize(st);
                sqliteHibaDobas(kiterjesztett, e);
            }
            sqlite3_finalize(st);
        }
        if (!maradek || maradek == p) break;
        p = maradek;
    }
}

bool Kapcsolat::probal(const QString &sql, const QVariantList &ertekek, QString *hiba)
{
    try {
        vegrehajtas(sql, ertekek);
        return true;
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        if (hiba) *hiba = e.szoveg();
        return false;
    }
}

void Kapcsolat::tranzakcioKezdes()
{
    if (m_tranzakcio) throw ZskHiba(QStringLiteral("Egymásba ágyazott tranzakció."));
    koteg(motor() == Motor::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    m_tranzakcio = true;
}

void Kapcsolat::jovahagyas()
{
    if (!m_tranzakcio) return;
    if (motor() == Motor::Postgres) {
        // The server answers COMMIT of a transaction a failed statement broke with
        // a silent rollback; the caller must hear that nothing was stored.
        PGconn *c = pgKezelo(db());
        if (c && PQtransactionStatus(c) == PQTRANS_INERROR) {
            visszavonas();
            throw AdatbazisHiba(QStringLiteral("A tranzakció egy korábbi hiba miatt nem hagyható jóvá, az adatok nem lettek elmentve."), -1,
                                kapcsolatElveszett());
        }
    }
    try {
        koteg(QStringLiteral("COMMIT"));
    } catch (...) {
        // A commit the embedded engine refused (its file gone, a full disk)
        // leaves the transaction open; nothing of it may stay.
        visszavonas();
        throw;
    }
    m_tranzakcio = false;
}

void Kapcsolat::visszavonas() noexcept
{
    if (!m_tranzakcio) return;
    m_tranzakcio = false;
    try {
        koteg(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // A lost connection has rolled back already.
    }
}

bool Kapcsolat::tablaLetezik(const QString &tabla)
{
    if (tabla.trimmed().isEmpty()) return false;
    const QString sql = motor() == Motor::Sqlite
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
        : QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = 'public' "
                         "AND lower(table_name) = lower(?)");
    return egyErtek(sql, {tabla.trimmed()}).isValid();
}

QStringList Kapcsolat::tablak()
{
    const QString sql = motor() == Motor::Sqlite
        ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")
        : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                         "AND table_type = 'BASE TABLE' ORDER BY table_name");
    QSqlQuery q = lekerdezes(sql);
    QStringList r;
    while (q.next()) r << q.value(0).toString().toUpper();
    return r;
}

QStringList Kapcsolat::mezok(const QString &tabla)
{
    const QString sql = motor() == Motor::Sqlite
        ? QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid")
        : QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = 'public' "
                         "AND lower(table_name) = lower(?) ORDER BY ordinal_position");
    QSqlQuery q = lekerdezes(sql, {motor() == Motor::Sqlite ? tabla.toUpper() : tabla});
    QStringList r;
    while (q.next()) r << q.value(0).toString().toUpper();
    return r;
}

bool Kapcsolat::mezoLetezik(const QString &tabla, const QString &mezo)
{
    try {
        return mezok(tabla).contains(mezo.toUpper());
    } catch (const AdatbazisHiba &) {
        KapcsolatVesztesTovabb();
        return false;
    }
}

int Kapcsolat::mezoHossz(const QString &tabla, const QString &mezo)
{
    try {
        if (motor() == Motor::Sqlite) {
            const QVariant t = egyErtek(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                                        {tabla.toUpper(), mezo});
            if (!t.isValid()) return -1;
            static const QRegularExpression re(QStringLiteral("\\((\\d+)\\)"));
            const auto m = re.match(t.toString());
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        }
        const QVariant v = egyErtek(QStringLiteral(
            "SELECT coalesce(character_maximum_length, numeric_precision) FROM information_schema.columns "
            "WHERE table_schema = 'public' AND lower(table_name) = lower(?) AND lower(column_name) = lower(?)"),
            {tabla, mezo});
        return v.isValid() && !v.isNull() ? v.toInt() : -1;
    } catch (const AdatbazisHiba &) {
        KapcsolatVesztesTovabb();
        return -1;
    }
}

QString Kapcsolat::like(const QString &oszlop) const
{
    Azonosito(SzovegUtan(oszlop, u'.'));
    if (motor() == Motor::Sqlite) return oszlop + QStringLiteral(" LIKE ? ESCAPE '\\'");
    return oszlop + QStringLiteral(" COLLATE hu_det ILIKE ? ESCAPE '\\'");
}

QString Kapcsolat::ev(const QString &oszlop) const
{
    Azonosito(SzovegUtan(oszlop, u'.'));
    if (motor() == Motor::Sqlite) return QStringLiteral("CAST(substr(%1, 1, 4) AS INTEGER)").arg(oszlop);
    return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) AS INTEGER)").arg(oszlop);
}

QString Kapcsolat::zarolas() const
{
    return motor() == Motor::Postgres ? QStringLiteral(" FOR UPDATE") : QString();
}

} // namespace zsk
