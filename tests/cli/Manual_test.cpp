// The manual page and the shell completions hold every option of the command line.
#include "cli/CommandLine.h"
#include "cli/HelpDocument.h"
#include "tests/QtPrinters.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Wraps QString::fromUtf8 to keep the literal patterns and file names below short.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Reads a file below NOMINEX_DOCS_DIR as UTF-8. One that cannot be opened gives an empty string,
// and HoldEveryOption stops on that before checking any option.
QString document(const char* name)
{
    QFile file(QStringLiteral(NOMINEX_DOCS_DIR "/") + u(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Gathers each spelling of each option, so an option with a short and a long name must appear
// under both in every document.
QStringList optionNames()
{
    QStringList names;
    for (const OptionSpelling& option : commandLineOptions())
        names += option.names;
    return names;
}

// Where each document offers an option: a pattern of the option's name.
struct DocumentCase {
    const char* what;
    const char* file;
    // Turns one option name into the pattern that finds it where this document offers it.
    QString (*offered)(const QString& name);
};

void PrintTo(const DocumentCase& c, std::ostream* os)
{
    *os << c.what;
}

class Documents : public testing::TestWithParam<DocumentCase> {};

TEST_P(Documents, HoldEveryOption)
{
    const DocumentCase& c = GetParam();
    const QString text = document(c.file);
    ASSERT_FALSE(text.isEmpty()) << c.file << " was not written";
    for (const QString& name : optionNames()) {
        // MultilineOption lets ^ and $ match at each line, which the manual page's pattern needs
        // to sit at the start of a roff line.
        const QRegularExpression offered(c.offered(name), QRegularExpression::MultilineOption);
        EXPECT_TRUE(text.contains(offered)) << name.toStdString() << " is missing";
    }
}

QString escaped(const QString& text)
{
    return QRegularExpression::escape(text);
}

// Each pattern frames the name so it cannot match the start of a longer one. Bash needs a quote or
// blank on both sides; zsh needs '* { or , before it and [ , or } after it.
INSTANTIATE_TEST_SUITE_P(
    Options, Documents,
    testing::Values(
        // In the bold tag of an entry, its hyphens written as roff's minus.
        DocumentCase{"manual page", "nominex-cli.1",
                     [](const QString& name) -> QString {
                         // For --case the name becomes \-\-case, then is escaped so those
                         // backslashes match literally. It must follow \fB at a line's start,
                         // perhaps after other names ending in a blank or comma. It must then end
                         // the line or come before a blank, comma, = or backslash.
                         return u("^\\\\fB(.*[ ,])?") + escaped(QString(name).replace(u("-"), u("\\-"))) + u("($|[ ,=\\\\])");
                     }},
        // Among the words offered after "-".
        DocumentCase{"bash", "nominex-cli.bash", [](const QString& name) -> QString { return u("[' ]") + escaped(name) + u("[' ]"); }},
        DocumentCase{"zsh", "_nominex-cli", [](const QString& name) -> QString { return u("('\\*|[{,])") + escaped(name) + u("[\\[,}]"); }},
        DocumentCase{"fish", "nominex-cli.fish", [](const QString& name) -> QString {
                         const bool longName = name.startsWith(u("--"));
                         // Long names go without their two hyphens after -l, and short ones
                         // without their hyphen after -s. For example, --apply must appear as " -l
                         // apply" followed by a blank or the line's end.
                         return (longName ? u(" -l ") + escaped(name.mid(2)) : u(" -s ") + escaped(name.mid(1))) + u("( |$)");
                     }}));

// What the bash completion offers for the words typed so far, the last one being completed.
QStringList bashOffers(const QStringList& words)
{
    // COMP_WORDS holds the program at index 0, with each word single-quoted after it. COMP_CWORD
    // is words.size(), the last word's index, so {"--case", ""} completes the empty word at index
    // 2.
    QString script = u("source \"$1\"; COMP_WORDS=(nominex-cli");
    for (const QString& word : words)
        script += u(" '") + word + u("'");
    script += u("); COMP_CWORD=%1; _nominex_cli; printf '%s\\n' \"${COMPREPLY[@]}\"").arg(words.size());
    QProcess bash;
    // After -c and the script, "bash" fills $0 and the completion file becomes $1, which the
    // script sources.
    bash.start(u("bash"), {u("-c"), script, u("bash"), QStringLiteral(NOMINEX_DOCS_DIR "/nominex-cli.bash")});
    bash.waitForFinished();
    // Empty lines are dropped, so no offer gives an empty list. Sorting makes the comparison
    // independent of the order COMPREPLY uses.
    QStringList offers = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    offers.sort();
    return offers;
}

TEST(BashCompletion, OffersOptionsAndTheirChoices)
{
    EXPECT_EQ(bashOffers({u("--from-f")}), QStringList{u("--from-file")});
    EXPECT_EQ(bashOffers({u("--case"), u("")}), (QStringList{u("lower"), u("sentence"), u("title"), u("upper")}));
    EXPECT_EQ(bashOffers({u("--sort"), u("mo")}), QStringList{u("modified")});
    EXPECT_EQ(bashOffers({u("--prefix"), u("")}), QStringList()) << "a free text is not completed";
}

TEST(ManualPage, IsCleanRoff)
{
    QProcess groff;
    // -ww turns on every warning and -z discards the formatted output. Any warning therefore shows
    // as text on standard error and fails the test.
    groff.start(u("groff"), {u("-man"), u("-ww"), u("-z"), u("-Tutf8"), QStringLiteral(NOMINEX_DOCS_DIR "/nominex-cli.1")});
    ASSERT_TRUE(groff.waitForFinished());
    EXPECT_EQ(groff.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(groff.readAllStandardError()), QString());
}

TEST(HelpDocument, ReadsHeadingsEntriesAndParagraphs)
{
    const QString help = u("Usage: tool [OPTIONS] PATH...\n"
                           "Renames things. Nothing changes\n"
                           "without --apply.\n"
                           "\n"
                           "Limits of the code (the settings\n"
                           "otherwise):\n"
                           "  --case upper|lower       change the case; of\n"
                           "                           the old name\n"
                           "  -r, --recursive          descend\n"
                           "  --zeros [MIN]            pad\n"
                           "  --limit=SECONDS          time\n"
                           "\n"
                           "Exit status: 0 done.\n");
    using Kind = HelpBlock::Kind;
    const QList<HelpBlock> blocks = helpBlocks(help);
    // The Usage line gives no block, and wrapped lines join with one blank. The heading loses its
    // colon, and an entry's indented continuation joins its description.
    EXPECT_EQ(blocks, (QList<HelpBlock>{
                          {Kind::Paragraph, QString(), u("Renames things. Nothing changes without --apply.")},
                          {Kind::Heading, QString(), u("Limits of the code (the settings otherwise)")},
                          {Kind::Entry, u("--case upper|lower"), u("change the case; of the old name")},
                          {Kind::Entry, u("-r, --recursive"), u("descend")},
                          {Kind::Entry, u("--zeros [MIN]"), u("pad")},
                          {Kind::Entry, u("--limit=SECONDS"), u("time")},
                          {Kind::Paragraph, QString(), u("Exit status: 0 done.")},
                      }));

    // --lost has no entry in the help yet still gets a result; results come in the order of the
    // options given.
    const QList<OptionHelp> options =
        optionHelp({{{u("--case")}, Arity::Required}, {{u("-r"), u("--recursive")}, Arity::None},
                    {{u("--zeros")}, Arity::Optional}, {{u("--limit")}, Arity::Required}, {{u("--lost")}, Arity::None}},
                   blocks);
    ASSERT_EQ(options.size(), 5);
    // Choices come from splitting "upper|lower" at "|", and the summary is the description up to
    // its ";".
    EXPECT_EQ(options[0].choices, (QStringList{u("upper"), u("lower")}));
    EXPECT_EQ(options[0].summary, u("change the case"));
    EXPECT_EQ(options[1].valueName, QString()) << "a flag has no value, whatever follows it";
    EXPECT_EQ(options[1].summary, u("descend"));
    // The value name comes from inside [MIN] for an optional value, and from after = in
    // --limit=SECONDS.
    EXPECT_EQ(options[2].valueName, u("MIN"));
    EXPECT_EQ(options[3].valueName, u("SECONDS"));
    EXPECT_EQ(options[4].summary, QString()) << "an option the help does not name";
}

} // namespace
