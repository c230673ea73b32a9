// The rule options given beside a preset: each sets its own fields of the rules over the preset's.
#include "cli/PresetOptions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each case changes, on a copy of the preset, the fields its option sets. Naming that option must
// yield the whole changed copy, and naming only --ascii must yield the preset untouched. So a
// field changes only with its own option.
TEST(RulesOverPreset, EachRuleOptionGivenSetsItsPartAndNoOther)
{
    const struct {
        const char16_t* option;
        void (*change)(RenameRules&);
    } cases[] = {
        {u"--prefix", [](RenameRules& r) { r.prefix.text = u"p_"_s; }},
        {u"--prefix-zeros",
         [](RenameRules& r) {
             r.prefix.leadingZeros = true;
             r.prefix.minimumDigits = 3;
         }},
        {u"--suffix-start", [](RenameRules& r) { r.suffix.start = 9; }},
        {u"--suffix-date", [](RenameRules& r) { r.suffix.date = DateSource::Modification; }},
        {u"--replace-limit",
         [](RenameRules& r) {
             // Naming --replace-limit must take the search text as well as the limit of one.
             r.oldName.search = u"e"_s;
             r.oldName.replaceMatches = MatchChoice::limit(1);
         }},
        {u"--single-ext", [](RenameRules& r) { r.extension.doubleExtensions = false; }},
        {u"--make-folders", [](RenameRules& r) { r.makeFolders = true; }},
        {u"--pair-sidecars", [](RenameRules& r) { r.pairCompanions = true; }},
    };
    RenameRules preset;
    // Prefix and suffix texts differ from the defaults, so a result built from default rules
    // instead of the preset would not compare equal.
    preset.prefix.text = u"{#} "_s;
    preset.suffix.text = u" old"_s;
    for (const auto& c : cases) {
        const QString option = QString::fromUtf16(c.option);
        RenameRules given = preset;
        c.change(given);
        EXPECT_EQ(rulesOverPreset(preset, given, {option}), given) << option.toStdString();
        EXPECT_EQ(rulesOverPreset(preset, given, {u"--ascii"_s}), preset) << option.toStdString() << " not given";
    }
}

} // namespace
