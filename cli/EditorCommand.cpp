/*
 * Splits an editor command into words the way a POSIX shell would, without running a shell, then
 * starts that editor on a file and waits for it. chosenEditor picks $VISUAL over $EDITOR and
 * splits it with splitShellWords. Its word list is what runEditor expects as `command`, with the
 * program name first.
 */
#include "cli/EditorCommand.h"

#include "platform/FileNames.h"

#include <QByteArrayList>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>

// Handed to posix_spawnp so the editor inherits this program's environment.
extern char** environ;

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// What a backslash inside double quotes keeps its special meaning before.
bool escapableInDoubleQuotes(QChar c)
{
    return c == u'"' || c == u'\\' || c == u'$' || c == u'`' || c == u'\n';
}

} // namespace

// For example, vim -c 'set tw=0' "a\$b" splits into vim, -c, set tw=0 and a$b.
std::variant<QStringList, QString> splitShellWords(const QString& command)
{
    QStringList words;
    QString word;
    // Any non-blank character starts a word, so a bare '' yields one empty word rather than none.
    bool inWord = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (isBlank(c)) {
            if (inWord)
                words.append(std::exchange(word, QString()));
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == u'\\') {
            // A backslash followed by a line break drops both, which continues the line. A
            // backslash at the very end of the command drops itself.
            if (++i < command.size() && command[i] != u'\n')
                word += command[i];
        } else if (c == u'\'') {
            const qsizetype end = command.indexOf(u'\'', i + 1);
            if (end < 0)
                return QStringLiteral("a single quote is left open");
            word += command.mid(i + 1, end - i - 1);
            // The loop's ++i then steps past the closing quote.
            i = end;
        } else if (c == u'"') {
            for (++i; i < command.size() && command[i] != u'"'; ++i) {
                QChar kept = command[i];
                if (kept == u'\\' && i + 1 < command.size() && escapableInDoubleQuotes(command[i + 1])) {
                    kept = command[++i];
                    if (kept == u'\n') // a line continued
                        continue;
                }
                word += kept;
            }
            // The inner loop stops on the closing quote, so reaching the end means there was none.
            if (i >= command.size())
                return QStringLiteral("a double quote is left open");
        } else {
            word += c;
        }
    }
    if (inWord)
        words.append(word);
    // An empty or all-blank command.
    if (words.isEmpty())
        return QStringLiteral("it names no program");
    return words;
}

std::variant<QStringList, QString> chosenEditor(const QString& visual, const QString& editor)
{
    const bool fromVisual = !visual.isEmpty();
    // An empty VISUAL falls back to EDITOR, the same as an unset one.
    const QString command = fromVisual ? visual : editor;
    if (command.isEmpty())
        return QStringLiteral("--edit needs an editor: set VISUAL or EDITOR (for example EDITOR=nano)");
    auto words = splitShellWords(command);
    if (const auto* reason = std::get_if<QString>(&words))
        return QStringLiteral("%1 \"%2\" does not read as a command: %3")
            .arg(fromVisual ? QStringLiteral("VISUAL") : QStringLiteral("EDITOR"), command, *reason);
    return words;
}

std::optional<QString> runEditor(const QStringList& command, const QString& file)
{
    QByteArrayList arguments;
    for (const QString& word : command)
        arguments.append(textToFileName(word));
    arguments.append(textToFileName(file));
    std::vector<char*> argv;
    // The argv pointers point into `arguments`, so `arguments` must outlive the spawn call.
    for (QByteArray& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawnp returns its error number rather than setting errno.
    if (const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ))
        return QStringLiteral("the editor \"%1\" did not start: %2").arg(command[0], QString::fromLocal8Bit(std::strerror(error)));
    int status = 0;
    // Retries when a signal interrupts the wait.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return QStringLiteral("the editor could not be waited for: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (WIFSIGNALED(status))
        return QStringLiteral("the editor \"%1\" was ended by signal %2").arg(command[0], QString::number(WTERMSIG(status)));
    if (WEXITSTATUS(status) != 0)
        return QStringLiteral("the editor \"%1\" exited with status %2").arg(command[0], QString::number(WEXITSTATUS(status)));
    return std::nullopt;
}
