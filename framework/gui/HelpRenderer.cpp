/*
 * Delays help until the mouse has rested: each request stores one weak target, clears the other
 * kind and restarts the timer, whose callback passes a surviving target to the overridable show
 * methods.
 */
#include "HelpRenderer.h"

HelpCompSource::~HelpCompSource()
{
    masterReference.clear();
}

//==============================================================================
HelpRenderer::~HelpRenderer()
{
    stopTimer();
    pendingComponent = nullptr;
    pendingSource = nullptr;
}

void HelpRenderer::showHelpForComponent (juce::Component*) {}
void HelpRenderer::showHelpForSource (HelpCompSource*) {}
void HelpRenderer::editHelpValue() {}
int HelpRenderer::getHelpDelay() { return 500; }

void HelpRenderer::setHelpComponent (juce::Component* component)
{
    pendingSource = nullptr;
    pendingComponent = component;

    // The minimum of 1 ms keeps the display asynchronous even if an override returns a delay of 0.
    if (component != nullptr)
        startTimer (juce::jmax (1, getHelpDelay()));
    else
        stopTimer();
}

void HelpRenderer::setHelpSource (HelpCompSource* source)
{
    pendingComponent = nullptr;
    pendingSource = source;

    if (source != nullptr)
        startTimer (juce::jmax (1, getHelpDelay()));
    else
        stopTimer();
}

void HelpRenderer::timerCallback()
{
    // Cleared first: showing may pend a new request.
    auto* component = pendingComponent.get();
    auto* source = pendingSource.get();
    pendingComponent = nullptr;
    pendingSource = nullptr;
    // The timer would otherwise repeat. Stopping it after the show calls would cancel a request
    // made while showing.
    stopTimer();

    if (component != nullptr)
        showHelpForComponent (component);

    if (source != nullptr)
        showHelpForSource (source);
}

HelpRenderer* findHelpRenderer (juce::Component* component)
{
    if (component == nullptr)
        return nullptr;

    // Starts at the parent, so a renderer passed in finds an enclosing renderer, not itself.
    for (auto* c = component->getParentComponent(); c != nullptr; c = c->getParentComponent())
        if (auto* renderer = dynamic_cast<HelpRenderer*> (c))
            return renderer;

    return nullptr;
}
