/*
 * Writes an object as one child element of a parent and finds it again by its tag, with writeXml
 * and readXml as the hooks for the content.
 */
#include "XmlAble.h"

XmlAble::~XmlAble()
{
    masterReference.clear();
}

void XmlAble::addToParentXml (juce::XmlElement& parent, int xmlMode)
{
    auto e = createXml();
    e->setAttribute ("id", getIdText());
    writeXml (*e, xmlMode);
    parent.addChildElement (e.release());
}

void XmlAble::restoreFromParentXml (const juce::XmlElement& parent, int xmlMode, juce::UndoManager* history)
{
    // Set before reading, so that getXmlMode answers the running mode inside readXml; the reset
    // below also runs when no element is found.
    mode = xmlMode;

    if (auto* child = findOwnXml (parent))
    {
        setId (juce::Uuid (child->getStringAttribute ("id", getIdText())));
        readXml (*child, xmlMode, history);
    }

    mode = idleMode;
}

std::unique_ptr<juce::XmlElement> XmlAble::createXml()
{
    auto e = std::make_unique<juce::XmlElement> (getTagName());
    e->setAttribute ("type", getTypeName());
    return e;
}

juce::String XmlAble::getTagName()
{
    // Prefix "Left" with type name "audiogroup" gives "leftaudiogroup".
    return (getXmlPrefix() + getTypeName()).toLowerCase();
}

juce::XmlElement* XmlAble::findOwnXml (const juce::XmlElement& parent)
{
    return parent.getChildByName (getTagName());
}

void XmlAble::readXml (const juce::XmlElement&, int, juce::UndoManager*) {}
void XmlAble::writeXml (juce::XmlElement&, int) {}
