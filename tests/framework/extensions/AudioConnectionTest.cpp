/*
 * Checks what connections carry between ports, sample by sample, and how they are stored, removed
 * and brought back by undo. SignalNode writes samples that tell their channel, block and position,
 * so an expectation can name the exact source sample. The transfer tests connect ports, call
 * updateNeighbours() on the nodes, and then let renderBlock() prepare and render them. A
 * connection carries its data while its source node renders, so the target's input can be read
 * afterwards. The removal tests add a group, a routing web and a history that is found through the
 * clicked component.
 */
#include "../frame/GraphTestSupport.h"
#include "AudioGroup.h"
#include "AudioRoutingWeb.h"
#include "MidiConnection.h"
#include "MorvHistory.h"
#include "AllocationCounter.h"

using graph_test::TestNode;

namespace
{
    /** Writes channel c, sample s of block b as (c + 1) * 100 + b * 10 + s. */
    struct SignalNode : TestNode
    {
        explicit SignalNode (const juce::String& n, int channels = 2) : TestNode (n, 0, 1)
        {
            out()->getBuffer().setNumChannels (channels);
        }

        // Raises writeCount along with the samples, since a channel with no writes counts as
        // silent however old its data is.
        void process() override
        {
            auto& b = out()->getBuffer();

            for (int c = 0; c < b.getNumChannels(); ++c)
            {
                auto* ch = b.getChannel (c);
                ++ch->writeCount;

                for (int s = 0; s < ch->count; ++s)
                    ch->data[s] = value (c, block, s);
            }

            // Counts the calls of this one node. It agrees with the block index of a test's loop
            // as long as the node renders once per turn.
            ++block;
        }

        // Channel 1, block 2, sample 3 gives 200 + 20 + 3 = 223. The values stay distinct while
        // block and sample are below 10, and such small whole numbers, also halved or doubled, are
        // exact in a float, so EXPECT_EQ can compare them.
        static float value (int c, int b, int s)     { return (float) ((c + 1) * 100 + b * 10 + s); }
        int block = 0;
    };

    constexpr int blockLength = 4;

    // Prepares all the nodes before the first one renders: a source writes into its targets'
    // inputs while rendering, so preparing a target after that would come too late. List sources
    // before their targets.
    void renderBlock (std::initializer_list<AudioNode*> nodes)
    {
        for (auto* n : nodes)
            n->prepareToRender (blockLength);

        for (auto* n : nodes)
            n->render();
    }

    // Fetch the pointer again after each block: an input channel can borrow its source's storage,
    // so the address may change.
    const float* inputOf (TestNode& n, int channel, int port = 0)
    {
        return n.in (port)->getBuffer().getChannel (channel)->data;
    }

    /** The source sample of channel c, delayed by d samples, of block b (0 before the start). */
    float delayed (int c, int b, int s, int d)
    {
        // With d = 3, sample 1 of block 1 gives t = 4 + 1 - 3 = 2, which is block 0, sample 2.
        // Sample 2 of block 0 gives t = -1, before the start, hence silence.
        const int t = b * blockLength + s - d;
        return t < 0 ? 0.0f : SignalNode::value (c, t / blockLength, t % blockLength);
    }
}

//==============================================================================
TEST (AudioConnectionTransfer, TwoCellsReadingOneSourceChannelEachHearTheUntouchedSource)
{
    // Target 0 = 0.5 x source 0; target 1 = 2 x source 0 delayed by 3 samples, whichever cell
    // runs first (the order of the active cells follows the order in which they were set).
    for (bool delayedCellFirst : { false, true })
    {
        // New nodes for each order, so that the block count and the delayed samples start from
        // nothing both times.
        SignalNode source ("source");
        TestNode sink ("sink", 1, 1, 0.0f);
        auto c = AudioConnection::connect (source.out(), sink.in());
        ASSERT_NE (c, nullptr);
        source.updateNeighbours();
        sink.updateNeighbours();

        auto& m = c->getMatrix();
        // A new stereo connection carries channel 0 to 0 and 1 to 1 at unit gain. Both cells are
        // set to 0 here, so that only the two cells set below run, in the order of their setting.
        m.getCell (1, 1)->setGain (0.0f);
        m.getCell (0, 0)->setGain (0.0f);

        auto setPlain   = [&] { m.getCell (0, 0)->setGain (0.5f); };
        // getCell takes the source channel first, so (0, 1) feeds target 1 from source 0, the same
        // channel that the plain cell reads.
        auto setDelayed = [&] { m.getCell (0, 1)->setGain (2.0f); m.getCell (0, 1)->setDelay (3); };

        if (delayedCellFirst) { setDelayed(); setPlain(); }
        else                  { setPlain(); setDelayed(); }

        // Makes sure that two cells really compete for source 0; with fewer, the loop over both
        // orders would prove nothing.
        ASSERT_EQ (m.getActiveCells().size(), 2);

        // More than one block is needed to see the delay cross a border: sample 0 of block 1 in
        // target 1 is 2 x value (0, 0, 1) = 202, while the first three samples of block 0 are 0.
        for (int b = 0; b < 3; ++b)
        {
            renderBlock ({ &source, &sink });

            for (int s = 0; s < blockLength; ++s)
            {
                // A cell that scaled the source's samples in place would spoil the other cell's
                // result in one of the two orders.
                EXPECT_EQ (inputOf (sink, 0)[s], 0.5f * SignalNode::value (0, b, s)) << delayedCellFirst << " block " << b;
                EXPECT_EQ (inputOf (sink, 1)[s], 2.0f * delayed (0, b, s, 3)) << delayedCellFirst << " block " << b;
            }
        }
    }
}

TEST (AudioConnectionTransfer, FanOutAndFanInGiveTheSumsOfTheirCells)
{
    // a fans out to x (gain 0.5) and y (gain 1, delay 2); a and b fan in to x
    SignalNode a ("a"), b ("b");
    TestNode x ("x", 1, 1, 0.0f), y ("y", 1, 1, 0.0f);
    auto ax = AudioConnection::connect (a.out(), x.in());
    auto ay = AudioConnection::connect (a.out(), y.in());
    auto bx = AudioConnection::connect (b.out(), x.in());
    ASSERT_TRUE (ax && ay && bx);

    for (auto* n : std::initializer_list<TestNode*> { &a, &b, &x, &y })
        n->updateNeighbours();

    for (int ch = 0; ch < 2; ++ch)
        ax->getCell (ch, ch)->setGain (0.5f);

    // Set on the whole connection and not on a cell, so the checks expect the delay in both
    // channels.
    ay->setDelay (2);

    for (int blk = 0; blk < 3; ++blk)
    {
        renderBlock ({ &a, &b, &x, &y });

        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < blockLength; ++s)
            {
                // Both sources have rendered equally often and so hold the same v. For channel 1,
                // block 1, sample 2 it is 212: x gets 106 + 212 = 318, and y gets sample 0 of the
                // same block, 210.
                const float v = SignalNode::value (ch, blk, s);
                EXPECT_EQ (inputOf (x, ch)[s], 0.5f * v + v) << "fan-in, block " << blk;
                EXPECT_EQ (inputOf (y, ch)[s], delayed (ch, blk, s, 2)) << "fan-out, block " << blk;
            }
    }
}

TEST (AudioConnection, ItsMeterIsFedWithoutAllocatingAndTheTransferLeavesItAlone)
{
    SignalNode a ("a");
    TestNode x ("x", 1, 1, 0.0f);
    auto ax = AudioConnection::connect (a.out(), x.in());
    ASSERT_TRUE (ax);
    a.updateNeighbours();
    x.updateNeighbours();

    auto& meter = ax->getMeter();
    // Until somebody shows the meter it has no storage at all, and the connection must not create
    // any.
    EXPECT_EQ (meter.getLink(), nullptr);
    EXPECT_EQ (meter.getMaster(), nullptr);
    EXPECT_TRUE (meter.getLevels().isEmpty());
    EXPECT_EQ (meter.getLevelBuffer().count(), 0);

    // Whoever shows the meter sizes its storage on the message thread and marks it with
    // values no signal of the test has.
    constexpr float mark = -123.0f;
    meter.getLevels().resize (2);
    meter.getPeaks().resize (2);
    meter.getLevelBuffer().setCount (blockLength);

    for (int ch = 0; ch < 2; ++ch)
        meter.getLevels().set (ch, mark), meter.getPeaks().set (ch, mark);

    for (int s = 0; s < blockLength; ++s)
        meter.getLevelBuffer()[s] = { { (double) mark, (double) mark } };

    // Taken after the last resize. Equal addresses later on prove that the storage was not
    // replaced, which equal values alone would not show.
    const auto* levels = meter.getLevels().begin();
    const auto* peaks = meter.getPeaks().begin();
    const auto* frames = meter.getLevelBuffer().data();
    // This is block 0 of a. The loop below renders blocks 1 and 2, which is why the final checks
    // name block 2.
    renderBlock ({ &a, &x });     // the first block sizes the engine's own buffers

    // Blocks carried on the audio thread leave every part of the meter as it was: values,
    // sizes and storage (so that its owner's writes there never allocate).
    for (int block = 0; block < 2; ++block)
    {
        std::size_t allocations = 0;
        {
            testing_support::ScopedAllocationCount count;
            renderBlock ({ &a, &x });
            // Read inside the scope, with the expectations kept outside it, so that just the
            // rendering is counted and not what GoogleTest may allocate.
            allocations = count.count();
        }

        EXPECT_EQ (allocations, 0u);
        // These sizes are asserted, because the loops below index up to them.
        ASSERT_EQ (meter.getLevels().size(), 2);
        ASSERT_EQ (meter.getPeaks().size(), 2);
        ASSERT_EQ (meter.getLevelBuffer().count(), blockLength);
        EXPECT_EQ (meter.getLevels().begin(), levels);
        EXPECT_EQ (meter.getPeaks().begin(), peaks);
        EXPECT_EQ (meter.getLevelBuffer().data(), frames);

        for (int ch = 0; ch < 2; ++ch)
        {
            EXPECT_EQ (meter.getLevels()[ch], mark) << "block " << block;
            EXPECT_EQ (meter.getPeaks()[ch], mark) << "block " << block;
        }

        for (int s = 0; s < blockLength; ++s)
        {
            EXPECT_EQ (meter.getLevelBuffer()[s].lane[0], (double) mark) << "block " << block;
            EXPECT_EQ (meter.getLevelBuffer()[s].lane[1], (double) mark) << "block " << block;
        }
    }

    // The owner feeds it on the audio thread from what the block carried, allocating nothing.
    std::size_t allocations = 0;
    {
        testing_support::ScopedAllocationCount count;

        for (int ch = 0; ch < 2; ++ch)
        {
            // Writes through a reference into storage that already has its size, so the array has
            // no cause to grow.
            meter.getLevels().getReference (ch) = inputOf (x, ch)[blockLength - 1];
            // The peak still holds the mark, so the first level wins: for channel 1, max (-123,
            // 223) = 223.
            meter.getPeaks().getReference (ch) = juce::jmax (meter.getPeaks()[ch], meter.getLevels()[ch]);
        }

        // The lanes are filled crosswise, lane 0 from channel 1 and lane 1 from channel 0. The
        // last check therefore finds channel 0's value, 100 + 20 + 2 = 122, in lane[1] of frame 2.
        for (int s = 0; s < blockLength; ++s)
            meter.getLevelBuffer()[s] = { { (double) inputOf (x, 1)[s], (double) inputOf (x, 0)[s] } };

        allocations = count.count();
    }

    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (meter.getLevels()[0], SignalNode::value (0, 2, blockLength - 1));
    EXPECT_EQ (meter.getPeaks()[1], SignalNode::value (1, 2, blockLength - 1));
    EXPECT_EQ (meter.getLevelBuffer()[2].lane[1], (double) SignalNode::value (0, 2, 2));
}

TEST (AudioConnectionTransfer, AWriterMixingIntoABorrowedChannelLeavesTheLendersSamplesAlone)
{
    // a -> sink at unit gain lends a's samples to sink (a's only reader); b then mixes into
    // the same channel: the sum lands in the sink's own storage, a's output stays a's.
    SignalNode a ("a"), b ("b");
    TestNode sink ("sink", 1, 1, 0.0f);
    auto as = AudioConnection::connect (a.out(), sink.in());
    auto bs = AudioConnection::connect (b.out(), sink.in());
    ASSERT_TRUE (as && bs);

    for (auto* n : std::initializer_list<TestNode*> { &a, &b, &sink })
        n->updateNeighbours();

    // The second block shows that borrowing and mixing start afresh: the target again counts two
    // writes, not four.
    for (int blk = 0; blk < 2; ++blk)
    {
        renderBlock ({ &a, &b, &sink });

        for (int ch = 0; ch < 2; ++ch)
        {
            auto* target = sink.in()->getBuffer().getChannel (ch);
            EXPECT_EQ (target->writeCount, 2);

            for (int s = 0; s < blockLength; ++s)
            {
                const float v = SignalNode::value (ch, blk, s);
                EXPECT_EQ (target->data[s], v + v) << blk;
                // In block 1, sample 2 of channel 0 is 112 in both sources and 224 in the sink.
                // Had b been added through the borrowed pointer, a's own output would read 224
                // here.
                EXPECT_EQ (a.out()->getBuffer().getChannel (ch)->data[s], v) << "the lender's output, block " << blk;
            }
        }
    }
}

TEST (AudioConnectionTransfer, CellsNamingChannelsAPortLacksCarryNothing)
{
    // a mono source into a stereo target: the grid is 2 x 1, cell (1, 0) names source
    // channel 1, which the source does not have
    SignalNode mono ("mono", 1);
    TestNode sink ("sink", 1, 1, 0.0f);
    auto c = AudioConnection::connect (mono.out(), sink.in());
    ASSERT_NE (c, nullptr);
    mono.updateNeighbours();
    sink.updateNeighbours();
    ASSERT_EQ (c->getMatrix().getNumRows(), 2);
    ASSERT_EQ (c->getMatrix().getNumColumns(), 1);
    c->getCell (1, 0)->setGain (1.0f);

    // a stale record behind the source's last channel
    auto& sourceBuffer = mono.out()->getBuffer();
    // Grows the buffer, fills the second channel and shrinks it again. The samples stay in memory,
    // and only the channel count says that they no longer belong to the signal.
    sourceBuffer.setNumChannels (2);
    sourceBuffer.setSize (blockLength);
    juce::FloatVectorOperations::fill (sourceBuffer.getChannel (1)->data, 99.0f, blockLength);
    sourceBuffer.setNumChannels (1);

    renderBlock ({ &mono, &sink });
    // The expected value is 100. Cell (1, 0) feeds this target channel at gain 1, so reading the
    // old record would have made it 199.
    EXPECT_EQ (inputOf (sink, 0)[0], SignalNode::value (0, 0, 0));
    EXPECT_EQ (inputOf (sink, 1)[0], 0.0f) << "nothing reached target channel 1";

    // a stereo source into a mono target: cell (0, 1) names target channel 1
    SignalNode stereo ("stereo");
    TestNode monoSink ("monoSink", 1, 1, 0.0f);
    // Made mono before connecting; the matrix is enlarged by hand afterwards, so that its cells go
    // beyond the port.
    monoSink.in()->getBuffer().setNumChannels (1);
    auto d = AudioConnection::connect (stereo.out(), monoSink.in());
    ASSERT_NE (d, nullptr);
    stereo.updateNeighbours();
    monoSink.updateNeighbours();
    d->getMatrix().setSize (2, 2);          // a stored layout larger than the target
    d->getCell (0, 1)->setGain (1.0f);

    renderBlock ({ &stereo, &monoSink });
    // getChannel (1) still gives the record behind the last channel, so its write count can tell
    // whether the transfer went too far.
    EXPECT_EQ (monoSink.in()->getBuffer().getChannel (1)->writeCount, 0);
    // The cell that does fit, (0, 0), still carries its signal: sample 1 is 101.
    EXPECT_EQ (inputOf (monoSink, 0)[1], SignalNode::value (0, 0, 1));
}

TEST (AudioConnectionTransfer, ModeTwoCellsWriteZerosFirstAndAddNothingLater)
{
    SignalNode a ("a"), b ("b");
    TestNode sink ("sink", 1, 1, 0.0f);
    auto as = AudioConnection::connect (a.out(), sink.in());
    auto bs = AudioConnection::connect (b.out(), sink.in());
    ASSERT_TRUE (as && bs);

    for (auto* n : std::initializer_list<TestNode*> { &a, &b, &sink })
        n->updateNeighbours();

    // Outside mode 2 a cell at gain 0 is not active. Here three cells are at 0 and (1, 1) stays at
    // 1, so the count of four shows that the mode alone keeps the silent ones running.
    as->getCell (0, 0)->setGain (0.0f);
    as->getMatrix().setMode (2);             // (0, 0) at gain 0 runs, and (0, 1) and (1, 0)
    ASSERT_EQ (as->getMatrix().getActiveCells().size(), 4);

    for (auto* n : std::initializer_list<TestNode*> { &a, &b, &sink })
        n->prepareToRender (blockLength);

    // Rendered by hand, as the order matters: a's zero cells now meet channels that b has already
    // filled, and must leave b's samples as they are.
    b.render();                              // b writes first this time
    a.render();

    for (int s = 0; s < blockLength; ++s)
    {
        EXPECT_EQ (inputOf (sink, 0)[s], SignalNode::value (0, 0, s)) << "a's zero cell added nothing";
        // b's (1, 1) and a's (1, 1) each bring 200 + s, and a's (0, 1) adds 0 times source 0: for
        // s = 1 that is 201 + 201 + 0 = 402.
        EXPECT_EQ (inputOf (sink, 1)[s], SignalNode::value (1, 0, s) + SignalNode::value (1, 0, s)
                                           + 0.0f * SignalNode::value (0, 0, s));
    }

    // alone, the zero cell writes zeros into an unwritten channel
    bs->setActive (false);
    // Now a's four cells are all at gain 0, and the inactive b is not rendered, so a's zeros are
    // the first thing written.
    as->getCell (1, 1)->setGain (0.0f);
    as->getCell (1, 0)->setGain (0.0f);
    for (auto* n : std::initializer_list<TestNode*> { &a, &b, &sink })
        n->prepareToRender (blockLength);
    a.render();
    // Each of the two cells aimed at channel 0 counts as a write, even though it brings only
    // zeros. The sample below must then be 0 and not what the earlier block left.
    EXPECT_EQ (sink.in()->getBuffer().getChannel (0)->writeCount, 2) << "cells (0, 0) and (1, 0)";
    EXPECT_EQ (inputOf (sink, 0)[0], 0.0f);
}

//==============================================================================
TEST (AudioConnection, PanAndVolumeEndInTheChannelFactors)
{
    TestNode a ("a", 0, 1), b ("b", 1, 0);
    AudioConnection c (a.out(), b.in());

    struct Case { float pan, left, right; };
    // The left factor is (1 - pan) x volume and the right one (1 + pan) x volume, so the centre
    // gives 1 on both sides and a full turn gives 2 on one and 0 on the other.
    for (auto k : { Case { -1.0f, 2.0f, 0.0f }, Case { 0.0f, 1.0f, 1.0f }, Case { 1.0f, 0.0f, 2.0f } })
    {
        c.setVolume (1.0f);
        c.setPan (k.pan);
        EXPECT_FLOAT_EQ (c.getLeftFactor().getEffectiveFactor(), k.left) << k.pan;
        EXPECT_FLOAT_EQ (c.getRightFactor().getEffectiveFactor(), k.right) << k.pan;
    }

    c.setVolume (0.5f);
    c.setPan (0.5f);
    // With volume and pan at 0.5 this is 0.25 on the left and 0.75 on the right.
    EXPECT_FLOAT_EQ (c.getLeftFactor().getFactor(), (1.0f - 0.5f) * 0.5f);
    EXPECT_FLOAT_EQ (c.getRightFactor().getFactor(), (1.0f + 0.5f) * 0.5f);

    // an element without volume and pan reads both as 0
    juce::XmlElement bare ("connection");
    // Volume and pan are 0.5 at this point, so the zeros below show that a missing attribute
    // overwrites the old value and does not keep it.
    c.readXml (bare);
    EXPECT_EQ (c.getVolume(), 0.0f);
    EXPECT_EQ (c.getLeftFactor().getFactor(), 0.0f);
    EXPECT_EQ (c.getRightFactor().getFactor(), 0.0f);

    // a parent chain that is on scales its children
    FactorChain master (0.5f);
    c.getLeftFactor().addParent (&master);
    c.setVolume (1.0f);
    c.setPan (0.0f);
    // The effective factor is the own factor times that of the parent: (1 - 0) x 1 x 0.5 = 0.5. A
    // parent that is off counts as 1.
    EXPECT_FLOAT_EQ (c.getLeftFactor().getEffectiveFactor(), 0.5f);
    master.setOn (false);
    EXPECT_FLOAT_EQ (c.getLeftFactor().getEffectiveFactor(), 1.0f);
}

TEST (FactorChain, RefusesALinkThatWouldCloseACycle)
{
    // a -> b -> c (a on top) and a -> c directly: a diamond is fine; a link from below to
    // above, or to itself, would make a recomputation run for ever and is refused.
    FactorChain a (2.0f), b (3.0f), c (5.0f), other (7.0f);
    EXPECT_TRUE (b.addParent (&a));
    EXPECT_TRUE (c.addParent (&b));
    EXPECT_TRUE (c.addParent (&a));
    // a reaches c by two ways and counts on each: b comes to 3 x 2 = 6, and c to 5 x 6 x 2 = 60.
    EXPECT_FLOAT_EQ (c.getEffectiveFactor(), 5.0f * 6.0f * 2.0f);

    struct Case { FactorChain* child; FactorChain* parent; bool accepted; };
    // The rows run in order on the same chains, and the one link that is accepted stands last, so
    // each refusal is tested against the graph built above.
    const Case cases[] = {
        { &a, &c, false },      // c lies below a
        { &a, &b, false },
        { &b, &c, false },
        { &b, &b, false },      // itself
        { &c, &b, false },      // linked already
        { &a, nullptr, false },
        { &a, &other, true },   // a new chain above the top
    };

    for (const auto& k : cases)
    {
        // A copy, so that it can show whether a refused call changed the list before it gave up.
        const auto parentsBefore = k.child->getParents();
        EXPECT_EQ (k.child->addParent (k.parent), k.accepted);

        if (! k.accepted)
            EXPECT_EQ (k.child->getParents(), parentsBefore);
    }

    // With other on top, a is 14 and b is 42, so c is 5 x 42 x 14 = 2940. Setting other to 1 must
    // travel down through a and b and bring c back to 60.
    EXPECT_FLOAT_EQ (c.getEffectiveFactor(), 5.0f * (3.0f * 2.0f * 7.0f) * (2.0f * 7.0f));
    other.setFactor (1.0f);
    EXPECT_FLOAT_EQ (c.getEffectiveFactor(), 5.0f * 6.0f * 2.0f);
}

TEST (AudioConnection, WritesItsElementInOrderAndReadsItBack)
{
    TestNode a ("a", 0, 1), b ("b", 1, 0);
    auto c = AudioConnection::connect (a.out(), b.in());
    ASSERT_NE (c, nullptr);
    // 0.2 has no exact float. The element stores the float with 20 decimals, enough to read back
    // the very same value, so the checks below can use EXPECT_EQ.
    c->setVolume (0.2f);
    c->setPan (-0.25f);
    c->setMuted (true);
    c->getCell (0, 1)->setGain (0.3f);

    auto e = c->createXml();
    EXPECT_EQ (e->getTagName(), "connection");
    const juce::StringArray expected { "sourceid", "targetid", "volume", "pan", "muted", "solo" };
    ASSERT_EQ (e->getNumAttributes(), expected.size());
    // Compares by position, so a change in the order of the attributes fails too.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (e->getAttributeName (i), expected[i]);

    EXPECT_EQ (e->getStringAttribute ("sourceid"), a.out()->getIdText());
    EXPECT_EQ (e->getStringAttribute ("volume"), juce::String ((double) 0.2f, 20));
    EXPECT_EQ (e->getStringAttribute ("muted"), "1");
    EXPECT_EQ (e->getStringAttribute ("solo"), "0");
    EXPECT_EQ (e->getChildElement (e->getNumChildElements() - 1)->getTagName(), "pins");

    TestNode x ("x", 0, 1), y ("y", 1, 0);
    AudioConnection back (x.out(), y.in());
    // connect() comes before readXml(), so the matrix has its size when the stored cells arrive.
    back.connect();
    back.readXml (*e);
    EXPECT_EQ (back.getVolume(), 0.2f);
    EXPECT_EQ (back.getPan(), -0.25f);
    EXPECT_TRUE (back.isMuted());
    EXPECT_FALSE (back.isSolo());
    EXPECT_EQ (back.getCell (0, 1)->getGain(), 0.3f);
    EXPECT_EQ (back.getIconName(), "star");
}

TEST (AudioConnection, AConnectionLeavingItsPortsOrLosingAPortCarriesNothing)
{
    auto a = std::make_unique<TestNode> ("a", 0, 1);
    TestNode b ("b", 1, 0);
    // The constructor merely notes the two ports; connect() enters the connection at them and
    // sizes the matrix.
    AudioConnection c (a->out(), b.in());
    EXPECT_EQ (a->out()->getNumConnections(), 0) << "made, not yet connected";
    EXPECT_EQ (a->out()->getIconName(), "jack");

    c.connect();
    EXPECT_EQ (a->out()->getNumConnections(), 1);
    EXPECT_EQ (b.in()->getNumConnections(), 1);
    EXPECT_EQ (c.getMatrix().getNumRows(), 2);

    c.disconnect();
    EXPECT_EQ (b.in()->getNumConnections(), 0);
    EXPECT_TRUE (c.getMatrix().getActiveCells().isEmpty());

    c.connect();
    // Clears only the side whose port belongs to b; the source side stays.
    c.forgetNode (&b);
    EXPECT_EQ (c.getTargetPort(), nullptr);
    EXPECT_EQ (c.getSourcePort(), a->out());

    AudioConnection d (a->out(), b.in());
    d.connect();
    // Deletes the node while d is still connected. d has to drop its pointer at that moment, or
    // the calls below would use a port that no longer exists.
    a.reset();                                // its port goes first
    EXPECT_EQ (d.getSourcePort(), nullptr);
    EXPECT_FALSE (d.carriesAudio());
    // There is no result to compare: the call has to return without touching the missing port.
    d.transfer();
}

//==============================================================================
namespace
{
    // A parent component that offers a history. The connection starts from the clicked component
    // and finds this host above it.
    struct HistoryHost : juce::Component, HistorySource
    {
        MorvHistory* getHistory() override   { return &history; }
        MorvHistory history;
    };

    // Builds by hand a single click at the origin, with c as both receiver and origin of the
    // event, so that no real mouse input is needed.
    juce::MouseEvent clickOn (juce::Component& c, juce::ModifierKeys mods)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, {}, now, 1, false);
    }
}

TEST (AudioConnection, RemovalGoesThroughTheHistoryAndUndoConnectsAgain)
{
    AudioGroup group;
    HistoryHost host;
    juce::Component clicked;
    host.addChildComponent (clicked);
    auto* a = new TestNode ("a", 0, 1);
    auto* b = new TestNode ("b", 1, 1);
    // The group owns the nodes from here on, so the test keeps plain pointers and deletes nothing.
    group.addNode (a);
    group.addNode (b);

    AudioRoutingWeb web;
    web.setRoot (b);
    auto* made = group.createConnection (a->out(), b->in(), 0);
    auto* c = dynamic_cast<AudioConnection*> (made);
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (b->getPredecessors().size(), 1) << "entering the list connected it";

    // without a render web nothing is removed
    c->handleMouseEvent (clickOn (clicked, juce::ModifierKeys::altModifier));
    EXPECT_EQ (group.getConnections().size(), 1);

    group.setRenderWeb (&web);
    c->handleMouseEvent (clickOn (clicked, juce::ModifierKeys()));
    EXPECT_EQ (group.getConnections().size(), 1) << "a plain click removes nothing";

    c->handleMouseEvent (clickOn (clicked, juce::ModifierKeys::altModifier));
    EXPECT_TRUE (group.getConnections().isEmpty());
    EXPECT_EQ (host.history.getUndoDescription(), "remove connection");
    EXPECT_EQ (a->out()->getNumConnections(), 0);
    EXPECT_TRUE (b->getPredecessors().isEmpty());
    // c can still be read after its removal, because the history keeps the object for undo. While
    // disconnected, its matrix has no rows.
    EXPECT_EQ (c->getMatrix().getNumRows(), 0);
    EXPECT_EQ (web.getJobs().size(), 1) << "the order was rebuilt without a";

    host.history.undo();
    ASSERT_EQ (group.getConnections().size(), 1);
    // Undo brings back the same object and not a copy, so pointers to the connection remain valid.
    EXPECT_EQ (group.getConnections()[0], c);
    EXPECT_EQ (a->out()->getNumConnections(), 1);
    EXPECT_EQ (c->getMatrix().getActiveCells().size(), 2);
    // The jobs are the nodes reached from the root b: b alone while the connection is out, and a
    // and b once it is back.
    EXPECT_EQ (web.getJobs().size(), 2);

    // the routing edge's menu: "remove" is 6000
    c->menuItemChosen (0, &clicked);
    EXPECT_EQ (group.getConnections().size(), 1) << "a dismissed menu removes nothing";
    c->menuItemChosen (RoutingConnection::removeMenuId, &clicked);
    EXPECT_TRUE (group.getConnections().isEmpty());
    EXPECT_EQ (RoutingConnection::removeMenuId, 6000);

    host.history.undo();
    EXPECT_EQ (group.getConnections().size(), 1);
}

//==============================================================================
TEST (MidiConnection, AMidiOutputReachesItsConnectionWhenItsNodeRenders)
{
    struct MidiNode : TestNode
    {
        MidiNode (const juce::String& n) : TestNode (n, 0, 0)
        {
            addMidiInput (&midiIn);
            addMidiOutput (&midiOut);
        }

        // The ports are members of this class and are destroyed before the base class, so they are
        // taken out of its lists first.
        ~MidiNode() override
        {
            removePort (&midiIn);
            removePort (&midiOut);
        }

        void process() override
        {
            if (note > 0)
            {
                // The port keeps its events between blocks; without this, each block would add one
                // more note to the output.
                midiOut.midi.clear();
                midiOut.midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 2);
                ++midiOut.writeCount;
            }
        }

        // The members are built after the TestNode base and before the constructor's body, so the
        // base's lists exist here and the body can register finished ports.
        MidiPort midiIn { getInputPorts(), 0 };
        MidiPort midiOut { getOutputPorts(), 0 };
        int note = 0;
    };

    MidiNode player ("player"), a ("a"), b ("b");
    player.note = 60;

    auto toA = MidiConnection::connect (&player.midiOut, &a.midiIn);
    auto toB = MidiConnection::connect (&player.midiOut, &b.midiIn);
    ASSERT_TRUE (toA && toB);
    EXPECT_EQ (MidiConnection::connect (&a.midiIn, &player.midiOut), nullptr) << "an input is no source";

    // Refreshes the neighbour lists after connecting; the predecessor of a is read from them
    // below.
    for (auto* n : { &player, &a, &b })
        n->updateNeighbours();

    EXPECT_EQ (a.getPredecessors().size(), 1);

    // One block could not tell replacing from adding: in the second, an input that piled up would
    // hold two events.
    for (int blk = 0; blk < 2; ++blk)
    {
        renderBlock ({ &player, &a, &b });

        for (auto* n : { &a, &b })
        {
            EXPECT_EQ (n->midiIn.writeCount, 1);
            ASSERT_EQ (n->midiIn.midi.getNumEvents(), 1) << "block " << blk << ": replaced, not piled up";
            const auto event = *n->midiIn.midi.begin();
            EXPECT_EQ (event.samplePosition, 2);
            EXPECT_EQ (event.getMessage().getNoteNumber(), 60);
        }
    }
}

TEST (AudioConnection, ATrashedConnectionOutlivingItsNodesLeavesTheirPortsAlone)
{
    auto host = std::make_unique<HistoryHost>();
    juce::Component clicked;
    host->addChildComponent (clicked);

    {
        // This scope ends the group, its nodes and their ports, while the history outside it still
        // keeps the removed connection in its trash.
        AudioGroup group;
        auto* a = new TestNode ("a", 0, 1);
        auto* b = new TestNode ("b", 1, 0);
        group.addNode (a);
        group.addNode (b);

        AudioRoutingWeb web;
        web.setRoot (b);
        group.setRenderWeb (&web);
        auto* c = group.createConnection (a->out(), b->in(), 0);
        ASSERT_NE (c, nullptr);
        ASSERT_TRUE (c->removeThroughHistory (&clicked));
        EXPECT_EQ (host->history.getTrashList().getNumItems(), 1);
        // The web was declared after the group and is destroyed before it, so the group must let
        // go of it first.
        group.setRenderWeb (nullptr);
    }

    host->removeChildComponent (&clicked);
    host.reset();   // deletes the trashed connection after its ports have gone
}
