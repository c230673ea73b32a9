// ManualPage: nominex-cli's manual page in roff, its options section written from --help.
#pragma once

#include "cli/HelpDocument.h"

#include <QString>

/// The blocks of the help in roff for the man macros: a heading as .SS, a paragraph as .PP, an
/// entry as .TP with its tag in bold; hyphens, backslashes and leading dots escaped.
QString roffOf(const QList<HelpBlock>& blocks);

/// The manual page of `page` (roff written by hand), with "@HELP@" replaced by roffOf(`blocks`)
/// and "@VERSION@" by `version`.
QString manualPage(QString page, const QList<HelpBlock>& blocks, const QString& version);
