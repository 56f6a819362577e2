/*
 * Checks groups of nodes: how nested ones are flattened, how ports are paired, how nodes and
 * connections survive being written to XML and read back, and how a transport node hands its input
 * on. An AudioGroup keeps transport nodes in two lists and its connections apart from them. A
 * stored connection names its ports by id, so it returns only where reading finds a port with that
 * id. ArrayGroup and GroupNode own none of their members and serve the tests of the base class.
 */
#include "../frame/GraphTestSupport.h"
#include "AudioGroup.h"
#include "AudioConnection.h"
#include "AudioRoutingWeb.h"

using graph_test::TestNode;

namespace
{
    /** A group whose nodes are a plain array (not owned), so that one node can be reached
        from several places. */
    struct ArrayGroup : RoutingNodeGroup
    {
        int getNumNodes() override                       { return members.size(); }
        // juce::Array answers an index out of range with a null pointer here.
        RoutingNode* getNode (int i) override            { return members[i]; }
        juce::Array<RoutingNode*> members;
    };

    /** A node that is a group of its own. */
    struct GroupNode : TestNode, ArrayGroup
    {
        GroupNode() : TestNode ("inner", 0, 0) {}

        // Both bases declare these methods. One override settles each of them, and all go to
        // TestNode, so the object is named and stored as a node and not as a group.
        juce::String getTypeName() override              { return TestNode::getTypeName(); }
        void writeXml (juce::XmlElement& e, int m) override  { TestNode::writeXml (e, m); }
        void readXml (const juce::XmlElement& e, int m, juce::UndoManager* h) override  { TestNode::readXml (e, m, h); }
        juce::String getName() override                  { return TestNode::getName(); }
        void setName (const juce::String& n) override    { TestNode::setName (n); }
    };

    // Lets the list make the node, which enters it there and ties it to the list's group. The list
    // keeps ownership. The cast is not checked, so the list must be one that makes
    // AudioTransportNode items.
    AudioTransportNode* addTransport (AudioTransportNodeList& list, const juce::String& name)
    {
        auto* node = dynamic_cast<AudioTransportNode*> (list.createItem (nullptr, nullptr, 0));
        node->setName (name);
        return node;
    }

    // Keeps the stored order, so that comparing with a list of names checks the order as well.
    juce::StringArray attributeNames (const juce::XmlElement& e)
    {
        juce::StringArray names;

        for (int i = 0; i < e.getNumAttributes(); ++i)
            names.add (e.getAttributeName (i));

        return names;
    }
}

TEST (RoutingNodeGroup, LabelsIndexesAndFlattensNestedGroupsWithEachNodeOnce)
{
    EXPECT_EQ (RoutingNodeGroup::getLabel (nullptr), "-");

    TestNode x ("x", 0, 0), y ("y", 0, 0), z ("z", 0, 0);
    GroupNode inner;
    // x and y can be reached both directly from outer and through inner. A plain walk would meet
    // five leaves, x, y, z, x and y, while the result must be three.
    inner.members = { &y, &z, &x };

    ArrayGroup outer;
    outer.setName ("outer");
    outer.members = { &x, &inner, &y };
    EXPECT_EQ (RoutingNodeGroup::getLabel (&outer), "outer");
    EXPECT_EQ (outer.indexOfNode (&inner), 1);
    // z is a member of inner only: the index search looks at direct members and does not go down,
    // unlike the collecting of leaves.
    EXPECT_EQ (outer.indexOfNode (&z), -1);
    EXPECT_TRUE (outer.containsNode (&y));

    juce::Array<RoutingNode*> leaves;
    outer.collectLeafNodes (leaves);
    EXPECT_EQ (leaves.size(), 3);
    EXPECT_FALSE (leaves.contains (&inner)) << "a group is never a leaf";

    for (auto* n : { &x, &y, &z })
        EXPECT_TRUE (leaves.contains (n));

    // the base group makes no connections
    TestNode a ("a", 0, 3), b ("b", 2, 0);
    // a has three outputs and b two inputs, so pairs would be possible; the empty result comes
    // from the base class and not from a lack of ports.
    EXPECT_TRUE (outer.pairPorts (&a, &b).isEmpty());
}

TEST (RoutingNodeGroup, ItsElementHoldsOnlyTypeAndId)
{
    ArrayGroup group;
    // The name is set so that it would turn up among the attributes if the group wrote it.
    group.setName ("named");
    juce::XmlElement parent ("parent");
    group.addToParentXml (parent, 0);

    auto* e = parent.getChildByName ("routingnodegroup");
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (attributeNames (*e), juce::StringArray ({ "type", "id" }));
    EXPECT_EQ (e->getNumChildElements(), 0);
    EXPECT_EQ (e->getStringAttribute ("type"), "routingnodegroup");

    ArrayGroup other;
    other.restoreFromParentXml (parent, 0, nullptr);
    // The id is taken over from the element, so the group read counts as the same one as the group
    // written.
    EXPECT_EQ (other.getId(), group.getId());
}

TEST (AudioGroup, PairPortsLinksIndexByIndexAsFarAsBothNodesHavePorts)
{
    AudioGroup group;
    auto* a = new TestNode ("a", 0, 3);
    auto* b = new TestNode ("b", 2, 0);
    group.addNode (a);
    group.addNode (b);
    EXPECT_EQ (group.getNumNodes(), 2);

    const auto made = group.pairPorts (a, b);
    // Three outputs meet two inputs, so min (3, 2) = 2 connections are made, and the third output
    // stays free.
    ASSERT_EQ (made.size(), 2);
    EXPECT_EQ (made[0]->getSourcePort(), a->out (0));
    EXPECT_EQ (made[0]->getTargetPort(), b->in (0));
    EXPECT_EQ (made[1]->getSourcePort(), a->out (1));
    EXPECT_EQ (made[1]->getTargetPort(), b->in (1));
    EXPECT_EQ (a->out (2)->getNumConnections(), 0);
    EXPECT_EQ (group.getConnections().size(), 2);
    // The result lists only connections made by this very call, hence none the second time.
    EXPECT_TRUE (group.pairPorts (a, b).isEmpty()) << "already connected";
}

TEST (AudioGroup, RoundTripKeepsTransportNodesAndConnectionsInOrderWithTheirSettings)
{
    AudioGroup group;
    auto* in0 = addTransport (group.getFirstNodeList(), "in0");
    auto* in1 = addTransport (group.getFirstNodeList(), "in1");
    auto* out0 = addTransport (group.getSecondNodeList(), "out0");
    EXPECT_EQ (group.getNumNodes(), 3);
    EXPECT_EQ (in0->getGroup(), &group);

    // The connection from in1 is made before the one from in0, against the order of the nodes. The
    // checks after reading can thus tell the stored order from the node order.
    auto* first = dynamic_cast<AudioConnection*> (group.createConnection (in1->getOutputPort(), out0->getInputPort(), 0));
    auto* second = dynamic_cast<AudioConnection*> (group.createConnection (in0->getOutputPort(), out0->getInputPort(), 0));
    ASSERT_TRUE (first != nullptr && second != nullptr);

    // The two connections get different values throughout, so mixed-up settings would show. All of
    // them are exact in a float, so EXPECT_EQ holds after the way through text.
    first->getCell (0, 1)->setGain (0.75f);
    first->setVolume (0.5f);
    first->setPan (-0.5f);
    first->setMuted (true);
    second->getCell (1, 1)->setGain (0.0f);
    second->setVolume (2.0f);
    second->setPan (0.25f);
    second->setSolo (true);

    juce::XmlElement parent ("parent");
    group.addToParentXml (parent, 0);
    auto* e = parent.getChildByName ("audiogroup");
    ASSERT_NE (e, nullptr);
    EXPECT_EQ (e->getChildElement (0)->getTagName(), "audiotransportnodelist");
    EXPECT_EQ (e->getChildElement (1)->getTagName(), "audiotransportnodelist");
    ASSERT_NE (e->getChildByName ("audioconnections"), nullptr);
    EXPECT_EQ (e->getChildByName ("audioconnections")->getNumChildElements(), 2);

    // Declared before the group that will point to it, so it is destroyed after that group.
    AudioRoutingWeb web;
    AudioGroup back;
    back.setRenderWeb (&web);
    back.restoreFromParentXml (parent, 0, nullptr);

    EXPECT_EQ (back.getId(), group.getId());
    ASSERT_EQ (back.getFirstNodeList().getNumItems(), 2);
    ASSERT_EQ (back.getSecondNodeList().getNumItems(), 1);
    EXPECT_EQ (back.getFirstNodeList().getNode (1)->getName(), "in1");
    EXPECT_EQ (back.getSecondNodeList().getNode (0)->getName(), "out0");

    const auto& restored = back.getConnections();
    ASSERT_EQ (restored.size(), 2);
    // The ports are looked up in back. The first group is still alive and has ports with the same
    // ids, so a connection tied to the wrong group would fail here.
    EXPECT_EQ (restored[0]->getSourcePort(), back.getFirstNodeList().getNode (1)->getOutputPort());
    EXPECT_EQ (restored[1]->getSourcePort(), back.getFirstNodeList().getNode (0)->getOutputPort());
    EXPECT_EQ (restored[0]->getTargetPort(), back.getSecondNodeList().getNode (0)->getInputPort());

    EXPECT_EQ (restored[0]->getCell (0, 1)->getGain(), 0.75f);
    EXPECT_EQ (restored[0]->getVolume(), 0.5f);
    EXPECT_EQ (restored[0]->getPan(), -0.5f);
    EXPECT_TRUE (restored[0]->isMuted());
    EXPECT_FALSE (restored[0]->isSolo());
    EXPECT_EQ (restored[1]->getCell (1, 1)->getGain(), 0.0f);
    EXPECT_EQ (restored[1]->getVolume(), 2.0f);
    EXPECT_EQ (restored[1]->getPan(), 0.25f);
    EXPECT_TRUE (restored[1]->isSolo());
    EXPECT_FALSE (restored[1]->isMuted());

    // an unknown "sourceid" makes no connection
    auto* list = e->getChildByName ("audioconnections");
    // Two ways to have no source: an id that no port has, and no id at all.
    list->getChildElement (0)->setAttribute ("sourceid", juce::Uuid().toString());
    list->getChildElement (1)->removeAttribute ("sourceid");
    AudioGroup third;
    third.restoreFromParentXml (parent, 0, nullptr);
    EXPECT_TRUE (third.getConnections().isEmpty());
}

TEST (AudioGroup, ReadingAgainInPlaceLeavesExactlyTheConnectionsRead)
{
    // A restore, an undo or a preset reads a group's element into the group that wrote it:
    // the connections read replace the ones there were, however often that happens.
    for (bool nodesOnly : { false, true })
    {
        SCOPED_TRACE (nodesOnly ? "nodes only" : "nodes made anew");
        AudioRoutingWeb web;
        AudioGroup group;
        group.setRenderWeb (&web);
        auto* in = addTransport (group.getFirstNodeList(), "in");
        auto* out = addTransport (group.getSecondNodeList(), "out");
        auto* c = dynamic_cast<AudioConnection*> (group.createConnection (in->getOutputPort(), out->getInputPort(), 0));
        ASSERT_NE (c, nullptr);
        c->setVolume (0.75f);

        juce::XmlElement parent ("parent");
        group.addToParentXml (parent, 0);
        // Kept as text before the first read, as the reference that each later write is compared
        // with.
        const auto written = parent.getChildByName ("audiogroup")->getChildByName ("audioconnections")->toString();

        group.setRestoreNodesOnly (nodesOnly);

        // Repeated, because a leftover connection might appear only from the second read on, once
        // there is a connection made by reading to replace.
        for (int read = 1; read <= 3; ++read)
        {
            group.restoreFromParentXml (parent, 0, nullptr);

            const auto& connections = group.getConnections();
            ASSERT_EQ (connections.size(), 1) << "read " << read;
            EXPECT_TRUE (connections[0]->carriesAudio()) << "read " << read;
            EXPECT_EQ (connections[0]->getVolume(), 0.75f);

            // Fetched anew after each read: when the nodes are made anew, the pointers in, out and
            // c from above no longer lead to live objects.
            auto* source = group.getFirstNodeList().getNode (0)->getOutputPort();
            auto* target = group.getSecondNodeList().getNode (0)->getInputPort();
            EXPECT_EQ (connections[0]->getSourcePort(), source);
            EXPECT_EQ (connections[0]->getTargetPort(), target);
            // The group's list alone is not enough: a replaced connection that stayed entered at a
            // port would make this 2.
            EXPECT_EQ (source->getNumConnections(), 1) << "read " << read;
            EXPECT_EQ (target->getNumConnections(), 1) << "read " << read;

            // Written back, the state is the one read.
            juce::XmlElement again ("parent");
            group.addToParentXml (again, 0);
            EXPECT_EQ (again.getChildByName ("audiogroup")->getChildByName ("audioconnections")->toString(), written)
                << "read " << read;
        }
    }
}

TEST (AudioGroup, RestoringNodesOnlyReadsIntoTheNodesThereAre)
{
    AudioGroup group;
    auto* p = addTransport (group.getFirstNodeList(), "before p");
    auto* q = addTransport (group.getFirstNodeList(), "before q");
    const auto pId = p->getId();

    juce::XmlElement parent ("parent");
    auto* own = parent.createNewChildElement ("audiotransportnodelist");
    own->setAttribute ("type", "audiotransportnodelist");

    // Three stored nodes, one more than the list holds, and none with an id of its own.
    for (auto* name : { "p", "q", "r" })
    {
        auto* child = own->createNewChildElement ("audiotransportnode");
        child->setAttribute ("name", name);
    }

    // Nodes are matched by position: the first reads "p", the second "q", and "r" finds no node
    // and is dropped, since no node is added.
    group.getFirstNodeList().restoreNodes (parent);
    ASSERT_EQ (group.getFirstNodeList().getNumItems(), 2);
    EXPECT_EQ (p->getName(), "p");
    EXPECT_EQ (q->getName(), "q");
    EXPECT_EQ (p->getId(), pId) << "nodes and ids stay";

    group.getSecondNodeList().restoreNodes (parent);   // an empty list reads nothing
    EXPECT_EQ (group.getSecondNodeList().getNumItems(), 0);
}

TEST (AudioTransportNode, PassesItsInputByReferenceAtAnyFactorAndLeavesExtraOutputsUnwritten)
{
    for (int factor : { 1, 2, 4 })
    {
        AudioGroup group;
        auto* source = new TestNode ("source", 0, 1, 5.0f);
        auto* sink = new TestNode ("sink", 1, 1, 0.0f);
        group.addNode (source);
        group.addNode (sink);
        auto* t = addTransport (group.getFirstNodeList(), "t");
        // The factor is raised on the transport node alone; source and sink keep theirs, and the
        // result must be the same for each value.
        t->getOverSampledBuffer().factor = factor;
        // Three output channels face an input that keeps its two, so channel 2 has nothing to pass
        // on.
        t->getOutputPort()->getBuffer().setNumChannels (3);
        sink->in()->getBuffer().setNumChannels (3);

        // before it has a connection at its input the node passes nothing
        for (auto* n : std::initializer_list<AudioNode*> { source, t, sink })
            n->prepareToRender (8);
        // Without a connection at its input the node must not even count a write.
        t->render();
        EXPECT_EQ (t->getOutputPort()->getBuffer().getChannel (0)->writeCount, 0);

        ASSERT_NE (group.createConnection (source->out(), t->getInputPort(), 0), nullptr);
        ASSERT_NE (group.createConnection (t->getOutputPort(), sink->in(), 0), nullptr);

        juce::Array<NodePort*> ports;
        t->collectPorts (ports);
        EXPECT_EQ (ports, juce::Array<NodePort*> ({ t->getOutputPort() })) << "the side's port";

        // a stale third output channel
        auto& out = t->getOutputPort()->getBuffer();
        // setSize gives the channels storage before the third one is filled with a value that no
        // signal here has.
        out.setSize (8);
        juce::FloatVectorOperations::fill (out.getChannel (2)->data, 77.0f, 8);

        // Prepared again after connecting and filling, so that the write counts checked below
        // belong to this block alone.
        for (auto* n : std::initializer_list<AudioNode*> { source, t, sink })
            n->prepareToRender (8);

        for (auto* n : std::initializer_list<AudioNode*> { source, t, sink })
            n->render();

        for (int c = 0; c < 2; ++c)
        {
            auto* in = t->getInputPort()->getBuffer().getChannel (c);
            auto* o = out.getChannel (c);
            // Equal addresses, not equal samples: the output borrows the input's storage.
            EXPECT_EQ (o->data, in->data) << "factor " << factor << ": shared, not copied";
            // The count remains the block's 8 samples at factor 4 too, not 32.
            EXPECT_EQ (o->count, 8);
            EXPECT_EQ (o->writeCount, 1);
            EXPECT_EQ (sink->in()->getBuffer().getChannel (c)->data[7], 5.0f) << "factor " << factor;
        }

        EXPECT_EQ (out.getChannel (2)->writeCount, 0) << "no input channel 2";
        // The 77 left in the output's third channel must not be heard: that channel has no writes
        // in this block.
        EXPECT_EQ (sink->in()->getBuffer().getChannel (2)->data[0], 0.0f) << "factor " << factor << ": the sink heard silence";
    }
}
