#pragma once

// A frame with a small test product: its node writes a chosen value into chosen channels of
// its output port, and the product records what the frame calls on it.

#include <JuceHeader.h>
#include <gtest/gtest.h>
#include <functional>
#include "MorvStudioFrame.h"
#include "AudioNode.h"
#include "Product.h"
#include "DataFolders.h"

namespace frame_test
{
    /** A node with one output port of a chosen channel count; process() marks and fills the
        channels listed in written with value. */
    class TestNode : public AudioNode
    {
    public:
        explicit TestNode (int channels)
            : AudioNode (juce::Uuid())
        {
            port.reset (createAudioPort (false, 1));
            port->getBuffer().setNumChannels (channels);
        }

        ~TestNode() override { removePort (port.get()); }

        void prepareToPlay (double, int) override          {}
        void releaseResources() override                   {}

        void beginSchedule (bool upstreamOfRoot) override
        {
            if (onBeginSchedule)
                onBeginSchedule();

            AudioNode::beginSchedule (upstreamOfRoot);
        }

        void process() override
        {
            ++processCount;

            if (onProcess)
                onProcess();

            auto& b = port->getBuffer();

            for (int c : written)
                if (auto* record = b.getChannel (c))
                {
                    ++record->writeCount;
                    juce::FloatVectorOperations::fill (record->data, value + (float) c, record->count);
                }
        }

        std::unique_ptr<AudioPort> port;
        juce::Array<int> written;
        float value = 0.5f;
        int processCount = 0;
        std::function<void()> onProcess;
        std::function<void()> onBeginSchedule;   // called while the job list is rebuilt
    };

    /** A product with a TestNode as the frame's output; it writes one attribute "mine" and one
        child "mychild" into the state and records hooks. */
    class TestProduct : public Product
    {
        MORV_XMLABLE_TYPE ("TestProduct")

    public:
        TestProduct (MorvStudioFrame& f, int channels = 2)
            : Product (f, "Kestrelo"), node (channels)
        {
            f.setOutputPort (node.port.get());
        }

        ~TestProduct() override
        {
            if (onDestroy)
                onDestroy (*this);
        }

        void prepareToPlay (double rate, int block) override
        {
            preparedRate = rate;
            preparedBlock = block;

            if (onPrepare)
                onPrepare();
        }

        void releaseResources() override                   { ++released; }
        void reset() override                              { ++resets; }

        void writeXml (juce::XmlElement& e, int) override
        {
            e.setAttribute ("mine", mine);
            e.createNewChildElement ("mychild")->setAttribute ("v", mine);
        }

        void readXml (const juce::XmlElement& e, int, juce::UndoManager*) override
        {
            ++reads;

            if (auto* f = getFrame())
                suspendedWhileReading = f->isSuspended();

            mine = e.getIntAttribute ("mine", mine);
        }

        TestNode node;
        int mine = 0;
        int reads = 0;
        int resets = 0;
        int released = 0;
        bool suspendedWhileReading = false;
        double preparedRate = 0.0;
        int preparedBlock = 0;
        std::function<void()> onPrepare;
        std::function<void (TestProduct&)> onDestroy;
    };

    /** A frame with a TestProduct on it. */
    struct TestFrame
    {
        explicit TestFrame (int portChannels = 2)
        {
            frame = std::make_unique<MorvStudioFrame>();
            product = new TestProduct (*frame, portChannels);
        }

        /** Gives the frame a play configuration and prepares it. */
        void prepare (double rate = 44100.0, int block = 64)
        {
            frame->setRateAndBufferSizeDetails (rate, block);
            frame->prepareToPlay (rate, block);
        }

        std::unique_ptr<MorvStudioFrame> frame;
        TestProduct* product = nullptr;
    };

    /** Counts the change messages of a broadcaster (delivered by deliver()). */
    struct ChangeCounter : juce::ChangeListener
    {
        explicit ChangeCounter (juce::ChangeBroadcaster& b) : broadcaster (b) { b.addChangeListener (this); }
        ~ChangeCounter() override { broadcaster.removeChangeListener (this); }
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int deliver() { broadcaster.dispatchPendingMessages(); return count; }

        juce::ChangeBroadcaster& broadcaster;
        int count = 0;
    };

    /** Empties the product's folders in the test's user and common data folders. */
    inline void clearProductFolders()
    {
        getUserDataFolder().getChildFile ("Kestrelo").deleteRecursively();
        getCommonDataFolder().getChildFile ("Kestrelo").deleteRecursively();
        getCommonDataFolder().getChildFile ("config.xml").deleteFile();
    }
}
