#pragma once

#include <JuceHeader.h>

class ModulationList;
class ModulationSourceList;
class ModulationSourceFactory;

/** Links a modulation target to its provider (held weakly) and to the source lists and
    source factories that the provider offers (not owned). While a provider is linked the
    object listens to its change messages. A target without a provider is never modulated. */
class ModulationInfo : public virtual juce::ChangeListener
{
public:
    ModulationInfo();
    ~ModulationInfo() override;

    /** Takes the other's provider (and listens to it) and appends its source lists and
        factories to this object's, then calls modulationInfoChanged. */
    virtual void setFrom (ModulationInfo& other);

    /** Stops listening to the provider and drops it, and removes the other's source lists
        and factories from this object's (all of them when other is this object). */
    virtual void removeFrom (ModulationInfo& other);

    /** removeFrom (*this), then setFrom (other). */
    virtual void replaceWith (ModulationInfo& other);

    /** Called after setFrom; does nothing here. */
    virtual void modulationInfoChanged()                 {}

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    /** The provider, or nullptr when none is linked or it is gone. */
    ModulationList* getProvider() const;

    /** The source lists offered by the provider. */
    const juce::Array<ModulationSourceList*>& getSourceLists() const noexcept   { return sourceLists; }

    /** The source factories offered by the provider. */
    const juce::Array<ModulationSourceFactory*>& getSourceFactories() const noexcept { return factories; }

    /** Sets the provider and what it offers directly (the provider's own setup). */
    void setProvider (ModulationList* newProvider,
                      const juce::Array<ModulationSourceList*>& newSourceLists,
                      const juce::Array<ModulationSourceFactory*>& newFactories);

private:
    juce::WeakReference<ModulationList> provider;
    juce::Array<ModulationSourceList*> sourceLists;
    juce::Array<ModulationSourceFactory*> factories;

    JUCE_DECLARE_NON_COPYABLE (ModulationInfo)
};
