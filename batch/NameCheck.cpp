#include "batch/NameCheck.h"

#include "platform/FileNames.h"

#include <QStringList>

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

namespace {

struct FolderRule {
    ReasonId fault;
    bool namesFolder; // whether the reason's sentence names the folder
    bool (*breaks)(const QString& folder);
};

// The rules of each folder on the way of a new name, in the order they are checked. A folder
// starting with "." hides the item as surely as a name starting with one.
const FolderRule folderRules[] = {
    {ReasonId::EmptyFolderName, false, [](const QString& folder) { return folder.isEmpty(); }},
    {ReasonId::DotFolderName, false, [](const QString& folder) { return folder == u"." || folder == u".."; }},
    {ReasonId::NotAFileName, false, [](const QString& folder) { return !isFileNameText(folder); }},
    {ReasonId::FolderNameTooLong, true, [](const QString& folder) { return takesMoreBytesThan(folder, longestName); }},
    {ReasonId::HiddenFolderName, true, [](const QString& folder) { return folder.startsWith(u'.'); }},
};

std::optional<NameFault> faultOfFolder(const QString& folder)
{
    for (const FolderRule& rule : folderRules) {
        if (rule.breaks(folder))
            return NameFault{rule.fault, rule.namesFolder ? folder : QString()};
    }
    return std::nullopt;
}

} // namespace

std::optional<NameFault> faultOfNewPath(const QString& oldName, const QString& newName)
{
    const qsizetype lastSlash = newName.lastIndexOf(u'/');
    if (lastSlash >= 0) {
        if (newName.startsWith(u'/'))
            return NameFault{ReasonId::AbsoluteName, {}};
        if (lastSlash == newName.size() - 1)
            return NameFault{ReasonId::EmptyFolderName, {}};
        // The whole name's text rules first, so that a NUL is reported as such wherever it is.
        if (newName.contains(QChar(u'\0')))
            return NameFault{ReasonId::NulInName, {}};
        for (const QString& folder : newName.first(lastSlash).split(u'/')) {
            if (const auto fault = faultOfFolder(folder))
                return fault;
        }
    }
    if (const auto fault = faultOfNewName(oldName, newName.sliced(lastSlash + 1)))
        return NameFault{*fault, {}};
    return std::nullopt;
}
