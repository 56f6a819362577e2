#pragma once

#include "NodeConnection.h"

class AudioPort;
class RoutingNode;

/** One cell of a connection's pin matrix: the gain from one source channel to one target
    channel, with a delay in samples. A cell with a gain other than 0 is active; an active
    cell with a delay keeps a delay line of that length. */
class PinToPin
{
public:
    PinToPin (int sourceChannel, int targetChannel, float gain);

    /** Joins (gain not 0) or leaves the connection's active cells; an active cell gets a
        cleared delay line of its delay length. Not on the audio thread. */
    void refreshActivation();

    /** Sets the delay (samples, at least 0); takes effect at refreshActivation. */
    void setDelay (int samples) noexcept                 { delay = juce::jmax (0, samples); }
    int getDelay() const noexcept                        { return delay; }

    void setGain (float newGain) noexcept                { gain = newGain; }
    float getGain() const noexcept                       { return gain; }

    bool isActive() const noexcept                       { return active; }

    /** Writes (overwrite) or adds n samples of source, delayed and scaled, to target. */
    void transfer (const float* source, float* target, int n, bool overwrite) noexcept;

    const int sourceChannel, targetChannel;

private:
    float gain;
    int delay = 0;
    bool active = false;
    juce::HeapBlock<float> line;
    int lineLength = 0;
    int linePosition = 0;
};

//==============================================================================
/** The edge between an output AudioPort and an input AudioPort. It holds both ports weakly
    (a connection whose port has gone carries nothing) and sits in the connection arrays of
    both ports while it lives and moves the source port's block to the target
    during the source node's render step, through a pin matrix (source channels x target
    channels; channel i to channel i at unit gain when made).

    Making, refreshing and deleting a connection happen outside the block; push runs on the
    audio thread and allocates nothing.
*/
class AudioConnection : public NodeConnection
{
public:
    /** Joins source (an output) to target (an input) without any check: callers ask
        AudioPort::canConnectTo first (see connect). */
    AudioConnection (AudioPort* source, AudioPort* target);
    ~AudioConnection() override;

    /** A new connection when source may connect to target, else nullptr. The caller owns it
        and runs updateNeighbours on both nodes. */
    static std::unique_ptr<AudioConnection> connect (AudioPort* source, AudioPort* target);

    NodePort* getSourcePort() const override;
    NodePort* getTargetPort() const override;
    RoutingNode* getSourceNode() const;
    RoutingNode* getTargetNode() const;

    /** Moves the source port's block into the target port: each active cell writes its
        target channel (overwriting when nobody wrote it yet in this block, adding
        otherwise) and raises that channel's write count. Audio thread. */
    void push() noexcept;

    /** Refreshes the activation of every cell. */
    void refresh() override;

    /** Sets every cell's delay and refreshes it. */
    void setDelayOfAllCells (int samples);

    int getNumRows() const noexcept                      { return rows; }
    int getNumColumns() const noexcept                   { return columns; }

    /** The cell from source channel row to target channel column, or nullptr. */
    PinToPin* getCell (int row, int column) const;

private:
    void transferBlock (AudioPort& from, AudioPort& to) noexcept;

    juce::WeakReference<AudioPort> source;
    juce::WeakReference<AudioPort> target;
    int rows = 0, columns = 0;
    juce::OwnedArray<PinToPin> cells;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioConnection)
};
