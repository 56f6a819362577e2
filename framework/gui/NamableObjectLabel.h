#pragma once

#include <JuceHeader.h>
#include "NamedObject.h"

/** A label that shows the name of a NamableObject and lets the user rename it by a double
    click (unless the name is read-only); the edit is kept when the focus moves away.

    The label holds the object weakly and hands edits to it itself (the object's
    labelTextChanged) only while the object lives, so a label that outlives its object (a
    row whose item has gone, a tag remade by a grid rebuild) keeps its last text and edits
    change nothing.

    The label refreshes on the change messages of the broadcaster it was given, or of the
    object's own when none was given. A given broadcaster must outlive the label. Message
    thread only.
*/
class NamableObjectLabel : public juce::Label,
                           private juce::ChangeListener,
                           private juce::Label::Listener
{
public:
    /** A label named "name" on the object's name, refreshing on broadcaster's messages (the
        object's own broadcaster when broadcaster is nullptr). */
    explicit NamableObjectLabel (NamableObject* object, juce::ChangeBroadcaster* broadcaster = nullptr);
    ~NamableObjectLabel() override;

    /** The object shown, or nullptr when it has gone. */
    NamableObject* getObject() const;

    /** Double-click editing unless the name is read-only; the object's name as text (no
        notification) when it differs. Nothing once the object has gone. */
    void refresh();

    void visibilityChanged() override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void labelTextChanged (juce::Label* label) override;

    juce::WeakReference<NamableObject> object;
    juce::ChangeBroadcaster* broadcaster = nullptr;
    bool listensToObject = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NamableObjectLabel)
};
