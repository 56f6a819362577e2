#pragma once

// An item list of test items for the list, reference and row tests.

#include "framework/frame/GraphTestSupport.h"
#include "TypedAudioItemList.h"
#include <functional>

namespace item_list_testing
{
    using graph_test::TestItem;

    /** Makes TestItems named "made" (or what maker makes) and keeps every TestItem as a typed
        item, in list order. */
    struct TestItemList : TypedAudioItemList<TestItem>
    {
        explicit TestItemList (bool mustKeepAnItem = false)
            : TypedAudioItemList<TestItem> (mustKeepAnItem) {}

        ~TestItemList() override                           { deleteAllItemsSilently(); }

        AudioItem* makeItem (const juce::XmlElement*) override
        {
            return maker != nullptr ? maker() : nullptr;
        }

        void insertItem (ListItem* item, int index) override
        {
            TypedAudioItemList<TestItem>::insertItem (item, index);
            collectTypedItems();
        }

        void removeItem (ListItem* item) override
        {
            TypedAudioItemList<TestItem>::removeItem (item);
            collectTypedItems();
        }

        /** Appends a new item with the name, without a history. */
        TestItem* add (const juce::String& name)
        {
            auto* item = dynamic_cast<TestItem*> (createItem (nullptr, nullptr, 0));

            if (item != nullptr)
                item->setName (name);

            return item;
        }

        std::function<AudioItem*()> maker = [] { return new TestItem ("made"); };
    };

    /** The names of a list's items, first to last, joined by commas. */
    inline juce::String itemNames (ListReadInterface& list)
    {
        juce::StringArray names;

        for (auto* i : list.getAllItems())
            names.add (dynamic_cast<NamedObject*> (i)->getName());

        return names.joinIntoString (",");
    }
}
