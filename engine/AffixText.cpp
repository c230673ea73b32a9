#include "engine/AffixText.h"

#include "engine/CounterText.h"
#include "engine/VOKApplication.h"

namespace {

constexpr char16_t placeholderOpening = u'«';
constexpr char16_t placeholderClosing = u'»';
constexpr char16_t counterMark = u'#';
constexpr char16_t folderMark = u'ƒ';

// A placeholder that changes from row to row: «#», «ƒ» or «meta:TAG».
struct RowPlaceholder {
    qsizetype at = -1; ///< where it starts; -1 when there is none
    qsizetype length = 0;
    QChar mark;        ///< counterMark or folderMark; nothing for metadata ...
    QStringView tag;   ///< ... which names its tag
};

// The next row placeholder at or after `from`.
RowPlaceholder nextPlaceholder(QStringView text, qsizetype from)
{
    for (qsizetype at = text.indexOf(placeholderOpening, from); at >= 0 && at + 2 < text.size();
         at = text.indexOf(placeholderOpening, at + 1)) {
        const QChar mark = text[at + 1];
        if (text[at + 2] == placeholderClosing && (mark == counterMark || mark == folderMark))
            return {at, 3, mark, {}};
        if (const auto metadata = metadataPlaceholderAt(text, at))
            return {at, metadata->length, QChar(), metadata->tag};
    }
    return {};
}

bool holdsRowPlaceholders(QStringView text)
{
    return nextPlaceholder(text, 0).at >= 0;
}

} // namespace

AffixText::AffixText(const VOKApplication& engine, const AffixRule& rule, DateTextCache& dates)
    : engine_(engine), rule_(rule), dates_(dates), dependence_(engine.dateDependenceOf(rule.text)),
      holdsRowPlaceholders_(holdsRowPlaceholders(rule.text))
{
}

bool AffixText::mayNeedFolderName() const
{
    return holdsRowPlaceholders_ || dependence_ != DateDependence::None;
}

const QString& AffixText::dated(Date date)
{
    // Rows mostly come in runs of one date, or of one day where only the day counts.
    if (datedDate_ == date || (dependence_ == DateDependence::Day && datedDay_.holds(date)))
        return datedText_;
    datedDate_ = date;
    datedText_ = engine_.replaceInsertConstants(rule_.text, date, dates_);
    datedHoldsRowPlaceholders_ = holdsRowPlaceholders(datedText_);
    if (dependence_ == DateDependence::Day)
        datedDay_ = localDayOf(date);
    return datedText_;
}

QStringView AffixText::text(qint32 counter, qint32 rowCount, std::optional<Date> date, QStringView folderName,
                            const MetadataValues* metadata)
{
    const bool dating = date && dependence_ != DateDependence::None;
    const QString& source = dating ? dated(*date) : rule_.text;
    if (!(dating ? datedHoldsRowPlaceholders_ : holdsRowPlaceholders_))
        return source;
    // One pass fills in all of them, so no text put in (a counter, a folder's name, a file's
    // metadata) is read again for placeholders, as replacing one kind after another would.
    const qsizetype width = rule_.leadingZeros ? std::max<qsizetype>(decimalLength(rowCount), rule_.minimumDigits) : 0;
    filledIn_.resize(0);
    qsizetype from = 0;
    for (RowPlaceholder found = nextPlaceholder(source, 0); found.at >= 0; found = nextPlaceholder(source, from)) {
        filledIn_.append(QStringView(source).sliced(from, found.at - from));
        if (found.mark == counterMark)
            appendZeroPadded(filledIn_, counter, width);
        else if (found.mark == folderMark)
            filledIn_.append(folderName);
        else if (metadata)
            filledIn_.append(metadata->value(found.tag.toString()));
        else
            filledIn_.append(QStringView(source).sliced(found.at, found.length));
        from = found.at + found.length;
    }
    filledIn_.append(QStringView(source).sliced(from));
    return filledIn_;
}
