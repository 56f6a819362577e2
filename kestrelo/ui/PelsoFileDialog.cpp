#include "PelsoFileDialog.h"
#include "PelsoFileList.h"
#include "LayoutSlotProvider.h"
#include "LayoutStore.h"
#include "TarrowLook.h"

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
    fileList.setRowHeight (look->unitSize);
    // The dialog's own ground shows through: an opaque list would not be drawn over while the
    // backdrop fades in (what lies behind an opaque child is skipped), leaving a hole.
    fileList.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    fileList.setColour (juce::ListBox::outlineColourId, look->baseColour);
    fileList.setOutlineThickness (1);
    folderList.setColour (juce::FileSearchPathListComponent::backgroundColourId, look->baseColour.withMultipliedBrightness (0.7f));
    addAndMakeVisible (fileList);
    fileList.updateContent();

    setSize (wantedWidth, wantedHeight);
}

PelsoFileDialog::~PelsoFileDialog()
{
    // The list may have gone before the dialog (at shut-down): only a living list, and the
    // folders that belong to it, take the edited folders.
    if (auto* l = list.get())
    {
        if (folders != nullptr)
            *folders = getListedFolders();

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

    fileList.setBounds (0, 0, w, (int) ((float) h * 0.6f));
    searchButton.setBounds (0, h - u, quarter, u);
    subfolderSwitch.setBounds (searchButton.getRight(), h - u, quarter, u);
    okButton.setBounds (subfolderSwitch.getRight(), h - u, quarter, u);
    cancelButton.setBounds (okButton.getRight(), h - u, w - okButton.getRight(), u);
    folderList.setBounds (0, fileList.getBottom(), w, juce::jmax (0, h - u - fileList.getHeight()));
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
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    const auto area = parent->getLocalBounds().reduced (margin);
    const int w = juce::jmax (0, juce::jmin (wantedWidth, area.getWidth()));
    const int h = juce::jmax (0, juce::jmin (wantedHeight, area.getHeight()));
    setBounds (parent->getLocalBounds().withSizeKeepingCentre (w, h));
}

void PelsoFileDialog::buttonClicked (juce::Button* button)
{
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

    delete existing;
    return nullptr;
}

//==============================================================================
juce::Array<juce::File> PelsoFileDialog::findByName (const juce::File& folder, const juce::String& name, bool recursive)
{
    juce::Array<juce::File> found;

    if (name.isEmpty() || ! folder.isDirectory())
        return found;

    const bool caseSensitive = juce::File::areFileNamesCaseSensitive();

    for (const auto& entry : juce::RangedDirectoryIterator (folder, recursive, "*",
                                                            juce::File::findFilesAndDirectories))
    {
        const auto candidate = entry.getFile().getFileName();

        if (caseSensitive ? candidate == name : candidate.equalsIgnoreCase (name))
            found.add (entry.getFile());
    }

    return found;
}

void PelsoFileDialog::search()
{
    auto* l = list.get();

    if (l == nullptr)
        return;

    const auto searched = getListedFolders();
    const bool recursive = subfolderSwitch.getToggleState();

    for (int row = 0; row < l->getNumRows(); ++row)
    {
        auto* entry = l->get (row);
        const auto name = juce::File (entry->getPath()).getFileName();

        if (name.isEmpty())
            continue;

        // One file reached through two folders (a folder listed twice, or inside another
        // that is searched with its subfolders) is still one hit.
        juce::Array<juce::File> hits;

        for (auto& folder : searched)
            if (juce::File::isAbsolutePath (folder))
                for (auto& hit : findByName (juce::File (folder), name, recursive))
                    hits.addIfNotAlreadyThere (hit);

        if (hits.size() == 1 && entry->canReceiveFile (hits.getFirst()))
            entry->receiveFile (hits.getFirst());
    }
}

void PelsoFileDialog::applyAndClose()
{
    if (auto* l = list.get())
    {
        for (int row = l->getNumRows(); --row >= 0;)
            if (auto* entry = l->get (row); entry->getTarget() != nullptr)
                entry->applyToTarget();
    }

    cancelAndClose();
}

void PelsoFileDialog::cancelAndClose()
{
    if (auto* l = list.get())
        l->clear();

    fileList.updateContent();
    close();
}

void PelsoFileDialog::close()
{
    setVisible (false);

    if (auto* provider = findLayoutSlotProvider (getParentComponent()))
        provider->closeModal();     // deletes this dialog
}

//==============================================================================
juce::StringArray PelsoFileDialog::getListedFolders() const
{
    juce::StringArray result;
    const auto path = folderList.getPath();

    for (int i = 0; i < path.getNumPaths(); ++i)
        result.add (path[i].getFullPathName());

    return result;
}

void PelsoFileDialog::setListedFolders (const juce::StringArray& folderPaths)
{
    juce::FileSearchPath path;

    for (auto& folder : folderPaths)
        if (juce::File::isAbsolutePath (folder))
            path.add (juce::File (folder));

    folderList.setPath (path);
}

//==============================================================================
void showPelsoFileDialog (LayoutSlotProvider* host, juce::Component* owner)
{
    auto* list = PelsoFileList::getInstanceWithoutCreating();

    if (host == nullptr || list == nullptr || list->getNumRows() == 0)
        return;

    // A dialog that is already open only shows the entries that arrived since.
    if (auto* store = host->getStore())
    {
        if (auto* open = dynamic_cast<PelsoFileDialog*> (store->getModalComponent()))
        {
            open->getFileList().updateContent();
            open->repaint();
            return;
        }
    }

    auto* dialog = new PelsoFileDialog (list, &list->getFolders());
    host->setModalComponent (dialog, owner, {}, juce::BorderSize<int>());
    dialog->fitIntoParent();
}
