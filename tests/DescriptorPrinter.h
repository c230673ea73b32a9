// GoogleTest printer for descriptors: type, data and members, so failures are readable.
#pragma once

#include "platform/Descriptor.h"

#include <optional>
#include <ostream>

// Prints the type as a quoted four-character code, non-empty data as space-separated hex bytes in
// angle brackets, then any members in braces. Members are read by 1-based index, each preceded by
// its keyword when that is non-zero, and each printed recursively.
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

// An absent descriptor prints as "(none)", so failures involving optional results stay readable.
inline void PrintTo(const std::optional<Descriptor>& d, std::ostream* os)
{
    if (d)
        PrintTo(*d, os);
    else
        *os << "(none)";
}
