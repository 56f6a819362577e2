/*
 * Shows one modulation link as a row and keeps the two in step through change messages. A click
 * calls a setter such as setPoly on the link, the link broadcasts, and changeListenerCallback then
 * sets the toggles, names and enabled states, so buttonClicked updates no widget itself. The depth
 * and lag sliders are given the link's parameters directly. The link is looked up through its weak
 * reference at each use, because it can go while the row still stands.
 */
#include "ModulationConnectionGUI.h"
#include "ModulationConnection.h"
#include "ModulationSource.h"
#include "ModulationTarget.h"
#include "IconButton.h"
#include "MorvHistory.h"
#include "MuteSoloButton.h"
#include "SimpleParameter.h"
#include "TarrowLook.h"
#include "ToolbarSlider.h"

namespace
{
    juce::String iconNameOf (IconSource* s)   { return s != nullptr ? s->getIconName() : juce::String(); }
}

// The initialisers read the argument c and not the member connection: members are built in
// declaration order, and connection is declared after the widgets. A null c gives sliders without
// a parameter.
ModulationConnectionGUI::ModulationConnectionGUI (ModulationConnection* c)
    : lagSlider (std::make_unique<ToolbarSlider> (c != nullptr ? &c->getLag().getLagParameter() : nullptr, "lag")),
      sourceIcon (std::make_unique<IconButton> (iconNameOf (c != nullptr ? static_cast<ModulationNode*> (c->getSource()) : nullptr))),
      targetIcon (std::make_unique<IconButton> (iconNameOf (c != nullptr ? static_cast<ModulationNode*> (c->getTarget()) : nullptr))),
      sourceName (std::make_unique<juce::TextButton>()),
      targetName (std::make_unique<juce::TextButton>()),
      polyButton (std::make_unique<juce::TextButton> ("P")),
      deleteButton (std::make_unique<IconButton> ("delete")),
      muteButton (std::make_unique<MuteButton> (c)),
      voiceConstantButton (std::make_unique<juce::TextButton> ("C")),
      depthSlider (std::make_unique<ToolbarSlider> (c != nullptr ? &c->getDepthParameter() : nullptr, "depth")),
      connection (c)
{
    // The true asks for events of nested children as well. Without it, moving onto a slider or
    // button would count as leaving the row and the highlight would go out.
    addMouseListener (&rowMouse, true);

    // The casts pick the ChangeBroadcaster base reached through MuteSoloItem; the destructor has
    // to unregister from that same one.
    if (c != nullptr)
        static_cast<juce::ChangeBroadcaster*> (static_cast<MuteSoloItem*> (c))->addChangeListener (this);

    for (juce::Component* child : { (juce::Component*) targetIcon.get(), (juce::Component*) lagSlider.get(),
                                    (juce::Component*) deleteButton.get(), (juce::Component*) sourceIcon.get(),
                                    (juce::Component*) polyButton.get(), (juce::Component*) voiceConstantButton.get(),
                                    (juce::Component*) depthSlider.get(), (juce::Component*) muteButton.get(),
                                    (juce::Component*) sourceName.get(), (juce::Component*) targetName.get() })
    {
        addAndMakeVisible (child);

        // Only children that are juce::Buttons report clicks here, and buttonClicked tells them
        // apart by pointer.
        if (auto* b = dynamic_cast<juce::Button*> (child))
            b->addListener (this);
    }

    setSize (getWidth(), TarrowLook::getInstance()->unitSize);
    // No change message has arrived yet, so the first state is fetched by a direct call. Passing
    // nullptr is fine because the callback ignores its argument.
    changeListenerCallback (nullptr);
}

ModulationConnectionGUI::~ModulationConnectionGUI()
{
    // rowMouse is a member and is destroyed before the Component base, so it has to be
    // unregistered while it still exists.
    removeMouseListener (&rowMouse);

    if (auto* c = connection.get())
        static_cast<juce::ChangeBroadcaster*> (static_cast<MuteSoloItem*> (c))->removeChangeListener (this);
}

ModulationConnection* ModulationConnectionGUI::getConnection() const
{
    return connection.get();
}

//==============================================================================
void ModulationConnectionGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    auto* c = connection.get();
    auto* s = c != nullptr ? c->getSource() : nullptr;
    auto* t = c != nullptr ? c->getTarget() : nullptr;

    // With either end gone, the widgets keep the state they last had and only the repaint below
    // runs.
    if (s != nullptr && t != nullptr)
    {
        // Poly needs both ends active and both to be targets themselves, so a source that is not
        // also a target leaves the button disabled whatever the link's flag says.
        polyButton->setEnabled (s->isActive() && t->isActive() && s->isTarget() && t->isTarget());
        polyButton->setToggleState (c->getPoly(), juce::dontSendNotification);

        voiceConstantButton->setEnabled (t->isActive() && t->getConnectionKindFlagA()
                                          && t->getConnectionKindFlagB() && s->isTarget());
        voiceConstantButton->setToggleState (c->isVoiceConstant(), juce::dontSendNotification);

        lagSlider->setEnabled (! c->getPoly());
        sourceName->setButtonText (s->getName());
        targetName->setButtonText (t->getName());
    }

    // Highlight changes arrive through this same callback, so the repaint must not depend on the
    // ends being present.
    repaint();
}

void ModulationConnectionGUI::buttonClicked (juce::Button* button)
{
    auto* c = connection.get();

    if (c == nullptr)
        return;

    if (button == deleteButton.get())
    {
        // Without a history for this component the click removes nothing. The new transaction
        // keeps the removal apart from earlier edits when undoing.
        if (auto* history = MorvHistory::findForComponent (this))
        {
            history->beginNewTransaction ("remove modulation");
            c->moveToTrash (history);
        }
    }
    else if (button == sourceIcon.get() || button == sourceName.get())
    {
        if (auto* s = c->getSource())
            s->attachToContextEditorAbove (this);
    }
    else if (button == polyButton.get())
    {
        c->setPoly (! c->getPoly());
    }
    else if (button == voiceConstantButton.get())
    {
        c->setVoiceConstant (! c->isVoiceConstant());
    }
}

void ModulationConnectionGUI::RowMouse::mouseEnter (const juce::MouseEvent&)
{
    // Passing from one child to another gives an exit and then an enter, so the flag is cleared
    // and set again and the row ends up highlighted.
    if (auto* c = row.connection.get())
        c->setHighlighted (true);
}

void ModulationConnectionGUI::RowMouse::mouseExit (const juce::MouseEvent&)
{
    if (auto* c = row.connection.get())
        c->setHighlighted (false);
}

//==============================================================================
void ModulationConnectionGUI::paint (juce::Graphics& g)
{
    auto* look = TarrowLook::getInstance();
    look->fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(), look->baseColour);
}

void ModulationConnectionGUI::paintOverChildren (juce::Graphics& g)
{
    auto* c = connection.get();

    // Drawn after the children so that the translucent tint lies over the widgets too; in paint
    // they would cover it.
    if (c != nullptr && c->isHighlighted())
    {
        auto* look = TarrowLook::getInstance();
        look->fillRoundedBox (g, 0.0f, 0.0f, (float) getWidth(), (float) getHeight(),
                              look->accentColour.withAlpha (0.3f));
    }
}

void ModulationConnectionGUI::resized()
{
    const int u = TarrowLook::getInstance()->unitSize;
    // Six unit-wide cells (two icons, mute, P, C and delete) leave the rest to three equal ones:
    // source name, depth and lag. With a width of 320 and a unit of 20, b is (320 - 120) / 3 = 66.
    const int b = (getWidth() - 6 * u) / 3;
    int x = 0;

    auto place = [&] (juce::Component& child, int w)
    {
        child.setBounds (x, 0, w, u);
        x += w;
    };

    place (*targetIcon, u);
    place (*sourceIcon, u);
    place (*sourceName, b);
    place (*muteButton, u);
    place (*polyButton, u);
    place (*depthSlider, b);
    place (*lagSlider, b);
    place (*voiceConstantButton, u);
    // Placed from the right edge and not from x, so the pixels lost in the division fall before
    // it: in the example above the cells end at 298 and delete starts at 300.
    deleteButton->setBounds (getWidth() - u, 0, u, u);
}
