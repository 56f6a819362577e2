/*
 * Carries the MIDI events of an output port to an input port. The constructor only stores the
 * ports; connect enters the connection in both ports' lists, and from then on transfer copies
 * events until disconnect. The connected flag guards both transfer and the destructor.
 */
#include "MidiConnection.h"
#include "NodePort.h"
#include "RoutingNode.h"

MidiConnection::MidiConnection (MidiPort* sourcePort, MidiPort* targetPort)
    : RoutingConnection (sourcePort, targetPort)
{
}

MidiConnection::~MidiConnection()
{
    // A disconnected connection may outlive its ports, which then no longer know it.
    if (connected)
        disconnect();
}

std::unique_ptr<MidiConnection> MidiConnection::connect (MidiPort* sourcePort, MidiPort* targetPort)
{
    // canConnectTo is asked only of an output port, so the source and target roles cannot be
    // swapped.
    if (sourcePort == nullptr || targetPort == nullptr || sourcePort->isInput()
        || ! sourcePort->canConnectTo (targetPort))
        return {};

    auto c = std::make_unique<MidiConnection> (sourcePort, targetPort);
    c->connect();
    return c;
}

MidiPort* MidiConnection::sourceMidi() const noexcept  { return dynamic_cast<MidiPort*> (source); }
MidiPort* MidiConnection::targetMidi() const noexcept  { return dynamic_cast<MidiPort*> (target); }

void MidiConnection::connect()
{
    auto* s = sourceMidi();
    auto* t = targetMidi();

    if (s == nullptr || t == nullptr)
        return;

    s->addConnection (this);
    t->addConnection (this);
    t->midi.ensureSize (reservedBytes);
    connected = true;
}

void MidiConnection::disconnect()
{
    if (auto* s = sourceMidi())
        s->removeConnection (this);

    if (auto* t = targetMidi())
        t->removeConnection (this);

    connected = false;
}

void MidiConnection::transfer() noexcept
{
    auto* s = sourceMidi();
    auto* t = targetMidi();

    if (! connected || s == nullptr || t == nullptr)
        return;

    auto* downstream = t->getOwnerNode();

    if (downstream == nullptr)
        return;

    const juce::ScopedLock sl (downstream->getRenderLock());

    // Suppose two connections bring 3 and 2 events to a target holding old ones: the first finds
    // writeCount 0, clears and leaves 3, the second adds its own, making 5.
    if (t->writeCount == 0)
        t->midi.clear();

    // A length of -1 takes the events from sample 0 to the end, and the offset 0 keeps their
    // positions.
    t->midi.addEvents (s->midi, 0, -1, 0);
    ++t->writeCount;
}
