#pragma once

#include "SimpleTaggedItem.h"

class Kestrelo;
class ItemTypeFilter;
class FoundFiles;

/** One audio file of the library: a row of the table data with its id, path, name, type
    text, rating and the ids of its tags.

    The search makes items from id, rating, type and tags alone; path and name are read from
    the database the first time somebody needs them, once.
*/
class TaggedItem : public FileReciever,
                   public SimpleTaggedItem,
                   public UISource
{
public:
    /** An item of the model's library with the values the search brings; touches no
        database. */
    TaggedItem (Kestrelo* model, int id, double quality, const juce::String& type);

    /** A copy of another item (its row is loaded first when needed). */
    TaggedItem (const TaggedItem& other);

    ~TaggedItem() override;

    /** Takes loaded flag, model, id, tags, file, name, rating and type of the other item. */
    void copyFrom (const TaggedItem& other);

    //==============================================================================
    /** Reads path, name and type of the row through the database's read path. */
    void loadRow();

    /** Loads the rows of the items that are not loaded yet as loadRow does, with one read
        for up to 64 items (a screen of result rows). */
    static void loadRows (const juce::Array<TaggedItem*>& items);

    /** Writes path and name into the item's row (found by its path unless a new file was
        handed to the item), or inserts a row for the file; then refreshes the search.
        Answers false, and tells the model's user, when the write was not stored. */
    bool storeFile();

    /** The file becomes the given file, kept under the item's id, and is stored; when the
        write fails the item keeps the file that is stored. */
    void receiveFile (const juce::File& newFile) override;

    /** True when the item's file exists. A missing file of a row is added to the model's
        list of missing files (once while the list holds the row's entry). */
    bool fileExists();

    /** Hands a copy of the item to the preview handler of its file type, when there is one
        that accepts it. */
    void sendToHandler();

    /** The component of the preview handler of the item's file type, or nullptr. Asking the
        handler whether it can show the item has no effect on what it plays, and never lists
        a missing file. */
    juce::Component* createComponent() override;

    //==============================================================================
    void ensureLoaded() override                         { if (! loaded) loadRow(); }
    void stopPreview() override;
    juce::String getType() override                      { ensureLoaded(); return type; }
    juce::File getFile() override                        { ensureLoaded(); return file; }
    juce::String getName() override                      { ensureLoaded(); return SimpleTaggedItem::getName(); }
    std::unique_ptr<TaggedItemBase> clone() override     { return std::make_unique<TaggedItem> (*this); }

    /** The short name of the item's file type, or "star" when no filter has its stored
        type text; the row is not loaded for it. */
    juce::String getIconName() override;

    //==============================================================================
    Kestrelo* getModel() const                           { return model.get(); }
    bool isLoaded() const noexcept                       { return loaded; }
    int getId() const noexcept                           { return id; }
    double getQuality() const noexcept                   { return quality; }

    /** Stores the rating in the item (not in the database) and sends a change message. */
    void setQuality (double newQuality);

    /** The ids of the item's tags. While a search runs, read and change them under the
        results lock. */
    juce::Array<int>& getTags() noexcept                 { return tags; }
    const juce::Array<int>& getTags() const noexcept     { return tags; }

    /** Cuts every weak reference to the item (they answer nullptr from now on), for an item
        that has left the result set and waits to be deleted. */
    void detachWeakReferences()                          { masterReference.clear(); }

    /** Asks the processor to fetch what detachWeakReferences reads, ahead of the call. */
    void prefetchWeakReferences() const noexcept         { __builtin_prefetch (&masterReference, 1); }

    /** True once a weak reference to the item has been made. */
    bool hasHandedOutWeakReferences() const noexcept     { return masterReference.handedOut; }

    /** Cuts the weak references of those items of the found rows that ever handed one out.
        Items note their first weak reference in a list of their own, so this visits only
        them, not every item of a large set: the others can be deleted later, in pieces,
        since nothing can reach them any more once they have left the result set. */
    static void detachWeakReferencesOfItemsIn (const FoundFiles& files);

    /** The number of living items that have handed out a weak reference (for tests). */
    static int getNumItemsWithWeakReferences();

    /** The type text as stored, without loading the row. */
    const juce::String& getStoredType() const noexcept   { return type; }

    //==============================================================================
    /** "rename tagged item": perform stores the new values, undo the old ones. */
    class UndoableChangeAction : public juce::UndoableAction
    {
    public:
        UndoableChangeAction (TaggedItem& item, const TaggedItem& newValues);
        ~UndoableChangeAction() override;

        bool perform() override                          { return apply (*newValues); }
        bool undo() override                             { return apply (*oldValues); }

    private:
        bool apply (TaggedItem& values);

        juce::WeakReference<TaggedItem> item;
        std::unique_ptr<TaggedItem> oldValues, newValues;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableChangeAction)
    };

    /** "delete tagged items": perform marks the rows deleted, undo brings them back. */
    class UndoableDeleteAction : public juce::UndoableAction
    {
    public:
        UndoableDeleteAction (const juce::Array<int>& ids, Kestrelo* model);
        ~UndoableDeleteAction() override;

        bool perform() override                          { return setDeleted (true); }
        bool undo() override                             { return setDeleted (false); }

    private:
        bool setDeleted (bool deleted);

        juce::WeakReference<Kestrelo> model;
        juce::Array<int> ids;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoableDeleteAction)
    };

private:
    /** Takes path, name and type from the texts of a row, from index first on. */
    void takeRow (const juce::StringArray& row, int first);

    /** The filter of the item's file type and its handler when the handler takes the copy. */
    TaggedItemHandler* findHandlerFor (TaggedItem& copy);

    juce::Array<int> tags;
    bool pathChanged = false;
    bool loaded = false;
    int id = 0;
    double quality = 0.0;
    juce::WeakReference<Kestrelo> model;

    /** The item's weak-reference master (in the place of JUCE's): it notes the item in the
        list of items with weak references when it hands out its first one, and lets go of
        the shared pointer once it has cut it, so that deleting a cut item on another thread
        touches nothing a weak reference still holds. References made after the cut answer
        nullptr. */
    struct WeakRefMaster
    {
        using SharedRef = juce::WeakReference<TaggedItem>::SharedRef;
        using SharedPointer = juce::WeakReference<TaggedItem>::SharedPointer;

        WeakRefMaster() = default;
        ~WeakRefMaster()                                 { clear(); }

        SharedRef getSharedPointer (TaggedItem* object);
        void clear() noexcept;

        SharedRef shared;
        bool handedOut = false;
        bool cut = false;

        JUCE_DECLARE_NON_COPYABLE (WeakRefMaster)
    };

    WeakRefMaster masterReference;
    friend class juce::WeakReference<TaggedItem>;

    JUCE_LEAK_DETECTOR (TaggedItem)
};

/** The name of the first registered audio format that accepts the file; empty when none
    does. This is the type text a file gets when it enters the library. */
juce::String getAudioFormatName (const juce::File& file);
