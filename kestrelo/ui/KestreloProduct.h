#pragma once

#include "Product.h"
#include "KestreloNode.h"

class MorvStudioFrame;

/** The Kestrelo product on its frame: the product base named "Kestrelo" and its graph node,
    whose output port is the frame's output.

    The constructor attaches the product to the frame, sets the frame's output port, sizes the
    editor from the main display (20 % of its width, 80 % of its height) and loads the saved
    default state.
*/
class KestreloProduct : public Product
{
    MORV_XMLABLE_TYPE ("KestreloProduct")

public:
    explicit KestreloProduct (MorvStudioFrame& frame);
    ~KestreloProduct() override;

    void prepareToPlay (double sampleRate, int blockSize) override;
    void releaseResources() override                       {}

    /** 0, 0, 300 by 800. */
    juce::Rectangle<float> getPreferredEditorSize() override { return { 0.0f, 0.0f, 300.0f, 800.0f }; }

    /** The product's attributes and children, written into the element it is given. */
    void writeXml (juce::XmlElement& element, int mode) override;
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

    KestreloNode& getNode() noexcept                       { return *node; }

private:
    std::unique_ptr<KestreloNode> node;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestreloProduct)
};
