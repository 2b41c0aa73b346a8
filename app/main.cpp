// Zsebkassza: petty-cash book. Program entry.
#include "alkalmazas.h"
#include "bejelentkezesform.h"
#include "hibakezelo.h"
#include "inditas.h"
#include "splash.h"
#include "uzenetablak.h"

#include "admin/cegekmodform.h"
#include "db/adatbazis.h"
#include "db/ora.h"
#include "masterdata/arfolyamletoltes.h"
#include "settings/varakozo.h"

#include <QDir>
#include <QLocale>
#include <QSysInfo>

using namespace zsk;

int main(int argc, char **argv)
{
    ZskAlkalmazas app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ORBIVANTEX"));
    QCoreApplication::setApplicationName(QStringLiteral("Zsebkassza"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("ORBIVANTEX Zsebkassza Standard"));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));

    AblakFelulet felulet;
    UzenetFeluletBeallitas(&felulet);

    auto splash = std::make_unique<TSplashForm>();
    splash->show();
    QCoreApplication::processEvents();

    AdatModul modul;
    Munkamenet munkamenet(modul);
    ProgramHibaKezelo hibakezelo(modul);
    hibakezelo.leallitas = [] { QCoreApplication::exit(1); };
    app.hibakezelo = [&hibakezelo](std::exception_ptr e) { hibakezelo.kezel(e); };

    Inditas inditas(modul, [&splash](const QString &s) { if (splash) splash->uzenet(s); },
                    QCoreApplication::applicationDirPath(), QSysInfo::machineHostName());
    InditasAblakok ablakok;
    ablakok.bejelentkezes = [&splash](Munkamenet &m, BejelentkezesMod mod) {
        if (splash) splash->hide();
        BejelentkezesForm f(m, mod);
        return f.exec() == QDialog::Accepted;
    };
    ablakok.elsoCeg = [&splash](Munkamenet &m) {
        if (splash) splash->hide();
        TCegekModForm f(m.modul, 0, m.enterNavigacio);
        return f.exec() == QDialog::Accepted ? f.cegId() : 0;
    };
    // The day's exchange rates, fetched silently for the current year.
    ArfolyamIdozito idozito([](Munkamenet &m) {
        NetkapoLetolto letolto(m.programMappa);
        TVarakozoForm varakozo;
        ArfolyamLetoltes(m, ora().ma().year(), true, letolto, varakozo.allapotSor());
    });
    CegbelepesEredmeny belepes;
    bool ok = false;
    try {
        ok = inditas.rendszerElokeszites(KapcsolokErtelmezese(QCoreApplication::arguments().mid(1)));
        if (ok) ok = inditas.belepes(munkamenet, ablakok, &idozito, &belepes);
    } catch (...) {
        hibakezelo.kezel(std::current_exception());
        ok = false;
    }
    splash.reset();
    if (!ok) return 1;

    // The main window is not part of this version yet.
    Tajekoztatas(QStringLiteral("Sikeres belépés: ") + munkamenet.be.cegnev + QStringLiteral(" (") + munkamenet.be.penztarNev
                 + QStringLiteral(").\r\rA főképernyő a program egy későbbi változatában érhető el, ezért a program most leáll."));
    return 0;
}
