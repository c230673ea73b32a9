/*
 * Checks the window-drag arithmetic: initialLocationFor records the mouse's offset from the window
 * origin at the press, and draggedOrigin places the origin at the mouse minus that offset. The
 * window's top edge is held down to the screen's top, where y grows upward and the top edge is y
 * plus height.
 */
#include "support/WindowDrag.h"

#include <gtest/gtest.h>

TEST(WindowDrag, PressKeepsTheMouseOffsetFromTheOrigin)
{
    // A mouse at 130, 220 over an origin at 100, 200 gives an offset of 30, 20.
    EXPECT_EQ(initialLocationFor({130, 220}, {100, 200, 300, 150}), (ScreenPoint{30, 20}));
}

TEST(WindowDrag, DragFollowsTheMouseWithTheTopEdgeHeldAtTheScreensTop)
{
    const ScreenRect screen{0, 0, 1440, 900};
    const ScreenPoint offset{30, 20};
    // For "top held", 830, 880 minus 30, 20 gives 800, 860. Its top, 1010, passes 900, so y
    // becomes 900 - 150 = 750. Left, bottom and a taller window are not otherwise limited.
    const struct {
        const char* name;
        ScreenPoint mouse;
        ScreenPoint initialLocation;
        ScreenRect window;
        ScreenRect screen;
        ScreenPoint origin;
    } cases[] = {
        {"keeps the offset", {530, 420}, offset, {100, 200, 300, 150}, screen, {500, 400}},
        {"top held, x follows", {830, 880}, offset, {100, 200, 300, 150}, screen, {800, 750}},
        {"top exactly on the screen's top stays", {30, 770}, offset, {0, 0, 300, 150}, screen, {0, 750}},
        {"off to the left and below", {-470, -280}, offset, {0, 0, 300, 150}, screen, {-500, -300}},
        {"taller than the screen", {130, 20}, offset, {0, 0, 300, 1000}, screen, {100, -100}},
        {"screen not at the origin", {130, 2000}, offset, {0, 0, 300, 150}, {0, 900, 1280, 800}, {100, 1550}},
        {"no press before: origin under the mouse", {200, 300}, {}, {0, 0, 300, 150}, screen, {200, 300}},
    };
    for (const auto& c : cases) {
        const ScreenPoint origin = draggedOrigin(c.mouse, c.initialLocation, c.window, c.screen);
        EXPECT_EQ(origin, c.origin) << c.name << ": got " << origin.x << ", " << origin.y;
    }
}
