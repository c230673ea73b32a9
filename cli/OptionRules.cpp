#include "cli/OptionRules.h"

#include "cli/PresetOptions.h"
#include "engine/AsciiPlaceholders.h"
#include "engine/VOKApplication.h"

#include <type_traits>

namespace {

AffixRule affixOf(const NamePart& part, const VOKApplication& engine)
{
    return {expandAsciiPlaceholders(part.text, engine), part.start, part.step, part.zeros.has_value(),
            part.zeros.value_or(0), DateSource(int(part.date))};
}

std::optional<CaseChange> caseChangeOf(const std::optional<QString>& name)
{
    return name ? caseChangeNamed(*name) : std::nullopt;
}

bool usesItemDate(const NamePart& part)
{
    return part.date == DateChoice::Created || part.date == DateChoice::Modified;
}

// Whether the sort reads the dates or sizes the listing keeps; access and change times it reads itself.
bool sortsByStatus(const std::optional<SortBy>& sort)
{
    const SortKey* key = sort ? std::get_if<SortKey>(&*sort) : nullptr;
    return key && (*key == SortKey::Created || *key == SortKey::Modified || *key == SortKey::Size);
}

// Whether the job reads the files' dates or sizes: a prefix or suffix dated by an item's own
// date, a sort by date or size, capture dates (which stand in for creation dates), or the JSON
// report, which shows them. Without, the listing spares a question for each file.
bool needsFileStatus(const CliOptions& options)
{
    return usesItemDate(options.prefix) || usesItemDate(options.suffix) || sortsByStatus(options.sort)
        || options.exifDate || options.json;
}

// ---- The steps on the old name ----

FindStep findStepOf(const FindOption& find, const CliOptions& options)
{
    return {find.find, find.replace.value_or(QString()), options.regex,
            options.regex ? options.matchCase : !options.ignoreCase, find.matches.value_or(MatchChoice())};
}

// Whether the rules' own search can do a find: a pattern, or a literal that considers case.
bool fitsTheRulesSearch(const FindStep& find)
{
    return find.pattern || find.considerCase;
}

// The steps in the order given. The first goes to the rules' own search when it is a find that
// search can do, so that one --find --replace alone is the rules' own search and replace; the
// others make the chain, which runs right after that search.
void putSteps(const CliOptions& options, OldNameRule& old)
{
    for (const StepOption& option : options.steps) {
        const bool first = &option == &options.steps.front();
        NameStep step = std::visit([&](const auto& s) -> NameStep {
            if constexpr (std::is_same_v<std::decay_t<decltype(s)>, FindOption>)
                return findStepOf(s, options);
            else
                return s;
        }, option);
        const auto* find = std::get_if<FindStep>(&step);
        if (find && first && fitsTheRulesSearch(*find)) {
            old.search = find->find;
            old.replace = find->replace;
            old.replaceMatches = find->matches;
            continue;
        }
        old.steps.push_back(std::move(step));
    }
}

// ----

} // namespace

RenameRules renameRulesOf(const CliOptions& options, const VOKApplication& engine)
{
    RenameRules rules;
    rules.prefix = affixOf(options.prefix, engine);
    rules.suffix = affixOf(options.suffix, engine);
    OldNameRule& old = rules.oldName;
    old.include = options.includeOriginal;
    putSteps(options, old);
    old.searchKind = options.regex ? SearchKind::Pattern : SearchKind::Literal;
    old.considerCase = options.matchCase;
    old.trimStart = options.trimStart;
    old.trimEnd = options.trimEnd;
    old.caseChange = caseChangeOf(options.caseName);
    old.stripDiacriticals = options.stripDiacritics;
    rules.extension = {options.extension, caseChangeOf(options.extensionCase), !options.singleExtension};
    rules.skippedRowsAdvanceCounters = options.countSkipped;
    rules.numberPerFolder = options.numberPerFolder;
    rules.skipTaken = options.skipTaken;
    rules.makeFolders = options.makeFolders;
    old.toAscii = options.ascii;
    // Companion files.
    rules.pairCompanions = options.pairSidecars;
    // Presets: the options given set their own fields over the preset's rules.
    if (options.presetRules)
        return rulesOverPreset(*options.presetRules, rules, options.givenOptions);
    return rules;
}

ListingOptions listingOptionsOf(const CliOptions& options)
{
    ListingOptions listing;
    listing.typeCodes = options.types;
    listing.extensions = options.onlyExtensions;
    listing.longNamesOnly = options.longNames;
    listing.descendAll = options.recursive;
    listing.folderRows = options.folders;
    listing.showUnmatched = options.showUnmatched;
    listing.exifDates = options.exifDate;
    listing.fileStatus = needsFileStatus(options);
    // Name filters and how deep the listing goes.
    listing.names = {options.includeGlobs, options.excludeGlobs, options.includePatterns, options.excludePatterns,
                     options.matchCase};
    listing.hidden = options.hidden;
    listing.maxDepth = options.maxDepth;
    // Files and folders together.
    listing.filesAndFolders = options.filesAndFolders;
    return listing;
}

std::optional<RowSort> rowSortOf(const CliOptions& options)
{
    if (!options.sort)
        return std::nullopt;
    return RowSort{*options.sort, options.reverse ? SortDirection::Descending : SortDirection::Ascending,
                   options.sortPerFolder};
}
