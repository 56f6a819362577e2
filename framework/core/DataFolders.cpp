/*
 * Finds the per-user and shared data folders; an environment variable overrides the platform's
 * root, and the folder name is appended in either case.
 */
#include "DataFolders.h"

static juce::File rootFromEnvironment (const char* variableName)
{
    auto value = juce::SystemStats::getEnvironmentVariable (variableName, {});

    // A relative path is ignored, as if the variable were unset, because juce::File needs an
    // absolute one.
    if (value.isNotEmpty() && juce::File::isAbsolutePath (value))
        return juce::File (value);

    // The empty File tells callers to use their fallback.
    return {};
}

juce::File getUserDataFolder()
{
    auto root = rootFromEnvironment ("MORV_USER_DATA_DIR");

    if (root == juce::File())
        root = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    return root.getChildFile (morvFolderName);
}

juce::File getCommonDataFolder()
{
    auto root = rootFromEnvironment ("MORV_COMMON_DATA_DIR");

    if (root == juce::File())
    {
       #if JUCE_LINUX || JUCE_BSD
        root = rootFromEnvironment ("XDG_DATA_HOME");

        // JUCE expands the leading "~" to the home folder.
        if (root == juce::File())
            root = juce::File ("~/.local/share");
       #else
        root = juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
       #endif
    }

    return root.getChildFile (morvFolderName);
}
