/*
 * Tests that drive the script layer through the real window's controls. They check the engine's
 * flags, the table's rows, marks and status texts, and the files on disk. Most use the plain
 * fixture. Subclasses give the engine the standard test bundle, or a project script with a
 * confined runner, where patterns or metadata need user code. WhileBusy acts from the event loop
 * while a job runs, which is how stopping, Escape and one job at a time are checked. Folders of
 * 30000 files keep jobs running long enough for that.
 */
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

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using WindowScriptLayerTest = WindowFixture;

TEST_F(WindowScriptLayerTest, TypingInThePrefixUpdatesThePreviewAndTypingInTheStepDoesNot)
{
    makeFiles({u"holiday.jpg"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));

    QTest::keyClicks(ui().prefix, u"IMG_"_s);
    // No awaitJob here: the preview updates while typing, without a job.
    EXPECT_EQ(ui().preview_name->text(), u"IMG_holiday.jpg"_s);
    EXPECT_EQ(ui().sample_label->text(), u"from “holiday.jpg”"_s);

    // The preview is overwritten by hand, so any refresh would be seen.
    ui().preview_name->setText(u"unchanged"_s);
    // Typing into prefix_ai_counter leaves the hand-set text, so this field does not refresh the
    // preview.
    QTest::keyClicks(ui().prefix_ai_counter, u"5"_s);
    EXPECT_EQ(ui().preview_name->text(), u"unchanged"_s);

    // The rules that are no text refresh the preview too.
    ui().change_case->setChecked(true);
    ui().the_case->setCurrentIndex(0);
    EXPECT_EQ(ui().preview_name->text(), u"IMG_HOLIDAY.jpg"_s);
}

TEST_F(WindowScriptLayerTest, CaseChangesFollowTheItemNotItsTranslatedTitle)
{
    const QString before = ui().preview_name->text();
    ASSERT_FALSE(before.isEmpty());
    // The split point is the last dot, or the end when there is none; for "name.ext" it is 4, and
    // only the part before it changes case.
    const qsizetype dot = before.contains(u'.') ? before.lastIndexOf(u'.') : before.size();
    // As a translation shows them; the order of the items stays.
    const QStringList titles = {u"MAJUSCULES"_s, u"minuscules"_s, u"Mots Capitalisés"_s, u"Phrase"_s};
    // Only the item texts change; the indices stay, so the layer must go by index.
    for (int item = 0; item < titles.size(); ++item)
        ui().the_case->setItemText(item, titles[item]);

    ui().change_case->setChecked(true);
    ui().the_case->setCurrentIndex(0);
    EXPECT_EQ(ui().preview_name->text(), before.left(dot).toUpper() + before.mid(dot));
    ui().the_case->setCurrentIndex(1);
    EXPECT_EQ(ui().preview_name->text(), before.left(dot).toLower() + before.mid(dot));
}

TEST_F(WindowScriptLayerTest, PreviewStaysWhileLivePreviewIsOffUntilAskedFor)
{
    ui().display_realtime_preview->setChecked(false);
    // The checkbox and the engine's flag follow each other.
    EXPECT_FALSE(engine->display_realtime_preview);
    const QString before = ui().preview_name->text();
    QTest::keyClicks(ui().prefix, u"X_"_s);
    EXPECT_EQ(ui().preview_name->text(), before);

    ui().update_preview->click();
    // The button refreshes the preview once, and the flag stays off.
    EXPECT_TRUE(ui().preview_name->text().startsWith(u"X_"_s));
    EXPECT_FALSE(engine->display_realtime_preview);
}

TEST_F(WindowScriptLayerTest, PlaceholderMenuInsertsAtTheCursor)
{
    makeFiles({u"a.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    QTest::keyClicks(ui().prefix, u"__"_s);
    // The cursor sits between the two underscores.
    ui().prefix->setCursorPosition(1);

    QMenu* menu = ui().prefix_insert->menu();
    ASSERT_NE(menu, nullptr);
    QAction* counter = menu->actions().constFirst();
    // The first action inserts the counter «#» at the cursor, and the preview gives it the value
    // 1, so "_«#»_" becomes "_1_a.txt".
    counter->trigger();
    EXPECT_EQ(ui().prefix->text(), u"_«#»_"_s);
    EXPECT_EQ(ui().preview_name->text(), u"_1_a.txt"_s);

    // Groups of placeholders stand apart; the layout tokens are offered in the engine's form.
    const QList<QAction*> actions = menu->actions();
    // At least five separators split the menu into groups.
    EXPECT_GE(std::count_if(actions.begin(), actions.end(), [](QAction* a) { return a->isSeparator(); }), 5);
    EXPECT_TRUE(std::any_of(actions.begin(), actions.end(), [this](QAction* a) {
        // A layout entry begins with the engine's own localized token.
        return a->text().startsWith(engine->DD_MM_YYYY_localized);
    }));
}

TEST_F(WindowScriptLayerTest, PlaceholderMenuOffersTheMetadataTags)
{
    QMenu* menu = ui().prefix_insert->menu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    // The first entry with a submenu holds the metadata tags.
    const auto submenu = std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->menu() != nullptr; });
    ASSERT_NE(submenu, actions.end());
    QStringList inserted;
    for (QAction* tag : (*submenu)->menu()->actions()) {
        // The field is cleared before each tag, so each recorded text is that tag alone, in menu
        // order.
        ui().prefix->clear();
        tag->trigger();
        inserted.append(ui().prefix->text());
    }
    EXPECT_EQ(inserted, (QStringList{u"«meta:Make»"_s, u"«meta:Model»"_s, u"«meta:LensModel»"_s, u"«meta:ISO»"_s,
                                     u"«meta:ImageWidth»"_s, u"«meta:ImageHeight»"_s, u"«meta:Artist»"_s,
                                     u"«meta:Album»"_s, u"«meta:Title»"_s, u"«meta:Track»"_s, u"«meta:Duration»"_s}));
}

// A tag that no file has names no row and leaves nothing to apply; the status says which tag.
class WindowMetadataTest : public WindowFixture {
protected:
    WindowMetadataTest() : WindowFixture(TestBundle::standard()) {}
};

TEST_F(WindowMetadataTest, AnUnknownTagIsAnErrorBeforeAnythingIsNamed)
{
    makeFiles({u"a.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    // "CameraColour" is a tag that no file has.
    ui().prefix->setText(u"«meta:CameraColour» "_s);
    // The update fails, and Rename stays disabled, so no batch is applied.
    EXPECT_FALSE(awaitJob(layer->updateNames()));
    EXPECT_FALSE(ui().rename->isEnabled());
    EXPECT_TRUE(ui().progress_label->text().contains(u"unknown metadata tag \"CameraColour\""_s))
        << ui().progress_label->text().toStdString();
}

TEST_F(WindowScriptLayerTest, ChosenFolderFillsTheTableInNaturalOrder)
{
    // ".hidden" is not listed by default.
    makeFiles({u"img10.jpg"_s, u"img2.jpg"_s, u".hidden"_s, u"Notes.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));

    // img2 comes before img10 (natural order), and Notes.txt comes after both, so a capital letter
    // is not sorted ahead of lower case.
    EXPECT_EQ(originals(), (QStringList{u"img2.jpg"_s, u"img10.jpg"_s, u"Notes.txt"_s}));
    // The location carries a trailing slash.
    EXPECT_EQ(table().records().constFirst().location, folder() + u'/');
    // "img2.jpg" holds its own 8-byte name, so the shown size is "8 B".
    EXPECT_EQ(shown(0, ItemTableModel::SizeColumn), u"8 B"_s);
    EXPECT_TRUE(ui().update->isEnabled());
    // Rename waits for an update.
    EXPECT_FALSE(ui().rename->isEnabled());
}

TEST_F(WindowScriptLayerTest, ListingOptionsReachTheListing)
{
    makeFiles({u"a.jpg"_s, u"b.png"_s, u"c.JPG"_s, u"e.gif"_s});
    QDir(folder()).mkdir(u"sub"_s);
    makeFiles({u"sub/d.jpg"_s});

    // ".jpg, png" matches with or without the dot, and c.JPG shows that case is ignored.
    ui().filter_extensions->setText(u".jpg, png"_s);
    ui().descend_all->setChecked(true);
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    // descend_all brings in sub/d.jpg, after the top-level files; e.gif is filtered out.
    EXPECT_EQ(originals(), (QStringList{u"a.jpg"_s, u"b.png"_s, u"c.JPG"_s, u"d.jpg"_s}));

    ui().show_unmatched->setChecked(true);
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    EXPECT_EQ(originals(), (QStringList{u"a.jpg"_s, u"b.png"_s, u"c.JPG"_s, u"e.gif"_s,
                                        u"d.jpg"_s}));
    // With show_unmatched, e.gif is listed at row 3 but left out of the batch.
    EXPECT_FALSE(table().records().at(3).include);
}

// A window whose user code runs as the bundle's does, for the name filters' patterns.
class WindowWithScripts : public WindowFixture {
protected:
    WindowWithScripts() : WindowFixture(TestBundle::standard()) {}
};

TEST_F(WindowWithScripts, NameFiltersReachTheListingAndABrokenPatternLeavesTheTableAsItWas)
{
    makeFiles({u"a.jpg"_s, u"draft.jpg"_s, u"Notes.txt"_s, u".hidden.jpg"_s});
    ui().filter_include->setText(u"*.JPG, *.txt"_s);
    ui().filter_exclude->setText(u"draft*"_s);
    ui().filter_exclude_re->setText(u"^n"_s);
    ui().list_hidden->setChecked(true);
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    // "*.JPG" takes a.jpg despite the case, "draft*" drops draft.jpg, "^n" drops Notes.txt
    // (capital N, so the match ignores case here), and list_hidden lets .hidden.jpg in, first in
    // order.
    EXPECT_EQ(originals(), (QStringList{u".hidden.jpg"_s, u"a.jpg"_s}));

    // "(x" has an unclosed group.
    ui().filter_include_re->setText(u"(x"_s);
    EXPECT_FALSE(awaitJob(layer->chooseFolder(folder())));
    // The failed listing leaves the earlier rows in place.
    EXPECT_EQ(originals(), (QStringList{u".hidden.jpg"_s, u"a.jpg"_s}));
    EXPECT_EQ(ui().progress_label_super->text(), u"Listing failed"_s);
    EXPECT_TRUE(ui().progress_label->text().startsWith(u"the include pattern \"(x\" does not compile"_s))
        << ui().progress_label->text().toStdString();
}

TEST_F(WindowScriptLayerTest, UpdateFillsNewAndMarksWhatTheBatchWouldRefuse)
{
    makeFiles({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    QTest::keyClicks(ui().search_1, u"a"_s);
    QTest::keyClicks(ui().replace_1, u"b"_s);
    QTest::keyClicks(ui().suffix, u"-«#»"_s);
    // Previews advance the counters; the update starts them from their start values again.
    QTest::keyClicks(ui().suffix_start_num, u"0"_s);

    ASSERT_TRUE(awaitJob(layer->updateNames()));
    // search_1 and replace_1 change "a" to "b" in every row's name.
    EXPECT_EQ(newNames(), (QStringList{u"b-10.txt"_s, u"b-11.txt"_s, u"c-12.txt"_s}));
    EXPECT_EQ(table().mark(0).kind, RowMark::Ready);
    EXPECT_TRUE(ui().rename->isEnabled());

    ui().suffix->clear();
    table().setData(table().index(1, ItemTableModel::IncludeColumn), Qt::Unchecked, Qt::CheckStateRole);
    // Changing a row's inclusion disables Rename until the next update.
    EXPECT_FALSE(ui().rename->isEnabled());
    ASSERT_TRUE(awaitJob(layer->updateNames()));
    // "a.txt" would become "b.txt", which is left out and stays where it is.
    EXPECT_EQ(newNames(), (QStringList{u"b.txt"_s, u"b.txt"_s, u"c.txt"_s}));
    EXPECT_EQ(table().mark(0).kind, RowMark::Refused);
    EXPECT_TRUE(shown(0, ItemTableModel::StatusColumn).startsWith(u"Refused: "_s));
    // The row left out carries no mark.
    EXPECT_EQ(table().mark(1).kind, RowMark::None);
    // c.txt keeps its name and is marked unchanged.
    EXPECT_EQ(table().mark(2).kind, RowMark::Unchanged);
    EXPECT_FALSE(ui().rename->isEnabled());
}

TEST_F(WindowScriptLayerTest, RenameRenamesOnDiskAndUndoRestores)
{
    makeFiles({u"1.jpg"_s, u"2.jpg"_s, u"3.jpg"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    // Renumbering onto each other's names: the batch orders the chain.
    QTest::keyClicks(ui().prefix, u"«#»"_s);
    ui().prefix_start_num->setText(u"2"_s);
    ui().inc_original_name->setChecked(false);
    ASSERT_TRUE(awaitJob(layer->updateNames()));
    ASSERT_EQ(newNames(), (QStringList{u"2.jpg"_s, u"3.jpg"_s, u"4.jpg"_s}));

    ASSERT_TRUE(awaitJob(layer->renameItems()));
    EXPECT_EQ(namesOnDisk(), (QStringList{u"2.jpg"_s, u"3.jpg"_s, u"4.jpg"_s}));
    QFile moved(folder() + u"/4.jpg"_s);
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    // 4.jpg holds "3.jpg", so it is the file that was 3.jpg.
    EXPECT_EQ(moved.readAll(), QByteArray("3.jpg"));
    // After the rename, each row's original is its new name.
    EXPECT_EQ(originals(), newNames());
    EXPECT_EQ(table().mark(2).kind, RowMark::Renamed);
    EXPECT_TRUE(ui().undo->isEnabled());
    EXPECT_FALSE(ui().rename->isEnabled());

    ASSERT_TRUE(awaitJob(layer->undoLastRename()));
    EXPECT_EQ(namesOnDisk(), (QStringList{u"1.jpg"_s, u"2.jpg"_s, u"3.jpg"_s}));
    EXPECT_EQ(originals(), (QStringList{u"1.jpg"_s, u"2.jpg"_s, u"3.jpg"_s}));
    EXPECT_EQ(table().mark(0).kind, RowMark::Restored);
    EXPECT_FALSE(ui().undo->isEnabled());
    // A second undo has nothing left to undo and returns false at once.
    EXPECT_FALSE(layer->undoLastRename()) << "nothing to undo starts no job";
}

TEST_F(WindowScriptLayerTest, RenameReportsRowsThatFailAndRenamesTheOthers)
{
    makeFiles({u"a.txt"_s, u"b.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    QTest::keyClicks(ui().prefix, u"new_"_s);
    ASSERT_TRUE(awaitJob(layer->updateNames()));
    // Someone else takes one of the names between the update and the rename.
    makeFiles({u"new_b.txt"_s});

    ASSERT_TRUE(awaitJob(layer->renameItems()));
    EXPECT_EQ(table().mark(0).kind, RowMark::Renamed);
    // The rename plans again: the row is refused, as the command line reports it, with why.
    EXPECT_EQ(table().mark(1).kind, RowMark::Refused);
    EXPECT_EQ(shown(1, ItemTableModel::StatusColumn),
              u"Refused: An item named \"new_b.txt\" is already there and is not renamed away."_s);
    // b.txt is still on disk, and the file in its way still holds its own 9 bytes, so it was not
    // overwritten.
    EXPECT_TRUE(QFile::exists(folder() + u"/b.txt"_s));
    EXPECT_EQ(QFile(folder() + u"/new_b.txt"_s).size(), 9);
}

// A hard link under the new name passes the plan as the item itself (as a file system that
// ignores case would show it), and the move onto it fails: the row says so, and why.
TEST_F(WindowScriptLayerTest, ARowWhoseMoveFailsShowsTheSystemsReason)
{
    makeFiles({u"photo.JPG"_s});
    // link() gives photo.JPG a second name, photo.jpg, for the same file.
    ASSERT_EQ(link(QFile::encodeName(folder() + u"/photo.JPG"_s).constData(),
                   QFile::encodeName(folder() + u"/photo.jpg"_s).constData()), 0);
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    ASSERT_EQ(originals(), (QStringList{u"photo.JPG"_s, u"photo.jpg"_s}));
    // Row 1 is left out, so only photo.JPG is renamed, to photo.jpg.
    table().setData(table().index(1, ItemTableModel::IncludeColumn), Qt::Unchecked, Qt::CheckStateRole);
    ui().extension_matrix_case->setChecked(true);
    ui().ext_case->setCurrentIndex(1);
    ASSERT_TRUE(awaitJob(layer->updateNames()));
    ASSERT_EQ(newNames().value(0), u"photo.jpg"_s);
    ASSERT_EQ(table().mark(0).kind, RowMark::Ready);

    // The job's outcome is not checked; the row's mark and text are.
    awaitJob(layer->renameItems());
    EXPECT_EQ(table().mark(0).kind, RowMark::Failed);
    // The text ends in the system's message for the error.
    EXPECT_EQ(shown(0, ItemTableModel::StatusColumn), u"Failed: The system could not move the item: File exists."_s);
    EXPECT_EQ(namesOnDisk(), (QStringList{u"photo.JPG"_s, u"photo.jpg"_s}));
}

TEST_F(WindowScriptLayerTest, HeaderClickSortsTheRowsThemselvesSoCountersFollow)
{
    // Sizes follow the names: 5, 12 and 8 bytes.
    makeFiles({u"a.txt"_s, u"bbbbbbbb.txt"_s, u"cccc.txt"_s});
    // The window is shown so the header has geometry to click on.
    window->show();
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    QHeaderView* header = ui().fileTable->horizontalHeader();
    const int size = ItemTableModel::SizeColumn;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(size) + 5, 5));
    // The first click sorts by size ascending, the second descending.
    EXPECT_EQ(originals(), (QStringList{u"a.txt"_s, u"cccc.txt"_s, u"bbbbbbbb.txt"_s}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(size) + 5, 5));
    EXPECT_EQ(originals(), (QStringList{u"bbbbbbbb.txt"_s, u"cccc.txt"_s, u"a.txt"_s}));
    EXPECT_TRUE(header->isSortIndicatorShown());

    QTest::keyClicks(ui().prefix, u"«#»_"_s);
    ASSERT_TRUE(awaitJob(layer->updateNames()));
    // The counter follows the sorted rows, so the largest file, now first, gets 1.
    EXPECT_EQ(newNames().constFirst(), u"1_bbbbbbbb.txt"_s);
}

// Runs `whileBusy` once from the event loop while the window's job runs, as a click would come.
class WhileBusy {
public:
    WhileBusy(const WindowScriptLayer& layer, std::function<void()> whileBusy)
    {
        // A zero interval fires on every turn of the event loop, so the callback runs as soon as
        // the job is busy.
        ticks_.setInterval(0);
        // The lambda refers to the layer, so a WhileBusy must not outlive it.
        QObject::connect(&ticks_, &QTimer::timeout, [this, &layer, whileBusy = std::move(whileBusy)] {
            // Turns before the job is busy do nothing; the first busy turn stops the timer and
            // runs the callback once.
            if (!layer.busy())
                return;
            ran = true;
            ticks_.stop();
            whileBusy();
        });
        ticks_.start();
    }
    bool ran = false; ///< the event loop turned while the job ran

private:
    QTimer ticks_;
};

constexpr int largeFolderSize = 30000;

TEST_F(WindowScriptLayerTest, StopEndsAListingOfALargeFolderAndLeavesTheTableAsItWas)
{
    makeFiles({u"kept.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    const QString large = makeLargeFolder(largeFolderSize);
    WhileBusy click(*layer, [this] {
        // Inside the job, the controls are locked, the indicator is shown and row checkboxes
        // cannot be toggled.
        EXPECT_TRUE(ui().stop_progress->isEnabled());
        EXPECT_FALSE(ui().theIndicator->isHidden());
        EXPECT_FALSE(ui().update->isEnabled());
        EXPECT_FALSE(ui().source_box->isEnabled());
        EXPECT_FALSE(ui().action_rename->isEnabled());
        // A second job is refused while one runs.
        EXPECT_FALSE(layer->updateNames()) << "one job at a time";
        EXPECT_FALSE(table().flags(table().index(0, ItemTableModel::IncludeColumn)) & Qt::ItemIsUserCheckable);
        ui().stop_progress->click();
    });
    // The stopped listing returns false.
    EXPECT_FALSE(awaitJob(layer->chooseFolder(large)));
    EXPECT_TRUE(click.ran) << "the window answered while the listing ran";
    // The table keeps its rows from before.
    EXPECT_EQ(originals(), QStringList{u"kept.txt"_s});
    EXPECT_FALSE(ui().stop_progress->isEnabled());
    EXPECT_TRUE(ui().source_box->isEnabled());
    EXPECT_TRUE(ui().update->isEnabled());

    // The next listing is not stopped by the request that ended this one.
    EXPECT_TRUE(awaitJob(layer->chooseFolder(large)));
    EXPECT_EQ(table().numberOfRows(), largeFolderSize);
}

TEST_F(WindowScriptLayerTest, EscEndsAnUpdateAndKeepsTheNamesOfBefore)
{
    ASSERT_TRUE(awaitJob(layer->chooseFolder(makeLargeFolder(largeFolderSize))));
    QTest::keyClicks(ui().prefix, u"x"_s);
    WhileBusy esc(*layer, [this] {
        EXPECT_TRUE(ui().action_stop->isEnabled());
        // action_stop is the action behind Escape.
        ui().action_stop->trigger();
    });
    EXPECT_FALSE(awaitJob(layer->updateNames()));
    EXPECT_TRUE(esc.ran) << "the window answered while the naming ran";
    // All 30000 new names stay empty, as before.
    EXPECT_EQ(newNames(), QStringList(largeFolderSize, QString()));
    EXPECT_FALSE(ui().rename->isEnabled());
}

TEST_F(WindowScriptLayerTest, PreferencesComeBackInTheNextWindow)
{
    makeFiles({u"a.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    QTest::keyClicks(ui().prefix, u"kept_"_s);
    ui().extension_matrix_case->setChecked(true);
    ui().ext_case->setCurrentIndex(1);
    ui().display_realtime_preview->setChecked(false);
    ui().use_exif_date->setChecked(true);
    // Closing the window stores these preferences.
    window->close();

    layer.reset();
    window = std::make_unique<MainWindow>();
    // The new layer applies what was stored to the window and the engine.
    layer = std::make_unique<WindowScriptLayer>(*engine, *window, journalStore());
    EXPECT_EQ(ui().prefix->text(), u"kept_"_s);
    EXPECT_TRUE(ui().extension_matrix_case->isChecked());
    EXPECT_EQ(ui().ext_case->currentIndex(), 1);
    EXPECT_FALSE(engine->display_realtime_preview);
    EXPECT_TRUE(engine->use_exif_date);
    // The listed folder is remembered as the last folder.
    EXPECT_EQ(WindowPreferences::lastFolder(), folder());
}

TEST_F(WindowScriptLayerTest, ScreenshotOfAFilledWindow)
{
    makeFiles({u"IMG_0412.JPG"_s, u"IMG_0413.JPG"_s, u"IMG_0420.JPG"_s,
               u"Café menu.pdf"_s, u"notes.txt"_s, u"trip-2024.jpg"_s,
               u"2024-06-01 Lake.jpg"_s});
    window->resize(1280, 820);
    window->show();
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    QTest::keyClicks(ui().prefix, u"«YYYY-MM-DD»_«#»_"_s);
    ui().prefix_add_leading_zeros->setChecked(true);
    // The leading-zeros minimum of 3 gives counters such as 003.
    ui().prefix_add_leading_zeros_min->setText(u"3"_s);
    ui().extension_matrix_case->setChecked(true);
    ui().ext_case->setCurrentIndex(1);
    // Someone else already took the name that the third row is to get.
    makeFiles({engine->replaceInsertConstants(u"«YYYY-MM-DD»_003_IMG_0412.jpg"_s, dateNow())});
    // Row 4 is left out, so the screenshot shows an excluded row.
    table().setData(table().index(4, ItemTableModel::IncludeColumn), Qt::Unchecked, Qt::CheckStateRole);
    ASSERT_TRUE(awaitJob(layer->updateNames()));
    // Lets the view paint the update before it is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(QStringLiteral(NOMINEX_SCREENSHOT)));
}

} // namespace

namespace {

// A window whose engine runs pattern searches, as the shipped bundle does.
class WindowPatternSearchTest : public WindowFixture {
protected:
    WindowPatternSearchTest()
    {
        // Teardown runs in reverse order, so that the bundle can be changed before a new engine
        // reads it.
        layer.reset();
        window.reset();
        engine.reset();
        // The project's user_code script and a confined runner are added to the bundle, and then
        // everything is rebuilt in the usual order.
        bundle->copyProjectScript(u"user_code"_s);
        bundle->addConfinedRunner();
        engine = std::make_unique<VOKApplication>(bundle->bundle());
        window = std::make_unique<MainWindow>();
        layer = std::make_unique<WindowScriptLayer>(*engine, *window, journalStore());
    }
};

TEST_F(WindowPatternSearchTest, ABrokenOrRunawayPatternNamesNothingAndTheWindowGoesOn)
{
    // A long name of 60 a's and a b, plus a plain "b.txt", both of which the pattern changes from
    // b to c.
    makeFiles({QString(60, u'a') + u"b.txt"_s, u"b.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    ui().snr_type_1_pattern->setChecked(true);
    QTest::keyClicks(ui().search_1, u"b"_s);
    QTest::keyClicks(ui().replace_1, u"c"_s);
    ASSERT_TRUE(awaitJob(layer->updateNames()));
    EXPECT_TRUE(ui().rename->isEnabled());

    for (const QString& broken : {u"(unclosed"_s, u"(.*a){12}$"_s}) {
        // The budget is set again before each attempt.
        engine->setCodeBudget({0.5, 512});
        ui().search_1->setText(broken);
        // Each broken pattern fails the update without stopping the window.
        EXPECT_FALSE(awaitJob(layer->updateNames())) << broken.toStdString();
        EXPECT_FALSE(ui().rename->isEnabled()) << "a batch whose pattern failed is never applied";
    }
    // Nothing on disk changed.
    EXPECT_EQ(namesOnDisk(), (QStringList{QString(60, u'a') + u"b.txt"_s, u"b.txt"_s}));

    ui().search_1->setText(u"b"_s);
    ASSERT_TRUE(awaitJob(layer->updateNames()));
    // A working pattern names both rows again, so the window recovers.
    EXPECT_EQ(newNames(), (QStringList{QString(60, u'a') + u"c.txt"_s, u"c.txt"_s}));
    EXPECT_TRUE(ui().rename->isEnabled());
}

} // namespace
