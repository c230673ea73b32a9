#include "tests/app/WindowFixture.h"
#include "tests/QtPrinters.h"

#include "app/WindowPreferences.h"
#include "platform/CalendarFormat.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using WindowScriptLayerTest = WindowFixture;

TEST_F(WindowScriptLayerTest, TypingInThePrefixUpdatesThePreviewAndTypingInTheStepDoesNot)
{
    makeFiles({QStringLiteral("holiday.jpg")});
    ASSERT_TRUE(layer->chooseFolder(folder()));

    QTest::keyClicks(ui().prefix, QStringLiteral("IMG_"));
    EXPECT_EQ(ui().preview_name->text(), QStringLiteral("IMG_holiday.jpg"));
    EXPECT_EQ(ui().sample_label->text(), QStringLiteral("from “holiday.jpg”"));

    ui().preview_name->setText(QStringLiteral("unchanged"));
    QTest::keyClicks(ui().prefix_ai_counter, QStringLiteral("5"));
    EXPECT_EQ(ui().preview_name->text(), QStringLiteral("unchanged"));

    // The rules that are no text refresh the preview too.
    ui().change_case->setChecked(true);
    ui().the_case->setCurrentIndex(0);
    EXPECT_EQ(ui().preview_name->text(), QStringLiteral("IMG_HOLIDAY.jpg"));
}

TEST_F(WindowScriptLayerTest, PreviewStaysWhileLivePreviewIsOffUntilAskedFor)
{
    ui().display_realtime_preview->setChecked(false);
    EXPECT_FALSE(engine->display_realtime_preview);
    const QString before = ui().preview_name->text();
    QTest::keyClicks(ui().prefix, QStringLiteral("X_"));
    EXPECT_EQ(ui().preview_name->text(), before);

    ui().update_preview->click();
    EXPECT_TRUE(ui().preview_name->text().startsWith(QStringLiteral("X_")));
    EXPECT_FALSE(engine->display_realtime_preview);
}

TEST_F(WindowScriptLayerTest, PlaceholderMenuInsertsAtTheCursor)
{
    makeFiles({QStringLiteral("a.txt")});
    ASSERT_TRUE(layer->chooseFolder(folder()));
    QTest::keyClicks(ui().prefix, QStringLiteral("__"));
    ui().prefix->setCursorPosition(1);

    QMenu* menu = ui().prefix_insert->menu();
    ASSERT_NE(menu, nullptr);
    QAction* counter = menu->actions().constFirst();
    counter->trigger();
    EXPECT_EQ(ui().prefix->text(), QStringLiteral("_«#»_"));
    EXPECT_EQ(ui().preview_name->text(), QStringLiteral("_1_a.txt"));

    // Groups of placeholders stand apart; the layout tokens are offered in the engine's form.
    const QList<QAction*> actions = menu->actions();
    EXPECT_GE(std::count_if(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator(); }), 5);
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [this](QAction* a) {
        return a->text().startsWith(engine->DD_MM_YYYY_localized);
    }));
}

TEST_F(WindowScriptLayerTest, ChosenFolderFillsTheTableInNaturalOrder)
{
    makeFiles({QStringLiteral("img10.jpg"), QStringLiteral("img2.jpg"), QStringLiteral(".hidden"), QStringLiteral("Notes.txt")});
    ASSERT_TRUE(layer->chooseFolder(folder()));

    EXPECT_EQ(originals(), (QStringList{QStringLiteral("img2.jpg"), QStringLiteral("img10.jpg"), QStringLiteral("Notes.txt")}));
    EXPECT_EQ(table().records().constFirst().location, folder() + u'/');
    EXPECT_EQ(shown(0, ItemTableModel::SizeColumn), QStringLiteral("8 B"));
    EXPECT_TRUE(ui().update->isEnabled());
    EXPECT_FALSE(ui().rename->isEnabled());
}

TEST_F(WindowScriptLayerTest, ListingOptionsReachTheListing)
{
    makeFiles({QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.JPG")});
    QDir(folder()).mkdir(QStringLiteral("sub"));
    makeFiles({QStringLiteral("sub/d.jpg")});

    ui().filter_extensions->setText(QStringLiteral(".jpg, png"));
    ui().descend_all->setChecked(true);
    ASSERT_TRUE(layer->chooseFolder(folder()));
    EXPECT_EQ(originals(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("d.jpg")}));

    ui().show_unmatched->setChecked(true);
    ASSERT_TRUE(layer->chooseFolder(folder()));
    EXPECT_EQ(originals(), (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.png"), QStringLiteral("c.JPG"),
                                        QStringLiteral("d.jpg")}));
    EXPECT_FALSE(table().records().at(2).include);
}

TEST_F(WindowScriptLayerTest, UpdateFillsNewAndMarksWhatTheBatchWouldRefuse)
{
    makeFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    ASSERT_TRUE(layer->chooseFolder(folder()));
    QTest::keyClicks(ui().search_1, QStringLiteral("a"));
    QTest::keyClicks(ui().replace_1, QStringLiteral("b"));
    QTest::keyClicks(ui().suffix, QStringLiteral("-«#»"));
    // Previews advance the counters; the update starts them from their start values again.
    QTest::keyClicks(ui().suffix_start_num, QStringLiteral("0"));

    ASSERT_TRUE(layer->updateNames());
    EXPECT_EQ(newNames(), (QStringList{QStringLiteral("b-10.txt"), QStringLiteral("b-11.txt"), QStringLiteral("c-12.txt")}));
    EXPECT_EQ(table().mark(0).kind, RowMark::Ready);
    EXPECT_TRUE(ui().rename->isEnabled());

    ui().suffix->clear();
    table().setData(table().index(1, ItemTableModel::IncludeColumn), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(ui().rename->isEnabled());
    ASSERT_TRUE(layer->updateNames());
    // "a.txt" would become "b.txt", which is left out and stays where it is.
    EXPECT_EQ(newNames(), (QStringList{QStringLiteral("b.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")}));
    EXPECT_EQ(table().mark(0).kind, RowMark::Refused);
    EXPECT_TRUE(shown(0, ItemTableModel::StatusColumn).startsWith(QStringLiteral("Refused: ")));
    EXPECT_EQ(table().mark(1).kind, RowMark::None);
    EXPECT_EQ(table().mark(2).kind, RowMark::Unchanged);
    EXPECT_FALSE(ui().rename->isEnabled());
}

TEST_F(WindowScriptLayerTest, RenameRenamesOnDiskAndUndoRestores)
{
    makeFiles({QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")});
    ASSERT_TRUE(layer->chooseFolder(folder()));
    // Renumbering onto each other's names: the batch orders the chain.
    QTest::keyClicks(ui().prefix, QStringLiteral("«#»"));
    ui().prefix_start_num->setText(QStringLiteral("2"));
    ui().inc_original_name->setChecked(false);
    ASSERT_TRUE(layer->updateNames());
    ASSERT_EQ(newNames(), (QStringList{QStringLiteral("2.jpg"), QStringLiteral("3.jpg"), QStringLiteral("4.jpg")}));

    ASSERT_TRUE(layer->renameItems());
    EXPECT_EQ(namesOnDisk(), (QStringList{QStringLiteral("2.jpg"), QStringLiteral("3.jpg"), QStringLiteral("4.jpg")}));
    QFile moved(folder() + QStringLiteral("/4.jpg"));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), QByteArray("3.jpg"));
    EXPECT_EQ(originals(), newNames());
    EXPECT_EQ(table().mark(2).kind, RowMark::Renamed);
    EXPECT_TRUE(ui().undo->isEnabled());
    EXPECT_FALSE(ui().rename->isEnabled());

    ASSERT_TRUE(layer->undoLastRename());
    EXPECT_EQ(namesOnDisk(), (QStringList{QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")}));
    EXPECT_EQ(originals(), (QStringList{QStringLiteral("1.jpg"), QStringLiteral("2.jpg"), QStringLiteral("3.jpg")}));
    EXPECT_EQ(table().mark(0).kind, RowMark::Restored);
    EXPECT_FALSE(ui().undo->isEnabled());
    EXPECT_FALSE(layer->undoLastRename());
}

TEST_F(WindowScriptLayerTest, RenameReportsRowsThatFailAndRenamesTheOthers)
{
    makeFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    ASSERT_TRUE(layer->chooseFolder(folder()));
    QTest::keyClicks(ui().prefix, QStringLiteral("new_"));
    ASSERT_TRUE(layer->updateNames());
    // Someone else takes one of the names between the update and the rename.
    makeFiles({QStringLiteral("new_b.txt")});

    ASSERT_TRUE(layer->renameItems());
    EXPECT_EQ(table().mark(0).kind, RowMark::Renamed);
    EXPECT_NE(table().mark(1).kind, RowMark::Renamed);
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/b.txt")));
    EXPECT_EQ(QFile(folder() + QStringLiteral("/new_b.txt")).size(), 9);
}

TEST_F(WindowScriptLayerTest, HeaderClickSortsTheRowsThemselvesSoCountersFollow)
{
    makeFiles({QStringLiteral("a.txt"), QStringLiteral("bbbbbbbb.txt"), QStringLiteral("cccc.txt")});
    window->show();
    ASSERT_TRUE(layer->chooseFolder(folder()));
    QHeaderView* header = ui().fileTable->horizontalHeader();
    const int size = ItemTableModel::SizeColumn;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(size) + 5, 5));
    EXPECT_EQ(originals(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("cccc.txt"), QStringLiteral("bbbbbbbb.txt")}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(size) + 5, 5));
    EXPECT_EQ(originals(), (QStringList{QStringLiteral("bbbbbbbb.txt"), QStringLiteral("cccc.txt"), QStringLiteral("a.txt")}));
    EXPECT_TRUE(header->isSortIndicatorShown());

    QTest::keyClicks(ui().prefix, QStringLiteral("«#»_"));
    ASSERT_TRUE(layer->updateNames());
    EXPECT_EQ(newNames().constFirst(), QStringLiteral("1_bbbbbbbb.txt"));
}

TEST_F(WindowScriptLayerTest, StopEndsAListingAndLeavesTheTableAsItWas)
{
    QStringList names;
    for (int i = 0; i < 60; ++i)
        names.append(QStringLiteral("file%1.txt").arg(i));
    makeFiles(names);
    // The click comes from the event loop that the listing's progress display runs.
    QTimer::singleShot(0, ui().stop_progress, [this] {
        EXPECT_TRUE(ui().stop_progress->isEnabled());
        EXPECT_FALSE(ui().work_area->isEnabled());
        ui().stop_progress->click();
    });
    EXPECT_FALSE(layer->chooseFolder(folder()));
    EXPECT_EQ(table().numberOfRows(), 0);
    EXPECT_TRUE(engine->stopProgressBool);
    EXPECT_FALSE(ui().stop_progress->isEnabled());
    EXPECT_TRUE(ui().work_area->isEnabled());

    // The next listing is not stopped by the request that ended this one.
    EXPECT_TRUE(layer->chooseFolder(folder()));
    EXPECT_EQ(table().numberOfRows(), 60);
}

TEST_F(WindowScriptLayerTest, StopEndsAnUpdateAndKeepsTheNamesOfBefore)
{
    QStringList names;
    for (int i = 0; i < 60; ++i)
        names.append(QStringLiteral("file%1.txt").arg(i));
    makeFiles(names);
    ASSERT_TRUE(layer->chooseFolder(folder()));
    QTest::keyClicks(ui().prefix, QStringLiteral("x"));
    QTimer::singleShot(0, ui().stop_progress, [this] { ui().stop_progress->click(); });
    EXPECT_FALSE(layer->updateNames());
    EXPECT_EQ(newNames(), QStringList(60, QString()));
    EXPECT_TRUE(engine->stopProgressBool);
}

TEST_F(WindowScriptLayerTest, PreferencesComeBackInTheNextWindow)
{
    makeFiles({QStringLiteral("a.txt")});
    ASSERT_TRUE(layer->chooseFolder(folder()));
    QTest::keyClicks(ui().prefix, QStringLiteral("kept_"));
    ui().extension_matrix_case->setChecked(true);
    ui().ext_case->setCurrentIndex(1);
    ui().display_realtime_preview->setChecked(false);
    ui().use_exif_date->setChecked(true);
    window->close();

    layer.reset();
    window = std::make_unique<MainWindow>();
    layer = std::make_unique<WindowScriptLayer>(*engine, *window, journalStore());
    EXPECT_EQ(ui().prefix->text(), QStringLiteral("kept_"));
    EXPECT_TRUE(ui().extension_matrix_case->isChecked());
    EXPECT_EQ(ui().ext_case->currentIndex(), 1);
    EXPECT_FALSE(engine->display_realtime_preview);
    EXPECT_TRUE(engine->use_exif_date);
    EXPECT_EQ(WindowPreferences::lastFolder(), folder());
}

TEST_F(WindowScriptLayerTest, ScreenshotOfAFilledWindow)
{
    makeFiles({QStringLiteral("IMG_0412.JPG"), QStringLiteral("IMG_0413.JPG"), QStringLiteral("IMG_0420.JPG"),
               QStringLiteral("Café menu.pdf"), QStringLiteral("notes.txt"), QStringLiteral("trip-2024.jpg"),
               QStringLiteral("2024-06-01 Lake.jpg")});
    window->resize(1280, 820);
    window->show();
    ASSERT_TRUE(layer->chooseFolder(folder()));
    QTest::keyClicks(ui().prefix, QStringLiteral("«YYYY-MM-DD»_«#»_"));
    ui().prefix_add_leading_zeros->setChecked(true);
    ui().prefix_add_leading_zeros_min->setText(QStringLiteral("3"));
    ui().extension_matrix_case->setChecked(true);
    ui().ext_case->setCurrentIndex(1);
    // Someone else already took the name that the third row is to get.
    makeFiles({engine->replaceInsertConstants(QStringLiteral("«YYYY-MM-DD»_003_IMG_0412.jpg"), dateNow())});
    table().setData(table().index(4, ItemTableModel::IncludeColumn), Qt::Unchecked, Qt::CheckStateRole);
    ASSERT_TRUE(layer->updateNames());
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QStringLiteral(NOMINEX_SCREENSHOT)));
}

} // namespace
