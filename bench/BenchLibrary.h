#pragma once

// Writes the generated libraries the benchmarks search and count in: numTags tags in two
// columns of 15, and files with a name, a path, a type and a rating, each with 0 to 5 tags.

#include <JuceHeader.h>
#include <functional>
#include <sqlite3.h>

namespace bench
{
    /** The number of tags of every generated library. */
    constexpr int numLibraryTags = 30;

    /** How the files of a generated library look. */
    struct LibraryRecipe
    {
        int numFiles = 0;
        juce::int64 seed = 1;
        bool withTags = true;

        /** The file name of row id (called first for every file). */
        std::function<juce::String (int id, juce::Random&)> nameOf;

        /** Binds the rating of a file to the given parameter (called after its type is chosen). */
        std::function<void (sqlite3_stmt*, int parameter, juce::Random&)> bindQuality;
    };

    /** Runs once the benchmarks have ended, while JUCE still runs: the actions delete what
        the benchmarks made (models first, then the files they generated), last added first. */
    void atEnd (std::function<void()> action);

    /** Runs the actions of atEnd (BenchMain does, after the benchmarks). */
    void runEndActions();

    /** The program started on its default library as a user starts it, in a process of its
        own ("--program-start"): prints how long it took until its editor showed rows
        (from startMs, taken when the process began) and its resident memory then. */
    int runProgramStart (double startMs);

    /** Makes the file a library of this recipe (the schema check makes the tables and the tag
        index), in one transaction, and analyses it. */
    void writeLibrary (const juce::File& file, const LibraryRecipe& recipe);
}
