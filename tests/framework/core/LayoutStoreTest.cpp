#include "TestSupport.h"
#include "LayoutStore.h"
#include "LayoutSlotProvider.h"
#include "OverLayComponent.h"

namespace
{
    struct Backdrop : LayoutSlotProvider::ModalBackdrop
    {
        void fadeIn() override            { ++fadesIn; setVisible (true); }
        void fadeOut() override           { setVisible (false); }
        void resized() override           { ++layouts; }

        int fadesIn = 0;
        int layouts = 0;
    };

    /** An editor with named slots: each slot is a child of the editor. */
    struct Provider : LayoutSlotProvider
    {
        Provider()                        { editor.addChildComponent (backdrop); }

        ~Provider() override
        {
            editor.removeAllChildren();
        }

        juce::Component& addSlot (const juce::String& name)
        {
            auto* slot = slots.add (new juce::Component (name));
            slot->setBounds (10 * slots.size(), 5, 40, 30);
            editor.addAndMakeVisible (slot);
            return *slot;
        }

        juce::Component* getSlotComponent (const juce::String& name) override
        {
            for (auto* s : slots)
                if (s->getName() == name)
                    return s;

            return nullptr;
        }

        void placeOverlay (OverLayComponent* overlay, const juce::String& name) override
        {
            placed.add (name);

            if (auto* slot = getSlotComponent (name))
            {
                overlay->setProvider (this);
                editor.addChildComponent (overlay);
                overlay->setBounds (slot->getBounds());
            }
        }

        ModalBackdrop& getModalBackdrop() override  { return backdrop; }

        void componentMovedOrResized (juce::Component&, bool, bool) override  { ++moves; }
        void componentBeingDeleted (juce::Component&) override                { ++deletions; }

        juce::Component editor;
        Backdrop backdrop;
        juce::OwnedArray<juce::Component> slots;
        juce::StringArray placed;
        int moves = 0, deletions = 0;
    };

    const int modalOwner = 0;
}

TEST (LayoutStores, GetOverlayAnswersOnlyLiveOverlays)
{
    LayoutStore store;
    OverLayComponent overlay;
    juce::Component other;
    auto doomed = std::make_unique<OverLayComponent>();

    store.setSlot ("overlay", &overlay);
    store.setSlot ("other kind", &other);
    store.setSlot ("deleted", doomed.get());
    doomed.reset();

    EXPECT_EQ (store.getOverlay ("overlay"), &overlay);
    EXPECT_EQ (store.getOverlay ("never registered"), nullptr);
    EXPECT_EQ (store.getOverlay ("other kind"), nullptr);
    EXPECT_EQ (store.getOverlay ("deleted"), nullptr);

    OverLayComponent replacement;
    store.setSlot ("overlay", &replacement);
    EXPECT_EQ (store.getOverlay ("overlay"), &replacement);
}

TEST (LayoutStores, ShowInPlacesOverlaysOnlyWhereTheProviderHasTheSlot)
{
    LayoutStore store;
    OverLayComponent product, browser;
    juce::Component notAnOverlay;
    store.setSlot ("product", &product);
    store.setSlot ("browser", &browser);
    store.setSlot ("plain", &notAnOverlay);

    Provider provider;
    auto& slot = provider.addSlot ("product");
    provider.addSlot ("plain");

    store.showIn (&provider);

    EXPECT_EQ (provider.placed, juce::StringArray ({ "product" }));
    EXPECT_EQ (product.getProvider(), &provider);
    EXPECT_EQ (product.getBounds(), slot.getBounds());
    EXPECT_FALSE (product.isVisible()) << "placing does not show";
    EXPECT_EQ (browser.getProvider(), nullptr);
    EXPECT_EQ (browser.getParentComponent(), nullptr);
    EXPECT_EQ (provider.backdrop.fadesIn, 0) << "no modal component, no backdrop";

    provider.editor.removeAllChildren();
}

TEST (LayoutStores, TheModalComponentOutlivesItsEditorAndIsShownInTheNext)
{
    LayoutStore store;
    juce::Component::SafePointer<juce::Component> modal (new juce::Component ("page"));
    store.setModalComponent (modal);
    store.setModalOwner (&modalOwner);
    store.setModalBorder (juce::BorderSize<int> (10));

    {
        Provider first;
        store.showIn (&first);
        EXPECT_EQ (modal->getParentComponent(), &first.backdrop);
        EXPECT_TRUE (modal->isVisible());
        EXPECT_EQ (first.backdrop.layouts, 1);
        EXPECT_EQ (first.backdrop.fadesIn, 1);

        modal->setBounds (1, 2, 3, 4);
        EXPECT_EQ (first.moves, 1) << "the provider listens to the modal component";
        store.removeProvider (&first);
        modal->setBounds (2, 3, 4, 5);
        EXPECT_EQ (first.moves, 1);
    }

    ASSERT_NE (modal.getComponent(), nullptr) << "the store keeps it while no editor is open";
    EXPECT_EQ (modal->getParentComponent(), nullptr);

    Provider second;
    store.showIn (&second);
    EXPECT_EQ (modal->getParentComponent(), &second.backdrop);
    EXPECT_EQ (second.backdrop.fadesIn, 1);

    store.deleteModalComponent();
    EXPECT_EQ (modal.getComponent(), nullptr);
    EXPECT_EQ (second.deletions, 1);
}

TEST (LayoutStores, ProvidersListenToTheModalComponentOnlyWhileItHasAnOwner)
{
    LayoutStore store;
    Provider provider;
    auto* modal = new juce::Component();
    store.setModalComponent (modal);

    store.addProvider (&provider);
    modal->setBounds (0, 0, 5, 5);
    EXPECT_EQ (provider.moves, 0) << "no owner: nothing is shown modally";

    store.setModalOwner (&modalOwner);
    store.addProvider (&provider);
    store.addProvider (&provider);
    modal->setBounds (0, 0, 6, 6);
    EXPECT_EQ (provider.moves, 1) << "added once";

    store.removeProvider (&provider);
    modal->setBounds (0, 0, 7, 7);
    EXPECT_EQ (provider.moves, 1);
}

TEST (LayoutStores, TheStoreDeletesReplacedModalComponentsAndItsOwnOnDestruction)
{
    juce::Component::SafePointer<juce::Component> first (new juce::Component()), second (new juce::Component());

    {
        LayoutStore store;
        store.setModalComponent (first);
        store.setModalComponent (first);
        EXPECT_NE (first.getComponent(), nullptr) << "the same component again is kept";

        store.setModalComponent (second);
        EXPECT_EQ (first.getComponent(), nullptr);
        EXPECT_EQ (store.getModalComponent(), second.getComponent());
    }

    EXPECT_EQ (second.getComponent(), nullptr);
}
