/*
 * Maps a host's parameter calls by index onto pluginParameters, scaling between each parameter's
 * own range and the host's 0 to 1, and turns the processor's state into bytes and back. Saving
 * encodes what createStateXml returns; loading checks the nesting, decodes, then hands the element
 * to restoreStateXml. Both hooks do nothing here and run under a ScopedMessageThreadLock when
 * called from the state methods. The current-program calls take the same path as the full state.
 */
#include "AudioProcessorLight.h"
#include "ScopedMessageThreadLock.h"

AudioProcessorLight::AudioProcessorLight (const BusesProperties& buses)
    : juce::AudioProcessor (buses)
{
    pluginParameters.setName ("pluginParameters");
}

AudioProcessorLight::~AudioProcessorLight() = default;

bool AudioProcessorLight::isParameterEditable (int index)
{
    auto* p = pluginParameters.getParameter (index);
    // An index without a parameter counts as editable; only a parameter that reports itself
    // read-only gives false.
    return p == nullptr || ! p->isReadOnly();
}

void AudioProcessorLight::restoreStateXml (const juce::XmlElement&) {}

std::unique_ptr<juce::XmlElement> AudioProcessorLight::createStateXml()
{
    return {};
}

//==============================================================================
int AudioProcessorLight::getNumParameters()
{
    return pluginParameters.getNumParameters();
}

const juce::String AudioProcessorLight::getParameterName (int index)
{
    return pluginParameters.getParameterTitle (index);
}

float AudioProcessorLight::getParameter (int index)
{
    if (auto* p = pluginParameters.getParameter (index))
    {
        const auto min = p->getMinimum(), max = p->getMaximum();

        // An empty range would divide by zero below. The result here is the raw value, which may
        // lie outside 0 to 1.
        if (max == min)
            return (float) max;

        return (float) ((p->getValue() - min) / (max - min));
    }

    return 0.0f;
}

const juce::String AudioProcessorLight::getParameterText (int index)
{
    if (auto* p = pluginParameters.getParameter (index))
        return p->getValueText();

    return {};
}

float AudioProcessorLight::getParameterDefaultValue (int index)
{
    if (auto* p = pluginParameters.getParameter (index))
    {
        const auto min = p->getMinimum(), max = p->getMaximum();

        // A parameter without a range has one value only: its default is where it stands.
        if (max == min)
            return getParameter (index);

        return (float) ((p->getDefaultValue() - min) / (max - min));
    }

    return 0.0f;
}

void AudioProcessorLight::setParameter (int index, float x)
{
    // Inverse of getParameter: with a range of -20 to 20, x = 0.75 sets -20 + 40 * 0.75 = 10. x is
    // not clamped here.
    if (auto* p = pluginParameters.getParameter (index))
        p->setValue (p->getMinimum() + (p->getMaximum() - p->getMinimum()) * (double) x, nullptr);
}

//==============================================================================
void AudioProcessorLight::getStateInformation (juce::MemoryBlock& destData)
{
    const ScopedMessageThreadLock messageThread;

    // Without a document, destData is left as it came.
    if (auto state = createStateXml())
        copyXmlToBinary (*state, destData);
}

void AudioProcessorLight::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    getStateInformation (destData);
}

bool AudioProcessorLight::isNestedDeeperThan (const void* data, int sizeInBytes, int levels)
{
    // JUCE's binary XML: a magic number, the text's length, the text.
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    // False here does not mean the data is valid, only that the nesting test has nothing to object
    // to; decoding still follows.
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return false;

    const auto* text = static_cast<const char*> (data) + 8;
    // The stored length is clamped to the bytes present, so the scan stays inside data: 108 bytes
    // with a stored length of 500 give 100, and a negative length gives 0.
    const auto length = (size_t) juce::jlimit (0, sizeInBytes - 8, (int) juce::ByteOrder::littleEndianInt (text - 4));
    int depth = 0;

    for (size_t i = 0; i < length; ++i)
    {
        // Comments, declarations and CDATA open nothing (what they hold is read on as tags,
        // which can only count more).
        if (text[i] != '<' || (i + 1 < length && (text[i + 1] == '!' || text[i + 1] == '?')))
            continue;

        const bool closing = i + 1 < length && text[i + 1] == '/';
        char quote = 0;
        auto end = i + 1;

        // Finds the '>' that ends this tag; one inside a quoted attribute value is passed over.
        for (; end < length; ++end)
        {
            if (quote != 0)
                quote = text[end] == quote ? 0 : quote;
            else if (text[end] == '"' || text[end] == '\'')
                quote = text[end];
            else if (text[end] == '>')
                break;
        }

        // With levels = 1, an element a that holds a self-closing b and then an open c gives depth
        // 1 at a, still 1 after b, and 2 at c, which returns true.
        if (closing)
            depth = juce::jmax (0, depth - 1);
        else if (! (end < length && text[end - 1] == '/') && ++depth > levels)
            return true;

        i = end;
    }

    return false;
}

void AudioProcessorLight::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0 || isNestedDeeperThan (data, sizeInBytes, deepestStateNesting))
        return;

    if (auto state = getXmlFromBinary (data, sizeInBytes))
    {
        // Decoding comes before the lock, so the message thread is held only while the state is
        // applied.
        const ScopedMessageThreadLock messageThread;
        restoreStateXml (*state);
    }
}

void AudioProcessorLight::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    setStateInformation (data, sizeInBytes);
}

//==============================================================================
juce::String AudioProcessorLight::channelName (const juce::String& prefix, int channelIndex)
{
    // Index 5 gives pair 5 / 2 + 1 = 3 and, being odd, the right side: "Out 3 R".
    return prefix + " " + juce::String (channelIndex / 2 + 1) + " " + ((channelIndex % 2) == 0 ? "L" : "R");
}

const juce::String AudioProcessorLight::getInputChannelName (int channelIndex) const
{
    return channelName ("In", channelIndex);
}

const juce::String AudioProcessorLight::getOutputChannelName (int channelIndex) const
{
    return channelName ("Out", channelIndex);
}
