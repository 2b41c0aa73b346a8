#pragma once
// Qt's item model checker on a model for the life of this object: every rule of
// the item model contract the model breaks while the test drives it (rows,
// parents, data, the signals of a reset, a sort or a change) becomes a failure
// of the running test.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QByteArray>
#include <QMessageLogContext>
#include <QtGlobal>
#include <cstring>
#include <memory>

namespace zsk::teszt {

class ModellEllenor {
public:
    explicit ModellEllenor(QAbstractItemModel *m)
    {
        // The checker reports through the category qt.modeltest; a failing
        // check returns from the checker at once.
        s_elozo = qInstallMessageHandler(&ModellEllenor::uzenet);
        const auto jelentes = QAbstractItemModelTester::FailureReportingMode::Warning;
        m_ellenor = std::make_unique<QAbstractItemModelTester>(m, jelentes);
    }
    ~ModellEllenor()
    {
        m_ellenor.reset();
        qInstallMessageHandler(s_elozo);
    }
    ModellEllenor(const ModellEllenor &) = delete;
    ModellEllenor &operator=(const ModellEllenor &) = delete;

private:
    static void uzenet(QtMsgType tipus, const QMessageLogContext &hol, const QString &szoveg)
    {
        if (tipus >= QtWarningMsg && hol.category && std::strcmp(hol.category, "qt.modeltest") == 0) {
            ADD_FAILURE() << "item model check: " << szoveg.toStdString();
            return;
        }
        if (s_elozo) s_elozo(tipus, hol, szoveg);
    }

    static inline QtMessageHandler s_elozo = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_ellenor;
};

} // namespace zsk::teszt
