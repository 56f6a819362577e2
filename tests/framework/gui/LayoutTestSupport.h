#pragma once

// An editor with named slots over a store, as the frame editor and the tag browser are, and a
// page that paints one colour.

#include <JuceHeader.h>
#include "TestSupport.h"
#include "LayoutStore.h"
#include "LayoutSlotProvider.h"

namespace layout_test
{
    /** A toolbar row of 28 pixels above the content, which is the slot "product". */
    struct Editor : juce::Component, LayoutSlotProvider
    {
        explicit Editor (LayoutStore& layoutStore, int w = 400, int h = 300)
            : LayoutSlotProvider (&layoutStore, this)
        {
            addAndMakeVisible (toolbar);
            addAndMakeVisible (content);
            setSize (w, h);
            setVisible (true);
            setSlot (&content, "product");
        }

        void resized() override
        {
            toolbar.setBounds (0, 0, getWidth(), 28);
            content.setBounds (0, 28, getWidth(), getHeight() - 28);
        }

        juce::Component toolbar, content;
    };

    /** A component that fills itself with one colour and counts its presses. */
    struct Page : juce::Component
    {
        explicit Page (juce::Colour c = juce::Colours::red, int w = 0, int h = 0) : colour (c)  { setSize (w, h); }

        void paint (juce::Graphics& g) override             { g.fillAll (colour); }
        void mouseDown (const juce::MouseEvent&) override   { ++presses; }

        juce::Colour colour;
        int presses = 0;
    };

    /** Waits for the backdrop's fade to end; true when it is shown in full (or hidden, for
        shown = false). */
    inline bool waitForBackdrop (LayoutSlotProvider::ModalBackdrop& backdrop, bool shown)
    {
        return testing_support::pumpUntil ([&]
        {
            if (shown)
                return backdrop.isVisible() && backdrop.getAlpha() == 1.0f
                        && ! juce::Desktop::getInstance().getAnimator().isAnimating (&backdrop);

            return ! backdrop.isVisible();
        });
    }

    inline const int productOwner = 0;
    inline const int toolbarOwner = 0;
    inline const int dialogOwner = 0;
}
