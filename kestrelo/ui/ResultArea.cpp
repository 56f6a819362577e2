/*
 * Builds the result controls, lays them out in one row above the list and turns input on them into
 * model calls. Two gestures are handled here: a click on the add button leads to chooseFilesToAdd,
 * and a mouse release on the rating leads to a recount. The model is held weakly, so both paths
 * test it before use.
 */
#include "ResultArea.h"
#include "AudioFormatManagerEx.h"
#include "DialogService.h"
#include "FileList.h"
#include "Kestrelo.h"
#include "TarrowLook.h"
#include "ToolbarSlider.h"
#include "UIController.h"

ResultArea::ResultArea (Kestrelo* m)
    : model (m)
{
    jassert (m != nullptr);

    autoListen = std::make_unique<ToolbarSlider> (&m->getListen(), juce::String());
    quality = std::make_unique<ToolbarSlider> (&m->getRating(), juce::String());
    resultList = std::make_unique<FileList> (&m->getResults());
    previewButton = std::make_unique<UIControllButton> ("KestreloPreview", "eye");

    for (auto* c : std::initializer_list<juce::Component*> { autoListen.get(), quality.get(), resultList.get(),
                                                              previewButton.get(), &addButton })
        addAndMakeVisible (c);

    addButton.setComponentID ("AddItems");
    autoListen->setComponentID ("AutoListen");
    quality->setComponentID ("Quality");
    resultList->setComponentID ("Results");
    previewButton->setComponentID ("PreviewSwitch");

    addButton.addListener (this);

    // Rating files must leave the keyboard with the result list.
    quality->setMouseClickGrabsKeyboardFocus (false);
    quality->setFocusContainerType (juce::Component::FocusContainerType::none);
    quality->setClickToPosition();
    // The area listens to itself with nested events on, so mouseUp also hears releases on parts
    // inside the rating slider and has to filter out the other children.
    addMouseListener (this, true);

    autoListen->setIcon ("listen");
    quality->setIcon ("star");
}

ResultArea::~ResultArea()
{
    removeMouseListener (this);
    addButton.removeListener (this);
}

void ResultArea::resized()
{
    const int u = TarrowLook::getInstance()->unitSize;
    const int w = getWidth();

    previewButton->setBounds (0, 0, u, u);
    // The rating takes what the three square buttons leave: with u = 20 and w = 200 it spans 20 to
    // 160, then add starts at 160 and listening at 180.
    quality->setBounds (u, 0, w - 3 * u, u);
    addButton.setBounds (w - 2 * u, 0, u, u);
    autoListen->setBounds (w - u, 0, u, u);
    resultList->setBounds (0, u, w, getHeight() - u);
}

void ResultArea::buttonClicked (juce::Button* button)
{
    if (button == &addButton)
        chooseFilesToAdd();
}

void ResultArea::chooseFilesToAdd()
{
    DialogService::FileRequest request;
    request.title = "add files";
    request.initialLocation = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    request.wildcard = AudioFormatManagerEx::getInstance()->getWildcard();
    request.mode = DialogService::FileRequest::Mode::openFilesAndFolders;

    // The callback captures a weak reference instead of this, so a choice that arrives after the
    // area is deleted is dropped.
    juce::WeakReference<ResultArea> self (this);

    DialogService::getCurrent().chooseFiles (request, [self] (juce::Array<juce::File> chosen)
    {
        if (self == nullptr || chosen.isEmpty())
            return;

        if (auto* m = self->model.get())
        {
            juce::StringArray paths;

            for (auto& file : chosen)
                paths.add (file.getFullPathName());

            m->addFiles (paths, {});
        }
    });
}

void ResultArea::mouseUp (const juce::MouseEvent& e)
{
    if (e.eventComponent != quality.get() && ! quality->isParentOf (e.eventComponent))
        return;

    // The counts follow the ratings, also when the value stayed where it was.
    if (auto* m = model.get())
    {
        // The pending rating is flushed before the recount; the other way round, the counts could
        // miss it.
        m->flushPendingRating();
        m->getTagGrit().updateCounts (false);
    }
}
