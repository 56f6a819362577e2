// The result list on 100,000 found files, on the message thread: painting a screen of rows,
// scrolling by a page (rows rebound and painted), select-all and a Shift-click range, each
// with the change messages they cause delivered. Each figure stands beside a plain JUCE list
// box doing the same on the same number of rows (its rows painted as text), and every case
// must stay under a 120 Hz frame (8 ms); select-all is measured once more with the tag grid's
// cells listening to the selection. A page scroll also reports how many rows read the
// library: only rows that became visible may.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <functional>
#include "BenchLibrary.h"
#include "FileList.h"
#include "Kestrelo.h"
#include "Results.h"
#include "TagGritGUI.h"
#include "TarrowLook.h"
#include "TaggedItem.h"

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    constexpr int numFiles = 100000;
    constexpr int listW = 600, listH = 960;       // 40 rows of 24 pixels

    void pump (int ms)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) ms;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    /** A list box painting plain text rows: the baseline. */
    struct PlainModel : juce::ListBoxModel
    {
        int getNumRows() override                         { return numFiles; }

        void paintListBoxItem (int row, juce::Graphics& g, int w, int h, bool selected) override
        {
            g.fillAll (selected ? juce::Colours::orange : juce::Colours::darkgrey);
            g.setColour (juce::Colours::white);
            g.drawText ("kick snare " + juce::String (row) + ".wav", 24, 0, w - 48, h, juce::Justification::centredLeft);
        }
    };

    /** The library, the model, the list and the plain list, made once and deleted while JUCE
        still runs, with the generated library file. */
    struct Scene : juce::DeletedAtShutdown
    {
        Scene()
        {
            TarrowLook::getInstance();
            folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("kestrelo-result-list-bench", {});
            folder.createDirectory();
            const auto file = folder.getChildFile ("library.db");

            bench::LibraryRecipe recipe;
            recipe.numFiles = numFiles;
            recipe.seed = 7;
            recipe.nameOf = [] (int id, juce::Random& random)
            {
                const char* words[] = { "kick", "snare", "hat", "pad", "bass", "lead", "vox", "fx", "loop", "hit" };
                return juce::String (words[random.nextInt (10)]) + " " + juce::String (words[random.nextInt (10)])
                       + " " + juce::String (id) + ".wav";
            };
            recipe.bindQuality = [] (sqlite3_stmt* statement, int parameter, juce::Random&)
            {
                sqlite3_bind_double (statement, parameter, 0.5);
            };
            bench::writeLibrary (file, recipe);

            model = std::make_unique<Kestrelo> (file);
            model->registerFileTypes();
            model->getListen().setValue (0.0, nullptr);
            model->getResults().waitForSearch();
            pump (200);

            list = std::make_unique<FileList> (&model->getResults());
            list->setSize (listW, listH);
            plain = std::make_unique<juce::ListBox> ("plain", &plainModel);
            plain->setMultipleSelectionEnabled (true);
            plain->setRowHeight (24);
            plain->setSize (listW, listH);
            plain->updateContent();
            image = juce::Image (juce::Image::ARGB, listW, listH, true);
        }

        ~Scene() override
        {
            list.reset();
            plain.reset();
            model.reset();
            folder.deleteRecursively();
        }

        int numResults()                                  { return model->getResults().getNumRows(); }

        void paint (juce::Component& c)
        {
            juce::Graphics g (image);
            c.paintEntireComponent (g, false);
        }

        /** The found files that have read their row from the library (looked at without
            making an item for a row that has none). */
        int loadedItems()
        {
            int n = 0;

            for (int row = 0; row < numResults(); ++row)
                if (auto* item = model->getResults().findMadeItem (row); item != nullptr && item->isLoaded())
                    ++n;

            return n;
        }

        juce::File folder;
        std::unique_ptr<Kestrelo> model;
        std::unique_ptr<FileList> list;
        PlainModel plainModel;
        std::unique_ptr<juce::ListBox> plain;
        juce::Image image;
    };

    Scene& scene()
    {
        static Scene* s = new Scene();
        return *s;
    }

    double timeMs (const std::function<void()>& work)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        work();
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    /** Runs the case on the list and on the plain list box, reports both and the limit. */
    void report (benchmark::State& state, const char* what,
                 const std::function<void (Scene&, int)>& onList,
                 const std::function<void (Scene&, int)>& onPlain,
                 const juce::String& extra = {})
    {
        auto& s = scene();

        if (s.numResults() != numFiles)
        {
            state.SkipWithError (("the search found " + juce::String (s.numResults()) + " files").toRawUTF8());
            return;
        }

        double listMs = 0.0, plainMs = 0.0, worstMs = 0.0;

        // Once untimed: the first paint of the program fills the icon and font caches.
        onList (s, -1);
        onPlain (s, -1);
        int i = 0;

        for (auto _ : state)
        {
            const auto l = timeMs ([&] { onList (s, i); });
            plainMs += timeMs ([&] { onPlain (s, i); });
            listMs += l;
            worstMs = juce::jmax (worstMs, l);
            ++i;
            state.SetIterationTime (l / 1000.0);
        }

        const auto n = (double) juce::jmax (1, i);
        state.counters["list_ms"] = listMs / n;
        state.counters["plain_ms"] = plainMs / n;
        state.counters["list_worst_ms"] = worstMs;
        state.SetLabel ((juce::String (what) + ", worst " + juce::String (worstMs, 3) + " ms (limit 8 ms) "
                         + (worstMs < 8.0 ? "ok" : "OVER") + extra).toStdString());
    }

    void resultListPaintScreen (benchmark::State& state)
    {
        report (state, "a screen of 40 rows painted",
                [] (Scene& s, int) { s.paint (*s.list); },
                [] (Scene& s, int) { s.paint (*s.plain); });
    }

    void resultListPageScroll (benchmark::State& state)
    {
        auto& s = scene();
        int newRows = 0, loads = 0;
        const int page = listH / 24;

        report (state, "scrolled by a page and painted",
                [&] (Scene& sc, int i)
                {
                    const int top = (i + 1) * page;
                    int loadedBefore = 0;

                    for (int row = top; row < top + page; ++row)
                        if (auto* item = sc.model->getResults().findMadeItem (row))
                            loadedBefore += item->isLoaded() ? 1 : 0;

                    sc.list->scrollToEnsureRowIsOnscreen (top + page - 1);
                    sc.paint (*sc.list);

                    int loadedAfter = 0;

                    for (int row = top; row < top + page; ++row)
                        if (auto* item = sc.model->getResults().findMadeItem (row))
                            loadedAfter += item->isLoaded() ? 1 : 0;

                    if (i >= 0)
                    {
                        newRows += page;
                        loads += loadedAfter - loadedBefore;
                    }
                },
                [&] (Scene& sc, int i)
                {
                    sc.plain->scrollToEnsureRowIsOnscreen ((i + 2) * page - 1);
                    sc.paint (*sc.plain);
                });

        // Painting the same screen again reads nothing.
        const int loadedBefore = s.loadedItems();
        s.paint (*s.list);
        const int repaintLoads = s.loadedItems() - loadedBefore;

        state.counters["rows_read"] = loads;
        state.counters["rows_shown"] = newRows;
        state.counters["rows_read_on_repaint"] = repaintLoads;
        state.SetLabel (state.error_occurred() ? std::string() :
                        (juce::String ("scrolled by a page and painted; rows read ") + juce::String (loads) + " of "
                         + juce::String (newRows) + " newly shown, " + juce::String (repaintLoads)
                         + " on a repaint; limit 8 ms: " + (state.counters["list_worst_ms"] < 8.0 ? "ok" : "OVER")).toStdString());
    }

    void resultListSelectAll (benchmark::State& state)
    {
        report (state, "select-all, its messages delivered",
                [] (Scene& s, int)
                {
                    s.model->getResults().selectAll();
                    s.model->getResults().dispatchPendingMessages();
                    s.model->getResults().getSelectedItemSet().dispatchPendingMessages();
                },
                [] (Scene& s, int) { s.plain->selectRangeOfRows (0, numFiles - 1); });
    }

    void resultListSelectAllWithTagGrid (benchmark::State& state)
    {
        // The tag grid's 30 cells each show the check state of their tag over the selection.
        auto& s = scene();
        TagGritGUI grid (&s.model->getTagGrit());
        grid.setSize (listW, grid.getHeight());

        report (state, "select-all with the 30 cells of the tag grid listening, messages delivered",
                [] (Scene& sc, int i)
                {
                    auto& results = sc.model->getResults();

                    if (i % 2 == 0)
                        results.selectAll();
                    else
                        results.handleRowClick (3, {});

                    results.dispatchPendingMessages();
                    results.getSelectedItemSet().dispatchPendingMessages();
                },
                [] (Scene& sc, int) { sc.plain->selectRangeOfRows (0, numFiles - 1); });
    }

    void resultListShiftClick (benchmark::State& state)
    {
        report (state, "Shift-click over 90,000 rows, its messages delivered",
                [] (Scene& s, int)
                {
                    auto& results = s.model->getResults();
                    results.handleRowClick (5, {});
                    results.handleRowClick (90005, juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
                    results.dispatchPendingMessages();
                    results.getSelectedItemSet().dispatchPendingMessages();
                },
                [] (Scene& s, int)
                {
                    s.plain->selectRow (5);
                    s.plain->selectRangeOfRows (5, 90005);
                });
    }
}

BENCHMARK (resultListPaintScreen)->UseManualTime()->Iterations (30)->Unit (benchmark::kMillisecond);
BENCHMARK (resultListPageScroll)->UseManualTime()->Iterations (30)->Unit (benchmark::kMillisecond);
BENCHMARK (resultListSelectAll)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);
BENCHMARK (resultListSelectAllWithTagGrid)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);
BENCHMARK (resultListShiftClick)->UseManualTime()->Iterations (20)->Unit (benchmark::kMillisecond);
