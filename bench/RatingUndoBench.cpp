// The longest audio block while the user undoes a rating of 10,000 files with the real
// product: the frame with the Kestrelo product renders blocks of 256 samples at 48 kHz on a
// thread of its own, paced like a device, while the message thread undoes the rating through
// the editor's undo bar (the undo, the database write of the 10,000 ratings and the search it
// restarts, until all have ended). Limit: one block period (5.33 ms); the same blocks rendered
// with no undo going on are the baseline.

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <atomic>
#include <thread>
#include "BenchLibrary.h"
#include "FrameToolbar.h"
#include "KestreloProduct.h"
#include "MorvFrameGUI.h"
#include "MorvStudioFrame.h"
#include "ScratchUserFolder.h"

namespace juce { bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages); }

namespace
{
    constexpr int numFiles = 10000;
    constexpr double deviceRate = 48000.0;
    constexpr int blockSize = 256;

    /** Renders the frame's blocks on a thread, one per block period, and keeps the longest. */
    struct AudioThread
    {
        // The processor is held by reference, so it must outlive this object. Blocks start at
        // once, so it must already be prepared to play.
        explicit AudioThread (juce::AudioProcessor& p) : processor (p)
        {
            thread = std::thread ([this]
            {
                // Made once, outside the loop, so that setting up the buffer is not part of a
                // block's time.
                juce::AudioBuffer<float> buffer (2, blockSize);
                juce::MidiBuffer midi;
                const double periodMs = 1000.0 * blockSize / deviceRate;
                auto next = juce::Time::getMillisecondCounterHiRes();

                while (running)
                {
                    // processBlock works in place: without the clear, each block would get the
                    // previous block's output as its input.
                    buffer.clear();
                    const auto start = juce::Time::getMillisecondCounterHiRes();
                    processor.processBlock (buffer, midi);
                    const auto took = juce::Time::getMillisecondCounterHiRes() - start;

                    // Only this thread writes the value, so the separate load and store lose no
                    // update. It is atomic because the message thread reads it while blocks still
                    // run.
                    if (took > longestMs.load())
                        longestMs = took;

                    ++blocks;
                    next += periodMs;
                    // Due times advance by exactly 5.33 ms, so an oversleep shortens the next wait
                    // instead of adding up.
                    const auto wait = next - juce::Time::getMillisecondCounterHiRes();

                    // A remainder such as 0.6 ms would truncate to 0, hence the floor of 1 ms. A
                    // late block restarts the schedule from now, as a burst of catch-up blocks
                    // would not resemble a device.
                    if (wait > 0.0)
                        juce::Thread::sleep (juce::jmax (1, (int) wait));
                    else
                        next = juce::Time::getMillisecondCounterHiRes();
                }
            });
        }

        ~AudioThread()                                    { stop(); }

        // Can be called twice: after the join the thread is no longer joinable, so the
        // destructor's call does nothing. The loop ends its current block and sleep first.
        void stop()
        {
            running = false;

            if (thread.joinable())
                thread.join();
        }

        juce::AudioProcessor& processor;
        std::atomic<bool> running { true };
        std::atomic<double> longestMs { 0.0 };
        std::atomic<int> blocks { 0 };
        std::thread thread;
    };

    /** Delivers messages until done holds (and then 20 ms more); false on the timeout. */
    bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 20000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        // Zero means that done does not hold at the moment; otherwise this is the time at which it
        // will have held for 20 ms.
        double settleUntil = 0.0;

        while (juce::Time::getMillisecondCounterHiRes() < end)
        {
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);

            if (done())
            {
                if (settleUntil == 0.0)
                    settleUntil = juce::Time::getMillisecondCounterHiRes() + 20.0;
                else if (juce::Time::getMillisecondCounterHiRes() >= settleUntil)
                    return true;
            }
            else
            {
                // The condition lapsed, for example because a delivered message started new work,
                // so the 20 ms count from the beginning again.
                settleUntil = 0.0;
            }
        }

        return false;
    }

    void ratingUndoAudioBlocks (benchmark::State& state)
    {
        // Declared first and so destroyed last, after the frame and the editor.
        bench::ScratchUserFolder userFolder;
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("kestrelo-rating-undo-bench", {});
        folder.createDirectory();
        const auto file = folder.getChildFile ("library.db");

        bench::LibraryRecipe recipe;
        recipe.numFiles = numFiles;
        recipe.seed = 11;
        recipe.nameOf = [] (int id, juce::Random&) { return "hit " + juce::String (id) + ".wav"; };
        // Starts every file at 0.25, so that setting 0.75 is a real change to each of them.
        recipe.bindQuality = [] (sqlite3_stmt* statement, int parameter, juce::Random&)
        {
            sqlite3_bind_double (statement, parameter, 0.25);
        };
        bench::writeLibrary (file, recipe);

        {
            MorvStudioFrame frame;
            auto* product = new KestreloProduct (frame);
            auto& results = product->getResults();
            // Idle needs both: no search thread running and no retired entry still waiting.
            auto searched = [&] { return ! results.isThreadRunning() && results.getNumRetiredWaiting() == 0; };

            if (! product->openDatabase (file) || ! pumpUntil (searched) || results.getNumRows() != numFiles)
            {
                state.SkipWithError (("the library did not open with " + juce::String (numFiles) + " files").toRawUTF8());
                folder.deleteRecursively();
                return;
            }

            // Stores the rate and block size that the processor reports; prepareToPlay alone does
            // not set them. Both calls come before any AudioThread starts.
            frame.setRateAndBufferSizeDetails (deviceRate, blockSize);
            frame.prepareToPlay (deviceRate, blockSize);

            std::unique_ptr<MorvFrameGUI> editor (new MorvFrameGUI (frame));
            editor->setSize (384, 864);
            auto* toolbar = dynamic_cast<FrameToolbar*> (editor->getToolbar());

            if (toolbar == nullptr)
            {
                state.SkipWithError ("the editor has no toolbar");
                return;
            }

            auto& history = frame.getHistory();
            auto& undoBar = toolbar->getHistoryBar();
            double worstMs = 0.0, baselineMs = 0.0, undoMs = 0.0;
            int blocks = 0;
            bool wrong = false;

            for (auto _ : state)
            {
                // The rating edit the user undoes: all 10,000 rated 0.75, written.
                results.selectAll();
                pumpUntil (searched);
                // Puts the rating edit in a transaction of its own, so that one click on undo
                // takes back all of it and nothing else.
                history.beginNewTransaction ("rating");
                product->getRating().setValue (0.75, &history);
                pumpUntil (searched);

                // The baseline: as many blocks with nothing going on.
                {
                    // The inner scope joins this thread before the next one starts, so two threads
                    // never render the same frame. 200 ms give about 37 blocks.
                    AudioThread audio (frame);
                    juce::Thread::sleep (200);
                    baselineMs = juce::jmax (baselineMs, audio.longestMs.load());
                }

                AudioThread audio (frame);
                juce::Thread::sleep (20);
                const auto start = juce::Time::getMillisecondCounterHiRes();
                undoBar.buttonClicked (&undoBar.getUndoButton());
                // searched() may still hold from before the click, so the empty history is needed
                // as proof that the undo has happened.
                const bool settled = pumpUntil ([&] { return searched() && ! history.canUndo(); });
                const auto took = juce::Time::getMillisecondCounterHiRes() - start;
                // Stopped before the figures are read, so that they are final and the checks below
                // add no blocks.
                audio.stop();

                // The undo took the rating edit back and wrote it to the files.
                auto* first = results.getItem (0);

                // 0.75 is exact in binary, so comparing with == is reliable. The first row stands
                // for all files, and its null test must precede the read.
                if (! settled || product->getRating().getValue() == 0.75
                     || first == nullptr || first->getQuality() != product->getRating().getValue())
                    wrong = true;

                worstMs = juce::jmax (worstMs, audio.longestMs.load());
                undoMs = juce::jmax (undoMs, took);
                blocks += audio.blocks.load();
                // The reported time is the round's longest block, not the duration of the undo.
                state.SetIterationTime (audio.longestMs.load() / 1000.0);
                // An older transaction left here would keep canUndo() true in the next round, and
                // its wait would run into the timeout.
                history.clearUndoHistory();
            }

            // The editor refers to the frame, so it goes first; the messages still pending are
            // then delivered while the frame exists.
            editor.reset();
            frame.releaseResources();
            pumpUntil (searched, 5000);

            const double periodMs = 1000.0 * blockSize / deviceRate;
            state.counters["worst_ms"] = worstMs;
            state.counters["baseline_ms"] = baselineMs;
            state.counters["undo_ms"] = undoMs;
            state.counters["blocks"] = blocks;
            state.SetLabel ((juce::String ("longest block ") + juce::String (worstMs, 3) + " ms during an undo of "
                             + juce::String (undoMs, 0) + " ms (" + juce::String (blocks) + " blocks; limit one block period, "
                             + juce::String (periodMs, 2) + " ms; idle blocks " + juce::String (baselineMs, 3) + " ms) "
                             + (wrong ? "THE UNDO DID NOT SETTLE " : "") + (worstMs < periodMs ? "ok" : "OVER")).toStdString());
        }

        folder.deleteRecursively();
    }
}

// The count is fixed because manual times of a few milliseconds would otherwise make the library
// repeat the slow rounds many times.
BENCHMARK (ratingUndoAudioBlocks)->UseManualTime()->Iterations (3)->Unit (benchmark::kMillisecond);
