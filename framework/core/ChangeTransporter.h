#pragma once

#include <JuceHeader.h>

/** Passes every change notice it receives on: as its own asynchronous change message, and as a
    synchronous call to each of its listeners (the last added first). */
class ChangeTransporter : public juce::ChangeListener,
                          public juce::ChangeBroadcaster
{
public:
    /** Told synchronously about every change notice the transporter receives. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Called on the message thread for each notice the transporter passes on. */
        virtual void changeTransported (ChangeTransporter* transporter) = 0;
    };

    ChangeTransporter() = default;
    ~ChangeTransporter() override;

    /** Sends a change message, then calls every listener, the last added first. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Registers a listener (not owned); one already registered is not added again. */
    void addTransporterListener (Listener* listener)      { listeners.addIfNotAlreadyThere (listener); }

    /** Unregisters a listener. */
    void removeTransporterListener (Listener* listener)   { listeners.removeFirstMatchingValue (listener); }

private:
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeTransporter)
};
