/*
 * Turns the program's option help into completion scripts for bash, zsh and fish, each returned as
 * text. Each option's names, value kind and choices decide what the shell offers after it: a fixed
 * word list when the option has choices, file names when its value is named FILE, and nothing in
 * bash when it takes any other value. shellQuoted wraps the word lists and summaries placed in the
 * scripts.
 */
#include "cli/ShellCompletions.h"

namespace {

// The values whose words are names of files.
bool takesFileName(const OptionHelp& option)
{
    // A value named FILE is the only sign that file names are to be completed for it.
    return option.valueName == u"FILE";
}

bool takesValue(const OptionHelp& option)
{
    return option.arity == Arity::Required;
}

// `text` in single quotes for a shell, a quote in it closed, escaped and reopened.
QString shellQuoted(QString text)
{
    // For example, it's becomes 'it'\''s': the quote is ended, an escaped quote is added, and the
    // quote starts again.
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

} // namespace

QString bashCompletion(const QList<OptionHelp>& options)
{
    QStringList names;
    QString cases;
    QStringList valued;
    for (const OptionHelp& option : options) {
        names += option.names;
        if (!option.choices.isEmpty())
            cases += QStringLiteral("        %1) COMPREPLY=($(compgen -W %2 -- \"$cur\")); return ;;\n")
                         .arg(option.names.join(u'|'), shellQuoted(option.choices.join(u' ')));
        else if (takesValue(option) && !takesFileName(option))
            valued += option.names;
    }
    // A word after an option with choices is offered those choices, and a word after another
    // valued option is offered nothing. Otherwise a word starting with "-" is offered option names
    // and any other word file names, which covers the value of a FILE option and the PATHs. The
    // line for valued options is left out when there are none.
    return QStringLiteral("# bash completion for nominex-cli\n"
                          "_nominex_cli()\n"
                          "{\n"
                          "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                          "    case $prev in\n"
                          "%1%2"
                          "    esac\n"
                          "    if [[ $cur == -* ]]; then\n"
                          "        COMPREPLY=($(compgen -W %3 -- \"$cur\"))\n"
                          "        return\n"
                          "    fi\n"
                          "    COMPREPLY=($(compgen -f -- \"$cur\"))\n"
                          "}\n"
                          "complete -o filenames -F _nominex_cli nominex-cli\n")
        .arg(cases, valued.isEmpty() ? QString() : QStringLiteral("        %1) return ;;\n").arg(valued.join(u'|')),
             shellQuoted(names.join(u' ')));
}

QString zshCompletion(const QList<OptionHelp>& options)
{
    QString argumentLines;
    for (const OptionHelp& option : options) {
        // A description in brackets, where "]" and ":" would end it or its field.
        QString summary = option.summary;
        // The backslash is doubled first, so the escapes added for "]" and ":" are not doubled
        // again.
        summary.replace(u'\\', QStringLiteral("\\\\")).replace(u']', QStringLiteral("\\]")).replace(u':', QStringLiteral("\\:"));
        QString action;
        if (takesValue(option)) {
            // The message names the option: a value's word may hold the ":" that ends a field.
            const QString what = option.names.last().mid(2);
            action = QStringLiteral(":%1:%2").arg(what, takesFileName(option) ? QStringLiteral("_files")
                                                        : option.choices.isEmpty() ? QString()
                                                        : QStringLiteral("(%1)").arg(option.choices.join(u' ')));
        }
        // Options may be given more than once ("*"): repeated finds and filters are.
        // Several names are one line of _arguments each, by the shell's braces outside the quotes.
        const QString description = u'[' + summary + u']' + action;
        // With the names -p and --prefix, no choices and no FILE value, the line is
        // '*'{-p,--prefix}'[summary]:prefix:', which the shell expands into one spec a name.
        argumentLines += option.names.size() == 1
            ? QStringLiteral("  %1\n").arg(shellQuoted(u'*' + option.names.front() + description))
            : QStringLiteral("  '*'{%1}%2\n").arg(option.names.join(u','), shellQuoted(description));
    }
    // Each spec line ends with a backslash continuation, so the whole list forms one _arguments
    // command that closes with the spec for paths.
    return QStringLiteral("#compdef nominex-cli\n"
                          "# zsh completion for nominex-cli\n"
                          "_arguments -s -S \\\n"
                          "%1"
                          "  '*:path:_files'\n")
        .arg(QString(argumentLines).replace(u'\n', QStringLiteral(" \\\n")));
}

QString fishCompletion(const QList<OptionHelp>& options)
{
    QString lines = QStringLiteral("# fish completion for nominex-cli\n");
    for (const OptionHelp& option : options) {
        QString line = QStringLiteral("complete -c nominex-cli");
        for (const QString& name : option.names)
            line += name.startsWith(QStringLiteral("--")) ? QStringLiteral(" -l ") + name.mid(2) : QStringLiteral(" -s ") + name.mid(1);
        if (takesValue(option))
            line += takesFileName(option) ? QStringLiteral(" -r -F")
                  : option.choices.isEmpty() ? QStringLiteral(" -r")
                  : QStringLiteral(" -x -a %1").arg(shellQuoted(option.choices.join(u' ')));
        if (!option.summary.isEmpty())
            line += QStringLiteral(" -d ") + shellQuoted(option.summary);
        lines += line + u'\n';
    }
    return lines;
}
