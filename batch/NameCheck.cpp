#include "batch/NameCheck.h"

#include "platform/FileNames.h"

namespace {

// The longest name a Linux file system keeps (NAME_MAX), counted in the bytes stored.
constexpr qsizetype longestName = 255;

struct NameRule {
    NameFault fault;
    bool (*breaks)(const QString& oldName, const QString& newName);
    const char16_t* reason;
};

// In the order they are checked: the first rule a name breaks is the one reported.
const NameRule nameRules[] = {
    {NameFault::Empty, [](const QString&, const QString& name) { return name.isEmpty(); }, u"The new name is empty."},
    {NameFault::DotOrDotDot, [](const QString&, const QString& name) { return name == u"." || name == u".."; },
     u"\".\" and \"..\" cannot be names: they stand for the folder and its parent."},
    {NameFault::Slash, [](const QString&, const QString& name) { return name.contains(u'/'); },
     u"The new name contains \"/\", which would move the item into another folder."},
    {NameFault::Nul, [](const QString&, const QString& name) { return name.contains(QChar(u'\0')); },
     u"The new name contains a NUL character, which no file name can hold."},
    {NameFault::NotAFileName, [](const QString&, const QString& name) { return !isFileNameText(name); },
     u"The new name contains a lone surrogate or escaped bytes that no file name can hold as shown."},
    {NameFault::TooLong, [](const QString&, const QString& name) { return textToFileName(name).size() > longestName; },
     u"The new name is longer than 255 bytes, the most a file name can take."},
    // A rule that empties the stem leaves ".JPG": the item would vanish from every folder
    // view, which no one asked for.
    {NameFault::BecomesHidden,
     [](const QString& oldName, const QString& name) { return name.startsWith(u'.') && !oldName.startsWith(u'.'); },
     u"The new name starts with \".\", which would hide the item; its old name did not."},
};

} // namespace

std::optional<NameFault> faultOfNewName(const QString& oldName, const QString& newName)
{
    for (const NameRule& rule : nameRules) {
        if (rule.breaks(oldName, newName))
            return rule.fault;
    }
    return std::nullopt;
}

QString reasonOf(NameFault fault)
{
    for (const NameRule& rule : nameRules) {
        if (rule.fault == fault)
            return QString::fromUtf16(rule.reason);
    }
    return QString();
}

std::optional<QString> refusalOfName(const QString& oldName, const QString& newName)
{
    const auto fault = faultOfNewName(oldName, newName);
    return fault ? std::optional(reasonOf(*fault)) : std::nullopt;
}
