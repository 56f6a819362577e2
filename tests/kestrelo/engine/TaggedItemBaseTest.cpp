/*
 * Checks how tagged items compare, clone and report their file, and that the file type descriptors
 * agree with the registered audio formats. The items are built directly from a file, a type text
 * and a name, so no database takes part; LoadingItem imitates one by answering through overridden
 * getters. Identity rests on file and type text, with the name left out, and that rule runs
 * through both the comparison and the clone tests. The descriptor tests tie each description to an
 * icon name and to the format name a reader must also carry.
 */
#include "TestSupport.h"
#include "SimpleTaggedItem.h"
#include "TaggedItemTypeDescriptor.h"
#include "AudioFormatsSeam.h"

using testing_support::TempFolder;

namespace
{
    /** An item that, like a database-backed one, answers for values it loads on demand. */
    struct LoadingItem : SimpleTaggedItem
    {
        // Counting the calls lets a test prove that a comparison went through the virtual getters.
        // getName() is not counted, because the name plays no part in identity.
        juce::String getType() override                  { ++loads; return "WAV file"; }
        juce::File getFile() override                    { ++loads; return juce::File ("/library/loaded.wav"); }
        juce::String getName() override                  { return "loaded"; }
        int loads = 0;
    };
}

TEST (TaggedItemBase, ItemsAreTheSameWhenFileAndTypeTextAreEqual)
{
    struct Case { const char* what; const char* pathA; const char* typeA; const char* pathB; const char* typeB; bool same; };
    // Only the case of the path depends on the platform: juce::File ignores case when comparing on
    // Windows and macOS, so Kick.wav and kick.WAV are one file there and two elsewhere. The type
    // text must match exactly on every platform.
    const Case cases[] =
    {
        { "equal",                          "/lib/Kick.wav", "WAV file", "/lib/Kick.wav", "WAV file", true },
       #if JUCE_WINDOWS || JUCE_MAC
        { "paths differ in case only",      "/lib/Kick.wav", "WAV file", "/lib/kick.WAV", "WAV file", true },
       #else
        { "paths differ in case only",      "/lib/Kick.wav", "WAV file", "/lib/kick.WAV", "WAV file", false },
       #endif
        { "types differ in case only",      "/lib/Kick.wav", "WAV file", "/lib/Kick.wav", "wav file", false },
        { "other file",                     "/lib/Kick.wav", "WAV file", "/lib/Snare.wav", "WAV file", false },
        { "other type",                     "/lib/Kick.wav", "WAV file", "/lib/Kick.wav", "AIFF file", false },
        { "both empty",                     "",              "",         "",              "",         true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto fileOf = [] (const char* p) { return juce::String (p).isEmpty() ? juce::File() : juce::File (p); };
        // The names "a" and "b" differ in every case, so a comparison that looked at the name
        // would fail the cases that expect the same item.
        SimpleTaggedItem a (fileOf (c.pathA), c.typeA, "a"), b (fileOf (c.pathB), c.typeB, "b");

        // Asked from both sides, because the relation has to be symmetric, and differsFrom() has
        // to be its exact opposite.
        EXPECT_EQ (a.isSameItem (&b), c.same);
        EXPECT_EQ (b.isSameItem (&a), c.same);
        EXPECT_EQ (a.differsFrom (&b), ! c.same);
    }

    SimpleTaggedItem item (juce::File ("/lib/Kick.wav"), "WAV file", "kick");
    // Null is a valid argument and counts as a different item.
    EXPECT_FALSE (item.isSameItem (nullptr));
    EXPECT_TRUE (item.differsFrom (nullptr));
}

TEST (TaggedItemBase, ComparisonsAskTheItemsThemselves)
{
    LoadingItem loading;
    SimpleTaggedItem plain (juce::File ("/library/loaded.wav"), "WAV file", "other name");

    // The loading item is once the argument and once the receiver, so its getters must be asked on
    // either side of the comparison.
    EXPECT_TRUE (plain.isSameItem (&loading));
    EXPECT_TRUE (loading.isSameItem (&plain));
    EXPECT_GT (loading.loads, 0);
}

TEST (SimpleTaggedItem, FileExistsOnlyForAnExistingFile)
{
    TempFolder folder;
    const auto existing = folder / "hit.wav";
    existing.replaceWithText ("RIFF");

    struct Case { const char* what; juce::File file; bool exists; };
    // The folder does exist on disk, yet must answer false: the path has to name a file, not just
    // something that is there.
    const Case cases[] =
    {
        { "an existing file", existing,               true },
        { "an empty path",    juce::File(),           false },
        { "a missing file",   folder / "gone.wav",    false },
        { "a folder",         folder.get(),           false },
    };

    for (auto& c : cases)
    {
        SimpleTaggedItem item (c.file, "WAV file", "hit");
        EXPECT_EQ (item.fileExists(), c.exists) << c.what;
    }
}

TEST (SimpleTaggedItem, ClonesAreIndependentCopies)
{
    SimpleTaggedItem original (juce::File ("/lib/pad.flac"), "FLAC file", "pad");
    auto clone = original.clone();
    ASSERT_NE (clone, nullptr);

    // Changed only after cloning: the clone must keep "pad", while isSameItem() stays true below
    // because a rename does not alter identity.
    original.setName ("renamed");

    EXPECT_EQ (clone->getName(), "pad");
    EXPECT_EQ (clone->getType(), "FLAC file");
    EXPECT_EQ (clone->getFile(), juce::File ("/lib/pad.flac"));
    // The icon does not follow the type text here: an item of type "FLAC file" still answers
    // "star".
    EXPECT_EQ (clone->getIconName(), "star");
    EXPECT_TRUE (clone->isSameItem (&original));

    // A subclass's own values are what its clone carries.
    LoadingItem loading;
    // LoadingItem has no clone() of its own, so the inherited one must fetch the values through
    // the overridden getters to arrive at "loaded".
    auto copy = loading.clone();
    EXPECT_EQ (copy->getName(), "loaded");
    EXPECT_EQ (copy->getFile(), juce::File ("/library/loaded.wav"));
    EXPECT_NE (dynamic_cast<SimpleTaggedItem*> (copy.get()), nullptr);
}

TEST (TaggedItemTypeDescriptor, TheFiveFileTypesInTheirOrder)
{
    const auto types = TaggedItemTypeDescriptor::createFileTypes();

    struct Expected { const char* description; const char* shortName; const char* formatName; };
    // Description and format name agree for the first three types but not for the last two, so
    // neither can be used in place of the other.
    const Expected expected[] =
    {
        { "FLAC file",                   "flac", "FLAC file" },
        { "WAV file",                    "wav",  "WAV file" },
        { "AIFF file",                   "aiff", "AIFF file" },
        { "OGG supported file",          "ogg",  "Ogg-Vorbis file" },
        { "WindowsMedia supported file", "win",  "Windows Media" },
    };

    // Stops the test on a wrong count, as the loop and the casts below index by position.
    ASSERT_EQ (types.size(), std::size (expected));

    for (size_t i = 0; i < types.size(); ++i)
    {
        SCOPED_TRACE (expected[i].description);
        EXPECT_EQ (types[i]->getDescription(), expected[i].description);
        EXPECT_EQ (types[i]->getIconName(), expected[i].shortName);
        EXPECT_EQ (types[i]->getFormatName(), expected[i].formatName);
    }

    EXPECT_NE (dynamic_cast<TaggedFLACFile*> (types[0].get()), nullptr);
    EXPECT_NE (dynamic_cast<TaggedWAVFile*> (types[1].get()), nullptr);
    EXPECT_NE (dynamic_cast<TaggedAIFFFile*> (types[2].get()), nullptr);
    EXPECT_NE (dynamic_cast<TaggedOGGAudioFormat*> (types[3].get()), nullptr);
    EXPECT_NE (dynamic_cast<TaggedWindowsMediaFile*> (types[4].get()), nullptr);
}

TEST (TaggedItemTypeDescriptor, FormatNamesAreThoseOfTheReaders)
{
    auto& formats = getRegisteredAudioFormats();

    juce::StringArray readerNames;
    for (auto* format : formats)
        readerNames.add (format->getFormatName());

    // StringArray::contains() respects case by default, so a format name that differs from its
    // reader's only in capitals fails too.
    for (auto& type : TaggedItemTypeDescriptor::createFileTypes())
        EXPECT_TRUE (readerNames.contains (type->getFormatName())) << type->getFormatName();
}
