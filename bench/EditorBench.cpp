// The editor on a library of 100,000 files, on the message thread, as the program shows it
// (the frame editor of the real product, painted into an image as its window would paint):
// - a key typed into the search box until the first matching row is painted (limit 50 ms),
//   with the longest the message thread was busy at once while the search ran, its rows
//   arrived and the tag counts were updated (limit 8 ms);
// - the editor opened until its first full paint with the result rows (limit 200 ms);
// - the heap taken by the result set of the 100,000 files, per file (limit 50 MB in all).
// The editor is found by its components' ids ("SearchBox", "Results"); when the product
// makes no editor of its own yet, a stand-in of a search box and the result list stands in
// the product's slot, and the label says so.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include "UIController.h"
#include "BenchLibrary.h"
#include "FileList.h"
#include "Kestrelo.h"
#include "MorvFrameGUI.h"
#include "MorvStudioFrame.h"
#include "Product.h"
#include "Results.h"
#include "TagGrit.h"

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter();

namespace
{
    constexpr int numFiles = 100000;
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

    /** Delivers the pending messages, timing each; answers whether there was one. */
    bool dispatchOne (double& worstMs)
    {
        const auto start = now();
        const bool had = juce::dispatchNextMessageOnSystemQueue (true);

        if (had)
            worstMs = juce::jmax (worstMs, now() - start);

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

        /** True when the list shows a component for its first row. */
        bool firstRowShown()
        {
            return list != nullptr && list->getModel() != nullptr && list->getModel()->getNumRows() > 0
                     && list->getComponentForRowNumber (0) != nullptr;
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

    void editorSearchKeyToFirstRow (benchmark::State& state)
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
        double totalMs = 0.0, worstMs = 0.0, worstBlockMs = 0.0, worstPaintMs = 0.0;
        int i = 0, misses = 0;

        for (auto _ : state)
        {
            // Untimed: an empty box and the whole library found again.
            s.searchBox->setText ({}, true);
            s.pumpIdle (100);
            s.model->getResults().waitForSearch();
            s.model->getTagGrit().waitForCounts();
            s.pumpIdle (100);
            s.paintEditor();

            const int started = s.model->getResults().getNumStartedSearches();
            const auto start = now();
            s.searchBox->keyPressed (juce::KeyPress (keys[i % 5], {}, keys[i % 5]));
            double block = 0.0, paintMs = 0.0, ms = -1.0;

            while (now() - start < 5000.0)
            {
                if (! dispatchOne (block))
                    juce::Thread::sleep (0);

                if (s.model->getResults().getNumStartedSearches() > started && s.firstRowShown())
                {
                    const auto paintStart = now();
                    s.paintEditor();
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
            {
                totalMs += ms;
                worstMs = juce::jmax (worstMs, ms);
            }

            worstBlockMs = juce::jmax (worstBlockMs, block);
            worstPaintMs = juce::jmax (worstPaintMs, paintMs);
            state.SetIterationTime (juce::jmax (0.0, ms) / 1000.0);
            ++i;
        }

        s.closeEditor();
        const double mean = totalMs / juce::jmax (1, i - misses);
        state.counters["key_to_row_ms"] = mean;
        state.counters["key_to_row_worst_ms"] = worstMs;
        state.counters["blocked_ms"] = worstBlockMs;
        state.counters["paint_ms"] = worstPaintMs;
        state.SetLabel ((s.what() + ": key to first matching row painted " + juce::String (mean, 2) + " ms (worst "
                         + juce::String (worstMs, 2) + ", limit 50 ms) " + (worstMs < 50.0 && misses == 0 ? "ok" : "OVER")
                         + "; message thread busy at most " + juce::String (worstBlockMs, 2) + " ms at once (limit 8 ms) "
                         + (worstBlockMs < 8.0 ? "ok" : "OVER") + ", the whole editor's paint " + juce::String (worstPaintMs, 2) + " ms"
                         + (misses > 0 ? "; " + juce::String (misses) + " keys showed no row" : juce::String())).toStdString());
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
        const double total = perFile * numFiles / (1024.0 * 1024.0);
        state.counters["bytes_per_file"] = perFile;
        state.counters["set_mb"] = total;
        state.SetLabel (("result set of " + juce::String (rows) + " files: " + juce::String (perFile, 0) + " bytes per file, "
                         + juce::String (total, 1) + " MB at 100,000 files (limit 50 MB) " + (total < 50.0 && rows == numFiles ? "ok" : "OVER")).toStdString());
    }
}

BENCHMARK (editorSearchKeyToFirstRow)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (editorOpenToFirstPaint)->UseManualTime()->Iterations (10)->Unit (benchmark::kMillisecond);
BENCHMARK (resultSetMemory)->UseManualTime()->Iterations (1)->Unit (benchmark::kMillisecond);
