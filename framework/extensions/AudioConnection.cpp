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

void PinToPin::transfer (const float* src, float* dst, int n, bool overwrite) noexcept
{
    if (lineLength == 0)
    {
        if (overwrite)
            juce::FloatVectorOperations::copyWithMultiply (dst, src, gain, n);
        else
            juce::FloatVectorOperations::addWithMultiply (dst, src, gain, n);

        return;
    }

    for (int i = 0; i < n; ++i)
    {
        const float delayed = line[linePosition];
        line[linePosition] = src[i];
        linePosition = (linePosition + 1) % lineLength;

        if (overwrite)
            dst[i] = delayed * gain;
        else
            dst[i] += delayed * gain;
    }
}

//==============================================================================
AudioConnection::AudioConnection (AudioPort* sourcePort, AudioPort* targetPort)
    : source (sourcePort), target (targetPort)
{
    jassert (source != nullptr && target != nullptr);

    rows = source->getNumChannels();
    columns = target->getNumChannels();

    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.add (new PinToPin (r, c, r == c ? 1.0f : 0.0f));

    refresh();
    source->addConnection (this);
    target->addConnection (this);
}

AudioConnection::~AudioConnection()
{
    source->removeConnection (this);
    target->removeConnection (this);
}

std::unique_ptr<AudioConnection> AudioConnection::connect (AudioPort* sourcePort, AudioPort* targetPort)
{
    if (sourcePort == nullptr || targetPort == nullptr || sourcePort->isInput()
        || ! sourcePort->canConnectTo (targetPort))
        return {};

    return std::make_unique<AudioConnection> (sourcePort, targetPort);
}

NodePort* AudioConnection::getSourcePort() const       { return source; }
NodePort* AudioConnection::getTargetPort() const       { return target; }
RoutingNode* AudioConnection::getSourceNode() const    { return source->getOwnerNode(); }
RoutingNode* AudioConnection::getTargetNode() const    { return target->getOwnerNode(); }

PinToPin* AudioConnection::getCell (int row, int column) const
{
    if (! juce::isPositiveAndBelow (row, rows) || ! juce::isPositiveAndBelow (column, columns))
        return nullptr;

    return cells[row * columns + column];
}

void AudioConnection::push() noexcept
{
    auto& from = source->getBuffer();
    auto& to = target->getBuffer();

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
