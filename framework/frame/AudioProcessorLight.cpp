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
    if (auto* p = pluginParameters.getParameter (index))
        p->setValue (p->getMinimum() + (p->getMaximum() - p->getMinimum()) * (double) x, nullptr);
}

//==============================================================================
void AudioProcessorLight::getStateInformation (juce::MemoryBlock& destData)
{
    const ScopedMessageThreadLock messageThread;

    if (auto state = createStateXml())
        copyXmlToBinary (*state, destData);
}

void AudioProcessorLight::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    getStateInformation (destData);
}

void AudioProcessorLight::setStateInformation (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return;

    if (auto state = getXmlFromBinary (data, sizeInBytes))
    {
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
