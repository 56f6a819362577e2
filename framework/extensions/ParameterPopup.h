#pragma once

#include <JuceHeader.h>
#include "ObjectInterfaces.h"
#include "ParameterSlider.h"

class Parameter;

/** The content of the popup for one parameter: its title (a handle that moves the popup),
    a slider in text mode, and room for the parameter's extra editor behind an expand button
    (disabled: the extra editor is kept but not shown).

    It lives in the popup window, outside the editor, and answers the lock and the history
    found for the slider it was opened for.
*/
class ParameterPopup : public juce::Component,
                       public juce::Button::Listener,
                       public LockSource,
                       public HistorySource
{
public:
    /** A popup content for parameter, opened from anchorSlider. */
    ParameterPopup (Parameter* parameter, juce::Component* anchorSlider);
    ~ParameterPopup() override;

    /** The parameter shown, or nullptr once it is gone. */
    Parameter* getParameter() const                      { return parameter.get(); }

    /** The slider the popup was opened for, or nullptr once it is gone. */
    juce::Component* getAnchor() const                   { return anchor.get(); }

    ParameterSlider& getSlider() noexcept                { return slider; }
    juce::Label& getTitleLabel() noexcept                { return title; }
    juce::DrawableButton& getExpandButton() noexcept     { return expand; }

    /** The parameter's extra editor (never a child while the expand button is disabled), or
        nullptr. */
    juce::Component* getExtraEditor() const noexcept     { return extraEditor.get(); }

    /** Sizes the popup to its title and value text (see the class notes). */
    void updateSize();

    /** The width of the title wrapped at this many pixels bounds the popup's width. */
    static constexpr float titleWrapWidth = 250.0f;

    //==============================================================================
    void mouseMove (const juce::MouseEvent&) override    {}
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    juce::CriticalSection& getLock() override;
    MorvHistory* getHistory() override;

private:
    juce::Label title;
    ParameterSlider slider;
    juce::DrawableButton expand { "expand", juce::DrawableButton::ImageOnButtonBackground };
    juce::ComponentDragger dragger;
    std::unique_ptr<juce::Component> extraEditor;
    juce::WeakReference<juce::Component> anchor;
    juce::WeakReference<Parameter> parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterPopup)
};

//==============================================================================
/** A component that groups parameter sliders; the sliders open their popup through the
    nearest group above them (find), else through the program's default group. */
class ParameterGroup
{
public:
    virtual ~ParameterGroup() = default;

    /** False here; asked by nobody. */
    virtual bool isGroupQuery()                          { return false; }

    /** The nearest ancestor of component (from its parent up) that is a group, else the
        program's default group. */
    static ParameterGroup& find (juce::Component* component);

    /** Shows the popup of parameter below slider: a new content when the popup shows
        something else, the same one re-anchored when it shows this parameter. With
        withTextEditor the popup's slider opens its text editor and the popup stays until the
        mouse leaves it again. */
    void showParameterPopup (Parameter* parameter, juce::Component* slider, bool withTextEditor);
};
