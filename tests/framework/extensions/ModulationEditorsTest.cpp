/*
 * Builds the rows that show modulation links and sources, without a window, and checks their
 * layout, highlighting, removal with undo and drag payload. Each test makes its own Links fixture
 * and calls the handlers of the rows directly, so no real mouse input or running message loop is
 * needed. Change messages are asynchronous in JUCE, so a test either delivers them with
 * dispatchPendingMessages or calls changeListenerCallback by hand before it looks at the result.
 * Rows whose removals must be undoable sit inside a HistoryHost, whose history then receives the
 * step.
 */
#include "framework/core/ModulationTestSupport.h"
#include "framework/core/ParameterTestSupport.h"
#include "framework/gui/SliderTestSupport.h"
#include "ContextModulationConnectionsListGUI.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "IconButton.h"
#include "ModulationConnectionGUI.h"
#include "ModulationSourceGUI.h"
#include "MorvHistory.h"
#include "MuteSoloButton.h"
#include "NamableObjectLabel.h"
#include "SimpleParameter.h"
#include "TarrowLook.h"
#include "ToolbarSlider.h"

using namespace modulation_testing;
using parameter_testing::makeMouseEvent;

namespace
{
    // A parent that offers a history to the rows placed in it. A row is given no history of its
    // own, so the tests add it to this component and then read the recorded step from the history
    // member.
    struct HistoryHost : juce::Component, HistorySource
    {
        MorvHistory* getHistory() override   { return &history; }
        MorvHistory history;
    };

    /** Two sources, two targets on one provider, and a link from the first source to each. */
    struct Links
    {
        // Names and providers are set before the links are made. Both links start at the first
        // source; the second source stays unlinked, so a test can add a further link or remove the
        // first source and still have one left.
        Links()
        {
            first = sources.addSource();
            second = sources.addSource();
            first->setName ("lfo 1");
            cutoff.setProvider (&provider, { &sources }, {});
            gain.setProvider (&provider, { &sources }, {});
            toCutoff = cutoff.connect (first, 0, nullptr);
            toGain = gain.connect (first, 0, nullptr);
        }

        // Members are destroyed from the bottom up, so the parameters go before the sources and
        // the provider they were given pointers to. Keep the provider and the sources above the
        // parameters.
        FakeProvider provider;
        FakeSourceList sources;
        FakeSource* first = nullptr;
        FakeSource* second = nullptr;
        SimpleParameter cutoff { "cutoff", 0, 1, 0.5 };
        SimpleParameter gain { "gain", 0, 1, 0.5 };
        ModulationConnection* toCutoff = nullptr;
        ModulationConnection* toGain = nullptr;
    };

    // The distance from the mouse-down point comes from the two positions: at (60, 5) and downAt
    // (50, 5) give 10 pixels, equal points give 0. The final false means that
    // mouseWasDraggedSinceMouseDown stays false whatever the distance. The component is both the
    // event's target and its originator, which lets a test pass a row an event that began on one
    // of its children.
    juce::MouseEvent eventOn (juce::Component& c, juce::ModifierKeys mods, juce::Point<float> at, juce::Point<float> downAt)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, now, downAt, now, 1, false);
    }
}

//==============================================================================
TEST (ModulationConnectionGUI, LaysOutOneUnitHighWithThreeEqualWideParts)
{
    Links l;
    // The caller owns the created component. It is declared after the fixture, so the row is
    // destroyed while its link still exists.
    std::unique_ptr<juce::Component> made (l.toCutoff->createComponent());
    auto* row = dynamic_cast<ModulationConnectionGUI*> (made.get());
    ASSERT_NE (row, nullptr);

    const int u = TarrowLook::getInstance()->unitSize;
    // The literal 18 below holds only for a unit of 24, so the test stops here if the look
    // changes.
    ASSERT_EQ (u, 24);
    EXPECT_EQ (row->getHeight(), u);

    row->setSize (200, u);
    // Six square parts take 6 x 24 = 144 of the 200 pixels; the other 56 are shared by the source
    // name, the depth and the lag, and 56 / 3 truncates to 18. The 2 pixels left over fall between
    // the voice constant button, which ends at 174, and the delete button, which is held to the
    // right edge at 176.
    const int b = 18;
    EXPECT_EQ (row->getTargetIcon().getBounds(), juce::Rectangle<int> (0, 0, u, u));
    EXPECT_EQ (row->getSourceIcon().getBounds(), juce::Rectangle<int> (u, 0, u, u));
    EXPECT_EQ (row->getSourceName().getBounds(), juce::Rectangle<int> (2 * u, 0, b, u));
    EXPECT_EQ (row->getMuteButton().getBounds(), juce::Rectangle<int> (2 * u + b, 0, u, u));
    EXPECT_EQ (row->getPolyButton().getBounds(), juce::Rectangle<int> (3 * u + b, 0, u, u));
    EXPECT_EQ (row->getDepthSlider().getBounds(), juce::Rectangle<int> (4 * u + b, 0, b, u));
    EXPECT_EQ (row->getLagSlider().getBounds(), juce::Rectangle<int> (4 * u + 2 * b, 0, b, u));
    EXPECT_EQ (row->getVoiceConstantButton().getBounds(), juce::Rectangle<int> (4 * u + 3 * b, 0, u, u));
    EXPECT_EQ (row->getDeleteButton().getBounds(), juce::Rectangle<int> (200 - u, 0, u, u));
    EXPECT_TRUE (row->getTargetName().getBounds().isEmpty()) << "the target's name has no place";

    EXPECT_EQ (row->getSourceName().getButtonText(), "lfo 1");
    EXPECT_EQ (row->getTargetName().getButtonText(), "cutoff");

    row->setSize (400, u);
    // The extra width goes to the three stretching parts alone: (400 - 144) / 3 = 85.
    EXPECT_EQ (row->getDepthSlider().getWidth(), (400 - 6 * u) / 3);

    // A picture to look at: the row, then highlighted.
    juce::Image image (juce::Image::ARGB, 400, 2 * u, true);
    {
        juce::Graphics g (image);
        row->paintEntireComponent (g, true);
        l.toCutoff->setHighlighted (true);
        // Moves the second painting into the lower half of the image, so both states can be
        // compared in one picture.
        g.setOrigin (0, u);
        row->paintEntireComponent (g, true);
    }
    slider_testing::savePng (image, "modulation-link-row.png");
    // Both pixels are the same point of the row, (2, 12), once in the upper copy and once in the
    // lower one at y = 36.
    EXPECT_NE (image.getPixelAt (2, u + u / 2), image.getPixelAt (2, u / 2)) << "the highlight shows";
}

TEST (ModulationConnectionGUI, PolyDisablesTheLagAndTheOptionsFollowTheEnds)
{
    Links l;
    ModulationConnectionGUI row (l.toCutoff);
    EXPECT_TRUE (row.getLagSlider().isEnabled());
    EXPECT_FALSE (row.getPolyButton().isEnabled()) << "a plain source is no target";
    EXPECT_FALSE (row.getVoiceConstantButton().isEnabled());

    // The handler is called directly, so the disabled state of the button does not hold it back.
    // The same goes for the voice constant button at the end.
    row.buttonClicked (&row.getPolyButton());
    EXPECT_TRUE (l.toCutoff->getPoly());
    // Stands for the change message that is still pending, so the row refreshes at once.
    row.changeListenerCallback (nullptr);
    EXPECT_FALSE (row.getLagSlider().isEnabled()) << "poly disables the lag";
    EXPECT_TRUE (row.getPolyButton().getToggleState());

    l.toCutoff->setPoly (false);
    // This time the row is not called: the broadcaster delivers its own pending message, which
    // proves that the row is registered as a listener of the link.
    static_cast<MuteSoloItem*> (l.toCutoff)->dispatchPendingMessages();
    EXPECT_TRUE (row.getLagSlider().isEnabled()) << "the row hears the link";

    row.buttonClicked (&row.getVoiceConstantButton());
    EXPECT_TRUE (l.toCutoff->isVoiceConstant());
}

TEST (ModulationConnectionGUI, DeleteTrashesTheLinkInOneStepAndTheTargetsSliderHighlightsIt)
{
    Links l;
    HistoryHost host;
    // Adding a child to a JUCE component passes no ownership, so the test deletes the row itself.
    // It does so while the host is alive, and the row leaves its parent as it is destroyed.
    auto* row = new ModulationConnectionGUI (l.toCutoff);
    host.addAndMakeVisible (row);

    // Hovering the parameter's slider lights the link up in its row.
    ToolbarSlider cutoffSlider (&l.cutoff, "cutoff");
    cutoffSlider.mouseEnter (makeMouseEvent (cutoffSlider));
    EXPECT_TRUE (l.toCutoff->isHighlighted());
    // Both links share one source, so this shows that hovering a slider picks links by their
    // target.
    EXPECT_FALSE (l.toGain->isHighlighted());
    cutoffSlider.mouseExit (makeMouseEvent (cutoffSlider));
    EXPECT_FALSE (l.toCutoff->isHighlighted());

    row->buttonClicked (&row->getDeleteButton());
    EXPECT_FALSE (l.cutoff.isConnectedTo (l.first, -1));
    EXPECT_EQ (host.history.getUndoDescription(), "remove modulation");
    // A single undo must bring the link back, on the same source and index it was made with.
    host.history.undo();
    EXPECT_TRUE (l.cutoff.isConnectedTo (l.first, 0));

    delete row;
}

//==============================================================================
TEST (ModulationConnectionsColumn, RebuildsOnlyWhenTheLinksChange)
{
    Links l;
    // The provider already holds two links here, but none has been collected for a target yet, so
    // the column has nothing to show.
    ContextModulationConnectionsListGUI empty (&l.provider);
    EXPECT_EQ (empty.getHeight(), 0) << "an empty column is 0 high";
    EXPECT_TRUE (empty.getRows().isEmpty());

    // Collected before the column is made, so its constructor already finds the link and no
    // message has to be dispatched.
    l.provider.collectConnectionsToTarget (&l.cutoff);
    ContextModulationConnectionsListGUI column (&l.provider);
    column.setSize (300, column.getHeight());
    ASSERT_EQ (column.getRows().size(), 1);
    // Kept to compare identity: a rebuilt row would be another component even if it showed the
    // same link.
    auto* firstRow = column.getRows()[0];
    EXPECT_EQ (column.getHeight(), TarrowLook::getInstance()->unitSize);

    column.changeListenerCallback (nullptr);
    EXPECT_EQ (column.getRows()[0], firstRow) << "an unchanged list keeps its rows";

    // A second link to the same target: both rows, in the list's order, top to bottom.
    auto* second = l.cutoff.connect (l.second, 0, nullptr);
    l.provider.collectConnectionsToTarget (&l.cutoff);
    // Without this the column would not yet have heard of the second link, and would still hold
    // one row.
    l.provider.dispatchPendingMessages();
    ASSERT_EQ (column.getRows().size(), 2);
    EXPECT_EQ (column.getHeight(), 2 * TarrowLook::getInstance()->unitSize);
    // The order is read from the column instead of assumed, so the test does not depend on which
    // of the two links is listed first.
    const auto shown = column.getShownConnections();
    ASSERT_EQ (shown.size(), 2);
    // Finds the row that shows a link, or nullptr if there is none. The checks below use the
    // result at once, so they may only ask for links that are shown.
    auto rowOf = [&] (ModulationConnection* c) -> juce::Component*
    {
        for (auto* r : column.getRows())
            if (auto* g = dynamic_cast<ModulationConnectionGUI*> (r))
                if (g->getConnection() == c)
                    return r;
        return nullptr;
    };
    EXPECT_EQ (rowOf (shown[0])->getY(), 0);
    EXPECT_EQ (rowOf (shown[1])->getY(), TarrowLook::getInstance()->unitSize);
    // The width was set before this row existed, so the rebuild has to apply it to new rows as
    // well.
    EXPECT_EQ (rowOf (second)->getWidth(), 300);

    // Removing it takes its row away.
    MorvHistory history;
    history.beginNewTransaction ("remove modulation");
    second->moveToTrash (&history);
    // No new collecting is needed after a removal; delivering the message is enough for the row to
    // go.
    l.provider.dispatchPendingMessages();
    EXPECT_EQ (column.getRows().size(), 1);
}

//==============================================================================
TEST (ModulationSourceGUI, RowLaysOutAndLightsUpItsLinks)
{
    Links l;
    std::unique_ptr<juce::Component> made (l.first->createComponent());
    auto* row = dynamic_cast<ModulationSourceGUI*> (made.get());
    ASSERT_NE (row, nullptr);
    row->setSize (200, 24);
    EXPECT_EQ (row->getIconButton().getBounds(), juce::Rectangle<int> (0, 0, 24, 24));
    // The label takes what four squares leave: 200 - 4 x 24 = 104, from x = 24 to 128, where the
    // mute button starts.
    EXPECT_EQ (row->getNameLabel().getBounds(), juce::Rectangle<int> (24, 0, 104, 24));
    EXPECT_EQ (&row->getNameLabel(), &row->getLabel()) << "one name label, the row's own";
    EXPECT_EQ (row->getMuteButton().getBounds(), juce::Rectangle<int> (128, 0, 24, 24));
    EXPECT_EQ (row->getSoloButton().getBounds(), juce::Rectangle<int> (152, 0, 24, 24));
    EXPECT_EQ (row->getDeleteButton().getBounds(), juce::Rectangle<int> (176, 0, 24, 24));
    // The two zones split the height of 24 at y = 12, so together they cover the row without
    // overlapping.
    EXPECT_EQ (row->getDropBeforeZone().area, juce::Rectangle<int> (0, 0, 200, 12));
    EXPECT_EQ (row->getDropAfterZone().area, juce::Rectangle<int> (0, 12, 200, 12));
    EXPECT_EQ (l.first->getIconName(), "start");

    // Every visible child has a place inside the row, and no two overlap.
    juce::Array<juce::Rectangle<int>> placed;
    for (auto* child : row->getChildren())
    {
        if (! child->isVisible())
            continue;
        EXPECT_FALSE (child->getBounds().isEmpty()) << child->getComponentID();
        EXPECT_TRUE (row->getLocalBounds().contains (child->getBounds())) << child->getComponentID();
        // Each child is compared with those placed before it, which covers every pair once.
        for (auto& other : placed)
            EXPECT_FALSE (other.intersects (child->getBounds())) << child->getComponentID();
        placed.add (child->getBounds());
    }
    // The icon, the name and three buttons. The count catches a part that became invisible, which
    // the loop above would skip without a failure.
    EXPECT_EQ (placed.size(), 5);

    // The resting picture has to be painted before the mouse enters, or both images would show the
    // lit row.
    juce::Image before (juce::Image::ARGB, 200, 24, true), after (juce::Image::ARGB, 200, 24, true);
    { juce::Graphics g (before); row->paintEntireComponent (g, true); }

    row->handleMouseEnter (makeMouseEvent (*row));
    EXPECT_TRUE (l.toCutoff->isHighlighted());
    // Unlike a parameter's slider, the source's row lights up the links to both targets.
    EXPECT_TRUE (l.toGain->isHighlighted());
    { juce::Graphics g (after); row->paintEntireComponent (g, true); }
    EXPECT_NE (after.getPixelAt (100, 12), before.getPixelAt (100, 12)) << "the row lights up";

    row->handleMouseExit (makeMouseEvent (*row));
    EXPECT_FALSE (l.toCutoff->isHighlighted());

    // The painted row: its name in the label's place, the buttons drawn at the right.
    auto painted = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        // Takes a pixel just inside the corner as the background and reports whether any pixel in
        // the area differs from it. A flat fill gives false, whatever its colour.
        const auto base = image.getPixelAt (area.getX() + 1, area.getY() + 1);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y) != base)
                    return true;
        return false;
    };
    EXPECT_TRUE (painted (before, row->getNameLabel().getBounds())) << "the name is drawn";
    EXPECT_TRUE (painted (before, row->getMuteButton().getBounds()));
    EXPECT_TRUE (painted (before, row->getSoloButton().getBounds()));
    EXPECT_TRUE (painted (before, row->getDeleteButton().getBounds()));

    juce::Image both (juce::Image::ARGB, 200, 48, true);
    {
        juce::Graphics g (both);
        g.drawImageAt (before, 0, 0);
        g.drawImageAt (after, 0, 24);
    }
    slider_testing::savePng (both, "modulation-source-row.png");
}

TEST (ModulationSourceGUI, RightClickRemovesTheSourceWithItsLinksInOneStep)
{
    // Answers menus from a script and records each request in asked, so no real menu opens during
    // the test.
    testing_support::ScriptedDialogs dialogs;
    Links l;
    HistoryHost host;
    auto* row = new ModulationSourceGUI (l.first);
    host.addAndMakeVisible (row);
    row->setSize (200, 24);

    // A left click, a moved right click and a click on the icon open nothing.
    row->handleMouseUp (eventOn (*row, {}, { 50, 5 }, { 50, 5 }));
    row->handleMouseUp (eventOn (*row, juce::ModifierKeys::rightButtonModifier, { 60, 5 }, { 50, 5 }));
    // The event began on the icon but is handed to the row, which must tell the two apart by the
    // event's component.
    row->handleMouseUp (eventOn (row->getIconButton(), juce::ModifierKeys::rightButtonModifier, { 5, 5 }, { 5, 5 }));
    EXPECT_TRUE (dialogs.asked.isEmpty());

    // Queued only now, since the three clicks above must not ask for anything.
    dialogs.menuAnswers = { 1 };
    row->handleMouseUp (eventOn (row->getNameLabel(), juce::ModifierKeys::rightButtonModifier, { 5, 5 }, { 5, 5 }));
    // Exactly one entry: a right click on the name opens the menu, although the name is a child of
    // the row just as the icon is.
    EXPECT_EQ (dialogs.asked, juce::StringArray ("menu"));
    EXPECT_EQ (host.history.getUndoDescription(), "remove modulation source");
    EXPECT_EQ (l.sources.getNumSources(), 1);
    EXPECT_EQ (l.provider.getNumItems(), 0) << "its links went first";

    host.history.undo();
    EXPECT_EQ (l.sources.getNumSources(), 2);
    // One undo restores the source and both of its links, so the removal was recorded as a single
    // transaction.
    EXPECT_EQ (l.provider.getNumItems(), 2);

    // The delete button takes the same way: the links go with the source.
    row->buttonClicked (&row->getDeleteButton());
    EXPECT_EQ (host.history.getUndoDescription(), "remove modulation source");
    EXPECT_EQ (l.sources.getNumSources(), 1);
    EXPECT_EQ (l.provider.getNumItems(), 0);
    host.history.undo();
    EXPECT_EQ (l.provider.getNumItems(), 2);
    delete row;
}

TEST (ModulationSourceGUI, ADragThatStartsOnASliderStartsNothing)
{
    Links l;
    HistoryHost host;
    auto* row = new ModulationSourceGUI (l.first);
    host.addAndMakeVisible (row);
    row->setSize (200, 24);
    ToolbarSlider inner (&l.gain, "gain");
    row->addAndMakeVisible (inner);

    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    // The payload is one shared instance, so anything left by an earlier test would spoil the
    // checks for an empty list.
    payload->clearDragPayload();
    // The pointer has moved 15 pixels, more than the 10 that start a drag from the row below, so
    // it is the starting component and not the distance that prevents the drag.
    row->handleMouseDrag (eventOn (inner, {}, { 20, 5 }, { 5, 5 }));
    EXPECT_TRUE (payload->getObjects().isEmpty()) << "a drag from the slider is the slider's";

    // From the row itself the source fills the payload (no container here, so no drag runs).
    row->handleMouseDrag (eventOn (*row, {}, { 50, 5 }, { 50, 5 }));
    EXPECT_TRUE (payload->getObjects().isEmpty()) << "no distance yet";
    row->handleMouseDrag (eventOn (*row, {}, { 60, 5 }, { 50, 5 }));
    EXPECT_EQ (payload->getModulationSources(), juce::Array<ModulationSource*> { l.first });
    // The payload carries the history found through the host, so that a drop can be recorded
    // there.
    EXPECT_EQ (payload->getDropHistory(), &host.history);
    // Cleared before the test ends, because the payload outlives the source and the history it
    // points to.
    payload->clearDragPayload();
    // The slider lives on the stack and is not owned by the row, so it is detached before the row
    // is deleted.
    row->removeChildComponent (&inner);
    delete row;
}
