/*
 * Checks how parameters are written to XML and read back in two forms: a "parameter" element found
 * by its name attribute, and an element whose tag is built from the parameter's own name. Lists
 * gather the first form in a "parameters" group. The last tests cover the undoable value change
 * and access to a list by index and name. Most tests restore a parameter from literal or freshly
 * written XML and compare the values exactly; where the history argument is null, nothing is
 * recorded for undo.
 */
#include "ParameterTestSupport.h"
#include "ParameterList.h"
#include "SimpleParameter.h"
#include "OnOffParameter.h"
#include "SteppedParameter.h"
#include "DBParameter.h"
#include "UndoableParameterChange.h"
#include "XmlNumber.h"

using namespace parameter_testing;

namespace
{
    juce::XmlElement parameterElement (const juce::String& name, const juce::String& value)
    {
        juce::XmlElement e ("parameter");
        e.setAttribute ("name", name);
        e.setAttribute ("value", value);
        return e;
    }

    /** A list of three parameters a, b, c that logs the order in which they change. */
    struct ThreeParameterList
    {
        ThreeParameterList()
        {
            list.setName ("pluginParameters");

            for (auto* name : { "a", "b", "c" })
            {
                auto* p = list.addParameter (new SimpleParameter (name, 0.0, 1.0, 0.0));
                listeners.add (new RecordingListener (name, &log));
                p->addListener (listeners.getLast());
            }
        }

        // Members are destroyed in reverse order, so the list goes first, while the listeners
        // registered with its parameters, and the log those listeners point to, still exist. Keep
        // the list last.
        std::vector<std::string> log;
        juce::OwnedArray<RecordingListener> listeners;
        ParameterList list;
    };
}

//==============================================================================
TEST (ParameterListForm, ElementCarriesNameValueAndAnEmptyModulationsChild)
{
    SimpleParameter helpDelay ("helpDelay", 0, 2, 0.2);
    auto e = helpDelay.createParameterXml ({}, 0);

    EXPECT_EQ (e->getTagName(), "parameter");
    ASSERT_EQ (e->getNumAttributes(), 2);
    EXPECT_EQ (e->getAttributeName (0), "name");
    EXPECT_EQ (e->getAttributeValue (0), "helpDelay");
    EXPECT_EQ (e->getAttributeName (1), "value");
    // 0.2 has no exact double; the nearest one is about 0.2000000000000000111. Writing that many
    // digits lets the reader arrive at the same double again.
    EXPECT_EQ (e->getAttributeValue (1), "0.2000000000000000111");
    ASSERT_EQ (e->getNumChildElements(), 1);
    EXPECT_EQ (e->getFirstChildElement()->getTagName(), "modulations");
    EXPECT_EQ (e->getFirstChildElement()->getNumChildElements(), 0);
    EXPECT_EQ (e->getFirstChildElement()->getNumAttributes(), 0);

    // Whole values are written without a decimal point, and a negative one keeps its sign. The
    // first argument of createParameterXml is appended to the name, so "vol" with "Left" is stored
    // as "volLeft".
    SteppedParameter rows ("rows", 50, 15);
    DBParameter vol ("vol", -48, 12, -6);
    EXPECT_EQ (rows.createParameterXml ({}, 0)->getStringAttribute ("value"), "15");
    EXPECT_EQ (vol.createParameterXml ({}, 0)->getStringAttribute ("value"), "-6");
    EXPECT_EQ (vol.createParameterXml ("Left", 0)->getStringAttribute ("name"), "volLeft");
}

TEST (ParameterListForm, ValuesSurviveASaveExactly)
{
    // All of these lie within -48 to 12, so clamping can't alter them. 0.1 + 0.2 is the double
    // just above 0.3, and the last value is the neighbour of the lower limit -48; text with too
    // few digits would turn each into a different number. 1e-300 needs an exponent to be written
    // and read.
    for (double v : { 0.2, 0.1 + 0.2, 1.0 / 3.0, 1e-300, 0.7071067811865476, -47.999999999999993 })
    {
        SimpleParameter out ("x", -48.0, 12.0, 0.0), in ("x", -48.0, 12.0, 0.0);
        out.setValue (v, nullptr);
        juce::XmlElement parent ("state");
        out.addToParameterXml (parent, 0, {});

        // Through text, as a saved file would be.
        auto reread = juce::parseXML (parent.toString());
        ASSERT_NE (reread, nullptr);
        in.restoreFromParameterXml (*reread, 0, nullptr, {});
        EXPECT_EQ (in.getValue(), v) << xmlNumberText (v);
    }
}

// The group holds the parameters in reverse of their index order: a, b, c are stored as c, b, a.
// Anything that reads saved children by position depends on this order.
TEST (ParameterListForm, ListWritesAndReadsLastToFirst)
{
    ThreeParameterList source;
    source.list.getParameter (0)->setValue (0.1, nullptr);
    source.list.getParameter (1)->setValue (0.2, nullptr);
    source.list.getParameter (2)->setValue (0.3, nullptr);

    juce::XmlElement root ("root");
    source.list.addToXml (root, 0);

    auto* group = root.getChildByName ("parameters");
    ASSERT_NE (group, nullptr);
    EXPECT_EQ (group->getStringAttribute ("name"), "pluginParameters");
    ASSERT_EQ (group->getNumChildElements(), 3);
    EXPECT_EQ (group->getChildElement (0)->getStringAttribute ("name"), "c");
    EXPECT_EQ (group->getChildElement (1)->getStringAttribute ("name"), "b");
    EXPECT_EQ (group->getChildElement (2)->getStringAttribute ("name"), "a");

    ThreeParameterList target;
    target.list.restoreFromXml (root, 0, nullptr);
    // The target starts with 0 everywhere, so each stored value is a real change and each listener
    // logs its name once. A stored 0 would have left its name out of the log.
    EXPECT_EQ (target.log, (std::vector<std::string> { "c", "b", "a" }));
    EXPECT_EQ (target.list.getParameter (0)->getValue(), 0.1);
    EXPECT_EQ (target.list.getParameter (1)->getValue(), 0.2);
    EXPECT_EQ (target.list.getParameter (2)->getValue(), 0.3);
}

TEST (ParameterListForm, EmptyHostListWritesOneEmptyElement)
{
    ParameterList list;
    list.setName ("pluginParameters");
    juce::XmlElement root ("Kestrelo");
    // An empty list still writes its group, so a reader finds an element with the list's name and
    // no children.
    list.addToXml (root, 0);

    ASSERT_EQ (root.getNumChildElements(), 1);
    auto* e = root.getFirstChildElement();
    EXPECT_EQ (e->getTagName(), "parameters");
    EXPECT_EQ (e->getNumAttributes(), 1);
    EXPECT_EQ (e->getStringAttribute ("name"), "pluginParameters");
    EXPECT_EQ (e->getNumChildElements(), 0);
}

// A group is accepted if it carries the list's name or no name at all. In the first case the group
// called "other" is passed over although it comes first and holds an "a", so the result is 0.2 and
// not 0.1. The parameters may also stand directly under the element. In the last case 0.0 is the
// value from construction, which shows that nothing was read.
TEST (ParameterListForm, ListChoosesItsGroup)
{
    struct Case { const char* what; const char* xml; double expected; };
    const Case cases[] = {
        { "first group has another name, second has none",
          "<root><parameters name='other'><parameter name='a' value='0.1'/></parameters>"
          "<parameters><parameter name='a' value='0.2'/></parameters></root>", 0.2 },
        { "the group named like the list",
          "<root><parameters name='pluginParameters'><parameter name='a' value='0.3'/></parameters></root>", 0.3 },
        { "no group: parameters among the element's children",
          "<root><parameter name='a' value='0.4'/></root>", 0.4 },
        { "only a group of another name: nothing found",
          "<root><parameters name='other'><parameter name='a' value='0.5'/></parameters></root>", 0.0 },
    };

    for (const auto& c : cases)
    {
        ThreeParameterList target;
        auto root = juce::parseXML (c.xml);
        ASSERT_NE (root, nullptr) << c.what;
        target.list.restoreFromXml (*root, 0, nullptr);
        EXPECT_EQ (target.list.getParameter (0)->getValue(), c.expected) << c.what;
    }
}

TEST (ParameterListForm, FindingTheParametersElement)
{
    SimpleParameter p ("quality", 0, 1, 0);
    struct Case { const char* what; const char* xml; const char* found; };
    // The tag of the element passed in decides the rule. A "parameter" element is compared itself,
    // ignoring case. In a "parameters" group, whatever its case, a child of any tag matches, but
    // only by exact name. Under any other parent, only children tagged "parameter" in any case are
    // considered, so "other" is skipped in the last case although its name fits.
    const Case cases[] = {
        { "the element itself, name ignoring case", "<parameter name='QUALITY' value='1'/>", "self" },
        { "the element itself with another name",   "<parameter name='other' value='1'/>", "" },
        { "a group: any tag, exact name",            "<Parameters><thing name='quality'/></Parameters>", "thing" },
        { "a group: the name must match exactly",    "<parameters><parameter name='Quality'/></parameters>", "" },
        { "a parent: parameter tag ignoring case",   "<root><other name='quality'/><PARAMETER name='quality'/></root>", "PARAMETER" },
    };

    for (const auto& c : cases)
    {
        auto root = juce::parseXML (c.xml);
        ASSERT_NE (root, nullptr);
        // The result points into the tree owned by root, so it can only be used while root is
        // alive.
        auto* found = p.findParameterElement (*root, {});
        const juce::String expected (c.found);

        if (expected.isEmpty())
            EXPECT_EQ (found, nullptr) << c.what;
        else if (expected == "self")
            EXPECT_EQ (found, root.get()) << c.what;
        else
            EXPECT_TRUE (found != nullptr && found->getTagName() == expected) << c.what;
    }
}

TEST (ParameterListForm, ReadingRules)
{
    struct Case { const char* what; const char* xml; double before, after; };
    // An attribute with the parameter's own name wins over "value", which is why 1.5 is read and
    // not 0.1. Finite numbers are then clamped to the range 0 to 2: 5 becomes 2 and -1e308 becomes
    // 0. A missing or unreadable number counts as 0 and so overwrites the current value, whereas
    // nan and infinity leave it alone.
    const Case cases[] = {
        { "no value attribute sets 0",                "<parameter name='helpDelay'/>", 0.5, 0.0 },
        { "an attribute named like the parameter",   "<parameter name='helpDelay' helpDelay='1.5' value='0.1'/>", 0.5, 1.5 },
        { "a value above the range takes the maximum", "<parameter name='helpDelay' value='5'/>", 0.5, 2.0 },
        { "a value below the range takes the minimum", "<parameter name='helpDelay' value='-1e308'/>", 0.5, 0.0 },
        { "a huge value takes the maximum",          "<parameter name='helpDelay' value='1e308'/>", 0.5, 2.0 },
        { "nan keeps the current value",             "<parameter name='helpDelay' value='nan'/>", 0.5, 0.5 },
        { "infinity keeps the current value",        "<parameter name='helpDelay' value='-inf'/>", 0.5, 0.5 },
        { "an unreadable number reads as 0",         "<parameter name='helpDelay' value='abc'/>", 0.5, 0.0 },
        { "another parameter's element is ignored",  "<parameter name='other' value='1'/>", 0.5, 0.5 },
    };

    for (const auto& c : cases)
    {
        SimpleParameter helpDelay ("helpDelay", 0, 2, 0.2);
        // 0.5 differs from the constructor's 0.2 and from each stored value, so a kept value can
        // be told from a reset or a read one.
        helpDelay.setValue (c.before, nullptr);
        auto e = juce::parseXML (c.xml);
        helpDelay.restoreFromParameterXml (*e, 0, nullptr, {});
        EXPECT_EQ (helpDelay.getValue(), c.after) << c.what;

        // The same parameter must still take an ordinary value in its range after the read,
        // including after a read that was clamped or dropped.
        helpDelay.setValue (1.0, nullptr);
        EXPECT_EQ (helpDelay.getValue(), 1.0) << "clamp restored after: " << c.what;
    }
}

TEST (ParameterListForm, OptionsRoundAndAnUnchangedValueSendsNothing)
{
    // An on/off parameter knows only 0 and 1, so a stored 0.7 is rounded up to 1.
    OnOffParameter p ("listen", false);
    p.restoreFromParameterXml (parameterElement ("listen", "0.7"), 0, nullptr, {});
    EXPECT_EQ (p.getValue(), 1.0);

    // Both observers are attached after the first read, so its change from 0 to 1 isn't in their
    // counts. The second read stores the 1 that is already there and must reach neither of them.
    RecordingListener listener;
    p.addListener (&listener);
    ChangeCounter changes (p);
    p.restoreFromParameterXml (parameterElement ("listen", "1"), 0, nullptr, {});
    EXPECT_EQ (listener.calls, 0);
    EXPECT_EQ (changes.flush(), 0);
}

TEST (ParameterListForm, LockedParameterReadsNothing)
{
    SimpleParameter p ("p", 0, 1, 0.5);
    p.setLocked (true);
    // In this form the lock holds even with mode 0. The form named after the parameter differs:
    // there mode 0 reads past the lock and mode 1 respects it.
    p.restoreFromParameterXml (parameterElement ("p", "0.1"), 0, nullptr, {});
    EXPECT_EQ (p.getValue(), 0.5);
}

// The group has elements for c and a but none for b. c is stored with its current 0.7 and still
// adds an action, while b adds none, which gives two actions for three parameters.
TEST (ParameterListForm, ReadingThroughAHistoryIsOneUndoableTransaction)
{
    ThreeParameterList target;
    target.list.getParameter (0)->setValue (0.9, nullptr);
    target.list.getParameter (1)->setValue (0.8, nullptr);
    target.list.getParameter (2)->setValue (0.7, nullptr);

    auto root = juce::parseXML ("<root><parameters name='pluginParameters'>"
                                "<parameter name='c' value='0.7'/>"       // unchanged
                                "<parameter name='a' value='0.1'/>"
                                "</parameters></root>");
    juce::UndoManager history;
    // Actions performed from here on join one transaction until another is begun, so a single undo
    // takes back the whole load.
    history.beginNewTransaction ("load");
    target.list.restoreFromXml (*root, 0, &history);

    EXPECT_EQ (history.getNumActionsInCurrentTransaction(), 2);   // one per element found
    EXPECT_EQ (target.list.getParameter (0)->getValue(), 0.1);

    ASSERT_TRUE (history.undo());
    EXPECT_EQ (target.list.getParameter (0)->getValue(), 0.9);
    // b had no element, so its 0.8 must come through both the load and the undo.
    EXPECT_EQ (target.list.getParameter (1)->getValue(), 0.8);
    EXPECT_EQ (target.list.getParameter (2)->getValue(), 0.7);

    // A stored nan records nothing.
    history.clearUndoHistory();
    target.list.getParameter (0)->restoreFromParameterXml (parameterElement ("a", "nan"), 0, &history, {});
    EXPECT_FALSE (history.canUndo());
}

TEST (ParameterListForm, StepSizesBelongToTheParameterTheyFollow)
{
    SimpleParameter a ("a", 0, 1, 0), b ("b", 0, 1, 0);
    // A step size belongs to the nearest parameter element before it, and the next parameter
    // element ends the run. Here "a" gets 100 for flags 16 and 1000 for flags 17, and "b" gets
    // nothing. Moving a stepsize element past a parameter would hand it to another owner.
    auto root = juce::parseXML ("<parameters name='x'>"
                                "<parameter name='a' value='0.5'/>"
                                "<stepsize flags='16' value='100'/>"
                                "<stepsize flags='17' value='1000'/>"
                                "<parameter name='b' value='0.25'/>"
                                "</parameters>");
    a.restoreFromParameterXml (*root, 0, nullptr, {});
    b.restoreFromParameterXml (*root, 0, nullptr, {});

    EXPECT_EQ (a.getDragSteps (16), 100.0);
    EXPECT_EQ (a.getDragSteps (17), 1000.0);
    // 0 is the answer for flags that have no step size stored.
    EXPECT_EQ (b.getDragSteps (16), 0.0);
    EXPECT_EQ (b.getValue(), 0.25);

    // Written back after the parameter's element, in the table's slot order.
    juce::XmlElement out ("parameters");
    // Step sizes are added to the parent as siblings of the parameter element, not as its
    // children, so this one call appends three elements.
    a.addToParameterXml (out, 0, {});
    ASSERT_EQ (out.getNumChildElements(), 3);
    EXPECT_EQ (out.getChildElement (0)->getTagName(), "parameter");
    EXPECT_EQ (out.getChildElement (1)->getTagName(), "stepsize");
    EXPECT_EQ (out.getChildElement (1)->getIntAttribute ("flags"), 16);
    EXPECT_EQ (out.getChildElement (1)->getStringAttribute ("value"), "100");
    EXPECT_EQ (out.getChildElement (2)->getIntAttribute ("flags"), 17);

    // Reading the written group into a new parameter closes the circle: the order written here is
    // the order the reader relies on.
    SimpleParameter copy ("a", 0, 1, 0);
    copy.restoreFromParameterXml (out, 0, nullptr, {});
    EXPECT_EQ (copy.getDragSteps (16), 100.0);
    EXPECT_EQ (copy.getDragSteps (17), 1000.0);
}

//==============================================================================
TEST (ParameterXmlAbleForm, ElementIsNamedAfterTheParameter)
{
    SimpleParameter quality ("quality", 0, 1, 0.2);
    // The lock is set so that the check for a missing "locked" attribute means something: writing
    // leaves the lock out, although reading accepts it.
    quality.setLocked (true);
    juce::XmlElement parent ("kestrelo");
    quality.addToParentXml (parent, 0);

    // The tag is the parameter's name followed by "parameter". The part from the name is in lower
    // case, as "helpDelay" in "helpdelayparameter" shows further down.
    auto* e = parent.getChildByName ("qualityparameter");
    ASSERT_NE (e, nullptr);
    ASSERT_EQ (e->getNumAttributes(), 4);
    EXPECT_EQ (e->getAttributeName (0), "type");
    EXPECT_EQ (e->getAttributeValue (0), "parameter");
    EXPECT_EQ (e->getAttributeName (1), "id");
    EXPECT_EQ (e->getAttributeValue (1), quality.getIdText());
    EXPECT_EQ (e->getAttributeName (2), "name");
    EXPECT_EQ (e->getAttributeName (3), "value");
    EXPECT_EQ (e->getAttributeValue (3), "0.2000000000000000111");
    EXPECT_FALSE (e->hasAttribute ("locked"));
    ASSERT_EQ (e->getNumChildElements(), 1);
    EXPECT_EQ (e->getFirstChildElement()->getTagName(), "modulations");
}

TEST (ParameterXmlAbleForm, RoundTripAndLockRules)
{
    SimpleParameter out ("quality", 0, 1, 0.0);
    out.setValue (0.2, nullptr);
    juce::XmlElement parent ("kestrelo");
    out.addToParentXml (parent, 0);
    auto saved = juce::parseXML (parent.toString());

    SimpleParameter in ("quality", 0, 1, 0.0);
    in.restoreFromParentXml (*saved, 0, nullptr);
    EXPECT_EQ (in.getValue(), 0.2);
    // The id travels with the element, so after the read both parameters answer with the same id
    // text.
    EXPECT_EQ (in.getIdText(), out.getIdText());
    EXPECT_EQ (in.getName(), "quality");

    SimpleParameter locked ("quality", 0, 1, 0.0);
    locked.setLocked (true);
    locked.restoreFromParentXml (*saved, 1, nullptr);
    EXPECT_EQ (locked.getValue(), 0.0);          // locked: mode 1 reads nothing
    locked.restoreFromParentXml (*saved, 0, nullptr);
    EXPECT_EQ (locked.getValue(), 0.2);          // mode 0 ignores the lock

    // Since the lock isn't written, the attribute is added by hand to the parsed tree. Reading it
    // locks a parameter that was unlocked before, even in mode 0.
    auto* e = saved->getFirstChildElement();
    e->setAttribute ("locked", "1");
    SimpleParameter fresh ("quality", 0, 1, 0.0);
    fresh.restoreFromParentXml (*saved, 0, nullptr);
    EXPECT_TRUE (fresh.isLocked());
}

TEST (ParameterXmlAbleForm, ReadingClampsAndRecordsItsOwnStep)
{
    struct Case { const char* value; double expected; };
    // The range is 0 to 2 and the start value 0.2: 5 is cut to 2, -1 is raised to 0, and nan and
    // inf leave 0.2 in place. These are the same rules as in the other form.
    const Case cases[] = { { "5", 2.0 }, { "-1", 0.0 }, { "nan", 0.2 }, { "inf", 0.2 }, { "1.5", 1.5 } };

    for (const auto& c : cases)
    {
        SimpleParameter helpDelay ("helpDelay", 0, 2, 0.2);
        juce::XmlElement e ("helpdelayparameter");
        e.setAttribute ("name", "helpDelay");
        e.setAttribute ("value", c.value);
        // readXml takes the parameter's own element, while restoreFromParentXml takes the parent
        // and looks the element up.
        helpDelay.readXml (e, 0, nullptr);
        EXPECT_EQ (helpDelay.getValue(), c.expected) << c.value;
    }

    SimpleParameter helpDelay ("helpDelay", 0, 2, 0.2);
    juce::XmlElement e ("helpdelayparameter");
    e.setAttribute ("name", "helpDelay");
    e.setAttribute ("value", "1");
    juce::UndoManager history;
    // No transaction is begun by the test; the read on its own must leave something that can be
    // undone.
    helpDelay.readXml (e, 0, &history);
    ASSERT_TRUE (history.canUndo());
    history.undo();
    EXPECT_DOUBLE_EQ (helpDelay.getValue(), 0.2);
}

//==============================================================================
TEST (ParameterUndoActions, ReadChangeUndoesAndRedoes)
{
    SimpleParameter p ("p", 0, 2, 0.5);
    juce::UndoManager history;
    // The history takes ownership of the action and performs it at once. The action must know the
    // old 0.5 for the undo and the new 1.5 for the redo.
    history.perform (new UndoableParameterChange (&p, 1.5));
    EXPECT_EQ (p.getValue(), 1.5);
    history.undo();
    EXPECT_EQ (p.getValue(), 0.5);
    history.redo();
    EXPECT_EQ (p.getValue(), 1.5);
}

// An action can outlive its parameter in a history. It must then notice that the parameter is gone
// and answer false, which tells the undo manager that the step failed, instead of using a dangling
// pointer.
TEST (ParameterUndoActions, ActionsOfADeletedParameterAnswerFalse)
{
    auto p = std::make_unique<SimpleParameter> ("p", 0, 1, 0.5);
    UndoableParameterChange change (p.get(), 0.7);
    ASSERT_TRUE (change.perform());
    p.reset();
    EXPECT_FALSE (change.undo());
    EXPECT_FALSE (change.perform());
}

TEST (ParameterListAccess, IndexesAreChecked)
{
    ThreeParameterList l;
    EXPECT_EQ (l.list.getNumParameters(), 3);
    // Indexes run from 0 to 2 here. One past the end and a negative one give null, and a title
    // asked for outside the range is an empty string, so callers need to test the pointer but not
    // the title.
    EXPECT_EQ (l.list.getParameter (3), nullptr);
    EXPECT_EQ (l.list.getParameter (-1), nullptr);
    EXPECT_EQ (l.list.getParameterTitle (2), "c");
    EXPECT_EQ (l.list.getParameterTitle (7), "");
    EXPECT_EQ (l.list.getParameterTitle (-1), "");
    EXPECT_EQ (l.list.getParameterByName ("b"), l.list.getParameter (1));
    // Names are unique in a list. Adding a second "b" returns the one already there and the count
    // stays at 3, so callers must go on with the returned pointer, not the one they passed in.
    EXPECT_EQ (l.list.addParameter (new SimpleParameter ("b", 0, 1, 0)), l.list.getParameter (1));
    EXPECT_EQ (l.list.getNumParameters(), 3);
}

TEST (ParameterListAccess, ClearWithoutDeletingLeavesTheParametersToTheirOwner)
{
    // This parameter lives on the stack, so the list must let go of it before the inner scope
    // ends. Using it after the list is destroyed shows that it was neither deleted nor left tied
    // to the list.
    SimpleParameter owned ("p", 0, 1, 0);
    {
        ParameterList list;
        list.addParameter (&owned);
        list.clearWithoutDeleting();
        EXPECT_EQ (list.getNumParameters(), 0);
    }
    owned.setValue (0.5, nullptr);
    EXPECT_EQ (owned.getValue(), 0.5);
}
