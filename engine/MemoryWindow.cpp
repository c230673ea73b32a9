/*
 * Gives the headless window the items of its pop-ups and points the engine's outlets at its own
 * controls.
 */
#include "engine/MemoryWindow.h"

// The list order gives the pop-ups' indices 0 to 2, so reordering it changes which date a saved
// index picks.
QStringList MemoryWindow::dateChoices()
{
    return {QStringLiteral("Given date"), QStringLiteral("Creation date"), QStringLiteral("Modification date")};
}

QStringList MemoryWindow::caseNames()
{
    return {QStringLiteral("UPPERCASE"), QStringLiteral("lowercase"), QStringLiteral("Title Case"),
            QStringLiteral("Sentence case")};
}

QStringList MemoryWindow::extensionChoices()
{
    return {QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("txt")};
}

// Assigns each of the engine's outlet pointers the address of the matching member, so the engine
// then reads and writes these controls directly. The pointers are not cleared anywhere here, so
// the window must stay alive for as long as the engine uses them. Calling this again with another
// window repoints them all.
void MemoryWindow::connect(VOKApplication& a)
{
    a.progress_label_super = &progress_label_super;
    a.progress_label = &progress_label;
    a.stop_progress = &stop_progress;
    a.theIndicator = &theIndicator;
    a.update_preview = &update_preview;
    // The engine gets only the table view; the data source `table` is not handed over itself but
    // sits behind the view, which was built over it.
    a.fileTable = &fileTable;
    a.source_folder = &source_folder;
    a.prefix = &prefix;
    a.prefix_start_num = &prefix_start_num;
    a.prefix_ai_counter = &prefix_ai_counter;
    a.prefix_add_leading_zeros = &prefix_add_leading_zeros;
    a.prefix_add_leading_zeros_min = &prefix_add_leading_zeros_min;
    a.prefix_date_to_use = &prefix_date_to_use;
    a.inc_original_name = &inc_original_name;
    a.search_1 = &search_1;
    a.replace_1 = &replace_1;
    a.snr_type_1 = &snr_type_1;
    a.snr_consider_case_1 = &snr_consider_case_1;
    a.trim_start = &trim_start;
    a.trim_end = &trim_end;
    a.change_case = &change_case;
    a.the_case = &the_case;
    a.orig_strip_diacriticals = &orig_strip_diacriticals;
    a.suffix = &suffix;
    a.suffix_start_num = &suffix_start_num;
    a.suffix_ai_counter = &suffix_ai_counter;
    a.suffix_add_leading_zeros = &suffix_add_leading_zeros;
    a.suffix_add_leading_zeros_min = &suffix_add_leading_zeros_min;
    a.suffix_date_to_use = &suffix_date_to_use;
    a.extension_matrix = &extension_matrix;
    a.extension = &extension;
    a.extension_popup = &extension_popup;
    a.ext_case = &ext_case;
    a.preview_name = &preview_name;
    a.update = &update;
    a.rename = &rename;
}
