/*
 * Finds «meta:TAG» placeholders in prefix and suffix texts, gathers the tags they name, checks
 * those tags, and turns tag values into text a file name can hold. Scanning goes through
 * metadataPlaceholderAt; checking first tests each name's shape locally and only then asks the
 * engine which tags it knows.
 */
#include "engine/MetadataPlaceholders.h"

#include "engine/VOKApplication.h"

#include <algorithm>

namespace {

const QString opening = QStringLiteral("«meta:");
constexpr char16_t closing = u'»';
constexpr char16_t nestedOpening = u'«';
constexpr qsizetype longestTagName = 64;

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isTagNameCharacter(QChar c)
{
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

bool isControl(QChar c)
{
    // Covers the C0 controls and DEL only.
    return c < u' ' || c == u'\x7f';
}

void appendOnce(QStringList& tags, QStringView tag)
{
    if (!tags.contains(tag))
        tags.append(tag.toString());
}

} // namespace

std::optional<MetadataPlaceholder> metadataPlaceholderAt(QStringView text, qsizetype at)
{
    // `at` must not be past the end of `text`, since sliced needs a position within it.
    if (!text.sliced(at).startsWith(opening))
        return std::nullopt;
    const qsizetype tagStart = at + opening.size();
    const qsizetype end = text.indexOf(closing, tagStart);
    if (end < 0)
        return std::nullopt;
    const QStringView tag = text.sliced(tagStart, end - tagStart);
    // In "«meta:«meta:Model»" the outer start is refused here; the inner one is still found by a
    // scan that starts at it.
    if (tag.contains(nestedOpening))
        return std::nullopt;
    return MetadataPlaceholder{end + 1 - at, tag};
}

QStringList metadataTagsIn(QStringView text)
{
    QStringList tags;
    // Steps on by one unit, not past the placeholder, so a refused outer start still lets the scan
    // find a placeholder nested inside it.
    for (qsizetype at = text.indexOf(opening); at >= 0; at = text.indexOf(opening, at + 1))
        if (const auto placeholder = metadataPlaceholderAt(text, at))
            appendOnce(tags, placeholder->tag);
    return tags;
}

QStringList metadataTagsOf(const RenameRules& rules)
{
    QStringList tags = metadataTagsIn(rules.prefix.text);
    for (const QString& tag : metadataTagsIn(rules.suffix.text))
        appendOnce(tags, tag);
    return tags;
}

bool isMetadataTagName(QStringView tag)
{
    return !tag.isEmpty() && tag.size() <= longestTagName && isAsciiLetter(tag.front())
        && std::all_of(tag.begin(), tag.end(), isTagNameCharacter);
}

QString nameSafeMetadataText(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (isControl(value[i])) {
            // Swallows the rest of a run, so "a\r\nb" gives "a b", not "a  b".
            while (i + 1 < value.size() && isControl(value[i + 1]))
                ++i;
            text.append(u' ');
        } else {
            text.append(value[i] == u'/' ? QChar(u'-') : value[i]);
        }
    }
    // trimmed() also drops the spaces that stood in for controls at either end, so a value made
    // only of controls becomes "".
    return text.trimmed();
}

std::optional<QString> firstMissingTag(const QStringList& tags, const MetadataValues& values)
{
    for (const QString& tag : tags)
        if (!values.contains(tag))
            return tag;
    return std::nullopt;
}

std::optional<QString> checkMetadataTags(const VOKApplication& engine, const RenameRules& rules)
{
    return checkMetadataTagNames(engine, metadataTagsOf(rules));
}

std::optional<QString> checkMetadataTagNames(const VOKApplication& engine, const QStringList& tags)
{
    // With no tags, the engine is never asked, so the rules work even when the metadata reader
    // cannot run.
    if (tags.isEmpty())
        return std::nullopt;
    for (const QString& tag : tags)
        if (!isMetadataTagName(tag))
            return QStringLiteral("\"%1\" is not a metadata tag name: a tag name is a letter followed by letters, "
                                  "digits, \"_\" or \"-\" (such as Model or ImageWidth)").arg(tag);
    // No result at all means the reader cannot run; an empty list means every tag is known. Only
    // the first unknown tag is reported.
    const auto unknown = engine.unknownMetadataTags(tags);
    if (!unknown)
        return QStringLiteral("the metadata of files cannot be read: the bundle's metadata script does not run");
    if (!unknown->isEmpty())
        return QStringLiteral("unknown metadata tag \"%1\" (tags are ExifTool's names, such as Make, "
                              "Model, ImageWidth, ISO, Artist or Duration)").arg(unknown->front());
    return std::nullopt;
}
