#pragma once

// The state fuzz: a few hundred damaged states, made from one seed, each handed to the built
// plug-in by a child process of its own, a few at a time, with a time limit on the restore.

#include <juce_core/juce_core.h>

namespace state_fuzz
{
    /** Runs the fuzz: the folder is the test's own (its "user" and "common" folders are the
        plug-in's data folders, everything else in it must stay as it is). The random cases
        (cuts and bit flips) number about randomCases; the made cases always run. Returns the
        number of failed checks. */
    int run (const juce::File& bundle, const juce::File& folder, juce::int64 seed, int randomCases, int childrenAtOnce);

    /** One child: restores the case in its folder and checks the instance (see run). Returns
        the number of failed checks, or -1 when the plug-in cannot be loaded. */
    int runCase (const juce::File& caseFolder);
}
