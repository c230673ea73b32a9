/*
 * Checks how listingOptionsOf turns parsed command-line options into the settings of a folder
 * listing: whether file dates and sizes are read, and the name filters, hidden entries and depth.
 * Each case goes through optionsOf, which parses an argument list with parseCommandLine and
 * requires it to read. It then compares the ListingOptions built from the result.
 */
#include "cli/OptionRules.h"

#include <gtest/gtest.h>

#include <variant>

using namespace Qt::StringLiterals;

namespace {

// The options of an argument list that reads.
CliOptions optionsOf(const QStringList& arguments)
{
    // parseCommandLine gives a variant. Anything but CliOptions fails this expectation and shows
    // the arguments. An empty CliOptions is then returned, so the caller still runs its own check.
    const auto parsed = parseCommandLine(arguments);
    EXPECT_TRUE(std::holds_alternative<CliOptions>(parsed)) << arguments.join(u' ').toStdString();
    return std::holds_alternative<CliOptions>(parsed) ? std::get<CliOptions>(parsed) : CliOptions();
}

} // namespace

// The files' dates and sizes are read exactly when something of the job uses them.
TEST(ListingOptionsOf, FileStatusIsReadWhenTheJobUsesIt)
{
    const struct {
        const char* what;
        QStringList arguments;
        // Whether listingOptionsOf must set fileStatus for these arguments.
        bool fileStatus;
    } cases[] = {
        {"a plain prefix", {u"--prefix"_s, u"new_"_s}, false},
        {"the given date", {u"--prefix"_s, u"{YYYY-MM-DD}"_s, u"--prefix-date"_s, u"given"_s}, false},
        {"filters and descent", {u"--only-ext"_s, u"jpg"_s, u"--type"_s, u"JPEG"_s, u"-r"_s, u"--long-names"_s}, false},
        {"sort by name, reversed", {u"--sort"_s, u"name"_s, u"--reverse"_s}, false},
        {"the prefix's creation date", {u"--prefix-date"_s, u"created"_s}, true},
        {"the suffix's modification date", {u"--suffix-date"_s, u"modified"_s}, true},
        {"sort by creation date", {u"--sort"_s, u"created"_s}, true},
        {"sort by modification date", {u"--sort"_s, u"modified"_s}, true},
        {"sort by size", {u"--sort"_s, u"size"_s}, true},
        {"capture dates", {u"--exif-date"_s}, true},
        {"the JSON report, which shows them", {u"--json"_s}, true},
    };
    // Each list gets the path argument p appended, so every case parses as a run over one path.
    for (const auto& c : cases)
        EXPECT_EQ(listingOptionsOf(optionsOf(c.arguments + QStringList{u"p"_s})).fileStatus, c.fileStatus) << c.what;
}

TEST(ListingOptionsOf, NameFiltersHiddenEntriesAndDepth)
{
    // --include given as two words and as --include=*.png both land in includeGlobs, in the order
    // given.
    const ListingOptions listing = listingOptionsOf(optionsOf(
        {u"--include"_s, u"*.jpg"_s, u"--include=*.png"_s, u"--exclude"_s, u"draft*"_s, u"--include-re"_s, u"^IMG"_s,
         u"--exclude-re"_s, u"~$"_s, u"--match-case"_s, u"--hidden"_s, u"--max-depth"_s, u"2"_s, u"p"_s}));
    EXPECT_EQ(listing.names, (NameFilters{.includeGlobs = {u"*.jpg"_s, u"*.png"_s},
                                          .excludeGlobs = {u"draft*"_s},
                                          .includePatterns = {u"^IMG"_s},
                                          .excludePatterns = {u"~$"_s},
                                          .considerCase = true}));
    EXPECT_TRUE(listing.hidden);
    EXPECT_EQ(listing.maxDepth, 2);
    // A bare path must give a ListingOptions equal to one with every field at its default and
    // fileStatus false.
    EXPECT_EQ(listingOptionsOf(optionsOf({u"p"_s})), ListingOptions{.fileStatus = false});
}
