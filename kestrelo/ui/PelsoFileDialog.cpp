/*
 * Lets the user relocate missing files by hand or by a background search, then stores or discards
 * the result. A search collects the file names of the entries, runs in the searcher and comes back
 * through searchEnded, which changes entries but stores nothing. Only applyAndClose hands the
 * entries to their targets, and it then shares the closing path of cancelAndClose. The
 * missing-file list is held weakly and tested before each use, because it can go before the
 * dialog. Closing through the layout slot provider deletes the dialog, so that call has to come
 * last.
 */
#include "PelsoFileDialog.h"
#include "PelsoFileList.h"
#include "LayoutSlotProvider.h"
#include "LayoutStore.h"
#include "TarrowLook.h"

// The rows model is declared before the list box, so it exists when the box takes its address and
// outlives the box on destruction.
PelsoFileDialog::PelsoFileDialog (PelsoFileList* l, juce::StringArray* searchFolders)
    : list (l), folders (searchFolders), rows (l),
      fileList ({}, &rows),
      searchButton ("search"), subfolderSwitch ("include subfolders")
{
    setComponentID ("PelsoFileDialog");
    fileList.setComponentID ("PelsoFiles");
    folderList.setComponentID ("PelsoFolders");
    searchButton.setComponentID ("PelsoSearch");
    subfolderSwitch.setComponentID ("PelsoSubfolders");
    okButton.setComponentID ("PelsoOk");
    cancelButton.setComponentID ("PelsoCancel");

    subfolderSwitch.addListener (this);
    subfolderSwitch.setClickingTogglesState (true);
    addAndMakeVisible (subfolderSwitch);

    searchButton.addListener (this);
    addAndMakeVisible (searchButton);

    if (folders != nullptr)
        setListedFolders (*folders);

    addAndMakeVisible (folderList);

    addAndMakeVisible (okButton);
    okButton.setButtonText ("ok");
    okButton.addListener (this);

    addAndMakeVisible (cancelButton);
    cancelButton.setButtonText ("cancel");
    cancelButton.addListener (this);

    auto* look = TarrowLook::getInstance();
    setOpaque (true);

    titleLabel.setComponentID ("PelsoTitle");
    titleLabel.setFont (juce::Font ((float) look->unitSize * 0.7f, juce::Font::bold));
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (titleLabel);

    explanation.setComponentID ("PelsoExplanation");
    explanation.setText ("These library files are not where they were. Pick each one's new place, or let "
                         "\"search\" look for files of the same name in the folders below; \"ok\" stores the new places.",
                         juce::dontSendNotification);
    explanation.setFont (juce::Font ((float) look->unitSize * 0.55f));
    explanation.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.8f));
    explanation.setJustificationType (juce::Justification::topLeft);
    explanation.setMinimumHorizontalScale (1.0f);
    addAndMakeVisible (explanation);

    statusLine.setComponentID ("PelsoStatus");
    statusLine.setFont (juce::Font ((float) look->unitSize * 0.55f));
    statusLine.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.8f));
    statusLine.setJustificationType (juce::Justification::centredLeft);
    addAndMakeVisible (statusLine);
    updateTitle();

    fileList.setRowHeight (look->unitSize);
    // The dialog's own (opaque) ground shows through the list's empty rows.
    fileList.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    fileList.setColour (juce::ListBox::outlineColourId, look->baseColour);
    fileList.setOutlineThickness (1);
    folderList.setColour (juce::FileSearchPathListComponent::backgroundColourId, look->baseColour.withMultipliedBrightness (0.7f));
    addAndMakeVisible (fileList);
    fileList.updateContent();

    // Comes last because setting the size runs resized, which lays out the children prepared
    // above. The size holds until fitIntoParent adapts it to a parent.
    setSize (wantedWidth, wantedHeight);
}

PelsoFileDialog::~PelsoFileDialog()
{
    searcher.cancel();

    // The list may have gone before the dialog (at shut-down): only a living list, and the
    // folders that belong to it, take the edited folders.
    if (auto* l = list.get())
    {
        if (folders != nullptr)
            *folders = getListedFolders();

        // Saved after the copy above, so that the edited folders are the ones stored. Cancelling
        // the dialog therefore keeps folder changes too; it discards the entries only.
        l->saveFolders();
    }

    fileList.setModel (nullptr);
}

void PelsoFileDialog::paint (juce::Graphics& g)
{
    g.fillAll (TarrowLook::getInstance()->darkColour);
}

void PelsoFileDialog::resized()
{
    const int u = TarrowLook::getInstance()->unitSize;
    const int w = getWidth(), h = getHeight();
    const int quarter = w / 4;
    const int inset = u / 4;

    // The title and the sentence on top; the entries down to three fifths of the height, the
    // folders below them, then the search's line and the buttons.
    titleLabel.setBounds (inset, 0, w - 2 * inset, u);
    explanation.setBounds (inset, u, w - 2 * inset, juce::roundToInt (u * 2.5));
    const int top = explanation.getBottom();
    fileList.setBounds (0, top, w, juce::jmax (u, (int) ((float) h * 0.6f) - top));
    searchButton.setBounds (0, h - u, quarter, u);
    subfolderSwitch.setBounds (searchButton.getRight(), h - u, quarter, u);
    okButton.setBounds (subfolderSwitch.getRight(), h - u, quarter, u);
    // Takes the remaining width instead of a quarter, so the rounding leaves no gap: at a width of
    // 402 the first three buttons get 100 each and this one 102.
    cancelButton.setBounds (okButton.getRight(), h - u, w - okButton.getRight(), u);
    statusLine.setBounds (inset, h - 2 * u, w - 2 * inset, u);
    // In a low dialog the entries can reach past the status line; the folder list then gets height
    // 0 instead of a negative one.
    folderList.setBounds (0, fileList.getBottom(), w, juce::jmax (0, statusLine.getY() - fileList.getBottom()));
}

void PelsoFileDialog::parentSizeChanged()
{
    fitIntoParent();
}

void PelsoFileDialog::parentHierarchyChanged()
{
    fitIntoParent();
}

void PelsoFileDialog::fitIntoParent()
{
    // The hierarchy callback also comes when the dialog is taken out of its parent, and then there
    // is nothing to fit into.
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    // A parent of 300 x 500 leaves 284 x 484 after the margin of 8 on each side, and the dialog
    // takes just that. In a parent of 1000 x 700 it keeps its 400 x 600.
    const auto area = parent->getLocalBounds().reduced (margin);
    const int w = juce::jmax (0, juce::jmin (wantedWidth, area.getWidth()));
    const int h = juce::jmax (0, juce::jmin (wantedHeight, area.getHeight()));
    setBounds (parent->getLocalBounds().withSizeKeepingCentre (w, h));
}

void PelsoFileDialog::buttonClicked (juce::Button* button)
{
    // The subfolder switch has no branch although the dialog listens to it: its state is read when
    // a search starts, so flipping it during a search changes nothing until the next one.
    if (button == &searchButton)
        search();
    else if (button == &okButton)
        applyAndClose();
    else if (button == &cancelButton)
        cancelAndClose();
}

//==============================================================================
int PelsoFileDialog::Rows::getNumRows()
{
    auto* l = list.get();
    return l != nullptr ? l->getNumRows() : 0;
}

juce::Component* PelsoFileDialog::Rows::refreshComponentForRow (int row, bool isSelected, juce::Component* existing)
{
    if (auto* l = list.get())
        return l->refreshComponentForRow (row, isSelected, existing);

    // The list box hands over ownership of the existing row component, so it has to be deleted
    // here when no replacement is returned.
    delete existing;
    return nullptr;
}

//==============================================================================
juce::Array<juce::File> PelsoFileDialog::findByName (const juce::File& folder, const juce::String& name, bool recursive)
{
    // Blocks until the walk is done: the stop test always answers false and no progress callback
    // is passed.
    MissingFileSearch::Request request;
    request.folders.add (folder.getFullPathName());
    request.names.add (name);
    request.includeSubfolders = recursive;
    int walked = 0;
    auto hits = MissingFileSearch::find (request, [] { return false; }, nullptr, walked);
    // Indexing with a name that had no hit yields an empty array, so the caller needs no separate
    // case for it.
    return hits[name];
}

void PelsoFileDialog::search()
{
    // The same button starts and stops, so a call during a search ends that search and starts no
    // new one.
    if (searcher.isSearching())
    {
        searcher.cancel();
        searchButton.setButtonText ("search");
        statusLine.setText ("search stopped", juce::dontSendNotification);
        return;
    }

    auto* l = list.get();

    if (l == nullptr)
        return;

    MissingFileSearch::Request request;
    request.includeSubfolders = subfolderSwitch.getToggleState();

    for (auto& folder : getListedFolders())
        if (juce::File::isAbsolutePath (folder))
            request.folders.add (folder);

    // Entries sharing a file name are looked for once: a/kick.wav and b/kick.wav add a single
    // "kick.wav". The result is matched back to the entries by name in searchEnded.
    for (int row = 0; row < l->getNumRows(); ++row)
        request.names.addIfNotAlreadyThere (juce::File (l->get (row)->getPath()).getFileName());

    // An entry with an empty path has an empty file name, which can't be searched for.
    request.names.removeEmptyStrings();

    if (request.folders.isEmpty() || request.names.isEmpty())
    {
        statusLine.setText (request.folders.isEmpty() ? "add a folder to search in (\"+\" below the list)"
                                                      : "no file name to look for", juce::dontSendNotification);
        return;
    }

    searchButton.setButtonText ("stop");
    statusLine.setText ("searching...", juce::dontSendNotification);

    // The callbacks hold a safe pointer instead of this, so one that arrives after the dialog was
    // deleted does nothing.
    juce::Component::SafePointer<PelsoFileDialog> self (this);

    searcher.start (request,
                    [self] (int numFolders)
                    {
                        if (self != nullptr)
                            self->statusLine.setText ("searching: " + juce::String (numFolders) + " folders",
                                                      juce::dontSendNotification);
                    },
                    [self] (const MissingFileSearch::Hits& hits, int numFolders)
                    {
                        if (self != nullptr)
                            self->searchEnded (hits, numFolders);
                    });
}

void PelsoFileDialog::searchEnded (const MissingFileSearch::Hits& hits, int numFolders)
{
    // Reset before the list is tested, so the button reads "search" again even when the list has
    // gone.
    searchButton.setButtonText ("search");
    auto* l = list.get();

    if (l == nullptr)
        return;

    int found = 0;

    for (int row = 0; row < l->getNumRows(); ++row)
    {
        auto* entry = l->get (row);
        // Taken from the path the entry has now, not from the request. If the user picked a file
        // of another name while the search ran, the old name's hit no longer applies to that
        // entry.
        const auto name = juce::File (entry->getPath()).getFileName();
        const auto it = hits.find (name);

        // Only one item of exactly the name, in all folders together, relocates the entry.
        if (it != hits.end() && it->second.size() == 1 && entry->canReceiveFile (it->second.getFirst()))
        {
            entry->receiveFile (it->second.getFirst());
            ++found;
        }
    }

    statusLine.setText ("found " + juce::String (found) + " of " + juce::String (l->getNumRows()) + " files in "
                          + juce::String (numFolders) + " folders", juce::dontSendNotification);
    repaint();
}

void PelsoFileDialog::applyAndClose()
{
    if (auto* l = list.get())
    {
        // Runs from the last row to the first, so rows still to come keep their numbers even if
        // applying an entry takes it off the list. Three entries are visited as 2, 1, 0, and an
        // empty list not at all. Entries without a target are passed over and dropped with the
        // rest by the clearing below.
        for (int row = l->getNumRows(); --row >= 0;)
            if (auto* entry = l->get (row); entry->getTarget() != nullptr)
                entry->applyToTarget();
    }

    // Has to follow the loop, since it empties the list that the loop reads.
    cancelAndClose();
}

void PelsoFileDialog::cancelAndClose()
{
    // The search ends before the list is emptied, so its result is not applied to a list that is
    // being cleared.
    searcher.cancel();

    if (auto* l = list.get())
        l->clear();

    // Makes the box drop the rows of the cleared entries while the dialog still exists; after
    // close no member may be touched.
    fileList.updateContent();
    close();
}

void PelsoFileDialog::close()
{
    // Hidden first, so the dialog disappears even when no provider is found above it; in that case
    // it is not deleted here.
    setVisible (false);

    if (auto* provider = findLayoutSlotProvider (getParentComponent()))
        provider->closeModal();     // deletes this dialog
}

void PelsoFileDialog::updateTitle()
{
    auto* l = list.get();
    const int n = l != nullptr ? l->getNumRows() : 0;
    titleLabel.setText (n == 1 ? juce::String ("1 missing file") : juce::String (n) + " missing files",
                        juce::dontSendNotification);
}

//==============================================================================
juce::StringArray PelsoFileDialog::getListedFolders() const
{
    // Built from what the list component shows, so edits made there count at once for a search and
    // for the write-back in the destructor.
    juce::StringArray result;
    const auto path = folderList.getPath();

    for (int i = 0; i < path.getNumPaths(); ++i)
        result.add (path[i].getFullPathName());

    return result;
}

void PelsoFileDialog::setListedFolders (const juce::StringArray& folderPaths)
{
    juce::FileSearchPath path;

    // Entries that are not absolute paths are skipped, because juce::File expects an absolute
    // path. They are then missing from the listed folders and so from what the destructor writes
    // back.
    for (auto& folder : folderPaths)
        if (juce::File::isAbsolutePath (folder))
            path.add (juce::File (folder));

    folderList.setPath (path);
}

//==============================================================================
void showPelsoFileDialog (LayoutSlotProvider* host, juce::Component* owner)
{
    // Does not create the list: without one there are no missing files to show.
    auto* list = PelsoFileList::getInstanceWithoutCreating();

    if (host == nullptr || list == nullptr || list->getNumRows() == 0)
        return;

    // A dialog that is already open only shows the entries that arrived since.
    if (auto* store = host->getStore())
    {
        // The cast is nullptr when no modal component is open or when it is of another type; both
        // go on to a new dialog below.
        if (auto* open = dynamic_cast<PelsoFileDialog*> (store->getModalComponent()))
        {
            open->getFileList().updateContent();
            open->updateTitle();
            open->repaint();
            return;
        }
    }

    // The folders belong to the list, so the pointer passed here is valid only as long as the list
    // lives.
    auto* dialog = new PelsoFileDialog (list, &list->getFolders());
    host->setModalComponent (dialog, owner, {}, juce::BorderSize<int>());
    // Fitted once more after the host has taken the dialog, so the bounds it ends up with are
    // those worked out from its parent.
    dialog->fitIntoParent();
}
