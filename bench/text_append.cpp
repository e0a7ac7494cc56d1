// deps: foundation benchmark::benchmark
// Appending single characters grows a text geometrically, so the cost per character stays flat
// as the text gets long; copying a text shares its body, so a copy costs the same for a short
// and a long text.

#include "foundation/Text.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// n raw appends into one text, finished with one terminator (the number formatter's pattern).
void appendRawChars(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Text t;
        for (int i = 0; i < n; ++i)
            t.appendRaw(static_cast<char>('a' + (i & 15)));
        t.terminate();
        benchmark::DoNotOptimize(t.c_str());
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(appendRawChars)->RangeMultiplier(10)->Range(100000, 10000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same with the terminating append.
void appendChars(benchmark::State& state)
{
    const auto n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Text t;
        for (int i = 0; i < n; ++i)
            t.append(static_cast<char>('a' + (i & 15)));
        benchmark::DoNotOptimize(t.c_str());
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(appendChars)->RangeMultiplier(10)->Range(100000, 10000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// 10^7 copies of a text of the given length: the time does not depend on the length.
void copyText(benchmark::State& state)
{
    const Text source(std::string(static_cast<size_t>(state.range(0)), 'x').c_str());
    const int copies = 10000000;
    for (auto _ : state) {
        for (int i = 0; i < copies; ++i) {
            Text copy(source);
            benchmark::DoNotOptimize(copy.c_str());
        }
    }
    state.SetItemsProcessed(state.iterations() * copies);
}
BENCHMARK(copyText)->Arg(16)->Arg(100000)->Arg(10000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
