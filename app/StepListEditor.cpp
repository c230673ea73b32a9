/*
 * Edits the list of name steps as a table with one row of widgets per step, keeping steps_ as the
 * list and the table as its view. Adding, removing or moving a step changes steps_ and then
 * rebuild() recreates every row, while an edit inside a row reads only that row back through
 * readRow(). Each change emits stepsChanged and refreshes the preview column, where row n shows
 * the preview callback's result for steps 0 to n applied to the sample. The steps can also be kept
 * in the user defaults in the rule files' JSON form.
 */
#include "app/StepListEditor.h"

#include "app/MatchChoiceBox.h"
#include "app/WindowKeyboard.h"
#include "engine/RenameRules.h"
#include "support/VOK_UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The user-defaults key for the steps written by saveSteps() and read by savedSteps().
const QString savedStepsKey = QStringLiteral("name_steps");

// The kinds of step in the order of the steps' variant, which is the order of the kind pop-up.
const char* const kindTitles[] = {
    QT_TRANSLATE_NOOP("StepListEditor", "Find"),
    QT_TRANSLATE_NOOP("StepListEditor", "Insert"),
    QT_TRANSLATE_NOOP("StepListEditor", "Remove"),
    QT_TRANSLATE_NOOP("StepListEditor", "Overwrite"),
};

// One title per column in column order; rebuild() indexes it by column number for each field's
// accessible name.
const char* const columnTitles[] = {
    QT_TRANSLATE_NOOP("StepListEditor", "Step"),
    QT_TRANSLATE_NOOP("StepListEditor", "Find or position"),
    QT_TRANSLATE_NOOP("StepListEditor", "Replace, text or count"),
    QT_TRANSLATE_NOOP("StepListEditor", "Pattern"),
    QT_TRANSLATE_NOOP("StepListEditor", "Match case"),
    QT_TRANSLATE_NOOP("StepListEditor", "Matches"),
    QT_TRANSLATE_NOOP("StepListEditor", "After this step"),
};

// A number field left empty or half typed ("-") stands for 0.
qint32 numberIn(const QLineEdit* field)
{
    // toInt() gives 0 for any text that does not parse, which covers the empty and "-" cases; a
    // number beyond the qint32 range also gives 0.
    return field->text().toInt();
}

template <typename Widget>
Widget* cell(QTableWidget* table, int row, int column)
{
    // The cast is unchecked: callers name a column holding the widget kind rebuild() put there.
    return static_cast<Widget*>(table->cellWidget(row, column));
}

// The step a row's widgets give, of the kind its pop-up shows.
NameStep stepOfRow(QTableWidget* table, int row)
{
    const auto* first = cell<QLineEdit>(table, row, StepListEditor::FirstColumn);
    const auto* second = cell<QLineEdit>(table, row, StepListEditor::SecondColumn);
    // The pop-up index follows kindTitles: 1 insert, 2 remove, 3 overwrite, and any other index a
    // find step.
    switch (cell<QComboBox>(table, row, StepListEditor::KindColumn)->currentIndex()) {
    case 1: return InsertStep{numberIn(first), second->text()};
    case 2: return RemoveStep{numberIn(first), numberIn(second)};
    case 3: return OverwriteStep{numberIn(first), second->text()};
    default:
        return FindStep{first->text(), second->text(), cell<QCheckBox>(table, row, StepListEditor::PatternColumn)->isChecked(),
                        cell<QCheckBox>(table, row, StepListEditor::CaseColumn)->isChecked(),
                        cell<MatchChoiceBox>(table, row, StepListEditor::MatchesColumn)->choice()};
    }
}

// The texts of a step's two value fields.
std::pair<QString, QString> fieldTexts(const NameStep& step)
{
    if (const auto* find = std::get_if<FindStep>(&step))
        return {find->find, find->replace};
    if (const auto* remove = std::get_if<RemoveStep>(&step))
        return {QString::number(remove->position), QString::number(remove->count)};
    // Insert and overwrite steps both have a position and a text, which the requires clause
    // selects; a kind with neither gives two empty fields.
    return std::visit([](const auto& s) -> std::pair<QString, QString> {
        if constexpr (requires { s.text; })
            return {QString::number(s.position), s.text};
        return {};
    }, step);
}

} // namespace

StepListEditor::StepListEditor(QWidget* parent) : QWidget(parent), table_(new QTableWidget(0, ColumnCount, this))
{
    QStringList titles;
    for (const char* title : columnTitles)
        titles.append(tr(title));
    table_->setHorizontalHeaderLabels(titles);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->verticalHeader()->setVisible(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setMinimumHeight(90);
    // Tab goes through the fields of the steps and then on out of the list.
    table_->setTabKeyNavigation(false);
    table_->setAccessibleName(tr("Steps on the old name"));

    auto* buttons = new QHBoxLayout;
    // Makes one named push button in the row under the table and connects its click to `action`.
    const auto button = [&](const char* name, const char* title, auto action) {
        auto* push = new QPushButton(tr(title), this);
        push->setObjectName(QLatin1StringView(name));
        connect(push, &QPushButton::clicked, this, action);
        buttons->addWidget(push);
    };
    button("add_step", QT_TRANSLATE_NOOP("StepListEditor", "Add"), [this] { addStep(); });
    button("remove_step", QT_TRANSLATE_NOOP("StepListEditor", "Remove"), [this] { removeStep(); });
    button("move_step_up", QT_TRANSLATE_NOOP("StepListEditor", "Move Up"), [this] { moveStep(-1); });
    button("move_step_down", QT_TRANSLATE_NOOP("StepListEditor", "Move Down"), [this] { moveStep(1); });
    buttons->addStretch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(table_);
    column->addLayout(buttons);
}

void StepListEditor::setSteps(const NameSteps& steps)
{
    steps_ = steps;
    rebuild(steps_.empty() ? -1 : 0);
    Q_EMIT stepsChanged();
}

void StepListEditor::setSample(const QString& sample, Preview preview)
{
    sample_ = sample;
    preview_ = std::move(preview);
    showPreviews();
}

void StepListEditor::addStep()
{
    // Worked: with row 2 current the new step goes in at 3, just below it; with no current row
    // (-1) it goes at the end.
    const int at = table_->currentRow() + 1 > 0 ? table_->currentRow() + 1 : int(steps_.size());
    // A new step is an empty find step.
    steps_.insert(steps_.begin() + at, FindStep{});
    rebuild(at);
    Q_EMIT stepsChanged();
}

void StepListEditor::removeStep()
{
    const int row = table_->currentRow();
    if (row < 0 || row >= int(steps_.size()))
        return;
    steps_.erase(steps_.begin() + row);
    // Worked: removing row 2 of three leaves row 1 current; removing the only step gives -1, so no
    // row is current.
    rebuild(std::min(row, int(steps_.size()) - 1));
    Q_EMIT stepsChanged();
}

void StepListEditor::moveStep(int by)
{
    const int row = table_->currentRow();
    const int to = row + by;
    // Moving the top step up or the bottom step down does nothing.
    if (row < 0 || to < 0 || to >= int(steps_.size()))
        return;
    std::swap(steps_[size_t(row)], steps_[size_t(to)]);
    rebuild(to);
    Q_EMIT stepsChanged();
}

// Rows are made anew when steps come, go or move; an edit changes its own row only, so the
// field being typed in keeps its focus.
void StepListEditor::rebuild(int current)
{
    // Dropping every row first deletes the old cell widgets, and their connections with them,
    // before the new rows are made.
    table_->setRowCount(0);
    table_->setRowCount(int(steps_.size()));
    QList<QWidget*> fields;
    for (int row = 0; row < int(steps_.size()); ++row) {
        auto* kind = new QComboBox;
        for (const char* title : kindTitles)
            kind->addItem(tr(title));
        table_->setCellWidget(row, KindColumn, kind);
        table_->setCellWidget(row, FirstColumn, new QLineEdit);
        table_->setCellWidget(row, SecondColumn, new QLineEdit);
        table_->setCellWidget(row, PatternColumn, new QCheckBox);
        table_->setCellWidget(row, CaseColumn, new QCheckBox);
        table_->setCellWidget(row, MatchesColumn, new MatchChoiceBox);
        // Each field says which step and column it is; Tab goes through them row by row.
        for (int column = KindColumn; column <= MatchesColumn; ++column) {
            QWidget* field = table_->cellWidget(row, column);
            // Worked: the first field of row 0 is named "Step 1: Find or position".
            field->setAccessibleName(tr("Step %1: %2").arg(row + 1).arg(tr(columnTitles[column])));
            fields.append(tabStopsIn(field));
        }
        auto* preview = new QTableWidgetItem;
        // Preview cells can be selected but not edited.
        preview->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table_->setItem(row, PreviewColumn, preview);
        // The row is filled before its signals are connected, so filling it calls no edit handler.
        showRow(row);
        // A row finds its place when it reacts, since rows above it may come and go.
        const auto edited = [this, kind] {
            for (int r = 0; r < table_->rowCount(); ++r)
                if (table_->cellWidget(r, KindColumn) == kind)
                    readRow(r);
        };
        connect(kind, &QComboBox::currentIndexChanged, this, edited);
        connect(cell<QLineEdit>(table_, row, FirstColumn), &QLineEdit::textEdited, this, edited);
        connect(cell<QLineEdit>(table_, row, SecondColumn), &QLineEdit::textEdited, this, edited);
        connect(cell<QCheckBox>(table_, row, PatternColumn), &QCheckBox::toggled, this, edited);
        connect(cell<QCheckBox>(table_, row, CaseColumn), &QCheckBox::toggled, this, edited);
        connect(cell<MatchChoiceBox>(table_, row, MatchesColumn), &MatchChoiceBox::choiceChanged, this, edited);
    }
    chainTabOrder(table_, fields);
    // With -1 no cell is made current.
    if (current >= 0)
        table_->setCurrentCell(current, KindColumn);
    showPreviews();
}

void StepListEditor::showRow(int row)
{
    const NameStep& step = steps_[size_t(row)];
    // Blocking the pop-up keeps setting its index from calling readRow(); setText() raises no
    // textEdited, so the text fields need no blocker.
    const QSignalBlocker blockKind(table_->cellWidget(row, KindColumn));
    cell<QComboBox>(table_, row, KindColumn)->setCurrentIndex(int(step.index()));
    const auto [first, second] = fieldTexts(step);
    auto* firstField = cell<QLineEdit>(table_, row, FirstColumn);
    auto* secondField = cell<QLineEdit>(table_, row, SecondColumn);
    firstField->setText(first);
    secondField->setText(second);
    // Positions are whole numbers, counts whole numbers of at least 0.
    const bool find = std::holds_alternative<FindStep>(step);
    // Worked: a remove step's position field takes any whole number, its count field 0 up to the
    // qint32 maximum; an insert or overwrite step limits only the position, and a find step's
    // fields take any text.
    firstField->setValidator(find ? nullptr : new QIntValidator(firstField));
    secondField->setValidator(std::holds_alternative<RemoveStep>(step)
                                  ? new QIntValidator(0, std::numeric_limits<qint32>::max(), secondField)
                                  : nullptr);
    const auto* findStep = std::get_if<FindStep>(&step);
    // Rows of other kinds show pattern off and match case on, both disabled.
    for (const auto& [column, checked] : {std::pair{PatternColumn, findStep && findStep->pattern},
                                          std::pair{CaseColumn, !findStep || findStep->considerCase}}) {
        auto* box = cell<QCheckBox>(table_, row, column);
        const QSignalBlocker blockBox(box);
        box->setChecked(checked);
        box->setEnabled(find);
    }
    auto* matches = cell<MatchChoiceBox>(table_, row, MatchesColumn);
    // A row of another kind shows the default match choice, disabled.
    matches->setChoice(findStep ? findStep->matches : MatchChoice());
    matches->setEnabled(find);
}

void StepListEditor::readRow(int row)
{
    NameStep step = stepOfRow(table_, row);
    // The kind is compared with the stored step before that step is overwritten.
    const bool kindChanged = step.index() != steps_[size_t(row)].index();
    steps_[size_t(row)] = std::move(step);
    // A new kind reads its numbers from fields that held texts: they are shown as read.
    if (kindChanged)
        showRow(row);
    // The edited row becomes current so that Remove and the Move buttons act on it.
    table_->setCurrentCell(row, KindColumn);
    showPreviews();
    Q_EMIT stepsChanged();
}

void StepListEditor::showPreviews()
{
    for (int row = 0; row < table_->rowCount(); ++row) {
        // Worked: row 2 previews the first three steps, 0, 1 and 2, applied to the sample.
        const NameSteps upTo(steps_.begin(), steps_.begin() + row + 1);
        // Without a preview callback the column stays blank.
        table_->item(row, PreviewColumn)->setText(preview_ ? preview_(upTo, sample_) : QString());
    }
}

NameSteps StepListEditor::savedSteps()
{
    const auto text = VOK_UserDefaults::readDefault(savedStepsKey).text();
    // With nothing stored the list is empty.
    if (!text)
        return {};
    // Kept in the rule files' form, whose reader says what does not read.
    const auto rules = RenameRules::fromJson(text->toUtf8());
    // A stored text that does not read as rules also gives an empty list.
    return std::holds_alternative<RenameRules>(rules) ? std::get<RenameRules>(rules).oldName.steps : NameSteps();
}

void StepListEditor::saveSteps(const NameSteps& steps)
{
    // Only the steps are filled in; the other default rules are written too, but savedSteps()
    // reads back just the steps.
    RenameRules rules;
    rules.oldName.steps = steps;
    VOK_UserDefaults::writeDefault(QString::fromUtf8(rules.toJson()), savedStepsKey);
}
