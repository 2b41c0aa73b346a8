#pragma once
// Driving windows as a user does: typing any Hungarian text key by key, and
// acting in a modal window that the code under test opens with exec().

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zsk::teszt {

// Types `szoveg` into `w` one key at a time; accented letters arrive as the
// key events a Hungarian keyboard sends (QTest::keyClicks knows ASCII only).
inline void Gepeles(QWidget *w, const QString &szoveg)
{
    for (const QChar c : szoveg) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        const char16_t nagy = c.toUpper().unicode();
        const Qt::Key k = nagy < 256 ? Qt::Key(nagy) : Qt::Key_unknown;
        const Qt::KeyboardModifiers m = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, w, k, QString(c), m);
        QTest::sendKeyEvent(QTest::Release, w, k, QString(c), m);
    }
}

// Makes `w` the active window, as a click on it would; the offscreen platform
// gives the activation back to nobody when a modal window closes.
inline bool Aktivalas(QWidget *w)
{
    w->activateWindow();
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 3000);
}

// Runs `kezelo` once the window named `nev` is the active modal one, inside its
// event loop. The timer stops when the window came.
inline QTimer *ModalisAblakban(const QString &nev, std::function<void(QWidget *)> kezelo)
{
    auto *t = new QTimer(qApp);
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, t, [t, nev, kezelo = std::move(kezelo)] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w->objectName() != nev || !w->isVisible()) return;
        t->stop();
        // The offscreen platform activates on request only, and asynchronously.
        if (!Aktivalas(w)) ADD_FAILURE() << "not active: " << nev.toStdString();
        kezelo(w);
        // A handler that failed halfway must not leave the test waiting in exec().
        if (w->isVisible()) {
            ADD_FAILURE() << "still open: " << nev.toStdString();
            w->close();
        }
    });
    t->start();
    return t;
}

} // namespace zsk::teszt
