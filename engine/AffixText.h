// AffixText: the text of a prefix or suffix rule for one row after another, placeholders filled in.
#pragma once

#include "engine/DateTextCache.h"
#include "engine/MetadataPlaceholders.h"
#include "engine/RenameRules.h"
#include "platform/CalendarFormat.h"
#include "platform/Date.h"

#include <QString>

#include <optional>

class VOKApplication;
enum class DateDependence;

/// One affix rule's text as each row needs it: «#» becomes the counter, «ƒ» the folder's name,
/// «meta:TAG» the file's value of the tag and the date placeholders the row's date. What the text holds is read once, when made: a
/// text without placeholders is handed out as it is, and a text dated by the day alone is
/// dated again only when the day changes.
class AffixText {
public:
    AffixText(const VOKApplication& engine, const AffixRule& rule, DateTextCache& dates);

    /// Whether the text may need the folder's name: it holds «ƒ», or dates that may make one.
    bool mayNeedFolderName() const;
    /// The text for one row: `counter` zero-padded as the rule says (to the width of
    /// `rowCount` at least), `folderName`, the file's `metadata` (a tag it lacks gives "": the
    /// naming refuses such rows first; without any, the placeholders stay), and `date`, without which the date placeholders stay
    /// as they are. Valid until the next call.
    QStringView text(qint32 counter, qint32 rowCount, std::optional<Date> date, QStringView folderName,
                     const MetadataValues* metadata);

private:
    const QString& dated(Date date);

    const VOKApplication& engine_;
    const AffixRule& rule_;
    DateTextCache& dates_;
    DateDependence dependence_;
    bool holdsRowPlaceholders_;     ///< «#», «ƒ» or «meta:TAG», in the rule's own text
    QString datedText_;             ///< the text as last dated ...
    std::optional<Date> datedDate_; ///< ... for this date ...
    LocalDay datedDay_;             ///< ... and every moment of this day where only the day counts
    bool datedHoldsRowPlaceholders_ = false;
    QString filledIn_;              ///< the last text with its row placeholders filled in
};
