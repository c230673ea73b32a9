// The window's layout, keyboard, highlighted changes and Reset Rules, on the offscreen platform.
#include "tests/app/WindowFixture.h"
#include "tests/QtPrinters.h"

#include "app/NameDiffDelegate.h"
#include "app/StepListEditor.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using WindowLayoutTest = WindowFixture;

// The window's own widgets a user can reach with Tab now: shown, enabled, taking keyboard focus.
QList<QWidget*> tabReachable(QWidget* window)
{
    // A widget counts only if it belongs to this top-level window (not a popup), takes Tab focus,
    // is no proxy's owner, is visible within the window and is enabled.
    QList<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->window() == window && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()
            && widget->isVisibleTo(window) && widget->isEnabled())
            controls.append(widget);
    return controls;
}

QString nameOf(const QWidget* widget)
{
    // The name climbs the parents until one has an object name. For example, an unnamed QLineEdit
    // in a spin box named "count" gives "QLineEdit in count".
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) + u" in "_s
                                                + nameOf(widget->parentWidget())
                                          : widget->objectName();
}

TEST_F(WindowLayoutTest, TabReachesEveryEnabledControlOnceInReadingOrderAndLeavesTheTable)
{
    // Two files and one step give the file table and the step table content, so both take part in
    // the tab chain.
    makeFiles({u"a.txt"_s, u"b.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    layer->stepList().addStep();
    window->show();
    ui().source_folder->setFocus();

    QList<QWidget*> visited;
    // The loop stops when focus comes back to a widget already visited or goes nowhere, so a
    // broken chain cannot loop forever.
    for (QWidget* focus = window->focusWidget(); focus && !visited.contains(focus); focus = window->focusWidget()) {
        visited.append(focus);
        // Each key press goes to the widget that has focus now, as a user's Tab would.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Ending on the first control shows that Tab leaves the file table instead of being kept
    // inside it.
    EXPECT_EQ(window->focusWidget(), ui().source_folder) << "Tab comes round to the start";
    const QList<QWidget*> reachable = tabReachable(window.get());
    for (QWidget* control : reachable)
        EXPECT_TRUE(visited.contains(control)) << nameOf(control).toStdString() << " is out of keyboard reach";
    // Every reachable control was visited, and the counts match, so nothing unreachable was
    // visited and no control was visited twice.
    EXPECT_EQ(visited.size(), reachable.size());

    // Reading order: the source, the rules from left to right and top to bottom, the steps,
    // the preview, the table, the commands.
    const QWidget* const order[] = {ui().source_folder, ui().max_depth, ui().prefix, ui().search_1, ui().suffix,
                                    ui().ext_case, &layer->stepList().table(), ui().display_realtime_preview,
                                    ui().fileTable, ui().update};
    // Only neighbours are compared, and because each pair is in order the whole list follows
    // reading order.
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(visited.indexOf(order[i - 1]), visited.indexOf(order[i]))
            << nameOf(order[i - 1]).toStdString() << " before " << nameOf(order[i]).toStdString();
}

TEST_F(WindowLayoutTest, EveryControlHasAnAccessibleName)
{
    layer->stepList().addStep();
    window->show();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Widgets without focus, focus-proxy owners and widgets of other windows are skipped, the
        // same rules as tabReachable but regardless of visibility or enabled state.
        if (control->window() != window.get() || control->focusPolicy() == Qt::NoFocus || control->focusProxy())
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(accessible, nullptr) << nameOf(control).toStdString();
        EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty()) << nameOf(control).toStdString();
    }
}

TEST_F(WindowLayoutTest, EscFromTheKeyboardStopsAnUpdate)
{
    // 30000 rows keep the update running long enough for the Escape to arrive while it is still
    // busy.
    constexpr int rows = 30000;
    ASSERT_TRUE(awaitJob(layer->chooseFolder(makeLargeFolder(rows))));
    QTest::keyClicks(ui().prefix, u"x"_s);
    window->show();
    // The window must be active for the key to reach the focused table and its shortcut.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ui().fileTable->setFocus();

    ASSERT_TRUE(layer->updateNames());
    // The key is sent straight after the update starts, before the event loop has turned.
    QTest::keyClick(ui().fileTable, Qt::Key_Escape);
    // awaitJob(true) only waits, since the job was started above.
    EXPECT_FALSE(awaitJob(true)) << "the update stopped";
    // Every row's new name is still empty, so the stopped update left nothing half done.
    EXPECT_EQ(newNames(), QStringList(rows, QString()));
}

TEST_F(WindowLayoutTest, ShortcutsShowInTheButtonsTooltips)
{
    // Each command button is paired with the action whose shortcut it should name.
    const std::pair<QAbstractButton*, QAction*> commands[] = {
        {ui().update, ui().action_update}, {ui().rename, ui().action_rename}, {ui().undo, ui().action_undo}};
    for (const auto& [button, action] : commands) {
        ASSERT_FALSE(action->shortcut().isEmpty()) << nameOf(button).toStdString();
        // The tooltip must show the shortcut in the platform's own notation.
        EXPECT_TRUE(button->toolTip().contains(action->shortcut().toString(QKeySequence::NativeText)))
            << button->toolTip().toStdString();
    }
}

TEST_F(WindowLayoutTest, FitsNineSixtyBySixHundredWithoutCuttingAText)
{
    makeFiles({u"a.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    window->resize(960, 600);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(960, 600));
    // The least size is the larger of the layout's hint and any explicit minimum.
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    EXPECT_LE(least.width(), 960);
    EXPECT_LE(least.height(), 600);
    // The rules scroll up and down, never sideways: their panel shows their whole width.
    EXPECT_LE(ui().rules_contents->minimumSizeHint().width(), ui().rules_panel->viewport()->width());
    EXPECT_GT(ui().fileTable->height(), 100) << "the table keeps room for rows";
    // Every visible label and button is at least as wide as its hint, so no text is clipped;
    // progress_label is left out of the check.
    for (QWidget* text : window->findChildren<QWidget*>()) {
        const bool hasText = qobject_cast<QLabel*>(text) || qobject_cast<QAbstractButton*>(text);
        if (hasText && text->isVisibleTo(window.get()) && text != ui().progress_label)
            EXPECT_GE(text->width(), text->minimumSizeHint().width()) << nameOf(text).toStdString();
    }
}

TEST_F(WindowLayoutTest, RemembersItsSizeAndTheLineBetweenRulesAndTable)
{
    // Unusual numbers, so a restored size cannot match a default by chance.
    window->resize(1010, 640);
    window->show();
    QApplication::processEvents();
    ui().rules_splitter->setSizes({150, 300});
    // The splitter may adjust the requested sizes, so the expectation is what it actually took.
    const QList<int> sizes = ui().rules_splitter->sizes();
    // Closing the window is what stores its size and the splitter's position for the next window.
    window->close();

    // The next window is built anew against the same preferences folder, and the layer goes first
    // because it refers to the window.
    layer.reset();
    window = std::make_unique<MainWindow>();
    layer = std::make_unique<WindowScriptLayer>(*engine, *window, journalStore());
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(1010, 640));
    EXPECT_EQ(ui().rules_splitter->sizes(), sizes);
}

TEST_F(WindowLayoutTest, ResetRulesPutsEveryRuleBackToItsDefaultAndLeavesTheListing)
{
    makeFiles({u"holiday.jpg"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    // The preview under the default rules, which Reset Rules must bring back.
    const QString plain = ui().preview_name->text();
    QTest::keyClicks(ui().prefix, u"kept_"_s);
    // Closing stores the typed prefix, so the next window starts with a non-default rule.
    window->close();
    // The next window starts with the saved rules; their defaults are still the window's own.
    layer.reset();
    window = std::make_unique<MainWindow>();
    layer = std::make_unique<WindowScriptLayer>(*engine, *window, journalStore());
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    // Proves the prefix was restored, so the reset below starts from saved rules rather than from
    // defaults.
    ASSERT_EQ(ui().prefix->text(), u"kept_"_s);
    QTest::keyClicks(ui().suffix, u"_x"_s);
    QTest::keyClicks(ui().search_1, u"day"_s);
    ui().snr_type_1_pattern->setChecked(true);
    ui().trim_start->setText(u"2"_s);
    ui().change_case->setChecked(true);
    ui().the_case->setCurrentIndex(0);
    ui().extension_matrix_case->setChecked(true);
    ui().skip_taken->setChecked(true);
    ui().descend_all->setChecked(true);
    layer->stepList().addStep();
    // Something must really differ from the defaults, or the reset would prove nothing.
    ASSERT_NE(ui().preview_name->text(), plain);

    ui().action_reset_rules->trigger();
    EXPECT_EQ(ui().preview_name->text(), plain);
    EXPECT_EQ(ui().prefix->text(), QString());
    EXPECT_EQ(ui().suffix->text(), QString());
    EXPECT_EQ(ui().search_1->text(), QString());
    EXPECT_EQ(ui().trim_start->text(), u"0"_s);
    EXPECT_TRUE(ui().snr_type_1_literal->isChecked());
    EXPECT_FALSE(ui().change_case->isChecked());
    EXPECT_TRUE(ui().extension_matrix_keep->isChecked());
    EXPECT_FALSE(ui().skip_taken->isChecked());
    EXPECT_TRUE(layer->stepList().steps().empty());
    // Reset leaves the listing options as they are: descend_all is still checked.
    EXPECT_TRUE(ui().descend_all->isChecked()) << "what is listed is no rule";
}

TEST_F(WindowLayoutTest, TheNewNameShowsItsChangedPartTinted)
{
    makeFiles({u"holiday.jpg"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    QTest::keyClicks(ui().prefix, u"IMG_"_s);
    ASSERT_TRUE(awaitJob(layer->updateNames()));
    ASSERT_EQ(newNames(), QStringList{u"IMG_holiday.jpg"_s});
    auto* delegate = qobject_cast<NameDiffDelegate*>(ui().fileTable->itemDelegateForColumn(ItemTableModel::NewColumn));
    ASSERT_NE(delegate, nullptr);

    QStyleOptionViewItem option;
    option.initFrom(ui().fileTable);
    option.widget = ui().fileTable;
    // Without the selected state, no highlight colours the cell, and only the tint differs from
    // white.
    option.state &= ~QStyle::State_Selected;
    option.rect = QRect(0, 0, 400, 30);
    QImage cell(option.rect.size(), QImage::Format_ARGB32);
    cell.fill(Qt::white);
    {
        QPainter painter(&cell);
        delegate->paint(&painter, option, table().index(0, ItemTableModel::NewColumn));
    }
    // Along a line above the letters, the tint covers "IMG_" and nothing else.
    QList<int> tinted;
    // Row 2 lies above the glyphs, so only the tint, not the text, can make a pixel non-white
    // there.
    for (int x = 0; x < cell.width(); ++x)
        if (cell.pixelColor(x, 2) != QColor(Qt::white))
            tinted.append(x);
    ASSERT_FALSE(tinted.isEmpty());
    const int runWidth = ui().fileTable->fontMetrics().horizontalAdvance(u"IMG_"_s);
    // The tinted width matches the width of "IMG_" in the table's font, to within one pixel.
    EXPECT_NEAR(tinted.size(), runWidth, 1);
    EXPECT_EQ(tinted.last() - tinted.first() + 1, tinted.size()) << "one run";
    // The run starts within a few pixels of the left edge, allowing for the cell's margin.
    EXPECT_LT(tinted.first(), 12) << "at the start of the name";
}

} // namespace
