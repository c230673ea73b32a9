#include "cli/PresetOptions.h"

namespace {

using Copy = void (*)(RenameRules& to, const RenameRules& from);

struct RuleOption {
    const char16_t* option;
    Copy copy;
};

void copySearches(RenameRules& to, const RenameRules& from)
{
    to.oldName.search = from.oldName.search;
    to.oldName.replace = from.oldName.replace;
    to.oldName.searchKind = from.oldName.searchKind;
    to.oldName.considerCase = from.oldName.considerCase;
    to.oldName.steps = from.oldName.steps;
}

// The fields of the rules each rule option sets.
const RuleOption ruleOptions[] = {
    {u"--prefix", [](RenameRules& to, const RenameRules& from) { to.prefix.text = from.prefix.text; }},
    {u"--prefix-start", [](RenameRules& to, const RenameRules& from) { to.prefix.start = from.prefix.start; }},
    {u"--prefix-step", [](RenameRules& to, const RenameRules& from) { to.prefix.step = from.prefix.step; }},
    {u"--prefix-zeros",
     [](RenameRules& to, const RenameRules& from) {
         to.prefix.leadingZeros = from.prefix.leadingZeros;
         to.prefix.minimumDigits = from.prefix.minimumDigits;
     }},
    {u"--prefix-date", [](RenameRules& to, const RenameRules& from) { to.prefix.date = from.prefix.date; }},
    {u"--suffix", [](RenameRules& to, const RenameRules& from) { to.suffix.text = from.suffix.text; }},
    {u"--suffix-start", [](RenameRules& to, const RenameRules& from) { to.suffix.start = from.suffix.start; }},
    {u"--suffix-step", [](RenameRules& to, const RenameRules& from) { to.suffix.step = from.suffix.step; }},
    {u"--suffix-zeros",
     [](RenameRules& to, const RenameRules& from) {
         to.suffix.leadingZeros = from.suffix.leadingZeros;
         to.suffix.minimumDigits = from.suffix.minimumDigits;
     }},
    {u"--suffix-date", [](RenameRules& to, const RenameRules& from) { to.suffix.date = from.suffix.date; }},
    {u"--no-original", [](RenameRules& to, const RenameRules& from) { to.oldName.include = from.oldName.include; }},
    {u"--find", copySearches},
    {u"--replace", copySearches},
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
    {u"--count-skipped",
     [](RenameRules& to, const RenameRules& from) { to.skippedRowsAdvanceCounters = from.skippedRowsAdvanceCounters; }},
    {u"--number-per-folder",
     [](RenameRules& to, const RenameRules& from) { to.numberPerFolder = from.numberPerFolder; }},
    {u"--skip-taken", [](RenameRules& to, const RenameRules& from) { to.skipTaken = from.skipTaken; }},
};

} // namespace

RenameRules rulesOverPreset(const RenameRules& preset, const RenameRules& given, const QStringList& givenOptions)
{
    RenameRules rules = preset;
    for (const RuleOption& rule : ruleOptions)
        if (givenOptions.contains(QStringView(rule.option)))
            rule.copy(rules, given);
    return rules;
}
