// EngineWindow: the in-memory window for engine tests, and an engine connected to it.
#pragma once

#include "engine/VOKApplication.h"
#include "engine/MemoryWindow.h"
#include "tests/engine/TestBundle.h"

#include <gtest/gtest.h>

#include <memory>

/// The in-memory window, and the edits a user makes in it.
struct EngineWindow : MemoryWindow {
    /// Sets a text field's text and posts the notification an edit posts.
    static void edit(MemoryTextField& field, const QString& text);
};

/// Included file rows of the folder "/p/" with the given names, dated at 0.
ItemRecords rowsNamed(const QStringList& names);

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
