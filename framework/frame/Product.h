#pragma once

#include "ParameterList.h"
#include "OnOffParameter.h"
#include "SimpleParameter.h"
#include "PropertySource.h"
#include "Preset.h"
#include "XmlAble.h"

class MorvFrame;

/** Base of what a processor frame hosts: exactly one product per frame, created right after
    the frame and owned by it from the constructor on.

    The base gives a product its name and version, the "helpDelay" and "openGL" parameters,
    the settings file "config.xml" (read once; only "openGL" is taken from it), the text
    table, the saved panel state ("uistate"), the default state "default.xml" with its save
    button, and the "global settings" section of the settings page.

    Its interfaces are virtual bases, so a product that is also a node of the graph (and so an
    AudioItem with the same interfaces) has one of each.

    Files: "config.xml" in the maker's common folder; the text table in getDataFolder();
    "default.xml" in the maker's user folder / the product name.

    @code
    class MyProduct : public Product
    {
    public:
        explicit MyProduct (MorvFrame& f) : Product (f, "Mine") { loadDefaultState(); }
        ...
    };
    @endcode
*/
class Product : public ParameterSource,
                public virtual juce::MouseListener,
                public virtual PresetSource,
                public virtual PresetListListener,
                public virtual XmlAble,
                public virtual IdObject,
                public virtual juce::ChangeBroadcaster,
                public virtual PropertySource,
                public virtual SimpleNamableObject
{
public:
    /** Builds the base on frame (see the steps in Product.cpp) and attaches to the frame,
        which owns the product from then on. */
    Product (MorvFrame& frame, const juce::String& name);
    ~Product() override;

    //==============================================================================
    juce::String getName() override                       { return SimpleNamableObject::getName(); }

    /** The version as a single-precision number (1.9f). */
    virtual float getVersion()                             { return (float) getVersionNumber(); }

    /** A new editor for the product, owned by the caller: in the base a ParameterSourceGUI
        with one slider per parameter of the product. */
    virtual juce::Component* createEditor();

    virtual void prepareToPlay (double sampleRate, int blockSize) = 0;
    virtual void releaseResources() = 0;

    /** Called by the frame's reset; nothing in the base. */
    virtual void reset()                                   {}

    virtual bool hasFixedEditorSize()                      { return false; }
    virtual juce::Rectangle<float> getFixedEditorSize()    { return {}; }

    /** 0, 0, 900 by 556.2305908203125. */
    virtual juce::Rectangle<float> getPreferredEditorSize();

    /** The editor size the product wants on the main display while nobody has chosen one;
        the frame asks when its first editor opens. The base keeps the frame's size. */
    virtual juce::Point<int> getEditorSizeForDisplay (const juce::Displays::Display&, juce::Point<int> frameSize) { return frameSize; }

    /** The help bar for the frame editor (a new StatusBar), owned by the caller. */
    virtual juce::Component* createStatusBar();

    /** The toolbar for the frame editor (a new FrameToolbar on the frame), owned by the
        caller; nullptr once the frame is gone. */
    virtual juce::Component* createToolbar();

    /** The hosting frame, nullptr once it is gone or its destruction has begun. */
    virtual MorvFrame* getFrame();

    /** The product's preset list (saved in the frame state in place of the frame's
        parameter list), or nullptr: no product has one. */
    virtual PresetListBase* getPresetList()                { return nullptr; }

    /** Saves the current state as the default: writes at once when "default.xml" does not
        exist yet, otherwise asks "overwrite current settings?" through the dialog service
        first. A failed write is reported to the user. Message thread only. */
    virtual void saveDefaultState();

    /** Reads "default.xml" and applies it; a missing or unreadable file changes nothing. */
    virtual void loadDefaultState();

    //==============================================================================
    /** Writes the default preset to "default.xml" through a temporary file that replaces the
        target only once it is complete, so a failure never leaves a half-written file and
        keeps an earlier one. Answers the result; a failure is also shown to the user. */
    juce::Result writeDefaultState();

    /** "default.xml" in the maker's user folder / the product name. */
    juce::File getDefaultStateFile();

    /** The product folder: the maker's common folder / the product name. */
    juce::File getDataFolder();

    /** The version text "1.9" as a number; -1 when it cannot be read. */
    static double getVersionNumber();

    /** The default preset: the product's name and version, the frame's parameter list (mode
        1), "openGL" (mode m) and a copy of "uistate" as the last child. The asking list is
        not used. */
    std::unique_ptr<Preset> createPreset (PresetListBase* list, int mode) override;

    /** Applies a preset or default state: the frame's parameter list, "uistate" when the
        element has one, "openGL", then the product's own reader. */
    void presetSelected (PresetListBase* list, const juce::XmlElement& preset,
                         juce::UndoManager* history, int mode) override;

    //==============================================================================
    // ParameterSource: the base offers none.
    int getNumParameters() override                        { return 0; }
    Parameter* getParameter (int) override                 { return nullptr; }

    // PropertySource: the "global settings" section.
    juce::String getPropertySectionName() override         { return "global settings"; }
    juce::Array<juce::PropertyComponent*> getPropertyComponents() override;

    SimpleParameter& getHelpDelay() noexcept               { return helpDelay; }
    OnOffParameter& getOpenGL() noexcept                   { return openGL; }

    /** The saved panel state of the frame editor (element "uistate"). */
    juce::XmlElement& getUIState() noexcept                { return *uiState; }

    /** The parsed "config.xml", or nullptr when it was missing or invalid. */
    const juce::XmlElement* getSettings() const noexcept   { return settings.get(); }

    //==============================================================================
    /** The settings row "save current state as default" with its "save" button. */
    class SafeDefaultButton : public juce::ButtonPropertyComponent
    {
    public:
        explicit SafeDefaultButton (Product* product);
        void buttonClicked() override;
        juce::String getButtonText() const override        { return "save"; }

    private:
        juce::WeakReference<Product> product;
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SafeDefaultButton)
    };

private:
    SimpleParameter helpDelay { "helpDelay", 0.0, 2.0, 0.2 };
    OnOffParameter openGL { "openGL", false };
    std::unique_ptr<juce::XmlElement> uiState;
    std::unique_ptr<juce::XmlElement> settings;
    juce::WeakReference<MorvFrame> frame;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Product)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Product)
};
