// PatternSearch: the pattern search of the old name, run as user code in the confined runner.
#pragma once

#include "platform/ConfinedScript.h"
#include "platform/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

/// A pattern, its replacement text and whether case counts.
struct PatternRule {
    QString searchFor;
    QString replaceWith;
    bool consideringCase = false;
};

/// Perl's global substitution of the rule in `subject`: the new text, or the bridge's error
/// pair of a row whose code died. `batchFailure` is set when the code ran past its budget or
/// could not run, which stops a whole batch.
Value substitute(const ConfinedScript& runner, const PatternRule& rule, const QString& subject,
                 std::optional<QString>& batchFailure);
/// The same for many subjects, a block of at most `blockSize` a call, whose answers are handed
/// to `take` block by block in their order: with the index of the block's first subject, one
/// answer per subject, its new text or, where its code died, Perl's message. False when a call
/// failed (`batchFailure` then says why, when the failure stops a batch); the subjects not
/// handed over are left to `substitute`.
bool substituteAll(const ConfinedScript& runner, const PatternRule& rule, const QList<QStringView>& subjects,
                   qsizetype blockSize, const ConfinedScript::TakeAnswers& take, std::optional<QString>& batchFailure);
/// Why the rule cannot run: its pattern or replacement does not compile, or its runner fails.
std::optional<QString> checkPatternRule(const ConfinedScript& runner, const PatternRule& rule);
