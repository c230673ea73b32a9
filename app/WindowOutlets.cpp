/*
 * Builds one adapter for each control the engine names, each over a widget of the interface file,
 * and points the engine's outlet fields at those adapters or clears them. `connect` and
 * `disconnect` share the same wiring step. `disconnect` also clears the engine's table data
 * source, and it has to run before these adapters go.
 */
#include "app/WindowOutlets.h"

#include "app/ItemTableModel.h"
#include "engine/VOKApplication.h"

#include "ui_MainWindow.h"

// Members are initialized in the order they are declared in the header. The case pop-ups' loop
// takes item i to be the i-th `CaseChange`, so the items must stay in that order.
WindowOutlets::WindowOutlets(Ui::MainWindow& ui, ItemTableModel& table)
    : progress_label_super(ui.progress_label_super),
      progress_label(ui.progress_label),
      stop_progress(ui.stop_progress),
      theIndicator(ui.theIndicator),
      update_preview(ui.update_preview),
      fileTable(ui.fileTable, &table),
      source_folder(ui.source_folder),
      prefix(ui.prefix),
      prefix_start_num(ui.prefix_start_num),
      prefix_ai_counter(ui.prefix_ai_counter),
      prefix_add_leading_zeros(ui.prefix_add_leading_zeros),
      prefix_add_leading_zeros_min(ui.prefix_add_leading_zeros_min),
      prefix_date_to_use(ui.prefix_date_to_use),
      inc_original_name(ui.inc_original_name),
      search_1(ui.search_1),
      replace_1(ui.replace_1),
      // Column 0 searches literally, column 1 by pattern.
      snr_type_1({{ui.snr_type_1_literal, 0, 0}, {ui.snr_type_1_pattern, 0, 1}}),
      snr_consider_case_1(ui.snr_consider_case_1),
      trim_start(ui.trim_start),
      trim_end(ui.trim_end),
      change_case(ui.change_case),
      the_case(ui.the_case),
      orig_strip_diacriticals(ui.orig_strip_diacriticals),
      suffix(ui.suffix),
      suffix_start_num(ui.suffix_start_num),
      suffix_ai_counter(ui.suffix_ai_counter),
      suffix_add_leading_zeros(ui.suffix_add_leading_zeros),
      suffix_add_leading_zeros_min(ui.suffix_add_leading_zeros_min),
      suffix_date_to_use(ui.suffix_date_to_use),
      // Rows: keep, typed, chosen from the list, change of case.
      extension_matrix({{ui.extension_matrix_keep, 0, 0},
                        {ui.extension_matrix_typed, 1, 0},
                        {ui.extension_matrix_chosen, 2, 0},
                        {ui.extension_matrix_case, 3, 0}}),
      extension(ui.extension),
      extension_popup(ui.extension_popup),
      ext_case(ui.ext_case),
      preview_name(ui.preview_name),
      update(ui.update),
      rename(ui.rename)
{
    // The case pop-ups' titles may be translated; each item carries the name of its change,
    // which is what the engine reads.
    for (QComboBox* box : {ui.the_case, ui.ext_case})
        for (int item = 0; item < box->count(); ++item)
            box->setItemData(item, caseName(CaseChange(item)), QtPopUpButton::nameRole);
}

void WindowOutlets::connect(VOKApplication& engine)
{
    // Points each engine field at its adapter.
    wire(engine, true);
}

void WindowOutlets::disconnect(VOKApplication& engine)
{
    wire(engine, false);
    // This field is not among the wired ones; it is cleared here as well, so the engine holds no
    // pointer into the window's table.
    engine.fileTableDataSource = nullptr;
}

void WindowOutlets::wire(VOKApplication& engine, bool connected)
{
    // Sets each pointer field to the address of its adapter, or to null when disconnecting. The
    // adapter's type must convert to the field's pointer type, or the build fails.
    const auto link = [connected](auto*& field, auto& control) { field = connected ? &control : nullptr; };
    // Each engine field is listed with its adapter of the same name. A new control needs a member,
    // an initializer and a line here.
    link(engine.progress_label_super, progress_label_super);
    link(engine.progress_label, progress_label);
    link(engine.stop_progress, stop_progress);
    link(engine.theIndicator, theIndicator);
    link(engine.update_preview, update_preview);
    // This adapter wraps both the table view and the item model.
    link(engine.fileTable, fileTable);
    link(engine.source_folder, source_folder);
    link(engine.prefix, prefix);
    link(engine.prefix_start_num, prefix_start_num);
    link(engine.prefix_ai_counter, prefix_ai_counter);
    link(engine.prefix_add_leading_zeros, prefix_add_leading_zeros);
    link(engine.prefix_add_leading_zeros_min, prefix_add_leading_zeros_min);
    link(engine.prefix_date_to_use, prefix_date_to_use);
    link(engine.inc_original_name, inc_original_name);
    link(engine.search_1, search_1);
    link(engine.replace_1, replace_1);
    link(engine.snr_type_1, snr_type_1);
    link(engine.snr_consider_case_1, snr_consider_case_1);
    link(engine.trim_start, trim_start);
    link(engine.trim_end, trim_end);
    link(engine.change_case, change_case);
    link(engine.the_case, the_case);
    link(engine.orig_strip_diacriticals, orig_strip_diacriticals);
    link(engine.suffix, suffix);
    link(engine.suffix_start_num, suffix_start_num);
    link(engine.suffix_ai_counter, suffix_ai_counter);
    link(engine.suffix_add_leading_zeros, suffix_add_leading_zeros);
    link(engine.suffix_add_leading_zeros_min, suffix_add_leading_zeros_min);
    link(engine.suffix_date_to_use, suffix_date_to_use);
    link(engine.extension_matrix, extension_matrix);
    link(engine.extension, extension);
    link(engine.extension_popup, extension_popup);
    link(engine.ext_case, ext_case);
    link(engine.preview_name, preview_name);
    link(engine.update, update);
    link(engine.rename, rename);
}
