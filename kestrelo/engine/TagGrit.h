#pragma once

#include "SimpleParameter.h"
#include "SteppedParameter.h"
#include "SearchQuery.h"
#include "TagCollection.h"
#include "TagList.h"
#include "TagCountThread.h"

class Kestrelo;

/** The tag grid: its columns (one TagList each), the tag selection, the quality filter,
    the "unrated" switch, the grid size and the tag counts of the library and of the
    current search.

    Count requests (updateCounts) are collected into one request for the counting thread,
    however many arrive before it is posted; the counts come back by message and replace the
    shown ones, unless a later request has made them stale.
*/
class TagGrit : public juce::ChangeListener,
                public juce::ChangeBroadcaster,
                private TagCollection::Listener
{
public:
    /** Per tag id, a number of files; a tag without an entry counts 0. */
    class TagCounts : public juce::HashMap<int, int>,
                      public juce::ChangeBroadcaster
    {
    public:
        TagCounts() : juce::HashMap<int, int> (101) {}

        /** The count of a tag (0 when it has none). */
        int getCount (int tagId) const                   { return contains (tagId) ? (*this)[tagId] : 0; }
    };

    /** Posts the collected count request (asynchronously, on the message thread). */
    class CountUpdater : public juce::AsyncUpdater
    {
    public:
        explicit CountUpdater (TagGrit& grid) : tagGrit (&grid) {}
        ~CountUpdater() override                         { cancelPendingUpdate(); }

        void handleAsyncUpdate() override;

    private:
        juce::WeakReference<TagGrit> tagGrit;
    };

    /** Takes the counts the counting thread has made (on the message thread). */
    class CountReceiver : public juce::AsyncUpdater
    {
    public:
        explicit CountReceiver (TagGrit& grid) : tagGrit (&grid) {}
        ~CountReceiver() override                        { cancelPendingUpdate(); }

        void handleAsyncUpdate() override;

    private:
        juce::WeakReference<TagGrit> tagGrit;
    };

    explicit TagGrit (Kestrelo& model);
    ~TagGrit() override;

    //==============================================================================
    /** The ids of the selected tags, in the order of selection. */
    juce::Array<int> getSelectedTagIds() const;

    /** Asks for a recount of the current search, and of the whole library when all is set
        (an earlier request with all stays until its library counts have arrived). The
        counting runs on the counting thread; the counts arrive by message. */
    void updateCounts (bool all);

    /** Waits until the counting thread has nothing left to count and takes its counts; for
        callers that need the counts at once. True when they arrived in time. */
    bool waitForCounts (int timeoutMs = 10000);

    /** Runs the count query of the ids and clause and puts its rows into counts; a query
        that fails leaves counts as they were. True when the counts were replaced. */
    bool countTags (TagCounts& counts, const juce::Array<int>& tagIds, const SearchClause& clause);

    /** The number of recounts whose counts have arrived so far. */
    int getNumRecounts() const noexcept                  { return numRecounts; }

    //==============================================================================
    int getNumColumns() const                            { return (int) cols.getValue(); }
    int getNumRows() const                               { return (int) rows.getValue(); }
    Kestrelo* getModel() const noexcept                  { return model; }

    const juce::OwnedArray<TagList>& getLists() const noexcept  { return lists; }
    TagCounts& getSelectionCounts() noexcept             { return selectionCounts; }
    TagCounts& getAllCounts() noexcept                   { return allCounts; }
    SimpleParameter& getQuality() noexcept               { return quality; }
    SimpleParameter& getUnrated() noexcept               { return unrated; }
    SteppedParameter& getCols() noexcept                 { return cols; }
    SteppedParameter& getRows() noexcept                 { return rows; }
    juce::SelectedItemSet<int>& getTagSelection() noexcept { return tagSelection; }

    /** Rebuilds the lists from the collection (on every change of "cols" or "rows"). */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** Deletes the lists, makes one per column from the collection and sends the grid's
        change message. */
    void rebuildLists();

    /** The tag ids ordered by the number of library files that carry them, fewest first (a
        tag without a library count first of all). */
    juce::Array<int> rarestFirst (juce::Array<int> tagIds) const;

private:
    void tagsAboutToBeReplaced (TagCollection&) override;
    void tagsReplaced (TagCollection&) override          { rebuildLists(); }
    void postCountRequest();
    void takeCounts();

    /** True when a tag counts more files in the search than in the library as last counted. */
    bool exceedsLibraryCounts (const juce::HashMap<int, int>& searchCounts) const;

    juce::OwnedArray<TagList> lists;
    TagCounts selectionCounts, allCounts;
    SimpleParameter quality { "quality", 0.0, 1.0, 0.0 };
    SimpleParameter unrated { "unrated", 0.0, 1.0, 0.0 };
    juce::SelectedItemSet<int> tagSelection;
    SteppedParameter cols { "cols", 3, 2 };
    SteppedParameter rows { "rows", 50, 15 };
    Kestrelo* model;
    int numRecounts = 0;
    int countGeneration = 0;
    bool countAllPending = false, countAllAskedSincePost = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (TagGrit)
    CountUpdater updater { *this };
    CountReceiver receiver { *this };
    TagCountThread countThread { [this] { receiver.triggerAsyncUpdate(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagGrit)
};
