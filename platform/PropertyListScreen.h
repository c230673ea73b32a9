// Property-list screening: data the property-list library must not be given.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// Why the property-list library must not read `data`; nothing when it may. The library aborts
/// the program when it hands over a dictionary key that holds U+0000 and cuts an XML text at a
/// NUL byte, so a binary list whose dictionary keys hold U+0000, a binary list whose objects
/// cannot be followed to its keys, and an XML list holding a NUL byte are refused here.
std::optional<QString> propertyListDataFault(const QByteArray& data);
