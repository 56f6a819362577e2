#pragma once

#include <JuceHeader.h>

class LayoutStore;
class OverLayComponent;

/** Divides an owner component into named slots and shows, over them, what a LayoutStore
    keeps: one modal component at a time on a dark backdrop, and overlay panels.

    The store belongs to a long-lived model object, so what is shown survives the editor: a
    new editor's provider shows it again (LayoutStore::showIn). The provider takes ownership
    of every component handed to it for the modal slot; one it does not show (no such slot,
    or the request closes what the same owner opened) is deleted at once.

    @code
    class Editor : public juce::Component, public LayoutSlotProvider
    {
    public:
        explicit Editor (LayoutStore& store) : LayoutSlotProvider (&store, this)
        {
            addAndMakeVisible (content);
            setSlot (&content, "product");
        }
        ...
    };

    editor.showModalInSlot (new SettingsPage(), &product, "product", juce::BorderSize<int> (10));
    @endcode

    The owner must be fully constructed before the provider (put the provider after the
    component base). Message thread only.
*/
class LayoutSlotProvider : public juce::ComponentListener
{
public:
    //==============================================================================
    /** The dark layer over a slot that hosts the modal component. It takes the mouse clicks
        for itself and its children, so what lies under it cannot be used while it is shown. */
    class ModalBackdrop : public juce::Component,
                          public juce::ChangeListener,
                          public juce::ComponentListener
    {
    public:
        explicit ModalBackdrop (LayoutSlotProvider& provider);
        ~ModalBackdrop() override;

        /** Shows the backdrop at alpha 0.9 in front of its siblings (nothing when it is already
            shown and not fading out). */
        void fadeIn();

        /** Fades the backdrop out; it hides itself once its alpha reaches 0. */
        void fadeOut();

        /** Listens to the deletion of this component (the store's modal component), and no
            longer to the one before; nullptr stops listening. */
        void watchModal (juce::Component* modal);

        /** True between fadeOut and the moment the backdrop hides itself. */
        bool isFadingOut() const noexcept                 { return fadingOut; }

        void paint (juce::Graphics& g) override;
        void resized() override;
        void changeListenerCallback (juce::ChangeBroadcaster* source) override;
        void componentBeingDeleted (juce::Component& component) override;

    private:
        void stopFading();

        LayoutSlotProvider& provider;
        juce::Component::SafePointer<juce::Component> watched;
        bool fadingOut = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalBackdrop)
    };

    //==============================================================================
    /** Makes the backdrop, holds the store weakly, listens to the owner and adds the backdrop
        to it as a hidden child. */
    LayoutSlotProvider (LayoutStore* store, juce::Component* owner);
    ~LayoutSlotProvider() override;

    /** Names a slot: the area of component. The provider listens to the component and lays
        the slot out at once. */
    void setSlot (juce::Component* component, const juce::String& name);

    /** True when a slot has that name. */
    bool hasSlot (const juce::String& name) const;

    /** The live component that marks the named slot, or nullptr. */
    juce::Component* getSlotComponent (const juce::String& name) const;

    /** Shows component modally over the named slot with the border kept free around it (see
        setModalComponent); the backdrop then follows the slot. The component is taken in every
        case: when no slot has that name it is deleted and nothing changes. */
    void showModalInSlot (juce::Component* component, const void* owner,
                          const juce::String& slotName, juce::BorderSize<int> border);

    /** Opens or closes the modal component.

        A null component, or a request from the owner of the modal component now open, closes:
        the store deletes its modal component and the backdrop fades out (a component handed in
        with the closing request is deleted too). Otherwise the component becomes the store's
        modal component (replacing and deleting another one) and is shown on the backdrop,
        which takes slotBounds when they are not empty.

        The backdrop lays its first child out: inside the border when there is one (when the
        border leaves no room the child is centred at its size, at most the backdrop's);
        otherwise centred at its size when it has one, else filling the backdrop.
    */
    void setModalComponent (juce::Component* component, const void* owner,
                            juce::Rectangle<int> slotBounds, juce::BorderSize<int> border);

    /** Deletes the modal component and fades the backdrop out. */
    void closeModal();

    /** Shows the store in this provider (LayoutStore::showIn). */
    void showStore();

    /** Puts the overlay over the named slot: it holds this provider weakly and is added (not
        made visible) to the slot component's parent with the slot's bounds. Nothing happens
        when no live slot has that name. */
    void placeOverlay (OverLayComponent* overlay, const juce::String& name);

    /** Places the overlays of the slots (all, or only that of changed) and the backdrop over
        the modal slot. */
    void layOutSlots (juce::Component* changed);

    /** Listens to the owner again, makes sure the backdrop is its child and lays both out. */
    void attachToOwner();

    /** The provider listens to component until either goes (overlays that are shown). */
    void listenTo (juce::Component* component);

    /** The provider stops listening to component. */
    void stopListeningTo (juce::Component* component);

    ModalBackdrop& getModalBackdrop() noexcept            { return backdrop; }
    LayoutStore* getStore() const;
    juce::Component* getOwnerComponent() const noexcept   { return owner.getComponent(); }

    //==============================================================================
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component& component) override;

private:
    juce::Rectangle<int> getAreaInOwner (juce::Component& slot) const;

    juce::Component::SafePointer<juce::Component> owner;
    juce::StringArray slotNames;
    juce::HashMap<juce::String, juce::WeakReference<juce::Component>> slots { 101 };
    juce::WeakReference<LayoutStore> store;
    juce::Array<juce::Component::SafePointer<juce::Component>> listenedTo;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutSlotProvider)

    ModalBackdrop backdrop { *this };

    JUCE_DECLARE_NON_COPYABLE (LayoutSlotProvider)
};

/** The component itself, or its nearest ancestor, that is a LayoutSlotProvider; nullptr for
    none. */
LayoutSlotProvider* findLayoutSlotProvider (juce::Component* component);
