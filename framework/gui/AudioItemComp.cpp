/*
 * Runs one row of an item list: selection by mouse and arrow keys, removal, mute and solo,
 * dragging and a context menu. The rows hold their item and lists weakly and look them up again at
 * each event, because these may go while the row stands. The row keeps no selected flag of its
 * own: getSelection picks the set that applies, the mouse and key handlers change that set, and
 * its change message comes back to repaint the row and move the focus. Removing, duplicating and
 * inserting pass a MorvHistory along, with a transaction begun first.
 */
#include "AudioItemComp.h"
#include "AudioItem.h"
#include "AudioItemList.h"
#include "DialogService.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "IconButton.h"
#include "List.h"
#include "ListComp.h"
#include "MorvHistory.h"
#include "MorvSingleton.h"
#include "MuteSoloButton.h"
#include "NamableObjectLabel.h"
#include "ParameterSlider.h"
#include "SVGIcon.h"
#include "TarrowLook.h"

namespace
{
    /** The selection of rows whose item has no list. Items are held in it by plain pointers,
        as in any SelectedItemSet, so it also keeps weak references and drops items that
        have gone before anyone looks at it. */
    class SharedSelection : public juce::SelectedItemSet<ListItem*>,
                            public juce::DeletedAtShutdown,
                            public MorvSingleton<SharedSelection>
    {
    public:
        SharedSelection() = default;
        ~SharedSelection() override = default;

        static SharedSelection& get()                    { return *getInstance(); }

        /** Deselects the items that have gone. */
        void dropGoneItems()
        {
            for (int i = alive.size(); --i >= 0;)
                if (alive.getReference (i).get() == nullptr && i < getNumSelected())
                    deselect (getSelectedItem (i));
        }

        // The set tells of an item after adding it and before removing it; the weak
        // references are kept at the same positions.
        void itemSelected (ListItem* item) override      { alive.add (item); }
        void itemDeselected (ListItem* item) override    { alive.remove (getItemArray().indexOf (item)); }

    private:
        juce::Array<juce::WeakReference<ListItem>> alive;
    };

    juce::ChangeBroadcaster* broadcasterOf (ListItem* item)
    {
        return item != nullptr ? static_cast<juce::ChangeBroadcaster*> (item) : nullptr;
    }
}

//==============================================================================
AudioItemCompLight::AudioItemCompLight (ListItem* shown)
    : item (shown)
{
    SharedSelection::get();
    setComponentID ("AudioItem");

    if (auto* b = broadcasterOf (shown))
        b->addChangeListener (this);

    setWantsKeyboardFocus (true);

    label = std::make_unique<NamableObjectLabel> (shown);
    addAndMakeVisible (*label);
    // Clicks on the label go to the label, not to the row beneath it; listening to it lets a click
    // on the name select the row.
    label->addMouseListener (this, false);
    label->setWantsKeyboardFocus (false);
    label->setJustificationType (juce::Justification::centred);

    deleteButton = std::make_unique<IconButton> ("delete");
    deleteButton->setComponentID ("Delete");
    addAndMakeVisible (*deleteButton);
    deleteButton->addListener (this);

    // Kept from construction on, even if the item later moves to another list, so that the
    // destructor takes the listener off the same selection it was added to here.
    if (shown != nullptr)
        homeList = shown->getOwnerList();

    if (auto* home = homeList.get())
        home->getSelectedItems().addChangeListener (this);
}

AudioItemCompLight::~AudioItemCompLight()
{
    if (auto* b = broadcasterOf (item.get()))
        b->removeChangeListener (this);

    if (auto* home = homeList.get())
        home->getSelectedItems().removeChangeListener (this);

    stopListeningToViewList();

    deleteButton->removeListener (this);
    label->removeMouseListener (this);
    deleteButton.reset();
    label.reset();
}

ListItem* AudioItemCompLight::getListItem() const
{
    return item.get();
}

// The shown list comes first, then the item's present owner, then the list it had when the row was
// made, and the shared set last. A row inside a ListComp therefore works on the selection of the
// list on view, even when its item is owned by another.
juce::SelectedItemSet<ListItem*>& AudioItemCompLight::getSelection()
{
    if (auto* view = viewList.get())
        return view->getSelectedItems();

    if (auto* i = item.get())
        if (auto* owner = i->getOwnerList())
            return owner->getSelectedItems();

    if (auto* home = homeList.get())
        return home->getSelectedItems();

    auto& shared = SharedSelection::get();
    shared.dropGoneItems();
    return shared;
}

bool AudioItemCompLight::isSelected()
{
    auto* i = item.get();
    return i != nullptr && getSelection().isSelected (i);
}

// The set keeps its items in the order they were added, so the last one is the latest choice. With
// B selected and then A added, A is the last whatever their places in the list.
bool AudioItemCompLight::isLastSelected()
{
    auto* i = item.get();
    auto& selection = getSelection();
    return i != nullptr && selection.getNumSelected() > 0
        && selection.getSelectedItem (selection.getNumSelected() - 1) == i;
}

ListItem* AudioItemCompLight::getPreviousItem()
{
    auto* i = item.get();

    if (i == nullptr)
        return nullptr;

    if (auto* view = viewList.get())
    {
        const int count = view->getNumItems();
        // Adding count keeps the sum from going below zero, since % in C++ keeps the sign. With 4
        // items, index 0 gives (4 + 0 - 1) % 4 = 3, the last item.
        return count > 0 ? view->getItem ((count + view->indexOf (i) - 1) % count) : nullptr;
    }

    return i->getPreviousInList();
}

ListItem* AudioItemCompLight::getNextItem()
{
    auto* i = item.get();

    if (i == nullptr)
        return nullptr;

    if (auto* view = viewList.get())
    {
        const int count = view->getNumItems();
        // Wraps at the end: with 4 items, index 3 gives 4 % 4 = 0. A single item is its own
        // neighbour.
        return count > 0 ? view->getItem ((view->indexOf (i) + 1) % count) : nullptr;
    }

    return i->getNextInList();
}

void AudioItemCompLight::setViewList (ListReadInterface* list)
{
    // The same list with viewSelection set means the row is already listening. The same list
    // without it goes on, to start listening again.
    if (list == viewList.get() && (list == nullptr || viewSelection != nullptr))
        return;

    // Has to run before viewList is replaced: it asks the old list whether the plain pointer
    // viewSelection may still be used.
    stopListeningToViewList();
    viewList = list;

    if (list != nullptr)
    {
        viewSelection = &list->getSelectedItems();
        viewSelection->addChangeListener (this);
        // Called by hand because the selection sends nothing when a listener joins. A row that
        // appears for an item already selected last can take the focus at once.
        changeListenerCallback (viewSelection);
    }
}

ListReadInterface* AudioItemCompLight::getViewList() const
{
    return viewList.get();
}

void AudioItemCompLight::stopListeningToViewList()
{
    // The selection belongs to the view list: it is gone with it.
    if (viewList.get() != nullptr && viewSelection != nullptr)
        viewSelection->removeChangeListener (this);

    viewSelection = nullptr;
}

// Deselecting first matters when the item is already selected: adding it again would leave it in
// its old place, while this puts it at the end. With A, B, C selected, Ctrl and A give B, C, A,
// which makes A the last selected.
void AudioItemCompLight::selectWithModifiers (ListItem* toSelect, juce::ModifierKeys modifiers)
{
    if (toSelect == nullptr)
        return;

    auto& selection = getSelection();
    selection.deselect (toSelect);

    if (modifiers.isShiftDown() || modifiers.isCtrlDown())
        selection.addToSelection (toSelect);
    else
        selection.selectOnly (toSelect);
}

//==============================================================================
bool AudioItemCompLight::isOnParameterSlider (const juce::MouseEvent& event) const
{
    // Starts at the component that was really pressed and climbs to the row, so a part inside a
    // slider, such as its text box, counts as the slider.
    for (auto* c = event.originalComponent; c != nullptr && c != this; c = c->getParentComponent())
        if (dynamic_cast<const ParameterSlider*> (c) != nullptr)
            return true;

    return false;
}

// A row set not to intercept clicks can still hear of those on its label, through the listener
// added in the constructor. The mouse handlers ask here so that they leave them alone.
bool AudioItemCompLight::takesClicks() const
{
    bool self = true, children = true;
    getInterceptsMouseClicks (self, children);
    return self;
}

bool AudioItemCompLight::hasMoved (const juce::MouseEvent& event)
{
    // The distance is rounded to whole pixels: a press that drifts by 0.4 is still a click, one
    // that drifts by 0.6 has moved.
    return juce::roundToInt (event.position.getDistanceFrom (event.mouseDownPosition)) != 0;
}

void AudioItemCompLight::mouseDown (const juce::MouseEvent& event)
{
    if (! takesClicks())
        return;

    if (isOnParameterSlider (event))
    {
        // The selection is not touched yet. With true stored, mouseUp makes the choice, and only
        // if the mouse has not moved, so turning a slider leaves the selection as it was.
        mouseDownResult = true;
        return;
    }

    auto* i = item.get();

    // For an item not yet selected this selects at once and answers false. For one already
    // selected it answers true, unless the press asks for a popup menu, and the change waits for
    // mouseUp; several selected rows can thus be dragged without the press reducing them to one.
    if (i != nullptr && i->getOwnerList() != nullptr)
        mouseDownResult = getSelection().addToSelectionOnMouseDown (i, event.mods);
}

void AudioItemCompLight::mouseUp (const juce::MouseEvent& event)
{
    if (! takesClicks())
        return;

    // A Ctrl click on a slider is left to the slider and does not toggle the row.
    if (isOnParameterSlider (event) && event.mods.isCtrlDown())
        return;

    auto* i = item.get();

    if (i == nullptr || i->getOwnerList() == nullptr || hasMoved (event))
        return;

    auto& selection = getSelection();

    // Shift selects a range when the press itself has just added this item: it is then the last in
    // the set, and the one before it is the other end. With index 1 selected, a Shift click on
    // index 4 adds 2 and 3 as well.
    if (! mouseDownResult && event.mods.isShiftDown() && selection.getNumSelected() >= 2)
    {
        // Both ends are read before the loop, because selectWithModifiers reorders the set as it
        // goes.
        const int n = selection.getNumSelected();
        const int last = selection.getSelectedItem (n - 1)->getIndexInList();
        const int secondLast = selection.getSelectedItem (n - 2)->getIndexInList();

        if (auto* home = homeList.get())
            for (int index = juce::jmin (last, secondLast); index <= juce::jmax (last, secondLast); ++index)
                if (index >= 0)
                    selectWithModifiers (home->getItem (index), event.mods);
    }

    // Does something only when mouseDownResult is true, that is, when the press left the choice to
    // the release. It is told that nothing was dragged, since a moved mouse has already returned
    // above.
    selection.addToSelectionOnMouseUp (i, event.mods, false, mouseDownResult);

    // Moves the clicked item to the end of the set. After a range chosen upwards, from index 4 to
    // a click on index 1, the loop ends with 4 as the last; this makes it 1 again, so the arrow
    // keys go on from the clicked row.
    if (selection.isSelected (i) && ! isLastSelected())
    {
        selection.deselect (i);
        selection.addToSelection (i);
    }
}

// Also called when a component further up changes its parent; setViewList then finds the same list
// and does nothing. Only a direct ListComp parent counts as the view.
void AudioItemCompLight::parentHierarchyChanged()
{
    if (auto* comp = dynamic_cast<ListComp*> (getParentComponent()))
        setViewList (comp->getList());
    else
    {
        // Comes before viewList is cleared, or the listener would stay on the selection of a list
        // that is still alive.
        stopListeningToViewList();
        viewList = nullptr;
    }
}

void AudioItemCompLight::paintHighlight (juce::Graphics& g)
{
    if (! isSelected())
        return;

    // Half strength marks the last selected row, a quarter the other selected ones.
    g.setColour (TarrowLook::getInstance()->accentColour.withAlpha (isLastSelected() ? 0.5f : 0.25f));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

void AudioItemCompLight::paint (juce::Graphics& g)
{
    paintHighlight (g);
}

void AudioItemCompLight::paintOverChildren (juce::Graphics&)
{
}

bool AudioItemCompLight::keyPressed (const juce::KeyPress& key)
{
    auto* comp = dynamic_cast<ListComp*> (getParentComponent());
    auto* i = item.get();

    // Answering false hands the key on to the parent component, here and for keys other than the
    // two arrows below.
    if (comp == nullptr || i == nullptr)
        return false;

    auto& selection = getSelection();
    auto* owner = i->getOwnerList();

    if (selection.getNumSelected() == 0 && (owner == nullptr || owner->getNumItems() == 0))
        return false;

    // The arrows follow the layout: left and right in a row, up and down otherwise.
    const bool sideBySide = comp->getOrientation() == ContentSizedComponent::row;
    const int previousKey = sideBySide ? juce::KeyPress::leftKey : juce::KeyPress::upKey;
    const int nextKey     = sideBySide ? juce::KeyPress::rightKey : juce::KeyPress::downKey;

    ListItem* target = nullptr;

    if (key.getKeyCode() == previousKey)
        target = getPreviousItem();
    else if (key.getKeyCode() == nextKey)
        target = getNextItem();
    else
        return false;

    // Only the selection changes here. The focus follows when the target's own row hears of the
    // change in changeListenerCallback, so the next arrow key goes to that row. A null target is
    // ignored, but the key still counts as used.
    selectWithModifiers (target, key.getModifiers());
    return true;
}

void AudioItemCompLight::resized()
{
    const int w = getWidth(), h = getHeight();
    // The button is a square as high as the row: at 200 by 20 the label gets 180 and the button
    // starts at x = 180.
    label->setBounds (0, 0, w - h, h);
    deleteButton->setBounds (w - h, 0, h, h);
}

void AudioItemCompLight::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the last selected row takes the focus, so that the arrow keys go on from there.
    if (getWantsKeyboardFocus() && juce::Component::getCurrentlyModalComponent() != this
         && source == &getSelection() && isLastSelected() && isShowing())
        grabKeyboardFocus();

    // A change of the item itself, which is also listened to, skips the focus step and ends here.
    repaint();
}

void AudioItemCompLight::buttonClicked (juce::Button* button)
{
    if (button != deleteButton.get())
        return;

    auto* i = item.get();

    if (i == nullptr || ! i->canBeRemoved())
        return;

    // The transaction is begun before the move, so the removal does not join the edits made
    // earlier.
    auto* history = MorvHistory::findForComponentAndBeginTransaction ("remove " + getName(), this);
    i->moveToTrash (history);
}

//==============================================================================
AudioItemComp::AudioItemComp (AudioItem* shown)
    : AudioItemCompLight (shown),
      GrandelDragAndDropTarget (this),
      dropBefore ("drop before", {}),
      dropAfter ("drop after", {}),
      audioItem (shown),
      itemList (shown != nullptr ? shown->getOwningList() : nullptr)
{
    muteButton = std::make_unique<MuteButton> (shown);
    soloButton = std::make_unique<SoloButton> (shown);
    addAndMakeVisible (*muteButton);
    addAndMakeVisible (*soloButton);

    if (shown != nullptr)
        shown->listenToComponent (this);

    addDropZone (dropBefore);
    addDropZone (dropAfter);

    muteButton->addListener (this);
    soloButton->addListener (this);
}

AudioItemComp::~AudioItemComp()
{
    if (auto* i = audioItem.get())
        i->stopListeningToComponent (this);

    // Members are destroyed before base classes, so the zones are taken out of the drop target
    // base while they still exist.
    removeDropZone (dropBefore);
    removeDropZone (dropAfter);

    muteButton->removeListener (this);
    soloButton->removeListener (this);
    muteButton.reset();
    soloButton.reset();
}

AudioItem* AudioItemComp::getItem() const
{
    return audioItem.get();
}

AudioItemList* AudioItemComp::getItemList() const
{
    return itemList.get();
}

// The list, when there is one, decides instead of the item alone. A null item gives false, so
// callers may use the item without a check of their own once this has answered true.
bool AudioItemComp::canRemoveItem() const
{
    auto* i = audioItem.get();

    if (i == nullptr)
        return false;

    if (auto* list = itemList.get())
        return list->canBeRemoved (i);

    return i->canBeRemoved();
}

//==============================================================================
void AudioItemComp::resized()
{
    const int w = getWidth(), h = getHeight();
    // The lower zone takes the odd pixel: at a height of 21 the zones are 10 and 11 high, with no
    // gap between them.
    dropBefore.area = { 0, 0, w, h / 2 };
    dropAfter.area = { 0, h / 2, w, h - h / 2 };
    muteButton->setBounds (0, 0, h, h);
    soloButton->setBounds (h, 0, h, h);
    // Three squares are taken off the width, two before the label and one after: at 200 by 20 it
    // runs from x = 40 to 180.
    label->setBounds (2 * h, 0, w - 3 * h, h);
    deleteButton->setBounds (w - h, 0, h, h);
}

void AudioItemComp::paint (juce::Graphics& g)
{
    if (audioItem.get() != nullptr)
        paintHighlight (g);
}

void AudioItemComp::paintOverChildren (juce::Graphics& g)
{
    paintDropZones (g);
}

void AudioItemComp::buttonClicked (juce::Button* button)
{
    auto* i = audioItem.get();

    if (button == muteButton.get() || button == soloButton.get())
    {
        auto* list = itemList.get();

        // Only a selected row passes its item's state on to the list; for any other row the click
        // ends here.
        if (i == nullptr || list == nullptr || ! isSelected())
            return;

        if (button == muteButton.get())
            list->setMutedAll (i->isMuted());
        else
            list->setSoloedAll (i->isSoloed());

        return;
    }

    if (button == deleteButton.get())
    {
        // The same check as the menu's: a list that must keep an item keeps its last one.
        if (! canRemoveItem())
            return;

        i->moveToTrash (MorvHistory::findForComponentAndBeginTransaction ("remove", this));
        return;
    }

    // The delete button never gets this far, so the base class's own check and transaction are not
    // run on top of those above.
    AudioItemCompLight::buttonClicked (button);
}

//==============================================================================
void AudioItemComp::mouseDrag (const juce::MouseEvent& event)
{
    auto* i = audioItem.get();

    if (i == nullptr || isOnParameterSlider (event) || ! hasMoved (event))
        return;

    GrandelTreeItemDragAndDropComponent::getInstance()->startDragFrom (this, event.mods, [this, i] (auto& payload)
    {
        // This is the history of the row where the drag starts. A drop on a row sets it again, to
        // the one found for that row, before its item handles the drop.
        payload.setDropHistory (MorvHistory::findForComponent (this));
        payload.addAudioItem (i);
    });
}

bool AudioItemComp::isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload)
{
    auto* i = audioItem.get();

    if (payload == nullptr || i == nullptr)
        return false;

    // Set before the item is asked, so that the payload already names this row during the item's
    // test.
    payload->setComponentUnderDrag (this);
    return i->isInterestedInDrag (payload);
}

void AudioItemComp::payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload)
{
    auto* i = audioItem.get();

    if (payload == nullptr || i == nullptr)
        return;

    payload->setDropHistory (MorvHistory::findForComponent (this));
    i->itemDropped (x, y, payload);
}

void AudioItemComp::positionHook (int x, int y)
{
    if (auto* i = audioItem.get())
        i->dragPositionHook (x, y);
}

//==============================================================================
void AudioItemComp::fillContextMenu (juce::PopupMenu& menu, int baseId)
{
    auto* i = audioItem.get();

    if (i == nullptr)
        return;

    auto* look = TarrowLook::getInstance();
    auto icon = [look] (const char* name)
    {
        return createSpriteDrawable (SVGIcon::getInstance(), name, (float) look->unitSize, look->whiteColour);
    };

    if (i->canBeRemoved())
    {
        auto* list = itemList.get();
        // A list that must keep an item needs more than one for removal: with 1 item the entry is
        // greyed, with 2 it is enabled. Other lists may give up their only item.
        const bool enabled = list == nullptr || list->getNumItems() > (list->isItemRequired() ? 1 : 0);

        juce::PopupMenu::Item remove ("remove");
        // The ids shown are shifted by baseId, while handleContextMenuResult compares plain ones.
        // A caller that fills the menu with a base other than 0 has to subtract it before passing
        // the result on.
        remove.setID (baseId + removeId).setEnabled (enabled).setImage (icon ("delete"));
        menu.addItem (std::move (remove));
    }

    juce::PopupMenu::Item duplicate ("duplicate");
    duplicate.setID (baseId + duplicateId).setImage (icon ("duplicate"));
    menu.addItem (std::move (duplicate));

    menu.addSectionHeader ("insert new");

    juce::PopupMenu::Item before ("before");
    before.setID (baseId + beforeId).setImage (icon ("top"));
    menu.addItem (std::move (before));

    juce::PopupMenu::Item after ("after");
    after.setID (baseId + afterId).setImage (icon ("bottom"));
    menu.addItem (std::move (after));
}

void AudioItemComp::handleContextMenuResult (int id)
{
    auto* i = audioItem.get();

    if (i == nullptr)
        return;

    // May be null: the actions below still run then, without a transaction and with a null history
    // passed on.
    auto* history = MorvHistory::findForComponent (this);

    switch (id)
    {
        case removeId:
            // The answer may come late: the list may have changed since the menu was shown.
            if (! canRemoveItem())
                return;

            if (history != nullptr)
                history->beginNewTransaction ("remove " + i->getName());

            i->moveToTrash (history);
            break;

        case duplicateId:
            if (history != nullptr)
                history->beginNewTransaction ("duplicate " + i->getName());

            i->createCopy (itemList.get(), history);
            break;

        case beforeId:
        case afterId:
        {
            auto* list = i->getOwnerList();

            if (list == nullptr)
                return;

            if (history != nullptr)
                history->beginNewTransaction ("insert item");

            // The place is worked out before the new item joins the list. For an item at index 2,
            // "before" gives 2, which pushes it down, and "after" gives 3.
            const int index = list->indexOf (i) + (id == afterId ? 1 : 0);

            // The move is recorded with the addition, so that a redo puts the new item back
            // where it was inserted rather than at the end.
            if (auto* added = list->addNewItem (history))
                added->setOwnerList (list, index, history);

            break;
        }

        default:
            break;
    }
}

void AudioItemComp::showContextMenu()
{
    juce::PopupMenu menu;
    fillContextMenu (menu, 0);

    // The menu answers later, when the row may have been deleted; the safe pointer is then null
    // and the answer is dropped.
    juce::Component::SafePointer<AudioItemComp> self (this);
    DialogService::getCurrent().showMenu (std::move (menu), juce::PopupMenu::Options().withMousePosition(),
                                          [self] (int result)
                                          {
                                              if (auto* row = self.getComponent())
                                                  row->handleContextMenuResult (result);
                                          });
}
