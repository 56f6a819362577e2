#pragma once

#include <JuceHeader.h>

/** Keeps the program's editors that sit embedded in a host's windows apart.

    On Linux JUCE keeps one screen position for the parent of every embedded window of the
    process: the parent of whichever embedded window last read its place. With two editors
    open in one host process each then believes it lies where the other does, and the one
    added to the desktop last claims the pointer over both (JUCE asks the windows in front
    first). This tracker asks the X server which editor's window really holds the pointer
    and brings that one to the front of JUCE's desktop order whenever a mouse event arrives,
    so the pointer reaches the editor it is over. It also tells where a window really lies
    on the screen.

    Does nothing while fewer than two editors are open, or without an X server.
*/
class EmbeddedEditorTracker : private juce::MouseListener
{
public:
    /** Registers an editor (call from its constructor); unregister it before it goes. */
    static void add (juce::Component& editor);

    /** Unregisters an editor. */
    static void remove (juce::Component& editor);

    /** Where the X server shows that window's top left corner, in JUCE's logical screen
        coordinates, when it is embedded in another program's window; nothing for a window
        of its own on the desktop, without an X server or when the window is gone. */
    static std::optional<juce::Point<int>> screenPositionOf (juce::ComponentPeer& peer);

    ~EmbeddedEditorTracker() override;

private:
    EmbeddedEditorTracker();

    void mouseMove (const juce::MouseEvent&) override            { bringPointerEditorForward(); }
    void mouseEnter (const juce::MouseEvent&) override           { bringPointerEditorForward(); }
    void mouseDown (const juce::MouseEvent&) override            { bringPointerEditorForward(); }
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { bringPointerEditorForward(); }

    void bringPointerEditorForward();

    struct XQueries;
    std::unique_ptr<XQueries> x;
    juce::Array<juce::Component::SafePointer<juce::Component>> editors;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedEditorTracker)
};
