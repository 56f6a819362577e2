#pragma once

#include "RoutingNode.h"
#include <atomic>

class RoutingWebRenderer;

/** A worker that renders jobs of its renderer each time it is woken. */
class RenderingThread : public juce::Thread
{
public:
    explicit RenderingThread (RoutingWebRenderer& owner);

    /** Stops the thread with a 50 ms time-out. */
    ~RenderingThread() override;

    void run() override;

private:
    RoutingWebRenderer& renderer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RenderingThread)
};

//==============================================================================
/** Holds the render order (jobs) and renders it once per block.

    Without worker threads, which is how the frame uses it, renderJobs renders every job on the
    calling thread in job order and never waits: a job whose predecessors have not all rendered
    (the order no longer matches the graph, or a node was never prepared) is skipped, and the
    renderer asks for a rebuild of its order (isRebuildRequested). With worker threads each job
    is claimed by exactly one thread.

    The renderer lock guards the job list while it is rebuilt; rendering does not take it, so
    the list must not be rebuilt while a block renders. During a block nothing is allocated.
*/
class RoutingWebRenderer : public juce::ChangeBroadcaster,
                           public juce::WaitableEvent
{
public:
    RoutingWebRenderer();
    ~RoutingWebRenderer() override;

    /** Reserved; false. */
    virtual bool reservedQuery()                         { return false; }

    /** Empties the job list (under the renderer lock). */
    virtual void rebuildRenderOrder();

    /** Splits nodes into stages of chains that could render side by side. */
    virtual void scheduleRenderStages (const juce::Array<RoutingNode*>& nodes);

    //==============================================================================
    /** Stores the block size, resets the per-block counters and prepares every job, last
        first. Audio thread. */
    void prepareRenderJobs (int blockSize) noexcept;

    /** Renders the jobs of the current block (see the class description). */
    void renderJobs() noexcept;

    /** When rendering is enabled: renderJobs inline without threads; with threads, wakes them
        and waits until they have finished the block. */
    void renderStage() noexcept;

    /** Orders the candidates of root: every node upstream of root, root last, each after all
        of its predecessors. Nodes that cannot be placed (a cycle, or a node whose predecessor
        is not upstream of root) are left out; the answer is then false. */
    static bool computeProcessingOrder (juce::Array<RoutingNode*>& jobs, RoutingNode* root,
                                        const juce::Array<RoutingNode*>& nodesToPrepare);

    /** fewer predecessors first. */
    static int compareNodeInputCounts (RoutingNode* a, RoutingNode* b);

    //==============================================================================
    const juce::Array<RoutingNode*>& getJobs() const noexcept  { return jobs; }
    int getBlockSize() const noexcept                    { return blockSize; }
    int getNextJobIndex() const noexcept                 { return nextJob.load(); }

    bool isRenderingEnabled() const noexcept             { return renderingEnabled; }
    void setRenderingEnabled (bool shouldRender) noexcept { renderingEnabled = shouldRender; }

    /** True when a block met a job that was not ready, or the last rebuild could not place
        every node: the order should be rebuilt outside the block. */
    bool isRebuildRequested() const noexcept             { return rebuildRequested.load(); }

    /** Adds a worker thread and starts it. Message thread, never while a block renders. */
    void addRenderingThread();
    int getNumRenderingThreads() const noexcept          { return threads.size(); }

    /** The stages made by scheduleRenderStages: per stage, its chains of nodes. */
    struct Stage
    {
        juce::OwnedArray<juce::Array<RoutingNode*>> chains;
        int value = 0;
        RoutingWebRenderer* renderer = nullptr;
        juce::CriticalSection lock;
    };

    const juce::OwnedArray<Stage>& getStages() const noexcept  { return stages; }

    /** The lock that guards the job list while it is rebuilt. */
    juce::CriticalSection& getRendererLock() noexcept    { return rendererLock; }

protected:
    /** Tells every job whether it may render beside others (there are workers). */
    void markConcurrentJobs();

    /** Called by a worker when it has rendered its share of a block. */
    void workerFinished() noexcept;

    juce::OwnedArray<Stage> stages;
    juce::OwnedArray<RenderingThread> threads;
    std::atomic<int> finishedCount { 0 };
    void* nodeSource = nullptr;
    juce::Array<RoutingNode*> jobs;
    std::atomic<int> nextJob { 0 };
    int blockSize = 0;
    bool renderingEnabled = true;
    juce::CriticalSection rendererLock;
    std::atomic<bool> rebuildRequested { false };
    std::atomic<int> inFlight { 0 };
    std::atomic<int> numWorkers { 0 };

private:
    friend class RenderingThread;
    bool renderJob (RoutingNode* job) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingWebRenderer)
};

//==============================================================================
/** The frame's graph: the root node, whose output port is the frame's output, and the render
    order of the nodes upstream of it.

    The frame sets the root, stores the rate and block size and calls rebuildRenderOrder in
    its prepare step; each block it calls prepareRenderJobs and renderJobs (or renderStage)
    under the frame lock.
*/
class AudioRoutingWeb : public RoutingWebRenderer
{
public:
    AudioRoutingWeb();
    ~AudioRoutingWeb() override;

    /** Without a root: nothing. Otherwise, under the renderer lock, orders the nodes upstream
        of the root (root last) into the job list, sets the rebuild request when some node
        could not be placed, and sizes the jobs' buffers for the stored block size. Never while
        a block renders. */
    void rebuildRenderOrder() override;

    RoutingNode* getRoot() const noexcept                { return root; }
    void setRoot (RoutingNode* newRoot) noexcept         { root = newRoot; }

    double getSampleRate() const noexcept                { return sampleRate; }
    int getPreparedBlockSize() const noexcept            { return preparedBlockSize; }

    /** Stores the rate and block size of the frame's prepare step. */
    void setPlayConfig (double newSampleRate, int newBlockSize) noexcept
    {
        sampleRate = newSampleRate;
        preparedBlockSize = newBlockSize;
    }

private:
    RoutingNode* root = nullptr;
    double sampleRate = 0.0;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioRoutingWeb)
};
