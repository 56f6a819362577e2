#pragma once

#include <JuceHeader.h>
#include <cstdlib>

namespace bench
{
    /** Points the user folder at a temporary one while it lives: a product or model made
        meanwhile opens its default library there, never the user's own. */
    struct ScratchUserFolder
    {
        ScratchUserFolder()
        {
            if (const char* old = std::getenv ("MORV_USER_DATA_DIR"))
                previous = old;

            setenv ("MORV_USER_DATA_DIR", folder.getFullPathName().toRawUTF8(), 1);
        }

        ~ScratchUserFolder()
        {
            if (previous.isNotEmpty())
                setenv ("MORV_USER_DATA_DIR", previous.toRawUTF8(), 1);
            else
                unsetenv ("MORV_USER_DATA_DIR");

            folder.deleteRecursively();
        }

        juce::File folder { juce::File::createTempFile ("kestrelo-bench-user") };
        juce::String previous;
    };
}
