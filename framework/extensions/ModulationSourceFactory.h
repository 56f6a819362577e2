#pragma once

#include "NamedObject.h"

class ModulationSource;
class ModulationTarget;

/** A maker of new modulation sources, offered as one item of a target's menu. */
class ModulationSourceFactory : public virtual NamedObject
{
public:
    ~ModulationSourceFactory() override;

    /** Makes a new source for target (itemCode is the menu item id modulo 1000; component is
        the one that showed the menu), or nullptr. */
    virtual ModulationSource* createSource (int itemCode, ModulationTarget* target,
                                            juce::Component* component) = 0;

    /** A new icon for the factory's menu item, or nullptr. */
    virtual std::unique_ptr<juce::Drawable> createIcon() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationSourceFactory)
};
