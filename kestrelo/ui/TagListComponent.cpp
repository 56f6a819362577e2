/*
 * Shows one tag as a cell with its counts, name and assign button, and turns clicks, drags, drops
 * and renames into changes of the tag filter, the library or the tag. Changes come back as
 * broadcasts from the tag, the grid's selection and counts, and the set of selected results;
 * refresh then updates the parts that depend on the sender. Tag, grid and model can go away before
 * the cell does, so the handlers test them first.
 */
#include "TagListComponent.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "Kestrelo.h"
#include "MorvHistory.h"
#include "SimpleTaggedItem.h"
#include "Tag.h"
#include "TagGrit.h"
#include "TarrowLook.h"

TagListComponent::TagListComponent (Tag* t)
    : GrandelDragAndDropTarget (this),
      assignButton (t != nullptr ? t->getCheckStateIconName() : juce::String ("empty")),
      nameLabel (t)
{
    tag = t;

    if (t != nullptr)
    {
        tagGrit = t->getTagGrit();
        model = t->getModel();

        // The filter is reached through the grid, so isInFilter and mouseUp test tagGrit before
        // they use this pointer.
        if (auto* grid = tagGrit.get())
            tagFilter = &grid->getTagSelection();
    }

    setComponentID ("Tag");
    countLabel.setComponentID ("TagCount");
    assignButton.setComponentID ("TagAssign");
    setWantsKeyboardFocus (false);
    assignButton.setWantsKeyboardFocus (false);
    countLabel.setWantsKeyboardFocus (false);

    if (t != nullptr)
        t->addChangeListener (this);

    if (auto* grid = tagGrit.get())
    {
        grid->getTagSelection().addChangeListener (this);
        grid->getSelectionCounts().addChangeListener (this);
    }

    if (auto* m = model.get())
        m->getResults().getSelectedItemSet().addChangeListener (this);

    addAndMakeVisible (countLabel);
    countLabel.setJustificationType (juce::Justification::centredRight);
    assignButton.addListener (this);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (assignButton);
    nameLabel.addListener (this);
    // Clicks and drags on the name or the count arrive here too and act on the whole cell. The
    // assign button is left out, so pressing it does not change the filter.
    nameLabel.addMouseListener (this, true);
    countLabel.addMouseListener (this, true);

    if (t != nullptr)
        shownName = t->getName();

    // Naming the tag as the source makes this first refresh fill in the icon, the name and, if
    // there is a grid, the counts.
    refresh (t);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

TagListComponent::~TagListComponent()
{
    nameLabel.removeMouseListener (this);
    countLabel.removeMouseListener (this);

    if (auto* t = tag.get())
        t->removeChangeListener (this);

    if (auto* grid = tagGrit.get())
    {
        grid->getTagSelection().removeChangeListener (this);
        grid->getSelectionCounts().removeChangeListener (this);
    }

    if (auto* m = model.get())
        m->getResults().getSelectedItemSet().removeChangeListener (this);
}

Tag* TagListComponent::getTag() const
{
    return tag.get();
}

bool TagListComponent::isInFilter() const
{
    auto* t = tag.get();
    return t != nullptr && tagGrit.get() != nullptr && tagFilter->isSelected (t->getId());
}

//==============================================================================
void TagListComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (tag.get() != nullptr)
        refresh (source);
}

// The source decides what is updated: the tag renews icon, name and counts, the selected results
// only the icon, and the selection counts only the numbers. A change of the tag filter needs just
// the repaint, because paint asks isInFilter itself.
void TagListComponent::refresh (juce::ChangeBroadcaster* source)
{
    auto* t = tag.get();

    if (t == nullptr)
        return;

    auto* grid = tagGrit.get();
    auto* m = model.get();
    const bool fromTag = source == static_cast<juce::ChangeBroadcaster*> (t);

    if (fromTag || (m != nullptr && source == &m->getResults().getSelectedItemSet()))
        assignButton.setIcon (t->getCheckStateIconName());

    if (fromTag)
        shownName = t->getName();

    if (grid != nullptr && (fromTag || source == &grid->getSelectionCounts()))
    {
        // A tag on 3 of the results and 12 files in the library reads "3/12"; with 0 in the
        // results the cell is drawn at half opacity.
        const int inResults = grid->getSelectionCounts().getCount (t->getId());
        const int inLibrary = grid->getAllCounts().getCount (t->getId());
        const auto text = juce::String (inResults) + "/" + juce::String (inLibrary);
        countLabel.setText (text, juce::dontSendNotification);
        countLabel.setTooltip (text);
        setAlpha (inResults != 0 ? 1.0f : 0.5f);
    }

    repaint();
}

//==============================================================================
void TagListComponent::mouseDrag (const juce::MouseEvent& e)
{
    auto* t = tag.get();

    if (t == nullptr || ! e.mods.isLeftButtonDown() || e.getDistanceFromDragStart() < 1)
        return;

    GrandelTreeItemDragAndDropComponent::getInstance()->startDragFrom (this, e.mods, [t] (auto& payload) { payload.addObject (t); });
}

void TagListComponent::mouseUp (const juce::MouseEvent& e)
{
    auto* t = tag.get();

    // This is the counterpart of the limit in mouseDrag: a press released a pixel or more from its
    // start does not count as a click.
    if (t == nullptr || tagGrit.get() == nullptr || e.getDistanceFromDragStart() >= 1)
        return;

    const auto& mods = e.mods;
    const int id = t->getId();

    // With tags 3 and 7 in the filter, a modified click on 7 leaves 3, and one on 5 gives 3, 7 and
    // 5. A plain click on 5 leaves 5 alone, also when it was already selected, so taking a tag out
    // by its own cell needs a modifier or another button.
    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isCommandDown()
        || mods.isRightButtonDown() || mods.isMiddleButtonDown())
    {
        if (tagFilter->isSelected (id))
            tagFilter->deselect (id);
        else
            tagFilter->addToSelection (id);
    }
    else
    {
        tagFilter->selectOnly (id);
    }
}

void TagListComponent::paint (juce::Graphics& g)
{
    auto& look = *TarrowLook::getInstance();

    if (tag.get() != nullptr)
    {
        g.fillAll (look.darkColour);

        if (isInFilter())
            g.fillAll (look.accentColour);
        else
            look.fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), look.baseColour, 0.0f);
    }

    look.drawPanel (g, getLocalBounds().toFloat(), 10.0f, 0.0f);
}

void TagListComponent::paintOverChildren (juce::Graphics& g)
{
    paintDropZones (g);
}

void TagListComponent::resized()
{
    const int u = TarrowLook::getInstance()->unitSize;
    countLabel.setBounds (0, 0, 3 * u, u);
    assignButton.setBounds (getWidth() - u, 0, u, u);
    // With u = 20 and a width of 200 the name spans 60 to 180; in a cell narrower than four units
    // its width is 0.
    nameLabel.setBounds (3 * u, 0, juce::jmax (0, getWidth() - u - 3 * u), u);
}

//==============================================================================
bool TagListComponent::isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload)
{
    auto* t = tag.get();

    if (payload == nullptr || t == nullptr)
        return false;

    // The cell's own tag coming back is no reason to accept, since a tag cannot trade places with
    // itself.
    if (payload->getNumTags() > 0 && payload->getFirstTag() != t)
        return true;

    return ! payload->getTaggedItemSources().isEmpty();
}

void TagListComponent::payloadDropped (int, int, GrandelTreeItemDragAndDropComponent* payload)
{
    auto* t = tag.get();
    auto* m = model.get();

    if (payload == nullptr || t == nullptr || m == nullptr)
        return;

    // Tagged item sources take precedence over tags: once there are some, the method returns
    // without trading places, even if no item could be made.
    const auto sources = payload->getTaggedItemSources();

    if (! sources.isEmpty())
    {
        // The item made here only supplies name, type and path for the import and is deleted at
        // the end of this block.
        std::unique_ptr<SimpleTaggedItem> made (sources.getFirst()->createTaggedItem());

        if (made != nullptr)
            m->importFile (made->getName(), made->getType(), made->getFile().getFullPathName(), { t->getId() });

        return;
    }

    auto* dragged = payload->getFirstTag();

    if (! payload->getAudioItems().isEmpty() || dragged == nullptr || dragged == t)
        return;

    // The two tags trade their places in the grid; each keeps its id, name and files.
    Tag::flip (*dragged, *t, MorvHistory::findForComponent (this));
}

bool TagListComponent::acceptsDroppedFile (const juce::File& file)
{
    // Folders pass as well, since exists() is true for both files and folders.
    return file.exists();
}

void TagListComponent::filesDropped (const juce::StringArray& files, int, int)
{
    auto* t = tag.get();
    auto* m = model.get();

    if (t == nullptr || m == nullptr)
        return;

    const auto taken = checkDroppedFiles (files);

    // The whole drop goes to the model in one call, with this tag's id as the only tag.
    if (! taken.isEmpty())
        m->addFiles (taken, { t->getId() });
}

//==============================================================================
void TagListComponent::labelTextChanged (juce::Label* label)
{
    auto* t = tag.get();

    if (label != &nameLabel || t == nullptr)
        return;

    // Typing " Snare " over "Kick" gives "Snare". If the tag already took the typed text, it is
    // first set back to "Kick", so the undoable step runs from "Kick" to "Snare".
    const auto newName = nameLabel.getText().trim();

    // The label also hands the edit to the tag itself, perhaps before this: the step's old
    // values are those the cell showed before the edit, whichever listener ran first.
    if (t->getName() != shownName)
        t->setName (shownName);

    // A name of spaces alone names nothing: the tag keeps its name.
    if (newName.isEmpty())
    {
        nameLabel.setText (shownName, juce::dontSendNotification);
        return;
    }

    MorvHistory::findForComponentAndBeginTransaction ("rename tag", this);
    Tag renamed (*t);
    renamed.setName (newName, false);
    MorvHistory::performForComponent (new Tag::UndoableChange (*t, renamed), this);
    // Read back from the tag instead of copied from newName, so the next rename starts from the
    // name the tag really holds.
    shownName = t->getName();
}

void TagListComponent::buttonClicked (juce::Button* button)
{
    // The icon is not touched here; refresh sets it when the tag or the selected results broadcast
    // a change.
    if (auto* t = tag.get(); t != nullptr && button == &assignButton)
        t->toggleAssignment();
}
