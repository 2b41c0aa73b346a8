#pragma once
// Driving windows as a user does: typing any Hungarian text key by key, and
// acting in a modal window that the code under test opens with exec().

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

namespace zsk::teszt {

// One key of text `c` into `w`; accented letters arrive as the key events a
// Hungarian keyboard sends (QTest::keyClicks knows ASCII only).
inline void Karakter(QWidget *w, QChar c)
{
    if (c.unicode() < 128) {
        QTest::keyClick(w, c.toLatin1());
        return;
    }
    const char16_t nagy = c.toUpper().unicode();
    const Qt::Key k = nagy < 256 ? Qt::Key(nagy) : Qt::Key_unknown;
    const Qt::KeyboardModifiers m = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::sendKeyEvent(QTest::Press, w, k, QString(c), m);
    QTest::sendKeyEvent(QTest::Release, w, k, QString(c), m);
}

// Types `szoveg` into `w` one key at a time.
inline void Gepeles(QWidget *w, const QString &szoveg)
{
    for (const QChar c : szoveg) Karakter(w, c);
}

// Where a key pressed now goes, as the window system delivers it: into an open
// popup (a drop-down's list) while there is one, else to the focus widget.
inline QWidget *BillentyuCel()
{
    if (QWidget *p = QApplication::activePopupWidget()) return p->focusWidget() ? p->focusWidget() : p;
    return QApplication::focusWidget();
}

// Types `szoveg` at full speed as a keyboard would: each key goes where the
// focus is at that moment, so a key after Tab lands in the next field, or
// wherever the program left the focus. Named keys in braces: {Tab}, {S-Tab},
// {Enter}, {Esc}, {Del}, {BS}, {Le} (down), {Fel} (up), {F4}, {F10}, {Home},
// {End}, {A-Le} (Alt+Down), {C-z} (Ctrl+Z).
inline void Billentyuzes(const QString &szoveg)
{
    static const std::pair<const char *, std::pair<Qt::Key, Qt::KeyboardModifiers>> nevek[] = {
        {"Tab", {Qt::Key_Tab, Qt::NoModifier}},       {"S-Tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"Enter", {Qt::Key_Return, Qt::NoModifier}},  {"Esc", {Qt::Key_Escape, Qt::NoModifier}},
        {"Del", {Qt::Key_Delete, Qt::NoModifier}},    {"BS", {Qt::Key_Backspace, Qt::NoModifier}},
        {"Le", {Qt::Key_Down, Qt::NoModifier}},       {"Fel", {Qt::Key_Up, Qt::NoModifier}},
        {"F4", {Qt::Key_F4, Qt::NoModifier}},         {"F10", {Qt::Key_F10, Qt::NoModifier}},
        {"Home", {Qt::Key_Home, Qt::NoModifier}},     {"End", {Qt::Key_End, Qt::NoModifier}},
        {"A-Le", {Qt::Key_Down, Qt::AltModifier}},    {"C-z", {Qt::Key_Z, Qt::ControlModifier}},
    };
    for (qsizetype i = 0; i < szoveg.size(); ++i) {
        QWidget *cel = BillentyuCel();
        if (!cel) {
            ADD_FAILURE() << "no focus for key " << i << " of " << szoveg.toStdString();
            return;
        }
        if (szoveg[i] == u'{') {
            const qsizetype vege = szoveg.indexOf(u'}', i);
            const QString nev = szoveg.mid(i + 1, vege - i - 1);
            bool megvan = false;
            for (const auto &[n, b] : nevek) {
                if (nev != QLatin1String(n)) continue;
                QTest::keyClick(cel, b.first, b.second);
                megvan = true;
            }
            if (!megvan) ADD_FAILURE() << "unknown key {" << nev.toStdString() << "}";
            i = vege;
            continue;
        }
        Karakter(cel, szoveg[i]);
    }
}

// Every plain drop-down of window `ablak` that can be used now, opened with the
// keyboard: Esc closes the list alone, Down and Enter choose the next entry and
// close the list alone; the window stays open (`nyitva`: what is open in it, the
// window itself by default) and each box gets back its value. Gives how many were tried.
inline int LenyilokBillentyuvel(QWidget *ablak, const std::function<bool()> &nyitva = {})
{
    const auto nyitvaVan = [&] { return nyitva ? nyitva() : ablak->isVisible(); };
    int probalt = 0;
    for (QComboBox *cb : ablak->findChildren<QComboBox *>()) {
        if (cb->isEditable() || cb->count() < 2 || !cb->isVisible() || !cb->isEnabled() || cb->window() != ablak) continue;
        SCOPED_TRACE(cb->objectName().toStdString());
        ++probalt;
        const int elotte = cb->currentIndex();
        cb->setFocus();
        const auto nyitas = [cb] {
            QTest::keyClick(cb, Qt::Key_F4);
            if (!cb->view()->isVisible()) ADD_FAILURE() << "F4 opened no list";
            return cb->view()->isVisible();
        };
        if (!nyitas()) continue;
        Billentyuzes(QStringLiteral("{Esc}"));
        EXPECT_FALSE(cb->view()->isVisible());
        if (!nyitvaVan()) {
            ADD_FAILURE() << "Esc in the list closed the window";
            return probalt;
        }
        EXPECT_EQ(cb->currentIndex(), elotte);
        EXPECT_TRUE(cb->hasFocus());
        if (!nyitas()) continue;
        const bool utolso = elotte == cb->count() - 1;
        Billentyuzes(utolso ? QStringLiteral("{Fel}{Enter}") : QStringLiteral("{Le}{Enter}"));
        EXPECT_FALSE(cb->view()->isVisible());
        if (!nyitvaVan()) {
            ADD_FAILURE() << "Enter in the list closed the window";
            return probalt;
        }
        EXPECT_EQ(cb->currentIndex(), utolso ? elotte - 1 : elotte + 1);
        EXPECT_TRUE(cb->hasFocus());
        cb->setCurrentIndex(elotte);
    }
    return probalt;
}

// What is wrong with the note of `mezo`'s refused key: it must be shown inside
// its window, near the field (or in the window's button band, "gombsor"), and
// over no other control that takes keys; or, where the window has no free room,
// as a bubble just outside it. Empty when all holds.
inline std::string JelzesHibaja(QWidget *ablak, QWidget *mezo)
{
    const QWidget *jelzes = nullptr;
    for (const QWidget *j : ablak->findChildren<QWidget *>(QStringLiteral("GepelesJelzes")))
        if (j->isVisible()) jelzes = j;
    if (!jelzes) return "no note shown";
    if (jelzes->isWindow()) {
        // A bubble beside the window, where the window had no free room: outside
        // its frame, next to it, level with the field or right above or under it.
        const QRect g = jelzes->geometry(), keret = ablak->frameGeometry();
        const QRect m(mezo->mapToGlobal(QPoint(0, 0)), mezo->size());
        if (g.intersects(keret)) return "the bubble covers its window";
        if (!keret.adjusted(-40, -40, 40, 40).intersects(g)) return "the bubble is far from its window";
        if (!m.adjusted(-10000, -40, 10000, 40).intersects(g) && !m.adjusted(0, -10000, 0, 10000).intersects(g)) return "the bubble is far from its field";
        return {};
    }
    const auto helye = [ablak](const QWidget *w) { return QRect(w->mapTo(ablak, QPoint(0, 0)), w->size()); };
    const QRect r = helye(jelzes);
    if (!QRect(QPoint(0, 0), ablak->size()).contains(r)) return "the note is outside the window";
    const QWidget *sav = ablak->findChild<QWidget *>(QStringLiteral("gombsor"));
    if (!helye(mezo).adjusted(-40, -40, 40, 40).intersects(r) && !(sav && helye(sav).intersects(r))) return "the note is far from its field";
    for (const QWidget *w : ablak->findChildren<QWidget *>()) {
        if (w == mezo || mezo->isAncestorOf(w) || w->isAncestorOf(mezo) || w->window() != ablak || !w->isVisible() || w->focusPolicy() == Qt::NoFocus
            || !w->isEnabled())
            continue;
        if (helye(w).intersects(r)) return "the note covers " + w->objectName().toStdString() + " (" + w->metaObject()->className() + ")";
    }
    return {};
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
