/*
 * Lays out the frame's power and help switches, the settings button, and an optional preset bar
 * and history strip in one or two rows, and shows or hides the product's settings page. The width
 * decides the number of rows, which both getToolbarHeight and resized take from getToolbarRows, so
 * height and layout follow one rule. The settings page is shown through the layout slot provider
 * found from this component, and the button's toggle state is read back from that provider's store
 * instead of being remembered here.
 */
#include "FrameToolbar.h"
#include "LayoutSlotProvider.h"
#include "MorvFrame.h"
#include "Product.h"
#include "TarrowLook.h"
#include "ToolbarSlider.h"
#include "PresetListGUI.h"
#include "Translate.h"

FrameToolbar::FrameToolbar (MorvFrame& f)
    : historyBar (&f.getHistory()), frame (&f)
{
    powerSlider = std::make_unique<ToolbarSlider> (&f.getPower(), juce::String());
    addAndMakeVisible (*powerSlider);
    helpSlider = std::make_unique<ToolbarSlider> (&f.getShowHelp(), juce::String());
    addAndMakeVisible (*helpSlider);

    addAndMakeVisible (settingsButton);
    settingsButton.addListener (this);
    settingsButton.setTooltip (Translate::getInstance()->lookupInCurrentSection (16));
    settingsButton.setComponentID ("GlobalSettings");

    // Has to come after both sliders are made: setPresetBar calls resized, which uses them without
    // a null check.
    if (auto* product = f.getProduct())
        if (auto* presets = product->getPresetList())
            setPresetBar (new PresetListGUI (presets));

    // Visibility is the flag that resized tests, so a frame without a history strip leaves no
    // space for one.
    if (f.hasHistoryStrip())
        addAndMakeVisible (historyBar);

    f.addChangeListener (this);
    repaint();
}

FrameToolbar::~FrameToolbar()
{
    // The frame is tested for null before use, here and in the settings methods.
    if (auto* f = frame.get())
        f->removeChangeListener (this);

    settingsButton.removeListener (this);
    helpSlider.reset();
    powerSlider.reset();
    presetBar.reset();
}

//==============================================================================
int FrameToolbar::getToolbarRows (int width)
{
    if (presetBar == nullptr)
        return 1;

    // A width of 0 asks for the current one: the parent's if there is a parent, otherwise the
    // toolbar's own. If that is 0 too, nothing is laid out yet and one row is assumed.
    if (width == 0)
        width = getParentComponent() != nullptr ? getParentComponent()->getWidth() : getWidth();

    if (width == 0)
        return 1;

    // With 10 units and a unitSize of 30 the limit is 600: a width of 599 gives two rows, 600
    // gives one.
    return width < getNumUnits() * TarrowLook::getInstance()->unitSize * 2 ? 2 : 1;
}

int FrameToolbar::getToolbarHeight (int width)
{
    // The cast cuts the fraction off: a unitSize of 32 gives 38 for one row and 76 for two.
    return (int) (getToolbarRows (width) * TarrowLook::getInstance()->unitSize * 1.2);
}

void FrameToolbar::setPresetBar (juce::Component* bar)
{
    // Takes ownership of bar and deletes the one before it; null just removes it. As the bar also
    // affects the row count, the layout is redone below.
    presetBar.reset (bar);

    if (bar != nullptr)
        addAndMakeVisible (bar);

    resized();
}

//==============================================================================
void FrameToolbar::paint (juce::Graphics& g)
{
    g.fillAll (TarrowLook::getInstance()->baseColour);
}

void FrameToolbar::resized()
{
    const int w = getWidth(), h = getHeight();

    if (getToolbarRows (0) == 1)
    {
        const int e = h;
        powerSlider->setBounds (0, 0, e, e);
        settingsButton.setBounds (powerSlider->getRight(), 0, e, e);
        int x0 = settingsButton.getRight();

        if (presetBar != nullptr)
        {
            presetBar->setBounds (x0, 0, 8 * TarrowLook::getInstance()->presetUnitSize, e);
            x0 = presetBar->getRight();
        }

        // With w = 600, h = 36 and no preset bar, x0 is 72 and the strip is 456 wide, ending at
        // 528 where the help switch begins. The jmax keeps the width from going negative when the
        // preset bar reaches past that point.
        if (historyBar.isVisible())
            historyBar.setBounds (x0, 0, juce::jmax (0, w - 2 * e - x0), e);

        helpSlider->setBounds (w - 2 * e, 0, e, e);
    }
    else
    {
        // Halving rounds down and the preset row takes the rest: h = 73 gives a first row of 36
        // and a second of 37.
        const int e = h / 2;
        powerSlider->setBounds (0, 0, e, e);
        settingsButton.setBounds (powerSlider->getRight(), 0, e, e);

        // The help switch sits in the square left free at the end of the first row, so that
        // both switches stay reachable on a narrow toolbar.
        if (historyBar.isVisible())
            historyBar.setBounds (settingsButton.getRight(), 0, juce::jmax (0, w - 2 * e - settingsButton.getRight()), e);

        helpSlider->setBounds (w - 2 * e, 0, e, e);
        // Needs no null check, because getToolbarRows returns 2 only when there is a preset bar.
        presetBar->setBounds (0, e, w, h - e);
    }
}

//==============================================================================
void FrameToolbar::buttonClicked (juce::Button* button)
{
    if (button != &settingsButton)
        return;

    // The gear does what the user sees: it closes a page that is shown and opens one that is
    // not, and then shows the page's real state (an open that could not happen leaves it off).
    if (settingsShown())
        closeSettings();
    else
        openSettings();

    settingsButton.setToggleState (settingsShown(), juce::dontSendNotification);
}

bool FrameToolbar::settingsShown()
{
    // The page lives in the frame's store, so it outlives the toolbar that opened it.
    auto* provider = findLayoutSlotProvider (this);
    auto* f = frame.get();

    if (provider == nullptr || f == nullptr || f->getProduct() == nullptr || provider->getStore() == nullptr)
        return false;

    auto* store = provider->getStore();
    // A modal component alone is not enough, since the store may be showing one for another owner;
    // openSettings passes the product as owner, which is what is compared here.
    return store->getModalComponent() != nullptr
            && store->getModalOwner() == static_cast<const void*> (f->getProduct());
}

void FrameToolbar::openSettings()
{
    auto* provider = findLayoutSlotProvider (this);
    auto* f = frame.get();

    if (provider == nullptr || f == nullptr)
        return;

    auto* product = f->getProduct();
    auto* page = settingsPage.getComponent();

    // The page is built and filled only when none is left from an earlier opening; otherwise the
    // same one is shown again.
    if (page == nullptr)
    {
        page = new juce::PropertyPanel();
        page->setComponentID ("AdvancedSettings");

        if (product != nullptr)
            static_cast<PropertySource*> (product)->addPropertiesTo (*page);

        page->setBufferedToImage (true);
        settingsPage = page;
    }

    provider->showModalInSlot (page, product, "product", juce::BorderSize<int> (settingsBorder));

    // Read again through settingsPage instead of page, because the pointer becomes null if the
    // page was deleted during the call above.
    if (auto* shown = settingsPage.getComponent())
    {
        const auto white = TarrowLook::getInstance()->whiteColour;
        shown->setOpaque (false);

        for (auto* child : shown->getChildren())
        {
            child->setOpaque (false);
            child->setColour (juce::PropertyComponent::labelTextColourId, white);
        }
    }
}

void FrameToolbar::closeSettings()
{
    if (auto* provider = findLayoutSlotProvider (this))
        provider->showModalInSlot (nullptr, this, "product", juce::BorderSize<int> (0));
}

void FrameToolbar::parentHierarchyChanged()
{
    // A toolbar placed in a new parent may find a page that is already open, so the button takes
    // on that state, without notifying its listeners.
    settingsButton.setToggleState (settingsShown(), juce::dontSendNotification);
}

void FrameToolbar::changeListenerCallback (juce::ChangeBroadcaster*)
{
    repaint();
}
