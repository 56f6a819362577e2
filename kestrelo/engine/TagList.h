#pragma once

#include "Tag.h"

class TagGrit;
class Kestrelo;

/** The tags of one column of the tag grid, not owned (they belong to the TagCollection).
    The grid empties its lists before the collection deletes tags, so a list never points
    at a deleted tag. */
class TagList : public juce::ChangeBroadcaster,
                public juce::ListBoxModel,
                public juce::Array<Tag*>
{
public:
    /** An empty list of column 0 of the grid. */
    explicit TagList (TagGrit& grid);
    ~TagList() override;

    /** Appends a tag and sends the change message. */
    void addTag (Tag* tag);

    /** Empties the list, sets the column and appends every tag of the collection whose col
        is the column, in the order of the collection. */
    void fillColumn (int newColumn);

    /** Empties the list (sending the change message when it held tags). */
    void clearTags();

    //==============================================================================
    /** The grid's "rows" value: a column shows that many rows, tags or not. */
    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

    /** A new cell for the tag of the row (the old one is deleted first); nullptr for a row
        without a tag. */
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    int getColumn() const noexcept                       { return column; }
    TagGrit* getTagGrit() const noexcept                 { return tagGrit; }

private:
    int column = 0;
    Kestrelo* model = nullptr;
    TagGrit* tagGrit = nullptr;
    juce::SelectedItemSet<int>* tagSelection = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TagList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagList)
};
