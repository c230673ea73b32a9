// HelpDocument: the --help text read as a document, for the manual page and the shells' completions.
#pragma once

#include "cli/CommandLine.h"

#include <QList>
#include <QString>
#include <QStringList>

/// One block of the --help text.
struct HelpBlock {
    enum class Kind { Paragraph, Heading, Entry };
    Kind kind = Kind::Paragraph;
    QString tag;  ///< an entry's left column: "--prefix TEXT", "{#}  «#»"
    QString text; ///< the paragraph, the heading without its colon, or the entry's description
    friend bool operator==(const HelpBlock&, const HelpBlock&) = default;
};

/// The blocks of `help` (the usage line left out): an unindented run of lines is a paragraph, or
/// a heading when it ends with ":"; a line indented by two spaces starts an entry whose tag ends
/// at the first two blanks, and lines indented further go on with the block before them.
QList<HelpBlock> helpBlocks(const QString& help);

/// What the completions of a shell know of one option.
struct OptionHelp {
    QStringList names;
    Arity arity = Arity::None;
    QString valueName;   ///< the value's word in the help ("TEXT", "FILE"), "" without a value
    QStringList choices; ///< the words the value is one of ("upper", "lower" ...), if it is
    QString summary;     ///< the first clause of its description, or ""
};

/// Every option of the command line's table, with its value and summary as the entry of the
/// help that names it gives them.
QList<OptionHelp> optionHelp(const QList<OptionSpelling>& options, const QList<HelpBlock>& blocks);
