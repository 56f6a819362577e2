/*
 * Checks a label that shows an object's name and writes edits back to it. A rename of the object
 * reaches the label through a change message, which the tests dispatch by hand, while an edit runs
 * from the label's text editor to the object's setName. A counter in the test object shows that
 * these two directions do not set each other off. The other tests destroy the object under an open
 * editor, give the label a different broadcaster and let a rename request open the editor.
 */
#include <gtest/gtest.h>
#include <JuceHeader.h>
#include "NamableObjectLabel.h"

namespace
{
    /** A namable object that counts its renames. */
    struct Named : SimpleNamableObject
    {
        explicit Named (const juce::String& n) : SimpleNamableObject (n) {}
        // Counts every call that arrives here, also one that sets the same name again, so a
        // needless rename by the label would show. Overriding one overload hides the others, which
        // the using-declaration brings back for calls with a name alone.
        void setName (const juce::String& n, bool force) override   { ++renames; SimpleNamableObject::setName (n, force); }
        using SimpleNamableObject::setName;
        int renames = 0;
    };

    /** Types text into the label's editor and commits it, as a user would. */
    void typeInto (juce::Label& label, const juce::String& text)
    {
        label.showEditor();
        // A failed ASSERT leaves only this helper, not the test that called it. It is here to keep
        // the next line from using a null editor.
        ASSERT_NE (label.getCurrentTextEditor(), nullptr);
        label.getCurrentTextEditor()->setText (text, false);
        // The argument says whether to discard the text, so false commits it.
        label.hideEditor (false);
    }
}

TEST (NameLabel, ShowsTheNameAndEditsOnDoubleClickUnlessReadOnly)
{
    Named object ("kick");
    NamableObjectLabel label (&object);

    EXPECT_EQ (label.getName(), "name");
    EXPECT_EQ (label.getText(), "kick");
    EXPECT_TRUE (label.isEditableOnDoubleClick());
    EXPECT_FALSE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());

    object.setNameReadOnly (true);
    object.dispatchPendingMessages();
    EXPECT_FALSE (label.isEditableOnDoubleClick()) << "a read-only name opens no editor";

    object.setNameReadOnly (false);
    object.setName ("snare");
    object.dispatchPendingMessages();
    EXPECT_TRUE (label.isEditableOnDoubleClick());
    EXPECT_EQ (label.getText(), "snare") << "a rename of the object shows";
}

TEST (NameLabel, AnEditRenamesTheObjectOnce)
{
    Named object ("kick");
    NamableObjectLabel label (&object);

    typeInto (label, "bass drum");
    EXPECT_EQ (object.getName(), "bass drum");
    EXPECT_EQ (object.renames, 1);

    // The rename has left a change message that now comes back to the label. If the label answered
    // it with another setName, the count would rise to 2.
    object.dispatchPendingMessages();
    EXPECT_EQ (object.renames, 1) << "the object's change message finds the text equal";
    EXPECT_EQ (label.getText(), "bass drum");
}

TEST (NameLabel, OutlivesItsObjectSafely)
{
    auto object = std::make_unique<Named> ("tag");
    auto label = std::make_unique<NamableObjectLabel> (object.get());

    // The editor is open while the object goes (a grid rebuild remakes the tags).
    label->showEditor();
    ASSERT_NE (label->getCurrentTextEditor(), nullptr);
    label->getCurrentTextEditor()->setText ("typed late", false);
    // The text is typed but not yet committed, so the hideEditor call below has to commit it with
    // no object left to rename.
    object.reset();

    label->hideEditor (false);
    EXPECT_EQ (label->getObject(), nullptr);
    EXPECT_EQ (label->getText(), "typed late") << "the edit stays in the label and goes nowhere";

    // Refreshing, editing and showing again each reach for the object, and each has to cope with
    // its absence.
    label->refresh();
    typeInto (*label, "again");
    label->setVisible (false);
    label->setVisible (true);
    label.reset();
}

TEST (NameLabel, GivenBroadcasterIsTheOneThatRefreshes)
{
    Named object ("first");
    juce::ChangeBroadcaster own;
    NamableObjectLabel label (&object, &own);

    object.setName ("second");
    // The object's own message is delivered here, so the unchanged text shows that the label is
    // not registered with the object rather than that the message is still pending.
    object.dispatchPendingMessages();
    EXPECT_EQ (label.getText(), "first") << "the label listens to its own broadcaster, not to the object's";

    own.sendSynchronousChangeMessage();
    EXPECT_EQ (label.getText(), "second") << "the given broadcaster's message refreshes";

    typeInto (label, "third");
    EXPECT_EQ (object.getName(), "third") << "edits still reach the object";
}

TEST (NameLabel, RenameRequestOpensTheEditorOnceShown)
{
    Named object ("new item");
    // Set before the label exists. The label acts on it when it becomes visible, not while it is
    // being built.
    object.setRenameRequested (true);

    NamableObjectLabel label (&object);
    label.setSize (120, 24);
    label.setVisible (false);
    EXPECT_EQ (label.getCurrentTextEditor(), nullptr);

    label.setVisible (true);
    ASSERT_NE (label.getCurrentTextEditor(), nullptr) << "a newly made object can be named straight away";
    EXPECT_EQ (label.getCurrentTextEditor()->getBounds(), label.getLocalBounds()) << "the editor fills the label";
    EXPECT_FALSE (object.isRenameRequested()) << "the label cleared the request";

    // Closes the editor without taking its text, so that hiding and showing the label again starts
    // with no editor open. A request that had not been cleared would open it a second time.
    label.hideEditor (true);
    label.setVisible (false);
    label.setVisible (true);
    EXPECT_EQ (label.getCurrentTextEditor(), nullptr) << "only the first label shown opens its editor";
}
