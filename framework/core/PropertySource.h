#pragma once

#include <JuceHeader.h>

/** An object that contributes one titled section of property rows to a settings page. */
class PropertySource
{
public:
    virtual ~PropertySource() = default;

    /** The title of the section ("properties" by default). */
    virtual juce::String getPropertySectionName()         { return "properties"; }

    /** New rows for the section, owned by the caller (none by default). */
    virtual juce::Array<juce::PropertyComponent*> getPropertyComponents()  { return {}; }

    /** Adds the section to the panel; a source with no rows adds nothing. */
    virtual void addPropertiesTo (juce::PropertyPanel& panel);

    /** Styles the rows (20 pixels high, transparent, white label text, transparent children)
        and adds them to the panel as one open section; the panel takes ownership of them.
        Nothing is added when there are no rows. */
    static void addStyledSection (juce::PropertyPanel& panel,
                                  const juce::Array<juce::PropertyComponent*>& components,
                                  const juce::String& title);

    /** The height of every styled row. */
    static constexpr int rowHeight = 20;
};
