#pragma once
// The application object: every error that leaves an event handler reaches the
// program-wide handler instead of ending the program.

#include <QApplication>
#include <functional>

namespace zsk {

class ZskAlkalmazas : public QApplication {
public:
    ZskAlkalmazas(int &argc, char **argv);
    bool notify(QObject *cel, QEvent *esemeny) override;
    std::function<void(std::exception_ptr)> hibakezelo;
};

} // namespace zsk
