// StepChain: the name steps applied to many names at once, their patterns run confined.
#pragma once

#include "engine/NameSteps.h"
#include "engine/NamingRun.h"
#include "engine/RenameRules.h"

#include <QList>
#include <QStringList>

#include <optional>

class ConfinedScript;

/// One name after the steps.
struct ChainedName {
    QString text;
    /// A pattern step's code died on this name: the text it had before that step was kept.
    std::optional<NamingFailure> failure;
};

/// What the steps made of a list of names.
struct ChainedNames {
    QList<ChainedName> names;             ///< one per name given, in order; empty after an error
    std::optional<StepError> error;       ///< a step could not apply to some name: none is to be used
    std::optional<QString> batchFailure;  ///< user code ran past its budget or could not run
};

/// `steps` applied in order to each of `texts`. Each step goes over every name before the next
/// starts, so that a pattern step asks `runner` once per block of names, not once per name.
ChainedNames applySteps(const ConfinedScript& runner, const NameSteps& steps, const QStringList& texts);

/// The first step that cannot apply to any name: a negative count, or a pattern or replacement
/// that does not compile. Nothing when every step may apply.
std::optional<StepError> checkSteps(const ConfinedScript& runner, const NameSteps& steps);

/// What the rules' own search of `rule` and then `steps` make of one `sample` name (without its
/// extension), as a batch makes it, patterns confined: the name, or the sentence saying why a
/// step cannot apply or failed on it. The window shows it beside each step.
QString previewOfSteps(const ConfinedScript& runner, const OldNameRule& rule, const NameSteps& steps,
                       const QString& sample);
