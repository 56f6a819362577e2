#pragma once

#include "RoutingConnection.h"
#include "PinToPinMatrix.h"
#include "FactorChain.h"
#include "StereoAmp.h"
#include "Meter.h"

class AudioPort;
class AudioNode;
class AudioGroup;

/** The edge between an output AudioPort and an input AudioPort.

    While connected it stands in both ports' connection lists and its channel grid (a
    PinToPinMatrix of target channels x source channels; a cell at (row r, col c) carries
    source channel r into target channel c) matches the ports. Each block, after the upstream
    node has processed, transfer carries the source channels into the target channels through
    the active cells: the first writer of a target channel writes it (or, as the last reader
    of its source channel, lends the source's memory to it), later writers add.

    It also keeps a volume and a pan (in a StereoAmp, with the left and right factors in two
    FactorChains) and muted and solo flags; these are stored and persisted but the transfer
    reads none of them.

    Everything but transfer runs on the message thread while rendering is held off (the
    frame lock, or processing suspended). transfer allocates only when a target channel's
    storage has to grow.
*/
class AudioConnection : public RoutingConnection
{
public:
    /** A connection of source (an output) to target (an input) with their nodes, not yet
        connected: it connects on entering a list, or through connect. */
    AudioConnection (AudioPort* source, AudioPort* target);
    ~AudioConnection() override;

    /** A new connected connection when source may connect to target, else nullptr. The
        caller owns it and runs updateNeighbours on both nodes. */
    static std::unique_ptr<AudioConnection> connect (AudioPort* source, AudioPort* target);

    //==============================================================================
    /** Active, fitted to the ports, in both ports' lists; aligns the upstream node's
        outgoing delays and sorts the source port's connections. */
    void connect() override;

    /** Out of both ports' lists, grid 0 x 0. */
    void disconnect() override;

    void setNodes (RoutingNode* upstream, RoutingNode* downstream) override;
    void transfer() noexcept override;

    /** Refits the grid to the ports (from AudioNode::refreshConnections). */
    void refresh() override;

    void forgetNode (RoutingNode* node) override;
    void forgetPort (NodePort* port) override;

    /** Alt-click removes the connection through the undo history. */
    void handleMouseEvent (const juce::MouseEvent& event) override;

    /** "connection" with "pins", "volume", "pan", "muted" and "solo". */
    std::unique_ptr<juce::XmlElement> createXml() override;
    void readXml (const juce::XmlElement& element) override;

    /** Sizes the grid to (target channels, source channels). */
    void fitMatrixToPorts();

    //==============================================================================
    /** The delay of every cell of the grid. */
    void setDelay (int samples)                          { matrix.setDelay (samples); }
    void setDelayOfAllCells (int samples)                { setDelay (samples); }

    PinToPinMatrix& getMatrix() noexcept                 { return matrix; }

    /** The grid's cell at (row, col), or nullptr. */
    PinToPin* getCell (int row, int col) const noexcept  { return matrix.getCell (row, col); }

    StereoAmp& getAmp() noexcept                         { return amp; }
    FactorChain& getLeftFactor() noexcept                { return leftFactor; }
    FactorChain& getRightFactor() noexcept               { return rightFactor; }

    /** The connection's volume and pan: the amp's parameters, without undo; the channel
        factors follow. */
    void setVolume (float v);
    void setPan (float p);
    float getVolume();
    float getPan();

    bool isMuted() const noexcept                        { return muted; }
    bool isSolo() const noexcept                         { return solo; }
    bool isActive() const noexcept                       { return active; }

    /** Stores the flag and sends a change message; muting also sets the active flag. */
    void setMuted (bool shouldBeMuted);
    void setSolo (bool shouldBeSolo);
    void setActive (bool shouldBeActive) noexcept        { active = shouldBeActive; }

    AudioPort* getSourceAudioPort() const noexcept;
    AudioPort* getTargetAudioPort() const noexcept;
    AudioNode* getUpstreamNode() const noexcept          { return upstream; }
    AudioNode* getDownstreamNode() const noexcept        { return downstream; }

    /** The connection's level meter, for a display to show. The transfer never writes it:
        whoever feeds it fills its level blocks on the audio thread, sized beforehand on the
        message thread, so that feeding it neither allocates nor locks. */
    Meter& getMeter() noexcept                           { return meter; }
    const Meter& getMeter() const noexcept               { return meter; }

    AudioGroup* getAudioGroup() const noexcept           { return audioGroup; }
    void setAudioGroup (AudioGroup* g) noexcept          { audioGroup = g; }

    /** True when transfer would carry anything: active, with a downstream node and both
        ports. */
    bool carriesAudio() const noexcept;

protected:
    RoutingWebRenderer* getRenderWeb() const override;

private:
    void updateChannelFactors();
    int countReadersOf (int sourceChannel) const noexcept;

    AudioNode* downstream = nullptr;
    AudioNode* upstream = nullptr;
    Meter meter;
    bool muted = false, solo = false, active = false;
    bool inPortLists = false;
    AudioGroup* audioGroup = nullptr;
    PinToPinMatrix matrix;
    StereoAmp amp;
    FactorChain leftFactor, rightFactor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioConnection)
};
