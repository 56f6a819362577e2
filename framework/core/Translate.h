#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"

/** The table of user-interface texts, by section and key.

    The table is the parsed content of a JSON text: an object whose properties are the
    sections, each section an object whose properties are the keys, each value a text. Keys
    that are looked up by number are the decimal digits of the number ("14").

    A text the table lacks stays visible instead of failing: translateText answers
    "!! section.key !!", the numbered lookups an empty text, and an undefined table answers
    "$key$".

    The table is set once, by the product while it is built, and read afterwards from the
    message thread; setting and reading are nevertheless safe from any thread.
*/
class Translate : public juce::DeletedAtShutdown,
                  public MorvSingleton<Translate>
{
public:
    /** The text replacements of a lookup: every "$name$" in the text becomes the value. */
    using Replacements = juce::HashMap<juce::String, juce::String>;

    ~Translate() override = default;

    /** Replaces the whole table (normally the result of juce::JSON::parse). */
    void setTable (const juce::var& newTable);

    /** The current table (void until a table is set). */
    juce::var getTable() const;

    /** Parses the JSON file and makes it the table; a missing or invalid file leaves the
        table void. Answers true when the file gave a table of sections. */
    bool loadTable (const juce::File& jsonFile);

    /** The text of key in section (the default section when section is empty), with the
        replacements applied. A missing text gives "!! " + section + "." + key + " !!" with
        section as passed; an undefined table gives "$" + key + "$". */
    juce::String translateText (const juce::String& section, const juce::String& key,
                                const Replacements& replacements) const;

    /** translateText without replacements. */
    juce::String translateText (const juce::String& section, const juce::String& key) const;

    /** The text of the numbered key in section (the default section when section is empty),
        with the replacements applied; empty when the table lacks it. */
    juce::String lookupInSection (const juce::String& section, int number,
                                  const Replacements& replacements) const;

    /** lookupInSection without replacements. */
    juce::String lookupInSection (const juce::String& section, int number) const;

    /** lookupInSection in the default section. */
    juce::String lookupInCurrentSection (int number, const Replacements& replacements) const;

    /** lookupInCurrentSection without replacements. */
    juce::String lookupInCurrentSection (int number) const;

    /** The product's web address: the numbered text 11 of the default section. */
    juce::URL getUrl() const;

    /** The section searched when a lookup names none ("shared"). */
    static juce::String getDefaultSection();

    /** The name of the translation file in a product's data folder ("translations.json"). */
    static juce::String getTableFileName();

private:
    friend class MorvSingleton<Translate>;
    Translate() = default;

    /** The text stored under key in section s (not yet replaced); empty when missing. */
    static juce::String findText (const juce::var& table, const juce::String& section, const juce::String& key);
    static juce::String applyReplacements (juce::String text, const Replacements& replacements);

    juce::var table;
    mutable juce::SpinLock tableLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Translate)
};
