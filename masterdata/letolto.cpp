/*
 * Fetches one address by running an outside helper program, waiting for it in a local event loop
 * and reading the file it leaves behind. `letoltes` carries the whole run, and each way it can
 * fail becomes a `hiba` value in the result. `megszakitas` reaches into that wait through
 * `m_folyamat` and `m_hurok`, which point at locals of `letoltes` and are set just for the time
 * the loop runs.
 */
#include "letolto.h"

#include "db/beallitasok.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

namespace zsk {

namespace {
QString &netkapoProgram()
{
    static QString p;
    return p;
}
} // namespace

void NetkapoProgramBeallitas(const QString &program) { netkapoProgram() = program; }

// The program path is fixed here, so a later `NetkapoProgramBeallitas` does not change an object
// that already exists.
NetkapoLetolto::NetkapoLetolto(QString programMappa)
    : m_program(netkapoProgram().isEmpty() ? QDir(programMappa).filePath(QStringLiteral("SSL/netkapo")) : netkapoProgram())
{
}

void NetkapoLetolto::megszakitas()
{
    if (!m_hurok) return;
    m_megszakitva = true;
    if (m_folyamat) m_folyamat->kill();
    // Quitting the loop as well as killing the helper ends the wait at once; `letoltes` then sees
    // the flag and collects the process.
    m_hurok->quit();
}

LetoltesEredmeny NetkapoLetolto::letoltes(const QString &cim, const QString &fajlNev, const QString &mappa)
{
    LetoltesEredmeny e;
    e.mappa = mappa.isEmpty() ? QDir::tempPath() : mappa;
    // A folder of this run that only this user can enter: nobody can put a file
    // or a link where the helper writes, nor change the file before it is read.
    QTemporaryDir dir(QDir(e.mappa).filePath(QStringLiteral("zsk-letoltes-XXXXXX")));
    if (!dir.isValid()
        || !QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        e.hiba = LetoltesEredmeny::Mappa;
        return e;
    }
    // `fileName()` drops any folder part, so "a/b.xml" becomes "b.xml" and the target stays in the
    // private folder. That folder goes when `dir` leaves scope, which is why the body is returned
    // in memory.
    e.fajl = dir.filePath(QFileInfo(fajlNev).fileName());

    QProcess p;
    p.setProgram(m_program);
    QStringList args{QStringLiteral("FILE:") + e.fajl, QStringLiteral("URL:") + cim};
    bool ok = false;
    int kapcs = RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("Letöltés kapcsolódási időkorlát"), QStringLiteral("15")).toInt(&ok);
    // A value that is missing, no number or below 1 falls back to the default.
    if (!ok || kapcs < 1) kapcs = 15;
    int teljes = RegOlvasas(Hatokor::Gep, QString(), QStringLiteral("Letöltés időkorlát"), QStringLiteral("60")).toInt(&ok);
    if (!ok || teljes < 1) teljes = 60;
    // With limits 15 and 60 an `idokorlat` of 10 gives 10 and 10, and the watchdog below then
    // fires after 10 + 10 + 15 = 35 seconds.
    if (idokorlat > 0) {
        kapcs = std::min(kapcs, idokorlat);
        teljes = std::min(teljes, idokorlat);
    }
    args << QStringLiteral("CONNECTTIMEOUT:%1").arg(kapcs) << QStringLiteral("TIMEOUT:%1").arg(teljes);
    args << tovabbiArgumentumok;
    p.setArguments(args);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop hurok;
    QObject::connect(&p, &QProcess::finished, &hurok, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &hurok, [&hurok](QProcess::ProcessError h) {
        // A process that never started sends no `finished`, so this is what ends the wait for it.
        if (h == QProcess::FailedToStart) hurok.quit();
    });
    // The helper ends itself within its limits; a helper that does not is ended here.
    QTimer vedelem;
    vedelem.setSingleShot(true);
    QObject::connect(&vedelem, &QTimer::timeout, &hurok, &QEventLoop::quit);
    m_megszakitva = false;
    p.start();
    // The windows keep painting while the helper works.
    if (p.state() != QProcess::NotRunning) {
        vedelem.start(std::chrono::seconds(kapcs + teljes + 15));
        m_folyamat = &p;
        m_hurok = &hurok;
        hurok.exec(bemenetVarakozaskor ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        m_folyamat = nullptr;
        m_hurok = nullptr;
    }
    // The watchdog or a cancel: a helper ended here counts as no download.
    const bool leallitott = p.state() != QProcess::NotRunning;
    if (leallitott) {
        p.kill();
        p.waitForFinished(2000);
    }
    // Tested before the exit status: a killed helper also looks like a failed one and would be
    // reported as Letoltes.
    if (m_megszakitva) {
        e.hiba = LetoltesEredmeny::Megszakitva;
        return e;
    }
    if (leallitott || p.error() == QProcess::FailedToStart || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        e.hiba = LetoltesEredmeny::Letoltes;
        return e;
    }
    QFile f(e.fajl);
    if (!f.exists()) {
        e.hiba = LetoltesEredmeny::Letoltes;
        return e;
    }
    if (!f.open(QIODevice::ReadOnly) || f.size() > LetoltesMaxMeret) {
        e.hiba = LetoltesEredmeny::Olvasas;
        return e;
    }
    e.tartalom = f.readAll();
    // A partly read body is dropped, so `tartalom` is never a fragment.
    if (f.error() != QFileDevice::NoError) {
        e.tartalom.clear();
        e.hiba = LetoltesEredmeny::Olvasas;
    }
    return e;
}

} // namespace zsk
