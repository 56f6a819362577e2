#pragma once

// A minimal provider, source list, source and connection, so that the modulation base can be
// exercised with a provider as well as without one.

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

        void setName (const juce::String&) override      {}
        juce::String getName() override                   { return "connection"; }
        void refresh() override                           { ++refreshes; }

        std::unique_ptr<juce::XmlElement> createXml (int) override
        {
            auto e = std::make_unique<juce::XmlElement> ("modulationconnection");

            if (auto* s = getSource())
                e->setAttribute ("sourceid", s->getIdText());

            e->setAttribute ("targetindex", getTargetIndex());
            e->setAttribute ("amount", amount);
            return e;
        }

        void readFromXml (const juce::XmlElement& e, int, juce::UndoManager*) override
        {
            amount = e.getDoubleAttribute ("amount", amount);
        }

        void targetValueChanged() override
        {
            if (onTargetValueChanged != nullptr)
                onTargetValueChanged();
        }

        double amount = 0.0;
        int refreshes = 0;
        std::function<void()> onTargetValueChanged, onDelete;
    };

    class FakeSource : public ModulationSource
    {
    public:
        juce::String getIconName() override               { return "lfo"; }
        void setMarked (bool m) override                  { marked = m; }

        ModulationConnection* createConnection (ModulationTarget* t, int index) override
        {
            if (refuse)
                return nullptr;

            auto* c = new FakeConnection (this, t, index);
            addConnection (c);

            if (t != nullptr)
                t->addConnection (c);

            return c;
        }

        bool marked = false;
        bool refuse = false;
    };

    class FakeSourceList : public ModulationSourceList
    {
    public:
        juce::String getName() override                   { return "lfos"; }
        juce::String getIconName() override               { return {}; }
        int getNumSources() override                      { return sources.size(); }
        ModulationSource* getSource (int index) override  { return sources[index]; }

        void addSourcesToMenu (juce::PopupMenu& menu, int listIndex, ModulationTarget*, int) override
        {
            for (int i = 0; i < sources.size(); ++i)
                menu.addItem ((listIndex + 1) * 100 + i, "source " + juce::String (i));
        }

        ModulationSource* createSourceFromXml (const juce::XmlElement&, juce::UndoManager*) override
        {
            return sources.add (new FakeSource());
        }

        juce::OwnedArray<FakeSource> sources;
    };

    /** A provider that accepts every pair except a source with itself. */
    class FakeProvider : public OwnedList<ListItem>,
                         public ModulationList
    {
    public:
        bool acceptsConnection (ModulationSource* s, ModulationTarget* t) override
        {
            return t != nullptr && static_cast<ModulationNode*> (s) != static_cast<ModulationNode*> (t)
                    && ! t->getExcludedSources().contains (s);
        }

        void collectConnectionsToTarget (ModulationTarget*) override     { ++collects; }
        void addPendingTarget (ModulationTarget* t) override              { pending.addIfNotAlreadyThere (t); }

        void restorePendingTargets (int mode, juce::UndoManager* history) override
        {
            auto waiting = pending;
            pending.clear();

            for (int i = waiting.size(); --i >= 0;)
                waiting.getUnchecked (i)->restoreModulations (mode, history);
        }

        void dropConnection (ModulationConnection* c) override            { removeItem (c); }

        int collects = 0;
        juce::Array<ModulationTarget*> pending;
    };
}
