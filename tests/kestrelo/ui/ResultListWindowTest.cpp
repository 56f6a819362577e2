// The result list in a real window beside a search box: where the keyboard focus goes. It runs
// on a display of its own (see tests/CMakeLists.txt), where no other test's window can take
// the focus.

#include "BrowserTestSupport.h"
#include "FileList.h"
#include "ResultListComponent.h"
#include "Results.h"
#include "XServerInput.h"
#include <cstdlib>
#include "X11EventQueueWake.h"

using namespace browser_test;

TEST (ResultListWindow, TypingInTheSearchBoxWithASelectedRowNeverMovesTheFocus)
{
    if (std::getenv ("KESTRELO_OWN_DISPLAY") == nullptr)
        GTEST_SKIP() << "runs as ResultListWindow.ownDisplay, on a display of its own";

    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    // As in the program: input that JUCE's own round trips leave queued is dispatched.
    juce::SharedResourcePointer<X11EventQueueWake> eventQueueWake;

    Browser f;
    f.model->getListen().setValue (0.0, nullptr);
    auto& results = f.model->getResults();
    juce::TextEditor search;
    FileList list (&results);
    search.onTextChange = [&] { f.model->getSearchText().setName (search.getText()); };

    f.host.setSize (300, 200);
    f.host.addAndMakeVisible (search);
    f.host.addAndMakeVisible (list);
    search.setBounds (0, 0, 300, 24);
    list.setBounds (0, 24, 300, 72);    // three rows visible: the others come in by scrolling
    f.host.setTopLeftPosition (20, 20);
    f.host.addToDesktop (0);
    f.host.setVisible (true);
    f.host.toFront (true);
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return f.host.isShowing() && f.host.getPeer() != nullptr; }));
    testing_support::pumpMessages (50);

    // A click on a row gives the row the focus.
    auto* first = dynamic_cast<ResultListComponent*> (list.getComponentForRowNumber (0));
    ASSERT_NE (first, nullptr);
    press (*first, left(), &first->getNameLabel());
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return first->hasKeyboardFocus (false); }))
        << "a clicked row takes the focus";
    ASSERT_EQ (results.getSelectedRows().size(), 1);

    // The search box takes it back; the pointer rests over it, where a user types.
    testing_support::XServerInput x;
    ASSERT_TRUE (x.isOpen());
    x.moveTo (search.getScreenBounds().getCentre());
    search.grabKeyboardFocus();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return search.hasKeyboardFocus (true); }));

    const auto libraryRows = f.dbRows ("SELECT count(*) FROM data WHERE deleted=0");
    auto keepsFocus = [&] (const char* when)
    {
        testing_support::pumpMessages (30);
        EXPECT_TRUE (search.hasKeyboardFocus (true)) << when;
    };

    // Rows arriving while a row is selected, and scrolling the selected row in and out.
    results.refreshSearch();
    f.waitForSearch();
    keepsFocus ("after rows arrived");
    list.scrollToEnsureRowIsOnscreen (5);
    list.scrollToEnsureRowIsOnscreen (0);
    keepsFocus ("after scrolling");

    // Typing, with a row selected before every key; Backspace edits the search text only.
    const unsigned long keys[] = { 'k', 'i', 0xff08 /* BackSpace */, 0xff08, 0xffff /* Delete */ };
    juce::String expected;

    for (auto key : keys)
    {
        results.handleRowClick (0, {});
        testing_support::pumpMessages (20);
        ASSERT_GT (results.getSelectedRows().size(), 0);

        x.typeKey (key);
        expected = key == 0xff08 ? expected.dropLastCharacters (1) : key == 0xffff ? expected : expected + juce::String::charToString ((juce::juce_wchar) key);
        EXPECT_TRUE (testing_support::pumpUntil ([&] { return search.getText() == expected; }, 3000))
            << "typed text " << search.getText() << ", expected " << expected;
        f.waitForSearch();
        keepsFocus ("after a key");
    }

    EXPECT_EQ (f.dbRows ("SELECT count(*) FROM data WHERE deleted=0"), libraryRows) << "no key deleted a file";
    EXPECT_FALSE (f.host.history.canUndo());

    // A click into the list hands the focus to the clicked row again.
    list.scrollToEnsureRowIsOnscreen (0);
    testing_support::pumpMessages (20);
    auto* again = dynamic_cast<ResultListComponent*> (list.getComponentForRowNumber (1));
    ASSERT_NE (again, nullptr);
    press (*again, left(), &again->getNameLabel());
    EXPECT_TRUE (testing_support::pumpUntil ([&] { return again->hasKeyboardFocus (false); }));

    testing_support::pumpMessages (100);
    savePng (x.captureScreen().getClippedImage (f.host.getScreenBounds()), "result-list-window.png");
    f.host.removeFromDesktop();
}
