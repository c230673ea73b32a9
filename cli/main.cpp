// nominex-cli: renames files and folders by rules from a terminal or a script.
#include "batch/BatchHistory.h"
#include "batch/BatchUndo.h"
#include "cli/CommandLine.h"
#include "cli/EditorCommand.h"
#include "cli/HistoryText.h"
#include "cli/OptionRules.h"
#include "cli/PathArgument.h"
#include "cli/RenameJob.h"
#include "cli/RowsFromList.h"
#include "cli/TerminalProgress.h"
#include "engine/RulePresets.h"
#include "engine/PlaceholderCheck.h"
#include "engine/VOKApplication.h"
#include "platform/Exception.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"

#include <QCoreApplication>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>
#include <utility>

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

// The journal --undo takes back: the one named (by a batch's id, a journal's name or path), or
// the newest that is left to undo; "" when there is none.
QString journalToUndo(const JournalStore& store, const QString& named)
{
    return named.isEmpty() ? store.journals().value(0) : store.pathOf(named);
}

int runUndo(const QString& journal, bool quiet)
{
    const JournalStore store = JournalStore::standard();
    const QString path = journalToUndo(store, journal);
    // Before anything moves: which items go back, and which stay and why.
    if (const UndoPreview preview = previewUndo(path); !path.isEmpty() && preview.error.isEmpty())
        printText(stdout, undoPreviewText(preview));
    UndoResult result;
    {
        TerminalProgress progress(quiet);
        result = path.isEmpty() ? undoLastBatch(store, moveWithinFolder, progress)
                                : undoBatch(path, moveWithinFolder, progress);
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
    if (result.removedFolders > 0)
        printText(stdout, QStringLiteral("Removed %1 folders the batch made\n").arg(result.removedFolders));
    for (const KeptFolder& folder : result.keptFolders)
        printText(stderr, QStringLiteral("kept folder %1: %2\n").arg(folder.path, folder.reason));
    if (!result.keptAs.isEmpty())
        printText(stderr, QStringLiteral("nominex-cli: the batch is undone as far as it can be, and kept as %1; "
                                         "the next --undo goes on to the batch before it, and "
                                         "'nominex-cli --undo %2' tries this one again.\n")
                              .arg(result.keptAs, JournalStore::batchId(result.keptAs)));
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
        printText(stdout, QStringLiteral("Undo with: nominex-cli --undo %1\n").arg(JournalStore::batchId(applied.journal)));
}

// ---- Presets and history ----

int listPresets()
{
    for (const QString& name : RulePresets::standard().names())
        printText(stdout, name + u'\n');
    return Done;
}

int showHistory(bool json)
{
    const QList<BatchEntry> history = batchHistory(JournalStore::standard());
    if (json) {
        const QByteArray bytes = historyJson(history);
        std::fwrite(bytes.constData(), 1, bytes.size(), stdout);
    } else {
        printText(stdout, historyTable(history));
    }
    return Done;
}

// Reads the rules of --preset into the options; why it cannot, naming its file and line.
std::optional<QString> readPreset(CliOptions& options)
{
    if (!options.preset)
        return std::nullopt;
    auto rules = RulePresets::standard().load(*options.preset);
    if (const auto* error = std::get_if<QString>(&rules))
        return QStringLiteral("%1; nothing was renamed").arg(*error);
    options.presetRules = std::get<RenameRules>(std::move(rules));
    return std::nullopt;
}

// ----

// The budget of user code: the settings', with what the command line gives in their place.
void setCodeBudget(VOKApplication& engine, const CliOptions& options)
{
    CodeBudget budget = engine.user_code->budget();
    budget.seconds = options.codeTimeLimit.value_or(budget.seconds);
    budget.mebibytes = options.codeMemoryLimit.value_or(budget.mebibytes);
    engine.setCodeBudget(budget);
}

// The rows named by the rules, or why nothing can be renamed: a pattern, a tag or a name
// filter that cannot work, or a step that cannot apply, all found before anything is renamed.
std::variant<ItemRecords, QString> rowsNamedByRules(const VOKApplication& engine, RenameJob& job)
{
    // A pattern search that does not compile is found before anything is listed.
    if (const auto broken = checkUserCode(engine, job.rules()))
        return *broken;
    // So is a metadata tag that no file can have.
    if (const auto unknown = checkMetadataTags(engine, job.rules()))
        return *unknown;
    const QString nothingRenamed = QStringLiteral("%1; nothing was renamed");
    ListedRows listed = job.listRows();
    if (listed.failure)
        return nothingRenamed.arg(*listed.failure);
    NamedRows named = job.nameRows(std::move(listed.rows).value_or(ItemRecords()));
    if (named.userCodeFailure)
        return nothingRenamed.arg(*named.userCodeFailure);
    if (named.stepError)
        return nothingRenamed.arg(stepErrorText(*named.stepError, job.rules().oldName.steps));
    for (const QString& warning : RenameJob::namingWarnings(named))
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(warning));
    return std::move(named.rows);
}

// The rows named as the user wrote them out: by the lines of a list file, or the listed PATHs'
// names edited in the user's editor.
std::variant<ItemRecords, QString> rowsNamedByList(const VOKApplication& engine, RenameJob& job,
                                                   const CliOptions& options)
{
    if (auto conflict = listModeConflict(options, engine))
        return *conflict;
    std::variant<ItemRecords, QString> named;
    if (options.fromFile) {
        named = rowsOfListFile(engine, *options.fromFile);
    } else {
        auto editor = chosenEditor(fileNameToText(qgetenv("VISUAL")), fileNameToText(qgetenv("EDITOR")));
        if (const auto* reason = std::get_if<QString>(&editor))
            return *reason;
        ListedRows listed = job.listRows();
        if (listed.failure)
            return *listed.failure;
        named = rowsNamedInEditor(std::move(listed.rows).value_or(ItemRecords()), std::get<QStringList>(editor));
    }
    if (const auto* reason = std::get_if<QString>(&named))
        return QStringLiteral("%1; nothing was renamed").arg(*reason);
    return named;
}

// Saves the rules given as the preset --save-preset names, once they pass the checks a batch
// makes before anything is listed. Gives the exit status when the run ends there: a failure, or
// a save without a PATH; nothing when the run goes on.
std::optional<int> saveRulesAsPreset(const VOKApplication& engine, const RenameJob& job, const CliOptions& options)
{
    if (const auto broken = checkUserCode(engine, job.rules()))
        return usageError(*broken);
    if (const auto unknown = checkMetadataTags(engine, job.rules()))
        return usageError(*unknown);
    const RulePresets presets = RulePresets::standard();
    if (const auto failure = presets.save(*options.savePreset, job.rules())) {
        printText(stderr, QStringLiteral("nominex-cli: %1\n").arg(*failure));
        return SomeRowsNotDone;
    }
    printText(stderr, QStringLiteral("nominex-cli: preset \"%1\" saved as %2\n")
                          .arg(*options.savePreset, presets.pathOf(*options.savePreset)));
    return options.paths.isEmpty() ? std::optional<int>(Done) : std::nullopt;
}

int runRename(VOKApplication& engine, const CliOptions& options)
{
    setCodeBudget(engine, options);
    TerminalProgress progress(options.quiet || options.json);
    RenameJob job(engine, progress, options);
    // A placeholder that would go into the names as typed is a usage error, found first.
    // The text as typed is checked first, so the message quotes it as the user wrote it; then the
    // rules' own, which a preset may have given.
    const std::pair<const char*, QStringList> affixes[] = {
        {"--prefix", {options.prefix.text, job.rules().prefix.text}},
        {"--suffix", {options.suffix.text, job.rules().suffix.text}},
    };
    for (const auto& [option, texts] : affixes)
        for (const QString& text : texts)
            if (const auto problem = placeholderProblem(text, engine))
                return usageError(QStringLiteral("%1: %2").arg(QLatin1StringView(option), *problem));
    // So is a sort by a tag that is none.
    if (const auto sort = rowSortOf(options))
        if (const auto problem = checkRowSort(engine, *sort))
            return usageError(*problem);
    if (options.savePreset)
        if (const auto saved = saveRulesAsPreset(engine, job, options))
            return *saved;
    auto named = options.fromFile || options.edit ? rowsNamedByList(engine, job, options) : rowsNamedByRules(engine, job);
    if (const auto* reason = std::get_if<QString>(&named))
        return usageError(*reason);
    ItemRecords& rows = std::get<ItemRecords>(named);

    AppliedBatch applied;
    const ReportRows report = options.apply ? job.apply(std::move(rows), &applied) : job.preview(std::move(rows));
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
    // Presets and history.
    if (options.listPresets)
        return listPresets();
    if (options.history)
        return showHistory(options.json);
    if (const auto problem = readPreset(options))
        return usageError(*problem);
    // ----
    if (!options.undo && !options.savePreset && !options.fromFile && options.paths.isEmpty())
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
