/*
 * Checks the live preview of the sample name that an EngineTest fixture shows in
 * `window.preview_name`. Each test makes edits through EngineWindow::edit and then reads the
 * preview, the sample name the app keeps, and whether the rename and update buttons are enabled.
 * The tests cover which fields trigger a refresh, which row is sampled, ASCII spelling, the
 * fallback sample when the table is empty, a second app built from the shipped strings table, and
 * switching the preview off.
 */
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"

using namespace Qt::StringLiterals;

namespace {

class PreviewTest : public EngineTest {};

// For each refreshing field, the preview is first blanked and the field's own value is entered
// again, so "a.jpg" can only come back through a new preview. For each quiet field, the preview is
// preset to "unchanged" and typing "5" must leave it that way.
TEST_F(PreviewTest, OnlyTheElevenRuleFieldsRefreshIt)
{
    addRows({u"a.jpg"_s});
    MemoryTextField* const refreshing[] = {&window.prefix,    &window.prefix_start_num, &window.prefix_add_leading_zeros_min,
                                           &window.search_1,  &window.replace_1,        &window.trim_start,
                                           &window.trim_end,  &window.suffix,           &window.suffix_start_num,
                                           &window.suffix_add_leading_zeros_min, &window.extension};
    for (MemoryTextField* field : refreshing) {
        window.preview_name.setStringValue(QString());
        EngineWindow::edit(*field, field->stringValue());
        EXPECT_EQ(window.preview_name.stringValue(), u"a.jpg"_s);
    }
    MemoryTextField* const quiet[] = {&window.prefix_ai_counter, &window.suffix_ai_counter, &window.source_folder,
                                      &window.progress_label};
    for (MemoryTextField* field : quiet) {
        window.preview_name.setStringValue(u"unchanged"_s);
        EngineWindow::edit(*field, u"5"_s);
        EXPECT_EQ(window.preview_name.stringValue(), u"unchanged"_s);
    }
}

// Row 0 is excluded from renaming but is still the row the preview shows. With two rows the
// counter takes one digit, so "«#»_" gives "1_first.jpg".
TEST_F(PreviewTest, SamplesRowZeroWhetherOrNotItIsIncluded)
{
    addRows({u"first.jpg"_s, u"second.jpg"_s});
    window.table.rows[0].include = false;
    window.prefix_add_leading_zeros.setState(Button::OnState);
    EngineWindow::edit(window.prefix, u"«#»_"_s);
    EXPECT_EQ(window.preview_name.stringValue(), u"1_first.jpg"_s);
    EXPECT_EQ(app.sample_name, u"first.jpg"_s);
    // Taking a preview adds nothing to the duplicate-check list.
    EXPECT_TRUE(app.duplicate_check_list.list().isEmpty());
}

TEST_F(PreviewTest, SpellsTheSampleInAsciiWhenTheRulesDo)
{
    addRows({u"Ørsted Æsir.jpg"_s});
    EngineWindow::edit(window.prefix, u"x_"_s);
    EXPECT_EQ(window.preview_name.stringValue(), u"x_Ørsted Æsir.jpg"_s);
    // After ASCII spelling is switched on, the prefix is entered again so that a fresh preview is
    // taken. "Ø" then reads "O" and "Æ" reads "AE", and the rules read from the controls carry the
    // same flag.
    app.setAsciiSpelling(true);
    EngineWindow::edit(window.prefix, u"x_"_s);
    EXPECT_EQ(window.preview_name.stringValue(), u"x_Orsted AEsir.jpg"_s);
    EXPECT_TRUE(app.rulesFromControls().oldName.toAscii);
}

// With no rows, the preview uses the app's sample name and sample dates. The pop-up indexes 1 and
// 2 are stored as choices 2 and 3, so the stored choice is one more than the index. The prefix
// year is 2000 and the suffix date is 2002-12-31.
TEST_F(PreviewTest, AnEmptyTableUsesTheSampleNameAndDates)
{
    window.prefix_date_to_use.selectItemAtIndex(1);
    window.suffix_date_to_use.selectItemAtIndex(2);
    window.suffix.setStringValue(u"_«date %Y-%m-%d»"_s);
    window.prefix_add_leading_zeros.setState(Button::OnState);
    EngineWindow::edit(window.prefix, u"«date %Y»_«#»_"_s);
    // In Stockholm 2000-01-01 12:00 +0500 is still the 1st; the row count of 10 gives two digits.
    EXPECT_EQ(window.preview_name.stringValue(), u"2000_01_sample_original_name_2002-12-31"_s);
    EXPECT_EQ(app._prefix_date_to_use, 2);
    EXPECT_EQ(app._suffix_date_to_use, 3);
}

// A second app, built from a bundle that holds the shipped "ui" strings table, names its own
// sample "Holiday Photo.JPG". Switching the fixture's preview off leaves that second window
// untouched, and the fixture's window stays empty.
TEST_F(PreviewTest, TheShippedTableNamesTheSample)
{
    auto shipped = TestBundle::standard();
    shipped->addStringsTable(shippedUiTable(), u"ui"_s);
    VOKApplication other(shipped->bundle());
    EngineWindow otherWindow;
    otherWindow.connect(other);
    app.setDisplayRealtimePreview(false);
    EngineWindow::edit(otherWindow.prefix, u"x_"_s);
    EXPECT_EQ(otherWindow.preview_name.stringValue(), u"x_Holiday Photo.JPG"_s);
    EXPECT_EQ(window.preview_name.stringValue(), QString());
}

// Rename stays disabled after a preview, even when it was enabled beforehand. Update becomes
// enabled only once a source folder is set.
TEST_F(PreviewTest, DisablesRenameAndEnablesUpdateOnlyWithASourceFolder)
{
    EngineWindow::edit(window.prefix, u"p"_s);
    EXPECT_FALSE(window.rename.isEnabled());
    EXPECT_FALSE(window.update.isEnabled());
    window.rename.setEnabled(true);
    window.source_folder.setStringValue(u"/photos"_s);
    EngineWindow::edit(window.prefix, u"q"_s);
    EXPECT_FALSE(window.rename.isEnabled());
    EXPECT_TRUE(window.update.isEnabled());
}

// With the live preview off, an edit neither writes a name into the preview nor disables rename.
TEST_F(PreviewTest, SwitchedOffItChangesNothing)
{
    app.setDisplayRealtimePreview(false);
    window.rename.setEnabled(true);
    EngineWindow::edit(window.prefix, u"p"_s);
    EXPECT_EQ(window.preview_name.stringValue(), QString());
    EXPECT_TRUE(window.rename.isEnabled());
}

} // namespace
