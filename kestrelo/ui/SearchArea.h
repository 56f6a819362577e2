#pragma once

#include <JuceHeader.h>
#include "IconButton.h"

class Kestrelo;
class ToolbarSlider;
class TypeFilterListGUI;
class TagGritGUI;

/** The search controls of the tag browser, in one row of units above the file-type filter
    bar and the tag grid: refresh, the search box with its clear button, the rating filter
    beside it, the unrated switch and random order.

    The box sets the model's search text on each change and on Return; the model restarts
    the search. The area is as high as the tag grid ("rows" units) plus three units.
*/
class SearchArea : public juce::Component,
                   public juce::TextEditor::Listener,
                   public juce::FilenameComponentListener,
                   public juce::Button::Listener,
                   public juce::ChangeListener
{
public:
    explicit SearchArea (Kestrelo* model);
    ~SearchArea() override;

    /** The tag grid's height ("rows" units) plus three units. */
    int getPreferredHeight() const;

    juce::TextEditor& getSearchBox() noexcept            { return searchBox; }
    IconButton& getClearButton() noexcept                { return clearButton; }
    IconButton& getRefreshButton() noexcept              { return refreshButton; }
    ToolbarSlider& getQualityFilter() const noexcept     { return *qualityFilter; }
    ToolbarSlider& getUnrated() const noexcept           { return *unrated; }
    ToolbarSlider& getRandom() const noexcept            { return *random; }
    TypeFilterListGUI& getTypeFilterBar() const noexcept { return *typeFilterBar; }
    TagGritGUI& getTagGrid() const noexcept              { return *tagGrid; }

    //==============================================================================
    void resized() override;

    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override {}
    void textEditorFocusLost (juce::TextEditor&) override        {}

    void filenameComponentChanged (juce::FilenameComponent*) override {}
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    void takeSearchText();

    juce::WeakReference<Kestrelo> model;
    juce::TextEditor searchBox { "search" };
    IconButton clearButton { "delete" };
    IconButton refreshButton { "refresh" };
    std::unique_ptr<TagGritGUI> tagGrid;
    std::unique_ptr<TypeFilterListGUI> typeFilterBar;
    std::unique_ptr<ToolbarSlider> unrated, qualityFilter, random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SearchArea)
};
