#pragma once

#include <JuceHeader.h>

class PelsoFileList;

/** The dialog that relocates missing library files.

    It lists the entries of the missing-file list, one PelsoFileComponent row each, where the
    user picks a file's new place; "search" looks for a file of each entry's name in the
    listed folders ("include subfolders" makes it look below them too); "ok" hands every
    entry's path to the library item behind it, "cancel" discards the entries. Both empty the
    list and close the dialog on the editor's modal backdrop.

    The folders edited here are the list's search folders: they are written back into the
    list when the dialog goes, as long as the list still lives.

    The dialog wants 400 x 600 pixels; placed in a smaller parent it takes the parent's size
    less a margin, centred. Message thread only.
*/
class PelsoFileDialog : public juce::Component,
                        public juce::Button::Listener
{
public:
    /** The dialog on the list (held weakly) and its search folders (the list's own). */
    PelsoFileDialog (PelsoFileList* list, juce::StringArray* folders);

    /** Writes the folders back while the list lives. */
    ~PelsoFileDialog() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void parentSizeChanged() override;
    void parentHierarchyChanged() override;
    void buttonClicked (juce::Button* button) override;

    //==============================================================================
    /** Looks for every entry's file name in the folders (see the class comment); an entry is
        relocated only when exactly one file of exactly its name is found. */
    void search();

    /** Hands every entry's path to its item (last to first), empties the list and closes. */
    void applyAndClose();

    /** Empties the list and closes. */
    void cancelAndClose();

    /** The folders now listed, in order. */
    juce::StringArray getListedFolders() const;

    /** Replaces the listed folders. */
    void setListedFolders (const juce::StringArray& folderPaths);

    /** Puts the dialog at its wanted size, shrunk to the parent less margin on each side,
        in the parent's centre. */
    void fitIntoParent();

    juce::ListBox& getFileList() noexcept                { return fileList; }
    juce::TextButton& getSearchButton() noexcept         { return searchButton; }
    juce::TextButton& getSubfolderSwitch() noexcept      { return subfolderSwitch; }
    juce::TextButton& getOkButton() noexcept             { return okButton; }
    juce::TextButton& getCancelButton() noexcept         { return cancelButton; }
    juce::FileSearchPathListComponent& getFolderList() noexcept { return folderList; }

    /** The size the dialog asks for. */
    static constexpr int wantedWidth = 400, wantedHeight = 600;

    /** The free space kept around the dialog in a smaller parent. */
    static constexpr int margin = 8;

    /** The editor's files: every file and folder called exactly name directly in folder, or
        anywhere below it when recursive. Names are compared as the file system does; no
        character of name is a pattern. */
    static juce::Array<juce::File> findByName (const juce::File& folder, const juce::String& name, bool recursive);

private:
    /** The file list's model: the missing-file list's rows while the list lives, none after. */
    struct Rows : juce::ListBoxModel
    {
        explicit Rows (PelsoFileList* l) : list (l) {}
        int getNumRows() override;
        void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
        juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;

        juce::WeakReference<PelsoFileList> list;
    };

    void close();

    juce::WeakReference<PelsoFileList> list;
    juce::StringArray* folders;
    Rows rows;
    juce::ListBox fileList;
    juce::FileSearchPathListComponent folderList;
    juce::TextButton searchButton, subfolderSwitch, okButton, cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PelsoFileDialog)
};
