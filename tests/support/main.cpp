// Test main: an offscreen application object, then every test of the program.
#include "teszt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// Initialised as a constant, so it is already null before any static initialiser runs and cannot
// overwrite what one of them sets.
QApplication *(*zsk::teszt::alkalmazasKeszito)(int &argc, char **argv) = nullptr;

int main(int argc, char **argv)
{
    // Qt reads this when the application object is created, so it must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared before `app` and so destroyed after it: the runtime folder outlasts the
    // application.
    QTemporaryDir futas;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        QFile::setPermissions(futas.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", futas.path().toLocal8Bit());
    }
    std::unique_ptr<QApplication> app(zsk::teszt::alkalmazasKeszito ? zsk::teszt::alkalmazasKeszito(argc, argv)
                                                                     : new QApplication(argc, argv));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
