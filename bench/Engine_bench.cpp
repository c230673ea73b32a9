// Batch naming: a million rows with plain rules (through the engine's own batch naming and
// through the naming run itself), 100,000 with a pattern search and 100,000 with diacritics
// removal, a million with a pattern search through the naming run, and the memory a
// million-row batch takes.
#include "engine/VOKApplication.h"
#include "engine/MemoryWindow.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

double maxRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// `count` files in folders of 1,000, each folder's path held once and shared by its rows.
ItemRecords madeRows(int count, const QString& stem)
{
    ItemRecords rows;
    rows.reserve(count);
    QString folder;
    for (int n = 0; n < count; ++n) {
        if (n % 1000 == 0)
            folder = u"/home/user/Pictures/Import %1/"_s.arg(n / 1000);
        ItemRecord row;
        row.include = true;
        row.original = stem + QString::number(n).rightJustified(7, u'0') + u".jpg"_s;
        row.location = folder;
        row.creation = Date{200000000.0 + n * 60.0};
        row.modification = row.creation;
        row.size = 2000000;
        rows.append(std::move(row));
    }
    return rows;
}

// How the rows reach the naming: the engine's own batch naming reads them one by one from the
// table's data source, which keeps them; the naming run is handed rows of its own, as the
// front ends hand it their listing.
enum class Namer { EngineBatch, NamingRun };

// The engine's own batch naming over the table's rows.
ItemRecords nameTable(VOKApplication& app, const MemoryWindow& window)
{
    app.getConstantData();
    const qint32 rows = qint32(window.table.rows.size());
    return app.makeReplacementNames(ReplacementNamesArgs{QString(), Date{0}, u"Naming"_s, u"Row "_s, u" of "_s,
                                                         QString(), QString(), 2, 2, rows, false});
}

// The naming run both front ends call, with the prefix and suffix dated by each row's creation.
ItemRecords nameByRun(VOKApplication& app, ItemRecords rows)
{
    RenameRules rules = app.rulesFromControls();
    rules.prefix.date = rules.suffix.date = DateSource::Creation;
    return nameRows(app, rules, std::move(rows), Date{0}, ProgressSink::none()).rows;
}

void runBatch(benchmark::State& state, int rowCount, const QString& stem,
              const std::function<void(MemoryWindow&)>& rules, Namer namer = Namer::EngineBatch)
{
    VOKApplication app;
    MemoryWindow window;
    window.connect(app);
    rules(window);
    // Making the rows is the listing's work, not the naming's: it is left out of the time.
    ItemRecords rows = madeRows(rowCount, stem);
    if (namer == Namer::EngineBatch)
        window.table.rows = std::exchange(rows, {});
    const double tableMiB = maxRssMiB();
    for (auto _ : state) {
        if (namer == Namer::NamingRun && rows.isEmpty()) {
            state.PauseTiming();
            rows = madeRows(rowCount, stem);
            state.ResumeTiming();
        }
        ItemRecords names = namer == Namer::EngineBatch ? nameTable(app, window) : nameByRun(app, std::exchange(rows, {}));
        benchmark::DoNotOptimize(names.data());
        state.counters["failures"] = double(app.namingFailures().size());
        state.counters["named"] = double(names.size());
        state.PauseTiming();
        names = {};
        state.ResumeTiming();
    }
    state.counters["rows"] = rowCount;
    state.counters["rss_table_MiB"] = tableMiB;
    state.counters["rss_peak_MiB"] = maxRssMiB();
    state.SetItemsProcessed(state.iterations() * rowCount);
}

// Prefix counter with leading zeros, the old name, a date token and the extension upper-cased.
void plainRules(MemoryWindow& w)
{
    w.prefix.setStringValue(u"«#»_"_s);
    w.prefix_add_leading_zeros.setState(Button::OnState);
    w.suffix.setStringValue(u"_«YYYY-MM-DD»"_s);
    w.extension_matrix.selectCell(3, 0);
    w.ext_case.selectItemWithTitle(u"UPPERCASE"_s);
}

void BM_PlainRules_1M(benchmark::State& state)
{
    runBatch(state, 1000000, u"IMG_"_s, plainRules);
}

void BM_NamingRun_PlainRules_1M(benchmark::State& state)
{
    runBatch(state, 1000000, u"IMG_"_s, plainRules, Namer::NamingRun);
}

void BM_PatternSearch_100k(benchmark::State& state)
{
    runBatch(state, 100000, u"IMG_"_s, [](MemoryWindow& w) {
        w.snr_type_1.selectCell(0, 1);
        w.search_1.setStringValue(u"^IMG_(\\d+)$"_s);
        w.replace_1.setStringValue(u"Photo $1"_s);
    });
}

void BM_DiacriticsRemoval_100k(benchmark::State& state)
{
    runBatch(state, 100000, u"Été à Göteborg – Crème brûlée "_s,
             [](MemoryWindow& w) { w.orig_strip_diacriticals.setState(Button::OnState); });
}

// The peer comparison's pattern job: the first digit run of every name marked, a million rows
// handed to the confined runner through the naming run.
void BM_NamingRun_PatternSearch_1M(benchmark::State& state)
{
    runBatch(
        state, 1000000, u"IMG_"_s,
        [](MemoryWindow& w) {
            w.snr_type_1.selectCell(0, 1);
            w.search_1.setStringValue(u"(\\d+)"_s);
            w.replace_1.setStringValue(u"n$1"_s);
        },
        Namer::NamingRun);
}

} // namespace

BENCHMARK(BM_PlainRules_1M)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_NamingRun_PlainRules_1M)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PatternSearch_100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DiacriticsRemoval_100k)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NamingRun_PatternSearch_1M)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
