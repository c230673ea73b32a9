// Descriptors in tests: a GoogleTest printer (type, data, members) and scalar construction.
#pragma once

#include "platform/Descriptor.h"

#include <optional>
#include <ostream>

/// A scalar descriptor of `type` holding the bytes of `value`.
template <typename T>
Descriptor scalar(FourCharCode type, T value)
{
    return Descriptor::withBytes(type, &value, sizeof value);
}

inline void PrintTo(const Descriptor& d, std::ostream* os)
{
    *os << '\'' << fourCharCodeText(d.descriptorType()).toStdString() << '\'';
    if (!d.data().isEmpty())
        *os << " <" << d.data().toHex(' ').toStdString() << '>';
    if (d.numberOfItems() == 0)
        return;
    *os << " {";
    for (qsizetype i = 1; i <= d.numberOfItems(); ++i) {
        if (const FourCharCode keyword = d.keywordForDescriptorAtIndex(i))
            *os << fourCharCodeText(keyword).toStdString() << ": ";
        PrintTo(*d.descriptorAtIndex(i), os);
        *os << (i < d.numberOfItems() ? ", " : "");
    }
    *os << '}';
}

inline void PrintTo(const std::optional<Descriptor>& d, std::ostream* os)
{
    if (d)
        PrintTo(*d, os);
    else
        *os << "(none)";
}
