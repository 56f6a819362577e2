/*
 * Exercises the strip that shows one element of an effect chain, calling its button, menu, mouse
 * and drop handlers directly so that each result can be checked at once. A test builds a chain,
 * puts a strip per element into a host that owns an undo history, triggers a handler, then
 * compares the chain's text description and the history with what is expected. In those
 * descriptions a sub-chain reads as S{...} with its members inside. A strip finds the history
 * through the host it sits in, so strips left outside a host act without undo. Strips are declared
 * after their chain and so are destroyed before it.
 */
#include "ChainEditorTestSupport.h"
#include "framework/core/ModulationTestSupport.h"
#include "ContextModulationConnectionsListGUI.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "IconButton.h"
#include "MultiFXChainElemtGUI.h"
#include "MuteSoloButton.h"
#include "NamableObjectLabel.h"
#include "TarrowLook.h"

using namespace chain_editor_testing;

namespace
{
    /** The (id, text) pairs of a menu, in order, section headers left out. */
    juce::StringArray menuItems (const juce::PopupMenu& menu)
    {
        // Each entry is "id text", for instance "1001 remove". Only section headers are skipped,
        // so a separator would turn up as an entry with id 0 and upset the comparisons. Sub-menus
        // are not searched.
        juce::StringArray items;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (! it.getItem().isSectionHeader)
                items.add (juce::String (it.getItem().itemID) + " " + it.getItem().text);

        return items;
    }

    /** A strip for each element of a chain, inside a host with a history. */
    struct Strips
    {
        // Strip i is tied to the element that stands at i now, not to the position. After a move
        // s[0] still controls the element that was first, and the tests rely on this when they use
        // a strip again.
        explicit Strips (TestChain& c, int width = 300)
        {
            for (int i = 0; i < c.chain.getNumItems(); ++i)
            {
                auto* strip = strips.add (new MultiFXChainElemtGUI (c[i]));
                host.addAndMakeVisible (strip);
                // The pitch of 30 is larger than the strip's own height of 24, so 6 pixels stay
                // free between neighbours.
                strip->setBounds (0, 30 * i, width, strip->getHeight());
            }
        }

        // The strips are children of the host, so they are deleted while it still exists.
        ~Strips()                                         { strips.clear(); }

        MultiFXChainElemtGUI& operator[] (int i)          { return *strips[i]; }

        slider_testing::Host host;
        juce::OwnedArray<MultiFXChainElemtGUI> strips;
    };

    /** Makes sure the program's registry offers sub-chains while it lives. A registry that
        was empty before is deleted again afterwards, so other tests find it as they left it;
        declare it before every chain that may hold a sub-chain. */
    struct SubChainRegistry
    {
        // The probe asks for a sub-chain and throws it away; a null result shows that no factory
        // for one is registered yet. The emptiness must be read before registering, since
        // registering makes the list non-empty.
        SubChainRegistry()
        {
            auto* registry = MultiFXChainElemtentManager::getInstance();
            fresh = registry->getFactories().isEmpty();
            std::unique_ptr<MultiFXSubChain> probe (registry->createSubChain());

            if (probe == nullptr)
                registry->registerFactory (new MultiFXSubChain::Factory(), "chains");
        }

        // Fetches the registry without creating it, so a registry that is already gone is not
        // built again just to be deleted. If it held other factories before, it is kept, along
        // with any factory added here.
        ~SubChainRegistry()
        {
            if (fresh)
                delete MultiFXChainElemtentManager::getInstanceWithoutCreating();
        }

        bool fresh = false;
    };
}

//==============================================================================
TEST (MultiFXChainElemtGUI, LaysOutTheStripInUnitsAndPaintsIt)
{
    TestChain c (3);
    c[1]->setName ("delay");
    Strips s (c);
    auto& strip = s[1];
    const int u = TarrowLook::getInstance()->unitSize;
    // The pixel numbers below are worked out for a unit of 24, so the test stops here if the look
    // uses another one.
    ASSERT_EQ (u, 24);

    EXPECT_EQ (strip.getHeight(), u) << "one unit with no links below";
    strip.setSize (300, 48);   // as if the links had grown
    // Across 300 pixels the mute button takes 24, the arrows 24 and the delete button 24, which
    // leaves 228 for the label. The two arrows share one unit of height, 12 each.
    EXPECT_EQ (strip.getMuteButton().getBounds(), juce::Rectangle<int> (0, 0, 24, 24));
    EXPECT_EQ (strip.getMoveUpButton().getBounds(), juce::Rectangle<int> (252, 0, 24, 12));
    EXPECT_EQ (strip.getMoveDownButton().getBounds(), juce::Rectangle<int> (252, 12, 24, 12));
    EXPECT_EQ (strip.getDeleteButton().getBounds(), juce::Rectangle<int> (276, 0, 24, 24));
    EXPECT_EQ (strip.getLabel().getBounds(), juce::Rectangle<int> (24, 0, 228, 24));
    // With no links the list has no height, but it already sits right under the label and is as
    // wide.
    EXPECT_EQ (strip.getConnectionsList().getBounds(), juce::Rectangle<int> (24, 24, 228, 0));
    // The drop zones halve the whole height, here 48 into 24 and 24, and not just the top unit.
    EXPECT_EQ (strip.getDropBeforeZone().area, juce::Rectangle<int> (0, 0, 300, 24));
    EXPECT_EQ (strip.getDropAfterZone().area, juce::Rectangle<int> (0, 24, 300, 24));
    EXPECT_FALSE (strip.getSoloButton().isVisible()) << "a chain element has no solo";

    // The height follows the link column: one unit plus its height.
    strip.getConnectionsList().setSize (228, 30);
    // Only the list was resized, so the strip has to follow by itself: 24 + 30 = 54, which also
    // replaces the 48 forced above.
    EXPECT_EQ (strip.getHeight(), u + 30);
    EXPECT_EQ (strip.getWidth(), 300);
    strip.getConnectionsList().setSize (228, 0);
    EXPECT_EQ (strip.getHeight(), u);

    // A picture: the three strips, the middle one selected.
    c.chain.getSelectedItems().selectOnly (c[1]);
    juce::Image image (juce::Image::ARGB, 300, 3 * 30, true);
    {
        juce::Graphics g (image);
        g.fillAll (TarrowLook::getInstance()->baseColour);
        for (int i = 0; i < 3; ++i)
        {
            // Origin and clip changes add up in a graphics context. Without restoring them on each
            // pass the third strip would start at 30 + 60 = 90, outside the image, and be clipped
            // away.
            juce::Graphics::ScopedSaveState save (g);
            g.setOrigin (0, 30 * i);
            g.reduceClipRegion (s[i].getLocalBounds());
            s[i].paintEntireComponent (g, true);
        }
    }
    slider_testing::savePng (image, "chain-element-strips.png");
    // Both samples lie two rows below the top of their strip, so the selection is what should set
    // them apart.
    EXPECT_NE (image.getPixelAt (150, 30 + 2), image.getPixelAt (150, 2)) << "the selected strip stands out";
    // Row 27 lies in the gap between the first strip, which ends at 24, and the second, which
    // starts at 30.
    EXPECT_EQ (image.getPixelAt (150, 27), TarrowLook::getInstance()->baseColour) << "strips end at their height";
}

TEST (MultiFXChainElemtGUI, ArrowsMoveTheElementWrappingRoundTheChain)
{
    TestChain c (3);
    Strips s (c);

    s[0].buttonClicked (&s[0].getMoveUpButton());
    EXPECT_EQ (c.describe(), "1, 2, 0") << "top on the first element: to the end";
    EXPECT_EQ (s.host.history.getUndoDescription(), "move fx");

    // Element 0 is last now and s[0] still belongs to it, so moving it down wraps it to the front.
    s[0].buttonClicked (&s[0].getMoveDownButton());
    EXPECT_EQ (c.describe(), "0, 1, 2") << "bottom on the last element: to the front";

    s[1].buttonClicked (&s[1].getMoveDownButton());
    EXPECT_EQ (c.describe(), "0, 2, 1");
    s[1].buttonClicked (&s[1].getMoveUpButton());
    EXPECT_EQ (c.describe(), "0, 1, 2");

    // Four moves are on the history. Undoing three of them passes through "0, 2, 1" and "0, 1, 2"
    // and ends at the order after the first move.
    s.host.history.undo();
    EXPECT_EQ (c.describe(), "0, 2, 1");
    s.host.history.undo();
    s.host.history.undo();
    EXPECT_EQ (c.describe(), "1, 2, 0");

    // An element in no chain: the arrows do nothing.
    TestEffect loose;
    MultiFXChainElemtGUI alone (&loose);
    alone.buttonClicked (&alone.getMoveUpButton());
    EXPECT_EQ (loose.getOwnerList(), nullptr);
}

TEST (MultiFXChainElemtGUI, DropsMoveElementsByIndex)
{
    // Element i is dropped on the strip at j in a chain of n. The expected values follow from
    // taking slot j, plus one for the lower half, less one if the element comes from an earlier
    // place in the same list, and limiting that to n - 1. For 0 on 2 after: 2 + 1 - 1 = 2.
    struct Case { int i, j, n; bool after, same; int expected; };
    const Case cases[] = {
        { 0, 2, 3, true,  true,  2 },   // lower half of the last: to the end
        { 0, 2, 3, false, true,  1 },   // upper half: just before it
        { 2, 0, 3, false, true,  0 },
        { 2, 0, 3, true,  true,  1 },
        { 2, 1, 3, true,  true,  2 },
        { 0, 2, 3, true,  false, 2 },   // from another list: clamped to the last index
        { 0, 0, 3, false, false, 0 },
        { 0, 0, 1, true,  false, 0 },
    };

    for (auto& k : cases)
        EXPECT_EQ (MultiFXChainElemtGUI::getDropIndex (k.i, k.j, k.n, k.after, k.same), k.expected)
            << k.i << " on " << k.j << (k.after ? " after" : " before");

    // Real drops: element 0 on the lower, then the upper half of the last strip.
    auto run = [] (bool lowerHalf)
    {
        TestChain c (3);
        Strips s (c);
        // The payload is one shared instance, so it is emptied before and after use to keep items
        // of one run out of the next.
        auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
        payload->clearDragPayload();
        payload->addAudioItem (c[0]);
        payload->setDropHistory (&s.host.history);
        auto& target = s[2];
        // At a height of 24 the halves meet at 12, so y = 20 falls in the lower one and y = 4 in
        // the upper one.
        target.setSize (300, 24);
        target.payloadDropped (10, lowerHalf ? 20 : 4, payload);
        payload->clearDragPayload();
        EXPECT_EQ (s.host.history.getUndoDescription(), "move item");
        // The order is read before the undo, which puts the chain back to its start and so shows
        // that the drop was a single step.
        auto result = c.describe();
        s.host.history.undo();
        EXPECT_EQ (c.describe(), "0, 1, 2");
        return result;
    };

    EXPECT_EQ (run (true), "1, 2, 0");
    EXPECT_EQ (run (false), "1, 0, 2");

    // Dropping an element on its own strip, or where it already is, does nothing.
    TestChain c (3);
    Strips s (c);
    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    payload->clearDragPayload();
    payload->addAudioItem (c[1]);
    s[1].payloadDropped (10, 20, payload);
    // Slot 0 + 1 = 1 is the place element 1 already has, so no move may be recorded.
    s[0].payloadDropped (10, 20, payload);   // after 0 is where 1 stands
    payload->clearDragPayload();
    EXPECT_EQ (c.describe(), "0, 1, 2");
    EXPECT_FALSE (s.host.history.canUndo());
}

TEST (MultiFXChainElemtGUI, MenuAddsGroupingAfterTheRowItemsShiftedBy1000)
{
    SubChainRegistry registry;
    TestChain c (2);
    Strips s (c);

    juce::PopupMenu menu;
    // The row's own ids are raised by 1000, so its item 1 appears as 1001 and cannot clash with
    // the strip's grouping ids 1 and 2.
    s[0].fillContextMenu (menu, 0);
    EXPECT_EQ (menuItems (menu), juce::StringArray ({ "1001 remove", "1004 duplicate", "1005 before", "1006 after",
                                                      "1 group selection into subChain" }));

    auto* sub = MultiFXChainElemtentManager::getInstance()->createSubChain();
    ASSERT_NE (sub, nullptr);
    // Index -1 appends the sub-chain at the end, and the null history keeps this step out of undo.
    // From here on the chain reads "0, 1, S{}".
    sub->setOwnerList (&c.chain, -1, nullptr);
    MultiFXChainElemtGUI subStrip (sub);
    juce::PopupMenu subMenu;
    subStrip.fillContextMenu (subMenu, 0);
    EXPECT_EQ (menuItems (subMenu), juce::StringArray ({ "1001 remove", "1004 duplicate", "1005 before", "1006 after",
                                                         "1 group selection into subChain", "2 un-group subChain" }));

    // Every item carries its icon.
    for (juce::PopupMenu::MenuItemIterator it (subMenu); it.next();)
        if (! it.getItem().isSectionHeader)
            EXPECT_NE (it.getItem().image, nullptr) << it.getItem().text;

    // A loose element offers no grouping.
    TestEffect loose;
    MultiFXChainElemtGUI alone (&loose);
    juce::PopupMenu looseMenu;
    alone.fillContextMenu (looseMenu, 0);
    EXPECT_FALSE (menuItems (looseMenu).contains ("1 group selection into subChain"));

    // The row's items arrive shifted back: 1001 removes.
    s[0].handleContextMenuResult (1001);
    EXPECT_EQ (c.describe(), "1, S{}");
    EXPECT_EQ (s.host.history.getUndoDescription(), "remove 0");
    // s[1] is used because the element of s[0] has just been removed. Id 1000 shifts back to 0,
    // the same as a dismissed menu. Had either call recorded a step, the single undo below would
    // not bring element 0 back.
    s[1].handleContextMenuResult (0);      // a dismissed menu, and ids the strip does not know: nothing
    s[1].handleContextMenuResult (1000);
    s.host.history.undo();
    EXPECT_EQ (c.describe(), "0, 1, S{}");

    // A right click that did not move shows the menu; its answer is carried out.
    testing_support::ScriptedDialogs dialogs;
    // Takes the press position before the release position, while the event helper wants the
    // release first.
    auto click = [] (juce::Component& c, juce::ModifierKeys mods, juce::Point<float> down, juce::Point<float> up)
    {
        return slider_testing::mouseEvent (c, up, down, mods);
    };
    s[0].mouseUp (click (s[0], juce::ModifierKeys::leftButtonModifier, { 100, 5 }, { 100, 5 }));
    s[0].mouseUp (click (s[0], juce::ModifierKeys::rightButtonModifier, { 100, 5 }, { 140, 5 }));
    EXPECT_TRUE (dialogs.menusShown.isEmpty()) << "a left click or a moved right click opens nothing";
    // The scripted answer stands in for the user picking "remove", so the click runs from opening
    // the menu to changing the chain.
    dialogs.menuAnswers = { 1001 };
    s[0].mouseUp (click (s[0], juce::ModifierKeys::rightButtonModifier, { 100, 5 }, { 100, 5 }));
    ASSERT_EQ (dialogs.menusShown.size(), 1);
    EXPECT_EQ (menuItems (dialogs.menusShown.getReference (0)), menuItems (menu));
    EXPECT_EQ (c.describe(), "1, S{}");
}

TEST (MultiFXChainElemtGUI, GroupsTheSelectionIntoASubChainAndUngroupsIt)
{
    SubChainRegistry registry;
    TestChain c (4);
    Strips s (c);
    auto& selection = c.chain.getSelectedItems();
    // The elements are selected as 3, then 1, yet the group must read S{1, 3}: members keep their
    // chain order, not the order of selection.
    selection.selectOnly (c[3]);
    selection.addToSelection (c[1]);

    s[3].handleContextMenuResult (MultiFXChainElemtGUI::groupId);
    EXPECT_EQ (c.describe(), "0, 2, S{1, 3}");
    EXPECT_EQ (s.host.history.getUndoDescription(), "group selection into subChain");

    s.host.history.undo();
    EXPECT_EQ (c.describe(), "0, 1, 2, 3") << "one undo step";
    s.host.history.redo();
    EXPECT_EQ (c.describe(), "0, 2, S{1, 3}");

    // Fetched only after the undo and redo, so the pointer is to the sub-chain that is in the
    // chain now.
    auto* sub = dynamic_cast<MultiFXSubChain*> (c[2]);
    ASSERT_NE (sub, nullptr);
    {
        MultiFXChainElemtGUI subStrip (sub);
        // Being in the host gives this extra strip the history; without it the un-grouping could
        // not be undone.
        s.host.addAndMakeVisible (subStrip);
        subStrip.handleContextMenuResult (MultiFXChainElemtGUI::ungroupId);
    }
    EXPECT_EQ (c.describe(), "0, 2, 1, 3") << "the inner elements stand where the sub-chain stood";
    EXPECT_EQ (s.host.history.getUndoDescription(), "un-group subChain");
    // With a history the emptied sub-chain is not deleted but parked in the trash list, which lets
    // undo put it back and keeps this pointer valid.
    EXPECT_EQ (sub->getOwnerList(), &s.host.history.getTrashList());

    s.host.history.undo();
    EXPECT_EQ (c.describe(), "0, 2, S{1, 3}");
}

TEST (MultiFXChainElemtGUI, UngroupingWithoutAHistoryDeletesTheEmptySubChain)
{
    SubChainRegistry registry;
    TestChain c (3);
    c.chain.getSelectedItems().selectOnly (c[1]);

    {
        MultiFXChainElemtGUI strip (c[1]);          // in no editor: no history
        strip.handleContextMenuResult (MultiFXChainElemtGUI::groupId);
    }

    ASSERT_EQ (c.describe(), "0, S{1}, 2");
    // The weak reference turns null when the sub-chain is deleted, so it can be tested after
    // un-grouping, when a plain pointer would dangle.
    juce::WeakReference<MultiFXChainElement> sub (c[1]);

    {
        // Position 1 now holds the sub-chain instead of the element, so it needs a strip of its
        // own.
        MultiFXChainElemtGUI strip (c[1]);
        strip.handleContextMenuResult (MultiFXChainElemtGUI::ungroupId);
    }

    EXPECT_EQ (c.describe(), "0, 1, 2");
    EXPECT_EQ (sub.get(), nullptr) << "no empty sub-chain is left to run as a pass-through";

    juce::XmlElement parent ("parent");
    // The chain writes one node under the parent with a child per element; a sub-chain left behind
    // would raise the count above 3.
    c.chain.addToParentXml (parent, 0);
    EXPECT_EQ (parent.getFirstChildElement()->getNumChildElements(), 3) << "and none is stored";
}

TEST (MultiFXChainElemtGUI, GroupingInAModulatedChainKeepsTheMembersModulation)
{
    using namespace modulation_testing;
    SubChainRegistry registry;
    // Provider and sources are declared before the chain that uses them, so they outlive it.
    FakeProvider provider;
    FakeSourceList sources;
    auto* source = sources.addSource();
    source->prepareToPlay (48000.0, 64);

    TestChain c (3, true);
    c.chain.setProvider (&provider, { &sources }, {});
    c.chain.prepareToPlay (48000.0, 64);

    auto* member = c[1];
    member->getOversampler().setRatio (0.0);
    auto* target = dynamic_cast<Parameter*> (member->getModulationTargetList()[1]);
    ASSERT_NE (target, nullptr);
    target->setModulationKind (false, true, 1.0f);
    ASSERT_EQ (target->getProvider(), &provider);
    auto* link = target->connect (source, 0, nullptr);
    ASSERT_NE (link, nullptr);
    link->prepareToPlay (48000.0, 64);

    // Mono and poly blocks get the same 0.8, so the expected value does not depend on which of
    // them the link reads.
    for (auto* block : { &source->getMonoBlock(), &source->getPolyBlock() })
        juce::FloatVectorOperations::fill (block->data, 0.8, block->count);

    // What the member's modulation is: its provider, its nodes switched on, its link taking
    // effect when the member processes a block (wherever it sits).
    auto expectModulated = [&] (MultiFXChainElement& processed, const char* where)
    {
        // The element processed is the member itself or the sub-chain around it, while the checks
        // always look at the member's target. Grouped, they hold only if the sub-chain passes the
        // block on to its member.
        EXPECT_TRUE (member->getChain()->isModulatedChain()) << where;
        EXPECT_EQ (member->getProvider(), &provider) << where;
        EXPECT_EQ (target->getProvider(), &provider) << where;
        EXPECT_TRUE (target->isActive()) << where;
        EXPECT_TRUE (link->isBound()) << where;

        FrameBlock block;
        block.setCount (64);
        block.clear();
        processed.processOversampled (block);
        const auto& values = target->getModulationBuffer();
        // A failed assertion here leaves only this lambda; the test itself goes on with the next
        // stage.
        ASSERT_EQ (values.count, 64) << where;
        // The last sample should be 0.25 + 1.0 * 0.8 = 1.05; a link without effect would leave out
        // the 0.8.
        EXPECT_NEAR (values.data[63], 0.25 + 1.0 * 0.8, 1.0e-9) << where;
    };

    expectModulated (*member, "in the chain");

    Strips s (c);
    c.chain.getSelectedItems().selectOnly (member);
    s[1].handleContextMenuResult (MultiFXChainElemtGUI::groupId);
    ASSERT_EQ (c.describe(), "0, S{1}, 2");
    auto* sub = dynamic_cast<MultiFXSubChain*> (c[1]);
    ASSERT_NE (sub, nullptr);
    // The member's direct chain has changed to the inner one, so the checks that follow show
    // whether that chain received the modulation flag and provider of the outer one.
    EXPECT_EQ (member->getChain(), &sub->getSubChain());
    expectModulated (*sub, "grouped");

    {
        MultiFXChainElemtGUI subStrip (sub);
        s.host.addAndMakeVisible (subStrip);
        subStrip.handleContextMenuResult (MultiFXChainElemtGUI::ungroupId);
    }

    ASSERT_EQ (c.describe(), "0, 1, 2");
    expectModulated (*member, "un-grouped");

    // In an unmodulated chain a sub-chain's chain is unmodulated too.
    TestChain plain (2, false);
    Strips p (plain);
    plain.chain.getSelectedItems().selectOnly (plain[0]);
    p[0].handleContextMenuResult (MultiFXChainElemtGUI::groupId);
    auto* plainSub = dynamic_cast<MultiFXSubChain*> (plain[0]);
    ASSERT_NE (plainSub, nullptr);
    EXPECT_FALSE (plainSub->getSubChain().isModulatedChain());

    // Takes the link down while its target and its source both still exist; null means no undo
    // step is recorded.
    target->removeAllModulations (nullptr);
}

TEST (MultiFXChainElemtGUI, ShadesAnElementThatMayNotRunInItsModulatedChain)
{
    // The flag says whether elements of the factory may run in a modulated chain. The factories
    // are declared before the chains and so outlive the elements made from them.
    TestEffectFactory refusing (false), accepting (true);
    TestChain modulated (0, true), plain (0, false);

    auto make = [] (TestEffectFactory& f, TestChain& c)
    {
        auto* e = dynamic_cast<MultiFXChainElement*> (f.create (nullptr));
        e->setName (f.runsModulated ? "runs" : "blocked");
        e->setOwnerList (&c.chain, -1, nullptr);
        return e;
    };

    auto* blocked = make (refusing, modulated);
    auto* runs = make (accepting, modulated);
    auto* elsewhere = make (refusing, plain);

    // Blocking takes both a refusing factory and a modulated chain. The second strip differs from
    // the first only in its factory, the third only in its chain.
    MultiFXChainElemtGUI a (blocked), b (runs), d (elsewhere);
    EXPECT_TRUE (a.isBlockedInChain());
    EXPECT_FALSE (a.getMuteButton().isEnabled());
    EXPECT_FALSE (b.isBlockedInChain());
    EXPECT_TRUE (b.getMuteButton().isEnabled());
    EXPECT_FALSE (d.isBlockedInChain()) << "an unmodulated chain runs everything";

    juce::Image image (juce::Image::ARGB, 200, 48, true);
    {
        juce::Graphics g (image);
        g.fillAll (TarrowLook::getInstance()->baseColour);
        a.setSize (200, 24);
        b.setSize (200, 24);
        {
            // A clip region can only shrink, so it must be restored before the origin moves down;
            // otherwise nothing of the lower strip would be painted.
            juce::Graphics::ScopedSaveState save (g);
            g.reduceClipRegion (b.getLocalBounds());
            b.paintEntireComponent (g, true);
        }
        g.setOrigin (0, 24);
        g.reduceClipRegion (a.getLocalBounds());
        a.paintEntireComponent (g, true);
    }
    slider_testing::savePng (image, "chain-element-shaded.png");
    // Both samples are taken at mid-height and the same x, row 12 for the running strip and 24 +
    // 12 = 36 for the blocked one.
    EXPECT_LT (image.getPixelAt (100, 24 + 12).getBrightness(), image.getPixelAt (100, 12).getBrightness())
        << "the blocked strip is shaded";
    EXPECT_EQ (a.getMuteButton().getIconName(), "volume") << "the bypass shows the factory's icon";
}
