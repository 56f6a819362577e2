/*
 * Shows an object's name and passes the user's edits back to it. An edit arrives through the
 * label's own listener interface and goes to the object's labelTextChanged(); a change message
 * from the broadcaster makes refresh() fetch name and read-only state again. The object is held
 * weakly, the broadcaster by plain pointer.
 */
#include "NamableObjectLabel.h"

NamableObjectLabel::NamableObjectLabel (NamableObject* shown, juce::ChangeBroadcaster* givenBroadcaster)
    : juce::Label ("name", shown != nullptr ? shown->getName() : juce::String()),
      object (shown)
{
    broadcaster = givenBroadcaster;

    if (broadcaster == nullptr && shown != nullptr)
    {
        // This pointer is valid only as long as the object, which the flag records for the
        // destructor.
        broadcaster = static_cast<juce::ChangeBroadcaster*> (shown);
        listensToObject = true;
    }

    if (broadcaster != nullptr)
        broadcaster->addChangeListener (this);

    addListener (this);
    refresh();
}

NamableObjectLabel::~NamableObjectLabel()
{
    removeListener (this);

    // The object's own broadcaster dies with the object: unregister only while it lives.
    if (broadcaster != nullptr && (! listensToObject || object.get() != nullptr))
        broadcaster->removeChangeListener (this);
}

NamableObject* NamableObjectLabel::getObject() const
{
    return object.get();
}

void NamableObjectLabel::refresh()
{
    auto* o = object.get();

    if (o == nullptr)
        return;

    setEditable (false, ! o->isNameReadOnly(), false);

    const auto name = o->getName();

    // JUCE's setText() closes an open editor even for equal text, hence the comparison.
    if (name != getText())
        setText (name, juce::dontSendNotification);
}

void NamableObjectLabel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == broadcaster)
        refresh();
}

void NamableObjectLabel::labelTextChanged (juce::Label* label)
{
    if (label != this)
        return;

    if (auto* o = object.get())
        o->labelTextChanged (this);
}

void NamableObjectLabel::visibilityChanged()
{
    juce::Label::visibilityChanged();

    auto* o = object.get();

    // A request made while the label is hidden stays pending until it is shown.
    if (o == nullptr || ! isVisible() || ! o->isRenameRequested())
        return;

    o->setRenameRequested (false);
    grabKeyboardFocus();
    showEditor();
}

void NamableObjectLabel::resized()
{
    juce::Label::resized();

    if (auto* openEditor = getCurrentTextEditor())
        openEditor->setBounds (getLocalBounds());
}
