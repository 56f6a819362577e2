/*
 * Checks how LayoutStore looks up and places components by slot name, and how it treats the modal
 * component it holds. Slots take plain pointers to components the test still owns; the overlay
 * tests look them up by name or let showIn place them in an Editor that acts as provider. The
 * modal component is different: the store owns it, so those tests watch when it is deleted and
 * whether an editor's backdrop follows it.
 */
#include "TestSupport.h"
#include "LayoutStore.h"
#include "LayoutSlotProvider.h"
#include "OverLayComponent.h"
#include "framework/gui/LayoutTestSupport.h"

using layout_test::Editor;

namespace
{
    // The caller owns the result. The tests keep it in a unique_ptr, since setSlot leaves
    // ownership where it was.
    OverLayComponent* makeOverlay()   { return new OverLayComponent (nullptr, nullptr, 0, nullptr); }
}

TEST (LayoutStores, GetOverlayAnswersOnlyLiveOverlays)
{
    LayoutStore store;
    std::unique_ptr<OverLayComponent> overlay (makeOverlay()), doomed (makeOverlay()), replacement (makeOverlay());
    juce::Component other;

    store.setSlot ("overlay", overlay.get());
    store.setSlot ("other kind", &other);
    store.setSlot ("deleted", doomed.get());
    // Deleted while its slot is still registered: the lookup below must then answer null, not a
    // dangling pointer.
    doomed.reset();

    EXPECT_EQ (store.getOverlay ("overlay"), overlay.get());
    EXPECT_EQ (store.getOverlay ("never registered"), nullptr);
    EXPECT_EQ (store.getOverlay ("other kind"), nullptr);
    EXPECT_EQ (store.getOverlay ("deleted"), nullptr);

    store.setSlot ("overlay", replacement.get());
    EXPECT_EQ (store.getOverlay ("overlay"), replacement.get());
}

TEST (LayoutStores, ShowInPlacesOverlaysOnlyWhereTheProviderHasTheSlot)
{
    LayoutStore store;
    std::unique_ptr<OverLayComponent> product (makeOverlay()), browser (makeOverlay());
    juce::Component notAnOverlay;
    store.setSlot ("product", product.get());
    store.setSlot ("browser", browser.get());
    store.setSlot ("plain", &notAnOverlay);

    Editor editor (store);
    juce::Component plainSlot;
    editor.addAndMakeVisible (plainSlot);
    // Gives the editor a slot for the plain component too, so that its missing parent below is due
    // to its type. The browser overlay is the reverse case: the right type, but no slot.
    editor.setSlot (&plainSlot, "plain");

    store.showIn (&editor);

    EXPECT_EQ (product->getProvider(), &editor);
    EXPECT_EQ (product->getParentComponent(), &editor);
    EXPECT_EQ (product->getBounds(), editor.content.getBounds());
    EXPECT_FALSE (product->isVisible()) << "placing does not show";
    EXPECT_EQ (browser->getProvider(), nullptr);
    EXPECT_EQ (browser->getParentComponent(), nullptr);
    EXPECT_EQ (notAnOverlay.getParentComponent(), nullptr);
    EXPECT_FALSE (editor.getModalBackdrop().isVisible()) << "no modal component, no backdrop";

}

TEST (LayoutStores, TheStoreDeletesReplacedModalComponentsAndItsOwnOnDestruction)
{
    juce::Component::SafePointer<juce::Component> first (new juce::Component()), second (new juce::Component());

    {
        LayoutStore store;
        store.setModalComponent (first);
        // Must not count as a replacement: that would delete the component the store goes on
        // holding.
        store.setModalComponent (first);
        EXPECT_NE (first.getComponent(), nullptr) << "the same component again is kept";

        store.setModalComponent (second);
        EXPECT_EQ (first.getComponent(), nullptr);
        EXPECT_EQ (store.getModalComponent(), second.getComponent());
    }

    EXPECT_EQ (second.getComponent(), nullptr);
}

TEST (LayoutStores, AModalComponentDeletedElsewhereIsForgottenNotDeletedAgain)
{
    auto* modal = new juce::Component();

    {
        LayoutStore store;
        store.setModalComponent (modal);
        store.setModalOwner (&store);
        store.setModalSlotName ("product");

        // The store owns the modal component but does not make this delete. It has to notice it,
        // and drop the owner and slot name that belonged to the component.
        delete modal;

        EXPECT_EQ (store.getModalComponent(), nullptr);
        EXPECT_EQ (store.getModalOwner(), nullptr);
        EXPECT_EQ (store.getModalSlotName(), "");

        store.setModalComponent (new juce::Component());
    }
    // Under AddressSanitizer a second delete of either component fails the test here.
}

TEST (LayoutStores, BackdropsFollowTheModalComponentOnlyWhileTheStoreHoldsOne)
{
    LayoutStore store;
    Editor editor (store);
    auto& backdrop = editor.getModalBackdrop();

    store.addProvider (&editor);   // nothing held: nothing to follow

    auto* modal = new juce::Component();
    store.setModalComponent (modal);
    store.setModalOwner (&store);
    store.showIn (&editor);
    ASSERT_TRUE (layout_test::waitForBackdrop (backdrop, true));

    store.removeProvider (&editor);
    store.deleteModalComponent();
    EXPECT_TRUE (backdrop.isVisible()) << "no longer following, it did not hear the deletion";

    auto* next = new juce::Component();
    store.setModalComponent (next);
    // This time a component is already held when the provider is added, so the backdrop has
    // something to follow. The first addProvider above found none.
    store.addProvider (&editor);
    next->setVisible (true);
    backdrop.addAndMakeVisible (next);
    store.deleteModalComponent();
    EXPECT_FALSE (backdrop.isVisible()) << "following again, it hides with the modal component";
}
