#pragma once

#include "RoutingConnection.h"

class MidiPort;

/** The edge between an output MidiPort and an input MidiPort: each block the upstream node's
    events reach the target port, the first writer replacing what the target held, later
    writers adding theirs. The connection stands in both ports' lists while connected.

    Message thread, except transfer (audio thread: it allocates only when the target's event
    storage has to grow beyond what connect reserved).
*/
class MidiConnection : public RoutingConnection
{
public:
    MidiConnection (MidiPort* source, MidiPort* target);
    ~MidiConnection() override;

    /** A new connected connection when source may connect to target, else nullptr. */
    static std::unique_ptr<MidiConnection> connect (MidiPort* source, MidiPort* target);

    void connect() override;
    void disconnect() override;
    void setNodes (RoutingNode*, RoutingNode*) override  {}
    void transfer() noexcept override;

    /** Bytes of event storage the target reserves on connect. */
    static constexpr int reservedBytes = 4096;

private:
    MidiPort* sourceMidi() const noexcept;
    MidiPort* targetMidi() const noexcept;

    bool connected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiConnection)
};
