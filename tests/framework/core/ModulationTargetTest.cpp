/*
 * Exercises the modulation part of parameters in two states: first with no provider set, then with
 * a FakeProvider and a list of two sources wired in by ProvidedTarget. Without a provider, link
 * XML is kept in a stored copy while queries, connects and menu results have no effect. With one,
 * links are made, written, restored by source id, removed and undone. The menu tests put the
 * parameter's component inside a HistoryHost, because the history is looked up from the
 * component's parents.
 */
#include "ParameterTestSupport.h"
#include "ModulationTestSupport.h"
#include "SimpleParameter.h"
#include "OnOffParameter.h"

using namespace parameter_testing;
using namespace modulation_testing;

namespace
{
    /** A component that answers a history for its children. */
    struct HistoryHost : juce::Component, HistorySource
    {
        // The history lives inside the host, so the pointer is good for as long as the host is,
        // and a test can read the same object directly.
        MorvHistory* getHistory() override   { return &history; }
        MorvHistory history;
    };
}

//==============================================================================
TEST (ModulationWithoutProvider, WritesOneEmptyModulationsElementLast)
{
    SimpleParameter p ("p", 0, 1, 0.5);
    juce::XmlElement parent ("parameter");
    parent.createNewChildElement ("first");
    // The qualified name bypasses virtual dispatch, so just the modulation part writes and the
    // parameter's own attributes stay out of parent.
    p.ModulationTarget::writeXml (parent, 0);

    // "first" takes index 0, so finding the new element at index 1 shows that it is appended
    // behind existing children.
    ASSERT_EQ (parent.getNumChildElements(), 2);
    auto* m = parent.getChildElement (1);
    EXPECT_EQ (m->getTagName(), "modulations");
    EXPECT_EQ (m->getNumChildElements(), 0);
    EXPECT_EQ (m->getNumAttributes(), 0);
}

TEST (ModulationWithoutProvider, StoredLinksAreKeptButNeitherAppliedNorWrittenAgain)
{
    SimpleParameter p ("p", 0, 1, 0);
    auto e = juce::parseXML ("<parameter name='p' value='0.25'><modulations>"
                             "<modulationconnection sourceid='0123' targetindex='0'/>"
                             "<modulationconnection sourceid='4567' targetindex='1'/>"
                             "</modulations></parameter>");
    // The value is read as usual; the two links have no provider that could resolve their source
    // ids, so they end up in the stored copy.
    p.restoreFromParameterXml (*e, 0, nullptr, {});

    EXPECT_EQ (p.getValue(), 0.25);
    EXPECT_FALSE (p.hasConnections());
    ASSERT_NE (p.getStoredModulations(), nullptr);
    EXPECT_EQ (p.getStoredModulations()->getNumChildElements(), 2);

    auto written = p.createParameterXml ({}, 0);
    ASSERT_NE (written->getChildByName ("modulations"), nullptr);
    // Two links are stored and none is connected, so a count of 0 shows that writing draws on live
    // connections and not on the stored copy.
    EXPECT_EQ (written->getChildByName ("modulations")->getNumChildElements(), 0);

    // An element without "modulations" leaves the stored copy in place.
    p.restoreFromParameterXml (*juce::parseXML ("<parameter name='p' value='0.5'/>"), 0, nullptr, {});
    ASSERT_NE (p.getStoredModulations(), nullptr);
    EXPECT_EQ (p.getStoredModulations()->getNumChildElements(), 2);

    // An empty one replaces it.
    p.restoreFromParameterXml (*juce::parseXML ("<parameter name='p' value='0.5'><modulations/></parameter>"), 0, nullptr, {});
    // The stored copy is now an element without children, not null, which is what allows the
    // dereference here.
    EXPECT_EQ (p.getStoredModulations()->getNumChildElements(), 0);
}

TEST (ModulationWithoutProvider, NothingModulatesOrConnects)
{
    SimpleParameter p ("p", 0, 1, 0);
    FakeSource source;
    const juce::Array<ModulationSource*> none, some { &source };

    // The results fit a flag that asks for all sources instead of any: of an empty set, "all"
    // holds and "any" does not.
    EXPECT_TRUE (p.isModulatedByAny (none, true));
    EXPECT_FALSE (p.isModulatedByAny (none, false));
    EXPECT_FALSE (p.isModulatedByAny (some, true));
    EXPECT_FALSE (p.isModulatedBy (&source));
    EXPECT_EQ (p.getProviderFor (&source, &p), nullptr);
    EXPECT_EQ (p.findConnection (&source, -1), nullptr);
    // FakeSource would build a link if asked, since refuse is false; the null comes from the
    // target having no provider.
    EXPECT_EQ (p.connect (&source, 0, nullptr), nullptr);
    EXPECT_TRUE (p.connectSources (some, nullptr).isEmpty());
    EXPECT_TRUE (p.isTarget());
    EXPECT_FALSE (p.isActive());
}

TEST (ModulationWithoutProvider, MenuGetsNoEntriesAndResultsChangeNothing)
{
    HistoryHost host;
    OnOffParameter p ("p", true);
    // Declared after host and p, so it is destroyed before both. addChildComponent takes no
    // ownership.
    std::unique_ptr<juce::Component> slider (p.createComponent());
    host.addChildComponent (*slider);

    juce::PopupMenu menu;
    p.addModulationMenuItems (menu, 0);
    EXPECT_EQ (menu.getNumItems(), 0);

    // With a provider, 101 picks source 1 of list 0, so 100 and 150 lie where source entries begin
    // and 99 lies just below them.
    for (int id : { 150, 2000, 99, 100, 1000, 999999 })
    {
        p.handleMenuResult (id, slider.get(), 0);
        // The parameter starts switched on, so a stray toggle would show up as 0.
        EXPECT_EQ (p.getValue(), 1.0);
        EXPECT_FALSE (host.history.canUndo());
        // canUndo does not reveal a transaction that was opened without an action, so the name is
        // compared as well.
        EXPECT_EQ (host.history.getCurrentTransactionName(), "") << id;
    }
}

TEST (ModulationWithoutProvider, HighlightingWithoutConnectionsSendsNothing)
{
    SimpleParameter p ("p", 0, 1, 0);
    ChangeCounter changes (p);
    p.setConnectionsHighlighted (true);
    p.setActive (true);
    // One flush covers both calls above: becoming active changes the state but sends no message
    // either.
    EXPECT_EQ (changes.flush(), 0);
    EXPECT_FALSE (p.isAnyConnectionHighlighted());
    EXPECT_TRUE (p.isActive());
}

TEST (ModulationNodeNames, OwnerNameStandsForTheNodeName)
{
    SimpleParameter p ("gain", 0, 1, 0);
    juce::String name;
    // The answer replaces what the string held, so one variable can serve all three lookups.
    p.getNodeName (name);
    EXPECT_EQ (name, "gain");

    {
        // The owner is destroyed at the closing brace while p lives on, so the last lookup has to
        // fall back to p's own name instead of reaching a dead object.
        SimpleParameter owner ("amp", 0, 1, 0);
        p.setOwner (&owner);
        p.getNodeName (name);
        EXPECT_EQ (name, "amp");
    }

    p.getNodeName (name);        // the owner is gone
    EXPECT_EQ (name, "gain");
}

//==============================================================================
// With a provider: the paths a modulation subsystem plugs into.

namespace
{
    // Members are destroyed in reverse order: target goes first, while the provider and the source
    // list it was given by address are still alive.
    struct ProvidedTarget
    {
        ProvidedTarget()
        {
            lists.add (&sourceList);
            sourceList.addSource();
            sourceList.addSource();
            target.setProvider (&provider, lists, {});
        }

        FakeProvider provider;
        FakeSourceList sourceList;
        juce::Array<ModulationSourceList*> lists;
        SimpleParameter target { "cutoff", 0, 1, 0.5 };
    };
}

TEST (ModulationWithProvider, ConnectsOnceAndWritesItsLinks)
{
    ProvidedTarget t;
    auto* source = t.sourceList.source (0);

    // True before connect is called, so the answer is about which sources can reach the target,
    // not about an existing link.
    EXPECT_TRUE (t.target.isModulatedBy (source));
    auto* c = t.target.connect (source, 0, nullptr);
    ASSERT_NE (c, nullptr);
    // The provider owns the link as a list item, so its item count follows the number of links in
    // the tests below.
    EXPECT_EQ (c->getOwnerList(), static_cast<List*> (&t.provider));
    EXPECT_EQ (t.target.connect (source, 0, nullptr), nullptr);       // already there
    // An index of -1 matches a link at whatever index; 1 finds nothing, because this link was made
    // at index 0.
    EXPECT_EQ (t.target.findConnection (source, -1), c);
    EXPECT_EQ (t.target.findConnection (source, 1), nullptr);

    auto e = t.target.createParameterXml ({}, 0);
    auto* m = e->getChildByName ("modulations");
    ASSERT_EQ (m->getNumChildElements(), 1);
    EXPECT_EQ (m->getFirstChildElement()->getStringAttribute ("sourceid"), source->getIdText());
}

TEST (ModulationWithProvider, RestoresStoredLinksBySourceIdAndWaitsForMissingOnes)
{
    ProvidedTarget t;
    // The second source is matched by the first stored link, so a lookup by position instead of by
    // id would pick the wrong one.
    auto* known = t.sourceList.source (1);
    auto e = juce::parseXML ("<parameter name='cutoff' value='0.5'><modulations>"
                             "<modulationconnection sourceid='" + known->getIdText() + "' amount='0.75'/>"
                             "<modulationconnection sourceid='missing' amount='0.5'/>"
                             "</modulations></parameter>");
    t.target.restoreFromParameterXml (*e, 0, nullptr, {});

    ASSERT_EQ (t.target.getConnections().size(), 1);
    auto* c = dynamic_cast<FakeConnection*> (t.target.getConnections()[0]);
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getSource(), known);
    // FakeConnection starts with an amount of 0, so 0.75 shows that the new link was handed its
    // own XML element to read.
    EXPECT_EQ (c->amount, 0.75);
    EXPECT_EQ (t.target.getStoredModulations()->getNumChildElements(), 1);   // the missing one stays
    EXPECT_TRUE (t.provider.getPendingTargets().contains (&t.target));
}

TEST (ModulationWithProvider, RemovingLinksWithAndWithoutAHistory)
{
    ProvidedTarget t;
    // Declared after t, so trashed links are deleted along with the history while their source and
    // target still exist.
    MorvHistory history;
    t.target.connect (t.sourceList.source (0), 0, nullptr);
    t.target.connect (t.sourceList.source (1), 0, nullptr);
    ASSERT_EQ (t.provider.getNumItems(), 2);

    history.beginNewTransaction ("remove");
    t.target.removeAllModulations (&history);
    EXPECT_FALSE (t.target.hasConnections());
    EXPECT_EQ (t.provider.getNumItems(), 0);
    // With a history the links are moved, not deleted: the provider goes from 2 items to 0 and the
    // trash from 0 to 2.
    EXPECT_EQ (history.getTrashList().getNumItems(), 2);

    // The earlier link from this source sits in the trash and does not count as "already there",
    // so connecting again works.
    t.target.connect (t.sourceList.source (0), 0, nullptr);
    int deleted = 0;
    // The callback refers to a local declared after t, so the link has to be deleted before this
    // scope ends; the removal without a history does that at once.
    dynamic_cast<FakeConnection*> (t.target.getConnections()[0])->onDelete = [&] { ++deleted; };
    t.target.removeAllModulations (nullptr);
    EXPECT_FALSE (t.target.hasConnections());
    EXPECT_EQ (t.provider.getNumItems(), 0);
    EXPECT_EQ (deleted, 1);
    EXPECT_FALSE (t.sourceList.source (0)->hasConnections());
}

TEST (ModulationWithProvider, MenuAddsAndRemovesALinkUndoably)
{
    ProvidedTarget t;
    HistoryHost host;
    std::unique_ptr<juce::Component> slider (t.target.createComponent());
    // Being a child of host is what lets handleMenuResult find the history through the slider.
    host.addChildComponent (*slider);

    juce::PopupMenu menu;
    t.target.addModulationMenuItems (menu, 0);
    EXPECT_EQ (menu.getNumItems(), 2);   // the header and one sub-menu

    t.target.handleMenuResult (101, slider.get(), 0);   // list 0, source 1
    ASSERT_TRUE (t.target.hasConnections());
    EXPECT_EQ (host.history.getCurrentTransactionName(), "add modulation");
    EXPECT_EQ (t.provider.getProvidedConnections().size(), 1) << "the target's links are collected";

    t.target.handleMenuResult (101, slider.get(), 0);   // again: removes it
    EXPECT_FALSE (t.target.hasConnections());
    EXPECT_EQ (host.history.getCurrentTransactionName(), "remove modulation");

    // Adding and removing were separate transactions, so one undo takes back just the removal and
    // the link returns to the provider.
    host.history.undo();
    EXPECT_TRUE (t.target.hasConnections());
    EXPECT_EQ (t.provider.getNumItems(), 1);

    // Source ids count from 100, so 199 asks for source 99 of a list that holds two.
    t.target.handleMenuResult (199, slider.get(), 0);   // no such source: nothing connects
    t.target.handleMenuResult (901, slider.get(), 0);   // no such list: ignored
}
