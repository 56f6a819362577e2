#include "HelpRenderer.h"

HelpCompSource::~HelpCompSource()
{
    masterReference.clear();
}

HelpRenderer::HelpRenderer() = default;

HelpRenderer::~HelpRenderer()
{
    stopTimer();
}

void HelpRenderer::setHelpComponent (juce::Component* component)
{
    pendingSource = nullptr;
    pendingComponent = component;

    if (component != nullptr)
        startTimer (getHelpDelay());
    else
        stopTimer();
}

void HelpRenderer::setHelpSource (HelpCompSource* source)
{
    pendingComponent = nullptr;
    pendingSource = source;

    if (source != nullptr)
        startTimer (getHelpDelay());
    else
        stopTimer();
}

void HelpRenderer::timerCallback()
{
    auto* component = pendingComponent.get();
    auto* source = pendingSource.get();
    pendingComponent = nullptr;
    pendingSource = nullptr;
    stopTimer();

    if (component != nullptr)
        showHelpForComponent (component);

    if (source != nullptr)
        showHelpForSource (source);
}

void HelpRenderer::showHelpForComponent (juce::Component*)  {}
void HelpRenderer::showHelpForSource (HelpCompSource*)      {}
void HelpRenderer::editHelpValue()                          {}
int HelpRenderer::getHelpDelay()                            { return 500; }

HelpRenderer* findHelpRenderer (juce::Component* component)
{
    for (auto* c = component != nullptr ? component->getParentComponent() : nullptr;
         c != nullptr; c = c->getParentComponent())
        if (auto* renderer = dynamic_cast<HelpRenderer*> (c))
            return renderer;

    return nullptr;
}
