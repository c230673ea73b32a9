// NamingRun: the new names of a batch's rows, as a pure function of the rules and the rows.
#pragma once

#include "engine/DuplicateCheckList.h"
#include "engine/RenameRules.h"
#include "platform/Date.h"
#include "platform/ItemRecord.h"
#include "platform/ProgressSink.h"
#include "platform/TakenNameCheck.h"

#include <QMap>
#include <QString>

#include <optional>

class VOKApplication;

/// Why a script-backed step of a row's name failed; the name kept the text before that step.
struct NamingFailure {
    qint32 errorNumber = 0;
    QString message;
    friend bool operator==(const NamingFailure&, const NamingFailure&) = default;
};

/// The two counters, as they stand.
struct CounterValues {
    qint32 prefix = 0;
    qint32 suffix = 0;
    friend bool operator==(const CounterValues&, const CounterValues&) = default;
};

/// What a naming run gives back.
struct NamedRows {
    /// One per row given, in order, with "new" set: the new name of an included row, the old
    /// name of a row left out. Empty when the run stopped or user code failed.
    ItemRecords rows;
    QMap<qsizetype, NamingFailure> failures; ///< rows whose script step failed; its text was kept
    /// User code ran past its budget or could not run: the batch is not to be applied.
    std::optional<QString> userCodeFailure;
    /// A step of the old name's chain could not apply to a row: the batch is not to be applied.
    std::optional<StepError> stepError;
    bool stopped = false;       ///< the sink asked to stop before every row was named
    CounterValues nextCounters; ///< the counters as the run left them
};

/// Names `rows` by `rules`: an included row gets the name the rules make of it, repeats within
/// a folder among the rows whose names change are numbered apart (a row whose name stays as it
/// is keeps it, and a row onto that name keeps the name, which the batch refuses as taken, as
/// it refuses a name any item that stays holds), a row left out keeps its old name. `givenDate` is the date of
/// DateSource::Given. Counters, the names handed out and every cache live in the run; the
/// engine gives only its scripts and reference texts, so runs may go on on any thread. The
/// sink hears of every row and is asked whether to stop. Numbered per folder, each folder's
/// rows count from the start values on their own, padded to the width of that folder's row
/// count; where the rules skip taken numbers, `taken` tells which names are taken. Where the
/// rules pair companion files, each group's first row is named and the others follow it (see
/// CompanionGroups), every row marked with its group.
NamedRows nameRows(const VOKApplication& engine, const RenameRules& rules, ItemRecords rows,
                   std::optional<Date> givenDate, ProgressSink& sink, const TakenNameCheck& taken = {});
/// The same with the counters starting at `counters` instead of the rules' start values, and
/// the names handed out left in `handedOut` (emptied first), as the engine's own batch naming
/// keeps them.
NamedRows nameRows(const VOKApplication& engine, const RenameRules& rules, ItemRecords rows,
                   std::optional<Date> givenDate, ProgressSink& sink, CounterValues counters,
                   DuplicateCheckList& handedOut, const TakenNameCheck& taken = {});

/// The rows `first` to `first + count - 1` of `rows` named for a first look while the whole
/// batch is named: the rows before count as a run would count them (without being named), the
/// pattern search and the metadata are asked of these rows alone, repeats are numbered apart
/// among them, and taken names are not passed over, so only a run over all rows gives the names
/// a batch may apply. A companion file takes its leader's name as in the run, where the leader
/// stands above the rows too. The rows named are `rows` of the result, in order.
NamedRows nameRowRange(const VOKApplication& engine, const RenameRules& rules, const ItemRecords& rows,
                       qsizetype first, qsizetype count, std::optional<Date> givenDate, ProgressSink& sink);

/// The date `source` gives a row: `given`, or one of the row's own; nothing for DateSource::None,
/// which leaves the date placeholders as they are.
std::optional<Date> dateOf(DateSource source, std::optional<Date> given, const ItemRecord& row);

/// Why the pattern search of `rules` cannot run: its pattern or replacement does not compile,
/// or its runner fails, or a step of the chain can apply to no name (a negative count, a
/// pattern that does not compile); or why the rules cannot name at all (companion files paired
/// and given one new extension); nothing when all may run.
std::optional<QString> checkUserCode(const VOKApplication& engine, const RenameRules& rules);
