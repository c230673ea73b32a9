// ItemRecord: one row of the file table, typed, with its dictionary form for the script layer.
#pragma once

#include "platform/CompactOptional.h"
#include "platform/Date.h"
#include "platform/FileSystem.h"
#include "platform/InternedText.h"
#include "platform/Value.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <optional>
#include <tuple>

/// No date is kept as a date that is not a number, which no clock and no file system gives.
struct NoDate {
    static constexpr Date value() { return {std::numeric_limits<double>::quiet_NaN()}; }
    static bool holds(const Date& date) { return std::isnan(date.seconds); }
};
using OptionalDate = CompactOptional<Date, NoDate>;

/// No size is kept as the largest count of bytes, beyond what a file can hold (a file's size
/// is a signed 64-bit offset).
struct NoSize {
    static constexpr quint64 value() { return std::numeric_limits<quint64>::max(); }
    static constexpr bool holds(quint64 size) { return size == value(); }
};
using OptionalSize = CompactOptional<quint64, NoSize>;

/// No identity is kept as inode 0, which file systems do not give an item (a listing's entry
/// with inode 0 is a deleted one).
struct NoIdentity {
    static constexpr FileIdentity value() { return {}; }
    static constexpr bool holds(const FileIdentity& identity) { return identity.inode == 0; }
};
using OptionalIdentity = CompactOptional<FileIdentity, NoIdentity>;

/// One file or folder of the table. The texts are implicitly shared, so rows of one folder
/// hold a single copy of its "location"; the optional fields keep "nothing" as a value they
/// never take, without a flag and its padding each. A million rows stay small.
struct ItemRecord {
    QString original;                  ///< "original": the item's current name
    QString location;                  ///< "location": its folder's path, ending with "/"
    QString newName;                   ///< "new": the new name, "" until a batch names it
    OptionalDate creation;             ///< "creation"
    OptionalDate modification;         ///< "modification"
    OptionalSize size;                 ///< "size": bytes of a file; nothing for a folder ("-")
    bool include : 1 = false;          ///< "include": the row takes part in renaming
    /// The group of companion files (one folder, one name before the extension) the row was
    /// named with, numbered from 1 within one naming; 0: none. A batch renames a group whole or
    /// not at all. No part of the dictionary form nor of a record's equality. It shares the four
    /// bytes of "include", so a million rows take no more room for it.
    quint32 companionGroup : 31 = 0;
    /// A metadata tag the rules put in the name that the item's file lacks: the naming left
    /// the name as it was, and a batch refuses the row. No part of the dictionary form nor of
    /// a record's equality. Kept as a number beside "include".
    OptionalInternedText missingMetadata;
    /// The item the listing found under the name, where it read one; no part of the dictionary
    /// form nor of a record's equality. A batch made at once from fresh rows takes it instead
    /// of reading it again.
    OptionalIdentity listedIdentity;

    /// The keys of the dictionary form, which are also the table's column identifiers.
    static const QStringList& keys();

    /// The value under `key` as the dictionary form holds it; the absent value for other keys.
    Value value(const QString& key) const;
    /// Stores `value` under `key` with the reading that key's type takes; false for other keys.
    bool setValue(const QString& key, const Value& value);

    /// The dictionary form with the seven keys.
    ValueMap toDictionary() const;
    /// The record of a dictionary; missing keys keep the defaults of a new record.
    static ItemRecord fromDictionary(const ValueMap& dictionary);

    /// The seven keyed fields as one comparable value.
    auto keyedFields() const { return std::tie(original, location, newName, creation, modification, size, include); }
    friend bool operator==(const ItemRecord& a, const ItemRecord& b) { return a.keyedFields() == b.keyedFields(); }
};

// A million rows are a million of these: a field that grows it should earn its room.
static_assert(sizeof(void*) != 8 || sizeof(ItemRecord) <= 120);

using ItemRecords = QList<ItemRecord>;

/// The records as the list of dictionaries the script layer works with.
ValueList toValueList(const ItemRecords& records);
