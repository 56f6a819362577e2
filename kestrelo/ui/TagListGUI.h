#pragma once

#include <JuceHeader.h>

class TagList;

/** One column of the tag grid: a list box over a TagList, one unit-high TagListComponent per
    tag, as many rows as the grid's "rows" value. It has no background of its own and never
    takes the keyboard focus. A row below the column's tags shows an empty cell; a double
    click on it asks for a tag name for it ("TagColumn" is its help key). */
class TagListGUI : public juce::ListBox,
                   public juce::ChangeListener,
                   public juce::ListBoxModel
{
public:
    explicit TagListGUI (TagList* list);
    ~TagListGUI() override;

    /** The column shown, or nullptr once it is gone. */
    TagList* getTagList() const;

    //==============================================================================
    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void paint (juce::Graphics&) override                {}
    void paintOverChildren (juce::Graphics&) override    {}
    void mouseUp (const juce::MouseEvent&) override      {}
    void mouseDoubleClick (const juce::MouseEvent&) override {}

private:
    juce::WeakReference<TagList> tagList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagListGUI)
};
