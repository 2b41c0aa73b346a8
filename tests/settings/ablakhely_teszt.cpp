// Where a window goes: wholly on the screen's free area, title bar included,
// even when its frame is not drawn yet or the window is taller than the screen.
#include "settings/ablakkeret.h"

#include <gtest/gtest.h>

using namespace zsk;

TEST(AblakHely, WindowsStayWhollyOnTheScreen)
{
    const QMargins keret(1, 20, 1, 5);  // a title bar of 20 pixels
    struct Eset {
        const char *mi;
        QRect kliens, szabad;
        QSize minimum;
        QRect vart;
    };
    const QRect kepernyo(0, 0, 1280, 800);
    const Eset esetek[] = {
        {"placed at the top edge: the title bar comes down onto the screen", {285, 0, 689, 665}, kepernyo, {}, {285, 20, 689, 665}},
        {"already on the screen", {285, 21, 689, 665}, kepernyo, {}, {285, 21, 689, 665}},
        {"past the right edge", {900, 100, 689, 665}, kepernyo, {}, {590, 100, 689, 665}},
        {"past the left edge", {-50, 100, 689, 665}, kepernyo, {}, {1, 100, 689, 665}},
        {"past the bottom edge", {0, 200, 689, 665}, kepernyo, {}, {1, 130, 689, 665}},
        {"taller than the screen: as tall as it allows", {100, 50, 600, 900}, kepernyo, {600, 665}, {100, 20, 600, 775}},
        {"taller even at its smallest: the title bar stays", {100, 50, 600, 900}, kepernyo, {600, 900}, {100, 20, 600, 900}},
        {"a panel above the free area", {285, 10, 689, 665}, {0, 30, 1280, 770}, {}, {285, 50, 689, 665}},
        {"wider than the screen", {0, 40, 1400, 300}, kepernyo, {300, 100}, {1, 40, 1278, 300}},
    };
    for (const Eset &e : esetek) {
        SCOPED_TRACE(e.mi);
        EXPECT_EQ(KepernyonTartottHely(e.kliens, keret, e.szabad, e.minimum), e.vart);
    }
    // Without a frame the client area itself keeps to the screen.
    EXPECT_EQ(KepernyonTartottHely({285, -10, 689, 665}, {}, kepernyo), QRect(285, 0, 689, 665));
}
