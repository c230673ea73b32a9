// Handler calls into the embedded Perl: one round trip each, conversions included.
#include "platform/CompiledScript.h"
#include "scriptbridge/VOK_ScriptSubroutines.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Qt::StringLiterals;
using VOK_ScriptSubroutines::VOK_runScriptSubroutine;

namespace {

std::unique_ptr<CompiledScript> load(const QString& path)
{
    ScriptErrorInfo error;
    auto script = CompiledScript::fromFile(path, error);
    if (!script) {
        std::fprintf(stderr, "cannot load %s\n", qPrintable(path));
        std::exit(1);
    }
    return script;
}

const CompiledScript& perlScript()
{
    static const auto script = load(QStringLiteral(NOMINEX_SOURCE_DIR "/bundle/Scripts/perl.scpt"));
    return *script;
}

// The user code script in this process, without its runner: the bridge's own cost.
const CompiledScript& userCodeScript()
{
    static const auto script = load(QStringLiteral(NOMINEX_SOURCE_DIR "/bundle/Scripts/user_code.scpt"));
    return *script;
}

// One substitution as the pattern search writes it: the subject a literal, print the outcome.
void BM_ExecutePerlSubstitution(benchmark::State& state)
{
    const Value program(u"my $s = 'IMG_0042 Holiday at the $HOME beach.JPG'; $s =~ s/(\\d+)/[$1]/gi; print $s"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(VOK_runScriptSubroutine(userCodeScript(), u"execute_perl"_s, program));
}
BENCHMARK(BM_ExecutePerlSubstitution);

void BM_RemoveDiacriticals(benchmark::State& state)
{
    const Value name(u"Crème Brûlée à la Ångström.jpg"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(VOK_runScriptSubroutine(perlScript(), u"remove_diacrticals"_s, name));
}
BENCHMARK(BM_RemoveDiacriticals);

// The floor under both: a handler that gives its text straight back.
void BM_EchoHandler(benchmark::State& state)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(u"echo.scpt"_s));
    file.open(QIODevice::WriteOnly);
    file.write("sub echo { return $_[0] }\n");
    file.close();
    const auto script = load(file.fileName());
    const Value text(u"IMG_0042 Holiday.JPG"_s);
    for (auto _ : state)
        benchmark::DoNotOptimize(VOK_runScriptSubroutine(*script, u"echo"_s, text));
}
BENCHMARK(BM_EchoHandler);

} // namespace

BENCHMARK_MAIN();
