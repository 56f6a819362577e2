/*
 * Draws a parameter as a bar with an icon or text, and turns presses, drags, wheel notches and
 * typed text into value changes. An edit has three parts: beginGesture() has the parameters
 * remember where they start, the change is applied under the edit lock, and commitGesture()
 * records the undo steps. Change messages come back to refresh(), which updates text, icon and
 * enablement and starts the timer that limits how long the value stands in for the name.
 * Parameters are held weakly, so the handlers look them up again wherever one may have gone.
 */
#include "ParameterSlider.h"
#include "CompPopup.h"
#include "ParameterPopup.h"
#include "ParameterAnalyzer.h"
#include "BevelOverlayComp.h"
#include "Parameter.h"
#include "MorvHistory.h"
#include "ObjectInterfaces.h"
#include "SVGIcon.h"
#include "TarrowLook.h"

namespace
{
    // The look's painters as the slider uses them.
    const juce::Colour baseColour (0xff525150);

    juce::Colour accentGlowColour()   { return TarrowLook::getInstance()->accentColour.withAlpha (0.2f); }
    juce::Colour shadeColour()        { return baseColour.withMultipliedBrightness (0.5f).withAlpha (0.75f); }

    // The font height is 0.8 of h but at most 12: h = 10 gives 8, h = 15 or more gives 12. An h of
    // 0 stands for the look's unit size.
    juce::Font getScaledFont (float h)
    {
        if (h == 0.0f)
            h = (float) TarrowLook::getInstance()->unitSize;

        return juce::Font (juce::jmin (0.8f * h, 12.0f));
    }

    // A negative corner asks for the default radius of 5.
    void fillRoundedBox (juce::Graphics& g, float x, float y, float w, float h, juce::Colour colour, float corner)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (x, y, w, h, corner < 0.0f ? 5.0f : corner);
    }

    void drawFittedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
    {
        auto r = area.reduced (2.0f);
        g.setFont (getScaledFont (juce::jmin (r.getWidth(), r.getHeight())));
        g.setColour (TarrowLook::getInstance()->whiteColour);
        // One line is allowed for about 24 pixels of height: a box 60 high leaves 56 after the
        // margins, 56 / 24 rounds to 2 lines, and a low box still gets 1.
        g.drawFittedText (text, r.getSmallestIntegerContainer(), juce::Justification::centred,
                          juce::jmax (1, juce::roundToInt (r.getHeight() / 24.0f)), 0.0f);
    }

    juce::Path getSpritePath (const juce::String& name)
    {
        return ::getSpritePath (SVGIcon::getInstance(), name);
    }

    /** Rounds to the nearest whole number, halves to the even one. */
    int roundedPixels (float distance)
    {
        // Half a pixel therefore counts as no movement: 0.5 gives 0, while 1.5 and 2.5 both give
        // 2.
        return (int) Parameter::roundHalfToEven ((double) distance);
    }

    constexpr int ctrlFlag = juce::ModifierKeys::ctrlModifier;
    constexpr int rightButtonFlag = juce::ModifierKeys::rightButtonModifier;
}

//==============================================================================
ParameterSlider::ParameterSlider (Parameter* p, const juce::String& captionText, bool shouldShowText)
    : juce::Label ({}, {}),
      caption (captionText)
{
    textMode = shouldShowText;

    if (p != nullptr)
    {
        setTooltip (p->getDescription());
        setComponentID (p->getHelpKey());
    }

    setOpaque (true);
    // The painted image is cached, so a change of state shows only after a repaint().
    setBufferedToImage (true);
    setEditable (false, true, false);
    setRepaintsOnMouseActivity (true);

    // Has to exist before setParameter() is called: its refresh() can reach resized() through
    // setIcon(), and resized() uses the overlay.
    overlay = std::make_unique<BevelOverlayComp>();
    addAndMakeVisible (*overlay);

    setParameter (p);
}

ParameterSlider::~ParameterSlider()
{
    // A parameter that has gone took its listener list along, so there is nothing left to
    // unregister from.
    if (auto* p = parameter.get())
        p->removeChangeListener (this);

    stopTimer();
}

//==============================================================================
void ParameterSlider::setParameter (Parameter* newParameter)
{
    // Setting the same parameter again is skipped only when it is the sole entry; a longer list is
    // still cut down to this one.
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

    refresh();
}

Parameter* ParameterSlider::getParameter() const
{
    if (auto* p = parameter.get())
        return p;

    // When the main parameter has gone, the first living entry of the list takes its place.
    for (auto& p : parameters)
        if (p != nullptr)
            return p.get();

    return nullptr;
}

// Runs change on the living entries, last to first. With locked set, the lock is taken anew for
// each entry and the pointer is read only once it is held, so an entry that goes during the wait
// is passed over.
void ParameterSlider::toEachParameterBackwards (const std::function<void (Parameter&)>& change, bool locked)
{
    for (int i = parameters.size(); --i >= 0;)
    {
        if (locked)
        {
            const juce::ScopedLock sl (LockSource::findForComponent (this));

            if (auto* p = parameters.getReference (i).get())
                change (*p);
        }
        else if (auto* p = parameters.getReference (i).get())
        {
            change (*p);
        }
    }
}

void ParameterSlider::setAllValues (double value)
{
    auto* history = MorvHistory::findForComponent (this);
    // The history goes straight into setValue() here, so no gesture is begun or committed around
    // the change.
    toEachParameterBackwards ([value, history] (Parameter& p) { p.setValue (value, history); }, true);
}

void ParameterSlider::beginGesture()
{
    toEachParameterBackwards ([] (Parameter& p) { p.rememberGestureStart(); }, false);
}

void ParameterSlider::commitGesture()
{
    auto* history = MorvHistory::findForComponent (this);

    // Without a history there is nowhere to record a step; the values already set stay as they
    // are.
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

void ParameterSlider::setIcon (const juce::String& newIconName)
{
    // refresh() comes here with the parameter's icon each time, so an unchanged name must return
    // before the path is loaded again.
    if (newIconName == iconName)
        return;

    iconName = newIconName;

    if (newIconName.isNotEmpty())
    {
        icon = getSpritePath (newIconName);
        resized();
    }
    else
    {
        icon.clear();
    }

    repaint();
}

juce::String ParameterSlider::getTextToShow()
{
    auto* p = getParameter();

    if (p == nullptr)
        return {};

    if (! (isMouseOverOrDragging() || changed || textMode))
        return getDisplayName();

    // The value is shown only when the living parameters agree on it: with 0.3 and 0.5 in the list
    // the name appears instead.
    const double shown = p->getValue();

    for (auto& other : parameters)
        if (auto* o = other.get())
            if (o->getValue() != shown)
                return getDisplayName();

    return p->getValueText();
}

juce::Component* ParameterSlider::createHelpComponent()
{
    // The new row contains a slider of its own on the same parameter; whoever receives the row has
    // to own it.
    return new ParameterAnalyzer (getParameter());
}

//==============================================================================
void ParameterSlider::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refresh();
}

void ParameterSlider::refresh()
{
    if (auto* p = getParameter())
    {
        const bool editable = ! p->isReadOnly();
        // A read-only parameter makes the slider and its children transparent to the mouse, so
        // hover and press handling stop as well.
        setInterceptsMouseClicks (editable, editable);
        setMouseCursor (editable ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);

        const auto parameterIcon = p->getIconName();

        // A parameter without an icon name leaves an icon set from outside in place.
        if (parameterIcon.isNotEmpty())
            setIcon (parameterIcon);

        setEnabled (p->isEnabled());
        // paint() does not draw the label's text, but an editor opened in place starts from it.
        setText (p->getValueText(), juce::dontSendNotification);
    }

    // Makes getTextToShow() prefer the value to the name until the timer fires; a further refresh
    // starts the wait again.
    changed = true;
    startTimer (changeDisplayMs);
    repaint();
}

void ParameterSlider::timerCallback()
{
    // A wheel gesture ends here, after the wheel has rested, and the next notch then opens a new
    // transaction.
    if (wheelGesture != 0)
    {
        restartParameterPopupCloseTimer();
        wheelGesture = 0;
    }

    changed = false;
    repaint();
    stopTimer();
}

//==============================================================================
void ParameterSlider::resized()
{
    const int w = getWidth(), h = getHeight();

    if (w < 1 || h < 1)
        return;

    setFont (getScaledFont ((float) h));
    overlay->setBounds (getLocalBounds());

    if (auto* openEditor = getCurrentTextEditor())
        openEditor->setBounds (getLocalBounds());

    // The path is transformed in place, which can be repeated for each new size because the fit
    // starts from its current bounds. At 40 x 30 the icon goes, with its proportions kept, into 32
    // x 24 at (4, 3).
    if (! icon.isEmpty())
        icon.applyTransform (icon.getTransformToScaleToFit (0.1f * (float) w, 0.1f * (float) h,
                                                            0.8f * (float) w, 0.8f * (float) h,
                                                            true, juce::Justification::centred));
}

void ParameterSlider::paint (juce::Graphics& g)
{
    auto* p = getParameter();

    if (p == nullptr || getAlpha() == 0.0f)
        return;

    auto* look = TarrowLook::getInstance();
    const float w = (float) getWidth(), h = (float) getHeight();
    const double n = p->getNormalisedValue();
    double o = 0.0;

    // o is the origin as a fraction of the range, the point the bar grows from: -12 to 12 with
    // origin 0 gives 12 / 24 = 0.5. An empty range keeps 0 and avoids a division by zero.
    if (p->hasOrigin() && p->getRange() != 0.0)
        o = (p->getOriginValue() - p->getMinimum()) / p->getRange();

    // An opaque slider has to cover its corners too, which a rounded box would leave unpainted.
    if (isOpaque())
        g.fillAll (baseColour);
    else
        fillRoundedBox (g, 0.0f, 0.0f, w, h, baseColour, -1.0f);

    juce::Colour iconColour = look->whiteColour;

    if (p->isOptionMenu() && p->getNumOptions() == 2)
    {
        // A parameter with two options has no bar; the colour of its icon tells the state.
        iconColour = p->getValue() != 0.0 ? look->accentColour : look->whiteColour;
    }
    else
    {
        g.setColour (look->accentColour);

        if (h > w)
        {
            // y grows downwards, so fractions count from the bottom: with h = 100 and o = 0.5, y0
            // is 50, and n = 0.75 fills from 25 to 50.
            const float y0 = h - h * (float) o;

            if (n > o)
                g.fillRect (juce::Rectangle<float> (2.0f, y0 - (float) (n - o) * h, w - 4.0f, (float) (n - o) * h));
            else if (n < o)
                g.fillRect (juce::Rectangle<float> (2.0f, y0, w - 4.0f, (float) (o - n) * h));

            if (w > 0.0f)
                g.fillRect (juce::Rectangle<float> (0.0f, std::floor (y0), w, 1.0f));
        }
        else
        {
            // With w = 100 and o = 0.5, x0 is 50; n = 0.25 fills from 25 to 50 and n = 0.75 from
            // 50 to 75. The thin line marks the origin even when the bar is empty.
            const float x0 = w * (float) o;

            if (n > o)
                g.fillRect (juce::Rectangle<float> (x0, 2.0f, w * (float) n - x0, h - 4.0f));
            else if (n < o)
                g.fillRect (juce::Rectangle<float> (x0 - (float) (o - n) * w, 2.0f, (float) (o - n) * w, h - 4.0f));

            if (h > 0.0f)
                g.fillRect (juce::Rectangle<float> (std::floor (x0), 0.0f, 1.0f, h));
        }
    }

    g.setFont (getScaledFont (h));

    if (! textMode && ! icon.isEmpty())
    {
        g.setColour (iconColour);
        g.setOpacity (0.8f);
        g.fillPath (icon);
        g.setOpacity (1.0f);
    }
    else
    {
        drawFittedText (g, getTextToShow(), { 0.0f, 0.0f, w, h });
    }

    paintExtras (g);

    // The tints come after paintExtras() so that they cover its drawing too, with the shade of a
    // disabled slider on top.
    if (p->isAnyConnectionHighlighted())
        fillRoundedBox (g, 0.0f, 0.0f, w, h, look->accentColour.withAlpha (0.3f), -1.0f);

    if (isMouseOverOrDragging())
        fillRoundedBox (g, 0.0f, 0.0f, w, h, accentGlowColour(), -1.0f);

    if (! isEnabled())
        fillRoundedBox (g, 0.0f, 0.0f, w, h, shadeColour(), -1.0f);
}

//==============================================================================
void ParameterSlider::mouseEnter (const juce::MouseEvent&)
{
    refresh();

    if (auto* p = getParameter())
        p->setConnectionsHighlighted (true);

    if (auto* renderer = findHelpRenderer (this))
        renderer->setHelpSource (this);
}

void ParameterSlider::mouseExit (const juce::MouseEvent&)
{
    // Takes back what mouseEnter() set up: the help source first, then the highlighted
    // connections.
    if (auto* renderer = findHelpRenderer (this))
        renderer->setHelpSource (nullptr);

    if (auto* p = getParameter())
        p->setConnectionsHighlighted (false);

    repaint();
}

void ParameterSlider::tellPressListeners (const juce::MouseEvent& event, bool pressed)
{
    auto tell = [&event, pressed] (Parameter& p)
    {
        // A copy, so that a listener may add or remove listeners during its call without
        // disturbing this loop.
        const auto toTell = p.getPressListeners();

        for (int i = toTell.size(); --i >= 0;)
        {
            if (pressed)
                toTell.getUnchecked (i)->parameterPressed (&p, event);
            else
                toTell.getUnchecked (i)->parameterReleased (&p, event);
        }
    };

    // Presses reach the parameters last to first, releases first to last; within a parameter the
    // listeners run last to first both times.
    if (pressed)
    {
        toEachParameterBackwards (tell, false);
        return;
    }

    for (int i = 0; i < parameters.size(); ++i)
        if (auto* p = parameters.getReference (i).get())
            tell (*p);
}

void ParameterSlider::mouseDown (const juce::MouseEvent& event)
{
    if (getParameter() == nullptr)
        return;

    if (auto* renderer = findHelpRenderer (this))
        renderer->showHelpForSource (this);

    tellPressListeners (event, true);

    if (clickToPosition && getWidth() > 0)
    {
        const juce::ScopedLock sl (LockSource::findForComponent (this));

        // The parameter is fetched again under the lock, since press listeners have run in
        // between. A fraction of 0.25 on a range of 0 to 8 sets 2.
        if (auto* p = getParameter())
            p->setValue (p->getMinimum() + positionFraction (event.position.x) * p->getRange(), nullptr);
    }

    beginGesture();

    // Opened at the press, so that the steps recorded at the release can fall into a transaction
    // carrying the display name.
    if (auto* history = MorvHistory::findForComponent (this))
        history->beginNewTransaction (getDisplayName());

    if (event.mods.isLeftButtonDown())
        openParameterPopup (false);
}

double ParameterSlider::positionFraction (float x) const
{
    // The outermost few pixels give the ends themselves: a hand cannot hit the first or the
    // last pixel, and a filter's "all" or a full rating must take no aim.
    const float w = (float) getWidth();
    // At 200 x 20 the end zones are min (5, 25) = 5 wide: x = 4 gives 0, x = 195 gives 1 and x =
    // 100 gives 0.5.
    const float end = juce::jmin ((float) getHeight() / 4.0f, w / 8.0f);

    if (x < end)
        return 0.0;

    if (x >= w - end)
        return 1.0;

    return juce::jlimit (0.0, 1.0, (double) x / (double) w);
}

void ParameterSlider::mouseDrag (const juce::MouseEvent& event)
{
    // dy is the whole way since the press, not since the last event, and is negated below so that
    // upwards raises: from y = 50 to y = 42 it is -8, an offset of 8.
    const int dy = roundedPixels (event.position.y - event.mouseDownPosition.y);

    if (dy == 0)
        return;

    for (int i = parameters.size(); --i >= 0;)
    {
        auto* p = parameters.getReference (i).get();

        // Parameters with options are not dragged unless the slider is fully transparent; the
        // others in the list still move.
        if (p == nullptr || (getAlpha() != 0.0f && p->getNumOptions() > 0))
            continue;

        const double step = p->getStepFraction (event.mods, false);
        const juce::ScopedLock sl (LockSource::findForComponent (this));

        // Looked up a second time because the parameter may have gone while this thread waited for
        // the lock.
        if (auto* stillThere = parameters.getReference (i).get())
            stillThere->setFromDragOffset (-dy, event, step);
    }
}

void ParameterSlider::mouseUp (const juce::MouseEvent& event)
{
    auto* shown = getParameter();

    if (shown == nullptr)
        return;

    restartParameterPopupCloseTimer();

    // Guards the last step: should the slider be deleted by what runs below, the release listeners
    // are not told through it.
    juce::Component::SafePointer<ParameterSlider> self (this);

    // Tested first, so Ctrl resets a two-option parameter to its default instead of flipping it.
    if ((event.mods.getRawFlags() & ctrlFlag) != 0)
    {
        beginGesture();

        {
            const juce::ScopedLock sl (LockSource::findForComponent (this));

            if (auto* p = getParameter())
                p->setValue (p->getDefaultValue(), nullptr);
        }

        commitGesture();
    }
    else if (shown->isOptionMenu() && shown->getNumOptions() == 2)
    {
        beginGesture();

        toEachParameterBackwards ([] (Parameter& p)
        {
            const auto& options = p.getOptions();

            if (options.isEmpty())
                return;

            // With options 0 and 1, a value of 0 becomes 1 and any other value becomes 0.
            // setValue() gets no history; commitGesture() records the step.
            const double first = options.getFirst()->getValue();
            p.setValue (p.getValue() == first ? options.getLast()->getValue() : first, nullptr);
        }, true);

        commitGesture();
    }
    else if (event.getDistanceFromDragStart() != 0)
    {
        // A purely sideways move has changed nothing to record, and as it is no click it opens no
        // menu either.
        if (roundedPixels (event.position.y - event.mouseDownPosition.y) != 0)
            commitGesture();
    }
    else if ((event.mods.getRawFlags() & rightButtonFlag) != 0 || shown->getNumOptions() > 0)
    {
        shown->showPopupMenu (this, modulationIndex);
    }

    if (self != nullptr)
        tellPressListeners (event, false);
}

void ParameterSlider::mouseDoubleClick (const juce::MouseEvent& event)
{
    auto* shown = getParameter();

    if (shown == nullptr)
        return;

    beginGesture();

    if (opensParameterPopup())
    {
        openParameterPopup (true);
    }
    else if (getAlpha() == 0.0f || getWidth() <= getHeight())
    {
        // A slider that is transparent or no wider than high has its value edited through the help
        // renderer instead of in place.
        if (auto* renderer = findHelpRenderer (this))
            renderer->editHelpValue();
    }
    else if (! event.mods.isShiftDown() && ! shown->isOptionMenu())
    {
        juce::Label::mouseDoubleClick (event);
    }

    commitGesture();
}

void ParameterSlider::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    auto* shown = getParameter();

    if (shown == nullptr || wheel.deltaX != 0.0f || wheel.deltaY == 0.0f || event.originalComponent != this
         || (getAlpha() != 0.0f && shown->getNumOptions() > 0))
    {
        // The base class passes the wheel on to the parent, so a surrounding viewport can scroll
        // when this slider has no use for the event.
        juce::Component::mouseWheelMove (event, wheel);
        return;
    }

    beginGesture();
    // Only the sign counts: a deltaY of 0.1 and one of 0.9 both move by one step.
    const double direction = wheel.deltaY < 0.0f ? -1.0 : 1.0;

    // The first notch opens the transaction; those that follow find wheelGesture at 1 and add to
    // it until timerCallback() clears it.
    if (wheelGesture == 0)
        MorvHistory::findForComponentAndBeginTransaction ("change \"" + getDisplayName() + "\"", this);

    toEachParameterBackwards ([&event, direction] (Parameter& p)
    {
        p.setFromDragOffset (direction, event, p.getStepFraction (event.mods, true));
    }, true);

    commitGesture();
    wheelGesture = 1;

    // The gesture ends when the wheel has rested, also when a notch changed nothing (at a
    // limit), so that later notches never join another edit's transaction.
    startTimer (changeDisplayMs);

    openParameterPopup (false);
}

void ParameterSlider::textEditorReturnKeyPressed (juce::TextEditor& textEditor)
{
    beginGesture();
    // Copied before the base class call below, which closes the editor holding the text.
    const auto text = textEditor.getText();

    toEachParameterBackwards ([&text] (Parameter& p)
    {
        // A parameter without a text reader keeps its value.
        if (auto* reader = p.getTextReader())
            p.setValue (reader->getValueForText (&p, text), nullptr);
    }, true);

    juce::Label::textEditorReturnKeyPressed (textEditor);
    commitGesture();
}

void ParameterSlider::sliderDragEnded (juce::Slider*)
{
    // Records a step for the shown parameter alone, where commitGesture() goes through the list.
    if (auto* p = getParameter())
        p->recordUndoStep (MorvHistory::findForComponent (this));
}

//==============================================================================
void ParameterSlider::openParameterPopup (bool withTextEditor)
{
    // mouseDown() and mouseWheelMove() call this without asking first, so the check has to sit
    // here.
    if (! opensParameterPopup())
        return;

    if (auto* p = getParameter())
        ParameterGroup::find (this).showParameterPopup (p, this, withTextEditor);
}

void ParameterSlider::restartParameterPopupCloseTimer()
{
    CompPopup::startFadeTimer();
}
