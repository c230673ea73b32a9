// WindowOutlets: the window's controls as the engine sees them, wired to its outlet fields.
#pragma once

#include "app/QtControls.h"

class ItemTableModel;
class VOKApplication;

namespace Ui {
class MainWindow;
}

/// One adapter for every control the engine names, over the widgets of the interface file.
/// The adapters refer to themselves in their signal connections, so they never move.
struct WindowOutlets {
    WindowOutlets(Ui::MainWindow& ui, ItemTableModel& table);
    WindowOutlets(const WindowOutlets&) = delete;
    WindowOutlets& operator=(const WindowOutlets&) = delete;

    /// Points the engine's outlet fields at these controls.
    void connect(VOKApplication& engine);
    /// Clears the engine's outlet fields, so it never reaches a control that is gone.
    void disconnect(VOKApplication& engine);

    QtLabel progress_label_super;
    QtLabel progress_label;
    QtButton stop_progress;
    QtProgressIndicator theIndicator;
    QtButton update_preview;
    QtTableView fileTable;
    QtTextField source_folder;

    QtTextField prefix;
    QtTextField prefix_start_num;
    QtTextField prefix_ai_counter;
    QtButton prefix_add_leading_zeros;
    QtTextField prefix_add_leading_zeros_min;
    QtPopUpButton prefix_date_to_use;
    QtButton inc_original_name;
    QtTextField search_1;
    QtTextField replace_1;
    QtMatrix snr_type_1;
    QtButton snr_consider_case_1;
    QtTextField trim_start;
    QtTextField trim_end;
    QtButton change_case;
    QtPopUpButton the_case;
    QtButton orig_strip_diacriticals;
    QtTextField suffix;
    QtTextField suffix_start_num;
    QtTextField suffix_ai_counter;
    QtButton suffix_add_leading_zeros;
    QtTextField suffix_add_leading_zeros_min;
    QtPopUpButton suffix_date_to_use;
    QtMatrix extension_matrix;
    QtTextField extension;
    QtPopUpButton extension_popup;
    QtPopUpButton ext_case;
    QtTextField preview_name;

    QtButton update;
    QtButton rename;

private:
    void wire(VOKApplication& engine, bool connected);
};
