/*
 * Shows one parameter's title above its slider in a small popup and sizes itself to the texts. The
 * lock and the history come from the slider it was opened for, so edits made here use the same
 * ones as that slider's surroundings. ParameterGroup finds the group around a component and opens
 * the popup, keeping the present content when it already belongs to the same parameter.
 */
#include "ParameterPopup.h"
#include "CompPopup.h"
#include "MorvHistory.h"
#include "Parameter.h"
#include "TarrowLookColours.h"

ParameterPopup::ParameterPopup (Parameter* p, juce::Component* anchorSlider)
    : slider (p, {}, true),
      anchor (anchorSlider),
      parameter (p)
{
    slider.setIcon ({});
    // A disabled button takes up no width: updateSize and resized both allow a unit for it only
    // while it is enabled.
    expand.setEnabled (false);

    addAndMakeVisible (slider);
    addAndMakeVisible (title);
    addAndMakeVisible (expand);

    if (p != nullptr)
        extraEditor.reset (p->createExtraEditor());

    // Presses on the title arrive at this component's mouse handlers, which move the window.
    title.addMouseListener (this, false);
    title.setJustificationType (juce::Justification::centred);
    expand.addListener (this);

    updateSize();
    title.setText (p != nullptr ? p->getTitle() : juce::String(), juce::dontSendNotification);
}

ParameterPopup::~ParameterPopup()
{
    expand.removeListener (this);
    title.removeMouseListener (this);
}

void ParameterPopup::updateSize()
{
    const int u = TarrowLookColours::unit;
    const juce::Font font;
    float textWidth = 0.0f;

    if (auto* p = parameter.get())
    {
        juce::AttributedString wrapped;
        wrapped.setJustification (juce::Justification::left);
        wrapped.setWordWrap (juce::AttributedString::byWord);
        wrapped.append (p->getTitle(), font);

        juce::TextLayout layout;
        layout.createLayout (wrapped, titleWrapWidth);

        // The wider of the wrapped title and the current value text counts. With 80 and 52.3 the
        // width becomes 80 + 10 = 90, plus one unit while the button is enabled; without a
        // parameter it starts from 0.
        textWidth = juce::jmax (layout.getWidth(), font.getStringWidthFloat (p->getValueText()));
    }

    const int width = (int) std::ceil (textWidth) + 10 + (expand.isEnabled() ? u : 0);
    int height = 2 * u;

    if (extraEditor != nullptr && expand.getToggleState())
        height += extraEditor->getHeight();

    setSize (width, height);
}

void ParameterPopup::resized()
{
    const int u = TarrowLookColours::unit;
    const int b = expand.isEnabled() ? u : 0;

    title.setBounds (0, 0, getWidth() - b, u);
    expand.setBounds (title.getRight(), title.getY(), u, u);
    slider.setBounds (0, title.getBottom(), getWidth(), u);

    // Keeps the editor's own height, which updateSize has added to the total.
    if (extraEditor != nullptr && expand.getToggleState())
        extraEditor->setBounds (0, slider.getBottom(), getWidth(), extraEditor->getHeight());
}

void ParameterPopup::buttonClicked (juce::Button* button)
{
    if (button == &expand)
        updateSize();
}

//==============================================================================
void ParameterPopup::mouseDown (const juce::MouseEvent& event)
{
    if (event.eventComponent == &title)
        if (auto* window = getParentComponent())
            dragger.startDraggingComponent (window, event);
}

void ParameterPopup::mouseDrag (const juce::MouseEvent& event)
{
    if (event.eventComponent == &title)
        if (auto* window = getParentComponent())
            dragger.dragComponent (window, event, nullptr);
}

void ParameterPopup::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == &title)
        if (auto* window = getParentComponent())
            dragger.startDraggingComponent (window, event);
}

juce::CriticalSection& ParameterPopup::getLock()
{
    return LockSource::findForComponent (anchor.get());
}

MorvHistory* ParameterPopup::getHistory()
{
    return MorvHistory::findForComponent (anchor.get());
}

//==============================================================================
ParameterGroup& ParameterGroup::find (juce::Component* component)
{
    // Starts at the parent, so a group passed in never finds itself; the nearest enclosing group
    // wins, and null falls through to the default.
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr;
         c != nullptr; c = c->getParentComponent())
        if (auto* group = dynamic_cast<ParameterGroup*> (c))
            return *group;

    // Built on first use and shared by all callers without an enclosing group.
    static ParameterGroup defaultGroup;
    return defaultGroup;
}

void ParameterGroup::showParameterPopup (Parameter* parameter, juce::Component* slider, bool withTextEditor)
{
    auto* popup = CompPopup::getInstance();
    auto* current = dynamic_cast<ParameterPopup*> (popup->getContent());
    ParameterPopup* fresh = nullptr;

    // Stays null when this parameter is already on show, so its popup is not built twice.
    if (current == nullptr || current->getParameter() != parameter)
        fresh = new ParameterPopup (parameter, slider);

    popup->showComponent (fresh, slider);

    if (withTextEditor)
    {
        // Asks for the content again, since fresh is null when the existing popup was kept.
        if (auto* shown = dynamic_cast<ParameterPopup*> (popup->getContent()))
            shown->getSlider().showEditor();

        popup->stopTimer();
    }
}
