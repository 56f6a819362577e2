#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"

/** The one registry of audio formats, through which every file of the program is recognised
    and opened.

    The formats are those of the juce::AudioFormatManager part, in registration order; the
    format of a file is the first registered one that accepts it. The registry is filled once,
    with registerBasicFormatsIfNone, by whoever needs it first (the frame, the engine, the
    tests), and is only read afterwards.

    @code
    AudioFormatManagerEx::getInstance()->registerBasicFormatsIfNone();
    @endcode
*/
class AudioFormatManagerEx : public juce::AudioFormatManager,
                             public juce::DeletedAtShutdown,
                             public MorvSingleton<AudioFormatManagerEx>
{
public:
    ~AudioFormatManagerEx() override = default;

    /** When no format is registered yet, registers the basic formats: WAV (the default),
        AIFF, FLAC, Ogg Vorbis and "Windows Media" (".mp3", ".wmv", ".asf", ".wm", ".wma";
        JUCE's Windows Media decoder on Windows, an FFmpeg decoder on Linux). Safe to call
        from several threads; answers true when this call registered them. */
    bool registerBasicFormatsIfNone();

    /** The name of the first registered format that accepts the file (for the basic formats:
        the file has one of its extensions); empty when none does. */
    juce::String getFormatNameForFile (const juce::File& file) const;

    /** True when a registered format accepts the file. */
    bool canHandleFile (const juce::File& file) const;

    /** The extensions of every registered format, each with its leading dot, format after
        format in registration order; duplicates are kept. */
    juce::StringArray getAllFileExtensions() const;

    /** "*" + the extensions joined by ";*" + ";" (with the basic formats
        "*.wav;*.bwf;...;*.wma;"; with no formats "*;"). */
    juce::String getWildcard() const;

    /** The name every build gives the format that reads ".mp3", ".wma" and the like. */
    static constexpr const char* windowsMediaFormatName = "Windows Media";

private:
    friend class MorvSingleton<AudioFormatManagerEx>;
    AudioFormatManagerEx() = default;

    juce::CriticalSection registrationLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFormatManagerEx)
};
