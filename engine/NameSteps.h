// NameSteps: the chain of edits made to the old name after its own search and replace.
#pragma once

#include "engine/MatchChoice.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

// Positions and counts in these steps count UTF-16 code units, as the old name's trimming
// does: `--remove 0:2` and `--trim-start 2` cut the same text. A negative position counts from
// the end: -1 is the last unit, -2 the one before it.

/// Replaces the chosen matches of `find` by `replace`: a literal text, or a Perl pattern run
/// confined with the same budget as the rules' own pattern search.
struct FindStep {
    QString find;
    QString replace;
    bool pattern = false;
    bool considerCase = true; ///< a literal or a pattern whose case counts
    MatchChoice matches;      ///< all of them unless chosen
    friend bool operator==(const FindStep&, const FindStep&) = default;
};

/// Puts `text` before the unit at `position`; the name's length puts it at the end.
struct InsertStep {
    qint32 position = 0;
    QString text;
    friend bool operator==(const InsertStep&, const InsertStep&) = default;
};

/// Cuts `count` units from `position` on; a count past the end cuts to the end.
struct RemoveStep {
    qint32 position = 0;
    qint32 count = 0;
    friend bool operator==(const RemoveStep&, const RemoveStep&) = default;
};

/// Writes `text` over the units from `position` on, lengthening the name where it runs past it.
struct OverwriteStep {
    qint32 position = 0;
    QString text;
    friend bool operator==(const OverwriteStep&, const OverwriteStep&) = default;
};

using NameStep = std::variant<FindStep, InsertStep, RemoveStep, OverwriteStep>;
/// The steps in the order they apply; none leaves the name as the rules' own search left it.
using NameSteps = std::vector<NameStep>;

/// Why a step cannot apply.
enum class StepProblem {
    PositionPastName,      ///< the position lies outside the name it is given
    NegativeCount,         ///< a removal of fewer than no units
    PatternDoesNotCompile, ///< the pattern does not compile, or its replacement does not read or fit it
};

/// A step that cannot apply, which names nothing: the step's place in the chain (from 0), what
/// is wrong, the name it met (for a position) and Perl's word (for a pattern).
struct StepError {
    qsizetype step = 0;
    StepProblem problem = StepProblem::PositionPastName;
    QString name;
    QString detail;
    friend bool operator==(const StepError&, const StepError&) = default;
};

/// One line a person reads: the step of `steps` as the command line writes it, and what is wrong.
QString stepErrorText(const StepError& error, const NameSteps& steps);

/// The step as the command line writes it ("--remove -3:2", "--find 'a' --replace 'b'").
QString stepText(const NameStep& step);

/// Why the step cannot apply to any name (a negative count); nothing when it may.
std::optional<StepProblem> staticProblem(const NameStep& step);

/// `text` with an insert, remove or overwrite step applied, or why that step cannot apply to it.
/// A literal find step is applied here too; a pattern step is not (see StepChain).
std::variant<QString, StepProblem> applyLocalStep(const NameStep& step, const QString& text);
