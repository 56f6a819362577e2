#pragma once

// List items, lists and components shared by the list and history tests.

#include "TestSupport.h"
#include "OwnedList.h"
#include "MoveListItem.h"
#include "MorvHistory.h"

namespace list_testing
{
    /** A named item that writes its hooks into a journal ("B wasTrashed"). */
    class Item : public ListItem,
                 public SimpleNamableObject
    {
    public:
        explicit Item (const juce::String& itemName, juce::StringArray* journalToUse = nullptr)
            : SimpleNamableObject (itemName), journal (journalToUse) {}

        ~Item() override                                          { note ("deleted"); }

        bool canBeRemoved() override                              { return removable; }
        void ownerListChanged (List*) override                    { note ("ownerListChanged"); }
        void wasTrashed (MorvHistory* h) override                 { note (h == nullptr ? "wasTrashed" : "wasTrashed with history"); }
        void aboutToBeTrashed (MorvHistory*) override             { note ("aboutToBeTrashed"); }
        void ownerAboutToChange (List*, MorvHistory*) override    { note ("ownerAboutToChange"); }

        bool removable = true;

    private:
        void note (const juce::String& what)
        {
            if (journal != nullptr)
                journal->add (getName() + " " + what);
        }

        juce::StringArray* journal;
    };

    /** Writes a list's insert and remove notices into a journal ("list added B"). */
    struct Recorder : OwnedList<ListItem>::Listener
    {
        Recorder (OwnedList<ListItem>& l, const juce::String& listName, juce::StringArray& journalToUse)
            : list (l), name (listName), journal (journalToUse)  { list.addListener (this); }
        ~Recorder() override                                      { list.removeListener (this); }

        void itemAdded (List*, ListItem* item) override           { journal.add (name + " added " + nameOf (item)); }
        void itemRemoved (List*, ListItem* item) override         { journal.add (name + " removed " + nameOf (item)); }

        static juce::String nameOf (ListItem* item)               { return item != nullptr ? item->getName() : "null"; }

        OwnedList<ListItem>& list;
        juce::String name;
        juce::StringArray& journal;
    };

    /** The names of a list's items, first to last, joined by spaces. */
    inline juce::String names (ListReadInterface& list)
    {
        juce::StringArray result;

        for (auto* item : list.getAllItems())
            result.add (item->getName());

        return result.joinIntoString (" ");
    }

    /** Appends new items with the given names directly (no history). */
    inline void fill (List& list, juce::StringArray itemNames, juce::StringArray* journal = nullptr)
    {
        for (auto& n : itemNames)
            (new Item (n, journal))->setOwnerList (&list, -1, nullptr);
    }

    /** A component that answers a history for the components below it. */
    struct HistoryHost : juce::Component, HistorySource
    {
        explicit HistoryHost (MorvHistory* h) : history (h)      {}
        MorvHistory* getHistory() override                        { return history; }
        MorvHistory* history;
    };
}
