// nominex-cli's options: any arguments either read or are refused with a reason, and options that
// read drive the engine through a naming of a few rows, as a preview does, without failing.
#include "cli/CommandLine.h"
#include "cli/RenameJob.h"
#include "cli/TerminalProgress.h"
#include "engine/VOKApplication.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzEngine.h"
#include "platform/FileNames.h"

#include <cstdint>

namespace {

// Rows as a listing makes them: a plain name, a hidden one, one with a byte that is not UTF-8,
// and a folder.
ItemRecords sampleRows()
{
    const QString folder = QStringLiteral("/fuzz/Trip/");
    const Date modified{7.5e8};
    ItemRecords rows;
    for (const QByteArray& name : {QByteArray("IMG_0007.JPG"), QByteArray(".notes.md"), QByteArray("x\xff.txt"),
                                   QByteArray("Crème brûlée")}) {
        ItemRecord row;
        row.original = fileNameToText(name);
        row.location = folder;
        row.creation = modified;
        row.modification = modified;
        row.include = true;
        rows.append(row);
    }
    return rows;
}

void nameSampleRows(const CliOptions& options)
{
    TerminalProgress progress(true);
    RenameJob job(fuzzEngine(), progress, options);
    const ItemRecords rows = sampleRows();
    const NamedRows named = job.nameRows(rows);
    // A step on the old name that cannot apply to one of the rows (a position past its name)
    // names none of them, and says which step.
    if (named.stepError) {
        fuzzCheck(named.rows.isEmpty(), "a step that cannot apply names no row");
        return;
    }
    fuzzCheck(named.rows.size() == rows.size(), "every row is named");
    RenameJob::namingWarnings(named);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QStringList arguments;
    for (const QByteArray& argument : QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0'))
        arguments.append(fileNameToText(argument));
    auto parsed = parseCommandLine(arguments);
    if (const auto* reason = std::get_if<QString>(&parsed)) {
        fuzzCheck(!reason->isEmpty(), "a command line that does not read is refused with a reason");
        return 0;
    }
    CliOptions options = std::get<CliOptions>(std::move(parsed));
    // Patterns are user code that Perl runs: the fuzzer's would run whatever it writes. Their
    // confinement has tests of its own; here a pattern is searched for as literal text.
    options.regex = false;
    nameSampleRows(options);
    return 0;
}
