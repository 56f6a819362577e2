#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"

class Product;

/** The help texts of the framework and of the product, keyed by component id, one store for
    the program.

    The texts come from files named "help.txt": the maker's in the common data folder and the
    product's in the product's folder. A file is a list of entries, each opened by a header
    line that starts with "#":

    @code
    #SearchBox/Search box
    Type part of a file name to find it.
    +Tips
    The search starts while you type.
    @endcode

    Every "#" of a header is dropped and the rest cut at each "/": the key (a component id),
    the title (the key when empty) and an optional JSON text whose "multi" property is kept
    with the entry. The lines up to the next header are the entry's text, each followed by
    "\n"; lines before the first header are ignored. In a text, a key written directly after
    "#", "##" or "###" stands for that entry's title, and a line starting with "+" is a heading
    of the help page.

    Loading and look-ups run on the message thread; only the creation of the store is
    guarded.
*/
class DocTool : public juce::DeletedAtShutdown,
                public MorvSingleton<DocTool>
{
public:
    DocTool();
    ~DocTool() override;

    //==============================================================================
    /** Reads one help file into the store: entries replace earlier ones of the same key, new
        keys join the key list. A missing or unreadable file adds nothing. */
    void loadHelpFile (const juce::File& file);

    /** Reads help text in the file format (see the class description) into the store. */
    void loadHelpText (const juce::String& fileContent);

    /** Stores one entry (replacing one of the same key); the title defaults to the key. An
        empty key is not stored: no component id can name it. */
    void addEntry (const juce::String& key, const juce::String& title,
                   const juce::String& text, const juce::var& multi = {});

    /** Drops every entry; the key list keeps its keys. */
    void clear();

    //==============================================================================
    /** The entry stored under key (properties "key", "text", "title", "multi"), or nullptr. */
    juce::DynamicObject* getEntry (const juce::String& key) const;

    /** The entry's text with its references expanded; "" when there is no entry. */
    juce::String getHelpText (const juce::String& key) const;

    /** The entry's title; "" when there is no entry. */
    juce::String getTitle (const juce::String& key) const;

    /** Every key read so far, each once, in the order it first appeared. */
    const juce::StringArray& getKeys() const noexcept     { return keys; }

    //==============================================================================
    /** The entry whose key is the component's id; nullptr for none or an empty id. */
    juce::DynamicObject* findEntry (const juce::Component* component) const;

    /** The expanded help text of the component's own id, or "". */
    juce::String getHelpTextFor (const juce::Component* component) const;

    /** The component itself or its nearest ancestor whose id has an entry; nullptr for none. */
    juce::Component* findDocumentedComponent (juce::Component* component) const;

    /** The entry of findDocumentedComponent (component), or nullptr. */
    juce::DynamicObject* getHelpEntry (juce::Component* component) const;

    /** Replaces each reference (a marker "#", "##" or "###" directly followed by a key) by the
        title of that key. At each marker the longest key that follows it is taken, so with the
        keys "Search" and "SearchBox" a marker before "SearchBox" names the search box. A marker
        followed by no key is left as it stands. */
    juce::String expandHelpReferences (const juce::String& text) const;

    /** The help page of the component's nearest documented ancestor: its title in bold 16,
        its text lines joined into paragraphs in plain 12, lines starting with "+" as bold 14
        headings, all in white. Empty when nothing above the component is documented. */
    juce::AttributedString renderHelpPage (juce::Component* component) const;

private:
    juce::DynamicObject::Ptr store;
    juce::StringArray keys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DocTool)
};

/** Reloads all help for a product: drops every entry, then reads the maker's "help.txt" (the
    parent folder of the product's data folder) and the product's own "help.txt" (in its data
    folder), whose entries replace the maker's of the same key; in the standalone program each
    is followed by the standalone file beside it. The product base calls it once its name is
    set. */
void initHelpPaths (Product* product);

/** The file of help entries that are true of the standalone program only, beside each
    "help.txt": in the standalone program its entries replace those of the same key. */
constexpr const char* standaloneHelpFileName = "help-standalone.txt";

/** Reloads all help from the maker's file and the product's file given, each followed in the
    standalone program by the standalone file beside it. */
void initHelpPaths (const juce::File& productFolder, bool standalone = false);

/** The title of the help entry stored under key, "" when there is none. */
juce::String getHelpTitle (const juce::String& key);
