#include <JuceHeader.h>

namespace
{
    /** Stands in for the processor frame until it exists: stereo buses, silence out, an empty
        editor. */
    class StartupProcessor final : public juce::AudioProcessor
    {
    public:
        StartupProcessor()
            : juce::AudioProcessor (BusesProperties()
                                        .withInput ("input1", juce::AudioChannelSet::stereo(), true)
                                        .withOutput ("output1", juce::AudioChannelSet::stereo(), true))
        {
        }

        const juce::String getName() const override               { return "Kestrelo"; }
        void prepareToPlay (double, int) override                  {}
        void releaseResources() override                           {}

        bool isBusesLayoutSupported (const BusesLayout& layouts) const override
        {
            const auto in = layouts.getMainInputChannels(), out = layouts.getMainOutputChannels();
            return in == out && (out == 1 || out == 2);
        }

        void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
        {
            buffer.clear();
            midi.clear();
        }

        juce::AudioProcessorEditor* createEditor() override
        {
            struct Editor : juce::AudioProcessorEditor
            {
                explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) { setSize (300, 800); }
                void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::darkgrey); }
            };
            return new Editor (*this);
        }

        bool hasEditor() const override                            { return true; }
        bool acceptsMidi() const override                          { return false; }
        bool producesMidi() const override                         { return false; }
        double getTailLengthSeconds() const override               { return 0.0; }
        int getNumPrograms() override                              { return 1; }
        int getCurrentProgram() override                           { return 0; }
        void setCurrentProgram (int) override                      {}
        const juce::String getProgramName (int) override           { return "Kestrelo"; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override     {}
        void setStateInformation (const void*, int) override       {}

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StartupProcessor)
    };
}

/** The processor factory that the standalone shell and the plug-in wrappers call. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new StartupProcessor();
}
