/*
 * Tests the live preview, which names the table's rows while the user types rules. The fixture
 * runs the standard bundle and waits for the preview by pumping the event loop until
 * `previewPending` clears. The tests check the following: rename stays disabled until the names
 * shown match the rules, rows go stale when realtime preview is off, a bad pattern or placeholder
 * is reported beside its field, a missing folder gives no rows, and a relisting keeps the user's
 * order. The last test drives `LivePreview` directly and compares the first look at the rows on
 * screen with the pass over the whole table.
 */
#include "app/LivePreview.h"
#include "tests/app/WindowFixture.h"
#include "tests/QtPrinters.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A window whose engine runs the bundle's scripts, pattern searches included.
class LivePreviewTest : public WindowFixture {
protected:
    // The standard bundle is needed because the pattern-search test runs real scripts.
    LivePreviewTest() : WindowFixture(TestBundle::standard()) {}

    /// Runs the event loop until the live preview has answered, a minute at most.
    bool awaitPreview()
    {
        // Handles events for at most 20 ms per round until the deadline of 60,000 ms. The return
        // value is false if the preview is still pending when the deadline expires.
        const QDeadlineTimer deadline(60'000);
        while (layer->previewPending() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return !layer->previewPending();
    }

    /// Files f01.txt ... listed into the table, their preview done.
    void listFiles(int count)
    {
        // Pads the number to two digits with '0': 1 gives "f01.txt" and 40 gives "f40.txt".
        QStringList names;
        for (int i = 1; i <= count; ++i)
            names.append(u"f%1.txt"_s.arg(i, 2, 10, QChar(u'0')));
        makeFiles(names);
        ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
        ASSERT_TRUE(awaitPreview());
    }

    // A field's problem label is found by the field's object name plus "_problem". It counts as
    // shown only if the label exists, is visible within the window and has text.
    bool problemShown(const QWidget* field) const
    {
        const auto* label = window->findChild<QLabel*>(field->objectName() + u"_problem"_s);
        return label && label->isVisibleTo(window.get()) && !label->text().isEmpty();
    }
};

TEST_F(LivePreviewTest, TypingARuleNamesEveryRowAndRenameAppliesWhatTheTableShows)
{
    // Rename is checked right after typing and before the preview answers, so it must still be off
    // at that point.
    listFiles(40);
    // The counter's ASCII spelling works here as on the command line.
    QTest::keyClicks(ui().prefix, u"{#}_"_s);
    EXPECT_FALSE(ui().rename->isEnabled()) << "the names on screen are not yet those of the rules";
    ASSERT_TRUE(awaitPreview());

    // The counter is not padded while the original name is, so row 7 expects "7_f07.txt". Row 39
    // is the last of the 40 rows.
    QStringList expected;
    for (int i = 1; i <= 40; ++i)
        expected.append(u"%1_f%2.txt"_s.arg(i).arg(i, 2, 10, QChar(u'0')));
    EXPECT_EQ(newNames(), expected);
    EXPECT_EQ(table().nameState(39), ItemTableModel::NameState::Current);
    EXPECT_EQ(table().mark(39).kind, RowMark::Ready);
    ASSERT_TRUE(ui().rename->isEnabled());

    ASSERT_TRUE(awaitJob(layer->renameItems()));
    // Text order is not row order: "10_f10.txt" sorts before "1_f01.txt" because '0' comes before
    // '_'.
    expected.sort();
    EXPECT_EQ(namesOnDisk(), expected);
}

// With realtime preview off, typing changes no names. Instead each row becomes Stale, its status
// starts with "Out of date", its new name is shown in italics and `renameItems` refuses.
// `updateNames` then brings the rows back to Current.
TEST_F(LivePreviewTest, AStaleRowShowsSoAndCannotBeRenamed)
{
    listFiles(3);
    ui().display_realtime_preview->setChecked(false);
    ASSERT_TRUE(awaitPreview());
    const QStringList before = newNames();

    QTest::keyClicks(ui().suffix, u"_x"_s);
    EXPECT_EQ(newNames(), before);
    EXPECT_EQ(table().nameState(0), ItemTableModel::NameState::Stale);
    EXPECT_TRUE(shown(0, ItemTableModel::StatusColumn).startsWith(u"Out of date"_s));
    EXPECT_TRUE(table().data(table().index(0, ItemTableModel::NewColumn), Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(ui().rename->isEnabled());
    EXPECT_FALSE(layer->renameItems()) << "a rename applies only names that follow the rules";

    ASSERT_TRUE(awaitJob(layer->updateNames()));
    EXPECT_EQ(newNames(), (QStringList{u"f01_x.txt"_s, u"f02_x.txt"_s, u"f03_x.txt"_s}));
    EXPECT_EQ(table().nameState(0), ItemTableModel::NameState::Current);
    EXPECT_TRUE(ui().rename->isEnabled());
}

// "(f" leaves a group open, so the search field gets a problem and rename is disabled. After ")"
// the pattern "(f)" with the replacement "g" turns f01.txt into g01.txt.
TEST_F(LivePreviewTest, AnInvalidPatternMarksItsFieldAndDisablesRename)
{
    listFiles(2);
    ui().snr_type_1_pattern->setChecked(true);
    QTest::keyClicks(ui().search_1, u"(f"_s);
    ASSERT_TRUE(awaitPreview());
    EXPECT_FALSE(layer->fieldProblem(ui().search_1).isEmpty());
    EXPECT_TRUE(problemShown(ui().search_1));
    EXPECT_FALSE(ui().rename->isEnabled());

    QTest::keyClicks(ui().search_1, u")"_s);
    QTest::keyClicks(ui().replace_1, u"g"_s);
    ASSERT_TRUE(awaitPreview());
    EXPECT_EQ(layer->fieldProblem(ui().search_1), QString());
    EXPECT_FALSE(problemShown(ui().search_1));
    EXPECT_EQ(newNames(), (QStringList{u"g01.txt"_s, u"g02.txt"_s}));
    EXPECT_TRUE(ui().rename->isEnabled());
}

// `setText` is used here, and the problem is checked at once with no preview awaited.
// `updateNames` returns false while any field has a problem, and clearing the field hides its
// label again.
TEST_F(LivePreviewTest, APlaceholderThatCannotBeFilledInMarksItsFieldAndNamesNothing)
{
    listFiles(2);
    const struct {
        QLineEdit* field;
        QString text;
        QString reason;
    } cases[] = {
        {ui().prefix, u"{YYYY-MM}_"_s, u"unknown placeholder"_s},
        {ui().suffix, u"_{#"_s, u"is not closed"_s},
        {ui().prefix, u"{date %Q}"_s, u"%Q"_s},
    };
    for (const auto& c : cases) {
        c.field->setText(c.text);
        EXPECT_TRUE(layer->fieldProblem(c.field).contains(c.reason)) << c.text.toStdString();
        EXPECT_TRUE(problemShown(c.field)) << c.text.toStdString();
        EXPECT_FALSE(ui().rename->isEnabled()) << c.text.toStdString();
        EXPECT_FALSE(layer->updateNames()) << c.text.toStdString();
        c.field->clear();
        EXPECT_FALSE(problemShown(c.field)) << c.text.toStdString();
    }
    // Once every field is cleared, the preview gives back the original names and nothing on disk
    // has changed.
    ASSERT_TRUE(awaitPreview());
    EXPECT_EQ(newNames(), originals());
    EXPECT_EQ(namesOnDisk(), (QStringList{u"f01.txt"_s, u"f02.txt"_s}));
}

// The listing job fails, the table stays empty and the reason appears in the progress label.
TEST_F(LivePreviewTest, AMissingFolderIsAStatusLineErrorAndNoRow)
{
    EXPECT_FALSE(awaitJob(layer->chooseFolder(folder() + u"/nowhere"_s)));
    EXPECT_EQ(table().numberOfRows(), 0);
    EXPECT_TRUE(ui().progress_label->text().contains(u"does not exist"_s)) << ui().progress_label->text().toStdString();
}

// `reorder({2, 0, 1})` puts the old row 2 first, which gives c, a, b. Ticking `descend_all` then
// adds sub/d.txt right after c and keeps the user's order for the rest. The "md" filter matches
// none of the .txt files, so no rows remain.
TEST_F(LivePreviewTest, TickingAListingOptionListsAgainInTheUsersOrder)
{
    makeFiles({u"a.txt"_s, u"b.txt"_s, u"c.txt"_s});
    QDir(folder()).mkdir(u"sub"_s);
    makeFiles({u"sub/d.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    // The user's own order, as a drag leaves it.
    table().reorder({2, 0, 1});
    ASSERT_EQ(originals(), (QStringList{u"c.txt"_s, u"a.txt"_s, u"b.txt"_s}));

    ui().descend_all->setChecked(true);
    ASSERT_TRUE(awaitJob(true));
    // The new row goes after the one it follows in the listing; the others keep their order.
    EXPECT_EQ(originals(), (QStringList{u"c.txt"_s, u"d.txt"_s, u"a.txt"_s, u"b.txt"_s}));

    ui().filter_extensions->setText(u"md"_s);
    ASSERT_TRUE(awaitJob(true));
    EXPECT_EQ(table().numberOfRows(), 0);
}

// The first look at the rows on screen names them as the whole table's pass then does, so the
// names do not change under the user's eyes: with companion files named as one, a companion
// takes its leader's name, the leader above the rows on screen too.
TEST_F(LivePreviewTest, TheFirstLookNamesCompanionsAsTheWholeTableDoes)
{
    // In listing order the rows are CR2, JPG and xmp for IMG_1, then IMG_2, then x.txt.
    // `firstShown` 1 and `shownCount` 4 select IMG_1.JPG through IMG_2.xmp. The first callback
    // receives the names of the rows on screen, and the second receives the whole table.
    makeFiles({u"IMG_1.CR2"_s, u"IMG_1.JPG"_s, u"IMG_1.xmp"_s, u"IMG_2.JPG"_s, u"IMG_2.xmp"_s, u"x.txt"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    PreviewRequest request;
    request.rules.prefix.text = u"«#» "_s;
    request.rules.pairCompanions = true;
    request.rows = table().records();
    request.firstShown = 1;
    request.shownCount = 4;

    std::optional<ShownNames> firstLook;
    std::optional<NamedTable> whole;
    LivePreview preview(*engine, [&](ShownNames shown) { firstLook = std::move(shown); },
                        [&](NamedTable named) { whole = std::move(named); });
    preview.start(request);
    const QDeadlineTimer deadline(60'000);
    while (preview.pending() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(firstLook && whole);

    QStringList shownNames;
    for (const ItemRecord& row : firstLook->rows)
        shownNames.append(row.newName);
    QStringList finalNames;
    // `sliced(1, 4)` takes the same four rows from the whole table, so the two lists must agree
    // row for row.
    for (const ItemRecord& row : whole->rows.sliced(1, 4))
        finalNames.append(row.newName);
    EXPECT_EQ(shownNames, (QStringList{u"1 IMG_1.JPG"_s, u"1 IMG_1.xmp"_s, u"2 IMG_2.JPG"_s, u"2 IMG_2.xmp"_s}));
    EXPECT_EQ(shownNames, finalNames);
}

} // namespace
