/*
 * Builds a benchmark database in two stages. If the cache holds no file for this voucher and desk
 * count, a short-lived module generates one and closes it; the file is then copied into a
 * temporary folder and opened through the member module. Each early return leaves rendben() false,
 * and the module may then not exist, so callers must ask rendben() before modul() or ceges().
 */
#include "peldaadat.h"
#include "generator.h"

#include "db/sema.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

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

PeldaAdatbazis::PeldaAdatbazis(int n, int penztarak)
{
    // For 10 000 vouchers on 20 desks the folder ends in v1-10000-20. A file found there is used
    // as it is, so changed generated data needs another folder name.
    const QString gyorsito = QDir::tempPath() + QStringLiteral("/zsk-bench-cache/v1-%1-%2").arg(n).arg(penztarak);
    const QString forras = AdatbazisFajl(gyorsito, kNev);
    if (!QFile::exists(forras)) {
        QDir(gyorsito).removeRecursively();
        QDir().mkpath(gyorsito);
        AdatModul m;
        modulBeallitas(m, gyorsito);
        if (!AdatbazisMegnyitas(m, m.ceges(), kNev) || !CegesTablakEllenorzese(m.ceges(), {}, true)) return;
        BizonylatGeneralas(m.ceges(), {.bizonylatok = n, .evek = 10, .kezdoEv = 2015, .penztarak = penztarak});
        // Only the main file is copied later, so what is still in the write-ahead log must be
        // folded into it.
        m.ceges().koteg(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        m.ceges().koteg(QStringLiteral("ANALYZE"));
        m.ceges().bontas();
    }
    m_dir = std::make_unique<QTemporaryDir>();
    if (!QFile::copy(forras, AdatbazisFajl(m_dir->path(), kNev))) return;
    m_modul = std::make_unique<AdatModul>();
    modulBeallitas(*m_modul, m_dir->path());
    if (!AdatbazisMegnyitas(*m_modul, m_modul->ceges(), kNev)) return;
    m_penztar = m_modul->ceges().egyErtek(QStringLiteral("SELECT ID FROM PENZTARAK WHERE MEGNEVEZES = ?"), {QStringLiteral("Főpénztár")}).toInt();
    m_rendben = m_penztar > 0;
}

} // namespace zsk
