#pragma once

#include <JuceHeader.h>
#include <memory>
#include <vector>

/** A description of one kind of audio file: the text that stands for the kind in the type
    filter, a short lower-case name (also the name of its icon) and the name of the audio
    format that reads such files. */
class TaggedItemTypeDescriptor
{
public:
    virtual ~TaggedItemTypeDescriptor();

    /** The text that stands for this kind of file. */
    virtual juce::String getDescription() = 0;

    /** A short lower-case name of the kind, also its icon ("star" by default). */
    virtual juce::String getIconName();

    /** The name of the audio format that reads files of this kind: the type text that such
        files carry in the library. */
    virtual juce::String getFormatName() = 0;

    /** One new descriptor of each kind, in the order in which the file types are offered:
        FLAC, WAV, AIFF, OGG, Windows Media. */
    static std::vector<std::unique_ptr<TaggedItemTypeDescriptor>> createFileTypes();
};

/** AIFF files. */
class TaggedAIFFFile : public TaggedItemTypeDescriptor
{
public:
    juce::String getDescription() override               { return "AIFF file"; }
    juce::String getIconName() override                  { return "aiff"; }
    juce::String getFormatName() override                { return "AIFF file"; }
};

/** WAV files. */
class TaggedWAVFile : public TaggedItemTypeDescriptor
{
public:
    juce::String getDescription() override               { return "WAV file"; }
    juce::String getIconName() override                  { return "wav"; }
    juce::String getFormatName() override                { return "WAV file"; }
};

/** FLAC files. */
class TaggedFLACFile : public TaggedItemTypeDescriptor
{
public:
    juce::String getDescription() override               { return "FLAC file"; }
    juce::String getIconName() override                  { return "flac"; }
    juce::String getFormatName() override                { return "FLAC file"; }
};

/** The files that the Windows Media format reads (MP3, WMA and the like). */
class TaggedWindowsMediaFile : public TaggedItemTypeDescriptor
{
public:
    juce::String getDescription() override               { return "WindowsMedia supported file"; }
    juce::String getIconName() override                  { return "win"; }
    juce::String getFormatName() override                { return "Windows Media"; }
};

/** Ogg Vorbis files. */
class TaggedOGGAudioFormat : public TaggedItemTypeDescriptor
{
public:
    juce::String getDescription() override               { return "OGG supported file"; }
    juce::String getIconName() override                  { return "ogg"; }
    juce::String getFormatName() override                { return "Ogg-Vorbis file"; }
};
