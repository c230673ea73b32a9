/*
 * Out-of-line members of the in-memory controls. Each row access checks the index first, so a row
 * outside [0, numberOfRows) reads as an empty Value or ItemRecord, and a write to it is dropped.
 */
#include "platform/MemoryControls.h"

#include "platform/RowMove.h"

std::optional<QString> MemoryPopUpButton::titleOfSelectedItem() const
{
    // An index of -1 (none), or one past the titles, gives no title.
    if (selected_ < 0 || selected_ >= titles_.size())
        return std::nullopt;
    return titles_.at(selected_);
}

Value MemoryTableDataSource::objectValue(const QString& columnIdentifier, qsizetype row) const
{
    return row >= 0 && row < rows.size() ? rows.at(row).value(columnIdentifier) : Value();
}

void MemoryTableDataSource::setObjectValue(const Value& value, const QString& columnIdentifier, qsizetype row)
{
    if (row >= 0 && row < rows.size())
        rows[row].setValue(columnIdentifier, value);
}

ItemRecord MemoryTableDataSource::itemRecord(qsizetype row) const
{
    return row >= 0 && row < rows.size() ? rows.at(row) : ItemRecord();
}

void MemoryTableDataSource::moveRows(const RowMove& move)
{
    move.apply(rows);
}
