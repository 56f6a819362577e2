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
    the editor size, and it is the command manager and menu-bar model of the frame editor.
    It writes and reads the host state as one XML document (createStateXml, restoreStateXml).

    The frame's change notices go through its IdObject's change broadcaster.

    @code
    auto* frame = new MorvStudioFrame();       // MorvFrame is never created on its own
    new KestreloProduct (*frame);              // attaches itself; the frame owns it
    @endcode
*/
class MorvFrame : public AudioProcessorLight,
                  public juce::ChangeListener,
                  public juce::ApplicationCommandManager,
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

    bool isFullScreen() const noexcept                     { return fullScreen; }
    void setFullScreen (bool shouldBeFullScreen) noexcept  { fullScreen = shouldBeFullScreen; }

    int getNumInputChannelsToFeed() const noexcept         { return numInputChannels; }

    /** The editor sizes the frame accepts (from host state, the product or the editor). */
    static constexpr int minimumEditorSize = 100;
    static constexpr int maximumEditorSize = 16384;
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
    int guih = 556;
    int guiw = 900;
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

    JUCE_DECLARE_WEAK_REFERENCEABLE (MorvFrame)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MorvFrame)
};
