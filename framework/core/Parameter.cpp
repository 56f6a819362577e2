/*
 * Runs one numeric setting: changing it, showing it as text or a menu, and moving it to and from
 * XML. Drags, followed parameters and values taken by readXml meet in setValue, which limits and
 * rounds, stores and applies, then reaches the recalculator, the dependants, the undo history and
 * finally the listeners. Drags and undo steps share one normalised starting point, gestureStart.
 * Listener links are held on both sides, so they have to be made and broken in pairs.
 */
#include "Parameter.h"
#include "ParamaterRecalculator.h"
#include "ParameterChangeHistoryItem.h"
#include "UndoableParameterChange.h"
#include "ParameterSlider.h"
#include "DialogService.h"
#include "DocTool.h"
#include "SVGIcon.h"
#include "TarrowLook.h"
#include "XmlNumber.h"
#include <cmath>
#include <cstring>
#include <limits>

double Parameter::markerValue() noexcept
{
    // A value that no real setting equals, so the first setValue always takes effect.
    const std::uint64_t bits = 0x41B493E3201F8D8Aull;
    double d;
    // Copying the bytes is the well-defined way to reinterpret the bits; reading them through a
    // cast pointer would break the aliasing rules.
    std::memcpy (&d, &bits, sizeof (d));
    return d;
}

Parameter::Parameter (const juce::String& parameterName)
{
    // The parameter converts its own text until setTextConverter replaces it.
    textConverter = static_cast<ParameterTextConverter*> (this);
    // During construction a virtual call cannot reach a class derived from this one, so an
    // override of setName there has no part in the first name.
    setName (parameterName);
    setOriginFlag (false);
    undoEnabled = true;
}

Parameter::~Parameter()
{
    // Weak references read null from here on, before the listeners are unlinked.
    masterReference.clear();

    // Listeners forget this parameter; they are not told.
    for (auto* l : listeners)
        l->listenedTo.removeAllInstancesOf (this);

    listeners.clear();
}

//==============================================================================
double Parameter::roundHalfToEven (double v) noexcept
{
    const double lower = std::floor (v);
    const double fraction = v - lower;

    if (fraction > 0.5)
        return lower + 1.0;

    if (fraction < 0.5)
        return lower;

    // A tie goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2.
    return std::fmod (lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

double Parameter::limitToRange (double v)
{
    const double lo = getMinimum();
    const double hi = getMaximum();

    if (lo > v)
        return lo;

    if (hi < v)
        return hi;

    return v;
}

void Parameter::setValue (double newValue, juce::UndoManager* history)
{
    // A nan or infinity (typed text, a damaged state) never becomes the value.
    if (! std::isfinite (newValue))
        return;

    // This also ends the exchange between two parameters that follow each other, once their values
    // agree. The value is compared as it was asked for, before limiting and rounding.
    if (newValue == getValue())
        return;

    if (clampFlag)
        newValue = limitToRange (newValue);

    // Has to come before the value is stored: recordUndoStep compares with this start, and if it
    // were taken later the two would be equal and no step would be recorded.
    if (history != nullptr)
        rememberGestureStart();

    if (! options.isEmpty())
    {
        // Options stand for whole numbers; the value stays within the limits (also while
        // the clamp is off) so that it always fits a 32-bit integer.
        constexpr double intLo = (double) std::numeric_limits<int>::min();
        constexpr double intHi = (double) std::numeric_limits<int>::max();
        // With limits 0 and 3, a request for 2.5 becomes 2 and a request for 7 becomes 3.
        const auto rounded = roundHalfToEven (juce::jlimit (intLo, intHi, limitToRange (newValue)));
        newValue = (double) (int) juce::jlimit (intLo, intHi, rounded);
    }

    // The value goes in before the recalculator, the dependants and the listeners run, so that
    // they work from the new one.
    storeValue (newValue);
    applyValue (newValue);

    if (auto* r = recalculator.get())
        r->recalculate (this);

    notifyDependants();

    // Recorded before the listeners are told, so steps they add to the same history come after
    // this one.
    if (history != nullptr)
        recordUndoStep (history);

    sendChangeMessage();
    notifyListeners (history);
}

void Parameter::notifyListeners (juce::UndoManager* history)
{
    // A copy is walked because a callback may add or remove listeners; one added meanwhile waits
    // for the next change.
    const auto toTell = listeners;

    for (auto* l : toTell)
        if (listeners.contains (l))    // a listener removed by an earlier one is not called
            l->parameterChanged (this, history);
}

void Parameter::applyValue (double newValue)
{
    setProcessingValue (newValue);
}

double Parameter::getNormalisedValue()
{
    const double lo = getMinimum();
    const double hi = getMaximum();

    // Equal limits would divide by zero below, so the limit itself is answered.
    if (hi == lo)
        return hi;

    return (getValue() - lo) / (hi - lo);
}

void Parameter::setNormalisedValue (double normalised)
{
    const double lo = getMinimum();
    // Maps 0 to 1 onto the limits and records no undo step: with limits 20 and 220, 0.25 gives 70.
    setValue (lo + (getMaximum() - lo) * normalised, nullptr);
}

void Parameter::setFromDragOffset (double offset, const juce::MouseEvent&, double step)
{
    const double lo = getMinimum();
    // The offset counts from the start of the gesture, not from the previous drag event, so
    // rounding errors do not add up. With limits 0 and 10, a start of 0.5, an offset of 20 and a
    // step of 0.01, the value becomes 7.
    setValue (lo + (getMaximum() - lo) * (gestureStart + offset * step), nullptr);
}

void Parameter::rememberGestureStart()
{
    // Kept as a share of the range, the unit in which setFromDragOffset adds and recordUndoStep
    // compares.
    gestureStart = getNormalisedValue();
}

void Parameter::recordUndoStep (juce::UndoManager* history)
{
    if (! undoEnabled || history == nullptr)
        return;

    const double now = getNormalisedValue();

    // A change that ends where it began leaves no step in the history.
    if (now == gestureStart)
        return;

    // The undo manager takes ownership of the action and calls its perform straight away, although
    // setValue has already put the value in place.
    history->perform (new ParameterChangeHistoryItem (this, now));
}

double Parameter::getRange()
{
    return getMaximum() - getMinimum();
}

//==============================================================================
void Parameter::addOption (ParameterOption* option)
{
    if (option != nullptr)
        options.add (option);
}

ParameterOption* Parameter::findSelectedOption()
{
    const double v = getValue();

    // A match by value or by the selected object is enough; the earliest matching option wins.
    for (auto* o : options)
        if (o->getValue() == v || (o->getObject() != nullptr && o->getObject() == selectedOptionObject))
            return o;

    return nullptr;
}

bool Parameter::isOptionMenu()
{
    return optionMenu && ! options.isEmpty();
}

juce::String Parameter::getValueText()
{
    const double v = getValue();

    if (! options.isEmpty() && ! ignoreOptions)
    {
        if (options.size() == 2)
        {
            // With two options, whatever does not match the first reads as the second: for "off"
            // at 0 and "on" at 1, a value of 0.4 shows "on".
            auto* first = options.getUnchecked (0);

            if ((first->getObject() != nullptr && first->getObject() == selectedOptionObject)
                 || first->getValue() == v)
                return first->getName();

            return options.getUnchecked (1)->getName();
        }

        // Searched from the end, so the last of several matching options gives the text.
        for (int i = options.size(); --i >= 0;)
        {
            auto* o = options.getUnchecked (i);

            if ((o->getObject() != nullptr && o->getObject() == selectedOptionObject) || o->getValue() == v)
                return o->getName();
        }
    }

    if (auto* converter = textConverter.get())
        return converter->getTextForValue (this);

    // Without a converter the number gets three decimals: 0.5 reads 0.500.
    return juce::String (v, 3);
}

ParameterTextConverter* Parameter::getTextConverter()                { return textConverter.get(); }
void Parameter::setTextConverter (ParameterTextConverter* converter) { textConverter = converter; }
ParameterTextReader* Parameter::getTextReader()                      { return textReader.get(); }
void Parameter::setTextReader (ParameterTextReader* reader)          { textReader = reader; }
ParamaterRecalculator* Parameter::getRecalculator()                  { return recalculator.get(); }
void Parameter::setRecalculator (ParamaterRecalculator* r)           { recalculator = r; }

//==============================================================================
void Parameter::setDisplayName (const juce::String& newDisplayName)
{
    displayName = newDisplayName;
    sendChangeMessage();
}

juce::String Parameter::getTitle()
{
    // The first text that is not empty wins: help title, display name, then the plain name.
    auto title = getHelpTitle (getHelpKey());

    if (title.isEmpty())
        title = displayName;

    if (title.isEmpty())
        title = getName();

    return title;
}

juce::String Parameter::getHelpKey()
{
    if (helpKey.isNotEmpty())
        return helpKey;

    const auto ownName = getName();
    // Without a key of its own, a parameter named cutoff uses Cutoff; the letters after the first
    // keep their case.
    return ownName.substring (0, 1).toUpperCase() + ownName.substring (1);
}

void Parameter::setIconName (const juce::String& newIconName)
{
    iconName = newIconName;
    sendChangeMessage();
}

juce::String Parameter::getIconName()
{
    // The selected option's icon takes precedence, so the icon can follow the value.
    if (auto* o = findSelectedOption())
        if (o->getIconName().isNotEmpty())
            return o->getIconName();

    return iconName;
}

void Parameter::setName (const juce::String& newName, bool force)
{
    // The prefix is set first so that it already fits the new name when the base class reports the
    // change.
    setXmlPrefix (newName);
    SimpleNamableObject::setName (newName, force);
}

//==============================================================================
void Parameter::addListener (ParameterListener* listener)
{
    if (listener == nullptr)
        return;

    listeners.addIfNotAlreadyThere (listener);
    // The listener records the link too; the destructor uses this half to make listeners forget
    // the parameter.
    listener->listenedTo.addIfNotAlreadyThere (this);

    // A listener that is itself a parameter takes over the current value at once, without an undo
    // step; other listeners hear nothing until the next change.
    if (auto* follower = dynamic_cast<Parameter*> (listener))
        follower->parameterChanged (this, nullptr);
}

void Parameter::removeListener (ParameterListener* listener)
{
    if (listener == nullptr)
        return;

    listeners.removeAllInstancesOf (listener);
    listener->listenedTo.removeAllInstancesOf (this);
}

void Parameter::addPressListener (ParameterPressListener* listener)
{
    if (listener != nullptr && ! getPressListeners().contains (listener))
        pressListeners.add (listener);
}

void Parameter::removePressListener (ParameterPressListener* listener)
{
    // Entries whose listener has been deleted are swept out along the way.
    pressListeners.removeIf ([listener] (auto& l) { return l == nullptr || l.get() == listener; });
}

juce::Array<ParameterPressListener*> Parameter::getPressListeners() const
{
    juce::Array<ParameterPressListener*> alive;

    for (auto& l : pressListeners)
        if (auto* listener = l.get())
            alive.add (listener);

    return alive;
}

void Parameter::parameterChanged (Parameter* source, juce::UndoManager* history)
{
    // Passing the history on lets the follower record its own step beside that of the source.
    if (source != nullptr)
        setValue (source->getValue(), history);
}

juce::Component* Parameter::createComponent()
{
    return new ParameterSlider (this, {}, false);
}

//==============================================================================
int Parameter::addOptionItems (juce::PopupMenu& menu, int)
{
    auto* selected = findSelectedOption();

    for (int i = 0; i < options.size(); ++i)
    {
        auto* o = options.getUnchecked (i);
        // Comparing pointers ticks one entry at most, even when several options share a value.
        const bool ticked = o == selected;
        std::unique_ptr<juce::Drawable> image;

        if (o->getIconName().isNotEmpty())
        {
            auto* look = TarrowLook::getInstance();
            image = createSpriteDrawable (SVGIcon::getInstance(), o->getIconName(),
                                          (float) look->getIconSize(),
                                          ticked ? look->getOnColour() : look->getIconColour());
        }

        // Ids start at 1 because a popup menu answers 0 when it is dismissed.
        menu.addItem (i + 1, o->getName(), true, ticked, std::move (image));
    }

    // Answers the first id still free: three options use 1 to 3, so the result is 4.
    return options.size() + 1;
}

void Parameter::showPopupMenu (ParameterSlider* slider, int)
{
    juce::PopupMenu menu;
    addOptionItems (menu, 0);
    menu.addSeparator();

    const int modulationIndex = slider != nullptr ? slider->getModulationIndex() : 0;

    if (slider != nullptr && slider->getParameters().size() > 1)
        menu.addSectionHeader (getName() + ":");

    addModulationMenuItems (menu, modulationIndex);

    // The answer may arrive after the parameter or the slider has been deleted, so the callback
    // holds both weakly.
    juce::WeakReference<Parameter> self (this);
    juce::Component::SafePointer<ParameterSlider> safeSlider (slider);

    DialogService::getCurrent().showMenu (menu, juce::PopupMenu::Options().withMousePosition(),
        [self, safeSlider, modulationIndex] (int itemId)
        {
            auto* p = self.get();

            if (p == nullptr)
                return;

            p->handleMenuResult (itemId, safeSlider.getComponent(), modulationIndex);

            // Looked up again in case handling the result led to the parameter's deletion.
            p = self.get();

            // The range check accepts 0, the id of a dismissed menu, so 0 is tested separately.
            // Ids above the option count belong to the other menu entries.
            if (p == nullptr || ! juce::isPositiveAndNotGreaterThan (itemId, p->getNumOptions()) || itemId == 0)
                return;

            auto* option = p->options.getUnchecked (itemId - 1);
            auto* s = safeSlider.getComponent();

            // Begun before the choice takes effect and committed at the end, the gesture brackets
            // the whole change.
            if (s != nullptr)
                s->beginGesture();

            p->setSelectedOptionObject (option->getObject());

            auto* handler = option->getHandler();

            // A handler that answers true has dealt with the choice itself. Otherwise the option's
            // value is set through the slider or, without one, directly and with no undo step.
            if (handler == nullptr || ! handler->optionChosen (p, option))
            {
                if (s != nullptr)
                    s->setAllValues (option->getValue());
                else if (auto* stillThere = self.get())
                    stillThere->setValue (option->getValue(), nullptr);
            }

            if (auto* sliderNow = safeSlider.getComponent())
                sliderNow->commitGesture();
        });
}

//==============================================================================
std::unique_ptr<juce::XmlElement> Parameter::createParameterXml (const juce::String& suffix, int xmlMode)
{
    auto e = std::make_unique<juce::XmlElement> ("parameter");
    e->setAttribute ("name", getName() + suffix);
    e->setAttribute ("value", xmlNumberText (getValue()));
    ModulationTarget::writeXml (*e, xmlMode);
    return e;
}

void Parameter::addToParameterXml (juce::XmlElement& parent, int xmlMode, const juce::String& suffix)
{
    // The parent element owns its children, so the pointer is released to it.
    parent.addChildElement (createParameterXml (suffix, xmlMode).release());
}

juce::XmlElement* Parameter::findParameterElement (const juce::XmlElement& element, const juce::String& suffix)
{
    const auto wanted = getName() + suffix;

    // The element may itself be the parameter's; its name is then compared without regard to case,
    // whereas the names of children have to match exactly.
    if (element.getTagName() == "parameter" && element.getStringAttribute ("name").equalsIgnoreCase (wanted))
        return const_cast<juce::XmlElement*> (&element);

    if (element.getTagName().equalsIgnoreCase ("parameters"))
    {
        // Inside a parameters element the tag of a child does not matter, and the search ends here
        // even without a match.
        for (auto* child : element.getChildIterator())
            if (child->getStringAttribute ("name") == wanted)
                return child;

        return nullptr;
    }

    for (auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("parameter") && child->getStringAttribute ("name") == wanted)
            return child;

    return nullptr;
}

void Parameter::restoreFromParameterXml (const juce::XmlElement& element, int xmlMode,
                                         juce::UndoManager* history, const juce::String& suffix)
{
    if (locked)
        return;

    auto* found = findParameterElement (element, suffix);

    if (found == nullptr)
        return;

    const bool clampWasOn = clampFlag;
    // Limiting is done below instead. A return added between here and the last line would leave
    // the clamp off.
    clampFlag = false;

    const auto ownAttribute = getName() + suffix;
    // An attribute named after the parameter is preferred: for cutoff with suffix A, cutoffA is
    // read before value. With neither present, the stored value counts as 0.
    double stored = found->hasAttribute (ownAttribute)
                        ? found->getDoubleAttribute (ownAttribute, getDefaultValue())
                        : found->getDoubleAttribute ("value", 0.0);

    // A stored state may come from anywhere: a value outside the limits is taken at the
    // nearest limit (and so saved again within them). A stored "nan" or "inf" keeps the
    // current value (and records nothing).
    if (clampWasOn && std::isfinite (stored) && getMinimum() <= getMaximum())
        stored = juce::jlimit (getMinimum(), getMaximum(), stored);

    if (std::isfinite (stored))
    {
        if (history != nullptr)
            history->perform (new UndoableParameterChange (this, stored));
        else
            setValue (stored, nullptr);
    }

    // Runs even when the stored number was not finite, so the modulation settings are still read.
    ModulationTarget::readXml (*found, xmlMode, history);
    clampFlag = clampWasOn;
}

void Parameter::writeXml (juce::XmlElement& element, int xmlMode)
{
    element.setAttribute ("name", getName());
    element.setAttribute ("value", xmlNumberText (getValue()));
    ModulationTarget::writeXml (element, xmlMode);
}

void Parameter::readXml (const juce::XmlElement& element, int xmlMode, juce::UndoManager* history)
{
    // Mode 0 is read in spite of the lock, and so can lift it through the locked attribute.
    if (locked && xmlMode != 0)
        return;

    // A state that switches the lock on is still read to its end, because the lock was tested
    // before.
    locked = element.getBoolAttribute ("locked", locked);
    // Without the attribute the current value is passed, which setValue ignores as unchanged.
    setValue (element.getDoubleAttribute ("value", getValue()), history);
    setName (element.getStringAttribute ("name"));
    ModulationTarget::readXml (element, xmlMode, history);
}
