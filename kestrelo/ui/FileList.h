#pragma once

#include <JuceHeader.h>
#include "GrandelDragAndDropTarget.h"

class Results;

/** The result list: a list box over the result set, which is its model, with one
    ResultListComponent per visible row, several rows selectable, "no search results" when the
    set is empty.

    The selection lives in the result set; the list box's own selection is a copy refreshed on
    every change message of the set without telling the set back. Files dropped from the
    operating system are added to the library with the tags selected in the tag grid; drags of
    the program's own payload show no interest here.
*/
class FileList : public juce::ListBox,
                 public GrandelDragAndDropTarget,
                 public juce::ChangeListener
{
public:
    explicit FileList (Results* results);
    ~FileList() override;

    /** The result set shown (nullptr once it is gone). */
    Results* getResults() const;

    //==============================================================================
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override      {}
    void payloadDropped (int, int, GrandelTreeItemDragAndDropComponent*) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override  { return true; }
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    bool acceptsDroppedFile (const juce::File& file) override;

private:
    void copySelection();

    juce::WeakReference<Results> results;
    bool paintedEmpty = false;     // the last paint showed "no search results"

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileList)
};
