/*
 * Starts another program with its standard output on a pipe, collects that output as lines, and
 * ends the program when asked or on destruction. All reading goes through readSome, which splits
 * the bytes into lines; both waiting methods call it, so the pipe is emptied while a test waits. A
 * pid above 0 means a child that has not been reaped yet, and an outputFd of 0 or more a pipe that
 * is still open; the two end independently.
 */
#include "ChildProgram.h"
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testing_support
{
    ChildProgram::~ChildProgram()
    {
        stop();
    }

    bool ChildProgram::start (const juce::StringArray& args, const std::map<juce::String, juce::String>& environment)
    {
        // One object runs one program at a time; a second start is refused until waitForExit or
        // stop has reaped the first.
        if (pid > 0 || args.isEmpty())
            return false;

        int pipeFds[2];

        if (pipe (pipeFds) != 0)
            return false;

        std::vector<std::string> envStrings;

        for (char** e = environ; *e != nullptr; ++e)
        {
            const auto entry = juce::String (juce::CharPointer_UTF8 (*e));

            // Inherited variables that the caller sets himself are left out, so that a name does
            // not appear twice with two values.
            if (environment.count (entry.upToFirstOccurrenceOf ("=", false, false)) == 0)
                envStrings.push_back (*e);
        }

        for (auto& [name, value] : environment)
            envStrings.push_back ((name + "=" + value).toStdString());

        std::vector<std::string> argStrings;

        for (auto& a : args)
            argStrings.push_back (a.toStdString());

        // These arrays point into the strings above, so they are filled only once both string
        // vectors are complete; a later push_back could move the strings and leave the pointers
        // dangling.
        std::vector<char*> argv, envp;

        for (auto& a : argStrings)  argv.push_back (a.data());
        for (auto& e : envStrings)  envp.push_back (e.data());

        // posix_spawn finds the end of both arrays by a null pointer.
        argv.push_back (nullptr);
        envp.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        // The actions run in this order in the child: the write end becomes its standard output
        // first, then both original descriptors are closed.
        posix_spawn_file_actions_adddup2 (&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose (&actions, pipeFds[0]);
        posix_spawn_file_actions_addclose (&actions, pipeFds[1]);

        pid_t child = -1;
        const int result = posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy (&actions);
        // The parent gives up its copy of the write end, since read reports the end of the output
        // only when no writer is left.
        close (pipeFds[1]);

        if (result != 0)
        {
            close (pipeFds[0]);
            return false;
        }

        pid = child;
        outputFd = pipeFds[0];
        return true;
    }

    bool ChildProgram::readSome (int timeoutMs)
    {
        if (outputFd < 0)
            return false;

        pollfd p { outputFd, POLLIN, 0 };

        // Nothing to read within the time is no end of output, so this returns true; false is kept
        // for a closed pipe.
        if (poll (&p, 1, juce::jmax (0, timeoutMs)) <= 0)
            return true;

        char buffer[4096];
        const auto n = read (outputFd, buffer, sizeof (buffer));

        if (n <= 0)
        {
            close (outputFd);
            outputFd = -1;
            return false;
        }

        partial += juce::String (juce::CharPointer_UTF8 (buffer), (size_t) n);

        // One read may bring several lines or a piece of one. With "ab" left over, reading "c\nde"
        // adds the line "abc" and keeps "de" for the next read.
        for (int newline; (newline = partial.indexOfChar ('\n')) >= 0;)
        {
            lines.add (partial.substring (0, newline).trimCharactersAtEnd ("\r"));
            partial = partial.substring (newline + 1);
        }

        return true;
    }

    bool ChildProgram::waitForLine (std::function<bool (const juce::String&)> predicate, int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
        // The search starts at the first line ever read, so a line that came before this call can
        // match, and the same line can match again in a later call.
        int checked = 0;

        for (;;)
        {
            for (; checked < lines.size(); ++checked)
                if (predicate (lines[checked]))
                {
                    lastMatch = lines[checked];
                    return true;
                }

            // What is already there is always read, even with no time left, so that a caller
            // polling with a zero timeout (while it pumps messages) sees new lines.
            const auto now = juce::Time::getMillisecondCounter();
            const int remaining = now < end ? (int) (end - now) : 0;
            const bool open = readSome (remaining);

            // New lines are tested before the end or the time limit is looked at, so a program's
            // last line is still found.
            for (; checked < lines.size(); ++checked)
                if (predicate (lines[checked]))
                {
                    lastMatch = lines[checked];
                    return true;
                }

            if (! open || remaining == 0)
                return false;
        }
    }

    bool ChildProgram::waitForExit (int timeoutMs, int& exitCode)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

        while (pid > 0)
        {
            int status = 0;
            const auto done = waitpid (pid, &status, WNOHANG);

            if (done == pid)
            {
                pid = -1;
                // A program ended by a signal gets 128 plus the signal's number, as in a shell:
                // SIGTERM, 15, gives 143.
                exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);

                // Output written just before the exit may still be in the pipe, so it is read here
                // for getLines and getOutput.
                while (readSome (0) && outputFd >= 0) {}
                return true;
            }

            const auto now = juce::Time::getMillisecondCounter();

            if (now >= end)
                return false;

            // Reading while waiting keeps a talkative program from blocking on a full pipe. Once
            // the pipe is closed readSome returns at once, and the short sleep keeps this loop
            // from spinning.
            if (! readSome (juce::jmin (20, (int) (end - now))))
                juce::Thread::sleep (5);
        }

        return false;
    }

    void ChildProgram::stop()
    {
        if (pid > 0)
        {
            kill (pid, SIGTERM);

            int status = 0;

            // The program gets about a second, 100 times 10 ms, to end by itself after SIGTERM.
            for (int i = 0; i < 100 && waitpid (pid, &status, WNOHANG) == 0; ++i)
                juce::Thread::sleep (10);

            // If the loop has already reaped the child, waitpid returns -1 here and not 0, so no
            // SIGKILL goes to a process id that is no longer ours.
            if (waitpid (pid, &status, WNOHANG) == 0)
            {
                kill (pid, SIGKILL);
                waitpid (pid, &status, 0);
            }

            pid = -1;
        }

        if (outputFd >= 0)
        {
            close (outputFd);
            outputFd = -1;
        }
    }
}
