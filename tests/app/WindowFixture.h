// WindowFixture: the real window, its script layer and an engine, on Qt's offscreen platform.
#pragma once

#include "app/ItemTableModel.h"
#include "app/MainWindow.h"
#include "app/WindowScriptLayer.h"
#include "engine/VOKApplication.h"
#include "tests/engine/TestBundle.h"

#include "ui_MainWindow.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

/// A window over a fresh engine, a temporary folder of files to rename and a journal folder of
/// its own, and preferences of its own.
class WindowFixture : public ::testing::Test {
protected:
    WindowFixture();
    /// The same window, its engine running the scripts of `scripts`.
    explicit WindowFixture(std::unique_ptr<TestBundle> scripts);
    ~WindowFixture() override;

    /// Creates each file (with its name as content) in the temporary folder.
    void makeFiles(const QStringList& names);
    /// A new folder of `count` empty files on tmpfs (/dev/shm, else the temporary folder),
    /// made quickly, and removed with the fixture.
    QString makeLargeFolder(int count);
    /// Waits for the job that a call of the window started (`started`: what the call returned)
    /// by running the event loop until jobFinished, a minute at most. The job's outcome; false
    /// at once when no job started, and a test failure when it did not end in time.
    bool awaitJob(bool started);
    /// The names in the temporary folder, sorted.
    QStringList namesOnDisk() const;
    /// The "original" of every row, in table order.
    QStringList originals() const;
    /// The "new" of every row, in table order.
    QStringList newNames() const;
    /// A column's shown text at `row`.
    QString shown(int row, int column) const;

    QString folder() const { return files_.path(); }
    JournalStore journalStore() const { return JournalStore(journals_.path()); }
    Ui::MainWindow& ui() { return window->ui(); }
    ItemTableModel& table() { return layer->table(); }

    std::unique_ptr<TestBundle> bundle;
    std::unique_ptr<VOKApplication> engine;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowScriptLayer> layer;

private:
    QTemporaryDir preferences_;
    QTemporaryDir files_;
    QTemporaryDir journals_;
    std::unique_ptr<QTemporaryDir> large_;
};
