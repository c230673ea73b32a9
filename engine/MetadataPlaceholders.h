// MetadataPlaceholders: «meta:TAG» in prefix and suffix texts, the tags they name, and their values as name text.
#pragma once

#include "engine/RenameRules.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class VOKApplication;

/// One file's values of the metadata tags the rules use, under each tag as the rules write it,
/// already fit for a name; a tag the file lacks is absent.
using MetadataValues = QHash<QString, QString>;

/// A «meta:TAG» placeholder found in a text.
struct MetadataPlaceholder {
    qsizetype length = 0; ///< of the whole placeholder, marks included
    QStringView tag;      ///< the text between "«meta:" and "»", whatever its shape
};

/// The placeholder that starts at `at` in `text`, if one does: "«meta:", then the text up to the
/// next "»" (which must hold no "«").
std::optional<MetadataPlaceholder> metadataPlaceholderAt(QStringView text, qsizetype at);

/// The tags that `text` names in «meta:TAG» placeholders, each once, in the order they first appear.
QStringList metadataTagsIn(QStringView text);

/// The tags that the prefix and the suffix of `rules` name, each once, prefix first.
QStringList metadataTagsOf(const RenameRules& rules);

/// Whether `tag` has the shape of a tag name: a letter, then up to 63 letters, digits, "_" or "-".
/// Anything else (spaces, ":", "*", a leading "-") could mean more than one tag to the reader.
bool isMetadataTagName(QStringView tag);

/// `value` as text that can stand in a file name: each "/" becomes "-" (so "3/12" is "3-12"
/// and never a folder), each run of control characters (NUL, line breaks, tabs) one space,
/// and spaces at either end are dropped. "" means the file gives the tag no usable value.
QString nameSafeMetadataText(QStringView value);

/// The first of `tags` that `values` lacks, or nothing when it holds them all.
std::optional<QString> firstMissingTag(const QStringList& tags, const MetadataValues& values);

/// Why the metadata placeholders of `rules` cannot be filled in: a tag name of another shape, a
/// tag that no file has, or a reader that cannot run; nothing when they can, or there are none.
std::optional<QString> checkMetadataTags(const VOKApplication& engine, const RenameRules& rules);
/// checkMetadataTags of the tags `tags`, wherever they are used (a sort by a tag reads them too).
std::optional<QString> checkMetadataTagNames(const VOKApplication& engine, const QStringList& tags);
