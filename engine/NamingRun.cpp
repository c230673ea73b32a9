#include "engine/NamingRun.h"

#include "engine/CompanionFiles.h"
#include "engine/NameMaker.h"
#include "engine/PatternSearch.h"
#include "engine/StepChain.h"
#include "engine/VOKApplication.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace {

// The names of the companions of the group `members` (the leader first) that are not kept,
// numbered apart together, so that they keep one name before their extensions.
void numberGroupApart(ItemRecords& rows, const QList<qsizetype>& members, const std::vector<bool>& kept,
                      NameMaker& maker)
{
    QList<qsizetype> named;
    QStringList names;
    QStringList oldNames;
    for (const qsizetype member : members) {
        if (kept[size_t(member)])
            continue;
        named.append(member);
        names.append(rows[member].newName);
        oldNames.append(rows[member].original);
    }
    if (named.isEmpty())
        return;
    const QStringList unique = maker.uniqueNames(rows[named.front()].location, names, oldNames);
    for (qsizetype n = 0; n < named.size(); ++n)
        rows[named[n]].newName = unique[n];
}

// Names that repeat among the rows whose names change are numbered apart. A row whose rules leave
// its name as it was keeps it, and no row is numbered around it: its item stays where it is, as
// an item that is no row of the batch does, and a row onto the name of an item that stays is
// refused by the batch, whichever way the item came to be there. The same files and rules so
// give the same outcome whether the item holding the name was listed or not. Companion files are
// numbered apart together, by their leader.
void numberRepeatsApart(ItemRecords& rows, NameMaker& maker, DuplicateCheckList& handedOut,
                        const CompanionGroups& companions)
{
    const auto keeps = [](const ItemRecord& row) { return row.newName == row.original; };
    handedOut.reserve(std::count_if(rows.cbegin(), rows.cend(), [](const ItemRecord& row) { return row.include; }));
    std::vector<bool> kept(size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i)
        kept[size_t(i)] = rows[i].include && keeps(rows[i]);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ItemRecord& row = rows[i];
        if (!row.include || companions.follows(i))
            continue;
        if (const QList<qsizetype>* members = companions.ledBy(i))
            numberGroupApart(rows, *members, kept, maker);
        else if (!kept[size_t(i)])
            row.newName = maker.uniqueName(row.location, row.newName, row.original, kindOf(row));
    }
    // The names kept are handed out too, after the numbering, for the list of the batch's names.
    for (const ItemRecord& row : rows)
        if (row.include && keeps(row))
            handedOut.insert(row.location, row.newName);
}

// The counters of each row: one sequence for the whole batch, padded to the width of its row
// count, or, numbered per folder, one sequence for each folder, padded to the width of that
// folder's row count, so that a folder of nine rows counts 1 to 9 beside one of twelve. A group
// of companion files counts as one row: its followers take no counter values.
class CounterSequences {
public:
    CounterSequences(const RenameRules& rules, const ItemRecords& rows, const CompanionGroups& companions)
        : perFolder_(rules.numberPerFolder), start_{rules.prefix.start, rules.suffix.start}
    {
        qsizetype counted = 0;
        for (qsizetype i = 0; i < rows.size(); ++i)
            counted += !companions.follows(i);
        rowCount_ = countOf(counted);
        if (!perFolder_)
            return;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const ItemRecord& row = rows[i];
            if (companions.follows(i))
                continue;
            auto sequence = folders_.find(row.location);
            if (sequence == folders_.end())
                sequence = folders_.insert(row.location, {start_, 0});
            sequence->rowCount = countOf(sequence->rowCount + qsizetype(1));
        }
    }

    /// Gives the maker the counters of `row`'s sequence; the row count its padding follows.
    qint32 enter(NameMaker& maker, const ItemRecord& row)
    {
        if (!perFolder_)
            return rowCount_;
        current_ = &folders_[row.location];
        maker.setCounters(current_->counters);
        return current_->rowCount;
    }

    /// Keeps the counters the maker left for the next row of the same sequence.
    void leave(const NameMaker& maker)
    {
        if (current_)
            current_->counters = maker.counters();
    }

private:
    struct Sequence {
        CounterValues counters;
        qint32 rowCount = 0;
    };

    static qint32 countOf(qsizetype rows) { return qint32(std::min<qsizetype>(rows, std::numeric_limits<qint32>::max())); }

    bool perFolder_;
    CounterValues start_;
    qint32 rowCount_ = 0;
    QHash<QString, Sequence> folders_;
    Sequence* current_ = nullptr;
};

// What a run that ends before every row is named gives back: no names, and why.
NamedRows unfinished(const NameMaker& maker, bool stopped)
{
    NamedRows named;
    named.nextCounters = maker.counters();
    named.userCodeFailure = maker.userCodeFailure();
    named.stepError = maker.stepError();
    named.stopped = stopped;
    return named;
}

// One row after another of a run: the counters of its sequence, the name the rules make.
struct RowNaming {
    NameMaker& maker;
    CounterSequences& sequences;
    const RenameRules& rules;
    std::optional<Date> givenDate;
    const QStringList& tags;

    /// Names `row`, the run's row `index`; false when user code failed or a step cannot apply.
    bool name(ItemRecord& row, const MetadataValues* metadata, qsizetype index, QMap<qsizetype, NamingFailure>& failures)
    {
        const qint32 rowCount = sequences.enter(maker, row);
        row.missingMetadata = row.include && metadata ? firstMissingTag(tags, *metadata) : std::nullopt;
        if (!row.include || row.missingMetadata) {
            // Without a tag's value the name would be only half made: the row keeps its old
            // name, and the batch refuses it with the tag as the reason.
            if (row.missingMetadata)
                maker.passOverIncludedRow();
            if (rules.skippedRowsAdvanceCounters)
                maker.advanceCounters();
            sequences.leave(maker);
            row.newName = row.original;
            return true;
        }
        // Repeats are numbered apart once every row has its name.
        row.newName = maker.composeNewName(row.original, kindOf(row), row.location, rowCount,
                                           dateOf(rules.prefix.date, givenDate, row),
                                           dateOf(rules.suffix.date, givenDate, row), metadata);
        sequences.leave(maker);
        if (maker.lastFailure())
            failures.insert(index, *maker.lastFailure());
        return !maker.userCodeFailure() && !maker.stepError();
    }

    /// Moves the counters past `row` as naming it would, without naming it.
    void count(const ItemRecord& row)
    {
        sequences.enter(maker, row);
        if (row.include || rules.skippedRowsAdvanceCounters)
            maker.advanceCounters();
        sequences.leave(maker);
    }
};

// A companion file takes its leader's name with its own extension; the rules look at the
// leader's name alone. Where the leader kept its name for a missing tag, so does the companion,
// and the batch refuses the group with the leader.
void nameAfterLeader(ItemRecord& row, const ItemRecord& leader, NameMaker& maker)
{
    maker.passOverIncludedRow();
    row.missingMetadata = std::nullopt;
    row.newName = leader.missingMetadata ? row.original : maker.companionName(leader.original, leader.newName, row.original);
}

// The groups of companion files among `rows`, where the rules pair them.
CompanionGroups companionGroupsOf(const RenameRules& rules, const ItemRecords& rows)
{
    return rules.pairCompanions ? CompanionGroups(rows, rules.extension.doubleExtensions) : CompanionGroups();
}

// The rows a first look names: the rows shown and, above them, the leaders of companions shown.
class RowsToName {
public:
    RowsToName(const ItemRecords& rows, qsizetype first, qsizetype count, const CompanionGroups& companions)
        : rows_(rows), first_(first), count_(count)
    {
        for (qsizetype i = first; i < first + count; ++i)
            if (const qsizetype leader = companions.leaderOf(i); leader >= 0 && leader < first)
                leadersAbove_.append(leader);
        std::sort(leadersAbove_.begin(), leadersAbove_.end());
        leadersAbove_.erase(std::unique(leadersAbove_.begin(), leadersAbove_.end()), leadersAbove_.end());
    }

    /// Copies of the rows to name, in the table's order.
    ItemRecords rows() const
    {
        ItemRecords named;
        named.reserve(leadersAbove_.size() + count_);
        for (const qsizetype leader : leadersAbove_)
            named.append(rows_[leader]);
        named.append(rows_.sliced(first_, count_));
        return named;
    }

    /// Where the table's row `row` stands among rows(), or -1 where it is not named.
    qsizetype indexOf(qsizetype row) const
    {
        if (row >= first_)
            return row < first_ + count_ ? leadersAbove_.size() + row - first_ : -1;
        const auto leader = std::lower_bound(leadersAbove_.cbegin(), leadersAbove_.cend(), row);
        return leader != leadersAbove_.cend() && *leader == row ? leader - leadersAbove_.cbegin() : -1;
    }

private:
    const ItemRecords& rows_;
    qsizetype first_;
    qsizetype count_;
    QList<qsizetype> leadersAbove_; ///< ascending
};

} // namespace

std::optional<Date> dateOf(DateSource source, std::optional<Date> given, const ItemRecord& row)
{
    switch (source) {
    case DateSource::Given: return given;
    case DateSource::Creation: return row.creation;
    case DateSource::Modification: return row.modification;
    case DateSource::None: break;
    }
    return std::nullopt; // the date placeholders then stay as they are
}

NamedRows nameRows(const VOKApplication& engine, const RenameRules& rules, ItemRecords rows,
                   std::optional<Date> givenDate, ProgressSink& sink, const TakenNameCheck& taken)
{
    DuplicateCheckList handedOut;
    return nameRows(engine, rules, std::move(rows), givenDate, sink, {rules.prefix.start, rules.suffix.start},
                    handedOut, taken);
}

NamedRows nameRows(const VOKApplication& engine, const RenameRules& rules, ItemRecords rows,
                   std::optional<Date> givenDate, ProgressSink& sink, CounterValues counters,
                   DuplicateCheckList& handedOut, const TakenNameCheck& taken)
{
    engine.user_code->startBatch();
    handedOut.clear();
    NameMaker maker(engine, rules, counters, handedOut);
    if (rules.skipTaken && taken)
        maker.passOverTakenNames(taken);
    if (!maker.prepareSubstitutions(rows) || !maker.prepareSteps(rows))
        return unfinished(maker, false);
    // The metadata the rules use is read for all rows first, many files to a call.
    const QStringList tags = metadataTagsOf(rules);
    std::optional<QList<MetadataValues>> metadata;
    if (!tags.isEmpty() && !(metadata = engine.rowsMetadata(rows, tags, sink)))
        return unfinished(maker, true);

    const CompanionGroups companions = companionGroupsOf(rules, rows);
    // Counters get as many leading digits as the number of all rows of their sequence has.
    CounterSequences sequences(rules, rows, companions);
    RowNaming naming{maker, sequences, rules, givenDate, tags};
    NamedRows named;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        sink.progress({WorkStage::Naming, i + 1, rows.size(), {}});
        if (sink.shouldStop())
            return unfinished(maker, true);
        rows[i].companionGroup = companions.groupOf(i);
        if (const qsizetype leader = companions.leaderOf(i); leader >= 0) {
            nameAfterLeader(rows[i], rows[leader], maker);
            continue;
        }
        // User code past its budget, or a step that cannot apply, stops the whole batch: its
        // names are not to be used.
        if (!naming.name(rows[i], metadata ? &metadata->at(i) : nullptr, i, named.failures))
            return unfinished(maker, false);
    }
    numberRepeatsApart(rows, maker, handedOut, companions);
    named.rows = std::move(rows);
    named.nextCounters = maker.counters();
    return named;
}

NamedRows nameRowRange(const VOKApplication& engine, const RenameRules& rules, const ItemRecords& rows,
                       qsizetype first, qsizetype count, std::optional<Date> givenDate, ProgressSink& sink)
{
    first = std::clamp<qsizetype>(first, 0, rows.size());
    count = std::clamp<qsizetype>(count, 0, rows.size() - first);
    const CompanionGroups companions = companionGroupsOf(rules, rows);
    // A companion shown takes its leader's name: a leader above the rows shown is named too.
    const RowsToName toName(rows, first, count, companions);
    ItemRecords named = toName.rows();
    engine.user_code->startBatch();
    DuplicateCheckList handedOut;
    NameMaker maker(engine, rules, {rules.prefix.start, rules.suffix.start}, handedOut);
    // The pattern search and the metadata are asked of the rows named alone.
    if (!maker.prepareSubstitutions(named) || !maker.prepareSteps(named))
        return unfinished(maker, false);
    const QStringList tags = metadataTagsOf(rules);
    std::optional<QList<MetadataValues>> metadata;
    if (!tags.isEmpty() && !(metadata = engine.rowsMetadata(named, tags, sink)))
        return unfinished(maker, true);

    // The rows before count as the run counts them; a companion takes no counter value.
    CounterSequences sequences(rules, rows, companions);
    RowNaming naming{maker, sequences, rules, givenDate, tags};
    NamedRows result;
    QMap<qsizetype, NamingFailure> failuresAbove; // of leaders, which are not shown
    for (qsizetype i = 0; i < first + count; ++i) {
        const qsizetype at = toName.indexOf(i);
        if (at < 0) {
            if (!companions.follows(i))
                naming.count(rows.at(i));
            continue;
        }
        if (i >= first && sink.shouldStop())
            return unfinished(maker, true);
        ItemRecord& row = named[at];
        row.companionGroup = companions.groupOf(i);
        if (const qsizetype leader = companions.leaderOf(i); leader >= 0)
            nameAfterLeader(row, named[toName.indexOf(leader)], maker);
        else if (!naming.name(row, metadata ? &metadata->at(at) : nullptr, i, i < first ? failuresAbove : result.failures))
            return unfinished(maker, false);
    }
    ItemRecords shown = named.sliced(named.size() - count);
    // Repeats are numbered apart among the rows shown, the companions among them together.
    numberRepeatsApart(shown, maker, handedOut, companionGroupsOf(rules, shown));
    result.rows = std::move(shown);
    result.nextCounters = maker.counters();
    return result;
}

std::optional<QString> checkUserCode(const VOKApplication& engine, const RenameRules& rules)
{
    const OldNameRule& rule = rules.oldName;
    if (rule.searchKind == SearchKind::Pattern && !rule.search.isEmpty())
        if (auto broken = checkPatternRule(*engine.user_code, {rule.search, rule.replace, rule.considerCase, rule.replaceMatches}))
            return broken;
    if (const auto error = checkSteps(*engine.user_code, rule.steps))
        return stepErrorText(*error, rule.steps);
    // Companion files keep their own extensions; one new extension for all would give them one name.
    if (rules.pairCompanions && rules.extension.replacement)
        return QStringLiteral("companion files keep their own extensions: pairing them and a new extension do not "
                              "go together");
    return std::nullopt;
}
