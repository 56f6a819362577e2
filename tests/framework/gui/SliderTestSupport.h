#pragma once

// A host for parameter sliders (history, lock and help display above them), synthetic mouse
// gestures, and painting into images.

#include "TestSupport.h"
#include "HelpRenderer.h"
#include "MorvHistory.h"
#include "ObjectInterfaces.h"
#include "Parameter.h"
#include <atomic>
#include <thread>

namespace slider_testing
{
    /** Stands where the frame editor stands: the history, the lock and the help display. */
    struct Host : juce::Component, HistorySource, LockSource, HelpRenderer
    {
        Host()                                            { setSize (400, 400); }

        MorvHistory* getHistory() override                { return &history; }
        juce::CriticalSection& getLock() override         { return lock; }
        void showHelpForSource (HelpCompSource* source) override   { helpShown.add (source); }
        void editHelpValue() override                     { ++helpEdits; }

        MorvHistory history;
        juce::CriticalSection lock;
        juce::Array<HelpCompSource*> helpShown;
        int helpEdits = 0;
    };

    inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                        juce::Point<float> pressedAt, juce::ModifierKeys mods,
                                        int clicks = 1, juce::Component* originator = nullptr)
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &target, originator != nullptr ? originator : &target, now,
                                 pressedAt, now, clicks, position != pressedAt);
    }

    /** One mouse gesture on a component: press, drags, release, all relative to the press. */
    struct Gesture
    {
        Gesture (juce::Component& c, juce::Point<float> at, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier)
            : target (c), pressedAt (at), mods (buttons)
        {
            target.mouseDown (mouseEvent (target, at, at, mods));
        }

        void dragBy (float dx, float dy)
        {
            target.mouseDrag (mouseEvent (target, pressedAt + juce::Point<float> (dx, dy), pressedAt, mods));
            last = { dx, dy };
        }

        /** Releases where the last drag ended, with extra modifier keys held. */
        void release (int extraKeys = 0)
        {
            target.mouseUp (mouseEvent (target, pressedAt + last, pressedAt, mods.withFlags (extraKeys)));
        }

        juce::Component& target;
        juce::Point<float> pressedAt, last;
        juce::ModifierKeys mods;
    };

    inline void wheel (juce::Component& c, float deltaX, float deltaY, int keys = 0, juce::Component* originator = nullptr)
    {
        juce::MouseWheelDetails details { deltaX, deltaY, false, false, false };
        const juce::Point<float> centre (c.getWidth() / 2.0f, c.getHeight() / 2.0f);
        c.mouseWheelMove (mouseEvent (c, centre, centre, juce::ModifierKeys (keys), 0, originator), details);
    }

    inline juce::Image paintOf (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, false);
        return image;
    }

    inline float distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getFloatRed() - b.getFloatRed()) + std::abs (a.getFloatGreen() - b.getFloatGreen())
             + std::abs (a.getFloatBlue() - b.getFloatBlue());
    }

    /** True when the pixel is nearer to colour than to other. */
    inline bool nearer (const juce::Image& image, int x, int y, juce::Colour colour, juce::Colour other)
    {
        const auto pixel = image.getPixelAt (x, y);
        return distance (pixel, colour) < distance (pixel, other);
    }

    /** Asks from another thread, during each change of the parameters it listens to, whether
        a lock is free; counts the changes made while it was held. */
    struct LockProbe : ParameterListener
    {
        explicit LockProbe (juce::CriticalSection& l) : lock (l) {}

        void parameterChanged (Parameter*, juce::UndoManager*) override
        {
            ++changes;
            std::atomic<bool> wasFree { false };
            std::thread other ([this, &wasFree]
            {
                if (lock.tryEnter())
                {
                    wasFree = true;
                    lock.exit();
                }
            });
            other.join();

            if (! wasFree)
                ++changesUnderLock;
        }

        juce::CriticalSection& lock;
        int changes = 0, changesUnderLock = 0;
    };

    /** Where tests leave their pictures. */
    inline juce::File outputFolder()
    {
        auto folder = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output");
        folder.createDirectory();
        return folder;
    }

    inline void savePng (const juce::Image& image, const juce::String& name)
    {
        auto file = outputFolder().getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }
}
