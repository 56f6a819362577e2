/*
 * Checks an entry that holds a file path for an optional receiver, and the shared list that holds
 * such entries along with a set of folder paths. Change messages are dispatched by hand, so a test
 * can count them without a running message loop. The list reads its folders from a file on disk
 * when it is made and writes them back when it is deleted, so tests that use the instance put a
 * FreshList on the stack first. Tests of the folder file's format work on a temporary path and
 * need no instance.
 */
#include <gtest/gtest.h>
#include "PelsoFileList.h"
#include "MissingFileQueue.h"
#include "PelsoFileComponent.h"
#include "TestSupport.h"

namespace
{
    // Stays registered for its whole lifetime, so the broadcaster must outlive it. Declare it
    // after the entry it watches, or after the FreshList whose destructor deletes the list.
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }

        // JUCE sends change messages asynchronously and merges those still pending into one
        // callback. Dispatching them here runs the callback before the method returns. The result
        // is a running total, so the same number twice means that nothing new was sent.
        int deliver() { broadcaster.dispatchPendingMessages(); return count; }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    // Stands in for the target of an entry: accept is the answer it gives when asked, and received
    // keeps the paths in the order they arrive.
    struct Receiver : FileReciever
    {
        bool accept = true;
        juce::StringArray received;

        bool canReceiveFile (const juce::File&) override { return accept; }
        void receiveFile (const juce::File& f) override  { received.add (f.getFullPathName()); }
    };

    /** Gives the test a list of its own and leaves none behind. */
    struct FreshList
    {
        // The instance goes before the file, because deleting the instance writes the folder file
        // again. In the other order a file would be left for the next test to read. With no
        // instance this deletes null, which does nothing.
        FreshList()  { delete PelsoFileList::getInstanceWithoutCreating(); PelsoFileList::getFolderFile().deleteFile(); }
        ~FreshList() { delete PelsoFileList::getInstanceWithoutCreating(); PelsoFileList::getFolderFile().deleteFile(); }
    };
}

TEST (PelsoFile, ReceivingAPathSendsAChangeOnlyWhenItDiffers)
{
    testing_support::TempFolder folder;
    auto file = folder / "a.wav";
    PelsoFile entry (nullptr);
    ChangeCounter changes (entry);

    entry.receiveFile (file);
    EXPECT_EQ (changes.deliver(), 1);
    EXPECT_EQ (entry.getPath(), file.getFullPathName());

    // The same path again leaves the running total at 1, so no second message was sent.
    entry.receiveFile (file);
    EXPECT_EQ (changes.deliver(), 1);
}

TEST (PelsoFile, AcceptsOnlyExistingFilesAndAsksItsTarget)
{
    testing_support::TempFolder folder;
    auto existing = folder / "there.wav";
    ASSERT_TRUE (existing.replaceWithText ("x"));

    Receiver receiver;
    PelsoFile withTarget (&receiver), withoutTarget (nullptr);

    struct Case { juce::File file; bool accept; bool expectedWith; bool expectedWithout; };
    // An empty File, a missing path and a folder are refused by both entries although the receiver
    // would say yes. The last row separates the two entries: a refusing receiver overrules an
    // existing file, while an entry without a target has nobody to ask and accepts it.
    const Case cases[] = {
        { juce::File(),             true,  false, false },
        { folder / "missing.wav",   true,  false, false },
        { folder.get(),             true,  false, false },
        { existing,                 true,  true,  true  },
        { existing,                 false, false, true  },
    };

    for (auto& c : cases)
    {
        receiver.accept = c.accept;
        EXPECT_EQ (withTarget.canReceiveFile (c.file), c.expectedWith) << c.file.getFullPathName();
        EXPECT_EQ (withoutTarget.canReceiveFile (c.file), c.expectedWithout) << c.file.getFullPathName();
    }
}

TEST (PelsoFile, ChooserChangesAreTakenOnlyWhenAcceptable)
{
    testing_support::TempFolder folder;
    auto existing = folder / "found.wav";
    ASSERT_TRUE (existing.replaceWithText ("x"));

    PelsoFile entry (nullptr);
    // Receiving does not check for existence as canReceiveFile does: lost.wav is not on disk, yet
    // it becomes the path of the entry.
    entry.receiveFile (folder / "lost.wav");

    juce::FilenameComponent chooser ("c", {}, true, false, false, "*", {}, {});
    chooser.setCurrentFile (folder / "nothing.wav", false, juce::dontSendNotification);
    // The entry is not registered with the chooser, so the test makes the callback itself. The
    // file nothing.wav does not exist, so the earlier path has to stay.
    entry.filenameComponentChanged (&chooser);
    EXPECT_EQ (entry.getPath(), (folder / "lost.wav").getFullPathName());

    chooser.setCurrentFile (existing, false, juce::dontSendNotification);
    entry.filenameComponentChanged (&chooser);
    EXPECT_EQ (entry.getPath(), existing.getFullPathName());
}

TEST (PelsoFile, AppliesToALiveTargetAndDoesNothingForAVanishedOne)
{
    testing_support::TempFolder folder;
    auto replacement = folder / "new.wav";

    auto receiver = std::make_unique<Receiver>();
    PelsoFile entry (receiver.get());
    entry.receiveFile (replacement);
    // Attached after the path is set. JUCE posts no message while a broadcaster has no listeners,
    // so the one change counted below comes from applyToTarget and not from receiveFile.
    ChangeCounter changes (entry);

    EXPECT_TRUE (entry.applyToTarget());
    EXPECT_EQ (receiver->received, juce::StringArray (replacement.getFullPathName()));
    EXPECT_EQ (changes.deliver(), 1);

    // Nobody tells the entry that its target is deleted; it has to notice by itself. From then on
    // the target reads as null, and applying returns false without sending a change, so the total
    // stays at 1.
    receiver.reset();
    EXPECT_TRUE (entry.hasLostTarget());
    EXPECT_EQ (entry.getTarget(), nullptr);
    EXPECT_FALSE (entry.applyToTarget());
    EXPECT_EQ (changes.deliver(), 1);

    // Having had no target from the start is a different state from having lost one: applying
    // fails in both, but hasLostTarget is false here.
    PelsoFile noTarget (nullptr);
    EXPECT_FALSE (noTarget.applyToTarget());
    EXPECT_FALSE (noTarget.hasLostTarget());
}

TEST (PelsoFileList, AddingSendsOneChangeAndClearingDeletesEntries)
{
    FreshList fresh;
    auto* list = PelsoFileList::getInstance();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (PelsoFileList::getInstance(), list);

    ChangeCounter changes (*list);
    // The entries are handed over as raw pointers and the test does not delete them; from here on
    // they belong to the list.
    list->add (new PelsoFile (nullptr));
    list->add (new PelsoFile (nullptr));
    EXPECT_EQ (list->getNumRows(), 2);
    list->dispatchPendingMessages();
    // Both additions come before the dispatch, so their messages may arrive merged into one
    // callback. The check therefore asks for at least one.
    EXPECT_GE (changes.count, 1);

    list->clear();
    EXPECT_EQ (list->getNumRows(), 0);
}

TEST (PelsoFileList, QueuingAMissingFileAddsAnEntryForItsReceiver)
{
    FreshList fresh;
    testing_support::TempFolder folder;
    Receiver receiver;

    // FreshList has removed any earlier instance, so the list found below must have been made by
    // this call.
    queueMissingFile (&receiver, folder / "gone.wav");

    auto* list = PelsoFileList::getInstanceWithoutCreating();
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->getNumRows(), 1);
    EXPECT_EQ (list->get (0)->getPath(), (folder / "gone.wav").getFullPathName());
    EXPECT_EQ (list->get (0)->getTarget(), &receiver);
}

TEST (PelsoFileList, RowComponentsAreAlwaysMadeAnew)
{
    FreshList fresh;
    auto* list = PelsoFileList::getInstance();
    list->add (new PelsoFile (nullptr));

    std::unique_ptr<juce::Component> row (list->refreshComponentForRow (0, false, nullptr));
    ASSERT_NE (dynamic_cast<PelsoFileComponent*> (row.get()), nullptr);

    // A SafePointer turns null when its component is deleted, which shows that the old row was
    // deleted and not reused. Calling release hands ownership to the list, and the returned
    // component is owned by the caller again.
    juce::Component::SafePointer<juce::Component> old (row.get());
    std::unique_ptr<juce::Component> again (list->refreshComponentForRow (0, true, row.release()));
    EXPECT_EQ (old.getComponent(), nullptr);
    EXPECT_NE (again, nullptr);

    // With one entry, row 1 is past the end, so null comes back. The old component is given away
    // here too, so the list has to dispose of it even when it makes no new one.
    EXPECT_EQ (list->refreshComponentForRow (1, false, again.release()), nullptr);

    // A row that outlives its entry does no harm.
    std::unique_ptr<juce::Component> orphan (list->refreshComponentForRow (0, false, nullptr));
    list->clear();
    orphan.reset();
}

TEST (PelsoFileList, FolderFileRoundTripKeepsTheOrder)
{
    testing_support::TempFolder folder;
    auto file = folder / "path.xml";
    juce::StringArray folders;
    folders.add ((folder / "A").getFullPathName());
    folders.add ((folder / "B").getFullPathName());

    ASSERT_TRUE (PelsoFileList::writeFolders (file, folders));
    EXPECT_EQ (PelsoFileList::readFolders (file), folders);

    // Looks at the XML itself, because the round trip above would also pass if writer and reader
    // agreed on some other format.
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "paths");
    ASSERT_EQ (xml->getNumChildElements(), 2);
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "path");
    EXPECT_EQ (xml->getChildElement (0)->getStringAttribute ("path"), folders[0]);
    EXPECT_TRUE (file.loadFileAsString().startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_FALSE (file.loadFileAsString().contains ("DOCTYPE"));
}

TEST (PelsoFileList, ReadingTakesEveryChildWhateverItsTag)
{
    testing_support::TempFolder folder;
    auto file = folder / "path.xml";
    auto a = (folder / "A").getFullPathName();

    struct Case { juce::String text; juce::StringArray expected; };
    // In the first row the second child has no path attribute; it still takes a place, as an empty
    // text, so two entries come back. The second row has other tag names for root and child and is
    // read just the same. Text that does not parse gives an empty list, as does the missing file
    // below.
    const Case cases[] = {
        { "<paths><path path=\"" + a + "\"/><path/></paths>", juce::StringArray (a, juce::String()) },
        { "<other><folder path=\"" + a + "\"/></other>",      juce::StringArray (a) },
        { "<paths></paths>",                                  juce::StringArray() },
        { "not xml at all <",                                 juce::StringArray() },
    };

    for (auto& c : cases)
    {
        ASSERT_TRUE (file.replaceWithText (c.text));
        EXPECT_EQ (PelsoFileList::readFolders (file), c.expected) << c.text;
    }

    EXPECT_TRUE (PelsoFileList::readFolders (folder / "none.xml").isEmpty());
}

TEST (PelsoFileList, FoldersAreReadAtCreationAndWrittenAtDeletion)
{
    FreshList fresh;
    testing_support::TempFolder folder;
    juce::StringArray folders;
    folders.add ((folder / "X").getFullPathName());
    folders.add ((folder / "Y").getFullPathName());
    // Has to be written before getInstance is called, since making the instance is what reads the
    // file.
    ASSERT_TRUE (PelsoFileList::writeFolders (PelsoFileList::getFolderFile(), folders));

    auto* list = PelsoFileList::getInstance();
    EXPECT_EQ (list->getFolders(), folders);

    // Changes the list's own array through the returned reference; deleting the list then writes
    // X, Y and Z.
    list->getFolders().add ((folder / "Z").getFullPathName());
    // Deletion also clears the instance pointer, so the destructor of FreshList finds no list to
    // delete a second time.
    delete list;
    EXPECT_EQ (PelsoFileList::getInstanceWithoutCreating(), nullptr);

    folders.add ((folder / "Z").getFullPathName());
    EXPECT_EQ (PelsoFileList::readFolders (PelsoFileList::getFolderFile()), folders);
}
