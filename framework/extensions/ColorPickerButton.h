#pragma once

#include <JuceHeader.h>

class ColoredObject;
class ColorListener;

/** A colour swatch. A right click opens a colour selector in a popup menu; every colour
    picked there is passed to the button's colour listeners (the last added first).

    Bound to a ColoredObject that is also a ChangeBroadcaster, the swatch follows that
    object's colour. The object is held weakly: once it is gone the swatch keeps its last
    colour. Message thread only.
*/
class ColorPickerButton : public juce::Component,
                          public juce::ChangeListener
{
public:
    /** A swatch showing (and following) source's colour, or initial when there is no source. */
    explicit ColorPickerButton (ColoredObject* source = nullptr,
                                juce::Colour initial = juce::Colours::grey);
    ~ColorPickerButton() override;

    /** The colour the swatch shows. */
    juce::Colour getCurrentColour() const;

    /** The selector shown in the popup. */
    juce::ColourSelector& getSelector() noexcept        { return *selector; }

    /** Listeners are not owned; remove them before they are deleted. */
    void addColourListener (ColorListener* listener);
    void removeColourListener (ColorListener* listener);

    //==============================================================================
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::ChangeBroadcaster* getSourceBroadcaster() const;

    std::unique_ptr<juce::ColourSelector> selector;
    juce::Array<ColorListener*> colourListeners;
    juce::WeakReference<ColoredObject> colourSource;
    juce::ChangeBroadcaster* boundBroadcaster = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorPickerButton)
};
