/*
 * Owns the missing-file entries shown as list-box rows and keeps the search folders in an XML
 * file. The folders are loaded on construction, can be edited in memory by callers, and are
 * written back on destruction before the entries go.
 */
#include "PelsoFileList.h"
#include "DataFolders.h"
#include "PelsoFileComponent.h"

PelsoFileList::PelsoFileList()
    : folders (readFolders (getFolderFile()))
{
}

PelsoFileList::~PelsoFileList()
{
    saveFolders();
    clear();
}

void PelsoFileList::add (PelsoFile* entry)
{
    if (entry == nullptr)
        return;

    entries.add (entry);
    sendChangeMessage();
}

PelsoFile* PelsoFileList::get (int row) const
{
    jassert (juce::isPositiveAndBelow (row, entries.size()));
    return entries[row];
}

void PelsoFileList::clear()
{
    // Going from the end, three entries are deleted as 2, 1, 0, and no remaining entry shifts.
    for (int i = entries.size(); --i >= 0;)
        entries.remove (i);
}

bool PelsoFileList::holdsEntryFor (const FileReciever* target) const
{
    // An entry whose receiver was deleted also answers nullptr, so a null target would match it by
    // mistake.
    if (target == nullptr)
        return false;

    for (auto* entry : entries)
        if (entry->getTarget() == target)
            return true;

    return false;
}

juce::Component* PelsoFileList::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    // The row component is rebuilt instead of reused, since the row may now stand for another
    // entry.
    delete existing;

    if (! juce::isPositiveAndBelow (row, entries.size()))
        return nullptr;

    return new PelsoFileComponent (*entries.getUnchecked (row));
}

juce::File PelsoFileList::getFolderFile()
{
    return getCommonDataFolder().getChildFile ("path.xml");
}

juce::StringArray PelsoFileList::readFolders (const juce::File& file)
{
    juce::StringArray result;

    if (! file.existsAsFile())
        return result;

    auto root = juce::parseXML (file);

    if (root == nullptr)
        return result;

    for (auto* child : root->getChildIterator())
    {
        auto text = child->getStringAttribute ("path");

        // A relative or empty text names no folder; it is kept as the empty path so that the
        // list keeps one line per stored entry.
        result.add (juce::File::isAbsolutePath (text) ? juce::File (text).getFullPathName() : juce::String());
    }

    return result;
}

bool PelsoFileList::writeFolders (const juce::File& file, const juce::StringArray& folderPaths)
{
    juce::XmlElement root ("paths");

    for (auto& folder : folderPaths)
        root.createNewChildElement ("path")->setAttribute ("path", folder);

    // The folder may not exist yet; createDirectory also succeeds when it is already there.
    if (! file.getParentDirectory().createDirectory())
        return false;

    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    return root.writeTo (file, format);
}

bool PelsoFileList::saveFolders() const
{
    return writeFolders (getFolderFile(), folders);
}
