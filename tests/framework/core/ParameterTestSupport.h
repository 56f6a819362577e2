/*
 * Gives the parameter tests two kinds of observer. One counts JUCE change messages, which are
 * delivered later and so have to be dispatched before the count can be checked; the other records
 * direct parameter callbacks with the value and history seen in the call. Several recorders can
 * write their names to one log, which then shows the order in which their parameters changed.
 */
#pragma once

// Small helpers shared by the parameter tests.

#include "TestSupport.h"
#include "Parameter.h"
#include "MorvHistory.h"
#include <vector>
#include <string>

namespace parameter_testing
{
    /** Counts change messages, delivered on request. */
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b)  { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override                                             { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override       { ++count; }
        // Pending messages are dispatched first because sendChangeMessage only queues them. The
        // count is never reset, so a second flush returns the total so far.
        int flush()                                                           { broadcaster.dispatchPendingMessages(); return count; }

        // Held by reference: the broadcaster must outlive the counter, whose destructor
        // unregisters from it.
        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    /** A mouse event on a component, for operations that take one. */
    inline juce::MouseEvent makeMouseEvent (juce::Component& component, juce::ModifierKeys mods = {})
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, {}, now, 1, false);
    }

    /** Records each call with the value the parameter had at that moment. */
    struct RecordingListener : ParameterListener
    {
        explicit RecordingListener (std::string listenerName = "listener", std::vector<std::string>* sharedLog = nullptr)
            : name (std::move (listenerName)), log (sharedLog) {}

        void parameterChanged (Parameter* changed, juce::UndoManager* history) override
        {
            ++calls;
            lastValue = changed->getValue();
            lastHistory = history;

            if (log != nullptr)
                log->push_back (name);
        }

        std::string name;
        // Not owned, and may be null when only the counters matter.
        std::vector<std::string>* log = nullptr;
        int calls = 0;
        double lastValue = 0.0;
        juce::UndoManager* lastHistory = nullptr;
    };
}
