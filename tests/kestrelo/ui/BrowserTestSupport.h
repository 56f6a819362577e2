#pragma once

// The tag browser's widgets on the search fixture's library: a host with an undo history above
// them, a recording preview handler, synthetic presses and pictures.

#include "../engine/SearchTestSupport.h"
#include "../../framework/gui/SliderTestSupport.h"
#include "ObjectInterfaces.h"
#include "TarrowLook.h"

namespace browser_test
{
    using slider_testing::mouseEvent;
    using slider_testing::paintOf;
    using slider_testing::savePng;

    /** Takes every item a preview would play, whether its file exists or not. */
    struct RecordingHandler : TaggedItemHandler
    {
        bool canHandleItem (TaggedItemBase*) override     { return true; }
        void handleItem (TaggedItemBase* item) override   { previewed.add (item->getName()); }
        juce::StringArray previewed;
    };

    /** The fixture's library with every file type previewed by a recording handler. */
    struct Browser : search_test::Library
    {
        Browser()
        {
            TarrowLook::getInstance();

            for (auto* f : model->getTypeFilters())
                f->setHandler (&handler);
        }

        juce::StringArray dbRows (const juce::String& sql)
        {
            return database_test::rows (file, sql);
        }

        RecordingHandler handler;
        slider_testing::Host host;
    };

    /** The component painted over the look's dark colour, as it shows in the editor. */
    inline juce::Image paintOnDark (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (TarrowLook::getInstance()->darkColour);
        c.paintEntireComponent (g, false);
        return image;
    }

    inline juce::ModifierKeys left (int extra = 0)
    {
        return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extra);
    }

    /** A press and release at the centre of a component (or a child's centre, in the target's
        coordinates, with the child as the component the press began on). */
    inline void press (juce::Component& target, juce::ModifierKeys mods, juce::Component* on = nullptr)
    {
        auto* origin = on != nullptr ? on : &target;
        const auto at = origin->getLocalBounds().getCentre().toFloat();
        target.mouseDown (mouseEvent (*origin, at, at, mods, 1, origin));
    }
}
