#include "ColoredObject.h"

void SimpleColorableObject::setColour (juce::Colour c)
{
    if (c == colour)
        return;

    colour = c;
    sendChangeMessage();

    for (int i = colourListeners.size(); --i >= 0;)
        if (auto* l = colourListeners[i])   // a listener may remove itself (or others) while told
            l->colourChanged (c);
}

void SimpleColorableObject::addColourListener (ColorListener* listener)
{
    if (listener != nullptr && listener != this)
        colourListeners.addIfNotAlreadyThere (listener);
}

void SimpleColorableObject::removeColourListener (ColorListener* listener)
{
    colourListeners.removeFirstMatchingValue (listener);
}
