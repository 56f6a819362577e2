// Quick editor windows: the program-wide list, bringing an owner's window to front, owners
// closing their windows, contents deleted from outside. The windows are real desktop windows,
// so these tests need a display (ctest runs them under Xvfb).

#include "TestSupport.h"
#include "QuickEditorWindow.h"
#include "NamedObject.h"
#include "SliderTestSupport.h"
#include "LayoutTestSupport.h"

namespace
{
    // Stands in for whatever a quick editor edits: tests pass its address as the key to its
    // windows, and its name supplies the window title.
    struct Owner : SimpleNamableObject
    {
        explicit Owner (const juce::String& name) : SimpleNamableObject (name) {}
    };

    /** A content that counts its deletions in a counter that outlives it. */
    struct CountedContent : juce::Component
    {
        // The counter is taken by reference and must outlive the content. Without a size the
        // content stays 0 x 0, which lets a test see the size the window falls back to.
        explicit CountedContent (int& deletionCounter, int w = 0, int h = 0) : deletions (deletionCounter)
        {
            setSize (w, h);
        }

        // Runs whether the window or a test deletes the content, so a content that is still alive
        // leaves the count short.
        ~CountedContent() override                        { ++deletions; }

        void paint (juce::Graphics& g) override
        {
            g.fillAll (juce::Colours::darkslateblue);
            g.setColour (juce::Colours::white);
            g.drawRect (getLocalBounds(), 2);
        }

        // A reference rather than a copy, because the tests read the count after the content has
        // gone.
        int& deletions;
    };

    // Without a display JUCE has no primary display and returns null. The tests ask this first and
    // skip themselves in their own bodies, since GTEST_SKIP only returns from the function it
    // stands in.
    bool haveDisplay()
    {
        return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }
}

TEST (QuickEditorWindow, OpensAFloatingAlwaysOnTopWindowTitledWithItsOwnerAndSizedToItsContent)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    int deletions = 0;
    Owner owner ("delay");
    // Handed over as a raw pointer: the window takes ownership, so the test must not delete it or
    // touch it after the window closes.
    auto* content = new CountedContent (deletions);   // 0 x 0: opens at 100 x 100

    auto* window = QuickEditorWindow::openFor (&owner, content, nullptr);

    ASSERT_NE (window, nullptr);
    EXPECT_EQ (content->getWidth(), 100);
    EXPECT_EQ (content->getHeight(), 100);
    EXPECT_EQ (window->getContentComponent(), content);
    EXPECT_EQ (window->getName(), "delay");
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isAlwaysOnTop());
    EXPECT_FALSE (window->isVisible()) << "a window without a slot provider waits on the desktop";
    EXPECT_TRUE (window->isResizable());
    // The outer size is the content's 100 plus the border on both sides. The border is read from
    // the window because its thickness is not fixed here.
    EXPECT_EQ (window->getWidth(), 100 + window->getContentComponentBorder().getLeftAndRight());
    EXPECT_EQ (window->getHeight(), 100 + window->getContentComponentBorder().getTopAndBottom());
    // -1 means that no result has been set yet.
    EXPECT_EQ (window->getResult(), -1);

    ASSERT_TRUE (QuickEditorWindow::bringToFront (&owner));
    EXPECT_TRUE (window->isVisible());
    // Being shown on the desktop can take a while after the window is made visible, so messages
    // are pumped until it happens.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return window->isShowing(); }));
    testing_support::pumpMessages (200);
    slider_testing::savePng (window->createComponentSnapshot (window->getLocalBounds()), "quick-editor-window.png");

    owner.setName ("long delay");
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return window->getName() == "long delay"; }))
        << "renaming the owner renames the window";

    // The affixes are set before the next renaming, so the check proves that they are wrapped
    // around the new name too: "echo" becomes "[echo]".
    window->setTitleAffixes ("[", "]");
    owner.setName ("echo");
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return window->getName() == "[echo]"; }));

    // Closing takes effect before the call returns: the list and the counter are checked next
    // without pumping messages. From here on window and content are dangling pointers.
    closeQuickEditorsOf (&owner);
    EXPECT_TRUE (QuickEditorWindow::getOpenWindows().isEmpty());
    EXPECT_EQ (deletions, 1) << "the window deletes its content";
}

TEST (QuickEditorWindow, InsideAnEditorWithSlotsItOpensVisibleAndCentredInTheEditor)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    LayoutStore store;
    layout_test::Editor editor (store, 400, 300);
    // Declared after the editor, so it is destroyed first and leaves its parent while that still
    // exists.
    juce::Component clicked;
    editor.content.addAndMakeVisible (clicked);
    clicked.setBounds (10, 10, 20, 20);

    int deletions = 0;
    Owner owner ("filter");
    auto* window = QuickEditorWindow::openFor (&owner, new CountedContent (deletions, 140, 90), &clicked);

    EXPECT_EQ (window->getParentComponent(), &editor);
    EXPECT_FALSE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    // Both centres are in the editor's coordinates, here (200, 150) for 400 x 300. The clicked
    // component is centred at (20, 20) in its parent, so the window does not follow the click.
    EXPECT_EQ (window->getBounds().getCentre(), editor.getLocalBounds().getCentre());
    EXPECT_EQ (window->getContentComponent()->getWidth(), 140);

    closeQuickEditorsOf (&owner);
    // The window is already deleted. Its address is only compared with the editor's children,
    // never dereferenced.
    EXPECT_EQ (editor.getIndexOfChildComponent (window), -1);
    EXPECT_EQ (deletions, 1);
}

TEST (QuickEditorWindow, TheListKeepsEveryWindowAndBringsAnOwnersNewestToFront)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    int deletions = 0;
    Owner first ("first"), second ("second"), stranger ("stranger");

    auto* a = QuickEditorWindow::openFor (&first, new CountedContent (deletions, 120, 80), nullptr);
    auto* b = QuickEditorWindow::openFor (&second, new CountedContent (deletions, 120, 80), nullptr);
    auto* c = QuickEditorWindow::openFor (&first, new CountedContent (deletions, 60, 40), nullptr);

    // The whole list runs in the order of opening, while the windows of one owner come newest
    // first: a, b, c against c, a.
    EXPECT_EQ (QuickEditorWindow::getOpenWindows(), (juce::Array<QuickEditorWindow*> { a, b, c }))
        << "a second openFor for one owner opens a second window";
    EXPECT_EQ (QuickEditorWindow::getWindowsOf (&first), (juce::Array<QuickEditorWindow*> { c, a }));

    // An owner without windows yields false, which lets a caller tell that it has to open one.
    EXPECT_FALSE (QuickEditorWindow::bringToFront (&stranger));
    ASSERT_TRUE (QuickEditorWindow::bringToFront (&first));
    EXPECT_TRUE (c->isVisible()) << "the newest window of the owner comes to front";
    EXPECT_FALSE (a->isVisible());
    EXPECT_FALSE (b->isVisible());

    // Any pointer to the owner finds its windows: here through one of its bases.
    NamableObject* asBase = &first;
    closeQuickEditorsOf (asBase);
    EXPECT_EQ (QuickEditorWindow::getOpenWindows(), (juce::Array<QuickEditorWindow*> { b }));
    // The contents of a and c; b belongs to the second owner and stays open.
    EXPECT_EQ (deletions, 2);

    closeQuickEditorsOf (&first);   // nothing left of it: nothing happens
    EXPECT_EQ (QuickEditorWindow::getOpenWindows().size(), 1);

    // The list is shared by the whole program, so a window left open here would upset the later
    // tests that expect it to be empty.
    closeQuickEditorsOf (&second);
    EXPECT_EQ (deletions, 3);
}

TEST (QuickEditorWindow, AContentDeletedFromOutsideClosesItsWindowOnce)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    int deletions = 0;
    Owner owner ("chain");
    auto* content = new CountedContent (deletions, 80, 60);
    auto* window = QuickEditorWindow::openFor (&owner, content, nullptr);
    QuickEditorWindow::openFor (&owner, new CountedContent (deletions, 80, 60), nullptr);
    Owner other ("other");
    QuickEditorWindow::openFor (&other, new CountedContent (deletions, 80, 60), nullptr);

    // Becomes null when the window is deleted, whereas the plain pointer would be left dangling
    // and could not be checked.
    juce::Component::SafePointer<QuickEditorWindow> watched (window);
    // The window owns this content but has to notice that it went, and must not delete it a second
    // time while closing.
    delete content;

    EXPECT_EQ (watched.getComponent(), nullptr);
    EXPECT_EQ (QuickEditorWindow::getWindowsOf (&owner).size(), 0) << "every window of that owner closes";
    EXPECT_EQ (QuickEditorWindow::getWindowsOf (&other).size(), 1);
    EXPECT_EQ (deletions, 2) << "the deleted content once, the other window's content once";

    closeQuickEditorsOf (&other);
    EXPECT_EQ (deletions, 3);
}

TEST (QuickEditorWindow, AnAlertContentsButtonsSetTheResultAndLeaveTheWindowOpen)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    Owner owner ("question");
    auto* alert = new juce::AlertWindow ("Replace?", "The file exists.", juce::MessageBoxIconType::NoIcon);
    // The values 7 and 8 differ from each other and from the initial -1, so the result tells which
    // button was clicked.
    alert->addButton ("yes", 7);
    alert->addButton ("no", 8);
    alert->setSize (240, 120);

    auto* window = QuickEditorWindow::open (&owner, alert, nullptr, "question");
    ASSERT_EQ (window->getResult(), -1);

    juce::Button* no = nullptr;

    // addButton returns nothing, so the button is looked up by its text among the alert's
    // children. The cast passes over children that are not buttons.
    for (auto* child : alert->getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == "no")
            no = button;

    ASSERT_NE (no, nullptr);
    // triggerClick posts a message instead of clicking at once, so the result can only arrive
    // while messages are pumped.
    no->triggerClick();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return window->getResult() == 8; }));
    EXPECT_EQ (QuickEditorWindow::getWindowsOf (&owner).size(), 1);

    closeQuickEditorsOf (&owner);
    EXPECT_TRUE (QuickEditorWindow::getOpenWindows().isEmpty());
}

TEST (QuickEditorWindow, WindowsLeftOpenAreDeletedAtShutDown)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    int deletions = 0;
    Owner owner ("left open");
    QuickEditorWindow::openFor (&owner, new CountedContent (deletions, 50, 50), nullptr);
    QuickEditorWindow::openFor (&owner, new CountedContent (deletions, 50, 50), nullptr);

    // Deletes every object registered for deletion at shutdown, as JUCE does when it closes down.
    // The owner is still alive, so it is not the owner that closes the windows here.
    juce::DeletedAtShutdown::deleteAll();

    EXPECT_EQ (deletions, 2);
    EXPECT_TRUE (QuickEditorWindow::getOpenWindows().isEmpty());
}

//==============================================================================
#include "RoutingNode.h"

namespace
{
    struct EditedNode : RoutingNode
    {
        EditedNode() : RoutingNode (juce::Uuid()) {}
        void render() override {}

        // Builds a new component at each call and counts the calls, so a test can see whether an
        // editor was made needlessly for a window that is already open.
        juce::Component* createQuickEditor() override
        {
            ++editorsMade;
            auto* c = new juce::Component();
            c->setSize (150, 90);
            return c;
        }

        int editorsMade = 0;
    };
}

TEST (QuickEditorWindow, ARoutingNodeOpensOneWindowAndClosesItWhenItMovesOrGoes)
{
    if (! haveDisplay())
        GTEST_SKIP() << "needs a display";

    auto node = std::make_unique<EditedNode>();
    node->setName ("router");
    juce::Component clicked;
    clicked.setSize (20, 20);

    const juce::Point<float> at (5, 5);
    // The handler is called directly with a click count of 2, so no real mouse input is needed.
    node->mouseDoubleClick (slider_testing::mouseEvent (clicked, at, at, juce::ModifierKeys::leftButtonModifier, 2));
    node->mouseDoubleClick (slider_testing::mouseEvent (clicked, at, at, juce::ModifierKeys::leftButtonModifier, 2));

    ASSERT_EQ (QuickEditorWindow::getWindowsOf (node.get()).size(), 1) << "the second double click brings the first window to front";
    EXPECT_EQ (node->editorsMade, 1);
    EXPECT_EQ (QuickEditorWindow::getWindowsOf (node.get()).getFirst()->getName(), "router");
    EXPECT_TRUE (QuickEditorWindow::getWindowsOf (node.get()).getFirst()->isVisible());

    node->ownerListChanged (nullptr);
    EXPECT_TRUE (QuickEditorWindow::getOpenWindows().isEmpty()) << "a node placed outside a group closes its windows";

    // Showing works again after the windows were closed, and the second call once more reuses the
    // first one's window.
    node->showQuickEditor (&clicked);
    node->showQuickEditor (&clicked);
    ASSERT_EQ (QuickEditorWindow::getOpenWindows().size(), 1);

    // The whole list is checked afterwards, because the node no longer exists to be asked for by
    // its address.
    node.reset();
    EXPECT_TRUE (QuickEditorWindow::getOpenWindows().isEmpty()) << "a deleted node closes its windows";
}
