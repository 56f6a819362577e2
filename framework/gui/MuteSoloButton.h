#pragma once

#include "IconButton.h"
#include "MuteSoloItem.h"

/** An icon button bound to one flag of a MuteSoloItem: its toggle state follows the item's
    change messages, and a click flips the flag.

    The item is held weakly; once it has gone the button keeps its last look and a click
    changes nothing. A click is a full press and release inside the button with any mouse
    button but the popup-menu one (or a triggerClick); the flag is flipped in clicked(), under
    the lock of the nearest LockSource parent (LockSource::findForComponent), before the
    button's listeners hear the click, so they see the new state. A click made with the mouse
    also reaches the listeners under that lock. Message thread only.
*/
class MuteSoloButton : public IconButton,
                       public juce::ChangeListener
{
public:
    ~MuteSoloButton() override;

    /** The item shown, or nullptr when it has gone. */
    MuteSoloItem* getItem() const;

    /** Shows the item's current flag (no notification). Nothing once the item has gone. */
    void refresh();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

protected:
    /** A button with the named icon on the item. */
    MuteSoloButton (const juce::String& icon, MuteSoloItem* shown);

    /** Whether the button shows toggled on for the item. */
    virtual bool isShownOn (const MuteSoloItem& shown) const = 0;

    /** Changes the item's flag for a click. */
    virtual void flip (MuteSoloItem& clickedItem) = 0;

    using IconButton::clicked;
    void clicked (const juce::ModifierKeys& modifiers) override;

private:
    juce::ChangeBroadcaster* broadcasterOf (MuteSoloItem* item) const;

    juce::WeakReference<MuteSoloItem> item;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuteSoloButton)
};

//==============================================================================
/** The "power" button of an item: toggled on (accentColour) while the item is not muted; a
    click mutes or unmutes it. A soloed and muted item (audible because of its solo) is
    veiled in half-transparent accentColour. */
class MuteButton : public MuteSoloButton
{
public:
    explicit MuteButton (MuteSoloItem* item);

    void paintOverChildren (juce::Graphics& g) override;

protected:
    bool isShownOn (const MuteSoloItem& i) const override      { return ! i.isMuted(); }
    void flip (MuteSoloItem& i) override                       { i.setMuted (! i.isMuted()); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuteButton)
};

//==============================================================================
/** The "solo" button of an item: toggled on while the item is soloed; a click solos or
    unsolos it (in an exclusive set soloing first clears every other member's solo). */
class SoloButton : public MuteSoloButton
{
public:
    explicit SoloButton (MuteSoloItem* item);

protected:
    bool isShownOn (const MuteSoloItem& i) const override      { return i.isSoloed(); }
    void flip (MuteSoloItem& i) override                       { i.setSoloed (! i.isSoloed()); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoloButton)
};
