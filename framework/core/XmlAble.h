#pragma once

#include "IdObject.h"

/** Base of every object that persists itself as one XML element.

    The element convention: the element's tag is the lower-cased (prefix + type name), its
    first attributes are "type" (the lower-cased type name) and "id", followed by what the
    class's writer adds. A restore reads the first child of the parent with that tag only,
    and keeps the current id when the element carries none.

    Each persisted class names its type with MORV_XMLABLE_TYPE ("TypeName") and supplies
    writeXml and readXml.
*/
class XmlAble : public virtual IdObject
{
public:
    XmlAble() = default;
    ~XmlAble() override;

    /** Writes this object's element (with "type" and "id") as the last child of parent. */
    virtual void addToParentXml (juce::XmlElement& parent, int mode);

    /** Finds this object's element among parent's children and reads it (id first). */
    virtual void restoreFromParentXml (const juce::XmlElement& parent, int mode, juce::UndoManager* history);

    /** A new element with this object's tag and its "type" attribute; the caller owns it. */
    virtual std::unique_ptr<juce::XmlElement> createXml();

    /** The element tag: (prefix + type name) lower-cased. */
    virtual juce::String getTagName();

    /** The first child of parent with this object's tag, or nullptr. */
    virtual juce::XmlElement* findOwnXml (const juce::XmlElement& parent);

    /** Text put in front of the type name to form the tag (empty unless set). */
    virtual juce::String getXmlPrefix()                  { return prefix; }

    /** The lower-cased type name of the most derived persisted class. */
    virtual juce::String getTypeName() = 0;

    /** The class's reader of its own element. */
    virtual void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history);

    /** The class's writer into its own element. */
    virtual void writeXml (juce::XmlElement& element, int mode);

    /** 7 while no restore of this object runs, else the mode of the running restore. */
    virtual int getXmlMode()                             { return mode; }

    /** The mode value meaning "no restore under way". */
    static constexpr int idleMode = 7;

protected:
    void setXmlPrefix (const juce::String& newPrefix)    { prefix = newPrefix; }

private:
    int mode = idleMode;
    juce::String prefix;

    JUCE_DECLARE_WEAK_REFERENCEABLE (XmlAble)
};

/** Declares the persisted type name of a class: a static getter of the name as given and the
    override of XmlAble::getTypeName that answers it lower-cased. */
#define MORV_XMLABLE_TYPE(typeNameLiteral) \
    public: \
        static const juce::String& getStaticTypeName() { static const juce::String n (typeNameLiteral); return n; } \
        juce::String getTypeName() override           { return getStaticTypeName().toLowerCase(); } \
    private:
