// The preset bar and its snapshot row over a list of "amp" presets in the test's own folders.

#include "../extensions/PresetListTestSupport.h"
#include "FrameEditorTestSupport.h"
#include "DragTestSupport.h"
#include "PresetListGUI.h"
#include "SnapshotListGUI.h"
#include "FrameToolbar.h"
#include "MorvFrameGUI.h"
#include "Translate.h"

using namespace preset_test;

namespace
{
    /** A parent that offers a history, as the frame editor does. */
    struct HistoryHost : juce::Component, HistorySource
    {
        // A bar placed inside this parent reports this very object from its own getHistory(), so
        // the tests read undo descriptions here and call undo() and redo() on it directly.
        MorvHistory* getHistory() override                 { return &history; }
        MorvHistory history;
    };

    // Builds an event that can be handed straight to a handler, with c as both the event component
    // and the originator; that is how the bar and the row learn which button was hit. With the
    // defaults, press and release lie on the same point, so it counts as a click. A drag needs a
    // different position: at = (12, 2) against down = (2, 2) is 10 pixels of movement.
    juce::MouseEvent mouseOn (juce::Component& c, juce::ModifierKeys mods, juce::Point<float> at = { 2.0f, 2.0f },
                              juce::Point<float> down = { 2.0f, 2.0f })
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1, false);
    }

    // In JUCE a mouse-up still carries the button that was released in its modifiers, so these
    // constants serve for releases as well as for drags.
    const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
    const juce::ModifierKeys rightWithAlt { juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::altModifier };
    const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };
    const juce::ModifierKeys leftWithAlt { juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier };

    /** The bar's list with a bar inside a history host; change messages are delivered by
        settle(). */
    class PresetBarTest : public PresetListTest
    {
    protected:
        // Runs before makeBar(), so the icons exist by the time a bar is built. "delete" is not on
        // any of the bar's buttons; it appears in the snapshot menu while Alt is held.
        void SetUp() override
        {
            PresetListTest::SetUp();

            for (auto* name : { "snapshot", "load", "save", "left", "right", "delete" })
                drag_test::ensureIcon (name);
        }

        // The list must exist first, because the bar is built on a raw pointer to it. Without a
        // source the list gets neither listener nor source, which is the state in which the save
        // and snapshot buttons are hidden. The last step delivers pending messages, so a test
        // starts from a refreshed bar.
        void makeBar (bool withSource = true, int w = 400, int h = 30)
        {
            list = std::make_unique<PresetList<Preset>> ("amp", folderName);

            // The same object takes two roles: as listener it is told of the list's presets, as
            // source it supplies the state that is saved and kept in snapshots.
            if (withSource)
            {
                list->addListener (&amp);
                list->setPresetSource (&amp);
            }

            bar = std::make_unique<PresetListGUI> (list.get());
            host.setSize (w, h);
            host.addAndMakeVisible (*bar);
            bar->setBounds (0, 0, w, h);
            settle();
        }

        // Bar before list, and both before the base fixture, whose amp the list refers to. A test
        // may have dropped either one already; resetting an empty unique_ptr does nothing.
        void TearDown() override
        {
            bar.reset();
            list.reset();
            PresetListTest::TearDown();
        }

        // Change messages and triggerClick() are delivered later by the message loop, so an
        // expectation about their effect has to come after this call. Placed before it, the
        // expectation would see the old state.
        static void settle()                               { testing_support::pumpMessages (20); }

        // Index 0 is the oldest snapshot, and the gain stays at the last value given. With { 3, 4,
        // 5 }, snapshot 0 holds 3, snapshot 2 holds 5, and the live gain is 5 afterwards. No
        // history is passed, so setting the gain is not an undoable step.
        void takeSnapshots (std::initializer_list<double> gains)
        {
            for (double gain : gains)
            {
                amp.gain.setValue (gain, nullptr);
                list->storeSnapshot();
            }

            settle();
        }

        /** The snapshot row's buttons, left to right, as their texts. */
        juce::StringArray rowTexts()
        {
            juce::Array<juce::Component*> buttons;

            for (auto* c : bar->getSnapshotList().getChildren())
                buttons.add (c);

            // The order of child components says nothing about where they stand, so they are
            // sorted by x to read the row as it is seen on screen.
            std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
            juce::StringArray texts;

            // The cast is unchecked and relies on the row having no children but buttons.
            for (auto* c : buttons)
                texts.add (static_cast<juce::Button*> (c)->getButtonText());

            return texts;
        }

        // Declared before the list and the bar, so it is destroyed after them and the history
        // outlives the bar that uses it.
        HistoryHost host;
        std::unique_ptr<PresetList<Preset>> list;
        std::unique_ptr<PresetListGUI> bar;
    };

    // Turns a menu into one line that can be compared: text#id, then (x) if ticked, (off) if
    // disabled and [name] for an icon, with "--" for a separator. A ticked, enabled item "2. noon"
    // with id 2 and the snapshot icon becomes "2. noon#2(x)[snapshot]". The iterator does not
    // descend, so the items of a submenu would not be listed.
    juce::String describeItems (const juce::PopupMenu& menu)
    {
        juce::StringArray parts;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            if (item.isSeparator)
                parts.add ("--");
            else
                parts.add (item.text + "#" + juce::String (item.itemID) + (item.isTicked ? "(x)" : "")
                           + (item.isEnabled ? "" : "(off)")
                           + (item.image != nullptr ? "[" + item.image->getName() + "]" : juce::String()));
        }

        return parts.joinIntoString (" ");
    }
}

//==============================================================================
TEST_F (PresetBarTest, LaysItsButtonsOutByWidthSourceAndSnapshots)
{
    makeBar();
    // The widths below follow from this: five square buttons take 5 * 30 = 150, three snapshots
    // take 3 * 30 = 90, and the name button gets the remaining 400 - 150 - 90 = 160.
    takeSnapshots ({ 3.0, 4.0, 5.0 });

    // 400 x 30 with a source and three snapshots.
    const struct { juce::Component* c; juce::Rectangle<int> bounds; } withSource[] =
    {
        { &bar->getLoadButton(),     { 0, 0, 30, 30 } },
        { &bar->getPreviousButton(), { 30, 0, 30, 30 } },
        { &bar->getNameButton(),     { 60, 0, 160, 30 } },
        { &bar->getNextButton(),     { 220, 0, 30, 30 } },
        { &bar->getSaveButton(),     { 250, 0, 30, 30 } },
        { &bar->getSnapshotList(),   { 280, 0, 90, 30 } },
        { &bar->getSnapshotButton(), { 370, 0, 30, 30 } },
    };

    for (auto& row : withSource)
    {
        EXPECT_EQ (row.c->getBounds(), row.bounds) << row.c->getComponentID();
        EXPECT_TRUE (row.c->isVisible()) << row.c->getComponentID();
    }

    // The newest snapshot is leftmost; each button is a square of the bar's height.
    EXPECT_EQ (rowTexts(), juce::StringArray ({ "3", "2", "1" }));

    for (auto* c : bar->getSnapshotList().getChildren())
        EXPECT_EQ (c->getBounds().getWidth(), 30);

    frame_editor_test::savePng (frame_editor_test::snapshot (host), "preset-bar-400.png");

    // A preset between two others, with the state still matching it: both steps, full name.
    writePreset (user().getChildFile ("a.xml"), 1.0, "Clean");
    // The steps go by file name, not by preset name. Sorted by preset name, "Lead" would come last
    // after "Clean" and "Crunch" and there would be no next one; as b.xml it has a neighbour on
    // both sides.
    const auto lead = writePreset (user().getChildFile ("b.xml"), 2.0, "Lead");
    writePreset (user().getChildFile ("c.xml"), 3.0, "Crunch");
    ASSERT_TRUE (list->applyPresetFile (lead, nullptr, 1));
    settle();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Lead");
    // Full opacity means the live state still equals the preset; after an edit the name is shown
    // at half.
    EXPECT_NEAR (bar->getNameButton().getAlpha(), 1.0f, 0.01f);
    EXPECT_TRUE (bar->getPreviousButton().isEnabled());
    EXPECT_TRUE (bar->getNextButton().isEnabled());
    EXPECT_EQ (bar->getNameButton().getBounds(), juce::Rectangle<int> (60, 0, 160, 30));
    frame_editor_test::savePng (frame_editor_test::snapshot (host), "preset-bar-400-lead.png");

    // At 220 pixels or less the snapshot row gets no room.
    bar->setBounds (0, 0, 220, 30);
    // The snapshots still exist here. Their 90 pixels go to the name button, which gets what the
    // five squares leave: 220 - 150 = 70.
    EXPECT_EQ (bar->getNameButton().getBounds(), juce::Rectangle<int> (60, 0, 220 - 150, 30));
    EXPECT_EQ (bar->getSnapshotButton().getBounds(), juce::Rectangle<int> (190, 0, 30, 30));
    EXPECT_FALSE (bar->getSnapshotList().isVisible());

    // Wider again, the row takes its place back.
    bar->setBounds (0, 0, 400, 30);
    EXPECT_EQ (bar->getSnapshotList().getBounds(), juce::Rectangle<int> (280, 0, 90, 30));

    // A lower bar squares the row's buttons to its new height.
    bar->setBounds (0, 0, 400, 26);
    // With height 26 the row is 3 * 26 = 78 wide and ends where the snapshot button begins, at 400
    // - 26 = 374, so it starts at 296. The name keeps 400 - 130 - 78 = 192.
    EXPECT_EQ (bar->getSnapshotList().getBounds(), juce::Rectangle<int> (400 - 26 - 78, 0, 78, 26));
    EXPECT_EQ (bar->getNameButton().getWidth(), 400 - 5 * 26 - 78);
}

TEST_F (PresetBarTest, WithoutASourceSaveAndSnapshotButtonsAreHiddenAndTheNameSpansTheRest)
{
    makeBar (false);

    EXPECT_FALSE (bar->getSaveButton().isVisible());
    EXPECT_FALSE (bar->getSnapshotButton().isVisible());
    // Three squares remain, load, previous and next, so the name gets 400 - 90 = 310 and next
    // moves to the right edge at 370.
    EXPECT_EQ (bar->getNameButton().getBounds(), juce::Rectangle<int> (60, 0, 400 - 90, 30));
    EXPECT_EQ (bar->getNextButton().getBounds(), juce::Rectangle<int> (370, 0, 30, 30));

    // No preset files at all: both steps inactive, the name asks for a preset, dimmed.
    EXPECT_FALSE (bar->getPreviousButton().isEnabled());
    EXPECT_FALSE (bar->getNextButton().isEnabled());
    EXPECT_EQ (bar->getNameButton().getButtonText(), "(select amp preset)");
    EXPECT_NEAR (bar->getNameButton().getAlpha(), 0.5f, 0.01f);

    frame_editor_test::savePng (frame_editor_test::snapshot (host), "preset-bar-no-source.png");

    // A source given later shows the buttons with the next refresh.
    list->setPresetSource (&amp);
    // The test sends the change message itself, so what is checked is that a refresh looks at the
    // source again rather than keeping what the bar saw when it was built.
    list->sendChangeMessage();
    settle();
    EXPECT_TRUE (bar->getSaveButton().isVisible());
    EXPECT_TRUE (bar->getSnapshotButton().isVisible());
    // The two buttons that came back take 60 pixels from the name, 310 - 60 = 250. There are no
    // snapshots, so the row takes nothing.
    EXPECT_EQ (bar->getNameButton().getWidth(), 400 - 150);
}

TEST_F (PresetBarTest, TakesIdsAndTooltipsFromThePresetListTexts)
{
    auto* texts = Translate::getInstance();
    // The table belongs to the shared instance and would leak into other tests, so the old one is
    // kept to be put back at the end.
    const auto previousTable = texts->getTable();
    ASSERT_TRUE (texts->loadTable (juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common/Kestrelo/translations.json")));
    // Built after the table is loaded, so that the bar's texts come from it.
    makeBar();

    // The same button appears twice in a row because the tooltip interface is not a Component: one
    // pointer reads the tooltip, the other the component id.
    const struct { juce::SettableTooltipClient* control; juce::Component* comp; const char* id; const char* key; } table[] =
    {
        { &bar->getNextButton(),     &bar->getNextButton(),     "PresetNext",     "next" },
        { &bar->getPreviousButton(), &bar->getPreviousButton(), "PresetPrev",     "prev" },
        { &bar->getLoadButton(),     &bar->getLoadButton(),     "PresetLoad",     "load" },
        { &bar->getSaveButton(),     &bar->getSaveButton(),     "PresetSave",     "save" },
        { &bar->getNameButton(),     &bar->getNameButton(),     "PresetBrowser",  "choose" },
        { &bar->getSnapshotButton(), &bar->getSnapshotButton(), "SnapShotButton", "snapshot" },
    };

    for (auto& row : table)
    {
        EXPECT_EQ (row.comp->getComponentID(), row.id);
        EXPECT_EQ (row.control->getTooltip(), texts->translateText ("PresetList", row.key)) << row.key;
        // The comparison above would also pass if a key were absent and both sides returned the
        // same fallback, so a tooltip that begins with "!!" is refused separately.
        EXPECT_FALSE (row.control->getTooltip().startsWith ("!!")) << row.key;
    }

    EXPECT_EQ (bar->getComponentID(), "PresetListGUI");
    EXPECT_EQ (bar->getLoadButton().getIconName(), "load");
    EXPECT_EQ (bar->getSnapshotButton().getIconName(), "snapshot");
    EXPECT_EQ (bar->getPreviousButton().getIconName(), "left");
    EXPECT_EQ (bar->getNextButton().getIconName(), "right");
    EXPECT_EQ (bar->getSaveButton().getIconName(), "save");

    takeSnapshots ({ 2.0 });
    auto* button = bar->getSnapshotList().getItem (0);
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getComponentID(), "SnapShotLoadButton");
    // The tooltip shows when the snapshot was taken, while the button's name is its number counted
    // from 1: index 0 is "1".
    EXPECT_EQ (static_cast<juce::TextButton*> (button)->getTooltip(), list->getSnapshot (0)->getStringAttribute ("time"));
    EXPECT_EQ (button->getName(), "1");

    texts->setTable (previousTable);
}

TEST_F (PresetBarTest, StepsAndNamesFollowTheListAndUndo)
{
    writePreset (user().getChildFile ("a.xml"), 2.0, "Alpha");
    writePreset (user().getChildFile ("b.xml"), 3.0, "Beta");
    makeBar();

    // No last file yet: neither step is possible, the name asks for a preset.
    EXPECT_FALSE (bar->getPreviousButton().isEnabled());
    EXPECT_FALSE (bar->getNextButton().isEnabled());

    // The name button opens the menu; choosing "Alpha" is one step "change preset".
    dialogs.menuAnswers.push_back (1);
    // The answer is queued before the click because the menu opens, and is answered, while
    // settle() runs.
    bar->getNameButton().triggerClick();
    settle();
    EXPECT_EQ (dialogs.asked, juce::StringArray ("menu"));
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Alpha");
    EXPECT_NEAR (bar->getNameButton().getAlpha(), 1.0f, 0.01f);
    // "Alpha" is the first of two files, so there is nothing before it and one after it.
    EXPECT_FALSE (bar->getPreviousButton().isEnabled());
    EXPECT_TRUE (bar->getNextButton().isEnabled());
    EXPECT_EQ (host.history.getUndoDescription(), "change preset");

    // Next: "Beta", one more step.
    bar->getNextButton().triggerClick();
    settle();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Beta");
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 3.0);
    EXPECT_TRUE (bar->getPreviousButton().isEnabled());
    EXPECT_FALSE (bar->getNextButton().isEnabled());

    // An edit the list is told of (its owner makes it listen to the source) dims the name.
    amp.gain.setValue (9.0, nullptr);
    // Nothing in this fixture connects amp's changes to the list, so the callback is called by
    // hand. Without it the list would not compare its state with the preset, and the name would
    // stay at full opacity.
    list->changeListenerCallback (nullptr);
    settle();
    EXPECT_NEAR (bar->getNameButton().getAlpha(), 0.5f, 0.01f);

    // Undo goes back to "Alpha" and the bar follows the history.
    amp.gain.setValue (3.0, nullptr);
    // The gain was put back to Beta's 3.0 first, so the undo starts from the state that the "Beta"
    // step left behind.
    ASSERT_TRUE (host.history.undo());
    settle();
    EXPECT_EQ (bar->getHistory(), &host.history);
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Alpha");
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 2.0);
    EXPECT_FALSE (bar->getPreviousButton().isEnabled());
    EXPECT_TRUE (bar->getNextButton().isEnabled());

    // Previous from "Beta" again after a redo.
    ASSERT_TRUE (host.history.redo());
    settle();
    // The redo brought the bar back to "Beta", the last file, so previous is possible again and
    // becomes a new step of its own.
    bar->getPreviousButton().triggerClick();
    settle();
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Alpha");
    EXPECT_EQ (host.history.getUndoDescription(), "change preset");
}

TEST_F (PresetBarTest, TheLoadButtonOpensAFileAsOneUndoableStep)
{
    const auto lead = writePreset (user().getChildFile ("lead.xml"), 2.0, "Lead");
    // Lies beside the list's folders, not in them, so loading it shows that the chooser may hand
    // over a file the list does not contain.
    const auto bass = writePreset (getUserDataFolder().getChildFile (folderName + "-elsewhere/bass.xml"), 4.0, "Bass");
    makeBar();
    // Applied without a history, so the load through the button is the one step there is to undo.
    ASSERT_TRUE (list->applyPresetFile (lead, nullptr, 1));
    takeSnapshots ({ 2.0 });

    dialogs.fileAnswers.push_back ({ bass });
    bar->getLoadButton().triggerClick();
    settle();

    ASSERT_EQ (dialogs.fileRequests.size(), 1u);
    EXPECT_EQ (dialogs.fileRequests[0].title, "open preset");
    EXPECT_EQ (dialogs.fileRequests[0].initialLocation, list->getUserPresetFolder());
    EXPECT_EQ (list->getLastFile(), bass.getFullPathName());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 4.0);
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Bass");
    EXPECT_EQ (host.history.getUndoDescription(), "change preset");

    ASSERT_TRUE (host.history.undo());
    settle();
    EXPECT_EQ (list->getLastFile(), lead.getFullPathName());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 2.0);
    // Loading a preset and undoing it leave the snapshots alone.
    EXPECT_EQ (list->getNumSnapshots(), 1);
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Lead");

    // A cancelled chooser changes nothing.
    const auto applied = amp.applied;
    // The one queued file answer has been used up, so this request comes back as a cancel. The
    // count of applied presets is compared, not the gain, since applying the same preset again
    // would leave the gain equal.
    bar->getLoadButton().triggerClick();
    settle();
    EXPECT_EQ (amp.applied, applied);
    // This folder is outside the list's own, so the test that made it removes it.
    getUserDataFolder().getChildFile (folderName + "-elsewhere").deleteRecursively();
}

TEST_F (PresetBarTest, TheSnapshotMenuListsNewestFirstClearsAndDeletesWithAlt)
{
    // The gain of 4.0 is chosen to equal the middle snapshot taken below, which makes number 2 the
    // ticked one.
    const auto lead = writePreset (user().getChildFile ("lead.xml"), 4.0, "Lead");
    makeBar();
    ASSERT_TRUE (list->applyPresetFile (lead, nullptr, 1));
    takeSnapshots ({ 3.0, 4.0, 5.0 });

    // Menus as the user would see them: newest first, the one holding the current preset
    // ticked, "delete" icons while Alt is held.
    const auto t = [this] (int i) { return list->getSnapshot (i)->getStringAttribute ("time"); };
    // An item's id is the snapshot's index plus 1, so index 2 appears as "3." with id 3. The live
    // gain is 5 at this point, yet number 2 is ticked: the tick follows the current preset, not
    // the state in use.
    EXPECT_EQ (describeItems (bar->buildSnapshotMenu (false)),
               "3. " + t (2) + "#3[snapshot] 2. " + t (1) + "#2(x)[snapshot] 1. " + t (0) + "#1[snapshot] -- clear#10000");
    EXPECT_EQ (describeItems (bar->buildSnapshotMenu (true)),
               "3. " + t (2) + "#3[delete] 2. " + t (1) + "#2(x)[delete] 1. " + t (0) + "#1[delete] -- clear#10000");

    // Right click on the snapshot button: the menu; choosing 1 recalls the oldest in one
    // transaction "load snapshot".
    dialogs.menuAnswers.push_back (1);
    // The event goes to the bar with the button as its component, which is how the bar tells a
    // release on the snapshot button from one elsewhere.
    bar->mouseUp (mouseOn (bar->getSnapshotButton(), rightButton));
    settle();
    ASSERT_EQ (dialogs.menusShown.size(), 1);
    // The expected menu is built after the recall and still has its tick at number 2, so recalling
    // a snapshot does not change which preset is current.
    EXPECT_EQ (describeItems (dialogs.menusShown[0]), describeItems (bar->buildSnapshotMenu (false)));
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 3.0);
    EXPECT_EQ (host.history.getUndoDescription(), "load snapshot");
    EXPECT_EQ (list->getNumSnapshots(), 3);

    // Dismissed: nothing.
    bar->mouseUp (mouseOn (bar->getSnapshotButton(), rightButton));
    // No answer was queued this time, which counts as a dismissed menu.
    settle();
    EXPECT_EQ (list->getNumSnapshots(), 3);

    // With Alt, choosing 2 of 3 deletes it; the others keep their order, renumbered 1 and 2.
    dialogs.menuAnswers.push_back (2);
    // Alt held at the release decides that the answer deletes instead of recalling. Answer 2 means
    // index 1, the snapshot with gain 4, so 3 and 5 are left.
    bar->mouseUp (mouseOn (bar->getSnapshotButton(), rightWithAlt));
    settle();
    ASSERT_EQ (list->getNumSnapshots(), 2);
    EXPECT_EQ (rowTexts(), juce::StringArray ({ "2", "1" }));
    EXPECT_EQ (bar->getSnapshotList().getWidth(), 60);
    // Recalled without a history, merely to read what the snapshot holds.
    list->recallSnapshot (0, nullptr);
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 3.0);
    list->recallSnapshot (1, nullptr);
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 5.0);
    // The tick is gone together with the snapshot that held the current preset.
    EXPECT_EQ (describeItems (bar->buildSnapshotMenu (false)),
               "2. " + t (1) + "#2[snapshot] 1. " + t (0) + "#1[snapshot] -- clear#10000");

    // An answer for a snapshot that is gone by then does nothing.
    bar->handleSnapshotMenuResult (3, false);
    // With two snapshots left, number 3 would be index 2, past the end; both recalling and
    // deleting have to ignore it.
    bar->handleSnapshotMenuResult (3, true);
    EXPECT_EQ (list->getNumSnapshots(), 2);

    // "clear": no snapshot, an empty row of width 0; the name button takes the room.
    dialogs.menuAnswers.push_back (PresetListGUI::clearSnapshotsId);
    // The id for "clear" lies far above the snapshot numbers, so the two cannot be confused in the
    // one integer a menu returns.
    bar->mouseUp (mouseOn (bar->getSnapshotButton(), rightButton));
    settle();
    EXPECT_EQ (list->getNumSnapshots(), 0);
    EXPECT_EQ (bar->getSnapshotList().getNumItems(), 0);
    EXPECT_EQ (bar->getSnapshotList().getWidth(), 0);
    EXPECT_EQ (bar->getNameButton().getWidth(), 400 - 150);
    // With no snapshots the separator goes as well, leaving "clear" alone.
    EXPECT_EQ (describeItems (bar->buildSnapshotMenu (false)), "clear#10000");
}

TEST_F (PresetBarTest, ALateSnapshotMenuAnswerActsOnTheSnapshotChosenOrOnNone)
{
    // A menu answers after whatever happened while it was open: the snapshots may have been
    // renumbered, or the one chosen deleted, by then.
    makeBar();
    // From here an answer waits in dialogs until answerHeldMenus() is called, which leaves a gap
    // in which the list can change.
    dialogs.holdMenuAnswers = true;

    // One run: choose a number in the menu, change the list, then let the answer arrive.
    struct Case
    {
        const char* what;
        int chosen;                 // the number chosen in the menu
        bool deleteMode;
        std::function<void()> meanwhile;
        double gainAfter;           // the gain once the answer came (2 when nothing was recalled)
        std::vector<double> left;   // the gains of the snapshots left, oldest first
    };

    // Each case starts with gains 3, 4, 5 as numbers 1 to 3, and a choice stands for the snapshot,
    // not for its number. In the third case 2 means gain 4; removing the oldest and adding 6 gives
    // 4, 5, 6, where it is number 1, and deleting it leaves 5, 6. In the last case gain 5 has
    // become number 2, and must survive an answer of 2 that was meant for gain 4.
    const Case cases[] = {
        { "the newest recalled after the oldest went", 3, false, [this] { list->removeSnapshot (0); },
          5.0, { 4.0, 5.0 } },
        { "the oldest chosen, then deleted: nothing", 1, false, [this] { list->removeSnapshot (0); },
          2.0, { 4.0, 5.0 } },
        { "the middle one deleted after a newer came", 2, true, [this] { list->removeSnapshot (0); takeSnapshots ({ 6.0 }); },
          2.0, { 5.0, 6.0 } },
        { "deleting one that is gone: nothing", 2, true, [this] { list->removeSnapshot (1); },
          2.0, { 3.0, 5.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The cases share one list, so the snapshots left by the previous case are removed first.
        list->clearSnapshots();
        takeSnapshots ({ 3.0, 4.0, 5.0 });
        // No snapshot holds 2, so any recall shows as a different gain.
        amp.gain.setValue (2.0, nullptr);

        dialogs.menuAnswers.push_back (c.chosen);
        bar->mouseUp (mouseOn (bar->getSnapshotButton(), c.deleteMode ? rightWithAlt : rightButton));
        // Exactly one waiting answer shows that the menu did open and that the previous case left
        // none behind.
        ASSERT_EQ (dialogs.heldMenuAnswers.size(), 1u);

        c.meanwhile();
        // Set again because taking a snapshot in between moves the gain: the third case would
        // otherwise arrive here with 6.
        amp.gain.setValue (2.0, nullptr);
        dialogs.answerHeldMenus();
        settle();

        EXPECT_DOUBLE_EQ (amp.gain.getValue(), c.gainAfter);
        std::vector<double> left;

        // Reading the snapshots means recalling them, which overwrites the gain, so the gain had
        // to be checked before this loop.
        for (int i = 0; i < list->getNumSnapshots(); ++i)
        {
            list->recallSnapshot (i, nullptr);
            left.push_back (amp.gain.getValue());
        }

        EXPECT_EQ (left, c.left);
    }
}

TEST_F (PresetBarTest, ClicksTakeSnapshotsAndTheRowRecallsOrDeletesThem)
{
    makeBar();

    // A left click on the snapshot button takes one; mouse-ups elsewhere do nothing, and a
    // press that became a drag takes none.
    amp.gain.setValue (3.0, nullptr);
    // There is no settle() before the gain changes again, so the snapshot has to be taken inside
    // this call. If it were put off, both snapshots would hold 4.
    bar->mouseUp (mouseOn (bar->getSnapshotButton(), leftButton));
    amp.gain.setValue (4.0, nullptr);
    bar->mouseUp (mouseOn (bar->getSnapshotButton(), leftButton));
    bar->mouseUp (mouseOn (bar->getNameButton(), leftButton));
    bar->mouseUp (mouseOn (*bar, leftButton));
    settle();
    ASSERT_EQ (list->getNumSnapshots(), 2);
    EXPECT_EQ (rowTexts(), juce::StringArray ({ "2", "1" }));

    auto& row = bar->getSnapshotList();
    // Item 0 is the oldest, like the list's index 0, although it stands at the right end of the
    // row.
    auto* oldest = row.getItem (0);
    ASSERT_NE (oldest, nullptr);
    EXPECT_EQ (oldest->getBounds(), juce::Rectangle<int> (30, 0, 30, 30)) << "the oldest is rightmost";

    // A mouse-up on a button recalls its snapshot in a transaction "load snapshot".
    amp.gain.setValue (9.0, nullptr);
    // The recall is an undoable step that also keeps the state before it: the edit to 9 was made
    // without a history, and undo still returns to it.
    row.mouseUp (mouseOn (*oldest, leftButton));
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 3.0);
    EXPECT_EQ (host.history.getUndoDescription(), "load snapshot");
    ASSERT_TRUE (host.history.undo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 9.0);

    // Any button works; with Alt it deletes instead.
    row.mouseUp (mouseOn (*row.getItem (1), rightButton));
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 4.0);
    // No messages have been delivered since this pointer was fetched, so the row has not been
    // refreshed and the button is still there. After the settle() below, buttons have to be
    // fetched again.
    row.mouseUp (mouseOn (*oldest, leftWithAlt));
    settle();
    ASSERT_EQ (list->getNumSnapshots(), 1);
    EXPECT_EQ (rowTexts(), juce::StringArray ({ "1" }));
    list->recallSnapshot (0, nullptr);
    // The gain of 4 shows that the right snapshot went: the remaining one was number 2 and has
    // become number 1.
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 4.0);

    // Mouse-ups on the row itself do nothing.
    row.mouseUp (mouseOn (row, leftWithAlt));
    EXPECT_EQ (list->getNumSnapshots(), 1);
}

TEST_F (PresetBarTest, DraggingTheBarCarriesItsList)
{
    makeBar();
    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();

    {
        // The payload is one shared instance, so leftovers from another drag are removed first,
        // under its lock, as with the other changes made to it here.
        const juce::ScopedLock sl (payload->getLock());
        payload->clearDragPayload();
    }

    // A press that has not moved starts nothing.
    bar->mouseDrag (mouseOn (bar->getNameButton(), leftButton, { 2.2f, 2.0f }));
    // The pointer is only 0.2 pixels from where it was pressed; the next event is 10 pixels away
    // and does start the drag.
    EXPECT_TRUE (payload->getObjects().isEmpty());

    bar->mouseDrag (mouseOn (bar->getNameButton(), leftButton, { 12.0f, 2.0f }));
    ASSERT_EQ (payload->getObjects().size(), 1);
    // What is carried is the list object itself, not the bar. The cast to the base type makes both
    // sides the same pointer type.
    EXPECT_EQ (payload->getObjects()[0], static_cast<DraggableObject*> (list.get()));
    EXPECT_EQ (payload->getObjects()[0]->getIconName(), "save");
    // The payload also carries the bar's history, so that a drop can be undone where the drag
    // began.
    EXPECT_EQ (payload->getDropHistory(), &host.history);

    {
        // The payload still points to the list, which TearDown() is about to destroy, so it must
        // be emptied before the test ends.
        const juce::ScopedLock sl (payload->getLock());
        payload->clearDragPayload();
    }
}

TEST_F (PresetBarTest, TakesDroppedPresetFilesOfItsTypeOnly)
{
    const auto lead = writePreset (user().getChildFile ("lead.xml"), 2.0, "Lead");
    const auto bass = writePreset (user().getChildFile ("bass.xml"), 5.0, "Bass");
    // Three ways for a file to be unusable: well-formed but of another type, an element that is
    // never closed, and text that stops in the middle of an attribute.
    const auto cabinet = writeText (user().getChildFile ("cab.xml"), "<preset type=\"cabinet\" name=\"Cab\"/>");
    const auto broken = writeText (user().getChildFile ("broken.xml"), "<preset type=\"amp\" name=\"x\"><open></preset>");
    const auto cut = writeText (user().getChildFile ("cut.xml"), "<preset type=\"amp\" name=");
    makeBar();
    ASSERT_TRUE (list->applyPresetFile (lead, nullptr, 1));
    settle();

    auto* payload = GrandelTreeItemDragAndDropComponent::getInstance();
    // Replaces the whole payload. The type is passed separately from the file, so an item can
    // claim "amp" whatever its file contains; the refusals at the end depend on that.
    auto fill = [payload] (std::initializer_list<std::pair<juce::File, juce::String>> items, juce::StringArray paths = {})
    {
        const juce::ScopedLock sl (payload->getLock());
        payload->clearDragPayload();

        for (auto& item : items)
        {
            SimpleTaggedItem tagged (item.first, item.second, item.first.getFileNameWithoutExtension());
            payload->addItem (&tagged);
        }

        for (auto& p : paths)
            payload->addFilePath (p);
    };

    // Interest: a dragged preset of the list's type, and nothing else.
    fill ({ { bass, "amp" } });
    EXPECT_TRUE (bar->isInterestedInPayload (payload));
    fill ({ { bass, "cabinet" } });
    EXPECT_FALSE (bar->isInterestedInPayload (payload));
    fill ({}, { bass.getFullPathName() });
    // The path leads to a valid amp preset, but a bare path carries no type, so the bar does not
    // claim it.
    EXPECT_FALSE (bar->isInterestedInPayload (payload));

    // Files from the desktop (paths only) change nothing.
    const auto applied = amp.applied;
    bar->filesDropped ({ bass.getFullPathName() }, 5, 5);
    EXPECT_EQ (amp.applied, applied);
    EXPECT_EQ (list->getLastFile(), lead.getFullPathName());

    // A preset of the type, dropped as a drag inside the program: loaded under
    // "load preset", undoable.
    fill ({ { bass, "amp" } });
    // Wraps the payload as JUCE does for a drag inside the program, so the drop passes through
    // itemDropped(); the refused files further down go to payloadDropped() directly.
    const juce::DragAndDropTarget::SourceDetails drag (GrandelTreeItemDragAndDropComponent::sourceDescription, payload, { 5, 5 });
    EXPECT_TRUE (bar->isInterestedInDragSource (drag));
    bar->itemDropped (drag);
    settle();
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 5.0);
    EXPECT_EQ (list->getLastFile(), bass.getFullPathName());
    EXPECT_EQ (bar->getNameButton().getButtonText(), "Bass");
    EXPECT_EQ (host.history.getUndoDescription(), "load preset");
    ASSERT_TRUE (host.history.undo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 2.0);
    // One undo brings back both the state and the last file, so the next loop starts with "Lead"
    // as current.
    EXPECT_EQ (list->getLastFile(), lead.getFullPathName());

    // An item that claims the type but holds another, broken or cut-off XML, or no file: refused,
    // the last file kept, the user told.
    for (const auto& file : { cabinet, broken, cut, user().getChildFile ("gone.xml") })
    {
        // Emptied for each file, so that the single message expected below must come from this
        // file's own refusal.
        dialogs.messages.clear();
        fill ({ { file, "amp" } });
        bar->payloadDropped (5, 5, payload);
        // The count was read before the drop of "Bass", which accounts for the 1. The undo did not
        // add to it, and a refused file must not either.
        EXPECT_EQ (amp.applied, applied + 1) << file.getFileName();
        EXPECT_EQ (list->getLastFile(), lead.getFullPathName()) << file.getFileName();
        EXPECT_EQ (dialogs.messages.size(), 1) << file.getFileName();
    }

    // A refusal must leave the file on disk as it was.
    EXPECT_EQ (cabinet.loadFileAsString(), "<preset type=\"cabinet\" name=\"Cab\"/>");

    {
        const juce::ScopedLock sl (payload->getLock());
        payload->clearDragPayload();
    }
}

TEST_F (PresetBarTest, DoesNothingOnceItsListIsGone)
{
    makeBar();
    takeSnapshots ({ 2.0 });
    // The bar stays alive with its list destroyed, so from here on it has to notice that the list
    // is gone before using it.
    list.reset();
    settle();

    bar->getNextButton().triggerClick();
    bar->getNameButton().triggerClick();
    bar->getLoadButton().triggerClick();
    bar->mouseUp (mouseOn (bar->getSnapshotButton(), leftButton));
    bar->handleSnapshotMenuResult (PresetListGUI::clearSnapshotsId, false);
    // The row still has the button of the snapshot taken above, so it can still be clicked
    // although there is nothing left to recall.
    bar->getSnapshotList().mouseUp (mouseOn (*bar->getSnapshotList().getItem (0), leftButton));
    bar->mouseDrag (mouseOn (*bar, leftButton, { 20.0f, 2.0f }));
    settle();

    EXPECT_TRUE (dialogs.asked.isEmpty());
    EXPECT_EQ (bar->getPresetList(), nullptr);
    EXPECT_EQ (bar->getSnapshotList().getPresetList(), nullptr);
    // Destroying the bar after its list is part of what is tested, so it happens here in the test
    // body; TearDown() then finds both pointers empty.
    bar.reset();
}

//==============================================================================
namespace
{
    /** A product whose state goes through a preset list. */
    class ListProduct : public frame_test::TestProduct
    {
    public:
        ListProduct (MorvStudioFrame& f, const juce::String& folder)
            : TestProduct (f), presets ("kestrelo", folder)
        {
            // The product is its list's listener and source at once, as amp is in makeBar().
            presets.addListener (this);
            presets.setPresetSource (this);
        }

        // Deregisters while both sides still exist: the list is a member and is destroyed right
        // after this body, before the base class.
        ~ListProduct() override                          { presets.removeListener (this); }

        // This is what the toolbar goes by: a product that returns a list gets a bar, and one
        // without a list gets none.
        PresetListBase* getPresetList() override         { return &presets; }

        PresetList<Preset> presets;
    };
}

TEST_F (PresetBarTest, TheFrameToolbarShowsABarOnlyForAProductWithAPresetList)
{
    {
        frame_editor_test::Fixture plain;
        FrameToolbar toolbar (*plain.frame);
        EXPECT_EQ (toolbar.getPresetBar(), nullptr);
    }

    auto frame = std::make_unique<MorvStudioFrame>();
    auto* product = new ListProduct (*frame, folderName);
    // Declared after the frame, so it is destroyed first and its reference to the frame stays
    // valid for as long as it lives.
    FrameToolbar toolbar (*frame);
    auto* presetBar = dynamic_cast<PresetListGUI*> (toolbar.getPresetBar());
    // A null here means either that there is no bar or that the component is of another type.
    ASSERT_NE (presetBar, nullptr);
    EXPECT_EQ (presetBar->getPresetList(), &product->presets);
    EXPECT_EQ (presetBar->getParentComponent(), &toolbar);
    EXPECT_TRUE (presetBar->isVisible());

    toolbar.setBounds (0, 0, 700, 28);
    // The bar starts after two squares of the toolbar's height, 2 * 28 = 56, and its 240 pixels
    // are above the 220 at which the snapshot row would lose its place.
    EXPECT_EQ (presetBar->getBounds(), juce::Rectangle<int> (56, 0, 240, 28));
    EXPECT_TRUE (presetBar->getSaveButton().isVisible());
    EXPECT_EQ (presetBar->getNameButton().getButtonText(), "(select kestrelo preset)");
    frame_editor_test::savePng (frame_editor_test::snapshot (toolbar), "frame-toolbar-preset-bar.png");
}

TEST_F (PresetBarTest, InTheFrameEditorTheBarFollowsTheFramesHistory)
{
    auto frame = std::make_unique<MorvStudioFrame>();
    auto* product = new ListProduct (*frame, folderName);
    writeText (user().getChildFile ("a.xml"), "<preset type=\"kestrelo\" name=\"Alpha\"/>");
    writeText (user().getChildFile ("b.xml"), "<preset type=\"kestrelo\" name=\"Beta\"/>");

    {
        // The inner block destroys the editor before the frame it refers to.
        MorvFrameGUI editor (*frame);
        auto* toolbar = dynamic_cast<FrameToolbar*> (editor.getToolbar());
        ASSERT_NE (toolbar, nullptr);
        auto* presetBar = dynamic_cast<PresetListGUI*> (toolbar->getPresetBar());
        ASSERT_NE (presetBar, nullptr);
        // The bar sits in a toolbar inside the editor, and still arrives at the frame's own
        // history rather than at one of its own.
        EXPECT_EQ (presetBar->getHistory(), &frame->getHistory());
        settle();

        // A menu choice is one step of the frame's history, and its undo refreshes the bar.
        dialogs.menuAnswers.push_back (2);
        // Answer 2 is the second file, "Beta".
        presetBar->getNameButton().triggerClick();
        settle();
        EXPECT_EQ (dialogs.asked.joinIntoString (","), "menu");
        EXPECT_EQ (presetBar->getNameButton().getButtonText(), "Beta");
        EXPECT_EQ (frame->getHistory().getUndoDescription(), "change preset");
        ASSERT_TRUE (frame->getHistory().undo());
        settle();
        // No preset was current before the choice, so undoing it returns the bar to its request
        // for one, not to "Alpha".
        EXPECT_EQ (presetBar->getNameButton().getButtonText(), "(select kestrelo preset)");

        frame_editor_test::savePng (frame_editor_test::snapshot (*toolbar), "frame-editor-preset-bar.png");
    }

    // Delivers messages that were still queued when the editor went, while the frame and its
    // product are alive.
    settle();
}
