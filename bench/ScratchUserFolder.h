#pragma once

#include <JuceHeader.h>
#include <cstdlib>

namespace bench
{
    /** Points one of the program's data folders (MORV_USER_DATA_DIR, MORV_COMMON_DATA_DIR)
        at a temporary folder while it lives, and deletes that folder afterwards. */
    struct ScratchDataFolder
    {
        ScratchDataFolder (const char* variableName, const char* prefix)
            : variable (variableName), folder (juce::File::createTempFile (prefix))
        {
            if (const char* old = std::getenv (variable))
                previous = old;

            folder.createDirectory();
            setenv (variable, folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScratchDataFolder()
        {
            if (previous.isNotEmpty())
                setenv (variable, previous.toRawUTF8(), 1);
            else
                unsetenv (variable);

            folder.deleteRecursively();
        }

        const char* variable;
        juce::File folder;
        juce::String previous;

        JUCE_DECLARE_NON_COPYABLE (ScratchDataFolder)
    };

    /** Points the user folder and the shared folder at temporary ones while it lives: a
        product or model made meanwhile opens its default library and writes its shared
        settings (path.xml) there, never in the user's own folders. */
    struct ScratchUserFolder
    {
        ScratchDataFolder user { "MORV_USER_DATA_DIR", "kestrelo-bench-user" };
        ScratchDataFolder common { "MORV_COMMON_DATA_DIR", "kestrelo-bench-common" };
        juce::File& folder = user.folder;
    };
}
