/*
 * Drives modals and panels through a small editor whose content area is the slot "product", and
 * checks what is shown, where, and who deletes it. A modal goes from showModalInSlot() into the
 * store, which records component, owner and slot name, and onto the backdrop of the provider that
 * shows it. The store lives apart from the editor, so several tests end one before the other to
 * see what survives. Panels go from a LayoutSlotSource to an overlay above the slot. SafePointers
 * reveal a deletion by turning null. The backdrop fades, so messages must be pumped before the end
 * of a fade can be checked.
 */
#include "LayoutTestSupport.h"
#include "LayoutSlotSource.h"
#include "OverLayComponent.h"
#include "TarrowLook.h"
#include "SliderTestSupport.h"

using namespace layout_test;
using SafeComponent = juce::Component::SafePointer<juce::Component>;

namespace
{
    // Renders the whole component into an image and reads one pixel, in the component's own
    // coordinates. Where nothing was painted the alpha stays 0, which lets a test tell an
    // uncovered area from a covered one.
    juce::Colour pixelAt (juce::Component& c, int x, int y)
    {
        return c.createComponentSnapshot (c.getLocalBounds(), false).getPixelAt (x, y);
    }
}

TEST (ModalSlot, ABorderedModalLiesInsideTheSlotOnTheDarkBackdrop)
{
    LayoutStore store;
    Editor editor (store);
    SafeComponent page (new Page (juce::Colours::red));

    // Owners are told apart by address, not by value: productOwner, toolbarOwner and dialogOwner
    // are all 0 but are separate objects.
    editor.showModalInSlot (page, &productOwner, "product", juce::BorderSize<int> (10));
    auto& backdrop = editor.getModalBackdrop();
    ASSERT_TRUE (waitForBackdrop (backdrop, true));

    EXPECT_EQ (store.getModalComponent(), page.getComponent());
    EXPECT_EQ (store.getModalOwner(), &productOwner);
    EXPECT_EQ (store.getModalSlotName(), "product");
    EXPECT_EQ (backdrop.getBounds(), editor.content.getBounds());
    EXPECT_EQ (page->getParentComponent(), &backdrop);
    // The page's coordinates are those of the backdrop, not of the editor: the slot is 400 x 272
    // below the 28 pixel toolbar, and 10 off each side leaves 380 x 252 at (10, 10).
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (10, 10, 380, 252));

    // What the user sees: the toolbar row untouched, a dark frame of 10 pixels, the page inside.
    const auto border = pixelAt (editor, 5, 28 + 5);
    const auto inside = pixelAt (editor, 200, 150);
    const auto dark = TarrowLook::getInstance()->darkColour;
    EXPECT_EQ (pixelAt (editor, 200, 10).getAlpha(), 0) << "the toolbar row is not covered";
    EXPECT_NEAR (border.getAlpha(), 230, 2);
    EXPECT_NEAR (border.getRed(), dark.getRed(), 3);
    EXPECT_NEAR (border.getBlue(), dark.getBlue(), 3);
    EXPECT_GT (inside.getRed(), 200);
    EXPECT_LT (inside.getGreen(), 30);
    EXPECT_EQ (inside.getAlpha(), 255) << "an opaque page stays opaque on the backdrop: nothing shows through it";
    slider_testing::savePng (editor.createComponentSnapshot (editor.getLocalBounds(), false), "modal-backdrop.png");

    // The backdrop follows the slot when the editor is resized.
    editor.setSize (500, 400);
    EXPECT_EQ (backdrop.getBounds(), juce::Rectangle<int> (0, 28, 500, 372));
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (10, 10, 480, 352));

    // Clicks land on the backdrop and the page, never on what lies below.
    EXPECT_EQ (editor.getComponentAt (5, 33), &backdrop);
    EXPECT_EQ (editor.getComponentAt (200, 150), page.getComponent());

    // A null component closes what is open, even when the request comes from another owner than
    // the one that opened it.
    editor.showModalInSlot (nullptr, &toolbarOwner, "product", {});
    EXPECT_EQ (page.getComponent(), nullptr) << "a null request deletes what is shown";
    EXPECT_EQ (store.getModalOwner(), nullptr);
    EXPECT_TRUE (waitForBackdrop (backdrop, false));
    EXPECT_EQ (editor.getComponentAt (5, 33), &editor.content);
}

TEST (ModalSlot, WithoutBorderASizedModalIsCentredAndOneWithoutSizeFills)
{
    LayoutStore store;
    Editor editor (store);
    auto& backdrop = editor.getModalBackdrop();

    SafeComponent sized (new Page (juce::Colours::green, 100, 50));
    editor.showModalInSlot (sized, &productOwner, "product", {});
    // x is (400 - 100) / 2 = 150 and y is (272 - 50) / 2 = 111; the modal keeps its own 100 x 50.
    EXPECT_EQ (sized->getBounds(), juce::Rectangle<int> (150, 111, 100, 50)) << "centred in the 400 x 272 slot";

    SafeComponent unsized (new Page());
    editor.showModalInSlot (unsized, &dialogOwner, "product", {});
    EXPECT_EQ (sized.getComponent(), nullptr) << "another owner's modal replaces and deletes it";
    EXPECT_EQ (unsized->getBounds(), backdrop.getLocalBounds());
    EXPECT_EQ (backdrop.getLocalBounds(), juce::Rectangle<int> (0, 0, 400, 272));
}

TEST (ModalSlot, TheProviderTakesEveryComponentAndDeletesWhatItDoesNotShow)
{
    LayoutStore store;
    Editor editor (store);

    // No slot of that name: nothing changes and the component is not kept.
    SafeComponent refused (new Page());
    // The provider is handed a raw pointer and takes it over even when it refuses, so a caller
    // must not use or delete the component afterwards.
    editor.showModalInSlot (refused, &productOwner, "no such slot", juce::BorderSize<int> (10));
    EXPECT_EQ (refused.getComponent(), nullptr);
    EXPECT_EQ (store.getModalComponent(), nullptr);
    EXPECT_FALSE (editor.getModalBackdrop().isVisible());

    // The settings page is made fresh each time: the second request of its owner closes the
    // first page and the fresh one is not kept either.
    SafeComponent first (new Page()), second (new Page()), third (new Page());
    editor.showModalInSlot (first, &productOwner, "product", juce::BorderSize<int> (10));
    editor.showModalInSlot (second, &productOwner, "product", juce::BorderSize<int> (10));
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (second.getComponent(), nullptr);
    EXPECT_EQ (store.getModalComponent(), nullptr);
    EXPECT_EQ (store.getModalOwner(), nullptr);

    editor.showModalInSlot (third, &productOwner, "product", juce::BorderSize<int> (10));
    EXPECT_EQ (store.getModalComponent(), third.getComponent()) << "closed, the next request opens again";

    // A refused request leaves an open modal alone.
    SafeComponent alsoRefused (new Page());
    editor.showModalInSlot (alsoRefused, &dialogOwner, "elsewhere", {});
    EXPECT_EQ (alsoRefused.getComponent(), nullptr);
    EXPECT_EQ (store.getModalComponent(), third.getComponent());

    // The owner asking again with the component that is open closes it (deleted once).
    editor.setModalComponent (third, &productOwner, {}, {});
    EXPECT_EQ (third.getComponent(), nullptr);
    EXPECT_EQ (store.getModalComponent(), nullptr);

    // Without a store nothing can be shown; the component still goes.
    SafeComponent orphan (new Page());
    // On the heap so that the store can end while the editor built on it lives on; the editor has
    // to notice that rather than keep using it.
    auto gone = std::make_unique<LayoutStore>();
    Editor storeless (*gone);
    gone.reset();
    storeless.showModalInSlot (orphan, &productOwner, "product", {});
    EXPECT_EQ (orphan.getComponent(), nullptr);
}

TEST (ModalSlot, AModalDeletedFromOutsideIsForgotten)
{
    auto store = std::make_unique<LayoutStore>();
    Editor editor (*store);
    auto& backdrop = editor.getModalBackdrop();

    auto* page = new Page();
    editor.showModalInSlot (page, &productOwner, "product", juce::BorderSize<int> (10));
    ASSERT_TRUE (waitForBackdrop (backdrop, true));

    delete page;

    // These checks follow without any messages pumped: the store has to react during the deletion
    // itself, or it would be left holding a pointer to a dead component.
    EXPECT_EQ (store->getModalComponent(), nullptr);
    EXPECT_EQ (store->getModalOwner(), nullptr) << "nothing is open any more";
    EXPECT_EQ (store->getModalSlotName(), "");
    EXPECT_FALSE (backdrop.isVisible()) << "the backdrop does not stay over the editor";

    // The same owner opens again instead of closing, and the store deletes only what it holds.
    SafeComponent next (new Page());
    editor.showModalInSlot (next, &productOwner, "product", {});
    EXPECT_EQ (store->getModalComponent(), next.getComponent());
    EXPECT_TRUE (waitForBackdrop (backdrop, true));

    store.reset();
    EXPECT_EQ (next.getComponent(), nullptr);
}

TEST (ModalSlot, TheModalSurvivesItsEditorAndASecondProviderShowsItAgain)
{
    // Declared outside the editors' scopes, the store outlasts the first editor, and the page
    // stays with it and not with the editor that showed it.
    LayoutStore store;
    SafeComponent page (new Page());

    {
        Editor first (store);
        first.showModalInSlot (page, &productOwner, "product", juce::BorderSize<int> (10));
        ASSERT_TRUE (waitForBackdrop (first.getModalBackdrop(), true));
    }

    ASSERT_NE (page.getComponent(), nullptr) << "the store keeps it while no editor is open";
    EXPECT_EQ (page->getParentComponent(), nullptr);

    Editor second (store, 300, 200);
    // The Editor's constructor has registered its slot by now, so showStore() can look up
    // "product" by the name kept in the store.
    second.showStore();

    auto& backdrop = second.getModalBackdrop();
    EXPECT_EQ (page->getParentComponent(), &backdrop);
    EXPECT_TRUE (page->isVisible());
    EXPECT_EQ (backdrop.getBounds(), second.content.getBounds()) << "over the slot named in the store";
    // The second editor was never told of a border, so it comes from the store as well: the slot
    // is 300 x 172 here, and 10 off each side gives 280 x 152.
    EXPECT_EQ (page->getBounds(), juce::Rectangle<int> (10, 10, 280, 152));
    EXPECT_TRUE (waitForBackdrop (backdrop, true));

    // The new editor's backdrop follows the modal: deleting it hides the backdrop.
    store.deleteModalComponent();
    EXPECT_EQ (page.getComponent(), nullptr);
    EXPECT_FALSE (backdrop.isVisible());
}

TEST (ModalSlot, AnEmptySlotRectangleKeepsTheBackdropOverTheWholeEditor)
{
    // The missing-file dialog: 400 x 600, no slot, a border of 200 on every side.
    LayoutStore store;
    Editor editor (store, 900, 1000);
    auto& backdrop = editor.getModalBackdrop();

    SafeComponent dialog (new Page (juce::Colours::blue, 400, 600));
    editor.setModalComponent (dialog, &dialogOwner, {}, juce::BorderSize<int> (200));
    EXPECT_EQ (backdrop.getBounds(), editor.getLocalBounds());
    // With a border the dialog takes the room that is left instead of its own size: 900 - 400 =
    // 500 wide rather than 400, and 1000 - 400 = 600 high.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (200, 200, 500, 600));

    // On a narrow editor the border would leave the dialog no width at all, and the backdrop
    // would block the editor with nothing on it to close: the dialog is centred instead.
    editor.setSize (384, 864);
    EXPECT_EQ (backdrop.getBounds(), editor.getLocalBounds());
    // 384 minus twice 200 is below zero, so the border is dropped. The width is cut to the
    // editor's 384, and the height of 600 fits, centred at (864 - 600) / 2 = 132.
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 132, 384, 600));
}

TEST (ModalSlot, OpeningRightAfterClosingLeavesTheBackdropShown)
{
    LayoutStore store;
    Editor editor (store);
    auto& backdrop = editor.getModalBackdrop();

    editor.showModalInSlot (new Page(), &productOwner, "product", {});
    ASSERT_TRUE (waitForBackdrop (backdrop, true));

    // Closes the modal but only starts the fade: the backdrop is still on its way to being hidden
    // when the next modal arrives.
    editor.showModalInSlot (nullptr, &toolbarOwner, "product", {});
    EXPECT_TRUE (backdrop.isFadingOut());
    SafeComponent again (new Page());
    editor.showModalInSlot (again, &productOwner, "product", {});

    EXPECT_TRUE (waitForBackdrop (backdrop, true));
    // The backdrop is already shown in full here; pumping on gives a late end of the old fade the
    // chance to arrive.
    testing_support::pumpMessages (60);
    EXPECT_TRUE (backdrop.isVisible()) << "the finished fade-out does not hide the new modal";
    EXPECT_EQ (again->getParentComponent(), &backdrop);
}

TEST (ModalSlot, ProvidersAreFoundFromTheComponentUp)
{
    LayoutStore store;
    Editor editor (store);
    juce::Component inside, outside;
    editor.content.addAndMakeVisible (inside);

    EXPECT_EQ (findLayoutSlotProvider (&inside), &editor);
    EXPECT_EQ (findLayoutSlotProvider (&editor), &editor) << "the component itself counts";
    EXPECT_EQ (findLayoutSlotProvider (&outside), nullptr);
    EXPECT_EQ (findLayoutSlotProvider (nullptr), nullptr);
    EXPECT_TRUE (editor.hasSlot ("product"));
    EXPECT_FALSE (editor.hasSlot ("other"));
    EXPECT_EQ (editor.getSlotComponent ("product"), &editor.content);
}

//==============================================================================
namespace
{
    // A source with one panel for the slot "product" that counts how often the panel is made, so a
    // test can tell showing it again from making it again.
    struct PanelSource : LayoutSlotSource
    {
        explicit PanelSource (juce::String n) : name (std::move (n)) {}

        juce::String getName() override                 { return name; }
        juce::Component* createComponent (int) override { ++made; return new Page (juce::Colours::yellow); }
        juce::StringArray getSlotNames() override       { return { "product" }; }

        juce::String name;
        int made = 0;
    };
}

TEST (Overlays, ASourceShowsItsPanelOverTheSlotAndAnotherTakesItsPlace)
{
    LayoutStore store;
    Editor editor (store);
    PanelSource mixer ("mixer"), browser ("browser");

    // The component passed tells where to look for a provider: content sits in editor, which is
    // one.
    mixer.setShown (&editor.content, true);
    auto* overlay = mixer.getOverlay();
    ASSERT_NE (overlay, nullptr);
    EXPECT_EQ (overlay->getParentComponent(), &editor);
    EXPECT_EQ (overlay->getBounds(), editor.content.getBounds());
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_EQ (overlay->getTitleLabel().getText(), "mixer");
    EXPECT_EQ (overlay->getProvider(), &editor);
    EXPECT_EQ (store.getOverlay ("product"), overlay);
    // The title row is 24 high with the square button at its right end, x = 400 - 24; the panel
    // gets the remaining 272 - 24 = 248.
    EXPECT_EQ (overlay->getCloseButton().getBounds(), juce::Rectangle<int> (376, 0, 24, 24));
    EXPECT_EQ (overlay->getContent()->getBounds(), juce::Rectangle<int> (0, 24, 400, 248));

    editor.setSize (420, 300);
    EXPECT_EQ (overlay->getBounds(), editor.content.getBounds()) << "laid out with its slot";

    browser.setShown (&editor.content, true);
    EXPECT_FALSE (overlay->isVisible()) << "one panel per slot";
    // The mixer's overlay is hidden, not deleted: it is shown again below without its panel being
    // made anew.
    EXPECT_EQ (store.getOverlay ("product"), browser.getOverlay());

    // The close button toggles its source.
    browser.getOverlay()->getCloseButton().triggerClick();
    // triggerClick() posts the click instead of running it, so messages have to be pumped until
    // the source has followed.
    testing_support::pumpUntil ([&] { return ! browser.isShown(); }, 1000);
    EXPECT_FALSE (browser.isShown());
    EXPECT_FALSE (browser.getOverlay()->isVisible());

    mixer.setShown (&editor.content, true);
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_EQ (mixer.made, 1) << "made once";
    overlay->close();
    EXPECT_FALSE (mixer.isShown());
    EXPECT_FALSE (overlay->isVisible());
}

TEST (Overlays, PanelsOutliveEditorsAndTheNextEditorPlacesThem)
{
    LayoutStore store;
    PanelSource mixer ("mixer");
    juce::Component::SafePointer<OverLayComponent> overlay;

    {
        Editor first (store);
        mixer.setShown (&first.content, true);
        overlay = mixer.getOverlay();
    }

    ASSERT_NE (overlay.getComponent(), nullptr);
    overlay->setBounds (1, 2, 3, 4);   // the old editor no longer listens

    Editor second (store, 300, 200);
    second.showStore();
    EXPECT_EQ (overlay->getParentComponent(), &second);
    EXPECT_EQ (overlay->getBounds(), second.content.getBounds());
    EXPECT_EQ (overlay->getProvider(), &second);

    // A source without a provider to show in shows nothing.
    PanelSource lost ("lost");
    juce::Component nowhere;
    lost.setShown (&nowhere, true);
    EXPECT_EQ (lost.getOverlay(), nullptr);
    // No provider was found, so the panel was not even created.
    EXPECT_EQ (lost.made, 0);
}
