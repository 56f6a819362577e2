/*
 * Drives a PresetList through real files in a factory and a user folder: finding, listing,
 * loading, saving and undoing presets, and taking snapshots. Presets the list loads are handed to
 * the amp object, whose counters and gain show what arrived, with which history and mode. Dialogs
 * are answered from queues filled beforehand, and a dialog without a queued answer counts as
 * cancelled. The list remembers its last file and whether the present state matches it, and many
 * checks turn on which steps refresh that answer.
 */
#include "PresetListTestSupport.h"
#include "SimpleTaggedItem.h"
#include <regex>

using namespace preset_test;

//==============================================================================
TEST_F (PresetListTest, StartsWithTheInitPresetAndFallsBackToTheTypeInItsName)
{
    struct Case { const char* initXml; bool current; const char* display; };
    // Name and type each have a fallback. A root without a type attribute is judged by its tag, so
    // Amp passes for "amp" whatever the letter case. A root without a name uses presetName, and
    // without either the list shows its prompt although a preset is current.
    const Case cases[] = {
        { nullptr,                                            false, "(select amp preset)" },
        { "<preset type=\"amp\" name=\"Clean\"/>",            true,  "Clean" },
        { "<preset type=\"amp\"/>",                           true,  "(select amp preset)" },
        { "<preset type=\"amp\" presetName=\"saved\"/>",      true,  "saved" },
        { "<Amp name=\"by tag\"/>",                           true,  "by tag" },
        { "<preset type=\"cabinet\" name=\"other type\"/>",   false, "(select amp preset)" },
        { "<preset type=\"amp\" name=\"x\"><open></preset>",  false, "(select amp preset)" },
    };

    const auto init = factory().getChildFile ("init.xml");

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.initXml != nullptr ? c.initXml : "no init.xml");
        // Clears the file of the case before, or the first turn's "no file" would depend on what
        // was there.
        init.deleteFile();

        if (c.initXml != nullptr)
            writeText (init, c.initXml);

        // Made after init.xml is written, because the list reads that file while it is being
        // constructed.
        PresetList<Preset> list ("amp", folderName);
        EXPECT_EQ (list.getCurrentPreset() != nullptr, c.current);
        EXPECT_EQ (list.getPresetDisplayName(), c.display);
        // The path is remembered whenever the file exists, even when its content is refused as in
        // the last two cases.
        EXPECT_EQ (list.getLastFile(), c.initXml != nullptr ? init.getFullPathName() : juce::String());
        EXPECT_EQ (amp.applied, 0) << "the init preset is not handed to listeners";
    }

    PresetList<Preset> list ("amp", folderName);
    EXPECT_EQ (list.getType(), "amp");
    EXPECT_EQ (list.getFactoryPresetFolder(), factory());
    EXPECT_EQ (list.getUserPresetFolder(), user());
    EXPECT_TRUE (list.isUndoableOpen());
    EXPECT_EQ (list.getIconName(), "save");
}

TEST_F (PresetListTest, PreviousAndNextRunThroughUserPresetsBeforeFactoryPresets)
{
    // Written out of name order: the file system's order must not matter.
    const auto c = writePreset (factory().getChildFile ("c.xml"), 3.0);
    const auto b = writePreset (user().getChildFile ("b.xml"), 2.0);
    const auto a = writePreset (user().getChildFile ("a.xml"), 1.5);

    auto list = makeList();
    // User files come first, so c.xml from the factory folder ends the list although it was
    // written first.
    EXPECT_EQ (list->scanPresetFiles(),
               juce::StringArray (a.getFullPathName(), b.getFullPathName(), c.getFullPathName()));

    struct Step { juce::File from; bool hasPrevious, hasNext; juce::File next; };
    const Step steps[] = {
        { a, false, true,  b },
        { b, true,  true,  c },
        { c, true,  false, {} },
    };

    ASSERT_TRUE (list->applyPresetFile (a, nullptr, 1));

    // Each turn relies on the one before: loadNext moves the list to the file the next step starts
    // from. At c it answers false and leaves the list there.
    for (const auto& s : steps)
    {
        SCOPED_TRACE (s.from.getFileName().toStdString());
        ASSERT_EQ (list->getLastFile(), s.from.getFullPathName());
        EXPECT_EQ (list->hasPrevious(), s.hasPrevious);
        EXPECT_EQ (list->hasNext(), s.hasNext);

        // The count before the call shows that one step hands over exactly one preset.
        const auto appliedBefore = amp.applied;
        EXPECT_EQ (list->loadNext (nullptr), s.next != juce::File());

        if (s.next != juce::File())
        {
            EXPECT_EQ (list->getLastFile(), s.next.getFullPathName());
            EXPECT_EQ (amp.applied, appliedBefore + 1);
            EXPECT_EQ (amp.lastMode, 1);
        }
    }

    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 3.0);
    EXPECT_TRUE (list->loadPrevious (nullptr));
    EXPECT_EQ (list->getLastFile(), b.getFullPathName());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 2.0);

    // A last file from elsewhere, or the same path in another letter case, is not found.
    for (const auto& elsewhere : { b.getFullPathName().toUpperCase(), juce::String ("/tmp/elsewhere.xml") })
    {
        // Writing the list's XML, changing the attribute and reading it back is how a test plants
        // a path the list never loaded.
        auto xml = list->createXml();
        list->writeXml (*xml, 1);
        xml->setAttribute ("lastfile", elsewhere);
        list->readXml (*xml, 1, nullptr);
        ASSERT_EQ (list->getLastFile(), elsewhere);
        EXPECT_FALSE (list->hasPrevious());
        EXPECT_FALSE (list->hasNext());
        EXPECT_FALSE (list->loadNext (nullptr));
    }
}

TEST_F (PresetListTest, ListsFilesWhoseRootTypeOrTagIsTheListsType)
{
    // The extension counts in capitals too, and the tag stands in for the missing type.
    writeText (user().getChildFile ("X.XML"), "<Amp name=\"tagged\"/>");
    // The type attribute wins over the tag, and its letter case does not matter.
    writeText (user().getChildFile ("typed.xml"), "<anything type=\"AMP\" name=\"typed\"/>");
    writeText (user().getChildFile ("foreign.xml"), "<preset type=\"cabinet\" name=\"foreign\"/>");
    // Text before the root makes this no XML document, so the file is not listed although a
    // fitting root follows.
    writeText (user().getChildFile ("broken.xml"), "broken <preset type=\"amp\" name=\"broken\"/>");
    writeText (user().getChildFile ("notes.txt"), "<preset type=\"amp\" name=\"not xml\"/>");
    writeText (user().getChildFile ("nameless.xml"), "<preset type=\"amp\"/>");

    auto list = makeList();
    juce::StringArray paths;
    const auto menu = list->buildPresetMenu (paths);

    // The order follows the file names without regard to case: nameless, typed, X. By displayed
    // name, "tagged" would come before "typed". A preset without a name shows its file name.
    EXPECT_EQ (describeMenu (menu), "factory(off){} user{nameless#1 typed#2 tagged#3}");
    EXPECT_EQ (paths, juce::StringArray (user().getChildFile ("nameless.xml").getFullPathName(),
                                         user().getChildFile ("typed.xml").getFullPathName(),
                                         user().getChildFile ("X.XML").getFullPathName()));

    // A list without a type (and so without folders below the maker folder) has no files,
    // though many files there carry no "type".
    writeText (user().getChildFile ("paths.xml"), "<paths/>");
    PresetList<Preset> untyped;
    EXPECT_TRUE (untyped.scanPresetFiles().isEmpty());

    // "Amp" against the list's "amp": items are matched without regard to case, like files.
    SimpleTaggedItem ampItem (user().getChildFile ("X.XML"), "Amp", "x"), other (juce::File(), "cabinet", "y");
    EXPECT_TRUE (list->canHandleItem (&ampItem));
    EXPECT_FALSE (list->canHandleItem (&other));
    EXPECT_FALSE (list->canHandleItem (nullptr));
}

TEST_F (PresetListTest, MenuShowsUserThenFactoryIdsAcrossFoldersAndMarksTheLastFile)
{
    writePreset (user().getChildFile ("lead.xml"), 2.0, "Lead");
    writePreset (user().getChildFile ("bass/deep.xml"), 3.0, "Deep");
    // A folder without any preset gets no submenu, so "empty" is missing from the menus below.
    writeText (user().getChildFile ("empty/readme.txt"), "nothing here");
    const auto crunch = writePreset (factory().getChildFile ("crunch.xml"), 4.0, "Crunch");

    auto list = makeList();
    juce::StringArray paths;

    // The factory submenu is shown first but numbered last. Ids count from 1 through the user
    // files and then the factory files: Deep 1, Lead 2, Crunch 3. An id is thus the index in paths
    // plus 1.
    EXPECT_EQ (describeMenu (list->buildPresetMenu (paths)),
               "factory{Crunch#3} user{bass{Deep#1} Lead#2}")
        << "no icon while no preset is current";

    ASSERT_TRUE (list->applyPresetFile (crunch, nullptr, 1));
    EXPECT_EQ (describeMenu (list->buildPresetMenu (paths)),
               "factory{Crunch#3[checked]} user{bass{Deep#1} Lead#2}");

    // The state no longer matches the file: the mark is half.
    amp.gain.setValue (9.0, nullptr);
    // The list does not watch the gain itself; this call is what makes it compare the state with
    // the file again.
    list->changeListenerCallback (nullptr);
    EXPECT_EQ (describeMenu (list->buildPresetMenu (paths)),
               "factory{Crunch#3[semiChecked]} user{bass{Deep#1} Lead#2}");

    // The path in another letter case still gets the mark.
    auto xml = list->createXml();
    list->writeXml (*xml, 1);
    // Previous and next look for the exact path, while the mark ignores letter case. It stays half
    // because the gain is still 9 and the file holds 4.
    xml->setAttribute ("lastfile", crunch.getFullPathName().toUpperCase());
    list->readXml (*xml, 1, nullptr);
    EXPECT_EQ (describeMenu (list->buildPresetMenu (paths)),
               "factory{Crunch#3[semiChecked]} user{bass{Deep#1} Lead#2}");

    // The outer entries carry their icons.
    const auto menu = list->buildPresetMenu (paths);
    // The iterator refers to the menu without copying it, so the menu is kept in a variable. It
    // steps over the outer entries and does not go into their submenus.
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    ASSERT_NE (it.getItem().image, nullptr);
    EXPECT_EQ (it.getItem().image->getName(), "logo");
    ASSERT_TRUE (it.next());
    ASSERT_NE (it.getItem().image, nullptr);
    EXPECT_EQ (it.getItem().image->getName(), "user");
}

//==============================================================================
TEST_F (PresetListTest, AMenuChoiceIsAppliedWithAndWithoutAHistory)
{
    const auto lead = writePreset (user().getChildFile ("lead.xml"), 2.0, "Lead");
    const auto bass = writePreset (user().getChildFile ("bass.xml"), 3.0, "Bass");
    auto list = makeList();

    // Without a history the choice is applied at once (it used to be handed back and dropped).
    dialogs.menuAnswers.push_back (2);
    list->showPresetMenu (nullptr);
    EXPECT_EQ (dialogs.asked, juce::StringArray ("menu"));
    EXPECT_EQ (amp.applied, 1);
    EXPECT_EQ (amp.lastApplied, "Lead");
    EXPECT_EQ (amp.lastHistory, nullptr);
    EXPECT_EQ (amp.lastMode, 1);
    EXPECT_EQ (list->getLastFile(), lead.getFullPathName());
    EXPECT_EQ (list->getPresetDisplayName(), "Lead");

    // With a history: one transaction "change preset" that undo takes back.
    MorvHistory history;
    dialogs.menuAnswers.push_back (1);
    list->showPresetMenu (&history);
    EXPECT_EQ (amp.lastApplied, "Bass");
    EXPECT_EQ (amp.lastHistory, &history);
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 3.0);
    EXPECT_EQ (history.getUndoDescription(), "change preset");

    // Undo has to bring back three things together: the gain, the displayed name and the last
    // file. If one were left out, the match check below would fail or the menu would mark the
    // wrong preset.
    ASSERT_TRUE (history.undo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 2.0);
    EXPECT_EQ (list->getPresetDisplayName(), "Lead");
    EXPECT_EQ (list->getLastFile(), lead.getFullPathName()) << "undo takes the last file back too";
    EXPECT_TRUE (list->matchesLastFile());

    ASSERT_TRUE (history.redo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 3.0);
    EXPECT_EQ (list->getPresetDisplayName(), "Bass");
    EXPECT_EQ (list->getLastFile(), bass.getFullPathName());

    // Dismissed: nothing changes.
    const auto applied = amp.applied;
    // No menu answer is queued any more, which stands for closing the menu without a choice.
    list->showPresetMenu (&history);
    EXPECT_EQ (amp.applied, applied);
    EXPECT_EQ (list->getLastFile(), bass.getFullPathName());
}

TEST_F (PresetListTest, RefusesFilesThatAreNoPresetOfItsTypeAndKeepsTheLastFile)
{
    const auto good = writePreset (user().getChildFile ("good.xml"), 2.0, "Good");
    const auto gone = writePreset (user().getChildFile ("gone.xml"), 5.0, "Gone");

    struct Refused { juce::File file; const char* reason; };
    // The expected texts differ by cause: files that do not parse, files of another type given by
    // attribute or by tag, a path with nothing there, and a folder. The quoted type is spelled as
    // the file has it, "Cabinet" for the tag.
    const Refused refused[] = {
        { writeText (user().getChildFile ("broken.xml"), "<preset type=\"amp\" name=\"x\"><open></preset>"), "is not a readable XML file" },
        { writeText (user().getChildFile ("cut.xml"), "<preset type=\"amp\" name="), "is not a readable XML file" },
        { writeText (user().getChildFile ("cut2.xml"), "<preset type=\"amp\" name=\"x\"  "), "is not a readable XML file" },
        { writeText (user().getChildFile ("foreign.xml"), "<preset type=\"cabinet\" name=\"x\"/>"), "holds \"cabinet\", not a preset of the type \"amp\"" },
        { writeText (user().getChildFile ("tagged.xml"), "<Cabinet name=\"x\"/>"), "holds \"Cabinet\"" },
        { writeText (user().getChildFile ("plain.txt"), "just text"), "is not a readable XML file" },
        { user().getChildFile ("missing.xml"), "cannot be found" },
        { user(), "is a folder" },
    };

    auto list = makeList();
    // Gives the list a known good state first, so that each refusal below can be shown to leave it
    // untouched.
    ASSERT_TRUE (list->applyPresetFile (good, nullptr, 1));
    const auto applied = amp.applied;

    MorvHistory history;

    for (const auto& [file, reason] : refused)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        // Emptied in each turn, so the one message counted below belongs to this file.
        dialogs.messages.clear();

        // Loading alone refuses without a word; the single message expected after both calls comes
        // from applying.
        EXPECT_EQ (list->loadPresetFile (file), nullptr);
        EXPECT_FALSE (list->applyPresetFile (file, &history, 1));
        ASSERT_EQ (dialogs.messages.size(), 1) << "the user is told";
        EXPECT_TRUE (dialogs.messages[0].contains (file.getFullPathName())) << dialogs.messages[0];
        EXPECT_TRUE (dialogs.messages[0].contains (reason)) << dialogs.messages[0];

        // The load button: nothing applied and no undo step.
        list->openPresetFile (file, &history);
        EXPECT_FALSE (history.canUndo());

        EXPECT_EQ (amp.applied, applied);
        EXPECT_DOUBLE_EQ (amp.gain.getValue(), 2.0);
        EXPECT_EQ (list->getLastFile(), good.getFullPathName());
        EXPECT_EQ (list->getPresetDisplayName(), "Good");
    }

    // The refused files are left as they were.
    EXPECT_EQ (user().getChildFile ("broken.xml").loadFileAsString(), "<preset type=\"amp\" name=\"x\"><open></preset>");
    EXPECT_EQ (user().getChildFile ("foreign.xml").loadFileAsString(), "<preset type=\"cabinet\" name=\"x\"/>");

    // A preset chosen from the menu that vanished while the menu was open.
    struct HeldMenu : DialogService
    {
        HeldMenu()  { previous = DialogService::setCurrent (this); }
        ~HeldMenu() override { DialogService::setCurrent (previous); }

        // Nothing is called here; the choice is made later by calling choose with an id.
        void showMenu (juce::PopupMenu, const juce::PopupMenu::Options&, std::function<void (int)> cb) override { choose = std::move (cb); }
        void askOkCancel (const juce::String&, const juce::String&, juce::Component*, std::function<void (bool)>) override {}
        void askText (const juce::String&, const juce::String&, const juce::String&, juce::Component*, std::function<void (bool, juce::String)>) override {}
        void chooseFiles (const FileRequest&, std::function<void (juce::Array<juce::File>)>) override {}
        // Messages are kept here, since the fixture's own dialogs receive none while this service
        // is current.
        void showMessage (const juce::String&, const juce::String& m, juce::Component*) override { messages.add (m); }

        std::function<void (int)> choose;
        juce::StringArray messages;
        DialogService* previous = nullptr;
    };

    {
        // The menu reads roots only, so it lists broken.xml too; choosing that one is refused
        // like the rest.
        const auto listed = list->scanPresetFiles();
        EXPECT_TRUE (listed.contains (user().getChildFile ("broken.xml").getFullPathName()));
        // Menu ids are the index in the scan plus 1. A file that was not found has index -1 and
        // gives 0, which the check below catches.
        const auto goneId = listed.indexOf (gone.getFullPathName()) + 1;
        ASSERT_GT (goneId, 0);

        HeldMenu menu;
        list->showPresetMenu (&history);
        ASSERT_NE (menu.choose, nullptr);
        // The order matters: the menu is built while the file still exists, and the file goes
        // before the choice is made.
        ASSERT_TRUE (gone.deleteFile());
        menu.choose (goneId);
        ASSERT_EQ (menu.messages.size(), 1);
        EXPECT_TRUE (menu.messages[0].contains ("cannot be found")) << menu.messages[0];
    }

    EXPECT_EQ (amp.applied, applied);
    EXPECT_FALSE (history.canUndo());
    EXPECT_EQ (list->getLastFile(), good.getFullPathName());
}

//==============================================================================
TEST_F (PresetListTest, SavingWritesPresetNameAndMakesTheFileTheLastFile)
{
    auto list = makeList();
    amp.gain.setValue (4.0, nullptr);

    // Chosen without an extension; the list adds ".xml" and names the preset after the file.
    const auto chosen = user().getChildFile ("bass");
    dialogs.fileAnswers.push_back ({ chosen });

    const Preset* saved = nullptr;
    // Kept apart from the pointer, because a null pointer alone could mean a failed save or a
    // callback that never ran.
    bool done = false;
    list->showSavePresetDialog ([&] (const Preset* p) { saved = p; done = true; });

    ASSERT_TRUE (done);
    ASSERT_NE (saved, nullptr);
    ASSERT_EQ (dialogs.fileRequests.size(), 1u);
    EXPECT_EQ (dialogs.fileRequests[0].title, "save preset");
    EXPECT_EQ (dialogs.fileRequests[0].wildcard, "*.xml");
    EXPECT_EQ (dialogs.fileRequests[0].mode, DialogService::FileRequest::Mode::saveFile);
    // With no last file yet, the chooser starts in the user folder.
    EXPECT_EQ (dialogs.fileRequests[0].initialLocation, user());

    const auto file = user().getChildFile ("bass.xml");
    // The callback gets the list's own current preset, not a copy of it.
    EXPECT_EQ (saved, list->getCurrentPreset());
    EXPECT_EQ (saved->getFile(), file);
    EXPECT_EQ (list->getLastFile(), file.getFullPathName());
    EXPECT_EQ (list->getPresetDisplayName(), "bass");

    auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (written->getStringAttribute ("presetName"), "bass");
    EXPECT_EQ (written->getStringAttribute ("type"), "amp");
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // The state matches the file it was just saved to ("presetName" is no part of the state).
    EXPECT_TRUE (list->matchesLastFile());
    juce::StringArray paths;
    EXPECT_EQ (describeMenu (list->buildPresetMenu (paths)), "factory(off){} user{bass#1[checked]}");

    // The next save starts at that file.
    list->showSavePresetDialog();
    ASSERT_EQ (dialogs.fileRequests.size(), 2u);
    EXPECT_EQ (dialogs.fileRequests[1].initialLocation, file);
    EXPECT_EQ (list->getLastFile(), file.getFullPathName()) << "cancelled: nothing changes";

    // The tagged item of a saved preset.
    dialogs.fileAnswers.push_back ({ user().getChildFile ("lead.xml") });
    std::unique_ptr<SimpleTaggedItem> item;
    list->createTaggedItemAsync ([&] (std::unique_ptr<SimpleTaggedItem> made) { item = std::move (made); });
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (item->getFile(), user().getChildFile ("lead.xml"));
    EXPECT_EQ (item->getType(), "amp");
    EXPECT_EQ (item->getName(), "lead");
    // Making an item needs the file chooser, whose answer comes through a callback, so the direct
    // call gives nothing.
    EXPECT_EQ (list->createTaggedItem(), nullptr);

    // item still holds the one made above. Finding it null afterwards proves that the callback ran
    // and brought an empty pointer.
    list->createTaggedItemAsync ([&] (std::unique_ptr<SimpleTaggedItem> made) { item = std::move (made); });
    EXPECT_EQ (item, nullptr) << "cancelled";
}

TEST_F (PresetListTest, AFailedSaveChangesNothingAndTellsTheUser)
{
    const auto before = writePreset (user().getChildFile ("before.xml"), 1.0, "Before");
    auto list = makeList();
    ASSERT_TRUE (list->applyPresetFile (before, nullptr, 1));
    amp.gain.setValue (6.0, nullptr);

    const auto blocker = writeText (user().getChildFile ("blocker"), "a file where a folder should be");
    const auto existingFolder = user().getChildFile ("folder.xml");
    // Writing the file inside also creates folder.xml as a folder, which then stands where a
    // preset file should go.
    writeText (existingFolder.getChildFile ("kept.txt"), "kept");

    const juce::File targets[] = {
        blocker.getChildFile ("inside.xml"),     // its folder cannot be made
        existingFolder,                          // cannot be written over
    };

    for (const auto& target : targets)
    {
        SCOPED_TRACE (target.getFullPathName().toStdString());
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back ({ target });

        int calls = 0;
        bool savedSomething = false;
        list->showSavePresetDialog ([&] (const Preset* p) { ++calls; savedSomething = p != nullptr; });

        // A failed save calls back exactly once, with a null pointer, so a caller waiting for the
        // answer is never left hanging.
        EXPECT_EQ (calls, 1);
        EXPECT_FALSE (savedSomething);
        EXPECT_EQ (list->savePresetFile (target), nullptr);
        // One message from the dialog's save and one from the direct call.
        EXPECT_EQ (dialogs.messages.size(), 2);
        EXPECT_EQ (list->getLastFile(), before.getFullPathName());
        EXPECT_EQ (list->getPresetDisplayName(), "Before");
        // The current preset is still the one loaded at the start, so a failed save does not swap
        // it before the file is written.
        EXPECT_EQ (list->getCurrentPreset()->getFile(), before);
    }

    EXPECT_TRUE (existingFolder.getChildFile ("kept.txt").existsAsFile());
    EXPECT_EQ (blocker.loadFileAsString(), "a file where a folder should be");

    // The user folder itself cannot be made: no chooser is shown.
    const auto requests = dialogs.fileRequests.size();
    // A plain file at the folder's path keeps the folder from being created.
    user().deleteRecursively();
    writeText (user(), "in the way");
    dialogs.messages.clear();

    bool done = false;
    list->showSavePresetDialog ([&] (const Preset* p) { EXPECT_EQ (p, nullptr); done = true; });
    EXPECT_TRUE (done);
    // An unchanged count shows that the failure was noticed before a chooser opened.
    EXPECT_EQ (dialogs.fileRequests.size(), requests);
    EXPECT_EQ (dialogs.messages.size(), 1);
    // Removed again, so that the last check below is about the missing source and not about a
    // blocked folder.
    user().deleteFile();

    // Without a source nothing is asked.
    PresetList<Preset> sourceless ("amp", folderName);
    sourceless.showSavePresetDialog ([&] (const Preset* p) { EXPECT_EQ (p, nullptr); });
    EXPECT_EQ (dialogs.fileRequests.size(), requests);
    EXPECT_EQ (sourceless.savePresetFile (user().getChildFile ("x.xml")), nullptr);
    EXPECT_FALSE (user().getChildFile ("x.xml").exists());
}

TEST_F (PresetListTest, SavingUnderANameWithoutExtensionAsksBeforeReplacingThePresetFile)
{
    // The chooser warns about "lead" as typed; what is written is "lead.xml", which exists.
    const auto existing = writePreset (user().getChildFile ("lead.xml"), 1.0, "Lead");
    const auto original = existing.loadFileAsString();

    auto list = makeList();
    amp.gain.setValue (7.0, nullptr);

    struct Case { const char* chosen; bool replace; };
    // An extension other than .xml is replaced, so "lead.txt" aims at lead.xml as well. The
    // refusals come first, because the accepted case changes the file that the others compare
    // with.
    const Case cases[] = { { "lead", false }, { "lead.txt", false }, { "lead", true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chosen);
        dialogs.asked.clear();
        dialogs.fileAnswers.push_back ({ user().getChildFile (c.chosen) });
        dialogs.okCancelAnswers.push_back (c.replace);

        int calls = 0;
        const Preset* saved = nullptr;
        list->showSavePresetDialog ([&] (const Preset* p) { ++calls; saved = p; });

        EXPECT_EQ (calls, 1);
        EXPECT_EQ (dialogs.asked.size(), 2) << "the chooser, then the question";
        // An empty queue proves that the question was really asked and took its answer.
        EXPECT_TRUE (dialogs.okCancelAnswers.empty());
        EXPECT_EQ (saved != nullptr, c.replace);

        if (c.replace)
        {
            EXPECT_EQ (list->getLastFile(), existing.getFullPathName());
            // The new name comes from the file, "lead", and not from the preset that was there,
            // "Lead".
            EXPECT_EQ (juce::parseXML (existing)->getStringAttribute ("presetName"), "lead");
        }
        else
        {
            EXPECT_EQ (existing.loadFileAsString(), original);
            // Nothing was loaded before, so a declined save leaves the last file empty.
            EXPECT_TRUE (list->getLastFile().isEmpty());
        }
    }

    // A new name, or the file itself as chosen (the chooser asked already): no question.
    dialogs.asked.clear();
    dialogs.fileAnswers.push_back ({ user().getChildFile ("fresh") });
    dialogs.fileAnswers.push_back ({ existing });
    // A trap: had a question been asked, it would have used up this answer and declined the save.
    // The count of 1 below shows it still waiting.
    dialogs.okCancelAnswers.push_back (false);
    list->showSavePresetDialog();
    list->showSavePresetDialog();
    EXPECT_EQ (dialogs.asked.size(), 2) << "only the two choosers";
    EXPECT_EQ (dialogs.okCancelAnswers.size(), 1u);
    EXPECT_TRUE (user().getChildFile ("fresh.xml").existsAsFile());
    EXPECT_EQ (list->getLastFile(), existing.getFullPathName());
}

//==============================================================================
TEST_F (PresetListTest, TheMatchAnswerFollowsEveryChangeOfPresetLastFileAndSnapshots)
{
    // Nothing registers the list with any broadcaster here: the list must notice its own
    // changes.
    const auto low = writePreset (user().getChildFile ("low.xml"), 2.0, "Low");
    const auto high = writePreset (user().getChildFile ("high.xml"), 8.0, "High");
    auto list = makeList();

    EXPECT_FALSE (list->matchesLastFile()) << "no last file";

    // Applying sets both the state and the last file, so they agree at once.
    ASSERT_TRUE (list->applyPresetFile (low, nullptr, 1));
    EXPECT_TRUE (list->matchesLastFile());

    // Saving the state elsewhere and then loading a file that matches it.
    amp.gain.setValue (8.0, nullptr);
    // The answer is stored and not worked out on each call, so it stays true until something makes
    // the list look again.
    EXPECT_TRUE (list->matchesLastFile()) << "a change of the source alone is the owner's to report";
    list->changeListenerCallback (nullptr);
    EXPECT_FALSE (list->matchesLastFile());
    ASSERT_TRUE (list->applyPresetFile (high, nullptr, 1));
    EXPECT_TRUE (list->matchesLastFile());

    // A snapshot recalled changes the state.
    amp.gain.setValue (3.0, nullptr);
    // Keeps gain 3, which neither file holds, so recalling it has to break the match.
    list->storeSnapshot();
    amp.gain.setValue (8.0, nullptr);
    list->changeListenerCallback (nullptr);
    ASSERT_TRUE (list->matchesLastFile());
    list->recallSnapshot (0, nullptr);
    // No changeListenerCallback comes before this check: recalling refreshes the answer by itself.
    EXPECT_FALSE (list->matchesLastFile());

    // Reading the list's XML changes the last file.
    amp.gain.setValue (2.0, nullptr);
    auto xml = list->createXml();
    list->writeXml (*xml, 1);
    // The state is at 2, which is what low.xml holds, while the last file is still high.xml.
    // Swapping the path alone therefore has to turn the answer.
    xml->setAttribute ("lastfile", low.getFullPathName());
    list->changeListenerCallback (nullptr);
    ASSERT_FALSE (list->matchesLastFile()) << "the state (2) against high (8)";
    list->readXml (*xml, 1, nullptr);
    EXPECT_TRUE (list->matchesLastFile());

    // Undo and redo of a preset change.
    MorvHistory history;
    history.beginNewTransaction ("change preset");
    ASSERT_TRUE (list->applyPresetFile (high, &history, 1));
    ASSERT_TRUE (list->matchesLastFile());
    ASSERT_TRUE (history.undo());
    // The gain is 2 again and the last file is low.xml. Taking back one without the other would
    // leave a mismatch.
    EXPECT_TRUE (list->matchesLastFile()) << "back at low with the state of low";
}

//==============================================================================
TEST_F (PresetListTest, SnapshotsAreTakenWithTheirTimeAndRecalledWithoutChangingTheList)
{
    auto list = makeList();
    const auto lead = writePreset (user().getChildFile ("lead.xml"), 2.0, "Lead");
    ASSERT_TRUE (list->applyPresetFile (lead, nullptr, 1));

    // Three snapshots with gains 3, 4 and 5; the state itself stays at 5.
    for (double gain : { 3.0, 4.0, 5.0 })
    {
        amp.gain.setValue (gain, nullptr);
        list->storeSnapshot();
    }

    ASSERT_EQ (list->getNumSnapshots(), 3);
    const auto time = list->getSnapshot (0)->getStringAttribute ("time");
    // The hour has no leading zero, while minutes and seconds have two digits.
    EXPECT_TRUE (std::regex_match (time.toStdString(), std::regex ("(1[0-2]|[1-9]):[0-5][0-9]:[0-5][0-9](am|pm)"))) << time;

    const auto applied = amp.applied;

    // The index equal to the count, one below zero and one far outside: all are ignored without
    // touching the state.
    for (int outside : { 3, -1, 100 })
    {
        list->recallSnapshot (outside, nullptr);
        EXPECT_EQ (amp.applied, applied);
        EXPECT_DOUBLE_EQ (amp.gain.getValue(), 5.0);
    }

    MorvHistory history;
    // The transaction is opened by the caller, so recallSnapshot adds its change to it and one
    // undo takes it back.
    history.beginNewTransaction ("load snapshot");
    list->recallSnapshot (0, &history);
    EXPECT_EQ (amp.applied, applied + 1);
    EXPECT_EQ (amp.lastHistory, &history);
    EXPECT_EQ (amp.lastMode, 1);
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 3.0);
    // Recalling does not use the snapshot up, and the last file and displayed name stay those of
    // the loaded preset.
    EXPECT_EQ (list->getNumSnapshots(), 3);
    EXPECT_EQ (list->getLastFile(), lead.getFullPathName());
    EXPECT_EQ (list->getPresetDisplayName(), "Lead");
    ASSERT_TRUE (history.undo());
    EXPECT_DOUBLE_EQ (amp.gain.getValue(), 5.0);

    list->removeSnapshot (1);
    ASSERT_EQ (list->getNumSnapshots(), 2);
    // With gain 4 removed, 3 and 5 remain, and the last one has moved down to index 1.
    EXPECT_EQ (list->getSnapshot (1)->getChildElement (0)->getDoubleAttribute ("value"), 5.0);
    // Index 2 was valid before the removal and is now one past the end, so nothing happens.
    list->removeSnapshot (2);
    EXPECT_EQ (list->getNumSnapshots(), 2);
    list->clearSnapshots();
    EXPECT_EQ (list->getNumSnapshots(), 0);

    // Only the preset source member takes snapshots, not a listener that could.
    PresetList<Preset> listenerOnly ("amp", folderName);
    listenerOnly.addListener (&amp);
    // A listener can be found as the source, and still storing a snapshot below takes none.
    EXPECT_EQ (listenerOnly.getPresetSource(), &amp);
    listenerOnly.storeSnapshot();
    EXPECT_EQ (listenerOnly.getNumSnapshots(), 0);
}

TEST (PresetListTime, SnapshotTimesUseATwelveHourClockWithSeconds)
{
    struct Case { int h, m, s; const char* text; };
    // The edges of the twelve-hour clock: hour 0 is 12am, 12 is 12pm and 13 is 1pm. Minutes and
    // seconds keep their zero, as in 1:05:09pm.
    const Case cases[] = {
        { 13, 5, 9,   "1:05:09pm" },
        { 0, 0, 0,    "12:00:00am" },
        { 11, 59, 7,  "11:59:07am" },
        { 12, 30, 45, "12:30:45pm" },
        { 23, 9, 59,  "11:09:59pm" },
    };

    // The month counts from 0 in juce::Time, so 2 is March; the date has no part in the text.
    for (const auto& c : cases)
        EXPECT_EQ (PresetListBase::getSnapshotTimeText (juce::Time (2021, 2, 4, c.h, c.m, c.s, 0, true)), c.text);
}

//==============================================================================
TEST_F (PresetListTest, ScansALinkLoopWithoutEndAndEntersEachFolderOnce)
{
    writePreset (user().getChildFile ("a.xml"), 1.0, "A");
    writePreset (user().getChildFile ("sub/b.xml"), 2.0, "B");

    // A link back to the user folder, one back to its parent from below, and two links to
    // the same folder.
    ASSERT_TRUE (user().createSymbolicLink (user().getChildFile ("loop"), false));
    ASSERT_TRUE (user().createSymbolicLink (user().getChildFile ("sub/up"), false));
    ASSERT_TRUE (user().getChildFile ("sub").createSymbolicLink (user().getChildFile ("twin"), false));

    auto list = makeList();
    juce::StringArray paths;
    const auto menu = list->buildPresetMenu (paths);

    EXPECT_EQ (paths.size(), 2);
    // B appears once under sub. The link twin leads to the same folder and adds neither an entry
    // nor a submenu, and loop and sub/up do not start the walk again.
    EXPECT_EQ (describeMenu (menu), "factory(off){} user{A#1 sub{B#2}}");

    // Folders nested deeper than any preset library still end the walk.
    auto deep = factory();

    for (int i = 0; i < 40; ++i)
        deep = deep.getChildFile ("d");

    // Writing makes the 40 nested folders. The preset at the bottom is left out while the one
    // three levels down is found, so the walk has a depth limit between the two.
    writePreset (deep.getChildFile ("deep.xml"), 1.0, "Deep");
    writePreset (factory().getChildFile ("d/d/d/shallow.xml"), 1.0, "Shallow");
    paths = list->scanPresetFiles();
    EXPECT_TRUE (paths.contains (factory().getChildFile ("d/d/d/shallow.xml").getFullPathName()));
    EXPECT_FALSE (paths.contains (deep.getChildFile ("deep.xml").getFullPathName()));
}
