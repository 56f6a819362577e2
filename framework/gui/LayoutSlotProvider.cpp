/*
 * Keeps a backdrop and overlay panels lined up with named areas of an owner component. Moves and
 * sizes of the owner, the slots and the shown overlays arrive in componentMovedOrResized, which
 * passes them to layOutSlots. The modal component belongs to the store, while the backdrop is its
 * parent on screen and watches for its deletion. A deletion made here must therefore be preceded
 * by a change of the watched component, or the backdrop would vanish at once instead of fading or
 * staying. Store, owner and slots are held weakly, so each use checks that they still exist.
 */
#include "LayoutSlotProvider.h"
#include "LayoutStore.h"
#include "TarrowLook.h"
#include "OverLayComponent.h"

namespace
{
    /** How much the backdrop hides of the editor under it. The backdrop itself ends fully
        opaque, so that the modal component on it is opaque too. */
    constexpr float backdropAlpha = 0.9f;

    // The desktop's animator is shared by the whole application, so its change messages can
    // concern other components, and a listener must be removed before it dies.
    juce::ComponentAnimator& animator()
    {
        return juce::Desktop::getInstance().getAnimator();
    }
}

//==============================================================================
LayoutSlotProvider::ModalBackdrop::ModalBackdrop (LayoutSlotProvider& p)
    : provider (p)
{
    setInterceptsMouseClicks (true, true);
}

LayoutSlotProvider::ModalBackdrop::~ModalBackdrop()
{
    stopFading();
    animator().cancelAnimation (this, false);
    watchModal (nullptr);
}

void LayoutSlotProvider::ModalBackdrop::fadeIn()
{
    if (isVisible() && ! fadingOut)
        return;

    // The listener goes before alpha is set to 0; otherwise a change message still on its way from
    // the animator could be taken for the end of a fade-out and hide the backdrop again.
    stopFading();
    setAlpha (0.0f);
    setVisible (true);
    toFront (true);
    animator().animateComponent (this, getBounds(), 1.0f, 0, false, 1.0, 1.0);
}

void LayoutSlotProvider::ModalBackdrop::fadeOut()
{
    if (! isVisible())
        return;

    // The backdrop stays visible, and so keeps taking clicks, until changeListenerCallback finds
    // alpha at 0.
    fadingOut = true;
    animator().addChangeListener (this);
    animator().animateComponent (this, getBounds(), 0.0f, 0, false, 1.0, 1.0);
}

void LayoutSlotProvider::ModalBackdrop::stopFading()
{
    fadingOut = false;
    animator().removeChangeListener (this);
}

// At most one component is watched. If the old one is already gone, the safe pointer reads null
// and there is nothing to unregister from.
void LayoutSlotProvider::ModalBackdrop::watchModal (juce::Component* modal)
{
    if (watched.getComponent() == modal)
        return;

    if (auto* old = watched.getComponent())
        old->removeComponentListener (this);

    watched = modal;

    if (modal != nullptr)
        modal->addComponentListener (this);
}

void LayoutSlotProvider::ModalBackdrop::paint (juce::Graphics& g)
{
    g.fillAll (TarrowLook::getInstance()->darkColour.withMultipliedAlpha (backdropAlpha));
}

// Only the child at index 0 is laid out. On a 400 by 300 backdrop a border of 10 gives it 380 by
// 280. A border of 160 leaves a height of -20, so a child of 500 by 200 is centred at 400 by 200
// instead.
void LayoutSlotProvider::ModalBackdrop::resized()
{
    auto* child = getChildComponent (0);

    if (child == nullptr)
        return;

    const auto* store = provider.getStore();
    const auto border = store != nullptr ? store->getModalBorder() : juce::BorderSize<int>();
    const auto local = getLocalBounds();

    if (! border.isEmpty())
    {
        const auto inside = border.subtractedFrom (local);

        if (inside.getWidth() > 0 && inside.getHeight() > 0)
        {
            child->setBounds (inside);
            return;
        }

        // A border wider than the backdrop would leave the child no size at all, and the
        // backdrop would block the editor with nothing to close it: centre the child instead.
        if (child->getWidth() > 0 && child->getHeight() > 0)
            child->setBounds (local.withSizeKeepingCentre (juce::jmin (child->getWidth(), local.getWidth()),
                                                           juce::jmin (child->getHeight(), local.getHeight())));
        else
            child->setBounds (local);

        return;
    }

    // Without a border the child's own size is kept even when it exceeds the backdrop.
    if (child->getWidth() > 0 && child->getHeight() > 0)
        child->centreWithSize (child->getWidth(), child->getHeight());
    else
        child->setBounds (local);
}

void LayoutSlotProvider::ModalBackdrop::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The message does not say which animation changed, so the backdrop's own alpha decides
    // whether its fade-out has ended.
    if (getAlpha() == 0.0f)
    {
        setVisible (false);
        stopFading();
    }
}

// Reached when the watched component is deleted without watchModal being called first. The
// backdrop hides without a fade, since an empty one would go on blocking the editor.
void LayoutSlotProvider::ModalBackdrop::componentBeingDeleted (juce::Component& component)
{
    if (&component != watched.getComponent())
        return;

    watched = nullptr;
    setVisible (false);
    changeListenerCallback (nullptr);
}

//==============================================================================
LayoutSlotProvider::LayoutSlotProvider (LayoutStore* s, juce::Component* ownerComponent)
    : owner (ownerComponent), store (s)
{
    backdrop.setVisible (false);

    if (ownerComponent != nullptr)
    {
        listenTo (ownerComponent);
        ownerComponent->addChildComponent (backdrop);
    }
}

LayoutSlotProvider::~LayoutSlotProvider()
{
    if (auto* s = store.get())
        s->removeProvider (this);

    backdrop.watchModal (nullptr);

    // Components that outlive the provider would otherwise call a dead listener; those already
    // deleted read as null here.
    for (auto& c : listenedTo)
        if (auto* component = c.getComponent())
            component->removeComponentListener (this);

    listenedTo.clear();
    masterReference.clear();
}

LayoutStore* LayoutSlotProvider::getStore() const
{
    return store.get();
}

void LayoutSlotProvider::listenTo (juce::Component* component)
{
    if (component == nullptr)
        return;

    component->addComponentListener (this);   // a listener is never added twice

    for (auto& c : listenedTo)
        if (c.getComponent() == component)
            return;

    // Entries of deleted components are dropped whenever a new one is added, so the list does not
    // grow with overlays that come and go.
    listenedTo.removeIf ([] (auto& c) { return c.getComponent() == nullptr; });
    listenedTo.add (component);
}

void LayoutSlotProvider::stopListeningTo (juce::Component* component)
{
    if (component == nullptr)
        return;

    component->removeComponentListener (this);
    listenedTo.removeIf ([component] (auto& c) { return c.getComponent() == component || c.getComponent() == nullptr; });
}

//==============================================================================
void LayoutSlotProvider::setSlot (juce::Component* component, const juce::String& name)
{
    if (component == nullptr)
        return;

    listenTo (component);
    // Reusing a name keeps one entry in slotNames and points it at the new component.
    slotNames.addIfNotAlreadyThere (name);
    slots.set (name, juce::WeakReference<juce::Component> (component));
    componentMovedOrResized (*component, true, true);
}

bool LayoutSlotProvider::hasSlot (const juce::String& name) const
{
    return slotNames.contains (name);
}

// A name outlives its component: after the component is deleted hasSlot still returns true, while
// this returns nullptr. Callers need the pointer check.
juce::Component* LayoutSlotProvider::getSlotComponent (const juce::String& name) const
{
    if (! slots.contains (name))
        return nullptr;

    return slots[name].get();
}

// The backdrop is a child of the owner, but a slot may be nested deeper. A slot at (10, 20) in a
// parent that lies at (100, 0) in the owner gives (110, 20).
juce::Rectangle<int> LayoutSlotProvider::getAreaInOwner (juce::Component& slot) const
{
    auto* parent = slot.getParentComponent();
    auto* o = owner.getComponent();

    if (parent == nullptr || o == nullptr || parent == o)
        return slot.getBounds();

    return o->getLocalArea (parent, slot.getBounds());
}

//==============================================================================
void LayoutSlotProvider::showModalInSlot (juce::Component* component, const void* modalOwner,
                                          const juce::String& slotName, juce::BorderSize<int> border)
{
    auto* slot = getSlotComponent (slotName);

    if (! hasSlot (slotName) || slot == nullptr)
    {
        // Nobody else holds the component: what is not shown is not kept.
        delete component;
        return;
    }

    setModalComponent (component, modalOwner, getAreaInOwner (*slot), border);

    // This has to follow setModalComponent, which clears the slot name.
    if (auto* s = store.get())
        s->setModalSlotName (slotName);
}

void LayoutSlotProvider::setModalComponent (juce::Component* component, const void* modalOwner,
                                            juce::Rectangle<int> slotBounds, juce::BorderSize<int> border)
{
    // Holding the component here makes each early return delete it; ownership passes to the store
    // only through release.
    std::unique_ptr<juce::Component> handed (component);
    auto* s = store.get();

    if (s == nullptr)
        return;

    s->setModalSlotName ({});

    // This makes a repeated request act as a toggle: the first call from an owner opens its
    // component, the second closes it and drops the newly made one. Two null owners count as the
    // same owner.
    const bool closing = component == nullptr
                          || (modalOwner == s->getModalOwner() && s->getModalComponent() != nullptr);

    // The stored owner may be cleared only now that closing has been worked out from it; an
    // opening request sets the new one below.
    s->setModalOwner (nullptr);
    s->setModalBorder (border);

    if (closing)
    {
        if (handed.get() == s->getModalComponent())
            handed.release();   // the store deletes it below

        // Not heard as a deletion from outside: the backdrop fades instead of vanishing.
        backdrop.watchModal (nullptr);
        s->deleteModalComponent();
        backdrop.fadeOut();
        return;   // a component handed in with the closing request is deleted here
    }

    // Listening moves to the new component first, so that deleting the one it replaces does
    // not hide the backdrop.
    backdrop.watchModal (component);
    s->setModalComponent (handed.release());
    s->setModalOwner (modalOwner);

    if (slotBounds.getWidth() > 0 && slotBounds.getHeight() > 0)
        backdrop.setBounds (slotBounds);

    component->setVisible (true);
    backdrop.addAndMakeVisible (component);
    // The child was added after setBounds, and unchanged bounds cause no resized call, so the
    // layout is requested directly.
    backdrop.resized();
    backdrop.fadeIn();
}

void LayoutSlotProvider::closeModal()
{
    // Must come before the deletion, which would otherwise hide the backdrop and leave nothing to
    // fade.
    backdrop.watchModal (nullptr);

    if (auto* s = store.get())
        s->deleteModalComponent();

    backdrop.fadeOut();
}

void LayoutSlotProvider::showStore()
{
    if (auto* s = store.get())
        s->showIn (this);
}

void LayoutSlotProvider::placeOverlay (OverLayComponent* overlay, const juce::String& name)
{
    auto* slot = getSlotComponent (name);

    if (overlay == nullptr || slot == nullptr || ! hasSlot (name))
        return;

    overlay->setProvider (this);

    // The overlay becomes a sibling of the slot, so the slot's bounds fit it without conversion. A
    // slot without a parent leaves the overlay unplaced.
    if (auto* parent = slot->getParentComponent())
    {
        parent->addChildComponent (overlay);
        overlay->setBounds (slot->getBounds());
    }
}

void LayoutSlotProvider::layOutSlots (juce::Component* changed)
{
    auto* s = store.get();

    if (s != nullptr && s->getModalOwner() != nullptr)
        s->addProvider (this);

    for (auto& name : slotNames)
    {
        auto* slot = getSlotComponent (name);

        if (slot == nullptr)
            continue;

        if (auto* overlay = s != nullptr ? s->getOverlay (name) : nullptr)
        {
            // An overlay moved here reports back through componentMovedOrResized, but as it is not
            // itself the changed slot, no overlay is moved again and the calls come to an end.
            if (changed == nullptr || changed == slot)
            {
                overlay->setBounds (slot->getBounds());
                overlay->toFront (true);
            }
        }

        if (s != nullptr && s->getModalSlotName().isNotEmpty() && s->getModalSlotName() == name)
            backdrop.setBounds (getAreaInOwner (*slot));
    }
}

void LayoutSlotProvider::attachToOwner()
{
    auto* o = owner.getComponent();

    if (o == nullptr)
        return;

    listenTo (o);

    if (backdrop.getParentComponent() != o)
        o->addChildComponent (backdrop);

    componentMovedOrResized (*o, true, true);
}

//==============================================================================
void LayoutSlotProvider::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component == owner.getComponent())
    {
        // The backdrop first covers the whole owner, then layOutSlots narrows it to the modal slot
        // if one is named; the reverse order would lose the slot's area. Bounds passed straight to
        // setModalComponent thus last only until the owner next moves or resizes.
        backdrop.setBounds (component.getLocalBounds());
        layOutSlots (nullptr);
    }
    else
    {
        layOutSlots (&component);
    }
}

// Nothing to do: the pointers to owner, slots and listened components are weak and turn null by
// themselves.
void LayoutSlotProvider::componentBeingDeleted (juce::Component&)
{
}

//==============================================================================
LayoutSlotProvider* findLayoutSlotProvider (juce::Component* component)
{
    // The cast goes sideways from Component, so it finds a component class that also derives from
    // LayoutSlotProvider, not one that merely holds a provider as a member.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (auto* provider = dynamic_cast<LayoutSlotProvider*> (c))
            return provider;

    return nullptr;
}
