/*
 * Lets eight threads ask for the same singleton at once and checks that the constructor ran once
 * and that each thread saw the finished object. The threads record what they saw in their own
 * array slots, which are compared after all have been joined.
 */
#include "TestSupport.h"
#include "MorvSingleton.h"
#include <thread>

namespace
{
    /** A singleton whose constructor is slow enough for other threads to arrive meanwhile,
        and which writes its state there, so a reader that got the pointer too early would
        see it unfinished. */
    struct SlowToBuild : juce::DeletedAtShutdown, MorvSingleton<SlowToBuild>
    {
        SlowToBuild()
        {
            ++made;
            std::this_thread::sleep_for (std::chrono::milliseconds (20));

            for (int i = 0; i < (int) values.size(); ++i)
                values[(size_t) i] = i + 1;
        }

        static inline std::atomic<int> made { 0 };
        std::array<int, 64> values {};
    };
}

TEST (Singletons, FirstUseFromManyThreadsAtOnceMakesOneFullyBuiltInstance)
{
    constexpr int numThreads = 8;
    std::atomic<int> ready { 0 };
    std::atomic<bool> go { false };
    std::array<SlowToBuild*, numThreads> seen {};
    std::array<int, numThreads> sums {};
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
    {
        threads.emplace_back ([&, t]
        {
            // Counting in and then spinning on go makes the first calls overlap; otherwise an
            // early thread could finish building before the others start.
            ++ready;

            while (! go.load())
                std::this_thread::yield();

            auto* instance = SlowToBuild::getInstance();
            seen[(size_t) t] = instance;

            if (instance != nullptr)
                for (auto v : instance->values)
                    sums[(size_t) t] += v;
        });
    }

    while (ready.load() < numThreads)
        std::this_thread::yield();

    go = true;

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (SlowToBuild::made.load(), 1);

    for (int t = 0; t < numThreads; ++t)
    {
        SCOPED_TRACE (t);
        EXPECT_NE (seen[(size_t) t], nullptr);
        EXPECT_EQ (seen[(size_t) t], seen[0]);
        // The values run from 1 to 64 and add up to 2080; a thread reading during the
        // constructor's sleep would get less.
        EXPECT_EQ (sums[(size_t) t], 64 * 65 / 2);
    }

    // Deleting the instance also clears the stored pointer, so a later lookup finds null.
    delete SlowToBuild::getInstanceWithoutCreating();
    EXPECT_EQ (SlowToBuild::getInstanceWithoutCreating(), nullptr);
}
