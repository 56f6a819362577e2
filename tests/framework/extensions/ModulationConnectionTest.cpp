/*
 * Follows a modulation link between a source and a target parameter: the smoothing of its values,
 * when it is bound, which block it reads and hands out, how it is saved, and how providers, drops
 * and menus make, move and remove it. Rig joins a provider, a source list with two sources and one
 * target, and its link() makes the connection that a test then alters. The binding tests look at
 * the arrays of both ends, as a link has to enter and leave them together. A new depth or mute
 * state counts only after refresh() or the dispatch of a pending message, so the order of setting,
 * refreshing and checking matters.
 */
#include "framework/core/ModulationTestSupport.h"
#include "framework/core/ParameterTestSupport.h"
#include "DeZipper.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "MorvHistory.h"
#include "SimpleParameter.h"
#include "ToolbarSlider.h"
#include <cmath>

using namespace modulation_testing;
using parameter_testing::ChangeCounter;

//==============================================================================
TEST (DeZipper, CoefficientsFollowTheRateAndTheLag)
{
    struct Case { double rate, lag, coefficient, oneMinus; };

    // The coefficient is the lag scaled by 44100 / rate: a lag of 0.1 at 88200 gives 0.1 * 44100 /
    // 88200 = 0.05, and the other value is 1 - 0.05 = 0.95. A lag of zero, or a rate of zero or
    // below, gives 0 and 1, which means no smoothing.
    for (auto c : { Case { 44100.0, 0.1, 0.1, 0.9 },
                    Case { 88200.0, 0.1, 0.05, 0.95 },
                    Case { 44100.0, 0.0, 0.0, 1.0 },
                    Case { 0.0, 0.1, 0.0, 1.0 },          // not prepared yet: no smoothing
                    Case { -48000.0, 0.5, 0.0, 1.0 } })
    {
        DeZipper smoother;
        // The lag is set before the rate here and after it in the next test; the smoother has to
        // give the right coefficient in both orders.
        smoother.getLagParameter().setValue (c.lag, nullptr);
        smoother.setSampleRate (c.rate);

        // Catches a division by a rate of zero, which would make the coefficient infinite or not a
        // number.
        EXPECT_TRUE (std::isfinite (smoother.getCoefficient())) << c.rate;
        EXPECT_NEAR (smoother.getCoefficient(), c.coefficient, 1e-12) << c.rate << " " << c.lag;
        EXPECT_NEAR (smoother.getOneMinusCoefficient(), c.oneMinus, 1e-12) << c.rate << " " << c.lag;
        EXPECT_EQ (smoother.isSmoothing(), c.oneMinus != 1.0) << c.rate << " " << c.lag;
    }
}

TEST (DeZipper, FollowsItsLagParameterAndADirectValue)
{
    DeZipper smoother;
    EXPECT_FALSE (smoother.isSmoothing()) << "a fresh smoother before preparation";

    smoother.setSampleRate (44100.0);
    // No message is dispatched before the check: the coefficient has to follow the parameter at
    // once.
    smoother.getLagParameter().setValue (0.25, nullptr);
    EXPECT_NEAR (smoother.getCoefficient(), 0.25, 1e-12) << "the parameter recalculates the smoother";

    smoother.setLagValue (0.5);
    EXPECT_NEAR (smoother.getOneMinusCoefficient(), 0.5, 1e-12);
}

//==============================================================================
namespace
{
    /** A provider, a source list with two sources and a target linked to the provider. */
    struct Rig
    {
        Rig()
        {
            first = sources.addSource();
            second = sources.addSource();
            target.setProvider (&provider, { &sources }, {});
        }

        // Gives nullptr when the target refuses the source, and also when the connection made is
        // no FakeConnection.
        FakeConnection* link (FakeSource* s, MorvHistory* history = nullptr)
        {
            return dynamic_cast<FakeConnection*> (target.connect (s, 0, history));
        }

        // Members are destroyed in reverse order, so the target, declared last, goes before the
        // sources and the provider it was linked to.
        FakeProvider provider;
        FakeSourceList sources;
        FakeSource* first = nullptr;
        FakeSource* second = nullptr;
        SimpleParameter target { "cutoff", 0, 1, 0.5 };
    };
}

TEST (ModulationBinding, ALinkIsBoundExactlyWhileUsable)
{
    Rig r;
    auto* c = r.link (r.first);
    ASSERT_NE (c, nullptr);
    // Nothing has been set on the link yet, so a new link must start with a depth other than 0 and
    // unmuted.
    EXPECT_TRUE (c->isUsable());
    EXPECT_TRUE (c->isBound());
    EXPECT_TRUE (r.target.getBlockConnections().contains (c));
    EXPECT_TRUE (r.first->getMonoConnections().contains (c));

    // Depth 0 never binds; any other depth binds on the next refresh.
    c->getDepthParameter().setValue (0.0, nullptr);
    c->refresh();
    EXPECT_FALSE (c->isUsable());
    EXPECT_FALSE (c->isBound());
    EXPECT_TRUE (r.target.getBlockConnections().isEmpty());

    // A negative depth binds like a positive one; only 0 counts as no depth. This time the pending
    // message does what refresh() did above.
    c->getDepthParameter().setValue (-0.25, nullptr);
    c->getDepthParameter().dispatchPendingMessages();      // the link hears its depth
    EXPECT_TRUE (c->isBound());

    // A muted link or a muted source is not usable.
    c->setMuted (true);
    c->refresh();
    EXPECT_FALSE (c->isBound());
    c->setMuted (false);
    c->refresh();
    EXPECT_TRUE (c->isBound());

    // In the trash it is out of every array; undo brings it back bound.
    MorvHistory history;
    history.beginNewTransaction ("remove modulation");
    // The link leaves the arrays of both ends but is not deleted, so c may still be asked here,
    // and undo brings back the same object.
    c->moveToTrash (&history);
    EXPECT_FALSE (c->isBound());
    EXPECT_FALSE (r.target.hasConnection (c));
    EXPECT_FALSE (r.first->hasConnection (c));
    history.undo();
    EXPECT_TRUE (c->isBound());
    EXPECT_TRUE (r.target.hasConnection (c));
}

TEST (ModulationBinding, BlocksTheLinkReadsAndHandsOut)
{
    // input names the block the link should read: the source's mono or poly block, or the link's
    // own. output is "input" when the link hands that same block on, and "own" when it hands out
    // its own block.
    struct Case { bool poly, voiceConstant, ownBuffer; double lag; const char* input; const char* output; };

    // Without voice-constant, a source that needs an own buffer makes the link read its own block.
    // A lag above 0 makes the output the own block whatever the input is: the fourth row reads
    // mono and hands out own.
    for (auto k : { Case { false, false, false, 0.0, "mono", "input" },
                    Case { true,  false, false, 0.0, "poly", "input" },
                    Case { false, false, true,  0.0, "own",  "input" },
                    Case { false, false, false, 0.1, "mono", "own" },
                    Case { false, true,  true,  0.0, "mono", "input" },      // voice-constant ignores the own buffer
                    Case { true,  true,  true,  0.1, "poly", "own" } })
    {
        Rig r;
        // Set before the link is made; getSourceNeedsOwnBuffer() below checks that the link
        // reports it.
        r.first->setNeedsOwnBuffer (k.ownBuffer);
        auto* c = r.link (r.first);
        ASSERT_NE (c, nullptr);
        // A smoother without a sample rate does not smooth, so the link is prepared first. At
        // 44100 a lag of 0.1 then gives a coefficient of 0.1.
        c->prepareToPlay (44100.0, 64);
        c->getLag().getLagParameter().setValue (k.lag, nullptr);
        c->setVoiceConstant (k.voiceConstant);
        c->setPoly (k.poly);

        // Wrapped in juce::String to compare the text; == on two const char pointers would compare
        // addresses.
        const ModulationValueBlock* expectedInput = juce::String (k.input) == "mono" ? &r.first->getMonoBlock()
                                                  : juce::String (k.input) == "poly" ? &r.first->getPolyBlock()
                                                  : &c->getOwnBlock();
        const auto what = juce::String (k.input) + "/" + k.output + (k.voiceConstant ? " voice-constant" : "");
        EXPECT_EQ (c->getInput(), expectedInput) << what;
        EXPECT_EQ (c->getOutput(), juce::String (k.output) == "own" ? &c->getOwnBlock() : expectedInput) << what;
        EXPECT_EQ (c->getSourceNeedsOwnBuffer(), k.ownBuffer);
        // A voice-constant link sits in the voice-constant arrays of both ends and not among the
        // target's block connections; another link is the other way round. No refresh() is needed
        // after the setters.
        EXPECT_EQ (r.target.getVoiceConstantConnections().contains (c), k.voiceConstant) << what;
        EXPECT_EQ (r.first->getVoiceConstantConnections().contains (c), k.voiceConstant) << what;
        EXPECT_EQ (r.target.getBlockConnections().contains (c), ! k.voiceConstant) << what;
        // Poly is independent of voice-constant: in the last row the link is in the source's poly
        // array and in its voice-constant array.
        EXPECT_EQ (r.first->getPolyConnections().contains (c), k.poly) << what;
        EXPECT_TRUE (c->isBound()) << what;
    }
}

TEST (ModulationBinding, SourcesSizeTheirBlocksAndActivityMakesLinksPoly)
{
    Rig r;
    auto* c = r.link (r.first);
    r.first->prepareToPlay (48000.0, 32);
    EXPECT_EQ (r.first->getMonoBlock().count, 32);
    EXPECT_EQ (r.first->getPolyBlock().count, 32);
    // A marker at index 5, which lies inside both the 32 and the 16 values, so reading 0.0 later
    // proves that the block was cleared and not merely shortened.
    r.first->getMonoBlock().data[5] = 1.0;
    r.first->prepareToPlay (48000.0, 16);
    EXPECT_EQ (r.first->getMonoBlock().getCapacity(), 32) << "a smaller block keeps the storage";
    EXPECT_EQ (r.first->getMonoBlock().data[5], 0.0) << "and is zeroed";
    r.first->releaseResources();
    EXPECT_EQ (r.first->getMonoBlock().count, 0);

    // The link is never set to poly by hand here; the target becoming active does it, and the
    // source's poly array follows.
    r.target.setActive (true);
    EXPECT_TRUE (c->getPoly());
    EXPECT_TRUE (r.first->getPolyConnections().contains (c));
}

//==============================================================================
TEST (ModulationConnectionXml, SourceChildOnlyOutsideModesZeroAndTwoAndActiveRoundTrips)
{
    Rig r;
    auto* c = r.link (r.first);
    // 0.125 and 0.5 are exact in binary, so the values read back can be compared with EXPECT_EQ.
    c->setStepping (0.125);
    c->getDepthParameter().setValue (0.5, nullptr);
    c->setPoly (true);

    // Each mode writes the source's id, but only 1, 3 and 4 add the source itself as a child.
    for (int mode : { 0, 1, 2, 3, 4 })
    {
        auto e = c->createXml (mode);
        EXPECT_EQ (e->getTagName(), "modulationconnection");
        EXPECT_EQ (e->getStringAttribute ("sourceid"), r.first->getIdText());
        EXPECT_EQ (e->getChildByName ("source") != nullptr, mode != 0 && mode != 2) << mode;
    }

    // Mode 1, so that there is a source child to look into. It is written while the state flag is
    // still on, and is read again at the end to turn the flag back on.
    auto e = c->createXml (1);
    EXPECT_EQ (e->getIntAttribute ("poly"), 1);
    EXPECT_EQ (e->getIntAttribute ("targetindex"), 0);
    EXPECT_EQ (e->getIntAttribute ("active"), 1);
    EXPECT_NE (e->getChildByName ("source")->getChildByName ("modulationsource"), nullptr);

    bool depthFound = false;
    for (auto* p : e->getChildWithTagNameIterator ("parameter"))
        depthFound = depthFound || p->getStringAttribute ("name") == "depthmodedepth";
    EXPECT_TRUE (depthFound) << "the depth is written with its suffix";

    c->setStateFlag (false);
    auto inactive = c->createXml (0);
    EXPECT_EQ (inactive->getIntAttribute ("active"), 0);

    Rig other;
    auto* d = other.link (other.first);
    // The flag is checked before reading, so that the false found afterwards can only come from
    // the XML.
    EXPECT_TRUE (d->getStateFlag());
    d->readFromXml (*inactive, 0, nullptr);
    EXPECT_FALSE (d->getStateFlag()) << "the state flag is read back";
    EXPECT_TRUE (d->getPoly());
    EXPECT_EQ (d->getStepping(), 0.125);
    EXPECT_EQ (d->getDepthParameter().getValue(), 0.5);

    // The other direction: "active" has to switch the flag on as well as off.
    d->readFromXml (*e, 0, nullptr);
    EXPECT_TRUE (d->getStateFlag());
}

TEST (ModulationConnectionXml, ASavedAndRestoredTargetKeepsItsLinks)
{
    Rig r;
    r.link (r.first)->getDepthParameter().setValue (0.75, nullptr);
    r.link (r.second);

    auto e = r.target.createParameterXml ({}, 0);
    ASSERT_EQ (e->getChildByName ("modulations")->getNumChildElements(), 2);

    // A new target on the same provider and sources.
    SimpleParameter restored ("cutoff", 0, 1, 0);
    // Has to come before the restore: the saved links name their sources by id, and the new target
    // can find them only through this source list.
    restored.setProvider (&r.provider, { &r.sources }, {});
    restored.restoreFromParameterXml (*e, 0, nullptr, {});

    ASSERT_EQ (restored.getConnections().size(), 2);
    auto* toFirst = restored.findConnection (r.first, -1);
    ASSERT_NE (toFirst, nullptr);
    EXPECT_EQ (toFirst->getDepthParameter().getValue(), 0.75);
    EXPECT_TRUE (toFirst->isBound());
    EXPECT_NE (restored.findConnection (r.second, -1), nullptr);
}

//==============================================================================
TEST (ModulationList, AcceptsConnection)
{
    Rig r;
    SimpleParameter other ("other", 0, 1, 0);
    // An exclusion belongs to one target: the same source is still accepted for the other
    // parameter below.
    r.target.getExcludedSources().add (r.second);

    struct BlockingHost : HostModulationSource
    {
        ModulationConnection* createConnection (ModulationTarget* t, int i) override { return new FakeConnection (this, t, i); }
    } host;

    EXPECT_TRUE  (r.provider.acceptsConnection (r.first, &r.target));
    EXPECT_FALSE (r.provider.acceptsConnection (r.first, nullptr)) << "no target";
    EXPECT_FALSE (r.provider.acceptsConnection (r.second, &r.target)) << "an excluded source";
    EXPECT_TRUE  (r.provider.acceptsConnection (r.second, &other));
    EXPECT_TRUE  (r.provider.acceptsConnection (&host, &r.target));
    // The same host and target were accepted just before, so the refusal comes from this flag
    // alone.
    host.setBlocksConnections (true);
    EXPECT_FALSE (r.provider.acceptsConnection (&host, &r.target)) << "a blocking host source";
    EXPECT_FALSE (r.target.isModulatedBy (&host));
    // connect() applies the same rule as acceptsConnection(), so a caller has to be ready for
    // nullptr.
    EXPECT_EQ (r.target.connect (&host, 0, nullptr), nullptr) << "a refused pair gets no link";
}

TEST (ModulationList, CollectingTheLinksOfATargetAlwaysNotifies)
{
    Rig r;
    SimpleParameter other ("other", 0, 1, 0);
    other.setProvider (&r.provider, { &r.sources }, {});
    auto* a = r.link (r.first);
    // A link from the same source to another target. It lies between a and b in the provider, and
    // the collection has to leave it out.
    other.connect (r.first, 0, nullptr);
    auto* b = r.link (r.second);

    ChangeCounter changes (r.provider);
    // Making the links may leave messages pending. They are delivered and the count set back to 0,
    // so that only the collections below are counted.
    changes.flush();
    changes.count = 0;

    r.provider.collectConnectionsToTarget (&r.target);
    EXPECT_EQ (r.provider.getProvidedConnections(), (juce::Array<ModulationConnection*> { b, a })) << "last item first";
    juce::Array<ModulationSource*> targets;
    r.provider.getModulationTargets (targets);
    // The array receives the sources of the collected links, here in the opposite order to the
    // links themselves.
    EXPECT_EQ (targets, (juce::Array<ModulationSource*> { r.first, r.second }));

    SimpleParameter unlinked ("unlinked", 0, 1, 0);
    r.provider.collectConnectionsToTarget (&unlinked);
    EXPECT_TRUE (r.provider.getProvidedConnections().isEmpty());
    EXPECT_EQ (changes.flush(), 1) << "the change messages of both collections coalesce into one";

    r.provider.collectConnectionsToTarget (&unlinked);
    // flush() returns the running total since the count was reset: 1 from the two merged
    // collections plus 1 from this one.
    EXPECT_EQ (changes.flush(), 2) << "an empty collection still notifies";
}

TEST (ModulationList, PendingTargetsAreRestoredOnceTheirSourceExists)
{
    Rig r;
    auto e = juce::parseXML ("<parameter name='cutoff' value='0.5'><modulations>"
                             "<modulationconnection sourceid='00000000000000000000000000000001'/>"
                             "</modulations></parameter>");
    r.target.restoreFromParameterXml (*e, 0, nullptr, {});
    // No source has this id yet, so no link can be made; the provider notes the target for a later
    // try.
    EXPECT_TRUE (r.provider.getPendingTargets().contains (&r.target));

    auto* late = r.sources.addSource();
    // The id has to be set before the pending targets are restored, since the saved link looks for
    // its source by id alone.
    late->setId (juce::Uuid ("00000000000000000000000000000001"));
    r.provider.restorePendingTargets (0, nullptr);
    EXPECT_TRUE (r.provider.getPendingTargets().isEmpty());
    EXPECT_NE (r.target.findConnection (late, -1), nullptr);
}

TEST (ModulationList, DroppedLinksMoveOrCopy)
{
    testing_support::ScriptedDialogs dialogs;
    Rig r;
    FakeProvider elsewhere;
    MorvHistory history;
    auto* c = r.link (r.first);

    GrandelTreeItemDragAndDropComponent payload;
    payload.setDropHistory (&history);
    payload.addAudioItem (c);
    EXPECT_TRUE (elsewhere.isInterestedInDrag (&payload));

    // A right-button drag asks; a dismissed menu changes nothing.
    payload.setDragModifiers (juce::ModifierKeys::rightButtonModifier);
    // The answer is laid out in advance because the menu is asked for within itemDropped(). 0 is
    // what a JUCE menu returns when it is dismissed, and it must not leave an undo step either.
    dialogs.menuAnswers = { 0 };
    elsewhere.itemDropped (0, 0, &payload);
    EXPECT_EQ (dialogs.asked, juce::StringArray ("menu"));
    EXPECT_EQ (elsewhere.getNumItems(), 0);
    EXPECT_EQ (r.provider.getNumItems(), 1);
    EXPECT_FALSE (history.canUndo());

    // Answer 1 moves the link: it leaves the first provider and enters the other, both within one
    // undo step.
    dialogs.menuAnswers = { 1 };
    elsewhere.itemDropped (0, 0, &payload);
    EXPECT_EQ (elsewhere.getNumItems(), 1);
    EXPECT_EQ (r.provider.getNumItems(), 0);
    EXPECT_EQ (history.getUndoDescription(), "move");
    history.undo();
    EXPECT_EQ (r.provider.getNumItems(), 1);

    // Alt without the right button copies.
    payload.setDragModifiers ({});
    // A global of JUCE that stands in for the keyboard state. It is reset right after the drop, or
    // later tests would run with Alt held down.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    elsewhere.itemDropped (0, 0, &payload);
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (r.provider.getNumItems(), 1);
    ASSERT_EQ (elsewhere.getNumItems(), 1);
    auto* copy = dynamic_cast<ModulationConnection*> (elsewhere.getItem (0));
    ASSERT_NE (copy, nullptr);
    // The copy is a link of its own, while the original stays where it was and both share the same
    // source.
    EXPECT_NE (copy, c);
    EXPECT_EQ (copy->getSource(), r.first);
    EXPECT_EQ (history.getUndoDescription(), "copy");
}

//==============================================================================
namespace
{
    // A parent component with a history. The slider placed in it records its steps here, where the
    // test can read and undo them.
    struct HistoryHost : juce::Component, HistorySource
    {
        MorvHistory* getHistory() override   { return &history; }
        MorvHistory history;
    };
}

TEST (ModulationEndToEnd, ASourceDroppedOnAToolbarSliderLinksInOneStepAndTheMenuRemovesIt)
{
    Rig r;
    HistoryHost host;
    ToolbarSlider slider (&r.target, "cutoff");
    host.addAndMakeVisible (slider);

    GrandelTreeItemDragAndDropComponent payload;
    EXPECT_FALSE (slider.isInterestedInPayload (&payload));
    payload.addAudioItem (r.second);
    EXPECT_TRUE (slider.isInterestedInPayload (&payload));

    // The payload was given no history, unlike in the drop test above, so the step has to come
    // from the slider's host.
    slider.payloadDropped (0, 0, &payload);
    ASSERT_TRUE (r.target.isConnectedTo (r.second, 0));
    EXPECT_EQ (host.history.getUndoDescription(), "add modulation");

    // The parameter's menu lists the sources, the linked one ticked.
    juce::PopupMenu menu;
    r.target.addModulationMenuItems (menu, 0);
    juce::PopupMenu::MenuItemIterator it (menu);
    juce::StringArray seen;
    // Adds the text of a top entry, then the ids in its submenu with + for ticked and - for not.
    // The first source has id 100 and the second 101, so only 101 is ticked after the drop.
    while (it.next())
    {
        auto& item = it.getItem();
        seen.add (item.text);

        if (item.subMenu != nullptr)
        {
            juce::PopupMenu::MenuItemIterator sub (*item.subMenu);
            while (sub.next())
                seen.add (juce::String (sub.getItem().itemID) + (sub.getItem().isTicked ? "+" : "-"));
        }
    }
    EXPECT_EQ (seen.joinIntoString (","), "modulation,lfos,100-,101+");

    // Choosing the ticked entry removes the link. The slider is passed along, and the step lands
    // in its host's history.
    r.target.handleMenuResult (101, &slider, 0);
    EXPECT_FALSE (r.target.isConnectedTo (r.second, -1));
    EXPECT_EQ (host.history.getUndoDescription(), "remove modulation");

    // The first undo takes back the removal and the second the drop. If the drop had used more
    // than one step, the link could still be there after the second.
    host.history.undo();
    EXPECT_TRUE (r.target.isConnectedTo (r.second, 0));
    host.history.undo();
    EXPECT_FALSE (r.target.isConnectedTo (r.second, -1)) << "the drop was one step";
}
