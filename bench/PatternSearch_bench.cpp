// Pattern search, one row at a time: snrGrep with the pattern of a batch, snrGrep with a new
// pattern at every row (a live preview while the pattern is typed), and, for comparison, a
// whole program with the row's name in it compiled by execute_perl for every row.
#include "engine/VOKApplication.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int names = 100000;

QString rowName(int n)
{
    return u"IMG_"_s + QString::number(n % names).rightJustified(6, u'0') + u".jpg"_s;
}

void BM_SnrGrep_OnePattern(benchmark::State& state)
{
    const VOKApplication app;
    const bool consideringCase = state.range(0) != 0;
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(app.snrGrep(rowName(n++), u"(\\d+)"_s, u"n$1"_s, consideringCase));
}

// More patterns than user_code.scpt keeps compiled, so every row compiles its own.
void BM_SnrGrep_NewPatternEachRow(benchmark::State& state)
{
    const VOKApplication app;
    int n = 0;
    for (auto _ : state) {
        const QString replacement = u"n"_s + QString::number(n % 1000) + u"_$1"_s;
        benchmark::DoNotOptimize(app.snrGrep(rowName(n++), u"(\\d+)"_s, replacement, true));
    }
}

// The names hold neither quote nor backslash, so they go into the literal as they are.
void BM_ExecutePerl_ProgramEachRow(benchmark::State& state)
{
    const VOKApplication app;
    int n = 0;
    for (auto _ : state) {
        const QString program = u"my $subject = '"_s + rowName(n++) + u"'; $subject =~ s/(\\d+)/n$1/g; print $subject;"_s;
        benchmark::DoNotOptimize(
            VOK_ScriptSubroutines::VOK_runScriptSubroutine(*app.user_code, u"execute_perl"_s, Value(program)));
    }
}

} // namespace

// One iteration is one row: the time shown is the time per row.
BENCHMARK(BM_SnrGrep_OnePattern)->ArgName("consideringCase")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnrGrep_NewPatternEachRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExecutePerl_ProgramEachRow)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
