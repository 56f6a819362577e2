// Audio items held by value as members of another object are named in that object's
// constructor and in its member functions, and read their name back. (Optimising compilers
// know the dynamic type of such a member; g++ 12 at -O2 once turned the rename into
// unreachable code for every item class.)

#include "TestSupport.h"
#include "AudioGroup.h"
#include "AudioTransportNode.h"
#include "MultiFXChain.h"
#include "StereoAmp.h"
#include "framework/core/ModulationTestSupport.h"

namespace
{
    struct PlainEffect : MultiFXChainElement {};

    struct PlainNode : AudioNode
    {
        PlainNode() : AudioNode (juce::Uuid()) {}
        void process() override {}
    };

    // How each item class is made.
    struct AmpItem        : StereoAmp {};
    struct SubChainItem   : MultiFXSubChain {};
    struct ChainItem      : MultiFXChain { ChainItem() : MultiFXChain (true) {} };
    struct TransportItem  : AudioTransportNode { TransportItem() : AudioTransportNode (nullptr, {}, true) {} };
    struct SourceItem     : modulation_testing::FakeSource {};
    struct LinkItem       : ModulationConnection { LinkItem() : ModulationConnection (nullptr, nullptr, 0) {} };

    /** An object that holds an item by value and names it itself. */
    template <typename Item>
    struct Holder
    {
        Holder()                                         { item.setName ("named by its holder"); }
        void rename (const juce::String& name)           { item.setName (name); }

        Item item;
    };

    template <typename Item>
    struct ItemsHeldByValue : ::testing::Test {};

    using ItemClasses = ::testing::Types<AmpItem, SubChainItem, PlainEffect, ChainItem, TransportItem,
                                         PlainNode, SourceItem, LinkItem>;
    TYPED_TEST_SUITE (ItemsHeldByValue, ItemClasses);
}

TYPED_TEST (ItemsHeldByValue, AreNamedAndReadTheirNameBack)
{
    Holder<TypeParam> holder;
    EXPECT_EQ (holder.item.getName(), "named by its holder");

    holder.rename ("renamed");
    EXPECT_EQ (holder.item.getName(), "renamed");

    holder.item.setName ("named in place");
    EXPECT_EQ (holder.item.getName(), "named in place");
}
