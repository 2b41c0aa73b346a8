// zsebkassza-athelyezes: the installation moved to the other engine from a script.
#include "admin/athelyezesparancs.h"
#include "db/hiba.h"
#include "db/szerepkorok.h"
#include "settings/beallitaslogika.h"

#include <QCoreApplication>
#include <QSysInfo>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("ORBIVANTEX"));
    QCoreApplication::setApplicationName(QStringLiteral("Zsebkassza"));
    QTextStream ki(stdout), hiba(stderr);
    // A move to a server sets the rights there, the company settings' too.
    zsk::CegesBeallitasJogokBeallitas(zsk::CegesBeallitasokJogai());
    try {
        return zsk::AthelyezesParancs(QCoreApplication::arguments().mid(1), QSysInfo::machineHostName(), ki, hiba);
    } catch (const zsk::AdatbazisHiba &e) {
        // The move reports its own lost connections; this is only what escaped it.
        hiba << QStringLiteral("Megszakadt a kapcsolat az adatbázissal, az áthelyezés nem fejeződött be; a forrás változatlan.\nA hiba oka: ")
             << e.szoveg() << u'\n';
    } catch (const std::exception &e) {
        hiba << QStringLiteral("Az áthelyezés nem fejeződött be: ") << QString::fromLocal8Bit(e.what()) << u'\n';
    }
    return 1;
}
