#pragma once

#include <JuceHeader.h>
#include "MorvSingleton.h"
#include "PelsoFile.h"

class LayoutSlotProvider;

/** The program's list of missing files, and the folders in which the relocation dialog looks
    for them. It is also the list-box model of that dialog (one row per entry).

    The folders live in "path.xml" in the common data folder: a root "paths" with one child
    "path" per folder, whose attribute "path" holds the folder's full path. The file is read
    when the list is made and written when it is deleted at shut-down (saveFolders writes it
    at any other time).
*/
class PelsoFileList : public juce::ListBoxModel,
                      public juce::ReferenceCountedObject,
                      public juce::ChangeBroadcaster,
                      public juce::DeletedAtShutdown,
                      public MorvSingleton<PelsoFileList>
{
public:
    /** Writes the folders to "path.xml", then deletes the entries. */
    ~PelsoFileList() override;

    //==============================================================================
    /** Appends an entry (the list owns it from now on) and sends a change message. */
    void add (PelsoFile* entry);

    /** The entry at a row below getNumRows. */
    PelsoFile* get (int row) const;

    /** Deletes every entry, the last first. */
    void clear();

    /** True when an entry of the list repairs that receiver. */
    bool holdsEntryFor (const FileReciever* target) const;

    /** The folders searched for missing files, in order. */
    juce::StringArray& getFolders() noexcept             { return folders; }

    //==============================================================================
    int getNumRows() override                            { return entries.size(); }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

    /** Deletes the existing component; a new row component for the row's entry, or nullptr
        for a row beyond the entries. */
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;

    //==============================================================================
    /** "path.xml" in the common data folder. */
    static juce::File getFolderFile();

    /** The folders stored in a folder file, in document order: every child element of the
        root, whatever its tag, gives the full path of its attribute "path" (empty when the
        attribute is missing). A missing or unparsable file gives none. */
    static juce::StringArray readFolders (const juce::File& file);

    /** Writes the folders to a folder file (UTF-8, no DTD), replacing it; false when the
        file could not be written. */
    static bool writeFolders (const juce::File& file, const juce::StringArray& folders);

    /** Writes the current folders to getFolderFile. */
    bool saveFolders() const;

private:
    friend class MorvSingleton<PelsoFileList>;
    PelsoFileList();

    juce::OwnedArray<PelsoFile> entries;
    juce::StringArray folders;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PelsoFileList)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PelsoFileList)
};

/** Shows the relocation dialog of the missing files over the host (the tag browser's layout
    slot provider), centred at its own size shrunk to fit the host; an open dialog only shows
    the new entries. Nothing happens when the host is null or no file is missing. The owner
    is the modal owner handed to the host. (Defined with the dialog, in PelsoFileDialog.cpp.) */
void showPelsoFileDialog (LayoutSlotProvider* host, juce::Component* owner);
