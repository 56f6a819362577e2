/*
 * Shares one provider link and its offered lists between objects by copying pointers from one to
 * another. Linking and unlinking also add and remove this object as the provider's change
 * listener, so replacing a link starts with removeFrom.
 */
#include "ModulationInfo.h"
#include "ModulationList.h"

ModulationInfo::ModulationInfo() = default;

ModulationInfo::~ModulationInfo()
{
    // Unregisters from a provider that is still alive, which would otherwise keep a dangling
    // listener.
    removeFrom (*this);
}

ModulationList* ModulationInfo::getProvider() const
{
    return provider.get();
}

void ModulationInfo::setFrom (ModulationInfo& other)
{
    if (other.provider != provider)
        provider = other.provider;

    if (auto* p = provider.get())
        p->addChangeListener (this);

    // Appending an object's own arrays would double their entries.
    if (&other != this)
    {
        sourceLists.addArray (other.sourceLists);
        factories.addArray (other.factories);
    }

    modulationInfoChanged();
}

void ModulationInfo::removeFrom (ModulationInfo& other)
{
    if (auto* p = provider.get())
        p->removeChangeListener (this);

    provider = nullptr;

    if (&other == this)
    {
        sourceLists.clear();
        factories.clear();
        return;
    }

    // Repeated setFrom calls can append the same pointer twice, so all its copies are removed.
    for (auto* list : other.sourceLists)
        sourceLists.removeAllInstancesOf (list);

    for (auto* factory : other.factories)
        factories.removeAllInstancesOf (factory);
}

void ModulationInfo::replaceWith (ModulationInfo& other)
{
    removeFrom (*this);
    setFrom (other);
}

void ModulationInfo::setProvider (ModulationList* newProvider,
                                  const juce::Array<ModulationSourceList*>& newSourceLists,
                                  const juce::Array<ModulationSourceFactory*>& newFactories)
{
    // The arrays passed in must not be this object's own, because they are emptied here before
    // being copied below.
    removeFrom (*this);
    provider = newProvider;

    if (newProvider != nullptr)
        newProvider->addChangeListener (this);

    sourceLists = newSourceLists;
    factories = newFactories;
    modulationInfoChanged();
}
