// The window over a million rows: sorting them from a header, dragging one row across all of
// them, drawing a screenful, Update through the window's worker, and how long the window goes
// without answering while it lists and names a folder of a million files.
#include "app/ItemTableModel.h"
#include "app/MainWindow.h"
#include "app/QtControls.h"
#include "app/WindowScriptLayer.h"
#include "engine/VOKApplication.h"

#include "ui_MainWindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int millionRows = 1000000;

// `count` rows in folders of 1,000, in a shuffled order so that sorting has work to do.
ItemRecords makeRows(int count)
{
    std::vector<int> numbers(count);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(7));
    ItemRecords rows;
    rows.reserve(count);
    for (int n : numbers) {
        ItemRecord row;
        row.original = u"IMG_%1.JPG"_s.arg(n);
        row.location = u"/home/user/Pictures/Import %1/"_s.arg(n / 1000);
        row.creation = Date{200000000.0 + n * 60.0};
        row.modification = row.creation;
        row.size = quint32(n * 37 % 5000000);
        rows.append(row);
    }
    return rows;
}

const ItemRecords& millionShuffledRows()
{
    static const ItemRecords rows = makeRows(millionRows);
    return rows;
}

// A list of its own, as the table holds after a listing, not one shared with the fixture.
ItemRecords ownCopy(const ItemRecords& rows)
{
    return ItemRecords(rows.begin(), rows.end());
}

void labelRows(benchmark::State& state)
{
    state.SetLabel("1,000,000 rows");
}

// The window as a user has it in front of them: the engine, the main window and its table, shown.
struct ShownWindow {
    VOKApplication engine;
    MainWindow window;
    QTemporaryDir journals;
    WindowScriptLayer layer{engine, window, JournalStore(journals.path())};

    ShownWindow()
    {
        window.show();
        QCoreApplication::processEvents();
    }
    QTableView& fileTable() { return *window.ui().fileTable; }
    /// Runs the event loop until the live preview has named the whole table, when it is at work.
    void awaitPreview()
    {
        QEventLoop previewed;
        QObject::connect(&layer, &WindowScriptLayer::tablePreviewed, &previewed, &QEventLoop::quit);
        if (layer.previewPending())
            previewed.exec();
    }
};

// Runs the event loop until the table has drawn itself again: the moment a user sees what
// their click or drop did. Made before the click, so that no drawing is missed.
class RedrawWaiter final : public QObject {
public:
    explicit RedrawWaiter(QTableView& table) : viewport_(table.viewport()) { viewport_->installEventFilter(this); }
    ~RedrawWaiter() override { viewport_->removeEventFilter(this); }
    void await()
    {
        if (!drawn_)
            loop_.exec();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            drawn_ = true;
            loop_.quit();
        }
        return false;
    }

private:
    QWidget* viewport_;
    QEventLoop loop_;
    bool drawn_ = false;
};

// Gives the window's table a fresh list of the shuffled million rows, and waits until it is drawn.
void showShuffledRows(ShownWindow& shown)
{
    RedrawWaiter drawn(shown.fileTable());
    shown.layer.table().setRecords(ownCopy(millionShuffledRows()));
    drawn.await();
}

// A click on the title of `column` in every iteration, over a fresh copy of the shuffled rows:
// the window's own sort (a second click sorts the other way, just as much work), the table
// taking the new order and drawing it.
void sortMillionRows(benchmark::State& state, int column)
{
    ShownWindow shown;
    QHeaderView* header = shown.fileTable().horizontalHeader();
    for (auto _ : state) {
        state.PauseTiming();
        showShuffledRows(shown);
        state.ResumeTiming();
        RedrawWaiter drawn(shown.fileTable());
        Q_EMIT header->sectionClicked(column); // as a click on the column's title emits it
        drawn.await();
    }
    labelRows(state);
}

void BM_SortByName(benchmark::State& state)
{
    sortMillionRows(state, ItemTableModel::OriginalColumn);
}

void BM_SortBySize(benchmark::State& state)
{
    sortMillionRows(state, ItemTableModel::SizeColumn);
}

// The first row, selected, dropped below the last one in every iteration: what the table does
// with the drop, and its drawing afterwards.
void BM_DragFirstRowToTheEnd(benchmark::State& state)
{
    ShownWindow shown;
    ItemTableModel& model = shown.layer.table();
    QTableView& table = shown.fileTable();
    showShuffledRows(shown);
    for (auto _ : state) {
        state.PauseTiming();
        shown.awaitPreview(); // the last drop's preview: a user drags again a moment later
        table.selectRow(0);
        state.ResumeTiming();
        RedrawWaiter drawn(table);
        std::unique_ptr<QMimeData> data(model.mimeData(table.selectionModel()->selectedIndexes()));
        model.dropMimeData(data.get(), Qt::MoveAction, -1, 0, QModelIndex());
        drawn.await();
    }
    labelRows(state);
}

void BM_DrawAScreenful(benchmark::State& state)
{
    ItemTableModel model;
    model.setRecords(millionShuffledRows());
    QTableView view;
    view.setModel(&model);
    view.resize(1200, 800);
    view.show();
    int top = 0;
    for (auto _ : state) {
        view.scrollTo(model.index(top, 0), QAbstractItemView::PositionAtTop);
        benchmark::DoNotOptimize(view.viewport()->grab());
        top = (top + 499979) % millionRows;
    }
    labelRows(state);
}

// Runs the event loop until the job that `started` says a call of the window began has ended.
void awaitJob(WindowScriptLayer& layer, bool started)
{
    if (!started)
        return;
    QEventLoop loop;
    QObject::connect(&layer, &WindowScriptLayer::jobFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

// The whole Update of the window: the naming on the worker thread, the plan that marks each
// row (whose items do not exist here, so every row is refused), and the table taking both.
void BM_UpdateThroughTheWindow(benchmark::State& state)
{
    ShownWindow shown;
    shown.window.ui().prefix->setText(u"«YYYY-MM-DD»_«#»_"_s);
    shown.window.ui().prefix_add_leading_zeros->setChecked(true);
    shown.layer.table().setRecords(millionShuffledRows());
    for (auto _ : state)
        awaitJob(shown.layer, shown.layer.updateNames());
    labelRows(state);
}

// The live preview at 100,000 rows: a keystroke in the prefix, and the time until the rows on
// screen show the names of the new rules. `typedBefore` keystrokes come first, 30 ms apart as a
// quick typist's, each starting a preview that the next one stops; the time runs from the last.
void previewAfterKeystrokes(benchmark::State& state, int typedBefore)
{
    ShownWindow shown;
    shown.window.ui().prefix_add_leading_zeros->setChecked(true);
    {
        QEventLoop previewed;
        QObject::connect(&shown.layer, &WindowScriptLayer::tablePreviewed, &previewed, &QEventLoop::quit);
        shown.layer.table().setRecords(ownCopy(makeRows(100000)));
        shown.layer.refreshPreview();
        previewed.exec();
    }
    QLineEdit* prefix = shown.window.ui().prefix;
    int typed = 0;
    double longest = 0;
    for (auto _ : state) {
        for (int i = 0; i < typedBefore; ++i) {
            prefix->setText(u"«#»_%1_"_s.arg(++typed));
            QElapsedTimer gap;
            gap.start();
            while (gap.elapsed() < 30)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        QEventLoop shownRows;
        QObject::connect(&shown.layer, &WindowScriptLayer::shownRowsPreviewed, &shownRows, &QEventLoop::quit);
        QElapsedTimer sinceKeystroke;
        sinceKeystroke.start();
        prefix->setText(u"«#»_%1_"_s.arg(++typed));
        shownRows.exec();
        const double seconds = double(sinceKeystroke.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        longest = std::max(longest, seconds * 1000);
        // The next keystroke comes once the whole table is named, or while it is being named.
        if (typedBefore == 0)
            shown.awaitPreview();
    }
    state.counters["longest_ms"] = longest;
    state.SetLabel("100,000 rows; target: the rows on screen within 50 ms");
}

void BM_LivePreviewOfOneKeystroke(benchmark::State& state)
{
    previewAfterKeystrokes(state, 0);
}

void BM_LivePreviewAfterQuickTyping(benchmark::State& state)
{
    previewAfterKeystrokes(state, 5);
}

// A folder of a million empty files on tmpfs (/dev/shm, else the temporary folder), made on
// first use and removed when the program ends.
QString millionFileFolder()
{
    static const std::unique_ptr<QTemporaryDir> folder = [] {
        const QString base = QDir(u"/dev/shm"_s).exists() ? u"/dev/shm"_s : QDir::tempPath();
        auto made = std::make_unique<QTemporaryDir>(base + u"/nominex-bench-XXXXXX"_s);
        const int at = ::open(QFile::encodeName(made->path()).constData(), O_RDONLY | O_DIRECTORY);
        char name[32];
        for (int i = 0; i < millionRows; ++i) {
            std::snprintf(name, sizeof name, "IMG_%06d.jpg", i);
            const int file = ::openat(at, name, O_CREAT | O_WRONLY, 0644);
            if (file >= 0)
                ::close(file);
        }
        ::close(at);
        return made;
    }();
    return folder->path();
}

// The time the calling thread has run, in milliseconds: what it did, without the time other
// programs had its processor.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Measures the longest time between two turns of the event loop: a zero timer runs once per
// turn, so the gap between two of its runs is how long the window could not answer. Beside it,
// the most processor time the window's thread spent in one such gap, which other load on the
// machine does not lengthen.
class LoopGapMeter {
public:
    LoopGapMeter()
    {
        ticks_.setInterval(0);
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            const double cpu = threadCpuMs();
            longest_ = std::max(longest_, sinceTick_.restart());
            longestCpu_ = std::max(longestCpu_, cpu - lastCpu_);
            lastCpu_ = cpu;
        });
        sinceTick_.start();
        lastCpu_ = threadCpuMs();
        ticks_.start();
    }
    qint64 longestMs() const { return longest_; }
    double longestCpuMs() const { return longestCpu_; }

private:
    QTimer ticks_;
    QElapsedTimer sinceTick_;
    qint64 longest_ = 0;
    double lastCpu_ = 0;
    double longestCpu_ = 0;
};

// The window lists a folder of a million files and computes their new names, as a user does
// with Choose Folder and Update; the counter is the longest the window went without answering.
void BM_ListAndNameAMillionFiles(benchmark::State& state)
{
    const QString folder = millionFileFolder();
    VOKApplication engine;
    MainWindow window;
    QTemporaryDir journals;
    WindowScriptLayer layer(engine, window, JournalStore(journals.path()));
    window.ui().prefix->setText(u"new_"_s);
    window.show();
    // The window has drawn itself once, as it has before a user can choose a folder.
    QCoreApplication::processEvents();
    qint64 longestGap = 0;
    double longestGapCpu = 0;
    qsizetype named = 0;
    for (auto _ : state) {
        const LoopGapMeter meter;
        awaitJob(layer, layer.chooseFolder(folder));
        awaitJob(layer, layer.updateNames());
        longestGap = std::max(longestGap, meter.longestMs());
        longestGapCpu = std::max(longestGapCpu, meter.longestCpuMs());
        named = layer.table().numberOfRows();
    }
    state.counters["longest_gap_ms"] = double(longestGap);
    state.counters["longest_gap_cpu_ms"] = longestGapCpu;
    state.counters["rows"] = double(named);
}

} // namespace

BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SortBySize)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DragFirstRowToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DrawAScreenful)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpdateThroughTheWindow)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_LivePreviewOfOneKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LivePreviewAfterQuickTyping)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ListAndNameAMillionFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The window starts from the rules it ships with, not from the preferences of whoever runs this.
    QTemporaryDir preferences;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferences.path());
    millionShuffledRows(); // made once, outside every timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
