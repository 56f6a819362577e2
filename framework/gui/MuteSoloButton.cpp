/*
 * Keeps a button and one flag of a weakly held item in step, in both directions. A click passes
 * from mouseUp() through the base class to clicked(), which flips the flag under the edit lock and
 * then calls refresh(); a change message from the item leads to refresh() as well. The subclasses
 * decide which flag is read and flipped, and the base class does the listening, the locking and
 * the drawing of the state.
 */
#include "MuteSoloButton.h"
#include "ObjectInterfaces.h"
#include "TarrowLook.h"

MuteSoloButton::MuteSoloButton (const juce::String& icon, MuteSoloItem* shown)
    : IconButton (icon),
      item (shown)
{
    if (auto* b = broadcasterOf (shown))
        b->addChangeListener (this);
}

MuteSoloButton::~MuteSoloButton()
{
    // The item's broadcaster went with the item: unregister only while it lives.
    if (auto* b = broadcasterOf (item.get()))
        b->removeChangeListener (this);
}

juce::ChangeBroadcaster* MuteSoloButton::broadcasterOf (MuteSoloItem* i) const
{
    return i != nullptr ? static_cast<juce::ChangeBroadcaster*> (i) : nullptr;
}

MuteSoloItem* MuteSoloButton::getItem() const
{
    return item.get();
}

void MuteSoloButton::refresh()
{
    auto* i = item.get();

    if (i == nullptr)
        return;

    // With a notification JUCE would treat the new state as a click and run clicked(), which would
    // flip the item again.
    setToggleState (isShownOn (*i), juce::dontSendNotification);
    buttonStateChanged (this);
    repaint();
}

void MuteSoloButton::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != nullptr && source == broadcasterOf (item.get()))
        refresh();
}

void MuteSoloButton::mouseDown (const juce::MouseEvent& event)
{
    // The popup-menu button is no press of this button: releasing it clicks nothing.
    if (event.mods.isPopupMenu())
        return;

    IconButton::mouseDown (event);
}

void MuteSoloButton::mouseUp (const juce::MouseEvent& event)
{
    // A click made here reaches the listeners under the same lock as the change.
    const juce::ScopedLock sl (LockSource::findForComponent (this));
    IconButton::mouseUp (event);
}

void MuteSoloButton::clicked (const juce::ModifierKeys&)
{
    auto* i = item.get();

    if (i == nullptr)
        return;

    {
        // Taken here too because triggerClick() gets here without mouseUp().
        const juce::ScopedLock sl (LockSource::findForComponent (this));
        flip (*i);
    }

    refresh();
}

//==============================================================================
MuteButton::MuteButton (MuteSoloItem* shown)
    : MuteSoloButton ("power", shown)
{
    // Called here and not in the base constructor, where isShownOn() is still pure virtual.
    refresh();
}

void MuteButton::paintOverChildren (juce::Graphics& g)
{
    if (auto* i = getItem())
    {
        if (i->isSoloed() && i->isMuted())
        {
            // Within the box's rounded corners.
            g.setColour (TarrowLook::getInstance()->accentColour.withAlpha (0.5f));
            g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
        }
    }

    IconButton::paintOverChildren (g);
}

//==============================================================================
SoloButton::SoloButton (MuteSoloItem* shown)
    : MuteSoloButton ("solo", shown)
{
    refresh();
}
