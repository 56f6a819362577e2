/*
 * Turns help files into entries keyed by component id and finds the entry that belongs to a
 * component on screen. Text travels from loadHelpFile through loadHelpText to addEntry, which
 * fills the shared store and the key list; the look-ups come back through getEntry. References in
 * a text stay raw in the store and are expanded on reading, so an entry may refer to a title that
 * is loaded after it. initHelpPaths empties the store first and then reads its files in a fixed
 * order, because a later entry replaces an earlier one of the same key.
 */
#include "DocTool.h"
#include "Product.h"
#include "MorvFrame.h"
#include "TarrowLook.h"

DocTool::DocTool()
    : store (new juce::DynamicObject())
{
}

DocTool::~DocTool() = default;

//==============================================================================
void DocTool::loadHelpFile (const juce::File& file)
{
    if (file.existsAsFile())
        loadHelpText (file.loadFileAsString());
}

void DocTool::loadHelpText (const juce::String& fileContent)
{
    auto lines = juce::StringArray::fromLines (fileContent);

    // The terminator of the file's last line opens no further, empty line.
    if (! lines.isEmpty() && lines[lines.size() - 1].isEmpty()
         && (fileContent.endsWithChar ('\n') || fileContent.endsWithChar ('\r')))
        lines.remove (lines.size() - 1);

    const auto isHeader = [] (const juce::String& line) { return line.startsWithChar ('#'); };

    for (int i = 0; i < lines.size();)
    {
        if (! isHeader (lines[i]))
        {
            ++i;   // before the first header
            continue;
        }

        // "#SearchBox/Search box" gives the tokens "SearchBox" and "Search box". Reading a token
        // past the end of a StringArray yields an empty string, so a header without a title or
        // JSON part needs no check of its own.
        const auto tokens = juce::StringArray::fromTokens (lines[i].removeCharacters ("#"), "/", "");

        juce::String text;
        int next = i + 1;

        // A "#" in the first column ends the text, so a reference can stand anywhere in a text
        // line except at its start.
        for (; next < lines.size() && ! isHeader (lines[next]); ++next)
            text << lines[next] << "\n";

        juce::var multi;

        if (const auto json = tokens[2]; json.isNotEmpty())
        {
            // Text that is not valid JSON parses to a void var, which has no object; multi then
            // stays void and the entry is still stored.
            const auto parsed = juce::JSON::parse (json);

            if (auto* object = parsed.getDynamicObject())
                multi = object->getProperty ("multi");
        }

        addEntry (tokens[0], tokens[1], text, multi);
        // next is at least i + 1 and stands on the following header or at the end, so two headers
        // in a row give the first an empty text and the loop still advances.
        i = next;
    }
}

void DocTool::addEntry (const juce::String& key, const juce::String& title,
                        const juce::String& text, const juce::var& multi)
{
    // The test comes before any Identifier is made, since JUCE does not accept an empty one;
    // getEntry keeps the same order.
    if (key.isEmpty())
        return;

    juce::DynamicObject::Ptr entry (new juce::DynamicObject());
    entry->setProperty ("key", key);
    entry->setProperty ("text", text);
    entry->setProperty ("title", title.isNotEmpty() ? title : key);
    entry->setProperty ("multi", multi);

    // The var shares the reference-counted entry, which therefore outlives the local Ptr.
    // Replacing a key releases the store's hold on the old entry, so a raw pointer from getEntry
    // should not be kept across a load.
    store->setProperty (juce::Identifier (key), juce::var (entry.get()));
    // The comparison is case-sensitive: "Search" and "search" are two keys, as they are in the
    // store.
    keys.addIfNotAlreadyThere (key, false);
}

void DocTool::clear()
{
    store = new juce::DynamicObject();
}

//==============================================================================
juce::DynamicObject* DocTool::getEntry (const juce::String& key) const
{
    if (key.isEmpty())
        return nullptr;

    if (auto* value = store->getProperties().getVarPointer (juce::Identifier (key)))
        return value->getDynamicObject();

    return nullptr;
}

juce::String DocTool::getHelpText (const juce::String& key) const
{
    if (auto* entry = getEntry (key))
        return expandHelpReferences (entry->getProperty ("text").toString());

    return {};
}

juce::String DocTool::getTitle (const juce::String& key) const
{
    if (auto* entry = getEntry (key))
        return entry->getProperty ("title").toString();

    return {};
}

//==============================================================================
juce::DynamicObject* DocTool::findEntry (const juce::Component* component) const
{
    return component != nullptr ? getEntry (component->getComponentID()) : nullptr;
}

juce::String DocTool::getHelpTextFor (const juce::Component* component) const
{
    if (findEntry (component) != nullptr)
        return getHelpText (component->getComponentID());

    return {};
}

juce::Component* DocTool::findDocumentedComponent (juce::Component* component) const
{
    // The walk starts at the component itself, so its own entry wins over that of a parent. A null
    // component skips the loop and gives nullptr.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (findEntry (c) != nullptr)
            return c;

    return nullptr;
}

juce::DynamicObject* DocTool::getHelpEntry (juce::Component* component) const
{
    return findEntry (findDocumentedComponent (component));
}

//==============================================================================
juce::String DocTool::expandHelpReferences (const juce::String& text) const
{
    // Without a key or a "#" nothing can be replaced, so the text goes back unscanned.
    if (keys.isEmpty() || ! text.containsChar ('#'))
        return text;

    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8());

    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p != '#')
        {
            result += *p++;
            continue;
        }

        auto afterMarker = p;
        int hashes = 0;

        // Takes the whole run of "#" at once; the terminating zero ends it when the text stops
        // there.
        while (*afterMarker == '#')
        {
            ++afterMarker;
            ++hashes;
        }

        // The longest key wins, so a key that begins another key never takes its place.
        const juce::String rest (afterMarker);
        juce::String key;

        // Only a strictly longer match replaces the current one, so the order of the keys does not
        // affect the result. The match is case-sensitive.
        for (auto& candidate : keys)
            if (candidate.length() > key.length() && rest.startsWith (candidate))
                key = candidate;

        if (key.isEmpty())
        {
            // The whole run is copied and skipped in one step, so none of its "#" is tried again
            // as a shorter marker.
            result += juce::String (p, afterMarker);
            p = afterMarker;
            continue;
        }

        // The marker is at most three "#"; any before it stay in the text.
        result += juce::String::repeatedString ("#", juce::jmax (0, hashes - 3));
        // For "####SearchBox" hashes is 4: one "#" is kept and the title follows. The title goes
        // straight to the result and p moves past the key, so a "#" within a title is not expanded
        // and titles that refer to each other cannot cause a loop.
        result += getTitle (key);
        p = afterMarker + key.length();
    }

    return result;
}

juce::AttributedString DocTool::renderHelpPage (juce::Component* component) const
{
    juce::AttributedString page;
    auto* entry = getHelpEntry (component);

    if (entry == nullptr)
        return page;

    const auto title = entry->getProperty ("title").toString();
    const auto text = expandHelpReferences (entry->getProperty ("text").toString());

    const juce::Font titleFont (16.0f, juce::Font::bold);
    const juce::Font headingFont (14.0f, juce::Font::bold);
    const juce::Font plainFont (12.0f);

    if (title.isNotEmpty())
    {
        page.append (title, titleFont);
        page.append ("\n", titleFont);
    }

    for (auto& line : juce::StringArray::fromLines (text))
    {
        if (line.startsWithChar ('+'))
        {
            // The line break at the end counts as whitespace in the test below, so the first line
            // after a heading gets no leading space.
            page.append ("\n\n" + line.removeCharacters ("+").trim() + "\n", headingFont);
            continue;
        }

        // Empty lines are dropped and do not split a paragraph: "A", "" and "B" come out as "A B".
        if (line.isEmpty())
            continue;

        // Lines of a paragraph run together, one space apart.
        const auto soFar = page.getText();

        if (soFar.isNotEmpty() && ! juce::CharacterFunctions::isWhitespace (soFar.getLastCharacter()))
            page.append (" ", plainFont);

        page.append (line, plainFont);
    }

    // Colours the text appended so far, so it has to follow the last append.
    page.setColour (TarrowLook::getInstance()->whiteColour);
    return page;
}

//==============================================================================
void initHelpPaths (const juce::File& productFolder, bool standalone)
{
    auto* docs = DocTool::getInstance();

    if (docs == nullptr)
        return;

    // Without this, entries of a product loaded before would remain wherever the new files lack
    // their keys.
    docs->clear();

    const auto makersFolder = productFolder.getParentDirectory();

    // The standalone order is maker's help, maker's standalone file, product's help, product's
    // standalone file. The product's plain "help.txt" therefore also replaces a standalone entry
    // of the maker's with the same key.
    for (auto& folder : { makersFolder, productFolder })
    {
        const auto helpFile = folder.getChildFile ("help.txt");

        if (helpFile.existsAsFile())
            docs->loadHelpFile (helpFile);

        // What is true only of the standalone program (there is no host around it).
        if (standalone)
            if (const auto own = folder.getChildFile (standaloneHelpFileName); own.existsAsFile())
                docs->loadHelpFile (own);
    }
}

void initHelpPaths (Product* product)
{
    if (product == nullptr)
        return;

    auto* frame = product->getFrame();
    // A product without a frame is treated as not standalone and gets the plain files only.
    initHelpPaths (product->getDataFolder(),
                   frame != nullptr && frame->wrapperType == juce::AudioProcessor::wrapperType_Standalone);
}

juce::String getHelpTitle (const juce::String& key)
{
    if (auto* docs = DocTool::getInstance())
        return docs->getTitle (key);

    return {};
}
