#include "engine/AffixText.h"

#include "engine/CounterText.h"
#include "engine/VOKApplication.h"

namespace {

constexpr char16_t placeholderOpening = u'«';
constexpr char16_t placeholderClosing = u'»';
constexpr char16_t counterMark = u'#';
constexpr char16_t folderMark = u'ƒ';

// Where the next «#» or «ƒ» starts at or after `from`; -1 when there is none.
qsizetype nextPlaceholder(QStringView text, qsizetype from)
{
    for (qsizetype at = text.indexOf(placeholderOpening, from); at >= 0 && at + 2 < text.size();
         at = text.indexOf(placeholderOpening, at + 1)) {
        const QChar mark = text[at + 1];
        if (text[at + 2] == placeholderClosing && (mark == counterMark || mark == folderMark))
            return at;
    }
    return -1;
}

bool holdsCounterOrFolder(QStringView text)
{
    return nextPlaceholder(text, 0) >= 0;
}

} // namespace

AffixText::AffixText(const VOKApplication& engine, const AffixRule& rule, DateTextCache& dates)
    : engine_(engine), rule_(rule), dates_(dates), dependence_(engine.dateDependenceOf(rule.text)),
      holdsCounterOrFolder_(holdsCounterOrFolder(rule.text))
{
}

bool AffixText::mayNeedFolderName() const
{
    return holdsCounterOrFolder_ || dependence_ != DateDependence::None;
}

const QString& AffixText::dated(Date date)
{
    // Rows mostly come in runs of one date, or of one day where only the day counts.
    if (datedDate_ == date || (dependence_ == DateDependence::Day && datedDay_.holds(date)))
        return datedText_;
    datedDate_ = date;
    datedText_ = engine_.replaceInsertConstants(rule_.text, date, dates_);
    datedHoldsCounterOrFolder_ = holdsCounterOrFolder(datedText_);
    if (dependence_ == DateDependence::Day)
        datedDay_ = localDayOf(date);
    return datedText_;
}

QStringView AffixText::text(qint32 counter, qint32 rowCount, std::optional<Date> date, QStringView folderName)
{
    const bool dating = date && dependence_ != DateDependence::None;
    const QString& source = dating ? dated(*date) : rule_.text;
    if (!(dating ? datedHoldsCounterOrFolder_ : holdsCounterOrFolder_))
        return source;
    // One pass fills in both: the counter is digits and a sign, so it can neither hold «ƒ» nor
    // make one with the text around it, as replacing «#» first and «ƒ» after would show.
    const qsizetype width = rule_.leadingZeros ? std::max<qsizetype>(decimalLength(rowCount), rule_.minimumDigits) : 0;
    filledIn_.resize(0);
    qsizetype from = 0;
    for (qsizetype at = nextPlaceholder(source, 0); at >= 0; at = nextPlaceholder(source, from)) {
        filledIn_.append(QStringView(source).sliced(from, at - from));
        if (source[at + 1] == counterMark)
            appendZeroPadded(filledIn_, counter, width);
        else
            filledIn_.append(folderName);
        from = at + 3;
    }
    filledIn_.append(QStringView(source).sliced(from));
    return filledIn_;
}
