// FieldProblem: what is wrong with a field's text, shown at the field itself.
#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QWidget;

/// Shows a problem of one field where the user looks: a red frame around the field and a
/// one-line reason right under it. Attaches to any field in any layout, in code: the field's
/// place in its layout goes to a small column of the field and the reason, hidden while there
/// is no problem. The reason label is named after the field ("<field>_problem").
class FieldProblem final : public QObject {
    Q_OBJECT
public:
    explicit FieldProblem(QWidget* field);

    /// Frames the field and shows `reason` under it; an empty reason clears both.
    void show(const QString& reason);
    /// The reason shown; empty when there is none.
    QString reason() const;

private:
    QWidget* field_;
    QLabel* label_;
    QString fieldStyle_; ///< the field's own style, put back when the problem goes
};
