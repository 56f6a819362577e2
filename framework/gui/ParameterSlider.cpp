#include "ParameterSlider.h"
#include "Parameter.h"
#include "MorvHistory.h"
#include "ObjectInterfaces.h"

ParameterSlider::ParameterSlider (Parameter* p, const juce::String& captionText, bool shouldShowText)
    : caption (captionText), textMode (shouldShowText)
{
    if (p != nullptr)
    {
        setTooltip (p->getDescription());
        setComponentID (p->getHelpKey());
    }

    setParameter (p);
}

ParameterSlider::~ParameterSlider()
{
    if (auto* p = parameter.get())
        p->removeChangeListener (this);
}

void ParameterSlider::setParameter (Parameter* newParameter)
{
    if (newParameter == parameter.get() && parameters.size() == 1)
        return;

    if (auto* old = parameter.get())
    {
        old->removeChangeListener (this);
        parameters.removeAllInstancesOf (old);
    }

    parameter = newParameter;
    parameters.clear();

    if (newParameter != nullptr)
    {
        parameters.add (newParameter);
        newParameter->addChangeListener (this);
    }

    changeListenerCallback (nullptr);
}

Parameter* ParameterSlider::getParameter() const
{
    if (auto* p = parameter.get())
        return p;

    for (auto& p : parameters)
        if (p != nullptr)
            return p.get();

    return nullptr;
}

void ParameterSlider::beginGesture()
{
    for (int i = parameters.size(); --i >= 0;)
        if (auto* p = parameters.getReference (i).get())
            p->rememberGestureStart();
}

void ParameterSlider::setAllValues (double value)
{
    auto* history = MorvHistory::findForComponent (this);

    for (int i = parameters.size(); --i >= 0;)
    {
        const juce::ScopedLock sl (LockSource::findForComponent (this));

        if (auto* p = parameters.getReference (i).get())
            p->setValue (value, history);
    }
}

void ParameterSlider::commitGesture()
{
    auto* history = MorvHistory::findForComponent (this);

    if (history == nullptr)
        return;

    for (int i = 0; i < parameters.size(); ++i)
        if (auto* p = parameters.getReference (i).get())
            p->recordUndoStep (history);
}

juce::String ParameterSlider::getDisplayName() const
{
    if (caption.isNotEmpty())
        return caption;

    if (auto* p = getParameter())
        if (auto* converter = p->getTextConverter())
            return converter->getNameText (p);

    return caption;
}

void ParameterSlider::paint (juce::Graphics& g)
{
    auto* p = getParameter();

    if (p == nullptr)
        return;

    g.fillAll (juce::Colour (0xff525150));
    g.setColour (juce::Colours::white);
    g.setFont (juce::jmin (0.8f * (float) getHeight(), 12.0f));
    g.drawFittedText (textMode || isMouseOver() ? p->getValueText() : getDisplayName(),
                      getLocalBounds(), juce::Justification::centred, 1);
}

void ParameterSlider::mouseEnter (const juce::MouseEvent&)
{
    if (auto* p = getParameter())
        p->setConnectionsHighlighted (true);

    repaint();
}

void ParameterSlider::mouseExit (const juce::MouseEvent&)
{
    if (auto* p = getParameter())
        p->setConnectionsHighlighted (false);

    repaint();
}

void ParameterSlider::mouseUp (const juce::MouseEvent& event)
{
    auto* p = getParameter();

    if (p == nullptr || event.mouseWasDraggedSinceMouseDown())
        return;

    if (event.mods.isPopupMenu() || p->getNumOptions() > 0)
        p->showPopupMenu (this, modulationIndex);
}

void ParameterSlider::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (auto* p = getParameter())
    {
        setInterceptsMouseClicks (! p->isReadOnly(), ! p->isReadOnly());
        setEnabled (p->isEnabled());
    }

    repaint();
}
