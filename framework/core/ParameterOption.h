#pragma once

#include "NamedObject.h"

class ParameterOptionHandler;

/** One named value of a parameter, owned by the parameter. The name is the text shown for
    the value; an option may also carry an icon name, an object (an option whose object is
    the parameter's selected option object counts as selected, whatever its value) and a
    handler that takes the menu choice in place of the value. */
class ParameterOption : public SimpleNamableObject
{
public:
    ParameterOption (const juce::String& optionName, double value);
    ~ParameterOption() override;

    double getValue() const noexcept                           { return value; }
    juce::String getIconName() const                           { return iconName; }
    void* getObject() const noexcept                           { return object; }
    ParameterOptionHandler* getHandler() const noexcept        { return handler; }

    void setIconName (const juce::String& newIconName)         { iconName = newIconName; }
    void setObject (void* newObject) noexcept                  { object = newObject; }

    /** Sets the handler (not owned; it must outlive the option or be cleared first). */
    void setHandler (ParameterOptionHandler* newHandler) noexcept { handler = newHandler; }

private:
    juce::String iconName;
    double value = 0.0;
    void* object = nullptr;
    ParameterOptionHandler* handler = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterOption)
};
