#include "engine/NamingRun.h"

#include "engine/CompanionFiles.h"
#include "engine/NameMaker.h"
#include "engine/PatternSearch.h"
#include "engine/StepChain.h"
#include "engine/VOKApplication.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <vector>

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

// A row whose rules leave its name as it was keeps it, whatever its place: its item holds the
// name already, and numbering it would hand that name to another row's item. Companion files
// are numbered apart together, by their leader.
void numberRepeatsApart(ItemRecords& rows, NameMaker& maker, DuplicateCheckList& handedOut,
                        const CompanionGroups& companions)
{
    std::vector<bool> kept(size_t(rows.size()));
    handedOut.reserve(std::count_if(rows.cbegin(), rows.cend(), [](const ItemRecord& row) { return row.include; }));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ItemRecord& row = rows.at(i);
        if (row.include && row.newName == row.original)
            kept[size_t(i)] = handedOut.insert(row.location, row.newName);
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ItemRecord& row = rows[i];
        if (!row.include || companions.follows(i))
            continue;
        if (const QList<qsizetype>* members = companions.ledBy(i))
            numberGroupApart(rows, *members, kept, maker);
        else if (!kept[size_t(i)])
            row.newName = maker.uniqueName(row.location, row.newName, row.original);
    }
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

// A companion file takes its leader's name with its own extension; the rules look at the
// leader's name alone. Where the leader kept its name for a missing tag, so does the companion,
// and the batch refuses the group with the leader.
void nameAfterLeader(ItemRecord& row, const ItemRecord& leader, NameMaker& maker)
{
    maker.passOverIncludedRow();
    row.missingMetadata = std::nullopt;
    row.newName = leader.missingMetadata ? row.original : maker.companionName(leader.original, leader.newName, row.original);
}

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
    NamedRows named;
    const auto stopWith = [&](bool stopped) {
        named.rows.clear();
        named.nextCounters = maker.counters();
        named.userCodeFailure = maker.userCodeFailure();
        named.stepError = maker.stepError();
        named.stopped = stopped;
        return std::move(named);
    };
    if (!maker.prepareSubstitutions(rows) || !maker.prepareSteps(rows))
        return stopWith(false);
    // The metadata the rules use is read for all rows first, many files to a call.
    const QStringList tags = metadataTagsOf(rules);
    std::optional<QList<MetadataValues>> metadata;
    if (!tags.isEmpty() && !(metadata = engine.rowsMetadata(rows, tags, sink)))
        return stopWith(true);

    const CompanionGroups companions = rules.pairCompanions ? CompanionGroups(rows) : CompanionGroups();
    // Counters get as many leading digits as the number of all rows of their sequence has.
    CounterSequences sequences(rules, rows, companions);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        sink.progress({WorkStage::Naming, i + 1, rows.size(), {}});
        if (sink.shouldStop())
            return stopWith(true);
        ItemRecord& row = rows[i];
        row.companionGroup = companions.groupOf(i);
        if (const qsizetype leader = companions.leaderOf(i); leader >= 0) {
            nameAfterLeader(row, rows[leader], maker);
            continue;
        }
        const qint32 rowCount = sequences.enter(maker, row);
        row.missingMetadata = row.include && metadata ? firstMissingTag(tags, metadata->at(i)) : std::nullopt;
        if (!row.include || row.missingMetadata) {
            // Without a tag's value the name would be only half made: the row keeps its old
            // name, and the batch refuses it with the tag as the reason.
            if (row.missingMetadata)
                maker.passOverIncludedRow();
            if (rules.skippedRowsAdvanceCounters)
                maker.advanceCounters();
            sequences.leave(maker);
            row.newName = row.original;
            continue;
        }
        // Repeats are numbered apart once every row has its name.
        row.newName = maker.composeNewName(row.original, row.location, rowCount,
                                           dateOf(rules.prefix.date, givenDate, row),
                                           dateOf(rules.suffix.date, givenDate, row),
                                           metadata ? &metadata->at(i) : nullptr);
        sequences.leave(maker);
        if (maker.lastFailure())
            named.failures.insert(i, *maker.lastFailure());
        // User code past its budget, or a step that cannot apply, stops the whole batch: its
        // names are not to be used.
        if (maker.userCodeFailure() || maker.stepError())
            return stopWith(false);
    }
    numberRepeatsApart(rows, maker, handedOut, companions);
    named.rows = std::move(rows);
    named.nextCounters = maker.counters();
    return named;
}

std::optional<QString> checkUserCode(const VOKApplication& engine, const RenameRules& rules)
{
    const OldNameRule& rule = rules.oldName;
    if (rule.searchKind == SearchKind::Pattern && !rule.search.isEmpty())
        if (auto broken = checkPatternRule(*engine.user_code, {rule.search, rule.replace, rule.considerCase}))
            return broken;
    if (const auto error = checkSteps(*engine.user_code, rule.steps))
        return stepErrorText(*error, rule.steps);
    // Companion files keep their own extensions; one new extension for all would give them one name.
    if (rules.pairCompanions && rules.extension.replacement)
        return QStringLiteral("companion files keep their own extensions: pairing them and a new extension do not "
                              "go together");
    return std::nullopt;
}
