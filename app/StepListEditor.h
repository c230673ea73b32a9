// StepListEditor: the window's list of steps on the old name, each editable in place.
#pragma once

#include "engine/NameSteps.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QTableWidget;

/// A table of steps, one a row: its kind, its two values (find and replacement, or position
/// and text or count), whether a find is a pattern, whether it considers case and which of its
/// matches it replaces, and a
/// preview of what the steps up to it make of a sample name. Buttons add a step after the
/// current one, remove it, and move it up or down.
class StepListEditor final : public QWidget {
    Q_OBJECT
public:
    /// What the steps make of a sample: the text, or why a step cannot apply.
    using Preview = std::function<QString(const NameSteps& steps, const QString& sample)>;

    explicit StepListEditor(QWidget* parent = nullptr);

    /// The steps as the table shows them, in order.
    const NameSteps& steps() const { return steps_; }
    /// Shows `steps` in place of those shown (stepsChanged follows).
    void setSteps(const NameSteps& steps);
    /// The sample each row's preview starts from, and how a preview is made.
    void setSample(const QString& sample, Preview preview);

    /// Adds a find step after the current row (at the end without one) and makes it current.
    void addStep();
    /// Removes the current row's step.
    void removeStep();
    /// Moves the current row's step up (-1) or down (+1), where there is room.
    void moveStep(int by);

    /// The table, for the tests that edit it as a user does.
    QTableWidget& table() { return *table_; }

    /// The steps kept in the user's preferences (none when there are none or they do not read).
    static NameSteps savedSteps();
    /// Keeps `steps` in the user's preferences.
    static void saveSteps(const NameSteps& steps);

    /// The table's columns.
    enum Column { KindColumn, FirstColumn, SecondColumn, PatternColumn, CaseColumn, MatchesColumn, PreviewColumn, ColumnCount };

Q_SIGNALS:
    /// A step was added, removed, moved or edited.
    void stepsChanged();

private:
    void rebuild(int current);
    void showRow(int row);
    void readRow(int row);
    void showPreviews();

    QTableWidget* table_;
    NameSteps steps_;
    QString sample_;
    Preview preview_;
};
