/*
 * Passes counting work through two one-place slots: post fills pending, the thread moves it out,
 * counts without holding the lock, and leaves the answer in ready for takeResult. The lock guards
 * both slots and the busy flag, so callers wait only for a pointer move and never for a count.
 */
#include "TagCountThread.h"
#include "TagCounter.h"

TagCountThread::TagCountThread (std::function<void()> resultReady)
    : juce::Thread ("kestrelotagcounts"), onResult (std::move (resultReady))
{
}

TagCountThread::~TagCountThread()
{
    signalThreadShouldExit();
    notify();
    stopThread (-1);
}

void TagCountThread::post (Request request)
{
    {
        const juce::ScopedLock sl (lock);
        pending = std::make_unique<Request> (std::move (request));
    }

    // The thread starts with the first request; later ones only wake it.
    if (! isThreadRunning())
        startThread();

    notify();
}

std::unique_ptr<TagCountThread::Result> TagCountThread::takeResult()
{
    const juce::ScopedLock sl (lock);
    // Moving the pointer out empties the slot, so a second call gives nullptr until another result
    // is ready.
    return std::move (ready);
}

bool TagCountThread::waitUntilIdle (int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    for (;;)
    {
        {
            const juce::ScopedLock sl (lock);

            if (pending == nullptr && ! busy)
                return true;
        }

        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (1);
    }
}

std::unique_ptr<TagCountThread::Result> TagCountThread::count (const Request& request)
{
    auto result = std::make_unique<Result>();
    result->generation = request.generation;
    result->all = request.all;

    auto* db = TagCounter::openConnection (request.path);

    // Without a connection the result still goes back with its generation, and both counted flags
    // stay false.
    if (db == nullptr)
        return result;

    if (request.all)
    {
        result->allCounted = TagCounter::count (db, {}, request.libraryClause, result->allCounts);

        // With no search filter and no tag selected, the search is the whole library.
        if (result->allCounted && ! request.countListed && request.tagIds.isEmpty()
             && request.libraryClause.conditions == request.searchClause.conditions
             && request.libraryClause.values == request.searchClause.values)
        {
            // The library counts are copied over, which saves running the same count twice.
            for (juce::HashMap<int, int>::Iterator i (result->allCounts); i.next();)
                result->searchCounts.set (i.getKey(), i.getValue());

            result->searchCounted = true;
        }
    }

    if (request.countListed)
        result->searchCounted = TagCounter::countFiles (db, request.listedIds, result->searchCounts);
    else if (! result->searchCounted)
        result->searchCounted = TagCounter::count (db, request.tagIds, request.searchClause, result->searchCounts);

    sqlite3_close (db);
    return result;
}

void TagCountThread::run()
{
    while (! threadShouldExit())
    {
        std::unique_ptr<Request> request;

        {
            const juce::ScopedLock sl (lock);
            request = std::move (pending);
            // Set under the same lock that empties pending, so waitUntilIdle can't see a moment
            // between the two and report idle too early.
            busy = request != nullptr;
        }

        if (request == nullptr)
        {
            // A notify that arrives just before this wait stays signalled, so a request posted in
            // between is not missed.
            wait (-1);
            continue;
        }

        auto result = count (*request);

        bool replaced;

        {
            const juce::ScopedLock sl (lock);
            replaced = pending != nullptr;

            // A result that a newer request has already made stale is not handed on.
            if (! replaced)
                ready = std::move (result);

            busy = false;
        }

        // Called outside the lock, so the callback may call takeResult or post without holding up
        // other threads.
        if (! replaced && ! threadShouldExit())
            onResult();
    }
}
