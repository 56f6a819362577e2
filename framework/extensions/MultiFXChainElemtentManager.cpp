/*
 * Matches stored elements to a factory by tag and type name, and makes sub-chains from the
 * registered factories.
 */
#include "MultiFXChainElemtentManager.h"
#include "MultiFXChain.h"

MultiFXChainElementFactory::MultiFXChainElementFactory (const juce::String& name, const juce::String& icon)
    : factoryName (name), iconName (icon)
{
}

MultiFXChainElementFactory::~MultiFXChainElementFactory() = default;

bool MultiFXChainElementFactory::canCreateFrom (const juce::XmlElement& element)
{
    // The tag is the static type name in lower case, so renaming the type makes stored elements
    // unrecognised.
    return element.hasTagName (MultiFXChainElement::getStaticTypeName().toLowerCase())
            && element.getStringAttribute ("typename") == getFactoryName();
}

//==============================================================================
MultiFXChainElemtentManager::MultiFXChainElemtentManager() = default;

MultiFXChainElemtentManager::~MultiFXChainElemtentManager() = default;

MultiFXSubChain* MultiFXChainElemtentManager::createSubChain()
{
    const auto& all = getFactories();

    for (int i = all.size(); --i >= 0;)
    {
        if (auto* f = dynamic_cast<MultiFXSubChain::Factory*> (all.getUnchecked (i)))
        {
            // Held by the unique_ptr until its type is proven; a product of another type is
            // deleted on return.
            std::unique_ptr<XmlAbleFactoryProduct> made (f->create (nullptr));

            if (auto* sub = dynamic_cast<MultiFXSubChain*> (made.get()))
            {
                made.release();
                return sub;
            }

            // The search ends at the first sub-chain factory met, even when it fails: earlier ones
            // are not tried.
            return nullptr;
        }
    }

    return nullptr;
}
