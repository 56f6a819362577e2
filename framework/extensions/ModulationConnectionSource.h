#pragma once

#include <JuceHeader.h>

class ModulationSource;
class ModulationConnection;

/** Something that offers modulation sources to whoever shows them; it broadcasts a change
    when the offer changes. */
class ModulationSourceProvider : public virtual juce::ChangeBroadcaster
{
public:
    virtual ~ModulationSourceProvider();

    /** Fills sources with the modulation sources on offer. */
    virtual void getModulationTargets (juce::Array<ModulationSource*>& sources) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ModulationSourceProvider)
};

/** An object whose modulation links an editor shows as a column of link rows. */
class ModulationConnectionSource : public ModulationSourceProvider
{
public:
    ~ModulationConnectionSource() override;

    /** The distinct sources of getProvidedConnections, last link first, leaving out sources
        that are excluded from targets. */
    void getModulationTargets (juce::Array<ModulationSource*>& sources) override;

    /** The links the object shows, in order. */
    virtual juce::Array<ModulationConnection*> getProvidedConnections() = 0;
};
