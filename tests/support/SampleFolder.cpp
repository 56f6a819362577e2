/*
 * Builds a small sound library on disk for tests and tells which of its files count as audio.
 * Writing first makes the folders and fixes the paths, then synthesises most sounds through a
 * table of jobs, gets the MP3 from a helper, and ends with a text file and a WAV cut short. It
 * stops at the first failure and leaves what it has already written in place. The lists are built
 * from the stored paths, so they are meaningful only once writing has been called.
 */
#include "SampleFolder.h"
#include "EncodedAudio.h"

namespace testing_support
{
    bool SampleFolder::write (const juce::File& f, juce::String& errorMessage)
    {
        folder = f;
        folder.createDirectory();
        folder.getChildFile ("more").createDirectory();

        monoWav = folder.getChildFile ("kick mono.wav");
        stereoWav = folder.getChildFile ("pad stereo.wav");
        flac = folder.getChildFile ("snare.flac");
        aiff = folder.getChildFile ("hat.aiff");
        ogg = folder.getChildFile ("vox.ogg");
        nestedWav = folder.getChildFile ("more").getChildFile ("bass deep.wav");
        text = folder.getChildFile ("read me.txt");
        damagedWav = folder.getChildFile ("broken.wav");

        SineFile mono;
        mono.frequencies = { 220.0 };
        mono.numSamples = 22050;

        // Goes into the FLAC, Ogg and MP3 files; stereoWav takes the longer pad instead.
        SineFile stereo;
        stereo.numSamples = 44100 * 2;

        // The pad sounds long enough to be dragged, clicked and watched while it plays.
        SineFile pad;
        pad.numSamples = 44100 * 12;

        juce::WavAudioFormat wav;
        juce::FlacAudioFormat flacFormat;
        juce::AiffAudioFormat aiffFormat;
        juce::OggVorbisAudioFormat oggFormat;

        // The format and the sine are held by reference, so the locals above have to outlive the
        // table.
        struct Job { juce::AudioFormat& format; juce::File file; const SineFile& sine; int bits; int quality; };
        const Job jobs[] = {
            { wav, monoWav, mono, 16, 0 },
            { wav, stereoWav, pad, 24, 0 },
            { flacFormat, flac, stereo, 16, 5 },
            { aiffFormat, aiff, mono, 16, 0 },
            { oggFormat, ogg, stereo, 16, 4 },
            { wav, nestedWav, mono, 16, 0 },
        };

        for (auto& job : jobs)
            if (! writeSine (job.format, job.file, job.sine, job.bits, job.quality))
            {
                errorMessage = "could not write " + job.file.getFullPathName();
                return false;
            }

        mp3 = writeCompressedSine (folder, "lead", stereo, &errorMessage);

        // The file on disk decides success; the helper was handed errorMessage, so no text is set
        // here.
        if (! mp3.existsAsFile())
            return false;

        if (! text.replaceWithText ("not a sound\n"))
        {
            errorMessage = "could not write " + text.getFullPathName();
            return false;
        }

        // A WAV header that promises a long data chunk, followed by a few bytes only.
        juce::MemoryOutputStream damaged;
        damaged.write ("RIFF", 4);
        damaged.writeInt (100000);
        damaged.write ("WAVEfmt ", 8);
        damaged.writeInt (16);
        damaged.writeShort (1);
        damaged.writeShort (2);
        damaged.writeInt (44100);
        damaged.writeInt (44100 * 4);
        damaged.writeShort (4);
        damaged.writeShort (16);
        damaged.write ("data", 4);
        // 99964 is the RIFF size of 100000 less the 36 bytes ahead of the sound data: 4 for WAVE,
        // 24 for the fmt chunk and 8 for this chunk's header. The three bytes that follow do not
        // fill even one 4-byte frame.
        damaged.writeInt (99964);
        damaged.write ("\x01\x02\x03", 3);

        if (! damagedWav.replaceWithData (damaged.getData(), damaged.getDataSize()))
        {
            errorMessage = "could not write " + damagedWav.getFullPathName();
            return false;
        }

        return true;
    }

    juce::Array<juce::File> SampleFolder::audioFiles() const
    {
        return { monoWav, stereoWav, flac, aiff, ogg, mp3, nestedWav, damagedWav };
    }

    juce::StringArray SampleFolder::audioRowNames() const
    {
        juce::StringArray names;

        for (auto& f : audioFiles())
            names.add (f.getFileName());

        return names;
    }
}
