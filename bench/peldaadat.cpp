/*
 * Builds, caches and opens the voucher databases the benchmarks run on. The embedded sample is
 * generated on first use, and later runs only copy the cached file into a temporary folder and
 * open the copy. The server sample is worked on in place and refilled only when its voucher count
 * is off. MotorMinta puts either one behind a single module pointer.
 */
#include "peldaadat.h"
#include "generator.h"

#include "db/naplo.h"
#include "db/sema.h"

#include <QSqlQuery>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace zsk {

namespace {

const QString kNev = QStringLiteral("zs_kasszak_Bench");

void modulBeallitas(AdatModul &m, const QString &mappa)
{
    m.adatok.szamitogep = QStringLiteral("BENCH");
    m.adatok.szerver = SzerverNormalizalas(QString(), m.adatok.szamitogep);
    m.adatok.adatmappa = mappa;
}

} // namespace

PeldaAdatbazis::PeldaAdatbazis(int n, int penztarak, bool naplozva)
{
    // The folder name is the cache key: 100000 vouchers on one desk with the log give
    // v2-100000-1-naplo. An existing file is used unchecked, so different generated data needs a
    // different name here.
    const QString gyorsito =
        QDir::tempPath() + QStringLiteral("/zsk-bench-cache/v2-%1-%2%3").arg(n).arg(penztarak).arg(naplozva ? QStringLiteral("-naplo") : QString());
    const QString forras = AdatbazisFajl(gyorsito, kNev);
    if (!QFile::exists(forras)) {
        QDir(gyorsito).removeRecursively();
        QDir().mkpath(gyorsito);
        AdatModul m;
        modulBeallitas(m, gyorsito);
        if (!AdatbazisMegnyitas(m, m.ceges(), kNev) || !CegesTablakEllenorzese(m.ceges(), {}, true)) return;
        if (!naplozva) {
            // The vouchers were there before the log: its triggers come after them.
            QStringList triggerek;
            QSqlQuery q = m.ceges().lekerdezes(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name <> 'NAPLO' "
                                                              "AND tbl_name <> 'NAPLO_UJ' AND substr(name, 1, 9) = 'TR_NAPLO_'"));
            while (q.next()) triggerek << q.value(0).toString();
            // Releases the finished SELECT so that nothing still reads sqlite_master while the
            // triggers are dropped.
            q = QSqlQuery();
            for (const QString &t : triggerek) m.ceges().koteg(QStringLiteral("DROP TRIGGER ") + Azonosito(t));
        }
        BizonylatGeneralas(m.ceges(), {.bizonylatok = n, .evek = 10, .kezdoEv = 2015, .penztarak = penztarak});
        NaploEllenorzes(m.ceges(), false);
        // Only the main database file is copied below, so pages still in the write-ahead log have
        // to be moved into it first.
        m.ceges().koteg(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        m.ceges().koteg(QStringLiteral("ANALYZE"));
        m.ceges().bontas();
    }
    // The folder member is declared before the module, so it is destroyed after it. An early
    // return from here on leaves rendben() false.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!QFile::copy(forras, AdatbazisFajl(m_dir->path(), kNev))) return;
    m_modul = std::make_unique<AdatModul>();
    modulBeallitas(*m_modul, m_dir->path());
    if (!AdatbazisMegnyitas(*m_modul, m_modul->ceges(), kNev)) return;
    m_penztar = PeldaPenztar(m_modul->ceges());
    m_rendben = m_penztar > 0;
}

int PeldaPenztar(Kapcsolat &k)
{
    // With no such desk the empty value converts to 0, which callers take as no sample.
    return k.egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK WHERE MEGNEVEZES = ?"), {QStringLiteral("Főpénztár")}).toInt();
}

bool PgBeallitva() { return !qEnvironmentVariableIsEmpty("ZSK_TESZT_PG_HOST"); }

KapcsolatAdatok PgPeldaAdatok()
{
    KapcsolatAdatok a;
    a.szamitogep = QStringLiteral("BENCH");
    // Host and port are joined as host\port; 5432 applies only when the port variable is unset.
    a.szerver = SzerverNormalizalas(qEnvironmentVariable("ZSK_TESZT_PG_HOST") + u'\\' + qEnvironmentVariable("ZSK_TESZT_PG_PORT", QStringLiteral("5432")),
                                    a.szamitogep);
    a.felhasznalo = qEnvironmentVariable("ZSK_TESZT_PG_USER");
    a.jelszo = qEnvironmentVariable("ZSK_TESZT_PG_PASS");
    return a;
}

std::unique_ptr<AdatModul> PgPeldaAdatbazis(int n, QString *adatbazis)
{
    if (!PgBeallitva()) return nullptr;
    auto m = std::make_unique<AdatModul>();
    m->adatok = PgPeldaAdatok();
    const QString nev = QStringLiteral("zs_kasszak_benchpg%1").arg(n);
    if (adatbazis) *adatbazis = nev;
    if (!AdatbazisMegnyitas(*m, m->ceges(), nev) || !CegesTablakEllenorzese(m->ceges(), {}, true)) return nullptr;
    // The count alone decides: 10001 vouchers found for 10000 means all are deleted and generated
    // again.
    if (m->ceges().egyErtek(QStringLiteral("SELECT count(*) FROM PENZMOZGASOK")).toInt() != n) {
        m->ceges().koteg(QStringLiteral("DELETE FROM PENZMOZGASOK"));
        BizonylatGeneralas(m->ceges(), {.bizonylatok = n, .evek = 10, .kezdoEv = 2015, .penztarak = 1});
        // PostgreSQL refuses VACUUM inside a transaction, so none may be open here.
        m->ceges().koteg(QStringLiteral("VACUUM ANALYZE"));
    }
    return m;
}

MotorMinta::MotorMinta(int n, bool szerver) : m_szerver(szerver)
{
    if (szerver) {
        m_pg = PgPeldaAdatbazis(n);
        // Borrowed pointer; m_pg or m_pelda owns the module.
        m_modul = m_pg.get();
        if (m_modul) m_penztar = PeldaPenztar(m_modul->ceges());
        return;
    }
    m_pelda = std::make_unique<PeldaAdatbazis>(n, 1);
    if (!m_pelda->rendben()) return;
    m_modul = &m_pelda->modul();
    m_penztar = m_pelda->elsoPenztar();
}

bool NyersParancs(Kapcsolat &k, const QByteArray &sql)
{
    if (k.motor() == Motor::Sqlite) return sqlite3_exec(k.nativSqlite(), sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    PGresult *r = PQexec(k.nativPg(), sql.constData());
    // A statement returning rows gives PGRES_TUPLES_OK and so counts as failed here; a null result
    // reads as a fatal error.
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    return ok;
}

} // namespace zsk
