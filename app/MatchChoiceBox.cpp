/*
 * Keeps a pop-up of four match kinds and a count box in step with a MatchChoice. itemOf maps a
 * choice to an item and count, and choice() maps back. setChoice fills the controls with their
 * signals blocked, so only the user's edits emit choiceChanged. The count is disabled whenever All
 * is picked.
 */
#include "app/MatchChoiceBox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

// The pop-up's titles, in the order of its items.
const char* const itemTitles[] = {
    QT_TRANSLATE_NOOP("MatchChoiceBox", "All matches"),
    QT_TRANSLATE_NOOP("MatchChoiceBox", "First"),
    QT_TRANSLATE_NOOP("MatchChoiceBox", "Last"),
    QT_TRANSLATE_NOOP("MatchChoiceBox", "Only the"),
};

// The item that shows `choice`, and the count it takes.
std::pair<MatchChoiceBox::Item, qint32> itemOf(const MatchChoice& choice)
{
    switch (choice.kind) {
    case MatchChoice::Kind::All: break;
    case MatchChoice::Kind::Limit:
        // A Limit's sign picks First or Last, and its magnitude becomes the count: a limit of -3
        // shows as Last with 3, a limit of 3 as First with 3.
        return {choice.count > 0 ? MatchChoiceBox::FirstItem : MatchChoiceBox::LastItem, std::abs(choice.count)};
    case MatchChoice::Kind::Only: return {MatchChoiceBox::OnlyItem, choice.count};
    }
    // All, and any kind the switch leaves unmatched, shows as All with the count set back to 1.
    return {MatchChoiceBox::AllItem, 1};
}

} // namespace

MatchChoiceBox::MatchChoiceBox(QWidget* parent) : QWidget(parent), popUp_(new QComboBox(this)), count_(new QSpinBox(this))
{
    // Each item carries its enum value as data, so the titles must stay in the enum's order.
    for (int item = AllItem; item <= OnlyItem; ++item)
        popUp_->addItem(tr(itemTitles[item]), item);
    popUp_->setToolTip(tr("Which matches the search replaces"));
    // "Only the" takes a count from the end too: -1 is the last match.
    count_->setRange(-9999, 9999);
    count_->setValue(1);
    count_->setEnabled(false);
    count_->setToolTip(tr("How many matches, or which one (-1: the last)"));
    popUp_->setAccessibleName(tr("Matches to replace"));
    count_->setAccessibleName(tr("Count of matches"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(popUp_);
    row->addWidget(count_);
    connect(popUp_, &QComboBox::currentIndexChanged, this, [this] {
        count_->setEnabled(popUp_->currentData().toInt() != AllItem);
        Q_EMIT choiceChanged();
    });
    connect(count_, &QSpinBox::valueChanged, this, &MatchChoiceBox::choiceChanged);
}

MatchChoice MatchChoiceBox::choice() const
{
    const qint32 count = count_->value();
    switch (Item(popUp_->currentData().toInt())) {
    case AllItem: break;
    // First and Last drop the box's own sign and set their own, so a count of -2 under First gives
    // limit(2).
    case FirstItem: return MatchChoice::limit(std::abs(count));
    case LastItem: return MatchChoice::limit(-std::abs(count));
    case OnlyItem: return MatchChoice::only(count);
    }
    return {};
}

void MatchChoiceBox::setChoice(const MatchChoice& choice)
{
    // Blocking both controls keeps the changes below from emitting choiceChanged. Because the
    // pop-up's handler does not run, the count's enabled state is set by hand.
    const QSignalBlocker blockPopUp(popUp_);
    const QSignalBlocker blockCount(count_);
    const auto [item, count] = itemOf(choice);
    popUp_->setCurrentIndex(popUp_->findData(item));
    count_->setValue(count);
    count_->setEnabled(item != AllItem);
}
