#pragma once

// What the drag-and-drop tests share: icons in the sheet, tagged items that count how often
// their preview is stopped, a drop target that records its drops, and pixel helpers.

#include <JuceHeader.h>
#include <gtest/gtest.h>
#include "AudioDragAndDropContainer.h"
#include "GrandelDragAndDropTarget.h"
#include "GrandelTreeItemDragAndDropComponent.h"
#include "SVGIcon.h"
#include "SimpleTaggedItem.h"

namespace drag_test
{
    /** Makes sure the icon sheet has an icon of that name (a filled square when it lacks one),
        so that drag images have something to show. */
    inline void ensureIcon (const juce::String& name)
    {
        auto* sheet = SVGIcon::getInstance();

        if (! sheet->hasSprite (name))
        {
            juce::Path square;
            square.addRectangle (0.0f, 0.0f, 10.0f, 10.0f);
            sheet->setSpritePath (name, square);
        }
    }

    /** A tagged item whose copies report stopPreview calls by the item's name. */
    class CountingItem : public SimpleTaggedItem
    {
    public:
        CountingItem (const juce::File& f, const juce::String& t, const juce::String& n,
                      juce::StringArray& stoppedLog, const juce::String& icon = "wav")
            : SimpleTaggedItem (f, t, n), stopped (stoppedLog), iconName (icon) {}

        std::unique_ptr<TaggedItemBase> clone() override
        {
            return std::make_unique<CountingItem> (getFile(), getType(), getName(), stopped, iconName);
        }

        void stopPreview() override                      { stopped.add (getName()); }
        juce::String getIconName() override              { return iconName; }

    private:
        juce::StringArray& stopped;
        juce::String iconName;
    };

    /** A component that is a drop target with its own whole area as zone, painting a black
        background and its zones over it. */
    class RecordingTarget : public juce::Component,
                            public GrandelDragAndDropTarget
    {
    public:
        RecordingTarget() : GrandelDragAndDropTarget (this)  {}

        bool isInterestedInPayload (GrandelTreeItemDragAndDropComponent*) override  { return wantsPayload; }

        void payloadDropped (int x, int y, GrandelTreeItemDragAndDropComponent* payload) override
        {
            ++drops;
            lastDrop = { x, y };
            droppedPaths = payload->getFilePaths();
            droppedObjects = payload->getObjects().size();
        }

        void paint (juce::Graphics& g) override          { g.fillAll (juce::Colours::black); }
        void paintOverChildren (juce::Graphics& g) override  { paintDropZones (g); }

        bool wantsPayload = true;
        int drops = 0;
        juce::Point<int> lastDrop;
        juce::StringArray droppedPaths;
        int droppedObjects = -1;
    };

    /** A plain component that is a drag container. */
    class TestContainer : public juce::Component,
                          public AudioDragAndDropContainer
    {
    };

    inline juce::Image snapshot (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }

    /** The colour over a black background after painting colour c with alpha a. */
    inline juce::Colour overBlack (juce::Colour c, float a)
    {
        return juce::Colours::black.interpolatedWith (c.withAlpha (1.0f), a);
    }

    inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance
            && std::abs (a.getGreen() - b.getGreen()) <= tolerance
            && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    /** The number of pixels in the area that are not fully transparent. */
    inline int paintedPixels (const juce::Image& image, juce::Rectangle<int> area)
    {
        int n = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                    ++n;

        return n;
    }
}
