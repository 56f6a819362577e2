#pragma once

#include <JuceHeader.h>
#include <memory>
#include "SearchQuery.h"

/** Counts the tags of the library and of the current search on a thread of its own, so that
    a recount never holds up the message thread.

    The message thread posts requests; the thread always counts the newest one (a request that
    was replaced before its turn is never counted) on connections of its own, and tells its
    owner through the callback that a result waits. Each request carries a number, so that the
    owner can drop a result that a later request has made stale.
*/
class TagCountThread : private juce::Thread
{
public:
    /** What to count. */
    struct Request
    {
        int generation = 0;
        juce::String path;
        bool all = false;                ///< also count the whole library (libraryClause)
        SearchClause libraryClause, searchClause;
        juce::Array<int> tagIds;         ///< the selected tags of the search
        bool countListed = false;        ///< the result list holds listedIds, not the search
        juce::Array<int> listedIds;      ///< then counted in place of the search
    };

    /** What a request gave. */
    struct Result
    {
        int generation = 0;
        bool all = false;                ///< the request asked for the library counts
        bool allCounted = false, searchCounted = false;
        juce::HashMap<int, int> allCounts { 101 }, searchCounts { 101 };
    };

    /** The callback runs on the counting thread whenever a result is ready to be taken. */
    explicit TagCountThread (std::function<void()> resultReady);

    /** Stops the thread (a running count is interrupted) and waits for it. */
    ~TagCountThread() override;

    /** Hands a request to the thread; one that waits and was not yet begun is replaced. */
    void post (Request request);

    /** The newest result, or nullptr when none waits. */
    std::unique_ptr<Result> takeResult();

    /** Waits until no request waits or is being counted; true when that happened in time. */
    bool waitUntilIdle (int timeoutMs);

    /** Counts one request at once on the calling thread. */
    static std::unique_ptr<Result> count (const Request& request);

private:
    void run() override;

    std::function<void()> onResult;
    juce::CriticalSection lock;
    std::unique_ptr<Request> pending;
    std::unique_ptr<Result> ready;
    bool busy = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagCountThread)
};
