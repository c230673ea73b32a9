#include "batch/NameCheck.h"

#include "platform/FileNames.h"

namespace {

// The longest name a Linux file system keeps (NAME_MAX), counted in the bytes stored.
constexpr qsizetype longestName = 255;

// Whether `name` takes more than `bytes` bytes on disk. One UTF-16 unit takes at most three, so
// most names are let through without being encoded.
bool takesMoreBytesThan(const QString& name, qsizetype bytes)
{
    return name.size() * 3 > bytes && textToFileName(name).size() > bytes;
}

struct NameRule {
    ReasonId fault;
    bool (*breaks)(const QString& oldName, const QString& newName);
};

// In the order they are checked: the first rule a name breaks is the one reported.
const NameRule nameRules[] = {
    {ReasonId::EmptyName, [](const QString&, const QString& name) { return name.isEmpty(); }},
    {ReasonId::DotName, [](const QString&, const QString& name) { return name == u"." || name == u".."; }},
    {ReasonId::SlashInName, [](const QString&, const QString& name) { return name.contains(u'/'); }},
    {ReasonId::NulInName, [](const QString&, const QString& name) { return name.contains(QChar(u'\0')); }},
    {ReasonId::NotAFileName, [](const QString&, const QString& name) { return !isFileNameText(name); }},
    {ReasonId::NameTooLong, [](const QString&, const QString& name) { return takesMoreBytesThan(name, longestName); }},
    // A rule that empties the stem leaves ".JPG": the item would vanish from every folder
    // view, which no one asked for.
    {ReasonId::BecomesHidden,
     [](const QString& oldName, const QString& name) { return name.startsWith(u'.') && !oldName.startsWith(u'.'); }},
};

} // namespace

std::optional<ReasonId> faultOfNewName(const QString& oldName, const QString& newName)
{
    for (const NameRule& rule : nameRules) {
        if (rule.breaks(oldName, newName))
            return rule.fault;
    }
    return std::nullopt;
}
