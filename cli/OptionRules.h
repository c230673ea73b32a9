// OptionRules: what nominex-cli's options ask of the pipeline, as its typed inputs.
#pragma once

#include "cli/CommandLine.h"
#include "engine/RenameRules.h"
#include "items/Listing.h"

class VOKApplication;

/// The rules of the options; the ASCII placeholders of prefix and suffix become the engine's.
RenameRules renameRulesOf(const CliOptions& options, const VOKApplication& engine);

/// What the options ask the listing to gather.
ListingOptions listingOptionsOf(const CliOptions& options);

/// The re-sort the options ask for; nothing: the order of the listing (backwards with --reverse).
std::optional<RowSort> rowSortOf(const CliOptions& options);
