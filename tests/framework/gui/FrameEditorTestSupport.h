#pragma once

// A frame whose product gives the frame editor a plain content component (or none of the
// three rows), for the editor's layouts, help, popup and commands.

#include <JuceHeader.h>
#include "TestSupport.h"
#include "../frame/FrameTestSupport.h"
#include "MorvFrameGUI.h"
#include "FrameToolbar.h"
#include "DocTool.h"
#include "TarrowLook.h"

namespace frame_editor_test
{
    /** A content that paints one colour and can have a tooltip. */
    struct Content : juce::Component, juce::SettableTooltipClient
    {
        Content()                                          { setComponentID ("TestContent"); }
        void paint (juce::Graphics& g) override            { g.fillAll (juce::Colours::orange); }
    };

    /** A product whose editor is a Content; it can leave out the toolbar and the help bar. */
    class Product : public frame_test::TestProduct
    {
    public:
        explicit Product (MorvStudioFrame& f) : TestProduct (f) {}

        juce::Component* createEditor() override
        {
            ++editorsMade;
            return withContent ? new Content() : nullptr;
        }

        juce::Component* createToolbar() override          { return withToolbar ? TestProduct::createToolbar() : nullptr; }
        juce::Component* createStatusBar() override        { return withHelpBar ? TestProduct::createStatusBar() : nullptr; }

        bool withContent = true, withToolbar = true, withHelpBar = true;
        int editorsMade = 0;
    };

    /** The frame with the product; the editor is made by the test. */
    struct Fixture
    {
        Fixture()
        {
            frame = std::make_unique<MorvStudioFrame>();
            product = new Product (*frame);
        }

        ~Fixture()
        {
            editor.reset();
            testing_support::pumpMessages (5);
        }

        MorvFrameGUI& open()
        {
            editor = std::make_unique<MorvFrameGUI> (*frame);
            return *editor;
        }

        std::unique_ptr<MorvStudioFrame> frame;
        Product* product = nullptr;
        std::unique_ptr<MorvFrameGUI> editor;
    };

    inline juce::MouseEvent mouseAt (juce::Component& c, juce::ModifierKeys mods = {})
    {
        const juce::Point<float> p (2.0f, 2.0f);
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, juce::Time::getCurrentTime(), p, juce::Time::getCurrentTime(), 1, false);
    }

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

    inline juce::Image snapshot (juce::Component& c)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
        juce::Graphics g (image);
        c.paintEntireComponent (g, true);
        return image;
    }
}
