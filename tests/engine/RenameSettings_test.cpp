/*
 * Checks how the app of an EngineTest fixture reads its controls, both into the 24-value settings
 * list and into its underscored fields. getConstantData refreshes the fields from the window,
 * constantDataFromControls builds the list, and setConstantData reads a list that comes from the
 * script layer. The tests cover the extension matrix, the search type, the leading-number reading
 * of integer fields, check boxes and pop-ups, resetting the counters, and rejecting a list that is
 * too short.
 */
#include "tests/QtPrinters.h"
#include "tests/engine/EngineWindow.h"
#include "platform/Exception.h"

using namespace Qt::StringLiterals;

namespace {

class RenameSettingsTest : public EngineTest {};

// Each row of the matrix sets positions 20, 21 and 22 in its own way. Row 0 writes no extension
// and neither flag. Row 1 uses the typed text with a dot added when missing, so "jpg" and ".jpg"
// both give ".jpg". Row 2 uses the pop-up item instead of the typed text, and item -1 gives
// nothing. Row 3 sets only the case flag. Rows -1 and 4 read like row 0.
TEST_F(RenameSettingsTest, ExtensionMatrixRowsGivePositions20To22)
{
    struct Case {
        int row;
        QString typed;
        int popUpItem;
        QString extension;
        bool useNew, changeCase;
    };
    const Case cases[] = {
        {0, u"jpg"_s, 0, QString(), false, false},    {1, u"jpg"_s, 0, u".jpg"_s, true, false},
        {1, u".jpg"_s, 0, u".jpg"_s, true, false},    {1, QString(), 0, QString(), true, false},
        {2, u"x"_s, 0, u".jpg"_s, true, false},       {2, u"x"_s, 1, u".png"_s, true, false},
        {2, u"x"_s, -1, QString(), true, false},      {3, u"jpg"_s, 0, QString(), false, true},
        {-1, u"jpg"_s, 0, QString(), false, false},   {4, u"jpg"_s, 0, QString(), false, false},
    };
    for (const auto& c : cases) {
        window.extension_matrix.selectCell(c.row, 0);
        window.extension.setStringValue(c.typed);
        window.extension_popup.selectItemAtIndex(c.popUpItem);
        const ValueList settings = app.constantDataFromControls();
        ASSERT_EQ(settings.size(), 24);
        EXPECT_EQ(settings[20], Value(c.extension)) << "row " << c.row << " " << c.typed.toStdString();
        EXPECT_EQ(settings[21].boolValue(), c.useNew) << "row " << c.row;
        EXPECT_EQ(settings[22].boolValue(), c.changeCase) << "row " << c.row;
    }
}

// Column 1 of the search-type matrix gives "GREP". Column 0, or no column at all, gives "literal".
TEST_F(RenameSettingsTest, SearchTypeIsGrepOnlyForColumn1)
{
    const std::pair<int, QString> cases[] = {{0, u"literal"_s}, {-1, u"literal"_s}, {1, u"GREP"_s}};
    for (const auto& [column, expected] : cases) {
        window.snr_type_1.selectCell(0, column);
        app.getConstantData();
        EXPECT_EQ(app._search_type_1, expected) << column;
    }
}

// Only a leading whole number is read, optionally after spaces and a sign. "12abc" reads 12, "+4x"
// reads 4, and text with no digits first, or an empty field, reads 0.
TEST_F(RenameSettingsTest, IntegerFieldsReadTheirLeadingNumber)
{
    const std::pair<QString, qint32> cases[] = {
        {u"12abc"_s, 12}, {QString(), 0}, {u" 7"_s, 7}, {u"-3"_s, -3}, {u"abc"_s, 0}, {u"+4x"_s, 4}};
    for (const auto& [text, expected] : cases) {
        window.prefix_start_num.setStringValue(text);
        window.trim_end.setStringValue(text);
        app.getConstantData();
        EXPECT_EQ(app._prefix_start_num, expected) << text.toStdString();
        EXPECT_EQ(app._trim_end, expected) << text.toStdString();
    }
}

TEST_F(RenameSettingsTest, ChecksPopUpsAndTextsReachTheirFields)
{
    window.prefix.setStringValue(u"P_"_s);
    window.suffix.setStringValue(u"_S"_s);
    window.search_1.setStringValue(u"a"_s);
    window.replace_1.setStringValue(u"b"_s);
    // A mixed state on the check box is taken as on, as the expectation below confirms.
    window.prefix_add_leading_zeros.setState(Button::MixedState);
    window.change_case.setState(Button::OnState);
    window.the_case.selectItemWithTitle(u"Title Case"_s);
    window.ext_case.selectItemWithTitle(u"lowercase"_s);
    app.getConstantData();
    EXPECT_EQ(app._prefix, u"P_"_s);
    EXPECT_EQ(app._suffix, u"_S"_s);
    EXPECT_EQ(app._filename_search_1, u"a"_s);
    EXPECT_EQ(app._filename_replace_1, u"b"_s);
    EXPECT_TRUE(app._prefix_add_leading_zeros); // any state but off
    EXPECT_FALSE(app._suffix_add_leading_zeros);
    EXPECT_TRUE(app._change_case);
    EXPECT_TRUE(app._inc_original_name);
    EXPECT_EQ(app._case_transformation, u"Title Case"_s);
    EXPECT_EQ(app._ext_case_transformation, u"lowercase"_s);
}

// A preview advances the counters. The prefix counter starts at 5 and steps by 3, so it reads 8,
// and the suffix counter moves from 1 to 2. Taking a fresh snapshot puts both back at their start
// values.
TEST_F(RenameSettingsTest, ASnapshotResetsTheCountersAdvancedByAPreview)
{
    window.prefix_start_num.setStringValue(u"5"_s);
    window.prefix_ai_counter.setStringValue(u"3"_s);
    EngineWindow::edit(window.prefix, u"«#»_"_s);
    EXPECT_EQ(app._prefix_start_num, 8);
    EXPECT_EQ(app._suffix_start_num, 2);
    app.getConstantData();
    EXPECT_EQ(app._prefix_start_num, 5);
    EXPECT_EQ(app._suffix_start_num, 1);
}

// Values from the script layer are read as text. "12abc" reads 12, "YES" counts as true, and a "0"
// at position 21 counts as false. A 25th value is ignored, but a list of 23 throws an Exception
// whose name is Exception::range.
TEST_F(RenameSettingsTest, AListFromTheScriptLayerIsReadWithIntegerAndBooleanReadings)
{
    ValueList settings(24, Value(u"0"_s));
    settings[0] = Value(u"pre"_s);
    settings[1] = Value(u"12abc"_s);
    settings[5] = Value(u"YES"_s);
    settings[11] = Value::fromInt(-2);
    settings.append(Value(u"ignored"_s));
    app.setConstantData(settings);
    EXPECT_EQ(app._prefix, u"pre"_s);
    EXPECT_EQ(app._prefix_start_num, 12);
    EXPECT_TRUE(app._inc_original_name);
    EXPECT_EQ(app._trim_end, -2);
    EXPECT_FALSE(app._use_new_extension);

    try {
        app.setConstantData(ValueList(23, Value::fromInt(0)));
        FAIL() << "a list of 23 values was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.name(), Exception::range);
    }
}

} // namespace
