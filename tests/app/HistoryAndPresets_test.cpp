// The window's Undo, History dialog and Presets menu, offscreen, over real folders, with the
// journals and presets in folders of the test's own.
#include "app/HistoryDialog.h"
#include "app/PresetMenu.h"
#include "app/StepListEditor.h"
#include "batch/BatchApply.h"
#include "batch/BatchPlan.h"
#include "engine/RulePresets.h"
#include "platform/FileSystem.h"
#include "tests/app/WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

// Fixture over the window fixture that adds a second temporary folder standing for files another
// program renames into the same journals, plus helpers to rename in the window, rename there, and
// read names and batch ids.
class HistoryAndPresetsTest : public WindowFixture {
protected:
    // Each test starts with no saved presets, so the Presets menu later lists exactly the ones the
    // test saved.
    HistoryAndPresetsTest() { QDir(RulePresets::standard().folder()).removeRecursively(); }

    // Renames the files of the window's folder with prefix `prefix`, in the window.
    void renameInWindow(const QString& prefix)
    {
        // The window's steps run in this order: choose the folder, set the prefix, refresh the
        // preview, compute new names, then rename. Each job is awaited before the next starts, and
        // a failure ends the helper at once.
        ASSERT_TRUE(awaitJob(layer->chooseFolder(folder())));
        ui().prefix->setText(prefix);
        layer->refreshPreview();
        ASSERT_TRUE(awaitJob(layer->updateNames()));
        ASSERT_TRUE(awaitJob(layer->renameItems()));
        // Journals are named by the millisecond: a batch after this one comes later.
        QThread::msleep(2);
    }

    // A batch of another program (the command line, another window) in the same journals.
    QString renameElsewhere(const QString& name, const QString& newName)
    {
        // Creates an empty file under `name` in the other folder, so the batch has something to
        // move.
        QFile file(elsewhere_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        const BatchRow row{true, name, newName, elsewhere_.path() + u'/'};
        // A one-row plan is applied straight through the batch layer, not the window, but into the
        // same journal store. So the window's history sees it while the window's own Undo must not
        // claim it.
        const BatchResult applied = applyBatch(planBatch(QList<BatchRow>{row}), moveWithinFolder, journalStore());
        EXPECT_TRUE(applied.error.isEmpty()) << qPrintable(applied.error);
        QThread::msleep(2);
        // The journal path lets tests match it against dialog rows or undo it directly.
        return applied.journal;
    }

    // Sorted by name and limited to files, so it compares stably with literal lists.
    QStringList namesElsewhere() const { return QDir(elsewhere_.path()).entryList(QDir::Files, QDir::Name); }

    // The id shown in the Undo tooltip, the status line and the history table is derived from the
    // journal path.
    QString batchOf(const QString& journal) const { return JournalStore::batchId(journal); }

private:
    // Kept apart from folder(), so a batch here never touches the window's files.
    QTemporaryDir elsewhere_;
};

} // namespace

// Undo takes back the batch this window applied, not the newest of any folder, says which in
// its tooltip and the status line, and is off while there is none.
TEST_F(HistoryAndPresetsTest, UndoTakesBackTheWindowsOwnBatchAndSaysWhich)
{
    // At this point a batch exists in the journals, but the window has applied none of its own.
    renameElsewhere(u"before"_s, u"before-renamed"_s);
    ASSERT_FALSE(ui().undo->isEnabled()) << "a batch of another program is not the window's to undo";
    ASSERT_FALSE(ui().action_undo->isEnabled());
    // With no batch of its own, undoLastRename gives false instead of starting a job.
    EXPECT_FALSE(layer->undoLastRename());

    makeFiles({u"a.txt"_s, u"b.txt"_s});
    renameInWindow(u"w_"_s);
    // The journal of the window's batch is kept for the checks below.
    const QString windowBatch = layer->undoableJournal();
    ASSERT_FALSE(windowBatch.isEmpty());
    // This makes the other program's batch the newest, so Undo must pick by owner, not by age.
    renameElsewhere(u"x"_s, u"y"_s);

    EXPECT_TRUE(ui().undo->isEnabled());
    EXPECT_TRUE(ui().undo->toolTip().contains(batchOf(windowBatch))) << qPrintable(ui().undo->toolTip());
    ASSERT_TRUE(awaitJob(layer->undoLastRename()));

    EXPECT_EQ(namesOnDisk(), (QStringList{u"a.txt"_s, u"b.txt"_s}));
    // The other folder keeps both renames, the older one and the one made after the window's
    // batch.
    EXPECT_EQ(namesElsewhere(), (QStringList{u"before-renamed"_s, u"y"_s})) << "the newer batch elsewhere stays";
    EXPECT_TRUE(ui().progress_label->text().contains(batchOf(windowBatch))) << qPrintable(ui().progress_label->text());
    EXPECT_FALSE(ui().undo->isEnabled());
    EXPECT_FALSE(ui().undo->toolTip().contains(batchOf(windowBatch)));
    EXPECT_TRUE(layer->undoableJournal().isEmpty());
}

// The History dialog lists every batch; the one chosen shows, before anything moves, which
// items go back and which stay and why; Undo Batch takes back that one, an older batch too.
TEST_F(HistoryAndPresetsTest, TheHistoryDialogShowsWhatAnUndoWillDoAndUndoesTheBatchChosen)
{
    makeFiles({u"a.txt"_s, u"b.txt"_s});
    renameInWindow(u"w_"_s);
    const QString older = layer->undoableJournal();
    const QString newer = renameElsewhere(u"x"_s, u"y"_s);
    // Moving w_b.txt by hand means no name of b's undo row exists any more. That row must then say
    // it stays, while a's row can still go back.
    ASSERT_TRUE(QFile::rename(folder() + u"/w_b.txt"_s, folder() + u"/moved.txt"_s));

    HistoryDialog* dialog = layer->showHistory();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Rows run newest first: row 0 is the other program's batch and row 1 is the window's.
    ASSERT_EQ(dialog->batches().size(), 2);
    EXPECT_EQ(dialog->batchTable().rowCount(), 2);
    EXPECT_EQ(dialog->batches()[0].journal, newer);
    EXPECT_EQ(dialog->batchTable().item(0, 0)->text(), batchOf(newer));
    // Column 2 holds the item count and column 4 the folder, with its trailing slash.
    EXPECT_EQ(dialog->batchTable().item(1, 2)->text(), u"2"_s) << "its items";
    EXPECT_EQ(dialog->batchTable().item(1, 4)->text(), folder() + u'/');
    EXPECT_FALSE(dialog->undoButton().isEnabled()) << "nothing chosen yet";

    // Choosing row 1 only fills the undo table: column 0 is the name to restore, column 1 the
    // current name, and column 2 the reason a row stays.
    dialog->choose(1);
    ASSERT_EQ(dialog->undoTable().rowCount(), 2);
    EXPECT_EQ(dialog->undoTable().item(0, 0)->text(), folder() + u"/a.txt"_s);
    EXPECT_EQ(dialog->undoTable().item(0, 1)->text(), folder() + u"/w_a.txt"_s);
    EXPECT_EQ(dialog->undoTable().item(1, 0)->text(), folder() + u"/b.txt"_s);
    EXPECT_TRUE(dialog->undoTable().item(1, 2)->text().contains(u"none of the names"_s))
        << qPrintable(dialog->undoTable().item(1, 2)->text());
    EXPECT_EQ(namesOnDisk(), (QStringList{u"moved.txt"_s, u"w_a.txt"_s})) << "choosing moves nothing";
    ASSERT_TRUE(dialog->undoButton().isEnabled());

    dialog->undoButton().click();
    // The click starts the job itself, so awaitJob is handed true.
    EXPECT_TRUE(awaitJob(true)) << "an item went back";
    EXPECT_NE(window->findChild<QMessageBox*>(u"undo_problems"_s), nullptr) << "the user is told what stays";

    EXPECT_EQ(namesOnDisk(), (QStringList{u"a.txt"_s, u"moved.txt"_s}));
    EXPECT_EQ(namesElsewhere(), (QStringList{u"y"_s}));
    // Because one item stayed, the window's undoable journal becomes the partly undone one, and
    // the rest can be tried again later.
    EXPECT_EQ(layer->undoableJournal(), JournalStore::partlyUndonePath(older))
        << "the rest can be undone once the way is clear";
}

// After a batch is undone, its history entry offers nothing: the undo table is empty and the
// button stays off.
TEST_F(HistoryAndPresetsTest, AnUndoneBatchCannotBeUndoneFromTheHistory)
{
    const QString journal = renameElsewhere(u"x"_s, u"y"_s);
    ASSERT_TRUE(awaitJob(layer->undoBatch(journal)));
    ASSERT_EQ(namesElsewhere(), (QStringList{u"x"_s}));

    HistoryDialog* dialog = layer->showHistory();
    dialog->choose(0);
    EXPECT_EQ(dialog->undoTable().rowCount(), 0);
    EXPECT_FALSE(dialog->undoButton().isEnabled());
}

// Saved from the window's controls and loaded back into them, a preset gives the same rules;
// the menu lists the presets and the last one used.
TEST_F(HistoryAndPresetsTest, ThePresetsMenuSavesLoadsAndDeletesTheWholeRuleSet)
{
    // Every rule control is set away from its default, steps included, so the round trip covers
    // the whole rule set.
    ui().prefix->setText(u"«#»_"_s);
    ui().prefix_start_num->setText(u"5"_s);
    ui().suffix->setText(u" copy"_s);
    ui().change_case->setChecked(true);
    ui().the_case->setCurrentIndex(2);
    ui().extension_matrix_case->setChecked(true);
    ui().ext_case->setCurrentIndex(1);
    ui().skip_taken->setChecked(true);
    layer->stepList().setSteps({InsertStep{1, u"-"_s}, FindStep{u"a"_s, u"b"_s}});
    const RenameRules saved = layer->currentRules();

    PresetMenu& presets = layer->presetMenu();
    // save, load and remove return nullopt on success and a message otherwise.
    ASSERT_EQ(presets.save(u"trip"_s), std::nullopt);
    EXPECT_TRUE(QFile::exists(RulePresets::standard().pathOf(u"trip"_s)));

    ui().prefix->clear();
    ui().change_case->setChecked(false);
    ui().extension_matrix_keep->setChecked(true);
    ui().skip_taken->setChecked(false);
    layer->stepList().setSteps({});
    // Guards that the load below actually has something to restore.
    ASSERT_NE(layer->currentRules(), saved);

    ASSERT_EQ(presets.load(u"trip"_s), std::nullopt);
    EXPECT_EQ(layer->currentRules(), saved);
    EXPECT_EQ(layer->stepList().steps(), saved.oldName.steps);

    // The menu rebuilds its entries when about to show, so the signal is emitted by hand before
    // reading them.
    Q_EMIT presets.menu().aboutToShow();
    const QMenu* load = presets.menu().findChild<QMenu*>(u"menu_load_preset"_s);
    ASSERT_NE(load, nullptr);
    // Exactly one entry, since the fixture emptied the preset folder.
    ASSERT_EQ(load->actions().size(), 1);
    EXPECT_EQ(load->actions()[0]->text(), u"trip"_s);
    EXPECT_TRUE(presets.menu().findChild<QAction*>(u"action_last_preset"_s)->text().contains(u"trip"_s));

    ASSERT_EQ(presets.remove(u"trip"_s), std::nullopt);
    Q_EMIT presets.menu().aboutToShow();
    // After the delete, the load submenu is rebuilt empty and disabled.
    EXPECT_TRUE(load->actions().isEmpty());
    EXPECT_FALSE(load->isEnabled());
}

TEST_F(HistoryAndPresetsTest, APresetThatDoesNotReadSaysWhereAndChangesNoRule)
{
    ui().prefix->setText(u"kept_"_s);
    const RenameRules before = layer->currentRules();
    // The fixture removed the folder, so it must be made before writing the bad preset.
    QDir().mkpath(RulePresets::standard().folder());
    QFile file(RulePresets::standard().pathOf(u"bad"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\n  \"prefix\": {\n    \"text\": 3\n  }\n}\n");
    file.close();

    const auto problem = layer->presetMenu().load(u"bad"_s);

    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains(file.fileName())) << qPrintable(*problem);
    EXPECT_TRUE(problem->contains(u"line 3"_s)) << qPrintable(*problem);
    // A preset that fails to read leaves the current rules exactly as they were.
    EXPECT_EQ(layer->currentRules(), before);
    const auto* box = window->findChild<QMessageBox*>(u"preset_problem"_s);
    ASSERT_NE(box, nullptr) << "the user is told";
    EXPECT_EQ(box->text(), *problem);
    // A name that climbs out of the preset folder is refused with a problem message.
    EXPECT_TRUE(layer->presetMenu().save(u"../outside"_s).has_value());
    EXPECT_FALSE(QFile::exists(RulePresets::standard().folder() + u"../outside.json"_s));
}
