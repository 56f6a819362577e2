/*
 * Carries each audio block through the render graph under the frame lock. processBlock prepares
 * the jobs, lends the host's channels to the input port, renders, and copies the output port back,
 * swapping MIDI before and after. The owner of the output port is the graph's root, from which
 * prepareToPlay rebuilds the job list.
 */
#include "MorvStudioFrame.h"
#include "ScopedMessageThreadLock.h"

MorvStudioFrame::MorvStudioFrame() = default;

MorvStudioFrame::~MorvStudioFrame()
{
    midiOutPort = nullptr;
    midiInPort = nullptr;
    outputPort = nullptr;
    inputPort = nullptr;
    routingWeb.setRoot (nullptr);
}

void MorvStudioFrame::setOutputPort (AudioPort* port)
{
    outputPort = port;
    routingWeb.setRoot (port != nullptr ? port->getOwnerNode() : nullptr);
}

void MorvStudioFrame::prepareToPlay (double newSampleRate, int newBlockSize)
{
    // The product's player ends its playbacks here, which the message thread also does.
    const ScopedMessageThreadLock messageThread;
    // The frame lock comes second: holding it while waiting for the message thread could deadlock
    // if that thread wanted it too.
    const juce::ScopedLock sl (getLock());

    routingWeb.setPlayConfig (newSampleRate, newBlockSize);
    MorvFrame::prepareToPlay (newSampleRate, newBlockSize);
    routingWeb.rebuildRenderOrder();
}

void MorvStudioFrame::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Returning before anything is touched leaves the host's audio and MIDI as they came, so
    // bypass passes them through.
    if (isBypassed())
        return;

    if (getSampleRate() == 0.0)
        return;

    const juce::ScopedNoDenormals noDenormals;
    const juce::ScopedLock sl (getLock());

    const int n = buffer.getNumSamples();
    const int h = buffer.getNumChannels();

    // This must precede the lending below, because it clears the write counts that mark the inputs
    // as filled.
    routingWeb.prepareRenderJobs (n);

    if (auto* port = static_cast<MidiPort*> (midiInPort.get()))
    {
        midi.swapWith (port->midi);
        ++port->writeCount;
    }

    // A host buffer without channels has nothing to lend to the input port.
    if (auto* port = inputPort.get(); port != nullptr && h > 0)
    {
        auto& portBuffer = port->getBuffer();
        const int channels = getNumInputChannelsToFeed();

        portBuffer.setNumChannels (channels);
        portBuffer.ensureChannelRecords();
        // setSize points the records at their own storage, so it has to run before the loop
        // replaces those pointers.
        portBuffer.setSize (n);

        for (int i = channels; --i >= 0;)
        {
            auto* record = portBuffer.getChannel (i);
            // With one host channel and two port channels, both records share host channel 0.
            record->data = buffer.getWritePointer (juce::jmin (i, h - 1));
            record->count = n;
            record->lastIndex = (float) (n - 1);
        }

        // A count left at 0 would make render clear the record, and with it the host's own
        // samples.
        for (int i = 0; i < channels; ++i)
            ++portBuffer.getChannel (i)->writeCount;
    }

    routingWeb.renderStage();

    if (auto* port = static_cast<MidiPort*> (midiOutPort.get()))
    {
        midi.swapWith (port->midi);
        ++port->writeCount;
    }
    else
    {
        // After the swap above, midi holds the input port's former events, which must not go out.
        midi.clear();
    }

    if (auto* port = outputPort.get())
    {
        auto& portBuffer = port->getBuffer();

        for (int c = juce::jmin (h, port->getNumChannels()); --c >= 0;)
        {
            auto* record = portBuffer.getChannel (c);

            if (record != nullptr && record->writeCount != 0)
            {
                // For a block of 512 and a record of 256 samples, 256 are copied and the other 256
                // cleared.
                const int written = record->data != nullptr ? juce::jlimit (0, n, record->count) : 0;

                if (written > 0)
                    buffer.copyFrom (c, 0, record->data, written);

                // A port shorter than the block (not sized for it) gives silence for the rest.
                if (written < n)
                    buffer.clear (c, written, n - written);
            }
            else
            {
                buffer.clear (c, 0, n);
            }
        }
    }
}
