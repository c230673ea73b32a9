// nominex-cli-docs: writes nominex-cli's manual page and shell completions from its options
// table and --help text at build time, so that both always hold every option.
#include "cli/CommandLine.h"
#include "cli/HelpDocument.h"
#include "cli/ManualPage.h"
#include "cli/ShellCompletions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Truncates any existing file and fails when opening, writing or flushing fails; empty text still
// counts as written.
bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0 && file.flush();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // The list starts with the program's own name, so exactly three arguments must follow.
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: nominex-cli-docs OUTPUT-FOLDER MANUAL-PAGE-TEMPLATE VERSION\n");
        return 2;
    }
    const QDir output(arguments[1]);
    QFile page(arguments[2]);
    // mkpath(".") makes the output folder and any missing parents, and succeeds when it already
    // exists.
    if (!output.mkpath(QStringLiteral(".")) || !page.open(QIODevice::ReadOnly)) {
        // argv gives the raw bytes of the arguments for the message.
        std::fprintf(stderr, "nominex-cli-docs: cannot read %s or write into %s\n", argv[2], argv[1]);
        return 1;
    }
    // The blocks parsed from the --help text feed the manual page and, paired with the options
    // table, every completion.
    const QList<HelpBlock> blocks = helpBlocks(usageText());
    const QList<OptionHelp> options = optionHelp(commandLineOptions(), blocks);
    // The && chain stops at the first failed write, so the files after it are not written.
    const bool written =
        writeText(output.filePath(QStringLiteral("nominex-cli.1")), manualPage(QString::fromUtf8(page.readAll()), blocks, arguments[3]))
        && writeText(output.filePath(QStringLiteral("nominex-cli.bash")), bashCompletion(options))
        && writeText(output.filePath(QStringLiteral("_nominex-cli")), zshCompletion(options))
        && writeText(output.filePath(QStringLiteral("nominex-cli.fish")), fishCompletion(options));
    if (!written) {
        std::fprintf(stderr, "nominex-cli-docs: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
