/*
 * Checks the basic object conventions: XML naming, ids and restore modes, names with change
 * messages, the lookup of locks through parent components, number text, data folders and
 * singletons. Small local classes supply the least a base class needs, and ChangeCounter delivers
 * messages on request so that they can be counted without a message loop. Persisted records the
 * mode it sees while reading, which is how the restore tests tell whether and how readXml was
 * called.
 */
#include "TestSupport.h"
#include "XmlAble.h"
#include "NamedObject.h"
#include "ObjectInterfaces.h"
#include "XmlNumber.h"
#include "DataFolders.h"
#include "MorvSingleton.h"

namespace
{
    /** Counts change messages, delivered synchronously on request. */
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { broadcaster.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        // The count is a running total, so an unchanged number after a second flush means that
        // nothing new was sent.
        int flush() { broadcaster.dispatchPendingMessages(); return count; }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    class Persisted : public virtual XmlAble
    {
        MORV_XMLABLE_TYPE ("RoutingNode")
    public:
        void writeXml (juce::XmlElement& e, int) override     { e.setAttribute ("value", value); }
        void readXml (const juce::XmlElement& e, int, juce::UndoManager*) override
        {
            // The current value serves as the default, so an element without the attribute leaves
            // it unchanged.
            value = e.getIntAttribute ("value", value);
            // The mode is back to idle once the restore is over, so it has to be captured here.
            modeDuringRead = getXmlMode();
        }

        int value = 0;
        int modeDuringRead = -1;
    };

    class PrefixedParameter : public virtual XmlAble
    {
        MORV_XMLABLE_TYPE ("Parameter")
    public:
        explicit PrefixedParameter (const juce::String& name) { setXmlPrefix (name); }
    };

    class Named : public SimpleNamableObject {};
}

TEST (XmlConvention, ElementIsNamedAfterLowerCasedTypeWithTypeThenId)
{
    Persisted p;
    p.value = 3;
    juce::XmlElement parent ("parent");
    p.addToParentXml (parent, 0);

    ASSERT_EQ (parent.getNumChildElements(), 1);
    auto* e = parent.getFirstChildElement();
    EXPECT_EQ (e->getTagName(), "routingnode");
    // type and id come first and writeXml adds value after them, which makes three.
    ASSERT_EQ (e->getNumAttributes(), 3);
    EXPECT_EQ (e->getAttributeName (0), "type");
    EXPECT_EQ (e->getAttributeValue (0), "routingnode");
    EXPECT_EQ (e->getAttributeName (1), "id");
    EXPECT_EQ (e->getAttributeName (2), "value");

    const auto id = e->getAttributeValue (1);
    // An id has 16 bytes, written as two hex digits each without dashes.
    EXPECT_EQ (id.length(), 32);
    EXPECT_TRUE (id.containsOnly ("0123456789abcdef"));
    EXPECT_EQ (id, p.getIdText());
}

TEST (XmlConvention, IdsAreRandomVersionFour)
{
    Persisted a, b;
    EXPECT_NE (a.getId(), b.getId());
    // getRawData points into the Uuid object, so the id is kept in a local for as long as raw is
    // used.
    const auto id = a.getId();
    auto raw = id.getRawData();
    // In a version 4 UUID the high half of byte 6 is 4 and the top two bits of byte 8 are 10,
    // which the mask 0xc0 leaves as 0x80.
    EXPECT_EQ (raw[6] >> 4, 4);
    EXPECT_EQ (raw[8] & 0xc0, 0x80);
}

TEST (XmlConvention, PrefixIsPartOfTheTagNotTheType)
{
    PrefixedParameter p ("Gain");
    // The prefix "Gain" and the type "Parameter" are joined and lower-cased; the type attribute
    // below leaves the prefix out.
    EXPECT_EQ (p.getTagName(), "gainparameter");
    EXPECT_EQ (p.createXml()->getStringAttribute ("type"), "parameter");
}

TEST (XmlConvention, RestoreReadsFirstMatchingChildAndTheCallersMode)
{
    Persisted p;
    juce::XmlElement parent ("parent");
    auto* first = parent.createNewChildElement ("routingnode");
    first->setAttribute ("value", 5);
    // A second match with another value shows that reading stops at the first one: 5 is expected,
    // not 9.
    parent.createNewChildElement ("routingnode")->setAttribute ("value", 9);

    const auto oldId = p.getId();
    ChangeCounter changes (p);
    p.restoreFromParentXml (parent, 0, nullptr);

    EXPECT_EQ (p.value, 5);
    EXPECT_EQ (p.modeDuringRead, 0);
    EXPECT_EQ (p.getXmlMode(), XmlAble::idleMode);
    EXPECT_EQ (p.getId(), oldId) << "an element without an id keeps the current one";
    EXPECT_EQ (changes.flush(), 0);
}

TEST (XmlConvention, RestoreTakesANewIdWithOneChangeMessage)
{
    Persisted p, q;
    juce::XmlElement parent ("parent");
    // This element carries q's id, so restoring p from it replaces p's own.
    q.addToParentXml (parent, 0);

    ChangeCounter changes (p);
    p.restoreFromParentXml (parent, 0, nullptr);
    EXPECT_EQ (p.getId(), q.getId());
    EXPECT_EQ (changes.flush(), 1);

    p.restoreFromParentXml (parent, 0, nullptr);
    EXPECT_EQ (changes.flush(), 1) << "the same id again sends nothing";
}

TEST (XmlConvention, MissingChildReadsNothing)
{
    Persisted p;
    p.value = 4;
    juce::XmlElement parent ("parent");
    parent.createNewChildElement ("other");
    p.restoreFromParentXml (parent, 1, nullptr);
    EXPECT_EQ (p.value, 4);
    // Still at its initial -1, so readXml was not called at all; an unchanged value alone would
    // not prove that.
    EXPECT_EQ (p.modeDuringRead, -1);
    EXPECT_EQ (p.getXmlMode(), XmlAble::idleMode);
}

TEST (Names, SetNameSendsOnlyOnChangeOrForce)
{
    Named n;
    ChangeCounter changes (n);
    n.setName ("a");
    EXPECT_EQ (changes.flush(), 1);
    n.setName ("a");
    EXPECT_EQ (changes.flush(), 1);
    n.setName ("a", true);
    EXPECT_EQ (changes.flush(), 2);

    juce::Label label;
    // The label itself notifies nobody; the callback is called by hand on the next line.
    label.setText ("from label", juce::dontSendNotification);
    n.labelTextChanged (&label);
    EXPECT_EQ (n.getName(), "from label");
}

TEST (Interfaces, FileRecieverDefaultsAndFallbackLock)
{
    struct Receiver : FileReciever {} r;
    EXPECT_TRUE (r.canReceiveFile (juce::File ("/tmp/x.wav")));
    EXPECT_TRUE (r.getFile().getFullPathName().isEmpty());

    struct LockingComponent : juce::Component, LockSource
    {
        juce::CriticalSection own;
        juce::CriticalSection& getLock() override { return own; }
    };

    LockingComponent top;
    juce::Component child, grandChild;
    top.addAndMakeVisible (child);
    child.addAndMakeVisible (grandChild);

    // child lies between and is no LockSource, so the walk passes over it and reaches top.
    EXPECT_EQ (&LockSource::findForComponent (&grandChild), &top.own);
    EXPECT_EQ (&LockSource::findForComponent (&top), &LockSource::getFallbackLock())
        << "a component is never its own lock source";
    // The lookup answers a reference, so a missing component has to yield the fallback lock and
    // not a null.
    EXPECT_EQ (&LockSource::findForComponent (nullptr), &LockSource::getFallbackLock());
}

TEST (XmlNumbers, TwentySignificantDigitsReadBackExactly)
{
    struct Case { double value; const char* text; };
    // 0.2 has no exact binary form, so its nearest double shows extra digits, and 1.9f shows the
    // larger error of a float. Trailing zeros are dropped, as in "-6". 17 significant digits are
    // enough to identify a double, so 20 read back to the same value.
    const Case cases[] = {
        { 0.2, "0.2000000000000000111" },
        { -6.0, "-6" },
        { (double) 1.9f, "1.8999999761581420898" },
        { 0.0, "0" },
        { 1.0e-300, "1.0000000000000000251e-300" },
    };

    for (auto& c : cases)
    {
        EXPECT_EQ (xmlNumberText (c.value), c.text);
        EXPECT_EQ (juce::String (c.text).getDoubleValue(), c.value);
    }
}

TEST (DataFolders, EnvironmentRootsAreHonoured)
{
    testing_support::TempFolder temp;
    // Environment variables belong to the whole process, so the earlier values are read before the
    // test overrides them.
    const auto oldUser = juce::SystemStats::getEnvironmentVariable ("MORV_USER_DATA_DIR", {});
    const auto oldCommon = juce::SystemStats::getEnvironmentVariable ("MORV_COMMON_DATA_DIR", {});

    setenv ("MORV_USER_DATA_DIR", (temp / "u").getFullPathName().toRawUTF8(), 1);
    setenv ("MORV_COMMON_DATA_DIR", (temp / "c").getFullPathName().toRawUTF8(), 1);
    // The variable names the root; the function adds its own "Morv" folder below it.
    EXPECT_EQ (getUserDataFolder(), (temp / "u").getChildFile ("Morv"));
    EXPECT_EQ (getCommonDataFolder(), (temp / "c").getChildFile ("Morv"));

    setenv ("MORV_USER_DATA_DIR", oldUser.toRawUTF8(), 1);
    setenv ("MORV_COMMON_DATA_DIR", oldCommon.toRawUTF8(), 1);
}

namespace
{
    struct Counted : juce::DeletedAtShutdown, MorvSingleton<Counted>
    {
        // The constructor asks for the instance while it is still being built. Without a guard in
        // getInstance this would construct again and again.
        Counted() { ++made; inner = Counted::getInstance(); }
        static inline int made = 0;
        // Starts as a non-null marker that is not dereferenced, so a null found later has to come
        // from the call in the constructor.
        Counted* inner = reinterpret_cast<Counted*> (1);
    };
}

TEST (Singletons, OneInstanceNoneFromInsideTheConstructorAndANewOneAfterDeletion)
{
    auto* a = Counted::getInstance();
    EXPECT_EQ (a, Counted::getInstance());
    EXPECT_EQ (a->inner, nullptr) << "a call from inside the constructor answers null";
    EXPECT_EQ (Counted::made, 1);

    // First use from many threads at once: MorvSingletonTest.

    delete a;
    EXPECT_EQ (Counted::getInstanceWithoutCreating(), nullptr);
    // Deletion makes way for a second instance, which raises made to 2. This one is left for
    // DeletedAtShutdown to delete.
    auto* b = Counted::getInstance();
    EXPECT_NE (b, nullptr);
    EXPECT_EQ (Counted::made, 2);
}
