#pragma once

#include "PresetListBase.h"

/** The preset list of one preset class: it makes its presets with that class's constructors
    from a file and from an element, and starts with the factory "init.xml" when there is one.

    @code
    PresetList<Preset> presets ("amp", "amp/presets");
    presets.addListener (this);
    presets.setPresetSource (this);
    @endcode
*/
template <class PresetType>
class PresetList : public PresetListBase
{
public:
    /** A list of presets of the given type kept in folder; loads the init preset. */
    PresetList (const juce::String& presetType, const juce::String& presetFolder)
        : PresetListBase (presetType, presetFolder)
    {
        loadInitPreset();
    }

    /** A list with empty type and folders; loads the init preset. */
    PresetList()
    {
        loadInitPreset();
    }

    std::unique_ptr<Preset> createPresetFromFile (const juce::File& file) override
    {
        return std::make_unique<PresetType> (file);
    }

    std::unique_ptr<Preset> createPresetFromXml (const juce::XmlElement& element) override
    {
        return std::make_unique<PresetType> (element);
    }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetList)
};
