#pragma once

#include <JuceHeader.h>
#include "GrandelDragAndDropTarget.h"
#include "IconButton.h"
#include "NamableObjectLabel.h"

class Tag;
class TagGrit;
class Kestrelo;
class TaggedItemSelection;

/** One cell of the tag grid: the counts of its tag ("in the results/in the library"), its
    name, and a button that assigns the tag to the selected results or takes it from them.

    A click puts the tag into the search's tag filter (alone, or toggled with Shift, Ctrl or
    another button than the left one); a drag carries the tag; dropping another tag onto the
    cell exchanges the two tags' places ("flip tags"), dropping an item source imports its
    file with this tag, and files dropped from the operating system are added with this tag
    alone. A cell that no file of the current results carries is drawn at half opacity.

    The cell holds its tag weakly and does nothing once the tag is gone.
*/
class TagListComponent : public juce::Component,
                         public GrandelDragAndDropTarget,
                         public juce::ChangeListener,
                         public juce::Label::Listener,
                         public juce::Button::Listener
{
public:
    explicit TagListComponent (Tag* tag);
    ~TagListComponent() override;

    /** The tag shown, or nullptr once it is gone. */
    Tag* getTag() const;

    IconButton& getAssignButton() noexcept               { return assignButton; }
    juce::Label& getCountLabel() noexcept                { return countLabel; }
    NamableObjectLabel& getNameLabel() noexcept          { return nameLabel; }

    //==============================================================================
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    void payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;
    bool isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override  { return true; }
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool acceptsDroppedFile (const juce::File& file) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void labelTextChanged (juce::Label*) override;
    void buttonClicked (juce::Button*) override;

private:
    void refresh (juce::ChangeBroadcaster* source);
    bool isInFilter() const;

    IconButton assignButton;
    juce::Label countLabel;
    NamableObjectLabel nameLabel;
    juce::String shownName;
    juce::WeakReference<Tag> tag;
    juce::WeakReference<TagGrit> tagGrit;
    juce::WeakReference<Kestrelo> model;
    juce::SelectedItemSet<int>* tagFilter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagListComponent)
};
