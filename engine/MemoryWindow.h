// MemoryWindow: every control the engine reads or writes, in memory, for headless front ends.
#pragma once

#include "engine/VOKApplication.h"
#include "platform/MemoryControls.h"

/// The main window's controls without a display: the command line and the tests drive the
/// engine through these. A new window names with the old name, counters from 1 by 1, no
/// leading zeros, the extension kept and the given date; its table is empty.
struct MemoryWindow {
    MemoryTextField progress_label_super, progress_label, source_folder, preview_name;
    MemoryButton stop_progress, update_preview, update{Button::OffState, false}, rename;
    MemoryProgressIndicator theIndicator;
    MemoryTableDataSource table;
    MemoryTableView fileTable{&table};

    MemoryTextField prefix, prefix_start_num{QStringLiteral("1")}, prefix_ai_counter{QStringLiteral("1")},
        prefix_add_leading_zeros_min{QStringLiteral("0")};
    MemoryButton prefix_add_leading_zeros, inc_original_name{Button::OnState};
    MemoryPopUpButton prefix_date_to_use{dateChoices(), 0}, suffix_date_to_use{dateChoices(), 0};
    MemoryTextField search_1, replace_1, trim_start, trim_end;
    MemoryMatrix snr_type_1{0, 0};
    MemoryButton snr_consider_case_1, change_case, orig_strip_diacriticals;
    MemoryPopUpButton the_case{caseNames(), 0}, ext_case{caseNames(), 0};
    MemoryTextField suffix, suffix_start_num{QStringLiteral("1")}, suffix_ai_counter{QStringLiteral("1")},
        suffix_add_leading_zeros_min{QStringLiteral("0")};
    MemoryButton suffix_add_leading_zeros;
    MemoryMatrix extension_matrix{0, 0};
    MemoryTextField extension;
    MemoryPopUpButton extension_popup{extensionChoices(), 0};

    /// The items of the two date pop-ups, in the order of the date choices 1 to 3.
    static QStringList dateChoices();
    /// The items of the two case pop-ups: the four case transformations.
    static QStringList caseNames();
    /// The items of the extension pop-up.
    static QStringList extensionChoices();

    /// Makes these controls the engine's outlets; the window must outlive that use.
    void connect(VOKApplication& app);
};
