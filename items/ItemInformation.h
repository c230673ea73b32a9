// Item information: what the listing learns about one file or folder.
#pragma once

#include "platform/Date.h"
#include "platform/Value.h"

#include <QString>

/// The information of a file: its extension, type code, clamped dates and size.
struct FileInformation {
    QString the_extension;  ///< "the_extension": after the last dot of the name; "" without one
    qint32 type_code = 0;   ///< "type_code": the four-character type code's bits; 0 without one
    Date creation;          ///< "creation", clamped
    Date modification;      ///< "modification", clamped
    qint64 file_size = 0;   ///< "file_size": the size in bytes

    /// The dictionary form with the five keys.
    ValueMap toDictionary() const;
    friend bool operator==(const FileInformation&, const FileInformation&) = default;
};

/// The information of a folder: its dates, clamped as a file's are.
struct FolderInformation {
    Date creation;      ///< "creation"
    Date modification;  ///< "modification"

    /// The dictionary form with the two keys.
    ValueMap toDictionary() const;
    friend bool operator==(const FolderInformation&, const FolderInformation&) = default;
};

/// An item's name and the path of the folder holding it.
struct ItemNameAndContainer {
    QString name;       ///< the last path component
    QString container;  ///< the path with the name cut from its end, keeping the final "/"
    friend bool operator==(const ItemNameAndContainer&, const ItemNameAndContainer&) = default;
};
