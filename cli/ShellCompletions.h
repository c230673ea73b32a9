// ShellCompletions: the completions of nominex-cli's options for bash, zsh and fish.
#pragma once

#include "cli/HelpDocument.h"

#include <QString>

/// A bash completion script: every option after "-", a value's choices after its option, file
/// names after --from-file and elsewhere.
QString bashCompletion(const QList<OptionHelp>& options);

/// A zsh completion function (#compdef nominex-cli): every option with its summary, a value's
/// choices, file names for --from-file and the PATHs.
QString zshCompletion(const QList<OptionHelp>& options);

/// fish completions: every option with its summary, a value's choices, file names for
/// --from-file and the PATHs.
QString fishCompletion(const QList<OptionHelp>& options);
