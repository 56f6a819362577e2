#pragma once

#include "MorvFrame.h"
#include "AudioRoutingWeb.h"
#include "NodePort.h"

/** The frame with the audio graph: owns the render engine and the four port slots and renders
    the graph once per host block. It is the one frame class the processor factory creates.

    Block callback, on the audio thread: while "power" is 0 or no sample rate is known the
    block comes back untouched. Otherwise, with denormals off and the frame lock held: the
    jobs are prepared for the block length, a set input port is pointed at the host's
    channels (no copy), the graph is rendered inline, the host's MIDI is emptied (or exchanged
    with a set MIDI-out port), and each written channel of the output port is copied to the
    host channel of the same index; channels the graph did not write come out as zeros, host
    channels beyond the port's channels are left as they came.
*/
class MorvStudioFrame : public MorvFrame
{
public:
    MorvStudioFrame();
    ~MorvStudioFrame() override;

    /** The output slot takes a weak reference to port; its owner node becomes the render root. */
    void setOutputPort (AudioPort* port);

    /** The input slot takes a weak reference to port (nothing in the product sets one). */
    void setInputPort (AudioPort* port)                    { inputPort = port; }

    /** The MIDI slots take weak references (nothing in the product sets them). */
    void setMidiInPort (MidiPort* port)                    { midiInPort = port; }
    void setMidiOutPort (MidiPort* port)                   { midiOutPort = port; }

    AudioPort* getOutputPort() const noexcept              { return outputPort.get(); }
    AudioRoutingWeb& getRoutingWeb() noexcept              { return routingWeb; }

    /** Stores the play configuration, prepares the product and rebuilds the render order,
        all while holding the frame lock, so no block renders while the jobs change (and the
        message thread's lock before it, see ScopedMessageThreadLock). */
    void prepareToPlay (double newSampleRate, int newBlockSize) override;

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using MorvFrame::processBlock;

private:
    AudioRoutingWeb routingWeb;
    juce::WeakReference<AudioPort> inputPort;
    juce::WeakReference<AudioPort> outputPort;
    // MIDI ports are held through their item's weak reference; only MidiPorts are stored.
    juce::WeakReference<AudioItem> midiInPort;
    juce::WeakReference<AudioItem> midiOutPort;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvStudioFrame)
};
