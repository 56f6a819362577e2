// The benchmark program: every .cpp file in bench/ adds its cases with BENCHMARK (Google
// Benchmark); this main starts JUCE, runs them (use --benchmark_filter=REGEX to pick) and
// prints each figure with its limit in the case's label. What the cases generated is deleted
// when they have ended. The whole run works in scratch data folders: nothing it makes opens
// or writes the user's own library or settings.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <cstring>
#include "BenchLibrary.h"
#include "ScratchUserFolder.h"

int main (int argc, char** argv)
{
    // A process the editor benchmark starts to time the program's own start; its parent has
    // pointed it at scratch folders.
    if (argc > 1 && std::strcmp (argv[1], "--program-start") == 0)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        return bench::runProgramStart (start);
    }

    bench::ScratchUserFolder scratchFolders;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    bench::runEndActions();
    benchmark::Shutdown();
    return 0;
}
