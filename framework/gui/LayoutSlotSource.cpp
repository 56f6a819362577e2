/*
 * Connects a model object's panel to the editor in which it is shown. setShown finds the provider
 * from a component, makes the overlay once and then shows or hides it; the store records which
 * overlay holds a slot.
 */
#include "LayoutSlotSource.h"
#include "LayoutSlotProvider.h"
#include "LayoutStore.h"
#include "OverLayComponent.h"

LayoutSlotSource::LayoutSlotSource() = default;

LayoutSlotSource::~LayoutSlotSource()
{
    // Cleared first, so that weak references to this source read null while the overlay is being
    // deleted.
    masterReference.clear();

    // Deleted through the safe pointer: the overlay may already have gone with its parent.
    delete overlay.getComponent();
}

OverLayComponent* LayoutSlotSource::getOverlay() const noexcept
{
    return dynamic_cast<OverLayComponent*> (overlay.getComponent());
}

void LayoutSlotSource::setShown (juce::Component* from, bool show)
{
    // The request is recorded even when no provider is found and nothing can be shown.
    shown = show;
    provider = findLayoutSlotProvider (from);

    auto* p = provider.get();

    if (p == nullptr)
        return;

    if (overlay == nullptr)
        if (auto* content = createComponent (0))
            overlay = new OverLayComponent (p, content, 0, this);

    if (shown)
        showOverlay (from);
    else
        hideOverlay();
}

void LayoutSlotSource::showOverlay (juce::Component* from)
{
    auto* p = findLayoutSlotProvider (from);
    auto* own = getOverlay();

    if (p == nullptr || own == nullptr)
        return;

    provider = p;
    const auto name = getSlotNames()[0];

    if (auto* store = p->getStore())
    {
        // The previous overlay must be looked up and hidden before setSlot puts this one in its
        // place.
        if (auto* other = store->getOverlay (name); other != nullptr && other != own)
            if (auto* otherSource = other->getSource())
                otherSource->hideOverlay();

        store->setSlot (name, own);
    }

    p->placeOverlay (own, name);
    own->setVisible (shown);

    // Following starts after the placing and ends in hideOverlay, so the provider hears only of
    // overlays on show.
    if (shown)
        p->listenTo (own);
}

void LayoutSlotSource::hideOverlay()
{
    auto* p = provider.get();
    auto* own = overlay.getComponent();

    if (p == nullptr || own == nullptr || ! own->isVisible())
        return;

    own->setVisible (false);
    p->stopListeningTo (own);
}
