// NameMaker: the rules of a batch applied to one name at a time, with the state of one run.
#pragma once

#include "engine/AffixText.h"
#include "engine/DateTextCache.h"
#include "engine/DuplicateCheckList.h"
#include "engine/NamingRun.h"
#include "engine/RenameRules.h"
#include "platform/Value.h"

#include <QHash>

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

    /// The new name of one item as the rules make it, before repeats are numbered apart;
    /// advances both counters. `rowCount` sets the width of zero-padded counters; `metadata`
    /// fills the metadata placeholders, which stay as they are without it.
    QString composeNewName(const QString& oldName, const QString& location, qint32 rowCount,
                           std::optional<Date> prefixDate, std::optional<Date> suffixDate,
                           const MetadataValues* metadata = nullptr);
    /// `name`, or a free number of it when it was handed out already; remembered either way.
    QString uniqueName(const QString& location, const QString& name, const QString& oldName);
    /// Advances both counters by their steps, as a named row does.
    void advanceCounters();
    /// Whether the old names go through a pattern search, whose answers prepareSubstitutions
    /// asks for.
    bool searchesByPattern() const;
    /// Asks for the pattern search of every subject at once, in blocks; the names made after
    /// take their answers from here. False when user code failed (see userCodeFailure()).
    bool prepareSubstitutions(const QStringList& subjects);

    const CounterValues& counters() const { return counters_; }
    /// Why the last composeNewName kept a text unchanged at a script-backed step.
    const std::optional<NamingFailure>& lastFailure() const { return lastFailure_; }
    /// User code ran past its budget or could not run: the names are not to be used.
    const std::optional<QString>& userCodeFailure() const { return userCodeFailure_; }

    /// The old name without its extension (the text after the last dot).
    static QString nameWithoutExtension(const QString& oldName);

private:
    QStringView baseOfOldName(const QString& oldName, QString& holder);
    QString searched(const QString& base);
    QStringView newExtension(const QString& oldName);
    QStringView folderNameOf(const QString& location);
    QString scriptStep(const QString& before, const Value& result);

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
    QHash<QString, Value> substitutions_; ///< the pattern search's answer by subject
    std::optional<NamingFailure> lastFailure_;
    std::optional<QString> userCodeFailure_;
};
