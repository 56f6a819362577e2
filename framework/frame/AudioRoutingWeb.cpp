#include "AudioRoutingWeb.h"
#include "AudioNode.h"

RenderingThread::RenderingThread (RoutingWebRenderer& owner)
    : juce::Thread ("renderer"), renderer (owner)
{
}

RenderingThread::~RenderingThread()
{
    signalThreadShouldExit();
    notify();
    stopThread (50);
}

void RenderingThread::run()
{
    while (wait (-1) && ! threadShouldExit())
    {
        renderer.renderJobs();
        renderer.workerFinished();
    }
}

//==============================================================================
RoutingWebRenderer::RoutingWebRenderer()
    : juce::WaitableEvent (false)
{
}

RoutingWebRenderer::~RoutingWebRenderer()
{
    // Every worker is told to leave before the first one is deleted: none of them may still be
    // running while the array changes.
    for (auto* t : threads)
    {
        t->signalThreadShouldExit();
        t->notify();
    }

    for (auto* t : threads)
        t->stopThread (50);

    for (int i = threads.size(); --i >= 0;)
        threads.remove (i);

    jobs.clear();
    stages.clear();
}

void RoutingWebRenderer::rebuildRenderOrder()
{
    const juce::ScopedLock sl (rendererLock);
    jobs.clear();
}

void RoutingWebRenderer::addRenderingThread()
{
    threads.add (new RenderingThread (*this));
    numWorkers.store (threads.size());
    threads.getLast()->startThread();
    markConcurrentJobs();
}

void RoutingWebRenderer::markConcurrentJobs()
{
    for (auto* job : jobs)
        job->setRenderedConcurrently (! threads.isEmpty());
}

void RoutingWebRenderer::prepareRenderJobs (int newBlockSize) noexcept
{
    blockSize = newBlockSize;
    nextJob.store (0);
    finishedCount.store (0);

    for (int i = jobs.size(); --i >= 0;)
        jobs.getUnchecked (i)->prepareToRender (newBlockSize);
}

bool RoutingWebRenderer::renderJob (RoutingNode* job) noexcept
{
    const juce::ScopedLock sl (job->getRenderLock());
    job->render();
    return true;
}

void RoutingWebRenderer::renderJobs() noexcept
{
    const int numJobs = jobs.size();

    if (numWorkers.load() == 0)
    {
        // The calling thread is the only renderer: a job that is not ready now never will be
        // in this block, so it is skipped instead of waited for.
        for (int i = nextJob.load(); i < numJobs; i = nextJob.load())
        {
            nextJob.store (i + 1);
            auto* job = jobs.getUnchecked (i);

            if (job->getPendingInputs() != 0)
            {
                rebuildRequested.store (true);
                continue;
            }

            renderJob (job);
        }

        return;
    }

    // With workers, a job that is not ready may be waiting for a predecessor that another
    // worker renders right now. A worker counts itself in flight before it claims a job, so a
    // job that is still not ready while nobody is in flight can never become ready: it is
    // claimed and skipped like above.
    for (;;)
    {
        int i = nextJob.load();

        if (i >= numJobs)
            return;

        auto* job = jobs.getUnchecked (i);
        const bool stuck = job->getPendingInputs() != 0
                            && inFlight.load() == 0
                            && job->getPendingInputs() != 0;

        if (job->getPendingInputs() != 0 && ! stuck)
            continue;

        ++inFlight;

        if (nextJob.compare_exchange_strong (i, i + 1))
        {
            if (stuck)
                rebuildRequested.store (true);
            else
                renderJob (job);
        }

        --inFlight;
    }
}

void RoutingWebRenderer::workerFinished() noexcept
{
    // The worker count is read before the increment, so that the last worker's signal orders
    // every worker's reads before whatever the waiting thread does next.
    const int workers = numWorkers.load();

    if (finishedCount.fetch_add (1) + 1 == workers)
        signal();
}

void RoutingWebRenderer::renderStage() noexcept
{
    if (! renderingEnabled)
        return;

    if (numWorkers.load() == 0)
    {
        renderJobs();
        return;
    }

    for (auto* t : threads)
        t->notify();

    wait (-1);
}

int RoutingWebRenderer::compareNodeInputCounts (RoutingNode* a, RoutingNode* b)
{
    return a->getPredecessors().size() - b->getPredecessors().size();
}

bool RoutingWebRenderer::computeProcessingOrder (juce::Array<RoutingNode*>& jobList, RoutingNode* root,
                                                 const juce::Array<RoutingNode*>& nodesToPrepare)
{
    jobList.clear();

    if (root == nullptr)
        return true;

    juce::Array<RoutingNode*> candidates;
    const auto& rootInputs = root->getPredecessors();

    for (int i = rootInputs.size(); --i >= 0;)
        rootInputs.getUnchecked (i)->collectUpstreamNodes (candidates, root);

    candidates.removeAllInstancesOf (root);
    candidates.add (root);

    for (int i = nodesToPrepare.size(); --i >= 0;)
        nodesToPrepare.getUnchecked (i)->beginSchedule (candidates.contains (nodesToPrepare.getUnchecked (i)));

    // Every candidate starts its schedule, whether or not it was among the nodes to prepare:
    // a candidate whose counter was left from an earlier order would be placed wrongly or
    // never.
    for (int i = candidates.size(); --i >= 0;)
        if (! nodesToPrepare.contains (candidates.getUnchecked (i)))
            candidates.getUnchecked (i)->beginSchedule (true);

    if (auto* audioRoot = dynamic_cast<AudioNode*> (root))
        audioRoot->getTotalLatency();

    while (! candidates.isEmpty())
    {
        int ready = -1;

        for (int i = candidates.size(); --i >= 0;)
            if (candidates.getUnchecked (i)->getScheduleCount() == 0)
            {
                ready = i;
                break;
            }

        if (ready < 0)
            return false;   // a cycle: what remains can never be placed

        auto* node = candidates.removeAndReturn (ready);
        node->markScheduled();

        juce::Array<RoutingNode*> batch { node };
        struct ByInputCount
        {
            static int compareElements (RoutingNode* a, RoutingNode* b) { return compareNodeInputCounts (a, b); }
        } comparator;
        batch.sort (comparator);
        jobList.addArray (batch);
    }

    return true;
}

void RoutingWebRenderer::scheduleRenderStages (const juce::Array<RoutingNode*>& nodes)
{
    auto remaining = nodes;
    juce::Array<RoutingNode*> scheduled, current;

    auto* stage = stages.add (new Stage());
    stage->renderer = this;

    auto allScheduled = [&scheduled] (RoutingNode* n)
    {
        for (auto* p : n->getPredecessors())
            if (! scheduled.contains (p))
                return false;

        return true;
    };

    while (remaining.size() > 1 && stages.size() <= 50000)
    {
        RoutingNode* start = nullptr;

        for (int i = remaining.size(); --i >= 0;)
            if (allScheduled (remaining.getUnchecked (i)))
            {
                start = remaining.getUnchecked (i);
                break;
            }

        if (start == nullptr)
        {
            scheduled.addArray (current);
            current.clearQuick();
            stage = stages.add (new Stage());
            stage->renderer = this;
            continue;
        }

        auto* chain = new juce::Array<RoutingNode*>();

        for (auto* n = start; n != nullptr;)
        {
            chain->addIfNotAlreadyThere (n);
            remaining.removeAllInstancesOf (n);
            current.addIfNotAlreadyThere (n);

            auto* next = n->hasSingleChainLink() ? n->getChainSuccessor() : nullptr;

            if (next == nullptr || ! next->hasSingleChainLink() || chain->contains (next))
                break;

            n = next;
        }

        stage->chains.add (chain);
    }
}

//==============================================================================
AudioRoutingWeb::AudioRoutingWeb()
{
    blockSize = 0;
}

AudioRoutingWeb::~AudioRoutingWeb() = default;

void AudioRoutingWeb::rebuildRenderOrder()
{
    if (root == nullptr)
        return;

    const juce::ScopedLock sl (rendererLock);

    juce::Array<RoutingNode*> toPrepare;

    if (nodeSource == nullptr)
        toPrepare.add (root);

    const bool complete = computeProcessingOrder (jobs, root, toPrepare);
    rebuildRequested.store (! complete);
    markConcurrentJobs();

    // Sizing the buffers here, outside the block, keeps the first blocks of the prepared
    // length from allocating on the audio thread.
    if (preparedBlockSize > 0)
        for (int i = jobs.size(); --i >= 0;)
            jobs.getUnchecked (i)->prepareToRender (preparedBlockSize);
}
