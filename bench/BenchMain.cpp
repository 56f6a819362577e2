// The benchmark program: runs every registered case (or those whose names contain one of
// the words given as arguments) and prints each figure beside its baseline.

#include <JuceHeader.h>
#include <cstdio>
#include "BenchRegistry.h"

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    for (auto& c : bench::allCases())
    {
        bool wanted = argc < 2;

        for (int i = 1; i < argc && ! wanted; ++i)
            wanted = c.name.find (argv[i]) != std::string::npos;

        if (! wanted)
            continue;

        std::printf ("== %s\n", c.name.c_str());
        std::fflush (stdout);
        c.run();
    }

    return 0;
}
