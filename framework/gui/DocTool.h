#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"

/** The store of help texts by key, one instance for the program.

    So far it only keeps titles; the help files are loaded into it by the user-interface
    layer. Until then every title is empty.
*/
class DocTool : public juce::DeletedAtShutdown,
                public MorvSingleton<DocTool>
{
public:
    DocTool();
    ~DocTool() override;

    /** The title stored under key, or "". */
    juce::String getTitle (const juce::String& key) const;

    /** Stores the title of a key. */
    void setTitle (const juce::String& key, const juce::String& title);

    /** Forgets every entry. */
    void clear();

private:
    juce::StringPairArray titles;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DocTool)
};

/** The "title" of the help entry stored under key, "" when there is none. */
juce::String getHelpTitle (const juce::String& key);
