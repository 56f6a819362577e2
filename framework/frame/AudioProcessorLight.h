#pragma once

#include <JuceHeader.h>
#include "ParameterList.h"

/** The host adapter of the processor frame: a juce::AudioProcessor whose host parameters
    come by index from a ParameterList ("pluginParameters"), with one channel-name scheme
    ("In 1 L", "Out 2 R") and the host's state turned into one XML document.

    The state bytes are JUCE's binary XML (copyXmlToBinary / getXmlFromBinary); subclasses
    write and read the document with createStateXml and restoreStateXml. Data that does not
    decode to an element is ignored, and so is a document nested deeper than any state of
    ours (JUCE's parser goes one call deeper per level and would run out of the host thread's
    stack). Both run with the message thread locked (hosts call them on threads of their own).
*/
class AudioProcessorLight : public juce::AudioProcessor
{
public:
    explicit AudioProcessorLight (const BusesProperties& buses);
    ~AudioProcessorLight() override;

    //==============================================================================
    /** True unless the parameter at index is read-only. */
    virtual bool isParameterEditable (int index);

    /** Applies a state document (nothing by default). */
    virtual void restoreStateXml (const juce::XmlElement& state);

    /** A new state document owned by the caller (none by default). */
    virtual std::unique_ptr<juce::XmlElement> createStateXml();

    /** The list whose parameters the host sees. */
    ParameterList& getPluginParameters() noexcept         { return pluginParameters; }

    //==============================================================================
    const juce::String getName() const override           { return "unnamed"; }
    void prepareToPlay (double, int) override              {}
    void releaseResources() override                       {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override           { return 0.0; }
    bool acceptsMidi() const override                      { return false; }
    bool producesMidi() const override                     { return false; }
    juce::AudioProcessorEditor* createEditor() override    { return nullptr; }
    bool hasEditor() const override                        { return true; }

    int getNumParameters() override;
    const juce::String getParameterName (int index) override;
    using juce::AudioProcessor::getParameterName;

    /** (value - min) / (max - min); the maximum itself when the range is 0. */
    float getParameter (int index) override;
    const juce::String getParameterText (int index) override;
    using juce::AudioProcessor::getParameterText;

    /** (default - min) / (max - min); with a range of 0, what getParameter answers. */
    float getParameterDefaultValue (int index) override;

    /** Sets min + (max - min) * x, without undo history. */
    void setParameter (int index, float newValue) override;

    int getNumPrograms() override                          { return 0; }
    int getCurrentProgram() override                       { return 0; }
    void setCurrentProgram (int) override                  {}
    const juce::String getProgramName (int index) override { return "getProgramName(" + juce::String (index) + ")"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    const juce::String getInputChannelName (int channelIndex) const override;
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int) const override     { return true; }
    bool isOutputChannelStereoPair (int) const override    { return true; }

    /** "In " or "Out " + the 1-based stereo pair + " L" (even index) or " R" (odd index). */
    static juce::String channelName (const juce::String& prefix, int channelIndex);

    /** The deepest nesting of elements a state may have; ours have less than ten levels. */
    static constexpr int deepestStateNesting = 256;

    /** True when the document in JUCE's binary XML may open more than the given number of
        elements inside each other. It never counts fewer levels than the parser would go
        down: every "<name" that does not end in "/>" opens one, every "</" closes one. */
    static bool isNestedDeeperThan (const void* data, int sizeInBytes, int levels);

private:
    ParameterList pluginParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioProcessorLight)
};
