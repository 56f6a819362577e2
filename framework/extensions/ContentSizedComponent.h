#pragma once

#include <JuceHeader.h>

/** A container that stacks its items (owned child components) in a row or a column and
    takes exactly their summed length along that axis.

    Each item is at least the look's unit long (its width in a row, its height in a column);
    across the axis it takes the container's own size. The item added last comes first (left
    or top). Message thread only.
*/
class ContentSizedComponent : public juce::Component
{
public:
    /** Left to right. */
    static constexpr int row = 1;

    /** Top to bottom. */
    static constexpr int column = 0;

    /** An empty row. */
    ContentSizedComponent();
    ~ContentSizedComponent() override;

    /** Appends an item (now owned), made visible and added as a child; nullptr is ignored.
        The size is not updated: call updateSize when done. */
    void addItem (juce::Component* item);

    /** Deletes every item, last first. */
    void clearItems();

    /** The item's index, searched from the last item back; -1 when it is not an item. */
    int indexOfItem (juce::Component* item) const;

    int getNumItems() const noexcept                     { return items.size(); }
    juce::Component* getItem (int index) const noexcept  { return items[index]; }

    /** row or column. */
    int getOrientation() const noexcept                  { return orientation; }

    /** Changes the orientation and lays the items out again. */
    void setOrientation (int newOrientation);

    /** The own width in a row, height in a column. */
    int getLength() const;

    /** Changes the own length, keeping the position and the other dimension. */
    void setLength (int newLength);

    /** The item's width in a row (height in a column), but at least getMinimumItemLength. */
    int getItemLength (juce::Component* item) const;

    /** The look's unit. */
    int getMinimumItemLength() const;

    /** The sum of the items' lengths. */
    int getContentLength() const;

    /** Takes the content length as own length (which lays the items out), or, when it is
        that already, only lays the items out. */
    void updateSize();

    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

private:
    int orientation = row;
    juce::OwnedArray<juce::Component> items;
    bool layingOut = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentSizedComponent)
};
