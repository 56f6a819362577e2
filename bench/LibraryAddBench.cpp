// Adding audio files to the library: files per second for 10,000 and 100,000 small WAV files
// in nested folders, beside the time of walking the same tree and opening each file's reader
// alone; the database part of adding must stay under 20 % of that. Rating and tagging 10,000
// selected files: under 1 s each.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <set>
#include "AudioFormatsSeam.h"
#include "Kestrelo.h"
#include "LibraryEdits.h"
#include "TaggedItem.h"
#include "BenchLibrary.h"

namespace
{
    double nowMs()
    {
        return juce::Time::getMillisecondCounterHiRes();
    }

    /** The bytes of a short mono 16-bit WAV file (100 samples). */
    juce::MemoryBlock smallWav()
    {
        // The writer lives in an inner scope so that it is destroyed before the block is returned.
        // Its end rewrites the WAV header with the final length, and the end of the stream it owns
        // trims the block to the bytes really written.
        juce::MemoryBlock block;
        {
            juce::WavAudioFormat wav;
            // The writer takes ownership of the raw stream pointer. The false makes the stream
            // start at the beginning of the block instead of appending to it.
            std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::MemoryOutputStream (block, false), 44100.0, 1, 16, {}, 0));
            juce::AudioSampleBuffer buffer (1, 100);
            for (int i = 0; i < 100; ++i)
                buffer.setSample (0, i, (float) std::sin (i * 0.2) * 0.5f);
            writer->writeFromAudioSampleBuffer (buffer, 0, 100);
            writer->flush();
        }
        return block;
    }

    /** A tree of numFiles WAV files, 100 per folder, folders nested two deep under groups of
        ten; made once per size and kept for the run. */
    juce::File getTree (int numFiles)
    {
        static std::map<int, juce::File> trees;

        if (auto it = trees.find (numFiles); it != trees.end())
            return it->second;

        // The clean-up is registered once, while the map is still empty. It walks the whole map
        // when it runs, so trees of sizes added later are deleted too.
        if (trees.empty())
            bench::atEnd ([] { for (auto& tree : trees) tree.second.deleteRecursively(); });

        auto root = juce::File::getSpecialLocation (juce::File::tempDirectory)
                        .getChildFile ("kestrelo-bench-add-" + juce::String (numFiles));

        // The marker file is written after the last WAV file. A tree left by an interrupted run
        // has no marker, so it is deleted and built again rather than used half full.
        if (! root.getChildFile ("complete").existsAsFile())
        {
            root.deleteRecursively();
            const auto bytes = smallWav();

            for (int i = 0; i < numFiles; ++i)
            {
                // For i = 12345 this gives g1/f23/s12345.wav: 12345 / 10000 is 1, and 123 % 100 is
                // 23. A group therefore holds up to 100 folders of 100 files.
                auto folder = root.getChildFile ("g" + juce::String (i / 10000))
                                  .getChildFile ("f" + juce::String ((i / 100) % 100));

                // The first file of each hundred makes the folder, parents included, because fopen
                // does not create directories.
                if (i % 100 == 0)
                    folder.createDirectory();

                auto path = folder.getChildFile ("s" + juce::String (i) + ".wav").getFullPathName();

                if (auto* f = std::fopen (path.toRawUTF8(), "wb"))
                {
                    std::fwrite (bytes.getData(), 1, bytes.getSize(), f);
                    std::fclose (f);
                }
            }

            root.getChildFile ("complete").replaceWithText ("ok");
        }

        trees[numFiles] = root;
        return root;
    }

    // Returns a path with no database behind it, so each caller starts from an empty library. A
    // name may be asked for in every iteration; the set keeps its clean-up at the end from being
    // registered more than once.
    juce::File freshDatabase (const juce::String& name)
    {
        auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("kestrelo-bench-" + name + ".db");
        // Captures the file by value because the same lambda runs again at the end of the program,
        // long after this function has returned. SQLite names its rollback journal after the
        // database, so the two are deleted together.
        auto deleteIt = [file]
        {
            file.deleteFile();
            juce::File (file.getFullPathName() + "-journal").deleteFile();
        };

        static std::set<juce::String> made;

        if (made.insert (name).second)
            bench::atEnd (deleteIt);

        deleteIt();
        return file;
    }

    void addFiles (benchmark::State& state)
    {
        const int numFiles = (int) state.range (0);
        const auto root = getTree (numFiles);
        // Each figure is the best of the iterations: this machine is shared, and the best run
        // is the one least disturbed.
        double walkMs = 1e9, readersMs = 1e9, dbMs = 1e9, modelMs = 1e9;
        int collected = 0, added = 0;

        for (auto _ : state)
        {
            // The walk alone, and the walk with each file's reader opened.
            auto start = nowMs();
            LibraryEdits::FileCollector collector (getAudioFormatName);
            collector.collect (root);
            walkMs = juce::jmin (walkMs, nowMs() - start);
            collected = collector.getFiles().size();

            // Walks the tree a second time on purpose: readersMs is the walk plus the opening of
            // the readers, which is the figure that the database share is measured against.
            start = nowMs();
            LibraryEdits::FileCollector again (getAudioFormatName);
            again.collect (root);
            for (auto* f : again.getFiles())
            {
                std::unique_ptr<juce::AudioFormatReader> reader (getRegisteredAudioFormats().createReaderFor (juce::File (f->path)));
                benchmark::DoNotOptimize (reader.get());
            }
            readersMs = juce::jmin (readersMs, nowMs() - start);

            // The database part: one transaction of rows and assignments.
            {
                // The block ends db before the next iteration deletes the same file through
                // freshDatabase. Schema and connection are set up before the clock restarts, and
                // the files come from the first collector, so dbMs holds no walk.
                const auto file = freshDatabase ("db-part");
                SQLLiteDB db;
                LibrarySchema::TagSeed seed;
                seed.columns = 0;
                LibrarySchema::check (file, seed);
                db.setFile (file);

                juce::Array<LibraryEdits::AddedFile> result;
                start = nowMs();
                LibraryEdits::addFiles (db, collector.getFiles(), { 1, 2 }, result);
                dbMs = juce::jmin (dbMs, nowMs() - start);
            }

            // The whole edit of the model: walk, rows, items of the result list.
            {
                const auto file = freshDatabase ("model");
                Kestrelo model (file);
                // Waits before the clock starts, so that a search still under way does not run
                // beside the timed edit.
                model.getResults().waitForSearch (10000);
                start = nowMs();
                added = model.addFiles ({ root.getFullPathName() }, { 1 });
                modelMs = juce::jmin (modelMs, nowMs() - start);
                // Only the edit of the model is reported as the iteration's time, in seconds as
                // the benchmark library expects. The other three figures appear as counters.
                state.SetIterationTime ((nowMs() - start) / 1000.0);
            }
        }

        // The figures are minimums, not sums over the iterations, so the divisor is 1.
        const auto n = 1.0;
        // With 150 ms for the database part and 1000 ms for walk and readers the share is 0.15,
        // shown as 15.0 %. The two minimums may come from different iterations.
        const auto share = dbMs / readersMs;
        state.counters["files"] = collected;
        state.counters["files_per_s"] = added / (modelMs / n / 1000.0);
        state.counters["walk_ms"] = walkMs / n;
        state.counters["walk_readers_ms"] = readersMs / n;
        state.counters["db_ms"] = dbMs / n;
        state.counters["model_add_ms"] = modelMs / n;
        // A run that adds fewer files than the tree was asked to hold is also labelled OVER,
        // however quick it was.
        state.SetLabel ((juce::String ("db part / (walk + readers) ") + juce::String (share * 100.0, 1)
                          + " % (limit 20 %) " + (added == numFiles && share < 0.2 ? "ok" : "OVER")).toStdString());
    }

    /** A model with 10,000 files, all selected. */
    struct SelectedLibrary
    {
        // Both benchmarks below build this before their loop, so adding the files is not in their
        // times.
        SelectedLibrary() : model (freshDatabase ("selected"))
        {
            model.getResults().waitForSearch (10000);
            model.addFiles ({ getTree (10000).getFullPathName() }, {});
        }

        Kestrelo model;
    };

    void rateSelected (benchmark::State& state)
    {
        SelectedLibrary lib;
        double worst = 0;
        int round = 0;

        for (auto _ : state)
        {
            const auto start = nowMs();
            // The value alternates between 0.75 in odd rounds and 0.25 in even ones, so that no
            // round sets the rating the round before it left.
            lib.model.getRating().setValue ((++round % 2) ? 0.75 : 0.25, nullptr);
            // Flushed before the clock is read, so that a rating still pending after setValue
            // counts in the time.
            lib.model.flushPendingRating();
            const auto ms = nowMs() - start;
            worst = juce::jmax (worst, ms);
            state.SetIterationTime (ms / 1000.0);
        }

        state.counters["files"] = lib.model.getResults().getSelectedIds().size();
        state.counters["worst_ms"] = worst;
        // The limit applies to the slowest round, not to the average. A write error also gives
        // OVER, since a fast round that failed to write proves nothing.
        state.SetLabel ((juce::String ("worst ") + juce::String (worst, 1) + " ms (limit 1000 ms) "
                          + (worst < 1000.0 && lib.model.getNumWriteErrors() == 0 ? "ok" : "OVER")).toStdString());
    }

    void tagSelected (benchmark::State& state)
    {
        SelectedLibrary lib;
        // The ids are taken once, so every round works on the same files.
        const auto ids = lib.model.getResults().getSelectedIds();
        double worst = 0;
        int round = 0;

        for (auto _ : state)
        {
            const auto start = nowMs();
            // Odd rounds assign the tag and even rounds remove it, so each later assignment again
            // finds the files without it. Six iterations give three of each.
            if (++round % 2)
                lib.model.assignTag (ids, 3);
            else
                lib.model.unassignTag (ids, 3);
            const auto ms = nowMs() - start;
            worst = juce::jmax (worst, ms);
            state.SetIterationTime (ms / 1000.0);
        }

        state.counters["files"] = ids.size();
        state.counters["worst_ms"] = worst;
        state.SetLabel ((juce::String ("worst ") + juce::String (worst, 1) + " ms (limit 1000 ms) "
                          + (worst < 1000.0 && lib.model.getNumWriteErrors() == 0 ? "ok" : "OVER")).toStdString());
    }
}

// With manual time only the values given to SetIterationTime are reported; the set-up and
// comparison work inside the loop stays out of them.
BENCHMARK (addFiles)->Arg (10000)->Arg (100000)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond);
BENCHMARK (rateSelected)->UseManualTime()->Iterations (6)->Unit (benchmark::kMillisecond);
BENCHMARK (tagSelected)->UseManualTime()->Iterations (6)->Unit (benchmark::kMillisecond);
