#pragma once

#include "ModulationTarget.h"
#include "ParameterInterfaces.h"
#include "ParameterOption.h"
#include "ObjectInterfaces.h"
#include <atomic>

class ParamaterRecalculator;
class ParameterSlider;

/** The framework's named, persisted value: one double inside limits, optionally with named
    options, turned into text by a converter, recorded in an undo history, told to its
    listeners synchronously and to its change listeners asynchronously.

    Every parameter that is created is one of the kinds built on SimpleParameter.

    Threads: values are set on the message thread only. The audio thread and other reader
    threads may call getValue and getProcessingValue (and the gain or factor of the decibel
    and tuning kinds) at any time without a lock: each is a relaxed atomic load.

    Setting a value (setValue) runs, in this order: non-finite values are ignored; an equal
    value returns at once; the value is clamped to the limits (while the clamp flag is set);
    with a history the gesture start is remembered; a parameter with options rounds to the
    nearest whole number (ties to even) within its limits; the value is stored and applied;
    the recalculator and the dependants (last first) are told; with a history an undo step is
    recorded; a change message is sent; the listeners are told in the order they were added.
*/
class Parameter : public ModulationTarget,
                  public virtual XmlAble,
                  public virtual juce::ChangeListener,
                  public ParameterTextConverter,
                  public virtual IconSource,
                  public virtual UISource,
                  public ParameterListener
{
    MORV_XMLABLE_TYPE ("Parameter")

public:
    explicit Parameter (const juce::String& parameterName);
    ~Parameter() override;

    //==============================================================================
    /** Shows the parameter's menu (its options, then the modulation entries) through the
        dialog service for a slider, and applies the choice through the slider. */
    virtual void showPopupMenu (ParameterSlider* slider, int unused);

    /** Kept for subclasses; does nothing. */
    virtual void reservedHookA()                         {}

    /** The text of the current value: the name of the matching option, else the converter's
        text, else the value with three decimals when the converter is gone. */
    virtual juce::String getValueText();

    /** Appends the parameter's "parameter" element to parent. */
    virtual void addToParameterXml (juce::XmlElement& parent, int xmlMode, const juce::String& suffix);

    /** Reads the value back from element (the "parameter" element itself, a "parameters"
        group or a parent holding "parameter" children), as stored (no clamping), through
        the history when one is given. A locked parameter reads nothing. */
    virtual void restoreFromParameterXml (const juce::XmlElement& element, int xmlMode,
                                          juce::UndoManager* history, const juce::String& suffix);

    /** A new "parameter" element with "name", "value" and an empty "modulations" child. */
    virtual std::unique_ptr<juce::XmlElement> createParameterXml (const juce::String& suffix, int xmlMode);

    /** value := minimum + range * (gesture start + offset * step), without a history. */
    virtual void setFromDragOffset (double offset, const juce::MouseEvent& event, double step);

    /** Kept for subclasses; does nothing. */
    virtual void reservedHookB()                         {}

    virtual double getMinimum()                          { return 0.0; }
    virtual double getMaximum()                          { return 1.0; }
    virtual double getDefaultValue()                     { return 0.0; }

    /** Pushes a newly stored value to the processing value. */
    virtual void applyValue (double newValue);

    /** Appends an option; the parameter owns it from then on. */
    virtual void addOption (ParameterOption* option);

    /** The text reader, or nullptr. */
    virtual ParameterTextReader* getTextReader();

    /** Links a text reader (held weakly; nullptr clears the link). */
    virtual void setTextReader (ParameterTextReader* reader);

    /** The normalised value remembered at the start of a gesture or change. */
    virtual double getGestureStartValue()                { return gestureStart; }

    virtual void* getSelectedOptionObject()              { return selectedOptionObject; }

    /** An option whose object equals this pointer counts as selected; nothing else happens. */
    virtual void setSelectedOptionObject (void* object)  { selectedOptionObject = object; }

    /** The recalculator, or nullptr. */
    virtual ParamaterRecalculator* getRecalculator();

    virtual void setDescription (const juce::String& newDescription)  { description = newDescription; }
    virtual juce::String getDescription()                { return description; }

    /** Sets the name shown in place of the parameter's name and sends a change message. */
    virtual void setDisplayName (const juce::String& newDisplayName);

    /** The help title of the help key, else the display name, else the name. */
    virtual juce::String getTitle();

    /** True when the option-menu flag is set and at least one option exists. */
    virtual bool isOptionMenu();
    virtual void setOptionMenu (bool shouldBeOptionMenu) { optionMenu = shouldBeOptionMenu; }

    /** maximum - minimum. */
    virtual double getRange();

    /** An extra editor component for the parameter's popup, owned by the caller; none here. */
    virtual juce::Component* createExtraEditor()         { return nullptr; }

    /** The amount of one drag pixel (wheel false) or wheel notch (wheel true) as a fraction
        of the range, for the modifier keys held. */
    virtual double getStepFraction (juce::ModifierKeys modifiers, bool wheel) = 0;

    //==============================================================================
    /** Sets the value (see the class description); history may be nullptr. */
    void setValue (double newValue, juce::UndoManager* history);

    /** The plain value. Safe on any thread (a relaxed atomic load). */
    double getValue() const noexcept                     { return value.load (std::memory_order_relaxed); }

    /** (value - minimum) / range; the maximum when the range is 0. */
    double getNormalisedValue();

    /** Sets minimum + range * normalised, without a history. */
    void setNormalisedValue (double normalised);

    /** gesture start := getNormalisedValue(). */
    void rememberGestureStart();

    /** Records one undo step from the gesture start to the current value in history (nothing
        without a history, with undo disabled or when the value is at the gesture start). */
    void recordUndoStep (juce::UndoManager* history);

    /** The first option whose value equals the value or whose object is the selected option
        object; nullptr when none. */
    ParameterOption* findSelectedOption();

    /** Adds one item per option (ids 1 to n, the selected one ticked, with its icon);
        answers n + 1. */
    int addOptionItems (juce::PopupMenu& menu, int unused);

    /** Adds a listener (once). A listener that is a Parameter takes this value at once. */
    void addListener (ParameterListener* listener);

    /** Removes a listener; it is not called again. */
    void removeListener (ParameterListener* listener);

    /** The number of listeners. */
    int getNumListeners() const noexcept                 { return listeners.size(); }

    /** Adds a press listener (held weakly, once). */
    void addPressListener (ParameterPressListener* listener);

    /** Removes a press listener. */
    void removePressListener (ParameterPressListener* listener);

    /** The press listeners still alive, in the order they were added. */
    juce::Array<ParameterPressListener*> getPressListeners() const;

    /** The help key, else the name with its first character upper-cased. */
    juce::String getHelpKey();
    void setHelpKey (const juce::String& newHelpKey)     { helpKey = newHelpKey; }

    /** Sets the icon name and sends a change message. */
    void setIconName (const juce::String& newIconName);

    /** The parameter's own icon name (without the option rule). */
    juce::String getOwnIconName() const                  { return iconName; }

    /** Switches undo recording off for good. */
    void disableUndo() noexcept                          { undoEnabled = false; }
    bool isUndoEnabled() const noexcept                  { return undoEnabled; }

    bool isEnabled() const noexcept                      { return enabled; }
    void setEnabled (bool shouldBeEnabled) noexcept      { enabled = shouldBeEnabled; }
    bool isReadOnly() const noexcept                     { return readOnly; }
    void setReadOnly (bool shouldBeReadOnly) noexcept    { readOnly = shouldBeReadOnly; }
    bool ignoresOptions() const noexcept                 { return ignoreOptions; }
    void setIgnoresOptions (bool shouldIgnore) noexcept  { ignoreOptions = shouldIgnore; }

    /** A locked parameter ignores XML restores (the XmlAble form unless its mode is 0). */
    bool isLocked() const noexcept                       { return locked; }
    void setLocked (bool shouldBeLocked) noexcept        { locked = shouldBeLocked; }

    double getOriginValue() const noexcept               { return originValue; }
    void setOriginValue (double newOrigin) noexcept      { originValue = newOrigin; }

    juce::String getDisplayName() const                  { return displayName; }

    /** The text converter, or nullptr when it is gone or cleared. */
    ParameterTextConverter* getTextConverter();

    /** Links a text converter (held weakly; nullptr clears it). */
    void setTextConverter (ParameterTextConverter* converter);

    /** Links a recalculator (held weakly; nullptr clears it). */
    void setRecalculator (ParamaterRecalculator* newRecalculator);

    const juce::OwnedArray<ParameterOption>& getOptions() const noexcept { return options; }
    int getNumOptions() const noexcept                   { return options.size(); }

    /** The element of this parameter within element (see restoreFromParameterXml), or
        nullptr. */
    juce::XmlElement* findParameterElement (const juce::XmlElement& element, const juce::String& suffix);

    /** Rounds to the nearest whole number, halves to the even one (2.5 gives 2, -0.5 gives 0). */
    static double roundHalfToEven (double v) noexcept;

    //==============================================================================
    /** Follows another parameter: takes its value with the same history. */
    void parameterChanged (Parameter* source, juce::UndoManager* history) override;

    /** The icon of the selected option when it has one, else the parameter's icon name. */
    juce::String getIconName() override;

    /** A new slider for the parameter (empty caption, text mode off), owned by the caller. */
    juce::Component* createComponent() override;

    /** Renames the parameter; the name is also the prefix of its XML tag. */
    void setName (const juce::String& newName, bool force) override;
    using SimpleNamableObject::setName;

    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

    /** The XmlAble form: "name", "value" and the "modulations" child. */
    void writeXml (juce::XmlElement& element, int xmlMode) override;

    /** The XmlAble form: "locked", then the value (clamped, through the history), the name and
        the modulations. A locked parameter reads nothing unless the mode is 0. */
    void readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history) override;

protected:
    /** Stores a value without any notification (the kinds' applyValue). */
    void storeValue (double v) noexcept                  { value.store (v, std::memory_order_relaxed); }

    /** v limited to [minimum, maximum] by the clamp rule (the minimum wins when they cross). */
    double limitToRange (double v);

    /** Writes the icon name without a change message (constructors). */
    void setIconNameQuietly (const juce::String& newIconName) { iconName = newIconName; }

    /** Whether setValue clamps; cleared only while a value is read from the list form. */
    bool clampFlag = true;

private:
    void notifyListeners (juce::UndoManager* history);
    static double markerValue() noexcept;

    juce::WeakReference<ParamaterRecalculator> recalculator;
    juce::WeakReference<ParameterTextConverter> textConverter;
    juce::WeakReference<ParameterTextReader> textReader;
    juce::OwnedArray<ParameterOption> options;
    juce::Array<ParameterListener*> listeners;
    juce::Array<juce::WeakReference<ParameterPressListener>> pressListeners;
    bool ignoreOptions = false;
    bool optionMenu = true;
    bool locked = false;
    bool readOnly = false;
    bool enabled = true;
    juce::String iconName;
    juce::String helpKey;
    bool undoEnabled = true;
    std::atomic<double> value { markerValue() };
    void* selectedOptionObject = nullptr;
    juce::String description;
    juce::String displayName;
    double originValue = 0.0;
    double gestureStart = 0.0;

    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread reads the value");

    JUCE_DECLARE_WEAK_REFERENCEABLE (Parameter)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Parameter)
};
