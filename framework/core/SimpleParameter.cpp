/*
 * Implements a numeric parameter with fixed limits, optional whole-number values and step sizes
 * for dragging and the mouse wheel. Values pass through wholeWhenInteger before they are stored
 * and handed to processing. Step lookups try the exact modifier combination first and then fall
 * back to computed defaults. Saving writes the drag table directly behind the parameter's own
 * element, and restoring relies on that position; the wheel table is not saved here.
 */
#include "SimpleParameter.h"
#include "XmlNumber.h"
#include <cmath>
#include <limits>

SimpleParameter::SimpleParameter (const juce::String& parameterName, double minValue, double maxValue, double def)
    : Parameter (parameterName),
      defaultValue (def),
      minimum (minValue),
      maximum (maxValue)
{
    setTextReader (this);
    // The integer flag is still false here, so wholeWhenInteger would pass the default through
    // unrounded.
    setValue (def, nullptr);
}

SimpleParameter::~SimpleParameter() = default;

// Values of a parameter that is not an integer one pass through without being limited here.
double SimpleParameter::wholeWhenInteger (double v)
{
    if (! integer)
        return v;

    return roundHalfToEven (limitToRange (v));
}

void SimpleParameter::applyValue (double newValue)
{
    // Rounding once up front keeps the stored value and the processing value identical.
    newValue = wholeWhenInteger (newValue);
    storeValue (newValue);
    setProcessingValue (newValue);
}

double SimpleParameter::getStepFraction (juce::ModifierKeys modifiers, bool wheel)
{
    const int key = modifiers.getRawFlags();
    const auto& table = wheel ? wheelSteps : dragSteps;

    // A stored 0 counts as no entry, which also keeps the division finite.
    if (table.contains (key))
        if (const double s = table[key]; s != 0.0)
            return 1.0 / s;

    double steps = 500.0;

    if (wheel)
    {
        // An unmodified wheel move with such an entry has already returned above, so this serves
        // combinations without an entry of their own. With 50 stored under key 0, shift gives 500
        // steps, a fraction of 0.002.
        if (wheelSteps.contains (0) && wheelSteps[0] != 0.0)
        {
            steps = wheelSteps[0];
        }
        else
        {
            steps = getRange();

            // A range of 2 gives 200 steps, a fraction of 0.005 per notch; a range of 100 stays at
            // 100 steps, or 0.01.
            if (steps <= 2.0)
                steps *= 100.0;
        }
    }

    // The mask keeps shift, ctrl and alt and ignores the mouse buttons, which are also in the flag
    // word. Holding several of these keys still multiplies only once.
    if ((key & 7) != 0)
        steps *= 10.0;

    return 1.0 / steps;
}

void SimpleParameter::setWheelSteps (int rawFlags, double steps)
{
    wheelSteps.set (rawFlags, steps);
}

juce::String SimpleParameter::getIconName()
{
    const auto own = getOwnIconName();
    return own.isNotEmpty() ? own : Parameter::getIconName();
}

double SimpleParameter::getValueForText (Parameter* parameter, const juce::String& text)
{
    auto* p = parameter != nullptr ? parameter : this;
    const auto& opts = p->getOptions();

    if (opts.isEmpty())
        return text.getDoubleValue();

    // Searching from the end lets the last of several options with the same name win.
    for (int i = opts.size(); --i >= 0;)
        if (opts.getUnchecked (i)->getName().equalsIgnoreCase (text))
            return opts.getUnchecked (i)->getValue();

    return p->getValue();
}

// Digits accumulate in a double, so a long number grows large instead of wrapping. " -12px" gives
// -12 and "1.9" gives 1.
double SimpleParameter::leadingInteger (const juce::String& text)
{
    auto t = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*t == '-' || *t == '+')
    {
        negative = *t == '-';
        ++t;
    }

    double v = 0.0;

    while (juce::CharacterFunctions::isDigit (*t))
    {
        v = v * 10.0 + (double) (*t - '0');
        ++t;
    }

    return negative ? -v : v;
}

//==============================================================================
void SimpleParameter::addToParameterXml (juce::XmlElement& parent, int xmlMode, const juce::String& suffix)
{
    Parameter::addToParameterXml (parent, xmlMode, suffix);

    for (juce::HashMap<int, double>::Iterator i (dragSteps); i.next();)
    {
        auto* e = parent.createNewChildElement ("stepsize");
        e->setAttribute ("flags", i.getKey());
        e->setAttribute ("value", xmlNumberText (i.getValue()));
    }
}

void SimpleParameter::restoreFromParameterXml (const juce::XmlElement& element, int xmlMode,
                                               juce::UndoManager* history, const juce::String& suffix)
{
    Parameter::restoreFromParameterXml (element, xmlMode, history, suffix);

    // "stepsize" elements carry no name: those of this parameter are the ones written right
    // after its element (or held by its own element when that is what we were given).
    auto* own = findParameterElement (element, suffix);

    if (own == nullptr)
        return;

    if (own == &element)
    {
        for (auto* stepSize : element.getChildWithTagNameIterator ("stepsize"))
            readStepSize (*stepSize);

        return;
    }

    // Stopping at the first other tag keeps the step sizes of a later parameter out of this table.
    for (auto* e = own->getNextElement(); e != nullptr && e->hasTagName ("stepsize"); e = e->getNextElement())
        readStepSize (*e);
}

// Entries are merged into the drag table: one with the same flags is replaced, the others stay.
void SimpleParameter::readStepSize (const juce::XmlElement& stepSize)
{
    constexpr double intLo = (double) std::numeric_limits<int>::min();
    constexpr double intHi = (double) std::numeric_limits<int>::max();

    // Limiting comes before the cast because converting an out-of-range double to int is
    // undefined.
    const int key = (int) juce::jlimit (intLo, intHi, leadingInteger (stepSize.getStringAttribute ("flags")));
    const double steps = stepSize.getDoubleAttribute ("value", 0.0);

    // An infinite step count would make the step fraction 0, and NaN would spread into it.
    if (std::isfinite (steps))
        dragSteps.set (key, steps);
}
