// Previewing a folder of 1,000 tiny photos named by their camera model: listing, reading the
// model of every photo through the metadata script, naming and planning, on a tmpfs fixture.
#include "batch/BatchPlan.h"
#include "engine/NamingRun.h"
#include "engine/VOKApplication.h"
#include "platform/CalendarFormat.h"
#include "tests/TinyImages.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <ftw.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int photoCount = 1000;

// Under /dev/shm: 1,000 photos, every tenth without a model (their rows are refused). Removed
// when the program ends.
struct Fixture {
    QString folder = u"/dev/shm/nominex-metadata-bench-%1/"_s.arg(getpid());

    Fixture()
    {
        QDir().mkpath(folder);
        for (int n = 1; n <= photoCount; ++n) {
            QFile photo(folder + u"IMG_%1.jpg"_s.arg(n, 4, 10, QChar(u'0')));
            if (!photo.open(QIODevice::WriteOnly))
                continue;
            photo.write(n % 10 ? tinyJpeg(TinyJpegTags{.make = "Canon", .model = "Canon EOS R5", .iso = 100,
                                                       .width = 6000, .height = 4000})
                               : tinyJpeg("2005:06:01 12:34:56"));
        }
    }
    ~Fixture()
    {
        nftw(folder.toUtf8().constData(), [](const char* path, const struct stat*, int, FTW*) { return remove(path); },
             16, FTW_DEPTH | FTW_PHYS);
    }
};

const Fixture& fixture()
{
    static const Fixture shared;
    return shared;
}

// What the window's preview does: list the folder, name its rows, plan the batch.
qsizetype preview(const VOKApplication& app)
{
    ItemList list;
    list.items = {fixture().folder};
    list.typeCodes = list.extensions = {QString()};
    list.chosen_folder = fixture().folder;
    RenameRules rules;
    rules.prefix.text = u"«meta:Model» "_s;
    auto rows = app.parseItems(list, ProgressSink::none(), false);
    const NamedRows named = nameRows(app, rules, std::move(rows).value_or(ItemRecords()), dateNow(), ProgressSink::none());
    const BatchPlan plan = planBatch(named.rows.size(), [&named](qsizetype row) {
        return batchRowOf(named.rows[row], ListedIdentities::Reread);
    });
    return plan.count(RowStatus::Planned);
}

void expectPlanned(benchmark::State& state, qsizetype planned)
{
    if (planned != photoCount - photoCount / 10)
        state.SkipWithError("not every photo with a model was named by it");
}

// Again and again in one engine: ExifTool is loaded already, as in a window previewing anew.
void BM_PreviewPhotosByModel(benchmark::State& state)
{
    static const VOKApplication app;
    fixture();
    qsizetype planned = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(planned = preview(app));
    expectPlanned(state, planned);
    state.SetItemsProcessed(state.iterations() * photoCount);
}

// In a new engine each time, as one run of the command line: loading the script and ExifTool
// included.
void BM_PreviewPhotosByModelFromStart(benchmark::State& state)
{
    fixture();
    qsizetype planned = 0;
    for (auto _ : state) {
        const VOKApplication app;
        benchmark::DoNotOptimize(planned = preview(app));
    }
    expectPlanned(state, planned);
    state.SetItemsProcessed(state.iterations() * photoCount);
}

} // namespace

BENCHMARK(BM_PreviewPhotosByModel)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PreviewPhotosByModelFromStart)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
