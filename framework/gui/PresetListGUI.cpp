/*
 * Runs a preset bar: buttons that step through, load, save and pick the presets of a list, a row
 * of snapshots, and a button that takes or manages snapshots. Clicks, menu answers and drops end
 * in calls on the list, and those that bring in another preset pass along the undo history looked
 * up for the bar at that moment. Change messages from the list and from the history the bar
 * listens to meet in one refresh, which sets the button states and lays the bar out again. With a
 * null list the handlers return early.
 */
#include "PresetListGUI.h"
#include "SnapshotListGUI.h"
#include "PresetListBase.h"
#include "MorvHistory.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "DialogService.h"
#include "SVGIcon.h"
#include "TarrowLook.h"
#include "Translate.h"

namespace
{
    /** The snapshot's state as the current preset's: without the time it was taken. */
    bool snapshotHoldsPreset (const Preset& snapshot, const Preset& current)
    {
        // Both arguments are const, so the attributes come off local copies. The name goes from
        // the current preset's copy only, the time from the snapshot's copy only.
        Preset a (snapshot), b (current);
        a.removeAttribute ("time");
        b.removeAttribute ("presetName");
        return a.isEquivalentTo (b);
    }
}

PresetListGUI::PresetListGUI (PresetListBase* presetList)
    : GrandelDragAndDropTarget (this),
      list (presetList)
{
    nameButton.setButtonText (presetList != nullptr ? presetList->getPresetDisplayName() : juce::String());
    setComponentID ("PresetListGUI");

    if (presetList != nullptr)
        presetList->addChangeListener (this);

    snapshotList = std::make_unique<SnapshotListGUI> (presetList);
    addAndMakeVisible (*snapshotList);
    snapshotList->addComponentListener (this);

    auto* texts = Translate::getInstance();
    const struct { juce::Component* control; const char* id; const char* key; } controls[] =
    {
        { &nextButton,     "PresetNext",     "next" },
        { &previousButton, "PresetPrev",     "prev" },
        { &loadButton,     "PresetLoad",     "load" },
        { &saveButton,     "PresetSave",     "save" },
        { &nameButton,     "PresetBrowser",  "choose" },
        { &snapshotButton, "SnapShotButton", "snapshot" },
    };

    for (auto& c : controls)
    {
        c.control->setComponentID (c.id);

        // Only controls that can hold a tooltip get one; the cast gives null for the others, which
        // still receive their component ID.
        if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (c.control))
            client->setTooltip (texts->translateText ("PresetList", c.key));
    }

    // The snapshot button is left out on purpose: it is served by mouseUp, which can tell left
    // from right, while buttonClicked gets no mouse event.
    for (juce::Button* b : { static_cast<juce::Button*> (&nextButton), static_cast<juce::Button*> (&previousButton),
                             static_cast<juce::Button*> (&loadButton), static_cast<juce::Button*> (&saveButton),
                             static_cast<juce::Button*> (&nameButton) })
    {
        addAndMakeVisible (b);
        b->addListener (this);
    }

    // Drags start from the name and snapshot buttons too; the snapshot button acts on
    // mouse-up (left: take a snapshot, right: the menu).
    nameButton.addMouseListener (this, true);
    snapshotButton.addMouseListener (this, true);
    addAndMakeVisible (snapshotButton);

    // Sets the first button states and layout without waiting for a change message. The snapshot
    // row must exist by now, because the layout dereferences it.
    changeListenerCallback (nullptr);
}

PresetListGUI::~PresetListGUI()
{
    // Stays null until parentHierarchyChanged has found a history, so a bar that never had one
    // skips this.
    if (auto* h = history.get())
        h->removeChangeListener (this);

    if (auto* l = list.get())
        l->removeChangeListener (this);

    for (juce::Button* b : { static_cast<juce::Button*> (&nextButton), static_cast<juce::Button*> (&previousButton),
                             static_cast<juce::Button*> (&loadButton), static_cast<juce::Button*> (&saveButton),
                             static_cast<juce::Button*> (&nameButton) })
        b->removeListener (this);

    nameButton.removeMouseListener (this);
    snapshotButton.removeMouseListener (this);
    // The listener goes before the row is destroyed, so that its destruction cannot call back into
    // a half-destroyed bar.
    snapshotList->removeComponentListener (this);
    snapshotList.reset();
}

PresetListBase* PresetListGUI::getPresetList() const
{
    return list.get();
}

MorvHistory* PresetListGUI::getHistory() const
{
    return history.get();
}

//==============================================================================
void PresetListGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* l = list.get();

    if (l == nullptr)
        return;

    // The broadcaster is ignored and everything is read afresh from the list, which is why the
    // constructor may pass null.
    nextButton.setActive (l->hasNext());
    previousButton.setActive (l->hasPrevious());

    nameButton.setButtonText (l->getPresetDisplayName());
    // Half transparent marks a current state that no longer matches the last file.
    nameButton.setAlpha (l->matchesLastFile() ? 1.0f : 0.5f);

    const bool hasSource = l->getPresetSource() != nullptr;
    // Visibility must be settled before the layout below, which reads it from the save button to
    // decide how many squares to reserve.
    saveButton.setVisible (hasSource);
    snapshotButton.setVisible (hasSource);

    resized();
}

void PresetListGUI::resized()
{
    // Resizing the row in here reports back through componentMovedOrResized at once; the flag
    // stops that from starting a second layout inside this one, and is restored on every way out.
    const juce::ScopedValueSetter<bool> busy (layingOut, true);
    const int w = getWidth(), h = getHeight();

    // The row squares its buttons to its height first, which may change its own width.
    if (snapshotList->getHeight() != h)
        snapshotList->setSize (snapshotList->getWidth(), h);

    const bool withSave = saveButton.isVisible();
    // Bars of 220 pixels or less give the row no width, which also hides it; so does a row without
    // content.
    const int s = w > 220 ? snapshotList->getContentLength() : 0;
    int x = 0;

    auto place = [&x, h] (juce::Component& c, int width)
    {
        c.setBounds (x, 0, width, h);
        x += width;
    };

    place (loadButton, h);
    place (previousButton, h);
    // The name takes what the square buttons and the row leave over, never less than 0. With w
    // 400, h 20, s 60 and a source: 400 - 5 * 20 - 60 = 240, so the name spans 40 to 280, next
    // follows to 300, save to 320, the row to 380 and the snapshot button to 400.
    place (nameButton, juce::jmax (0, w - h * (withSave ? 5 : 3) - s));
    place (nextButton, h);

    if (withSave)
        place (saveButton, h);

    // The row keeps its place after next (or save) whenever there is room for it, so that
    // snapshots read with the list can be recalled on a bar without a source.
    snapshotList->setVisible (s > 0);

    if (s > 0)
        place (*snapshotList, s);

    if (withSave)
        place (snapshotButton, h);
}

// Catches the row changing its size by itself, outside a layout of the bar, so that the name
// button gives up or regains the width.
void PresetListGUI::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component == snapshotList.get() && wasResized && ! layingOut)
        resized();
}

//==============================================================================
void PresetListGUI::paint (juce::Graphics& g)
{
    auto* look = TarrowLook::getInstance();
    look->fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), look->baseColour, 5.0f);
}

void PresetListGUI::paintOverChildren (juce::Graphics& g)
{
    // Drawn after the children, so the zones are not hidden behind the buttons that cover the bar.
    paintDropZones (g);
}

//==============================================================================
void PresetListGUI::buttonClicked (juce::Button* button)
{
    auto* l = list.get();

    if (l == nullptr)
        return;

    auto* h = MorvHistory::findForComponent (this);

    if (button == &loadButton)
    {
        // The list begins the transaction "change preset" once a file is chosen.
        l->showOpenPresetDialog (h);
    }
    else if (button == &saveButton)
    {
        l->showSavePresetDialog();
    }
    else if (button == &previousButton || button == &nextButton)
    {
        // The transaction is opened before the list loads, so that what the load records is kept
        // apart from earlier edits. Without a history the load still runs, with null passed on.
        if (h != nullptr)
            h->beginNewTransaction ("change preset");

        if (button == &previousButton)
            l->loadPrevious (h);
        else
            l->loadNext (h);
    }
    else if (button == &nameButton)
    {
        l->showPresetMenu (h);
    }
}

//==============================================================================
bool PresetListGUI::isFromSnapshotButton (const juce::MouseEvent& event) const
{
    // The bar also receives its own mouse events and those of the name button, so the origin has
    // to be checked. Children of the snapshot button count as the button.
    return event.eventComponent == &snapshotButton || snapshotButton.isParentOf (event.eventComponent);
}

void PresetListGUI::mouseUp (const juce::MouseEvent& event)
{
    // A press that turned into a drag of the list takes no snapshot.
    if (! isFromSnapshotButton (event) || event.mouseWasDraggedSinceMouseDown() || list == nullptr)
        return;

    // On mouse-up the modifiers still hold the button being released. Alt with the right button
    // opens the menu in delete mode.
    if (event.mods.isRightButtonDown())
        showSnapshotMenu (event.mods.isAltDown());
    else
        list->storeSnapshot();
}

juce::PopupMenu PresetListGUI::buildSnapshotMenu (bool deleteMode) const
{
    juce::PopupMenu menu;
    auto* l = list.get();

    if (l == nullptr)
        return menu;

    auto* look = TarrowLook::getInstance();
    const auto* current = l->getCurrentPreset();

    // Highest number first: three snapshots are listed as 3, 2, 1, read from indices 2, 1, 0. The
    // number doubles as the item ID and starts at 1, because a menu reports 0 when it is
    // dismissed.
    for (int n = l->getNumSnapshots(); n >= 1; --n)
    {
        const auto* snapshot = l->getSnapshot (n - 1);
        const auto iconName = deleteMode ? "delete" : "snapshot";
        auto icon = createSpriteDrawable (SVGIcon::getInstance(), iconName, (float) look->unitSize, look->whiteColour);

        if (icon != nullptr)
            icon->setName (iconName);

        juce::PopupMenu::Item item (juce::String (n) + ". " + snapshot->getStringAttribute ("time"));
        item.setID (n)
            .setEnabled (true)
            .setTicked (current != nullptr && snapshotHoldsPreset (*snapshot, *current))
            .setImage (std::move (icon));
        menu.addItem (std::move (item));
    }

    menu.addSeparator();
    // This ID must differ from every snapshot number, since the result handler tests for it first.
    menu.addItem (clearSnapshotsId, "clear");
    return menu;
}

void PresetListGUI::showSnapshotMenu (bool deleteMode)
{
    juce::Component::SafePointer<PresetListGUI> self (this);

    // The answer may come after the snapshots changed (one taken, deleted or renumbered
    // meanwhile): it acts on the snapshot that was shown under the chosen number, wherever
    // that one stands by then, or on none when it is gone.
    juce::Array<juce::WeakReference<NamableObject>> shown;

    // Filled in index order before the menu opens, so entry 0 belongs to item 1. The cast is
    // needed because the weak reference takes a non-const pointer.
    if (auto* l = list.get())
        for (int i = 0; i < l->getNumSnapshots(); ++i)
            shown.add (const_cast<Preset*> (l->getSnapshot (i)));

    DialogService::getCurrent().showMenu (buildSnapshotMenu (deleteMode),
                                          juce::PopupMenu::Options().withMousePosition(),
                                          [self, shown, deleteMode] (int result)
                                          {
                                              // Null when the bar was deleted while the menu was
                                              // open.
                                              auto* bar = self.getComponent();

                                              if (bar == nullptr || result <= 0)
                                                  return;

                                              if (result == clearSnapshotsId)
                                              {
                                                  // Clearing refers to no single snapshot, so it skips
                                                  // the lookup below.
                                                  bar->handleSnapshotMenuResult (result, deleteMode);
                                                  return;
                                              }

                                              auto* l = bar->list.get();
                                              auto* chosen = juce::isPositiveAndNotGreaterThan (result, shown.size())
                                                                 ? shown.getReference (result - 1).get() : nullptr;

                                              if (l == nullptr || chosen == nullptr)
                                                  return;

                                              // Example: A, B and C are shown and 3 is chosen,
                                              // which is C. If A is removed meanwhile, C now
                                              // stands at index 1, and 2 is passed on as its
                                              // current number.
                                              const int index = l->indexOfSnapshot (dynamic_cast<Preset*> (chosen));

                                              if (index >= 0)
                                                  bar->handleSnapshotMenuResult (index + 1, deleteMode);
                                          });
}

void PresetListGUI::handleSnapshotMenuResult (int id, bool deleteMode)
{
    auto* l = list.get();

    if (l == nullptr || id <= 0)
        return;

    if (id == clearSnapshotsId)
    {
        l->clearSnapshots();
        return;
    }

    // An id past the last snapshot does nothing.
    if (id > l->getNumSnapshots())
        return;

    if (deleteMode)
    {
        l->removeSnapshot (id - 1);
        return;
    }

    // Only recalling opens a transaction; removing and clearing are handed no history.
    auto* h = MorvHistory::findForComponentAndBeginTransaction ("load snapshot", this);
    l->recallSnapshot (id - 1, h);
}

//==============================================================================
void PresetListGUI::mouseDrag (const juce::MouseEvent& event)
{
    auto* l = list.get();

    // Ignores jitter: a distance of 0.4 pixels rounds to 0 and starts nothing, 0.6 rounds to 1 and
    // starts the drag.
    if (l == nullptr || juce::roundToInt (event.position.getDistanceFrom (event.mouseDownPosition)) == 0)
        return;

    GrandelTreeItemDragAndDropComponent::getInstance()->startDragFrom (this, event.mods, [this, l] (auto& payload)
    {
        // The payload carries the history found for this bar together with the list itself.
        payload.setDropHistory (MorvHistory::findForComponent (this));
        payload.addObject (l);
    });
}

bool PresetListGUI::isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload)
{
    // Matching on the list's own type keeps presets of another type from being accepted here.
    auto* l = list.get();
    return payload != nullptr && l != nullptr && payload->hasItemOfType (l->getType());
}

void PresetListGUI::payloadDropped (int, int, GrandelTreeItemDragAndDropComponent* payload)
{
    auto* l = list.get();

    if (payload == nullptr || l == nullptr)
        return;

    const auto file = payload->getItemDataOfType (l->getType());

    // Checked before the transaction begins, so a drop without a file leaves no empty undo step.
    if (file.getFullPathName().isEmpty())
        return;

    auto* h = MorvHistory::findForComponentAndBeginTransaction ("load preset", this);
    l->applyPresetFile (file, h, 1);
}

//==============================================================================
void PresetListGUI::parentHierarchyChanged()
{
    // Runs on every change of parents, and a bar may get its history only once it is placed in a
    // window. Keeping the first one found avoids registering again on each move; the actions above
    // look theirs up anew each time.
    if (history != nullptr)
        return;

    if (auto* h = MorvHistory::findForComponent (this))
    {
        history = h;
        h->addChangeListener (this);
    }
}
