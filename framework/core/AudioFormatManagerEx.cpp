/*
 * Fills a JUCE format registry once and answers questions about files from it. Registration order
 * drives the results: name lookup and the accept test both stop at the first format that takes a
 * file, and the wildcard lists extensions in that same order. The queries take no lock, so
 * registration must be finished before other threads ask.
 */
#include "AudioFormatManagerEx.h"

#if JUCE_LINUX || JUCE_BSD
 #include "FFmpegAudioFormat.h"
#endif

bool AudioFormatManagerEx::registerBasicFormatsIfNone()
{
    // Keeps the count check and the registrations together: a second caller waits here, then finds
    // formats present and returns false.
    const juce::ScopedLock sl (registrationLock);

    if (getNumKnownFormats() > 0)
        return false;

    // The manager owns the formats passed to it; true marks the default one.
    registerFormat (new juce::WavAudioFormat(), true);
    registerFormat (new juce::AiffAudioFormat(), false);

   #if JUCE_USE_FLAC
    registerFormat (new juce::FlacAudioFormat(), false);
   #endif

   #if JUCE_USE_OGGVORBIS
    registerFormat (new juce::OggVorbisAudioFormat(), false);
   #endif

   #if JUCE_WINDOWS && JUCE_USE_WINDOWS_MEDIA_FORMAT
    registerFormat (new juce::WindowsMediaAudioFormat(), false);
   #elif JUCE_LINUX || JUCE_BSD
    registerFormat (new FFmpegAudioFormat(), false);
   #endif

    return true;
}

juce::String AudioFormatManagerEx::getFormatNameForFile (const juce::File& file) const
{
    for (int i = 0; i < getNumKnownFormats(); ++i)
        if (auto* format = getKnownFormat (i))
            if (format->canHandleFile (file))
                return format->getFormatName();

    return {};
}

bool AudioFormatManagerEx::canHandleFile (const juce::File& file) const
{
    return getFormatNameForFile (file).isNotEmpty();
}

juce::StringArray AudioFormatManagerEx::getAllFileExtensions() const
{
    juce::StringArray extensions;

    // Adds the dot only where it is lacking, so "wav" and ".wav" both end up as ".wav".
    for (int i = 0; i < getNumKnownFormats(); ++i)
        if (auto* format = getKnownFormat (i))
            for (auto extension : format->getFileExtensions())
                extensions.add (extension.startsWithChar ('.') ? extension : "." + extension);

    return extensions;
}

juce::String AudioFormatManagerEx::getWildcard() const
{
    return "*" + getAllFileExtensions().joinIntoString (";*") + ";";
}
