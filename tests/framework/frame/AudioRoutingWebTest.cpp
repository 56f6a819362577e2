/*
 * Checks how a graph of routing nodes becomes an ordered list of jobs and how that list is
 * rendered block by block, with and without worker threads. Most tests wire nodes, give the web
 * its root and call rebuildRenderOrder once, then run prepareRenderJobs and renderStage for each
 * block. A connection made after the rebuild does not change the jobs: nodes that cannot become
 * ready are left out of the block and a new rebuild is requested. The nodes' process counts and
 * output buffers show what was rendered.
 */
#include "GraphTestSupport.h"
#include "AudioRoutingWeb.h"
#include "AllocationCounter.h"

using graph_test::TestNode;
using graph_test::Wiring;

namespace
{
    juce::String jobNames (const RoutingWebRenderer& web)
    {
        juce::StringArray names;

        for (auto* j : web.getJobs())
            names.add (j->getName());

        return names.joinIntoString (",");
    }

    // A node that is no job answers -1, which would pass as earlier than everything, so the number
    // of jobs is asserted before positions are compared.
    int indexOfJob (const RoutingWebRenderer& web, RoutingNode* node)
    {
        return web.getJobs().indexOf (node);
    }

    // Preparing comes first, because it sets the block size and puts the job index back to 0. The
    // tests read counts and buffers straight after this call, so it may return only when the block
    // is finished, also when workers take part.
    void renderBlock (AudioRoutingWeb& web, int blockSize)
    {
        web.prepareRenderJobs (blockSize);
        web.renderStage();
    }

    /** a -> c, b -> c, c -> root, b -> d, d -> root, e -> d: six nodes, two paths of two
        levels into the root. */
    struct SeveralNodes
    {
        SeveralNodes()
        {
            for (auto* n : all())
                n->renderLog = &log;

            EXPECT_TRUE (w.connect (a, c));
            EXPECT_TRUE (w.connect (b, c));
            EXPECT_TRUE (w.connect (c, root));
            EXPECT_TRUE (w.connect (b, d));
            EXPECT_TRUE (w.connect (d, root));
            EXPECT_TRUE (w.connect (e, d));
            web.setRoot (&root);
        }

        std::vector<TestNode*> all()  { return { &a, &b, &c, &d, &e, &root }; }

        // The last number is what a node adds to the sum of its inputs. The values are distinct
        // powers of two, so a wrong sum hints at which node is missing or counted twice.
        TestNode a { "a", 1, 1, 1.0f }, b { "b", 1, 1, 2.0f }, c { "c", 1, 1, 4.0f },
                 d { "d", 1, 1, 8.0f }, e { "e", 1, 1, 16.0f }, root { "root", 1, 1, 32.0f };
        std::vector<RoutingNode*> log;
        // Declared after the nodes, so the wiring and the web are destroyed while the nodes still
        // exist.
        Wiring w;
        AudioRoutingWeb web;
    };
}

//==============================================================================
TEST (RenderOrder, OneNodeIsOneJobRenderedOncePerBlock)
{
    TestNode root ("root", 0, 1);
    AudioRoutingWeb web;
    web.setRoot (&root);
    web.rebuildRenderOrder();
    EXPECT_EQ (jobNames (web), "root");

    for (int block = 1; block <= 3; ++block)
    {
        renderBlock (web, 32);
        // One rebuild serves all three blocks. A count equal to the block number means that no
        // block was skipped and none rendered the node twice.
        EXPECT_EQ (root.processCount, block);
    }

    EXPECT_FALSE (web.isRebuildRequested());
}

TEST (RenderOrder, TwoFeedersComeBeforeTheRoot)
{
    TestNode a ("a", 0, 1), b ("b", 0, 1), root ("root", 1, 1);
    Wiring w;
    ASSERT_TRUE (w.connect (a, root));
    ASSERT_TRUE (w.connect (b, root));

    AudioRoutingWeb web;
    web.setRoot (&root);
    web.rebuildRenderOrder();

    // The two feeders do not depend on each other, so their order is left open and only the place
    // of the root is fixed.
    ASSERT_EQ (web.getJobs().size(), 3);
    EXPECT_EQ (web.getJobs().getLast(), &root);
    EXPECT_TRUE (web.getJobs().contains (&a));
    EXPECT_TRUE (web.getJobs().contains (&b));
}

TEST (RenderOrder, SeveralNodesRootLastEachOnceAfterItsPredecessors)
{
    SeveralNodes g;
    g.web.rebuildRenderOrder();

    // b is reached through both c and d. A second entry for it would make seven jobs.
    ASSERT_EQ (g.web.getJobs().size(), 6) << jobNames (g.web);
    EXPECT_EQ (g.web.getJobs().getLast(), &g.root);

    for (auto* n : g.all())
        for (auto* p : n->getPredecessors())
            EXPECT_LT (indexOfJob (g.web, p), indexOfJob (g.web, n)) << p->getName() << " before " << n->getName();

    for (int block = 1; block <= 2; ++block)
    {
        g.log.clear();
        renderBlock (g.web, 16);

        ASSERT_EQ (g.log.size(), 6u);
        EXPECT_EQ (g.log.back(), &g.root);

        for (auto* n : g.all())
            EXPECT_EQ (n->processCount, block) << n->getName();
    }

    // root = 32 + c + d, c = 4 + a + b, d = 8 + b + e
    const float expected = 32.0f + (4.0f + 1.0f + 2.0f) + (8.0f + 2.0f + 16.0f);
    // c gives 7 and d gives 26, so the root writes 32 + 7 + 26 = 65; b counts twice because it
    // feeds both. The write count is 1 after two blocks, so it covers the latest block only. Whole
    // numbers this small are exact in float, which allows the comparison without a tolerance.
    auto* out = g.root.out()->getBuffer().getChannel (0);
    EXPECT_EQ (out->writeCount, 1);
    EXPECT_EQ (out->data[0], expected);
    EXPECT_EQ (out->data[15], expected);
    EXPECT_FALSE (g.web.isRebuildRequested());
}

TEST (RenderOrder, PrepareWithNoJobsOnlyResetsTheCounters)
{
    AudioRoutingWeb web;
    web.rebuildRenderOrder();
    EXPECT_TRUE (web.getJobs().isEmpty()) << "no root: nothing to order";

    web.prepareRenderJobs (64);
    EXPECT_EQ (web.getBlockSize(), 64);
    EXPECT_EQ (web.getNextJobIndex(), 0);
    // With no jobs the stage has to return at once and leave the index at 0.
    web.renderStage();
    EXPECT_EQ (web.getNextJobIndex(), 0);
}

TEST (RenderOrder, DisabledRenderingRendersNothing)
{
    TestNode root ("root", 0, 1);
    AudioRoutingWeb web;
    web.setRoot (&root);
    web.rebuildRenderOrder();
    // The order is already built, so the missing output below comes from this switch and not from
    // an empty job list.
    web.setRenderingEnabled (false);

    renderBlock (web, 8);
    EXPECT_EQ (root.processCount, 0);
    EXPECT_EQ (root.out()->getBuffer().getChannel (0)->writeCount, 0);
}

//==============================================================================
TEST (RenderFaults, CycleEndsTheOrderingAndTheBlock)
{
    TestNode a ("a", 1, 1), b ("b", 1, 1), root ("root", 1, 1);
    Wiring w;
    ASSERT_TRUE (w.connect (a, b));
    ASSERT_TRUE (w.connect (b, root));
    w.force (b, a);   // closes a -> b -> a, which canConnectTo would refuse

    AudioRoutingWeb web;
    web.setRoot (&root);
    // a needs b and b needs a, so neither is ever ready, and the root behind b cannot be placed
    // either. The rebuild has to end all the same and leave its request standing.
    web.rebuildRenderOrder();
    EXPECT_TRUE (web.isRebuildRequested()) << "the order could not place every node";
    EXPECT_FALSE (web.getJobs().contains (&root));

    renderBlock (web, 8);
    EXPECT_EQ (root.processCount, 0);
    EXPECT_EQ (root.out()->getBuffer().getChannel (0)->writeCount, 0) << "the output stays unwritten (silence)";
}

TEST (RenderFaults, CycleClosedAfterTheRebuildStillFinishesTheBlock)
{
    TestNode a ("a", 1, 1), b ("b", 1, 1), root ("root", 1, 1);
    Wiring w;
    ASSERT_TRUE (w.connect (a, b));
    ASSERT_TRUE (w.connect (b, root));

    AudioRoutingWeb web;
    web.setRoot (&root);
    web.rebuildRenderOrder();
    ASSERT_EQ (jobNames (web), "a,b,root");

    // b -> a closes a cycle among the jobs: a now waits for b, which waits for a
    w.force (b, a);
    renderBlock (web, 8);   // returns: nothing that cannot become ready is waited for

    // Neither a nor b can start, and the root waits for b, so the block passes without rendering a
    // node.
    EXPECT_EQ (a.processCount, 0);
    EXPECT_EQ (b.processCount, 0);
    EXPECT_EQ (root.processCount, 0);
    EXPECT_TRUE (web.isRebuildRequested());
}

TEST (RenderFaults, NodeAddedAfterTheRebuildIsSkippedNotWaitedFor)
{
    TestNode a ("a", 0, 1), late ("late", 0, 1), root ("root", 1, 1);
    Wiring w;
    ASSERT_TRUE (w.connect (a, root));

    AudioRoutingWeb web;
    web.setRoot (&root);
    web.rebuildRenderOrder();
    EXPECT_EQ (jobNames (web), "a,root");

    // late joins the graph but the order is not rebuilt: root waits for a node that is no job
    ASSERT_TRUE (w.connect (late, root));
    renderBlock (web, 8);

    // a does not depend on the new node and is rendered as usual. Only the part of the graph that
    // waits for late is left out.
    EXPECT_EQ (a.processCount, 1);
    EXPECT_EQ (root.processCount, 0) << "the root is not ready and is skipped";
    EXPECT_EQ (late.processCount, 0);
    EXPECT_TRUE (web.isRebuildRequested());

    // The rebuild takes late in as a job and clears the request. The next block renders all three
    // nodes, so a reaches 2 while root and late reach 1.
    web.rebuildRenderOrder();
    EXPECT_FALSE (web.isRebuildRequested());
    renderBlock (web, 8);
    EXPECT_EQ (root.processCount, 1);
    EXPECT_EQ (late.processCount, 1);
    EXPECT_EQ (a.processCount, 2);
}

TEST (RenderFaults, EveryCandidateStartsItsSchedule)
{
    SeveralNodes g;

    // counters left over from an earlier, different graph
    for (auto* n : g.all())
        for (int i = 0; i < 3; ++i)
            n->decrementScheduleCount();

    // The loop above moved each counter three down. The rebuild has to set them afresh, because
    // going on from the old values would make nodes count as ready at the wrong time.
    g.web.rebuildRenderOrder();
    EXPECT_EQ (g.web.getJobs().size(), 6) << jobNames (g.web);
    EXPECT_EQ (g.web.getJobs().getLast(), &g.root);
    EXPECT_FALSE (g.web.isRebuildRequested());
}

//==============================================================================
TEST (RenderAllocation, ABlockAllocatesNothingAfterPreparation)
{
    {
        // the counter itself: memory taken through malloc (juce containers and heap blocks)
        // and through operator new is seen
        std::size_t afterArray = 0, afterHeapBlock = 0, afterNew = 0;
        // Values read from the allocated memory go into a volatile, so the allocations are not
        // plainly dead code for the optimizer.
        volatile float sink = 0.0f;
        {
            testing_support::ScopedAllocationCount probe;
            juce::Array<int> grow;
            grow.add (1);
            sink = sink + (float) grow[0];
            afterArray = probe.count();

            juce::HeapBlock<float> block (16, true);
            block[3] = 2.0f;
            sink = sink + block[3];
            afterHeapBlock = probe.count();

            // This takes two allocations, one for the vector object and one for its three
            // elements.
            std::unique_ptr<std::vector<int>> viaNew (new std::vector<int> (3, 1));
            sink = sink + (float) (*viaNew)[2];
            afterNew = probe.count();
        }
        // The counts are running totals. They are 1, 2 and 4 where malloc is counted, and 0, 0 and
        // 2 where only operator new is seen.
        const std::size_t viaMalloc = testing_support::ScopedAllocationCount::countsMalloc() ? 1u : 0u;
        EXPECT_EQ (afterArray, viaMalloc);
        EXPECT_EQ (afterHeapBlock, 2u * viaMalloc);
        EXPECT_EQ (afterNew, 2u * viaMalloc + 2u) << "operator new, twice";
    }

    SeveralNodes g;

    for (auto* n : g.all())
        n->renderLog = nullptr;   // the log itself would grow during the blocks
    // The delay needs storage of its own, which has to be in place before the measured blocks
    // begin.
    g.w.connections[0]->setDelayOfAllCells (3);   // a delay line on one connection
    g.web.rebuildRenderOrder();
    renderBlock (g.web, 256);   // the first block at this size sizes the buffers

    testing_support::ScopedAllocationCount probe;

    for (int block = 0; block < 4; ++block)
        renderBlock (g.web, 256);

    renderBlock (g.web, 100);   // a smaller block reuses the storage
    renderBlock (g.web, 256);

    // Read into a local first, so that nothing the checks allocate is counted.
    const auto allocations = probe.count();
    EXPECT_EQ (allocations, 0u);
    // One block to size the buffers, four in the loop, the one of 100 frames and the last of 256
    // make seven.
    EXPECT_EQ (g.root.processCount, 7);
}

//==============================================================================
TEST (RenderWorkers, EachJobIsRenderedByExactlyOneWorker)
{
    SeveralNodes g;

    // The log is a plain vector, and several threads appending to it at once would be a data race.
    for (auto* n : g.all())
        n->renderLog = nullptr;

    g.web.rebuildRenderOrder();
    g.web.addRenderingThread();
    g.web.addRenderingThread();
    ASSERT_EQ (g.web.getNumRenderingThreads(), 2);

    const float expected = 32.0f + (4.0f + 1.0f + 2.0f) + (8.0f + 2.0f + 16.0f);

    // Many blocks give the threads the chance to take the jobs in different orders. A job taken by
    // two threads would put its count ahead of the block number, and a lost one behind it.
    for (int block = 1; block <= 50; ++block)
    {
        renderBlock (g.web, 32);

        for (auto* n : g.all())
            ASSERT_EQ (n->processCount, block) << n->getName();

        // The last frame of the second channel is read, so a block that was only partly written
        // shows up.
        ASSERT_EQ (g.root.out()->getBuffer().getChannel (1)->data[31], expected);
    }

    EXPECT_FALSE (g.web.isRebuildRequested());
}

TEST (RenderWorkers, AJobThatCanNeverBeReadyDoesNotHangTheWorkers)
{
    TestNode a ("a", 0, 1), late ("late", 0, 1), root ("root", 1, 1);
    Wiring w;
    ASSERT_TRUE (w.connect (a, root));

    AudioRoutingWeb web;
    web.setRoot (&root);
    web.rebuildRenderOrder();
    web.addRenderingThread();
    ASSERT_TRUE (w.connect (late, root));

    // The root now waits for a node that no thread will render. The calling thread and the worker
    // both have to give it up, or this call would not return.
    renderBlock (web, 8);
    EXPECT_EQ (a.processCount, 1);
    EXPECT_EQ (root.processCount, 0);
    EXPECT_TRUE (web.isRebuildRequested());
}

TEST (RenderOrder, RebuildSizesTheBuffersForThePreparedBlock)
{
    TestNode a ("a", 0, 1), root ("root", 1, 1);
    Wiring w;
    ASSERT_TRUE (w.connect (a, root));

    AudioRoutingWeb web;
    web.setRoot (&root);
    // The block size has to be known before the rebuild, because the rebuild sizes the node
    // buffers for it.
    web.setPlayConfig (44100.0, 512);
    web.rebuildRenderOrder();

    EXPECT_EQ (a.out()->getBuffer().getChannel (0)->capacity, 512);
    EXPECT_EQ (root.in()->getBuffer().getChannel (1)->capacity, 512);

    testing_support::ScopedAllocationCount probe;
    renderBlock (web, 512);
    const auto allocations = probe.count();
    EXPECT_EQ (allocations, 0u) << "even the first block of the prepared size";
}

TEST (RenderStages, ChainsAndStages)
{
    // a -> b -> c is one chain once a has run; x runs beside a
    TestNode a ("a", 1, 1), b ("b", 1, 1), c ("c", 1, 1), x ("x", 1, 1);
    Wiring w;
    ASSERT_TRUE (w.connect (a, b));
    ASSERT_TRUE (w.connect (b, c));

    AudioRoutingWeb web;
    // The nodes are handed over directly, with no root and no rebuild.
    web.scheduleRenderStages ({ &a, &b, &c, &x });
    ASSERT_GE (web.getStages().size(), 1);

    // Gathers the nodes of all chains in all stages, so a node placed twice is found even when the
    // two places lie in different stages.
    juce::Array<RoutingNode*> staged;

    for (auto* stage : web.getStages())
        for (auto* chain : stage->chains)
            for (auto* n : *chain)
            {
                EXPECT_FALSE (staged.contains (n)) << "each node once";
                staged.add (n);
            }

    // a and x are the two nodes without a predecessor, so nothing can hold them back from being
    // staged.
    EXPECT_TRUE (staged.contains (&a));
    EXPECT_TRUE (staged.contains (&x));
}
