/*
 * Turns the argument list into a CliOptions by matching each argument against one static table of
 * option rows, where each row holds its spellings, how its value is taken (none, required, or
 * optional with a predicate on the next argument) and an apply function that writes into the
 * options and returns an error text when the value does not read. parseCommandLine routes plain
 * arguments to the paths, splits "--name=value", fetches values and calls each row's apply in
 * turn, remembering which rows were given. Step options such as --find, --insert and --remove
 * append to options.steps in the order given, while --replace and the match choices attach to the
 * --find just before them or wait in the options for the next --find. Once all arguments are read,
 * a table of pairings and two checks on PATH refuse combinations that do not go together.
 * commandLineOptions exposes the spellings and arities, and usageText is the help text.
 */
#include "cli/CommandLine.h"

#include "engine/RulePresets.h"
#include "platform/CalendarFormat.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// What an option does with its value; an error text when the value does not read.
using Apply = std::function<std::optional<QString>(CliOptions&, const QString&)>;

// Whether the argument after an option of optional value is that value (else it is a PATH or
// the next option).
using TakesNext = bool (*)(const QString& next);

// One recognised option: findOption looks a row up by any of its spellings, and parseCommandLine
// uses its arity to decide where the value comes from before handing that value to apply.
struct OptionRow {
    // Every spelling is matched, but parseCommandLine records only the last one in givenOptions,
    // so the long form goes last ("-r" is recorded as "--recursive").
    QStringList names;
    Arity arity;
    // Receives a null QString for Arity::None and for an Arity::Optional option given without a
    // value, so rows of those arities must accept one.
    Apply apply;
    TakesNext takesNext = nullptr; ///< for Arity::Optional: nothing, the value needs "="
};

// The longest file name there is, in bytes: no number that sizes a part of a name can exceed it.
constexpr qint32 longestName = 255;

// ASCII digits only, at least one, with no sign, space or point: "12" passes, while "", "-3", "+3"
// and "1.5" fail. As a takesNext predicate it lets "--prefix-zeros 3" take 3 as its MIN and leave
// "--prefix-zeros photos" with no value, so "photos" stays a PATH.
bool isWholeNumber(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The takesNext of --undo: the next argument is its value unless it begins with '-', so "--undo
// --json" leaves --json as an option, and a lone "-" is not taken either.
bool isNoOption(const QString& text)
{
    return !text.startsWith(u'-');
}

// Trims before reading, so " 7 " reads 7, but the error quotes the text as given. Text that is not
// a number, or one outside the qint32 range, fails with ok false; the target is written only on
// success and so keeps its earlier value on error.
std::optional<QString> readInteger(const QString& option, const QString& text, qint32* target)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    if (!ok)
        return QStringLiteral("%1 needs a whole number, not \"%2\"").arg(option, text);
    *target = value;
    return std::nullopt;
}

// An exact, case-sensitive lookup, so "Created" is refused; the target changes only when the word
// is known.
std::optional<QString> readDateChoice(const QString& option, const QString& text, DateChoice* target)
{
    static const QHash<QString, DateChoice> choices = {
        {QStringLiteral("given"), DateChoice::Given},
        {QStringLiteral("created"), DateChoice::Created},
        {QStringLiteral("modified"), DateChoice::Modified},
    };
    if (!choices.contains(text))
        return QStringLiteral("%1 takes given, created or modified, not \"%2\"").arg(option, text);
    *target = choices.value(text);
    return std::nullopt;
}

// Maps the short command-line word to the case title the engine expects, and leaves the target
// alone on an unknown word.
std::optional<QString> readCase(const QString& option, const QString& text, std::optional<QString>* target)
{
    // The engine knows the cases by the titles of its pop-up.
    static const QHash<QString, QString> cases = {
        {QStringLiteral("upper"), QStringLiteral("UPPERCASE")},
        {QStringLiteral("lower"), QStringLiteral("lowercase")},
        {QStringLiteral("title"), QStringLiteral("Title Case")},
        {QStringLiteral("sentence"), QStringLiteral("Sentence case")},
    };
    if (!cases.contains(text))
        return QStringLiteral("%1 takes upper, lower, title or sentence, not \"%2\"").arg(option, text);
    *target = cases.value(text);
    return std::nullopt;
}

// Returns nothing on success and an error text otherwise; the target is set only on success.
std::optional<QString> readSort(const QString& text, std::optional<SortBy>* target)
{
    // "natural" is another word for the name order, which is natural: scripts use both.
    static const QHash<QString, SortBy> keys = {
        {QStringLiteral("name"), SortKey::Name}, {QStringLiteral("natural"), SortKey::Name},
        {QStringLiteral("created"), SortKey::Created}, {QStringLiteral("modified"), SortKey::Modified},
        {QStringLiteral("size"), SortKey::Size},
        {QStringLiteral("accessed"), StatusKey::Accessed}, {QStringLiteral("changed"), StatusKey::Changed},
    };
    static const QString metadataPrefix = QStringLiteral("meta:");
    // Needs at least one character after "meta:": "meta:Model" gives a MetadataKey holding
    // "Model", while "meta:" alone falls through to the table, misses it and is refused.
    if (text.startsWith(metadataPrefix) && text.size() > metadataPrefix.size()) {
        *target = MetadataKey{text.mid(metadataPrefix.size())};
        return std::nullopt;
    }
    // The table's values are of two kinds (SortKey and StatusKey), and both convert to the one
    // SortBy the target holds.
    if (!keys.contains(text))
        return QStringLiteral("--sort takes name, natural, created, modified, size, accessed, changed or meta:TAG, "
                              "not \"%1\"").arg(text);
    *target = keys.value(text);
    return std::nullopt;
}

// A positive number of seconds, for the budget of user code.
std::optional<QString> readPositive(const QString& option, const QString& text, double* target)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !(value > 0) || value > 1e9)
        return QStringLiteral("%1 needs a positive number, not \"%2\"").arg(option, text);
    *target = value;
    return std::nullopt;
}

// Builds an Apply that ignores its value and stores a fixed bool in the given member;
// --no-original passes false to clear includeOriginal.
Apply flag(bool CliOptions::*member, bool value = true)
{
    return [member, value](CliOptions& o, const QString&) {
        o.*member = value;
        return std::optional<QString>();
    };
}

// The option name is kept as a C string in the lambda and turned into a QString only when an error
// text is needed.
Apply integer(const char* option, qint32 CliOptions::*member)
{
    return [option, member](CliOptions& o, const QString& v) { return readInteger(QString::fromLatin1(option), v, &(o.*member)); };
}

// Two pointers to members: o.*part chooses the prefix or the suffix NamePart, and .*member chooses
// its start or step, so one helper serves all four counter options.
Apply partInteger(const char* option, NamePart CliOptions::*part, qint32 NamePart::*member)
{
    return [option, part, member](CliOptions& o, const QString& v) {
        return readInteger(QString::fromLatin1(option), v, &(o.*part.*member));
    };
}

// Stores the least number of digits for the counter of the chosen NamePart.
Apply zeros(const char* option, NamePart CliOptions::*part)
{
    return [option, part](CliOptions& o, const QString& v) -> std::optional<QString> {
        qint32 minimum = 0;
        // A null value means the option came with no MIN (neither "=" nor a digits-only next
        // argument), which stands for 0; any other text must read as a whole number.
        if (!v.isNull())
            if (auto error = readInteger(QString::fromLatin1(option), v, &minimum))
                return error;
        // Keeps MIN within 0 to 255 (longestName): "--prefix-zeros=-1" reads -1 and is refused
        // here, and "=300" is refused too.
        if (minimum < 0 || minimum > longestName)
            return QStringLiteral("%1 takes 0 to %2 digits (the longest name there can be), not \"%3\"")
                .arg(QString::fromLatin1(option)).arg(longestName).arg(v);
        (o.*part).zeros = minimum;
        return std::nullopt;
    };
}

// Stores given, created or modified in the chosen NamePart's date field, refusing any other word.
Apply dateChoice(const char* option, NamePart CliOptions::*part)
{
    return [option, part](CliOptions& o, const QString& v) {
        return readDateChoice(QString::fromLatin1(option), v, &(o.*part).date);
    };
}

// The given date: the fixed form, or a day alone, which stands for its first moment in the local
// time zone (midnight, unless a change of clocks skips it).
std::optional<QString> readDate(const QString& text, std::optional<Date>* target)
{
    *target = dateWithString(text);
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!*target && text.size() == 10 && day.isValid())
        *target = Date::fromUnixSeconds(double(day.startOfDay().toSecsSinceEpoch()));
    if (!*target)
        return QStringLiteral("--date needs 'YYYY-MM-DD' or 'YYYY-MM-DD HH:MM:SS +HHMM' (an offset up to 14 hours), "
                              "not \"%1\"").arg(text);
    return std::nullopt;
}

// Each occurrence appends, so a repeated option such as --include keeps all its values in the
// order given.
Apply appendTo(QStringList CliOptions::*member)
{
    return [member](CliOptions& o, const QString& v) {
        (o.*member).append(v);
        return std::optional<QString>();
    };
}

// ---- The steps on the old name ----

// "POS:REST": a whole number, negative from the end, a colon and the rest (which may hold colons).
std::optional<QString> readPosition(const QString& option, const QString& value, const char* form,
                                    qint32& position, QString& rest)
{
    const qsizetype colon = value.indexOf(u':');
    bool ok = false;
    if (colon > 0)
        position = value.left(colon).toInt(&ok);
    if (!ok)
        return QStringLiteral("%1 needs %2 (POS a whole number, negative from the end), not \"%3\"")
            .arg(option, QLatin1StringView(form), value);
    // Reached only when the position read; the outputs are written only on success.
    rest = value.mid(colon + 1);
    return std::nullopt;
}

// The variant carries only which kind of step to build. std::visit makes a new step of that same
// type from position and text, so --insert and --overwrite share one parser.
Apply positionedText(const char* option, std::variant<InsertStep, OverwriteStep> kind)
{
    return [option, kind](CliOptions& o, const QString& v) -> std::optional<QString> {
        qint32 position = 0;
        QString text;
        if (auto error = readPosition(QString::fromLatin1(option), v, "POS:TEXT", position, text))
            return error;
        o.steps.append(std::visit([&](auto step) -> StepOption { return decltype(step){position, text}; }, kind));
        return std::nullopt;
    };
}

// "4:2" appends a RemoveStep with position 4 and count 2. The count is read without trimming and
// must be 0 or more, so "4:-1" and "4: 2" are refused.
std::optional<QString> readRemove(CliOptions& o, const QString& v)
{
    qint32 position = 0;
    QString countText;
    if (auto error = readPosition(QStringLiteral("--remove"), v, "POS:COUNT", position, countText))
        return error;
    bool ok = false;
    const qint32 count = countText.toInt(&ok);
    if (!ok || count < 0)
        return QStringLiteral("--remove needs POS:COUNT with a COUNT of 0 or more, not \"%1\"").arg(v);
    o.steps.append(RemoveStep{position, count});
    return std::nullopt;
}

// Attaches a replacement to the --find right before it when that find has none yet. Otherwise,
// with no find at all, the text waits in replaceBeforeFind until the first --find takes it.
// "--find a --replace b --find c --replace d" fills both finds; "--find a --insert 0:x --replace
// b" is refused, because the last step is not a find and a find was given.
std::optional<QString> readReplace(CliOptions& o, const QString& v)
{
    auto* find = o.steps.isEmpty() ? nullptr : std::get_if<FindOption>(&o.steps.last());
    if (find && !find->replace) {
        find->replace = v;
        return std::nullopt;
    }
    const bool findGiven =
        std::any_of(o.steps.cbegin(), o.steps.cend(), [](const StepOption& s) { return std::holds_alternative<FindOption>(s); });
    // Only one replacement may wait, and only while no find exists yet: a second early --replace,
    // or a --replace after a find that already has one, is refused.
    if (findGiven || o.replaceBeforeFind)
        return QStringLiteral("--replace needs --find right before it (one --replace to each --find)");
    o.replaceBeforeFind = v;
    return std::nullopt;
}

// ---- Presets ----

// A preset's name, refused when it could name a file outside the presets' folder.
Apply presetName(std::optional<QString> CliOptions::*member)
{
    return [member](CliOptions& o, const QString& v) -> std::optional<QString> {
        if (auto problem = RulePresets::nameProblem(v))
            return *problem;
        o.*member = v;
        return std::nullopt;
    };
}

// ---- Which matches a find replaces ----

// --replace-limit and --replace-nth: a count other than 0 for the --find right before (or, given
// before the first --find, for that find), one choice to each find.
Apply matchChoice(const char* option, MatchChoice (*choice)(qint32))
{
    return [option, choice](CliOptions& o, const QString& v) -> std::optional<QString> {
        const QString name = QString::fromLatin1(option);
        qint32 count = 0;
        if (readInteger(name, v, &count) || count == 0)
            return QStringLiteral("%1 needs a whole number other than 0 (a negative one counts from the end), not \"%2\"")
                .arg(name, v);
        auto* find = o.steps.isEmpty() ? nullptr : std::get_if<FindOption>(&o.steps.last());
        const bool findGiven = std::any_of(o.steps.cbegin(), o.steps.cend(),
                                           [](const StepOption& s) { return std::holds_alternative<FindOption>(s); });
        // Binds to the last find's matches when the last step is a find, else to the choice
        // waiting for the first --find.
        std::optional<MatchChoice>& target = find ? find->matches : o.matchesBeforeFind;
        // Refused when the target already holds a choice, so one choice goes to each find; refused
        // too when the last step is not a find but a find came earlier, since there is then no
        // find right before it.
        if (target || (!find && findGiven))
            return QStringLiteral("%1 needs --find right before it (one --replace-limit or --replace-nth to each --find)")
                .arg(name);
        target = choice(count);
        return std::nullopt;
    };
}

// ----

const QList<OptionRow>& optionTable()
{
    // Built once on first use. Its order is the order commandLineOptions reports, and findOption
    // scans it from the top. The rows live for the whole program, so pointers to them serve as
    // option identities.
    static const QList<OptionRow> table = {
        {{QStringLiteral("--prefix")}, Arity::Required, [](CliOptions& o, const QString& v) { o.prefix.text = v; return std::optional<QString>(); }},
        {{QStringLiteral("--suffix")}, Arity::Required, [](CliOptions& o, const QString& v) { o.suffix.text = v; return std::optional<QString>(); }},
        {{QStringLiteral("--prefix-start")}, Arity::Required, partInteger("--prefix-start", &CliOptions::prefix, &NamePart::start)},
        {{QStringLiteral("--prefix-step")}, Arity::Required, partInteger("--prefix-step", &CliOptions::prefix, &NamePart::step)},
        {{QStringLiteral("--suffix-start")}, Arity::Required, partInteger("--suffix-start", &CliOptions::suffix, &NamePart::start)},
        {{QStringLiteral("--suffix-step")}, Arity::Required, partInteger("--suffix-step", &CliOptions::suffix, &NamePart::step)},
        {{QStringLiteral("--prefix-zeros")}, Arity::Optional, zeros("--prefix-zeros", &CliOptions::prefix), isWholeNumber},
        {{QStringLiteral("--suffix-zeros")}, Arity::Optional, zeros("--suffix-zeros", &CliOptions::suffix), isWholeNumber},
        {{QStringLiteral("--prefix-date")}, Arity::Required, dateChoice("--prefix-date", &CliOptions::prefix)},
        {{QStringLiteral("--suffix-date")}, Arity::Required, dateChoice("--suffix-date", &CliOptions::suffix)},
        {{QStringLiteral("--date")}, Arity::Required, [](CliOptions& o, const QString& v) { return readDate(v, &o.date); }},
        {{QStringLiteral("--no-original")}, Arity::None, flag(&CliOptions::includeOriginal, false)},
        // ---- The steps on the old name ----
        {{QStringLiteral("--find")}, Arity::Required, [](CliOptions& o, const QString& v) {
             // std::exchange hands over any --replace and match choice given before the first
             // --find and clears them, so each early value goes only to this first find and a
             // later --find starts with none.
             o.steps.append(FindOption{v, std::exchange(o.replaceBeforeFind, std::nullopt),
                                       std::exchange(o.matchesBeforeFind, std::nullopt)});
             return std::optional<QString>();
         }},
        {{QStringLiteral("--replace")}, Arity::Required, readReplace},
        {{QStringLiteral("--replace-limit")}, Arity::Required, matchChoice("--replace-limit", MatchChoice::limit)},
        {{QStringLiteral("--replace-nth")}, Arity::Required, matchChoice("--replace-nth", MatchChoice::only)},
        {{QStringLiteral("--ignore-case")}, Arity::None, flag(&CliOptions::ignoreCase)},
        {{QStringLiteral("--insert")}, Arity::Required, positionedText("--insert", InsertStep{})},
        {{QStringLiteral("--remove")}, Arity::Required, readRemove},
        {{QStringLiteral("--overwrite")}, Arity::Required, positionedText("--overwrite", OverwriteStep{})},
        // ----
        {{QStringLiteral("--regex")}, Arity::None, flag(&CliOptions::regex)},
        {{QStringLiteral("--match-case")}, Arity::None, flag(&CliOptions::matchCase)},
        {{QStringLiteral("--trim-start")}, Arity::Required, integer("--trim-start", &CliOptions::trimStart)},
        {{QStringLiteral("--trim-end")}, Arity::Required, integer("--trim-end", &CliOptions::trimEnd)},
        {{QStringLiteral("--case")}, Arity::Required, [](CliOptions& o, const QString& v) { return readCase(QStringLiteral("--case"), v, &o.caseName); }},
        {{QStringLiteral("--strip-diacritics")}, Arity::None, flag(&CliOptions::stripDiacritics)},
        {{QStringLiteral("--ext")}, Arity::Required, [](CliOptions& o, const QString& v) { o.extension = v; return std::optional<QString>(); }},
        {{QStringLiteral("--ext-case")}, Arity::Required, [](CliOptions& o, const QString& v) { return readCase(QStringLiteral("--ext-case"), v, &o.extensionCase); }},
        {{QStringLiteral("--single-ext")}, Arity::None, flag(&CliOptions::singleExtension)},
        {{QStringLiteral("--count-skipped")}, Arity::None, flag(&CliOptions::countSkipped)},
        {{QStringLiteral("--number-per-folder")}, Arity::None, flag(&CliOptions::numberPerFolder)},
        {{QStringLiteral("--skip-taken")}, Arity::None, flag(&CliOptions::skipTaken)},
        {{QStringLiteral("--make-folders")}, Arity::None, flag(&CliOptions::makeFolders)},
        {{QStringLiteral("--ascii")}, Arity::None, flag(&CliOptions::ascii)},
        {{QStringLiteral("--sort")}, Arity::Required, [](CliOptions& o, const QString& v) { return readSort(v, &o.sort); }},
        {{QStringLiteral("--reverse")}, Arity::None, flag(&CliOptions::reverse)},
        {{QStringLiteral("-r"), QStringLiteral("--recursive")}, Arity::None, flag(&CliOptions::recursive)},
        {{QStringLiteral("--folders")}, Arity::None, flag(&CliOptions::folders)},
        // Companion files, sorting within folders, files and folders together.
        {{QStringLiteral("--pair-sidecars")}, Arity::None, flag(&CliOptions::pairSidecars)},
        {{QStringLiteral("--sort-per-folder")}, Arity::None, flag(&CliOptions::sortPerFolder)},
        {{QStringLiteral("--files-and-folders")}, Arity::None, flag(&CliOptions::filesAndFolders)},
        {{QStringLiteral("--type")}, Arity::Required, appendTo(&CliOptions::types)},
        {{QStringLiteral("--only-ext")}, Arity::Required, appendTo(&CliOptions::onlyExtensions)},
        {{QStringLiteral("--long-names")}, Arity::None, flag(&CliOptions::longNames)},
        {{QStringLiteral("--show-unmatched")}, Arity::None, flag(&CliOptions::showUnmatched)},
        {{QStringLiteral("--exif-date")}, Arity::None, flag(&CliOptions::exifDate)},
        // Name filters and how deep the listing goes.
        {{QStringLiteral("--include")}, Arity::Required, appendTo(&CliOptions::includeGlobs)},
        {{QStringLiteral("--exclude")}, Arity::Required, appendTo(&CliOptions::excludeGlobs)},
        {{QStringLiteral("--include-re")}, Arity::Required, appendTo(&CliOptions::includePatterns)},
        {{QStringLiteral("--exclude-re")}, Arity::Required, appendTo(&CliOptions::excludePatterns)},
        {{QStringLiteral("--hidden")}, Arity::None, flag(&CliOptions::hidden)},
        {{QStringLiteral("--max-depth")}, Arity::Required,
         [](CliOptions& o, const QString& v) -> std::optional<QString> {
             // Checked before readInteger because toInt accepts a sign: "-1" and "+2" are refused
             // here, and readInteger still catches a digit string too large for qint32.
             if (!isWholeNumber(v.trimmed()))
                 return QStringLiteral("--max-depth needs a whole number of levels, 0 or more, not \"%1\"").arg(v);
             qint32 levels = 0;
             if (auto error = readInteger(QStringLiteral("--max-depth"), v, &levels))
                 return error;
             o.maxDepth = levels;
             return std::nullopt;
         }},
        {{QStringLiteral("--code-time-limit")}, Arity::Required,
         [](CliOptions& o, const QString& v) {
             // codeTimeLimit is set only when the value reads, and the same error (or nothing) is
             // returned.
             double seconds = 0;
             auto error = readPositive(QStringLiteral("--code-time-limit"), v, &seconds);
             if (!error)
                 o.codeTimeLimit = seconds;
             return error;
         }},
        {{QStringLiteral("--code-memory-limit")}, Arity::Required,
         [](CliOptions& o, const QString& v) -> std::optional<QString> {
             // The value is trimmed and must be a whole number of MiB from 1 to 1048576;
             // codeMemoryLimit stays unset on any other value.
             bool ok = false;
             const qint32 mebibytes = v.trimmed().toInt(&ok);
             if (!ok || mebibytes <= 0 || mebibytes > 1024 * 1024)
                 return QStringLiteral("--code-memory-limit needs a whole number of MiB from 1 to 1048576, not \"%1\"")
                     .arg(v);
             o.codeMemoryLimit = mebibytes;
             return std::nullopt;
         }},
        {{QStringLiteral("--json")}, Arity::None, flag(&CliOptions::json)},
        {{QStringLiteral("--apply")}, Arity::None, flag(&CliOptions::apply)},
        {{QStringLiteral("--all")}, Arity::None, flag(&CliOptions::all)},
        {{QStringLiteral("-q"), QStringLiteral("--quiet")}, Arity::None, flag(&CliOptions::quiet)},
        {{QStringLiteral("--undo")}, Arity::Optional, [](CliOptions& o, const QString& v) { o.undo = v; return std::optional<QString>(); },
         isNoOption},
        // Names the user writes out instead of rules.
        {{QStringLiteral("--from-file")}, Arity::Required,
         [](CliOptions& o, const QString& v) { o.fromFile = v; return std::optional<QString>(); }},
        {{QStringLiteral("--edit")}, Arity::None, flag(&CliOptions::edit)},
        // Presets and history.
        {{QStringLiteral("--preset")}, Arity::Required, presetName(&CliOptions::preset)},
        {{QStringLiteral("--save-preset")}, Arity::Required, presetName(&CliOptions::savePreset)},
        {{QStringLiteral("--list-presets")}, Arity::None, flag(&CliOptions::listPresets)},
        {{QStringLiteral("--history")}, Arity::None, flag(&CliOptions::history)},
        // ----
        {{QStringLiteral("-h"), QStringLiteral("--help")}, Arity::None, flag(&CliOptions::help)},
        {{QStringLiteral("--version")}, Arity::None, flag(&CliOptions::version)},
    };
    return table;
}

// A linear scan over the table returning the first row that has this spelling, or nullptr. The
// returned pointer stays valid for the whole program because the table is static.
const OptionRow* findOption(const QString& name)
{
    for (const auto& row : optionTable())
        if (row.names.contains(name))
            return &row;
    return nullptr;
}

// Options that mean something only with another, or nothing sensible beside it.
enum class Relation { Needs, Excludes };

// Spelled as char16_t literals so that optionPairings can be a constexpr array; they become
// QStrings only when checked.
struct OptionPairing {
    const char16_t* option;
    Relation relation;
    const char16_t* other;
};

// Needs means the first option, when given, requires the second; Excludes means the two cannot
// both be given. Rows are checked in this order and only the first broken one is reported.
// "--replace b" with no --find at all is caught here, since readReplace accepts it and leaves it
// waiting.
constexpr OptionPairing optionPairings[] = {
    {u"--replace", Relation::Needs, u"--find"},
    {u"--replace-limit", Relation::Needs, u"--find"},
    {u"--replace-nth", Relation::Needs, u"--find"},
    {u"--ignore-case", Relation::Needs, u"--find"},
    {u"--ignore-case", Relation::Excludes, u"--regex"},
    {u"--apply", Relation::Excludes, u"--undo"},
    // Names the user writes out instead of rules.
    {u"--from-file", Relation::Excludes, u"--edit"},
    {u"--from-file", Relation::Excludes, u"--undo"},
    {u"--edit", Relation::Excludes, u"--undo"},
    {u"--from-file", Relation::Excludes, u"--sort"},
    {u"--from-file", Relation::Excludes, u"--reverse"},
    // Presets and history.
    {u"--preset", Relation::Excludes, u"--undo"},
    {u"--save-preset", Relation::Excludes, u"--undo"},
    {u"--history", Relation::Excludes, u"--apply"},
    {u"--history", Relation::Excludes, u"--undo"},
    {u"--from-file", Relation::Excludes, u"--preset"},
    {u"--edit", Relation::Excludes, u"--preset"},
    {u"--from-file", Relation::Excludes, u"--save-preset"},
    {u"--edit", Relation::Excludes, u"--save-preset"},
    {u"--history", Relation::Excludes, u"--from-file"},
    {u"--history", Relation::Excludes, u"--edit"},
    {u"--sort-per-folder", Relation::Needs, u"--sort"},
    {u"--files-and-folders", Relation::Excludes, u"--folders"},
};

// Why the options given do not go together; nothing when they do.
std::optional<QString> pairingProblem(const QSet<const OptionRow*>& given)
{
    // Both sides are looked up by spelling, and the set is compared by row pointer, so a pairing
    // also matches an option given under another spelling of its row.
    for (const OptionPairing& pairing : optionPairings) {
        const QString option = QString::fromUtf16(pairing.option);
        const QString other = QString::fromUtf16(pairing.other);
        // A pairing whose first option was not given says nothing, so "--regex" alone is fine
        // while "--ignore-case --regex --find x" passes the Needs row and then fails its Excludes
        // row.
        if (!given.contains(findOption(option)))
            continue;
        if (pairing.relation == Relation::Needs && !given.contains(findOption(other)))
            return QStringLiteral("%1 needs %2").arg(option, other);
        if (pairing.relation == Relation::Excludes && given.contains(findOption(other)))
            return QStringLiteral("%1 and %2 do not go together").arg(option, other);
    }
    return std::nullopt;
}

} // namespace

// Reports each row's spellings and arity in table order, without the apply functions.
QList<OptionSpelling> commandLineOptions()
{
    QList<OptionSpelling> options;
    for (const OptionRow& row : optionTable())
        options.append({row.names, row.arity});
    return options;
}

// Returns the filled options or the first error text. A failing option stops the parse at once and
// the options built so far are dropped.
std::variant<CliOptions, QString> parseCommandLine(const QStringList& arguments)
{
    CliOptions options;
    QSet<const OptionRow*> given;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" is a PATH, and so is any argument that does not start with '-'. After "--",
        // every argument is a PATH, even "--apply".
        if (optionsEnded || !argument.startsWith(u'-') || argument == u"-") {
            options.paths.append(argument);
            continue;
        }
        if (argument == u"--") {
            optionsEnded = true;
            continue;
        }
        // Only long options are split at '=', and only at the first one: "--prefix=a=b" gives name
        // "--prefix" and value "a=b", while "-q=1" is looked up whole and is unknown.
        const qsizetype equals = argument.startsWith(u"--") ? argument.indexOf(u'=') : -1;
        const QString name = equals < 0 ? argument : argument.left(equals);
        const OptionRow* option = findOption(name);
        if (!option)
            return QStringLiteral("unknown option %1 (see --help)").arg(name);
        // Null when there is no '='; "--prefix=" gives an empty, non-null value.
        QString value = equals < 0 ? QString() : argument.mid(equals + 1);
        if (option->arity == Arity::None && equals >= 0)
            return QStringLiteral("%1 takes no value").arg(name);
        // The next argument is taken as it stands even when it begins with '-', so "--prefix -x"
        // sets the prefix to "-x", and a required option at the end is an error.
        if (option->arity == Arity::Required && equals < 0) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 needs a value").arg(name);
            value = arguments[++i];
        }
        // An optional value without '=' takes the next argument only when the row's predicate
        // accepts it; otherwise that argument is read on its own in the next round.
        if (option->arity == Arity::Optional && equals < 0 && option->takesNext && i + 1 < arguments.size()
            && option->takesNext(arguments[i + 1]))
            value = arguments[++i];
        if (auto error = option->apply(options, value))
            return *error;
        // The set keeps each row once, which is all the pairing checks need, while givenOptions
        // keeps every occurrence in order under the row's last spelling.
        given.insert(option);
        options.givenOptions.append(option->names.last());
    }
    // Pairings are checked only after every argument is read, so the order of, for example,
    // --ignore-case and --find does not matter to them.
    if (auto problem = pairingProblem(given))
        return *problem;
    // Undo works from the journal alone: a PATH beside it would be silently left alone.
    if (options.undo && !options.paths.isEmpty())
        return QStringLiteral("--undo takes back a whole batch and takes no PATH (a journal's name goes right after it)");
    // The list names its items: a PATH beside it would be left alone too.
    if (options.fromFile && !options.paths.isEmpty())
        return QStringLiteral("--from-file takes its items from the list and takes no PATH");
    // Reached only when every option read, the pairings hold, and neither --undo nor --from-file
    // came with a PATH.
    return options;
}

// The help is a fixed raw string and is not generated from the option table, so a row added or
// changed there must also be written here by hand.
QString usageText()
{
    return QStringLiteral(R"(Usage: nominex-cli [OPTIONS] PATH...
Renames files and folders by rules. A folder PATH is listed (its visible entries); a file PATH
becomes one row. Without --apply nothing on disk changes: you see a preview.

Name rules (new name = prefix + old name + suffix + extension):
  --prefix TEXT            text before the name; may hold placeholders (below)
  --suffix TEXT            text after the name, before the extension
  --prefix-start N         first counter value of the prefix (1)
  --prefix-step N          counter step of the prefix (1)
  --suffix-start N, --suffix-step N   the same for the suffix
  --prefix-zeros [MIN]     pad the prefix counter with zeros to the row count's width, at least MIN
                           digits (up to 255)
  --suffix-zeros [MIN]     the same for the suffix
  --prefix-date given|created|modified   the date the prefix's date placeholders show (given)
  --suffix-date given|created|modified   the same for the suffix
  --date 'YYYY-MM-DD HH:MM:SS +HHMM'      the given date (now); a day alone, 'YYYY-MM-DD', is its
                           first moment (midnight) in the local time zone
  --no-original            leave the old name out
  --find TEXT --replace TEXT              search and replace in the old name; pairs may repeat
                           (--replace goes right after its --find, or before the first --find;
                           without it: replaced by nothing)
  --regex                  every --find is a Perl pattern ($1 in the replacement, see below);
                           case ignored
  --match-case             ... unless this is given (it makes the name filters below consider case
                           too)
  --ignore-case            a literal --find ignores case (not with --regex)
  --replace-limit N        the --find before it replaces only its first N matches; a negative N
                           the last -N (-1: the last match); all of them without it
  --replace-nth N          the --find before it replaces only its N-th match (-1: the last)
  --insert POS:TEXT        put TEXT before character POS of the old name (0 the first; a negative
                           POS counts from the end, -1 the last; the name's length: at its end)
  --remove POS:COUNT       take COUNT characters out from POS on (up to the end)
  --overwrite POS:TEXT     write TEXT over the characters from POS on (lengthening past the end)
                           --find pairs, --insert, --remove and --overwrite apply in the order
                           given, before trimming, case and accents. A character is a UTF-16 unit,
                           as --trim-start counts them. A POS past a name stops the batch before
                           anything is renamed (exit status 2).
  --trim-start N, --trim-end N            cut N characters from the start or end of the old name
  --case upper|lower|title|sentence       change the case of the old name
  --strip-diacritics       take accents off letters (é -> e)
  --ext TEXT               a new extension (--ext '' removes it)
  --ext-case upper|lower|title|sentence   change the case of the extension (title and sentence:
                           the first letter after the dot, .Pdf)
                           A file's extension is the text from its last dot, or the whole double
                           extension of an archive (.tar.gz .tar.xz .tar.bz2 .tar.zst .tar.lz
                           .tar.lz4 .tar.lzma .tar.lzo .tar.Z .tar.br, any case): --ext and
                           --ext-case act on all of it, a pattern sees the name before it. A
                           folder's name has no extension (a package's has, as a file's).
  --single-ext             a double extension is two parts: the extension is from the last dot
  --count-skipped          rows left out still advance the counters
  --number-per-folder      the counters start again in each folder, padded with zeros (where
                           asked) to the width of that folder's row count
  --skip-taken             a counter passes over a number whose name an item that is not renamed
                           holds (a file already called "3.jpg"), instead of refusing the row
                           Names that come out alike among the rows being renamed are numbered
                           apart (x.txt, x 1.txt, x 2.txt). A name held by an item that stays
                           where it is, listed or not (a row whose name stays too), is never
                           numbered around: a row onto it is refused (name-taken).
  --make-folders           a "/" in a new name moves the item into that subfolder of its own
                           folder, made as needed (--prefix '{meta:Model}/'); never outside it:
                           "..", ".", "//", a leading "/", a hidden folder or a link on the way
                           is refused. Undo moves the items back and removes the folders the
                           batch made that are empty again. Without it a "/" is refused.
  --ascii                  spell the old name in plain ASCII (after --case): other scripts in
                           Latin letters, then marks and ligatures off (Ørsted Straße Æsir ->
                           Orsted Strasse AEsir, Москва -> Moskva)
  --pair-sidecars          files of one folder that share the name before the extension
                           (IMG_1.CR2, IMG_1.JPG, IMG_1.xmp) are named as one: the first of them
                           in the rows' order is named by the rules (which see its name alone)
                           and takes the counter values; the others take its new name with their
                           own extensions. A group is renamed whole or not at all: when one
                           file's new name is refused, so are the others' (companion-refused).
                           Not with --ext, which would give them all one name

Placeholders in --prefix and --suffix (ASCII spelling, or the guillemet form):
  {#}  «#»                 the counter
  {folder}  «ƒ»            the name of the item's folder
  {date FORMAT}  «date FORMAT»   the date with a strftime-like FORMAT: %Y %y %m %d %e %j %H %I %M %S
                           %p %a %A %b %B %z %Z %F %T %R %D %%; every token with its own
                           FORMAT ({date %d}-{date %Y})
  {YYYY-MM-DD} {YY-MM-DD} {MM-DD-YYYY} {MM-DD-YY} {MM-DD}
  {YYYY-DD-MM} {YY-DD-MM} {DD-MM-YYYY} {DD-MM-YY} {DD-MM}   the date in that layout
  {meta:TAG}  «meta:TAG»    the file's metadata tag TAG, read by ExifTool: Make, Model, LensModel,
                           ISO, ImageWidth, ImageHeight, Artist, Album, Title, Track, Duration...
                           ("/" in a value becomes "-"); a file without the tag keeps its name
                           and its row is refused (metadata-missing); an unknown tag is an error

Listing:
  -r, --recursive          descend into every subfolder
  --folders                rows for folders, not files
  --files-and-folders      rows for files and folders alike, in one batch (not with --folders)
  --type CODE              only files of this four-character type code (repeatable)
  --only-ext EXT           only files with this extension, "jpg" or ".jpg", of any case (.JPG)
                           (repeatable); "tar.gz" and "gz" both match site.tar.gz
                           (with --single-ext only "gz")
  --long-names             only names of 32 characters or more (with --folders)
  --show-unmatched         list files that fail the filters, left out of renaming
  --exif-date              an image's capture date stands as its creation date
  --include GLOB           only names that match GLOB, or another --include or --include-re
                           (repeatable); a glob matches the whole name (not its folder) with
                           * ? [a-z] [!...] [[:digit:]] as a shell does, a leading dot included;
                           case ignored unless --match-case
  --exclude GLOB           leave out names that match GLOB (repeatable); beats any include
  --include-re PATTERN     only names holding a match of the Perl PATTERN (as --regex reads it;
                           repeatable); a PATTERN that does not compile is a usage error
  --exclude-re PATTERN     leave out names holding a match of PATTERN (repeatable)
                           The name filters apply to every row, folders' too; rows that fail them
                           are left out (shown with --show-unmatched) and their names stay taken.
  --hidden                 list hidden entries too (names starting with ".", the invisible flag)
  --max-depth N            descend N levels of subfolders at most (0: none); implies --recursive
  --sort name|created|modified|size|accessed|changed|meta:TAG
                           re-sort all rows (and so the counters) as the window's
                           column headers do: names in natural order (img9 before img10;
                           natural is the same key), rows without a date or size first, rows
                           of equal keys in the order they had
  --sort accessed, --sort changed   by the time each item was last read or its status
                           changed (atime, ctime), read only for such a sort
  --sort meta:TAG          by the value of the metadata tag TAG (as {meta:TAG} reads it), in
                           natural order, rows without the tag first; an unknown tag is an error
  --reverse                with --sort: that order descending (equal keys still keep theirs);
                           alone: the listing backwards
  --sort-per-folder        with --sort: sort each folder's rows among themselves, the folders
                           staying in the order of the listing

The replacement of a --regex find is never run as code; what is not below is literal text
(@, $HOME and a { that starts no group too):
  $1 ${1} \1 {1}           group 1 of the match ($0, $& and \0: the whole match); $+{name}: a
                           named group; a group the pattern lacks is a usage error
  {1:03}                   group 1 padded with zeros to 3 digits; {1+10}, {1-1}: its number plus
                           or minus a whole number ({1+10:03} both; {name:03} for a named group);
                           where the group holds no whole number, nothing is renamed (exit 2)
  \U \L \E \u \l           upper or lower case up to \E, or of the next character only
  \x{E9} \xE9              the character of that code
  \{ \$ \\                 a literal {, $ or \ (a backslash keeps any sign but a letter or digit)

Limits of --regex, --include-re and --exclude-re code (the settings CodeTimeLimitSeconds and
CodeMemoryLimitMiB otherwise):
  --code-time-limit=SECONDS   time the pattern search may take in one batch (10); the listing's
                              name patterns are a batch of their own
  --code-memory-limit=MIB     memory it may take (512); past either, or when the pattern or
                              the replacement does not compile, nothing is renamed (exit status 2)

Presets (each a JSON file NAME.json in $XDG_CONFIG_HOME/nominex/presets, ~/.config/nominex/presets
without it, one key to a line):
  --preset NAME            take the name rules of preset NAME; the name rule options given beside it
                           set what they set over it, before or after it alike (a --find, --insert,
                           --remove or --overwrite replaces its searches and steps)
  --save-preset NAME       save the name rules given (a --preset's included) as preset NAME, in
                           place of one of that name; without a PATH that is all, with one the
                           run goes on. A NAME holds no "/", NUL or line break, does not start
                           with "." and has at most 64 characters
  --list-presets           the names of the presets, one to a line

Action and output:
  --apply                  rename on disk (never replacing anything); a journal allows --undo
  --undo [ID|JOURNAL]      take back the last applied batch, or the one of that ID (see --history)
                           or journal (not with --apply); first says which items go back and
                           which stay, and why (moved since, or another item holds the old name)
  --from-file FILE         rename as the lines of FILE say ("-": standard input), instead of by
                           rules: OLD<TAB>NEW, or CSV lines OLD,NEW ("a, b.jpg","c.jpg"); OLD a
                           path (relative to the current folder), NEW a name in its folder; no
                           PATH beside it. An empty name, an item or a name on two lines, or a
                           line that does not read stops the batch before anything is renamed
  --edit                   open the names of the listed PATHs in $VISUAL or $EDITOR, one a line
                           (a private temporary file), and rename the lines changed; a line added
                           or taken out, an empty name or a name twice in a folder stops the
                           batch. The variable is split into words as a shell splits them
                           ("code --wait" works), nothing expanded and no shell run
  --history                the batches applied, newest first: ID, time, items, state (applied,
                           stopped, partly-undone, undone) and folder; with --json as JSON.
                           Finished batches past 90 days or the newest 100 (the settings
                           HistoryKeepDays, HistoryKeepBatches) are forgotten when a batch is applied
  --json                   the result records as JSON, each with "status" (unchanged, ready,
                           refused, renamed or failed), "reason_id" (a stable id such as
                           name-taken) and "reason" (its sentence); both null without a reason
  --all                    show unchanged rows too
  -q, --quiet              no progress bar
  -h, --help, --version

An option's value follows it as the next argument or after "=" (--prefix=X). A number after
--prefix-zeros or --suffix-zeros is its MIN: give a PATH named by digits as ./3 or after --.
A relative PATH is taken from the current folder; links and .. in it are followed as the system
follows them, but a link named last is renamed itself (with a trailing / its folder is listed).

Exit status: 0 done, 1 some rows refused or failed, 2 usage error.
)");
}
