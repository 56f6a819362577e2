// Host state drill: thousands of seeded damaged states (random bytes, cut valid states,
// bytes flipped in valid states, valid documents with odd attribute values and elements
// removed or repeated) handed to the processor the factory makes. None may crash it, and
// after each the instance still renders finite audio, writes a state that it reads back,
// and takes a valid state again. The states reach the tag library model's reader too (its
// parameters and the library it names), which keeps its library throughout.

#include "TestSupport.h"
#include "MorvStudioFrame.h"
#include "KestreloProduct.h"
#include <cmath>


namespace
{
    const char* const oddValues[] = {
        "", "0", "-1", "1", "2", "-2147483648", "2147483647", "99999999999999999999", "1e308", "-1e308",
        "nan", "inf", "-inf", "0.5", "abc", "<>&\"'", "\xc3\xa9\xe2\x82\xac", "   ", "0x10", "1,5",
    };

    juce::String oddValue (juce::Random& random)
    {
        if (random.nextInt (8) == 0)
            return juce::String::repeatedString ("x", 1 + random.nextInt (20000));

        return juce::String::fromUTF8 (oddValues[random.nextInt ((int) std::size (oddValues))]);
    }

    /** Every element of the document, depth first. */
    void collect (juce::XmlElement& e, juce::Array<juce::XmlElement*>& out)
    {
        out.add (&e);

        for (auto* child : e.getChildIterator())
            collect (*child, out);
    }

    /** A copy of the valid document with a few random edits. */
    juce::MemoryBlock mutatedDocument (const juce::XmlElement& valid, juce::Random& random)
    {
        juce::XmlElement doc (valid);
        const int edits = 1 + random.nextInt (4);

        for (int n = 0; n < edits; ++n)
        {
            juce::Array<juce::XmlElement*> elements;
            collect (doc, elements);
            auto* e = elements[random.nextInt (elements.size())];

            switch (random.nextInt (6))
            {
                case 0:     // an existing attribute gets an odd value
                case 1:
                    if (e->getNumAttributes() > 0)
                        e->setAttribute (e->getAttributeName (random.nextInt (e->getNumAttributes())), oddValue (random));
                    break;

                case 2:     // an attribute is removed
                    if (e->getNumAttributes() > 0)
                        e->removeAttribute (e->getAttributeName (random.nextInt (e->getNumAttributes())));
                    break;

                case 3:     // an element is removed
                    if (e != &doc)
                        for (auto* parent : elements)
                            if (parent->containsChildElement (e))
                            {
                                parent->removeChildElement (e, true);
                                break;
                            }
                    break;

                case 4:     // an element is repeated
                    if (e != &doc)
                        for (auto* parent : elements)
                            if (parent->containsChildElement (e))
                            {
                                parent->addChildElement (new juce::XmlElement (*e));
                                break;
                            }
                    break;

                default:    // the root or any element gets a foreign name or child
                    if (random.nextBool())
                        e->setTagName ("X" + juce::String (random.nextInt (100)));
                    else
                        e->createNewChildElement ("unknown")->setAttribute ("v", oddValue (random));
                    break;
            }
        }

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (doc, block);
        return block;
    }

    juce::MemoryBlock damagedState (const juce::MemoryBlock& valid, const juce::XmlElement& validXml, juce::Random& random)
    {
        switch (random.nextInt (4))
        {
            case 0:
            {
                juce::MemoryBlock noise ((size_t) random.nextInt (3000));
                random.fillBitsRandomly (noise.getData(), noise.getSize());

                if (noise.getSize() >= 4 && random.nextBool())
                    std::memcpy (noise.getData(), valid.getData(), 4);     // the right magic number

                return noise;
            }

            case 1:
                return juce::MemoryBlock (valid.getData(), (size_t) random.nextInt ((int) valid.getSize()));

            case 2:
            {
                juce::MemoryBlock m (valid);
                auto* b = static_cast<juce::uint8*> (m.getData());

                for (int flips = 1 + random.nextInt (8); --flips >= 0;)
                    b[random.nextInt ((int) m.getSize())] ^= (juce::uint8) (1 + random.nextInt (255));

                return m;
            }

            default:
                return mutatedDocument (validXml, random);
        }
    }

    /** Renders a few blocks; false when any sample is not finite. */
    bool rendersFinite (juce::AudioProcessor& processor)
    {
        juce::AudioSampleBuffer buffer (2, 256);
        juce::MidiBuffer midi;

        for (int block = 0; block < 2; ++block)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (c, i)))
                        return false;
        }

        return true;
    }

    /** What the product's model writes of its state. */
    juce::XmlElement modelState (Kestrelo& model)
    {
        juce::XmlElement e ("model");
        model.writeXml (e, 0);
        return e;
    }
}

TEST (PluginStateDrill, DamagedStatesNeverBreakTheInstance)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (processor, nullptr);
    processor->setRateAndBufferSizeDetails (44100.0, 256);
    processor->prepareToPlay (44100.0, 256);

    juce::MemoryBlock valid;
    processor->getStateInformation (valid);
    ASSERT_GT (valid.getSize(), 8u);
    const auto validXml = juce::AudioProcessor::getXmlFromBinary (valid.getData(), (int) valid.getSize());
    ASSERT_NE (validXml, nullptr);

    auto* frame = dynamic_cast<MorvFrame*> (processor.get());
    ASSERT_NE (frame, nullptr);
    auto* model = dynamic_cast<Kestrelo*> (frame->getProduct());
    ASSERT_NE (model, nullptr);
    const auto validDatabase = model->getDatabase()->getFilePath();

    juce::Random random (20261231);
    constexpr int cases = 3000;
    int taken = 0;          // cases after which the instance wrote another state than the valid one
    int modelChanged = 0;   // cases that changed the model's state or had it refuse a library

    for (int n = 0; n < cases; ++n)
    {
        const auto state = damagedState (valid, *validXml, random);
        const auto before = modelState (*model);
        processor->setStateInformation (state.getData(), (int) state.getSize());

        const auto after = modelState (*model);
        modelChanged += (! after.isEquivalentTo (&before, false) || model->getDatabaseNote().isNotEmpty()) ? 1 : 0;

        // No state names another library that exists, so the library stays.
        ASSERT_EQ (model->getDatabase()->getFilePath(), validDatabase) << "case " << n;

        ASSERT_TRUE (rendersFinite (*processor)) << "case " << n;

        // What the instance writes now, it reads back to the same document.
        juce::MemoryBlock written;
        processor->getStateInformation (written);
        const auto writtenXml = juce::AudioProcessor::getXmlFromBinary (written.getData(), (int) written.getSize());
        ASSERT_NE (writtenXml, nullptr) << "case " << n;
        taken += writtenXml->isEquivalentTo (validXml.get(), false) ? 0 : 1;

        if (n % 50 == 0)
        {
            processor->setStateInformation (written.getData(), (int) written.getSize());
            juce::MemoryBlock again;
            processor->getStateInformation (again);
            const auto againXml = juce::AudioProcessor::getXmlFromBinary (again.getData(), (int) again.getSize());
            ASSERT_NE (againXml, nullptr);
            EXPECT_TRUE (againXml->isEquivalentTo (writtenXml.get(), false)) << "case " << n;

            testing_support::pumpMessages (1);
        }

        EXPECT_GE (frame->getGuiW(), MorvFrame::minimumEditorSize);
        EXPECT_LE (frame->getGuiW(), MorvFrame::maximumEditorSize);
        EXPECT_GE (frame->getGuiH(), MorvFrame::minimumEditorSize);
        EXPECT_LE (frame->getGuiH(), MorvFrame::maximumEditorSize);
    }

    // The drill reached the restore code, not only the checks in front of it, and in it the
    // model's reader.
    EXPECT_GT (taken, cases / 20);
    EXPECT_GT (modelChanged, cases / 50);

    // The valid state is taken again as it was written.
    processor->setStateInformation (valid.getData(), (int) valid.getSize());
    juce::MemoryBlock restored;
    processor->getStateInformation (restored);
    const auto restoredXml = juce::AudioProcessor::getXmlFromBinary (restored.getData(), (int) restored.getSize());
    ASSERT_NE (restoredXml, nullptr);
    EXPECT_TRUE (restoredXml->isEquivalentTo (validXml.get(), false))
        << restoredXml->toString() << "\n" << validXml->toString();
    EXPECT_TRUE (rendersFinite (*processor));

    processor->releaseResources();
    processor.reset();
    testing_support::pumpMessages (20);
}
