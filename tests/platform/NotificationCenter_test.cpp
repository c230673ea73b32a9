/*
 * Checks that a NotificationCenter calls its observers in the order they were added, matching on
 * the notification name and, when one is given, on the sender, and that an observer removed during
 * a post is not called.
 */
#include "platform/MemoryControls.h"
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(NotificationCenterTest, DeliversByNameAndSenderInRegistrationOrder)
{
    NotificationCenter center;
    MemoryTextField a, b;
    QStringList heard;
    // The addresses of these ints only give each observer a distinct identity for addObserver and
    // removeObserver.
    int first = 0, second = 0, third = 0;
    center.addObserver(&first, [&](const Notification&) { heard << u"any sender"_s; }, u"edit"_s);
    center.addObserver(&second, [&](const Notification&) { heard << u"only a"_s; }, u"edit"_s, &a);
    // An empty name matches every notification, so this observer hears all three posts, and it
    // comes last each time because it was added last.
    center.addObserver(&third, [&](const Notification& n) { heard << n.name; }, QString());
    center.postNotification({u"edit"_s, &a});
    center.postNotification({u"edit"_s, &b});
    center.postNotification({u"other"_s, &a});
    EXPECT_EQ(heard, (QStringList{u"any sender"_s, u"only a"_s, u"edit"_s, u"any sender"_s, u"edit"_s, u"other"_s}));
}

TEST(NotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalled)
{
    NotificationCenter center;
    int first = 0, second = 0;
    int calls = 0;
    // The first observer removes the second during the same post, so the second is skipped
    // although it was added for this name, and it stays removed for the next post.
    center.addObserver(&first, [&](const Notification&) { center.removeObserver(&second); }, u"edit"_s);
    center.addObserver(&second, [&](const Notification&) { ++calls; }, u"edit"_s);
    center.postNotification({u"edit"_s, nullptr});
    center.postNotification({u"edit"_s, nullptr});
    EXPECT_EQ(calls, 0);
}

} // namespace
