#pragma once

#include <JuceHeader.h>
#include "IconButton.h"

class Kestrelo;
class ToolbarSlider;
class UIControllButton;
class FileList;

/** The result controls of the tag browser: a row with the preview's visibility, the rating of
    the selected files, "add files" and automatic listening, above the result list.

    Releasing the mouse on the rating recounts the tag grid, so the counts follow the new
    ratings. "add files" asks for files and folders and adds them to the library with the
    tags selected in the tag grid.
*/
class ResultArea : public juce::Component,
                   public juce::Button::Listener
{
public:
    explicit ResultArea (Kestrelo* model);
    ~ResultArea() override;

    IconButton& getAddButton() noexcept                  { return addButton; }
    ToolbarSlider& getQuality() const noexcept           { return *quality; }
    ToolbarSlider& getAutoListen() const noexcept        { return *autoListen; }
    UIControllButton& getPreviewButton() const noexcept  { return *previewButton; }
    FileList& getResultList() const noexcept             { return *resultList; }

    /** Asks for the files to add ("add files", from the home folder, files and folders,
        several at once, the program's audio files); a cancel adds nothing. */
    void chooseFilesToAdd();

    //==============================================================================
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    juce::WeakReference<Kestrelo> model;
    IconButton addButton { "add" };
    std::unique_ptr<ToolbarSlider> autoListen, quality;
    std::unique_ptr<FileList> resultList;
    std::unique_ptr<UIControllButton> previewButton;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ResultArea)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResultArea)
};
