/*
 * Shows one element of an effect chain as a strip and turns clicks, menu choices and drops into
 * moves within the element's list. Change messages from the element and size changes of the
 * connections list both end in fitHeight, which sets the strip's height and so leads to resized.
 * Edits go through setOwnerList with the history found for the strip, after opening a transaction
 * when there is one, so that the moves of one gesture belong together. The element can disappear
 * before the strip, so methods fetch the pointer again and test it before use.
 */
#include "MultiFXChainElemtGUI.h"
#include "ContextModulationConnectionsListGUI.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "IconButton.h"
#include "MorvHistory.h"
#include "MultiFXChain.h"
#include "MultiFXChainElement.h"
#include "MultiFXChainElemtentManager.h"
#include "MuteSoloButton.h"
#include "NamableObjectLabel.h"
#include "SVGIcon.h"
#include "TarrowLook.h"

namespace
{
    int unit()                                           { return TarrowLook::getInstance()->unitSize; }
}

MultiFXChainElemtGUI::MultiFXChainElemtGUI (MultiFXChainElement* e)
    : AudioItemComp (e),
      element (e)
{
    moveDownButton = std::make_unique<IconButton> ("bottom");
    moveDownButton->setComponentID ("move down");
    moveUpButton = std::make_unique<IconButton> ("top");
    moveUpButton->setComponentID ("move up");
    addAndMakeVisible (*moveDownButton);
    addAndMakeVisible (*moveUpButton);

    // A right click on the name opens the element's context editor; the row hears the label
    // already (selection, menus).
    if (e != nullptr)
        getLabel().addMouseListener (static_cast<ContextEditorSource*> (e), false);

    if (e != nullptr)
        if (auto* factory = e->getFactory())
            getMuteButton().setIcon (factory->getIconName());

    // The strip has no solo: a chain element is only bypassed.
    getSoloButton().setVisible (false);

    connectionsList = std::make_unique<ContextModulationConnectionsListGUI> (e);
    addAndMakeVisible (*connectionsList);
    connectionsList->addComponentListener (this);

    moveDownButton->addListener (this);
    moveUpButton->addListener (this);

    if (e != nullptr)
        static_cast<juce::ChangeBroadcaster*> (e)->addChangeListener (this);

    // Called by hand once to set the mute button's state and the first height. It has to come
    // after the connections list is created, because fitHeight reads that list's height.
    changeListenerCallback (nullptr);
}

MultiFXChainElemtGUI::~MultiFXChainElemtGUI()
{
    // The registrations on the element are undone only while it still exists. The strip's own
    // children are unhooked in either case, before they are destroyed.
    if (auto* e = element.get())
    {
        static_cast<juce::ChangeBroadcaster*> (e)->removeChangeListener (this);
        getLabel().removeMouseListener (static_cast<ContextEditorSource*> (e));
    }

    connectionsList->removeComponentListener (this);
    moveDownButton->removeListener (this);
    moveUpButton->removeListener (this);
}

MultiFXChainElement* MultiFXChainElemtGUI::getElement() const
{
    return element.get();
}

// True only when the element's factory rules out modulated chains and the chain is one. Without an
// element, factory or chain the answer is false. The result shades the strip in paintOverChildren
// and disables the mute button in changeListenerCallback.
bool MultiFXChainElemtGUI::isBlockedInChain() const
{
    auto* e = element.get();

    if (e == nullptr)
        return false;

    auto* factory = e->getElementFactory();
    auto* chain = e->getChain();
    return factory != nullptr && ! factory->canRunInModulatedChain()
            && chain != nullptr && chain->isModulatedChain();
}

// Gives the list index for an item dragged from i onto the row at j. Within one list, taking the
// item out first shifts later rows up by one, hence the decrement when i < j. With i = 1, j = 3, n
// = 5, a drop after the row gives 4, then 3; a drop before it gives 3, then 2. The inner jmax
// keeps the upper limit at 0 for an empty list.
int MultiFXChainElemtGUI::getDropIndex (int i, int j, int n, bool after, bool sameList)
{
    int t = j;

    if (after)
        ++t;

    if (sameList && i < j)
        --t;

    return juce::jlimit (0, juce::jmax (0, n - 1), t);
}

//==============================================================================
void MultiFXChainElemtGUI::mouseUp (const juce::MouseEvent& event)
{
    AudioItemComp::mouseUp (event);

    // JUCE still reports the released button in the modifiers of a mouse-up, so this catches a
    // right click. A right-button drag opens no menu.
    if (element.get() != nullptr && ! hasMoved (event) && event.mods.isRightButtonDown())
        showContextMenu();
}

void MultiFXChainElemtGUI::paint (juce::Graphics& g)
{
    auto* look = TarrowLook::getInstance();
    g.fillAll (look->accentColour.withAlpha (0.5f));

    if (element.get() != nullptr)
        paintHighlight (g);

    g.setColour (look->accentColour);
    g.drawRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 5.0f, 1.0f);
}

// Runs after the children are painted, so the drop zones and the shade of a blocked element also
// cover the buttons and the label.
void MultiFXChainElemtGUI::paintOverChildren (juce::Graphics& g)
{
    paintDropZones (g);

    if (isBlockedInChain())
    {
        g.setColour (TarrowLook::getInstance()->shadeColour);
        g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) getHeight(), 5.0f);
    }
}

void MultiFXChainElemtGUI::resized()
{
    const int w = getWidth(), h = getHeight(), u = unit();

    getDropBeforeZone().area = { 0, 0, w, h / 2 };
    // The lower zone takes the remainder, so an odd height leaves no gap: a height of 25 splits
    // into 12 and 13.
    getDropAfterZone().area = { 0, h / 2, w, h - h / 2 };

    getMuteButton().setBounds (0, 0, u, u);
    moveUpButton->setBounds (w - 2 * u, 0, u, u / 2);
    moveDownButton->setBounds (w - 2 * u, u / 2, u, u - u / 2);
    getDeleteButton().setBounds (w - u, 0, u, u);
    getLabel().setBounds (u, 0, juce::jmax (0, w - 3 * u), u);
    // Moving the list calls componentMovedOrResized, then fitHeight and this method again. The
    // second pass sets identical bounds, for which JUCE sends no notification, so the recursion
    // ends.
    connectionsList->setBounds (u, u, juce::jmax (0, w - 3 * u), connectionsList->getHeight());
}

//==============================================================================
void MultiFXChainElemtGUI::fillContextMenu (juce::PopupMenu& menu, int baseId)
{
    // The base class's ids are shifted by rowItemsBase to keep them apart from the two ids added
    // below. handleContextMenuResult takes the shift off again, so groupId and ungroupId must not
    // exceed rowItemsBase.
    AudioItemComp::fillContextMenu (menu, baseId + rowItemsBase);

    auto* e = element.get();

    if (e == nullptr)
        return;

    auto* look = TarrowLook::getInstance();
    auto icon = [look] (const char* name)
    {
        return createSpriteDrawable (SVGIcon::getInstance(), name, (float) look->unitSize, look->whiteColour);
    };

    if (e->getOwnerList() != nullptr)
    {
        juce::PopupMenu::Item group ("group selection into subChain");
        group.setID (baseId + groupId).setImage (icon ("subChain"));
        menu.addItem (std::move (group));
    }

    if (dynamic_cast<MultiFXSubChain*> (e) != nullptr)
    {
        juce::PopupMenu::Item ungroup ("un-group subChain");
        ungroup.setID (baseId + ungroupId).setImage (icon ("clear2"));
        menu.addItem (std::move (ungroup));
    }
}

void MultiFXChainElemtGUI::handleContextMenuResult (int id)
{
    if (id > rowItemsBase)
        AudioItemComp::handleContextMenuResult (id - rowItemsBase);
    else if (id == groupId)
        groupSelection();
    else if (id == ungroupId)
        ungroup();
}

void MultiFXChainElemtGUI::groupSelection()
{
    auto* e = element.get();
    auto* list = e != nullptr ? e->getOwnerList() : nullptr;

    if (list == nullptr)
        return;

    auto* history = MorvHistory::findForComponent (this);

    if (history != nullptr)
        history->beginNewTransaction ("group selection into subChain");

    // The items to group, in list order, taken before the sub-chain joins the list.
    juce::Array<ListItem*> items;

    // Selected items from other lists, or that are not chain elements, stay where they are.
    for (auto* item : getSelection())
        if (item != nullptr && item->getOwnerList() == list && dynamic_cast<MultiFXChainElement*> (item) != nullptr)
            items.add (item);

    // The selection need not be in list order, and the items are moved one by one in the order of
    // this array.
    std::sort (items.begin(), items.end(),
               [] (ListItem* a, ListItem* b) { return ListItem::compareListIndex (a, b) < 0; });

    auto* subChain = MultiFXChainElemtentManager::getInstance()->createSubChain();

    if (subChain == nullptr)
        return;

    subChain->setOwnerList (list, list->indexOf (e), history);

    // Without a history nobody else owns the new sub-chain when the list refuses it.
    if (subChain->getOwnerList() != list && history == nullptr)
    {
        delete subChain;
        return;
    }

    auto* inner = &subChain->getSubChain();

    // The clicked element may be among the items, so the loop uses only local variables and does
    // not depend on this strip outliving the move.
    for (auto* item : items)
        item->setOwnerList (inner, -1, history);
}

void MultiFXChainElemtGUI::ungroup()
{
    auto* subChain = dynamic_cast<MultiFXSubChain*> (element.get());
    auto* list = subChain != nullptr ? subChain->getOwnerList() : nullptr;

    if (list == nullptr)
        return;

    auto* history = MorvHistory::findForComponent (this);

    if (history != nullptr)
        history->beginNewTransaction ("un-group subChain");

    const int index = list->indexOf (subChain);
    auto& inner = subChain->getSubChain();

    // Walking backwards while inserting at one fixed index keeps the order. With A, B, C and index
    // 2, C goes to 2, B to 2 pushing C to 3, then A to 2, which leaves A, B, C ahead of the
    // sub-chain. It also keeps k valid while the inner list shrinks.
    for (int k = inner.getNumItems(); --k >= 0;)
        if (auto* item = inner.getElement (k))
            item->setOwnerList (list, index, history);

    // This strip may go with the sub-chain: nothing of it is used afterwards. Without a
    // history there is no trash to keep the empty sub-chain for an undo: it is deleted.
    if (history != nullptr)
    {
        subChain->moveToTrash (history);
        return;
    }

    subChain->setOwnerList (nullptr, -1, nullptr);

    // Deleted only once it is detached; otherwise the list would keep a pointer to a destroyed
    // element.
    if (subChain->getOwnerList() == nullptr)
        delete subChain;
}

//==============================================================================
void MultiFXChainElemtGUI::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (auto* e = element.get())
    {
        // Only a selected strip refreshes the context editor, so changes in other elements do not
        // replace what is shown there.
        if (isSelected() && getSelection().getNumSelected() > 0)
            e->attachToContextEditorAbove (this);

        getMuteButton().setEnabled (! isBlockedInChain());
    }

    fitHeight();
    AudioItemComp::changeListenerCallback (source);
}

// The height is one unit plus the connections list, for example 20 + 30 = 50. JUCE does not call
// resized when setSize gets the current size, so an unchanged height needs the direct call to lay
// out the children.
void MultiFXChainElemtGUI::fitHeight()
{
    const int h = unit() + connectionsList->getHeight();

    if (h == getHeight())
        resized();
    else
        setSize (getWidth(), h);
}

void MultiFXChainElemtGUI::componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized)
{
    if (&component == connectionsList.get())
        fitHeight();
    else
        AudioItemComp::componentMovedOrResized (component, wasMoved, wasResized);
}

void MultiFXChainElemtGUI::buttonClicked (juce::Button* button)
{
    if (button == moveUpButton.get())
        moveBy (-1);
    else if (button == moveDownButton.get())
        moveBy (1);
    else
        AudioItemComp::buttonClicked (button);
}

void MultiFXChainElemtGUI::moveBy (int step)
{
    auto* e = element.get();
    auto* chain = e != nullptr ? e->getChain() : nullptr;

    if (chain == nullptr || chain->getNumItems() == 0)
        return;

    const int n = chain->getNumItems();
    // Wraps around at both ends. In C++ the remainder of a negative number is negative, hence the
    // added n: with n = 4, index 0 and step -1, -1 becomes 3; index 3 and step 1 gives 0. The test
    // for an empty chain above prevents a division by zero.
    const int index = (((chain->indexOf (e) + step) % n) + n) % n;

    auto* history = MorvHistory::findForComponent (this);

    if (history != nullptr)
        history->beginNewTransaction ("move fx");

    e->setOwnerList (chain, index, history);
}

//==============================================================================
void MultiFXChainElemtGUI::payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload)
{
    auto* e = element.get();

    if (payload == nullptr || e == nullptr)
        return;

    MultiFXChainElement* dropped = nullptr;

    // Takes the first chain element of the payload and ignores the rest. The assignment in the
    // condition leaves dropped null when there is none.
    for (auto* item : payload->getAudioItems())
        if ((dropped = dynamic_cast<MultiFXChainElement*> (item)) != nullptr)
            break;

    auto* chain = e->getChain();

    // Everything that fails this test, including an element dropped on itself, is offered to the
    // base class at the end.
    if (dropped != nullptr && dropped != e && chain != nullptr && chain->isInterestedInDrag (payload))
    {
        auto* list = e->getOwnerList();
        const bool sameList = dropped->getOwnerList() == list;

        // The zone under the mouse: the hovered one during a drag, else the one holding (x, y).
        auto* zone = getHoveredZone();

        if (zone == nullptr && getDropAfterZone().area.contains (x, y))
            zone = &getDropAfterZone();

        const int i = dropped->getIndexInList();
        const int t = getDropIndex (i, list->indexOf (e), list->getNumItems(),
                                    zone == &getDropAfterZone(), sameList);

        // The item would land where it already is, for example i = 2 dropped before row 3 or after
        // row 1. Returning here avoids opening a transaction with nothing in it.
        if (sameList && t == i)
            return;

        MorvHistory::findForComponentAndBeginTransaction ("move item", this);
        dropped->setOwnerList (list, t, payload->getDropHistory());
        return;
    }

    if (isInterestedInPayload (payload))
        AudioItemComp::payloadDropped (x, y, payload);
}
