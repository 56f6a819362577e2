/*
 * Checks the commands of the frame's editor on three levels: the static table of texts and keys,
 * the editor's own list with its perform(), and the key mappings of the frame's command manager.
 * Most steps call the editor directly through run(), while the key tests go through the mapping
 * set as a key press would. A small undoable step that changes an integer makes undo and redo
 * observable. The command manager exists once an editor has been opened, so tests that look at
 * keys open one first, and the last test covers a state restored before that.
 */
#include "FrameEditorTestSupport.h"
#include "MorvCommandTarget.h"

using namespace frame_editor_test;

namespace
{
    // The info starts with nothing but its id, so for an id the table does not know the texts stay
    // empty; the loop over unknown ids relies on that.
    juce::ApplicationCommandInfo standardInfo (int id)
    {
        juce::ApplicationCommandInfo info (id);
        MorvCommandTarget::getStandardCommandInfo (id, info);
        return info;
    }

    // Bypasses the command manager, so neither key mappings nor the disabled flag play a part. The
    // result says whether the editor handled the id, not whether the work succeeded: a save that
    // fails to write still returns true.
    bool run (MorvFrameGUI& editor, int id)
    {
        return editor.perform (juce::ApplicationCommandTarget::InvocationInfo (id));
    }

    // Counts up when performed and down when undone. Starting from 0, the value reads 1 while the
    // step is in effect and 0 once it is undone.
    struct Step : juce::UndoableAction
    {
        explicit Step (int& v) : value (v) {}
        bool perform() override                            { ++value; return true; }
        bool undo() override                               { --value; return true; }
        int& value;
    };
}

TEST (FrameCommands, TheTableGivesEachCommandItsTextsCategoryAndOneDefaultKey)
{
    using K = juce::KeyPress;
    const int ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;

    const struct { int id; const char* name; const char* description; const char* category; int key, mods; } table[] =
    {
        { 3,  "remove",            "removes the currently selected items",                        "edit",      K::deleteKey, 0 },
        { 4,  "select all",        "selects all items in current editor",                         "edit",      'A', ctrl },
        { 5,  "save",              "saves content of selected editor",                            "file",      'S', ctrl },
        { 6,  "save as",           "saves content of selected editor, always prompting for file", "file",      'S', ctrl | shift },
        { 7,  "new",               "blanks the currently selected editor",                        "file",      'N', ctrl },
        { 8,  "open",              "loads content for selected editor from file",                 "file",      'O', ctrl },
        { 11, "group",             "group selected items",                                        "edit",      'Y', ctrl },
        { 12, "quit",              "quit",                                                        "file",      'Q', ctrl },
        { 13, "preferences",       "edit preferences",                                            "file",      'P', ctrl },
        { 14, "toggle playback",   "toggles play / pause",                                        "transport", K::spaceKey, 0 },
        { 15, "toggle fullscreen", "toggles fusslcreen",                                          "view",      K::F11Key, 0 },
    };

    for (const auto& row : table)
    {
        const auto info = standardInfo (row.id);
        EXPECT_EQ (info.shortName, row.name) << row.id;
        EXPECT_EQ (info.description, row.description) << row.id;
        EXPECT_EQ (info.categoryName, row.category) << row.id;
        // No flags means that the table never marks a command as disabled; that is decided
        // elsewhere, for undo and redo from the state of the history.
        EXPECT_EQ (info.flags, 0) << row.id;
        // Asserted, not just expected, because the next check reads element 0.
        ASSERT_EQ (info.defaultKeypresses.size(), 1) << row.id;
        EXPECT_EQ (info.defaultKeypresses[0], K (row.key, juce::ModifierKeys (row.mods), 0)) << row.id;
    }

    // 9 and 10 are undo and redo. They are absent from the table because their texts depend on the
    // history, so the editor fills them in itself.
    for (int id : { 1, 2, 9, 10, 16, 200 })
        EXPECT_TRUE (standardInfo (id).shortName.isEmpty()) << id;
}

TEST (FrameCommands, TheEditorAnswersItsIdsAndNamesUndoAndRedoFromTheHistory)
{
    Fixture fx;
    auto& editor = fx.open();

    juce::Array<juce::CommandID> ids;
    editor.getAllCommands (ids);
    // The order counts in this comparison, and 8 comes before 7. The table's ids 3, 4, 11 and 14
    // are not offered by the editor.
    EXPECT_EQ (ids, juce::Array<juce::CommandID> ({ 5, 6, 8, 7, 9, 10, 12, 13, 15 }));

    // With an empty history the transaction name is empty too, so the texts end right after the
    // colon and both commands are disabled.
    juce::ApplicationCommandInfo undo (9), redo (10);
    editor.getCommandInfo (9, undo);
    editor.getCommandInfo (10, redo);
    EXPECT_EQ (undo.shortName, "undo: ");
    EXPECT_EQ (undo.description, "undo: ");
    EXPECT_EQ (undo.categoryName, "edit");
    EXPECT_TRUE ((undo.flags & juce::ApplicationCommandInfo::isDisabled) != 0);
    EXPECT_EQ (redo.shortName, "redo: ");
    EXPECT_TRUE ((redo.flags & juce::ApplicationCommandInfo::isDisabled) != 0);
    EXPECT_EQ (undo.defaultKeypresses[0], juce::KeyPress ('Z', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ (redo.defaultKeypresses[0], juce::KeyPress ('Y', juce::ModifierKeys::ctrlModifier, 0));

    int value = 0;
    // The name given to the transaction is what later appears in the command text. Performing the
    // step runs it at once, so the value is now 1.
    fx.frame->getHistory().beginNewTransaction ("flip tags");
    fx.frame->getHistory().perform (new Step (value));

    juce::ApplicationCommandInfo filledUndo (9), filledRedo (10);
    editor.getCommandInfo (9, filledUndo);
    editor.getCommandInfo (10, filledRedo);
    EXPECT_EQ (filledUndo.shortName, "undo: flip tags");
    EXPECT_EQ (filledUndo.description, "undo: flip tags");
    EXPECT_EQ (filledUndo.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    EXPECT_TRUE ((filledRedo.flags & juce::ApplicationCommandInfo::isDisabled) != 0);

    // Undoing takes the value from 1 to 0 and moves the transaction to the redo side, so its name
    // now shows up under command 10. Redoing brings the value back to 1.
    EXPECT_TRUE (run (editor, 9));
    EXPECT_EQ (value, 0);
    juce::ApplicationCommandInfo afterUndo (10);
    editor.getCommandInfo (10, afterUndo);
    EXPECT_EQ (afterUndo.shortName, "redo: flip tags");
    EXPECT_EQ (afterUndo.flags & juce::ApplicationCommandInfo::isDisabled, 0);
    EXPECT_TRUE (run (editor, 10));
    EXPECT_EQ (value, 1);

    juce::ApplicationCommandInfo save (5);
    editor.getCommandInfo (5, save);
    EXPECT_EQ (save.shortName, "save");

    // A target without a parent target marks what it does not know as disabled.
    struct Lone : juce::Component, MorvCommandTarget
    {
        // Refuses everything and leaves getCommandInfo() to the base class, whose fallback for an
        // unknown id is what is tested here.
        bool perform (const InvocationInfo&) override      { return false; }
    } target;
    juce::ApplicationCommandInfo unknown (42);
    target.getCommandInfo (42, unknown);
    EXPECT_TRUE ((unknown.flags & juce::ApplicationCommandInfo::isDisabled) != 0);
}

TEST (FrameCommands, PerformingTheCommands)
{
    Fixture fx;
    auto& editor = fx.open();

    for (int id : { 6, 8, 13 })
        EXPECT_TRUE (run (editor, id)) << id;

    EXPECT_EQ (fx.product->resets, 0);
    // Id 3 has an entry in the standard table, yet the editor does not list it, so having texts is
    // not enough to be performed.
    EXPECT_FALSE (run (editor, 3)) << "an id outside the list with no parent target";
    EXPECT_FALSE (run (editor, 99));

    EXPECT_TRUE (run (editor, 7));
    EXPECT_EQ (fx.product->resets, 1) << "new resets the frame";

    EXPECT_FALSE (fx.frame->isFullScreen());
    EXPECT_TRUE (run (editor, 15));
    EXPECT_TRUE (fx.frame->isFullScreen());
    EXPECT_TRUE (run (editor, 15));
    EXPECT_FALSE (fx.frame->isFullScreen());

    // Outside the standalone program quit neither resets nor quits: the message loop and the
    // project belong to the host.
    EXPECT_NE (fx.frame->wrapperType, juce::AudioProcessor::wrapperType_Standalone);
    // Quit is reported as handled although nothing happens; the reset count stays at the 1 left by
    // the "new" command above.
    EXPECT_TRUE (run (editor, 12));
    EXPECT_EQ (fx.product->resets, 1);
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());
}

TEST (FrameCommands, SaveWritesTheProductsDocumentAndReportsAFailedWrite)
{
    testing_support::TempFolder folder;
    testing_support::ScriptedDialogs dialogs;
    Fixture fx;
    auto& editor = fx.open();
    // A recognisable value to follow through the file: it must come back as the attribute "mine"
    // of the root's first child.
    fx.product->mine = 7;

    const auto target = folder / "saved.xml";
    // One answer serves one dialog. The second save below finds the queue empty, which stands for
    // a user who cancels.
    dialogs.fileAnswers.push_back ({ target });
    EXPECT_TRUE (run (editor, 5));
    EXPECT_EQ (dialogs.asked, juce::StringArray ({ "save" }));

    auto saved = juce::parseXML (target);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getTagName(), "Kestrelo");
    ASSERT_NE (saved->getFirstChildElement(), nullptr);
    EXPECT_EQ (saved->getFirstChildElement()->getIntAttribute ("mine"), 7);
    // Read as raw text because the parsed element no longer carries the XML declaration.
    EXPECT_TRUE (target.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (dialogs.messages.isEmpty());

    // Cancelled: nothing written, nothing told.
    EXPECT_TRUE (run (editor, 5));
    EXPECT_TRUE (dialogs.messages.isEmpty());

    // A file that cannot be written (its folder is a file) is told to the user.
    const auto blocked = (folder / "plain").getChildFile ("saved.xml");
    (folder / "plain").replaceWithText ("x");
    dialogs.fileAnswers.push_back ({ blocked });
    // The command still counts as handled; the failure shows in the single message, the first
    // since the test began.
    EXPECT_TRUE (run (editor, 5));
    EXPECT_FALSE (blocked.existsAsFile());
    EXPECT_EQ (dialogs.messages.size(), 1);
}

TEST (FrameCommands, OnlyUndoAndRedoHaveKeysAndNoKeyClearsTheHistoryOrQuits)
{
    using K = juce::KeyPress;
    const int ctrl = juce::ModifierKeys::ctrlModifier, shift = juce::ModifierKeys::shiftModifier;

    Fixture fx;
    auto& editor = fx.open();
    // Taken after the editor is open, since the command manager does not exist before that.
    auto& keys = *fx.frame->getCommandManager().getKeyMappings();

    EXPECT_EQ (keys.findCommandForKeyPress (K ('Z', ctrl, 0)), MorvCommandTarget::undoCommand);
    EXPECT_EQ (keys.findCommandForKeyPress (K ('Y', ctrl, 0)), MorvCommandTarget::redoCommand) << "not also \"group\"";

    // New, quit, save, save as, open, preferences, full screen: none is a key of ours, in the
    // standalone program or in a host (whose own keys of these names act on its project).
    const K others[] = { K ('N', ctrl, 0), K ('Q', ctrl, 0), K ('S', ctrl, 0), K ('S', ctrl | shift, 0),
                         K ('O', ctrl, 0), K ('P', ctrl, 0), K (K::F11Key), K (K::spaceKey) };

    for (auto& key : others)
        EXPECT_EQ (keys.findCommandForKeyPress (key), 0) << key.getTextDescription();

    EXPECT_EQ (fx.frame->getMenuBarNames(), juce::StringArray ({ "edit" })) << "no menu offers the others";

    // Pressed on the editor: the history stays, nothing quits or goes full screen; Ctrl+Z and
    // Ctrl+Y undo and redo.
    int value = 0;
    fx.frame->getHistory().beginNewTransaction ("flip tags");
    fx.frame->getHistory().perform (new Step (value));

    // A false result means that no command is mapped to the key, so the press remains available to
    // others, such as the host.
    for (auto& key : others)
        EXPECT_FALSE (keys.keyPressed (key, &editor)) << key.getTextDescription();

    // Lets pending messages run before the checks, so that a command triggered with a delay would
    // be noticed too.
    testing_support::pumpMessages (20);
    EXPECT_TRUE (fx.frame->getHistory().canUndo());
    EXPECT_EQ (fx.product->resets, 0);
    EXPECT_FALSE (fx.frame->isFullScreen());
    EXPECT_FALSE (juce::MessageManager::getInstance()->hasStopMessageBeenSent());

    EXPECT_TRUE (keys.keyPressed (K ('Z', ctrl, 0), &editor));
    // Waits for the effect for up to two seconds instead of reading the value straight after the
    // key press.
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return value == 0; }, 2000)) << "Ctrl+Z undoes";
    EXPECT_TRUE (keys.keyPressed (K ('Y', ctrl, 0), &editor));
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return value == 1; }, 2000)) << "Ctrl+Y redoes";

    // A restored state that maps keys to the other commands maps none of them.
    auto state = fx.frame->createStateXml();
    auto* mappings = state->getChildByName ("KEYMAPPINGS");
    ASSERT_NE (mappings, nullptr);

    for (auto [id, key] : { std::pair<int, const char*> { 7, "ctrl + N" }, { 12, "ctrl + Q" }, { 15, "F11" }, { 5, "ctrl + S" } })
    {
        auto* m = mappings->createNewChildElement ("MAPPING");
        // Command ids are stored in hexadecimal: 12 is written as "c" and 15 as "f". A decimal
        // "12" would be read back as 18 and test a different command.
        m->setAttribute ("commandId", juce::String::toHexString (id));
        m->setAttribute ("description", "x");
        m->setAttribute ("key", key);
    }

    fx.frame->restoreStateXml (*state);

    for (auto& key : others)
        EXPECT_EQ (keys.findCommandForKeyPress (key), 0) << "restored: " << key.getTextDescription();

    // Refusing the foreign mappings must not cost the permitted ones: Ctrl+Z still leads to undo
    // after the restore.
    EXPECT_EQ (keys.findCommandForKeyPress (K ('Z', ctrl, 0)), MorvCommandTarget::undoCommand);
}

TEST (FrameCommands, KeyMappingsOfAStateRestoredBeforeAnyEditorWaitForIt)
{
    Fixture fx;
    EXPECT_FALSE (fx.frame->hasCommandManager()) << "a frame without an editor makes no command manager (it needs the desktop)";

    auto state = fx.frame->createStateXml();
    auto* keys = state->getChildByName ("KEYMAPPINGS");
    ASSERT_NE (keys, nullptr);
    // Tells JUCE to begin with the default keys and apply the listed mappings on top. That is why
    // undo ends up with both Ctrl+U and Ctrl+Z at the end of this test.
    EXPECT_EQ (keys->getStringAttribute ("basedOnDefaults"), "1");
    EXPECT_EQ (keys->getNumChildElements(), 0);

    // A user's own key for undo, saved with the state.
    auto* mapping = keys->createNewChildElement ("MAPPING");
    mapping->setAttribute ("commandId", juce::String::toHexString ((int) MorvCommandTarget::undoCommand));
    mapping->setAttribute ("description", "undo");
    mapping->setAttribute ("key", "ctrl + U");
    // A copy taken before the restore, so the later comparison is made against exactly what was
    // handed in.
    const juce::XmlElement saved (*keys);

    fx.frame->restoreStateXml (*state);
    EXPECT_FALSE (fx.frame->hasCommandManager());
    // Saving again before an editor is opened must return the waiting mappings; otherwise a
    // project loaded and saved with its window closed would lose the user's key.
    auto again = fx.frame->createStateXml();
    ASSERT_NE (again->getChildByName ("KEYMAPPINGS"), nullptr);
    // With false as second argument the order of the attributes has to match as well.
    EXPECT_TRUE (again->getChildByName ("KEYMAPPINGS")->isEquivalentTo (&saved, false)) << "kept as they came";

    // Opening the editor creates the command manager, and the mappings kept until now take effect
    // there.
    fx.open();
    auto& mappings = *fx.frame->getCommandManager().getKeyMappings();
    EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress ('U', juce::ModifierKeys::ctrlModifier, 0)), MorvCommandTarget::undoCommand);
    EXPECT_EQ (mappings.findCommandForKeyPress (juce::KeyPress ('Z', juce::ModifierKeys::ctrlModifier, 0)), MorvCommandTarget::undoCommand);
}
