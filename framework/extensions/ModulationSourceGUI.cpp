/*
 * Draws and runs the row of one modulation source. The source is held weakly, so code that acts on
 * it fetches the pointer afresh and gives up when it is null. Mouse events reach the handlers
 * through rowMouse, while the buttons report to buttonClicked. The right-click menu and the delete
 * button both end in removeSource, which takes the links and the source away as one undo step.
 */
#include "ModulationSourceGUI.h"
#include "ModulationSource.h"
#include "DialogService.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "IconButton.h"
#include "MorvHistory.h"
#include "MuteSoloButton.h"
#include "NamableObjectLabel.h"
#include "ParameterSlider.h"
#include "TarrowLook.h"

ModulationSourceGUI::ModulationSourceGUI (ModulationSource* s)
    : AudioItemComp (s),
      iconButton (std::make_unique<IconButton> (s != nullptr ? s->getIconName() : juce::String ("start"))),
      source (s)
{
    label->setRepaintsOnMouseActivity (true);

    addAndMakeVisible (*iconButton);
    iconButton->addListener (this);

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setRepaintsOnMouseActivity (true);
    // JUCE already hands a component its own events, so registering the row itself would deliver
    // them twice; hence the separate listener object. The true flag makes it hear nested children
    // too.
    addMouseListener (&rowMouse, true);
}

ModulationSourceGUI::~ModulationSourceGUI()
{
    removeMouseListener (&rowMouse);
    iconButton->removeListener (this);
}

ModulationSource* ModulationSourceGUI::getSource() const
{
    return source.get();
}

//==============================================================================
void ModulationSourceGUI::handleMouseEnter (const juce::MouseEvent&)
{
    if (auto* s = source.get())
        s->setConnectionsHighlighted (true);
}

void ModulationSourceGUI::handleMouseExit (const juce::MouseEvent&)
{
    if (auto* s = source.get())
        s->setConnectionsHighlighted (false);
}

void ModulationSourceGUI::handleMouseDrag (const juce::MouseEvent& event)
{
    auto* s = source.get();

    // A slider needs the drag for its own value, so drags that begin on one never pick up the
    // source.
    if (s == nullptr || event.getDistanceFromDragStart() == 0
         || dynamic_cast<ParameterSlider*> (event.originalComponent) != nullptr
         || dynamic_cast<ParameterSlider*> (event.eventComponent) != nullptr)
        return;

    GrandelTreeItemDragAndDropComponent::getInstance()->startDragFrom (this, event.mods, [this, s] (auto& payload)
    {
        payload.setDropHistory (MorvHistory::findForComponent (this));
        payload.addAudioItem (s);
    });
}

void ModulationSourceGUI::handleMouseUp (const juce::MouseEvent& event)
{
    auto* s = source.get();

    // Only the row and its label open the menu; a right click on one of the buttons stops here.
    if (s == nullptr
         || (event.eventComponent != this && event.eventComponent != label.get())
         || event.getDistanceFromDragStart() != 0
         || ! event.mods.isRightButtonDown())
        return;

    juce::PopupMenu menu;
    menu.addItem (1, "remove", s->canBeRemoved());

    // The row may be deleted before the menu is answered; the safe pointer then reads null and the
    // choice is dropped.
    juce::Component::SafePointer<ModulationSourceGUI> self (this);
    DialogService::getCurrent().showMenu (menu, juce::PopupMenu::Options(), [self] (int chosen)
    {
        if (self != nullptr && chosen == 1)
            self->removeSource();
    });
}

void ModulationSourceGUI::removeSource()
{
    auto* s = source.get();
    auto* history = MorvHistory::findForComponent (this);

    if (s == nullptr || history == nullptr)
        return;

    // Links go before the source. Undo replays a transaction backwards, so the source is back
    // before its links return.
    history->beginNewTransaction ("remove modulation source");
    s->removeAllConnections (history);
    s->moveToTrash (history);
}

//==============================================================================
void ModulationSourceGUI::paint (juce::Graphics& g)
{
    if (source.get() == nullptr)
        return;

    auto* look = TarrowLook::getInstance();
    look->fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), look->baseColour);
    paintHighlight (g);
}

void ModulationSourceGUI::paintOverChildren (juce::Graphics& g)
{
    auto* s = source.get();
    paintDropZones (g);

    // Painted over the children with alpha 0.3, so the icon, name and buttons stay readable under
    // the highlight.
    if (s != nullptr && s->isAnyConnectionHighlighted())
    {
        auto* look = TarrowLook::getInstance();
        look->fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                              look->accentColour.withAlpha (0.3f));
    }
}

void ModulationSourceGUI::resized()
{
    // icon | name | mute | solo | delete, the buttons square; drops go to the upper or the
    // lower half as in every item row.
    const int w = getWidth(), h = getHeight();
    // The lower zone takes the odd pixel: a height of 25 splits into 12 and 13, leaving no gap.
    getDropBeforeZone().area = { 0, 0, w, h / 2 };
    getDropAfterZone().area = { 0, h / 2, w, h - h / 2 };

    iconButton->setBounds (0, 0, h, h);
    // With w = 200 and h = 20 the label gets x 20 and width 120, and the buttons start at 140, 160
    // and 180. A row narrower than four squares gives the label width 0.
    label->setBounds (h, 0, juce::jmax (0, w - 4 * h), h);
    getMuteButton().setBounds (w - 3 * h, 0, h, h);
    getSoloButton().setBounds (w - 2 * h, 0, h, h);
    getDeleteButton().setBounds (w - h, 0, h, h);
}

void ModulationSourceGUI::buttonClicked (juce::Button* button)
{
    if (button == &getDeleteButton())
    {
        // The plain row's removal would leave the source's links behind.
        if (auto* s = source.get(); s != nullptr && s->canBeRemoved())
            removeSource();

        return;
    }

    if (button != iconButton.get())
    {
        AudioItemComp::buttonClicked (button);
        return;
    }

    if (auto* s = source.get())
        s->attachToContextEditorAbove (this);
}
