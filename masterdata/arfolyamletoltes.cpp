#include "arfolyamletoltes.h"
#include "arfolyamoldal.h"

#include "db/beallitasok.h"
#include "db/jogok.h"
#include "db/rekord.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>

namespace zsk {

NetkapoLetolto::NetkapoLetolto(QString programMappa)
    : m_program(QDir(programMappa).filePath(QStringLiteral("SSL/netkapo")))
{
}

void NetkapoLetolto::letoltes(const QString &cim, const QString &fajl)
{
    QProcess p;
    p.setProgram(m_program);
    QStringList args{QStringLiteral("FILE:") + fajl, QStringLiteral("URL:") + cim};
    const QString kapcs = RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("Letöltés kapcsolódási időkorlát"), QStringLiteral("15"));
    const QString teljes = RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("Letöltés időkorlát"), QStringLiteral("60"));
    args << QStringLiteral("CONNECTTIMEOUT:") + kapcs << QStringLiteral("TIMEOUT:") + teljes;
    args << tovabbiArgumentumok;
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop hurok;
    QObject::connect(&p, &QProcess::finished, &hurok, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &hurok, [&hurok](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) hurok.quit();
    });
    p.start();
    // The windows keep painting while the helper works; its own time limits end the wait.
    if (p.state() != QProcess::NotRunning) hurok.exec(QEventLoop::ExcludeUserInputEvents);
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(2000);
    }
}

QString MnbSzerver()
{
    return RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("MNB cím"), QStringLiteral("https://www.mnb.hu"));
}

QString ArfolyamMentesHelye(const QString &programMappa)
{
    const QString beallitott = RegOlvasas(Hatokor::Felhasznalo, QStringLiteral("ArfolyamImport"), QStringLiteral("Mentés helye")).trimmed();
    if (!beallitott.isEmpty()) return beallitott;
    if (!programMappa.isEmpty() && QFileInfo(programMappa).isWritable()) return programMappa;
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
}

QStringList ArfolyamDevizak(Kapcsolat &ceges)
{
    QStringList r;
    QSqlQuery q = ceges.lekerdezes(QStringLiteral("SELECT DISTINCT PENZNEM FROM PENZTARAK ORDER BY PENZNEM"));
    while (q.next()) {
        const QString d = q.value(0).toString().trimmed().toUpper();
        if (d.isEmpty() || d == u"FT" || d == u"HUF" || r.contains(d)) continue;
        r << d;
    }
    return r;
}

int ArfolyamTarolas(Kapcsolat &ceges, const QByteArray &oldal)
{
    const ArfolyamTabla t = ArfolyamOldalErtelmezes(oldal);
    if (t.hibasEgyseg) return -1;
    int uj = 0;
    Tranzakcio tr(ceges);
    for (const ArfolyamNap &nap : t.napok) {
        if (!nap.datum.isValid()) continue;
        for (size_t c = 0; c < t.oszlopok.size(); ++c) {
            const ArfolyamOszlop &o = t.oszlopok[c];
            if (o.kod.isEmpty() || !(nap.ertekek[c] > 0)) continue;
            if (RekordokSzama(ceges, QStringLiteral("ID"), QStringLiteral("ARFOLYAM"), QStringLiteral("DEVIZANEM = ? AND DATUM = ?"),
                              {o.kod, nap.datum}) > 0)
                continue;
            // Another workstation may store the same rate meanwhile: the unique index keeps one.
            uj += ceges.vegrehajtas(QStringLiteral("INSERT INTO ARFOLYAM (DEVIZANEM, DATUM, ERTEK) VALUES (?, ?, ?) ON CONFLICT DO NOTHING"),
                                    {o.kod.left(3), nap.datum, nap.ertekek[c] / o.egyseg});
        }
    }
    tr.jovahagyas();
    return uj;
}

bool ArfolyamLetoltes(Munkamenet &m, int ev, bool csendes, Letolto &letolto, const AllapotSor &l)
{
    Homokora h;
    AllapotIras(l, QStringLiteral("MNB árfolyamok letöltése internetről..."));
    const QStringList devizak = ArfolyamDevizak(m.ceges());
    if (devizak.isEmpty()) return false;
    const QString cim = ArfolyamKeres(MnbSzerver(), ev, devizak);
    const QString mappa = ArfolyamMentesHelye(m.programMappa);
    const QString fajl = QDir(mappa).filePath(QStringLiteral("arfolyam%1.htm").arg(ev));
    QFile::remove(fajl);
    letolto.letoltes(cim, fajl);
    if (!QFileInfo::exists(fajl)) {
        if (!csendes)
            Figyelmeztetes(QStringLiteral("Az árfolyam frissítéshez szükséges fájl letöltése nem sikerült!\r\rLehetséges okok:\r"
                                          "- nincs aktív internetkapcsolat\r- a számítógép tűzfala blokkolja a kapcsolódást\r"
                                          "- a weboldal (")
                           + cim + QStringLiteral(") nem elérhető\r- a ") + mappa
                           + QStringLiteral(" könyvtárba nem rendelkezik írási jogosultsággal\r"
                                            "- az Internet Explorer böngésző Kapcsolat nélküli módba van állítva"));
        return false;
    }
    int uj = 0;
    QFile f(fajl);
    if (!f.open(QIODevice::ReadOnly)) {
        if (!csendes)
            Figyelmeztetes(QStringLiteral("Az árfolyam frissítés a letöltött táblázat alapján nem lehetséges!\rA ") + fajl
                           + QStringLiteral(" fájl sérült, vagy formátuma nem megfelelő!"));
    } else {
        const QByteArray oldal = f.readAll();
        f.close();
        try {
            uj = ArfolyamTarolas(m.ceges(), oldal);
        } catch (const AdatbazisHiba &e) {
            QFile::remove(fajl);
            if (csendes && !e.kapcsolatMegszakadt()) return false;
            throw;
        }
        if (uj < 0) {
            uj = 0;
            if (!csendes)
                Figyelmeztetes(QStringLiteral("Az árfolyam frissítés a letöltött táblázat alapján nem lehetséges!\rA ") + fajl
                               + QStringLiteral(" fájl sérült, vagy formátuma nem megfelelő!"));
        }
    }
    QFile::remove(fajl);
    return uj > 0;
}

bool ArfolyamLetoltesKezi(Munkamenet &m, int ev, Letolto &letolto, const AllapotSor &l)
{
    if (!JogEllenorzes(m, Jog::ArfolyamUj())) return false;
    if (RekordokSzama(m.ceges(), QStringLiteral("ID"), QStringLiteral("PENZTARAK"), QStringLiteral("PENZNEM <> 'Ft' AND PENZNEM <> 'HUF'")) == 0) {
        Figyelmeztetes(QStringLiteral("A pénztárakhoz rendelt pénznemek között nem található külföldi valutanem, így az árfolyamok frissítése nem lehetséges!"));
        return false;
    }
    if (ev <= 0) {
        Figyelmeztetes(QStringLiteral("Kérem, válassza ki a tárgyévet!"));
        return false;
    }
    if (!ArfolyamLetoltes(m, ev, false, letolto, l)) return false;
    Tajekoztatas(QStringLiteral("Az árfolyamok frissítése sikeresen befejeződött!"));
    return true;
}

} // namespace zsk
