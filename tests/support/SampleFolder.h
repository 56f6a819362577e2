#pragma once

// The folder of sound files a user would add to the library: one file of each kind the
// program reads, one in a sub-folder, a text file it must leave out and a damaged WAV. The
// mono WAV lasts half a second, the stereo WAV ("pad") twelve, the others two.

#include <JuceHeader.h>

namespace testing_support
{
    struct SampleFolder
    {
        /** Writes the files into folder (made when missing); false with a reason when a file
            could not be made. */
        bool write (const juce::File& folder, juce::String& errorMessage);

        /** Every file written, audio and not, by its file name. */
        juce::File folder;
        juce::File monoWav, stereoWav, flac, aiff, ogg, mp3, nestedWav, text, damagedWav;

        /** The audio files the library takes (all but the text file; the damaged WAV is still
            a ".wav" file and gets a row). */
        juce::Array<juce::File> audioFiles() const;

        /** The file names of audioFiles(), as the rows name them. */
        juce::StringArray audioRowNames() const;
    };
}
