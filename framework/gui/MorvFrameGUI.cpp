/*
 * Stacks a toolbar, the product's editor and a help bar into one plug-in editor and keeps their
 * sizes, the frame's stored size and the resize limits in step. Change messages of the frame and
 * of its power parameter end in frameChanged, which creates toolbar and content once there is a
 * product and then lays out again. Size flows both ways: resized shares the height among the rows,
 * and childBoundsChanged derives the editor's size from its content. Mouse events of all nested
 * children feed the help bar and the help popup, and commands come in through getCommandInfo and
 * perform. The frame can be gone before the editor, so methods test frame.get() before using it.
 */
#include "MorvFrameGUI.h"
#include "ComponentBoundsReport.h"
#include "StandaloneTestAudio.h"
#include "DialogService.h"
#include "DocTool.h"
#include "EmbeddedEditorTracker.h"
#include "FrameToolbar.h"
#include "MorvFrame.h"
#include "ParameterAnalyzer.h"
#include "ParameterSlider.h"
#include "Product.h"
#include "RichTextComp.h"
#include "TarrowLook.h"

namespace
{
    juce::ChangeBroadcaster& broadcasterOf (MorvFrame& f)     { return static_cast<juce::ChangeBroadcaster&> (f); }
    juce::ChangeBroadcaster& broadcasterOf (Parameter& p)     { return static_cast<juce::ChangeBroadcaster&> (p); }
}

MorvFrameGUI::MorvFrameGUI (MorvFrame& f)
    : juce::AudioProcessorEditor (f),
      LayoutSlotProvider (&f, this),
      frame (&f)
{
    setComponentID ("UI");

    for (auto id : { saveCommand, saveAsCommand, openCommand, newCommand, undoCommand, redoCommand,
                     quitCommand, preferencesCommand, toggleFullscreenCommand })
        commandIds.add (id);

    // Every component of the program paints through the framework's look; it leaves the
    // desktop's default again when it is deleted at shut-down.
    juce::LookAndFeel::setDefaultLookAndFeel (TarrowLook::getInstance());

    broadcasterOf (f).addChangeListener (this);

    // A saved size keeps within the screens this editor opens on.
    f.fitEditorSizeToDisplays (juce::Desktop::getInstance().getDisplays());

    // Hosts and the standalone window resize the editor through this constrainer.
    setConstrainer (&sizeLimits);
    // The second argument declines JUCE's corner resizer; the border created next does the
    // dragging.
    setResizable (true, false);

    // Must exist before frameChanged or resized runs, since both use the border without a null
    // test.
    resizeBorder = std::make_unique<juce::ResizableBorderComponent> (this, &sizeLimits);
    addAndMakeVisible (*resizeBorder);
    // Toolbar and content are added later, by frameChanged, and would otherwise cover the border
    // and take its mouse events.
    resizeBorder->setAlwaysOnTop (true);
    resizeBorder->setAlpha (0.2f);

    setOpaque (true);
    // The cached image is redrawn only after an invalidation, so a change that affects painting
    // needs a repaint, as frameChanged does for the power state.
    setBufferedToImage (true);

    // The bar is owned here and stays null without a product or when the product creates none;
    // code that touches it tests for that.
    if (auto* product = f.getProduct())
        helpBar.reset (product->createStatusBar());

    if (helpBar != nullptr)
        addAndMakeVisible (*helpBar);

    broadcasterOf (f.getPower()).addChangeListener (this);

    // Called directly because change messages arrive later, through the message loop, and the
    // editor needs its children and size now.
    frameChanged();

    setWantsKeyboardFocus (true);
    // With true the editor hears the events of every nested child, and e.eventComponent names the
    // one concerned. JUCE also demands it of a component that listens to itself.
    addMouseListener (this, true);

    // The value is read once, here; this editor does not follow later changes of it.
    if (auto* product = f.getProduct())
        if (product->getOpenGL().getValue() > 0.0)
            openGLContext.attachTo (*this);

    if (helpBar != nullptr)
        helpBar->setComponentID ("InlineHelpBar");

    // The editor answers the frame's commands. Only undo and redo have keys (Ctrl+Z, Ctrl+Y),
    // which reach it through the frame's key mappings (see parentHierarchyChanged): the others
    // would clear the history or quit without asking, or do what a host's own key of that
    // name does to its project.
    f.registerKeyCommands (*this, { undoCommand, redoCommand });

    // Two editors embedded in one host process must not take each other's pointer.
    EmbeddedEditorTracker::add (*this);

    // Tests that drive the program from outside read where its components are.
    ComponentBoundsReport::startIfRequested();
    StandaloneTestAudio::startIfRequested();
}

MorvFrameGUI::~MorvFrameGUI()
{
    EmbeddedEditorTracker::remove (*this);

    // The context renders this component, so it has to let go before any part of the editor is
    // deleted.
    if (openGLContext.isAttached())
        openGLContext.detach();

    removeMouseListener (this);

    if (auto* f = frame.get())
    {
        broadcasterOf (f->getPower()).removeChangeListener (this);
        broadcasterOf (*f).removeChangeListener (this);
        auto& commands = f->getCommandManager();

        // Steps down only while it is still the manager's first target; another target set in the
        // meantime keeps its place.
        if (commands.getFirstCommandTarget (0) == this)
            commands.setFirstCommandTarget (nullptr);

        // Counterpart of parentHierarchyChanged. The pointer is null when no window was found or
        // the window is already deleted.
        if (auto* window = documentWindow.getComponent())
        {
            window->removeKeyListener (commands.getKeyMappings());
            window->removeComponentListener (this);
        }
    }

    // The help rows are made with new and belong to the bar only by this convention: a JUCE
    // component does not delete its children in its destructor.
    if (helpBar != nullptr)
        helpBar->deleteAllChildren();

    popupTarget = nullptr;
    // The popup refers to helpText without owning it, so the popup goes first.
    helpPopup.reset();
    helpText.reset();
    content.reset();
    toolbar.reset();
    resizeBorder.reset();
    helpBar.reset();
}

//==============================================================================
void MorvFrameGUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    frameChanged();
}

// Can run any number of times: toolbar and content are created only while they are null, so later
// calls just refresh size, painting and layout.
void MorvFrameGUI::frameChanged()
{
    auto* f = frame.get();

    if (f == nullptr)
        return;

    auto* product = f->getProduct();
    resizeBorder->setVisible (true);

    if (toolbar == nullptr && product != nullptr)
    {
        toolbar.reset (product->createToolbar());

        if (toolbar != nullptr)
            addAndMakeVisible (*toolbar);
    }

    if (content == nullptr && product != nullptr)
    {
        content.reset (product->createEditor());

        // A product without an editor leaves its row empty; the row is still the slot
        // "product", over which the settings page opens.
        if (content == nullptr)
            content = std::make_unique<juce::Component>();

        // The fixed size covers the product's editor alone, so both bars are added to the height.
        // With a help bar of 24, a toolbar of 40 and a fixed size of 800 by 600, the frame stores
        // 800 by 664.
        if (product->hasFixedEditorSize())
        {
            const auto fixed = product->getFixedEditorSize();
            f->setGuiH ((int) ((float) getHelpBarHeight() + (float) getToolbarHeightFor (0) + fixed.getHeight()));
            f->setGuiW ((int) fixed.getWidth());
        }

        if (content != nullptr)
        {
            setSlot (content.get(), "product");
            addAndMakeVisible (*content);
        }
    }

    // The editor chooses its own size only until it has a parent; from then on the window or host
    // around it decides.
    if (getParentComponent() == nullptr)
    {
        // Content that already has a size determines the editor's. Otherwise the stored size is
        // used, raised to the minimum: 300 by 500 with a minimum of 400 by 300 gives 400 by 500.
        if (content != nullptr && content->getWidth() > 0 && content->getHeight() > 0)
            childBoundsChanged (content.get());
        else if (! f->isFullScreen())
            setSize (juce::jmax (f->getGuiW(), sizeLimits.getMinimumWidth()),
                     juce::jmax (f->getGuiH(), sizeLimits.getMinimumHeight()));
    }

    repaint();
    showStore();
    // setSize calls resized only when the size really changes, so a toolbar or content just
    // created at an unchanged size would get no bounds without this call.
    resized();
}

//==============================================================================
int MorvFrameGUI::getToolbarHeightFor (int width)
{
    if (auto* bar = dynamic_cast<FrameToolbar*> (toolbar.get()))
        return bar->getToolbarHeight (width);

    // A toolbar of another kind keeps the height it was given.
    return toolbar != nullptr ? toolbar->getHeight() : 0;
}

int MorvFrameGUI::getHelpBarHeightFor (int contentWidth)
{
    const int unit = TarrowLook::getInstance()->unitSize;
    const double smallest = unit * 1.2;

    // Keeps a content without a width out of the division below.
    if (contentWidth <= 0)
        return (int) smallest;

    // The quotient is cut to a whole number, so the bar grows in steps on narrow editors. With a
    // unit of 20 the smallest height is 24: a width of 250 gives 600 / 250 = 2.4, cut to 2, so 40;
    // a width of 400 gives 1, so 20, raised to 24; above 600 the factor is 0 and 24 remains.
    return (int) juce::jmax ((double) (unit * (int) (600.0 / contentWidth)), smallest);
}

int MorvFrameGUI::getHelpBarHeight()
{
    // The content spans the editor's width; before it has a width of its own, it is about to
    // get the editor's.
    const int contentWidth = content != nullptr ? content->getWidth() : 0;
    return getHelpBarHeightFor (contentWidth > 0 ? contentWidth : getWidth());
}

void MorvFrameGUI::resized()
{
    const int w = getWidth(), h = getHeight();
    int top = 0;

    if (toolbar != nullptr)
    {
        toolbar->setBounds (0, 0, w, getToolbarHeightFor (0));
        top = toolbar->getHeight();
    }

    int bottom = h;

    if (helpBar != nullptr)
    {
        const int b = getHelpBarHeightFor (w);
        helpBar->setBounds (0, h - b, w, b);

        // The bar's only row is its first child, filled in by showHelpForComponent or
        // showHelpForSource; it has to follow the bar's new size.
        if (auto* first = helpBar->getChildComponent (0))
            first->setBounds (0, 0, helpBar->getWidth(), b);

        bottom = h - b;
    }

    // An editor lower than its two bars gives the content height 0 instead of a negative one:
    // height 50 with bars of 40 and 24 puts bottom at 26, above top at 40. Setting these bounds
    // calls childBoundsChanged.
    if (content != nullptr)
        content->setBounds (0, top, w, juce::jmax (0, bottom - top));

    resizeBorder->setBounds (getLocalBounds());

    if (auto* f = frame.get())
    {
        // This is the size frameChanged reads back for an editor that has no parent yet.
        f->setGuiH (h);
        f->setGuiW (w);
    }

    // Comes last because the ratio for a fixed size product depends on the width just set.
    updateSizeLimits();
}

// JUCE calls this for every child that moves or resizes, but only the content may drive the
// editor's size. When resized itself placed the content, the sum normally equals the present
// height, setSize changes nothing and the exchange between the two methods ends.
void MorvFrameGUI::childBoundsChanged (juce::Component* child)
{
    if (child == nullptr || child != content.get())
        return;

    const int cw = content->getWidth();
    const int wanted = getToolbarHeightFor (cw) + content->getHeight()
                        + (helpBar != nullptr ? getHelpBarHeightFor (cw) : 0);

    setSize (cw, wanted);
}

void MorvFrameGUI::updateSizeLimits()
{
    auto* f = frame.get();
    auto* product = f != nullptr ? f->getProduct() : nullptr;

    if (product == nullptr)
        return;

    // Only the product's area keeps its proportions while the bars do not scale with it, so the
    // ratio of the whole editor differs at each width. For a fixed size of 800 by 400 and bars of
    // 64 together, width 800 needs height 464 (ratio 1.72), and width 1000 needs 564 (1.77).
    if (product->hasFixedEditorSize())
    {
        const auto fixed = product->getFixedEditorSize();
        const double w = getWidth();
        const double fixedRatio = fixed.getHeight() > 0.0f ? (double) fixed.getWidth() / (double) fixed.getHeight() : 0.0;
        const double height = fixedRatio > 0.0 ? w / fixedRatio + getToolbarHeightFor (0) + getHelpBarHeight() : 0.0;
        // A ratio of 0 tells the constrainer to enforce none.
        sizeLimits.setFixedAspectRatio (height > 0.0 ? w / height : 0.0);
    }
    else
    {
        const auto preferred = product->getPreferredEditorSize();
        const int minW = (int) preferred.getWidth(), minH = (int) preferred.getHeight();
        // The old maximum is lifted to the new minimum where needed, because JUCE requires that no
        // maximum lies below its minimum.
        sizeLimits.setSizeLimits (minW, minH,
                                  juce::jmax (minW, sizeLimits.getMaximumWidth()),
                                  juce::jmax (minH, sizeLimits.getMaximumHeight()));
    }
}

//==============================================================================
void MorvFrameGUI::paint (juce::Graphics& g)
{
    // Has to cover the whole area, since the constructor declared the editor opaque.
    g.fillAll (TarrowLook::getInstance()->darkColour);
}

// Shades everything while the power parameter is 0. This is painting only: the children below
// still receive the mouse.
void MorvFrameGUI::paintOverChildren (juce::Graphics& g)
{
    if (auto* f = frame.get())
        if (f->getPower().getValue() == 0.0)
            g.fillAll (TarrowLook::getInstance()->shadeColour);
}

void MorvFrameGUI::parentHierarchyChanged()
{
    AudioProcessorEditor::parentHierarchyChanged();

    // Runs at each change in the parent chain, but one window is followed at a time, so the
    // listeners are added once and the destructor's removal matches.
    if (documentWindow != nullptr)
        return;

    auto* f = frame.get();
    auto* window = findParentComponentOfClass<juce::DocumentWindow>();

    // Without a JUCE document window above the editor nothing is registered, and the next
    // hierarchy change tries again.
    if (f == nullptr || window == nullptr)
        return;

    documentWindow = window;
    window->addKeyListener (f->getCommandManager().getKeyMappings());
    window->addComponentListener (this);
}

void MorvFrameGUI::componentBroughtToFront (juce::Component& component)
{
    auto* f = frame.get();

    if (f != nullptr && &component == documentWindow.getComponent() && f->isFullScreen())
        toFront (true);
}

//==============================================================================
void MorvFrameGUI::mouseEnter (const juce::MouseEvent& e)
{
    auto* c = e.eventComponent;

    if (c == nullptr || c == this || helpBar == nullptr)
        return;

    // Moving onto the bar keeps its row; replacing it would delete the component under the mouse.
    if (c == helpBar.get() || helpBar->isParentOf (c))
        return;

    // A slider (and whatever lies inside one) pends its own help row.
    for (auto* p = c; p != nullptr && p != this; p = p->getParentComponent())
        if (dynamic_cast<HelpCompSource*> (p) != nullptr)
            return;

    // Every other component pends its help, also one without any: the bar then empties, so
    // it never goes on telling about the control the mouse has left.
    setHelpComponent (c);
}

juce::String MorvFrameGUI::getInlineHelpText (juce::Component* component)
{
    // The component's entry, else its tooltip, else those of the nearest component around it
    // that has either; the editor's own entry is its help page, not a control's help.
    for (auto* c = component; c != nullptr && c != this; c = c->getParentComponent())
    {
        auto text = DocTool::getInstance()->getHelpTextFor (c);

        if (text.isEmpty())
            if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
                text = client->getTooltip();

        // An entry of nothing but blanks counts as none, and the search goes on with the parent.
        if (text.trim().isNotEmpty())
            return text;
    }

    return {};
}

void MorvFrameGUI::showHelpForComponent (juce::Component* component)
{
    if (component == nullptr || helpBar == nullptr)
        return;

    // Emptied before the text is looked up, so a component without help leaves an empty bar.
    helpBar->deleteAllChildren();
    const auto text = getInlineHelpText (component);

    if (text.isEmpty())
        return;

    auto* look = TarrowLook::getInstance();
    const auto font = look->getScaledFont ((float) look->unitSize);
    // In the bar's font if any form of the text fits; a smaller one only for what has none
    // (a long path).
    const auto area = helpBar->getLocalBounds().toFloat();
    auto fitted = look->fitText (text, area, { font.getHeight() });

    // For a font height of 20 this tries 19, 18 and 17. If none of them fits either, the first
    // result stays.
    if (! fitted.fits)
        if (const auto smaller = look->fitText (text, area, { font.getHeight() - 1.0f, font.getHeight() - 2.0f, font.getHeight() - 3.0f }); smaller.fits)
            fitted = smaller;

    auto* label = new juce::Label();
    label->setFont (font.withHeight (fitted.fontHeight));
    // Stops the label from squeezing the text sideways; its size was already settled by fitText.
    label->setMinimumHorizontalScale (1.0f);
    label->setJustificationType (juce::Justification::centred);
    label->setBounds (0, 0, helpBar->getWidth(), helpBar->getHeight());
    label->setText (fitted.text, juce::dontSendNotification);
    helpBar->addAndMakeVisible (label);
}

void MorvFrameGUI::showHelpForSource (HelpCompSource* source)
{
    if (helpBar == nullptr)
        return;

    helpBar->deleteAllChildren();

    if (source == nullptr)
        return;

    // The new component passes to the bar, whose next deleteAllChildren deletes it.
    if (auto* c = source->createHelpComponent())
    {
        c->setBounds (0, 0, helpBar->getWidth(), helpBar->getHeight());
        helpBar->addAndMakeVisible (c);
    }
}

void MorvFrameGUI::editHelpValue()
{
    if (helpBar == nullptr)
        return;

    // An empty bar gives a null child and a plain label fails the cast, so in both cases nothing
    // happens.
    if (auto* analyzer = dynamic_cast<ParameterAnalyzer*> (helpBar->getChildComponent (0)))
        if (auto* slider = analyzer->getSlider())
            slider->showEditor();
}

int MorvFrameGUI::getHelpDelay()
{
    // A product value of 0.5 gives 500.
    if (auto* product = getProduct())
        return (int) (product->getHelpDelay().getValue() * 1000.0);

    return HelpRenderer::getHelpDelay();
}

//==============================================================================
void MorvFrameGUI::mouseMove (const juce::MouseEvent& e)
{
    auto* f = frame.get();
    auto* c = e.eventComponent;

    if (f == nullptr)
        return;

    // Help pops up while the frame's help setting is on, or for as long as Ctrl and Alt are held.
    const bool helpWanted = f->getShowHelp().getValue() != 0.0 || (e.mods.isCtrlDown() && e.mods.isAltDown());

    if (c != nullptr && dynamic_cast<juce::TooltipClient*> (c) != nullptr && helpWanted)
    {
        showHelpPopupFor (c);
        return;
    }

    // Holding Alt keeps an open popup in place while the mouse crosses other components.
    if (! e.mods.isAltDown())
        closeHelpPopup();
}

void MorvFrameGUI::showHelpPopupFor (juce::Component* component)
{
    auto* documented = DocTool::getInstance()->findDocumentedComponent (component);

    // mouseMove arrives for each small movement, so a popup already open for this component is
    // kept instead of being rebuilt.
    if (documented == nullptr || documented == popupTarget.get())
        return;

    popupTarget = documented;

    const auto page = [&]
    {
        auto p = DocTool::getInstance()->renderHelpPage (documented);
        p.setJustification (juce::Justification::centred);
        return p;
    }();

    const int w = getWidth();
    // A third of the editor's width, at least 300 but at most four fifths of it: 1200 gives 400,
    // 600 gives 300, and 300 gives 240.
    const int width = (int) juce::jmin ((double) juce::jmax (300, w / 3), 0.8 * w);

    auto text = std::make_unique<RichTextComp> (page, width);
    // The old box still refers to the old helpText, so it must go before the next line replaces
    // that text.
    helpPopup.reset();
    helpText = std::move (text);

    // The box becomes a child of this editor, so the area it points at is converted to the
    // editor's coordinates.
    helpPopup = std::make_unique<juce::CallOutBox> (*helpText, getLocalArea (documented, documented->getLocalBounds()), this);
    helpPopup->setAlwaysOnTop (true);

    // JUCE allows a component to take the keyboard focus only while it is showing.
    if (isShowing())
    {
        grabKeyboardFocus();
        toFront (true);
    }
}

void MorvFrameGUI::closeHelpPopup()
{
    // Forgetting the target lets the same component open its popup again. helpText stays until the
    // next popup or the destructor replaces it.
    helpPopup.reset();
    popupTarget = nullptr;
}

//==============================================================================
void MorvFrameGUI::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    auto* history = getHistory();

    if (commandID == undoCommand || commandID == redoCommand)
    {
        const bool undo = commandID == undoCommand;
        // An undo description of "move" gives "undo: move". Without a history only the prefix
        // remains and the command is inactive.
        const auto text = (undo ? "undo: " : "redo: ")
                           + (history != nullptr ? (undo ? history->getUndoDescription() : history->getRedoDescription()) : juce::String());
        result.setInfo (text, text, "edit", 0);
        result.addDefaultKeypress (undo ? 'Z' : 'Y', juce::ModifierKeys::ctrlModifier);
        result.setActive (history != nullptr && (undo ? history->canUndo() : history->canRedo()));
        return;
    }

    // Replaces the base class's climb to the parents: an id that is not in the table leaves result
    // as it was.
    getStandardCommandInfo (commandID, result);
}

bool MorvFrameGUI::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    auto* f = frame.get();

    if (f == nullptr)
        return false;

    switch (info.commandID)
    {
        case saveCommand:
        {
            DialogService::FileRequest request;
            request.title = "save";
            request.wildcard = "*.xml";
            request.mode = DialogService::FileRequest::Mode::saveFile;

            // The answer may come after the editor was closed; the safe pointer is null by then
            // and the callback does nothing.
            juce::Component::SafePointer<MorvFrameGUI> self (this);

            DialogService::getCurrent().chooseFiles (request, [self] (juce::Array<juce::File> files)
            {
                // An empty list means that no file was chosen, so nothing is written.
                if (self != nullptr && ! files.isEmpty())
                    self->writeSaveDocument (files.getFirst());
            });
            // Says that the command was taken, not that a file was saved; the choice may still be
            // open.
            return true;
        }

        case saveAsCommand:
        case openCommand:
        case preferencesCommand:
            return true;

        case newCommand:
            f->resetFrame();
            return true;

        case undoCommand:
        case redoCommand:
            if (auto* history = getHistory())
            {
                // Held during the whole undo or redo, so that other code taking the edit lock does
                // not meet a half finished step.
                const juce::ScopedLock sl (getLock());

                if (info.commandID == undoCommand)
                    history->undo();
                else
                    history->redo();
            }
            return true;

        case quitCommand:
            // Only the standalone program quits: in a plug-in the message loop is the host's,
            // and the host's project must not be reset by a key.
            if (f->wrapperType == juce::AudioProcessor::wrapperType_Standalone
                 && juce::JUCEApplicationBase::isStandaloneApp())
            {
                // Quits only when resetFrame returns true; otherwise the program keeps running.
                if (f->resetFrame())
                    juce::JUCEApplicationBase::quit();
            }
            return true;

        case toggleFullscreenCommand:
            f->setFullScreen (! f->isFullScreen());
            // Brings the frame's listeners up to date, this editor's frameChanged among them, a
            // little later through the message loop.
            broadcasterOf (*f).sendChangeMessage();
            return true;

        default:
            break;
    }

    if (auto* next = getNextCommandTarget())
        return next->perform (info);

    return false;
}

std::unique_ptr<juce::XmlElement> MorvFrameGUI::createSaveDocument()
{
    auto* product = getProduct();

    if (product == nullptr)
        return {};

    // The product's name becomes the root tag, so it has to be a valid XML name. The product then
    // adds its own state below that root.
    auto document = std::make_unique<juce::XmlElement> (product->getName());
    product->addToParentXml (*document, 0);
    return document;
}

bool MorvFrameGUI::writeSaveDocument (const juce::File& file)
{
    auto document = createSaveDocument();

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.dtd = {};

    // A missing document, which means there is no product, and a failed write both end in the
    // message below.
    if (document != nullptr && document->writeTo (file, format))
        return true;

    DialogService::getCurrent().showMessage ("save", "The file could not be written:\n" + file.getFullPathName(), this);
    return false;
}

//==============================================================================
MorvHistory* MorvFrameGUI::getHistory()
{
    if (auto* f = frame.get())
        return &f->getHistory();

    return nullptr;
}

juce::CriticalSection& MorvFrameGUI::getLock()
{
    if (auto* f = frame.get())
        return f->getEditLock();

    // Callers always get a lock they can hold, but without a frame it is a different one from the
    // frame's edit lock.
    return LockSource::getFallbackLock();
}

ContextEditorManager* MorvFrameGUI::getContextEditorManager()
{
    if (auto* f = frame.get())
        return &f->getContextEditors();

    return nullptr;
}

juce::XmlElement* MorvFrameGUI::getUIStateXml()
{
    if (auto* product = getProduct())
        return &product->getUIState();

    return nullptr;
}

Product* MorvFrameGUI::getProduct()
{
    if (auto* f = frame.get())
        return f->getProduct();

    return nullptr;
}
