/*
 * Turns the snapshots of a weakly held preset list into numbered buttons, and mouse releases on
 * them into recalls or deletions. Every rebuild throws all buttons away and makes them again, so a
 * button's item index doubles as the snapshot index that mouseUp hands back to the list. With the
 * list gone, a rebuild leaves the row empty and clicks do nothing.
 */
#include "SnapshotListGUI.h"
#include "PresetListBase.h"
#include "MorvHistory.h"

SnapshotListGUI::SnapshotListGUI (PresetListBase* presetList)
    : list (presetList)
{
    if (auto* l = list.get())
        l->addChangeListener (this);

    // Fills the row at once, since the list sends a message only on a later change.
    changeListenerCallback (nullptr);
}

SnapshotListGUI::~SnapshotListGUI()
{
    if (auto* l = list.get())
        l->removeChangeListener (this);

    clearItems();
}

PresetListBase* SnapshotListGUI::getPresetList() const
{
    return list.get();
}

//==============================================================================
void SnapshotListGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    clearItems();

    auto* l = list.get();

    if (l == nullptr)
    {
        updateSize();
        return;
    }

    const int h = getHeight();
    buttonSize = h;

    for (int i = 0; i < l->getNumSnapshots(); ++i)
    {
        const auto number = juce::String (i + 1);
        auto* button = new juce::TextButton (number);
        button->setButtonText (number);

        if (auto* snapshot = l->getSnapshot (i))
            button->setTooltip (snapshot->getStringAttribute ("time"));

        button->setComponentID ("SnapShotLoadButton");
        button->setBounds (0, 0, h, h);
        // With true, releases on child components of the button are reported too; mouseUp climbs
        // from them to the item.
        button->addMouseListener (this, true);
        addItem (button);
    }

    updateSize();
}

void SnapshotListGUI::resized()
{
    // Buttons made while the row had another height are squared to the new one.
    if (getHeight() != buttonSize && getNumItems() > 0)
    {
        // Stored before updateSize, so a resize that this sets off finds matching heights and
        // takes the plain layout path below.
        buttonSize = getHeight();

        for (int i = 0; i < getNumItems(); ++i)
            getItem (i)->setSize (buttonSize, buttonSize);

        updateSize();
        return;
    }

    buttonSize = getHeight();
    ContentSizedComponent::resized();
}

//==============================================================================
void SnapshotListGUI::mouseUp (const juce::MouseEvent& event)
{
    auto* l = list.get();

    if (l == nullptr)
        return;

    int index = -1;

    for (auto* c = event.eventComponent; c != nullptr && c != this; c = c->getParentComponent())
        if ((index = indexOfItem (c)) >= 0)
            break;

    if (index < 0)
        return;

    if (event.mods.isAltDown())
    {
        l->removeSnapshot (index);
        return;
    }

    auto* history = MorvHistory::findForComponentAndBeginTransaction ("load snapshot", this);
    l->recallSnapshot (index, history);
}
