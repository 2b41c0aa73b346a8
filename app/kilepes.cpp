#include "kilepes.h"

#include "admin/cegek.h"
#include "admin/cegmentes.h"
#include "db/beallitasok.h"
#include "db/ora.h"
#include "db/szoveg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSysInfo>

#include <utility>
#include <vector>

namespace zsk {

QString AutomataMentesMappa()
{
    return HelyiBeallitas(KilepesBeallitas::Utvonal(), AutomataMentesAlapMappa());
}

QString AutomataMentesFajlnev(const QString &cegnev, const QDate &nap, int cegId)
{
    // Thinning rebuilds past names through this function, so after a change of the pattern the
    // files with old names are neither counted nor removed. ID 7 gives a name ending in "_7.grm".
    return QStringLiteral("automata_mentés_zs_kasszak_") + MentesNevResz(cegnev) + u'_' + DatumSzamjegyek(nap)
         + (cegId > 0 ? u'_' + QString::number(cegId) : QString()) + QStringLiteral(".grm");
}

bool MentesKiszolgalon(const KapcsolatAdatok &a)
{
    if (a.szerver.motor == Motor::Sqlite) return true;
    const QString h = a.szerver.pgHoszt.trimmed().toLower();
    // No host or a socket folder: the client library's local connection.
    if (h.isEmpty() || h.startsWith(u'/')) return true;
    if (h == u"localhost" || h.startsWith(QStringLiteral("127.")) || h == u"::1" || h == u"[::1]") return true;
    // This computer by its own name, short or with its domain.
    const QString sajat = QSysInfo::machineHostName().trimmed().toLower();
    // The dot keeps longer names from matching: on a computer called "iroda" the host
    // "iroda.local" counts as local, "iroda2" does not.
    return !sajat.isEmpty() && (h == sajat || h.startsWith(sajat + u'.'));
}

void Automatamentes(Munkamenet &m, int cegId)
{
    try {
        const int mod = HelyiBeallitas(KilepesBeallitas::Mod(), QStringLiteral("1")).trimmed().toInt();
        if (mod == 0 || !MentesKiszolgalon(m.modul.adatok)) return;
        // Backups are the administrator's: a user's own role reads only what that user may.
        if (m.modul.szerepkorModban() && m.be.felhasznaloId != 1) return;
        const QString mappa = AutomataMentesMappa();
        // The default folder lies in the user's data location, which may not exist yet.
        if (!QFileInfo(mappa).isDir() && !QDir().mkpath(mappa)) return;
        QString cegnev;
        int sajatSor = 0;
        // Companies whose names agree in the part the file name keeps: the
        // first of them (lowest ID) has the plain names, the others their ID too.
        bool utkozik = false;
        {
            std::vector<std::pair<int, QString>> korabbiak;
            QSqlQuery q = m.rendszer().lekerdezes(QStringLiteral("SELECT ID, CEGNEV FROM CEGEK ORDER BY ID"));
            while (q.next()) {
                const int id = q.value(0).toInt();
                if (id == cegId) {
                    cegnev = q.value(1).toString();
                    ++sajatSor;
                } else if (id < cegId) {
                    korabbiak.emplace_back(id, q.value(1).toString());
                }
            }
            if (sajatSor != 1) return;
            const QString resz = MentesNevResz(cegnev).toCaseFolded();
            for (const auto &[id, nev] : korabbiak) utkozik = utkozik || MentesNevResz(nev).toCaseFolded() == resz;
        }
        const int nevAzonosito = utkozik ? cegId : 0;
        const QDate ma = ora().ma();
        const QDir d(mappa);
        const QString fajl = d.filePath(AutomataMentesFajlnev(cegnev, ma, nevAzonosito));
        if (QFileInfo::exists(fajl) && mod != 2) return;
        if (!AdatbazisMentes(m.modul, fajl, false, cegId, true)) return;
        const int hatar = HelyiBeallitas(KilepesBeallitas::MaxFajlok(), QStringLiteral("5")).trimmed().toInt();
        if (hatar <= 0) return;
        // The newest files stay; days older than a year are never looked at.
        int db = 1;
        for (int nap = 1; nap <= 365; ++nap) {
            const QString f = d.filePath(AutomataMentesFajlnev(cegnev, ma.addDays(-nap), nevAzonosito));
            if (!QFileInfo::exists(f)) continue;
            if (++db > hatar) {
                QFile::remove(f);
                QFile::remove(InfoFajlUt(f));
            }
        }
    } catch (const std::exception &) {
        // The automatic backup never stops leaving or switching.
    }
}

bool MentesEmlekezteto(Munkamenet &m)
{
    if (!m.rendszer().nyitva()) return false;
    const int napok = HelyiBeallitas(KilepesBeallitas::FigyelmeztetesNap(), QStringLiteral("7")).trimmed().toInt();
    if (napok <= 0) return false;
    QDateTime utolso;
    try {
        QSqlQuery q = m.rendszer().lekerdezes(QStringLiteral("SELECT UTOLSOMENTES FROM CEGEK WHERE ID = ?"), {m.be.cegId});
        if (q.next()) utolso = IdopontErtek(q.value(0));
    } catch (const AdatbazisHiba &e) {
        KapcsolatVesztesTovabb();
        return false;
    }
    // Never backed up counts from day 0, so the reminder always comes.
    if (utolso.isValid() && utolso.date().daysTo(ora().ma()) < napok) return false;
    const QString z = utolso.isValid() ? QStringLiteral("\r\rAz utolsó mentés dátuma: ") + IdopontSzoveg(utolso) : QString();
    const QString visszaallithato = QStringLiteral("A mentésállomány alapján a jelenlegi állapot a későbbiekben bármikor visszaállítható!");
    if (!m.be.rendszergazda()) {
        Figyelmeztetes(QStringLiteral("Értesítse a Rendszergazdát, hogy készítsen biztonsági mentést a program adatairól!\r") + visszaallithato + z);
        return false;
    }
    if (!MentesKiszolgalon(m.modul.adatok)) {
        Figyelmeztetes(m.modul.adatok.szerver.gep + QStringLiteral(" nevű kiszolgáló gépre bejelentkezve készítsen biztonsági mentést a program adatairól!\r")
                       + visszaallithato + z);
        return false;
    }
    return Kerdes(QStringLiteral("A programból történő kilépés előtt készítsen adatairól biztonsági mentést!\r") + visszaallithato + z
                      + QStringLiteral("\r\rKívánja megnyitni a mentés elkészítésére szolgáló ablakot?"),
                  QStringLiteral("Kérdés"));
}

bool KilepesMentes(Munkamenet &m, const std::function<void()> &cegekMegnyitasa)
{
    // Comes before the reminder because that may end with the program staying open; the copy has
    // been attempted by then in either case.
    Automatamentes(m, m.be.cegId);
    if (!MentesEmlekezteto(m)) return true;
    if (cegekMegnyitasa) cegekMegnyitasa();
    return false;
}

} // namespace zsk
