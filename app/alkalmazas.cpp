#include "alkalmazas.h"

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

} // namespace zsk
