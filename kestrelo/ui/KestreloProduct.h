#pragma once

#include "Product.h"
#include "KestreloNode.h"

class MorvStudioFrame;

/** The Kestrelo product: one object that is at once the frame's product (named "Kestrelo"),
    the render root of the frame's graph and the tag library model.

    Construction, given the frame: the product base (settings, help and translation texts,
    attached to the frame, which owns the product from then on), the node and the model (the
    library "Kestrelo/default.db" in the user folder is opened or created with the default
    tags, and the first search starts), the node's port as the frame's output, and last the
    saved default state. The editor size comes from the main display when the first editor
    opens (20 % of the width and 80 % of the height of its user area), unless a state or the
    user chose one: loading the plug-in needs no display.

    Its element is the node's ("kestrelonode"); the frame's state carries the model's
    attributes and children on its own root. The default state ("default.xml") is a preset
    holding the model's state. The settings page has the sections "global settings" and
    "Kestrelo", in that order.
*/
// The product has two property sources on purpose (see addPropertiesTo): the product's own
// and the model's. Each is reached through its half, never as a PropertySource of the whole.
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Winaccessible-base")

class KestreloProduct : public Product,
                        public KestreloNode
{
public:
    explicit KestreloProduct (MorvStudioFrame& frame);
    ~KestreloProduct() override;

    //==============================================================================
    /** A new tag browser on the model; the caller owns it. */
    juce::Component* createEditor() override;

    /** Hands the rate and block size to the preview player. */
    void prepareToPlay (double sampleRate, int blockSize) override;

    /** Nothing. */
    void releaseResources() override                       {}

    /** 0, 0, 300 by 800: the smallest editor that shows the tag browser. */
    juce::Rectangle<float> getPreferredEditorSize() override { return { 0.0f, 0.0f, 300.0f, 800.0f }; }

    /** A fifth of the main display's width and four fifths of its height (editorSizeFor). */
    juce::Point<int> getEditorSizeForDisplay (const juce::Displays::Display& mainDisplay, juce::Point<int> frameSize) override;

    /** A preset named and versioned after the product, holding the model's state (mode 1).
        The asking list is not used. The caller owns it. */
    std::unique_ptr<Preset> createPreset (PresetListBase* list, int mode) override;

    /** The settings page: the product's "global settings" section, then the model's
        "Kestrelo" section. */
    void addPropertiesTo (juce::PropertyPanel& panel) override;

    //==============================================================================
    /** The editor size for a display: (int) (0.2 x the width) and (int) (0.8 x the height)
        of its user area; the given size when there is no display. */
    static juce::Point<int> editorSizeFor (const juce::Displays::Display* display, juce::Point<int> sizeWithoutDisplay);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KestreloProduct)
};

JUCE_END_IGNORE_WARNINGS_GCC_LIKE
