/*
 * Checks that a CustomWindow built from a rectangle is a frameless, stay-on-top window with a
 * translucent background, full opacity, its drop shadow and focus left on and the given geometry,
 * and that it accepts key presses.
 */
#include "support/CustomWindow.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

TEST(CustomWindow, IsABorderlessTransparentWindowOnTopThatSwallowsKeys)
{
    // QApplication holds on to argc by reference, so argc and argv are locals that outlive the
    // application object.
    int argc = 1;
    char name[] = "support_window_tests";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    CustomWindow window(QRect(100, 100, 300, 150));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(flags.testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(window.windowOpacity(), 1.0);
    EXPECT_EQ(window.geometry(), QRect(100, 100, 300, 150));

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The event is marked ignored first, so it can only read as accepted afterwards if the window
    // took it.
    key.ignore();
    QApplication::sendEvent(&window, &key);
    EXPECT_TRUE(key.isAccepted());
}
