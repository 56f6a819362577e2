// The test program's entry point: JUCE's GUI initialiser (no display is needed unless a
// test opens a window), and data folders of its own in a temporary folder, so that no test
// ever reads or writes the user's real library or settings.

#include <gtest/gtest.h>
#include <JuceHeader.h>
#include <cstdlib>

static juce::JUCEApplicationBase* noApplication() { return nullptr; }

int main (int argc, char** argv)
{
    // Lets desktop windows open under Xvfb without an application object (see TestSupport.h).
    juce::JUCEApplicationBase::createInstance = &noApplication;

    ::testing::InitGoogleTest (&argc, argv);

    // ctest starts many test processes at once: a free name probed for and then created could
    // be taken by two of them, so each process takes a unique one.
    auto scratch = juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getChildFile ("kestrelo-tests-" + juce::Uuid().toString());
    scratch.createDirectory();

    if (std::getenv ("MORV_USER_DATA_DIR") == nullptr)
        setenv ("MORV_USER_DATA_DIR", scratch.getChildFile ("user").getFullPathName().toRawUTF8(), 1);

    if (std::getenv ("MORV_COMMON_DATA_DIR") == nullptr)
        setenv ("MORV_COMMON_DATA_DIR", scratch.getChildFile ("common").getFullPathName().toRawUTF8(), 1);

    int result = 0;

    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }

    scratch.deleteRecursively();
    return result;
}
