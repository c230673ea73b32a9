#include "engine/NameMaker.h"

#include "engine/NameSplit.h"
#include "engine/PatternSearch.h"
#include "engine/VOKApplication.h"
#include "platform/CompiledScript.h"
#include "platform/PathNames.h"

#include <algorithm>

namespace {

qint32 advanced(qint32 counter, qint32 step)
{
    // Counters wrap like the 32-bit integers they are instead of overflowing.
    return qint32(quint32(counter) + quint32(step));
}

PatternRule patternRuleOf(const OldNameRule& rule)
{
    return {rule.search, rule.replace, rule.considerCase, rule.replaceMatches};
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

// An extension with the case the rules give it: the capital of a title or sentence goes on the
// first letter after the dot (".Pdf"), which the dot itself cannot take.
QString casedExtension(const VOKApplication& engine, const QString& extension, CaseChange change)
{
    if (!extension.startsWith(u'.'))
        return engine.changeCase(extension, change);
    return u'.' + engine.changeCase(extension.sliced(1), change);
}

} // namespace

NameMaker::NameMaker(const VOKApplication& engine, const RenameRules& rules, CounterValues counters,
                     DuplicateCheckList& handedOut)
    : engine_(engine), rules_(rules), counters_(counters), handedOut_(handedOut),
      prefix_(engine, rules.prefix, dates_), suffix_(engine, rules.suffix, dates_)
{
    if (rules.oldName.toAscii)
        ascii_ = std::make_unique<AsciiTransliterator>();
    const ExtensionRule& rule = rules.extension;
    if (rule.replacement) {
        const QString extension = replacementExtension(*rule.replacement);
        fixedExtension_ = rule.caseChange ? casedExtension(engine, extension, *rule.caseChange) : extension;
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

QString NameMaker::asciiStep(const QString& before)
{
    if (auto spelled = ascii_->spelled(before))
        return *std::move(spelled);
    lastFailure_ = NamingFailure{0, ascii_->problem()};
    return before;
}

void NameMaker::passOverIncludedRow()
{
    if (nextAnswer_ < answers_.size())
        ++nextAnswer_;
    if (nextChained_ < chainedRows_.size())
        ++nextChained_;
}

QString NameMaker::searched(QStringView base)
{
    const OldNameRule& rule = rules_.oldName;
    if (rule.search.isEmpty())
        return base.toString();
    if (rule.searchKind == SearchKind::Literal)
        return replacedLiterally(base.toString(), rule.search, rule.replace, Qt::CaseSensitive, rule.replaceMatches);
    if (nextAnswer_ < answers_.size()) {
        TextAnswer& answer = answers_[nextAnswer_++];
        if (!answer.failed)
            return std::move(answer.text);
        // A row whose code died keeps its text, and Perl's message says why.
        lastFailure_ = NamingFailure{ScriptError::runtimeError, answer.text.trimmed()};
        return base.toString();
    }
    const QString subject = base.toString();
    return scriptStep(subject, substitute(*engine_.user_code, patternRuleOf(rule), subject, userCodeFailure_));
}

// Keeps what the chain failed by; true when it gave names.
bool NameMaker::takeChain(const ChainedNames& chained)
{
    if (chained.error)
        stepError_ = chained.error;
    if (chained.batchFailure)
        userCodeFailure_ = chained.batchFailure;
    return !chained.error && !chained.batchFailure;
}

QString NameMaker::stepped(QStringView searchedBase)
{
    const ChainedNames chained = applySteps(*engine_.user_code, rules_.oldName.steps, {searchedBase.toString()});
    if (!takeChain(chained))
        return searchedBase.toString();
    const ChainedName& name = chained.names.front();
    if (name.failure && !lastFailure_)
        lastFailure_ = name.failure;
    return name.text;
}

QStringView NameMaker::baseOf(const QString& oldName, ItemKind kind) const
{
    return splitName(oldName, kind, rules_.extension.doubleExtensions).base;
}

QStringView NameMaker::baseOfOldName(const QString& oldName, ItemKind kind, QString& holder)
{
    const OldNameRule& rule = rules_.oldName;
    // A view of the old name for as long as no step needs a text of its own.
    QStringView base = baseOf(oldName, kind);
    if (nextChained_ < chainedRows_.size()) {
        // The search and the chain were made for every row before: this row takes its outcome.
        ChainedName& chained = chainedRows_[nextChained_++];
        lastFailure_ = chained.failure;
        holder = std::move(chained.text);
        base = holder;
    } else {
        if (!rule.search.isEmpty()) {
            holder = searched(base);
            base = holder;
        }
        if (!rule.steps.empty()) {
            holder = stepped(base);
            base = holder;
        }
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
    // Beside the accents, and like them after the change of case, which so sees a ligature as
    // the one letter it is: "æsir" in title case is "AEsir", where "AEsir" would become "Aesir".
    if (ascii_) {
        holder = asciiStep(base.toString());
        base = holder;
    }
    return base;
}

QStringView NameMaker::newExtension(const QString& oldName, ItemKind kind)
{
    if (fixedExtension_)
        return *fixedExtension_;
    const QStringView extension = splitName(oldName, kind, rules_.extension.doubleExtensions).extension;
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
    return casedExtensions_.emplace_back(old, casedExtension(engine_, old, *caseChange)).second;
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

QString NameMaker::uniqueName(const QString& location, const QString& name, const QString& oldName, ItemKind kind)
{
    if (handedOut_.insert(location, name))
        return name;
    // The number goes before the extension, which the same rules give again.
    const QString extension = newExtension(oldName, kind).toString();
    const QString numbered = handedOut_.firstFreeNumberedName(location, name.chopped(extension.size()), extension);
    handedOut_.append(location, numbered);
    return numbered;
}

QString NameMaker::companionName(const QString& leaderOldName, const QString& leaderNewName, const QString& oldName)
{
    // The length first: the next extension may take the place of the one before in the cache.
    const qsizetype leaderExtension = newExtension(leaderOldName, ItemKind::File).size();
    return leaderNewName.chopped(leaderExtension) + newExtension(oldName, ItemKind::File);
}

QStringList NameMaker::uniqueNames(const QString& location, const QStringList& names, const QStringList& oldNames)
{
    QStringList extensions;
    for (const QString& oldName : oldNames)
        extensions.append(newExtension(oldName, ItemKind::File).toString());
    const QString stem = names.front().chopped(extensions.front().size());
    return handedOut_.insertTogether(location, stem, extensions);
}

QString NameMaker::nameWithCounters(QStringView base, QStringView extension, qint32 rowCount,
                                    std::optional<Date> prefixDate, std::optional<Date> suffixDate,
                                    QStringView folderName, const MetadataValues* metadata)
{
    const QStringView prefix = prefix_.text(counters_.prefix, rowCount, prefixDate, folderName, metadata);
    // The prefix's view lasts until its next text; the suffix has a text of its own.
    const QStringView suffix = suffix_.text(counters_.suffix, rowCount, suffixDate, folderName, metadata);
    // The name is written once, into a text of its exact size.
    QString newName;
    newName.reserve(prefix.size() + base.size() + suffix.size() + extension.size());
    newName.append(prefix).append(base).append(suffix).append(extension);
    return newName;
}

QString NameMaker::composeNewName(const QString& oldName, ItemKind kind, const QString& location, qint32 rowCount,
                                  std::optional<Date> prefixDate, std::optional<Date> suffixDate,
                                  const MetadataValues* metadata)
{
    lastFailure_.reset();
    const QStringView folderName =
        prefix_.mayNeedFolderName() || suffix_.mayNeedFolderName() ? folderNameOf(location) : QStringView();
    QString baseHolder;
    const QStringView base = rules_.oldName.include ? baseOfOldName(oldName, kind, baseHolder) : QStringView();
    const QStringView extension = newExtension(oldName, kind);
    QString newName = nameWithCounters(base, extension, rowCount, prefixDate, suffixDate, folderName, metadata);
    // Every value passed over is a name an item holds, so the search ends; a name without a
    // counter stays the same at the next value, and then the counters need not move.
    while (taken_ && taken_(location, newName)) {
        const CounterValues before = counters_;
        advanceCounters();
        QString next = nameWithCounters(base, extension, rowCount, prefixDate, suffixDate, folderName, metadata);
        if (next == newName) {
            counters_ = before;
            break;
        }
        newName = std::move(next);
    }
    advanceCounters();
    return newName;
}

bool NameMaker::searchesByPattern() const
{
    const OldNameRule& rule = rules_.oldName;
    return rule.include && rule.searchKind == SearchKind::Pattern && !rule.search.isEmpty();
}

bool NameMaker::prepareSubstitutions(const ItemRecords& rows)
{
    if (!searchesByPattern())
        return true;
    // The old names go as they lie in the rows: no name is copied on its way to the runner.
    QList<QStringView> subjects;
    subjects.reserve(rows.size());
    for (const ItemRecord& row : rows)
        if (row.include)
            subjects.append(baseOf(row.original, kindOf(row)));
    // A call per row would cost a round trip to the runner per row; a block of rows costs one,
    // and the runner works on one block while the answers to the one before are stored here.
    constexpr qsizetype blockSize = 1000;
    answers_.reserve(subjects.size());
    const bool answered = substituteAll(
        *engine_.user_code, patternRuleOf(rules_.oldName), subjects, blockSize,
        [&](qsizetype, TextAnswers&& answers) { answers_.append(std::move(answers)); }, userCodeFailure_);
    // Without answers the rows left are named one by one, and fail there as they would have.
    return answered || !userCodeFailure_;
}

bool NameMaker::stepsByPattern() const
{
    const NameSteps& steps = rules_.oldName.steps;
    return rules_.oldName.include && std::any_of(steps.cbegin(), steps.cend(), [](const NameStep& step) {
        const auto* find = std::get_if<FindStep>(&step);
        return find && find->pattern;
    });
}

bool NameMaker::prepareSteps(const ItemRecords& rows)
{
    if (!stepsByPattern())
        return true;
    // Each row's search comes first, taking the answers prepared for it; a failure of the search
    // stays the row's own, ahead of any the chain adds.
    QStringList searchedBases;
    std::vector<std::optional<NamingFailure>> searchFailures;
    for (const ItemRecord& row : rows) {
        if (!row.include)
            continue;
        lastFailure_.reset();
        searchedBases.append(searched(baseOf(row.original, kindOf(row))));
        searchFailures.push_back(lastFailure_);
    }
    lastFailure_.reset();
    ChainedNames chained = applySteps(*engine_.user_code, rules_.oldName.steps, searchedBases);
    if (!takeChain(chained))
        return false;
    chainedRows_ = std::move(chained.names);
    for (qsizetype i = 0; i < chainedRows_.size(); ++i)
        if (searchFailures[size_t(i)])
            chainedRows_[i].failure = searchFailures[size_t(i)];
    return true;
}
