/*
 * Drives the missing-file dialog through layout, row painting, searching, ok, cancel and shutdown.
 * Entries go into a list singleton, a dialog is built over that list and its folder array, and a
 * search looks for the lost names in the listed folders. Some tests construct the dialog directly,
 * while others reach it through an editor that shows it modally. The list is shared by the whole
 * process and its folders also live in a file on disk, so a test has to drop leftovers before it
 * builds on them. Searches and clicks finish through the message loop, which must be pumped before
 * results are read.
 */
#include "BrowserTestSupport.h"
#include "../../framework/gui/LayoutTestSupport.h"
#include "PelsoFileComponent.h"
#include "PelsoFileDialog.h"
#include "PelsoFileList.h"

using testing_support::TempFolder;

namespace
{
    /** A fresh missing-file list (and no folder file) for the test. */
    struct FreshList
    {
        // The old list goes before its folder file, so that nothing it might write while being
        // destroyed is left for the test. Only then is the new list made, with no file to read
        // folders from.
        FreshList()
        {
            TarrowLook::getInstance();
            // With no list alive this deletes a null pointer, which does nothing.
            delete PelsoFileList::getInstanceWithoutCreating();
            PelsoFileList::getFolderFile().deleteFile();
            list = PelsoFileList::getInstance();
        }

        ~FreshList()
        {
            // Asks the singleton again instead of deleting the list member, because a test may
            // already have deleted the list, as the shutdown test does. This relies on the list
            // clearing its singleton pointer when it dies; the stored pointer would dangle.
            delete PelsoFileList::getInstanceWithoutCreating();
            PelsoFileList::getFolderFile().deleteFile();
        }

        /** An entry for the receiver with a path. */
        PelsoFile* add (const juce::File& path, FileReciever* target = nullptr)
        {
            // The entry gets its path before it is added, so the list never holds it without one.
            // It is handed over to the list, and tests use the returned pointer only to read it,
            // never to delete it.
            auto* entry = new PelsoFile (target);
            entry->receiveFile (path);
            list->add (entry);
            return entry;
        }

        PelsoFileList* list = nullptr;
    };

    /** Records what it receives. */
    struct Receiver : FileReciever
    {
        bool canReceiveFile (const juce::File&) override  { return true; }
        void receiveFile (const juce::File& f) override   { received.add (f); }
        juce::File getFile() override                     { return {}; }
        juce::Array<juce::File> received;
    };

    juce::File touch (const juce::File& file)
    {
        // Creates all missing parents, so a name such as "sub/kick.wav" works, and
        // "kick.wav/inner" turns kick.wav itself into a folder.
        file.getParentDirectory().createDirectory();
        // An EXPECT, since gtest's ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE (file.replaceWithText ("x"));
        return file;
    }

    /** Starts the dialog's search and waits for its end. */
    void searchAndWait (PelsoFileDialog& dialog)
    {
        dialog.search();
        EXPECT_TRUE (testing_support::pumpUntil ([&] { return ! dialog.isSearching(); }, 20000)) << "the search did not end";
        // One more round of the message loop, so that messages posted as the search ended are
        // delivered before the caller checks anything.
        testing_support::pumpMessages (10);
    }

    /** The component a click at the centre of target would reach, from the top of root. */
    juce::Component* clickedAt (juce::Component& root, juce::Component& target)
    {
        // The centre is taken in the target's own coordinates and converted to the root's. A
        // component lying over the target would be returned in its place, which is how callers
        // notice a covered button.
        const auto centre = root.getLocalPoint (&target, target.getLocalBounds().getCentre());
        return root.getComponentAt (centre);
    }
}

//==============================================================================
TEST (PelsoFileDialog, LayoutAt400By600)
{
    FreshList fresh;
    PelsoFileDialog dialog (fresh.list, &fresh.list->getFolders());
    EXPECT_EQ (dialog.getWidth(), 400);
    EXPECT_EQ (dialog.getHeight(), 600);

    struct Case { juce::Component* c; juce::Rectangle<int> bounds; const char* what; };
    // The heights stack up without gaps: 24 + 60 = 84 starts the file list, 84 + 276 = 360 the
    // folder list, 360 + 192 = 552 the status line, 576 the buttons, and their 24 end at 600. Four
    // buttons of 100 fill the width, and the text lines are inset by 6 on both sides, leaving 388.
    const Case cases[] = {
        { &dialog.getTitleLabel(),      { 6, 0, 388, 24 },     "title" },
        { &dialog.getExplanation(),     { 6, 24, 388, 60 },    "what the dialog is for" },
        { &dialog.getFileList(),        { 0, 84, 400, 276 },   "file list" },
        { &dialog.getStatusLine(),      { 6, 552, 388, 24 },   "the search's line" },
        { &dialog.getSearchButton(),    { 0, 576, 100, 24 },   "search" },
        { &dialog.getSubfolderSwitch(), { 100, 576, 100, 24 }, "include subfolders" },
        { &dialog.getOkButton(),        { 200, 576, 100, 24 }, "ok" },
        { &dialog.getCancelButton(),    { 300, 576, 100, 24 }, "cancel" },
        { &dialog.getFolderList(),      { 0, 360, 400, 192 },  "folder list" },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (c.c->getBounds(), c.bounds) << c.what;
        EXPECT_TRUE (c.c->isVisible()) << c.what;
    }

    EXPECT_TRUE (dialog.isOpaque());
    EXPECT_EQ (dialog.getTitleLabel().getText(), "0 missing files");
    EXPECT_TRUE (dialog.getExplanation().getText().contains ("not where they were")) << dialog.getExplanation().getText();
    EXPECT_EQ (dialog.getSearchButton().getButtonText(), "search");
    EXPECT_EQ (dialog.getSubfolderSwitch().getButtonText(), "include subfolders");
    EXPECT_EQ (dialog.getOkButton().getButtonText(), "ok");
    EXPECT_EQ (dialog.getCancelButton().getButtonText(), "cancel");

    // The switch toggles on each click.
    EXPECT_FALSE (dialog.getSubfolderSwitch().getToggleState());
    // triggerClick only posts the click, so the state changes once the message loop has run.
    dialog.getSubfolderSwitch().triggerClick();
    testing_support::pumpMessages (20);
    EXPECT_TRUE (dialog.getSubfolderSwitch().getToggleState());
}

TEST (PelsoFileDialog, RowsShowTheirPathTintedWhenItIsMissing)
{
    FreshList fresh;
    TempFolder folder;
    const auto present = touch (folder / "here.wav");
    fresh.add (folder / "gone.wav");
    fresh.add (present);
    fresh.add (juce::File());
    fresh.add (folder.get());       // a folder is no file either

    PelsoFileDialog dialog (fresh.list, &fresh.list->getFolders());
    // The list box makes components only for rows in view, so the dialog needs its size and a run
    // of the message loop before rows can be asked for.
    dialog.setSize (400, 600);
    testing_support::pumpMessages (20);

    const auto glow = TarrowLook::getInstance()->accentGlowColour;
    const bool tinted[] = { true, false, true, true };
    // Only null or not null matters here. Null expects the path of the row's entry, anything else
    // expects empty text, so row 2, made from an empty file, must show no path.
    const char* texts[] = { nullptr, nullptr, "pelso", nullptr };

    for (int row = 0; row < 4; ++row)
    {
        auto* comp = dynamic_cast<PelsoFileComponent*> (dialog.getFileList().getComponentForRowNumber (row));
        ASSERT_NE (comp, nullptr) << row;
        EXPECT_EQ (comp->getComponentID(), "PelsoFile");
        EXPECT_EQ (comp->isTinted(), tinted[row]) << row;
        EXPECT_EQ (comp->getCurrentFileText(), texts[row] != nullptr ? juce::String() : fresh.list->get (row)->getPath()) << row;

        // The tint shows through the row's name box, away from its browse button.
        juce::Image image (juce::Image::ARGB, comp->getWidth(), comp->getHeight(), true);
        {
            juce::Graphics g (image);
            comp->paintEntireComponent (g, false);
        }
        // The image starts fully transparent, so alpha above zero means something was painted
        // here. The row counts as tinted when that alpha lies within 0.05 of the glow colour's;
        // the hue is not compared.
        const auto pixel = image.getPixelAt (comp->getWidth() / 4, 2);
        EXPECT_EQ (pixel.getAlpha() > 0 && std::abs (pixel.getFloatAlpha() - glow.getFloatAlpha()) < 0.05f, tinted[row]) << row;
    }

    // The row follows its entry.
    auto* comp = dynamic_cast<PelsoFileComponent*> (dialog.getFileList().getComponentForRowNumber (0));
    fresh.list->get (0)->receiveFile (present);
    // Delivers the entry's pending change at once, so the row is up to date on the next line
    // without pumping.
    fresh.list->get (0)->dispatchPendingMessages();
    EXPECT_EQ (comp->getCurrentFile(), present);
    EXPECT_FALSE (comp->isTinted());

    browser_test::savePng (browser_test::paintOnDark (dialog), "missing-file-dialog.png");
}

TEST (PelsoFileDialog, SearchComparesNamesExactly)
{
    TempFolder folder;
    const auto a = folder / "a", b = folder / "b";
    a.createDirectory();
    b.createDirectory();

    struct Case
    {
        const char* what;
        juce::StringArray filesInA, filesInB;
        juce::String missingName;
        bool subfolders;
        juce::String expected;       // relative to the temp folder; empty: not relocated
    };

    // An entry is relocated only when exactly one file matches. With subfolders on, a/x/kick.wav
    // and a/y/kick.wav are two matches, so the entry keeps its lost path. The star and question
    // mark cases put a file in place that a wildcard search would accept, such as k1.wav for
    // "k*.wav".
    const Case cases[] = {
        { "one folder holds it",             { "kick.wav" },       {},                 "kick.wav", false, "a/kick.wav" },
        { "the other folder holds it",       {},                   { "kick.wav" },     "kick.wav", false, "b/kick.wav" },
        { "two folders hold it",             { "kick.wav" },       { "kick.wav" },     "kick.wav", false, "" },
        { "nowhere",                         { "snare.wav" },      {},                 "kick.wav", false, "" },
        { "one level down, no subfolders",   { "sub/kick.wav" },   {},                 "kick.wav", false, "" },
        { "one level down, with subfolders", { "sub/kick.wav" },   {},                 "kick.wav", true,  "a/sub/kick.wav" },
        { "twice below, with subfolders",    { "x/kick.wav", "y/kick.wav" }, {},       "kick.wav", true,  "" },
        { "a star matches only itself",      { "k1.wav" },         {},                 "k*.wav",   false, "" },
        { "a star named so is found",        { "k*.wav", "k1.wav" }, {},               "k*.wav",   false, "a/k*.wav" },
        { "a question mark",                 { "kXck.wav" },       {},                 "k?ck.wav", false, "" },
        { "case counts on this system",      { "KICK.wav" },       {},                 "kick.wav", false, "" },
        { "a folder of that name is refused", { "kick.wav/inner" }, {},                "kick.wav", false, "" },
    };

    for (auto& c : cases)
    {
        FreshList fresh;
        // Both folders are emptied for each case. Otherwise kick.wav left in a by the first case
        // would join the one in b in the second, making two matches and no relocation.
        a.deleteRecursively();  a.createDirectory();
        b.deleteRecursively();  b.createDirectory();

        for (auto& f : c.filesInA)  touch (a.getChildFile (f));
        for (auto& f : c.filesInB)  touch (b.getChildFile (f));

        // The "lost" folder is never created and is not among the searched folders, so the entry
        // starts out missing and cannot be found at its old place.
        const auto lost = folder.get().getChildFile ("lost").getChildFile (c.missingName);
        Receiver receiver;
        auto* entry = fresh.add (lost, &receiver);

        PelsoFileDialog dialog (fresh.list, &fresh.list->getFolders());
        dialog.setListedFolders ({ a.getFullPathName(), b.getFullPathName() });
        dialog.getSubfolderSwitch().setToggleState (c.subfolders, juce::dontSendNotification);
        searchAndWait (dialog);

        const auto expected = c.expected.isEmpty() ? lost : folder.get().getChildFile (c.expected);

        // Where file names ignore case, KICK.wav and kick.wav are the same name, so that one case
        // has no fixed result and is skipped. It is picked by its description, so the text here
        // and in the table must stay identical.
        if (juce::File::areFileNamesCaseSensitive() || juce::String (c.what) != "case counts on this system")
        {
            EXPECT_EQ (entry->getPath(), expected.getFullPathName()) << c.what;
        }

        EXPECT_TRUE (receiver.received.isEmpty()) << c.what << ": only \"ok\" hands the path on";
    }
}

TEST (PelsoFileDialog, OkWritesThePathsIntoTheRowsAndTheFoldersBack)
{
    // FreshList is not used because it would create the list. Here the list must come into being
    // through the browser's own misses, which the null check further down confirms.
    delete PelsoFileList::getInstanceWithoutCreating();
    PelsoFileList::getFolderFile().deleteFile();
    browser_test::Browser b;
    TempFolder moved;
    const auto kick = touch (moved / "drums/kick.wav");
    const auto snare = touch (moved / "drums/snare.wav");

    // The fixture's files are all missing: asking for two of them queues them.
    auto& results = b.model->getResults();

    for (int row = 0; row < results.getNumRows(); ++row)
    {
        auto* item = results.getItem (row);

        if (item->getId() == 1 || item->getId() == 2 || item->getId() == 3)
        {
            // The call matters as much as its result: asking whether the file exists is what
            // queues a missing one.
            EXPECT_FALSE (item->fileExists());
        }
    }

    auto* list = PelsoFileList::getInstanceWithoutCreating();
    ASSERT_NE (list, nullptr);
    // One row for each id asked about: 1, 2 and 3.
    ASSERT_EQ (list->getNumRows(), 3);

    auto* dialog = new PelsoFileDialog (list, &list->getFolders());
    layout_test::Editor editor (*b.model, 600, 800);
    editor.setModalComponent (dialog, &layout_test::dialogOwner, {}, {});
    // Ok closes the dialog, after which the raw pointer must not be used. The safe pointer turns
    // null when the component is deleted, so it can still be checked.
    juce::Component::SafePointer<PelsoFileDialog> watch (dialog);

    dialog->setListedFolders ({ (moved / "drums").getFullPathName() });
    searchAndWait (*dialog);
    dialog->getOkButton().triggerClick();
    testing_support::pumpMessages (50);

    EXPECT_EQ (watch.getComponent(), nullptr) << "closed";
    EXPECT_EQ (list->getNumRows(), 0);
    EXPECT_EQ (list->getFolders(), juce::StringArray ((moved / "drums").getFullPathName()));
    // Reads the file from disk again, which shows the folders were saved and not just copied into
    // the list in memory.
    EXPECT_EQ (PelsoFileList::readFolders (PelsoFileList::getFolderFile()), list->getFolders());

    // Found files are in their rows; the one not found keeps its old path.
    EXPECT_EQ (b.dbRows ("SELECT id||':'||path FROM data WHERE id IN (1,2,3) ORDER BY id"),
               juce::StringArray ("1:" + kick.getFullPathName(), "2:" + snare.getFullPathName(), "3:/lib/bass.flac"));

    // The search is refreshed: the rows show the new paths.
    b.waitForSearch();
    bool shown = false;

    for (int row = 0; row < results.getNumRows(); ++row)
        if (auto* item = results.getItem (row); item->getId() == 1)
            shown = item->getFile() == kick;

    EXPECT_TRUE (shown);
}

TEST (PelsoFileDialog, CancelDiscardsAndTheNextMissQueuesAgain)
{
    delete PelsoFileList::getInstanceWithoutCreating();
    browser_test::Browser b;
    auto& results = b.model->getResults();
    // The result is ignored, as the call is made for its side effect of queuing the file. The row
    // is found by its id, so the order of the results does not matter.
    auto askFirst = [&] { for (int row = 0; row < results.getNumRows(); ++row) if (results.getItem (row)->getId() == 1) results.getItem (row)->fileExists(); };

    askFirst();
    auto* list = PelsoFileList::getInstanceWithoutCreating();
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->getNumRows(), 1);

    askFirst();
    EXPECT_EQ (list->getNumRows(), 1) << "queued once while the entry is listed";

    layout_test::Editor editor (*b.model, 600, 800);
    showPelsoFileDialog (&editor, &editor);
    auto* dialog = dynamic_cast<PelsoFileDialog*> (b.model->getModalComponent());
    ASSERT_NE (dialog, nullptr);
    dialog->getCancelButton().triggerClick();
    testing_support::pumpMessages (50);
    EXPECT_EQ (b.model->getModalComponent(), nullptr);
    // Cancel empties the list but leaves it alive, so the same pointer is used again below.
    EXPECT_EQ (list->getNumRows(), 0);

    // The next search's items miss the file again: it is queued anew.
    b.search();
    askFirst();
    EXPECT_EQ (list->getNumRows(), 1);
    // No FreshList cleans up after this test, so the entry is removed by hand; the list itself
    // stays.
    list->clear();
}

//==============================================================================
TEST (PelsoFileDialog, VisibleAndClickableInTheDefaultEditor)
{
    FreshList fresh;
    fresh.add (juce::File ("/nowhere/kick.wav"));
    LayoutStore store;

    struct Size { int w, h; };
    // 384 and 300 are narrower than the dialog's preferred 400, so its width must shrink to the
    // editor's less two margins. At a height of 200 the preferred 600 must shrink as well.
    for (auto size : { Size { 384, 864 }, Size { 1200, 900 }, Size { 300, 200 } })
    {
        layout_test::Editor editor (store, size.w, size.h);
        showPelsoFileDialog (&editor, &editor);
        auto* dialog = dynamic_cast<PelsoFileDialog*> (store.getModalComponent());
        ASSERT_NE (dialog, nullptr);
        EXPECT_FALSE (dialog->getFileList().isOpaque()) << "drawn through the backdrop's fade";
        ASSERT_TRUE (layout_test::waitForBackdrop (editor.getModalBackdrop(), true));

        const auto inEditor = editor.getLocalArea (dialog, dialog->getLocalBounds());
        EXPECT_EQ (inEditor.getWidth(), juce::jmin (400, size.w - 2 * PelsoFileDialog::margin)) << size.w;
        EXPECT_EQ (inEditor.getHeight(), juce::jmin (600, size.h - 2 * PelsoFileDialog::margin)) << size.h;
        EXPECT_EQ (inEditor.getCentre(), editor.getLocalBounds().getCentre());
        // Allows one pixel less than the margin, so rounding while centring does not fail the
        // check.
        EXPECT_TRUE (editor.getLocalBounds().reduced (PelsoFileDialog::margin - 1).contains (inEditor));

        // Every button is reached by a click at its centre.
        for (auto* button : { static_cast<juce::Component*> (&dialog->getOkButton()), static_cast<juce::Component*> (&dialog->getCancelButton()),
                              static_cast<juce::Component*> (&dialog->getSearchButton()), static_cast<juce::Component*> (&dialog->getSubfolderSwitch()) })
        {
            EXPECT_GT (button->getWidth(), 0);
            EXPECT_EQ (clickedAt (editor, *button), button) << button->getComponentID() << " in " << size.w << " x " << size.h;
        }

        if (size.w == 384)
            browser_test::savePng (editor.createComponentSnapshot (editor.getLocalBounds()), "missing-file-dialog-384x864.png");

        // A second announcement while it is open keeps the same dialog.
        fresh.add (juce::File ("/nowhere/snare.wav"));
        showPelsoFileDialog (&editor, &editor);
        EXPECT_EQ (store.getModalComponent(), dialog);
        // Compared with the list's own count and not a fixed number, because all three sizes share
        // one list and each pass adds to it.
        EXPECT_EQ (dialog->getFileList().getModel()->getNumRows(), fresh.list->getNumRows());

        // The editor grows and shrinks: the dialog follows.
        editor.setSize (size.w + 100, size.h + 100);
        // The 300 wide editor is now 400 wide, so its dialog is expected to be 400 less two
        // margins.
        EXPECT_EQ (dialog->getWidth(), juce::jmin (400, size.w + 100 - 2 * PelsoFileDialog::margin));

        // The store outlives the editor of each pass. The dialog is closed here so that the next
        // size opens its own, since showing it again while one is open keeps the old one.
        editor.closeModal();
    }
}

TEST (PelsoFileDialog, FoldersAreWrittenBackOnlyWhileTheListLives)
{
    FreshList fresh;
    TempFolder folder;
    fresh.add (folder / "gone.wav");
    fresh.list->getFolders() = juce::StringArray (folder.get().getFullPathName());

    {
        PelsoFileDialog dialog (fresh.list, &fresh.list->getFolders());
        EXPECT_EQ (dialog.getListedFolders(), fresh.list->getFolders());
        // The inner block destroys the dialog right after the folders change, so the checks below
        // see what is left once it is gone. The "more" folder is never created; a folder need not
        // exist to be listed and saved.
        dialog.setListedFolders ({ folder.get().getFullPathName(), (folder / "more").getFullPathName() });
    }

    EXPECT_EQ (fresh.list->getFolders().size(), 2);
    EXPECT_EQ (PelsoFileList::readFolders (PelsoFileList::getFolderFile()).size(), 2);

    // The list goes first (shut-down): the dialog's end touches nothing of it.
    auto dialog = std::make_unique<PelsoFileDialog> (fresh.list, &fresh.list->getFolders());
    // From here the dialog outlives the list and the folder array it was given pointers to.
    // Updating rows, painting, searching, setting folders and destruction must all work without
    // them, with the row count falling to 0.
    delete PelsoFileList::getInstanceWithoutCreating();
    dialog->getFileList().updateContent();
    EXPECT_EQ (dialog->getFileList().getModel()->getNumRows(), 0);
    browser_test::paintOnDark (*dialog);
    searchAndWait (*dialog);
    dialog->setListedFolders ({});
    dialog.reset();
    // The dialog's folders were emptied just before it was destroyed, so the two still in the file
    // show that it wrote nothing back.
    EXPECT_EQ (PelsoFileList::readFolders (PelsoFileList::getFolderFile()).size(), 2);
}
