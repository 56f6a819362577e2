#pragma once

// Chains of small test effects for the chain editor tests, and a host with a history.

#include "framework/gui/SliderTestSupport.h"
#include "MultiFXChain.h"
#include "MultiFXChainElement.h"
#include "MultiFXChainElemtentManager.h"
#include "SimpleParameter.h"

namespace chain_editor_testing
{
    /** An effect with n parameters "p0", "p1", ... */
    struct TestEffect : MultiFXChainElement
    {
        explicit TestEffect (int n = 2)
        {
            for (int i = 0; i < n; ++i)
                addParameter (new SimpleParameter ("p" + juce::String (i), 0.0, 1.0, 0.25 * (i % 5)));
        }
    };

    /** A factory of test effects that may or may not run in a modulated chain. */
    struct TestEffectFactory : MultiFXChainElementFactoryT<TestEffect>
    {
        TestEffectFactory (bool modulatable) : MultiFXChainElementFactoryT<TestEffect> ("test effect", "volume"),
                                               runsModulated (modulatable) {}
        bool canRunInModulatedChain() override               { return runsModulated; }
        bool runsModulated;
    };

    /** A chain of named test effects, held by value and named as it is made. */
    struct TestChain
    {
        explicit TestChain (int n, bool modulated = false)
            : chain (modulated)
        {
            chain.setName ("chain");
            for (int i = 0; i < n; ++i)
                add (juce::String (i));
        }

        TestEffect* add (const juce::String& name, int numParameters = 2)
        {
            auto* e = new TestEffect (numParameters);
            e->setName (name);
            e->setOwnerList (&chain, -1, nullptr);
            return e;
        }

        MultiFXChainElement* operator[] (int i) const       { return chain.getElement (i); }

        /** The names of the chain's elements in order; a sub-chain as S{...}. */
        static juce::String describe (MultiFXChain& c)
        {
            juce::StringArray names;

            for (int i = 0; i < c.getNumItems(); ++i)
            {
                auto* e = c.getElement (i);

                if (auto* sub = dynamic_cast<MultiFXSubChain*> (e))
                    names.add ("S{" + describe (sub->getSubChain()) + "}");
                else
                    names.add (e->getName());
            }

            return names.joinIntoString (", ");
        }

        juce::String describe()                               { return describe (chain); }

        MultiFXChain chain;
    };
}
