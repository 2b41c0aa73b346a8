#include "peldaadat.h"
#include "generator.h"

#include "db/naplo.h"
#include "db/sema.h"

#include <QSqlQuery>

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

PeldaAdatbazis::PeldaAdatbazis(int n, int penztarak, bool naplozva)
{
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
            q = QSqlQuery();
            for (const QString &t : triggerek) m.ceges().koteg(QStringLiteral("DROP TRIGGER ") + Azonosito(t));
        }
        BizonylatGeneralas(m.ceges(), {.bizonylatok = n, .evek = 10, .kezdoEv = 2015, .penztarak = penztarak});
        NaploEllenorzes(m.ceges(), false);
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
