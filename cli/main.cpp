// nominex-cli: renames files and folders by rules from a terminal or a script.
#include "batch/BatchUndo.h"
#include "cli/CommandLine.h"
#include "cli/RenameJob.h"
#include "cli/RuleControls.h"
#include "cli/TerminalProgress.h"
#include "engine/VOKApplication.h"
#include "platform/Exception.h"
#include "platform/FileAttributes.h"
#include "platform/FileNames.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

enum ExitStatus { Done = 0, SomeRowsNotDone = 1, UsageError = 2 };

void printText(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, bytes.size(), stream);
}

int usageError(const QString& message)
{
    printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(message));
    return UsageError;
}

// The arguments as texts that keep every byte: file names need not be UTF-8.
QStringList argumentTexts(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(fileNameToText(QByteArray(argv[i])));
    return arguments;
}

QString currentFolder()
{
    QByteArray buffer(4096, '\0');
    return getcwd(buffer.data(), buffer.size()) ? fileNameToText(QByteArray(buffer.constData())) : QString();
}

// An absolute, lexically clean path, so that every row's location is absolute.
QString absolutePath(const QString& path)
{
    return QDir::cleanPath(path.startsWith(u'/') ? path : currentFolder() + u'/' + path);
}

bool colourWanted()
{
    return isatty(STDOUT_FILENO) && qEnvironmentVariableIsEmpty("NO_COLOR") && qgetenv("TERM") != "dumb";
}

int runUndo(VOKApplication& engine, const QString& journal)
{
    const auto move = [&engine](const QString& from, const QString& to) { return engine.renameFile(from, to); };
    const JournalStore store = JournalStore::standard();
    const UndoResult result = journal.isEmpty() ? undoLastBatch(store, move) : undoBatch(store.pathOf(journal), move);
    if (!result.error.isEmpty()) {
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(result.error));
        return SomeRowsNotDone;
    }
    printText(stdout, QStringLiteral("Restored %1 items from %2\n").arg(result.restored).arg(result.journal));
    for (const UndoProblem& problem : result.problems)
        printText(stderr, QStringLiteral("could not restore %1%2: %3\n")
                              .arg(problem.original,
                                   problem.current.isEmpty() ? QString() : QStringLiteral(" (now %1)").arg(problem.current),
                                   problem.reason));
    return result.problems.isEmpty() ? Done : SomeRowsNotDone;
}

int runRename(VOKApplication& engine, const CliOptions& options)
{
    RuleControls controls(engine);
    controls.fill(options);
    engine.setUseEXIFDate(options.exifDate);
    // A pattern search that does not compile is a usage error, found before anything is listed.
    engine.getConstantData();
    if (const auto broken = engine.checkUserCode())
        return usageError(*broken);
    TerminalProgress progress(controls.progressLine, options.quiet || options.json);
    RenameJob job(engine, controls, progress, options);

    ItemRecords named = job.nameRows(job.listRows());
    if (const auto& stopped = engine.userCodeFailure())
        return usageError(QStringLiteral("%1; nothing was renamed").arg(*stopped));
    for (const QString& warning : job.namingWarnings(named))
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(warning));

    QString journal, error;
    const QList<RowReport> reports = options.apply ? job.apply(std::move(named), &journal, &error)
                                                         : job.preview(std::move(named));
    if (options.json)
        std::fputs(formatJson(reports, options.apply).constData(), stdout);
    else
        writeTable(reports, options.all, colourWanted(), options.apply,
                   [](const QString& line) { printText(stdout, line); });
    if (!error.isEmpty())
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(error));
    else if (!journal.isEmpty() && !options.json)
        printText(stdout, QStringLiteral("Undo with: nominex-cli --undo\n"));

    const ReportSummary summary = summarize(reports);
    return summary.refused || summary.failed || !error.isEmpty() ? SomeRowsNotDone : Done;
}

} // namespace

int main(int argc, char** argv)
{
    // The row lists of a large batch are big blocks that live one after the other. Given their
    // own mappings, each goes back to the system when freed; glibc's default would otherwise
    // raise the threshold after the first one and keep the rest in the heap, where the next
    // list, larger, does not fit the hole the last one left.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QCoreApplication app(argc, argv);
    auto parsed = parseCommandLine(argumentTexts(argc, argv));
    if (const auto* message = std::get_if<QString>(&parsed))
        return usageError(*message);
    CliOptions options = std::get<CliOptions>(std::move(parsed));
    if (options.help) {
        printText(stdout, usageText());
        return Done;
    }
    if (options.version) {
        printText(stdout, QStringLiteral("nominex-cli %1\n").arg(QStringLiteral(NOMINEX_VERSION)));
        return Done;
    }
    if (!options.undo && options.paths.isEmpty())
        return usageError(QStringLiteral("no PATH given (see --help)"));
    for (QString& path : options.paths) {
        if (!fileAttributesAtPath(path, false))
            return usageError(QStringLiteral("%1: no such file or folder").arg(path));
        path = absolutePath(path);
    }

    try {
        VOKApplication engine;
        return options.undo ? runUndo(engine, *options.undo) : runRename(engine, options);
    } catch (const Exception& e) {
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(e.reason()));
        return SomeRowsNotDone;
    }
}
