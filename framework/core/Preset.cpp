/*
 * Turns XML elements and files into named presets and decides whether two presets hold the same
 * state. The inherited element is the real storage: the name lives in its "name" attribute, while
 * the file and type are kept beside it. Comparison walks two elements in step and recurses through
 * their children, leaving out the name at the top level only.
 */
#include "Preset.h"
#include "XmlNumber.h"
#include <cmath>

Preset::Preset (const juce::String& presetType, double version)
    : juce::XmlElement ("preset"),
      type (presetType)
{
    setAttribute ("type", presetType);
    setAttribute ("version", xmlNumberText (version));
}

Preset::Preset (const juce::XmlElement& element)
    : juce::XmlElement (element)
{
}

// Only the element is copied. The change broadcaster starts afresh without the other preset's
// listeners, and the type member stays empty even when the copied element has a "type" attribute.
Preset::Preset (const Preset& other)
    : juce::ChangeBroadcaster(),
      NamedObject(),
      juce::XmlElement (static_cast<const juce::XmlElement&> (other)),
      NamableObject()
{
}

Preset::Preset (const juce::File& presetFile)
    : juce::XmlElement ("tmp"),
      file (presetFile)
{
    reloadFromFile();
}

Preset::~Preset()
{
    // Weak references to this preset turn null here, while its members still exist.
    masterReference.clear();
}

juce::String Preset::getName()
{
    return getStringAttribute ("name");
}

void Preset::setName (const juce::String& newName)
{
    setAttribute ("name", newName);
}

bool Preset::reloadFromFile()
{
    if (file == juce::File() || ! file.existsAsFile())
        return false;

    auto parsed = juce::XmlDocument::parse (file);

    // Parsing into a separate element first means that a failed read leaves the current content
    // and type untouched.
    if (parsed == nullptr)
        return false;

    type = parsed->getStringAttribute ("type");
    // The cast assigns just the element part, so the remembered file and the registered listeners
    // survive a reload.
    static_cast<juce::XmlElement&> (*this) = *parsed;
    return true;
}

std::unique_ptr<juce::XmlElement> Preset::createXmlCopy() const
{
    return std::make_unique<juce::XmlElement> (static_cast<const juce::XmlElement&> (*this));
}

bool Preset::isEquivalentTo (const Preset& other) const
{
    // The order matters: the text in the first element alone decides whether an attribute is
    // compared as a number.
    return compareElements (other, *this, true);
}

bool Preset::compareElements (const juce::XmlElement& a, const juce::XmlElement& b)
{
    return compareElements (a, b, false);
}

namespace
{
    bool isNumericText (const juce::String& text)
    {
        return text.containsOnly ("+-.0123456789");
    }

    /** Equal to nine decimals: both values scaled by 10^9 and rounded to whole numbers,
        in double range, so no value wraps around (3.0 and 7.294967296 differ). */
    bool numbersMatch (double x, double y)
    {
        constexpr double scale = 1.0e9;
        // For example, 0.1 and 0.1000000001 both round to 100000000 and match.
        return std::round (x * scale) == std::round (y * scale);
    }

    int countAttributes (const juce::XmlElement& e, bool skipName)
    {
        const int n = e.getNumAttributes();
        return skipName && e.hasAttribute ("name") ? n - 1 : n;
    }
}

bool Preset::compareElements (const juce::XmlElement& a, const juce::XmlElement& b, bool skipName)
{
    if (countAttributes (a, skipName) != countAttributes (b, skipName))
        return false;

    for (int i = 0; i < a.getNumAttributes(); ++i)
    {
        const auto name = a.getAttributeName (i);

        // These ids may differ in value or be missing from b, but they still count in the
        // attribute totals compared above.
        if (name == "id" || name == "refid" || (skipName && name == "name"))
            continue;

        if (! b.hasAttribute (name))
            return false;

        const auto valueA = a.getAttributeValue (i);
        const auto valueB = b.getStringAttribute (name);

        // An exponent makes the text non-numeric, so "1e5" in a does not match "100000" in b,
        // whereas "1.0" matches "1".
        if (isNumericText (valueA))
        {
            if (! numbersMatch (valueA.getDoubleValue(), valueB.getDoubleValue()))
                return false;
        }
        else if (valueA != valueB)
        {
            return false;
        }
    }

    if (a.getNumChildElements() != b.getNumChildElements())
        return false;

    // Children are paired by position, so the same children in another order differ. Their "name"
    // attributes do count.
    for (auto* childA = a.getFirstChildElement(), * childB = b.getFirstChildElement();
         childA != nullptr && childB != nullptr;
         childA = childA->getNextElement(), childB = childB->getNextElement())
        if (! compareElements (*childA, *childB, false))
            return false;

    return true;
}
