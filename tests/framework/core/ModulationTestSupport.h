#pragma once

// A small concrete source, link and source list over the modulation classes, so that the
// modulation base can be exercised with a provider as well as without one.

#include "TestSupport.h"
#include "ModulationConnection.h"
#include "ModulationList.h"
#include "ModulationSource.h"
#include "ModulationSourceList.h"
#include "ModulationTarget.h"
#include "OwnedList.h"
#include <functional>

namespace modulation_testing
{
    /** A link that also records an "amount" and can report its deletion. */
    class FakeConnection : public ModulationConnection
    {
    public:
        FakeConnection (ModulationSource* s, ModulationTarget* t, int index)
            : ModulationConnection (s, t, index) {}

        ~FakeConnection() override
        {
            if (onDelete != nullptr)
                onDelete();
        }

        std::unique_ptr<juce::XmlElement> createXml (int xmlMode) override
        {
            auto e = ModulationConnection::createXml (xmlMode);
            e->setAttribute ("amount", amount);
            return e;
        }

        void readFromXml (const juce::XmlElement& e, int xmlMode, juce::UndoManager* history) override
        {
            amount = e.getDoubleAttribute ("amount", amount);
            ModulationConnection::readFromXml (e, xmlMode, history);
        }

        void targetValueChanged() override
        {
            if (onTargetValueChanged != nullptr)
                onTargetValueChanged();
        }

        double amount = 0.0;
        std::function<void()> onTargetValueChanged, onDelete;
    };

    class FakeSource : public ModulationSource
    {
    public:
        ModulationConnection* createConnection (ModulationTarget* t, int index) override
        {
            if (refuse)
                return nullptr;

            return new FakeConnection (this, t, index);
        }

        bool refuse = false;
    };

    /** A source list whose items are FakeSources. */
    class FakeSourceList : public ModulationSourceList
    {
    public:

        juce::String getName() override                   { return "lfos"; }
        juce::String getIconName() override               { return {}; }

        AudioItem* makeItem (const juce::XmlElement*) override  { return new FakeSource(); }

        /** Appends a new source directly and answers it. */
        FakeSource* addSource()
        {
            auto* s = new FakeSource();
            s->setOwnerList (this, -1, nullptr);
            return s;
        }

        FakeSource* source (int index)                    { return dynamic_cast<FakeSource*> (getSource (index)); }
    };

    /** The provider of the tests. */
    class FakeProvider : public ModulationList
    {
    public:
    };
}
