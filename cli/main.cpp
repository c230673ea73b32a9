// nominex-cli: renames files and folders by rules from a terminal or a script.
#include "batch/BatchUndo.h"
#include "cli/CommandLine.h"
#include "cli/OptionRules.h"
#include "cli/PathArgument.h"
#include "cli/RenameJob.h"
#include "cli/TerminalProgress.h"
#include "engine/VOKApplication.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>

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

bool colourWanted()
{
    return isatty(STDOUT_FILENO) && qEnvironmentVariableIsEmpty("NO_COLOR") && qgetenv("TERM") != "dumb";
}

int runUndo(const QString& journal, bool quiet)
{
    const JournalStore store = JournalStore::standard();
    UndoResult result;
    {
        TerminalProgress progress(quiet);
        result = journal.isEmpty() ? undoLastBatch(store, moveWithinFolder, progress)
                                   : undoBatch(store.pathOf(journal), moveWithinFolder, progress);
    }
    if (!result.error.isEmpty()) {
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(result.error));
        return SomeRowsNotDone;
    }
    printText(stdout, QStringLiteral("Restored %1 items from %2\n").arg(result.restored).arg(result.journal));
    for (const UndoProblem& problem : result.problems)
        printText(stderr, QStringLiteral("could not restore %1 (%2): %3\n")
                              .arg(problem.original,
                                   problem.current.isEmpty() ? QStringLiteral("now at none of the batch's names")
                                                             : QStringLiteral("stays at %1").arg(problem.current),
                                   problem.reason));
    if (!result.keptAs.isEmpty())
        printText(stderr, QStringLiteral("nominex-cli: the batch is undone as far as it can be, and kept as %1; "
                                         "the next --undo goes on to the batch before it, and "
                                         "'nominex-cli --undo %1' tries this one again.\n").arg(result.keptAs));
    return result.problems.isEmpty() ? Done : SomeRowsNotDone;
}

// The lines after the table of an applied batch: how to take it back, when anything is to be
// taken back, and which moves could only be checked, not guarded.
void printAppliedNotes(const AppliedBatch& applied, bool json)
{
    if (!applied.error.isEmpty())
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(applied.error));
    if (applied.checkedMoves > 0)
        printText(stderr, QStringLiteral("nominex-cli: note: the file system cannot rename without replacing, so %1 "
                                         "moves were made by a plain rename right after finding the new name free; "
                                         "another program could have taken it in between.\n").arg(applied.checkedMoves));
    if (!applied.journal.isEmpty() && !json)
        printText(stdout, QStringLiteral("Undo with: nominex-cli --undo\n"));
}

// The budget of user code: the settings', with what the command line gives in their place.
void setCodeBudget(VOKApplication& engine, const CliOptions& options)
{
    CodeBudget budget = engine.user_code->budget();
    budget.seconds = options.codeTimeLimit.value_or(budget.seconds);
    budget.mebibytes = options.codeMemoryLimit.value_or(budget.mebibytes);
    engine.setCodeBudget(budget);
}

int runRename(VOKApplication& engine, const CliOptions& options)
{
    setCodeBudget(engine, options);
    TerminalProgress progress(options.quiet || options.json);
    RenameJob job(engine, progress, options);
    // A pattern search that does not compile is a usage error, found before anything is listed.
    if (const auto broken = checkUserCode(engine, job.rules()))
        return usageError(*broken);
    // So is a metadata tag that no file can have.
    if (const auto unknown = checkMetadataTags(engine, job.rules()))
        return usageError(*unknown);
    // And a sort by a tag that is none.
    if (const auto sort = rowSortOf(options))
        if (const auto problem = checkRowSort(engine, *sort))
            return usageError(*problem);

    // So is a name filter's pattern that does not compile, found before anything is named.
    ListedRows listed = job.listRows();
    if (listed.failure)
        return usageError(QStringLiteral("%1; nothing was renamed").arg(*listed.failure));
    NamedRows named = job.nameRows(std::move(listed.rows).value_or(ItemRecords()));
    if (named.userCodeFailure)
        return usageError(QStringLiteral("%1; nothing was renamed").arg(*named.userCodeFailure));
    if (named.stepError)
        return usageError(QStringLiteral("%1; nothing was renamed")
                              .arg(stepErrorText(*named.stepError, job.rules().oldName.steps)));
    for (const QString& warning : RenameJob::namingWarnings(named))
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(warning));

    AppliedBatch applied;
    const ReportRows report = options.apply ? job.apply(std::move(named.rows), &applied)
                                            : job.preview(std::move(named.rows));
    if (options.json)
        writeJson(report, [](const QByteArray& bytes) { std::fwrite(bytes.constData(), 1, bytes.size(), stdout); });
    else
        writeTable(report, options.all, colourWanted(), options.apply,
                   [](const QString& line) { printText(stdout, line); });
    printAppliedNotes(applied, options.json);

    const ReportSummary summary = summarize(report);
    return summary.refused || summary.failed || !applied.error.isEmpty() ? SomeRowsNotDone : Done;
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
        const ResolvedPath resolved = resolvePathArgument(path);
        if (!resolved.problem.isEmpty())
            return usageError(resolved.problem);
        path = resolved.path;
    }

    try {
        if (options.undo)
            return runUndo(*options.undo, options.quiet);
        // One job: the scripts it needs are loaded when it first needs them.
        VOKApplication engine(ScriptLoading::OnFirstUse);
        return runRename(engine, options);
    } catch (const Exception& e) {
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(e.reason()));
        return SomeRowsNotDone;
    }
}
