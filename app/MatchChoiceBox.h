// MatchChoiceBox: which matches a search replaces, as a pop-up and a count beside it.
#pragma once

#include "engine/MatchChoice.h"

#include <QWidget>

class QComboBox;
class QSpinBox;

/// A pop-up of All, First, Last and Only the N-th, and the count those take (off for All).
class MatchChoiceBox final : public QWidget {
    Q_OBJECT
public:
    /// The pop-up's items, by the data each carries.
    enum Item { AllItem, FirstItem, LastItem, OnlyItem };

    explicit MatchChoiceBox(QWidget* parent = nullptr);

    /// The choice the controls show.
    MatchChoice choice() const;
    /// Shows `choice` (choiceChanged does not follow).
    void setChoice(const MatchChoice& choice);

    QComboBox& popUp() { return *popUp_; }
    QSpinBox& count() { return *count_; }

Q_SIGNALS:
    /// The user changed the pop-up or the count.
    void choiceChanged();

private:
    QComboBox* popUp_;
    QSpinBox* count_;
};
