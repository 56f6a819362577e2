#pragma once

#include <JuceHeader.h>
#include "NamedObject.h"
#include <type_traits>

/** A small floating, resizable, always-on-top window that shows the editor component of one
    object, its owner, titled with the owner's name.

    Every open window is kept in one program-wide list, in opening order, so that an owner
    that asks again can bring its window to the front (bringToFront) and an owner that goes
    away can close its windows (closeQuickEditorsOf). The list deletes what is left at
    shut-down. A window closes only through closeQuickEditorsOf, the deletion of its content
    or shut-down: it has no close button, and the buttons of an alert-window content only
    set the result.

    Owners are keyed by their identity (identityOf): a pointer to any base of a named owner
    finds the same windows.

    @code
    if (! QuickEditorWindow::bringToFront (node))
        if (auto* editor = node->createQuickEditor())
            QuickEditorWindow::openFor (node, editor, clickedComponent);
    ...
    closeQuickEditorsOf (node);   // from the owner's destructor
    @endcode

    Message thread only.
*/
class QuickEditorWindow : public juce::ResizableWindow,
                          public juce::ChangeListener,
                          public juce::ComponentListener,
                          public juce::Button::Listener
{
public:
    ~QuickEditorWindow() override;

    //==============================================================================
    /** Opens a window titled with owner's name, which follows the owner's renames. A content
        without a positive width or height is first given 100 x 100. See open. */
    static QuickEditorWindow* openFor (NamedObject* owner, juce::Component* content, juce::Component* place);

    /** Opens a new window of owner with the title, showing content (deleted with the window
        unless it is deleted first). When place lies inside a layout slot provider the window
        becomes a visible child of the provider's component, centred there; otherwise it stays
        on the desktop, not yet visible. A second window for the same owner is a second
        window: ask bringToFront first. */
    template <typename OwnerType>
    static QuickEditorWindow* open (OwnerType* owner, juce::Component* content, juce::Component* place,
                                    const juce::String& title)
    {
        return openWithKey (identityOf (owner), content, place, title);
    }

    /** Shows the owner's newest window in front, with focus; false when it has none. */
    template <typename OwnerType>
    static bool bringToFront (OwnerType* owner)           { return bringToFrontWithKey (identityOf (owner)); }

    /** The owner's windows, newest first. */
    template <typename OwnerType>
    static juce::Array<QuickEditorWindow*> getWindowsOf (OwnerType* owner)   { return windowsWithKey (identityOf (owner)); }

    /** Every open window, in opening order. */
    static juce::Array<QuickEditorWindow*> getOpenWindows();

    /** Closes and deletes every window of the owner (with its content); nothing happens when
        none is open. */
    static void closeWindowsWithKey (const void* ownerKey);

    /** The identity under which an owner's windows are kept: for a named object the address
        of its NamedObject part, which stays the same through its whole life (also inside its
        destructors); for another polymorphic owner its complete object. */
    template <typename OwnerType>
    static const void* identityOf (OwnerType* owner)
    {
        if constexpr (std::is_base_of_v<NamedObject, OwnerType>)
            return static_cast<const NamedObject*> (owner);
        else if constexpr (std::is_polymorphic_v<OwnerType>)
            return dynamic_cast<const void*> (owner);
        else
            return static_cast<const void*> (owner);
    }

    //==============================================================================
    /** Put before and after the owner's name when the window is renamed. */
    void setTitleAffixes (const juce::String& prefix, const juce::String& suffix);

    /** The command id of the last button pressed in an alert-window content, else -1. */
    int getResult() const noexcept                       { return result; }

    /** The key of the window's owner. */
    const void* getOwnerKey() const noexcept             { return owner; }

    //==============================================================================
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void componentBeingDeleted (juce::Component& component) override;
    void buttonClicked (juce::Button* button) override;

private:
    explicit QuickEditorWindow (const juce::String& title);

    static QuickEditorWindow* openWithKey (const void* ownerKey, juce::Component* content,
                                           juce::Component* place, const juce::String& title);
    static bool bringToFrontWithKey (const void* ownerKey);
    static juce::Array<QuickEditorWindow*> windowsWithKey (const void* ownerKey);

    juce::String titlePrefix, titleSuffix;
    const void* owner = nullptr;
    juce::WeakReference<NamedObject> ownerObject;
    juce::ChangeBroadcaster* ownerBroadcaster = nullptr;
    int result = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickEditorWindow)
};

/** Closes and deletes every quick editor window of owner; nothing happens when none is open. */
template <typename OwnerType>
void closeQuickEditorsOf (OwnerType* owner)
{
    QuickEditorWindow::closeWindowsWithKey (QuickEditorWindow::identityOf (owner));
}
