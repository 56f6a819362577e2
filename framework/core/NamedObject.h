#pragma once

#include <JuceHeader.h>

/** Base of every named object: the name is read through one virtual getter. */
class NamedObject : public virtual juce::ChangeBroadcaster
{
public:
    ~NamedObject() override;

    /** The object's name. */
    virtual juce::String getName() = 0;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (NamedObject)
};

/** A named object whose name the user can edit through a label (double click only, while
    isNameReadOnly answers false). The label's edit arrives through labelTextChanged. */
class NamableObject : public juce::Label::Listener,
                      public virtual NamedObject
{
public:
    ~NamableObject() override;

    /** Hands the label's text to setName. */
    void labelTextChanged (juce::Label* label) override;
    void editorShown (juce::Label*, juce::TextEditor&) override {}
    void editorHidden (juce::Label*, juce::TextEditor&) override {}

    /** Renames the object. */
    virtual void setName (const juce::String& newName) = 0;

    /** True when the user may not rename the object. */
    virtual bool isNameReadOnly()                        { return false; }

    /** Asks the first name label shown for the object to open its editor at once (a newly
        made object can be named straight away); the label clears the request. */
    void setRenameRequested (bool shouldOpenEditor) noexcept  { renameRequested = shouldOpenEditor; }
    bool isRenameRequested() const noexcept              { return renameRequested; }

private:
    bool renameRequested = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NamableObject)
};

/** A namable object that stores its name and sends a change message when it changes.
    Renaming records no undo step. */
class SimpleNamableObject : public virtual NamableObject
{
public:
    SimpleNamableObject() = default;
    explicit SimpleNamableObject (const juce::String& initialName) : name (initialName) {}
    ~SimpleNamableObject() override;

    /** Stores the name; calls nameChanged when the text differs or force is set. */
    virtual void setName (const juce::String& newName, bool force);

    /** Stores the flag and sends a change message (also when it does not change). */
    virtual void setNameReadOnly (bool shouldBeReadOnly);

    /** Called after a change of name: sends one change message. */
    virtual void nameChanged()                           { sendChangeMessage(); }

    /** setName (newName, false). Defined out of line: see NamedObject.cpp. */
    void setName (const juce::String& newName) override;
    bool isNameReadOnly() override                       { return readOnly; }
    juce::String getName() override                      { return name; }

private:
    bool readOnly = false;
    juce::String name;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SimpleNamableObject)
};
