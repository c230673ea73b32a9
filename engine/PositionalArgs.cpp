// The positional argument lists the script layer passes, read into their structs.
#include "engine/VOKApplication.h"
#include "platform/Exception.h"

namespace {

// A list shorter than its method reads raises the platform's range error, as reading past
// the end of a list does.
const ValueList& atLeast(const ValueList& list, qsizetype count, const char* method)
{
    if (list.size() < count)
        throw Exception(Exception::range, QStringLiteral("%1 needs %2 values, not %3.")
                                              .arg(QLatin1StringView(method))
                                              .arg(count)
                                              .arg(list.size()));
    return list;
}

} // namespace

LeadingZerosArgs LeadingZerosArgs::fromList(const ValueList& list)
{
    const ValueList& l = atLeast(list, 3, "addLeadingZeros:");
    return {l[0].intValue(), l[1].intValue(), l[2].intValue()};
}

NewNameArgs NewNameArgs::fromList(const ValueList& list)
{
    const ValueList& l = atLeast(list, 6, "generateNewName:");
    // The list has no place for the item's kind: its old name is a file's.
    return {l[0].toString(), l[1].intValue(), l[2].boolValue(), l[3].toString(), l[4].date(), l[5].date(),
            ItemKind::File};
}

ReplacementNamesArgs ReplacementNamesArgs::fromList(const ValueList& list)
{
    const ValueList& l = atLeast(list, 11, "makeReplacementNames:");
    return {l[0].toString(), l[1].date(),      l[2].toString(), l[3].toString(),
            l[4].toString(), l[5].toString(),  l[6].toString(), l[7].intValue(),
            l[8].intValue(), l[9].intValue(),  l[10].boolValue()};
}
