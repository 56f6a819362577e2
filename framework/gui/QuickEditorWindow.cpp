/*
 * Opens floating editor windows, files them in one list of raw pointers, and finds, raises or
 * deletes them by the owner key they carry. Opening appends to the list and a window's destructor
 * takes it out again, so no deleted window stays in it. The content is set as non-owned and the
 * window listens to it: a dying window deletes its content, and a dying content closes its window.
 * Windows opened through openFor also follow the owner's change messages, which rewrite the title.
 */
#include "QuickEditorWindow.h"
#include "LayoutSlotProvider.h"
#include "MorvSingleton.h"

namespace
{
    /** The open windows, in opening order; what is left is deleted at shut-down, newest
        first. */
    class OpenQuickEditors : public juce::DeletedAtShutdown,
                             public MorvSingleton<OpenQuickEditors>
    {
    public:
        ~OpenQuickEditors() override
        {
            while (! windows.isEmpty())
                delete windows.removeAndReturn (windows.size() - 1);
        }

        juce::Array<QuickEditorWindow*> windows;
    };

    // Searches and removals pass false, so they never create the list and get nullptr while there
    // is none; only adding a window passes true.
    juce::Array<QuickEditorWindow*>* openWindows (bool create)
    {
        auto* list = create ? OpenQuickEditors::getInstance() : OpenQuickEditors::getInstanceWithoutCreating();
        return list != nullptr ? &list->windows : nullptr;
    }
}

//==============================================================================
QuickEditorWindow::QuickEditorWindow (const juce::String& title)
    : juce::ResizableWindow (title, true)
{
    setAlwaysOnTop (true);
}

QuickEditorWindow::~QuickEditorWindow()
{
    if (auto* list = openWindows (false))
        list->removeFirstMatchingValue (this);

    // ownerBroadcaster is a raw pointer to the same object as the weak ownerObject, which tells
    // whether it may still be used. Windows opened directly through open have neither.
    if (ownerObject != nullptr && ownerBroadcaster != nullptr)
        ownerBroadcaster->removeChangeListener (this);

    juce::Component::SafePointer<juce::Component> content (getContentComponent());

    if (content != nullptr)
    {
        // Unhooked before the deletion below, which would otherwise call componentBeingDeleted on
        // a window already half destroyed.
        content->removeComponentListener (this);

        for (auto* child : content->getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                button->removeListener (this);
    }

    // This only detaches the non-owned content, so it is deleted by hand; the safe pointer turns
    // null if something else deletes it meanwhile.
    clearContentComponent();
    delete content.getComponent();
}

//==============================================================================
QuickEditorWindow* QuickEditorWindow::openFor (NamedObject* owner, juce::Component* content, juce::Component* place)
{
    jassert (owner != nullptr && content != nullptr);

    const auto title = owner->getName();

    // The window takes its size from the content, so both sides must be positive by now; 0 x 300
    // becomes 100 x 100, the height being replaced too.
    if (content->getWidth() <= 0 || content->getHeight() <= 0)
        content->setSize (100, 100);

    auto* window = open (owner, content, place, title);
    window->titlePrefix = {};
    window->titleSuffix = {};
    window->ownerObject = owner;
    window->ownerBroadcaster = owner;
    owner->addChangeListener (window);
    return window;
}

QuickEditorWindow* QuickEditorWindow::openWithKey (const void* ownerKey, juce::Component* content,
                                                   juce::Component* place, const juce::String& title)
{
    auto* window = new QuickEditorWindow (title);

    if (auto* alert = dynamic_cast<juce::AlertWindow*> (content))
        for (int i = alert->getNumChildComponents(); --i >= 0;)
            if (auto* button = dynamic_cast<juce::Button*> (alert->getChildComponent (i)))
                button->addListener (window);

    window->setContentNonOwned (content, true);

    if (content != nullptr)
        content->addComponentListener (window);

    // Resizable before it is placed: the resize border widens the window, which is then
    // centred at its final size.
    window->setResizable (true, false);

    auto* provider = place != nullptr ? findLayoutSlotProvider (place) : nullptr;

    if (auto* host = provider != nullptr ? provider->getOwnerComponent() : nullptr)
    {
        window->setVisible (true);
        host->addChildComponent (window);
        // In a host of 800 x 600 a window of 200 x 100 lands at (300, 250).
        window->setBounds (host->getLocalBounds().withSizeKeepingCentre (window->getWidth(), window->getHeight()));
    }

    window->owner = ownerKey;

    openWindows (true)->add (window);
    return window;
}

bool QuickEditorWindow::bringToFrontWithKey (const void* ownerKey)
{
    if (auto* list = openWindows (false))
        for (int i = list->size(); --i >= 0;)
            if (auto* window = list->getUnchecked (i); window->owner == ownerKey)
            {
                window->setVisible (true);
                window->toFront (true);
                return true;
            }

    return false;
}

juce::Array<QuickEditorWindow*> QuickEditorWindow::windowsWithKey (const void* ownerKey)
{
    juce::Array<QuickEditorWindow*> found;

    if (auto* list = openWindows (false))
        for (int i = list->size(); --i >= 0;)
            if (list->getUnchecked (i)->owner == ownerKey)
                found.add (list->getUnchecked (i));

    return found;
}

juce::Array<QuickEditorWindow*> QuickEditorWindow::getOpenWindows()
{
    if (auto* list = openWindows (false))
        return *list;

    return {};
}

void QuickEditorWindow::closeWindowsWithKey (const void* ownerKey)
{
    auto* list = openWindows (false);

    if (list == nullptr)
        return;

    // A window's content may close other windows as it goes, so the list is searched afresh
    // after each deletion.
    for (int i = list->size(); --i >= 0;)
    {
        // One deletion may have removed several windows. With five windows, if deleting number 4
        // also closes three others, one is left: 3, 2 and 1 are skipped and the search goes on at
        // 0.
        if (i >= list->size())
            continue;

        // Taken out of the list before it is deleted, so that a nested call with the same key
        // cannot find and delete it twice.
        if (list->getUnchecked (i)->owner == ownerKey)
            delete list->removeAndReturn (i);
    }
}

//==============================================================================
void QuickEditorWindow::setTitleAffixes (const juce::String& prefix, const juce::String& suffix)
{
    // Only stored; the visible title changes with the owner's next change message.
    titlePrefix = prefix;
    titleSuffix = suffix;
}

void QuickEditorWindow::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == ownerBroadcaster && ownerObject != nullptr)
        setName (titlePrefix + ownerObject->getName() + titleSuffix);
}

void QuickEditorWindow::buttonClicked (juce::Button* button)
{
    result = button->getCommandID();
}

void QuickEditorWindow::componentBeingDeleted (juce::Component& component)
{
    if (&component != getContentComponent())
        return;

    // The content goes elsewhere: let go of it, so that it is neither resized nor deleted
    // again, then close.
    component.removeComponentListener (this);
    clearContentComponent();
    resized();
    // Closes every window with this key, not just this one, and deletes this object: no member may
    // be touched afterwards.
    QuickEditorWindow::closeWindowsWithKey (owner);
}
