#pragma once

#include <JuceHeader.h>
#include "CopyableObject.h"
#include "NamedObject.h"
#include "ObjectInterfaces.h"
#include "TarrowLookColours.h"

class Kestrelo;
class TagGrit;

/** One tag of the library: one row of the table tags, shown as one cell of the tag grid.

    The tag's selection in the grid is the TreeViewItem's selected flag; selecting or
    deselecting it adds or removes its id in the grid's tag selection.
*/
class Tag : public juce::TreeViewItem,
            public CopyableObject<Tag>,
            public juce::Timer,
            public virtual SimpleNamableObject,
            public virtual DraggableObject
{
public:
    /** A tag of the model's grid with the values of its row. */
    Tag (Kestrelo* model, int id, int col, const juce::String& name, int sort);

    /** A copy: grid and model of the other tag, then copyFrom (other). */
    Tag (const Tag& other);

    ~Tag() override;

    //==============================================================================
    int getId() const noexcept                           { return id; }
    int getCol() const noexcept                          { return col; }
    int getSort() const noexcept                         { return sort; }
    void setCol (int newCol) noexcept                    { col = newCol; }
    void setSort (int newSort) noexcept                  { sort = newSort; }
    Kestrelo* getModel() const                           { return model.get(); }
    TagGrit* getTagGrit() const noexcept                 { return tagGrit; }

    /** Takes the other tag's model, id, col and name; sort and grid stay. */
    void copyFrom (const Tag& other) override;

    /** Writes name, col and sort into the tag's row; true when stored. */
    bool save();

    /** 2 when every selected result carries the tag, 1 when some do, 0 when none does or
        nothing is selected. */
    int getCheckState();

    /** "checked", "semiChecked" or "empty" for the check states 2, 1 and 0. */
    juce::String getCheckStateIconName();

    /** Takes the tag from the selected results when all of them carry it, else gives it
        to all of them. */
    void toggleAssignment();

    /** The number of files of the current search that carry the tag. */
    int getSelectionCount() const;

    /** The number of files of the library that carry the tag. */
    int getLibraryCount() const;

    //==============================================================================
    bool mightContainSubItems() override                 { return getNumSubItems() > 0; }
    int getItemHeight() const override                   { return TarrowLookColours::unit; }
    std::unique_ptr<juce::Component> createItemComponent() override { return nullptr; }
    void paintItem (juce::Graphics&, int, int) override  {}
    void itemSelectionChanged (bool isNowSelected) override;
    void timerCallback() override                        { stopTimer(); }
    juce::String getIconName() override                  { return "tag"; }

    //==============================================================================
    /** The undoable edit of a tag ("rename tag", "flip tags"): perform writes the new
        values, undo the old ones. A tag that a reload has replaced is written through the
        copy, and the tags are reloaded. */
    class UndoableChange : public juce::UndoableAction
    {
    public:
        UndoableChange (Tag& tag, const Tag& newValues);
        ~UndoableChange() override;

        bool perform() override                          { return apply (*newValues); }
        bool undo() override                             { return apply (*oldValues); }

    private:
        /** False (and the user told) when the row was not written; the tag then keeps
            the values that are stored. */
        bool apply (Tag& values);

        juce::WeakReference<Tag> tag;
        std::unique_ptr<Tag> oldValues, newValues;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChange)
    };

private:
    int id = 0, col = 0, sort = 0;
    TagGrit* tagGrit = nullptr;
    juce::WeakReference<Kestrelo> model;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Tag)
    JUCE_LEAK_DETECTOR (Tag)
};
