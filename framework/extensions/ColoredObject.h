#pragma once

#include <JuceHeader.h>

/** Anything that has a colour to show (a track, a meter, a link). */
class ColoredObject
{
public:
    virtual ~ColoredObject() = default;

    /** The object's current colour. */
    virtual juce::Colour getColour() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ColoredObject)
};

//==============================================================================
/** Told when a colour it follows has changed. */
class ColorListener
{
public:
    virtual ~ColorListener() = default;

    /** The followed colour is now c. */
    virtual void colourChanged (juce::Colour c) = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ColorListener)
};

//==============================================================================
/** An object whose colour can be set, and which takes on every colour it is told about.
    Broadcasts a change message when its colour changes.
*/
class ColorableObject : public ColorListener,
                        public virtual juce::ChangeBroadcaster,
                        public virtual ColoredObject
{
public:
    /** Gives the object the colour c. */
    virtual void setColour (juce::Colour c) = 0;

    /** Takes on c (setColour). */
    void colourChanged (juce::Colour c) override       { setColour (c); }
};

//==============================================================================
/** A colourable object that stores its colour and passes each new one on to its colour
    listeners (the last added first). Setting the colour it already has does nothing.
    Message thread only.
*/
class SimpleColorableObject : public ColorableObject
{
public:
    SimpleColorableObject() = default;
    explicit SimpleColorableObject (juce::Colour initial) : colour (initial) {}

    juce::Colour getColour() override                  { return colour; }

    /** Stores c, sends a change message and tells every colour listener, last to first. */
    void setColour (juce::Colour c) override;

    /** Listeners are not owned; remove them before they are deleted. */
    void addColourListener (ColorListener* listener);
    void removeColourListener (ColorListener* listener);

private:
    juce::Colour colour;
    juce::Array<ColorListener*> colourListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimpleColorableObject)
};
