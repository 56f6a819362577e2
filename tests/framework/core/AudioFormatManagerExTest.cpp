#include "TestSupport.h"
#include "AudioFormatManagerEx.h"
#include <thread>

namespace
{
    /** A format that only answers to its extensions. */
    class NamedFormat final : public juce::AudioFormat
    {
    public:
        NamedFormat (const juce::String& name, const juce::StringArray& extensions)
            : juce::AudioFormat (name, extensions) {}

        juce::Array<int> getPossibleSampleRates() override   { return { 44100 }; }
        juce::Array<int> getPossibleBitDepths() override     { return { 16 }; }
        bool canDoStereo() override                          { return true; }
        bool canDoMono() override                            { return true; }
        // No reader or writer is ever made: the tests that use this format ask only about names
        // and extensions.
        juce::AudioFormatReader* createReaderFor (juce::InputStream*, bool) override { return nullptr; }
        juce::AudioFormatWriter* createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                  const juce::StringPairArray&, int) override { return nullptr; }
        using juce::AudioFormat::createWriterFor;
    };

    /** Every test starts and ends with an empty registry. */
    class FormatRegistry : public ::testing::Test
    {
    protected:
        // Emptied before the test as well, because other tests in the same process may have left
        // formats in the shared instance.
        void SetUp() override     { registry.clearFormats(); }
        void TearDown() override  { registry.clearFormats(); }

        AudioFormatManagerEx& registry = *AudioFormatManagerEx::getInstance();
    };

    // Gives a path only; no file is created, so the lookups that use it have nothing but the name
    // to go by.
    juce::File fileNamed (const juce::String& name)
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
    }
}

TEST_F (FormatRegistry, IsOneInstance)
{
    EXPECT_EQ (AudioFormatManagerEx::getInstance(), &registry);
    EXPECT_EQ (AudioFormatManagerEx::getInstanceWithoutCreating(), &registry);
}

TEST_F (FormatRegistry, BasicFormatsAreRegisteredOnceInOrderWithWavAsDefault)
{
    // The answer tells whether this call did the registering, so a second call must say false and
    // add nothing.
    EXPECT_TRUE (registry.registerBasicFormatsIfNone());
    EXPECT_FALSE (registry.registerBasicFormatsIfNone());

    juce::StringArray names;

    for (int i = 0; i < registry.getNumKnownFormats(); ++i)
        names.add (registry.getKnownFormat (i)->getFormatName());

    // The order is part of the check, since the format registered first wins an extension that two
    // formats claim.
    EXPECT_EQ (names.joinIntoString ("|"), "WAV file|AIFF file|FLAC file|Ogg-Vorbis file|Windows Media");
    ASSERT_NE (registry.getDefaultFormat(), nullptr);
    EXPECT_EQ (registry.getDefaultFormat()->getFormatName(), "WAV file");
}

TEST_F (FormatRegistry, RegistersFromSeveralThreadsOnlyOnce)
{
    std::vector<std::thread> threads;
    std::atomic<int> registered { 0 };

    // Each thread counts only a true answer, so the total is the number of calls that registered
    // the formats.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back ([this, &registered] { if (registry.registerBasicFormatsIfNone()) ++registered; });

    for (auto& t : threads)
        t.join();

    EXPECT_EQ (registered.load(), 1);
    // Five rather than a multiple of five shows that no thread added a second set.
    EXPECT_EQ (registry.getNumKnownFormats(), 5);
}

TEST_F (FormatRegistry, NamesTheFormatOfAFileByItsExtension)
{
    registry.registerBasicFormatsIfNone();

    // The table fixes three rules: case does not matter, only the last extension counts
    // ("a.wav.txt" has no format), and it must match as a whole ("a.mp3x" is not "mp3"). An empty
    // name means that no format fits.
    const std::vector<std::pair<const char*, const char*>> cases
    {
        { "a.wav", "WAV file" },       { "a.bwf", "WAV file" },       { "A.WAV", "WAV file" },
        { "a.aif", "AIFF file" },      { "a.aiff", "AIFF file" },
        { "a.flac", "FLAC file" },     { "a.ogg", "Ogg-Vorbis file" },
        { "a.mp3", "Windows Media" },  { "a.wma", "Windows Media" },  { "a.wmv", "Windows Media" },
        { "a.asf", "Windows Media" },  { "a.wm", "Windows Media" },   { "song.MP3", "Windows Media" },
        { "a.txt", "" },               { "noextension", "" },         { "a.wav.txt", "" },
        { "a.mp3x", "" },
    };

    for (const auto& [name, format] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (registry.getFormatNameForFile (fileNamed (name)), format);
        // Both questions must agree: a file can be handled exactly when a format name is found for
        // it.
        EXPECT_EQ (registry.canHandleFile (fileNamed (name)), juce::String (format).isNotEmpty());
    }
}

TEST_F (FormatRegistry, AnExtensionClaimedTwiceBelongsToTheFormatRegisteredFirst)
{
    registry.registerFormat (new NamedFormat ("First", { ".dup", ".one" }), true);
    registry.registerFormat (new NamedFormat ("Second", { ".two", ".dup" }), false);

    EXPECT_EQ (registry.getFormatNameForFile (fileNamed ("x.dup")), "First");
    EXPECT_EQ (registry.getFormatNameForFile (fileNamed ("x.two")), "Second");
    EXPECT_EQ (registry.getAllFileExtensions().joinIntoString (" "), ".dup .one .two .dup");   // duplicates kept

    // The same two formats in reverse order: "Second" now wins ".dup" although that extension
    // stands last in its own list, so only the order of registration decides.
    registry.clearFormats();
    registry.registerFormat (new NamedFormat ("Second", { ".two", ".dup" }), true);
    registry.registerFormat (new NamedFormat ("First", { ".dup", ".one" }), false);

    EXPECT_EQ (registry.getFormatNameForFile (fileNamed ("x.dup")), "Second");
}

TEST_F (FormatRegistry, WildcardListsEveryExtension)
{
    // An empty registry still gives "*;", while its extension list is really empty.
    EXPECT_EQ (registry.getWildcard(), "*;");
    EXPECT_TRUE (registry.getAllFileExtensions().isEmpty());
    EXPECT_EQ (registry.getFormatNameForFile (fileNamed ("a.wav")), "");

    registry.registerFormat (new NamedFormat ("Plain", { "raw" }), true);   // no leading dot
    // The missing dot is put in, so "raw" and ".raw" would give the same pattern.
    EXPECT_EQ (registry.getWildcard(), "*.raw;");

    registry.clearFormats();
    registry.registerBasicFormatsIfNone();
    EXPECT_EQ (registry.getWildcard(), "*.wav;*.bwf;*.aiff;*.aif;*.flac;*.ogg;*.mp3;*.wmv;*.asf;*.wm;*.wma;");
}
