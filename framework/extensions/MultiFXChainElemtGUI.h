#pragma once

#include "AudioItemComp.h"

class MultiFXChainElement;
class MultiFXChain;
class ContextModulationConnectionsListGUI;

/** The strip of one element in a chain's list: a bypass button showing the effect's icon,
    the name, move-up / move-down arrows (wrapping round the chain), a delete button, and the
    element's modulation links below.

    Strips are dragged to reorder the chain and take drops of other elements by index (upper
    half: before this element, lower half: after it). The context menu adds grouping the
    selection into a sub-chain and dissolving a sub-chain to the row's own items (those
    shifted by 1000). An element that may not run in the modulated chain it sits in is shaded
    and its bypass button disabled.

    The strip grows to one unit plus the height of its link column. The element is held
    weakly: once it is gone the strip does nothing. Message thread only.
*/
class MultiFXChainElemtGUI : public AudioItemComp
{
public:
    /** Ids of the items the strip adds to the row's menu (whose items are shifted by 1000). */
    enum MenuIds
    {
        groupId   = 1,
        ungroupId = 2,
        rowItemsBase = 1000
    };

    explicit MultiFXChainElemtGUI (MultiFXChainElement* element);
    ~MultiFXChainElemtGUI() override;

    /** The element shown, or nullptr once it is gone. */
    MultiFXChainElement* getElement() const;

    IconButton& getMoveUpButton() noexcept               { return *moveUpButton; }
    IconButton& getMoveDownButton() noexcept             { return *moveDownButton; }
    ContextModulationConnectionsListGUI& getConnectionsList() noexcept  { return *connectionsList; }

    /** True when the element's factory cannot run in a modulated chain and its chain is one. */
    bool isBlockedInChain() const;

    /** The index a dropped element at index i moves to when dropped on element j of a list
        of n (after: on the lower half; sameList: both in one list). */
    static int getDropIndex (int i, int j, int n, bool after, bool sameList);

    //==============================================================================
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void fillContextMenu (juce::PopupMenu& menu, int baseId) override;
    void handleContextMenuResult (int id) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override;
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

private:
    void moveBy (int step);
    void groupSelection();
    void ungroup();
    void fitHeight();

    std::unique_ptr<IconButton> moveDownButton;
    std::unique_ptr<IconButton> moveUpButton;
    juce::WeakReference<MultiFXChainElement> element;
    std::unique_ptr<ContextModulationConnectionsListGUI> connectionsList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiFXChainElemtGUI)
};
