// NameMaker: the rules of a batch applied to one name at a time, with the state of one run.
#pragma once

#include "engine/AffixText.h"
#include "engine/DateTextCache.h"
#include "engine/DuplicateCheckList.h"
#include "engine/NameSplit.h"
#include "engine/NamingRun.h"
#include "engine/RenameRules.h"
#include "engine/StepChain.h"
#include "engine/Transliteration.h"
#include "platform/ScriptRunner.h"
#include "platform/Value.h"

#include <memory>
#include <utility>
#include <vector>

class VOKApplication;

/// Makes new names by one set of rules. Holds what a run changes as it goes: the counters,
/// the failure of the last name, formatted dates and the pattern search's answers; the names
/// handed out are kept in a list the caller gives. Uses the engine only for its scripts and
/// reference texts.
class NameMaker {
public:
    NameMaker(const VOKApplication& engine, const RenameRules& rules, CounterValues counters,
              DuplicateCheckList& handedOut);
    // Its affix texts hold on to its date cache.
    NameMaker(const NameMaker&) = delete;
    NameMaker& operator=(const NameMaker&) = delete;

    /// The new name of one item (of `kind`) as the rules make it, before repeats are numbered apart;
    /// advances both counters, past every value whose name `taken` (see passOverTakenNames)
    /// finds held. `rowCount` sets the width of zero-padded counters; `metadata` fills the
    /// metadata placeholders, which stay as they are without it.
    QString composeNewName(const QString& oldName, ItemKind kind, const QString& location, qint32 rowCount,
                           std::optional<Date> prefixDate, std::optional<Date> suffixDate,
                           const MetadataValues* metadata = nullptr);
    /// `name`, or a free number of it when it was handed out already; remembered either way.
    QString uniqueName(const QString& location, const QString& name, const QString& oldName, ItemKind kind);
    /// The new name of a companion file named `oldName`: its leader's new name, made from
    /// `leaderOldName`, with the companion's own extension as the rules make it.
    QString companionName(const QString& leaderOldName, const QString& leaderNewName, const QString& oldName);
    /// `names`, the new names of companion files once called `oldNames` (their leader's first),
    /// or free numbers of them that keep one name before their extensions, when one was handed
    /// out already; remembered either way.
    QStringList uniqueNames(const QString& location, const QStringList& names, const QStringList& oldNames);
    /// Advances both counters by their steps, as a named row does.
    void advanceCounters();
    /// Asks for the pattern search of the old names of all included rows of `rows` at once, in
    /// blocks, when the rules search by pattern. The names made after take the answers by row,
    /// in order: the first name made takes the first included row's answer, and so on; names
    /// past the answers are searched one by one. False when user code failed (see
    /// userCodeFailure()).
    bool prepareSubstitutions(const ItemRecords& rows);
    /// Whether a step of the old name's chain is a pattern search, which prepareSteps asks for.
    bool stepsByPattern() const;
    /// When a step of the chain is a pattern, applies the chain to the old names of all included
    /// rows of `rows` at once, after the search (prepared before), in blocks; the names made after
    /// take the outcomes by row, in order, as they take the search's answers. False when a step
    /// cannot apply (see stepError()) or user code failed.
    bool prepareSteps(const ItemRecords& rows);

    /// Passes over an included row that gets no new name (its file lacks metadata the name
    /// needs), so that the next row takes its own prepared search and chain outcomes.
    void passOverIncludedRow();

    /// Sets both counters, as where a new sequence of them starts.
    void setCounters(CounterValues counters) { counters_ = counters; }
    /// From now on a name `taken` finds held makes the counters move on to their next values.
    void passOverTakenNames(TakenNameCheck taken) { taken_ = std::move(taken); }

    const CounterValues& counters() const { return counters_; }
    /// Why the last composeNewName kept a text unchanged at a script-backed step.
    const std::optional<NamingFailure>& lastFailure() const { return lastFailure_; }
    /// User code ran past its budget or could not run: the names are not to be used.
    const std::optional<QString>& userCodeFailure() const { return userCodeFailure_; }
    /// A step of the chain could not apply to a name: the names are not to be used.
    const std::optional<StepError>& stepError() const { return stepError_; }

private:
    /// Whether the old names go through a pattern search.
    bool searchesByPattern() const;
    QStringView baseOf(const QString& oldName, ItemKind kind) const;
    QStringView baseOfOldName(const QString& oldName, ItemKind kind, QString& holder);
    QString searched(QStringView base);
    QString stepped(QStringView searchedBase);
    bool takeChain(const ChainedNames& chained);
    QStringView newExtension(const QString& oldName, ItemKind kind);
    QStringView folderNameOf(const QString& location);
    QString scriptStep(const QString& before, const Value& result);
    QString asciiStep(const QString& before);
    QString nameWithCounters(QStringView base, QStringView extension, qint32 rowCount, std::optional<Date> prefixDate,
                             std::optional<Date> suffixDate, QStringView folderName, const MetadataValues* metadata);

    const VOKApplication& engine_;
    const RenameRules& rules_;
    CounterValues counters_;
    DuplicateCheckList& handedOut_;
    DateTextCache dates_;
    AffixText prefix_;
    AffixText suffix_;
    QString folderLocation_; ///< the folder whose name was read last ...
    QString folderName_;     ///< ... and that name
    /// The extension the rules give every name, where they replace the old one.
    std::optional<QString> fixedExtension_;
    /// Old extensions with the case the rules give them: a batch holds only a few.
    std::vector<std::pair<QString, QString>> casedExtensions_;
    TextAnswers answers_;      ///< the pattern search's answers, one per included row ...
    qsizetype nextAnswer_ = 0; ///< ... and the one the next name takes
    std::optional<NamingFailure> lastFailure_;
    std::optional<QString> userCodeFailure_;
    QList<ChainedName> chainedRows_; ///< the search and the chain's outcome, one per included row ...
    qsizetype nextChained_ = 0;      ///< ... and the one the next name takes
    std::optional<StepError> stepError_;
    std::unique_ptr<AsciiTransliterator> ascii_; ///< where the rules spell names in ASCII
    TakenNameCheck taken_;                       ///< where counters pass over taken names
};
