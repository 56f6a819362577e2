/*
 * Carries audio along one edge between two ports and keeps that edge consistent with them.
 * Connecting sizes the grid and enters both port lists; from then on transfer moves samples cell
 * by cell. The read and write counts on the channels are shared by the connections that meet at a
 * port, and they decide whether a cell copies, lends its memory or adds. When a port or node goes
 * away, the forget methods drop the pointers that carriesAudio tests.
 */
#include "AudioConnection.h"
#include "AudioGroup.h"
#include "AudioNode.h"
#include "AudioRoutingWeb.h"
#include "NodePort.h"

AudioConnection::AudioConnection (AudioPort* sourcePort, AudioPort* targetPort)
    : RoutingConnection (sourcePort, targetPort)
{
    setNodes (sourcePort != nullptr ? sourcePort->getOwnerNode() : nullptr,
              targetPort != nullptr ? targetPort->getOwnerNode() : nullptr);
    updateChannelFactors();
}

AudioConnection::~AudioConnection()
{
    // Only a connected connection stands in its ports' lists; a disconnected one (in a trash
    // list, say) may outlive its ports, which then no longer know it.
    if (inPortLists)
    {
        if (auto* s = getSourceAudioPort())
            s->removeConnection (this);

        if (auto* t = getTargetAudioPort())
            t->removeConnection (this);
    }
}

std::unique_ptr<AudioConnection> AudioConnection::connect (AudioPort* sourcePort, AudioPort* targetPort)
{
    // Only the source's direction is tested here; whether the pair fits is left to canConnectTo.
    if (sourcePort == nullptr || targetPort == nullptr || sourcePort->isInput()
        || ! sourcePort->canConnectTo (targetPort))
        return {};

    auto c = std::make_unique<AudioConnection> (sourcePort, targetPort);
    c->connect();
    return c;
}

AudioPort* AudioConnection::getSourceAudioPort() const noexcept  { return dynamic_cast<AudioPort*> (source); }
AudioPort* AudioConnection::getTargetAudioPort() const noexcept  { return dynamic_cast<AudioPort*> (target); }

RoutingWebRenderer* AudioConnection::getRenderWeb() const
{
    // The audio group's web comes first; the base class answers only while no audio group is set.
    if (audioGroup != nullptr)
        return audioGroup->getRenderWeb();

    return RoutingConnection::getRenderWeb();
}

//==============================================================================
void AudioConnection::setNodes (RoutingNode* upstreamNode, RoutingNode* downstreamNode)
{
    upstream = dynamic_cast<AudioNode*> (upstreamNode);
    downstream = dynamic_cast<AudioNode*> (downstreamNode);
}

void AudioConnection::connect()
{
    auto* s = getSourceAudioPort();
    auto* t = getTargetAudioPort();

    // With a port missing nothing is changed, and inPortLists stays false, so the destructor
    // leaves the ports alone.
    if (s == nullptr || t == nullptr)
        return;

    active = true;
    sendChangeMessage();
    fitMatrixToPorts();
    s->addConnection (this);
    t->addConnection (this);
    // From here on the destructor has to take the connection out of both lists.
    inPortLists = true;
    matrix.setSize (t->getNumChannels(), s->getNumChannels());

    if (upstream != nullptr)
        upstream->alignLatencies();

    // Sorting comes after addConnection, so that the new connection is placed among the others.
    s->sortConnections();
}

void AudioConnection::disconnect()
{
    // A port that has gone already forgot the connection; the other one still lists it.
    if (auto* s = getSourceAudioPort())
        s->removeConnection (this);

    if (auto* t = getTargetAudioPort())
        t->removeConnection (this);

    // The source and target pointers are kept, so a later connect can enter the same ports again.
    inPortLists = false;
    matrix.setSize (0, 0);
}

void AudioConnection::fitMatrixToPorts()
{
    auto* s = getSourceAudioPort();
    auto* t = getTargetAudioPort();

    if (s != nullptr && t != nullptr)
        matrix.setSize (t->getNumChannels(), s->getNumChannels());
}

void AudioConnection::refresh()
{
    if (active && getSourceAudioPort() != nullptr && getTargetAudioPort() != nullptr
        && getSourceAudioPort()->isConnectedTo (getTargetAudioPort()))
        fitMatrixToPorts();
    else
        matrix.setSize (matrix.getNumRows(), matrix.getNumColumns());
}

void AudioConnection::forgetNode (RoutingNode* node)
{
    // The port forgotten no longer lists the connection either.
    if (auto* t = getTargetAudioPort(); t != nullptr && t->getOwnerNode() == node)
        t->removeConnection (this);
    else if (auto* s = getSourceAudioPort(); s != nullptr && s->getOwnerNode() == node)
        s->removeConnection (this);

    // The ports had to be asked before this call, which can clear source or target. The typed node
    // pointers follow afterwards: a null target drops downstream, and carriesAudio then answers
    // false.
    RoutingConnection::forgetNode (node);

    if (target == nullptr)
        downstream = nullptr;

    if (source == nullptr)
        upstream = nullptr;
}

void AudioConnection::forgetPort (NodePort* port)
{
    // No port list is touched here and inPortLists keeps its value, so the destructor still takes
    // the connection out of a port that remains.
    RoutingConnection::forgetPort (port);

    if (target == nullptr)
        downstream = nullptr;

    if (source == nullptr)
        upstream = nullptr;
}

//==============================================================================
bool AudioConnection::carriesAudio() const noexcept
{
    return active && downstream != nullptr && source != nullptr && target != nullptr;
}

// Counts the active cells that read one source channel, over the source port's connections that
// carry audio. If channel 0 feeds two target channels here and one through another connection, the
// answer is 3. The source must not be null, which transfer checks first. The range tests mirror
// those in transfer, because its readCount is compared with this number.
int AudioConnection::countReadersOf (int sourceChannel) const noexcept
{
    auto* s = static_cast<AudioPort*> (source);
    const int sourceChannels = juce::jmin (s->getNumChannels(), s->getBuffer().getNumChannelRecords());
    int readers = 0;

    if (sourceChannel >= sourceChannels)
        return 0;

    for (int i = s->getNumConnections(); --i >= 0;)
    {
        auto* c = s->getTypedConnection (i);

        // Such a connection never raises readCount; counting it would keep the last real reader
        // from being recognised.
        if (! c->carriesAudio())
            continue;

        // The unchecked cast relies on carriesAudio having ruled out a null target.
        auto& to = static_cast<AudioPort*> (c->target)->getBuffer();
        const int targetChannels = juce::jmin (to.getNumChannels(), to.getNumChannelRecords());

        for (auto* cell : c->matrix.getActiveCells())
            if (cell->row == sourceChannel && cell->col < targetChannels)
                ++readers;
    }

    return readers;
}

void AudioConnection::transfer() noexcept
{
    if (! carriesAudio())
        return;

    auto* s = getSourceAudioPort();
    auto* t = getTargetAudioPort();

    if (s == nullptr || t == nullptr)
        return;

    auto& from = s->getBuffer();
    auto& to = t->getBuffer();
    auto& lock = downstream->getRenderLock();
    const int n = from.getNumSamples();

    {
        // Several upstream nodes may write into this target at once: its channels are
        // prepared, and written, under the downstream node's lock. A channel that another
        // connection has already written in this pass keeps what it holds.
        const juce::ScopedLock sl (lock);

        if (to.getNumChannelRecords() < to.getNumChannels())
            to.ensureChannelRecords();

        // The target takes over the source's block length before its unwritten channels are
        // resized to it.
        to.setNumSamples (n);

        for (int c = to.getNumChannels(); --c >= 0;)
        {
            auto* record = to.getChannel (c);

            if (record->writeCount == 0)
                record->resize (n);
        }
    }

    // Both limits are needed: a channel is reachable only if the port has it and the buffer holds
    // a record for it.
    const int sourceChannels = juce::jmin (from.getNumChannels(), from.getNumChannelRecords());
    const int targetChannels = juce::jmin (to.getNumChannels(), to.getNumChannelRecords());
    const auto& cells = matrix.getActiveCells();

    for (int i = cells.size(); --i >= 0;)
    {
        auto* cell = cells.getUnchecked (i);

        // A stored grid may name channels that these ports do not have: such a cell carries
        // nothing.
        if (cell->row >= sourceChannels || cell->col >= targetChannels)
            continue;

        auto* in = from.getChannel (cell->row);
        // With two readers, the first cell finds readCount at 1 and copies, while the second
        // brings it to 2 and may take the memory.
        const int readers = countReadersOf (cell->row);

        const juce::ScopedLock sl (lock);
        auto* out = to.getChannel (cell->col);
        // Raised before the tests below, so that a cell that adds, or finds the source unwritten,
        // still counts as a reader. Otherwise the count could not reach the number of readers.
        ++in->readCount;

        // An output its node left unwritten holds nothing worth carrying: the target stays
        // unwritten too, and is cleared before its node renders (unless another writer fills it).
        if (in->data == nullptr || in->writeCount == 0)
            continue;

        if (out->writeCount != 0)
        {
            // The target may still point at memory lent to it by an earlier writer, so ownership
            // is settled before samples are added. The final true makes process add; false
            // replaces.
            out->takeOwnership();
            // The shorter channel sets the length: 512 samples into 256 processes 256.
            cell->process (in->data, out->data, juce::jmin (in->count, out->count), true);
        }
        else if (in->readCount >= readers)
        {
            // The last reader of the source channel may take its memory and work in place:
            // nobody reads the source's samples after it.
            out->data = in->data;
            // Length and last index must describe the lent memory: 512 samples give a lastIndex of
            // 511.
            out->count = in->count;
            out->lastIndex = (float) (out->count - 1);
            cell->process (out->data, out->data, out->count, false);
        }
        else
        {
            // Other cells still have to read this source channel, so its samples stay untouched
            // and the result goes into the target's memory.
            cell->process (in->data, out->data, juce::jmin (in->count, out->count), false);
        }

        // Raised under the lock once the samples are in place; the next writer of this channel
        // then takes the adding branch.
        ++out->writeCount;
    }
}

//==============================================================================
void AudioConnection::handleMouseEvent (const juce::MouseEvent& event)
{
    // Without an audio group an alt-click does nothing.
    if (event.mods.isAltDown() && audioGroup != nullptr)
        removeThroughHistory (event.eventComponent);
}

std::unique_ptr<juce::XmlElement> AudioConnection::createXml()
{
    auto e = RoutingConnection::createXml();
    e->addChildElement (matrix.createXml().release());
    e->setAttribute ("volume", juce::String ((double) getVolume(), 20));
    e->setAttribute ("pan", juce::String ((double) getPan(), 20));
    e->setAttribute ("muted", muted ? "1" : "0");
    e->setAttribute ("solo", solo ? "1" : "0");
    return e;
}

void AudioConnection::readXml (const juce::XmlElement& element)
{
    // Without a "pins" child the grid stays as it is. With both ports present their channel counts
    // are passed along.
    if (auto* pins = element.getChildByName ("pins"))
    {
        auto* s = getSourceAudioPort();
        auto* t = getTargetAudioPort();

        if (s != nullptr && t != nullptr)
            matrix.readXml (*pins, t->getNumChannels(), s->getNumChannels());
        else
            matrix.readXml (*pins);
    }

    // A missing volume reads as 0.0, which makes both channel factors 0; a missing pan reads as
    // 0.0, the centre.
    setVolume ((float) element.getDoubleAttribute ("volume", 0.0));
    setPan ((float) element.getDoubleAttribute ("pan", 0.0));
    // The flag is set directly, since setMuted would also switch active on.
    muted = element.getBoolAttribute ("muted", false);
    solo = element.getBoolAttribute ("solo", false);
    sendChangeMessage();
}

//==============================================================================
void AudioConnection::setVolume (float v)
{
    amp.getVolumeParameter().setValue ((double) v, nullptr);
    // The factors are computed from the stored parameters, so this has to follow setValue.
    updateChannelFactors();
    sendChangeMessage();
}

void AudioConnection::setPan (float p)
{
    amp.getPanParameter().setValue ((double) p, nullptr);
    updateChannelFactors();
    sendChangeMessage();
}

float AudioConnection::getVolume()       { return (float) amp.getVolumeParameter().getValue(); }
float AudioConnection::getPan()          { return (float) amp.getPanParameter().getValue(); }

void AudioConnection::updateChannelFactors()
{
    const double v = amp.getVolumeParameter().getValue();
    const double p = amp.getPanParameter().getValue();

    // The right share is (p + 1) / 2, the left one is the rest, and both are scaled by 2v. Volume
    // 0.5 with pan 0 gives 0.5 on each side; pan -0.5 gives 0.75 left and 0.25 right; pan 1 gives
    // 0 left and 1.0 right.
    leftFactor.setFactor ((float) ((1.0 - (p + 1.0) * 0.5) * (v + v)));
    rightFactor.setFactor ((float) ((v + v) * ((p + 1.0) * 0.5)));
}

void AudioConnection::setMuted (bool shouldBeMuted)
{
    muted = shouldBeMuted;
    // Runs for both values of the flag: unmuting also reactivates a connection that setActive
    // (false) had switched off.
    active = true;
    sendChangeMessage();
}

void AudioConnection::setSolo (bool shouldBeSolo)
{
    solo = shouldBeSolo;
    sendChangeMessage();
}
