/*
 * Tests the Qt wrappers that put widgets behind the window's control interfaces. These cover text
 * fields, buttons, pop-ups, radio matrices, progress bars and labels. `PostedNotifications`
 * listens to the default notification center for text-change notifications while it exists and
 * records the sender of each one. The checks show that only the user's edits and `insertAtCursor`
 * post notifications, that button and progress states map onto the widgets' states, and that
 * `displayWindow` does not run queued events.
 */
#include "tests/QtPrinters.h"

#include "app/QtControls.h"
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

// Records the text-change notifications of one run of a test.
struct PostedNotifications {
    // The observer is registered under `this`, and the destructor removes it. This stops the
    // center from calling the lambda that captures `this` after the object is gone.
    PostedNotifications()
    {
        NotificationCenter::defaultCenter().addObserver(
            this, [this](const Notification& n) { senders.append(n.object); }, controlTextDidChangeNotification);
    }
    ~PostedNotifications() { NotificationCenter::defaultCenter().removeObserver(this); }
    QList<Control*> senders;
};

// Each typed key posts one notification with the wrapper as sender, so "ab" gives two.
// `setStringValue` posts none. `intValue` reads the leading number of " 12abc", which is 12.
TEST(QtControls, TextFieldPostsForTheUsersEditsOnly)
{
    QLineEdit edit;
    QtTextField field(&edit);
    PostedNotifications posted;

    QTest::keyClicks(&edit, u"ab"_s);
    EXPECT_EQ(posted.senders, (QList<Control*>{&field, &field}));
    field.setStringValue(u" 12abc"_s);
    EXPECT_EQ(posted.senders.size(), 2);
    EXPECT_EQ(field.intValue(), 12);

    // Cursor position 1 falls after the leading space, so the text is inserted there. The
    // insertion counts as an edit and posts the third notification.
    edit.setCursorPosition(1);
    field.insertAtCursor(u"«#»"_s);
    EXPECT_EQ(field.stringValue(), u" «#»12abc"_s);
    EXPECT_EQ(posted.senders.size(), 3);
}

// MixedState maps to Qt's PartiallyChecked, and OffState maps back to Unchecked.
TEST(QtControls, ButtonStates)
{
    QCheckBox box;
    QtButton check(&box);
    EXPECT_EQ(check.state(), Button::OffState);
    box.setChecked(true);
    EXPECT_EQ(check.state(), Button::OnState);
    check.setState(Button::MixedState);
    EXPECT_EQ(box.checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(check.state(), Button::MixedState);
    check.setState(Button::OffState);
    EXPECT_EQ(box.checkState(), Qt::Unchecked);

    QPushButton push;
    QtButton button(&push);
    button.setEnabled(false);
    EXPECT_FALSE(push.isEnabled());
    EXPECT_FALSE(button.isEnabled());
}

// With no items the index is -1 and the title is nullopt. Each matrix entry gives a radio button
// with its row and column. No checked button gives -1 for both.
TEST(QtControls, PopUpAndMatrixSelections)
{
    QComboBox box;
    QtPopUpButton popUp(&box);
    EXPECT_EQ(popUp.indexOfSelectedItem(), -1);
    EXPECT_EQ(popUp.titleOfSelectedItem(), std::nullopt);
    box.addItems({u"UPPERCASE"_s, u"lowercase"_s});
    box.setCurrentIndex(1);
    EXPECT_EQ(popUp.titleOfSelectedItem(), u"lowercase"_s);

    QWidget group;
    auto* literal = new QRadioButton(&group);
    auto* pattern = new QRadioButton(&group);
    QtMatrix matrix({{literal, 0, 0}, {pattern, 0, 1}});
    EXPECT_EQ(matrix.selectedRow(), -1);
    EXPECT_EQ(matrix.selectedColumn(), -1);
    pattern->setChecked(true);
    EXPECT_EQ(matrix.selectedRow(), 0);
    EXPECT_EQ(matrix.selectedColumn(), 1);
}

// `setIndeterminate(true)` sets the bar's maximum to 0.
TEST(QtControls, ProgressBarTurnsDeterminateAndNeverRunsTheEventLoop)
{
    QProgressBar bar;
    QtProgressIndicator indicator(&bar);
    indicator.setIndeterminate(true);
    EXPECT_EQ(bar.maximum(), 0);

    indicator.stopAnimation();
    indicator.setIndeterminate(false);
    indicator.setMaxValue(120.0);
    indicator.setDoubleValue(30.0);
    EXPECT_EQ(bar.maximum(), 120);
    EXPECT_EQ(bar.value(), 30);

    // Work that shows its progress is never reentered by the events it would let run.
    bool eventRan = false;
    // The queued lambda runs only when events are processed. It is still pending after
    // `displayWindow` and runs on the explicit `processEvents`.
    QMetaObject::invokeMethod(&bar, [&eventRan] { eventRan = true; }, Qt::QueuedConnection);
    indicator.displayWindow();
    EXPECT_FALSE(eventRan);
    QCoreApplication::processEvents();
    EXPECT_TRUE(eventRan);

    QLabel label;
    QtLabel line(&label);
    line.setStringValue(u"Row 3 of 9"_s);
    EXPECT_EQ(label.text(), u"Row 3 of 9"_s);
}

} // namespace
