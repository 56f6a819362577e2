#pragma once

#include <JuceHeader.h>
#include "SQLLiteDB.h"
#include "OnOffParameter.h"
#include "ItemTypeFilter.h"
#include "Results.h"
#include "TagCollection.h"
#include "TagGrit.h"

/** The tag library model: the database, the tags and their grid, the search filters and the
    result set of the current search.

    Every change of a filter (search text, type switches, random order, tag selection,
    quality filter, "unrated") restarts the search and recounts the tags of the search.
*/
class Kestrelo : public SQLLiteDBClient,
                 public juce::ChangeListener,
                 public ParameterListener
{
public:
    /** A model without a database file; openDatabase gives it one. */
    Kestrelo();
    ~Kestrelo() override;

    //==============================================================================
    /** Switches to the database file (making its tables when they are missing); the current
        file stays when the file cannot be used. */
    bool openDatabase (const juce::File& file);

    /** Registers the switches of the five file types (FLAC, WAV, AIFF, OGG, Windows Media). */
    void registerFileTypes();

    /** Re-reads every tag that is not deleted into the tag collection. */
    void loadTags();

    /** Gives the tag to the files; then the library is recounted. */
    void assignTag (const juce::Array<int>& fileIds, int tagId);

    /** Takes the tag from the files; then the library is recounted. */
    void unassignTag (const juce::Array<int>& fileIds, int tagId);

    //==============================================================================
    /** The condition and order of the search (useFilters) or of the library counts (without
        the search text, the quality filter and the random order). */
    SearchClause buildSearchClause (bool useFilters);

    /** For every switched-on file type, its type text in single quotes. */
    juce::StringArray getEnabledTypeTexts();

    /** The search and the counts of the search start again. */
    void searchConditionsChanged();

    //==============================================================================
    SQLLiteDB* getDatabase() noexcept                    { return database.get(); }
    Results& getResults() noexcept                       { return results; }
    TagCollection& getTagCollection() noexcept           { return tagCollection; }
    TagGrit& getTagGrit() noexcept                       { return tagGrit; }
    SimpleNamableObject& getSearchText() noexcept        { return searchText; }
    OnOffParameter& getRandom() noexcept                 { return random; }
    const juce::OwnedArray<ItemTypeFilter>& getTypeFilters() const noexcept { return typeFilters; }

    /** The switch of the files whose type text this is, or nullptr. */
    ItemTypeFilter* findTypeFilter (const juce::String& typeText) const;

    /** Points the preview handler of every file type at the handler. */
    void setPreviewHandler (TaggedItemHandler* handler);

    /** Stops the preview of the preview handler. */
    void stopPreview();

    /** Adds an item's missing file to the list of missing files (once per row id). */
    void queueMissingFile (int id, const juce::File& file);

    /** The missing files queued so far, in the order they were found. */
    const juce::Array<juce::File>& getMissingFiles() const noexcept { return missingFiles; }

    //==============================================================================
    bool prepareDatabaseFile (const juce::File& file) override;
    void databaseChanged (SQLLiteDB*) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void parameterChanged (Parameter* changed, juce::UndoManager* history) override;

private:
    void runTagBatch (const juce::String& sqlText, const juce::Array<int>& fileIds);

    JUCE_DECLARE_WEAK_REFERENCEABLE (Kestrelo)
    juce::WeakReference<Kestrelo> self { this };

    Results results { *this };
    TagCollection tagCollection;
    TagGrit tagGrit { *this };
    OnOffParameter random { "random", false };
    SimpleNamableObject searchText;
    juce::OwnedArray<ItemTypeFilter> typeFilters;
    juce::HashMap<juce::String, ItemTypeFilter*> typeFilterMap;
    juce::WeakReference<UISource> previewHandler;
    juce::Array<juce::File> missingFiles;
    juce::Array<int> missingIds;
    std::unique_ptr<SQLLiteDB> database;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Kestrelo)
};
