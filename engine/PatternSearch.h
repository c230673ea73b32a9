// PatternSearch: the pattern search of the old name, run as user code in the confined runner.
#pragma once

#include "engine/MatchChoice.h"
#include "platform/ConfinedScript.h"
#include "platform/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

/// A pattern, its replacement text (see Replacement.h), whether case counts and which matches
/// are replaced.
struct PatternRule {
    QString searchFor;
    QString replaceWith;
    bool consideringCase = false;
    MatchChoice matches;
};

/// The rule's substitution in `subject`, run confined: the new text, or the bridge's error
/// pair of a row where the pattern died. `batchFailure` is set when the code ran past its budget
/// or could not run, when the replacement does not read, or when a group it reads as a number
/// holds none: each stops a whole batch.
Value substitute(const ConfinedScript& runner, const PatternRule& rule, const QString& subject,
                 std::optional<QString>& batchFailure);
/// The same for many subjects, a block of at most `blockSize` a call, whose answers are handed
/// to `take` block by block in their order: with the index of the block's first subject, one
/// answer per subject, its new text or, where its code died, Perl's message. False when a call
/// failed (`batchFailure` then says why, when the failure stops a batch); the subjects not
/// handed over are left to `substitute`.
bool substituteAll(const ConfinedScript& runner, const PatternRule& rule, const QList<QStringView>& subjects,
                   qsizetype blockSize, const ConfinedScript::TakeAnswers& take, std::optional<QString>& batchFailure);
/// Why the rule cannot run: its replacement does not read or refers to a group its pattern
/// lacks, its pattern does not compile, or its runner fails.
std::optional<QString> checkPatternRule(const ConfinedScript& runner, const PatternRule& rule);

// ---- Pattern tests: whether texts hold a match of a pattern, without replacing anything ----

/// A pattern that texts are tested against, whether case counts, and how a message names it
/// ("the include pattern \"x\"").
struct PatternTest {
    QString pattern;
    bool consideringCase = false;
    QString title;
};
/// Why `test` cannot run: its pattern does not compile, or its runner fails. Starts a batch.
std::optional<QString> checkPatternTest(const ConfinedScript& runner, const PatternTest& test);
/// Hands over whether each subject of a block holds a match: the index of the block's first
/// subject, and one answer per subject of the block.
using TakeMatches = std::function<void(qsizetype first, const QList<bool>& matches)>;
/// Whether each of `subjects` holds a match of the pattern, asked a block of at most `blockSize`
/// a call and handed to `take` block by block in their order; false, with `failure` saying why,
/// when a call failed or the code died on a subject.
bool matchAll(const ConfinedScript& runner, const PatternTest& test, const QStringList& subjects,
              qsizetype blockSize, const TakeMatches& take, std::optional<QString>& failure);
