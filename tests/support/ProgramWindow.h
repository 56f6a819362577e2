#pragma once

// The program's editor in a window of the test process, as the standalone program shows it: a
// MorvStudioFrame with the Kestrelo product made by the processor factory, on data folders of
// its own (the shipped files in the common folder), driven through the X server's pointer and
// keyboard with a person's timing.

#include <JuceHeader.h>
#include <memory>
#include "TestSupport.h"
#include "XServerInput.h"

class MorvStudioFrame;
class MorvFrameGUI;
class Kestrelo;

namespace testing_support
{
    class ProgramWindow
    {
    public:
        struct Options
        {
            /** The lines of the default tag file; without it (writeDefaultTags false) the
                shipped file is removed too, as on a machine without one. */
            juce::StringArray defaultTags;
            bool writeDefaultTags = true;

            /** The form the program runs in (the standalone program by default). */
            juce::AudioProcessor::WrapperType wrapperType = juce::AudioProcessor::wrapperType_Standalone;
        };

        /** Makes the folders, the processor, its editor and the window, and waits until the
            window shows. */
        explicit ProgramWindow (const Options& options);
        ~ProgramWindow();

        /** True when the window shows and the X server's input could be opened. */
        bool isOpen() const;

        MorvStudioFrame& getFrame() const noexcept       { return *frame; }
        MorvFrameGUI& getEditor() const noexcept         { return *gui; }
        juce::DocumentWindow& getWindow() const noexcept { return *window; }
        Kestrelo& getModel() const;
        XServerInput& getInput() noexcept                { return input; }

        /** The scratch folder that holds the user and common folders. */
        const juce::File& getRoot() const noexcept       { return root.get(); }

        //==============================================================================
        /** The first visible component with the id (inside the editor, all its parents
            visible), or nullptr. */
        juce::Component* find (const juce::String& id) const;

        /** Every visible component with the id, in the order of a walk of the editor. */
        juce::Array<juce::Component*> findAll (const juce::String& id) const;

        /** Moves the pointer there as a hand does, in a few steps. */
        void moveTo (juce::Point<int> screenPoint);

        /** A click there: the pointer comes to rest, the button goes down and up again. */
        void click (juce::Point<int> screenPoint, int button = 1);

        /** A double click there: two clicks some 120 ms apart. */
        void doubleClick (juce::Point<int> screenPoint);

        /** The centre of a component on the screen. */
        static juce::Point<int> centreOf (const juce::Component& c);

        //==============================================================================
        /** What the help bar shows now: the text of its label, or of a parameter's help row
            its title and description ("title | description"); empty when it shows nothing. */
        juce::String getHelpShown() const;

        /** Rests the pointer on the point and waits until the help bar shows something other
            than it did; answers what it shows then (what it showed when nothing changed
            within the wait). */
        juce::String restOn (juce::Point<int> screenPoint, int timeoutMs = 4000);

        //==============================================================================
        /** The window as the X server shows it. */
        juce::Image captureWindow();

        /** Saves the window's picture as test-output/<folder>/<name>.png. */
        void shot (const juce::String& folder, const juce::String& name);

        /** Saves a picture as test-output/<folder>/<name>.png. */
        static void savePicture (const juce::Image& image, const juce::String& folder, const juce::String& name);

        /** Waits until no search runs and the tag counts have arrived. */
        bool waitUntilSettled (int timeoutMs = 10000);

    private:
        TempFolder root;
        juce::String previousUser, previousCommon;
        XServerInput input;
        std::unique_ptr<juce::AudioProcessor> processor;
        MorvStudioFrame* frame = nullptr;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        MorvFrameGUI* gui = nullptr;
        std::unique_ptr<juce::DocumentWindow> window;

        JUCE_DECLARE_NON_COPYABLE (ProgramWindow)
    };
}
