/*
 * Hosts the program's editor inside the test process, sends it real pointer events through the X
 * server and reads the results straight from its components. The constructor points the data
 * folder variables at a scratch folder, fills that folder, then makes processor, editor and window
 * in turn; the destructor takes them down in reverse. Test and editor share one message loop, so
 * the gestures pump messages between their steps to let the editor react. Construction can stop
 * early and leave pointers null, so isOpen() has to hold before the frame, editor, window or model
 * is used.
 */
#include "ProgramWindow.h"
#include "Kestrelo.h"
#include "LibrarySchema.h"
#include "MorvFrameGUI.h"
#include "MorvStudioFrame.h"
#include "Product.h"
#include "ParameterAnalyzer.h"
#include "UIController.h"
#include <cstdlib>


namespace testing_support
{
    namespace
    {
        juce::String environment (const char* name)
        {
            const char* value = std::getenv (name);
            return value != nullptr ? juce::String (value) : juce::String();
        }

        // An empty value removes the variable. As environment() reads an unset variable as an
        // empty string, a name that was unset before the test is unset again after the restore.
        void setEnvironment (const char* name, const juce::String& value)
        {
            if (value.isEmpty())
                unsetenv (name);
            else
                setenv (name, value.toRawUTF8(), 1);
        }

        // Visibility is read from the components alone: isShowing asks the X server about the
        // window, and such questions in every turn of a wait keep the program's input unread.
        void collect (juce::Component& c, const juce::String& id, juce::Array<juce::Component*>& found)
        {
            // A hidden component ends the walk for its whole subtree, so a child that is itself
            // visible is not found below a hidden parent.
            if (! c.isVisible())
                return;

            if (c.getComponentID() == id)
                found.add (&c);

            for (auto* child : c.getChildren())
                collect (*child, id, found);
        }
    }

    ProgramWindow::ProgramWindow (const Options& options)
    {
        previousUser = environment ("MORV_USER_DATA_DIR");
        previousCommon = environment ("MORV_COMMON_DATA_DIR");
        // Set before the tag file is looked up and the processor is made, so that whatever they
        // read from these variables lies in the scratch folder.
        setEnvironment ("MORV_USER_DATA_DIR", root.get().getChildFile ("user").getFullPathName());
        setEnvironment ("MORV_COMMON_DATA_DIR", root.get().getChildFile ("common").getFullPathName());

        // The shipped files (help texts, translations, settings), as the program finds them.
        const auto common = root.get().getChildFile ("common").getChildFile ("Morv");
        common.createDirectory();
        juce::File (KESTRELO_SOURCE_DATA_DIR).getChildFile ("common").copyDirectoryTo (common);

        // Comes after the copy, which may have brought a tag file along; the test then starts with
        // its own lines or with no file.
        auto tagFile = LibrarySchema::getDefaultTagFile();
        tagFile.deleteFile();

        if (options.writeDefaultTags)
        {
            tagFile.getParentDirectory().createDirectory();
            tagFile.replaceWithText (options.defaultTags.joinIntoString ("\n"));
        }

        // JUCE's AudioProcessor constructor picks this type up, so it is set just before the
        // factory call and reset right after, or later processors would take it too.
        juce::AudioProcessor::setTypeOfNextNewPlugin (options.wrapperType);
        processor.reset (createPluginFilter());
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        frame = dynamic_cast<MorvStudioFrame*> (processor.get());

        if (frame == nullptr)
            return;

        editor.reset (processor->createEditorIfNeeded());
        gui = dynamic_cast<MorvFrameGUI*> (editor.get());

        if (gui == nullptr)
            return;

        window = std::make_unique<juce::DocumentWindow> ("Kestrelo", juce::Colours::black,
                                                         juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton);
        window->setUsingNativeTitleBar (true);
        // The window takes the editor's size but not its ownership; the editor member still
        // deletes it.
        window->setContentNonOwned (editor.get(), true);
        window->setResizable (editor->isResizable(), false);
        window->setTopLeftPosition (200, 40);
        window->setVisible (true);
        window->toFront (true);
        pumpUntil ([this] { return window->isVisible() && window->getPeer() != nullptr; });
        pumpMessages (200);
    }

    // The order matters: the window lets go of the editor first, the processor is told before its
    // editor goes, and the variables are restored only once the processor can no longer read them.
    ProgramWindow::~ProgramWindow()
    {
        if (window != nullptr)
        {
            window->clearContentComponent();
            window.reset();
        }

        if (editor != nullptr)
        {
            processor->editorBeingDeleted (editor.get());
            editor.reset();
        }

        pumpMessages (50);
        processor.reset();
        pumpMessages (20);

        setEnvironment ("MORV_USER_DATA_DIR", previousUser);
        setEnvironment ("MORV_COMMON_DATA_DIR", previousCommon);
    }

    bool ProgramWindow::isOpen() const
    {
        return window != nullptr && gui != nullptr && gui->isShowing() && input.isOpen();
    }

    Kestrelo& ProgramWindow::getModel() const
    {
        return *dynamic_cast<Kestrelo*> (frame->getProduct());
    }

    //==============================================================================
    juce::Component* ProgramWindow::find (const juce::String& id) const
    {
        const auto all = findAll (id);
        return all.isEmpty() ? nullptr : all.getFirst();
    }

    juce::Array<juce::Component*> ProgramWindow::findAll (const juce::String& id) const
    {
        // A parent is added before its children, so find() returns the outermost match on a
        // branch.
        juce::Array<juce::Component*> found;

        if (gui != nullptr)
            collect (*gui, id, found);

        return found;
    }

    void ProgramWindow::moveTo (juce::Point<int> to)
    {
        // For a target of (100, 50) the pointer goes to (94, 47) first, so the editor sees a
        // movement even when the pointer already rests on the target.
        input.moveTo (to + juce::Point<int> (-6, -3));
        pumpMessages (30);
        input.moveTo (to);
        pumpMessages (60);
    }

    void ProgramWindow::click (juce::Point<int> at, int button)
    {
        moveTo (at);
        input.press (button);
        pumpMessages (70);
        input.release (button);
        pumpMessages (100);
    }

    void ProgramWindow::doubleClick (juce::Point<int> at)
    {
        moveTo (at);
        // Held for 40 ms and released for 80 ms, the second press follows the first by about 120
        // ms, well inside JUCE's 400 ms for a double click.
        input.press (1);
        pumpMessages (40);
        input.release (1);
        pumpMessages (80);
        input.press (1);
        pumpMessages (40);
        input.release (1);
        pumpMessages (100);
    }

    juce::Point<int> ProgramWindow::centreOf (const juce::Component& c)
    {
        return c.getScreenBounds().getCentre();
    }

    //==============================================================================
    juce::String ProgramWindow::getHelpShown() const
    {
        auto* bar = gui != nullptr ? gui->getHelpBar() : nullptr;

        if (bar == nullptr || bar->getNumChildComponents() == 0)
            return {};

        auto* shown = bar->getChildComponent (0);

        if (auto* row = dynamic_cast<ParameterAnalyzer*> (shown))
            return row->getTitleLabel().getText() + " | " + row->getDescriptionLabel().getText();

        if (auto* label = dynamic_cast<juce::Label*> (shown))
            return label->getText();

        // Any other component gives its name in angle brackets, so restOn() can still notice that
        // the bar changed.
        return "<" + shown->getName() + ">";
    }

    juce::String ProgramWindow::restOn (juce::Point<int> at, int timeoutMs)
    {
        // Read before the pointer moves, because the help may already change while moveTo() pumps
        // messages. If the new place shows the same text, the whole timeout passes.
        const auto before = getHelpShown();
        moveTo (at);
        pumpUntil ([&] { return getHelpShown() != before; }, timeoutMs);
        return getHelpShown();
    }

    //==============================================================================
    juce::Image ProgramWindow::captureWindow()
    {
        pumpMessages (50);
        // Cut out of a picture of the whole screen, so anything lying over the window is in it
        // too.
        return input.captureScreen().getClippedImage (window->getScreenBounds());
    }

    void ProgramWindow::shot (const juce::String& folderName, const juce::String& name)
    {
        savePicture (captureWindow(), folderName, name);
    }

    void ProgramWindow::savePicture (const juce::Image& image, const juce::String& folderName, const juce::String& name)
    {
        auto folder = juce::File (KESTRELO_BINARY_DIR).getChildFile ("test-output").getChildFile (folderName);
        folder.createDirectory();
        auto file = folder.getChildFile (name + ".png");
        // A JUCE file stream appends to an existing file, so an old picture would stay in front of
        // the new one.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    bool ProgramWindow::waitUntilSettled (int timeoutMs)
    {
        auto& model = getModel();

        // Polled with a zero wait so that messages keep running meanwhile. The search and the
        // counts each get the full timeout: with 10000 ms the call can take some 20 seconds.
        if (! pumpUntil ([&] { return model.getResults().waitForSearch (0); }, timeoutMs))
            return false;

        pumpMessages (50);
        const bool counted = model.getTagGrit().waitForCounts (timeoutMs);
        pumpMessages (100);
        return counted;
    }
}
