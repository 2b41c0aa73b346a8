// Zsebkassza: petty-cash book. Program entry.
#include "alkalmazas.h"
#include "hibakezelo.h"
#include "inditas.h"
#include "splash.h"
#include "uzenetablak.h"

#include "db/adatbazis.h"

#include <QDir>
#include <QSysInfo>

using namespace zsk;

int main(int argc, char **argv)
{
    ZskAlkalmazas app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ORBIVANTEX"));
    QCoreApplication::setApplicationName(QStringLiteral("Zsebkassza"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ORBIVANTEX Zsebkassza Standard"));

    AblakFelulet felulet;
    UzenetFeluletBeallitas(&felulet);

    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    QCoreApplication::processEvents();

    AdatModul modul;
    ProgramHibaKezelo hibakezelo(modul);
    hibakezelo.leallitas = [] { QCoreApplication::exit(1); };
    app.hibakezelo = [&hibakezelo](std::exception_ptr e) { hibakezelo.kezel(e); };

    Inditas inditas(modul, [&splash](const QString &s) { if (splash) splash->uzenet(s); },
                    QCoreApplication::applicationDirPath(), QSysInfo::machineHostName());
    bool ok = false;
    try {
        ok = inditas.rendszerElokeszites(KapcsolokErtelmezese(QCoreApplication::arguments().mid(1)));
    } catch (...) {
        hibakezelo.kezel(std::current_exception());
    }
    splash.reset();
    if (!ok) return 1;

    // Sign-in, company choice and the main window are not part of this version yet.
    Tajekoztatas(QStringLiteral("A rendszeradatbázis elkészült és ellenőrizve (") + modul.adatok.szerver.szoveg
                 + QStringLiteral(").\r\rA bejelentkezés, a cégválasztás és a főképernyő a program egy későbbi "
                                  "változatában érhető el, ezért a program most leáll."));
    return 0;
}
