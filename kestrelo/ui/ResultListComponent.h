#pragma once

#include <JuceHeader.h>
#include "IconButton.h"

class Results;
class TaggedItem;

/** One row of the result list: the file-type icon (a press previews the file), the file's
    name (double click renames it, "rename tagged item") and a button that deletes the row's
    file ("delete tagged items").

    The row holds its item and the result set weakly; once either is gone every handler does
    nothing until setRow binds the row again. Presses on the row and its name select through
    the result set; Backspace and Delete delete the whole selection in one step, the right
    arrow previews. A drag hands the file to the drag payload.

    Keyboard focus: a row takes it when it is clicked (a press on its icon or trash button
    leaves the focus where it is), and a selected row that is rebound takes it only when the
    focus is already inside its list, so arriving rows and scrolling never pull the focus away
    from the search box. An open name editor stays open and keeps the focus while the row is
    rebound to the same item; when it closes with nothing else focused, the row takes the
    focus back, so the keys go on acting on it.
*/
class ResultListComponent : public juce::Component,
                            public juce::Label::Listener,
                            public juce::Button::Listener
{
public:
    /** A row for an item of a result set; knownRow, when given, is the item's row (saves
        looking it up). */
    explicit ResultListComponent (TaggedItem* item, int knownRow = -1);
    ~ResultListComponent() override;

    /** Binds the row to the item at that row of the result set. */
    void setRow (int row);

    /** Shows the item's name (read once from the library when the item is first shown). */
    void refreshName();

    /** The item shown, or nullptr. */
    TaggedItem* getItem() const;

    /** The row index of the item in the result set, or -1. */
    int getRowIndex() const;

    IconButton& getTypeButton() noexcept                 { return typeButton; }
    IconButton& getRemoveButton() noexcept               { return removeButton; }
    juce::Label& getNameLabel() noexcept                 { return nameLabel; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override  {}
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void labelTextChanged (juce::Label*) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void buttonClicked (juce::Button*) override;

private:
    bool isSelectedRow() const;

    IconButton typeButton, removeButton;
    juce::Label nameLabel { "name", {} };
    juce::String cachedName;
    int boundRow = -1;
    juce::WeakReference<Results> results;
    juce::WeakReference<TaggedItem> item;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultListComponent)
};
