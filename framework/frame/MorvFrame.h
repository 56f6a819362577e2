#pragma once

#include "AudioProcessorLight.h"
#include "ContextEditorManager.h"
#include "LayoutStore.h"
#include "MorvHistory.h"
#include "OnOffParameter.h"
#include "PropertySource.h"
#include "XmlAble.h"

class Product;

/** The processor frame: the one audio processor a host holds, hosting exactly one Product.

    It owns the product, the "power" switch (off means bypassed) and the "showHelp" switch, the
    undo history built on the frame lock, the context-editor manager with the frame's scene,
    the editor size and the command manager of the frame editor, and it is that manager's
    menu-bar model. It writes and reads the host state as one XML document (createStateXml,
    restoreStateXml).

    Nothing the frame makes before an editor opens needs a display: the command manager (JUCE's
    needs the desktop, which connects to the X server on Linux) is made for the first editor,
    and the editor size is fitted to the displays when an editor opens.

    The frame's change notices go through its IdObject's change broadcaster.

    @code
    auto* frame = new MorvStudioFrame();       // MorvFrame is never created on its own
    new KestreloProduct (*frame);              // attaches itself; the frame owns it
    @endcode
*/
class MorvFrame : public AudioProcessorLight,
                  public juce::ChangeListener,
                  public juce::MenuBarModel,
                  public PropertySource,
                  public LayoutStore,
                  public virtual IdObject
{
public:
    ~MorvFrame() override;

    //==============================================================================
    /** True; the frame editor may show an undo/redo strip. */
    virtual bool hasHistoryStrip()                         { return true; }

    /** Takes ownership of the product; an earlier, different product is deleted after the new
        one is stored. */
    void setProduct (Product* newProduct);

    /** The hosted product, or nullptr before it attached itself. */
    Product* getProduct() const noexcept                   { return product.get(); }

    /** Switches "power" off (bypass) or on; nothing happens when the frame is already in that
        state, otherwise one asynchronous change message follows. */
    void setBypassed (bool shouldBypass);

    /** True while "power" is 0. */
    bool isBypassed() const noexcept                       { return power->getValue() == 0.0; }

    /** The editor's "new" and "quit" step: synchronous change message, product reset,
        history cleared, synchronous change message; answers true. Message thread only.
        (juce::AudioProcessor::reset, which hosts call, is a different operation and keeps
        JUCE's meaning.) */
    bool resetFrame();

    /** Called by the product once the text table is loaded: the frame's own texts (the
        description of "power") are taken from it. */
    void textTableLoaded();

    OnOffParameter& getPower() noexcept                    { return *power; }
    OnOffParameter& getShowHelp() noexcept                 { return *showHelp; }
    MorvHistory& getHistory() noexcept                     { return *history; }

    /** The frame lock: held for a whole audio block and around edits of the graph. */
    juce::CriticalSection& getLock() noexcept              { return lock; }

    /** The lock of edits made from the editor (undo, redo, clearing the history, slider
        gestures). It keeps those edits apart from each other; the audio thread never takes
        it, so an edit that writes the database or restarts a search never delays a block.
        What an edit changes of the audio state is guarded where it lives (parameter values
        are atomic, nodes and players have locks of their own). */
    juce::CriticalSection& getEditLock() noexcept          { return editLock; }

    ContextEditorManager& getContextEditors() noexcept     { return contextEditors; }
    ContextEditorManagerScene& getContextEditorScene() noexcept { return contextEditorScene; }

    int getGuiW() const noexcept                           { return guiw; }
    int getGuiH() const noexcept                           { return guih; }
    /** Sets the editor width, limited to the sane range. */
    void setGuiW (int w) noexcept                          { guiw = limitEditorSize (w); }
    /** Sets the editor height, limited to the sane range. */
    void setGuiH (int h) noexcept                          { guih = limitEditorSize (h); }

    /** Called when an editor opens. A frame still at its default size takes the size the
        product wants on the main display (Product::getEditorSizeForDisplay); then the size is
        limited to the user area of the largest display, so that no saved size asks for an
        editor larger than the screen. */
    void fitEditorSizeToDisplays (const juce::Displays& displays);

    bool isFullScreen() const noexcept                     { return fullScreen; }
    void setFullScreen (bool shouldBeFullScreen) noexcept  { fullScreen = shouldBeFullScreen; }

    int getNumInputChannelsToFeed() const noexcept         { return numInputChannels; }

    //==============================================================================
    /** The command manager of the frame's editors, made on first use (message thread only):
        JUCE's manager needs the desktop, so a frame that never shows an editor makes none. */
    juce::ApplicationCommandManager& getCommandManager();

    /** True once the command manager exists. */
    bool hasCommandManager() const noexcept                { return commandManager != nullptr; }

    /** Makes the editor the manager's first command target and registers those of its
        commands that have keys (the others stay unregistered: no key reaches them); then the
        key mappings of a state restored before the manager existed are applied. */
    void registerKeyCommands (juce::ApplicationCommandTarget& editor, const juce::Array<juce::CommandID>& keyedCommands);

    /** The editor sizes the frame accepts (from host state, the product or the editor); an
        opening editor also keeps within the displays (fitEditorSizeToDisplays). */
    static constexpr int minimumEditorSize = 100;
    static constexpr int maximumEditorSize = 4096;

    /** The size of a frame whose editor size nobody has chosen yet. */
    static constexpr int defaultGuiW = 900;
    static constexpr int defaultGuiH = 556;
    static int limitEditorSize (int size) noexcept         { return juce::jlimit (minimumEditorSize, maximumEditorSize, size); }

    /** The channel text from which the buses and the supported layouts are made. */
    static juce::String getChannelText()                   { return "2_2__1_1"; }

    /** The buses of the channel text's first entry: "input1"... and "output1"..., stereo,
        the first of each active. */
    static BusesProperties buildBusLayout();

    //==============================================================================
    // juce::AudioProcessor
    const juce::String getName() const override;
    void prepareToPlay (double newSampleRate, int newBlockSize) override;
    void releaseResources() override;
    juce::AudioProcessorEditor* createEditor() override;
    int getNumPrograms() override                          { return 1; }
    int getCurrentProgram() override                       { return 0; }
    void setCurrentProgram (int) override                  {}
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}

    /** Supported when the main bus channel counts match one entry of the channel text. */
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    /** The state document; see the class notes of the frame state. */
    std::unique_ptr<juce::XmlElement> createStateXml() override;
    void restoreStateXml (const juce::XmlElement& state) override;

    // juce::ChangeListener
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    // juce::MenuBarModel
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int, int) override              {}

protected:
    MorvFrame();

private:
    int guih = defaultGuiH;
    int guiw = defaultGuiW;
    int numInputChannels = 2;
    bool fullScreen = false;
    std::unique_ptr<Product> product;
    std::unique_ptr<OnOffParameter> power;
    std::unique_ptr<OnOffParameter> showHelp;
    ContextEditorManager contextEditors;
    ContextEditorManagerScene contextEditorScene { &contextEditors };
    juce::CriticalSection lock;
    juce::CriticalSection editLock;
    std::unique_ptr<MorvHistory> history;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
    std::unique_ptr<juce::XmlElement> pendingKeyMappings;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MorvFrame)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvFrame)
};
