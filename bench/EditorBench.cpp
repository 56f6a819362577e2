// The editor on a library of 250,000 files, on the message thread, as the program shows it
// (the frame editor of the real product, painted into an image as its window would paint):
// - a key typed into the search box until the list has settled: the rows that fill its
//   screen shown, and list and search box painted as the window repaints them (limit 20 ms,
//   median), with the longest the message thread was
//   busy at once while the search ran, its rows arrived and the tag counts were updated
//   (limit 8 ms);
// - a click on a tag of the grid, and a switch of a file type, until the list has settled
//   (limit 50 ms, median);
// - the editor opened until its first full paint with the result rows (limit 200 ms);
// - the heap taken by the result set of the 250,000 files, per file (limit 200 bytes);
// - the program started again on the library (a process of its own: the product opens its
//   library and the editor until the first window with rows; limit 200 ms), the first start
//   on a library whose tag index is still to be built (reported), and the resident memory of
//   that process once it has started (limit 150 MB).
// The editor is found by its components' ids ("SearchBox", "Results"); when the product
// makes no editor of its own yet, a stand-in of a search box and the result list stands in
// the product's slot, and the label says so.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <algorithm>
#include <vector>
#include "ScratchUserFolder.h"
#include "UIController.h"
#include "BenchLibrary.h"
#include "FileList.h"
#include "Kestrelo.h"
#include "MorvFrameGUI.h"
#include "MorvStudioFrame.h"
#include "Product.h"
#include "Results.h"
#include "TagGrit.h"
#include "SearchQuery.h"
#include <cstdio>
#include <unistd.h>
#include <ctime>
#include "BenchTiming.h"

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
    constexpr int numFiles = 250000;
    constexpr int editorW = 600, editorH = 1000;

    /** The search box and result list of a product that makes no editor yet. */
    struct StandIn : juce::Component, juce::TextEditor::Listener
    {
        explicit StandIn (Kestrelo& m) : model (m), list (&m.getResults())
        {
            box.setComponentID ("SearchBox");
            list.setComponentID ("Results");
            addAndMakeVisible (box);
            addAndMakeVisible (list);
            box.addListener (this);
        }

        void resized() override
        {
            auto r = getLocalBounds();
            box.setBounds (r.removeFromTop (24));
            list.setBounds (r);
        }

        void textEditorTextChanged (juce::TextEditor& e) override  { model.getSearchText().setName (e.getText()); }

        Kestrelo& model;
        juce::TextEditor box;
        FileList list;
    };

    double now()                                          { return juce::Time::getMillisecondCounterHiRes(); }

    /** The CPU time the calling thread has used, in ms. */
    double threadCpuMs()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
    }

    /** The CPU time of the longest delivery that dispatchOne has timed so far. */
    double worstDispatchCpuMs = 0.0;

    /** Delivers the pending messages, timing each; answers whether there was one. */
    bool dispatchOne (double& worstMs)
    {
        const auto start = now();
        const auto cpuStart = threadCpuMs();
        const bool had = juce::dispatchNextMessageOnSystemQueue (true);

        if (had && now() - start > worstMs)
        {
            worstMs = now() - start;
            worstDispatchCpuMs = threadCpuMs() - cpuStart;
        }

        return had;
    }

    struct Scene : juce::DeletedAtShutdown
    {
        Scene()
        {
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("kestrelo-editor-bench", {});
            folder.createDirectory();
            library = folder.getChildFile ("library.db");

            bench::LibraryRecipe recipe;
            recipe.numFiles = numFiles;
            recipe.seed = 11;
            recipe.nameOf = [] (int id, juce::Random& random)
            {
                const char* words[] = { "kick", "snare", "hat", "pad", "bass", "lead", "vox", "fx", "loop", "hit" };
                return juce::String (words[random.nextInt (10)]) + " " + juce::String (words[random.nextInt (10)])
                       + " " + juce::String (id) + ".wav";
            };
            recipe.bindQuality = [] (sqlite3_stmt* statement, int parameter, juce::Random& random)
            {
                sqlite3_bind_double (statement, parameter, random.nextInt (5) * 0.25);
            };
            bench::writeLibrary (library, recipe);

            // The program's own frame with its product, pointed at the generated library.
            processor.reset (createPluginFilter());
            frame = dynamic_cast<MorvStudioFrame*> (processor.get());
            model = frame != nullptr ? dynamic_cast<Kestrelo*> (frame->getProduct()) : nullptr;

            if (model == nullptr || model->getDatabase() == nullptr)
                return;

            model->getListen().setValue (0.0, nullptr);
            model->getDatabase()->receiveFile (library);
            model->getResults().waitForSearch();
            model->getTagGrit().waitForCounts();
            pumpIdle (200);
            image = juce::Image (juce::Image::RGB, editorW, editorH, true);
        }

        ~Scene() override
        {
            closeEditor();
            processor.reset();
            folder.deleteRecursively();
        }

        /** The whole library found, and nothing else pending. */
        bool isReady()
        {
            if (model == nullptr)
                return false;

            model->getSearchText().setName ({});
            pumpIdle (50);
            model->getResults().waitForSearch (10000);
            model->getTagGrit().waitForCounts (10000);
            pumpIdle (100);
            return model->getResults().getNumRows() == numFiles;
        }

        /** Pumps until no message came for quietMs. */
        void pumpIdle (int quietMs, double* worstMs = nullptr)
        {
            double ignored = 0.0;
            auto last = now();

            while (now() - last < quietMs)
            {
                if (dispatchOne (worstMs != nullptr ? *worstMs : ignored))
                    last = now();
                else
                    juce::Thread::sleep (1);
            }
        }

        /** Opens the frame editor at the benchmark's size; the stand-in goes into the product's
            slot when the product made no editor. */
        void openEditor()
        {
            editor.reset (processor->createEditorIfNeeded());
            auto* gui = dynamic_cast<MorvFrameGUI*> (editor.get());

            if (gui == nullptr)
                return;

            standIn.reset();
            realEditor = findComponentWithId (*gui, "Results") != nullptr;

            if (! realEditor)
            {
                standIn = std::make_unique<StandIn> (*model);

                if (auto* slot = gui->getContent())
                {
                    slot->addAndMakeVisible (*standIn);
                    standIn->setBounds (slot->getLocalBounds());
                }
            }

            editor->setSize (editorW, editorH);

            if (standIn != nullptr && gui->getContent() != nullptr)
                standIn->setBounds (gui->getContent()->getLocalBounds());

            searchBox = dynamic_cast<juce::TextEditor*> (findComponentWithId (*editor, "SearchBox"));
            list = dynamic_cast<juce::ListBox*> (findComponentWithId (*editor, "Results"));
        }

        void closeEditor()
        {
            standIn.reset();

            if (editor != nullptr)
            {
                processor->editorBeingDeleted (editor.get());
                editor.reset();
            }

            searchBox = nullptr;
            list = nullptr;
        }

        void paintEditor()
        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, false);
        }

        /** What the window repaints when a search changes the list: the list and the search
            box. */
        void paintListAndBox()
        {
            for (auto* c : { static_cast<juce::Component*> (list), static_cast<juce::Component*> (searchBox) })
            {
                if (c == nullptr)
                    continue;

                juce::Graphics g (image);
                g.setOrigin (editor->getLocalArea (c, c->getLocalBounds()).getPosition());
                c->paintEntireComponent (g, false);
            }
        }

        /** True when the list shows a component for its first row. */
        bool firstRowShown()
        {
            return list != nullptr && list->getModel() != nullptr && list->getModel()->getNumRows() > 0
                     && list->getComponentForRowNumber (0) != nullptr;
        }

        /** True when the list has settled for the search started after startedBefore
            searches: every row of its screen shows the component of a found file (or the
            search has ended with fewer rows, shown). */
        bool listSettled (int startedBefore)
        {
            auto& results = model->getResults();

            if (list == nullptr || results.getNumStartedSearches() <= startedBefore)
                return false;

            const bool ended = ! results.isThreadRunning();
            const int rowHeight = juce::jmax (1, list->getRowHeight());
            const int screen = juce::jmax (1, list->getViewport()->getMaximumVisibleHeight() / rowHeight);
            const int rows = list->getModel() != nullptr ? list->getModel()->getNumRows() : 0;

            if (rows < screen && ! ended)
                return false;

            for (int row = 0; row < juce::jmin (rows, screen); ++row)
                if (list->getComponentForRowNumber (row) == nullptr)
                    return false;

            return true;
        }

        juce::String what() const
        {
            return realEditor ? "the tag browser editor" : "the frame editor with a stand-in search box and result list";
        }

        juce::File folder, library;
        std::unique_ptr<juce::AudioProcessor> processor;
        MorvStudioFrame* frame = nullptr;
        Kestrelo* model = nullptr;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        std::unique_ptr<StandIn> standIn;
        juce::TextEditor* searchBox = nullptr;
        juce::ListBox* list = nullptr;
        bool realEditor = false;
        juce::Image image;
    };

    Scene& scene()
    {
        static Scene* s = new Scene();
        return *s;
    }

    using bench::median;

    enum class Change { key, tagClick, typeSwitch };

    /** From a change of the search (a key typed into the empty search box, a click on a tag
        of the grid, a switch of a file type) until the list has settled and is painted. */
    void editorChangeToSettledList (benchmark::State& state, Change change, double limitMs)
    {
        auto& s = scene();

        if (! s.isReady())
        {
            state.SkipWithError ("the generated library did not load");
            return;
        }

        s.openEditor();

        if (s.searchBox == nullptr || s.list == nullptr)
        {
            state.SkipWithError ("the editor shows no search box or result list");
            s.closeEditor();
            return;
        }

        s.paintEditor();
        const juce::juce_wchar keys[] = { 'k', 'h', 'p', 'v', 'x' };
        auto* wav = s.model->findTypeFilter ("WAV file");
        auto* flac = s.model->findTypeFilter ("FLAC file");
        std::vector<double> settled, firstRows;
        double worstBlockMs = 0.0, worstBlockCpuMs = 0.0, worstPaintMs = 0.0;
        int i = 0, misses = 0;

        for (auto _ : state)
        {
            // Untimed: the whole library found again.
            s.searchBox->setText ({}, true);
            s.model->getTagGrit().getTagSelection().deselectAll();
            wav->setValue (0.0, nullptr);
            flac->setValue (0.0, nullptr);
            s.pumpIdle (100);
            s.model->getResults().waitForSearch();
            s.model->getTagGrit().waitForCounts();
            s.pumpIdle (100);
            s.paintEditor();

            const int started = s.model->getResults().getNumStartedSearches();
            const auto start = now();

            switch (change)
            {
                case Change::key:        s.searchBox->keyPressed (juce::KeyPress (keys[i % 5], {}, keys[i % 5])); break;
                case Change::tagClick:   s.model->getTagGrit().getTagSelection().selectOnly (1 + i % 5); break;
                case Change::typeSwitch: (i % 2 == 0 ? wav : flac)->setValue (1.0, nullptr); break;
            }

            double block = 0.0, paintMs = 0.0, ms = -1.0, firstRow = -1.0;
            worstDispatchCpuMs = 0.0;

            while (now() - start < 5000.0)
            {
                if (! dispatchOne (block))
                    juce::Thread::sleep (0);

                if (firstRow < 0.0 && s.model->getResults().getNumStartedSearches() > started && s.firstRowShown())
                    firstRow = now() - start;

                if (s.listSettled (started))
                {
                    const auto paintStart = now();
                    s.paintListAndBox();
                    paintMs = now() - paintStart;
                    ms = now() - start;
                    break;
                }
            }

            // The rest of the search's rows and the counts arrive while the user looks.
            s.model->getResults().waitForSearch (5000);
            s.pumpIdle (50, &block);
            s.model->getTagGrit().waitForCounts (5000);
            s.pumpIdle (100, &block);

            if (ms < 0.0)
                ++misses;
            else
                settled.push_back (ms);

            if (firstRow >= 0.0)
                firstRows.push_back (firstRow);

            if (block > worstBlockMs)
            {
                worstBlockMs = block;
                worstBlockCpuMs = worstDispatchCpuMs;
            }

            worstPaintMs = juce::jmax (worstPaintMs, paintMs);
            state.SetIterationTime (juce::jmax (0.0, ms) / 1000.0);
            ++i;
        }

        s.searchBox->setText ({}, true);
        s.model->getTagGrit().getTagSelection().deselectAll();
        wav->setValue (0.0, nullptr);
        flac->setValue (0.0, nullptr);
        s.pumpIdle (100);
        s.closeEditor();

        const double med = median (settled);
        const double worst = settled.empty() ? 0.0 : *std::max_element (settled.begin(), settled.end());
        state.counters["settled_ms"] = med;
        state.counters["settled_worst_ms"] = worst;
        state.counters["settled_limit_ms"] = limitMs;
        state.counters["first_row_ms"] = median (firstRows);
        state.counters["blocked_ms"] = worstBlockMs;
        state.counters["blocked_cpu_ms"] = worstBlockCpuMs;
        state.counters["paint_ms"] = worstPaintMs;
        const char* what = change == Change::key ? "key" : change == Change::tagClick ? "tag click" : "type switch";
        state.SetLabel ((s.what() + ": " + what + " to the list settled and painted " + juce::String (med, 2) + " ms (median; worst "
                         + juce::String (worst, 2) + ", limit " + juce::String (limitMs, 0) + " ms) "
                         + (med <= limitMs && misses == 0 ? "ok" : "OVER") + "; first row " + juce::String (median (firstRows), 2)
                         + " ms; message thread busy at most " + juce::String (worstBlockMs, 2) + " ms at once, of it on the CPU "
                         + juce::String (worstBlockCpuMs, 2) + " ms (limit 8 ms) "
                         + (worstBlockMs < 8.0 ? "ok" : "OVER") + ", the paint of list and search box " + juce::String (worstPaintMs, 2) + " ms"
                         + (misses > 0 ? "; " + juce::String (misses) + " changes never settled" : juce::String())).toStdString());
    }

    void editorOpenToFirstPaint (benchmark::State& state)
    {
        auto& s = scene();

        if (! s.isReady())
        {
            state.SkipWithError ("the generated library did not load");
            return;
        }

        // Once untimed: the first paint of the program fills the icon and font caches.
        s.openEditor();
        s.paintEditor();
        s.closeEditor();
        s.pumpIdle (50);

        double totalMs = 0.0, worstMs = 0.0;
        int i = 0;

        for (auto _ : state)
        {
            const auto start = now();
            s.openEditor();
            double ignored = 0.0;

            // Full: the result list has laid out its first row.
            while (! s.firstRowShown() && now() - start < 5000.0)
                if (! dispatchOne (ignored))
                    juce::Thread::sleep (0);

            s.paintEditor();
            const auto ms = now() - start;
            state.SetIterationTime (ms / 1000.0);
            totalMs += ms;
            worstMs = juce::jmax (worstMs, ms);
            ++i;

            s.closeEditor();
            s.pumpIdle (30);
        }

        const double mean = totalMs / juce::jmax (1, i);
        state.counters["open_ms"] = mean;
        state.counters["open_worst_ms"] = worstMs;
        state.SetLabel ((s.what() + ": opened to the first full paint " + juce::String (mean, 2) + " ms (worst "
                         + juce::String (worstMs, 2) + ", limit 200 ms) " + (worstMs < 200.0 ? "ok" : "OVER")).toStdString());
    }

    /** The bytes the allocator hands out now. */
    double heapInUse()
    {
        const auto info = mallinfo2();
        return (double) info.uordblks + (double) info.hblkhd;
    }

    void resultSetMemory (benchmark::State& state)
    {
        auto& s = scene();

        if (! s.isReady())
        {
            state.SkipWithError ("the generated library did not load");
            return;
        }

        auto& results = s.model->getResults();
        double bytes = 0.0;

        for (auto _ : state)
        {
            results.stopSearch();
            results.clear();
            s.pumpIdle (100);
            results.waitForSearch (0);
            malloc_trim (0);
            const auto empty = heapInUse();

            results.refreshSearch();
            results.waitForSearch();
            s.pumpIdle (100);
            bytes = heapInUse() - empty;
            state.SetIterationTime (0.001);
        }

        const int rows = results.getNumRows();
        const double perFile = bytes / juce::jmax (1, rows);
        const double total = bytes / (1024.0 * 1024.0);
        state.counters["bytes_per_file"] = perFile;
        state.counters["set_mb"] = total;
        state.counters["items_made"] = results.getNumMadeItems();
        state.SetLabel (("result set of " + juce::String (rows) + " files: " + juce::String (perFile, 0) + " bytes per file (limit 200), "
                         + juce::String (total, 1) + " MB, " + juce::String (results.getNumMadeItems()) + " items made "
                         + (perFile <= 200.0 && rows == numFiles ? "ok" : "OVER")).toStdString());
    }
    /** The resident memory of this process, in MB. */
    double residentMb()
    {
        long pages = 0, resident = 0;

        if (auto* f = std::fopen ("/proc/self/statm", "r"))
        {
            if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
                resident = 0;

            std::fclose (f);
        }

        return (double) resident * (double) sysconf (_SC_PAGESIZE) / (1024.0 * 1024.0);
    }

    /** Starts the program again on the library in a process of its own (this benchmark
        program with --program-start, its user folder pointing at a scratch folder whose
        default library is the generated one) and reads what it reports. */
    juce::StringPairArray startProgram (const juce::File& userFolder)
    {
        bench::ScratchDataFolder common ("MORV_COMMON_DATA_DIR", "kestrelo-bench-start-common");
        const juce::String previousUser (std::getenv ("MORV_USER_DATA_DIR") != nullptr ? std::getenv ("MORV_USER_DATA_DIR") : "");
        setenv ("MORV_USER_DATA_DIR", userFolder.getFullPathName().toRawUTF8(), 1);

        juce::ChildProcess child;
        juce::StringPairArray values;
        const auto exe = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

        if (child.start (juce::StringArray { exe, "--program-start" }))
        {
            const auto output = child.readAllProcessOutput();

            for (auto& line : juce::StringArray::fromLines (output))
                if (line.containsChar ('='))
                    values.set (line.upToFirstOccurrenceOf ("=", false, false).trim(), line.fromFirstOccurrenceOf ("=", false, false).trim());
        }

        if (previousUser.isNotEmpty())
            setenv ("MORV_USER_DATA_DIR", previousUser.toRawUTF8(), 1);
        else
            unsetenv ("MORV_USER_DATA_DIR");

        return values;
    }

    void programStartToFirstRows (benchmark::State& state)
    {
        auto& s = scene();

        if (! s.isReady())
        {
            state.SkipWithError ("the generated library did not load");
            return;
        }

        // The program's default library in a scratch user folder: a copy of the generated
        // library without its tag index, which the first start builds.
        const auto userFolder = s.folder.getChildFile ("start-user");
        const auto defaultLibrary = userFolder.getChildFile ("Morv").getChildFile ("Kestrelo").getChildFile ("default.db");
        defaultLibrary.getParentDirectory().createDirectory();
        s.library.copyFileTo (defaultLibrary);

        if (sqlite3* db = openOwnConnection (defaultLibrary.getFullPathName()))
        {
            sqlite3_exec (db, "DROP INDEX IF EXISTS tags_files_by_tag", nullptr, nullptr, nullptr);
            sqlite3_close (db);
        }

        std::vector<double> restarts, memory;
        double firstMs = -1.0;
        int failures = 0;

        for (auto _ : state)
        {
            const auto values = startProgram (userFolder);
            const auto ms = values["open_ms"].getDoubleValue();
            const bool ok = values["rows"].getIntValue() == numFiles && ms > 0.0;

            if (! ok)
                ++failures;
            else if (firstMs < 0.0)
                firstMs = ms;
            else
            {
                restarts.push_back (ms);
                memory.push_back (values["rss_mb"].getDoubleValue());
            }

            state.SetIterationTime (ms / 1000.0);
        }

        userFolder.deleteRecursively();

        const double med = median (restarts), rss = median (memory);
        const double worst = restarts.empty() ? 0.0 : *std::max_element (restarts.begin(), restarts.end());
        state.counters["restart_ms"] = med;
        state.counters["restart_worst_ms"] = worst;
        state.counters["first_start_ms"] = firstMs;
        state.counters["rss_mb"] = rss;
        state.SetLabel (("program started on " + juce::String (numFiles) + " files until its first window with rows: "
                         + juce::String (med, 1) + " ms on a restart (median; worst " + juce::String (worst, 1)
                         + ", limit 200 ms) " + (med <= 200.0 && failures == 0 ? "ok" : "OVER") + "; the first start, which builds the tag index, "
                         + juce::String (firstMs, 1) + " ms; resident memory after the start " + juce::String (rss, 1)
                         + " MB (limit 150 MB) " + (rss <= 150.0 ? "ok" : "OVER")
                         + (failures > 0 ? "; " + juce::String (failures) + " starts showed no rows" : juce::String())).toStdString());
    }
}

namespace bench
{
    int runProgramStart (double startMs)
    {
        // As the program starts: the product opens its default library (the scratch user
        // folder's), then the editor opens and paints its first rows.
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        auto* frame = dynamic_cast<MorvStudioFrame*> (processor.get());
        auto* model = frame != nullptr ? dynamic_cast<Kestrelo*> (frame->getProduct()) : nullptr;

        if (model == nullptr)
            return 1;

        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());

        if (editor == nullptr)
            return 1;

        editor->setSize (editorW, editorH);
        auto* list = dynamic_cast<juce::ListBox*> (findComponentWithId (*editor, "Results"));
        double ignored = 0.0;

        auto rowsShown = [&]
        {
            return list != nullptr && list->getModel() != nullptr && list->getModel()->getNumRows() > 0
                     && list->getComponentForRowNumber (0) != nullptr;
        };

        while (! rowsShown() && now() - startMs < 20000.0)
            if (! dispatchOne (ignored))
                juce::Thread::sleep (0);

        juce::Image image (juce::Image::RGB, editorW, editorH, true);

        {
            juce::Graphics g (image);
            editor->paintEntireComponent (g, false);
        }

        const double openMs = now() - startMs;

        // Started: the search has found every file and the counts are in.
        model->getResults().waitForSearch (20000);
        model->getTagGrit().waitForCounts (20000);
        const auto quietStart = now();

        while (now() - quietStart < 300.0)
            if (! dispatchOne (ignored))
                juce::Thread::sleep (1);

        std::printf ("open_ms=%f\nrss_mb=%f\nrows=%d\n", openMs, residentMb(), model->getResults().getNumRows());
        std::fflush (stdout);

        processor->editorBeingDeleted (editor.get());
        editor.reset();
        processor.reset();
        return 0;
    }
}

BENCHMARK_CAPTURE (editorChangeToSettledList, key, Change::key, 20.0)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorChangeToSettledList, tagClick, Change::tagClick, 50.0)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (editorChangeToSettledList, typeSwitch, Change::typeSwitch, 50.0)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (editorOpenToFirstPaint)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (resultSetMemory)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
BENCHMARK (programStartToFirstRows)->UseManualTime()->Iterations (6)->Unit (benchmark::kMillisecond);
