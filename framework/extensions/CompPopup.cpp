#include "CompPopup.h"
#include "MorvHistory.h"

CompPopup::CompPopup()
{
    // The desktop (and its animator) is made before the popup is registered for deletion at
    // shut-down (the first base), so it is deleted after the popup.
    setOpaque (false);
    setAlpha (0.0f);
}

CompPopup::~CompPopup()
{
    stopTimer();

    auto& animator = juce::Desktop::getInstance().getAnimator();
    animator.removeChangeListener (this);
    animator.cancelAnimation (this, false);

    if (auto* a = anchor.get())
        a->removeComponentListener (this);

    if (auto* content = getContent())
    {
        content->removeComponentListener (this);
        content->removeMouseListener (this);
    }

    deleteAllChildren();
}

//==============================================================================
juce::Component* CompPopup::getContent() const
{
    return getNumChildComponents() > 0 ? getChildComponent (0) : nullptr;
}

void CompPopup::showComponent (juce::Component* newContent, juce::Component* newAnchor)
{
    if (newContent != nullptr)
    {
        if (auto* old = getContent())
            old->removeMouseListener (this);

        deleteAllChildren();
        newContent->setTopLeftPosition (0, 0);
        addAndMakeVisible (newContent);
        newContent->addComponentListener (this);
    }

    if (newAnchor != nullptr)
    {
        if (auto* old = anchor.get())
            old->removeComponentListener (this);

        anchor = newAnchor;
        newAnchor->addComponentListener (this);
    }

    placeBelowAnchor();
}

juce::Rectangle<int> CompPopup::getTargetBounds() const
{
    auto* content = getContent();
    const auto size = content != nullptr ? content->getBounds().withZeroOrigin() : getLocalBounds();
    const auto a = anchor != nullptr ? anchor->getScreenBounds() : getScreenBounds().withHeight (0);

    return { a.getX() + (a.getWidth() - size.getWidth()) / 2, a.getBottom(), size.getWidth(), size.getHeight() };
}

void CompPopup::placeBelowAnchor()
{
    const auto target = getTargetBounds();

    if (getAlpha() == 0.0f)
        setBounds (target);

    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    if (! isOnDesktop())
        addToDesktop (juce::ComponentPeer::windowIsTemporary);

    setInterceptsMouseClicks (true, true);
    stopTimer();

    if (auto* content = getContent())
        content->addMouseListener (this, true);

    auto& animator = juce::Desktop::getInstance().getAnimator();

    if (targetAlpha == 0.0f || animator.getComponentDestination (this) != target)
    {
        targetAlpha = shownAlpha;
        animator.animateComponent (this, target, shownAlpha, fadeMs, false, 1.0, 1.0);
    }
    else if (isVisible())
    {
        animator.animateComponent (this, target, getAlpha(), fadeMs, false, 1.0, 1.0);
    }
}

void CompPopup::startFadeTimer()
{
    if (auto* popup = getInstanceWithoutCreating())
        popup->startTimer (closeDelayMs);
}

void CompPopup::fadeOut()
{
    setInterceptsMouseClicks (false, false);
    setFocusContainerType (FocusContainerType::none);

    if (targetAlpha == 0.0f)
        return;

    targetAlpha = 0.0f;
    auto& animator = juce::Desktop::getInstance().getAnimator();
    animator.animateComponent (this, getBounds(), 0.0f, fadeMs, false, 1.0, 1.0);
    animator.addChangeListener (this);
}

//==============================================================================
void CompPopup::mouseEnter (const juce::MouseEvent&)
{
    stopTimer();
}

void CompPopup::mouseExit (const juce::MouseEvent&)
{
    startTimer (closeDelayMs);
}

void CompPopup::timerCallback()
{
    fadeOut();
    stopTimer();
}

void CompPopup::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    if (source != &animator)
        return;

    // The animator also reports the start of the fade; only its end decides.
    if (animator.isAnimating (this))
        return;

    if (getAlpha() == 0.0f)
        setVisible (false);

    animator.removeChangeListener (this);
}

void CompPopup::componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized)
{
    if (&component == getContent())
    {
        if (wasResized)
            setSize (component.getWidth(), component.getHeight());
    }
    else if (&component == anchor.get() && wasMoved && isVisible())
    {
        placeBelowAnchor();
    }
}

void CompPopup::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
}

juce::CriticalSection& CompPopup::getLock()
{
    return LockSource::findForComponent (anchor.get());
}

MorvHistory* CompPopup::getHistory()
{
    return MorvHistory::findForComponent (anchor.get());
}
