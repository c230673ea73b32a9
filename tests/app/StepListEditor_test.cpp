// The window's list of steps on the old name: edited in place, each step with its preview, the
// list in the rules the window names by and in its preferences.
#include "tests/app/WindowFixture.h"
#include "tests/QtPrinters.h"

#include "app/MatchChoiceBox.h"
#include "app/StepListEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class StepListEditorTest : public WindowFixture {
protected:
    // Pattern steps run in the real confined runner.
    StepListEditorTest() : WindowFixture(TestBundle::standard()) {}

    StepListEditor& steps() { return layer->stepList(); }
    void click(const char* button) { window->findChild<QPushButton*>(QLatin1StringView(button))->click(); }
    // Types into a value field of a row as a user does, over what it held.
    void type(int row, int column, const QString& text)
    {
        auto* field = static_cast<QLineEdit*>(steps().table().cellWidget(row, column));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    void chooseKind(int row, int kind)
    {
        static_cast<QComboBox*>(steps().table().cellWidget(row, StepListEditor::KindColumn))->setCurrentIndex(kind);
    }
    QStringList previews()
    {
        QStringList texts;
        for (int row = 0; row < steps().table().rowCount(); ++row)
            texts.append(steps().table().item(row, StepListEditor::PreviewColumn)->text());
        return texts;
    }
};

TEST_F(StepListEditorTest, StepsEditedInPlaceShowWhatEachDoesAndNameTheRows)
{
    makeFiles({u"holiday.jpg"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));

    click("add_step");
    type(0, StepListEditor::FirstColumn, u"day"_s);
    type(0, StepListEditor::SecondColumn, u"s"_s);
    click("add_step");
    chooseKind(1, 1);
    type(1, StepListEditor::FirstColumn, u"0"_s);
    type(1, StepListEditor::SecondColumn, u"x_"_s);
    EXPECT_EQ(previews(), (QStringList{u"holis"_s, u"x_holis"_s}));
    EXPECT_EQ(ui().preview_name->text(), u"x_holis.jpg"_s);

    click("move_step_up");
    EXPECT_EQ(steps().steps(), (NameSteps{InsertStep{0, u"x_"_s}, FindStep{u"day"_s, u"s"_s}}));
    EXPECT_EQ(previews(), (QStringList{u"x_holiday"_s, u"x_holis"_s}));
    click("move_step_down");
    EXPECT_EQ(steps().steps(), (NameSteps{FindStep{u"day"_s, u"s"_s}, InsertStep{0, u"x_"_s}}));
    click("remove_step");
    EXPECT_EQ(steps().steps(), (NameSteps{FindStep{u"day"_s, u"s"_s}}));
    EXPECT_EQ(ui().preview_name->text(), u"holis.jpg"_s);

    ASSERT_TRUE(awaitJob(layer->updateNames()));
    EXPECT_EQ(newNames(), QStringList{u"holis.jpg"_s});

    // The steps start from the name as the rules' own search leaves it.
    QTest::keyClicks(ui().search_1, u"ho"_s);
    QTest::keyClicks(ui().replace_1, u"Ha"_s);
    EXPECT_EQ(previews(), QStringList{u"Halis"_s});
    EXPECT_EQ(ui().preview_name->text(), u"Halis.jpg"_s);
}

TEST_F(StepListEditorTest, APatternStepAndAStepThatCannotApplyShowInTheirPreviews)
{
    makeFiles({u"img12.jpg"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    steps().setSteps({FindStep{u"(\\d+)"_s, u"<$1>"_s, true, true}, RemoveStep{9, 1}});
    const QStringList shown = previews();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], u"img<12>"_s);
    EXPECT_TRUE(shown[1].startsWith(u"the step --remove 9:1 cannot apply"_s)) << shown[1].toStdString();

    // Nothing is named by steps that cannot apply, and nothing can be renamed.
    EXPECT_FALSE(awaitJob(layer->updateNames()));
    EXPECT_FALSE(ui().rename->isEnabled());
    EXPECT_EQ(newNames(), QStringList{QString()});
}

TEST_F(StepListEditorTest, StepsComeBackInTheNextWindow)
{
    const NameSteps kept = {FindStep{u"a"_s, u"b"_s, false, false}, OverwriteStep{-2, u"zz"_s}};
    steps().setSteps(kept);
    window->close();

    layer.reset();
    window = std::make_unique<MainWindow>();
    layer = std::make_unique<WindowScriptLayer>(*engine, *window, journalStore());
    EXPECT_EQ(steps().steps(), kept);
    EXPECT_EQ(engine->rulesFromControls().oldName.steps, kept);
}

} // namespace

namespace {

// Which matches a find replaces: chosen in its row and beside the search fields, as a user does.
TEST_F(StepListEditorTest, EachFindAndTheSearchReplaceTheMatchesChosen)
{
    makeFiles({u"a-a-a.jpg"_s});
    ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
    click("add_step");
    type(0, StepListEditor::FirstColumn, u"-"_s);
    type(0, StepListEditor::SecondColumn, u"_"_s);
    auto* matches = static_cast<MatchChoiceBox*>(steps().table().cellWidget(0, StepListEditor::MatchesColumn));
    matches->count().setValue(2);
    matches->popUp().setCurrentIndex(matches->popUp().findData(MatchChoiceBox::OnlyItem));
    EXPECT_EQ(previews(), QStringList{u"a-a_a"_s});
    EXPECT_EQ(std::get<FindStep>(steps().steps().front()).matches, MatchChoice::only(2));

    ui().search_1->setText(u"a"_s);
    ui().replace_1->setText(u"A"_s);
    MatchChoiceBox& search = layer->replaceMatches();
    search.popUp().setCurrentIndex(search.popUp().findData(MatchChoiceBox::LastItem));
    EXPECT_EQ(ui().preview_name->text(), u"a-a_A.jpg"_s);
}

} // namespace
