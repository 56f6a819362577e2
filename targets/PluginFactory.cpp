#include <JuceHeader.h>
#include "MorvStudioFrame.h"
#include "KestreloProduct.h"

/** The processor factory that the standalone shell and the plug-in wrappers call: one frame
    with the Kestrelo product on it. The caller owns the frame; the frame owns the product. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* frame = new MorvStudioFrame();
    new KestreloProduct (*frame);
    return frame;
}
