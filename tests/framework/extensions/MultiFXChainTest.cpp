/*
 * Exercises the factory registry, the effect chains filled from it, and dragging elements between
 * chains. The helpers take elements from the program-wide registry and put them into a chain with
 * setOwnerList, after which the chain owns them and ChainHolder deletes them at the end of the
 * test. Since that registry is shared between tests, its registration order matters: the amplifier
 * has to stay first, because tests ask for it as index 1 or menu answer 2. Tests about
 * registration itself use a local manager instead, so nothing they register leaks into the others.
 * Menus and modifier keys are scripted, so no test waits for a user.
 */
#include <JuceHeader.h>
#include <gtest/gtest.h>
#include "MultiFXChain.h"
#include "StereoAmp.h"
#include "MorvHistory.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "TestSupport.h"

namespace
{
    /** A factory of one name that can refuse a context or modulated chains. */
    struct NamedFactory : MultiFXChainElementFactoryT<StereoAmp>
    {
        // The default refusedContext of -1 matches neither of the contexts 0 and 1 used below, so
        // such a factory shows up in both menus. "save" names the icon, which the menu test reads
        // back from the item's image.
        NamedFactory (const juce::String& name, int refusedContext = -1, bool modulatedOk = true)
            : MultiFXChainElementFactoryT<StereoAmp> (name, "save"), refused (refusedContext), modulated (modulatedOk) {}

        bool isAvailableFor (int context) override        { return context != refused; }
        bool canRunInModulatedChain() override            { return modulated; }

        // Left public and writable so that a test can change the refusal after the manager has
        // taken the factory.
        int refused;
        bool modulated;
    };

    /** (id, text, sub-menu name) of every item, sub-menus walked in place. */
    juce::StringArray describe (const juce::PopupMenu& menu, const juce::String& in = {})
    {
        // Items come out in display order. A sub-menu's heading is not listed itself; its text
        // becomes the suffix of the items inside, so "one" with ID 2 in sub-menu "fx" reads "2 one
        // @fx". With deeper nesting only the innermost name would be shown, as the recursive call
        // replaces the name instead of extending it.
        juce::StringArray out;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.subMenu != nullptr)
                out.addArray (describe (*item.subMenu, item.text));
            else
                out.add (juce::String (item.itemID) + " " + item.text + (in.isEmpty() ? "" : " @" + in));
        }

        return out;
    }

    /** The program's registry with the amplifier, a factory refused in modulated chains and
        the sub-chain (registered once). */
    MultiFXChainElemtentManager& registry()
    {
        auto& r = *MultiFXChainElemtentManager::getInstance();

        // Only the first caller registers. Without this check each further call would append the
        // same three factories again, and lists and menus would grow from test to test.
        if (r.getFactories().isEmpty())
        {
            r.registerFactory (new StereoAmp::Factory(), "effects");
            r.registerFactory (new NamedFactory ("unmodulated", -1, false), "effects");
            r.registerFactory (new MultiFXSubChain::Factory(), "chains");
        }

        return r;
    }

    StereoAmp* addAmp (MultiFXChain& chain, const juce::String& name = "amp")
    {
        // Indices start at one, so 1 is the amplifier registered first in registry(). Going
        // through the factory rather than new gives the element the factory link that storing and
        // reloading by type name depends on.
        auto* amp = dynamic_cast<StereoAmp*> (registry().createTypedByIndex (1));
        amp->setName (name);
        // Index -1 appends, so successive calls keep their order, and the null history means that
        // setting up leaves no undo step behind.
        amp->setOwnerList (&chain, -1, nullptr);
        return amp;
    }

    MultiFXSubChain* addSubChain (MultiFXChain& chain)
    {
        auto* sub = registry().createSubChain();
        sub->setOwnerList (&chain, -1, nullptr);
        return sub;
    }

    struct ChainHolder
    {
        explicit ChainHolder (bool modulated = false) : chain (modulated) {}
        // The body runs before the chain member is destroyed, so the elements are deleted while
        // their chain still exists.
        ~ChainHolder()                                    { chain.deleteAllItemsSilently(); }
        MultiFXChain chain;
    };
}

//==============================================================================
TEST (XmlAbleFactoryManager, LaterFactoriesWinAndIndicesStartAtOne)
{
    XmlAbleFactoryManager manager;
    auto* first = manager.registerFactory (new NamedFactory ("same"), "a");
    auto* second = manager.registerFactory (new NamedFactory ("same"), "a");

    juce::XmlElement stored ("multifxchainelement");
    stored.setAttribute ("typename", "same");
    // With two factories of one type name the later registration is found, so a type can be
    // overridden by registering it again. The earlier one stays reachable by index, as the checks
    // on createByIndex show.
    EXPECT_EQ (manager.findFactoryFor (stored), second);

    stored.setAttribute ("typename", "other");
    EXPECT_EQ (manager.findFactoryFor (stored), nullptr);
    EXPECT_EQ (manager.createFrom (stored), nullptr);

    // With two factories the valid indices are 1 and 2; one below and one above yield null instead
    // of an element.
    EXPECT_EQ (manager.createByIndex (0), nullptr);
    EXPECT_EQ (manager.createByIndex (3), nullptr);

    std::unique_ptr<XmlAbleFactoryProduct> made (manager.createByIndex (1));
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getFactory(), first);

    // A menu result is the factory index plus one: 3 gives index 2, the second factory. Result 0
    // is JUCE's value for a dismissed menu, 1 would be index 0, and 4 would be index 3, past the
    // end, so these three make nothing.
    std::unique_ptr<XmlAbleFactoryProduct> fromMenu (manager.createFromMenuResult (3));
    ASSERT_NE (fromMenu, nullptr);
    EXPECT_EQ (fromMenu->getFactory(), second);
    EXPECT_EQ (manager.createFromMenuResult (0), nullptr);
    EXPECT_EQ (manager.createFromMenuResult (1), nullptr);
    EXPECT_EQ (manager.createFromMenuResult (4), nullptr);
}

TEST (XmlAbleFactoryManager, TypeMenuIsFlatWithOneCategoryElseGroupedLastCategoryFirst)
{
    XmlAbleFactoryManager manager;
    manager.registerFactory (new NamedFactory ("one"), "fx");
    manager.registerFactory (new NamedFactory ("two", 1), "fx");
    manager.registerFactory (new NamedFactory ("three"), "fx");

    juce::PopupMenu flat;
    manager.fillTypeMenu (flat, 0);
    // IDs start at 2 because they are the factory index plus one.
    EXPECT_EQ (describe (flat), juce::StringArray ({ "2 one", "3 two", "4 three" }));

    // A factory unavailable for the context is left out of the menu, yet still reads XML.
    juce::PopupMenu modulated;
    manager.fillTypeMenu (modulated, 1);
    // "three" keeps ID 4 although "two" is gone. IDs follow the registration and not the visible
    // position; renumbering them would make createFromMenuResult build the wrong type.
    EXPECT_EQ (describe (modulated), juce::StringArray ({ "2 one", "4 three" }));

    juce::XmlElement stored ("multifxchainelement");
    stored.setAttribute ("typename", "two");
    EXPECT_NE (manager.findFactoryFor (stored), nullptr);

    // The icon comes from the factory.
    juce::PopupMenu::MenuItemIterator it (flat);
    // A JUCE menu iterator stands before the first item until next() is called, so getItem() must
    // not be used earlier.
    ASSERT_TRUE (it.next());
    ASSERT_NE (it.getItem().image, nullptr);
    EXPECT_EQ (it.getItem().image->getName(), "save");

    manager.registerFactory (new NamedFactory ("four", 1), "chains");
    manager.registerFactory (new NamedFactory ("five"), "empty in 1");
    // "five" was registered with no refusal; setting it now leaves a whole category with nothing
    // to offer in context 1, just like "chains".
    dynamic_cast<NamedFactory*> (manager.getFactories().getLast())->refused = 1;

    juce::PopupMenu grouped;
    manager.fillTypeMenu (grouped, 0);
    // Categories appear in reverse order of registration, while the items inside one keep their
    // registration order and IDs.
    EXPECT_EQ (describe (grouped), juce::StringArray ({ "6 five @empty in 1", "5 four @chains",
                                                        "2 one @fx", "3 two @fx", "4 three @fx" }));

    juce::PopupMenu groupedModulated;
    manager.fillTypeMenu (groupedModulated, 1);
    // Both one-item categories have dropped out, yet the remaining items still sit in the "fx"
    // sub-menu. Whether the menu is flat is therefore decided by the registered categories, not by
    // those left after filtering.
    EXPECT_EQ (describe (groupedModulated), juce::StringArray ({ "2 one @fx", "4 three @fx" }));

    XmlAbleFactoryManager empty;
    juce::PopupMenu none;
    empty.fillTypeMenu (none, 0);
    EXPECT_EQ (none.getNumItems(), 0);
}

TEST (XmlAbleFactoryManager, TypeMenuChoiceMakesTheElement)
{
    testing_support::ScriptedDialogs dialogs;
    ChainHolder h;
    MorvHistory history;
    registry();

    // A dismissed menu must leave no trace: no element, and no empty step in the history.
    dialogs.menuAnswers = { 0 };
    EXPECT_EQ (h.chain.addNewItem (&history), nullptr);
    EXPECT_EQ (h.chain.getNumItems(), 0);
    EXPECT_FALSE (history.canUndo());

    dialogs.menuAnswers = { 2 };   // the first registered factory: the amplifier
    h.chain.addNewItem (&history);
    ASSERT_EQ (h.chain.getNumItems(), 1);
    EXPECT_NE (dynamic_cast<StereoAmp*> (h.chain.getElement (0)), nullptr);
    EXPECT_EQ (h.chain.getElement (0)->getName(), "stereo amp");
}

TEST (MultiFXChainElemtentManager, MakesSubChainsFromTheirFactory)
{
    // This sub-chain is in no chain, so the test has to own it.
    std::unique_ptr<MultiFXSubChain> sub (registry().createSubChain());
    ASSERT_NE (sub, nullptr);
    EXPECT_EQ (sub->getSubChains().size(), 1);
    EXPECT_EQ (sub->getSubChains()[0], &sub->getSubChain());
}

//==============================================================================
TEST (MultiFXChain, InsertedElementsAreWiredAndPreparedAtTheChainsRate)
{
    ChainHolder h;
    // Prepared before the amplifier exists, so the 44100 read below can only have arrived through
    // the insertion.
    h.chain.prepareToPlay (44100.0, 256);

    auto* amp = addAmp (h.chain);
    EXPECT_EQ (amp->getChain(), &h.chain);
    EXPECT_EQ (amp->getSampleRate(), 44100.0);
    EXPECT_EQ (amp->getNumInputs(), 2);
    EXPECT_EQ (amp->getNumOutputs(), 2);
    EXPECT_EQ (h.chain.getTypedItems().size(), 1);
    EXPECT_EQ (h.chain.getActiveItems().size(), 1);

    // Not inserted twice; a non-element is refused.
    h.chain.insertItem (amp, 0);
    EXPECT_EQ (h.chain.getNumItems(), 1);

    // A null owner takes the element out of the chain's item list and its active list alike.
    amp->setOwnerList (nullptr, -1, nullptr);
    EXPECT_EQ (h.chain.getNumItems(), 0);
    EXPECT_EQ (h.chain.getActiveItems().size(), 0);
    EXPECT_EQ (amp->getChain(), nullptr);
    // The chain gave up the element above, so ChainHolder will not delete it.
    delete amp;
}

TEST (MultiFXChain, ParametersOfAllElementsInOrder)
{
    ChainHolder h;
    auto* a = addAmp (h.chain, "a");
    auto* b = addAmp (h.chain, "b");

    // Two amplifiers with four parameters apiece are numbered through: 0 to 3 belong to "a" and 4
    // to 7 to "b", so index 5 is b's second parameter, the pan. 8 is the first index past the end.
    EXPECT_EQ (h.chain.getNumParameters(), 8);
    EXPECT_EQ (h.chain.getParameter (0), &a->getVolumeParameter());
    EXPECT_EQ (h.chain.getParameter (3), &a->getSideGainParameter());
    EXPECT_EQ (h.chain.getParameter (4), &b->getVolumeParameter());
    EXPECT_EQ (h.chain.getParameter (5), &b->getPanParameter());
    EXPECT_EQ (h.chain.getParameter (8), nullptr);
    EXPECT_EQ (h.chain.getParameter (-1), nullptr);
}

TEST (MultiFXChain, EnabledOrElseNotMuted)
{
    struct Case { const char* enabled; const char* muted; bool expected; };
    // A present "enabled" decides alone, whatever "muted" says: { "1", "1" } is on. Only when it
    // is absent does "muted" count, inverted, and with neither attribute the chain is on.
    const Case cases[] = {
        { nullptr, "1", false }, { "1", "1", true }, { "0", "0", false },
        { nullptr, nullptr, true }, { nullptr, "0", true }, { "1", nullptr, true },
    };

    for (const auto& c : cases)
    {
        ChainHolder h;
        // Starts in the opposite state, so a read that left the flag alone would fail.
        h.chain.setEnabled (! c.expected);
        juce::XmlElement stored ("multifxchain");

        if (c.enabled != nullptr) stored.setAttribute ("enabled", c.enabled);
        if (c.muted != nullptr)   stored.setAttribute ("muted", c.muted);

        h.chain.readXml (stored, 0, nullptr);
        EXPECT_EQ (h.chain.isEnabled(), c.expected) << (c.enabled ? c.enabled : "-") << " " << (c.muted ? c.muted : "-");
        EXPECT_EQ (h.chain.isActive(), c.expected);
    }
}

TEST (MultiFXChain, XmlRoundTripOfElements)
{
    registry();
    ChainHolder h;
    auto* a = addAmp (h.chain, "first");
    a->getPanParameter().setValue (-0.5, nullptr);
    addAmp (h.chain, "second");
    h.chain.setEnabled (false);

    juce::XmlElement parent ("p");
    h.chain.addToParentXml (parent, 0);
    auto* element = parent.getChildByName ("multifxchain");
    ASSERT_NE (element, nullptr);
    EXPECT_EQ (element->getStringAttribute ("enabled"), "0");

    // An element no factory knows is skipped.
    auto* unknown = element->createNewChildElement ("multifxchainelement");
    // The reader then meets three children but has to come out with two elements, going on past
    // the unknown type rather than failing the whole chain.
    unknown->setAttribute ("typename", "nobody");

    ChainHolder back;
    back.chain.readXml (*element, 0, nullptr);
    EXPECT_FALSE (back.chain.isEnabled());
    ASSERT_EQ (back.chain.getNumItems(), 2);
    auto* first = dynamic_cast<StereoAmp*> (back.chain.getElement (0));
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getName(), "first");
    EXPECT_DOUBLE_EQ (first->getPanParameter().getValue(), -0.5);
    // Elements read from XML must point to the chain that read them, not to the one they were
    // stored from.
    EXPECT_EQ (first->getChain(), &back.chain);
}

TEST (MultiFXChain, PresetLoadKeepsTheName)
{
    registry();
    ChainHolder source;
    source.chain.setName ("Bass");
    addAmp (source.chain, "x");
    auto preset = source.chain.createPreset (nullptr, 1);
    ASSERT_NE (preset, nullptr);

    ChainHolder h;
    h.chain.setName ("Lead");
    // The preset was stored from a chain called "Bass". Loading it brings over the element, while
    // the target's own name stays.
    h.chain.presetSelected (nullptr, *preset, nullptr, 1);
    EXPECT_EQ (h.chain.getName(), "Lead");
    EXPECT_EQ (h.chain.getNumItems(), 1);
}

TEST (MultiFXChain, ElementsOfFactoriesThatCannotRunModulatedAreMutedThere)
{
    registry();

    for (bool modulated : { false, true })
    {
        ChainHolder h (modulated);
        juce::XmlElement stored ("multifxchainelement");
        stored.setAttribute ("typename", "unmodulated");
        auto* made = h.chain.createItem (nullptr, &stored, 0);
        ASSERT_NE (made, nullptr);
        // This factory answers false to canRunInModulatedChain(), so its element is made even in a
        // modulated chain, but muted there.
        EXPECT_EQ (made->isMuted(), modulated);

        auto* amp = addAmp (h.chain);
        EXPECT_FALSE (amp->isMuted());
        EXPECT_EQ (amp->getVolumeParameter().isActive(), modulated);
    }
}

//==============================================================================
TEST (MultiFXChain, DropAcceptance)
{
    registry();
    ChainHolder plain, modulated (true), other;
    auto* fromPlain = addAmp (plain.chain);
    auto* fromModulated = addAmp (modulated.chain);
    // Belongs to no chain, hence the smart pointer.
    std::unique_ptr<StereoAmp> loose (dynamic_cast<StereoAmp*> (registry().createTypedByIndex (1)));

    auto accepts = [] (MultiFXChain& target, AudioItem* item)
    {
        // A fresh payload for each question, so that the answer concerns this one item only.
        GrandelTreeItemDragAndDropComponent payload;
        payload.addAudioItem (item);
        return target.isInterestedInDrag (&payload);
    };

    EXPECT_TRUE (accepts (other.chain, fromPlain));
    EXPECT_TRUE (accepts (other.chain, fromModulated));    // out of a modulated chain: free
    EXPECT_FALSE (accepts (modulated.chain, fromPlain));    // never into a modulated one
    EXPECT_TRUE (accepts (modulated.chain, fromModulated));
    EXPECT_FALSE (accepts (modulated.chain, loose.get()));  // in no chain: as unmodulated
    EXPECT_TRUE (accepts (other.chain, loose.get()));

    // A sub-chain never goes into a chain inside itself, at any depth.
    auto* outer = addSubChain (other.chain);
    auto* middle = addSubChain (outer->getSubChain());
    // The nesting is now other > outer > middle > inner.
    auto* inner = addSubChain (middle->getSubChain());

    EXPECT_FALSE (accepts (outer->getSubChain(), outer));
    EXPECT_FALSE (accepts (middle->getSubChain(), outer));
    EXPECT_FALSE (accepts (inner->getSubChain(), outer));    // two levels inside
    EXPECT_FALSE (accepts (inner->getSubChain(), middle));
    EXPECT_TRUE (accepts (plain.chain, outer));
    EXPECT_TRUE (accepts (outer->getSubChain(), inner));     // outwards is fine

    // The drop itself checks again, whoever hands it over.
    MorvHistory history;
    // Calls the drop directly, without asking isInterestedInDrag() first. The refusal has to leave
    // outer where it was and record nothing to undo.
    inner->getSubChain().takeDroppedElement (outer, false, &history);
    EXPECT_EQ (outer->getChain(), &other.chain);
    EXPECT_FALSE (history.canUndo());

    // An element over itself hands nothing to its chain.
    GrandelTreeItemDragAndDropComponent payload;
    payload.addAudioItem (fromPlain);
    EXPECT_FALSE (fromPlain->isInterestedInDrag (&payload));
    auto* neighbour = addAmp (plain.chain, "n");
    EXPECT_TRUE (neighbour->isInterestedInDrag (&payload));
}

TEST (MultiFXChain, DropsMoveCopyOrAsk)
{
    registry();
    testing_support::ScriptedDialogs dialogs;
    ChainHolder from, to;
    MorvHistory history;
    auto* amp = addAmp (from.chain, "dragged");
    addAmp (to.chain, "resident");

    GrandelTreeItemDragAndDropComponent payload;
    // itemDropped() takes no history argument; the payload carries the one in which the drop is
    // recorded.
    payload.setDropHistory (&history);
    payload.addAudioItem (amp);

    // The counts are those expected right after the drop, and step is the undo description. A
    // menuAnswer of -1 says that no menu may appear.
    struct Case { int modifiers; bool alt; int menuAnswer; int fromCount, toCount; const char* step; };
    // A drag with the right button asks: 0 dismisses, 1 moves, 2 copies. Otherwise Alt copies and
    // a plain drop moves.
    const Case cases[] = {
        { juce::ModifierKeys::rightButtonModifier, false, 0, 1, 1, "" },      // dismissed
        { juce::ModifierKeys::rightButtonModifier, false, 1, 0, 2, "move" },
        { juce::ModifierKeys::rightButtonModifier, false, 2, 1, 2, "copy" },
        { 0, true, -1, 1, 2, "copy" },
        { 0, false, -1, 0, 2, "move" },
    };

    for (const auto& c : cases)
    {
        dialogs.asked.clear();

        if (c.menuAnswer >= 0)
            dialogs.menuAnswers = { c.menuAnswer };

        // The two modifiers reach the drop by different ways: the mouse button is stored in the
        // payload for the drag, while Alt is read from the global state at the moment of dropping.
        payload.setDragModifiers (juce::ModifierKeys (c.modifiers));
        juce::ModifierKeys::currentModifiers = c.alt ? juce::ModifierKeys (juce::ModifierKeys::altModifier) : juce::ModifierKeys();
        to.chain.itemDropped (0, 0, &payload);
        // The modifier state is global to the program, so Alt has to be released again before
        // other code reads it.
        juce::ModifierKeys::currentModifiers = {};

        EXPECT_EQ (dialogs.asked.size(), c.menuAnswer >= 0 ? 1 : 0);
        EXPECT_EQ (from.chain.getNumItems(), c.fromCount) << c.step << " " << c.menuAnswer;
        EXPECT_EQ (to.chain.getNumItems(), c.toCount) << c.step << " " << c.menuAnswer;

        if (c.toCount == 2)
        {
            auto* last = to.chain.getElement (1);
            // An empty source means the element was moved and kept its name; a copy is renamed,
            // which tells it from the original still in its chain.
            EXPECT_EQ (last->getName(), c.fromCount == 0 ? "dragged" : "dragged copy");
            EXPECT_EQ (history.getUndoDescription(), c.step);
            history.undo();   // back to one resident and the dragged one in its chain
        }

        EXPECT_EQ (from.chain.getNumItems(), 1);
        EXPECT_EQ (to.chain.getNumItems(), 1);
        // Undoing a move must bring back the same object, not a new one made from its data: amp
        // and the payload are used again by the next case.
        EXPECT_EQ (amp->getChain(), &from.chain);
    }
}
