#pragma once

#include "XmlAbleFactoryManager.h"
#include "MorvSingleton.h"

class MultiFXChainElement;
class MultiFXSubChain;

/** A factory of chain elements. It recognises its stored elements by their tag
    ("multifxchainelement") and their "typename", which is the factory's name, and says
    whether its elements may run in a modulated chain. */
class MultiFXChainElementFactory : public XmlAbleFactoryT<MultiFXChainElement>
{
public:
    /** A factory named factoryName with the given icon. */
    explicit MultiFXChainElementFactory (const juce::String& factoryName, const juce::String& icon = "star");
    ~MultiFXChainElementFactory() override;

    /** True for an element with the chain-element tag whose "typename" is the factory's name. */
    bool canCreateFrom (const juce::XmlElement& element) override;

    /** Whether the factory's elements may run in a modulated chain (true by default). */
    virtual bool canRunInModulatedChain()                { return true; }

    juce::String getName() override                      { return factoryName; }
    juce::String getIconName() override                  { return iconName; }

private:
    juce::String factoryName, iconName;
};

/** The factory of elements of class T (made with T's default constructor). */
template <class T>
class MultiFXChainElementFactoryT : public MultiFXChainElementFactory
{
public:
    using MultiFXChainElementFactory::MultiFXChainElementFactory;

    XmlAbleFactoryProduct* createObject() override       { return new T(); }
};

//==============================================================================
/** The program's one registry of chain-element factories (made on first use, deleted at
    shut-down). */
class MultiFXChainElemtentManager : public XmlAbleFactoryManagerT<MultiFXChainElement>,
                                    public MorvSingleton<MultiFXChainElemtentManager>
{
public:
    MultiFXChainElemtentManager();
    ~MultiFXChainElemtentManager() override;

    /** A new sub-chain from the last registered sub-chain factory, owned by the caller;
        nullptr without one (or when it makes no sub-chain). */
    MultiFXSubChain* createSubChain();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXChainElemtentManager)
};
