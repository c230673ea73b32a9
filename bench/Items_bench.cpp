// Listing 100,000 files, flat and in nested folders, and renaming 100,000 files one by one,
// on tmpfs fixtures.
#include "engine/VOKApplication.h"
#include "platform/FileNames.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int itemCount = 100000;

void touch(const QString& path)
{
    close(open(textToFileName(path).constData(), O_WRONLY | O_CREAT, 0644));
}

QString numbered(const QString& stem, int n)
{
    return stem + QString::number(n).rightJustified(6, u'0') + u".jpg"_s;
}

// Under /dev/shm: flat/ with 100,000 files; tree/ with 10 folders of 10 folders of 1,000 files;
// renames/ with 100,000 files to rename. Removed when the program ends.
struct Fixture {
    QString root = u"/dev/shm/nominex-items-bench-%1/"_s.arg(getpid());
    QString flat = root + u"flat"_s;
    QString tree = root + u"tree"_s;
    QString renames = root + u"renames/"_s;

    Fixture()
    {
        QDir().mkpath(flat);
        QDir().mkpath(renames);
        for (int n = 1; n <= itemCount; ++n) {
            touch(flat + u'/' + numbered(u"IMG_"_s, n));
            touch(renames + numbered(u"IMG_"_s, n));
        }
        for (int n = 0; n < itemCount; ++n) {
            const QString folder = tree + u"/Year %1/Month %2/"_s.arg(n / 10000).arg(n / 1000 % 10);
            if (n % 1000 == 0)
                QDir().mkpath(folder);
            touch(folder + numbered(u"IMG_"_s, n));
        }
    }
    ~Fixture()
    {
        nftw(textToFileName(root).constData(),
             [](const char* path, const struct stat*, int, FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
    }
};

Fixture& fixture()
{
    static Fixture shared;
    return shared;
}

VOKApplication& engine()
{
    static VOKApplication app;
    return app;
}

ItemList listOf(const QString& folder, bool descend)
{
    ItemList list;
    list.items = {folder};
    list.typeCodes = list.extensions = {QString()};
    list.descend_all = descend;
    list.chosen_folder = folder;
    return list;
}

void parse(benchmark::State& state, const QString& folder, bool descend)
{
    VOKApplication& app = engine();
    const ItemList list = listOf(folder, descend);
    qsizetype rows = 0;
    for (auto _ : state) {
        const auto records = app.parseItems(list);
        rows = records ? records->size() : -1;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ParseFlatFolder(benchmark::State& state)
{
    parse(state, fixture().flat, false);
}

void BM_ParseTreeWithDescent(benchmark::State& state)
{
    parse(state, fixture().tree, true);
}

void BM_ParseTreeWithoutDescent(benchmark::State& state)
{
    parse(state, fixture().tree, false);
}

// Each iteration renames every file, IMG_ to DSC_ and back in turn; the benchmark library calls
// this more than once, so the names the files have now are kept across calls.
void BM_RenameFiles(benchmark::State& state)
{
    VOKApplication& app = engine();
    const QString folder = fixture().renames;
    static QStringList stems = {u"IMG_"_s, u"DSC_"_s};
    for (auto _ : state) {
        int moved = 0;
        for (int n = 1; n <= itemCount; ++n)
            moved += app.renameFile(folder + numbered(stems[0], n), folder + numbered(stems[1], n));
        if (moved != itemCount)
            state.SkipWithError("a rename failed");
        stems.swapItemsAt(0, 1);
    }
    state.SetItemsProcessed(state.iterations() * itemCount);
}

} // namespace

BENCHMARK(BM_ParseFlatFolder)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ParseTreeWithDescent)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_ParseTreeWithoutDescent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenameFiles)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
