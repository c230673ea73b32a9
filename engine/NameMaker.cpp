#include "engine/NameMaker.h"

#include "engine/PatternSearch.h"
#include "engine/VOKApplication.h"
#include "platform/PathNames.h"
#include "support/VOK_NSStringAdditions.h"

namespace {

const QString counterPlaceholder = QStringLiteral("«#»");
const QString folderPlaceholder = QStringLiteral("«ƒ»");

QString replaceAll(const QString& text, const QString& search, const QString& replacement)
{
    return *VOK_NSStringAdditions::snr(text, search, replacement);
}

qint32 advanced(qint32 counter, qint32 step)
{
    // Counters wrap like the 32-bit integers they are instead of overflowing.
    return qint32(quint32(counter) + quint32(step));
}

PatternRule patternRuleOf(const OldNameRule& rule)
{
    return {rule.search, rule.replace, rule.considerCase};
}

} // namespace

NameMaker::NameMaker(const VOKApplication& engine, const RenameRules& rules, CounterValues counters,
                     DuplicateCheckList& handedOut)
    : engine_(engine), rules_(rules), counters_(counters), handedOut_(handedOut)
{
}

void NameMaker::advanceCounters()
{
    counters_ = {advanced(counters_.prefix, rules_.prefix.step), advanced(counters_.suffix, rules_.suffix.step)};
}

QString NameMaker::namePart(const AffixRule& affix, qint32 counter, qint32 rowCount, std::optional<Date> date,
                            const QString& folderName)
{
    // Without a date the date placeholders stay as they are.
    const QString dated = date ? engine_.replaceInsertConstants(affix.text, *date, dates_) : affix.text;
    const QString number = affix.leadingZeros
                               ? VOKApplication::addLeadingZeros(LeadingZerosArgs{counter, rowCount, affix.minimumDigits})
                               : QString::number(counter);
    return replaceAll(replaceAll(dated, counterPlaceholder, number), folderPlaceholder, folderName);
}

QString NameMaker::scriptStep(const QString& before, const Value& result)
{
    if (const auto text = result.text())
        return *text;
    // A failing handler leaves the text as it was before this step; the reason is kept.
    const ValueList pair = result.array();
    lastFailure_ = pair.size() == 2 ? NamingFailure{pair.at(0).intValue(), pair.at(1).toString()}
                                    : NamingFailure{0, QStringLiteral("The script gave no text.")};
    return before;
}

QString NameMaker::nameWithoutExtension(const QString& oldName)
{
    const qsizetype dot = oldName.lastIndexOf(u'.');
    return dot < 0 ? oldName : oldName.left(dot);
}

QString NameMaker::searched(const QString& base)
{
    const OldNameRule& rule = rules_.oldName;
    if (rule.search.isEmpty())
        return base;
    if (rule.searchKind == SearchKind::Literal)
        return replaceAll(base, rule.search, rule.replace);
    const auto known = substitutions_.constFind(base);
    if (known != substitutions_.cend())
        return scriptStep(base, *known);
    return scriptStep(base, substitute(*engine_.user_code, patternRuleOf(rule), base, userCodeFailure_));
}

QString NameMaker::baseOfOldName(const QString& oldName)
{
    const OldNameRule& rule = rules_.oldName;
    QString base = searched(nameWithoutExtension(oldName));
    // Counts past the base's length leave it empty; a negative start counts as 0.
    if (rule.trimStart > 0)
        base = base.mid(std::min<qsizetype>(rule.trimStart, base.size()));
    if (rule.trimEnd > 0)
        base.chop(std::min<qsizetype>(rule.trimEnd, base.size()));
    else if (rule.trimEnd < 0)
        base = base.right(-qint64(rule.trimEnd));
    if (rule.caseChange)
        base = engine_.changeCase(base, *rule.caseChange);
    if (rule.stripDiacriticals)
        base = scriptStep(base, engine_.stripDiacitics(base));
    return base;
}

QString NameMaker::newExtension(const QString& oldName) const
{
    const ExtensionRule& rule = rules_.extension;
    QString extension;
    if (rule.replacement) {
        extension = *rule.replacement;
        if (!extension.isEmpty() && !extension.startsWith(u'.'))
            extension.prepend(u'.');
    } else if (const qsizetype dot = oldName.lastIndexOf(u'.'); dot >= 0) {
        extension = oldName.mid(dot);
    }
    return rule.caseChange ? engine_.changeCase(extension, *rule.caseChange) : extension;
}

QString NameMaker::uniqueName(const QString& location, const QString& name, const QString& oldName)
{
    QString finalName = name;
    if (handedOut_.contains(location, finalName)) {
        // The number goes before the extension, which the same rules give again.
        const QString extension = newExtension(oldName);
        finalName = handedOut_.firstFreeNumberedName(location, name.chopped(extension.size()), extension);
    }
    handedOut_.append(location, finalName);
    return finalName;
}

QString NameMaker::composeNewName(const QString& oldName, const QString& location, qint32 rowCount,
                                  std::optional<Date> prefixDate, std::optional<Date> suffixDate)
{
    lastFailure_.reset();
    const QString folderName = lastPathComponent(location);
    QString newName = namePart(rules_.prefix, counters_.prefix, rowCount, prefixDate, folderName);
    if (rules_.oldName.include)
        newName += baseOfOldName(oldName);
    newName += namePart(rules_.suffix, counters_.suffix, rowCount, suffixDate, folderName);
    // Each counter was read once above, so advancing both here is the same as advancing each
    // right after its own part, on every call.
    advanceCounters();
    return newName + newExtension(oldName);
}

bool NameMaker::prepareSubstitutions(const QStringList& subjects)
{
    const OldNameRule& rule = rules_.oldName;
    if (!rule.include || rule.searchKind != SearchKind::Pattern || rule.search.isEmpty())
        return true;
    // A call per row would cost a round trip to the runner per row; a block of rows costs one,
    // and the runner works on one block while the answers to the one before are stored here.
    constexpr qsizetype blockSize = 1000;
    substitutions_.reserve(subjects.size());
    const bool answered = substituteAll(
        *engine_.user_code, patternRuleOf(rule), subjects, blockSize,
        [&](qsizetype first, const ValueList& answers) {
            for (qsizetype i = 0; i < answers.size(); ++i)
                substitutions_.insert(subjects[first + i], answers[i]);
        },
        userCodeFailure_);
    // Without answers the rows left are named one by one, and fail there as they would have.
    return answered || !userCodeFailure_;
}
