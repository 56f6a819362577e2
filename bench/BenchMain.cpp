// The benchmark program: every .cpp file in bench/ adds its cases with BENCHMARK (Google
// Benchmark); this main starts JUCE, runs them (use --benchmark_filter=REGEX to pick) and
// prints each figure with its limit in the case's label. What the cases generated is deleted
// when they have ended.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include "BenchLibrary.h"

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    bench::runEndActions();
    benchmark::Shutdown();
    return 0;
}
