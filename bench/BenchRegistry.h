#pragma once

// The benchmark program's cases: each .cpp under bench/ registers its cases with
// KESTRELO_BENCHMARK, and the one main runs them (all, or those whose names contain one of
// the words given on the command line). A case prints its own figures beside their baseline.

#include <functional>
#include <vector>
#include <string>

namespace bench
{
    struct Case
    {
        std::string name;
        std::function<void()> run;
    };

    inline std::vector<Case>& allCases()
    {
        static std::vector<Case> cases;
        return cases;
    }

    struct Registration
    {
        Registration (std::string name, std::function<void()> run)
        {
            allCases().push_back ({ std::move (name), std::move (run) });
        }
    };
}

#define KESTRELO_BENCHMARK_CONCAT2(a, b) a##b
#define KESTRELO_BENCHMARK_CONCAT(a, b) KESTRELO_BENCHMARK_CONCAT2 (a, b)

/** Registers a function as a benchmark case. */
#define KESTRELO_BENCHMARK(caseName, function) \
    static const bench::Registration KESTRELO_BENCHMARK_CONCAT (benchRegistration, __LINE__) (caseName, function);
