/*
 * Checks how the visibility of components is kept in an XML state and taken from it again. The
 * tests build small component trees under Window, whose XML serves as the saved state, and drive
 * the code by placing components, changing their visibility or calling buttonClicked. What a
 * component restores depends on when it comes under the Window, so the order in which a test
 * writes an attribute and adds a component is part of what it checks. Results are read back
 * through getStateElement, which appends an entry for an id it does not know.
 */
#include "TestSupport.h"
#include "UIStateSource.h"
#include "UIController.h"
#include "UIStateComponentManager.h"

namespace
{
    /** A frame editor: it hands out the product's "uistate" element. */
    struct Window : juce::Component, UIStateSource
    {
        Window()                                        { setBounds (0, 0, 300, 600); }
        juce::XmlElement* getUIStateXml() override      { return state.get(); }

        std::unique_ptr<juce::XmlElement> state = std::make_unique<juce::XmlElement> ("uistate");
    };

    juce::Component& addChild (juce::Component& parent, const juce::String& id, bool visible = true)
    {
        // A JUCE parent does not own its children, so the caller has to delete what this returns.
        auto* c = new juce::Component();
        c->setComponentID (id);
        c->setBounds (0, 0, 50, 50);
        parent.addChildComponent (c);
        c->setVisible (visible);
        return *c;
    }
}

TEST (UIState, StateElementsAreFoundByIdOrAppended)
{
    Window window;
    window.state->createNewChildElement ("other");

    auto* preview = window.getStateElement ("KestreloPreview");
    ASSERT_NE (preview, nullptr);
    EXPECT_EQ (preview->getTagName(), "state");
    EXPECT_EQ (preview->getStringAttribute ("id"), "KestreloPreview");
    EXPECT_EQ (window.getStateElement ("KestreloPreview"), preview) << "the same id, the same element";

    auto* browser = window.getStateElement ("Browser");
    // "other" is child 0 and the preview's entry child 1, so the browser's must be child 2. The
    // repeated lookup above added nothing, hence three in all.
    EXPECT_EQ (window.state->getChildElement (2), browser) << "a new id goes last";
    EXPECT_EQ (window.state->getNumChildElements(), 3);

    // This frees the XML that preview and browser point into, so neither may be dereferenced from
    // here on.
    window.state.reset();
    EXPECT_EQ (window.getStateElement ("KestreloPreview"), nullptr) << "no state element, no state";

    juce::Component inside;
    window.addChildComponent (inside);
    EXPECT_EQ (findUIStateSource (&inside), &window);
    EXPECT_EQ (findUIStateSource (&window), nullptr) << "the search starts at the parent";
    window.removeAllChildren();
}

TEST (UIState, AManagedComponentWritesItsVisibilityAndRestoresItOnce)
{
    Window window;
    // The entry exists before the mixer comes under the window, so the first placing finds "0" to
    // apply to a visible mixer.
    window.getStateElement ("Mixer")->setAttribute ("visible", "0");

    juce::Component mixer, holder;
    mixer.setComponentID ("Mixer");
    mixer.setBounds (0, 0, 40, 40);
    mixer.setVisible (true);
    holder.addAndMakeVisible (mixer);
    UIStateComponentManager manager (&mixer);

    window.addAndMakeVisible (holder);   // placed under the state: restored
    EXPECT_TRUE (manager.isRestored());
    EXPECT_FALSE (mixer.isVisible());

    mixer.setVisible (true);
    EXPECT_EQ (window.getStateElement ("Mixer")->getStringAttribute ("visible"), "1");

    // The entry is set against the mixer's real visibility, so that a second restore would hide it
    // and be noticed.
    window.getStateElement ("Mixer")->setAttribute ("visible", "0");
    window.removeChildComponent (&holder);
    window.addAndMakeVisible (holder);
    EXPECT_TRUE (mixer.isVisible()) << "restored once only";

    // Without a size nothing is written.
    mixer.setSize (0, 40);
    mixer.setVisible (false);
    EXPECT_EQ (window.getStateElement ("Mixer")->getStringAttribute ("visible"), "0");
    mixer.setSize (40, 40);
    mixer.setVisible (true);
    // Now the height is the missing side. The entry holds "1" from the showing just above, so a
    // write at 40 x 0 would turn it into "0".
    mixer.setSize (40, 0);
    mixer.setVisible (false);
    EXPECT_EQ (window.getStateElement ("Mixer")->getStringAttribute ("visible"), "1");

    // Without an id, neither saved nor restored.
    juce::Component anonymous;
    anonymous.setBounds (0, 0, 10, 10);
    UIStateComponentManager unmanaged (&anonymous);
    // Looking up a new id appends an entry, so an unchanged count also shows that no entry was
    // made for this component.
    const auto before = window.state->getNumChildElements();
    window.addAndMakeVisible (anonymous);
    anonymous.setVisible (false);
    EXPECT_FALSE (unmanaged.isRestored());
    EXPECT_EQ (window.state->getNumChildElements(), before);

    window.removeAllChildren();
}

TEST (UIState, TheEyeButtonAppliesTheSavedVisibilityEachTimeItIsPlaced)
{
    Window window;
    auto& preview = addChild (window, "KestreloPreview");
    window.getStateElement ("KestreloPreview")->setAttribute ("visible", "0");

    juce::Component area;
    UIControllButton eye ("KestreloPreview", "eye");
    area.addAndMakeVisible (eye);
    EXPECT_TRUE (eye.getButton().getToggleState()) << "on until placed under a state";
    EXPECT_TRUE (preview.isVisible());

    window.addAndMakeVisible (area);
    EXPECT_FALSE (eye.getButton().getToggleState());
    EXPECT_FALSE (preview.isVisible());

    eye.buttonClicked (&eye.getButton());   // as the click path does, with the state unchanged
    EXPECT_FALSE (preview.isVisible());

    // A toggle set without notification reaches no listener, so the click has to be delivered by
    // hand.
    eye.getButton().setToggleState (true, juce::dontSendNotification);
    eye.buttonClicked (&eye.getButton());
    EXPECT_TRUE (preview.isVisible());

    // Placed again: the saved state applies again (nothing here writes it).
    window.removeChildComponent (&area);
    window.addAndMakeVisible (area);
    EXPECT_FALSE (preview.isVisible());

    // Without a saved entry the button's own state is kept and applied.
    window.getStateElement ("KestreloPreview")->removeAttribute ("visible");
    // The preview is hidden here while the button is switched on. Both being on after the placing
    // shows that the button's state went to the preview and not the other way round.
    eye.getButton().setToggleState (true, juce::dontSendNotification);
    window.removeChildComponent (&area);
    window.addAndMakeVisible (area);
    EXPECT_TRUE (eye.getButton().getToggleState());
    EXPECT_TRUE (preview.isVisible());

    eye.setBounds (0, 0, 24, 24);
    EXPECT_EQ (eye.getButton().getBounds(), eye.getLocalBounds());

    window.removeChildComponent (&area);
    delete &preview;
}

TEST (UIState, ControlledComponentsAreFoundInTheWholeWindow)
{
    Window window;
    juce::Component panel;
    window.addAndMakeVisible (panel);
    auto& first = addChild (panel, "Twin");
    auto& nested = addChild (panel, "Holder");
    auto& second = addChild (nested, "Twin");

    struct Controller : UIControllerButtonListener
    {
        Controller() : UIControllerButtonListener ("Twin") {}
        void restoreFromUIState() override {}
    } controller;
    juce::ToggleButton button;
    window.addAndMakeVisible (button);

    // Within the panel, "Holder" is the last child and is searched with its own children before
    // the first "Twin" is reached, so the nested one wins.
    EXPECT_EQ (controller.findControlledComponent (&button), &second) << "children from the last to the first";
    second.setComponentID ("Renamed");
    EXPECT_EQ (controller.findControlledComponent (&button), &second) << "remembered while it lives";

    button.setToggleState (false, juce::dontSendNotification);
    controller.buttonClicked (&button);
    EXPECT_FALSE (second.isVisible());
    // The toggle is still off; inverted, the same click now shows what it hid before.
    controller.setInverted (true);
    controller.buttonClicked (&button);
    EXPECT_TRUE (second.isVisible());

    // A controlled id that names nothing changes nothing but the button.
    UIControllButton lonely ("Nothing", "eye");
    window.addAndMakeVisible (lonely);
    lonely.getButton().setToggleState (false, juce::dontSendNotification);
    lonely.buttonClicked (&lonely.getButton());
    EXPECT_EQ (lonely.findControlledComponent (&lonely), nullptr);
    EXPECT_TRUE (first.isVisible() && second.isVisible() && nested.isVisible());

    window.removeAllChildren();
    // These come from addChild and are freed one by one, since deleting a JUCE component does not
    // delete its children.
    delete &second;
    delete &nested;
    delete &first;
}
