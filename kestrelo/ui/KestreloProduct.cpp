#include "KestreloProduct.h"
#include "MorvStudioFrame.h"

KestreloProduct::KestreloProduct (MorvStudioFrame& studioFrame)
    : Product (studioFrame, "Kestrelo")
{
    node = std::make_unique<KestreloNode>();
    studioFrame.setOutputPort (node->getOutputPort());

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        studioFrame.setGuiW ((int) (display->userArea.getWidth() * 0.2));
        studioFrame.setGuiH ((int) (display->userArea.getHeight() * 0.8));
    }

    loadDefaultState();
}

KestreloProduct::~KestreloProduct()
{
    node.reset();
}

void KestreloProduct::prepareToPlay (double sampleRate, int blockSize)
{
    node->prepareToPlay (sampleRate, blockSize);
}

void KestreloProduct::writeXml (juce::XmlElement&, int) {}

void KestreloProduct::readXml (const juce::XmlElement&, int, juce::UndoManager*) {}
