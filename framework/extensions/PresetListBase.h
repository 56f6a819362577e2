#pragma once

#include <JuceHeader.h>
#include <functional>
#include "XmlAble.h"
#include "ObjectInterfaces.h"
#include "Preset.h"

class MorvHistory;

/** The presets of one kind of object: the preset files of its type in a factory folder and a
    user folder, the preset that is current and the file it came from, in-memory snapshots,
    and the listeners that apply a chosen preset to themselves.

    Folders: the factory folder is getCommonDataFolder() / folder, the user folder
    getUserDataFolder() / folder (neither is created until a preset is saved). A preset file is
    an XML file with the extension ".xml" whose root's "type" attribute, or tag, equals the
    list's type ignoring case. The factory folder may hold "init.xml", the preset a list starts
    with.

    The list's source (setPresetSource, else the first listener that is a PresetSource) makes
    the presets that are saved, compared and taken as snapshots. Listeners get every applied
    preset through PresetListListener::presetSelected, from the last added to the first.

    Every change of the current preset, the last file or the snapshots resets the cached
    answer of matchesLastFile and sends the list's (asynchronous) change message. Files that
    are not presets of the list's type are refused wherever they come from: nothing is applied
    and the last file stays.

    The list persists itself as an element "presetlistbase" with "type" (the list's type),
    "id", "lastfile", the preset as first child and "snapshots" as last child.

    Message thread only.
*/
class PresetListBase : public XmlAble,
                       public juce::ChangeListener,
                       public TaggedItemSource,
                       public TaggedItemHandler,
                       public virtual DraggableObject
{
    MORV_XMLABLE_TYPE ("PresetListBase")

public:
    /** A list of presets of the given type kept in folder (one or more levels below the
        maker folder). */
    PresetListBase (const juce::String& type, const juce::String& folder);

    /** A list with empty type and folders. */
    PresetListBase();

    ~PresetListBase() override;

    //==============================================================================
    /** The preset type. */
    juce::String getType() const                         { return type; }

    /** The common data folder / folder (not created). */
    juce::File getFactoryPresetFolder() const;

    /** The user data folder / folder (not created). */
    juce::File getUserPresetFolder() const;

    /** The current preset, still owned by the list, or nullptr. */
    const Preset* getCurrentPreset() const noexcept      { return currentPreset.get(); }

    /** The full path of the file the current preset came from or was saved to. While none is
        known and the factory folder holds "init.xml", that file's path becomes the last file. */
    juce::String getLastFile();

    /** The current preset's "name", else its "presetName", else "(select <type> preset)". */
    juce::String getPresetDisplayName() const;

    //==============================================================================
    /** Sets the object whose state is saved, compared and taken as snapshots (not owned). */
    void setPresetSource (PresetSource* newSource);

    /** The preset source when one is set, else the first listener when it is a PresetSource,
        else nullptr. */
    PresetSource* getPresetSource() const;

    /** Adds a listener (not owned) unless it is there already. */
    void addListener (PresetListListener* listener);

    /** Removes the first occurrence of the listener. */
    void removeListener (PresetListListener* listener);

    /** Whether the load button opens files through the undo history (true by default). */
    bool isUndoableOpen() const noexcept                 { return undoableOpen; }
    void setUndoableOpen (bool shouldBeUndoable) noexcept { undoableOpen = shouldBeUndoable; }

    //==============================================================================
    /** True when the source's state equals the last file's preset, "version" and
        "presetName" aside (and "name", as every preset comparison). The answer is cached
        until the current preset, the last file or the snapshots change, a snapshot is
        recalled, or changeListenerCallback runs. */
    bool matchesLastFile();

    //==============================================================================
    /** The paths of all preset files of this type: the user folder's first, then the
        factory folder's, each folder in name order with its sub-folders in place. */
    juce::StringArray scanPresetFiles();

    /** The preset menu: the sub-menus "factory" and "user" (empty ones disabled), one
        sub-menu per sub-folder that holds presets, and one item per preset file with the id
        1 + its index in paths (which the scan fills) and the text of the root's "presetName"
        or "name". The last file's item carries the icon "checked" when the state matches it,
        else "semiChecked" (only while a preset is current). */
    juce::PopupMenu buildPresetMenu (juce::StringArray& paths);

    /** Shows the preset menu through the dialog service. A chosen preset is applied: with a
        history (held weakly) in a new transaction "change preset" through it, without one at
        once. A file that is no longer a preset of this type is refused and the user told. */
    void showPresetMenu (MorvHistory* history);

    /** True when the last file is among the scanned paths and not the first. */
    bool hasPrevious();

    /** True when the last file is among the scanned paths and not the last. */
    bool hasNext();

    /** Applies the preset file before (after) the last file in scan order, through history
        with mode 1. Answers whether a preset was applied. */
    bool loadPrevious (juce::UndoManager* history);
    bool loadNext (juce::UndoManager* history);

    //==============================================================================
    /** Makes preset current and hands it to the listeners (last added first) with history and
        mode. With a history the change is a PresetChange performed through it, and the
        listeners' own changes join the same transaction. The last file becomes the preset's
        file (none for a preset made from XML). Answers false (and does nothing) for a null
        preset. */
    bool applyPreset (std::unique_ptr<Preset> preset, juce::UndoManager* history, int xmlMode);

    /** A new preset of file when it is an existing regular file whose XML root belongs to this
        list's type; nullptr otherwise. */
    std::unique_ptr<Preset> loadPresetFile (const juce::File& file);

    /** applyPreset of the file's preset; a file that loadPresetFile refuses applies nothing,
        keeps the last file and is reported to the user with the reason (missing, a folder,
        no readable XML, another type). Answers whether it was applied. */
    bool applyPresetFile (const juce::File& file, juce::UndoManager* history, int xmlMode);

    /** Opens a preset file as the load button does: in a new transaction "change preset" of
        history; with the undoable-open flag and a history as an UndoablePresetChange, else
        applied at once (mode 1) and not recorded. */
    void openPresetFile (const juce::File& file, MorvHistory* history);

    /** Asks for a file to open ("open preset", starting in the user folder, any file) through
        the dialog service, then openPresetFile with history (held weakly). */
    void showOpenPresetDialog (MorvHistory* history);

    /** Makes the factory folder's "init.xml", when it is a preset of this type, the current
        preset and its path the last file. Listeners are not called. */
    void loadInitPreset();

    //==============================================================================
    /** Asks for a file to save to ("save preset", "*.xml", overwrite warning) through the
        dialog service, starting at the current preset's file or in the user folder (created
        when missing), then savePresetFile. When the file written (the chosen one with the
        extension ".xml") is not the chosen one and exists, the user is asked first. onDone gets the saved preset (owned by the list)
        or nullptr when nothing was saved (no source, cancelled, failed). */
    void showSavePresetDialog (std::function<void (const Preset*)> onDone = {});

    /** Saves the source's state (mode 1) to file with the extension "xml", its root carrying
        "presetName" = the file name without extension, and makes it the current preset and
        the file the last file. On failure (no source, a folder or the file cannot be written)
        nothing changes, the user is told, and nullptr is answered; an existing file is only
        replaced by a complete one. */
    const Preset* savePresetFile (const juce::File& file);

    //==============================================================================
    /** Appends the preset source's state (mode 1) with the attribute "time" as a snapshot.
        Does nothing without a preset source. */
    void storeSnapshot();

    /** Hands snapshot index to the listeners (last added first) with history and mode 1;
        the current preset, last file and snapshots stay. Other indexes do nothing. */
    void recallSnapshot (int index, juce::UndoManager* history);

    int getNumSnapshots() const noexcept                 { return snapshots.size(); }

    /** Snapshot index (0 is the oldest), or nullptr. */
    const Preset* getSnapshot (int index) const noexcept { return snapshots[index]; }

    /** The index of a snapshot the list holds, or -1. */
    int indexOfSnapshot (const Preset* snapshot) const noexcept  { return snapshots.indexOf (snapshot); }

    /** Deletes snapshot index (nothing for other indexes). */
    void removeSnapshot (int index);

    /** Deletes every snapshot. */
    void clearSnapshots();

    /** The text of a snapshot's "time": the time of day on a 12-hour clock with seconds,
        "1:05:09pm". */
    static juce::String getSnapshotTimeText (juce::Time time);

    //==============================================================================
    /** A new preset read from the file (an element "tmp" when it cannot be read). */
    virtual std::unique_ptr<Preset> createPresetFromFile (const juce::File& file) = 0;

    /** A new preset copied from the element. */
    virtual std::unique_ptr<Preset> createPresetFromXml (const juce::XmlElement& element) = 0;

    //==============================================================================
    /** The first child "presetlistbase" of parent, else its first child "presetlist" (either
        letter case). */
    juce::XmlElement* findOwnXml (const juce::XmlElement& parent) override;

    /** Reads the list's element (or the first following sibling "presetlist" of this type):
        applies its preset with history and mode and takes its "lastfile"; an element of no
        matching type is applied as a preset itself. Then the snapshots are replaced by the
        element's "snapshots" when it has them. */
    void readXml (const juce::XmlElement& element, int mode, juce::UndoManager* history) override;

    /** Writes "type", "lastfile", the preset (a fresh one of the preset source with
        "presetName", else a copy of the current preset, else none) and "snapshots". */
    void writeXml (juce::XmlElement& element, int xmlMode) override;

    //==============================================================================
    /** Forgets the cached match answer and sends the list's change message. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Always nullptr: saving needs the user's answer; use createTaggedItemAsync. */
    SimpleTaggedItem* createTaggedItem() override        { return nullptr; }

    /** showSavePresetDialog, then a tagged item of the saved file with the list's type and
        the preset's name (nullptr when nothing was saved). */
    void createTaggedItemAsync (std::function<void (std::unique_ptr<SimpleTaggedItem>)> onMade) override;

    /** True when the item's type text equals the list's type, ignoring case. */
    bool canHandleItem (TaggedItemBase* item) override;

    /** Does nothing. */
    void handleItem (TaggedItemBase*) override           {}

    /** "save", the icon a dragged list shows. */
    juce::String getIconName() override                  { return "save"; }

    //==============================================================================
    /** The undo step of applyPreset: makes a copy of the new preset current, and the previous
        one (or none) on undo, together with the last file of each. The listeners' own changes,
        recorded in the same transaction, undo the applied state. Fails when the list is gone. */
    class PresetChange : public juce::UndoableAction
    {
    public:
        PresetChange (PresetListBase& list, std::unique_ptr<Preset> newPreset);
        ~PresetChange() override;

        bool perform() override;
        bool undo() override;

        /** The preset this step makes current. */
        const Preset& getNewState() const noexcept       { return *newState; }

    private:
        juce::WeakReference<PresetListBase> list;
        std::unique_ptr<Preset> oldState, newState;
        juce::String oldLastFile, newLastFile;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetChange)
    };

    /** The undo step of opening a preset file: perform applies the file (no history, mode 1);
        undo brings back the list's preset, last file and snapshots as they were when the step
        was made and applies that state to the listeners again. */
    class UndoablePresetChange : public juce::UndoableAction
    {
    public:
        UndoablePresetChange (PresetListBase& list, const juce::File& file);
        ~UndoablePresetChange() override;

        /** Applies the file. A file refused the first time makes the step fail (nothing is
            recorded); refused on a redo, it applies nothing and the user is told. */
        bool perform() override;
        bool undo() override;

    private:
        juce::WeakReference<PresetListBase> list;
        juce::File file;
        std::unique_ptr<juce::XmlElement> listState;
        std::unique_ptr<Preset> oldPreset;
        bool performedBefore = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoablePresetChange)
    };

private:
    class FolderScan;

    void setCurrentPreset (std::unique_ptr<Preset> newPreset);
    void setLastFile (const juce::String& newPath);
    void changed();
    void tellListeners (const juce::XmlElement& preset, juce::UndoManager* history, int xmlMode);
    std::unique_ptr<Preset> readPresetFile (const juce::File& file, juce::String& problem);
    void reportRefusedFile (const juce::File& file, const juce::String& problem);
    bool belongsToList (const juce::XmlElement& root) const;
    bool loadNeighbour (int offset, juce::UndoManager* history);
    int findLastFileIndex (const juce::StringArray& paths);

    juce::OwnedArray<Preset> snapshots;
    juce::String type, folderPrefix, folder;
    int matchCache = -1;
    bool undoableOpen = true;
    juce::String lastFile;
    std::unique_ptr<Preset> currentPreset;
    PresetSource* presetSource = nullptr;
    juce::Array<PresetListListener*> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetListBase)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListBase)
};
