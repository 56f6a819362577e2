#pragma once

#include <JuceHeader.h>
#include "ObjectInterfaces.h"
#include "AudioDragAndDropContainer.h"
#include "ContextEditorManager.h"
#include "HelpRenderer.h"
#include "LayoutSlotProvider.h"
#include "MorvCommandTarget.h"
#include "UIStateSource.h"
#include "X11EventQueueWake.h"

class MorvFrame;
class RichTextComp;

/** The frame's editor window: the product's toolbar on top, the product's content (in the
    layout slot "product") in the middle and the help bar ("InlineHelpBar") at the bottom,
    with a resize border over everything.

    It starts at the frame's "guiw" x "guih" and writes every new size back; hosts resize it
    through its constrainer (updateSizeLimits: the product's preferred size as the minimum, or
    its fixed aspect ratio). While "power" is off a dark veil lies over it. The help of what
    the mouse rests on appears in the help bar after the product's "helpDelay" (the bar empties
    over a component without any help); with
    "showHelp" on (or Ctrl+Alt held) a call-out box shows the help page of what is under the
    mouse.

    Components inside find here the frame's history, the edit lock, the product, its saved
    panel state ("uistate"), the context editors, the help renderer and the layout slots; it
    is the drag container of everything inside it.
    It answers the frame's application commands; in the standalone program their keys reach
    it through the document window that holds it.
*/
class MorvFrameGUI : public juce::AudioProcessorEditor,
                     public juce::Button::Listener,
                     public juce::ChangeListener,
                     public AudioDragAndDropContainer,
                     public MorvCommandTarget,
                     public LayoutSlotProvider,
                     public HistorySource,
                     public LockSource,
                     public HelpRenderer,
                     public ContextEditorManager::Source,
                     public UIStateSource,
                     public ProductSource
{
public:
    explicit MorvFrameGUI (MorvFrame& frame);
    ~MorvFrameGUI() override;

    //==============================================================================
    /** The help bar's height for the width the content has (the editor's width while the
        content has none). */
    int getHelpBarHeight();

    /** The help bar's height for a content width: max (unitSize x (int) (600 / width),
        1.2 x unitSize); a width of 0 or less gives the smallest height. */
    static int getHelpBarHeightFor (int contentWidth);

    /** Sets the constrainer from the product: its fixed aspect ratio, or its preferred size as
        the minimum. */
    void updateSizeLimits();

    /** The toolbar's height for a width (0 without toolbar). */
    int getToolbarHeightFor (int width);

    juce::Component* getToolbar() const noexcept          { return toolbar.get(); }
    juce::Component* getContent() const noexcept         { return content.get(); }
    juce::Component* getHelpBar() const noexcept          { return helpBar.get(); }
    juce::ResizableBorderComponent& getResizeBorder() noexcept { return *resizeBorder; }
    juce::CallOutBox* getHelpPopup() const noexcept       { return helpPopup.get(); }
    juce::Component* getHelpPopupTarget() const noexcept  { return popupTarget.get(); }
    juce::DocumentWindow* getDocumentWindow() const noexcept { return documentWindow.getComponent(); }

    /** The product's editor (the content); an empty component when the product made none. */
    juce::Component* getProductEditor() const noexcept    { return content.get(); }

    //==============================================================================
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent&) override     {}
    void parentHierarchyChanged() override;
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress&) override      { return false; }
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    void buttonClicked (juce::Button*) override           {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    // Commands
    void getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    // LayoutSlotProvider
    void componentBroughtToFront (juce::Component& component) override;

    MorvHistory* getHistory() override;

    /** The frame's edit lock (the fallback lock once the frame is gone): never the lock that
        the audio thread takes for each block. */
    juce::CriticalSection& getLock() override;

    /** The help bar's text for a component: its help entry, else its tooltip, else those of
        the nearest component around it (inside the editor) that has one; empty when none
        has. The bar shows it, shortened to what it can show in full. */
    juce::String getInlineHelpText (juce::Component* component);

    void showHelpForComponent (juce::Component* component) override;
    void showHelpForSource (HelpCompSource* source) override;
    void editHelpValue() override;

    /** The product's "helpDelay" x 1000 ms. */
    int getHelpDelay() override;

    ContextEditorManager* getContextEditorManager() override;
    juce::XmlElement* getUIStateXml() override;
    Product* getProduct() override;

    /** The text of the command "save": the product's element inside one named after it. */
    std::unique_ptr<juce::XmlElement> createSaveDocument();

    /** Writes the document of "save" to file as UTF-8; a failure is told to the user. */
    bool writeSaveDocument (const juce::File& file);

private:
    void frameChanged();
    void showHelpPopupFor (juce::Component* component);
    void closeHelpPopup();

    juce::WeakReference<MorvFrame> frame;
    std::unique_ptr<juce::Component> helpBar, toolbar, content;
    juce::ComponentBoundsConstrainer sizeLimits;
    std::unique_ptr<juce::ResizableBorderComponent> resizeBorder;
    juce::OpenGLContext openGLContext;
    std::unique_ptr<juce::CallOutBox> helpPopup;
    juce::SharedResourcePointer<X11EventQueueWake> eventQueueWake;
    std::unique_ptr<RichTextComp> helpText;
    juce::WeakReference<juce::Component> popupTarget;
    juce::Component::SafePointer<juce::DocumentWindow> documentWindow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvFrameGUI)
};
