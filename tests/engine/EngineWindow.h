// EngineWindow: the main window's controls in memory, connected to an engine as its outlets.
#pragma once

#include "engine/VOKApplication.h"
#include "platform/MemoryControls.h"
#include "tests/engine/TestBundle.h"

#include <gtest/gtest.h>

#include <memory>

/// Every control the engine reads or writes, with the pop-ups holding the titles the window has.
struct EngineWindow {
    MemoryTextField progress_label_super, progress_label, source_folder, preview_name;
    MemoryButton stop_progress, update_preview, update{MemoryButton::OffState, false}, rename{MemoryButton::OffState, true};
    MemoryProgressIndicator theIndicator;
    MemoryTableDataSource table;
    MemoryTableView fileTable{&table};

    MemoryTextField prefix, prefix_start_num{QStringLiteral("1")}, prefix_ai_counter{QStringLiteral("1")},
        prefix_add_leading_zeros_min{QStringLiteral("0")};
    MemoryButton prefix_add_leading_zeros, inc_original_name{MemoryButton::OnState};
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
    MemoryPopUpButton extension_popup{{QStringLiteral("jpg"), QStringLiteral(".png")}, 0};

    static QStringList dateChoices();
    static QStringList caseNames();
    /// Makes the controls the engine's outlets.
    void connect(VOKApplication& app);
    /// Sets a text field's text and posts the notification an edit posts.
    static void edit(MemoryTextField& field, const QString& text);
};

/// An engine made from the standard test bundle, connected to an EngineWindow.
class EngineTest : public testing::Test {
protected:
    EngineTest() : bundle_(TestBundle::standard()), app(bundle_->bundle()) { window.connect(app); }

    /// Adds rows to the table: each an included file of `location` with the given name.
    void addRows(const QStringList& names, const QString& location = QStringLiteral("/p/"));
    /// makeReplacementNames over the table's rows with plain progress texts.
    ItemRecords nameAll(qint32 prefixChoice = 1, qint32 suffixChoice = 1, bool skippedAdvance = false);

    std::unique_ptr<TestBundle> bundle_;
    VOKApplication app;
    EngineWindow window;
};
