/*
 * Holds the table of interface texts and answers lookups by section and key. Each lookup takes its
 * own reference to the table under the lock, then searches and fills in replacements without
 * holding it. The named lookups mark a missing text visibly, while the numbered ones return it
 * empty.
 */
#include "Translate.h"

void Translate::setTable (const juce::var& newTable)
{
    juce::var old;

    {
        const juce::SpinLock::ScopedLockType sl (tableLock);
        // Moving the old table out keeps the freeing of a large tree from happening while other
        // threads spin on the lock.
        old = std::move (table);
        table = newTable;
    }
    // the old table is released here, outside the lock
}

juce::var Translate::getTable() const
{
    const juce::SpinLock::ScopedLockType sl (tableLock);
    // The copy shares the reference-counted tree, so a lookup in progress keeps its table alive
    // even if setTable replaces it meanwhile.
    return table;
}

bool Translate::loadTable (const juce::File& jsonFile)
{
    juce::var parsed;

    if (jsonFile.existsAsFile())
        parsed = juce::JSON::parse (jsonFile);

    // This also runs after a failed read, so an earlier table is discarded then.
    setTable (parsed);
    return parsed.getDynamicObject() != nullptr;
}

juce::String Translate::getDefaultSection()
{
    return juce::String ("shared");
}

juce::String Translate::getTableFileName()
{
    return juce::String ("translations") + "." + "json";
}

juce::String Translate::findText (const juce::var& t, const juce::String& section, const juce::String& key)
{
    // Empty names are turned away here because a juce::Identifier must not be built from an empty
    // string.
    if (section.isEmpty() || key.isEmpty())
        return {};

    auto* sections = t.getDynamicObject();

    if (sections == nullptr)
        return {};

    auto* entries = sections->getProperty (juce::Identifier (section)).getDynamicObject();

    if (entries == nullptr)
        return {};

    const auto& value = entries->getProperty (juce::Identifier (key));

    // A nested object or list is no text; it counts as missing rather than showing as
    // "Object 0x...".
    if (value.isObject() || value.isArray() || value.isMethod() || value.isBinaryData())
        return {};

    return value.toString();
}

juce::String Translate::applyReplacements (juce::String text, const Replacements& replacements)
{
    // Replacements run one after another in hash order, so a value that itself contains another
    // "$name$" may or may not be expanded further. With user set to Ann, "Hi $user$" gives "Hi
    // Ann".
    for (Replacements::Iterator i (replacements); i.next();)
        text = text.replace ("$" + i.getKey() + "$", i.getValue());

    return text;
}

juce::String Translate::translateText (const juce::String& section, const juce::String& key,
                                       const Replacements& replacements) const
{
    const auto t = getTable();

    // A void table, the state before the first setTable, is not undefined; it goes on to the "!!"
    // marker below.
    if (t.isUndefined())
        return "$" + key + "$";

    auto text = findText (t, section.isEmpty() ? getDefaultSection() : section, key);

    // A text stored as empty counts as missing too. The marker shows the section as passed, so an
    // empty one gives "!! .key !!".
    if (text.isEmpty())
        return "!! " + section + "." + key + " !!";

    return applyReplacements (text, replacements);
}

juce::String Translate::translateText (const juce::String& section, const juce::String& key) const
{
    return translateText (section, key, Replacements());
}

juce::String Translate::lookupInSection (const juce::String& section, int number,
                                         const Replacements& replacements) const
{
    const auto t = getTable();
    // Number 14 is looked up as key "14". A missing text stays empty through the replacements, so
    // callers can test for it.
    auto text = findText (t, section.isEmpty() ? getDefaultSection() : section, juce::String (number));
    return applyReplacements (text, replacements);
}

juce::String Translate::lookupInSection (const juce::String& section, int number) const
{
    return lookupInSection (section, number, Replacements());
}

juce::String Translate::lookupInCurrentSection (int number, const Replacements& replacements) const
{
    // The empty section name makes lookupInSection choose the default section.
    return lookupInSection ({}, number, replacements);
}

juce::String Translate::lookupInCurrentSection (int number) const
{
    return lookupInSection ({}, number, Replacements());
}

juce::URL Translate::getUrl() const
{
    return juce::URL (lookupInCurrentSection (11));
}
