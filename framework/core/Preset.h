#pragma once

#include <JuceHeader.h>
#include "NamedObject.h"

/** A stored state of an object: an XML element that is at the same time a named object.

    The element holds the preset's tag, attributes and children; the preset's name is the
    element's "name" attribute. A preset may remember the file it came from and its type.

    Ownership: juce::XmlElement's destructor is not virtual, so a Preset must only ever be
    deleted as a Preset. Hold presets in std::unique_ptr<Preset> (PresetSource::createPreset
    hands them out that way), never in a std::unique_ptr<juce::XmlElement>, and never add one
    to another element with addChildElement or prependChildElement (the parent would delete
    it as an XmlElement). Where a plain element is wanted, take createXmlCopy().
*/
class Preset : public juce::XmlElement,
               public NamableObject
{
public:
    /** A new element "preset" with "type" = type and "version" = the version with twenty
        significant digits (1.9f gives "1.8999999761581420898"). */
    Preset (const juce::String& type, double version);

    /** A deep copy of the element (tag, attributes, children); no file, no type. */
    explicit Preset (const juce::XmlElement& element);

    /** A deep copy of the other preset's element; no file, no type. */
    Preset (const Preset& other);

    /** The element read from the XML file (see reloadFromFile); an element "tmp" with no
        attributes when the file is missing, a folder or no valid XML. */
    explicit Preset (const juce::File& presetFile);

    ~Preset() override;

    /** The name: the element's "name" attribute (empty when it has none). */
    juce::String getName() override;

    /** Sets the element's "name" attribute; sends no change message. */
    void setName (const juce::String& newName) override;

    bool isNameReadOnly() override                       { return false; }

    /** True when the two presets hold the same state: compareElements of both elements
        without their top-level "name" attribute, the other preset's first. */
    virtual bool isEquivalentTo (const Preset& other) const;

    /** The negation of isEquivalentTo. */
    virtual bool differsFrom (const Preset& other) const  { return ! isEquivalentTo (other); }

    /** True when a and b are equivalent: the same number of attributes; for every attribute
        of a except "id" and "refid" an attribute of that name in b with an equal value
        (values of a made only of "+-.0123456789" are compared as numbers to 9 decimals);
        the same number of children, equivalent pair by pair. Tags are not compared. */
    static bool compareElements (const juce::XmlElement& a, const juce::XmlElement& b);

    /** The file the preset was loaded from or belongs to. */
    const juce::File& getFile() const noexcept           { return file; }
    void setFile (const juce::File& newFile)             { file = newFile; }

    /** The preset's type: given to the constructor, or the "type" attribute of its file. */
    const juce::String& getType() const noexcept         { return type; }

    /** Reads the file again: when it exists as a file and parses as XML, the element takes
        the file's root (tag, attributes and children) and the type its "type" attribute;
        otherwise nothing changes. Answers true when the element was replaced. */
    bool reloadFromFile();

    /** A plain copy of the element, for callers that own or insert elements. */
    std::unique_ptr<juce::XmlElement> createXmlCopy() const;

private:
    static bool compareElements (const juce::XmlElement& a, const juce::XmlElement& b, bool skipName);

    juce::File file;
    juce::String type;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Preset)
    JUCE_LEAK_DETECTOR (Preset)
};
