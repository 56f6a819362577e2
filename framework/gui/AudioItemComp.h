#pragma once

#include <JuceHeader.h>
#include "GrandelDragAndDropTarget.h"

class ListItem;
class List;
class ListReadInterface;
class AudioItem;
class AudioItemList;
class NamableObjectLabel;
class IconButton;
class MuteButton;
class SoloButton;

/** The plain row of a ListItem: its editable name and a delete button, a highlight while the
    item is selected, and the list's selection kept in step with clicks and arrow keys.

    The selection a row works on is that of the ListComp holding it (its view list), else
    that of the item's list, else that of the list the item was in when the row was made, else
    one set shared by every row whose item has no list. Clicks follow the usual rules (Shift
    adds, with a range between the last two selected items; Ctrl toggles; a plain click selects
    the item alone), and the item clicked becomes the last selected.

    Everything is held weakly: once the item or a list has gone the row does nothing with it.
    Message thread only.
*/
class AudioItemCompLight : public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener
{
public:
    explicit AudioItemCompLight (ListItem* item);
    ~AudioItemCompLight() override;

    //==============================================================================
    /** The item shown, or nullptr when it has gone. */
    ListItem* getListItem() const;

    /** The selection the row works on (see the class comment). */
    juce::SelectedItemSet<ListItem*>& getSelection();

    /** The item is in the row's selection. */
    bool isSelected();

    /** The item is the last element of the row's selection. */
    bool isLastSelected();

    /** The item before / after the row's item, wrapping: in the view list when there is one,
        else in the item's list. nullptr when there is none. */
    ListItem* getPreviousItem();
    ListItem* getNextItem();

    /** Works on the selection of list (nothing when it is the current view list). */
    void setViewList (ListReadInterface* list);

    /** The view list, or nullptr. */
    ListReadInterface* getViewList() const;

    /** Takes the item out of the selection, then adds it again with Shift or Ctrl (so that
        it becomes the last selected), else selects it alone. */
    virtual void selectWithModifiers (ListItem* item, juce::ModifierKeys modifiers);

    /** The name label and the delete button. */
    NamableObjectLabel& getLabel() noexcept              { return *label; }
    IconButton& getDeleteButton() noexcept               { return *deleteButton; }

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;

protected:
    /** Fills the row in the accent colour while its item is selected (stronger when it is the
        last selected one). */
    void paintHighlight (juce::Graphics& g);

    /** True when the press or release happened on a parameter slider inside the row. */
    bool isOnParameterSlider (const juce::MouseEvent& event) const;

    /** False while the row is set to ignore mouse clicks. */
    bool takesClicks() const;

    /** The mouse moved from where it was pressed (to the nearest whole pixel). */
    static bool hasMoved (const juce::MouseEvent& event);

    std::unique_ptr<NamableObjectLabel> label;
    std::unique_ptr<IconButton> deleteButton;

private:
    void listenTo (juce::ChangeBroadcaster* broadcaster);
    void stopListeningToViewList();

    juce::WeakReference<ListItem> item;
    juce::WeakReference<List> homeList;
    juce::WeakReference<ListReadInterface> viewList;
    juce::ChangeBroadcaster* viewSelection = nullptr;
    bool mouseDownResult = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemCompLight)
};

//==============================================================================
/** The row of an AudioItem, the component its item list shows: mute and solo buttons before
    the name, the delete button after it, drops in the upper half ("drop before") or the lower
    half ("drop after") handed to the item, drags of the item, and a context menu to remove,
    duplicate or insert items.

    The buttons of a selected row act on the whole selection (mute, solo). A removal, by the
    delete button or the menu, happens only when the item's list allows it
    (AudioItemList::canBeRemoved). The item listens to the row's moves and parent changes
    through AudioItem::listenToComponent, which is safe whichever of the two goes first.
*/
class AudioItemComp : public AudioItemCompLight,
                      public GrandelDragAndDropTarget
{
public:
    /** Ids of the context menu's items, added to the base id given to fillContextMenu. */
    enum MenuIds
    {
        removeId    = 1,
        duplicateId = 4,
        beforeId    = 5,
        afterId     = 6
    };

    explicit AudioItemComp (AudioItem* item);
    ~AudioItemComp() override;

    /** The item shown, or nullptr when it has gone. */
    AudioItem* getItem() const;

    /** The item's list (as it was when the row was made), or nullptr when it has gone. */
    AudioItemList* getItemList() const;

    MuteButton& getMuteButton() noexcept                 { return *muteButton; }
    SoloButton& getSoloButton() noexcept                 { return *soloButton; }
    DropZone& getDropBeforeZone() noexcept               { return dropBefore; }
    DropZone& getDropAfterZone() noexcept                { return dropAfter; }

    //==============================================================================
    /** Adds the row's items (ids baseId + MenuIds), each with its icon. */
    virtual void fillContextMenu (juce::PopupMenu& menu, int baseId);

    /** Carries out a choice of the menu (id without the base; anything else does nothing). */
    virtual void handleContextMenuResult (int id);

    /** Shows the menu of fillContextMenu (base 0) at the mouse through the dialog service and
        hands the answer to handleContextMenuResult, while the row lives. */
    void showContextMenu();

    /** Whether the item may be removed by the user now. */
    bool canRemoveItem() const;

    //==============================================================================
    void mouseDrag (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    void payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;
    void positionHook (int x, int y) override;
    bool isInterestedInPayload (GrandelTreeItemDragAndDropComponent* payload) override;

private:
    DropZone dropBefore, dropAfter;
    juce::WeakReference<AudioItem> audioItem;
    juce::WeakReference<AudioItemList> itemList;
    std::unique_ptr<MuteButton> muteButton;
    std::unique_ptr<SoloButton> soloButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioItemComp)
};
