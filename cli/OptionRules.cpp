#include "cli/OptionRules.h"

#include "cli/AsciiPlaceholders.h"
#include "engine/VOKApplication.h"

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

bool sortsByStatus(const std::optional<SortKey>& sort)
{
    return sort && (*sort == SortKey::Created || *sort == SortKey::Modified || *sort == SortKey::Size);
}

// Whether the job reads the files' dates or sizes: a prefix or suffix dated by an item's own
// date, a sort by date or size, capture dates (which stand in for creation dates), or the JSON
// report, which shows them. Without, the listing spares a question for each file.
bool needsFileStatus(const CliOptions& options)
{
    return usesItemDate(options.prefix) || usesItemDate(options.suffix) || sortsByStatus(options.sort)
        || options.exifDate || options.json;
}

} // namespace

RenameRules renameRulesOf(const CliOptions& options, const VOKApplication& engine)
{
    RenameRules rules;
    rules.prefix = affixOf(options.prefix, engine);
    rules.suffix = affixOf(options.suffix, engine);
    OldNameRule& old = rules.oldName;
    old.include = options.includeOriginal;
    old.search = options.find;
    old.replace = options.replace;
    old.searchKind = options.regex ? SearchKind::Pattern : SearchKind::Literal;
    old.considerCase = options.matchCase;
    old.trimStart = options.trimStart;
    old.trimEnd = options.trimEnd;
    old.caseChange = caseChangeOf(options.caseName);
    old.stripDiacriticals = options.stripDiacritics;
    rules.extension = {options.extension, caseChangeOf(options.extensionCase)};
    rules.skippedRowsAdvanceCounters = options.countSkipped;
    rules.numberPerFolder = options.numberPerFolder;
    rules.skipTaken = options.skipTaken;
    old.toAscii = options.ascii;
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
    return listing;
}
