#include "alkalmazas.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zsk {

ZskAlkalmazas::ZskAlkalmazas(int &argc, char **argv) : QApplication(argc, argv) {}

bool ZskAlkalmazas::notify(QObject *cel, QEvent *esemeny)
{
    try {
        return QApplication::notify(cel, esemeny);
    } catch (...) {
        if (hibakezelo) hibakezelo(std::current_exception());
        return false;
    }
}

bool QtForditasTelepites(QCoreApplication &app, QTranslator &forditas)
{
    // qtbase_hu covers the widgets and dialogs of Qt Widgets and Print Support.
    if (!forditas.load(QLocale(QLocale::Hungarian, QLocale::Hungary), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return app.installTranslator(&forditas);
}

} // namespace zsk
