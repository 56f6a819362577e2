/*
 * Lays out an attributed text once, at construction, sizes the component to the result and paints
 * that stored layout.
 */
#include "RichTextComp.h"

RichTextComp::RichTextComp (const juce::AttributedString& text, int width)
{
    layout.createLayout (text, (float) juce::jmax (1, width), 10000000.0f);
    setSize ((int) std::ceil (layout.getWidth()), (int) std::ceil (layout.getHeight()));
}

RichTextComp::~RichTextComp() = default;

void RichTextComp::paint (juce::Graphics& g)
{
    layout.draw (g, getLocalBounds().toFloat());
}
