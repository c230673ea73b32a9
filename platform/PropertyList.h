// Property lists: XML and binary property list data read into values, and values written back.
#pragma once

#include "platform/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

/// The outcome of reading a property list: the value, or the absent value and why.
struct ParsedPropertyList {
    Value value;          ///< the top-level object; absent when the data could not be read
    QString errorDescription; ///< empty on success
};

/// The property list in `data`, in XML or binary form, as a value: dictionaries become
/// dictionaries, arrays arrays, strings texts, integers 64-bit numbers ("q"), reals doubles,
/// booleans boolean numbers, dates dates and data data. Data the library would abort on or cut
/// short (see propertyListDataFault) is refused like any other that cannot be read.
ParsedPropertyList parsePropertyList(const QByteArray& data);

/// The property list in the file at `path`. A file that cannot be read counts as empty data,
/// so it fails like any other unparsable content.
ParsedPropertyList readPropertyListFile(const QString& path);

/// The file at `path` read as a property list whose top level is a dictionary; the absent
/// value when it cannot be read, cannot be parsed or holds something else.
Value dictionaryWithContentsOfFile(const QString& path);

/// `value` in the binary property list form, which keeps every number's width and a date's
/// fractions of a second. Nothing when the value, or a value inside it, is of a kind a property
/// list cannot hold (absent, null, set, boxed structure, URL, descriptor), is a text or key
/// holding U+0000, or is a date the library cannot keep (outside 1932-12-13 20:45:52 ..
/// 2069-01-19 03:14:07 GMT, or NaN). A number made with encoding "c" and the value 0 or 1 is
/// written as a boolean, the form booleans are made in.
std::optional<QByteArray> binaryPropertyList(const Value& value);
