// Planning and applying 100,000 renames against the bare loop of moves, on a tmpfs fixture.
#include "batch/BatchApply.h"
#include "batch/Journal.h"
#include "platform/FileNames.h"
#include "platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int itemCount = 100000;

QString numbered(const QString& stem, int n)
{
    return stem + QString::number(n).rightJustified(6, u'0') + u".jpg"_s;
}

// A folder on /dev/shm with IMG_000001.jpg ... IMG_100000.jpg, a journal store beside it and
// one on disk, removed when the program ends.
struct Fixture {
    QString root = u"/dev/shm/nominex-batch-bench-%1/"_s.arg(getpid());
    QString items = root + u"items/"_s;
    JournalStore store{root + u"state/nominex"_s};
    QString diskRoot = QDir::tempPath() + u"/nominex-batch-bench-%1/"_s.arg(getpid());
    JournalStore diskStore{diskRoot + u"state/nominex"_s};

    Fixture()
    {
        QDir().mkpath(items);
        for (int n = 1; n <= itemCount; ++n)
            close(open(textToFileName(items + numbered(u"IMG_"_s, n)).constData(), O_WRONLY | O_CREAT, 0644));
    }
    ~Fixture()
    {
        for (const QString& folder : {root, diskRoot})
            nftw(textToFileName(folder).constData(),
                 [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

// Renumbering: every item takes the next one's number, one chain of 100,000, listed in the
// table from the first, the order in which no move could be made directly.
QList<BatchRow> renumberRows()
{
    QList<BatchRow> rows;
    for (int n = 1; n <= itemCount; ++n)
        rows.append({true, numbered(u"IMG_"_s, n), numbered(u"IMG_"_s, n + 1), fixture().items});
    return rows;
}

// Independent renames: every new name is free.
QList<BatchRow> renameRows()
{
    QList<BatchRow> rows;
    for (int n = 1; n <= itemCount; ++n)
        rows.append({true, numbered(u"IMG_"_s, n), numbered(u"holiday "_s, n), fixture().items});
    return rows;
}

QList<BatchRow> rowsOf(int64_t kind)
{
    return kind == 0 ? renumberRows() : renameRows();
}

struct Move {
    QString from;
    QString to;
};

// The moves a hand-written loop would make, already in a workable order.
QList<Move> bareMoves(const QList<BatchRow>& rows)
{
    QList<Move> moves;
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        moves.append({row->location + row->original, row->location + row->newName});
    return moves;
}

const MoveOperation directMove = moveWithinFolder;

// Puts every item back under its old name, out of the timing.
void putBack(const QList<BatchRow>& rows)
{
    for (const BatchRow& row : rows)
        moveWithoutReplacing(row.location + row.newName, row.location + row.original);
}

void BM_BareLoop(benchmark::State& state)
{
    const QList<BatchRow> rows = rowsOf(state.range(0));
    const QList<Move> moves = bareMoves(rows);
    for (auto _ : state) {
        for (const Move& move : moves)
            benchmark::DoNotOptimize(moveWithoutReplacing(move.from, move.to));
        state.PauseTiming();
        putBack(rows);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}

void BM_Plan(benchmark::State& state)
{
    const QList<BatchRow> rows = rowsOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(planBatch(rows));
    state.SetItemsProcessed(state.iterations() * itemCount);
}

// A million rows in a thousand folders, each folder a renumbering chain of a thousand, with the
// identities the listing would give: only each chain's free end is looked up on the disk (and
// not found), so the plan's own work is what is measured.
QList<BatchRow> inMemoryRows()
{
    constexpr int folderCount = 1000;
    constexpr int rowsPerFolder = 1000;
    QList<BatchRow> rows;
    rows.reserve(folderCount * rowsPerFolder);
    for (int folder = 0; folder < folderCount; ++folder) {
        const QString location = u"/nonexistent/nominex-batch-bench/folder %1/"_s.arg(folder);
        for (int n = 1; n <= rowsPerFolder; ++n) {
            const FileIdentity identity{1, ino_t(folder * rowsPerFolder + n)};
            rows.append({true, numbered(u"IMG_"_s, n), numbered(u"IMG_"_s, n + 1), location, identity});
        }
    }
    return rows;
}

void BM_PlanInMemory(benchmark::State& state)
{
    const QList<BatchRow> rows = inMemoryRows();
    for (auto _ : state)
        benchmark::DoNotOptimize(planBatch(rows));
    state.SetItemsProcessed(state.iterations() * rows.size());
}

void BM_Apply(benchmark::State& state)
{
    const QList<BatchRow> rows = rowsOf(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const BatchPlan plan = planBatch(rows);
        state.ResumeTiming();
        const BatchResult result = applyBatch(plan, directMove, fixture().store);
        state.PauseTiming();
        if (std::count_if(result.rows.cbegin(), result.rows.cend(),
                          [](const RowOutcome& row) { return row.outcome == Outcome::Renamed; }) != itemCount)
            state.SkipWithError("not every item was renamed");
        putBack(rows);
        QFile::remove(result.journal);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}

// The journal alone: the plan written and flushed, one record for every move, the end.
void BM_Journal(benchmark::State& state)
{
    const BatchPlan plan = planBatch(rowsOf(state.range(0)));
    const JournalStore& store = state.range(1) == 0 ? fixture().store : fixture().diskStore;
    for (auto _ : state) {
        JournalWriter journal;
        if (!journal.create(store, plan))
            state.SkipWithError(qPrintable(journal.error()));
        for (qsizetype step = 0; step < plan.steps.size(); ++step)
            journal.recordMove(step);
        journal.finish();
        state.PauseTiming();
        QFile::remove(journal.path());
        state.ResumeTiming();
    }
}

// Argument 0: 0 renumbering chain, 1 independent renames. BM_Journal's argument 1: 0 tmpfs, 1 disk.
BENCHMARK(BM_BareLoop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Plan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PlanInMemory)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Apply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Journal)->Args({0, 0})->Args({0, 1})->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
