#include "AudioConnection.h"
#include "NodePort.h"
#include "RoutingNode.h"

PinToPin::PinToPin (int sourceCh, int targetCh, float cellGain)
    : sourceChannel (sourceCh), targetChannel (targetCh), gain (cellGain)
{
}

void PinToPin::refreshActivation()
{
    active = gain != 0.0f;

    if (active && delay > 0)
    {
        if (lineLength != delay)
        {
            line.allocate ((size_t) delay, true);
            lineLength = delay;
        }
        else
        {
            juce::FloatVectorOperations::clear (line.get(), lineLength);
        }
    }
    else
    {
        line.free();
        lineLength = 0;
    }

    linePosition = 0;
}

void PinToPin::transfer (const float* source, float* target, int n, bool overwrite) noexcept
{
    if (lineLength == 0)
    {
        if (overwrite)
            juce::FloatVectorOperations::copyWithMultiply (target, source, gain, n);
        else
            juce::FloatVectorOperations::addWithMultiply (target, source, gain, n);

        return;
    }

    // The line is walked in contiguous runs: each run first gives its delayed samples to
    // the target, then takes the new ones from the source.
    for (int i = 0; i < n;)
    {
        const int run = juce::jmin (n - i, lineLength - linePosition);
        auto* cell = line.get() + linePosition;

        if (overwrite)
            juce::FloatVectorOperations::copyWithMultiply (target + i, cell, gain, run);
        else
            juce::FloatVectorOperations::addWithMultiply (target + i, cell, gain, run);

        juce::FloatVectorOperations::copy (cell, source + i, run);
        i += run;
        linePosition = (linePosition + run) % lineLength;
    }
}

//==============================================================================
AudioConnection::AudioConnection (AudioPort* sourcePort, AudioPort* targetPort)
    : source (sourcePort), target (targetPort)
{
    jassert (sourcePort != nullptr && targetPort != nullptr);

    rows = sourcePort->getNumChannels();
    columns = targetPort->getNumChannels();

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.add (new PinToPin (r, c, r == c ? 1.0f : 0.0f));

    refresh();
    sourcePort->addConnection (this);
    targetPort->addConnection (this);
}

AudioConnection::~AudioConnection()
{
    if (auto* s = source.get())
        s->removeConnection (this);

    if (auto* t = target.get())
        t->removeConnection (this);
}

std::unique_ptr<AudioConnection> AudioConnection::connect (AudioPort* sourcePort, AudioPort* targetPort)
{
    if (sourcePort == nullptr || targetPort == nullptr || sourcePort->isInput()
        || ! sourcePort->canConnectTo (targetPort))
        return {};

    return std::make_unique<AudioConnection> (sourcePort, targetPort);
}

NodePort* AudioConnection::getSourcePort() const       { return source.get(); }
NodePort* AudioConnection::getTargetPort() const       { return target.get(); }

RoutingNode* AudioConnection::getSourceNode() const
{
    auto* s = source.get();
    return s != nullptr ? s->getOwnerNode() : nullptr;
}

RoutingNode* AudioConnection::getTargetNode() const
{
    auto* t = target.get();
    return t != nullptr ? t->getOwnerNode() : nullptr;
}

PinToPin* AudioConnection::getCell (int row, int column) const
{
    if (! juce::isPositiveAndBelow (row, rows) || ! juce::isPositiveAndBelow (column, columns))
        return nullptr;

    return cells[row * columns + column];
}

void AudioConnection::push() noexcept
{
    auto* s = source.get();
    auto* t = target.get();

    if (s == nullptr || t == nullptr)
        return;

    // Two sources of one target may render on different workers at the same time; their
    // writes into the target are then serialised by the target's render lock (taken after the
    // source's: the graph has no cycles, so no two workers wait for each other). Rendering on
    // one thread needs no such lock.
    auto* targetNode = t->getOwnerNode();

    if (targetNode != nullptr && targetNode->isRenderedConcurrently())
    {
        const juce::ScopedLock sl (targetNode->getRenderLock());
        transferBlock (*s, *t);
    }
    else
    {
        transferBlock (*s, *t);
    }
}

void AudioConnection::transferBlock (AudioPort& s, AudioPort& t) noexcept
{
    auto& from = s.getBuffer();
    auto& to = t.getBuffer();

    for (auto* cell : cells)
    {
        if (! cell->isActive())
            continue;

        auto* in = from.getChannel (cell->sourceChannel);
        auto* out = to.getChannel (cell->targetChannel);

        if (in == nullptr || out == nullptr || in->data == nullptr || out->data == nullptr)
            continue;

        const int n = juce::jmin (in->count, out->count);
        cell->transfer (in->data, out->data, n, out->writeCount == 0);
        ++out->writeCount;
    }
}

void AudioConnection::refresh()
{
    for (auto* cell : cells)
        cell->refreshActivation();
}

void AudioConnection::setDelayOfAllCells (int samples)
{
    for (auto* cell : cells)
    {
        cell->setDelay (samples);
        cell->refreshActivation();
    }
}
