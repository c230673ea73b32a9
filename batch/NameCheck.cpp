#include "batch/NameCheck.h"

#include "platform/FileNames.h"

namespace {

// The longest name a Linux file system keeps (NAME_MAX), counted in the bytes stored.
constexpr qsizetype longestName = 255;

struct NameRule {
    bool (*breaks)(const QString& name);
    const char16_t* reason;
};

const NameRule nameRules[] = {
    {[](const QString& name) { return name.isEmpty(); }, u"The new name is empty."},
    {[](const QString& name) { return name == u"." || name == u".."; },
     u"\".\" and \"..\" cannot be names: they stand for the folder and its parent."},
    {[](const QString& name) { return name.contains(u'/'); },
     u"The new name contains \"/\", which would move the item into another folder."},
    {[](const QString& name) { return name.contains(QChar(u'\0')); },
     u"The new name contains a NUL character, which no file name can hold."},
    {[](const QString& name) { return textToFileName(name).size() > longestName; },
     u"The new name is longer than 255 bytes, the most a file name can take."},
};

} // namespace

std::optional<QString> refusalOfName(const QString& name)
{
    for (const NameRule& rule : nameRules) {
        if (rule.breaks(name))
            return QString::fromUtf16(rule.reason);
    }
    return std::nullopt;
}
