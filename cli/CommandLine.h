// CommandLine: the options of nominex-cli, read from the program's arguments.
#pragma once

#include "engine/NameSteps.h"
#include "engine/RenameRules.h"
#include "items/RowSorting.h"
#include "platform/Date.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

/// Which date a prefix or suffix takes for its date placeholders: the numbers are the engine's
/// date choices.
enum class DateChoice { Given = 1, Created = 2, Modified = 3 };

/// One side of the name (prefix or suffix): its text and counter.
struct NamePart {
    QString text;
    qint32 start = 1;
    qint32 step = 1;
    std::optional<qint32> zeros; ///< leading zeros on, with the minimum digits
    DateChoice date = DateChoice::Given;
};

/// A --find and the --replace that follows it (none: replaced by nothing). Whether it is a
/// pattern and whether case counts, --regex, --match-case and --ignore-case say for every find.
struct FindOption {
    QString find;
    std::optional<QString> replace;
    std::optional<MatchChoice> matches; ///< its --replace-limit or --replace-nth; none: all matches
};

/// A step on the old name as the command line gives it.
using StepOption = std::variant<FindOption, InsertStep, RemoveStep, OverwriteStep>;

/// Everything the command line asked for.
struct CliOptions {
    QStringList paths;

    NamePart prefix;
    NamePart suffix;
    std::optional<Date> date; ///< the given date; nothing: now
    bool includeOriginal = true;
    // ---- The steps on the old name ----
    QList<StepOption> steps; ///< every --find, --insert, --remove and --overwrite, in the order given
    bool ignoreCase = false; ///< a literal find ignores case
    /// A --replace given before the first --find, which that find takes: the order scripts used
    /// before finds could repeat.
    std::optional<QString> replaceBeforeFind;
    /// The same for a --replace-limit or --replace-nth given before the first --find.
    std::optional<MatchChoice> matchesBeforeFind;
    // ----
    bool regex = false;
    bool matchCase = false;
    qint32 trimStart = 0;
    qint32 trimEnd = 0;
    std::optional<QString> caseName; ///< the engine's name of the case, "Title Case" ...
    bool stripDiacritics = false;
    std::optional<QString> extension; ///< a new extension; "" removes it
    std::optional<QString> extensionCase;
    bool singleExtension = false; ///< ".tar.gz" and its like are two parts, the extension the last
    bool countSkipped = false;

    bool numberPerFolder = false; ///< counters restart in each folder
    bool skipTaken = false;       ///< counters pass over numbers whose names are taken
    bool makeFolders = false;     ///< a "/" in a new name moves the item into that subfolder
    bool ascii = false;           ///< the old name spelled in plain ASCII

    std::optional<SortBy> sort;  ///< nothing: the order of the listing
    bool reverse = false;        ///< with sort: descending; without: the listing backwards
    bool recursive = false;
    bool folders = false;
    QStringList types;
    QStringList onlyExtensions;
    bool longNames = false;
    bool showUnmatched = false;
    bool exifDate = false;

    // Name filters and how deep the listing goes.
    QStringList includeGlobs;      ///< --include, repeatable
    QStringList excludeGlobs;      ///< --exclude, repeatable
    QStringList includePatterns;   ///< --include-re, repeatable
    QStringList excludePatterns;   ///< --exclude-re, repeatable
    bool hidden = false;
    std::optional<qint32> maxDepth; ///< levels of subfolders; nothing: every level (with --recursive)

    // Companion files, sorting within folders, files and folders together.
    bool pairSidecars = false;    ///< files of one name in a folder are named as one
    bool sortPerFolder = false;   ///< --sort within each folder, the folders in listing order
    bool filesAndFolders = false; ///< rows for files and folders alike

    std::optional<double> codeTimeLimit;   ///< seconds user code may run per batch; nothing: the setting
    std::optional<qint32> codeMemoryLimit; ///< MiB user code may take; nothing: the setting

    bool json = false;
    bool apply = false;
    bool all = false;
    bool quiet = false;
    std::optional<QString> undo; ///< --undo given; the journal or batch id named, or "" for the last batch
    // Names the user writes out instead of rules.
    std::optional<QString> fromFile; ///< --from-file: the list of renames ("-": standard input)
    bool edit = false;               ///< --edit: the listed names, edited in the user's editor
    // Presets and history.
    std::optional<QString> preset;     ///< --preset NAME: its rules, with the rule options given over them
    std::optional<RenameRules> presetRules; ///< the rules of --preset, once read
    std::optional<QString> savePreset; ///< --save-preset NAME: the rules given are saved under NAME
    bool listPresets = false;
    bool history = false;
    QStringList givenOptions; ///< the long name of every option given, in the order given
    // ----
    bool help = false;
    bool version = false;
};

/// Whether an option takes a value: none, the next argument (or after "="), or one only after
/// "=" or where the next argument reads as its value.
enum class Arity { None, Required, Optional };

/// How an option is spelt, as the manual and the shells' completions show it.
struct OptionSpelling {
    QStringList names; ///< "-r", "--recursive"
    Arity arity = Arity::None;
};

/// Every option nominex-cli reads, in the order of its table.
QList<OptionSpelling> commandLineOptions();

/// The options of `arguments` (without the program name), or the one-line reason they do not
/// read: an unknown option, a missing value, a number, date or case name that does not read.
std::variant<CliOptions, QString> parseCommandLine(const QStringList& arguments);

/// The --help text.
QString usageText();
