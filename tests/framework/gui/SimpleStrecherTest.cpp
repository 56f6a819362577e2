/*
 * Checks how a strecher divides its length among rows and the 6-pixel bars between them, and how
 * it saves and restores the rows as XML. The saved state belongs to a host component that the
 * strecher reaches once it is added to it, so the tests set ids, rows, bounds and saved entries
 * first and add the strecher last. From then on, showing or hiding a row's component is enough to
 * change the layout and, with a component id, the saved entries. A positive size is in pixels, a
 * negative one is a share of the length: -0.2 of 500 is 100.
 */
#include "TestSupport.h"
#include "SimpleStrecher.h"
#include "UIStateSource.h"

namespace
{
    /** The editor above a strecher: it owns the saved panel state. */
    struct StateHost : juce::Component, UIStateSource
    {
        StateHost()                                      { setBounds (0, 0, 300, 800); }
        juce::XmlElement* getUIStateXml() override       { return &state; }

        juce::XmlElement state { "uistate" };
    };

    /** Search area (rigid 100), results (fill), preview (rigid 72), in a strecher of 500. */
    struct Browser
    {
        explicit Browser (const juce::String& id = {}, double previewSize = 72.0)
        {
            strecher.setComponentID (id);
            strecher.setBounds (0, 0, 200, 500);
            // The numbers are minimum, maximum and preferred size, and the flag marks the row that
            // fills what is left. Equal limits make a row rigid.
            strecher.addRow (search = new juce::Component ("search"), 100, 100, 100, false);
            strecher.addRow (results = new juce::Component ("results"), -0.1, -0.9, -0.5, true);
            strecher.addRow (preview = new juce::Component ("preview"), previewSize, previewSize, previewSize, false);
        }

        // Kept apart from the constructor so that a test can still set ids, bounds or saved rows,
        // which have to be there when the strecher meets its host.
        void place()   { host.addAndMakeVisible (strecher); }

        // Declared before the strecher and so destroyed after it: the state is still there while
        // the strecher goes.
        StateHost host;
        SimpleStrecher strecher;
        juce::Component* search = nullptr;
        juce::Component* results = nullptr;
        juce::Component* preview = nullptr;
    };

    /** "index:visible" of each saved row, in document order. */
    juce::String rowsOf (juce::XmlElement* state)
    {
        juce::StringArray rows;

        if (state != nullptr)
            for (auto* row : state->getChildWithTagNameIterator ("row"))
                rows.add (row->getStringAttribute ("index") + ":" + row->getStringAttribute ("visible"));

        return rows.joinIntoString (" ");
    }

    // Returns -99 when the row or its size is missing; no real size can equal it, since a share
    // goes down to -1 at most. Unlike rowsOf, it needs a state that is not null.
    double savedSize (juce::XmlElement* state, int index)
    {
        if (auto* row = state->getChildByAttribute ("index", juce::String (index)))
            return row->getDoubleAttribute ("size", -99.0);

        return -99.0;
    }
}

TEST (Strecher, TheFillRowTakesWhatRigidRowsAndBarsLeave)
{
    Browser b;
    b.place();

    // From the top: search 0 to 100, bar to 106, results to 422, bar to 428, preview to 500.
    EXPECT_EQ (b.search->getBounds(), juce::Rectangle<int> (0, 0, 200, 100));
    EXPECT_EQ (b.results->getBounds(), juce::Rectangle<int> (0, 106, 200, 316)) << "500 - (6 + 100) - (6 + 72)";
    EXPECT_EQ (b.preview->getBounds(), juce::Rectangle<int> (0, 428, 200, 72));

    ASSERT_EQ (b.strecher.getBars().size(), 2);

    for (auto* bar : b.strecher.getBars())
    {
        EXPECT_EQ (bar->getHeight(), 6);
        EXPECT_FALSE (bar->isEnabled()) << "beside a rigid row";
        bool self = true, children = true;
        bar->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_EQ (bar->getMouseCursor(), juce::MouseCursor::NormalCursor);
    }

    EXPECT_EQ (b.strecher.getBars()[0]->getY(), 100);
    EXPECT_FALSE (b.strecher.isRestored()) << "no component id, nothing restored";
}

TEST (Strecher, TheFillRowIsSizedFromResolvedSharesAndBarsBetweenFreeRowsMove)
{
    // A search area of a fifth of the length that may grow: its share is 100 of 500 pixels.
    SimpleStrecher strecher;
    StateHost host;
    strecher.setBounds (0, 0, 200, 500);
    juce::Component *area, *results, *preview;
    strecher.addRow (area = new juce::Component(), 50, 400, -0.2, false);
    // The preferred -0.5 would be 250 pixels, but a fill row takes the rest: 500 - (100 + 6) - (72
    // + 6) = 316.
    strecher.addRow (results = new juce::Component(), 50, 400, -0.5, true);
    strecher.addRow (preview = new juce::Component(), 72, 72, 72, false);
    host.addAndMakeVisible (strecher);

    EXPECT_EQ (area->getHeight(), 100);
    EXPECT_EQ (results->getHeight(), 316) << "from the share's 100 pixels, not from -0.2";
    EXPECT_EQ (preview->getHeight(), 72);

    ASSERT_EQ (strecher.getBars().size(), 2);
    EXPECT_TRUE (strecher.getBars()[0]->isEnabled()) << "between two rows that may change";
    bool self = false, children = false;
    strecher.getBars()[0]->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_FALSE (strecher.getBars()[1]->isEnabled());
}

TEST (Strecher, HidingARowBeforeTheRestoreGivesItsLengthToTheFillRow)
{
    Browser b;
    b.place();

    // Without a component id the strecher does not count as restored, so it keeps its 500 pixels
    // and the results get 316 + 72 + 6 = 394.
    b.preview->setVisible (false);
    EXPECT_EQ (b.strecher.getBars().size(), 1) << "its bar goes with it";
    EXPECT_EQ (b.strecher.getHeight(), 500);
    EXPECT_EQ (b.results->getBounds(), juce::Rectangle<int> (0, 106, 200, 394));

    b.preview->setVisible (true);
    EXPECT_EQ (b.results->getHeight(), 316);
    EXPECT_EQ (b.strecher.getBars().size(), 2);
}

TEST (Strecher, AfterTheRestoreHidingARowShrinksTheStrecherByTheRowAndABar)
{
    Browser b ("Browser");
    b.place();
    // Whether the strecher is restored decides who gives up the length: from here on it shrinks
    // itself instead of letting the fill row grow.
    ASSERT_TRUE (b.strecher.isRestored());

    b.preview->setVisible (false);
    EXPECT_EQ (b.strecher.getHeight(), 500 - 72 - 6);
    EXPECT_EQ (b.results->getHeight(), 316) << "the other rows keep their sizes";
    EXPECT_EQ (b.strecher.getBars().size(), 1);

    b.preview->setVisible (true);
    EXPECT_EQ (b.strecher.getHeight(), 500);
    EXPECT_EQ (b.preview->getBounds(), juce::Rectangle<int> (0, 428, 200, 72));

    // The visibility was saved with the row.
    b.preview->setVisible (false);
    EXPECT_EQ (rowsOf (b.host.getStateElement ("Browser")), "2:0 1:1 0:1");
    // The hidden row keeps its size of 72 in the saved state, so showing it later can bring it
    // back at that size.
    EXPECT_EQ (savedSize (b.host.getStateElement ("Browser"), 2), 72.0);
}

TEST (Strecher, RowsAreSavedLastFirstAndOnlyWithAComponentId)
{
    Browser b ("Browser");
    b.place();

    ASSERT_EQ (b.host.state.getNumChildElements(), 1);
    auto* state = b.host.state.getChildElement (0);
    EXPECT_EQ (state->getStringAttribute ("id"), "Browser");
    EXPECT_EQ (rowsOf (state), "2:1 1:1 0:1");
    EXPECT_EQ (savedSize (state, 0), 100.0);
    // The fill row is saved as a negative share, 316 of 500 pixels as -0.632; the rigid rows are
    // saved in pixels.
    EXPECT_NEAR (savedSize (state, 1), -316.0 / 500.0, 1.0e-12) << "the fill row keeps its share";
    EXPECT_EQ (savedSize (state, 2), 72.0);

    // A row component with an id of its own also gets its visibility saved under that id.
    Browser withIds ("Browser");
    withIds.preview->setComponentID ("KestreloPreview");
    withIds.place();
    withIds.preview->setVisible (false);
    EXPECT_EQ (withIds.host.getStateElement ("KestreloPreview")->getStringAttribute ("visible"), "0");

    // Without an id nothing is written and nothing counts as restored.
    Browser anonymous;
    anonymous.place();
    anonymous.preview->setVisible (false);
    EXPECT_EQ (anonymous.host.state.getNumChildElements(), 0);
    EXPECT_FALSE (anonymous.strecher.isRestored());
}

TEST (Strecher, ARestoreTakesSavedRowsWithinTheirLimitsAndIgnoresTheRest)
{
    StateHost host;
    auto* state = host.getStateElement ("Browser");

    // The values are passed as text, so that malformed entries can be written too.
    const auto addRow = [state] (const char* index, const char* size, const char* visible)
    {
        auto* row = state->createNewChildElement ("row");
        row->setAttribute ("index", index);
        row->setAttribute ("size", size);
        row->setAttribute ("visible", visible);
    };

    addRow ("0", "150", "1");       // a free row: within its limits, taken
    addRow ("2", "nan", "1");       // not a number: the size stays
    addRow ("2", "inf", "1");
    addRow ("1", "-0.9", "0");      // the fill row: ignored
    addRow ("3", "10", "0");        // no such row
    addRow ("-1", "10", "0");
    addRow ("99999999999", "10", "0");
    // Read as an integer by JUCE, "x" gives 0, the index of the search row. Were it accepted, the
    // size of 10 would displace the 150 expected below.
    addRow ("x", "10", "0");

    SimpleStrecher strecher;
    strecher.setComponentID ("Browser");
    strecher.setBounds (0, 0, 200, 500);
    juce::Component *search, *results, *preview;
    strecher.addRow (search = new juce::Component(), 50, 200, 100, false);
    strecher.addRow (results = new juce::Component(), -0.1, -0.9, -0.5, true);
    strecher.addRow (preview = new juce::Component(), 72, 72, 72, false);
    host.addAndMakeVisible (strecher);

    EXPECT_TRUE (strecher.isRestored());
    EXPECT_TRUE (results->isVisible());
    EXPECT_TRUE (preview->isVisible());
    EXPECT_EQ (search->getHeight(), 150);
    EXPECT_EQ (preview->getHeight(), 72);
    EXPECT_EQ (results->getHeight(), 500 - 156 - 78);

    // A size far beyond the row's maximum is taken as the maximum.
    StateHost other;
    auto* huge = other.getStateElement ("Browser")->createNewChildElement ("row");
    huge->setAttribute ("index", 0);
    huge->setAttribute ("size", "1e9");
    SimpleStrecher second;
    second.setComponentID ("Browser");
    second.setBounds (0, 0, 200, 500);
    juce::Component* grown;
    second.addRow (grown = new juce::Component(), 50, 200, 100, false);
    second.addRow (new juce::Component(), -0.1, -0.9, -0.5, true);
    other.addAndMakeVisible (second);
    EXPECT_EQ (grown->getHeight(), 200);
    EXPECT_DOUBLE_EQ (second.getRow (0)->size, 200.0);

    struct Case { double saved; double restored; };
    const Case limits[] = {
        { 1.0e9, 200.0 },                  // above the maximum
        { 10.0, 50.0 },                    // below the minimum
        { -0.3, -0.3 },                    // a share is compared in pixels of the length: 150
        { -0.9, -0.4 },                    // 450 pixels is above 200 of 500
        { std::numeric_limits<double>::quiet_NaN(), 100.0 },
        { -std::numeric_limits<double>::infinity(), 100.0 },
    };

    auto* row = strecher.getRow (0);
    // The restore left this row at 150; it goes back to 100, the result expected for the two
    // values that are not finite.
    row->size = 100.0;

    // The result stays in the unit given: -0.9 of 500 is 450 pixels, which is cut to 200 and
    // returned as -200 / 500 = -0.4.
    for (auto& c : limits)
        EXPECT_DOUBLE_EQ (row->limitSize (c.saved, 500), c.restored) << c.saved;

    EXPECT_DOUBLE_EQ (row->limitSize (-0.9, 0), -0.9) << "without a length, limits of the other kind cannot be compared";
    EXPECT_DOUBLE_EQ (row->limitSize (-7.0, 0), -1.0) << "a share is never more than the whole";
}

TEST (Strecher, ARestoredHiddenRowAndALayoutWithoutSize)
{
    Browser b ("Browser");
    auto* saved = b.host.getStateElement ("Browser")->createNewChildElement ("row");
    saved->setAttribute ("index", 2);
    saved->setAttribute ("size", 72);
    saved->setAttribute ("visible", 0);

    // With no length there is nothing to divide: the restore already hides the row, but making the
    // bars waits until the strecher gets a size.
    b.strecher.setSize (0, 0);
    b.place();

    EXPECT_TRUE (b.strecher.isRestored());
    EXPECT_FALSE (b.preview->isVisible());
    EXPECT_TRUE (b.strecher.isDirty()) << "no size yet: only marked for the next layout";
    EXPECT_TRUE (b.strecher.getBars().isEmpty());

    // Setting the bounds runs the layout that was put off: 428 - (100 + 6) = 322 for the results,
    // with one bar, as the preview stays hidden.
    b.strecher.setBounds (0, 0, 200, 428);
    EXPECT_FALSE (b.strecher.isDirty());
    EXPECT_EQ (b.strecher.getBars().size(), 1);
    EXPECT_EQ (b.results->getBounds(), juce::Rectangle<int> (0, 106, 200, 322));
}
