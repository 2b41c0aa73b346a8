#pragma once
// The application object: every error that leaves an event handler reaches the
// program-wide handler instead of ending the program.

#include <QApplication>
#include <functional>

class QTranslator;

namespace zsk {

class ZskAlkalmazas : public QApplication {
public:
    ZskAlkalmazas(int &argc, char **argv);
    bool notify(QObject *cel, QEvent *esemeny) override;
    std::function<void(std::exception_ptr)> hibakezelo;
};

// Qt's own texts (file, print and colour dialogs, the edit menu of text fields)
// in Hungarian, from Qt's translations folder; false when they are not installed.
bool QtForditasTelepites(QCoreApplication &app, QTranslator &forditas);

} // namespace zsk
