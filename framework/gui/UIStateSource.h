#pragma once

#include <JuceHeader.h>

/** The owner of an editor's saved panel state: the product's element "uistate", which lives
    as long as the product and so survives the closing and reopening of the editor.

    The state holds one element "state" per remembered component, found by the component's id:

    @code
    <uistate>
      <state id="KestreloPreview" visible="1"/>
      <state id="Browser">
        <row index="2" size="72" visible="1"/>
        <row index="1" size="-0.5" visible="1"/>
        <row index="0" size="400" visible="1"/>
      </state>
    </uistate>
    @endcode

    "visible" is "1" or "0"; the "row" children belong to a SimpleStrecher with that id.
*/
class UIStateSource
{
public:
    virtual ~UIStateSource() = default;

    /** The element that holds the saved panel state, or nullptr for none. */
    virtual juce::XmlElement* getUIStateXml() = 0;

    /** The child of the state whose "id" is id; a new element "state" with that id is appended
        as the last child when there is none. nullptr when there is no state element. */
    juce::XmlElement* getStateElement (const juce::String& id);
};

/** The nearest ancestor of component (starting at its parent) that is a UIStateSource, or
    nullptr. */
UIStateSource* findUIStateSource (juce::Component* component);
