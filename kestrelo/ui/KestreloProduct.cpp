/*
 * Joins the frame, the audio node and the tag library model in one object. The constructor makes
 * the node's port the frame's output before it loads the default state; later calls go to the
 * model or its preview player.
 */
#include "KestreloProduct.h"
#include "MorvStudioFrame.h"
#include "KestreloGUI.h"

KestreloProduct::KestreloProduct (MorvStudioFrame& studioFrame)
    : Product (studioFrame, "Kestrelo"),
      KestreloNode()
{
    studioFrame.setOutputPort (getOutputPort());

    // The editor's size comes from the display when the first editor opens (see
    // getEditorSizeForDisplay): a host without a display loads the plug-in without one.
    loadDefaultState();
}

KestreloProduct::~KestreloProduct() = default;

juce::Point<int> KestreloProduct::editorSizeFor (const juce::Displays::Display* display, juce::Point<int> sizeWithoutDisplay)
{
    if (display == nullptr)
        return sizeWithoutDisplay;

    // The casts cut off fractions: a user area of 1366 x 728 gives 273 x 582.
    return { (int) (0.2 * display->userArea.getWidth()),
             (int) (0.8 * display->userArea.getHeight()) };
}

juce::Point<int> KestreloProduct::getEditorSizeForDisplay (const juce::Displays::Display& mainDisplay, juce::Point<int> frameSize)
{
    return editorSizeFor (&mainDisplay, frameSize);
}

juce::Component* KestreloProduct::createEditor()
{
    return new KestreloGUI (static_cast<Kestrelo*> (this));
}

void KestreloProduct::prepareToPlay (double sampleRate, int blockSize)
{
    getPlayer().prepare (sampleRate, blockSize);
}

std::unique_ptr<Preset> KestreloProduct::createPreset (PresetListBase*, int)
{
    auto preset = std::make_unique<Preset> (getName(), (double) getVersion());
    Kestrelo::writeXml (*preset, 1);
    return preset;
}

void KestreloProduct::addPropertiesTo (juce::PropertyPanel& panel)
{
    // Each half is named in full because a plain virtual call would come straight back to this
    // override. The order here is the order of the sections on the page.
    static_cast<Product&> (*this).PropertySource::addPropertiesTo (panel);
    static_cast<Kestrelo&> (*this).PropertySource::addPropertiesTo (panel);
}
