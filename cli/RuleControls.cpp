/*
 * Lets the command line drive the naming engine through the same controls the window gives it. The
 * constructor hands the engine a pointer to each in-memory control, and fill writes the
 * command-line options into those controls as text, states and selections. The engine then reads
 * them as it would read the window's, so the constructor must run before fill, and the object must
 * outlive any naming or preview.
 */
#include "cli/RuleControls.h"

#include "cli/AsciiPlaceholders.h"
#include "engine/VOKApplication.h"

namespace {

const QStringList caseTitles = {QStringLiteral("UPPERCASE"), QStringLiteral("lowercase"), QStringLiteral("Title Case"),
                                QStringLiteral("Sentence case")};
const QStringList dateTitles = {QStringLiteral("Given date"), QStringLiteral("Creation date"),
                                QStringLiteral("Modification date")};

// The rows of the extension matrix.
enum ExtensionRow { KeepExtension = 0, TypedExtension = 1, ExtensionCase = 3 };

// Maps a flag to the on or off state of a button.
int checkState(bool on)
{
    return on ? Button::OnState : Button::OffState;
}

} // namespace

RuleControls::RuleControls(VOKApplication& engine)
    : engine_(engine),
      prefixDate_(dateTitles), suffixDate_(dateTitles), theCase_(caseTitles), extensionCase_(caseTitles)
{
    // Each outlet keeps the address of a member, which is why copying is deleted: a copy's
    // controls would not be the ones the engine reads.
    engine.progress_label_super = &progressSuper;
    engine.progress_label = &progressLine;
    engine.stop_progress = &stop_;
    engine.update_preview = &updatePreview_;
    engine.fileTable = &tableView_;
    engine.source_folder = &sourceFolder_;
    engine.prefix = &prefix_;
    engine.prefix_start_num = &prefixStart_;
    engine.prefix_ai_counter = &prefixStep_;
    engine.prefix_add_leading_zeros = &prefixZeros_;
    engine.prefix_add_leading_zeros_min = &prefixZerosMin_;
    engine.prefix_date_to_use = &prefixDate_;
    engine.inc_original_name = &includeOriginal_;
    engine.search_1 = &search_;
    engine.replace_1 = &replace_;
    engine.snr_type_1 = &searchType_;
    engine.snr_consider_case_1 = &considerCase_;
    engine.trim_start = &trimStart_;
    engine.trim_end = &trimEnd_;
    engine.change_case = &changeCase_;
    engine.the_case = &theCase_;
    engine.orig_strip_diacriticals = &stripDiacritics_;
    engine.suffix = &suffix_;
    engine.suffix_start_num = &suffixStart_;
    engine.suffix_ai_counter = &suffixStep_;
    engine.suffix_add_leading_zeros = &suffixZeros_;
    engine.suffix_add_leading_zeros_min = &suffixZerosMin_;
    engine.suffix_date_to_use = &suffixDate_;
    engine.extension_matrix = &extensionMatrix_;
    engine.extension = &extension_;
    engine.extension_popup = &extensionPopup_;
    engine.ext_case = &extensionCase_;
    engine.preview_name = &previewName_;
    engine.update = &update_;
    engine.rename = &rename_;
}

void RuleControls::fill(const CliOptions& options)
{
    const auto number = [](qint32 n) { return QString::number(n); };
    // Only the first path fills the source folder; with no path it is left empty.
    sourceFolder_.setStringValue(options.paths.value(0));

    prefix_.setStringValue(expandAsciiPlaceholders(options.prefix.text, engine_));
    prefixStart_.setStringValue(number(options.prefix.start));
    prefixStep_.setStringValue(number(options.prefix.step));
    // A leading-zeros minimum turns the box on and sets the width; without one the box is off and
    // the width field reads 0.
    prefixZeros_.setState(checkState(options.prefix.zeros.has_value()));
    prefixZerosMin_.setStringValue(number(options.prefix.zeros.value_or(0)));
    // The popup's items follow dateTitles, and its index is the date option's value less one.
    prefixDate_.selectItemAtIndex(int(options.prefix.date) - 1);

    includeOriginal_.setState(checkState(options.includeOriginal));
    search_.setStringValue(options.find);
    replace_.setStringValue(options.replace);
    // A regex search selects column 1 of the search-type matrix; any other search selects column
    // 0.
    searchType_.selectCell(0, options.regex ? 1 : 0);
    considerCase_.setState(checkState(options.matchCase));
    // The budget of that code: the settings', with what the command line gives in their place.
    CodeBudget budget = engine_.user_code->budget();
    // Each limit replaces only its own part of the budget, so a time limit alone keeps the stored
    // memory limit.
    budget.seconds = options.codeTimeLimit.value_or(budget.seconds);
    budget.mebibytes = options.codeMemoryLimit.value_or(budget.mebibytes);
    engine_.setCodeBudget(budget);
    trimStart_.setStringValue(number(options.trimStart));
    trimEnd_.setStringValue(number(options.trimEnd));
    changeCase_.setState(checkState(options.caseName.has_value()));
    // With no case given, the popup is asked for an empty title and change case is off.
    theCase_.selectItemWithTitle(options.caseName.value_or(QString()));
    stripDiacritics_.setState(checkState(options.stripDiacritics));

    suffix_.setStringValue(expandAsciiPlaceholders(options.suffix.text, engine_));
    suffixStart_.setStringValue(number(options.suffix.start));
    suffixStep_.setStringValue(number(options.suffix.step));
    suffixZeros_.setState(checkState(options.suffix.zeros.has_value()));
    suffixZerosMin_.setStringValue(number(options.suffix.zeros.value_or(0)));
    suffixDate_.selectItemAtIndex(int(options.suffix.date) - 1);

    // One matrix row says what happens to the extension; a new extension and a case change
    // together become the new extension in that case.
    extensionCase_.selectItemWithTitle(options.extensionCase.value_or(QString()));
    // A typed extension is given its case here through the engine's changeCase, so only the typed
    // row is selected; a case alone selects the case row, and neither option keeps the extension.
    if (options.extension) {
        const QString typed = options.extensionCase ? engine_.changeCase(*options.extension, *options.extensionCase)
                                                    : *options.extension;
        extension_.setStringValue(typed);
        extensionMatrix_.selectCell(TypedExtension, 0);
    } else {
        extensionMatrix_.selectCell(options.extensionCase ? ExtensionCase : KeepExtension, 0);
    }
}
