#include "engine/NameMaker.h"

#include "engine/PatternSearch.h"
#include "engine/VOKApplication.h"
#include "platform/PathNames.h"
#include "support/VOK_NSStringAdditions.h"

namespace {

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

// The old name up to its last dot, or all of it.
QStringView withoutExtension(const QString& oldName)
{
    const qsizetype dot = oldName.lastIndexOf(u'.');
    return dot < 0 ? QStringView(oldName) : QStringView(oldName).first(dot);
}

// The rules' own extension, with the dot it needs.
QString replacementExtension(const QString& replacement)
{
    return replacement.isEmpty() || replacement.startsWith(u'.') ? replacement : u'.' + replacement;
}

// Whether two texts are the same; texts shared by rows are found so without reading them.
bool sameText(const QString& a, const QString& b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

} // namespace

NameMaker::NameMaker(const VOKApplication& engine, const RenameRules& rules, CounterValues counters,
                     DuplicateCheckList& handedOut)
    : engine_(engine), rules_(rules), counters_(counters), handedOut_(handedOut),
      prefix_(engine, rules.prefix, dates_), suffix_(engine, rules.suffix, dates_)
{
    const ExtensionRule& rule = rules.extension;
    if (rule.replacement) {
        const QString extension = replacementExtension(*rule.replacement);
        fixedExtension_ = rule.caseChange ? engine.changeCase(extension, *rule.caseChange) : extension;
    }
}

void NameMaker::advanceCounters()
{
    counters_ = {advanced(counters_.prefix, rules_.prefix.step), advanced(counters_.suffix, rules_.suffix.step)};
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
    return withoutExtension(oldName).toString();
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

QStringView NameMaker::baseOfOldName(const QString& oldName, QString& holder)
{
    const OldNameRule& rule = rules_.oldName;
    // A view of the old name for as long as no step needs a text of its own.
    QStringView base = withoutExtension(oldName);
    if (!rule.search.isEmpty()) {
        holder = searched(base.toString());
        base = holder;
    }
    // Counts past the base's length leave it empty; a negative start counts as 0.
    if (rule.trimStart > 0)
        base = base.sliced(std::min<qsizetype>(rule.trimStart, base.size()));
    if (rule.trimEnd > 0)
        base.chop(std::min<qsizetype>(rule.trimEnd, base.size()));
    else if (rule.trimEnd < 0)
        base = base.last(std::min<qsizetype>(-qint64(rule.trimEnd), base.size()));
    if (rule.caseChange) {
        holder = engine_.changeCase(base.toString(), *rule.caseChange);
        base = holder;
    }
    if (rule.stripDiacriticals) {
        const QString before = base.toString();
        holder = scriptStep(before, engine_.stripDiacitics(before));
        base = holder;
    }
    return base;
}

QStringView NameMaker::newExtension(const QString& oldName)
{
    if (fixedExtension_)
        return *fixedExtension_;
    const qsizetype dot = oldName.lastIndexOf(u'.');
    const QStringView extension = dot < 0 ? QStringView() : QStringView(oldName).sliced(dot);
    const auto& caseChange = rules_.extension.caseChange;
    if (!caseChange)
        return extension;
    for (const auto& [old, cased] : casedExtensions_)
        if (old == extension)
            return cased;
    // Past a few, extensions are cased one by one rather than searched among many.
    constexpr size_t extensionsKept = 16;
    if (casedExtensions_.size() == extensionsKept)
        casedExtensions_.pop_back();
    const QString old = extension.toString();
    return casedExtensions_.emplace_back(old, engine_.changeCase(old, *caseChange)).second;
}

QStringView NameMaker::folderNameOf(const QString& location)
{
    // Rows come folder by folder, each folder's text shared by its rows.
    if (!sameText(location, folderLocation_)) {
        folderLocation_ = location;
        folderName_ = lastPathComponent(location);
    }
    return folderName_;
}

QString NameMaker::uniqueName(const QString& location, const QString& name, const QString& oldName)
{
    if (handedOut_.insert(location, name))
        return name;
    // The number goes before the extension, which the same rules give again.
    const QString extension = newExtension(oldName).toString();
    const QString numbered = handedOut_.firstFreeNumberedName(location, name.chopped(extension.size()), extension);
    handedOut_.append(location, numbered);
    return numbered;
}

QString NameMaker::composeNewName(const QString& oldName, const QString& location, qint32 rowCount,
                                  std::optional<Date> prefixDate, std::optional<Date> suffixDate,
                                  const MetadataValues* metadata)
{
    lastFailure_.reset();
    const QStringView folderName =
        prefix_.mayNeedFolderName() || suffix_.mayNeedFolderName() ? folderNameOf(location) : QStringView();
    const QStringView prefix = prefix_.text(counters_.prefix, rowCount, prefixDate, folderName, metadata);
    QString baseHolder;
    const QStringView base = rules_.oldName.include ? baseOfOldName(oldName, baseHolder) : QStringView();
    const QStringView suffix = suffix_.text(counters_.suffix, rowCount, suffixDate, folderName, metadata);
    // Each counter was read once above, so advancing both here is the same as advancing each
    // right after its own part, on every call.
    advanceCounters();
    const QStringView extension = newExtension(oldName);
    // The name is written once, into a text of its exact size.
    QString newName;
    newName.reserve(prefix.size() + base.size() + suffix.size() + extension.size());
    newName.append(prefix).append(base).append(suffix).append(extension);
    return newName;
}

bool NameMaker::searchesByPattern() const
{
    const OldNameRule& rule = rules_.oldName;
    return rule.include && rule.searchKind == SearchKind::Pattern && !rule.search.isEmpty();
}

bool NameMaker::prepareSubstitutions(const QStringList& subjects)
{
    if (!searchesByPattern())
        return true;
    // A call per row would cost a round trip to the runner per row; a block of rows costs one,
    // and the runner works on one block while the answers to the one before are stored here.
    constexpr qsizetype blockSize = 1000;
    substitutions_.reserve(subjects.size());
    const bool answered = substituteAll(
        *engine_.user_code, patternRuleOf(rules_.oldName), subjects, blockSize,
        [&](qsizetype first, const ValueList& answers) {
            for (qsizetype i = 0; i < answers.size(); ++i)
                substitutions_.insert(subjects[first + i], answers[i]);
        },
        userCodeFailure_);
    // Without answers the rows left are named one by one, and fail there as they would have.
    return answered || !userCodeFailure_;
}
