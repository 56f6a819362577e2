// The pictures of the tag browser for the README: the program's editor on a generated library
// of tagged, rated audio files, painted at the editor's width on a 1920 x 1080 display (384)
// and at 600. scripts/screenshot.sh runs it under a virtual display; otherwise it is skipped.

#include "TestSupport.h"
#include "KestreloGUI.h"
#include "KestreloProduct.h"
#include "LibrarySchema.h"
#include "MorvFrameGUI.h"
#include "MorvStudioFrame.h"
#include <cstdlib>


namespace
{
    /** A few seconds of a decaying tone, a noise burst or a chord, so the waveforms differ. */
    void writeSound (const juce::File& file, int kind, double seconds, int channels)
    {
        juce::WavAudioFormat wav;
        file.getParentDirectory().createDirectory();
        // An output stream on an existing file appends to it, so an old file has to go or the new
        // sound would follow its bytes.
        file.deleteFile();
        // The stream is released because the writer owns it once it has been created.
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (file.createOutputStream().release(),
                                                                              44100.0, (unsigned int) channels, 16, {}, 0));
        ASSERT_NE (writer, nullptr);

        const int n = (int) (seconds * 44100.0);
        juce::AudioBuffer<float> buffer (channels, n);
        // The seed depends on the kind alone, so a noise burst is the same in every run.
        juce::Random random (kind + 1);

        for (int i = 0; i < n; ++i)
        {
            const auto t = (float) i / 44100.0f;
            // Kinds divisible by 3 fade fast: after half a second they are at about 0.05, the
            // others at about 0.47. As the shape below goes by kind % 4, a pairing of shape and
            // fade returns only after twelve kinds.
            const auto decay = std::exp (-t * (kind % 3 == 0 ? 6.0f : 1.5f));
            float v = 0.0f;

            switch (kind % 4)
            {
                case 0:  v = std::sin (juce::MathConstants<float>::twoPi * (60.0f + 120.0f * decay) * t) * decay; break;
                case 1:  v = (random.nextFloat() * 2.0f - 1.0f) * decay * 0.8f; break;
                // Three sines at a quarter each reach 0.75 at most, so the chord stays within full
                // scale. It swells slowly and does not use the decay.
                case 2:  v = (std::sin (220.0f * juce::MathConstants<float>::twoPi * t)
                              + std::sin (277.2f * juce::MathConstants<float>::twoPi * t)
                              + std::sin (329.6f * juce::MathConstants<float>::twoPi * t)) * 0.25f
                             * (0.6f + 0.4f * std::sin (t * 3.0f)); break;
                default: v = std::sin (juce::MathConstants<float>::twoPi * 110.0f * t) * decay
                             * (0.5f + 0.5f * std::sin (t * 9.0f)); break;
            }

            // The second channel is quieter, so the two halves of a stereo waveform differ; the
            // peak stays at or below 0.9.
            for (int c = 0; c < channels; ++c)
                buffer.setSample (c, i, v * (c == 0 ? 0.9f : 0.7f));
        }

        // The WAV header gets its final length when the writer is destroyed, so the file is
        // complete once this function returns.
        writer->writeFromAudioSampleBuffer (buffer, 0, n);
    }
}

TEST (BrowserScreenshot, TheBrowserOnAGeneratedLibrary)
{
    const auto* outDir = std::getenv ("KESTRELO_SCREENSHOT_DIR");

    // Checked before anything is written, so a skipped run leaves no files behind.
    if (outDir == nullptr)
        GTEST_SKIP() << "made by scripts/screenshot.sh";

    ASSERT_NE (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);

    // The default tags of a new library: two columns of fifteen.
    const juce::StringArray tags { "drums", "kick", "snare", "hats", "percussion", "bass", "synth", "pads",
                                   "keys", "guitar", "vocals", "fx", "risers", "ambience", "foley",
                                   "dark", "bright", "warm", "punchy", "soft", "long", "short", "loop",
                                   "one-shot", "analog", "digital", "clean", "dirty", "favourite", "to sort" };
    // Written before the processor is created further down, so the tags are in place when the
    // library opens. The file is replaced here and deleted at the end of the test.
    auto tagFile = LibrarySchema::getDefaultTagFile();
    tagFile.getParentDirectory().createDirectory();
    ASSERT_TRUE (tagFile.replaceWithText (tags.joinIntoString ("\n")));

    testing_support::TempFolder folder;
    const juce::StringArray names { "kick deep 808", "kick tight", "snare crack", "snare brush", "hats open",
                                    "hats closed", "shaker loop", "bass sub drop", "bass wobble", "pad warm evening",
                                    "pad glass", "keys rhodes chord", "pluck bright", "riser long", "fx sweep",
                                    "vocal chop", "ambience rain", "foley steps", "perc conga", "tom low" };
    juce::StringArray paths;

    for (int i = 0; i < names.size(); ++i)
    {
        const auto file = folder / ("library/" + names[i] + ".wav");
        // Lengths run from 1.0 to 3.0 seconds and every third file is mono. File 7, "bass sub
        // drop", gets 1.0 + 2 * 0.5 = 2.0 seconds in stereo.
        writeSound (file, i, 1.0 + (i % 5) * 0.5, i % 3 == 0 ? 1 : 2);
        paths.add (file.getFullPathName());
    }

    // Owns everything the test works on: frame, product and model below only point into it and are
    // invalid once it is reset.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    auto* frame = dynamic_cast<MorvStudioFrame*> (processor.get());
    ASSERT_NE (frame, nullptr);
    auto* product = dynamic_cast<KestreloProduct*> (frame->getProduct());
    ASSERT_NE (product, nullptr);
    Kestrelo& model = *product;

    ASSERT_EQ (model.addFiles (paths, {}), names.size());
    model.getResults().startSearch();
    // Both conditions are needed: an idle thread alone could mean that the results have not
    // arrived yet, and a full row count alone that the search is still at work.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return model.getResults().getNumRows() == names.size()
                                                          && ! model.getResults().isThreadRunning(); }, 10000));

    // Tags and ratings by name.
    auto idsWith = [&] (const juce::String& word)
    {
        juce::Array<int> ids;
        // Matches the word anywhere in the name, with case: "pad" finds "pad warm evening" and
        // "pad glass".
        for (int row = 0; row < model.getResults().getNumRows(); ++row)
            if (auto* item = model.getResults().getItem (row); item->getName().contains (word))
                ids.add (item->getId());
        return ids;
    };

    // Gives -1 for a name that no tag has, so the words in the table below must be spelled as in
    // the tag list.
    auto tagId = [&] (const juce::String& name)
    {
        for (auto* tag : model.getTagCollection())
            if (tag->getName() == name)
                return tag->getId();
        return -1;
    };

    // Each pair is a word in the file name and the tag it brings, and a file collects tags from
    // several pairs: "kick deep 808" gets kick, drums, punchy and favourite. "drums" ends up on
    // seven files: two kicks, two snares, two hats and the tom. The first pair spells out its type
    // so that the bare braces after it can be read as pairs.
    for (auto [word, tag] : { std::pair<const char*, const char*> { "kick", "kick" }, { "kick", "drums" }, { "snare", "snare" },
                              { "snare", "drums" }, { "hats", "hats" }, { "hats", "drums" }, { "bass", "bass" },
                              { "pad", "pads" }, { "keys", "keys" }, { "pluck", "synth" }, { "riser", "risers" },
                              { "fx", "fx" }, { "vocal", "vocals" }, { "ambience", "ambience" }, { "foley", "foley" },
                              { "perc", "percussion" }, { "tom", "drums" }, { "808", "punchy" }, { "warm", "warm" },
                              { "loop", "loop" }, { "tight", "short" }, { "long", "long" }, { "deep", "favourite" } })
        model.assignTag (idsWith (word), tagId (tag));

    model.getListen().setValue (0.0, nullptr);

    {
        // The items are collected before the first rating is set, so the loop below does not
        // depend on the list keeping its rows while ratings change.
        juce::Array<TaggedItem*> items;
        for (int row = 0; row < model.getResults().getNumRows(); ++row)
            items.add (model.getResults().getItem (row));

        // 7 and 11 share no factor, so the first eleven rows get eleven different ratings between
        // 0.0 and 1.0: 0.0, 0.7, 0.3, 1.0, 0.6 and so on, then the series repeats.
        for (int i = 0; i < items.size(); ++i)
            model.setQuality ({ items[i] }, (double) ((i * 7) % 11) / 10.0);
    }

    model.getResults().startSearch();
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return ! model.getResults().isThreadRunning(); }, 10000));
    testing_support::pumpMessages (200);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    auto* gui = dynamic_cast<MorvFrameGUI*> (editor.get());
    ASSERT_NE (gui, nullptr);
    ASSERT_NE (dynamic_cast<KestreloGUI*> (gui->getContent()), nullptr);

    // A tag selected, and the file clicked last in the preview.
    model.getTagGrit().getTagSelection().selectOnly (tagId ("drums"));
    // The search for the selected tag must be over before a row is clicked, or the click could
    // land on a row of the earlier list.
    ASSERT_TRUE (testing_support::pumpUntil ([&] { return ! model.getResults().isThreadRunning()
                                                          && model.getResults().getNumRows() > 0; }, 10000));
    testing_support::pumpMessages (300);
    model.getListen().setValue (1.0, nullptr);
    // Row numbers start at 0, so this is the second row. The rating set next is meant for this
    // file, so the click has to come first.
    model.handleRowClick (1, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    model.getRating().setValue (0.7, nullptr);
    // Sends the rating off now, so the pictures do not depend on when a pending one would be
    // written.
    model.flushPendingRating();
    // The tag counts are finished off the message loop's turn, so they are waited for before the
    // messages are pumped.
    model.getTagGrit().waitForCounts();
    testing_support::pumpMessages (1500);

    const auto out = juce::File (juce::String (outDir));
    out.createDirectory();

    for (auto [width, name] : { std::pair<int, const char*> { 384, "browser.png" }, { 600, "browser-600.png" } })
    {
        // The new width changes the layout, and the pumping after it lets repaints and delayed
        // updates finish before the picture is taken.
        editor->setSize (width, 864);
        testing_support::pumpMessages (600);

        // A scale of 1.0 makes the picture as many pixels wide as the editor: 384 x 864 for the
        // first.
        const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
        auto file = out.getChildFile (name);
        // As with the sounds, the stream would append to a picture from an earlier run.
        file.deleteFile();
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    // The editor refers to its processor, so it must be destroyed first.
    editor.reset();
    processor.reset();
    tagFile.deleteFile();
    testing_support::pumpMessages (50);
}
