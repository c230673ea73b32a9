/*
 * Lays a command line's rule options over a preset's rules. A copy of the preset takes from the
 * command line's rules only the fields of the options named among the given options. Two tables
 * drive this. One maps each plain option to a function copying its fields. The other lists the
 * fields of an affix, crossed with the prefix and the suffix through a member pointer. Where an
 * option stands among the arguments plays no part.
 */
#include "cli/PresetOptions.h"

namespace {

using Copy = void (*)(RenameRules& to, const RenameRules& from);

// One plain option: its name as written on the command line and the function that copies its
// fields.
struct RuleOption {
    const char16_t* option;
    Copy copy;
};

// Every search of the old name and its chain of steps go together: the command line makes them
// of its finds, replacements and steps as a whole.
void copySearches(RenameRules& to, const RenameRules& from)
{
    // searchKind and considerCase go with the rest, so a --find alone also brings the command
    // line's search kind and case along with it, beside what --regex and --match-case copy on
    // their own.
    to.oldName.search = from.oldName.search;
    to.oldName.replace = from.oldName.replace;
    to.oldName.searchKind = from.oldName.searchKind;
    to.oldName.considerCase = from.oldName.considerCase;
    to.oldName.replaceMatches = from.oldName.replaceMatches;
    to.oldName.steps = from.oldName.steps;
}

// The fields of the rules each rule option sets, beside the options of the prefix and the suffix.
const RuleOption ruleOptions[] = {
    {u"--no-original", [](RenameRules& to, const RenameRules& from) { to.oldName.include = from.oldName.include; }},
    {u"--find", copySearches},
    {u"--replace", copySearches},
    {u"--replace-limit", copySearches},
    {u"--replace-nth", copySearches},
    {u"--ignore-case", copySearches},
    {u"--insert", copySearches},
    {u"--remove", copySearches},
    {u"--overwrite", copySearches},
    {u"--regex", [](RenameRules& to, const RenameRules& from) { to.oldName.searchKind = from.oldName.searchKind; }},
    {u"--match-case",
     [](RenameRules& to, const RenameRules& from) { to.oldName.considerCase = from.oldName.considerCase; }},
    {u"--trim-start", [](RenameRules& to, const RenameRules& from) { to.oldName.trimStart = from.oldName.trimStart; }},
    {u"--trim-end", [](RenameRules& to, const RenameRules& from) { to.oldName.trimEnd = from.oldName.trimEnd; }},
    {u"--case", [](RenameRules& to, const RenameRules& from) { to.oldName.caseChange = from.oldName.caseChange; }},
    {u"--strip-diacritics",
     [](RenameRules& to, const RenameRules& from) { to.oldName.stripDiacriticals = from.oldName.stripDiacriticals; }},
    {u"--ascii", [](RenameRules& to, const RenameRules& from) { to.oldName.toAscii = from.oldName.toAscii; }},
    {u"--ext",
     [](RenameRules& to, const RenameRules& from) { to.extension.replacement = from.extension.replacement; }},
    {u"--ext-case",
     [](RenameRules& to, const RenameRules& from) { to.extension.caseChange = from.extension.caseChange; }},
    {u"--single-ext",
     [](RenameRules& to, const RenameRules& from) { to.extension.doubleExtensions = from.extension.doubleExtensions; }},
    {u"--count-skipped",
     [](RenameRules& to, const RenameRules& from) { to.skippedRowsAdvanceCounters = from.skippedRowsAdvanceCounters; }},
    {u"--number-per-folder",
     [](RenameRules& to, const RenameRules& from) { to.numberPerFolder = from.numberPerFolder; }},
    {u"--skip-taken", [](RenameRules& to, const RenameRules& from) { to.skipTaken = from.skipTaken; }},
    {u"--make-folders", [](RenameRules& to, const RenameRules& from) { to.makeFolders = from.makeFolders; }},
    {u"--pair-sidecars", [](RenameRules& to, const RenameRules& from) { to.pairCompanions = from.pairCompanions; }},
};

using AffixCopy = void (*)(AffixRule& to, const AffixRule& from);

// The options of the prefix and of the suffix alike, each named by what follows "--prefix" or
// "--suffix", and the field of its affix it sets.
struct AffixOption {
    // Empty for the text option itself, so "--prefix" and "--suffix" also name their text.
    const char16_t* ending;
    AffixCopy copy;
};

const AffixOption affixOptions[] = {
    {u"", [](AffixRule& to, const AffixRule& from) { to.text = from.text; }},
    {u"-start", [](AffixRule& to, const AffixRule& from) { to.start = from.start; }},
    {u"-step", [](AffixRule& to, const AffixRule& from) { to.step = from.step; }},
    {u"-zeros",
     [](AffixRule& to, const AffixRule& from) {
         // Whether to pad and to how many digits are set by the one "-zeros" option, so both are
         // copied together.
         to.leadingZeros = from.leadingZeros;
         to.minimumDigits = from.minimumDigits;
     }},
    {u"-date", [](AffixRule& to, const AffixRule& from) { to.date = from.date; }},
};

struct Affix {
    const char16_t* option;
    // Picks the prefix or the suffix out of a RenameRules, so one table of fields serves both.
    AffixRule RenameRules::*rule;
};

// "--suffix" joined with the ending "-step" gives "--suffix-step", which copies suffix.step from
// the command line's rules.
const Affix affixes[] = {{u"--prefix", &RenameRules::prefix}, {u"--suffix", &RenameRules::suffix}};

} // namespace

// The affix fields and the fields of the plain options do not overlap, so the order of the two
// loops does not change the result. Several plain options copy the same searches; copying them
// again gives the same rules.
RenameRules rulesOverPreset(const RenameRules& preset, const RenameRules& given, const QStringList& givenOptions)
{
    // A field that no given option names keeps the preset's value: without --trim-start, trimStart
    // stays as the preset has it.
    RenameRules rules = preset;
    for (const Affix& affix : affixes)
        for (const AffixOption& field : affixOptions)
            if (givenOptions.contains(QString::fromUtf16(affix.option) + QStringView(field.ending)))
                field.copy(rules.*affix.rule, given.*affix.rule);
    // The match is on the whole option name, so "--ext" does not also match "--ext-case".
    for (const RuleOption& rule : ruleOptions)
        if (givenOptions.contains(QStringView(rule.option)))
            rule.copy(rules, given);
    return rules;
}
