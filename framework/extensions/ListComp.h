#pragma once

#include "ContentSizedComponent.h"
#include "List.h"

/** Shows the items of a list as one child component each, made by the list
    (ListReadInterface::createComponentFor), in list order, stacked by ContentSizedComponent.

    The children are made again when the list or one of the filters sends a change message
    and the items to show have changed; filters hide items. A double click adds a new item
    (the transaction "add item"), a click on the background clears the list's selection, and
    keys go on to the parents.

    The list is held weakly and the filters are not owned (a filter must outlive the
    component or be removed first). Message thread only.
*/
class ListComp : public ContentSizedComponent,
                 public juce::ChangeListener
{
public:
    /** Decides which list items are shown; tells its list components by a change message
        when its answers change. */
    class Filter : public juce::ChangeBroadcaster
    {
    public:
        ~Filter() override = default;

        /** True when the item is shown. */
        virtual bool isShown (ListItem* item) = 0;
    };

    /** Shows list (which may be nullptr), in a row or a column. */
    explicit ListComp (ListReadInterface* list, int orientation = row);
    ~ListComp() override;

    /** The list shown, or nullptr when it has gone. */
    ListReadInterface* getList() const;

    /** Adds a filter (once) and shows the items again. */
    void addFilter (Filter* filter);

    /** Removes a filter and shows the items again. */
    void removeFilter (Filter* filter);

    /** What the children show: one entry per list item, nullptr where a filter hides it. */
    juce::Array<ListItem*> getShownItems() const;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    /** Rebuilds the children when the items to show differ from those shown. */
    void refreshItems();

    juce::Array<Filter*> filters;
    /** A shown entry: the item (nullptr when filtered out), and whether it still lives. */
    struct Entry
    {
        ListItem* item = nullptr;
        juce::WeakReference<ListItem> alive;
    };

    juce::Array<Entry> shownItems;
    juce::WeakReference<ListReadInterface> list;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListComp)
};
