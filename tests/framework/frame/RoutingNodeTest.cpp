/*
 * Tests the audio routing graph: how nodes and ports pass through XML, how dependencies and
 * latencies follow the connections, how ports manage their sample buffers, which connections are
 * refused and how samples travel along a connection. The tests build small graphs of TestNode
 * objects and join them through a Wiring, whose connections list is read by index in the order the
 * connections were made. Tests that render keep one order per block: prepareToRender on the nodes,
 * then render on the sources, then a look at the sink's input, because a source's render is what
 * writes into it.
 */
#include "GraphTestSupport.h"
#include "XmlAbleFactory.h"

using graph_test::TestNode;
using graph_test::Wiring;

namespace
{
    // Keeps the order in which the attributes were set, so a test can check the writing order as
    // well as the names.
    juce::StringArray attributeNames (const juce::XmlElement& e)
    {
        juce::StringArray names;

        for (int i = 0; i < e.getNumAttributes(); ++i)
            names.add (e.getAttributeName (i));

        return names;
    }
}

//==============================================================================
TEST (RoutingNodeXml, NodeWithoutPortsWritesItemAttributesPositionAndMinimized)
{
    // The two numbers are the input and output counts. With 0 and 0 there are no ports, so the
    // attribute list below must end without a portid entry.
    TestNode node ("empty", 0, 0);
    juce::XmlElement parent ("parent");
    node.addToParentXml (parent, 0);

    auto* e = parent.getFirstChildElement();
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->getTagName(), "audionode");
    // Compares the whole ordered list, so an added, dropped or moved attribute fails here.
    EXPECT_EQ (attributeNames (*e).joinIntoString (","), "type,id,muted,soloed,name,position,minimized");
    EXPECT_EQ (e->getStringAttribute ("position"), "0 0 0 0");
    EXPECT_EQ (e->getStringAttribute ("minimized"), "0");

    // Starts under another name, so a name equal to "empty" afterwards can only have come from the
    // element.
    TestNode other ("other", 0, 0);
    other.readXml (*e, 0, nullptr);
    EXPECT_EQ (other.getName(), "empty");
    EXPECT_EQ (other.getId(), node.getId());
}

TEST (RoutingNodeXml, PortIdsAreWrittenOutputsFirstLastPortFirst)
{
    TestNode node ("n", 2, 1);
    node.getPosition().setPosition ({ 10, 20, 300, 40 });
    node.setMinimized (true);

    juce::XmlElement e ("audionode");
    node.writeXml (e, 0);
    auto names = attributeNames (e);
    // writeXml alone puts six attributes ahead of the port ids, one fewer than the seven that
    // addToParentXml yields in the test above. Dropping six therefore leaves just the port ids.
    names.removeRange (0, 6);
    // The first number is 1 for outputs and 0 for inputs, the second is the port's index. Two
    // inputs and one output give output 0, then input 1, then input 0.
    EXPECT_EQ (names.joinIntoString (","), "portid_1_0,portid_0_1,portid_0_0");
    EXPECT_EQ (e.getStringAttribute ("portid_1_0"), node.out()->getIdText());
    EXPECT_EQ (e.getStringAttribute ("portid_0_1"), node.in (1)->getIdText());

    TestNode copy ("copy", 2, 1);
    copy.readXml (e, 0, nullptr);
    EXPECT_EQ (copy.getPosition(), juce::Rectangle<int> (10, 20, 300, 40));
    EXPECT_TRUE (copy.isMinimized());
    EXPECT_EQ (copy.out()->getId(), node.out()->getId());
    EXPECT_EQ (copy.in (0)->getId(), node.in (0)->getId());
    EXPECT_EQ (copy.in (1)->getId(), node.in (1)->getId());
}

TEST (RoutingNodeXml, MissingPortAttributeKeepsThePortsId)
{
    TestNode node ("n", 2, 1);
    // Taken before any reading, because readXml may replace the ids in place.
    const auto in0 = node.in (0)->getId(), in1 = node.in (1)->getId(), out0 = node.out()->getId();

    // None of these texts may replace an input's id. The output gets no attribute at all, so each
    // round also covers the missing attribute.
    for (auto* garbage : { "not an id at all", "abc", "", "00000000000000000000000000000000" })
    {
        juce::XmlElement e ("audionode");
        e.setAttribute ("portid_0_1", garbage);
        e.setAttribute ("portid_0_0", garbage);
        node.readXml (e, 0, nullptr);

        EXPECT_EQ (node.in (0)->getId(), in0) << garbage;
        EXPECT_EQ (node.in (1)->getId(), in1) << garbage;
        EXPECT_EQ (node.out()->getId(), out0) << "a missing attribute keeps the id";
    }

    juce::XmlElement valid ("audionode");
    // A default-constructed Uuid is a new random one, so it can't match the old id by chance. Only
    // input 1 gets an attribute, and input 0 must stay as it was.
    const juce::Uuid fresh;
    valid.setAttribute ("portid_0_1", fresh.toDashedString());
    node.readXml (valid, 0, nullptr);
    EXPECT_EQ (node.in (1)->getId(), fresh) << "the dashed form is an id too";
    EXPECT_EQ (node.in (0)->getId(), in0);
}

//==============================================================================
TEST (RoutingNodes, DependsOnAndFindPortById)
{
    TestNode a ("a", 1, 1), b ("b", 1, 1);
    Wiring w;
    // The audio runs from a to b, so b depends on a and not the other way round.
    ASSERT_TRUE (w.connect (a, b));

    EXPECT_TRUE (a.dependsOn (&a)) << "a node depends on itself";
    EXPECT_TRUE (b.dependsOn (&a));
    EXPECT_FALSE (a.dependsOn (&b));

    // Differs from a plain TestNode only in isActive, so the missing self-dependency must come
    // from there.
    struct InactiveNode : TestNode
    {
        InactiveNode() : TestNode ("off", 1, 1) {}
        bool isActive() override  { return false; }
    } off;
    EXPECT_FALSE (off.dependsOn (&off)) << "an inactive node depends on nothing";

    EXPECT_EQ (a.findPortById (a.in()->getId()), a.in());
    // A fresh random id belongs to no port, and the search answers with null.
    EXPECT_EQ (a.findPortById (juce::Uuid()), nullptr);

    // Forces input and output to share an id, which shows which of them findPortById prefers.
    a.in()->setId (a.out()->getId());
    EXPECT_EQ (a.findPortById (a.out()->getId()), a.out()) << "with two equal ids the output wins";
}

TEST (RoutingNodes, NeighboursAndLatency)
{
    struct LateNode : TestNode
    {
        LateNode (const char* n, int l) : TestNode (n, 1, 1), latency (l) {}
        int getLatency() override  { return latency; }
        // Public, so the test can change the latency after the nodes are wired.
        int latency;
    };

    LateNode a ("a", 0), b ("b", 0), c ("c", 0);
    Wiring w;
    ASSERT_TRUE (w.connect (a, b));
    ASSERT_TRUE (w.connect (b, c));

    EXPECT_EQ (c.getTotalLatency(), 0);
    EXPECT_EQ (b.getPredecessors(), juce::Array<RoutingNode*> ({ &a }));
    EXPECT_EQ (b.getSuccessors(), juce::Array<RoutingNode*> ({ &c }));
    EXPECT_TRUE (b.hasSingleChainLink());
    EXPECT_EQ (b.getChainSuccessor(), &c);

    // Changed after the total was already asked for once, so an answer remembered from then would
    // be wrong. The path gives 5 + 7 = 12. c itself has latency 0, so the sum doesn't show whether
    // a node counts its own.
    a.latency = 5;
    b.latency = 7;
    EXPECT_EQ (c.getTotalLatency(), 12);

    juce::Array<NodeConnection*> all;
    // Gathers both directions: a to b coming in and b to c going out.
    b.collectConnections (all);
    EXPECT_EQ (all.size(), 2);
}

TEST (RoutingNodes, LatencyAlignmentDelaysTheShorterPath)
{
    struct LateNode : TestNode
    {
        LateNode (const char* n, int l) : TestNode (n, 1, 1), latency (l) {}
        int getLatency() override  { return latency; }
        int latency;
    };

    LateNode source ("source", 0), slow ("slow", 10), fast ("fast", 4);
    Wiring w;
    ASSERT_TRUE (w.connect (source, slow));
    ASSERT_TRUE (w.connect (source, fast));

    // Called on slow, yet it sets the delay on the sibling connection from the same source. The
    // longest latency is 10, so slow's connection waits 10 - 10 = 0 samples and fast's waits 10 -
    // 4 = 6, which brings both paths to 10.
    slow.alignInputLatencies();
    auto* toSlow = w.connections[0].get();
    auto* toFast = w.connections[1].get();
    EXPECT_EQ (toSlow->getCell (0, 0)->getDelay(), 0);
    EXPECT_EQ (toFast->getCell (0, 0)->getDelay(), 6);
    // Diagonal cells join a channel to the same channel at the other end. On a new connection
    // these carry the sound.
    EXPECT_TRUE (toFast->getCell (1, 1)->isActive());
    EXPECT_FALSE (toFast->getCell (0, 1)->isActive()) << "off-diagonal cells have no gain";
}

//==============================================================================
TEST (NodePorts, NewAudioPortHasTwoEmptyChannels)
{
    TestNode node ("n", 0, 1);
    auto& b = node.out()->getBuffer();

    EXPECT_EQ (node.out()->getNumChannels(), 2);
    EXPECT_EQ (b.getNumChannelRecords(), 2);
    EXPECT_EQ (b.getNumSamples(), 0);

    for (int c = 0; c < 2; ++c)
    {
        auto* ch = b.getChannel (c);
        EXPECT_EQ (ch->count, 0);
        // lastIndex is count - 1 kept as a float, so an empty channel has -1 and a block of 64
        // samples has 63.
        EXPECT_EQ (ch->lastIndex, -1.0f);
        EXPECT_EQ (ch->capacity, 0);
        EXPECT_EQ (ch->writeCount, 0);
    }

    EXPECT_EQ (node.out()->getColour(), juce::Colours::black);
    EXPECT_FALSE (node.out()->isInput());
    EXPECT_EQ (node.out()->getOwnerAudioNode(), &node);
}

TEST (NodePorts, StorageOnlyGrows)
{
    TestNode node ("n", 0, 1);
    auto* ch = node.out()->getBuffer().getChannel (0);

    node.prepareToRender (512);
    // Remembered so that a reallocation shows up as a changed address. Capacity is the largest
    // size so far, while count follows the current block.
    const auto* storage = ch->storage.get();
    EXPECT_EQ (ch->capacity, 512);

    node.prepareToRender (64);
    EXPECT_EQ (ch->storage.get(), storage) << "a smaller block keeps the storage";
    EXPECT_EQ (ch->capacity, 512);
    EXPECT_EQ (ch->count, 64);
    EXPECT_EQ (ch->lastIndex, 63.0f);
    EXPECT_EQ (node.out()->getBuffer().getNumSamples(), 64);

    node.prepareToRender (1024);
    EXPECT_EQ (ch->capacity, 1024) << "a larger block reallocates";
    EXPECT_EQ (ch->count, 1024);
}

TEST (NodePorts, UnwrittenInputIsZeroedWrittenInputIsKept)
{
    // The last argument is the node's own level. With 0 the input comes out unchanged, which is
    // why the output can be compared with the input's 0.5 at the end.
    TestNode node ("n", 1, 1, 0.0f);
    node.prepareToRender (8);

    auto& in = node.in()->getBuffer();

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (in.getChannel (c)->data, 0.5f, 8);

    // Both channels hold 0.5, but only channel 0 is marked as written. render has to go by
    // writeCount, not by the content, or leftovers of an earlier block would be heard.
    in.getChannel (0)->writeCount = 1;
    node.render();

    for (int s = 0; s < 8; ++s)
    {
        EXPECT_EQ (in.getChannel (0)->data[s], 0.5f) << "written channel kept";
        EXPECT_EQ (in.getChannel (1)->data[s], 0.0f) << "unwritten channel zeroed";
    }

    EXPECT_EQ (node.out()->getBuffer().getChannel (0)->data[3], 0.5f);
    EXPECT_EQ (node.out()->getBuffer().getChannel (1)->data[3], 0.0f);
}

TEST (NodePorts, PendingCountOfANodeWithoutPredecessors)
{
    TestNode node ("n", 0, 1);
    node.prepareToRender (16);
    // The count starts at the number of predecessors, here 0, and rendering takes it one further
    // to -1. So 0 means ready to render and -1 means rendered.
    EXPECT_EQ (node.getPendingInputs(), 0);
    node.render();
    EXPECT_EQ (node.getPendingInputs(), -1);
    EXPECT_EQ (node.processCount, 1);
}

TEST (NodePorts, CanConnectToRefusals)
{
    TestNode a ("a", 1, 1), b ("b", 1, 1), c ("c", 1, 1);
    Wiring w;

    PortList midiList (&a, true);
    MidiPort midi (midiList, 0);

    struct Case { const char* what; NodePort* from; NodePort* to; bool allowed; };
    const Case cases[] = {
        { "output to input",           a.out(), b.in(),  true },
        { "input to output",           b.in(),  a.out(), true },
        { "two inputs",                a.in(),  b.in(),  false },
        { "two outputs",               a.out(), b.out(), false },
        { "a port that is no audio port", a.out(), &midi, false },
        { "a node to itself",          a.out(), a.in(),  false },
    };

    // Nothing is connected yet, so these answers depend on the two ports alone. Refusals that
    // depend on existing connections follow below.
    for (auto& c_ : cases)
        EXPECT_EQ (c_.from->canConnectTo (c_.to), c_.allowed) << c_.what;

    ASSERT_TRUE (w.connect (a, b));
    EXPECT_FALSE (a.out()->canConnectTo (b.in())) << "a duplicate";
    EXPECT_FALSE (b.in()->canConnectTo (a.out())) << "a duplicate, seen from the input";

    // With a to b and b to c in place, c to a would close a loop in which each node waits for the
    // others.
    ASSERT_TRUE (w.connect (b, c));
    EXPECT_FALSE (c.out()->canConnectTo (a.in())) << "a cycle c -> a -> b -> c";
    EXPECT_FALSE (a.in()->canConnectTo (c.out())) << "the same cycle, seen from the input";
    EXPECT_FALSE (w.connect (c, a));
    EXPECT_TRUE (a.out()->isConnectedTo (b.in()));
    EXPECT_EQ (a.out()->getConnectedPort (0), b.in());
    EXPECT_EQ (b.in()->getConnectedPort (0), a.out());
}

TEST (NodePorts, SortConnectionsOnlyForTheMainOutput)
{
    // The extra node gives busy one more incoming connection than quiet. Without it the two
    // targets would tie and sorting would have nothing to show.
    TestNode source ("s", 0, 2), busy ("busy", 1, 0), quiet ("quiet", 1, 0), extra ("extra", 0, 1);
    Wiring w;

    // kind 0 on the second output: order stays as made
    ASSERT_TRUE (w.connect (source, quiet, 1));
    ASSERT_TRUE (w.connect (source, busy, 1));
    ASSERT_TRUE (w.connect (extra, busy));
    source.out (1)->sortConnections();
    EXPECT_EQ (source.out (1)->getConnectedPort (0), quiet.in());

    // kind 1 on the first output: the busier target first
    ASSERT_TRUE (w.connect (source, quiet, 0));
    // quiet is connected first again, so finding busy in front proves that the sort moved it.
    ASSERT_TRUE (w.connect (source, busy, 0));
    source.out (0)->sortConnections();
    EXPECT_EQ (source.out (0)->getConnectedPort (0), busy.in());
}

//==============================================================================
TEST (XmlAbleFactories, CreateNamesOnlyUnnamedProductsMadeWithoutElement)
{
    struct MadeProduct : XmlAbleFactoryProduct, SimpleNamableObject
    {
        explicit MadeProduct (const juce::String& n) : SimpleNamableObject (n) {}
    };

    // nextName decides the name a product is born with. The icon name and isAvailableFor aren't
    // overridden, so the checks on them see the base class's defaults.
    struct Factory : XmlAbleFactory
    {
        juce::String getName() override                      { return "maker"; }
        bool canCreateFrom (const juce::XmlElement& e) override  { return e.hasTagName ("routingnode"); }
        XmlAbleFactoryProduct* createObject() override        { return new MadeProduct (nextName); }
        juce::String nextName;
    } factory;

    // The product comes without a name and there is no element, so create gives it the factory's
    // own name.
    std::unique_ptr<XmlAbleFactoryProduct> unnamed (factory.create (nullptr));
    EXPECT_EQ (dynamic_cast<MadeProduct*> (unnamed.get())->getName(), "maker");
    EXPECT_EQ (unnamed->getFactory(), &factory);
    EXPECT_EQ (factory.getIconName(), "star");

    factory.nextName = "own";
    std::unique_ptr<XmlAbleFactoryProduct> named (factory.create (nullptr));
    EXPECT_EQ (dynamic_cast<MadeProduct*> (named.get())->getName(), "own");

    // Unnamed again, but now made from an element: the name stays empty instead of becoming
    // "maker".
    factory.nextName = {};
    juce::XmlElement e ("routingnode");
    std::unique_ptr<XmlAbleFactoryProduct> fromXml (factory.create (&e));
    EXPECT_EQ (dynamic_cast<MadeProduct*> (fromXml.get())->getName(), "");
    EXPECT_TRUE (factory.isAvailableFor (3));
    EXPECT_TRUE (factory.canCreateFrom (e));
}

//==============================================================================
TEST (AudioConnections, PushOverwritesThenAddsAndDelaysAcrossBlocks)
{
    // Levels 1 and 10 make the sum readable: 11 means both sources arrived, while 1 or 10 would
    // mean that one was lost or overwritten.
    TestNode a ("a", 0, 1, 1.0f), b ("b", 0, 1, 10.0f), sink ("sink", 2, 1, 0.0f);
    Wiring w;
    ASSERT_TRUE (w.connect (a, sink, 0, 0));
    ASSERT_TRUE (w.connect (b, sink, 0, 0));

    for (auto* n : { &a, &b, &sink })
        n->prepareToRender (4);

    a.render();
    b.render();

    auto* in = sink.in (0)->getBuffer().getChannel (0);
    EXPECT_EQ (in->writeCount, 2) << "one write per connection";
    EXPECT_EQ (in->data[0], 11.0f) << "the first writer overwrites, the second adds";
    EXPECT_EQ (sink.getPendingInputs(), 0) << "both predecessors counted down";

    // a delay of 3 samples on a -> sink
    w.connections[0]->setDelayOfAllCells (3);
    // Silences both channels of b so that the sink's input shows the delayed a alone.
    // refreshActivation comes after setGain, so that the cell's active state is worked out from
    // the new gain.
    for (int c = 0; c < 2; ++c)
    {
        auto* cell = w.connections[1]->getCell (c, c);   // b -> sink silent
        cell->setGain (0.0f);
        cell->refreshActivation();
    }

    for (int block = 0; block < 2; ++block)
    {
        for (auto* n : { &a, &b, &sink })
            n->prepareToRender (4);

        a.render();
        b.render();

        // With a delay of 3 in blocks of 4, samples 0 to 2 of the first block come from an empty
        // delay line and are 0, and sample 3 is a's first 1. In the second block the three held
        // samples come out first, so the whole block is 1.
        const float expectedFirst = block == 0 ? 0.0f : 1.0f;
        EXPECT_EQ (in->data[0], expectedFirst) << block;
        EXPECT_EQ (in->data[2], expectedFirst) << block;
        EXPECT_EQ (in->data[3], 1.0f) << block;
    }
}

TEST (AudioConnections, DelayLinesShiftARampByTheirLength)
{
    struct RampNode : TestNode
    {
        RampNode() : TestNode ("ramp", 0, 1) {}

        void process() override
        {
            for (int c = 0; c < 2; ++c)
            {
                auto* ch = out()->getBuffer().getChannel (c);
                // process fills the buffer itself, so it also has to mark the channel as written.
                ++ch->writeCount;

                for (int s = 0; s < ch->count; ++s)
                    ch->data[s] = (float) (next + s);
            }

            // Moves on once, after both channels, so that they carry the same values: 1 to 4 in
            // the first block, 5 to 8 in the second.
            next += out()->getBuffer().getChannel (0)->count;
        }

        // Starts at 1 so that a 0 in the output can only be silence from the delay line.
        int next = 1;
    };

    // Covers delays shorter than the block of 4, equal to it, and longer than one and two blocks.
    for (int delay : { 1, 3, 4, 6, 11 })
    {
        RampNode ramp;
        TestNode sink ("sink", 1, 1, 0.0f);
        Wiring w;
        ASSERT_TRUE (w.connect (ramp, sink));
        w.connections[0]->setDelayOfAllCells (delay);

        std::vector<float> heard;

        // Five blocks give 20 samples, so even the delay of 11 leaves 9 samples of the ramp to
        // compare.
        for (int block = 0; block < 5; ++block)
        {
            ramp.prepareToRender (4);
            sink.prepareToRender (4);
            ramp.render();

            auto* in = sink.in()->getBuffer().getChannel (1);

            for (int s = 0; s < 4; ++s)
                heard.push_back (in->data[s]);
        }

        // For a delay of 3, samples 0 to 2 are 0, sample 3 is 3 - 3 + 1 = 1 and sample 19 is 17.
        for (int i = 0; i < (int) heard.size(); ++i)
            EXPECT_EQ (heard[(size_t) i], i < delay ? 0.0f : (float) (i - delay + 1)) << "delay " << delay << " sample " << i;
    }
}
