#pragma once

#include <JuceHeader.h>

/** A file drag to other programs through the X server's drag-and-drop protocol (XDND).

    JUCE's own X11 drag offers nothing but a copy and follows the pointer only while the left
    button is held; this one offers a move too when asked, follows a drag made with any
    button, and hands the files over as properly escaped file URIs. It talks to the X server
    on a connection of its own and follows the pointer from the message thread, so it works
    while the program's window still holds the pointer from the press that began the drag.

    On other platforms, or without an X display, start answers false and the caller uses
    JUCE's DragAndDropContainer::performExternalDragDropOfFiles.
*/
class X11FileDragSource : private juce::Timer
{
public:
    X11FileDragSource();

    /** Ends a running drag (the target is told that the drag left). */
    ~X11FileDragSource() override;

    /** Starts dragging the files from the pointer's position, until the mouse button that is
        held now is released. The target is offered a copy, and with offerMove also a move
        (the move is then what the source asks for). False when no drag could start: another
        one runs, there is no X display, no button is held or the list is empty. */
    bool start (const juce::StringArray& paths, bool offerMove);

    /** True from a successful start until the drag has ended (dropped, refused or left). */
    bool isActive() const noexcept;

    /** Called when a drag ends, with true when a target took the drop. */
    std::function<void (bool dropped)> onDragEnded;

    /** The text/uri-list form of the paths: one "file://" URI per line, each byte other than
        unreserved characters and "/" percent-escaped, every line ended by CR LF. */
    static juce::String toUriList (const juce::StringArray& paths);

private:
    void timerCallback() override;

    struct Session;
    std::unique_ptr<Session> session;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (X11FileDragSource)
};
