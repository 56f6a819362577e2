#pragma once

// Another program run by a test (a virtual X server, a small X client of ours, this test
// program again), with environment variables of its own and its output read line by line
// with time limits, so a test waits on what the program says rather than for fixed times.

#include <JuceHeader.h>
#include <functional>
#include <map>

namespace testing_support
{
    class ChildProgram
    {
    public:
        ChildProgram() = default;

        /** Kills the program if it still runs. */
        ~ChildProgram();

        /** Starts the program (args[0] is its path) with the current environment plus the
            given variables; its standard output is read by this object, its standard error
            goes where the test's goes. */
        bool start (const juce::StringArray& args, const std::map<juce::String, juce::String>& environment = {});

        /** Reads output until a line satisfies the predicate or the time is up; true when one
            did (it is kept in lastMatch). */
        bool waitForLine (std::function<bool (const juce::String&)> predicate, int timeoutMs);

        /** Waits for the program to end; true when it did, with its exit code. */
        bool waitForExit (int timeoutMs, int& exitCode);

        /** Every line the program wrote so far. */
        const juce::StringArray& getLines() const noexcept  { return lines; }
        juce::String getOutput() const                   { return lines.joinIntoString ("\n") + "\n" + partial; }

        /** Ends the program (SIGTERM, then SIGKILL after a short while). */
        void stop();

        bool isRunning() const noexcept                  { return pid > 0; }

        juce::String lastMatch;

    private:
        /** Reads what is available, waiting at most timeoutMs for something; false at the end. */
        bool readSome (int timeoutMs);

        int pid = -1, outputFd = -1;
        juce::StringArray lines;
        juce::String partial;

        JUCE_DECLARE_NON_COPYABLE (ChildProgram)
    };
}
