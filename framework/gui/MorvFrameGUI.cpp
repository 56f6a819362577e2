#include "MorvFrameGUI.h"
#include "MorvFrame.h"
#include "Product.h"
#include "TarrowLook.h"

MorvFrameGUI::MorvFrameGUI (MorvFrame& f)
    : juce::AudioProcessorEditor (f), frame (&f)
{
    // Every component of the program paints through the framework's look; it leaves the
    // desktop's default again when it is deleted at shut-down.
    juce::LookAndFeel::setDefaultLookAndFeel (TarrowLook::getInstance());

    // The size is read first: every resize below writes the editor's size back to the frame.
    const int w = f.getGuiW(), h = f.getGuiH();

    if (auto* product = f.getProduct())
        productEditor.reset (product->createEditor());

    if (productEditor != nullptr)
        addAndMakeVisible (*productEditor);

    setResizable (true, false);
    setResizeLimits (MorvFrame::minimumEditorSize, MorvFrame::minimumEditorSize,
                     MorvFrame::maximumEditorSize, MorvFrame::maximumEditorSize);
    setSize (w, h);
}

MorvFrameGUI::~MorvFrameGUI()
{
    productEditor.reset();
}

MorvHistory* MorvFrameGUI::getHistory()
{
    if (auto* f = frame.get())
        return &f->getHistory();

    return nullptr;
}

juce::CriticalSection& MorvFrameGUI::getLock()
{
    if (auto* f = frame.get())
        return f->getLock();

    return LockSource::getFallbackLock();
}

void MorvFrameGUI::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff2b2d31));
}

void MorvFrameGUI::resized()
{
    if (productEditor != nullptr)
        productEditor->setBounds (getLocalBounds());

    if (auto* f = frame.get())
    {
        f->setGuiW (getWidth());
        f->setGuiH (getHeight());
    }
}
