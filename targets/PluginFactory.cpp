#include <JuceHeader.h>
#include "MorvStudioFrame.h"
#include "KestreloProduct.h"

/** The processor factory that the standalone shell and the plug-in wrappers call: one frame
    with the Kestrelo product on it. The caller owns the frame; the frame owns the product. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The frame and the product build objects of the message thread (command manager, key
    // mappings, the display's size). A host may create the plug-in on a thread of its own while
    // the plug-in's message thread runs; the lock is free when this is the message thread.
    const juce::MessageManagerLock messageThreadLock;

    auto* frame = new MorvStudioFrame();
    new KestreloProduct (*frame);
    return frame;
}
