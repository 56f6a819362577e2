#pragma once

#include <JuceHeader.h>
#include "MissingFileSearch.h"

class PelsoFileList;

/** The dialog that relocates missing library files.

    Under a title and a sentence that say what it is for, it lists the entries of the
    missing-file list, one PelsoFileComponent row each, where the user picks a file's new
    place; "search" looks for a file of each entry's name in the listed folders ("include
    subfolders" makes it look below them too) on a thread of its own, while a line tells how
    far it got and the dialog keeps answering ("stop" ends it); "ok" hands every entry's path
    to the library item behind it, "cancel" discards the entries. Both end a running search,
    empty the list and close the dialog on the editor's modal backdrop. It is opaque.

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
    /** Starts looking for every entry's file name in the folders (see the class comment); an
        entry is relocated only when exactly one file of exactly its name is found. A search
        that runs is stopped instead. */
    void search();

    /** The title names the number of entries the list holds now. */
    void updateTitle();

    /** True while a search runs. */
    bool isSearching() const noexcept                    { return searcher.isSearching(); }

    /** The dialog's search. */
    MissingFileSearch& getSearch() noexcept              { return searcher; }

    /** The line under the folders: how far a search got, or what it found. */
    juce::Label& getStatusLine() noexcept                { return statusLine; }
    juce::Label& getTitleLabel() noexcept                { return titleLabel; }
    juce::Label& getExplanation() noexcept               { return explanation; }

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

    /** The dialog's search, on the calling thread: every file and folder called exactly name
        directly in folder, or anywhere below it when recursive, each item once however many
        links lead to it (see MissingFileSearch). */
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
    void searchEnded (const MissingFileSearch::Hits& hits, int numFolders);

    juce::WeakReference<PelsoFileList> list;
    juce::StringArray* folders;
    Rows rows;
    juce::ListBox fileList;
    juce::FileSearchPathListComponent folderList;
    juce::TextButton searchButton, subfolderSwitch, okButton, cancelButton;
    juce::Label titleLabel, explanation, statusLine;
    MissingFileSearch searcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PelsoFileDialog)
};
